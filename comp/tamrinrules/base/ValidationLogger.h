#pragma once

// ValidationLogger: all logging inside a validation run goes through this
// wrapper of the host's ILogger. It forwards the levels, writes the rule
// trace lines when the trace level is on, and times with microsecond
// resolution:
//
//   boost::posix_time::ptime start = logger.now();   // not-a-date-time unless tracing
//   ...
//   logger.logDauer("R1", 3, start);                  // trace "R1(3): 812 microsec"
//
// A null ILogger counts as a logger with every level off that drops every
// line. The ILogger is not owned. Nothing is caught: failures of the host
// logger pass to the caller. Belongs to one run; the not-a-date-time value is
// a function-local static built once per process.

#include <string>

#include <boost/date_time/posix_time/ptime.hpp>

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class ValidationLogger {
public:
    explicit ValidationLogger(ILogger* logger);
    virtual ~ValidationLogger();

    // Trace on: info "Regel <regel> wird nicht ausgewertet. " + grund.
    virtual void regelNichtAusgewertet(const std::string& regel, const std::string& grund);
    // Trace on: info "Regel 'regel' feuert fuer '<text of feld in daten>'";
    // returns whether trace is on.
    virtual bool regelFeuert(const std::string& regel, const IIdentifier& feld, IDaten* daten);
    // Trace on: trace "Regel 'regel' wird geprueft."
    virtual void regelWirdGeprueft(const std::string& regel);
    virtual void info(const std::string& text);
    virtual void trace(const std::string& text);
    virtual void debug(const std::string& text);
    virtual void error(const std::string& text);
    virtual void fatal(const std::string& text);
    virtual void warn(const std::string& text);
    virtual bool isDebugEnabled() const;
    virtual bool isTraceEnabled() const;
    virtual bool isInfoEnabled() const;
    virtual bool isWarnEnabled() const;
    virtual bool isErrorEnabled() const;
    virtual bool isFatalEnabled() const;
    // The local time in microseconds while tracing, else not-a-date-time.
    virtual boost::posix_time::ptime now() const;
    // Trace on: "label: n microsec", n the microseconds since start.
    virtual void logDauer(const std::string& label, const boost::posix_time::ptime& start);
    // As above with "label(anzahl)" unless anzahl is 1.
    virtual void logDauer(const std::string& label, int anzahl, const boost::posix_time::ptime& start);

    ILogger* getLogger() const { return logger_; }

private:
    ILogger* logger_;
};

}  // namespace tamrinrules_37_0

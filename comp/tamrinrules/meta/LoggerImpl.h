#pragma once

// Loggers of the runtime's own checks:
//
// tamrinrules_37_0::LoggerImpl logs nothing and has every level off; the
// single-value check of a field runs under it.
//
// RofoLoggerImpl (declared outside any namespace) forwards each message to a
// wrapped logger when there is one (not owned); without one it writes the
// levels warn, error and fatal to the process's standard error stream as one
// flushed line "WARN::<text>" (prefixes DEBUG::, INFO::, TRACE::, WARN::,
// ERROR::, FATAL::). With a wrapped logger its level flags are copied once,
// at construction, from the wrapped logger's answers. The sorter and the
// assignment queries use it. It writes without a lock; each instance belongs
// to one thread.

#include <iosfwd>
#include <string>

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class LoggerImpl : public ILogger {
public:
    LoggerImpl();
    ~LoggerImpl() override;

    void debug(const std::string& text) const override;
    void info(const std::string& text) const override;
    void trace(const std::string& text) const override;
    void warn(const std::string& text) const override;
    void error(const std::string& text) const override;
    void fatal(const std::string& text) const override;
    bool isDebugEnabled() const override;
    bool isInfoEnabled() const override;
    bool isTraceEnabled() const override;
    bool isWarnEnabled() const override;
    bool isErrorEnabled() const override;
    bool isFatalEnabled() const override;
};

}  // namespace tamrinrules_37_0

class RofoLoggerImpl : public tamrinrules_37_0::ILogger {
public:
    // `wrapped` may be null.
    explicit RofoLoggerImpl(const tamrinrules_37_0::ILogger* wrapped = nullptr);
    ~RofoLoggerImpl() override;

    void debug(const std::string& text) const override;
    void info(const std::string& text) const override;
    void trace(const std::string& text) const override;
    void warn(const std::string& text) const override;
    void error(const std::string& text) const override;
    void fatal(const std::string& text) const override;
    bool isDebugEnabled() const override { return debug_; }
    bool isInfoEnabled() const override { return info_; }
    bool isTraceEnabled() const override { return trace_; }
    bool isWarnEnabled() const override { return warn_; }
    bool isErrorEnabled() const override { return error_; }
    bool isFatalEnabled() const override { return fatal_; }

private:
    void schreibe(bool an, const char* praefix, const std::string& text) const;

    std::ostream& out_;
    bool debug_;
    bool info_;
    bool trace_;
    bool warn_;
    bool error_;
    bool fatal_;
    const tamrinrules_37_0::ILogger* wrapped_;
};

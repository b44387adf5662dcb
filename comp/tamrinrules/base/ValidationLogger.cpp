/*
 * Forwards log lines to a host logger through one pointer that may be null; the level queries and
 * the output methods test it first, so callers need no check of their own. The rule and timing
 * methods build their text only after isTraceEnabled() has answered yes. They then write through
 * the virtual info() and trace(), so an override of those sees these lines too. To time a step,
 * call now() before it and hand the result to logDauer() afterwards.
 */
#include "tamrinrules/base/ValidationLogger.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include "tamrinrules/base/RuntimeStringUtil.h"

namespace tamrinrules_37_0 {

ValidationLogger::ValidationLogger(ILogger* logger) : logger_(logger) {}

ValidationLogger::~ValidationLogger() { logger_ = nullptr; }

void ValidationLogger::regelNichtAusgewertet(const std::string& regel, const std::string& grund) {
    // Gated on trace but written at info level: with info on and trace off, the line does not
    // appear.
    if (isTraceEnabled()) info("Regel <" + regel + "> wird nicht ausgewertet. " + grund);
}

bool ValidationLogger::regelFeuert(const std::string& regel, const IIdentifier& feld, IDaten* daten) {
    if (!isTraceEnabled()) return false;
    // The parentheses are needed because + binds tighter than ?:. Without data the field's own
    // path stands in for the XPath.
    info("Regel '" + regel + "' feuert fuer '" + (daten != nullptr ? daten->getXPath(feld) : feld.getPfad()) + "'");
    return true;
}

void ValidationLogger::regelWirdGeprueft(const std::string& regel) {
    if (isTraceEnabled()) trace("Regel '" + regel + "' wird geprueft.");
}

void ValidationLogger::info(const std::string& text) {
    if (logger_ != nullptr) logger_->info(text);
}

void ValidationLogger::trace(const std::string& text) {
    if (logger_ != nullptr) logger_->trace(text);
}

void ValidationLogger::debug(const std::string& text) {
    if (logger_ != nullptr) logger_->debug(text);
}

void ValidationLogger::error(const std::string& text) {
    if (logger_ != nullptr) logger_->error(text);
}

void ValidationLogger::fatal(const std::string& text) {
    if (logger_ != nullptr) logger_->fatal(text);
}

void ValidationLogger::warn(const std::string& text) {
    if (logger_ != nullptr) logger_->warn(text);
}

bool ValidationLogger::isDebugEnabled() const { return logger_ != nullptr && logger_->isDebugEnabled(); }

bool ValidationLogger::isTraceEnabled() const { return logger_ != nullptr && logger_->isTraceEnabled(); }

bool ValidationLogger::isInfoEnabled() const { return logger_ != nullptr && logger_->isInfoEnabled(); }

bool ValidationLogger::isWarnEnabled() const { return logger_ != nullptr && logger_->isWarnEnabled(); }

bool ValidationLogger::isErrorEnabled() const { return logger_ != nullptr && logger_->isErrorEnabled(); }

bool ValidationLogger::isFatalEnabled() const { return logger_ != nullptr && logger_->isFatalEnabled(); }

boost::posix_time::ptime ValidationLogger::now() const {
    static const boost::posix_time::ptime keineZeit(boost::posix_time::not_a_date_time);
    // While trace is off the clock is not read at all.
    if (!isTraceEnabled()) return keineZeit;
    return boost::posix_time::microsec_clock::local_time();
}

void ValidationLogger::logDauer(const std::string& label, const boost::posix_time::ptime& start) {
    // A count of 1 keeps the label bare.
    logDauer(label, 1, start);
}

void ValidationLogger::logDauer(const std::string& label, int anzahl, const boost::posix_time::ptime& start) {
    if (!isTraceEnabled()) return;
    // If trace was off at now() but is on here, start is not-a-date-time and so is this
    // difference.
    const boost::posix_time::time_duration dauer = boost::posix_time::microsec_clock::local_time() - start;
    // A difference with a special time point stays special and is written as such.
    const std::string zahl =
        dauer.is_special() ? boost::posix_time::to_simple_string(dauer) : int64ToString(dauer.total_microseconds());
    // Only 1 drops the count; 0 is written as "R1(0)".
    const std::string name = anzahl == 1 ? label : label + "(" + intToString(anzahl) + ")";
    trace(name + ": " + zahl + " microsec");
}

}  // namespace tamrinrules_37_0

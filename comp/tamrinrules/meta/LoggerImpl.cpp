/*
 * Provides one logger that discards everything and one that forwards or writes to std::cerr. The
 * six message methods of RofoLoggerImpl share one pattern: a wrapped logger gets the message
 * unconditionally and does its own filtering, otherwise schreibe decides by the level flag. With a
 * wrapped logger the flags therefore serve only the is...Enabled answers.
 */
#include "tamrinrules/meta/LoggerImpl.h"

#include <iostream>

namespace tamrinrules_37_0 {

LoggerImpl::LoggerImpl() {}
LoggerImpl::~LoggerImpl() {}
void LoggerImpl::debug(const std::string&) const {}
void LoggerImpl::info(const std::string&) const {}
void LoggerImpl::trace(const std::string&) const {}
void LoggerImpl::warn(const std::string&) const {}
void LoggerImpl::error(const std::string&) const {}
void LoggerImpl::fatal(const std::string&) const {}
bool LoggerImpl::isDebugEnabled() const { return false; }
bool LoggerImpl::isInfoEnabled() const { return false; }
bool LoggerImpl::isTraceEnabled() const { return false; }
bool LoggerImpl::isWarnEnabled() const { return false; }
bool LoggerImpl::isErrorEnabled() const { return false; }
bool LoggerImpl::isFatalEnabled() const { return false; }

}  // namespace tamrinrules_37_0

// The null test comes first in each condition and guards the call. Without a wrapped logger &&
// makes the first three flags false and || makes the last three true; with one, each flag is that
// logger's answer.
RofoLoggerImpl::RofoLoggerImpl(const tamrinrules_37_0::ILogger* wrapped)
    : out_(std::cerr),
      debug_(wrapped != nullptr && wrapped->isDebugEnabled()),
      info_(wrapped != nullptr && wrapped->isInfoEnabled()),
      trace_(wrapped != nullptr && wrapped->isTraceEnabled()),
      warn_(wrapped == nullptr || wrapped->isWarnEnabled()),
      error_(wrapped == nullptr || wrapped->isErrorEnabled()),
      fatal_(wrapped == nullptr || wrapped->isFatalEnabled()),
      wrapped_(wrapped) {}

RofoLoggerImpl::~RofoLoggerImpl() { wrapped_ = nullptr; }

// Forwards even when debug_ is false, as the wrapped logger may have changed its level since
// construction.
void RofoLoggerImpl::debug(const std::string& text) const {
    if (wrapped_ != nullptr) {
        wrapped_->debug(text);
    } else {
        schreibe(debug_, "DEBUG::", text);
    }
}

void RofoLoggerImpl::info(const std::string& text) const {
    if (wrapped_ != nullptr) {
        wrapped_->info(text);
    } else {
        schreibe(info_, "INFO::", text);
    }
}

void RofoLoggerImpl::trace(const std::string& text) const {
    if (wrapped_ != nullptr) {
        wrapped_->trace(text);
    } else {
        schreibe(trace_, "TRACE::", text);
    }
}

// The lowest level that is written when there is no wrapped logger.
void RofoLoggerImpl::warn(const std::string& text) const {
    if (wrapped_ != nullptr) {
        wrapped_->warn(text);
    } else {
        schreibe(warn_, "WARN::", text);
    }
}

void RofoLoggerImpl::error(const std::string& text) const {
    if (wrapped_ != nullptr) {
        wrapped_->error(text);
    } else {
        schreibe(error_, "ERROR::", text);
    }
}

void RofoLoggerImpl::fatal(const std::string& text) const {
    if (wrapped_ != nullptr) {
        wrapped_->fatal(text);
    } else {
        schreibe(fatal_, "FATAL::", text);
    }
}

// Without a wrapped logger, warn("x") gives the line "WARN::x", while debug("x") ends here because
// debug_ is false.
void RofoLoggerImpl::schreibe(bool an, const char* praefix, const std::string& text) const {
    if (an) {
        out_ << praefix << text << std::endl;
    }
}

// Logging to the host. The plug-in keeps no log of its own: every line goes to
// the host's logger (host service 8) with a numeric level (0 trace, 1 info and
// progress, 2 entry/exit traces and notices, 3 warnings, 4 errors).
//
// - getLogger() asks the host for its logger on every call; the factory
//   function is fetched once per process (thread-safe first use). Null when
//   the host offers no logger.
// - logToHost() writes one line when there is a logger and does nothing
//   otherwise; it never throws.
// - ScopeTracer logs "{{ Einstieg >>name<<" when made and "}} Ausstieg >>name<<"
//   when destroyed, at its level; the destructor lets no exception escape.
// - OxaLoggerAdapter lets the rule-engine runtime log through the host: every
//   line is "OXA  " + the runtime's text. Debug and trace are enabled by the
//   host's boolean setting "log.debug", read on the first question and kept
//   (one adapter serves one check, whose rules ask many times; a failing read
//   is not kept and fails again on the next question); the settings object
//   belongs to the host and is never deleted here. Not shared between threads.
#pragma once

#include <optional>
#include <string>

#include "kavoapi/IHostLogger.h"
#include "kavoapi/IPluginContext.h"
#include "kavoapi/ISettings.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace kavo::oxa2 {

constexpr int LOG_STUFE_TRACE = 0;
constexpr int LOG_STUFE_INFO = 1;
constexpr int LOG_STUFE_NOTICE = 2;
constexpr int LOG_STUFE_WARNUNG = 3;
constexpr int LOG_STUFE_FEHLER = 4;

kavo::plugin2::iface::IHostLogger* getLogger();

void logToHost(int level, const std::string& text);

class ScopeTracer {
public:
    // The name must outlive the tracer (the callers pass literals).
    ScopeTracer(int level, const char* name);
    ~ScopeTracer();
    ScopeTracer(const ScopeTracer&) = delete;
    ScopeTracer& operator=(const ScopeTracer&) = delete;

private:
    kavo::plugin2::iface::IHostLogger* logger_;
    int level_;
    const char* name_;
};

class OxaLoggerAdapter : public tamrinrules_37_0::ILogger {
public:
    explicit OxaLoggerAdapter(kavo::plugin2::iface::IPluginContext* hostContext);
    ~OxaLoggerAdapter() override {}

    void debug(const std::string& text) const override;
    void info(const std::string& text) const override;
    void trace(const std::string& text) const override;
    void warn(const std::string& text) const override;
    void error(const std::string& text) const override;
    void fatal(const std::string& text) const override;
    bool isDebugEnabled() const override;
    bool isInfoEnabled() const override { return true; }
    bool isTraceEnabled() const override { return isDebugEnabled(); }
    bool isWarnEnabled() const override { return true; }
    bool isErrorEnabled() const override { return true; }
    bool isFatalEnabled() const override { return true; }

private:
    const kavo::plugin2::iface::ISettings* settings_;
    mutable std::optional<bool> debug_;
};

}  // namespace kavo::oxa2

#pragma once
// The host's logger (host service 8). Every line the plug-in logs goes here,
// with a numeric level. The logger belongs to the host: the plug-in never
// deletes it. `log` is safe to call from any thread and never throws.

#include <string>

namespace kavo::plugin2::iface {

constexpr int LOG_TRACE = 0;    // runtime trace, entry/exit of the print preparation
constexpr int LOG_INFO = 1;     // progress of step lists, runtime debug and info
constexpr int LOG_NOTICE = 2;   // entry/exit traces, notices
constexpr int LOG_WARNING = 3;  // warnings
constexpr int LOG_ERROR = 4;    // errors

class IHostLogger {
public:
    virtual ~IHostLogger() = default;
    // One complete line; the text carries no line end of its own.
    virtual void log(int level, const std::string& text) = 0;
};

}  // namespace kavo::plugin2::iface

// The wall between the host and the plug-in's own code: no exception may
// leave an exported function or a service operation the host calls.
// guardHostCall runs the operation; a std::exception is logged at level 4 as
//
//   Unerwarteter Fehler in <name>: <what()>
//
// a std::bad_alloc (the machine's memory, never the caller's data) as
//
//   Nicht genuegend Arbeitsspeicher in <name>
//
// and anything else as "Unbekannte exception in <name>.", and the call then
// answers `fallback` (610001032, null or false, as the operation's kind of
// result demands). Never throws itself (a failure to compose the log line is
// swallowed); the fallback is returned by copy, so pick a value whose copy
// cannot fail (a number, a pointer, an empty text).
#pragma once

#include <exception>
#include <new>
#include <string>

#include "kavooxa2/HostLogging.h"

namespace kavo::oxa2 {

namespace detail {

inline void logOutOfMemory(const char* name) noexcept {
    try {
        logToHost(LOG_STUFE_FEHLER, std::string("Nicht genuegend Arbeitsspeicher in ") + name);
    } catch (...) {
        // Without memory for the line the answer still has to reach the host.
    }
}

inline void logHostCallFailure(const char* name, const std::exception* failure) noexcept {
    try {
        if (failure != nullptr) {
            logToHost(LOG_STUFE_FEHLER, std::string("Unerwarteter Fehler in ") + name + ": " + failure->what());
        } else {
            logToHost(LOG_STUFE_FEHLER, std::string("Unbekannte exception in ") + name + ".");
        }
    } catch (...) {
        // Without memory for the line the answer still has to reach the host.
    }
}

}  // namespace detail

template <class R, class F>
R guardHostCall(const char* name, const R& fallback, F&& operation) noexcept {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        detail::logOutOfMemory(name);
    } catch (const std::exception& failure) {
        detail::logHostCallFailure(name, &failure);
    } catch (...) {
        detail::logHostCallFailure(name, nullptr);
    }
    return fallback;
}

// The same for an operation without a result.
template <class F>
void guardHostCall(const char* name, F&& operation) noexcept {
    try {
        operation();
    } catch (const std::bad_alloc&) {
        detail::logOutOfMemory(name);
    } catch (const std::exception& failure) {
        detail::logHostCallFailure(name, &failure);
    } catch (...) {
        detail::logHostCallFailure(name, nullptr);
    }
}

}  // namespace kavo::oxa2

/*
 * Wraps the clock, the process values and the C formatting calls. Time readers go through
 * currentClock, which takes the pointer in one atomic slot or, when that is null, the system
 * clock; setClock and ScopedClock change only this slot. formatPrintf hands its arguments to
 * formatPrintfV, which does the work.
 */
#include "util/Platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <unistd.h>

namespace kavo::util::platform {

namespace {

class SystemClock final : public Clock {
public:
    LocalTime localTime() const override {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        // localtime_r fills the caller's struct, so threads do not share a static buffer.
        localtime_r(&now, &parts);
        LocalTime t;
        // tm_year counts from 1900 and tm_mon from 0: 120 and 4 mean May 2020.
        t.year = parts.tm_year + 1900;
        t.month = parts.tm_mon + 1;
        t.day = parts.tm_mday;
        t.hour = parts.tm_hour;
        t.minute = parts.tm_min;
        t.second = parts.tm_sec;
        return t;
    }

    int millisecond() const override {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    }
};

std::atomic<const Clock*>& clockSlot() {
    // Created on first use, so the slot also works when it is needed during static initialisation.
    static std::atomic<const Clock*> slot{nullptr};
    return slot;
}

}  // namespace

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

const Clock& currentClock() {
    // Loaded once into a local, so a setClock(nullptr) from another thread cannot slip in between
    // test and use.
    const Clock* clock = clockSlot().load();
    return clock != nullptr ? *clock : systemClock();
}

void setClock(const Clock* clock) { clockSlot().store(clock); }

// Nested objects must end in reverse order, or an older clock is put back too early.
ScopedClock::ScopedClock(const Clock& clock) : previous_(clockSlot().exchange(&clock)) {}

ScopedClock::~ScopedClock() { clockSlot().store(previous_); }

int processId() { return static_cast<int>(::getpid()); }

std::uint32_t processorClock() { return static_cast<std::uint32_t>(std::clock()); }

long long parseInt64(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    return std::strtoll(text, nullptr, 10);
}

std::string formatPrintfV(const char* format, std::va_list args) {
    if (format == nullptr) {
        return std::string();
    }
    // The measuring run uses up its argument list, so it gets a copy and args stays fresh for the
    // second run.
    std::va_list probe;
    va_copy(probe, args);
    const int length = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (length < 0) {
        return std::string();
    }
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    if (std::vsnprintf(buffer.data(), buffer.size(), format, args) < 0) {
        return std::string();
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string formatPrintf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = formatPrintfV(format, args);
    va_end(args);
    return text;
}

}  // namespace kavo::util::platform

// The few services of the operating system and the C library that the utility
// library needs, behind one small layer: the local calendar time and the
// millisecond of the current time (through a replaceable clock, so that tests
// can fix "now"), the process id, the processor clock, C-style integer reading
// and printf-style formatting into a std::string.
//
// Thread safety: all functions may be called from any thread. setClock swaps
// the process-wide clock atomically; the clock object must outlive its use and
// be safe to call from the threads that read the time.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace kavo::util::platform {

// A broken-down local time: full year, month 1 to 12, day 1 to 31.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The local calendar time of the current moment.
    virtual LocalTime localTime() const = 0;
    // The millisecond part (0 to 999) of the current time.
    virtual int millisecond() const = 0;
};

// The operating system's clock.
const Clock& systemClock();
// The clock in use: the system clock unless one was set.
const Clock& currentClock();
// Replaces the clock of the process; null restores the system clock. The
// caller keeps ownership.
void setClock(const Clock* clock);

// Sets a clock for the lifetime of the object and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
    ~ScopedClock();

private:
    const Clock* previous_;
};

int processId();
// The processor time used by the process, in clock ticks, cut to 32 bits.
std::uint32_t processorClock();

// The C library's reading of a signed decimal integer: leading white space,
// an optional sign, digits up to the first other character; 0 when there are
// none; a value beyond the 64-bit range saturates.
long long parseInt64(const char* text);

// printf-style formatting; the text is as long as the output needs. A null
// format or an output error gives the empty text.
std::string formatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatPrintfV(const char* format, std::va_list args);

}  // namespace kavo::util::platform

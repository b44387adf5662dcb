/*
 * Converts a time of day between its four fields and one count of milliseconds since midnight, and
 * does arithmetic and comparison on that count. add and subtract turn both times into counts,
 * combine them and write the result back through setFromMillisecondsOfDay. The operators build on
 * these methods or on the count itself. Parsing and formatting work on the fields directly, so
 * formatting shows an hour such as 25 as it is stored, while the count takes that hour as 0.
 */
#include "util/SimpleTime.h"

#include "util/Conversion.h"
#include "util/NumberText.h"
#include "util/Platform.h"
#include "util/StringUtil.h"

namespace kavo::util {

namespace {

constexpr std::int64_t MILLISECONDS_PER_DAY = 86400000;
const char* const TIME_SEPARATOR = ":";

std::string digits(int value, std::size_t width) { return zeroPad(toString<int>(value), width); }

// A negative field compares as a large unsigned number and counts as 0 too.
std::int64_t part(int value, unsigned limit, std::int64_t factor) {
    return static_cast<unsigned>(value) < limit ? value * factor : 0;
}

}  // namespace

// Delegating gives the fields a defined value before the clock is read.
SimpleTime::SimpleTime() : SimpleTime(0, 0, 0, 0) {
    const platform::Clock& clock = platform::currentClock();
    const platform::LocalTime now = clock.localTime();
    hour_ = now.hour;
    minute_ = now.minute;
    second_ = now.second;
    millisecond_ = clock.millisecond();
}

SimpleTime::SimpleTime(int hour, int minute, int second, int millisecond)
    : millisecond_(millisecond), second_(second), minute_(minute), hour_(hour) {}

void SimpleTime::setFromMillisecondsOfDay(std::int64_t milliseconds) {
    // This check comes first because % of a negative count would give negative fields. The largest
    // accepted value, 86399999, becomes 23:59:59.999.
    if (milliseconds < 0 || milliseconds >= MILLISECONDS_PER_DAY) {
        hour_ = minute_ = second_ = millisecond_ = 0;
        return;
    }
    millisecond_ = static_cast<int>(milliseconds % 1000);
    second_ = static_cast<int>(milliseconds / 1000 % 60);
    minute_ = static_cast<int>(milliseconds / 60000 % 60);
    // No modulo is needed here: a count below one day gives at most 23.
    hour_ = static_cast<int>(milliseconds / 3600000);
}

void SimpleTime::setFromSecondsOfDay(std::int64_t seconds) {
    // The range is checked before multiplying, so seconds * 1000 cannot overflow. The -1 is
    // outside the day and makes all fields 0.
    setFromMillisecondsOfDay(seconds < 0 || seconds >= MILLISECONDS_PER_DAY / 1000 ? -1 : seconds * 1000);
}

std::int64_t SimpleTime::secondsOfDay() const {
    return part(second_, 60, 1) + part(minute_, 60, 60) + part(hour_, 24, 3600);
}

std::int64_t SimpleTime::millisecondsOfDay() const { return secondsOfDay() * 1000 + millisecond_; }

int SimpleTime::add(int hour, int minute, int second, int millisecond) {
    // The arguments go through a temporary time, so an hour, minute or second out of range counts
    // as 0, just as in a field. 23:00 plus 2:00 is 82800000 + 7200000 = 90000000, which leaves
    // 3600000 (01:00) and carries 1 day.
    const std::int64_t sum = millisecondsOfDay() + SimpleTime(hour, minute, second, millisecond).millisecondsOfDay();
    setFromMillisecondsOfDay(sum % MILLISECONDS_PER_DAY);
    return static_cast<int>(sum / MILLISECONDS_PER_DAY);
}

int SimpleTime::subtract(int hour, int minute, int second, int millisecond) {
    const std::int64_t difference =
        millisecondsOfDay() - SimpleTime(hour, minute, second, millisecond).millisecondsOfDay();
    // The remainder is taken from the absolute value: a negative one would be rejected by
    // setFromMillisecondsOfDay and set the time to 0. 01:00 minus 02:00 is -3600000 and gives
    // 01:00.
    const std::int64_t distance = difference < 0 ? -difference : difference;
    setFromMillisecondsOfDay(distance % MILLISECONDS_PER_DAY);
    const int days = static_cast<int>(distance / MILLISECONDS_PER_DAY);
    return difference < 0 ? -days : days;
}

SimpleTime SimpleTime::operator+(const SimpleTime& other) const {
    SimpleTime result(*this);
    result += other;
    return result;
}

SimpleTime SimpleTime::operator-(const SimpleTime& other) const {
    SimpleTime result(*this);
    result -= other;
    return result;
}

SimpleTime& SimpleTime::operator+=(const SimpleTime& other) {
    // The carried days are dropped. The fields are passed by value, so adding a time to itself
    // works.
    add(other.hour_, other.minute_, other.second_, other.millisecond_);
    return *this;
}

SimpleTime& SimpleTime::operator-=(const SimpleTime& other) {
    subtract(other.hour_, other.minute_, other.second_, other.millisecond_);
    return *this;
}

// Compares counts, not fields: 25:00:00 equals 00:00:00, because the hour 25 counts as 0. The
// other comparisons derive from this one and operator<.
bool SimpleTime::operator==(const SimpleTime& other) const { return millisecondsOfDay() == other.millisecondsOfDay(); }
bool SimpleTime::operator!=(const SimpleTime& other) const { return !(*this == other); }
bool SimpleTime::operator<(const SimpleTime& other) const { return millisecondsOfDay() < other.millisecondsOfDay(); }
bool SimpleTime::operator<=(const SimpleTime& other) const { return !(other < *this); }
bool SimpleTime::operator>(const SimpleTime& other) const { return other < *this; }
bool SimpleTime::operator>=(const SimpleTime& other) const { return !(*this < other); }

void SimpleTime::parse(const std::string& text) {
    // splitOffTail and takeRight shorten their argument, so they work on a copy. "12:34:56" gives
    // 56, then 34, then 12 from the rest.
    std::string rest = text;
    const int second = fromString<int>(splitOffTail(rest, TIME_SEPARATOR));
    const int minute = fromString<int>(splitOffTail(rest, TIME_SEPARATOR));
    const int hour = fromString<int>(takeRight(rest, 2));
    // Assigned only after all three conversions, so a field that throws leaves the time unchanged.
    hour_ = hour;
    minute_ = minute;
    second_ = second;
    millisecond_ = 0;
}

std::string SimpleTime::format(const std::string& pattern) const {
    const std::string hh = digits(hour_, 2);
    // Hour 0 becomes 12, 12 stays 12 and 15 becomes 03.
    const std::string ii = digits(hour_ == 0 ? 12 : hour_ > 12 ? hour_ - 12 : hour_, 2);
    const std::string mm = digits(minute_, 2);
    const std::string ss = digits(second_, 2);
    const std::string p = hour_ >= 0 && hour_ < 12 ? "am" : "pm";
    const std::string sep = TIME_SEPARATOR;

    std::string text = pattern;
    text = substituteAll(text, "%H", hh);
    text = substituteAll(text, "%I", ii);
    text = substituteAll(text, "%M", mm);
    text = substituteAll(text, "%p", p);
    // Built from finished parts, because %I, %M and %p were already substituted above and would
    // stay in the text if inserted here.
    text = substituteAll(text, "%r", ii + sep + mm + sep + ss + " " + p);
    text = substituteAll(text, "%R", hh + sep + mm);
    text = substituteAll(text, "%S", ss);
    text = substituteAll(text, "%T", hh + sep + mm + sep + ss);
    text = substituteAll(text, "%X", digits(millisecond_, 3));
    return text;
}

std::string SimpleTime::toString() const { return format("%T"); }

std::string SimpleTime::formatHour() const { return digits(hour_, 2); }
std::string SimpleTime::formatMinute() const { return digits(minute_, 2); }
std::string SimpleTime::formatSecond() const { return digits(second_, 2); }

}  // namespace kavo::util

/*
 * Joins a date and a time of day, its two bases, into one moment. Comparisons and difference()
 * rest on timeStamp(), the date's time stamp plus the milliseconds of the day. add() and
 * subtract() settle the time of day first and pass whole days on to the date part. The compact
 * parsers at the end fill a date through its setters and return whether the text was accepted.
 */
#include "util/KavoDate.h"

#include "util/Platform.h"
#include "util/StringUtil.h"

#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace kavo::util {

namespace {

constexpr std::int64_t MILLISECONDS_PER_DAY = 86400000;

}  // namespace

// One reading of the clock: a date and a time read apart straddle midnight
// now and then and make a moment almost a day off.
KavoDate::KavoDate() : SimpleDate(0, 0, 0), SimpleTime(0, 0, 0, 0) {
    const platform::Clock& clock = platform::currentClock();
    const platform::LocalTime now = clock.localTime();
    setYear(now.year);
    setMonth(now.month);
    setDay(now.day);
    setHour(now.hour);
    setMinute(now.minute);
    setSecond(now.second);
    setMillisecond(clock.millisecond());
}

KavoDate::KavoDate(const std::string& text) : SimpleDate(0, 0, 0), SimpleTime(0, 0, 0, 0) {
    // A text without a blank, or with nothing behind it, means midnight; substr(0, npos) then
    // takes the whole text as the date. Only the first blank splits, further ones go to the time
    // parser.
    const std::size_t blank = text.find(' ');
    SimpleDate::parse(text.substr(0, blank));
    const std::string time = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    SimpleTime::parse(time.empty() ? "00:00:00" : time);
}

std::int64_t KavoDate::timeStamp() const {
    std::int64_t sum = 0;
    // Signed overflow would be undefined, so the sum is checked; the comparisons and difference()
    // call this and can therefore throw too.
    if (__builtin_add_overflow(SimpleDate::timeStamp(), millisecondsOfDay(), &sum)) {
        throw std::overflow_error(TIME_STAMP_OUT_OF_RANGE);
    }
    return sum;
}

bool KavoDate::operator==(const KavoDate& other) const { return timeStamp() == other.timeStamp(); }
bool KavoDate::operator!=(const KavoDate& other) const { return !(*this == other); }
bool KavoDate::operator<(const KavoDate& other) const { return timeStamp() < other.timeStamp(); }
bool KavoDate::operator<=(const KavoDate& other) const { return !(other < *this); }
bool KavoDate::operator>(const KavoDate& other) const { return other < *this; }
bool KavoDate::operator>=(const KavoDate& other) const { return !(*this < other); }

DateDifference KavoDate::difference(const KavoDate& other) const {
    const std::int64_t d = timeStamp() - other.timeStamp();
    // Negating as unsigned also works for the smallest 64-bit value. For d = -90061001 the result
    // is 1 day and a rest of 3661001, so 1 h, 1 min, 1 s and 1 ms, with nonNegative false.
    const std::uint64_t distance = d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
    const std::uint64_t rest = distance % MILLISECONDS_PER_DAY;
    DateDifference result;
    result.nonNegative = d >= 0;
    result.days = boost::numeric_cast<int>(distance / MILLISECONDS_PER_DAY);
    result.hours = static_cast<int>(rest / 3600000);
    result.minutes = static_cast<int>(rest / 60000 % 60);
    result.seconds = static_cast<int>(rest / 1000 % 60);
    result.milliseconds = static_cast<int>(rest % 1000);
    return result;
}

KavoDate KavoDate::addDays(int days) const {
    KavoDate result(*this);
    // The qualifier matters: result.addDays(days) would find this method again and recurse without
    // end.
    result.SimpleDate::addDays(days);
    return result;
}

KavoDate KavoDate::subtractDays(int days) const {
    KavoDate result(*this);
    result.SimpleDate::subtractDays(days);
    return result;
}

void KavoDate::add(int years, int months, int days, int hours, int minutes, int seconds, int milliseconds) {
    const int carried = SimpleTime::add(hours, minutes, seconds, milliseconds);
    addDate(years, months, days + carried);
}

// Unlike SimpleTime::subtract, which measures a distance, a moment earlier
// than midnight borrows from the date.
void KavoDate::subtract(int years, int months, int days, int hours, int minutes, int seconds, int milliseconds) {
    const std::int64_t rest =
        millisecondsOfDay() - SimpleTime(hours, minutes, seconds, milliseconds).millisecondsOfDay();
    std::int64_t borrowed = rest / MILLISECONDS_PER_DAY;
    std::int64_t ofDay = rest % MILLISECONDS_PER_DAY;
    // Division truncates towards zero, so a negative rest needs correcting: 01:00 minus 2 hours
    // leaves -3600000, which becomes 82800000 (23:00) with borrowed -1, and one more day is
    // subtracted below.
    if (ofDay < 0) {
        ofDay += MILLISECONDS_PER_DAY;
        --borrowed;
    }
    setFromMillisecondsOfDay(ofDay);
    subtractDate(years, months, days - boost::numeric_cast<int>(borrowed));
}

std::string KavoDate::toString() const { return SimpleDate::toString() + " " + SimpleTime::toString(); }

std::string KavoDate::format(const std::string& pattern) const {
    // Each pass works on the output of the one before: %c first, then the time, then the date.
    return SimpleDate::format(SimpleTime::format(substituteAll(pattern, "%c", toString())));
}

namespace {

// The number of fields read, as sscanf counts them.
int readCompactDateTime(const std::string& text, KavoDate& date) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Fields not reached stay 0 and are still passed to the setters: "202403" gives 2 fields and
    // day 0. An empty text gives EOF, a negative count.
    const int read = std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &year, &month, &day, &hour, &minute, &second);
    date.setYear(year);
    date.setMonth(month);
    date.setDay(day);
    date.setHour(hour);
    date.setMinute(minute);
    date.setSecond(second);
    date.setMillisecond(0);
    return read;
}

}  // namespace

// The year alone is enough, and no range is checked here. The setters run even when the result is
// false.
bool parseCompactDateTime(const std::string& text, KavoDate& date) { return readCompactDateTime(text, date) >= 1; }

bool parseExactDateTime(const std::string& text, KavoDate& date) {
    const int read = readCompactDateTime(text, date);
    // sscanf also takes blanks, signs and trailing text, so the digits are tested separately. With
    // digits only, no field can be negative, and the time needs just upper limits below. The month
    // is checked before daysInMonth is called, which thus gets only 1 to 12.
    const bool fourteenDigits =
        text.size() == 14 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return read == 6 && fourteenDigits && date.year() >= 1 && date.month() >= 1 && date.month() <= 12 &&
           date.day() >= 1 && date.day() <= daysInMonth(date.month(), date.year()) && date.hour() <= 23 &&
           date.minute() <= 59 && date.second() <= 59;
}

}  // namespace kavo::util

/*
 * Does calendar arithmetic by turning a date into a running day number and back. dayNumber and
 * timeStamp lead from the three fields to days and milliseconds, and setFromTimeStamp leads back;
 * day shifts and comparisons go through this pair, while month shifts work on the fields first.
 * The fields are stored unchecked, so 31.02.2021 can exist: it equals 03.03.2021 and turns into it
 * at the next shift by days.
 */
#include "util/SimpleDate.h"

#include "util/Conversion.h"
#include "util/NumberText.h"
#include "util/Platform.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <stdexcept>

namespace kavo::util {

namespace {

constexpr std::int64_t MILLISECONDS_PER_DAY = 86400000;
const char* const DATE_SEPARATOR = ".";

constexpr int MONTH_LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::string digits(int value, std::size_t width) { return zeroPad(toString<int>(value), width); }

// Day number of 1 January of a year.
std::int64_t firstDayOfYear(std::int64_t year) {
    const std::int64_t before = year - 1;
    return 1 + 365 * before + before / 4 - before / 100 + before / 400;
}

// The built-in reports an overflow, where a plain signed addition would be undefined.
std::int64_t checkedSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error(TIME_STAMP_OUT_OF_RANGE);
    return sum;
}

std::int64_t checkedMilliseconds(std::int64_t days) {
    std::int64_t milliseconds = 0;
    if (__builtin_mul_overflow(days, MILLISECONDS_PER_DAY, &milliseconds))
        throw std::overflow_error(TIME_STAMP_OUT_OF_RANGE);
    return milliseconds;
}

// Rounds down where "/" truncates towards zero: -1 by 12 gives -1, not 0. Years and months before
// year 1 depend on it.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

const char* const TIME_STAMP_OUT_OF_RANGE = "Zeitstempel ausserhalb des darstellbaren Bereichs";

// Year 0 and negative years have no 29 February here, even when divisible by four.
bool isLeapYear(int year) { return year > 0 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int month, int year) {
    // Keeps the table index in range; an impossible month has no days.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : MONTH_LENGTHS[month - 1];
}

// A month below 1 gives 0, one above 12 the length of the whole year. For March 2020 it is 31 + 29
// = 60.
int daysBeforeMonth(int month, int year) {
    int days = 0;
    for (int m = 1; m < month && m <= 12; ++m) {
        days += daysInMonth(m, year);
    }
    return days;
}

// December is never tested but takes whatever is left, including a day past its end. Day 60 is in
// February for 2020 and in March for 2021.
int monthOfDayOfYear(int dayOfYear, int year) {
    int reached = 0;
    for (int month = 1; month < 12; ++month) {
        reached += daysInMonth(month, year);
        if (dayOfYear <= reached) {
            return month;
        }
    }
    return 12;
}

SimpleDate::SimpleDate() : SimpleDate(0, 0, 0) {
    // One reading supplies all three fields, so midnight cannot fall between them.
    const platform::LocalTime now = platform::currentClock().localTime();
    year_ = now.year;
    month_ = now.month;
    day_ = now.day;
}

SimpleDate::SimpleDate(int year, int month, int day) : year_(year), month_(month), day_(day) {}

// 24.05.2020 gives 24 + 121 + 737425 - 1 = 737569.
std::int64_t SimpleDate::dayNumber() const { return day_ + daysBeforeMonth(month_, year_) + firstDayOfYear(year_) - 1; }

std::int64_t SimpleDate::timeStamp() const { return checkedMilliseconds(dayNumber()); }

int SimpleDate::dayOfYear() const { return daysBeforeMonth(month_, year_) + day_; }

// Any time of day in the value is cut off by the division. Day 737569 is estimated as year 2020,
// which begins at 737425, so it is day 145 of that year; 121 days lie before May, which leaves the
// 24th.
void SimpleDate::setFromTimeStamp(std::int64_t milliseconds) {
    const std::int64_t number = milliseconds / MILLISECONDS_PER_DAY;
    // An estimate by the mean year length, then corrected by whole years.
    std::int64_t year = floorDiv(number * 400, 146097) + 1;
    while (firstDayOfYear(year) > number) {
        --year;
    }
    // After both loops the day lies between the first day of year and the day before the next year
    // begins.
    while (firstDayOfYear(year + 1) <= number) {
        ++year;
    }
    // Before year 1 the truncating divisions of the day number leave days that
    // no date has; such a day becomes day 32 of December, whose day number it is.
    const int dayOfYear = static_cast<int>(number - firstDayOfYear(year) + 1);
    year_ = static_cast<int>(year);
    // The order matters: the month depends on the new year, and the day on both.
    month_ = monthOfDayOfYear(dayOfYear, year_);
    day_ = dayOfYear - daysBeforeMonth(month_, year_);
}

void SimpleDate::addDays(int days) { setFromTimeStamp(checkedSum(timeStamp(), checkedMilliseconds(days))); }

void SimpleDate::subtractDays(int days) {
    // Widened before the negation, because the smallest int has no positive counterpart.
    setFromTimeStamp(checkedSum(timeStamp(), checkedMilliseconds(-static_cast<std::int64_t>(days))));
}

// Months go first, then the day is cut to the new month's length, then the days are added.
// 31.01.2020 plus one month and one day has total 24241, which is February 2020; the day becomes
// 29 and the result is 01.03.2020.
void SimpleDate::shift(std::int64_t months, std::int64_t days) {
    // Without a month shift the day is not cut, so an impossible day rolls over into the next
    // month instead.
    if (months != 0) {
        const std::int64_t total = static_cast<std::int64_t>(year_) * 12 + (month_ - 1) + months;
        year_ = static_cast<int>(floorDiv(total, 12));
        // The remainder is taken against the rounded-down year, so it stays between 0 and 11 even
        // for a negative total.
        month_ = static_cast<int>(total - floorDiv(total, 12) * 12) + 1;
        day_ = std::min(day_, daysInMonth(month_, year_));
    }
    setFromTimeStamp(checkedSum(timeStamp(), checkedMilliseconds(days)));
}

void SimpleDate::addDate(int years, int months, int days) {
    shift(static_cast<std::int64_t>(years) * 12 + months, days);
}

// Not an exact inverse of addDate: 31.03.2021 minus one month is 28.02.2021, and adding the month
// again gives 28.03.2021.
void SimpleDate::subtractDate(int years, int months, int days) {
    shift(-(static_cast<std::int64_t>(years) * 12 + months), -static_cast<std::int64_t>(days));
}

SimpleDate SimpleDate::operator+(int days) const {
    SimpleDate result(*this);
    result.addDays(days);
    return result;
}

SimpleDate SimpleDate::operator-(int days) const {
    SimpleDate result(*this);
    result.subtractDays(days);
    return result;
}

// The right-hand date serves as a duration: its fields are counts of years, months and days, so
// SimpleDate(0, 1, 0) means one month.
SimpleDate SimpleDate::operator+(const SimpleDate& duration) const {
    SimpleDate result(*this);
    result += duration;
    return result;
}

SimpleDate SimpleDate::operator-(const SimpleDate& duration) const {
    SimpleDate result(*this);
    result -= duration;
    return result;
}

SimpleDate& SimpleDate::operator+=(int days) {
    addDays(days);
    return *this;
}

SimpleDate& SimpleDate::operator-=(int days) {
    subtractDays(days);
    return *this;
}

SimpleDate& SimpleDate::operator+=(const SimpleDate& duration) {
    // The fields are passed by value, so adding a date to itself works.
    addDate(duration.year_, duration.month_, duration.day_);
    return *this;
}

SimpleDate& SimpleDate::operator-=(const SimpleDate& duration) {
    subtractDate(duration.year_, duration.month_, duration.day_);
    return *this;
}

// The other comparisons are built on this one and on "<". Each computes time stamps, so a year too
// large for them throws std::overflow_error.
bool SimpleDate::operator==(const SimpleDate& other) const { return timeStamp() == other.timeStamp(); }
bool SimpleDate::operator!=(const SimpleDate& other) const { return !(*this == other); }
bool SimpleDate::operator<(const SimpleDate& other) const { return timeStamp() < other.timeStamp(); }
bool SimpleDate::operator<=(const SimpleDate& other) const { return !(other < *this); }
bool SimpleDate::operator>(const SimpleDate& other) const { return other < *this; }
bool SimpleDate::operator>=(const SimpleDate& other) const { return !(*this < other); }

void SimpleDate::parse(const std::string& text) {
    std::string rest = text;
    const int day = fromString<int>(splitOffHead(rest, DATE_SEPARATOR));
    const int month = fromString<int>(splitOffHead(rest, DATE_SEPARATOR));
    const int year = fromString<int>(rest);
    // Stored only after all three conversions succeeded; if one throws, the date keeps its old
    // value.
    year_ = year;
    month_ = month;
    day_ = day;
}

std::string SimpleDate::format(const std::string& pattern) const {
    const std::string dd = digits(day_, 2);
    const std::string mm = digits(month_, 2);
    const std::string yy = digits(year_ % 100, 2);
    const std::string yyyy = digits(year_, 4);
    const std::string sep = DATE_SEPARATOR;

    // Each step rescans the whole text, but the inserted values hold no "%", so a later step
    // cannot change them.
    std::string text = pattern;
    text = substituteAll(text, "%C", digits(year_ / 100, 2));
    text = substituteAll(text, "%d", dd);
    text = substituteAll(text, "%D", dd + sep + mm + sep + yy);
    // The member toString hides the free function, hence the qualified name. This is the month
    // without a leading zero, whereas strftime's "%e" is the day.
    text = substituteAll(text, "%e", util::toString<int>(month_));
    text = substituteAll(text, "%F", dd + sep + mm + sep + yyyy);
    text = substituteAll(text, "%m", mm);
    text = substituteAll(text, "%y", yy);
    text = substituteAll(text, "%Y", yyyy);
    return text;
}

std::string SimpleDate::toString() const { return format("%F"); }

std::string SimpleDate::formatYear() const { return digits(year_, 4); }
std::string SimpleDate::formatMonth() const { return digits(month_, 2); }
std::string SimpleDate::formatDay() const { return digits(day_, 2); }

}  // namespace kavo::util

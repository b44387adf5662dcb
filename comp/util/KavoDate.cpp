#include "util/KavoDate.h"

#include "util/StringUtil.h"

#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <cstdio>

namespace kavo::util {

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86400000;

}  // namespace

KavoDate::KavoDate() : SimpleDate(0, 0, 0), SimpleTime(0, 0, 0, 0) {
    static_cast<SimpleTime&>(*this) = SimpleTime();
    static_cast<SimpleDate&>(*this) = SimpleDate();
}

KavoDate::KavoDate(const std::string& text) : SimpleDate(0, 0, 0), SimpleTime(0, 0, 0, 0) {
    const std::size_t blank = text.find(' ');
    SimpleDate::parse(text.substr(0, blank));
    const std::string time = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    SimpleTime::parse(time.empty() ? "00:00:00" : time);
}

std::int64_t KavoDate::timeStamp() const {
    return SimpleDate::timeStamp() + millisecondsOfDay();
}

bool KavoDate::operator==(const KavoDate& other) const { return timeStamp() == other.timeStamp(); }
bool KavoDate::operator!=(const KavoDate& other) const { return !(*this == other); }
bool KavoDate::operator<(const KavoDate& other) const { return timeStamp() < other.timeStamp(); }
bool KavoDate::operator<=(const KavoDate& other) const { return !(other < *this); }
bool KavoDate::operator>(const KavoDate& other) const { return other < *this; }
bool KavoDate::operator>=(const KavoDate& other) const { return !(*this < other); }

DateDifference KavoDate::difference(const KavoDate& other) const {
    const std::int64_t d = timeStamp() - other.timeStamp();
    const std::uint64_t distance = d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
    const std::uint64_t rest = distance % kMillisecondsPerDay;
    DateDifference result;
    result.nonNegative = d >= 0;
    result.days = boost::numeric_cast<int>(distance / kMillisecondsPerDay);
    result.hours = static_cast<int>(rest / 3600000);
    result.minutes = static_cast<int>(rest / 60000 % 60);
    result.seconds = static_cast<int>(rest / 1000 % 60);
    result.milliseconds = static_cast<int>(rest % 1000);
    return result;
}

KavoDate KavoDate::addDays(int days) const {
    KavoDate result(*this);
    result.SimpleDate::addDays(days);
    return result;
}

KavoDate KavoDate::subtractDays(int days) const {
    KavoDate result(*this);
    result.SimpleDate::subtractDays(days);
    return result;
}

void KavoDate::add(int years, int months, int days, int hours, int minutes, int seconds,
                   int milliseconds) {
    const int carried = SimpleTime::add(hours, minutes, seconds, milliseconds);
    addDate(years, months, days + carried);
}

void KavoDate::subtract(int years, int months, int days, int hours, int minutes, int seconds,
                        int milliseconds) {
    const int returned = SimpleTime::subtract(hours, minutes, seconds, milliseconds);
    subtractDate(years, months, days - returned);
}

std::string KavoDate::toString() const {
    return SimpleDate::toString() + " " + SimpleTime::toString();
}

std::string KavoDate::format(const std::string& pattern) const {
    return SimpleDate::format(SimpleTime::format(substituteAll(pattern, "%c", toString())));
}

bool parseCompactDateTime(const std::string& text, KavoDate& date) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const int read =
        std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &year, &month, &day, &hour, &minute, &second);
    date.setYear(year);
    date.setMonth(month);
    date.setDay(day);
    date.setHour(hour);
    date.setMinute(minute);
    date.setSecond(second);
    date.setMillisecond(0);

    const bool fourteenDigits = text.size() == 14 && std::all_of(text.begin(), text.end(), [](char c) {
                                    return c >= '0' && c <= '9';
                                });
    return read == 6 && fourteenDigits && year >= 1 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(month, year) && hour <= 23 && minute <= 59 && second <= 59;
}

}  // namespace kavo::util

// A date with a time of day: the current local moment, a moment read from
// "24.05.2020 13:05:09" or from the compact form "20200524130509", and its
// output with strftime-like letters in the German order.
//
//   KavoDate("24.05.2020 13:05:09").toString() == "24.05.2020 13:05:09"
//   KavoDate("24.05.2020") has the time 00:00:00
//   date.format("%d.%m.%Y %H:%M") == "24.05.2020 13:05"
//
// A value type. The default constructor reads the clock of util/Platform.h
// once, date and time of the same moment. The text constructor throws
// boost::bad_lexical_cast for a field that is not a number; difference throws
// boost::numeric::positive_overflow for more days than an int holds.
#pragma once

#include "util/SimpleDate.h"
#include "util/SimpleTime.h"

#include <cstdint>
#include <string>

namespace kavo::util {

// The absolute difference of two moments, split into days and the time of day.
struct DateDifference {
    // True when the first moment was not earlier than the second.
    bool nonNegative = true;
    int days = 0;
    int hours = 0;
    int seconds = 0;
    int minutes = 0;
    int milliseconds = 0;
};

class KavoDate : public SimpleDate, public SimpleTime {
public:
    // The current local date and time.
    KavoDate();
    KavoDate(const KavoDate& other) = default;
    KavoDate& operator=(const KavoDate& other) = default;
    // "day.month.year hour:minute:second"; without a time part the time is
    // 00:00:00.
    explicit KavoDate(const std::string& text);
    ~KavoDate() override = default;

    // The date's time stamp plus the time's milliseconds of the day.
    std::int64_t timeStamp() const;

    bool operator==(const KavoDate& other) const;
    bool operator!=(const KavoDate& other) const;
    bool operator<(const KavoDate& other) const;
    bool operator<=(const KavoDate& other) const;
    bool operator>(const KavoDate& other) const;
    bool operator>=(const KavoDate& other) const;

    // This moment minus the other.
    DateDifference difference(const KavoDate& other) const;

    // Copies with the date moved by whole days.
    KavoDate addDays(int days) const;
    KavoDate subtractDays(int days) const;

    // The time part first, its carried days then go with the calendar
    // duration of the date part (SimpleDate::addDate).
    void add(int years, int months, int days, int hours, int minutes, int seconds, int milliseconds);
    // The time part first, a time before midnight borrowing whole days, then
    // those days with the calendar duration of the date part
    // (SimpleDate::subtractDate): 01:00 minus two hours is 23:00 of the day
    // before.
    void subtract(int years, int months, int days, int hours, int minutes, int seconds, int milliseconds);

    // "dd.mm.yyyy hh:mm:ss".
    std::string toString() const;
    // "%c" becomes toString(); then the time letters and the date letters.
    std::string format(const std::string& pattern) const;
};

// Reads the fourteen digits YYYYMMDDhhmmss into the date, millisecond 0. The
// fields are read like scanf's "%4d%2d%2d%2d%2d%2d" (what was not read is 0)
// and stored in any case; the result is false only when nothing could be
// read, so a date without its time ("20200524") is midnight of that day and
// "202005241030" is 10:30:00.
bool parseCompactDateTime(const std::string& text, KavoDate& date);

// The same reading where a real moment is required: true only when the text
// is exactly fourteen digits that form a real date and time.
bool parseExactDateTime(const std::string& text, KavoDate& date);

}  // namespace kavo::util

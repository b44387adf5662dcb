// A calendar date (year, month, day) in the proleptic Gregorian calendar, with
// the calendar helpers it is computed with. Fields are stored as given; no
// setter or constructor checks a range.
//
// Day arithmetic goes through the day number (1 January of year 1 is day 1):
//   SimpleDate(2019, 1, 31) + 1 == SimpleDate(2019, 2, 1)
//   SimpleDate(2020, 2, 28) + 1 == SimpleDate(2020, 2, 29)
// addDate and subtractDate take (years, months, days) as a calendar duration:
// first years and months, the day cut to the length of the month reached, then
// the days:
//   SimpleDate(2019, 12, 31).addDate(0, 0, 1) gives 1 January 2020
//   SimpleDate(2020, 1, 31).addDate(0, 1, 0) gives 29 February 2020
//   SimpleDate(2020, 2, 29).addDate(1, 0, 0) gives 28 February 2021
//   SimpleDate(2020, 3, 31).subtractDate(0, 1, 1) gives 28 February 2020
//
// A value type. The default constructor reads the clock of util/Platform.h.
// parse throws boost::bad_lexical_cast for a field that is not a number. The
// time stamp, and the day arithmetic through it, throws std::overflow_error
// "Zeitstempel ausserhalb des darstellbaren Bereichs" for a date whose
// milliseconds do not fit in 64 bits (years beyond about 292 million).
#pragma once

#include <cstdint>
#include <string>

namespace kavo::util {

// The text of the time stamp's overflow_error.
extern const char* const TIME_STAMP_OUT_OF_RANGE;

// Years 0 and below are never leap years.
bool isLeapYear(int year);
// 0 for a month outside 1 to 12.
int daysInMonth(int month, int year);
// 0 for a month below 2; the days of the months before it in that year.
int daysBeforeMonth(int month, int year);
// The month holding the given (1-based) day of the year; 12 for any larger day.
int monthOfDayOfYear(int dayOfYear, int year);

class SimpleDate {
public:
    // The current local date.
    SimpleDate();
    SimpleDate(int year, int month, int day);
    virtual ~SimpleDate() = default;

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    void setYear(int year) { year_ = year; }
    void setMonth(int month) { month_ = month; }
    void setDay(int day) { day_ = day; }

    std::int64_t dayNumber() const;
    // The day number in milliseconds.
    std::int64_t timeStamp() const;
    int dayOfYear() const;
    // The date of the day number ms / 86400000 (truncating).
    void setFromTimeStamp(std::int64_t milliseconds);

    void addDays(int days);
    void subtractDays(int days);
    void addDate(int years, int months, int days);
    void subtractDate(int years, int months, int days);

    SimpleDate operator+(int days) const;
    SimpleDate operator-(int days) const;
    // The other date's fields taken as a duration (addDate, subtractDate).
    SimpleDate operator+(const SimpleDate& duration) const;
    SimpleDate operator-(const SimpleDate& duration) const;
    SimpleDate& operator+=(int days);
    SimpleDate& operator-=(int days);
    SimpleDate& operator+=(const SimpleDate& duration);
    SimpleDate& operator-=(const SimpleDate& duration);

    bool operator==(const SimpleDate& other) const;
    bool operator!=(const SimpleDate& other) const;
    bool operator<(const SimpleDate& other) const;
    bool operator<=(const SimpleDate& other) const;
    bool operator>(const SimpleDate& other) const;
    bool operator>=(const SimpleDate& other) const;

    // "day.month.year": "24.05.2020"; "1.2.3" is 1 February of year 3.
    void parse(const std::string& text);

    // Replaces, everywhere in the pattern: %C century, %d day, %D "%d.%m.%y",
    // %e month without leading zero, %F "%d.%m.%Y", %m month, %y year modulo
    // 100 (two digits each), %Y year (four digits). Other characters are copied.
    std::string format(const std::string& pattern) const;
    std::string toString() const;
    std::string formatYear() const;
    std::string formatMonth() const;
    std::string formatDay() const;

private:
    void shift(std::int64_t months, std::int64_t days);

    int year_;
    int month_;
    int day_;
};

}  // namespace kavo::util

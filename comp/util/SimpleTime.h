// A time of day: hour, minute, second and millisecond, stored as given. No
// setter or constructor checks a range; a field out of its range counts as 0 in
// the milliseconds of the day (so a time with hour 25 has the hour part 0).
//
//   SimpleTime t(23, 0, 0, 0); t.add(2, 0, 0, 0) == 1 (day carried), t is 01:00:00
//   SimpleTime t(1, 0, 0, 0); t.subtract(2, 0, 0, 0) == 0, t is 01:00:00:
//     subtracting gives the distance of the two times, not a time on the clock
//   SimpleTime(15, 4, 0, 0).format("%r") == "03:04:00 pm"
//
// A value type. The default constructor reads the clock of util/Platform.h.
// parse throws boost::bad_lexical_cast for a field that is not a number.
#pragma once

#include <cstdint>
#include <string>

namespace kavo::util {

class SimpleTime {
public:
    // The current local time.
    SimpleTime();
    SimpleTime(int hour, int minute, int second, int millisecond);
    virtual ~SimpleTime() = default;

    int hour() const { return hour_; }
    int minute() const { return minute_; }
    int second() const { return second_; }
    int millisecond() const { return millisecond_; }
    void setHour(int hour) { hour_ = hour; }
    void setMinute(int minute) { minute_ = minute; }
    void setSecond(int second) { second_ = second; }
    void setMillisecond(int millisecond) { millisecond_ = millisecond; }

    // Outside 0 to 86399999 all four fields become 0.
    void setFromMillisecondsOfDay(std::int64_t milliseconds);
    void setFromSecondsOfDay(std::int64_t seconds);
    std::int64_t millisecondsOfDay() const;
    std::int64_t secondsOfDay() const;

    // Adds the other time; returns the whole days carried.
    int add(int hour, int minute, int second, int millisecond);
    // Sets the time to the distance between this and the other time; returns
    // the signed whole days of that distance.
    int subtract(int hour, int minute, int second, int millisecond);

    SimpleTime operator+(const SimpleTime& other) const;
    SimpleTime operator-(const SimpleTime& other) const;
    SimpleTime& operator+=(const SimpleTime& other);
    SimpleTime& operator-=(const SimpleTime& other);

    bool operator==(const SimpleTime& other) const;
    bool operator!=(const SimpleTime& other) const;
    bool operator<(const SimpleTime& other) const;
    bool operator<=(const SimpleTime& other) const;
    bool operator>(const SimpleTime& other) const;
    bool operator>=(const SimpleTime& other) const;

    // "hh:mm:ss"; the hour is taken from the last two characters before the
    // minute, millisecond 0.
    void parse(const std::string& text);

    // Replaces, everywhere in the pattern: %H hour, %I hour on the 12-hour
    // clock, %M minute, %p "am" (hours 0 to 11) or "pm", %r "%I:%M:%S %p",
    // %R "%H:%M", %S second, %T "%H:%M:%S" (two digits each), %X millisecond
    // (three digits). Other characters are copied.
    std::string format(const std::string& pattern) const;
    std::string toString() const;
    std::string formatHour() const;
    std::string formatMinute() const;
    std::string formatSecond() const;

private:
    int millisecond_;
    int second_;
    int minute_;
    int hour_;
};

}  // namespace kavo::util

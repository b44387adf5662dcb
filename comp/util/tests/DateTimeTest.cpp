/*
 * Checks the calendar helpers, the date and time classes and their combination KavoDate through
 * day numbers, milliseconds and text. Raw fields are compared through the fields overloads, which
 * show values that have not been normalised, while format and toString are checked separately.
 * KavoDate can be viewed as a SimpleDate and as a SimpleTime, and its tests concentrate on what
 * passes between the two: a carried or borrowed day, one shared clock reading, and text holding
 * both parts. Unreadable text must raise bad_lexical_cast and leave a parsed object unchanged,
 * whereas parseCompactDateTime reports failure by its result and still overwrites the target.
 * Moments too far away must be refused with an overflow exception.
 */
#include "util/KavoDate.h"
#include "util/SimpleDate.h"
#include "util/SimpleTime.h"

#include "FixedClock.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/numeric/conversion/converter_policies.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kavo::util;
using kavo::util::platform::LocalTime;
using kavo::util::platform::ScopedClock;
using kavo::util::test::FixedClock;

namespace {

// Joins the numbers without padding, so the result does not depend on the format code under test.
std::string fields(const SimpleDate& d) {
    return std::to_string(d.year()) + "-" + std::to_string(d.month()) + "-" + std::to_string(d.day());
}

std::string fields(const SimpleTime& t) {
    return std::to_string(t.hour()) + ":" + std::to_string(t.minute()) + ":" + std::to_string(t.second()) + "." +
           std::to_string(t.millisecond());
}

// Starts from a fixed text because the default constructor would read the clock; the setters then
// replace each field.
KavoDate moment(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    KavoDate d("01.01.2000");
    d.setYear(year);
    d.setMonth(month);
    d.setDay(day);
    d.setHour(hour);
    d.setMinute(minute);
    d.setSecond(second);
    d.setMillisecond(millisecond);
    return d;
}

}  // namespace

TEST(Calendar, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    };
    // The years 0 and -4 are not leap years although both divide by 4; 1900 and 2100 fail as
    // centuries that do not divide by 400.
    const Case cases[] = {{2000, true},  {1900, false}, {2020, true}, {2019, false},
                          {2100, false}, {4, true},     {0, false},   {-4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(c.leap, isLeapYear(c.year));
        EXPECT_EQ(c.leap ? 29 : 28, daysInMonth(2, c.year));
        EXPECT_EQ(c.leap ? 60 : 59, daysBeforeMonth(3, c.year));
        EXPECT_EQ(c.leap ? 335 : 334, daysBeforeMonth(12, c.year));
        // The last day of February and the first of March, the point where the leap day shifts the
        // result: 31 + 28 = 59, or 60 in a leap year.
        EXPECT_EQ(2, monthOfDayOfYear(c.leap ? 60 : 59, c.year));
        EXPECT_EQ(3, monthOfDayOfYear(c.leap ? 61 : 60, c.year));
    }
    EXPECT_EQ(0, daysBeforeMonth(1, 2020));
    // Months outside 1 to 12 do not throw: below the range no days precede them, month 13 gives
    // the length of the whole year, and daysInMonth gives 0.
    EXPECT_EQ(0, daysBeforeMonth(-3, 2020));
    EXPECT_EQ(366, daysBeforeMonth(13, 2020));
    EXPECT_EQ(0, daysInMonth(13, 2020));
    EXPECT_EQ(1, monthOfDayOfYear(1, 2019));
    EXPECT_EQ(1, monthOfDayOfYear(31, 2019));
    EXPECT_EQ(12, monthOfDayOfYear(365, 2019));
    // A day past the end of the year stays in December.
    EXPECT_EQ(12, monthOfDayOfYear(400, 2019));
}

TEST(SimpleDate, DayNumbersMatchTheGregorianCalendar) {
    EXPECT_EQ(1, SimpleDate(1, 1, 1).dayNumber());
    // A time stamp is the day number times 86400000 milliseconds, and day 1 is 1 January of year
    // 1, so this date is one full day and not 0.
    EXPECT_EQ(86400000, SimpleDate(1, 1, 1).timeStamp());
    EXPECT_EQ(2, SimpleDate(2000, 3, 1).dayNumber() - SimpleDate(2000, 2, 28).dayNumber());
    // 31 days of January plus 29.
    EXPECT_EQ(60, SimpleDate(2020, 2, 29).dayOfYear());

    // Walk day by day through the calendar's whole range and compare with an
    // independent calendar; each step also checks setFromTimeStamp.
    const boost::gregorian::date first(1400, 1, 1);
    const boost::gregorian::date last(9999, 12, 31);
    SimpleDate walker(1400, 1, 1);
    // The two calendars count from different starting days. The distance is measured once, on the
    // first day, and must then hold for each later day.
    const std::int64_t offset = walker.dayNumber() - first.day_number();
    for (boost::gregorian::date d = first; d <= last; d += boost::gregorian::days(1)) {
        const SimpleDate expected(d.year(), d.month(), d.day());
        // Checks both directions: walker turns day numbers into fields, expected turns fields into
        // a day number. FAIL leaves the test at the first difference, which matters with about 3.1
        // million days to walk.
        if (fields(walker) != fields(expected) || expected.dayNumber() != d.day_number() + offset) {
            FAIL() << "calendars differ at " << boost::gregorian::to_iso_extended_string(d) << ": walked to "
                   << fields(walker);
        }
        // Each step builds on the previous one, so a wrong day would carry on into the following
        // steps.
        walker.addDays(1);
    }
}

TEST(SimpleDate, SetFromTimeStampInvertsTheDayNumberAlsoBeforeYearOne) {
    SimpleDate d(1, 1, 1);
    // Day 0 is the day before 1 January of year 1; 2000 days reach a little over five years to
    // either side. n is 64 bits wide, which keeps the product below from overflowing.
    for (std::int64_t n = -2000; n <= 2000; ++n) {
        d.setFromTimeStamp(n * 86400000);
        ASSERT_EQ(n, d.dayNumber()) << fields(d);
    }
    // 2019 full years hold 2019 * 365 + 504 - 20 + 5 = 737424 days, and 24 May is day 145 of 2020,
    // giving 737569. The LL suffix is needed because the product exceeds int.
    d.setFromTimeStamp(86400000LL * 737569 + 5000);  // the time of day is dropped
    EXPECT_EQ("2020-5-24", fields(d));
}

TEST(SimpleDate, DayArithmetic) {
    struct Case {
        SimpleDate date;
        int days;
        std::string expected;
    };
    // The constructor keeps impossible fields, and adding even 0 days sends them through the day
    // number: 30 February 2019 is day 31 + 30 = 61 of the year, which is 2 March.
    const Case cases[] = {
        {{2019, 1, 31}, 1, "2019-2-1"},  {{2019, 12, 31}, 0, "2019-12-31"}, {{2020, 2, 28}, 1, "2020-2-29"},
        {{2019, 2, 28}, 1, "2019-3-1"},  {{2019, 12, 31}, 1, "2020-1-1"},   {{2020, 3, 1}, -1, "2020-2-29"},
        {{2020, 1, 1}, 366, "2021-1-1"}, {{2019, 2, 30}, 0, "2019-3-2"},  // an impossible date is normalised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fields(c.date) + " + " + std::to_string(c.days));
        EXPECT_EQ(c.expected, fields(c.date + c.days));
        EXPECT_EQ(c.expected, fields(c.date - (-c.days)));
        SimpleDate d = c.date;
        d += c.days;
        EXPECT_EQ(c.expected, fields(d));
        d.subtractDays(c.days);
        // Compared with == and not by fields: starting from 30 February 2019, d ends as 2 March,
        // which has the same day number but different fields.
        EXPECT_EQ(c.date, d);
    }
}

// Former fault: the milliseconds of a far year overflowed (undefined
// behaviour) instead of being refused.
TEST(SimpleDate, TimeStampsRefuseYearsWhoseMillisecondsOverflow) {
    // A year averages about 3.156e10 milliseconds, so 300000000 years come to about 9.47e18, above
    // the signed 64-bit limit of about 9.22e18. The 292000000 years used further down give about
    // 9.21e18 and still fit.
    const int years[] = {std::numeric_limits<int>::max(), 300000000, std::numeric_limits<int>::min(), -300000000};
    for (int year : years) {
        SCOPED_TRACE(year);
        const SimpleDate far(year, 1, 1);
        try {
            far.timeStamp();
            ADD_FAILURE() << "no exception";
        } catch (const std::overflow_error& e) {
            EXPECT_STREQ("Zeitstempel ausserhalb des darstellbaren Bereichs", e.what());
        }
        // The same year sent through text must be refused too. A year that could not be read back
        // would raise bad_lexical_cast and fail this check, so large and negative years must be
        // parsable.
        EXPECT_THROW(KavoDate(far.format("%d.%m.%Y")).timeStamp(), std::overflow_error);
    }
    // Within the range, near its end, the day arithmetic still works; a step
    // beyond it is refused as well.
    SimpleDate near(292000000, 1, 1);
    EXPECT_NO_THROW(near.timeStamp());
    // About 2.1 billion days add some 1.9e17 milliseconds, far more than the roughly 9e15 left
    // below the limit.
    EXPECT_THROW(near.addDays(std::numeric_limits<int>::max()), std::overflow_error);
    // A refused step must leave the date as it was; the single day added next then lands on 2
    // January, which covers month and day as well.
    EXPECT_EQ(292000000, near.year());
    near.addDays(1);
    EXPECT_EQ("02.01.292000000", near.toString());
}

TEST(SimpleDate, AddDateTakesACalendarDuration) {
    struct Case {
        SimpleDate date;
        int years, months, days;
        std::string added, subtracted;
    };
    // Years and months are applied first, the day is then cut to the length of the month reached,
    // and the days come last. 31 March plus one month and one day goes to 30 April and on to 1
    // May; subtracting the same goes to 29 February and back to 28 February. Months may be
    // negative or exceed 12: two years less three months from 24 May 2020 is 24 February 2022, and
    // ten days later 6 March.
    const Case cases[] = {
        // former fault: (0, 0, 1) moved the date 364 days back
        {{2019, 12, 31}, 0, 0, 1, "2020-1-1", "2019-12-30"}, {{2019, 12, 31}, 0, 0, 0, "2019-12-31", "2019-12-31"},
        {{2020, 1, 31}, 0, 1, 0, "2020-2-29", "2019-12-31"}, {{2020, 2, 29}, 1, 0, 0, "2021-2-28", "2019-2-28"},
        {{2020, 3, 31}, 0, 1, 1, "2020-5-1", "2020-2-28"},   {{2020, 5, 24}, 0, 14, 0, "2021-7-24", "2019-3-24"},
        {{2020, 5, 24}, 2, -3, 10, "2022-3-6", "2018-8-14"}, {{2020, 5, 24}, 0, 0, 365, "2021-5-24", "2019-5-25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fields(c.date) + " by " + std::to_string(c.years) + "/" + std::to_string(c.months) + "/" +
                     std::to_string(c.days));
        SimpleDate added = c.date;
        added.addDate(c.years, c.months, c.days);
        EXPECT_EQ(c.added, fields(added));
        SimpleDate subtracted = c.date;
        subtracted.subtractDate(c.years, c.months, c.days);
        EXPECT_EQ(c.subtracted, fields(subtracted));

        // Here a SimpleDate carries a duration, with its fields read as counts. Values such as
        // month -3 or 14 work because the constructor stores them unchanged.
        const SimpleDate duration(c.years, c.months, c.days);
        EXPECT_EQ(c.added, fields(c.date + duration));
        EXPECT_EQ(c.subtracted, fields(c.date - duration));
    }
}

TEST(SimpleDate, ComparesByDay) {
    const SimpleDate a(2020, 5, 24);
    const SimpleDate b(2020, 5, 25);
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b);
    EXPECT_FALSE(a == b || a > b || b < a);
    // 29 February 2019 is day 31 + 29 = 60 of the year, the same as 1 March in a year without a
    // leap day.
    EXPECT_EQ(SimpleDate(2019, 3, 1), SimpleDate(2019, 2, 29));  // same day number
}

TEST(SimpleDate, ParseAndFormat) {
    SimpleDate d(0, 0, 0);
    d.parse("24.05.2020");
    EXPECT_EQ("2020-5-24", fields(d));
    // Single digits are accepted and the year is taken literally, as year 3 and not 2003.
    d.parse("1.2.3");
    EXPECT_EQ("3-2-1", fields(d));
    // The whole text must match, so even a trailing blank is refused here, although the KavoDate
    // constructor accepts one after a date.
    for (const char* bad : {"2020-05-24", "24.05", "24.05.", "", "a.b.c", "24.05.2020 "}) {
        SCOPED_TRACE(bad);
        SimpleDate kept(2000, 1, 2);
        EXPECT_THROW(kept.parse(bad), boost::bad_lexical_cast);
        EXPECT_EQ("2000-1-2", fields(kept));
    }

    struct Case {
        SimpleDate date;
        std::string pattern, expected;
    };
    // The letters resemble strftime but differ in places: %e is the month without padding, %D and
    // %F put the day first with dots, and %% stays as two signs. %Y pads to four digits after any
    // sign and grows for longer years, so -5 gives "-0005" and 12345 keeps its five digits.
    const Case cases[] = {
        {{2018, 3, 7}, "%d.%m.%Y", "07.03.2018"},
        {{2018, 3, 7}, "%D", "07.03.18"},
        {{2018, 3, 7}, "%e", "3"},
        {{2018, 3, 7}, "%C", "20"},
        {{2018, 3, 7}, "%F", "07.03.2018"},
        {{2018, 3, 7}, "%y/%Y", "18/2018"},
        {{2005, 12, 31}, "Stand: %d.%m.%y, %d.", "Stand: 31.12.05, 31."},
        {{5, 1, 2}, "%Y %C", "0005 00"},
        {{-5, 1, 2}, "%Y", "-0005"},
        {{12345, 1, 2}, "%Y", "12345"},
        {{2018, 3, 7}, "no letters %%", "no letters %%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.expected, c.date.format(c.pattern));
    }
    const SimpleDate date(2018, 3, 7);
    EXPECT_EQ("07.03.2018", date.toString());
    EXPECT_EQ("2018", date.formatYear());
    EXPECT_EQ("03", date.formatMonth());
    EXPECT_EQ("07", date.formatDay());
    EXPECT_EQ("0099", SimpleDate(99, 1, 1).formatYear());
}

TEST(SimpleTime, MillisecondsOfTheDay) {
    struct Case {
        SimpleTime time;
        std::int64_t milliseconds;
    };
    // 13:05:09.030 is 13 * 3600 + 5 * 60 + 9 = 47109 seconds plus 30 milliseconds. A minute or
    // second of 60 counts as 0, like an hour out of range, so 1:60:60 is just one hour.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},          {{23, 59, 59, 999}, 86399999},
        {{13, 5, 9, 30}, 47109030}, {{25, 10, 0, 0}, 600000},  // hour out of range counts as 0
        {{-1, 0, 5, 0}, 5000},                                 // so does a negative one
        {{1, 60, 60, 0}, 3600000},  {{0, 0, 0, 5000}, 5000},   // the millisecond is taken as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fields(c.time));
        EXPECT_EQ(c.milliseconds, c.time.millisecondsOfDay());
        // secondsOfDay leaves the millisecond field out entirely: 5000 milliseconds still give 0
        // seconds.
        EXPECT_EQ((c.milliseconds - c.time.millisecond()) / 1000, c.time.secondsOfDay());
    }

    SimpleTime t(1, 2, 3, 4);
    t.setFromMillisecondsOfDay(86399999);
    EXPECT_EQ("23:59:59.999", fields(t));
    // The first value past either end of the day sets every field to 0; it neither wraps around
    // nor keeps the old time.
    for (const std::int64_t outside : {std::int64_t{86400000}, std::int64_t{-1}}) {
        SimpleTime u(1, 2, 3, 4);
        u.setFromMillisecondsOfDay(outside);
        EXPECT_EQ("0:0:0.0", fields(u));
    }
    // 3661 is one hour, one minute and one second; the 999 milliseconds left from the earlier call
    // must be cleared.
    t.setFromSecondsOfDay(3661);
    EXPECT_EQ("1:1:1.0", fields(t));
    t.setFromSecondsOfDay(86400);
    EXPECT_EQ("0:0:0.0", fields(t));
}

TEST(SimpleTime, AddCarriesDaysAndSubtractGivesTheDistance) {
    struct Case {
        SimpleTime time;
        SimpleTime other;
        std::string afterAdd;
        int carried;
        std::string afterSubtract;
        int returned;
    };
    // add wraps at midnight and returns the days carried: 23:00 plus 2:00 is 1:00 with 1 day.
    // subtract leaves the distance between the two times, whichever is later, so 1:00 minus 2:00
    // is 1:00 and not 23:00. Its result is nonzero just in the last case, where 172800005
    // milliseconds hold two whole days and leave 5.
    const Case cases[] = {
        {{23, 0, 0, 0}, {2, 0, 0, 0}, "1:0:0.0", 1, "21:0:0.0", 0},
        {{1, 0, 0, 0}, {2, 0, 0, 0}, "3:0:0.0", 0, "1:0:0.0", 0},
        {{12, 30, 0, 0}, {0, 45, 30, 500}, "13:15:30.500", 0, "11:44:29.500", 0},
        {{23, 59, 59, 999}, {23, 59, 59, 999}, "23:59:59.998", 1, "0:0:0.0", 0},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, "0:0:0.0", 0, "0:0:0.0", 0},
        // a huge millisecond field carries whole days both ways
        {{0, 0, 0, 0}, {0, 0, 0, 2 * 86400000 + 5}, "0:0:0.5", 2, "0:0:0.5", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fields(c.time) + " and " + fields(c.other));
        SimpleTime added = c.time;
        EXPECT_EQ(c.carried, added.add(c.other.hour(), c.other.minute(), c.other.second(), c.other.millisecond()));
        EXPECT_EQ(c.afterAdd, fields(added));
        // The operators show the wrapped time alone; a caller that needs the carried days has to
        // use add.
        EXPECT_EQ(c.afterAdd, fields(c.time + c.other));

        SimpleTime subtracted = c.time;
        EXPECT_EQ(c.returned,
                  subtracted.subtract(c.other.hour(), c.other.minute(), c.other.second(), c.other.millisecond()));
        EXPECT_EQ(c.afterSubtract, fields(subtracted));
        EXPECT_EQ(c.afterSubtract, fields(c.time - c.other));
        SimpleTime inPlace = c.time;
        inPlace -= c.other;
        EXPECT_EQ(c.afterSubtract, fields(inPlace));
    }
    const SimpleTime early(7, 0, 0, 0);
    const SimpleTime late(7, 0, 0, 1);
    EXPECT_TRUE(early < late && early <= late && late > early && late >= early && early != late);
    // Times compare by their milliseconds of the day, where hour 25 counts as 0.
    EXPECT_EQ(SimpleTime(25, 0, 0, 0), SimpleTime(0, 0, 0, 0));
}

TEST(SimpleTime, Format) {
    struct Case {
        SimpleTime time;
        std::string pattern, expected;
    };
    // On the 12-hour clock both hour 0 and hour 12 are written as 12, and pm starts at hour 12. %X
    // gives milliseconds padded to three digits. Values too large are printed in full, so hour 100
    // appears as it is even though it counts as 0 in calculations.
    const Case cases[] = {
        {{7, 5, 9, 30}, "%H:%M:%S.%X", "07:05:09.030"},
        // former fault: am and pm were swapped
        {{0, 0, 0, 0}, "%I %p", "12 am"},
        {{11, 59, 0, 0}, "%I %p", "11 am"},
        {{12, 0, 0, 0}, "%I %p", "12 pm"},
        {{13, 0, 0, 0}, "%I %p", "01 pm"},
        {{23, 0, 0, 0}, "%p", "pm"},
        {{15, 4, 0, 0}, "%r", "03:04:00 pm"},
        {{9, 8, 7, 0}, "%r", "09:08:07 am"},
        {{15, 4, 0, 0}, "%R", "15:04"},
        {{15, 4, 0, 0}, "%T", "15:04:00"},
        {{15, 4, 5, 0}, "%H%H-%S", "1515-05"},
        {{100, 0, 0, 1234}, "%H %X", "100 1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.expected, c.time.format(c.pattern));
    }
    const SimpleTime t(7, 5, 9, 30);
    EXPECT_EQ("07:05:09", t.toString());
    EXPECT_EQ("07", t.formatHour());
    EXPECT_EQ("05", t.formatMinute());
    EXPECT_EQ("09", t.formatSecond());
}

TEST(SimpleTime, Parse) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"12:34:56", "12:34:56.0"},
        {"7:05:00", "7:5:0.0"},
        {"24.05.2020 13:05:09", "13:5:9.0"},  // the hour is the last two characters
        {"00:00:00", "0:0:0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SimpleTime t(1, 1, 1, 1);
        t.parse(c.text);
        // The millisecond was 1 before the call and must be 0 afterwards, since the text has none.
        EXPECT_EQ(c.expected, fields(t));
    }
    // In "2018 7:05:00" the two characters before the first colon are a blank and a 7, which is
    // refused, whereas "7:05:00" has a single digit there and passes.
    for (const char* bad : {"2018 7:05:00", "1234", "12:34", "", "12:3a:00", "12:34:56 "}) {
        SCOPED_TRACE(bad);
        SimpleTime kept(1, 2, 3, 4);
        EXPECT_THROW(kept.parse(bad), boost::bad_lexical_cast);
        // The old millisecond is kept as well, so a failed parse changes nothing at all.
        EXPECT_EQ("1:2:3.4", fields(kept));
    }
}

TEST(KavoDate, ReadsTheClockOnce) {
    const FixedClock fixed(LocalTime{2020, 5, 24, 13, 5, 9}, 30);
    {
        // Replaces the clock for this block; the block ends before the second clock is installed.
        ScopedClock scoped(fixed);
        const KavoDate now;
        EXPECT_EQ("24.05.2020 13:05:09", now.toString());
        EXPECT_EQ(30, now.millisecond());
        EXPECT_EQ("2020-5-24", fields(SimpleDate()));
        EXPECT_EQ("13:5:9.30", fields(SimpleTime()));
    }
    // former fault: the time and the date were read apart, so a clock ticking
    // over midnight between them gave a moment almost a day ahead
    const FixedClock ticking(std::vector<LocalTime>{{2019, 12, 31, 23, 59, 59}, {2020, 1, 1, 0, 0, 0}}, 999);
    ScopedClock scoped(ticking);
    // Date and time must both come from the reading before midnight; a second reading would supply
    // values of 1 January 2020.
    EXPECT_EQ("31.12.2019 23:59:59", KavoDate().toString());
}

TEST(KavoDate, TextConstructorAndFormat) {
    const KavoDate full("24.05.2020 13:05:09");
    // KavoDate converts to both parts, so fields needs the cast to choose an overload.
    EXPECT_EQ("2020-5-24", fields(static_cast<const SimpleDate&>(full)));
    EXPECT_EQ("13:5:9.0", fields(static_cast<const SimpleTime&>(full)));
    EXPECT_EQ("24.05.2020 13:05:09", full.toString());
    // A missing time means midnight, with or without a blank after the date.
    for (const char* dateOnly : {"24.05.2020", "24.05.2020 "}) {
        SCOPED_TRACE(dateOnly);
        EXPECT_EQ("24.05.2020 00:00:00", KavoDate(dateOnly).toString());
    }
    for (const char* bad : {"", "24.05.2020 13:05", "2020-05-24 13:05:09", "24.05.2020 1:05:09 "}) {
        SCOPED_TRACE(bad);
        // The braces matter: KavoDate(bad) as a statement would declare a variable named bad, and
        // the text would never be parsed.
        EXPECT_THROW(KavoDate{bad}, boost::bad_lexical_cast);
    }

    EXPECT_EQ("24.05.2020", full.format("%d.%m.%Y"));
    EXPECT_EQ("13:05:09", full.format("%H:%M:%S"));
    // %c stands for the full text, and letters of the date and of the time can be mixed in one
    // pattern.
    EXPECT_EQ("[24.05.2020 13:05:09] 01 pm", full.format("[%c] %I %p"));
    EXPECT_EQ("2020-05-24T13:05:09.000", full.format("%Y-%m-%dT%T.%X"));
}

TEST(KavoDate, ComparesAndDiffersByTheMoment) {
    const KavoDate a = moment(2020, 5, 24, 13, 5, 9, 0);
    const KavoDate b = moment(2020, 5, 24, 13, 5, 9, 1);
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b);
    // an hour out of range counts as 0
    EXPECT_EQ(moment(2020, 5, 24, 0, 5, 9, 0), moment(2020, 5, 24, 37, 5, 9, 0));

    struct Case {
        KavoDate first, second;
        bool nonNegative;
        int days, hours, minutes, seconds, milliseconds;
    };
    // The parts hold the size of the distance and nonNegative holds its direction, so swapping the
    // operands changes the flag alone. Equal moments count as non-negative.
    const Case cases[] = {
        {moment(2020, 5, 24, 13, 5, 9, 30), moment(2020, 5, 22, 10, 0, 0, 0), true, 2, 3, 5, 9, 30},
        {moment(2020, 5, 22, 10, 0, 0, 0), moment(2020, 5, 24, 13, 5, 9, 30), false, 2, 3, 5, 9, 30},
        {moment(2020, 1, 1, 0, 0, 0, 0), moment(2019, 12, 31, 23, 59, 59, 999), true, 0, 0, 0, 0, 1},
        {a, a, true, 0, 0, 0, 0, 0},
        {moment(2021, 1, 1, 0, 0, 0, 0), moment(2020, 1, 1, 0, 0, 0, 0), true, 366, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString() + " - " + c.second.toString());
        const DateDifference d = c.first.difference(c.second);
        EXPECT_EQ(c.nonNegative, d.nonNegative);
        EXPECT_EQ(c.days, d.days);
        EXPECT_EQ(c.hours, d.hours);
        EXPECT_EQ(c.minutes, d.minutes);
        EXPECT_EQ(c.seconds, d.seconds);
        EXPECT_EQ(c.milliseconds, d.milliseconds);
    }
    // 6000000 years are about 2.19 billion days, more than the int field for days can hold, though
    // the time stamps themselves still fit 64 bits.
    const KavoDate far = moment(6000000, 1, 1, 0, 0, 0, 0);
    EXPECT_THROW(far.difference(moment(1, 1, 1, 0, 0, 0, 0)), boost::numeric::positive_overflow);
}

TEST(KavoDate, ArithmeticOfDateAndTime) {
    const KavoDate start = moment(2019, 12, 31, 23, 0, 0, 0);
    // Unlike SimpleDate::addDays, these calls leave the object alone and return a new one, which
    // the unchanged start confirms afterwards.
    EXPECT_EQ("01.01.2020 23:00:00", start.addDays(1).toString());
    EXPECT_EQ("30.12.2019 23:00:00", start.subtractDays(1).toString());
    EXPECT_EQ("31.12.2019 23:00:00", start.toString());

    struct Case {
        int years, months, days, hours, minutes, seconds, milliseconds;
        std::string added, subtracted;
    };
    // Adding one year and two months to 31 December 2019 aims at 31 February 2021 and is cut to
    // the 28th; going back reaches 31 October 2018, which exists and keeps its day.
    const Case cases[] = {
        // the carried day goes with the date part
        {0, 0, 0, 2, 0, 0, 0, "01.01.2020 01:00:00", "31.12.2019 21:00:00"},
        // former fault: a duration of one day moved the date back 364 days
        {0, 0, 1, 0, 0, 0, 0, "01.01.2020 23:00:00", "30.12.2019 23:00:00"},
        {1, 2, 0, 0, 30, 0, 0, "28.02.2021 23:30:00", "31.10.2018 22:30:00"},
        {0, 0, 0, 0, 0, 0, 0, "31.12.2019 23:00:00", "31.12.2019 23:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        KavoDate added = start;
        added.add(c.years, c.months, c.days, c.hours, c.minutes, c.seconds, c.milliseconds);
        EXPECT_EQ(c.added, added.toString());
        KavoDate subtracted = start;
        subtracted.subtract(c.years, c.months, c.days, c.hours, c.minutes, c.seconds, c.milliseconds);
        EXPECT_EQ(c.subtracted, subtracted.toString());
    }
    // former fault: the time part was taken as a distance, so 01:00 minus two
    // hours stayed 01:00 of the same day; now it borrows the day as add
    // carries it
    const struct {
        // The hours are taken off after the date part has moved: 1 January 01:00 less one day and
        // two hours passes 31 December 01:00 and ends at 30 December 23:00. One millisecond before
        // 1 March 2020 falls on the leap day.
        KavoDate from;
        int days, hours, milliseconds;
        std::string expected;
    } borrowing[] = {
        {moment(2020, 1, 1, 1, 0, 0, 0), 0, 2, 0, "31.12.2019 23:00:00"},
        {moment(2020, 1, 1, 1, 0, 0, 0), 1, 2, 0, "30.12.2019 23:00:00"},
        {moment(2020, 3, 1, 0, 0, 0, 0), 0, 0, 1, "29.02.2020 23:59:59"},
        {moment(2020, 3, 1, 23, 0, 0, 0), 0, 23, 0, "01.03.2020 00:00:00"},
    };
    for (const auto& c : borrowing) {
        SCOPED_TRACE(c.expected);
        KavoDate d = c.from;
        d.subtract(0, 0, c.days, c.hours, 0, 0, c.milliseconds);
        EXPECT_EQ(c.expected, d.toString());
        // Adding the same amount must restore the start. This works because years and months stay
        // 0; a day cut to a shorter month could not be recovered.
        KavoDate back = d;
        back.add(0, 0, c.days, c.hours, 0, 0, c.milliseconds);
        EXPECT_EQ(c.from, back);
    }
}

TEST(KavoDate, ParseCompactDateTime) {
    struct Case {
        std::string text;
        bool compact;
        bool exact;
        std::string stored;
    };
    // Fields have a maximum width, not a fixed column, and a sign uses up one character. In
    // "2020-05-24" the month reads "-0" as 0, the day reads "5" and stops at the dash, the hour
    // reads "-2" and the minute "4". The first flag says that something could be read; the second
    // also demands exactly fourteen digits forming a real date from year 1 on and a time within
    // the day. Invalid values are stored unchanged, without normalising.
    const Case cases[] = {
        {"20200524130509", true, true, "24.05.2020 13:05:09"},
        {"00010101000000", true, true, "01.01.0001 00:00:00"},
        {"20200229235959", true, true, "29.02.2020 23:59:59"},
        // what a short text leaves out is 0: a date without its time is
        // midnight, a time of four digits has second 0
        {"20200524", true, false, "24.05.2020 00:00:00"},
        {"202005241030", true, false, "24.05.2020 10:30:00"},
        {"2020", true, false, "00.00.2020 00:00:00"},
        {"2020052413050", true, false, "24.05.2020 13:05:00"},
        {"20200524130509x", true, false, "24.05.2020 13:05:09"},
        {" 20200524130509", true, false, "24.05.2020 13:05:09"},
        {"2020-05-24", true, false, "05.00.2020 -02:04:00"},
        {"20190229120000", true, false, "29.02.2019 12:00:00"},
        {"20201301120000", true, false, "01.13.2020 12:00:00"},
        {"20200524240000", true, false, "24.05.2020 24:00:00"},
        {"20200524126000", true, false, "24.05.2020 12:60:00"},
        {"20200524120060", true, false, "24.05.2020 12:00:60"},
        {"00000101000000", true, false, "01.01.0000 00:00:00"},
        // nothing to read
        {"", false, false, "00.00.0000 00:00:00"},
        {"   ", false, false, "00.00.0000 00:00:00"},
        {"abcdefghijklmn", false, false, "00.00.0000 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every field starts nonzero, so anything left over from before the call would show in the
        // stored text.
        KavoDate date = moment(1999, 9, 9, 9, 9, 9, 9);
        EXPECT_EQ(c.compact, parseCompactDateTime(c.text, date));
        EXPECT_EQ(c.stored, date.toString());
        // The compact text has no milliseconds, so the old 9 must be cleared, even when nothing
        // could be read.
        EXPECT_EQ(0, date.millisecond());
        KavoDate exact = moment(1999, 9, 9, 9, 9, 9, 9);
        EXPECT_EQ(c.exact, parseExactDateTime(c.text, exact));
        // The exact variant stores the same values even when it returns false, so callers must
        // check the result before using the date.
        EXPECT_EQ(c.stored, exact.toString());
    }
}

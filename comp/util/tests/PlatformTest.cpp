/*
 * Tests the platform layer: number parsing, printf-style formatting and the replaceable clock.
 * Code asks currentClock() for the time, and a ScopedClock redirects that call to another clock
 * until its scope ends.
 */
#include "util/Platform.h"

#include "FixedClock.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace kavo::util::platform;

using kavo::util::test::FixedClock;

// Reading stops at the first byte that is no digit, null counts as 0, and a value one past either
// limit stays at that limit.
TEST(Platform, ParseInt64FollowsTheCLibrary) {
    struct Case {
        const char* text;
        long long expected;
    };
    const Case cases[] = {
        {"  -42xyz", -42},
        {"+17", 17},
        {"abc", 0},
        {"", 0},
        {nullptr, 0},
        {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"9223372036854775808", std::numeric_limits<long long>::max()},
        {"-9223372036854775809", std::numeric_limits<long long>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "(null)" : c.text);
        EXPECT_EQ(c.expected, parseInt64(c.text));
    }
}

TEST(Platform, FormatPrintfSizesItsOutput) {
    EXPECT_EQ("a-7-x", formatPrintf("a-%d-%s", 7, "x"));
    const std::string longText(1000, 'z');
    EXPECT_EQ("<" + longText + ">", formatPrintf("<%s>", longText.c_str()));
    const char* noFormat = nullptr;
    EXPECT_EQ("", formatPrintf(noFormat));
}

// Addresses are compared, so the test proves which object answers. The fixed clock is declared
// outside the scope and so outlives the guard that refers to it.
TEST(Platform, ScopedClockReplacesAndRestoresTheClock) {
    EXPECT_EQ(&systemClock(), &currentClock());
    const FixedClock fixed(LocalTime{2020, 5, 24, 13, 5, 9}, 30);
    {
        ScopedClock scoped(fixed);
        EXPECT_EQ(&fixed, &currentClock());
        EXPECT_EQ(2020, currentClock().localTime().year);
        EXPECT_EQ(30, currentClock().millisecond());
    }
    EXPECT_EQ(&systemClock(), &currentClock());
    // The real time is unknown here, so only ranges can be checked.
    const LocalTime now = systemClock().localTime();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    const int ms = systemClock().millisecond();
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
    EXPECT_GT(processId(), 0);
}

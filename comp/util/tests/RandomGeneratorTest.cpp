/*
 * Tests random integers and random strings drawn from a fixed alphabet. Most tests pass a seed, so
 * a failure repeats in the next run. Strings can be given a set of forbidden texts, none of which
 * may occur inside the result, and a request that cannot be met must end in an exception.
 */
#include "util/RandomGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

using namespace kavo::util;

namespace {

// 34 characters: the digits without 0 and the capital letters without O.
const std::string ALPHABET = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";

}  // namespace

// The upper bound is excluded: (-3, 3) gives the six values -3 to 2, and (0, 1) can only give 0.
// After 2000 draws all six must have turned up. Without arguments the result is never negative.
TEST(RandomGenerator, RandomIntStaysInItsInterval) {
    RandomGenerator generator(4711);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = generator.randomInt(-3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 3);
        seen.insert(value);
        ASSERT_EQ(0, generator.randomInt(0, 1));
        const int digit = generator.randomInt(0, 10);
        ASSERT_TRUE(digit >= 0 && digit <= 9);
        ASSERT_GE(generator.randomInt(), 0);
    }
    EXPECT_EQ((std::set<int>{-3, -2, -1, 0, 1, 2}), seen);

    // Equal bounds leave an empty interval and are refused just like reversed ones.
    for (const auto& bounds : {std::pair<int, int>{5, 5}, std::pair<int, int>{6, 5}}) {
        SCOPED_TRACE(bounds.first);
        try {
            generator.randomInt(bounds.first, bounds.second);
            FAIL() << "no exception";
        } catch (const std::range_error& e) {
            EXPECT_STREQ("Zufallszahl im ungueltigen Intervall angefordert: min ist nicht kleiner max", e.what());
        }
    }
}

TEST(RandomGenerator, TheSameSeedGivesTheSameSequence) {
    RandomGenerator a(12345);
    RandomGenerator b(12345);
    RandomGenerator other(54321);
    std::string fromA, fromB, fromOther;
    // Strings and integers are drawn in turn, so the sequences must also agree when both kinds of
    // call are mixed.
    for (int i = 0; i < 20; ++i) {
        fromA += a.randomString(3) + std::to_string(a.randomInt(0, 1000));
        fromB += b.randomString(3) + std::to_string(b.randomInt(0, 1000));
        fromOther += other.randomString(3) + std::to_string(other.randomInt(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromOther);
}

TEST(RandomGenerator, RandomStringsAvoidTheForbiddenTexts) {
    RandomGenerator generator(99);
    struct Case {
        std::size_t length;
        std::set<std::string> forbidden;
    };
    // The fourth case leaves 26 of the 34 characters for a text of length 1. In the last case the
    // forbidden text is empty; it occurs in every string, so the generator has to ignore it, and
    // the check below skips it.
    const Case cases[] = {
        {3, {}}, {3, {"A"}}, {8, {"12", "ZZ", "B"}}, {1, {"1", "2", "3", "4", "5", "6", "7", "8"}}, {3, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::set<char> used;
        for (int i = 0; i < 300; ++i) {
            const std::string code = generator.randomString(c.length, c.forbidden);
            ASSERT_EQ(c.length, code.size());
            ASSERT_EQ(std::string::npos, code.find_first_not_of(ALPHABET)) << code;
            for (const std::string& text : c.forbidden) {
                if (!text.empty()) {
                    ASSERT_EQ(std::string::npos, code.find(text)) << code;
                }
            }
            used.insert(code.begin(), code.end());
        }
        if (c.forbidden.empty()) {
            // over 900 characters every one of the 34 turns up
            EXPECT_EQ(ALPHABET.size(), used.size());
        }
    }
}

TEST(RandomGenerator, LengthZeroAndImpossibleSets) {
    RandomGenerator generator(7);
    // former fault: length 0 never returned
    EXPECT_EQ("", generator.randomString(0));
    EXPECT_EQ("", generator.randomString(0, {"A"}));

    // With each single character forbidden, no text of length 3 can exist, so the call has to give
    // up instead of drawing for ever.
    std::set<std::string> everything;
    for (const char c : ALPHABET) {
        everything.insert(std::string(1, c));
    }
    try {
        generator.randomString(3, everything);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Kein Zufallstext der Laenge 3 ohne die verbotenen Texte gefunden", e.what());
    }
}

// The seed is not known here, so only length, alphabet and range are checked.
TEST(RandomGenerator, DefaultSeedDrawsValidValues) {
    RandomGenerator generator;
    const std::string code = generator.randomString(5);
    EXPECT_EQ(5u, code.size());
    EXPECT_EQ(std::string::npos, code.find_first_not_of(ALPHABET));
    const int digit = generator.randomInt(0, 10);
    EXPECT_TRUE(digit >= 0 && digit < 10);
}

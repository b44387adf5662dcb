/*
 * Pins down exact fraction arithmetic on 64-bit numerators and denominators: parsing, reduction,
 * rounding, text output, conversion, comparison, and overflow, which yields an invalid number
 * instead of a wrapped one. Tables of hand-worked cases cover the edges. A closing property test
 * draws random operands and compares the results with a small reference in 128-bit integers, so
 * the class is not measured against itself. The getters are used where the stored form matters,
 * and == where only the value counts, because equal values may have different denominators.
 */
#include "tamrinrules/base/RationalNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using tamrinrules_37_0::DivisionByZero;
using tamrinrules_37_0::ggT;
using tamrinrules_37_0::RationalNumber;
using tamrinrules_37_0::zehnHoch;

namespace {

// The range is lopsided: MIN64 has no positive counterpart in 64 bits. Negation, abs and division
// by -1 therefore have to be tested with it separately.
constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN64 = std::numeric_limits<std::int64_t>::min();

// The two false arguments say "not yet reduced" and "not marked invalid". The fields stay as
// given, so bruch(2, 4) really holds 2/4 until it is copied, and tests can reach forms that the
// two-argument constructor would have reduced.
RationalNumber bruch(std::int64_t z, std::int64_t n) { return RationalNumber(z, n, false, false); }

TEST(RationalNumberParse, DecimalTexts) {
    struct Fall {
        const char* text;
        std::int64_t zaehler;
        std::int64_t nenner;
    };
    // Digits are collected across later separators: "1,2,3" reads as 1,23 and gives 123/100. A
    // minus counts even behind the digits, and a text without digits is 0, not an error. In
    // "1.000,50" five digits follow the point, so 100050/100000 reduces to 2001/2000.
    const Fall faelle[] = {
        {"12,50", 25, 2},
        {"12.5", 25, 2},
        {"-3", -3, 1},
        {"1.000,50", 2001, 2000},  // the first separator starts the fraction
        {"", 0, 1},
        {"0,00", 0, 100},  // a zero keeps its scale
        {"abc", 0, 1},
        {"5-", -5, 1},
        {"1,2,3", 123, 100},
        {"+7", 7, 1},
        {"-0", 0, 1},
        {"9223372036854775807", MAX64, 1},
        {"-9223372036854775808", MIN64, 1},
        {"0,5000000000000000000000000000000000000000000000000", 1, 2},  // long runs of trailing zeros
        {"000000000000000000000000000000000000000000000042", 42, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        RationalNumber r{std::string(f.text)};
        EXPECT_FALSE(r.isWertUngueltig());
        // The fields are compared instead of the value because == would accept 0/1 for 0/100 and
        // miss a lost scale.
        EXPECT_EQ(r.getZaehler(), f.zaehler);
        EXPECT_EQ(r.getNenner(), f.nenner);
    }
}

TEST(RationalNumberParse, LiteralsBeyondSixtyFourBitsAreInvalid) {
    // The limit applies to the reduced fraction, not to the length of the text: the
    // fifty-character form of 0,5 in the previous test is valid. Here 10^19 + 1 over 10^19 has no
    // common divisor, and 10^19 is above MAX64.
    const char* faelle[] = {
        "9223372036854775808",    // one above the largest numerator
        "-9223372036854775809",   // one below the smallest
        "1,0000000000000000001",  // denominator 10^19 does not reduce
        "123456789012345678901234567890123456789012345678901234567890",
    };
    for (const char* text : faelle) {
        SCOPED_TRACE(text);
        RationalNumber r{std::string(text)};
        EXPECT_TRUE(r.isWertUngueltig());
        // Printing an invalid number gives this fixed text and does not throw, unlike toLong.
        EXPECT_EQ(r.toString(2, 0), "Ungueltiger Wert");
    }
}

TEST(RationalNumberConstruct, IntegerAndFractionConstructors) {
    EXPECT_EQ(RationalNumber().toString(), "0");
    EXPECT_EQ(RationalNumber(4294967295u).getZaehler(), 4294967295LL);  // zero-extended
    EXPECT_EQ(RationalNumber(std::int64_t{MIN64}).getZaehler(), MIN64);
    // The sign is moved to the numerator and the fraction reduced: 3/-6 becomes -1/2.
    RationalNumber negNenner(3, -6);
    EXPECT_EQ(negNenner.getZaehler(), -1);
    EXPECT_EQ(negNenner.getNenner(), 2);
    // Changing the sign of this denominator has to happen in 64 bits, since 2^31 does not fit an
    // int.
    RationalNumber minNenner(1, std::numeric_limits<int>::min());
    EXPECT_EQ(minNenner.getZaehler(), -1);
    EXPECT_EQ(minNenner.getNenner(), 2147483648LL);
    RationalNumber null(5, 0);
    // A zero denominator is accepted without an exception and makes the number invalid at once; it
    // also counts as reduced.
    EXPECT_TRUE(null.isWertUngueltig());
    EXPECT_TRUE(null.isGekuerzt());
    // Four fields are stored as given; copying reduces unless marked reduced.
    RationalNumber roh(4, 8, false, false);
    EXPECT_EQ(roh.getNenner(), 8);
    RationalNumber kopie(roh);
    EXPECT_EQ(kopie.getZaehler(), 1);
    EXPECT_EQ(kopie.getNenner(), 2);
    // The mark decides, not the fields: 4/8 passed as reduced keeps its 8 when copied. Code that
    // passes true has to have reduced the fraction beforehand.
    RationalNumber markiert(4, 8, true, false);
    EXPECT_EQ(RationalNumber(markiert).getNenner(), 8);
    // Either cause is enough: a zero denominator although the last argument is false, or that
    // argument alone although 1/2 is a proper fraction.
    EXPECT_TRUE(RationalNumber(1, 0, false, false).isWertUngueltig());
    EXPECT_TRUE(RationalNumber(1, 2, false, true).isWertUngueltig());
}

TEST(RationalNumberRound, ThreeModes) {
    struct Fall {
        const char* wert;
        int stellen;
        int modus;
        const char* erwartet;
    };
    // Mode 0 rounds halves away from zero (2,5 to 3, -2,5 to -3), mode 1 towards plus infinity and
    // mode 2 towards minus infinity. Negative values show the difference to plain truncation:
    // -50,5 in mode 2 is -51, not -50. The unlisted mode 7 raises no error and gives 2,35 for
    // 2,345.
    const Fall faelle[] = {
        {"2,345", 2, 0, "2,35"},   {"2,345", 2, 1, "2,35"},   {"2,345", 2, 2, "2,34"}, {"-2,345", 2, 0, "-2,35"},
        {"-2,345", 2, 1, "-2,34"}, {"-2,345", 2, 2, "-2,35"}, {"2,5", 0, 0, "3"},      {"-2,5", 0, 0, "-3"},
        {"2,1", 0, 1, "3"},        {"-2,1", 0, 2, "-3"},      {"2,4", 0, 0, "2"},      {"-2,1", 0, 1, "-2"},
        {"2,9", 0, 2, "2"},        {"2,345", 2, 7, "2,35"},   {"500,5", 0, 2, "500"},  {"-50,5", 0, 2, "-51"},
        {"500,5", 0, 1, "501"},    {"-50,5", 0, 1, "-50"},    {"0,0001", 2, 0, "0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.wert) + " k=" + std::to_string(f.stellen) + " m=" + std::to_string(f.modus));
        RationalNumber r = RationalNumber(std::string(f.wert)).runde(f.stellen, f.modus);
        // Equality ignores the denominator, so the scale of a rounded zero needs its own check
        // after the loop.
        EXPECT_TRUE(r == RationalNumber(std::string(f.erwartet))) << r.toString();
    }
    // A rounded zero keeps the scale of the places asked for.
    EXPECT_EQ(RationalNumber(std::string("0,0001")).runde(2, 0).getNenner(), 100);
}

TEST(RationalNumberRound, NearTheLimitsAndManyPlaces) {
    // max/3 to 18 places has a numerator beyond 64 bits: invalid, not wrapped.
    EXPECT_TRUE(bruch(MAX64, 3).runde(18, 0).isWertUngueltig());
    // A whole number at the upper limit must come through unchanged; adding a half in 64 bits
    // before cutting off would overflow.
    EXPECT_TRUE(bruch(MAX64, 1).runde(0, 0) == RationalNumber(std::int64_t{MAX64}));
    // 10^19 no longer fits 64 bits, yet 1/2 is exact at 19 places and must survive without that
    // power being stored as its denominator.
    EXPECT_TRUE(bruch(1, 2).runde(19, 0) == bruch(1, 2));
    // Beyond 19 places only values that are exact at that precision survive.
    EXPECT_TRUE(bruch(1, 8).runde(40, 0) == bruch(1, 8));
    // 1/3 has no finite decimal form, so its value at 40 places would need a denominator far
    // beyond 64 bits. 1/8 is exact after three places and needs none.
    EXPECT_TRUE(bruch(1, 3).runde(40, 0).isWertUngueltig());
    EXPECT_TRUE(RationalNumber(std::string("0,00")).runde(30, 0) == 0);
}

TEST(RationalNumberText, FixedPlaces) {
    struct Fall {
        RationalNumber wert;
        int stellen;
        int modus;
        const char* erwartet;
    };
    // Text reaches further than runde: MAX64/3 prints all 18 places here, while rounding the same
    // number to 18 places is invalid. The digits therefore cannot be taken from a rounded 64-bit
    // fraction. Carries must run into the integer part and may lengthen it, as 9,995 to 10,00
    // shows, and a minus sign depends on the rounded result: -0,001 loses it in mode 0 but keeps
    // it in mode 2.
    const Fall faelle[] = {
        {RationalNumber(1, 3), 2, 0, "0,33"},
        {RationalNumber(2, 3), 2, 0, "0,67"},
        {RationalNumber(-1, 3), 2, 2, "-0,34"},
        {RationalNumber(-1, 3), 2, 0, "-0,33"},
        {RationalNumber(5), 0, 0, "5"},
        {RationalNumber(std::string("0,00")), 2, 0, "0,00"},
        {RationalNumber(std::string("-0,001")), 2, 0, "0,00"},  // rounds to zero: no sign
        {RationalNumber(std::string("-0,001")), 2, 2, "-0,01"},
        {RationalNumber(std::string("9,995")), 2, 0, "10,00"},
        {RationalNumber(std::string("-9,995")), 2, 0, "-10,00"},
        {RationalNumber(std::string("1234567,5")), 1, 0, "1234567,5"},  // no thousands separator
        {RationalNumber(1, 3), 25, 0, "0,3333333333333333333333333"},
        {RationalNumber(2, 3), 25, 0, "0,6666666666666666666666667"},
        {bruch(MIN64, 1), 1, 0, "-9223372036854775808,0"},
        {bruch(MAX64, 3), 18, 0, "3074457345618258602,333333333333333333"},
        {RationalNumber(-2).kehrwert(), 2, 0, "-0,50"},  // negative denominator
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.erwartet);
        EXPECT_EQ(f.wert.toString(f.stellen, f.modus), f.erwartet);
    }
}

TEST(RationalNumberText, FractionFormAndUnusable) {
    // Without arguments the exact fraction is printed, a denominator of 1 is left out, and a zero
    // shows the scale it has kept.
    EXPECT_EQ(RationalNumber(std::string("12,50")).toString(), "25/2");
    EXPECT_EQ(RationalNumber(-7).toString(), "-7");
    EXPECT_EQ(RationalNumber(std::string("0,00")).toString(), "0/100");
    EXPECT_EQ(RationalNumber(1, 0).toString(), "Ungueltiger Wert");
    EXPECT_EQ(RationalNumber(1, 0).toString(3, 0), "Ungueltiger Wert");
    // The places are checked before the value.
    try {
        RationalNumber(1, 0).toString(-1, 0);
        // FAIL returns from the test instead of throwing, so the handler below does not catch it,
        // and the checks that follow are not run.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The full wording is compared, including the method name, so changing the message text
        // breaks this test.
        EXPECT_STREQ(e.what(),
                     "Fehlerhafter Aufruf: die Methode RationalNumber::toString darf nicht mit einem negativen Wert "
                     "fuer 'kommastellen' aufgerufen werden.");
    }
    try {
        RationalNumber(1, 0).runde(-1, 0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Fehlerhafter Aufruf: die Methode RationalNumber::runde darf nicht mit einem negativen Wert fuer "
                     "'kommastellen' aufgerufen werden.");
    }
    // With a permitted number of places an invalid number passes through runde and stays invalid,
    // without an exception.
    EXPECT_TRUE(RationalNumber(1, 0).runde(2, 0).isWertUngueltig());
}

TEST(RationalNumberToLong, TruncatesAndRefusesUnusable) {
    struct Fall {
        RationalNumber wert;
        std::int64_t erwartet;
    };
    // The fraction is cut off towards zero, so -7/2 gives -3, where rounding down would give -4. A
    // negative denominator must not change this: 7/-2 also gives -3.
    const Fall faelle[] = {
        {RationalNumber(7, 2), 3},          {RationalNumber(-7, 2), -3},
        {RationalNumber(1, 3), 0},          {RationalNumber(std::int64_t{MIN64}), MIN64},
        {RationalNumber(-2).kehrwert(), 0}, {bruch(7, -2), -3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert.toString());
        EXPECT_EQ(f.wert.toLong(), f.erwartet);
    }
    struct FehlerFall {
        RationalNumber wert;
        const char* text;
    };
    // The message lists the stored fields as they are. 3/4 marked invalid throws too, so the mark
    // is what counts and not just a zero denominator. The reciprocal of 0 shows the swapped fields
    // 1 and 0.
    const FehlerFall fehler[] = {
        {RationalNumber(0, 0), "In Class RationalNumber. [Zaehler=0, Nenner=0, Gekuerzt=1, WertUngueltig=1]"},
        {RationalNumber(3, 4, false, true),
         "In Class RationalNumber. [Zaehler=3, Nenner=4, Gekuerzt=0, WertUngueltig=1]"},
        {RationalNumber(0).kehrwert(), "In Class RationalNumber. [Zaehler=1, Nenner=0, Gekuerzt=1, WertUngueltig=1]"},
    };
    for (const FehlerFall& f : fehler) {
        SCOPED_TRACE(f.text);
        try {
            f.wert.toLong();
            // ADD_FAILURE records the error and lets the loop go on, so the remaining cases are
            // still tried.
            ADD_FAILURE() << "no exception";
        } catch (const DivisionByZero& e) {
            EXPECT_STREQ(e.what(), f.text);
        }
    }
    // -2^63 / -1 has no 64-bit integer part.
    EXPECT_THROW(bruch(MIN64, -1).toLong(), std::overflow_error);
}

TEST(RationalNumberCompare, InvalidOperandMakesEveryComparisonFalse) {
    const RationalNumber ungueltig(1, 0);
    // Contains a second invalid number as well: two invalid numbers with identical fields are
    // still neither equal nor unequal.
    const RationalNumber werte[] = {RationalNumber(0), RationalNumber(1, 0), RationalNumber(-5, 3)};
    for (const RationalNumber& w : werte) {
        SCOPED_TRACE(w.toString());
        EXPECT_FALSE(ungueltig == w);
        EXPECT_FALSE(ungueltig != w);
        EXPECT_FALSE(ungueltig < w);
        EXPECT_FALSE(ungueltig <= w);
        EXPECT_FALSE(ungueltig > w);
        EXPECT_FALSE(ungueltig >= w);
        // Repeated with the sides exchanged, because the invalid operand has to be noticed on the
        // right as well as on the left.
        EXPECT_FALSE(w == ungueltig);
        EXPECT_FALSE(w != ungueltig);
        EXPECT_FALSE(w < ungueltig);
        EXPECT_FALSE(w <= ungueltig);
        EXPECT_FALSE(w > ungueltig);
        EXPECT_FALSE(w >= ungueltig);
    }
}

TEST(RationalNumberCompare, OrderIsExactNearTheLimits) {
    // Cross-multiplying these in 64 bits would wrap.
    RationalNumber a = bruch(MAX64, MAX64 - 1);
    RationalNumber b = bruch(MAX64 - 1, MAX64 - 2);
    // n/(n-1) is 1 + 1/(n-1), so the smaller n gives the larger fraction. The two differ by about
    // 2^-126, which a comparison through double would not see: both would become 1.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a != b);
    // The cross products are about 3 * 2^63 in size, so wrapping at 64 bits could even turn the
    // order round.
    EXPECT_TRUE(bruch(MIN64, 3) < bruch(MAX64, 3));
    EXPECT_TRUE(bruch(1, MAX64) > 0);
    EXPECT_TRUE(bruch(-1, MAX64) < 0);
    // Neither side needs to be reduced first: 2/4 and 1/2 have the same cross product, 4.
    EXPECT_TRUE(bruch(2, 4) == bruch(1, 2));
    EXPECT_TRUE(bruch(2, 4) <= 1);
    // A reciprocal of a negative number keeps the value's sign.
    EXPECT_TRUE(RationalNumber(-2).kehrwert() < 0);
    // With a negative denominator a bare cross product would turn the order round: for 1/-2 < 0/1
    // it would ask whether 1 * 1 < 0 * -2 and answer no.
    EXPECT_TRUE(RationalNumber(-2).kehrwert() == RationalNumber(-1, 2));
}

TEST(RationalNumberArithmetic, ResultsThatDoNotFitAreInvalid) {
    struct Fall {
        const char* name;
        RationalNumber ergebnis;
        bool ungueltig;
        // Read only for rows expected to be valid; the others hold a default number to fill the
        // field.
        RationalNumber erwartet;
    };
    const RationalNumber max(std::int64_t{MAX64});
    const RationalNumber min(std::int64_t{MIN64});
    // Overflow is judged on the reduced result. MAX64 and MAX64 - 1 have no common divisor, so the
    // sum of their reciprocals keeps their product as denominator and cannot fit. max/2 * 2/max
    // has a large product on both sides but reduces to 1.
    const Fall faelle[] = {
        {"max + 1", max + 1, true, RationalNumber()},
        {"min - 1", min - 1, true, RationalNumber()},
        {"max * 2", max * 2, true, RationalNumber()},
        {"min / -1", min / -1, true, RationalNumber()},
        {"-min", -min, true, RationalNumber()},
        {"abs(min)", min.abs(), true, RationalNumber()},
        {"1/max + 1/(max-1)", bruch(1, MAX64) + bruch(1, MAX64 - 1), true, RationalNumber()},
        // The exact result fits after reduction, although its factors do not.
        {"max/2 * 2/max", bruch(MAX64, 2) * bruch(2, MAX64), false, RationalNumber(1)},
        {"max - max", max - max, false, RationalNumber(0)},
        {"min + max", min + max, false, RationalNumber(-1)},
        {"(max/3) / (max/3)", bruch(MAX64, 3) / bruch(MAX64, 3), false, RationalNumber(1)},
        {"1/max - 1/max", bruch(1, MAX64) - bruch(1, MAX64), false, RationalNumber(0)},
        // A zero whose denominator would overflow is still zero.
        {"0/2^40 * 0/2^40", bruch(0, 1LL << 40) * bruch(0, 1LL << 40), false, RationalNumber(0)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.ergebnis.isWertUngueltig(), f.ungueltig);
        // An invalid result compares false with everything, so == can say something only about
        // valid rows.
        if (!f.ungueltig) {
            EXPECT_TRUE(f.ergebnis == f.erwartet) << f.ergebnis.toString();
        }
    }
}

TEST(RationalNumberArithmetic, InvalidOperandsAndDivisionByZero) {
    EXPECT_TRUE((RationalNumber(1) / 0).isWertUngueltig());
    // "0,00" is stored as 0/100. Its denominator is not zero, so the numerator has to be tested to
    // notice the division by zero.
    EXPECT_TRUE((RationalNumber(1) / RationalNumber(std::string("0,00"))).isWertUngueltig());
    EXPECT_TRUE((RationalNumber(1, 0) * 3).isWertUngueltig());
    EXPECT_TRUE((RationalNumber(3) + RationalNumber(1, 0)).isWertUngueltig());
    // The left operand of a compound assignment keeps its fields and only
    // becomes invalid.
    RationalNumber r(3, 4);
    r -= RationalNumber(1, 0);
    EXPECT_TRUE(r.isWertUngueltig());
    // The getters still show 3/4 after the failed subtraction, so they cannot tell that the number
    // is unusable; isWertUngueltig has to be asked.
    EXPECT_EQ(r.getZaehler(), 3);
    EXPECT_EQ(r.getNenner(), 4);
    // Arithmetic never makes an invalid number valid.
    RationalNumber u(0, 0);
    u += 5;
    EXPECT_TRUE(u.isWertUngueltig());
    // kehrwert of 0 is invalid.
    EXPECT_TRUE(RationalNumber(0).kehrwert().isWertUngueltig());
}

TEST(RationalNumberArithmetic, ZeroNumeratorsKeepDenominators) {
    RationalNumber null(std::string("0,00"));
    // A zero result is not reduced, so its denominator shows how it arose: 0/100 + 0/10 stays in
    // hundredths, 1/2 - 1/2 is 0/2, and 0/100 * 3/4 is 0/400.
    EXPECT_EQ((null + RationalNumber(std::string("0,0"))).getNenner(), 100);
    EXPECT_EQ((RationalNumber(1, 2) - RationalNumber(1, 2)).getNenner(), 2);
    EXPECT_EQ((null * RationalNumber(3, 4)).getNenner(), 400);
    EXPECT_EQ((RationalNumber(1, 2) + RationalNumber(1, 3)).toString(), "5/6");
    EXPECT_EQ((RationalNumber(1, 2) / RationalNumber(-3, 4)).toString(), "-2/3");
}

TEST(RationalNumberHelpers, PowersOfTenAndDivisors) {
    EXPECT_EQ(zehnHoch(0), 1);
    EXPECT_EQ(zehnHoch(3), 1000);
    // The sign of the exponent is ignored: -3 gives 1000, not a thousandth.
    EXPECT_EQ(zehnHoch(-3), 1000);
    EXPECT_EQ(zehnHoch(18), 1000000000000000000LL);
    EXPECT_THROW(zehnHoch(19), std::out_of_range);
    // The smallest int has no positive counterpart, so taking its absolute value as an int would
    // overflow; it must end in the same exception as 19.
    EXPECT_THROW(zehnHoch(std::numeric_limits<int>::min()), std::out_of_range);
    struct Fall {
        std::int64_t a, b, erwartet;
    };
    // A zero on either side gives 0, although the mathematical divisor of 0 and 5 is 5. Code that
    // divides by the result has to exclude zero first.
    const Fall faelle[] = {
        {12, 18, 6},
        {-12, 18, 6},
        {0, 5, 0},
        {5, 0, 0},
        {17, 5, 1},
        {MIN64, 6, 2},
        {MAX64, MAX64, MAX64},
        {1LL << 40, 1LL << 20, 1LL << 20},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.a) + " " + std::to_string(f.b));
        EXPECT_EQ(ggT(f.a, f.b), f.erwartet);
    }
    // The divisor would be 2^63, one above MAX64. MIN64 as an operand is not the problem: with 6
    // it gives 2.
    EXPECT_THROW(ggT(MIN64, MIN64), std::overflow_error);
}

// Property test: every operation against an exact 128-bit reference.
using Breit = __int128;

// Euclid's algorithm on absolute values. Unlike ggT it returns the other operand's absolute value
// when one is zero, so for a zero numerator the result is the denominator.
Breit refGgT(Breit a, Breit b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        Breit t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The operands in the property test are filled in directly and may still have a common divisor;
// cross products only need n to be positive.
struct Ref {
    Breit z, n;  // n > 0, reduced unless z == 0
};

// Puts the sign into the numerator, then divides by the common divisor: 6 over -4 becomes -6 over
// 4 and then -3 over 2. A zero numerator keeps its denominator, as in the class under test.
Ref reduziert(Breit z, Breit n) {
    if (n < 0) {
        z = -z;
        n = -n;
    }
    Breit g = refGgT(z, n);
    if (z != 0 && g > 1) {
        z /= g;
        n /= g;
    }
    return Ref{z, n};
}

// Both limits belong to the range. The value must be tested at full width, since narrowing it
// first would make everything fit.
bool passt64(Breit v) { return v >= Breit(MIN64) && v <= Breit(MAX64); }

// Whether r holds exactly the reference value (zero: any denominator).
bool gleich(const RationalNumber& r, const Ref& ref) {
    // Cross multiplication avoids any division, and two 64-bit factors stay within 128 bits. With
    // a zero numerator on both sides both products are 0, whatever the denominators.
    return Breit(r.getZaehler()) * ref.n == ref.z * Breit(r.getNenner());
}

// Mixes four sizes, because evenly drawn 64-bit values would almost never be small or close to the
// limits: -1000 to 1000 for zeros and common divisors, the 32-bit range for products that still
// fit, values within 1000 of either limit for overflow, and the full range.
std::int64_t zufallsZahl(std::mt19937_64& rng, bool positiv) {
    std::int64_t v;
    switch (rng() % 4) {
        case 0:
            v = std::int64_t(rng() % 2001) - 1000;
            break;
        case 1:
            v = std::int64_t(rng() % (1ULL << 32)) - (1LL << 31);
            break;
        case 2:
            v = MAX64 - std::int64_t(rng() % 1000);
            if (rng() % 2) v = -v;
            break;
        default:
            v = std::int64_t(rng());
            break;
    }
    if (positiv) {
        // Has to come before the sign change, as -MIN64 overflows. Zero becomes 1 last, so that
        // the result can serve as a denominator.
        if (v == MIN64) v = MAX64;
        if (v < 0) v = -v;
        if (v == 0) v = 1;
    }
    return v;
}

TEST(RationalNumberProperty, ExactArithmeticAgainstReference) {
    // The operands depend on this seed alone, and the trace prints it with a failure, so that a
    // failing sequence can be drawn again.
    const unsigned seed = unsigned(::testing::UnitTest::GetInstance()->random_seed());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t az = zufallsZahl(rng, false), an = zufallsZahl(rng, true);
        const std::int64_t bz = zufallsZahl(rng, false), bn = zufallsZahl(rng, true);
        const RationalNumber rohA = bruch(az, an), rohB = bruch(bz, bn);
        // Copying an unreduced number reduces it.
        const RationalNumber a(rohA), b(rohB);
        SCOPED_TRACE(a.toString() + " , " + b.toString());

        // Reduction keeps the value and leaves no common divisor.
        ASSERT_TRUE(gleich(a, Ref{az, an}));
        ASSERT_TRUE(a.isGekuerzt());
        // Zero is left out because it keeps its denominator: 0/100 counts as reduced although the
        // divisor is 100.
        ASSERT_TRUE(a.getZaehler() == 0 || refGgT(a.getZaehler(), a.getNenner()) == 1);

        // 128 bits are enough for the reference: each product is at most 2^63 * (2^63 - 1), so
        // even the sum of two stays below 2^127.
        const Ref ra{az, an}, rb{bz, bn};
        struct Op {
            const char* name;
            RationalNumber ist;
            Ref soll;
            bool definiert;
        };
        // For a / b the sign of b ends up in the denominator, and reduziert moves it to the
        // numerator. When b is zero there is no reference; 0/1 only fills the field, and definiert
        // makes the row expect an invalid result.
        const Op ops[] = {
            {"+", a + b, reduziert(ra.z * rb.n + rb.z * ra.n, ra.n * rb.n), true},
            {"-", a - b, reduziert(ra.z * rb.n - rb.z * ra.n, ra.n * rb.n), true},
            {"*", a * b, reduziert(ra.z * rb.z, ra.n * rb.n), true},
            {"/", a / b, bz == 0 ? Ref{0, 1} : reduziert(ra.z * rb.n, ra.n * rb.z), bz != 0},
        };
        for (const Op& op : ops) {
            SCOPED_TRACE(op.name);
            // A zero is expected to be valid even if its unreduced reference denominator exceeds
            // 64 bits. Otherwise both reduced parts must fit, and validity is demanded in both
            // directions: no missed overflow and no needless refusal.
            const bool passt = op.definiert && (op.soll.z == 0 || (passt64(op.soll.z) && passt64(op.soll.n)));
            ASSERT_EQ(op.ist.isWertUngueltig(), !passt) << op.ist.toString();
            if (passt) {
                ASSERT_TRUE(gleich(op.ist, op.soll)) << op.ist.toString();
                ASSERT_GT(op.ist.getNenner(), 0);
            }
        }

        // A zero denominator is invalid, and so is everything computed with it.
        const RationalNumber nullNenner(az, 0, false, false);
        ASSERT_TRUE(nullNenner.isWertUngueltig());
        ASSERT_TRUE((a + nullNenner).isWertUngueltig());
        ASSERT_TRUE((nullNenner * b).isWertUngueltig());
        ASSERT_TRUE((a / RationalNumber(0, bn, false, false)).isWertUngueltig());
        ASSERT_FALSE(nullNenner == nullNenner);

        // The order agrees with the reference cross product.
        const bool kleiner = ra.z * rb.n < rb.z * ra.n;
        // an and bn are positive, so the cross products stand in the same order as the fractions.
        ASSERT_EQ(a < b, kleiner);
        ASSERT_EQ(a == b, ra.z * rb.n == rb.z * ra.n);

        // Division undoes multiplication: a == (a / b) * b.
        RationalNumber q = a / b;
        if (!q.isWertUngueltig()) {
            // Multiplying back yields a, which fits, so this must be valid even where the
            // unreduced product does not fit 64 bits.
            RationalNumber zurueck = q * b;
            ASSERT_FALSE(zurueck.isWertUngueltig());
            ASSERT_TRUE(zurueck == a);
        }
        // a == (a + b) - b whenever the sum exists.
        RationalNumber s = a + b;
        if (!s.isWertUngueltig()) {
            ASSERT_TRUE(s - b == a);
        }

        // Integer division: x == y * q + r with |r| < |y| and r of x's sign.
        const RationalNumber x(az), y(bz == 0 ? 1 : (bz == MIN64 ? MAX64 : bz));
        // y is kept away from 0 and MIN64, because y.abs() is needed below and would be invalid
        // for MIN64. The quotient can still be invalid, for MIN64 / -1.
        RationalNumber xy = x / y;
        if (!xy.isWertUngueltig()) {
            // For x = -7 and y = 2 the quotient -7/2 is cut to -3, yq is -6 and the remainder is
            // -1: smaller than 2 in size and negative like x.
            const std::int64_t ganz = xy.toLong();
            RationalNumber yq = y * RationalNumber(ganz);
            ASSERT_FALSE(yq.isWertUngueltig());
            RationalNumber r = x - yq;
            ASSERT_FALSE(r.isWertUngueltig());
            ASSERT_TRUE(yq + r == x);
            ASSERT_TRUE(r.abs() < y.abs());
            ASSERT_TRUE(r == 0 || (r < 0) == (x < 0));
        }

        // Rounding then printing and printing directly agree.
        const int stellen = int(rng() % 8);
        const int modus = int(rng() % 3);
        RationalNumber gerundet = a.runde(stellen, modus);
        // Large numerators can make the rounded fraction invalid where toString still prints the
        // digits, so the two can be compared only if rounding succeeded.
        if (!gerundet.isWertUngueltig()) {
            ASSERT_EQ(gerundet.toString(stellen, modus), a.toString(stellen, modus));
            // Rounding moves by less than one unit of the last place.
            RationalNumber abstand = (gerundet - a).abs();
            // The exact distance may need a denominator beyond 64 bits; it is then invalid, and
            // the comparison would be false without rounding being wrong.
            if (!abstand.isWertUngueltig()) {
                ASSERT_TRUE(abstand < RationalNumber(1, int(zehnHoch(stellen))));
            }
        }
    }
}

}  // namespace

/*
 * Pins down how number texts with a decimal comma are shaped, tested, read and formatted. Most
 * tests run a table of inputs through several functions at once, so that one row shows how the
 * functions differ on the same text. Malformed input usually gives a fallback value such as 0 or
 * false, and the empty text given to insertThousandsSeparators is the case here that throws. The
 * last test swaps the global locale for one scope and expects the same readings inside and after
 * it.
 */
#include "util/NumberText.h"

#include "LocaleGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

using namespace kavo::util;

using kavo::util::test::GermanNumpunct;
using kavo::util::test::GlobalLocaleGuard;

// The five functions differ in what they do with the sign and with missing digits. For " -,5 ",
// stripSign gives ",5", signedText keeps the minus, and normaliseNumberText also puts a zero
// before the comma: "-0,5". A plus is dropped by all five. Without digits, "-" becomes "0" in
// absoluteText but "-0" in signedText, and the empty text stays empty only in stripSign and
// normaliseNumberText.
TEST(NumberTextShaping, SignsZerosAndNormalising) {
    struct Case {
        std::string text;
        std::string stripped, absolute, signedForm, normalised, noLeadingZeros;
    };
    const Case cases[] = {
        {" +007 ", "007", "007", "007", "007", "7"},
        {"-5", "5", "5", "-5", "-5", "-5"},
        {"", "", "0", "0", "", "0"},
        {"-", "", "0", "-0", "-0", "-0"},
        {"+", "", "0", "0", "0", "0"},
        {" -,5 ", ",5", ",5", "-,5", "-0,5", "-0,5"},
        {" -0012,30 ", "0012,30", "0012,30", "-0012,30", "-0012,30", "-12,30"},
        {"00,5", "00,5", "00,5", "00,5", "00,5", "0,5"},
        {"000", "000", "000", "000", "000", "0"},
        {"-000", "000", "000", "-000", "-000", "-0"},
        {"+12", "12", "12", "12", "12", "12"},
        {"- 3", "3", "3", "-3", "-3", "-3"},
        {"abc", "abc", "abc", "abc", "0abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(c.stripped, stripSign(c.text));
        EXPECT_EQ(c.absolute, absoluteText(c.text));
        EXPECT_EQ(c.signedForm, signedText(c.text));
        EXPECT_EQ(c.normalised, normaliseNumberText(c.text));
        EXPECT_EQ(c.noLeadingZeros, removeLeadingZeros(c.text));
    }
}

// The width of zeroPad does not count the sign: "-7" with width 2 becomes "-07", three bytes long.
// padLeft and padRight count characters and not bytes, so the two-byte Ä with width 3 gets two
// stars. A text longer than the width is returned whole, not cut.
TEST(NumberTextShaping, Padding) {
    const std::string ae = "\xC3\x84";  // Ä
    struct Case {
        std::string text;
        std::size_t width;
        std::string zeroPadded;
    };
    const Case cases[] = {
        {"7", 2, "07"},  {"-7", 2, "-07"},   {"", 2, "00"},       {"123", 2, "123"},
        {"5", 3, "005"}, {" 9 ", 4, "0009"}, {"2018", 4, "2018"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.zeroPadded, zeroPad(c.text, c.width));
    }
    EXPECT_EQ("**" + ae, padLeft(ae, 3, '*'));
    EXPECT_EQ(ae + "**", padRight(ae, 3, '*'));
    EXPECT_EQ("abcd", padLeft("abcd", 2, ' '));
    EXPECT_EQ("abcd", padRight("abcd", 2, ' '));
    // The fill character is a code point: 0x00C4 is written as the two UTF-8 bytes of Ä.
    EXPECT_EQ(ae + ae + "x", padLeft("x", 3, 0x00C4));
    EXPECT_EQ("   12", padLeft("12", 5, ' '));
}

// Groups of three are counted leftwards from the comma, or from the end if there is none, and
// digits after the comma stay ungrouped: "1234,5678" becomes "1.234,5678". The sign takes no part
// in the count, so "-1234,56" does not gain a separator right behind the minus.
TEST(NumberTextShaping, InsertThousandsSeparators) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"1234567", "1.234.567"},
        {"-1234,56", "-1.234,56"},
        {"+123", "+123"},
        {"12", "12"},
        {"100", "100"},
        {"1000", "1.000"},
        {"123456", "123.456"},
        {"0,125", "0,125"},
        {"1234,5678", "1.234,5678"},
        {"-1000000,00", "-1.000.000,00"},
        // the sign comes back also when fewer than three bytes follow it
        // (former fault: "-12" lost its sign)
        {"-12", "-12"},
        {"+5", "+5"},
        {"-", "-"},
        // the text is not checked
        {"abcd", "a.bcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, insertThousandsSeparators(c.text));
    }
    try {
        insertThousandsSeparators("");
        FAIL() << "no exception for the empty text";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("insertThousandsSeparators: leerer Text", e.what());
    }
}

TEST(NumberTextShaping, FormatFixedAndFormatString) {
    EXPECT_EQ("1234,50", formatFixed(1234.5, 2));
    EXPECT_EQ("-0,125", formatFixed(-0.125, 3));
    // With no decimal places the comma goes too, and the value is rounded, not cut.
    EXPECT_EQ("3", formatFixed(2.6, 0));
    // former fault: a fixed buffer of 252 bytes; 1e300 needs 301 digits and more
    const std::string huge = formatFixed(1e300, 2);
    // 301 digits, the comma and two decimals make 304.
    EXPECT_EQ(304u, huge.size());
    // the exact decimal value of the double nearest to 1e300
    EXPECT_EQ(
        "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371"
        "3750804478640437044438328838781769425232353604305756447921847867069828483872009265758037"
        "3783023379478809005936895323497079994508111903896764088007465274278014249457925878882005"
        "6842838115669472196386865459400540160,00",
        huge);

    // The first argument limits the length of the result: "abcdef" with limit 3 comes back as
    // "abc". A null format gives the empty text.
    EXPECT_EQ("Nr. 0042", formatString(20, "Nr. %04d", 42));
    EXPECT_EQ("abc", formatString(3, "%s", "abcdef"));
    EXPECT_EQ("", formatString(0, "%d", 1));
    const char* noFormat = nullptr;
    EXPECT_EQ("", formatString(10, noFormat));
}

// isDecimalNumber asks for digits with at most one comma, and digits may be missing on either
// side, so even "," passes. hasTwoDecimalPlaces needs exactly two digits behind the comma: "12,5"
// fails, ",50" passes. Surrounding blanks and a minus are accepted.
TEST(NumberTextTests, IntegerDecimalAndTruth) {
    struct Case {
        std::string text;
        bool integer, decimal, twoPlaces;
    };
    const Case cases[] = {
        {" -12 ", true, true, false},      {"+", false, false, false},         {"1,0", false, true, false},
        {"12a", false, false, false},      {"1,5", false, true, false},        {"15", true, true, false},
        {"1,5,0", false, false, false},    {"1.5", false, false, false},       {",", false, true, false},
        {",5", false, true, false},        {"5,", false, true, false},         {"12,50", false, true, true},
        {"12,5", false, true, false},      {" -3,99\t", false, true, true},    {",50", false, true, true},
        {"", false, false, false},         {"1\xC2\xB2", false, false, false},  // a byte above 0x7F is no digit
        {"\xD9\xA3", false, false, false},                                      // nor is an Arabic-Indic digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(c.integer, isInteger(c.text));
        EXPECT_EQ(c.decimal, isDecimalNumber(c.text));
        EXPECT_EQ(c.twoPlaces, hasTwoDecimalPlaces(c.text));
    }

    // Case and outer blanks do not matter, but the whole text must match: "yes!" and "01" are
    // false.
    for (const char* yes : {"true", "YES", "Ja", "ok", "1", " ja "}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(isTrueText(yes));
    }
    for (const char* no : {"false", "nein", "0", "", "j", "yes!", "01", "2"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(isTrueText(no));
    }
}

// parseGermanNumber takes a text as a whole or returns 0, so the grouping point makes "1.234,5"
// zero. toInt64 cuts towards zero (-12,99 gives -12) and stops at the limits of its type instead
// of wrapping.
TEST(NumberTextReading, GermanNumbersAndIntegers) {
    struct Case {
        std::string text;
        double number;
        std::int64_t int64;
    };
    const Case cases[] = {
        {"1,5", 1.5, 1},
        {" -,5 ", -0.5, 0},
        {"-12,99", -12.99, -12},
        {"42", 42.0, 42},
        {"+7", 7.0, 7},
        {"abc", 0.0, 0},
        {"1.234,5", 0.0, 0},
        {"", 0.0, 0},
        {"9223372036854775807", 9223372036854775807.0, std::numeric_limits<std::int64_t>::max()},
        {"99999999999999999999", 1e20, std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999,5", -1e20, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.number, parseGermanNumber(c.text));
        EXPECT_EQ(c.int64, toInt64(c.text));
    }
    EXPECT_FLOAT_EQ(1.5f, toFloat("1,5"));
    // A one with 60 zeros is far beyond the largest float, about 3.4e38, and becomes infinity, not
    // the largest finite value.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), toFloat("1" + std::string(60, '0')));
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), toFloat("-1" + std::string(60, '0')));

    struct CLibCase {
        std::string text;
        int value;
    };
    const CLibCase cLibCases[] = {
        {"  42abc", 42},
        {"-17", -17},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"1,9", 1},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483648},
    };
    // Unlike parseGermanNumber, these two read the leading number and ignore the rest: "  42abc"
    // gives 42. Both stop at the 32-bit limits, toLong too, even where long has 64 bits.
    for (const CLibCase& c : cLibCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, toInt(c.text));
        EXPECT_EQ(c.value, toLong(c.text));
    }

    EXPECT_EQ(0, digitSum(""));
    // 1+2+3+4+5 is 15; the other bytes add nothing. The literal is split because a hex escape
    // takes every hex digit that follows, and "\xA45" would be one escape.
    EXPECT_EQ(15, digitSum("12a3-4\xC3\xA4"
                           "5"));
}

TEST(NumberTextReading, ParseGermanNumberFollowsTheGlobalLocale) {
    {
        // The locale takes ownership of the facet, so nothing here deletes it. The inner braces
        // end the guard, and the last check runs under the previous locale.
        GlobalLocaleGuard german(new GermanNumpunct);
        EXPECT_DOUBLE_EQ(1234.5, parseGermanNumber("1234,5"));
        EXPECT_DOUBLE_EQ(-0.25, parseGermanNumber("-,25"));
    }
    EXPECT_DOUBLE_EQ(1234.5, parseGermanNumber("1234,5"));
}

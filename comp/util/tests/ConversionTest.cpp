/*
 * Pins which texts the conversion functions write and accept: a decimal comma on output, a comma
 * or a point on input, no digit grouping, and fixed digit counts in hexadecimal. Rejections run
 * through two helper templates that look at the types carried by boost::bad_lexical_cast, so a
 * refusal passes when the exception names std::string as source and the requested type as target.
 * The OrDefault variants are held against the same kinds of bad text, where the fallback value
 * must come back instead of an exception. One test repeats its expectations under two replaced
 * global locales; the others run under whatever locale is in force.
 */
#include "util/Conversion.h"

#include "LocaleGuard.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

using namespace kavo::util;
using kavo::util::test::EnglishNumpunct;
using kavo::util::test::GermanNumpunct;
using kavo::util::test::GlobalLocaleGuard;

namespace {

// The target type named by the exception, or "" when nothing was thrown.
template <typename T>
std::string failedTarget(const std::string& text) {
    try {
        fromString<T>(text);
    } catch (const boost::bad_lexical_cast& e) {
        // A non-fatal check, so a wrong source type is reported and the target name still reaches
        // the caller.
        EXPECT_EQ(typeid(std::string), e.source_type());
        return e.target_type().name();
    }
    return "";
}

// An accepted text makes failedTarget return "", which differs from the type name and fails the
// comparison. An exception of another kind is not caught here and ends the calling test.
template <typename T>
void expectRejected(const std::string& text) {
    // The quotes make empty texts and leading or trailing blanks visible in a failure message.
    SCOPED_TRACE("'" + text + "' as " + typeid(T).name());
    EXPECT_EQ(std::string(typeid(T).name()), failedTarget<T>(text));
}

}  // namespace

TEST(ConversionToString, IntegersAndTruth) {
    EXPECT_EQ("-7", toString(-7));
    EXPECT_EQ("0", toString(0));
    EXPECT_EQ("2147483647", toString(2147483647));
    // The literals are int, so the template argument has to be spelled out to reach the short
    // versions.
    EXPECT_EQ("-32768", toString<short>(-32768));
    EXPECT_EQ("65535", toString<unsigned short>(65535));
    EXPECT_EQ("4294967295", toString(4294967295u));
    // Where long has 64 bits, toString writes its full width while fromString<long> below refuses
    // anything beyond 32 bits, so this text does not read back as long.
    EXPECT_EQ("-9000000000", toString(-9000000000L));
    EXPECT_EQ("18446744073709551615", toString(18446744073709551615UL));
    // The limit is taken from numeric_limits because 9223372036854775808 without its sign does not
    // fit a long long literal.
    EXPECT_EQ("-9223372036854775808", toString(std::numeric_limits<long long>::min()));
    EXPECT_EQ("18446744073709551615", toString(std::numeric_limits<unsigned long long>::max()));
    EXPECT_EQ("true", toString(true));
    EXPECT_EQ("false", toString(false));
}

TEST(ConversionToString, FractionsCarryTheDecimalComma) {
    struct Case {
        double value;
        std::string expected;
    };
    // A double gets 13 significant digits with trailing zeros dropped: 3.0 becomes "3" and 1/3
    // shows thirteen threes. Exponent form appears when the exponent reaches the precision, as 15
    // does here, or falls below -4, as for 1,25e-05.
    const Case cases[] = {
        {0.5, "0,5"},
        {1234.5, "1234,5"},
        {-0.25, "-0,25"},
        {3.0, "3"},
        {1.0 / 3.0, "0,3333333333333"},
        {1234567890123456.0, "1,234567890123e+15"},
        {0.0000125, "1,25e-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, toString(c.value));
    }
    EXPECT_EQ("0,5", toString(0.5f));
    EXPECT_EQ("3,142", toString(3.14159f));
    // four significant digits, never a fraction; the binary value decides the last digit
    const std::string f = toString(1234.5f);
    // Both neighbours pass because 1234.5 lies exactly halfway between them.
    EXPECT_TRUE(f == "1234" || f == "1235") << f;
}

TEST(ConversionToString, IgnoresTheGlobalLocale) {
    // Kept in one lambda so that both locales face identical expectations, for writing and for
    // reading.
    const auto expectClassicTexts = [] {
        EXPECT_EQ("1234,5", toString(1234.5));
        EXPECT_EQ("12,5", toString(12.5f));
        EXPECT_EQ("1234567", toString(1234567));
        EXPECT_EQ("1234567", toString(1234567ULL));
        EXPECT_DOUBLE_EQ(1234.5, fromString<double>("1234,5"));
        EXPECT_DOUBLE_EQ(1.5, fromString<double>("1.5"));
        EXPECT_DOUBLE_EQ(1.5, fromString<double>("1,5"));
        // Two separators are refused in either order instead of one being taken as grouping.
        expectRejected<double>("1.234,5");
        expectRejected<double>("1,234,5");
        EXPECT_EQ(1234, fromString<int>("1234"));
        // Read with German digit grouping this would be 1234; fromString must not follow that.
        expectRejected<int>("1.234");
    };
    {
        SCOPED_TRACE("German global locale");
        // The braces end this guard's life before the next one is created, so the two locale
        // changes do not overlap.
        GlobalLocaleGuard guard(new GermanNumpunct);
        expectClassicTexts();
    }
    {
        SCOPED_TRACE("English global locale");
        GlobalLocaleGuard guard(new EnglishNumpunct);
        expectClassicTexts();
    }
}

TEST(ConversionToString, Hexadecimal) {
    // The width follows the type, not the value: four digits for a 16-bit short, two for a char,
    // eight for an int. The flag selects upper case.
    EXPECT_EQ("002A", toHexString<unsigned short>(42, true));
    EXPECT_EQ("0f", toHexString<unsigned char>(15, false));
    EXPECT_EQ("FF", toHexString<unsigned char>(255, true));
    EXPECT_EQ("0000beef", toHexString<unsigned int>(0xBEEF, false));
    // unsigned long is written with eight digits even where it has 64 bits.
    EXPECT_EQ("DEADBEEF", toHexString<unsigned long>(0xDEADBEEFUL, true));
    EXPECT_EQ("00000001", toHexString<unsigned long>(1UL, false));
    // former fault: a value beyond 32 bits came out wider than eight digits
    if (sizeof(unsigned long) > 4) {
        // The value needs 33 bits. Where unsigned long has 32 bits the cast would cut it to
        // 0xFFFFFFFF, which fits and would not throw, hence the size check around it.
        EXPECT_THROW(toHexString<unsigned long>(static_cast<unsigned long>(0x1FFFFFFFFULL), true),
                     boost::numeric::positive_overflow);
    }
    EXPECT_EQ("000000000000abcd", toHexString<unsigned long long>(0xABCDULL, false));
    EXPECT_EQ("FFFFFFFFFFFFFFFF", toHexString<unsigned long long>(~0ULL, true));
    int object = 0;
    const std::string pointer = toHexString(static_cast<const void*>(&object));
    // An address differs from run to run, so the text is parsed back and compared as a pointer
    // instead of being matched literally.
    EXPECT_EQ(static_cast<const void*>(&object), reinterpret_cast<const void*>(std::stoull(pointer, nullptr, 16)));
}

TEST(ConversionFromString, Integers) {
    EXPECT_EQ(12, fromString<int>("+12"));
    EXPECT_EQ(-12, fromString<int>("-12"));
    EXPECT_EQ(0, fromString<int>("-0"));
    EXPECT_EQ(7, fromString<int>("007"));
    EXPECT_EQ(2147483647, fromString<int>("2147483647"));
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
    // wider type.
    EXPECT_EQ(-2147483647 - 1, fromString<int>("-2147483648"));
    EXPECT_EQ(2147483647L, fromString<long>("2147483647"));
    EXPECT_EQ(-2147483648L, fromString<long>("-2147483648"));
    EXPECT_EQ(9223372036854775807LL, fromString<long long>("9223372036854775807"));
    EXPECT_EQ(std::numeric_limits<long long>::min(), fromString<long long>("-9223372036854775808"));
    EXPECT_EQ(4294967295u, fromString<unsigned int>("4294967295"));
    EXPECT_EQ(4294967295ul, fromString<unsigned long>("+4294967295"));
    EXPECT_EQ(0u, fromString<unsigned int>("0"));

    // Unlike the decimal conversions, integers allow no surrounding blanks. The list also covers
    // lone and doubled signs, exponents, a hex prefix, the first value past each end of the int
    // range and bytes outside ASCII.
    for (const char* text : {"", " 12", "12 ", "1,0", "1.0", "+", "-", "--1", "1e3", "0x10", "2147483648",
                             "-2147483649", "99999999999999999999", "\xD9\xA3"}) {
        expectRejected<int>(text);
    }
    // long keeps the 32-bit range although it is wider here
    for (const char* text : {"2147483648", "-2147483649", "9000000000"}) {
        expectRejected<long>(text);
    }
    for (const char* text : {"9223372036854775808", "-9223372036854775809", "", "1 "}) {
        expectRejected<long long>(text);
    }
    // A minus sign is refused for unsigned types even before zero, although fromString<int> takes
    // "-0". The limit is 4294967295 for unsigned long too.
    for (const char* text : {"-1", "  -0", "-0", "4294967296", " 5", "", "+"}) {
        expectRejected<unsigned int>(text);
        expectRejected<unsigned long>(text);
    }
}

TEST(ConversionFromString, Decimals) {
    struct Case {
        std::string text;
        double expected;
    };
    // Blanks and tabs around the number are accepted, and the digit before the separator may be
    // missing: " -,5 " is -0.5.
    const Case cases[] = {
        {"1,5", 1.5},   {"1.5", 1.5},    {" +1,5\t", 1.5},  {",5", 0.5}, {" -,5 ", -0.5},
        {"-12", -12.0}, {"1e3", 1000.0}, {"1,5E-2", 0.015}, {"0", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.expected, fromString<double>(c.text));
        EXPECT_FLOAT_EQ(static_cast<float>(c.expected), fromString<float>(c.text));
    }
    // An exponent needs digits, nan and inf are not numbers here, and 1e400 exceeds the range of
    // double.
    for (const char* text :
         {"", "   ", "1.000,5", "1,5,0", "abc", "1e", "1,5e+", "1-", "nan", "inf", "--5", "1 5", "1e400"}) {
        expectRejected<double>(text);
    }
    // 1e40 fits a double but exceeds the largest float, about 3.4e38.
    expectRejected<float>("1e40");
    expectRejected<float>("x");
}

TEST(ConversionFromString, DefaultsInsteadOfExceptions) {
    EXPECT_EQ(7, fromStringOrDefault<int>("abc", 7));
    EXPECT_EQ(12, fromStringOrDefault<int>("12", 7));
    // One past the 32-bit range, so the default is returned even where long could hold the value.
    EXPECT_EQ(-1L, fromStringOrDefault<long>("2147483648", -1L));
    EXPECT_EQ(5LL, fromStringOrDefault<long long>("", 5LL));
    EXPECT_EQ(9u, fromStringOrDefault<unsigned int>("-1", 9u));
    EXPECT_EQ(9ul, fromStringOrDefault<unsigned long>("x", 9ul));
    // The default replaces the whole result; the readable start "1.000" is not used.
    EXPECT_DOUBLE_EQ(2.5, fromStringOrDefault<double>("1.000,5", 2.5));
    EXPECT_DOUBLE_EQ(1.25, fromStringOrDefault<double>("1,25", 2.5));
    EXPECT_FLOAT_EQ(2.5f, fromStringOrDefault<float>("", 2.5f));
}

TEST(ConversionBool, FixedWordsInAnyCase) {
    for (const char* yes : {"true", "TRUE", "yes", "JA", "Ok", "1"}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(toBool(yes));
        // The default is the opposite of the expected answer, so the result must come from the
        // word itself.
        EXPECT_TRUE(toBoolOrDefault(yes, false));
    }
    for (const char* no : {"false", "No", "nein", "NEIN", "0"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(toBool(no));
        EXPECT_FALSE(toBoolOrDefault(no, true));
    }
    // Words are matched whole and untrimmed, and a number other than 0 or 1 has no truth value.
    for (const char* other : {"", " yes", "ja ", "2", "wahr", "y"}) {
        SCOPED_TRACE(other);
        // Caught by hand instead of with EXPECT_THROW because the target type, bool, is checked as
        // well.
        try {
            toBool(other);
            ADD_FAILURE() << "no exception";
        } catch (const boost::bad_lexical_cast& e) {
            EXPECT_EQ(typeid(bool), e.target_type());
        }
        // Trying both defaults shows that the argument is handed back and not a fixed value.
        EXPECT_TRUE(toBoolOrDefault(other, true));
        EXPECT_FALSE(toBoolOrDefault(other, false));
    }
}

/*
 * Checks that the marks for undefined, possibly larger and possibly smaller travel correctly
 * through arithmetic, min and max, abs, reciprocals and rounding. Operands are built by zahl from
 * a text and a short code; their results are computed while a table of Erwartung rows is
 * initialised, and pruefe then compares value and marks row by row. An invalid result is expected
 * to carry no marks at all, whatever its operands had. Comparisons, sign queries and exceptions
 * are asserted directly, outside the tables.
 */
#include "tamrinrules/base/OXARationalNumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace tamrinrules_37_0;

namespace {

// A number with flags given as a short code: u undefined, G may be larger,
// K may be smaller.
OXARationalNumber zahl(const char* text, const char* flags = "") {
    // Each letter is searched for on its own, so order does not matter ("uK" and "Ku" mean the
    // same) and an unknown letter is ignored without an error.
    const std::string f(flags);
    return OXARationalNumber(RationalNumber(std::string(text)), f.find('u') != std::string::npos,
                             f.find('G') != std::string::npos, f.find('K') != std::string::npos);
}

// The letters come out in the fixed order u, G, K. Expected strings must follow it: "GK" matches,
// "KG" would fail although it names the same marks.
std::string flags(const OXARationalNumber& z) {
    std::string f;
    if (z.isUndefiniert()) f += 'u';
    if (z.isVielleichtGroesser()) f += 'G';
    if (z.isVielleichtKleiner()) f += 'K';
    return f;
}

// ist already holds the finished result. An operation that throws therefore ends the test while
// the table is built, before a row is checked or a name is traced.
struct Erwartung {
    const char* name;
    OXARationalNumber ist;
    const char* wert;  // nullptr: invalid
    const char* flags;
};

// Uses EXPECT checks only, so one bad row does not hide the rows after it; the trace tells which
// row failed.
void pruefe(const Erwartung& e) {
    SCOPED_TRACE(e.name);
    if (e.wert == nullptr) {
        EXPECT_TRUE(e.ist.isUngueltig());
        // The denominator must be 0 however the number became invalid. This covers overflow too:
        // "max + 1" has no zero divisor but is held to the same rule.
        EXPECT_EQ(e.ist.getWert().getNenner(), 0);
    } else {
        EXPECT_FALSE(e.ist.isUngueltig());
        EXPECT_TRUE(e.ist.getWert() == RationalNumber(std::string(e.wert))) << e.ist.getWert().toString();
    }
    // Compared for invalid results as well, which is why their rows must give "" rather than the
    // marks of the operands.
    EXPECT_EQ(flags(e.ist), e.flags);
}

TEST(OXARationalNumberFlags, Table) {
    // An exact zero. As a factor it removes the other side's uncertainty, so 0 * 3G is a plain 0;
    // as a divisor it makes the result invalid.
    const OXARationalNumber null = OXARationalNumber(std::string("0"));
    // The direction follows the arithmetic. Subtracting turns the right operand's mark round: 1 -
    // 2G is -1 with K. So does a negative factor: 3G * -2 is -6 with K. A divisor of 3K might pass
    // zero, so 6 / 3K may move either way and gets GK, while 6 / 3G can only shrink and gets K.
    const Erwartung faelle[] = {
        {"5 - NULL_OFFEN", zahl("5") - ZAHL_NULL_OFFEN, "5", "GK"},
        {"UNDEFINIERT + 1", ZAHL_UNDEFINIERT + zahl("1"), "1", "u"},
        {"G + K", zahl("1", "G") + zahl("2", "K"), "3", "GK"},
        {"G - G", zahl("1", "G") - zahl("2", "G"), "-1", "GK"},
        {"G - nothing", zahl("1", "G") - zahl("2"), "-1", "G"},
        {"nothing - G", zahl("1") - zahl("2", "G"), "-1", "K"},
        {"3G * -2", zahl("3", "G") * zahl("-2"), "-6", "K"},
        {"3G * 2", zahl("3", "G") * zahl("2"), "6", "G"},
        {"-3G * 2", zahl("-3", "G") * zahl("2"), "-6", "G"},
        {"3 * -2K", zahl("3") * zahl("-2", "K"), "-6", "K"},
        {"GK * GK", zahl("2", "GK") * zahl("3", "GK"), "6", "GK"},
        {"0 * G", null * zahl("3", "G"), "0", ""},
        {"u * 2", zahl("1", "u") * zahl("2"), "2", "u"},
        // Division: the flags of a * (1/b).
        {"3G / -2", zahl("3", "G") / zahl("-2"), "-1,5", "K"},
        {"6 / 3G", zahl("6") / zahl("3", "G"), "2", "K"},
        {"6 / 3K", zahl("6") / zahl("3", "K"), "2", "GK"},
        {"-6 / 3G", zahl("-6") / zahl("3", "G"), "-2", "G"},
        {"1 / 0", zahl("1") / null, nullptr, ""},
        {"1G / 0,00", zahl("1", "G") / zahl("0,00", "u"), nullptr, ""},
        {"(1 / 0) * 3", (zahl("1") / null) * zahl("3"), nullptr, ""},
        {"invalid + 1", ZAHL_UNGUELTIG + zahl("1", "u"), nullptr, ""},
        {"1 - invalid", zahl("1", "G") - ZAHL_UNGUELTIG, nullptr, ""},
        // max and min take the right operand on equal values.
        {"max(2K, 2G)", zahl("2", "K").max(zahl("2", "G")), "2", "G"},
        {"min(2K, 2G)", zahl("2", "K").min(zahl("2", "G")), "2", "GK"},
        {"max(3K, 2G)", zahl("3", "K").max(zahl("2", "G")), "3", "GK"},
        {"min(1G, 2K)", zahl("1", "G").min(zahl("2", "K")), "1", "GK"},
        {"min(3G, 2)", zahl("3", "G").min(zahl("2")), "2", ""},
        {"max(u1, 2)", zahl("1", "u").max(zahl("2")), "2", "u"},
        {"max(invalid, 2)", ZAHL_UNGUELTIG.max(zahl("2")), nullptr, ""},
        {"abs(-3G)", zahl("-3", "G").abs(), "3", "GK"},
        {"abs(3K)", zahl("3", "K").abs(), "3", "GK"},
        {"abs(3G)", zahl("3", "G").abs(), "3", "G"},
        {"abs(NULL_OFFEN)", ZAHL_NULL_OFFEN.abs(), "0", "G"},
        {"abs(u-1)", zahl("-1", "u").abs(), "1", "u"},
        {"abs(invalid)", ZAHL_UNGUELTIG.abs(), nullptr, ""},
        {"1/(2K)", zahl("2", "K").kehrwert(), "0,5", "GK"},
        {"1/(2G)", zahl("2", "G").kehrwert(), "0,5", "K"},
        {"1/(-2G)", zahl("-2", "G").kehrwert(), "-0,5", "GK"},
        {"1/(-2K)", zahl("-2", "K").kehrwert(), "-0,5", "G"},
        {"1/(u4)", zahl("4", "u").kehrwert(), "0,25", "u"},
        {"1/0", null.kehrwert(), nullptr, ""},
        // 64-bit overflow gives the invalid number, not a wrapped one.
        {"max + 1",
         OXARationalNumber(RationalNumber(std::numeric_limits<std::int64_t>::max()), false, true, false) + zahl("1"),
         nullptr, ""},
        {"max * max", zahl("9223372036854775807", "K") * zahl("9223372036854775807"), nullptr, ""},
    };
    for (const Erwartung& e : faelle) pruefe(e);
}

TEST(OXARationalNumberFlags, ConstantsAndConstructors) {
    // The marks of a text win over its digits: "7" marked missing or undefined becomes 0, not 7,
    // and with both marks set the flags add up to uGK.
    const Erwartung faelle[] = {
        {"NULL_OFFEN", ZAHL_NULL_OFFEN, "0", "GK"},
        {"UNDEFINIERT", ZAHL_UNDEFINIERT, "0", "u"},
        {"UNGUELTIG", ZAHL_UNGUELTIG, nullptr, ""},
        {"literal", OXARationalNumber(std::string("12,5")), "12,5", ""},
        {"text", OXARationalNumber(OXAString("-3,25", false, false)), "-3,25", ""},
        {"missing text", OXARationalNumber(OXAString("7", true, false)), "0", "GK"},
        {"undefined text", OXARationalNumber(OXAString("7", false, true)), "0", "u"},
        {"missing and undefined", OXARationalNumber(OXAString("", true, true)), "0", "uGK"},
        {"from int", OXARationalNumber(-4, true, false, true), "-4", "uK"},
    };
    for (const Erwartung& e : faelle) pruefe(e);
    // Both constants have the value 0, so only the flags can tell an open number from an undefined
    // one.
    EXPECT_TRUE(ZAHL_NULL_OFFEN.isOffen());
    EXPECT_FALSE(ZAHL_UNDEFINIERT.isOffen());
    EXPECT_TRUE(zahl("-1").isNegativ());
    // Zero is neither negative nor positive, so one query is not the negation of the other.
    EXPECT_FALSE(zahl("0").isNegativ());
    EXPECT_FALSE(zahl("0").isPositiv());
    EXPECT_TRUE(zahl("0,1").isPositiv());
}

TEST(OXARationalNumberCompare, ValuesOnly) {
    EXPECT_TRUE(zahl("2", "G") == zahl("2", "uK"));
    EXPECT_TRUE(zahl("1", "K") < zahl("2", "G"));
    // An invalid operand makes == and != both false, so !(a == b) must not be used in place of a
    // != b.
    EXPECT_FALSE(ZAHL_UNGUELTIG == ZAHL_UNGUELTIG);
    EXPECT_FALSE(ZAHL_UNGUELTIG != zahl("1"));
    EXPECT_FALSE(ZAHL_UNGUELTIG < zahl("1"));
    EXPECT_FALSE(zahl("1") >= ZAHL_UNGUELTIG);
}

TEST(OXARationalNumberRound, ModesKeepFlags) {
    // Up and down mean towards plus and minus infinity, not away from and towards zero: -2,345
    // goes up to -2,34 and down to -2,35.
    const Erwartung faelle[] = {
        {"runden", zahl("2,345", "G").runden(2), "2,35", "G"},
        {"aufrunden", zahl("-2,345", "uK").aufrunden(2), "-2,34", "uK"},
        {"abrunden", zahl("-2,345", "").abrunden(2), "-2,35", ""},
        {"runde mode 1", zahl("2,1", "GK").runde(0, 1), "3", "GK"},
        {"invalid", ZAHL_UNGUELTIG.runden(2), nullptr, ""},
    };
    for (const Erwartung& e : faelle) pruefe(e);
    EXPECT_THROW(zahl("1").runden(-1), std::runtime_error);
    // Conversion cuts off the fraction and the mark is lost: 7,9G becomes 7. An invalid number has
    // no integer to return and throws instead.
    EXPECT_EQ(zahl("7,9", "G").toLong(), 7);
    EXPECT_THROW(ZAHL_UNGUELTIG.toLong(), DivisionByZero);
}

}  // namespace

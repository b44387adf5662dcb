/*
 * Pins down how string and date values treat the two flags they carry, missing and undefined, next
 * to their content. Joining goes through a table that compares the resulting text and flags for
 * each pair of operands. Ordering and equality are then called with differing flags to show that
 * only the content decides.
 */
#include "tamrinrules/base/OXAString.h"
#include "tamrinrules/core/OXADate.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

using namespace tamrinrules_37_0;

namespace {

// Folds both flags into one string, so a table row can expect "", "f" or "u", and a value carrying
// both would show up as "fu".
std::string flags(const OXAString& s) { return std::string(s.isFehlend() ? "f" : "") + (s.isUndefiniert() ? "u" : ""); }

TEST(OXAStringValue, JoiningCarriesTheFlags) {
    const OXAString a("ab", false, false), fehlend("", true, false), undef("x", false, true);
    struct Fall {
        const char* name;
        OXAString ist;
        const char* text;
        const char* flags;
    };
    // Missing survives only when both sides contribute no text, whereas undefined on either side
    // wins and replaces missing: "f" joined with "u" gives "u".
    const Fall faelle[] = {
        {"plain + plain", a + OXAString("cd", false, false), "abcd", ""},
        {"missing + missing", fehlend + STRING_FEHLEND, "", "f"},
        {"missing + plain", fehlend + a, "ab", ""},
        {"plain + undefined", a + undef, "abx", "u"},
        {"missing + undefined", fehlend + STRING_UNDEFINIERT, "", "u"},
        {"missing + empty text", fehlend + std::string(), "", "f"},
        {"missing + text", fehlend + std::string("z"), "z", ""},
        {"undefined + text", undef + std::string("z"), "xz", "u"},
        {"plain + empty text", a + std::string(), "ab", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.ist.getText(), f.text);
        EXPECT_EQ(flags(f.ist), f.flags);
    }
}

TEST(OXAStringValue, QueriesAndOrder) {
    EXPECT_TRUE(STRING_FEHLEND.isOffen());
    EXPECT_TRUE(STRING_FEHLEND.isLeer());
    EXPECT_TRUE(STRING_UNDEFINIERT.isOffen());
    EXPECT_FALSE(OXAString("a", false, false).isOffen());
    // Byte-wise order: upper case before lower case, bytes above 127 last.
    EXPECT_TRUE(OXAString("B", false, false) < OXAString("a", false, false));
    // 0xC3 is 195 and 'z' is 122, so this holds only if bytes compare as unsigned; as signed char
    // 0xC3 would be negative and sort first.
    EXPECT_TRUE(OXAString("z", false, false) < OXAString("\xc3\xa4", false, false));
    EXPECT_TRUE(OXAString("ab", false, false) < OXAString("abc", false, false));
    EXPECT_LT(OXAString("a", false, false).compare(OXAString("b", true, false)), 0);
    EXPECT_EQ(OXAString("a", false, false).compare(OXAString("a", true, true)), 0);
}

TEST(OXADateValue, EqualityLooksAtThePointOnly) {
    namespace pt = boost::posix_time;
    const pt::ptime t(boost::gregorian::date(2018, 12, 31), pt::hours(23));
    EXPECT_TRUE(OXADate(t, false, false) == OXADate(t, true, true));
    // One microsecond is enough to make two dates differ.
    EXPECT_FALSE(OXADate(t, false, false) == OXADate(t + pt::microseconds(1), false, false));
    const OXADate keins(pt::ptime(pt::not_a_date_time), true, false);
    EXPECT_TRUE(keins.getZeitpunkt().is_not_a_date_time());
    EXPECT_TRUE(keins.isFehlend());
    EXPECT_FALSE(keins.isUndefiniert());
}

}  // namespace

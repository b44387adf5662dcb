/*
 * Pins the results of free string helpers and of LegalCharTester with tables of inputs and
 * expected results. Most tests loop over a local table, and SCOPED_TRACE names the row, since one
 * assertion line serves every row. EXPECT rather than ASSERT lets the rows after a failing one
 * still run. No state passes from one test to the next, so they can run in any order.
 */
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/core/LegalCharTester.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace tamrinrules_37_0;

namespace {

// The number of pieces is the number of separators plus one: "a//b" has two and gives "a", "",
// "b". Empty text therefore gives one empty piece, not an empty vector.
TEST(RuntimeStringUtil, Split) {
    struct Fall {
        const char* text;
        std::vector<std::string> teile;
    };
    const Fall faelle[] = {
        {"", {""}},      {"/a/b", {"", "a", "b"}}, {"a/", {"a", ""}}, {"a//b", {"a", "", "b"}},
        {"/", {"", ""}}, {"abc", {"abc"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        // A fresh vector for each row, because split appends and pieces of earlier rows would end
        // up in the comparison.
        std::vector<std::string> teile;
        split(f.text, '/', teile);
        EXPECT_EQ(teile, f.teile);
    }
    // split appends to what the vector holds already.
    std::vector<std::string> teile{"x"};
    split("1,2", ',', teile);
    EXPECT_EQ(teile, (std::vector<std::string>{"x", "1", "2"}));
}

TEST(RuntimeStringUtil, ReplaceAndJoin) {
    struct Fall {
        std::string ist, soll;
    };
    // The helpers run while this table is built, so the loop only compares strings. replaceAnyOf
    // puts in the whole replacement for each character found, it doesn't map one set onto the
    // other: "a-b_c" becomes "a<>b<>c". An empty search text or set leaves the input as it is, and
    // join keeps empty elements.
    const Fall faelle[] = {
        {replaceAll("aaa", "aa", "b"), "ba"},            // left to right, no overlap
        {replaceAll("abab", "ab", "abab"), "abababab"},  // replaced text is not rescanned
        {replaceAll("abc", "", "x"), "abc"},
        {replaceAll("abc", "abc", ""), ""},
        {replaceChar("a.b.c", '.', ','), "a,b,c"},
        {replaceAnyOf("a-b_c", "-_", "<>"), "a<>b<>c"},
        {replaceAnyOf("abc", "", "x"), "abc"},
        {join({}, ", "), ""},
        {join({"a"}, ", "), "a"},
        {join({"a", "", "b"}, ", "), "a, , b"},
        {join({"a", "b"}, '/'), "a/b"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.soll);
        EXPECT_EQ(f.ist, f.soll);
    }
}

TEST(RuntimeStringUtil, Predicates) {
    struct Fall {
        const char* name;
        bool ist, soll;
    };
    // isNullOrEmpty also takes the lower-case word "null" as empty. isBlank can't be a test of
    // each character by itself: blank, tab and line feed all occur in accepted texts, yet " \t \n"
    // is refused. For the XML check, the declaration must begin at the first byte, be closed by
    // "?>" and name the encoding before that, so an encoding attribute of a later element doesn't
    // count.
    const Fall faelle[] = {
        {"startsWith", startsWith("abc", "ab"), true},
        {"startsWith longer prefix", startsWith("ab", "abc"), false},
        {"startsWith empty", startsWith("", ""), true},
        {"endsWith", endsWith("abc", "bc"), true},
        {"endsWith longer suffix", endsWith("bc", "abc"), false},
        {"isNullOrEmpty empty", isNullOrEmpty(""), true},
        {"isNullOrEmpty null", isNullOrEmpty("null"), true},
        {"isNullOrEmpty NULL", isNullOrEmpty("NULL"), false},
        {"isNullOrEmpty blank", isNullOrEmpty(" "), false},
        {"isBlank blank tab blank", isBlank(" \t "), true},
        {"isBlank blank tab blank lf", isBlank(" \t \n"), false},
        {"isBlank tab lf cr", isBlank("\t\n\r"), true},
        {"isBlank empty", isBlank(""), true},
        {"isBlank x", isBlank(" x "), false},
        {"startsWithBlank tab", startsWithBlank("\tx"), true},
        {"startsWithBlank lf", startsWithBlank("\nx"), false},
        {"startsWithBlank empty", startsWithBlank(""), false},
        {"endsWithBlank blank", endsWithBlank("x "), true},
        {"endsWithBlank empty", endsWithBlank(""), false},
        {"nurZiffern digits", nurZiffern("0123456789"), true},
        {"nurZiffern empty", nurZiffern(""), false},
        {"nurZiffern a letter", nurZiffern("12a3"), false},
        {"nurZiffern a sign", nurZiffern("-123"), false},
        {"nurZiffern a digit outside ASCII", nurZiffern("1\xd9\xa3"), false},
        {"xml declaration", hatXmlDeklarationMitEncoding("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"), true},
        {"xml without encoding", hatXmlDeklarationMitEncoding("<?xml version=\"1.0\"?><a encoding=\"x\"/>"), false},
        {"xml unclosed", hatXmlDeklarationMitEncoding("<?xml encoding=\"UTF-8\""), false},
        {"xml not at start", hatXmlDeklarationMitEncoding(" <?xml encoding=\"UTF-8\"?>"), false},
        {"xml '?>' inside the keyword", hatXmlDeklarationMitEncoding("<?xml?>encoding"), false},
        {"xml empty", hatXmlDeklarationMitEncoding(""), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.ist, f.soll);
    }
}

TEST(RuntimeStringUtil, TrimAndStrip) {
    struct Fall {
        std::string ist, soll;
    };
    // The second argument of trim is a set of characters, removed at both ends in any mix, while
    // the blank inside "x y" stays. stripFirstAndLast doesn't look at what it removes, and text of
    // fewer than two characters gives an empty result.
    const Fall faelle[] = {
        {trim("  x ", " "), "x"},         {trim("   ", " "), ""},       {trim("", " "), ""},
        {trim("\t x y\t", " \t"), "x y"}, {trim("axa", "a"), "x"},      {stripFirstAndLast("\"name\""), "name"},
        {stripFirstAndLast("ab"), ""},    {stripFirstAndLast("a"), ""}, {stripFirstAndLast(""), ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.soll);
        EXPECT_EQ(f.ist, f.soll);
    }
}

TEST(RuntimeStringUtil, NumbersAndCounts) {
    struct Fall {
        const char* text;
        long soll;
    };
    // Conversion skips leading blanks, takes a sign and stops at the first character that doesn't
    // fit, so "3.9" gives 3. Text without a leading number gives 0, which a caller can't tell from
    // a real zero.
    const Fall faelle[] = {
        {"12ab", 12},
        {"x", 0},
        {"", 0},
        {"  -42", -42},
        {"+7", 7},
        {"3.9", 3},
        {"99999999999999999999999", LONG_MAX},  // saturates, no wrap
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(stringToLong(f.text), f.soll);
    }
    // INT_MIN has no positive counterpart in int, so an implementation that negates first and then
    // prints digits would overflow here.
    EXPECT_EQ(intToString(INT_MIN), "-2147483648");
    EXPECT_EQ(int64ToString(LLONG_MAX), "9223372036854775807");
    EXPECT_EQ(count("a/b/c", '/'), 2);
    EXPECT_EQ(count("", '/'), 0);
    // With duplicates the first position counts: 5 stands at 1 and 2, and 1 is returned.
    EXPECT_EQ(indexOf({3, 5, 5}, 5), 1);
    EXPECT_EQ(indexOf({3, 5}, 4), -1);
    EXPECT_EQ(indexOf({}, 0), -1);
}

TEST(RuntimeStringUtil, Paths) {
    // The level is counted from zero, so level n keeps n + 1 elements; a level beyond the end
    // gives the whole path. getPfadTiefe counts the same way: "/A/B" has depth 1, and prefix 1 of
    // it is the full path. countSlashes is one higher than that depth.
    EXPECT_EQ(pfadPraefix("/A/B/C", 0), "/A");
    EXPECT_EQ(pfadPraefix("/A/B/C", 1), "/A/B");
    EXPECT_EQ(pfadPraefix("/A/B/C", 2), "/A/B/C");
    EXPECT_EQ(pfadPraefix("/A/B/C", 7), "/A/B/C");
    EXPECT_EQ(pfadPraefix("/A", 0), "/A");
    EXPECT_EQ(pfadPraefix("", 0), "");
    EXPECT_EQ(getPfadTiefe("/A/B"), 1);
    EXPECT_EQ(getPfadTiefe("/A"), 0);
    EXPECT_EQ(countSlashes("/A/B/C"), 3);
    EXPECT_EQ(getFirstPathElement("/GewSt1A/Allgemeine_Angaben/4001503"), "GewSt1A");
    EXPECT_EQ(getFirstPathElement("/GewSt1A"), "GewSt1A");
    EXPECT_EQ(getFirstPathElement("/"), "");
    EXPECT_EQ(getFirstPathElement(""), "");
}

TEST(RuntimeStringUtil, EscapeXml) {
    EXPECT_EQ(escapeXml("<a & 'b'>"), "&lt;a &amp; &apos;b&apos;&gt;");
    EXPECT_EQ(escapeXml("\"x\""), "&quot;x&quot;");
    // An ampersand is escaped even where it already begins an entity, so escaping twice changes
    // the text again.
    EXPECT_EQ(escapeXml("&amp;"), "&amp;amp;");
    // Bytes above 0x7F pass unchanged. The literal is split because a hex escape takes in all hex
    // digits that follow, and the "e" would become part of \x9f.
    EXPECT_EQ(escapeXml("Stra\xc3\x9f"
                        "e"),
              "Stra\xc3\x9f"
              "e");
    EXPECT_EQ(XML_ENTITAETEN.size(), 5u);
}

TEST(LegalCharTester, Utf8AndByteMode) {
    // a, b, blank, the umlaut \u00e4 and the euro sign \u20ac; also every byte of
    // the UTF-8 forms of the two, so that byte values alone would pass.
    // Line feed and carriage return too, which a permitted text reports.
    const boost::unordered_set<unsigned short> tabelle{'a',  'b',  ' ',  '\n', '\r', 0xE4,  0x20AC,
                                                       0xC3, 0xA4, 0xE2, 0x82, 0xAC, 0xFFFF};
    struct Fall {
        const char* name;
        std::string text;
        bool utf8, erwartet;
    };
    // In UTF-8 mode the decoded value is looked up: e2 82 ac gives 0x20AC. Malformed sequences
    // fail although their bytes are in the table as values, and so does U+FFFF despite its entry.
    // In byte mode c3 a4 is looked up as 0xC3 and 0xA4, two separate values.
    const Fall faelle[] = {
        {"empty", "", true, true},
        {"ascii", "ab ba", true, true},
        {"two-byte character", "a\xc3\xa4", true, true},
        {"three-byte character", "\xe2\x82\xac b", true, true},
        {"character not in the table", "abc", true, false},
        {"truncated sequence", "a\xc3", true, false},
        {"stray continuation byte", "\xa4", true, false},
        {"Latin-1 byte in UTF-8 mode", "\xe4", true, false},
        {"encoded U+FFFF", "\xef\xbf\xbf", true, false},
        {"byte mode takes bytes", "a\xe4", false, true},
        {"byte mode: UTF-8 bytes are bytes", "\xc3\xa4", false, true},
        {"byte mode: not in the table", "a\xfc", false, false},
        {"line feed", "a\nb", true, true},
        {"carriage return after a three-byte character", "\xe2\x82\xac\r", true, true},
        {"mixed, line break last", "a\xc3\xa4 \xe2\x82\xac\n", true, true},
        {"byte mode: line break among high bytes", "\xc3\xa4\r\n\xe4", false, true},
        {"line feed before a character not in the table", "\nc", true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const LegalCharTester tester(&tabelle, f.utf8);
        EXPECT_EQ(tester.test(f.text), f.erwartet);
        // A permitted text's findings are those the format checks read.
        Textangaben angaben{true, -1};
        // Both overloads must reach the same verdict. The findings start at true and -1, so that a
        // value left unwritten shows up in the comparison below.
        EXPECT_EQ(tester.test(f.text, angaben), f.erwartet);
        // For a refused text only the verdict is pinned, not the findings.
        if (!f.erwartet) continue;
        const Textangaben gelesen = leseTextangaben(f.text, f.utf8);
        EXPECT_EQ(angaben.umbruch, gelesen.umbruch);
        EXPECT_EQ(angaben.zeichen, gelesen.zeichen);
    }
    // Without a table an empty text still passes, as it has no character to look up, while any
    // character asked for here is refused.
    EXPECT_TRUE(LegalCharTester(nullptr, true).test(""));
    EXPECT_FALSE(LegalCharTester(nullptr, false).test("a"));
}

}  // namespace

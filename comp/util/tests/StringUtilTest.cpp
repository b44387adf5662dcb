/*
 * Pins down the string helpers: searching, trimming, cutting, splitting, joining, replacing,
 * filtering and encoding. Texts are UTF-8; positions are byte offsets, while sets, counts and
 * widths work on whole characters, so no result may cut a character in two. The tables mix plain
 * ASCII with two- and three-byte characters and with bytes that are not UTF-8, because the helpers
 * must give a defined result for those too. Some cutting functions change the text they are given,
 * and their tests check both the returned part and the rest.
 */
#include "util/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kavo::util;

namespace {

const std::size_t npos = std::string::npos;
const std::string BLANKS = " \t\r\n";
const std::string AE = "\xC3\xA4";  // ä

}  // namespace

// The start is a lower bound for the backward searches too, unlike the position in
// std::string::find_last_of: in "a;b;c" from 2, findLastOf gives 3, not 1. A hit on a longer
// character is reported at its first byte, so in "xäyä" the last ä is at 4, although the text has
// six bytes.
TEST(StringUtilSearch, FindOfAndNotOf) {
    struct Case {
        std::string text, set;
        std::size_t start;
        std::size_t firstOf, firstNotOf, lastOf, lastNotOf;
    };
    const Case cases[] = {
        {"a;b", ";", 0, 1, 0, 1, 2},
        {";ab", ";", 0, 0, 1, 0, 2},
        {"ab", ";", 0, npos, 0, npos, 1},
        {"a;b;c", ";", 2, 3, 2, 3, 4},
        {";;;", ";", 0, 0, npos, 2, npos},
        // sets and texts of several bytes per character
        {"x" + AE + "y" + AE, AE, 0, 1, 0, 4, 3},
        {"a\xE2\x82\xAC", "\xE2\x82\xAC", 0, 1, 0, 1, 0},
        // empty set
        {"ab" + AE, "", 0, npos, 0, npos, 2},
        {"", "", 0, npos, 0, npos, npos},
        // a set that is not UTF-8
        {"a\xFC", "\xFC", 0, npos, npos, npos, npos},
        // undecodable text bytes: skipped, or "not in the set"; findLastNotOf gives up
        {"\xFC;", ";", 0, 1, 0, 1, npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " | " + c.set);
        EXPECT_EQ(c.firstOf, findFirstOf(c.text, c.set, c.start));
        EXPECT_EQ(c.firstNotOf, findFirstNotOf(c.text, c.set, c.start));
        EXPECT_EQ(c.lastOf, findLastOf(c.text, c.set, c.start));
        EXPECT_EQ(c.lastNotOf, findLastNotOf(c.text, c.set, c.start));
    }
}

TEST(StringUtilSearch, FindLastFindInFirstAndAffixes) {
    EXPECT_EQ(4u, findLast("ab" + AE + "ab", "ab"));
    EXPECT_EQ(2u, findLast("ab" + AE + "ab", AE));
    EXPECT_EQ(npos, findLast("abc", "x"));

    // The third argument counts characters, and the whole match must lie within them. In "abcabc"
    // the text "ca" starts at 2 but ends in the fourth character, so a limit of 3 finds nothing.
    // In "xäy" the y is the third character and is found, at byte 3.
    EXPECT_EQ(1u, findInFirst("abcabc", "bc", 3));
    EXPECT_EQ(npos, findInFirst("abcabc", "ca", 3));
    EXPECT_EQ(3u, findInFirst("x" + AE + "y", "y", 3));
    EXPECT_EQ(0u, findInFirst("abc", "", 2));
    EXPECT_EQ(npos, findInFirst("", "a", 2));
    EXPECT_EQ(npos, findInFirst("abc", "a", 0));

    EXPECT_TRUE(startsWith("abc", "ab"));
    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_FALSE(startsWith("ab", "abc"));
    EXPECT_TRUE(endsWith("abc", "bc"));
    EXPECT_TRUE(endsWith("abc", ""));
    EXPECT_FALSE(endsWith("c", "bc"));
}

// Only the ends are trimmed, so the blank inside "a b" stays, and a text of nothing but blanks
// becomes empty.
TEST(StringUtilTrim, TrimsTheBlankSet) {
    struct Case {
        std::string text;
        std::string trimmed, left, right;
    };
    const Case cases[] = {
        {"  a b \r\n", "a b", "a b \r\n", "  a b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"\t" + AE + " ", AE, AE + " ", "\t" + AE},
        // not UTF-8: only the blanks go, the text stays (former fault: came back empty)
        {" M\xFCller ", "M\xFCller", "M\xFCller ", " M\xFCller"},
        {"ab\xFC  ", "ab\xFC", "ab\xFC  ", "ab\xFC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.trimmed, trim(c.text, BLANKS));
        EXPECT_EQ(c.left, leftTrim(c.text, BLANKS));
        EXPECT_EQ(c.right, rightTrim(c.text, BLANKS));
    }
    // a set of multi-byte characters is trimmed as characters on the right
    EXPECT_EQ("x", rightTrim("x" + AE + AE, AE));
}

// If the delimiter does not occur, all four return the whole text. If it does, substringFrom keeps
// it and substringAfterLast drops it: "a.b.c" gives ".b.c" and "c". An empty delimiter counts as
// found at the start by the first two, which give "" and "abc", and as absent by the last two.
TEST(StringUtilSubstrings, BeforeFromAndAfterLast) {
    struct Case {
        std::string text, delimiter;
        std::string before, from, beforeLast, afterLast;
    };
    const Case cases[] = {
        {"a.b.c", ".", "a", ".b.c", "a.b", "c"},       {"abc", ".", "abc", "abc", "abc", "abc"},
        {"a::b::c", "::", "a", "::b::c", "a::b", "c"}, {"", ".", "", "", "", ""},
        {"abc", "", "", "abc", "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " | " + c.delimiter);
        EXPECT_EQ(c.before, substringBefore(c.text, c.delimiter));
        EXPECT_EQ(c.from, substringFrom(c.text, c.delimiter));
        EXPECT_EQ(c.beforeLast, substringBeforeLast(c.text, c.delimiter));
        EXPECT_EQ(c.afterLast, substringAfterLast(c.text, c.delimiter));
    }
}

TEST(StringUtilSubstrings, SplitOffAndTakeShortenTheirText) {
    struct Case {
        std::string text, delimiter;
        std::string returned, rest;
    };
    const Case heads[] = {
        {"24.05.2020", ".", "24", "05.2020"},
        {"2020", ".", "2020", ""},
        {".x", ".", "", "x"},
        // only the delimiter's first character goes with the head
        {"a, b", ", ", "a", " b"},
        {"a" + AE + "b", AE, "a", "b"},
    };
    for (const Case& c : heads) {
        SCOPED_TRACE(c.text);
        // The function shortens its argument, so it works on a copy and the table stays unchanged.
        std::string text = c.text;
        EXPECT_EQ(c.returned, splitOffHead(text, c.delimiter));
        EXPECT_EQ(c.rest, text);
    }
    // The cut is at the last character that is in the delimiter set: "a:b;c" with ":;" is cut at
    // the semicolon. Without a hit the whole text is returned and nothing remains.
    const Case tails[] = {
        {"12:34:56", ":", "56", "12:34"},
        {"56", ":", "56", ""},
        {"a:b;c", ":;", "c", "a:b"},
        {"ab" + AE + "cd", AE, "cd", "ab"},
    };
    for (const Case& c : tails) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(c.returned, splitOffTail(text, c.delimiter));
        EXPECT_EQ(c.rest, text);
    }

    // The literals are split before "e", which would otherwise be read as part of the hex escape.
    // The calls below build on each other: "Straße" loses "St", then "ße", where ß counts as one
    // character despite its two bytes. The last call asks for five characters, gets the remaining
    // two and leaves the text empty.
    std::string text =
        "Stra\xC3\x9F"
        "e";
    EXPECT_EQ("St", takeLeft(text, 2));
    EXPECT_EQ(
        "ra\xC3\x9F"
        "e",
        text);
    EXPECT_EQ(
        "\xC3\x9F"
        "e",
        takeRight(text, 2));
    EXPECT_EQ("ra", text);
    EXPECT_EQ("ra", takeRight(text, 5));
    EXPECT_EQ("", text);
}

// There is one piece more than there are separators: "," gives two empty pieces, and the empty
// text gives one. An empty set never splits.
TEST(StringUtilSplitJoin, SplitAtAnyOfKeepsEmptyPieces) {
    struct Case {
        std::string text, set;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},    {"a,", ",", {"a", ""}},           {"", ",", {""}},      {"a,b", "", {"a,b"}},
        {"a;b,c", ",;", {"a", "b", "c"}}, {"x" + AE + "y", AE, {"x", "y"}}, {",", ",", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, splitAtAnyOf(c.text, c.set));
    }
}

// The last two entries are joined by "oder", earlier ones by a comma. The empty list has a text of
// its own. ensurePrefix and ensureSuffix add nothing that is already there.
TEST(StringUtilSplitJoin, JoinAlternativesAndEnsure) {
    EXPECT_EQ("{ leer! }", joinAlternatives({}));
    EXPECT_EQ("A", joinAlternatives({"A"}));
    EXPECT_EQ("a oder b", joinAlternatives({"a", "b"}));
    EXPECT_EQ("A, B oder C", joinAlternatives({"A", "B", "C"}));
    EXPECT_EQ("A, B, C oder D", joinAlternatives({"A", "B", "C", "D"}));

    EXPECT_EQ("/a", ensurePrefix("a", "/"));
    EXPECT_EQ("/a", ensurePrefix("/a", "/"));
    EXPECT_EQ("a/", ensureSuffix("a", "/"));
    EXPECT_EQ("a/", ensureSuffix("a/", "/"));
}

// substituteAll goes through the text once and does not search its own result, while removeAll
// repeats until nothing is found. "aabb" without "ab" shows it: the first leaves "ab", the second
// goes on to "". An empty search text changes nothing.
TEST(StringUtilSubstitute, SubstituteAndRemove) {
    struct Case {
        std::string text, search, replacement;
        std::string substituted, removed;
    };
    const Case cases[] = {
        {"a,b,c", ",", ".", "a.b.c", "abc"},
        {"aabb", "ab", "", "ab", ""},
        {"aaa", "aa", "b", "ba", "a"},
        {"abc", "", "x", "abc", "abc"},
        {"Test %t.pdf", "%t", "4711", "Test 4711.pdf", "Test .pdf"},
        {"1 000 000", " ", "", "1000000", "1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " | " + c.search);
        EXPECT_EQ(c.substituted, substituteAll(c.text, c.search, c.replacement));
        EXPECT_EQ(c.removed, removeAll(c.text, c.search));
    }

    // The character is given as a code point, 0x00E4 for ä, and both of its bytes go.
    EXPECT_EQ("Mller", removeChar("M" + AE + "ll" + AE + "er", 0x00E4));
    EXPECT_EQ("abc", removeChar("a-b-c", '-'));

    EXPECT_EQ("ac", removeAnyOf("a;b;c", ";b"));
    EXPECT_EQ("xy", removeAnyOf("x" + AE + AE + "y", AE));
    EXPECT_EQ("abc", removeAnyOf("abc", ""));
    EXPECT_EQ("", removeAnyOf("", "a"));
}

// The filters share one input: é and the undecodable byte are dropped by all three, and the
// umlauts and ß survive only in the last.
TEST(StringUtilFilters, KeepOnlyTheirCharacters) {
    const std::string umlauts = "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC";  // ÄÖÜßäöü
    const std::string text = "DE-12 3/" + umlauts + "\xC3\xA9\xFCz";                         // é, a bad byte
    EXPECT_EQ("123", extractDigits(text));
    EXPECT_EQ("DE123z", keepLettersAndDigits(text));
    EXPECT_EQ("DE123" + umlauts + "z", keepLettersDigitsAndUmlauts(text));
    EXPECT_EQ("", extractDigits(""));
}

// "+/v" counts only with 8, 9, + or / behind it, so "+/vA" is no mark. An incomplete mark, an
// empty text and null give false.
TEST(StringUtilHelpers, ByteOrderMarks) {
    struct Case {
        const char* bytes;
        bool expected;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF<", true}, {"\xFE\xFF", true}, {"\xFF\xFE<", true}, {"\xF7\x64\x4C", true},     {"+/v8", true},
        {"+/v9", true},          {"+/v+", true},     {"+/v/", true},      {"\xDD\x73\x66\x73", true}, {"<?xml", false},
        {"\xEF\xBB", false},     {"+/vA", false},    {"", false},         {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes == nullptr ? "(null)" : c.bytes);
        EXPECT_EQ(c.expected, hasByteOrderMark(c.bytes));
    }
}

// Encoding works byte by byte, so ä becomes two escapes. Control bytes below the blank are
// escaped, 0x7F is not.
TEST(StringUtilHelpers, UrlEncodingAndDecoding) {
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"a b&c", "a%20b%26c"},
        {AE, "%C3%A4"},
        {"$&+,/:;=?@ #%", "%24%26%2B%2C%2F%3A%3B%3D%3F%40%20%23%25"},
        {"\t\x7F~-_.", "%09\x7F~-_."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.encoded, urlEncode(c.text));
        EXPECT_EQ(c.text, urlDecode(c.encoded));
    }
    // malformed escapes: the two characters behind "%" are always consumed
    EXPECT_EQ("a b", urlDecode("a%20b"));
    // Hex reading stops at the first wrong character: "2G" gives 2, "zz" gives 0, and the single
    // "f" at the end gives 15.
    EXPECT_EQ(
        "\x02"
        "b",
        urlDecode("%2Gb"));
    // The length is passed because the result holds a zero byte, which would end a plain literal.
    EXPECT_EQ(std::string("\0b", 2), urlDecode("%zzb"));
    EXPECT_EQ(std::string("a\x0f", 2), urlDecode("a%f"));
}

TEST(StringUtilHelpers, ScrambleRoundTripsAndDoublesTheLength) {
    for (const std::string& text : {std::string(), std::string("a"), std::string("geheim 123"), AE}) {
        SCOPED_TRACE(text);
        const std::string scrambled = scrambleText(text);
        EXPECT_EQ(text.size() * 2, scrambled.size());
        // For the empty text both sides would be empty and so equal.
        if (!text.empty()) {
            EXPECT_NE(text, scrambled.substr(0, text.size()));
        }
        EXPECT_EQ(text, unscrambleText(scrambled));
    }
}

#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace kavo::util;

namespace {

const std::size_t npos = std::string::npos;

// "Müller" with the umlaut as the single Latin-1 byte, not UTF-8.
const std::string MUELLER_LATIN1 = "M\xFCller";

}  // namespace

TEST(Utf8, DecodeNextReadsOneCodePointAndAdvances) {
    struct Case {
        std::string text;
        std::size_t pos;
        CodePoint expected;
        std::size_t nextPos;
    };
    const Case cases[] = {
        {"a", 0, 'a', 1},
        {"\xC3\xA4x", 0, 0x00E4, 2},
        {"\xE2\x82\xAC", 0, 0x20AC, 3},
        {"\xEF\xBF\xBF", 0, 0xFFFF, 3},
        // over-long form is not rejected
        {"\xC0\x80", 0, 0x0000, 2},
        // a continuation byte as lead, a four-byte lead, a bad follower
        {"\x80z", 0, NO_CHARACTER, 1},
        {"\xF0\x9F\x98\x80", 0, NO_CHARACTER, 1},
        {"\xC3z", 0, NO_CHARACTER, 1},
        // sequence cut off by the end of the text
        {"\xE2\x82", 0, NO_CHARACTER, 1},
        // at and after the end
        {"ab", 2, NO_CHARACTER, npos},
        {"ab", npos, NO_CHARACTER, npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t pos = c.pos;
        EXPECT_EQ(c.expected, decodeNext(c.text, pos));
        EXPECT_EQ(c.nextPos, pos);
    }
}

TEST(Utf8, WriteUtf8EncodesOneToThreeBytes) {
    struct Case {
        CodePoint cp;
        std::string expected;
    };
    const Case cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp);
        std::ostringstream out;
        out << "<";
        writeUtf8(out, c.cp);
        EXPECT_EQ("<" + c.expected, out.str());
        std::size_t pos = 0;
        EXPECT_EQ(c.cp, decodeNext(c.expected, pos));
    }
}

TEST(Utf8, CharacterStartsStepOverWholeSequences) {
    const std::string text = "a\xC3\xA4\xE2\x82\xAC";  // a ä €
    EXPECT_EQ(1u, nextCharacterStart(text, 0));
    EXPECT_EQ(3u, nextCharacterStart(text, 1));
    EXPECT_EQ(6u, nextCharacterStart(text, 3));
    EXPECT_EQ(npos, nextCharacterStart(text, 6));
    EXPECT_EQ(npos, nextCharacterStart(text, npos));
    // a truncated lead byte at the end never points past the text
    EXPECT_EQ(2u, nextCharacterStart("a\xE2", 1));

    EXPECT_EQ(3u, previousCharacterStart(text, npos));
    EXPECT_EQ(3u, previousCharacterStart(text, 6));
    EXPECT_EQ(1u, previousCharacterStart(text, 3));
    EXPECT_EQ(0u, previousCharacterStart(text, 1));
    EXPECT_EQ(npos, previousCharacterStart(text, 0));
    EXPECT_EQ(npos, previousCharacterStart("", npos));
    // a stray continuation byte is a character of its own
    EXPECT_EQ(1u, previousCharacterStart("a\x80", npos));
}

TEST(Utf8, IsValidUtf8ReportsTheFailingPosition) {
    struct Case {
        std::string text;
        bool valid;
        std::size_t errorPos;
    };
    // clang-format off
    const Case cases[] = {
        {"", true, npos},
        {"Stra\xC3\x9F" "e \xE2\x82\xAC", true, npos},
        {MUELLER_LATIN1, false, 1},
        {"ab\xE2\x82", false, 2},
        {"\xF0\x9F\x98\x80", false, 0},
        {"a\xC3\xA4\x80", false, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t errorPos = 12345;
        EXPECT_EQ(c.valid, isValidUtf8(c.text, errorPos));
        EXPECT_EQ(c.errorPos, errorPos);
        EXPECT_EQ(c.valid, isValidUtf8(c.text));
    }
}

TEST(Utf8, LengthCountsCodePointsOrBytesOfABrokenText) {
    struct Case {
        std::string text;
        std::size_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"M\xC3\xBCller", 6},
        {MUELLER_LATIN1, 6},
        {"\xE2\x82\xAC\xE2\x82\xAC", 2},
        // a four-byte sequence makes the whole text count in bytes
        {"a\xF0\x9F\x98\x80", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, utf8Length(c.text));
    }
}

TEST(Utf8, CuttingByCodePoints) {
    const std::string strasse =
        "Stra\xC3\x9F"
        "e";
    struct Case {
        std::string text;
        std::size_t n;
        std::string left, dropLeft, right, dropRight;
    };
    // clang-format off
    const Case cases[] = {
        {strasse, 5, "Stra\xC3\x9F", "e", "tra\xC3\x9F" "e", "S"},
        {strasse, 2, "St", "ra\xC3\x9F" "e", "\xC3\x9F" "e", "Stra"},
        {strasse, 0, "", strasse, "", strasse},
        {"ab", 5, "ab", "", "ab", ""},
        {"ab", 2, "ab", "", "ab", ""},
        {"", 1, "", "", "", ""},
        // an undecodable byte comes back as U+FFFF
        {"a\xFC" "b", 2, "a\xEF\xBF\xBF", "b", "\xEF\xBF\xBF" "b", "a"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.n));
        EXPECT_EQ(c.left, utf8Left(c.text, c.n));
        EXPECT_EQ(c.dropLeft, utf8DropLeft(c.text, c.n));
        EXPECT_EQ(c.right, utf8Right(c.text, c.n));
        EXPECT_EQ(c.dropRight, utf8DropRight(c.text, c.n));
    }
}

TEST(Utf8, ReverseKeepsCombiningMarksBehindTheirLetter) {
    const std::string caron = "\xCC\x8C";       // U+030C
    const std::string circumflex = "\xCC\x82";  // U+0302
    struct Case {
        std::string text;
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"", ""},
        {"abc", "cba"},
        {"\xC3\xA4\xE2\x82\xAC" "x", "x\xE2\x82\xAC\xC3\xA4"},
        {"J" + caron + "a", "aJ" + caron},
        {"aN" + circumflex + "b", "bN" + circumflex + "a"},
        // a mark at the very beginning is reversed like any character
        {caron + "ab", "ba" + caron},
        // two marks both stay behind the letter
        {"xN" + circumflex + circumflex, "N" + circumflex + circumflex + "x"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, utf8Reverse(c.text));
    }
}

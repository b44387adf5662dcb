/*
 * Checks the character table record by record against a repertoire written out independently, and
 * then the functions that build on it: case mapping, comparison without regard to case and the two
 * legality checks. The census walks the 16-bit range and ties class, kind, ISO byte, permission
 * and case partner to one another. The other tests use hand-picked characters and texts, written
 * as UTF-8 bytes. Expected positions are byte offsets, not character counts.
 */
#include "util/CharacterTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace kavo::util;

namespace {

const std::size_t npos = std::string::npos;

// A code point outside the table yields the empty record, whose codePoint is 0xFFFF, so the
// comparison fails. 0xFFFF itself would therefore pass as present and must not be asked about.
bool inTable(unsigned cp) { return lookupCharacter(static_cast<CodePoint>(cp)).codePoint == cp; }

// The repertoire of the table, range by range, as the character set of the
// library is defined.
const std::vector<std::pair<unsigned, unsigned>> REPERTOIRE = {
    {0x0009, 0x0009}, {0x000A, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x007E}, {0x00A1, 0x00AC}, {0x00AE, 0x0107},
    {0x010A, 0x011B}, {0x011E, 0x0123}, {0x0126, 0x0131}, {0x0134, 0x015B}, {0x015E, 0x016B}, {0x016E, 0x017E},
    {0x018F, 0x018F}, {0x01A0, 0x01A1}, {0x01AF, 0x01B0}, {0x01B7, 0x01B7}, {0x01CD, 0x01D4}, {0x01DE, 0x01DF},
    {0x01E4, 0x01F0}, {0x01F4, 0x01F5}, {0x01FA, 0x01FF}, {0x0218, 0x021B}, {0x021E, 0x021F}, {0x022A, 0x022B},
    {0x022E, 0x0233}, {0x0259, 0x0259}, {0x0292, 0x0292}, {0x1E02, 0x1E03}, {0x1E0A, 0x1E0B}, {0x1E10, 0x1E11},
    {0x1E1E, 0x1E21}, {0x1E24, 0x1E27}, {0x1E30, 0x1E31}, {0x1E40, 0x1E41}, {0x1E44, 0x1E45}, {0x1E56, 0x1E57},
    {0x1E60, 0x1E63}, {0x1E6A, 0x1E6B}, {0x1E80, 0x1E85}, {0x1E8C, 0x1E93}, {0x1E9E, 0x1E9E}, {0x1EA0, 0x1EA7},
    {0x1EAA, 0x1EAC}, {0x1EAE, 0x1EC1}, {0x1EC4, 0x1ED3}, {0x1ED6, 0x1EDD}, {0x1EE4, 0x1EF9}, {0x20AC, 0x20AC},
};

// Both ends of a range belong to it; single characters are listed as ranges with equal ends.
bool inRepertoire(unsigned cp) {
    for (const auto& range : REPERTOIRE) {
        if (cp >= range.first && cp <= range.second) {
            return true;
        }
    }
    return false;
}

// ISO-8859-15 is Latin-1 with eight positions given to other characters.
unsigned expectedIsoByte(unsigned cp) {
    // The result 0 means that the character has no byte in ISO-8859-15. The second group of cases
    // holds the Latin-1 characters that lost their place: byte 0xA4 belongs to the euro sign
    // U+20AC, so U+00A4 gets 0.
    switch (cp) {
        case 0x20AC:
            return 0xA4;
        case 0x0160:
            return 0xA6;
        case 0x0161:
            return 0xA8;
        case 0x017D:
            return 0xB4;
        case 0x017E:
            return 0xB8;
        case 0x0152:
            return 0xBC;
        case 0x0153:
            return 0xBD;
        case 0x0178:
            return 0xBE;
        case 0xA4:
        case 0xA6:
        case 0xA8:
        case 0xB4:
        case 0xB8:
        case 0xBC:
        case 0xBD:
        case 0xBE:
            return 0;
        default:
            // The remaining code points up to 0xFF keep their own value as the byte, and anything
            // higher has none.
            return cp <= 0xFF ? cp : 0;
    }
}

}  // namespace

// Walks every code point below 0xFFFF, so a surplus record is found just as surely as a missing
// one. The totals at the end guard against a change made to the table and the repertoire alike.
TEST(CharacterTable, CensusFollowsTheRepertoire) {
    unsigned total = 0, aboveLatinExtendedB = 0, permitted = 0;
    // Stops before 0xFFFF, which the empty record carries as its own code point.
    for (unsigned cp = 0; cp < 0xFFFF; ++cp) {
        SCOPED_TRACE(cp);
        // An ASSERT, so the first disagreement ends the test instead of producing thousands of
        // follow-up failures.
        ASSERT_EQ(inRepertoire(cp), inTable(cp));
        if (!inTable(cp)) {
            continue;
        }
        ++total;
        aboveLatinExtendedB += cp > 0x01FF ? 1 : 0;
        const CharacterInfo& info = lookupCharacter(static_cast<CodePoint>(cp));
        permitted += info.permitted;

        EXPECT_EQ(expectedIsoByte(cp), info.isoByte);
        // These six have an ISO byte but are not permitted: tab, line feed, carriage return, ©, ¶
        // and ·.
        const bool excluded = cp == 0x09 || cp == 0x0A || cp == 0x0D || cp == 0xA9 || cp == 0xB6 || cp == 0xB7;
        EXPECT_EQ(info.isoByte != 0 && !excluded ? 1 : 0, info.permitted);

        const bool letter = info.charClass == CharClass::Letter;
        // Holds in both directions: a letter has one of the two letter kinds, and no other class
        // may have them.
        EXPECT_EQ(letter, info.kind == CharKind::UppercaseLetter || info.kind == CharKind::LowercaseLetter);
        // Partners must lead back to each other and be of opposite kind, so mapping a letter there
        // and back returns it. A partner of 0 means that there is none.
        if (info.casePartner != 0) {
            ASSERT_TRUE(letter);
            ASSERT_TRUE(inTable(info.casePartner));
            const CharacterInfo& partner = lookupCharacter(static_cast<CodePoint>(info.casePartner));
            EXPECT_NE(info.kind, partner.kind);
            if (cp != 0x1E9E) {  // "ẞ" lower-cases to "ß", which has no upper partner
                EXPECT_EQ(cp, partner.casePartner);
            }
        }
    }
    EXPECT_EQ(481u, total);
    EXPECT_EQ(137u, aboveLatinExtendedB);
    // The sum is 95 characters from U+0020 to U+007E and 94 with ISO bytes from 0xA1 to 0xFF,
    // where 0xAD is left out, less the three excluded signs ©, ¶ and ·.
    EXPECT_EQ(186u, permitted);
    // U+00A0, U+00AD and U+1EAD are gaps on purpose
    EXPECT_FALSE(inTable(0x00A0));
    EXPECT_FALSE(inTable(0x00AD));
    EXPECT_FALSE(inTable(0x1EAD));
}

TEST(CharacterTable, ClassKindAndPartnerOfChosenCharacters) {
    struct Case {
        unsigned cp;
        CharClass charClass;
        CharKind kind;
        unsigned partner;
    };
    // Partner 0 also marks letters whose counterpart lies outside the repertoire, such as U+1EAC,
    // whose lowercase form would be U+1EAD. U+1E9E points to ß while ß points nowhere, the one-way
    // pair that the census makes an exception for.
    const Case cases[] = {
        {'\t', CharClass::Control, CharKind::Control, 0},
        {' ', CharClass::Separator, CharKind::Space, 0},
        {'!', CharClass::Punctuation, CharKind::Other, 0},
        {'7', CharClass::Number, CharKind::DecimalDigit, 0},
        {0xB2, CharClass::Number, CharKind::Other, 0},  // ²
        {'A', CharClass::Letter, CharKind::UppercaseLetter, 'a'},
        {'z', CharClass::Letter, CharKind::LowercaseLetter, 'Z'},
        {'(', CharClass::Punctuation, CharKind::OpeningBracket, 0},
        {']', CharClass::Punctuation, CharKind::ClosingBracket, 0},
        {'-', CharClass::Punctuation, CharKind::Dash, 0},
        {'_', CharClass::Punctuation, CharKind::Connector, 0},
        {0xAB, CharClass::Punctuation, CharKind::OpeningQuote, 0},  // «
        {0xBB, CharClass::Punctuation, CharKind::ClosingQuote, 0},  // »
        {'^', CharClass::Symbol, CharKind::ModifierSymbol, 0},
        {0xD7, CharClass::Symbol, CharKind::MathSymbol, 0},  // ×
        {'$', CharClass::Symbol, CharKind::CurrencySymbol, 0},
        {0x20AC, CharClass::Symbol, CharKind::CurrencySymbol, 0},
        {0xA6, CharClass::Symbol, CharKind::Other, 0},  // ¦
        // departures from the Unicode categories
        {0xA7, CharClass::Symbol, CharKind::Other, 0},            // §
        {0xB6, CharClass::Symbol, CharKind::Other, 0},            // ¶
        {0xAA, CharClass::Letter, CharKind::LowercaseLetter, 0},  // ª
        {0xBA, CharClass::Letter, CharKind::LowercaseLetter, 0},  // º
        // partners
        {0xC4, CharClass::Letter, CharKind::UppercaseLetter, 0xE4},    // Ä
        {0xFF, CharClass::Letter, CharKind::LowercaseLetter, 0x178},   // ÿ
        {0x178, CharClass::Letter, CharKind::UppercaseLetter, 0xFF},   // Ÿ
        {0x18F, CharClass::Letter, CharKind::UppercaseLetter, 0x259},  // Ə
        {0x292, CharClass::Letter, CharKind::LowercaseLetter, 0x1B7},  // ʒ
        {0x1E9E, CharClass::Letter, CharKind::UppercaseLetter, 0xDF},  // ẞ
        {0xDF, CharClass::Letter, CharKind::LowercaseLetter, 0},       // ß
        {0xB5, CharClass::Letter, CharKind::LowercaseLetter, 0},       // µ
        {0x130, CharClass::Letter, CharKind::UppercaseLetter, 0},      // İ
        {0x131, CharClass::Letter, CharKind::LowercaseLetter, 0},      // ı
        {0x1F0, CharClass::Letter, CharKind::LowercaseLetter, 0},      // ǰ
        {0x1EAC, CharClass::Letter, CharKind::UppercaseLetter, 0},     // Ậ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp);
        const CharacterInfo& info = lookupCharacter(static_cast<CodePoint>(c.cp));
        // Compared first: if the character is missing from the table, this shows 0xFFFF and
        // explains the mismatches after it.
        EXPECT_EQ(c.cp, info.codePoint);
        EXPECT_EQ(c.charClass, info.charClass);
        EXPECT_EQ(c.kind, info.kind);
        EXPECT_EQ(c.partner, info.casePartner);
    }
}

TEST(CharacterTable, LookupOfRecordsGapsAndTheEnd) {
    const CharacterInfo& euro = lookupCharacter(0x20AC);
    EXPECT_EQ(0x20AC, euro.codePoint);
    EXPECT_EQ(0xA4, euro.isoByte);
    EXPECT_EQ(1, euro.permitted);

    const CharacterInfo& aMacron = lookupCharacter(0x0100);
    EXPECT_EQ(0x0100, aMacron.codePoint);
    EXPECT_EQ(0x0101u, aMacron.casePartner);
    // A record may have no ISO byte; being in the table does not imply a place in ISO-8859-15.
    EXPECT_EQ(0, aMacron.isoByte);

    // Three kinds of gap: U+0108 lies between two ranges of the repertoire, U+4E00 beyond its last
    // character, and 0xFFFF is the decoder's mark for no character.
    for (const CodePoint gap : {CodePoint{0x0108}, CodePoint{0x4E00}, CodePoint{0xFFFF}}) {
        SCOPED_TRACE(gap);
        const CharacterInfo& empty = lookupCharacter(gap);
        EXPECT_EQ(0xFFFF, empty.codePoint);
        EXPECT_EQ(CharClass::None, empty.charClass);
        EXPECT_EQ(CharKind::None, empty.kind);
        EXPECT_EQ(0, empty.isoByte);
        EXPECT_EQ(0, empty.permitted);
        EXPECT_EQ(0u, empty.casePartner);
    }
}

TEST(CaseMapping, UpperAndLowerByTheTable) {
    // The UTF-8 bytes of the combining caron U+030C, which follows the letter it belongs to.
    const std::string caron = "\xCC\x8C";
    const std::string jCaron = "\xC7\xB0";  // ǰ
    // Both mappings start from text; upper is not fed into toLower. That matters where the way
    // back differs, as with ẞ, which becomes ß in lower case while ß stays as it is in upper case.
    struct Case {
        std::string text, upper, lower;
    };
    // Some literals are split after \x9F because a following e or E would be read as one more hex
    // digit. Mapping can change the length: ǰ has no single uppercase code point, so its two bytes
    // become J and a caron, three bytes, and lower-casing joins them again. Only j and J do this;
    // "a" with a caron stays two code points. Characters missing from the table pass through
    // unchanged.
    const Case cases[] = {
        {"", "", ""},
        {"Stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E",
         "stra\xC3\x9F"
         "e"},
        {"\xC3\x84\xC3\x96\xC3\x9C", "\xC3\x84\xC3\x96\xC3\x9C", "\xC3\xA4\xC3\xB6\xC3\xBC"},
        {"\xE2\x82\xAC 1,50", "\xE2\x82\xAC 1,50", "\xE2\x82\xAC 1,50"},
        {"\xC5\xA1\xC3\xBF", "\xC5\xA0\xC5\xB8", "\xC5\xA1\xC3\xBF"},  // šÿ
        {"\xE1\xBA\x9E", "\xE1\xBA\x9E", "\xC3\x9F"},                  // ẞ
        {"\xC4\xB1", "\xC4\xB1", "\xC4\xB1"},                          // ı
        {"\xC4\xB0", "\xC4\xB0", "\xC4\xB0"},                          // İ
        {"\xC7\x86", "\xC7\x86", "\xC7\x86"},                          // ǆ, not in the table
        {"\xE1\xBA\xAD", "\xE1\xBA\xAD", "\xE1\xBA\xAD"},              // ậ, not in the table
        {"\xE2\x84\xAA", "\xE2\x84\xAA", "\xE2\x84\xAA"},              // Kelvin sign above U+20AC
        {jCaron, "J" + caron, jCaron},
        {"J" + caron, "J" + caron, jCaron},
        {"j" + caron + "a", "J" + caron + "A", jCaron + "a"},
        {"a" + caron, "A" + caron, "a" + caron},
        // bytes that do not decode are copied as they are
        {"M\xFCller", "M\xFCLLER", "m\xFCller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.upper, toUpper(c.text));
        EXPECT_EQ(c.lower, toLower(c.text));
    }
    // Ä and ä count as equal here, so the comparison folds letters beyond ASCII. For unequal texts
    // only the sign of the result is tested, not its size.
    EXPECT_EQ(0, compareIgnoringCase("\xC3\x84rger", "\xC3\xA4RGER"));
    EXPECT_LT(compareIgnoringCase("Abc", "abd"), 0);
    EXPECT_GT(compareIgnoringCase("b", "A"), 0);
}

// The position returned is the one just after the first illegal character, not its start. "a©"
// gives 3, since © takes bytes 1 and 2, and a tab at position 1 gives 2.
TEST(CharacterLegality, FindIllegalCharacter) {
    struct Case {
        std::string text;
        std::size_t withoutBreaks, withBreaks;
    };
    // With breaks allowed, tab, carriage return and line feed all pass; the other rows give the
    // same result either way. An undecodable byte counts as one byte, so the four-byte sequence
    // after "a" is reported at 2, behind its first byte, whereas the well-formed U+4E00 after "x"
    // is reported at 4.
    const Case cases[] = {
        {"", npos, npos},
        {"abc", npos, npos},
        {"a\tb", 2, npos},
        {"a\r\nb", 2, npos},
        {"a\xC2\xA9", 3, 3},                   // ©
        {"\xC5\x98", 2, 2},                    // Ř: in the table, not permitted
        {"\xC2\xB7x", 2, 2},                   // ·
        {"\xE2\x82\xAC\xC5\xBD", npos, npos},  // € Ž
        {"ab\xFC", 3, 3},                      // a byte that does not decode
        {"a\xF0\x9F\x98\x80", 2, 2},           // a four-byte sequence
        {"x\xE4\xB8\x80", 4, 4},               // U+4E00, outside the table
        {"a\xC2\xA0", 3, 3},                   // no-break space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.withoutBreaks, findIllegalCharacter(c.text, false));
        EXPECT_EQ(c.withBreaks, findIllegalCharacter(c.text, true));
    }
}

// Here errorPos is the start of the offending character, unlike the result of
// findIllegalCharacter: the same "x" with U+4E00 gives 1 instead of 4.
TEST(CharacterLegality, IsLegalText) {
    const std::string circumflex = "\xCC\x82";
    const std::string caron = "\xCC\x8C";
    struct Case {
        std::string text;
        bool isoOnly;
        bool legal;
        std::size_t errorPos;
    };
    // Without isoOnly, being in the table is enough, and a combining mark is accepted after
    // certain letters: the rows allow a circumflex on N and l and a caron on J, but reject A with
    // a circumflex and j with a caron. A mark needs its letter directly before it, so a second
    // circumflex after N fails at 3, behind one byte for N and two for the first mark. With
    // isoOnly the marks are refused, and so are © and the tab, although both have an ISO byte.
    const Case cases[] = {
        {"", true, true, npos},
        {"", false, true, npos},
        {"\xC5\x98", false, true, npos},  // Ř
        {"\xC5\x98", true, false, 0},
        {"ab\xC2\xA9", false, true, npos},  // © is in the table
        {"ab\xC2\xA9", true, false, 2},
        {"N" + circumflex, false, true, npos},
        {"dl" + circumflex + "x", false, true, npos},
        {"A" + circumflex, false, false, 1},
        {"N" + circumflex, true, false, 1},
        {"J" + caron, false, true, npos},
        {"j" + caron, false, false, 1},
        {"N" + circumflex + circumflex, false, false, 3},
        {circumflex, false, false, 0},
        {"a\tb", false, true, npos},
        {"a\tb", true, false, 1},
        {"ok\xFC", false, false, 2},
        {"x\xE4\xB8\x80", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.isoOnly ? " iso" : " table"));
        // A value that no row expects, so the test notices when errorPos is left unwritten, also
        // for legal texts, where npos must be stored.
        std::size_t errorPos = 777;
        EXPECT_EQ(c.legal, isLegalText(c.text, c.isoOnly, errorPos));
        EXPECT_EQ(c.errorPos, errorPos);
        // The overload without a position must reach the same verdict.
        EXPECT_EQ(c.legal, isLegalText(c.text, c.isoOnly));
    }
}

// The library's character table and what is built on it: upper- and
// lower-casing of UTF-8 texts, and the tests whether a text holds only
// permitted characters.
//
// The table describes 481 characters: TAB, LF, CR, printable ASCII and
// Latin-1 (without no-break space and soft hyphen), further Latin letters with
// diacritics and the euro sign. For each it gives the class and kind (after the
// Unicode general category), the byte in ISO-8859-15 (0 when there is none),
// whether the character is permitted in fields limited to the ISO-8859-15
// repertoire (186 are), and its case partner (0 when there is none).
//
// Case mapping only uses the table, so characters outside it keep their case:
//   toUpper("straße") == "STRAßE"    toLower("ẞ") == "ß"
//   toUpper("ǰ") == "J\u030C"        toLower("J\u030C") == "ǰ"
//   toUpper("ı") == "ı"              toLower("İ") == "İ"
//
// The table is constant data: no initialisation, no lock; every function is
// reentrant and never throws.
#pragma once

#include "util/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kavo::util {

enum class CharClass : std::uint32_t {
    Control = 0,
    Number = 2,
    Punctuation = 4,
    Letter = 5,
    Symbol = 8,
    Separator = 14,
    None = 20,
};

enum class CharKind : std::uint32_t {
    Other = 0,
    Control = 1,
    DecimalDigit = 3,
    UppercaseLetter = 6,
    LowercaseLetter = 7,
    ModifierSymbol = 9,
    MathSymbol = 10,
    OpeningQuote = 11,
    ClosingQuote = 12,
    CurrencySymbol = 13,
    Space = 15,
    OpeningBracket = 16,
    ClosingBracket = 17,
    Dash = 18,
    Connector = 19,
    None = 20,
};

struct CharacterInfo {
    // 0xFFFF marks an empty record.
    std::uint16_t codePoint;
    CharClass charClass;
    CharKind kind;
    // The character's byte in ISO-8859-15; 0 when it has none.
    std::uint16_t isoByte;
    // 1 when the character belongs to the permitted ISO-8859-15 repertoire.
    std::uint16_t permitted;
    // The code point of the other case; 0 when there is none.
    std::uint32_t casePartner;
};

// The record of a code point. A code point outside the table gets an empty
// record (code point 0xFFFF, class and kind None); test
// lookupCharacter(cp).codePoint == cp to ask whether cp is in the table.
const CharacterInfo& lookupCharacter(CodePoint codePoint);

// Upper-cases by the table; code points above U+20AC and bytes that do not
// decode are copied unchanged.
std::string toUpper(const std::string& text);
// Lower-cases by the table; "J" or "j" followed by U+030C becomes U+01F0.
std::string toLower(const std::string& text);
// toLower of both, then a byte-wise comparison: negative, 0 or positive.
int compareIgnoringCase(const std::string& a, const std::string& b);

// npos when every character is permitted (with allowLineBreaks, TAB, LF and CR
// are accepted too); otherwise the byte position just after the first
// character that is not. Undecodable bytes are never permitted.
//   findIllegalCharacter("a\tb", false) == 2    findIllegalCharacter("a©", false) == 3
std::size_t findIllegalCharacter(const std::string& text, bool allowLineBreaks);

// True when every character is legal. With isoOnly a character is legal when it
// is in the table and permitted; without, when it is in the table at all, and a
// combining circumflex (U+0302) behind D, L, M, N, d, l, m, n or a combining
// caron (U+030C) behind J is legal as part of that letter. errorPos becomes npos
// or the byte position where the first illegal character begins.
bool isLegalText(const std::string& text, bool isoOnly);
bool isLegalText(const std::string& text, bool isoOnly, std::size_t& errorPos);

}  // namespace kavo::util

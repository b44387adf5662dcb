// Free text functions over UTF-8 texts: searching by character sets, trimming,
// substrings, splitting and joining, substituting and removing, filters, URL
// escaping and a few helpers. The character-level layer is util/Utf8.h.
//
// Every function returns a new value and leaves its arguments unchanged,
// except splitOffHead, splitOffTail, takeLeft and takeRight, which also shorten
// the text they are given. Positions are byte offsets, std::string::npos means
// none. A "set" is a UTF-8 text whose code points form the set.
//
// Free functions without state: reentrant, never throw for any text.
#pragma once

#include "util/Utf8.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kavo::util {

// --- Searching -------------------------------------------------------------
// Each scans from the byte position start. A set that is not valid UTF-8 gives
// npos. findFirstNotOf gives 0 for an empty set; findLastNotOf gives the start
// of the last character for an empty set, and npos as soon as a character of
// the text does not decode.
std::size_t findFirstOf(const std::string& text, const std::string& set, std::size_t start = 0);
std::size_t findFirstNotOf(const std::string& text, const std::string& set, std::size_t start = 0);
std::size_t findLastOf(const std::string& text, const std::string& set, std::size_t start = 0);
std::size_t findLastNotOf(const std::string& text, const std::string& set, std::size_t start = 0);
// The byte position of the last occurrence of sub; npos when none.
std::size_t findLast(const std::string& text, const std::string& sub);
// The first occurrence of sub within the first n characters; 0 for an empty
// sub, npos for an empty text or n == 0.
std::size_t findInFirst(const std::string& text, const std::string& sub, std::size_t n);
bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& text, const std::string& suffix);

// --- Trimming ----------------------------------------------------------------
// Callers pass " \t\r\n". leftTrim takes the blanks byte by byte; rightTrim
// removes whole trailing characters of the set and stops at the first one that
// is not in it (or does not decode), so a text that is not UTF-8 keeps its
// content.
//   trim("  a b \r\n", " \t\r\n") == "a b"
std::string trim(const std::string& text, const std::string& blanks);
std::string leftTrim(const std::string& text, const std::string& blanks);
std::string rightTrim(const std::string& text, const std::string& blanks);

// --- Substrings, splitting and joining ---------------------------------------
std::string substringBefore(const std::string& text, const std::string& delimiter);
std::string substringFrom(const std::string& text, const std::string& delimiter);
std::string substringBeforeLast(const std::string& text, const std::string& delimiter);
std::string substringAfterLast(const std::string& text, const std::string& delimiter);
// Returns the part before the first delimiter and removes it from text together
// with the delimiter's first character; text becomes "" without a delimiter.
//   text = "24.05.2020": returns "24", text becomes "05.2020"
std::string splitOffHead(std::string& text, const std::string& delimiter);
// Returns the part after the last character of the set and cuts text before
// it; without such a character returns the whole text and text becomes "".
//   text = "12:34:56" with ":": returns "56", text becomes "12:34"
std::string splitOffTail(std::string& text, const std::string& delimiterChars);
// utf8Left / utf8Right of text; text keeps the rest.
std::string takeLeft(std::string& text, std::size_t n);
std::string takeRight(std::string& text, std::size_t n);
// The pieces between characters of the set, empty pieces kept:
//   "a,,b" -> {"a", "", "b"}   "a," -> {"a", ""}   "" -> {""}
std::vector<std::string> splitAtAnyOf(const std::string& text, const std::string& delimiterChars);
// {} -> "{ leer! }", {"a"} -> "a", {"a","b","c"} -> "a, b oder c"
std::string joinAlternatives(const std::vector<std::string>& texts);
std::string ensurePrefix(const std::string& text, const std::string& prefix);
std::string ensureSuffix(const std::string& text, const std::string& suffix);

// --- Substituting and removing -------------------------------------------------
// Every non-overlapping occurrence, left to right; an empty search changes
// nothing.
std::string substituteAll(const std::string& text, const std::string& search, const std::string& replacement);
// Removes occurrences until none is left, also those formed by a removal:
//   removeAll("aabb", "ab") == ""
std::string removeAll(const std::string& text, const std::string& sub);
std::string removeChar(const std::string& text, CodePoint codePoint);
std::string removeAnyOf(const std::string& text, const std::string& set);

// --- Filters (undecodable bytes are dropped) ----------------------------------
std::string extractDigits(const std::string& text);
std::string keepLettersAndDigits(const std::string& text);
// ASCII letters and digits and Ä Ö Ü ß ä ö ü.
std::string keepLettersDigitsAndUmlauts(const std::string& text);

// --- Other helpers ---------------------------------------------------------------
// True when a zero-terminated byte text begins with one of the byte-order marks
// of UTF-8, UTF-16 (both orders), UTF-1, UTF-7 or UTF-EBCDIC; false for null.
bool hasByteOrderMark(const char* bytes);
// Control bytes, bytes from 0x80 and the characters "$&+,/:;=?@ #%" become
// "%XX" (upper-case hexadecimal).
std::string urlEncode(const std::string& text);
// Each "%" consumes the two characters behind it and writes the value of the
// hexadecimal digits at their start as one byte (0 when there are none).
std::string urlDecode(const std::string& text);
// The decimal point of the process's global C++ locale, as a text.
std::string decimalPointText();
// A reversible pair: two bytes per input byte, mixing each byte with its
// mirror from the end. Not a protection of any kind.
std::string scrambleText(const std::string& text);
std::string unscrambleText(const std::string& text);

}  // namespace kavo::util

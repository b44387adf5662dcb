// Character-level work on UTF-8 texts: decoding and encoding single code
// points, counting them and cutting texts by code points.
//
// Texts are std::string objects holding UTF-8; positions are byte offsets and
// std::string::npos means "no position". The decoder understands sequences of
// one to three bytes only, so every code point is a 16-bit value; 0xFFFF
// doubles as the mark for "no character" (an undecodable byte, or the end of
// the text). Functions that re-encode their result write an undecodable byte
// as U+FFFF (EF BF BF).
//
// Free functions without state: reentrant, never throw for any text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace kavo::util {

using CodePoint = std::uint16_t;

// The decoder's mark for "no character".
constexpr CodePoint NO_CHARACTER = 0xFFFF;

// Reads the code point that begins at byte pos and moves pos past it. A bad
// lead byte, a bad or missing continuation byte yield NO_CHARACTER and move pos
// by one byte; at or after the end of the text the result is NO_CHARACTER and
// pos becomes npos. Over-long forms and surrogates are not rejected.
CodePoint decodeNext(const std::string& text, std::size_t& pos);

// Appends the code point in UTF-8 (one to three bytes).
void writeUtf8(std::ostream& out, CodePoint codePoint);
void appendUtf8(std::string& out, CodePoint codePoint);

// The position after the character that begins at pos, judged by its first
// byte alone (never beyond the end of the text); npos when pos is not inside
// the text.
std::size_t nextCharacterStart(const std::string& text, std::size_t pos);

// The first byte of the character that ends just before pos (npos stands for
// the end of the text); npos for position 0 or an empty text.
std::size_t previousCharacterStart(const std::string& text, std::size_t pos);

// True when every byte belongs to a complete sequence of one to three bytes.
// errorPos becomes npos, or the byte position where the check failed.
bool isValidUtf8(const std::string& text);
bool isValidUtf8(const std::string& text, std::size_t& errorPos);

// The number of code points; the byte length when any character does not
// decode (the text is then taken as one byte per character).
std::size_t utf8Length(const std::string& text);

// Cutting by code points; the results are re-encoded.
//   utf8Left("Straße", 5) == "Straß"     utf8Right("Straße", 2) == "ße"
//   utf8Right("ab", 5) == "ab"           utf8DropRight("ab", 5) == ""
std::string utf8Left(const std::string& text, std::size_t n);
std::string utf8DropLeft(const std::string& text, std::size_t n);
std::string utf8Right(const std::string& text, std::size_t n);
std::string utf8DropRight(const std::string& text, std::size_t n);

// The code points in reverse order; a combining circumflex (U+0302) or caron
// (U+030C) stays behind the character it followed: "J\u030Ca" gives "aJ\u030C".
std::string utf8Reverse(const std::string& text);

}  // namespace kavo::util

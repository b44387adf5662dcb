// Inspecting and reshaping texts that hold numbers in the German notation: an
// optional sign, ASCII digits, at most one decimal comma, "." as the thousands
// separator. The functions work on the text and convert to a binary number
// only where they say so. "Trim" always means trim() with " \t\r\n".
//
// Worked examples:
//   normaliseNumberText(" -,5 ") == "-0,5"      removeLeadingZeros(" -0012,30 ") == "-12,30"
//   zeroPad("-7", 2) == "-07"                   signedText(" +007 ") == "007"
//   insertThousandsSeparators("-1234,56") == "-1.234,56"
//   formatFixed(1234.5, 2) == "1234,50"
//
// Free functions without state, reentrant. Only insertThousandsSeparators
// throws (std::out_of_range for an empty text).
#pragma once

#include "util/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kavo::util {

// --- Shaping -------------------------------------------------------------------
// Trim; drop one leading "+" or "-" and trim again.
std::string stripSign(const std::string& text);
// stripSign; "0" when nothing is left.
std::string absoluteText(const std::string& text);
// "-" when the trimmed text began with it, then absoluteText: "-" gives "-0".
std::string signedText(const std::string& text);
// Trim, keep a "-", drop the sign, trim again, "0" in front of anything that
// does not begin with a digit; the empty text stays empty.
std::string normaliseNumberText(const std::string& text);
// "007" -> "7", "000" -> "0", "0,5" -> "0,5", "-000" -> "-0", "+12" -> "12".
std::string removeLeadingZeros(const std::string& text);
// The absolute text padded with "0" to width characters, "-" in front of it.
std::string zeroPad(const std::string& text, std::size_t width);
// Fills up to width code points; a longer text is never cut.
std::string padLeft(const std::string& text, std::size_t width, CodePoint fill);
std::string padRight(const std::string& text, std::size_t width, CodePoint fill);
// Groups the integer digits by three with ".", counted from the decimal comma
// (or the end); a leading "+" or "-" stays in front. The text is not checked.
// Throws std::out_of_range for the empty text.
std::string insertThousandsSeparators(const std::string& text);
// The value with precision decimals (printf "%.*f") and a decimal comma; the
// text is as long as the value needs.
std::string formatFixed(double value, int precision);
// printf-style formatting cut to at most maxLength bytes; a null format or an
// output error gives the empty text.
std::string formatString(std::size_t maxLength, const char* format, ...) __attribute__((format(printf, 2, 3)));

// --- Tests (on the trimmed text; never throw) ------------------------------------
// " -12 " is an integer; "+", "1,0" and "12a" are not.
bool isInteger(const std::string& text);
// Digits and at most one ","; ",", ",5" and "5," count.
bool isDecimalNumber(const std::string& text);
// isDecimalNumber and the third character from the end is ",".
bool hasTwoDecimalPlaces(const std::string& text);
// "true", "yes", "ja", "ok" in any case, or "1".
bool isTrueText(const std::string& text);

// --- Reading (never throw; a text that is no number reads as 0) -------------------
// Read in the process's global locale, the comma taking the place of its
// decimal point.
double parseGermanNumber(const std::string& text);
// parseGermanNumber narrowed to float; beyond the float range it becomes an
// infinity of the same sign.
float toFloat(const std::string& text);
// The integer part, fraction cut off; values beyond 64 bits saturate.
std::int64_t toInt64(const std::string& text);
// The C library's atoi/atol reading (leading blanks, sign, digits up to the
// first other character), saturating at the 32-bit range.
int toInt(const std::string& text);
long toLong(const std::string& text);
// The sum of the values of all digits; other characters are skipped.
int digitSum(const std::string& text);

}  // namespace kavo::util

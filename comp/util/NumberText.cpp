/*
 * Reshapes and reads numbers as text, without keeping state between calls. Sign handling sits at
 * the bottom: the shaping functions split the sign off, work on the digits and put a "-" back in
 * front. The tests look at what remains behind the sign, and parseGermanNumber and toInt64 pass a
 * text on for conversion only after such a test. toInt and toLong skip the tests and take whatever
 * number the text begins with.
 */
#include "util/NumberText.h"

#include "util/CharacterTable.h"
#include "util/Platform.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <cfloat>
#include <cstdarg>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace kavo::util {

namespace {

const char* const BLANKS = " \t\r\n";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool beginsWith(const std::string& text, char c) { return !text.empty() && text.front() == c; }

// The fill is encoded once and then appended; count is in characters, so the reserved size is
// multiplied by the encoded length.
std::string repeated(CodePoint fill, std::size_t count) {
    std::string one;
    appendUtf8(one, fill);
    std::string out;
    out.reserve(one.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        out += one;
    }
    return out;
}

// The clamp has to come before the cast: 3000000000 becomes 2147483647 instead of a wrapped value.
int clampToInt32(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// A second sign stays: "--5" becomes "-5", which isInteger then rejects because "-" is no digit.
std::string stripSign(const std::string& text) {
    const std::string trimmed = trim(text, BLANKS);
    if (beginsWith(trimmed, '+') || beginsWith(trimmed, '-')) {
        return trim(trimmed.substr(1), BLANKS);
    }
    return trimmed;
}

std::string absoluteText(const std::string& text) {
    const std::string unsignedText = stripSign(text);
    return unsignedText.empty() ? "0" : unsignedText;
}

// The sign is read from the trimmed text before absoluteText drops it. Blanks between sign and
// digits vanish on the way: "- 5" becomes "-5".
std::string signedText(const std::string& text) {
    const std::string trimmed = trim(text, BLANKS);
    return (beginsWith(trimmed, '-') ? "-" : "") + absoluteText(trimmed);
}

std::string normaliseNumberText(const std::string& text) {
    std::string rest = trim(text, BLANKS);
    if (rest.empty()) {
        return rest;
    }
    const bool negative = beginsWith(rest, '-');
    if (beginsWith(rest, '+') || negative) {
        rest = trim(rest.substr(1), BLANKS);
    }
    // Covers a lone sign as well as a missing integer part: "-" becomes "-0", ",5" becomes "0,5"
    // and "abc" becomes "0abc".
    if (rest.empty() || !isDigit(rest.front())) {
        rest.insert(0, "0");
    }
    return (negative ? "-" : "") + rest;
}

std::string removeLeadingZeros(const std::string& text) {
    const std::string trimmed = trim(text, BLANKS);
    std::string digits = absoluteText(trimmed);
    // For "000" nothing but zeros is found, so the erase empties the text and the next step puts
    // one "0" back. "00,50" shrinks to ",50" and gets its "0" back the same way.
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty() || beginsWith(digits, ',')) {
        digits.insert(0, "0");
    }
    return (beginsWith(trimmed, '-') ? "-" : "") + digits;
}

// The width counts the digits without the sign, so a negative number comes out one character
// longer than width.
std::string zeroPad(const std::string& text, std::size_t width) {
    const std::string trimmed = trim(text, BLANKS);
    return (beginsWith(trimmed, '-') ? "-" : "") + padLeft(absoluteText(trimmed), width, '0');
}

std::string padLeft(const std::string& text, std::size_t width, CodePoint fill) {
    const std::size_t length = utf8Length(text);
    // The comparison also guards the unsigned subtraction, which would wrap to a huge count for a
    // text longer than width.
    return length >= width ? text : repeated(fill, width - length) + text;
}

std::string padRight(const std::string& text, std::size_t width, CodePoint fill) {
    const std::size_t length = utf8Length(text);
    return length >= width ? text : text + repeated(fill, width - length);
}

std::string insertThousandsSeparators(const std::string& text) {
    if (text.empty()) {
        throw std::out_of_range("insertThousandsSeparators: leerer Text");
    }
    std::string sign;
    std::string number = text;
    if (number.front() == '+' || number.front() == '-') {
        sign = number.substr(0, 1);
        number.erase(0, 1);
    }
    if (number.size() < 3) {
        return sign + number;
    }
    // Working on the reversed text lets the groups be counted from the lowest
    // integer digit upwards.
    const std::string reversed = utf8Reverse(number);
    const std::size_t comma = reversed.find(',');
    // Reversed, "1234,56" is "65,4321": the decimals and the comma are copied unchanged and
    // grouping starts behind them, at position 3. Without a comma it starts at 0.
    std::size_t pos = comma == std::string::npos ? 0 : comma + 1;
    std::string grouped = reversed.substr(0, pos);
    for (std::size_t count = 0; pos < reversed.size(); ++count) {
        const std::size_t next = nextCharacterStart(reversed, pos);
        // The dot goes in only when another character follows a full group, so "123" gets none.
        // "65,4321" becomes "65,432.1", which reversed back is "1.234,56".
        if (count > 0 && count % 3 == 0) {
            grouped.push_back('.');
        }
        grouped.append(reversed, pos, next - pos);
        pos = next;
    }
    return sign + utf8Reverse(grouped);
}

std::string formatFixed(double value, int precision) {
    // "%f" prints no grouping, so the only "." can be the decimal point; where the locale already
    // prints a comma, nothing is replaced.
    return substituteAll(platform::formatPrintf("%.*f", precision, value), ".", ",");
}

std::string formatString(std::size_t maxLength, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = platform::formatPrintfV(format, args);
    va_end(args);
    if (text.size() > maxLength) {
        text.resize(maxLength);
    }
    return text;
}

bool isInteger(const std::string& text) {
    const std::string digits = stripSign(text);
    // all_of is true for an empty range, so without the first test "" and "+" would count as
    // integers.
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit);
}

bool isDecimalNumber(const std::string& text) {
    // A "." is not accepted, so a text with thousands separators such as "1.234,56" is no decimal
    // number here and parseGermanNumber gives 0 for it.
    const std::string number = stripSign(text);
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return isDigit(c) || c == ','; }) &&
           std::count(number.begin(), number.end(), ',') <= 1;
}

bool hasTwoDecimalPlaces(const std::string& text) {
    const std::string trimmed = trim(text, BLANKS);
    // The size test must precede the index, which would wrap for shorter texts. ",50" is the
    // shortest text that passes.
    return isDecimalNumber(trimmed) && trimmed.size() >= 3 && trimmed[trimmed.size() - 3] == ',';
}

bool isTrueText(const std::string& text) {
    const std::string trimmed = trim(text, BLANKS);
    const std::string lower = toLower(trimmed);
    return lower == "true" || lower == "yes" || lower == "ja" || lower == "ok" || trimmed == "1";
}

double parseGermanNumber(const std::string& text) {
    // The stream alone would accept a numeric beginning and read "12a" as 12; the test turns such
    // texts into 0.
    if (!isDecimalNumber(text)) {
        return 0.0;
    }
    std::istringstream in(substituteAll(normaliseNumberText(text), ",", decimalPointText()));
    double value = 0.0;
    in >> value;
    return in.fail() ? 0.0 : value;
}

float toFloat(const std::string& text) {
    const double value = parseGermanNumber(text);
    // Converting a double outside the float range is undefined, so both ends are caught before the
    // cast.
    if (value > FLT_MAX) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -FLT_MAX) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

std::int64_t toInt64(const std::string& text) {
    if (isInteger(text)) {
        // signedText closes a gap behind the sign; the C reading would stop at the blank in "- 5"
        // and give 0.
        return platform::parseInt64(signedText(text).c_str());
    }
    if (isDecimalNumber(text)) {
        // Cutting at the comma truncates towards zero: "-3,9" gives -3.
        return platform::parseInt64(substringBefore(signedText(text), ",").c_str());
    }
    return 0;
}

// With no test in front, "12a" reads as 12 here but as 0 in toInt64, while "- 5" reads as 0 here
// and as -5 there.
int toInt(const std::string& text) { return clampToInt32(platform::parseInt64(text.c_str())); }

long toLong(const std::string& text) {
    // long was 32 bits wide where these texts come from; keep its range.
    return clampToInt32(platform::parseInt64(text.c_str()));
}

int digitSum(const std::string& text) {
    int sum = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // decodeNext moves pos on, which is what ends the loop. "-12,5" sums to 8.
        const CodePoint cp = decodeNext(text, pos);
        if (cp >= '0' && cp <= '9') {
            sum += cp - '0';
        }
    }
    return sum;
}

}  // namespace kavo::util

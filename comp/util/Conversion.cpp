/*
 * Turns numbers and truth values into text and back. The numeric specialisations only choose
 * limits, width or precision and forward to the templates in the unnamed namespace. Decimal
 * integers are handled digit by digit without a stream; fractions and hex texts go through streams
 * set to the classic locale, with comma and point exchanged after writing and before reading. A
 * text that cannot be read ends in failConversion, whose exception the OrDefault functions catch
 * by its base class.
 */
#include "util/Conversion.h"

#include "util/CharacterTable.h"
#include "util/NumberText.h"
#include "util/StringUtil.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include <charconv>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <typeinfo>

namespace kavo::util {

namespace {

// Built on first use; shared by every float and double conversion.
const std::string& commaText() {
    static const std::string text(",");
    return text;
}

const std::string& pointText() {
    static const std::string text(".");
    return text;
}

// The attribute lets callers end without returning a value; T serves only to name the target type
// in the exception.
template <typename T>
[[noreturn]] void failConversion() {
    throw boost::bad_lexical_cast(typeid(std::string), typeid(T));
}

// Without the imbue the stream would take the global locale, which may group digits or use another
// decimal sign. With badbit in the exception mask a failed write throws instead of yielding a
// cut-off text.
std::ostringstream classicOutput() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.exceptions(std::ios_base::badbit);
    return out;
}

// The digits with a leading minus, as the classic locale writes them.
template <typename T>
std::string writeInteger(T value) {
    // The longest results, -9223372036854775808 and 18446744073709551615, have 20 characters, so
    // to_chars cannot run out of room and its error code needs no test. It writes no terminating
    // zero; end.ptr gives the length.
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, end.ptr);
}

// The precision counts significant digits, not decimals: 12346.0 with precision 4 becomes
// 1.235e+04 and leaves as 1,235e+04.
template <typename T>
std::string writeFraction(T value, int precision) {
    std::ostringstream out = classicOutput();
    out << std::setprecision(precision) << value;
    return substituteAll(out.str(), pointText(), commaText());
}

// An optional sign and one or more ASCII digits within [-maxNegative, maxPositive].
template <typename T>
T readInteger(const std::string& text, unsigned long long maxNegative, unsigned long long maxPositive) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        failConversion<T>();
    }
    const unsigned long long limit = negative ? maxNegative : maxPositive;
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            failConversion<T>();
        }
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tested before multiplying, so magnitude never passes limit or wraps. With limit
        // 2147483647, 214748364 can still take a digit up to 7: "2147483648" fails, but after a
        // minus the limit ends in 8 and the same digits pass.
        if (magnitude > limit / 10 || (magnitude == limit / 10 && digit > limit % 10)) {
            failConversion<T>();
        }
        magnitude = magnitude * 10 + digit;
    }
    // Zero has to leave here, since magnitude - 1 below would wrap for "-0". The detour is needed
    // because 9223372036854775808 does not fit into long long, while one less does.
    if (!negative || magnitude == 0) {
        return static_cast<T>(magnitude);
    }
    // -(magnitude - 1) - 1 stays inside the range also for the smallest value.
    return static_cast<T>(-static_cast<long long>(magnitude - 1) - 1);
}

template <typename T>
T readSigned32(const std::string& text) {
    return readInteger<T>(text, 2147483648ULL, 2147483647ULL);
}

template <typename T>
T readUnsigned32(const std::string& text) {
    // A plain conversion of an unsigned type would take a "-" and wrap the
    // value around; a negative text is an error here, also "-0".
    const std::size_t first = text.find_first_not_of(' ');
    // With a negative limit of 0, readInteger would refuse "-5" but accept "-0", hence this test.
    // Blanks are skipped only to find the sign; " 5" passes here and then fails in readInteger.
    if (first != std::string::npos && text[first] == '-') {
        failConversion<T>();
    }
    return readInteger<T>(text, 0, 4294967295ULL);
}

template <typename T>
T readDecimal(const std::string& text) {
    const std::string normalised = substituteAll(normaliseNumberText(text), commaText(), pointText());
    if (normalised.empty()) {
        failConversion<T>();
    }
    std::istringstream in(normalised);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    // fail() covers a text without a number and a value out of range; peek() finds characters left
    // behind the number. fail() must be asked first, because peek() at the end of the input may
    // itself set the fail bit.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
        failConversion<T>();
    }
    return value;
}

// The cast makes the stream write a number; an unsigned char would otherwise come out as a
// character. setw is a minimum that fills but never cuts: 10 with width 2 gives 0a.
template <typename T>
std::string writeHex(T value, int width, bool upperCase) {
    std::ostringstream out = classicOutput();
    out << std::hex << (upperCase ? std::uppercase : std::nouppercase) << std::setfill('0') << std::setw(width)
        << static_cast<unsigned long long>(value);
    return out.str();
}

// Only std::bad_cast, a base of bad_lexical_cast, is turned into the default; other exceptions,
// such as a failed allocation, pass through.
template <typename T>
T orDefault(const std::string& text, T defaultValue) {
    try {
        return fromString<T>(text);
    } catch (const std::bad_cast&) {
        return defaultValue;
    }
}

}  // namespace

template <>
std::string toString<short>(short value) {
    return writeInteger(value);
}
template <>
std::string toString<unsigned short>(unsigned short value) {
    return writeInteger(value);
}
template <>
std::string toString<int>(int value) {
    return writeInteger(value);
}
template <>
std::string toString<unsigned int>(unsigned int value) {
    return writeInteger(value);
}
template <>
std::string toString<long>(long value) {
    return writeInteger(value);
}
template <>
std::string toString<unsigned long>(unsigned long value) {
    return writeInteger(value);
}
template <>
std::string toString<long long>(long long value) {
    return writeInteger(value);
}
template <>
std::string toString<unsigned long long>(unsigned long long value) {
    return writeInteger(value);
}

template <>
std::string toString<bool>(bool value) {
    // to_chars takes no bool, so the words come from boolalpha and the classic locale.
    std::ostringstream out = classicOutput();
    out << std::boolalpha << value;
    return out.str();
}

template <>
std::string toString<float>(float value) {
    return writeFraction(value, 4);
}
template <>
std::string toString<double>(double value) {
    // Thirteen digits hide the usual binary rounding noise: 0.1 + 0.2 gives 0,3. Reading the text
    // back therefore need not return the same double.
    return writeFraction(value, 13);
}

template <>
std::string toHexString<unsigned char>(unsigned char value, bool upperCase) {
    return writeHex(value, 2, upperCase);
}
template <>
std::string toHexString<unsigned short>(unsigned short value, bool upperCase) {
    return writeHex(value, 4, upperCase);
}
template <>
std::string toHexString<unsigned int>(unsigned int value, bool upperCase) {
    return writeHex(value, 8, upperCase);
}
// unsigned long takes the 32-bit range here too; a wider value would break the
// width of eight digits.
template <>
std::string toHexString<unsigned long>(unsigned long value, bool upperCase) {
    return writeHex(boost::numeric_cast<std::uint32_t>(value), 8, upperCase);
}
template <>
std::string toHexString<unsigned long long>(unsigned long long value, bool upperCase) {
    return writeHex(value, 16, upperCase);
}

std::string toHexString(const void* pointer) {
    std::ostringstream out = classicOutput();
    out << pointer;
    return out.str();
}

template <>
int fromString<int>(const std::string& text) {
    return readSigned32<int>(text);
}
template <>
long fromString<long>(const std::string& text) {
    return readSigned32<long>(text);
}
template <>
long long fromString<long long>(const std::string& text) {
    return readInteger<long long>(text, 9223372036854775808ULL, 9223372036854775807ULL);
}
template <>
unsigned int fromString<unsigned int>(const std::string& text) {
    return readUnsigned32<unsigned int>(text);
}
template <>
unsigned long fromString<unsigned long>(const std::string& text) {
    return readUnsigned32<unsigned long>(text);
}
template <>
double fromString<double>(const std::string& text) {
    return readDecimal<double>(text);
}
template <>
float fromString<float>(const std::string& text) {
    return readDecimal<float>(text);
}

template <>
int fromStringOrDefault<int>(const std::string& text, int defaultValue) {
    // T is deduced from defaultValue, so its type decides which fromString runs.
    return orDefault(text, defaultValue);
}
template <>
long fromStringOrDefault<long>(const std::string& text, long defaultValue) {
    return orDefault(text, defaultValue);
}
template <>
long long fromStringOrDefault<long long>(const std::string& text, long long defaultValue) {
    return orDefault(text, defaultValue);
}
template <>
unsigned int fromStringOrDefault<unsigned int>(const std::string& text, unsigned int defaultValue) {
    return orDefault(text, defaultValue);
}
template <>
unsigned long fromStringOrDefault<unsigned long>(const std::string& text, unsigned long defaultValue) {
    return orDefault(text, defaultValue);
}
template <>
double fromStringOrDefault<double>(const std::string& text, double defaultValue) {
    return orDefault(text, defaultValue);
}
template <>
float fromStringOrDefault<float>(const std::string& text, float defaultValue) {
    return orDefault(text, defaultValue);
}

bool toBool(const std::string& text) {
    const std::string word = toLower(text);
    if (word == "true" || word == "yes" || word == "ja" || word == "ok" || word == "1") {
        return true;
    }
    if (word == "false" || word == "no" || word == "nein" || word == "0") {
        return false;
    }
    failConversion<bool>();
}

// Has its own try block because orDefault calls fromString, which has no bool specialisation.
bool toBoolOrDefault(const std::string& text, bool defaultValue) {
    try {
        return toBool(text);
    } catch (const std::bad_cast&) {
        return defaultValue;
    }
}

}  // namespace kavo::util

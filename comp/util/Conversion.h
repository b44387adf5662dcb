// Conversions between texts and the built-in number and truth types. All texts
// follow one convention whatever the process's global locale is: ASCII digits
// and "-" as in the classic locale, no grouping, and the German decimal comma
// in every text that carries a fraction.
//
//   toString(-7) == "-7"          toString(0.5) == "0,5"     toString(true) == "true"
//   fromString<int>("+12") == 12  fromString<double>(" +1,5\t") == 1.5
//   fromString<double>("1.5") == 1.5 (a point is read too)
//   toHexString<unsigned short>(42, true) == "002A"
//
// fromString<T> reads the whole text or throws boost::bad_lexical_cast (a
// std::bad_cast) naming std::string as source and T as target type; it never
// returns a partial value. Integer texts are an optional "+" or "-" and ASCII
// digits, nothing else; int and long take the 32-bit range (long was 32 bits
// wide where these texts come from), long long the 64-bit range, the unsigned
// types 0 to 4294967295 and no "-" at all (also not "-0"). A decimal text is
// normalised first (normaliseNumberText), its "," read as the decimal point.
// fromStringOrDefault<T> returns the default instead of throwing.
//
// Free functions without state, reentrant.
#pragma once

#include <string>

namespace kavo::util {

// Decimal text of integers; "true"/"false"; floats with 4 and doubles with 13
// significant digits in general notation, "." replaced by ",".
template <typename T>
std::string toString(T value);

template <>
std::string toString<short>(short value);
template <>
std::string toString<unsigned short>(unsigned short value);
template <>
std::string toString<int>(int value);
template <>
std::string toString<unsigned int>(unsigned int value);
template <>
std::string toString<long>(long value);
template <>
std::string toString<unsigned long>(unsigned long value);
template <>
std::string toString<long long>(long long value);
template <>
std::string toString<unsigned long long>(unsigned long long value);
template <>
std::string toString<bool>(bool value);
template <>
std::string toString<float>(float value);
template <>
std::string toString<double>(double value);

// Base 16, zero-filled to the width of the type (2, 4, 8, 8, 16 digits), no
// "0x" prefix. unsigned long takes the 32-bit range (eight digits); a value
// beyond it raises boost::numeric::positive_overflow.
template <typename T>
std::string toHexString(T value, bool upperCase);

template <>
std::string toHexString<unsigned char>(unsigned char value, bool upperCase);
template <>
std::string toHexString<unsigned short>(unsigned short value, bool upperCase);
template <>
std::string toHexString<unsigned int>(unsigned int value, bool upperCase);
template <>
std::string toHexString<unsigned long>(unsigned long value, bool upperCase);
template <>
std::string toHexString<unsigned long long>(unsigned long long value, bool upperCase);
// The platform's notation of a pointer.
std::string toHexString(const void* pointer);

template <typename T>
T fromString(const std::string& text);

template <>
int fromString<int>(const std::string& text);
template <>
long fromString<long>(const std::string& text);
template <>
long long fromString<long long>(const std::string& text);
template <>
unsigned int fromString<unsigned int>(const std::string& text);
template <>
unsigned long fromString<unsigned long>(const std::string& text);
template <>
double fromString<double>(const std::string& text);
template <>
float fromString<float>(const std::string& text);

template <typename T>
T fromStringOrDefault(const std::string& text, T defaultValue);

template <>
int fromStringOrDefault<int>(const std::string& text, int defaultValue);
template <>
long fromStringOrDefault<long>(const std::string& text, long defaultValue);
template <>
long long fromStringOrDefault<long long>(const std::string& text, long long defaultValue);
template <>
unsigned int fromStringOrDefault<unsigned int>(const std::string& text, unsigned int defaultValue);
template <>
unsigned long fromStringOrDefault<unsigned long>(const std::string& text, unsigned long defaultValue);
template <>
double fromStringOrDefault<double>(const std::string& text, double defaultValue);
template <>
float fromStringOrDefault<float>(const std::string& text, float defaultValue);

// "true", "yes", "ja", "ok", "1" are true and "false", "no", "nein", "0" false,
// in any letter case; any other text (also with blanks around the word) throws
// boost::bad_lexical_cast with target type bool.
bool toBool(const std::string& text);
bool toBoolOrDefault(const std::string& text, bool defaultValue);

}  // namespace kavo::util

// Decoding of Base64 text (the standard alphabet of RFC 4648). CR and LF are
// skipped wherever they stand.
//
// The decoder is lenient on purpose: a character outside the alphabet is not
// reported and decodes like "/"; the caller judges the decoded bytes itself
// (the public key of a return transmission goes to the host's checker).
//   base64Decode("TWFu") == "Man"   base64Decode("TWE=") == "Ma"   base64Decode("TQ==") == "M"
//
// Throws std::runtime_error "Invalid source, size is not a multiple of 4" when
// the text (without CR and LF) ends inside a group of four, and "Invalid
// parameter" for a null buffer or text. Reentrant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kavo::util {

// The decoded bytes.
std::string base64Decode(const std::string& text);
// Decodes length characters of text into buffer, which must hold
// base64DecodedSize(length) bytes; returns the number of decoded bytes.
std::size_t base64DecodeInto(std::uint8_t* buffer, const char* text, std::size_t length);
// (length + 3) / 4 * 3 for a length that is a multiple of 4.
std::size_t base64DecodedSize(std::size_t length);

}  // namespace kavo::util

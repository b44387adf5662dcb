/*
 * Turns each group of four characters into three bytes through a table built at compile time. The
 * two decoding functions share one loop and differ in where its bytes go, a growing string or the
 * caller's buffer. Padded groups also deliver three bytes, so the number of bytes written can
 * exceed the number that counts.
 */
#include "util/Base64.h"

#include <array>
#include <stdexcept>

namespace kavo::util {

namespace {

constexpr std::uint8_t INVALID = 255;
// One above the largest digit value: its low six bits are zero, so padding adds no bits to the
// bytes built from it.
constexpr std::uint8_t PAD = 64;

constexpr std::array<std::uint8_t, 128> buildDecodeTable() {
    std::array<std::uint8_t, 128> table{};
    for (std::uint8_t& entry : table) {
        entry = INVALID;
    }
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i) {
        table[static_cast<std::uint8_t>(alphabet[i])] = i;
    }
    table['='] = PAD;
    return table;
}

constexpr std::array<std::uint8_t, 128> DECODE_TABLE = buildDecodeTable();

[[noreturn]] void throwNotMultipleOfFour() { throw std::runtime_error("Invalid source, size is not a multiple of 4"); }

// The cast keeps a negative char from becoming a wrong index; bytes from 0x80 up lie beyond the
// table.
unsigned valueOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? DECODE_TABLE[byte] : INVALID;
}

// Decodes text (CR and LF skipped) and hands every byte to out; returns the
// number of bytes that count (groups ending in "=" or "==" give fewer).
template <typename Out>
std::size_t decode(const char* text, std::size_t length, Out out) {
    char group[4];
    std::size_t collected = 0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            continue;
        }
        group[collected++] = c;
        if (collected < 4) {
            continue;
        }
        collected = 0;
        const unsigned w = valueOf(group[0]), x = valueOf(group[1]);
        const unsigned y = valueOf(group[2]), z = valueOf(group[3]);
        // "TWFu" gives 19, 22, 5, 46 and so the bytes 77, 97, 110. The masks and the narrowing to
        // eight bits cut 255 down to the same bits as 63.
        out(static_cast<std::uint8_t>((w << 2) | ((x >> 4) & 3)));
        out(static_cast<std::uint8_t>((x << 4) | ((y >> 2) & 15)));
        out(static_cast<std::uint8_t>((y << 6) | (z & 63)));
        if (group[2] == '=' && group[3] == '=') {
            counted += 1;
        } else if (group[3] == '=') {
            counted += 2;
        } else {
            counted += 3;
        }
    }
    // Found only at the end, when the complete groups have already gone to out.
    if (collected != 0) {
        throwNotMultipleOfFour();
    }
    return counted;
}

}  // namespace

std::string base64Decode(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    const std::size_t counted =
        decode(text.data(), text.size(), [&bytes](std::uint8_t b) { bytes.push_back(static_cast<char>(b)); });
    // Cuts off the filler bytes of a padded last group: "TQ==" delivers three bytes and keeps one.
    bytes.resize(counted);
    return bytes;
}

// The buffer needs room for the filler bytes too, not just for the count returned. After an
// exception it may be partly written.
std::size_t base64DecodeInto(std::uint8_t* buffer, const char* text, std::size_t length) {
    if (buffer == nullptr || text == nullptr) {
        throw std::runtime_error("Invalid parameter");
    }
    std::size_t written = 0;
    return decode(text, length, [buffer, &written](std::uint8_t b) { buffer[written++] = b; });
}

// Looks at the length alone, so padding is not deducted and line breaks count as characters: 8
// gives 6.
std::size_t base64DecodedSize(std::size_t length) {
    if (length % 4 != 0) {
        throwNotMultipleOfFour();
    }
    return (length + 3) / 4 * 3;
}

}  // namespace kavo::util

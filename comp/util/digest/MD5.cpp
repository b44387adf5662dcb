/*
 * Computes MD5 over data that may arrive in pieces of any size. update gathers bytes in a 64-byte
 * block and hands each full block to transform, which folds it into the four state words. finish
 * pads through update, puts the message length at the end of the block and writes the state out as
 * the digest. The bit count serves both as the message length and as the fill level of the block,
 * so the two cannot drift apart.
 */
#include "util/digest/MD5.h"

#include <cstring>

namespace kavo::digest {

namespace {

constexpr std::uint32_t INITIAL_STATE[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// One 0x80 byte followed by zeros. 64 bytes are enough, as that is the longest padding finish asks
// for.
constexpr std::uint8_t PADDING[64] = {0x80};

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr unsigned SHIFTS[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

constexpr std::uint32_t CONSTANTS[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// n must be from 1 to 31, since a shift by 32 is undefined; the values in SHIFTS run from 4 to 23.
std::uint32_t rotateLeft(std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// Shifting makes the byte order independent of the host: 0x67452301 becomes 01 23 45 67.
void encodeLittleEndian(std::uint32_t word, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
}

std::uint32_t decodeLittleEndian(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

}  // namespace

MD5::MD5() : bitCount_{0, 0}, block_{}, digest_{} { std::memcpy(state_, INITIAL_STATE, sizeof state_); }

void MD5::update(const std::uint8_t* data, std::size_t length) {
    // Bytes already waiting in the block: the bit count divided by 8, modulo 64.
    std::size_t index = (bitCount_[0] >> 3) & 0x3F;
    const std::uint64_t bits =
        ((static_cast<std::uint64_t>(bitCount_[1]) << 32) | bitCount_[0]) + static_cast<std::uint64_t>(length) * 8;
    bitCount_[0] = static_cast<std::uint32_t>(bits);
    bitCount_[1] = static_cast<std::uint32_t>(bits >> 32);

    std::size_t done = 0;
    const std::size_t room = 64 - index;
    // On a fresh object, 100 bytes fill and transform one block, the loop finds no second full
    // one, and 36 bytes are left waiting. Later full blocks are read straight from the caller's
    // data without a copy.
    if (length >= room) {
        std::memcpy(block_ + index, data, room);
        transform(block_);
        for (done = room; done + 63 < length; done += 64) {
            transform(data + done);
        }
        index = 0;
    }
    // With length 0 nothing is copied, so data is not read at all.
    if (length > done) {
        std::memcpy(block_ + index, data + done, length - done);
    }
}

void MD5::update(const std::uint8_t* data, std::size_t offset, std::size_t length) { update(data + offset, length); }

MD5::Digest MD5::finish() {
    std::uint8_t bits[8];
    // The length must be saved before the padding, because update counts the padding bytes too.
    encodeLittleEndian(bitCount_[0], bits);
    encodeLittleEndian(bitCount_[1], bits + 4);
    const std::size_t index = (bitCount_[0] >> 3) & 0x3F;
    // Fills up to byte 56, leaving eight for the count. With 3 bytes waiting it adds 53; with 60
    // it adds 60, four to complete this block and 56 in the next. At least one byte is added, so
    // the 0x80 marker is never left out.
    update(PADDING, index < 56 ? 56 - index : 120 - index);
    // The count goes straight into the block, not through update: the bit
    // count keeps pointing at the padded end, where a later update continues.
    std::memcpy(block_ + 56, bits, 8);
    transform(block_);
    for (int i = 0; i < 4; ++i) {
        encodeLittleEndian(state_[i], digest_.data() + 4 * i);
    }
    return digest_;
}

MD5::Digest MD5::digest(const std::uint8_t* data, std::size_t offset, std::size_t length) {
    update(data, offset, length);
    return finish();
}

// Looks at the stored digests only, which are all zero until finish has run; two unfinished
// objects compare equal whatever they were fed.
int MD5::compare(const MD5& other) const {
    const int order = std::memcmp(digest_.data(), other.digest_.data(), digest_.size());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void MD5::transform(const std::uint8_t* block) {
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = decodeLittleEndian(block + 4 * i);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (unsigned i = 0; i < 64; ++i) {
        std::uint32_t f;
        unsigned g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // Each round visits all sixteen words in its own order: this one starts 1, 6, 11, the
            // next 5, 8, 11 and the last 0, 7, 14.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const std::uint32_t rotated = rotateLeft(a + f + CONSTANTS[i] + words[g], SHIFTS[i]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    // The result is added to the old state rather than replacing it, which chains each block to
    // those before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

}  // namespace kavo::digest

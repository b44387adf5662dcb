// MD5 digests after RFC 1321.
//
// finish() does not reset the object: a later update() continues from the
// padded state, so successive digest() calls on one object chain the messages
// with their paddings (the random seed relies on that to mix its inputs). For
// the MD5 of a single message use a fresh object:
//   MD5().digest(bytes, 0, n)   is the RFC 1321 digest of those n bytes
//
// An MD5 object belongs to one thread. Never throws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavo::digest {

class MD5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    MD5();
    virtual ~MD5() = default;

    void update(const std::uint8_t* data, std::size_t length);
    void update(const std::uint8_t* data, std::size_t offset, std::size_t length);
    // Pads, appends the bit count and transforms; returns the digest and keeps
    // it for compare().
    Digest finish();
    // update() followed by finish().
    Digest digest(const std::uint8_t* data, std::size_t offset, std::size_t length);
    // Byte-wise comparison of the last digests: -1, 0 or 1.
    int compare(const MD5& other) const;

private:
    void transform(const std::uint8_t* block);

    // Message bits fed in so far, low word first.
    std::uint32_t bitCount_[2];
    std::uint32_t state_[4];
    std::uint8_t block_[64];
    Digest digest_;
};

}  // namespace kavo::digest

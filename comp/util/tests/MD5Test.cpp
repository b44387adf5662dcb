/*
 * Checks MD5 digests against known hex values, for whole messages and for the same bytes fed in
 * pieces or from an offset. A call of digest() with a message feeds it and finishes in one step,
 * while a run of update() calls needs a closing finish(). The object keeps its state after
 * finishing, so each independent message gets a fresh MD5.
 */
#include "util/digest/MD5.h"

#include <gtest/gtest.h>

#include <string>

using kavo::digest::MD5;

namespace {

const std::uint8_t* bytesOf(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// The high nibble goes first: 0xd4 gives HEX[13], then HEX[4], so "d4".
std::string hex(const MD5::Digest& digest) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : digest) {
        out.push_back(HEX[b >> 4]);
        out.push_back(HEX[b & 15]);
    }
    return out;
}

struct Message {
    std::string text;
    std::string md5;
};

// The test suite of RFC 1321, and messages around the block and padding edges.
const Message MESSAGES[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
    {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
    {std::string(63, 'x'), "7dc2ca208106a2f703567bdff99d8981"},
    {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
    {std::string(65, 'x'), "1bc932052302d074bdec39795fe00cf6"},
};

}  // namespace

// A padded message ends with one 0x80 byte and eight length bytes. 55 bytes just fit one 64-byte
// block (55 + 1 + 8 = 64), while 56 need a second one.
TEST(MD5, Rfc1321TestSuite) {
    for (const Message& m : MESSAGES) {
        SCOPED_TRACE(m.text);
        MD5 md5;
        EXPECT_EQ(m.md5, hex(md5.digest(bytesOf(m.text), 0, m.text.size())));
    }
}

TEST(MD5, PiecesAndOffsetsGiveTheSameDigest) {
    const std::string million(1000000, 'a');
    MD5 whole;
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", hex(whole.digest(bytesOf(million), 0, million.size())));

    // Sizes such as 7, 63 and 65 leave a partial block between calls, 64 does not. std::min clips
    // the last piece: with 7, the last call passes one byte, as 7 * 142857 is 999999.
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{7}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{1000}}) {
        SCOPED_TRACE(piece);
        MD5 md5;
        for (std::size_t pos = 0; pos < million.size(); pos += piece) {
            md5.update(bytesOf(million), pos, std::min(piece, million.size() - pos));
        }
        EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", hex(md5.finish()));
    }
    const std::string framed = "<<abc>>";
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", hex(MD5().digest(bytesOf(framed), 2, 3)));
}

TEST(MD5, FinishDoesNotReset) {
    const std::string abc = "abc";
    MD5 chained;
    const MD5::Digest first = chained.digest(bytesOf(abc), 0, abc.size());
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", hex(first));
    // the second message continues from the padded state of the first
    const MD5::Digest second = chained.digest(bytesOf(abc), 0, abc.size());
    EXPECT_NE(first, second);
    EXPECT_NE(first, chained.finish());

    // the chain is deterministic
    MD5 again;
    again.digest(bytesOf(abc), 0, abc.size());
    EXPECT_EQ(second, again.digest(bytesOf(abc), 0, abc.size()));
}

// 0x0c sorts below 0x90 only if bytes compare as unsigned; as signed bytes, 0x90 would be negative
// and the result would turn round.
TEST(MD5, CompareOrdersTheLastDigests) {
    MD5 a, b, c;
    a.digest(bytesOf("a"), 0, 1);    // 0cc1...
    b.digest(bytesOf("abc"), 0, 3);  // 9001...
    c.digest(bytesOf("abc"), 0, 3);
    EXPECT_EQ(-1, a.compare(b));
    EXPECT_EQ(1, b.compare(a));
    EXPECT_EQ(0, b.compare(c));
}

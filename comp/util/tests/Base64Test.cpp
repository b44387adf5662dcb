/*
 * Pins down the Base64 decoder: the bytes it produces, its leniency towards foreign characters and
 * line breaks, and the exact messages of its exceptions. Expected texts are mostly written by
 * hand, so the decoder is not checked against itself. The last test covers the variant that writes
 * into a caller's buffer, together with the function that gives the size for it.
 */
#include "util/Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace kavo::util;

namespace {

// Returns "" when nothing was thrown, which no expected message equals. Exceptions of other types
// pass through and fail the test.
std::string decodeError(const std::string& text) {
    try {
        base64Decode(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Base64, DecodesGroupsOfFour) {
    struct Case {
        std::string text, bytes;
    };
    // Zero bytes need the counting string constructor, because a literal would end at the first
    // one. For "+//+" the letters stand for 62, 63, 63, 62, whose bits regroup to FB FF FE.
    const Case cases[] = {
        {"", ""},
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"SGFsbG8sIFdlbHQh", "Hallo, Welt!"},
        {"+//+", "\xFB\xFF\xFE"},
        {"TW\r\nFu", "Man"},
        {"SGFs\r\nbG8s\r\nIFdl\nbHQh\r\n", "Hallo, Welt!"},
        {"\r\n", ""},
        {"AAAA", std::string(3, '\0')},
        {"====", std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.bytes, base64Decode(c.text));
    }
}

TEST(Base64, ForeignCharactersDecodeLikeTheLastLetter) {
    // no exception: a character outside the alphabet gives the bits of "/"
    for (const std::string foreign : {"!", "-", "\xC3", "\x7F", " "}) {
        SCOPED_TRACE(foreign);
        const std::string decoded = base64Decode("TW" + foreign + "u");
        EXPECT_EQ(3u, decoded.size());
        EXPECT_EQ(base64Decode("TW/u"), decoded);
    }
    EXPECT_EQ("Mo\xEE", base64Decode("TW/u"));
}

TEST(Base64, IncompleteGroupsThrow) {
    // Line breaks do not count: "TWFuTW=\n" has eight characters but only seven that matter, so it
    // throws as well.
    for (const char* text : {"TWF", "T", "TWFuT", "TWF\r\n", "TWFuTW=\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ("Invalid source, size is not a multiple of 4", decodeError(text));
    }
}

TEST(Base64, DecodeIntoABufferAndItsSize) {
    EXPECT_EQ(6u, base64DecodedSize(8));
    EXPECT_EQ(0u, base64DecodedSize(0));
    try {
        base64DecodedSize(6);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Invalid source, size is not a multiple of 4", e.what());
    }

    const std::string text = "SGFs\r\nbG8=";
    // The text has 10 characters including its line break, and a size that is no multiple of 4
    // throws, so 12 is asked for. The buffer is larger than the result, hence the cut at written
    // below.
    std::vector<std::uint8_t> buffer(base64DecodedSize(12), 0xAA);
    const std::size_t written = base64DecodeInto(buffer.data(), text.data(), text.size());
    EXPECT_EQ(5u, written);
    EXPECT_EQ("Hallo", std::string(buffer.begin(), buffer.begin() + static_cast<long>(written)));

    // One pointer is null at a time, so each must be checked on its own.
    for (const bool nullBuffer : {true, false}) {
        SCOPED_TRACE(nullBuffer);
        try {
            base64DecodeInto(nullBuffer ? nullptr : buffer.data(), nullBuffer ? "TWFu" : nullptr, 4);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Invalid parameter", e.what());
        }
    }
    try {
        base64DecodeInto(buffer.data(), "TWFuT", 5);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Invalid source, size is not a multiple of 4", e.what());
    }
}

/*
 * Pins down how the UTF-8 helpers count, decode and cut text by characters, and what they do with
 * text they do not accept. Length and substring then work by bytes, while decoding returns
 * UTF8_KEIN_ZEICHEN. Characters of up to three bytes are accepted; a four-byte sequence is treated
 * as invalid.
 */
#include "tamrinrules/formats/Utf8Zeichen.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tamrinrules_37_0;

namespace {

// The characters start at bytes 0 (G), 1 (r), 2 (ö), 4 (ß) and 6 (e).
const std::string GROESSE =
    "Gr\xC3\xB6\xC3\x9F"
    "e";  // "Größe", 7 bytes

}  // namespace

TEST(Utf8Zeichen, LaengeZaehltZeichenOderBeiUngueltigemTextBytes) {
    const struct {
        const char* name;
        std::string text;
        int expected;
    } cases[] = {
        {"leer", "", 0},
        {"ascii", "abc", 3},
        {"zwei Zwei-Byte-Zeichen", GROESSE, 5},
        {"Euro, drei Bytes", "\xE2\x82\xAC", 1},
        {"ISO-8859-15 ue, kein UTF-8", "\xFC", 1},
        {"ISO-Text mit mehreren Bytes",
         "Pr\xFC"
         "fziffer",
         10},
        {"vier Byte (jenseits U+FFFF)", "a\xF0\x9F\x98\x80", 5},
        {"Folgebyte am Anfang",
         "\x80"
         "ab",
         3},
        {"abgeschnittene Sequenz am Ende", "ab\xC3", 3},
        {"abgeschnittene Drei-Byte-Sequenz", "\xE2\x82", 2},
        {"falsches Folgebyte",
         "\xC3"
         "a",
         2},
        {"ueberlange Form wird angenommen",
         "\xC0\x80"
         "a",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The overlong C0 80 counts as one character, so with the a behind it the length is 2 and
        // not the byte count 3.
        EXPECT_EQ(c.expected, getUtf8Laenge(c.text));
    }
}

TEST(Utf8Zeichen, DecodeRuecktNurBeiGueltigemZeichenVor) {
    // Byte 2 is the first byte of ö. Each two-byte character moves pos on by two, so the second
    // call carries on where the first stopped.
    unsigned int pos = 2;
    EXPECT_EQ(0x00F6, decodeUtf8Zeichen(pos, GROESSE));  // ö
    EXPECT_EQ(4u, pos);
    EXPECT_EQ(0x00DF, decodeUtf8Zeichen(GROESSE, pos));  // ß, other argument order
    EXPECT_EQ(6u, pos);

    const std::string euro = "\xE2\x82\xAC";
    pos = 0;
    EXPECT_EQ(0x20AC, decodeUtf8Zeichen(pos, euro));
    EXPECT_EQ(3u, pos);

    // At the end the position becomes the largest unsigned value.
    EXPECT_EQ(UTF8_KEIN_ZEICHEN, decodeUtf8Zeichen(pos, euro));
    // The return value is the same at the end and for an invalid sequence; only the position tells
    // the two apart.
    EXPECT_EQ(std::numeric_limits<unsigned int>::max(), pos);

    // Invalid sequences leave the position where it was.
    const struct {
        std::string text;
        unsigned int start;
    } ungueltig[] = {
        {"\x80", 0},
        {"a\xBF", 1},
        {"\xF0\x9F\x98\x80", 0},
        {"\xC3", 0},
        {"\xE2\x82", 0},
        {"\xC3"
         "a",
         0},
    };
    for (const auto& c : ungueltig) {
        SCOPED_TRACE(c.text);
        // The decoder may write to its position argument, so it gets a copy and c.start remains
        // for the comparison.
        unsigned int p = c.start;
        EXPECT_EQ(UTF8_KEIN_ZEICHEN, decodeUtf8Zeichen(p, c.text));
        EXPECT_EQ(c.start, p);
    }
}

TEST(Utf8Zeichen, TeilstringNachZeichen) {
    const struct {
        const char* name;
        std::string text;
        // For valid UTF-8, start and count are characters: start 1 and count 3 in GROESSE cover
        // bytes 1 to 5.
        unsigned start;
        unsigned count;
        std::string expected;
    } cases[] = {
        {"r, oe, sz", GROESSE, 1, 3, "r\xC3\xB6\xC3\x9F"},
        {"ganzes Wort", GROESSE, 0, 100, GROESSE},
        {"Start hinter dem Ende", GROESSE, 9, 2, ""},
        {"Start am letzten Zeichen", GROESSE, 4, 5, "e"},
        {"Anzahl 0", GROESSE, 1, 0, ""},
        {"leerer Text", "", 0, 5, ""},
        {"Ueberlauf von start + count", GROESSE, 3, std::numeric_limits<unsigned>::max(),
         "\xC3\x9F"
         "e"},
        {"Euro bleibt drei Bytes",
         "a\xE2\x82\xAC"
         "b",
         1, 1, "\xE2\x82\xAC"},
        // Not UTF-8: measured by bytes, so cut by bytes.
        {"ISO-Text nach Bytes",
         "Pr\xFC"
         "fziffer",
         1, 3,
         "r\xFC"
         "f"},
        {"ISO-Text, Start hinter dem Ende", "\xFC", 1, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the overflow case, 3 plus the largest unsigned value would wrap round to 2, an end
        // before the start; the expected result is still the whole rest of the text.
        EXPECT_EQ(c.expected, getUtf8Teilstring(c.text, c.start, c.count));
    }
}

/*
 * Decodes UTF-8 one character at a time and builds counting and cutting on that decoder. Callers
 * hold a byte position that each successful decode moves to the next character, so they loop until
 * it reaches the text's size. One invalid sequence anywhere switches the whole text to byte units,
 * in the length as in the substring.
 */
#include "tamrinrules/formats/Utf8Zeichen.h"

#include <limits>

namespace tamrinrules_37_0 {

std::uint16_t decodeUtf8Zeichen(unsigned int& pos, std::string_view text) {
    if (pos >= text.size()) {
        pos = std::numeric_limits<unsigned int>::max();
        return UTF8_KEIN_ZEICHEN;
    }
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        pos += 1;
        return lead;
    }
    unsigned folgeBytes = 0;
    std::uint32_t wert = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        folgeBytes = 1;
        wert = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        folgeBytes = 2;
        wert = lead & 0x0F;
    } else {
        // A continuation byte in lead position, or a four-byte (or longer) lead.
        return UTF8_KEIN_ZEICHEN;
    }
    // pos + folgeBytes is the index of the last byte needed. Widening to size_t first keeps the
    // sum from wrapping where size_t is wider than unsigned.
    if (static_cast<std::size_t>(pos) + folgeBytes >= text.size()) {
        return UTF8_KEIN_ZEICHEN;
    }
    for (unsigned i = 1; i <= folgeBytes; ++i) {
        const unsigned char folge = static_cast<unsigned char>(text[pos + i]);
        if (folge < 0x80 || folge > 0xBF) {
            return UTF8_KEIN_ZEICHEN;
        }
        // Each following byte adds six bits: C3 B6 gives 3 * 64 + 54 = 246 (0xF6). Three bytes
        // reach at most 0xFFFF, so the cast below loses nothing.
        wert = wert * 64 + (folge & 0x3F);
    }
    pos += 1 + folgeBytes;
    return static_cast<std::uint16_t>(wert);
}

std::uint16_t decodeUtf8Zeichen(std::string_view text, unsigned int& pos) { return decodeUtf8Zeichen(pos, text); }

int getUtf8Laenge(std::string_view text) {
    int anzahl = 0;
    unsigned int pos = 0;
    while (pos < text.size()) {
        // A failed decode leaves pos unchanged, so the loop must be left here or it would never
        // end.
        if (decodeUtf8Zeichen(pos, text) == UTF8_KEIN_ZEICHEN) {
            return static_cast<int>(text.size());
        }
        ++anzahl;
    }
    return anzahl;
}

namespace {

// Writes the shortest form, so an overlong C1 81 in the source is cut out as the single byte 41.
void haengeAn(std::string& ziel, std::uint16_t c) {
    if (c < 0x80) {
        ziel += static_cast<char>(c);
    } else if (c < 0x800) {
        ziel += static_cast<char>(0xC0 | (c >> 6));
        ziel += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        ziel += static_cast<char>(0xE0 | (c >> 12));
        ziel += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ziel += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool istGueltigesUtf8(const std::string& text) {
    unsigned int pos = 0;
    while (pos < text.size()) {
        if (decodeUtf8Zeichen(pos, text) == UTF8_KEIN_ZEICHEN) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string getUtf8Teilstring(const std::string& text, unsigned start, unsigned count) {
    if (!istGueltigesUtf8(text)) {
        // Measured by bytes (getUtf8Laenge), so cut by bytes as well.
        return start < text.size() ? text.substr(start, count) : std::string();
    }
    std::string ergebnis;
    // Caps the end at the largest unsigned value, since a wrapped sum would end the loop too
    // early.
    const unsigned grenze =
        count > std::numeric_limits<unsigned>::max() - start ? std::numeric_limits<unsigned>::max() : start + count;
    unsigned int pos = 0;
    // Characters differ in width, so those before start must be decoded too, to find where it
    // begins.
    for (unsigned i = 0; i < grenze && pos < text.size(); ++i) {
        const std::uint16_t c = decodeUtf8Zeichen(pos, text);
        if (i >= start) {
            haengeAn(ergebnis, c);
        }
    }
    return ergebnis;
}

}  // namespace tamrinrules_37_0

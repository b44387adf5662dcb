// Counting and cutting UTF-8 texts by characters. Length checks of formats,
// the runtime's formal check, the rule operators on texts and the field
// metadata use these functions when a data kind's texts are UTF-8.
//
// Characters are 16-bit code points: sequences of one to three bytes are
// decoded, overlong forms included; four-byte sequences, stray continuation
// bytes and sequences cut off at the end are invalid. A text holding anything
// invalid is measured and cut by bytes instead, so length and substring stay
// consistent with each other. Pure functions; nothing throws.
//
//   getUtf8Laenge("Gr\xC3\xB6\xC3\x9F" "e")                 == 5
//   getUtf8Laenge("\xFC")                                    == 1  (the byte count)
//   getUtf8Teilstring("Gr\xC3\xB6\xC3\x9F" "e", 1, 3)         == "r\xC3\xB6\xC3\x9F"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrinrules_37_0 {

// Marks "no character": an invalid sequence, or a position at or past the end.
const std::uint16_t UTF8_KEIN_ZEICHEN = 0xFFFF;

// The code point at byte position `pos`, advancing `pos` past it. At or past
// the end `pos` becomes the largest unsigned value; for an invalid sequence
// `pos` stays where it was. Both return UTF8_KEIN_ZEICHEN then.
std::uint16_t decodeUtf8Zeichen(unsigned int& pos, std::string_view text);
std::uint16_t decodeUtf8Zeichen(std::string_view text, unsigned int& pos);

// The number of characters; the byte length when the text is not valid UTF-8.
int getUtf8Laenge(std::string_view text);

// The characters start .. start + count - 1, UTF-8 encoded; empty when start
// lies beyond the last character. A text that is not valid UTF-8 is cut by
// bytes, like getUtf8Laenge counts it.
std::string getUtf8Teilstring(const std::string& text, unsigned start, unsigned count);

}  // namespace tamrinrules_37_0

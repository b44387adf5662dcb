/*
 * Searches, cuts and rewrites UTF-8 texts held in std::string, with byte offsets as positions.
 * Functions that take a character set first decode it into a list of code points, then walk the
 * text with decodeNext, which moves the position on. Searches for a whole substring work on the
 * bytes. The splitting and removing functions build on these searches and use nextCharacterStart
 * to step over a complete character. The functions share no mutable state, and only the four that
 * split off or take a part change the text passed to them.
 */
#include "util/StringUtil.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <cstring>
#include <locale>

namespace kavo::util {

namespace {

using CodePointSet = std::vector<CodePoint>;

// False when the set is not valid UTF-8.
bool decodeSet(const std::string& set, CodePointSet& out) {
    // Checking the whole set first keeps out empty on failure, so a caller never works with half a
    // set.
    if (!isValidUtf8(set)) {
        return false;
    }
    std::size_t pos = 0;
    while (pos < set.size()) {
        out.push_back(decodeNext(set, pos));
    }
    return true;
}

bool contains(const CodePointSet& set, CodePoint cp) { return std::find(set.begin(), set.end(), cp) != set.end(); }

bool isAsciiDigit(CodePoint cp) { return cp >= '0' && cp <= '9'; }

bool isAsciiLetter(CodePoint cp) { return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'); }

// Decodes, tests and re-encodes one character at a time. The loop ends only because decodeNext
// also moves pos past bytes it cannot decode.
template <typename Keep>
std::string filter(const std::string& text, Keep keep) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const CodePoint cp = decodeNext(text, pos);
        if (cp != NO_CHARACTER && keep(cp)) {
            appendUtf8(out, cp);
        }
    }
    return out;
}

// The value 0 to 15 of a hexadecimal digit in either case, -1 for another character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Both functions of the scramble pair must use the same front mask; a text scrambled with another
// value no longer reads back.
constexpr unsigned char SCRAMBLE_MASK_FRONT = 0x5A;
constexpr unsigned char SCRAMBLE_MASK_MIRROR = 0xA5;

}  // namespace

std::size_t findFirstOf(const std::string& text, const std::string& set, std::size_t start) {
    CodePointSet cps;
    if (!decodeSet(set, cps) || cps.empty()) {
        return std::string::npos;
    }
    std::size_t pos = start;
    while (pos < text.size()) {
        // Kept because decodeNext moves pos to the next character, while the result is the start
        // of this one.
        const std::size_t here = pos;
        const CodePoint cp = decodeNext(text, pos);
        if (cp != NO_CHARACTER && contains(cps, cp)) {
            return here;
        }
    }
    return std::string::npos;
}

std::size_t findFirstNotOf(const std::string& text, const std::string& set, std::size_t start) {
    CodePointSet cps;
    if (!decodeSet(set, cps)) {
        return std::string::npos;
    }
    if (cps.empty()) {
        return 0;
    }
    std::size_t pos = start;
    while (pos < text.size()) {
        const std::size_t here = pos;
        const CodePoint cp = decodeNext(text, pos);
        // An undecodable character cannot be in the set, so it counts as a hit.
        if (cp == NO_CHARACTER || !contains(cps, cp)) {
            return here;
        }
    }
    return std::string::npos;
}

std::size_t findLastOf(const std::string& text, const std::string& set, std::size_t start) {
    CodePointSet cps;
    if (!decodeSet(set, cps) || cps.empty()) {
        return std::string::npos;
    }
    // Scans forward to the end and remembers the latest match, so characters are decoded from
    // their first byte. start should therefore lie on a character boundary.
    std::size_t found = std::string::npos;
    std::size_t pos = start;
    while (pos < text.size()) {
        const std::size_t here = pos;
        const CodePoint cp = decodeNext(text, pos);
        if (cp != NO_CHARACTER && contains(cps, cp)) {
            found = here;
        }
    }
    return found;
}

std::size_t findLastNotOf(const std::string& text, const std::string& set, std::size_t start) {
    CodePointSet cps;
    if (!decodeSet(set, cps)) {
        return std::string::npos;
    }
    if (cps.empty()) {
        const std::size_t last = previousCharacterStart(text, std::string::npos);
        // The last character counts only if it begins at or after start.
        return last != std::string::npos && last >= start ? last : std::string::npos;
    }
    std::size_t found = std::string::npos;
    std::size_t pos = start;
    while (pos < text.size()) {
        const std::size_t here = pos;
        const CodePoint cp = decodeNext(text, pos);
        if (cp == NO_CHARACTER) {
            return std::string::npos;
        }
        if (!contains(cps, cp)) {
            found = here;
        }
    }
    return found;
}

std::size_t findLast(const std::string& text, const std::string& sub) {
    // A match of a valid UTF-8 text inside valid UTF-8 always starts on a
    // character boundary, so the byte search finds the last occurrence.
    return text.rfind(sub);
}

std::size_t findInFirst(const std::string& text, const std::string& sub, std::size_t n) {
    // Tested before the empty sub, so an empty text gives npos even when sub is empty too.
    if (text.empty() || n == 0) {
        return std::string::npos;
    }
    if (sub.empty()) {
        return 0;
    }
    // The match must lie completely within the first n characters: "cd" in "abcd" with n = 3 gives
    // npos. The offset also holds for text, since the part begins at byte 0.
    return utf8Left(text, n).find(sub);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare cuts the length to what text has, so a text shorter than the prefix is simply
    // unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test must come first, or the unsigned subtraction would wrap around for a short
    // text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string trim(const std::string& text, const std::string& blanks) {
    return rightTrim(leftTrim(text, blanks), blanks);
}

std::string leftTrim(const std::string& text, const std::string& blanks) {
    // A byte search suffices for ASCII blanks, since the bytes of a multi-byte UTF-8 character are
    // all 0x80 or above.
    const std::size_t first = text.find_first_not_of(blanks);
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string rightTrim(const std::string& text, const std::string& blanks) {
    CodePointSet cps;
    if (!decodeSet(blanks, cps)) {
        return text;
    }
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t start = previousCharacterStart(text, end);
        std::size_t pos = start;
        const CodePoint cp = decodeNext(text, pos);
        // The character must end exactly at end; otherwise the tail is a broken sequence and is
        // kept.
        if (pos != end || cp == NO_CHARACTER || !contains(cps, cp)) {
            break;
        }
        end = start;
    }
    return text.substr(0, end);
}

std::string substringBefore(const std::string& text, const std::string& delimiter) {
    const std::size_t pos = text.find(delimiter);
    // A missing delimiter gives the whole text here and in the three functions below, so the
    // result does not show whether one was found.
    return pos == std::string::npos ? text : text.substr(0, pos);
}

std::string substringFrom(const std::string& text, const std::string& delimiter) {
    const std::size_t pos = text.find(delimiter);
    return pos == std::string::npos ? text : text.substr(pos);
}

std::string substringBeforeLast(const std::string& text, const std::string& delimiter) {
    const std::size_t pos = findLast(text, delimiter);
    return pos == std::string::npos ? text : text.substr(0, pos);
}

std::string substringAfterLast(const std::string& text, const std::string& delimiter) {
    // An empty delimiter would be found by rfind at the end of the text and give "", so it is
    // handled here.
    if (text.empty() || delimiter.empty()) {
        return text;
    }
    const std::size_t pos = text.rfind(delimiter);
    return pos == std::string::npos ? text : text.substr(pos + delimiter.size());
}

std::string splitOffHead(std::string& text, const std::string& delimiter) {
    const std::size_t pos = text.find(delimiter);
    if (pos == std::string::npos) {
        // Swapping with an empty string hands over the whole text and leaves text empty in one
        // step.
        std::string head;
        head.swap(text);
        return head;
    }
    std::string head = text.substr(0, pos);
    // Only one character is skipped, so repeated calls with a one-character delimiter walk through
    // the fields. "a" and "a," both return "a" and leave "", so the caller cannot tell them apart.
    const std::size_t rest = nextCharacterStart(text, pos);
    text.erase(0, rest == std::string::npos ? text.size() : rest);
    return head;
}

std::string splitOffTail(std::string& text, const std::string& delimiterChars) {
    const std::size_t pos = findLastOf(text, delimiterChars, 0);
    if (pos == std::string::npos) {
        std::string tail;
        tail.swap(text);
        return tail;
    }
    // The tail must be copied before the erase below removes it along with the delimiter.
    std::string tail = text.substr(nextCharacterStart(text, pos));
    text.erase(pos);
    return tail;
}

std::string takeLeft(std::string& text, std::size_t n) {
    // The part is copied out before text is overwritten with the rest.
    std::string taken = utf8Left(text, n);
    text = utf8DropLeft(text, n);
    return taken;
}

std::string takeRight(std::string& text, std::size_t n) {
    std::string taken = utf8Right(text, n);
    text = utf8DropRight(text, n);
    return taken;
}

std::vector<std::string> splitAtAnyOf(const std::string& text, const std::string& delimiterChars) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t next = findFirstOf(text, delimiterChars, pos);
        if (next == std::string::npos) {
            // pos may lie behind the end after a final delimiter, and substr would throw there.
            // With the limit it adds the empty last piece, so n delimiters give n + 1 pieces. A
            // set that is empty or not valid UTF-8 gives the whole text as one piece.
            pieces.push_back(text.substr(std::min(pos, text.size())));
            return pieces;
        }
        pieces.push_back(text.substr(pos, next - pos));
        pos = nextCharacterStart(text, next);
    }
}

std::string joinAlternatives(const std::vector<std::string>& texts) {
    if (texts.empty()) {
        return "{ leer! }";
    }
    std::string out = texts.front();
    for (std::size_t i = 1; i < texts.size(); ++i) {
        // Only the last text is joined with " oder ", so two texts give "a oder b" without a
        // comma.
        out += i + 1 == texts.size() ? " oder " : ", ";
        out += texts[i];
    }
    return out;
}

std::string ensurePrefix(const std::string& text, const std::string& prefix) {
    return startsWith(text, prefix) ? text : prefix + text;
}

std::string ensureSuffix(const std::string& text, const std::string& suffix) {
    return endsWith(text, suffix) ? text : text + suffix;
}

std::string substituteAll(const std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty()) {
        return text;
    }
    // Inserted text is not searched again, so a replacement may contain the search text without
    // looping.
    return boost::algorithm::replace_all_copy(text, search, replacement);
}

std::string removeAll(const std::string& text, const std::string& sub) {
    std::string out = text;
    if (sub.empty()) {
        return out;
    }
    // Each search starts again at the front, because a removal can form a new match before pos. In
    // "aabb" removing "ab" at 1 leaves "ab" at 0, which a search from 1 would miss.
    for (std::size_t pos = out.find(sub); pos != std::string::npos; pos = out.find(sub)) {
        out.erase(pos, sub.size());
    }
    return out;
}

std::string removeChar(const std::string& text, CodePoint codePoint) {
    std::string encoded;
    appendUtf8(encoded, codePoint);
    return removeAll(text, encoded);
}

std::string removeAnyOf(const std::string& text, const std::string& set) {
    std::string out = text;
    if (out.empty() || set.empty()) {
        return out;
    }
    std::size_t pos = 0;
    for (std::size_t found = findFirstOf(out, set, pos); found != std::string::npos;
         found = findFirstOf(out, set, pos)) {
        out.erase(found, nextCharacterStart(out, found) - found);
        // The search can go on from here, since everything before found has already been checked
        // against the set.
        pos = found;
    }
    return out;
}

std::string extractDigits(const std::string& text) { return filter(text, isAsciiDigit); }

std::string keepLettersAndDigits(const std::string& text) {
    return filter(text, [](CodePoint cp) { return isAsciiDigit(cp) || isAsciiLetter(cp); });
}

std::string keepLettersDigitsAndUmlauts(const std::string& text) {
    return filter(text, [](CodePoint cp) {
        switch (cp) {
            case 0x00C4:
            case 0x00D6:
            case 0x00DC:
            case 0x00DF:
            case 0x00E4:
            case 0x00F6:
            case 0x00FC:
                return true;
            default:
                return isAsciiDigit(cp) || isAsciiLetter(cp);
        }
    });
}

bool hasByteOrderMark(const char* bytes) {
    if (bytes == nullptr) {
        return false;
    }
    // The marks are compared as zero-terminated texts, so a mark containing a zero byte could not
    // be added to this list.
    static const char* const MARKS[] = {
        "\xEF\xBB\xBF",      // UTF-8
        "\xFE\xFF",          // UTF-16 big-endian
        "\xFF\xFE",          // UTF-16 little-endian
        "\xF7\x64\x4C",      // UTF-1
        "\x2B\x2F\x76\x38",  // UTF-7 (four variants)
        "\x2B\x2F\x76\x39", "\x2B\x2F\x76\x2B", "\x2B\x2F\x76\x2F",
        "\xDD\x73\x66\x73",  // UTF-EBCDIC
    };
    for (const char* mark : MARKS) {
        // strncmp stops at the terminator of the byte text, so a short text
        // never reads beyond its end.
        if (std::strncmp(bytes, mark, std::strlen(mark)) == 0) {
            return true;
        }
    }
    return false;
}

std::string urlEncode(const std::string& text) {
    static const std::string RESERVED = "$&+,/:;=?@ #%";
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Without the unsigned cast, bytes from 0x80 could be negative where char is signed, and
        // the shift below would index outside HEX. "ä" in UTF-8 becomes "%C3%A4" and a space
        // "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || RESERVED.find(c) != std::string::npos) {
            out.push_back('%');
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string urlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // At the end of the text fewer than two characters may follow the percent sign. A final
        // "%4" is read as the single digit 4.
        const std::size_t available = std::min<std::size_t>(2, text.size() - i - 1);
        int value = 0;
        for (std::size_t k = 1; k <= available; ++k) {
            const int digit = hexValue(text[i + k]);
            if (digit < 0) {
                // Stops at the first non-digit but keeps the value so far, and both characters are
                // still skipped: "%4G" writes byte 4 and "%zz" byte 0. A plus sign is copied as it
                // is, not turned into a space.
                break;
            }
            value = value * 16 + digit;
        }
        out.push_back(static_cast<char>(value));
        i += available;
    }
    return out;
}

std::string decimalPointText() {
    // Reads the global locale on each call, so the result follows a later std::locale::global.
    return std::string(1, std::use_facet<std::numpunct<char>>(std::locale()).decimal_point());
}

std::string scrambleText(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    const std::size_t n = text.size();
    // Even positions hold the text in order, odd positions the text from its end. "AB" gives A and
    // B with the front mask at 0 and 2, B and A with the mirror mask at 1 and 3.
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(text[i]) ^ SCRAMBLE_MASK_FRONT));
        out.push_back(static_cast<char>(static_cast<unsigned char>(text[n - 1 - i]) ^ SCRAMBLE_MASK_MIRROR));
    }
    return out;
}

std::string unscrambleText(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 2);
    // Reads only the even positions, which hold the complete text; the mirror bytes are not
    // compared. A single byte left over at the end is ignored.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(text[i]) ^ SCRAMBLE_MASK_FRONT));
    }
    return out;
}

}  // namespace kavo::util

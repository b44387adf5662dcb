/*
 * Decodes and encodes UTF-8 held in byte strings, and builds checking, counting, cutting and
 * reversing on top of that. A lead byte announces a length, decodeNext verifies the continuation
 * bytes and moves the caller's position by at least one byte while it is inside the text, so the
 * loops here come to an end. The cutting functions decode the whole text into a vector of code
 * points and encode a slice of it again. The two functions that step to a neighbouring character
 * judge single bytes and do not decode. Nothing is kept between calls.
 */
#include "util/Utf8.h"

#include <algorithm>
#include <vector>

namespace kavo::util {

namespace {

constexpr CodePoint COMBINING_CIRCUMFLEX = 0x0302;
constexpr CodePoint COMBINING_CARON = 0x030C;

bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Length of the sequence announced by a lead byte; 0 for a byte that cannot
// start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC0 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    // Continuation bytes and bytes from 0xF0 up end here, so a four-byte sequence is met as four
    // undecodable bytes, one after the other.
    return 0;
}

std::vector<CodePoint> decodeAll(const std::string& text) {
    std::vector<CodePoint> out;
    // The byte count is an upper bound, since each decoded entry uses up at least one byte.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(decodeNext(text, pos));
    }
    return out;
}

// Encodes the half-open range [from, to). Callers must pass from <= to <= codePoints.size(); the
// subtraction below would wrap otherwise.
std::string encode(const std::vector<CodePoint>& codePoints, std::size_t from, std::size_t to) {
    std::string out;
    out.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        appendUtf8(out, codePoints[i]);
    }
    return out;
}

}  // namespace

CodePoint decodeNext(const std::string& text, std::size_t& pos) {
    if (pos >= text.size()) {
        pos = std::string::npos;
        return NO_CHARACTER;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = sequenceLength(lead);
    if (length == 1) {
        ++pos;
        return lead;
    }
    // pos is below the size here, so the subtraction cannot wrap, and no byte past the end is read
    // below.
    if (length == 0 || text.size() - pos < length) {
        ++pos;
        return NO_CHARACTER;
    }
    // Keeps the payload bits of the lead byte. For the euro sign E2 82 AC, 0xE2 gives 2, then 0x82
    // makes it 0x82 and 0xAC makes it 0x20AC.
    unsigned value = lead & (length == 2 ? 0x1Fu : 0x0Fu);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(next)) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read afresh:
            // C3 41 yields NO_CHARACTER and then "A".
            ++pos;
            return NO_CHARACTER;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    pos += length;
    return static_cast<CodePoint>(value);
}

void appendUtf8(std::string& out, CodePoint codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

void writeUtf8(std::ostream& out, CodePoint codePoint) {
    std::string bytes;
    appendUtf8(bytes, codePoint);
    out << bytes;
}

std::size_t nextCharacterStart(const std::string& text, std::size_t pos) {
    if (pos >= text.size()) {
        return std::string::npos;
    }
    std::size_t length = sequenceLength(static_cast<unsigned char>(text[pos]));
    // A byte that cannot start a character counts as one position, so that callers still advance.
    if (length == 0) {
        length = 1;
    }
    // A truncated sequence at the end must not send callers past the text.
    return std::min(pos + length, text.size());
}

std::size_t previousCharacterStart(const std::string& text, std::size_t pos) {
    if (pos == std::string::npos || pos > text.size()) {
        pos = text.size();
    }
    if (pos == 0) {
        return std::string::npos;
    }
    const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byteAt(pos - 1) < 0x80) {
        return pos - 1;
    }
    // Looks back for a lead byte at the distance its own length demands. In "aß" (61 C3 9F) from
    // position 3, the byte at 1 announces two bytes, so the result is 1. With no matching lead the
    // step is a single byte.
    if (pos >= 2 && sequenceLength(byteAt(pos - 2)) == 2) {
        return pos - 2;
    }
    if (pos >= 3 && sequenceLength(byteAt(pos - 3)) == 3) {
        return pos - 3;
    }
    return pos - 1;
}

bool isValidUtf8(const std::string& text, std::size_t& errorPos) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[pos]));
        decodeNext(text, pos);
        // A failed decode advances by one byte, which differs from an announced length of 2 or 3.
        // Comparing the advance instead of the result lets an encoded U+FFFF pass, although it
        // decodes to the value of NO_CHARACTER.
        if (length == 0 || pos - start != length) {
            errorPos = start;
            return false;
        }
    }
    errorPos = std::string::npos;
    return true;
}

bool isValidUtf8(const std::string& text) {
    std::size_t errorPos = 0;
    return isValidUtf8(text, errorPos);
}

std::size_t utf8Length(const std::string& text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (decodeNext(text, pos) == NO_CHARACTER) {
            return text.size();
        }
        ++count;
    }
    return count;
}

std::string utf8Left(const std::string& text, std::size_t n) {
    const std::vector<CodePoint> cps = decodeAll(text);
    return encode(cps, 0, std::min(n, cps.size()));
}

std::string utf8DropLeft(const std::string& text, std::size_t n) {
    const std::vector<CodePoint> cps = decodeAll(text);
    return encode(cps, std::min(n, cps.size()), cps.size());
}

std::string utf8Right(const std::string& text, std::size_t n) {
    const std::vector<CodePoint> cps = decodeAll(text);
    // Keeps the subtraction below from wrapping. The text is returned as it is, so undecodable
    // bytes stay unchanged on this path.
    if (cps.size() <= n) {
        return text;
    }
    return encode(cps, cps.size() - n, cps.size());
}

std::string utf8DropRight(const std::string& text, std::size_t n) {
    const std::vector<CodePoint> cps = decodeAll(text);
    if (cps.size() <= n) {
        return std::string();
    }
    return encode(cps, 0, cps.size() - n);
}

std::string utf8Reverse(const std::string& text) {
    std::vector<CodePoint> cps;
    cps.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const CodePoint cp = decodeNext(text, pos);
        // For "J", caron, "a" the vector grows to caron, J, a, and reading it backwards gives a,
        // J, caron. A mark at the very start has no letter to go before and is stored like any
        // other character.
        if ((cp == COMBINING_CIRCUMFLEX || cp == COMBINING_CARON) && !cps.empty()) {
            // Put the mark before its letter, so that after reversal the
            // letter again comes first.
            cps.insert(cps.end() - 1, cp);
        } else {
            cps.push_back(cp);
        }
    }
    std::string out;
    out.reserve(text.size());
    for (auto it = cps.rbegin(); it != cps.rend(); ++it) {
        appendUtf8(out, *it);
    }
    return out;
}

}  // namespace kavo::util

/*
 * Changes the case of UTF-8 text, compares texts without regard to case, and checks which
 * characters a text may hold. Each walk decodes one code point at a time through nextStep and
 * looks it up in the character table. The case mappers copy an undecodable byte through unchanged,
 * while the checks reject the text at it.
 */
#include "util/CharacterTable.h"

namespace kavo::util {

namespace {

// The table ends at this code point, so the case mappers copy anything above it without scanning
// the table in vain.
constexpr CodePoint LAST_MAPPED_CODE_POINT = 0x20AC;
constexpr CodePoint SMALL_JWITH_CARON = 0x01F0;
constexpr CodePoint COMBINING_CIRCUMFLEX = 0x0302;
constexpr CodePoint COMBINING_CARON = 0x030C;

// The lookup answers a missing character with an empty record whose code point is 0xFFFF, so only
// a matching code point proves a hit. U+FFFF would match that empty record and is ruled out first.
bool isInTable(CodePoint cp) { return cp != NO_CHARACTER && lookupCharacter(cp).codePoint == cp; }

// One step of a walk over a text: the code point and whether it decoded.
struct Step {
    std::size_t start;
    CodePoint codePoint;
    bool decoded;
};

Step nextStep(const std::string& text, std::size_t& pos) {
    const std::size_t start = pos;
    const CodePoint cp = decodeNext(text, pos);
    // A real U+FFFF takes three bytes; the decoder's mark takes one.
    return {start, cp, !(cp == NO_CHARACTER && pos == start + 1)};
}

// Partners link both ways, so the kind test is what keeps toUpper from turning "A" into "a".
// Characters without a partner, such as "ß", come back unchanged.
CodePoint partnerIf(CodePoint cp, CharKind kind) {
    const CharacterInfo& info = lookupCharacter(cp);
    if (info.codePoint == cp && info.charClass == CharClass::Letter && info.kind == kind && info.casePartner != 0) {
        return static_cast<CodePoint>(info.casePartner);
    }
    return cp;
}

}  // namespace

std::string toUpper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Step step = nextStep(text, pos);
        if (!step.decoded) {
            out.push_back(text[step.start]);
        } else if (step.codePoint == SMALL_JWITH_CARON) {
            // No single upper-case character exists for it.
            out.push_back('J');
            // The result can outgrow the input: the two bytes of U+01F0 become three, "J" plus a
            // two-byte caron.
            appendUtf8(out, COMBINING_CARON);
        } else if (step.codePoint <= LAST_MAPPED_CODE_POINT) {
            appendUtf8(out, partnerIf(step.codePoint, CharKind::LowercaseLetter));
        } else {
            appendUtf8(out, step.codePoint);
        }
    }
    return out;
}

std::string toLower(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Zero after an undecodable byte, which is no "j".
    CodePoint lastWritten = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Step step = nextStep(text, pos);
        if (!step.decoded) {
            out.push_back(text[step.start]);
            lastWritten = 0;
            continue;
        }
        CodePoint cp = step.codePoint;
        // Undoes the split made by toUpper. "J" has already been written as "j" when the caron
        // arrives, and as "j" is a single byte, one pop_back removes it whole.
        if (cp == COMBINING_CARON && lastWritten == 'j') {
            out.pop_back();
            cp = SMALL_JWITH_CARON;
        } else if (cp <= LAST_MAPPED_CODE_POINT) {
            cp = partnerIf(cp, CharKind::UppercaseLetter);
        }
        appendUtf8(out, cp);
        lastWritten = cp;
    }
    return out;
}

// Orders by the bytes of the lower-cased texts, not by any locale; "ẞ" and "ß" compare equal.
int compareIgnoringCase(const std::string& a, const std::string& b) { return toLower(a).compare(toLower(b)); }

std::size_t findIllegalCharacter(const std::string& text, bool allowLineBreaks) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Step step = nextStep(text, pos);
        if (!step.decoded) {
            return pos;
        }
        const CodePoint cp = step.codePoint;
        const bool lineBreak = cp == '\t' || cp == '\n' || cp == '\r';
        // TAB, LF and CR are in the table but not permitted, so they pass only through
        // allowLineBreaks.
        const bool permitted = isInTable(cp) && lookupCharacter(cp).permitted == 1;
        if (!permitted && !(allowLineBreaks && lineBreak)) {
            return pos;
        }
    }
    return std::string::npos;
}

bool isLegalText(const std::string& text, bool isoOnly, std::size_t& errorPos) {
    // The letter before the current character, 0 when that was no letter or
    // already carries a mark.
    CodePoint previous = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Step step = nextStep(text, pos);
        const CodePoint cp = step.codePoint;
        bool legal = false;
        bool mark = false;
        if (step.decoded) {
            if (isoOnly) {
                legal = cp <= LAST_MAPPED_CODE_POINT && isInTable(cp) && lookupCharacter(cp).permitted == 1;
            } else if (cp == COMBINING_CIRCUMFLEX) {
                mark = legal = previous == 'D' || previous == 'L' || previous == 'M' || previous == 'N' ||
                               previous == 'd' || previous == 'l' || previous == 'm' || previous == 'n';
            } else if (cp == COMBINING_CARON) {
                mark = legal = previous == 'J';
            } else {
                // Table membership is enough here, so "Ā" passes although isoOnly would refuse it.
                legal = isInTable(cp);
            }
        }
        if (!legal) {
            errorPos = step.start;
            return false;
        }
        // A letter takes one mark at most: in "J" followed by two carons, the second is reported
        // at byte 3.
        previous = mark ? 0 : cp;
    }
    errorPos = std::string::npos;
    return true;
}

bool isLegalText(const std::string& text, bool isoOnly) {
    std::size_t errorPos = 0;
    return isLegalText(text, isoOnly, errorPos);
}

}  // namespace kavo::util

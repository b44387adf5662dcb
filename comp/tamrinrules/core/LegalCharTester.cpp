#include "tamrinrules/core/LegalCharTester.h"

#include "tamrinrules/formats/Utf8Zeichen.h"

namespace tamrinrules_37_0 {

LegalCharTester::LegalCharTester(const boost::unordered_set<unsigned short>* tabelle, bool utf8)
    : tabelle_(tabelle), utf8_(utf8) {
    if (tabelle_ == nullptr) return;
    for (unsigned short c = 0; c < 128; ++c) {
        if (tabelle_->count(c) == 0) continue;
        klasse_[c] = c == '\n' || c == '\r' ? ERLAUBT | UMBRUCH : ERLAUBT;
    }
    for (unsigned short c = 128; c < klasse_.size(); ++c) klasse_[c] = UEBER_ASCII;
}

LegalCharTester::~LegalCharTester() = default;

bool LegalCharTester::test(std::string_view text) const {
    Textangaben angaben{};
    return test(text, angaben);
}

bool LegalCharTester::test(std::string_view text, Textangaben& angaben) const {
    if (tabelle_ == nullptr) {
        // No character is permitted: only the empty text passes.
        if (!text.empty()) return false;
        angaben = Textangaben{false, 0};
        return true;
    }
    unsigned char klassen = 0;
    // The bytes after the first of each UTF-8 character.
    std::size_t folgebytes = 0;
    const std::size_t n = text.size();
    const unsigned char* const anfang = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const ende = anfang + n;
    for (const unsigned char* p = anfang; p != ende;) {
        const unsigned char k = klasse_[*p];
        if ((k & ERLAUBT) != 0) {
            klassen |= k;
            ++p;
            continue;
        }
        if (k == 0) return false;
        // A byte above ASCII: in byte mode its own code unit, else the start
        // of a sequence. The decoder leaves the position on an invalid
        // sequence; such a sequence is refused outright, even if the table
        // should hold the mark 0xFFFF.
        if (!utf8_) {
            if (tabelle_->count(*p) == 0) return false;
            ++p;
            continue;
        }
        unsigned int pos = static_cast<unsigned int>(p - anfang);
        const unsigned int start = pos;
        const std::uint16_t zeichen = decodeUtf8Zeichen(pos, text);
        if (zeichen == UTF8_KEIN_ZEICHEN || tabelle_->count(zeichen) == 0) return false;
        folgebytes += pos - start - 1;
        p = anfang + pos;
    }
    angaben = Textangaben{(klassen & UMBRUCH) != 0, static_cast<int>(n - folgebytes)};
    return true;
}

}  // namespace tamrinrules_37_0

#include "tamrinrules/core/LegalCharTester.h"

#include "tamrinrules/formats/Utf8Zeichen.h"

namespace tamrinrules_37_0 {

LegalCharTester::LegalCharTester(const boost::unordered_set<unsigned short>* tabelle, bool utf8)
    : tabelle_(tabelle), utf8_(utf8) {
    if (tabelle_ == nullptr) return;
    for (unsigned short c = 0; c < ascii_.size(); ++c) ascii_[c] = tabelle_->count(c) != 0;
}

LegalCharTester::~LegalCharTester() = default;

bool LegalCharTester::test(const std::string& text) const {
    if (text.empty()) return true;
    if (tabelle_ == nullptr) return false;
    if (!utf8_) {
        for (char c : text) {
            const unsigned char b = static_cast<unsigned char>(c);
            if (b < ascii_.size() ? !ascii_[b] : tabelle_->count(b) == 0) return false;
        }
        return true;
    }
    // The decoder leaves the position on an invalid sequence; such a sequence
    // is refused outright, even if the table should hold the mark 0xFFFF.
    for (unsigned int pos = 0; pos < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        if (b < ascii_.size()) {
            if (!ascii_[b]) return false;
            ++pos;
            continue;
        }
        const std::uint16_t zeichen = decodeUtf8Zeichen(pos, text);
        if (zeichen == UTF8_KEIN_ZEICHEN || tabelle_->count(zeichen) == 0) return false;
    }
    return true;
}

}  // namespace tamrinrules_37_0

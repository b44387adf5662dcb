#include "tamrinrules/formats/Zahlmuster.h"

namespace tamrinrules_37_0 {

namespace {

// Moves past the digits at the position; false when there is none.
bool ueberspringeZiffern(const std::string& text, std::size_t& position) {
    const std::size_t start = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') ++position;
    return position > start;
}

}  // namespace

bool passtZahlmuster(const std::string& wert, char trenner, bool mitPlus) {
    std::size_t position = 0;
    if (mitPlus) {
        if (wert.empty() || wert[0] != '+') return false;
        position = 1;
    } else if (!wert.empty() && wert[0] == '-') {
        position = 1;
    }
    if (!ueberspringeZiffern(wert, position)) return false;
    if (position == wert.size()) return true;
    if (wert[position] != trenner) return false;
    ++position;
    return ueberspringeZiffern(wert, position) && position == wert.size();
}

bool passtVorkommamuster(const std::string& text, int maxStellen) {
    std::size_t position = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t start = position;
    if (!ueberspringeZiffern(text, position) || position != text.size()) return false;
    return position - start <= static_cast<std::size_t>(maxStellen);
}

}  // namespace tamrinrules_37_0

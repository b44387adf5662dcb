/*
 * Checks number texts with a small state machine instead of regular expressions. liesZahltext
 * walks the text once, follows its shape from the sign to the last digit and collects counts and
 * positions along the way, even when the shape is already lost; passtZahlmuster picks one of its
 * two answers. passtVorkommamuster works on its own and checks a signed run of digits by position.
 */
#include "tamrinrules/formats/Zahlmuster.h"

namespace tamrinrules_37_0 {

namespace {

// Moves past the digits at the position; false when there is none.
bool ueberspringeZiffern(std::string_view text, std::size_t& position) {
    const std::size_t start = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') ++position;
    return position > start;
}

}  // namespace

Zahltext liesZahltext(std::string_view wert, char musterTrenner, char trenner) {
    // An empty text keeps these start values: it counts as null, yet has no valid shape.
    Zahltext z{false, false, 0, true, false, std::string::npos};
    // Where the shape stands: before the sign, after it, in the digits before
    // the separator, right after the separator, in the digits after it; or
    // off the shape.
    enum { ANFANG, VORZEICHEN, GANZ, TRENNER, BRUCH, AUSSERHALB } stand = ANFANG;
    char vorzeichen = 0;
    std::size_t ausgenommen = 0;
    for (std::size_t i = 0; i < wert.size(); ++i) {
        const char c = wert[i];
        const bool ziffer = c >= '0' && c <= '9';
        if (c == '-') z.mitMinus = true;
        // The display separator steers position and count, while musterTrenner alone decides the
        // shape.
        if (c == trenner && z.trennerPosition == std::string::npos) z.trennerPosition = i;
        if (c == '-' || c == trenner) ++ausgenommen;
        if (ziffer && c != '0') z.istNull = false;
        switch (stand) {
            case ANFANG:
                if (c == '+' || c == '-') {
                    vorzeichen = c;
                    stand = VORZEICHEN;
                } else {
                    stand = ziffer ? GANZ : AUSSERHALB;
                }
                break;
            case VORZEICHEN:
                stand = ziffer ? GANZ : AUSSERHALB;
                break;
            case GANZ:
                if (!ziffer) stand = c == musterTrenner ? TRENNER : AUSSERHALB;
                break;
            case TRENNER:
            case BRUCH:
                // Needs a digit, so a second separator as in "1,2,3" leads off the shape for good.
                stand = ziffer ? BRUCH : AUSSERHALB;
                break;
            case AUSSERHALB:
                break;
        }
    }
    // A text that ends right after its sign or separator, such as "-" or "12,", is no number.
    const bool form = stand == GANZ || stand == BRUCH;
    z.mitPlus = form && vorzeichen == '+';
    z.zahl = form && vorzeichen != '+';
    // For "-12,50" with ',' this is 6 - 2 = 4.
    z.ziffern = wert.size() - ausgenommen;
    return z;
}

bool passtZahlmuster(const std::string& wert, char trenner, bool mitPlus) {
    const Zahltext z = liesZahltext(wert, trenner, trenner);
    return mitPlus ? z.mitPlus : z.zahl;
}

bool passtVorkommamuster(std::string_view text, int maxStellen) {
    std::size_t position = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t start = position;
    // Needs a digit after the sign and nothing after the digits: "-" and "12a" both fail.
    if (!ueberspringeZiffern(text, position) || position != text.size()) return false;
    return position - start <= static_cast<std::size_t>(maxStellen);
}

}  // namespace tamrinrules_37_0

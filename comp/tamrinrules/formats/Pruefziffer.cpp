/*
 * Computes and tests check digits with a table built at compile time. Both text functions first
 * make sure that the body consists of digits and throw otherwise, then share one loop that looks
 * up the next P for each digit.
 */
#include "tamrinrules/formats/Pruefziffer.h"

#include <algorithm>
#include <stdexcept>

#include "tamrinrules/base/RuntimeStringUtil.h"

namespace tamrinrules_37_0 {

namespace {

std::invalid_argument fehlerhafterWert(const std::string& body) {
    return std::invalid_argument("Der uebergebene Wert '" + body + "' ist fehlerhaft.");
}

// P after one digit, for each P (1 to 10) and digit: one load a digit
// instead of two remainders.
struct Schritte {
    unsigned char naechstes[11][10];
};

constexpr Schritte berechneSchritte() {
    Schritte t{};
    for (int p = 1; p <= 10; ++p) {
        for (int d = 0; d <= 9; ++d) {
            int s = (p + d) % 10;
            if (s == 0) {
                s = 10;
            }
            // s is 1 to 10 here, so 2 * s is never a multiple of 11 and P never becomes 0.
            // Example: P 10 and digit 0 give s = 10 and P = 9.
            t.naechstes[p][d] = static_cast<unsigned char>((2 * s) % 11);
        }
    }
    return t;
}

constexpr Schritte SCHRITTE = berechneSchritte();

}  // namespace

// A character other than a digit would index outside the table. Example "12": P goes 10, 2, 8, so
// the digit is 3; "6" leaves P = 1 and gives 0.
int pruefzifferMod1110(const char* ziffern, std::size_t anzahl) {
    int p = 10;
    for (std::size_t i = 0; i < anzahl; ++i) {
        p = SCHRITTE.naechstes[p][ziffern[i] - '0'];
    }
    // P runs through 1 to 10 only, so the digit is one of 0 to 9.
    return p == 1 ? 0 : 11 - p;
}

std::string computePruefzifferMod1110(const std::string& body) {
    if (!nurZiffern(body)) {
        throw fehlerhafterWert(body);
    }
    return std::string(1, static_cast<char>('0' + pruefzifferMod1110(body.data(), body.size())));
}

bool checkPruefzifferMod1110(const std::string& text) {
    // Without the test for empty text, size() - 1 would wrap round to a huge count.
    const std::size_t anzahl = text.empty() ? 0 : text.size() - 1;
    const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
    if (anzahl == 0 || !std::all_of(text.begin(), text.begin() + static_cast<long>(anzahl), ziffer)) {
        throw fehlerhafterWert(text.substr(0, anzahl));
    }
    // A last character that is no digit compares unequal: "60" is true, "6x" false, whereas "x6"
    // has already thrown.
    return text[anzahl] == '0' + pruefzifferMod1110(text.data(), anzahl);
}

}  // namespace tamrinrules_37_0

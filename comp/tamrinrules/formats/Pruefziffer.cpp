#include "tamrinrules/formats/Pruefziffer.h"

#include <stdexcept>

#include "tamrinrules/base/RuntimeStringUtil.h"

namespace tamrinrules_37_0 {

namespace {

std::invalid_argument fehlerhafterWert(const std::string& body) {
    return std::invalid_argument("Der uebergebene Wert '" + body + "' ist fehlerhaft.");
}

}  // namespace

std::string computePruefzifferMod1110(const std::string& body) {
    if (!nurZiffern(body)) {
        throw fehlerhafterWert(body);
    }
    int p = 10;
    for (char c : body) {
        int s = (p + (c - '0')) % 10;
        if (s == 0) {
            s = 10;
        }
        p = (2 * s) % 11;
    }
    const std::string ergebnis = std::to_string(p == 1 ? 0 : 11 - p);
    if (!nurZiffern(ergebnis)) {
        throw fehlerhafterWert(body);
    }
    return ergebnis;
}

bool checkPruefzifferMod1110(const std::string& text) {
    const std::string body = text.empty() ? std::string() : text.substr(0, text.size() - 1);
    const std::string pruefziffer = computePruefzifferMod1110(body);
    return pruefziffer == text.substr(text.size() - 1);
}

}  // namespace tamrinrules_37_0

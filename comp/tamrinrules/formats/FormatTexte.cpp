/*
 * Reads null-terminated text lists from records and fetches the conversion information a check
 * depends on.
 */
#include "tamrinrules/formats/FormatTexte.h"

#include "tamrinrules/formats/IFormatDefinition.h"

#include <stdexcept>

namespace tamrinrules_37_0 {

std::vector<std::string> recordListe(const char* const* liste) {
    std::vector<std::string> texte;
    // The first null entry ends the list, so entries behind it are not read; the texts are copied
    // into the result.
    for (; liste != nullptr && *liste != nullptr; ++liste) {
        texte.emplace_back(*liste);
    }
    return texte;
}

const KonvertierungsInformation& konvertierungsInformationVon(const FormatPruefKontext& kontext) {
    if (kontext.konvertierungsInformation == nullptr) {
        throw std::invalid_argument("FormatPruefKontext ohne KonvertierungsInformation");
    }
    return *kontext.konvertierungsInformation;
}

}  // namespace tamrinrules_37_0

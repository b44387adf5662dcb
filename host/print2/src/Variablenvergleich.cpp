/*
 * Decides a template condition by comparing print variables with expected texts. evaluate splits
 * both lists at the commas, pairs them by position and reads each variable from the innermost
 * context outward. The first pair that fails ends the comparison, and the negation is applied
 * last.
 */
#include "print2/Variablenvergleich.h"

#include <vector>

namespace kavo::print2::formatting::finder {

namespace {

// The pieces between the commas as they stand: "a,,b" has an empty middle
// piece, "" one empty piece.
std::vector<std::string> teile(const std::string& liste) {
    std::vector<std::string> ergebnis;
    std::string::size_type anfang = 0;
    while (true) {
        const std::string::size_type komma = liste.find(',', anfang);
        ergebnis.push_back(liste.substr(anfang, komma == std::string::npos ? std::string::npos : komma - anfang));
        if (komma == std::string::npos) return ergebnis;
        anfang = komma + 1;
    }
}

bool istJa(std::string text) {
    for (char& c : text) {
        // Lowers A to Z by hand, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text == "ja";
}

}  // namespace

const std::string& Variablenvergleich::getClassName() {
    static const std::string name("Variablenvergleich");
    return name;
}

Variablenvergleich::~Variablenvergleich() = default;

bool Variablenvergleich::evaluate(FormatState* state, const FormatContext*) {
    std::string namen, werte, negiert;
    getParameter("variablen", namen);
    getParameter("werte", werte);
    const bool umgekehrt = getParameter("negiert", negiert) && istJa(negiert);
    // teile makes one empty piece of an empty text. For werte that is wanted, since one name may
    // be compared with the empty text; for the names it would ask for a nameless variable, so an
    // empty list stays empty.
    const std::vector<std::string> variablen = namen.empty() ? std::vector<std::string>() : teile(namen);
    const std::vector<std::string> erwartet = teile(werte);
    BaseIntrusivePtr<FormatStateVariables> speicher;
    // Falls back to the document's store while no context is open. When gilt is false here, the
    // loop does not run and speicher, possibly empty, is not used.
    bool gilt = state != nullptr && !variablen.empty() && variablen.size() == erwartet.size() &&
                (state->getVariables(FormatState::SCOPE_LOCAL, speicher) ||
                 state->getVariables(FormatState::SCOPE_GLOBAL, speicher));
    for (std::size_t i = 0; gilt && i < variablen.size(); ++i) {
        std::string wert;
        gilt = speicher->getStringVariable(variablen[i], wert) && wert == erwartet[i];
    }
    // A null state is turned round too: with "negiert" set to "ja" it gives true.
    return gilt != umgekehrt;
}

}  // namespace kavo::print2::formatting::finder

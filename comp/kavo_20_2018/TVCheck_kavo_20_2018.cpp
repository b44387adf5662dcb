/*
 * Runs the rules tied to single fields. laufeTeilValidierung picks a checker by rule kind and
 * sends every field occurrence first through the preliminary checker, then through the chosen one.
 * Each checker looks up its list with regelnDesFeldes and passes it to laufeListe, so no rule is
 * skipped by findetNichts here. The check overload with a rule context wraps that context and the
 * dispatcher in a KontextLauf and then takes the same path.
 */
#include "kavo_20_2018/TVCheck_kavo_20_2018.h"

#include <memory>
#include <stdexcept>

#include "kavo_20_2018/KontextLauf.h"

namespace kavo_20_2018 {

namespace {

// Has static lifetime because regelnDesFeldes returns it by reference. With a count of 0 begin
// equals end, so the null pointer is never read.
const RegelListe keineRegeln = {nullptr, 0};

// Widens the indices from int to long, as rule functions expect, and keeps their order; the first
// one becomes the instance in the timing line.
std::vector<long> instanzVektor(const tamrinrules_37_0::RtInternalIdentifier& feld) {
    const std::vector<int>& indizes = feld.getIndizes();
    return std::vector<long>(indizes.begin(), indizes.end());
}

std::unique_ptr<TVCheck_kavo_20_2018> waehleChecker(int regelart) {
    switch (regelart) {
        case 0:
            return std::unique_ptr<TVCheck_kavo_20_2018>(new TVCheckFehler_kavo_20_2018());
        case 1:
            return std::unique_ptr<TVCheck_kavo_20_2018>(new TVCheckHinweis_kavo_20_2018());
        case 2:
            return std::unique_ptr<TVCheck_kavo_20_2018>(new TVCheckAlle_kavo_20_2018());
        default:
            throw regelartNichtUnterstuetzt(regelart);
    }
}

}  // namespace

const RegelListe& regelnDesFeldes(RegelArt art, int nummer) {
    // Valid numbers run from 0 to anzahlFeldRegeln - 1; the count itself is already outside.
    if (nummer < 0 || static_cast<std::size_t>(nummer) >= anzahlFeldRegeln) return keineRegeln;
    const FeldRegeln& feld = feldRegeln[nummer];
    switch (art) {
        case RegelArt::Fehler:
            return feld.fehler;
        case RegelArt::Hinweis:
            return feld.hinweise;
        case RegelArt::Vorab:
            return feld.vorab;
    }
    // Reached only by a value that is none of the three enumerators.
    return keineRegeln;
}

TVCheck_kavo_20_2018::TVCheck_kavo_20_2018() : dispatcher_(nullptr) {}

TVCheck_kavo_20_2018::~TVCheck_kavo_20_2018() {}

void TVCheck_kavo_20_2018::setDispatcher(R_kavo_20_2018* dispatcher) { dispatcher_ = dispatcher; }

void TVCheck_kavo_20_2018::check(tamrinrules_37_0::MainValidatorController& kontext, int nummer,
                                 const std::vector<long>& indizes) {
    // Must precede the next line, which dereferences the pointer.
    if (dispatcher_ == nullptr) throw std::logic_error("TVCheck_kavo_20_2018: kein Dispatcher gesetzt");
    KontextLauf lauf(kontext, *dispatcher_);
    check(lauf, nummer, indizes);
}

void TVCheckFehler_kavo_20_2018::check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) {
    laufeListe(lauf, regelnDesFeldes(RegelArt::Fehler, nummer), indizes);
}

void TVCheckHinweis_kavo_20_2018::check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) {
    laufeListe(lauf, regelnDesFeldes(RegelArt::Hinweis, nummer), indizes);
}

void TVCheckPreliminary_kavo_20_2018::check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) {
    laufeListe(lauf, regelnDesFeldes(RegelArt::Vorab, nummer), indizes);
}

// Each part has its own dispatcher pointer; setting only the inherited one would leave both parts
// at null.
void TVCheckAlle_kavo_20_2018::setDispatcher(R_kavo_20_2018* dispatcher) {
    TVCheck_kavo_20_2018::setDispatcher(dispatcher);
    fehler_.setDispatcher(dispatcher);
    hinweis_.setDispatcher(dispatcher);
}

// Errors come before hints within one occurrence, not across the whole run: for occurrences A and
// B the order is errors A, hints A, errors B, hints B.
void TVCheckAlle_kavo_20_2018::check(RegelLauf& lauf, int nummer, const std::vector<long>& indizes) {
    fehler_.check(lauf, nummer, indizes);
    hinweis_.check(lauf, nummer, indizes);
}

void laufeTeilValidierung(RegelLauf& lauf, R_kavo_20_2018* dispatcher, int regelart,
                          const std::map<std::string, tamrinrules_37_0::RtInternalIdentifier>& felder,
                          const std::function<int(const std::string& pfad)>& interneFeldnummer) {
    std::unique_ptr<TVCheck_kavo_20_2018> checker = waehleChecker(regelart);
    checker->setDispatcher(dispatcher);
    TVCheckPreliminary_kavo_20_2018 vorab;
    vorab.setDispatcher(dispatcher);
    // A separate pass, so the preliminary rules of all occurrences are done before the first error
    // or hint rule. Nothing is merged: two occurrences of one field with indices {1, 1} and {2, 1}
    // run that field's list twice, once with each vector.
    for (const auto& eintrag : felder)
        vorab.check(lauf, interneFeldnummer(eintrag.second.getPfad()), instanzVektor(eintrag.second));
    for (const auto& eintrag : felder)
        checker->check(lauf, interneFeldnummer(eintrag.second.getPfad()), instanzVektor(eintrag.second));
}

}  // namespace kavo_20_2018

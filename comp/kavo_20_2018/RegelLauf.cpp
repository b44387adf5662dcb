/*
 * Walks the rule tables and hands each rule to the RegelLauf, timed. laufeRegeln turns the rule
 * kind into two switches, runs the global lists with {0} and then goes through the form groups.
 * There laufeVolleListe first asks the run which calls would find nothing and times only the rest.
 * laufeListe, which also serves laufeVorabRegeln, has no such filter and calls every entry.
 */
#include "kavo_20_2018/RegelLauf.h"

namespace kavo_20_2018 {

namespace {

// The lists of a full run: every rule whose call could find something.
void laufeVolleListe(RegelLauf& lauf, const RegelListe& liste, const std::vector<long>& instanzen,
                     std::vector<char>& nichts) {
    // The answers for the whole list are taken before its first rule runs, so a rule of this list
    // cannot influence which later ones are passed over.
    lauf.findenNichts(liste, instanzen, nichts);
    for (std::size_t k = 0; k < liste.anzahl; ++k)
        if (nichts[k] == 0) rufeZeitgemessen(lauf, *liste.eintraege[k], instanzen);
}

void laufeFormgruppe(RegelLauf& lauf, const Formgruppe& gruppe, bool fehler, bool hinweise) {
    const bool mitFehlern = fehler && !gruppe.fehler.empty();
    const bool mitHinweisen = hinweise && !gruppe.hinweise.empty();
    if (!mitFehlern && !mitHinweisen) return;
    // One vector serves all instances and only its element changes. With instances 1 and 3 present
    // and both kinds wanted, the calls are errors {1}, hints {1}, errors {3}, hints {3}.
    std::vector<long> instanzen(1, 0);
    std::vector<char> nichts;
    for (long i : lauf.vorhandeneInstanzen(gruppe.vordruck, gruppe.hoechsteInstanz)) {
        instanzen[0] = i;
        if (mitFehlern) laufeVolleListe(lauf, gruppe.fehler, instanzen, nichts);
        if (mitHinweisen) laufeVolleListe(lauf, gruppe.hinweise, instanzen, nichts);
    }
}

}  // namespace

std::vector<long> RegelLauf::vorhandeneInstanzen(const std::string& vordruck, long hoechsteInstanz) {
    std::vector<long> vorhanden;
    // Instance 0 asks for any instance, so an absent form costs one probe instead of
    // hoechsteInstanz probes.
    if (vordruckInstanzVorhanden(vordruck, 0) == 2) return vorhanden;
    for (long i = 1; i <= hoechsteInstanz; ++i)
        if (vordruckInstanzVorhanden(vordruck, i) != 2) vorhanden.push_back(i);
    return vorhanden;
}

bool RegelLauf::findetNichts(const RegelEintrag&, const std::vector<long>&) { return false; }

void RegelLauf::findenNichts(const RegelListe& liste, const std::vector<long>& instanzen, std::vector<char>& nichts) {
    // The caller reuses the buffer for lists of different length; assign resizes it and drops the
    // flags of the previous list.
    nichts.assign(liste.anzahl, 0);
    for (std::size_t k = 0; k < liste.anzahl; ++k) nichts[k] = findetNichts(*liste.eintraege[k], instanzen) ? 1 : 0;
}

void rufeZeitgemessen(RegelLauf& lauf, const RegelEintrag& regel, const std::vector<long>& instanzen) {
    const boost::posix_time::ptime start = lauf.jetzt();
    lauf.rufe(regel, instanzen);
    lauf.logRegelDauer(regel, instanzen.empty() ? 0 : static_cast<int>(instanzen.front()), start);
}

void laufeListe(RegelLauf& lauf, const RegelListe& liste, const std::vector<long>& instanzen) {
    for (const RegelEintrag* regel : liste) rufeZeitgemessen(lauf, *regel, instanzen);
}

void laufeVorabRegeln(RegelLauf& lauf) { laufeListe(lauf, vorabRegeln, std::vector<long>(1, 0)); }

void laufeRegeln(RegelLauf& lauf, int regelart) {
    if (regelart < 0 || regelart > 2) throw regelartNichtUnterstuetzt(regelart);
    // Kind 0 gives errors only, 1 hints only, 2 both. The range check above must come first: a
    // value such as 5 would pass both tests and run everything.
    const bool fehler = regelart != 1;
    const bool hinweise = regelart != 0;
    const std::vector<long> global(1, 0);
    std::vector<char> nichts;
    if (fehler) laufeVolleListe(lauf, globaleFehlerRegeln, global, nichts);
    if (hinweise) laufeVolleListe(lauf, globaleHinweisRegeln, global, nichts);
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) laufeFormgruppe(lauf, formgruppen[g], fehler, hinweise);
}

std::runtime_error regelartNichtUnterstuetzt(int regelart) {
    return std::runtime_error("Regelart " + std::to_string(regelart) + " wird nicht unterstuetzt.");
}

}  // namespace kavo_20_2018

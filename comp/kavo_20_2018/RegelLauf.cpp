#include "kavo_20_2018/RegelLauf.h"

namespace kavo_20_2018 {

namespace {

// Probing costs one lookup per instance number; the form's name is built once
// per group, not per probe.
void laufeFormgruppe(RegelLauf& lauf, const Formgruppe& gruppe, bool fehler, bool hinweise) {
    const bool mitFehlern = fehler && !gruppe.fehler.empty();
    const bool mitHinweisen = hinweise && !gruppe.hinweise.empty();
    if (!mitFehlern && !mitHinweisen) return;
    const std::string vordruck(gruppe.vordruck);
    if (lauf.vordruckInstanzVorhanden(vordruck, 0) == 2) return;
    std::vector<long> instanzen(1, 0);
    for (long i = 1; i <= gruppe.hoechsteInstanz; ++i) {
        if (lauf.vordruckInstanzVorhanden(vordruck, i) == 2) continue;
        instanzen[0] = i;
        if (mitFehlern) laufeListe(lauf, gruppe.fehler, instanzen);
        if (mitHinweisen) laufeListe(lauf, gruppe.hinweise, instanzen);
    }
}

} // namespace

void rufeZeitgemessen(RegelLauf& lauf, const RegelEintrag& regel, const std::vector<long>& instanzen) {
    if (!lauf.istAusfuehrbar(regel)) return;
    const boost::posix_time::ptime start = lauf.jetzt();
    lauf.rufe(regel, instanzen);
    lauf.logRegelDauer(regel, instanzen.empty() ? 0 : static_cast<int>(instanzen.front()), start);
}

void laufeListe(RegelLauf& lauf, const RegelListe& liste, const std::vector<long>& instanzen) {
    for (const RegelEintrag* regel : liste) rufeZeitgemessen(lauf, *regel, instanzen);
}

void laufeVorabRegeln(RegelLauf& lauf) {
    laufeListe(lauf, vorabRegeln, std::vector<long>(1, 0));
}

void laufeRegeln(RegelLauf& lauf, int regelart) {
    if (regelart < 0 || regelart > 2) throw regelartNichtUnterstuetzt(regelart);
    const bool fehler = regelart != 1;
    const bool hinweise = regelart != 0;
    const std::vector<long> global(1, 0);
    if (fehler) laufeListe(lauf, globaleFehlerRegeln, global);
    if (hinweise) laufeListe(lauf, globaleHinweisRegeln, global);
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) laufeFormgruppe(lauf, formgruppen[g], fehler, hinweise);
}

std::runtime_error regelartNichtUnterstuetzt(int regelart) {
    return std::runtime_error("Regelart " + std::to_string(regelart) + " wird nicht unterstuetzt.");
}

} // namespace kavo_20_2018

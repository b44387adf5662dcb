/*
 * Recomputes a total from a table of amounts and ticked percentage boxes and tells whether the
 * declared total is too far from it. evaluate resolves the field paths through the metadata, walks
 * the rows and their boxes, and sums amount times factor before it compares. Each value is looked
 * up among the faulty occurrences before it is converted to a number, and a single hit ends the
 * evaluation with false.
 */
#include "gewst/CheckSummeEinheitswert.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "kavooxa2/OXAIdentifier.h"
#include "util/Conversion.h"

namespace kavo::gewst {

namespace {

struct Prozentsatz {
    const char* kennzahl;
    double faktor;
};

// evaluate builds its list of paths in this order and uses one index for both path and factor, so
// the two lists must stay parallel.
const Prozentsatz PROZENTSAETZE[] = {
    {"4002802", 1.0}, {"4002803", 1.4}, {"4002804", 2.5}, {"4002805", 4.0}, {"4002806", 6.0},
};

const char* const EINHEITSWERT = "4002801";
const char* const ANZUSETZENDER_WERT = "4002807";
constexpr int LETZTE_ZEILE = 5;
constexpr double TOLERANZ = 5.0;

// Compares path and indices instead of pointers, because evaluate builds its own identifiers and
// their addresses cannot occur in the set. Null entries are skipped.
bool istFehlerhaft(const tamrinrules_37_0::IIdentifier& feld,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& fehlerhafteFelder) {
    for (const tamrinrules_37_0::IIdentifier* fehlerhaft : fehlerhafteFelder) {
        if (fehlerhaft != nullptr && fehlerhaft->getPfad() == feld.getPfad() &&
            fehlerhaft->getIndizes() == feld.getIndizes()) {
            return true;
        }
    }
    return false;
}

// Replaces the bare conversion error with one that names the value and its XPath, so the report
// shows which field could not be read.
double alsZahl(const tamrinrules_37_0::IDaten& daten, const tamrinrules_37_0::IIdentifier& feld,
               const std::string& wert) {
    try {
        return util::fromString<double>(wert);
    } catch (const boost::bad_lexical_cast&) {
        throw std::runtime_error("Der Wert '" + wert + "' von " + daten.getXPath(feld) + " ist keine Zahl");
    }
}

}  // namespace

bool CheckSummeEinheitswert::evaluate(tamrinrules_37_0::IDaten* daten, const tamrinrules_37_0::IIdentifier&,
                                      const std::set<const tamrinrules_37_0::IIdentifier*>&,
                                      const std::set<const tamrinrules_37_0::IIdentifier*>& fehlerhafteFelder,
                                      tamrinrules_37_0::ILogger*) {
    if (daten == nullptr) {
        throw std::runtime_error("Applikationsbedingung GewSt_SummeEinheitswert ohne Daten aufgerufen");
    }
    const std::string einheitswertPfad = kavo::oxa2::getPfadName(EINHEITSWERT, metadaten_);
    std::vector<std::string> prozentPfade;
    for (const Prozentsatz& satz : PROZENTSAETZE) {
        prozentPfade.push_back(kavo::oxa2::getPfadName(satz.kennzahl, metadaten_));
    }
    const kavo::oxa2::OXAIdentifier anzusetzen(kavo::oxa2::getPfadName(ANZUSETZENDER_WERT, metadaten_), false);

    double summe = 0.0;
    for (long zeile = 1; zeile <= LETZTE_ZEILE; ++zeile) {
        const kavo::oxa2::OXAIdentifier einheitswertFeld(einheitswertPfad, std::vector<long>{1, zeile});
        const std::string einheitswert = daten->getWert(einheitswertFeld);
        if (einheitswert.empty()) continue;
        for (std::size_t i = 0; i < prozentPfade.size(); ++i) {
            const kavo::oxa2::OXAIdentifier box(prozentPfade[i], std::vector<long>{1, zeile});
            if (daten->getWert(box).empty()) continue;
            // Asked only once the row has both an amount and a tick. A faulty amount in a row
            // without ticks, or a faulty box beside an empty amount, therefore does not stop the
            // comparison.
            if (istFehlerhaft(einheitswertFeld, fehlerhafteFelder) || istFehlerhaft(box, fehlerhafteFelder)) {
                return false;
            }
            // Each ticked box adds its own share: 1000 with the boxes for 1.0 and 1.4 ticked adds
            // 1000 + 1400 = 2400.
            summe += alsZahl(*daten, einheitswertFeld, einheitswert) * PROZENTSAETZE[i].faktor;
        }
    }
    // Has to come before alsZahl, which would throw on a faulty value that is not a number.
    if (istFehlerhaft(anzusetzen, fehlerhafteFelder)) {
        return false;
    }
    const double angegeben = alsZahl(*daten, anzusetzen, daten->getWert(anzusetzen));
    // The difference counts in both directions and the limit itself is still accepted: for a sum
    // of 1400, a declared 1395 gives false and 1394 gives true.
    return std::fabs(angegeben - summe) > TOLERANZ;
}

}  // namespace kavo::gewst

#include "kavo_20_2018/KontextLauf.h"

#include <functional>
#include <set>

#include "kavo_20_2018/R_kavo_20_2018.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/SchlichteWerte.h"

namespace kavo_20_2018 {

KontextLauf::KontextLauf(tamrinrules_37_0::MainValidatorController& kontext, R_kavo_20_2018& dispatcher)
    : kontext_(kontext),
      dispatcher_(dispatcher),
      zeitMessen_(kontext.getLogger() != nullptr && kontext.getLogger()->isTraceEnabled()) {}

int KontextLauf::vordruckInstanzVorhanden(const std::string& vordruck, long instanz) {
    int ergebnis = 2;
    return kontext_.vordruckInstanzVorhanden(ergebnis, vordruck, instanz, 0);
}

boost::posix_time::ptime KontextLauf::jetzt() {
    if (!zeitMessen_) return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    return kontext_.getLogger()->now();
}

void KontextLauf::logRegelDauer(const RegelEintrag& regel, int instanz, const boost::posix_time::ptime& start) {
    if (zeitMessen_) kontext_.getLogger()->logDauer(regel.id, instanz, start);
}

void KontextLauf::rufe(const RegelEintrag& regel, const std::vector<long>& instanzen) {
    (dispatcher_.*regel.funktion)(kontext_, instanzen);
}

std::vector<long> KontextLauf::vorhandeneInstanzen(const std::string& vordruck, long hoechsteInstanz) {
    // An instance probe with any sub-area holds when some sub-area has that
    // instance number; a form without entry in the table has no instance.
    std::vector<long> vorhanden;
    const tamrinrules_37_0::RuntimeDataStore::InstanzenJeUsb* instanzen =
        kontext_.getRuntimeDataStore()->findInstanzen(vordruck);
    if (instanzen == nullptr) return vorhanden;
    std::set<long> nummern;
    for (const auto& jeUsb : *instanzen)
        for (int i : jeUsb.second)
            if (i >= 1 && i <= hoechsteInstanz) nummern.insert(i);
    vorhanden.assign(nummern.begin(), nummern.end());
    return vorhanden;
}

// Asked for every field of every opening test at every instance: the
// look-up of a field's stored instances stays apart, done once per walk.
inline bool KontextLauf::gespeichert(const VorbedingungsFeld& feld, long instanz) {
    if (ersteIndizes_.empty()) ersteIndizes_.resize(anzahlVorbedingungsFelder);
    ErsteIndizes& erste = ersteIndizes_[static_cast<std::size_t>(feld.nummer)];
    if (!erste.nachgeschlagen) schlageNach(feld, erste);
    if (instanz < 0) return erste.irgendwo;
    return static_cast<unsigned long>(instanz) < erste.bei.size() && erste.bei[static_cast<std::size_t>(instanz)];
}

void KontextLauf::schlageNach(const VorbedingungsFeld& feld, ErsteIndizes& erste) {
    const std::string name(feld.name);
    const tamrinrules_37_0::SchlichteWerte::Liste liste = kontext_.getRuntimeDataStore()->findeSchlichte(
        0, name, std::hash<std::string>()(name), static_cast<std::size_t>(feld.anzahlIndizes));
    erste.irgendwo = !liste.empty();
    for (const tamrinrules_37_0::SchlichteWerte::Vorkommen* v = liste.anfang; v != liste.ende; ++v) {
        const int index = v->ebenen[1];
        if (index < 0) continue;
        const std::size_t i = static_cast<std::size_t>(index);
        if (i >= erste.bei.size()) erste.bei.resize(i + 1, false);
        erste.bei[i] = true;
    }
    erste.nachgeschlagen = true;
}

bool KontextLauf::findetNichts(const RegelEintrag& regel, const std::vector<long>& instanzen) {
    const Vorbedingung* vorbedingung = regel.vorbedingung;
    if (vorbedingung == nullptr || zeitMessen_ || !kontext_.antwortetSchlicht()) return false;
    // A bound rule dispatched for instance i looks at level 1 = i only; one
    // dispatched with 0 walks every instance.
    const long dispatcht = instanzen.empty() ? 0 : instanzen.front();
    for (std::size_t i = 0; i < vorbedingung->anzahl; ++i) {
        const VorbedingungsFeld& feld = vorbedingung->felder[i];
        const long instanz = feld.instanz != 0 ? feld.instanz : (dispatcht > 0 ? dispatcht : -1);
        // alleVorhanden fails at the first field missing, mindestensEinerVorhanden
        // holds at the first one stored.
        if (gespeichert(feld, instanz) != vorbedingung->alle) return vorbedingung->alle;
    }
    return !vorbedingung->alle;
}

}  // namespace kavo_20_2018

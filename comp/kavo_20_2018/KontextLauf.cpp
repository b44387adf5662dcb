/*
 * Connects the generic rule walk to one run: it finds form instances in the data store, calls rule
 * members and times them when tracing is on. Its larger part decides which rules can be passed
 * over because their opening presence test cannot hold. Those answers come from bit sets over
 * first indices, built once per field and then combined per Vorbedingung. Nothing refreshes them,
 * so they hold only while the stored occurrences of these fields stay unchanged during the walk.
 */
#include "kavo_20_2018/KontextLauf.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

#include "kavo_20_2018/R_kavo_20_2018.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/SchlichteWerte.h"

namespace kavo_20_2018 {

// A missing logger makes zeitMessen_ false; jetzt and logRegelDauer rely on that when they use the
// logger without a null check of their own.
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

// The table entry holds a pointer to a member of the dispatcher. The parentheses are needed
// because .* binds more weakly than the call.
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
    // The set merges numbers that occur in several sub-areas and sorts them: {1, 3} and {1, 2}
    // with hoechsteInstanz 2 give 1, 2.
    std::set<long> nummern;
    for (const auto& jeUsb : *instanzen)
        for (int i : jeUsb.second)
            if (i >= 1 && i <= hoechsteInstanz) nummern.insert(i);
    vorhanden.assign(nummern.begin(), nummern.end());
    return vorhanden;
}

namespace {

// Bit i lies in word i / 64 at position i % 64, so 70 is bit 6 of word 1. An index past the last
// word reads as not set.
bool bit(const std::vector<std::uint64_t>& bits, long i) {
    const std::size_t wort = static_cast<std::size_t>(i) / 64;
    return wort < bits.size() && (bits[wort] >> (static_cast<std::size_t>(i) % 64) & 1u) != 0;
}

}  // namespace

// The look-up of a field's stored instances stays apart, done once per walk.
inline KontextLauf::ErsteIndizes& KontextLauf::erste(const VorbedingungsFeld& feld) {
    // Sized once for all fields and never again, so references handed out stay valid while other
    // fields are looked up. feld.nummer has to be below anzahlVorbedingungsFelder.
    if (ersteIndizes_.empty()) ersteIndizes_.resize(anzahlVorbedingungsFelder);
    ErsteIndizes& erste = ersteIndizes_[static_cast<std::size_t>(feld.nummer)];
    // The flag tells a field that was looked up and not found from one not yet asked, so missing
    // fields are not searched again.
    if (!erste.nachgeschlagen) schlageNach(feld, erste);
    return erste;
}

bool KontextLauf::gespeichert(const VorbedingungsFeld& feld, long instanz) {
    const ErsteIndizes& e = erste(feld);
    return instanz < 0 ? e.irgendwo : bit(e.bei, instanz);
}

void KontextLauf::schlageNach(const VorbedingungsFeld& feld, ErsteIndizes& erste) {
    const std::string name(feld.name);
    const tamrinrules_37_0::SchlichteWerte::Liste liste = kontext_.getRuntimeDataStore()->findeSchlichte(
        0, name, std::hash<std::string>()(name), static_cast<std::size_t>(feld.anzahlIndizes));
    // Taken from the whole list, so an occurrence with a negative first index counts here although
    // it gets no bit below.
    erste.irgendwo = !liste.empty();
    for (const tamrinrules_37_0::SchlichteWerte::Vorkommen* v = liste.anfang; v != liste.ende; ++v) {
        const int index = v->ebenen[1];
        if (index < 0) continue;
        const std::size_t i = static_cast<std::size_t>(index);
        // Grows only as far as the indices need: index 130 lies in word 2 and makes three words.
        if (i / 64 >= erste.bei.size()) erste.bei.resize(i / 64 + 1, 0);
        erste.bei[i / 64] |= std::uint64_t(1) << (i % 64);
    }
    // Set last: if growing the bits throws, the next request repeats the look-up, and setting the
    // same bits again changes nothing.
    erste.nachgeschlagen = true;
}

// alleVorhanden holds where every field is stored, mindestensEinerVorhanden
// where one is; a field at a fixed first index is stored there or not for
// every instance, one at the dispatched instance only where its bit is set.
void KontextLauf::berechne(const Vorbedingung& vorbedingung, Instanzantwort& antwort) {
    // Only fields asked at the dispatched instance (instanz 0) determine the length; fixed ones
    // give the same answer for every instance.
    std::size_t woerter = 0;
    for (std::size_t i = 0; i < vorbedingung.anzahl; ++i) {
        const VorbedingungsFeld& feld = vorbedingung.felder[i];
        if (feld.instanz == 0) woerter = std::max(woerter, erste(feld).bei.size());
    }
    const bool alle = vorbedingung.alle;
    // Starts from the neutral value, all ones for "and", zeros for "or". With fields stored at {1,
    // 2} and {2, 3}, alle leaves only instance 2, otherwise 1, 2 and 3 remain.
    antwort.haelt.assign(woerter, alle ? ~std::uint64_t(0) : 0);
    antwort.jenseits = alle;
    for (std::size_t i = 0; i < vorbedingung.anzahl; ++i) {
        const VorbedingungsFeld& feld = vorbedingung.felder[i];
        const bool fest = feld.instanz != 0;
        const bool festGespeichert = fest && gespeichert(feld, feld.instanz);
        const std::vector<std::uint64_t>& bei = erste(feld).bei;
        for (std::size_t w = 0; w < woerter; ++w) {
            const std::uint64_t bits = fest ? (festGespeichert ? ~std::uint64_t(0) : 0) : (w < bei.size() ? bei[w] : 0);
            antwort.haelt[w] = alle ? antwort.haelt[w] & bits : antwort.haelt[w] | bits;
        }
        // Beyond the last word no field of the dispatched instance is stored, so only fixed fields
        // can make the test hold there; for the others festGespeichert is false.
        antwort.jenseits = alle ? antwort.jenseits && festGespeichert : antwort.jenseits || festGespeichert;
    }
    antwort.berechnet = true;
}

// False means the rule has to run, which is also the answer when it has no Vorbedingung or the
// store may not be asked. An empty instance vector is treated like {0}.
bool KontextLauf::findetNichts(const RegelEintrag& regel, const std::vector<long>& instanzen) {
    if (regel.vorbedingung == nullptr || zeitMessen_ || !kontext_.antwortetSchlicht()) return false;
    return findetNichtsSchlicht(*regel.vorbedingung, instanzen.empty() ? 0 : instanzen.front());
}

void KontextLauf::findenNichts(const RegelListe& liste, const std::vector<long>& instanzen, std::vector<char>& nichts) {
    // Cleared before the early return, so that without an answer from the store every rule of the
    // list runs.
    nichts.assign(liste.anzahl, 0);
    if (zeitMessen_ || !kontext_.antwortetSchlicht()) return;
    const long dispatcht = instanzen.empty() ? 0 : instanzen.front();
    for (std::size_t k = 0; k < liste.anzahl; ++k) {
        const Vorbedingung* vorbedingung = liste.eintraege[k]->vorbedingung;
        if (vorbedingung != nullptr) nichts[k] = findetNichtsSchlicht(*vorbedingung, dispatcht) ? 1 : 0;
    }
}

// A bound rule dispatched for instance i looks at level 1 = i only; one
// dispatched with 0 walks every instance.
inline bool KontextLauf::findetNichtsSchlicht(const Vorbedingung& vorbedingung, long dispatcht) {
    if (dispatcht > 0) {
        if (instanzantworten_.empty()) instanzantworten_.resize(anzahlVorbedingungen);
        Instanzantwort& antwort = instanzantworten_[vorbedingung.nummer];
        if (!antwort.berechnet) {
            // The first question goes field by field and is only noted; the second builds the
            // bits, and later ones just read one.
            if (!antwort.gefragt) {
                antwort.gefragt = true;
                return findetNichtsNachFeldern(vorbedingung, dispatcht);
            }
            berechne(vorbedingung, antwort);
        }
        // A set bit means the test can hold, hence the negation. With only bit 2 set in one word,
        // instance 2 runs and 3 is passed over; instance 64 lies past the word and is decided by
        // jenseits.
        const std::size_t wort = static_cast<std::size_t>(dispatcht) / 64;
        if (wort >= antwort.haelt.size()) return !antwort.jenseits;
        return (antwort.haelt[wort] >> (static_cast<std::size_t>(dispatcht) % 64) & 1u) == 0;
    }
    return findetNichtsNachFeldern(vorbedingung, dispatcht);
}

bool KontextLauf::findetNichtsNachFeldern(const Vorbedingung& vorbedingung, long dispatcht) {
    for (std::size_t i = 0; i < vorbedingung.anzahl; ++i) {
        const VorbedingungsFeld& feld = vorbedingung.felder[i];
        // A fixed index wins over the dispatched one; with neither, -1 asks for any index. That is
        // deliberately coarse: two fields stored at instances 1 and 2 both count as present, so
        // the rule runs and decides itself.
        const long instanz = feld.instanz != 0 ? feld.instanz : (dispatcht > 0 ? dispatcht : -1);
        // alleVorhanden fails at the first field missing, mindestensEinerVorhanden
        // holds at the first one stored.
        if (gespeichert(feld, instanz) != vorbedingung.alle) return vorbedingung.alle;
    }
    // No field settled it early: with alle all are stored and the rule has to run, otherwise none
    // is and it can be passed over.
    return !vorbedingung.alle;
}

}  // namespace kavo_20_2018

#pragma once

// KontextLauf: the dispatcher's walk bound to the rule context of a run.
// Form instances are read off the run's data store; a rule call is a call of
// the dispatcher's member with the context and the instance vector; start
// times and timing lines come from the run's logger (trace level: the rule
// id, the instance number in parentheses unless it is 1, ": ", the
// microseconds and " microsec"). Whether the logger traces is asked once,
// when the walk begins: without trace a rule call reads no clock and builds
// no label (the start time is not-a-date-time, as the logger's own).
// A rule whose condition opens with a presence test of fields that the run
// does not store where the rule would look is passed over (findetNichts).
//
// Lives for one walk; the context and the dispatcher are not owned.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

#include "kavo_20_2018/RegelLauf.h"

namespace tamrinrules_37_0 {
class MainValidatorController;
}

namespace kavo_20_2018 {

class R_kavo_20_2018;

class KontextLauf : public RegelLauf {
public:
    KontextLauf(tamrinrules_37_0::MainValidatorController& kontext, R_kavo_20_2018& dispatcher);

    int vordruckInstanzVorhanden(const std::string& vordruck, long instanz) override;
    boost::posix_time::ptime jetzt() override;
    void logRegelDauer(const RegelEintrag& regel, int instanz, const boost::posix_time::ptime& start) override;
    void rufe(const RegelEintrag& regel, const std::vector<long>& instanzen) override;
    // The instances that probing every number with vordruckInstanzVorhanden
    // finds, taken from the data store's table of form instances instead.
    std::vector<long> vorhandeneInstanzen(const std::string& vordruck, long hoechsteInstanz) override;
    // True when the rule's condition opens with a presence test that cannot
    // hold at the instance, asked of the store's values table while the run
    // answers probes from it; never while rules are timed, so that every
    // rule keeps its timing line.
    bool findetNichts(const RegelEintrag& regel, const std::vector<long>& instanzen) override;
    // The same for a list, asking the context once: only preliminary rules
    // mark occurrences, and they never run in a full run's lists.
    void findenNichts(const RegelListe& liste, const std::vector<long>& instanzen, std::vector<char>& nichts) override;

private:
    // Where a field is stored, looked up on first use: at any first index,
    // and by first index as bits (the negative ones name no instance).
    struct ErsteIndizes {
        bool nachgeschlagen = false;
        bool irgendwo = false;
        std::vector<std::uint64_t> bei;
    };
    // For a rule dispatched per instance, worked out on its second call (a
    // rule of a form with one instance is asked once): whether its opening
    // test can hold, by instance as bits, and beyond them.
    struct Instanzantwort {
        bool gefragt = false;
        bool berechnet = false;
        bool jenseits = false;
        std::vector<std::uint64_t> haelt;
    };

    // Whether the field is stored at that first index (-1: at any).
    bool gespeichert(const VorbedingungsFeld& feld, long instanz);
    ErsteIndizes& erste(const VorbedingungsFeld& feld);
    void schlageNach(const VorbedingungsFeld& feld, ErsteIndizes& erste);
    void berechne(const Vorbedingung& vorbedingung, Instanzantwort& antwort);
    // findetNichts once the context lets the store answer.
    bool findetNichtsSchlicht(const Vorbedingung& vorbedingung, long dispatcht);
    // The same, field by field.
    bool findetNichtsNachFeldern(const Vorbedingung& vorbedingung, long dispatcht);

    tamrinrules_37_0::MainValidatorController& kontext_;
    R_kavo_20_2018& dispatcher_;
    const bool zeitMessen_;
    // By field number.
    std::vector<ErsteIndizes> ersteIndizes_;
    // By Vorbedingung number.
    std::vector<Instanzantwort> instanzantworten_;
};

}  // namespace kavo_20_2018

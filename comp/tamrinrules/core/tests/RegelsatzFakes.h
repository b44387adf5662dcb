#pragma once

// A rule set that records how the run called it and lets the test run code
// as its rules, and an application condition that records its arguments.

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "testsupport/MapDaten.h"

namespace lauftest {

using namespace tamrinrules_37_0;

// A rule set whose three operations record their call and run what the
// test gave them.
class SkriptRegeln : public IValidatorIntern {
public:
    using Regel = std::function<void(MainValidatorController&)>;

    void pruefeVorabRegeln(MainValidatorController& kontext) override {
        aufrufe.push_back("vorab");
        if (vorab) vorab(kontext);
    }
    void pruefeRegeln(MainValidatorController& kontext, const ValidierungsModus& modus) override {
        aufrufe.push_back("regeln " + std::to_string(modus.getRegelart()));
        for (const Regel& regel : regeln) regel(kontext);
    }
    void pruefeTeilValidierung(MainValidatorController& kontext, const ValidierungsModus& modus,
                               const std::map<std::string, RtInternalIdentifier>& felder) override {
        aufrufe.push_back("teil " + std::to_string(modus.getRegelart()));
        teilFelder = felder;
        maske.assign(kontext.getUsbIndexMaske());
        partialPhase = kontext.getRuntimeDataStore()->isPartialPhase();
        for (const Regel& regel : regeln) regel(kontext);
    }

    Regel vorab;
    std::vector<Regel> regeln;
    std::vector<std::string> aufrufe;
    std::map<std::string, RtInternalIdentifier> teilFelder;
    IndexMaske maske;
    bool partialPhase = false;
};

// An application condition answering `antwort`, or throwing when told to.
class TestBedingung : public IApplikationsBed {
public:
    bool evaluate(IDaten* daten, const IIdentifier& feld, const std::set<const IIdentifier*>& angefragt,
                  const std::set<const IIdentifier*>& fehlerhaft, ILogger* logger) override {
        this->daten = daten;
        this->logger = logger;
        this->feld = testsupport::textform(feld);
        this->angefragt = angefragt.size();
        this->fehlerhaft.clear();
        for (const IIdentifier* f : fehlerhaft) this->fehlerhaft.push_back(testsupport::textform(*f));
        if (wirft == 1) throw std::logic_error("kaputt");
        if (wirft == 2) throw 42;
        return antwort;
    }

    bool antwort = true;
    int wirft = 0;  // 1 a std::exception, 2 something else
    IDaten* daten = nullptr;
    ILogger* logger = nullptr;
    std::string feld;
    std::size_t angefragt = 0;
    std::vector<std::string> fehlerhaft;
};

}  // namespace lauftest

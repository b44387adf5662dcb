// The receiver of the rule-engine runtime's findings during one validation
// run: every error and hint becomes a Finding of the run's ResultCollector,
// filled from the data block and the field occurrence, and is counted.
//
// Finding texts: the block's Nutzdatenticket; the occurrence's Feldkennung
// when the rule set's field names are unique ("Feldnamen_Eindeutig"), else
// its indexed path (/A[1]/B[*]/C[7]); row index = last index, form sequence
// number = first index; the sub-area (empty for none, -2 for the stored
// INT_MIN); the declaration's PrivateKennnummer of the occurrence; rule name,
// number and text as given.
//
// An error numbered "testIDNummer" in a test case is dropped (neither
// recorded nor counted). Every other error is recorded and counted, whatever
// its category: getFehlerAnzahl() is the total, getFehlerAnzahl(k) the count
// of category 0 or 1 (0 for any other k). getAnzahl(k), the runtime's
// question, counts errors and hints of category k together.
//
// Block, metadata and collector are borrowed and must outlive the adapter.
// One run, one thread. Never throws beyond allocation.
#pragma once

#include <map>
#include <set>
#include <string>

#include "kavoapi/IProcessingOptions.h"
#include "kavooxa2/ResultCollector.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace kavo::oxa2 {

class OXADaten;

class OxaErgebnisAdapter : public tamrinrules_37_0::IErgebnis {
public:
    OxaErgebnisAdapter(const kavo::plugin2::iface::IProcessingOptions& options, OXADaten* block,
                       const tamrinrules_37_0::IMetaDatenartVZApp* metadaten, ResultCollector* collector);

    int addHinweis(const std::string& regel, const std::string& id, const tamrinrules_37_0::IIdentifier& feld,
                   const std::string& text, int kategorie,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) override;
    int addFehler(const std::string& regel, const std::string& id, const tamrinrules_37_0::IIdentifier& feld,
                  const std::string& text, int kategorie,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) override;
    int getAnzahl(int kategorie) override;

    int getFehlerAnzahl() const { return fehlerAnzahl_; }
    int getFehlerAnzahl(int kategorie) const;
    int getHinweisAnzahl() const { return hinweisAnzahl_; }

    bool isFeldnamenEindeutig() const { return feldnamenEindeutig_; }

private:
    Finding buildFinding(const std::string& regel, const std::string& id, const tamrinrules_37_0::IIdentifier& feld,
                         const std::string& text) const;

    bool feldnamenEindeutig_;
    bool testfall_;
    OXADaten* block_;
    ResultCollector* collector_;
    int hinweisAnzahl_ = 0;
    int fehlerAnzahl_ = 0;
    std::map<int, int> fehlerJeKategorie_;
    std::map<int, int> hinweiseJeKategorie_;
};

}  // namespace kavo::oxa2

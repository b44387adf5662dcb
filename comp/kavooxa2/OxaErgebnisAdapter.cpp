/*
 * Turns the errors and hints reported by the rule engine into Findings for the collector and
 * counts them in total and per category. The constructor reads the test-case flag and the
 * uniqueness of field names once; both then steer the later calls. Without a collector nothing is
 * recorded, but the counts go on, and the caller reads them after the run.
 */
#include "kavooxa2/OxaErgebnisAdapter.h"

#include <exception>
#include <new>

#include <boost/any.hpp>

#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXAIdentifier.h"
#include "util/Conversion.h"

namespace kavo::oxa2 {

namespace {

const std::string TEST_ID_NUMMER = "testIDNummer";

bool readFeldnamenEindeutig(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten) {
    if (metadaten == nullptr) {
        return false;
    }
    try {
        // The pointer form of any_cast returns null for an empty value or another type instead of
        // throwing, so both read as not unique.
        const bool* wert = boost::any_cast<bool>(&metadaten->getWert("Feldnamen_Eindeutig"));
        return wert != nullptr && *wert;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is a std::exception too; without this handler a memory shortage would
        // pass for a missing key.
        throw;
    } catch (const std::exception&) {
        // A rule set without the key has no unique field names.
        return false;
    }
}

// Looks up with find, because operator[] would add an entry and cannot be used on a const map.
int countOf(const std::map<int, int>& counts, int kategorie) {
    const auto it = counts.find(kategorie);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

OxaErgebnisAdapter::OxaErgebnisAdapter(const kavo::plugin2::iface::IProcessingOptions& options, OXADaten* block,
                                       const tamrinrules_37_0::IMetaDatenartVZApp* metadaten,
                                       ResultCollector* collector)
    : feldnamenEindeutig_(readFeldnamenEindeutig(metadaten)),
      testfall_(options.isTestfall()),
      block_(block),
      collector_(collector) {}

// For /A/B/C with [1, 3] and sub-area 7 the field reads "C" if names are unique, else
// "/A[1]/B[*]/C[3]"; the row is "3", the form number "1" and the sub-area "7".
Finding OxaErgebnisAdapter::buildFinding(const std::string& regel, const std::string& id,
                                         const tamrinrules_37_0::IIdentifier& feld, const std::string& text) const {
    Finding finding;
    if (block_ != nullptr) {
        finding.nutzdatenticket = block_->getNutzdatenTicket();
    }
    finding.feldidentifikator = feldnamenEindeutig_ ? getFeldkennung(feld) : getPfadMitIndizes(feld);
    const std::vector<int>& indizes = feld.getIndizes();
    // With no indices both texts keep their initial state; a single index fills both.
    if (!indizes.empty()) {
        finding.mehrfachzeilenindex = util::toString(indizes.back());
        finding.lfdNrVordruck = util::toString(indizes.front());
    }
    if (feld.getUsb() != USB_KEINER) {
        finding.untersachbereich = usbText(feld.getUsb());
    }
    // The cast gives null for a null block as well as for one that is not a declaration, so no
    // separate check is needed.
    if (const OXAErklDaten* erklaerung = dynamic_cast<const OXAErklDaten*>(block_)) {
        finding.privateKennnummer = erklaerung->getPrivateKennnummer(feld);
    }
    finding.regelName = regel;
    finding.fachlicheId = id;
    finding.text = text;
    return finding;
}

int OxaErgebnisAdapter::addHinweis(const std::string& regel, const std::string& id,
                                   const tamrinrules_37_0::IIdentifier& feld, const std::string& text, int kategorie,
                                   const std::set<const tamrinrules_37_0::IIdentifier*>&,
                                   const std::set<const tamrinrules_37_0::IIdentifier*>&,
                                   const std::set<const tamrinrules_37_0::IIdentifier*>&) {
    if (collector_ != nullptr) {
        collector_->addHinweis(buildFinding(regel, id, feld, text));
    }
    // Counting follows the hand-over, so an exception from there leaves the counts as they were. A
    // category not seen before starts at 0.
    ++hinweisAnzahl_;
    ++hinweiseJeKategorie_[kategorie];
    return 0;
}

int OxaErgebnisAdapter::addFehler(const std::string& regel, const std::string& id,
                                  const tamrinrules_37_0::IIdentifier& feld, const std::string& text, int kategorie,
                                  const std::set<const tamrinrules_37_0::IIdentifier*>&,
                                  const std::set<const tamrinrules_37_0::IIdentifier*>&,
                                  const std::set<const tamrinrules_37_0::IIdentifier*>&) {
    // The test identification number is valid only in test cases.
    if (testfall_ && id == TEST_ID_NUMMER) {
        // Leaves before collector and counters, so a run with only this error still counts as free
        // of errors.
        return 0;
    }
    if (collector_ != nullptr) {
        collector_->addFehler(buildFinding(regel, id, feld, text));
    }
    ++fehlerAnzahl_;
    ++fehlerJeKategorie_[kategorie];
    return 0;
}

int OxaErgebnisAdapter::getAnzahl(int kategorie) {
    return countOf(fehlerJeKategorie_, kategorie) + countOf(hinweiseJeKategorie_, kategorie);
}

// Only the two categories the runtime gives its errors have a count here.
int OxaErgebnisAdapter::getFehlerAnzahl(int kategorie) const {
    // An error of category 5, say, is in the total but gives 0 here.
    return kategorie == 0 || kategorie == 1 ? countOf(fehlerJeKategorie_, kategorie) : 0;
}

}  // namespace kavo::oxa2

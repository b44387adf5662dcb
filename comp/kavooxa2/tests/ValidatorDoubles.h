// Test doubles of the rule set for the tests of the validator bridge and the
// pipeline: a validator that records how it was called and reports the
// findings it was given, and a metadata of forms, sections and fields with
// their paths and first-page marks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/any.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include "kavooxa2/OXAIdentifier.h"
#include "kavooxa2/OxaApplikationsbedingung.h"
#include "tamrinrules/base/ITRValidator.h"

namespace kavo::oxa2::testing {

// One finding the validator reports: error or hint, rule, id, field, text,
// category.
struct Befund {
    // Picks the receiver's method: true goes to addFehler, false to addHinweis; the other members
    // are passed on unchanged either way.
    bool fehler;
    std::string regel;
    std::string id;
    OXAIdentifier feld;
    std::string text;
    int kategorie;
};

// Both check methods funnel into aufruf, which records the arguments, runs the optional action and
// then reports the prepared findings. A test sets befunde and waehrend beforehand and reads the
// recorded members afterwards; except for aufrufe, they describe only the latest call that passed
// the null check.
class AufzeichnenderValidator : public tamrinrules_37_0::ITRValidator {
public:
    // The metadata is neither copied nor owned, so it must outlive this object; without one,
    // getMetaDatenart returns null.
    explicit AufzeichnenderValidator(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten = nullptr)
        : metadaten_(metadaten) {}

    void checkAll(tamrinrules_37_0::IDaten* daten, const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& b,
                  tamrinrules_37_0::IErgebnis* ergebnis, const tamrinrules_37_0::ValidierungsModus& modus,
                  tamrinrules_37_0::ILogger* logger) override {
        // The empty set stands for "no fields requested", so felder ends up empty here; aufrufe
        // tells this apart from a check with an empty request.
        aufruf("checkAll", daten, {}, b, ergebnis, modus, logger);
    }
    void check(tamrinrules_37_0::IDaten* daten, const std::set<const tamrinrules_37_0::IIdentifier*>& felder,
               const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& b,
               tamrinrules_37_0::IErgebnis* ergebnis, const tamrinrules_37_0::ValidierungsModus& modus,
               tamrinrules_37_0::ILogger* logger) override {
        aufruf("check", daten, felder, b, ergebnis, modus, logger);
    }
    const tamrinrules_37_0::IMetaDatenartVZApp* getMetaDatenart() override { return metadaten_; }
    boost::any getInfo(const std::string& key) const override { throw std::runtime_error("unbekannt: " + key); }

    // What the next calls report; an action run inside the call (to throw).
    std::vector<Befund> befunde;
    // Runs after the arguments are recorded and before the first finding is reported. If it
    // throws, the recorded members can still be inspected and the receiver has got nothing from
    // this call.
    std::function<void()> waehrend;

    // What the calls saw.
    std::vector<std::string> aufrufe;
    // The -1 here and in pruefungsart remains until a call gets past the null check.
    int regelart = -1;
    int pruefungsart = -1;
    bool mitDefdaten = false;
    boost::posix_time::ptime datum;
    // Path, indices and sub-area of every requested field, as "path[0,0]@-2".
    std::set<std::string> felder;
    // Keys of the condition map in its sorted order; entry i belongs to entry i of
    // bedingungsDaten.
    std::vector<std::string> bedingungen;
    // Each condition's data block as the bridge prepared it.
    std::vector<const OXADaten*> bedingungsDaten;

private:
    void aufruf(const std::string& name, tamrinrules_37_0::IDaten* daten,
                const std::set<const tamrinrules_37_0::IIdentifier*>& gefragt,
                const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& b,
                tamrinrules_37_0::IErgebnis* ergebnis, const tamrinrules_37_0::ValidierungsModus& modus,
                tamrinrules_37_0::ILogger* logger) {
        // Recorded before the null check, so a refused call still counts, while the other members
        // keep the values of the call before it.
        aufrufe.push_back(name);
        if (daten == nullptr || ergebnis == nullptr || logger == nullptr) throw std::logic_error("null argument");
        regelart = modus.getRegelart();
        pruefungsart = modus.getPruefungsart();
        mitDefdaten = modus.getDefdatenSteuernummer() != nullptr;
        datum = modus.getAktuellesDatumFuerTest();
        // Emptied on each call, so that requests do not add up across calls the way aufrufe does.
        felder.clear();
        for (const tamrinrules_37_0::IIdentifier* feld : gefragt) {
            // Path "/A/B" with indices 1 and 2 and sub-area -2 becomes "/A/B[1,2]@-2"; without
            // indices the brackets stay empty. Storing text instead of the pointer lets a test
            // compare after the caller's identifiers are gone, but two identifiers with the same
            // text count once.
            std::string text = feld->getPfad() + "[";
            for (std::size_t i = 0; i < feld->getIndizes().size(); ++i) {
                text += (i > 0 ? "," : "") + std::to_string(feld->getIndizes()[i]);
            }
            felder.insert(text + "]@" + std::to_string(feld->getUsb()));
        }
        bedingungen.clear();
        bedingungsDaten.clear();
        for (const auto& [n, bedingung] : b) {
            bedingungen.push_back(n);
            // A condition of another class, or a null one, yields a null entry instead of being
            // skipped, which keeps both lists aligned. The data pointer is only borrowed and is
            // good only as long as its owner keeps the block.
            const auto* oxa = dynamic_cast<const OxaApplikationsbedingung*>(bedingung);
            bedingungsDaten.push_back(oxa == nullptr ? nullptr : oxa->getDaten());
        }
        // The test for an empty function is needed because calling one would throw
        // std::bad_function_call.
        if (waehrend) waehrend();
        const std::set<const tamrinrules_37_0::IIdentifier*> leer;
        // Findings are reported in list order and stay in befunde, so a second call reports them
        // again unless the test changes the list.
        for (const Befund& befund : befunde) {
            if (befund.fehler) {
                ergebnis->addFehler(befund.regel, befund.id, befund.feld, befund.text, befund.kategorie, leer, leer,
                                    leer);
            } else {
                ergebnis->addHinweis(befund.regel, befund.id, befund.feld, befund.text, befund.kategorie, leer, leer,
                                     leer);
            }
        }
    }

    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten_;
};

// Containers and fields of a data kind by path, built with addContainer and
// addFeld (parents first). A container path of "" lists a null entry.
class ContainerMetadaten : public tamrinrules_37_0::IMetaDatenartVZApp {
public:
    // The empty parent makes addContainer create the container without attaching it anywhere; the
    // form list then takes its address. With an empty path nothing is created and only the null
    // entry is added.
    void addFormular(const std::string& pfad) {
        addContainer("", pfad);
        formulare_.push_back(pfad.empty() ? nullptr : &container_.at(pfad));
    }
    // An unknown parent raises std::out_of_range from at(), which is why parents come first. A
    // path that already exists keeps its container and is merely listed once more.
    void addContainer(const std::string& eltern, const std::string& pfad) {
        if (!pfad.empty()) container_.emplace(pfad, Container(pfad));
        if (!eltern.empty()) container_.at(eltern).unter.push_back(pfad.empty() ? nullptr : &container_.at(pfad));
    }
    // An empty path adds a null entry.
    void addFeld(const std::string& eltern, const std::string& pfad, bool ersteSeite) {
        // For a repeated path emplace keeps the first field along with its first-page mark, so a
        // different ersteSeite in a later call has no effect.
        if (!pfad.empty()) felder_.emplace(pfad, MFeld(pfad, ersteSeite));
        container_.at(eltern).felder.push_back(pfad.empty() ? nullptr : &felder_.at(pfad));
    }

    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override {
        if (key != "ContainerListe") throw std::runtime_error("Schluessel '" + key + "' ist nicht definiert");
        // Rebuilt on each request, since forms may have been added in between. The element type is
        // spelled out as the interface pointer because any_cast only matches the exact stored
        // type. A reference into the earlier list must not be used after another request.
        formularListeWert_ = std::vector<const tamrinrules_37_0::IMetaContainer*>(formulare_.begin(), formulare_.end());
        return formularListeWert_;
    }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
        // Read before the key is looked at: an empty parameter list raises std::out_of_range and a
        // first parameter that is not a std::string raises boost::bad_any_cast, even for an
        // unknown key.
        const std::string pfad = boost::any_cast<std::string>(params.at(0));
        if (key == "MetaContainer") {
            const auto it = container_.find(pfad);
            // An unknown path gives a null pointer rather than an exception. The cast fixes the
            // type held in the result, so the reader's any_cast to the interface pointer works in
            // both cases.
            return static_cast<const tamrinrules_37_0::IMetaContainer*>(it == container_.end() ? nullptr : &it->second);
        }
        if (key == "MetaFeld") {
            const auto it = felder_.find(pfad);
            return static_cast<const tamrinrules_37_0::IMetaFeld*>(it == felder_.end() ? nullptr : &it->second);
        }
        throw std::runtime_error("Schluessel '" + key + "' ist nicht definiert");
    }

private:
    class Container : public tamrinrules_37_0::IMetaContainer {
    public:
        explicit Container(const std::string& pfad) : name_(pfad), pfad_(pfad) {}
        const std::set<std::string>& getSchluessel() const override { return schluessel_; }
        const std::string& getName() const override { return name_; }
        const boost::any& getWert(const std::string& key) const override {
            if (key == "PfadName") return pfad_;
            // Both lists share wert_, so asking for "ContainerListe" replaces a "FelderListe"
            // answer still held by reference; copy the first list before requesting the second.
            if (key == "FelderListe") return wert_ = std::vector<const tamrinrules_37_0::IMetaFeld*>(felder);
            if (key == "ContainerListe") return wert_ = std::vector<const tamrinrules_37_0::IMetaContainer*>(unter);
            throw std::runtime_error("Schluessel '" + key + "' ist nicht definiert");
        }
        // Filled by the enclosing class in the order of the add calls; the pointers lead into its
        // maps and may be null.
        std::vector<const tamrinrules_37_0::IMetaFeld*> felder;
        std::vector<const tamrinrules_37_0::IMetaContainer*> unter;

    private:
        std::string name_;
        boost::any pfad_;
        mutable boost::any wert_;
        std::set<std::string> schluessel_;
    };

    // Answers come from members fixed at construction, so returned references stay good for the
    // life of the field.
    class MFeld : public tamrinrules_37_0::IMetaFeld {
    public:
        MFeld(const std::string& pfad, bool ersteSeite) : pfad_(pfad), ersteSeite_(ersteSeite), name_(pfad) {}
        const std::set<std::string>& getSchluessel() const override { return schluessel_; }
        const std::string& getName() const override { return name_; }
        const boost::any& getWert(const std::string& key) const override {
            if (key == "PfadName") return pfad_;
            if (key == "ErsteSeiteFeld") return ersteSeite_;
            throw std::runtime_error("Schluessel '" + key + "' ist nicht definiert");
        }
        // Indices are ignored: each occurrence of the field answers with its full path.
        const std::string& getKz(const std::vector<long>&, const std::string&) const override { return name_; }
        boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override {
            return getWert(key);
        }
        const std::pair<std::string, std::string>& getSbKz(const std::vector<long>&,
                                                           const std::string&) const override {
            return paar_;
        }
        std::string konvertiereInIntern(const std::string& wert, const tamrinrules_37_0::DarstellungsInformation&, bool,
                                        const tamrinrules_37_0::IDefdatenSteuernummer*) const override {
            // No format is applied, so the internal text equals the input.
            return wert;
        }

    private:
        boost::any pfad_;
        boost::any ersteSeite_;
        std::string name_;
        std::set<std::string> schluessel_;
        std::pair<std::string, std::string> paar_;
    };

    // The lists hold addresses of elements in these two maps. Map elements do not move on later
    // insertions; a container that relocates its elements would leave those pointers dangling.
    std::map<std::string, Container> container_;
    std::map<std::string, MFeld> felder_;
    std::vector<const Container*> formulare_;
    mutable boost::any formularListeWert_;
    std::set<std::string> schluessel_;
    std::string name_ = "GewSt";
};

}  // namespace kavo::oxa2::testing

/*
 * Builds a small rule set in memory and answers the meta queries of a run from it. feld(),
 * behaelter() and indexFeld() fill the shared maps, and the overrides read them. indexFeld() also
 * creates the FakeFeld entity that getIndexFields() hands out later and makes the parent container
 * known, but leaves that container's index limits to behaelter(). Queries returning a reference
 * throw std::invalid_argument for an unknown name or path, whereas getFormatDefinition() answers
 * nullptr and the yes/no queries about a name answer false.
 */
#pragma once

// Fakes for the tests of the run's data store, its tables and the
// iteration: a metadata view that also knows containers, semantic-index
// fields, fields that are not unique by name and format definitions, a field
// entity answering "PfadName" and "UniqueName", and a format definition with
// a static value, enumeration categories and a visible conversion.

#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/FakeMetaView.h"

namespace coretest {

using namespace tamrinrules_37_0;

// A field entity with one name for everything: getName() and getKz() both give the unique name,
// whatever the indices. The path and the unique name are also kept as any values, because
// getWert() hands out references and needs members to refer to.
class FakeFeld : public IMetaFeld {
public:
    FakeFeld(const std::string& uniqueName, const std::string& pfad)
        : name_(uniqueName), pfadName_(pfad), uniqueName_(uniqueName) {}

    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override {
        if (key == "PfadName") return pfadName_;
        if (key == "UniqueName") return uniqueName_;
        // An unknown key gives an empty any and not an exception; a caller has to test for it
        // before casting.
        return leer_;
    }
    const std::string& getKz(const std::vector<long>&, const std::string&) const override { return name_; }
    boost::any getWertParams(const std::string&, const std::vector<boost::any>&) const override { return {}; }
    const std::pair<std::string, std::string>& getSbKz(const std::vector<long>&, const std::string&) const override {
        return sbKz_;
    }
    // Leaves the value unchanged; a test that needs a visible or failing conversion overrides this
    // method.
    std::string konvertiereInIntern(const std::string& wert, const DarstellungsInformation&, bool,
                                    const IDefdatenSteuernummer*) const override {
        return wert;
    }

private:
    std::string name_;
    boost::any pfadName_;
    boost::any uniqueName_;
    boost::any leer_;
    std::set<std::string> schluessel_;
    std::pair<std::string, std::string> sbKz_;
};

// Conversion into display form writes "D(value)", into internal form "I(value)".
class FakeFormat : public IFormatDefinition {
public:
    using Kategorien = std::map<std::string, std::map<std::string, std::string>>;

    // Both values are wrapped even when the defaults are used, so the any values hold a
    // std::string and a Kategorien map and are not empty().
    explicit FakeFormat(const std::string& sValue = std::string(), const Kategorien& kategorien = Kategorien())
        : sValue_(sValue), kategorien_(kategorien) {}

    int check(FormatPruefKontext&, const IMetaDataValidierung*) const override { return 0; }
    const boost::any& getWert(const std::string& key) const override {
        if (key == "SValue") return sValue_;
        if (key == "EnumerationCategoryValues") return kategorien_;
        return getLeererWert();
    }
    int getFormatTyp() const override { return 1; }
    std::string konvertiere(const std::string& wert, const KonvertierungsInformation&, bool inDarstellung,
                            const IDefdatenSteuernummer*) const override {
        return (inDarstellung ? "D(" : "I(") + wert + ")";
    }
    int vergleiche(const std::string& a, const std::string& b) const override { return a.compare(b); }

private:
    boost::any sValue_;
    boost::any kategorien_;
};

// The maps are public, so a test may also change them between two calls of the run. The view is
// meant to be used in place: indexFelderJeContainer points into this object's own feldEntitaeten,
// and a copy would still point into the original.
class LaufzeitMeta : public testsupport::FakeMetaView {
public:
    // A field unique by name.
    void feld(const std::string& uniqueName, const std::string& pfad, const std::vector<long>& maxIndices,
              int maxUsb = -2) {
        addFeld(uniqueName, Feld{pfad, maxIndices, maxUsb});
    }
    void behaelter(const std::string& pfad, const std::vector<long>& maxIndices) {
        container.insert(pfad);
        containerMaxIndices[pfad] = maxIndices;
        // The bare operator[] creates an empty list, so getIndexFields() returns "no index fields"
        // for this container where it would otherwise throw. Index fields entered earlier are
        // kept.
        indexFelderJeContainer[pfad];
    }
    // A semantic-index field of the container that holds it.
    void indexFeld(const std::string& uniqueName, const std::string& pfad, const std::vector<long>& maxIndices) {
        feld(uniqueName, pfad, maxIndices);
        indexFeldNamen.insert(uniqueName);
        // A deque keeps its elements in place when it grows at the end; with a vector the pointers
        // stored below would dangle after a reallocation.
        feldEntitaeten.emplace_back(uniqueName, pfad);
        // Cuts off the last path step: "/A/B/NAME" belongs to "/A/B".
        const std::string behaelterPfad = pfad.substr(0, pfad.rfind('/'));
        container.insert(behaelterPfad);
        // Index fields are listed in the order of the calls, and a field entered twice is listed
        // twice.
        indexFelderJeContainer[behaelterPfad].push_back(&feldEntitaeten.back());
    }

    std::map<std::string, std::vector<long>> containerMaxIndices;
    std::map<std::string, std::vector<const IMetaFeld*>> indexFelderJeContainer;
    std::deque<FakeFeld> feldEntitaeten;
    std::set<std::string> indexFeldNamen;
    std::set<std::string> nichtEindeutig;  // existsFeldEindeutig is false for these
    bool feldnamenEindeutig = true;
    std::set<std::string> explizitPflicht;  // paths
    // Not owned; the test keeps the format definitions alive.
    std::map<std::string, const IFormatDefinition*> formate;

    const std::string& getPfadName(const std::string& name) const override {
        const auto f = felder.find(name);
        // A field wins over a container of the same name. "U" gives its path "/U/Abschnitt/U",
        // whereas a container is known by its path and gives that path back.
        if (f != felder.end()) return f->second.pfad;
        const auto c = container.find(name);
        if (c != container.end()) return *c;
        throw std::invalid_argument("Container <" + name + "> in Regelmenge nicht definiert");
    }
    bool existsFeldEindeutig(const std::string& n) const override {
        // An unknown name is not unique either: the field must exist and must not be listed as
        // ambiguous.
        return felder.count(n) != 0 && nichtEindeutig.count(n) == 0;
    }
    bool isFeldnamenEindeutig() const override { return feldnamenEindeutig; }
    const std::vector<long>& getMaxIndicesContainer(const std::string& pfad) const override {
        const auto it = containerMaxIndices.find(pfad);
        if (it == containerMaxIndices.end()) {
            throw std::invalid_argument("Container <" + pfad + "> in Regelmenge nicht definiert");
        }
        return it->second;
    }
    const std::vector<const IMetaFeld*>& getIndexFields(const std::string& pfad) const override {
        const auto it = indexFelderJeContainer.find(pfad);
        if (it == indexFelderJeContainer.end()) {
            throw std::invalid_argument("Container <" + pfad + "> in Regelmenge nicht definiert");
        }
        return it->second;
    }
    bool isIndexField(const std::string& uniqueName) const override { return indexFeldNamen.count(uniqueName) != 0; }
    bool hasIndexFields() const override { return !indexFeldNamen.empty(); }
    bool isExplicitlyMandatory(const std::string& pfad) const override { return explizitPflicht.count(pfad) != 0; }
    const IFormatDefinition* getFormatDefinition(const std::string& uniqueName) const override {
        const auto it = formate.find(uniqueName);
        // A field without a format is a normal case, not an error. In the controller test S has
        // one and a missing value shows its "null-text", while O has none and shows nothing.
        return it == formate.end() ? nullptr : it->second;
    }
};

}  // namespace coretest

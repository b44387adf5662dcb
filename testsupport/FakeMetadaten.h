#pragma once

// A small rule-set metadata for the tests of several components: entities
// whose keyed values a test sets freely, a field and a container made of
// them, and a data kind that also answers "MetaFeld" with one parameter, the
// field's name, among the fields it was given (null for another name).
//
// Like the real metadata, an entity raises std::runtime_error
// "Schluessel <key> nicht definiert" for a key it does not know; a key set to
// an empty boost::any is known and has no value.

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"

namespace testsupport {

template <class Basis>
class FakeEntitaet : public Basis {
public:
    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name; }
    const boost::any& getWert(const std::string& key) const override {
        const auto gefunden = werte_.find(key);
        if (gefunden == werte_.end()) throw std::runtime_error("Schluessel " + key + " nicht definiert");
        return gefunden->second;
    }
    void setze(const std::string& key, const boost::any& wert) {
        schluessel_.insert(key);
        werte_[key] = wert;
    }

    std::string name;

private:
    std::set<std::string> schluessel_;
    std::map<std::string, boost::any> werte_;
};

// Its parameterised queries answer the keyed value; values convert as they
// are.
class FakeMetaFeld : public FakeEntitaet<tamrinrules_37_0::IMetaFeld> {
public:
    FakeMetaFeld() = default;
    // A field whose only value is its "PfadName".
    explicit FakeMetaFeld(const std::string& pfad) { setze("PfadName", pfad); }

    const std::string& getKz(const std::vector<long>&, const std::string&) const override { return leer_; }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override {
        return getWert(key);
    }
    const std::pair<std::string, std::string>& getSbKz(const std::vector<long>&, const std::string&) const override {
        return paar_;
    }
    std::string konvertiereInIntern(const std::string& wert, const tamrinrules_37_0::DarstellungsInformation&, bool,
                                    const tamrinrules_37_0::IDefdatenSteuernummer*) const override {
        return wert;
    }

private:
    std::string leer_;
    std::pair<std::string, std::string> paar_;
};

class FakeMetaContainer : public FakeEntitaet<tamrinrules_37_0::IMetaContainer> {};

class FakeMetaDatenart : public FakeEntitaet<tamrinrules_37_0::IMetaDatenartVZApp> {
public:
    FakeMetaDatenart() { name = "GewSt"; }

    // A field of its own under the name (a Kennzahl or a unique name) with
    // the path.
    void addFeld(const std::string& feldName, const std::string& pfad) {
        eigene_.push_back(std::make_unique<FakeMetaFeld>(pfad));
        felder_[feldName] = eigene_.back().get();
    }
    // A field the test keeps.
    void addFeld(const std::string& feldName, const tamrinrules_37_0::IMetaFeld* feld) { felder_[feldName] = feld; }

    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
        if (key != "MetaFeld" || params.size() != 1) throw std::runtime_error("Schluessel " + key + " nicht definiert");
        const auto it = felder_.find(boost::any_cast<std::string>(params[0]));
        return it == felder_.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, const tamrinrules_37_0::IMetaFeld*> felder_;
    std::vector<std::unique_ptr<FakeMetaFeld>> eigene_;
};

}  // namespace testsupport

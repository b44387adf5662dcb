// A metadata tree for the select-list tests: a data kind with containers,
// sub-containers and fields whose keyed values a test sets freely, and a
// validator that hands it out. Like the real metadata, an entity raises
// std::runtime_error for a key it does not know; a key set to an empty
// boost::any is known and has no value.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/core/ITRValidator.h"
#include "tamrinrules/meta/MetaInterfaces.h"

namespace kavo::oxa2::test {

// One key/value table serves fields, containers and the data kind, because Basis supplies the
// interface to implement. setze is the only writer of schluessel_ and werte_, so the two hold the
// same keys and getSchluessel never names a key that getWert would refuse.
template <class Basis>
class AuswahlEntitaet : public Basis {
public:
    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    // The reference points into werte_. It survives the setting of other keys, because std::map
    // keeps its elements in place, but setting the same key again changes the value behind it.
    const boost::any& getWert(const std::string& key) const override {
        const auto gefunden = werte_.find(key);
        if (gefunden == werte_.end()) throw std::runtime_error("Schluessel " + key + " nicht definiert");
        return gefunden->second;
    }
    // Setting a known key again replaces its value. boost::any remembers the exact type it was
    // given, so a reader has to name that same type in any_cast.
    void setze(const std::string& key, const boost::any& wert) {
        schluessel_.insert(key);
        werte_[key] = wert;
    }

private:
    std::set<std::string> schluessel_;
    std::map<std::string, boost::any> werte_;
    // Nothing assigns this, so getName() gives an empty string; a field's name is found under the
    // key "Name" instead.
    std::string name_;
};

class AuswahlFeld : public AuswahlEntitaet<tamrinrules_37_0::IMetaFeld> {
public:
    // An open enumeration named `name` with the path "/C/" + name.
    AuswahlFeld(const std::string& name, const std::vector<std::string>& werte,
                const std::string& feldtyp = "NichtAbgeschlosseneEnumeration") {
        // Has to be a std::string, since AuswahlDatenart::getWertParams casts it back to that
        // type.
        setze("Name", name);
        setze("PfadName", "/C/" + name);
        setze("Feldtyp", feldtyp);
        setze("EnumerationWerte", werte);
    }
    // The interface returns a reference, so the answer has to be a member; a local string would be
    // gone when the caller reads it.
    const std::string& getKz(const std::vector<long>&, const std::string&) const override { return leer_; }
    // The parameters are ignored, so an unknown key throws just as in getWert.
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

// Stores the pointers without owning them; the fields and child containers must live as long as
// the tree is read.
class AuswahlContainer : public AuswahlEntitaet<tamrinrules_37_0::IMetaContainer> {
public:
    // Without children "ContainerListe" is still set, to an empty vector, so reading it yields an
    // empty list and not an exception.
    explicit AuswahlContainer(std::vector<const tamrinrules_37_0::IMetaFeld*> felder,
                              std::vector<const tamrinrules_37_0::IMetaContainer*> kinder = {}) {
        setze("FelderListe", felder);
        setze("ContainerListe", kinder);
    }
};

// The data kind: "ContainerListe" and "Feldnamen_Eindeutig" as set, and
// "MetaFeld" by field name among the fields it was given.
class AuswahlDatenart : public AuswahlEntitaet<tamrinrules_37_0::IMetaDatenartVZApp> {
public:
    // The lookup list is separate from the tree: a field named only in some container's
    // "FelderListe" is not found by "MetaFeld" unless it is also passed in felder.
    AuswahlDatenart(std::vector<const tamrinrules_37_0::IMetaContainer*> container,
                    std::vector<const AuswahlFeld*> felder)
        : felder_(std::move(felder)) {
        setze("ContainerListe", container);
        setze("Feldnamen_Eindeutig", true);
    }
    // Expects exactly one parameter holding a std::string; any other type ends in
    // boost::bad_any_cast. The search runs in list order, so with duplicate names the first field
    // wins.
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
        if (key != "MetaFeld" || params.size() != 1) throw std::runtime_error("Schluessel " + key + " nicht definiert");
        const std::string nr = boost::any_cast<std::string>(params[0]);
        for (const AuswahlFeld* feld : felder_) {
            if (boost::any_cast<std::string>(feld->getWert("Name")) == nr) {
                // any_cast matches types exactly, so the pointer goes in as the interface type;
                // stored as const AuswahlFeld*, it would fail a cast to const IMetaFeld*.
                return static_cast<const tamrinrules_37_0::IMetaFeld*>(feld);
            }
        }
        // An unknown field is a typed null pointer, so the caller's cast succeeds and gives null,
        // where an empty boost::any would make it throw.
        return static_cast<const tamrinrules_37_0::IMetaFeld*>(nullptr);
    }

private:
    std::vector<const AuswahlFeld*> felder_;
};

class AuswahlValidator : public tamrinrules_37_0::ITRValidator {
public:
    explicit AuswahlValidator(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten) : metadaten_(metadaten) {}
    void checkAll(tamrinrules_37_0::IDaten*, const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>&,
                  tamrinrules_37_0::IErgebnis*, const tamrinrules_37_0::ValidierungsModus&,
                  tamrinrules_37_0::ILogger*) override {
        throw std::logic_error("checkAll is not part of these tests");
    }
    void check(tamrinrules_37_0::IDaten*, const std::set<const tamrinrules_37_0::IIdentifier*>&,
               const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>&, tamrinrules_37_0::IErgebnis*,
               const tamrinrules_37_0::ValidierungsModus&, tamrinrules_37_0::ILogger*) override {
        throw std::logic_error("check is not part of these tests");
    }
    // Counts its calls, so a test can check how often the metadata were asked for.
    const tamrinrules_37_0::IMetaDatenartVZApp* getMetaDatenart() override {
        ++metaDatenartAbfragen;
        return &metadaten_;
    }
    boost::any getInfo(const std::string& key) const override {
        throw std::runtime_error("Der Schluessel " + key + " wird nicht unterstuetzt");
    }
    int metaDatenartAbfragen = 0;

private:
    // Held by reference and not owned: the metadata must outlive the validator.
    const tamrinrules_37_0::IMetaDatenartVZApp& metadaten_;
};

}  // namespace kavo::oxa2::test

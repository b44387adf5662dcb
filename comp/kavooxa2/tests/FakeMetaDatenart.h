// A minimal rule-set metadata for the step tests: keyed values of the data
// kind, and fields by Kennzahl whose only value is their "PfadName". An
// unknown key throws std::runtime_error, as the real metadata does; an
// unknown field answers a null field.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/meta/MetaInterfaces.h"

namespace kavo::oxa2::testing {

// Answers by reference out of its own members, so whatever getWert, getKz or getSbKz returned is
// valid only while the field lives. getKz and getSbKz ignore their arguments and give the empty
// members.
class FakeMetaFeld : public tamrinrules_37_0::IMetaFeld {
public:
    // The any holds a std::string, so a reader has to any_cast to exactly that type.
    explicit FakeMetaFeld(const std::string& pfad) : pfad_(pfad) {}
    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override {
        if (key != "PfadName") throw std::runtime_error("Schluessel nicht definiert: " + key);
        return pfad_;
    }
    const std::string& getKz(const std::vector<long>&, const std::string&) const override { return name_; }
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
    boost::any pfad_;
    std::set<std::string> schluessel_{"PfadName"};
    std::string name_;
    std::pair<std::string, std::string> paar_;
};

class FakeMetaDatenart : public tamrinrules_37_0::IMetaDatenartVZApp {
public:
    void setWert(const std::string& key, const boost::any& wert) {
        // A second call for the same key replaces the value. The key set is filled alongside, so
        // getSchluessel lists exactly the keys getWert can answer.
        werte_[key] = wert;
        schluessel_.insert(key);
    }
    void addFeld(const std::string& kennzahl, const std::string& pfad) {
        // Adding a Kennzahl again destroys its earlier field, and with it any pointer
        // getWertParams has handed out.
        felder_[kennzahl] = std::make_unique<FakeMetaFeld>(pfad);
    }

    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override {
        const auto it = werte_.find(key);
        if (it == werte_.end()) throw std::runtime_error("Schluessel nicht definiert: " + key);
        return it->second;
    }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
        // Values stored by setWert are not reachable here: only "MetaFeld" with exactly one
        // parameter is answered.
        if (key != "MetaFeld" || params.size() != 1) throw std::runtime_error("Schluessel nicht definiert: " + key);
        // The parameter must hold a std::string. A char pointer in the any makes any_cast throw
        // boost::bad_any_cast.
        const auto it = felder_.find(boost::any_cast<std::string>(params[0]));
        // The cast fixes the type inside the any to a const IMetaFeld pointer. Without it the any
        // would hold a FakeMetaFeld pointer, and a cast to the interface pointer would fail. An
        // unknown field gives a null pointer of that type, not an empty any.
        return static_cast<const tamrinrules_37_0::IMetaFeld*>(it == felder_.end() ? nullptr : it->second.get());
    }

private:
    std::map<std::string, boost::any> werte_;
    std::set<std::string> schluessel_;
    std::map<std::string, std::unique_ptr<FakeMetaFeld>> felder_;
    std::string name_ = "GewSt";
};

}  // namespace kavo::oxa2::testing

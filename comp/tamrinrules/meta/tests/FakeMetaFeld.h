/*
 * Keeps a field's properties in a map of boost::any that set() fills and getWert() reads, so the
 * type handed to set() must be exactly the type the reader casts to. getWertParams() handles two
 * queries that take a parameter and passes other keys on to getWert(). The tables, the rejected
 * values and the record are public members, so a test fills the first two before the call and
 * reads the third after it.
 */
#pragma once

// A field for tests of code that reads fields only through IMetaFeld: its
// properties are set directly; the query "WertZuordnung" answers the table
// set for the target's name; "Validierung" rejects (std::runtime_error) the
// values listed in `ungueltig` and records every value it was asked about.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/base/MetaInterfaces.h"

namespace metatest {

using namespace tamrinrules_37_0;

class FakeMetaFeld : public IMetaFeld {
public:
    // getName() reads name_, so a later set("Name", ...) changes what getWert("Name") answers but
    // not getName().
    explicit FakeMetaFeld(const std::string& name = "feld") : name_(name) {
        set("Name", name);
        set("PfadName", "/Form/" + name);
        set("DezimalTrenner", ',');
        set("EncodingUTF8", true);
    }

    template <typename T>
    FakeMetaFeld& set(const std::string& key, const T& wert) {
        werte_[key] = wert;
        return *this;
    }
    // The template would deduce a literal as a char array, which any_cast<std::string> cannot
    // read; this overload stores a std::string instead.
    FakeMetaFeld& set(const std::string& key, const char* wert) { return set(key, std::string(wert)); }

    std::map<std::string, std::map<std::string, std::string>> wertZuordnungen;
    std::set<std::string> ungueltig;
    // Mutable because getWertParams() is const. Repeated values stay in the list, in the order of
    // the calls.
    mutable std::vector<std::string> gepruefteWerte;

    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override {
        const auto it = werte_.find(key);
        // A key that was not set gives an empty value, not an exception; leer_ is a member so that
        // the returned reference stays valid.
        return it == werte_.end() ? leer_ : it->second;
    }
    const std::string& getKz(const std::vector<long>&, const std::string&) const override { return paar_.second; }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
        if (key == "WertZuordnung") {
            // at(0) throws std::out_of_range without parameters, and the cast throws unless the
            // target is a std::string. A target without a table gets an empty map, not an empty
            // value.
            const auto it = wertZuordnungen.find(boost::any_cast<std::string>(params.at(0)));
            return it == wertZuordnungen.end() ? std::map<std::string, std::string>() : it->second;
        }
        if (key == "Validierung") {
            const std::string wert = boost::any_cast<std::string>(params.at(0));
            // Recorded before the check, so a rejected value is in the list too.
            gepruefteWerte.push_back(wert);
            if (ungueltig.count(wert) != 0) {
                throw std::runtime_error("ungueltig");
            }
            return true;
        }
        return getWert(key);
    }
    const std::pair<std::string, std::string>& getSbKz(const std::vector<long>&, const std::string&) const override {
        return paar_;
    }
    std::string konvertiereInIntern(const std::string& wert, const DarstellungsInformation&, bool,
                                    const IDefdatenSteuernummer*) const override {
        return wert;
    }

private:
    std::string name_;
    std::map<std::string, boost::any> werte_;
    std::set<std::string> schluessel_;
    boost::any leer_;
    std::pair<std::string, std::string> paar_;
};

}  // namespace metatest

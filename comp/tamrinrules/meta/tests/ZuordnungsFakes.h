#pragma once

// Test doubles and helpers for the assignment machinery:
// - FakeDatenart: a data kind that answers "MetaFeld" from a table of fields
//   (not owned) and every other key from a table of values;
// - ZaehlenderIdentifier: an RtExternalIdentifier that counts its deletions,
//   to see who frees what;
// - beschreibe: one line per assignment, for comparing whole results:
//   "A[1,2];A[1,3] -> Z[1,1]='3,75' | group 1" (" user" when the user decides).

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/meta/MetaZuordnung.h"

namespace metatest {

using namespace tamrinrules_37_0;

class FakeDatenart : public IMetaDatenartVZApp {
public:
    std::map<std::string, const IMetaFeld*> felder;
    std::map<std::string, boost::any> werte;

    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override {
        const auto it = werte.find(key);
        return it == werte.end() ? leer_ : it->second;
    }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
        if (key == "MetaFeld") {
            const auto it = felder.find(boost::any_cast<std::string>(params.at(0)));
            return it == felder.end() ? static_cast<const IMetaFeld*>(nullptr) : it->second;
        }
        return getWert(key);
    }

private:
    std::set<std::string> schluessel_;
    std::string name_ = "FakeDatenart";
    boost::any leer_;
};

class ZaehlenderIdentifier : public RtExternalIdentifier {
public:
    ZaehlenderIdentifier(const std::string& pfad, const std::vector<int>& indizes, int& geloescht)
        : RtExternalIdentifier(pfad, indizes, -2), geloescht_(geloescht) {}
    ~ZaehlenderIdentifier() override { ++geloescht_; }

private:
    int& geloescht_;
};

inline std::string beschreibe(const IIdentifier& id) {
    std::ostringstream text;
    if (id.getUsb() != -2) {
        text << "(" << id.getUsb() << ")";
    }
    text << id.getPfad() << "[";
    for (std::size_t i = 0; i < id.getIndizes().size(); ++i) {
        text << (i == 0 ? "" : ",") << id.getIndizes()[i];
    }
    text << "]";
    return text.str();
}

inline std::string beschreibe(const std::vector<const IIdentifier*>& ids) {
    std::string text;
    for (const IIdentifier* id : ids) {
        text += (text.empty() ? "" : ";") + beschreibe(*id);
    }
    return text;
}

inline std::string beschreibe(const IMetaZuordnung* zuordnung) {
    std::string text = beschreibe(getQuelleinheit(zuordnung)) + " ->";
    for (const auto& ziel : getZieleinheit(zuordnung)) {
        text += " " + beschreibe(ziel.first) + "='" + ziel.second + "'";
    }
    text += " | group " + std::to_string(getGruppenId(zuordnung));
    if (isBenutzerEntscheidet(zuordnung)) {
        text += " user";
    }
    return text;
}

inline std::vector<std::string> beschreibe(const std::vector<const IMetaZuordnung*>& zuordnungen) {
    std::vector<std::string> zeilen;
    for (const IMetaZuordnung* z : zuordnungen) {
        zeilen.push_back(beschreibe(z));
    }
    return zeilen;
}

// Deletes the assignments of a result when the test ends.
class ZuordnungenHalter {
public:
    ~ZuordnungenHalter() {
        for (const IMetaZuordnung* z : liste) {
            delete z;
        }
    }
    std::vector<const IMetaZuordnung*> liste;
};

}  // namespace metatest

#include "tamrinrules/meta/MetaEntity.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tamrinrules_37_0 {

SchluesselNichtDefiniertException::SchluesselNichtDefiniertException(const std::string& key, const MetaEntity* entity)
    : std::runtime_error("Unbekannter Schluessel '" + key + "' beim Zugriff auf die Metadatenschnittstelle."),
      key_(key),
      entity_(entity) {}

namespace {

// The allowed keys of a table as a set, built once per process for each
// table: the fields, containers and rules of a rule set share the table of
// their kind and the one set of its keys. A table is known again only when it
// holds the same texts in the same order; a set replaced for another table at
// the same address lives on in the entities that hold it.
struct Tabelle {
    std::vector<std::string> eintraege;
    std::shared_ptr<const std::set<std::string>> schluessel = std::make_shared<const std::set<std::string>>();
};

bool gleich(const Tabelle& tabelle, const char* const* allowedKeys) {
    std::size_t i = 0;
    for (const char* const* key = allowedKeys; key != nullptr && *key != nullptr; ++key, ++i) {
        if (i == tabelle.eintraege.size() || tabelle.eintraege[i] != *key) {
            return false;
        }
    }
    return i == tabelle.eintraege.size();
}

std::shared_ptr<const std::set<std::string>> schluesselVon(const char* const* allowedKeys) {
    static std::mutex mutex;
    static std::map<const char* const*, Tabelle> tabellen;
    std::lock_guard<std::mutex> lock(mutex);
    Tabelle& tabelle = tabellen[allowedKeys];
    if (!gleich(tabelle, allowedKeys)) {
        tabelle.eintraege.clear();
        auto schluessel = std::make_shared<std::set<std::string>>();
        for (const char* const* key = allowedKeys; key != nullptr && *key != nullptr; ++key) {
            tabelle.eintraege.emplace_back(*key);
            schluessel->insert(*key);
        }
        tabelle.schluessel = std::move(schluessel);
    }
    return tabelle.schluessel;
}

}  // namespace

MetaEntity::MetaEntity(const char* const* allowedKeys) : schluessel_(schluesselVon(allowedKeys)) {}

const std::string& MetaEntity::getName() const {
    static const std::string name("MetaEntity");
    return name;
}

const boost::any& MetaEntity::getWert(const std::string& key) const {
    // setWert takes allowed keys only, so a stored value needs no second
    // lookup; the allowed keys are asked only for a key without a value.
    const auto it = werte_.find(key);
    if (it != werte_.end()) {
        return it->second;
    }
    if (schluessel_->count(key) == 0) {
        throw SchluesselNichtDefiniertException(key, this);
    }
    static const boost::any leer;
    return leer;
}

void MetaEntity::setWert(const std::string& key, const boost::any& value) {
    if (schluessel_->count(key) == 0) {
        throw SchluesselNichtDefiniertException(key, this);
    }
    werte_[key] = value;
}

}  // namespace tamrinrules_37_0

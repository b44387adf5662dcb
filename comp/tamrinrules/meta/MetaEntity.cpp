#include "tamrinrules/meta/MetaEntity.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tamrinrules_37_0 {

SchluesselNichtDefiniertException::SchluesselNichtDefiniertException(const std::string& key, const MetaEntity* entity)
    : std::runtime_error("Unbekannter Schluessel '" + key + "' beim Zugriff auf die Metadatenschnittstelle."),
      key_(key),
      entity_(entity) {}

// The allowed keys as a set for callers, and each key's slot: its place in
// the set's order. A hash finds the slot in a few dozen instructions where a
// search through the sorted texts compares half a dozen of them.
struct MetaEntity::Schluessel {
    std::set<std::string> menge;
    std::unordered_map<std::string, std::size_t> plaetze;
};

namespace {

// The allowed keys of a table as a set, built once per process for each
// table: the fields, containers and rules of a rule set share the table of
// their kind and the one set of its keys. A table is known again only when it
// holds the same texts in the same order; a set replaced for another table at
// the same address lives on in the entities that hold it.
struct Tabelle {
    std::vector<std::string> eintraege;
    std::shared_ptr<const MetaEntity::Schluessel> schluessel = std::make_shared<const MetaEntity::Schluessel>();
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

std::shared_ptr<const MetaEntity::Schluessel> schluesselVon(const char* const* allowedKeys) {
    static std::mutex mutex;
    static std::map<const char* const*, Tabelle> tabellen;
    std::lock_guard<std::mutex> lock(mutex);
    Tabelle& tabelle = tabellen[allowedKeys];
    if (!gleich(tabelle, allowedKeys)) {
        tabelle.eintraege.clear();
        auto schluessel = std::make_shared<MetaEntity::Schluessel>();
        for (const char* const* key = allowedKeys; key != nullptr && *key != nullptr; ++key) {
            tabelle.eintraege.emplace_back(*key);
            schluessel->menge.insert(*key);
        }
        for (const std::string& key : schluessel->menge) {
            schluessel->plaetze.emplace(key, schluessel->plaetze.size());
        }
        tabelle.schluessel = std::move(schluessel);
    }
    return tabelle.schluessel;
}

}  // namespace

MetaEntity::MetaEntity(const char* const* allowedKeys)
    : schluessel_(schluesselVon(allowedKeys)), werte_(schluessel_->menge.size()) {}

const std::set<std::string>& MetaEntity::getSchluessel() const { return schluessel_->menge; }

std::size_t MetaEntity::platz(const std::string& key) const {
    const auto it = schluessel_->plaetze.find(key);
    return it != schluessel_->plaetze.end() ? it->second : werte_.size();
}

const std::string& MetaEntity::getName() const {
    static const std::string name("MetaEntity");
    return name;
}

const boost::any& MetaEntity::getWert(const std::string& key) const {
    const std::size_t i = platz(key);
    if (i == werte_.size()) {
        throw SchluesselNichtDefiniertException(key, this);
    }
    return werte_[i];
}

void MetaEntity::setWert(const std::string& key, const boost::any& value) {
    const std::size_t i = platz(key);
    if (i == werte_.size()) {
        throw SchluesselNichtDefiniertException(key, this);
    }
    werte_[i] = value;
}

void MetaEntity::setWert(const std::string& key, boost::any&& value) {
    const std::size_t i = platz(key);
    if (i == werte_.size()) {
        throw SchluesselNichtDefiniertException(key, this);
    }
    werte_[i] = std::move(value);
}

}  // namespace tamrinrules_37_0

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

// A key's place in the table of slots. The keys of a table are a few dozen
// names that differ in length or in their first, middle or last letters, so
// these few bytes spread them well where a general string hash reads every
// byte of them.
std::size_t streuwert(const std::string& key) {
    const std::size_t n = key.size();
    if (n == 0) return 0;
    const auto zeichen = [&key](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
    return ((n * 31 + zeichen(0)) * 31 + zeichen(n / 2)) * 31 + zeichen(n - 1) + zeichen(n > 1 ? n - 2 : 0) * 7;
}

}  // namespace

// The allowed keys as a set for callers, and each key's slot: its place in
// the set's order, found through an open-addressed table at a load of at most
// a quarter.
struct MetaEntity::Schluessel {
    struct Eintrag {
        const std::string* key = nullptr;
        std::size_t platz = 0;
    };

    std::set<std::string> menge;
    std::vector<Eintrag> tabelle;

    void ordneZu() {
        std::size_t groesse = 4;
        while (groesse < 4 * menge.size()) groesse *= 2;
        tabelle.assign(groesse, Eintrag());
        std::size_t platz = 0;
        for (const std::string& key : menge) {
            std::size_t i = streuwert(key) & (groesse - 1);
            while (tabelle[i].key != nullptr) i = (i + 1) & (groesse - 1);
            tabelle[i] = Eintrag{&key, platz++};
        }
    }

    // The slot of `key`, or the number of keys for any other text.
    std::size_t finde(const std::string& key) const {
        const std::size_t maske = tabelle.size() - 1;
        for (std::size_t i = streuwert(key) & maske;; i = (i + 1) & maske) {
            const Eintrag& eintrag = tabelle[i];
            if (eintrag.key == nullptr) return menge.size();
            if (*eintrag.key == key) return eintrag.platz;
        }
    }
};

namespace {

// The keys of an entity that allows none: a table of slots that are all free.
std::shared_ptr<const MetaEntity::Schluessel> leereSchluessel() {
    auto schluessel = std::make_shared<MetaEntity::Schluessel>();
    schluessel->ordneZu();
    return schluessel;
}

// The allowed keys of a table as a set, built once per process for each
// table: the fields, containers and rules of a rule set share the table of
// their kind and the one set of its keys. A table is known again only when it
// holds the same texts in the same order; a set replaced for another table at
// the same address lives on in the entities that hold it.
struct Tabelle {
    std::vector<std::string> eintraege;
    std::shared_ptr<const MetaEntity::Schluessel> schluessel = leereSchluessel();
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
        schluessel->ordneZu();
        tabelle.schluessel = std::move(schluessel);
    }
    return tabelle.schluessel;
}

}  // namespace

MetaEntity::MetaEntity(const char* const* allowedKeys)
    : schluessel_(schluesselVon(allowedKeys)), werte_(schluessel_->menge.size()) {}

const std::set<std::string>& MetaEntity::getSchluessel() const { return schluessel_->menge; }

std::size_t MetaEntity::platz(const std::string& key) const { return schluessel_->finde(key); }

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

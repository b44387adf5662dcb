/*
 * Holds one assignment as four typed values in a generic key store and reads them back through
 * free functions. The constructor fills the store, the accessors cast each value to its exact
 * type, and the destructor uses the same accessors to reach the identifiers it must delete.
 */
#include "tamrinrules/meta/MetaZuordnung.h"

#include "tamrinrules/meta/MetaSchluessel.h"

namespace tamrinrules_37_0 {

namespace {

namespace zk = MetaZuordnungSchluessel;

// The array carries no length, so the null pointer marks its end. The texts must agree with the
// constants used for writing and reading.
const char* const ZUORDNUNG_SCHLUESSEL[] = {"Quelleinheit", "Zieleinheit", "BenutzerEntscheidet",
                                            "GruppenIDFuerNaechsteFreie", nullptr};

}  // namespace

MetaZuordnung::MetaZuordnung(const Quelleinheit& quelleinheit, const Zieleinheit& zieleinheit, bool benutzerEntscheidet,
                             long gruppenId)
    : entity_(ZUORDNUNG_SCHLUESSEL) {
    // boost::any remembers the exact static type, so the accessors must name the same one: a group
    // number stored as int would fail the cast to long.
    entity_.setWert(zk::KEY_Quelleinheit, quelleinheit);
    entity_.setWert(zk::KEY_Zieleinheit, zieleinheit);
    entity_.setWert(zk::KEY_BenutzerEntscheidet, benutzerEntscheidet);
    entity_.setWert(zk::KEY_GruppenIDFuerNaechsteFreie, gruppenId);
}

MetaZuordnung::~MetaZuordnung() {
    // The store is still alive here, since members are destroyed after this body. It holds plain
    // pointers and would not free the identifiers itself. An identifier may therefore appear only
    // once across both lists.
    for (const IIdentifier* id : getQuelleinheit(this)) {
        delete id;
    }
    for (const auto& eintrag : getZieleinheit(this)) {
        for (const IIdentifier* id : eintrag.first) {
            delete id;
        }
    }
}

const Quelleinheit& getQuelleinheit(const IMetaZuordnung* zuordnung) {
    return boost::any_cast<const Quelleinheit&>(zuordnung->getWert(zk::KEY_Quelleinheit));
}

const Zieleinheit& getZieleinheit(const IMetaZuordnung* zuordnung) {
    return boost::any_cast<const Zieleinheit&>(zuordnung->getWert(zk::KEY_Zieleinheit));
}

bool isBenutzerEntscheidet(const IMetaZuordnung* zuordnung) {
    return boost::any_cast<bool>(zuordnung->getWert(zk::KEY_BenutzerEntscheidet));
}

long getGruppenId(const IMetaZuordnung* zuordnung) {
    return boost::any_cast<long>(zuordnung->getWert(zk::KEY_GruppenIDFuerNaechsteFreie));
}

void loescheIdentifier(Quelleinheit& identifier) {
    for (const IIdentifier* id : identifier) {
        delete id;
    }
    identifier.clear();
}

void loescheIdentifier(Zieleinheit& zieleinheit) {
    for (auto& eintrag : zieleinheit) {
        // The target occurrences have the same vector type as Quelleinheit, so this call resolves
        // to the overload above.
        loescheIdentifier(eintrag.first);
    }
    zieleinheit.clear();
}

}  // namespace tamrinrules_37_0

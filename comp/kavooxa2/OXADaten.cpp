/*
 * Stores and finds the field values of a data block in one ordered map. Single lookups go through
 * finde, and identifiers that come through the interface become checked OXAIdentifier keys before
 * they reach the map. The insertWert variant that takes separate parts builds the key in place
 * instead and uses the index vector remembered from its previous call. setWert overwrites, whereas
 * the insertWert variants keep the first value. Copies of a block pass through kopiere, which
 * decides whether keys may go on sharing index vectors with the source.
 */
#include "kavooxa2/OXADaten.h"

#include <tuple>
#include <utility>

#include "kavooxa2/HostLogging.h"
#include "util/Conversion.h"

namespace kavo::oxa2 {

OXADaten::OXADaten(const std::string& name, std::shared_ptr<util::BlockPool> bloecke)
    : name_(name), arena_(std::move(bloecke)), werte_(arena_.resource()) {}

OXADaten::Werte::const_iterator OXADaten::finde(const tamrinrules_37_0::IIdentifier& feld) const {
    // The key type itself needs no copy; any other identifier is copied and
    // checked on the way.
    const OXAIdentifier* schluessel = dynamic_cast<const OXAIdentifier*>(&feld);
    // A key with fewer than two indices falls through to the copy below, which throws instead of
    // reporting a missing value.
    if (schluessel != nullptr && schluessel->getIndizes().size() >= 2) return werte_.find(*schluessel);
    return werte_.find(OXAIdentifier(feld));
}

std::string OXADaten::getWert(const tamrinrules_37_0::IIdentifier& feld) const {
    const Werte::const_iterator it = finde(feld);
    return it == werte_.end() ? std::string() : std::string(it->second);
}

std::string OXADaten::getWert(const tamrinrules_37_0::IIdentifier* feld) const {
    return feld == nullptr ? std::string() : getWert(*feld);
}

std::string OXADaten::getXPath(const tamrinrules_37_0::IIdentifier& feld) const {
    return name_ + getPfadMitIndizes(feld);
}

std::string OXADaten::getXPath(const tamrinrules_37_0::IIdentifier* feld) const {
    return feld == nullptr ? std::string() : getXPath(*feld);
}

tamrinrules_37_0::IDatenIterator* OXADaten::createIterator() const {
    return new OXADatenIterator(werte_.begin(), werte_.end());
}

kavo::plugin2::iface::IPrintDatenIterator* OXADaten::createPrintIterator() const {
    return new OXADatenIterator(werte_.begin(), werte_.end());
}

void OXADaten::setWert(const tamrinrules_37_0::IIdentifier& feld, const std::string& wert) {
    werte_[OXAIdentifier(feld)] = wert;
}

bool OXADaten::insertWert(const tamrinrules_37_0::IIdentifier& feld, const std::string& wert) {
    return werte_.emplace(OXAIdentifier(feld), wert).second;
}

bool OXADaten::insertWert(const OXAIdentifier& feld, const std::string& wert) {
    // An unchecked identifier takes the checked copy (which refuses it).
    if (feld.getIndizes().size() < 2) return insertWert(static_cast<const tamrinrules_37_0::IIdentifier&>(feld), wert);
    return werte_.emplace(feld, wert).second;
}

std::pair<OXADaten::Werte::iterator, bool> OXADaten::insertWert(const std::shared_ptr<const std::string>& name,
                                                                int lfdNr, int index, int usb, const std::string& wert,
                                                                Werte::iterator hinweis) {
    // A declaration lists the fields of a form's row together: most
    // occurrences have the indices of the one before.
    std::shared_ptr<const OXAIdentifier::Indizes>& letzte = arena_.letzteIndizes;
    // The vectors are const, so keys can share them. For the index pairs (1, 1), (1, 1), (2, 1)
    // the first two keys share one vector and the third call makes a new one; the old vector lives
    // on in its keys.
    if (!letzte || letzte->werte()[0] != lfdNr || letzte->werte()[1] != index)
        letzte = arena_.arena ? OXAIdentifier::zweiIndizes(lfdNr, index, arena_.arena)
                              : OXAIdentifier::zweiIndizes(lfdNr, index);
    // emplace_hint returns only an iterator, so the size tells whether the entry is new: 5 before
    // and 5 after means the key was there and its value was kept.
    const std::size_t vorher = werte_.size();
    const Werte::iterator eintrag = werte_.emplace_hint(
        hinweis, std::piecewise_construct, std::forward_as_tuple(name, letzte, usb), std::forward_as_tuple(wert));
    return {eintrag, werte_.size() != vorher};
}

void OXADaten::EigeneWerte::kopiere(const Werte& quelle) {
    // Only keys from a map on an arena can hold index vectors that keep the arena alive. Otherwise
    // the plain map assignment will do, and both maps share the vectors. In either case this map
    // keeps its own memory resource, as a polymorphic_allocator is not passed on by assignment.
    if (dynamic_cast<const util::Arena*>(quelle.get_allocator().resource()) == nullptr) {
        Werte::operator=(quelle);
        return;
    }
    // The old entries must go first, because emplace_hint below would keep their values. The
    // assignment operator rules out self-assignment, where this would empty the source.
    clear();
    // Shared as in the source: one copy for each of its index vectors.
    const OXAIdentifier::Indizes* letzteQuelle = nullptr;
    std::shared_ptr<const OXAIdentifier::Indizes> letzte;
    for (const auto& eintrag : quelle) {
        const OXAIdentifier& id = eintrag.first;
        // Compares addresses, not contents, and only with the entry before: a run of neighbouring
        // keys on one vector gets one common copy.
        if (id.getGeteilteIndizes().get() != letzteQuelle) {
            letzteQuelle = id.getGeteilteIndizes().get();
            letzte = std::make_shared<const OXAIdentifier::Indizes>(letzteQuelle->werte());
        }
        // The source is walked in key order, so end() is the right hint for each entry and no
        // search is needed. The name stays shared with the source; the text is copied into this
        // map's memory.
        emplace_hint(end(), std::piecewise_construct, std::forward_as_tuple(id.getGeteilterName(), letzte, id.getUsb()),
                     std::forward_as_tuple(eintrag.second));
    }
}

bool OXADaten::hatWert(const tamrinrules_37_0::IIdentifier& feld) const { return finde(feld) != werte_.end(); }

void OXADaten::dump() const {
    logToHost(LOG_STUFE_INFO, "OXADaten  Nutzdaten mit " + util::toString<unsigned long>(werte_.size()) + " Feldern.");
    for (const auto& eintrag : werte_) {
        const OXAIdentifier& id = eintrag.first;
        std::string zeile = "OXADaten  " + id.getName() + " (";
        for (std::size_t i = 0; i < id.getIndices().size(); ++i) {
            if (i > 0) zeile += ", ";
            zeile += util::toString<long>(id.getIndices()[i]);
        }
        zeile += "), Usb: " + util::toString<int>(id.getUsb()) + ", Index Lieferung: " + id.getScope();
        logToHost(LOG_STUFE_INFO, zeile);
    }
}

bool OXADaten::operator==(const OXADaten& other) const {
    // The Zusatzinfos take no part in the comparison.
    return werte_ == other.werte_ && name_ == other.name_ && nutzdatenTicket_ == other.nutzdatenTicket_ &&
           headerVersion_ == other.headerVersion_ && empfaengerId_ == other.empfaengerId_ &&
           empfaenger_ == other.empfaenger_ && produktName_ == other.produktName_ &&
           produktVersion_ == other.produktVersion_ && datenLieferant_ == other.datenLieferant_;
}

}  // namespace kavo::oxa2

/*
 * Collects facts while values are loaded and answers lookups from them. addValue fills instanzen_
 * with the values of index fields and gesehen_ with the instance numbers that hold data, using
 * per-name metadata cached by angabenVon. proposeStaticValues compares the two tables and then
 * empties gesehen_ and the caches. instanzen_ and markiert_ survive it, so indexFor, valuesAt and
 * isMarkedOnce keep answering afterwards.
 */
#include "tamrinrules/core/FeldInstanzStore.h"

#include <boost/any.hpp>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/meta/FeldTabelle.h"

namespace tamrinrules_37_0 {

namespace {

// indexFelderUnter returns a reference, so the empty result needs an object that outlives the
// call.
const std::set<std::string> KEINE_FELDER;

// The text under the key, or the empty text when the entity holds none.
std::string textWert(const boost::any& wert) {
    // The pointer form of any_cast yields null for an empty or differently typed value, where the
    // reference form would throw.
    const std::string* text = boost::any_cast<std::string>(&wert);
    return text == nullptr ? std::string() : *text;
}

// Guards the end() - 2 in elternSchluessel, which would run before the start of a shorter vector.
// Exactly two indices are enough and give the empty key.
bool hatElternSchluessel(const RtInternalIdentifier& identifier) { return identifier.getIndizes().size() >= 2; }

// The indices above the instance level: all but the last two.
FeldInstanzStore::Schluessel elternSchluessel(const RtInternalIdentifier& identifier) {
    const std::vector<int>& indizes = identifier.getIndizes();
    return FeldInstanzStore::Schluessel(indizes.begin(), indizes.end() - 2);
}

}  // namespace

FeldInstanzStore::FeldInstanzStore(const IMetaDataValidierung* meta) : meta_(meta) {}

// The returned reference and the pointers inside the entry stay valid while the maps grow, because
// map elements do not move on insertion or rehash.
FeldInstanzStore::Angaben& FeldInstanzStore::angabenVon(const std::string& name) {
    const auto bekannt = angaben_.find(name);
    if (bekannt != angaben_.end()) return bekannt->second;
    Angaben angaben{meta_->isIndexField(name), std::string(), nullptr};
    if (angaben.indexFeld) angaben.container = getParentPath(meta_->getPfadName(name));
    if (meta_->hasIndexFields()) {
        const std::string pfadName = meta_->getPfadName(name);
        // A path that is itself a container counts as its own level; any other path is looked up
        // under its parent. Names with the same container path share one position list.
        const std::string pfad = meta_->existsContainer(pfadName) ? pfadName : getParentPath(pfadName);
        const auto vorhanden = positionen_.find(pfad);
        if (vorhanden != positionen_.end()) {
            angaben.positionen = &vorhanden->second;
        } else {
            std::vector<IndexFeldPosition> positionen;
            for (const std::string& indexFeld : indexFelderUnter(pfad)) {
                // The position is where the instance number of the index field's container stands
                // in an index vector. "/A/B/name" has three slashes, giving position 1: in [1, 3,
                // 1] that is instance 3 under the key {1}.
                positionen.push_back(IndexFeldPosition{&indexFeld, countSlashes(indexFeld) - 2, nullptr});
            }
            angaben.positionen = &positionen_.emplace(pfad, std::move(positionen)).first->second;
        }
    }
    return angaben_.emplace(name, std::move(angaben)).first->second;
}

void FeldInstanzStore::addValue(const RtInternalIdentifier& identifier, std::string_view wert,
                                const FeldAngaben* feld) {
    // Neither an index field nor a data kind with index fields: nothing to note.
    if (feld != nullptr && !feld->indexFeld && !feld->mitIndexFeldern) return;
    const std::vector<int>& indizes = identifier.getIndizes();
    Angaben& angaben = angabenVon(identifier.getPfad());
    if (angaben.indexFeld && hatElternSchluessel(identifier)) {
        // A value repeated under the same key overwrites the earlier instance number, so the last
        // one added wins.
        instanzen_[angaben.container][elternSchluessel(identifier)][std::string(wert)] = indizes[indizes.size() - 2];
    }
    if (angaben.positionen == nullptr) return;
    for (IndexFeldPosition& stelle : *angaben.positionen) {
        // A path with fewer than two slashes gives a negative position, and a value stored higher
        // up may have too few indices to reach the position.
        if (stelle.position < 0 || static_cast<std::size_t>(stelle.position) >= indizes.size()) continue;
        // Looked up on first use and then kept, so later values of the container skip the search
        // by path name.
        if (stelle.gesehen == nullptr) stelle.gesehen = &gesehen_[*stelle.indexFeld];
        (*stelle.gesehen)[Schluessel(indizes.begin(), indizes.begin() + stelle.position)].insert(
            indizes[static_cast<std::size_t>(stelle.position)]);
    }
}

void FeldInstanzStore::addMarked(const RtInternalIdentifier& identifier) {
    if (!hatElternSchluessel(identifier)) return;
    // The multiset keeps repeated keys, which lets isMarkedOnce tell one mark from several.
    markiert_[identifier.getPfad()].insert(elternSchluessel(identifier));
}

// Uses find throughout, so asking for an unknown container or key does not create an entry.
int FeldInstanzStore::indexFor(const std::string& container, const Schluessel& schluessel,
                               const std::string& wert) const {
    const auto c = instanzen_.find(container);
    if (c == instanzen_.end()) return INDEX_KEINE_INSTANZ;
    const auto k = c->second.find(schluessel);
    if (k == c->second.end()) return INDEX_KEINE_INSTANZ;
    const auto w = k->second.find(wert);
    return w == k->second.end() ? INDEX_KEINE_INSTANZ : w->second;
}

std::vector<std::string> FeldInstanzStore::valuesAt(const std::string& container, const Schluessel& schluessel) const {
    std::vector<std::string> werte;
    const auto c = instanzen_.find(container);
    if (c == instanzen_.end()) return werte;
    const auto k = c->second.find(schluessel);
    if (k == c->second.end()) return werte;
    for (const auto& eintrag : k->second) werte.push_back(eintrag.first);
    return werte;
}

bool FeldInstanzStore::isMarkedOnce(const RtInternalIdentifier& identifier) const {
    const auto it = markiert_.find(identifier.getPfad());
    if (it == markiert_.end() || !hatElternSchluessel(identifier)) return false;
    // The last two indices are not compared: marks at [1, 3, 1] and [1, 4, 1] both count under
    // {1}, and the answer becomes false.
    return it->second.count(elternSchluessel(identifier)) == 1;
}

std::set<RtInternalIdentifier> FeldInstanzStore::proposeStaticValues() {
    std::set<RtInternalIdentifier> vorschlaege;
    for (const auto& feld : gesehen_) {
        const std::string& indexFeld = feld.first;
        const std::string container = getParentPath(indexFeld);
        for (const auto& eintrag : feld.second) {
            if (eintrag.second.size() != 1) continue;
            const auto c = instanzen_.find(container);
            if (c != instanzen_.end()) {
                const auto k = c->second.find(eintrag.first);
                // One recorded value under this key is enough to drop the proposal, even if it
                // came from another index field of the same container.
                if (k != c->second.end() && !k->second.empty()) continue;
            }
            // gesehen_ is keyed by path name while identifiers carry the unique name, so the two
            // must not be swapped in the calls below.
            const std::string& uniqueName = meta_->getUniqueName(indexFeld);
            const IFormatDefinition* format = meta_->getFormatDefinition(uniqueName);
            if (format == nullptr || textWert(format->getWert("SValue")).empty()) continue;
            if (meta_->isExplicitlyMandatory(indexFeld)) continue;
            // Rebuilds the full index vector: key {1} with the single instance 3 becomes [1, 3,
            // 1].
            std::vector<int> indizes(eintrag.first);
            indizes.push_back(*eintrag.second.begin());
            indizes.push_back(1);
            vorschlaege.insert(RtInternalIdentifier(uniqueName, indizes, INDEX_NICHT_GESETZT));
        }
    }
    // These four go together: angaben_ points into positionen_, whose entries point into
    // indexFeldCache_ and gesehen_. Clearing only some would leave addValue following dangling
    // pointers. A second call without new values proposes nothing.
    gesehen_.clear();
    angaben_.clear();
    positionen_.clear();
    indexFeldCache_.clear();
    return vorschlaege;
}

// Joins the index fields of the path with those of its ancestors by recursion, caching the set of
// each level on the way.
const std::set<std::string>& FeldInstanzStore::indexFelderUnter(const std::string& pfad) {
    if (pfad.empty()) return KEINE_FELDER;
    const auto bekannt = indexFeldCache_.find(pfad);
    if (bekannt != indexFeldCache_.end()) return bekannt->second;
    const std::string eltern = getParentPath(pfad);
    // A path without '/' is its own parent; it ends the climb.
    std::set<std::string> felder = eltern == pfad ? std::set<std::string>() : indexFelderUnter(eltern);
    for (const IMetaFeld* feld : meta_->getIndexFields(pfad)) {
        // A field without a path name enters as the empty text; its position comes out negative,
        // so addValue passes over it.
        if (feld != nullptr) felder.insert(textWert(feld->getWert("PfadName")));
    }
    return indexFeldCache_[pfad] = felder;
}

}  // namespace tamrinrules_37_0

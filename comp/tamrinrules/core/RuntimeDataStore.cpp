/*
 * Stores the field occurrences of a data set under their internal identifiers and answers lookups,
 * maxima and validity questions about them. A loaded value passes through addValue into the
 * instance store, the maxima, the prefix index and the value table; a faulty occurrence goes
 * through markiere, which keeps marks and maxima of its own. Lookups first replace a semantic
 * position by a concrete index, using the instance store filled during loading, so their answers
 * depend on what has been loaded so far. isGueltig combines marks, selection and semantic
 * resolution into a result of 0 or 1.
 */
#include "tamrinrules/core/RuntimeDataStore.h"

#include <algorithm>

#include <boost/any.hpp>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/meta/FeldTabelle.h"
#include "tamrinrules/meta/MetaViewHelpers.h"

namespace tamrinrules_37_0 {

namespace {

// The first position holding the semantic marker -4; -1 when there is none.
int semantischePosition(const RtInternalIdentifier& identifier) {
    const std::vector<int>& indizes = identifier.getIndizes();
    const auto it = std::find(indizes.begin(), indizes.end(), INDEX_SEMANTISCH);
    return it == indizes.end() ? -1 : static_cast<int>(it - indizes.begin());
}

bool hatKeineInstanz(const RtInternalIdentifier& identifier) {
    const std::vector<int>& indizes = identifier.getIndizes();
    return std::find(indizes.begin(), indizes.end(), INDEX_KEINE_INSTANZ) != indizes.end();
}

// The positions met for the first time start at 1; apart from the loop
// below, which runs for every occurrence loaded and is inlined there.
void erweitere(std::vector<int>& hoechste, std::size_t anzahl) { hoechste.resize(anzahl, 1); }

// Raises the highest index of each of the first `anzahl` positions to the
// occurrence's index there.
inline void hebeIndizes(std::vector<int>& hoechste, const std::vector<int>& indizes, std::size_t anzahl) {
    // `indizes` must hold at least `anzahl` entries, since the loop reads it without a check.
    // `hoechste` grows but does not shrink: {4} raised by {2, 6} with `anzahl` 2 becomes {4, 6}.
    // As new positions start at 1, negative markers and 0 leave no trace in the maxima.
    if (hoechste.size() < anzahl) erweitere(hoechste, anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) hoechste[i] = std::max(hoechste[i], indizes[i]);
}

// 1 beyond the positions recorded.
int hoechsterAn(const std::vector<int>& hoechste, int position) {
    // A negative position is tested before the cast, which would otherwise turn it into a huge
    // unsigned number.
    if (position < 0 || static_cast<std::size_t>(position) >= hoechste.size()) return 1;
    return hoechste[static_cast<std::size_t>(position)];
}

}  // namespace

// The mode and the conversion information are kept as addresses, so both objects must outlive the
// store. maxIndex_ starts with one position of value 1, the same floor that erweitere gives to
// later positions.
RuntimeDataStore::RuntimeDataStore(IMetaDataValidierung* meta, const ValidierungsModus& modus,
                                   const KonvertierungsInformation& konvertierungsInformation)
    : maxZeile_(0),
      daten_(nullptr),
      meta_(meta),
      modus_(&modus),
      konvertierungsInformation_(&konvertierungsInformation),
      usbMapping_(meta),
      maxUsb_(0),
      hatUsbFeld_(false),
      feldInstanzStore_(meta),
      partialPhase_(false),
      partialUsb_(false),
      maxIndex_(1, 1),
      feldTabelle_(feldTabelleVon(meta)) {}

RuntimeDataStore::~RuntimeDataStore() {}

// --- set-up -------------------------------------------------------------------

void RuntimeDataStore::setApplikationsBedingungen(const std::map<std::string, IApplikationsBed*>& bedingungen) {
    // The map is copied but the conditions behind its pointers are not; the destructor does not
    // delete them, so they must stay alive as long as they are looked up here.
    applikationsBedingungen_ = bedingungen;
}

IApplikationsBed* RuntimeDataStore::findApplikationsBedingung(const std::string& name) const {
    const auto it = applikationsBedingungen_.find(name);
    return it == applikationsBedingungen_.end() ? nullptr : it->second;
}

void RuntimeDataStore::markPathRequested(const std::string& uniqueName) { angefragtePfade_.insert(uniqueName); }

bool RuntimeDataStore::isPathRequested(const std::string& uniqueName, const IndexMaske& maske) const {
    // With an empty mask there is no restriction to requested paths, so a path that was not
    // entered by markPathRequested counts as requested too.
    if (maske.isLeer()) return true;
    return angefragtePfade_.count(uniqueName) != 0;
}

// --- loading --------------------------------------------------------------------

void RuntimeDataStore::addUnknown(const IIdentifier& identifier) {
    unbekannt_.insert(std::make_pair(identifier.getPfad(), RtExternalIdentifier(identifier)));
}

void RuntimeDataStore::addFaulty(const IIdentifier& identifier) {
    fehlerhaft_.insert(RtExternalIdentifier(identifier));
}

void RuntimeDataStore::addValue(const RtInternalIdentifier& identifier, const std::string& gegeben,
                                const std::string& intern) {
    // Copies both strings so that the moving overload can consume them while the caller keeps its
    // own.
    addValue(identifier, std::string(gegeben), std::string(intern));
}

void RuntimeDataStore::addValue(const RtInternalIdentifier& identifier, std::string&& gegeben, std::string&& intern,
                                const FeldAngaben* feld, std::string_view gelesen, bool wieGelesen) {
    // Without field data from the caller the table is asked by path. The result may still be null;
    // recordOccurrence then falls back on the metadata and its cache.
    if (feld == nullptr && feldTabelle_ != nullptr) feld = feldTabelle_->findeEindeutig(identifier.getPfad());
    // Must come before the value table is filled, because `intern` is moved away there. With
    // `wieGelesen` set, the text as read serves as the internal value and `intern` is not
    // consulted here.
    feldInstanzStore_.addValue(identifier, wieGelesen ? gelesen : std::string_view(intern), feld);
    recordOccurrence(identifier, feld);
    // The flat table holds addresses of values in werte_, so a new value makes it outdated and it
    // has to be built again.
    schlichtAktuell_ = false;
    // The table's name and its precomputed hash may stand in for the identifier's path only when
    // both are the same text. Otherwise the path is entered in namen_, whose element supplies the
    // address handed on, and the hash is computed from that element.
    if (feld != nullptr && *feld->uniqueName == identifier.getPfad()) {
        werte_.fuege(identifier, feld->uniqueName, feld->uniqueNameHash, std::move(gegeben), std::move(intern), gelesen,
                     wieGelesen);
    } else {
        const std::string& name = *namen_.insert(identifier.getPfad()).first;
        werte_.fuege(identifier, &name, std::hash<std::string>()(name), std::move(gegeben), std::move(intern), gelesen,
                     wieGelesen);
    }
}

// Asks the metadata once per name and answers later occurrences from the cache. The cached address
// of the form's instances relies on elements of instanzen_ staying in place when further forms are
// entered.
RuntimeDataStore::Angaben& RuntimeDataStore::angabenVon(const std::string& name) {
    const auto bekannt = angaben_.find(name);
    if (bekannt != angaben_.end()) return bekannt->second;
    Angaben angaben{meta_->existsFeldEindeutig(name), meta_->getMaxUsb(name) != INDEX_NICHT_GESETZT,
                    &instanzen_[getFirstPathElement(meta_->getPfadName(name))]};
    return angaben_.emplace(name, angaben).first->second;
}

// Reaches the same instanzen_ entries as angabenVon, but by form number instead of by text. The
// vector grows with null pointers, so null means that this form number has not been met yet.
RuntimeDataStore::InstanzenJeUsb& RuntimeDataStore::instanzenVon(const FeldAngaben& feld) {
    if (instanzenJeForm_.size() <= feld.formNummer) instanzenJeForm_.resize(feld.formNummer + 1, nullptr);
    InstanzenJeUsb*& instanzen = instanzenJeForm_[feld.formNummer];
    if (instanzen == nullptr) instanzen = &instanzen_[feld.form];
    return *instanzen;
}

void RuntimeDataStore::recordOccurrence(const RtInternalIdentifier& identifier, const FeldAngaben* feld) {
    // Both branches supply the same three facts; the one with field data avoids the lookup by
    // name. It also tests for a known form directly and calls instanzenVon only for a form number
    // not yet entered.
    bool eindeutig;
    bool mitUsb;
    InstanzenJeUsb* instanzen;
    if (feld != nullptr) {
        eindeutig = feld->eindeutig;
        mitUsb = feld->maxUsb != INDEX_NICHT_GESETZT;
        const std::size_t form = feld->formNummer;
        instanzen = form < instanzenJeForm_.size() && instanzenJeForm_[form] != nullptr ? instanzenJeForm_[form]
                                                                                        : &instanzenVon(*feld);
    } else {
        const Angaben& angaben = angabenVon(identifier.getPfad());
        eindeutig = angaben.eindeutig;
        mitUsb = angaben.mitUsb;
        instanzen = angaben.instanzen;
    }
    const std::vector<int>& indizes = identifier.getIndizes();
    std::size_t anzahl = indizes.size();
    // For a unique field the last index is a row and counts towards maxZeile_ instead of the
    // positions. Indices {2, 1, 7} raise maxZeile_ to at least 7, while only 2 and 1 go into
    // maxIndex_; for other fields 7 would go into maxIndex_ as well.
    if (eindeutig && !indizes.empty()) {
        maxZeile_ = std::max(maxZeile_, indizes.back());
        anzahl = indizes.size() - 1;
    }
    hebeIndizes(maxIndex_, indizes, anzahl);
    maxUsb_ = std::max(maxUsb_, identifier.getUsb());
    // Stays true once set; anzahlUsb reports 0 until a field with a sub-area limit has occurred.
    if (mitUsb) hatUsbFeld_ = true;
    // The loading order meets the fields of one form instance one after
    // another: the instance they share is entered once.
    const int usb = identifier.getUsb();
    // An occurrence without indices creates the entry of its sub-area but no instance in it.
    // hasInstanzen is then true although anzahlInstanzen returns 0, and getMaxUsbOverForms passes
    // over such an entry.
    if (indizes.empty()) {
        (*instanzen)[usb];
    } else if (instanzen != zuletzt_.instanzen || usb != zuletzt_.usb || indizes.front() != zuletzt_.instanz) {
        // Instances mostly come in ascending order: the end is the hint.
        // Occurrences one after another mostly share form and sub-area: the
        // set is looked up only when one of them changes.
        std::set<int>& menge =
            instanzen == zuletzt_.instanzen && usb == zuletzt_.usb ? *zuletzt_.menge : (*instanzen)[usb];
        // The hint affects speed only: the set stays ordered and holds an instance once, even when
        // it turns up again later or out of order.
        menge.insert(menge.end(), indizes.front());
        zuletzt_ = ZuletztEingetragen{instanzen, usb, indizes.front(), &menge};
    }
    prefixIndex_.add(identifier);
}

void RuntimeDataStore::addStaticValues() {
    for (const RtInternalIdentifier& identifier : feldInstanzStore_.proposeStaticValues()) {
        // While particular fields are requested, the proposed static occurrences are marked faulty
        // instead of receiving their value.
        if (!angefragteFelder_.empty()) {
            markFaulty(identifier);
            continue;
        }
        const IFormatDefinition* format = meta_->getFormatDefinition(identifier.getPfad());
        if (format == nullptr) continue;
        // The pointer form of any_cast yields null when the entry is absent or holds another type,
        // where the value form would throw. Such a field gets no static value.
        const std::string* statisch = boost::any_cast<std::string>(&format->getWert("SValue"));
        if (statisch == nullptr) continue;
        // The given value is the static text converted for display, while the unconverted text is
        // stored as the internal value.
        const std::string dargestellt =
            format->konvertiere(*statisch, *konvertierungsInformation_, true, modus_->getDefdatenSteuernummer());
        addValue(identifier, dargestellt, *statisch);
    }
}

void RuntimeDataStore::registerFaultyOccurrences() {
    for (const RtExternalIdentifier& fehlerhaft : fehlerhaft_) {
        // The faulty entries carry external identifiers. Marks are looked up by internal ones, so
        // the sub-area has to be translated before markiere enters it in the set, the maxima and
        // the prefix index.
        RtInternalIdentifier intern = createRtInternalIdentifier(fehlerhaft, *meta_);
        intern.setUsb(usbMapping_.toInternal(intern));
        markiere(intern);
        // Marked index fields are also reported to the instance store, because isIndexFieldUnique
        // asks there when isGueltig judges an instance that was not found.
        if (meta_->isIndexField(intern.getPfad())) feldInstanzStore_.addMarked(intern);
    }
}

void RuntimeDataStore::markiere(const RtInternalIdentifier& identifier) {
    markiert_.insert(identifier);
    // A walk over the data stops at the highest sub-area, instance, index and
    // row it can meet. A marked occurrence (its value failed its check) holds
    // no value, yet it must still be met there: a sum over it turns undefined
    // and a test for absence fails, instead of leaving the faulty value out.
    // The values' own maxima stay as they are, for the rules' ranges and the
    // counts.
    const std::vector<int>& indizes = identifier.getIndizes();
    // Splits off the row of a unique field just as recordOccurrence does, so that marked maxima
    // and value maxima can be compared position by position.
    std::size_t anzahl = indizes.size();
    if (anzahl != 0 && meta_->existsFeldEindeutig(identifier.getPfad())) {
        hoechsteMarkierte_.zeile = std::max(hoechsteMarkierte_.zeile, indizes.back());
        --anzahl;
    }
    hebeIndizes(hoechsteMarkierte_.indizes, indizes, anzahl);
    hoechsteMarkierte_.usb = std::max(hoechsteMarkierte_.usb, identifier.getUsb());
    // A walk that skips the prefixes without data must still meet a marked
    // occurrence, which has no value of its own.
    prefixIndex_.add(identifier);
    std::optional<RtInternalIdentifier> eltern =
        identifier.getParentIdentifier(meta_->getPfadName(identifier.getPfad()));
    // Climbs from container to container and stops at the first one already entered: its own
    // ancestors were entered in the same climb, so going on would add nothing. The first step
    // needs the field's full path from the metadata, the later ones use the container's own path.
    while (eltern && containerVorkommen_.insert(*eltern).second) {
        eltern = eltern->getParentIdentifier(eltern->getPfad());
    }
}

// --- queries ----------------------------------------------------------------------

const RuntimeDataStore::Werte* RuntimeDataStore::findeWerte(const RtInternalIdentifier& identifier) const {
    // An identifier without a semantic index is looked up as it stands, which spares the copy that
    // resolveSemantic returns.
    return identifier.getSemanticIndex().isNone() ? werte_.finde(identifier)
                                                  : werte_.finde(resolveSemantic(identifier));
}

bool RuntimeDataStore::hasValue(const RtInternalIdentifier& identifier) const {
    return findeWerte(identifier) != nullptr;
}

// Rebuilds the flat table from nothing. It stores addresses of the internal values rather than
// copies, and it is declared current only after schliesse, when the last entry is in.
void RuntimeDataStore::baueSchlichteWerte() const {
    schlichteWerte_.neu(werte_.size());
    werte_.fuerAlleSchlichten(
        [this](const std::string& pfad, const int* indizes, std::size_t anzahl, int usb, const Werte& werte) {
            schlichteWerte_.fuege(pfad, indizes, anzahl, usb, &werte.intern());
        });
    schlichteWerte_.schliesse();
    schlichtAktuell_ = true;
}

const std::string_view* RuntimeDataStore::findeSchlicht(std::uint32_t nummer, const std::string& pfad,
                                                        std::size_t pfadHash, const int* indizes, std::size_t anzahl,
                                                        int usb) const {
    // Occurrences whose number of indices does not fit the flat table are looked up in the full
    // one. Either way null means that there is no value, whereas a present but empty value gives a
    // pointer to an empty view.
    if (SchlichteWerte::passt(anzahl)) return getSchlichteWerte().finde(nummer, pfad, pfadHash, indizes, anzahl, usb);
    const Werte* werte = werte_.finde(pfad, pfadHash, indizes, anzahl, usb);
    return werte == nullptr ? nullptr : &werte->intern();
}

// With `withContainers` set, a container also counts as marked when an occurrence somewhere below
// it is marked.
bool RuntimeDataStore::isMarked(const RtInternalIdentifier& identifier, bool withContainers) const {
    return markiert_.count(identifier) != 0 || (withContainers && containerVorkommen_.count(identifier) != 0);
}

void RuntimeDataStore::markFaulty(const RtInternalIdentifier& identifier) {
    // A preliminary rule may report at a semantic position; the mark must be
    // found by the lookups, which work on resolved occurrences.
    const RtInternalIdentifier aufgeloest = resolveSemantic(identifier);
    markiere(aufgeloest);
    fehlerhaft_.insert(toExternal(aufgeloest));
    if (meta_->isIndexField(aufgeloest.getPfad())) feldInstanzStore_.addMarked(aufgeloest);
}

std::string_view RuntimeDataStore::getGegebenenWert(const RtInternalIdentifier& identifier) const {
    const Werte* werte = findeWerte(identifier);
    // A missing value and an empty one look alike to the caller; hasValue tells them apart. The
    // same holds for getWert.
    return werte == nullptr ? leer_ : werte->gegeben();
}

std::string_view RuntimeDataStore::getWert(const RtInternalIdentifier& identifier) const {
    const Werte* werte = findeWerte(identifier);
    if (werte == nullptr) return leer_;
    // An enumeration category asks for a property of the stored entry, so the internal value is
    // translated through the metadata instead of being returned itself.
    if (identifier.getEnumerationCategory().empty()) return werte->intern();
    return getEnumerationCategoryValue(identifier.getPfad(), identifier.getEnumerationCategory(),
                                       std::string(werte->intern()), meta_);
}

std::string RuntimeDataStore::getSemantischenWert(const SemanticIndexSpec& indexSpec) const {
    // The semantic value may be the content of another field. If that field has a semantic index
    // too, getWert leads back into resolveSemantic, so nested references are resolved from the
    // inside out.
    if (indexSpec.isIdentifier()) return std::string(getWert(*indexSpec.getIdentifier()));
    return indexSpec.getName();
}

int RuntimeDataStore::getInstanzIndex(const std::string& container, const std::string& semantischerWert) const {
    // The empty key stands for a container with no index above it; the slash turns a bare name
    // into a path, "A" into "/A".
    return feldInstanzStore_.indexFor("/" + container, FeldInstanzStore::Schluessel(), semantischerWert);
}

// Replaces the first semantic marker by the index of the instance that carries the wanted value.
// For {3, -4, 1} the position is 1 and the key {3}; if the instance store answers 2, the result is
// {3, 2, 1}. The search stays within the instances below the same outer indices. When no instance
// fits, isGueltig recognises the result by INDEX_KEINE_INSTANZ.
RtInternalIdentifier RuntimeDataStore::resolveSemantic(const RtInternalIdentifier& identifier) const {
    if (identifier.getSemanticIndex().isNone()) return identifier;
    const int p = semantischePosition(identifier);
    if (p < 0) {
        // A semantic index without a semantic position names nothing to resolve.
        RtInternalIdentifier kopie(identifier.getPfad(), identifier.getIndizes(), identifier.getUsb(),
                                   identifier.getEnumerationCategory(), SemanticIndexSpec());
        return kopie;
    }
    const std::string container = pfadPraefix(meta_->getPfadName(identifier.getPfad()), p);
    const std::vector<int>& indizes = identifier.getIndizes();
    const FeldInstanzStore::Schluessel schluessel(indizes.begin(), indizes.begin() + p);
    const int index =
        feldInstanzStore_.indexFor(container, schluessel, getSemantischenWert(identifier.getSemanticIndex()));
    return identifier.withIndex(static_cast<std::size_t>(p), index);
}

// Builds the identifier of the index field that decides which instance is meant. It keeps the
// semantic marker and the semantic index, so resolveSemantic can be applied to the result. An
// empty identifier means that there is no semantic position or no usable index field.
RtInternalIdentifier RuntimeDataStore::getSemanticIndexField(const RtInternalIdentifier& identifier) const {
    const int p = semantischePosition(identifier);
    if (p < 0) return RtInternalIdentifier();
    const std::string container = pfadPraefix(meta_->getPfadName(identifier.getPfad()), p);
    const std::vector<const IMetaFeld*>& indexFelder = meta_->getIndexFields(container);
    if (indexFelder.empty() || indexFelder.front() == nullptr) return RtInternalIdentifier();
    const std::string* uniqueName = boost::any_cast<std::string>(&indexFelder.front()->getWert("UniqueName"));
    if (uniqueName == nullptr) return RtInternalIdentifier();
    const std::vector<int>& eigene = identifier.getIndizes();
    // Keeps the indices up to the semantic position plus one for the index field itself, which is
    // set to 1. With the marker at position 1, both {3, -4} and {3, -4, 5, 2} become {3, -4, 1}.
    std::vector<int> indizes(eigene.begin(), eigene.begin() + std::min(eigene.size(), std::size_t(p) + 2));
    indizes.resize(std::size_t(p) + 2, 1);
    indizes.back() = 1;
    return RtInternalIdentifier(*uniqueName, indizes, INDEX_NICHT_GESETZT, std::string(),
                                identifier.getSemanticIndex());
}

RtExternalIdentifier RuntimeDataStore::toExternal(const RtInternalIdentifier& identifier) const {
    const RtInternalIdentifier aufgeloest = resolveSemantic(identifier);
    // The sub-area is translated from the resolved identifier, so the mapping sees concrete
    // indices in place of the semantic marker.
    return RtExternalIdentifier(meta_->getPfadName(identifier.getPfad()), aufgeloest.getIndizes(),
                                usbMapping_.toExternal(aufgeloest));
}

const RuntimeDataStore::InstanzenJeUsb* RuntimeDataStore::findInstanzen(const std::string& form) const {
    const auto it = instanzen_.find(form);
    return it == instanzen_.end() ? nullptr : &it->second;
}

bool RuntimeDataStore::hasInstanzen(const std::string& form) const {
    const InstanzenJeUsb* instanzen = findInstanzen(form);
    return instanzen != nullptr && !instanzen->empty();
}

int RuntimeDataStore::anzahlInstanzen(const std::string& form, int usb) const {
    const InstanzenJeUsb* instanzen = findInstanzen(form);
    if (instanzen == nullptr) return 0;
    const auto it = instanzen->find(usb);
    // Counts distinct instances, not the highest number: instances 1 and 4 give 2.
    return it == instanzen->end() ? 0 : static_cast<int>(it->second.size());
}

int RuntimeDataStore::getMaxUsbOverForms(const std::vector<std::string>& formen) const {
    int hoechster = 0;
    for (const std::string& form : formen) {
        const InstanzenJeUsb* instanzen = findInstanzen(form);
        if (instanzen == nullptr) continue;
        // Walks the sub-areas from the highest down and ends at the first that holds an instance.
        // This relies on the entries being ordered by sub-area number. The result is 0 when none
        // of the forms has an instance.
        for (auto it = instanzen->rbegin(); it != instanzen->rend(); ++it) {
            if (it->second.empty()) continue;
            hoechster = std::max(hoechster, it->first);
            break;
        }
    }
    return hoechster;
}

int RuntimeDataStore::anzahlUsb() const {
    if (!hatUsbFeld_) return 0;
    // Where index fields define the sub-areas, their distinct mapped values are counted; otherwise
    // the highest number met is taken as the count.
    if (!meta_->getUsbIndexFelder().empty()) return usbMapping_.numberOfValues();
    return maxUsb_;
}

int RuntimeDataStore::getMaxIndex(int position) const { return hoechsterAn(maxIndex_, position); }

int RuntimeDataStore::getMaxOfLevel(int ebene) const {
    // Level 0 is the sub-area, and level n is index position n - 1. Marked occurrences count here
    // but not in getMaxIndex: with value maxima {4} and marked maxima {2, 6}, level 2 gives 6
    // while getMaxIndex(1) gives 1.
    if (ebene == 0) return std::max(maxUsb_, hoechsteMarkierte_.usb);
    return std::max(getMaxIndex(ebene - 1), hoechsterAn(hoechsteMarkierte_.indizes, ebene - 1));
}

int RuntimeDataStore::getMaxOfLastLevel() const { return std::max(maxZeile_, hoechsteMarkierte_.zeile); }

void RuntimeDataStore::collectFaulty(std::set<const IIdentifier*>& felder) const {
    collectPointers(fehlerhaft_, felder);
}

bool RuntimeDataStore::isIndexFieldUnique(const RtInternalIdentifier& identifier) const {
    return feldInstanzStore_.isMarkedOnce(identifier);
}

std::vector<std::string> RuntimeDataStore::semanticValues(const std::vector<std::string>& quellen,
                                                          const std::vector<int>& aktuelleIndizes) const {
    // The set merges the values of several sources, so the result is sorted and free of
    // duplicates.
    std::set<std::string> werte;
    for (const std::string& quelle : quellen) {
        const std::vector<long>& maxIndices = meta_->getMaxIndicesContainer(quelle);
        FeldInstanzStore::Schluessel schluessel;
        // Builds the key from the levels above the container's last one. A level that allows one
        // instance gets 1; the others take the current index, which is shifted by one slot. Maxima
        // {1, 9, 9} with current indices {0, 5, 3} give the key {1, 3}. A level without a current
        // index gets INDEX_NICHT_GESETZT.
        for (std::size_t i = 0; i + 1 < maxIndices.size(); ++i) {
            if (maxIndices[i] == 1) {
                schluessel.push_back(1);
            } else {
                schluessel.push_back(i + 1 < aktuelleIndizes.size() ? aktuelleIndizes[i + 1] : INDEX_NICHT_GESETZT);
            }
        }
        for (const std::string& wert : feldInstanzStore_.valuesAt(quelle, schluessel)) werte.insert(wert);
    }
    return std::vector<std::string>(werte.begin(), werte.end());
}

// --- selection ----------------------------------------------------------------------

void RuntimeDataStore::addSelection(const RtInternalIdentifier& identifier) {
    // Grouped by path, so passtZu compares an occurrence only with patterns for its own path.
    selektion_[identifier.getPfad()].insert(identifier);
}

// Selects the containers above the field; the field's own path is left to addSelection. A path
// with three slashes has container levels 0 and 1. With indices {2, 5, 1} they are entered with
// {2} and {2, 5}, or both with {2, 5, 1} when `alleIndizes` is set.
void RuntimeDataStore::addSelectionWithContainers(const RtInternalIdentifier& identifier, bool alleIndizes) {
    const std::string pfadName = meta_->getPfadName(identifier.getPfad());
    const std::vector<int>& indizes = identifier.getIndizes();
    const int ebenen = countSlashes(pfadName) - 1;
    for (int i = 0; i < ebenen; ++i) {
        const std::string container = pfadPraefix(pfadName, i);
        const std::size_t anzahl = alleIndizes ? indizes.size() : std::min(indizes.size(), std::size_t(i) + 1);
        selektion_[container].insert(RtInternalIdentifier(
            container, std::vector<int>(indizes.begin(), indizes.begin() + anzahl), identifier.getUsb()));
    }
}

bool RuntimeDataStore::passtZu(const Selektion& selektion, const RtInternalIdentifier& identifier) {
    const auto it = selektion.find(identifier.getPfad());
    if (it == selektion.end()) return false;
    for (const RtInternalIdentifier& muster : it->second) {
        if (muster.matches(identifier)) return true;
    }
    return false;
}

int RuntimeDataStore::grundTest(const RtInternalIdentifier& identifier, bool nichtEindeutig) const {
    // A mark outweighs everything else, so it is tested before the phase and the selection.
    // Outside the partial phase an unmarked occurrence is valid without being selected.
    if (isMarked(identifier, nichtEindeutig)) return 0;
    if (!partialPhase_) return 1;
    const bool gewaehlt = passtZu(selektion_, identifier);
    // In a group test with ambiguous field names, an absolute path must match the second selection
    // as well; for a relative one the first is enough.
    if (nichtEindeutig && gewaehlt) {
        if (!isAbsoluterPfad(identifier)) return 1;
        return passtZu(zweiteSelektion_, identifier) ? 1 : 0;
    }
    return gewaehlt ? 1 : 0;
}

int RuntimeDataStore::isGueltig(const RtInternalIdentifier& identifier, bool gruppentest) const {
    // Ambiguous names matter only for group tests; there grundTest also takes marked containers
    // and the second selection into account.
    const bool nichtEindeutig = gruppentest && !meta_->isFeldnamenEindeutig();
    const SemanticIndexSpec& indexSpec = identifier.getSemanticIndex();
    if (indexSpec.isNone()) return grundTest(identifier, nichtEindeutig);
    // If the field supplying the semantic value is itself invalid, the instance cannot be
    // determined and the result is 0 before anything is resolved.
    if (indexSpec.isIdentifier() && grundTest(*indexSpec.getIdentifier(), nichtEindeutig) == 0) return 0;
    const RtInternalIdentifier h = resolveSemantic(identifier);
    const RtInternalIdentifier feld = getSemanticIndexField(identifier);
    if (feld.getPfad().empty()) return grundTest(h, nichtEindeutig);
    const RtInternalIdentifier g = resolveSemantic(feld);
    // The index field that identifies the instance must be valid too, since the choice of instance
    // rests on it.
    if (grundTest(g, nichtEindeutig) == 0) return 0;
    // No instance carries the wanted value. The result is 0 if the index field is marked once, as
    // the wanted value may be the faulty one, or if the partial selection does not cover the index
    // field with instance 0. Otherwise the absent occurrence is judged like an ordinary one.
    if (hatKeineInstanz(h)) {
        bool erledigt = isIndexFieldUnique(g);
        if (!erledigt && partialPhase_) {
            std::vector<int> indizes = g.getIndizes();
            // The index field's identifier ends with its own index, so the last but one entry is
            // the instance that was resolved. getSemanticIndexField supplies at least two indices,
            // which keeps this access in range.
            indizes[indizes.size() - 2] = 0;
            erledigt = !passtZu(selektion_, RtInternalIdentifier(g.getPfad(), indizes, g.getUsb()));
        }
        if (erledigt) return 0;
    }
    return grundTest(h, nichtEindeutig);
}

}  // namespace tamrinrules_37_0

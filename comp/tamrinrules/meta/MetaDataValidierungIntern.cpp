/*
 * Answers a validation run's questions by looking names and paths up in one MetaDatenartVZApp and
 * unpacking the boost::any values found there into typed results. Lookups that need a hit go
 * through feldEindeutigPflicht or containerPflicht, which throw; others turn a missing entry into
 * a neutral answer. The constructor reads three flags once and then builds the field table from
 * the finished view, so the data kind must have set its values and filled its maps before creating
 * this object. feldTabelleVon hands that table to code that holds no more than the interface
 * pointer.
 */
#include "tamrinrules/meta/MetaDataValidierungIntern.h"

#include <atomic>
#include <stdexcept>

#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaSchluessel.h"
#include "tamrinrules/meta/TestSchalter.h"

namespace tamrinrules_37_0 {

namespace {

namespace fk = MetaFeldSchluessel;
namespace ck = MetaContainerSchluessel;

// Returns the exception instead of throwing it, so the throw stays visible to the compiler in the
// caller and no dummy return value is needed after it.
std::invalid_argument feldNichtDefiniert(const std::string& name) {
    return std::invalid_argument("Feld <" + name + "> in Regelmenge nicht definiert");
}

// Casting to a const reference yields the text inside the stored value, not a copy. An empty value
// or one of another type raises boost::bad_any_cast.
const std::string& textVon(const IMetaEntity& entity, const std::string& key) {
    return boost::any_cast<const std::string&>(entity.getWert(key));
}

std::optional<bool> festerFlag(const MetaDatenartVZApp& datenart, const std::string& key) {
    try {
        // The pointer form of any_cast answers null for a missing or differently typed value,
        // where the reference form would throw.
        const bool* wert = boost::any_cast<bool>(&datenart.getWert(key));
        return wert == nullptr ? std::nullopt : std::optional<bool>(*wert);
    } catch (const std::exception&) {
        // A failing lookup must not stop the construction. The flag stays empty, and the getter
        // repeats the lookup and raises the error when it is really asked.
        return std::nullopt;
    }
}

}  // namespace

// The pointers are kept, not what they point to, so the lists, maps and the date must live as long
// as this view. datenart is dereferenced already in the initialiser list and must not be null.
MetaDataValidierungIntern::MetaDataValidierungIntern(const MetaDatenartVZApp* datenart, char dezimaltrenner,
                                                     const std::vector<std::string>* usbIndexFelder, int vz,
                                                     const boost::posix_time::ptime* vzFuerDatumsErgaenzung,
                                                     bool quelldatenart,
                                                     const std::map<std::string, int>* maxUsbNachName,
                                                     const std::map<std::string, int>* maxZeileNachName)
    : datenart_(datenart),
      dezimaltrenner_(dezimaltrenner),
      usbIndexFelder_(usbIndexFelder),
      vz_(vz),
      vzFuerDatumsErgaenzung_(vzFuerDatumsErgaenzung),
      quelldatenart_(quelldatenart),
      maxUsbNachName_(maxUsbNachName),
      maxZeileNachName_(maxZeileNachName),
      encodingUtf8_(festerFlag(*datenart, KEY_EncodingUTF8)),
      feldnamenEindeutig_(festerFlag(*datenart, KEY_Feldnamen_Eindeutig)),
      indexFields_(festerFlag(*datenart, KEY_IndexFields)) {
    // Last: the table asks this view, whose members are complete now.
    feldTabelle_.reset(new FeldTabelle(*this, *datenart, datenart->getFeldNamen()));
}

MetaDataValidierungIntern::~MetaDataValidierungIntern() {}

void MetaDataValidierungIntern::setErlaubteZeichen(const boost::unordered_set<unsigned short>& zeichen) {
    // getErlaubteZeichen hands out a reference to this very set; passing it back changes nothing
    // and skips the copy.
    if (&zeichen != &erlaubteZeichen_) {
        erlaubteZeichen_ = zeichen;
    }
}

const std::string& MetaDataValidierungIntern::text(const std::string& key) const {
    return boost::any_cast<const std::string&>(datenart_->getWert(key));
}

bool MetaDataValidierungIntern::wahrheitswert(const std::string& key) const {
    return boost::any_cast<bool>(datenart_->getWert(key));
}

const std::string& MetaDataValidierungIntern::getAnwendung() const { return text(KEY_Anwendung); }
const std::string& MetaDataValidierungIntern::getDatenart() const { return text(KEY_Datenart); }
bool MetaDataValidierungIntern::isVZbasiert() const { return wahrheitswert(KEY_VZbasiert); }
bool MetaDataValidierungIntern::isEncodingUTF8() const {
    return encodingUtf8_ ? *encodingUtf8_ : wahrheitswert(KEY_EncodingUTF8);
}
const std::string& MetaDataValidierungIntern::getVZ() const { return text(KEY_VZ); }
const std::string& MetaDataValidierungIntern::getAppVersion() const { return text(KEY_AppVersion); }
const std::string& MetaDataValidierungIntern::getVersion() const { return text(KEY_Version); }
bool MetaDataValidierungIntern::isFeldnamenEindeutig() const {
    return feldnamenEindeutig_ ? *feldnamenEindeutig_ : wahrheitswert(KEY_Feldnamen_Eindeutig);
}
bool MetaDataValidierungIntern::hasIndexFields() const {
    return indexFields_ ? *indexFields_ : wahrheitswert(KEY_IndexFields);
}

// Without a VZ the year is fixed at 2000, which matches the 1 January 2000 that a source data kind
// stores as its completion date.
int MetaDataValidierungIntern::getJahrFuerDatumsErgaenzung() const { return isVZbasiert() ? vz_ : 2000; }

// Never returns for an unknown name, so callers may use the reference without a check of their
// own.
const IMetaFeld& MetaDataValidierungIntern::feldEindeutigPflicht(const std::string& uniqueName) const {
    const IMetaFeld* feld = datenart_->findeFeldEindeutig(uniqueName);
    if (feld == nullptr) {
        throw feldNichtDefiniert(uniqueName);
    }
    return *feld;
}

const IMetaContainer& MetaDataValidierungIntern::containerPflicht(const std::string& pfad) const {
    const IMetaContainer* container = datenart_->getContainerNachPfad(pfad);
    if (container == nullptr) {
        throw std::invalid_argument("Container <" + pfad + "> in Regelmenge nicht definiert");
    }
    return *container;
}

// Fields win over containers: the container lookup runs only when no field has the name, and its
// exception is therefore the one raised when neither exists.
const std::string& MetaDataValidierungIntern::getPfadName(const std::string& name) const {
    const IMetaFeld* feld = datenart_->findeFeldEindeutig(name);
    if (feld != nullptr) {
        return textVon(*feld, fk::KEY_PfadName);
    }
    return textVon(containerPflicht(name), ck::KEY_PfadName);
}

const std::string& MetaDataValidierungIntern::getUniqueName(const std::string& pfad) const {
    // findeFeld takes a text with a leading "/" as a path and anything else as a unique name, so a
    // unique name passed in comes back as the field's own stored text.
    const IMetaFeld* feld = datenart_->findeFeld(pfad);
    if (feld != nullptr) {
        return textVon(*feld, fk::KEY_UniqueName);
    }
    // The container's own text, not the argument: the reference must outlive
    // the caller's string.
    const IMetaContainer* container = datenart_->getContainerNachPfad(pfad);
    if (container != nullptr) {
        return textVon(*container, ck::KEY_PfadName);
    }
    throw feldNichtDefiniert(pfad);
}

bool MetaDataValidierungIntern::existsFeld(const std::string& pfad) const {
    return datenart_->findeFeld(pfad) != nullptr;
}

bool MetaDataValidierungIntern::existsContainer(const std::string& pfad) const {
    return datenart_->getContainerNachPfad(pfad) != nullptr;
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndices(const IMetaFeld* feld) const {
    if (feld == nullptr) {
        // Static, because the function returns a reference, which must still be valid after the
        // call. An absent field has no index maxima.
        static const std::vector<long> keine;
        return keine;
    }
    return boost::any_cast<const std::vector<long>&>(feld->getWert(fk::KEY_MaxIndices));
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndices(const std::string& uniqueName) const {
    return getMaxIndices(&feldEindeutigPflicht(uniqueName));
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndicesContainer(const std::string& pfad) const {
    return boost::any_cast<const std::vector<long>&>(containerPflicht(pfad).getWert(ck::KEY_MaxIndices));
}

int MetaDataValidierungIntern::getValidierung(const std::string& uniqueName) const {
    // any_cast converts nothing: the value must be stored as exactly int, and one stored as long
    // would raise boost::bad_any_cast.
    return boost::any_cast<int>(feldEindeutigPflicht(uniqueName).getWert(fk::KEY_Validierung));
}

bool MetaDataValidierungIntern::existsFeldEindeutig(const std::string& uniqueName) const {
    return datenart_->findeFeldEindeutig(uniqueName) != nullptr;
}

const std::vector<const IMetaFeld*>& MetaDataValidierungIntern::getIndexFields(const std::string& pfad) const {
    // The stored value is a pointer to the container's live list, hence the dereference. The lists
    // read in getContainerPfadNamen and getFeldUniqueNames are stored by value instead.
    return *boost::any_cast<const std::vector<const IMetaFeld*>*>(containerPflicht(pfad).getWert(ck::KEY_IndexFields));
}

bool MetaDataValidierungIntern::isIndexField(const std::string& uniqueName) const {
    const IMetaFeld* feld = datenart_->findeFeldEindeutig(uniqueName);
    // The null test comes first, so an unknown name answers false without touching the field.
    return feld != nullptr && boost::any_cast<bool>(feld->getWert(fk::KEY_IndexField));
}

const std::set<const RtInternalIdentifier*>& MetaDataValidierungIntern::getReferenzierteFeldIdentifierIntern(
    const std::string& regel) const {
    const IMetaRegel* metaRegel = datenart_->findeRegel(regel);
    if (metaRegel == nullptr) {
        // A member rather than a local set, since a reference is returned. An unknown rule thus
        // looks like a rule without references.
        return keineReferenzen_;
    }
    return boost::any_cast<const std::set<const RtInternalIdentifier*>&>(
        metaRegel->getWert(MetaRegelSchluessel::KEY_ReferenzierteFeldIdentifierIntern));
}

bool MetaDataValidierungIntern::isExplicitlyMandatory(const std::string& pfad) const {
    const IMetaFeld* feld = datenart_->findeFeld(pfad);
    return feld != nullptr && boost::any_cast<bool>(feld->getWert(fk::KEY_ExplicitlyMandatory));
}

const IMetaFeld* MetaDataValidierungIntern::getMetaFeld(const std::string& pfad) const {
    const IMetaFeld* feld = datenart_->findeFeld(pfad);
    if (feld == nullptr) {
        throw std::invalid_argument("The set of fields does not contain <" + pfad + ">.");
    }
    return feld;
}

// Mixes two kinds of names: unique names for the fields and full paths for the sub-containers.
// Both cover direct children, not deeper levels, and an unknown path gives an empty set.
std::set<std::string> MetaDataValidierungIntern::getAlleNamen(const std::string& pfad) const {
    std::set<std::string> namen = getFeldUniqueNames(pfad);
    const std::set<std::string> container = getContainerPfadNamen(pfad);
    namen.insert(container.begin(), container.end());
    return namen;
}

std::set<std::string> MetaDataValidierungIntern::getContainerPfadNamen(const std::string& pfad) const {
    std::set<std::string> namen;
    const IMetaContainer* container = datenart_->getContainerNachPfad(pfad);
    if (container != nullptr) {
        // The list exists only after the container's publiziereListen; before that the cast would
        // raise boost::bad_any_cast.
        for (const IMetaContainer* unter :
             boost::any_cast<const std::vector<const IMetaContainer*>&>(container->getWert(ck::KEY_ContainerListe))) {
            namen.insert(textVon(*unter, ck::KEY_PfadName));
        }
    }
    return namen;
}

std::set<std::string> MetaDataValidierungIntern::getFeldUniqueNames(const std::string& pfad) const {
    std::set<std::string> namen;
    const IMetaContainer* container = datenart_->getContainerNachPfad(pfad);
    if (container != nullptr) {
        for (const IMetaFeld* feld :
             boost::any_cast<const std::vector<const IMetaFeld*>&>(container->getWert(ck::KEY_FelderListe))) {
            // Collected by unique name, so fields of this container that share one appear once.
            namen.insert(textVon(*feld, fk::KEY_UniqueName));
        }
    }
    return namen;
}

int MetaDataValidierungIntern::getMaxUsb(const std::string& name) const {
    const auto it = maxUsbNachName_->find(name);
    // -2 stands for "no maximum known". The data kind also enters -2 itself for names whose form
    // has no maximum, so callers cannot tell the two cases apart.
    return it == maxUsbNachName_->end() ? -2 : it->second;
}

const IFormatDefinition* MetaDataValidierungIntern::getFormatDefinition(const std::string& uniqueName) const {
    return datenart_->getFormatDefinition(uniqueName);
}

int MetaDataValidierungIntern::getMaxZeile(const std::string& name) const {
    const auto it = maxZeileNachName_->find(name);
    // 0 for a name without an entry; a source data kind fills no entries, so each name gets 0
    // there.
    return it == maxZeileNachName_->end() ? 0 : it->second;
}

const SortInfo& MetaDataValidierungIntern::getSortInfo() const {
    return boost::any_cast<const SortInfo&>(datenart_->getWert(KEY_SortInfo));
}

namespace {
// Atomic, so that switching in one thread is no data race with validations reading it in another.
// The table is on by default.
std::atomic<bool> feldTabelleAn(true);
}  // namespace

void testschalter::setFeldTabelleAn(bool an) { feldTabelleAn.store(an); }

// Null has three causes: the table is switched off, meta is null, or meta is another
// implementation of the interface. Callers need a way to get their answers without the table.
const FeldTabelle* feldTabelleVon(const IMetaDataValidierung* meta) {
    if (!feldTabelleAn.load()) return nullptr;
    const MetaDataValidierungIntern* intern = dynamic_cast<const MetaDataValidierungIntern*>(meta);
    return intern != nullptr ? &intern->getFeldTabelle() : nullptr;
}

}  // namespace tamrinrules_37_0

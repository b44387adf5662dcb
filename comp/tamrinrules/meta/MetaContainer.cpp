/*
 * Turns table rows into container and rule objects whose values are read by key from entity_. A
 * container is built in stages: the constructor sets names and limits, addFeld collects fields,
 * setMaxIndices builds on the parent's list, and publiziereListen puts the collected lists into
 * the entity, so it has to follow the collecting. A rule is complete after its constructor, which
 * resolves field numbers through the data kind; the fields must be known there by then.
 */
#include "tamrinrules/meta/MetaContainer.h"

#include <algorithm>
#include <climits>
#include <map>

#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "tamrinrules/meta/MetaSchluessel.h"

namespace tamrinrules_37_0 {

namespace {

namespace ck = MetaContainerSchluessel;
namespace rk = MetaRegelSchluessel;

// The null entry ends the list and has to stay last.
const char* const CONTAINER_SCHLUESSEL[] = {"Name",         "PfadName",    "ContainerListe", "RegelListe",
                                            "FelderListe",  "MaxIndices",  "MaxIndex",       "MaxUSB",
                                            "USBIndexFeld", "IndexFields", nullptr};

const char* const REGEL_SCHLUESSEL[] = {
    "Container",  "Name",         "PfadName",  "Fehlercode",    "Fehlertext",
    "Regelart",   "RefVordrucke", "RefFelder", "RefIdentifier", "ReferenzierteFeldIdentifierIntern",
    "Fehlerfeld", nullptr};

// Generated tables never chain semantic references this deep; the bound
// only keeps a cycle in a faulty table from recursing without end.
const int MAX_VERSCHACHTELUNG = 32;

// Table texts may be null, which std::string must not be constructed from.
std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

// "/A/B" gives "B", a text without a slash is returned whole, and one ending in a slash gives an
// empty name.
std::string letztesElement(const std::string& pfad) {
    const std::string::size_type pos = pfad.rfind('/');
    return pos == std::string::npos ? pfad : pfad.substr(pos + 1);
}

// An empty value becomes an empty text; a value of another type makes any_cast throw.
std::string textWert(const boost::any& wert) {
    return wert.empty() ? std::string() : boost::any_cast<std::string>(wert);
}

// Builds the identifier a reference points to: the unique name of feld, the listed indices, the
// USB number and a semantic index. The semantic index may itself be a reference, which is resolved
// by recursion; tiefe counts the levels, starting at 0 from MetaRegel.
RtInternalIdentifier referenzierteStelle(const MetaDatenartVZApp& datenart, const MetaRegelReferenz& referenz,
                                         const IMetaFeld& feld, int tiefe) {
    const std::string pfad = textWert(feld.getWert(MetaFeldSchluessel::KEY_UniqueName));
    std::vector<int> indizes;
    std::vector<std::string> teile;
    split(text(referenz.indexWerte), ',', teile);
    for (const std::string& teil : teile) {
        // A part that is not a plain number, an empty one included, is skipped without leaving a
        // gap: "1,x,3" gives the indices 1 and 3.
        try {
            const long index = boost::lexical_cast<long>(teil);
            // long can be wider than int; a number outside the int range is dropped rather than
            // truncated.
            if (index >= INT_MIN && index <= INT_MAX) {
                indizes.push_back(static_cast<int>(index));
            }
        } catch (const boost::bad_lexical_cast&) {
        }
    }
    SemanticIndexSpec semantisch;
    // A semantic index given by name takes precedence; the nested reference is looked at only when
    // the name is empty.
    const std::string name = text(referenz.semantischerIndex);
    if (!name.empty()) {
        semantisch = SemanticIndexSpec(name);
    } else if (referenz.semantischerIndexReferenz != nullptr && tiefe < MAX_VERSCHACHTELUNG) {
        const MetaRegelReferenz& innere = *referenz.semantischerIndexReferenz;
        // A nested reference to an unknown field leaves the semantic index empty.
        const MetaFeld* innerFeld = datenart.getFeldNachNummer(innere.interneFeldnummer);
        if (innerFeld != nullptr) {
            semantisch = SemanticIndexSpec(referenzierteStelle(datenart, innere, *innerFeld, tiefe + 1));
        }
    }
    return RtInternalIdentifier(pfad, indizes, referenz.usb, "", semantisch);
}

}  // namespace

MetaContainer::MetaContainer(const MetaContainerEintrag& eintrag) : entity_(CONTAINER_SCHLUESSEL) {
    const std::string pfad = text(eintrag.pfadName);
    entity_.setWert(ck::KEY_Name, letztesElement(pfad));
    entity_.setWert(ck::KEY_PfadName, pfad);
    // 0 in the row means no maximum index and leaves the key unset. For the USB number below the
    // marker is -1, so a 0 there is stored.
    if (eintrag.maxIndex != 0) {
        entity_.setWert(ck::KEY_MaxIndex, static_cast<long>(eintrag.maxIndex));
    }
    if (eintrag.maxUsb != -1) {
        entity_.setWert(ck::KEY_MaxUSB, static_cast<long>(eintrag.maxUsb));
    }
    // The cast gives the stored value the type const IMetaFeld*, so a reader casting to that type
    // gets a null pointer rather than a type failure.
    entity_.setWert(ck::KEY_USBIndexFeld, static_cast<const IMetaFeld*>(nullptr));
    // Publishes the address, not a copy: index fields that addFeld adds later are visible through
    // it. The pointer is valid only as long as this container stays in place.
    entity_.setWert(ck::KEY_IndexFields, static_cast<const std::vector<const IMetaFeld*>*>(&indexFelder_));
    const std::string indexFelder = text(eintrag.indexFelder);
    if (!indexFelder.empty()) {
        split(indexFelder, ',', indexFeldNamen_);
    }
}

MetaContainer::~MetaContainer() {}

const std::string& MetaContainer::getName() const {
    return boost::any_cast<const std::string&>(entity_.getWert(ck::KEY_Name));
}

// Each field goes to felder_ in order of arrival; one whose name or full path is in
// indexFeldNamen_ goes to indexFelder_ as well.
void MetaContainer::addFeld(const IMetaFeld* feld) {
    // Most containers name no index field; their fields need not be asked.
    if (indexFeldNamen_.empty()) {
        felder_.push_back(feld);
        return;
    }
    const std::string name = textWert(feld->getWert(MetaFeldSchluessel::KEY_Name));
    const std::string pfad = textWert(feld->getWert(MetaFeldSchluessel::KEY_PfadName));
    const auto genannt = [this](const std::string& t) {
        return std::find(indexFeldNamen_.begin(), indexFeldNamen_.end(), t) != indexFeldNamen_.end();
    };
    if (genannt(name) || genannt(pfad)) {
        indexFelder_.push_back(feld);
    }
    felder_.push_back(feld);
}

// Extends a copy of the parent's list by one level: {1, 99} with anzahl 5 becomes {1, 99, 5}, and
// without a parent the list is {5}. The parent's own list must be set first, so containers are
// handled from the top down.
void MetaContainer::setMaxIndices(const IMetaContainer* parent, long anzahl) {
    std::vector<long> maxIndices;
    if (parent != nullptr) {
        maxIndices = boost::any_cast<std::vector<long>>(parent->getWert(ck::KEY_MaxIndices));
    }
    maxIndices.push_back(anzahl);
    entity_.setWert(ck::KEY_MaxIndices, maxIndices);
}

// The entity receives copies of the lists, so whatever is added afterwards is missing from the
// published values until this runs again.
void MetaContainer::publiziereListen() {
    entity_.setWert(ck::KEY_ContainerListe, container_);
    entity_.setWert(ck::KEY_RegelListe, regeln_);
    entity_.setWert(ck::KEY_FelderListe, felder_);
}

MetaRegel::MetaRegel(const MetaDatenartVZApp& datenart, const MetaRegelEintrag& eintrag) : entity_(REGEL_SCHLUESSEL) {
    entity_.setWert(rk::KEY_Name, text(eintrag.regelName));
    entity_.setWert(rk::KEY_PfadName, text(eintrag.regelPfad));
    entity_.setWert(rk::KEY_Fehlercode, text(eintrag.fehlerCode));
    entity_.setWert(rk::KEY_Fehlertext, text(eintrag.fehlerText));
    entity_.setWert(rk::KEY_Regelart, text(eintrag.regelArt));

    std::vector<const IMetaFeld*> felder;
    if (eintrag.anzahlReferenzen != 0 && eintrag.referenzen != nullptr) {
        for (int i = 0; i < eintrag.anzahlReferenzen; ++i) {
            const MetaRegelReferenz& referenz = eintrag.referenzen[i];
            const MetaFeld* feld = datenart.getFeldNachNummer(referenz.interneFeldnummer);
            // A reference to an unknown field number is left out of both the identifiers and the
            // field list; the rule is still built.
            if (feld == nullptr) {
                continue;
            }
            // The rule owns these identifiers and deletes them in its destructor.
            referenzen_.insert(new RtInternalIdentifier(referenzierteStelle(datenart, referenz, *feld, 0)));
            felder.push_back(feld);
        }
    }
    // The map has a single entry that holds all referenced fields; a field referenced twice is in
    // the list twice.
    std::map<std::string, const std::vector<const IMetaFeld*>> refFelder;
    refFelder.emplace(std::string(), felder);
    entity_.setWert(rk::KEY_RefFelder, refFelder);
    // Copies the pointers only, so identifiers read through this key become invalid when the rule
    // is destroyed.
    entity_.setWert(rk::KEY_ReferenzierteFeldIdentifierIntern, referenzen_);
    // Looked up once, here, and stored as the data kind answers it.
    entity_.setWert(rk::KEY_Fehlerfeld, datenart.getWertParams(KEY_MetaFeld, {boost::any(text(eintrag.fehlerFeld))}));
}

MetaRegel::~MetaRegel() {
    // Only the identifiers are deleted; the fields in the reference list are not the rule's to
    // release.
    for (const RtInternalIdentifier* referenz : referenzen_) {
        delete referenz;
    }
}

const std::string& MetaRegel::getName() const {
    return boost::any_cast<const std::string&>(entity_.getWert(rk::KEY_Name));
}

// The parameters are ignored, so the answer is the same as that of getWert.
boost::any MetaRegel::getWertParams(const std::string& key, const std::vector<boost::any>&) const {
    return getWert(key);
}

}  // namespace tamrinrules_37_0

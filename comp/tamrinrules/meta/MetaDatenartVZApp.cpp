/*
 * Builds the model of one data kind from static record tables, or from a MetaDatenartInfo for a
 * source data kind, and answers lookups on it. Containers, fields and rules are owned by the
 * alle... vectors and linked through plain pointers in maps keyed by path, name or number.
 * Construction follows a fixed order, since later stages read what earlier ones left, and ends
 * with the validation view, which keeps pointers into this object. Afterwards getWert hands out
 * stored values, while getWertParams runs the lookups and calculations that need parameters, such
 * as mandatory fields or sorting.
 */
#include "tamrinrules/meta/MetaDatenartVZApp.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/meta/Datenzuordnung.h"
#include "tamrinrules/meta/MetaContainer.h"
#include "tamrinrules/meta/MetaDataValidierungIntern.h"
#include "tamrinrules/meta/MetaDatenartInfo.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "tamrinrules/meta/MetaSchluessel.h"
#include "tamrinrules/meta/MetaViewHelpers.h"
#include "tamrinrules/meta/PflichtfeldGruppe.h"
#include "tamrinrules/meta/StandardSorter.h"

namespace tamrinrules_37_0 {

namespace {

namespace fk = MetaFeldSchluessel;
namespace ck = MetaContainerSchluessel;

// The keys the entity is set up with; a new property needs its entry here as well as a setWert.
// The closing nullptr marks the end of the table.
const char* const DATENART_SCHLUESSEL[] = {"Datenart",
                                           "LangName",
                                           "VZ",
                                           "AppVersion",
                                           "VZFuerDatumsErgaenzung",
                                           "Anwendung",
                                           "Version",
                                           "TRVersion",
                                           "BranchUrsprung",
                                           "Dezimaltrenner",
                                           "VZbasiert",
                                           "MetaContainer",
                                           "ContainerListe",
                                           "ApplikationsBedingungen",
                                           "MetaFeld",
                                           "MetaRegel",
                                           "MaxAnzahlUSB",
                                           "TRServletname",
                                           "TRHostname",
                                           "Feldnamen_Eindeutig",
                                           "MitOberflaeche",
                                           "Teilgenerierung",
                                           "AdditivPflichtfeld",
                                           "PflichtFelder",
                                           "Jahressteuer",
                                           "ZuordnungReferenzierteQuellfelder",
                                           "QuellDatenarten",
                                           "ZielDatenart",
                                           "ZuordnungEinfuelldaten",
                                           "ZuordnungBenoetigteZielFelder",
                                           "EinfuelldatenAusVorjahr",
                                           "DatenuebernahmeInnerhalbVonVZ",
                                           "XMLReader",
                                           "XMLWriter",
                                           "SortedData",
                                           "SortInfo",
                                           "IndexFields",
                                           "EncodingUTF8",
                                           "eXMLRootGroupLevelAsRoot",
                                           "eXMLRootElementName",
                                           "eXMLSchemaSpecificationVersion",
                                           "DVLNamespace",
                                           "AnhaengeVersion",
                                           "AnhaengeNamespace",
                                           nullptr};

// Record texts may be null, and constructing a std::string from a null pointer is undefined
// behaviour. Null and "" become the same empty text.
std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

// "/GewSt1A/Hinzurechnungen" gives "Hinzurechnungen"; a text without "/" comes back whole.
std::string letztesElement(const std::string& pfad) {
    const std::string::size_type pos = pfad.rfind('/');
    return pos == std::string::npos ? pfad : pfad.substr(pos + 1);
}

// An empty value, a value of another type and an empty vector count alike as no list.
bool hatListe(const boost::any& liste) {
    const auto* werte = boost::any_cast<std::vector<unsigned long>>(&liste);
    return werte != nullptr && !werte->empty();
}

// V has to be a pointer type, as a missing key answers nullptr. Unlike operator[], find leaves the
// map unchanged.
template <typename K, typename V>
V suche(const std::map<K, V>& map, const K& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// Midnight of 1 January of the year. The year is checked before it narrows to
// the date library's type, where 67418 would wrap to the valid 1882.
boost::gregorian::date ersterJanuar(int jahr) {
    if (jahr < 0 || jahr > std::numeric_limits<unsigned short>::max()) {
        throw boost::gregorian::bad_year();
    }
    // A year that passes the check above can still be outside the library's own range, such as 0;
    // the date constructor then throws bad_year itself.
    return boost::gregorian::date(static_cast<unsigned short>(jahr), 1, 1);
}

}  // namespace

// The order of the stages matters. Fields attach to containers, rules resolve field numbers, and
// the USB index fields are found by path, so containers come first, then fields, then the rest.
// descriptor is read in the initialiser list and must not be null.
MetaDatenartVZApp::MetaDatenartVZApp(const MetaDatenartEintrag* descriptor, const MetaFeldEintrag* const* feldTabellen,
                                     const MetaRegelEintrag* const* regelTabellen,
                                     const MetaContainerEintrag* container)
    : entity_(DATENART_SCHLUESSEL),
      quelldatenartDefinition_(nullptr),
      hatIndexFelder_(false),
      quelldatenart_(descriptor->quelldatenart),
      zieldatenart_(descriptor->zielDatenart),
      metaDataValidierung_(nullptr),
      vzFuerDatumsErgaenzung_(ersterJanuar(descriptor->vzFuerDatumsErgaenzung)) {
    const std::string appVersion = text(descriptor->appVersion);
    // With "A", "B", VZ 2012 and TR version "3" the name is "A_B_2012_3"; a data kind that is not
    // VZ-based puts its application version in place of the 2012.
    name_ = text(descriptor->anwendung) + "_" + text(descriptor->datenart) + "_" +
            (descriptor->vzBasiert ? intToString(descriptor->vz) : appVersion) + "_" + text(descriptor->trVersion);
    baueContainer(container);
    // Each field copies this value when it is created.
    entity_.setWert(KEY_EncodingUTF8, descriptor->encodingUtf8);
    baueFelder(feldTabellen, descriptor->feldnamenEindeutig);
    verknuepfeUsbIndexFelder();
    baueRegeln(regelTabellen);
    leseBedingungenUndSortierung(descriptor);
    // Publishing stores copies of the lists, so it has to wait until the fields and rules are
    // attached; anything added later would be missing from them.
    for (const auto& eintrag : containerNachPfad_) {
        eintrag.second->publiziereListen();
    }
    sammlePflichtfelder();
    // The properties include copies of the forms, conditions, sort groups and index-field flag,
    // which must be complete by now.
    setzeEigenschaften(descriptor, appVersion);
    // Last, because the view's constructor reads flags set just before and builds its table from
    // the finished field maps.
    erzeugeMetaDataValidierung(descriptor->dezimaltrenner, descriptor->vz);
}

// The maximum belongs to the form, so the path of a section or field is reduced to its first
// element. -2 covers both an unknown form and a form without a maximum: a record count of -1
// leaves "MaxUSB" absent and comes out here as -2.
int MetaDatenartVZApp::maxUsbDesVordrucks(const std::string& pfad) const {
    const MetaContainer* vordruck = suche(vordruckeNachName_, getFirstPathElement(pfad));
    if (vordruck == nullptr) {
        return -2;
    }
    const boost::any& maxUsb = vordruck->getWert(ck::KEY_MaxUSB);
    // Stored as long, so the cast must name long before the value is narrowed to int.
    return maxUsb.empty() ? -2 : static_cast<int>(boost::any_cast<long>(maxUsb));
}

void MetaDatenartVZApp::baueContainer(const MetaContainerEintrag* container) {
    // Parents precede their sections in the table, so every parent exists
    // when a section is linked to it.
    for (const MetaContainerEintrag* eintrag = container; eintrag != nullptr && eintrag->pfadName != nullptr;
         ++eintrag) {
        alleContainer_.emplace_back(new MetaContainer(*eintrag));
        MetaContainer* neu = alleContainer_.back().get();
        const std::string pfad = eintrag->pfadName;
        // emplace keeps the first entry, so a repeated path would still lead to the container read
        // first.
        containerNachPfad_.emplace(pfad, neu);
        const std::string parentPfad = getParentPath(pfad);
        if (!parentPfad.empty()) {
            const auto parent = containerNachPfad_.find(parentPfad);
            if (parent != containerNachPfad_.end()) {
                parent->second->addContainer(neu);
                // Copies the parent's list as it stands now, which is why the parent's own maxima
                // have to be set before its sections are read.
                neu->setMaxIndices(parent->second, eintrag->maxIndex);
            } else {
                // A section whose parent is not in the table starts its own index list. It can be
                // found by path but does not become a form.
                neu->setMaxIndices(nullptr, eintrag->maxIndex);
            }
        } else {
            vordrucke_.push_back(neu);
            // Keyed by the bare name, "GewSt1A" for "/GewSt1A", the key under which
            // maxUsbDesVordrucks looks.
            vordruckeNachName_.emplace(letztesElement(pfad), neu);
            // Just the path for now: no fields exist yet, and verknuepfeUsbIndexFelder resolves it
            // after they are built.
            neu->setUsbIndexFeldPfad(text(eintrag->usbIndexFeld));
            neu->setMaxIndices(nullptr, eintrag->maxIndex);
        }
        // One container with index-field names is enough to turn the flag on for the whole data
        // kind.
        if (!text(eintrag->indexFelder).empty()) {
            hatIndexFelder_ = true;
        }
    }
    // A second pass, once every form is registered, so the result does not depend on where a form
    // stands in the table.
    for (const MetaContainerEintrag* eintrag = container; eintrag != nullptr && eintrag->pfadName != nullptr;
         ++eintrag) {
        maxUsbNachName_[eintrag->pfadName] = maxUsbDesVordrucks(eintrag->pfadName);
    }
}

// Reads an array of tables that ends with a null pointer; each table ends with a record whose
// pfadName is null. A null array means no fields.
void MetaDatenartVZApp::baueFelder(const MetaFeldEintrag* const* feldTabellen, bool feldnamenEindeutig) {
    for (const MetaFeldEintrag* const* tabelle = feldTabellen; tabelle != nullptr && *tabelle != nullptr; ++tabelle) {
        for (const MetaFeldEintrag* eintrag = *tabelle; eintrag->pfadName != nullptr; ++eintrag) {
            const std::string pfad = eintrag->pfadName;
            const std::string uniqueName = text(eintrag->uniqueName);
            alleFelder_.emplace_back(new MetaFeld(this, *eintrag));
            MetaFeld* feld = alleFelder_.back().get();
            // The maps keep the first entry for a repeated key. When unique names repeat, a lookup
            // by name therefore finds the first such field in table order, while the others stay
            // reachable by path.
            felderNachNummer_.emplace(eintrag->interneFeldnummer, feld);
            felderNachUniqueName_.emplace(uniqueName, feld);
            felderNachPfad_.emplace(pfad, feld);
            formateNachFeld_.emplace(uniqueName, feld->getFormatDefinition());
            if (feldnamenEindeutig) {
                // Filled only when the descriptor declares names unique; otherwise the map stays
                // empty and findeFeldEindeutig falls back to the plain name map.
                pfadNachUniqueName_.emplace(uniqueName, pfad);
            }
            // Grouped by form independently of the container lookup below, so a field whose direct
            // container is missing still counts for its form's mandatory fields.
            felderNachVordruck_[getFirstPathElement(pfad)].push_back(feld);
            MetaContainer* parent = suche(containerNachPfad_, getParentPath(pfad));
            if (parent != nullptr) {
                parent->addFeld(feld);
            }
            if (eintrag->pflicht) {
                pflichtfelder_.push_back(feld);
            }
            // Relies on the containers and their index maxima being in place, which baueContainer
            // has seen to.
            feld->initIndizes(this);
            // Shares the map with the container paths entered earlier; emplace leaves an existing
            // entry alone.
            maxUsbNachName_.emplace(uniqueName, maxUsbDesVordrucks(pfad));
            maxZeileNachName_.emplace(uniqueName, eintrag->maxZeile);
        }
    }

    // Turns the name-to-path pairs into direct field pointers after the loop, saving the detour
    // through the path on each lookup.
    for (const auto& eintrag : pfadNachUniqueName_) {
        feldNachUniqueNameEindeutig_.emplace(eintrag.first, getFeldNachPfad(eintrag.second));
    }
}

void MetaDatenartVZApp::verknuepfeUsbIndexFelder() {
    for (const IMetaContainer* c : vordrucke_) {
        // vordrucke_ holds const interface pointers, while setWert needs the modifiable
        // MetaContainer, so the form is fetched again by path. at() relies on baueContainer having
        // entered each form there.
        MetaContainer* vordruck =
            containerNachPfad_.at(boost::any_cast<const std::string&>(c->getWert(ck::KEY_PfadName)));
        const std::string& usbPfad = vordruck->getUsbIndexFeldPfad();
        if (!usbPfad.empty()) {
            // The list takes the bare last element of the path, whereas the form itself gets the
            // pointer to the field.
            usbIndexFelder_.push_back(letztesElement(usbPfad));
            vordruck->setWert(ck::KEY_USBIndexFeld, suche(felderNachPfad_, usbPfad));
        }
    }
}

// Runs after baueFelder, since the MetaRegel constructor resolves its references through this
// object's fields.
void MetaDatenartVZApp::baueRegeln(const MetaRegelEintrag* const* regelTabellen) {
    for (const MetaRegelEintrag* const* tabelle = regelTabellen; tabelle != nullptr && *tabelle != nullptr; ++tabelle) {
        for (const MetaRegelEintrag* eintrag = *tabelle; eintrag->regelPfad != nullptr; ++eintrag) {
            alleRegeln_.emplace_back(new MetaRegel(*this, *eintrag));
            const MetaRegel* regel = alleRegeln_.back().get();
            const std::string pfad = eintrag->regelPfad;
            regelnNachName_.emplace(text(eintrag->regelName), regel);
            regelnNachPfad_.emplace(pfad, regel);
            // A rule without a known container can still be found by name and path; it just
            // appears in no container's rule list.
            MetaContainer* parent = suche(containerNachPfad_, getParentPath(pfad));
            if (parent != nullptr) {
                parent->addRegel(regel);
            }
        }
    }
}

void MetaDatenartVZApp::leseBedingungenUndSortierung(const MetaDatenartEintrag* descriptor) {
    for (const char* const* name = descriptor->applikationsBedingungen; name != nullptr && *name != nullptr; ++name) {
        applikationsBedingungen_.insert(*name);
    }
    for (const MetaSortInfoEintrag* gruppe = descriptor->sortInfo; gruppe != nullptr && gruppe->gruppenName != nullptr;
         ++gruppe) {
        // operator[] creates the group even when its key list is null, so such a group is present
        // but empty. Keys are appended in table order.
        auto& schluessel = sortInfo_[gruppe->gruppenName];
        for (const MetaSortSchluesselEintrag* s = gruppe->schluessel; s != nullptr && s->feldName != nullptr; ++s) {
            schluessel.emplace_back(s->feldName, sortOrderAusCode(s->sortOrder));
        }
    }
}

void MetaDatenartVZApp::sammlePflichtfelder() {
    // The stored lists, not the field's own answer, which turns them into flags.
    for (const auto& vordruck : felderNachVordruck_) {
        // Makes an entry for each form that has fields, even if none is mandatory; pflichtFelder
        // then finds an empty list instead of no form.
        std::vector<const IMetaFeld*>& vordruckPflicht = vordruckPflichtfelder_[vordruck.first];
        for (const IMetaFeld* f : vordruck.second) {
            // The downcast holds because baueFelder, which puts MetaFeld objects in, is the one
            // place that fills this map.
            const MetaFeld* feld = static_cast<const MetaFeld*>(f);
            if (hatListe(feld->getPflichtfeldListe())) {
                // A field already added through its record's pflicht flag may be entered a second
                // time here. That does no harm in pflichtFelder, which collects its results in a
                // set.
                pflichtfelder_.push_back(feld);
            }
            if (hatListe(feld->getVordruckPflichtfeldListe())) {
                vordruckPflicht.push_back(feld);
            }
        }
    }
}

// Wrapping a value in boost::any copies it, so the lists stored here are snapshots and later
// changes to the members would not show up under the keys.
void MetaDatenartVZApp::setzeEigenschaften(const MetaDatenartEintrag* descriptor, const std::string& appVersion) {
    entity_.setWert(KEY_Datenart, text(descriptor->datenart));
    entity_.setWert(KEY_LangName, text(descriptor->langName));
    // A VZ of 0 means none: the key stays without a value rather than holding the text "0". An
    // empty application version is treated the same way below.
    if (descriptor->vz != 0) {
        entity_.setWert(KEY_VZ, intToString(descriptor->vz));
    }
    if (!appVersion.empty()) {
        entity_.setWert(KEY_AppVersion, appVersion);
    }
    entity_.setWert(KEY_VZbasiert, descriptor->vzBasiert);
    entity_.setWert(KEY_VZFuerDatumsErgaenzung, vzFuerDatumsErgaenzung_);
    entity_.setWert(KEY_Anwendung, text(descriptor->anwendung));
    entity_.setWert(KEY_Version, text(descriptor->version));
    entity_.setWert(KEY_BranchUrsprung, text(descriptor->branchUrsprung));
    entity_.setWert(KEY_TRVersion, text(descriptor->trVersion));
    entity_.setWert(KEY_Dezimaltrenner, descriptor->dezimaltrenner);
    entity_.setWert(KEY_ContainerListe, vordrucke_);
    entity_.setWert(KEY_ApplikationsBedingungen, applikationsBedingungen_);
    entity_.setWert(KEY_IndexFields, hatIndexFelder_);
    entity_.setWert(KEY_SortInfo, sortInfo_);
    // -1 stands for "no maximum" and is not stored. Readers must cast to long, the type chosen
    // here.
    if (descriptor->maxAnzahlUsb != -1) {
        entity_.setWert(KEY_MaxAnzahlUSB, static_cast<long>(descriptor->maxAnzahlUsb));
    }
    entity_.setWert(KEY_TRServletname, text(descriptor->trServletname));
    entity_.setWert(KEY_TRHostname, text(descriptor->trHostname));
    entity_.setWert(KEY_Feldnamen_Eindeutig, descriptor->feldnamenEindeutig);
    entity_.setWert(KEY_Teilgenerierung, descriptor->teilgenerierung);
    entity_.setWert(KEY_MitOberflaeche, descriptor->mitOberflaeche);
    entity_.setWert(KEY_Jahressteuer, descriptor->jahressteuer);
    // These keys belong to the table but have no value in a data kind built this way; they are set
    // to empty explicitly.
    for (const std::string* leer :
         {&KEY_ZielDatenart, &KEY_QuellDatenarten, &KEY_ZuordnungReferenzierteQuellfelder,
          &KEY_ZuordnungBenoetigteZielFelder, &KEY_EinfuelldatenAusVorjahr, &KEY_DatenuebernahmeInnerhalbVonVZ}) {
        entity_.setWert(*leer, boost::any());
    }
    // The static_cast fixes the stored type. A bare nullptr would be kept as std::nullptr_t, and
    // the any_cast in the setter and the destructor would then throw.
    entity_.setWert(KEY_XMLReader, static_cast<const IXMLReader*>(nullptr));
    entity_.setWert(KEY_XMLWriter, static_cast<const IXMLWriter*>(nullptr));
    entity_.setWert(KEY_eXMLRootGroupLevelAsRoot, descriptor->xmlRootGroupLevelAsRoot);
    entity_.setWert(KEY_eXMLRootElementName, text(descriptor->xmlRootElementName));
    entity_.setWert(KEY_eXMLSchemaSpecificationVersion, text(descriptor->xmlSchemaSpecificationVersion));
    entity_.setWert(KEY_DVLNamespace, text(descriptor->dvlNamespace));
    entity_.setWert(KEY_AnhaengeVersion, text(descriptor->anhaengeVersion));
    entity_.setWert(KEY_AnhaengeNamespace, text(descriptor->anhaengeNamespace));
}

// A source data kind is flat: it has fields but no containers, forms or rules. The maps for unique
// names, USB maxima and row maxima stay empty, so findeFeldEindeutig uses the plain name map and
// the view's getMaxUsb answers -2 for each name.
MetaDatenartVZApp::MetaDatenartVZApp(const MetaDatenartInfo& info, const IMetaDatenartVZApp* ziel,
                                     IQuelldatenartDefinition* definition, const MetaFeldEintrag* const* feldTabellen)
    : entity_(DATENART_SCHLUESSEL),
      quelldatenartDefinition_(definition),
      hatIndexFelder_(false),
      quelldatenart_(true),
      zieldatenart_(false),
      metaDataValidierung_(nullptr),
      vzFuerDatumsErgaenzung_(boost::gregorian::date(2000, 1, 1)) {
    // Each field copies this value when it is created.
    entity_.setWert(KEY_EncodingUTF8, info.isEncodingUtf8());

    for (const MetaFeldEintrag* const* tabelle = feldTabellen; tabelle != nullptr && *tabelle != nullptr; ++tabelle) {
        for (const MetaFeldEintrag* eintrag = *tabelle; eintrag->pfadName != nullptr; ++eintrag) {
            const std::string uniqueName = text(eintrag->uniqueName);
            alleFelder_.emplace_back(new MetaFeld(this, *eintrag));
            MetaFeld* feld = alleFelder_.back().get();
            felderNachNummer_.emplace(eintrag->interneFeldnummer, feld);
            felderNachUniqueName_.emplace(uniqueName, feld);
            felderNachPfad_.emplace(eintrag->pfadName, feld);
            formateNachFeld_.emplace(uniqueName, feld->getFormatDefinition());
            // Without containers this leaves the row maximum as the only
            // index maximum, so "MaxIndices" is set for every field.
            feld->initIndizes(this);
        }
    }

    entity_.setWert(KEY_Datenart, info.getDatenart());
    entity_.setWert(KEY_LangName, info.getLangName());
    if (info.getVz() != 0) {
        entity_.setWert(KEY_VZ, intToString(info.getVz()));
    }
    entity_.setWert(KEY_AppVersion, info.getAppVersion());
    entity_.setWert(KEY_VZbasiert, info.isVzBasiert());
    entity_.setWert(KEY_Version, info.getVersion());
    entity_.setWert(KEY_BranchUrsprung, info.getBranchUrsprung());
    entity_.setWert(KEY_Dezimaltrenner, info.getDezimaltrenner());
    entity_.setWert(KEY_ZuordnungReferenzierteQuellfelder, info.getReferenzierteQuellfelder());
    // Application-wide values are taken over from the target; without a target these keys are left
    // as they are.
    if (ziel != nullptr) {
        for (const std::string* key : {&KEY_Anwendung, &KEY_TRVersion, &KEY_TRHostname, &KEY_TRServletname}) {
            entity_.setWert(*key, ziel->getWert(*key));
        }
    }
    // Stored as a pointer even when ziel is null, so readers get a null pointer here and not an
    // empty value.
    entity_.setWert(KEY_ZielDatenart, ziel);
    for (const std::string* leer : {&KEY_QuellDatenarten, &KEY_ContainerListe, &KEY_MetaRegel, &KEY_MetaContainer,
                                    &KEY_ApplikationsBedingungen, &KEY_MaxAnzahlUSB}) {
        entity_.setWert(*leer, boost::any());
    }
    for (const std::string* nein :
         {&KEY_Feldnamen_Eindeutig, &KEY_MitOberflaeche, &KEY_Teilgenerierung, &KEY_Jahressteuer}) {
        entity_.setWert(*nein, false);
    }
    entity_.setWert(KEY_XMLReader, static_cast<const IXMLReader*>(nullptr));
    entity_.setWert(KEY_XMLWriter, static_cast<const IXMLWriter*>(nullptr));
    entity_.setWert(KEY_eXMLRootGroupLevelAsRoot, info.isXmlRootGroupLevelAsRoot());
    entity_.setWert(KEY_eXMLRootElementName, info.getXmlRootElementName());
    entity_.setWert(KEY_eXMLSchemaSpecificationVersion, info.getXmlSchemaSpecificationVersion());
    entity_.setWert(KEY_DVLNamespace, info.getDvlNamespace());
    entity_.setWert(KEY_AnhaengeVersion, info.getAnhaengeVersion());
    entity_.setWert(KEY_AnhaengeNamespace, info.getAnhaengeNamespace());

    // Last here too, since the view reads its flags and field names while it is being built.
    erzeugeMetaDataValidierung(info.getDezimaltrenner(), info.getVz());
}

void MetaDatenartVZApp::erzeugeMetaDataValidierung(char dezimaltrenner, int vz) {
    // The view receives addresses of members, so this object must not move, and the maps have to
    // be filled before this call because the field table is built inside it.
    metaDataValidierung_ =
        new MetaDataValidierungIntern(this, dezimaltrenner, &usbIndexFelder_, vz, &vzFuerDatumsErgaenzung_,
                                      quelldatenart_, &maxUsbNachName_, &maxZeileNachName_);

    // A separate copy of the key set: erasing removes a key from the published set, while entity_
    // still knows it. A source data kind keeps all keys, a target data kind loses two, and one
    // that is neither loses five.
    schluessel_ = entity_.getSchluessel();
    if (!quelldatenart_) {
        schluessel_.erase(KEY_ZuordnungReferenzierteQuellfelder);
        schluessel_.erase(KEY_ZuordnungBenoetigteZielFelder);
        if (!zieldatenart_) {
            schluessel_.erase(KEY_QuellDatenarten);
            schluessel_.erase(KEY_ZielDatenart);
            schluessel_.erase(KEY_ZuordnungEinfuelldaten);
        }
    }
}

// Both constructors store typed null pointers under the two XML keys, so the casts succeed even if
// no reader or writer was ever set, and deleting null does nothing. The members the view points to
// are destroyed after this body, hence after the view.
MetaDatenartVZApp::~MetaDatenartVZApp() {
    delete boost::any_cast<const IXMLReader*>(entity_.getWert(KEY_XMLReader));
    delete boost::any_cast<const IXMLWriter*>(entity_.getWert(KEY_XMLWriter));
    delete metaDataValidierung_;
}

// Keys that make sense only with a parameter are refused first: asking for "MetaFeld" raises an
// error that names "KEY_MetaFeld" and points to getWertParams.
const boost::any& MetaDatenartVZApp::getWert(const std::string& key) const {
    // As texts, so that a key of another length is passed by its length alone.
    static const std::string MIT_PARAMETER[][2] = {{"MetaContainer", "KEY_MetaContainer"},
                                                   {"MetaRegel", "KEY_MetaRegel"},
                                                   {"MetaFeld", "KEY_MetaFeld"},
                                                   {"MetaFeldEindeutig", "KEY_MetaFeldUnique"},
                                                   {"SortedData", "KEY_SortedData"}};
    for (const auto& paar : MIT_PARAMETER) {
        if (key == paar[0]) {
            throw std::runtime_error("Fuer den Schluessel '" + paar[1] +
                                     "' muss ein Parameter angegeben werden. Dies erfolgt mit getWertParams().");
        }
    }
    // The value is meant for source data kinds alone, so other data kinds get an error rather than
    // an empty answer.
    if (key == KEY_ZuordnungReferenzierteQuellfelder) {
        pruefeQuelldatenart(key);
    }
    return entity_.getWert(key);
}

void MetaDatenartVZApp::pruefeQuelldatenart(const std::string& key) const {
    // Both parts are needed: a descriptor can mark its data kind as a source, but that constructor
    // sets no definition, and such a data kind is refused as well.
    if (!quelldatenart_ || quelldatenartDefinition_ == nullptr) {
        throw std::runtime_error("Der Schluessel '" + key +
                                 "' darf nur fuer Quelldatenarten und nur auf den Quelldatenartmetadaten aufgerufen "
                                 "werden.");
    }
}

const std::string& MetaDatenartVZApp::parameterText(const std::vector<boost::any>& params, const char* fehler) const {
    if (params.size() != 1) {
        throw std::runtime_error("Anzahl der Parameter muss 1 sein");
    }
    // The parameter must hold a std::string; a string literal put into boost::any is a const char*
    // and is rejected with the caller's message. The returned reference points into params and
    // lasts no longer than that vector.
    const std::string* text = boost::any_cast<std::string>(&params[0]);
    if (text == nullptr) {
        throw std::runtime_error(fehler);
    }
    return *text;
}

// Dispatches on the key; one that is not handled here falls through to getWert, and its parameters
// are ignored.
boost::any MetaDatenartVZApp::getWertParams(const std::string& key, const std::vector<boost::any>& params) const {
    if (key == KEY_MetaFeld) {
        // A miss comes back as a value holding a null pointer, not as an empty boost::any, so
        // callers must test the pointer. The next three lookups behave the same way.
        return findeFeld(
            parameterText(params, "Falscher Datentyp fuer Parameter (erwartet: std::string als Feldpfad)."));
    }
    if (key == KEY_MetaRegel) {
        return findeRegel(
            parameterText(params, "Falscher Datentyp fuer Parameter (erwartet: std::string als Regelpfad)."));
    }
    if (key == KEY_MetaContainer) {
        return getContainerNachPfad(
            parameterText(params, "Falscher Datentyp fuer Parameter (erwartet: std::string als Pfadname)."));
    }
    if (key == KEY_MetaFeldUnique) {
        return findeFeldEindeutig(
            parameterText(params, "Falscher Datentyp fuer Parameter (erwartet: std::string als UniqueName)."));
    }
    if (key == KEY_PflichtFelder) {
        return pflichtFelder(params);
    }
    if (key == KEY_SortedData) {
        return sortiereDaten(params);
    }
    if (key == KEY_ZuordnungEinfuelldaten) {
        pruefeQuelldatenart(key);
        return zuordnungEinfuelldaten(quelldatenartDefinition_, params);
    }
    if (key == KEY_ZuordnungBenoetigteZielFelder) {
        pruefeQuelldatenart(key);
        std::set<const IIdentifier*> felder;
        // false means there is no answer, which is passed on as an empty value and so differs from
        // an empty set.
        if (zuordnungBenoetigteZielFelder(quelldatenartDefinition_, params, felder)) {
            return felder;
        }
        return boost::any();
    }
    if (key == KEY_EinfuelldatenAusVorjahr) {
        return einfuelldatenAusVorjahr(this, params);
    }
    if (key == KEY_DatenuebernahmeInnerhalbVonVZ) {
        return datenuebernahmeInnerhalbVonVZ(this, params);
    }
    return getWert(key);
}

// Takes a set of occurrences and returns the mandatory ones that go with them. The request is
// brought to unique names, combined into a PflichtfeldGruppe, matched against the local rules and
// the stored lists, and translated back to paths. The identifiers in the answer are newly
// allocated and belong to whoever receives it.
boost::any MetaDatenartVZApp::pflichtFelder(const std::vector<boost::any>& params) const {
    if (params.empty()) {
        return boost::any();
    }
    // A request that cannot be served answers with an empty value, whatever
    // went wrong.
    try {
        const IMetaDataValidierung* meta = metaDataValidierung_;
        std::set<RtInternalIdentifier> angefragt;
        for (const IIdentifier* id : boost::any_cast<const std::set<const IIdentifier*>&>(params[0])) {
            // One null or unknown entry voids the whole request; there are no partial answers.
            if (id == nullptr || !meta->existsFeld(id->getPfad())) {
                return boost::any();
            }
            angefragt.insert(RtInternalIdentifier(meta->getUniqueName(id->getPfad()), id->getIndizes(), id->getUsb()));
        }
        if (angefragt.empty()) {
            return boost::any();
        }
        // -2 means that no USB number is given and goes with any other. Numbers -2, 1, 1 pass,
        // while 1 and 2 contradict each other and end the request. The loop just checks; the
        // number used further down comes from the group.
        int usb = -2;
        for (const RtInternalIdentifier& id : angefragt) {
            if (id.getUsb() != -2) {
                if (usb != -2 && usb != id.getUsb()) {
                    return boost::any();
                }
                usb = id.getUsb();
            }
        }

        const PflichtfeldGruppe gruppe(angefragt, *this);
        std::set<RtInternalIdentifier> pflicht;
        // The pointer form of the cast lets a data kind without additional rules pass as null, and
        // this step is skipped.
        const auto* lokale =
            boost::any_cast<std::vector<MetaLokalePflichtInfo>>(&entity_.getWert(KEY_AdditivPflichtfeld));
        if (lokale != nullptr && !lokale->empty()) {
            // The local rules are evaluated with the runtime, so if rules exist but no runtime is
            // set, the answer is empty instead of incomplete.
            if (laufzeit_ == nullptr) {
                return boost::any();
            }
            for (const MetaLokalePflichtInfo& info : *lokale) {
                info.collectPflichtfelder(angefragt, gruppe.getUsb(), pflicht, *laufzeit_);
            }
        }
        const auto identifier = [meta](const IMetaFeld* feld, unsigned long ersterIndex, int usbNummer) {
            const std::string& name = boost::any_cast<const std::string&>(feld->getWert(fk::KEY_UniqueName));
            // At least one index, because the next line writes to position 0. The rest stay 0:
            // three indices and a first index of 2 give [2, 0, 0].
            std::vector<int> indizes(static_cast<std::size_t>(std::max(1, getAnzahlIndizes(name, meta))), 0);
            indizes[0] = static_cast<int>(ersterIndex);
            return RtInternalIdentifier(name, indizes, usbNummer);
        };
        const auto liste = [](const boost::any& wert) {
            const auto* werte = boost::any_cast<std::vector<unsigned long>>(&wert);
            return werte != nullptr ? *werte : std::vector<unsigned long>();
        };
        // A single-field group is answered from the mandatory list of the form its first name
        // stands for; other groups use the list of the whole data kind.
        if (gruppe.istEinzelfeld()) {
            const auto vordruck = vordruckPflichtfelder_.find(*gruppe.getNamen().begin());
            if (vordruck != vordruckPflichtfelder_.end()) {
                for (const IMetaFeld* f : vordruck->second) {
                    const std::vector<unsigned long> instanzen =
                        liste(static_cast<const MetaFeld*>(f)->getVordruckPflichtfeldListe());
                    if (gruppe.getIndex() != 0) {
                        const unsigned long index = static_cast<unsigned long>(gruppe.getIndex());
                        // A 0 in the list applies to any instance. For index 3, the list [0]
                        // yields instance 3, while [1, 2] yields nothing; for index 2, the list
                        // [1, 2] yields instance 2.
                        if (std::find(instanzen.begin(), instanzen.end(), 0UL) != instanzen.end() ||
                            std::find(instanzen.begin(), instanzen.end(), index) != instanzen.end()) {
                            pflicht.insert(identifier(f, index, gruppe.getUsb()));
                        }
                    } else {
                        // With no particular index asked for, each listed instance is returned:
                        // [1, 2] gives two occurrences, with first index 1 and 2.
                        for (unsigned long v : instanzen) {
                            pflicht.insert(identifier(f, v, gruppe.getUsb()));
                        }
                    }
                }
            }
        } else {
            for (const IMetaFeld* f : pflichtfelder_) {
                for (unsigned long v : liste(static_cast<const MetaFeld*>(f)->getPflichtfeldListe())) {
                    // Fields of the whole data kind are reported without a USB number, hence -2.
                    pflicht.insert(identifier(f, v, -2));
                }
            }
        }

        // The smart pointers own the new identifiers until the answer is complete, so an exception
        // on the way frees them before the handler returns the empty value.
        std::vector<std::unique_ptr<const IIdentifier>> neu;
        for (const RtInternalIdentifier& id : pflicht) {
            neu.emplace_back(new RtExternalIdentifier(meta->getPfadName(id.getPfad()), id.getIndizes(), id.getUsb()));
        }
        std::set<const IIdentifier*> ergebnis;
        for (const auto& id : neu) {
            ergebnis.insert(id.get());
        }
        boost::any antwort(ergebnis);
        // Ownership is given up only after boost::any holds its copy of the set, as making that
        // copy can still throw; release itself cannot.
        for (auto& id : neu) {
            id.release();
        }
        return antwort;
    } catch (...) {
        return boost::any();
    }
}

boost::any MetaDatenartVZApp::sortiereDaten(const std::vector<boost::any>& params) const {
    if (params.size() < 2) {
        throw std::runtime_error(
            "To sort data, at least 2 parameters have to be specified (IDaten *, IErgebnis *). Additionally an "
            "optional Logger can be specified.");
    }
    // A null pointer is no data to sort either.
    IDaten* const* daten = boost::any_cast<IDaten*>(&params[0]);
    // any_cast wants the exact pointer type: a value holding a const IDaten* is refused here like
    // any other wrong type.
    if (daten == nullptr || *daten == nullptr) {
        throw std::runtime_error("The first parameter for sorting must be the data to sort (IDaten*).");
    }
    IErgebnis* const* ergebnis = boost::any_cast<IErgebnis*>(&params[1]);
    if (ergebnis == nullptr || *ergebnis == nullptr) {
        throw std::runtime_error("The second parameter for sorting must be an IErgebnis* taking possible errors.");
    }
    const ILogger* logger = nullptr;
    if (params.size() > 2) {
        ILogger* const* l = boost::any_cast<ILogger*>(&params[2]);
        // The type is checked but not the pointer: a null logger is accepted and has the same
        // effect as leaving the parameter out.
        if (l == nullptr) {
            throw std::runtime_error("The third parameter for sorting must be a logger (ILogger*).");
        }
        logger = *l;
    }
    StandardSorter sorter(metaDataValidierung_, laufzeit_);
    // The cast decides the type inside the returned value: the receiver has to ask for const
    // IDaten*, not IDaten*.
    return static_cast<const IDaten*>(sorter.sort(*daten, *ergebnis, logger));
}

// Takes ownership of the reader. The new pointer is stored before the old one is deleted, so the
// key never refers to a deleted object, and setting the same reader again must not delete it.
void MetaDatenartVZApp::setXMLReader(const IXMLReader* reader) {
    const IXMLReader* alt = boost::any_cast<const IXMLReader*>(entity_.getWert(KEY_XMLReader));
    entity_.setWert(KEY_XMLReader, reader);
    if (alt != reader) {
        delete alt;
    }
}

// Same ownership and order as in setXMLReader: store first, then delete the old writer unless it
// is the same one.
void MetaDatenartVZApp::setXMLWriter(const IXMLWriter* writer) {
    const IXMLWriter* alt = boost::any_cast<const IXMLWriter*>(entity_.getWert(KEY_XMLWriter));
    entity_.setWert(KEY_XMLWriter, writer);
    if (alt != writer) {
        delete alt;
    }
}

// Replaces the whole list. pflichtFelder evaluates it and, once it is not empty, also needs the
// runtime to be set.
void MetaDatenartVZApp::setAdditivPflichtfeld(const std::vector<MetaLokalePflichtInfo>& liste) {
    entity_.setWert(KEY_AdditivPflichtfeld, liste);
}

std::map<std::string, std::string> MetaDatenartVZApp::getEnumerationCategoryValues(const std::string& pfad,
                                                                                   const std::string& kategorie) const {
    // Path and category form one key joined by ";", for example "/GewSt1A/Art;Kurz". An unknown
    // pair gives an empty map.
    const auto it = enumerationCategories_.find(pfad + ";" + kategorie);
    return it == enumerationCategories_.end() ? std::map<std::string, std::string>() : it->second;
}

MetaFeld* MetaDatenartVZApp::getFeldNachNummer(int interneNummer) const {
    return suche(felderNachNummer_, interneNummer);
}

const IMetaFeld* MetaDatenartVZApp::getFeldNachPfad(const std::string& pfad) const {
    return suche(felderNachPfad_, pfad);
}

const IMetaFeld* MetaDatenartVZApp::getFeldNachUniqueName(const std::string& uniqueName) const {
    return suche(felderNachUniqueName_, uniqueName);
}

// Returns pointers to the keys inside the maps, which stay valid because std::map does not move
// its nodes. A field is usually listed twice, under its path and under its unique name.
std::vector<const std::string*> MetaDatenartVZApp::getFeldNamen() const {
    std::vector<const std::string*> namen;
    namen.reserve(felderNachPfad_.size() + felderNachUniqueName_.size());
    for (const auto& eintrag : felderNachPfad_) namen.push_back(&eintrag.first);
    for (const auto& eintrag : felderNachUniqueName_) namen.push_back(&eintrag.first);
    return namen;
}

// The leading "/" alone decides which map is used; there is no second attempt in the other one.
const IMetaFeld* MetaDatenartVZApp::findeFeld(const std::string& pfadOderName) const {
    return startsWith(pfadOderName, "/") ? getFeldNachPfad(pfadOderName) : getFeldNachUniqueName(pfadOderName);
}

// Prefers the map of declared unique names and falls back to the plain one, so it also works where
// names may repeat; the first field with the name then wins.
const IMetaFeld* MetaDatenartVZApp::findeFeldEindeutig(const std::string& uniqueName) const {
    const auto feld = feldNachUniqueNameEindeutig_.find(uniqueName);
    if (feld != feldNachUniqueNameEindeutig_.end()) {
        return feld->second;
    }
    return getFeldNachUniqueName(uniqueName);
}

const IMetaContainer* MetaDatenartVZApp::getContainerNachPfad(const std::string& pfad) const {
    return suche(containerNachPfad_, pfad);
}

const IMetaRegel* MetaDatenartVZApp::getRegelNachPfad(const std::string& pfad) const {
    return suche(regelnNachPfad_, pfad);
}

const IMetaRegel* MetaDatenartVZApp::getRegelNachName(const std::string& name) const {
    return suche(regelnNachName_, name);
}

// Tries the path first and then the name, without looking at a leading "/". A text that matches
// both a path and a name leads to the rule with that path.
const IMetaRegel* MetaDatenartVZApp::findeRegel(const std::string& pfadOderName) const {
    const IMetaRegel* regel = getRegelNachPfad(pfadOderName);
    return regel != nullptr ? regel : getRegelNachName(pfadOderName);
}

// Accepts a unique name or a path, trying the name first. The form is read from the field's stored
// path, not from the argument, and an unknown field gives an empty text.
std::string MetaDatenartVZApp::getVordruckName(const std::string& uniqueNameOderPfad) const {
    const IMetaFeld* feld = getFeldNachUniqueName(uniqueNameOderPfad);
    if (feld == nullptr) {
        feld = getFeldNachPfad(uniqueNameOderPfad);
    }
    if (feld == nullptr) {
        return std::string();
    }
    return getFirstPathElement(boost::any_cast<const std::string&>(feld->getWert(fk::KEY_PfadName)));
}

const IFormatDefinition* MetaDatenartVZApp::getFormatDefinition(const std::string& uniqueName) const {
    // When names repeat, this is the format of the first field with that name, the same one
    // getFeldNachUniqueName finds.
    return suche(formateNachFeld_, uniqueName);
}

IMetaDataValidierung* MetaDatenartVZApp::getMetaDataValidierung() const { return metaDataValidierung_; }

}  // namespace tamrinrules_37_0

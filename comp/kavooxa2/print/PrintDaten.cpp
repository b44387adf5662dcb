/*
 * Prepares form data for printing and then answers questions about it from the rule set's
 * metadata. The constructor does the one rewriting step: it walks the metadata's container tree to
 * learn which containers are numbered by an index field, then rebuilds the value map of daten_
 * with row numbers taken from that field's enumeration and with display texts for index values.
 * The raw index values are kept in indexWerte_ under the new identifiers, where sbKzText looks
 * them up. The getters afterwards work on the rewritten map, so identifiers passed in must carry
 * the new row numbers.
 */
#include "kavooxa2/print/PrintDaten.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "kavooxa2/HostLogging.h"

namespace kavo::oxa2 {

namespace {

using tamrinrules_37_0::IMetaContainer;
using tamrinrules_37_0::IMetaFeld;

// The metadata's properties come as texts, numbers or flags of several
// widths; the print data read each of them in the one type they answer in.
std::string alsText(const boost::any& wert) {
    // The casts match exact types, so each width needs its own line. A long 7 gives "7", true
    // gives "1", a null const char* gives empty text, and so does a type not listed here.
    if (const auto* text = boost::any_cast<std::string>(&wert)) return *text;
    if (const auto* text = boost::any_cast<const char*>(&wert)) return *text == nullptr ? std::string() : *text;
    if (const auto* zahl = boost::any_cast<long>(&wert)) return std::to_string(*zahl);
    if (const auto* zahl = boost::any_cast<int>(&wert)) return std::to_string(*zahl);
    if (const auto* flag = boost::any_cast<bool>(&wert)) return *flag ? "1" : "0";
    return std::string();
}

// Returns false and leaves zahl untouched when the value is not one of these number types. Texts
// are not parsed: "2" held as a string is no number here.
bool alsZahl(const boost::any& wert, long& zahl) {
    if (const auto* z = boost::any_cast<long>(&wert)) return zahl = *z, true;
    if (const auto* z = boost::any_cast<int>(&wert)) return zahl = *z, true;
    if (const auto* z = boost::any_cast<short>(&wert)) return zahl = *z, true;
    if (const auto* z = boost::any_cast<unsigned>(&wert)) return zahl = static_cast<long>(*z), true;
    return false;
}

// Tries flag, then number, then text. Any number but 0 is true; among texts only "1" and "true"
// are, in exactly this spelling, so "True" reads as false.
bool alsFlag(const boost::any& wert) {
    if (const auto* flag = boost::any_cast<bool>(&wert)) return *flag;
    long zahl = 0;
    if (alsZahl(wert, zahl)) return zahl != 0;
    const std::string text = alsText(wert);
    return text == "1" || text == "true";
}

std::vector<std::string> alsListe(const boost::any& wert) {
    if (const auto* liste = boost::any_cast<std::vector<std::string>>(&wert)) return *liste;
    return {};
}

// A property the entity does not know reads as no value.
const boost::any& eigenschaft(const tamrinrules_37_0::IMetaEntity& entity, const std::string& key) {
    // The function returns a reference, so the empty value needs static lifetime; a local one
    // would be gone when the caller reads it.
    static const boost::any leer;
    try {
        // bad_alloc derives from std::exception, so its handler must stand first. Otherwise
        // running out of memory would look like a property without a value.
        return entity.getWert(key);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return leer;
    }
}

// Accepts the list held by value or as a pointer to a list, and treats a null pointer or another
// type as an empty list. The vector returned is a copy, but the containers it points to still
// belong to the metadata.
std::vector<const IMetaContainer*> containerListe(const boost::any& wert) {
    if (const auto* liste = boost::any_cast<std::vector<const IMetaContainer*>>(&wert)) return *liste;
    if (const auto* liste = boost::any_cast<const std::vector<const IMetaContainer*>*>(&wert)) {
        return *liste == nullptr ? std::vector<const IMetaContainer*>() : **liste;
    }
    return {};
}

std::vector<const IMetaFeld*> feldListe(const boost::any& wert) {
    if (const auto* liste = boost::any_cast<std::vector<const IMetaFeld*>>(&wert)) return *liste;
    if (const auto* liste = boost::any_cast<const std::vector<const IMetaFeld*>*>(&wert)) {
        return *liste == nullptr ? std::vector<const IMetaFeld*>() : **liste;
    }
    return {};
}

// The number of slashes serves as the depth of a path and so as its number of indices: "A/B/F"
// gives 2, a name without a slash 0.
int zaehleSchraegstriche(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '/'));
}

}  // namespace

PrintDaten::PrintDaten(OXADaten* daten, int index, int anzahl, tamrinrules_37_0::ITRValidator* validator,
                       kavo::plugin2::iface::IProcessingOptions* options, const std::string& pdfDateiname,
                       kavo::plugin2::iface::IHostServices* hostServices)
    : daten_(daten),
      index_(index),
      anzahl_(anzahl),
      validator_(validator),
      options_(options),
      hostServices_(hostServices),
      pdfDateiname_(pdfDateiname),
      sbKzUnterdrueckt_(false) {
    // Without a validator there is no metadata to number by, and without data nothing to renumber;
    // the object is then left with the values as they came.
    if (validator_ == nullptr || daten_ == nullptr) return;
    std::map<std::string, ContainerIndexInfo> containerIndex;
    std::map<std::string, std::map<std::string, std::string>> oberflaechenwerte;
    buildContainerIndex(containerIndex, oberflaechenwerte);
    // Both maps are filled together, so an empty container index also means there are no display
    // texts to put in, and rebuilding the map would change nothing.
    if (containerIndex.empty()) return;
    renumberRows(containerIndex, oberflaechenwerte);
}

PrintDaten::~PrintDaten() = default;

const tamrinrules_37_0::IMetaDatenartVZApp* PrintDaten::metadaten() const {
    return validator_ == nullptr ? nullptr : validator_->getMetaDatenart();
}

void PrintDaten::buildContainerIndex(
    std::map<std::string, ContainerIndexInfo>& containerIndex,
    std::map<std::string, std::map<std::string, std::string>>& oberflaechenwerte) const {
    const auto* meta = metadaten();
    if (meta == nullptr) return;
    const std::vector<const IMetaContainer*> liste = containerListe(eigenschaft(*meta, "ContainerListe"));
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (liste[i] == nullptr) {
            logToHost(LOG_STUFE_FEHLER, "Unerwarteter Fehler: MetaContainer[" + std::to_string(i) + "] ist NULL.");
            continue;
        }
        collectContainerIndex(alsText(eigenschaft(*liste[i], "PfadName")), containerIndex, oberflaechenwerte);
    }
}

// Reads one container and then calls itself for its children. It dereferences metadaten() without
// a test and relies on buildContainerIndex having returned early when there is none.
void PrintDaten::collectContainerIndex(
    const std::string& pfad, std::map<std::string, ContainerIndexInfo>& containerIndex,
    std::map<std::string, std::map<std::string, std::string>>& oberflaechenwerte) const {
    const IMetaContainer* container = nullptr;
    try {
        // This any_cast throws when the value has another type; the handler below turns that, like
        // an unknown path, into a null container. The container is then logged and skipped
        // together with everything beneath it.
        container =
            boost::any_cast<const IMetaContainer*>(metadaten()->getWertParams("MetaContainer", {boost::any(pfad)}));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        container = nullptr;
    }
    if (container == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Unerwarteter Fehler: MetaContainer für Kontext " + pfad + " ist NULL.");
        return;
    }
    const std::vector<const IMetaFeld*> indexFelder = feldListe(eigenschaft(*container, "IndexFields"));
    // Only the first index field numbers a container. A container without one gets no entry, but
    // its children are still visited below.
    if (!indexFelder.empty() && indexFelder.front() != nullptr) {
        const IMetaFeld& feld = *indexFelder.front();
        ContainerIndexInfo info;
        info.indexFeldPfad = alsText(eigenschaft(feld, "PfadName"));
        // Both depths are kept because the index field can lie deeper than its container. For
        // container "A/B" with index field "A/B/I", containerTiefe is 1 and feldTiefe is 2.
        info.feldTiefe = zaehleSchraegstriche(info.indexFeldPfad);
        info.containerTiefe = zaehleSchraegstriche(pfad);
        const std::vector<std::string> werte = alsListe(eigenschaft(feld, "EnumerationWerte"));
        for (std::size_t i = 0; i < werte.size(); ++i) {
            // Rows count from 1, so the values {"x", "y"} give x 1 and y 2. If a value occurs
            // twice, emplace keeps the first position.
            info.positionen.emplace(werte[i], static_cast<int>(i) + 1);
        }
        containerIndex.emplace(pfad, info);
        const std::vector<std::string> anzeige = alsListe(eigenschaft(feld, "EnumerationOberflaechenwerte"));
        std::map<std::string, std::string> abbildung;
        for (std::size_t i = 0; i < anzeige.size(); ++i) {
            // The two lists are paired by position. Fewer display texts than values leave the
            // later values without a text; more of them make at() throw std::out_of_range.
            abbildung.emplace(werte.at(i), anzeige[i]);
        }
        // Keyed by the path of the index field, not of the container, because renumberRows looks
        // display texts up by the name of the value it is copying.
        oberflaechenwerte.emplace(info.indexFeldPfad, abbildung);
    }
    for (const IMetaContainer* unter : containerListe(eigenschaft(*container, "ContainerListe"))) {
        if (unter == nullptr) {
            logToHost(LOG_STUFE_FEHLER, "Unerwarteter Fehler: MetaContainer in Kontext " + pfad + " ist NULL.");
            continue;
        }
        collectContainerIndex(alsText(eigenschaft(*unter, "PfadName")), containerIndex, oberflaechenwerte);
    }
}

// Builds a second map from the first: each value gets its row numbers from the index fields of the
// containers around it, and an index field's own value is replaced by its display text.
void PrintDaten::renumberRows(const std::map<std::string, ContainerIndexInfo>& containerIndex,
                              const std::map<std::string, std::map<std::string, std::string>>& oberflaechenwerte) {
    // On the map's own memory: a swap between maps on different memory
    // would leave each freeing the other's entries.
    OXADaten::Werte neu(daten_->getWerte().get_allocator());
    for (const auto& eintrag : daten_->getWerte()) {
        std::vector<long> indices = eintrag.first.getIndices();
        const std::string& pfad = eintrag.first.getName();
        std::string letzterIndexwert;
        for (std::size_t p = 0; p < pfad.size(); ++p) {
            // Each slash ends the path of one enclosing container, from the outside in: "A/B/F"
            // tries "A" and then "A/B". Containers without an index field are passed over and keep
            // their number.
            if (pfad[p] != '/') continue;
            const auto info = containerIndex.find(pfad.substr(0, p));
            if (info == containerIndex.end()) continue;
            const ContainerIndexInfo& i = info->second;
            std::vector<long> feldIndices;
            for (int k = 0; k < i.containerTiefe; ++k) feldIndices.push_back(indices.at(static_cast<std::size_t>(k)));
            while (static_cast<int>(feldIndices.size()) < i.feldTiefe) feldIndices.push_back(1);
            const auto wert = daten_->getWerte().find(OXAIdentifier(i.indexFeldPfad, feldIndices));
            // Overwritten for every indexed container on the path, so after the loop it holds the
            // value of the innermost one, or nothing if that one has no index value.
            letzterIndexwert = wert == daten_->getWerte().end() ? std::string() : std::string(wert->second);
            const auto position = i.positionen.find(letzterIndexwert);
            // An index value missing from the enumeration, or an absent one, leaves the row with
            // the number it had.
            if (position != i.positionen.end()) {
                indices.at(static_cast<std::size_t>(i.containerTiefe - 1)) = position->second;
            }
        }
        const OXAIdentifier neuerIdentifier(pfad, indices);
        // Only a view: it points into the old entry or into the display table, and both outlive
        // the emplace that reads it.
        std::string_view neuerWert = eintrag.second;
        const auto anzeige = oberflaechenwerte.find(pfad);
        if (anzeige != oberflaechenwerte.end()) {
            const auto text = anzeige->second.find(std::string(eintrag.second));
            if (text != anzeige->second.end()) neuerWert = text->second;
        }
        // Stored under the new identifier, since that is what sbKzText is asked with after the
        // swap. The value kept is the raw index value and not its display text.
        if (!letzterIndexwert.empty()) indexWerte_.emplace(neuerIdentifier, letzterIndexwert);
        neu.emplace(neuerIdentifier, neuerWert);
    }
    // The swap has to wait until the loop is done, because both the iteration and the lookups of
    // index values read the old map. Its entries are released with neu on return.
    daten_->getWerte().swap(neu);
}

std::string PrintDaten::getIdentifierName(const Identifier* identifier) const {
    return identifier == nullptr ? std::string() : identifier->getName();
}

// An identifier that is null or of another class fails the cast and gives empty text, with no log
// line. getXPath treats it the same way.
std::string PrintDaten::getWert(const Identifier* identifier) const {
    const auto* oxa = dynamic_cast<const OXAIdentifier*>(identifier);
    return oxa == nullptr ? std::string() : daten_->getWert(*oxa);
}

kavo::plugin2::iface::IPrintDatenIterator* PrintDaten::createIterator() const { return daten_->createPrintIterator(); }

std::string PrintDaten::getXPath(const Identifier* identifier) const {
    const auto* oxa = dynamic_cast<const OXAIdentifier*>(identifier);
    return oxa == nullptr ? std::string() : daten_->getXPath(*oxa);
}

// Gives null for missing metadata, an unknown name and an answer of the wrong type alike, and logs
// nothing; reporting is left to the callers, which know what they wanted the field for.
const IMetaFeld* PrintDaten::sucheFeld(const std::string& name) const {
    const auto* meta = metadaten();
    if (meta == nullptr) return nullptr;
    try {
        return boost::any_cast<const IMetaFeld*>(meta->getWertParams("MetaFeld", {boost::any(name)}));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

const IMetaFeld* PrintDaten::feldOderLog(const Identifier* identifier) const {
    const std::string name = getIdentifierName(identifier);
    const IMetaFeld* feld = sucheFeld(name);
    if (feld == nullptr) logToHost(LOG_STUFE_WARNUNG, "Meta-Informationen zum Feld " + name + " nicht gefunden");
    return feld;
}

// Finds the pair through the field's metadata, with the row's indices and the raw index value that
// renumberRows saved. While sbKzUnterdrueckt_ is set, both texts are empty and the metadata is not
// consulted.
std::string PrintDaten::sbKzText(const Identifier* identifier, bool erster) const {
    if (sbKzUnterdrueckt_) return std::string();
    const IMetaFeld* feld = feldOderLog(identifier);
    if (feld == nullptr) return std::string();
    std::string schluessel;
    // The identifier arrives through its interface, so an OXAIdentifier is rebuilt from name and
    // indices to match the key type of indexWerte_. Without a hit the key stays empty, as for
    // values outside any indexed container.
    const auto it = indexWerte_.find(OXAIdentifier(identifier->getName(), identifier->getIndices()));
    if (it != indexWerte_.end()) schluessel = it->second;
    const auto& paar = feld->getSbKz(identifier->getIndices(), schluessel);
    return erster ? paar.first : paar.second;
}

std::string PrintDaten::getSbKzZweiterText(const Identifier* identifier) const { return sbKzText(identifier, false); }
std::string PrintDaten::getSbKzErsterText(const Identifier* identifier) const { return sbKzText(identifier, true); }

// Empty text can mean an unknown field or a field without this property; only the first case
// leaves a warning. getSonderdruck and getFormat share this pattern.
std::string PrintDaten::getFeldtyp(const Identifier* identifier) const {
    const IMetaFeld* feld = feldOderLog(identifier);
    return feld == nullptr ? std::string() : alsText(eigenschaft(*feld, "Feldtyp"));
}

std::string PrintDaten::getSonderdruck(const Identifier* identifier) const {
    const IMetaFeld* feld = feldOderLog(identifier);
    return feld == nullptr ? std::string() : alsText(eigenschaft(*feld, "Sonderdruck"));
}

std::string PrintDaten::getFormat(const Identifier* identifier) const {
    const IMetaFeld* feld = feldOderLog(identifier);
    return feld == nullptr ? std::string() : alsText(eigenschaft(*feld, "Format"));
}

// Two results stand for no number: 0 when the field itself is unknown, -1 when the field is known
// but its property is absent or not held as a number.
int PrintDaten::getNachkommastellen(const Identifier* identifier) const {
    const IMetaFeld* feld = feldOderLog(identifier);
    if (feld == nullptr) return 0;
    long zahl = 0;
    return alsZahl(eigenschaft(*feld, "Nachkommastellen"), zahl) ? static_cast<int>(zahl) : -1;
}

bool PrintDaten::isErsteSeiteFeld(const Identifier* identifier) const {
    const IMetaFeld* feld = feldOderLog(identifier);
    return feld != nullptr && alsFlag(eigenschaft(*feld, "ErsteSeiteFeld"));
}

bool PrintDaten::reservedQuery(const Identifier*) const { return false; }

bool PrintDaten::isFeldnamenEindeutig() const {
    const auto* meta = metadaten();
    return meta != nullptr && alsFlag(eigenschaft(*meta, "Feldnamen_Eindeutig"));
}

// The fallbacks differ: an unknown field, lists of unequal length and a value outside the list
// return wert unchanged, while a field lacking either list returns empty text. With values {"1",
// "2"} and texts {"ja", "nein"}, "2" gives "nein" and "3" stays "3".
std::string PrintDaten::getOberflaechenwert(const std::string& feldname, const std::string& wert) const {
    const IMetaFeld* feld = sucheFeld(feldname);
    if (feld == nullptr) {
        logToHost(LOG_STUFE_WARNUNG, "Meta-Informationen zum Feld " + feldname + " nicht gefunden");
        return wert;
    }
    const std::vector<std::string> werte = alsListe(eigenschaft(*feld, "EnumerationWerte"));
    const std::vector<std::string> anzeige = alsListe(eigenschaft(*feld, "EnumerationOberflaechenwerte"));
    if (werte.empty() || anzeige.empty()) {
        logToHost(LOG_STUFE_FEHLER, "Oberflaechenwerte konnte nicht bestimmt werden, Feldname: " + feldname);
        return std::string();
    }
    if (werte.size() != anzeige.size()) {
        logToHost(LOG_STUFE_WARNUNG, "Oberflaechenwerte sind inkonsistent für Feld " + feldname);
        return wert;
    }
    const auto treffer = std::find(werte.begin(), werte.end(), wert);
    return treffer == werte.end() ? wert : anzeige[static_cast<std::size_t>(treffer - werte.begin())];
}

OXADaten::Werte::const_iterator PrintDaten::ersteBelegung(const std::string& feldpfad) const {
    // With unique field names the argument may be a bare name with no slashes to count, so two
    // indices are assumed. Otherwise "A/B/F" gives two and the entry looked for is [1, 1].
    const std::size_t n = isFeldnamenEindeutig() ? 2 : static_cast<std::size_t>(zaehleSchraegstriche(feldpfad));
    // Fewer than two indices count as not found. The end iterator of the same map is returned,
    // which is what the callers compare with.
    if (n < 2) return daten_->getWerte().end();
    return daten_->getWerte().find(OXAIdentifier(feldpfad, std::vector<long>(n, 1)));
}

bool PrintDaten::createIteratorAt(const std::string& feldpfad,
                                  boost::shared_ptr<kavo::plugin2::iface::IPrintDatenIterator>& iterator) const {
    const auto it = ersteBelegung(feldpfad);
    if (it == daten_->getWerte().end()) return false;
    // The range runs from the entry found to the end of the whole map, so it goes on past the
    // requested field. It refers to the map inside daten_ and must not be used after that is gone.
    // On false, iterator keeps what it held.
    iterator.reset(new OXADatenIterator(it, daten_->getWerte().end()));
    return true;
}

bool PrintDaten::hasWert(const std::string& feldpfad) const {
    return ersteBelegung(feldpfad) != daten_->getWerte().end();
}

bool PrintDaten::getPfadZuFeldname(const std::string& feldname, std::string& pfad) const {
    const auto* meta = metadaten();
    if (meta == nullptr || !isFeldnamenEindeutig()) return false;
    try {
        // If getPfadName throws, the assignment does not happen and pfad keeps its old content.
        // Only runtime_error and its subclasses become false here; other exceptions pass to the
        // caller.
        pfad = getPfadName(feldname, *meta);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace kavo::oxa2

/*
 * Gathers the value lists of open enumeration fields from the metadata and appends them to the
 * host's string as one XML document. getSelectList opens a SelectListWriter on that string,
 * collect fills it, and finish writes everything in one go. Metadata values arrive as boost::any;
 * the helpers at the top unpack them and treat an empty one as an empty text or list. A value of
 * an unexpected type throws boost::bad_any_cast, and getSelectList then cuts the string back to
 * its old length before guardHostCall handles the exception.
 */
#include "kavooxa2/SelectListService.h"

#include <map>
#include <vector>

#include "kavoapi/HostErrorCodes.h"
#include "kavooxa2/HostCallGuard.h"
#include "kavooxa2/HostLogging.h"
#include "util/xml/XmlStreamWriter.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;
using tamrinrules_37_0::IMetaContainer;
using tamrinrules_37_0::IMetaEntity;
using tamrinrules_37_0::IMetaFeld;

const char* const SELECT_LIST_NAMESPACE = "urn:kavoapi:1.0/KavoGetAuswahlListen";

namespace {

const char* const OFFENE_ENUMERATION = "NichtAbgeschlosseneEnumeration";

std::string textWert(const IMetaEntity& entity, const std::string& key) {
    const boost::any& wert = entity.getWert(key);
    return wert.empty() ? std::string() : boost::any_cast<std::string>(wert);
}

std::vector<std::string> enumerationWerte(const IMetaFeld& feld) {
    const boost::any& wert = feld.getWert("EnumerationWerte");
    return wert.empty() ? std::vector<std::string>() : boost::any_cast<std::vector<std::string>>(wert);
}

bool istOffeneEnumeration(const IMetaFeld& feld) { return textWert(feld, "Feldtyp") == OFFENE_ENUMERATION; }

template <class T>
std::vector<const T*> liste(const IMetaEntity& entity, const std::string& key) {
    // The cast needs exactly std::vector<const T*>; a stored vector of non-const pointers would
    // throw, not convert.
    const boost::any& wert = entity.getWert(key);
    return wert.empty() ? std::vector<const T*>() : boost::any_cast<std::vector<const T*>>(wert);
}

// A container's own fields first, then those of each sub-container in turn.
// The containers of a data kind are a tree; an explicit stack keeps a deep
// one from exhausting the call stack.
void sammleFelder(const IMetaContainer& wurzel, std::vector<const IMetaFeld*>& felder) {
    std::vector<const IMetaContainer*> offen{&wurzel};
    while (!offen.empty()) {
        const IMetaContainer* container = offen.back();
        offen.pop_back();
        for (const IMetaFeld* feld : liste<IMetaFeld>(*container, "FelderListe")) {
            if (feld != nullptr) felder.push_back(feld);
        }
        const std::vector<const IMetaContainer*> kinder = liste<IMetaContainer>(*container, "ContainerListe");
        // Pushed in reverse because the stack hands back its last entry first. With children A and
        // B, where A holds A1, the visiting order is A, A1, B. The order matters since the first
        // list of a name wins.
        for (auto kind = kinder.rbegin(); kind != kinder.rend(); ++kind) {
            if (*kind != nullptr) offen.push_back(*kind);
        }
    }
}

}  // namespace

// Collects the lists of one call and writes them as one document when it is
// finished; nothing is written while the lists are gathered.
class SelectListWriter {
public:
    explicit SelectListWriter(std::string& ausgabe) : writer_(ausgabe, "UTF-8", true) {
        writer_.setDefaultNamespace(SELECT_LIST_NAMESPACE);
    }

    // emplace leaves an existing entry alone, so a later list for the same name is dropped. The
    // map sorts the names as text: "10" comes before "9".
    void add(const std::string& feld, const std::vector<std::string>& werte) { listen_.emplace(feld, werte); }

    // True when a document was written.
    bool finish() {
        // Lists are counted, not their values: a field without any values still yields an
        // AuswahlListe that holds just its Feldkennung.
        const bool geschrieben = !listen_.empty();
        if (geschrieben) {
            writer_.writeStartDocument("1.0");
            writer_.writeStartElement("KavoGetAuswahlListen");
            for (const auto& eintrag : listen_) {
                writer_.writeStartElement("AuswahlListe");
                writer_.writeTextElement("Feldkennung", eintrag.first);
                for (const std::string& wert : eintrag.second) writer_.writeTextElement("ListenElement", wert);
                writer_.writeEndElement();
            }
            // The root element gets no writeEndElement of its own, so its end is left to this
            // call.
            writer_.writeEndDocument();
        }
        listen_.clear();
        return geschrieben;
    }

private:
    util::xml::XmlStreamWriter writer_;
    std::map<std::string, std::vector<std::string>> listen_;
};

SelectListService::SelectListService(tamrinrules_37_0::ITRValidator& validator,
                                     std::unique_ptr<iface::IPluginContext> context)
    : BasePluginService(std::move(context)), metadaten_(validator.getMetaDatenart()) {}

int SelectListService::getSelectList(const std::string& feldId, std::string& ausgabe) {
    return guardHostCall("kavo::oxa2::SelectListService::getSelectList", iface::RC_INTERNER_FEHLER, [&] {
        const ScopeTracer tracer(LOG_STUFE_NOTICE, "kavo::oxa2::SelectListService::getSelectList");
        // The host's string may already hold text, so its length is the mark to which a failed
        // call is rolled back.
        const std::size_t vorher = ausgabe.size();
        SelectListWriter writer(ausgabe);
        int rc = iface::RC_OK;
        bool geschrieben = false;
        try {
            // finish runs whatever code collect returned, so lists gathered before a nameless
            // field still reach the host along with the error code.
            rc = collect(feldId, writer);
            geschrieben = writer.finish();
        } catch (...) {
            // Half a document would spoil the host's text.
            ausgabe.resize(vorher);
            throw;
        }
        // The code from collect takes precedence. A field the metadata does not know has already
        // been logged there and must not get the general no-data line as well.
        if (rc != iface::RC_OK) return rc;
        if (!geschrieben) {
            logToHost(LOG_STUFE_NOTICE, "Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden.");
            return iface::RC_KEINE_DATEN;
        }
        return iface::RC_OK;
    });
}

int SelectListService::collect(const std::string& feldId, SelectListWriter& writer) const {
    if (!feldId.empty()) {
        const boost::any antwort = metadaten_->getWertParams("MetaFeld", {boost::any(feldId)});
        // An empty answer and a stored null pointer both mean that the field is unknown.
        const IMetaFeld* feld = antwort.empty() ? nullptr : boost::any_cast<const IMetaFeld*>(antwort);
        if (feld == nullptr) {
            logToHost(LOG_STUFE_INFO, "Keine Informationen zu Feld " + feldId + " gefunden.");
            return iface::RC_KEINE_DATEN;
        }
        // A known field of another type adds nothing and still returns RC_OK; getSelectList turns
        // that into RC_KEINE_DATEN because finish wrote no document.
        if (istOffeneEnumeration(*feld)) writer.add(feldId, enumerationWerte(*feld));
        return iface::RC_OK;
    }

    const boost::any& eindeutig = metadaten_->getWert("Feldnamen_Eindeutig");
    // A missing flag counts as unique names, so "Name" is then the key.
    const bool namenEindeutig = eindeutig.empty() || boost::any_cast<bool>(eindeutig);
    std::vector<const IMetaFeld*> felder;
    for (const IMetaContainer* container : liste<IMetaContainer>(*metadaten_, "ContainerListe")) {
        if (container != nullptr) sammleFelder(*container, felder);
    }
    for (const IMetaFeld* feld : felder) {
        // The name is checked before the field type, so a nameless field of any type ends the run,
        // even one that would have contributed no list.
        const std::string name = textWert(*feld, namenEindeutig ? "Name" : "PfadName");
        if (name.empty()) {
            logToHost(LOG_STUFE_FEHLER, "Keine Informationen zu Feld Feldkennung gefunden.");
            return iface::RC_INTERNER_FEHLER;
        }
        if (istOffeneEnumeration(*feld)) writer.add(name, enumerationWerte(*feld));
    }
    return iface::RC_OK;
}

}  // namespace kavo::oxa2

/*
 * evaluate takes the print data from the data-set service, casts its payload to the declaration
 * type, lets a local BaseFixation2 write its variables and then adds its own to the same export
 * map. The object keeps no state: the steps pass results on through that map, while prefixes and
 * fixed texts come from the fixation map. The order therefore matters, as the issue date reads the
 * transmission date and the telephone line reads the document type. evaluate does not determine
 * that type; a caller that wants it considered runs bestimmeDokumenttyp on the same export map
 * beforehand.
 */
#include "kavooxa2/print/fixations/ErklVorbereitung.h"

#include <stdexcept>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/print/fixations/BaseFixation2.h"
#include "util/KavoDate.h"
#include "util/NumberText.h"
#include "util/StringUtil.h"

namespace kavo::print2 {

namespace {

using businesslogic::lese;
using kavo::oxa2::LOG_STUFE_FEHLER;
using kavo::oxa2::LOG_STUFE_INFO;
using kavo::oxa2::LOG_STUFE_NOTICE;
using kavo::oxa2::logToHost;

const char* const UNBEKANNTES_FORMAT = "Steuerfalldaten liegen in einem unbekannten Format vor";

void setze(SimplyTypedMap* map, const std::string& name, const std::string& wert) {
    if (map != nullptr) map->setStringVariable(name, wert);
}

// Missing print data, a missing payload and a payload of another type all come back as null, since
// dynamic_cast of a null pointer is null; one check covers the three cases.
const kavo::oxa2::OXAErklDaten* erklaerungVon(const kavo::plugin2::iface::IPrintDaten* printDaten) {
    return printDaten == nullptr ? nullptr
                                 : dynamic_cast<const kavo::oxa2::OXAErklDaten*>(printDaten->getNutzdatenblock());
}

}  // namespace

ErklVorbereitung::~ErklVorbereitung() = default;

const std::string& ErklVorbereitung::getDokumenttyp(std::size_t position) {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Types are picked by position below, so a new one belongs at the end.
    static const std::vector<std::string> typen = {"", "FZD", "FZDoMStB", "KE", "KEeU"};
    return typen.at(position);
}

bool ErklVorbereitung::istFZDoderKEeU(const std::string& typ) {
    return typ == getDokumenttyp(1) || typ == getDokumenttyp(2) || typ == getDokumenttyp(4);
}

// The checks come before the first export: without service, print data or declaration both maps
// stay unchanged. An exception from BaseFixation2 is not caught and leaves the later steps undone.
void ErklVorbereitung::evaluate(FormatState* state, std::list<std::string> parameters,
                                SimplyTypedMap* fixationVariables, SimplyTypedMap* exportVariables) {
    Service service;
    if (!getDataSetService(state, service)) return;
    const auto* printDaten = service->getPrintDaten();
    if (printDaten == nullptr) {
        logToHost(LOG_STUFE_FEHLER,
                  "Keine Steuerfalldaten vorhanden. Besteht eine KAVOData Anbindung? Klasse nicht funktionsfaehig!");
        return;
    }
    const auto* erklaerung = erklaerungVon(printDaten);
    if (erklaerung == nullptr) {
        logToHost(LOG_STUFE_FEHLER, UNBEKANNTES_FORMAT);
        return;
    }
    const auto* options = printDaten->getOptions();
    businesslogic::BaseFixation2 basis;
    basis.evaluate(state, parameters, fixationVariables, exportVariables);
    basis.exportFinanzamtname(printDaten, exportVariables);
    basis.exportSteuernamen(service, fixationVariables, exportVariables);
    basis.exportUnterfallart(erklaerung->getUnterfallart(), exportVariables);

    // The issue date is the transmission date when one was exported; without one the computer's
    // own date stands in, written like 07.03.2019.
    std::string ausfertigung = lese(exportVariables, "export.meta.datenuebermittlung.datum");
    if (ausfertigung.empty()) {
        logToHost(LOG_STUFE_NOTICE, "Lokale Rechnerzeit ermitteln.");
        ausfertigung = kavo::util::KavoDate().format("%d.%m.%Y");
    }
    setze(exportVariables, "export.meta.ausfertigungsdatum", ausfertigung);

    std::string bescheidFeld;
    // Field 0100076 is looked up only when the declaration itself does not say yes in one of the
    // two spellings. A field that is not found counts as no.
    const bool mitBescheid = erklaerung->getBescheid() == "ja" || erklaerung->getBescheid() == "1" ||
                             (getDataFieldValue(state, "0100076", bescheidFeld) && bescheidFeld == "1");
    basis.exportBlock103031(options->isSigniert(), mitBescheid, "1031_lang", "1031_kurz", "1030_lang", "1030_kurz",
                            "1030_unterschriftlinie", fixationVariables, exportVariables);

    exportHerstellerId(printDaten, fixationVariables, exportVariables);
    exportSteuernummerOderOrdnungsbegriff(service, printDaten, fixationVariables, exportVariables);
    setze(exportVariables, "export.meta.telenummer", erklaerung->getTeleNummer());
    setze(exportVariables, "export.meta.vorgang", erklaerung->getVorgang());
    exportZeitraum(erklaerung->getZeitraum(), exportVariables);
    exportMitwirkungTelefon(service, fixationVariables, exportVariables);
    setze(exportVariables, "export.meta.copyright", erklaerung->getCopyright());
    exportAusgabedatei(options, erklaerung, exportVariables);
}

void ErklVorbereitung::finalize(FormatState*) {}

// The type follows from the year, two options and whether the field of the Kennzahl exists. For
// 2018, signed, without isOhneDokumenttyp and without the field, the result is "FZDoMStB"; the
// same case for 2016 gives the empty text. It also changes the print data through
// setSbKzUnterdrueckt, so it has to run before the fields are printed.
std::string ErklVorbereitung::bestimmeDokumenttyp(const std::string& kennzahl, int jahr, const Service& service,
                                                  SimplyTypedMap* fixationVariables, SimplyTypedMap* exportVariables) {
    std::string typ = getDokumenttyp(0);
    bool vorhanden = false;
    auto* printDaten = service->getPrintDaten();
    std::string pfad;
    if (printDaten->getPfadZuFeldname(kennzahl, pfad)) {
        boost::shared_ptr<kavo::plugin2::iface::IPrintDatenIterator> iterator;
        vorhanden = printDaten->createIteratorAt(pfad, iterator);
        // The iterator is used only if createIteratorAt succeeded. Its value decides about the
        // berater text alone: a field holding "0" still counts as present for the type below.
        if (vorhanden && iterator->getWert() == "1") {
            setze(exportVariables, "export.mitwirkung.berater", lese(fixationVariables, "mitwirkung.berater"));
        }
    }
    if (jahr >= 2017) {
        const auto* options = printDaten->getOptions();
        // The order of the branches is the precedence: isOhneDokumenttyp beats an existing field,
        // and that beats the signature, so a signed case with the field becomes "FZD".
        if (options->isOhneDokumenttyp()) {
            typ = getDokumenttyp(0);
        } else if (vorhanden) {
            typ = getDokumenttyp(1);
            printDaten->setSbKzUnterdrueckt(true);
        } else if (options->isSigniert()) {
            printDaten->setSbKzUnterdrueckt(true);
            typ = getDokumenttyp(2);
        } else {
            typ = getDokumenttyp(3);
        }
        setze(exportVariables, "export.block103031.beschreibung.zusatz",
              vorhanden ? std::string() : lese(fixationVariables, "block103031_beschreibung_zusatz"));
    }
    setze(exportVariables, "export.dokument.typ", typ);
    return typ;
}

void ErklVorbereitung::exportHerstellerId(const kavo::plugin2::iface::IPrintDaten* printDaten,
                                          SimplyTypedMap* fixationVariables, SimplyTypedMap* exportVariables) {
    if (printDaten == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Steuerfall ist nicht gesetzt!");
        return;
    }
    const std::string id = printDaten->getOptions()->getHerstellerId();
    // The prefix appears only together with an id: "H-" and "123" give "H-123", while an empty id
    // gives a single blank.
    setze(exportVariables, "export.schluesselbereich.herstellerid",
          id.empty() ? std::string(" ") : lese(fixationVariables, "schluesselbereich.prefixFuerSteuerIds") + id);
}

// The result says whether the print data held a declaration. A kind other than "S" or "O" is
// logged, leaves the three variables as they were and also returns true.
bool ErklVorbereitung::exportSteuernummerOderOrdnungsbegriff(const Service&,
                                                             const kavo::plugin2::iface::IPrintDaten* printDaten,
                                                             SimplyTypedMap* fixationVariables,
                                                             SimplyTypedMap* exportVariables) {
    const auto* erklaerung = erklaerungVon(printDaten);
    if (erklaerung == nullptr) {
        logToHost(LOG_STUFE_FEHLER, UNBEKANNTES_FORMAT);
        return false;
    }
    const std::string art = erklaerung->getOrdNrArt();
    if (art == "S") {
        std::string druckform;
        const auto* hostServices = printDaten->getHostServices();
        // Starts as a failure value, so a missing host service takes the same path as a conversion
        // that does not return 0.
        int ergebnis = -1;
        if (hostServices != nullptr) ergebnis = hostServices->getDrucksteuernummer(erklaerung->getStNr(), druckform);
        if (ergebnis != 0) {
            // A tax number the host cannot put in its print form still
            // prints, as it was given.
            logToHost(kavo::oxa2::LOG_STUFE_WARNUNG, "Druckform der Steuernummer " + erklaerung->getStNr() +
                                                         " nicht ermittelbar - die Steuernummer wird unveraendert "
                                                         "gedruckt");
            druckform = erklaerung->getStNr();
        }
        const std::string zeile =
            lese(fixationVariables, "prefix.steuernummer") + kavo::util::trim(druckform, " \t\r\n");
        setze(exportVariables, "steuernummer_oder_ordnungsbegriff_seite1", zeile);
        setze(exportVariables, "steuernummer_oder_ordnungsbegriff_seite1_sb", zeile);
        setze(exportVariables, "steuernummer_oder_ordnungsbegriff_seite2ff", zeile);
    } else if (art == "O") {
        // Page one may carry a text in place of the order key, the following pages carry the key
        // itself. With prefix "Nr. ", text "siehe Anlage" and key "4711" they get "Nr. siehe
        // Anlage" and "Nr. 4711".
        const std::string prefix = lese(fixationVariables, "prefix.ordnungsbegriff");
        const std::string text = lese(fixationVariables, "ordnungsbegriff.text.stb_erste_seite_druck");
        setze(exportVariables, "steuernummer_oder_ordnungsbegriff_seite1",
              prefix + (text.empty() ? erklaerung->getStNr() : text));
        setze(exportVariables, "steuernummer_oder_ordnungsbegriff_seite1_sb", " ");
        setze(exportVariables, "steuernummer_oder_ordnungsbegriff_seite2ff", prefix + erklaerung->getStNr());
    } else {
        logToHost(LOG_STUFE_FEHLER, "Weder Steuernummer noch Ordnungsbegriff sind verfuegbar!");
    }
    return true;
}

void ErklVorbereitung::exportMitwirkungTelefon(const Service& service, SimplyTypedMap* fixationVariables,
                                               SimplyTypedMap* exportVariables) {
    std::string id;
    BaseIntrusivePtr<DataField> feld;
    const bool hatId =
        fixationVariables != nullptr && fixationVariables->getStringVariable("mitwirkung.telefon.feldid", id);
    if (!hatId || !service->findDataField(id, feld)) {
        logToHost(LOG_STUFE_INFO,
                  "Daten für das Feld " + id + " (Telefonnummer im Bereich Mitwirkung) wurden nicht gefunden.");
        return;
    }
    const std::string prefix = lese(fixationVariables, "mitwirkung.telefon.prefixWennNumerisch");
    // Read back from the export map, where bestimmeDokumenttyp puts it. If no type was written,
    // the text is empty and the variable name without ".ende" is used.
    const std::string typ = lese(exportVariables, "export.dokument.typ");
    const std::string name = typ == getDokumenttyp(1) || typ == getDokumenttyp(2) || typ == getDokumenttyp(3)
                                 ? "export.mitwirkung.aufbereiteteTelefonNr.ende"
                                 : "export.mitwirkung.aufbereiteteTelefonNr";
    const std::string wert = feld->getValueText();
    // Only a whole number gets the prefix: with "Tel. " the value "12345" becomes "Tel. 12345",
    // whereas "12/345" is printed as it stands.
    setze(exportVariables, name, !prefix.empty() && kavo::util::isInteger(wert) ? prefix + wert : wert);
}

void ErklVorbereitung::exportZeitraum(const std::string& zeitraum, SimplyTypedMap* exportVariables) {
    setze(exportVariables, "export.meta.veranlagungszeitraum", zeitraum);
    // The third and fourth characters form the short form, "2018" giving "18". substr throws
    // std::out_of_range when its start lies beyond the end, which the length check prevents.
    setze(exportVariables, "export.meta.veranlagungszeitraum.kurzform",
          zeitraum.size() < 2 ? zeitraum : zeitraum.substr(2, 2));
}

void ErklVorbereitung::exportAusgabedatei(const kavo::plugin2::iface::IProcessingOptions* options,
                                          const kavo::plugin2::iface::INutzdatenblock* block,
                                          SimplyTypedMap* exportVariables) {
    const auto* erklaerung = dynamic_cast<const kavo::oxa2::OXAErklDaten*>(block);
    if (erklaerung == nullptr || options == nullptr) return;
    // Empty parts add no underscore: tax number "1234567890" with ID "77" and no second ID makes
    // "1234567890_77".
    std::string suffix = erklaerung->getStNr();
    if (!erklaerung->getID().empty()) suffix += "_" + erklaerung->getID();
    if (!erklaerung->getIDEhefrau().empty()) suffix += "_" + erklaerung->getIDEhefrau();
    businesslogic::BaseFixation2().exportAusgabedateiname(options, erklaerung->getZeitraum(), suffix, exportVariables);
}

// wert keeps its former content when the result is false, so callers must test the result first,
// as evaluate does.
bool ErklVorbereitung::getDataFieldValue(FormatState* state, const std::string& name, std::string& wert) const {
    Service service;
    BaseIntrusivePtr<DataField> feld;
    if (!getDataSetService(state, service) || !service->findDataField(name, feld)) return false;
    wert = feld->getValueText();
    return true;
}

}  // namespace kavo::print2

/*
 * Fills the variables a printed form needs from the tax case, the global variable store and the
 * template parameters. evaluate fetches the service, the print data and the global variables,
 * throws PrintException if one is missing, and then runs a fixed series of export steps. The
 * exports for senders, tax office, taxpayer names, block 103031 and assessment period are not part
 * of that series. Signed state and operating mode go into the global store, where an existing
 * value is kept; the other results go into the exportVariables map. Field values are mostly
 * reached through feldwert or exportDataField.
 */
#include "kavooxa2/print/fixations/BaseFixation2.h"

#include <memory>

#include <boost/shared_ptr.hpp>

#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXADaten.h"
#include "print2/PrintException.h"
#include "util/Conversion.h"
#include "util/KavoDate.h"
#include "util/NumberText.h"
#include "util/StringUtil.h"

namespace kavo::print2::businesslogic {

namespace {

using kavo::oxa2::LOG_STUFE_FEHLER;
using kavo::oxa2::LOG_STUFE_INFO;
using kavo::oxa2::LOG_STUFE_WARNUNG;
using kavo::oxa2::logToHost;

const char* const QUELLE = "comp/kavooxa2/print/fixations/BaseFixation2";
// Characters that trim strips from the ends of composed names and address lines.
const char* const LEER = " \t\r\n";
const char* const KEINE_STEUERFALLDATEN =
    "Keine Steuerfalldaten vorhanden. Besteht eine KAVOData Anbindung? Klasse nicht funktionsfaehig!";
// This variable and VAR_BETRIEBSMODUS live in the global store and also serve as markers: once one
// is present, its exporter leaves it unchanged.
const char* const VAR_SIGNIERT = "export.steuerfall.istSigniert";
const char* const VAR_BETRIEBSMODUS = "export.kavoprint.betriebsmodus";
// Input variable holding the mode as number text; exportOperatingMode turns it into the word
// stored under VAR_BETRIEBSMODUS.
const char* const KAVO_BETRIEBSMODUS = "kavo.betriebsmodus";

// The lookup result is dropped, so a null store, a missing variable and an empty one all look the
// same to the caller.
std::string leseVariable(const BaseFixation2::Variablen& variables, const std::string& name) {
    std::string wert;
    if (variables) variables->getStringVariable(name, wert);
    return wert;
}

// A null map is skipped silently, which is why the exporters pass exportVariables on without
// checking it.
void setze(SimplyTypedMap* map, const std::string& name, const std::string& wert) {
    if (map != nullptr) map->setStringVariable(name, wert);
}

// Document types for which exportBlock103031 spreads the signed text over numbered variables, one
// sentence each.
bool istDokumenttypMitSatzteilung(const std::string& typ) { return typ == "FZD" || typ == "FZDoMStB" || typ == "KEeU"; }

// Builds the numbered sender names, for example 2 and ".name" give "export.absender.2.name", so
// several senders can stand side by side in one map.
std::string absenderVariable(int nummer, const char* suffix) {
    return "export.absender." + std::to_string(nummer) + suffix;
}

}  // namespace

// Counterpart of leseVariable for parameter and export maps: a null map or a missing entry reads
// as an empty string.
std::string lese(const SimplyTypedMap* map, const std::string& name) {
    std::string wert;
    if (map != nullptr) map->getStringVariable(name, wert);
    return wert;
}

BaseFixation2::~BaseFixation2() = default;

// The three checks must stay ahead of the exports, because several steps, such as exportTestfall
// and exportProgrammversion, use the print data or the variables without a null check of their
// own.
void BaseFixation2::evaluate(FormatState* state, std::list<std::string>, SimplyTypedMap* parameters,
                             SimplyTypedMap* exportVariables) {
    Service service;
    if (!getDataSetService(state, service)) {
        throw PrintException("DataSetService nicht vorhanden - BaseFixation wird abgebrochen", QUELLE, __LINE__);
    }
    const PrintDaten* printDaten = service->getPrintDaten();
    if (printDaten == nullptr) {
        throw PrintException(
            "Keine Steuerfalldaten vorhanden. Besteht eine KAVOData Anbindung? Klasse nicht funktionsfaehig - "
            "BaseFixation wird abgebrochen",
            QUELLE, __LINE__);
    }
    Variablen variables;
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, variables)) {
        throw PrintException("Keine globalen Variablen gefunden - BaseFixation wird abgebrochen", QUELLE, __LINE__);
    }
    exportSigniert(variables, printDaten);
    exportTestfall(service, exportVariables);
    exportOperatingMode(state, variables);
    exportProgrammversion(printDaten, variables, parameters, exportVariables);
    exportHashcode(printDaten->getOptions()->getHashcode(), exportVariables);
    exportUebermittlungszeitpunkt(printDaten, exportVariables);
    // Both calls share one parameter map and one name prefix; only the list and the optional flag
    // handed to exportDataField differ.
    exportFeldvariablen(state, parameters, exportVariables, "feldvariablen.feldids", false);
    exportFeldvariablen(state, parameters, exportVariables, "feldvariablen.feldids.optional", true);
    exportDebugVariablen(state, exportVariables, "KavoPrintDebugVariable");
    // Starts at 0, the value exportDruckmodus reports as "UNKNOWN".
    int druckmodus = 0;
    variables->getIntVariable(getKAVOPRINT2_CONTEXT_PRINT_MODE(), druckmodus);
    exportDruckmodus(druckmodus, exportVariables);
    setze(exportVariables, "export.ist_erste_seite_druck", printDaten->getOptions()->isErsteSeiteDruck() ? "1" : "0");
    setze(exportVariables, "export.meta.copyright", "");
}

void BaseFixation2::finalize(FormatState*) {}

// Null print data are logged and then raised as PrintException, so a caller that gets an answer
// may go on using the pointer.
bool BaseFixation2::istSigniert(const PrintDaten* printDaten) {
    if (printDaten == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Kein Steuerfall übergeben!");
        throw PrintException("Kein Steuerfall übergeben! - Abbruch.", QUELLE, __LINE__);
    }
    logToHost(LOG_STUFE_INFO, "Steuerfall Versandart: " + printDaten->getOptions()->getVersandart());
    return printDaten->getOptions()->isSigniert();
}

void BaseFixation2::exportSigniert(const Variablen& variables, const PrintDaten* printDaten) {
    // Asks a fresh BaseFixation2, so this class's own istSigniert answers whatever the type of the
    // calling object. It runs before the check for an existing value, so null print data throw
    // even when the variable is already set.
    const bool signiert = BaseFixation2().istSigniert(printDaten);
    // An existing value wins over the one just computed; only a first run writes "ja" or "nein".
    if (variables->hasVariable(VAR_SIGNIERT)) {
        logToHost(LOG_STUFE_INFO, "Ausdruck gilt bereits als signiert: " + leseVariable(variables, VAR_SIGNIERT));
        return;
    }
    logToHost(LOG_STUFE_INFO, "Steuerfall Versandart: " + printDaten->getOptions()->getVersandart());
    variables->setStringVariable(VAR_SIGNIERT, signiert ? "ja" : "nein");
    logToHost(LOG_STUFE_INFO, signiert ? "Ausdruck gilt als signiert" : "Ausdruck gilt als nicht signiert");
}

// Needs a valid service with print data, which evaluate has checked before the call. The raw
// marker is exported next to the "ja"/"nein" derived from it.
void BaseFixation2::exportTestfall(const Service& service, SimplyTypedMap* exportVariables) {
    const auto* options = service->getPrintDaten()->getOptions();
    const std::string testmerker = options->getTestmerker();
    setze(exportVariables, "datensatz.testmerker", testmerker);
    logToHost(LOG_STUFE_INFO, "Testmerker: " + testmerker);
    logToHost(LOG_STUFE_INFO, "Hersteller: " + options->getHerstellerId());
    // The marker is compared as text, not as a number: empty, "0" and exactly nine zeros mean no
    // test case, and any other text counts as one.
    const bool testfall = !testmerker.empty() && testmerker != "0" && testmerker != "000000000";
    logToHost(LOG_STUFE_INFO, testfall ? "Steuerfall ist ein Testfall" : "Steuerfall ist kein Testfall");
    setze(exportVariables, "export.steuerfall.istTestfall", testfall ? "ja" : "nein");
}

// Translates the numeric mode into a word and calls the matching hook. The service check comes
// first, so a missing service throws even when the mode is already stored.
void BaseFixation2::exportOperatingMode(FormatState* state, const Variablen& variables) {
    Service service;
    if (!getDataSetService(state, service)) {
        throw PrintException("DataSetService nicht vorhanden - exportOperatingMode wird abgebrochen", QUELLE, __LINE__);
    }
    // A mode that is already stored is kept, and the hooks do not run again.
    if (variables->hasVariable(VAR_BETRIEBSMODUS)) return;
    std::string text;
    if (variables->getStringVariable(KAVO_BETRIEBSMODUS, text)) {
        // The fallback 0 is neither server nor client, so it ends in the "unbekannt" branch, where
        // an error is logged and no hook is called.
        const int modus = kavo::util::fromStringOrDefault<int>(text, 0);
        std::string name;
        if (modus == 1) {
            name = "server";
            // The mode is stored before the hook is called, so the hook already finds it in the
            // variables it receives. The client branch keeps the same order.
            variables->setStringVariable(VAR_BETRIEBSMODUS, name);
            onServerMode(variables);
        } else if (modus == 2) {
            name = "client";
            variables->setStringVariable(VAR_BETRIEBSMODUS, name);
            onClientMode(variables);
        } else {
            name = "unbekannt";
            variables->setStringVariable(VAR_BETRIEBSMODUS, name);
            logToHost(LOG_STUFE_FEHLER, "Unbekannter Betriebsmodus von kavoprint: " + std::to_string(modus));
        }
        logToHost(LOG_STUFE_INFO, "KAVOPrint Betriebsmodus: " + name);
        return;
    }
    // An absent mode is treated differently from an unknown one: client operation is assumed and
    // its hook runs, with a warning instead of an error.
    logToHost(LOG_STUFE_WARNUNG, std::string("Betriebsmodus per Variable ") + KAVO_BETRIEBSMODUS +
                                     " NICHT angegeben - Annahme: Client - Betrieb");
    variables->setStringVariable(VAR_BETRIEBSMODUS, "client");
    onClientMode(variables);
}

// Both hooks do nothing here; exportOperatingMode calls the one that fits, straight after storing
// the mode.
void BaseFixation2::onClientMode(const Variablen&) {}
void BaseFixation2::onServerMode(const Variablen&) {}

// The version line is built from three global variables. With "1,2,3,0", "checkABC" and "4,5,6,0"
// it reads "gedruckt mit KAVO-Print 1.2.3/ABC 4.5.6". A missing variable leaves its place empty,
// but the line is still exported.
void BaseFixation2::exportProgrammversion(const PrintDaten* printDaten, const Variablen& variables, SimplyTypedMap*,
                                          SimplyTypedMap* exportVariables) {
    const std::string fusstext = printDaten->getOptions()->getFusstext();
    // An empty footer is not written, so a value already in the map stays.
    if (!fusstext.empty()) setze(exportVariables, "export.meta.fusstext", fusstext);
    const std::string kavoPrintVersion = leseVariable(variables, "kavo.print.kavoPrintVersion");
    const std::string pluginName = leseVariable(variables, "kavo.print.PluginName");
    const std::string pluginVersion = leseVariable(variables, "kavo.print.PluginVersion");
    setze(exportVariables, "export.meta.programmversion",
          "gedruckt mit KAVO-Print " + formatVersion(kavoPrintVersion) + "/" + formatPluginName(pluginName) + " " +
              formatVersion(pluginVersion));
}

// Drops the last comma-separated part, turns the remaining commas into dots and removes blanks:
// "1, 2, 3, 0" is cut to "1, 2, 3" and becomes "1.2.3". Text without a comma loses only its
// blanks.
std::string BaseFixation2::formatVersion(const std::string& version) {
    const std::size_t komma = version.rfind(',');
    std::string text = komma == std::string::npos ? version : version.substr(0, komma);
    text = kavo::util::substituteAll(text, ",", ".");
    return kavo::util::removeAll(text, " ");
}

// Cuts the five characters of a leading "check", so "checkABC" gives "ABC"; other names pass
// through unchanged.
std::string BaseFixation2::formatPluginName(const std::string& name) {
    return kavo::util::startsWith(name, "check") ? name.substr(5) : name;
}

// Without a hash the variable stays unset instead of being set to an empty text.
void BaseFixation2::exportHashcode(const std::string& hashcode, SimplyTypedMap* exportVariables) {
    if (!hashcode.empty()) setze(exportVariables, "export.hashcode", hashcode);
}

// Null print data or an empty timestamp end the export with a log line only; neither the date nor
// the time variable is written then.
void BaseFixation2::exportUebermittlungszeitpunkt(const PrintDaten* printDaten, SimplyTypedMap* exportVariables) {
    if (printDaten == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Steuerfall ist nicht gesetzt!");
        return;
    }
    const std::string zeitpunkt = printDaten->getOptions()->getUebermittlungszeitpunkt();
    if (zeitpunkt.empty()) {
        logToHost(LOG_STUFE_INFO, "Uebermittlungszeitpunkt nicht gesetzt!");
        return;
    }
    const boost::shared_ptr<kavo::util::KavoDate> datum(new kavo::util::KavoDate());
    kavo::util::parseCompactDateTime(zeitpunkt, *datum);
    // Date and time are separate variables, each written only if its formatted text is not empty.
    const std::string tag = datum->format("%d.%m.%Y");
    if (!tag.empty()) setze(exportVariables, "export.meta.datenuebermittlung.datum", tag);
    const std::string zeit = datum->format("%H:%M:%S");
    if (!zeit.empty()) setze(exportVariables, "export.meta.datenuebermittlung.zeit", zeit);
}

// Reads a comma-separated list of field ids from the parameters. With the list "A1,B2" and the
// prefix "x." the fields A1 and B2 are exported as "x.A1" and "x.B2"; the prefix belongs to the
// variable name, not to the id looked up. Without the list parameter nothing happens.
void BaseFixation2::exportFeldvariablen(FormatState* state, SimplyTypedMap* parameters, SimplyTypedMap* exportVariables,
                                        const std::string& listName, bool optional) {
    std::string liste;
    if (parameters == nullptr || !parameters->getStringVariable(listName, liste)) return;
    const std::string prefix = lese(parameters, "prefix.feldvariablen");
    for (const std::string& id : PrintUtil_splitStringX(liste, ",")) {
        exportDataField(state, id, exportVariables, prefix + id, optional, "");
    }
}

// Exports the fields name.1, name.2 and so on, and only in print mode 3. It fetches service and
// variables itself and returns quietly when one is missing, whereas evaluate throws in that case.
void BaseFixation2::exportDebugVariablen(FormatState* state, SimplyTypedMap* exportVariables, const std::string& name) {
    Service service;
    if (!getDataSetService(state, service)) return;
    if (service->getPrintDaten() == nullptr) {
        logToHost(LOG_STUFE_FEHLER, KEINE_STEUERFALLDATEN);
        return;
    }
    Variablen variables;
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, variables)) return;
    int druckmodus = 0;
    variables->getIntVariable(getKAVOPRINT2_CONTEXT_PRINT_MODE(), druckmodus);
    if (druckmodus != 3) {
        logToHost(LOG_STUFE_INFO,
                  "Debug-Variablen wurden nicht gesetzt, da diese Funktionalitaet nur im Druckmodus >DEBUG< moeglich "
                  "ist!");
        return;
    }
    // Numbering starts at 1 and the first missing number ends the loop: with fields 1, 2 and 4
    // present, 4 is not reached. A field that is present but has no data item is only logged and
    // skipped, and the count goes on.
    for (int i = 1;; ++i) {
        BaseIntrusivePtr<DataField> feld;
        if (!service->findDataField(name + "." + std::to_string(i), feld)) break;
        const auto* dataItemFeld = dynamic_cast<const DataItemDataField*>(feld.get());
        if (dataItemFeld == nullptr || dataItemFeld->getDataItem() == nullptr) {
            logToHost(LOG_STUFE_FEHLER,
                      "Fehler: aufruf mit DataField, das keine DataItem ist! Dieser Iterator kann nur mit dem neuen "
                      "Data API benutzt werden!");
            continue;
        }
        std::string schluessel;
        // The data item's property called name supplies the target variable, and the field's text
        // supplies the value. Without that property there is no target, so the field is left out.
        if (dataItemFeld->getDataItem()->getPropertyText(name, schluessel)) {
            setze(exportVariables, schluessel, feld->getValueText());
        } else {
            logToHost(LOG_STUFE_FEHLER, "Bei Feld mit ID >" + name + "< ist die Eigenschaft >" +
                                            dataItemFeld->getDataItem()->getName() +
                                            "< nicht gesetzt.Konnte Wert nicht laden - Feld wird ignoriert");
        }
    }
}

// The starting values already describe an invalid mode, so the default branch only has to log.
// Both variables are set for any number passed in.
void BaseFixation2::exportDruckmodus(int druckmodus, SimplyTypedMap* exportVariables) {
    const char* modus = "UNGUELTIG";
    const char* hinweis = "Ungueltiger Druckmodus";
    switch (druckmodus) {
        case 0:
            modus = "UNKNOWN";
            hinweis = "Unbekannter Druckmodus";
            logToHost(LOG_STUFE_FEHLER, "Unbekannter Druckmodus");
            break;
        case 1:
            modus = "PREVIEW";
            hinweis = "*** Entwurf ***";
            break;
        case 2:
            modus = "LIVE";
            // A live print gets a single blank as its hint, not an empty text.
            hinweis = " ";
            break;
        case 3:
            modus = "DEBUG";
            hinweis = "*** Debugversion ***";
            break;
        default:
            logToHost(LOG_STUFE_FEHLER, "Ungueltiger Druckmodus");
            break;
    }
    setze(exportVariables, "export.druckmodus", modus);
    setze(exportVariables, "export.druckmodus.hinweis", hinweis);
}

// The parts are joined without separators, so prefix and suffix must bring their own: "P_", data
// type "D" and "_1" give "P_D_1.pdf", or "P_D_1_Preview.pdf" for a preview.
void BaseFixation2::exportAusgabedateiname(const kavo::plugin2::iface::IProcessingOptions* options,
                                           const std::string& prefix, const std::string& suffix,
                                           SimplyTypedMap* exportVariables) {
    setze(exportVariables, "kavoprint.output.filename",
          prefix + options->getDatenart() + suffix + (options->isVorschau() ? "_Preview" : "") + ".pdf");
}

// Exports the office's name if it can be found and otherwise its number, so the variable is filled
// either way once the data block has the expected type.
void BaseFixation2::exportFinanzamtname(const PrintDaten* printDaten, SimplyTypedMap* exportVariables) {
    if (printDaten == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Steuerfall ist nicht gesetzt!");
        return;
    }
    // The cast gives null both for a missing data block and for one of another type; in either
    // case nothing is exported.
    const auto* daten = dynamic_cast<const kavo::oxa2::OXADaten*>(printDaten->getNutzdatenblock());
    if (daten == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Steuerfalldaten liegen nicht im erwarteten Format vor");
        return;
    }
    // The name is looked up only for recipient id "F" and with host services present. A return
    // value of 0 counts as success; anything else falls through to the number below.
    if (daten->getEmpfaengerId() == "F" && printDaten->getHostServices() != nullptr) {
        std::string name1, name2, strasse, plz, ort;
        if (printDaten->getHostServices()->getFinanzamtAdresse(daten->getEmpfaenger(), name1, name2, strasse, plz, ort,
                                                               0) == 0) {
            // The second name part is optional, and leaving it out also leaves out the blank
            // before it.
            setze(exportVariables, "export.meta.finanzamtname", name2.empty() ? name1 : name1 + " " + name2);
            return;
        }
    }
    logToHost(LOG_STUFE_FEHLER,
              "Kann Namen fuer Finanzamt mit Nr=" + daten->getEmpfaenger() + " nicht ermitteln - vermerke Nummer");
    setze(exportVariables, "export.meta.finanzamtname", daten->getEmpfaenger());
}

// Tells whether the field exists, not whether it has content: an existing empty field gives true
// and an empty wert. On false wert keeps its old content, so callers that reuse one variable must
// look at the result first. An empty id or a null service counts as not found.
bool BaseFixation2::feldwert(const Service& service, const std::string& id, std::string& wert) {
    BaseIntrusivePtr<DataField> feld;
    if (id.empty() || !service || !service->findDataField(id, feld)) return false;
    wert = feld->getValueText();
    return true;
}

// The parameters hold field ids, not names; the values come from the data set through feldwert.
// "Meier", "Anna", "Meier" and "Jan" become "Meier Anna und Meier Jan".
void BaseFixation2::exportSteuernamen(const Service& service, SimplyTypedMap* parameters,
                                      SimplyTypedMap* exportVariables) {
    const std::string nachname1 = lese(parameters, "feldid.stpfl1.nachname");
    const std::string vorname1 = lese(parameters, "feldid.stpfl1.vorname");
    const std::string nachname2 = lese(parameters, "feldid.stpfl2.nachname");
    const std::string vorname2 = lese(parameters, "feldid.stpfl2.vorname");
    // If neither id for the first person is configured, nothing is exported or logged, and the ids
    // for the second person are not used.
    if (nachname1.empty() && vorname1.empty()) return;
    std::string name, wert;
    if (feldwert(service, nachname1, wert)) name = wert;
    if (feldwert(service, vorname1, wert)) name += " " + wert;
    // Removes the leading blank that remains when only the first name was found, and lets a name
    // made of blanks alone count as missing.
    name = kavo::util::trim(name, LEER);
    if (name.empty()) {
        // With this parameter set to "ja" a missing name is accepted without an error line.
        if (lese(parameters, "stpfl.name.optional") == "ja") return;
        logToHost(LOG_STUFE_FEHLER, "Name(n) fuer Steuerpflichtige(r) nicht exportierbar! Entweder >" + nachname1 +
                                        "< oder >" + vorname1 + "< muss im Nutzdatensatz vorhanden sein.");
        return;
    }
    // Remembers whether " und " has been written, so it appears once, before whichever part of the
    // second name comes first. With only a first name the result is "Meier Anna und Jan".
    bool undAngehaengt = false;
    if (feldwert(service, nachname2, wert)) {
        name += " und " + wert;
        undAngehaengt = true;
    }
    if (feldwert(service, vorname2, wert)) {
        name += (undAngehaengt ? " " : " und ") + wert;
    }
    setze(exportVariables, "export.steuernamen", kavo::util::trim(name, LEER));
}

void BaseFixation2::exportUnterfallart(const std::string& text, SimplyTypedMap* exportVariables) {
    setze(exportVariables, "export.meta.unterfallart", text);
}

// The text arguments are names of parameters, not the texts themselves. Unsigned prints take the
// 1030 texts and a signature line; signed ones take the 1031 texts and set no signature line.
// mitBescheid chooses the long form over the short one.
void BaseFixation2::exportBlock103031(bool signiert, bool mitBescheid, const std::string& lang1031,
                                      const std::string& kurz1031, const std::string& lang1030,
                                      const std::string& kurz1030, const std::string& unterschriftlinie1030,
                                      SimplyTypedMap* parameters, SimplyTypedMap* exportVariables) {
    // Read from the export map, so the document type must be there before this call; without it a
    // signed text is exported unsplit.
    const std::string typ = lese(exportVariables, "export.dokument.typ");
    if (!signiert) {
        setze(exportVariables, "export.block103031.beschreibung", lese(parameters, mitBescheid ? lang1030 : kurz1030));
        setze(exportVariables, "export.block1030.unterschriftlinie", lese(parameters, unterschriftlinie1030));
        return;
    }
    const std::string text = lese(parameters, mitBescheid ? lang1031 : kurz1031);
    if (!istDokumenttypMitSatzteilung(typ)) {
        setze(exportVariables, "export.block103031.beschreibung", text);
        return;
    }
    // Cuts at each dot followed by a blank, keeping the dot and dropping the blank. For "Eins.
    // Zwei." p is 4, so sentence 1 is "Eins." and start moves to 6; no further cut is found, so
    // sentence 2 is "Zwei." and the loop ends. If the text ends with the separator, start equals
    // its length, which substr accepts, and the last sentence is empty.
    std::size_t start = 0;
    for (int k = 1;; ++k) {
        const std::size_t p = text.find(". ", start);
        const std::string satz = p == std::string::npos ? text.substr(start) : text.substr(start, p + 1 - start);
        setze(exportVariables, "export.block103031.beschreibung." + std::to_string(k), satz);
        if (p == std::string::npos) break;
        start = p + 2;
    }
    // The sentences are in the numbered variables, so the unnumbered one gets only a dash.
    setze(exportVariables, "export.block103031.beschreibung", "-");
}

// A null converter or a return value other than 0 counts as failure: it is logged, the variable
// stays unset and the caller gets false.
bool BaseFixation2::exportSteuernummer(const kavo::plugin2::iface::IHostServices* converter,
                                       const std::string& steuernummer, SimplyTypedMap* parameters,
                                       SimplyTypedMap* exportVariables, const std::string& variableName) {
    std::string druckform;
    if (converter == nullptr || converter->getDrucksteuernummer(steuernummer, druckform) != 0) {
        logToHost(LOG_STUFE_FEHLER, "Kann Steuernummer nicht in das laenderspezifische Format konvertieren");
        return false;
    }
    setze(exportVariables, variableName, lese(parameters, "prefix.steuernummer") + druckform);
    return true;
}

// Shared start of the three sender exports. The service and both prefixes are usable only when it
// returns true.
bool BaseFixation2::absenderAnfang(FormatState* state, SimplyTypedMap* parameters, Service& service,
                                   std::string& telefonPrefix, std::string& emailPrefix) const {
    if (!getDataSetService(state, service)) {
        logToHost(LOG_STUFE_FEHLER, "Absender kann nicht exportiert werden, da kein Zugriff auf Datenfeldservice!");
        return false;
    }
    telefonPrefix = lese(parameters, "absender.prefix.telefonnr");
    emailPrefix = lese(parameters, "absender.prefix.email");
    return true;
}

// The arguments from name1 on are field ids. A sender needs the field for name1 or name3; name2
// alone is not enough, and false is returned before any variable is written.
bool BaseFixation2::exportAbsender(FormatState* state, SimplyTypedMap* parameters, SimplyTypedMap* exportVariables,
                                   int nummer, const std::string& ueberschrift, const std::string& name1,
                                   const std::string& name2, const std::string& name3, const std::string& strasse,
                                   const std::string& hausnummer, const std::string& hausnummerZusatz,
                                   const std::string& plzA, const std::string& ort, const std::string& ortZusatz,
                                   const std::string& plzB, const std::string& postfach, const std::string& postfachPlz,
                                   const std::string& ortC, const std::string& plzC, const std::string& telefon,
                                   const std::string& email) {
    Service service;
    std::string telefonPrefix, emailPrefix;
    if (!absenderAnfang(state, parameters, service, telefonPrefix, emailPrefix)) return false;
    std::string w1, w2, w3, wert;
    const bool hat1 = feldwert(service, name1, w1);
    const bool hat3 = feldwert(service, name3, w3);
    if (!hat1 && !hat3) return false;
    std::string name = hat1 ? w1 + " " : std::string();
    if (feldwert(service, name2, w2)) name += w2;
    // The trim removes the leading blanks that arise when name3 is the only name found.
    if (hat3) name = kavo::util::trim(name + " " + w3, LEER);
    setze(exportVariables, absenderVariable(nummer, ".name"), name);
    setze(exportVariables, absenderVariable(nummer, ".ueberschrift"), ueberschrift);

    std::string strassenzeile;
    // The result can be ignored here, because a missing street just leaves the line empty for the
    // house number to follow.
    feldwert(service, strasse, strassenzeile);
    // House numbers lose their leading zeros, so "0012" is printed as "12".
    if (feldwert(service, hausnummer, wert)) strassenzeile += " " + kavo::util::removeLeadingZeros(wert);
    if (feldwert(service, hausnummerZusatz, wert)) strassenzeile += " " + wert;

    std::string plzZeile, plz, ortWert, ortCWert;
    const bool hatOrt = feldwert(service, ort, ortWert);
    const bool hatOrtC = feldwert(service, ortC, ortCWert);
    // City text for the plzC and post-box branches, with its leading blank included: ortC is
    // preferred, ort is the fallback, and without either it is empty.
    const std::string ortNachC = hatOrtC ? " " + ortCWert : (hatOrt ? " " + ortWert : std::string());
    // The first postal-code field that exists decides the address form, in the order plzA, plzB,
    // plzC; the post box is tried last. Changing the order changes which address is printed when a
    // data set holds several.
    if (feldwert(service, plzA, plz)) {
        plzZeile = plz + (hatOrt ? " " + ortWert : std::string());
    } else if (feldwert(service, plzB, plz)) {
        plzZeile = plz + (hatOrt ? " " + ortWert : std::string());
        if (feldwert(service, ortZusatz, wert)) plzZeile += " " + wert;
    } else if (feldwert(service, plzC, plz)) {
        plzZeile = plz + ortNachC;
    } else if (feldwert(service, postfach, wert)) {
        // The post box replaces whatever street line was built above.
        strassenzeile = "Postfach " + wert;
        if (feldwert(service, postfachPlz, plz)) plzZeile = plz;
        plzZeile += ortNachC;
    }
    // The street variable is left unset when there is nothing to print, whereas the city line
    // below is set even if empty.
    if (!strassenzeile.empty()) setze(exportVariables, absenderVariable(nummer, ".strasseMitHausNr"), strassenzeile);
    setze(exportVariables, absenderVariable(nummer, ".plzort"), plzZeile);
    // Telephone and email go through exportDataField as optional fields, and their absence does
    // not change the result of this method.
    exportDataField(state, telefon, exportVariables, absenderVariable(nummer, ".telefonnr"), true, telefonPrefix);
    if (!email.empty()) {
        exportDataField(state, email, exportVariables, absenderVariable(nummer, ".email"), true, emailPrefix);
    }
    return true;
}

// Works like exportAbsender, but forms each field id from a common prefix and a suffix taken from
// fixed positions in the records. The heading is written before the name is known, so it can
// remain in the map even when false is returned.
bool BaseFixation2::exportAbsenderPrefixed(FormatState* state, SimplyTypedMap* parameters,
                                           SimplyTypedMap* exportVariables, int nummer, std::string ueberschrift,
                                           int namensart, std::string prefix, NamensSuffixe namen,
                                           AdressSuffixe adresseA, AdressSuffixe adresseB, AdressSuffixe adresseC) {
    Service service;
    std::string telefonPrefix, emailPrefix;
    if (!absenderAnfang(state, parameters, service, telefonPrefix, emailPrefix)) return false;
    setze(exportVariables, absenderVariable(nummer, ".ueberschrift"), ueberschrift);
    // Position p (counted from 1) of a suffix record as a field id.
    const auto wertAn = [&](const auto& record, std::size_t p, std::string& wert) {
        return feldwert(service, prefix + record[p - 1], wert);
    };
    std::string name, wert;
    // namensart picks the name positions: 0 joins 1, 4 and 5, so "Dr.", "Anna" and "Meier" give
    // "Dr. Anna Meier"; 1 and 3 take position 5 alone, and 2 takes position 2. Other values end
    // the export with false.
    switch (namensart) {
        case 0:
            if (wertAn(namen, 1, wert)) name = wert + " ";
            if (wertAn(namen, 4, wert)) name += wert;
            if (wertAn(namen, 5, wert)) name += " " + wert;
            break;
        case 1:
        case 3:
            wertAn(namen, 5, name);
            break;
        case 2:
            wertAn(namen, 2, name);
            break;
        default:
            return false;
    }
    if (name.empty()) return false;
    // Case 0 can leave a blank at either end when only some of its parts exist.
    setze(exportVariables, absenderVariable(nummer, ".name"), kavo::util::trim(name, LEER));

    // Joins address positions 1 to 3 with single blanks and passes over missing fields. Unlike
    // exportAbsender, it keeps leading zeros.
    const auto strasseAus = [&](const AdressSuffixe& adresse) {
        std::string zeile;
        for (std::size_t p = 1; p <= 3; ++p) {
            std::string teil;
            if (wertAn(adresse, p, teil)) zeile += (zeile.empty() ? "" : " ") + teil;
        }
        return zeile;
    };
    std::string strassenzeile, plzZeile, teil;
    // Position 5 decides between the address records: A wins if that field exists, then B. Record
    // C is used only if its position 8, the post box, exists.
    if (wertAn(adresseA, 5, wert)) {
        strassenzeile = strasseAus(adresseA);
        plzZeile = wert;
        if (wertAn(adresseA, 6, teil)) plzZeile += " " + teil;
    } else if (wertAn(adresseB, 5, wert)) {
        strassenzeile = strasseAus(adresseB);
        // Record B puts position 7 in front: "D", "12345" and "Ulm" give "D 12345 Ulm". Without
        // position 7 the line starts with a blank, which the trim below removes.
        if (wertAn(adresseB, 7, teil)) plzZeile = teil;
        plzZeile += " " + wert;
        if (wertAn(adresseB, 6, teil)) plzZeile += " " + teil;
    } else if (wertAn(adresseC, 8, wert)) {
        strassenzeile = "Postfach " + wert;
        if (wertAn(adresseC, 5, teil)) plzZeile = teil;
        if (wertAn(adresseC, 6, teil)) plzZeile += " " + teil;
    }
    if (!strassenzeile.empty()) {
        setze(exportVariables, absenderVariable(nummer, ".strasseMitHausNr"), kavo::util::trim(strassenzeile, LEER));
    }
    // Set even when no address record matched; the value is then empty.
    setze(exportVariables, absenderVariable(nummer, ".plzort"), kavo::util::trim(plzZeile, LEER));
    exportDataField(state, prefix + namen[7], exportVariables, absenderVariable(nummer, ".telefonnr"), true,
                    telefonPrefix);
    // An empty suffix would leave the bare prefix as the field id, so the email is skipped in that
    // case.
    if (!namen[8].empty()) {
        exportDataField(state, prefix + namen[8], exportVariables, absenderVariable(nummer, ".email"), true,
                        emailPrefix);
    }
    return true;
}

// Has no required fields: heading, name, street and city line are written even when their fields
// are missing, and only telephone and email are left out when empty. Their prefixes are added here
// directly, without exportDataField.
void BaseFixation2::exportAbsenderSimple(FormatState* state, SimplyTypedMap* parameters,
                                         SimplyTypedMap* exportVariables, int nummer, const std::string& ueberschrift,
                                         const std::string& name, const std::string& strasse, const std::string& plz,
                                         const std::string& ort, const std::string& telefon, const std::string& email) {
    Service service;
    std::string telefonPrefix, emailPrefix;
    if (!absenderAnfang(state, parameters, service, telefonPrefix, emailPrefix)) return;
    std::string nameWert, strasseWert, plzWert, ortWert, telefonWert, emailWert;
    feldwert(service, name, nameWert);
    feldwert(service, strasse, strasseWert);
    feldwert(service, plz, plzWert);
    feldwert(service, ort, ortWert);
    feldwert(service, telefon, telefonWert);
    feldwert(service, email, emailWert);
    // Without a postal code the city stands alone, with no leading blank.
    const std::string plzZeile = plzWert.empty() ? ortWert : plzWert + " " + ortWert;
    setze(exportVariables, absenderVariable(nummer, ".ueberschrift"), ueberschrift);
    setze(exportVariables, absenderVariable(nummer, ".name"), nameWert);
    setze(exportVariables, absenderVariable(nummer, ".strasseMitHausNr"), strasseWert);
    setze(exportVariables, absenderVariable(nummer, ".plzort"), plzZeile);
    if (!telefonWert.empty())
        setze(exportVariables, absenderVariable(nummer, ".telefonnr"), telefonPrefix + telefonWert);
    if (!emailWert.empty()) setze(exportVariables, absenderVariable(nummer, ".email"), emailPrefix + emailWert);
}

// Turns a period code and a year into text: for the year 2023 an empty code or 19 gives
// "Kalenderjahr 2023", 3 gives "März 2023" and 42 gives "2. Kalendervierteljahr 2023". A code
// outside these ranges is logged, and the return value is true in that case too.
bool BaseFixation2::exportVeranlagungszeitraum(SimplyTypedMap* exportVariables, const std::string& variableName,
                                               const std::string& jahr, const std::string& zeitraumCode) {
    static const char* const MONATE[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    std::string text;
    if (zeitraumCode.empty()) {
        text = "Kalenderjahr";
    } else {
        const int code = kavo::util::fromString<int>(zeitraumCode);
        if (code >= 1 && code <= 12) {
            // Codes 1 to 12 are months and the table starts at 0, so code 3 reads MONATE[2]; the
            // range check keeps the index inside the table.
            text = MONATE[code - 1];
        } else if (code == 19) {
            text = "Kalenderjahr";
        } else if (code >= 41 && code <= 44) {
            // Quarter codes run from 41 to 44, and subtracting 40 leaves the quarter's number.
            text = std::to_string(code - 40) + ". Kalendervierteljahr";
        } else {
            logToHost(LOG_STUFE_FEHLER,
                      "Quartal/Monat im Veranlagungszeitraum nicht aufloesbar: " + zeitraumCode + " - wird ignoriert");
        }
    }
    setze(exportVariables, variableName, text + " " + jahr);
    return true;
}

}  // namespace kavo::print2::businesslogic

/*
 * Fills the variables that the print template reads, in one pass through evaluate. The path leads
 * from the format state to the data set service and on to the declaration; if the service or the
 * declaration is missing, evaluate returns early. The year then leads to the document type, and
 * the type decides under which names the Mitwirkung fields are exported. The general preparation
 * follows, and the signature text for unsigned declarations comes last.
 */
#include "gewst/GewStVorbereitung.h"

#include <utility>

#include "gewst/PluginKonstanten.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/print/fixations/BaseFixation2.h"
#include "kavooxa2/print/fixations/ErklVorbereitung.h"
#include "util/Conversion.h"
#include "util/StringUtil.h"

namespace kavo::gewst {

// The extern declaration in the header gives this constant external linkage; without it, a const
// at namespace scope would be visible in this file only.
const char* const PLUGIN_NAME = "kavoplugin_gewst2018";

namespace {

using kavo::print2::BaseIntrusivePtr;
using kavo::print2::ErklVorbereitung;

// One row of an export table: the field's number and the print variable that receives its value.
struct MitwirkungsFeld {
    const char* kennzahl;
    const char* variable;
};

// The two orders differ on purpose: the ".ende" exports take the Bearbeiter
// before the Mandantennummer.
const MitwirkungsFeld MITWIRKUNG_ENDE[] = {
    {"4001610", "export.mitwirkung.nachname.ende"},       {"4001611", "export.mitwirkung.vorname.ende"},
    {"4001612", "export.mitwirkung.strasse.ende"},        {"4001613", "export.mitwirkung.ort.ende"},
    {"4001615", "export.mitwirkung.freitext.ende"},       {"4001618", "export.mitwirkung.bearbeiterk.ende"},
    {"4001616", "export.mitwirkung.mandantennummer.ende"}};
const MitwirkungsFeld MITWIRKUNG[] = {
    {"4001610", "export.mitwirkung.nachname"},   {"4001611", "export.mitwirkung.vorname"},
    {"4001612", "export.mitwirkung.strasse"},    {"4001613", "export.mitwirkung.ort"},
    {"4001615", "export.mitwirkung.freitext"},   {"4001616", "export.mitwirkung.mandantennummer"},
    {"4001618", "export.mitwirkung.bearbeiterk"}};

}  // namespace

GewStVorbereitung::~GewStVorbereitung() = default;

void GewStVorbereitung::evaluate(kavo::print2::FormatState* state, std::list<std::string> parameters,
                                 kavo::print2::SimplyTypedMap* fixationVariables,
                                 kavo::print2::SimplyTypedMap* exportVariables) {
    const kavo::oxa2::ScopeTracer tracer(kavo::oxa2::LOG_STUFE_TRACE, "kavo::gewst::GewStVorbereitung::evaluate");
    BaseIntrusivePtr<kavo::print2::DataSetServiceKAVODataImpl> service;
    if (!getDataSetService(state, service)) return;
    BaseIntrusivePtr<kavo::print2::FormatStateVariables> global;
    // Set before the declaration is checked, so the print has the name and version even when the
    // data is rejected below.
    if (getVariables(state, kavo::print2::FormatState::SCOPE_GLOBAL, global)) {
        global->setStringVariable("kavo.print.PluginName", PLUGIN_NAME);
        global->setStringVariable("kavo.print.PluginVersion", PRODUKT_VERSION);
    }
    const auto* printDaten = service->getPrintDaten();
    // The cast gives null for a missing block as well as for one of another type, so one test
    // covers all cases. Past that test printDaten is not null either, which the signature part
    // relies on.
    const auto* erklaerung = printDaten == nullptr
                                 ? nullptr
                                 : dynamic_cast<const kavo::oxa2::OXAErklDaten*>(printDaten->getNutzdatenblock());
    if (erklaerung == nullptr) {
        kavo::oxa2::logToHost(kavo::oxa2::LOG_STUFE_FEHLER, "Steuerfalldaten liegen nicht im erwarteten Format vor");
        return;
    }
    // The 0 remains when the conversion throws. It lies below 2016, so an unreadable Zeitraum
    // takes the same path as an early year and keeps document type 0.
    int jahr = 0;
    try {
        jahr = kavo::util::fromString<int>(erklaerung->getZeitraum());
    } catch (const std::bad_cast&) {
        kavo::oxa2::logToHost(kavo::oxa2::LOG_STUFE_FEHLER, "Zeitraum >" + erklaerung->getZeitraum() +
                                                                "< ist kein Jahr - es wird kein Dokumenttyp bestimmt");
    }
    // One object serves the document type, the general evaluation and the later field reads, so
    // state it may keep carries over.
    ErklVorbereitung vorbereitung;
    std::string typ = ErklVorbereitung::getDokumenttyp(0);
    if (jahr >= 2016) {
        typ = vorbereitung.bestimmeDokumenttyp("4002002", jahr, service, fixationVariables, exportVariables);
    }
    if (ErklVorbereitung::istFZDoderKEeU(typ)) {
        bool exportiert = false;
        for (const MitwirkungsFeld& feld : MITWIRKUNG_ENDE) {
            // The call stands left of "||" so that it runs for every row. The other way round, the
            // first exported field would make the rest of the table be skipped.
            exportiert = exportDataField(state, feld.kennzahl, exportVariables, feld.variable, true, "") || exportiert;
        }
        // Document type 1 sets the mark even when no field was exported; the other types that
        // reach this branch need at least one exported field.
        if ((typ == ErklVorbereitung::getDokumenttyp(1) || exportiert) && exportVariables != nullptr) {
            exportVariables->setStringVariable("export.mitwirkung.ende", "ja");
        }
    } else {
        for (const MitwirkungsFeld& feld : MITWIRKUNG) {
            // The result is not needed here, because this branch sets no mark.
            exportDataField(state, feld.kennzahl, exportVariables, feld.variable, true, "");
        }
    }
    // The parameters are moved away and must not be read after this call.
    vorbereitung.evaluate(state, std::move(parameters), fixationVariables, exportVariables);

    if (!printDaten->getOptions()->isSigniert() && exportVariables != nullptr) {
        std::string text, wert;
        if (vorbereitung.getDataFieldValue(state, "4001620", wert)) text = wert;
        // The separator is added only when something stands before it: "Ort" and "Tag" give "Ort,
        // Tag", while "Tag" alone stays "Tag". If neither field has a value, the variable is still
        // set, to an empty text.
        if (vorbereitung.getDataFieldValue(state, "4001619", wert)) text += (text.empty() ? "" : ", ") + wert;
        exportVariables->setStringVariable("export.unterschriftendatumMitOrt", kavo::util::trim(text, " \t\r\n"));
        exportVariables->setStringVariable(
            "export.block1030.unterschriftlinie.zeile2",
            kavo::print2::businesslogic::lese(fixationVariables, "1030_unterschriftlinie_zeile2"));
    }
}

// Only traces the call; evaluate keeps its working objects in local variables, so nothing is left
// to release.
void GewStVorbereitung::finalize(kavo::print2::FormatState*) {
    const kavo::oxa2::ScopeTracer tracer(kavo::oxa2::LOG_STUFE_TRACE, "kavo::gewst::GewStVorbereitung::finalize");
}

}  // namespace kavo::gewst

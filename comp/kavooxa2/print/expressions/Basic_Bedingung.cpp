/*
 * Answers yes-or-no questions about the current data field and the global variables while a
 * document is formatted. Each evaluate first fetches what it needs through getDataSetService and
 * getVariables, which log a failure and make the condition false. The field conditions then hand
 * the service's current field to the shared tests of Basic_Bedingung, which accept a null field.
 * The others decide from variables such as the operating mode, the print mode and the signature.
 * Nothing here changes a variable, so the last Sachbereich has to be stored elsewhere, after the
 * conditions that compare with it have run.
 */
#include "kavooxa2/print/expressions/Basic_Bedingung.h"

#include "kavooxa2/HostLogging.h"
#include "kavooxa2/print/fixations/ErklVorbereitung.h"
#include "print2/PrintException.h"
#include "util/CharacterTable.h"

namespace kavo::print2 {

namespace {

using kavo::oxa2::LOG_STUFE_FEHLER;
using kavo::oxa2::LOG_STUFE_INFO;
using kavo::oxa2::logToHost;

const char* const DOKUMENTTYP = "export.dokument.typ";
const char* const BETRIEBSMODUS = "export.kavoprint.betriebsmodus";
const char* const SIGNIERT = "export.steuerfall.istSigniert";
const char* const KEIN_BETRIEBSMODUS =
    "Es liegt keine Information ueber den Betriebsmodus vor - wird ignoriert bzw. es wird davon ausgegangen, dass "
    "fuer FA bestimmt ist";

bool lese(const BaseIntrusivePtr<FormatStateVariables>& variables, const std::string& name, std::string& wert) {
    return variables->getStringVariable(name, wert);
}

}  // namespace

Basic_Bedingung::~Basic_Bedingung() = default;

bool Basic_Bedingung::getDataSetService(FormatState* state, Service& service) const {
    const std::string& name = DataSetServiceKAVODataImpl::getDataSetServiceName();
    // A null state, a missing service and a service of another type all end as null, so the one
    // message below covers the three cases. service is set only on success.
    auto* gefunden = state == nullptr ? nullptr : dynamic_cast<DataSetServiceKAVODataImpl*>(state->getService(name));
    if (gefunden == nullptr) {
        logToHost(LOG_STUFE_FEHLER,
                  "Kann Service " + name + " zum Zugriff auf KAVOData nicht auffinden - Bedingung wird ignoriert");
        return false;
    }
    service = gefunden;
    return true;
}

bool Basic_Bedingung::getVariables(FormatState* state, int scope, Variablen& variables) const {
    // The null test has to come first, since the call needs the state. variables may be used only
    // after a true result.
    if (state == nullptr || !state->getVariables(scope, variables)) {
        logToHost(LOG_STUFE_FEHLER, "Kann auf den Variablenspeciher mit Gueltigkeitsbereich " + std::to_string(scope) +
                                        " nicht zugreifen - Bedingung wird ignoriert!");
        return false;
    }
    return true;
}

bool Basic_Bedingung::istFZDoderKEeU(const Variablen& variables) {
    std::string typ;
    // A missing document type counts as no match and is not logged.
    return variables->hasVariable(DOKUMENTTYP) && variables->getStringVariable(DOKUMENTTYP, typ) &&
           ErklVorbereitung::istFZDoderKEeU(typ);
}

DataField* Basic_Bedingung::alsDataItemField(DataField* field, const char* quelle, int zeile) {
    // The cast is only a check; the pointer goes back with its old type. A null field fails the
    // cast as well and therefore throws. quelle and zeile are handed to the exception as given by
    // the caller.
    if (dynamic_cast<DataItemDataField*>(field) == nullptr) {
        throw IllegalStateException("DataField scheint nicht vom Typ DataItemDataField zu sein!", quelle, zeile);
    }
    return field;
}

bool Basic_Bedingung::hatKennzahl(const DataField* field) const {
    // Null is an expected answer of getCurrentDataField and simply means no; the evaluate methods
    // rely on this and pass the pointer on unchecked.
    if (field == nullptr) {
        logToHost(LOG_STUFE_INFO, "keine Daten vorhanden");
        return false;
    }
    if (field->hasKennzahl()) {
        logToHost(LOG_STUFE_INFO, "eine kennzahl vorhanden ");
        return true;
    }
    return false;
}

bool Basic_Bedingung::hatMZI_1(const DataField* field) const {
    if (field == nullptr) {
        logToHost(LOG_STUFE_INFO, "keine Daten vorhanden");
        return false;
    }
    // The value is read only after hasMzi has confirmed it. Values other than 1 give false without
    // a log line.
    if (!field->hasMzi()) {
        logToHost(LOG_STUFE_INFO, "kein Mzi");
        return false;
    }
    if (field->getMzi() == 1) {
        logToHost(LOG_STUFE_INFO, "Mzi ist 1");
        return true;
    }
    return false;
}

bool Basic_Bedingung::hatUSB(const DataField* field, FormatState* state) const {
    if (field == nullptr) {
        logToHost(LOG_STUFE_INFO, "keine Daten vorhanden");
        return false;
    }
    Service service;
    Variablen variables;
    // The service is not used further down, but without it the answer is false even if the field
    // has a Untersachbereich.
    if (!getDataSetService(state, service) || !getVariables(state, FormatState::SCOPE_GLOBAL, variables)) return false;
    // For these document types the answer is no, whatever the field holds.
    if (istFZDoderKEeU(variables)) return false;
    if (field->hasUntersachbereich()) {
        logToHost(LOG_STUFE_INFO, "hat USB");
        return true;
    }
    logToHost(LOG_STUFE_INFO, "hat kein USB");
    return false;
}

// Compares the current field's Sachbereich with the one remembered in the global variables. With
// "11" remembered, a field with "11" is no change and one with "12" is; a field without a
// Sachbereich is never a change.
bool Basic_Bedingung::istSachbereichswechsel(FormatState* state) const {
    Service service;
    Variablen variables;
    if (!getDataSetService(state, service) || !getVariables(state, FormatState::SCOPE_GLOBAL, variables)) return false;
    const DataField* field = service->getCurrentDataField();
    if (field == nullptr) {
        logToHost(LOG_STUFE_INFO, "keine Daten vorhanden");
        return false;
    }
    if (!field->hasSachbereich()) {
        logToHost(LOG_STUFE_INFO, "Kein aktueller Sachbereich");
        return false;
    }
    std::string letzter;
    // With nothing remembered yet, the first field that has a Sachbereich counts as a change.
    if (!variables->getStringVariable(getContext_KEY_LETZTER_SB(), letzter)) {
        logToHost(LOG_STUFE_INFO, "Kein vorangangener Sachbereich");
        return true;
    }
    logToHost(LOG_STUFE_INFO, "Letzter Sachbereich ist=" + letzter);
    if (field->getSachbereich() == letzter) return false;
    logToHost(LOG_STUFE_INFO, "Aktueller Sachbereich ist=" + field->getSachbereich());
    return true;
}

Bedingung_nichtFuerFABestimmt::~Bedingung_nichtFuerFABestimmt() = default;
Bedingung_fuerFABestimmt::~Bedingung_fuerFABestimmt() = default;
Bedingung_hatKennzahl_istSachbereichswechsel::~Bedingung_hatKennzahl_istSachbereichswechsel() = default;
Bedingung_hatKennzahl_keinSachbereichswechsel::~Bedingung_hatKennzahl_keinSachbereichswechsel() = default;
Bedingung_hatMZI_1::~Bedingung_hatMZI_1() = default;
Bedingung_hatMZI_1_istSachbereichswechsel::~Bedingung_hatMZI_1_istSachbereichswechsel() = default;
Bedingung_mitSendAuthVersendet::~Bedingung_mitSendAuthVersendet() = default;
Bedingung_istFZDoderKEeU::~Bedingung_istFZDoderKEeU() = default;

bool Bedingung_hatKennzahl_istSachbereichswechsel::evaluate(FormatState* state, const FormatContext*) {
    Service service;
    if (!getDataSetService(state, service)) return false;
    // hatKennzahl has to stand first: it turns a missing field into false, and the comparison then
    // does not run.
    return hatKennzahl(service->getCurrentDataField()) && istSachbereichswechsel(state);
}

bool Bedingung_hatKennzahl_keinSachbereichswechsel::evaluate(FormatState* state, const FormatContext*) {
    Service service;
    if (!getDataSetService(state, service)) return false;
    // The counterpart of the condition above: for a field with a Kennzahl exactly one of the two
    // holds. A field that has a Kennzahl but no Sachbereich belongs here, since
    // istSachbereichswechsel returns false for it.
    return hatKennzahl(service->getCurrentDataField()) && !istSachbereichswechsel(state);
}

bool Bedingung_hatMZI_1::evaluate(FormatState* state, const FormatContext*) {
    Service service;
    if (!getDataSetService(state, service)) return false;
    return hatMZI_1(service->getCurrentDataField());
}

bool Bedingung_hatMZI_1_istSachbereichswechsel::evaluate(FormatState* state, const FormatContext*) {
    Service service;
    if (!getDataSetService(state, service)) return false;
    return hatMZI_1(service->getCurrentDataField()) && istSachbereichswechsel(state);
}

bool Bedingung_mitSendAuthVersendet::evaluate(FormatState* state, const FormatContext*) {
    Variablen variables;
    Service service;
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, variables) || !getDataSetService(state, service)) return false;
    std::string signiert;
    // The date only has to exist, its value is not looked at. The signature text must be exactly
    // "ja"; another spelling such as "Ja" does not count.
    return variables->hasVariable("export.meta.datenuebermittlung.datum") && lese(variables, SIGNIERT, signiert) &&
           signiert == "ja";
}

bool Bedingung_istFZDoderKEeU::evaluate(FormatState* state, const FormatContext*) {
    Variablen variables;
    // This false is not inverted: without the variables the condition fails even when "negiert" is
    // set. A missing document type is different, it is a plain no match and becomes true when
    // inverted.
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, variables)) return false;
    const bool treffer = istFZDoderKEeU(variables);
    std::string negiert;
    // Both sides are put in upper case, so "ja", "Ja" and "JA" all invert the result; other values
    // or no parameter leave it as it is.
    const bool umkehren = getParameter("negiert", negiert) && kavo::util::toUpper(negiert) == kavo::util::toUpper("ja");
    return umkehren ? !treffer : treffer;
}

bool Bedingung_nichtFuerFABestimmt::evaluate(FormatState* state, const FormatContext*) {
    Variablen variables;
    Service service;
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, variables) || !getDataSetService(state, service)) return false;
    std::string modus;
    // An absent mode and the text "unbekannt" are treated alike: logged, and the checks below
    // still decide. Only "server" ends the evaluation here.
    if (!lese(variables, BETRIEBSMODUS, modus) || modus == "unbekannt") {
        logToHost(LOG_STUFE_FEHLER, KEIN_BETRIEBSMODUS);
    } else if (modus == "server") {
        return false;
    }
    std::string typ;
    if (lese(variables, DOKUMENTTYP, typ) && typ == ErklVorbereitung::getDokumenttyp(1)) return false;
    int druckmodus = 0;
    // A print mode other than 2 settles the answer without a look at the signature. With mode 2,
    // or with none set, the signature decides: mode 1 gives true, mode 2 gives true for "ja" and
    // false for "nein".
    if (variables->getIntVariable(getKAVOPRINT2_CONTEXT_PRINT_MODE(), druckmodus) && druckmodus != 2) return true;
    std::string signiert;
    if (!lese(variables, SIGNIERT, signiert)) {
        logToHost(LOG_STUFE_FEHLER,
                  "Es liegt keine Information vor, ob der Steuerfall signiert ist - wird ignoriert bzw. es wird davon "
                  "ausgegangen, dass fuer FA bestimmt ist");
        return false;
    }
    return signiert == "ja";
}

bool Bedingung_fuerFABestimmt::evaluate(FormatState* state, const FormatContext*) {
    Variablen variables;
    Service service;
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, variables) || !getDataSetService(state, service)) return false;
    // Becomes true when the operating mode is absent or "unbekannt", and then makes the final
    // result true whatever the print mode and signature say.
    bool vorgabe = false;
    std::string modus;
    if (!lese(variables, BETRIEBSMODUS, modus) || modus == "unbekannt") {
        logToHost(LOG_STUFE_FEHLER, KEIN_BETRIEBSMODUS);
        vorgabe = true;
    } else if (modus == "server") {
        return false;
    }
    int druckmodus = 0;
    std::string signiert;
    const bool hatDruckmodus = variables->getIntVariable(getKAVOPRINT2_CONTEXT_PRINT_MODE(), druckmodus);
    // The signature is read only if the print mode was found, so hatSigniert already implies
    // hatDruckmodus.
    const bool hatSigniert = hatDruckmodus && lese(variables, SIGNIERT, signiert);
    if (hatDruckmodus && hatSigniert) {
        // With a known mode, both parts are needed: print mode 2 with "nein" gives true, print
        // mode 2 with "ja" or print mode 1 gives false. This is not the exact opposite of
        // Bedingung_nichtFuerFABestimmt, as mode "server" makes both conditions false.
        return (druckmodus == 2 && signiert != "ja") || vorgabe;
    }
    logToHost(LOG_STUFE_FEHLER,
              ">" + getKAVOPRINT2_CONTEXT_PRINT_MODE() + "< oder >" + SIGNIERT + "< ist nicht gesetzt");
    // With one of the two values absent, only the operating mode counts: true if it was unknown,
    // otherwise false.
    return vorgabe;
}

}  // namespace kavo::print2

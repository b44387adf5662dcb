/*
 * Fills the variable stores of the format state while a template is walked over its data. The
 * begin callbacks fetch the local store and write form, sub-area, row and field values into it,
 * and endDataField writes to the global store instead. The callbacks talk to each other only
 * through those stores: beginIteration and beginMzi raise a spacing flag there, and the next
 * beginDataField that reads it writes the spacing and lowers it. For a field's text,
 * beginDataField goes through formatFieldValue, which gathers period, state and print data into a
 * FieldContext and hands that to the formatter chosen by the registry.
 */
#include "kavooxa2/print/IteratorAttendants.h"

#include <map>
#include <memory>

#include "kavooxa2/HostLogging.h"
#include "kavooxa2/print/Formatter.h"
#include "util/CharacterTable.h"

namespace kavo::print2 {

namespace {

using kavo::oxa2::LOG_STUFE_FEHLER;
using kavo::oxa2::LOG_STUFE_INFO;
using kavo::oxa2::LOG_STUFE_WARNUNG;
using kavo::oxa2::logToHost;

const char* const KEIN_DATAITEM =
    "Fehler: aufruf mit DataField, das keine DataItem ist! Dieser Iterator kann nur mit dem neuen Data API benutzt "
    "werden!";
const char* const KEIN_LOKALER_BEREICH = "Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch";
// Names an integer variable, not a setting: setzeAbstandVorErstemFeld stores 1 under it and
// beginDataField stores 0 once the spacing has been written.
const char* const ABSTAND_FLAG = "setzeAbstandVorErstemFeld";

const std::string& zeilenabstandVariable() {
    static const std::string name("layout.pdf.zeilenabstand.erstesFeldImBlock");
    return name;
}

const std::string& platzDavorVariable() {
    static const std::string name("haru.platzDavor");
    return name;
}

// Maps property names to the part of the variable name after "feld.", for mode 2. The table is
// built on the first call, so the property names are not read from another translation unit during
// static initialisation.
const std::map<std::string, std::string>& abbildung() {
    using D = DataItemSetKAVOData2;
    // A property needs an entry here to be published in mode 2; without one getPublishedName
    // returns false and beginDataField logs an error. The entries ending in
    // "wird.nicht.exportiert" are handled like the others, so Feldformat is stored as
    // "feld.feldformat.wird.nicht.exportiert".
    static const std::map<std::string, std::string> tabelle = {
        {D::getPropertyFeldkennung(), "kennung"},
        {D::getPropertyKennzahl(), "kennzahl"},
        {D::getPropertyKennzahl_ignoriert(), "kennzahlIgnoriert"},
        {D::getPropertyLfdnr_vordruck(), "lfdnrvordruck"},
        {D::getPropertyMzi(), "mzi"},
        {D::getPropertySachbereich(), "sachbereich"},
        {D::getPropertySonderdruck(), "sonderdruck"},
        {D::getPropertyUntersachbereich(), "untersachbereich"},
        {D::getPropertyWert(), "wert"},
        {D::getPropertyWertlaenge(), "wert.laenge"},
        {D::getPropertyFormat(), "format"},
        {D::getPropertyAnzahlnachkommastellen(), "anzahlNachkommastellen"},
        {D::getPropertyIndex(), "index."},
        {D::getPropertyFeldformat(), "feldformat.wird.nicht.exportiert"},
        {D::getPropertyErste_seite_feld(), "ersteSeiteFeld.wird.nicht.exportiert"},
    };
    return tabelle;
}

}  // namespace

PropertyPublisherAttendant::~PropertyPublisherAttendant() = default;

void PropertyPublisherAttendant::initialize() {
    std::string modus;
    // && binds tighter than ?:, so mode 2 needs both a configured value and the text MAPPING after
    // upper-casing. "mapping" gives 2; a missing setting or any other text gives 1.
    exportModus_ = getConfigurationValue("exportModus", modus) && kavo::util::toUpper(modus) == "MAPPING" ? 2 : 1;
}

// Returns false when the property has no published name, which the caller logs before going on to
// the next property. In mode 1 the name passes through unchanged and the result is true for every
// property.
bool PropertyPublisherAttendant::getPublishedName(const std::string& property, std::string& variable) const {
    if (exportModus_ == 1) {
        variable = property;
        return true;
    }
    if (exportModus_ == 2) {
        const std::string& index = DataItemSetKAVOData2::getPropertyIndex();
        // Index properties carry a suffix the table cannot list, so they are matched by prefix
        // before the exact lookup. The index name followed by "2" becomes "feld.index.2". A
        // property shorter than the prefix compares unequal and falls through to the table.
        if (property.compare(0, index.size(), index) == 0) {
            variable = "feld.index." + property.substr(index.size());
            return true;
        }
        const auto it = abbildung().find(property);
        if (it == abbildung().end()) return false;
        variable = "feld." + it->second;
        return true;
    }
    logToHost(LOG_STUFE_FEHLER, "Unbekannter Exportmodus: " + std::to_string(exportModus_));
    return false;
}

void PropertyPublisherAttendant::beginDataField(FormatState* state, const FormatContext*, DataField* field) {
    BaseIntrusivePtr<FormatStateVariables> lokal;
    // Without a local store there is nowhere to publish to, and the method returns without a log
    // line. A null field gets further: the cast below turns it into null and the KEIN_DATAITEM
    // error is logged.
    if (state == nullptr || !state->getVariables(FormatState::SCOPE_LOCAL, lokal)) return;
    const auto* itemField = dynamic_cast<const DataItemDataField*>(field);
    if (itemField == nullptr || itemField->getDataItem() == nullptr) {
        logToHost(LOG_STUFE_FEHLER, KEIN_DATAITEM);
        return;
    }
    const BaseIntrusivePtr<PropertyInfoIterator> it(itemField->getDataItem()->getPropertyInfoIterator());
    while (it->hasNext()) {
        const std::pair<std::string, boost::any> eintrag = it->next();
        std::string variable;
        if (!getPublishedName(eintrag.first, variable)) {
            logToHost(LOG_STUFE_FEHLER, "Fehlende Information, worunter die Property [" + eintrag.first +
                                            "] veroeffentlicht werden soll - wird ignoriert");
        } else if (const auto* text = boost::any_cast<std::string>(&eintrag.second)) {
            lokal->setStringVariable(variable, *text);
        } else if (const auto* zahl = boost::any_cast<int>(&eintrag.second)) {
            lokal->setIntVariable(variable, *zahl);
        } else if (const auto* zahl = boost::any_cast<unsigned>(&eintrag.second)) {
            lokal->setUnsignedVariable(variable, *zahl);
        } else {
            // The pointer form of any_cast matches the exact type only, so a value held as long,
            // bool or const char* ends up here. It is left out of the store and the loop goes on
            // with the next property.
            logToHost(LOG_STUFE_WARNUNG, "Property nicht exportiert: " + eintrag.first);
        }
    }
}

BasicIteratorAttendant::~BasicIteratorAttendant() = default;

// Assigns service only on success; on false the caller's pointer is as it was. A null state, an
// unregistered service and a service of another class all take the same path, because dynamic_cast
// yields null for the last two.
bool BasicIteratorAttendant::getDataSetService(FormatState* state,
                                               BaseIntrusivePtr<DataSetServiceKAVODataImpl>& service) const {
    const std::string& name = DataSetServiceKAVODataImpl::getDataSetServiceName();
    auto* gefunden = state == nullptr ? nullptr : dynamic_cast<DataSetServiceKAVODataImpl*>(state->getService(name));
    if (gefunden == nullptr) {
        logToHost(LOG_STUFE_FEHLER,
                  "Kann Service " + name + " zum Zugriff auf KAVOData nicht auffinden - wird ignoriert");
        return false;
    }
    service = gefunden;
    return true;
}

// Logs the failure itself, so callers can simply return on false. The scope appears in the message
// as its number.
bool BasicIteratorAttendant::getVariables(FormatState* state, int scope,
                                          BaseIntrusivePtr<FormatStateVariables>& variables) const {
    if (state == nullptr || !state->getVariables(scope, variables)) {
        logToHost(LOG_STUFE_FEHLER, "Kann auf den Variablenspeicher mit Gueltigkeitsbereich " + std::to_string(scope) +
                                        " nicht zugreifen - wird ignoriert!");
        return false;
    }
    return true;
}

// The result starts out empty and stays so without a local store. Nothing is logged in that case,
// and formatFieldValue passes the empty period on to the formatter.
std::string BasicIteratorAttendant::getVeranlagungszeitraum(FormatState* state) const {
    std::string zeitraum;
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (state != nullptr && state->getVariables(FormatState::SCOPE_LOCAL, lokal)) {
        lokal->getStringVariable("export.meta.veranlagungszeitraum", zeitraum);
    }
    return zeitraum;
}

void BasicIteratorAttendant::setzeAbstandVorErstemFeld(const BaseIntrusivePtr<FormatStateVariables>& variables) const {
    variables->setIntVariable(ABSTAND_FLAG, 1);
}

void BasicIteratorAttendant::beginIteration(FormatState* state, const FormatContext*) {
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (state == nullptr || !state->getVariables(FormatState::SCOPE_LOCAL, lokal)) {
        logToHost(LOG_STUFE_FEHLER, KEIN_LOKALER_BEREICH);
        return;
    }
    setzeAbstandVorErstemFeld(lokal);
}

// A new row raises the spacing flag again, so the first field of each row gets the spacing and not
// just the first field of the block.
void BasicIteratorAttendant::beginMzi(FormatState* state, const FormatContext*, int mzi) {
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (!getVariables(state, FormatState::SCOPE_LOCAL, lokal)) return;
    lokal->setStringVariable("mzibereich.aktuellerMZI", std::to_string(mzi));
    setzeAbstandVorErstemFeld(lokal);
}

// Unlike beginMzi, this leaves the spacing flag alone: a new sub-area by itself does not make the
// next field count as the first one.
void BasicIteratorAttendant::beginUntersachbereich(FormatState* state, const FormatContext*, int usb) {
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (!getVariables(state, FormatState::SCOPE_LOCAL, lokal)) return;
    lokal->setStringVariable("untersachbereich.aktuellerUSB", std::to_string(usb));
}

void BasicIteratorAttendant::beginTemplateInstance(FormatState* state, Instance* instance, int formNumber) {
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (!getVariables(state, FormatState::SCOPE_LOCAL, lokal)) return;
    lokal->setStringVariable("vordrucknr", std::to_string(formNumber));
    // The name is written even when there is no instance or template, as empty text, so that a
    // form without a template does not keep showing the name of the form before it.
    const bool mitVorlage = instance != nullptr && instance->getTemplate() != nullptr;
    lokal->setStringVariable("vordruck.name", mitVorlage ? instance->getTemplate()->getName() : std::string());
}

void BasicIteratorAttendant::beginDataField(FormatState* state, const FormatContext*, DataField* field) {
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (state == nullptr || field == nullptr || !state->getVariables(FormatState::SCOPE_LOCAL, lokal)) {
        logToHost(LOG_STUFE_FEHLER, KEIN_LOKALER_BEREICH);
        return;
    }
    logToHost(LOG_STUFE_INFO, "Befuellung des Contexts mit Context-ID=" + std::to_string(lokal->getContextId()) +
                                  "mit Werten aus Feld mit Kennung = " + field->getKennung());
    // The comparison is with exactly 1, and flag starts at 0, so a store in which the flag was
    // never set counts as not being at the first field.
    int flag = 0;
    if (lokal->getIntVariable(ABSTAND_FLAG, flag) && flag == 1) {
        // The default has to be in place before the lookup, because the failure branch only logs
        // and the line after it stores whatever abstand holds.
        std::string abstand = "5";
        if (!lokal->getStringVariable(zeilenabstandVariable(), abstand)) {
            logToHost(LOG_STUFE_INFO,
                      "Abstandswert nicht als Variable '" + zeilenabstandVariable() +
                          "' in der Seitenbeschreibung definiert - ignoriere und benutze Default: " + abstand);
        }
        lokal->setStringVariable(platzDavorVariable(), abstand);
        BaseIntrusivePtr<FormatStateVariables> eltern;
        // The flag is read through the field's own store but lowered in the parent's. If there is
        // no parent store it is not lowered here.
        if (state->getParentVariables(FormatState::SCOPE_LOCAL, eltern)) eltern->setIntVariable(ABSTAND_FLAG, 0);
    }
    // Written before the Sachbereich is looked at, so it is set for fields with and without one
    // alike.
    lokal->setStringVariable(getPrintOutput_VAR_FIELD_SBKEY(), "99");
    if (field->hasSachbereich()) {
        lokal->setStringVariable(getPrintOutput_VAR_FIELD_SB(), field->getSachbereich());
        logToHost(LOG_STUFE_INFO, "\t" + getPrintOutput_VAR_FIELD_SB() + "\t:\t" + field->getSachbereich());
    } else {
        logToHost(LOG_STUFE_INFO, "Kein Sachbereich fuer Feld mit ID=" + field->getKennung() + " gesetzt");
    }
    // Both texts start empty because a formatter may leave the Kennzahl value unwritten. The
    // display value is stored for every field, the Kennzahl value only for a field that has a
    // Kennzahl.
    std::string wert, kzWert;
    formatFieldValue(state, FeldRef(field), wert, kzWert);
    lokal->setStringVariable(getPrintOutput_VAR_FIELD_VALUE(), wert);
    if (field->hasKennzahl()) {
        lokal->setStringVariable(getPrintOutput_VAR_FIELD_KZ(), field->getKennzahl());
        logToHost(LOG_STUFE_INFO, "\t" + getPrintOutput_VAR_FIELD_KZ() + "\t:\t" + field->getKennzahl());
        lokal->setStringVariable(getPrintOutput_VAR_FIELD_KZVALUE(), kzWert);
    } else {
        logToHost(LOG_STUFE_INFO, "Keine Kennzahl fuer Feld mit ID=" + field->getKennung() + " gesetzt");
    }
}

// Picks the formatter by the field's format name and fills value and kzValue from it. FieldContext
// only borrows its pointers, so field, state and service must stay alive until format returns;
// that is why service is declared at function level and not inside the branch that uses it.
void BasicIteratorAttendant::formatFieldValue(FormatState* state, const FeldRef& field, std::string& value,
                                              std::string& kzValue) {
    using businesslogic::formatter::FieldContext;
    const auto* formatter =
        businesslogic::formatter::FormatterRegistry::instance().getFormatter(field->getFeldformat());
    FieldContext kontext(field.get());
    kontext.setVeranlagungszeitraum(getVeranlagungszeitraum(state));
    kontext.setFormatState(state);
    BaseIntrusivePtr<DataSetServiceKAVODataImpl> service;
    if (getDataSetService(state, service)) {
        kontext.setPrintDaten(service->getPrintDaten());
    } else {
        // Not fatal: the print data pointer in kontext stays null and the formatter still runs.
        // The log then shows two errors, the other one coming from getDataSetService.
        logToHost(LOG_STUFE_FEHLER, "DataSetService nicht gefunden - wird ignoriert");
    }
    value = formatter->format(kontext, &kzValue);
}

ErklIteratorAttendant::~ErklIteratorAttendant() = default;

void ErklIteratorAttendant::endDataField(FormatState* state, const FormatContext*, DataField* field) {
    BaseIntrusivePtr<FormatStateVariables> global;
    // The order of the tests matters: a field without a Sachbereich leaves before the store is
    // requested, so it causes no error line and the Sachbereich recorded last stays in place. The
    // global store is used because the value must still be readable when later fields are printed.
    if (field == nullptr || !field->hasSachbereich() || !getVariables(state, FormatState::SCOPE_GLOBAL, global)) return;
    global->setStringVariable(getContext_KEY_LETZTER_SB(), field->getSachbereich());
    logToHost(LOG_STUFE_INFO, "Setze >" + getContext_KEY_LETZTER_SB() + "< auf >" + field->getSachbereich() + "<");
}

}  // namespace kavo::print2

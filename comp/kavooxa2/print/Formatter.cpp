/*
 * Turns the value of a data field into the text to be printed and, on request, into a second text
 * returned through kzValue. FormatterRegistry picks the formatter by format name; its format
 * method then reads the field, the format variables and the assessment year from the FieldContext.
 * The return value is the printed form, while kzValue often holds a barer one, such as the digits
 * of a date. Callers that need just the printed form pass a null kzValue. The formatters keep no
 * state between calls, which lets the registry share one object among several names.
 */
#include "kavooxa2/print/Formatter.h"

#include "kavooxa2/HostLogging.h"
#include "kavooxa2/KeepDigits.h"
#include "util/NumberText.h"
#include "util/StringUtil.h"

namespace kavo::print2::businesslogic::formatter {

namespace {

using kavo::oxa2::keepDigits;
using kavo::oxa2::LOG_STUFE_FEHLER;
using kavo::oxa2::logToHost;

void setzeKz(std::string* kzValue, const std::string& text) {
    if (kzValue != nullptr) *kzValue = text;
}

// Returns an empty text when there is no format state or no variable set for the scope. With
// nurWennVorhanden the variable is looked up first and read only if it exists.
std::string variable(const FieldContext& context, int scope, const std::string& name, bool nurWennVorhanden) {
    std::string wert;
    BaseIntrusivePtr<FormatStateVariables> variables;
    if (context.getFormatState() == nullptr || !context.getFormatState()->getVariables(scope, variables)) return wert;
    if (nurWennVorhanden && !variables->hasVariable(name)) return wert;
    variables->getStringVariable(name, wert);
    return wert;
}

// Without a template the value itself is printed; otherwise each "${wert}" is replaced, so "Ja
// (${wert})" with value 1 gives "Ja (1)".
std::string mitWert(const std::string& text, const std::string& wert) {
    return text.empty() ? wert : kavo::util::substituteAll(text, "${wert}", wert);
}

}  // namespace

FieldContext::~FieldContext() = default;
Formatter::~Formatter() = default;

std::string DefaultFormatter::format(const FieldContext& context, std::string* kzValue) const {
    const std::string& wert = context.getDataField()->getValueText();
    setzeKz(kzValue, wert);
    return wert;
}

std::string ZahlFormatter::centRegel(const std::string& text) {
    // The rule counts digits from the right; a sign in front would count as
    // one of them.
    const bool negativ = !text.empty() && text[0] == '-';
    const std::string t = negativ ? text.substr(1) : text;
    // Text without a comma in third place from the right is read as an amount in cents: "5"
    // becomes "0,05", "12" becomes "0,12" and "1234" becomes "12,34". "12,34" already has its
    // comma there and stays as it is. The sign is put back at the end, so "-5" gives "-0,05".
    const std::size_t n = t.size();
    std::string ergebnis;
    if (n == 0) {
        ergebnis = "0,00";
    } else if (n == 1) {
        ergebnis = "0,0" + t;
    } else if (n == 2) {
        ergebnis = "0," + t;
    } else if (t[n - 3] == ',') {
        ergebnis = t;
    } else {
        ergebnis = t.substr(0, n - 2) + "," + t.substr(n - 2);
    }
    return negativ ? "-" + ergebnis : ergebnis;
}

std::string ZahlFormatter::format(const FieldContext& context, std::string* kzValue) const {
    const DataField& feld = *context.getDataField();
    const std::string& wert = feld.getValueText();
    const std::string& format = feld.getFormat();
    std::string ergebnis;
    if (format == "ha/a/m") {
        // Padding to five digits leaves at least one for the first part and keeps n - 4 from
        // wrapping below zero: "7" becomes "0/00/07" and "12345" becomes "1/23/45".
        const std::string t = kavo::util::padLeft(wert, 5, '0');
        const std::size_t n = t.size();
        ergebnis = t.substr(0, n - 4) + "/" + t.substr(n - 4, 2) + "/" + t.substr(n - 2, 2);
        setzeKz(kzValue, ergebnis);
        return ergebnis;
    }
    // A year leaves before the thousands separators are inserted, which would otherwise split it
    // like an amount. kzValue is not written on this path.
    if (format == "JJJJ") return wert;
    // Has to come before centRegel, which recognises only a comma: "12.50" would otherwise turn
    // into "12.,50".
    ergebnis = kavo::util::substituteAll(wert, ".", ",");
    if (feld.getNachkommastellen() == 2) ergebnis = centRegel(ergebnis);
    // Reached only when the field does not have two decimal places, since centRegel makes "0,00"
    // of an empty text.
    if (ergebnis.empty()) {
        // No digits to group: the value prints as it is.
        setzeKz(kzValue, wert);
        return wert;
    }
    ergebnis = kavo::util::insertThousandsSeparators(ergebnis);
    setzeKz(kzValue, ergebnis);
    return ergebnis;
}

std::string JaFormatter::format(const FieldContext& context, std::string* kzValue) const {
    const std::string& wert = context.getDataField()->getValueText();
    setzeKz(kzValue, wert);
    // Only the printed text comes from the variable; kzValue keeps the raw value.
    return mitWert(variable(context, FormatState::SCOPE_GLOBAL, "k_true_drucktext", false), wert);
}

std::string JaNeinFormatter::format(const FieldContext& context, std::string* kzValue) const {
    const std::string& wert = context.getDataField()->getValueText();
    const std::string wahr = variable(context, FormatState::SCOPE_GLOBAL, "k_true_drucktext", false);
    const std::string falsch = variable(context, FormatState::SCOPE_GLOBAL, "k_false_drucktext", false);
    // If jaWert is not set, ja is empty, and every non-empty value then prints the text for false.
    const std::string ja = variable(context, FormatState::SCOPE_LOCAL, "jaWert", true);
    setzeKz(kzValue, wert);
    return mitWert(wert == ja ? wahr : falsch, wert);
}

std::string DatumFormatter::format(const FieldContext& context, std::string* kzValue) const {
    const DataField& feld = *context.getDataField();
    const std::string& wert = feld.getValueText();
    const std::string& format = feld.getDatumsformat();
    const std::string& jahr = context.getVeranlagungszeitraum();
    // The value holds just the month, so the year comes from the context: "03" in 2023 gives
    // "03.2023", for kzValue as well.
    if (format == "MM") {
        const std::string ergebnis = wert + "." + jahr;
        setzeKz(kzValue, ergebnis);
        return ergebnis;
    }
    // The value already ends in a dot, so the year is simply appended: "24.12." prints as
    // "24.12.2023", while kzValue gets "2412" without the year.
    if (format == "TT.MM.") {
        setzeKz(kzValue, keepDigits(wert));
        return wert + jahr;
    }
    if (format == "JJJJMMTT") {
        setzeKz(kzValue, "");
        // Too short to hold day, month and year: printed as it is.
        if (wert.size() < 6) return wert;
        // "20231224" prints as "24.12.2023". The check above also keeps position 6 within the
        // text; substr throws when the start lies beyond the end.
        return wert.substr(6, 2) + "." + wert.substr(4, 2) + "." + wert.substr(0, 4);
    }
    setzeKz(kzValue, keepDigits(wert));
    return wert;
}

// The printed text is always the unchanged value; the work below concerns kzValue alone, hence the
// early return when it is null.
std::string DatumBereichFormatter::format(const FieldContext& context, std::string* kzValue) const {
    const DataField& feld = *context.getDataField();
    const std::string& wert = feld.getValueText();
    if (kzValue == nullptr) return wert;
    const std::string& kennung = feld.getKennung();
    const std::string ende = kennung.size() >= 8 ? kennung.substr(kennung.size() - 8) : std::string();
    const std::string d = keepDigits(wert);
    // Only a full range of two dates with four-digit years under one of these three identifiers is
    // cut to the year. In 21 characters such as "15.03.2022-30.06.2023" the 16 digits lie at fixed
    // places: day and month at 0 and 8, the years at 4 and 12.
    if (wert.size() == 21 && d.size() == 16 && (ende == "/0500703" || ende == "/0501903" || ende == "/0503903")) {
        const std::string startJahr = d.substr(4, 4);
        const std::string endJahr = d.substr(12, 4);
        std::string start = d.substr(0, 4);
        std::string schluss = d.substr(8, 4);
        const std::string& p = context.getVeranlagungszeitraum();
        // Years are compared as text, which matches their numeric order as long as all have four
        // digits. A range wholly before or wholly after the year has no days in it.
        if ((startJahr < p && endJahr < p) || (startJahr > p && endJahr > p)) {
            *kzValue = "keinWert";
        } else {
            // Cuts the range at the borders of the year: 15.03.2022 to 30.06.2023 in 2023 gives
            // "01013006".
            if (startJahr < p) start = "0101";
            if (endJahr > p) schluss = "3112";
            *kzValue = start + schluss;
        }
        return wert;
    }
    *kzValue = d;
    return wert;
}

std::string VordefiniertFormatter::format(const FieldContext& context, std::string* kzValue) const {
    const DataField& feld = *context.getDataField();
    const std::string& wert = feld.getValueText();
    const std::string& name = feld.getVordefiniertesFormat();
    if (name.empty()) {
        logToHost(LOG_STUFE_FEHLER, "Illegales Feldformat für VordefiniertFormatter: " + feld.getKennung());
        setzeKz(kzValue, "");
        return wert;
    }
    if (name == "DATUM_MMJJ" || name == "DATUM_TTMMJJ") {
        setzeKz(kzValue, keepDigits(wert));
        return wert;
    }
    setzeKz(kzValue, wert);
    // kzValue already holds the raw number. The host's printed form is used only when the service
    // returns 0; without services, or on another code, the raw number is printed.
    if (name == "Steuernummer" && context.getPrintDaten() != nullptr &&
        context.getPrintDaten()->getHostServices() != nullptr) {
        std::string druckform;
        if (context.getPrintDaten()->getHostServices()->getDrucksteuernummer(wert, druckform) == 0) return druckform;
    }
    return wert;
}

std::string EnumerationFormatter::format(const FieldContext& context, std::string* kzValue) const {
    const DataField& feld = *context.getDataField();
    const std::string& wert = feld.getValueText();
    setzeKz(kzValue, wert);
    BaseIntrusivePtr<FormatStateVariables> lokal;
    // The mere presence of the local variable switches the output; its content is not read.
    // Without it, or without print data, the raw value is printed.
    if (context.getFormatState() != nullptr &&
        context.getFormatState()->getVariables(FormatState::SCOPE_LOCAL, lokal) &&
        lokal->hasVariable("oberflaechenwertDrucken") && context.getPrintDaten() != nullptr) {
        return context.getPrintDaten()->getOberflaechenwert(feld.getKennung(), wert);
    }
    return wert;
}

FormatterRegistry& FormatterRegistry::instance() {
    // Built on the first call; C++ guarantees that this happens once even when several threads
    // arrive together.
    static FormatterRegistry registry;
    return registry;
}

FormatterRegistry::FormatterRegistry() : default_(new StringFormatter()) {
    // One object serves all the names in the loop below, because VordefiniertFormatter decides by
    // the field's own getVordefiniertesFormat and not by the name it was registered under.
    const BaseIntrusivePtr<Formatter> vordefiniert(new VordefiniertFormatter());
    formatter_["String"] = default_;
    formatter_["Zahl"] = new ZahlFormatter();
    formatter_["Datum"] = new DatumFormatter();
    formatter_["DatumBereich"] = new DatumBereichFormatter();
    formatter_["GeldBetragMitCent"] = new GeldMitCentFormatter();
    formatter_["GeldBetragOhneCent"] = new GeldOhneCentFormatter();
    formatter_["Ja"] = new JaFormatter();
    formatter_["JaNein"] = new JaNeinFormatter();
    for (const char* name : {"EMail", "IDNr", "IBAN", "BIC", "Steuernummer", "Bundesfinanzamtsnummer", "Länderkürzel",
                             "Laenderkuerzel", "UStIdNr", "DATUM_MMJJ", "DATUM_TTMMJJ"}) {
        formatter_[name] = vordefiniert;
    }
    formatter_["Enumeration"] = new EnumerationFormatter();
    formatter_["NichtAbgeschlosseneEnumeration"] = default_;
    formatter_["Bundessteuernummer"] = default_;
}

// The result is never null, since an unknown name falls back to the "String" formatter after a log
// line. The registry keeps ownership, so callers must not delete the pointer.
const Formatter* FormatterRegistry::getFormatter(const std::string& formatName) const {
    const auto it = formatter_.find(formatName);
    if (it != formatter_.end()) return it->second.get();
    logToHost(LOG_STUFE_FEHLER,
              "Unbekanntes Feldformat: " + formatName + ". Es wird das Feldformat 'String' verwendet.");
    return default_.get();
}

}  // namespace kavo::print2::businesslogic::formatter

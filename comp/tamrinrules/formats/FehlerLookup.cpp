/*
 * Supplies the German error texts for format errors, found by number, and for predefined field
 * types, found by key and number, as templates whose placeholders such as fieldName are handed out
 * unfilled. Two lookups share the work: the default one reads the tables, the Rofo one tries its
 * own wording first and falls back to the default. The free functions at the end pick the lookup
 * by a flag, take its UTF-8 text and, when asked, swap it for the ISO-8859-15 form from a map
 * built on first use. Numbers and keys without a text raise std::runtime_error.
 */
#include "tamrinrules/formats/FehlerLookup.h"

#include "tamrinrules/formats/UniversalStringTranscoder.h"

#include <stdexcept>
#include <unordered_map>

namespace tamrinrules_37_0 {

namespace {

// Marks a row that fits whatever number is asked for. The default lookup answers 0 with the empty
// text before it reads the table, so the wildcard does not apply to 0. The value must stay apart
// from the real ids in the table, which are all positive.
const int JEDE_ID = -1;

// One row per pair of key and id. The table is searched from the top and the first fitting row
// wins, so a wildcard row placed above other rows of its key would hide them. At present a key
// with a wildcard row has no second row.
struct TypText {
    // Compared by content with the caller's errorKey, so upper and lower case matter.
    const char* key;
    // A key may stand in several rows with different ids, as ungueltigeIBAN does with 601 to 604.
    int id;
    // UTF-8, with the placeholders still in it. The same text later serves as the search key in
    // IsoTexte, so it has to get there unchanged.
    const char* text;
};

// A row takes the place of the default text with the same id; ids without a row, such as 1 or 51,
// keep the default. The rows need no order, because the search compares them one by one, but of
// two rows with the same id only the first would be shown.
struct RofoText {
    // An index into FORMAT_TEXTE, not an id from TYP_TEXTE, although both are plain integers.
    int id;
    // The placeholders used in these rows also occur in the default text of the same id, so a
    // caller that fills them in can serve both wordings with one set of values. A new row should
    // keep to this.
    const char* text;
};

// Format error templates by id; id 0 is the empty text.
const char* const FORMAT_TEXTE[] = {
    "",
    /*  1 */ "Das Feld '$<fieldName>$' darf nur einen ganzzahligen Wert enthalten.",
    /*  2 */
    "Das Feld '$<fieldName>$' muss vom Format '0<decimalSeparator><zeros>' mit genau <numberOfDecimalPlaces> "
    "Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht zulässig.",
    /*  3 */
    "Das Feld '$<fieldName>$' muss vom Format '0<decimalSeparator><zeros>' oder '-0<decimalSeparator><zeros>' mit "
    "genau <numberOfDecimalPlaces> Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht "
    "zulässig.",
    /*  4 */
    "Das Feld '$<fieldName>$' muss eine Zahl mit <numberOfDecimalPlaces> bis <maxNumberOfDecimalPlaces> "
    "Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht zulässig.",
    /*  5 */
    "Das Feld '$<fieldName>$' muss eine Zahl sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht zulässig.",
    /*  6 */ "Das Feld '$<fieldName>$' darf nur maximal <maxLength> Stellen umfassen.",
    /*  7 */ "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Werte müssen ohne Vorzeichen eingetragen werden.",
    /*  8 */
    "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Wert 0 sowie positive Werte müssen ohne Vorzeichen eingetragen "
    "werden.",
    /*  9 */ "Das Feld '$<fieldName>$' darf nur einen ganzzahligen Wert enthalten.",
    /* 10 */
    "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Wert 0 sowie positive Werte müssen ohne Vorzeichen eingetragen "
    "werden.",
    /* 11 */ "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Vorkommastellen enthalten.",
    /* 12 */
    "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Vorkommastellen und ein negatives "
    "Vorzeichen enthalten.",
    /* 13 */ "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen enthalten.",
    /* 14 */
    "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen und ein negatives Vorzeichen "
    "enthalten.",
    /* 15 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss größer als 0 sein.",
    /* 16 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss ungleich 0 sein.",
    /* 17 */ "Im Feld '$<fieldName>$' sind führende Nullen nicht zulässig.",
    /* 18 */ "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten.",
    /* 19 */ "Das Feld '$<fieldName>$' darf maximal <maxLength> Zeichen enthalten.",
    /* 20 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss größer oder gleich <minValue> sein.",
    /* 21 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss kleiner oder gleich <maxValue> sein.",
    /* 22 */
    "Feld '$<fieldName>$': Volle Geldbeträge müssen als Ziffernfolge ohne Punkt, Leerzeichen oder Komma eingetragen "
    "werden. Negative Geldbeträge sind nicht zulässig.",
    /* 23 */
    "Feld '$<fieldName>$': Volle Geldbeträge müssen als Ziffernfolge ohne Punkt, Leerzeichen oder Komma eingetragen "
    "werden. Negativen Geldbeträgen ist ein negatives Vorzeichen voranzustellen.",
    /* 24 */ "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Geldbeträge müssen ohne Vorzeichen eingetragen werden.",
    /* 25 */
    "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Betrag 0 sowie positive Beträge müssen ohne Vorzeichen "
    "eingetragen werden.",
    /* 26 */
    "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Betrag 0 sowie positive Beträge müssen ohne Vorzeichen "
    "eingegeben werden.",
    /* 27 */ "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen enthalten.",
    /* 28 */
    "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen und ein negatives Vorzeichen "
    "enthalten.",
    /* 29 */ "Im Feld '$<fieldName>$' sind führende Nullen nicht zulässig.",
    /* 30 */ "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten.",
    /* 31 */ "Das Feld '$<fieldName>$' darf maximal <maxLength> Zeichen enthalten.",
    /* 32 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss größer oder gleich <minValue> sein.",
    /* 33 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss kleiner oder gleich <maxValue> sein.",
    /* 34 */
    "Feld '$<fieldName>$': Geldbeträge müssen vom Format '0<decimalSeparator>00' mit genau 2 Nachkommastellen sein. "
    "Leerzeichen oder <decimalSeparatorInvalid> sind nicht zulässig.",
    /* 35 */
    "Feld '$<fieldName>$': Geldbeträge müssen vom Format '0<decimalSeparator>00' oder '-0<decimalSeparator>00' mit "
    "genau 2 Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht zulässig.",
    /* 36 */ "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Geldbeträge müssen ohne Vorzeichen eingetragen werden.",
    /* 37 */
    "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive Beträge müssen "
    "ohne Vorzeichen eingetragen werden.",
    /* 38 */
    "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive Beträge müssen "
    "ohne Vorzeichen eingegeben werden.",
    /* 39 */ "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Vorkommastellen enthalten.",
    /* 40 */
    "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Vorkommastellen und ein negatives "
    "Vorzeichen enthalten.",
    /* 41 */ "Im Feld '$<fieldName>$' sind führende Nullen nicht zulässig.",
    /* 42 */ "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten.",
    /* 43 */ "Das Feld '$<fieldName>$' darf maximal <maxLength> Zeichen enthalten.",
    /* 44 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss größer oder gleich <minValue> sein.",
    /* 45 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss kleiner oder gleich <maxValue> sein.",
    /* 46 */ "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten.",
    /* 47 */ "Das Feld '$<fieldName>$' darf maximal <maxLength> Zeichen enthalten.",
    /* 48 */ "Das Feld '$<fieldName>$' darf keine Zeilenumbrüche enthalten.",
    /* 49 */
    "'$<fieldName>$': Unzulässiges Zeichen: Es darf nur '<trueValue>' (für Ja) oder '<falseValue>' (für Nein) "
    "eingetragen werden.",
    /* 50 */ "'$<fieldName>$': Unzulässiges Zeichen: Es darf nur '<trueValue>' (für Ja) eingetragen werden.",
    /* 51 */ "Das Datum im Feld '$<fieldName>$' ist nicht gültig. (Erforderliches Format: <dateFormat>).",
    /* 52 */
    "Das Datum im Feld '$<fieldName>$' darf nicht vor dem Jahr 1900 liegen. (Erforderliches Format: <dateFormat>).",
    /* 53 */ "'$<fieldName>$': Es wurde '00' für den Monat spezifiziert, obwohl eine Monatsangabe erfolgen muss.",
    /* 54 */ "'$<fieldName>$': Es wurde '0' für den Monat spezifiziert, obwohl eine Monatsangabe erfolgen muss.",
    /* 55 */ "'$<fieldName>$': Es wurde '0000' für das Jahr spezifiziert, obwohl eine Jahresangabe erfolgen muss.",
    /* 56 */
    "'$<fieldName>$': Es wurde '00' für den Monat spezifiziert, daher muss '00' für den Tag spezifiziert werden.",
    /* 57 */ "'$<fieldName>$': Es wurde '0' für den Monat spezifiziert. Dies ist nicht zulässig.",
    /* 58 */
    "'$<fieldName>$': Es wurde '0000' für das Jahr spezifiziert, daher muss '00' für den Tag und '00' für den Monat "
    "spezifiziert werden.",
    /* 59 */
    "'$<fieldName>$': Es wurde '0' für den Monat spezifiziert, obwohl eine genaue Monatsangabe oder die Angabe '00' "
    "erfolgen muss.",
    /* 60 */
    "'$<fieldName>$': Es wurde '0' für den Tag spezifiziert, obwohl eine genaue Tagesangabe oder die Angabe '00' "
    "erfolgen muss.",
    /* 61 */ "'$<fieldName>$': Es wurde '0' für den Tag spezifiziert, obwohl die Angabe '00' erfolgen muss.",
    /* 62 */ "'$<fieldName>$': Es wurde '0' für den Monat spezifiziert, obwohl die Angabe '00' erfolgen muss.",
    /* 63 */
    "Der Datumsbereich im Feld '$<fieldName>$' ist nicht gültig. (Erforderliches Format: <timeIntervalFormat>).",
    /* 64 */
    "Der Datumsbereich im Feld '$<fieldName>$' beschreibt kein gültiges Datumsintervall, da das Ende des "
    "Datumsbereiches vor dem Anfang des Datumsbereiches liegt. (Erforderliches Format: <timeIntervalFormat>).",
    /* 65 */
    "Datumsangaben für das Feld '$<fieldName>$' dürfen nicht vor dem Jahr 1900 liegen. (Erforderliches Format: "
    "<timeIntervalFormat>).",
    /* 66 */ "Das Feld '$<fieldName>$' befindet sich auf einem Vordruck mit ungültiger Nummer.",
    /* 67 */ "Laufende Nummer für das Feld '$<fieldName>$' ist größer als die maximal erlaubte laufende Nummer.",
    /* 68 */ "Das Feld '$<fieldName>$' hat eine ungültige Zeilennummer.",
    /* 69 */ "Zeilenangabe für das Feld '$<fieldName>$' ist größer als die maximal erlaubte Zeilenangabe.",
    /* 70 */ "Das Feld '$<fieldName>$' hat einen ungültigen USB.",
    /* 71 */ "Der angegebene USB für das Feld '$<fieldName>$' ist größer als der maximal erlaubte USB.",
    /* 72 */ "Für das Feld '$<fieldName>$' wurde kein oder ein ungültiger USB angegeben.",
    /* 73 */ "Für das Feld '$<fieldName>$' wurde ein USB angegeben, obwohl es auf einem Vordruck ohne USB liegt.",
    /* 74 */ "Der Wert des Feldes '$<fieldName>$' darf kein Leerstring sein.",
    /* 75 */ "Der Wert des Feldes '$<fieldName>$' überschreitet die maximal erlaubte Anzahl an Zeichen.",
    /* 76 */ "Der Wert des Feldes '$<fieldName>$' darf nicht mit einem Leerzeichen beginnen.",
    /* 77 */ "Der Wert des Feldes '$<fieldName>$' darf nicht mit einem Leerzeichen enden.",
    /* 78 */
    "Das Feld '$<fieldName>$' wird im angegebenen Veranlagungszeitraum bzw. bei der angegebenen Veranlagungsart nicht "
    "unterstützt.",
    /* 79 */ "Das Feld '$<fieldName>$' enthält ein oder mehrere ungültige Zeichen.",
    /* 80 */
    "Für das Feld '<fieldPathName>' wurden <numberOfIndicesSpecified> Indices spezifiziert, aber "
    "<numberOfIndicesExpected> Indices erwartet.",
    /* 81 */
    "Die Instanznummer für Kontext '<groupName>' wurde mit <groupIndexSpecified> spezifiziert, es sind aber nur Zahlen "
    "größer 0 erlaubt.",
    /* 82 */
    "Die Instanznummer für Kontext '<groupName>' wurde mit <groupIndexSpecified> spezifiziert, es sind aber maximal "
    "<maxGroupIndex> erlaubt.",
    /* 83 */ "'$<fieldName>$': Das Feld muss angegeben werden.",
    /* 84 */ "'$<fieldName>$': Die Werte des Feldes müssen eindeutig sein.",
    /* 85 */ "Das Feld '$Feld$' enthält einen ungültigen Wert.",
};

// Texts of the predefined field types; id JEDE_ID stands for every id but 0.
const TypText TYP_TEXTE[] = {
    {"ungueltigeEmail", JEDE_ID, "Feld '$<fieldName>$': ungültige E-Mail-Adresse."},
    {"ungueltigeIBAN", 601,
     "Feld '$<fieldName>$': Ungültige IBAN: IBAN muss aus zweistelligem Ländercode gefolgt von zweistelliger "
     "Prüfziffer gefolgt von der Basic Bank Account Number bestehen. Achten Sie auch darauf, keine Leerzeichen "
     "einzugeben."},
    {"ungueltigeIBAN", 602,
     "Feld '$<fieldName>$': Ungültige IBAN: Der angegebene Ländercode ist ungültig oder wird aktuell im "
     "TAMRIN-Verfahren nicht unterstützt."},
    {"ungueltigeIBAN", 603,
     "Feld '$<fieldName>$': Ungültige IBAN: Die angegebene IBAN entspricht nicht dem für das angegebene Land "
     "definierten formalen Aufbau der IBAN."},
    {"ungueltigeIBAN", 604,
     "Feld '$<fieldName>$': Ungültige IBAN: Die Prüfziffernberechnung zur angegebenen IBAN führt zu einer abweichenden "
     "Prüfziffer."},
    {"ungueltigeBIC", 101,
     "Feld '$<fieldName>$': Ungültiger BIC: Der formale Aufbau des angegebenen BIC ist ungültig."},
    {"ungueltigeBIC", 102,
     "Feld '$<fieldName>$': Ungültiger BIC: Der angegebene Ländercode ist ungültig oder wird aktuell im "
     "TAMRIN-Verfahren nicht unterstützt."},
    {"ungueltigesDatumMMJJ", JEDE_ID,
     "Das Datum im Feld '$<fieldName>$' ist nicht gültig. (Erforderliches Format: MM.JJ)."},
    {"ungueltigesDatumTTMMJJ", JEDE_ID,
     "Das Datum im Feld '$<fieldName>$' ist nicht gültig. (Erforderliches Format: TT.MM.JJ)."},
    {"testIDNummer", 705,
     "Feld '$<fieldName>$' ist eine Test-Identifikationsnummer und nur für den Testbetrieb zugelassen."},
    {"ungueltigeIDNummer", JEDE_ID, "Feld '$<fieldName>$': Ungültige Identifikationsnummer."},
    {"ungueltigeUStIDNr", 901,
     "Feld '$<fieldName>$': Ungültige UStIDNr: Der formale Aufbau der angegebenen UStIDNr ist ungültig. Die UStIDNr "
     "muss mit zwei Großbuchstaben beginnen, dem Länderkürzel. Die folgenden Zeichen können Kleinbuchstaben, "
     "Großbuchstaben, Ziffern oder die Sonderzeichen '+' und '*', jedoch keine anderen Sonderzeichen, keine "
     "Leerzeichen und keine Umlaute sein."},
    {"ungueltigeUStIDNr", 902,
     "Feld '$<fieldName>$': Ungültige UStIDNr: Der formale Aufbau der angegebenen UStIDNr ist ungültig. In Deutschland "
     "muss die UStIDNr nach dem zweistelligen Länderkürzel genau 9 Zeichen enthalten."},
    {"ungueltigeUStIDNr", 903,
     "Feld '$<fieldName>$': Ungültige UStIDNr: Der formale Aufbau der angegebenen UStIDNr ist ungültig. Die UStIDNr "
     "muss nach dem zweistelligen Länderkürzel mindestens 5 Zeichen enthalten."},
    {"ungueltigeUStIDNr", 904,
     "Feld '$<fieldName>$': Ungültige UStIDNr: Der formale Aufbau der angegebenen UStIDNr ist ungültig. Die UStIDNr "
     "darf nach dem zweistelligen Länderkürzel maximal 12 Zeichen enthalten."},
    {"ungueltigeUStIDNr", 905,
     "Feld '$<fieldName>$': Ungültige UStIDNr: Die angegebene Umsatzsteuer-Identifikationsnummer ist ungültig."},
    {"ungueltigeDeutscheUStIDNr", 1101,
     "Feld '$<fieldName>$': Ungültige UStIDNr: Der formale Aufbau der angegebenen UStIDNr ist ungültig. In Deutschland "
     "muss die UStIDNr genau 9 Ziffern enthalten."},
    {"ungueltigeDeutscheUStIDNr", 1102,
     "Feld '$<fieldName>$': Ungültige UStIDNr: Der formale Aufbau der angegebenen UStIDNr ist ungültig. In Deutschland "
     "besteht die UStIDNr aus 9 Ziffern, wobei die erste Ziffer von 0 verschieden ist."},
    {"ungueltigeDeutscheUStIDNr", 1103,
     "Feld '$<fieldName>$': Ungültige UStIDNr: Die angegebene Umsatzsteuer-Identifikationsnummer ist ungültig."},
    {"ungueltigeSteuernummer", JEDE_ID, "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben."},
    {"ungueltigeBundesfinanzamtsnummer", 201,
     "Feld '$<fieldName>$': Ungültige Bundesfinanzamtsnummer: Der formale Aufbau der angegebenen "
     "Bundesfinanzamtsnummer ist ungültig. Die Bundesfinanzamtsnummer ist als vierstellige Zahl anzugeben."},
    {"ungueltigeBundesfinanzamtsnummer", 202,
     "Feld '$<fieldName>$': Ungültige Bundesfinanzamtsnummer: Die Bundesfinanzamtsnummer ist ungültig oder wird "
     "aktuell im TAMRIN-Verfahren nicht unterstützt."},
    {"ungueltigesLaenderkuerzel", JEDE_ID,
     "Feld '$<fieldName>$': Ungültiges Länderkürzel: Das Länderkürzel ist ungültig oder wird aktuell im "
     "TAMRIN-Verfahren nicht unterstützt."},
    {"ungueltigeBundessteuernummer", JEDE_ID,
     "Feld '$<fieldName>$': Sie haben eine ungültige Bundessteuernummer angegeben."},
    {"ungueltigeVerfahrenskennung", 1201,
     "Feld '$<fieldName>$': Ungültige Verfahrenskennung bzw. Zulassungsnummer: Der formale Aufbau der angegebenen "
     "Verfahrenskennung bzw. Zulassungsnummer ist ungültig. Die Verfahrenskennung bzw. Zulassungsnummer muss genau 11 "
     "Ziffern enthalten."},
    {"ungueltigeVerfahrenskennung", 1202,
     "Feld '$<fieldName>$': Ungültige Verfahrenskennung bzw. Zulassungsnummer: Der formale Aufbau der angegebenen "
     "Verfahrenskennung bzw. Zulassungsnummer ist ungültig. Die Verfahrenskennung bzw. Zulassungsnummer besteht aus 11 "
     "Ziffern, wobei die erste Ziffer von 0 verschieden ist."},
    {"ungueltigeVerfahrenskennung", 1203,
     "Feld '$<fieldName>$': Ungültige Verfahrenskennung bzw. Zulassungsnummer: Die angegebene Verfahrenskennung bzw. "
     "Zulassungsnummer ist ungültig."},
    {"ungueltigeRegistrierungsnummer", 1301,
     "Feld '$<fieldName>$': Ungültige Registrierungsnummer: Der formale Aufbau der angegebenen Registrierungsnummer "
     "ist ungültig. Die Registrierungsnummer muss genau 11 Zeichen enthalten."},
    {"ungueltigeRegistrierungsnummer", 1302,
     "Feld '$<fieldName>$': Ungültige Registrierungsnummer: Der formale Aufbau der angegebenen Registrierungsnummer "
     "ist ungültig. Die Registrierungsnummer muss nach dem Präfix EU 9 Ziffern enthalten."},
    {"ungueltigeRegistrierungsnummer", 1303,
     "Feld '$<fieldName>$': Ungültige Registrierungsnummer: Die angegebene Registrierungsnummer ist ungültig."},
    {"ungueltigeRegistrierungsnummer", 1304,
     "Feld '$<fieldName>$': Ungültige Registrierungsnummer: Die angegebene Registrierungsnummer ist ungültig."},
    {"ungueltigerFAMKASchluessel", 1401,
     "Feld '$<fieldName>$': Ungültiger FAMKA-Schlüssel: Der formale Aufbau des angegebenen FAMKA-Schlüssels ist "
     "ungültig. Der FAMKA-Schlüssel beginnt mit dem Präfix FK. Danach folgen 9 Ziffern."},
    {"ungueltigerFAMKASchluessel", 1402,
     "Feld '$<fieldName>$': Ungültiger FAMKA-Schlüssel: Der angegebene FAMKA-Schlüssel ist ungültig."},
    {"ungueltigerFAMKASchluesselNurNumerischerTeil", 1501,
     "Feld '$<fieldName>$': Ungültiger FAMKA-Schlüssel (nur numerischer Teil): Der formale Aufbau des angegebenen "
     "FAMKA-Schlüssels ist ungültig. Der Schlüssel muss aus genau 9 Ziffern bestehen."},
    {"ungueltigerFAMKASchluesselNurNumerischerTeil", 1502,
     "Feld '$<fieldName>$': Ungültiger FAMKA-Schlüssel (nur numerischer Teil): Die Prüfziffernberechnung zum "
     "angegebenen FAMKA-Schlüssel führt zu einer abweichenden Prüfziffer."},
};

// The softer wording of Rofo mode, by format error id.
const RofoText ROFO_TEXTE[] = {
    {7, "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Werte dürfen keine Vorzeichen enthalten."},
    {8,
     "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Wert 0 sowie positive Werte dürfen kein Vorzeichen "
     "enthalten."},
    {10,
     "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Wert 0 sowie positive Werte dürfen kein Vorzeichen "
     "enthalten."},
    {15, "Der im Feld '$<fieldName>$' enthaltene Wert muss größer als 0 sein."},
    {16, "Der im Feld '$<fieldName>$' enthaltene Wert muss ungleich 0 sein."},
    {20, "Der im Feld '$<fieldName>$' enthaltene Wert muss größer oder gleich <minValue> sein."},
    {32, "Der im Feld '$<fieldName>$' enthaltene Wert muss größer oder gleich <minValue> sein."},
    {44, "Der im Feld '$<fieldName>$' enthaltene Wert muss größer oder gleich <minValue> sein."},
    {21, "Der im Feld '$<fieldName>$' enthaltene Wert muss kleiner oder gleich <maxValue> sein."},
    {33, "Der im Feld '$<fieldName>$' enthaltene Wert muss kleiner oder gleich <maxValue> sein."},
    {45, "Der im Feld '$<fieldName>$' enthaltene Wert muss kleiner oder gleich <maxValue> sein."},
    {22, "Feld '$<fieldName>$': Volle Geldbeträge dürfen keinen Punkt, Leerzeichen oder Komma enthalten."},
    {23, "Feld '$<fieldName>$': Volle Geldbeträge dürfen keinen Punkt, Leerzeichen oder Komma enthalten."},
    {24, "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Geldbeträge dürfen kein Vorzeichen enthalten."},
    {36, "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Geldbeträge dürfen kein Vorzeichen enthalten."},
    {25,
     "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Betrag 0 sowie positive Beträge dürfen kein Vorzeichen "
     "enthalten."},
    {26,
     "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Betrag 0 sowie positive Beträge dürfen kein Vorzeichen "
     "enthalten."},
    {37,
     "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive Beträge dürfen "
     "kein Vorzeichen enthalten."},
    {38,
     "Feld '$<fieldName>$': Unzulässiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive Beträge dürfen "
     "kein Vorzeichen enthalten."},
    {49,
     "Der im Feld '$<fieldName>$' enthaltene Wert darf nur '<trueValue>' (für Ja) oder '<falseValue>' (für Nein) "
     "sein."},
    {50, "Der im Feld '$<fieldName>$' enthaltene Wert darf nur '<trueValue>' (für Ja) sein."},
};

// Derived from the table, so a text added at the end raises the limit by itself: ids 0 to 85 make
// 86 rows. A row's index is its id, so a row inserted or removed in the middle shifts the ids
// behind it. A lost comma does the same, because C++ joins neighbouring string literals into one.
const int ANZAHL_FORMAT_TEXTE = static_cast<int>(sizeof(FORMAT_TEXTE) / sizeof(FORMAT_TEXTE[0]));

// Stands alone because ROFO_TEXTE is searched by format id, while this wording belongs to a field
// type key. RofoFehlerLookup::getTypFehltext returns it.
const char* const ROFO_BUNDESSTEUERNUMMER = "Feld '$<fieldName>$': Die angegebene Bundessteuernummer ist ungültig.";

// The ISO-8859-15 form of every template, converted once with one transcoder.
// Immutable once built, so readers need no lock.
class IsoTexte {
public:
    // Walks through the three tables and the single Rofo text, so the texts of both lookups lie
    // ready. A new table or constant needs its own step here; without it the text would still be
    // converted, but by alsIso and anew on each request.
    IsoTexte() {
        UniversalStringTranscoder transcoder(0);
        auto aufnehmen = [&](const char* text) {
            const std::string utf8(text);
            // Some ids share one wording, for example 1 and 9, or 8 and 10. The test spares the
            // second conversion; the map would ignore the second entry anyhow.
            if (texte_.find(utf8) == texte_.end()) {
                // The two forms can differ in length: an umlaut takes two bytes in UTF-8 and one
                // in ISO-8859-15, so "für" shrinks from four bytes to three.
                texte_.emplace(utf8, transcoder.transcode(utf8));
            }
        };
        // Takes in id 0 as well, so the empty text has its entry and does not reach the fallback
        // in alsIso.
        for (const char* text : FORMAT_TEXTE) {
            aufnehmen(text);
        }
        for (const TypText& eintrag : TYP_TEXTE) {
            aufnehmen(eintrag.text);
        }
        for (const RofoText& eintrag : ROFO_TEXTE) {
            aufnehmen(eintrag.text);
        }
        // Lies in none of the three tables, so the loops above do not cover it.
        aufnehmen(ROFO_BUNDESSTEUERNUMMER);
    }

    // Expects UTF-8. A text already converted would, if it holds an umlaut, miss the map and be
    // handed to the transcoder a second time.
    std::string alsIso(const std::string& utf8) const {
        const auto it = texte_.find(utf8);
        if (it != texte_.end()) {
            return it->second;
        }
        // Only a lookup derived outside this file can return a text of its own.
        UniversalStringTranscoder transcoder(0);
        // The result is not stored. The map stays as the constructor left it, and that is what
        // lets several threads search it at the same time; adding entries here would call for a
        // lock.
        return transcoder.transcode(utf8);
    }

private:
    // From the UTF-8 text to its ISO-8859-15 form. The text is the key because an id would not be
    // unique: id 7, for instance, has a default and a Rofo wording. It also means that a finished
    // text is all a caller has to pass.
    std::unordered_map<std::string, std::string> texte_;
};

// Built on the first request for an ISO text and kept until the program ends. C++ runs this
// initialisation once even when several threads arrive together; the others wait. If a conversion
// throws, the object counts as not built and the next call tries again. Requests for UTF-8 do not
// trigger it.
const IsoTexte& isoTexte() {
    static const IsoTexte texte;
    return texte;
}

// The one step where the encoding is chosen. Both lookups answer in UTF-8, so it has to come after
// the text has been picked; with utf8 set the text passes through as the tables hold it.
std::string inKodierung(const std::string& text, bool utf8) { return utf8 ? text : isoTexte().alsIso(text); }

}  // namespace

IFeldtypVordefiniertFehlerIds::~IFeldtypVordefiniertFehlerIds() {}

DefaultFehlerLookup::~DefaultFehlerLookup() {}

// Searches the rows from the top for the key and either the exact id or a wildcard.
// ("ungueltigeIBAN", 603) passes the rows for 601 and 602 and stops at the third IBAN row;
// ("ungueltigeEmail", 7) fits the wildcard row; ("ungueltigeIBAN", 605) fits none and throws.
std::string DefaultFehlerLookup::getTypFehlertext(const std::string& errorKey, int id) const {
    // Tested before the key is looked at, so 0 gives the empty text even for a key the table does
    // not hold.
    if (id == 0) {
        return std::string();
    }
    for (const TypText& eintrag : TYP_TEXTE) {
        // Both conditions must hold in the same row: a known key with a foreign id, such as
        // ungueltigeBIC with 601, goes on to the exception.
        if (errorKey == eintrag.key && (eintrag.id == JEDE_ID || eintrag.id == id)) {
            return eintrag.text;
        }
    }
    // Names both inputs, since either can be the one that does not fit. The message ends in a line
    // break, as does the one in getFormatFehlertext.
    throw std::runtime_error("Unbekannte Kombination aus errorKey '" + errorKey + "' und fehlerId '" +
                             std::to_string(id) + "'\n");
}

// The id is used directly as the row's index, so no search is needed. RofoFehlerLookup ends up
// here too for ids it has no wording for, which makes this the place where an unknown id is
// refused for both lookups.
std::string DefaultFehlerLookup::getFormatFehlertext(int id) const {
    // Guards the array access below, which C++ itself does not check. Both ends are needed because
    // the id is signed: -1 and 86 throw, 0 and 85 pass.
    if (id < 0 || id >= ANZAHL_FORMAT_TEXTE) {
        throw std::runtime_error("Unbekannte fehlerId '" + std::to_string(id) + "'\n");
    }
    // For id 0 this is the empty first row, so no special case is needed as in getTypFehlertext.
    return FORMAT_TEXTE[id];
}

RofoFehlerLookup::~RofoFehlerLookup() {}

// Only one field type has a Rofo wording of its own, and it is chosen by its key; other keys get
// the default text for their id, or the default lookup's exception.
std::string RofoFehlerLookup::getTypFehlertext(const std::string& errorKey, int id) const {
    if (errorKey == ungueltigeBundessteuernummer) {
        return ROFO_BUNDESSTEUERNUMMER;
    }
    // The class name in front is needed: without it the method would call itself without end.
    return DefaultFehlerLookup::getTypFehlertext(errorKey, id);
}

// Tries the Rofo rows first. Id 7 finds one and returns the softer text; id 9 finds none and gets
// the default text; id 99 finds none either and makes the default lookup throw. Id 0 has no Rofo
// row, so it stays the empty text.
std::string RofoFehlerLookup::getFormatFehlertext(int id) const {
    for (const RofoText& eintrag : ROFO_TEXTE) {
        if (eintrag.id == id) {
            return eintrag.text;
        }
    }
    // Reached only after the whole table has been searched, so the range check of the default
    // lookup covers Rofo mode as well.
    return DefaultFehlerLookup::getFormatFehlertext(id);
}

// One object for the whole program, created on the first call, which C++ guards against threads
// arriving together. The caller gets a reference to it and does not own it.
const DefaultFehlerLookup& getDefaultFehlerLookup() {
    static const DefaultFehlerLookup lookup;
    return lookup;
}

// Built in the same way but as a separate object, so default and Rofo texts can be asked for side
// by side without switching a mode that both would share.
const RofoFehlerLookup& getRofoFehlerLookup() {
    static const RofoFehlerLookup lookup;
    return lookup;
}

namespace {

const DefaultFehlerLookup& lookupFuer(bool rofoModus) {
    // The cast gives both branches the base type, and the result refers to one of the two static
    // objects, not to a copy. The Rofo wording is reached through this base reference, which
    // relies on the two text methods being virtual.
    return rofoModus ? static_cast<const DefaultFehlerLookup&>(getRofoFehlerLookup()) : getDefaultFehlerLookup();
}

}  // namespace

// Picks the lookup, gets the template, then sets the encoding. Id 7 with rofoModus set and utf8
// not set takes the Rofo row for 7 and returns its ISO form from the map. An unknown id throws
// before the encoding step, so it does not cause the map to be built.
std::string getFormalFehlertext(int id, bool rofoModus, bool utf8) {
    return inKodierung(lookupFuer(rofoModus).getFormatFehlertext(id), utf8);
}

// The same three steps for a field type, with the key as a second search value. In Rofo mode
// ("ungueltigeIBAN", 604) still gives the default text, as that key has no Rofo wording. The
// exception for an unknown pair passes through to the caller.
std::string getFeldtypFehlertext(const std::string& errorKey, int id, bool rofoModus, bool utf8) {
    return inKodierung(lookupFuer(rofoModus).getTypFehlertext(errorKey, id), utf8);
}

}  // namespace tamrinrules_37_0

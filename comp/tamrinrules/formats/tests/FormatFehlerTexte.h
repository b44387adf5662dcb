// The format error templates as the lookup must give them, written out
// literally so that tests of the formats compare with the texts themselves
// and not with what the lookup under test answers.
#pragma once

#include <map>
#include <string>

namespace formattest {

// Index: the format error id (0 the empty text).
inline const std::string& formatFehlertemplate(int id) {
    // The position in the list is the id; the numbers in the comments only help with reading. An
    // entry inserted in the middle shifts all later ids, and one left out would leave an empty
    // string at the end without a compile error. The 86 elements cover ids 0 to 85. Equal
    // sentences under different ids, such as 1 and 9, and near twins such as 25 and 26
    // ("eingetragen" and "eingegeben"), are separate entries and must not be merged. Literals are
    // split after an escape such as \x9F where the next letter, like the 'e' of "er", would
    // otherwise be read as a further hex digit.
    static const std::string texte[86] = {
        "",
        /*  1 */ "Das Feld '$<fieldName>$' darf nur einen ganzzahligen Wert enthalten.",
        /*  2 */
        "Das Feld '$<fieldName>$' muss vom Format '0<decimalSeparator><zeros>' mit genau <numberOfDecimalPlaces> "
        "Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht zul\xC3\xA4ssig.",
        /*  3 */
        "Das Feld '$<fieldName>$' muss vom Format '0<decimalSeparator><zeros>' oder '-0<decimalSeparator><zeros>' mit "
        "genau <numberOfDecimalPlaces> Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht "
        "zul\xC3\xA4ssig.",
        /*  4 */
        "Das Feld '$<fieldName>$' muss eine Zahl mit <numberOfDecimalPlaces> bis <maxNumberOfDecimalPlaces> "
        "Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht zul\xC3\xA4ssig.",
        /*  5 */
        "Das Feld '$<fieldName>$' muss eine Zahl sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht "
        "zul\xC3\xA4ssig.",
        /*  6 */ "Das Feld '$<fieldName>$' darf nur maximal <maxLength> Stellen umfassen.",
        /*  7 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Werte m\xC3\xBCssen ohne Vorzeichen eingetragen werden.",
        /*  8 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Wert 0 sowie positive Werte m\xC3\xBCssen ohne "
        "Vorzeichen eingetragen werden.",
        /*  9 */ "Das Feld '$<fieldName>$' darf nur einen ganzzahligen Wert enthalten.",
        /* 10 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Wert 0 sowie positive Werte m\xC3\xBCssen ohne "
        "Vorzeichen eingetragen werden.",
        /* 11 */ "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Vorkommastellen enthalten.",
        /* 12 */
        "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Vorkommastellen und ein negatives "
        "Vorzeichen enthalten.",
        /* 13 */ "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen enthalten.",
        /* 14 */
        "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen und ein negatives Vorzeichen "
        "enthalten.",
        /* 15 */
        "Der im Feld '$<fieldName>$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F"
        "er als 0 sein.",
        /* 16 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss ungleich 0 sein.",
        /* 17 */ "Im Feld '$<fieldName>$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig.",
        /* 18 */ "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten.",
        /* 19 */ "Das Feld '$<fieldName>$' darf maximal <maxLength> Zeichen enthalten.",
        /* 20 */
        "Der im Feld '$<fieldName>$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F"
        "er oder gleich <minValue> sein.",
        /* 21 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss kleiner oder gleich <maxValue> sein.",
        /* 22 */
        "Feld '$<fieldName>$': Volle Geldbetr\xC3\xA4ge m\xC3\xBCssen als Ziffernfolge ohne Punkt, Leerzeichen oder "
        "Komma eingetragen werden. Negative Geldbetr\xC3\xA4ge sind nicht zul\xC3\xA4ssig.",
        /* 23 */
        "Feld '$<fieldName>$': Volle Geldbetr\xC3\xA4ge m\xC3\xBCssen als Ziffernfolge ohne Punkt, Leerzeichen oder "
        "Komma eingetragen werden. Negativen Geldbetr\xC3\xA4gen ist ein negatives Vorzeichen voranzustellen.",
        /* 24 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Geldbetr\xC3\xA4ge m\xC3\xBCssen ohne Vorzeichen "
        "eingetragen werden.",
        /* 25 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0 sowie positive Betr\xC3\xA4ge "
        "m\xC3\xBCssen ohne Vorzeichen eingetragen werden.",
        /* 26 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0 sowie positive Betr\xC3\xA4ge "
        "m\xC3\xBCssen ohne Vorzeichen eingegeben werden.",
        /* 27 */ "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen enthalten.",
        /* 28 */
        "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Stellen und ein negatives Vorzeichen "
        "enthalten.",
        /* 29 */ "Im Feld '$<fieldName>$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig.",
        /* 30 */ "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten.",
        /* 31 */ "Das Feld '$<fieldName>$' darf maximal <maxLength> Zeichen enthalten.",
        /* 32 */
        "Der im Feld '$<fieldName>$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F"
        "er oder gleich <minValue> sein.",
        /* 33 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss kleiner oder gleich <maxValue> sein.",
        /* 34 */
        "Feld '$<fieldName>$': Geldbetr\xC3\xA4ge m\xC3\xBCssen vom Format '0<decimalSeparator>00' mit genau 2 "
        "Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind nicht zul\xC3\xA4ssig.",
        /* 35 */
        "Feld '$<fieldName>$': Geldbetr\xC3\xA4ge m\xC3\xBCssen vom Format '0<decimalSeparator>00' oder "
        "'-0<decimalSeparator>00' mit genau 2 Nachkommastellen sein. Leerzeichen oder <decimalSeparatorInvalid> sind "
        "nicht zul\xC3\xA4ssig.",
        /* 36 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Geldbetr\xC3\xA4ge m\xC3\xBCssen ohne Vorzeichen "
        "eingetragen werden.",
        /* 37 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive "
        "Betr\xC3\xA4ge m\xC3\xBCssen ohne Vorzeichen eingetragen werden.",
        /* 38 */
        "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive "
        "Betr\xC3\xA4ge m\xC3\xBCssen ohne Vorzeichen eingegeben werden.",
        /* 39 */ "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Vorkommastellen enthalten.",
        /* 40 */
        "Das Feld '$<fieldName>$' darf maximal <numberOfDigitsBeforeDecimalPoint> Vorkommastellen und ein negatives "
        "Vorzeichen enthalten.",
        /* 41 */ "Im Feld '$<fieldName>$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig.",
        /* 42 */ "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten.",
        /* 43 */ "Das Feld '$<fieldName>$' darf maximal <maxLength> Zeichen enthalten.",
        /* 44 */
        "Der im Feld '$<fieldName>$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F"
        "er oder gleich <minValue> sein.",
        /* 45 */ "Der im Feld '$<fieldName>$' eingegebene Wert muss kleiner oder gleich <maxValue> sein.",
        /* 46 */ "Das Feld '$<fieldName>$' muss mindestens <minLength> Zeichen enthalten.",
        /* 47 */ "Das Feld '$<fieldName>$' darf maximal <maxLength> Zeichen enthalten.",
        /* 48 */
        "Das Feld '$<fieldName>$' darf keine Zeilenumbr\xC3\xBC"
        "che enthalten.",
        /* 49 */
        "'$<fieldName>$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur '<trueValue>' (f\xC3\xBCr Ja) oder '<falseValue>' "
        "(f\xC3\xBCr Nein) eingetragen werden.",
        /* 50 */
        "'$<fieldName>$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur '<trueValue>' (f\xC3\xBCr Ja) eingetragen werden.",
        /* 51 */ "Das Datum im Feld '$<fieldName>$' ist nicht g\xC3\xBCltig. (Erforderliches Format: <dateFormat>).",
        /* 52 */
        "Das Datum im Feld '$<fieldName>$' darf nicht vor dem Jahr 1900 liegen. (Erforderliches Format: <dateFormat>).",
        /* 53 */
        "'$<fieldName>$': Es wurde '00' f\xC3\xBCr den Monat spezifiziert, obwohl eine Monatsangabe erfolgen muss.",
        /* 54 */
        "'$<fieldName>$': Es wurde '0' f\xC3\xBCr den Monat spezifiziert, obwohl eine Monatsangabe erfolgen muss.",
        /* 55 */
        "'$<fieldName>$': Es wurde '0000' f\xC3\xBCr das Jahr spezifiziert, obwohl eine Jahresangabe erfolgen muss.",
        /* 56 */
        "'$<fieldName>$': Es wurde '00' f\xC3\xBCr den Monat spezifiziert, daher muss '00' f\xC3\xBCr den Tag "
        "spezifiziert werden.",
        /* 57 */ "'$<fieldName>$': Es wurde '0' f\xC3\xBCr den Monat spezifiziert. Dies ist nicht zul\xC3\xA4ssig.",
        /* 58 */
        "'$<fieldName>$': Es wurde '0000' f\xC3\xBCr das Jahr spezifiziert, daher muss '00' f\xC3\xBCr den Tag und "
        "'00' f\xC3\xBCr den Monat spezifiziert werden.",
        /* 59 */
        "'$<fieldName>$': Es wurde '0' f\xC3\xBCr den Monat spezifiziert, obwohl eine genaue Monatsangabe oder die "
        "Angabe '00' erfolgen muss.",
        /* 60 */
        "'$<fieldName>$': Es wurde '0' f\xC3\xBCr den Tag spezifiziert, obwohl eine genaue Tagesangabe oder die Angabe "
        "'00' erfolgen muss.",
        /* 61 */ "'$<fieldName>$': Es wurde '0' f\xC3\xBCr den Tag spezifiziert, obwohl die Angabe '00' erfolgen muss.",
        /* 62 */
        "'$<fieldName>$': Es wurde '0' f\xC3\xBCr den Monat spezifiziert, obwohl die Angabe '00' erfolgen muss.",
        /* 63 */
        "Der Datumsbereich im Feld '$<fieldName>$' ist nicht g\xC3\xBCltig. (Erforderliches Format: "
        "<timeIntervalFormat>).",
        /* 64 */
        "Der Datumsbereich im Feld '$<fieldName>$' beschreibt kein g\xC3\xBCltiges Datumsintervall, da das Ende des "
        "Datumsbereiches vor dem Anfang des Datumsbereiches liegt. (Erforderliches Format: <timeIntervalFormat>).",
        /* 65 */
        "Datumsangaben f\xC3\xBCr das Feld '$<fieldName>$' d\xC3\xBCrfen nicht vor dem Jahr 1900 liegen. "
        "(Erforderliches Format: <timeIntervalFormat>).",
        /* 66 */ "Das Feld '$<fieldName>$' befindet sich auf einem Vordruck mit ung\xC3\xBCltiger Nummer.",
        /* 67 */
        "Laufende Nummer f\xC3\xBCr das Feld '$<fieldName>$' ist gr\xC3\xB6\xC3\x9F"
        "er als die maximal erlaubte laufende Nummer.",
        /* 68 */ "Das Feld '$<fieldName>$' hat eine ung\xC3\xBCltige Zeilennummer.",
        /* 69 */
        "Zeilenangabe f\xC3\xBCr das Feld '$<fieldName>$' ist gr\xC3\xB6\xC3\x9F"
        "er als die maximal erlaubte Zeilenangabe.",
        /* 70 */ "Das Feld '$<fieldName>$' hat einen ung\xC3\xBCltigen USB.",
        /* 71 */
        "Der angegebene USB f\xC3\xBCr das Feld '$<fieldName>$' ist gr\xC3\xB6\xC3\x9F"
        "er als der maximal erlaubte USB.",
        /* 72 */ "F\xC3\xBCr das Feld '$<fieldName>$' wurde kein oder ein ung\xC3\xBCltiger USB angegeben.",
        /* 73 */
        "F\xC3\xBCr das Feld '$<fieldName>$' wurde ein USB angegeben, obwohl es auf einem Vordruck ohne USB liegt.",
        /* 74 */ "Der Wert des Feldes '$<fieldName>$' darf kein Leerstring sein.",
        /* 75 */
        "Der Wert des Feldes '$<fieldName>$' \xC3\xBC"
        "berschreitet die maximal erlaubte Anzahl an Zeichen.",
        /* 76 */ "Der Wert des Feldes '$<fieldName>$' darf nicht mit einem Leerzeichen beginnen.",
        /* 77 */ "Der Wert des Feldes '$<fieldName>$' darf nicht mit einem Leerzeichen enden.",
        /* 78 */
        "Das Feld '$<fieldName>$' wird im angegebenen Veranlagungszeitraum bzw. bei der angegebenen Veranlagungsart "
        "nicht unterst\xC3\xBCtzt.",
        /* 79 */ "Das Feld '$<fieldName>$' enth\xC3\xA4lt ein oder mehrere ung\xC3\xBCltige Zeichen.",
        /* 80 */
        "F\xC3\xBCr das Feld '<fieldPathName>' wurden <numberOfIndicesSpecified> Indices spezifiziert, aber "
        "<numberOfIndicesExpected> Indices erwartet.",
        /* 81 */
        "Die Instanznummer f\xC3\xBCr Kontext '<groupName>' wurde mit <groupIndexSpecified> spezifiziert, es sind aber "
        "nur Zahlen gr\xC3\xB6\xC3\x9F"
        "er 0 erlaubt.",
        /* 82 */
        "Die Instanznummer f\xC3\xBCr Kontext '<groupName>' wurde mit <groupIndexSpecified> spezifiziert, es sind aber "
        "maximal <maxGroupIndex> erlaubt.",
        /* 83 */ "'$<fieldName>$': Das Feld muss angegeben werden.",
        /* 84 */ "'$<fieldName>$': Die Werte des Feldes m\xC3\xBCssen eindeutig sein.",
        /* 85 */ "Das Feld '$Feld$' enth\xC3\xA4lt einen ung\xC3\xBCltigen Wert.",
    };
    // The index is not checked: id has to lie between 0 and 85, and anything else is undefined
    // behaviour. The reference points into a static array that is created on the first call and
    // lasts until the program ends, so callers may keep it. The placeholders are still in the
    // text; a caller that fills them in works on its own copy. For id 21 the text still contains
    // the placeholders for the field name and the maximum value, which the caller replaces with,
    // for instance, 99999.
    return texte[id];
}

// The ids the Rofo variant words differently, with its texts.
inline const std::map<int, std::string>& rofoFormatFehlertemplates() {
    // A map and not an array, since only 21 of the ids appear. An id that is absent, such as 17
    // for leading zeros, has the same text in both variants. Two changes recur: "eingegebene Wert"
    // becomes "enthaltene Wert", as in 15 and 16, and the demand to enter a value without a sign
    // becomes a statement that it may not contain one, as in 36. Each text uses the same
    // placeholders as its counterpart in formatFehlertemplate, so the same replacements work for
    // both. Some pairs that differ there, such as 22 and 23 or 25 and 26, are worded alike here.
    static const std::map<int, std::string> texte = {
        {7, "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Werte d\xC3\xBCrfen keine Vorzeichen enthalten."},
        {8,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Wert 0 sowie positive Werte d\xC3\xBCrfen kein "
         "Vorzeichen enthalten."},
        {10,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Wert 0 sowie positive Werte d\xC3\xBCrfen kein "
         "Vorzeichen enthalten."},
        {15,
         "Der im Feld '$<fieldName>$' enthaltene Wert muss gr\xC3\xB6\xC3\x9F"
         "er als 0 sein."},
        {16, "Der im Feld '$<fieldName>$' enthaltene Wert muss ungleich 0 sein."},
        {20,
         "Der im Feld '$<fieldName>$' enthaltene Wert muss gr\xC3\xB6\xC3\x9F"
         "er oder gleich <minValue> sein."},
        {21, "Der im Feld '$<fieldName>$' enthaltene Wert muss kleiner oder gleich <maxValue> sein."},
        {22,
         "Feld '$<fieldName>$': Volle Geldbetr\xC3\xA4ge d\xC3\xBCrfen keinen Punkt, Leerzeichen oder Komma "
         "enthalten."},
        {23,
         "Feld '$<fieldName>$': Volle Geldbetr\xC3\xA4ge d\xC3\xBCrfen keinen Punkt, Leerzeichen oder Komma "
         "enthalten."},
        {24,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Geldbetr\xC3\xA4ge d\xC3\xBCrfen kein Vorzeichen "
         "enthalten."},
        {25,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0 sowie positive Betr\xC3\xA4ge "
         "d\xC3\xBCrfen kein Vorzeichen enthalten."},
        {26,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0 sowie positive Betr\xC3\xA4ge "
         "d\xC3\xBCrfen kein Vorzeichen enthalten."},
        {32,
         "Der im Feld '$<fieldName>$' enthaltene Wert muss gr\xC3\xB6\xC3\x9F"
         "er oder gleich <minValue> sein."},
        {33, "Der im Feld '$<fieldName>$' enthaltene Wert muss kleiner oder gleich <maxValue> sein."},
        {36,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Geldbetr\xC3\xA4ge d\xC3\xBCrfen kein Vorzeichen "
         "enthalten."},
        {37,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive "
         "Betr\xC3\xA4ge d\xC3\xBCrfen kein Vorzeichen enthalten."},
        {38,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie positive "
         "Betr\xC3\xA4ge d\xC3\xBCrfen kein Vorzeichen enthalten."},
        {44,
         "Der im Feld '$<fieldName>$' enthaltene Wert muss gr\xC3\xB6\xC3\x9F"
         "er oder gleich <minValue> sein."},
        {45, "Der im Feld '$<fieldName>$' enthaltene Wert muss kleiner oder gleich <maxValue> sein."},
        {49,
         "Der im Feld '$<fieldName>$' enthaltene Wert darf nur '<trueValue>' (f\xC3\xBCr Ja) oder '<falseValue>' "
         "(f\xC3\xBCr Nein) sein."},
        {50, "Der im Feld '$<fieldName>$' enthaltene Wert darf nur '<trueValue>' (f\xC3\xBCr Ja) sein."},
    };
    // The map is const, so operator[] is not available. A single id is looked up with find, where
    // end() means that the wording of formatFehlertemplate applies, while at would throw for such
    // an id. Going through the map gives the ids in ascending order from 7 to 50. Like the array
    // above, the map is created once on the first call and stays valid until the program ends.
    return texte;
}

}  // namespace formattest

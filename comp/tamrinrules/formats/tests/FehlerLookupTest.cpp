/*
 * Checks the lookup of error message templates, by id for formal errors and by key and id for
 * field type errors. A lookup can use the default wording or the Rofo wording, which replaces some
 * texts and otherwise falls back to the default, and it can return UTF-8 or a single-byte
 * encoding. Expected texts are literals here or come from the formattest tables. Id 0 normally
 * means no error and gives an empty text, while an unknown id or pair throws.
 */
#include "tamrinrules/formats/FehlerLookup.h"

#include <gtest/gtest.h>

#include "FormatFehlerTexte.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

using namespace tamrinrules_37_0;

namespace {

// Runs the call at once and returns the message of its runtime_error. The marker text makes a
// missing exception show up as a readable mismatch; an exception of another type passes through
// and fails the test.
std::string fehlerText(const std::function<void()>& aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<keine Exception>";
}

// Kept as a literal so that an entry lost from or added to the Rofo table is noticed; comparing
// table and lookup alone would accept a change made to both.
const std::set<int> ROFO_IDS = {7, 8, 10, 15, 16, 20, 21, 22, 23, 24, 25, 26, 32, 33, 36, 37, 38, 44, 45, 49, 50};

}  // namespace

TEST(FehlerLookup, FormatTexteNachIdInUtf8UndIso) {
    // The umlauts are written as UTF-8 bytes. A literal is split where the next letter is a hex
    // digit: in "\x9F" followed by "er", the e would otherwise join the escape. Id 15 has its own
    // Rofo wording ("enthaltene" for "eingegebene"), while 17 is not among the ROFO_IDS and shows
    // the default text even with rofo set.
    const struct {
        int id;
        bool rofo;
        std::string utf8;
    } cases[] = {
        {0, false, ""},
        {0, true, ""},
        {1, false, "Das Feld '$<fieldName>$' darf nur einen ganzzahligen Wert enthalten."},
        {6, false, "Das Feld '$<fieldName>$' darf nur maximal <maxLength> Stellen umfassen."},
        {15, false,
         "Der im Feld '$<fieldName>$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F"
         "er als 0 sein."},
        {15, true,
         "Der im Feld '$<fieldName>$' enthaltene Wert muss gr\xC3\xB6\xC3\x9F"
         "er als 0 sein."},
        {17, true, "Im Feld '$<fieldName>$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig."},
        {26, false,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0 sowie positive Betr\xC3\xA4ge "
         "m\xC3\xBCssen ohne Vorzeichen eingegeben werden."},
        {37, true,
         "Feld '$<fieldName>$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0<decimalSeparator>00 sowie "
         "positive Betr\xC3\xA4ge d\xC3\xBCrfen kein Vorzeichen enthalten."},
        {49, false,
         "'$<fieldName>$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur '<trueValue>' (f\xC3\xBCr Ja) oder "
         "'<falseValue>' (f\xC3\xBCr Nein) eingetragen werden."},
        {50, true, "Der im Feld '$<fieldName>$' enthaltene Wert darf nur '<trueValue>' (f\xC3\xBCr Ja) sein."},
        {80, false,
         "F\xC3\xBCr das Feld '<fieldPathName>' wurden <numberOfIndicesSpecified> Indices spezifiziert, "
         "aber <numberOfIndicesExpected> Indices erwartet."},
        {83, false, "'$<fieldName>$': Das Feld muss angegeben werden."},
        {85, false, "Das Feld '$Feld$' enth\xC3\xA4lt einen ung\xC3\xBCltigen Wert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.utf8, getFormalFehlertext(c.id, c.rofo, true));
    }
    // Not UTF-8: the same text with one byte per letter, ä as 0xE4.
    EXPECT_EQ("Das Feld '$Feld$' enth\xE4lt einen ung\xFCltigen Wert.", getFormalFehlertext(85, false, false));
    // The conversion to single bytes must cope with an empty text too.
    EXPECT_EQ("", getFormalFehlertext(0, false, false));
}

// Former fault: the Rofo texts were only compared with the lookup's own
// default texts; now every template is compared with its literal text.
TEST(FehlerLookup, RofoErsetztGenauSeineIdsUndSonstDenDefault) {
    const DefaultFehlerLookup& standard = getDefaultFehlerLookup();
    const RofoFehlerLookup& rofo = getRofoFehlerLookup();
    const std::map<int, std::string>& rofoTexte = formattest::rofoFormatFehlertemplates();
    std::set<int> rofoIds;
    for (const auto& eintrag : rofoTexte) rofoIds.insert(eintrag.first);
    EXPECT_EQ(ROFO_IDS, rofoIds);
    // Walks the whole valid range, both ends included; 86 is the first id that throws.
    for (int id = 0; id <= 85; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(formattest::formatFehlertemplate(id), standard.getFormatFehlertext(id));
        // Not finding the id is the normal case, not an error: it selects the default template. So
        // id 15 is compared with the Rofo table and id 17 with the default one.
        const auto anders = rofoTexte.find(id);
        EXPECT_EQ(anders != rofoTexte.end() ? anders->second : formattest::formatFehlertemplate(id),
                  rofo.getFormatFehlertext(id));
        // Every template lies within ISO-8859-15 and converts in both modes.
        EXPECT_NO_THROW(getFormalFehlertext(id, false, false));
        EXPECT_NO_THROW(getFormalFehlertext(id, true, false));
    }
    // The same Rofo wording serves several ids.
    EXPECT_EQ(rofo.getFormatFehlertext(20), rofo.getFormatFehlertext(44));
    EXPECT_EQ(rofo.getFormatFehlertext(8), rofo.getFormatFehlertext(10));
}

TEST(FehlerLookup, UnbekannteFormatIdWirft) {
    for (int id : {86, -1, 1000}) {
        SCOPED_TRACE(id);
        // The Rofo lookup must refuse the same ids with the same message, trailing line break
        // included, as it has no ids beyond the default range.
        for (bool rofo : {false, true}) {
            EXPECT_EQ("Unbekannte fehlerId '" + std::to_string(id) + "'\n",
                      fehlerText([&] { getFormalFehlertext(id, rofo, true); }));
        }
    }
}

TEST(FehlerLookup, TypTexteNachKeyUndId) {
    // Shared by two rows: key "ungueltigeDeutscheUStIDNr" with 1103 and key "ungueltigeUStIDNr"
    // with 905 lead to the same wording.
    const std::string ustId905 =
        "Feld '$<fieldName>$': Ung\xC3\xBCltige UStIDNr: Die angegebene Umsatzsteuer-Identifikationsnummer ist "
        "ung\xC3\xBCltig.";
    // An id means something only together with its key: 1 stands for a different text under
    // "ungueltigeEmail" than under "ungueltigeBundessteuernummer". The Rofo replacement for the
    // latter is decided before the rule for id 0, so that pair gives a text where the other keys
    // give an empty one.
    const struct {
        std::string key;
        int id;
        bool rofo;
        std::string expected;
    } cases[] = {
        {"ungueltigeSteuernummer", 1003, false,
         "Feld '$<fieldName>$': Sie haben eine ung\xC3\xBCltige Steuernummer angegeben."},
        {"ungueltigeDeutscheUStIDNr", 1103, false, ustId905},
        {"ungueltigeUStIDNr", 905, false, ustId905},
        {"ungueltigeIBAN", 604, false,
         "Feld '$<fieldName>$': Ung\xC3\xBCltige IBAN: Die Pr\xC3\xBC"
         "fziffernberechnung zur angegebenen IBAN "
         "f\xC3\xBChrt zu einer abweichenden Pr\xC3\xBC"
         "fziffer."},
        {"ungueltigeRegistrierungsnummer", 1304, false,
         "Feld '$<fieldName>$': Ung\xC3\xBCltige Registrierungsnummer: Die angegebene Registrierungsnummer ist "
         "ung\xC3\xBCltig."},
        {"testIDNummer", 705, false,
         "Feld '$<fieldName>$' ist eine Test-Identifikationsnummer und nur f\xC3\xBCr den Testbetrieb zugelassen."},
        {"ungueltigeIDNummer", 701, false, "Feld '$<fieldName>$': Ung\xC3\xBCltige Identifikationsnummer."},
        {"ungueltigeEmail", 1, true, "Feld '$<fieldName>$': ung\xC3\xBCltige E-Mail-Adresse."},
        {"ungueltigeBundessteuernummer", 1, false,
         "Feld '$<fieldName>$': Sie haben eine ung\xC3\xBCltige Bundessteuernummer angegeben."},
        // Rofo replaces this one text for every id, 0 included.
        {"ungueltigeBundessteuernummer", 1, true,
         "Feld '$<fieldName>$': Die angegebene Bundessteuernummer ist ung\xC3\xBCltig."},
        {"ungueltigeBundessteuernummer", 0, true,
         "Feld '$<fieldName>$': Die angegebene Bundessteuernummer ist ung\xC3\xBCltig."},
        // Id 0 is the empty text for every key, known or not.
        {"ungueltigeIBAN", 0, false, ""},
        {"gibtEsNicht", 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.id));
        EXPECT_EQ(c.expected, getFeldtypFehlertext(c.key, c.id, c.rofo, true));
    }
    // The single-byte form again, now by key: ä is the one byte E4 and ü is FC.
    EXPECT_EQ(
        "Feld '$<fieldName>$': Ung\xFCltiges L\xE4nderk\xFCrzel: Das L\xE4nderk\xFCrzel ist ung\xFCltig oder "
        "wird aktuell im TAMRIN-Verfahren nicht unterst\xFCtzt.",
        getFeldtypFehlertext("ungueltigesLaenderkuerzel", 5, false, false));
}

TEST(FehlerLookup, UnbekannteKombinationWirft) {
    // Key and id are looked up as a pair. 701 exists under "ungueltigeIDNummer" but not under
    // "testIDNummer", and "ungueltigeIBAN" knows 604 but not 605.
    const struct {
        std::string key;
        int id;
    } cases[] = {
        {"ungueltigeIBAN", 605}, {"testIDNummer", 701},   {"ungueltigeBIC", -1},
        {"gibtEsNicht", 1},      {"UngueltigeIBAN", 601},  // keys are case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (bool rofo : {false, true}) {
            EXPECT_EQ(
                "Unbekannte Kombination aus errorKey '" + c.key + "' und fehlerId '" + std::to_string(c.id) + "'\n",
                fehlerText([&] { getFeldtypFehlertext(c.key, c.id, rofo, true); }));
        }
    }
}

// The texts repeat the constants' own names letter for letter, whether read through the constants
// class or a lookup class. Since keys are case-sensitive, even a changed capital would make a
// different key.
TEST(FehlerLookup, FehlerKeysUndRegelname) {
    EXPECT_EQ("formalePruefung", IFormaleFehlerConstants::formalePruefung);
    EXPECT_EQ("stringFalschesMuster", DefaultFehlerLookup::stringFalschesMuster);
    EXPECT_EQ("ZeichenNichtImZeichensatz", RofoFehlerLookup::ZeichenNichtImZeichensatz);
    EXPECT_EQ("ungueltigerFAMKASchluesselNurNumerischerTeil",
              IFormaleFehlerConstants::ungueltigerFAMKASchluesselNurNumerischerTeil);
}

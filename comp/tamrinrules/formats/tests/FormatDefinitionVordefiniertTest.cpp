/*
 * Exercises definitions of predefined field types, where a type name such as IBAN or Steuernummer
 * selects the verifier. A check takes value, settings and definition data from a context, converts
 * tax numbers from display form if the switch is on, runs the verifier and writes findings to the
 * fixture's recorder. It returns 0 for a valid value, 1 for an error and 2 for a test
 * identification number. checkWert and konvertiere work without a context and report nothing.
 * Findings accumulate within a test, so the loops that compare them row by row reset the recorder
 * first.
 */
#include "tamrinrules/formats/FormatDefinitionVordefiniert.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "TestDefdatenSteuernummer.h"
#include "tamrinrules/base/DarstellungsInformation.h"
#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

using namespace tamrinrules_37_0;
using tamrinrules_test::TestDefdatenSteuernummer;
using testsupport::Befund;
using testsupport::MapDaten;
using testsupport::RecordingErgebnis;
using testsupport::TestIdentifier;

namespace {

// The switch is a string and takes effect for a lower-case "j"; with "J" conversion stays off.
DarstellungsInformation steuernummernKonvertierung(const char* schalter) {
    DarstellungsInformation d;
    d.setWert("KonvertiereSteuernummer", schalter);
    return d;
}

// Land 28 writes "13/815/08158@28" for the internal form 2813081508158.
TestDefdatenSteuernummer defdatenLand28() {
    TestDefdatenSteuernummer d;
    tamrinrules_test::TestLand land;
    // The display form has the groups 13, 815 and 08158, the last being 0815 plus check digit 8.
    // The internal form puts the country in front and a 0 after the office: 28 13 0 815 0815 8,
    // thirteen digits.
    land.formatierung.stellenFinanzamt = 2;
    land.formatierung.stellenBezirk = 3;
    land.formatierung.stellenUnterscheidungsnummer = 4;
    land.formatierung.trenner1 = "/";
    land.formatierung.trenner2 = "/";
    land.verfahren.name = "2er-Verfahren";
    // Both tables have twelve entries, one per digit ahead of the check digit. The first five, for
    // country, office and the inserted 0, are zero.
    land.verfahren.faktoren = {0, 0, 0, 0, 0, 11, 1, 2, 1, 2, 1, 2};
    land.verfahren.summanden = {0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3};
    d.laender[28] = land;
    d.finanzaemter = {2813};
    return d;
}

// GoogleTest creates a new fixture object for every test, so the recorder starts empty there, but
// not between two checks of the same test.
class FormatDefinitionVordefiniertTest : public testing::Test {
protected:
    // The context receives pointers to fixture members. A null info is replaced by the setup
    // without conversion, whereas null definition data are passed on as null.
    FormatPruefKontext kontext(const std::string& wert, bool rofo = false, bool utf8 = true,
                               const KonvertierungsInformation* info = nullptr,
                               const IDefdatenSteuernummer* defdaten = nullptr) {
        return FormatPruefKontext(wert, &feld, &ergebnis, false, info ? info : &ohneKonvertierung, defdaten, nullptr,
                                  &daten, rofo, utf8);
    }

    // Key and text vary; the rest is what a check of the fixture's field records. Comparing the
    // complete record also catches a wrong field or index.
    Befund befund(const std::string& key, const std::string& text) const {
        return Befund{true, "formalePruefung", key, "0100", {1}, -2, text, 1, {feldname}, {}, {}};
    }

    const TestIdentifier feld{"0100", {1}};
    // Must be declared after feld, because members are initialised in order of declaration and
    // this one reads it.
    const std::string feldname = testsupport::textform(feld);
    MapDaten daten;
    RecordingErgebnis ergebnis;
    const KonvertierungsInformation ohneKonvertierung{',', DarstellungsInformation(), 2018};
};

}  // namespace

TEST_F(FormatDefinitionVordefiniertTest, PropertiesFromTheRecord) {
    const MetaFormatVordefiniertEintrag eintrag{13, 13, "Steuernummer"};
    std::unique_ptr<FormatDefinitionVordefiniert> format(new FormatDefinitionVordefiniert(&eintrag));
    EXPECT_EQ("Steuernummer", boost::any_cast<std::string>(format->getWert("Feldtyp")));
    EXPECT_EQ(13, boost::any_cast<int>(format->getWert("MinLaenge")));
    EXPECT_EQ(13, boost::any_cast<int>(format->getWert("MaxLaenge")));
    // A property that is not available and a known key written in the wrong case both give an
    // empty any.
    EXPECT_TRUE(format->getWert("Muster").empty());
    EXPECT_TRUE(format->getWert("feldtyp").empty());
    EXPECT_EQ(6, format->getFormatTyp());
}

// Neighbouring values separate valid from invalid: the last digit of the IBAN changes from 0 to 1
// and that of the IDNr from 9 to 8, so the check digits no longer fit.
TEST_F(FormatDefinitionVordefiniertTest, ReportsTheTypesKeyAndText) {
    struct Case {
        const char* typ;
        std::string wert;
        int erwartet;
        std::string key;  // empty: nothing reported
        std::string text;
    };
    // This string hides the fixture member of the same name; kontext and befund still use the
    // member.
    const std::string feld = "Feld '$" + feldname + "$'";
    const Case cases[] = {
        {"IBAN", "DE89370400440532013000", 0, "", ""},
        {"IBAN", "DE89370400440532013001", 1, "ungueltigeIBAN",
         feld + ": Ungültige IBAN: Die Prüfziffernberechnung zur angegebenen IBAN führt zu einer abweichenden "
                "Prüfziffer."},
        {"BIC", "DEUTDEFF5", 1, "ungueltigeBIC",
         feld + ": Ungültiger BIC: Der formale Aufbau des angegebenen BIC ist ungültig."},
        {"IDNr", "86095742719", 0, "", ""},
        {"IDNr", "86095742718", 1, "ungueltigeIDNummer", feld + ": Ungültige Identifikationsnummer."},
        // A test identification number is reported and kept.
        {"IDNr", "01123456782", 2, "testIDNummer",
         feld + " ist eine Test-Identifikationsnummer und nur für den Testbetrieb zugelassen."},
        {"UStIdNr", "GR094259216", 1, "ungueltigeUStIDNr",
         feld + ": Ungültige UStIDNr: Die angegebene Umsatzsteuer-Identifikationsnummer ist ungültig."},
        {"DATUM_MMJJ", "13.18", 1, "ungueltigesDatumMMJJ",
         "Das Datum im Feld '$" + feldname + "$' ist nicht gültig. (Erforderliches Format: MM.JJ)."},
        {"Steuernummer", "281308150815", 1, "ungueltigeSteuernummer",
         feld + ": Sie haben eine ungültige Steuernummer angegeben."},
        // Without definition data the host-backed types pass.
        {"Bundesfinanzamtsnummer", "12", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + " " + c.wert);
        // Findings of earlier rows would otherwise be compared with the expectation of this one.
        ergebnis = RecordingErgebnis();
        FormatDefinitionVordefiniert format(0, 0, c.typ);
        FormatPruefKontext k = kontext(c.wert);
        EXPECT_EQ(c.erwartet, format.check(k, nullptr));
        if (c.key.empty()) {
            EXPECT_TRUE(ergebnis.getBefunde().empty());
        } else {
            EXPECT_EQ(std::vector<Befund>{befund(c.key, c.text)}, ergebnis.getBefunde());
        }
    }
}

// Message encoding follows the data: with utf8 off, the ü is the single byte FC instead of the
// pair C3 BC.
TEST_F(FormatDefinitionVordefiniertTest, MessagesInIso885915ForDataThatAreNotUtf8) {
    FormatDefinitionVordefiniert format(11, 11, "IDNr");
    FormatPruefKontext k = kontext("86095742718", false, false);
    EXPECT_EQ(1, format.check(k, nullptr));
    ASSERT_EQ(1u, ergebnis.getBefunde().size());
    EXPECT_EQ("Feld '$" + feldname + "$': Ung\xFCltige Identifikationsnummer.", ergebnis.getBefunde()[0].text);
}

// Definition data are supplied and the value is wrong for the four types, so the result 0 comes
// from the mode and not from missing data.
TEST_F(FormatDefinitionVordefiniertTest, RofoModeSkipsTheHostBackedTypes) {
    TestDefdatenSteuernummer defdaten = defdatenLand28();
    for (const char* typ : {"Steuernummer", "Bundesfinanzamtsnummer", "Bundessteuernummer", "Laenderkuerzel"}) {
        SCOPED_TRACE(typ);
        FormatDefinitionVordefiniert format(0, 0, typ);
        FormatPruefKontext k = kontext("kein gueltiger Wert", true, true, nullptr, &defdaten);
        EXPECT_EQ(0, format.check(k, nullptr));
    }
    EXPECT_TRUE(ergebnis.getBefunde().empty());

    // An IBAN is still verified in this mode. The recorder is empty up to here, so the comparison
    // sees this finding alone.
    FormatDefinitionVordefiniert iban(0, 0, "IBAN");
    FormatPruefKontext k = kontext("US8412345678901234", true);
    EXPECT_EQ(1, iban.check(k, nullptr));
    EXPECT_EQ(std::vector<Befund>{befund("ungueltigeIBAN",
                                         "Feld '$" + feldname +
                                             "$': Ungültige IBAN: Der angegebene Ländercode ist ungültig oder wird "
                                             "aktuell im TAMRIN-Verfahren nicht unterstützt.")},
              ergebnis.getBefunde());
}

// Conversion has to come first, because the verifier expects the internal form. The recorder is
// not reset between the steps, so the list compared further down holds the findings of two failed
// checks in sequence.
TEST_F(FormatDefinitionVordefiniertTest, TaxNumbersInDisplayFormAreConvertedBeforeTheCheck) {
    const TestDefdatenSteuernummer defdaten = defdatenLand28();
    const KonvertierungsInformation an(',', steuernummernKonvertierung("j"), 2018);
    FormatDefinitionVordefiniert format(13, 13, "Steuernummer");

    FormatPruefKontext gueltig = kontext("13/815/08158@28", false, true, &an, &defdaten);
    EXPECT_EQ(0, format.check(gueltig, nullptr));
    EXPECT_TRUE(ergebnis.getBefunde().empty());

    // A converted number with a wrong check digit fails the verifier.
    FormatPruefKontext falschePruefziffer = kontext("13/815/08159@28", false, true, &an, &defdaten);
    // The digits become 2813081508159, with a 9 in place of the check digit 8.
    EXPECT_EQ(1, format.check(falschePruefziffer, nullptr));

    // A failed conversion is reported with its own text; the verifier does not run.
    defdaten.verfahrensAnfragen.clear();
    // Hyphens do not match the "/" separators of country 28, so the conversion fails. With utf8
    // off, its message carries a single-byte ü.
    FormatPruefKontext unpassend = kontext("13-815-08158@28", false, false, &an, &defdaten);
    EXPECT_EQ(1, format.check(unpassend, nullptr));
    EXPECT_TRUE(defdaten.verfahrensAnfragen.empty());
    const std::vector<Befund> erwartet = {
        befund("ungueltigeSteuernummer", "Feld '$" + feldname + "$': Sie haben eine ungültige Steuernummer angegeben."),
        befund("ungueltigeSteuernummer",
               "Feld '$" + feldname + "$': Sie haben eine ung\xFCltige Steuernummer angegeben."),
    };
    EXPECT_EQ(erwartet, ergebnis.getBefunde());

    // A display value without "@" cannot be converted: the verifier's exception passes.
    FormatPruefKontext ohneLand = kontext("13/815/08158", false, true, &an, &defdaten);
    EXPECT_THROW(format.check(ohneLand, nullptr), std::runtime_error);

    // "J" is not "j": nothing is converted and the display form fails the syntax.
    const KonvertierungsInformation aus(',', steuernummernKonvertierung("J"), 2018);
    FormatPruefKontext nichtKonvertiert = kontext("13/815/08158@28", false, true, &aus, &defdaten);
    EXPECT_EQ(1, format.check(nichtKonvertiert, nullptr));
}

// Limits are inclusive and apply once the address itself is accepted. With 5 to 10 allowed,
// "ab@cd" has 5 characters and passes, "a@b" has 3 and "abcdefg@hij" has 11. "abcdefghijkl" is too
// long as well with 12, yet the missing "@" decides the message.
TEST_F(FormatDefinitionVordefiniertTest, EmailLengthLimits) {
    FormatDefinitionVordefiniert format(5, 10, "EMail");
    struct Case {
        std::string wert;
        bool utf8;
        int erwartet;
        std::string key;
        std::string text;
    };
    const Case cases[] = {
        {"ab@cd", true, 0, "", ""},
        {"abcdef@gh", true, 0, "", ""},
        {"a@b", true, 1, "stringZuKurz", "Das Feld '$" + feldname + "$' muss mindestens 5 Zeichen enthalten."},
        {"abcdefg@hij", true, 1, "stringZuLang", "Das Feld '$" + feldname + "$' darf maximal 10 Zeichen enthalten."},
        // An invalid address is reported as such, not by its length.
        {"abcdefghijkl", true, 1, "ungueltigeEmail", "Feld '$" + feldname + "$': ungültige E-Mail-Adresse."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wert);
        ergebnis = RecordingErgebnis();
        FormatPruefKontext k = kontext(c.wert, false, c.utf8);
        EXPECT_EQ(c.erwartet, format.check(k, nullptr));
        if (c.key.empty()) {
            EXPECT_TRUE(ergebnis.getBefunde().empty());
        } else {
            EXPECT_EQ(std::vector<Befund>{befund(c.key, c.text)}, ergebnis.getBefunde());
        }
    }
    // No limits, no length check.
    FormatDefinitionVordefiniert ohneGrenzen(0, 0, "EMail");
    FormatPruefKontext lang = kontext(std::string(200, 'a') + "@b");
    EXPECT_EQ(0, ohneGrenzen.check(lang, nullptr));
}

// checkWert takes no context and answers 0 or 1 here. The test identification number, which gives
// 2 in a full check, cannot be told apart from a wrong one by this result.
TEST_F(FormatDefinitionVordefiniertTest, CheckWertNeverReports) {
    struct Case {
        const char* typ;
        std::string wert;
        int erwartet;
    };
    const Case cases[] = {
        {"IDNr", "86095742719", 0},
        {"IDNr", "86095742718", 1},
        {"IDNr", "01123456782", 1},  // the test number is not valid here
        {"IBAN", "DE89370400440532013000", 0},
        {"Steuernummer", "13/815/08158@28", 1},  // nothing is converted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + " " + c.wert);
        FormatDefinitionVordefiniert format(0, 0, c.typ);
        // A tax number has to arrive in internal form, since the conversion step belongs to check.
        EXPECT_EQ(c.erwartet, format.checkWert(c.wert, nullptr));
    }
    EXPECT_TRUE(ergebnis.getBefunde().empty());
}

// The constructor accepts an unknown name, and the error surfaces once a verifier is needed. Round
// 0 goes through check and round 1 through checkWert; both must throw the same message.
TEST_F(FormatDefinitionVordefiniertTest, UnknownTypeName) {
    FormatDefinitionVordefiniert format(0, 0, "Kontonummer");
    FormatPruefKontext k = kontext("123");
    for (int versuch = 0; versuch < 2; ++versuch) {
        try {
            if (versuch == 0) {
                format.check(k, nullptr);
            } else {
                format.checkWert("123", nullptr);
            }
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Ungueltiger Vordefinierter Typ", e.what());
        }
    }
    EXPECT_TRUE(ergebnis.getBefunde().empty());
    // Converting looks up the verifier of the tax-number types only.
    EXPECT_EQ("123", format.konvertiere("123", ohneKonvertierung, true, nullptr));

    FeldtypRegistry registry("Kontonummer");
    // The key for code 705 is found even though the type name is unknown, whereas code 1 has no
    // key and throws.
    EXPECT_EQ("testIDNummer", registry.getFehlerKey(705));
    try {
        registry.getFehlerKey(1);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("FeldtypName nicht unterstuetzt!", e.what());
    }
}

// true converts to the display form and false back, so the first two calls are inverse to one
// another. A value that cannot be converted comes back unchanged, so the result alone does not
// tell a caller about the failure.
TEST_F(FormatDefinitionVordefiniertTest, Konvertiere) {
    const TestDefdatenSteuernummer defdaten = defdatenLand28();
    const KonvertierungsInformation an(',', steuernummernKonvertierung("j"), 2018);
    FormatDefinitionVordefiniert steuernummer(13, 13, "Steuernummer");
    EXPECT_EQ("13/815/08158@28", steuernummer.konvertiere("2813081508158", an, true, &defdaten));
    EXPECT_EQ("2813081508158", steuernummer.konvertiere("13/815/08158@28", an, false, &defdaten));
    // A failed conversion keeps the value; its message is dropped.
    EXPECT_EQ("2813081508159", steuernummer.konvertiere("2813081508159", an, true, &defdaten));
    EXPECT_EQ("", steuernummer.konvertiere("", an, true, &defdaten));
    EXPECT_EQ("2813081508158", steuernummer.konvertiere("2813081508158", ohneKonvertierung, true, &defdaten));

    // The registry returns value and message as a pair, which makes the reason visible that the
    // definition drops. On failure the first half still holds the input.
    FeldtypRegistry registry("Steuernummer");
    EXPECT_EQ(std::make_pair(std::string(), std::string("Wert mit der Laenge 0 wird nicht konvertiert.")),
              registry.konvertiere("", an, true, &defdaten));
    EXPECT_EQ(std::make_pair(std::string("2813081508159"), std::string("Konvertiere nur gültige Steuernummmern.")),
              registry.konvertiere("2813081508159", an, true, &defdaten));

    FormatDefinitionVordefiniert iban(0, 0, "IBAN");
    // Lower case and the blank survive although the switch is on: it concerns tax numbers, and an
    // IBAN is not normalised here.
    EXPECT_EQ("de89 3704", iban.konvertiere("de89 3704", an, true, &defdaten));
}

// Case is ignored, so "abd" sorts after "ABC" because of the third letter. If one text is a prefix
// of the other, the shorter comes first, and the empty text precedes "A". In the umlaut row, C3 is
// -61 as a signed byte and lies below the letter.
TEST_F(FormatDefinitionVordefiniertTest, VergleicheIgnoresCase) {
    FormatDefinitionVordefiniert format(0, 0, "BIC");
    struct Case {
        std::string a, b;
        int erwartet;
    };
    const Case cases[] = {
        {"DEUTDEFF", "deutdeff", 0},
        {"ABC", "ABD", -1},
        {"abd", "ABC", 1},
        {"AB", "ABC", -1},
        {"ABC", "AB", 1},
        {"", "", 0},
        {"", "A", -1},
        // Bytes compare as signed numbers: a non-ASCII byte sorts first.
        {"\xC3\xA4", "A", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(c.erwartet, format.vergleiche(c.a, c.b));
    }
}

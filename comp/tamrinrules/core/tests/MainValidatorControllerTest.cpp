// The rule context of a run: findings with their external occurrence and
// expanded message, hint and error routing, evaluation failures, formal
// errors of preliminary rules, application conditions and the preparation of
// a partial rules phase.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/core/CheckCommand.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/TamrinRulesException.h"
#include "tamrinrules/core/tests/LaufTestFakes.h"
#include "tamrinrules/core/tests/RegelsatzFakes.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

using namespace tamrinrules_37_0;
using lauftest::LaufMeta;
using lauftest::SkriptFormat;
using lauftest::TestBedingung;
using testsupport::Befund;
using testsupport::MapDaten;
using testsupport::RecordingErgebnis;
using testsupport::RecordingLogger;
using Level = RecordingLogger::Level;

// Expected in this form when the run works in UTF-8 and when a text could not be converted to the
// target encoding.
const char* const PRAEFIX = "Es trat ein Fehler beim Auswerten der Datenprüfung auf: ";

// Position 0 of the list is the sub-area, with -2 for none; the container indices follow. A
// placeholder "$#n$" therefore reads position n+1: in {5, 2, 3} "$#0$" is 2, "$#1$" is 3 and
// "$#-1$" is the sub-area 5. A position past the end gives -2. The second argument is the semantic
// value of the state.
IterationState zustand(const std::vector<int>& indizes, const std::string& semantisch = "") {
    return IterationState(indizes, semantisch);
}

// Converts "GmbH" into "intern:GmbH"; "KG" is formally invalid.
class WandelnderFeld : public coretest::FakeFeld {
public:
    WandelnderFeld() : FakeFeld("RF", "/F/RF") {}
    // The prefix shows which flag the caller passed: the placeholder test expects "intern:GmbH",
    // so the value has to arrive with bereitsIntern set. The exception for "KG" lets a test see
    // what becomes of a value that cannot be converted.
    std::string konvertiereInIntern(const std::string& wert, const DarstellungsInformation&, bool bereitsIntern,
                                    const IDefdatenSteuernummer*) const override {
        if (wert == "KG") throw FormalUngueltigException("ungueltig");
        return (bereitsIntern ? "intern:" : "anzeige:") + wert;
    }
};

// A command of the run with the mode given.
struct Kommando : CheckCommand {
    Kommando(const ValidierungsModus& modus, IMetaDataValidierung* meta, ILogger* logger)
        : CheckCommand(nullptr, modus, meta, logger) {}
};

// Sets up one rule set and one input for the tests and runs the formal phase over it before each
// of them. Findings of that phase go to formal, so ergebnis holds just what the controller under
// test reports. The order of the members matters, both for construction and for destruction.
class MainValidatorControllerTest : public ::testing::Test {
protected:
    // The enumeration entry refers to the arrays werte, kategorieNamen and kategorieWerte, and the
    // format is created from the entry. The members are therefore declared in this order: arrays,
    // entry, format.
    MainValidatorControllerTest()
        : logger(true),
          rechtsformEintrag{"", werte, nullptr, kategorieNamen, kategorieWerte, ""},
          rechtsform(createFormatDefinition(7, &rechtsformEintrag)) {
        // The limits {99, 5} allow 99 forms with 5 rows each; maxZeilen repeats the 5 for the row
        // query.
        meta.feld("A", "/F/Abschnitt/A", {99, 5});
        meta.maxZeilen["A"] = 5;
        // The one field with sub-areas, up to 9 of them; the others keep the default -2.
        meta.feld("U", "/U/Abschnitt/U", {1, 1}, 9);
        meta.feld("RF", "/F/RF", {99, 1});
        // RF needs both entries: the format supplies the categories for "->Gruppe", the meta field
        // the conversion for ".Wert".
        meta.formate["RF"] = rechtsform.get();
        meta.metaFelder["RF"] = &rechtsformFeld;
        meta.feld("S", "/F/S", {1, 2});
        meta.formate["S"] = &skript;
        meta.feld("O", "/F/O", {1, 1});
        meta.behaelter("/F", {99});
        meta.behaelter("/F/Abschnitt", {99, 5});
        meta.behaelter("/U", {1});
        meta.behaelter("/U/Abschnitt", {1, 1});
        meta.behaelter("/A", {9});
        meta.behaelter("/A/B", {9, 9});
        // NAME is the index field of "/A/B", so its value selects an instance of that container.
        // "/A/B" already has its index limits from behaelter(), which this call does not set.
        meta.indexFeld("NAME", "/A/B/NAME", {9, 9, 1});
        meta.feld("WERT", "/A/B/WERT", {9, 9, 1});

        daten.setze("/F/Abschnitt/A", {1, 3}, -2, "300");
        // Sub-area 7 is set before 3, yet the tests expect the run to number 3 as 1 and 7 as 2.
        // The internal numbers thus do not follow the order of these two calls.
        daten.setze("/U/Abschnitt/U", {1, 1}, 7, "sieben");
        daten.setze("/U/Abschnitt/U", {1, 1}, 3, "drei");
        daten.setze("/F/RF", {2, 1}, -2, "GmbH");
        daten.setze("/F/S", {1, 1}, -2, "abc");
        // The value sits in instance 3, so a placeholder asking for "Mueller" gives 3, while
        // "Zander" occurs nowhere and gives "?".
        daten.setze("/A/B/NAME", {1, 3, 1}, -2, "Mueller");
        // The one value that is to fail the formal check; the condition test expects exactly this
        // occurrence in its list of faulty fields.
        daten.setze("/F/Abschnitt/A", {1, 4}, -2, " kaputt");
        starte(ValidierungsModus());
    }

    // Replaces the whole run, for instance after a change of mode or meta view. The data and
    // conditions must be in the store before the formal phase runs, and the controller comes last
    // because it is built from the command's parts. The findings in ergebnis are not cleared; a
    // test that starts again does that itself where it matters.
    void starte(const ValidierungsModus& modus) {
        // The old controller was built on the old command's store and mode, so it goes before the
        // command is replaced.
        kontext.reset();
        kommando.reset(new Kommando(modus, &meta, &logger));
        kommando->getRuntimeDataStore().setDaten(&daten);
        kommando->getRuntimeDataStore().setApplikationsBedingungen({{"Bed", &bedingung}});
        kommando->formalePruefung(nullptr, &formal);
        kontext.reset(new MainValidatorController(&ergebnis, kommando->getRuntimeDataStore(), kommando->getLogger(),
                                                  kommando->getModus(), &meta, kommando.get()));
        // A default rule that reports errors; tests that need another rule, hints or the USB flag
        // set it again.
        kontext->setAktuelleRegel("/F/Abschnitt/R1", 0, 0);
        // Drops the log lines of the setup, so that a test can compare complete lists of lines.
        logger.leere();
    }
    // Asks the command anew at each call. A reference kept across starte() would belong to a
    // destroyed command.
    RuntimeDataStore& store() { return kommando->getRuntimeDataStore(); }

    const char* const werte[3] = {"GmbH", "KG", nullptr};
    const char* const kategorieNamen[2] = {"Gruppe", nullptr};
    // Matched to werte by position: "GmbH" is a "Kapitalgesellschaft", "KG" a
    // "Personengesellschaft".
    const char* const kategorieWerte[2] = {"Kapitalgesellschaft", "Personengesellschaft"};
    LaufMeta meta;
    RecordingLogger logger;
    MetaFormatEnumerationEintrag rechtsformEintrag;
    std::unique_ptr<IFormatDefinition> rechtsform;
    WandelnderFeld rechtsformFeld;
    SkriptFormat skript;
    MapDaten daten;
    TestBedingung bedingung;
    RecordingErgebnis formal;
    RecordingErgebnis ergebnis;
    std::unique_ptr<Kommando> kommando;
    // Declared after kommando and so destroyed before it, the same order that starte() keeps.
    std::unique_ptr<MainValidatorController> kontext;
};

// Checks the expansion of messages alone, without a finding. The table fixes the edge cases: a
// shifted index stops at 0, so with last index 3 "-1" gives 2, "-5" gives 0 and "+2" gives 5. In
// "$#7+2$" the 7 selects nothing, the last index 4 gives 6. For index(RF) the state {-2, 2, 7}
// reads RF[2][1]. Where there is no value, the semantic value "KG" stands in for the category, but
// ".Wert" stays empty because its conversion throws.
TEST_F(MainValidatorControllerTest, Platzhalter) {
    struct Fall {
        const char* meldung;
        IterationState zustand;
        const char* erwartet;
    };
    // In a template such as "$A@-2@1@e$" the parts after the name are the sub-area and the
    // indices, and "e" takes the number at the same place of the state: {-2, 1, 3} leads to
    // A[1][3]. A template without ".Wert" or "->" leaves the occurrence between "$" signs in the
    // text.
    const Fall faelle[] = {
        // without placeholder / a "$" of its own
        {"Kein Platzhalter.", zustand({-2, 1, 1}), "Kein Platzhalter."},
        {"Betrag in $$: 5", zustand({-2, 1, 1}), "Betrag in $: 5"},
        {"Ende$", zustand({-2, 1, 1}), "Ende$"},
        {"", zustand({-2, 1, 1}), ""},
        // the person of a joint declaration
        {"$#LfdNr.AnlageNBez$", zustand({-2, 1, 1}), "steuerpflichtige Person/Ehemann/Person A"},
        {"fuer $ #LfdNr.AnlageNBez $", zustand({-2, 2, 1}), "fuer Ehefrau/Person B"},
        {"[$#LfdNr.AnlageNBez$]", zustand({-2, 3, 1}), "[]"},
        // the sub-area as the input numbers it (3 came first, so 7 is internally 2)
        {"USB $#Usb$", zustand({2, 1, 1}), "USB 7"},
        {"USB $#Usb$", zustand({1, 1, 1}), "USB 3"},
        {"USB $#Usb$", zustand({-2, 1, 1}), "USB 0"},
        // the last index shifted
        {"$#1-1$ $#1-5$ $#1+2$", zustand({-2, 1, 3}), "2 0 5"},
        {"$#7+2$", zustand({-2, 4}), "6"},
        // an index of the state
        {"Zeile $#1$ von $#0$ in $#-1$", zustand({5, 2, 3}), "Zeile 3 von 2 in 5"},
        {"$#4$", zustand({5, 2, 3}), "-2"},
        // the instance of a semantic value
        {"$#WERT@-2@1@-6#\"Mueller\"$", zustand({-2, 1, 1}), "3"},
        {"$#WERT@-2@1@-6#\"Zander\"$", zustand({-2, 1, 1}), "?"},
        // index(f): the value of f at the state's indices, last one 1
        {"$index(RF).Wert$", zustand({-2, 2, 7}), "intern:GmbH"},
        {"$index(RF)->Gruppe$", zustand({-2, 2, 7}), "Kapitalgesellschaft"},
        {"[$index(RF)->Gruppe$]", zustand({-2, 3, 1}), "[]"},
        {"[$index(RF).Wert$]", zustand({-2, 3, 1}, "KG"), "[]"},
        {"$index(RF)->Gruppe$", zustand({-2, 3, 1}, "KG"), "Personengesellschaft"},
        // a template: value, default text, text form of the occurrence, category
        {"$S@-2@1@e.Wert$", zustand({-2, 1, 1}), "abc"},
        {"[$S@-2@1@e.Wert$]", zustand({-2, 1, 2}), "[null-text]"},
        {"[$O@-2@1@1.Wert$]", zustand({-2, 1, 1}), "[]"},
        {"Feld $A@-2@1@e$", zustand({-2, 1, 3}), "Feld $/F/Abschnitt/A[1][3]$"},
        // the sub-area as the finding names it (USB flag 0 here: the state's)
        {"Feld $U@e@1@1$", zustand({2, 1, 1}), "Feld $(2)/U/Abschnitt/U[1][1]$"},
        {"$RF@-2@e@1->Gruppe$", zustand({-2, 2, 1}), "Kapitalgesellschaft"},
        {"[$RF@-2@e@1->Gruppe$]", zustand({-2, 1, 1}), "[]"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        // An exception is noted as a failure of this case alone, and the remaining cases still
        // run.
        try {
            EXPECT_EQ(fall.erwartet, kontext->ersetzePlatzhalter(fall.meldung, fall.zustand));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// One flag of the current rule decides between error and hint; the finding is otherwise the same,
// and just the debug line differs. State {-2, 1, 3} leads to A[1][3] with the value 300, hence
// "Zeile 3 mit 300".
TEST_F(MainValidatorControllerTest, FehlerUndHinweiseMitIhrenLogzeilen) {
    struct Fall {
        int istHinweis;
        bool istFehler;
        const char* debug;
    };
    for (const Fall& fall : {Fall{0, true, "Fuege Fehler ein"}, Fall{1, false, "Fuege Hinweis ein"}}) {
        SCOPED_TRACE(fall.debug);
        // Emptied by assignment, because the controller was given the address of this object and
        // goes on reporting into it.
        ergebnis = RecordingErgebnis();
        logger.leere();
        kontext->setAktuelleRegel("/F/Abschnitt/R1", fall.istHinweis, 0);
        kontext->addErgebnis("A", zustand({-2, 1, 3}), "4711", "Zeile $#1$ mit $A@-2@1@e.Wert$ ist falsch.");
        EXPECT_EQ((std::vector<Befund>{{fall.istFehler,
                                        "/F/Abschnitt/R1",
                                        "4711",
                                        "/F/Abschnitt/A",
                                        {1, 3},
                                        -2,
                                        "Zeile 3 mit 300 ist falsch.",
                                        1,
                                        {},
                                        {},
                                        {}}}),
                  ergebnis.getBefunde());
        // Compares the complete list, so an additional line at this level fails the test as well.
        EXPECT_EQ(std::vector<std::string>{fall.debug}, logger.getTexte(Level::Debug));
        EXPECT_EQ(std::vector<std::string>{"Regel '/F/Abschnitt/R1' feuert fuer '/F/Abschnitt/A[1][3]'"},
                  logger.getTexte(Level::Info));
    }
}

// A lasting name is referred to; a name set by copy afterwards replaces it,
// also in the findings.
TEST_F(MainValidatorControllerTest, DerNameDerAktuellenRegelInBeidenFormen) {
    static const std::string bleibend("/F/Abschnitt/R2");
    kontext->setAktuelleRegelStatisch(bleibend, 0, 0);
    // Compares addresses: the static form must refer to the caller's string and not copy it. That
    // is why the name here is a static object.
    EXPECT_EQ(&bleibend, &kontext->getAktuelleRegel());
    kontext->addErgebnis("A", zustand({-2, 1, 3}), "4711", "m");
    // The temporary is gone after this statement, so the checks that follow hold only if the
    // controller has kept its own copy.
    kontext->setAktuelleRegel(std::string("/F/Abschnitt/R1"), 0, 0);
    EXPECT_EQ("/F/Abschnitt/R1", kontext->getAktuelleRegel());
    kontext->addErgebnis("A", zustand({-2, 1, 3}), "4712", "m");
    // Going back to the lasting name must also displace the copied one; the third finding shows
    // whether it does.
    kontext->setAktuelleRegelStatisch(bleibend, 0, 0);
    kontext->addErgebnis("A", zustand({-2, 1, 3}), "4713", "m");
    std::vector<std::string> regeln;
    for (const Befund& b : ergebnis.getBefunde()) regeln.push_back(b.regel);
    EXPECT_EQ((std::vector<std::string>{"/F/Abschnitt/R2", "/F/Abschnitt/R1", "/F/Abschnitt/R2"}), regeln);
}

// The input's sub-areas 3 and 7 are the run's 1 and 2 (see the "#Usb"
// placeholder above): USB flag 1 names the sub-area as the input numbers it,
// flag 0 keeps the state's number.
TEST_F(MainValidatorControllerTest, UsbDesBefundsNachUsbFlag) {
    struct Fall {
        int ohneUsb;
        const char* feld;
        IterationState zustand;
        int usb;
    };
    // The last two cases have no sub-area: -2 stays -2 with either flag and is not looked up among
    // the input's numbers.
    const Fall faelle[] = {
        {1, "U", zustand({2, 1, 1}), 7}, {1, "U", zustand({1, 1, 1}), 3},   {0, "U", zustand({2, 1, 1}), 2},
        {0, "U", zustand({1, 1, 1}), 1}, {0, "A", zustand({-2, 1, 1}), -2}, {1, "A", zustand({-2, 1, 1}), -2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.feld) + " " + std::to_string(fall.ohneUsb) + " " +
                     std::to_string(fall.zustand.getIndex(0)));
        ergebnis = RecordingErgebnis();
        kontext->setAktuelleRegel("/U/R", 0, fall.ohneUsb);
        kontext->addErgebnis(fall.feld, fall.zustand, "1", "m $U@e@1@1$");
        // ASSERT and not EXPECT, since the lines below read element 0.
        ASSERT_EQ(1u, ergebnis.getBefunde().size());
        EXPECT_EQ(fall.usb, ergebnis.getBefunde()[0].usb);
        // a placeholder naming an occurrence names its sub-area the same way
        if (fall.usb != -2) {
            EXPECT_EQ("m $(" + std::to_string(fall.usb) + ")/U/Abschnitt/U[1][1]$", ergebnis.getBefunde()[0].text);
        }
    }
}

// Shows how the referenced fields of a rule become occurrences of the current state. With {-2, 1,
// 2} the index -1 of A takes the state's row and gives A[1][2], while S[1][1] is fixed and stays.
// For WERT no instance has the name "Zander": its open index is written as -5, and the field is
// listed a second time among the open ones.
TEST_F(MainValidatorControllerTest, ReferenzierteFelderUndFehlendeInstanzen) {
    const RtInternalIdentifier zeile("A", {1, -1}, -2);
    const RtInternalIdentifier fest("S", {1, 1}, -2);
    const RtInternalIdentifier ohneInstanz("WERT", {1, -4, 1}, -2, "", SemanticIndexSpec("Zander"));
    meta.referenzen["/F/Abschnitt/R1"] = {&zeile, &fest, &ohneInstanz};
    kontext->addErgebnis("A", zustand({-2, 1, 2}), "1", "m");
    ASSERT_EQ(1u, ergebnis.getBefunde().size());
    const Befund& befund = ergebnis.getBefunde()[0];
    // Expected in the order of the paths. The set in referenzen is ordered by pointer and so
    // cannot supply this order.
    EXPECT_EQ((std::vector<std::string>{"/A/B/WERT[1][-5][1]", "/F/Abschnitt/A[1][2]", "/F/S[1][1]"}),
              befund.referenzierteFelder);
    EXPECT_TRUE(befund.zweite.empty());
    EXPECT_EQ(std::vector<std::string>{"/A/B/WERT[1][-5][1]"}, befund.offeneFelder);
}

// An evaluation failure follows the hint flag of the current rule, so with 1 it is reported as a
// hint and not as an error. The exception's text is appended to the prefix and its placeholders
// are expanded: "$#1$" in {-2, 1, 1} is 1.
TEST_F(MainValidatorControllerTest, Auswertungsfehler) {
    kontext->setAktuelleRegel("/F/Abschnitt/R2", 1, 0);
    kontext->addAuswertungsfehler("A", zustand({-2, 1, 1}), "40", std::runtime_error("Wert in Zeile $#1$"));
    // A failure text that quotes data with a "$" and cannot be expanded is
    // reported as it stands.
    kontext->addAuswertungsfehler("A", zustand({-2, 1, 1}), "41", std::runtime_error("Wert '$x' ungueltig"));
    EXPECT_EQ((std::vector<Befund>{{false,
                                    "/F/Abschnitt/R2",
                                    "40",
                                    "/F/Abschnitt/A",
                                    {1, 1},
                                    -2,
                                    std::string(PRAEFIX) + "Wert in Zeile 1",
                                    1,
                                    {},
                                    {},
                                    {}},
                                   {false,
                                    "/F/Abschnitt/R2",
                                    "41",
                                    "/F/Abschnitt/A",
                                    {1, 1},
                                    -2,
                                    std::string(PRAEFIX) + "Wert '$x' ungueltig",
                                    1,
                                    {},
                                    {},
                                    {}}}),
              ergebnis.getBefunde());
}

TEST_F(MainValidatorControllerTest, EinNichtAufloesbarerPlatzhalterIstEinLaufzeitfehlerDerRegel) {
    // The rules catch std::runtime_error only: a message whose placeholder
    // cannot be expanded must end the rule, not the whole run.
    kontext->setAktuelleRegel("/F/Abschnitt/R1", 0, 0);
    try {
        // The "x" is neither a number nor "e", so the index cannot be determined. addErgebnis()
        // has to throw here, whereas addAuswertungsfehler() above keeps a text it cannot expand.
        kontext->addErgebnis("A", zustand({-2, 1, 1}), "40", "Feld $A@-2@x@1$");
        ADD_FAILURE() << "no exception";
    } catch (const TamrinRulesException& e) {
        // find() giving 0 means that the text starts with this phrase; what follows it is left
        // open.
        EXPECT_EQ(0, std::string(e.what()).find("Platzhalter der Meldung nicht aufloesbar: ")) << e.what();
    }
    // The message must be expanded before the finding is stored, otherwise an incomplete finding
    // would be left behind.
    EXPECT_TRUE(ergebnis.getBefunde().empty());
}

TEST_F(MainValidatorControllerTest, AuswertungsfehlerOhneUtf8InIso885915) {
    // Set before starte(), so that the new run is built with the encoding already switched.
    meta.utf8 = false;
    starte(ValidierungsModus());
    // The bytes are the euro sign in UTF-8; ISO 8859-15 has it as 0xA4, and the "ü" of the prefix
    // becomes 0xFC.
    kontext->addAuswertungsfehler("A", zustand({-2, 1, 1}), "40", std::runtime_error("Summe \xE2\x82\xAC"));
    // A text the target encoding cannot hold stays as it is.
    kontext->addAuswertungsfehler("A", zustand({-2, 1, 1}), "41", std::runtime_error("\xE2\x98\x83"));
    ASSERT_EQ(2u, ergebnis.getBefunde().size());
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow,
    // and the "f" of "fung" is one.
    EXPECT_EQ(
        "Es trat ein Fehler beim Auswerten der Datenpr\xFC"
        "fung auf: Summe \xA4",
        ergebnis.getBefunde()[0].text);
    // One character without a counterpart keeps the entire text in UTF-8, the prefix included.
    EXPECT_EQ(std::string(PRAEFIX) + "\xE2\x98\x83", ergebnis.getBefunde()[1].text);
}

// The rule kind decides whether a formal error becomes a finding: kind 2 reports it, kind 1 stays
// silent. In both cases the occurrence is marked as invalid.
TEST_F(MainValidatorControllerTest, FormalerFehlerEinerVorabregel) {
    for (const int regelart : {2, 1}) {
        SCOPED_TRACE(regelart);
        ValidierungsModus modus;
        modus.setRegelart(regelart);
        starte(modus);
        ergebnis = RecordingErgebnis();
        const RtInternalIdentifier a12("A", {1, 2}, -2);
        // Makes sure that the occurrence counts as valid beforehand, so that the last check of the
        // loop proves the effect of addFormalenFehler().
        EXPECT_TRUE(store().isGueltig(a12, false));
        kontext->addFormalenFehler("A", zustand({-2, 1, 2}), "mandatoryField", 83, 0);
        if (regelart == 2) {
            // The finding names "formalePruefung" as its rule and not the current one. Its text
            // has the field filled in, while the log line below keeps the placeholder
            // "$<fieldName>$".
            EXPECT_EQ((std::vector<Befund>{{true,
                                            "formalePruefung",
                                            "mandatoryField",
                                            "/F/Abschnitt/A",
                                            {1, 2},
                                            -2,
                                            "'$/F/Abschnitt/A[1][2]$': Das Feld muss angegeben werden.",
                                            0,
                                            {"/F/Abschnitt/A[1][2]"},
                                            {},
                                            {}}}),
                      ergebnis.getBefunde());
            EXPECT_EQ(std::vector<std::string>{"Feld </F/Abschnitt/A[1][2]> hat formalen Fehler mandatoryField: "
                                               "'$<fieldName>$': Das Feld muss angegeben werden."},
                      logger.getTexte(Level::Info));
        } else {
            EXPECT_TRUE(ergebnis.getBefunde().empty());
        }
        // Reported or not, the occurrence no longer counts as valid.
        EXPECT_FALSE(store().isGueltig(a12, false));
    }
}

TEST_F(MainValidatorControllerTest, Applikationsbedingungen) {
    kontext->setAktuelleRegel("/F/Abschnitt/R3", 0, 0);
    // Given with the run's number 2 for the sub-area; the condition must receive the input's
    // number, "(7)".
    const RtInternalIdentifier feld("U", {1, 1}, 2);
    for (const bool antwort : {true, false}) {
        bedingung.antwort = antwort;
        // Starts with a value that is neither result, so a call that does not write it is noticed.
        // The result comes back twice, as return value and in out: 0 if the condition holds, 2 if
        // not.
        int out = -1;
        EXPECT_EQ(antwort ? 0 : 2, kontext->pruefeApplikationsbedingung(out, "Bed", feld));
        EXPECT_EQ(antwort ? 0 : 2, out);
    }
    EXPECT_EQ(&daten, bedingung.daten);
    EXPECT_EQ(&logger, bedingung.logger);
    EXPECT_EQ("(7)/U/Abschnitt/U[1][1]", bedingung.feld);
    // Stays 0 as long as no partial phase has been prepared; the test of the partial phase below
    // expects 1 for the same condition.
    EXPECT_EQ(0u, bedingung.angefragt);
    // The value " kaputt" failed its check.
    EXPECT_EQ(std::vector<std::string>{"/F/Abschnitt/A[1][4]"}, bedingung.fehlerhaft);

    struct Fall {
        const char* name;
        int wirft;
        const char* text;
        bool geloggt;
    };
    // A missing condition and a throwing one both end in a ValidatorException, but just the
    // throwing one is logged as an error as well. The second column tells the condition what to
    // throw: 1 an exception with the text "kaputt", 2 one of an unknown type.
    const Fall faelle[] = {
        {"Fehlt", 0, "Applikationsbedingung 'Fehlt' für Regel '/F/Abschnitt/R3' fehlt", false},
        {"Bed", 1, "Applikationsbedingung 'Bed' in Regel '/F/Abschnitt/R3' wirft Exception: 'kaputt'.", true},
        {"Bed", 2, "Applikationsbedingung 'Bed' in Regel '/F/Abschnitt/R3' wirft unbekannte Exception", true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        logger.leere();
        bedingung.wirft = fall.wirft;
        try {
            kontext->pruefeApplikationsbedingung(fall.name, feld);
            ADD_FAILURE() << "no exception";
        } catch (const ValidatorException& e) {
            // what() and toString() must give the same complete text, without application, version
            // or data type mixed in; those have their own getters.
            EXPECT_EQ(fall.text, std::string(e.what()));
            EXPECT_EQ(fall.text, e.toString());
            EXPECT_EQ("Anw", e.getAnwendung());
            EXPECT_EQ("2018", e.getVersion());
            EXPECT_EQ("20", e.getDatenart());
        }
        EXPECT_EQ(fall.geloggt ? std::vector<std::string>{fall.text} : std::vector<std::string>(),
                  logger.getTexte(Level::Error));
    }
}

// The mask has one bit for the sub-area and one for each index after it. A bit is expected to be
// false where the selection picks one index out of several: A[1][0] fixes the form and, with 0,
// leaves the row open, which gives {true, false, true}. U[1][1] fixes no index bit, because its
// limits are {1, 1} and 1 is the sole choice.
TEST_F(MainValidatorControllerTest, TeilvalidierungBereitetDieIndexmaskeVor) {
    struct Fall {
        const char* name;
        std::set<RtInternalIdentifier> selektiert;
        std::vector<bool> bits;
    };
    const Fall faelle[] = {
        {"ein Vordruck, alle Zeilen", {RtInternalIdentifier("A", {1, 0}, -2)}, {true, false, true}},
        {"alle Vordrucke, eine Zeile", {RtInternalIdentifier("A", {0, 3}, -2)}, {true, true, false}},
        {"ein USB", {RtInternalIdentifier("U", {1, 1}, 2)}, {false, true, true}},
        {"jeder USB", {RtInternalIdentifier("U", {1, 1}, 0)}, {true, true, true}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The selection and the partial phase are kept in the store, so each case needs a new run;
        // the check for "not yet partial" would otherwise fail from the second case on.
        starte(ValidierungsModus());
        store().setSelektierteVorkommen(fall.selektiert);
        EXPECT_FALSE(store().isPartialPhase());
        // Reads the selection, so it has to be set before; the call also switches the store to the
        // partial phase.
        kontext->bereiteTeilvalidierungVor();
        const IndexMaske& maske = kontext->getUsbIndexMaske();
        std::vector<bool> bits;
        for (std::size_t i = 0; i < maske.getAnzahl(); ++i) bits.push_back(maske.isBitGesetzt(i));
        EXPECT_EQ(fall.bits, bits);
        EXPECT_TRUE(store().isPartialPhase());
    }
    // With the mask active, a condition sees the requested fields.
    const testsupport::TestIdentifier angefragt("/U/Abschnitt/U", {1, 1}, 7);
    // Continues with the run of the last case, which is already in its partial phase. The
    // requested field carries the path and the input's sub-area 7, the condition is asked with the
    // run's number 2.
    store().setAngefragteFelder({&angefragt});
    kontext->pruefeApplikationsbedingung("Bed", RtInternalIdentifier("U", {1, 1}, 2));
    EXPECT_EQ(1u, bedingung.angefragt);
}

TEST_F(MainValidatorControllerTest, RegelNichtAusgewertetUndRegelWirdGeprueft) {
    // Names the current rule, which is still the default set by starte(); regelWirdGeprueft()
    // names the rule passed to it and leaves the current one out of its line.
    kontext->regelNichtAusgewertet("USB-Indexfelder fehlen.");
    kontext->regelWirdGeprueft("/F/Abschnitt/R9");
    EXPECT_EQ(std::vector<std::string>{"Regel </F/Abschnitt/R1> wird nicht ausgewertet. USB-Indexfelder fehlen."},
              logger.getTexte(Level::Info));
    EXPECT_EQ(std::vector<std::string>{"Regel '/F/Abschnitt/R9' wird geprueft."}, logger.getTexte(Level::Trace));
}

// An exception may be copied when it is thrown, so the copy must carry its texts along.
TEST(TamrinRulesException, KopieBehaeltAlleTexte) {
    const ValidatorException original("Anw", "2018", "20", "Meldung");
    const ValidatorException kopie(original);
    // A reference to the base, as a handler for std::runtime_error would get it; what() must give
    // the message through it too.
    const std::runtime_error& alsLaufzeitfehler = kopie;
    EXPECT_STREQ("Meldung", alsLaufzeitfehler.what());
    EXPECT_EQ("Meldung", kopie.toString());
    EXPECT_EQ("Anw", kopie.getAnwendung());
    EXPECT_EQ("2018", kopie.getVersion());
    EXPECT_EQ("20", kopie.getDatenart());
}

}  // namespace

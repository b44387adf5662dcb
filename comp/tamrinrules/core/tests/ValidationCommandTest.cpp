// The validation run: the mode gate after the formal phase, the calls of the
// rule set, the selection of a partial validation (containers, unknown
// paths, one identifier per field path, sub-area flags, the group closure of
// data kinds whose field names are not unique) and exceptions that pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/core/ValidationCommand.h"
#include "tamrinrules/core/tests/LaufTestFakes.h"
#include "tamrinrules/core/tests/RegelsatzFakes.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

using namespace tamrinrules_37_0;
using lauftest::LaufMeta;
using lauftest::SkriptFormat;
using lauftest::SkriptRegeln;
using testsupport::Befund;
using testsupport::MapDaten;
using testsupport::RecordingErgebnis;
using testsupport::RecordingLogger;
using testsupport::TestIdentifier;
using Level = RecordingLogger::Level;

// Compares whole lines, so a message that merely contains the text does not count.
bool enthaelt(const std::vector<std::string>& texte, const std::string& text) {
    return std::find(texte.begin(), texte.end(), text) != texte.end();
}

// Runs a ValidationCommand against scripted meta data, formats and rules, and leaves the outcome
// in the members: findings in ergebnis, log lines in logger, calls of the rule set in regeln. Form
// /F has the fields A and B, form /U has the single field U with sub-areas.
class ValidationCommandTest : public ::testing::Test {
protected:
    ValidationCommandTest() : logger(true) {
        // The lists are the maxima per index: up to 99 form instances with 5 lines each. U allows
        // one of each but up to 9 sub-areas.
        meta.feld("A", "/F/Abschnitt/A", {99, 5});
        meta.feld("B", "/F/Abschnitt/B", {99, 5});
        meta.feld("U", "/U/Abschnitt/U", {1, 1}, 9);
        for (const char* c : {"/F", "/U"}) meta.behaelter(c, {99});
        for (const char* c : {"/F/Abschnitt", "/U/Abschnitt"}) meta.behaelter(c, {99, 5});
        // These two maps let a request for the container /F be resolved down to A and B. A
        // container left out here has no known content.
        meta.unterContainer["/F"] = {"/F/Abschnitt"};
        meta.containerFelder["/F/Abschnitt"] = {"A", "B"};
        meta.formate["A"] = &format;
    }

    void pruefeAlles() {
        // The command is gone after this call, so a test can look only at what the run left in the
        // members.
        ValidationCommand lauf(&regeln, modus, &meta, &logger);
        lauf.checkAll(&daten, {}, &ergebnis);
    }

    // A partial validation; the run stays for the test to look into.
    ValidationCommand& pruefeTeil(const std::vector<TestIdentifier>& angefragt) {
        // The run receives pointers to the requested identifiers. They are copied into a member so
        // that they live on for as long as the run kept in lauf.
        angefragte = angefragt;
        std::set<const IIdentifier*> felder;
        for (const TestIdentifier& feld : angefragte) felder.insert(&feld);
        // This destroys the previous run. References into it, such as a store fetched from an
        // earlier call, are invalid from here on.
        lauf.reset(new ValidationCommand(&regeln, modus, &meta, &logger));
        lauf->check(&daten, felder, {}, &ergebnis);
        return *lauf;
    }

    LaufMeta meta;
    SkriptFormat format;
    SkriptRegeln regeln;
    ValidierungsModus modus;
    MapDaten daten;
    RecordingErgebnis ergebnis;
    RecordingLogger logger;
    // Backing storage for the pointers handed to check. It must not be changed while a run still
    // refers to it.
    std::vector<TestIdentifier> angefragte;
    // Declared last and therefore destroyed first, before the meta data, rules and data whose
    // addresses it was given.
    std::unique_ptr<ValidationCommand> lauf;
};

// The mode decides what happens after the formal phase: 0 always ends there, 1 ends there if the
// phase found errors, 2 goes on to the rules even then.
TEST_F(ValidationCommandTest, DasTorDerPruefungsart) {
    struct Fall {
        int pruefungsart;
        // 0 gives no finding, while 1 and 2 give one each. Of these just 1 closes the gate of mode
        // 1, as the pair 1/1 against 1/2 shows.
        int formatErgebnis;  // of the one value
        bool regelnLaufen;
        const char* info;
    };
    const Fall faelle[] = {
        {0, 0, false, "Ende der Plausibilitaetspruefung, da nur formale Pruefung."},
        {1, 1, false, "Ende der Plausibilitaetspruefung, da Fehlern in der formalen Pruefung"},
        {1, 2, true, "Starte alleRegeln"},
        {1, 0, true, "Starte alleRegeln"},
        {2, 1, true, "Starte alleRegeln"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.pruefungsart) + "/" + std::to_string(fall.formatErgebnis));
        SkriptFormat skript(fall.formatErgebnis);
        // The format is a local of this pass, so the entry has to be renewed before each run.
        meta.formate["A"] = &skript;
        // All cases share one fixture. Without clearing calls, findings and log lines, the results
        // of an earlier case would count for the next one.
        regeln.aufrufe.clear();
        ergebnis = RecordingErgebnis();
        logger.leere();
        daten.setze("/F/Abschnitt/A", {1, 1}, -2, "wert");
        modus.setPruefungsart(fall.pruefungsart);
        pruefeAlles();

        EXPECT_EQ(fall.formatErgebnis == 0 ? 0u : 1u, ergebnis.getBefunde().size());
        // The pre-check call comes before the rules. The 2 is the rule kind of a mode on which
        // none was set; the next test sets 1 and sees "regeln 1".
        const std::vector<std::string> aufrufe =
            fall.regelnLaufen ? std::vector<std::string>{"vorab", "regeln 2"} : std::vector<std::string>();
        EXPECT_EQ(aufrufe, regeln.aufrufe);
        EXPECT_TRUE(enthaelt(logger.getTexte(Level::Info), fall.info));
    }
}

TEST_F(ValidationCommandTest, StarteAlleRegelnAuchOhneInfoUndDieRegelart) {
    logger.setAlleEnabled(false);
    modus.setRegelart(1);
    pruefeAlles();
    EXPECT_EQ((std::vector<std::string>{"vorab", "regeln 1"}), regeln.aufrufe);
    // The recorder keeps lines of disabled levels too. An exact match therefore shows that this
    // one line is logged without asking for the level, while the other info lines depend on it.
    EXPECT_EQ(std::vector<std::string>{"Starte alleRegeln"}, logger.getTexte(Level::Info));
    EXPECT_TRUE(logger.getTexte(Level::Trace).empty());
}

TEST_F(ValidationCommandTest, DauerzeileNurNachEinemGanzenLauf) {
    pruefeAlles();
    const std::vector<std::string> trace = logger.getTexte(Level::Trace);
    ASSERT_FALSE(trace.empty());
    // The text must stand at the very start of the last trace line; the measured time behind it
    // varies and is not compared.
    EXPECT_EQ(0u, trace.back().find("Die Validierung der neuen Schnittstelle benoetigt : "));

    // A failure of the rule set that is no evaluation failure leaves the run
    // unchanged, for the validator to log and rethrow.
    logger.leere();
    // The callbacks in this list run inside the rule phase, so the exception comes from the middle
    // of the run.
    regeln.regeln.push_back([](MainValidatorController&) { throw std::logic_error("Regel kaputt"); });
    // The inner handler checks the message and throws again, so that EXPECT_THROW can still check
    // the type.
    EXPECT_THROW(
        {
            try {
                pruefeAlles();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ("Regel kaputt", e.what());
                throw;
            }
        },
        std::logic_error);
    // The line about the whole run must be missing after an abort. Trace lines of the phases
    // before it may well be there.
    for (const std::string& zeile : logger.getTexte(Level::Trace)) {
        EXPECT_EQ(std::string::npos, zeile.find("Die Validierung der neuen Schnittstelle")) << zeile;
    }
}

TEST_F(ValidationCommandTest, TeilvalidierungEinesContainers) {
    // Each value starts with a blank, which the formal check reports. The findings thus reveal
    // exactly which values were visited.
    for (const auto& [indizes, wert] :
         std::vector<std::pair<std::vector<int>, std::string>>{{{2, 1}, " a"}, {{2, 2}, " b"}, {{1, 1}, " c"}}) {
        daten.setze("/F/Abschnitt/A", indizes, -2, wert);
    }
    daten.setze("/F/Abschnitt/B", {2, 4}, -2, " d");
    // Requested are form instance 2 of the whole container /F and a path the meta data does not
    // know. The value of A in instance 1 is outside the selection and must not be reported,
    // despite its blank.
    ValidationCommand& teil = pruefeTeil({TestIdentifier("/F", {2}, -2), TestIdentifier("/nix", {1, 1}, -2)});

    std::vector<std::string> gemeldet;
    for (const Befund& b : ergebnis.getBefunde()) gemeldet.push_back(b.id + " " + b.referenzierteFelder.at(0));
    // The unknown path is reported with its indices set to 0, not with the requested {1, 1}, and
    // it does not stop the rest of the selection.
    EXPECT_EQ((std::vector<std::string>{"fuehrendesBlank /F/Abschnitt/A[2][1]", "fuehrendesBlank /F/Abschnitt/A[2][2]",
                                        "fuehrendesBlank /F/Abschnitt/B[2][4]", "feldUnbekannt /nix[0][0]"}),
              gemeldet);
    // The closing line says 2 although four findings were recorded, so the number cannot be read
    // as the count of all findings.
    EXPECT_TRUE(enthaelt(logger.getTexte(Level::Info),
                         "Ende der formalen Ueberpruefung fuer relevante Felder - 2 Fehler gefunden."));
    // A partial run calls the rule set once, without the "vorab" of a full run.
    EXPECT_EQ(std::vector<std::string>{"teil 2"}, regeln.aufrufe);
    ASSERT_EQ(2u, regeln.teilFelder.size());
    // The rule set gets one identifier per field name. The container request fixes the form
    // instance 2 but no line, hence {2, 0}, where 0 stands for every line.
    EXPECT_EQ(RtInternalIdentifier("A", {2, 0}, -2), regeln.teilFelder.at("A"));
    EXPECT_EQ(RtInternalIdentifier("B", {2, 0}, -2), regeln.teilFelder.at("B"));
    EXPECT_TRUE(regeln.partialPhase);
    const RuntimeDataStore& store = teil.getRuntimeDataStore();
    EXPECT_EQ(1u, store.getSelektion().at("A").size());
    // The selection lists the containers next to the fields, both the requested /F and the one
    // nested in it.
    EXPECT_EQ(1u, store.getSelektion().count("/F"));
    EXPECT_EQ(1u, store.getSelektion().count("/F/Abschnitt"));
}

TEST_F(ValidationCommandTest, EinIdentifierJeFeldpfad) {
    daten.setze("/U/Abschnitt/U", {1, 1}, 7, "sieben");
    daten.setze("/U/Abschnitt/U", {1, 1}, 3, "drei");
    struct Fall {
        const char* name;
        std::vector<TestIdentifier> angefragt;
        std::map<std::string, RtInternalIdentifier> erwartet;
    };
    // Identifiers of the same field are merged position by position: equal indices stay, differing
    // ones become 0. {1, 1} and {1, 2} give {1, 0}, {1, 1} and {3, 2} give {0, 0}, and the single
    // {1, 4} of B stays as it is. The sub-area follows the same rule.
    const Fall faelle[] = {
        {"Zeilen 1 und 2 werden Zeile 0",
         {TestIdentifier("/F/Abschnitt/A", {1, 1}), TestIdentifier("/F/Abschnitt/A", {1, 2})},
         {{"A", RtInternalIdentifier("A", {1, 0}, -2)}}},
        {"verschiedene Vordrucke und Zeilen",
         {TestIdentifier("/F/Abschnitt/A", {1, 1}), TestIdentifier("/F/Abschnitt/A", {3, 2}),
          TestIdentifier("/F/Abschnitt/B", {1, 4})},
         {{"A", RtInternalIdentifier("A", {0, 0}, -2)}, {"B", RtInternalIdentifier("B", {1, 4}, -2)}}},
        // Only the selected values are numbered: USB 7 alone is internally 1.
        {"ein USB wird intern",
         {TestIdentifier("/U/Abschnitt/U", {1, 1}, 7)},
         {{"U", RtInternalIdentifier("U", {1, 1}, 1)}}},
        {"verschiedene USBs werden 0",
         {TestIdentifier("/U/Abschnitt/U", {1, 1}, 7), TestIdentifier("/U/Abschnitt/U", {1, 1}, 3)},
         {{"U", RtInternalIdentifier("U", {1, 1}, 0)}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        pruefeTeil(fall.angefragt);
        // The request names full paths, while the rule set is given the fields under their short
        // names.
        EXPECT_EQ(fall.erwartet, regeln.teilFelder);
    }
}

TEST_F(ValidationCommandTest, UsbFlagsDerTeilvalidierung) {
    daten.setze("/U/Abschnitt/U", {1, 1}, 7, "sieben");
    daten.setze("/U/Abschnitt/U", {1, 1}, 3, "drei");
    daten.setze("/F/Abschnitt/A", {1, 1}, -2, "a");
    struct Fall {
        const char* name;
        TestIdentifier angefragt;
        bool partialUsb;
        bool uAngefragt;
    };
    // One of nine sub-areas makes the run partial in its sub-areas. Sub-area 0 asks for all of
    // them, so the flag drops and U counts as requested as a whole. A field without sub-areas
    // leaves U out entirely and the flag stays set.
    const Fall faelle[] = {
        {"ein USB von 9 moeglichen", TestIdentifier("/U/Abschnitt/U", {1, 1}, 7), true, false},
        {"jeder USB", TestIdentifier("/U/Abschnitt/U", {1, 1}, 0), false, true},
        {"Feld ohne USB", TestIdentifier("/F/Abschnitt/A", {1, 1}), true, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The store belongs to the run held in lauf and stays valid until the next call of
        // pruefeTeil.
        const RuntimeDataStore& store = pruefeTeil({fall.angefragt}).getRuntimeDataStore();
        EXPECT_EQ(fall.partialUsb, store.isPartialUsb());
        EXPECT_EQ(fall.uAngefragt, store.isPathRequested("U", regeln.maske));
        // Even the third case names a single position of A, which does not amount to the whole
        // path.
        EXPECT_FALSE(store.isPathRequested("A", regeln.maske));
    }
}

TEST_F(ValidationCommandTest, RegelnSehenNurDieAuswahlAlsGueltig) {
    daten.setze("/F/Abschnitt/A", {1, 1}, -2, "a");
    daten.setze("/F/Abschnitt/A", {2, 1}, -2, "b");
    std::vector<bool> gueltig;
    // The question is asked from inside the rule phase, where the selection is in force. Both
    // positions hold a value in the data, so a difference in the answers can come only from the
    // selection.
    regeln.regeln.push_back([&gueltig](MainValidatorController& kontext) {
        gueltig.push_back(kontext.isIdentifierGueltig(RtInternalIdentifier("A", {1, 1}, -2), false));
        gueltig.push_back(kontext.isIdentifierGueltig(RtInternalIdentifier("A", {2, 1}, -2), false));
    });
    pruefeTeil({TestIdentifier("/F/Abschnitt/A", {1, 1})});
    EXPECT_EQ((std::vector<bool>{true, false}), gueltig);
    // The formal phase stored only the selected value.
    EXPECT_FALSE(lauf->getRuntimeDataStore().hasValue(RtInternalIdentifier("A", {2, 1}, -2)));
}

TEST_F(ValidationCommandTest, TeilvalidierungHaeltAmTorAn) {
    modus.setPruefungsart(0);
    daten.setze("/F/Abschnitt/A", {1, 1}, -2, "a");
    pruefeTeil({TestIdentifier("/F/Abschnitt/A", {1, 1})});
    EXPECT_TRUE(regeln.aufrufe.empty());
    EXPECT_TRUE(enthaelt(logger.getTexte(Level::Info), "Ende der Plausibilitaetspruefung, da nur formale Pruefung."));
    // A partial run has its own wording for the duration, and the line is written even though the
    // gate ended the run before the rules.
    EXPECT_EQ(0u,
              logger.getTexte(Level::Trace).back().find("Die Teilvalidierung der neuen Schnittstelle benoetigt : "));
}

// Adds a form /G whose field names are declared not unique, the setting in which a run also works
// out which groups are selected completely. The outcome is read from the second selection of the
// store.
class GruppenTest : public ValidationCommandTest {
protected:
    GruppenTest() {
        meta.feldnamenEindeutig = false;
        meta.behaelter("/G", {9});
        // At most two groups fit into a form instance; the last two cases below depend on this
        // limit.
        meta.behaelter("/G/Gruppe", {9, 2});
        meta.feld("x", "/G/Gruppe/x", {9, 2, 1});
        meta.feld("y", "/G/Gruppe/y", {9, 2, 1});
        meta.containerFelder["/G/Gruppe"] = {"x", "y"};
        meta.unterContainer["/G"] = {"/G/Gruppe"};
    }
};

TEST_F(GruppenTest, VollstaendigAusgewaehlteGruppen) {
    using Ids = std::set<RtInternalIdentifier>;
    const auto x = [](std::vector<int> i) { return TestIdentifier("/G/Gruppe/x", i); };
    const auto y = [](std::vector<int> i) { return TestIdentifier("/G/Gruppe/y", i); };
    // Groups appear in the result as identifiers of their container path, without a sub-area.
    const auto gruppe = [](std::vector<int> i) { return RtInternalIdentifier("/G/Gruppe", i, -2); };
    struct Fall {
        const char* name;
        std::vector<TestIdentifier> angefragt;
        Ids gruppen;  // of /G/Gruppe
        Ids formen;   // of /G
    };
    // A group is complete once x and y are both selected in it. An index 0 fits any group, so x in
    // {1, 0, 1} and y in {1, 2, 1} meet in group 2. If groups 1 and 2 are both complete, the
    // maximum of 2 is reached: they merge into {1, 0}, and that in turn completes form /G[1].
    // Group 3 lies above the maximum and is dropped, which leaves {1, 1} and no complete form.
    const Fall faelle[] = {
        {"alle Mitglieder einer Gruppe", {x({1, 2, 1}), y({1, 2, 1})}, {gruppe({1, 2})}, {}},
        {"ein Mitglied fehlt", {x({1, 2, 1})}, {}, {}},
        {"x in jeder Gruppe, y in Gruppe 2", {x({1, 0, 1}), y({1, 2, 1})}, {gruppe({1, 2})}, {}},
        {"der ganze Container",
         {TestIdentifier("/G/Gruppe", {1, 0})},
         {gruppe({1, 0})},
         {RtInternalIdentifier("/G", {1}, -2)}},
        {"so viele Gruppen wie moeglich",
         {x({1, 1, 1}), y({1, 1, 1}), x({1, 2, 1}), y({1, 2, 1})},
         {gruppe({1, 0})},
         {RtInternalIdentifier("/G", {1}, -2)}},
        {"eine Gruppe ueber dem Maximum faellt weg",
         {x({1, 1, 1}), y({1, 1, 1}), x({1, 3, 1}), y({1, 3, 1})},
         {gruppe({1, 1})},
         {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const RuntimeDataStore::Selektion& zweite =
            pruefeTeil(fall.angefragt).getRuntimeDataStore().getZweiteSelektion();
        const auto g = zweite.find("/G/Gruppe");
        // A path missing from the selection is treated like one with an empty set, since both mean
        // that nothing is complete.
        EXPECT_EQ(fall.gruppen, g == zweite.end() ? Ids() : g->second);
        const auto f = zweite.find("/G");
        EXPECT_EQ(fall.formen, f == zweite.end() ? Ids() : f->second);
    }
}

}  // namespace

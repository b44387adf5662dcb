// The operators of the rule context over template lists: presence
// conditions (clamped and unclamped walks), aggregates and counts, and the
// conditions over the values of several occurrences.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/core/OccurrenceSet.h"
#include "tamrinrules/core/tests/KontextFakes.h"
#include "tamrinrules/formats/FormatDefinitionDatumBereich.h"
#include "tamrinrules/formats/FormatDefinitionZahl.h"
#include "tamrinrules/meta/TestSchalter.h"

using namespace kontexttest;

namespace {

using Vorlagen = std::vector<RtIdentifierTemplate>;

// Accepts every combination and counts them: the occurrences a walk visited.
class AllesFilter : public IterationFilter {
public:
    // Rejects nothing, yet its mere presence on a template matters: results that would be 0 become
    // 1 and counts become open, as the filter test below shows.
    bool accept(const IterationState&) override {
        ++besucht;
        return true;
    }
    // Keeps growing for as long as the fixture lives, so it must be set to 0 right before the call
    // whose visits are measured.
    long besucht = 0;
};

// GewSt1A fields A, B, C, the amount N (a number field) and the table field
// Z with 99 rows; the OHG fields O and P in instances 1 to 99999; the EMU_B
// field E in sub-areas 1 to 99999; the date ranges R (dd.MM.yyyy) and J
// (dd.MM. running into the next year).
class VorkommenTest : public ::testing::Test {
protected:
    VorkommenTest()
        : zahlFormat_(MetaFormatZahlEintrag{true, true, false, -1, -1, -1, -1, -1, -1, -1, 0, "", ""}),
          bereich_(MetaFormatDatumBereichEintrag{"dd.MM.yyyy", false, "-", 0}),
          jahreswechsel_(MetaFormatDatumBereichEintrag{"dd.MM.", false, "-", 1}) {
        // Registers fields with their highest instance and row. E alone also gets a highest
        // sub-area. Z2 is left without a format on purpose of comparison: with the same texts as Z
        // it shows how values behave when they are not numbers.
        KontextMeta& m = lauf.meta;
        for (const char* feld : {"A", "B", "C", "N", "R", "J"}) {
            m.feld(feld, std::string("/GewSt1A/Allgemeine_Angaben/") + feld, {1, 1});
        }
        m.feld("Z", "/GewSt1A/Tab/Z", {1, 99});
        m.feld("Z2", "/GewSt1A/Tab/Z2", {1, 99});
        m.feld("O", "/OHG/Angaben/O", {99999, 1});
        m.feld("P", "/OHG/Angaben/P", {99999, 1});
        m.feld("E", "/EMU_B/Beteiligter/E", {1, 1}, 99999);
        // Stores plain pointers to fixture members, so the formats have to outlive any use through
        // lauf.meta.
        m.formate["N"] = &zahlFormat_;
        m.formate["Z"] = &zahlFormat_;
        m.formate["R"] = &bereich_;
        m.formate["J"] = &jahreswechsel_;
        // Comes after the registrations. Tests call neu() again between table rows to drop the
        // stored values, and the fields and formats registered here stay in use.
        lauf.neu();
    }

    // Looks the context up on each call, which matters here because tests call lauf.neu() in the
    // middle; a reference kept across that call could point to the old context.
    TestKontext& k() { return *lauf.kontext; }
    // The two intervals are instance and row, in that order, in this and the next helpers.
    static RtIdentifierTemplate einzeln(const std::string& feld) { return vorlage(feld, {{1, 1}, {1, 1}}); }
    static RtIdentifierTemplate alleOhg(const std::string& feld) { return vorlage(feld, {{1, 99999}, {1, 1}}); }
    static RtIdentifierTemplate alleZeilen(const std::string& feld) { return vorlage(feld, {{1, 1}, {1, 99}}); }
    // The sub-area interval is a separate third argument; without it a template has no sub-area
    // level, and its occurrences carry -2 in that position.
    static RtIdentifierTemplate alleUsb(const std::string& feld) {
        return vorlage(feld, {{1, 1}, {1, 1}}, IndexInterval(1, 99999));
    }
    // The template holds a pointer to filter_, so it must not outlive the fixture, and the visits
    // of all filtered templates of a test land in one counter.
    RtIdentifierTemplate gefiltert(const RtIdentifierTemplate& v) {
        return RtIdentifierTemplateBuilder(v).setIterationFilter(&filter_).build();
    }

    // Declared before lauf, and therefore destroyed after it: the pointers that lauf.meta and the
    // templates hold stay valid until lauf is gone.
    FormatDefinitionZahl zahlFormat_;
    FormatDefinitionDatumBereich bereich_;
    FormatDefinitionDatumBereich jahreswechsel_;
    AllesFilter filter_;
    Lauf lauf;
};

// Positions are sub-area, instance and row. Templates with fixed intervals do not depend on it;
// those with -1 take the position from the state, which is why the row tests pass other states.
const IterationState EINS = zustand({-2, 1, 1});

// Applies seven conditions to the same data and compares the codes together: 0 fulfilled, 1
// fulfilled only as far as missing values allow, 2 not fulfilled. Absence on its own never gives
// more than 1 here, since a missing value might still be supplied.
TEST_F(VorkommenTest, PresenceConditionsOverPresentAbsentAndInvalidOccurrences) {
    struct Fall {
        std::string name;
        // Fills the store after lauf.neu() has emptied it; receives the run as a parameter so that
        // the lambdas need no capture.
        std::function<void(Lauf&)> daten;
        Vorlagen vorlagen;
        // alleVorhanden, alleNichtVorhanden, mindestensEinerVorhanden,
        // mindestensEinerNichtVorhanden, nichtGemeinsamVorhanden,
        // mehrAlsEinerVorhanden, nichtGenauEinerVorhanden
        std::vector<int> erwartet;
    };
    const auto nichts = [](Lauf&) {};
    // An empty list fulfils alleVorhanden outright, as nothing is lacking, while
    // alleNichtVorhanden and nichtGenauEinerVorhanden reach only 1.
    const std::vector<Fall> faelle = {
        {"leere Liste", nichts, {}, {0, 1, 2, 2, 2, 2, 1}},
        {"A vorhanden",
         [](Lauf& l) {
             l.wert("A", {1, 1}, "1");
         },
         {einzeln("A")},
         {0, 2, 0, 2, 2, 2, 2}},
        {"A fehlt", nichts, {einzeln("A")}, {2, 1, 2, 1, 2, 2, 1}},
        // A marked occurrence is neither present nor absent.
        {"A fehlerhaft",
         [](Lauf& l) {
             // All seven codes are 2: the mark blocks the conditions that ask for a value as well
             // as those that ask for its absence.
             l.fehlerhaft("A", {1, 1});
         },
         {einzeln("A")},
         {2, 2, 2, 2, 2, 2, 2}},
        {"A vorhanden, B fehlt",
         [](Lauf& l) {
             // One present value settles mindestensEinerVorhanden (0). The conditions that rest on
             // the absence of B give 1, and nichtGenauEinerVorhanden is 2 because exactly one is
             // present.
             l.wert("A", {1, 1}, "1");
         },
         {einzeln("A"), einzeln("B")},
         {2, 2, 0, 1, 1, 2, 2}},
        {"A und B vorhanden",
         [](Lauf& l) {
             l.wert("A", {1, 1}, "1");
             l.wert("B", {1, 1}, "2");
         },
         {einzeln("A"), einzeln("B")},
         {0, 2, 0, 2, 2, 0, 0}},
        {"A vorhanden, C fehlerhaft",
         [](Lauf& l) {
             // The marked C neither serves as a second value nor as a missing one, so beside the
             // present A only mindestensEinerVorhanden is fulfilled.
             l.wert("A", {1, 1}, "1");
             l.fehlerhaft("C", {1, 1});
         },
         {einzeln("A"), einzeln("C")},
         {2, 2, 0, 2, 2, 2, 2}},
        // Unclamped walks see instance 4 as absent; clamped ones stop at the
        // data's highest instance.
        {"O in 1 bis 3",
         [](Lauf& l) {
             // The range reaches to 99999, so instances without O remain: alleVorhanden is 2 and
             // the two conditions about a missing value give 1. The next row has the same data
             // with the range 1 to 3, has no gap, and turns these into 0 and 2.
             for (int i : {1, 2, 3}) l.wert("O", {i, 1}, "x");
         },
         {alleOhg("O")},
         {2, 2, 0, 1, 1, 0, 0}},
        {"O in 1 bis 3 von 1 bis 3",
         [](Lauf& l) {
             for (int i : {1, 2, 3}) l.wert("O", {i, 1}, "x");
         },
         {vorlage("O", {{1, 3}, {1, 1}})},
         {0, 2, 0, 2, 2, 0, 0}},
        {"O nirgends, OHG 1 und 2 mit P",
         [](Lauf& l) {
             // P makes the OHG exist in two instances while O stays empty in both, so the result
             // matches that of a plainly missing field.
             l.wert("P", {1, 1}, "x");
             l.wert("P", {2, 1}, "x");
         },
         {alleOhg("O")},
         {2, 1, 2, 1, 2, 2, 1}},
        // A marked occurrence beyond the highest instance holding a value is
        // still met by the clamped walk: it is not absent.
        {"O fehlerhaft in 5, OHG bis 2",
         [](Lauf& l) {
             l.wert("P", {2, 1}, "x");
             l.fehlerhaft("O", {5, 1});
         },
         {alleOhg("O")},
         {2, 2, 2, 1, 2, 2, 2}},
        {"O fehlerhaft in 1, vorhanden in 2",
         [](Lauf& l) {
             // A mark does not end the walk: instance 2 is still found and fulfils
             // mindestensEinerVorhanden. With one value and one mark, neither "more than one" nor
             // "not exactly one" can be claimed.
             l.fehlerhaft("O", {1, 1});
             l.wert("O", {2, 1}, "x");
         },
         {alleOhg("O")},
         {2, 2, 0, 1, 1, 2, 2}},
        {"E in Untersachbereich 1 und 2",
         [](Lauf& l) {
             // The last argument is the sub-area; the instance and row stay at 1, so the two
             // values differ only there.
             l.wert("E", {1, 1}, "x", 1);
             l.wert("E", {1, 1}, "y", 2);
         },
         {alleUsb("E")},
         {2, 2, 0, 1, 1, 0, 0}},
        {"Z in Zeile 1 und 3",
         [](Lauf& l) {
             l.wert("Z", {1, 1}, "1");
             l.wert("Z", {1, 3}, "3");
         },
         {alleZeilen("Z")},
         {2, 2, 0, 1, 1, 0, 0}},
        {"A vorhanden, B vorhanden ausserhalb der Auswahl",
         [](Lauf& l) {
             l.wert("A", {1, 1}, "1");
             l.wert("B", {1, 1}, "2");
             // Only A is selected, so in the partial phase B is neither present nor absent
             // although it has a value. The codes are the same as for a present A beside a marked
             // C.
             l.store->addSelection(id("A", {1, 1}));
             l.store->setPartialPhase(true);
         },
         {einzeln("A"), einzeln("B")},
         {2, 2, 0, 2, 2, 2, 2}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Without it the values, marks and the partial phase of one row would carry over into the
        // next.
        lauf.neu();
        fall.daten(lauf);
        // -1 is none of the codes, so a condition that leaves its out-parameter unwritten shows up
        // in the comparison.
        std::vector<int> r(7, -1);
        k().alleVorhanden(r[0], EINS, fall.vorlagen);
        k().alleNichtVorhanden(r[1], EINS, fall.vorlagen);
        k().mindestensEinerVorhanden(r[2], EINS, fall.vorlagen);
        k().mindestensEinerNichtVorhanden(r[3], EINS, fall.vorlagen);
        k().nichtGemeinsamVorhanden(r[4], EINS, fall.vorlagen);
        k().mehrAlsEinerVorhanden(r[5], EINS, fall.vorlagen);
        k().nichtGenauEinerVorhanden(r[6], EINS, fall.vorlagen);
        EXPECT_EQ(fall.erwartet, r);
    }
}

// Two filled instances in a range of two would fulfil these conditions with 0. With a filter on
// the template the best code is 1, and the count 2 is open in both directions, even though the
// filter accepts everything.
TEST_F(VorkommenTest, ATemplateWithAnIterationFilterFulfilsOnlyAsFarAsMissingValuesAllow) {
    lauf.wert("O", {1, 1}, "x");
    lauf.wert("O", {2, 1}, "y");
    const Vorlagen ohg = {gefiltert(vorlage("O", {{1, 2}, {1, 1}}))};
    int r = -1;
    EXPECT_EQ(1, k().alleVorhanden(r, EINS, ohg));
    EXPECT_EQ(1, k().mindestensEinerVorhanden(r, EINS, ohg));
    EXPECT_EQ(1, k().mehrAlsEinerVorhanden(r, EINS, ohg));
    OXARationalNumber z(ZAHL_UNGUELTIG);
    EXPECT_EQ("2 G K", zeige(k().anzahlVorhanden(z, EINS, ohg)));
}

// Checks cost as well as results: the number of combinations offered to the filter stands for the
// length of the walk.
TEST_F(VorkommenTest, UnclampedWalksOverEverySubAreaOrInstanceFollowTheData) {
    for (int i : {1, 2, 3}) lauf.wert("O", {i, 1}, "x");
    // Puts the highest OHG instance at 7, beyond the last O, so a walk may go further than the
    // values of O and still has to stay short.
    lauf.wert("P", {7, 1}, "x");
    // The counting filter changes none of these results.
    const Vorlagen o = {gefiltert(alleOhg("O"))}, q = {gefiltert(alleOhg("Q"))};
    struct Fall {
        std::string name;
        std::function<int(int&)> aufruf;
        int erwartet;
    };
    const std::vector<Fall> faelle = {
        {"alleVorhanden", [&](int& r) { return k().alleVorhanden(r, EINS, o); }, 2},
        {"mindestensEinerNichtVorhanden", [&](int& r) { return k().mindestensEinerNichtVorhanden(r, EINS, o); }, 1},
        {"nichtGemeinsamVorhanden", [&](int& r) { return k().nichtGemeinsamVorhanden(r, EINS, o); }, 1},
        // A field with no value anywhere: the walk must not probe 99999 instances.
        {"nichtGemeinsamVorhanden ohne Wert", [&](int& r) { return k().nichtGemeinsamVorhanden(r, EINS, q); }, 2},
        {"alleVorhanden ohne Wert", [&](int& r) { return k().alleVorhanden(r, EINS, q); }, 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        filter_.besucht = 0;
        int r = -1;
        EXPECT_EQ(fall.erwartet, fall.aufruf(r));
        // Shows that the filter was asked at all; otherwise the upper limit in the next line would
        // also hold for a walk that never used the template.
        EXPECT_GT(filter_.besucht, 0);
        // A loose ceiling, not the expected number of visits: it leaves room for the walk to
        // change while still ruling out a run up to 99999.
        EXPECT_LT(filter_.besucht, 20);
    }
}

// Sub-areas and instances numbered up to 99999 with wide gaps: a sum and an
// absence test visit the occurrences of the data, not every number, and give
// what the walk over every number gives (the gaps leave a sum open, a marked
// occurrence in a gap is still met).
TEST_F(VorkommenTest, SumsAndAbsenceOverEveryNumberFollowTheData) {
    lauf.wert("O", {1, 1}, "4");
    lauf.wert("O", {99999, 1}, "6");
    lauf.wert("E", {1, 1}, "4", 3);
    lauf.wert("E", {1, 1}, "6", 99999);
    OXARationalNumber z(ZAHL_UNGUELTIG);
    int r = -1;
    // 4 + 6 = 10; the empty instances between 1 and 99999 might hold further amounts of either
    // sign, hence open in both directions.
    EXPECT_EQ("10 G K", zeige(k().summe(z, EINS, {alleOhg("O")})));
    EXPECT_EQ("10 G K", zeige(k().summe(z, EINS, {alleUsb("E")})));
    EXPECT_EQ(1, k().alleNichtVorhanden(r, EINS, {alleOhg("P")}));
    EXPECT_EQ(2, k().alleNichtVorhanden(r, EINS, {alleOhg("O")}));

    struct Fall {
        std::string name;
        std::function<void()> aufruf;
    };
    // These calls discard their results, which were checked above without a filter; only the visit
    // counts matter here.
    const std::vector<Fall> faelle = {
        {"summe OHG", [&] { k().summe(z, EINS, {gefiltert(alleOhg("O"))}); }},
        {"summe EMU_B", [&] { k().summe(z, EINS, {gefiltert(alleUsb("E"))}); }},
        {"alleNichtVorhanden ohne Wert", [&] { k().alleNichtVorhanden(r, EINS, {gefiltert(alleOhg("P"))}); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        filter_.besucht = 0;
        fall.aufruf();
        EXPECT_GT(filter_.besucht, 0);
        EXPECT_LT(filter_.besucht, 20);
    }

    // Placed last because the marks change both results: one mark in the gap turns the sum 10 into
    // "0 U", and P, which has no value, no longer counts as absent everywhere.
    lauf.fehlerhaft("O", {50000, 1});
    lauf.fehlerhaft("P", {50000, 1});
    EXPECT_EQ("0 U", zeige(k().summe(z, EINS, {alleOhg("O")})));
    EXPECT_EQ(2, k().alleNichtVorhanden(r, EINS, {alleOhg("P")}));
}

// The walks over a range that the store answers from its stored occurrences
// give what the walk over every combination gives, for ranges that cut the
// stored occurrences at every level (sub-areas, instances, rows) and for an
// empty value inside.
TEST_F(VorkommenTest, WalksFromTheStoredOccurrencesGiveTheResultsOfTheWalkOverEveryCombination) {
    // Values follow the position (sub-area 5 holds 5, instance 3 holds 30), so a sum reveals which
    // occurrences a walk has picked up.
    for (int usb : {2, 5, 9}) lauf.wert("E", {1, 1}, std::to_string(usb), usb);
    for (int i : {2, 3, 6}) lauf.wert("O", {i, 1}, std::to_string(10 * i));
    lauf.wert("Z", {1, 2}, "7");
    lauf.wert("Z", {1, 3}, "");
    lauf.wert("Z", {1, 4}, "5");
    // The ranges start or end on stored positions, lie wholly between them (sub-areas 3 to 4 or 6
    // to 8, instances 4 to 5) or reach beyond them. Two lists combine templates, so the results
    // also have to be merged correctly.
    const std::vector<Vorlagen> listen = {
        {vorlage("E", {{1, 1}, {1, 1}}, IndexInterval(2, 5))},
        {vorlage("E", {{1, 1}, {1, 1}}, IndexInterval(3, 4))},
        {vorlage("E", {{1, 1}, {1, 1}}, IndexInterval(5, 9))},
        {vorlage("E", {{1, 1}, {1, 1}}, IndexInterval(6, 8))},
        {vorlage("O", {{2, 3}, {1, 1}})},
        {vorlage("O", {{3, 6}, {1, 1}})},
        {vorlage("O", {{4, 5}, {1, 1}})},
        {vorlage("O", {{1, 99999}, {1, 1}})},
        {vorlage("Z", {{1, 1}, {2, 4}})},
        {vorlage("Z", {{1, 1}, {2, 2}}), vorlage("Z", {{1, 1}, {4, 5}})},
        {vorlage("Z", {{1, 1}, {1, 99}})},
        {einzeln("A"), vorlage("O", {{2, 2}, {1, 1}})},
    };
    // Packs four codes and two numbers into one string so that a single comparison covers six
    // operators. Each call has its own out variable, because the operands of + may be evaluated in
    // any order and a shared one could be overwritten before it is read.
    const auto ergebnisse = [&](const Vorlagen& l) {
        int r1 = -1, r2 = -1, r3 = -1, r4 = -1;
        OXARationalNumber s(ZAHL_UNGUELTIG), m(ZAHL_UNGUELTIG);
        return std::to_string(k().alleVorhanden(r1, EINS, l)) + std::to_string(k().alleNichtVorhanden(r2, EINS, l)) +
               std::to_string(k().mindestensEinerVorhanden(r3, EINS, l)) +
               std::to_string(k().mindestensEinerNichtVorhanden(r4, EINS, l)) + " " + zeige(k().summe(s, EINS, l)) +
               " " + zeige(k().maxWert(m, EINS, l));
    };
    for (std::size_t i = 0; i < listen.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string schnell = ergebnisse(listen[i]);
        // The switch is a free function and its state lies outside the fixture, so it would affect
        // later tests. It is therefore turned on again before the comparison.
        testschalter::setSchnelleProben(false);
        const std::string langsam = ergebnisse(listen[i]);
        testschalter::setSchnelleProben(true);
        EXPECT_EQ(schnell, langsam);
    }
    // Spot checks of what both give.
    EXPECT_EQ(ergebnisse(listen[0]), "2201 7 G K 5 G");
    // Rows 2 to 4 give 7 + 5 = 12. Row 3 counts as present in the four codes (0202), yet it leaves
    // the sum and the maximum open. In the check before, sub-areas 3 and 4 have no value: 2 + 5 =
    // 7 is open and alleVorhanden is 2.
    EXPECT_EQ(ergebnisse(listen[8]), "0202 12 G K 7 G");
}

// begrenzeAufDaten lowers the upper bounds of the set it is given and returns whether it changed
// one.
TEST_F(VorkommenTest, ClampingASetToTheData) {
    for (int i : {1, 2, 3}) lauf.wert("O", {i, 1}, "x");
    lauf.wert("E", {1, 1}, "x", 1);
    lauf.wert("E", {1, 1}, "x", 2);
    lauf.wert("Z", {1, 4}, "4");
    struct Fall {
        RtIdentifierTemplate vorlage;
        bool usbModus;
        bool geaendert;
        // Upper bounds after the call, in the order sub-area, instance, row.
        std::vector<int> oben;
    };
    // Clamping only ever shortens here: 1 to 99999 becomes 1 to 3, but 1 to 2 stays although the
    // data reach 3. The highest filled row counts and not the number of rows, so the single value
    // in row 4 gives the bound 4.
    const std::vector<Fall> faelle = {
        {alleOhg("O"), false, true, {-2, 3, 1}},
        {alleOhg("O"), true, true, {-2, 3, 1}},
        {vorlage("O", {{1, 2}, {1, 1}}), false, false, {-2, 2, 1}},
        {einzeln("A"), false, false, {-2, 1, 1}},
        // The sub-area level reaches the highest sub-area of the field's form.
        {alleUsb("E"), false, true, {2, 1, 1}},
        {alleUsb("E"), true, true, {2, 1, 1}},
        {alleZeilen("Z"), false, true, {-2, 1, 4}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.vorlage.getName() + (fall.usbModus ? " USB" : ""));
        // A new set per row, since the call changes it in place.
        OccurrenceSet menge(fall.vorlage, EINS);
        EXPECT_EQ(fall.geaendert, k().begrenzeAufDaten(menge, fall.usbModus));
        EXPECT_EQ(fall.oben, menge.getRange().getUpper());
    }
    // In a partial phase only the levels the mask keeps are clamped.
    IndexMaske maske;
    // Positions count from 0, so position 1 is the instance level. With it switched off the bound
    // stays 99999 and the call reports no change. The mask stays in the context, which is why this
    // part follows the table.
    maske.setzeAnzahl(3, true);
    maske.setzePosition(1, false);
    k().setzeMaske(maske);
    OccurrenceSet menge(alleOhg("O"), EINS);
    EXPECT_FALSE(k().begrenzeAufDaten(menge, true));
    EXPECT_EQ((std::vector<int>{-2, 99999, 1}), menge.getRange().getUpper());
}

// The flags tell in which direction a missing value could move the result: G upwards, K downwards.
// A sum can move both ways, a maximum only up, a minimum only down.
TEST_F(VorkommenTest, SumsMaximaAndMinimaCarryTheFlagsOfMissingValues) {
    struct Fall {
        std::string name;
        std::function<void(Lauf&)> daten;
        Vorlagen vorlagen;
        std::string summe, max, min;
    };
    const auto abc = [](Lauf& l) {
        l.wert("A", {1, 1}, "1");
        l.wert("B", {1, 1}, "2");
    };
    // For 1, 2 and a missing value the sum is "3 G K", the maximum "2 G" and the minimum "1 K".
    // With nothing but missing values the three are 0 and open both ways, while an empty list
    // gives a plain 0.
    const std::vector<Fall> faelle = {
        {"leer", [](Lauf&) {}, {}, "0", "0", "0"},
        {"1, 2 und ein fehlender", abc, {einzeln("A"), einzeln("B"), einzeln("C")}, "3 G K", "2 G", "1 K"},
        {"1 und 2", abc, {einzeln("A"), einzeln("B")}, "3", "2", "1"},
        {"nur fehlende", [](Lauf&) {}, {einzeln("A"), einzeln("B")}, "0 G K", "0 G K", "0 G K"},
        {"ein fehlerhafter",
         [](Lauf& l) {
             l.fehlerhaft("A", {1, 1});
         },
         {einzeln("A"), einzeln("B")},
         "0 U",
         "0 U",
         "0 U"},
        // The instances are clamped to the data's highest one: the range
        // reached beyond the data.
        {"O in 1 bis 3",
         [](Lauf& l) {
             l.wert("O", {1, 1}, "5");
             // 5 - 1.5 + 3 = 6.5, shown as the fraction 13/2: results stay exact and are not
             // rounded to decimals.
             l.wert("O", {2, 1}, "-1.5");
             l.wert("O", {3, 1}, "3");
         },
         {alleOhg("O")},
         "13/2 G K",
         "5 G",
         "-3/2 K"},
        {"O in 1 bis 3 von 1 bis 3",
         [](Lauf& l) {
             l.wert("O", {1, 1}, "5");
             l.wert("O", {2, 1}, "-1.5");
             l.wert("O", {3, 1}, "3");
         },
         {vorlage("O", {{1, 3}, {1, 1}})},
         "13/2",
         "5",
         "-3/2"},
        {"O fehlerhaft in 2",
         [](Lauf& l) {
             l.wert("O", {1, 1}, "5");
             l.wert("O", {3, 1}, "3");
             // One mark makes the whole aggregate undefined; the valid 5 and 3 are dropped and not
             // returned as a partial sum.
             l.fehlerhaft("O", {2, 1});
         },
         {alleOhg("O")},
         "0 U",
         "0 U",
         "0 U"},
        {"E in Untersachbereich 1 und 2",
         [](Lauf& l) {
             l.wert("E", {1, 1}, "4", 1);
             l.wert("E", {1, 1}, "6", 2);
         },
         {alleUsb("E")},
         "10 G K",
         "6 G",
         "4 K"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        lauf.neu();
        fall.daten(lauf);
        OXARationalNumber z(ZAHL_UNGUELTIG);
        EXPECT_EQ(fall.summe, zeige(k().summe(z, EINS, fall.vorlagen)));
        EXPECT_EQ(fall.max, zeige(k().maxWert(z, EINS, fall.vorlagen)));
        EXPECT_EQ(fall.min, zeige(k().minWert(z, EINS, fall.vorlagen)));
    }

    // A sum that may be larger or smaller equals 3 only as far as the missing value allows.
    lauf.neu();
    abc(lauf);
    OXARationalNumber z(ZAHL_UNGUELTIG);
    int r = -1;
    // 1 + 2 equals 3, but C is missing, so the code is 1 and not 0.
    EXPECT_EQ(1, k().vergleiche(r, Vergleichsoperator(3),
                                k().summe(z, EINS, {einzeln("A"), einzeln("B"), einzeln("C")}), zahl("3")));
    // An undefined number fulfils nothing, not even conditionally.
    EXPECT_EQ(2, k().vergleiche(r, Vergleichsoperator(3), ZAHL_UNDEFINIERT, zahl("0")));
}

// With a mask set, a sum over a range of sub-areas is trusted only once the path of the field has
// been requested; until then it is undefined although both values are in the store.
TEST_F(VorkommenTest, ASumOverSubAreasOfAPartialValidationNeedsTheWholePath) {
    lauf.wert("E", {1, 1}, "4", 1);
    lauf.wert("E", {1, 1}, "6", 2);
    IndexMaske maske;
    maske.setzeAnzahl(3, true);
    k().setzeMaske(maske);
    OXARationalNumber z(ZAHL_UNGUELTIG);
    EXPECT_EQ("0 U", zeige(k().summe(z, EINS, {alleUsb("E")})));
    // Changes the answer of the same call from "0 U" to 4 + 6 = 10, open because further sub-areas
    // could exist.
    lauf.store->markPathRequested("E");
    EXPECT_EQ("10 G K", zeige(k().summe(z, EINS, {alleUsb("E")})));
    // A fixed sub-area is not clamped and needs nothing of the kind.
    lauf.store->markPathRequested("X");
    EXPECT_EQ("4", zeige(k().summe(z, EINS, {vorlage("E", {{1, 1}, {1, 1}}, IndexInterval(1, 1))})));
}

TEST_F(VorkommenTest, SumsOfProductsAndTheHighestFilledRow) {
    lauf.wert("Z", {1, 1}, "2");
    lauf.wert("Z", {1, 2}, "3");
    lauf.wert("Z2", {1, 1}, "10");
    lauf.wert("Z2", {1, 2}, "100");
    lauf.wert("Z2", {1, 3}, "1000");
    OXARationalNumber z(ZAHL_UNGUELTIG);
    const RtIdentifierTemplate zBis3 = vorlage("Z", {{1, 1}, {1, 3}});
    const RtIdentifierTemplate z2Bis3 = vorlage("Z2", {{1, 1}, {1, 3}});
    // The missing third row of Z reads as 0 open both ways.
    EXPECT_EQ("320 G K", zeige(k().summeProdukte(z, EINS, {zBis3, z2Bis3})));
    // The first range ends at row 2, so Z2 in row 3 has no partner and is left out without opening
    // the result.
    EXPECT_EQ("320", zeige(k().summeProdukte(z, EINS, {vorlage("Z", {{1, 1}, {1, 2}}), z2Bis3})));
    EXPECT_EQ("0", zeige(k().summeProdukte(z, EINS, {})));
    // Row 3 is in the range but empty and could still be filled, so the highest row may only grow
    // (G). In the next line the range ends at the filled row and the flag disappears.
    EXPECT_EQ("2 G", zeige(k().hoechsteBelegteZeile(z, EINS, {zBis3})));
    EXPECT_EQ("2", zeige(k().hoechsteBelegteZeile(z, EINS, {vorlage("Z", {{1, 1}, {1, 2}})})));
    EXPECT_EQ("2 G", zeige(k().hoechsteBelegteZeile(z, EINS, {alleZeilen("Z")})));
    // Z2 fills the last row of the range; the missing Z in that row cannot raise the result any
    // more, so no flag is set.
    EXPECT_EQ("3", zeige(k().hoechsteBelegteZeile(z, EINS, {zBis3, z2Bis3})));
    lauf.fehlerhaft("Z2", {1, 2});
    EXPECT_EQ("0 U", zeige(k().summeProdukte(z, EINS, {zBis3, z2Bis3})));
    // The mark lies in row 2, below the filled row 3, and still makes the highest row undefined.
    EXPECT_EQ("0 U", zeige(k().hoechsteBelegteZeile(z, EINS, {zBis3, z2Bis3})));
}

// A count can only rise when missing values arrive, so gaps set G alone. A filter adds K, as the
// single "y" shows with "1 G K".
TEST_F(VorkommenTest, CountsOfPresentOccurrencesAndOfValues) {
    lauf.wert("O", {1, 1}, "x");
    lauf.wert("O", {2, 1}, "y");
    lauf.wert("O", {3, 1}, "x");
    lauf.wert("N", {1, 1}, "2.50");
    OXARationalNumber z(ZAHL_UNGUELTIG);
    const Vorlagen bis3 = {vorlage("O", {{1, 3}, {1, 1}})};
    EXPECT_EQ("0", zeige(k().anzahlVorhanden(z, EINS, {})));
    EXPECT_EQ("3", zeige(k().anzahlVorhanden(z, EINS, bis3)));
    EXPECT_EQ("3 G", zeige(k().anzahlVorhanden(z, EINS, {alleOhg("O")})));
    EXPECT_EQ("1 G", zeige(k().anzahlVorhanden(z, EINS, {einzeln("A"), einzeln("N")})));
    EXPECT_EQ("2", zeige(k().anzahlWert(z, EINS, "x", bis3)));
    EXPECT_EQ("2 G", zeige(k().anzahlWert(z, EINS, "x", {alleOhg("O")})));
    EXPECT_EQ("0", zeige(k().anzahlWert(z, EINS, "z", bis3)));
    // The overload for numbers compares by value: the stored "2.50" is counted for 2.5.
    EXPECT_EQ("1", zeige(k().anzahlWert(z, EINS, zahl("2.5"), {einzeln("N")})));
    EXPECT_EQ("1 G K", zeige(k().anzahlWert(z, EINS, "y", {gefiltert(vorlage("O", {{1, 3}, {1, 1}}))})));
    // In a pattern -1 takes the position from the state, so the first one means instance 3.
    // Instances 3 and 1 are present and 4 is absent, which gives 2; unlike the template counts,
    // the absent one sets no flag.
    EXPECT_EQ("2", zeige(k().anzahlVorhandenMuster(
                       z, zustand({-2, 3, 1}),
                       {RtIdentifierPattern("O", {-1, 1}, -1), RtIdentifierPattern("O", {1, 1}, 1),
                        RtIdentifierPattern("O", {4, 1}, 1)})));

    // Marks an occurrence that holds "y". The count of "x" becomes undefined too, since the marked
    // value is not relied on to be different.
    lauf.fehlerhaft("O", {2, 1});
    EXPECT_EQ("0 U", zeige(k().anzahlVorhanden(z, EINS, bis3)));
    EXPECT_EQ("0 U", zeige(k().anzahlWert(z, EINS, "x", bis3)));
    // With this flag set, a count over a range of sub-areas is undefined although no occurrence of
    // E is marked.
    lauf.store->setPartialUsbFlag(true);
    EXPECT_EQ("0 U", zeige(k().anzahlVorhanden(z, EINS, {alleUsb("E")})));
}

TEST_F(VorkommenTest, ValuesRepeatedOrFoundAmongOthers) {
    lauf.wert("Z", {1, 1}, "5");
    lauf.wert("Z", {1, 2}, "5.0");
    lauf.wert("Z2", {1, 1}, "5");
    lauf.wert("Z2", {1, 2}, "5.0");
    lauf.wert("O", {1, 1}, "a");
    lauf.wert("O", {2, 1}, "b");
    lauf.wert("P", {1, 1}, "b");
    lauf.wert("P", {2, 1}, "c");
    const Vorlagen o = {vorlage("O", {{1, 2}, {1, 1}})}, p = {vorlage("P", {{1, 2}, {1, 1}})};
    const Vorlagen pa = {vorlage("P", {{1, 3}, {1, 1}})};
    int r = -1;
    // Numbers compare by value, texts by their bytes.
    EXPECT_EQ(0, k().werteDoppelt(r, EINS, {alleZeilen("Z")}));
    EXPECT_EQ(2, k().werteDoppelt(r, EINS, {alleZeilen("Z2")}));
    EXPECT_EQ(2, k().werteDoppelt(r, EINS, o));
    // Duplicates are sought across the whole list: "b" stands once in O and once in P.
    EXPECT_EQ(0, k().werteDoppelt(r, EINS, {vorlage("O", {{1, 2}, {1, 1}}), vorlage("P", {{1, 1}, {1, 1}})}));
    EXPECT_EQ(2, k().werteDoppelt(r, EINS, {}));

    struct Fall {
        std::string name;
        Vorlagen vorlagen, andere;
        // Codes of einWertInWerten, keinWertInWerten and alleWerteInWerten, in this order.
        int ein, kein, alle;
    };
    // keinWertInWerten is fulfilled as soon as one value is not among the others: a, b against b,
    // c gives 0 although b is found. When the others are incomplete, a value that is not found
    // gives only 1, as the missing one might match.
    const std::vector<Fall> faelle = {
        {"a, b gegen b, c", o, p, 0, 0, 2},
        {"b gegen b, c", {vorlage("O", {{2, 2}, {1, 1}})}, p, 0, 2, 0},
        // P of instance 3 is absent: the others are incomplete.
        {"b gegen b, c, -", {vorlage("O", {{2, 2}, {1, 1}})}, pa, 0, 2, 1},
        {"a gegen b, c, -", {vorlage("O", {{1, 1}, {1, 1}})}, pa, 2, 1, 2},
        {"nichts vorhanden", {einzeln("A")}, p, 2, 2, 1},
        {"gegen nichts", o, {einzeln("A")}, 2, 1, 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.ein, k().einWertInWerten(r, EINS, fall.vorlagen, fall.andere));
        EXPECT_EQ(fall.kein, k().keinWertInWerten(r, EINS, fall.vorlagen, fall.andere));
        EXPECT_EQ(fall.alle, k().alleWerteInWerten(r, EINS, fall.vorlagen, fall.andere));
    }
    // The mark takes away certainty about the others: keinWertInWerten for a, b falls from 0 to 2,
    // and so does alleWerteInWerten for b, although b itself still stands in P.
    lauf.fehlerhaft("P", {2, 1});
    EXPECT_EQ(2, k().keinWertInWerten(r, EINS, o, p));
    EXPECT_EQ(2, k().alleWerteInWerten(r, EINS, {vorlage("O", {{2, 2}, {1, 1}})}, p));
}

TEST_F(VorkommenTest, RowConditions) {
    lauf.wert("Z", {1, 1}, "1");
    lauf.wert("Z", {1, 2}, "2");
    lauf.wert("Z", {1, 4}, "4");
    lauf.wert("Z2", {1, 1}, "1");
    lauf.wert("Z2", {1, 2}, "2");
    int r = -1;
    // Z skips row 3 and fails. Z2 fills rows 1 and 2 without a gap but reaches only 1, and a field
    // without any filled row is not continuous.
    EXPECT_EQ(2, k().zeilenFortlaufend(r, EINS, {alleZeilen("Z")}));
    EXPECT_EQ(1, k().zeilenFortlaufend(r, EINS, {alleZeilen("Z2")}));
    EXPECT_EQ(2, k().zeilenFortlaufend(r, EINS, {alleZeilen("C")}));

    // The row interval of -1 takes the row from the state, so the same template is checked for the
    // rows 1, 2, 4 and 5 below.
    const Vorlagen zeile = {vorlage("Z", {{1, 1}, {-1, -1}})};
    // Must precede the call so that its debug text is recorded. The list is compared right after
    // that first call, because it is expected to hold exactly one text.
    lauf.hostLogger.setEnabled(testsupport::RecordingLogger::Level::Debug, true);
    EXPECT_EQ(2, k().zeilenNichtAufsteigend(r, zustand({-2, 1, 1}), zeile));
    EXPECT_EQ(std::vector<std::string>{"zeilenNichtAufsteigend"},
              lauf.hostLogger.getTexte(testsupport::RecordingLogger::Level::Debug));
    EXPECT_EQ(2, k().zeilenNichtAufsteigend(r, zustand({-2, 1, 2}), zeile));
    // Row 4 is filled, row 3 is empty.
    EXPECT_EQ(1, k().zeilenNichtAufsteigend(r, zustand({-2, 1, 4}), zeile));
    // Row 5 is empty itself.
    EXPECT_EQ(2, k().zeilenNichtAufsteigend(r, zustand({-2, 1, 5}), zeile));
    lauf.wert("O", {2, 1}, "x");
    // The state has no row position and the template varies by instance; the condition is then not
    // fulfilled.
    EXPECT_EQ(2, k().zeilenNichtAufsteigend(r, zustand({-2, 2}), {vorlage("O", {{-1, -1}, {1, 1}})}));

    lauf.wert("A", {1, 1}, "ABCD-1");
    lauf.wert("B", {1, 1}, "ABCD");
    lauf.wert("C", {1, 1}, "ABCE");
    // "ABCD-1" begins with "ABCD", so the prefixes agree and the condition fails; against "ABCE"
    // it holds. N has no value, which gives 2 and not the conditional 1.
    EXPECT_EQ(2, k().praefixUngleich(r, EINS, {einzeln("A"), einzeln("B")}));
    EXPECT_EQ(0, k().praefixUngleich(r, EINS, {einzeln("A"), einzeln("C")}));
    EXPECT_EQ(2, k().praefixUngleich(r, EINS, {einzeln("A"), einzeln("N")}));
}

TEST_F(VorkommenTest, RowsEqualToAnotherRowAreFoundOncePerRule) {
    // Rows of (Z, Z2): 1 (1, a), 2 (1.0, a), 3 (1, -), 4 (-, -), 5 (1, -).
    lauf.wert("Z", {1, 1}, "1");
    lauf.wert("Z2", {1, 1}, "a");
    lauf.wert("Z", {1, 2}, "1.0");
    lauf.wert("Z2", {1, 2}, "a");
    lauf.wert("Z", {1, 3}, "1");
    lauf.wert("Z", {1, 5}, "1");
    const Vorlagen zeile = {vorlage("Z", {{1, 1}, {-1, -1}}), vorlage("Z2", {{1, 1}, {-1, -1}})};
    // Shared by all calls for one rule; it is filled during the calls and then answers for the
    // other rows.
    ZeileDoppeltCache cache;
    // Rows 1 and 2 match by value (1 = 1.0) and are complete, hence 0. Rows 3 and 5 match but lack
    // Z2, hence 1. Row 4 is wholly empty and is not reported as a duplicate.
    const std::vector<int> erwartet = {0, 0, 1, 2, 1};
    for (int z = 1; z <= 5; ++z) {
        SCOPED_TRACE(z);
        int r = -1;
        EXPECT_EQ(erwartet[z - 1], k().zeileDoppelt(r, zustand({-2, 1, z}), zeile, {}, cache));
    }
    EXPECT_TRUE(cache.aufgebaut);
    // Later calls answer from the cache.
    lauf.wert("Z2", {1, 3}, "b");
    int r = -1;
    // Row 3 now has its own Z2 and still gives the earlier 1. A cache therefore belongs to one
    // state of the data and must not be used on after values change.
    EXPECT_EQ(1, k().zeileDoppelt(r, zustand({-2, 1, 3}), zeile, {}, cache));
}

// A and B differ in the last digit only, which the check digits of an IBAN detect. C holds a valid
// number but is marked, and N has no value: both are neither valid nor invalid.
TEST_F(VorkommenTest, ValuesCheckedByTheirPredefinedType) {
    lauf.wert("A", {1, 1}, "DE89370400440532013000");
    lauf.wert("B", {1, 1}, "DE89370400440532013001");
    lauf.wert("C", {1, 1}, "DE89370400440532013000");
    lauf.fehlerhaft("C", {1, 1});
    struct Fall {
        std::string feld;
        int gueltig, ungueltig;
    };
    for (const Fall& fall : std::vector<Fall>{{"A", 0, 2}, {"B", 2, 0}, {"C", 2, 2}, {"N", 2, 2}}) {
        SCOPED_TRACE(fall.feld);
        int r = -1;
        EXPECT_EQ(fall.gueltig, k().istGueltigNachTyp(r, EINS, einzeln(fall.feld), "IBAN"));
        EXPECT_EQ(fall.ungueltig, k().istUngueltigNachTyp(r, EINS, einzeln(fall.feld), "IBAN"));
    }
    int r = -1;
    // An unknown type name throws and does not count as a failed check.
    EXPECT_THROW(k().istGueltigNachTyp(r, EINS, einzeln("A"), "Postleitzahl"), std::runtime_error);
}

TEST_F(VorkommenTest, DateRangesOfRangeFieldsAndTheirOverlaps) {
    lauf.wert("R", {1, 1}, "01.01.2018-31.03.2018");
    lauf.wert("J", {1, 1}, "01.12.-31.01.");
    // The same text as R, but A has no range format, so its end is read below as "nat" without a
    // flag. An absent occurrence of R gives "nat F" instead.
    lauf.wert("A", {1, 1}, "01.01.2018-31.03.2018");
    OXADate d(keinDatum());
    EXPECT_EQ("2018-01-01T00:00:00", zeige(k().getBeginnDatum(d, id("R", {1, 1}))));
    EXPECT_EQ("2018-03-31T00:00:00", zeige(k().getEndeDatum(d, id("R", {1, 1}))));
    EXPECT_EQ("2018-12-01T00:00:00", zeige(k().getBeginnDatum(d, id("J", {1, 1}))));
    // The pattern of J has no year. The beginning falls in 2018; the end, 31.01., would lie before
    // it and is therefore moved to 2019.
    EXPECT_EQ("2019-01-31T00:00:00", zeige(k().getEndeDatum(d, id("J", {1, 1}))));
    EXPECT_EQ("nat F", zeige(k().getBeginnDatum(d, id("R", {1, 2}))));
    // A field without a range format.
    EXPECT_EQ("nat", zeige(k().getEndeDatum(d, id("A", {1, 1}))));

    struct Fall {
        std::string zweiter;
        int erwartet;
    };
    // Both end days belong to a range: a second one starting on 31.03. shares that day, one
    // starting on 01.04. does not.
    const std::vector<Fall> faelle = {
        {"31.03.2018-30.06.2018", 0},  // touching ranges overlap
        {"01.04.2018-30.06.2018", 2},
        {"15.02.2018-20.02.2018", 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.zweiter);
        lauf.neu();
        lauf.wert("R", {1, 1}, "01.01.2018-31.03.2018");
        lauf.wert("R", {1, 2}, fall.zweiter);
        int r = -1;
        const Vorlagen beide = {vorlage("R", {{1, 1}, {1, 1}}), vorlage("R", {{1, 1}, {2, 2}})};
        EXPECT_EQ(fall.erwartet, k().zeitraeumeUeberschneidenSich(r, EINS, beide));
        // The same pair given as one range against a list has to produce the same code as the pair
        // in a single list.
        EXPECT_EQ(fall.erwartet, k().zeitraumUeberschneidetEinen(r, EINS, beide[0], {beide[1]}));
    }
    int r = -1;
    // Row 3 is empty, so there is no range to compare, and the answer is 2 without an exception.
    EXPECT_EQ(2, k().zeitraumUeberschneidetEinen(r, EINS, vorlage("R", {{1, 1}, {3, 3}}), {einzeln("R")}));
    // A present value that is no range cannot be compared.
    lauf.neu();
    lauf.wert("R", {1, 1}, "01.01.2018-31.03.2018");
    lauf.wert("R", {1, 3}, "01.01.2018");
    // The text in row 3 is a single date without a second one. Unlike an absent value it is not
    // passed over but ends the comparison with an exception.
    EXPECT_THROW(k().zeitraeumeUeberschneidenSich(r, EINS, {vorlage("R", {{1, 1}, {1, 3}})}), std::runtime_error);
}

}  // namespace

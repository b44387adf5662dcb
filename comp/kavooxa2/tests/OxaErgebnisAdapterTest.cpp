/*
 * Checks how reported errors and hints become findings in a collector and how they are counted on
 * the way. An adapter is built from options, a data block, metadata and a collector; the block
 * supplies the ticket and the private number, and the metadata decides how a field is named.
 * Counts are read from the adapter and the stored findings from the collector, so the tests
 * compare both sides. The last test covers the condition base class, which is handed the same
 * kinds of objects for a run.
 */
#include "kavooxa2/OxaErgebnisAdapter.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXAIdentifier.h"
#include "kavooxa2/OxaApplikationsbedingung.h"
#include "kavooxa2/ProcessingContext.h"
#include "standin/ProcessingObjects.h"
#include "testsupport/FakeMetadaten.h"

namespace {

using kavo::oxa2::Finding;
using kavo::oxa2::OxaErgebnisAdapter;
using kavo::oxa2::OXAIdentifier;
using kavo::oxa2::ResultCollector;
using testsupport::FakeMetaDatenart;

// Fills the three identifier sets that each message call takes, where the tests have nothing to
// pass.
const std::set<const tamrinrules_37_0::IIdentifier*> KEINE;

FakeMetaDatenart eindeutig(bool wert) {
    FakeMetaDatenart meta;
    meta.setze("Feldnamen_Eindeutig", wert);
    return meta;
}

TEST(OxaErgebnisAdapter, BuildsTheFindingFromBlockAndOccurrence) {
    kavo::oxa2::OXAErklDaten erklaerung;
    erklaerung.setNutzdatenTicket("T1");
    const OXAIdentifier mitAlias("/A/B/C", {3, 7});
    // Stored for path, indices and the default sub-area. The second row below has the same path
    // and indices but sub-area 5, and expects no private number.
    erklaerung.setPrivateKennnummer(mitAlias, "PK-3");

    // The expected finding lists the last index before the first, so {3, 7} appears as "7", "3".
    // With unique names the field is just "C", otherwise the indexed path. The sub-area is empty
    // for the default -2, yet INT_MIN appears as "-2" and 0 as "0".
    struct {
        const char* name;
        OXAIdentifier feld;
        bool eindeutig;
        Finding expected;
    } const cases[] = {
        {"unique names, no sub-area, alias", mitAlias, true,
         Finding("T1", "C", "7", "3", "", "PK-3", "/R1", "4711", "Text")},
        {"indexed path without unique names", OXAIdentifier("/A/B/C", {3, 7}, 5), false,
         Finding("T1", "/A[3]/B[*]/C[7]", "7", "3", "5", "", "/R1", "4711", "Text")},
        {"a sub-area read as -2 is shown as -2", OXAIdentifier("/A/B/C", {1, 2}, INT_MIN), true,
         Finding("T1", "C", "2", "1", "-2", "", "/R1", "4711", "Text")},
        {"sub-area 0", OXAIdentifier("/A/C", {2, 1}, 0), true,
         Finding("T1", "C", "1", "2", "0", "", "/R1", "4711", "Text")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::plugin2::standin::ProcessingOptions options;
        const FakeMetaDatenart meta = eindeutig(c.eindeutig);
        // A fresh collector per row keeps the expected finding at position 0.
        ResultCollector collector;
        OxaErgebnisAdapter adapter(options, &erklaerung, &meta, &collector);
        EXPECT_EQ(c.eindeutig, adapter.isFeldnamenEindeutig());
        adapter.addFehler("/R1", "4711", c.feld, "Text", 1, KEINE, KEINE, KEINE);
        adapter.addHinweis("/R1", "4711", c.feld, "Text", 1, KEINE, KEINE, KEINE);
        // ASSERT rather than EXPECT, because the reads at position 0 below need an entry to exist.
        ASSERT_EQ(1u, collector.getFehlerAnzahl());
        ASSERT_EQ(1u, collector.getHinweisAnzahl());
        EXPECT_EQ(c.expected, collector.getFehler(0));
        EXPECT_EQ(c.expected, collector.getHinweis(0));
    }
}

// The ticket is taken from a plain block too; only the private number stays empty, as nothing but
// the declaration block above was given one.
TEST(OxaErgebnisAdapter, APlainDataBlockHasNoPrivateKennnummer) {
    kavo::oxa2::OXADaten block("GewSt");
    block.setNutzdatenTicket("T2");
    kavo::plugin2::standin::ProcessingOptions options;
    const FakeMetaDatenart meta = eindeutig(true);
    ResultCollector collector;
    OxaErgebnisAdapter adapter(options, &block, &meta, &collector);
    adapter.addFehler("formalePruefung", "FehlerKey", OXAIdentifier("/A/C", {1, 1}), "T", 0, KEINE, KEINE, KEINE);
    EXPECT_EQ(Finding("T2", "C", "1", "1", "", "", "formalePruefung", "FehlerKey", "T"), collector.getFehler(0));
}

TEST(OxaErgebnisAdapter, UniqueNamesOnlyWhenTheMetadataSaysSoAsATruthValue) {
    struct {
        const char* name;
        // Keeps a missing key apart from a key that is present with an unsuitable value.
        bool mitSchluessel;
        boost::any wert;
        bool expected;
    } const cases[] = {
        {"true", true, true, true},
        {"false", true, false, false},
        {"a text is no truth value", true, std::string("true"), false},
        {"no such key", false, boost::any(), false},
    };
    kavo::plugin2::standin::ProcessingOptions options;
    kavo::oxa2::OXADaten block("GewSt");
    ResultCollector collector;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMetaDatenart meta;
        if (c.mitSchluessel) meta.setze("Feldnamen_Eindeutig", c.wert);
        EXPECT_EQ(c.expected, OxaErgebnisAdapter(options, &block, &meta, &collector).isFeldnamenEindeutig());
    }
    // Without metadata the answer is false, so field names then count as not unique.
    EXPECT_FALSE(OxaErgebnisAdapter(options, &block, nullptr, &collector).isFeldnamenEindeutig());
}

TEST(OxaErgebnisAdapter, CountsEveryErrorAndDropsTheTestIdNumberOnlyInTestCases) {
    struct Meldung {
        bool fehler;
        const char* id;
        int kategorie;
    };
    // A dropped message is missing everywhere: in a test case "testIDNummer" and "4711" leave one
    // finding and a count of one, in a real case two of each. Only errors are dropped, a hint with
    // the same id stays. In the mixed row the errors a, b and c give a total of 3, while
    // getAnzahl(1) is 2 because it adds hint h to error b.
    struct {
        const char* name;
        bool testfall;
        std::vector<Meldung> meldungen;
        unsigned fehlerImCollector;
        int fehler, kategorie0, kategorie1, kategorie5, hinweise, anzahl1;  // kategorie5: getAnzahl(5)
    } const cases[] = {
        {"test id number in a test case is dropped",
         true,
         {{true, "testIDNummer", 1}, {true, "4711", 1}},
         1,
         1,
         0,
         1,
         0,
         0,
         1},
        {"test id number in a real case counts",
         false,
         {{true, "testIDNummer", 1}, {true, "4711", 1}},
         2,
         2,
         0,
         2,
         0,
         0,
         2},
        {"a hint with that number is kept in a test case", true, {{false, "testIDNummer", 1}}, 0, 0, 0, 0, 0, 1, 1},
        {"kinds 0, 1 and 5 all count",
         false,
         {{true, "a", 0}, {true, "b", 1}, {true, "c", 5}, {false, "h", 1}},
         3,
         3,
         1,
         1,
         1,
         1,
         2},
        {"only errors of kind 5", false, {{true, "c", 5}, {true, "d", 5}}, 2, 2, 0, 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::plugin2::standin::ProcessingOptions options;
        options.testfall = c.testfall;
        kavo::oxa2::OXADaten block("GewSt");
        const FakeMetaDatenart meta = eindeutig(true);
        ResultCollector collector;
        OxaErgebnisAdapter adapter(options, &block, &meta, &collector);
        const OXAIdentifier feld("/A/C", {1, 1});
        // Messages are replayed in table order through one adapter, so its counters add up over
        // the whole row.
        for (const Meldung& m : c.meldungen) {
            if (m.fehler) {
                adapter.addFehler("/R", m.id, feld, "t", m.kategorie, KEINE, KEINE, KEINE);
            } else {
                adapter.addHinweis("/R", m.id, feld, "t", m.kategorie, KEINE, KEINE, KEINE);
            }
        }
        EXPECT_EQ(c.fehlerImCollector, collector.getFehlerAnzahl());
        EXPECT_EQ(c.fehler, adapter.getFehlerAnzahl());
        EXPECT_EQ(c.kategorie0, adapter.getFehlerAnzahl(0));
        EXPECT_EQ(c.kategorie1, adapter.getFehlerAnzahl(1));
        // former fault: errors of another kind had a count of their own; the
        // total counts them, the count by kind does not
        EXPECT_EQ(c.kategorie5, adapter.getAnzahl(5));
        // The count by kind answers 0 for kinds other than 0 and 1, even in the rows that did
        // report errors of kind 5; a negative kind is accepted as well.
        EXPECT_EQ(0, adapter.getFehlerAnzahl(5));
        EXPECT_EQ(0, adapter.getFehlerAnzahl(2));
        EXPECT_EQ(0, adapter.getFehlerAnzahl(-1));
        EXPECT_EQ(c.hinweise, adapter.getHinweisAnzahl());
        EXPECT_EQ(c.anzahl1, adapter.getAnzahl(1));
    }
}

// Smallest concrete condition. It ignores its arguments and answers whether a data block was set
// through setLaufdaten, which shows that a subclass can reach the run's values.
class TestBedingung : public kavo::oxa2::OxaApplikationsbedingung {
public:
    bool evaluate(tamrinrules_37_0::IDaten*, const tamrinrules_37_0::IIdentifier&,
                  const std::set<const tamrinrules_37_0::IIdentifier*>&,
                  const std::set<const tamrinrules_37_0::IIdentifier*>&, tamrinrules_37_0::ILogger*) override {
        return getDaten() != nullptr;
    }
};

TEST(OxaApplikationsbedingung, KeepsTheValuesOfTheLastRun) {
    TestBedingung bedingung;
    // Before the first run all four values are null, so a condition evaluated too early has to
    // expect that.
    EXPECT_EQ(nullptr, bedingung.getOptions());
    EXPECT_EQ(nullptr, bedingung.getDaten());
    EXPECT_EQ(nullptr, bedingung.getKontext());
    EXPECT_EQ(nullptr, bedingung.getErgebnis());

    kavo::plugin2::standin::ProcessingOptions options;
    kavo::oxa2::OXADaten block("GewSt");
    // Needs no contents, since only its address is compared.
    const kavo::oxa2::ProcessingContext context(nullptr, nullptr, nullptr);
    ResultCollector collector;
    OxaErgebnisAdapter adapter(options, &block, nullptr, &collector);
    // Only pointers are handed over, and the getters must return exactly these addresses; the
    // objects have to outlive their use by the condition.
    bedingung.setLaufdaten(&options, &block, &context, &adapter);
    EXPECT_EQ(&options, bedingung.getOptions());
    EXPECT_EQ(&block, bedingung.getDaten());
    EXPECT_EQ(&context, bedingung.getKontext());
    EXPECT_EQ(&adapter, bedingung.getErgebnis());
    // The data argument is null on purpose: true can then only come from the block set before.
    EXPECT_TRUE(bedingung.evaluate(nullptr, OXAIdentifier("/A/C", {1, 1}), KEINE, KEINE, nullptr));
}

}  // namespace

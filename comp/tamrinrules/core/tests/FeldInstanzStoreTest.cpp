/*
 * Tests how the store resolves the value of an index field to an instance number, how it counts
 * marks and when it proposes an index field that was not given. Each test builds a store of its
 * own on the fixture's metadata, feeds it through addValue or addMarked and then queries it. The
 * indices above the instance form the parent key: NAME at {1, 3, 1} names instance 3 of /A/B under
 * key {1}.
 */
#include "tamrinrules/core/FeldInstanzStore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tamrinrules/core/tests/LaufzeitFakes.h"

using namespace tamrinrules_37_0;

namespace {

using Indizes = std::vector<int>;

// Form /A (instance level 0) with the repeated section /A/B (level 1), whose
// instances are named by the index field NAME; WERT is a plain field of /A/B.
class FeldInstanzStoreTest : public ::testing::Test {
protected:
    FeldInstanzStoreTest() : format("Standard") {
        meta.behaelter("/A", {9});
        meta.behaelter("/A/B", {9, 9});
        meta.indexFeld("NAME", "/A/B/NAME", {9, 9, 1});
        meta.feld("WERT", "/A/B/WERT", {9, 9, 1});
        meta.feld("KOPF", "/A/KOPF", {9, 1});
        // The view holds just the address, so a test can put another format in its place.
        meta.formate["NAME"] = &format;
    }

    coretest::LaufzeitMeta meta;
    coretest::FakeFormat format;
};

// The same text may name instances under several parent keys: "Mueller" is instance 3 under {1}
// and instance 1 under {2}.
TEST_F(FeldInstanzStoreTest, SemanticValuesNameTheirInstances) {
    FeldInstanzStore store(&meta);
    store.addValue(RtInternalIdentifier("NAME", {1, 3, 1}, -2), "Mueller");
    store.addValue(RtInternalIdentifier("NAME", {1, 1, 1}, -2), "Albers");
    store.addValue(RtInternalIdentifier("NAME", {2, 1, 1}, -2), "Mueller");
    store.addValue(RtInternalIdentifier("WERT", {1, 2, 1}, -2), "Mueller");  // not an index field

    struct Fall {
        std::string container;
        Indizes schluessel;
        std::string wert;
        int index;
    };
    // A miss yields -5, whether the value, the parent key or the container is unknown. The WERT at
    // instance 2 must not disturb the first row, which expects 3.
    const Fall faelle[] = {
        {"/A/B", {1}, "Mueller", 3},  {"/A/B", {1}, "Albers", 1},   {"/A/B", {2}, "Mueller", 1},
        {"/A/B", {2}, "Albers", -5},  {"/A/B", {3}, "Mueller", -5}, {"/A", {}, "Mueller", -5},
        {"/A/C", {1}, "Mueller", -5},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.container + " " + fall.wert);
        EXPECT_EQ(store.indexFor(fall.container, fall.schluessel, fall.wert), fall.index);
    }
    // The list does not follow the order of insertion, as "Mueller" was added first.
    EXPECT_EQ(store.valuesAt("/A/B", {1}), (std::vector<std::string>{"Albers", "Mueller"}));
    // An unknown key or container gives an empty list, not an exception.
    EXPECT_TRUE(store.valuesAt("/A/B", {5}).empty());
    EXPECT_TRUE(store.valuesAt("/X", {}).empty());
}

TEST_F(FeldInstanzStoreTest, MarkedOnceCountsMarksPerParentKey) {
    FeldInstanzStore store(&meta);
    const RtInternalIdentifier erstes("NAME", {1, 2, 1}, -2);
    // No mark at all is not "once"; the answer is true for a count of exactly one.
    EXPECT_FALSE(store.isMarkedOnce(erstes));
    store.addMarked(erstes);
    EXPECT_TRUE(store.isMarkedOnce(erstes));
    // Same parent key [1], other instance: the second mark of that key.
    EXPECT_TRUE(store.isMarkedOnce(RtInternalIdentifier("NAME", {1, 5, 1}, -2)));
    store.addMarked(RtInternalIdentifier("NAME", {1, 5, 1}, -2));
    EXPECT_FALSE(store.isMarkedOnce(erstes));
    EXPECT_FALSE(store.isMarkedOnce(RtInternalIdentifier("NAME", {2, 1, 1}, -2)));
    // WERT is no index field, so it has no marks to count, although its indices equal those of the
    // first mark.
    EXPECT_FALSE(store.isMarkedOnce(RtInternalIdentifier("WERT", {1, 2, 1}, -2)));
}

// A proposal needs a static value, an index field that is neither given nor explicitly mandatory,
// and a single instance with data under its parent key. It takes the indices of that instance:
// WERT at {1, 2, 1} leads to NAME at {1, 2, 1}.
TEST_F(FeldInstanzStoreTest, ProposesTheIndexFieldOfTheOnlyInstanceWithData) {
    struct Fall {
        const char* name;
        std::vector<RtInternalIdentifier> werte;
        // Holds paths, whereas the formats are registered under field names.
        std::set<std::string> explizitPflicht;
        std::string sValue;
        std::set<RtInternalIdentifier> vorschlaege;
    };
    const Fall faelle[] = {
        {"one instance without its index field",
         {RtInternalIdentifier("WERT", {1, 2, 1}, -2)},
         {},
         "Standard",
         {RtInternalIdentifier("NAME", {1, 2, 1}, -2)}},
        {"one instance per parent key",
         {RtInternalIdentifier("WERT", {1, 2, 1}, -2), RtInternalIdentifier("WERT", {3, 1, 1}, -2)},
         {},
         "Standard",
         {RtInternalIdentifier("NAME", {1, 2, 1}, -2), RtInternalIdentifier("NAME", {3, 1, 1}, -2)}},
        {"two instances under one key",
         {RtInternalIdentifier("WERT", {1, 2, 1}, -2), RtInternalIdentifier("WERT", {1, 3, 1}, -2)},
         {},
         "Standard",
         {}},
        {"index field given",
         {RtInternalIdentifier("NAME", {1, 2, 1}, -2), RtInternalIdentifier("WERT", {1, 2, 1}, -2)},
         {},
         "Standard",
         {}},
        {"explicitly mandatory", {RtInternalIdentifier("WERT", {1, 2, 1}, -2)}, {"/A/B/NAME"}, "Standard", {}},
        {"no static value", {RtInternalIdentifier("WERT", {1, 2, 1}, -2)}, {}, "", {}},
        {"field above the section", {RtInternalIdentifier("KOPF", {1, 1}, -2)}, {}, "Standard", {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Declared before the store, so that the format outlives the store that may ask for its
        // value.
        coretest::FakeFormat mitWert(fall.sValue);
        meta.formate["NAME"] = &mitWert;
        meta.explizitPflicht = fall.explizitPflicht;
        FeldInstanzStore store(&meta);
        // What counts is where values lie, so all get the same text.
        for (const RtInternalIdentifier& id : fall.werte) store.addValue(id, "x");
        EXPECT_EQ(store.proposeStaticValues(), fall.vorschlaege);
        // The notes are used up.
        EXPECT_TRUE(store.proposeStaticValues().empty());
    }
}

TEST_F(FeldInstanzStoreTest, UnknownContainersRaiseTheViewsError) {
    // The field itself is declared, but neither /Z nor /Z/Y is a known container; the exception
    // has to pass through addValue.
    meta.feld("FREMD", "/Z/Y/FREMD", {1, 1, 1});
    FeldInstanzStore store(&meta);
    EXPECT_THROW(store.addValue(RtInternalIdentifier("FREMD", {1, 1, 1}, -2), "x"), std::invalid_argument);
}

}  // namespace

/*
 * Exercises the expansion of identifier templates into concrete occurrences against a small fake
 * metadata set and a real data store. A template and an iteration state give an index range per
 * level, with the USB level in front; the set can then be clamped to the data, pinned or pruned,
 * and its iterator yields the identifiers. Relevance for a partial validation depends on the
 * store's selection, its phase and its marked occurrences. The joint iterator runs several
 * templates together under one outer range.
 */
#include "tamrinrules/core/OccurrenceSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tamrinrules/core/PrefixIndex.h"
#include "tamrinrules/core/RtIdentifierTemplateBuilder.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/tests/LaufzeitFakes.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/MapDaten.h"

using namespace tamrinrules_37_0;

namespace {

using Indizes = std::vector<int>;

// The default -2 is the USB value that the templates for Z and K also set, so expected identifiers
// compare equal without naming it.
RtInternalIdentifier id(const std::string& pfad, const Indizes& indizes, int usb = -2) {
    return RtInternalIdentifier(pfad, indizes, usb);
}

// Drains a fresh iterator, so the set itself can be walked again afterwards and the order of the
// result is the iteration order.
std::vector<RtInternalIdentifier> alle(const OccurrenceSet& menge) {
    std::vector<RtInternalIdentifier> ergebnis;
    for (OccurrenceIterator it = menge.iterator(); it.hasNext();) ergebnis.push_back(it.next());
    return ergebnis;
}

// E1 is a field of /EMU_B with sub-areas, Z a table field of /GewSt1A.
class OccurrenceSetTest : public ::testing::Test {
protected:
    // The fields are registered before the store is created with a pointer to the metadata.
    OccurrenceSetTest() : konvertierung(',', DarstellungsInformation(), 2018) {
        meta.feld("E1", "/EMU_B/E1", {99, 1}, 99999);
        meta.feld("Z", "/GewSt1A/Tab/Z", {1, 99});
        meta.feld("K", "/GewSt1A/K", {1, 1});
        store.reset(new RuntimeDataStore(&meta, modus, konvertierung));
    }

    // Declared ahead of the store, which holds on to its address: members are destroyed in reverse
    // order, so the store goes first.
    coretest::LaufzeitMeta meta;
    ValidierungsModus modus;
    KonvertierungsInformation konvertierung;
    std::unique_ptr<RuntimeDataStore> store;
};

// Each level of the range comes from the template level and the state's entry at the same place.
// The USB level stays -2, the -1 takes the state's 3, and the interval 2..4 stays as it is,
// ignoring the state's 1. That gives 1 * 1 * 3 = 3 combinations over three levels.
TEST_F(OccurrenceSetTest, BuiltFromATemplateAtThePosition) {
    const RtIdentifierTemplate vorlage = RtIdentifierTemplateBuilder()
                                             .setName("Z")
                                             .setIstFeldname(true)
                                             .setUsb(-2)
                                             .addIndex(-1)
                                             .addIndexInterval(2, 4)
                                             .setEnumerationCategory("Gruppe")
                                             .setSemanticIndexName("Nord")
                                             .build();
    const IterationState state({-2, 3, 1}, "");
    const OccurrenceSet menge(vorlage, state);
    EXPECT_EQ(menge.getName(), "Z");
    EXPECT_TRUE(menge.isFeldname());
    EXPECT_EQ(menge.getAnzahlEbenen(), 3);
    EXPECT_EQ(menge.getAnzahlKombinationen(), 3);
    EXPECT_FALSE(menge.isUsbBereich());
    EXPECT_FALSE(menge.isBereich(1));
    EXPECT_TRUE(menge.isBereich(2));
    // Lower and upper bounds include the USB level in front, unlike getIndizes() below, which
    // leaves it out.
    EXPECT_EQ(menge.getRange().getLower(), (Indizes{-2, 3, 2}));
    EXPECT_EQ(menge.getRange().getUpper(), (Indizes{-2, 3, 4}));

    const std::vector<RtInternalIdentifier> vorkommen = alle(menge);
    ASSERT_EQ(vorkommen.size(), 3u);
    for (std::size_t i = 0; i < vorkommen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vorkommen[i].getPfad(), "Z");
        // For i = 0 this is {3, 2}, for i = 2 it is {3, 4}.
        EXPECT_EQ(vorkommen[i].getIndizes(), (Indizes{3, static_cast<int>(i) + 2}));
        EXPECT_EQ(vorkommen[i].getUsb(), -2);
        EXPECT_EQ(vorkommen[i].getEnumerationCategory(), "Gruppe");
        EXPECT_EQ(vorkommen[i].getSemanticIndex().getName(), "Nord");
    }
    EXPECT_EQ(menge.first(), vorkommen.front());
}

TEST_F(OccurrenceSetTest, TheSemanticIndexIsTakenAtTheRulesPosition) {
    // Kind 1: the semantic value is the value of K at the rule's row.
    const RtIdentifierTemplate quelle =
        RtIdentifierTemplateBuilder().setName("K").setIstFeldname(true).setUsb(-2).addIndex(1).addIndex(-1).build();
    const RtIdentifierTemplate vorlage = RtIdentifierTemplateBuilder()
                                             .setName("Z")
                                             .setIstFeldname(true)
                                             .setUsb(-2)
                                             .addIndex(1)
                                             .addIndexInterval(1, 2)
                                             .setSemanticIndexTemplate(quelle)
                                             .build();
    // The source template's -1 is resolved with this state, giving row 7. The rows 1 and 2 that Z
    // itself runs through do not enter into it, so both occurrences share K {1, 7}.
    const OccurrenceSet menge(vorlage, IterationState({-2, 1, 7}, ""));
    for (const RtInternalIdentifier& vorkommen : alle(menge)) {
        ASSERT_TRUE(vorkommen.getSemanticIndex().isIdentifier());
        EXPECT_EQ(*vorkommen.getSemanticIndex().getIdentifier(), id("K", {1, 7}));
    }

    // A semantic level takes the position's semantic value.
    const RtIdentifierTemplate semantisch = RtIdentifierTemplateBuilder()
                                                .setName("Z")
                                                .setIstFeldname(true)
                                                .setUsb(-2)
                                                .addIndex(-6)
                                                .addIndexInterval(1, 2)
                                                .build();
    // Level 1 is -6 in the template and in the state. The occurrences then carry -4 at that level
    // instead of a number, and the state's "Nord" travels along as the name of their semantic
    // index.
    const std::vector<RtInternalIdentifier> vorkommen =
        alle(OccurrenceSet(semantisch, IterationState({-2, -6, 1}, "Nord")));
    ASSERT_EQ(vorkommen.size(), 2u);
    EXPECT_EQ(vorkommen[1].getIndizes(), (Indizes{-4, 2}));
    EXPECT_EQ(vorkommen[1].getSemanticIndex().getName(), "Nord");
}

// An identifier is resolved like a template with fixed levels: USB -1 becomes 4 and index -1
// becomes 2 from the state {4, 2, 1}, while the fixed 1 stays. A path in place of a field name
// works too, but is not reported as a field name.
TEST_F(OccurrenceSetTest, BuiltFromAnIdentifier) {
    const OccurrenceSet feld(RtInternalIdentifier("E1", {-1, 1}, -1), IterationState({4, 2, 1}, ""));
    EXPECT_TRUE(feld.isFeldname());
    EXPECT_EQ(alle(feld), (std::vector<RtInternalIdentifier>{id("E1", {2, 1}, 4)}));
    const OccurrenceSet pfad(id("/GewSt1A/Tab", {1}), IterationState());
    EXPECT_FALSE(pfad.isFeldname());
    EXPECT_EQ(pfad.getAnzahlKombinationen(), 1);
}

// Clamping lowers upper bounds to the largest value the store holds at that level, whatever name
// it was stored under. E1 contributes 3, 2, 1 and Z contributes -2, 1, 4, so the bounds become 3,
// 2 and 4; the 4 comes from Z although the template is for E1.
TEST_F(OccurrenceSetTest, ClampingToTheData) {
    store->addValue(id("E1", {2, 1}, 3), "x", "x");
    store->addValue(id("Z", {1, 4}), "x", "x");
    const RtIdentifierTemplate vorlage = RtIdentifierTemplateBuilder()
                                             .setName("E1")
                                             .setIstFeldname(true)
                                             .setUsbInterval(1, 99999)
                                             .addIndexInterval(1, 99)
                                             .addIndexInterval(1, 99)
                                             .build();
    const IterationState state;

    OccurrenceSet usb(vorlage, state);
    EXPECT_TRUE(usb.clampUsbLevel(*store));
    EXPECT_EQ(usb.getRange().getUpper(), (Indizes{3, 99, 99}));
    // The return value reports a change, and the bound is already 3, so the second call has
    // nothing to lower.
    EXPECT_FALSE(usb.clampUsbLevel(*store));
    EXPECT_TRUE(usb.clampLastLevel(*store));
    EXPECT_EQ(usb.getRange().getUpper(), (Indizes{3, 99, 4}));

    struct Fall {
        const char* name;
        std::size_t bits;
        std::vector<std::size_t> gesetzt;
        int ersteEbene;
        bool geaendert;
        Indizes upper;
    };
    // The columns are mask length, set bits, first level to clamp, whether something changed, and
    // the upper bounds afterwards. Starting from {99999, 99, 99}, a level that keeps its large
    // bound was left out by the mask or by the first level. In the two-position mask without bits,
    // for instance, only level 1 drops from 99 to 2.
    const Fall faelle[] = {
        {"empty mask: every level", 0, {}, 0, true, {3, 2, 4}},
        {"from level 1", 0, {}, 1, true, {99999, 2, 4}},
        {"mask without bits: its last position counts", 2, {}, 0, true, {99999, 2, 99}},
        {"mask without bits, longer than the set", 3, {}, 0, false, {99999, 99, 99}},
        {"mask with the USB bit", 4, {0}, 0, true, {3, 99, 99}},
        {"mask with the last bit", 4, {3}, 0, true, {99999, 99, 4}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        IndexMaske maske;
        maske.setzeAnzahl(fall.bits, false);
        for (std::size_t bit : fall.gesetzt) maske.setzePosition(bit, true);
        // Clamping alters the set in place, so each case needs a new one with the full bounds.
        OccurrenceSet menge(vorlage, state);
        EXPECT_EQ(menge.clampToStore(*store, maske, fall.ersteEbene), fall.geaendert);
        EXPECT_EQ(menge.getRange().getUpper(), fall.upper);
    }

    OccurrenceSet gepinnt(vorlage, state);
    // Pinning sets both bounds of a level to the number given and leaves the others alone; 7 need
    // not occur in the data, where the highest sub-area is 3.
    gepinnt.pin(0, 7);
    EXPECT_EQ(gepinnt.getRange().getLower(), (Indizes{7, 1, 1}));
    EXPECT_EQ(gepinnt.getRange().getUpper(), (Indizes{7, 99, 99}));
}

// A template over every possible sub-area, 1..99999, with three sub-areas in
// the data: the pruned walk costs lookups in proportion to what is present.
TEST_F(OccurrenceSetTest, AWalkOverEverySubAreaCostsWhatIsPresent) {
    const RtIdentifierTemplate vorlage = RtIdentifierTemplateBuilder()
                                             .setName("E1")
                                             .setIstFeldname(true)
                                             .setUsbInterval(1, 99999)
                                             .addIndex(1)
                                             .addIndex(1)
                                             .build();
    for (const int usb : {17, 4711, 99999}) store->addValue(id("E1", {1, 1}, usb), "x", "x");
    OccurrenceSet menge(vorlage, IterationState());
    EXPECT_EQ(menge.getAnzahlKombinationen(), 99999);
    menge.enablePruning(*store);

    PrefixIndex& index = store->getPrefixIndex();
    // The counter runs on from whatever the store did before, so costs are measured as
    // differences.
    const std::size_t vorher = index.getAnzahlAbfragen();
    // The first sub-area of the interval is entered untested.
    EXPECT_EQ(alle(menge), (std::vector<RtInternalIdentifier>{id("E1", {1, 1}, 1), id("E1", {1, 1}, 17),
                                                              id("E1", {1, 1}, 4711), id("E1", {1, 1}, 99999)}));
    const std::size_t pruned = index.getAnzahlAbfragen() - vorher;
    EXPECT_LE(pruned, 10u);

    // Ten times the data, ten times the lookups at most; the interval's size
    // plays no part.
    RuntimeDataStore gross(&meta, modus, konvertierung);
    for (int usb = 1000; usb < 1030; ++usb) gross.addValue(id("E1", {1, 1}, usb), "x", "x");
    OccurrenceSet grosseMenge(vorlage, IterationState());
    grosseMenge.enablePruning(gross);
    // The 30 stored sub-areas plus the untested first one, 1.
    EXPECT_EQ(alle(grosseMenge).size(), 31u);
    // This index belongs to a new store, so its whole count is used without a starting value,
    // which also includes any lookups made before the walk.
    EXPECT_LE(gross.getPrefixIndex().getAnzahlAbfragen(), 10 * pruned + 10);

    // For comparison: a walk that tests each number of the interval.
    const std::size_t probeVorher = index.getAnzahlAbfragen();
    // The loop starts at 2 because the pruned walk does not test 1 either. An absent number fails
    // at the first lookup and costs one, a present one costs three; the 98 thousand and more
    // misses dominate, so 99998 is a lower bound. Level -1 keeps the lookups plain, without
    // wildcards.
    int gefunden = 0;
    for (int usb = 2; usb <= 99999; ++usb) {
        if (index.exists({usb}, -1) && index.exists({usb, 1}, -1) && index.exists({usb, 1, 1}, -1)) ++gefunden;
    }
    EXPECT_EQ(gefunden, 3);
    EXPECT_GE(index.getAnzahlAbfragen() - probeVorher, 99998u);
}

// An occurrence counts as settled, and the rule as not relevant, when its name is selected, no
// fixed selected index falls into a range, and the first occurrence is covered by the selection
// and not marked. Row 0 in a selection stands for every row.
TEST_F(OccurrenceSetTest, RelevanceForAPartialValidation) {
    store->addValue(id("Z", {1, 1}), "x", "x");
    store->addValue(id("K", {1, 1}), "x", "x");
    // Marks K {1, 2}, the first occurrence of the last table row's template K 2..3; that makes it
    // relevant although K {1, 0} selects it.
    store->addFaulty(testsupport::TestIdentifier("/GewSt1A/K", {1, 2}));
    store->registerFaultyOccurrences();
    const auto vorlage = [](const std::string& name, int von, int bis) {
        return RtIdentifierTemplateBuilder()
            .setName(name)
            .setIstFeldname(true)
            .setUsb(-2)
            .addIndex(1)
            .addIndexInterval(von, bis)
            .build();
    };
    struct Fall {
        const char* name;
        RtIdentifierTemplate vorlage;
        std::vector<RtInternalIdentifier> selektion;
        bool relevant;
    };
    // Rows two and three differ only in the selected row. Z {1, 2} picks one row out of 1..3 and
    // makes the set relevant, while Z {1, 0} covers the whole range and leaves the valid first
    // occurrence Z {1, 1} to decide.
    const Fall faelle[] = {
        {"name not selected", vorlage("Z", 1, 3), {id("K", {1, 1})}, true},
        {"selected row inside the range", vorlage("Z", 1, 3), {id("Z", {1, 2})}, true},
        {"selected with wildcard rows, first occurrence valid", vorlage("Z", 1, 3), {id("Z", {1, 0})}, false},
        {"fixed levels only, first occurrence valid", vorlage("Z", 1, 1), {id("Z", {1, 1})}, false},
        {"first occurrence outside the selection", vorlage("Z", 2, 2), {id("Z", {1, 1})}, true},
        {"first occurrence marked", vorlage("K", 2, 3), {id("K", {1, 0})}, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // All cases share one store, so the previous selection has to go before the next is added.
        store->getSelektion().clear();
        for (const RtInternalIdentifier& s : fall.selektion) store->addSelection(s);
        store->setPartialPhase(true);
        const OccurrenceSet menge(fall.vorlage, IterationState());
        EXPECT_EQ(menge.isRelevant(*store, false), fall.relevant);
        EXPECT_EQ(menge.isRelevantOrSemanticSource(*store, false), fall.relevant);
    }

    // Not relevant itself, but the template of its semantic index is.
    store->getSelektion().clear();
    store->addSelection(id("Z", {1, 0}));
    const RtIdentifierTemplate quelle = vorlage("K", 1, 1);
    // Z 1..3 with Z {1, 0} selected is the case found not relevant above. K has no entry in the
    // selection, so its template is relevant and tips only the second query. The partial phase is
    // still on from the loop.
    const RtIdentifierTemplate mitQuelle =
        RtIdentifierTemplateBuilder(vorlage("Z", 1, 3)).setSemanticIndexTemplate(quelle).build();
    const OccurrenceSet menge(mitQuelle, IterationState());
    EXPECT_FALSE(menge.isRelevant(*store, false));
    EXPECT_TRUE(menge.isRelevantOrSemanticSource(*store, false));
}

// The outer range drives the first index of the inner templates. Their own interval 1..2 at that
// level is replaced by the current outer value, so for each outer value Z runs through its rows,
// then K, before the outer value advances.
TEST_F(OccurrenceSetTest, JointIterationAlongAnOuterRange) {
    const auto vorlage = [](const std::string& name, int zeilen) {
        return RtIdentifierTemplateBuilder()
            .setName(name)
            .setIstFeldname(true)
            .setUsb(-2)
            .addIndexInterval(1, 2)
            .addIndexInterval(1, zeilen)
            .build();
    };
    const RtIdentifierTemplate aussen =
        RtIdentifierTemplateBuilder().setName("/GewSt1A").setUsb(-2).addIndexInterval(1, 2).build();
    JointOccurrenceIterator gemeinsam(aussen, {vorlage("Z", 2), vorlage("K", 1)}, IterationState());
    // Counts the outer range alone, 2, not the six identifiers that come out below.
    EXPECT_EQ(gemeinsam.getAnzahlKombinationen(), 2);
    std::vector<RtInternalIdentifier> gesehen;
    // The end is signalled by an identifier with an empty path, which is why each result is
    // checked before it is stored.
    for (RtInternalIdentifier n = gemeinsam.next(); !n.getPfad().empty(); n = gemeinsam.next()) gesehen.push_back(n);
    EXPECT_EQ(gesehen, (std::vector<RtInternalIdentifier>{id("Z", {1, 1}), id("Z", {1, 2}), id("K", {1, 1}),
                                                          id("Z", {2, 1}), id("Z", {2, 2}), id("K", {2, 1})}));
    // Calling next() again after the end keeps returning the empty identifier.
    EXPECT_EQ(gemeinsam.next(), RtInternalIdentifier());

    // Prepared against data with one form instance and one row.
    store->addValue(id("Z", {1, 1}), "x", "x");
    // Preparing also rewinds the exhausted iterator. The empty mask clamps each level: the outer
    // range shrinks from 1..2 to 1..1 and the rows of Z likewise, leaving one combination with two
    // identifiers. K {1, 1} appears without a value of its own, since the bounds are per level and
    // not per name.
    gemeinsam.prepare(*store, IndexMaske());
    gesehen.clear();
    for (RtInternalIdentifier n = gemeinsam.next(); !n.getPfad().empty(); n = gemeinsam.next()) gesehen.push_back(n);
    EXPECT_EQ(gesehen, (std::vector<RtInternalIdentifier>{id("Z", {1, 1}), id("K", {1, 1})}));
    EXPECT_EQ(gemeinsam.getAnzahlKombinationen(), 1);

    EXPECT_TRUE(gemeinsam.anyRelevant(*store, false));  // nothing is selected under their names
    // Index 0 covers every form instance and row, so both inner templates are selected in full and
    // neither has a marked first occurrence.
    store->addSelection(id("Z", {0, 0}));
    store->addSelection(id("K", {0, 0}));
    store->setPartialPhase(true);
    EXPECT_FALSE(gemeinsam.anyRelevant(*store, false));

    // An empty outer range yields nothing.
    const RtIdentifierTemplate leer =
        RtIdentifierTemplateBuilder().setName("/X").setUsb(-2).addIndexInterval(3, 2).build();
    JointOccurrenceIterator nichts(leer, {vorlage("Z", 2)}, IterationState());
    EXPECT_EQ(nichts.next(), RtInternalIdentifier());
}

}  // namespace

/*
 * Feeds values, faults and selections into a RuntimeDataStore over fake metadata and checks its
 * answers about texts, maxima, instances, semantic indices and validity. The fixture fills the
 * metadata before it builds the store, and tests that add fields build a store of their own.
 * Values enter through addValue. Faults enter either through addFaulty, followed by
 * registerFaultyOccurrences before the marks are queried, or directly through markFaulty. Tests of
 * the partial phase add their selections first and then switch the phase on. The final test checks
 * a logging wrapper around a data iterator.
 */
#include "tamrinrules/core/RuntimeDataStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/core/FeldWerteIteratorWrapper.h"
#include "tamrinrules/core/RtIdentifierTemplate.h"
#include "tamrinrules/core/tests/LaufzeitFakes.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingLogger.h"

using namespace tamrinrules_37_0;
using testsupport::RecordingLogger;
using testsupport::TestIdentifier;

namespace {

using Indizes = std::vector<int>;

// Internal identifiers name a field by its bare name, such as "G1", but a container by its
// absolute path, such as "/A/B". The default -2 is the sub-area number used for forms without
// sub-areas.
RtInternalIdentifier id(const std::string& pfad, const Indizes& indizes, int usb = -2) {
    return RtInternalIdentifier(pfad, indizes, usb);
}

// Builds an identifier whose index list may hold -4 at the position that indexSpec has to fill.
// Resolving replaces the -4 by the instance whose index field carries the wanted text, or by -5 if
// there is none.
RtInternalIdentifier semantisch(const std::string& pfad, const Indizes& indizes, const SemanticIndexSpec& indexSpec,
                                const std::string& kategorie = std::string()) {
    return RtInternalIdentifier(pfad, indizes, -2, kategorie, indexSpec);
}

// Forms: /GewSt1A (no sub-areas) with the single field G1 and the table field
// T (not unique by name), /EMU_B (sub-areas) with E1, and /A whose section
// /A/B names its instances by the index field NAME; WERT is a plain field of
// /A/B. RF has an enumeration category.
class RuntimeDataStoreTest : public ::testing::Test {
protected:
    // The fake formats carry the data that later tests rely on. "GmbH" has the category value
    // "Kapitalgesellschaft" under "Gruppe", and "Ohne Namen" is the text that addStaticValues
    // fills in for a missing NAME.
    RuntimeDataStoreTest()
        : rechtsform("", {{"GmbH", {{"Gruppe", "Kapitalgesellschaft"}}}}),
          name("Ohne Namen"),
          konvertierung(',', DarstellungsInformation(), 2018) {
        meta.feld("G1", "/GewSt1A/Angaben/G1", {1, 1});
        meta.feld("T", "/GewSt1A/Tab/T", {1, 1, 5});
        // This entry changes how the last index of T is read. For a field that is unique by name
        // the last index is the row, while for T it counts as a further level.
        meta.nichtEindeutig.insert("T");
        meta.feld("RF", "/GewSt1A/RF", {1, 1});
        meta.formate["RF"] = &rechtsform;
        meta.feld("E1", "/EMU_B/E1", {99, 1}, 99999);
        meta.behaelter("/A", {9});
        meta.behaelter("/A/B", {9, 9});
        meta.behaelter("/GewSt1A", {1});
        meta.behaelter("/GewSt1A/Angaben", {1, 1});
        meta.behaelter("/GewSt1A/Tab", {1, 1});
        meta.behaelter("/EMU_B", {99});
        meta.indexFeld("NAME", "/A/B/NAME", {9, 9, 1});
        meta.formate["NAME"] = &name;
        meta.feld("WERT", "/A/B/WERT", {9, 9, 1});
        // The store receives the address of meta, not a finished extract handed over by value. One
        // test changes a flag in meta after this point and expects the existing store to be used
        // with it.
        store.reset(new RuntimeDataStore(&meta, modus, konvertierung));
    }

    coretest::LaufzeitMeta meta;
    coretest::FakeFormat rechtsform;
    coretest::FakeFormat name;
    ValidierungsModus modus;
    KonvertierungsInformation konvertierung;
    // Declared last so that the store is destroyed before the metadata, the mode and the
    // conversion data it was built from.
    std::unique_ptr<RuntimeDataStore> store;
};

TEST_F(RuntimeDataStoreTest, TheFirstPairOfTextsOfAnIdentifierWins) {
    store->addValue(id("G1", {1, 1}), "1,5", "1.5");
    // The given and the converted text are kept or dropped as a pair. The later call replaces
    // neither, so the two texts of an occurrence cannot come from different calls.
    store->addValue(id("G1", {1, 1}), "2,5", "2.5");
    EXPECT_TRUE(store->hasValue(id("G1", {1, 1})));
    EXPECT_EQ(store->getWert(id("G1", {1, 1})), "1.5");
    EXPECT_EQ(store->getGegebenenWert(id("G1", {1, 1})), "1,5");
    EXPECT_FALSE(store->hasValue(id("G1", {1, 2})));
    // Asking for an absent occurrence yields an empty text, not an exception. Callers that need to
    // know whether a value is there must ask hasValue.
    EXPECT_EQ(store->getWert(id("G1", {1, 2})), "");
    EXPECT_EQ(store->getGegebenenWert(id("G1", {1, 2})), "");
}

// The flat table answers as the values table does, lists a field's
// occurrences in the order a walk meets them, and follows values added after
// it was first asked.
TEST_F(RuntimeDataStoreTest, PlainValuesAnswerAsTheValuesTableAndListInWalkOrder) {
    // The values are added out of order on purpose. Index 12 shows that indices are compared as
    // numbers, since as text "12" would come before "2". The entries with three and five indices
    // test lookups of greater depth.
    const std::vector<std::pair<RtInternalIdentifier, std::string>> werte = {
        {id("E1", {3, 1}, 2), "c"},       {id("E1", {1, 1}, 7), "d"},
        {id("E1", {2, 1}, 2), "b"},       {id("E1", {12, 1}, 2), "e"},
        {id("G1", {1, 1}), ""},           {id("T", {1, 1, 4}), "t"},
        {id("E1", {1, 1, 1}, 2), "tief"}, {id("E1", {1, 1, 1, 1, 1}, 2), "zu tief"},
    };
    for (const auto& w : werte) store->addValue(w.first, w.second, w.second);
    // The flat lookup takes its key in pieces: number and hash of the name, the name itself, the
    // indices and the sub-area. Number and hash must be computed from the same name that is
    // passed, as done here.
    const auto finde = [this](const RtInternalIdentifier& i) {
        return store->findeSchlicht(namensNummer(i.getPfad()), i.getPfad(), std::hash<std::string>()(i.getPfad()),
                                    i.getIndizes().data(), i.getIndizes().size(), i.getUsb());
    };
    // Besides hits, the probes contain near misses: the right indices in the wrong sub-area, too
    // few indices, a free row, an unknown name, and "E", which is only the beginning of "E1".
    const std::vector<RtInternalIdentifier> proben = {
        id("E1", {3, 1}, 2),          id("E1", {3, 1}, 7), id("E1", {1, 1}, 7), id("E1", {1, 1, 1}, 2),
        id("E1", {1, 1, 1, 1, 1}, 2), id("E1", {1}, 2),    id("G1", {1, 1}),    id("G1", {1, 1}, 1),
        id("T", {1, 1, 4}),           id("T", {1, 1, 5}),  id("X", {1, 1}),     id("E", {3, 1}, 2)};
    for (const RtInternalIdentifier& probe : proben) {
        SCOPED_TRACE(probe.getPfad() + " " + std::to_string(probe.getIndizes().size()));
        const std::string_view* wert = finde(probe);
        // A null pointer has to mean exactly that hasValue is false. The assertion also ends the
        // test before the text comparison if the two lookups disagree.
        ASSERT_EQ(wert != nullptr, store->hasValue(probe));
        if (wert != nullptr) {
            EXPECT_EQ(*wert, store->getWert(probe));
        }
    }
    const std::string e1 = "E1";
    // The last argument is the number of indices, and only occurrences with exactly that many are
    // listed. The range spans the sub-areas, so one list holds entries of both 2 and 7.
    const SchlichteWerte::Liste liste = store->findeSchlichte(namensNummer(e1), e1, std::hash<std::string>()(e1), 2);
    std::vector<std::string> reihenfolge;
    for (const SchlichteWerte::Vorkommen* v = liste.anfang; v != liste.ende; ++v) reihenfolge.emplace_back(*v->wert);
    // The sub-area is compared first and the indices after it. Sub-area 2 therefore gives
    // instances 2, 3 and 12, that is b, c and e, before d follows from sub-area 7 although its
    // instance is 1.
    EXPECT_EQ(reihenfolge, (std::vector<std::string>{"b", "c", "e", "d"}));
    EXPECT_TRUE(store->findeSchlichte(namensNummer(e1), e1, std::hash<std::string>()(e1), 1).empty());
    EXPECT_EQ(store->findeSchlichte(namensNummer(e1), e1, std::hash<std::string>()(e1), 3).size(), 1u);

    // The earlier lookups have already used the table. A value added now must still be found, and
    // the list must grow from four entries to five, so no stale table may be served.
    store->addValue(id("E1", {5, 1}, 2), "neu", "neu");
    ASSERT_NE(finde(id("E1", {5, 1}, 2)), nullptr);
    EXPECT_EQ(*finde(id("E1", {5, 1}, 2)), "neu");
    EXPECT_EQ(store->findeSchlichte(namensNummer(e1), e1, std::hash<std::string>()(e1), 2).size(), 5u);
}

TEST_F(RuntimeDataStoreTest, RecordsRowsIndicesSubAreasAndInstances) {
    // Unique by name: the last index is a row and does not count as a level.
    store->addValue(id("G1", {3, 1, 7}), "x", "x");
    // G1[3][1][7] splits into the levels 3 and 1 and the row 7. The row shows up in getMaxZeile
    // only, so the third level keeps its lower bound of 1.
    EXPECT_EQ(store->getMaxZeile(), 7);
    EXPECT_EQ(store->getMaxIndex(0), 3);
    EXPECT_EQ(store->getMaxIndex(1), 1);
    EXPECT_EQ(store->getMaxIndex(2), 1);
    // Not unique by name: every index is a level, and no row is recorded.
    store->addValue(id("T", {1, 1, 4}), "x", "x");
    EXPECT_EQ(store->getMaxIndex(2), 4);
    EXPECT_EQ(store->getMaxZeile(), 7);
    // Depths beyond the recorded levels and even negative ones answer 1. Callers can use the
    // result as an upper bound without checking the depth first.
    EXPECT_EQ(store->getMaxIndex(9), 1);
    EXPECT_EQ(store->getMaxIndex(-1), 1);

    EXPECT_EQ(store->anzahlUsb(), 0);  // no field with sub-areas yet
    store->addValue(id("E1", {1, 1}, 4), "x", "x");
    store->addValue(id("E1", {2, 1}, 4), "x", "x");
    store->addValue(id("E1", {2, 1}, 2), "x", "x");
    // Here level 0 is the sub-area, so the numbering is shifted by one against getMaxIndex. Level
    // 1 is 3, the larger of instance 3 from G1 and instance 2 from E1, and level 3 is 4 from T.
    EXPECT_EQ(store->getMaxOfLevel(0), 4);
    EXPECT_EQ(store->getMaxOfLevel(1), 3);
    EXPECT_EQ(store->getMaxOfLevel(3), 4);
    // Without index fields this is the highest sub-area number, not the number of sub-areas with
    // data. Only 2 and 4 hold values, yet the answer is 4.
    EXPECT_EQ(store->anzahlUsb(), 4);

    EXPECT_TRUE(store->hasInstanzen("EMU_B"));
    EXPECT_FALSE(store->hasInstanzen("OHG"));
    EXPECT_EQ(store->findInstanzen("OHG"), nullptr);
    ASSERT_NE(store->findInstanzen("GewSt1A"), nullptr);
    // Instance 1 comes from T and instance 3 from G1, both under the key -2. The gap at 2 is kept,
    // since instances without a value are not recorded.
    EXPECT_EQ(*store->findInstanzen("GewSt1A"), (RuntimeDataStore::InstanzenJeUsb{{-2, {1, 3}}}));
    EXPECT_EQ(store->anzahlInstanzen("EMU_B", 4), 2);
    EXPECT_EQ(store->anzahlInstanzen("EMU_B", 2), 1);
    EXPECT_EQ(store->anzahlInstanzen("EMU_B", 3), 0);
    EXPECT_EQ(store->anzahlInstanzen("OHG", 1), 0);
    // A form without values adds nothing to the maximum. Forms that only have the key -2 yield 0,
    // so that special number does not leak out as a negative maximum.
    EXPECT_EQ(store->getMaxUsbOverForms({"OHG", "EMU_B"}), 4);
    EXPECT_EQ(store->getMaxUsbOverForms({"GewSt1A", "OHG"}), 0);

    // A prefix starts with the sub-area and goes on with the indices: {4, 2, 1} stands for
    // E1[2][1] in sub-area 4. Sub-area 3 got no value and has no entry, although it lies below the
    // maximum.
    EXPECT_TRUE(store->getPrefixIndex().contains({4, 2, 1}));
    EXPECT_FALSE(store->getPrefixIndex().contains({3}));
}

TEST_F(RuntimeDataStoreTest, CountsSubAreasByIndexFieldValuesWhenThereAreSome) {
    meta.feld("IDX", "/EMU_B/IDX", {99, 1}, 99999);
    meta.usbIndexFelder = {"IDX"};
    RuntimeDataStore mitIndexFeld(&meta, modus, konvertierung);
    UsbMapping& mapping = mitIndexFeld.getUsbMapping();
    // Each index field value announces one sub-area before any other value arrives. The given
    // numbers 7 and 8 are thereby mapped to consecutive internal ones.
    mapping.preassign(id("IDX", {1, 1}, 7), "100");
    mapping.preassign(id("IDX", {1, 1}, 8), "200");
    RtInternalIdentifier e1 = id("E1", {1, 1}, 8);
    // The store works with internal sub-area numbers, so the identifier must be translated before
    // addValue. Given 8 becomes 2, which is why the maximum is 2, and toExternal turns it back
    // into 8 with the full path.
    e1.setUsb(mapping.toInternal(e1));
    mitIndexFeld.addValue(e1, "x", "x");
    EXPECT_EQ(mitIndexFeld.anzahlUsb(), 2);
    EXPECT_EQ(mitIndexFeld.getMaxOfLevel(0), 2);
    EXPECT_EQ(mitIndexFeld.toExternal(e1), RtExternalIdentifier("/EMU_B/E1", {1, 1}, 8));
}

TEST_F(RuntimeDataStoreTest, FaultyOccurrencesAreMarkedWithTheirContainersButHaveNoValue) {
    store->addValue(id("E1", {1, 1}, 1), "x", "x");
    store->getUsbMapping().toInternal(id("E1", {1, 1}, 7));  // given 7 is internal 1
    // Faults are added as the data names them, with full paths and given sub-area numbers.
    // registerFaultyOccurrences turns them into marks on internal identifiers, so the fault in
    // given sub-area 7 is found under 1 and not under 7.
    store->addFaulty(TestIdentifier("/A/B/WERT", {2, 3, 1}));
    store->addFaulty(TestIdentifier("/EMU_B/E1", {1, 1}, 7));
    store->addUnknown(TestIdentifier("/X/Y", {1, 1}));
    store->registerFaultyOccurrences();

    struct Fall {
        RtInternalIdentifier identifier;
        bool markiert;
        bool mitContainern;
    };
    // With the flag off only the faulty occurrence itself counts as marked. With it on, the
    // containers around it do too: WERT[2][3][1] also marks /A/B[2][3] and /A[2], but not the
    // sibling /A/B[2][1].
    const Fall faelle[] = {
        {id("WERT", {2, 3, 1}), true, true}, {id("/A/B", {2, 3}), false, true},     {id("/A", {2}), false, true},
        {id("/A/B", {2, 1}), false, false},  {id("WERT", {2, 3, 2}), false, false}, {id("E1", {1, 1}, 1), true, true},
        {id("E1", {1, 1}, 7), false, false}, {id("/EMU_B", {1}, 1), false, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.identifier.getPfad()) +
                     ::testing::PrintToString(fall.identifier.getIndizes()));
        EXPECT_EQ(store->isMarked(fall.identifier, false), fall.markiert);
        EXPECT_EQ(store->isMarked(fall.identifier, true), fall.mitContainern);
    }
    EXPECT_FALSE(store->hasValue(id("WERT", {2, 3, 1})));
    // Marking neither adds nor removes a value. WERT never had one, whereas the value of E1 was
    // added separately and stays in the store beside its mark.
    EXPECT_TRUE(store->hasValue(id("E1", {1, 1}, 1)));

    std::set<const IIdentifier*> fehlerhaft;
    store->collectFaulty(fehlerhaft);
    std::set<std::string> texte;
    // collectFaulty hands out pointers, whose order and values differ between runs, so the text
    // forms are compared. They show the given sub-area 7 again, and the unknown identifier is kept
    // apart from the faulty ones.
    for (const IIdentifier* feld : fehlerhaft) texte.insert(testsupport::textform(*feld));
    EXPECT_EQ(texte, (std::set<std::string>{"(7)/EMU_B/E1[1][1]", "/A/B/WERT[2][3][1]"}));
    ASSERT_EQ(store->getUnknown().size(), 1u);
    EXPECT_EQ(store->getUnknown().begin()->first, "/X/Y");
}

TEST_F(RuntimeDataStoreTest, AMarkedOccurrenceRaisesTheBoundsOfTheWalksButNotTheMaximaOfTheValues) {
    store->addValue(id("G1", {2, 1, 3}), "x", "x");
    // Unique by name: 5 and 2 are levels, 9 the row. Not unique: 6 is a level.
    store->addFaulty(TestIdentifier("/GewSt1A/Angaben/G1", {5, 2, 9}));
    store->addFaulty(TestIdentifier("/GewSt1A/Tab/T", {1, 1, 6}));
    store->registerFaultyOccurrences();
    // The walks must reach faulty places too, so levels 1 and 2 rise to 5 and 2 through G1, and
    // level 3 to 6 through T. The row 9 raises the last level only, and the untouched level 4
    // stays at 1.
    EXPECT_EQ(store->getMaxOfLevel(1), 5);
    EXPECT_EQ(store->getMaxOfLevel(2), 2);
    EXPECT_EQ(store->getMaxOfLevel(3), 6);
    EXPECT_EQ(store->getMaxOfLevel(4), 1);
    EXPECT_EQ(store->getMaxOfLastLevel(), 9);
    // The rules' own ranges and the instances they are dispatched for follow
    // the values alone.
    EXPECT_EQ(store->getMaxIndex(0), 2);
    EXPECT_EQ(store->getMaxIndex(1), 1);
    EXPECT_EQ(store->getMaxIndex(2), 1);
    EXPECT_EQ(store->getMaxZeile(), 3);
    EXPECT_EQ(*store->findInstanzen("GewSt1A"), (RuntimeDataStore::InstanzenJeUsb{{-2, {2}}}));
}

TEST_F(RuntimeDataStoreTest, MarkFaultyRecordsTheFindingFormAndTheIndexField) {
    store->addValue(id("NAME", {1, 2, 1}), "Meier", "Meier");
    // This call takes an internal identifier and the mark takes effect at once, with no call of
    // registerFaultyOccurrences.
    store->markFaulty(id("NAME", {1, 2, 1}));
    EXPECT_TRUE(store->isMarked(id("NAME", {1, 2, 1}), false));
    EXPECT_TRUE(store->isMarked(id("/A/B", {1, 2}), true));
    // The question is asked for instance 7, but the mark was set in instance 2. The answer depends
    // on the index field and the parent /A[1], not on the position within /A/B.
    EXPECT_TRUE(store->isIndexFieldUnique(id("NAME", {1, 7, 1})));
    std::set<const IIdentifier*> fehlerhaft;
    store->collectFaulty(fehlerhaft);
    ASSERT_EQ(fehlerhaft.size(), 1u);
    EXPECT_EQ(testsupport::textform(**fehlerhaft.begin()), "/A/B/NAME[1][2][1]");

    // At a semantic position the mark lands on the resolved occurrence.
    store->markFaulty(semantisch("WERT", {1, -4, 1}, SemanticIndexSpec("Meier")));
    EXPECT_TRUE(store->isMarked(id("WERT", {1, 2, 1}), false));
}

TEST_F(RuntimeDataStoreTest, CategoryValuesAndSemanticIndices) {
    store->addValue(id("RF", {1, 1}), "GmbH", "GmbH");
    store->addValue(id("RF", {1, 2}), "KG", "KG");
    store->addValue(id("NAME", {1, 3, 1}), "Mueller", "Mueller");
    store->addValue(id("NAME", {1, 1, 1}), "Albers", "Albers");
    // "Mueller" now names instance 3 under /A[1] and instance 1 under /A[2]. A semantic lookup
    // must take the parent indices into account, or it could end in the wrong branch.
    store->addValue(id("NAME", {2, 1, 1}), "Mueller", "Mueller");
    store->addValue(id("WERT", {1, 3, 1}), "1,5", "1.5");

    struct Fall {
        const char* name;
        RtInternalIdentifier identifier;
        bool vorhanden;
        std::string wert;
        Indizes aufgeloest;
    };
    const SemanticIndexSpec nachWert(id("RF", {1, 2}));  // the value "KG" names no instance
    // WERT[1][-4][1] with "Mueller" resolves to [1][3][1] and reads 1.5. Under parent 2 the name
    // leads to [2][1][1], which exists as a place but has no value. A missing category value
    // leaves the occurrence present and only its text empty.
    const Fall faelle[] = {
        {"category value",
         semantisch("RF", {1, 1}, SemanticIndexSpec(), "Gruppe"),
         true,
         "Kapitalgesellschaft",
         {1, 1}},
        {"no category value", semantisch("RF", {1, 2}, SemanticIndexSpec(), "Gruppe"), true, "", {1, 2}},
        {"unknown category", semantisch("RF", {1, 1}, SemanticIndexSpec(), "Art"), true, "", {1, 1}},
        {"semantic name", semantisch("WERT", {1, -4, 1}, SemanticIndexSpec("Mueller")), true, "1.5", {1, 3, 1}},
        {"other parent key", semantisch("WERT", {2, -4, 1}, SemanticIndexSpec("Mueller")), false, "", {2, 1, 1}},
        {"value naming no instance",
         semantisch("WERT", {1, -4, 1}, SemanticIndexSpec("Zander")),
         false,
         "",
         {1, -5, 1}},
        {"value of another field", semantisch("WERT", {1, -4, 1}, nachWert), false, "", {1, -5, 1}},
        {"semantic index without position",
         semantisch("WERT", {1, 3, 1}, SemanticIndexSpec("x")),
         true,
         "1.5",
         {1, 3, 1}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(store->hasValue(fall.identifier), fall.vorhanden);
        EXPECT_EQ(store->getWert(fall.identifier), fall.wert);
        const RtInternalIdentifier aufgeloest = store->resolveSemantic(fall.identifier);
        EXPECT_EQ(aufgeloest.getIndizes(), fall.aufgeloest);
        // The resolved identifier must no longer carry a semantic index, even where no instance
        // was found or where there was no position to fill. Otherwise it could be resolved a
        // second time or differ from a plain identifier.
        EXPECT_TRUE(aufgeloest.getSemanticIndex().isNone());
    }
    // A spec that refers to a field yields the stored value of that field, while a spec that holds
    // a name yields the name itself without looking at the data.
    EXPECT_EQ(store->getSemantischenWert(SemanticIndexSpec(id("RF", {1, 1}))), "GmbH");
    EXPECT_EQ(store->getSemantischenWert(SemanticIndexSpec("Name")), "Name");
    EXPECT_EQ(store->toExternal(semantisch("WERT", {1, -4, 1}, SemanticIndexSpec("Albers"))),
              RtExternalIdentifier("/A/B/WERT", {1, 1, 1}, -2));

    const RtInternalIdentifier feld =
        store->getSemanticIndexField(semantisch("WERT", {2, -4, 7}, SemanticIndexSpec("Mueller")));
    EXPECT_EQ(feld.getPfad(), "NAME");
    // The index field inherits the parent indices and the open position, but its own row is 1,
    // whatever row was asked for: [2][-4][7] becomes [2][-4][1]. It keeps the semantic spec, so it
    // can be resolved afterwards.
    EXPECT_EQ(feld.getIndizes(), (Indizes{2, -4, 1}));
    EXPECT_EQ(feld.getSemanticIndex().getName(), "Mueller");
    EXPECT_EQ(store->resolveSemantic(feld), id("NAME", {2, 1, 1}));
    EXPECT_EQ(store->getSemanticIndexField(id("WERT", {1, 1, 1})), RtInternalIdentifier());

    // The state fixes the parent, here /A[1], and has -6 at the position of /A/B. "Mueller" was
    // added first, yet "Albers" is listed first. A parent without values gives an empty list, but
    // an unknown container is an error.
    EXPECT_EQ(store->semanticValues({"/A/B"}, {-2, 1, -6, 1}), (std::vector<std::string>{"Albers", "Mueller"}));
    EXPECT_EQ(store->semanticValues({"/A/B"}, {-2, 2, -6, 1}), (std::vector<std::string>{"Mueller"}));
    EXPECT_TRUE(store->semanticValues({"/A/B"}, {-2, 3, -6, 1}).empty());
    EXPECT_THROW(store->semanticValues({"/Q"}, {-2, 1}), std::invalid_argument);
}

TEST_F(RuntimeDataStoreTest, TopLevelInstancesByIndexFieldValue) {
    meta.behaelter("/K", {9});
    meta.indexFeld("KN", "/K/KN", {9, 1});
    RuntimeDataStore eigener(&meta, modus, konvertierung);
    eigener.addValue(id("KN", {4, 1}), "Nord", "Nord");
    // The form is named without a leading slash and found through the value of its own index
    // field. A text that names no instance gives -5, and so does a path that leads below the top
    // level.
    EXPECT_EQ(eigener.getInstanzIndex("K", "Nord"), 4);
    EXPECT_EQ(eigener.getInstanzIndex("K", "Sued"), -5);
    EXPECT_EQ(eigener.getInstanzIndex("A/B", "Nord"), -5);
}

TEST_F(RuntimeDataStoreTest, StaticValuesFillTheMissingIndexFieldOrMarkItInAPartialValidation) {
    store->addValue(id("WERT", {1, 2, 1}), "1", "1");
    // /A/B[1][2] has a value but no NAME, so the static text of the NAME format is entered there.
    // The given text is wrapped as "D(...)", which tells it apart from a name that came with the
    // data.
    store->addStaticValues();
    EXPECT_EQ(store->getWert(id("NAME", {1, 2, 1})), "Ohne Namen");
    EXPECT_EQ(store->getGegebenenWert(id("NAME", {1, 2, 1})), "D(Ohne Namen)");
    EXPECT_EQ(store->getWert(semantisch("WERT", {1, -4, 1}, SemanticIndexSpec("Ohne Namen"))), "1");

    RuntimeDataStore teil(&meta, modus, konvertierung);
    const TestIdentifier angefragt("/A/B/WERT", {1, 2, 1});
    // Requested fields turn this into a partial validation, and they are set before
    // addStaticValues runs. The missing NAME may then simply not have been supplied, so it is
    // marked instead of being filled with a default.
    teil.setAngefragteFelder({&angefragt});
    teil.addValue(id("WERT", {1, 2, 1}), "1", "1");
    teil.addStaticValues();
    EXPECT_FALSE(teil.hasValue(id("NAME", {1, 2, 1})));
    EXPECT_TRUE(teil.isMarked(id("NAME", {1, 2, 1}), false));
    EXPECT_EQ(teil.getAngefragteFelder().size(), 1u);
}

TEST_F(RuntimeDataStoreTest, SelectionsRequestedPathsAndConditions) {
    store->addSelection(id("WERT", {1, 2, 0}));
    store->addSelectionWithContainers(id("WERT", {1, 2, 3}, 5), false);
    store->addSelectionWithContainers(id("E1", {4, 1}), true);
    // Neither call adds an entry for the field itself, only for its containers. With false, each
    // container gets just its own depth, {1} for /A and {1, 2} for /A/B. With true, /EMU_B gets
    // both indices, {4, 1}. The sub-area number is carried over.
    EXPECT_EQ(store->getSelektion(), (RuntimeDataStore::Selektion{{"WERT", {id("WERT", {1, 2, 0})}},
                                                                  {"/A", {id("/A", {1}, 5)}},
                                                                  {"/A/B", {id("/A/B", {1, 2}, 5)}},
                                                                  {"/EMU_B", {id("/EMU_B", {4, 1})}}}));

    IndexMaske leer;
    IndexMaske aktiv;
    aktiv.setzeAnzahl(3, true);
    store->markPathRequested("WERT");
    // While the mask is inactive, G1 counts as requested although only WERT was marked. The marks
    // start to restrict anything only once the mask has active positions.
    EXPECT_TRUE(store->isPathRequested("G1", leer));
    EXPECT_FALSE(store->isPathRequested("G1", aktiv));
    EXPECT_TRUE(store->isPathRequested("WERT", aktiv));

    struct Bedingung : IApplikationsBed {
        bool evaluate(IDaten*, const IIdentifier&, const std::set<const IIdentifier*>&,
                      const std::set<const IIdentifier*>&, ILogger*) override {
            return true;
        }
    } bedingung;
    store->setApplikationsBedingungen({{"istKapital", &bedingung}});
    EXPECT_EQ(store->findApplikationsBedingung("istKapital"), &bedingung);
    EXPECT_EQ(store->findApplikationsBedingung("fehlt"), nullptr);

    store->setSelektierteVorkommen({id("G1", {1, 1})});
    EXPECT_EQ(store->getSelektierteVorkommen().size(), 1u);
}

// The four steps of the validity test, in the full and in the partial phase.
TEST_F(RuntimeDataStoreTest, ValidityOfOccurrences) {
    store->addValue(id("G1", {1, 1}), "x", "x");
    store->addValue(id("NAME", {1, 2, 1}), "Meier", "Meier");
    store->addValue(id("WERT", {1, 2, 1}), "1", "1");
    // RF[1][1] holds the name of /A/B[1][2]. A semantic index that refers to this field therefore
    // resolves to instance 2, just as the literal "Meier" does.
    store->addValue(id("RF", {1, 1}), "Meier", "Meier");
    store->addFaulty(TestIdentifier("/GewSt1A/RF", {1, 2}));
    store->registerFaultyOccurrences();
    // The index field of /A/B under /A instance 2 was faulty once.
    store->markFaulty(id("NAME", {2, 1, 1}));

    const SemanticIndexSpec meier("Meier");
    const SemanticIndexSpec zander("Zander");
    struct Fall {
        const char* name;
        RtInternalIdentifier identifier;
        int voll;
        int teil;
    };
    // The semantic cases depend on more than the target. A marked field as source of the index
    // makes WERT invalid, and so does a faulty index field under the same parent, even though
    // "Meier" might otherwise be looked up there. A name without an instance is still valid under
    // /A[1], where no index field was marked.
    const Fall faelle[] = {
        {"plain occurrence", id("G1", {1, 1}), 1, 1},
        {"plain occurrence outside the selection", id("G1", {1, 2}), 1, 0},
        {"marked occurrence", id("RF", {1, 2}), 0, 0},
        {"semantic index of a marked field", semantisch("WERT", {1, -4, 1}, SemanticIndexSpec(id("RF", {1, 2}))), 0, 0},
        {"semantic index of a valid field", semantisch("WERT", {1, -4, 1}, SemanticIndexSpec(id("RF", {1, 1}))), 1, 1},
        {"named instance", semantisch("WERT", {1, -4, 1}, meier), 1, 1},
        {"no instance, index field not settled", semantisch("WERT", {1, -4, 1}, zander), 1, 1},
        {"faulty index field", semantisch("WERT", {2, -4, 1}, meier), 0, 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(store->isGueltig(fall.identifier, false), fall.voll);
    }

    store->addSelection(id("G1", {1, 1}));
    store->addSelection(id("RF", {1, 0}));
    // A 0 in a selection admits any index at that position. NAME is thus selected in all instances
    // and WERT in all instances under /A[1], while G1 above is limited to the single occurrence
    // [1][1].
    store->addSelection(id("NAME", {0, 0, 1}));
    store->addSelection(id("WERT", {1, 0, 1}));
    store->setPartialPhase(true);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string("partial: ") + fall.name);
        EXPECT_EQ(store->isGueltig(fall.identifier, false), fall.teil);
    }

    // In the partial phase the index-field occurrence that names the instance
    // must be selected as well.
    store->getSelektion()["NAME"] = {id("NAME", {1, 2, 1})};
    EXPECT_EQ(store->isGueltig(semantisch("WERT", {1, -4, 1}, meier), false), 1);
    // "Zander" names no occurrence of NAME, so the narrowed entry cannot contain it. The same
    // identifier was valid in the loop above, when the entry with zeros admitted any instance.
    EXPECT_EQ(store->isGueltig(semantisch("WERT", {1, -4, 1}, zander), false), 0);
}

TEST_F(RuntimeDataStoreTest, GroupValidityWhenFieldNamesAreNotUnique) {
    meta.feldnamenEindeutig = false;
    store->addValue(id("T", {1, 1, 2}), "x", "x");
    store->addFaulty(TestIdentifier("/GewSt1A/Tab/T", {1, 2, 1}));
    store->registerFaultyOccurrences();

    // The flag asks for the containers of marked occurrences as well.
    EXPECT_EQ(store->isGueltig(id("/GewSt1A/Tab", {1, 2}), false), 1);
    EXPECT_EQ(store->isGueltig(id("/GewSt1A/Tab", {1, 2}), true), 0);

    // Only the last index is left open. T[1][1][2] is therefore inside the selection, and
    // T[1][2][2] is outside because its second index differs.
    store->addSelection(id("T", {1, 1, 0}));
    store->addSelection(id("/GewSt1A/Tab", {1, 1}));
    store->getZweiteSelektion()["/GewSt1A/Tab"] = {id("/GewSt1A/Tab", {1, 0})};
    store->addSelection(id("/GewSt1A/Angaben", {1, 0}));
    store->setPartialPhase(true);
    struct Fall {
        RtInternalIdentifier identifier;
        bool flag;
        int gueltig;
    };
    // For absolute paths the flag decides whether the second selection is consulted.
    // /GewSt1A/Angaben is only in the first map, so it passes without the flag and fails with it,
    // while /GewSt1A/Tab is in both and passes either way.
    const Fall faelle[] = {
        {id("T", {1, 1, 2}), true, 1},  // relative path: the first selection decides
        {id("T", {1, 2, 2}), true, 0},
        {id("/GewSt1A/Tab", {1, 1}), true, 1},  // absolute: the second selection too
        {id("/GewSt1A/Tab", {1, 1}), false, 1},
        {id("/GewSt1A/Angaben", {1, 1}), true, 0},  // selected, but not in the second map
        {id("/GewSt1A/Angaben", {1, 1}), false, 1},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.identifier.getPfad() + ::testing::PrintToString(fall.identifier.getIndizes()) +
                     (fall.flag ? " flag" : ""));
        EXPECT_EQ(store->isGueltig(fall.identifier, fall.flag), fall.gueltig);
    }
}

TEST(FeldWerteIteratorWrapper, LogsItsStepsAndRefusesAnInvalidIterator) {
    testsupport::MapDaten daten;
    // One value is enough: a single advance exhausts the iterator and leads to the state in which
    // current() must refuse.
    daten.setze("/A/x", {1}, -2, "1");
    std::unique_ptr<IDatenIterator> iterator(daten.createIterator());
    RecordingLogger logger(true);
    FeldWerteIteratorWrapper wrapper(&logger, iterator.get());
    ASSERT_TRUE(wrapper.isValid());
    const IIdentifier* erstes = wrapper.current();
    wrapper.advance();
    EXPECT_FALSE(wrapper.isValid());

    // Log lines and the error text contain addresses, which differ in each run. They are printed
    // here through the same kind of stream conversion, so that the expected texts can be compared
    // in full.
    std::ostringstream it;
    it << static_cast<const void*>(iterator.get());
    std::ostringstream feld;
    feld << static_cast<const void*>(erstes);
    const std::string fehler = "Es wird versucht das aktuelle Element fuer den FeldWerteIterator @" + it.str() +
                               " abzufragen, aber dieser iterator ist nicht gueltig.";
    // The exception is caught by hand because its text matters. The same text must also appear as
    // the error entry in the log.
    try {
        wrapper.current();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), fehler);
    }
    // The lines are expected in call order, with nothing between them. The two calls of isValid
    // leave no trace, and the refused current() writes only the error, not the line about a
    // delivered element.
    const std::vector<RecordingLogger::Zeile> erwartet = {
        {RecordingLogger::Level::Trace, "Neuer FeldWerteIteratorWrapper fuer iterator @" + it.str()},
        {RecordingLogger::Level::Trace,
         "Aktuelles Element des FeldWerteIterators @" + it.str() + " liefert <" + feld.str() + ">."},
        {RecordingLogger::Level::Trace, "FeldWerteIterator @" + it.str() + " wird weitergeschaltet."},
        {RecordingLogger::Level::Error, fehler},
    };
    EXPECT_EQ(logger.getZeilen(), erwartet);

    // Without a logger, and with the levels off, nothing is written.
    RecordingLogger still;
    std::unique_ptr<IDatenIterator> zweiter(daten.createIterator());
    FeldWerteIteratorWrapper ohne(nullptr, zweiter.get());
    // Both wrappers stand on the same iterator, so advancing one also exhausts the other. Each
    // then throws, which shows that the refusal does not depend on a logger being there or on its
    // levels.
    FeldWerteIteratorWrapper leise(&still, zweiter.get());
    EXPECT_EQ(leise.current(), ohne.current());
    leise.advance();
    EXPECT_THROW(ohne.current(), std::runtime_error);
    EXPECT_THROW(leise.current(), std::runtime_error);
    EXPECT_TRUE(still.getZeilen().empty());
}

}  // namespace

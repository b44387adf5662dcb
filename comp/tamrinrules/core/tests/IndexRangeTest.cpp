/*
 * Pins down how IndexRange turns a lower and an upper bound vector into a sequence of index
 * combinations. Most tests build a range from a table row, drain it through a fresh iterator and
 * compare the collected pairs of indices and semantic value with a written list. Others change the
 * bounds with restrictTo or clampUpper, hang in a filter, or switch on pruning against a
 * PrefixIndex. The semantic tests take the values of a level marked -6 from a fixed string or from
 * a RuntimeDataStore. At the end, random ranges are checked against a second, deliberately plain
 * walk written here, so both must agree on content and order.
 */
#include "tamrinrules/core/IndexRange.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/core/PrefixIndex.h"
#include "tamrinrules/core/RtIdentifierTemplate.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/tests/LaufzeitFakes.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"

using namespace tamrinrules_37_0;

namespace {

using Indizes = std::vector<int>;
using Zustand = std::pair<Indizes, std::string>;
using Zustaende = std::vector<Zustand>;

// Starts a new iterator on each call, so the same range can be drained repeatedly and compared
// with itself. The indices are copied out as a vector, which keeps the result independent of the
// state object that delivered them.
Zustaende alle(const IndexRange& range) {
    Zustaende zustaende;
    IndexRangeIterator it = range.iterator();
    while (it.hasNext()) {
        IterationState state;
        it.next(state);
        zustaende.emplace_back(state.getIndizes().alsVector(), state.getSemantischerWert());
    }
    return zustaende;
}

// Pairs each index vector with an empty semantic value, the form a walk without a semantic level
// delivers. An empty inner vector counts too: numerisch({{}}) is one combination with no indices,
// not an empty list.
Zustaende numerisch(const std::vector<Indizes>& indizes) {
    Zustaende zustaende;
    for (const Indizes& i : indizes) zustaende.emplace_back(i, "");
    return zustaende;
}

TEST(IndexRange, EnumeratesDepthFirstWithTheLastLevelFastest) {
    struct Fall {
        const char* name;
        Indizes lower;
        Indizes upper;
        Zustaende erwartet;
    };
    // The expected list also fixes the count: {1,1,1} to {2,1,3} gives 2*1*3 = 6. One level whose
    // upper bound lies below its lower one makes the whole product 0, wherever it stands. No
    // levels at all give the empty product, 1. Where the upper vector is shorter, the missing
    // levels take their lower bound as upper bound, so {1,2,3} with {2} runs over 1..2 in the
    // first level only.
    const Fall faelle[] = {
        {"one range level", {-2, 1, 1}, {-2, 3, 1}, numerisch({{-2, 1, 1}, {-2, 2, 1}, {-2, 3, 1}})},
        {"two range levels",
         {1, 1, 1},
         {2, 1, 3},
         numerisch({{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {2, 1, 1}, {2, 1, 2}, {2, 1, 3}})},
        {"single combination", {-2, 4, 2}, {-2, 4, 2}, numerisch({{-2, 4, 2}})},
        {"upper below lower", {-2, 3, 1}, {-2, 2, 5}, {}},
        {"inner level empty", {1, 1, 2}, {3, 1, 1}, {}},
        {"no levels", {}, {}, numerisch({{}})},
        {"short upper vector fixes the rest", {1, 2, 3}, {2}, numerisch({{1, 2, 3}, {2, 2, 3}})},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const IndexRange range(fall.lower, fall.upper);
        EXPECT_EQ(alle(range), fall.erwartet);
        EXPECT_EQ(range.getAnzahlKombinationen(), static_cast<long long>(fall.erwartet.size()));
    }
}

TEST(IndexRange, NextPastTheEndRaisesNoSuchElement) {
    const IndexRange range(std::vector<int>{-2, 1, 1}, std::vector<int>{-2, 1, 1});
    IndexRangeIterator it = range.iterator();
    IterationState state;
    it.next(state);
    EXPECT_FALSE(it.hasNext());
    try {
        it.next(state);
        // Reached only if next() returned normally. ADD_FAILURE records the failure without
        // leaving the test, so the check of the state below still runs.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "NoSuchElement");
    }
    // The state keeps the last combination.
    EXPECT_EQ(state.getIndizes(), (Indizes{-2, 1, 1}));
}

TEST(IndexRange, RestrictToTheDispatchersInstance) {
    struct Fall {
        Indizes instanzen;
        bool passt;
        Indizes lower;
        Indizes upper;
    };
    // The instances apply from level 1 on; level 0 keeps its -2. A positive entry inside the
    // bounds pins its level (2 turns 1..3 into 2..2), and 0 or a missing entry leaves the level
    // open. An entry outside the bounds gives false and leaves its own level as it was: 4 does not
    // fit 1..3.
    const Fall faelle[] = {
        {{2}, true, {-2, 2, 1}, {-2, 2, 4}},
        {{4}, false, {-2, 1, 1}, {-2, 3, 4}},
        {{0}, true, {-2, 1, 1}, {-2, 3, 4}},
        {{}, true, {-2, 1, 1}, {-2, 3, 4}},
        {{0, 3}, true, {-2, 1, 3}, {-2, 3, 3}},
        {{2, 5}, false, {-2, 2, 1}, {-2, 2, 4}},    // the level examined first stays fixed
        {{1, 1, 7}, true, {-2, 1, 1}, {-2, 1, 1}},  // entries beyond the levels are ignored
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.instanzen));
        // Built anew for each row, because restrictTo narrows the range in place and keeps what it
        // narrowed even when it returns false.
        IndexRange range(std::vector<int>{-2, 1, 1}, std::vector<int>{-2, 3, 4});
        EXPECT_EQ(range.restrictTo(fall.instanzen), fall.passt);
        EXPECT_EQ(range.getLower(), fall.lower);
        EXPECT_EQ(range.getUpper(), fall.upper);
        // The generated rules' form (vectors of long) decides alike.
        IndexRange breit(std::vector<long>{-2, 1, 1}, std::vector<long>{-2, 3, 4});
        EXPECT_EQ(breit.restrictTo(std::vector<long>(fall.instanzen.begin(), fall.instanzen.end())), fall.passt);
        EXPECT_EQ(breit.getLower(), fall.lower);
        EXPECT_EQ(breit.getUpper(), fall.upper);
        // And the array forms: of long, and of int as the generated rules build it.
        const long unten[] = {-2, 1, 1}, oben[] = {-2, 3, 4};
        IndexRange feld(unten, oben, 3);
        EXPECT_EQ(feld.restrictTo(std::vector<long>(fall.instanzen.begin(), fall.instanzen.end())), fall.passt);
        EXPECT_EQ(feld.getLower(), fall.lower);
        EXPECT_EQ(feld.getUpper(), fall.upper);
        const int untenInt[] = {-2, 1, 1}, obenInt[] = {-2, 3, 4};
        IndexRange feldInt(untenInt, obenInt, 3);
        EXPECT_EQ(feldInt.restrictTo(std::vector<long>(fall.instanzen.begin(), fall.instanzen.end())), fall.passt);
        EXPECT_EQ(feldInt.getLower(), fall.lower);
        EXPECT_EQ(feldInt.getUpper(), fall.upper);
    }
}

TEST(IndexRange, ABoundBeyondThirtyTwoBitsIsRefused) {
    // 4294967296 needs a long of 64 bits. Cut down to 32 bits it would become 0, an ordinary
    // looking bound, which is why the constructor has to refuse it instead of converting.
    const long zuGross = 1L << 32;
    const long gut[] = {-2, 1, 1}, schlecht[] = {-2, zuGross, 1};
    // Puts the oversized value once into the lower and once into the upper bounds. In the first
    // round lower also exceeds upper, yet the range must be refused and not just count as empty.
    for (const bool untenSchlecht : {true, false}) {
        SCOPED_TRACE(untenSchlecht);
        const long* unten = untenSchlecht ? schlecht : gut;
        const long* oben = untenSchlecht ? gut : schlecht;
        try {
            IndexRange range(unten, oben, 3);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Indexgrenze ausserhalb des Wertebereichs: 4294967296", e.what());
        }
        EXPECT_THROW(IndexRange(std::vector<long>(unten, unten + 3), std::vector<long>(oben, oben + 3)),
                     std::runtime_error);
    }
}

TEST(IndexRange, AnInstanceBeyondThirtyTwoBitsLiesOutsideEveryLevel) {
    // Narrowed to 32 bits, both this value and its negative would be 0, and restrictTo reads 0 as
    // no restriction. The comparison therefore has to happen before any narrowing, or the rule
    // would run for an instance it does not cover.
    const long zuGross = 1L << 32;
    struct Fall {
        std::vector<long> instanzen;
        Indizes lower;
        Indizes upper;
    };
    // The last row differs from a small surplus entry such as 7 in {1, 1, 7}, which is ignored: an
    // oversized entry gives false even past the last level, after the levels before it were pinned
    // to 2 and 3.
    const Fall faelle[] = {
        {{zuGross}, {-2, 1, 1}, {-2, 3, 4}},
        {{2, -zuGross}, {-2, 2, 1}, {-2, 2, 4}},    // the level before it stays fixed
        {{2, 3, zuGross}, {-2, 2, 3}, {-2, 2, 3}},  // even beyond the levels
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.instanzen));
        IndexRange range(std::vector<long>{-2, 1, 1}, std::vector<long>{-2, 3, 4});
        EXPECT_FALSE(range.restrictTo(fall.instanzen));
        EXPECT_EQ(range.getLower(), fall.lower);
        EXPECT_EQ(range.getUpper(), fall.upper);
    }
}

TEST(IndexRange, FirstIterationStateNeverFails) {
    struct Fall {
        const char* name;
        Indizes lower;
        Indizes upper;
        std::string festerWert;
        Indizes erwartet;
        std::string semantischerWert;
    };
    // The result need not be a combination of the range: with 3..2 in level 1 the walk is empty,
    // and the lower bounds come back all the same. A semantic level keeps its -6 when it has a
    // value; without one, the state shows 1 in its place.
    const Fall faelle[] = {
        {"first combination", {-2, 1, 1}, {-2, 3, 2}, "", {-2, 1, 1}, ""},
        {"empty range: the lower bounds", {-2, 3, 1}, {-2, 2, 1}, "", {-2, 3, 1}, ""},
        {"semantic level with a value", {-2, -6, 1}, {-2, -6, 1}, "A", {-2, -6, 1}, "A"},
        {"semantic level without values", {-2, -6, 2}, {-2, -6, 3}, "", {-2, 1, 2}, ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        IndexRange range(fall.lower, fall.upper);
        range.setFixedSemanticValue(fall.festerWert);
        IterationState state;
        range.getFirstIterationState(state);
        EXPECT_EQ(state.getIndizes(), fall.erwartet);
        EXPECT_EQ(state.getSemantischerWert(), fall.semantischerWert);
    }

    // A filter that throws is kept away from the caller.
    struct Werfer : IterationFilter {
        bool accept(const IterationState&) override { throw std::runtime_error("kaputt"); }
    } werfer;
    const IndexRange gefiltert({-2, 5}, {-2, 6}, &werfer);
    IterationState state;
    // The state falls back to the lower bounds, here {-2, 5}, as it does for an empty range.
    EXPECT_NO_THROW(gefiltert.getFirstIterationState(state));
    EXPECT_EQ(state.getIndizes(), (Indizes{-2, 5}));
    // The exception already comes out of iterator(), before any next(): creating an iterator looks
    // for the first accepted combination and so calls the filter. Callers that guard only the loop
    // would miss it.
    EXPECT_THROW(gefiltert.iterator(), std::runtime_error);
}

TEST(IndexRange, TheFilterDecidesOnCompleteCombinations) {
    struct Gerade : IterationFilter {
        bool accept(const IterationState& state) override {
            // Records what the filter is shown, accepted or not. The check below needs all six
            // combinations of 1*2*3, each with three indices and each once, so a call on a partly
            // filled state or a repeated call would show up.
            gesehen.push_back(state.getIndizes().alsVector());
            return state.getLetzterIndex() % 2 == 0;
        }
        std::vector<Indizes> gesehen;
    } filter;
    const IndexRange range({-2, 1, 1}, {-2, 2, 3}, &filter);
    EXPECT_EQ(alle(range), numerisch({{-2, 1, 2}, {-2, 2, 2}}));
    EXPECT_EQ(filter.gesehen,
              (std::vector<Indizes>{{-2, 1, 1}, {-2, 1, 2}, {-2, 1, 3}, {-2, 2, 1}, {-2, 2, 2}, {-2, 2, 3}}));
}

TEST(IndexRange, AFixedBoxIsItsOneCombinationUnlessTheFilterRefusesIt) {
    struct Gerade : IterationFilter {
        bool accept(const IterationState& state) override { return state.getLetzterIndex() % 2 == 0; }
    } filter;
    // The filter is consulted even though nothing varies: the last index 2 is even and passes,
    // while 1 in the next check leaves the walk empty.
    EXPECT_EQ(alle(IndexRange({-2, 3, 2}, {-2, 3, 2}, &filter)), numerisch({{-2, 3, 2}}));
    EXPECT_EQ(alle(IndexRange({-2, 3, 1}, {-2, 3, 1}, &filter)), Zustaende());
    // An oracle from the start enters the first value of every level untested.
    PrefixIndex leer;
    // The index holds nothing, so testing any level for existence would drop the combination. It
    // is still delivered, because each level has just its first value.
    EXPECT_EQ(alle(IndexRange({-2, 3, 1}, {-2, 3, 1}, &leer, -1)), numerisch({{-2, 3, 1}}));
}

// A filter that records an occurrence while the walk stands at a level's
// values: the walk meets it as a test of each number would.
TEST(IndexRange, APrunedWalkMeetsWhatIsAddedToTheIndexOnTheWay) {
    // With 5 and 9 recorded, the walk enters 1 untested, then meets 5. There the filter adds 7 and
    // refuses 5; 7 lies ahead of the walk and has to be found before 9. A walk that fetched a
    // level's values once and kept them would give 1 and 9 only.
    PrefixIndex daten;
    daten.add(RtInternalIdentifier("F", {5}, 1));
    daten.add(RtInternalIdentifier("F", {9}, 1));
    struct Nachtraeglich : IterationFilter {
        explicit Nachtraeglich(PrefixIndex& index) : index(index) {}
        bool accept(const IterationState& state) override {
            const int wert = state.getLetzterIndex();
            if (wert == 5) {
                index.add(RtInternalIdentifier("F", {7}, 1));
                // A wildcard position asked for the first time rebuilds the index.
                index.exists({1, 1, 1}, 0);
            }
            return wert != 5;
        }
        // Must be the same index the range prunes with, since the test depends on changes made
        // here reaching the running walk.
        PrefixIndex& index;
    } filter(daten);
    IndexRange range(std::vector<int>{1, 1}, std::vector<int>{1, 200}, &filter);
    range.enablePruning(&daten);
    // 1*200 combinations lie above the threshold, so the oracle is in use. Without it the walk
    // would try all 200 numbers and the test would say nothing about pruning.
    ASSERT_NE(range.getOrakel(), nullptr);
    EXPECT_EQ(alle(range), numerisch({{1, 1}, {1, 7}, {1, 9}}));
}

// clampUpper returns whether it changed the bound: 99999 drops to 4 once, and asking for 4 again
// gives false. A request below the lower bound stops there, so 2..9 clamped to 0 becomes 2..2 and
// not an empty level.
TEST(IndexRange, ClampAndSetBounds) {
    IndexRange range(std::vector<int>{1, 1, 2}, std::vector<int>{99999, 1, 9});
    EXPECT_TRUE(range.clampUpper(0, 4));
    EXPECT_EQ(range.getUpper()[0], 4);
    EXPECT_FALSE(range.clampUpper(0, 4));  // not below the bound
    EXPECT_FALSE(range.clampUpper(0, 7));
    EXPECT_FALSE(range.clampUpper(1, 0));  // a fixed level stays
    EXPECT_TRUE(range.clampUpper(2, 0));   // never below lower
    EXPECT_EQ(range.getUpper()[2], 2);
    EXPECT_FALSE(range.clampUpper(3, 1));  // beyond the levels
    EXPECT_TRUE(range.isBereich(0));
    EXPECT_FALSE(range.isBereich(2));
    range.setLower(1, 3);
    range.setUpper(1, 5);
    // A level beyond the last one is ignored, as the unchanged bounds below show.
    range.setUpper(7, 5);
    EXPECT_EQ(range.getLower(), (Indizes{1, 3, 2}));
    EXPECT_EQ(range.getUpper(), (Indizes{4, 5, 2}));
    // The levels are now 1..4, 3..5 and 2..2, so 4*3*1 = 12.
    EXPECT_EQ(range.getAnzahlKombinationen(), 12);
    EXPECT_EQ(IndexRange(std::vector<int>{1, 1}, std::vector<int>{99999, 99}).getAnzahlKombinationen(), 9899901LL);
}

TEST(IndexRange, PruningOnlyAboveAHundredCombinations) {
    PrefixIndex orakel;
    struct Fall {
        Indizes lower;
        Indizes upper;
        bool aktiv;
    };
    // The limit is exclusive: 10*10 = 100 stays unpruned, 11*10 = 110 is pruned. The product used
    // here is not getAnzahlKombinationen(): with 5..4 in the middle that count is 0, whereas the
    // decision multiplies 101*1 and switches pruning on.
    const Fall faelle[] = {
        {{1, 1}, {10, 10}, false},      {{1, 1}, {11, 10}, true},   {{}, {}, false},
        {{1, 5, 1}, {101, 4, 1}, true},  // an empty level is skipped in the product
        {{-2, 1}, {-2, 100}, false},    {{1, 1}, {99999, 1}, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.upper));
        IndexRange range(fall.lower, fall.upper);
        range.enablePruning(&orakel);
        EXPECT_EQ(range.getOrakel() != nullptr, fall.aktiv);
    }
    EXPECT_EQ(IndexRange::PRUNING_SCHWELLE, 100);
}

TEST(IndexRange, PruningEntersTheFirstValueOfEveryLevelUntested) {
    PrefixIndex daten;
    daten.add(RtInternalIdentifier("F", {7}, 2));
    daten.add(RtInternalIdentifier("F", {40}, 2));
    IndexRange range(std::vector<int>{1, 1}, std::vector<int>{3, 50});
    range.enablePruning(&daten);
    ASSERT_NE(range.getOrakel(), nullptr);
    // Level 0 enters 1 and level 1 enters 1, both untested, which gives {1, 1}; no other number
    // exists under 1. Then 2 exists, level 1 starts afresh with an untested 1, and 7 and 40 follow
    // from the index. 3 is not a first value and does not exist, so it is skipped. Rules thus see
    // {1, 1} and {2, 1} although neither was recorded.
    EXPECT_EQ(alle(range), numerisch({{1, 1}, {2, 1}, {2, 7}, {2, 40}}));
}

TEST(IndexRange, SemanticLevel) {
    IndexRange fest(std::vector<int>{-2, -6, 1}, std::vector<int>{-2, -6, 2});
    fest.setFixedSemanticValue("A");
    EXPECT_EQ(alle(fest), (Zustaende{{{-2, -6, 1}, "A"}, {{-2, -6, 2}, "A"}}));
    EXPECT_EQ(fest.getSemanticLevel(), 1);
    // The array forms find the level too: the first -6 of the lower bounds.
    const int untenInt[] = {-2, -6, -6}, obenInt[] = {-2, -6, -6};
    EXPECT_EQ(IndexRange(untenInt, obenInt, 3).getSemanticLevel(), 1);
    // Shifting both pointers by two leaves a range of one level, the last -6, so the level found
    // is counted from the start of the array passed in.
    EXPECT_EQ(IndexRange(untenInt + 2, obenInt + 2, 1).getSemanticLevel(), 0);
    // With a length of 1 only the -2 may be read; the -6 behind it does not count, and -1 stands
    // for no semantic level.
    EXPECT_EQ(IndexRange(untenInt, obenInt, 1).getSemanticLevel(), -1);
    const long untenLong[] = {-2, 1, -6}, obenLong[] = {-2, 3, -6};
    EXPECT_EQ(IndexRange(untenLong, obenLong, 3).getSemanticLevel(), 2);

    // Values from the data store: the names of the instances of /A/B under the
    // current instance of /A.
    coretest::LaufzeitMeta meta;
    meta.behaelter("/A", {9});
    meta.behaelter("/A/B", {9, 9});
    meta.indexFeld("NAME", "/A/B/NAME", {9, 9, 1});
    ValidierungsModus modus;
    KonvertierungsInformation konvertierung(',', DarstellungsInformation(), 2018);
    RuntimeDataStore store(&meta, modus, konvertierung);
    // Mueller is stored before Albers but is expected after it, so the order of storing does not
    // decide the order of the walk.
    store.addValue(RtInternalIdentifier("NAME", {1, 2, 1}, -2), "Mueller", "Mueller");
    store.addValue(RtInternalIdentifier("NAME", {1, 1, 1}, -2), "Albers", "Albers");
    store.addValue(RtInternalIdentifier("NAME", {2, 1, 1}, -2), "Zander", "Zander");
    const IndexRange geliefert({-2, 1, -6}, {-2, 3, -6}, {"/A/B"}, &store);
    EXPECT_EQ(geliefert.getSemanticLevel(), 2);
    // The values depend on the index before them: /A instance 1 has two names, instance 2 has one,
    // and instance 3 has none and drops out although the upper bound admits it. The indices show
    // -6 at that level, so only the semantic value tells the first two combinations apart.
    EXPECT_EQ(alle(geliefert), (Zustaende{{{-2, 1, -6}, "Albers"}, {{-2, 1, -6}, "Mueller"}, {{-2, 2, -6}, "Zander"}}));
    EXPECT_EQ(geliefert.getAnzahlKombinationen(), 3);
    // A copy holds its own sources and fixed value: the original may change
    // or go, and the copy walks as before.
    auto kopie = std::make_unique<IndexRange>(geliefert);
    IndexRange festKopie(fest);
    fest.setFixedSemanticValue("B");
    EXPECT_EQ(alle(*kopie), alle(geliefert));
    EXPECT_EQ(alle(festKopie), (Zustaende{{{-2, -6, 1}, "A"}, {{-2, -6, 2}, "A"}}));
    EXPECT_EQ(alle(fest), (Zustaende{{{-2, -6, 1}, "B"}, {{-2, -6, 2}, "B"}}));
    // An iterator started on a copy keeps its values past the copy's next change.
    IndexRangeIterator it = festKopie.iterator();
    IterationState erster;
    it.next(erster);
    festKopie.setFixedSemanticValue("C");
    IterationState zweiter;
    it.next(zweiter);
    EXPECT_EQ(erster.getSemantischerWert(), "A");
    EXPECT_EQ(zweiter.getSemantischerWert(), "A");
    kopie.reset();

    // Neither a fixed value nor a provider: no combination.
    EXPECT_TRUE(alle(IndexRange(std::vector<int>{-2, -6}, std::vector<int>{-2, -6})).empty());
}

// The walk as the probing rule states it: every number of a level is tried
// and, under pruning, tested for existence unless the level starts afresh.
class ProbierenderWalk {
public:
    // Keeps a reference to the index, which must outlive the walk, and copies everything else. The
    // walk starts with current_ equal to lower, so the semantic level already holds its -6 there
    // and is not touched again.
    ProbierenderWalk(const Indizes& lower, const Indizes& upper, PrefixIndex& orakel, int orakelEbene,
                     const std::string& fest)
        : lower_(lower), upper_(upper), orakel_(orakel), orakelEbene_(orakelEbene), fest_(fest), current_(lower) {
        for (std::size_t i = 0; i < lower.size(); ++i) {
            // Only the first -6 becomes the semantic level, the same choice getSemanticLevel()
            // makes.
            if (lower[i] == -6) {
                semantisch_ = static_cast<int>(i);
                break;
            }
        }
    }
    Zustaende alle() {
        Zustaende zustaende;
        // advance(0, true) looks for the first combination, and each further call with false moves
        // on from the one held in current_ and wert_.
        for (bool weiter = advance(0, true); weiter; weiter = advance(0, false))
            zustaende.emplace_back(current_, wert_);
        return zustaende;
    }

private:
    // Asks whether anything is recorded under current_[0..ebene]. The semantic position is asked
    // as -4, and the level handed over is then the one before it, in place of orakelEbene_. With
    // {1, -6, 3} and ebene 2 the question is exists({1, -4, 3}, 0).
    bool existiert(std::size_t ebene) {
        Indizes praefix(current_.begin(), current_.begin() + static_cast<long>(ebene) + 1);
        if (semantisch_ >= 0) {
            if (static_cast<std::size_t>(semantisch_) <= ebene) praefix[static_cast<std::size_t>(semantisch_)] = -4;
            return orakel_.exists(praefix, semantisch_ - 1);
        }
        return orakel_.exists(praefix, orakelEbene_);
    }
    // Works like a counter with one wheel per level. With erstes true the level is entered and set
    // to its first usable value; with false the walk moves on from the present combination.
    // Returns true when current_ holds a complete combination.
    bool advance(std::size_t ebene, bool erstes) {
        // Behind the last level a combination is complete. It counts once: true on entering, false
        // when asked for a further one, which makes the level above step on.
        if (ebene == lower_.size()) return erstes;
        // Inner levels move first, and this level steps only once they are exhausted. That makes
        // the last level the fastest.
        if (!erstes && ebene + 1 != lower_.size() && advance(ebene + 1, false)) return true;
        if (static_cast<int>(ebene) == semantisch_) {
            if (erstes) wert_.clear();
            // The level has at most one value, fest_. A filled wert_ means it was already used, so
            // the level is exhausted; entering it again clears wert_ first, which lets the value
            // return under each new outer index.
            if (!wert_.empty() || fest_.empty()) return false;
            wert_ = fest_;
            return advance(ebene + 1, true);
        }
        for (int w = erstes ? lower_[ebene] : current_[ebene] + 1; w <= upper_[ebene]; ++w) {
            // Has to be set before the test, because existiert() reads the prefix from current_.
            current_[ebene] = w;
            // erstes stays true for the whole loop, so a level being entered takes its numbers
            // untested even if it must go past the lower bound because the inner levels yield
            // nothing.
            if ((erstes || existiert(ebene)) && advance(ebene + 1, true)) return true;
        }
        return false;
    }

    Indizes lower_;
    Indizes upper_;
    PrefixIndex& orakel_;
    int orakelEbene_;
    std::string fest_;
    int semantisch_ = -1;
    Indizes current_;
    // Empty until the semantic level has taken its value; advance() uses this as the mark for it.
    std::string wert_;
};

TEST(IndexRange, PrunedWalkVisitsWhatProbingWouldVisit) {
    // The fixed seed lets a failing round be repeated with the same standard library; SCOPED_TRACE
    // names the round.
    std::mt19937 zufall(20180101);
    std::uniform_int_distribution<int> klein(1, 6);
    for (int runde = 0; runde < 200; ++runde) {
        SCOPED_TRACE(runde);
        PrefixIndex orakel;
        const int anzahl = klein(zufall) * 3;
        for (int n = 0; n < anzahl; ++n) {
            orakel.add(RtInternalIdentifier("F", {klein(zufall), klein(zufall), klein(zufall)}, klein(zufall)));
        }
        Indizes lower{1, 1, 1, 1};
        Indizes upper{6, 6, 6, 6};
        for (std::size_t i = 0; i < 4; ++i) {
            // Lower bounds fall in 0..5 and upper bounds from one below to four above them, so a
            // level holds 0 to 5 numbers. Empty levels and numbers absent from the index, such as
            // 0, occur on purpose.
            lower[i] = klein(zufall) - 1;
            upper[i] = lower[i] + klein(zufall) - 2;
        }
        std::string fest;
        // One round in four gets a semantic level at position 1, 2 or 3, not at 0. Round 9 gives
        // 9/4 = 2 and so s = 3.
        if (runde % 4 == 1) {
            const std::size_t s = 1 + static_cast<std::size_t>(runde / 4 % 3);
            lower[s] = upper[s] = -6;
            fest = "A";
        }
        // Another quarter of the rounds runs with an oracle level of 0 to 2, for example 1 in
        // round 6; the others pass -1.
        const int orakelEbene = runde % 4 == 2 ? runde / 4 % 3 : -1;
        // Handing the index to the constructor switches pruning on whatever the size, so ranges of
        // fewer than 100 combinations are covered too.
        const IndexRange range(lower, upper, &orakel, orakelEbene);
        // The value is set on a copy, which has to carry the oracle and its level along for the
        // comparison to hold.
        IndexRange mitWert(range);
        mitWert.setFixedSemanticValue(fest);
        EXPECT_EQ(alle(mitWert), ProbierenderWalk(lower, upper, orakel, orakelEbene, fest).alle())
            << ::testing::PrintToString(lower) << " " << ::testing::PrintToString(upper) << " " << orakelEbene;
    }
}

}  // namespace

/*
 * Tests an index that records the leading parts of occurrence paths, where a path is the USB value
 * followed by the indices. Lookups may turn one position into the wildcard -4, and asking for that
 * widens the index for paths already added and for those added later. Fixed examples show the
 * rules, and random runs with fixed seeds compare following values with single lookups, one way of
 * adding with another, and the index with a simple model. The lookup counter is checked last.
 */
#include "tamrinrules/core/PrefixIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using namespace tamrinrules_37_0;

namespace {

using Praefix = std::vector<int>;

// Comparing as sets leaves the order of the returned values and any repeats out of the
// expectation.
std::set<int> alsMenge(PrefixIndex::Werte werte) { return std::set<int>(werte.begin(), werte.end()); }

TEST(PrefixIndex, RecordsEveryPrefixAndWidensPositionsOnDemand) {
    PrefixIndex index;
    // Stored as the path 1, 2, 3: the USB value takes position 0 and the indices follow.
    index.add(RtInternalIdentifier("F", {2, 3}, 1));
    struct Fall {
        Praefix praefix;
        bool enthalten;
    };
    // These lookups have to run before the ones with a level below. {1, -4} is absent only as long
    // as nobody has asked for position 1 as a wildcard.
    const Fall faelle[] = {{{1}, true},  {{1, 2}, true}, {{1, 2, 3}, true},     {{1, 3}, false},
                           {{2}, false}, {{}, false},    {{1, 2, 3, 4}, false}, {{1, -4}, false}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.praefix));
        EXPECT_EQ(index.contains(fall.praefix), fall.enthalten);
    }

    struct Existenz {
        Praefix praefix;
        int ebene;
        bool vorhanden;
    };
    // Level e turns position e + 1 into a wildcard, provided another position follows it. With
    // level 0, {1, 5, 3} is looked up as {1, -4, 3} and found, but {1, 5} keeps its 5 and fails.
    // With level 1 the three-part prefixes end at position 2, so {1, 2, 9} is compared as it
    // stands.
    const Existenz tests[] = {
        {{1, 5, 3}, 0, true},                                                  // position 1 becomes a wildcard
        {{1, 5, 4}, 0, false}, {{1, 5}, 0, false},                             // the last position is never a wildcard
        {{1, 2}, 0, true},     {{1, 2, 3}, -1, true}, {{1, 5, 3}, -1, false},  // below 0: plain lookup
        {{7, 2, 3}, 1, false}, {{1, 2, 9}, 1, false},
    };
    for (const Existenz& test : tests) {
        SCOPED_TRACE(::testing::PrintToString(test.praefix) + " " + std::to_string(test.ebene));
        EXPECT_EQ(index.exists(test.praefix, test.ebene), test.vorhanden);
    }
    // Once widened, the wildcard variant is a stored prefix.
    EXPECT_TRUE(index.contains({1, -4, 3}));
}

TEST(PrefixIndex, OccurrencesAddedAfterWideningMatchTheWildcards) {
    PrefixIndex index;
    index.add(RtInternalIdentifier("F", {1, 1, 1}, 1));
    // Both queries miss, yet they widen positions 1 and 2, which the later add has to take into
    // account.
    EXPECT_FALSE(index.exists({1, 8, 8, 2}, 0));
    EXPECT_FALSE(index.exists({1, 8, 8, 2}, 1));
    index.add(RtInternalIdentifier("F", {4, 5, 2}, 1));
    // The new path is 1, 4, 5, 2. Level 0 asks for {1, -4, 5, 2} and level 1 for {1, 4, -4, 2}, so
    // each wildcard hides exactly the 8 that does not match.
    EXPECT_TRUE(index.exists({1, 8, 5, 2}, 0));
    EXPECT_TRUE(index.exists({1, 4, 8, 2}, 1));
    // Both positions were widened by separate queries, and the combination of the two wildcards
    // must be stored as well.
    EXPECT_TRUE(index.contains({1, -4, -4, 2}));
}

// folgeWerte(p, e) must be exactly {w : exists(p + w, e)}: the iteration
// relies on it to walk the present values instead of probing each number.
TEST(PrefixIndex, FollowingValuesAreTheValuesThatPassTheExistenceTest) {
    std::mt19937 zufall(4711);
    std::uniform_int_distribution<int> wert(1, 4);
    for (int runde = 0; runde < 20; ++runde) {
        SCOPED_TRACE(runde);
        PrefixIndex index;
        for (int n = 0; n < 12; ++n) {
            index.add(RtInternalIdentifier("F", {wert(zufall), wert(zufall), wert(zufall)}, wert(zufall)));
        }
        for (int ebene = -1; ebene <= 2; ++ebene) {
            for (int a = 1; a <= 4; ++a) {
                for (int b = -4; b <= 4; ++b) {
                    // The value 0 is mapped to -4, so the wildcard is also tried as part of the
                    // prefix itself.
                    const Praefix praefix{a, b == 0 ? -4 : b};
                    std::set<int> erwartet;
                    // The range reaches beyond the stored values 1..4 on both sides and includes
                    // -4, which becomes a following value of its own once level 1 has widened
                    // position 2.
                    for (int w = -5; w <= 5; ++w) {
                        if (index.exists({praefix[0], praefix[1], w}, ebene)) erwartet.insert(w);
                    }
                    EXPECT_EQ(alsMenge(index.folgeWerte(praefix, ebene)), erwartet)
                        << ::testing::PrintToString(praefix) << " " << ebene;
                }
            }
        }
    }
}

// Occurrences that share their leading positions, one after another as the
// store records them, with positions widened in between: the index holds what
// it holds when every occurrence has all its prefixes inserted (there an
// occurrence of another sub-area, left out of the comparison, comes between).
TEST(PrefixIndex, SharedPrefixesInARowAreRecordedAsWhenAddedApart) {
    std::mt19937 zufall(815);
    std::uniform_int_distribution<int> wert(1, 2);
    std::uniform_int_distribution<int> anzahl(1, 3);
    std::uniform_int_distribution<int> wurf(0, 9);
    for (int runde = 0; runde < 30; ++runde) {
        SCOPED_TRACE(runde);
        std::vector<RtInternalIdentifier> vorkommen;
        for (int n = 0; n < 16; ++n) {
            std::vector<int> indizes;
            for (int i = anzahl(zufall); i > 0; --i) indizes.push_back(wert(zufall));
            vorkommen.emplace_back("F", indizes, wert(zufall));
        }
        // Sorting brings occurrences with equal leading positions next to each other, which is the
        // situation under test.
        std::sort(vorkommen.begin(), vorkommen.end());
        PrefixIndex inFolge;
        PrefixIndex einzeln;
        for (const RtInternalIdentifier& v : vorkommen) {
            inFolge.add(v);
            einzeln.add(RtInternalIdentifier("G", {9, 9, 9}, 99));
            einzeln.add(v);
            if (wurf(zufall) == 0) {
                const int ebene = wert(zufall) - 1;
                // Both indexes get the same query at the same moment, so they are widened alike; a
                // query to only one would make the wildcard lookups below differ.
                EXPECT_EQ(inFolge.exists({1, 1, 1}, ebene), einzeln.exists({1, 1, 1}, ebene));
            }
        }
        // Builds the prefixes up to length 4 from those one shorter. The first position is 1 or 2
        // and so never meets the separating sub-area 99, and 3 is never stored, which adds certain
        // misses.
        std::vector<Praefix> praefixe{{}};
        for (int laenge = 1; laenge <= 4; ++laenge) {
            std::vector<Praefix> laengere;
            for (const Praefix& p : praefixe) {
                // The list keeps the shorter prefixes too, and extending them again would create
                // duplicates.
                if (static_cast<int>(p.size()) != laenge - 1) continue;
                for (int w : laenge == 1 ? std::vector<int>{1, 2} : std::vector<int>{-4, 1, 2, 3}) {
                    Praefix q(p);
                    q.push_back(w);
                    laengere.push_back(q);
                }
            }
            praefixe.insert(praefixe.end(), laengere.begin(), laengere.end());
        }
        for (const Praefix& p : praefixe) {
            EXPECT_EQ(inFolge.contains(p), einzeln.contains(p)) << ::testing::PrintToString(p);
            // The values following the empty prefix are the sub-areas themselves, and there the 99
            // would show up in one index only.
            if (!p.empty()) {
                EXPECT_EQ(alsMenge(inFolge.folgeWerte(p, -1)), alsMenge(einzeln.folgeWerte(p, -1)));
            }
        }
    }
}

TEST(PrefixIndex, AnEmptyIndexHoldsNothing) {
    PrefixIndex index;
    EXPECT_FALSE(index.contains({}));
    EXPECT_FALSE(index.contains({1}));
    EXPECT_FALSE(index.exists({1, 1}, 0));
    EXPECT_TRUE(index.folgeWerte({}, -1).empty());
    EXPECT_TRUE(index.folgeWerte({1}, 0).empty());
    // An occurrence without indices still has a path of length one, its USB value 3, and nothing
    // follows that.
    index.add(RtInternalIdentifier("F", {}, 3));
    EXPECT_EQ(alsMenge(index.folgeWerte({}, -1)), (std::set<int>{3}));
    EXPECT_TRUE(index.folgeWerte({3}, -1).empty());
}

// What the index must answer, stated directly: a prefix q is recorded when an
// added path begins with it, where -4 at a position asked for as a wildcard
// matches any value.
class PraefixModell {
public:
    void add(const Praefix& pfad) { pfade_.push_back(pfad); }
    // Scans the added paths one by one. Wildcards are judged at query time, so it makes no
    // difference whether a path was added before or after its position was widened.
    bool contains(const Praefix& q) const {
        if (q.empty()) return false;
        for (const Praefix& pfad : pfade_) {
            if (pfad.size() < q.size()) continue;
            bool passt = true;
            for (std::size_t j = 0; j < q.size() && passt; ++j)
                passt = q[j] == pfad[j] || (q[j] == -4 && platzhalter_.count(static_cast<int>(j)) != 0);
            if (passt) return true;
        }
        return false;
    }
    bool exists(Praefix q, int ebene) {
        if (ebene >= 0) {
            // The position is noted even when the prefix is too short to have it replaced, because
            // later queries may then use -4 there.
            platzhalter_.insert(ebene + 1);
            if (static_cast<std::size_t>(ebene) + 2 < q.size()) q[static_cast<std::size_t>(ebene) + 1] = -4;
        }
        return contains(q);
    }
    std::set<int> folgeWerte(Praefix q, int ebene) {
        if (ebene >= 0) {
            platzhalter_.insert(ebene + 1);
            // The bound is one lower than in exists() because the following value is not yet part
            // of q. For {1, 5} and level 0, position 1 is replaced here just as exists() does it
            // for {1, 5, w}.
            if (static_cast<std::size_t>(ebene) + 1 < q.size()) q[static_cast<std::size_t>(ebene) + 1] = -4;
        }
        std::set<int> werte;
        // Makes room for the candidate. Candidates are taken from the added paths at that
        // position, so no range of numbers has to be assumed.
        q.push_back(-4);
        for (const Praefix& pfad : pfade_) {
            if (pfad.size() < q.size()) continue;
            q.back() = pfad[q.size() - 1];
            if (contains(q)) werte.insert(q.back());
        }
        // The wildcard is tried separately, since the added paths hold only real values; it passes
        // if this position has been widened.
        q.back() = -4;
        if (contains(q)) werte.insert(-4);
        return werte;
    }

private:
    std::vector<Praefix> pfade_;
    std::set<int> platzhalter_;
};

// Adds in any order, also after queries, between wildcard positions asked
// for one by one, with paths deeper than a few levels: every answer is the
// model's.
TEST(PrefixIndex, AnswersAsTheModelWhateverTheOrderOfAddsAndQueries) {
    std::mt19937 zufall(1207);
    std::uniform_int_distribution<int> wert(1, 3);
    std::uniform_int_distribution<int> tiefe(0, 6);
    std::uniform_int_distribution<int> ebeneWurf(-2, 5);
    std::uniform_int_distribution<int> wurf(0, 9);
    const auto zufallsPraefix = [&](std::size_t laenge) {
        Praefix p;
        // About one position in ten becomes -4, often at a place not yet widened, where it must
        // not match.
        for (std::size_t i = 0; i < laenge; ++i) p.push_back(wurf(zufall) == 0 ? -4 : wert(zufall));
        return p;
    };
    for (int runde = 0; runde < 40; ++runde) {
        SCOPED_TRACE(runde);
        PrefixIndex index;
        PraefixModell modell;
        for (int schritt = 0; schritt < 60; ++schritt) {
            // Four in ten steps add, and the three kinds of query get two in ten each, so queries
            // and their widening fall between adds.
            const int art = wurf(zufall);
            // A draw of -2 is raised to -1, which makes the plain lookup twice as likely as any
            // single level.
            const int ebene = std::max(-1, ebeneWurf(zufall));
            if (art < 4) {
                std::vector<int> indizes;
                for (int i = tiefe(zufall); i > 0; --i) indizes.push_back(wert(zufall));
                const int usb = wert(zufall);
                index.add(RtInternalIdentifier("F", indizes, usb));
                // The model knows bare paths only, so the USB value is put in front, after the
                // identifier has been built from the indices alone.
                indizes.insert(indizes.begin(), usb);
                modell.add(indizes);
            } else if (art < 6) {
                const Praefix q = zufallsPraefix(static_cast<std::size_t>(tiefe(zufall)) + 1);
                EXPECT_EQ(index.contains(q), modell.contains(q)) << ::testing::PrintToString(q);
            } else if (art < 8) {
                const Praefix q = zufallsPraefix(static_cast<std::size_t>(tiefe(zufall)) + 1);
                EXPECT_EQ(index.exists(q, ebene), modell.exists(q, ebene))
                    << ::testing::PrintToString(q) << " " << ebene;
            } else {
                const Praefix q = zufallsPraefix(static_cast<std::size_t>(tiefe(zufall)));
                EXPECT_EQ(alsMenge(index.folgeWerte(q, ebene)), modell.folgeWerte(q, ebene))
                    << ::testing::PrintToString(q) << " " << ebene;
            }
        }
    }
}

TEST(PrefixIndex, CountsItsLookups) {
    PrefixIndex index;
    index.add(RtInternalIdentifier("F", {1}, 1));
    EXPECT_EQ(index.getAnzahlAbfragen(), 0u);
    // Adding costs nothing, and each of the three kinds of query counts as one lookup, however
    // many positions it compares. Cost limits for walks over the index rest on this.
    index.contains({1});
    index.exists({1, 1}, 0);
    index.folgeWerte({1}, -1);
    EXPECT_EQ(index.getAnzahlAbfragen(), 3u);
}

}  // namespace

// The inline index vector: entries kept across the step from inline storage
// to the heap, deep copies and moves of both forms, and the comparisons with
// std::vector<int> that the runtime's callers rely on.

#include "tamrinrules/base/IndexVektor.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace {

using tamrinrules_37_0::IndexVektor;

std::vector<int> folge(std::size_t n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), -2);
    return v;
}

TEST(IndexVektor, KeepsItsEntriesInlineAndBeyond) {
    const std::size_t k = IndexVektor::INLINE_KAPAZITAET;
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, k, k + 1, 3 * k + 2}) {
        SCOPED_TRACE(n);
        const std::vector<int> erwartet = folge(n);
        IndexVektor v;
        for (int w : erwartet) v.push_back(w);
        EXPECT_EQ(v, erwartet);
        EXPECT_EQ(IndexVektor(erwartet), erwartet);
        EXPECT_EQ(v.alsVector(), erwartet);

        IndexVektor kopie(v);
        EXPECT_EQ(kopie, v);
        if (n > 0) {
            kopie[0] = 99;  // a copy shares nothing
            EXPECT_EQ(v[0], -2);
        }

        IndexVektor ziel{7, 7};
        ziel = v;
        EXPECT_EQ(ziel, erwartet);
        ziel = ziel;  // NOLINT: self-assignment keeps the entries
        EXPECT_EQ(ziel, erwartet);

        IndexVektor verschoben(std::move(ziel));
        EXPECT_EQ(verschoben, erwartet);
        EXPECT_TRUE(ziel.empty());  // NOLINT: a moved-from vector is empty and usable
        ziel.push_back(5);
        EXPECT_EQ(ziel, std::vector<int>{5});

        IndexVektor gross(folge(4 * k));
        gross = std::move(verschoben);
        EXPECT_EQ(gross, erwartet);
    }
}

TEST(IndexVektor, ResizesAndComparesAsAStdVector) {
    IndexVektor v{1, 2};
    v.resize(9, 4);
    std::vector<int> w{1, 2};
    w.resize(9, 4);
    EXPECT_EQ(v, w);
    v.resize(1);
    EXPECT_EQ(v, std::vector<int>{1});
    v.resize(3);
    EXPECT_EQ(v, (std::vector<int>{1, 0, 0}));
    EXPECT_NE(v, (std::vector<int>{1, 0}));
    EXPECT_TRUE(IndexVektor({1, 2}) < IndexVektor({1, 2, 0}));
    EXPECT_TRUE(IndexVektor({1, 3}) < IndexVektor({2}));
    EXPECT_FALSE(IndexVektor({2}) < IndexVektor({2}));
}

}  // namespace

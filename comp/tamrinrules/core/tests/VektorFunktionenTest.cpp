// Cutting index vectors to a window: the edge cases of the window's bounds.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/core/VektorFunktionen.h"

namespace {

using tamrinrules_37_0::getSubVector;
using tamrinrules_37_0::subVector;

// The window runs from von up to but not including bis: 1 to 3 of {4, 5, 6} gives 5 and 6.
TEST(VektorFunktionen, GetSubVector) {
    const std::vector<long> quelle{4, 5, 6};
    struct Fall {
        long von;
        long bis;
        std::vector<long> erwartet;
        const char* fehler;  // null: no exception
    };
    // A window past the end is filled up with zeros, so 1 to 5 gives 5, 6, 0, 0. Starting exactly
    // at the end gives nothing, even for 3 to 7. A start behind the end, a negative start or a bis
    // before von throws.
    const Fall faelle[] = {
        {0, 3, {4, 5, 6}, nullptr},
        {1, 3, {5, 6}, nullptr},
        {1, 5, {5, 6, 0, 0}, nullptr},
        {0, 2, {4, 5}, nullptr},
        {3, 3, {}, nullptr},
        {3, 7, {}, nullptr},
        {1, 1, {}, nullptr},
        {4, 5, {}, "Value for params i_from (4), i_to (5) and the size of input vector i_source (3) are incompatible."},
        {2, 1, {}, "Value for params i_from (2), i_to (1) and the size of input vector i_source (3) are incompatible."},
        {-1,
         2,
         {},
         "Value for params i_from (-1), i_to (2) and the size of input vector i_source (3) are incompatible."},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.von) + ".." + std::to_string(fall.bis));
        // Starts filled, so that leftovers would show: the result has to replace them.
        std::vector<long> out{9, 9};
        if (fall.fehler == nullptr) {
            getSubVector(quelle, fall.von, fall.bis, out);
            EXPECT_EQ(fall.erwartet, out);
        } else {
            try {
                getSubVector(quelle, fall.von, fall.bis, out);
                // Without this a call that does not throw would pass unnoticed.
                ADD_FAILURE() << "no exception";
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(fall.fehler, e.what());
            }
        }
    }
    // An empty source gives an empty window from 0 on.
    std::vector<int> out{1};
    getSubVector(std::vector<int>(), 0, 2, out);
    EXPECT_TRUE(out.empty());
}

// Unlike getSubVector, the window is cut to the source and not filled up: 1 to 9 gives 5 and 6.
// Swapped bounds give an empty vector.
TEST(VektorFunktionen, SubVectorWirftNie) {
    const std::vector<int> quelle{4, 5, 6};
    EXPECT_EQ((std::vector<int>{5, 6}), subVector(quelle, 1, 9));
    EXPECT_EQ((std::vector<int>{4}), subVector(quelle, 0, 1));
    EXPECT_TRUE(subVector(quelle, 3, 9).empty());
    EXPECT_TRUE(subVector(quelle, 2, 1).empty());
}

}  // namespace

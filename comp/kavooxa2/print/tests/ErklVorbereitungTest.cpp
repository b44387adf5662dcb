/*
 * Pins the upper end of the document type table: index 4 gives "KEeU", and 5 throws
 * std::out_of_range.
 */
#include "kavooxa2/print/fixations/ErklVorbereitung.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace kavo::print2 {
namespace {

TEST(ErklVorbereitung, TheDocumentTypeTableEndsAtFour) {
    EXPECT_EQ("KEeU", ErklVorbereitung::getDokumenttyp(4));
    EXPECT_THROW(ErklVorbereitung::getDokumenttyp(5), std::out_of_range);
}

}  // namespace
}  // namespace kavo::print2

/*
 * Checks that the attendant prints the legal form number 22 in field 4000501 as its text, while
 * another field still gets the usual number format; the values are set up before the context is
 * opened and each print call returns the requested output variables by name.
 */
#include "gewst/GewStGenericIteratorAttendant.h"

#include <gtest/gtest.h>

#include "kavooxa2/print/testhilfen/DruckUmgebung.h"

namespace kavo::gewst {
namespace {

using print2::getPrintOutput_VAR_FIELD_KZVALUE;
using print2::getPrintOutput_VAR_FIELD_VALUE;

class GewStAttendantTest : public oxa2::test::DruckUmgebung {
protected:
    void SetUp() override {
        DruckUmgebung::SetUp();
        setze("4000501", "22");
        setze("4002801", "12345", 2);
        baue();
        global()->setStringVariable("export.meta.veranlagungszeitraum", "2018");
        state->openContext();
    }
};

TEST_F(GewStAttendantTest, PrintsTheLegalFormText) {
    GewStGenericIteratorAttendant attendant;
    const auto werte =
        drucke(attendant, "4000501", {getPrintOutput_VAR_FIELD_VALUE(), getPrintOutput_VAR_FIELD_KZVALUE()});
    EXPECT_EQ("Kommanditgesellschaft", werte.at(getPrintOutput_VAR_FIELD_VALUE()));
    // The stored 12345 comes out as "12.345", so the special handling of 4000501 must not catch
    // other fields.
    EXPECT_EQ("12.345",
              drucke(attendant, "4002801", {getPrintOutput_VAR_FIELD_VALUE()}).at(getPrintOutput_VAR_FIELD_VALUE()))
        << "other fields go through the formatters";
}

}  // namespace
}  // namespace kavo::gewst

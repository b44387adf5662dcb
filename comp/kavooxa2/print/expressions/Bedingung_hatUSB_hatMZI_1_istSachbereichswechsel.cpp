/*
 * Joins hatMZI_1, istSachbereichswechsel and hatUSB, evaluated in that order and stopping at the
 * first false. Without a data-set service the answer is false; a null field skips the conversion
 * that can throw.
 */
#include "kavooxa2/print/expressions/Basic_Bedingung.h"

namespace kavo::print2 {

Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel::~Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel() = default;

bool Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel::evaluate(FormatState* state, const FormatContext*) {
    Service service;
    if (!getDataSetService(state, service)) return false;
    DataField* field = service->getCurrentDataField();
    if (field != nullptr) {
        field = alsDataItemField(
            field, "comp/kavooxa2/print/expressions/Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel", __LINE__);
    }
    return hatMZI_1(field) && istSachbereichswechsel(state) && hatUSB(field, state);
}

}  // namespace kavo::print2

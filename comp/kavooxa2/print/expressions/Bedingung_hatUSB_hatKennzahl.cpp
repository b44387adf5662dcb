/*
 * True when the current field satisfies both hatKennzahl and hatUSB. A missing service gives
 * false, a null field reaches the helpers unconverted, and hatUSB is asked only after hatKennzahl
 * holds.
 */
#include "kavooxa2/print/expressions/Basic_Bedingung.h"

namespace kavo::print2 {

Bedingung_hatUSB_hatKennzahl::~Bedingung_hatUSB_hatKennzahl() = default;

bool Bedingung_hatUSB_hatKennzahl::evaluate(FormatState* state, const FormatContext*) {
    Service service;
    if (!getDataSetService(state, service)) return false;
    DataField* field = service->getCurrentDataField();
    if (field != nullptr) {
        field = alsDataItemField(field, "comp/kavooxa2/print/expressions/Bedingung_hatUSB_hatKennzahl", __LINE__);
    }
    return hatKennzahl(field) && hatUSB(field, state);
}

}  // namespace kavo::print2

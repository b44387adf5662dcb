#include "kavooxa2/print/expressions/Basic_Bedingung.h"

namespace kavo::print2 {

Bedingung_hatUSB::~Bedingung_hatUSB() = default;

bool Bedingung_hatUSB::evaluate(FormatState* state, const FormatContext*) {
    Service service;
    Variablen variables;
    if (!getDataSetService(state, service) || !getVariables(state, FormatState::SCOPE_GLOBAL, variables)) return false;
    // Documents whose signature block is split print no sub-areas: decided
    // before the field is looked at.
    if (istFZDoderKEeU(variables)) return false;
    DataField* field = service->getCurrentDataField();
    if (field != nullptr) field = alsDataItemField(field, "comp/kavooxa2/print/expressions/Bedingung_hatUSB", __LINE__);
    return hatUSB(field, state);
}

}  // namespace kavo::print2

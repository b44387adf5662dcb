/*
 * Separates the one field that needs its own wording from the base class's formatting.
 */
#include "gewst/GewStGenericIteratorAttendant.h"

namespace kavo::gewst {

GewStGenericIteratorAttendant::~GewStGenericIteratorAttendant() = default;

void GewStGenericIteratorAttendant::formatFieldValue(kavo::print2::FormatState* state, const FeldRef& field,
                                                     std::string& value, std::string& kzValue) {
    // The number is searched anywhere in the Kennung, so text behind it does not prevent the
    // match.
    if (field->getKennung().find("/4000501") != std::string::npos) {
        value = getRechtsformText(field);
        kzValue = field->getValueText();
        return;
    }
    ErklIteratorAttendant::formatFieldValue(state, field, value, kzValue);
}

}  // namespace kavo::gewst

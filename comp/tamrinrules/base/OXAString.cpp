/*
 * Joins text values together with their flags, so that a concatenation still shows whether an
 * input was missing or unusable.
 */
#include "tamrinrules/base/OXAString.h"

namespace tamrinrules_37_0 {

const OXAString STRING_FEHLEND("", true, false);
const OXAString STRING_UNDEFINIERT("", false, true);

OXAString::OXAString() : fehlend_(false), undefiniert_(false) {}

OXAString::OXAString(std::string_view text, bool fehlend, bool undefiniert)
    : text_(text), fehlend_(fehlend), undefiniert_(undefiniert) {}

OXAString::~OXAString() = default;

OXAString OXAString::operator+(const OXAString& other) const {
    return OXAString(text_ + other.text_, fehlend_ && other.fehlend_, undefiniert_ || other.undefiniert_);
}

OXAString OXAString::operator+(const std::string& text) const {
    // A plain string has no flags of its own, so an empty one leaves the missing flag as it was.
    return OXAString(text_ + text, fehlend_ && text.empty(), undefiniert_);
}

}  // namespace tamrinrules_37_0

// The digits of a text: the characters "0" to "9" in their order, every other
// byte dropped (so a date "24.05.2020" gives "24052020"). Used by the print
// formatters of dates and predefined fields. Never throws.
#pragma once

#include <string>

namespace kavo::oxa2 {

std::string keepDigits(const std::string& text);

}  // namespace kavo::oxa2

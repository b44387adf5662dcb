// ISO 7064 MOD 11,10 check digits, shared by the identification-number, the
// procedure-code and the family-benefits-office verifiers and by the German
// and Croatian VAT-number rules.
//
// Start with P = 10; for each digit d of the body from the left:
// S = (P + d) mod 10, 10 when 0; P = 2 * S mod 11. The check digit is 11 - P,
// or 0 when P is 1. Example: the body "12345678" gives "8".
#pragma once

#include <cstddef>
#include <string>

namespace tamrinrules_37_0 {

// The check digit of a body of decimal digits, as a one-character text.
// Throws std::invalid_argument "Der uebergebene Wert '<body>' ist fehlerhaft."
// when the body is empty or holds anything but digits.
std::string computePruefzifferMod1110(const std::string& body);

// The check digit (0 to 9) of the first `anzahl` characters of `ziffern`,
// which the caller has already found to be decimal digits: the verifiers
// test each value, and this form needs no text of its own.
int pruefzifferMod1110(const char* ziffern, std::size_t anzahl);

// True when the last character of the text is the check digit of the rest.
// Throws as computePruefzifferMod1110 for the rest.
bool checkPruefzifferMod1110(const std::string& text);

}  // namespace tamrinrules_37_0

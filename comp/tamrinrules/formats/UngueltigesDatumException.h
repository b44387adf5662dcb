// Raised when a date format converts or compares a value that is no date
// along its pattern (a day, month or year outside the calendar). The formal
// check reports such values; this exception meets only values that did not
// pass it, and inside a rule it becomes an evaluation failure.
#pragma once

#include <stdexcept>
#include <string>

namespace tamrinrules_37_0 {

class UngueltigesDatumException : public std::runtime_error {
public:
    // "Der Wert '<wert>' ist kein gueltiges Datum nach dem Muster '<muster>'."
    UngueltigesDatumException(const std::string& wert, const std::string& muster)
        : std::runtime_error("Der Wert '" + wert + "' ist kein gueltiges Datum nach dem Muster '" + muster + "'.") {}
};

}  // namespace tamrinrules_37_0

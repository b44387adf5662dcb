// Raised when display information cannot be used: a decimal separator other
// than "." or ",", or date keys that contradict each other.
#pragma once

#include <stdexcept>
#include <string>

namespace tamrinrules_37_0 {

class UngueltigeDarstellungsInformationException : public std::runtime_error {
public:
    explicit UngueltigeDarstellungsInformationException(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace tamrinrules_37_0

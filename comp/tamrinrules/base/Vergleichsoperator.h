#pragma once

// Vergleichsoperator: the operator code that the generated rules pass to
// every comparison, and the comparison cores for numbers, dates and texts.
//
//   code  numbers and dates     texts
//   0     left >  right         error (only == and != allowed)
//   1     left != right         not equal
//   2     left <  right         error
//   3     left == right         equal
//   4     left >= right         error
//   5     left <= right         error
//   8..11 numbers only: the values differ by more than 10, 5, 2, 1
//                               error (no tolerance comparison of texts)
//   12    pattern condition only (not a code of these cores)
//
// A code that a type does not accept raises std::runtime_error with a text
// beginning "Fehlerhafte Codeerzeugung: " (inside a rule: an evaluation
// failure). Invalid or undefined numbers, not-a-date-time and empty texts are
// looked at before the code, so they never raise.

#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "tamrinrules/base/OXARationalNumber.h"

namespace tamrinrules_37_0 {

class Vergleichsoperator {
public:
    explicit Vergleichsoperator(int code) : code_(code) {}
    int getCode() const { return code_; }

private:
    int code_;
};

// Three-valued: 0 holds for certain, 1 holds as far as the open values
// allow, 2 does not hold or cannot be decided (either operand invalid or
// undefined).
int vergleicheZahlen(const Vergleichsoperator& op, const OXARationalNumber& a, const OXARationalNumber& b);

// False when either point is not-a-date-time or infinite; codes 0 to 5.
bool vergleicheDatum(const Vergleichsoperator& op, const boost::posix_time::ptime& a,
                     const boost::posix_time::ptime& b);

// False when either text is empty; codes 1 and 3, byte-wise.
bool vergleicheTexte(const Vergleichsoperator& op, const std::string& a, const std::string& b);

}  // namespace tamrinrules_37_0

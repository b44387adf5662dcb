#pragma once

// ITeilValidierungChecker: the rules of a generated rule set that a partial
// validation runs for one field, chosen by the field's interne Feldnummer
// (its position in the rule set's field table). check runs them with the
// rule context of the run and the occurrence's index vector as their
// instance vector; a number without rules runs nothing. Exceptions that
// leave a rule pass unchanged.

#include <vector>

namespace tamrinrules_37_0 {

class MainValidatorController;

class ITeilValidierungChecker {
public:
    virtual ~ITeilValidierungChecker() {}
    virtual void check(MainValidatorController& kontext, int interneFeldnummer, const std::vector<long>& indizes) = 0;
};

}  // namespace tamrinrules_37_0

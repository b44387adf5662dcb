#pragma once

// ITRValidator: the validator of a generated rule set, the one entry through
// which the plug-in frame and the assignment queries validate a declaration.
// checkAll runs the formal phase over every value, the mode's gate and the
// rules; check does the same for the requested field occurrences only and the
// rules tied to them. Findings go to the result receiver; failures of the run
// are exceptions, logged by the validator and passed on unchanged.
//
// The caller keeps ownership of everything it passes; the validator keeps
// nothing of a check beyond the call. getMetaDatenart hands out the data
// kind's metadata (owned by the rule set, valid while the library is loaded);
// getInfo answers keyed constants of the rule set and raises
// std::runtime_error for an unknown key.

#include <map>
#include <set>
#include <string>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class ITRValidator {
public:
    virtual ~ITRValidator() {}
    virtual void checkAll(IDaten* daten, const std::map<std::string, IApplikationsBed*>& bedingungen,
                          IErgebnis* ergebnis, const ValidierungsModus& modus, ILogger* logger) = 0;
    // The requested occurrences are handed to the validation run unchanged.
    virtual void check(IDaten* daten, const std::set<const IIdentifier*>& felder,
                       const std::map<std::string, IApplikationsBed*>& bedingungen, IErgebnis* ergebnis,
                       const ValidierungsModus& modus, ILogger* logger) = 0;
    virtual const IMetaDatenartVZApp* getMetaDatenart() = 0;
    virtual boost::any getInfo(const std::string& key) const = 0;
};

}  // namespace tamrinrules_37_0

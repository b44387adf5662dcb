#pragma once

// LaufzeitFuerMeta: the runtime's answer to what the metadata model asks of
// it (IMetaLaufzeit): the formal check of CheckCommand, run with a rule set
// without rules, and the walk of IndexRange. The process-wide instance is
// stateless and may be used from any thread.

#include <functional>
#include <vector>

#include "tamrinrules/meta/MetaLaufzeit.h"

namespace tamrinrules_37_0 {

class LaufzeitFuerMeta : public IMetaLaufzeit {
public:
    static const LaufzeitFuerMeta& instanz();

    void formalePruefung(IMetaDataValidierung* meta, IDaten* daten, IErgebnis* ergebnis,
                         ILogger* logger) const override;
    void kombinationen(const std::vector<int>& von, const std::vector<int>& bis,
                       const std::function<void(const std::vector<int>&)>& besuche) const override;
};

}  // namespace tamrinrules_37_0

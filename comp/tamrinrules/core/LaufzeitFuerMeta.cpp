/*
 * Connects the metadata model to the runtime through two stateless calls: one builds a check
 * command for a single formal check, the other turns two bound vectors into a range and hands each
 * of its combinations to a callback.
 */
#include "tamrinrules/core/LaufzeitFuerMeta.h"

#include <map>
#include <string>

#include "tamrinrules/core/CheckCommand.h"
#include "tamrinrules/core/IndexRange.h"

namespace tamrinrules_37_0 {

namespace {

// A rule set without rules, so that the formal check runs alone.
class ValidatorInternDummy : public IValidatorIntern {
public:
    void pruefeVorabRegeln(MainValidatorController&) override {}
    void pruefeRegeln(MainValidatorController&, const ValidierungsModus&) override {}
    void pruefeTeilValidierung(MainValidatorController&, const ValidierungsModus&,
                               const std::map<std::string, RtInternalIdentifier>&) override {}
};

}  // namespace

const LaufzeitFuerMeta& LaufzeitFuerMeta::instanz() {
    static const LaufzeitFuerMeta laufzeit;
    return laufzeit;
}

void LaufzeitFuerMeta::formalePruefung(IMetaDataValidierung* meta, IDaten* daten, IErgebnis* ergebnis,
                                       ILogger* logger) const {
    // The command is given the address of this rule set, so the rule set is declared first and
    // destroyed last.
    ValidatorInternDummy regeln;
    CheckCommand pruefung(&regeln, meta, logger, daten);
    pruefung.formalePruefung(nullptr, ergebnis);
}

void LaufzeitFuerMeta::kombinationen(const std::vector<int>& von, const std::vector<int>& bis,
                                     const std::function<void(const std::vector<int>&)>& besuche) const {
    const IndexRange bereich(von, bis);
    IndexRangeIterator it = bereich.iterator();
    // One state serves the whole walk and is refilled by each step. Bounds {-2, 1} and {-2, 2}
    // call besuche with {-2, 1}, then {-2, 2}.
    IterationState kombination;
    while (it.hasNext()) {
        it.next(kombination);
        besuche(kombination.getIndizes().alsVector());
    }
}

}  // namespace tamrinrules_37_0

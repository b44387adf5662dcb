// The plausibility check of one data block through the rule set's validator:
// a data-block step that builds the validation mode of the request, wires the
// block, the result collector and the host's tax-number definition data to
// the rule-engine runtime and turns the findings counted into a result code:
//   errors (of any category)  610001002  "Es wurden <n> Plausibilisierungsfehler gefunden" (level 2)
//   only hints                610001003  "Es wurden <n> Hinweise gefunden" (level 2)
//   nothing                   0          "Beende Validierung: Keine Fehler gefunden" (level 1)
//
// Mode: rule kind 2 (all) with both lists switched on, 1 (hints) with only
// the hint list, 0 (errors) without the hint list. A test date in the host's
// settings ("test.datum", YYYYMMDDhh[mm[ss]]) becomes the reference time of a
// test case; in a real case it gives 610001019, and one that does not parse
// 610001861 (nothing is validated then).
//
// A first-page print checks only the fields the metadata marks as
// first-page fields ("ErsteSeiteFeld"), collected from every form of the data
// kind and its sections; any other request the whole block.
//
// The validator's failures never leave the step: every exception of the
// check is logged at level 4 ("Aufruf des Validators scheiterte: <text>") and
// gives 610001032.
//
// The application conditions registered here are owned by the step (shared)
// and handed the run's values before every check; a second registration
// under a name replaces the first for the rules. The validator is borrowed
// (the process-wide one) and must outlive the step. One run at a time.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kavooxa2/OXAIdentifier.h"
#include "kavooxa2/OxaApplikationsbedingung.h"
#include "kavooxa2/ProcessingSteps.h"
#include "tamrinrules/base/ITRValidator.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace kavo::oxa2 {

class OxaValidator : public INutzdatenProcessingStep {
public:
    explicit OxaValidator(tamrinrules_37_0::ITRValidator* validator) : validator_(validator) {}

    void addApplikationsbedingung(const std::string& name,
                                  const boost::shared_ptr<OxaApplikationsbedingung>& bedingung);
    const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>& getApplikationsbedingungen() const {
        return bedingungen_;
    }

    int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                ResultCollector& collector) override;

private:
    std::map<std::string, tamrinrules_37_0::IApplikationsBed*> bedingungen_;
    std::vector<boost::shared_ptr<OxaApplikationsbedingung>> besitz_;
    tamrinrules_37_0::ITRValidator* validator_;
};

// The first-page fields below the container of the context path (its fields,
// then its sections, recursively), each as a new identifier of its path with
// the indices [0, 0] and no sub-area, appended to felder. A container the
// metadata does not know, or a null entry in a list, is logged at level 4 and
// skipped. Lets through std::runtime_error of the metadata and
// boost::bad_any_cast of a value of another type.
void collectErsteSeiteFelder(const std::string& kontext, const tamrinrules_37_0::IMetaDatenartVZApp& metadaten,
                             std::vector<OXAIdentifier>& felder);

// The same for every form of the data kind ("ContainerListe"), in its order.
std::vector<OXAIdentifier> collectErsteSeiteFelder(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten);

boost::shared_ptr<OxaValidator> createOxaValidator(tamrinrules_37_0::ITRValidator* validator);

}  // namespace kavo::oxa2

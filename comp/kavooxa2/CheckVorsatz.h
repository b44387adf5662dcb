// The general Vorsatz check of one data block: the list "Allgemeiner
// Vorsatz-Check" of eight declaration checks, in this order:
//   1 VersionsnummerDatensatz not empty (10421)   2 ... is "2" (10432)
//   3 Copyright not empty (6)                     4 Copyright at most 50 characters (10411)
//   5 Copyright characters                        6 CheckRueckuebermittlung
//   7 CheckSchluesselRueckuebermittlung           8 AdresseRueckuebermittlung characters
// Violations are error findings with 610001002, and the list goes on; an
// ending code of step 7 leaves step 8 unrun. A block that is no OXAErklDaten
// gives 610001032. countSteps counts the inner list's steps and this one.
// One run at a time.
#pragma once

#include <boost/shared_ptr.hpp>

#include "kavooxa2/ProcessingSteps.h"
#include "tamrinrules/base/MetaInterfaces.h"

namespace kavo::oxa2 {

class CheckVorsatz : public INutzdatenProcessingStep {
public:
    // The metadata object is not used and not kept.
    explicit CheckVorsatz(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten);
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                ResultCollector& collector) override;
    int countSteps(const std::string& typeName) const override;

private:
    ErklProcessingSteps steps_;
};

boost::shared_ptr<INutzdatenProcessingStep> createCheckVorsatz(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten);

}  // namespace kavo::oxa2

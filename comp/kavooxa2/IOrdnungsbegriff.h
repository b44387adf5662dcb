// The source of the Ordnungsbegriff of a new case (a declaration without a
// tax number yet), asked by the enrichment step that stores the key. An
// implementation builds the key from what the declaration holds; it logs
// missing parts and returns what it could build (the caller checks the
// length). Shared by the pipeline and the step through boost::shared_ptr.
#pragma once

#include <string>

#include "kavoapi/IProcessingOptions.h"

namespace kavo::oxa2 {

class OXAErklDaten;
class ProcessingContext;

class IOrdnungsbegriff {
public:
    virtual ~IOrdnungsbegriff() = default;
    virtual std::string getOrdnungsbegriff(const kavo::plugin2::iface::IProcessingOptions& options,
                                           const OXAErklDaten& erklaerung, const ProcessingContext& context) = 0;
};

}  // namespace kavo::oxa2

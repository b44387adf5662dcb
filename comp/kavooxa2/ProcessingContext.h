// The host objects of one processing run, handed down the step tree so that
// every step can reach the host: the host context (for the host's factory
// functions), the services object with the tax-number definition data, and
// the texts of the host's error numbers.
//
// The context owns none of them; they belong to the host (the host context to
// the service that runs the run) and must outlive the run. A plain value,
// read-only after construction.
#pragma once

#include "kavoapi/IHostMessageTexts.h"
#include "kavoapi/IHostServices.h"
#include "kavoapi/IPluginContext.h"

namespace kavo::oxa2 {

class ProcessingContext {
public:
    ProcessingContext(kavo::plugin2::iface::IPluginContext* pluginContext,
                      kavo::plugin2::iface::IHostServices* hostServices,
                      kavo::plugin2::iface::IHostMessageTexts* hostMessageTexts)
        : pluginContext_(pluginContext), hostServices_(hostServices), hostMessageTexts_(hostMessageTexts) {}

    kavo::plugin2::iface::IPluginContext* getPluginContext() const { return pluginContext_; }
    kavo::plugin2::iface::IHostServices* getHostServices() const { return hostServices_; }
    kavo::plugin2::iface::IHostMessageTexts* getHostMessageTexts() const { return hostMessageTexts_; }

private:
    kavo::plugin2::iface::IPluginContext* pluginContext_;
    kavo::plugin2::iface::IHostServices* hostServices_;
    kavo::plugin2::iface::IHostMessageTexts* hostMessageTexts_;
};

}  // namespace kavo::oxa2

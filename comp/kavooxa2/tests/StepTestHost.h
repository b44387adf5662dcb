// A stand-in host for the tests of the processing steps and the result
// document: installed for the test's lifetime, with a capturing logger that
// writes nowhere, one host context and the ProcessingContext built from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kavooxa2/ProcessingContext.h"
#include "standin/HostEnvironment.h"

namespace kavo::oxa2::testing {

class StepTestHost {
public:
    StepTestHost()
        : hostContext_(environment_.createContext()),
          context_(hostContext_.get(), &environment_.hostServices(), &environment_.messageTexts()) {
        environment_.logger().logToNowhere();
        environment_.logger().setCapture(true);
        environment_.install();
    }

    kavo::plugin2::standin::HostEnvironment& environment() { return environment_; }
    kavo::plugin2::standin::Settings& settings() { return environment_.settings(); }
    kavo::plugin2::iface::IPluginContext* hostContext() { return hostContext_.get(); }
    const ProcessingContext& context() const { return context_; }

    std::vector<kavo::plugin2::standin::LogLine> log() { return environment_.logger().captured(); }
    void clearLog() { environment_.logger().clearCaptured(); }

private:
    kavo::plugin2::standin::HostEnvironment environment_;
    std::unique_ptr<kavo::plugin2::iface::IPluginContext> hostContext_;
    ProcessingContext context_;
};

}  // namespace kavo::oxa2::testing

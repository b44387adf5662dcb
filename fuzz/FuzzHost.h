// The stand-in host of the fuzz targets: one environment for the whole
// process, installed on first use, logging nowhere (a fuzz run makes millions
// of log lines) and keeping none, with the settings a host gives the plug-in.
// Each call of `newContext` makes a host context for one getter; the service
// made from it owns it.
#pragma once

#include "kavoapi/IPluginContext.h"
#include "standin/HostEnvironment.h"

namespace kavo::fuzz {

inline plugin2::standin::HostEnvironment& fuzzHost() {
    static plugin2::standin::HostEnvironment* const host = [] {
        // Never destroyed: libFuzzer leaves through exit(), and objects the
        // plug-in made once per process may still refer to the host then.
        auto* h = new plugin2::standin::HostEnvironment();
        h->logger().logToNowhere();
        h->settings().set("schema.version", "11");
        h->install();
        return h;
    }();
    return *host;
}

inline plugin2::iface::IPluginContext* newContext() { return fuzzHost().createContext(); }

}  // namespace kavo::fuzz

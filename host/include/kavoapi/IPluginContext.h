#pragma once
// The host's context of one plug-in service.
//
// The host creates a new context for every call of a service getter export and
// hands it over with the call: the service created by the getter owns it and
// deletes it in its own destructor (through this virtual destructor). The
// plug-in reads nothing from it; it passes it back to the host's factory
// functions (HostFactory.h), which find the host behind it.

namespace kavo::plugin2::iface {

class IPluginContext {
public:
    virtual ~IPluginContext() = default;
};

}  // namespace kavo::plugin2::iface

// The common base of the plug-in's services: it implements one of the host's
// service interfaces (T) as far as the host context goes. The service owns
// the context its getter was given and deletes it (through the context's
// virtual destructor) when the host deletes the service; both accessors
// return it. Not copyable; one service per host context.
//
// The context comes in a unique_ptr, so that it is deleted exactly once
// whatever fails: a failed allocation of the service leaves it with the
// caller's pointer, a constructor that throws deletes it.
#pragma once

#include <memory>

#include "kavoapi/IPluginContext.h"

namespace kavo::oxa2 {

template <class T>
class BasePluginService : public T {
public:
    explicit BasePluginService(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context)
        : context_(context.release()) {}
    ~BasePluginService() override {
        delete context_;
        context_ = nullptr;
    }
    BasePluginService(const BasePluginService&) = delete;
    BasePluginService& operator=(const BasePluginService&) = delete;

    kavo::plugin2::iface::IPluginContext* getPluginContext() override { return context_; }
    const kavo::plugin2::iface::IPluginContext* getPluginContext() const override { return context_; }

protected:
    kavo::plugin2::iface::IPluginContext* context_;
};

}  // namespace kavo::oxa2

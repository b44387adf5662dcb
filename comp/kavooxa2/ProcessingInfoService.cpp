/*
 * Keeps the properties of a data type in a map that the constructor seeds with one entry. Reads
 * and writes do their map work inside guardHostCall, since the host calls them directly.
 */
#include "kavooxa2/ProcessingInfoService.h"

#include "kavooxa2/HostCallGuard.h"

namespace kavo::oxa2 {

namespace {

const char* const IS_BETA_VERSION = "isBetaVersion";

}  // namespace

ProcessingInfoService::ProcessingInfoService(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context)
    : BasePluginService(std::move(context)) {
    properties_.emplace(IS_BETA_VERSION, "false");
}

bool ProcessingInfoService::getProperty(const std::string& key, std::string& value) const {
    return guardHostCall("kavo::oxa2::ProcessingInfoService::getProperty", false, [&] {
        const auto found = properties_.find(key);
        if (found == properties_.end()) return false;
        value = found->second;
        return true;
    });
}

void ProcessingInfoService::setProperty(const std::string& key, const std::string& value) {
    guardHostCall("kavo::oxa2::ProcessingInfoService::setProperty", [&] {
        if (key == IS_BETA_VERSION) return;
        // emplace leaves an existing entry alone, which is what makes the first value stick; an
        // assignment through operator[] would overwrite it.
        properties_.emplace(key, value);
    });
}

}  // namespace kavo::oxa2

/*
 * Maps the host's schema-version setting to the namespace of the transfer envelope; a setting that
 * cannot be read takes the same path as an unsupported version.
 */
#include "kavooxa2/TransferNamespace.h"

#include "kavoapi/HostFactory.h"
#include "kavoapi/SettingKeys.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

const char* const TRANSFER_NAMESPACE_11 = "urn:kavo:tamrin:transfer:11";

namespace {

// Differs from SCHEMA_VERSION_11, so the fallback leads to "Nicht unterstuetzt" in
// getTransferNamespace.
constexpr int SCHEMA_VERSION_UNBEKANNT = 8;
constexpr int SCHEMA_VERSION_11 = 11;

}  // namespace

int readSchemaVersionSetting(iface::IPluginContext* hostContext) {
    const iface::SettingsFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_SETTINGS>();
    if (factory == nullptr) return SCHEMA_VERSION_UNBEKANNT;
    const iface::ISettings* settings = factory(hostContext);
    if (settings == nullptr) return SCHEMA_VERSION_UNBEKANNT;
    int version = 0;
    if (settings->getInt(iface::settingkeys::SCHEMA_VERSION, version) != iface::SETTING_OK) {
        return SCHEMA_VERSION_UNBEKANNT;
    }
    // Passed on without a range check; getTransferNamespace sorts out what is unsupported.
    return version;
}

// An unsupported version gives a plain text instead of an error, so a caller must compare the
// result before using it as a namespace.
std::string getTransferNamespace(int version) {
    return version == SCHEMA_VERSION_11 ? TRANSFER_NAMESPACE_11 : "Nicht unterstuetzt";
}

std::string getConfiguredTransferNamespace(iface::IPluginContext* hostContext) {
    return getTransferNamespace(readSchemaVersionSetting(hostContext));
}

}  // namespace kavo::oxa2

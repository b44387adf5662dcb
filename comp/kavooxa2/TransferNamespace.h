// The namespace of the transfer envelope, chosen by the host's schema-version
// setting ("schema.version"): only version 11 is supported.
//
//   getTransferNamespace(11) == TRANSFER_NAMESPACE_11
//   getTransferNamespace(8)  == "Nicht unterstuetzt"
//
// readSchemaVersionSetting answers 8 when the host offers no settings or the
// setting cannot be read. Never throws.
#pragma once

#include <string>

#include "kavoapi/IPluginContext.h"

namespace kavo::oxa2 {

extern const char* const TRANSFER_NAMESPACE_11;

int readSchemaVersionSetting(kavo::plugin2::iface::IPluginContext* hostContext);
std::string getTransferNamespace(int version);
std::string getConfiguredTransferNamespace(kavo::plugin2::iface::IPluginContext* hostContext);

}  // namespace kavo::oxa2

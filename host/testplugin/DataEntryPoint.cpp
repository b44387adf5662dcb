// Modules that export under the names of a plug-in's functions what is data:
// a host that called it would jump into a number. Built twice: with
// KAVO_DATA_GETTER the entry points are functions and the getter they
// register is the data; without it the initialisation itself is.
#include <list>

#if defined(KAVO_DATA_GETTER)

#include "kavoapi/IPluginRegistry.h"
#include "kavoapi/PluginEntryPoints.h"

namespace iface = kavo::plugin2::iface;

extern "C" {
KAVO_PLUGIN_EXPORT bool kavo_plugin2_initialize(iface::IPluginRegistry* registry) {
    registry->registerService(iface::SERVICE_DATA_PROCESSING, "data_get_service", "Daten_2018", iface::PropertyMap());
    return true;
}
KAVO_PLUGIN_EXPORT void kavo_plugin_get_types(std::list<int>& types) { types.push_back(iface::PLUGIN_TYPE_DATENART); }
KAVO_PLUGIN_EXPORT int data_get_service = 7;
}

#else

extern "C" {
__attribute__((visibility("default"))) int kavo_plugin2_initialize = 42;
__attribute__((visibility("default"))) void kavo_plugin_get_types(std::list<int>& types) { types.push_back(2); }
}

#endif

// The eight C entry points of the plug-in module, the only symbols it
// exports (cmake/plugin.map; everything else has hidden visibility):
//
//   kavo_plugin2_initialize       versions and the eight registrations
//                                 (ServiceRegistrierung.h); true, or false
//                                 when that failed (logged at level 4)
//   kavo_plugin_get_types         appends 2 to the host's list
//   kavo_plugin_get_dataprocessing_service_gewst / _gewstdueqpx
//   kavo_plugin_get_processinginformation_service_gewst / _gewstdueqpx
//   kavo_plugin_get_schema_resolver_service_gewst   (both data types)
//   kavo_plugin_get_selectlistservice_gewst         (both data types)
//
// A getter makes a new service that owns the host context and that the host
// deletes; when it cannot (no memory, the rule set's metadata failing to
// load) it deletes the context, logs at level 4 and returns null. No
// exception leaves an entry point.
#pragma once

#include "kavoapi/PluginEntryPoints.h"

extern "C" {
KAVO_PLUGIN_EXPORT kavo::plugin2::iface::ITamrinDataProcessingService* kavo_plugin_get_dataprocessing_service_gewst(
    kavo::plugin2::iface::IPluginContext* context);
KAVO_PLUGIN_EXPORT kavo::plugin2::iface::ITamrinDataProcessingService*
kavo_plugin_get_dataprocessing_service_gewstdueqpx(kavo::plugin2::iface::IPluginContext* context);
KAVO_PLUGIN_EXPORT kavo::plugin2::iface::IProcessingInfoService* kavo_plugin_get_processinginformation_service_gewst(
    kavo::plugin2::iface::IPluginContext* context);
KAVO_PLUGIN_EXPORT kavo::plugin2::iface::IProcessingInfoService*
kavo_plugin_get_processinginformation_service_gewstdueqpx(kavo::plugin2::iface::IPluginContext* context);
KAVO_PLUGIN_EXPORT kavo::plugin2::iface::ISchemaResolverService* kavo_plugin_get_schema_resolver_service_gewst(
    kavo::plugin2::iface::IPluginContext* context);
KAVO_PLUGIN_EXPORT kavo::plugin2::iface::ISelectListService* kavo_plugin_get_selectlistservice_gewst(
    kavo::plugin2::iface::IPluginContext* context);
}

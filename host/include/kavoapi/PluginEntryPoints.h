#pragma once
// The C entry points of a plug-in module, as the host finds them with
// dlsym: `kavo_plugin2_initialize` and `kavo_plugin_get_types` by these
// names, the service getters by the names the plug-in registers.
//
// A plug-in defines the two fixed exports with these prototypes and marks
// every export with KAVO_PLUGIN_EXPORT (its other symbols stay hidden).
// No entry point lets an exception escape. A getter owns the host context it
// is given (also when it returns null) and returns a new service that the
// host deletes.

#include <list>

#include "kavoapi/IPluginContext.h"
#include "kavoapi/IPluginRegistry.h"
#include "kavoapi/IProcessingInfoService.h"
#include "kavoapi/ISchemaResolverService.h"
#include "kavoapi/ISelectListService.h"
#include "kavoapi/ITamrinDataProcessingService.h"

#define KAVO_PLUGIN_EXPORT __attribute__((visibility("default")))

namespace kavo::plugin2::iface {

constexpr const char* EXPORT_INITIALIZE = "kavo_plugin2_initialize";
constexpr const char* EXPORT_GET_TYPES = "kavo_plugin_get_types";

// The plug-in type that `kavo_plugin_get_types` reports for a data-kind
// plug-in.
constexpr int PLUGIN_TYPE_DATENART = 2;

using InitializeFunc = bool (*)(IPluginRegistry*);
using GetTypesFunc = void (*)(std::list<int>&);
using SelectListServiceGetter = ISelectListService* (*)(IPluginContext*);
using DataProcessingServiceGetter = ITamrinDataProcessingService* (*)(IPluginContext*);
using ProcessingInfoServiceGetter = IProcessingInfoService* (*)(IPluginContext*);
using SchemaResolverServiceGetter = ISchemaResolverService* (*)(IPluginContext*);

}  // namespace kavo::plugin2::iface

extern "C" {
// Called once after loading: versions and service registrations. True on
// success.
KAVO_PLUGIN_EXPORT bool kavo_plugin2_initialize(kavo::plugin2::iface::IPluginRegistry* registry);
// Appends the plug-in's types to the host's list.
KAVO_PLUGIN_EXPORT void kavo_plugin_get_types(std::list<int>& types);
}

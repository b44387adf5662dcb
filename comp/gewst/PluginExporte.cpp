/*
 * Offers the plug-in to the host as functions with C linkage, whose names cannot be overloaded, so
 * each data kind has its own function. The work runs inside guardHostCall, which keeps exceptions
 * away from the host and is given false or a null pointer as the answer for failure. Functions
 * that receive a context take ownership of it first and then move it into the service they create.
 * Registration, data processing and select lists share the one validator instance.
 */
#include "gewst/PluginExporte.h"

#include <memory>
#include <stdexcept>

#include "gewst/Druckvorlage.h"
#include "gewst/GewStDataProcessingService.h"
#include "gewst/PluginKonstanten.h"
#include "gewst/SchemaResolverService.h"
#include "gewst/ServiceRegistrierung.h"
#include "gewst/ValidatorInstanz.h"
#include "gewst/Verarbeitungsinformationen.h"
#include "kavooxa2/HostCallGuard.h"
#include "kavooxa2/SelectListService.h"

namespace iface = kavo::plugin2::iface;
using kavo::oxa2::guardHostCall;

namespace {

using Kontext = std::unique_ptr<iface::IPluginContext>;

}  // namespace

extern "C" {

// The null test throws inside the guarded lambda, so a missing registry becomes the answer false.
// It must come before the registry is dereferenced.
KAVO_PLUGIN_EXPORT bool kavo_plugin2_initialize(iface::IPluginRegistry* registry) {
    return guardHostCall("kavo_plugin2_initialize", false, [&] {
        if (registry == nullptr) throw std::invalid_argument("Keine Registrierung uebergeben");
        kavo::gewst::registerServices(*registry, *kavo::gewst::getValidatorInstance());
        return true;
    });
}

// Appends to the host's list and leaves existing entries in place. There is no result, so the
// guard gets no value for failure.
KAVO_PLUGIN_EXPORT void kavo_plugin_get_types(std::list<int>& types) {
    guardHostCall("kavo_plugin_get_types", [&] { types.push_back(iface::PLUGIN_TYPE_DATENART); });
}

KAVO_PLUGIN_EXPORT iface::ITamrinDataProcessingService* kavo_plugin_get_dataprocessing_service_gewst(
    iface::IPluginContext* context) {
    // Taken over outside the guard, so the context is released even if creating the service fails,
    // for example while the validator is fetched. The caller must not delete it afterwards,
    // whatever the result.
    Kontext besitz(context);
    // The cast gives the guard the interface type to return; a bare nullptr would not carry it.
    // The new service leaves as a raw pointer and nothing here keeps a copy, so the receiver has
    // to see to its release.
    return guardHostCall("kavo_plugin_get_dataprocessing_service_gewst",
                         static_cast<iface::ITamrinDataProcessingService*>(nullptr), [&] {
                             return new kavo::gewst::GewStDataProcessingService(
                                 std::move(besitz), *kavo::gewst::getValidatorInstance(),
                                 kavo::gewst::DRUCKVORLAGE_DATEI.daten, kavo::gewst::DRUCKVORLAGE_DATEI.komprimiert,
                                 kavo::gewst::DRUCKVORLAGE_GEWST);
                         });
}

KAVO_PLUGIN_EXPORT iface::ITamrinDataProcessingService* kavo_plugin_get_dataprocessing_service_gewstdueqpx(
    iface::IPluginContext* context) {
    Kontext besitz(context);
    return guardHostCall("kavo_plugin_get_dataprocessing_service_gewstdueqpx",
                         static_cast<iface::ITamrinDataProcessingService*>(nullptr), [&] {
                             // Uses the same service class as the other data kind but hands over
                             // no template data: a null pointer with size 0 and the template
                             // constant for that case.
                             return new kavo::gewst::GewStDataProcessingService(
                                 std::move(besitz), *kavo::gewst::getValidatorInstance(), nullptr, 0,
                                 kavo::gewst::DRUCKVORLAGE_LEER);
                         });
}

KAVO_PLUGIN_EXPORT iface::IProcessingInfoService* kavo_plugin_get_processinginformation_service_gewst(
    iface::IPluginContext* context) {
    Kontext besitz(context);
    // The factory function chooses the content for this data kind, so the two information exports
    // differ only in the factory they call.
    return guardHostCall("kavo_plugin_get_processinginformation_service_gewst",
                         static_cast<iface::IProcessingInfoService*>(nullptr),
                         [&] { return kavo::gewst::createProcessingInfoServiceGewSt(std::move(besitz)); });
}

KAVO_PLUGIN_EXPORT iface::IProcessingInfoService* kavo_plugin_get_processinginformation_service_gewstdueqpx(
    iface::IPluginContext* context) {
    Kontext besitz(context);
    return guardHostCall("kavo_plugin_get_processinginformation_service_gewstdueqpx",
                         static_cast<iface::IProcessingInfoService*>(nullptr),
                         [&] { return kavo::gewst::createProcessingInfoServiceGewStDueQPX(std::move(besitz)); });
}

KAVO_PLUGIN_EXPORT iface::ISchemaResolverService* kavo_plugin_get_schema_resolver_service_gewst(
    iface::IPluginContext* context) {
    Kontext besitz(context);
    // This service is built from the context alone, so the call does not touch the validator.
    return guardHostCall("kavo_plugin_get_schema_resolver_service_gewst",
                         static_cast<iface::ISchemaResolverService*>(nullptr),
                         [&] { return new kavo::gewst::SchemaResolverService(std::move(besitz)); });
}

KAVO_PLUGIN_EXPORT iface::ISelectListService* kavo_plugin_get_selectlistservice_gewst(iface::IPluginContext* context) {
    Kontext besitz(context);
    return guardHostCall(
        "kavo_plugin_get_selectlistservice_gewst", static_cast<iface::ISelectListService*>(nullptr),
        [&] { return new kavo::oxa2::SelectListService(*kavo::gewst::getValidatorInstance(), std::move(besitz)); });
}

}  // extern "C"

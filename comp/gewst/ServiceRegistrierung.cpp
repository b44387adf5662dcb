/*
 * Describes the plug-in to the host in two steps: the validator's keyed answers become a property
 * map, then each service is registered under its type, getter name and data type together with
 * that map. The two data types start from equal maps and differ by entries changed afterwards, so
 * the order of those changes and the registrations matters.
 */
#include "gewst/ServiceRegistrierung.h"

#include <string>

#include <boost/any.hpp>

#include "gewst/PluginKonstanten.h"
#include "util/Version.h"

namespace kavo::gewst {

namespace iface = kavo::plugin2::iface;

namespace {

// The pointer form of any_cast gives null for an empty or differently typed answer instead of
// throwing, so such an answer leaves the key out, just as an empty text does.
void setzeText(iface::PropertyMap& map, const std::string& key, const boost::any& antwort) {
    const std::string* text = boost::any_cast<std::string>(&antwort);
    if (text != nullptr && !text->empty()) map.emplace(key, *text);
}

}  // namespace

iface::PropertyMap buildPropertyMap(const tamrinrules_37_0::ITRValidator& validator) {
    iface::PropertyMap map;
    setzeText(map, "Label-Information", validator.getInfo("Version"));
    setzeText(map, "Branch-Information", validator.getInfo("BranchUrsprung"));
    setzeText(map, "Datenart", validator.getInfo("Datenart"));
    // Kept in a named variable because the pointer taken from it below points into it.
    const boost::any vzBasiert = validator.getInfo("VZbasiert");
    if (const bool* basiert = boost::any_cast<bool>(&vzBasiert)) {
        if (*basiert) {
            setzeText(map, "Veranlagungszeitraum", validator.getInfo("VZ"));
        } else {
            setzeText(map, "Version", validator.getInfo("AppVersion"));
        }
    }
    map.emplace("OXA Runtime-Version", OXA_RUNTIME_VERSION);
    return map;
}

void registerServices(iface::IPluginRegistry& registry, const tamrinrules_37_0::ITRValidator& validator) {
    registry.setVersionInfo(PRODUKT_VERSION, DATEI_VERSION, util::getHostApiVersion());
    iface::PropertyMap gewst = buildPropertyMap(validator);
    iface::PropertyMap dueqpx = buildPropertyMap(validator);
    // Assignment through operator[] replaces the rule set's "20"; emplace would leave the existing
    // entry as it is.
    dueqpx["Datenart"] = "GewStDueQPX";

    registry.registerService(iface::SERVICE_SELECT_LIST, GETTER_SELECTLIST_GEWST, DATENTYP_GEWST, gewst);
    registry.registerService(iface::SERVICE_PROCESSING_INFO, GETTER_PROCESSINGINFO_GEWST, DATENTYP_GEWST, gewst);
    registry.registerService(iface::SERVICE_SCHEMA_RESOLVER, GETTER_SCHEMA_RESOLVER_GEWST, DATENTYP_GEWST, gewst);
    // Select list and schema resolver use the same getters as GewSt_2018; only the data type and
    // the map differ.
    registry.registerService(iface::SERVICE_SELECT_LIST, GETTER_SELECTLIST_GEWST, DATENTYP_GEWST_DUEQPX, dueqpx);
    registry.registerService(iface::SERVICE_PROCESSING_INFO, GETTER_PROCESSINGINFO_GEWST_DUEQPX, DATENTYP_GEWST_DUEQPX,
                             dueqpx);
    registry.registerService(iface::SERVICE_SCHEMA_RESOLVER, GETTER_SCHEMA_RESOLVER_GEWST, DATENTYP_GEWST_DUEQPX,
                             dueqpx);
    registry.registerService(iface::SERVICE_DATA_PROCESSING, GETTER_DATAPROCESSING_GEWST_DUEQPX, DATENTYP_GEWST_DUEQPX,
                             dueqpx);

    // Added only now, so the three GewSt_2018 registrations above were made with a map that lacks
    // this entry.
    gewst["Druckvorlage-Information"] = kavo::oxa2::getDruckvorlageInformation(DRUCKVORLAGE_GEWST);
    registry.registerService(iface::SERVICE_DATA_PROCESSING, GETTER_DATAPROCESSING_GEWST, DATENTYP_GEWST, gewst);
}

}  // namespace kavo::gewst

/*
 * Defines the outer-surface constants, each a literal or an aggregate of literals. Including the
 * header matters: its extern declarations give these const objects external linkage, which a const
 * at namespace scope otherwise lacks.
 */
#include "gewst/PluginKonstanten.h"

namespace kavo::gewst {

const char* const DATENTYP_GEWST = "GewSt_2018";
const char* const DATENTYP_GEWST_DUEQPX = "GewStDueQPX_2018";

// These texts must match the extern "C" names in PluginExporte.h letter for letter, because a
// misspelt one still compiles and links.
const char* const GETTER_DATAPROCESSING_GEWST = "kavo_plugin_get_dataprocessing_service_gewst";
const char* const GETTER_DATAPROCESSING_GEWST_DUEQPX = "kavo_plugin_get_dataprocessing_service_gewstdueqpx";
const char* const GETTER_PROCESSINGINFO_GEWST = "kavo_plugin_get_processinginformation_service_gewst";
const char* const GETTER_PROCESSINGINFO_GEWST_DUEQPX = "kavo_plugin_get_processinginformation_service_gewstdueqpx";
const char* const GETTER_SCHEMA_RESOLVER_GEWST = "kavo_plugin_get_schema_resolver_service_gewst";
const char* const GETTER_SELECTLIST_GEWST = "kavo_plugin_get_selectlistservice_gewst";

const char* const PRODUKT_VERSION = "32, 1, 6, 0";
const char* const DATEI_VERSION = "2020, 5, 24, 0";
const char* const OXA_RUNTIME_VERSION = "37_0";

// The size comes from a macro, not from a figure kept here.
const kavo::oxa2::DruckvorlageInfo DRUCKVORLAGE_GEWST = {"2.4", "20", "2018", "2018_20.xml", KAVO_DRUCKVORLAGE_GROESSE};
const kavo::oxa2::DruckvorlageInfo DRUCKVORLAGE_LEER = {"", "", "", "", 0u};

}  // namespace kavo::gewst

// The constants of the plug-in's outer surface: the two data types, the
// names of the getter exports as the host is told them, the versions handed
// to the registry and the print-template descriptors of the two data types.
// All are constant-initialised and may be read from anywhere.
#pragma once

#include "kavooxa2/DruckvorlageInfo.h"

namespace kavo::gewst {

extern const char* const DATENTYP_GEWST;         // "GewSt_2018"
extern const char* const DATENTYP_GEWST_DUEQPX;  // "GewStDueQPX_2018"

extern const char* const GETTER_DATAPROCESSING_GEWST;
extern const char* const GETTER_DATAPROCESSING_GEWST_DUEQPX;
extern const char* const GETTER_PROCESSINGINFO_GEWST;
extern const char* const GETTER_PROCESSINGINFO_GEWST_DUEQPX;
extern const char* const GETTER_SCHEMA_RESOLVER_GEWST;
extern const char* const GETTER_SELECTLIST_GEWST;

extern const char* const PRODUKT_VERSION;      // "32, 1, 6, 0"
extern const char* const DATEI_VERSION;        // "2020, 5, 24, 0"
extern const char* const OXA_RUNTIME_VERSION;  // "37_0"

// GewSt_2018: "2.4", "20", "2018", "2018_20.xml" and the size of the
// built-in template (resources/2018_20.xml) inflated.
extern const kavo::oxa2::DruckvorlageInfo DRUCKVORLAGE_GEWST;
// GewStDueQPX_2018 prints nothing: four empty texts, size 0.
extern const kavo::oxa2::DruckvorlageInfo DRUCKVORLAGE_LEER;

}  // namespace kavo::gewst

// The XML Schema files of the transfer envelope that the schema-resolver
// service hands to the host (resources/*.xsd, compressed at build time):
// the root schema of version 11 for declarations in ZWS form and the schema
// of the declaration content it includes.
#pragma once

#include "gewst/EingebetteteDatei.h"

namespace kavo::gewst {

// resources/tamrin11_zws_000002_extern.xsd
extern const EingebetteteDatei SCHEMA_ZWS_EXTERN;
// resources/zws_000002_11.xsd
extern const EingebetteteDatei SCHEMA_ZWS_INHALT;

}  // namespace kavo::gewst

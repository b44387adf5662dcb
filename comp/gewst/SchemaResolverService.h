// The schema-resolver service of the GewSt declaration (both data types): the
// root schema of the transfer envelope, version 11, for declarations in ZWS
// form and the schema of the declaration content it includes, carried as
// zlib streams (SchemaDateien.h).
//
//   getRootSchema(name)   -> true, "./tamrin11_zws_000002_extern.xsd" when the
//                            host's "schema.version" is 11; false otherwise
//   resolveSchema("tamrin11_zws_000002_extern.xsd" | "zws_000002_11.xsd", ...)
//   getSchemaVersion()    -> "000002"
//   isSchemaCached(any)   -> false
//
// Made by the getter export with the host context, which it owns. No
// operation lets an exception escape.
#pragma once

#include <memory>
#include <string>

#include "kavooxa2/BaseResolverService.h"

namespace kavo::gewst {

class SchemaResolverService : public kavo::oxa2::BaseResolverService {
public:
    explicit SchemaResolverService(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context);

    bool getRootSchema(std::string& name) override;
    bool isSchemaCached(const std::string& fileName) override;
    std::string getSchemaVersion() override;
};

}  // namespace kavo::gewst

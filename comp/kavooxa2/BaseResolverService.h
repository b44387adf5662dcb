// The base of a schema-resolver service: it hands the host the XML Schema
// files of a static table by their bare file names. A derived class names
// the root schema and the schema version and passes its table.
//
//   resolveSchema("zws_000002_11.xsd", data, inflated, compressed)
//     -> true; data points at a complete zlib stream of `compressed` bytes
//        that inflates to `inflated` bytes
//   resolveSchema("ZWS_000002_11.XSD", ...) -> false, inflated = 0,
//        data and compressed unchanged (names compare byte-wise)
//
// The table and its bytes must outlive the service (the derived classes pass
// process-wide constants). The service owns the host context. No operation
// lets an exception escape.
#pragma once

#include <memory>
#include <string>

#include "kavoapi/ISchemaResolverService.h"
#include "kavooxa2/BasePluginService.h"

namespace kavo::oxa2 {

// One schema file: its bare name and the function that gives its compressed
// bytes, writing the inflated size into the first and the compressed length
// into the second output.
struct SchemaEintrag {
    const char* dateiName;
    const unsigned char* (*daten)(int& entpackteGroesse, int& komprimierteLaenge);
};

class BaseResolverService : public BasePluginService<kavo::plugin2::iface::ISchemaResolverService> {
public:
    BaseResolverService(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context, const SchemaEintrag* eintraege,
                        unsigned anzahl);

    bool resolveSchema(const std::string& fileName, const unsigned char*& data, int& inflatedSize,
                       int& compressedLength) override;
    std::string getSchemaVersion() override;
    std::string getSchemaBasePath() override;

private:
    const SchemaEintrag* eintraege_;
    unsigned anzahl_;
};

}  // namespace kavo::oxa2

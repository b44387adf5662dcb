#pragma once
// The schema-resolver service: the XML Schema files of the transfer envelope,
// carried by the plug-in as zlib streams. Made by the plug-in's getter export
// and deleted by the host, which deletes the host context with it. The schema
// bytes belong to the plug-in and stay valid while it is loaded.

#include <string>

#include "kavoapi/IPluginContext.h"

namespace kavo::plugin2::iface {

class ISchemaResolverService {
public:
    virtual ~ISchemaResolverService() = default;
    // The name of the root schema; false (name unchanged) when there is none
    // for the configured schema version.
    virtual bool getRootSchema(std::string& name) = 0;
    // Whether the host may keep a resolved schema for later parses.
    virtual bool isSchemaCached(const std::string& fileName) = 0;
    // The compressed bytes of a schema file, its inflated size and its
    // compressed length; false when the plug-in has no file of that name.
    virtual bool resolveSchema(const std::string& fileName, const unsigned char*& data, int& inflatedSize,
                               int& compressedLength) = 0;
    virtual std::string getSchemaVersion() = 0;
    // A directory the host resolves relative schema paths against; empty for
    // its own default.
    virtual std::string getSchemaBasePath() = 0;
    virtual IPluginContext* getPluginContext() = 0;
    virtual const IPluginContext* getPluginContext() const = 0;
};

}  // namespace kavo::plugin2::iface

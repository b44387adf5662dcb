#pragma once
// The host's registry that `kavo_plugin2_initialize` receives: the plug-in
// tells it its versions and, for each data type, which services exist and
// which export creates each of them.
//
// The registry copies what it is given; the plug-in's texts and property map
// may die when the call returns. It is valid only during the initialisation
// call and is never deleted by the plug-in.

#include <map>
#include <string>

namespace kavo::plugin2::iface {

// Properties that describe a data type; keys compare as byte strings.
using PropertyMap = std::map<std::string, std::string>;

// Service types of `registerService`.
constexpr int SERVICE_SELECT_LIST = 1;
constexpr int SERVICE_DATA_PROCESSING = 2;
constexpr int SERVICE_PROCESSING_INFO = 4;
constexpr int SERVICE_SCHEMA_RESOLVER = 7;

class IPluginRegistry {
public:
    virtual ~IPluginRegistry() = default;

    // Product version, file version and the host interface version the
    // plug-in was built against. True when the host accepted them.
    virtual bool setVersionInfo(const std::string& productVersion, const std::string& fileVersion,
                                const std::string& hostApiVersion) = 0;

    // Registers the export named `getterName` as the getter of the service
    // `serviceType` for `dataType`. True when the host accepted it.
    virtual bool registerService(int serviceType, const std::string& getterName, const std::string& dataType,
                                 const PropertyMap& properties) = 0;
};

}  // namespace kavo::plugin2::iface

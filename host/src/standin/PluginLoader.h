#pragma once
// Loads a plug-in module as the host does: dlopen, then
// `kavo_plugin2_initialize` with the host's registry, `kavo_plugin_get_types`,
// and, for a service type and data type, the getter export the plug-in
// registered, called with a new host context of the environment. A file
// that is no complete shared object of this machine is refused before
// dlopen, an entry point or getter that the module declares as data instead
// of a function before it is called.
//
// Services and every object the plug-in made (a request's data list) must be
// deleted before the module is closed; closing happens in `close` and in the
// destructor. Errors are answered with false or null and a German text in
// `lastError`; an exception that escapes an entry point is caught and counts
// as such an error. Nothing throws. One thread at a time.

#include <list>
#include <string>
#include <vector>

#include "kavoapi/IPluginRegistry.h"
#include "kavoapi/PluginEntryPoints.h"
#include "standin/HostEnvironment.h"

namespace kavo::plugin2::standin {

struct ServiceRegistration {
    int serviceType;
    std::string getterName;
    std::string dataType;
    iface::PropertyMap properties;
};

// The registry handed to `kavo_plugin2_initialize`: keeps copies of all it is
// told, in call order.
// Why the open file `fd` is no complete shared object of this machine, which
// dlopen may be given without the risk of a SIGBUS, or empty when it is one.
// Only reads the file (from offset 0, whatever its position).
std::string moduleFileFault(int fd);
// The same for the file at `path`; empty as well when it cannot be opened.
std::string moduleFault(const std::string& path);

class PluginRegistry : public iface::IPluginRegistry {
public:
    bool setVersionInfo(const std::string& productVersion, const std::string& fileVersion,
                        const std::string& hostApiVersion) override;
    bool registerService(int serviceType, const std::string& getterName, const std::string& dataType,
                         const iface::PropertyMap& properties) override;

    int versionCalls() const { return versionCalls_; }
    const std::string& productVersion() const { return productVersion_; }
    const std::string& fileVersion() const { return fileVersion_; }
    const std::string& hostApiVersion() const { return hostApiVersion_; }
    const std::vector<ServiceRegistration>& registrations() const { return registrations_; }
    // The registration of a service type for a data type, or null.
    const ServiceRegistration* find(int serviceType, const std::string& dataType) const;

private:
    int versionCalls_ = 0;
    std::string productVersion_;
    std::string fileVersion_;
    std::string hostApiVersion_;
    std::vector<ServiceRegistration> registrations_;
};

class PluginLoader {
public:
    explicit PluginLoader(HostEnvironment& environment);
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Loads the module and finds its two fixed entry points.
    bool open(const std::string& path);
    // Calls `kavo_plugin2_initialize` with a fresh registry.
    bool initialize();
    // Calls `kavo_plugin_get_types` on `types` (appending to what it holds).
    bool getTypes(std::list<int>& types);

    iface::ITamrinDataProcessingService* createDataProcessingService(const std::string& dataType);
    iface::IProcessingInfoService* createProcessingInfoService(const std::string& dataType);
    iface::ISchemaResolverService* createSchemaResolverService(const std::string& dataType);
    iface::ISelectListService* createSelectListService(const std::string& dataType);

    void close();
    bool isOpen() const { return handle_ != nullptr; }
    const PluginRegistry& registry() const { return registry_; }
    const std::string& lastError() const { return lastError_; }

private:
    void* findGetter(int serviceType, const std::string& dataType);
    template <class Service, class Getter>
    Service* create(int serviceType, const std::string& dataType);

    HostEnvironment& environment_;
    void* handle_ = nullptr;
    iface::InitializeFunc initialize_ = nullptr;
    iface::GetTypesFunc getTypes_ = nullptr;
    PluginRegistry registry_;
    std::string lastError_;
};

}  // namespace kavo::plugin2::standin

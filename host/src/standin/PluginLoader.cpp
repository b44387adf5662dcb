#include "standin/PluginLoader.h"

#include <dlfcn.h>

namespace kavo::plugin2::standin {

namespace {

std::string dlErrorText() {
    const char* text = dlerror();
    return text == nullptr ? std::string("unbekannter Fehler") : std::string(text);
}

}  // namespace

bool PluginRegistry::setVersionInfo(const std::string& productVersion, const std::string& fileVersion,
                                    const std::string& hostApiVersion) {
    ++versionCalls_;
    productVersion_ = productVersion;
    fileVersion_ = fileVersion;
    hostApiVersion_ = hostApiVersion;
    return true;
}

bool PluginRegistry::registerService(int serviceType, const std::string& getterName, const std::string& dataType,
                                     const iface::PropertyMap& properties) {
    registrations_.push_back(ServiceRegistration{serviceType, getterName, dataType, properties});
    return true;
}

const ServiceRegistration* PluginRegistry::find(int serviceType, const std::string& dataType) const {
    for (const ServiceRegistration& r : registrations_) {
        if (r.serviceType == serviceType && r.dataType == dataType) return &r;
    }
    return nullptr;
}

PluginLoader::PluginLoader(HostEnvironment& environment) : environment_(environment) {}

PluginLoader::~PluginLoader() { close(); }

bool PluginLoader::open(const std::string& path) {
    close();
    dlerror();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        lastError_ = "Plug-in " + path + " kann nicht geladen werden: " + dlErrorText();
        return false;
    }
    // Entry points are looked up as the untyped symbols they are and only
    // then given their function type.
    void* init = dlsym(handle_, iface::EXPORT_INITIALIZE);
    void* types = dlsym(handle_, iface::EXPORT_GET_TYPES);
    if (init == nullptr || types == nullptr) {
        lastError_ = "Plug-in " + path + " exportiert " +
                     (init == nullptr ? iface::EXPORT_INITIALIZE : iface::EXPORT_GET_TYPES) + " nicht";
        close();
        return false;
    }
    initialize_ = reinterpret_cast<iface::InitializeFunc>(init);
    getTypes_ = reinterpret_cast<iface::GetTypesFunc>(types);
    return true;
}

bool PluginLoader::initialize() {
    if (handle_ == nullptr) {
        lastError_ = "Kein Plug-in geladen";
        return false;
    }
    registry_ = PluginRegistry();
    bool ok = false;
    try {
        ok = initialize_(&registry_);
    } catch (...) {
        lastError_ = std::string(iface::EXPORT_INITIALIZE) + " hat eine Ausnahme geworfen";
        return false;
    }
    if (!ok) {
        lastError_ = std::string(iface::EXPORT_INITIALIZE) + " meldet einen Fehler";
        return false;
    }
    return true;
}

bool PluginLoader::getTypes(std::list<int>& types) {
    if (handle_ == nullptr) {
        lastError_ = "Kein Plug-in geladen";
        return false;
    }
    try {
        getTypes_(types);
    } catch (...) {
        lastError_ = std::string(iface::EXPORT_GET_TYPES) + " hat eine Ausnahme geworfen";
        return false;
    }
    return true;
}

void* PluginLoader::findGetter(int serviceType, const std::string& dataType) {
    if (handle_ == nullptr) {
        lastError_ = "Kein Plug-in geladen";
        return nullptr;
    }
    const ServiceRegistration* registration = registry_.find(serviceType, dataType);
    if (registration == nullptr) {
        lastError_ = "Kein Dienst der Art " + std::to_string(serviceType) + " fuer " + dataType + " registriert";
        return nullptr;
    }
    dlerror();
    void* getter = dlsym(handle_, registration->getterName.c_str());
    if (getter == nullptr) {
        lastError_ = "Das Plug-in exportiert " + registration->getterName + " nicht";
    }
    return getter;
}

template <class Service, class Getter>
Service* PluginLoader::create(int serviceType, const std::string& dataType) {
    void* getter = findGetter(serviceType, dataType);
    if (getter == nullptr) return nullptr;
    // The getter owns the context from the call on, also when it fails.
    Service* service = nullptr;
    try {
        service = reinterpret_cast<Getter>(getter)(environment_.createContext());
    } catch (...) {
        lastError_ = "Der Getter fuer den Dienst der Art " + std::to_string(serviceType) + " fuer " + dataType +
                     " hat eine Ausnahme geworfen";
        return nullptr;
    }
    if (service == nullptr) {
        lastError_ = "Der Dienst der Art " + std::to_string(serviceType) + " fuer " + dataType +
                     " konnte nicht erzeugt werden";
    }
    return service;
}

iface::ITamrinDataProcessingService* PluginLoader::createDataProcessingService(const std::string& dataType) {
    return create<iface::ITamrinDataProcessingService, iface::DataProcessingServiceGetter>(
        iface::SERVICE_DATA_PROCESSING, dataType);
}

iface::IProcessingInfoService* PluginLoader::createProcessingInfoService(const std::string& dataType) {
    return create<iface::IProcessingInfoService, iface::ProcessingInfoServiceGetter>(
        iface::SERVICE_PROCESSING_INFO, dataType);
}

iface::ISchemaResolverService* PluginLoader::createSchemaResolverService(const std::string& dataType) {
    return create<iface::ISchemaResolverService, iface::SchemaResolverServiceGetter>(
        iface::SERVICE_SCHEMA_RESOLVER, dataType);
}

iface::ISelectListService* PluginLoader::createSelectListService(const std::string& dataType) {
    return create<iface::ISelectListService, iface::SelectListServiceGetter>(iface::SERVICE_SELECT_LIST,
                                                                            dataType);
}

void PluginLoader::close() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    initialize_ = nullptr;
    getTypes_ = nullptr;
}

}  // namespace kavo::plugin2::standin

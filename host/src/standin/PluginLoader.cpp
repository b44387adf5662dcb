#include "standin/PluginLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kavo::plugin2::standin {

namespace {

std::string dlErrorText() {
    const char* text = dlerror();
    return text == nullptr ? std::string("unbekannter Fehler") : std::string(text);
}

// The machine this host runs on, as an ELF header names it; 0 where it is
// not known here (the loader then judges the machine itself).
constexpr int OWN_MACHINE =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__i386__)
    EM_386;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__powerpc64__)
    EM_PPC64;
#elif defined(__s390x__)
    EM_S390;
#elif defined(__riscv)
    EM_RISCV;
#else
    0;
#endif

constexpr unsigned char OWN_CLASS = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char OWN_DATA = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Whether `offset` + `count` * `size` bytes lie within a file of `fileSize`
// bytes, without overflowing.
bool within(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize) {
    if (offset > fileSize) return false;
    if (size != 0 && count > (fileSize - offset) / size) return false;
    return true;
}

bool readAt(int fd, void* buffer, std::size_t length, std::uint64_t offset) {
    char* p = static_cast<char*>(buffer);
    while (length > 0) {
        const ssize_t n = ::pread(fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        length -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// The dynamic loader maps a module's segments as the file describes them and
// trusts the description: a segment that reaches beyond the end of a
// truncated file is mapped all the same and ends the process with SIGBUS at
// the first access. So before a file is given to dlopen, it must be a
// complete shared object of this machine. Empty when it is (or when it cannot
// be opened at all, which dlopen then reports).
}  // namespace

std::string moduleFileFault(int fd) {
    std::string reason;
    struct stat info {};
    ElfW(Ehdr) header{};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "keine regulaere Datei";
    } else if (!readAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        reason = "keine ELF-Datei";
    } else if (header.e_ident[EI_CLASS] != OWN_CLASS || header.e_ident[EI_DATA] != OWN_DATA ||
               header.e_ident[EI_VERSION] != EV_CURRENT || (OWN_MACHINE != 0 && header.e_machine != OWN_MACHINE)) {
        reason = "ein Modul fuer eine andere Maschine";
    } else if (header.e_type != ET_DYN) {
        reason = "keine gemeinsam genutzte Bibliothek";
    } else {
        const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
        std::vector<ElfW(Phdr)> segments(header.e_phnum);
        if (header.e_phnum == 0 || header.e_phnum == PN_XNUM || header.e_phentsize != sizeof(ElfW(Phdr)) ||
            !within(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size) ||
            !readAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff)) {
            reason = "unvollstaendig: die Programmkopftabelle fehlt oder reicht ueber das Dateiende";
        } else {
            for (const ElfW(Phdr) & segment : segments) {
                if (segment.p_type != PT_NULL && !within(segment.p_offset, 1, segment.p_filesz, size)) {
                    reason = "unvollstaendig: ein Segment reicht ueber das Dateiende";
                    break;
                }
            }
            std::vector<ElfW(Shdr)> sections(header.e_shnum);
            if (reason.empty() && !sections.empty() &&
                (header.e_shentsize != sizeof(ElfW(Shdr)) ||
                 !within(header.e_shoff, header.e_shnum, sizeof(ElfW(Shdr)), size) ||
                 !readAt(fd, sections.data(), sections.size() * sizeof(ElfW(Shdr)), header.e_shoff))) {
                reason = "unvollstaendig: die Sektionstabelle reicht ueber das Dateiende";
            }
            for (const ElfW(Shdr) & section : sections) {
                if (!reason.empty()) break;
                if (section.sh_type != SHT_NOBITS && !within(section.sh_offset, 1, section.sh_size, size)) {
                    reason = "unvollstaendig: eine Sektion reicht ueber das Dateiende";
                }
            }
        }
    }
    return reason;
}

std::string moduleFault(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The loader says itself, in its words, why a file cannot be opened.
    if (fd < 0) return std::string();
    const std::string reason = moduleFileFault(fd);
    ::close(fd);
    return reason;
}

namespace {

// A symbol of the module is called only when the module declares it a
// function: an entry point that is data (`int kavo_plugin2_initialize = 42;`)
// would be jumped into and crash the host.
bool isFunction(const void* address) {
    Dl_info info{};
    void* entry = nullptr;
    if (::dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr) return false;
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    const unsigned type = ELF64_ST_TYPE(symbol->st_info);
    return type == STT_FUNC || type == STT_GNU_IFUNC;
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
    // A bare name is looked up by the loader in the system's library
    // directories; a path names the file that is checked and then loaded.
    if (path.find('/') != std::string::npos) {
        const std::string fault = moduleFault(path);
        if (!fault.empty()) {
            lastError_ = "Plug-in " + path + " kann nicht geladen werden: " + fault;
            return false;
        }
    }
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
    for (const auto& entry :
         {std::make_pair(init, iface::EXPORT_INITIALIZE), std::make_pair(types, iface::EXPORT_GET_TYPES)}) {
        if (!isFunction(entry.first)) {
            lastError_ = "Plug-in " + path + " kann nicht geladen werden: " + entry.second + " ist keine Funktion";
            close();
            return false;
        }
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
    } else if (!isFunction(getter)) {
        lastError_ = "Das Plug-in exportiert " + registration->getterName + " nicht als Funktion";
        getter = nullptr;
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
        lastError_ =
            "Der Dienst der Art " + std::to_string(serviceType) + " fuer " + dataType + " konnte nicht erzeugt werden";
    }
    return service;
}

iface::ITamrinDataProcessingService* PluginLoader::createDataProcessingService(const std::string& dataType) {
    return create<iface::ITamrinDataProcessingService, iface::DataProcessingServiceGetter>(
        iface::SERVICE_DATA_PROCESSING, dataType);
}

iface::IProcessingInfoService* PluginLoader::createProcessingInfoService(const std::string& dataType) {
    return create<iface::IProcessingInfoService, iface::ProcessingInfoServiceGetter>(iface::SERVICE_PROCESSING_INFO,
                                                                                     dataType);
}

iface::ISchemaResolverService* PluginLoader::createSchemaResolverService(const std::string& dataType) {
    return create<iface::ISchemaResolverService, iface::SchemaResolverServiceGetter>(iface::SERVICE_SCHEMA_RESOLVER,
                                                                                     dataType);
}

iface::ISelectListService* PluginLoader::createSelectListService(const std::string& dataType) {
    return create<iface::ISelectListService, iface::SelectListServiceGetter>(iface::SERVICE_SELECT_LIST, dataType);
}

void PluginLoader::close() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    initialize_ = nullptr;
    getTypes_ = nullptr;
}

}  // namespace kavo::plugin2::standin

/*
 * Opens the engine's module at the first successful load and keeps the address of its entry
 * function, through which create makes engines. A failed load leaves that address null, so a later
 * call tries again. Until one has succeeded, create would call a null pointer.
 */
#include "PdfEngine.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "standin/PluginLoader.h"

namespace kavo::cli {

namespace {

std::string modulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link to the executable cannot be read, the current directory takes the place of the
    // executable's.
    const std::filesystem::path dir = ec ? std::filesystem::current_path(ec) : self.parent_path();
    const std::filesystem::path installed = (dir / KAVO_BIN_TO_LIB / KAVO_PDF_ENGINE_FILE).lexically_normal();
    if (std::filesystem::exists(installed, ec)) return installed.string();
    return (dir / ".." / "host" / "print2" / KAVO_PDF_ENGINE_FILE).lexically_normal().string();
}

}  // namespace

bool PdfEngine::load(std::string& error) {
    if (create_ != nullptr) return true;
    const std::string path = modulePath();
    const std::string fault = kavo::plugin2::standin::moduleFault(path);
    if (!fault.empty()) {
        error = path + ": " + fault;
        return false;
    }
    // Clears an error left by earlier calls, so that the text read below belongs to this module.
    dlerror();
    // Never closed: the fonts the engines share live in the module.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle == nullptr ? nullptr : dlsym(handle, kavo::print2::PDF_ENGINE_ENTRY);
    if (entry == nullptr) {
        const char* why = dlerror();
        // A symbol that is found but null leaves no error text, so one is made here.
        error = why != nullptr ? std::string(why) : path + ": " + kavo::print2::PDF_ENGINE_ENTRY + " not found";
        return false;
    }
    create_ = reinterpret_cast<kavo::print2::PdfEngineCreate>(entry);
    return true;
}

std::unique_ptr<kavo::print2::PdfPrintEngine> PdfEngine::create() const {
    return std::unique_ptr<kavo::print2::PdfPrintEngine>(create_("client"));
}

}  // namespace kavo::cli

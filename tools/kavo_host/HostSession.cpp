#include "HostSession.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "kavoapi/SettingKeys.h"

namespace kavo::cli {

namespace {

namespace iface = kavo::plugin2::iface;
namespace standin = kavo::plugin2::standin;

constexpr const char* DEFAULT_SCHEMA_VERSION = "11";
constexpr const char* DEFAULT_LOG_STUFE = "3";

// The keys the plug-in reads as whole numbers (the host's own log level is
// refused outright when it is none).
const char* const NUMERIC_KEYS[] = {
    iface::settingkeys::SCHEMA_VERSION,
    iface::settingkeys::MAX_FEHLER,
    iface::settingkeys::MAX_HINWEISE,
    iface::settingkeys::HERSTELLER_PK,
};

}  // namespace

HostSession::HostSession() : loader_(environment_) {}

HostSession::~HostSession() {
    loader_.close();
    environment_.uninstall();
}

bool HostSession::configure(const std::string& settingsFile,
                            const std::vector<std::pair<std::string, std::string>>& settings, std::string& error) {
    standin::Settings& target = environment_.settings();
    if (!settingsFile.empty() && !target.loadFile(settingsFile, error)) return false;
    for (const auto& entry : settings) target.set(entry.first, entry.second);
    if (!target.has(iface::settingkeys::SCHEMA_VERSION)) {
        target.set(iface::settingkeys::SCHEMA_VERSION, DEFAULT_SCHEMA_VERSION);
    }
    if (!target.has(standin::HOST_KEY_LOG_STUFE)) target.set(standin::HOST_KEY_LOG_STUFE, DEFAULT_LOG_STUFE);
    settingWarnings_.clear();
    for (const char* key : NUMERIC_KEYS) {
        int number = 0;
        std::string value;
        if (target.getInt(key, number) != iface::SETTING_INVALID) continue;
        target.getString(key, value);
        std::string quelle;
        int zeile = 0;
        const std::string where = target.origin(key, quelle, zeile) ? quelle + ", line " + std::to_string(zeile) + ": "
                                                                    : std::string("option --set: ");
        settingWarnings_.push_back(where + key + " = \"" + value +
                                   "\" is no whole number in the 32-bit range; the setting is not used");
    }
    if (!environment_.applyLogSettings(error)) return false;
    environment_.install();
    return true;
}

bool HostSession::loadPlugin(const std::string& path, std::string& error) {
    pluginPath_ = path;
    pluginTypes_.clear();
    if (!loader_.open(path)) {
        error = loader_.lastError();
        return false;
    }
    // A second reference that is never given back: closing the loader then
    // leaves the module in place.
    dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!loader_.initialize() || !loader_.getTypes(pluginTypes_)) {
        error = loader_.lastError();
        loader_.close();
        return false;
    }
    return true;
}

std::string defaultPluginPath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path dir = ec ? std::filesystem::current_path(ec) : self.parent_path();
    // Beside the host library when installed; in the build tree one folder over.
    const std::filesystem::path installed = (dir / KAVO_BIN_TO_LIB / KAVO_PLUGIN_FILE).lexically_normal();
    if (std::filesystem::exists(installed, ec)) return installed.string();
    return (dir / ".." / "comp" / KAVO_PLUGIN_FILE).lexically_normal().string();
}

}  // namespace kavo::cli

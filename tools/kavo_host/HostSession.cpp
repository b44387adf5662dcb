#include "HostSession.h"

#include <dlfcn.h>

#include <algorithm>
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

// The keys someone reads: the plug-in, the host itself, and the rights of a
// manufacturer under the prefix with its id.
const char* const KNOWN_KEYS[] = {
    iface::settingkeys::SCHEMA_VERSION, iface::settingkeys::LOG_DEBUG,  iface::settingkeys::MAX_FEHLER,
    iface::settingkeys::MAX_HINWEISE,   iface::settingkeys::TEST_DATUM, iface::settingkeys::DRUCKVORLAGE,
    iface::settingkeys::HERSTELLER_PK,  standin::HOST_KEY_LOG_DATEI,    standin::HOST_KEY_LOG_STUFE,
};

bool isKnownKey(const std::string& key) {
    for (const char* known : KNOWN_KEYS) {
        if (key == known) return true;
    }
    const std::string rights = standin::HOST_KEY_HERSTELLER_RECHTE;
    // The bare prefix does not count as known; at least one character, the id, must follow it.
    return key.size() > rights.size() && key.compare(0, rights.size(), rights) == 0;
}

bool isNumericKey(const std::string& key) {
    for (const char* numeric : NUMERIC_KEYS) {
        if (key == numeric) return true;
    }
    return false;
}

}  // namespace

// Relies on `environment_` being declared before `loader_` in the class, since members are built
// in that order.
HostSession::HostSession() : loader_(environment_) {}

// Also runs after a failed `configure` or `loadPlugin`, so close and uninstall may come without a
// matching open or install.
HostSession::~HostSession() {
    loader_.close();
    environment_.uninstall();
}

bool HostSession::configure(const std::string& settingsFile,
                            const std::vector<std::pair<std::string, std::string>>& settings, std::string& error) {
    standin::Settings& target = environment_.settings();
    if (!settingsFile.empty() && !target.loadFile(settingsFile, error)) return false;
    for (const auto& entry : settings) target.set(entry.first, entry.second);
    // Defaults are filled in last and only for missing keys, so they never replace a value from
    // the file or an option.
    if (!target.has(iface::settingkeys::SCHEMA_VERSION)) {
        target.set(iface::settingkeys::SCHEMA_VERSION, DEFAULT_SCHEMA_VERSION);
    }
    if (!target.has(standin::HOST_KEY_LOG_STUFE)) target.set(standin::HOST_KEY_LOG_STUFE, DEFAULT_LOG_STUFE);
    settingWarnings_.clear();
    // In the order of the file's lines, then those of --set.
    std::vector<std::pair<long, std::string>> warnings;
    for (const std::string& key : target.keys()) {
        std::string value;
        target.getString(key, value);
        std::string why;
        int number = 0;
        bool truth = false;
        if (!isKnownKey(key)) {
            // Unknown keys are only reported and do not make `configure` fail. In the two checks
            // below the converted value is discarded; just the status matters.
            why = "is no key that is read; it has no effect";
        } else if (isNumericKey(key) && target.getInt(key, number) == iface::SETTING_INVALID) {
            why = "is no whole number in the 32-bit range; the setting is not used";
        } else if (key == iface::settingkeys::LOG_DEBUG && target.getBool(key, truth) == iface::SETTING_INVALID) {
            why = "is no truth value (true/false, ja/nein, 1/0); the default (false) is kept";
        } else {
            continue;
        }
        std::string quelle;
        int zeile = 0;
        const bool fromFile = target.origin(key, quelle, zeile);
        const std::string where =
            fromFile ? quelle + ", line " + std::to_string(zeile) + ": " : std::string("option --set: ");
        // The first member is the sort key. 1L << 40 is larger than any int line number, so
        // warnings about options come after those about the file, and the stable sort keeps their
        // order among themselves.
        warnings.emplace_back(fromFile ? zeile : 1L << 40, where + key + " = \"" + value + "\" " + why);
    }
    std::stable_sort(warnings.begin(), warnings.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& warning : warnings) settingWarnings_.push_back(std::move(warning.second));
    // Comes before the install, so a bad log setting leaves the environment uninstalled.
    if (!environment_.applyLogSettings(error)) return false;
    environment_.install();
    return true;
}

// On failure `error` holds the loader's message. The extra dlopen uses RTLD_NOLOAD, which loads
// nothing and only raises the count of a module already open, so it has to follow a successful
// open.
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
        // The message is fetched before the close, so that closing cannot replace it.
        error = loader_.lastError();
        loader_.close();
        return false;
    }
    return true;
}

// Starts from the folder of the running executable, or from the current directory if the link
// cannot be read. With the executable in /b/tools and no installed module, the result is the
// module file in /b/comp. That fallback is not tested for existence, so a missing module shows
// only when it is opened.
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

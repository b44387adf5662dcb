// A settings file's text through the host's settings parser, then every key
// it gave read as each kind of value, as the host and the plug-in read them.
// A text the parser refuses must leave the settings as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kavoapi/ISettings.h"
#include "standin/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavo::plugin2::standin::Settings settings;
    settings.set("schema.version", "11");
    std::string error;
    const bool read = settings.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!read && (error.empty() || settings.keys().size() != 1)) std::abort();
    for (const std::string& key : settings.keys()) {
        int number = 0;
        bool truth = false;
        std::string text;
        settings.getInt(key, number);
        settings.getBool(key, truth);
        if (settings.getString(key, text) != kavo::plugin2::iface::SETTING_OK && !text.empty()) std::abort();
        std::string quelle;
        int zeile = 0;
        settings.origin(key, quelle, zeile);
    }
    return 0;
}

#pragma once
// The host's settings (host service 1): values by plain key, read as integer,
// truth value or text. The object belongs to the host and lives as long as the
// host context it was made for; the plug-in never deletes it. Reads are const
// and safe from any thread; they never throw.
//
// Each read returns SETTING_OK and fills the output, or another code and
// leaves the output unchanged.

#include <string>

namespace kavo::plugin2::iface {

constexpr int SETTING_OK = 0;
constexpr int SETTING_UNKNOWN = 1;  // no value under the key
constexpr int SETTING_INVALID = 2;  // a value that is not of the asked type

class ISettings {
public:
    virtual ~ISettings() = default;
    virtual int getInt(const std::string& key, int& value) const = 0;
    virtual int getBool(const std::string& key, bool& value) const = 0;
    virtual int getString(const std::string& key, std::string& value) const = 0;
};

}  // namespace kavo::plugin2::iface

#pragma once
// The stand-in host's settings: plain key=value pairs, read from a text file
// or set by the program that runs the host.
//
// File format, one entry per line (UTF-8 bytes, no escapes; a byte-order
// mark at the start is skipped):
//   # comment            (also ';' as first non-blank character)
//   schema.version = 11  (key and value trimmed of blanks and tabs; the value
//                         runs to the line end and may hold '=')
// Blank lines are skipped. A line without '=', an empty key or a key given
// twice in one file makes the whole file fail with the line number in the
// error text. A settings file is a regular file of at most
// MAX_SETTINGS_FILE_SIZE bytes: a directory, a device or a FIFO is refused
// with the text of a file that cannot be read, as is a larger file.
//
// Reads: integers are whole decimal numbers in the 32-bit range with an
// optional sign; truth values are "true"/"false", "ja"/"nein" or "1"/"0" in
// any letter case. Set everything before the host hands the object out; reads
// are then safe from any thread.
//
// A key that holds no value reads as SETTING_UNKNOWN, except a text setting
// the host defines as empty when nobody sets it: the print template
// (settingkeys::DRUCKVORLAGE) reads as the empty text with SETTING_OK, the
// answer for "use the built-in template".

#include <map>
#include <string>
#include <vector>

#include "kavoapi/ISettings.h"

namespace kavo::plugin2::standin {

// Far more than any real settings file holds; the bound keeps a device or a
// runaway file from being read into memory.
constexpr long MAX_SETTINGS_FILE_SIZE = 1024 * 1024;

class Settings : public iface::ISettings {
public:
    int getInt(const std::string& key, int& value) const override;
    int getBool(const std::string& key, bool& value) const override;
    int getString(const std::string& key, std::string& value) const override;

    // Adds the entries of a file; they replace values set before under the
    // same keys. On failure nothing is changed and `error` says why.
    bool loadFile(const std::string& path, std::string& error);
    // The same over a text held in memory; `quelle` names it in errors.
    bool loadText(const std::string& text, const std::string& quelle, std::string& error);

    void set(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    bool has(const std::string& key) const;
    // Every key that holds a value, in byte order.
    std::vector<std::string> keys() const;

    // Where the value of `key` came from: the file (or `quelle`) and the line
    // that gave it. False for a key that is not set or was last set by `set`.
    bool origin(const std::string& key, std::string& quelle, int& zeile) const;

private:
    struct Herkunft {
        std::string quelle;
        int zeile;
    };
    std::map<std::string, std::string> values_;
    std::map<std::string, Herkunft> herkunft_;
};

}  // namespace kavo::plugin2::standin

/*
 * Parses settings text into a map of strings and converts a value only when a getter asks for it,
 * so a malformed number is reported by the read and not by the load. Loading runs from loadFile
 * through readSettingsFile to loadText, which gathers all entries in a local map and touches the
 * members only after the last line has passed. A second map holds the source and line of each
 * loaded value; set and remove drop that entry, so origin cannot answer with the place of a value
 * that has since been replaced or removed.
 */
#include "standin/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "kavoapi/SettingKeys.h"

namespace kavo::plugin2::standin {

namespace {

// The carriage return counts as blank because getline cuts at the newline only: a file with CRLF
// line ends would otherwise keep it at the end of each value.
std::string trimBlanks(const std::string& text) {
    const char* blanks = " \t\r";
    std::string::size_type begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos) return std::string();
    std::string::size_type end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

// Changes A to Z only, whatever the locale; bytes of UTF-8 sequences pass through as they are.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The whole content of a regular file of at most MAX_SETTINGS_FILE_SIZE
// bytes. Opened without blocking, so that a FIFO is refused instead of
// waiting for a writer; the type is judged on the open file itself.
bool readSettingsFile(const std::string& path, std::string& content) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MAX_SETTINGS_FILE_SIZE;
    content.clear();
    char buffer[8192];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is repeated and not taken for a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero means the end of the file and is success; a negative count is a read error,
            // after which `content` may hold a part of the file.
            ok = n == 0;
            break;
        }
        content.append(buffer, static_cast<std::size_t>(n));
        // The file may have grown since it was measured.
        ok = content.size() <= static_cast<std::size_t>(MAX_SETTINGS_FILE_SIZE);
    }
    ::close(fd);
    return ok;
}

// Text settings that read as the empty text while they are not set.
bool isEmptyUnlessSet(const std::string& key) { return key == iface::settingkeys::DRUCKVORLAGE; }

}  // namespace

// `value` is written on success only, so a caller can preset a default and ignore the return code.
int Settings::getInt(const std::string& key, int& value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return iface::SETTING_UNKNOWN;
    const std::string text = trimBlanks(it->second);
    std::string::size_type pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    if (pos == text.size()) return iface::SETTING_INVALID;
    // strtoll alone would read "12abc" as 12, so every character after the sign must be a digit
    // first.
    for (std::string::size_type i = pos; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return iface::SETTING_INVALID;
    }
    // strtoll does not reset errno on success; an older ERANGE would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // ERANGE catches what exceeds long long, the comparisons what exceeds int: 2147483648 is
    // refused, -2147483648 is accepted.
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return iface::SETTING_INVALID;
    value = static_cast<int>(parsed);
    return iface::SETTING_OK;
}

int Settings::getBool(const std::string& key, bool& value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return iface::SETTING_UNKNOWN;
    const std::string text = lowerAscii(trimBlanks(it->second));
    if (text == "true" || text == "ja" || text == "1") {
        value = true;
        return iface::SETTING_OK;
    }
    if (text == "false" || text == "nein" || text == "0") {
        value = false;
        return iface::SETTING_OK;
    }
    return iface::SETTING_INVALID;
}

int Settings::getString(const std::string& key, std::string& value) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The default exists in this read only: has, keys and origin still treat the key as not
        // set.
        if (!isEmptyUnlessSet(key)) return iface::SETTING_UNKNOWN;
        value.clear();
        return iface::SETTING_OK;
    }
    // Returned as stored: loadText has trimmed its values, while one given to `set` keeps its
    // blanks.
    value = it->second;
    return iface::SETTING_OK;
}

bool Settings::loadFile(const std::string& path, std::string& error) {
    std::string content;
    if (!readSettingsFile(path, content)) {
        error = "Einstellungsdatei " + path + " kann nicht gelesen werden";
        return false;
    }
    return loadText(content, path, error);
}

bool Settings::loadText(const std::string& text, const std::string& quelle, std::string& error) {
    std::map<std::string, std::pair<std::string, int>> read;
    const std::string bom = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first key, or hide the '#' of a comment on
    // the first line.
    std::istringstream lines(text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string trimmed = trimBlanks(line);
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
        const std::string where = quelle + ", Zeile " + std::to_string(number) + ": ";
        // The first '=' separates: "a=b=c" gives key "a" with value "b=c", and "a=" gives an empty
        // value that counts as set.
        std::string::size_type eq = trimmed.find('=');
        if (eq == std::string::npos) {
            error = where + "kein '=' zwischen Schluessel und Wert";
            return false;
        }
        const std::string key = trimBlanks(trimmed.substr(0, eq));
        if (key.empty()) {
            error = where + "leerer Schluessel";
            return false;
        }
        // Looks at this text only; a key known from an earlier load or `set` is no duplicate and
        // gets replaced below.
        if (read.count(key) != 0) {
            error = where + "Schluessel " + key + " ist doppelt angegeben";
            return false;
        }
        read.emplace(key, std::make_pair(trimBlanks(trimmed.substr(eq + 1)), number));
    }
    for (const auto& entry : read) {
        values_[entry.first] = entry.second.first;
        herkunft_[entry.first] = Herkunft{quelle, entry.second.second};
    }
    return true;
}

void Settings::set(const std::string& key, const std::string& value) {
    values_[key] = value;
    herkunft_.erase(key);
}

void Settings::remove(const std::string& key) {
    values_.erase(key);
    herkunft_.erase(key);
}

std::vector<std::string> Settings::keys() const {
    std::vector<std::string> all;
    all.reserve(values_.size());
    for (const auto& entry : values_) all.push_back(entry.first);
    return all;
}

bool Settings::has(const std::string& key) const { return values_.count(key) != 0; }

bool Settings::origin(const std::string& key, std::string& quelle, int& zeile) const {
    auto it = herkunft_.find(key);
    if (it == herkunft_.end()) return false;
    quelle = it->second.quelle;
    zeile = it->second.zeile;
    return true;
}

}  // namespace kavo::plugin2::standin

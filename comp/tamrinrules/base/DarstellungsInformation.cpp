/*
 * Keeps texts in one ordered map under a pair of key and subkey. The one-key overloads call the
 * two-key ones with an empty subkey, so both forms reach the same entries. Lookups return a
 * reference to the stored text or to one shared fallback, and never insert.
 */
#include "tamrinrules/base/DarstellungsInformation.h"

#include <stdexcept>

namespace tamrinrules_37_0 {

namespace {

// Being static, the text outlives the call, so getWert can return it by reference.
const std::string& nullText() {
    static const std::string text("null");
    return text;
}

}  // namespace

DarstellungsInformation::DarstellungsInformation() : erstesWort_(0) {}

DarstellungsInformation::DarstellungsInformation(const DarstellungsInformation& other)
    : erstesWort_(other.erstesWort_), eintraege_(other.eintraege_) {}

DarstellungsInformation& DarstellungsInformation::operator=(const DarstellungsInformation& other) {
    if (this != &other) {
        erstesWort_ = other.erstesWort_;
        eintraege_ = other.eintraege_;
    }
    return *this;
}

void DarstellungsInformation::setWert(const std::string& key, const std::string& subkey, const std::string& value) {
    // Only the key is tested; an empty subkey is valid because the one-key form uses it.
    if (key.empty()) {
        throw std::runtime_error(
            "Ungueltiger (leerer) Schluessel fuer Darstellungsinformation "
            "(Schluessel = '" +
            key + "', Wert = '" + value + "')");
    }
    eintraege_[Schluessel(key, subkey)] = value;
}

void DarstellungsInformation::setWert(const std::string& key, const std::string& value) {
    setWert(key, std::string(), value);
}

const std::string& DarstellungsInformation::getWert(const std::string& key, const std::string& subkey) const {
    const auto it = eintraege_.find(Schluessel(key, subkey));
    return it == eintraege_.end() ? nullText() : it->second;
}

const std::string& DarstellungsInformation::getWert(const std::string& key) const {
    return getWert(key, std::string());
}

}  // namespace tamrinrules_37_0

#pragma once

// DarstellungsInformation: the display settings of whoever supplies values,
// a small ordered store (key, subkey) -> text. The conversion information of
// a field digests it; the mode of a run carries one by value.
//
// Contract: a value type, copied deeply. A key that was never set reads as the
// text "null" (readers compare with "null", so a stored "null" counts as
// absent). setWert refuses an empty key with std::runtime_error and leaves the
// store unchanged. Not synchronised: fill it before sharing it; reading a
// shared, no longer changed store from several threads is safe.

#include <map>
#include <string>
#include <utility>

namespace tamrinrules_37_0 {

class DarstellungsInformation {
public:
    // (key, subkey) in plain byte order, key first.
    using Schluessel = std::pair<std::string, std::string>;
    using Eintraege = std::map<Schluessel, std::string>;
    using const_iterator = Eintraege::const_iterator;

    DarstellungsInformation();
    DarstellungsInformation(const DarstellungsInformation& other);
    DarstellungsInformation& operator=(const DarstellungsInformation& other);

    // Replaces an existing entry. Throws std::runtime_error for an empty key.
    void setWert(const std::string& key, const std::string& subkey, const std::string& value);
    void setWert(const std::string& key, const std::string& value);

    // The stored text, or a process-wide constant "null" when there is none.
    const std::string& getWert(const std::string& key, const std::string& subkey) const;
    const std::string& getWert(const std::string& key) const;

    // Direct access for readers that must tell a stored "null" from a missing
    // entry (the decimal separator check) and for writers of the whole store.
    const Eintraege& getEintraege() const { return eintraege_; }
    bool isLeer() const { return eintraege_.empty(); }
    const_iterator begin() const { return eintraege_.begin(); }
    const_iterator end() const { return eintraege_.end(); }

private:
    // Carried along with every copy for the layout's sake; nothing reads it.
    int erstesWort_;
    Eintraege eintraege_;
};

}  // namespace tamrinrules_37_0

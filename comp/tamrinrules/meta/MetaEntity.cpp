#include "tamrinrules/meta/MetaEntity.h"

namespace tamrinrules_37_0 {

SchluesselNichtDefiniertException::SchluesselNichtDefiniertException(const std::string& key,
                                                                     const MetaEntity* entity)
    : std::runtime_error("Unbekannter Schluessel '" + key + "' beim Zugriff auf die Metadatenschnittstelle."),
      key_(key),
      entity_(entity) {}

MetaEntity::MetaEntity(const char* const* allowedKeys) {
    for (const char* const* key = allowedKeys; key != nullptr && *key != nullptr; ++key) {
        schluessel_.insert(*key);
    }
}

const std::string& MetaEntity::getName() const {
    static const std::string name("MetaEntity");
    return name;
}

const boost::any& MetaEntity::getWert(const std::string& key) const {
    // setWert takes allowed keys only, so a stored value needs no second
    // lookup; the allowed keys are asked only for a key without a value.
    const auto it = werte_.find(key);
    if (it != werte_.end()) {
        return it->second;
    }
    if (schluessel_.count(key) == 0) {
        throw SchluesselNichtDefiniertException(key, this);
    }
    static const boost::any leer;
    return leer;
}

void MetaEntity::setWert(const std::string& key, const boost::any& value) {
    if (schluessel_.count(key) == 0) {
        throw SchluesselNichtDefiniertException(key, this);
    }
    werte_[key] = value;
}

} // namespace tamrinrules_37_0

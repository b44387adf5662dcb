#pragma once
// The host's public-key checker (host service 6). The caller owns the object
// and deletes it after use.

#include <string>

namespace kavo::plugin2::iface {

class IPublicKeyChecker {
public:
    virtual ~IPublicKeyChecker() = default;
    // 0 when the decoded bytes form a valid public key, else a host error code.
    virtual int checkPublicKey(const std::string& keyBytes) const = 0;
};

}  // namespace kavo::plugin2::iface

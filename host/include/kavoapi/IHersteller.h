#pragma once
// The host's manufacturer interface (host service 7): set a manufacturer id,
// then ask which rights the host grants it. The caller owns the object and
// deletes it after use.

#include <string>

namespace kavo::plugin2::iface {

// The right to name a manufacturer reference as the return-transmission key.
constexpr int HERSTELLER_RECHT_RUECKUEBERMITTLUNG = 4;

class IHersteller {
public:
    virtual ~IHersteller() = default;
    virtual void setHerstellerId(const std::string& herstellerId) = 0;
    // Whether the host grants the manufacturer set last the right `recht`;
    // false while no manufacturer is set.
    virtual bool hatBerechtigung(int recht) const = 0;
};

}  // namespace kavo::plugin2::iface

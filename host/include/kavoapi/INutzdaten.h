#pragma once
// The data list of a request and one data block of it, as the host sees them.
// The plug-in creates the list (its own implementation) and hands it to the
// request, which owns it from then on and deletes it through the virtual
// destructor. A data block is owned by its list.

#include <string>

namespace kavo::plugin2::iface {

class INutzdaten {
public:
    virtual ~INutzdaten() = default;
    // Writes the list to the host logger.
    virtual void dump() const = 0;
};

class INutzdatenblock {
public:
    virtual ~INutzdatenblock() = default;
    virtual const std::string& getNutzdatenTicket() const = 0;
};

}  // namespace kavo::plugin2::iface

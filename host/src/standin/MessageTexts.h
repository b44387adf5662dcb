#pragma once
// The stand-in host's texts of its error numbers (IHostMessageTexts): every
// result code and every finding number the plug-in uses. All texts are
// stand-in texts of this host (host/README.md lists them). Immutable; safe
// from any thread.

#include <map>
#include <string>

#include "kavoapi/IHostMessageTexts.h"

namespace kavo::plugin2::standin {

class MessageTexts : public iface::IHostMessageTexts {
public:
    bool getText(std::string& text, int nummer) const override;

    // Every number with its text, in ascending order.
    static const std::map<int, std::string>& alle();
};

}  // namespace kavo::plugin2::standin

#pragma once
// The host's texts of its error numbers, handed to a processing run. The
// object belongs to the host; the plug-in never deletes it. Const, safe from
// any thread, never throws.

#include <string>

namespace kavo::plugin2::iface {

class IHostMessageTexts {
public:
    virtual ~IHostMessageTexts() = default;
    // Sets `text` to the German text of the error number and returns true.
    // For a number the host does not know, `text` gets a text that names the
    // number and the result is false.
    virtual bool getText(std::string& text, int nummer) const = 0;
};

}  // namespace kavo::plugin2::iface

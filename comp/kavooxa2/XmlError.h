// The failure of reading an XML document that the host hands in (such as an
// incoming result document): the document cannot be parsed or its texts
// cannot be decoded. The text is the fixed German message; the details have
// been logged to the host where the failure was found.
#pragma once

#include <stdexcept>
#include <string>

namespace kavo::oxa2 {

class XmlError : public std::runtime_error {
public:
    explicit XmlError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace kavo::oxa2

#pragma once
// One request of the host: the declaration text it carries, its options, the
// data list the plug-in reads into it, and what the plug-in hands back (the
// stretch of the input that holds the data part, the NDS text).
//
// The request belongs to the host; the plug-in never deletes it nor its
// options. It takes over the data list given to `setNutzdaten`.

#include <cstddef>
#include <string>

#include "kavoapi/INutzdaten.h"
#include "kavoapi/IProcessingOptions.h"

namespace kavo::plugin2::iface {

// A stretch of bytes: its first byte and its length.
struct CharRange {
    const char* data = nullptr;
    std::size_t length = 0;
};

class IProcessingRequest {
public:
    virtual ~IProcessingRequest() = default;

    virtual IProcessingOptions* getOptions() = 0;

    // The declaration XML as bytes; stays unchanged while the request lives.
    virtual const std::string& getDatenText() const = 0;

    // The data list, null until one was set.
    virtual INutzdaten* getNutzdaten() = 0;
    // Takes ownership of `nutzdaten`; a list set before is deleted.
    virtual void setNutzdaten(INutzdaten* nutzdaten) = 0;

    // The stretch of the declaration text that holds the data part; the range
    // must lie inside getDatenText(). The host copies the range (not the
    // bytes); null clears it.
    virtual void setQuellBereich(const CharRange* bereich) = 0;

    // The declaration written back as NDS XML.
    virtual void setNdsText(const std::string& text) = 0;
};

}  // namespace kavo::plugin2::iface

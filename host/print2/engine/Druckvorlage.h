#pragma once
// The print template as the engine holds it: a tree of Elements read once
// from the template's text (format: resources/README.md). The reader takes
// no DTD, external entity or DOCTYPE and stops at the first element nested
// deeper than VORLAGE_MAX_TIEFE, so a hostile template costs no more than
// its first levels; it throws nothing and reports every fault as false
// (a template too deep with a log line). Xerces is initialised once for
// the process, on the first read.

#include <map>
#include <string>
#include <vector>

namespace kavo::print2::pdf {

// One element of the template, with its attributes, text and children.
struct Element {
    std::string name;
    std::map<std::string, std::string> attribute;
    std::string text;
    std::vector<Element> kinder;

    std::string attr(const std::string& key, const std::string& vorgabe = std::string()) const {
        const auto it = attribute.find(key);
        return it == attribute.end() ? vorgabe : it->second;
    }
};

// The template read without DTDs, external entities or a DOCTYPE; false for
// anything else.
bool leseVorlage(const std::string& text, Element& wurzel);

// The first child named `name` (with the attribute `attr` equal to `wert`
// when `attr` is given); nullptr when there is none.
const Element* kind(const Element& element, const std::string& name, const std::string& attr = "",
                    const std::string& wert = "");

}  // namespace kavo::print2::pdf

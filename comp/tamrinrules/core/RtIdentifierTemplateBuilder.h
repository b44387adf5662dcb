#pragma once

// RtIdentifierTemplateBuilder: the fluent builder with which the generated
// rules write their field templates; every setter returns the builder.
//
//   RtIdentifierTemplate t = RtIdentifierTemplateBuilder()
//       .setName("4051001").setIstFeldname(1).setUsb(-2)
//       .addIndex(-1).addIndex(1).build();
//
// Defaults: empty name, USB interval (0, 0), no index levels, no semantic
// index, not a field name (so a path, name kind 2), no category, no filter.
// A value on the stack of one rule call; nothing throws beyond allocation
// failures.

#include <string>
#include <vector>

#include "tamrinrules/core/RtIdentifierTemplate.h"

namespace tamrinrules_37_0 {

class RtIdentifierTemplateBuilder {
public:
    RtIdentifierTemplateBuilder();
    // Name, USB interval, index intervals, is-field-name and category of an
    // existing template; neither its semantic-index template nor its filter.
    explicit RtIdentifierTemplateBuilder(const RtIdentifierTemplate& vorlage);

    RtIdentifierTemplateBuilder& setName(const std::string& name);
    RtIdentifierTemplateBuilder& setIstFeldname(bool istFeldname);
    // USB interval (usb, usb) / (von, bis).
    RtIdentifierTemplateBuilder& setUsb(int usb);
    RtIdentifierTemplateBuilder& setUsbInterval(int von, int bis);
    // Appends the next index level (index, index) / (von, bis).
    RtIdentifierTemplateBuilder& addIndex(int index);
    RtIdentifierTemplateBuilder& addIndexInterval(int von, int bis);
    RtIdentifierTemplateBuilder& setEnumerationCategory(const std::string& kategorie);
    RtIdentifierTemplateBuilder& setSemanticIndexTemplate(const SemanticIndexTemplate& semantic);
    // Kind 1: the semantic value is the value of the field this template names.
    RtIdentifierTemplateBuilder& setSemanticIndexTemplate(const RtIdentifierTemplate& vorlage);
    // Kind 2 with a name.
    RtIdentifierTemplateBuilder& setSemanticIndexName(const std::string& name);
    // Not owned; must outlive every template built and every range built from them.
    RtIdentifierTemplateBuilder& setIterationFilter(IterationFilter* filter);
    // Every index level whose von is -1 becomes (index, index).
    RtIdentifierTemplateBuilder& bindCurrentIndex(int index);

    RtIdentifierTemplate build() const;
    // Builds into the target (the form the generated rules call).
    RtIdentifierTemplateBuilder& build(RtIdentifierTemplate& ziel);

private:
    std::string name_;
    IndexInterval usbInterval_;
    std::vector<IndexInterval> indexIntervals_;
    SemanticIndexTemplate semanticIndexTemplate_;
    bool istFeldname_;
    std::string enumerationCategory_;
    IterationFilter* filter_;
};

}  // namespace tamrinrules_37_0

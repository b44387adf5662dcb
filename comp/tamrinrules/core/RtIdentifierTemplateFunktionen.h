#pragma once

// Turning templates into identifiers at an iteration position, and the text
// form of templates used in message placeholders.
//
// The text form is name@usb@index1@index2..., optionally followed by
// "->category" and "#semantic". An interval is "e" (the current index, -1),
// "-2", "-4", "-6", a number n (n, n) or "von-bis":
//   parseRtIdentifierTemplate("4001202@-2@1@1")
//   parseRtIdentifierTemplate("4051001@-2@e@1->Rechtsformgruppe")
//   parseRtIdentifierTemplate("4001202@-2@-6#\"Name\"")
//
// Stateless. resolveIdentifier raises std::invalid_argument for a repeatable
// index level; the text forms raise boost::bad_lexical_cast for an interval
// that is not a number and std::invalid_argument for a text without a USB part.

#include <string>

#include "tamrinrules/base/IndexVektor.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/core/RtIdentifierTemplate.h"

namespace tamrinrules_37_0 {

// The occurrence of a non-repeatable template at the state: -1 takes the
// state's index at that level (USB level 0, index level i at i + 1), -6
// becomes -4 with a semantic index named by the state's semantic value
// (unless the template's semantic-index template gives one). A repeatable
// USB interval resolves to its von; a repeatable index level raises
// std::invalid_argument.
RtInternalIdentifier resolveIdentifier(const RtIdentifierTemplate& vorlage, const IterationState& state);

// The occurrence of a named field at the state: USB from level 0, indices
// from the levels after it; the first -6 becomes -4 with a semantic index
// named by the state's semantic value, unless a semantic index of kind 1 or 2 is given.
RtInternalIdentifier createInternalIdentifier(const std::string& name, const IterationState& state);
RtInternalIdentifier createInternalIdentifier(const std::string& name, const IterationState& state,
                                              const std::string& enumerationCategory,
                                              const SemanticIndexSpec& semanticIndex);

// A template naming exactly the identifier: its path (a field name unless it
// starts with '/'), fixed intervals, its category; no semantic index.
RtIdentifierTemplate templateFromIdentifier(const RtInternalIdentifier& identifier);

// The template of a text form (name kind 2: the is-field-name flag is not set).
RtIdentifierTemplate parseRtIdentifierTemplate(const std::string& text);
// "" gives a kind-2 template with an empty name, "\"x\"" one named x, any
// other text the kind-1 template of that template text.
SemanticIndexTemplate parseSemanticIndexTemplate(const std::string& text);

}  // namespace tamrinrules_37_0

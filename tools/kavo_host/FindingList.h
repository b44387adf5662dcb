#pragma once
// The findings of a result document KavoBearbeiteVorgang as a person reads
// them: for each error and hint its number and rule, the form, the form's
// line, the field's label, instance, sub-area and row, and the message with
// its field references ("$4001501/1.1$") replaced by the field's label. The
// labels, forms and lines are those of the rule set's field table, built
// into kavo-host; a field or reference it does not know stays as it is.
//
// The document is read as the plug-in writes it (elements without prefix,
// texts escaped by its writer). Pure functions; nothing throws but
// std::bad_alloc.

#include <string>

namespace kavo::cli {

// The list, one block per finding, under a "Findings:" line; empty when the
// document holds no finding.
std::string readableFindings(const std::string& document);

// `message` with every reference "$NUMBER/INSTANCE.ROW$" of a known field
// replaced by that field's label.
std::string resolveFieldReferences(const std::string& message);

}  // namespace kavo::cli

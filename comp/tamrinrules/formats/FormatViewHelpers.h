// Two questions about a field's format that the runtime and the field
// metadata ask through the metadata view of a run. The view is never null;
// its own exceptions pass through. Safe on any thread, as the view is.
#pragma once

#include <string>

namespace tamrinrules_37_0 {

class IMetaDataValidierung;

// The text of a value within an enumeration category of the field's text
// format (such as the legal-form group of a legal form); a process-wide empty
// text when the field has no text format, or the value or the category is
// unknown.
const std::string& getEnumerationCategoryValue(const std::string& uniqueName, const std::string& kategorie,
                                               const std::string& wert, const IMetaDataValidierung* meta);

// Whether the field's format is a number format; false when it has none.
bool isZahlFeld(const std::string& uniqueName, const IMetaDataValidierung* meta);

}  // namespace tamrinrules_37_0

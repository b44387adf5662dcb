// Whether a field's format is a number format, asked through the metadata
// view of a run (the enumeration-category lookup that goes with it is in
// tamrinrules/meta/MetaViewHelpers.h). The view is never null; its own
// exceptions pass through. Safe on any thread, as the view is.
#pragma once

#include <string>

namespace tamrinrules_37_0 {

class IMetaDataValidierung;

// Whether the field's format is a number format; false when it has none.
bool isZahlFeld(const std::string& uniqueName, const IMetaDataValidierung* meta);

}  // namespace tamrinrules_37_0

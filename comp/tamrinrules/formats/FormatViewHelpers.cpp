/*
 * Decides by the dynamic type of the format object; a null format casts to null and so counts as
 * not numeric.
 */
#include "tamrinrules/formats/FormatViewHelpers.h"

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/formats/FormatDefinitionZahl.h"

namespace tamrinrules_37_0 {

bool isZahlFeld(const std::string& uniqueName, const IMetaDataValidierung* meta) {
    return dynamic_cast<const FormatDefinitionZahl*>(meta->getFormatDefinition(uniqueName)) != nullptr;
}

}  // namespace tamrinrules_37_0

#include "tamrinrules/formats/FormatViewHelpers.h"

#include "tamrinrules/formats/FormatDefinitionString.h"
#include "tamrinrules/formats/FormatDefinitionZahl.h"
#include "tamrinrules/meta/MetaInterfaces.h"

namespace tamrinrules_37_0 {

const std::string& getEnumerationCategoryValue(const std::string& uniqueName, const std::string& kategorie,
                                               const std::string& wert, const IMetaDataValidierung* meta) {
    static const std::string LEER;
    const auto* format = dynamic_cast<const FormatDefinitionString*>(meta->getFormatDefinition(uniqueName));
    if (format == nullptr || !format->hasCategoryValues(wert)) {
        return LEER;
    }
    const std::map<std::string, std::string>& kategorien = format->getCategoryValues(wert);
    const auto it = kategorien.find(kategorie);
    return it != kategorien.end() ? it->second : LEER;
}

bool isZahlFeld(const std::string& uniqueName, const IMetaDataValidierung* meta) {
    return dynamic_cast<const FormatDefinitionZahl*>(meta->getFormatDefinition(uniqueName)) != nullptr;
}

}  // namespace tamrinrules_37_0

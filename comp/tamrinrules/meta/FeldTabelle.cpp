#include "tamrinrules/meta/FeldTabelle.h"

#include <exception>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/IFormatDefinition.h"

namespace tamrinrules_37_0 {

bool prueftKeineWerte(const IFormatDefinition* format) {
    if (format == nullptr) return false;
    const bool* aus = boost::any_cast<bool>(&format->getWert("NoValueValidation"));
    return aus != nullptr && *aus;
}

bool istEnumeration(const IFormatDefinition* format) {
    if (format == nullptr) return false;
    const std::string* typ = boost::any_cast<std::string>(&format->getWert("Feldtyp"));
    return typ != nullptr && *typ == "Enumeration";
}

FeldTabelle::FeldTabelle(const IMetaDataValidierung& meta, const std::vector<std::string>& gegebeneNamen) {
    for (const std::string& name : gegebeneNamen) {
        try {
            if (!meta.existsFeld(name)) continue;
            const std::string& uniqueName = meta.getUniqueName(name);
            const auto bekannt = nachUniqueName_.find(uniqueName);
            const FeldAngaben* feld = bekannt != nachUniqueName_.end() ? bekannt->second : erfasse(meta, uniqueName);
            if (feld != nullptr) nachGegebenem_.emplace(name, feld);
        } catch (const std::exception&) {
            // The run asks the view itself and meets the same failure there.
        }
    }
}

const FeldAngaben* FeldTabelle::erfasse(const IMetaDataValidierung& meta, const std::string& uniqueName) {
    std::unique_ptr<FeldAngaben> feld(new FeldAngaben());
    feld->nummer = felder_.size();
    feld->maxIndices = &meta.getMaxIndices(uniqueName);
    feld->maxUsb = meta.getMaxUsb(uniqueName);
    feld->format = meta.getFormatDefinition(uniqueName);
    feld->ohneWertpruefung = prueftKeineWerte(feld->format);
    feld->enumeration = istEnumeration(feld->format);
    feld->eindeutig = meta.existsFeldEindeutig(uniqueName);
    feld->pfadName = &meta.getPfadName(uniqueName);
    feld->form = getFirstPathElement(*feld->pfadName);
    feld->formNummer = formNummern_.emplace(feld->form, formNummern_.size()).first->second;
    feld->indexFeld = meta.isIndexField(uniqueName);
    feld->mitIndexFeldern = meta.hasIndexFields();
    // The view's own text, which lives as long as the data kind.
    feld->uniqueName = &uniqueName;
    feld->uniqueNameHash = std::hash<std::string>()(uniqueName);
    felder_.push_back(std::move(feld));
    nachUniqueName_.emplace(uniqueName, felder_.back().get());
    return felder_.back().get();
}

const FeldAngaben* FeldTabelle::findeGegeben(const std::string& name) const {
    const auto it = nachGegebenem_.find(name);
    return it == nachGegebenem_.end() ? nullptr : it->second;
}

const FeldAngaben* FeldTabelle::findeEindeutig(const std::string& uniqueName) const {
    const auto it = nachUniqueName_.find(uniqueName);
    return it == nachUniqueName_.end() ? nullptr : it->second;
}

}  // namespace tamrinrules_37_0

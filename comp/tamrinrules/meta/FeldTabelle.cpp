/*
 * Asks the metadata once for each field and keeps the answers under two kinds of name. The
 * constructor resolves a given name to the field's unique name, has erfasse build the entry the
 * first time and reuses it for further names of the same field. felder_ owns the entries; both
 * maps hold plain pointers to them, which stay valid while the vector grows because each entry
 * lies behind its own unique_ptr.
 */
#include "tamrinrules/meta/FeldTabelle.h"

#include <exception>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaSchluessel.h"

namespace tamrinrules_37_0 {

// The pointer form of any_cast yields null instead of throwing, so an empty value or one that is
// not a bool counts as false.
bool prueftKeineWerte(const IFormatDefinition* format) {
    static const std::string KEY("NoValueValidation");
    if (format == nullptr) return false;
    const bool* aus = boost::any_cast<bool>(&format->getWert(KEY));
    return aus != nullptr && *aus;
}

bool istEnumeration(const IFormatDefinition* format) {
    static const std::string KEY("Feldtyp");
    if (format == nullptr) return false;
    const std::string* typ = boost::any_cast<std::string>(&format->getWert(KEY));
    return typ != nullptr && *typ == "Enumeration";
}

FeldTabelle::FeldTabelle(const IMetaDataValidierung& meta, const MetaDatenartVZApp& datenart,
                         const std::vector<const std::string*>& gegebeneNamen) {
    for (const std::string* gegebenerName : gegebeneNamen) {
        const std::string& name = *gegebenerName;
        try {
            // The field existsFeld and getUniqueName find by this name.
            const IMetaFeld* gegeben = datenart.findeFeld(name);
            if (gegeben == nullptr) continue;
            // Must stay a reference: erfasse stores the address of this text in the entry, and a
            // local copy would dangle.
            const std::string& uniqueName =
                boost::any_cast<const std::string&>(gegeben->getWert(MetaFeldSchluessel::KEY_UniqueName));
            const auto bekannt = nachUniqueName_.find(uniqueName);
            // Given first by its path and then as "4001503", a field is recorded once; the second
            // round finds it here and merely adds another key to nachGegebenem_.
            const FeldAngaben* feld =
                bekannt != nachUniqueName_.end() ? bekannt->second : erfasse(meta, datenart, uniqueName);
            if (feld != nullptr) nachGegebenem_.emplace(name, feld);
        } catch (const std::exception&) {
            // The run asks the view itself and meets the same failure there.
        }
    }
}

const FeldAngaben* FeldTabelle::erfasse(const IMetaDataValidierung& meta, const MetaDatenartVZApp& datenart,
                                        const std::string& uniqueName) {
    // The field behind the view's answers by unique name (getMaxIndices,
    // getPfadName, isIndexField, existsFeldEindeutig); without one the view
    // raises for the indices, and the field stays out of the table.
    const IMetaFeld* eindeutig = datenart.findeFeldEindeutig(uniqueName);
    if (eindeutig == nullptr) return nullptr;
    std::unique_ptr<FeldAngaben> feld(new FeldAngaben());
    // Taken before the push_back below, so the number equals the entry's position in felder_. The
    // calls up to there may throw; the half-filled entry is then released and neither felder_ nor
    // the maps refer to it.
    feld->nummer = felder_.size();
    feld->maxIndices = &meta.getMaxIndices(eindeutig);
    feld->maxUsb = meta.getMaxUsb(uniqueName);
    feld->format = meta.getFormatDefinition(uniqueName);
    feld->ohneWertpruefung = prueftKeineWerte(feld->format);
    feld->enumeration = istEnumeration(feld->format);
    feld->eindeutig = true;
    feld->pfadName = &boost::any_cast<const std::string&>(eindeutig->getWert(MetaFeldSchluessel::KEY_PfadName));
    feld->form = getFirstPathElement(*feld->pfadName);
    // emplace inserts a new form only and otherwise returns the existing number: the forms A, B, A
    // get 0, 1, 0.
    feld->formNummer = formNummern_.emplace(feld->form, formNummern_.size()).first->second;
    feld->indexFeld = boost::any_cast<bool>(eindeutig->getWert(MetaFeldSchluessel::KEY_IndexField));
    feld->mitIndexFeldern = meta.hasIndexFields();
    // The view's own text, which lives as long as the data kind.
    feld->uniqueName = &uniqueName;
    feld->uniqueNameHash = std::hash<std::string>()(uniqueName);
    // Ownership moves into felder_ first; feld is null from here on, so the map and the result use
    // felder_.back().
    felder_.push_back(std::move(feld));
    nachUniqueName_.emplace(uniqueName, felder_.back().get());
    return felder_.back().get();
}

// The view is needed for the lookup only; the stored keys are views of the names given to the
// constructor.
const FeldAngaben* FeldTabelle::findeGegeben(const std::string& name) const {
    const auto it = nachGegebenem_.find(std::string_view(name));
    return it == nachGegebenem_.end() ? nullptr : it->second;
}

const FeldAngaben* FeldTabelle::findeEindeutig(const std::string& uniqueName) const {
    const auto it = nachUniqueName_.find(uniqueName);
    return it == nachUniqueName_.end() ? nullptr : it->second;
}

}  // namespace tamrinrules_37_0

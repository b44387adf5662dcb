/*
 * Loads the plug-in's print data into fields and lets fixations reach them. The service's
 * constructor walks the data once and builds one field per entry; the service is then looked up in
 * the format state under its fixed name. exportDataField goes from state to service to field and
 * writes the field's text into the target map. The parameter lookup for template conditions is
 * here as well.
 */
#include <memory>

#include "print2/DataSetService.h"
#include "print2/FormatConditionalAssignmentPredicate.h"
#include "print2/FormatFixationExternalClass.h"
#include "print2/IteratorAttendant.h"

namespace kavo::print2 {

DataSetServiceKAVODataImpl::DataSetServiceKAVODataImpl(plugin2::iface::IPrintDaten* printDaten)
    : printDaten_(printDaten) {
    // Null print data give a service without fields, which can still be filled through
    // addDataField.
    if (printDaten_ == nullptr) return;
    const std::unique_ptr<plugin2::iface::IPrintDatenIterator> it(printDaten_->createIterator());
    // Testing the pointer first lets a null iterator end the loop at once.
    for (; it && it->isValid(); it->next()) {
        fields_.emplace_back(DataItemSetKAVOData2::createDataField(*printDaten_, *it->getIdentifier(), it->getWert()));
    }
}

DataSetServiceKAVODataImpl::~DataSetServiceKAVODataImpl() = default;

const std::string& DataSetServiceKAVODataImpl::getDataSetServiceName() {
    static const std::string name("kavoprint.service.KAVOData");
    return name;
}

bool DataSetServiceKAVODataImpl::findDataField(const std::string& name, BaseIntrusivePtr<DataField>& field) const {
    // An empty name would otherwise match a kennung that ends in a slash.
    if (name.empty()) return false;
    for (const auto& kandidat : fields_) {
        const std::string& kennung = kandidat->getKennung();
        // Matches the whole kennung or its end right after a slash; the first match in loading
        // order wins. "4001620" finds "/GewSt1A/Allgemeine_Angaben/4001620", "001620" does not, as
        // a 4 stands before it. The size test must come first, because the unsigned subtractions
        // need a character before the ending.
        if (kennung == name ||
            (kennung.size() > name.size() && kennung.compare(kennung.size() - name.size(), name.size(), name) == 0 &&
             kennung[kennung.size() - name.size() - 1] == '/')) {
            field = kandidat;
            return true;
        }
    }
    return false;
}

FormatFixationExternalClass::~FormatFixationExternalClass() = default;

void FormatFixationExternalClass::finalize(FormatState*) {}

// True only when the field was found; its text then follows valuePrefix. For a missing field a
// variable that is not optional is set to the empty text, without the prefix, so that it exists;
// an optional one is left as it was.
bool FormatFixationExternalClass::exportDataField(FormatState* state, const std::string& fieldName,
                                                  SimplyTypedMap* target, const std::string& variableName,
                                                  bool optional, const std::string& valuePrefix) {
    if (target == nullptr) return false;
    BaseIntrusivePtr<DataSetServiceKAVODataImpl> service;
    BaseIntrusivePtr<DataField> field;
    if (getDataSetService(state, service) && service->findDataField(fieldName, field)) {
        target->setStringVariable(variableName, valuePrefix + field->getValueText());
        return true;
    }
    if (!optional) target->setStringVariable(variableName, std::string());
    return false;
}

bool FormatFixationExternalClass::getDataSetService(FormatState* state,
                                                    BaseIntrusivePtr<DataSetServiceKAVODataImpl>& service) const {
    if (state == nullptr) return false;
    // The cast gives null both for a missing service and for one of another class under this name,
    // so a single test covers both.
    auto* gefunden = dynamic_cast<DataSetServiceKAVODataImpl*>(
        state->getService(DataSetServiceKAVODataImpl::getDataSetServiceName()));
    if (gefunden == nullptr) return false;
    service = gefunden;
    return true;
}

bool FormatFixationExternalClass::getVariables(FormatState* state, int scope,
                                               BaseIntrusivePtr<FormatStateVariables>& variables) const {
    return state != nullptr && state->getVariables(scope, variables);
}

XMLConfigComponent::~XMLConfigComponent() = default;
IteratorAttendant::~IteratorAttendant() = default;
formatting::templates::indexed::FormatTemplateInstanceAbstract::~FormatTemplateInstanceAbstract() = default;

namespace formatting::finder {

FormatConditionalAssignmentPredicate::~FormatConditionalAssignmentPredicate() = default;

// Leaves value unchanged when the name is absent, so the result tells a missing parameter from an
// empty one.
bool FormatConditionalAssignmentPredicate::getParameter(const std::string& name, std::string& value) const {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

}  // namespace formatting::finder

}  // namespace kavo::print2

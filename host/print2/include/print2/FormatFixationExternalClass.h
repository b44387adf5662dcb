#pragma once
// The base of a fixation class: the engine creates it by the class name the
// template gives, calls evaluate once before the pages are laid out (with the
// template's parameters of the fixation and an export map) and finalize after
// the document. The exported variables go into the document store, where
// every later element reads them.

#include <list>
#include <string>

#include "print2/BaseObject.h"
#include "print2/DataSetService.h"
#include "print2/FormatState.h"
#include "print2/SimplyTypedMap.h"

namespace kavo::print2 {

class FormatFixationExternalClass : public BaseObject {
public:
    ~FormatFixationExternalClass() override;

    virtual void evaluate(FormatState* state, std::list<std::string> parameters, SimplyTypedMap* fixationVariables,
                          SimplyTypedMap* exportVariables) = 0;
    virtual void finalize(FormatState* state);
    // Exports the value of the data field (found as findDataField finds it)
    // under the variable name, the prefix in front; true when it was
    // exported. A missing field of a non-optional export sets the variable to
    // the empty text, so that the template still finds it; both answer false.
    virtual bool exportDataField(FormatState* state, const std::string& fieldName, SimplyTypedMap* target,
                                 const std::string& variableName, bool optional, const std::string& valuePrefix);

protected:
    bool getDataSetService(FormatState* state, BaseIntrusivePtr<DataSetServiceKAVODataImpl>& service) const;
    bool getVariables(FormatState* state, int scope, BaseIntrusivePtr<FormatStateVariables>& variables) const;
};

}  // namespace kavo::print2

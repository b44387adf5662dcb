#pragma once
// The base of a condition class: the template names the class on a
// conditional element, gives it parameters as attributes, and the engine
// prints the element only when evaluate answers true.

#include <map>
#include <string>

#include "print2/BaseObject.h"
#include "print2/FormatState.h"

namespace kavo::print2::formatting::finder {

class FormatConditionalAssignmentPredicate : public BaseObject {
public:
    ~FormatConditionalAssignmentPredicate() override;
    virtual bool evaluate(FormatState* state, const FormatContext* context) = 0;
    // False, and `value` unchanged, when the template gave no such parameter.
    virtual bool getParameter(const std::string& name, std::string& value) const;
    virtual void setParameters(const std::map<std::string, std::string>& parameters) { parameters_ = parameters; }

private:
    std::map<std::string, std::string> parameters_;
};

}  // namespace kavo::print2::formatting::finder

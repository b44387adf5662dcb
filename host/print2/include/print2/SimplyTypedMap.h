#pragma once
// Named texts: the parameters of a fixation as the print template gives them,
// and the variables a fixation exports back to the framework.

#include <map>
#include <string>

namespace kavo::print2 {

class SimplyTypedMap {
public:
    // False, and `value` unchanged, when the name is absent.
    bool getStringVariable(const std::string& name, std::string& value) const;
    // Adds or replaces.
    void setStringVariable(const std::string& name, const std::string& value);
    bool hasVariable(const std::string& name) const { return values_.count(name) != 0; }
    const std::map<std::string, std::string>& getValues() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace kavo::print2

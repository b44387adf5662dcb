// A validator for the registration tests: getInfo answers what a test set
// for a key and otherwise what the GewSt 2018 rule set's metadata root
// answers. It runs no checks and has no metadata model.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include <boost/any.hpp>

#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "tamrinrules/base/ITRValidator.h"

namespace kavo::gewst::test {

class InfoValidator : public tamrinrules_37_0::ITRValidator {
public:
    void checkAll(tamrinrules_37_0::IDaten*, const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>&,
                  tamrinrules_37_0::IErgebnis*, const tamrinrules_37_0::ValidierungsModus&,
                  tamrinrules_37_0::ILogger*) override {
        throw std::logic_error("checkAll is not part of these tests");
    }
    void check(tamrinrules_37_0::IDaten*, const std::set<const tamrinrules_37_0::IIdentifier*>&,
               const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>&, tamrinrules_37_0::IErgebnis*,
               const tamrinrules_37_0::ValidierungsModus&, tamrinrules_37_0::ILogger*) override {
        throw std::logic_error("check is not part of these tests");
    }
    const tamrinrules_37_0::IMetaDatenartVZApp* getMetaDatenart() override {
        throw std::logic_error("getMetaDatenart is not part of these tests");
    }
    boost::any getInfo(const std::string& key) const override {
        if (key == wirftBei) throw std::runtime_error("Der Schluessel wird nicht unterstuetzt!");
        const auto gesetzt = antworten.find(key);
        return gesetzt != antworten.end() ? gesetzt->second : kavo_20_2018::Meta_kavo_20_2018::getInfo(key);
    }

    std::map<std::string, boost::any> antworten;
    // getInfo raises std::runtime_error for this key.
    std::string wirftBei = "\n";
};

}  // namespace kavo::gewst::test

#pragma once

// Meta_kavo_20_2018: the metadata root of the GewSt 2018 rule set. It builds
// the runtime's model of the data kind (MetaDatenartVZApp) from the generated
// tables (GenerierteTabellen.h), completes it with the rule set's own
// settings (no XML reader or writer, no additive mandatory fields, the 188
// permitted characters of values, the runtime's formal check and index walk)
// and answers every metadata query by forwarding it to that model.
//
// One instance exists per process: getInstance builds it on the first
// request (safe under concurrent first use) and it lives until the library
// is unloaded. If building it throws, the exception reaches the requester and
// the next request tries again. Afterwards it is read-only; queries may run
// on any thread.
//
// getInfo answers the rule set's keyed information straight from the
// generated descriptor record, without building any model; keys are exact
// and case-sensitive:
//   "Datenart", "LangName", "Version", "Anwendung", "BranchUrsprung",
//   "TRVersion", "TRServletname", "TRHostname", "VZ"     std::string
//   "AppVersion"    empty (a std::string only if the generated text is not)
//   "Dezimaltrenner"                                      char
//   "VZbasiert", "Feldnamen_Eindeutig", "MitOberflaeche",
//   "Teilgenerierung", "Jahressteuer"                     bool
//   "MaxAnzahlUSB"                                        long
// "VZ" is the assessment year written in the classic locale ("2018"). Any
// other key raises std::runtime_error "Der Schlüssel wird nicht unterstützt!".
// It touches only constants and may run on any thread.

#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"

namespace kavo_20_2018 {

class Meta_kavo_20_2018 : public tamrinrules_37_0::IMetaDatenartVZApp {
public:
    // Errors of the model while it reads the tables pass unchanged.
    Meta_kavo_20_2018();
    ~Meta_kavo_20_2018() override;

    Meta_kavo_20_2018(const Meta_kavo_20_2018&) = delete;
    Meta_kavo_20_2018& operator=(const Meta_kavo_20_2018&) = delete;

    // The process-wide instance.
    static const tamrinrules_37_0::IMetaDatenartVZApp* getInstance();

    const std::set<std::string>& getSchluessel() const override;
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& key) const override;
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;
    bool isErweitert() const override { return false; }

    // The view of a run, owned by the embedded model.
    tamrinrules_37_0::IMetaDataValidierung* getMetaDataValidierung() const;

    static boost::any getInfo(const std::string& key);

private:
    tamrinrules_37_0::MetaDatenartVZApp datenart_;
};

}  // namespace kavo_20_2018

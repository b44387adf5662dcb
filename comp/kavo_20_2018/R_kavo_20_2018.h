#pragma once

// R_kavo_20_2018: the dispatcher of the GewSt 2018 rule set. Every rule
// function is one of its members, named by its rule id; the rule tables
// (RegelTabellen.h) say in which order, with which instance vectors and for
// which fields of a partial validation they run, and the walk itself is in
// RegelLauf.h and TVCheck_kavo_20_2018.h.
//
// A rule member takes the run's rule context and the instance vector: {0} in
// the global part of a run, {i} for instance i of its form, the occurrence's
// index vector in a partial validation. Rules catch their own evaluation
// failures; any other exception leaves the rule and ends the dispatch.
//
// The dispatcher is built once by the validator and not changed afterwards;
// concurrent runs share it. It does not own the metadata root.

#include <map>
#include <string>
#include <vector>

#include "kavo_20_2018/RegelTabellen.h"
#include "tamrinrules/base/OXARationalNumber.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace kavo_20_2018 {

class Meta_kavo_20_2018;

class R_kavo_20_2018 : public tamrinrules_37_0::IValidatorIntern {
public:
    // The metadata root must not be null (std::invalid_argument).
    explicit R_kavo_20_2018(const Meta_kavo_20_2018* meta);
    ~R_kavo_20_2018() override;

    R_kavo_20_2018(const R_kavo_20_2018&) = delete;
    R_kavo_20_2018& operator=(const R_kavo_20_2018&) = delete;

    // The two preliminary rules with {0}.
    void pruefeVorabRegeln(tamrinrules_37_0::MainValidatorController& kontext) override;
    // The rules of the mode's rule kind in their running order (RegelLauf.h);
    // a rule kind other than 0, 1 and 2 raises std::runtime_error.
    void pruefeRegeln(tamrinrules_37_0::MainValidatorController& kontext,
                      const tamrinrules_37_0::ValidierungsModus& modus) override;
    // The rules tied to the fields of the map (TVCheck_kavo_20_2018.h); the
    // interne Feldnummer of each comes from the metadata's view, which raises
    // std::invalid_argument for an unknown field.
    void pruefeTeilValidierung(tamrinrules_37_0::MainValidatorController& kontext,
                               const tamrinrules_37_0::ValidierungsModus& modus,
                               const std::map<std::string, tamrinrules_37_0::RtInternalIdentifier>& felder) override;

    const Meta_kavo_20_2018* getMeta() const { return meta_; }

#include "kavo_20_2018/R_kavo_20_2018_Regeln.inc"

private:
    // The assessment year VZ of the metadata as a number literal; a missing
    // or unreadable value raises std::runtime_error, so that a rule reports
    // it as an evaluation failure.
    tamrinrules_37_0::OXARationalNumber& leseVZ(tamrinrules_37_0::OXARationalNumber& out) const;

    // The rules that read the assessment year reach the metadata through it.
    const Meta_kavo_20_2018* meta_;
};

}  // namespace kavo_20_2018

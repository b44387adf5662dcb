// The application condition "GewSt_SummeEinheitswert" of the GewSt 2018 rule
// set (rule GewSt_40020 on 4002807): it holds when the declared "Anzusetzender
// Wert in EUR" (4002807[1,1]) differs by more than 5 from the sum, over the
// rows 1 to 5, of the row's Einheitswert (4002801[1,row]) times the factor of
// every percentage box ticked in that row (4002802 1.0, 4002803 1.4, 4002804
// 2.5, 4002805 4.0, 4002806 6.0; any content counts as ticked):
//   row 1: 1000 with 140 % ticked, 4002807 = 1405  -> does not hold
//                                  4002807 = 1406  -> holds
// A row without Einheitswert or without ticked box adds nothing; rows from 6
// on are not read. Numbers are read with the decimal comma.
//
// Only values that passed their formal check are used: when a value the
// comparison needs (4002807, or the Einheitswert or a ticked box of a row that
// counts) is among the run's faulty occurrences, the condition cannot be
// evaluated and does not hold; the formal finding already names the value.
// A value that passed but still does not read as a number (an empty 4002807
// included) throws std::runtime_error, which the rule reports as an
// evaluation failure; so does a Kennzahl the metadata does not know.
//
// The metadata object is borrowed and must outlive the condition. The run
// values of the base are not used. One run at a time.
#pragma once

#include <set>

#include "kavooxa2/OxaApplikationsbedingung.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace kavo::gewst {

class CheckSummeEinheitswert : public kavo::oxa2::OxaApplikationsbedingung {
public:
    explicit CheckSummeEinheitswert(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten) : metadaten_(metadaten) {}

    // The field asked about and the requested fields are not used.
    bool evaluate(tamrinrules_37_0::IDaten* daten, const tamrinrules_37_0::IIdentifier& feld,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& angefragteFelder,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& fehlerhafteFelder,
                  tamrinrules_37_0::ILogger* logger) override;

private:
    const tamrinrules_37_0::IMetaDatenartVZApp& metadaten_;
};

}  // namespace kavo::gewst

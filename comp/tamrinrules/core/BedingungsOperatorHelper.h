#pragma once

// How the aggregates of the rule context fold values, and how a missing
// occurrence opens their result.
//
//   Combiner       kombiniere(akku, wert, erster)     missing may make it
//   SummeCombiner  akku + wert                        larger and smaller
//   MaxWertCombiner wert when erster, else max        larger
//   MinWertCombiner wert when erster, else min        smaller
//
// So the sum over 1, 2 and a missing field is 3, open both ways; the maximum
// over 5 and a missing field is 5 and may be larger. The combiners live on
// the stack of the operator that uses them and are never deleted through the
// interface (its destructor is protected and not virtual). Stateless; nothing
// throws.

#include "tamrinrules/base/OXARationalNumber.h"

namespace tamrinrules_37_0 {
namespace BedingungsOperatorHelper {

class Combiner {
public:
    virtual OXARationalNumber kombiniere(const OXARationalNumber& akkumulator, const OXARationalNumber& wert,
                                         bool erster) const = 0;
    // A missing occurrence may make the true result larger / smaller.
    virtual bool fehlendVergroessert() const = 0;
    virtual bool fehlendVerkleinert() const = 0;

protected:
    ~Combiner() {}
};

class SummeCombiner : public Combiner {
public:
    OXARationalNumber kombiniere(const OXARationalNumber& akkumulator, const OXARationalNumber& wert,
                                 bool erster) const override;
    bool fehlendVergroessert() const override { return true; }
    bool fehlendVerkleinert() const override { return true; }
};

class MaxWertCombiner : public Combiner {
public:
    OXARationalNumber kombiniere(const OXARationalNumber& akkumulator, const OXARationalNumber& wert,
                                 bool erster) const override;
    bool fehlendVergroessert() const override { return true; }
    bool fehlendVerkleinert() const override { return false; }
};

class MinWertCombiner : public Combiner {
public:
    OXARationalNumber kombiniere(const OXARationalNumber& akkumulator, const OXARationalNumber& wert,
                                 bool erster) const override;
    bool fehlendVergroessert() const override { return false; }
    bool fehlendVerkleinert() const override { return true; }
};

}  // namespace BedingungsOperatorHelper
}  // namespace tamrinrules_37_0

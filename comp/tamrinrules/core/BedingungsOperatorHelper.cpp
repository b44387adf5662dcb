/*
 * Supplies the folding steps with which an aggregate reduces its values to one number.
 */
#include "tamrinrules/core/BedingungsOperatorHelper.h"

namespace tamrinrules_37_0 {
namespace BedingungsOperatorHelper {

OXARationalNumber SummeCombiner::kombiniere(const OXARationalNumber& akkumulator, const OXARationalNumber& wert,
                                            bool) const {
    // The first value gets no special treatment, so it is added to whatever the accumulator starts
    // with.
    return akkumulator + wert;
}

OXARationalNumber MaxWertCombiner::kombiniere(const OXARationalNumber& akkumulator, const OXARationalNumber& wert,
                                              bool erster) const {
    // Taking the first value as it is keeps the accumulator's start out of the result: a start of
    // 0 would beat a lone -5.
    return erster ? wert : akkumulator.max(wert);
}

OXARationalNumber MinWertCombiner::kombiniere(const OXARationalNumber& akkumulator, const OXARationalNumber& wert,
                                              bool erster) const {
    // Likewise a start of 0 would undercut a lone 7.
    return erster ? wert : akkumulator.min(wert);
}

}  // namespace BedingungsOperatorHelper
}  // namespace tamrinrules_37_0

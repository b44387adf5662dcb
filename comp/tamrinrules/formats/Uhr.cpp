/*
 * Holds the current clock as one atomic function pointer, so a reader calls either the old or the
 * new clock.
 */
#include "tamrinrules/formats/Uhr.h"

#include <atomic>
#include <boost/date_time/gregorian/gregorian.hpp>

namespace tamrinrules_37_0 {

namespace {

boost::gregorian::date lokalesDatum() { return boost::gregorian::day_clock::local_day(); }

std::atomic<Uhr>& installierteUhr() {
    static std::atomic<Uhr> uhr{&lokalesDatum};
    return uhr;
}

}  // namespace

boost::gregorian::date getAktuellesDatum() { return installierteUhr().load()(); }

// Null is replaced before the exchange, so the stored pointer is never null and getAktuellesDatum
// can call it unchecked.
Uhr setUhr(Uhr uhr) { return installierteUhr().exchange(uhr != nullptr ? uhr : &lokalesDatum); }

}  // namespace tamrinrules_37_0

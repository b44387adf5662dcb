// The current local date as the date-dependent checks see it (the window of
// two-digit years, the VAT-number rules that compare with the current year).
// Reading goes through a replaceable clock so that tests can pin the date.
//
// setUhr installs a clock process-wide and returns the previous one; null
// restores the local system clock. Reading and replacing are safe from any
// thread; a replaced clock function must itself be safe to call from any
// thread. Example, in a test:
//   Uhr vorher = setUhr([] { return boost::gregorian::date(2018, 6, 1); });
//   ...
//   setUhr(vorher);
#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>

namespace tamrinrules_37_0 {

using Uhr = boost::gregorian::date (*)();

// The current date of the installed clock (local time by default).
boost::gregorian::date getAktuellesDatum();

Uhr setUhr(Uhr uhr);

}  // namespace tamrinrules_37_0

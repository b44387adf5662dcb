/*
 * Checks that both ends of a range are real points in time and answers validity and overlap
 * through the shared vergleicheDatum with numeric operator codes, so that ranges follow the rule
 * context's own order of dates.
 */
#include "tamrinrules/formats/DatumBereich.h"

#include "tamrinrules/base/Vergleichsoperator.h"

#include <algorithm>
#include <stdexcept>

namespace tamrinrules_37_0 {

namespace {

// The operator codes of the rule context's date comparison.
Vergleichsoperator groesserGleich() { return Vergleichsoperator(4); }
Vergleichsoperator kleinerGleich() { return Vergleichsoperator(5); }

}  // namespace

DatumBereich::DatumBereich(const boost::posix_time::ptime& anfang, const boost::posix_time::ptime& ende,
                           ValidationLogger* logger)
    : anfang_(anfang), ende_(ende), logger_(logger) {
    if (anfang_.is_not_a_date_time() || ende_.is_not_a_date_time()) {
        throw std::runtime_error(
            "Der Konstruktor DatumBereich darf nicht mit einem invaliden Datum aufgerufen werden.");
    }
}

bool DatumBereich::isGueltig() const { return vergleicheDatum(kleinerGleich(), anfang_, ende_); }

bool DatumBereich::ueberschneidet(const DatumBereich& other) const {
    // Two valid ranges meet exactly when neither ends before the other starts: days 1-5 and 3-9
    // give 5 >= 3 and 9 >= 1, while 1-2 and 3-9 fail at 2 >= 3.
    return isGueltig() && other.isGueltig() && vergleicheDatum(groesserGleich(), ende_, other.anfang_) &&
           vergleicheDatum(groesserGleich(), other.ende_, anfang_);
}

bool DatumBereich::ueberschneidetEinen(const std::vector<DatumBereich>& liste) const {
    return std::any_of(liste.begin(), liste.end(), [this](const DatumBereich& b) { return ueberschneidet(b); });
}

}  // namespace tamrinrules_37_0

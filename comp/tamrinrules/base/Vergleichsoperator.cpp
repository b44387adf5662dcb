/*
 * Evaluates one comparison by switching on an operator code. Numbers can carry flags saying that
 * the real value may be larger or smaller, so a number comparison first asks whether the relation
 * holds for the stored values and then whether a flag could overturn it. Dates and texts have no
 * such flags and yield a plain bool.
 */
#include "tamrinrules/base/Vergleichsoperator.h"

#include <stdexcept>

namespace tamrinrules_37_0 {

namespace {

const char* const CODE_FEHLER = "Fehlerhafte Codeerzeugung: ";

std::string unbekannt(int code) {
    return std::string(CODE_FEHLER) + "Unbekannter Vergleichsoperator <" + std::to_string(code) + ">";
}

// Whether the open flags could close the gap between two different values.
int ungleichErgebnis(const OXARationalNumber& a, const OXARationalNumber& b) {
    // Only a movement towards the other value can close the gap: for 3 and 5 the result is 1 if
    // the 3 may be larger or the 5 smaller, and 0 otherwise.
    if (a < b) return (a.isVielleichtGroesser() || b.isVielleichtKleiner()) ? 1 : 0;
    // Callers have already ruled out equal values, so a is the larger one here.
    return (a.isVielleichtKleiner() || b.isVielleichtGroesser()) ? 1 : 0;
}

int toleranzVergleich(const OXARationalNumber& a, const OXARationalNumber& b, int toleranz) {
    OXARationalNumber d = (a - b).abs();
    // Strictly greater: with a tolerance of 10, the pair 20 and 10 gives 2, while 21 and 10 goes
    // on to the flags.
    if (d.getWert() > toleranz) return ungleichErgebnis(a, b);
    return 2;
}

}  // namespace

int vergleicheZahlen(const Vergleichsoperator& op, const OXARationalNumber& a, const OXARationalNumber& b) {
    if (a.isUngueltig() || b.isUngueltig() || a.isUndefiniert() || b.isUndefiniert()) return 2;
    const bool aG = a.isVielleichtGroesser(), aK = a.isVielleichtKleiner();
    const bool bG = b.isVielleichtGroesser(), bK = b.isVielleichtKleiner();
    switch (op.getCode()) {
        case 0:
            if (!(a > b)) return 2;
            // Only a smaller a or a larger b could break the relation, so the opposite flags do
            // not matter: 7 > 5 stays 0 when the 7 may be larger.
            return (aK || bG) ? 1 : 0;
        case 4:
            if (!(a >= b)) return 2;
            return (aK || bG) ? 1 : 0;
        case 2:
            if (!(a < b)) return 2;
            return (aG || bK) ? 1 : 0;
        case 5:
            if (!(a <= b)) return 2;
            return (aG || bK) ? 1 : 0;
        case 3:
            if (!(a == b)) return 2;
            // Equality breaks when either side moves in either direction, so one flag is enough
            // for 1.
            return (aG || aK || bG || bK) ? 1 : 0;
        case 1:
            if (!(a != b)) return 2;
            return ungleichErgebnis(a, b);
        case 8:
            return toleranzVergleich(a, b, 10);
        case 9:
            return toleranzVergleich(a, b, 5);
        case 10:
            return toleranzVergleich(a, b, 2);
        case 11:
            return toleranzVergleich(a, b, 1);
        default:
            throw std::runtime_error(unbekannt(op.getCode()));
    }
}

bool vergleicheDatum(const Vergleichsoperator& op, const boost::posix_time::ptime& a,
                     const boost::posix_time::ptime& b) {
    if (a.is_special() || b.is_special()) return false;
    switch (op.getCode()) {
        case 0:
            return a > b;
        case 1:
            return a != b;
        case 2:
            return a < b;
        case 3:
            return a == b;
        case 4:
            // The negation means >= only because not-a-date-time, which has no place in the order,
            // was turned away above.
            return !(a < b);
        case 5:
            return !(b < a);
        default:
            throw std::runtime_error(std::string(CODE_FEHLER) + unbekannt(op.getCode()) + "\n");
    }
}

bool vergleicheTexte(const Vergleichsoperator& op, const std::string& a, const std::string& b) {
    // This holds for != as well: "" against "A" is not reported as different.
    if (a.empty() || b.empty()) return false;
    switch (op.getCode()) {
        case 1:
            return a != b;
        case 3:
            return a == b;
        case 0:
        case 2:
        case 4:
        case 5:
            throw std::runtime_error(std::string(CODE_FEHLER) +
                                     "Bei Strings sind nur die Vergleichsoperatoren '==' und '!=' erlaubt.");
        case 8:
        case 9:
        case 10:
        case 11:
            throw std::runtime_error(std::string(CODE_FEHLER) + "Aufruf eines ToleranzVergleichs mit Stringparametern");
        default:
            throw std::runtime_error(unbekannt(op.getCode()) + "\n");
    }
}

}  // namespace tamrinrules_37_0

/*
 * Computes with exact values and carries the flags along, so that a rule can tell a certain result
 * from one that a missing input might still change. Each binary operation first turns away invalid
 * operands, then computes the value, checks that it is representable and last derives the flags.
 * An undefined operand makes a valid result undefined, while the open flags follow the direction
 * in which the result would move. A quotient takes its open flags from the product with the
 * reciprocal.
 */
#include "tamrinrules/base/OXARationalNumber.h"

namespace tamrinrules_37_0 {

const OXARationalNumber ZAHL_NULL_OFFEN(RationalNumber(0, 1), false, true, true);
const OXARationalNumber ZAHL_UNDEFINIERT(RationalNumber(0, 1), true, false, false);
const OXARationalNumber ZAHL_UNGUELTIG(RationalNumber(0, 0), false, false, false);

namespace {

// Built afresh rather than copied from ZAHL_UNGUELTIG, so that no result
// depends on the order of static initialisation.
OXARationalNumber ungueltig() { return OXARationalNumber(RationalNumber(0, 0), false, false, false); }

// Open flags of a product x * y (and of a quotient, with y the reciprocal).
bool p(const OXARationalNumber& x, const OXARationalNumber& y) {
    // A possible change of x keeps its direction under a positive y and turns round under a
    // negative one. A y of 0 contributes nothing, since x times 0 stays 0.
    return (y.isPositiv() && x.isVielleichtGroesser()) || (y.isNegativ() && x.isVielleichtKleiner());
}

bool q(const OXARationalNumber& x, const OXARationalNumber& y) {
    return (y.isPositiv() && x.isVielleichtKleiner()) || (y.isNegativ() && x.isVielleichtGroesser());
}

bool groesserProdukt(const OXARationalNumber& a, const OXARationalNumber& b) {
    // The product can also grow when both factors move the same way, which matters when both
    // values are 0 and the sign tests in p say nothing.
    return (a.isVielleichtGroesser() && b.isVielleichtGroesser()) ||
           (a.isVielleichtKleiner() && b.isVielleichtKleiner()) || p(a, b) || p(b, a);
}

bool kleinerProdukt(const OXARationalNumber& a, const OXARationalNumber& b) {
    // With a = 3 that may be larger and b = -2 without flags, q(a, b) holds and groesserProdukt
    // does not: -6 may only be smaller.
    return (a.isVielleichtGroesser() && b.isVielleichtKleiner()) ||
           (a.isVielleichtKleiner() && b.isVielleichtGroesser()) || q(a, b) || q(b, a);
}

}  // namespace

OXARationalNumber::OXARationalNumber()
    : wert_(), undefiniert_(false), vielleichtGroesser_(false), vielleichtKleiner_(false) {}

OXARationalNumber::OXARationalNumber(std::string_view text)
    : wert_(text), undefiniert_(false), vielleichtGroesser_(false), vielleichtKleiner_(false) {}

OXARationalNumber::OXARationalNumber(const OXAString& text)
    : wert_(), undefiniert_(false), vielleichtGroesser_(false), vielleichtKleiner_(false) {
    // The text of an open value is not parsed; the number stays 0 and only the flags tell it from
    // an entered 0.
    if (text.isOffen()) {
        undefiniert_ = text.isUndefiniert();
        vielleichtGroesser_ = text.isFehlend();
        vielleichtKleiner_ = text.isFehlend();
    } else {
        wert_ = RationalNumber(text.getText());
    }
}

OXARationalNumber::OXARationalNumber(const RationalNumber& wert, bool undefiniert, bool vielleichtGroesser,
                                     bool vielleichtKleiner)
    : wert_(wert),
      undefiniert_(undefiniert),
      vielleichtGroesser_(vielleichtGroesser),
      vielleichtKleiner_(vielleichtKleiner) {}

OXARationalNumber::OXARationalNumber(int wert, bool undefiniert, bool vielleichtGroesser, bool vielleichtKleiner)
    : wert_(wert),
      undefiniert_(undefiniert),
      vielleichtGroesser_(vielleichtGroesser),
      vielleichtKleiner_(vielleichtKleiner) {}

OXARationalNumber::~OXARationalNumber() = default;

OXARationalNumber OXARationalNumber::operator+(const OXARationalNumber& b) const {
    const OXARationalNumber& a = *this;
    // The invalid number drops the flags of both operands, undefiniert included.
    if (a.isUngueltig() || b.isUngueltig()) return ungueltig();
    RationalNumber w = a.wert_ + b.wert_;
    if (w.isUnbrauchbar()) return ungueltig();
    return OXARationalNumber(w, a.undefiniert_ || b.undefiniert_, a.vielleichtGroesser_ || b.vielleichtGroesser_,
                             a.vielleichtKleiner_ || b.vielleichtKleiner_);
}

OXARationalNumber OXARationalNumber::operator-(const OXARationalNumber& b) const {
    const OXARationalNumber& a = *this;
    if (a.isUngueltig() || b.isUngueltig()) return ungueltig();
    RationalNumber w = a.wert_ - b.wert_;
    if (w.isUnbrauchbar()) return ungueltig();
    // The open flags of b cross over, because a larger b makes the difference smaller: 5 - 2, with
    // the 2 possibly larger, is 3, possibly smaller.
    return OXARationalNumber(w, a.undefiniert_ || b.undefiniert_, a.vielleichtGroesser_ || b.vielleichtKleiner_,
                             a.vielleichtKleiner_ || b.vielleichtGroesser_);
}

OXARationalNumber OXARationalNumber::operator*(const OXARationalNumber& b) const {
    const OXARationalNumber& a = *this;
    if (a.isUngueltig() || b.isUngueltig()) return ungueltig();
    RationalNumber w = a.wert_ * b.wert_;
    if (w.isUnbrauchbar()) return ungueltig();
    return OXARationalNumber(w, a.undefiniert_ || b.undefiniert_, groesserProdukt(a, b), kleinerProdukt(a, b));
}

OXARationalNumber OXARationalNumber::operator/(const OXARationalNumber& b) const {
    const OXARationalNumber& a = *this;
    // The flags of b do not matter here: dividing by ZAHL_NULL_OFFEN is invalid too, although the
    // true divisor may differ from 0.
    if (a.isUngueltig() || b.isUngueltig() || b.wert_ == 0) return ungueltig();
    RationalNumber w = a.wert_ / b.wert_;
    if (w.isUnbrauchbar()) return ungueltig();
    // For 6 / 2 with the 2 possibly larger, k is 1/2, possibly smaller, and so the quotient 3 may
    // be smaller.
    OXARationalNumber k = b.kehrwert();
    return OXARationalNumber(w, a.undefiniert_ || b.undefiniert_, groesserProdukt(a, k), kleinerProdukt(a, k));
}

OXARationalNumber OXARationalNumber::abs() const {
    if (isUngueltig()) return ungueltig();
    RationalNumber w = wert_.abs();
    if (w.isUnbrauchbar()) return ungueltig();
    // Moving far enough in either direction enlarges the magnitude, even across 0; only a move
    // toward 0 shrinks it. So -3 that may be larger gives 3, open both ways, and -3 that may be
    // smaller gives 3 that may only be larger.
    return OXARationalNumber(w, undefiniert_, vielleichtGroesser_ || vielleichtKleiner_,
                             (isPositiv() && vielleichtKleiner_) || (isNegativ() && vielleichtGroesser_));
}

OXARationalNumber OXARationalNumber::kehrwert() const {
    if (isUngueltig()) return ungueltig();
    RationalNumber w = wert_.kehrwert();
    if (w.isUnbrauchbar()) return ungueltig();
    // A move toward 0 can cross it and change the sign, so it opens both directions: 2 that may be
    // smaller gives 1/2, open both ways. A move away from 0 opens one: 2 that may be larger gives
    // 1/2 that may be smaller.
    return OXARationalNumber(w, undefiniert_, vielleichtKleiner_ || (isNegativ() && vielleichtGroesser_),
                             vielleichtGroesser_ || (isPositiv() && vielleichtKleiner_));
}

OXARationalNumber OXARationalNumber::max(const OXARationalNumber& b) const {
    const OXARationalNumber& a = *this;
    if (a.isUngueltig() || b.isUngueltig()) return ungueltig();
    const OXARationalNumber& gewaehlt = a > b ? a : b;
    // The operand not chosen can still overtake the other, but its fall changes nothing: the
    // maximum of 5 and a 3 that may be larger is 5, possibly larger.
    return OXARationalNumber(gewaehlt.wert_, a.undefiniert_ || b.undefiniert_,
                             a.vielleichtGroesser_ || b.vielleichtGroesser_, gewaehlt.vielleichtKleiner_);
}

OXARationalNumber OXARationalNumber::min(const OXARationalNumber& b) const {
    const OXARationalNumber& a = *this;
    if (a.isUngueltig() || b.isUngueltig()) return ungueltig();
    const OXARationalNumber& gewaehlt = a < b ? a : b;
    // The mirror image of max: either operand can pull the minimum down, but only the chosen one's
    // upward flag counts.
    return OXARationalNumber(gewaehlt.wert_, a.undefiniert_ || b.undefiniert_, gewaehlt.vielleichtGroesser_,
                             a.vielleichtKleiner_ || b.vielleichtKleiner_);
}

OXARationalNumber OXARationalNumber::runde(int k, int modus) const {
    // No check for an invalid number comes first, so a negative k throws even then. For -1.5 and k
    // = 0, modes 0 and 2 give -2 and mode 1 gives -1.
    RationalNumber w = wert_.runde(k, modus);
    if (w.isUnbrauchbar()) return ungueltig();
    return OXARationalNumber(w, undefiniert_, vielleichtGroesser_, vielleichtKleiner_);
}

}  // namespace tamrinrules_37_0

#pragma once

// OXARationalNumber: the number value of the rule language. An exact
// RationalNumber with three flags that carry the three-valued logic through
// arithmetic:
//   undefiniert         the value is undefined (an input was not usable)
//   vielleichtGroesser  the true value may be larger
//   vielleichtKleiner   the true value may be smaller
// An empty field reads as ZAHL_NULL_OFFEN (0, open both ways); an unusable
// occurrence as ZAHL_UNDEFINIERT.
//
// Binary operations on an invalid operand, a division by 0 and a result that
// does not fit into 64 bits give the invalid number without flags (as
// ZAHL_UNGUELTIG); they never throw. Comparisons look at the values only
// (flags ignored, all false when either value is invalid); operator< is the
// order of number value sets.
//
//   OXARationalNumber("5") - ZAHL_NULL_OFFEN  // 5, may be larger and smaller
//   ZAHL_UNDEFINIERT + OXARationalNumber("1") // 1, undefined
//
// Plain value type. The constants are built during static initialisation and
// must not be read by another static's constructor.

#include <string>
#include <string_view>

#include "tamrinrules/base/OXAString.h"
#include "tamrinrules/base/RationalNumber.h"

namespace tamrinrules_37_0 {

class OXARationalNumber {
public:
    // A number literal of a rule (decimal text, see RationalNumber); no flag.
    // 0 without flags; the generated rules declare their values before the
    // operator that fills them.
    OXARationalNumber();
    explicit OXARationalNumber(std::string_view text);
    // A text value: a missing or undefined text gives 0 with undefiniert as the
    // text's undefined flag and both open flags as its missing flag; any other
    // text is read as decimal text without flags.
    explicit OXARationalNumber(const OXAString& text);
    OXARationalNumber(const RationalNumber& wert, bool undefiniert, bool vielleichtGroesser, bool vielleichtKleiner);
    OXARationalNumber(int wert, bool undefiniert, bool vielleichtGroesser, bool vielleichtKleiner);
    OXARationalNumber(const OXARationalNumber& other) = default;
    OXARationalNumber& operator=(const OXARationalNumber& other) = default;
    virtual ~OXARationalNumber();

    const RationalNumber& getWert() const { return wert_; }
    bool isUndefiniert() const { return undefiniert_; }
    bool isVielleichtGroesser() const { return vielleichtGroesser_; }
    bool isVielleichtKleiner() const { return vielleichtKleiner_; }
    bool isOffen() const { return vielleichtGroesser_ || vielleichtKleiner_; }
    bool isUngueltig() const { return wert_.isUnbrauchbar(); }
    bool isNegativ() const { return wert_ < 0; }
    bool isPositiv() const { return wert_ > 0; }

    bool operator==(const OXARationalNumber& other) const { return wert_ == other.wert_; }
    bool operator!=(const OXARationalNumber& other) const { return wert_ != other.wert_; }
    bool operator<(const OXARationalNumber& other) const { return wert_ < other.wert_; }
    bool operator<=(const OXARationalNumber& other) const { return wert_ <= other.wert_; }
    bool operator>(const OXARationalNumber& other) const { return wert_ > other.wert_; }
    bool operator>=(const OXARationalNumber& other) const { return wert_ >= other.wert_; }

    OXARationalNumber operator+(const OXARationalNumber& other) const;
    OXARationalNumber operator-(const OXARationalNumber& other) const;
    OXARationalNumber operator*(const OXARationalNumber& other) const;
    OXARationalNumber operator/(const OXARationalNumber& other) const;
    OXARationalNumber abs() const;
    // The reciprocal with the open flags it implies (used for the flags of a
    // quotient); undefiniert is kept.
    OXARationalNumber kehrwert() const;
    // On equal values max takes the right operand, min as well.
    OXARationalNumber max(const OXARationalNumber& other) const;
    OXARationalNumber min(const OXARationalNumber& other) const;

    // Rounding to k places: runden half away from zero, aufrunden toward plus
    // infinity, abrunden toward minus infinity; runde with the mode of
    // RationalNumber::runde. An invalid number gives the invalid number; the
    // flags are kept. Throws std::runtime_error for negative k.
    OXARationalNumber runden(int k) const { return runde(k, 0); }
    OXARationalNumber aufrunden(int k) const { return runde(k, 1); }
    OXARationalNumber abrunden(int k) const { return runde(k, 2); }
    OXARationalNumber runde(int k, int modus) const;

    // Throws DivisionByZero for an unusable value.
    std::int64_t toLong() const { return wert_.toLong(); }

private:
    RationalNumber wert_;
    bool undefiniert_;
    bool vielleichtGroesser_;
    bool vielleichtKleiner_;
};

// 0, may be larger and may be smaller: the value of an empty field.
extern const OXARationalNumber ZAHL_NULL_OFFEN;
// 0, undefined: the value of an occurrence that is not usable.
extern const OXARationalNumber ZAHL_UNDEFINIERT;
// The invalid number (numerator 0, denominator 0), no flags.
extern const OXARationalNumber ZAHL_UNGUELTIG;

}  // namespace tamrinrules_37_0

#pragma once

// RationalNumber: the exact fraction behind every number of the rule language.
//
// A value holds a signed 64-bit numerator and denominator plus two flags:
// Gekuerzt (the fraction has been reduced, or needs no reduction) and
// WertUngueltig (invalid). A denominator of 0 always makes the value invalid;
// arithmetic never makes an invalid value valid again.
//
// Arithmetic is exact. When the exact, reduced result of + - * / does not fit
// into 64-bit numerator and denominator, the result is invalid instead of a
// wrapped value; comparisons are computed without any overflow. Comparisons
// with an invalid operand are all false (so != is not the negation of ==).
//
//   RationalNumber("12,50")            // 25/2
//   RationalNumber("0,00").toString(2) // "0,00" (denominator 100 is kept)
//   RationalNumber(1, 3).toString(2, 0) // "0,33"
//   RationalNumber(7, 2).toLong()      // 3
//
// Plain value type, no shared state; safe to use from any thread on distinct
// objects. Throws only where documented: runde/toString with negative places
// (std::runtime_error), toLong of an unusable value (DivisionByZero).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tamrinrules_37_0 {

// Raised when an unusable number (invalid, or denominator 0) is converted
// into an integer.
class DivisionByZero : public std::runtime_error {
public:
    explicit DivisionByZero(const std::string& text) : std::runtime_error(text) {}
};

class RationalNumber {
public:
    // 0/1, reduced, valid.
    RationalNumber();
    // n/1, reduced, valid.
    RationalNumber(int n);
    RationalNumber(unsigned int n);
    RationalNumber(std::int64_t n);
    // A negative denominator moves its sign to the numerator; denominator 0
    // gives an invalid number (marked reduced); otherwise reduced at once.
    RationalNumber(int zaehler, int nenner);
    // Stores the fields as given (no reduction); invalid when asked or when
    // the denominator is 0.
    RationalNumber(std::int64_t zaehler, std::int64_t nenner, bool gekuerzt, bool wertUngueltig);
    // Decimal text: digits accumulate into the numerator, the first '.' or ','
    // starts the fraction, a '-' anywhere makes it negative, everything else
    // is skipped. A literal whose digits do not fit gives an invalid number.
    explicit RationalNumber(std::string_view text);

    // Copying reduces the copy unless it is marked reduced.
    RationalNumber(const RationalNumber& other);
    RationalNumber& operator=(const RationalNumber& other);

    std::int64_t getZaehler() const { return zaehler_; }
    std::int64_t getNenner() const { return nenner_; }
    bool isGekuerzt() const { return gekuerzt_; }
    bool isWertUngueltig() const { return wertUngueltig_; }
    // Invalid or denominator 0: toString, runde and toLong refuse such a value.
    bool isUnbrauchbar() const { return wertUngueltig_ || nenner_ == 0; }

    // Divides by the greatest common divisor unless already reduced (or
    // always, with erzwingen). A zero numerator keeps its denominator.
    void kuerze(bool erzwingen);

    bool operator==(const RationalNumber& other) const;
    bool operator!=(const RationalNumber& other) const;
    bool operator<(const RationalNumber& other) const;
    bool operator<=(const RationalNumber& other) const;
    bool operator>(const RationalNumber& other) const;
    bool operator>=(const RationalNumber& other) const;
    bool operator==(int n) const { return *this == RationalNumber(n); }
    bool operator!=(int n) const { return *this != RationalNumber(n); }
    bool operator<(int n) const { return *this < RationalNumber(n); }
    bool operator<=(int n) const { return *this <= RationalNumber(n); }
    bool operator>(int n) const { return *this > RationalNumber(n); }
    bool operator>=(int n) const { return *this >= RationalNumber(n); }

    RationalNumber& operator+=(const RationalNumber& other);
    RationalNumber& operator-=(const RationalNumber& other);
    RationalNumber& operator*=(const RationalNumber& other);
    // A divisor of 0 makes the result invalid.
    RationalNumber& operator/=(const RationalNumber& other);
    RationalNumber& operator+=(int n) { return *this += RationalNumber(n); }
    RationalNumber& operator-=(int n) { return *this -= RationalNumber(n); }
    RationalNumber& operator*=(int n) { return *this *= RationalNumber(n); }
    RationalNumber& operator/=(int n) { return *this /= RationalNumber(n); }

    RationalNumber operator+(const RationalNumber& other) const;
    RationalNumber operator-(const RationalNumber& other) const;
    RationalNumber operator*(const RationalNumber& other) const;
    RationalNumber operator/(const RationalNumber& other) const;
    RationalNumber operator+(int n) const { return *this + RationalNumber(n); }
    RationalNumber operator-(int n) const { return *this - RationalNumber(n); }
    RationalNumber operator*(int n) const { return *this * RationalNumber(n); }
    RationalNumber operator/(int n) const { return *this / RationalNumber(n); }

    // Copy with a non-negative (abs) or negated (unary minus) numerator; the
    // one numerator without a negation (-2^63) gives an invalid copy.
    RationalNumber abs() const;
    RationalNumber operator-() const;
    // Numerator and denominator swapped, flags kept; invalid for numerator 0.
    // A negative numerator leaves a negative denominator (the value's sign is
    // still honoured by comparisons, rounding and printing).
    RationalNumber kehrwert() const;

    // Rounded to kommastellen decimal places: modus 1 toward plus infinity,
    // modus 2 toward minus infinity, any other half away from zero. An unusable
    // number comes back unchanged; a result that does not fit is invalid.
    // Throws std::runtime_error for negative kommastellen.
    RationalNumber runde(int kommastellen, int modus) const;

    // Decimal text with exactly kommastellen places after a ',', rounded as by
    // runde; "Ungueltiger Wert" for an unusable number. Throws
    // std::runtime_error for negative kommastellen (checked first).
    std::string toString(int kommastellen, int modus) const;
    // "numerator" or "numerator/denominator"; "Ungueltiger Wert" when unusable.
    std::string toString() const;

    // Integer part, truncated toward zero. Throws DivisionByZero for an
    // unusable number.
    std::int64_t toLong() const;

private:
    std::int64_t zaehler_;
    std::int64_t nenner_;
    bool gekuerzt_;
    bool wertUngueltig_;
};

// 10 to the power |n|; throws std::out_of_range when that exceeds 64 bits
// (|n| > 18).
std::int64_t zehnHoch(int n);

// Greatest common divisor of |a| and |b|; 0 when either is 0. Throws
// std::overflow_error for the one pair (-2^63, -2^63) whose divisor 2^63 has
// no signed 64-bit form.
std::int64_t ggT(std::int64_t a, std::int64_t b);

}  // namespace tamrinrules_37_0

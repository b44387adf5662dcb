#include "tamrinrules/base/RationalNumber.h"

#include <limits>

namespace tamrinrules_37_0 {

namespace {

// Every operation is carried out on 128-bit intermediates: the products of
// two 64-bit fields always fit, so the exact result is known before it is
// narrowed, and narrowing can be refused instead of wrapping.
using Breit = __int128;
using BreitU = unsigned __int128;

constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN64 = std::numeric_limits<std::int64_t>::min();

const char* const UNGUELTIG_TEXT = "Ungueltiger Wert";

BreitU betrag(Breit v) { return v < 0 ? BreitU(0) - BreitU(v) : BreitU(v); }

// Binary greatest common divisor; 0 when either argument is 0.
BreitU ggTBreit(BreitU a, BreitU b) {
    if (a == 0 || b == 0) return 0;
    int zweier = 0;
    while (((a | b) & 1) == 0) {
        a >>= 1;
        b >>= 1;
        ++zweier;
    }
    while ((a & 1) == 0) a >>= 1;
    while (b != 0) {
        while ((b & 1) == 0) b >>= 1;
        if (a > b) {
            BreitU t = a;
            a = b;
            b = t;
        }
        b -= a;
    }
    return a << zweier;
}

bool passt(Breit v) { return v >= Breit(MIN64) && v <= Breit(MAX64); }

RationalNumber ungueltig() { return RationalNumber(0, 0, true, true); }

// The value with its sign on the numerator and a positive denominator.
struct Bruch {
    Breit z;
    Breit n;
};

Bruch normiert(const RationalNumber& r) {
    Breit z = r.getZaehler();
    Breit n = r.getNenner();
    if (n < 0) {
        z = -z;
        n = -n;
    }
    return Bruch{z, n};
}

// Reduces an exact result (n > 0) and narrows it to 64 bits. A zero whose
// denominator does not fit becomes 0/1 (the value is the same); any other
// result that does not fit is invalid.
RationalNumber ausBreit(Breit z, Breit n) {
    if (n != 1) {
        BreitU g = ggTBreit(betrag(z), BreitU(n));
        if (g > 1) {
            z /= Breit(g);
            n /= Breit(g);
        }
    }
    if (z == 0 && !passt(n)) n = 1;
    if (!passt(z) || !passt(n)) return ungueltig();
    return RationalNumber(std::int64_t(z), std::int64_t(n), true, false);
}

constexpr BreitU zehnHochBreit(int n) {
    BreitU f = 1;
    for (int i = 0; i < n; ++i) f *= 10;
    return f;
}

std::string breitZuText(BreitU v) {
    if (v == 0) return "0";
    std::string text;
    while (v != 0) {
        text.insert(text.begin(), char('0' + int(v % 10)));
        v /= 10;
    }
    return text;
}

// Rounding rule shared by runde and toString: given the remainder r of the
// truncated magnitude over the denominator n, whether the magnitude moves
// one unit away from zero.
bool aufstocken(int modus, bool negativ, BreitU r, BreitU n) {
    if (modus == 1) return !negativ && r != 0;
    if (modus == 2) return negativ && r != 0;
    return 2 * r >= n;
}

// True when the reduced denominator of z/n (n > 0) divides 10^stellen, that is
// when the value is exact with that many decimal places.
bool exaktMitStellen(Breit z, Breit n, int stellen) {
    if (z == 0) return true;
    BreitU d = BreitU(n) / ggTBreit(betrag(z), BreitU(n));
    int zweier = 0, fuenfer = 0;
    while (d % 2 == 0) {
        d /= 2;
        ++zweier;
    }
    while (d % 5 == 0) {
        d /= 5;
        ++fuenfer;
    }
    return d == 1 && zweier <= stellen && fuenfer <= stellen;
}

}  // namespace

RationalNumber::RationalNumber() : zaehler_(0), nenner_(1), gekuerzt_(true), wertUngueltig_(false) {}

RationalNumber::RationalNumber(int n) : zaehler_(n), nenner_(1), gekuerzt_(true), wertUngueltig_(false) {}

RationalNumber::RationalNumber(unsigned int n)
    : zaehler_(std::int64_t(n)), nenner_(1), gekuerzt_(true), wertUngueltig_(false) {}

RationalNumber::RationalNumber(std::int64_t n) : zaehler_(n), nenner_(1), gekuerzt_(true), wertUngueltig_(false) {}

RationalNumber::RationalNumber(int zaehler, int nenner)
    : zaehler_(zaehler), nenner_(nenner), gekuerzt_(false), wertUngueltig_(false) {
    // Widened before negating: -INT_MIN does not fit into an int.
    if (nenner_ < 0) {
        zaehler_ = -zaehler_;
        nenner_ = -nenner_;
    }
    if (nenner_ == 0) {
        wertUngueltig_ = true;
        gekuerzt_ = true;
    } else {
        kuerze(true);
    }
}

RationalNumber::RationalNumber(std::int64_t zaehler, std::int64_t nenner, bool gekuerzt, bool wertUngueltig)
    : zaehler_(zaehler), nenner_(nenner), gekuerzt_(gekuerzt), wertUngueltig_(wertUngueltig || nenner == 0) {}

RationalNumber::RationalNumber(std::string_view text)
    : zaehler_(0), nenner_(1), gekuerzt_(false), wertUngueltig_(false) {
    // Digits are gathered in 128 bits up to this bound; a literal beyond it
    // cannot have a 64-bit form (after reduction) and becomes invalid.
    // Constants, so that no digit pays for a 128-bit division.
    static constexpr BreitU grenzeZehntel = zehnHochBreit(37) / 10;
    BreitU z = 0, n = 1;
    int offeneNullen = 0;  // zeros after the separator not yet applied
    bool trenner = false, negativ = false, ueberlauf = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (ueberlauf) continue;
            int ziffer = c - '0';
            if (!trenner) {
                if (z > grenzeZehntel) {
                    ueberlauf = true;
                    continue;
                }
                z = z * 10 + BreitU(ziffer);
                continue;
            }
            // Trailing zeros of the fraction do not change the value; they are
            // only applied once a later digit needs them, so that a long run of
            // them cannot overflow what reduction would remove anyway.
            if (ziffer == 0) {
                ++offeneNullen;
                continue;
            }
            for (int i = 0; i <= offeneNullen && !ueberlauf; ++i) {
                if (z > grenzeZehntel || n > grenzeZehntel) {
                    ueberlauf = true;
                } else {
                    z *= 10;
                    n *= 10;
                }
            }
            offeneNullen = 0;
            if (!ueberlauf) z += BreitU(ziffer);
        } else if (c == '.' || c == ',') {
            trenner = true;
        } else if (c == '-') {
            negativ = true;
        }
    }
    if (ueberlauf) {
        *this = ungueltig();
        return;
    }
    // A zero keeps its scale (0,00 is 0/100); for other values the pending
    // zeros cancel in the reduction, so they are applied only while they fit.
    for (; offeneNullen > 0 && z <= grenzeZehntel && n <= grenzeZehntel; --offeneNullen) {
        z *= 10;
        n *= 10;
    }
    Breit zs = negativ ? -Breit(z) : Breit(z);
    *this = ausBreit(zs, Breit(n));
}

RationalNumber::RationalNumber(const RationalNumber& other)
    : zaehler_(other.zaehler_),
      nenner_(other.nenner_),
      gekuerzt_(other.gekuerzt_),
      wertUngueltig_(other.wertUngueltig_) {
    kuerze(false);
}

RationalNumber& RationalNumber::operator=(const RationalNumber& other) {
    zaehler_ = other.zaehler_;
    nenner_ = other.nenner_;
    gekuerzt_ = other.gekuerzt_;
    wertUngueltig_ = other.wertUngueltig_;
    kuerze(false);
    return *this;
}

void RationalNumber::kuerze(bool erzwingen) {
    if (!erzwingen && gekuerzt_) return;
    if (nenner_ != 1) {
        BreitU g = ggTBreit(betrag(zaehler_), betrag(nenner_));
        if (g > 1) {
            zaehler_ = std::int64_t(Breit(zaehler_) / Breit(g));
            nenner_ = std::int64_t(Breit(nenner_) / Breit(g));
        }
    }
    gekuerzt_ = true;
}

bool RationalNumber::operator<(const RationalNumber& other) const {
    if (isUnbrauchbar() || other.isUnbrauchbar()) return false;
    Bruch a = normiert(*this), b = normiert(other);
    return a.z * b.n < b.z * a.n;
}

bool RationalNumber::operator==(const RationalNumber& other) const {
    if (isUnbrauchbar() || other.isUnbrauchbar()) return false;
    return !(*this < other) && !(other < *this);
}

bool RationalNumber::operator!=(const RationalNumber& other) const {
    if (isUnbrauchbar() || other.isUnbrauchbar()) return false;
    return !(*this == other);
}

bool RationalNumber::operator>(const RationalNumber& other) const { return other < *this; }

bool RationalNumber::operator<=(const RationalNumber& other) const {
    if (isUnbrauchbar() || other.isUnbrauchbar()) return false;
    return !(other < *this);
}

bool RationalNumber::operator>=(const RationalNumber& other) const {
    if (isUnbrauchbar() || other.isUnbrauchbar()) return false;
    return !(*this < other);
}

RationalNumber& RationalNumber::operator+=(const RationalNumber& other) {
    if (isUnbrauchbar() || other.isUnbrauchbar()) {
        wertUngueltig_ = true;
        return *this;
    }
    Bruch a = normiert(*this), b = normiert(other);
    if (a.n == b.n) {
        *this = ausBreit(a.z + b.z, a.n);
    } else {
        Breit g = Breit(ggTBreit(BreitU(a.n), BreitU(b.n)));
        *this = ausBreit(a.z * (b.n / g) + b.z * (a.n / g), b.n * (a.n / g));
    }
    return *this;
}

RationalNumber& RationalNumber::operator-=(const RationalNumber& other) {
    if (isUnbrauchbar() || other.isUnbrauchbar()) {
        wertUngueltig_ = true;
        return *this;
    }
    Bruch a = normiert(*this), b = normiert(other);
    if (a.n == b.n) {
        *this = ausBreit(a.z - b.z, a.n);
    } else {
        Breit g = Breit(ggTBreit(BreitU(a.n), BreitU(b.n)));
        *this = ausBreit(a.z * (b.n / g) - b.z * (a.n / g), b.n * (a.n / g));
    }
    return *this;
}

RationalNumber& RationalNumber::operator*=(const RationalNumber& other) {
    if (isUnbrauchbar() || other.isUnbrauchbar()) {
        wertUngueltig_ = true;
        return *this;
    }
    // The copies reduce operands that are not yet reduced.
    Bruch a = normiert(RationalNumber(*this)), b = normiert(RationalNumber(other));
    *this = ausBreit(a.z * b.z, a.n * b.n);
    return *this;
}

RationalNumber& RationalNumber::operator/=(const RationalNumber& other) {
    if (isUnbrauchbar() || other.isUnbrauchbar() || other.zaehler_ == 0) {
        wertUngueltig_ = true;
        return *this;
    }
    Bruch a = normiert(RationalNumber(*this)), b = normiert(RationalNumber(other));
    Breit z = a.z * b.n;
    Breit n = a.n * b.z;
    if (n < 0) {
        z = -z;
        n = -n;
    }
    *this = ausBreit(z, n);
    return *this;
}

RationalNumber RationalNumber::operator+(const RationalNumber& other) const {
    RationalNumber r(*this);
    r += other;
    return r;
}

RationalNumber RationalNumber::operator-(const RationalNumber& other) const {
    RationalNumber r(*this);
    r -= other;
    return r;
}

RationalNumber RationalNumber::operator*(const RationalNumber& other) const {
    RationalNumber r(*this);
    r *= other;
    return r;
}

RationalNumber RationalNumber::operator/(const RationalNumber& other) const {
    RationalNumber r(*this);
    r /= other;
    return r;
}

RationalNumber RationalNumber::abs() const {
    if (isUnbrauchbar()) return RationalNumber(*this);
    Bruch a = normiert(*this);
    return ausBreit(a.z < 0 ? -a.z : a.z, a.n);
}

RationalNumber RationalNumber::operator-() const {
    if (isUnbrauchbar()) return RationalNumber(*this);
    Bruch a = normiert(*this);
    return ausBreit(-a.z, a.n);
}

RationalNumber RationalNumber::kehrwert() const {
    return RationalNumber(nenner_, zaehler_, gekuerzt_, wertUngueltig_ || zaehler_ == 0);
}

RationalNumber RationalNumber::runde(int kommastellen, int modus) const {
    if (kommastellen < 0) {
        throw std::runtime_error(
            "Fehlerhafter Aufruf: die Methode RationalNumber::runde darf nicht mit einem negativen Wert fuer "
            "'kommastellen' aufgerufen werden.");
    }
    if (isUnbrauchbar()) return RationalNumber(*this);
    Bruch x = normiert(*this);
    bool negativ = x.z < 0;
    // Up to 19 places a * 10^k stays below 2^127. Beyond that only values that
    // are already exact at that precision can be represented at all.
    if (kommastellen > 19) {
        if (!exaktMitStellen(x.z, x.n, kommastellen)) return ungueltig();
        return x.z == 0 ? RationalNumber(0, 1, true, false) : ausBreit(x.z, x.n);
    }
    BreitU a = betrag(x.z), nenner = BreitU(x.n);
    BreitU f = zehnHochBreit(kommastellen);
    BreitU n = (a * f) / nenner;
    BreitU r = (a * f) % nenner;
    if (aufstocken(modus, negativ, r, nenner)) n += 1;
    Breit z = negativ ? -Breit(n) : Breit(n);
    return ausBreit(z, Breit(f));
}

std::string RationalNumber::toString(int kommastellen, int modus) const {
    if (kommastellen < 0) {
        throw std::runtime_error(
            "Fehlerhafter Aufruf: die Methode RationalNumber::toString darf nicht mit einem negativen Wert fuer "
            "'kommastellen' aufgerufen werden.");
    }
    if (isUnbrauchbar()) return UNGUELTIG_TEXT;
    // Long division digit by digit rounds exactly as runde does, for any
    // number of places, without an intermediate that could overflow.
    Bruch x = normiert(*this);
    bool negativ = x.z < 0;
    BreitU nenner = BreitU(x.n);
    BreitU a = betrag(x.z);
    BreitU ganz = a / nenner;
    BreitU rest = a % nenner;
    std::string stellen(std::size_t(kommastellen), '0');
    for (int i = 0; i < kommastellen; ++i) {
        rest *= 10;
        stellen[std::size_t(i)] = char('0' + int(rest / nenner));
        rest %= nenner;
    }
    if (aufstocken(modus, negativ, rest, nenner)) {
        int i = kommastellen - 1;
        for (; i >= 0 && stellen[std::size_t(i)] == '9'; --i) stellen[std::size_t(i)] = '0';
        if (i >= 0) {
            ++stellen[std::size_t(i)];
        } else {
            ++ganz;
        }
    }
    bool null = ganz == 0 && stellen.find_first_not_of('0') == std::string::npos;
    std::string text;
    if (negativ && !null) text += '-';
    text += breitZuText(ganz);
    if (kommastellen > 0) {
        text += ',';
        text += stellen;
    }
    return text;
}

std::string RationalNumber::toString() const {
    if (isUnbrauchbar()) return UNGUELTIG_TEXT;
    std::string text = std::to_string(zaehler_);
    if (nenner_ != 1) text += "/" + std::to_string(nenner_);
    return text;
}

std::int64_t RationalNumber::toLong() const {
    if (isUnbrauchbar()) {
        throw DivisionByZero("In Class RationalNumber. [Zaehler=" + std::to_string(zaehler_) +
                             ", Nenner=" + std::to_string(nenner_) + ", Gekuerzt=" + (gekuerzt_ ? "1" : "0") +
                             ", WertUngueltig=" + (wertUngueltig_ ? "1" : "0") + "]");
    }
    Breit q = Breit(zaehler_) / Breit(nenner_);
    if (!passt(q)) {
        throw std::overflow_error("In Class RationalNumber. Der ganzzahlige Anteil von " + toString() +
                                  " ist nicht als 64-Bit-Zahl darstellbar.");
    }
    return std::int64_t(q);
}

std::int64_t zehnHoch(int n) {
    if (n < -18 || n > 18) {
        throw std::out_of_range("zehnHoch: 10 hoch " + std::to_string(n < 0 ? -static_cast<long long>(n) : n) +
                                " ist nicht als 64-Bit-Zahl darstellbar.");
    }
    return std::int64_t(zehnHochBreit(n < 0 ? -n : n));
}

std::int64_t ggT(std::int64_t a, std::int64_t b) {
    BreitU g = ggTBreit(betrag(a), betrag(b));
    if (g > BreitU(MAX64)) throw std::overflow_error("ggT: der Teiler 2^63 ist nicht als 64-Bit-Zahl darstellbar.");
    return std::int64_t(g);
}

}  // namespace tamrinrules_37_0

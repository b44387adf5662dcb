/*
 * Holds the check rule of each supported country and the registry that finds a rule by its country
 * code. A rule receives the number without that code, settles length and characters first and then
 * compares a computed check value with the one in the number. The helpers report malformed text
 * through false or an empty vector, so digits may be indexed once ziffernGenau has succeeded. The
 * registry is built on the first lookup and only read afterwards, which lets threads share it
 * without a lock.
 */
#include "tamrinrules/formats/UstIdNrLaenderValidatoren.h"

#include <boost/lexical_cast.hpp>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tamrinrules/formats/DatumsParser.h"
#include "tamrinrules/formats/Pruefziffer.h"
#include "tamrinrules/formats/Uhr.h"

namespace tamrinrules_37_0 {

namespace {

using Base = UstIdNrValidatorBase;

// A text read as a whole decimal number (optional sign); false when it is not one.
template <typename T>
bool leseZahl(const std::string& text, T& zahl) {
    // Empty text, blanks and values outside the range of T also end as false. Because a sign is
    // accepted, rules that need pure digits must test them separately.
    try {
        zahl = boost::lexical_cast<T>(text);
        return true;
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
}

bool leseZahl32(const std::string& text, int& zahl) { return leseZahl<int>(text, zahl); }
bool leseZahl64(const std::string& text, std::int64_t& zahl) { return leseZahl<std::int64_t>(text, zahl); }

// The digits of a text that must consist of exactly `anzahl` digits.
bool ziffernGenau(const std::string& text, std::size_t anzahl, std::vector<int>& d) {
    if (text.size() != anzahl) {
        return false;
    }
    // getZiffern answers a non-digit with an empty vector. After true, `d` has exactly `anzahl`
    // entries; after false it may have been emptied.
    d = Base::getZiffern(text);
    return !d.empty();
}

// `d` must reach at least `ab` plus the number of weights. Digits beyond that are ignored, which
// is how the rules leave out the check digit: weights 3, 7, 1 on 1, 0, 2, 9 give 5.
int gewichtet(const std::vector<int>& d, std::initializer_list<int> gewichte, std::size_t ab = 0) {
    int summe = 0;
    std::size_t i = ab;
    for (int g : gewichte) {
        summe += g * d[i++];
    }
    return summe;
}

// The outer modulo turns 10 into 0: a sum of 37 gives 3, a sum of 40 gives 0.
int check10(int summe) { return (10 - summe % 10) % 10; }

int L(int d) { return Base::getLuhnWert(d); }

// Keeps the month two characters wide for the six-digit date texts: 4 becomes "04".
std::string zweistellig(int zahl) {
    std::string text = std::to_string(zahl);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

// The result is empty for empty text as well as for a text with a non-digit, so callers cannot
// tell the two apart.
std::vector<int> UstIdNrValidatorBase::getZiffern(const std::string& text) {
    std::vector<int> ziffern;
    ziffern.reserve(text.size());
    for (char c : text) {
        if (!isZiffer(c)) {
            return {};
        }
        ziffern.push_back(c - '0');
    }
    return ziffern;
}

// Digit sum of the doubled digit, for 0 to 9: the first term is its units digit and ziffer / 5 is
// the carried 1 from 5 upwards. 7 gives 14 and so 5; 4 gives 8.
int UstIdNrValidatorBase::getLuhnWert(int ziffer) { return (2 * ziffer) % 10 + ziffer / 5; }

bool UstIdNrValidatorBase::isGrossbuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

bool UstIdNrValidatorBase::isZiffer(char c) { return c >= '0' && c <= '9'; }

int UstIdNrValidatorBase::getModulo(const std::string& ziffern, int modulus) {
    int v = 0;
    for (char c : ziffern) {
        if (!isZiffer(c)) {
            throw boost::bad_lexical_cast();
        }
        // Reducing after every digit keeps v below the modulus, so the text may be longer than an
        // integer could hold. "123" mod 97 goes through 1 and 12 to 26.
        v = ((c - '0') + 10 * v) % modulus;
    }
    return v;
}

// AT: "U" and eight digits, the last a Luhn-type check digit.
std::string AustriaValidator::getLaenderkuerzel() const { return "AT"; }
bool AustriaValidator::validate(const std::string& t) const {
    std::vector<int> e;
    if (t.size() != 9 || t[0] != 'U' || !ziffernGenau(t.substr(1), 8, e)) {
        return false;
    }
    // The digits at odd indexes count doubled, and the fixed 4 belongs to the rule. "U12345675"
    // gives 16 + 15 + 4 = 35, which asks for 5.
    const int s = e[0] + e[2] + e[4] + e[6] + L(e[1]) + L(e[3]) + L(e[5]) + 4;
    return check10(s) == e[7];
}

// BE: ten digits starting with 0 or 1; the last two are 97 minus the first
// eight mod 97.
std::string BelgienValidator::getLaenderkuerzel() const { return "BE"; }
bool BelgienValidator::validate(const std::string& t) const {
    int erste = 0;
    int a = 0;
    int b = 0;
    if (t.size() != 10 || !leseZahl32(t.substr(0, 1), erste) || (erste != 0 && erste != 1) ||
        !leseZahl32(t.substr(0, 8), a) || !leseZahl32(t.substr(8, 2), b)) {
        return false;
    }
    // The result runs from 1 to 97, so a remainder of 0 needs 97 and not 00. 12345678 leaves 3,
    // which makes "1234567894" valid.
    return b == 97 - a % 97;
}

// GB: government departments (GD), health authorities (HA), and nine-digit
// numbers (also with a three-digit branch suffix) by the mod-97 and the
// "9755" variant.
std::string BritannienValidator::getLaenderkuerzel() const { return "GB"; }
bool BritannienValidator::validate(const std::string& t) const {
    if (t.size() == 5) {
        int n = 0;
        // The sign has to be excluded by hand, since "-12" is three characters long and reads as a
        // number.
        if (!leseZahl32(t.substr(2, 3), n) || n < 0) {
            return false;
        }
        const std::string art = t.substr(0, 2);
        return (art == "GD" && n <= 499) || (art == "HA" && n >= 500 && n <= 999);
    }
    if (t.size() == 12) {
        // The branch suffix must not be zero but takes no part in the check sum, which covers the
        // first nine digits.
        int zweig = 0;
        if (!leseZahl32(t.substr(9, 3), zweig) || zweig == 0) {
            return false;
        }
    } else if (t.size() != 9) {
        return false;
    }
    const std::string neun = t.substr(0, 9);
    int ganz = 0;
    int n = 0;
    std::vector<int> d;
    if (!leseZahl32(neun, ganz) || ganz == 0 || !ziffernGenau(neun, 9, d) || !leseZahl32(neun.substr(0, 7), n)) {
        return false;
    }
    // The weights 10 and 1 add the last two digits as one number. 1234567 gives 112, so the ending
    // 82 reaches 194 = 2 * 97, and under the variant with 55 the ending 27 does.
    const int s = gewichtet(d, {8, 7, 6, 5, 4, 3, 2, 10, 1});
    if (s % 97 == 0) {
        // Each variant has ranges of the first seven digits in which it does not count. 0123456
        // lies in a barred range of both, so no ending makes it valid.
        return !((n >= 100000 && n <= 999999) || (n >= 9490001 && n <= 9700000) || (n >= 9990001 && n <= 9999999));
    }
    if ((s + 55) % 97 == 0) {
        return !(n >= 1 && n <= 1000000);
    }
    return false;
}

// BG: nine digits (legal persons) or ten digits (person, foreigner or other
// number).
std::string BulgarienValidator::getLaenderkuerzel() const { return "BG"; }
bool BulgarienValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (ziffernGenau(t, 9, d)) {
        const int r = gewichtet(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 11;
        if (r != 10) {
            return r == d[8];
        }
        // The second row of weights applies only when the first leaves 10, which is no digit. If
        // it leaves 10 as well, the check digit is 0.
        int r2 = gewichtet(d, {3, 4, 5, 6, 7, 8, 9, 10}) % 11;
        if (r2 == 10) {
            r2 = 0;
        }
        return r2 == d[8];
    }
    if (!ziffernGenau(t, 10, d)) {
        return false;
    }
    // Digits three and four hold the month, possibly raised by 20 or 40: 5, 25 and 45 all stand
    // for May.
    const int m = 10 * d[2] + d[3];
    if ((m >= 1 && m <= 12) || (m >= 21 && m <= 32) || (m >= 41 && m <= 52)) {
        const int monat = m < 21 ? m : ((m - 21) % 20) + 1;
        if (istGueltigesDatum(t.substr(0, 2) + zweistellig(monat) + t.substr(4, 2), "yyMMdd")) {
            int r = gewichtet(d, {2, 4, 8, 5, 10, 9, 7, 3, 6}) % 11;
            if (r == 10) {
                r = 0;
            }
            if (r == d[9]) {
                return true;
            }
        }
    }
    // A ten-digit number that fails as a personal number is still tried by this rule and the next
    // one, so a wrong date alone does not reject it.
    if (gewichtet(d, {21, 19, 17, 13, 11, 9, 7, 3, 1}) % 10 == d[9]) {
        return true;
    }
    const int r = gewichtet(d, {4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11;
    // Remainder 1 would need the check digit 10.
    if (r == 1) {
        return false;
    }
    return (r == 0 ? 0 : 11 - r) == d[9];
}

std::string DaenemarkValidator::getLaenderkuerzel() const { return "DK"; }
bool DaenemarkValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 8, d) || d[0] == 0) {
        return false;
    }
    // The check digit takes part with weight 1, so the whole sum must be divisible by 11. 1234567
    // gives 106, and 4 completes it to 110.
    return gewichtet(d, {2, 7, 6, 5, 4, 3, 2, 1}) % 11 == 0;
}

std::string DeutschlandValidator::getLaenderkuerzel() const { return "DE"; }
bool DeutschlandValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 9, d) || d[0] == 0) {
        return false;
    }
    // The check receives all nine digits, the last being the check digit; the Croatian rule uses
    // the same function on eleven.
    return checkPruefzifferMod1110(t);
}

std::string EstlandValidator::getLaenderkuerzel() const { return "EE"; }
bool EstlandValidator::validate(const std::string& t) const {
    std::vector<int> d;
    // The number has to begin with "10".
    if (!ziffernGenau(t, 9, d) || d[0] != 1 || d[1] != 0) {
        return false;
    }
    // 10234567 gives 114, which asks for 6, so "102345676" is valid.
    return check10(gewichtet(d, {3, 7, 1, 3, 7, 1, 3, 7})) == d[8];
}

std::string FinnlandValidator::getLaenderkuerzel() const { return "FI"; }
bool FinnlandValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 8, d)) {
        return false;
    }
    const int r = gewichtet(d, {7, 9, 10, 5, 8, 4, 2}) % 11;
    // Remainder 1 would need the check digit 10, so no last digit can save such a number. 1234567
    // gives 153, remainder 10, and asks for 1.
    if (r == 1) {
        return false;
    }
    return (r == 0 ? 0 : 11 - r) == d[7];
}

namespace {

// Key characters of French numbers: digits, and letters without I and O.
int franzoesischerCode(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'H') {
        return c - 'A' + 10;
    }
    if (c >= 'J' && c <= 'N') {
        return c - 'J' + 18;
    }
    if (c >= 'P' && c <= 'Z') {
        return c - 'P' + 23;
    }
    return -1;
}

}  // namespace

// FR: a two-character key and the nine-digit SIREN; the key is numeric (old
// form) or holds a letter (new form).
std::string FrankreichValidator::getLaenderkuerzel() const { return "FR"; }
bool FrankreichValidator::validate(const std::string& t) const {
    if (t.size() != 11) {
        return false;
    }
    const std::string siren = t.substr(2);
    if (!getZiffern(siren).empty()) {
        int k = 0;
        // 64 bits are needed because 100 * n exceeds an int for nine digits. The number 123456789
        // asks for key 32.
        std::int64_t n = 0;
        if (leseZahl32(t.substr(0, 2), k) && leseZahl64(siren, n) && k == (100 * n + 12) % 97) {
            return true;
        }
    }
    const int c0 = franzoesischerCode(t[0]);
    const int c1 = franzoesischerCode(t[1]);
    if (c0 < 0 || c1 < 0) {
        return false;
    }
    // The two formulas number the keys without overlap: a digit and a letter run from 0 ("0A") to
    // 239 ("9Z"), and a leading letter starts at 240 ("A0"). A key of two digits has failed the
    // old rule already and is rejected here.
    int s = 0;
    if (isZiffer(t[0])) {
        if (!isGrossbuchstabe(t[1])) {
            return false;
        }
        s = c1 + 24 * c0 - 10;
    } else {
        if (!isGrossbuchstabe(t[0])) {
            return false;
        }
        s = c1 + 34 * c0 - 100;
    }
    int n = 0;
    if (!leseZahl32(siren, n)) {
        return false;
    }
    // Key "0G" gives s = 6. 123456789 leaves 5 mod 11, and 5 + 0 + 1 is 6, so "0G123456789" is
    // valid.
    return s % 11 == (n + s / 11 + 1) % 11;
}

std::string GriechenlandValidator::getLaenderkuerzel() const { return "EL"; }
bool GriechenlandValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 9, d)) {
        return false;
    }
    // The second modulo turns remainder 10 into 0. 12345678 gives 1004, remainder 3, so
    // "123456783" is valid.
    return (gewichtet(d, {256, 128, 64, 32, 16, 8, 4, 2}) % 11) % 10 == d[8];
}

namespace {

// Value of the Irish check letter; -1 for a character that never matches.
int irischerBuchstabe(char c) {
    if (c >= 'A' && c <= 'V') {
        return c - 'A' + 1;
    }
    return c == 'W' ? 0 : -1;
}

}  // namespace

// IE: seven digits and a check letter (old form with a letter in second
// place, or a ninth letter A to I that adds to the sum).
std::string IrlandValidator::getLaenderkuerzel() const { return "IE"; }
bool IrlandValidator::validate(const std::string& t) const {
    // The eighth character is read only when it exists; shorter texts fall through to the final
    // false.
    const int pruef = t.size() >= 8 ? irischerBuchstabe(t[7]) : -1;
    std::vector<int> e;
    if (t.size() == 8 && isGrossbuchstabe(t[1])) {
        // The old form is brought into the order of the new one: a 0 in front, then the five
        // digits, then the first digit. "1A23456" is summed as 0234561; the letter in second place
        // does not count.
        const std::string umgestellt = std::string("0") + t.substr(2, 5) + t[0];
        if (!ziffernGenau(umgestellt, 7, e)) {
            return false;
        }
        return gewichtet(e, {8, 7, 6, 5, 4, 3, 2}) % 23 == pruef;
    }
    if (t.size() == 8 && isZiffer(t[1])) {
        if (!ziffernGenau(t.substr(0, 7), 7, e)) {
            return false;
        }
        // 1234567 gives 112, remainder 20, and so the letter T.
        return gewichtet(e, {8, 7, 6, 5, 4, 3, 2}) % 23 == pruef;
    }
    if (t.size() == 9) {
        if (!ziffernGenau(t.substr(0, 7), 7, e) || t[8] < 'A' || t[8] > 'I') {
            return false;
        }
        // The ninth letter counts 1 to 9 with weight 9. With an A, 1234567 gives 112 + 9 = 121,
        // remainder 6, so "1234567FA" is valid.
        const int zusatz = t[8] - 'A' + 1;
        return (gewichtet(e, {8, 7, 6, 5, 4, 3, 2}) + 9 * zusatz) % 23 == pruef;
    }
    return false;
}

std::string ItalienValidator::getLaenderkuerzel() const { return "IT"; }
bool ItalienValidator::validate(const std::string& t) const {
    int amt = 0;
    if (t.size() != 11 || !leseZahl32(t.substr(7, 3), amt)) {
        return false;
    }
    // Digits eight to ten must name one of these offices, whatever the check digit says.
    if (!((amt >= 1 && amt <= 100) || amt == 120 || amt == 121 || amt == 888 || amt == 999)) {
        return false;
    }
    std::vector<int> d;
    if (!ziffernGenau(t, 11, d)) {
        return false;
    }
    // The digits at odd indexes count doubled. 1234567001 gives 16 + 17 = 33 and asks for 7.
    const int s = d[0] + d[2] + d[4] + d[6] + d[8] + L(d[1]) + L(d[3]) + L(d[5]) + L(d[7]) + L(d[9]);
    return check10(s) == d[10];
}

std::string KroatienValidator::getLaenderkuerzel() const { return "HR"; }
bool KroatienValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 11, d)) {
        return false;
    }
    return checkPruefzifferMod1110(t);
}

// LV: legal persons with a check digit, natural persons by their birth date.
std::string LettlandValidator::getLaenderkuerzel() const { return "LV"; }
bool LettlandValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 11, d)) {
        return false;
    }
    const int r = gewichtet(d, {9, 1, 4, 8, 3, 10, 2, 5, 7, 6}) % 11;
    // Remainders 0 to 3 ask for 3 - r and 5 to 10 for 14 - r: remainder 7 asks for 7. With
    // remainder 4 the first form would be negative and the second 10, so it is shut out.
    if (r != 4 && (d[10] == 3 - r || d[10] == 14 - r)) {
        return true;
    }
    int rest = 0;
    // Numbers that fail the check digit pass if their first six digits form a date; no check digit
    // is tested for them.
    return istGueltigesDatum(t.substr(0, 6), "ddMMyy") && leseZahl32(t.substr(6, 5), rest);
}

std::string LitauenValidator::getLaenderkuerzel() const { return "LT"; }
bool LitauenValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (ziffernGenau(t, 9, d)) {
        if (d[7] != 1) {
            return false;
        }
        // Either row of weights may confirm the check digit. Remainder 10 matches nothing in the
        // first row but counts as 0 in the second.
        return gewichtet(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 11 == d[8] ||
               (gewichtet(d, {3, 4, 5, 6, 7, 8, 9, 1}) % 11) % 10 == d[8];
    }
    if (ziffernGenau(t, 12, d)) {
        // In both lengths the digit before the check digit must be 1.
        if (d[10] != 1) {
            return false;
        }
        return gewichtet(d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2}) % 11 == d[11] ||
               (gewichtet(d, {3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4}) % 11) % 10 == d[11];
    }
    return false;
}

std::string LuxemburgValidator::getLaenderkuerzel() const { return "LU"; }
bool LuxemburgValidator::validate(const std::string& t) const {
    int a = 0;
    int b = 0;
    if (t.size() != 8 || !leseZahl32(t.substr(0, 6), a) || !leseZahl32(t.substr(6, 2), b)) {
        return false;
    }
    // 123456 leaves 13, so "12345613" is valid.
    return b == a % 89;
}

std::string MaltaValidator::getLaenderkuerzel() const { return "MT"; }
bool MaltaValidator::validate(const std::string& t) const {
    int a = 0;
    int b = 0;
    std::vector<int> d;
    // The lower limit also rules out a leading zero in the first six digits.
    if (t.size() != 8 || !leseZahl32(t.substr(0, 6), a) || a < 100001 || !leseZahl32(t.substr(6, 2), b) ||
        !ziffernGenau(t.substr(0, 6), 6, d)) {
        return false;
    }
    // The result runs from 1 to 37, so a remainder of 0 asks for 37. 123456 gives 151, remainder
    // 3, and asks for 34.
    return 37 - gewichtet(d, {3, 4, 6, 7, 8, 9}) % 37 == b;
}

// NL: the eleven-rule of the old numbers (with "B" before the suffix), else
// the mod-97 rule over "NL" and the part, where "+" and "*" may occur.
std::string NiederlandeValidator::getLaenderkuerzel() const { return "NL"; }
bool NiederlandeValidator::validate(const std::string& t) const {
    if (t.size() != 12) {
        return false;
    }
    const bool bKennung = t[9] == 'B';
    int k = 0;
    // A suffix of 00 fails under both rules.
    if (!leseZahl32(t.substr(10, 2), k) || k == 0) {
        return false;
    }
    // Limits just the mod-97 rule; the old rule also takes the suffixes 01 and 99.
    const bool suffix = k >= 2 && k <= 98;
    std::vector<int> d;
    if (ziffernGenau(t.substr(0, 9), 9, d)) {
        // 12345678 gives 156, remainder 2, so "123456782B01" passes by the old rule.
        const int r = gewichtet(d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
        if (r == d[8] && r != 10 && bKennung) {
            return true;
        }
    }
    std::string ziffern;
    // Letters become two digits from A = 10 to Z = 35, and "+" and "*" continue with 36 and 37.
    // The leading "NL" thus adds 2321. A lower-case letter ends the check.
    for (char c : "NL" + t) {
        if (isZiffer(c)) {
            ziffern += c;
        } else if (isGrossbuchstabe(c)) {
            ziffern += std::to_string(c - 'A' + 10);
        } else if (c == '+') {
            ziffern += "36";
        } else if (c == '*') {
            ziffern += "37";
        } else {
            return false;
        }
    }
    return getModulo(ziffern, 97) == 1 && suffix;
}

std::string PolenValidator::getLaenderkuerzel() const { return "PL"; }
bool PolenValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 10, d)) {
        return false;
    }
    const int r = gewichtet(d, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
    // Remainder 10 has no check digit: 123456789 gives 230 and so cannot be completed.
    return r != 10 && r == d[9];
}

std::string PortugalValidator::getLaenderkuerzel() const { return "PT"; }
bool PortugalValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 9, d)) {
        return false;
    }
    const int r = gewichtet(d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    // The remainders 0 and 1 both ask for 0. 12345678 gives 156, remainder 2, and asks for 9.
    return (r <= 1 ? 0 : 11 - r) == d[8];
}

std::string RumaenienValidator::getLaenderkuerzel() const { return "RO"; }
bool RumaenienValidator::validate(const std::string& t) const {
    std::vector<int> d;
    // Padding on the left keeps the check digit at index 9 and each weight on its digit for
    // shorter numbers. The length test comes first, as 10 - t.size() would wrap round for longer
    // ones.
    if (t.size() < 5 || t.size() > 10 || !ziffernGenau(std::string(10 - t.size(), '0') + t, 10, d)) {
        return false;
    }
    // "12345674" is padded to 0012345674; its sum 95 times 10 leaves 4.
    int c = (10 * gewichtet(d, {7, 5, 3, 2, 1, 7, 5, 3, 2})) % 11;
    if (c == 10) {
        c = 0;
    }
    return c == d[9];
}

std::string SchwedenValidator::getLaenderkuerzel() const { return "SE"; }
bool SchwedenValidator::validate(const std::string& t) const {
    std::vector<int> d;
    int suffix = 0;
    if (t.size() != 12 || !ziffernGenau(t.substr(0, 10), 10, d)) {
        return false;
    }
    // The digits at even indexes count doubled here. 123456789 gives 23 + 20 = 43 and asks for 7;
    // after that the suffix must be 1.
    const int s = L(d[0]) + L(d[2]) + L(d[4]) + L(d[6]) + L(d[8]) + d[1] + d[3] + d[5] + d[7];
    return check10(s) == d[9] && leseZahl32(t.substr(10, 2), suffix) && suffix == 1;
}

std::string SlowakeiValidator::getLaenderkuerzel() const { return "SK"; }
bool SlowakeiValidator::validate(const std::string& t) const {
    if (t.size() != 10) {
        return false;
    }
    const char c2 = t[2];
    if (c2 != '2' && c2 != '3' && c2 != '4' && c2 != '7' && c2 != '8' && c2 != '9') {
        return false;
    }
    // Ten digits can exceed an int. The lower bound below excludes a leading zero, and there is no
    // separate check digit: the whole number must be divisible by 11.
    std::int64_t zahl = 0;
    if (getZiffern(t).empty() || !leseZahl64(t, zahl)) {
        return false;
    }
    return zahl > 999999999 && zahl % 11 == 0;
}

std::string SlowenienValidator::getLaenderkuerzel() const { return "SI"; }
bool SlowenienValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 8, d) || d[0] == 0) {
        return false;
    }
    const int r = gewichtet(d, {8, 7, 6, 5, 4, 3, 2}) % 11;
    // Remainder 0 is rejected and remainder 1 asks for 0, unlike in the Finnish rule. 1234567
    // gives 112, remainder 2, and asks for 9.
    if (r == 0) {
        return false;
    }
    return d[7] == (r == 1 ? 0 : 11 - r);
}

namespace {

bool istEinerVon(char c, const char* zeichen) {
    for (const char* z = zeichen; *z != '\0'; ++z) {
        if (*z == c) {
            return true;
        }
    }
    return false;
}

// Uses the first seven entries only, so the digit form may pass its check digit along as e[7].
int spanischeSumme(const std::vector<int>& e) { return e[1] + e[3] + e[5] + L(e[0]) + L(e[2]) + L(e[4]) + L(e[6]); }

}  // namespace

// ES: legal persons (letter, seven digits, letter or digit), and persons and
// foreigners whose number ends in the letter of the number mod 23.
std::string SpanienValidator::getLaenderkuerzel() const { return "ES"; }
bool SpanienValidator::validate(const std::string& t) const {
    if (t.size() != 9) {
        return false;
    }
    // With the middle seven known to be digits, the number built for the mod-23 rule below cannot
    // be negative.
    for (std::size_t i = 1; i <= 7; ++i) {
        if (!isZiffer(t[i])) {
            return false;
        }
    }
    const char f = t[0];
    const char l = t[8];
    if (isGrossbuchstabe(l)) {
        if ((f >= 'A' && f <= 'H') || istEinerVon(f, "NPQRSW")) {
            std::vector<int> e;
            if (!ziffernGenau(t.substr(1, 7), 7, e)) {
                return false;
            }
            // Runs from 1 to 10 and so gives the letters A to J. 1234567 sums to 26, hence n = 4
            // and "A1234567D"; the digit form of the same number ends in 4.
            const int n = 10 - spanischeSumme(e) % 10;
            return l == 'A' + n - 1;
        }
        std::string text;
        // The leading letter is dropped for K, L, M and X but becomes a digit for Y and Z, so the
        // same seven digits lead to different letters.
        if (istEinerVon(f, "KLMX")) {
            text = t.substr(1, 7);
        } else if (f == 'Y') {
            text = "1" + t.substr(1, 7);
        } else if (f == 'Z') {
            text = "2" + t.substr(1, 7);
        } else if (isZiffer(f)) {
            text = t.substr(0, 8);
        } else {
            return false;
        }
        int n = 0;
        if (!leseZahl32(text, n)) {
            return false;
        }
        // The order of the letters is the rule: the index is the number mod 23. X1234567 leaves 19
        // and needs L.
        static const char buchstaben[] = "TRWAGMYFPDXBNJZSQVHLCKE";
        return l == buchstaben[n % 23];
    }
    if (isZiffer(l) && ((f >= 'A' && f <= 'H') || istEinerVon(f, "JUV"))) {
        std::vector<int> e;
        if (!ziffernGenau(t.substr(1, 8), 8, e)) {
            return false;
        }
        return check10(spanischeSumme(e)) == e[7];
    }
    return false;
}

// CZ: legal persons (eight digits), persons by birth number (nine or ten
// digits) and the special numbers starting with 6.
std::string TschechienValidator::getLaenderkuerzel() const { return "CZ"; }
bool TschechienValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (t.size() == 8) {
        if (!ziffernGenau(t, 8, d) || d[0] == 9) {
            return false;
        }
        // Remainder 0 asks for 1 and remainder 1 for 0. 1234567 gives 112, remainder 2, and asks
        // for 9.
        return (11 - gewichtet(d, {8, 7, 6, 5, 4, 3, 2}) % 11) % 10 == d[7];
    }
    const auto geburtsdatum = [&t](int m) {
        // Women's birth numbers carry the month plus 50, so 55 stands for May.
        const int monat = m <= 12 ? m : m - 50;
        return istGueltigesDatum(t.substr(0, 2) + zweistellig(monat) + t.substr(4, 2), "yyMMdd");
    };
    if (t.size() == 9) {
        int y = 0;
        int m = 0;
        int rest = 0;
        // Nine-digit birth numbers have no check digit and are taken for the years up to 53. What
        // fails here may still be a special number starting with 6.
        if (leseZahl32(t.substr(0, 2), y) && y <= 53 && leseZahl32(t.substr(2, 2), m) &&
            leseZahl32(t.substr(6, 3), rest) && geburtsdatum(m)) {
            return true;
        }
        std::vector<int> e;
        // The leading 6 is left out of the sum, so the weights fall on the seven digits after it
        // and e[7] is the check digit.
        if (t[0] != '6' || !ziffernGenau(t.substr(1, 8), 8, e)) {
            return false;
        }
        const int r = gewichtet(e, {8, 7, 6, 5, 4, 3, 2}) % 11;
        if (r == 0) {
            return e[7] == 8;
        }
        if (r == 1) {
            return e[7] == 9;
        }
        return e[7] == r - 2;
    }
    if (t.size() == 10) {
        std::int64_t zahl = 0;
        int y = 0;
        int m = 0;
        if (!ziffernGenau(t, 10, d) || !leseZahl64(t, zahl) || zahl % 11 != 0 || !leseZahl32(t.substr(0, 2), y) ||
            !leseZahl32(t.substr(2, 2), m)) {
            return false;
        }
        const int aktuellesJahr = static_cast<int>(getAktuellesDatum().year()) % 100;
        // Ten-digit numbers belong to the years from 54 on or to this century up to the current
        // year. With a clock set to 2018, 19 to 53 are rejected, so the result depends on the
        // installed clock.
        if (y > aktuellesJahr && y < 54) {
            return false;
        }
        return geburtsdatum(m);
    }
    return false;
}

std::string UngarnValidator::getLaenderkuerzel() const { return "HU"; }
bool UngarnValidator::validate(const std::string& t) const {
    std::vector<int> d;
    if (!ziffernGenau(t, 8, d)) {
        return false;
    }
    // 1234567 gives 144 and asks for 6.
    return check10(gewichtet(d, {9, 7, 3, 1, 9, 7, 3})) == d[7];
}

std::string ZypernValidator::getLaenderkuerzel() const { return "CY"; }
bool ZypernValidator::validate(const std::string& t) const {
    std::vector<int> d;
    // Numbers that begin with "12" are rejected.
    if (t.size() != 9 || !ziffernGenau(t.substr(0, 8), 8, d) || (d[0] == 1 && d[1] == 2)) {
        return false;
    }
    // The digits at even indexes count with their table value. 10345678 gives 37 + 18 = 55,
    // remainder 3, and so the letter D.
    static const int tabelle[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    const int s = tabelle[d[0]] + tabelle[d[2]] + tabelle[d[4]] + tabelle[d[6]] + d[1] + d[3] + d[5] + d[7];
    return t[8] == 'A' + s % 26;
}

namespace {

// Owns the validators; deleted at unload through their virtual destructors.
struct UstIdNrRegistry {
    std::map<std::string, IUstIdNrValidator*> validatoren;

    UstIdNrRegistry() {
        const auto add = [this](IUstIdNrValidator* v) {
            // Holds the validator until the map has it, so an exception in emplace does not leak
            // it. Each country code may be added just once, because emplace ignores a second
            // entry.
            std::unique_ptr<IUstIdNrValidator> halter(v);
            validatoren.emplace(v->getLaenderkuerzel(), v);
            halter.release();
        };
        add(new AustriaValidator);
        add(new BelgienValidator);
        add(new BritannienValidator);
        add(new BulgarienValidator);
        add(new DaenemarkValidator);
        add(new DeutschlandValidator);
        add(new EstlandValidator);
        add(new FinnlandValidator);
        add(new FrankreichValidator);
        add(new GriechenlandValidator);
        add(new IrlandValidator);
        add(new ItalienValidator);
        add(new KroatienValidator);
        add(new LettlandValidator);
        add(new LitauenValidator);
        add(new LuxemburgValidator);
        add(new MaltaValidator);
        add(new NiederlandeValidator);
        add(new PolenValidator);
        add(new PortugalValidator);
        add(new RumaenienValidator);
        add(new SchwedenValidator);
        add(new SlowakeiValidator);
        add(new SlowenienValidator);
        add(new SpanienValidator);
        add(new TschechienValidator);
        add(new UngarnValidator);
        add(new ZypernValidator);
    }
    ~UstIdNrRegistry() {
        for (auto& eintrag : validatoren) {
            delete eintrag.second;
        }
    }
    // A copy would delete the same validators a second time.
    UstIdNrRegistry(const UstIdNrRegistry&) = delete;
    UstIdNrRegistry& operator=(const UstIdNrRegistry&) = delete;
};

}  // namespace

const std::map<std::string, IUstIdNrValidator*>& getUstIdNrValidatoren() {
    // Callers receive pointers that the registry owns; they must not delete them or use them after
    // static destruction.
    static const UstIdNrRegistry registry;
    return registry.validatoren;
}

const IUstIdNrValidator* findUstIdNrValidator(const std::string& laenderkuerzel) {
    const auto& validatoren = getUstIdNrValidatoren();
    const auto it = validatoren.find(laenderkuerzel);
    // An unknown code gives null, which the callers have to test before validate.
    return it == validatoren.end() ? nullptr : it->second;
}

}  // namespace tamrinrules_37_0

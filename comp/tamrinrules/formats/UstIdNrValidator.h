// The VAT-number rule of one EU member state and the process-wide registry of
// the 28 rules, keyed by the country code ("EL" for Greece, "GB" for the United
// Kingdom).
//
// A rule receives the country part (the number without its two-letter code)
// and answers whether it is valid. The registry is built on first use under
// thread-safe static initialisation, owns its validators and is read-only
// afterwards; the validators hold no state and never throw.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tamrinrules_37_0 {

class IUstIdNrValidator {
public:
    virtual ~IUstIdNrValidator() = default;
    virtual bool validate(const std::string& laenderteil) const = 0;
    virtual std::string getLaenderkuerzel() const = 0;
};

// Operations the country rules share.
class UstIdNrValidatorBase {
public:
    // The value of each character; empty when any character is not a decimal
    // digit, and for the empty text.
    static std::vector<int> getZiffern(const std::string& text);
    // The digit sum of 2 * d: (2 * d) mod 10 + d div 5.
    static int getLuhnWert(int ziffer);
    static bool isGrossbuchstabe(char c);
    static bool isZiffer(char c);
    // The remainder of a digit text by m, computed digit by digit (0 for the
    // empty text). Throws boost::bad_lexical_cast for a character that is not
    // a digit.
    static int getModulo(const std::string& ziffern, int modulus);
};

// Country code to validator, in byte order of the codes. The map owns the
// validators for the life of the process.
const std::map<std::string, IUstIdNrValidator*>& getUstIdNrValidatoren();

// The validator registered under exactly that code, or null.
const IUstIdNrValidator* findUstIdNrValidator(const std::string& laenderkuerzel);

}  // namespace tamrinrules_37_0

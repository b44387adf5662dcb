// Verifiers of identifiers with international rules: the bank identifier code
// (BIC), the international bank account number (IBAN, ISO 13616 check digits)
// and the EU registration number (a numeric country code and a weighted check
// digit). None reads the definition data; their conversions keep the value.
//
//   BICVerifier                   101 syntax, 102 country not supported
//   IBANVerifier                  601 syntax, 602 country not supported,
//                                 603 country structure, 604 check digits
//   RegistrierungsnummerVerifier  1301 length, 1302 syntax, 1303 country code,
//                                 1304 check digit
//
// One instance per class (getInstance); constant after construction, safe on
// any thread; never throws for any value.
#pragma once

#include <set>
#include <string>

#include "tamrinrules/formats/IFeldtypVordefiniert.h"

namespace tamrinrules_37_0 {

class BICVerifier : public IFeldtypVordefiniert {
public:
    static const BICVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class IBANVerifier : public IFeldtypVordefiniert {
public:
    static const IBANVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class RegistrierungsnummerVerifier : public IFeldtypVordefiniert {
public:
    static const RegistrierungsnummerVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;

private:
    RegistrierungsnummerVerifier();

    // The numeric country codes of ISO 3166-1 in force in 2018, and "530".
    std::set<std::string> laendercodes;
};

}  // namespace tamrinrules_37_0

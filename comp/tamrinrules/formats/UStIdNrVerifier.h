// Verifiers of VAT identification numbers: UStIdNrVerifier takes a number with
// its two-letter country code, checks the common syntax and the length of the
// country part and hands the part to its country's rule; DeutscheUStIdNrVerifier
// takes the nine digits of a German number without the code.
//
//   UStIdNrVerifier          901 syntax, 902 German part not 9 characters,
//                            903 part shorter than 5, 904 longer than 12,
//                            905 country rule failed or country unknown
//   DeutscheUStIdNrVerifier  1101 length, 1102 syntax, 1103 check digit
//
// One instance per class (getInstance); stateless, safe on any thread; never
// throws for any value. Neither reads the definition data.
#pragma once

#include <string>

#include "tamrinrules/formats/IFeldtypVordefiniert.h"

namespace tamrinrules_37_0 {

class UStIdNrVerifier : public IFeldtypVordefiniert {
public:
    static const UStIdNrVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class DeutscheUStIdNrVerifier : public IFeldtypVordefiniert {
public:
    static const DeutscheUStIdNrVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

}  // namespace tamrinrules_37_0

// The verifiers of the predefined field types whose check stands alone: short
// dates, e-mail addresses, country codes and tax-office numbers known to the
// host, identification numbers, procedure codes and the keys of the family
// benefits offices. Each answers 0 or the error id of its first failing step:
//
//   DatumMMJJVerifier, DatumTTMMJJVerifier   401
//   EMailVerifier                            501
//   LaenderkuerzelVerifier                   801  (0 without definition data)
//   BundesfinanzamtsnummerVerifier           201, 202 (0 without definition data)
//   IdNrVerifier                             703 length, 701 syntax,
//                                            702 digit distribution, 704 check
//                                            digit, 705 test number (first digit 0)
//   VerfahrenskennungVerifier                1201, 1202, 1203
//   FAMKASchluesselVerifier                  1401, 1402
//   FAMKASchluesselNumerischVerifier         1501, 1502
//
// One instance per class (getInstance); stateless, safe on any thread; never
// throws for any value. Lengths are byte lengths.
#pragma once

#include <string>

#include "tamrinrules/formats/IFeldtypVordefiniert.h"

namespace tamrinrules_37_0 {

class DatumMMJJVerifier : public IFeldtypVordefiniert {
public:
    static const DatumMMJJVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class DatumTTMMJJVerifier : public IFeldtypVordefiniert {
public:
    static const DatumTTMMJJVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class EMailVerifier : public IFeldtypVordefiniert {
public:
    static const EMailVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class LaenderkuerzelVerifier : public IFeldtypVordefiniert {
public:
    static const LaenderkuerzelVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class BundesfinanzamtsnummerVerifier : public IFeldtypVordefiniert {
public:
    static const BundesfinanzamtsnummerVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class IdNrVerifier : public IFeldtypVordefiniert {
public:
    static const IdNrVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;

    // The digit distribution of the first ten digits: exactly one digit occurs
    // twice, or three times but not three times in a row; every other digit at
    // most once.
    static bool checkIdNrVerteilung(const std::string& wert);
};

class VerfahrenskennungVerifier : public IFeldtypVordefiniert {
public:
    static const VerfahrenskennungVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class FAMKASchluesselVerifier : public IFeldtypVordefiniert {
public:
    static const FAMKASchluesselVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

class FAMKASchluesselNumerischVerifier : public IFeldtypVordefiniert {
public:
    static const FAMKASchluesselNumerischVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

}  // namespace tamrinrules_37_0

// Verifiers of German tax numbers against the host's definition data.
//
// The internal form is thirteen digits: two of the Land, two more that
// complete the four-digit tax-office number, "0", the district, the
// distinguishing number and a check digit. The display form is the number as
// the Land writes it, followed by "@" and the two Land digits
// (for example "21/815/08150@28" for Land 28).
//
//   SteuernummerVerifier        1001 syntax, 1002 tax office, 1003 district,
//                               1004 negative pattern, 1005 check digit
//   BundessteuernummerVerifier  301 (federal numbers, "91160" and 8 digits)
//
// Without definition data every value of the right syntax is valid (and the
// federal verifier accepts anything). Both instances are shared by all threads;
// the display-pattern cache of SteuernummerVerifier is guarded by its own mutex.
//
// Throws std::runtime_error: a conversion without definition data, a display
// value without "@" (convertToInternal), a negative pattern that does not
// compile, a factor or summand list whose length is not 12, a Land or
// procedure for which the definition data return no record, and whatever the
// definition data raise inside verify.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "tamrinrules/formats/IFeldtypVordefiniert.h"
#include "tamrinrules/formats/Regex.h"

namespace tamrinrules_37_0 {

class IFormatierung;

class SteuernummerVerifier : public IFeldtypVordefiniert {
public:
    static const SteuernummerVerifier& getInstance();

    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;

    // Display form ("...@LL") to internal form: (internal form, "") or
    // (value, tax-number message).
    std::pair<std::string, std::string> convertToInternal(const std::string& wert,
                                                          const IDefdatenSteuernummer* defdaten) const override;
    // Internal form to display form: (display form, "") or
    // (value, "Konvertiere nur gültige Steuernummmern.") for an invalid value.
    std::pair<std::string, std::string> convertToDisplay(const std::string& wert,
                                                         const IDefdatenSteuernummer* defdaten) const override;

    // The tax-number message when verify gives 1001 to 1005, else "".
    std::string getFehlertext(const std::string& wert, const IDefdatenSteuernummer* defdaten) const;

    // The check shared with the federal verifier: the value must match the
    // pattern (groups 1 and 2, when present, give the tax office), the office
    // must be known (flag), then district, negative patterns and check digit.
    static int checkSteuernummer(const std::string& wert, const IDefdatenSteuernummer* defdaten, const Regex& muster,
                                 bool finanzamtBekannt);

private:
    SteuernummerVerifier() = default;

    // The checks after the form: office known (flag), then district,
    // negative patterns and check digit; `finanzamt` is -1 without office.
    static int pruefeGeformte(const std::string& wert, const IDefdatenSteuernummer& defdaten, int finanzamt,
                              bool finanzamtBekannt);

    // The compiled display pattern of a Land's formatting, from the cache.
    const Regex& getDisplayPattern(const IFormatierung& formatierung) const;

    mutable std::mutex lock;
    mutable std::map<std::string, Regex> patternCache;
};

class BundessteuernummerVerifier : public IFeldtypVordefiniert {
public:
    static const BundessteuernummerVerifier& getInstance();
    int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const override;
};

}  // namespace tamrinrules_37_0

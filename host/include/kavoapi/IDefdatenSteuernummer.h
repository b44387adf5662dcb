#pragma once
// The host's tax-number definition data as the formal field checks read them:
// which tax offices exist, how each Land writes its tax numbers, which numbers
// are excluded and which check-digit procedure applies.
//
// The checks receive a `const IDefdatenSteuernummer*` (null when a run has
// none) and never own it. Every operation is const towards the caller, but an
// implementation may keep one record per operation and refill it on the next
// call of the same operation: a returned pointer or reference stays valid
// until that next call or the end of the object, so read a record (or copy a
// list) before asking again. An object is used by one thread at a time.
// An operation may throw std::runtime_error where the host has no answer for
// a Land or office it does not know.

#include <string>
#include <utility>
#include <vector>

namespace tamrinrules_37_0 {

// How one Land writes its tax numbers in display form: prefix, office digits,
// separator 1, district, separator 2, distinguishing number, separator 3,
// check digit. Prefix and separators are pattern text where the checks build
// a pattern from them.
class IFormatierung {
public:
    virtual ~IFormatierung() = default;
    // Digits of the district number.
    virtual int getStellenBezirk() const = 0;
    // Digits of the tax-office number written in the display form.
    virtual int getStellenFinanzamt() const = 0;
    // Digits of the whole display form (prefix digits included).
    virtual int getStellenGesamt() const = 0;
    // Digits of the distinguishing number.
    virtual int getStellenUnterscheidungsnummer() const = 0;
    // Text before the office digits.
    virtual const std::string& getPraefix() const = 0;
    // Between office digits and district.
    virtual const std::string& getTrenner1() const = 0;
    // Between district and distinguishing number.
    virtual const std::string& getTrenner2() const = 0;
    // Between distinguishing number and check digit.
    virtual const std::string& getTrenner3() const = 0;
};

// The postal address of one tax office; the texts are copied as the host gives
// them.
class IFinanzamtAdresse {
public:
    virtual ~IFinanzamtAdresse() = default;
    virtual const std::string& getStrasse() const = 0;
    virtual const std::string& getPlz() const = 0;
    virtual const std::string& getOrt() const = 0;
    virtual const std::string& getBezeichnung() const = 0;
};

// One check-digit procedure. The names the checks know are "11er-Verfahren",
// "2er-Verfahren", "modifiziertes 11er-Verfahren" and "11er-Verfahren-NRW";
// each expects twelve factors, the "2er-Verfahren" also twelve summands.
class IPruefziffernverfahrenDefinition {
public:
    virtual ~IPruefziffernverfahrenDefinition() = default;
    virtual const std::string& getName() const = 0;
    virtual const std::vector<int>& getFaktoren() const = 0;
    virtual const std::vector<int>& getSummanden() const = 0;
};

class IDefdatenSteuernummer {
public:
    virtual ~IDefdatenSteuernummer() = default;

    // The formatting record of a Land, given by the first two digits of the
    // thirteen-digit form (for example 28, or 91 to 99 where the Land's office
    // numbers begin with a single digit).
    virtual const IFormatierung* getFormatierung(int landNummer) const = 0;

    // Whether the four-digit tax-office number (leading zeros dropped) exists.
    virtual bool isFinanzamtBekannt(int finanzamtNummer) const = 0;

    // The check-digit procedure for a number of that Land, office and
    // district. A federal tax number asks with office number -1.
    virtual const IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int landNummer, int finanzamtNummer,
                                                                             int bezirkNummer) const = 0;

    virtual const IFinanzamtAdresse* getFinanzamtAdresse(int finanzamtNummer) const = 0;

    // The receiving office of a Land's declarations.
    virtual std::string getEmpfaengerFuerLand(int landNummer) const = 0;

    // Excluded numbers of a Land: the first text of each pair is a pattern
    // matched against the whole thirteen-digit form.
    virtual const std::vector<std::pair<std::string, std::string>>& getNegativmuster(int landNummer) const = 0;

    // Whether a country code is known to the host.
    virtual bool isLaenderkuerzelBekannt(const std::string& laenderkuerzel) const = 0;
};

}  // namespace tamrinrules_37_0

#pragma once
// The host's services object handed to a processing run and to a print run:
// the tax-number definition data (formats per Land, tax offices, check-digit
// procedures, negative patterns, country codes), the print form of a tax
// number, the receiving office of a Land and the Telenummer exclusions.
//
// The object belongs to the host; the plug-in never deletes it. All
// operations are const, safe from any thread and never throw.
//
// A "Land number" is the first two digits of the thirteen-digit tax number,
// which are also the first two digits of the four-digit tax-office number
// (28 Baden-Wuerttemberg; 91 to 99 Bayern, 51 to 59 Nordrhein-Westfalen,
// whose office numbers start with a single digit).

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kavo::plugin2::iface {

// How a Land writes its tax numbers: prefix, office digits, separator 1,
// district, separator 2, distinguishing number, separator 3, check digit.
class IHostFormatierung {
public:
    virtual ~IHostFormatierung() = default;
    virtual int getStellenBezirk() const = 0;
    virtual int getStellenFinanzamt() const = 0;
    // Digits of the whole regional form, prefix digits included.
    virtual int getStellenGesamt() const = 0;
    virtual int getStellenUnterscheidungsnummer() const = 0;
    virtual const std::string& getPraefix() const = 0;
    virtual const std::string& getTrenner1() const = 0;
    virtual const std::string& getTrenner2() const = 0;
    virtual const std::string& getTrenner3() const = 0;
};

// A check-digit procedure: its name, twelve factors and, for the
// "2er-Verfahren", twelve summands, one per digit d0 to d11 of the
// thirteen-digit form.
class IHostPruefziffernverfahren {
public:
    virtual ~IHostPruefziffernverfahren() = default;
    virtual const std::string& getName() const = 0;
    virtual const std::vector<int>& getFaktoren() const = 0;
    virtual const std::vector<int>& getSummanden() const = 0;
};

class IHostServices {
public:
    virtual ~IHostServices() = default;

    // A new record the caller deletes; never null. For a Land the host does
    // not know, every count is 0 and every text empty.
    virtual IHostFormatierung* createFormatierung(int landNummer) const = 0;

    // Whether the four-digit tax-office number (leading zeros dropped) exists.
    virtual bool isGueltigeFinanzamtsnummer(int finanzamtNummer) const = 0;

    // A new record the caller deletes; never null. A federal tax number asks
    // with office number -1. Where the host knows no procedure the name is
    // empty and both lists are empty.
    virtual IHostPruefziffernverfahren* createPruefziffernverfahren(int landNummer, int finanzamtNummer,
                                                                    int bezirkNummer) const = 0;

    // The tax office given by its number as text (four digits). Address kind
    // 0 is the street address. Returns 0 and fills the five texts (the name in
    // two parts, street, postcode, town), or another code and leaves them.
    virtual int getFinanzamtAdresse(const std::string& finanzamtNummer, std::string& name1, std::string& name2,
                                    std::string& strasse, std::string& plz, std::string& ort, int adressArt) const = 0;

    // The receiving office of a Land's declarations (its two-letter code);
    // empty for a Land the host does not know.
    virtual std::string getEmpfaengerFuerLand(int landNummer) const = 0;

    // Excluded tax numbers of a Land: the first text of each pair is a pattern
    // that must match the whole thirteen-digit form, the second says why.
    virtual std::vector<std::pair<std::string, std::string>> getNegativmuster(int landNummer) const = 0;

    // Whether the host knows the country code (two upper-case letters).
    virtual bool isLaenderkuerzelBekannt(const std::string& laenderkuerzel) const = 0;

    // The Land's print form of a thirteen-digit tax number, for example
    // "181/815/08155" for 9181081508155. Returns 0 and sets `druckform`, or
    // another code and leaves it.
    virtual int getDrucksteuernummer(const std::string& steuernummer, std::string& druckform) const = 0;

    // Texts that must not occur in a generated Telenummer.
    virtual std::set<std::string> getTelenummerAusschluesse() const = 0;
};

}  // namespace kavo::plugin2::iface

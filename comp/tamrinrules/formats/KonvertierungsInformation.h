// The display information of a run digested for one field: the decimal
// separators (the field's own and the one the supplier uses), the supplier's
// texts of the true and false values ("null" when none), the switches for
// converting tax numbers and enumeration values, and the date display to
// which every date question is forwarded.
//
// With an empty display information nothing is converted: the date
// conversions hand the value back as it came and getDarstellungsMuster the
// pattern unchanged.
//
// A value type, immutable after construction; any thread may use it.
//
// Throws: the constructor UngueltigeDarstellungsInformationException
// "Ungueltiger Dezimaltrenner '<value>' in Darstellungsinformation." for a
// "DezimalTrenner" other than "." or ",", and the date display's exceptions
// unchanged. The date conversions pass on what the date display raises.
#pragma once

#include <string>

#include "tamrinrules/base/DarstellungsInformation.h"
#include "tamrinrules/formats/DatumsDarstellung.h"
#include "tamrinrules/formats/UngueltigeDarstellungsInformationException.h"

namespace tamrinrules_37_0 {

class KonvertierungsInformation {
public:
    // `standardJahr` completes dates without year (the data kind's "VZ", or 2000).
    KonvertierungsInformation(char dezimalTrennerIntern, const DarstellungsInformation& darstellung, int standardJahr);

    bool isKonvertiereSteuernummer() const { return konvertiereSteuernummer_; }
    bool isKonvertiereEnumerationen() const { return konvertiereEnumerationen_; }
    bool isDezimalTrennerGesetzt() const { return dezimalTrennerGesetzt_; }
    char getDezimalTrennerIntern() const { return dezimalTrennerIntern_; }
    char getDezimalTrennerDarstellung() const { return dezimalTrennerDarstellung_; }
    bool isDezimalTrennerUngleichPunkt() const { return dezimalTrennerDarstellung_ != '.'; }
    // "null" when the display information names no text.
    const std::string& getWertWahr() const { return wertWahr_; }
    const std::string& getWertFalsch() const { return wertFalsch_; }
    const std::string& getDarstellungsWert(const std::string& key) const { return darstellung_.getWert(key); }
    const DarstellungsInformation& getDarstellungsInformation() const { return darstellung_; }
    const DatumsDarstellung& getDatumsDarstellung() const { return datumsDarstellung_; }

    // Date questions (see DatumsDarstellung).
    std::string getDarstellungsMuster(const std::string& muster) const;
    bool isTrennerAmEndeErlaubt(const std::string& muster) const;
    std::string getDatumBereichTrenner(const std::string& internerTrenner) const;
    bool isDatumNullenOptional(const std::string& muster) const;
    int getMinLaengeDatum(const std::string& muster) const;
    int getMaxLaengeDatum(const std::string& muster) const;
    int getMinLaengeDatumBereich(const std::string& muster, const std::string& internerTrenner) const;
    int getMaxLaengeDatumBereich(const std::string& muster, const std::string& internerTrenner) const;

    // Date conversions; each returns the value unchanged when the display
    // information is empty. Single dates are completed with the default year.
    std::string datumInDarstellung(const std::string& wert, const std::string& muster, bool teilbekannt) const;
    std::string datumInIntern(const std::string& wert, const std::string& muster, bool teilbekannt) const;
    std::string datumBereichInDarstellung(const std::string& wert, const std::string& muster,
                                          const std::string& internerTrenner, const int* jahreswechselArt) const;
    std::string datumBereichInIntern(const std::string& wert, const std::string& muster,
                                     const std::string& internerTrenner, const int* jahreswechselArt) const;

private:
    DarstellungsInformation darstellung_;
    DatumsDarstellung datumsDarstellung_;
    bool konvertiereSteuernummer_;
    bool konvertiereEnumerationen_;
    bool dezimalTrennerGesetzt_;
    std::string wertWahr_;
    std::string wertFalsch_;
    char dezimalTrennerIntern_;
    char dezimalTrennerDarstellung_;
};

// The regular-expression text of an allowed decimal separator: "\." for
// index 0 (the point), "," for index 1 (the comma).
std::string getDezimalTrennerMuster(int index);

// The decimal text of an integer in the classic locale: no grouping, a
// leading '-' for negative values.
std::string formatiereGanzzahl(int zahl);

}  // namespace tamrinrules_37_0

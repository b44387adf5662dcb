// How the supplier of the data shows dates: the separator between day, month
// and year ("DatumTrenner"), the order of the parts ("DatumReihenfolge": JMT,
// JTM, MTJ, MJT, TMJ or TJM), whether day and month may lose their leading
// zero ("DatumNullenOptional" = "j") and the separator between the two dates of
// a range ("DatumBereichTrenner"). From these a field's internal pattern gets
// its display pattern, its display lengths and the conversions of a value.
//
//   order "JMT", separator "-", range separator "/":
//     getDarstellungsMuster("dd.MM.yyyy")                    -> "yyyy-MM-dd"
//     datumInDarstellung("24.12.2018", "dd.MM.yyyy", ..)    -> "2018-12-24"
//     datumInDarstellung("00.05.2018", "dd.MM.yyyy", true, ..) -> "2018-05-00"
//   order "TMJ", separator ".":
//     getDarstellungsMuster("dd.MM.")                        -> "dd.MM"
//     datumInIntern("24.12", "dd.MM.", false, 2018)           -> "24.12."
//
// A value type, immutable after construction; any thread may use it.
//
// Throws: the constructor UngueltigeDarstellungsInformationException for
// contradicting keys. The conversions do not check values: a value that does
// not match its pattern converts as 1970-01-01; the date library's
// std::out_of_range for a part outside the calendar and the parser's
// std::runtime_error (a range half that does not parse while a year-change
// rule is set) pass to the caller.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tamrinrules/base/DarstellungsInformation.h"
#include "tamrinrules/formats/DatumsParser.h"

namespace tamrinrules_37_0 {

class DatumsDarstellung {
public:
    DatumsDarstellung(const DarstellungsInformation& darstellung, int standardJahr);

    // The display pattern of an internal pattern; unchanged for a time
    // pattern ("HH") and when no order is given.
    std::string getDarstellungsMuster(const std::string& muster) const;
    // Whether a value along this pattern may end with the date separator:
    // separator ".", day and month but no year, day before month.
    bool isTrennerAmEndeErlaubt(const std::string& muster) const;
    // The range separator, or the internal one when none is given.
    std::string getDatumBereichTrenner(const std::string& internerTrenner) const;
    // Whether day and month of the pattern may be written without leading zero.
    bool isNullenOptional(const std::string& muster) const;

    int getMinLaengeDatum(const std::string& muster) const;
    int getMaxLaengeDatum(const std::string& muster) const;
    int getMinLaengeDatumBereich(const std::string& muster, const std::string& internerTrenner) const;
    int getMaxLaengeDatumBereich(const std::string& muster, const std::string& internerTrenner) const;

    // One date between display and internal form; `teilbekannt` keeps unknown
    // parts ("00", "0000") as they are; `jahr` completes a pattern without year.
    std::string datumInIntern(const std::string& wert, const std::string& muster, bool teilbekannt, int jahr) const;
    std::string datumInDarstellung(const std::string& wert, const std::string& muster, bool teilbekannt,
                                   int jahr) const;

    // A range between display and internal form; the year-change rule (0, 1,
    // 2) decides the years of halves without year; null reads as 0.
    std::string datumBereichInIntern(const std::string& wert, const std::string& muster,
                                     const std::string& internerTrenner, const int* jahreswechselArt) const;
    std::string datumBereichInDarstellung(const std::string& wert, const std::string& muster,
                                          const std::string& internerTrenner, const int* jahreswechselArt) const;

    const std::string& getDatumTrenner() const { return datumTrenner_; }
    const std::vector<Datumsbestandteil>& getReihenfolge() const { return reihenfolge_; }
    int getStandardJahr() const { return standardJahr_; }

private:
    std::string datumTrenner_;
    std::string bereichTrenner_;
    std::vector<Datumsbestandteil> reihenfolge_;
    bool nullenOptional_;
    int standardJahr_;
};

// Helpers of the conversions that the date formats and the date operations
// of the rule context share.

// Aligns a trailing separator between value and pattern: when one ends with
// the pattern's first separator and the other does not, the other gets it.
void gleicheTrennerAmEndeAn(MusterWert& datum);

// Adds the year to a pattern with day and month but no year (and no hour):
// the pattern's first separator unless it already ends with it, then "yyyy"
// and the year's digits.
void fuegeStandardJahrHinzu(MusterWert& datum, int jahr);

// The two halves of a range value: before and after the first separator; with
// an empty separator the value is cut in the middle. Without the separator the
// second half is empty.
std::pair<std::string, std::string> teileDatumBereich(const std::string& wert, const std::string& trenner);

// The years of the two halves of a range along a pattern without year: both
// the default year, unless the end lies before the start (halves completed
// with the year 2000 and parsed with value checks), when rule 2 moves the start
// into the year before and rule 1 the end into the year after. Throws the
// parser's std::runtime_error for a half that does not parse while a rule is set.
std::pair<int, int> getJahreDerBereichshaelften(const std::string& anfang, const std::string& ende,
                                                const std::string& muster, bool trennerAmEnde, int standardJahr,
                                                int jahreswechselArt);

}  // namespace tamrinrules_37_0

// Dates held as text together with their pattern: reading such a pair into a
// point in time, writing a point in time along a pattern, reading and writing
// single parts of a value (partly known dates write an unknown day or month as
// "00" and an unknown year as "0000"), and a date test by fixed positions.
//
// Pattern letters: "dd"/"d" day, "MM"/"M" month, "yyyy" year, "HH" hour, "mm"
// minute, "ss" second; the quoted "'T'" stands for the character T. Every
// other character of a pattern is a separator; a value must carry the same
// separators in the same places.
//
//   parseDatum({"24.12.2018", "dd.MM.yyyy"})        -> 2018-12-24 00:00:00
//   parseDatum({"24-12-2018", "dd.MM.yyyy"})        -> 1970-01-01 00:00:00 (no match)
//   parseDatumGeprueft({"29.02.2019", "dd.MM.yyyy"}) throws (no leap year)
//   formatDatum(2018-05-01, "d.M.yyyy")             -> "01.05.2018"
//   formatDatum(2018-12-24, "dd.MM.")               -> "24.12."
//
// All functions are free of shared state apart from the process-wide pattern
// cache they compile through, and may run on any thread.
//
// Throws: parseDatum the date library's std::out_of_range for a day, month or
// year outside the calendar; parseDatumGeprueft and setDatumsteil
// std::runtime_error with the texts at each function; a pattern the regular
// expression library refuses raises "Pattern ... nicht valide".
// istGueltigesDatum never throws.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

namespace tamrinrules_37_0 {

// A date as text and the pattern describing it: first the value, second the
// pattern.
using MusterWert = std::pair<std::string, std::string>;

// One part of a date: its pattern letter and the text that stands for it when
// the part is unknown. Two parts are equal when their letters are.
struct Datumsbestandteil {
    char buchstabe;
    const char* unbekannt;

    bool operator==(const Datumsbestandteil& other) const { return buchstabe == other.buchstabe; }
    bool operator!=(const Datumsbestandteil& other) const { return buchstabe != other.buchstabe; }
    // Whether the pattern holds the part's letter anywhere.
    bool istIn(const std::string& muster) const { return muster.find(buchstabe) != std::string::npos; }
};

inline constexpr Datumsbestandteil DATUMSTEIL_JAHR{'y', "0000"};
inline constexpr Datumsbestandteil DATUMSTEIL_MONAT{'M', "00"};
inline constexpr Datumsbestandteil DATUMSTEIL_TAG{'d', "00"};
inline constexpr Datumsbestandteil DATUMSTEIL_STUNDE{'H', "00"};

// The letters of the pattern's date and time parts in the order they stand
// ("dd.MM.yyyy" -> "dMy"); a single 'y' or "yy" is not recognised.
std::string getBuchstabenfolge(const std::string& muster);
// The pattern's separators in order, repeats included ("dd.MM.yyyy" -> "..").
std::string getTrenner(const std::string& muster);
// The first separator as a text, empty for a pattern without separators.
std::string getErsterTrenner(const std::string& muster);

// The point in time without value checks; a value that does not match its
// pattern gives 1970-01-01 00:00:00. Absent parts default to day 1, month 1,
// year 1970, 00:00:00.
boost::posix_time::ptime parseDatum(const MusterWert& datum);

// The point in time with value checks: month 1-12, the day within its month
// (February 29 only in a leap year; with no month against 31, with no year as
// no leap year), year 1400-9999, hour up to 23, minute and second up to 59.
// Throws std::runtime_error
//   "ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden." when
//   the value does not match its pattern, and
//   "ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und
//   Sekunde sind ungueltig." when a part is out of range.
boost::posix_time::ptime parseDatumGeprueft(const MusterWert& datum);

// Whether the value matches its pattern and yields its parts (the test that
// parseDatumGeprueft makes first).
bool istZerlegbar(const MusterWert& datum);

// The point in time written along the pattern: the year as its plain number,
// every other part with two digits (also for "d" and "M"); a pattern whose
// last character is its last separator ends with that separator.
std::string formatDatum(const boost::posix_time::ptime& zeitpunkt, const std::string& muster);

// The text of one part of the value; empty when the pattern lacks the part or
// the value has no field at the part's place.
std::string getDatumsteil(const MusterWert& datum, const Datumsbestandteil& teil);

// Replaces the text of one part of the value; returns whether the value's text
// changed. A part the pattern lacks changes nothing. Throws std::runtime_error
// "Illegales TeilbekanntesDatum <pattern>, <separator>" when no field of the
// pattern holds the part's letter.
bool setDatumsteil(MusterWert& datum, const Datumsbestandteil& teil, const std::string& text);

// Whether the part's text is its unknown text ("00", "0000").
bool istUnbekannt(const MusterWert& datum, const Datumsbestandteil& teil);
bool istJahrUnbekannt(const MusterWert& datum);

// Writes "01" for an unknown day and month and "2000" for an unknown year (in
// the order day, month, year) and remembers each part it changed.
void ersetzeUnbekannteTeile(MusterWert& datum, std::vector<Datumsbestandteil>& gemerkt);
// Writes the unknown texts of the remembered parts back.
void setzeUnbekannteTeileZurueck(MusterWert& datum, const std::vector<Datumsbestandteil>& gemerkt);

// The point in time that orders a partly known date: unknown (or absent)
// parts are completed to the latest possible day, and the result lies just
// before the end of that day, the later the more parts are unknown
// ("00.00.0000" -> 4000-12-31 23:59:59.999). A pattern with an hour is parsed
// as it is.
boost::posix_time::ptime getZeitpunktTeilbekannt(const MusterWert& datum);

// The date test by fixed positions of "dd", "MM" and "yyyy" (or "yy", read in
// the hundred years ending with the current year of getAktuellesDatum, Uhr.h):
// value and pattern of equal length, digits at the positions, a real calendar
// date.
bool istGueltigesDatum(const std::string& wert, const std::string& muster);

}  // namespace tamrinrules_37_0

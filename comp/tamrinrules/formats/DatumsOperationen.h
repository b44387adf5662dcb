// The date operations of the rule context: dates and times built from
// numbers, a date joined with a time of day, pattern values (DatumsParser.h)
// parsed with a default year, partly known dates completed to their first or
// last possible day, and a range value split into its two completed dates.
//
//   createDatum(29, 2, 2020)                                   -> 2020-02-29 00:00:00
//   createDatum(29, 2, 2019)                                   -> not-a-date-time
//   createZeit(23, 59, 59)                                     -> 1970-01-01 23:59:59
//   parseDatumMitStandardJahr({"24.12.", "dd.MM."}, 2018)     -> 2018-12-24
//   parseDatumMitErgaenzung({"05.2018", "MM.yyyy"}, ende, 2018)  -> 2018-05-31
//   parseDatumMitErgaenzung({"2018", "yyyy"}, anfang, 2018)      -> 2018-01-01
//   ergaenzeMonatUndTag({"00.02.2020", "dd.MM.yyyy"}, ende)      -> "29.02.2020"
//   splitDatumBereich("01.12.-31.01.", "-", "dd.MM.", false, 2018, 1, out)
//       -> {"01.12.2018", "dd.MM.yyyy"}, {"31.01.2019", "dd.MM.yyyy"}
//
// Every result is a point in time or not-a-date-time; the builders and the
// parse operations never throw: whatever cannot be read (a value that does not
// match its pattern, a part outside the calendar, a year beyond 9999) gives
// not-a-date-time, which the rule context reads as an undefined date.
// ergaenzeMonatUndTag and splitDatumBereich throw the parser's
// std::runtime_error (see each); nothing here raises std::out_of_range.
//
// Free of shared state apart from the pattern cache the parser compiles
// through and the two constant completions; any thread may call them.
#pragma once

#include <utility>

#include <boost/date_time/posix_time/ptime.hpp>

#include "tamrinrules/formats/DatumsParser.h"

namespace tamrinrules_37_0 {

// How a partly known date is completed: to its first possible day (start of
// a range, kind 0) or to its last (end, kind 1). Only the two process-wide
// instances of getDatumsErgaenzung exist.
class DatumsErgaenzung {
public:
    int getArt() const { return art_; }
    bool isAnfang() const { return art_ == 0; }
    // The month an unknown or absent month becomes: "01" at the start, "12"
    // at the end.
    const char* getMonatsText() const { return art_ == 0 ? "01" : "12"; }

private:
    friend const DatumsErgaenzung& getDatumsErgaenzung(bool anfang);
    constexpr explicit DatumsErgaenzung(int art) : art_(art) {}

    int art_;
};

// The start completion for true, the end completion for false.
const DatumsErgaenzung& getDatumsErgaenzung(bool anfang);

// Midnight of that date; not-a-date-time for a day outside 1 to 31, a month
// outside 1 to 12, a year outside 1400 to 9999 or a day its month lacks.
boost::posix_time::ptime createDatum(long tag, long monat, long jahr);

// 1970-01-01 plus the time of day; not-a-date-time for an hour above 23 or a
// minute or second above 59.
boost::posix_time::ptime createZeit(unsigned stunde, unsigned minute, unsigned sekunde);

// The calendar date of `datum` at the time of day of `zeit`; not-a-date-time
// when either is no real point (not-a-date-time or infinite).
boost::posix_time::ptime kombiniereDatumUndZeit(const boost::posix_time::ptime& datum,
                                                const boost::posix_time::ptime& zeit);

// Adds the default year to a pattern with day and month but no year, then
// parses with the value checks of parseDatumGeprueft; not-a-date-time when
// the value does not match its pattern or a part is out of range.
boost::posix_time::ptime parseDatumMitStandardJahr(const MusterWert& datum, int standardJahr);

// As parseDatumMitStandardJahr, after completing an absent month and day
// (not for a pattern with an hour): the month becomes the completion's month
// text, the day 01 at the start and the last day of that month at the end.
// Pattern and value both get the part in front, joined by the pattern's first
// separator, so "yyyy" becomes "ddMMyyyy".
boost::posix_time::ptime parseDatumMitErgaenzung(const MusterWert& datum, const DatumsErgaenzung& ergaenzung,
                                                 int standardJahr);

// Completes an unknown month ("00") and day ("00") of the value in place:
// the month becomes the completion's month text, the day 01, or at the end
// the last day of the month of the value so completed. Throws the parser's
// std::runtime_error when that last day is asked for and the completed value
// does not parse (it does not match its pattern, or its year is unknown);
// the value then holds the completed month and the day 01.
void ergaenzeMonatUndTag(MusterWert& datum, const DatumsErgaenzung& ergaenzung);

// The two dates of a range value: the value is split at the separator
// (teileDatumBereich), the halves' years come from the default year and the
// year-change rule (getJahreDerBereichshaelften), and each half is paired
// with the pattern, gets a trailing separator aligned when the flag is set,
// and its year added when the pattern has day and month but no year. Throws
// the parser's std::runtime_error when a year-change rule is set and a half
// does not parse.
void splitDatumBereich(const std::string& wert, const std::string& trenner, const std::string& muster,
                       bool trennerAmEnde, int standardJahr, int jahreswechselArt,
                       std::pair<MusterWert, MusterWert>& haelften);

}  // namespace tamrinrules_37_0

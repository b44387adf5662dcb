// A date range of the rule context: a start and an end point, both real
// points in time, with the run's logger. The condition on overlapping date
// ranges collects one per present occurrence and asks each new one whether
// it overlaps any collected so far.
//
//   DatumBereich a(2018-01-01, 2018-03-31, logger), b(2018-03-31, 2018-06-30, logger);
//   a.ueberschneidet(b)        -> true (touching ranges overlap)
//   DatumBereich(2018-03-31, 2018-01-01, logger).ueberschneidet(a) -> false
//
// A value type: copied freely; it does not own the logger, which belongs to
// the run and outlives every range built during it (it may be null). Not
// synchronised; a range that is no longer changed may be read from any thread.
//
// Throws: the constructor std::runtime_error "Der Konstruktor DatumBereich
// darf nicht mit einem invaliden Datum aufgerufen werden." when start or end
// is not-a-date-time. Nothing else throws.
#pragma once

#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

namespace tamrinrules_37_0 {

class ValidationLogger;

class DatumBereich {
public:
    DatumBereich(const boost::posix_time::ptime& anfang, const boost::posix_time::ptime& ende,
                 ValidationLogger* logger);

    const boost::posix_time::ptime& getAnfang() const { return anfang_; }
    const boost::posix_time::ptime& getEnde() const { return ende_; }
    ValidationLogger* getLogger() const { return logger_; }

    // The start does not lie after the end (compared as the rule context
    // compares dates, so an infinite bound makes a range invalid).
    bool isGueltig() const;
    // Both ranges are valid and share at least one point; bounds count.
    bool ueberschneidet(const DatumBereich& other) const;
    // Whether any range of the list overlaps this one; false for an empty list.
    bool ueberschneidetEinen(const std::vector<DatumBereich>& liste) const;

private:
    boost::posix_time::ptime anfang_;
    boost::posix_time::ptime ende_;
    ValidationLogger* logger_;
};

}  // namespace tamrinrules_37_0

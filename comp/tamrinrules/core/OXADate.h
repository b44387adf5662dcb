#pragma once

// OXADate: the date value of the rule language, a point in time (microsecond
// resolution; not-a-date-time when there is none) with the flags fehlend
// (the value is missing, or a computation depended on an open number) and
// undefiniert (the value is undefined). Equality compares the points in time
// only. Plain value type.

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace tamrinrules_37_0 {

class OXADate {
public:
    // Not a date time, without flags.
    OXADate();
    OXADate(const boost::posix_time::ptime& zeitpunkt, bool fehlend, bool undefiniert);
    OXADate(const OXADate& other) = default;
    OXADate& operator=(const OXADate& other) = default;
    virtual ~OXADate();

    const boost::posix_time::ptime& getZeitpunkt() const { return zeitpunkt_; }
    bool isFehlend() const { return fehlend_; }
    bool isUndefiniert() const { return undefiniert_; }

    bool operator==(const OXADate& other) const { return zeitpunkt_ == other.zeitpunkt_; }

private:
    boost::posix_time::ptime zeitpunkt_;
    bool fehlend_;
    bool undefiniert_;
};

}  // namespace tamrinrules_37_0

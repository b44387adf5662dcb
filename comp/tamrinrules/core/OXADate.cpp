/*
 * Defines the constructors and virtual destructor out of line; both flags are stored as given,
 * without comparing them with zeitpunkt.
 */
#include "tamrinrules/core/OXADate.h"

namespace tamrinrules_37_0 {

OXADate::OXADate() : fehlend_(false), undefiniert_(false) {}

OXADate::OXADate(const boost::posix_time::ptime& zeitpunkt, bool fehlend, bool undefiniert)
    : zeitpunkt_(zeitpunkt), fehlend_(fehlend), undefiniert_(undefiniert) {}

OXADate::~OXADate() = default;

}  // namespace tamrinrules_37_0

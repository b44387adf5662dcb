#pragma once

// RtIdentifierPattern: an identifier pattern of the local mandatory-field
// records, a path with indices in which -1 marks a position that
// instantiation fills in, and a USB number (-1: instantiation supplies it).
// Text form: path[indices] or path[usb][indices], indices comma-separated:
//   parseRtIdentifierPattern("/A/f[3,-1]")      // indices 3, -1; USB 1
//   parseRtIdentifierPattern("/A/f[-1][1,-1]")  // USB -1
//
// A value; parseRtIdentifierPattern raises boost::bad_lexical_cast for an
// index or USB part that is not a decimal integer.

#include <string>
#include <vector>

#include "tamrinrules/base/RtInternalIdentifier.h"

namespace tamrinrules_37_0 {

class RtIdentifierPattern {
public:
    RtIdentifierPattern(const std::string& pfad, const std::vector<int>& indizes, int usb);

    const std::string& getPfad() const { return pfad_; }
    const std::vector<int>& getIndizes() const { return indizes_; }
    int getUsb() const { return usb_; }

    // Every -1 position is replaced by the given index at that position (when
    // the given vector is long enough); the USB number is usb when it is
    // non-zero and the pattern's is -1, otherwise -2.
    RtInternalIdentifier instantiate(const std::vector<int>& indizes, int usb) const;

private:
    std::string pfad_;
    std::vector<int> indizes_;
    int usb_;
};

RtIdentifierPattern parseRtIdentifierPattern(const std::string& text);

}  // namespace tamrinrules_37_0

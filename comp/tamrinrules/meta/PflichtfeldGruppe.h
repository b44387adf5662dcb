#pragma once

// PflichtfeldGruppe: what the data kind's "PflichtFelder" query needs to
// know of a set of requested field occurrences: the names of the forms their
// fields lie on, the first index they all share (0 when they differ) and
// their sub-area number (the last one that is set).
//
//   occurrences 4001503[2,1], 4001510[2,1], 4001520[3,1]   -> index 0
//   USB numbers 1, -2                                      -> usb 1
//
// A value computed once by the constructor; any thread may read it. The
// constructor raises std::out_of_range when the first occurrence has no
// indices, or a later one has none while the shared index is not yet 0.

#include <set>
#include <string>

#include "tamrinrules/base/RtInternalIdentifier.h"

namespace tamrinrules_37_0 {

class MetaDatenartVZApp;

class PflichtfeldGruppe {
public:
    // Occurrences name their field by unique name or path; a field the data
    // kind does not know adds the empty name.
    PflichtfeldGruppe(const std::set<RtInternalIdentifier>& felder, const MetaDatenartVZApp& app);

    // The fields lie on exactly one form.
    bool istEinzelfeld() const { return names_.size() == 1; }
    int getIndex() const { return index_; }
    int getUsb() const { return usb_; }
    std::set<std::string> getNamen() const { return names_; }

private:
    std::set<std::string> names_;
    int index_;
    int usb_;
};

}  // namespace tamrinrules_37_0

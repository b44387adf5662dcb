#pragma once

// Small functions that turn identifiers into index lists and back, and the
// conversion of a host identifier into the runtime's internal form.
//
//   parseIndexListe("1,-2,3", v)   // v gets 1, -2, 3
//   getParentPath("/A/B/4001")     // "/A/B"
//
// Stateless; parseIndexListe raises boost::bad_lexical_cast for a part that
// is not a decimal integer (an empty part included); createRtInternalIdentifier
// passes on what the metadata view raises.

#include <set>
#include <string>
#include <vector>

#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class IMetaDataValidierung;

// Appends every comma-separated part as a signed 32-bit integer.
void parseIndexListe(const std::string& text, std::vector<int>& indizes);
// Appends the USB number, then every index.
void collectIndizes(const RtInternalIdentifier& identifier, std::vector<int>& indizes);
// Appends the USB number, then every index except the last one.
void collectIndizesOhneLetzten(const RtInternalIdentifier& identifier, std::vector<int>& indizes);
// The last index; -2 (not set) for an identifier without indices.
int getLetzterIndex(const RtInternalIdentifier& identifier);
bool isAbsoluterPfad(const RtInternalIdentifier& identifier);
// The part before the last '/'; the whole text when it holds none.
std::string getParentPath(const std::string& pfad);
// The internal identifier of a host identifier: its path becomes the
// field's unique name as the view gives it; indices and USB number are
// kept; no semantic index, no category.
RtInternalIdentifier createRtInternalIdentifier(const IIdentifier& identifier, const IMetaDataValidierung& meta);
// Inserts the address of every element of the first set into the second;
// the addresses stay valid as long as the first set is unchanged.
void collectPointers(const std::set<RtExternalIdentifier>& identifiers, std::set<const IIdentifier*>& zeiger);

}  // namespace tamrinrules_37_0

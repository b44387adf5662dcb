#pragma once

// MetaLokalePflichtInfo: one local mandatory-field record of a rule set,
// kept in a list under the data-kind key "AdditivPflichtfeld". When every
// requested occurrence is matched by one of its trigger patterns,
// instantiated at some index combination, the record's required patterns,
// instantiated at that combination, name further mandatory occurrences.
//
// The ranges are texts of two integers joined by "-" ("1-99999"; the empty
// text is 0-0): the first range bounds the first index of a requested
// occurrence, the last range its innermost index. The index levels are the
// positions that instantiation fills (-1 in a pattern).
//
// A value type, copied freely; the metadata view is not owned. Read-only use
// from several threads is safe. The constructor raises std::invalid_argument
// for a range text that is not two integers joined by "-".
//
//   trigger /A/f[-1,-1], required /A/g[-1,1], ranges "1-5" and "1-9":
//   given f(2,3) -> g(2,1) is required.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tamrinrules/base/RtIdentifierPattern.h"
#include "tamrinrules/base/RtInternalIdentifier.h"

namespace tamrinrules_37_0 {

class IMetaDataValidierung;
class IMetaLaufzeit;

class MetaLokalePflichtInfo {
public:
    MetaLokalePflichtInfo(IMetaDataValidierung* meta, const std::vector<RtIdentifierPattern>& ausloeser,
                          const std::vector<RtIdentifierPattern>& pflicht, const std::string& ersterBereich,
                          const std::string& letzterBereich);

    // Adds to `pflichtfelder` the occurrences this record requires for the
    // given occurrences; `wert` is their sub-area number. The runtime's walk
    // visits the index combinations.
    void collectPflichtfelder(const std::set<RtInternalIdentifier>& identifier, int wert,
                              std::set<RtInternalIdentifier>& pflichtfelder, const IMetaLaufzeit& laufzeit) const;

    const std::vector<RtIdentifierPattern>& getAusloeser() const { return ausloeser_; }
    const std::vector<RtIdentifierPattern>& getPflicht() const { return pflicht_; }
    const std::pair<int, int>& getErsterBereich() const { return ersterBereich_; }
    const std::pair<int, int>& getLetzterBereich() const { return letzterBereich_; }
    const std::set<int>& getIndexEbenen() const { return indexEbenen_; }

private:
    bool liegtImBereich(const RtInternalIdentifier& identifier, int position) const;

    std::vector<RtIdentifierPattern> ausloeser_;
    std::vector<RtIdentifierPattern> pflicht_;
    std::pair<int, int> ersterBereich_;
    std::pair<int, int> letzterBereich_;
    std::set<int> indexEbenen_;
    IMetaDataValidierung* meta_;
};

}  // namespace tamrinrules_37_0

#pragma once

// IMetaLaufzeit: the two services the metadata model needs of the rule
// runtime above it. The sorter sorts only data that pass the formal check of
// a validation run, and a local mandatory-field record walks a box of index
// combinations the way the rules walk theirs. Both belong to the runtime,
// which hands an implementation to the model it builds
// (MetaDatenartVZApp::setLaufzeit); the model never owns it.
//
//   kombinationen({1, 1}, {2, 3}, besuche)
//     -> besuche([1,1]), [1,2], [1,3], [2,1], [2,2], [2,3]
//
// An implementation is stateless: every call may run on any thread.

#include <functional>
#include <vector>

namespace tamrinrules_37_0 {

class IDaten;
class IErgebnis;
class ILogger;
class IMetaDataValidierung;

class IMetaLaufzeit {
public:
    virtual ~IMetaLaufzeit() {}

    // The formal check of every value of `daten` against the view, as a
    // validation run makes it before any rule; findings go to `ergebnis`,
    // messages to `logger`. Errors of the view and the data pass through.
    virtual void formalePruefung(IMetaDataValidierung* meta, IDaten* daten, IErgebnis* ergebnis,
                                 ILogger* logger) const = 0;

    // Calls `besuche` with each index combination from `von` to `bis`: level
    // 0 outermost, the last level fastest, each level ascending.
    virtual void kombinationen(const std::vector<int>& von, const std::vector<int>& bis,
                               const std::function<void(const std::vector<int>&)>& besuche) const = 0;
};

}  // namespace tamrinrules_37_0

#pragma once

// PrefixIndex: every index prefix (USB number, first index, second index,
// ...) of every occurrence stored in a run's data store, so that an index
// range can skip the parts of its box that hold no data.
//
// A query may ask for a position p to be a wildcard: the first time p is asked for, every stored prefix that
// reaches p gets a variant with -4 at p, and from then on -4 at p matches any
// value. After add a prefix [1, 2, 3]:
//
//   contains({1, 2})        // true
//   contains({1, 3})        // false
//   exists({1, 5, 3}, 0)    // true: position 1 is a wildcard
//
// The index keeps, per prefix, the ordered values that follow it
// (folgeWerte), so that a range can walk the values present at a level
// instead of testing every number of its interval; a prefix is recorded when
// its last value follows the rest of it.
//
// Belongs to one run; not synchronised. Nothing throws beyond allocation
// failures. The lookup counter is a test hook.

#include <cstddef>
#include <set>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <boost/functional/hash.hpp>
#include <boost/unordered_map.hpp>

#include "tamrinrules/base/RtInternalIdentifier.h"

namespace tamrinrules_37_0 {

class PrefixIndex {
public:
    PrefixIndex();

    // Records every prefix of the identifier: [usb], [usb, i1], ...
    void add(const RtInternalIdentifier& identifier);
    // Whether the prefix is recorded (as stored, or as a wildcard variant).
    bool contains(const std::vector<int>& praefix) const;
    // The existence test of an index range. A level below 0 is a plain
    // contains; otherwise position level + 1 is a wildcard unless it is the
    // last position of the prefix.
    bool exists(const std::vector<int>& praefix, int ebene);
    // The ordered set of values w for which exists(praefix + w, ebene) holds,
    // for a prefix of the positions before the tested one.
    const std::set<int>& folgeWerte(const std::vector<int>& praefix, int ebene);

    // Number of contains, exists and folgeWerte calls so far.
    std::size_t getAnzahlAbfragen() const { return abfragen_; }

private:
    using Praefix = std::vector<int>;
    // A key of the map: the prefixes of a declaration's fields are short
    // enough to be held inline, so that a new key costs no text of its own.
    using Schluessel = boost::container::small_vector<int, 4>;
    struct SchluesselHash {
        std::size_t operator()(const Schluessel& s) const { return boost::hash_range(s.begin(), s.end()); }
    };

    bool enthaelt(const Praefix& praefix) const;
    // Records the prefix; the set of the prefix without its last value.
    std::set<int>& fuegeEin(const Praefix& praefix);
    // Adds the wildcard variants of position p to every set that reaches it.
    void erweitere(int p);
    // The copy that a query with this level argument looks up (a buffer of
    // the index, valid until the next query).
    const Praefix& platzhalterKopie(const Praefix& praefix, int ebene, std::size_t laenge);

    std::set<int> erweitertePositionen_;
    boost::unordered_map<Schluessel, std::set<int>, SchluesselHash> folgeWerte_;
    const std::set<int> keineWerte_;
    mutable std::size_t abfragen_;
    // The USB number and indices of the occurrence added last, and buffers
    // that keep their storage from one prefix to the next.
    Praefix letzter_;
    // For each length below letzter_'s, the set of letzter_'s prefix of that
    // length; valid once an occurrence has been added.
    std::vector<std::set<int>*> mengen_;
    bool letzterGueltig_;
    Schluessel praefix_;
    mutable Schluessel vorgaenger_;
    Praefix kopie_;
};

}  // namespace tamrinrules_37_0

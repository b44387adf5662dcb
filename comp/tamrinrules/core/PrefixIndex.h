#pragma once

// PrefixIndex: every index prefix (USB number, first index, second index,
// ...) of every occurrence stored in a run's data store, so that an index
// range can skip the parts of its box that hold no data.
//
// A query may ask for a position p to be a wildcard: from the first time p is
// asked for, every stored prefix that reaches p has a variant with -4 at p,
// so that -4 at p matches any value. After add a prefix [1, 2, 3]:
//
//   contains({1, 2})        // true
//   contains({1, 3})        // false
//   exists({1, 5, 3}, 0)    // true: position 1 is a wildcard
//
// The index answers, per prefix, the ordered values that follow it
// (folgeWerte), so that a range can walk the values present at a level
// instead of testing every number of its interval; a prefix is recorded when
// its last value follows the rest of it.
//
// Loading only collects the paths of the occurrences, one after another; the
// first query after a change sorts them and builds a tree of the prefixes,
// level by level in flat arrays, so that the values following a prefix lie
// side by side. A run that never queries never builds it.
//
// Belongs to one run; not synchronised. Nothing throws beyond allocation
// failures. The lookup counter is a test hook.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "tamrinrules/base/RtInternalIdentifier.h"

namespace tamrinrules_37_0 {

class PrefixIndex {
public:
    // Ascending values held by the index: valid while getStand() stays the
    // same.
    class Werte {
    public:
        Werte() : anfang_(nullptr), ende_(nullptr) {}
        Werte(const int* anfang, const int* ende) : anfang_(anfang), ende_(ende) {}
        const int* begin() const { return anfang_; }
        const int* end() const { return ende_; }
        bool empty() const { return anfang_ == ende_; }
        std::size_t size() const { return static_cast<std::size_t>(ende_ - anfang_); }

    private:
        const int* anfang_;
        const int* ende_;
    };

    PrefixIndex();

    // Records every prefix of the identifier: [usb], [usb, i1], ...
    void add(const RtInternalIdentifier& identifier);
    // Whether the prefix is recorded (as stored, or as a wildcard variant).
    bool contains(const std::vector<int>& praefix);
    // The existence test of an index range. A level below 0 is a plain
    // contains; otherwise position level + 1 is a wildcard unless it is the
    // last position of the prefix.
    bool exists(const std::vector<int>& praefix, int ebene);
    // The values w for which exists(praefix + w, ebene) holds, for a prefix
    // of the positions before the tested one.
    Werte folgeWerte(const std::vector<int>& praefix, int ebene) {
        return folgeWerte(praefix.data(), praefix.size(), ebene);
    }
    Werte folgeWerte(const int* praefix, std::size_t laenge, int ebene);

    // Changes whenever a prefix or a wildcard position is added.
    std::size_t getStand() const { return stand_; }
    // Number of contains, exists and folgeWerte calls so far.
    std::size_t getAnzahlAbfragen() const { return abfragen_; }

private:
    // One level of the tree: the values of its nodes, parent by parent and
    // ascending under each parent; the children of node i are the nodes
    // [kinder[i], kinder[i + 1]) of the next level.
    struct Ebene {
        std::vector<int> werte;
        std::vector<std::uint32_t> kinder;
    };

    bool enthaelt(const int* praefix, std::size_t laenge);
    // The children of the prefix's node; false when the prefix is not
    // recorded. The tree must be built.
    bool findeKinder(const int* praefix, std::size_t laenge, std::uint32_t& von, std::uint32_t& bis);
    void baue();
    void baueBaum(const std::vector<int>& pfade, const std::vector<std::uint32_t>& anfaenge);
    // The copy that a query with this level argument looks up (a buffer of
    // the index, valid until the next query).
    const int* platzhalterKopie(const int* praefix, std::size_t laenge, int ebene, std::size_t geprueft);

    // The paths [usb, i1, ...] recorded, one after another: path k is
    // pfade_[anfaenge_[k], anfaenge_[k + 1]). None is a prefix of the one
    // recorded just before it.
    std::vector<int> pfade_;
    std::vector<std::uint32_t> anfaenge_;
    // Whether the paths ascend, so that building needs no sort.
    bool geordnet_;
    // Ascending.
    std::vector<int> erweitertePositionen_;
    std::vector<Ebene> ebenen_;
    // The nodes of the prefix looked up last: a walk asks for the same
    // prefix, or one that shares its beginning, again and again, and the
    // descent goes on from where the two part. bereiche_[j] holds the
    // children of the node of pfad_[0, j).
    std::vector<int> pfad_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bereiche_;
    bool veraltet_;
    std::size_t stand_;
    std::size_t abfragen_;
    std::vector<int> kopie_;
};

}  // namespace tamrinrules_37_0

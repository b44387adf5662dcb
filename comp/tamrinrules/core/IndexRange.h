#pragma once

// IndexRange: the box of index combinations a rule or an operator iterates,
// given by a lower and an upper index vector (entry 0 the USB level, entry k
// the k-th index level), and IndexRangeIterator, its depth-first walk: level
// 0 outermost, the last level fastest, each level ascending.
//
//   IndexRange r({-2, 1, 1}, {-2, 3, 1});
//   IndexRangeIterator it = r.iterator();
//   IterationState s;
//   while (it.hasNext()) it.next(s);   // [-2,1,1], [-2,2,1], [-2,3,1]
//
// A level whose lower entry is -6 is the semantic level: it takes the fixed
// semantic value, or the values the data store provides for the source
// names; the index entry keeps -6 and the value travels in the state.
// A range of more than 100 combinations may prune with the data store's
// prefix index: a value a level moves on to is entered only when its index
// prefix occurs in the data (the first value of a level is entered
// untested). The walk then visits the values present at a level in order
// instead of testing every number of its interval; the combinations visited
// are the same.
//
// Values on the stack of one rule or operator call, built and dropped on
// every call: the semantic parts, which this rule set's ranges never have,
// cost a null pointer each until they are set, and an iterator over a
// single combination copies nothing. The data store, the
// prefix index and the filter are not owned and must outlive the range and
// its iterators. An iterator must not outlive its range; it never changes
// the range. Throws: next past the end std::runtime_error "NoSuchElement";
// a semantic value that vanished from the reloaded values std::runtime_error
// "Current value not in iteration interval?!?"; the errors of the data store
// and the filter pass through. getFirstIterationState never throws.

#include <climits>
#include <string>
#include <vector>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/IndexVektor.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/base/SeltenerWert.h"
#include "tamrinrules/core/PrefixIndex.h"

namespace tamrinrules_37_0 {

class IndexRangeIterator;
class IterationFilter;
class RuntimeDataStore;

class IndexRange {
public:
    // Pruning pays off only above this many combinations.
    static const int PRUNING_SCHWELLE;

    // An upper vector shorter than the lower one is completed with the lower
    // bounds (those levels are fixed); a longer one is cut.
    IndexRange(IndexVektor lower, IndexVektor upper);
    // Bounds of long: an entry outside the 32-bit range raises
    // std::runtime_error.
    IndexRange(const std::vector<long>& lower, const std::vector<long>& upper);
    // Two arrays of `anzahl` entries each, checked as above.
    IndexRange(const long* lower, const long* upper, std::size_t anzahl);
    // The form the generated rules build (the constant bounds static, the ones
    // that depend on the data on the stack of the call): taken as they are.
    IndexRange(const int* lower, const int* upper, std::size_t anzahl)
        : orakelEbene_(-1), semanticLevel_(-1), werteLieferant_(nullptr), orakel_(nullptr), filter_(nullptr) {
        // Both vectors have their length already, so init's completion has
        // nothing to do: only the semantic level is looked for.
        lower_.assign(lower, lower + anzahl);
        upper_.assign(upper, upper + anzahl);
        for (std::size_t i = 0; i < anzahl; ++i) {
            if (lower[i] == INDEX_SEMANTISCHE_EBENE) {
                semanticLevel_ = static_cast<int>(i);
                break;
            }
        }
    }
    IndexRange(const IndexVektor& lower, const IndexVektor& upper, const std::vector<std::string>& quellen,
               RuntimeDataStore* werteLieferant);
    // Pruning from the start, with the level argument of the existence test.
    IndexRange(const IndexVektor& lower, const IndexVektor& upper, PrefixIndex* orakel, int orakelEbene);
    IndexRange(const IndexVektor& lower, const IndexVektor& upper, IterationFilter* filter);

    // Fixes level i + 1 to each non-zero entry i; false at the first entry
    // outside its level's bounds (the levels before it stay fixed). Entries
    // beyond the range's levels are ignored.
    bool restrictTo(const std::vector<int>& instanzen);
    // The instance vector of a rule call; an entry outside the 32-bit range
    // lies outside every level, so the answer is false.
    bool restrictTo(const std::vector<long>& instanzen) {
        const std::size_t ebenen = lower_.size();
        for (std::size_t i = 0; i < instanzen.size(); ++i) {
            const long instanz = instanzen[i];
            // Within the levels such an entry lies outside its level's bounds,
            // beyond them it is refused too.
            if (instanz < INT_MIN || instanz > INT_MAX) return false;
            if (i + 1 >= ebenen || instanz == INDEX_BELIEBIG) continue;
            if (instanz < lower_[i + 1] || instanz > upper_[i + 1]) return false;
            lower_[i + 1] = static_cast<int>(instanz);
            upper_[i + 1] = static_cast<int>(instanz);
        }
        return true;
    }
    IndexRangeIterator iterator() const;
    // The first combination, or, for an empty range, the lower vector with the
    // semantic level set to 1 and no semantic value. Never throws.
    void getFirstIterationState(IterationState& state) const;
    IterationState getFirstIterationState() const;

    int getAnzahlEbenen() const { return static_cast<int>(lower_.size()); }
    // The product of the level widths; 0 when a level is empty, 1 without levels.
    long long getAnzahlKombinationen() const;
    bool isBereich(int ebene) const;

    // Lowers the upper bound of a range level to max(lower, wert) when wert is
    // below it; returns whether the bound changed.
    bool clampUpper(int ebene, int wert);
    // Levels outside the range are ignored.
    void setLower(int ebene, int wert);
    void setUpper(int ebene, int wert);
    void setFixedSemanticValue(const std::string& wert) { fixedSemanticValue_.setze(wert); }
    // Keeps the oracle only when the range holds more than 100 combinations.
    void enablePruning(PrefixIndex* orakel);

    const IndexVektor& getLower() const { return lower_; }
    const IndexVektor& getUpper() const { return upper_; }
    int getSemanticLevel() const { return semanticLevel_; }
    const std::string& getFixedSemanticValue() const { return fixedSemanticValue_.get(); }
    PrefixIndex* getOrakel() const { return orakel_; }
    IterationFilter* getFilter() const { return filter_; }

private:
    friend class IndexRangeIterator;

    void init();

    IndexVektor lower_;
    IndexVektor upper_;
    int orakelEbene_;
    int semanticLevel_;
    SeltenerWert<std::vector<std::string>> quellen_;
    RuntimeDataStore* werteLieferant_;
    PrefixIndex* orakel_;
    SeltenerWert<std::string> fixedSemanticValue_;
    IterationFilter* filter_;
};

class IndexRangeIterator {
public:
    explicit IndexRangeIterator(const IndexRange& range) : range_(&range), hasNext_(false), einzeln_(false) {
        // Every level fixed, no semantic level and no filter: the box is its
        // one combination, the range's lower vector (with or without an
        // oracle, whose test the first value of a level never takes).
        if (range.filter_ == nullptr && range.semanticLevel_ < 0) {
            // A few entries: a loop here costs less than the call of memcmp.
            std::size_t e = 0;
            while (e < range.lower_.size() && range.lower_[e] == range.upper_[e]) ++e;
            if (e == range.lower_.size()) {
                einzeln_ = true;
                hasNext_ = true;
                return;
            }
        }
        starte();
    }

    bool hasNext() const { return hasNext_; }
    // Fills the state with the current combination and moves on.
    void next(IterationState& state) {
        if (einzeln_ && hasNext_) {
            state.setze(range_->lower_);
            hasNext_ = false;
            return;
        }
        weiter(state);
    }
    IterationState next();

private:
    void starte();
    void weiter(IterationState& state);
    bool advance(std::size_t ebene, bool erstes);
    bool akzeptiert() const;
    bool numerischerSchritt(std::size_t ebene, bool erstes);
    // The oracle's values at the level that follow the current prefix.
    PrefixIndex::Werte folgeWerte(std::size_t ebene) const;
    bool semantischerSchritt(std::size_t ebene, bool erstes);

    const IndexRange* range_;
    bool hasNext_;
    // The range has exactly one combination and the walk needs no steps; the
    // combination is then the range's lower vector, and current_ stays empty.
    bool einzeln_;
    SeltenerWert<std::vector<std::string>> semanticValues_;
    IndexVektor current_;
    SeltenerWert<std::string> currentSemantic_;
};

inline IndexRangeIterator IndexRange::iterator() const { return IndexRangeIterator(*this); }

}  // namespace tamrinrules_37_0

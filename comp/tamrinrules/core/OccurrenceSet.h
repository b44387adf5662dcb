#pragma once

// The occurrences of a repeatable template at one iteration position, as the
// condition operators enumerate them:
// - OccurrenceSet: the template's index range at the position (a bound -1
//   takes the position's index), with its name, semantic-index template and
//   category; it can be clamped to the data, pinned and pruned;
// - OccurrenceIterator: its occurrences as RtInternalIdentifier, in the
//   range's order;
// - JointOccurrenceIterator: several templates walked together along a
//   shared outer range: for each outer combination every set, pinned to it,
//   is walked in turn.
//
//   OccurrenceSet menge(vorlage, state);
//   menge.clampToStore(store, maske, 0);
//   menge.enablePruning(store);
//   for (OccurrenceIterator it = menge.iterator(); it.hasNext();) pruefe(it.next());
//
// Values on the stack of one operator call. An OccurrenceIterator points at
// its set and must neither outlive it nor survive a copy or move of it; the
// joint iterator is therefore not copyable. The filter of a template is not
// owned. Throws what the index range throws ("NoSuchElement" past the end)
// and what the data store and the semantic-index template raise.

#include <vector>

#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/core/IndexRange.h"
#include "tamrinrules/core/RtIdentifierTemplate.h"

namespace tamrinrules_37_0 {

class OccurrenceIterator;
class RuntimeDataStore;

class OccurrenceSet {
public:
    OccurrenceSet(const RtIdentifierTemplate& vorlage, const IterationState& state);
    // The one occurrence the identifier names; a -1 takes the state's index.
    OccurrenceSet(const RtInternalIdentifier& identifier, const IterationState& state);

    OccurrenceIterator iterator() const;
    // The occurrence of the first combination (of the lower bounds when the
    // range is empty).
    RtInternalIdentifier first() const;

    int getAnzahlEbenen() const { return range_.getAnzahlEbenen(); }
    long long getAnzahlKombinationen() const { return range_.getAnzahlKombinationen(); }
    bool isFeldname() const { return istFeldname_; }
    const std::string& getName() const { return name_; }
    bool isBereich(int ebene) const { return range_.isBereich(ebene); }
    bool isUsbBereich() const { return range_.isBereich(0); }
    const IndexRange& getRange() const { return range_; }
    IndexRange& getRange() { return range_; }

    // Upper bounds of range levels lowered to the highest numbers the store
    // records for a walk (getMaxOfLevel, getMaxOfLastLevel: values and marked
    // occurrences); each returns whether a bound changed.
    bool clampUsbLevel(const RuntimeDataStore& store);
    bool clampLastLevel(const RuntimeDataStore& store);
    // From ersteEbene on, every level the mask keeps (the last level of a
    // field-name set as a row, when the mask keeps the last index).
    bool clampToStore(const RuntimeDataStore& store, const IndexMaske& maske, int ersteEbene);
    void pin(int ebene, int wert);
    void enablePruning(RuntimeDataStore& store);

    // Whether the set matters for a partial validation: its name was not
    // selected, a selected occurrence varies over one of its range levels, or
    // its first occurrence is not valid. `gruppentest` as for
    // RuntimeDataStore::isGueltig.
    bool isRelevant(const RuntimeDataStore& store, bool gruppentest) const;
    // Also true when the template that gives its semantic index is relevant.
    bool isRelevantOrSemanticSource(const RuntimeDataStore& store, bool gruppentest) const;

private:
    friend class OccurrenceIterator;

    std::string name_;
    IndexRange range_;
    bool istFeldname_;
    SemanticIndexTemplate semanticIndexTemplate_;
    std::string kategorie_;
    IterationState basis_;
};

class OccurrenceIterator {
public:
    explicit OccurrenceIterator(const OccurrenceSet& menge);

    bool hasNext() const { return iterator_.hasNext(); }
    RtInternalIdentifier next();

private:
    const OccurrenceSet* menge_;
    IndexRangeIterator iterator_;
};

class JointOccurrenceIterator {
public:
    JointOccurrenceIterator(const RtIdentifierTemplate& aussen, const std::vector<RtIdentifierTemplate>& vorlagen,
                            const IterationState& state);
    JointOccurrenceIterator(const JointOccurrenceIterator&) = delete;
    JointOccurrenceIterator& operator=(const JointOccurrenceIterator&) = delete;

    // Clamps the outer range and the sets to the data and prunes them, then
    // starts over.
    void prepare(RuntimeDataStore& store, const IndexMaske& maske);
    // The next occurrence; the default identifier (USB -2, no indices, empty
    // path) when all are done.
    RtInternalIdentifier next();
    long long getAnzahlKombinationen() const { return aussen_.getAnzahlKombinationen(); }
    bool anyRelevant(const RuntimeDataStore& store, bool gruppentest) const;

private:
    void starte();
    void pinne(const IterationState& aussenState);

    IndexRange aussen_;
    IndexRangeIterator aussenIterator_;
    std::vector<OccurrenceSet> mengen_;
    std::vector<OccurrenceIterator> iteratoren_;
    int position_;
    bool aktiv_;
};

}  // namespace tamrinrules_37_0

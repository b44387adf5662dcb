/*
 * Turns a template or identifier and the rule's position into lower and upper bounds, one pair a
 * level, and walks the combinations between them as concrete identifiers. The position is resolved
 * in the constructors; afterwards basis_ keeps it for the semantic index. Clamping, pinning and
 * pruning act on the range and are done before an iterator is taken. The joint iterator pins the
 * outer levels of its sets to one outer combination, walks the sets one after another and pins
 * them again for the next combination.
 */
#include "tamrinrules/core/OccurrenceSet.h"

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/core/RtIdentifierTemplateFunktionen.h"
#include "tamrinrules/core/RuntimeDataStore.h"

namespace tamrinrules_37_0 {

namespace {

// Resolves one bound: with index 4 at level 2, an interval from 1 to INDEX_AKTUELL there becomes 1
// to 4, while fixed bounds pass through unchanged.
int grenze(int wert, const IterationState& state, int ebene) {
    return wert == INDEX_AKTUELL ? state.getIndex(ebene) : wert;
}

// The template's box at the position: level 0 the USB interval, level i + 1
// the i-th index interval.
IndexRange rangeAus(const RtIdentifierTemplate& vorlage, const IterationState& state) {
    // Level 0 is set first because the index intervals are appended behind it; interval i
    // therefore has to look up the state's index at level i + 1.
    std::vector<int> lower(1, grenze(vorlage.getUsbInterval().getVon(), state, 0));
    std::vector<int> upper(1, grenze(vorlage.getUsbInterval().getBis(), state, 0));
    const std::vector<IndexInterval>& intervalle = vorlage.getIndexIntervals();
    for (std::size_t i = 0; i < intervalle.size(); ++i) {
        lower.push_back(grenze(intervalle[i].getVon(), state, static_cast<int>(i) + 1));
        upper.push_back(grenze(intervalle[i].getBis(), state, static_cast<int>(i) + 1));
    }
    IndexRange range(lower, upper, vorlage.getIterationFilter());
    range.setFixedSemanticValue(state.getSemantischerWert());
    return range;
}

// Uses the same vector for both bounds, so each level holds exactly one value and the set
// describes a single occurrence.
IndexRange rangeAus(const RtInternalIdentifier& identifier, const IterationState& state) {
    std::vector<int> grenzen;
    collectIndizes(identifier, grenzen);
    for (std::size_t i = 0; i < grenzen.size(); ++i) grenzen[i] = grenze(grenzen[i], state, static_cast<int>(i));
    IndexRange range(grenzen, grenzen);
    range.setFixedSemanticValue(state.getSemantischerWert());
    return range;
}

// A template without a semantic index yields a default object, so the members can call instantiate
// without a null test.
SemanticIndexTemplate semanticTemplateAus(const RtIdentifierTemplate& vorlage) {
    return vorlage.getSemanticIndexTemplate() == nullptr ? SemanticIndexTemplate()
                                                         : *vorlage.getSemanticIndexTemplate();
}

}  // namespace

// --- OccurrenceSet --------------------------------------------------------------

OccurrenceSet::OccurrenceSet(const RtIdentifierTemplate& vorlage, const IterationState& state)
    : name_(vorlage.getName()),
      range_(rangeAus(vorlage, state)),
      istFeldname_(vorlage.isFeldname()),
      semanticIndexTemplate_(semanticTemplateAus(vorlage)),
      kategorie_(vorlage.getEnumerationCategory()),
      basis_(state) {}

// No iteration filter is passed on here, unlike in the template form. The leading "/" decides
// whether the name counts as a path or as a field name, which later selects the clamping of the
// last level.
OccurrenceSet::OccurrenceSet(const RtInternalIdentifier& identifier, const IterationState& state)
    : name_(identifier.getPfad()),
      range_(rangeAus(identifier, state)),
      istFeldname_(!startsWith(identifier.getPfad(), "/")),
      semanticIndexTemplate_(SemanticIndexTemplate::fromSpec(identifier.getSemanticIndex())),
      kategorie_(identifier.getEnumerationCategory()),
      basis_(state) {}

OccurrenceIterator OccurrenceSet::iterator() const { return OccurrenceIterator(*this); }

// Only the index levels come from the range's first state; the semantic index is instantiated from
// basis_, the rule's own position.
RtInternalIdentifier OccurrenceSet::first() const {
    IterationState state;
    range_.getFirstIterationState(state);
    return createInternalIdentifier(name_, state, kategorie_, semanticIndexTemplate_.instantiate(basis_));
}

bool OccurrenceSet::clampUsbLevel(const RuntimeDataStore& store) {
    return range_.clampUpper(0, store.getMaxOfLevel(0));
}

bool OccurrenceSet::clampLastLevel(const RuntimeDataStore& store) {
    return range_.clampUpper(getAnzahlEbenen() - 1, store.getMaxOfLastLevel());
}

// A field-name set treats its last level as a row number with its own maximum. With four levels,
// levels 0 to 2 are clamped to getMaxOfLevel and level 3 to getMaxOfLastLevel. That last level is
// clamped whatever ersteEbene says.
bool OccurrenceSet::clampToStore(const RuntimeDataStore& store, const IndexMaske& maske, int ersteEbene) {
    bool geaendert = false;
    if (istFeldname_ && maske.isLetzterIndexGesetzt()) geaendert = clampLastLevel(store);
    const int ende = istFeldname_ ? getAnzahlEbenen() - 1 : getAnzahlEbenen();
    for (int ebene = ersteEbene; ebene < ende; ++ebene) {
        // The clamp call stands on its own side of the mask test and not behind geaendert, so a
        // change on one level does not keep the later levels from being clamped.
        if (maske.isIndexGesetzt(ebene) && range_.clampUpper(ebene, store.getMaxOfLevel(ebene))) geaendert = true;
    }
    return geaendert;
}

void OccurrenceSet::pin(int ebene, int wert) {
    range_.setLower(ebene, wert);
    range_.setUpper(ebene, wert);
}

// The range receives the address of the store's prefix index, so the store must outlive the pruned
// set. The store is taken non-const because queries to that index may rebuild it.
void OccurrenceSet::enablePruning(RuntimeDataStore& store) { range_.enablePruning(&store.getPrefixIndex()); }

bool OccurrenceSet::isRelevant(const RuntimeDataStore& store, bool gruppentest) const {
    const auto gewaehlt = store.getSelektion().find(name_);
    if (gewaehlt == store.getSelektion().end()) return true;
    const IndexVektor& lower = range_.getLower();
    const IndexVektor& upper = range_.getUpper();
    for (std::size_t ebene = 0; ebene < lower.size(); ++ebene) {
        // A level with equal bounds, or an empty one, cannot vary and says nothing about the
        // selection.
        if (lower[ebene] >= upper[ebene]) continue;
        for (const RtInternalIdentifier& identifier : gewaehlt->second) {
            const std::vector<int>& indizes = identifier.getIndizes();
            // Level 0 is the sub-area and level n is indizes[n - 1]; a level the identifier does
            // not have reads as 0. Any other number makes the set relevant, even outside the
            // bounds: an entry 5 counts for a range 1 to 3.
            const int eintrag = ebene == 0 ? identifier.getUsb() : (ebene <= indizes.size() ? indizes[ebene - 1] : 0);
            if (eintrag != 0) return true;
        }
    }
    // Reached when the name is selected but no range level decided; the first occurrence then
    // stands for the whole set.
    return store.isGueltig(first(), gruppentest) == 0;
}

bool OccurrenceSet::isRelevantOrSemanticSource(const RuntimeDataStore& store, bool gruppentest) const {
    if (isRelevant(store, gruppentest)) return true;
    if (semanticIndexTemplate_.getArt() != 1) return false;
    // Only kind 1 carries a template to follow. It is resolved at the rule's position and tested
    // with isRelevant alone, so a semantic index of that template is not followed further.
    return OccurrenceSet(semanticIndexTemplate_.getTemplate(), basis_).isRelevant(store, gruppentest);
}

// --- OccurrenceIterator ------------------------------------------------------------

OccurrenceIterator::OccurrenceIterator(const OccurrenceSet& menge)
    : menge_(&menge), iterator_(menge.range_.iterator()) {}

RtInternalIdentifier OccurrenceIterator::next() {
    IterationState state;
    iterator_.next(state);
    // The semantic index belongs to the rule's position, not to the new one.
    return createInternalIdentifier(menge_->name_, state, menge_->kategorie_,
                                    menge_->semanticIndexTemplate_.instantiate(menge_->basis_));
}

// --- JointOccurrenceIterator ----------------------------------------------------------

JointOccurrenceIterator::JointOccurrenceIterator(const RtIdentifierTemplate& aussen,
                                                 const std::vector<RtIdentifierTemplate>& vorlagen,
                                                 const IterationState& state)
    : aussen_(rangeAus(aussen, state)), aussenIterator_(aussen_), position_(0), aktiv_(false) {
    // The iterators point at elements of mengen_, so this vector must not grow or be reordered
    // after starte has run.
    mengen_.reserve(vorlagen.size());
    for (const RtIdentifierTemplate& vorlage : vorlagen) mengen_.emplace_back(vorlage, state);
    starte();
}

// Restarts from the first outer combination. An empty outer range leaves iteratoren_ empty and
// aktiv_ false, so next never indexes into it.
void JointOccurrenceIterator::starte() {
    aussenIterator_ = aussen_.iterator();
    position_ = 0;
    iteratoren_.clear();
    // An empty outer range has nothing to walk.
    aktiv_ = aussenIterator_.hasNext();
    if (!aktiv_) return;
    IterationState aussenState;
    aussenIterator_.next(aussenState);
    pinne(aussenState);
}

// The old iterators are dropped before their sets change, and new ones are taken only when all
// sets are pinned. Every outer level is pinned in every set, so the sets need at least as many
// levels as the outer range.
void JointOccurrenceIterator::pinne(const IterationState& aussenState) {
    const IndexVektor& indizes = aussenState.getIndizes();
    iteratoren_.clear();
    for (OccurrenceSet& menge : mengen_) {
        for (std::size_t ebene = 0; ebene < indizes.size(); ++ebene) menge.pin(static_cast<int>(ebene), indizes[ebene]);
    }
    iteratoren_.reserve(mengen_.size());
    for (const OccurrenceSet& menge : mengen_) iteratoren_.emplace_back(menge);
}

void JointOccurrenceIterator::prepare(RuntimeDataStore& store, const IndexMaske& maske) {
    const int ebenen = aussen_.getAnzahlEbenen();
    for (int ebene = 0; ebene < ebenen; ++ebene) {
        if (maske.isIndexGesetzt(ebene)) aussen_.clampUpper(ebene, store.getMaxOfLevel(ebene));
    }
    aussen_.enablePruning(&store.getPrefixIndex());
    for (OccurrenceSet& menge : mengen_) {
        // Starts behind the outer levels, since those follow the already clamped aussen_ through
        // the pinning.
        menge.clampToStore(store, maske, ebenen);
        menge.enablePruning(store);
    }
    // The constructor took its iterators from the unclamped ranges, so the walk has to begin
    // again.
    starte();
}

RtInternalIdentifier JointOccurrenceIterator::next() {
    while (aktiv_) {
        // With outer values 1 and 2 and sets A and B the order is A at 1, B at 1, A at 2, B at 2.
        // Without sets this branch runs through the outer range and ends without a result.
        if (static_cast<std::size_t>(position_) == mengen_.size()) {
            if (aussenIterator_.hasNext()) {
                IterationState aussenState;
                aussenIterator_.next(aussenState);
                pinne(aussenState);
                position_ = 0;
            } else {
                aktiv_ = false;
            }
        } else if (iteratoren_[static_cast<std::size_t>(position_)].hasNext()) {
            return iteratoren_[static_cast<std::size_t>(position_)].next();
        } else {
            // An exhausted or empty set is passed over and the loop tries the next one, so one
            // call may cross several sets and outer combinations.
            ++position_;
        }
    }
    return RtInternalIdentifier();
}

// The sets are judged as pinned at the moment: their outer levels have equal bounds and drop out
// of isRelevant's level test.
bool JointOccurrenceIterator::anyRelevant(const RuntimeDataStore& store, bool gruppentest) const {
    for (const OccurrenceSet& menge : mengen_) {
        if (menge.isRelevantOrSemanticSource(store, gruppentest)) return true;
    }
    return false;
}

}  // namespace tamrinrules_37_0

#include "tamrinrules/core/IndexRange.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/core/PrefixIndex.h"
#include "tamrinrules/core/RtIdentifierTemplate.h"
#include "tamrinrules/core/RuntimeDataStore.h"

namespace tamrinrules_37_0 {

const int IndexRange::PRUNING_SCHWELLE = 100;

// --- IndexRange -----------------------------------------------------------------

IndexRange::IndexRange(IndexVektor lower, IndexVektor upper)
    : lower_(std::move(lower)),
      upper_(std::move(upper)),
      orakelEbene_(-1),
      werteLieferant_(nullptr),
      orakel_(nullptr),
      filter_(nullptr) {
    init();
}

namespace {

void alsInt(const long* werte, std::size_t anzahl, IndexVektor& out) {
    out.resize(anzahl);
    int* ziel = out.data();
    // Every rule call converts its bounds: one pass, and the range test
    // looked at only when a value did not survive the narrowing.
    bool verloren = false;
    for (std::size_t i = 0; i < anzahl; ++i) {
        ziel[i] = static_cast<int>(werte[i]);
        verloren |= ziel[i] != werte[i];
    }
    if (!verloren) return;
    for (std::size_t i = 0; i < anzahl; ++i) {
        if (ziel[i] != werte[i])
            throw std::runtime_error("Indexgrenze ausserhalb des Wertebereichs: " + std::to_string(werte[i]));
    }
}

}  // namespace

IndexRange::IndexRange(const std::vector<long>& lower, const std::vector<long>& upper)
    : orakelEbene_(-1), werteLieferant_(nullptr), orakel_(nullptr), filter_(nullptr) {
    alsInt(lower.data(), lower.size(), lower_);
    alsInt(upper.data(), upper.size(), upper_);
    init();
}

IndexRange::IndexRange(const long* lower, const long* upper, std::size_t anzahl)
    : orakelEbene_(-1), werteLieferant_(nullptr), orakel_(nullptr), filter_(nullptr) {
    alsInt(lower, anzahl, lower_);
    alsInt(upper, anzahl, upper_);
    init();
}

IndexRange::IndexRange(const IndexVektor& lower, const IndexVektor& upper, const std::vector<std::string>& quellen,
                       RuntimeDataStore* werteLieferant)
    : lower_(lower),
      upper_(upper),
      orakelEbene_(-1),
      werteLieferant_(werteLieferant),
      orakel_(nullptr),
      filter_(nullptr) {
    quellen_.setze(quellen);
    init();
}

IndexRange::IndexRange(const IndexVektor& lower, const IndexVektor& upper, PrefixIndex* orakel, int orakelEbene)
    : lower_(lower),
      upper_(upper),
      orakelEbene_(orakelEbene),
      werteLieferant_(nullptr),
      orakel_(orakel),
      filter_(nullptr) {
    init();
}

IndexRange::IndexRange(const IndexVektor& lower, const IndexVektor& upper, IterationFilter* filter)
    : lower_(lower), upper_(upper), orakelEbene_(-1), werteLieferant_(nullptr), orakel_(nullptr), filter_(filter) {
    init();
}

void IndexRange::init() {
    for (std::size_t i = upper_.size(); i < lower_.size(); ++i) upper_.push_back(lower_[i]);
    upper_.resize(lower_.size());
    const auto semantisch = std::find(lower_.begin(), lower_.end(), INDEX_SEMANTISCHE_EBENE);
    semanticLevel_ = semantisch == lower_.end() ? -1 : static_cast<int>(semantisch - lower_.begin());
}

namespace {

// Fixes level i + 1 to each non-zero entry i; false at the first entry
// outside its level's bounds. Entries beyond the levels are not looked at.
template <typename Zahl>
bool fixiereEbenen(const std::vector<Zahl>& instanzen, IndexVektor& lower, IndexVektor& upper) {
    for (std::size_t i = 0; i < instanzen.size() && i + 1 < lower.size(); ++i) {
        const Zahl instanz = instanzen[i];
        if (instanz == INDEX_BELIEBIG) continue;
        if (instanz < lower[i + 1] || instanz > upper[i + 1]) return false;
        lower[i + 1] = static_cast<int>(instanz);
        upper[i + 1] = static_cast<int>(instanz);
    }
    return true;
}

}  // namespace

bool IndexRange::restrictTo(const std::vector<int>& instanzen) { return fixiereEbenen(instanzen, lower_, upper_); }

IterationState IndexRange::getFirstIterationState() const {
    IterationState state;
    getFirstIterationState(state);
    return state;
}

void IndexRange::getFirstIterationState(IterationState& state) const {
    // Called from the handlers of failed rules, so nothing may escape.
    try {
        IndexRangeIterator erster(*this);
        if (erster.hasNext()) {
            erster.next(state);
            return;
        }
    } catch (...) {
    }
    IndexVektor indizes(lower_);
    if (semanticLevel_ >= 0) indizes[static_cast<std::size_t>(semanticLevel_)] = 1;
    state = IterationState(indizes, std::string());
}

long long IndexRange::getAnzahlKombinationen() const {
    long long anzahl = 1;
    for (std::size_t i = 0; i < lower_.size(); ++i) {
        const long long breite = static_cast<long long>(upper_[i]) - lower_[i] + 1;
        // An empty level empties the whole box.
        if (breite <= 0) return 0;
        anzahl *= breite;
    }
    return anzahl;
}

bool IndexRange::isBereich(int ebene) const {
    if (ebene < 0 || static_cast<std::size_t>(ebene) >= lower_.size()) return false;
    return lower_[static_cast<std::size_t>(ebene)] != upper_[static_cast<std::size_t>(ebene)];
}

bool IndexRange::clampUpper(int ebene, int wert) {
    if (!isBereich(ebene)) return false;
    const std::size_t e = static_cast<std::size_t>(ebene);
    if (wert >= upper_[e]) return false;
    const int neu = std::max(lower_[e], wert);
    const bool geaendert = neu != upper_[e];
    upper_[e] = neu;
    return geaendert;
}

void IndexRange::setLower(int ebene, int wert) {
    if (ebene >= 0 && static_cast<std::size_t>(ebene) < lower_.size()) lower_[static_cast<std::size_t>(ebene)] = wert;
}

void IndexRange::setUpper(int ebene, int wert) {
    if (ebene >= 0 && static_cast<std::size_t>(ebene) < upper_.size()) upper_[static_cast<std::size_t>(ebene)] = wert;
}

void IndexRange::enablePruning(PrefixIndex* orakel) {
    long long anzahl = 1;
    for (std::size_t i = 0; i < lower_.size(); ++i) {
        const long long breite = static_cast<long long>(upper_[i]) - lower_[i] + 1;
        if (breite <= 0) continue;
        anzahl *= breite;
        if (anzahl > PRUNING_SCHWELLE) {
            orakel_ = orakel;
            return;
        }
    }
}

// --- IndexRangeIterator ------------------------------------------------------------

void IndexRangeIterator::starte() {
    current_ = range_->lower_;
    hasNext_ = advance(0, true);
}

IterationState IndexRangeIterator::next() {
    IterationState state;
    next(state);
    return state;
}

void IndexRangeIterator::weiter(IterationState& state) {
    if (!hasNext_) throw std::runtime_error("NoSuchElement");
    state.setze(current_, currentSemantic_.get());
    hasNext_ = advance(0, false);
}

bool IndexRangeIterator::advance(std::size_t ebene, bool erstes) {
    const std::size_t anzahl = current_.size();
    if (ebene == anzahl) {
        // Reached from a later call only for a range without levels, which has
        // exactly one combination.
        if (!erstes) return false;
        return range_->filter_ == nullptr || akzeptiert();
    }
    if (!erstes && ebene + 1 != anzahl && advance(ebene + 1, false)) return true;
    if (static_cast<int>(ebene) == range_->semanticLevel_) return semantischerSchritt(ebene, erstes);
    return numerischerSchritt(ebene, erstes);
}

// Apart from advance, whose recursion would otherwise carry the state's
// construction in every frame.
bool IndexRangeIterator::akzeptiert() const {
    return range_->filter_->accept(IterationState(current_, currentSemantic_.get()));
}

bool IndexRangeIterator::numerischerSchritt(std::size_t ebene, bool erstes) {
    const long long obere = range_->upper_[ebene];
    long long start = erstes ? range_->lower_[ebene] : static_cast<long long>(current_[ebene]) + 1;
    PrefixIndex* orakel = range_->orakel_;
    if (orakel == nullptr) {
        // The deeper levels write only their own entries: the place stays.
        int& stelle = current_[ebene];
        for (long long wert = start; wert <= obere; ++wert) {
            stelle = static_cast<int>(wert);
            if (advance(ebene + 1, true)) return true;
        }
        return false;
    }
    if (start > obere) return false;
    if (erstes) {
        // The value a level starts with is entered without the existence test.
        current_[ebene] = static_cast<int>(start);
        if (advance(ebene + 1, true)) return true;
        if (++start > obere) return false;
    }
    // The values that would pass the existence test, in ascending order: this
    // visits the present values instead of testing every number up to the
    // upper bound.
    PrefixIndex::Werte werte = folgeWerte(ebene);
    std::size_t stand = orakel->getStand();
    const int* it = std::lower_bound(werte.begin(), werte.end(), static_cast<int>(start));
    while (it != werte.end() && *it <= obere) {
        current_[ebene] = *it;
        if (advance(ebene + 1, true)) return true;
        if (orakel->getStand() == stand) {
            ++it;
            continue;
        }
        // Something below added to the index (a wildcard position asked for
        // the first time): its values may have moved, and the walk goes on
        // after the current one among them, as a test of each number would.
        werte = folgeWerte(ebene);
        stand = orakel->getStand();
        it = std::upper_bound(werte.begin(), werte.end(), current_[ebene]);
    }
    // Where a walk over every number would have left this level.
    current_[ebene] = static_cast<int>(obere);
    return false;
}

// Apart from numerischerSchritt, whose walks without an oracle would
// otherwise set up the prefix buffer on every step.
PrefixIndex::Werte IndexRangeIterator::folgeWerte(std::size_t ebene) const {
    PrefixIndex* orakel = range_->orakel_;
    const int semantisch = range_->semanticLevel_;
    if (semantisch < 0) return orakel->folgeWerte(current_.data(), ebene, range_->orakelEbene_);
    if (static_cast<std::size_t>(semantisch) >= ebene)
        return orakel->folgeWerte(current_.data(), ebene, semantisch - 1);
    // The index knows the semantic position as a wildcard.
    IndexVektor praefix;
    praefix.assign(current_.begin(), current_.begin() + static_cast<long>(ebene));
    praefix[static_cast<std::size_t>(semantisch)] = INDEX_SEMANTISCH;
    return orakel->folgeWerte(praefix.data(), ebene, semantisch - 1);
}

bool IndexRangeIterator::semantischerSchritt(std::size_t ebene, bool erstes) {
    if (erstes) {
        std::vector<std::string>& werte = semanticValues_.veraendere();
        werte.clear();
        if (!range_->fixedSemanticValue_.empty()) {
            werte.push_back(range_->fixedSemanticValue_.get());
        } else if (range_->werteLieferant_ != nullptr) {
            for (const std::string& wert :
                 range_->werteLieferant_->semanticValues(range_->quellen_.get(), current_.alsVector())) {
                // An empty text names no instance (and would read as "no value yet").
                if (!wert.empty()) werte.push_back(wert);
            }
        }
        currentSemantic_.clear();
    }
    const std::vector<std::string>& werte = semanticValues_.get();
    std::size_t start = 0;
    if (!currentSemantic_.empty()) {
        const auto it = std::find(werte.begin(), werte.end(), currentSemantic_.get());
        if (it == werte.end()) throw std::runtime_error("Current value not in iteration interval?!?");
        start = static_cast<std::size_t>(it - werte.begin()) + 1;
    }
    for (std::size_t i = start; i < werte.size(); ++i) {
        currentSemantic_.setze(werte[i]);
        if (advance(ebene + 1, true)) return true;
    }
    return false;
}

}  // namespace tamrinrules_37_0

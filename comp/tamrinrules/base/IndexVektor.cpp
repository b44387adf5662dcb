/*
 * Builds, moves and grows index vectors that live in their own inline array until they need a heap
 * block. The constructors delegate to the default one, so daten_ points to inline_ before resize
 * or assign runs. From then on daten_ == inline_ is the sole mark of ownership: a block is freed
 * exactly when the two differ.
 */
#include "tamrinrules/base/IndexVektor.h"

#include <algorithm>

namespace tamrinrules_37_0 {

IndexVektor::IndexVektor(std::size_t anzahl, int wert) : IndexVektor() { resize(anzahl, wert); }

IndexVektor::IndexVektor(std::initializer_list<int> werte) : IndexVektor() { assign(werte.begin(), werte.end()); }

IndexVektor::IndexVektor(const std::vector<int>& werte) : IndexVektor() {
    assign(werte.data(), werte.data() + werte.size());
}

IndexVektor::IndexVektor(const int* anfang, const int* ende) : IndexVektor() { assign(anfang, ende); }

IndexVektor& IndexVektor::operator=(IndexVektor&& other) noexcept {
    if (this == &other) return *this;
    if (other.istInline()) {
        // Inline entries cannot change hands, since they lie inside the source object; they are
        // copied, and a heap block held here is given up.
        std::copy(other.begin(), other.end(), inline_);
        if (!istInline()) delete[] daten_;
        daten_ = inline_;
        kapazitaet_ = INLINE_KAPAZITAET;
    } else {
        // The heap block changes hands.
        if (!istInline()) delete[] daten_;
        daten_ = other.daten_;
        kapazitaet_ = other.kapazitaet_;
        // Without this reset both destructors would delete the same block.
        other.daten_ = other.inline_;
        other.kapazitaet_ = INLINE_KAPAZITAET;
    }
    anzahl_ = other.anzahl_;
    other.anzahl_ = 0;
    return *this;
}

void IndexVektor::reserve(std::size_t anzahl) {
    if (anzahl <= kapazitaet_) return;
    // Doubling keeps repeated push_back cheap: the seventh entry asks for 7 and gets 12.
    const std::size_t neueKapazitaet = std::max(anzahl, 2 * kapazitaet_);
    int* neu = new int[neueKapazitaet];
    std::copy(begin(), end(), neu);
    if (!istInline()) delete[] daten_;
    daten_ = neu;
    kapazitaet_ = neueKapazitaet;
}

void IndexVektor::push_back(int wert) {
    if (anzahl_ == kapazitaet_) reserve(anzahl_ + 1);
    daten_[anzahl_++] = wert;
}

void IndexVektor::assignGross(const int* anfang, const int* ende) {
    const std::size_t anzahl = static_cast<std::size_t>(ende - anfang);
    // Allocated before the old block is freed, so that a std::bad_alloc leaves the vector
    // unchanged.
    int* neu = new int[anzahl];
    std::copy(anfang, ende, neu);
    if (!istInline()) delete[] daten_;
    daten_ = neu;
    kapazitaet_ = anzahl;
    anzahl_ = anzahl;
}

bool operator==(const IndexVektor& a, const IndexVektor& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const IndexVektor& a, const std::vector<int>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator<(const IndexVektor& a, const IndexVektor& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tamrinrules_37_0

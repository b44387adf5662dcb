#pragma once

// IndexVektor: the index combination of a range bound, an iteration
// position or a walk (entry 0 the USB level, entry k the k-th index level),
// held inline up to INLINE_KAPAZITAET entries and on the heap only beyond.
// Every rule call builds its range, iterator and state afresh, and the
// declarations have at most a handful of levels, so these never allocate.
//
//   IndexVektor v{-2, 1, 1};
//   v[1] = 7;                        // [-2, 7, 1]
//   std::vector<int> w = v.alsVector();
//
// A value type: copies are deep, a move leaves the source empty. Compares
// equal with a std::vector<int> of the same entries. Not thread-safe beyond
// what a std::vector is; never throws except std::bad_alloc beyond the
// inline capacity.

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tamrinrules_37_0 {

class IndexVektor {
public:
    static const std::size_t INLINE_KAPAZITAET = 6;

    using value_type = int;
    using iterator = int*;
    using const_iterator = const int*;
    using size_type = std::size_t;

    IndexVektor() : daten_(inline_), anzahl_(0), kapazitaet_(INLINE_KAPAZITAET) {}
    explicit IndexVektor(std::size_t anzahl, int wert = 0);
    IndexVektor(std::initializer_list<int> werte);
    // Implicit, so that a std::vector<int> serves wherever an IndexVektor is
    // asked for.
    IndexVektor(const std::vector<int>& werte);  // NOLINT(google-explicit-constructor)
    IndexVektor(const int* anfang, const int* ende);
    IndexVektor(const IndexVektor& other) : IndexVektor() { assign(other.begin(), other.end()); }
    IndexVektor(IndexVektor&& other) noexcept : IndexVektor() { *this = std::move(other); }
    IndexVektor& operator=(const IndexVektor& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    IndexVektor& operator=(IndexVektor&& other) noexcept;
    ~IndexVektor() {
        if (!istInline()) delete[] daten_;
    }

    std::size_t size() const { return anzahl_; }
    bool empty() const { return anzahl_ == 0; }
    int& operator[](std::size_t i) { return daten_[i]; }
    int operator[](std::size_t i) const { return daten_[i]; }
    int front() const { return daten_[0]; }
    int back() const { return daten_[anzahl_ - 1]; }
    int& back() { return daten_[anzahl_ - 1]; }
    int* data() { return daten_; }
    const int* data() const { return daten_; }
    int* begin() { return daten_; }
    int* end() { return daten_ + anzahl_; }
    const int* begin() const { return daten_; }
    const int* end() const { return daten_ + anzahl_; }

    void clear() { anzahl_ = 0; }
    void push_back(int wert);
    void pop_back() { --anzahl_; }
    // New entries take `wert`.
    void resize(std::size_t anzahl, int wert = 0) {
        if (anzahl > kapazitaet_) reserve(anzahl);
        for (std::size_t i = anzahl_; i < anzahl; ++i) daten_[i] = wert;
        anzahl_ = anzahl;
    }
    void reserve(std::size_t anzahl);
    // The common case, a few entries into inline storage, is written here so
    // that it inlines into the rule calls' ranges and states.
    void assign(const int* anfang, const int* ende) {
        const std::size_t anzahl = static_cast<std::size_t>(ende - anfang);
        if (anzahl > kapazitaet_) {
            assignGross(anfang, ende);
            return;
        }
        // A source inside this vector's own storage is never longer than its
        // capacity, and copying it forward to the front is safe.
        for (std::size_t i = 0; i < anzahl; ++i) daten_[i] = anfang[i];
        anzahl_ = anzahl;
    }

    std::vector<int> alsVector() const { return std::vector<int>(begin(), end()); }

private:
    bool istInline() const { return daten_ == inline_; }
    void assignGross(const int* anfang, const int* ende);

    int inline_[INLINE_KAPAZITAET];
    int* daten_;
    std::size_t anzahl_;
    std::size_t kapazitaet_;
};

bool operator==(const IndexVektor& a, const IndexVektor& b);
inline bool operator!=(const IndexVektor& a, const IndexVektor& b) { return !(a == b); }
bool operator==(const IndexVektor& a, const std::vector<int>& b);
inline bool operator==(const std::vector<int>& a, const IndexVektor& b) { return b == a; }
inline bool operator!=(const IndexVektor& a, const std::vector<int>& b) { return !(a == b); }
inline bool operator!=(const std::vector<int>& a, const IndexVektor& b) { return !(b == a); }
// Lexicographic, as std::vector<int>.
bool operator<(const IndexVektor& a, const IndexVektor& b);

}  // namespace tamrinrules_37_0

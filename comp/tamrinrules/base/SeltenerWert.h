#pragma once

// SeltenerWert<T>: a value that most objects holding it never have, such as
// the semantic text of an iteration position or the source names of a
// range. It is held on the heap only once it is set and reads as an empty T
// until then, so that an object built and dropped on every rule call pays a
// null pointer for it instead of constructing and destroying a T.
//
//   SeltenerWert<std::string> w;      // w.get() == "", nothing allocated
//   w.setze("Rechtsform");            // w.get() == "Rechtsform"
//   w.veraendere().push_back('!');    // allocates when still unset
//   w.setze("");                      // back to unset
//
// A value type: copies are deep, a move leaves the source unset. T must be
// default-constructible and have empty(). Not synchronised; throws only what
// T's copy and std::bad_alloc throw.

#include <memory>
#include <utility>

namespace tamrinrules_37_0 {

template <typename T>
class SeltenerWert {
public:
    SeltenerWert() = default;
    SeltenerWert(const SeltenerWert& other) : wert_(other.wert_ ? new T(*other.wert_) : nullptr) {}
    SeltenerWert(SeltenerWert&& other) noexcept = default;
    SeltenerWert& operator=(const SeltenerWert& other) {
        if (this != &other) {
            if (!other.wert_) {
                wert_.reset();
            } else {
                setze(*other.wert_);
            }
        }
        return *this;
    }
    SeltenerWert& operator=(SeltenerWert&& other) noexcept = default;

    bool empty() const { return !wert_ || wert_->empty(); }
    const T& get() const { return wert_ ? *wert_ : leer(); }
    // An empty value leaves it unset.
    void setze(const T& wert) {
        if (wert.empty()) {
            wert_.reset();
        } else if (wert_) {
            *wert_ = wert;
        } else {
            wert_.reset(new T(wert));
        }
    }
    // The value to change in place, created empty when unset.
    T& veraendere() {
        if (!wert_) wert_.reset(new T());
        return *wert_;
    }
    void clear() {
        if (wert_) wert_->clear();
    }

private:
    static const T& leer() {
        static const T wert{};
        return wert;
    }

    std::unique_ptr<T> wert_;
};

}  // namespace tamrinrules_37_0

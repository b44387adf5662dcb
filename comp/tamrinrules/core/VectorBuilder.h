#pragma once

// VectorBuilder<T>: how the generated rules write their index vectors
// (VectorBuilder<long>), template lists (VectorBuilder<RtIdentifierTemplate>)
// and path lists (VectorBuilder<std::string>). It reserves exactly the
// expected number of elements, so filling it never regrows.
//
//   std::vector<long> unten = VectorBuilder<long>(3).add(-2).add(1).add(1).build();
//
// A value on the stack of one rule call; only allocation failures throw.

#include <utility>
#include <vector>

namespace tamrinrules_37_0 {

template <typename T>
class VectorBuilder {
public:
    // A negative count reserves nothing.
    explicit VectorBuilder(int anzahl) {
        if (anzahl > 0) werte_.reserve(static_cast<typename std::vector<T>::size_type>(anzahl));
    }
    virtual ~VectorBuilder() {}

    // Appends one element.
    VectorBuilder& add(const T& wert) & {
        werte_.push_back(wert);
        return *this;
    }
    // The same on a builder that lives only for the expression, which then
    // hands its elements over instead of copying them.
    VectorBuilder&& add(const T& wert) && {
        werte_.push_back(wert);
        return std::move(*this);
    }

    // A copy of the elements appended so far.
    std::vector<T> build() const& { return werte_; }
    // The elements of a builder that lives only for the expression.
    std::vector<T> build() && { return std::move(werte_); }

private:
    std::vector<T> werte_;
};

}  // namespace tamrinrules_37_0

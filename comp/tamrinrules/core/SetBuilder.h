#pragma once

// SetBuilder<T>: how the generated rules write their value sets, a multiset
// ordered by T's operator< (texts byte-wise, numbers by value). For
// OXAString, add also takes a plain text, which it inserts with neither the
// missing nor the undefined flag.
//
//   std::multiset<OXAString> m = SetBuilder<OXAString>().add("GmbH").add("AG").build();
//
// A value on the stack of one rule call; only allocation failures throw.

#include <set>
#include <string>
#include <type_traits>

#include "tamrinrules/base/OXAString.h"

namespace tamrinrules_37_0 {

template <typename T>
class SetBuilder {
public:
    SetBuilder() {}

    // Inserts one value.
    SetBuilder& add(const T& wert) {
        menge_.insert(wert);
        return *this;
    }

    // Text sets only: inserts the text as an OXAString without flags.
    template <typename U = T, typename = typename std::enable_if<std::is_same<U, OXAString>::value>::type>
    SetBuilder& add(const std::string& text) {
        menge_.insert(OXAString(text, false, false));
        return *this;
    }

    // A copy of the values inserted so far.
    std::multiset<T> build() const { return menge_; }

private:
    std::multiset<T> menge_;
};

}  // namespace tamrinrules_37_0

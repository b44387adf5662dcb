// The one validator of the GewSt 2018 rule set in this process. Built on the
// first call (thread-safe first use of a function-local static), destroyed
// when the library is unloaded; never null. Services and steps hold a plain
// pointer to it and never delete it. Building the validator touches no
// metadata (the validator initialises itself on its first check or metadata
// request), so this call does not throw beyond std::bad_alloc.
#pragma once

#include "kavo_20_2018/TRValidator_kavo_20_2018.h"

namespace kavo::gewst {

kavo_20_2018::TRValidator_kavo_20_2018* getValidatorInstance();

}  // namespace kavo::gewst

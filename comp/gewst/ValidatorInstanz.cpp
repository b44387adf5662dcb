/*
 * Holds the shared validator as a function-local static, deferring construction to first use.
 */
#include "gewst/ValidatorInstanz.h"

namespace kavo::gewst {

kavo_20_2018::TRValidator_kavo_20_2018* getValidatorInstance() {
    static kavo_20_2018::TRValidator_kavo_20_2018 validator;
    return &validator;
}

}  // namespace kavo::gewst

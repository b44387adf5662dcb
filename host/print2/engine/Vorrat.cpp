/*
 * Hands every caller the same store, built on the first call.
 */
#include "Vorrat.h"

namespace kavo::print2::pdf {

Vorrat& vorrat() {
    static Vorrat v;
    return v;
}

}  // namespace kavo::print2::pdf

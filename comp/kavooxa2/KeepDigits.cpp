/*
 * Filters a text by plain range comparison, so the locale plays no part.
 */
#include "kavooxa2/KeepDigits.h"

namespace kavo::oxa2 {

std::string keepDigits(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

}  // namespace kavo::oxa2

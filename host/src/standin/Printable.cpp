/*
 * Copies the text byte by byte, replacing control bytes with backslash escapes and keeping no
 * state between calls.
 */
#include "standin/Printable.h"

#include <cstdio>

namespace kavo::plugin2::standin {

std::string printable(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative without this cast and
        // end up escaped.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            shown += escape;
        }
    }
    return shown;
}

}  // namespace kavo::plugin2::standin

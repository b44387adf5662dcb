/*
 * Replaces and splits text in one forward pass, each search starting behind the last hit.
 */
#include "tamrinrules/formats/TextErsetzung.h"

namespace tamrinrules_37_0 {

std::string ersetzeAlle(std::string text, const std::string& suche, const std::string& ersatz) {
    // find reports an empty text at every position, so with an empty replacement the loop below
    // would not end.
    if (suche.empty()) {
        return text;
    }
    std::string::size_type pos = 0;
    while ((pos = text.find(suche, pos)) != std::string::npos) {
        text.replace(pos, suche.size(), ersatz);
        pos += ersatz.size();
    }
    return text;
}

std::vector<std::string> teileAn(const std::string& text, char trenner) {
    std::vector<std::string> felder;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type pos = text.find(trenner, start);
        if (pos == std::string::npos) {
            // Pushed even when empty, so there is one field more than separators and an empty text
            // gives one empty field.
            felder.push_back(text.substr(start));
            return felder;
        }
        felder.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

}  // namespace tamrinrules_37_0

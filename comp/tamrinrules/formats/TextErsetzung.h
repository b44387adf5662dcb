// Small text helpers that the formats share for filling message templates.
// Pure functions; nothing throws beyond allocation failures.
#pragma once

#include <string>
#include <vector>

namespace tamrinrules_37_0 {

// Replaces every occurrence of `suche`, left to right; inserted text is not
// scanned again, so a replacement that holds the search text cannot loop.
// An empty search text changes nothing.
std::string ersetzeAlle(std::string text, const std::string& suche, const std::string& ersatz);

// The text split at every occurrence of the character; empty fields are kept
// ("a..b." gives "a", "", "b", "").
std::vector<std::string> teileAn(const std::string& text, char trenner);

}  // namespace tamrinrules_37_0

#pragma once

// The two patterns that every value of a number format is checked against
// first, answered without the pattern engine, with the answers of the
// patterns (whole text, either UTF mode):
//
//   passtZahlmuster("-12,50", ',', false)   // as "[-]?[0-9]+(,[0-9]+)?"   -> true
//   passtZahlmuster("+12.5", '.', true)     // as "[+][0-9]+(\.[0-9]+)?"   -> true
//   passtZahlmuster("12,", ',', false)      // -> false
//   passtVorkommamuster("-123", 3)           // as "[-]?[0-9]{1,3}"          -> true
//
// liesZahltext gives both number patterns' answers and what a number
// format's further tests count, from one pass over the text.
//
// Pure functions; nothing throws.

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrinrules_37_0 {

struct Zahltext {
    // The text has the shape of "[+][0-9]+(S[0-9]+)?" / "[-]?[0-9]+(S[0-9]+)?"
    // with S the pattern's separator.
    bool mitPlus;
    bool zahl;
    // The characters that are neither '-' nor the display separator.
    std::size_t ziffern;
    // No digit 1 to 9.
    bool istNull;
    bool mitMinus;
    // The first display separator; npos for none.
    std::size_t trennerPosition;
};
Zahltext liesZahltext(std::string_view wert, char musterTrenner, char trenner);

// Digits, optionally followed by the separator and digits; with `mitPlus` led
// by a '+', else optionally by a '-'.
bool passtZahlmuster(const std::string& wert, char trenner, bool mitPlus);
// One to `maxStellen` digits (at least 1), optionally led by a '-'.
bool passtVorkommamuster(std::string_view text, int maxStellen);

}  // namespace tamrinrules_37_0

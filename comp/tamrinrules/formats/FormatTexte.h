// Helpers the format definitions share for reading generated records and
// building their messages. Internal to the formats; pure functions.
#pragma once

#include <string>
#include <vector>

namespace tamrinrules_37_0 {

class KonvertierungsInformation;
struct FormatPruefKontext;

// A text of a record; a null pointer reads as the empty text.
inline std::string recordText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// The texts of a null-terminated list of a record; a null list is empty.
std::vector<std::string> recordListe(const char* const* liste);

// The context's conversion information. Throws std::invalid_argument when the
// context carries none: a caller error, not a property of the value.
const KonvertierungsInformation& konvertierungsInformationVon(const FormatPruefKontext& kontext);

}  // namespace tamrinrules_37_0

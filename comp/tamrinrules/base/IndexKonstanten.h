#pragma once

// The index values with a fixed meaning everywhere in the runtime. Indices
// are signed 32-bit; row and form-instance numbers count from 1.

namespace tamrinrules_37_0 {

// In a pattern or a restriction: any value; as an instance restriction: the
// level is left free.
constexpr int INDEX_BELIEBIG = 0;
// In a template or pattern: the index of the current iteration position.
constexpr int INDEX_AKTUELL = -1;
// Not set; as a USB number: the occurrence belongs to no Untersachbereich.
constexpr int INDEX_NICHT_GESETZT = -2;
// In an identifier: the position is semantic, its value is given by the
// identifier's SemanticIndexSpec.
constexpr int INDEX_SEMANTISCH = -4;
// No instance is recorded for a semantic value.
constexpr int INDEX_KEINE_INSTANZ = -5;
// In a template or an index range: marker of the semantic level.
constexpr int INDEX_SEMANTISCHE_EBENE = -6;

}  // namespace tamrinrules_37_0

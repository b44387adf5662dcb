#pragma once

// Switches for tests, and for tests only: no production caller includes this
// header (the two sources that define the switches do). Each turns a shortcut
// off for the whole process (both are on by default), so that a test can run
// the same checks through the resolving path and compare every finding.
// Thread-safe; meant to be set while no run is in progress. A run asks the
// field table's switch once, when it starts, the other one at each probe.

namespace tamrinrules_37_0 {
namespace testschalter {

// The direct answers for plain occurrences from the store's values table
// (RuntimeController), and with them the dispatcher's passing over a rule
// whose opening presence test cannot hold: off, every probe and every read
// resolves its identifier and asks the store's validity test.
void setSchnelleProben(bool an);

// The field table of a data kind's view (FeldTabelle.h): off, the formal
// phase and the store ask the metadata about every field.
void setFeldTabelleAn(bool an);

}  // namespace testschalter
}  // namespace tamrinrules_37_0

// Declarations for the benchmark: the bundled samples as they are, and ZWS
// declarations scaled from the bundled sample with the rule set's tables.
//
// A scaled declaration is valid, as the sample is: processing it gives the
// success result, with no error and no hint. It keeps the sample's envelope
// and Vorsatz and repeats the rest: the sample's Anlage BEG fields for every
// BEG instance (lfdNr 1..beg), an OHG form for every OHG instance (lfdNr
// 1..ohg: the Sparte's short name, the sample's kind of business as its
// activity, the sample's profit as its profit and as the subtotal of line
// 21g), and the sample's participants in turn for every participant (Usb nr
// 1..beteiligte). The main form follows: it states the number of EMU forms
// and the sum of the participants' trade income, and its sums of BEG amounts
// grow with the BEG forms. With OHG forms it ticks that the enterprise has
// them, states their number and leaves out the profit figures (lines 33 to
// 61 and 64 to 80), which the OHG forms then carry; without OHG forms it is
// the sample's. felder.tsv tells which form and section a field belongs to.
// `variante` changes the ticket, so that threads check different
// declarations of the same size.
//
// Throws std::invalid_argument for a scaling no valid declaration has (fewer
// than one or more than MAX_BEG BEG forms, more than MAX_OHG OHG forms, fewer
// than MIN_BETEILIGTE or more than MAX_BETEILIGTE participants), and
// std::runtime_error when a file cannot be read or holds less than the
// generator needs.
#pragma once

#include <cstddef>
#include <string>

namespace kavo::bench {

struct Skalierung {
    int beg;
    int ohg;
    int beteiligte;
};

// How many forms of a kind a valid declaration holds: the rule set allows EMU
// forms for at least two and at most 500 participants.
constexpr int MAX_BEG = 99;
constexpr int MAX_OHG = 99999;
constexpr int MIN_BETEILIGTE = 2;
constexpr int MAX_BETEILIGTE = 500;

std::string leseDatei(const std::string& pfad);

std::string skalierteErklaerung(const Skalierung& skalierung, int variante = 0);

// The number of field occurrences (Feld elements) of a ZWS or NDS text.
std::size_t feldVorkommen(const std::string& text);

}  // namespace kavo::bench

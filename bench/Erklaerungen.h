// Declarations for the benchmark: the bundled samples as they are, and ZWS
// declarations scaled from the bundled sample with the rule set's tables.
//
// A scaled declaration keeps the sample's envelope, Vorsatz and main form and
// repeats the rest: the sample's Anlage BEG fields for every BEG instance
// (lfdNr 1..beg), the fields of the OHG form that the tables give a value
// for in pruefwerte.tsv (the first value of each, the first three such
// fields) for every OHG instance, and the sample's participants in turn for
// every participant (Usb nr 1..beteiligte). felder.tsv tells which form a
// field belongs to. `variante` changes the ticket, so that threads check
// different declarations of the same size.
//
// Throws std::runtime_error when a file cannot be read or holds less than
// the generator needs.
#pragma once

#include <cstddef>
#include <string>

namespace kavo::bench {

struct Skalierung {
    int beg;
    int ohg;
    int beteiligte;
};

std::string leseDatei(const std::string& pfad);

std::string skalierteErklaerung(const Skalierung& skalierung, int variante = 0);

// The number of field occurrences (Feld elements) of a ZWS or NDS text.
std::size_t feldVorkommen(const std::string& text);

}  // namespace kavo::bench

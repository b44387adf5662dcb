#ifndef KAVO_20_2018_META_KAVO_20_2018_H
#define KAVO_20_2018_META_KAVO_20_2018_H

// Meta_kavo_20_2018: the metadata root of the GewSt 2018 rule set.
//
// getInfo answers the rule set's keyed information straight from the
// generated descriptor record, without building any model; keys are exact
// and case-sensitive:
//   "Datenart", "LangName", "Version", "Anwendung", "BranchUrsprung",
//   "TRVersion", "TRServletname", "TRHostname", "VZ"     std::string
//   "AppVersion"    empty (a std::string only if the generated text is not)
//   "Dezimaltrenner"                                      char
//   "VZbasiert", "Feldnamen_Eindeutig", "MitOberflaeche",
//   "Teilgenerierung", "Jahressteuer"                     bool
//   "MaxAnzahlUSB"                                        long
// "VZ" is the assessment year written in the classic locale ("2018"). Any
// other key raises std::runtime_error "Der Schlüssel wird nicht unterstützt!".
// It touches only constants and may run on any thread.

#include <string>

#include <boost/any.hpp>

namespace kavo_20_2018 {

class Meta_kavo_20_2018 {
public:
    static boost::any getInfo(const std::string& key);
};

} // namespace kavo_20_2018

#endif

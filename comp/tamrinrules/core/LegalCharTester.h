#pragma once

// LegalCharTester: tests whether every character of a text is in the
// permitted-character table of the metadata (16-bit code units). In UTF-8
// mode the text is decoded character by character; a byte sequence that is
// not valid UTF-8 is never permitted, whatever its bytes. In byte mode each
// byte is looked up as a code unit 0 to 255. An empty text passes.
//
// Of a permitted text the same pass gives what the format checks need to
// know (its line breaks and length; see Textangaben).
//
// The table is not owned and must outlive the tester, unchanged; a null
// table permits nothing. test is const and keeps no state; nothing throws.

#include <array>
#include <string>
#include <string_view>

#include <boost/unordered_set.hpp>

#include "tamrinrules/formats/IFormatDefinition.h"

namespace tamrinrules_37_0 {

class LegalCharTester {
public:
    LegalCharTester(const boost::unordered_set<unsigned short>* tabelle, bool utf8);
    virtual ~LegalCharTester();

    bool test(std::string_view text) const;
    // The same test; for a permitted text `angaben` is set as
    // leseTextangaben gives it in this tester's mode, otherwise left unset.
    bool test(std::string_view text, Textangaben& angaben) const;
    bool isUtf8() const { return utf8_; }

private:
    const boost::unordered_set<unsigned short>* tabelle_;
    bool utf8_;
    // The class of each byte: for the ASCII characters, which most texts are
    // made of, the table's answer (in both modes an ASCII byte is its own
    // code unit): 0 for a character not permitted, else ERLAUBT, with UMBRUCH
    // for a line feed or carriage return; UEBER_ASCII for the other bytes,
    // which are looked up in the table. A permitted ASCII character costs one
    // load, one test and one or.
    static const unsigned char ERLAUBT = 1;
    static const unsigned char UMBRUCH = 2;
    static const unsigned char UEBER_ASCII = 4;
    std::array<unsigned char, 256> klasse_{};
};

}  // namespace tamrinrules_37_0

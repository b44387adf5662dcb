#pragma once

// LegalCharTester: tests whether every character of a text is in the
// permitted-character table of the metadata (16-bit code units). In UTF-8
// mode the text is decoded character by character; a byte sequence that is
// not valid UTF-8 is never permitted, whatever its bytes. In byte mode each
// byte is looked up as a code unit 0 to 255. An empty text passes.
//
// The table is not owned and must outlive the tester, unchanged; a null
// table permits nothing. test is const and keeps no state; nothing throws.

#include <array>
#include <string>

#include <boost/unordered_set.hpp>

namespace tamrinrules_37_0 {

class LegalCharTester {
public:
    LegalCharTester(const boost::unordered_set<unsigned short>* tabelle, bool utf8);
    virtual ~LegalCharTester();

    bool test(const std::string& text) const;

private:
    const boost::unordered_set<unsigned short>* tabelle_;
    bool utf8_;
    // The table's answers for the ASCII characters, which most texts are made
    // of; in both modes an ASCII byte is its own code unit. Plain flags: a
    // bitset's proxy costs more per character than the test itself.
    std::array<bool, 128> ascii_{};
};

}  // namespace tamrinrules_37_0

#pragma once

// OXAString: the text value of the rule language, a byte string (UTF-8 or
// Latin-1 as stored in the declaration) with two flags: fehlend (the field
// has no value) and undefiniert (the field occurrence is not usable). It is
// "open" when either flag is set.
//
// Ordering is plain byte-wise comparison; it is the order of text value sets.
// Plain value type; the two constants are built during static
// initialisation and must not be read by another static's constructor.

#include <string>
#include <string_view>

namespace tamrinrules_37_0 {

class OXAString {
public:
    // The empty text without flags.
    OXAString();
    OXAString(std::string_view text, bool fehlend, bool undefiniert);
    OXAString(const OXAString& other) = default;
    OXAString& operator=(const OXAString& other) = default;
    virtual ~OXAString();

    const std::string& getText() const { return text_; }
    bool isFehlend() const { return fehlend_; }
    bool isUndefiniert() const { return undefiniert_; }
    bool isLeer() const { return text_.empty(); }
    bool isOffen() const { return fehlend_ || undefiniert_; }

    bool operator<(const OXAString& other) const { return text_ < other.text_; }
    // Byte-wise comparison of the texts: <0, 0, >0.
    int compare(const OXAString& other) const { return text_.compare(other.text_); }

    // Texts joined; missing only when both are missing, undefined when either is.
    OXAString operator+(const OXAString& other) const;
    // Texts joined; missing when this is missing and the text is empty.
    OXAString operator+(const std::string& text) const;

private:
    std::string text_;
    bool fehlend_;
    bool undefiniert_;
};

// Empty text marked missing / marked undefined.
extern const OXAString STRING_FEHLEND;
extern const OXAString STRING_UNDEFINIERT;

}  // namespace tamrinrules_37_0

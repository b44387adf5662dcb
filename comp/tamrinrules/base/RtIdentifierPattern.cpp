/*
 * Turns pattern text into a path, indices and a USB number, and later fills the open positions
 * with current values to give a concrete identifier. Parsing cuts the text at each '[', so the
 * last piece holds the indices and the first the path.
 */
#include "tamrinrules/base/RtIdentifierPattern.h"

#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/RuntimeStringUtil.h"

namespace tamrinrules_37_0 {

namespace {

// The bracket group without its closing character.
std::string ohneLetztes(const std::string& teil) { return teil.empty() ? teil : teil.substr(0, teil.size() - 1); }

}  // namespace

RtIdentifierPattern::RtIdentifierPattern(const std::string& pfad, const std::vector<int>& indizes, int usb)
    : pfad_(pfad), indizes_(indizes), usb_(usb) {}

RtInternalIdentifier RtIdentifierPattern::instantiate(const std::vector<int>& indizes, int usb) const {
    std::vector<int> ergebnis(indizes_);
    for (std::size_t i = 0; i < ergebnis.size(); ++i) {
        if (ergebnis[i] == INDEX_AKTUELL && i < indizes.size()) ergebnis[i] = indizes[i];
    }
    // A USB number fixed in the pattern is not carried over: pattern USB 1 with usb 4 still gives
    // INDEX_NICHT_GESETZT.
    const int neueUsb = (usb != 0 && usb_ == INDEX_AKTUELL) ? usb : INDEX_NICHT_GESETZT;
    return RtInternalIdentifier(pfad_, ergebnis, neueUsb);
}

RtIdentifierPattern parseRtIdentifierPattern(const std::string& text) {
    std::vector<std::string> teile;
    split(text, '[', teile);
    std::vector<int> indizes;
    parseIndexListe(ohneLetztes(teile.back()), indizes);
    // "/A/f[-1][1,-1]" gives three pieces, the middle one "-1]" being the USB number.
    const int usb = teile.size() > 2 ? boost::lexical_cast<int>(ohneLetztes(teile[1])) : 1;
    return RtIdentifierPattern(teile.front(), indizes, usb);
}

}  // namespace tamrinrules_37_0

/*
 * Settles the display settings once in the constructor and afterwards answers from the stored
 * members. The decimal separator, the texts for true and false and the two switches are read
 * straight from the display information, while date questions go to the date display built from
 * that same information. The value conversions and the pattern question first test for empty
 * display information and then return their input without asking the date display. The const
 * methods change no member, so they may be called in any order.
 */
#include "tamrinrules/formats/KonvertierungsInformation.h"

#include <string>

namespace tamrinrules_37_0 {

namespace {

// The allowed decimal separators, the point first.
const char* const DEZIMALTRENNER[] = {".", ","};
// Same order as DEZIMALTRENNER, so one index names a separator in both tables. The point is
// escaped because a bare "." in a regular expression matches nearly any character.
const char* const DEZIMALTRENNER_MUSTER[] = {"\\.", ","};

}  // namespace

// The display separator starts as the field's own, so without an entry both getters agree and the
// flag stays false. With ',' as the field's own separator and no entry,
// isDezimalTrennerUngleichPunkt is therefore true although isDezimalTrennerGesetzt is false.
KonvertierungsInformation::KonvertierungsInformation(char dezimalTrennerIntern,
                                                     const DarstellungsInformation& darstellung, int standardJahr)
    : darstellung_(darstellung),
      datumsDarstellung_(darstellung, standardJahr),
      konvertiereSteuernummer_(false),
      konvertiereEnumerationen_(false),
      dezimalTrennerGesetzt_(false),
      dezimalTrennerIntern_(dezimalTrennerIntern),
      dezimalTrennerDarstellung_(dezimalTrennerIntern) {
    // Read directly so that a stored "null" or an empty text is refused
    // instead of reading as absent.
    static const DarstellungsInformation::Schluessel DEZIMALTRENNER_SCHLUESSEL("DezimalTrenner", std::string());
    const auto eintrag = darstellung_.getEintraege().find(DEZIMALTRENNER_SCHLUESSEL);
    if (eintrag != darstellung_.getEintraege().end()) {
        const std::string& wert = eintrag->second;
        // The whole text is compared, so ", " with a trailing blank is refused as well. Past this
        // test the text is exactly one character long, which is what makes taking wert[0]
        // sufficient.
        if (wert != DEZIMALTRENNER[0] && wert != DEZIMALTRENNER[1]) {
            throw UngueltigeDarstellungsInformationException("Ungueltiger Dezimaltrenner '" + wert +
                                                             "' in Darstellungsinformation.");
        }
        dezimalTrennerDarstellung_ = wert[0];
        // Set even when the entry names the field's own separator: the flag says that an entry
        // exists, not that the separators differ.
        dezimalTrennerGesetzt_ = true;
    }
    wertWahr_ = darstellung_.getWert("WertWahr");
    wertFalsch_ = darstellung_.getWert("WertFalsch");
    // Exactly "j" switches a conversion on; "J", "ja" or a missing entry leaves it off.
    konvertiereSteuernummer_ = darstellung_.getWert("KonvertiereSteuernummer") == "j";
    konvertiereEnumerationen_ = darstellung_.getWert("KonvertiereEnumerationen") == "j";
}

std::string KonvertierungsInformation::getDarstellungsMuster(const std::string& muster) const {
    return darstellung_.isLeer() ? muster : datumsDarstellung_.getDarstellungsMuster(muster);
}

// Unlike getDarstellungsMuster, this and the other date questions on separator, optional zeros and
// lengths have no shortcut for empty display information; the date display answers then too.
bool KonvertierungsInformation::isTrennerAmEndeErlaubt(const std::string& muster) const {
    return datumsDarstellung_.isTrennerAmEndeErlaubt(muster);
}

std::string KonvertierungsInformation::getDatumBereichTrenner(const std::string& internerTrenner) const {
    return datumsDarstellung_.getDatumBereichTrenner(internerTrenner);
}

bool KonvertierungsInformation::isDatumNullenOptional(const std::string& muster) const {
    return datumsDarstellung_.isNullenOptional(muster);
}

int KonvertierungsInformation::getMinLaengeDatum(const std::string& muster) const {
    return datumsDarstellung_.getMinLaengeDatum(muster);
}

int KonvertierungsInformation::getMaxLaengeDatum(const std::string& muster) const {
    return datumsDarstellung_.getMaxLaengeDatum(muster);
}

int KonvertierungsInformation::getMinLaengeDatumBereich(const std::string& muster,
                                                        const std::string& internerTrenner) const {
    return datumsDarstellung_.getMinLaengeDatumBereich(muster, internerTrenner);
}

int KonvertierungsInformation::getMaxLaengeDatumBereich(const std::string& muster,
                                                        const std::string& internerTrenner) const {
    return datumsDarstellung_.getMaxLaengeDatumBereich(muster, internerTrenner);
}

std::string KonvertierungsInformation::datumInDarstellung(const std::string& wert, const std::string& muster,
                                                          bool teilbekannt) const {
    // The return comes before the date is looked at, so a malformed date passes through unchanged
    // and raises nothing here.
    if (darstellung_.isLeer()) {
        return wert;
    }
    return datumsDarstellung_.datumInDarstellung(wert, muster, teilbekannt, datumsDarstellung_.getStandardJahr());
}

std::string KonvertierungsInformation::datumInIntern(const std::string& wert, const std::string& muster,
                                                     bool teilbekannt) const {
    if (darstellung_.isLeer()) {
        return wert;
    }
    return datumsDarstellung_.datumInIntern(wert, muster, teilbekannt, datumsDarstellung_.getStandardJahr());
}

// No default year is passed along for a range, unlike for a single date. The pointer
// jahreswechselArt goes on as given, null included.
std::string KonvertierungsInformation::datumBereichInDarstellung(const std::string& wert, const std::string& muster,
                                                                 const std::string& internerTrenner,
                                                                 const int* jahreswechselArt) const {
    if (darstellung_.isLeer()) {
        return wert;
    }
    return datumsDarstellung_.datumBereichInDarstellung(wert, muster, internerTrenner, jahreswechselArt);
}

std::string KonvertierungsInformation::datumBereichInIntern(const std::string& wert, const std::string& muster,
                                                            const std::string& internerTrenner,
                                                            const int* jahreswechselArt) const {
    if (darstellung_.isLeer()) {
        return wert;
    }
    return datumsDarstellung_.datumBereichInIntern(wert, muster, internerTrenner, jahreswechselArt);
}

// Every index other than 0 selects the comma, so -1 or 5 cannot read outside the table.
std::string getDezimalTrennerMuster(int index) { return DEZIMALTRENNER_MUSTER[index == 0 ? 0 : 1]; }

// std::to_string of an int writes plain digits whatever the global locale,
// without the stream and locale a formatted write builds for every number.
std::string formatiereGanzzahl(int zahl) { return std::to_string(zahl); }

}  // namespace tamrinrules_37_0

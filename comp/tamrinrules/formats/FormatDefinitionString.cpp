/*
 * Checks, converts and compares text values for plain strings, closed enumerations and open
 * enumerations, which share one class. Each constructor fills the members its kind needs and
 * leaves the others empty or at -1, and the later methods read the kind from that state: a filled
 * pattern, a filled werte_, a non-empty conversion table. check tests the value in the form in
 * which it arrives, so for a closed enumeration it picks the list of internal or display texts by
 * the same switch that konvertiere obeys. The boost::any members are copies made at construction
 * for getWert, so they must be set after the data they copy.
 */
#include "tamrinrules/formats/FormatDefinitionString.h"

#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/FehlerLookup.h"
#include "tamrinrules/formats/FormatTexte.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"

#include <algorithm>

namespace tamrinrules_37_0 {

namespace {

const char* const TYP_STRING = "String";
const char* const TYP_ENUMERATION = "Enumeration";
const char* const TYP_OFFENE_ENUMERATION = "NichtAbgeschlosseneEnumeration";

// Works on the long difference, so that a list distance is reduced to -1, 0 or 1 before it becomes
// an int.
int vorzeichen(long differenz) { return differenz < 0 ? -1 : (differenz > 0 ? 1 : 0); }

}  // namespace

// werte_ and both conversion tables stay empty here, which is what makes check skip the list test
// and konvertiere return its input.
FormatDefinitionString::FormatDefinitionString(const MetaFormatStringEintrag& eintrag)
    : feldtyp_(std::string(TYP_STRING)),
      minLaenge_(eintrag.minLaenge),
      maxLaenge_(eintrag.maxLaenge),
      gemeldeteMinLaenge_(eintrag.gemeldeteMinLaenge),
      gemeldeteMaxLaenge_(eintrag.gemeldeteMaxLaenge),
      muster_(recordText(eintrag.muster)),
      fehlertext_(recordText(eintrag.fehlertext)),
      zeilenumbruch_(eintrag.zeilenumbruch),
      zeilenumbruchWert_(eintrag.zeilenumbruch),
      noValueValidation_(eintrag.noValueValidation),
      noValueValidationWert_(eintrag.noValueValidation),
      sValueWert_(std::string()) {
    // The metadata reads an unset minimum as the long 1, a set one as an int.
    if (minLaenge_ == -1) {
        minLaengeWert_ = 1L;
    } else {
        // Stored as int, not long: boost::any_cast needs the exact type, so a reader has to be
        // ready for both.
        minLaengeWert_ = minLaenge_;
    }
    maxLaengeWert_ = maxLaenge_;
    // Without a pattern musterWert_ holds nothing at all, and getWert("Muster") returns an empty
    // boost::any instead of an empty string.
    if (!muster_.isLeer()) {
        musterWert_ = muster_.getMuster();
    }
    if (!fehlertext_.empty()) {
        fehlertextWert_ = fehlertext_;
    }
}

// The limits of -1 switch off both length tests in check, since the list alone decides about the
// value; the metadata still reports a minimum of 1.
FormatDefinitionString::FormatDefinitionString(const MetaFormatEnumerationEintrag& eintrag)
    : feldtyp_(std::string(TYP_ENUMERATION)),
      minLaenge_(-1),
      minLaengeWert_(1),
      maxLaenge_(-1),
      maxLaengeWert_(-1),
      gemeldeteMinLaenge_(-1),
      gemeldeteMaxLaenge_(-1),
      fehlertext_(recordText(eintrag.fehlertext)),
      fehlertextWert_(fehlertext_),
      zeilenumbruch_(false),
      noValueValidation_(false),
      noValueValidationWert_(false),
      werteListe_(recordListe(eintrag.werte)),
      oberflaechenListe_(recordListe(eintrag.oberflaechenwerte)),
      sValue_(recordText(eintrag.sValue)),
      sValueWert_(sValue_) {
    // Assigned even when the list has no entries. A boost::any that holds an empty vector is not
    // itself empty, so the format still counts as a closed enumeration and then rejects every
    // value.
    werte_ = werteListe_;
    oberflaechenwerte_ = oberflaechenListe_;
    // The shorter list decides; an entry already present is kept.
    const std::size_t paare = std::min(werteListe_.size(), oberflaechenListe_.size());
    for (std::size_t i = 0; i < paare; ++i) {
        // Values "A" and "B" that share the display text "X" both convert to "X", but "X" converts
        // back to "A", the first of them.
        wertZuOberflaeche_.emplace(werteListe_[i], oberflaechenListe_[i]);
        oberflaecheZuWert_.emplace(oberflaechenListe_[i], werteListe_[i]);
    }
    const std::vector<std::string> kategorien = recordListe(eintrag.kategorieNamen);
    if (!kategorien.empty() && eintrag.kategorieWerte != nullptr) {
        // The array holds one text per value and category; a null entry (a
        // shorter array than the tables promise) ends the reading.
        const std::size_t c = kategorien.size();
        bool ende = false;
        for (std::size_t i = 0; i < werteListe_.size() && !ende; ++i) {
            for (std::size_t j = 0; j < c; ++j) {
                // The array is laid out value by value: with two categories, the texts of the
                // second value (i = 1) sit at indexes 2 and 3.
                const char* text = eintrag.kategorieWerte[j + i * c];
                if (text == nullptr) {
                    ende = true;
                    break;
                }
                // Texts read before a null entry stay, so the last value may have only some of its
                // categories. If a value occurs twice in the list, the later texts replace the
                // earlier ones, unlike in the conversion tables.
                kategorieWerte_[werteListe_[i]][kategorien[j]] = text;
            }
        }
    }
    // Copies the finished map; entries added to kategorieWerte_ after this line would not show up
    // in getWert.
    kategorieWerteWert_ = kategorieWerte_;
}

FormatDefinitionString::FormatDefinitionString(const MetaFormatOffeneEnumerationEintrag& eintrag)
    : feldtyp_(std::string(TYP_OFFENE_ENUMERATION)),
      minLaenge_(-1),
      minLaengeWert_(1),
      maxLaenge_(eintrag.maxLaenge),
      maxLaengeWert_(eintrag.maxLaenge),
      gemeldeteMinLaenge_(-1),
      gemeldeteMaxLaenge_(eintrag.maxLaenge),
      zeilenumbruch_(false),
      noValueValidation_(false),
      noValueValidationWert_(false),
      werteListe_(recordListe(eintrag.werte)),
      sValueWert_(std::string()) {
    // Kept for the metadata only: check does not compare an open enumeration's value with this
    // list and tests just line breaks and the maximum length.
    werte_ = werteListe_;
}

FormatDefinitionString::~FormatDefinitionString() {}

bool FormatDefinitionString::isGeschlosseneEnumeration() const {
    // The type name has to be asked as well, because an open enumeration also fills werte_. The
    // cast cannot fail, as all three constructors store a std::string in feldtyp_.
    return !werte_.empty() && boost::any_cast<const std::string&>(feldtyp_) != TYP_OFFENE_ENUMERATION;
}

int FormatDefinitionString::check(FormatPruefKontext& kontext, const IMetaDataValidierung*) const {
    const std::string_view wert = kontext.wert;
    // The pattern comes first and excludes the list test; the tests for line breaks and length
    // follow in either case.
    if (!muster_.isLeer()) {
        if (!muster_.passt(wert, kontext.utf8)) {
            return kontext.melde(IFormaleFehlerConstants::stringFalschesMuster, fuelleFeldtext(fehlertext_, kontext));
        }
    } else if (isGeschlosseneEnumeration()) {
        // A missing conversion information is allowed here and means internal values. Without
        // paired display texts the internal list applies too, because konvertiere would have
        // nothing to translate.
        const bool oberflaeche = kontext.konvertierungsInformation != nullptr &&
                                 kontext.konvertierungsInformation->isKonvertiereEnumerationen() &&
                                 !wertZuOberflaeche_.empty();
        const std::vector<std::string>& liste = oberflaeche ? oberflaechenListe_ : werteListe_;
        if (std::find(liste.begin(), liste.end(), wert) == liste.end()) {
            return kontext.melde(IFormaleFehlerConstants::stringFalschesMuster,
                                 fuelleFeldtext(getFehlertext(kontext.rofoModus, kontext.utf8), kontext));
        }
    }
    // The character test may have read the text already.
    const Textangaben angaben =
        kontext.textangaben != nullptr ? *kontext.textangaben : leseTextangaben(wert, kontext.utf8);
    if (!zeilenumbruch_ && angaben.umbruch) {
        return kontext.melde(IFormaleFehlerConstants::stringMitNewline,
                             getFormalFehlertext(48, kontext.rofoModus, kontext.utf8));
    }
    const int wertLaenge = angaben.zeichen;
    // A limit of 0 or less means no limit. With a minimum of 3, a value of 3 characters passes and
    // one of 2 fails.
    if (minLaenge_ > 0 && wertLaenge < minLaenge_) {
        return kontext.melde(IFormaleFehlerConstants::stringZuKurz,
                             replaceAll(getFormalFehlertext(46, kontext.rofoModus, kontext.utf8), "<minLength>",
                                        formatiereGanzzahl(minLaenge_)));
    }
    if (maxLaenge_ >= 1 && wertLaenge > maxLaenge_) {
        return kontext.melde(IFormaleFehlerConstants::stringZuLang,
                             replaceAll(getFormalFehlertext(47, kontext.rofoModus, kontext.utf8), "<maxLength>",
                                        formatiereGanzzahl(maxLaenge_)));
    }
    return 0;
}

const boost::any& FormatDefinitionString::getWert(const std::string& key) const {
    if (key == "Feldtyp") return feldtyp_;
    if (key == "MinLaenge") return minLaengeWert_;
    if (key == "MaxLaenge") return maxLaengeWert_;
    if (key == "Muster") return musterWert_;
    if (key == "Fehlertext") return fehlertextWert_;
    if (key == "Zeilenumbruch") return zeilenumbruchWert_;
    if (key == "EnumerationWerte") return werte_;
    if (key == "EnumerationOberflaechenwerte") return oberflaechenwerte_;
    if (key == "EnumerationCategoryValues") return kategorieWerteWert_;
    if (key == "NoValueValidation") return noValueValidationWert_;
    if (key == "SValue") return sValueWert_;
    return getLeererWert();
}

std::string FormatDefinitionString::konvertiere(const std::string& wert, const KonvertierungsInformation& info,
                                                bool inDarstellung, const IDefdatenSteuernummer*) const {
    if (wertZuOberflaeche_.empty() || !info.isKonvertiereEnumerationen()) {
        return wert;
    }
    const std::map<std::string, std::string>& tabelle = inDarstellung ? wertZuOberflaeche_ : oberflaecheZuWert_;
    const auto it = tabelle.find(wert);
    // A value that the table does not know is handed back as it is, without an error; finding
    // wrong values is the task of check.
    return it != tabelle.end() ? it->second : wert;
}

bool FormatDefinitionString::konvertiertUnveraendert(const KonvertierungsInformation& info, bool) const {
    // This must stay the same condition as the early return in konvertiere. A false result does
    // not promise a change, since a value missing from the table still comes back unaltered.
    return wertZuOberflaeche_.empty() || !info.isKonvertiereEnumerationen();
}

int FormatDefinitionString::vergleiche(const std::string& a, const std::string& b) const {
    if (isGeschlosseneEnumeration()) {
        const auto position = [this](const std::string& wert) {
            // For the list "B", "A", comparing "B" with "A" gives 0 - 1 and so -1, whatever the
            // alphabet says. An unknown value gets the list's size as its position, so two unknown
            // values are equal. The search covers the internal values, so display texts count as
            // unknown.
            return static_cast<long>(std::find(werteListe_.begin(), werteListe_.end(), wert) - werteListe_.begin());
        };
        return vorzeichen(position(a) - position(b));
    }
    return vergleicheOhneGrossKlein(a, b);
}

std::string FormatDefinitionString::getFehlertext(bool rofoModus, bool utf8) const {
    return !fehlertext_.empty() ? fehlertext_ : getFormalFehlertext(85, rofoModus, utf8);
}

}  // namespace tamrinrules_37_0

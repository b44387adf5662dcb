/*
 * Judges, converts and compares the values of check-box fields that know one yes text, or a yes
 * and a no text. The constructors take the texts from the generated record and keep them twice: as
 * plain strings for comparing and as boost::any copies that getWert hands out by reference. check
 * expects the supplier's text wherever the conversion information names one, while vergleiche
 * knows only the record's texts. konvertiere translates between these two forms, and an empty
 * value passes through it unchanged.
 */
#include "tamrinrules/formats/FormatDefinitionJa.h"

#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/FehlerLookup.h"
#include "tamrinrules/formats/FormatTexte.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"

#include <algorithm>

namespace tamrinrules_37_0 {

namespace {

const char* const NULL_TEXT = "null";

// The result refers to one of the two arguments and copies nothing, so it may be used only as long
// as both of them live.
const std::string& wirksam(const std::string& darstellung, const std::string& eigener) {
    return darstellung == NULL_TEXT ? eigener : darstellung;
}

}  // namespace

// wertWahr_ is declared before wertWahrWert_ and laenge_ and is therefore filled before they read
// it; the members must keep that order. The length counts bytes and is stored as int, the type a
// reader of the boost::any has to name.
FormatDefinitionJa::FormatDefinitionJa(const MetaFormatJaEintrag& eintrag)
    : feldtyp_(std::string("Ja")),
      wertWahr_(recordText(eintrag.wertWahr)),
      wertWahrWert_(wertWahr_),
      laenge_(static_cast<int>(wertWahr_.size())) {}

FormatDefinitionJa::~FormatDefinitionJa() {}

int FormatDefinitionJa::check(FormatPruefKontext& kontext, const IMetaDataValidierung*) const {
    const std::string& ja = wirksam(konvertierungsInformationVon(kontext).getWertWahr(), wertWahr_);
    if (kontext.wert == ja) {
        return 0;
    }
    // The message names the text that was really compared, so a supplier with its own yes text
    // sees that one and not the record's.
    return kontext.melde(IFormaleFehlerConstants::feldJaFalsch,
                         replaceAll(getFormalFehlertext(50, kontext.rofoModus, kontext.utf8), "<trueValue>", ja));
}

const boost::any& FormatDefinitionJa::getWert(const std::string& key) const {
    if (key == "Feldtyp") return feldtyp_;
    if (key == "WertWahr") return wertWahrWert_;
    if (key == "MinLaenge" || key == "MaxLaenge") return laenge_;
    return getLeererWert();
}

std::string FormatDefinitionJa::konvertiere(const std::string& wert, const KonvertierungsInformation& info,
                                            bool inDarstellung, const IDefdatenSteuernummer*) const {
    if (wert.empty() || info.getWertWahr() == NULL_TEXT) {
        return wert;
    }
    return inDarstellung ? info.getWertWahr() : wertWahr_;
}

int FormatDefinitionJa::vergleiche(const std::string&, const std::string&) const { return 0; }

// The two lengths span both texts: "ja" and "nein" would give a minimum of 2 and a maximum of 4.
FormatDefinitionJaNein::FormatDefinitionJaNein(const MetaFormatJaNeinEintrag& eintrag)
    : feldtyp_(std::string("JaNein")),
      wertWahr_(recordText(eintrag.wertWahr)),
      wertFalsch_(recordText(eintrag.wertFalsch)),
      wertWahrWert_(wertWahr_),
      wertFalschWert_(wertFalsch_),
      minLaenge_(static_cast<int>(std::min(wertWahr_.size(), wertFalsch_.size()))),
      maxLaenge_(static_cast<int>(std::max(wertWahr_.size(), wertFalsch_.size()))) {}

FormatDefinitionJaNein::~FormatDefinitionJaNein() {}

int FormatDefinitionJaNein::check(FormatPruefKontext& kontext, const IMetaDataValidierung*) const {
    const KonvertierungsInformation& info = konvertierungsInformationVon(kontext);
    const std::string& ja = wirksam(info.getWertWahr(), wertWahr_);
    const std::string& nein = wirksam(info.getWertFalsch(), wertFalsch_);
    if (kontext.wert == ja || kontext.wert == nein) {
        return 0;
    }
    std::string text = replaceAll(getFormalFehlertext(49, kontext.rofoModus, kontext.utf8), "<trueValue>", ja);
    text = replaceAll(text, "<falseValue>", nein);
    return kontext.melde(IFormaleFehlerConstants::feldJaNeinFalsch, text);
}

const boost::any& FormatDefinitionJaNein::getWert(const std::string& key) const {
    if (key == "Feldtyp") return feldtyp_;
    if (key == "WertWahr") return wertWahrWert_;
    if (key == "WertFalsch") return wertFalschWert_;
    if (key == "MinLaenge") return minLaenge_;
    if (key == "MaxLaenge") return maxLaenge_;
    return getLeererWert();
}

std::string FormatDefinitionJaNein::konvertiere(const std::string& wert, const KonvertierungsInformation& info,
                                                bool inDarstellung, const IDefdatenSteuernummer*) const {
    if (wert.empty()) {
        return wert;
    }
    const std::string& jaDarstellung = info.getWertWahr();
    const std::string& neinDarstellung = info.getWertFalsch();
    // Yes and no are guarded separately, so a supplier may replace just one of them. With the
    // record's "1" and "2" and the supplier's "J" and "null", display turns "1" into "J" and
    // leaves "2" alone; the way back turns "J" into "1".
    if (inDarstellung) {
        if (jaDarstellung != NULL_TEXT && wert == wertWahr_) {
            return jaDarstellung;
        }
        if (neinDarstellung != NULL_TEXT && wert == wertFalsch_) {
            return neinDarstellung;
        }
    } else {
        if (jaDarstellung != NULL_TEXT && wert == jaDarstellung) {
            return wertWahr_;
        }
        if (neinDarstellung != NULL_TEXT && wert == neinDarstellung) {
            return wertFalsch_;
        }
    }
    return wert;
}

int FormatDefinitionJaNein::vergleiche(const std::string& a, const std::string& b) const {
    // With "1" as the yes text, a = "1" and b = "2" give 0 - 1 = -1, so a comes first; two yes
    // texts give 1 - 1 = 0.
    return (b == wertWahr_ ? 1 : 0) - (a == wertWahr_ ? 1 : 0);
}

}  // namespace tamrinrules_37_0

/*
 * Checks, converts and compares date ranges by splitting them at a separator and treating both
 * halves with the single-date pattern of the base class. A check tests the separator, then the
 * halves, then their order and last the start year; each test presumes that the earlier ones
 * passed. Checking uses the display pattern and separator, comparison the internal ones.
 */
#include "tamrinrules/formats/FormatDefinitionDatumBereich.h"

#include "tamrinrules/formats/DatumsDarstellung.h"
#include "tamrinrules/formats/DatumsOperationen.h"
#include "tamrinrules/formats/FormaleFehlerConstants.h"
#include "tamrinrules/formats/FormatTexte.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "tamrinrules/formats/UngueltigesDatumException.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <stdexcept>
#include <utility>

namespace tamrinrules_37_0 {

namespace {

const char* const TYP_DATUM_BEREICH = "DatumBereich";
const char* const PLATZHALTER_DATUM_BEREICH = "<timeIntervalFormat>";

std::string bereichsMuster(const MetaFormatDatumBereichEintrag& eintrag) {
    const std::string muster = recordText(eintrag.muster);
    // With dd.MM.yyyy and "-" this gives dd.MM.yyyy-dd.MM.yyyy, a length of 10 + 1 + 10 = 21.
    return muster + recordText(eintrag.trenner) + muster;
}

}  // namespace

// The base is built before trenner_, so its arguments are taken from the record and not from
// members.
FormatDefinitionDatumBereich::FormatDefinitionDatumBereich(const MetaFormatDatumBereichEintrag& eintrag)
    : FormatDefinitionDatum(recordText(eintrag.muster), eintrag.ab1900, TYP_DATUM_BEREICH, bereichsMuster(eintrag),
                            static_cast<int>(bereichsMuster(eintrag).size())),
      trenner_(recordText(eintrag.trenner)),
      jahreswechselArt_(eintrag.jahreswechselArt) {}

FormatDefinitionDatumBereich::~FormatDefinitionDatumBereich() {}

std::string FormatDefinitionDatumBereich::getFormatPlatzhalter() const { return PLATZHALTER_DATUM_BEREICH; }

int FormatDefinitionDatumBereich::check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const {
    const KonvertierungsInformation& info = konvertierungsInformationVon(kontext);
    const std::string darstellungsMuster = info.getDarstellungsMuster(getMuster());
    const std::string darstellungsTrenner = info.getDatumBereichTrenner(trenner_);
    const std::string meldungsMuster = darstellungsMuster + darstellungsTrenner + darstellungsMuster;
    const std::string wert(kontext.wert);

    // Only the presence of the separator counts here: -31.12.2018 passes and is refused below for
    // its empty half.
    if (wert.find(darstellungsTrenner) == std::string::npos) {
        return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumBereichTrennerFehlt, 63, meldungsMuster);
    }
    const std::pair<std::string, std::string> texte = teileDatumBereich(wert, darstellungsTrenner);
    if (texte.first.empty() || texte.second.empty()) {
        return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumBereichFormatFalsch, 63, meldungsMuster);
    }

    boost::posix_time::ptime anfang;
    boost::posix_time::ptime ende;
    try {
        std::pair<MusterWert, MusterWert> haelften;
        // Works on the whole value again; texte serves the test for empty halves only. With
        // default year 2018, 01.12.-31.01. becomes 01.12.2018-31.01.2019 under rule 1 and
        // 01.12.2017-31.01.2018 under rule 2. Under rule 0 both dates stay in 2018 and the order
        // test below refuses them.
        splitDatumBereich(wert, darstellungsTrenner, darstellungsMuster, info.isTrennerAmEndeErlaubt(getMuster()),
                          getStandardJahr(meta, info), jahreswechselArt_, haelften);
        anfang = parseDatumGeprueft(haelften.first);
        ende = parseDatumGeprueft(haelften.second);
    } catch (const std::runtime_error&) {
        return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumBereichFormatFalsch, 63, meldungsMuster);
    }
    // Equal dates pass, so a range may cover a single day.
    if (ende < anfang) {
        return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumBereichNichtGueltig, 64, meldungsMuster);
    }
    // The end does not lie before the start, so the start's year decides.
    if (isAb1900() && anfang.date().year() < 1900) {
        return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumBereichDatumFalsch, 65, meldungsMuster);
    }
    return 0;
}

const boost::any& FormatDefinitionDatumBereich::getWert(const std::string& key) const {
    // Must be answered before the base is asked, which would return "Bekannt" for the kind 0 that
    // its protected constructor sets.
    if (key == "TeilBekanntArt") return getLeererWert();
    return FormatDefinitionDatum::getWert(key);
}

std::string FormatDefinitionDatumBereich::konvertiere(const std::string& wert, const KonvertierungsInformation& info,
                                                      bool inDarstellung, const IDefdatenSteuernummer*) const {
    if (wert.empty()) {
        return wert;
    }
    try {
        return inDarstellung ? info.datumBereichInDarstellung(wert, getMuster(), trenner_, &jahreswechselArt_)
                             : info.datumBereichInIntern(wert, getMuster(), trenner_, &jahreswechselArt_);
    } catch (const std::out_of_range&) {
        // The exception carries the whole range and the full internal pattern, unlike the one from
        // vergleiche, which names a single half.
        throw UngueltigesDatumException(wert, getMuster() + trenner_ + getMuster());
    }
}

int FormatDefinitionDatumBereich::vergleiche(const std::string& a, const std::string& b) const {
    // The ends play no part: 01.01.2018-31.01.2018 and 01.01.2018-31.12.2018 compare as 0, so 0
    // does not mean equal ranges.
    return FormatDefinitionDatum::vergleiche(teileDatumBereich(a, trenner_).first,
                                             teileDatumBereich(b, trenner_).first);
}

}  // namespace tamrinrules_37_0

/*
 * Checks, converts and compares date values along a pattern. For a check, one MusterWert carries
 * the value and its display pattern through steps that adjust it in place, namely trailing
 * separator, default year and unknown parts, before it is parsed, so their order matters.
 * Conversion and comparison start from the internal pattern instead and turn calendar errors into
 * UngueltigesDatumException. The range format reuses the stored values and the error reporting
 * through the protected constructor and the virtual placeholder.
 */
#include "tamrinrules/formats/FormatDefinitionDatum.h"

#include "tamrinrules/base/ValidationLogger.h"

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/DatumsParser.h"
#include "tamrinrules/formats/FehlerLookup.h"
#include "tamrinrules/formats/FormatTexte.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "tamrinrules/formats/UngueltigesDatumException.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tamrinrules_37_0 {

namespace {

const char* const TYP_DATUM = "Datum";
const char* const PLATZHALTER_DATUM = "<dateFormat>";

std::string teilBekanntArtText(int art) {
    static const char* const TEXTE[] = {"Bekannt", "TagOptional", "MonatOptional", "JahrOptional"};
    // The range test guards the array access, so a kind outside the table gives an empty text.
    return art >= 0 && art <= 3 ? TEXTE[art] : "";
}

// The pattern as the record shows it in "Format": German letters for day and year.
std::string formatText(std::string muster) {
    // Letters are swapped one for one, so d.M.yyyy becomes T.M.JJJJ here, while getMeldungsmuster
    // widens it to TT.MM.JJJJ.
    std::replace(muster.begin(), muster.end(), 'd', 'T');
    std::replace(muster.begin(), muster.end(), 'y', 'J');
    return muster;
}

// The pattern yyyy'T'MM has 9 characters, 2 of them apostrophes, and gives 7.
int laengeOhneApostrophe(const std::string& muster) {
    return static_cast<int>(muster.size() - static_cast<std::size_t>(std::count(muster.begin(), muster.end(), '\'')));
}

}  // namespace

std::string getMeldungsmuster(const std::string& muster) {
    // Built once; any number of threads may read them.
    static const std::string M = "M";
    static const std::string MM = "MM";
    // Day and month are first reduced to one letter and then doubled, so that short and long
    // patterns end alike: dd.MM.yyyy runs through d.MM.yyyy, TT.MM.yyyy, TT.M.yyyy and TT.M.JJJJ
    // to TT.MM.JJJJ. Without the reduction, dd would become TTTT.
    std::string text = replaceAll(muster, "dd", "d");
    text = replaceAll(text, "d", "TT");
    text = replaceAll(text, MM, M);
    text = replaceAll(text, "y", "J");
    text = replaceAll(text, M, MM);
    // Last, so that the M of AM/PM is not doubled.
    return replaceAll(text, "a", "AM/PM");
}

// Compares texts, not numbers, because "0" and "00" mean different things here. The first matching
// line wins, so combined cases must stay above the single ones they contain.
int getTeilBekanntFehlerId(int teilBekanntArt, const std::string& tag, const std::string& monat,
                           const std::string& jahr) {
    const bool y0 = jahr == "0000";
    const bool m00 = monat == "00";
    const bool m0 = monat == "0";
    const bool d00 = tag == "00";
    const bool d0 = tag == "0";
    switch (teilBekanntArt) {
        case 1:
            if (d0) return 60;
            if (m0) return 54;
            if (m00) return 53;
            if (y0) return 55;
            return 0;
        case 2:
            // Has to precede the plain test for d0: day "0" with month "00" gives 61, with month
            // "05" it gives 60.
            if (d0 && m00) return 61;
            if (d0) return 60;
            if (m0 && d00) return 59;
            if (m0) return 57;
            if (m00 && !d00) return 56;
            if (y0) return 55;
            return 0;
        case 3:
            if (y0 && !m00 && !m0) return 58;
            // Day 15, month 00 and year 0000 end here with 58; with the year 2018 the same day and
            // month reach 56 below. All three unknown as 00, 00 and 0000 give 0.
            if (y0 && (m00 || m0) && !d00 && !d0) return 58;
            if (d0 && (m00 || m0)) return 61;
            if (d0) return 60;
            // The case with an unknown year comes first, since the next line would otherwise
            // answer it with 59.
            if (m0 && d00 && y0) return 62;
            if (m0 && d00) return 59;
            if (m0) return 57;
            if (m00 && !d00) return 56;
            return 0;
        default:
            return 0;
    }
}

// Members are initialised in the order of their declaration, and muster_ comes after format_ and
// laenge_. These therefore read the record again; using muster_ would read a string not yet built.
// The field type is wrapped in std::string because boost::any keeps the exact type it is given.
FormatDefinitionDatum::FormatDefinitionDatum(const MetaFormatDatumEintrag& eintrag)
    : feldtyp_(std::string(TYP_DATUM)),
      format_(formatText(recordText(eintrag.muster))),
      laenge_(laengeOhneApostrophe(recordText(eintrag.muster))),
      muster_(recordText(eintrag.muster)),
      ab1900_(eintrag.ab1900),
      teilBekanntArt_(eintrag.teilBekanntArt),
      teilBekanntArtText_(teilBekanntArtText(eintrag.teilBekanntArt)) {}

FormatDefinitionDatum::FormatDefinitionDatum(const std::string& muster, bool ab1900, const std::string& feldtyp,
                                             const std::string& format, int laenge)
    : feldtyp_(feldtyp),
      format_(formatText(format)),
      laenge_(laenge),
      muster_(muster),
      ab1900_(ab1900),
      teilBekanntArt_(0),
      teilBekanntArtText_(teilBekanntArtText(0)) {}

FormatDefinitionDatum::~FormatDefinitionDatum() {}

const std::string& FormatDefinitionDatum::getMuster() const { return muster_; }

std::string FormatDefinitionDatum::getFormatPlatzhalter() const { return PLATZHALTER_DATUM; }

int FormatDefinitionDatum::getStandardJahr(const IMetaDataValidierung* meta, const KonvertierungsInformation& info) {
    return meta != nullptr ? meta->getJahrFuerDatumsErgaenzung() : info.getDatumsDarstellung().getStandardJahr();
}

int FormatDefinitionDatum::meldeDatumsfehler(const FormatPruefKontext& kontext, const std::string& schluessel,
                                             int fehlerId, const std::string& muster) const {
    // The placeholder comes from a virtual call, so a range object fills its own placeholder
    // although this code sits in the base class.
    const std::string text = getFormalFehlertext(fehlerId, kontext.rofoModus, kontext.utf8);
    return kontext.melde(schluessel, replaceAll(text, getFormatPlatzhalter(), getMeldungsmuster(muster)));
}

int FormatDefinitionDatum::check(FormatPruefKontext& kontext, const IMetaDataValidierung* meta) const {
    if (kontext.logger != nullptr && kontext.logger->isDebugEnabled()) {
        kontext.logger->debug("Validiere Datum <###> .");
    }
    const KonvertierungsInformation& info = konvertierungsInformationVon(kontext);
    const std::string darstellungsMuster = info.getDarstellungsMuster(muster_);

    MusterWert datum(kontext.wert, darstellungsMuster);
    if (info.isTrennerAmEndeErlaubt(muster_)) {
        gleicheTrennerAmEndeAn(datum);
    }
    // Patterns without day or month are left alone. The added year also decides about leap days:
    // 29.02. exists in 2020 but not in 2019.
    if (DATUMSTEIL_TAG.istIn(muster_) && DATUMSTEIL_MONAT.istIn(muster_) && !DATUMSTEIL_JAHR.istIn(muster_)) {
        fuegeStandardJahrHinzu(datum, getStandardJahr(meta, info));
    }

    if (isTeilBekannt()) {
        // The parts are cut out below only once the value is known to split along the pattern.
        if (!istZerlegbar(datum)) {
            return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumFormatFalsch, 51, darstellungsMuster);
        }
        const int fehlerId =
            getTeilBekanntFehlerId(teilBekanntArt_, getDatumsteil(datum, DATUMSTEIL_TAG),
                                   getDatumsteil(datum, DATUMSTEIL_MONAT), getDatumsteil(datum, DATUMSTEIL_JAHR));
        // The decision rests on the text, not on the id: an id for which the lookup has no text
        // counts as no error, and the 0 of an accepted date passes this way. A new id therefore
        // needs a text, or its finding is lost.
        if (!getFormalFehlertext(fehlerId, kontext.rofoModus, kontext.utf8).empty()) {
            return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumFalsch, fehlerId, darstellungsMuster);
        }
        // The call needs this list, but nothing here reads it. The replacement must precede the
        // parse, as "00" is no calendar day.
        std::vector<Datumsbestandteil> ersetzt;
        ersetzeUnbekannteTeile(datum, ersetzt);
    }

    boost::posix_time::ptime zeitpunkt;
    try {
        zeitpunkt = parseDatumGeprueft(datum);
    } catch (const std::runtime_error&) {
        return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumFormatFalsch, 51, darstellungsMuster);
    }
    // 31.12.1899 fails and 01.01.1900 passes.
    if (ab1900_ && zeitpunkt.date().year() <= 1899) {
        return meldeDatumsfehler(kontext, IFormaleFehlerConstants::datumFalsch, 52, darstellungsMuster);
    }
    return 0;
}

const boost::any& FormatDefinitionDatum::getWert(const std::string& key) const {
    // One stored length answers both keys. The result is a reference to a member, valid only as
    // long as this object lives.
    if (key == "MinLaenge" || key == "MaxLaenge") return laenge_;
    if (key == "Feldtyp") return feldtyp_;
    if (key == "Format") return format_;
    if (key == "TeilBekanntArt") return teilBekanntArtText_;
    return getLeererWert();
}

std::string FormatDefinitionDatum::konvertiere(const std::string& wert, const KonvertierungsInformation& info,
                                               bool inDarstellung, const IDefdatenSteuernummer*) const {
    if (wert.empty()) {
        return wert;
    }
    // Boost's calendar errors, such as a bad day of the month, derive from std::out_of_range; they
    // are rethrown with the value and the pattern.
    try {
        return inDarstellung ? info.datumInDarstellung(wert, muster_, isTeilBekannt())
                             : info.datumInIntern(wert, muster_, isTeilBekannt());
    } catch (const std::out_of_range&) {
        throw UngueltigesDatumException(wert, muster_);
    }
}

int FormatDefinitionDatum::vergleiche(const std::string& a, const std::string& b) const {
    const auto zeitpunkt = [this](const std::string& wert) {
        try {
            return getZeitpunktTeilbekannt(MusterWert(wert, muster_));
        } catch (const std::out_of_range&) {
            throw UngueltigesDatumException(wert, muster_);
        }
    };
    // The first value is read first, so if both are invalid the exception names a.
    const boost::posix_time::ptime zeitA = zeitpunkt(a);
    const boost::posix_time::ptime zeitB = zeitpunkt(b);
    if (zeitA < zeitB) return -1;
    if (zeitB < zeitA) return 1;
    return 0;
}

}  // namespace tamrinrules_37_0

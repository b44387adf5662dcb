/*
 * Converts dates and date ranges between a field's internal pattern and the display pattern built
 * from the configured order and separators. The constructor rejects contradicting keys, so the
 * later methods rely on separators and order being given together or not at all. A conversion
 * pairs the value with its source pattern, aligns a trailing separator, completes a missing year,
 * parses and formats along the target pattern. Ranges are first cut in two, then given a year per
 * half, converted half by half and joined with the target side's separator. The free functions at
 * the end carry the steps that need no display settings.
 */
#include "tamrinrules/formats/DatumsDarstellung.h"

#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/UngueltigeDarstellungsInformationException.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace tamrinrules_37_0 {

namespace {

// A key without a value is recognised by this text. It differs from an empty string, which counts
// as a given value.
const char* const NULL_TEXT = "null";

bool endetMit(const std::string& text, const std::string& ende) {
    return text.size() >= ende.size() && text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
}

// Only the six permutations of J, M and T pass, so the result has three different parts; a
// repeated or missing letter throws.
std::vector<Datumsbestandteil> leseReihenfolge(const std::string& text) {
    static const char* const ERLAUBT[] = {"JMT", "JTM", "MTJ", "MJT", "TMJ", "TJM"};
    for (const char* erlaubt : ERLAUBT) {
        if (text == erlaubt) {
            std::vector<Datumsbestandteil> reihenfolge;
            for (char c : text) {
                reihenfolge.push_back(c == 'J' ? DATUMSTEIL_JAHR : c == 'M' ? DATUMSTEIL_MONAT : DATUMSTEIL_TAG);
            }
            return reihenfolge;
        }
    }
    throw UngueltigeDarstellungsInformationException("Ungueltige Reihenfolge '" + text + "' fuer Datumsbestandteile.");
}

// Reformats a value from its pattern into the target pattern (see the header
// of the conversions): unknown parts are set aside first when asked for.
std::string formatiereUm(MusterWert quelle, const std::string& ziel, bool teilbekannt, int jahr) {
    // Filled by ersetzeUnbekannteTeile and read again after formatting, so that the parser never
    // has to make a date of a part such as "00".
    std::vector<Datumsbestandteil> gemerkt;
    if (teilbekannt) {
        ersetzeUnbekannteTeile(quelle, gemerkt);
    }
    // Must precede the year: fuegeStandardJahrHinzu looks only at the pattern's end, so "24.12"
    // along "dd.MM." would otherwise become "24.122018" instead of "24.12.2018".
    gleicheTrennerAmEndeAn(quelle);
    // The year is needed for parsing even if the target pattern has none and drops it again; it
    // decides, for example, whether 29.02. is a calendar day.
    fuegeStandardJahrHinzu(quelle, jahr);
    MusterWert ergebnis(formatDatum(parseDatum(quelle), ziel), ziel);
    if (teilbekannt) {
        setzeUnbekannteTeileZurueck(ergebnis, gemerkt);
    }
    return ergebnis.first;
}

}  // namespace

// Reads the four keys first and then checks them against each other. An absent order leaves
// reihenfolge_ empty, which the other methods take as "keep the internal pattern".
DatumsDarstellung::DatumsDarstellung(const DarstellungsInformation& darstellung, int standardJahr)
    : datumTrenner_(darstellung.getWert("DatumTrenner")),
      bereichTrenner_(darstellung.getWert("DatumBereichTrenner")),
      nullenOptional_(false),
      standardJahr_(standardJahr) {
    const std::string& reihenfolge = darstellung.getWert("DatumReihenfolge");
    if (reihenfolge != NULL_TEXT) {
        reihenfolge_ = leseReihenfolge(reihenfolge);
    }
    const std::string& nullen = darstellung.getWert("DatumNullenOptional");
    nullenOptional_ = nullen == "j";

    if (nullen != NULL_TEXT && nullen != "j" && nullen != "n") {
        throw UngueltigeDarstellungsInformationException("Schluessel 'DatumNullenOptional' hat unzulaessigen Wert '" +
                                                         nullen + "'");
    }
    const bool datumTrennerGegeben = datumTrenner_ != NULL_TEXT;
    const bool bereichTrennerGegeben = bereichTrenner_ != NULL_TEXT;
    // An empty date separator is accepted and gives patterns such as "yyyyMMdd"; the range
    // separator below needs exactly one character.
    if (datumTrennerGegeben) {
        if (datumTrenner_ == " ") {
            throw UngueltigeDarstellungsInformationException("Datumstrenner darf nicht das Leerzeichen sein");
        }
        if (datumTrenner_.size() > 1) {
            throw UngueltigeDarstellungsInformationException("Datumstrenner darf nur ein Zeichen umfassen ('" +
                                                             datumTrenner_ + "')");
        }
    }
    if (bereichTrennerGegeben && bereichTrenner_.size() != 1) {
        throw UngueltigeDarstellungsInformationException("DatumsBereichtrenner darf nur ein Zeichen umfassen");
    }
    const bool reihenfolgeGegeben = !reihenfolge_.empty();
    // Separator, range separator and order come as a set: with only some of them, a display
    // pattern could be built with the text "null" between its parts.
    if (!(datumTrennerGegeben == bereichTrennerGegeben && bereichTrennerGegeben == reihenfolgeGegeben)) {
        throw UngueltigeDarstellungsInformationException(
            "Wenn fuer einen der Schluessel 'DatumTrenner', 'DatumBereichTrenner' "
            "oder 'DatumReihenfolge' ein Wert spezifiziert wird, muss fuer die anderen Schluessel auch ein Wert "
            "spezifiziert werden.");
    }
    // Without a separator, parts of varying width cannot be told apart: "1112018" could be 1.11.
    // or 11.1.
    if (nullenOptional_ && (!datumTrennerGegeben || datumTrenner_.empty())) {
        throw UngueltigeDarstellungsInformationException(
            "DatumNullenOptional gewaehlt, aber keinen DatumTrenner spezifiziert.");
    }
    // teileDatumBereich cuts at the first occurrence of the range separator, so an equal date
    // separator would cut "01.02.2018" after the day.
    if (datumTrennerGegeben && datumTrenner_ == bereichTrenner_) {
        throw UngueltigeDarstellungsInformationException(
            "DatumTrenner und DatumBereichTrenner muessen verschieden sein.");
    }
}

// Only parts that occur in the internal pattern are taken over, in display order, with separators
// between them and none at the end. Order JMT with "-" turns "MM.yyyy" into "yyyy-MM"; order TMJ
// with "." and optional zeros turns "dd.MM.yyyy" into "d.M.yyyy".
std::string DatumsDarstellung::getDarstellungsMuster(const std::string& muster) const {
    if (muster.find("HH") != std::string::npos || reihenfolge_.empty()) {
        return muster;
    }
    std::string ergebnis;
    bool erster = true;
    for (const Datumsbestandteil& teil : reihenfolge_) {
        if (!teil.istIn(muster)) {
            continue;
        }
        if (!erster) {
            ergebnis += datumTrenner_;
        }
        erster = false;
        if (teil == DATUMSTEIL_JAHR) {
            ergebnis += "yyyy";
        } else if (teil == DATUMSTEIL_MONAT) {
            ergebnis += nullenOptional_ ? "M" : "MM";
        } else {
            ergebnis += nullenOptional_ ? "d" : "dd";
        }
    }
    return ergebnis;
}

bool DatumsDarstellung::isTrennerAmEndeErlaubt(const std::string& muster) const {
    if (datumTrenner_ != "." || !DATUMSTEIL_TAG.istIn(muster) || !DATUMSTEIL_MONAT.istIn(muster) ||
        DATUMSTEIL_JAHR.istIn(muster)) {
        return false;
    }
    // Whichever of day and month comes first in the order decides; an empty order falls through to
    // false.
    for (const Datumsbestandteil& teil : reihenfolge_) {
        if (teil == DATUMSTEIL_TAG) {
            return true;
        }
        if (teil == DATUMSTEIL_MONAT) {
            return false;
        }
    }
    return false;
}

std::string DatumsDarstellung::getDatumBereichTrenner(const std::string& internerTrenner) const {
    return bereichTrenner_ != NULL_TEXT ? bereichTrenner_ : internerTrenner;
}

bool DatumsDarstellung::isNullenOptional(const std::string& muster) const {
    return nullenOptional_ && !reihenfolge_.empty() && muster.find("HH") == std::string::npos &&
           (DATUMSTEIL_TAG.istIn(muster) || DATUMSTEIL_MONAT.istIn(muster));
}

// The display pattern's length is the shortest value, because optional zeros already shrink day
// and month to one letter: "d.M.yyyy" gives 8.
int DatumsDarstellung::getMinLaengeDatum(const std::string& muster) const {
    return static_cast<int>(getDarstellungsMuster(muster).size());
}

// Starts from the display pattern, adds the permitted trailing separator and widens single letters
// to two digits. "d.M" becomes "d.M." and then "dd.MM.", hence 6, while the minimum stays 3.
int DatumsDarstellung::getMaxLaengeDatum(const std::string& muster) const {
    std::string laengstes = getDarstellungsMuster(muster);
    if (isTrennerAmEndeErlaubt(laengstes)) {
        laengstes += ".";
    }
    // Guarded because replaceAll would also double the letters of an existing "dd" and count four
    // places for the day.
    if (laengstes.find("dd") == std::string::npos) {
        laengstes = replaceAll(laengstes, "d", "dd");
    }
    if (laengstes.find("MM") == std::string::npos) {
        laengstes = replaceAll(laengstes, "M", "MM");
    }
    return static_cast<int>(laengstes.size());
}

int DatumsDarstellung::getMinLaengeDatumBereich(const std::string& muster, const std::string& internerTrenner) const {
    return 2 * getMinLaengeDatum(muster) + static_cast<int>(getDatumBereichTrenner(internerTrenner).size());
}

int DatumsDarstellung::getMaxLaengeDatumBereich(const std::string& muster, const std::string& internerTrenner) const {
    return 2 * getMaxLaengeDatum(muster) + static_cast<int>(getDatumBereichTrenner(internerTrenner).size());
}

std::string DatumsDarstellung::datumInIntern(const std::string& wert, const std::string& muster, bool teilbekannt,
                                             int jahr) const {
    return formatiereUm(MusterWert(wert, getDarstellungsMuster(muster)), muster, teilbekannt, jahr);
}

std::string DatumsDarstellung::datumInDarstellung(const std::string& wert, const std::string& muster, bool teilbekannt,
                                                  int jahr) const {
    return formatiereUm(MusterWert(wert, muster), getDarstellungsMuster(muster), teilbekannt, jahr);
}

// The years are worked out along the display pattern, since that is the form the halves have here;
// the halves are then converted separately and joined with the internal separator.
std::string DatumsDarstellung::datumBereichInIntern(const std::string& wert, const std::string& muster,
                                                    const std::string& internerTrenner,
                                                    const int* jahreswechselArt) const {
    const std::string darstellungsMuster = getDarstellungsMuster(muster);
    const auto haelften = teileDatumBereich(wert, getDatumBereichTrenner(internerTrenner));
    const auto jahre = getJahreDerBereichshaelften(haelften.first, haelften.second, darstellungsMuster,
                                                   isTrennerAmEndeErlaubt(darstellungsMuster), standardJahr_,
                                                   jahreswechselArt != nullptr ? *jahreswechselArt : 0);
    return datumInIntern(haelften.first, muster, false, jahre.first) + internerTrenner +
           datumInIntern(haelften.second, muster, false, jahre.second);
}

// The mirror image: the value is cut at the internal separator and its years are read along the
// internal pattern, before the display separator joins the results.
std::string DatumsDarstellung::datumBereichInDarstellung(const std::string& wert, const std::string& muster,
                                                         const std::string& internerTrenner,
                                                         const int* jahreswechselArt) const {
    const auto haelften = teileDatumBereich(wert, internerTrenner);
    const auto jahre =
        getJahreDerBereichshaelften(haelften.first, haelften.second, muster, isTrennerAmEndeErlaubt(muster),
                                    standardJahr_, jahreswechselArt != nullptr ? *jahreswechselArt : 0);
    return datumInDarstellung(haelften.first, muster, false, jahre.first) + getDatumBereichTrenner(internerTrenner) +
           datumInDarstellung(haelften.second, muster, false, jahre.second);
}

// Works in both directions: "24.12" along "dd.MM." gains a ".", and "24.12." along "dd.MM" extends
// the pattern instead. A pattern without a separator leaves both as they are.
void gleicheTrennerAmEndeAn(MusterWert& datum) {
    const std::string trenner = getErsterTrenner(datum.second);
    if (trenner.empty()) {
        return;
    }
    const bool wertEndet = endetMit(datum.first, trenner);
    const bool musterEndet = endetMit(datum.second, trenner);
    if (wertEndet && !musterEndet) {
        datum.second += trenner;
    } else if (musterEndet && !wertEndet) {
        datum.first += trenner;
    }
}

// Expects value and pattern to agree on a trailing separator, as only the pattern is tested.
// "24.12" along "dd.MM" with 2018 becomes "24.12.2018" along "dd.MM.yyyy".
void fuegeStandardJahrHinzu(MusterWert& datum, int jahr) {
    const std::string& muster = datum.second;
    if (!DATUMSTEIL_TAG.istIn(muster) || !DATUMSTEIL_MONAT.istIn(muster) || DATUMSTEIL_JAHR.istIn(muster) ||
        DATUMSTEIL_STUNDE.istIn(muster)) {
        return;
    }
    const std::string trenner = getErsterTrenner(muster);
    // An empty separator counts as already present, so "ddMM" grows straight to "ddMMyyyy".
    if (!endetMit(muster, trenner)) {
        datum.second += trenner;
        datum.first += trenner;
    }
    datum.second += "yyyy";
    datum.first += std::to_string(jahr);
}

std::pair<std::string, std::string> teileDatumBereich(const std::string& wert, const std::string& trenner) {
    // Both halves are taken to be equally long: 16 characters give 8 and 8. With an odd length the
    // second half gets the extra character.
    if (trenner.empty()) {
        return {wert.substr(0, wert.size() / 2), wert.substr(wert.size() / 2)};
    }
    const std::string::size_type pos = wert.find(trenner);
    if (pos == std::string::npos) {
        return {wert, std::string()};
    }
    return {wert.substr(0, pos), wert.substr(pos + trenner.size())};
}

std::pair<int, int> getJahreDerBereichshaelften(const std::string& anfang, const std::string& ende,
                                                const std::string& muster, bool trennerAmEnde, int standardJahr,
                                                int jahreswechselArt) {
    std::pair<int, int> jahre(standardJahr, standardJahr);
    // Returns before any parsing, so without a rule malformed halves raise nothing here.
    if (jahreswechselArt == 0) {
        return jahre;
    }
    MusterWert a(anfang, muster);
    MusterWert e(ende, muster);
    if (trennerAmEnde) {
        gleicheTrennerAmEndeAn(a);
        gleicheTrennerAmEndeAn(e);
    }
    // 2000 is a leap year, so 29.02. parses in either half. A pattern that has a year stays
    // untouched, and the years returned then have no effect in fuegeStandardJahrHinzu.
    fuegeStandardJahrHinzu(a, 2000);
    fuegeStandardJahrHinzu(e, 2000);
    const boost::posix_time::ptime zeitAnfang = parseDatumGeprueft(a);
    const boost::posix_time::ptime zeitEnde = parseDatumGeprueft(e);
    // With default year 2018, 20.12. to 10.01. gives 2017/2018 under rule 2 and 2018/2019 under
    // rule 1. Equal halves are no year change and keep the default year twice.
    if (zeitEnde < zeitAnfang) {
        if (jahreswechselArt == 2) {
            jahre.first = standardJahr - 1;
        } else if (jahreswechselArt == 1) {
            jahre.second = standardJahr + 1;
        }
    }
    return jahre;
}

}  // namespace tamrinrules_37_0

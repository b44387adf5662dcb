/*
 * Turns a source field's text into text for a target field. wertTransformationAbfrage unpacks the
 * parameters, picks the transformation by the source's field type and the kind by its name, lets
 * transformiereWert run the conversion and then has the target validate the result.
 * transformiereWert answers the constant assignment itself and checks other kinds against the
 * class's supported set before the virtual transformiere, so a direct call of transformiere skips
 * that check. Field properties arrive as boost::any and are unpacked by the small helpers below.
 * The transformation objects are shared statics and hold nothing but their set of kinds.
 */
#include "tamrinrules/meta/WertTransformation.h"

#include <algorithm>
#include <map>
#include <new>
#include <stdexcept>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/RationalNumber.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/Utf8Zeichen.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "tamrinrules/meta/MetaSchluessel.h"

namespace tamrinrules_37_0 {

namespace {

namespace fk = MetaFeldSchluessel;

// In the order toKonvertierungsart tries them.
const Konvertierungsart::Wert SUCHREIHENFOLGE[] = {
    Konvertierungsart::NONE,
    Konvertierungsart::RUNDEN,
    Konvertierungsart::AUFRUNDEN,
    Konvertierungsart::ABRUNDEN,
    Konvertierungsart::TRUNCATE,
    Konvertierungsart::VORZEICHEN_WECHSEL,
    Konvertierungsart::AUFRUNDEN_UND_VORZEICHEN_WECHSEL,
    Konvertierungsart::RUNDEN_UND_VORZEICHEN_WECHSEL,
    Konvertierungsart::ABRUNDEN_UND_VORZEICHEN_WECHSEL,
    Konvertierungsart::FOLGE_JAHR,
    Konvertierungsart::WERTE_ZUORDNUNG,
    Konvertierungsart::KONSTANTE_ZUORDNUNG,
};

// Indexed by the enum's number, so the order must follow Konvertierungsart::Wert and not the
// search order above: index 8 is WERTE_ZUORDNUNG and 9 FOLGE_JAHR, which the search list tries the
// other way round.
const char* const NAMEN[] = {"RUNDEN",
                             "AUFRUNDEN",
                             "ABRUNDEN",
                             "TRUNCATE",
                             "VORZEICHEN_WECHSEL",
                             "AUFRUNDEN_UND_VORZEICHEN_WECHSEL",
                             "ABRUNDEN_UND_VORZEICHEN_WECHSEL",
                             "RUNDEN_UND_VORZEICHEN_WECHSEL",
                             "WERTE_ZUORDNUNG",
                             "FOLGE_JAHR",
                             "KONSTANTE_ZUORDNUNG",
                             "NONE"};

// An unset property reads as the empty text; one that holds something other than a std::string
// raises boost::bad_any_cast.
std::string text(const IMetaFeld* feld, const std::string& key) {
    const boost::any& wert = feld->getWert(key);
    return wert.empty() ? std::string() : boost::any_cast<std::string>(wert);
}

// The formats answer their numeric properties as int or long.
long zahl(const IMetaFeld* feld, const std::string& key, long leer) {
    const boost::any& wert = feld->getWert(key);
    if (wert.empty()) {
        return leer;
    }
    // The pointer form of any_cast yields null on another type instead of throwing, so int can be
    // tried first; the reference form below then throws if the value is not a long either.
    if (const int* i = boost::any_cast<int>(&wert)) {
        return *i;
    }
    return boost::any_cast<long>(wert);
}

// Unlike text and flag this has no fallback: an empty property raises boost::bad_any_cast.
char trenner(const IMetaFeld* feld) { return boost::any_cast<char>(feld->getWert(fk::KEY_DezimalTrenner)); }

// An unset property counts as false.
bool flag(const IMetaFeld* feld, const std::string& key) {
    const boost::any& wert = feld->getWert(key);
    return !wert.empty() && boost::any_cast<bool>(wert);
}

// The value padded with zeros to `stellen` places after its first '.' or
// ',', that separator written as `ziel`; a value without separator gets one
// when places are asked for.
std::string fuelleNachkommastellen(const std::string& wert, int stellen, char ziel) {
    std::string ergebnis = wert;
    // Places are filled up but not cut: with 2 places and '.', "12,5" becomes "12.50" and "12"
    // becomes "12.00", while "1,234" keeps its three places as "1.234".
    std::string::size_type pos = ergebnis.find_first_of(".,");
    if (pos == std::string::npos) {
        if (stellen <= 0) {
            return ergebnis;
        }
        // Taken before the separator is appended, so pos is the separator's index and the count of
        // existing places below comes out as 0.
        pos = ergebnis.size();
        ergebnis += ziel;
    } else {
        ergebnis[pos] = ziel;
    }
    const int vorhanden = static_cast<int>(ergebnis.size() - pos - 1);
    if (vorhanden < stellen) {
        ergebnis.append(static_cast<std::size_t>(stellen - vorhanden), '0');
    }
    return ergebnis;
}

std::string teil(const std::string& wert, std::string::size_type pos, std::string::size_type laenge,
                 const std::string& format) {
    // npos must be tested first: it is the largest size value, so npos + 2 wraps round to 1 and
    // would pass the length test. It arrives here when the target format asks for a day, month or
    // year that the source format lacks.
    if (pos == std::string::npos || pos + laenge > wert.size()) {
        throw std::runtime_error("Der Wert '" + wert + "' passt nicht zum Format '" + format + "'.");
    }
    return wert.substr(pos, laenge);
}

// The rounding mode of RationalNumber: 0 halves away from zero, 1 toward
// plus infinity, 2 toward minus infinity.
int rundungsmodus(int art) {
    // The kinds with a sign change share the mode of their plain counterpart because the caller
    // rounds before it negates.
    switch (art) {
        case Konvertierungsart::AUFRUNDEN:
        case Konvertierungsart::AUFRUNDEN_UND_VORZEICHEN_WECHSEL:
            return 1;
        case Konvertierungsart::ABRUNDEN:
        case Konvertierungsart::ABRUNDEN_UND_VORZEICHEN_WECHSEL:
            return 2;
        // RUNDEN and RUNDEN_UND_VORZEICHEN_WECHSEL end up here.
        default:
            return 0;
    }
}

// Gregorian rule: 2000 is a leap year through the division by 400, 1900 is not, 2016 is through
// the division by 4.
bool istSchaltjahr(int jahr) { return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0; }

// Source types whose results wertTransformationAbfrage returns without asking the target to
// validate them.
bool istSteuernummernTyp(const std::string& feldtyp) {
    return feldtyp == "Steuernummer" || feldtyp == "Laenderkuerzel" || feldtyp == "Bundesfinanzamtsnummer" ||
           feldtyp == "Bundessteuernummer";
}

const char* const PARAMETER_FEHLER =
    "Der zweite Parameter muss drei Referencen in der Reihenfolge [String, IMetaFeld, "
    "KonvertierungsInformation] beinhalten.";

// Reads one parameter by its exact type. A position past the end and a value of another type both
// give null and so the same error text; a const char* does not pass for a std::string. The
// reference points into `params` and is valid only as long as that vector is unchanged.
template <typename T>
const T& parameter(const std::vector<boost::any>& params, std::size_t position) {
    const T* wert = position < params.size() ? boost::any_cast<T>(&params[position]) : nullptr;
    if (wert == nullptr) {
        throw std::runtime_error(PARAMETER_FEHLER);
    }
    return *wert;
}

}  // namespace

// Leaves the constant empty and negative results as they are.
Konvertierung::Konvertierung(int art) : art_(art), negativAufNull_(false) {}

Konvertierung::Konvertierung(int art, const std::string& parameter, bool negativAufNull)
    : art_(art), parameter_(parameter), negativAufNull_(negativAufNull) {}

WertTransformation::WertTransformation() {}

WertTransformation::~WertTransformation() {}

std::string WertTransformation::transformiereWert(const std::string& wert, const Konvertierung& konvertierung,
                                                  const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const {
    // Must come before the check: the number class does not list this kind in its set and would be
    // refused it. The fields are not touched on this path, and the negative-to-zero flag has no
    // effect.
    if (konvertierung.getArt() == Konvertierungsart::KONSTANTE_ZUORDNUNG) {
        return konvertierung.getParameter();
    }
    pruefeKonvertierungsart(konvertierung.getArt(), quellFeld->getName());
    return transformiere(wert, konvertierung, quellFeld, zielFeld);
}

void WertTransformation::pruefeKonvertierungsart(int art, const std::string& feldName) const {
    if (getUnterstuetzteKonvertierungsarten().count(art) == 0) {
        // A number outside the enum fails already in konvertierungsartName, with that function's
        // text instead of this one.
        throw std::runtime_error("Die Konvertierungsart '" + konvertierungsartName(art) + "' wird fuer das Feld '" +
                                 feldName + "' nicht unterstuetzt\n");
    }
}

WertTransformationString::WertTransformationString()
    : arten_{Konvertierungsart::NONE, Konvertierungsart::KONSTANTE_ZUORDNUNG, Konvertierungsart::TRUNCATE} {}

std::string WertTransformationString::transformiere(const std::string& wert, const Konvertierung& konvertierung,
                                                    const IMetaFeld*, const IMetaFeld* zielFeld) const {
    // The other kinds leave the text whole, however long it is for the target.
    if (konvertierung.getArt() != Konvertierungsart::TRUNCATE) {
        return wert;
    }
    // Compared unsigned: a target without limit (-1) takes any length.
    const unsigned int n = static_cast<unsigned int>(zahl(zielFeld, fk::KEY_MaxLaenge, -1));
    // The limit counts characters here and bytes in the other branch: a two-byte "ä" uses up one
    // unit of the limit for a UTF-8 target and two otherwise.
    if (flag(zielFeld, fk::KEY_EncodingUTF8)) {
        if (static_cast<unsigned int>(getUtf8Laenge(wert)) > n) {
            return getUtf8Teilstring(wert, 0, n);
        }
    } else if (wert.size() > n) {
        return wert.substr(0, n);
    }
    return wert;
}

// KONSTANTE_ZUORDNUNG is absent on purpose of no check: transformiereWert answers it before this
// set is consulted.
WertTransformationZahl::WertTransformationZahl()
    : arten_{Konvertierungsart::NONE,
             Konvertierungsart::ABRUNDEN,
             Konvertierungsart::ABRUNDEN_UND_VORZEICHEN_WECHSEL,
             Konvertierungsart::AUFRUNDEN,
             Konvertierungsart::AUFRUNDEN_UND_VORZEICHEN_WECHSEL,
             Konvertierungsart::RUNDEN,
             Konvertierungsart::RUNDEN_UND_VORZEICHEN_WECHSEL,
             Konvertierungsart::VORZEICHEN_WECHSEL} {}

std::string WertTransformationZahl::transformiere(const std::string& wert, const Konvertierung& konvertierung,
                                                  const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const {
    const std::string zielTyp = text(zielFeld, fk::KEY_Feldtyp);
    int n = 0;
    int m = 0;
    // For a target of another type both stay 0, so rounded results are written without decimal
    // places. n is the number of places to write, m the most that a pure sign change may keep.
    if (zielTyp == "Zahl" || zielTyp == "GeldBetragMitCent" || zielTyp == "GeldBetragOhneCent") {
        n = static_cast<int>(zahl(zielFeld, fk::KEY_Nachkommastellen, 0));
        m = static_cast<int>(zahl(zielFeld, fk::KEY_MaxNachkommastellen, 0));
    }
    const char s = trenner(quellFeld);
    const char t = trenner(zielFeld);
    // The number is built from a text with '.' as separator, whatever the source uses. This
    // happens before the switch, so a text that RationalNumber refuses fails for NONE as well,
    // although NONE does not use x.
    const RationalNumber x(replaceChar(wert, s, '.'));

    std::string ergebnis;
    switch (konvertierung.getArt()) {
        case Konvertierungsart::RUNDEN:
        case Konvertierungsart::AUFRUNDEN:
        case Konvertierungsart::ABRUNDEN: {
            const int modus = rundungsmodus(konvertierung.getArt());
            // Rounds to a whole number first and only then writes the target's places: RUNDEN of
            // "2,46" with 2 places gives "2,00", not "2,46".
            ergebnis = x.runde(0, modus).toString(n, modus);
            break;
        }
        case Konvertierungsart::RUNDEN_UND_VORZEICHEN_WECHSEL:
        case Konvertierungsart::AUFRUNDEN_UND_VORZEICHEN_WECHSEL:
        case Konvertierungsart::ABRUNDEN_UND_VORZEICHEN_WECHSEL: {
            const int modus = rundungsmodus(konvertierung.getArt());
            // Rounding precedes the negation, so the direction applies to the source value:
            // AUFRUNDEN of 2.5 gives 3 and then -3, whereas negating first would give -2.
            ergebnis = (x.runde(0, modus) * -1).toString(n, modus);
            break;
        }
        case Konvertierungsart::VORZEICHEN_WECHSEL: {
            int p = n;
            const std::string::size_type pos = wert.find(s);
            // A target without fixed places still keeps the source's own places, up to its
            // maximum: with n = 0 and m = 2, "12,345" has 3 places and p becomes 2.
            if (n == 0 && pos != std::string::npos) {
                p = std::min(m, static_cast<int>(wert.size() - pos - 1));
            }
            // Zeros beyond the target's fixed places go again: with n = 0 and m = 2, "12,50" is
            // written with two places and shortened to one, "12,00" loses its separator too.
            ergebnis = kuerzeNachkommaNullen((x * -1).toString(p, 0), n);
            break;
        }
        // Reached when transformiere is called directly; transformiereWert has already returned
        // for this kind.
        case Konvertierungsart::KONSTANTE_ZUORDNUNG:
            ergebnis = konvertierung.getParameter();
            break;
        case Konvertierungsart::NONE:
            // Works on the source text and not on x, so nothing is rounded and places beyond n
            // stay.
            ergebnis = fuelleNachkommastellen(wert, n, t);
            break;
        default:
            throw std::runtime_error("Konvertierungsart '" + intToString(konvertierung.getArt()) +
                                     "' fuer Quellfelder vom Typ Zahl und GeldBetrag nicht erlaubt.");
    }
    // Looks at the finished text, after any sign change: under VORZEICHEN_WECHSEL a source of 5
    // becomes zero and a source of -5 stays 5. With 2 places and ',' the zero reads "0,00".
    if (konvertierung.isNegativAufNull() && ergebnis.find('-') != std::string::npos) {
        ergebnis = fuelleNachkommastellen("0", n, t);
    }
    // Turns a remaining ',' into the target's separator; text from fuelleNachkommastellen already
    // carries that one.
    return replaceChar(ergebnis, ',', t);
}

WertTransformationDatum::WertTransformationDatum()
    : arten_{Konvertierungsart::NONE, Konvertierungsart::FOLGE_JAHR, Konvertierungsart::KONSTANTE_ZUORDNUNG} {}

std::string WertTransformationDatum::transformiere(const std::string& wert, const Konvertierung& konvertierung,
                                                   const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const {
    // A target of another type gets the source text as it stands, without a change of format or
    // year.
    if (text(zielFeld, fk::KEY_Feldtyp) != "Datum") {
        return wert;
    }
    return schreibeDatum(wert, text(quellFeld, fk::KEY_Format), text(zielFeld, fk::KEY_Format), konvertierung.getArt());
}

std::string WertTransformationDatum::schreibeDatum(const std::string& wert, const std::string& quellFormat,
                                                   const std::string& zielFormat, int art) {
    // The target format serves as the template and its letter groups are replaced in turn.
    // "05.03.2024" from TT.MM.JJJJ into JJJJMMTT goes through "JJJJMM05" and "JJJJ0305" to
    // "20240305". Literal characters of the target format survive, and those of the source value
    // are not compared.
    std::string ergebnis = zielFormat;
    if (ergebnis.find('T') != std::string::npos) {
        ergebnis = replaceAll(ergebnis, "TT", teil(wert, quellFormat.find('T'), 2, quellFormat));
    }
    std::string monat;
    if (ergebnis.find('M') != std::string::npos) {
        monat = teil(wert, quellFormat.find('M'), 2, quellFormat);
        ergebnis = replaceAll(ergebnis, "MM", monat);
    }
    if (ergebnis.find('J') != std::string::npos) {
        std::string jahr = teil(wert, quellFormat.find('J'), 4, quellFormat);
        // The year "0000" is not advanced. For other kinds the four characters are copied without
        // being read as a number; here a non-numeric year makes lexical_cast throw.
        if (art == Konvertierungsart::FOLGE_JAHR && jahr != "0000") {
            const int j = boost::lexical_cast<int>(jahr);
            // The month decides even when the target does not show it.
            if (monat.empty() && quellFormat.find('M') != std::string::npos) {
                monat = teil(wert, quellFormat.find('M'), 2, quellFormat);
            }
            // Has to run while "JJJJ" is still a placeholder, otherwise a "29" among the year's
            // digits would be changed too. With month "02" the only "29" that the date parts can
            // contribute is the day.
            if (istSchaltjahr(j) && monat == "02") {
                ergebnis = replaceAll(ergebnis, "29", "28");
            }
            jahr = intToString(j + 1);
        }
        ergebnis = replaceAll(ergebnis, "JJJJ", jahr);
    }
    return ergebnis;
}

// FOLGE_JAHR is missing from this set, so transformiereWert refuses it for ranges although
// schreibeDatum could apply it.
WertTransformationDatumBereich::WertTransformationDatumBereich()
    : arten_{Konvertierungsart::NONE, Konvertierungsart::KONSTANTE_ZUORDNUNG} {}

std::string WertTransformationDatumBereich::transformiere(const std::string& wert, const Konvertierung& konvertierung,
                                                          const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const {
    if (text(zielFeld, fk::KEY_Feldtyp) != "DatumBereich") {
        return wert;
    }
    const std::string quellFormat = text(quellFeld, fk::KEY_Format);
    const std::string zielFormat = text(zielFeld, fk::KEY_Format);
    const std::string::size_type ls = quellFormat.size();
    const std::string::size_type lt = zielFormat.size();
    // The format is split in the middle, and an odd length means one separator character there.
    // "TT.MM.JJJJ-TT.MM.JJJJ" has 21 characters: the first date takes 0 to 9, the separator is at
    // 10 and the second date starts at 11. An even length has no separator, so both halves touch.
    const std::string quellErstes = quellFormat.substr(0, ls / 2);
    const std::string quellZweites = quellFormat.substr(ls / 2 + ls % 2);
    const std::string zielErstes = zielFormat.substr(0, lt / 2);
    const std::string zielTrenner = lt % 2 == 1 ? zielFormat.substr(lt / 2, 1) : std::string();
    const std::string zielZweites = zielFormat.substr(lt / 2 + lt % 2);

    const std::string::size_type zweiterAnfang = ls / 2 + ls % 2;
    // Without this test substr would throw std::out_of_range for a short value. A value that ends
    // exactly where the second date starts passes, and teil then reports it as soon as the target
    // needs a part of that date.
    if (wert.size() < zweiterAnfang) {
        throw std::runtime_error("Der Wert '" + wert + "' passt nicht zum Format '" + quellFormat + "'.");
    }
    // The value is cut at the source format's positions, and its own separator is skipped without
    // being compared.
    return schreibeDatum(wert.substr(0, ls / 2), quellErstes, zielErstes, konvertierung.getArt()) + zielTrenner +
           schreibeDatum(wert.substr(zweiterAnfang), quellZweites, zielZweites, konvertierung.getArt());
}

WertTransformationJa::WertTransformationJa()
    : arten_{Konvertierungsart::NONE, Konvertierungsart::KONSTANTE_ZUORDNUNG} {}

std::string WertTransformationJa::transformiere(const std::string& wert, const Konvertierung&,
                                                const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const {
    const std::string zielTyp = text(zielFeld, fk::KEY_Feldtyp);
    // The comparison is exact. Another text, or another target type, passes through unchanged, and
    // whether the target accepts it is decided later in wertTransformationAbfrage.
    if ((zielTyp == "Ja" || zielTyp == "JaNein") && wert == text(quellFeld, fk::KEY_WertWahr)) {
        return text(zielFeld, fk::KEY_WertWahr);
    }
    return wert;
}

WertTransformationJaNein::WertTransformationJaNein()
    : arten_{Konvertierungsart::NONE, Konvertierungsart::KONSTANTE_ZUORDNUNG} {}

std::string WertTransformationJaNein::transformiere(const std::string& wert, const Konvertierung&,
                                                    const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const {
    // A "Ja" target is not mapped here, unlike in WertTransformationJa: it receives the source's
    // text.
    if (text(zielFeld, fk::KEY_Feldtyp) != "JaNein") {
        return wert;
    }
    if (wert == text(quellFeld, fk::KEY_WertWahr)) {
        return text(zielFeld, fk::KEY_WertWahr);
    }
    if (wert == text(quellFeld, fk::KEY_WertFalsch)) {
        return text(zielFeld, fk::KEY_WertFalsch);
    }
    // A text that is neither the true nor the false one is no error at this point.
    return wert;
}

WertTransformationEnumeration::WertTransformationEnumeration()
    : arten_{Konvertierungsart::NONE, Konvertierungsart::KONSTANTE_ZUORDNUNG, Konvertierungsart::WERTE_ZUORDNUNG} {}

std::string WertTransformationEnumeration::transformiere(const std::string& wert, const Konvertierung& konvertierung,
                                                         const IMetaFeld* quellFeld, const IMetaFeld* zielFeld) const {
    const std::string zielTyp = text(zielFeld, fk::KEY_Feldtyp);
    // The table is asked for only with this kind and these two target types; otherwise the value
    // stays.
    if (konvertierung.getArt() != Konvertierungsart::WERTE_ZUORDNUNG ||
        (zielTyp != "String" && zielTyp != "Enumeration")) {
        return wert;
    }
    // The source holds the table and selects it by the target's name. The result is kept in a
    // local because `zuordnung` below refers into it and would dangle if the any were a temporary.
    const boost::any tabelle =
        quellFeld->getWertParams(fk::KEY_WertZuordnung, {boost::any(text(zielFeld, fk::KEY_Name))});
    const auto& zuordnung = boost::any_cast<const std::map<std::string, std::string>&>(tabelle);
    const auto it = zuordnung.find(wert);
    return it == zuordnung.end() ? wert : it->second;
}

WertTransformationVordefiniert::WertTransformationVordefiniert()
    : arten_{Konvertierungsart::NONE, Konvertierungsart::KONSTANTE_ZUORDNUNG} {}

std::string WertTransformationVordefiniert::transformiere(const std::string& wert, const Konvertierung&,
                                                          const IMetaFeld*, const IMetaFeld*) const {
    // Kinds other than NONE and the constant do not get here through transformiereWert, since the
    // set above lacks them.
    return wert;
}

std::string kuerzeNachkommaNullen(const std::string& zahl, int mindestStellen) {
    // A '.' wins over an earlier ','. Without either the text is returned at once, which protects
    // the zeros of whole numbers such as "100".
    std::string::size_type trenner = zahl.find('.');
    if (trenner == std::string::npos) {
        trenner = zahl.find(',');
    }
    if (trenner == std::string::npos) {
        return zahl;
    }
    std::string ergebnis = zahl;
    // Index of the last place that must stay. For "12,5000" and 2 places the separator is at 2 and
    // the limit at 4, so the zeros at 6 and 5 go and "12,50" remains.
    const long grenze = static_cast<long>(trenner) + mindestStellen;
    while (!ergebnis.empty() && ergebnis.back() == '0' && static_cast<long>(ergebnis.size()) - 1 > grenze) {
        ergebnis.pop_back();
    }
    // With 0 places "12,00" is down to "12," here and ends as "12".
    if (!ergebnis.empty() && (ergebnis.back() == '.' || ergebnis.back() == ',')) {
        ergebnis.pop_back();
    }
    return ergebnis;
}

// Field types may share an object: the three number types use one, and the predefined types
// another. The statics are declared before the map that points to them, so they are destroyed
// after it. A new field type needs an entry here, or the query fails for it.
const WertTransformation& getWertTransformation(const std::string& feldtyp) {
    static const WertTransformationString string;
    static const WertTransformationZahl zahl;
    static const WertTransformationDatum datum;
    static const WertTransformationDatumBereich datumBereich;
    static const WertTransformationJa ja;
    static const WertTransformationJaNein jaNein;
    static const WertTransformationEnumeration enumeration;
    static const WertTransformationVordefiniert vordefiniert;
    static const std::map<std::string, const WertTransformation*> nachTyp = {
        {"String", &string},
        {"NichtAbgeschlosseneEnumeration", &string},
        {"Zahl", &zahl},
        {"GeldBetragOhneCent", &zahl},
        {"GeldBetragMitCent", &zahl},
        {"Datum", &datum},
        {"DatumBereich", &datumBereich},
        {"Ja", &ja},
        {"JaNein", &jaNein},
        {"Enumeration", &enumeration},
        {"EMail", &vordefiniert},
        {"BIC", &vordefiniert},
        {"IBAN", &vordefiniert},
        {"Bundesfinanzamtsnummer", &vordefiniert},
        {"Laenderkuerzel", &vordefiniert},
        {"Steuernummer", &vordefiniert},
        {"UStIdNr", &vordefiniert},
        {"DATUM_MMJJ", &vordefiniert},
        {"DATUM_TTMMJJ", &vordefiniert},
        {"Bundessteuernummer", &vordefiniert},
        {"deutscheUStIdNr", &vordefiniert},
        {"Verfahrenskennung", &vordefiniert},
        {"Registrierungsnummer", &vordefiniert},
        {"IDNr", &vordefiniert},
    };
    const auto it = nachTyp.find(feldtyp);
    if (it == nachTyp.end()) {
        throw std::runtime_error("Der Feldtyp '" + feldtyp + "' wird nicht unterstuetzt.");
    }
    return *it->second;
}

int toKonvertierungsart(const std::string& text) {
    if (text.empty()) {
        return Konvertierungsart::NONE;
    }
    // The whole name must match apart from case; surrounding blanks are not removed. The names are
    // distinct, so the search order does not influence the result.
    for (const Konvertierungsart::Wert art : SUCHREIHENFOLGE) {
        if (boost::algorithm::iequals(text, NAMEN[art])) {
            return art;
        }
    }
    throw std::runtime_error("Die Konvertierungsart '" + text + "' wird nicht unterstuetzt.");
}

std::string konvertierungsartName(int art) {
    // Relies on RUNDEN being the first and NONE the last number of the enum; a kind added after
    // NONE would be refused here.
    if (art < Konvertierungsart::RUNDEN || art > Konvertierungsart::NONE) {
        throw std::runtime_error("Unbekannte KovnertierungsArt.");
    }
    return NAMEN[art];
}

std::string wertTransformationAbfrage(const IMetaFeld& quellFeld, const std::vector<boost::any>& params) {
    const std::string& wert = parameter<std::string>(params, 0);
    // The any has to hold exactly a const IMetaFeld*; a plain IMetaFeld* counts as a wrong
    // parameter. A null pointer of the right type passes this line and is caught below.
    const IMetaFeld* zielFeld = parameter<const IMetaFeld*>(params, 1);
    const std::string& artName = parameter<std::string>(params, 2);
    const std::string& konstante = parameter<std::string>(params, 3);
    const bool negativAufNull = parameter<bool>(params, 4);
    if (zielFeld == nullptr) {
        throw std::runtime_error(PARAMETER_FEHLER);
    }

    // Type and kind are resolved outside the try block, so that their own error texts reach the
    // caller instead of the general one below.
    const std::string quellTyp = text(&quellFeld, fk::KEY_Feldtyp);
    const WertTransformation& transformation = getWertTransformation(quellTyp);
    const int art = toKonvertierungsart(artName);

    std::string ergebnis;
    try {
        const Konvertierung konvertierung(art, konstante, negativAufNull);
        ergebnis = transformation.transformiereWert(wert, konvertierung, &quellFeld, zielFeld);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it needs this earlier handler to avoid being
        // reported as a bad value.
        throw;
    } catch (const std::exception&) {
        // The text of the underlying failure is dropped, be it an unsupported kind, a format
        // mismatch or a property of the wrong type; the caller sees the value and both paths.
        throw std::runtime_error("Der Wert '" + wert + "' kann nicht vom Quellfeld '" +
                                 text(&quellFeld, fk::KEY_PfadName) + "' ins Zielfeld '" +
                                 text(zielFeld, fk::KEY_PfadName) + "' transformiert werden.");
    }

    // The exemption goes by the source's type, not the target's, and covers the test for an empty
    // result too.
    if (!istSteuernummernTyp(quellTyp)) {
        bool gueltig = !ergebnis.empty();
        if (gueltig) {
            try {
                // The answer is ignored: a std::runtime_error is what signals rejection.
                // Exceptions of other types, such as boost::bad_any_cast, pass through to the
                // caller.
                zielFeld->getWertParams(MetaFeld::KEY_Validierung, {boost::any(ergebnis)});
            } catch (const std::runtime_error&) {
                gueltig = false;
            }
        }
        if (!gueltig) {
            throw std::runtime_error("Der Wert '" + ergebnis + "' ist fuer das Zielfeld '" +
                                     text(zielFeld, fk::KEY_PfadName) + "' nicht gueltig.");
        }
    }
    return ergebnis;
}

}  // namespace tamrinrules_37_0

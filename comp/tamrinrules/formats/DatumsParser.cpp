/*
 * Turns dates held as text with a pattern into points in time and back, and edits single parts of
 * partly known dates. Reading follows one path: the pattern becomes a regular expression whose
 * groups are the parts and separators, the matched numbers are paired with the pattern's letters,
 * and defaults fill the parts that are absent. The checked parse adds its tests between these
 * steps, the unchecked one does not. Editing a part needs no expression: it works on the fields
 * between separators, or on character positions when the pattern has none. The fixed-position test
 * at the end stands apart from both.
 */
#include "tamrinrules/formats/DatumsParser.h"

#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/Regex.h"
#include "tamrinrules/formats/Uhr.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace tamrinrules_37_0 {

namespace {

namespace bg = boost::gregorian;
namespace bpt = boost::posix_time;

const char* const FEHLER_KEINE_TEILE = "ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden.";
const char* const FEHLER_UNGUELTIGE_WERTE =
    "ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und Sekunde sind ungueltig.";

// The six pattern letters; their index is the slot of the part below.
const std::string BUCHSTABEN = "dMyHms";

bool istBuchstabe(char c) { return BUCHSTABEN.find(c) != std::string::npos; }

// T is none of the six letters, so once the quotes are gone it counts as an ordinary separator:
// "yyyy-MM-dd'T'HH:mm" has the separators "--T:".
std::string ohneQuotiertesT(const std::string& muster) { return replaceAll(muster, "'T'", "T"); }

// The parsed parts of a value, by letter; absent parts are not set.
struct Teile {
    // Kept beside the numbers because 0 can really be read, as in "00" for an unknown day; a zero
    // in wert alone would not tell absent from given.
    bool gesetzt[6] = {false, false, false, false, false, false};
    std::uint16_t wert[6] = {0, 0, 0, 0, 0, 0};

    bool leer() const {
        return std::none_of(std::begin(gesetzt), std::end(gesetzt), [](bool b) { return b; });
    }
    // The letter must be one of the six here and in get and set: for another one find gives npos
    // and the index would leave the array.
    bool hat(char buchstabe) const { return gesetzt[BUCHSTABEN.find(buchstabe)]; }
    unsigned get(char buchstabe, unsigned standard) const {
        const auto i = BUCHSTABEN.find(buchstabe);
        return gesetzt[i] ? wert[i] : standard;
    }
    void set(char buchstabe, std::uint16_t w) {
        const auto i = BUCHSTABEN.find(buchstabe);
        gesetzt[i] = true;
        wert[i] = w;
    }
};

// Works in two passes: each separator becomes a group for one character, then the letters become
// digit groups. "d.MM.yyyy" gives "([0-3]?[0-9])(.)([0-1][0-9])(.)([0-9]{4})". Patterns that
// differ only in their separators share one expression, so leseZahlen has to compare the
// separators itself.
std::string regexText(const std::string& muster) {
    const std::string ohneT = ohneQuotiertesT(muster);
    std::string r;
    r.reserve(ohneT.size() * 4);
    for (char c : ohneT) {
        if (istBuchstabe(c)) {
            r += c;
        } else {
            r += "(.)";
        }
    }
    // The long forms go before the short ones, else "MM" would turn into two month groups. The
    // inserted text holds none of the six letters, so a later replacement cannot hit an earlier
    // one. Letters no line covers, such as a lone "H", stay in the expression as themselves.
    r = replaceAll(r, "MM", "([0-1][0-9])");
    r = replaceAll(r, "M", "([0-1]?[0-9])");
    r = replaceAll(r, "dd", "([0-3][0-9])");
    r = replaceAll(r, "d", "([0-3]?[0-9])");
    r = replaceAll(r, "yyyy", "([0-9]{4})");
    r = replaceAll(r, "HH", "([0-2][0-9])");
    r = replaceAll(r, "mm", "([0-5][0-9])");
    r = replaceAll(r, "ss", "([0-5][0-9])");
    return r;
}

// The numbers of the value in order; empty when the value does not match or a
// separator differs from the pattern's.
std::vector<std::uint16_t> leseZahlen(const MusterWert& datum) {
    std::vector<std::uint16_t> zahlen;
    // A pattern's expression never changes; the cache compiles it once.
    const std::string ausdruck = regexText(datum.second);
    const Regex& regex = getCachedRegex(ausdruck, true);
    RegexMatcher matcher(regex, datum.first);
    if (!matcher.matches()) {
        return zahlen;
    }
    // Every part and every separator is one group, and the expression holds
    // no other parenthesis.
    const unsigned gruppen = static_cast<unsigned>(std::count(ausdruck.begin(), ausdruck.end(), '('));
    const std::string trenner = getTrenner(datum.second);
    std::size_t naechsterTrenner = 0;
    for (unsigned gruppe = 1; gruppe <= gruppen; ++gruppe) {
        const std::string text = matcher.groupText(gruppe);
        // A digit standing where the pattern has a separator is taken as a number. "24512.2018"
        // for "dd.MM.yyyy" gives 24, 5, 12 and 2018, four numbers for three letters, and zerlege
        // then refuses the value.
        if (nurZiffern(text)) {
            // A number group holds at most four digits, so 9999 is the largest number and fits
            // into 16 bits.
            zahlen.push_back(static_cast<std::uint16_t>(std::stoul(text)));
        } else if (naechsterTrenner < trenner.size() && text.size() == 1 && text[0] == trenner[naechsterTrenner]) {
            ++naechsterTrenner;
        } else {
            zahlen.clear();
            return zahlen;
        }
    }
    return zahlen;
}

// Pairs numbers and letters by position: "24.12.2018" with "dd.MM.yyyy" gives "dMy" and 24, 12,
// 2018. A value that does not match, a pattern without known letters and differing counts all
// yield an empty Teile; the callers decide what that means.
Teile zerlege(const MusterWert& datum) {
    Teile teile;
    const std::string folge = getBuchstabenfolge(datum.second);
    if (folge.empty()) {
        return teile;
    }
    const std::vector<std::uint16_t> zahlen = leseZahlen(datum);
    if (zahlen.empty() || zahlen.size() != folge.size()) {
        return teile;
    }
    for (std::size_t i = 0; i < folge.size(); ++i) {
        teile.set(folge[i], zahlen[i]);
    }
    return teile;
}

// An empty Teile becomes 1970-01-01 00:00:00 through the defaults. The date constructor throws
// std::out_of_range for a day its month lacks, so the checked path runs teileGueltig first.
bpt::ptime zeitpunkt(const Teile& teile) {
    const bg::date tag(static_cast<unsigned short>(teile.get('y', 1970)),
                       static_cast<unsigned short>(teile.get('M', 1)), static_cast<unsigned short>(teile.get('d', 1)));
    return bpt::ptime(
        tag, bpt::hours(teile.get('H', 0)) + bpt::minutes(teile.get('m', 0)) + bpt::seconds(teile.get('s', 0)));
}

// A century year is a leap year only when 400 divides it: 2000 is one, 1900 is not.
bool istSchaltjahr(unsigned jahr) { return jahr % 400 == 0 || (jahr % 4 == 0 && jahr % 100 != 0); }

// The month must be 1 to 12, since it indexes the table after one is subtracted; 0 would wrap to a
// huge unsigned index. Both callers test the month's range beforehand.
unsigned monatsLaenge(unsigned monat, bool schaltjahr) {
    static const unsigned LAENGEN[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monat == 2 && schaltjahr) {
        return 29;
    }
    return LAENGEN[monat - 1];
}

// The month is tested first because the day test looks up that month's length. For 29.02.2019 the
// month passes, the leap rule gives false, the length is 28 and the day is refused. Absent parts
// are not judged.
bool teileGueltig(const Teile& teile) {
    if (teile.hat('M') && (teile.get('M', 0) < 1 || teile.get('M', 0) > 12)) {
        return false;
    }
    if (teile.hat('d')) {
        const unsigned tag = teile.get('d', 0);
        // Without a month the day is judged against January, the month the
        // point in time is built with.
        const unsigned monat = teile.get('M', 1);
        const bool schaltjahr = teile.hat('y') && istSchaltjahr(teile.get('y', 0));
        if (tag < 1 || tag > monatsLaenge(monat, schaltjahr)) {
            return false;
        }
    }
    if (teile.hat('y') && (teile.get('y', 0) < 1400 || teile.get('y', 0) > 9999)) {
        return false;
    }
    if (teile.hat('H') && teile.get('H', 0) > 23) {
        return false;
    }
    if ((teile.hat('m') && teile.get('m', 0) > 59) || (teile.hat('s') && teile.get('s', 0) > 59)) {
        return false;
    }
    return true;
}

std::string zweistellig(unsigned wert) {
    std::string text = std::to_string(wert);
    return text.size() < 2 ? "0" + text : text;
}

// The position range of a letter in the pattern (first, last), or npos.
std::pair<std::string::size_type, std::string::size_type> positionen(const std::string& muster, char buchstabe) {
    return {muster.find(buchstabe), muster.rfind(buchstabe)};
}

// The index of the first field of the pattern, split at the separator, that
// holds the letter; npos when none does.
std::size_t feldIndex(const std::string& muster, char trenner, char buchstabe) {
    std::vector<std::string> felder;
    split(muster, trenner, felder);
    for (std::size_t i = 0; i < felder.size(); ++i) {
        if (felder[i].find(buchstabe) != std::string::npos) {
            return i;
        }
    }
    return std::string::npos;
}

std::string verbinde(const std::vector<std::string>& felder, char trenner) {
    std::string text;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        if (i > 0) {
            text += trenner;
        }
        text += felder[i];
    }
    return text;
}

}  // namespace

// Finds where each part first stands and sorts by that place: in "yyyy-MM-dd" the year at 0, the
// month at 5 and the day at 8 give "yMd". A letter is reported once, however often it recurs.
std::string getBuchstabenfolge(const std::string& muster) {
    if (muster == "yyyy") {
        return "y";
    }
    struct Fund {
        std::string::size_type pos;
        char buchstabe;
    };
    const auto suche = [&](const char* lang, const char* kurz) {
        std::string::size_type pos = muster.find(lang);
        // The single letter counts only when the double one is absent, and only for day and month;
        // the other parts pass no short form.
        if (pos == std::string::npos && kurz != nullptr) {
            pos = muster.find(kurz);
        }
        return pos;
    };
    std::vector<Fund> funde = {
        {suche("dd", "d"), 'd'},     {suche("MM", "M"), 'M'},     {suche("yyyy", nullptr), 'y'},
        {suche("HH", nullptr), 'H'}, {suche("mm", nullptr), 'm'}, {suche("ss", nullptr), 's'},
    };
    // Absent parts carry npos, the largest position, and would otherwise be sorted to the end of
    // the sequence.
    funde.erase(std::remove_if(funde.begin(), funde.end(), [](const Fund& f) { return f.pos == std::string::npos; }),
                funde.end());
    std::stable_sort(funde.begin(), funde.end(), [](const Fund& a, const Fund& b) { return a.pos < b.pos; });
    std::string folge;
    for (const Fund& f : funde) {
        folge += f.buchstabe;
    }
    return folge;
}

std::string getTrenner(const std::string& muster) {
    std::string trenner;
    for (char c : ohneQuotiertesT(muster)) {
        if (!istBuchstabe(c)) {
            trenner += c;
        }
    }
    return trenner;
}

std::string getErsterTrenner(const std::string& muster) {
    const std::string trenner = getTrenner(muster);
    return trenner.empty() ? std::string() : trenner.substr(0, 1);
}

// A value that does not match and a real "01.01.1970" give the same result here; istZerlegbar
// tells them apart.
bpt::ptime parseDatum(const MusterWert& datum) { return zeitpunkt(zerlege(datum)); }

bpt::ptime parseDatumGeprueft(const MusterWert& datum) {
    const Teile teile = zerlege(datum);
    // Must come before the value check: teileGueltig judges only parts that are set, so it would
    // pass an empty Teile and 1970-01-01 would be returned.
    if (teile.leer()) {
        throw std::runtime_error(FEHLER_KEINE_TEILE);
    }
    if (!teileGueltig(teile)) {
        throw std::runtime_error(FEHLER_UNGUELTIGE_WERTE);
    }
    return zeitpunkt(teile);
}

bool istZerlegbar(const MusterWert& datum) { return !zerlege(datum).leer(); }

std::string formatDatum(const bpt::ptime& zeitpunkt, const std::string& muster) {
    const std::string folge = getBuchstabenfolge(muster);
    const std::string trenner = getTrenner(muster);
    const bg::date tag = zeitpunkt.date();
    const bpt::time_duration zeit = zeitpunkt.time_of_day();
    std::string text;
    // Without a known letter the date is written as day, month and year without padding, joined by
    // the first separator; an empty pattern turns 2018-05-01 into "152018".
    if (folge.empty()) {
        const std::string verbinder = trenner.empty() ? std::string() : trenner.substr(0, 1);
        text = std::to_string(tag.day()) + verbinder + std::to_string(tag.month()) + verbinder +
               std::to_string(tag.year());
    } else {
        std::size_t naechsterTrenner = 0;
        for (std::size_t i = 0; i < folge.size(); ++i) {
            switch (folge[i]) {
                case 'y':
                    text += std::to_string(tag.year());
                    break;
                case 'M':
                    text += zweistellig(tag.month());
                    break;
                case 'd':
                    text += zweistellig(tag.day());
                    break;
                case 'H':
                    text += zweistellig(static_cast<unsigned>(zeit.hours()));
                    break;
                case 'm':
                    text += zweistellig(static_cast<unsigned>(zeit.minutes()));
                    break;
                default:
                    text += zweistellig(static_cast<unsigned>(zeit.seconds()));
                    break;
            }
            // One separator is used up per gap, in pattern order, and none after the last part.
            if (i + 1 < folge.size() && naechsterTrenner < trenner.size()) {
                text += trenner[naechsterTrenner++];
            }
        }
    }
    // For "dd.MM." the loop has written "24.12"; the closing dot is added here. The quotes around
    // T are removed first, else a pattern ending in "'T'" would end in a quote and not in its last
    // separator.
    const std::string ohneT = ohneQuotiertesT(muster);
    if (!ohneT.empty() && !trenner.empty() && ohneT.back() == trenner.back()) {
        text += trenner.back();
    }
    return text;
}

std::string getDatumsteil(const MusterWert& datum, const Datumsbestandteil& teil) {
    const std::string& wert = datum.first;
    const std::string& muster = datum.second;
    if (!teil.istIn(muster)) {
        return std::string();
    }
    const std::string trenner = getErsterTrenner(muster);
    if (trenner.empty()) {
        const auto pos = positionen(muster, teil.buchstabe);
        // A value that ends before the part yields an empty text, as substr throws for a start
        // beyond the end. One that ends inside the part yields the characters that are there.
        if (pos.first >= wert.size()) {
            return std::string();
        }
        return wert.substr(pos.first, pos.second - pos.first + 1);
    }
    // Pattern and value are split at the same character, so a field index found in the pattern
    // names the same part of the value: with "dd.MM.yyyy" the month of "00.02.2020" is field 1,
    // "02". An npos index fails the size test below and gives an empty text.
    const std::size_t index = feldIndex(muster, trenner[0], teil.buchstabe);
    std::vector<std::string> felder;
    split(wert, trenner[0], felder);
    return index < felder.size() ? felder[index] : std::string();
}

bool setDatumsteil(MusterWert& datum, const Datumsbestandteil& teil, const std::string& text) {
    std::string& wert = datum.first;
    const std::string& muster = datum.second;
    if (!teil.istIn(muster)) {
        return false;
    }
    const std::string trenner = getErsterTrenner(muster);
    const std::string vorher = wert;
    if (trenner.empty()) {
        // The text is written over the old characters and the value keeps its length. In
        // "ddMMyyyy" the month spans positions 2 and 3, so "00002018" set to "12" becomes
        // "00122018". A value ending before the part's last position is left alone.
        const auto pos = positionen(muster, teil.buchstabe);
        if (pos.second >= wert.size()) {
            return false;
        }
        for (std::size_t i = 0; i < text.size() && pos.first + i < wert.size(); ++i) {
            wert[pos.first + i] = text[i];
        }
        return wert != vorher;
    }
    const std::size_t index = feldIndex(muster, trenner[0], teil.buchstabe);
    if (index == std::string::npos) {
        throw std::runtime_error("Illegales TeilbekanntesDatum " + muster + ", " + trenner);
    }
    std::vector<std::string> felder;
    split(wert, trenner[0], felder);
    if (index >= felder.size()) {
        // The value lacks the field; there is nothing to replace.
        return false;
    }
    felder[index] = text;
    wert = verbinde(felder, trenner[0]);
    return wert != vorher;
}

// Compares text, not numbers: "0" is not unknown, and neither is an absent part, whose text is
// empty.
bool istUnbekannt(const MusterWert& datum, const Datumsbestandteil& teil) {
    return getDatumsteil(datum, teil) == teil.unbekannt;
}

bool istJahrUnbekannt(const MusterWert& datum) { return istUnbekannt(datum, DATUMSTEIL_JAHR); }

// "00.00.0000" becomes "01.01.2000". As 2000 is a leap year, "29.02.0000" becomes a real date too.
// The list is only appended to, so it should arrive empty.
void ersetzeUnbekannteTeile(MusterWert& datum, std::vector<Datumsbestandteil>& gemerkt) {
    const struct {
        Datumsbestandteil teil;
        const char* ersatz;
    } ersetzungen[] = {{DATUMSTEIL_TAG, "01"}, {DATUMSTEIL_MONAT, "01"}, {DATUMSTEIL_JAHR, "2000"}};
    for (const auto& e : ersetzungen) {
        if (e.teil.istIn(datum.second) && istUnbekannt(datum, e.teil) && setDatumsteil(datum, e.teil, e.ersatz)) {
            gemerkt.push_back(e.teil);
        }
    }
}

// Needs the list filled for this same value: a part listed wrongly would lose its known text.
void setzeUnbekannteTeileZurueck(MusterWert& datum, const std::vector<Datumsbestandteil>& gemerkt) {
    for (const Datumsbestandteil& teil : gemerkt) {
        setDatumsteil(datum, teil, teil.unbekannt);
    }
}

bpt::ptime getZeitpunktTeilbekannt(const MusterWert& datum) {
    const std::string& muster = datum.second;
    if (DATUMSTEIL_STUNDE.istIn(muster)) {
        return parseDatum(datum);
    }
    const Teile teile = zerlege(datum);
    unsigned tag = teile.get('d', 1);
    unsigned monat = teile.get('M', 1);
    unsigned jahr = teile.get('y', 1970);
    // Starts at 4 and loses one for each unknown or absent part, so it ends between 1 and 4. It
    // serves both as the test for a fully known date and as the distance in milliseconds from the
    // day's end.
    int bekannt = 4;
    if (!DATUMSTEIL_JAHR.istIn(muster) || istUnbekannt(datum, DATUMSTEIL_JAHR)) {
        // 4000 is a leap year, so a known 29 February stays a real date.
        jahr = 4000;
        bekannt = 3;
    }
    if (!DATUMSTEIL_MONAT.istIn(muster) || istUnbekannt(datum, DATUMSTEIL_MONAT)) {
        monat = 12;
        --bekannt;
    }
    // Comes after year and month because the last day depends on both: "00.02.2020" gives 29.
    if (!DATUMSTEIL_TAG.istIn(muster) || istUnbekannt(datum, DATUMSTEIL_TAG)) {
        tag = bg::gregorian_calendar::end_of_month_day(static_cast<unsigned short>(jahr),
                                                       static_cast<unsigned short>(monat));
        --bekannt;
    }
    const bpt::ptime mitternacht(bg::date(static_cast<unsigned short>(jahr), static_cast<unsigned short>(monat),
                                          static_cast<unsigned short>(tag)));
    if (bekannt == 4) {
        return mitternacht;
    }
    // Fewer known parts mean a smaller distance and a later point: "00.02.2020" ends at
    // 23:59:59.997, "00.00.0000" at 23:59:59.999.
    return mitternacht + bpt::hours(24) - bpt::milliseconds(bekannt);
}

bool istGueltigesDatum(const std::string& wert, const std::string& muster) {
    try {
        if (wert.size() != muster.size()) {
            return false;
        }
        const std::string::size_type posTag = muster.find("dd");
        const std::string::size_type posMonat = muster.find("MM");
        std::string::size_type posJahr = muster.find("yyyy");
        std::size_t jahrLaenge = 4;
        if (posJahr == std::string::npos) {
            posJahr = muster.find("yy");
            jahrLaenge = 2;
        }
        if (posTag == std::string::npos && posMonat == std::string::npos && posJahr == std::string::npos) {
            return false;
        }
        // -1: absent; -2: present but not a number.
        const auto lese = [&](std::string::size_type pos, std::size_t laenge) -> long {
            if (pos == std::string::npos || pos + laenge > wert.size()) {
                return -1;
            }
            const std::string text = wert.substr(pos, laenge);
            return nurZiffern(text) ? std::stol(text) : -2;
        };
        const long tag = lese(posTag, 2);
        const long monat = lese(posMonat, 2);
        long jahr = lese(posJahr, jahrLaenge);
        if (tag == -2 || monat == -2 || jahr == -2) {
            return false;
        }
        // With 2018 as the current year, "18" becomes 2018, while "19" first gives 2019, lies
        // ahead and becomes 1919.
        if (jahr >= 0 && jahrLaenge == 2) {
            const long aktuell = getAktuellesDatum().year();
            jahr += aktuell / 100 * 100;
            if (jahr > aktuell) {
                jahr -= 100;
            }
        }
        if (monat >= 0 && (monat < 1 || monat > 12)) {
            return false;
        }
        // Without a day the month's range was the last thing to test. A day without a month is
        // refused below, because its upper limit is unknown.
        if (tag < 0) {
            return true;
        }
        if (monat < 0) {
            return false;
        }
        const bool schaltjahr = jahr >= 0 && istSchaltjahr(static_cast<unsigned>(jahr));
        return tag >= 1 && static_cast<unsigned long>(tag) <= monatsLaenge(static_cast<unsigned>(monat), schaltjahr);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the date, so it is passed on; other exceptions
        // count as not valid.
        throw;
    } catch (...) {
        return false;
    }
}

}  // namespace tamrinrules_37_0

// Round trip of generated declarations: ZWS read -> NDS write -> NDS read
// keeps every field value under the same identifier and every envelope value.
// The declarations are made from the rule set's own tables (fixed seed): the
// forms present at random, random instance numbers, rows and sub-areas within
// their maxima, random fields with values that pass the formal check of their
// format, and texts that need escaping. By design the
// NDS writer writes the declaration's version as "1" and leaves the
// Rueckuebermittlung values out; nothing else may change.

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gewst/GewStDataProcessingService.h"
#include "gewst/PluginKonstanten.h"
#include "gewst/ValidatorInstanz.h"
#include "kavo_20_2018/GenerierteTabellen.h"
#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "kavooxa2/DefdatenSteuernummerImpl.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/testhilfen/HostUmgebung.h"
#include "kavooxa2/testhilfen/LeseHilfe.h"
#include "standin/ProcessingObjects.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

namespace kavo::oxa2 {
namespace {

using namespace tamrinrules_37_0;
using plugin2::standin::ProcessingRequest;

// Also scales the minimum at the end of the test: 300 cases must carry more than 6000 values in
// total.
constexpr int FAELLE = 300;
// One generator with this seed feeds the value pool first and the declarations after it, so one
// more or one fewer draw anywhere changes all that is drawn later.
constexpr unsigned SAAT = 20181231;

// Bytes of a value: printable ASCII (markup characters too) and umlauts.
const std::vector<std::string> ZEICHEN = [] {
    // Each entry is a whole character kept as a string, since an umlaut takes two bytes in UTF-8;
    // drawing single bytes would tear it apart.
    std::vector<std::string> z;
    for (char c = 0x20; c < 0x7f; ++c) z.push_back(std::string(1, c));
    for (const char* u : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß", "é"}) z.push_back(u);
    return z;
}();

// Line feed, carriage return and tab become character references because an XML parser turns the
// literal characters in an attribute into blanks, and the value would come back changed. The
// apostrophe can stay, as the generator puts attribute values in double quotes.
std::string attribut(const std::string& wert) {
    std::string aus;
    for (char c : wert) {
        switch (c) {
            case '&':
                aus += "&amp;";
                break;
            case '<':
                aus += "&lt;";
                break;
            case '>':
                aus += "&gt;";
                break;
            case '"':
                aus += "&quot;";
                break;
            case '\n':
                aus += "&#10;";
                break;
            case '\r':
                aus += "&#13;";
                break;
            case '\t':
                aus += "&#9;";
                break;
            default:
                aus += c;
        }
    }
    return aus;
}

// The attribute escapes are valid in element text too, so one function serves both places.
std::string text(const std::string& wert) { return attribut(wert); }

// Decodes the value character by character and looks each one up in the rule set's table of
// permitted characters. The input must be well-formed UTF-8, since the following bytes are read
// without a length check, and the binary search needs the table in ascending order.
bool erlaubt(const std::string& wert) {
    // UTF-8 to UTF-16 units (the values here are at most three bytes a character).
    for (std::size_t i = 0; i < wert.size();) {
        const unsigned char c = static_cast<unsigned char>(wert[i]);
        unsigned cp = c;
        std::size_t n = 1;
        // Three-byte lead bytes are also above 0xc0, so this case has to be tested before the
        // two-byte one.
        if (c >= 0xe0) {
            cp = ((c & 0x0fu) << 12) | ((static_cast<unsigned char>(wert[i + 1]) & 0x3fu) << 6) |
                 (static_cast<unsigned char>(wert[i + 2]) & 0x3fu);
            n = 3;
        } else if (c >= 0xc0) {
            // For "ä", the bytes C3 A4 give (0x03 << 6) | 0x24 = 0xE4.
            cp = ((c & 0x1fu) << 6) | (static_cast<unsigned char>(wert[i + 1]) & 0x3fu);
            n = 2;
        }
        const unsigned short* ende = kavo_20_2018::erlaubteZeichen + kavo_20_2018::anzahlErlaubteZeichen;
        if (!std::binary_search(kavo_20_2018::erlaubteZeichen, ende, static_cast<unsigned short>(cp))) return false;
        i += n;
    }
    return true;
}

// Valid values of every format of the field table, found by drawing
// candidates of the format's kind and keeping those its formal check passes.
class Wertvorrat {
public:
    // Fills the whole pool at once; the random generator is not kept, so werte() draws nothing
    // later. Values are stored per format entry, so fields that share a format share its values,
    // and the candidates are drawn for the first of them.
    Wertvorrat(std::mt19937& zufall, plugin2::iface::IHostServices* dienste)
        : info_(kavo_20_2018::datenartEintrag.dezimaltrenner, DarstellungsInformation(),
                kavo_20_2018::datenartEintrag.vz),
          defdaten_(dienste) {
        // Must be set before the loop, because besteht() hands it to every formal check.
        meta_ = dynamic_cast<const IMetaDataValidierung*>(kavo_20_2018::Meta_kavo_20_2018::getInstance());
        for (const MetaFeldEintrag* f = kavo_20_2018::feldTabelle; f->pfadName != nullptr; ++f) {
            // operator[] creates the entry even if no candidate passes, so at() in werte() finds
            // one for every field of the table.
            std::vector<std::string>& werte = vorrat_[f->formatEintrag];
            if (!werte.empty()) continue;
            std::unique_ptr<IFormatDefinition> format(createFormatDefinition(f->formatTyp, f->formatEintrag));
            std::set<std::string> gut;
            // Stops at 12 distinct values or after 400 tries. A format with fewer possible values,
            // such as one with a single true value, uses up all its tries.
            for (int versuch = 0; versuch < 400 && gut.size() < 12; ++versuch) {
                const std::string kandidat = ziehe(*f, zufall, versuch);
                // A value already kept is not checked again; the set also leaves the pool sorted,
                // whatever the order of the draws.
                if (gut.count(kandidat) == 0 && besteht(*format, *f, kandidat)) gut.insert(kandidat);
            }
            werte.assign(gut.begin(), gut.end());
        }
    }

    // Empty when no valid value was found.
    const std::vector<std::string>& werte(const MetaFeldEintrag& feld) const { return vorrat_.at(feld.formatEintrag); }

private:
    // Blanks at either end and characters outside the permitted table rule a candidate out before
    // the format sees it. The test for empty comes first because front() and back() need at least
    // one character. Data and result are created anew for each candidate, so findings of an
    // earlier one cannot count against it.
    bool besteht(const IFormatDefinition& format, const MetaFeldEintrag& feld, const std::string& wert) {
        if (wert.empty() || wert.front() == ' ' || wert.back() == ' ' || !erlaubt(wert)) return false;
        const testsupport::TestIdentifier identifier(feld.pfadName, {1, 1});
        testsupport::MapDaten daten;
        testsupport::RecordingErgebnis ergebnis;
        FormatPruefKontext kontext(wert, &identifier, &ergebnis, false, &info_, &defdaten_, nullptr, &daten, false,
                                   kavo_20_2018::datenartEintrag.encodingUtf8);
        try {
            // A format may report a finding and still return 0, so both have to be clear.
            return format.check(kontext, meta_) == 0 && ergebnis.getBefunde().empty();
        } catch (const std::runtime_error&) {
            // A runtime_error from the check counts as a rejected candidate; exceptions of other
            // types end the test.
            return false;
        }
    }

    // Without leading zeros the first digit is drawn from 1 to 9, except for a single digit, which
    // may be 0. So three digits give 100 to 999 and one digit 0 to 9.
    static std::string ziffern(std::mt19937& zufall, int anzahl, bool fuehrendeNull) {
        std::string z;
        for (int i = 0; i < anzahl; ++i) {
            const int von = (i == 0 && !fuehrendeNull && anzahl > 1) ? 1 : 0;
            z += static_cast<char>('0' + std::uniform_int_distribution<int>(von, 9)(zufall));
        }
        return z;
    }

    // Both ends are included, and von must not exceed bis; callers with a limit from the tables
    // raise it with std::max or clamp the lower end first.
    static int bis(std::mt19937& zufall, int von, int bis) {
        return std::uniform_int_distribution<int>(von, bis)(zufall);
    }

    // formatEintrag carries no type of its own: formatTyp alone decides which structure it may be
    // cast to. Formats without a list of values give null.
    static const char* const* liste(const MetaFeldEintrag& f) {
        if (f.formatTyp == 7) return static_cast<const MetaFormatEnumerationEintrag*>(f.formatEintrag)->werte;
        if (f.formatTyp == 8) return static_cast<const MetaFormatOffeneEnumerationEintrag*>(f.formatEintrag)->werte;
        return nullptr;
    }

    // Draws a candidate only; whether it is valid is left to besteht(). The number of the try
    // switches between variants of a format, so that each gets its turn.
    std::string ziehe(const MetaFeldEintrag& f, std::mt19937& zufall, int versuch) {
        switch (f.formatTyp) {
            case 0: {
                const auto& z = *static_cast<const MetaFormatZahlEintrag*>(f.formatEintrag);
                // A negative number of places is taken as 7 and larger ones are cut to 9: 12
                // places give 1 to 9 digits. With 0 places one digit is still drawn, because of
                // the std::max below.
                const int vor = z.vorkommastellen < 0 ? 7 : std::min(z.vorkommastellen, 9);
                std::string wert = (z.vorzeichen && bis(zufall, 0, 3) == 0 ? "-" : "") +
                                   ziffern(zufall, bis(zufall, 1, std::max(1, vor)), false);
                // A positive nachkommastellen is an exact number of decimals; otherwise any number
                // from none up to maxNachkommastellen is drawn, and with none the separator is
                // left out too.
                const int nach =
                    z.nachkommastellen > 0 ? z.nachkommastellen : bis(zufall, 0, std::max(0, z.maxNachkommastellen));
                if (nach > 0) wert += kavo_20_2018::datenartEintrag.dezimaltrenner + ziffern(zufall, nach, true);
                return wert;
            }
            case 2: {
                const auto& d = *static_cast<const MetaFormatDatumEintrag*>(f.formatEintrag);
                char tag[16];
                // Days stop at 28, so that the date exists in every month and year. A pattern
                // without "yyyy" keeps just the day and month, as in "05.11.", and otherwise a
                // year is added, as in "05.11.1987".
                std::snprintf(tag, sizeof tag, "%02d.%02d.", bis(zufall, 1, 28), bis(zufall, 1, 12));
                return std::string(d.muster).find("yyyy") == std::string::npos
                           ? std::string(tag)
                           : std::string(tag) + std::to_string(bis(zufall, 1900, 2018));
            }
            case 4:
                return static_cast<const MetaFormatJaEintrag*>(f.formatEintrag)->wertWahr;
            case 5: {
                const auto& j = *static_cast<const MetaFormatJaNeinEintrag*>(f.formatEintrag);
                // Even tries give the true value and odd ones the false value, so the first two
                // tries offer both.
                return versuch % 2 == 0 ? j.wertWahr : j.wertFalsch;
            }
            case 6:
                // Tax numbers, identification numbers and office numbers carry
                // check digits: the sample declaration's and the rules' own.
                return vordefiniert(f, versuch);
            default:
                break;
        }
        const char* const* werte = liste(f);
        // Type 7 draws from its list whenever it has entries. Type 8 also admits other texts, so
        // its odd tries go on to the free text below.
        if (werte != nullptr && werte[0] != nullptr && (f.formatTyp == 7 || versuch % 2 == 0)) {
            int n = 0;
            while (werte[n] != nullptr) ++n;
            return werte[bis(zufall, 0, n - 1)];
        }
        // Text: free characters, digits only, or a digit and a letter (the
        // patterns of the house-number and postcode formats).
        int max = 30;
        if (f.formatTyp == 1) {
            const auto& s = *static_cast<const MetaFormatStringEintrag*>(f.formatEintrag);
            // A maxLaenge of 0 or less sets no limit, and the 30 from above stays.
            if (s.maxLaenge > 0) max = std::min(max, s.maxLaenge);
            const int min = std::max(1, s.gemeldeteMinLaenge);
            // The lower end is held at max, or the range would be reversed: a minimum of 40 with a
            // maxLaenge of 50 gives max = 30 and a length of exactly 30.
            const int laenge = bis(zufall, std::min(min, max), max);
            switch (versuch % 3) {
                case 1:
                    return ziffern(zufall, laenge, false);
                case 2:
                    return ziffern(zufall, 1, false) + std::string(1, static_cast<char>('a' + bis(zufall, 0, 25)));
                default:
                    break;
            }
            std::string wert;
            for (int i = 0; i < laenge; ++i) {
                // A line break counts as one step but adds two characters, so the text can become
                // longer than laenge; the formal check then decides whether it still fits.
                wert += (s.zeilenumbruch && bis(zufall, 0, 9) == 0)
                            ? std::string("\r\n")
                            : ZEICHEN[bis(zufall, 0, static_cast<int>(ZEICHEN.size()) - 1)];
            }
            return wert;
        }
        // Free text for an open enumeration keeps to that format's own maximum length; other
        // formats that get here stay at 30.
        if (f.formatTyp == 8)
            max = std::min(max, static_cast<const MetaFormatOffeneEnumerationEintrag*>(f.formatEintrag)->maxLaenge);
        std::string wert;
        for (int i = bis(zufall, 1, std::max(1, max)); i > 0; --i)
            wert += ZEICHEN[bis(zufall, 0, static_cast<int>(ZEICHEN.size()) - 1)];
        return wert;
    }

    // These values are fixed because random digits would seldom carry valid check digits. A type
    // name other than the two compared here gets the office numbers.
    static std::string vordefiniert(const MetaFeldEintrag& f, int versuch) {
        const std::string typ = static_cast<const MetaFormatVordefiniertEintrag*>(f.formatEintrag)->typName;
        const std::vector<std::string> steuernummern = {"9181081508155", "9181081500022"};
        const std::vector<std::string> idNummern = {"65929970489"};
        const std::vector<std::string> aemter = {"9181", "9203", "2613"};
        const std::vector<std::string>& auswahl = typ == "Steuernummer" ? steuernummern
                                                  : typ == "IDNr"       ? idNummern
                                                                        : aemter;
        // Cycles through the list: with two tax numbers, tries 0, 1 and 2 give the first, the
        // second and the first again.
        return auswahl[static_cast<std::size_t>(versuch) % auswahl.size()];
    }

    // Each check gets pointers to this and to defdaten_, so both are members that exist before the
    // constructor's loop begins.
    KonvertierungsInformation info_;
    DefdatenSteuernummerImpl defdaten_;
    const IMetaDataValidierung* meta_ = nullptr;
    // The key is the address of the format entry: two entries with equal content still get a pool
    // each.
    std::map<const void*, std::vector<std::string>> vorrat_;
};

// A form of the declaration: its instance and sub-area maxima and its fields.
struct Formular {
    std::string name;
    int maxIndex;
    // Above 0, the form's fields are written inside Usb elements; otherwise they go among the flat
    // fields.
    int maxUsb;
    // Pointers into the static field table, not owned here.
    std::vector<const MetaFeldEintrag*> felder;
};

// A text shorter than the prefix compares unequal, so its length needs no check of its own.
bool beginntMit(const std::string& text, const std::string& anfang) {
    return text.compare(0, anfang.size(), anfang) == 0;
}

// The forms in table order; the Vorsatz is written as its own element.
std::vector<Formular> formulare() {
    std::vector<Formular> liste;
    for (const MetaContainerEintrag* c = kavo_20_2018::containerTabelle; c->pfadName != nullptr; ++c) {
        const std::string pfad = c->pfadName;
        // The search starts behind the leading slash, so a second slash means a nested container:
        // "/A" is kept and "/A/B" is not.
        if (pfad.find('/', 1) != std::string::npos || pfad == "/Vorsatzdat") continue;
        Formular formular{pfad.substr(1), std::max(1, c->maxIndex), c->maxUsb, {}};
        for (const MetaFeldEintrag* f = kavo_20_2018::feldTabelle; f->pfadName != nullptr; ++f) {
            // The slash after the path keeps the fields of "/AB" out of the form "/A"; fields of
            // nested containers do count as fields of their form.
            if (beginntMit(f->pfadName, pfad + "/")) formular.felder.push_back(f);
        }
        liste.push_back(formular);
    }
    return liste;
}

// An unknown name throws instead of giving a null, so a wrong name in vorsatz() ends the test at
// once.
const MetaFeldEintrag& feld(const std::string& name) {
    for (const MetaFeldEintrag* f = kavo_20_2018::feldTabelle; f->pfadName != nullptr; ++f) {
        if (name == f->uniqueName) return *f;
    }
    throw std::invalid_argument("kein Feld " + name);
}

// Keeps references to the random generator and the pool, so both must outlive it. Each call of
// erklaerung() moves the shared generator on and thus gives another declaration.
class Generator {
public:
    Generator(std::mt19937& zufall, const Wertvorrat& vorrat)
        : zufall_(zufall), vorrat_(vorrat), formulare_(formulare()) {}

    const std::vector<Formular>& getFormulare() const { return formulare_; }

    std::string erklaerung() {
        // Drawn once because the same supplier stands in both the transfer header and the payload
        // header.
        const std::string lieferant = freitext(1, 40);
        std::string x =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Tamrin xmlns=\"urn:kavo:tamrin:transfer:11\" version=\"11\">\n"
            "  <TransferHeader version=\"11\">\n"
            "    <Verfahren>TamrinErklaerung</Verfahren>\n    <DatenArt>GewSt</DatenArt>\n"
            "    <Vorgang>send-NoSig</Vorgang>\n    <Testmerker>700000004</Testmerker>\n"
            "    <HerstellerID>74931</HerstellerID>\n"
            "    <DatenLieferant>" +
            text(lieferant) +
            "</DatenLieferant>\n"
            "  </TransferHeader>\n  <DatenTeil>\n    <Nutzdatenblock>\n"
            "      <NutzdatenHeader version=\"11\">\n"
            "        <NutzdatenTicket>T-" +
            std::to_string(bis(1, 999999)) +
            "</NutzdatenTicket>\n"
            "        <Empfaenger id=\"F\">" +
            wahl({"9181", "9203", "2613"}) +
            "</Empfaenger>\n"
            "        <Hersteller>\n"
            "          <ProduktName>" +
            text(freitext(1, 30)) +
            "</ProduktName>\n"
            "          <ProduktVersion>" +
            std::to_string(bis(1, 20)) + "." + std::to_string(bis(0, 9)) +
            "</ProduktVersion>\n"
            "        </Hersteller>\n"
            "        <DatenLieferant>" +
            text(lieferant) +
            "</DatenLieferant>\n"
            "      </NutzdatenHeader>\n      <Nutzdaten>\n"
            "        <Jahressteuererklaerung version=\"2\">\n" +
            vorsatz();
        // Flat fields are kept as separate lines so that they can be shuffled. The sub-areas are
        // one finished text that follows them, since their fields must stay inside their Usb
        // element.
        std::vector<std::string> flach;
        std::string unterbereiche;
        for (const Formular& formular : formulare_) {
            // Leaves each form out in about half of the declarations.
            if (bis(0, 1) == 0) continue;
            for (int lfdNr : auswahl(formular.maxIndex, 3)) {
                if (formular.maxUsb > 0) {
                    // Sub-areas are drawn anew for each instance number, so instances 1 and 2 may
                    // both pick sub-area 3 and give two Usb elements with the same nr.
                    for (int usb : auswahl(formular.maxUsb, 3)) {
                        unterbereiche += "          <Usb nr=\"" + std::to_string(usb) + "\">\n";
                        for (const std::string& f : felder(formular, lfdNr)) unterbereiche += "  " + f;
                        unterbereiche += "          </Usb>\n";
                    }
                } else {
                    for (const std::string& f : felder(formular, lfdNr)) flach.push_back(f);
                }
            }
        }
        // The flat form does not group fields by form: any order must do.
        std::shuffle(flach.begin(), flach.end(), zufall_);
        for (const std::string& f : flach) x += f;
        return x + unterbereiche +
               "        </Jahressteuererklaerung>\n      </Nutzdaten>\n    </Nutzdatenblock>\n  "
               "</DatenTeil>\n</Tamrin>\n";
    }

private:
    int bis(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall_); }

    std::string wahl(const std::vector<std::string>& aus) {
        return aus[static_cast<std::size_t>(bis(0, static_cast<int>(aus.size()) - 1))];
    }

    // An envelope text, blanks at its ends too and now and then a line feed.
    // (A carriage return in element text comes back from the NDS text as a
    // line feed: the parser normalises line ends, and the writer cannot write
    // it as "&#13;", which the reader of result documents refuses.)
    std::string freitext(int min, int max) {
        // min and max count characters, not bytes, and apply before escaping.
        std::string t;
        for (int i = bis(min, max); i > 0; --i) {
            t += bis(0, 19) == 0 ? std::string("\n")
                                 : ZEICHEN[static_cast<std::size_t>(bis(0, static_cast<int>(ZEICHEN.size()) - 1))];
        }
        // An empty text could arise only with a min of 0.
        return t.empty() ? "x" : t;
    }

    // Up to `anzahl` distinct numbers from 1 to max, ascending.
    std::vector<int> auswahl(int max, int anzahl) {
        // The set drops repeated draws and sorts the numbers. n never exceeds max, or the loop
        // could not end: max = 2 and anzahl = 3 give at most two numbers. max must be at least 1.
        std::set<int> nummern;
        const int n = bis(1, std::min(max, anzahl));
        while (static_cast<int>(nummern.size()) < n) nummern.insert(bis(1, max));
        return std::vector<int>(nummern.begin(), nummern.end());
    }

    std::string wertVon(const std::string& name) { return wahlAus(vorrat_.werte(feld(name))); }

    std::string wahlAus(const std::vector<std::string>& werte) {
        // An empty pool has no last index to draw up to, so it gives an empty string without using
        // the generator.
        return werte.empty() ? std::string()
                             : werte[static_cast<std::size_t>(bis(0, static_cast<int>(werte.size()) - 1))];
    }

    // The tax number is always written, the ID in about half of the cases and each sender field in
    // about three of four, so the round trip also meets absent values.
    std::string vorsatz() {
        std::string v =
            "          <Vorsatz unterfallart=\"20\" ordNrArt=\"S\" vorgang=\"01\">\n"
            "            <StNr>" +
            text(wertVon("StNr")) + "</StNr>\n";
        if (bis(0, 1) == 0) v += "            <ID>" + text(wertVon("ID")) + "</ID>\n";
        v += "            <Zeitraum>2018</Zeitraum>\n"
             "            <Erstelldatum>20190315</Erstelldatum>\n"
             "            <Erstellzeit>103000</Erstellzeit>\n";
        for (const char* name : {"AbsName", "AbsStr", "AbsPlz", "AbsOrt"}) {
            if (bis(0, 3) != 0)
                v += std::string("            <") + name + ">" + text(wertVon(name)) + "</" + name + ">\n";
        }
        // The Rueckuebermittlung is written in every declaration, so the test can check each time
        // that it was read and then left out of the NDS text.
        v += "            <Copyright>" + text(freitext(1, 40)) +
             "</Copyright>\n"
             "            <Rueckuebermittlung bescheid=\"" +
             wahl({"ja", "nein"}) +
             "\"/>\n"
             "          </Vorsatz>\n";
        return v;
    }

    std::vector<std::string> felder(const Formular& formular, int lfdNr) {
        std::vector<std::string> zeilen;
        for (const MetaFeldEintrag* f : formular.felder) {
            // Takes about one field in four, which keeps the declarations short while the many
            // cases together reach many different fields.
            if (bis(0, 3) != 0) continue;
            const std::vector<std::string>& werte = vorrat_.werte(*f);
            if (werte.empty()) continue;
            // The row numbers are distinct, so one call does not write the same field, instance
            // and row twice; a duplicate would leave it open which value has to come back.
            for (int index : auswahl(std::max(1, f->maxZeile), 3)) {
                std::string zeile = "          <Feld nr=\"" + std::string(f->uniqueName) + "\" lfdNr=\"" +
                                    std::to_string(lfdNr) + "\" index=\"" + std::to_string(index) + "\"";
                zeilen.push_back(zeile + " wert=\"" + attribut(wahlAus(werte)) + "\"/>\n");
            }
        }
        return zeilen;
    }

    std::mt19937& zufall_;
    const Wertvorrat& vorrat_;
    std::vector<Formular> formulare_;
};

// The entries of one map that the other lacks or holds with another value.
std::string unterschiede(const OXADaten::Werte& a, const OXADaten::Werte& b) {
    std::string aus;
    for (const auto& e : a) {
        const auto p = b.find(e.first);
        if (p == b.end()) {
            aus += "  only before: " + getKurzform(e.first) + " = \"" + std::string(e.second) + "\"\n";
        } else if (p->second != e.second) {
            aus += "  changed: " + getKurzform(e.first) + " = \"" + std::string(e.second) + "\" -> \"" +
                   std::string(p->second) + "\"\n";
        }
    }
    for (const auto& e : b) {
        if (a.count(e.first) == 0)
            aus += "  only after: " + getKurzform(e.first) + " = \"" + std::string(e.second) + "\"\n";
    }
    return aus;
}

// Gives null unless the request holds a list with exactly one block and that block is a
// declaration. The pointer leads into the request's data, so it may be used only until
// clearNutzdaten().
const OXAErklDaten* erklaerungIn(ProcessingRequest& request) {
    const auto* liste = dynamic_cast<const OXANutzdatenListe*>(request.getNutzdaten());
    if (liste == nullptr || liste->size() != 1) return nullptr;
    return dynamic_cast<const OXAErklDaten*>(liste->getNutzdatenblock(0));
}

class ErklRundlauf : public test::HostUmgebung {
protected:
    void SetUp() override {
        HostUmgebung::SetUp();
        // Set before the service is created, so that the setting is already there when the context
        // is made.
        host.settings().set("schema.version", "11");
        service.reset(new gewst::GewStDataProcessingService(
            std::unique_ptr<plugin2::iface::IPluginContext>(host.createContext()), *gewst::getValidatorInstance(),
            nullptr, 0, gewst::DRUCKVORLAGE_LEER));
    }
    void TearDown() override {
        // The service owns a context made by the host, so it goes before the base class tears the
        // host down.
        service.reset();
        HostUmgebung::TearDown();
    }

    std::unique_ptr<gewst::GewStDataProcessingService> service;
};

TEST_F(ErklRundlauf, ZwsLesenNdsSchreibenNdsLesenBehaeltJedenWert) {
    std::mt19937 zufall(SAAT);
    // The pool has to be complete before the generator starts, since both draw from the same
    // random sequence.
    const Wertvorrat vorrat(zufall, &host.hostServices());
    Generator generator(zufall, vorrat);
    // felder() skips a field without values silently, so a gap in the pool would go unnoticed in
    // the round trip. Using EXPECT lists all such fields in one run.
    for (const Formular& formular : generator.getFormulare()) {
        for (const MetaFeldEintrag* f : formular.felder)
            EXPECT_FALSE(vorrat.werte(*f).empty()) << "no valid value for field " << f->uniqueName;
    }

    std::size_t werte = 0;
    for (int fall = 0; fall < FAELLE; ++fall) {
        SCOPED_TRACE("case " + std::to_string(fall));
        const std::string zws = generator.erklaerung();
        ProcessingRequest ausZws(zws);
        ausZws.options().datenart = "GewSt";
        // readZws leaves the declaration in the request, writeNds turns that same data into the
        // NDS text, and a second request reads the text, so nothing can be carried over from the
        // first.
        ASSERT_EQ(0, service->readZws(&ausZws, &host.hostServices())) << zws;
        ASSERT_EQ(0, service->writeNds(&ausZws, &host.hostServices(), &host.messageTexts())) << zws;
        ProcessingRequest ausNds(ausZws.getNdsText());
        ausNds.options().datenart = "GewSt";
        ASSERT_EQ(0, service->readNds(&ausNds, &host.hostServices())) << ausZws.getNdsText();

        const OXAErklDaten* vorher = erklaerungIn(ausZws);
        const OXAErklDaten* nachher = erklaerungIn(ausNds);
        ASSERT_TRUE(vorher != nullptr && nachher != nullptr);
        // Comparing the list of differences with "" makes a failure show the fields concerned and
        // not two whole maps.
        EXPECT_EQ("", unterschiede(vorher->getWerte(), nachher->getWerte())) << zws << "\n" << ausZws.getNdsText();
        EXPECT_EQ(vorher->getName(), nachher->getName());
        EXPECT_EQ(vorher->getNutzdatenTicket(), nachher->getNutzdatenTicket());
        EXPECT_EQ(vorher->getHeaderVersion(), nachher->getHeaderVersion());
        EXPECT_EQ(vorher->getEmpfaengerId(), nachher->getEmpfaengerId());
        EXPECT_EQ(vorher->getEmpfaenger(), nachher->getEmpfaenger());
        EXPECT_EQ(vorher->getProduktName(), nachher->getProduktName());
        EXPECT_EQ(vorher->getProduktVersion(), nachher->getProduktVersion());
        EXPECT_EQ(vorher->getDatenLieferant(), nachher->getDatenLieferant());
        EXPECT_EQ(vorher->getZusatzInfos(), nachher->getZusatzInfos());
        EXPECT_EQ(vorher->getCopyright(), nachher->getCopyright());
        EXPECT_EQ(vorher->getTeleNummer(), nachher->getTeleNummer());
        EXPECT_EQ("2", vorher->getErklVersion());
        EXPECT_EQ("1", nachher->getErklVersion());
        // Shows that the value was there after the first reading; without this, the empty values
        // after the second would prove nothing.
        EXPECT_FALSE(vorher->getBescheid().empty());
        EXPECT_EQ("", nachher->getBescheid());
        EXPECT_EQ("", nachher->getArtRueckuebermittlung());
        werte += vorher->getWerte().size();
        // Comes after the last use of vorher and nachher, which point into the data dropped here.
        ausZws.clearNutzdaten();
        ausNds.clearNutzdaten();
        // Stops after the first failing case, so the log is not filled with up to 300
        // declarations. A field without values found before the loop counts as a failure too, and
        // then only one case runs.
        if (::testing::Test::HasFailure()) break;
    }
    // The cases are worth their name only when they carry many values.
    EXPECT_GT(werte, static_cast<std::size_t>(FAELLE) * 20);
}

}  // namespace
}  // namespace kavo::oxa2

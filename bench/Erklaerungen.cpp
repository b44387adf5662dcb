/*
 * Builds declarations of a chosen size by taking the bundled sample apart once and writing its
 * pieces out again as often as asked. The first call of skalierteErklaerung has zerlegeBeispiel
 * sort the sample's lines by form, with the field table as the guide, and keeps the result for
 * later calls. Each call then joins head, main form, BEG forms, OHG forms, participants and foot,
 * and adjusts the counts and sums that depend on the scaling. All of this is text work on lines
 * without an XML parser, so it relies on the sample holding one element per line.
 */
#include "Erklaerungen.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace kavo::bench {

namespace {

// Splits at every tab and keeps empty cells, so that a cell's index still matches its column:
// "a\t\tb" gives "a", "" and "b". An empty line gives one empty cell.
std::vector<std::string> zellen(const std::string& zeile) {
    std::vector<std::string> ergebnis;
    std::string::size_type anfang = 0;
    for (;;) {
        const std::string::size_type tab = zeile.find('\t', anfang);
        ergebnis.push_back(zeile.substr(anfang, tab == std::string::npos ? std::string::npos : tab - anfang));
        if (tab == std::string::npos) return ergebnis;
        anfang = tab + 1;
    }
}

// The rows of a table as column name -> cell.
std::vector<std::map<std::string, std::string>> tabelle(const std::string& name) {
    std::istringstream text(leseDatei(std::string(KAVO_BENCH_TABLES_DIR) + "/" + name));
    std::string zeile;
    std::getline(text, zeile);
    const std::vector<std::string> spalten = zellen(zeile);
    std::vector<std::map<std::string, std::string>> zeilen;
    while (std::getline(text, zeile)) {
        if (zeile.empty()) continue;
        const std::vector<std::string> werte = zellen(zeile);
        std::map<std::string, std::string> eintrag;
        // The shorter of heading and row sets the end: cells beyond the headings are dropped, and
        // columns a short row lacks get no key, so that at() on them throws.
        for (std::size_t i = 0; i < spalten.size() && i < werte.size(); ++i) eintrag[spalten[i]] = werte[i];
        zeilen.push_back(std::move(eintrag));
    }
    return zeilen;
}

// The container of every field number ("4000101" -> "/GewSt1A/Allgemeine_Angaben").
std::map<std::string, std::string> containerJeFeld() {
    std::map<std::string, std::string> ergebnis;
    for (const auto& zeile : tabelle("felder.tsv")) ergebnis[zeile.at("name")] = zeile.at("container");
    return ergebnis;
}

// "/BEG/Allgemeine_Angaben" -> "BEG".
std::string vordruck(const std::string& container) {
    // The search starts at 1 to pass over the leading slash, which the path must have. For
    // "/BEG/Allgemeine_Angaben" it finds the slash at 4, and substr(1, 3) gives "BEG"; a path with
    // no second slash is taken to its end.
    const std::string::size_type ende = container.find('/', 1);
    return container.substr(1, ende == std::string::npos ? std::string::npos : ende - 1);
}

// Gives the attribute's raw text, with XML escapes left as they are. A missing attribute and an
// empty one both give an empty string. The blank in front of the name keeps a longer attribute
// name with the same ending from matching.
std::string attribut(const std::string& zeile, const std::string& name) {
    const std::string muster = " " + name + "=\"";
    const std::string::size_type anfang = zeile.find(muster);
    if (anfang == std::string::npos) return std::string();
    const std::string::size_type wert = anfang + muster.size();
    return zeile.substr(wert, zeile.find('"', wert) - wert);
}

// Exchanges only what stands between the quotes and leaves the rest of the line byte for byte. A
// line without the attribute comes back unchanged. The new value goes in unescaped.
std::string ersetzeAttribut(const std::string& zeile, const std::string& name, const std::string& neu) {
    const std::string muster = " " + name + "=\"";
    const std::string::size_type anfang = zeile.find(muster);
    if (anfang == std::string::npos) return zeile;
    const std::string::size_type wert = anfang + muster.size();
    return zeile.substr(0, wert) + neu + zeile.substr(zeile.find('"', wert));
}

// A Feld line of the sample, split up.
struct Zeile {
    std::string nr;
    // The path from felder.tsv, which nurOhneOhg compares with whole section paths.
    std::string container;
    std::string text;
};

struct Beispiel {
    std::string kopf;                           // up to the main form's first field
    std::vector<Zeile> hauptformular;           // Feld lines of the other forms
    std::vector<std::string> beg;               // Feld lines of the Anlage BEG
    std::vector<std::vector<std::string>> usb;  // Feld lines of each participant
    // Runs parallel to usb: the same index means the same participant. It stays 0 for one without
    // the income field.
    std::vector<long long> usbErtrag;           // each participant's trade income
    // Keyed by the BEG field number, the second of each pair in BEG_SUMMEN; other BEG fields are
    // not entered.
    std::map<std::string, long long> begWert;   // the amounts of the Anlage BEG
    std::string taetigkeit;                     // the main form's kind of business
    std::string gewinn;                         // the main form's profit
    std::string fuss;                           // from the end of the declaration
    std::string einrueckung;
};

const char* const EMU_ANZAHL = "4001202";
const char* const EMU_SUMME = "4021787";
const char* const USB_ERTRAG = "4031710";
const char* const OHG_MERKER = "4000905";
const char* const OHG_ANZAHL = "4000906";
const char* const ART_DES_UNTERNEHMENS = "4000201";
const char* const GEWINN = "4001703";

// Main-form fields that carry the sum of one Anlage BEG field over all BEG
// forms; without an OHG form they grow with the BEG forms.
const std::pair<const char*, const char*> BEG_SUMMEN[] = {
    {"4006501", "4052201"}, {"4006702", "4052801"}, {"4006802", "4052701"}};

// With an OHG form the main form carries no profit figures of its own: the
// sections of lines 33 to 61 and these fields of lines 64 to 80 stay empty.
const char* const OHNE_OHG_ABSCHNITTE[] = {"/GewSt1A/Gewinn_aus_Gewerbebetrieb", "/GewSt1A/Hinzurechnungen",
                                           "/GewSt1A/Kuerzungen"};
// Contains the main-form numbers of all three BEG_SUMMEN pairs, so those sums appear only in
// declarations without OHG forms.
const std::set<std::string> OHNE_OHG_FELDER = {"4004202", "4006104", "4006401", "4006402", "4006501", "4006502",
                                               "4006601", "4006602", "4006701", "4006702", "4006801", "4006802"};

bool nurOhneOhg(const Zeile& zeile) {
    for (const char* abschnitt : OHNE_OHG_ABSCHNITTE) {
        if (zeile.container == abschnitt) return true;
    }
    return OHNE_OHG_FELDER.count(zeile.nr) != 0;
}

// Accepts a value only if stoll consumes all of it: "1200" passes, while "12,5" stops after two of
// four characters and falls through to the throw. The catch takes both of stoll's exceptions, no
// number and out of range, to the same message, which names the field.
long long betrag(const std::string& zeile) {
    const std::string wert = attribut(zeile, "wert");
    try {
        std::size_t ende = 0;
        const long long zahl = std::stoll(wert, &ende);
        if (ende == wert.size()) return zahl;
    } catch (const std::logic_error&) {
    }
    throw std::runtime_error("the sample's field " + attribut(zeile, "nr") + " holds no whole amount: " + wert);
}

// The fields of an OHG form: the least a Sparte needs (its short name, its
// activity, its profit) and the subtotal of line 21g, which equals the
// profit when no correction follows.
struct OhgFeld {
    const char* nr;
    enum class Wert { Name, Taetigkeit, Gewinn } wert;
};
const OhgFeld OHG_FELDER[] = {{"4040102", OhgFeld::Wert::Name},
                              {"4040201", OhgFeld::Wert::Taetigkeit},
                              {"4042101", OhgFeld::Wert::Gewinn},
                              {"4042107", OhgFeld::Wert::Gewinn}};

Beispiel zerlegeBeispiel() {
    const std::map<std::string, std::string> container = containerJeFeld();
    std::istringstream text(leseDatei(std::string(KAVO_BENCH_EXAMPLES_DIR) + "/gewst2018_zws.xml"));
    Beispiel beispiel;
    std::string zeile;
    bool imKopf = true;
    bool imFuss = false;
    std::vector<std::string>* usb = nullptr;
    while (std::getline(text, zeile)) {
        const bool feld = zeile.find("<Feld ") != std::string::npos;
        // Tested first, since everything from the closing tag on belongs to the foot, whatever it
        // contains.
        if (imFuss || (!imKopf && zeile.find("</Jahressteuererklaerung>") != std::string::npos)) {
            imFuss = true;
            beispiel.fuss += zeile + "\n";
        } else if (imKopf && !feld) {
            beispiel.kopf += zeile + "\n";
        } else if (zeile.find("<Usb ") != std::string::npos) {
            imKopf = false;
            beispiel.usb.emplace_back();
            beispiel.usbErtrag.push_back(0);
            // Points into the vector, which may move its elements when it grows, so it is set anew
            // after each emplace_back.
            usb = &beispiel.usb.back();
        } else if (zeile.find("</Usb>") != std::string::npos) {
            usb = nullptr;
        } else if (feld) {
            // The blanks before the first Feld serve as the indentation of all generated lines.
            if (imKopf) beispiel.einrueckung = zeile.substr(0, zeile.find('<'));
            imKopf = false;
            const std::string nr = attribut(zeile, "nr");
            // Participant fields are set aside before the table lookup: the enclosing Usb element
            // decides where they belong, not their number.
            if (usb != nullptr) {
                usb->push_back(zeile);
                if (nr == USB_ERTRAG) beispiel.usbErtrag.back() = betrag(zeile);
                continue;
            }
            const auto c = container.find(nr);
            const std::string pfad = c == container.end() ? std::string() : c->second;
            if (vordruck(pfad) == "BEG") {
                beispiel.beg.push_back(zeile);
                for (const auto& summe : BEG_SUMMEN) {
                    if (nr == summe.second) beispiel.begWert[nr] = betrag(zeile);
                }
            } else {
                if (nr == ART_DES_UNTERNEHMENS) beispiel.taetigkeit = attribut(zeile, "wert");
                if (nr == GEWINN) beispiel.gewinn = attribut(zeile, "wert");
                beispiel.hauptformular.push_back({nr, pfad, zeile});
            }
        }
    }
    if (beispiel.beg.empty() || beispiel.usb.empty() || beispiel.fuss.empty() || beispiel.taetigkeit.empty() ||
        beispiel.gewinn.empty()) {
        throw std::runtime_error(
            "the sample declaration lacks an Anlage BEG, a participant, its end, the kind of business or the profit");
    }
    // These numbers are written by the generator itself and need not occur in the sample, so a
    // table that places them elsewhere is reported here and not as a failed check later.
    auto pruefeVordruck = [&container](const char* nr, const char* soll) {
        const auto c = container.find(nr);
        if (c == container.end() || vordruck(c->second) != soll) {
            throw std::runtime_error(std::string("felder.tsv does not place ") + nr + " on the form " + soll);
        }
    };
    pruefeVordruck(OHG_MERKER, "GewSt1A");
    pruefeVordruck(OHG_ANZAHL, "GewSt1A");
    for (const OhgFeld& feld : OHG_FELDER) pruefeVordruck(feld.nr, "OHG");
    return beispiel;
}

// The value is written as it comes. Text taken with attribut is still escaped and can therefore go
// straight back into an attribute.
std::string feldZeile(const std::string& einrueckung, const std::string& nr, int lfdNr, const std::string& wert) {
    return einrueckung + "<Feld nr=\"" + nr + "\" lfdNr=\"" + std::to_string(lfdNr) + "\" index=\"1\" wert=\"" + wert +
           "\"/>\n";
}

}  // namespace

std::string leseDatei(const std::string& pfad) {
    // Binary mode, so that the size from tellg is the number of bytes read.
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) throw std::runtime_error("cannot read " + pfad);
    // Read at its size: the memory benchmark counts what a host holds, the
    // text once.
    datei.seekg(0, std::ios::end);
    std::string text(static_cast<std::size_t>(datei.tellg()), '\0');
    datei.seekg(0);
    if (!datei.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw std::runtime_error("cannot read " + pfad);
    return text;
}

std::string skalierteErklaerung(const Skalierung& skalierung, int variante) {
    // Initialised once even when several threads call at the same time, and only read afterwards.
    // If the parsing throws, the next call tries again.
    static const Beispiel beispiel = zerlegeBeispiel();
    if (skalierung.beg < 1 || skalierung.beg > MAX_BEG || skalierung.ohg < 0 || skalierung.ohg > MAX_OHG ||
        skalierung.beteiligte < MIN_BETEILIGTE || skalierung.beteiligte > MAX_BETEILIGTE) {
        throw std::invalid_argument("no valid declaration has " + std::to_string(skalierung.beg) + " BEG forms, " +
                                    std::to_string(skalierung.ohg) + " OHG forms and " +
                                    std::to_string(skalierung.beteiligte) + " participants");
    }
    const bool mitOhg = skalierung.ohg > 0;

    std::string text = beispiel.kopf;
    if (variante != 0) {
        const std::string ticket = "GEWST2018-000042";
        const std::string::size_type p = text.find(ticket);
        if (p != std::string::npos) {
            std::string neu = std::to_string(variante);
            // Overwrites the last digits and keeps the length: with variante 7, 000042 becomes
            // 000047.
            text.replace(p + ticket.size() - neu.size(), neu.size(), neu);
        }
    }
    // A rough size per form to save regrowth; the string still grows if it is too low.
    text.reserve(static_cast<std::size_t>(skalierung.beg + skalierung.ohg + skalierung.beteiligte) * 300);

    long long usbSumme = 0;
    for (int nr = 1; nr <= skalierung.beteiligte; ++nr) {
        // Takes the participants in the same rotation as the Usb loop below, and the two must
        // agree or the stated sum is wrong. With two in the sample and five asked for, the indexes
        // are 0, 1, 0, 1, 0.
        usbSumme += beispiel.usbErtrag[static_cast<std::size_t>(nr - 1) % beispiel.usb.size()];
    }
    for (const Zeile& zeile : beispiel.hauptformular) {
        if (mitOhg && nurOhneOhg(zeile)) continue;
        std::string neu = zeile.text;
        if (zeile.nr == EMU_ANZAHL) neu = ersetzeAttribut(neu, "wert", std::to_string(skalierung.beteiligte));
        if (zeile.nr == EMU_SUMME) neu = ersetzeAttribut(neu, "wert", std::to_string(usbSumme));
        for (const auto& summe : BEG_SUMMEN) {
            const auto wert = beispiel.begWert.find(summe.second);
            if (zeile.nr == summe.first && wert != beispiel.begWert.end()) {
                // Every BEG form repeats the same amounts, so the sum is a product: an amount of
                // 1000 with 10 forms gives 10000.
                neu = ersetzeAttribut(neu, "wert", std::to_string(wert->second * skalierung.beg));
            }
        }
        text += neu + "\n";
    }
    if (mitOhg) {
        text += feldZeile(beispiel.einrueckung, OHG_MERKER, 1, "X");
        text += feldZeile(beispiel.einrueckung, OHG_ANZAHL, 1, std::to_string(skalierung.ohg));
    }
    for (int lfdNr = 1; lfdNr <= skalierung.beg; ++lfdNr) {
        for (const std::string& zeile : beispiel.beg) {
            // Only lfdNr tells the copies of a form apart; number and value stay the sample's.
            text += ersetzeAttribut(zeile, "lfdNr", std::to_string(lfdNr)) + "\n";
        }
    }
    for (int lfdNr = 1; lfdNr <= skalierung.ohg; ++lfdNr) {
        for (const OhgFeld& feld : OHG_FELDER) {
            const std::string wert = feld.wert == OhgFeld::Wert::Name         ? "Sparte " + std::to_string(lfdNr)
                                     : feld.wert == OhgFeld::Wert::Taetigkeit ? beispiel.taetigkeit
                                                                              : beispiel.gewinn;
            text += feldZeile(beispiel.einrueckung, feld.nr, lfdNr, wert);
        }
    }
    for (int nr = 1; nr <= skalierung.beteiligte; ++nr) {
        text += beispiel.einrueckung + "<Usb nr=\"" + std::to_string(nr) + "\">\n";
        for (const std::string& zeile : beispiel.usb[static_cast<std::size_t>(nr - 1) % beispiel.usb.size()]) {
            text += zeile + "\n";
        }
        text += beispiel.einrueckung + "</Usb>\n";
    }
    return text + beispiel.fuss;
}

std::size_t feldVorkommen(const std::string& text) {
    std::size_t anzahl = 0;
    for (const char* name : {"<Feld ", "<Kz "}) {
        // The blank in each name keeps closing tags and longer element names out of the count.
        for (std::string::size_type p = text.find(name); p != std::string::npos; p = text.find(name, p + 1)) ++anzahl;
    }
    return anzahl;
}

}  // namespace kavo::bench

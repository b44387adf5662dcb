// The probes that the store answers directly, and the rules the dispatcher
// passes over, give the findings of the resolving path: the samples and
// declarations grown from the ZWS sample (many BEG instances and sub-areas,
// with gaps in their numbering; valid ones, ones with missing and changed
// amounts, ones with values that fail their format) are checked in full and
// in part through both paths, and every finding must be the same. The rule
// cases are compared the same way in pruefeFall.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RegelFall.h"

namespace {

using regelfall::OhneSchnelleProben;
using regelfall::pruefeAlles;
using regelfall::pruefeTeil;

struct Feld {
    std::string nr;
    int usb;
    int lfdNr;
    int index;
    std::string wert;
};

std::string entschluessle(std::string text) {
    const std::pair<const char*, const char*> ersetzungen[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& e : ersetzungen) {
        for (std::size_t p = text.find(e.first); p != std::string::npos; p = text.find(e.first, p + 1))
            text.replace(p, std::string(e.first).size(), e.second);
    }
    return text;
}

// The Feld elements of a ZWS sample, with the sub-area of their Usb element.
std::vector<Feld> lieseBeispiel(const std::string& name) {
    std::ifstream datei(std::string(KAVO_RULE_TABLES_DIR) + "/../../../examples/" + name, std::ios::binary);
    EXPECT_TRUE(datei.good()) << name;
    const std::regex feld("<Feld nr=\"(\\d+)\" lfdNr=\"(\\d+)\" index=\"(\\d+)\" wert=\"([^\"]*)\"/>");
    const std::regex usb("<Usb nr=\"(\\d+)\">");
    std::vector<Feld> felder;
    int aktuelleUsb = -2;
    std::string zeile;
    std::smatch m;
    while (std::getline(datei, zeile)) {
        if (std::regex_search(zeile, m, usb)) aktuelleUsb = std::stoi(m[1]);
        if (zeile.find("</Usb>") != std::string::npos) aktuelleUsb = -2;
        if (std::regex_search(zeile, m, feld))
            felder.push_back({m[1], aktuelleUsb, std::stoi(m[2]), std::stoi(m[3]), entschluessle(m[4])});
    }
    return felder;
}

std::string vorkommen(const Feld& f) {
    std::ostringstream out;
    out << f.nr << "[";
    if (f.usb != -2) out << f.usb << ";";
    out << f.lfdNr << "," << f.index << "]";
    return out.str();
}

std::vector<std::string> datenzeilen(const std::vector<Feld>& felder) {
    std::vector<std::string> zeilen;
    for (const Feld& f : felder) zeilen.push_back(vorkommen(f) + " = " + f.wert);
    return zeilen;
}

bool istZahl(const std::string& wert) { return std::regex_match(wert, std::regex("-?\\d+")); }

// The sample's BEG fields at the given instances and its sub-areas renumbered
// to the given numbers in turn (gaps where the list skips); then, per field,
// with the seed's chance dropped, changed amounts, or a value that fails its
// format.
std::vector<Feld> gewachsen(const std::vector<Feld>& beispiel, const std::vector<int>& beg,
                            const std::vector<int>& usbs, unsigned saat, bool mitFormfehlern) {
    std::vector<Feld> felder;
    for (const Feld& f : beispiel) {
        if (f.nr.compare(0, 3, "405") == 0) {
            for (int i : beg) {
                Feld kopie = f;
                kopie.lfdNr = i;
                felder.push_back(kopie);
            }
        } else if (f.usb != -2) {
            for (std::size_t k = static_cast<std::size_t>(f.usb) - 1; k < usbs.size(); k += 2) {
                Feld kopie = f;
                kopie.usb = usbs[k];
                felder.push_back(kopie);
            }
        } else {
            felder.push_back(f);
        }
    }
    if (saat == 0) return felder;
    std::mt19937 zufall(saat);
    std::uniform_int_distribution<int> wurf(0, 99);
    std::vector<Feld> geaendert;
    for (Feld f : felder) {
        const int w = wurf(zufall);
        if (w < 8) continue;
        if (w < 18 && istZahl(f.wert)) f.wert = std::to_string(std::stoll(f.wert) * 2 + w % 3);
        if (mitFormfehlern && w >= 18 && w < 22) f.wert = "x" + f.wert;
        geaendert.push_back(f);
    }
    return geaendert;
}

void vergleicheBeidePfade(const std::string& name, const std::vector<std::string>& daten,
                          const std::vector<std::string>& teil) {
    SCOPED_TRACE(name);
    const std::vector<std::string> alle = pruefeAlles(daten);
    const std::vector<std::string> teilweise = pruefeTeil(daten, teil);
    const OhneSchnelleProben langsam;
    EXPECT_EQ(alle, pruefeAlles(daten));
    EXPECT_EQ(teilweise, pruefeTeil(daten, teil));
}

TEST(SchnelleProben, TheSamplesAndGrownDeclarationsGiveTheSameFindingsThroughBothPaths) {
    const std::vector<Feld> beispiel = lieseBeispiel("gewst2018_zws.xml");
    ASSERT_LT(40u, beispiel.size());
    const std::vector<Feld> fehlerhaft = lieseBeispiel("gewst2018_zws_fehlerhaft.xml");
    ASSERT_LT(40u, fehlerhaft.size());

    struct Fall {
        const char* name;
        std::vector<int> beg;
        std::vector<int> usbs;
        unsigned saat;
        bool mitFormfehlern;
    };
    const Fall faelle[] = {
        {"as it is", {1}, {1, 2}, 0, false},
        {"many instances and sub-areas", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, false},
        {"gaps in the numbering", {2, 3, 7, 40}, {1, 3, 4, 9, 12, 30}, 0, false},
        {"missing and changed amounts", {1, 2, 3, 5}, {1, 2, 3, 4}, 7, false},
        {"missing and changed amounts, gaps", {3, 9}, {2, 5, 6, 11}, 11, false},
        {"values that fail their format", {1, 2, 4}, {1, 2, 3, 5}, 23, true},
        {"values that fail their format, gaps", {5, 6, 50}, {4, 8, 9, 13}, 31, true},
    };
    int nummer = 0;
    for (const Fall& fall : faelle) {
        for (const std::vector<Feld>* quelle : {&beispiel, &fehlerhaft}) {
            const std::vector<Feld> felder = gewachsen(*quelle, fall.beg, fall.usbs, fall.saat, fall.mitFormfehlern);
            // A partial check of a few occurrences spread over the declaration.
            std::vector<std::string> teil;
            for (std::size_t i = static_cast<std::size_t>(nummer++) % 5; i < felder.size(); i += felder.size() / 4 + 1)
                teil.push_back(vorkommen(felder[i]));
            vergleicheBeidePfade(std::string(fall.name) + (quelle == &beispiel ? "" : " (faulty sample)"),
                                 datenzeilen(felder), teil);
        }
    }
}

}  // namespace

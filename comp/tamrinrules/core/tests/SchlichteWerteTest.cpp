#include "tamrinrules/core/SchlichteWerte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using namespace tamrinrules_37_0;

namespace {

struct Eingang {
    std::string feld;
    std::vector<int> indizes;
    int usb;
};

// The occurrences of a field with a number of indices in the order of a walk
// over an index range: sub-area first, then each index ascending.
std::vector<std::vector<int>> walkOrdnung(const std::vector<Eingang>& eingaenge, const std::string& feld,
                                          std::size_t anzahl) {
    std::vector<std::vector<int>> ebenen;
    for (const Eingang& e : eingaenge) {
        if (e.feld != feld || e.indizes.size() != anzahl) continue;
        std::vector<int> v{e.usb};
        v.insert(v.end(), e.indizes.begin(), e.indizes.end());
        ebenen.push_back(v);
    }
    std::sort(ebenen.begin(), ebenen.end());
    return ebenen;
}

}  // namespace

TEST(SchlichteWerte, ListsTheOccurrencesOfAFieldInWalkOrderWhateverTheOrderGiven) {
    struct Fall {
        const char* name;
        std::vector<Eingang> eingaenge;
    };
    const Fall faelle[] = {
        {"fields interleaved, each in walk order",
         {{"A", {1, 1}, -2}, {"B", {1, 1}, -2}, {"A", {2, 1}, -2}, {"B", {2, 1}, -2}, {"A", {3, 1}, -2}}},
        {"a field out of walk order",
         {{"A", {3, 1}, -2}, {"B", {1, 1}, -2}, {"A", {1, 2}, -2}, {"A", {1, 1}, -2}, {"A", {2, 1}, -2}}},
        {"sub-areas before indices, and numbers of indices apart",
         {{"A", {1, 1}, 2}, {"A", {5, 1}, 1}, {"A", {1}, 1}, {"A", {1, 1, 1}, -2}, {"A", {2, 1}, 1}, {"B", {}, 3}}},
        {"deeper occurrences are not taken", {{"A", {1, 1, 1, 1}, -2}, {"A", {1, 1}, -2}}},
        {"nothing", {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The table points at the names and texts: they live beside it.
        std::deque<std::string> namen, texte;
        SchlichteWerte werte;
        werte.neu(fall.eingaenge.size());
        for (const Eingang& e : fall.eingaenge) {
            namen.push_back(e.feld);
            texte.push_back(e.feld + "@" + std::to_string(e.usb) + ":" + std::to_string(texte.size()));
            werte.fuege(namen.back(), e.indizes.data(), e.indizes.size(), e.usb, &texte.back());
        }
        werte.schliesse();
        for (const std::string& feld : {std::string("A"), std::string("B")}) {
            for (std::size_t anzahl = 0; anzahl <= SchlichteWerte::MAX_INDIZES; ++anzahl) {
                SCOPED_TRACE(feld + " with " + std::to_string(anzahl) + " indices");
                const SchlichteWerte::Liste liste = werte.liste(feld, std::hash<std::string>()(feld), anzahl);
                std::vector<std::vector<int>> gelistet;
                for (const SchlichteWerte::Vorkommen* v = liste.anfang; v != liste.ende; ++v) {
                    gelistet.emplace_back(v->ebenen, v->ebenen + anzahl + 1);
                    // Each listed occurrence is the one the table finds.
                    EXPECT_EQ(werte.finde(feld, std::hash<std::string>()(feld), v->ebenen + 1, anzahl, v->ebenen[0]),
                              v->wert);
                }
                EXPECT_EQ(gelistet, walkOrdnung(fall.eingaenge, feld, anzahl));
            }
        }
    }
}

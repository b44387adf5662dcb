/*
 * Checks SchlichteWerte, a lookup table for field occurrences, against a plain model computed from
 * the same input. Tabelle fills it in a fixed order, neu, then fuege for each occurrence, then
 * schliesse, and only then asks finde and liste. Both questions are put twice, with the name's
 * number and with 0, and the answers must be identical. walkOrdnung supplies the expected lists by
 * filtering and sorting.
 */
#include "tamrinrules/core/SchlichteWerte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tamrinrules/core/RtIdentifierTemplate.h"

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
        // The sub-area goes in front because vectors compare element by element: {1, 5, 1} sorts
        // before {2, 1, 1}. Braces make a one-element vector here; parentheses would take usb as a
        // length.
        std::vector<int> v{e.usb};
        v.insert(v.end(), e.indizes.begin(), e.indizes.end());
        ebenen.push_back(v);
    }
    std::sort(ebenen.begin(), ebenen.end());
    return ebenen;
}

// The table built from the occurrences; the names and texts it points at
// live beside it.
struct Tabelle {
    // Deques, not vectors: push_back leaves references to existing elements valid, and the views
    // and pointers handed out below depend on that.
    std::deque<std::string> namen, texte;
    std::deque<std::string_view> sichten;
    SchlichteWerte werte;

    // With `geteilt` each name is given as one text object, as a store
    // does, else as a new one each time.
    void baue(const std::vector<Eingang>& eingaenge, bool geteilt = false) {
        // Announces the number of occurrences before the first fuege, and starts the table over
        // when baue is called again.
        werte.neu(eingaenge.size());
        for (const Eingang& e : eingaenge) {
            if (!geteilt || std::find(namen.begin(), namen.end(), e.feld) == namen.end()) namen.push_back(e.feld);
            const std::string& name = geteilt ? *std::find(namen.begin(), namen.end(), e.feld) : namen.back();
            // The running number makes each text unique, also across several calls of baue, so a
            // mix-up of two occurrences is visible. The first text for A in sub-area -2 is
            // "A@-2:0".
            texte.push_back(e.feld + "@" + std::to_string(e.usb) + ":" + std::to_string(texte.size()));
            sichten.emplace_back(texte.back());
            // The table gets the address of the view, and finde must give back this very address,
            // not just an equal text.
            werte.fuege(name, e.indizes.data(), e.indizes.size(), e.usb, &sichten.back());
        }
        werte.schliesse();
    }
    // Asked by the name's number and by the name alone: both must agree.
    const std::string_view* finde(const std::string& feld, const int* indizes, std::size_t anzahl, int usb) const {
        const std::size_t hash = std::hash<std::string>()(feld);
        const std::string_view* nachNummer = werte.finde(namensNummer(feld), feld, hash, indizes, anzahl, usb);
        EXPECT_EQ(nachNummer, werte.finde(0, feld, hash, indizes, anzahl, usb));
        return nachNummer;
    }
    SchlichteWerte::Liste liste(const std::string& feld, std::size_t anzahl) const {
        const std::size_t hash = std::hash<std::string>()(feld);
        const SchlichteWerte::Liste nachNummer = werte.liste(namensNummer(feld), feld, hash, anzahl);
        const SchlichteWerte::Liste nachName = werte.liste(0, feld, hash, anzahl);
        // Comparing the pointers requires both ways to lead to the same stored range, not to two
        // equal copies.
        EXPECT_EQ(nachNummer.anfang, nachName.anfang);
        EXPECT_EQ(nachNummer.ende, nachName.ende);
        return nachNummer;
    }
};

std::vector<Eingang> viele(const std::string& feld, int anzahl) {
    std::vector<Eingang> eingaenge;
    // The first index falls from anzahl to 1, against walk order, and the sub-areas cycle through
    // -2, -1 and 0: index 3 gives -2, 2 gives 0, 1 gives -1.
    for (int i = anzahl; i >= 1; --i) eingaenge.push_back({feld, {i, 1}, i % 3 - 2});
    return eingaenge;
}

}  // namespace

TEST(SchlichteWerte, ListsTheOccurrencesOfAFieldInWalkOrderWhateverTheOrderGiven) {
    struct Fall {
        const char* name;
        std::vector<Eingang> eingaenge;
    };
    std::vector<Eingang> gemischt = viele("A", 40);
    for (const Eingang& e : viele("B", 5)) gemischt.push_back(e);
    // This B has one index instead of two, so it forms a group of its own.
    gemischt.push_back({"B", {7}, 1});
    const Fall faelle[] = {
        {"fields interleaved, each in walk order",
         {{"A", {1, 1}, -2}, {"B", {1, 1}, -2}, {"A", {2, 1}, -2}, {"B", {2, 1}, -2}, {"A", {3, 1}, -2}}},
        {"a field out of walk order",
         {{"A", {3, 1}, -2}, {"B", {1, 1}, -2}, {"A", {1, 2}, -2}, {"A", {1, 1}, -2}, {"A", {2, 1}, -2}}},
        {"sub-areas before indices, and numbers of indices apart",
         {{"A", {1, 1}, 2}, {"A", {5, 1}, 1}, {"A", {1}, 1}, {"A", {1, 1, 1}, -2}, {"A", {2, 1}, 1}, {"B", {}, 3}}},
        {"deeper occurrences are not taken", {{"A", {1, 1, 1, 1}, -2}, {"A", {1, 1}, -2}}},
        {"groups too large to look through, one just so, one a single occurrence", gemischt},
        {"more name objects than are noted", viele("A", 100)},
        {"nothing", {}},
    };
    for (const Fall& fall : faelle) {
        for (const bool geteilt : {false, true}) {
            SCOPED_TRACE(std::string(fall.name) + (geteilt ? ", names shared" : ""));
            Tabelle tabelle;
            tabelle.baue(fall.eingaenge, geteilt);
            // The hash table is at most half full.
            EXPECT_LE(2 * tabelle.werte.belegtePlaetze(), tabelle.werte.plaetze());
            // C is never stored.
            for (const std::string& feld : {std::string("A"), std::string("B"), std::string("C")}) {
                for (std::size_t anzahl = 0; anzahl <= SchlichteWerte::MAX_INDIZES; ++anzahl) {
                    SCOPED_TRACE(feld + " with " + std::to_string(anzahl) + " indices");
                    const SchlichteWerte::Liste liste = tabelle.liste(feld, anzahl);
                    std::vector<std::vector<int>> gelistet;
                    for (const SchlichteWerte::Vorkommen* v = liste.anfang; v != liste.ende; ++v) {
                        // ebenen holds the sub-area first and then the indices, hence anzahl + 1
                        // numbers.
                        gelistet.emplace_back(v->ebenen, v->ebenen + anzahl + 1);
                        // Each listed occurrence is the one the table finds, and
                        // nothing is found beside it.
                        EXPECT_EQ(tabelle.finde(feld, v->ebenen + 1, anzahl, v->ebenen[0]), v->wert);
                        // The inputs use sub-areas from -2 to 3, so adding 100 always asks for one
                        // that doesn't exist.
                        EXPECT_EQ(tabelle.finde(feld, v->ebenen + 1, anzahl, v->ebenen[0] + 100), nullptr);
                        if (anzahl > 0) {
                            int daneben[SchlichteWerte::MAX_INDIZES];
                            std::copy(v->ebenen + 1, v->ebenen + 1 + anzahl, daneben);
                            // Only the last index is shifted, far beyond those in the inputs, so a
                            // lookup that ignored it would be caught.
                            daneben[anzahl - 1] += 1000;
                            EXPECT_EQ(tabelle.finde(feld, daneben, anzahl, v->ebenen[0]), nullptr);
                        }
                    }
                    // The loop above sees only what is listed; this comparison also catches
                    // occurrences that are missing or out of order.
                    EXPECT_EQ(gelistet, walkOrdnung(fall.eingaenge, feld, anzahl));
                    // Three entries are enough only while MAX_INDIZES is at most 3.
                    const int eins[] = {1, 1, 1};
                    if (gelistet.empty()) {
                        // With the four-index row this also shows that {1, 1, 1} doesn't match an
                        // occurrence that merely begins with it.
                        EXPECT_EQ(tabelle.finde(feld, eins, anzahl, -2), nullptr);
                    }
                }
            }
        }
    }
}

// What a table noted per name number holds for that table only: the next
// run's table answers from its own occurrences.
TEST(SchlichteWerte, AFieldAbsentFromOneTableIsFoundInTheNext) {
    Tabelle tabelle;
    const int eins[] = {1, 1};
    tabelle.baue({{"A", {1, 1}, -2}});
    // Asking for B while it is absent gives the table the chance to note that, before the same
    // object is filled anew.
    EXPECT_EQ(tabelle.finde("B", eins, 2, -2), nullptr);
    EXPECT_TRUE(tabelle.liste("B", 2).empty());
    ASSERT_NE(tabelle.finde("A", eins, 2, -2), nullptr);

    tabelle.baue(viele("B", 20));
    // ASSERT, because the next line dereferences the result.
    ASSERT_NE(tabelle.finde("B", eins, 2, -1), nullptr);
    // Index 1 comes last of the twenty and lies in sub-area 1 % 3 - 2 = -1. Its number is 20,
    // since the text from the first baue took 0.
    EXPECT_EQ(*tabelle.finde("B", eins, 2, -1), "B@-1:20");
    EXPECT_EQ(tabelle.liste("B", 2).size(), 20u);
    EXPECT_EQ(tabelle.finde("A", eins, 2, -2), nullptr);
    EXPECT_TRUE(tabelle.liste("A", 2).empty());
}

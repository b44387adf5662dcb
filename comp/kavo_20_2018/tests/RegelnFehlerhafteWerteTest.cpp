// Rule cases of a value that failed its formal check at a place no value
// reaches: beyond the highest instance, BEG instance or row that holds a
// value. The occurrence has no value, but it is not absent: a walk over the
// data must still meet it, so that a sum over it is undefined and a test for
// absence fails. Each case runs twice, without the faulty value (the rule
// fires) and with it (the rule is silent; the value gets its formal error).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RegelFall.h"
#include "RegelTexte.h"

namespace {

using regelfall::befund;
using regelfall::pruefeAlles;
using regelfall::pruefeFall;
using regelfall::RegelFall;
using regelfall::waehle;

struct FehlerhafterWert {
    const char* name;
    std::vector<std::string> daten;
    // The faulty value, and its formal error up to the error key.
    std::string wert;
    std::string formalerFehler;
    std::string regel;
    std::string befund;
};

// Line 83 on OHG instances 1 to 150: the highest OHG instance holding a value
// is 150, and a walk over 1..99999 instances is pruned.
std::vector<std::string> zeile83Bis150() {
    std::vector<std::string> daten = {"4009503[1,1] = 1"};
    for (int i = 1; i <= 150; ++i) daten.push_back("4046301[" + std::to_string(i) + ",1] = 5");
    return daten;
}

TEST(RegelnFehlerhafteWerte, AValueThatFailedItsCheckIsMetBeyondTheHighestValue) {
    // clang-format off
    const FehlerhafterWert faelle[] = {
        {"BEG line 19 faulty in the BEG instance after the last one with a value",
         {"4000501[1,1] = 35", "4044004[1,1] = 5", "4051901[1,1] = 4"}, "4051901[2,1] = x",
         "Fehler 4051901[2,1] formalePruefung zahlHatUngueltigeZeichen", "OHG_2018_40843",
         "Fehler 4044004[1,1] "
         "/OHG/Ermittlung_des_Gewerbeertrages/Gewinne_aus_Anteilen_an_bestimmten_Koerperschaften/OHG_2018_40843 "
         "40843"},
        {"OHG line 85 faulty on the instance after the last OHG instance", zeile83Bis150(), "4048501[151,1] = 1x",
         "Fehler 4048501[151,1] formalePruefung zahlHatUngueltigeZeichen", "GewSt_2018_40541",
         befund("GewSt_2018_40541", "4009503[1,1]")},
        {"a loss share faulty in a row after the last row with a value",
         {"4002301[1,1] = 854310344648", "4002322[1,1] = 854310343824"}, "4002322[1,3] = -5",
         "Fehler 4002322[1,3] formalePruefung zahlMitVorzeichen", "GewSt_40278", befund("GewSt_40278", "4002301[1,1]")},
        {"BEG line 27 faulty on a BEG instance beyond every instance with a value", {"4006802[1,1] = 0"},
         "4052701[9,1] = 12a", "Fehler 4052701[9,1] formalePruefung zahlHatUngueltigeZeichen", "GewSt_2018_40509",
         befund("GewSt_2018_40509", "4006802[1,1]")},
    };
    // clang-format on
    for (const FehlerhafterWert& f : faelle) {
        SCOPED_TRACE(f.name);
        pruefeFall({"without the faulty value", f.daten, {f.befund}, {f.regel}});
        std::vector<std::string> mitFehler = f.daten;
        mitFehler.push_back(f.wert);
        pruefeFall({"with the faulty value", mitFehler, {}, {f.regel}});
        // Silence proves nothing unless the value really failed its check.
        const std::vector<std::string> formal = waehle(pruefeAlles(mitFehler), {"formalePruefung"});
        EXPECT_TRUE(std::any_of(formal.begin(), formal.end(), [&](const std::string& zeile) {
            return zeile.compare(0, f.formalerFehler.size() + 1, f.formalerFehler + " ") == 0;
        })) << f.formalerFehler;
    }
}

}  // namespace

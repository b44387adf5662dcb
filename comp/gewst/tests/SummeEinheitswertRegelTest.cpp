// The rule GewSt_40020 with the application condition the plug-in registers
// for it: the whole rule set's validator on a declaration whose line 69 is
// balanced or not, as the host's check would run it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gewst/CheckSummeEinheitswert.h"
#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "kavo_20_2018/TRValidator_kavo_20_2018.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

const std::string KUERZUNGEN = "/GewSt1A/Kuerzungen/";

// The findings of GewSt_40020 as "field[row] text".
std::vector<std::string> befunde40020(const std::vector<std::pair<std::string, std::string>>& werte) {
    // Fills a declaration from the given fields, runs the complete rule set over it and returns
    // the findings of this one rule as text.
    testsupport::MapDaten daten;
    for (const auto& [kennzahl, wert] : werte) {
        const std::string::size_type auf = kennzahl.find('[');
        // For "4002801[2]" the bracket is at position 7; stoi reads the 2 after it and stops at
        // the closing bracket. The field name before the bracket is appended to the path prefix.
        const int zeile = std::stoi(kennzahl.substr(auf + 1));
        daten.setWert(testsupport::TestIdentifier(KUERZUNGEN + kennzahl.substr(0, auf), {1, zeile}, -2), wert);
    }
    // The map below holds only a pointer to this condition, so it has to live until checkAll has
    // returned.
    kavo::gewst::CheckSummeEinheitswert bedingung(*kavo_20_2018::Meta_kavo_20_2018::getInstance());
    const std::map<std::string, tamrinrules_37_0::IApplikationsBed*> bedingungen = {
        {"GewSt_SummeEinheitswert", &bedingung}};
    tamrinrules_37_0::ValidierungsModus modus;
    modus.setPruefungsart(2);
    modus.setRegelart(2);
    testsupport::RecordingErgebnis ergebnis;
    testsupport::RecordingLogger logger;
    kavo_20_2018::TRValidator_kavo_20_2018 validator;
    validator.checkAll(&daten, bedingungen, &ergebnis, modus, &logger);
    std::vector<std::string> out;
    for (const testsupport::Befund& b : ergebnis.getBefunde()) {
        // checkAll applies every rule, and a declaration with so few fields may break others as
        // well; their findings are dropped here.
        if (b.regel != KUERZUNGEN + "GewSt_40020") continue;
        out.push_back(b.pfad.substr(b.pfad.rfind('/') + 1) + "[" + std::to_string(b.indizes.back()) + "] " + b.id +
                      " " + b.text);
    }
    return out;
}

TEST(SummeEinheitswertRegel, TheAmountOfLine69AgainstTheAssessedValuesTimesTheirPercentages) {
    const std::string meldung =
        "4002807[1] 40020 Summe aller Produkte aus Einheitswert mal Prozentsatz für den im Eigentum des Unternehmers "
        "stehenden Grundbesitz für Kürzung nach § 9 Nummer 1 Satz 1 GewStG ist nicht gleich dem als anzusetzenden "
        "Betrag angegebenen Wert.";
    // 500 at 140 % gives 700: 704 is 4 away and passes, 706 is 6 away and is reported. With two
    // rows the first again gives 700, so the accepted 1300 leaves 600 for the second, six times
    // its value of 100. The last case omits 4002807, and with nothing to compare there is no
    // finding.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> werte;
        std::vector<std::string> erwartet;
    } faelle[] = {
        {"500 at 140 %, 704 is within 5", {{"4002801[1]", "500"}, {"4002803[1]", "X"}, {"4002807[1]", "704"}}, {}},
        {"500 at 140 %, 706 is not", {{"4002801[1]", "500"}, {"4002803[1]", "X"}, {"4002807[1]", "706"}}, {meldung}},
        {"two rows",
         {{"4002801[1]", "500"},
          {"4002803[1]", "X"},
          {"4002801[2]", "100"},
          {"4002806[2]", "X"},
          {"4002807[1]", "1300"}},
         {}},
        {"without the amount the rule is silent", {{"4002801[1]", "500"}, {"4002803[1]", "X"}}, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.erwartet, befunde40020(f.werte));
    }
}

}  // namespace

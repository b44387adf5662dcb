// The preliminary rules and the rules of the main form's general
// information, profit from trade and trade income, as rule cases over the
// rule set's validator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegelFall.h"

namespace {

using regelfall::pruefeFall;
using regelfall::RegelFall;
using Zeilen = std::vector<std::string>;

// Takes the base by value, so BASIS stays unchanged from case to case. Lines are only added: a
// case that needs a field of BASIS missing or with another value must write out its own list, or
// start from a shortened copy such as ohneZeile17.
Zeilen mit(Zeilen basis, const Zeilen& dazu) {
    basis.insert(basis.end(), dazu.begin(), dazu.end());
    return basis;
}

// The leading space separates the path from the "[1,1]" before it, and the trailing slash lets the
// rule id follow directly.
const std::string AA = " /GewSt1A/Allgemeine_Angaben/";
const std::string GG = " /GewSt1A/Gewinn_aus_Gewerbebetrieb/";

// Builds the whole line including its text, unlike fehler() below. The field occurs twice and its
// position is written in two ways, as [1,1] in front and as [1][1] inside the quoted path. These
// findings carry no rule number, so cases select them with "formalePruefung" instead of a rule id.
std::string pflicht(const std::string& kz) {
    return "Fehler " + kz + "[1,1] formalePruefung mandatoryField '$/GewSt1A/Allgemeine_Angaben/" + kz +
           "[1][1]$': Das Feld muss angegeben werden.";
}

// Shows what counts as an entry in the section: the company name, one of the two answers itself,
// or a table row, even when the only one filled is row 7. A field outside the section, such as
// 4050201, does not count. An answer satisfies its own requirement whatever its value, so 4001506
// = 1 leaves only 4001507 to be reported.
TEST(RegelnGewSt1A, PreliminaryRulesRequireBothAnswersOnceTheSectionHoldsAnything) {
    // clang-format off
    const RegelFall faelle[] = {
        {"nothing in the section", {"4050201[1,1] = Beteiligung GmbH"}, {}, {"formalePruefung"}},
        {"only the company name", {"4000101[1,1] = Muster GmbH"}, {pflicht("4001506"), pflicht("4001507")},
         {"formalePruefung"}},
        {"only 4001506, whatever its value", {"4001506[1,1] = 1"}, {pflicht("4001507")}, {"formalePruefung"}},
        {"a row of the group-relations table", {"4001402[1,7] = Tochter GmbH"},
         {pflicht("4001506"), pflicht("4001507")}, {"formalePruefung"}},
        {"both answered", {"4000101[1,1] = Muster GmbH", "4001506[1,1] = 2", "4001507[1,1] = 1"}, {},
         {"formalePruefung"}},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// The last two members are the fields to check and the findings expected from that partial check.
// Neither answer is in the data, yet both are named among the fields to check, and the findings
// must equal those of the full run.
TEST(RegelnGewSt1A, PreliminaryRulesRunInThePartialCheckOfTheirField) {
    pruefeFall({"partial check of both answers",
                {"4000101[1,1] = Muster GmbH"},
                {pflicht("4001506"), pflicht("4001507")},
                {"formalePruefung"},
                {"4000101[1,1]", "4001506[1,1]", "4001507[1,1]"},
                {pflicht("4001506"), pflicht("4001507")}});
}

// A main form that the rules of the general information accept.
const Zeilen BASIS = {"4000101[1,1] = Muster KG", "4000201[1,1] = Handel", "4000401[1,1] = 80331",
                      "4000402[1,1] = München",   "4000501[1,1] = 22",     "4001101[1,1] = X"};

// Selects the findings a case compares, by full id, so the year inside an id such as
// GewSt_2018_40037 has to be kept. Findings outside the list do not disturb a case. BASIS relies
// on this: it holds a company name but neither 4001506 nor 4001507 and no profit, so the
// mandatory-field findings and GewSt_40000 arise for it and are simply not compared here.
const Zeilen ALLGEMEIN = {"GewSt_40030",      "GewSt_40036",      "GewSt_2018_40037", "GewSt_40080",      "GewSt_40090",
                          "GewSt_40100",      "GewSt_2018_40111", "GewSt_2018_40112", "GewSt_2018_40113", "GewSt_40121",
                          "GewSt_40126",      "GewSt_2017_40128", "GewSt_40129",      "GewSt_40395",      "GewSt_40435",
                          "GewSt_40082",      "GewSt_40085",      "GewSt_40088",      "GewSt_40092",      "GewSt_40093",
                          "GewSt_40098",      "GewSt_40099",      "GewSt_40101",      "GewSt_2018_40102", "GewSt_40150",
                          "GewSt_2017_40151", "GewSt_2018_40152", "GewSt_2018_40153", "GewSt_40379",      "GewSt_40393",
                          "GewSt_40510",      "GewSt_40511"};

// For findings of the general information at position [1,1] without message text. Cases that pin
// the wording, or a rule of another section, spell out the line themselves.
std::string fehler(const std::string& kz, const std::string& id) {
    // Searches from the end because some ids hold two underscores: GewSt_2018_40111 must give
    // 40111, not 2018_40111.
    const std::string nr = id.substr(id.rfind('_') + 1);
    return "Fehler " + kz + "[1,1]" + AA + id + " " + nr;
}

// A finding is often reported at another field than the one that causes it: a missing 4004301
// shows up at 4001401, OHG forms without their box at 4000905. An OHG form also silences
// GewSt_40030. With the mark 4001501 set, legal form 22 gives GewSt_2018_40037, 35 does not, and a
// missing one gives just GewSt_40080. The date of a change of legal form is tested on both sides
// of the year: 01.01.2018 passes, 31.12.2017 and 01.01.2019 fail.
TEST(RegelnGewSt1A, GeneralInformationCases) {
    // clang-format off
    const RegelFall faelle[] = {
        {"the accepted main form", BASIS, {}, ALLGEMEIN},
        // Without a main form only the global rules run.
        {"no main form", {"4050201[1,1] = Beteiligung GmbH"},
         {fehler("4000501", "GewSt_40080"), fehler("4000101", "GewSt_40090"), fehler("4000201", "GewSt_40100"),
          fehler("4001101", "GewSt_2017_40151"), fehler("4000401", "GewSt_2018_40111")},
         ALLGEMEIN},
        {"Organträger without the controlled company's income", mit(BASIS, {"4001401[1,1] = X"}),
         {fehler("4001401", "GewSt_40030")}, ALLGEMEIN},
        {"Organträger with OHG forms", mit(BASIS, {"4001401[1,1] = X", "4040102[1,1] = Sparte"}),
         {fehler("4000905", "GewSt_40098")}, ALLGEMEIN},
        {"Organträger with the income", mit(BASIS, {"4001401[1,1] = X", "4004301[1,1] = 1000"}), {}, ALLGEMEIN},
        {"transfer gain without the Organgesellschaft mark", mit(BASIS, {"4007901[1,1] = 500"}),
         {fehler("4001501", "GewSt_40036")}, ALLGEMEIN},
        {"correction amount without the mark", mit(BASIS, {"4006005[1,1] = 500"}), {fehler("4001501", "GewSt_40435")},
         ALLGEMEIN},
        {"Organgesellschaft that is a partnership", mit(BASIS, {"4001501[1,1] = X"}),
         {fehler("4001501", "GewSt_2018_40037")}, ALLGEMEIN},
        {"Organgesellschaft that is a GmbH",
         {"4000101[1,1] = Muster GmbH", "4000201[1,1] = Handel", "4000401[1,1] = 80331", "4000402[1,1] = München",
          "4000501[1,1] = 35", "4001101[1,1] = X", "4001501[1,1] = X"},
         {}, ALLGEMEIN},
        {"Organgesellschaft without a legal form: only the missing legal form",
         {"4000101[1,1] = Muster", "4000201[1,1] = Handel", "4000401[1,1] = 80331", "4000402[1,1] = München",
          "4001101[1,1] = X", "4001501[1,1] = X"},
         {fehler("4000501", "GewSt_40080")}, ALLGEMEIN},
        {"no address", {"4000101[1,1] = Muster", "4000201[1,1] = Handel", "4000501[1,1] = 22", "4001101[1,1] = X"},
         {fehler("4000401", "GewSt_2018_40111")}, ALLGEMEIN},
        {"postcode alone",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000501[1,1] = 22", "4001101[1,1] = X", "4000401[1,1] = 80331"},
         {fehler("4000401", "GewSt_2018_40111")}, ALLGEMEIN},
        {"place abroad and state",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000501[1,1] = 22", "4001101[1,1] = X", "4000405[1,1] = Wien",
          "4000406[1,1] = Österreich"},
         {}, ALLGEMEIN},
        {"foreign postcode alone",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000501[1,1] = 22", "4001101[1,1] = X", "4000404[1,1] = A-1010"},
         {fehler("4000401", "GewSt_2018_40111"), fehler("4000401", "GewSt_2018_40112")}, ALLGEMEIN},
        {"domestic and foreign address", mit(BASIS, {"4000404[1,1] = A-1010"}), {fehler("4000401", "GewSt_2018_40113")},
         ALLGEMEIN},
        {"house-number suffix without number", mit(BASIS, {"4000305[1,1] = a"}), {fehler("4000305", "GewSt_40121")},
         ALLGEMEIN},
        {"house number alone", mit(BASIS, {"4000304[1,1] = 12"}), {}, ALLGEMEIN},
        {"postal recipient: form of address alone opens the check", mit(BASIS, {"4001420[1,1] = Firma"}),
         {fehler("4001410", "GewSt_40126")}, ALLGEMEIN},
        {"postal recipient complete without name line 2",
         mit(BASIS, {"4001410[1,1] = Berger", "4001412[1,1] = Postfach 1", "4001413[1,1] = 80331 München"}), {},
         ALLGEMEIN},
        {"supplementary flag without text", mit(BASIS, {"4003204[1,1] = 1"}), {fehler("4003204", "GewSt_2017_40128")},
         ALLGEMEIN},
        {"supplementary text without flag", mit(BASIS, {"4003205[1,1] = Hinweis"}),
         {fehler("4003204", "GewSt_2017_40128")}, ALLGEMEIN},
        {"change of legal form in the year", mit(BASIS, {"4000602[1,1] = 01.01.2018"}), {}, ALLGEMEIN},
        {"change of legal form the year before", mit(BASIS, {"4000602[1,1] = 31.12.2017"}),
         {fehler("4000602", "GewSt_40129")}, ALLGEMEIN},
        {"change of legal form the year after", mit(BASIS, {"4000602[1,1] = 01.01.2019"}),
         {fehler("4000602", "GewSt_40129")}, ALLGEMEIN},
        {"change of legal form of a GmbH",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", "4000501[1,1] = 35",
          "4001101[1,1] = X", "4000602[1,1] = 15.06.2018"},
         {fehler("4000602", "GewSt_40395")}, ALLGEMEIN},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// Each case runs in full and then for the listed fields, with the findings of both runs given
// separately. The legal form is checked although the data has no entry for it, since its absence
// is the finding. In the second case a single date breaks two rules at once, by the legal form 35
// and by the year 2017. In the last, the full run compares 999 with 600 + 400 = 1000 and reports
// the difference.
TEST(RegelnGewSt1A, RulesRunInThePartialCheckOfTheFieldTheyReportAt) {
    // clang-format off
    const RegelFall faelle[] = {
        {"legal form", {"4000101[1,1] = M"}, {fehler("4000501", "GewSt_40080")}, {"GewSt_40080"}, {"4000501[1,1]"},
         {fehler("4000501", "GewSt_40080")}},
        {"change of legal form of a GmbH the year before",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", "4000501[1,1] = 35",
          "4001101[1,1] = X", "4000602[1,1] = 31.12.2017"},
         {fehler("4000602", "GewSt_40395"), fehler("4000602", "GewSt_40129")}, ALLGEMEIN,
         {"4000602[1,1]", "4000501[1,1]"}, {fehler("4000602", "GewSt_40395"), fehler("4000602", "GewSt_40129")}},
        // A partial check leaves a sum over occurrences it checks undefined,
        // so the comparison with the divisions' sum does not hold there.
        {"line 82 against the divisions",
         mit(BASIS, {"4007601[1,1] = 999", "4046301[1,1] = 600", "4046301[2,1] = 400"}),
         {"Fehler 4007601[1,1] /GewSt1A/Gewerbeertrag/GewSt_40301 40301"}, {"GewSt_40301"},
         {"4007601[1,1]", "4046301[1,1]", "4046301[2,1]"}, {}},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnGewSt1A, BusinessPremisesTradeAndAnnexCases) {
    // Cannot be added to BASIS with mit(), as the legal form 22 would remain beside it. The cases
    // using it therefore list the whole form.
    const std::string gmbh = "4000501[1,1] = 35";
    Zeilen ohneZeile17 = BASIS;
    ohneZeile17.pop_back();
    // clang-format off
    const RegelFall faelle[] = {
        {"line 17 unanswered", ohneZeile17, {fehler("4001101", "GewSt_2017_40151")}, ALLGEMEIN},
        {"line 17 answered twice", mit(BASIS, {"4001102[1,1] = X"}),
         {fehler("4001102", "GewSt_40150"), fehler("4001102", "GewSt_40082")}, ALLGEMEIN},
        {"moved, with date and both municipalities",
         mit(ohneZeile17,
             {"4001102[1,1] = X", "4001103[1,1] = 01.07.2018", "4001104[1,1] = Alt", "4001105[1,1] = Neu"}),
         {}, ALLGEMEIN},
        {"a date of the move alone", mit(BASIS, {"4001103[1,1] = 01.07.2018"}), {fehler("4001102", "GewSt_40082")},
         ALLGEMEIN},
        {"moved the year before",
         mit(ohneZeile17,
             {"4001102[1,1] = X", "4001103[1,1] = 31.12.2017", "4001104[1,1] = Alt", "4001105[1,1] = Neu"}),
         {fehler("4001103", "GewSt_40085")}, ALLGEMEIN},
        {"itinerant trade and home industry", mit(BASIS, {"4001201[1,1] = München 2010-2018", "4001902[1,1] = 1"}),
         {fehler("4001201", "GewSt_40088")}, ALLGEMEIN},
        {"itinerant trade, no home industry", mit(BASIS, {"4001201[1,1] = München", "4001902[1,1] = 2"}), {},
         ALLGEMEIN},
        {"home industry of a GmbH",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", gmbh, "4001101[1,1] = X",
          "4001902[1,1] = 1"},
         {fehler("4001902", "GewSt_40379")}, ALLGEMEIN},
        {"§ 7 Satz 5 box without number and without OHG", mit(BASIS, {"4000905[1,1] = X"}),
         {fehler("4000905", "GewSt_40099"), fehler("4000905", "GewSt_40092")}, ALLGEMEIN},
        {"number of OHG annexes without the box", mit(BASIS, {"4000906[1,1] = 1", "4040102[1,1] = Sparte"}),
         {fehler("4000905", "GewSt_40098"), fehler("4000906", "GewSt_40093")}, ALLGEMEIN},
        {"stated 2 OHG annexes, three given",
         mit(BASIS,
             {"4000905[1,1] = X", "4000906[1,1] = 2", "4040102[1,1] = A", "4040102[2,1] = B", "4040102[3,1] = C"}),
         {"Fehler 4000906[1,1]" + AA +
          "GewSt_40101 40101 Die auf dem Hauptvordruck angegebene Anzahl 2 der abgegebenen Anlagen ÖHG weicht von "
          "der tatsächlichen Anzahl der abgegebenen Anlagen ÖHG ab."},
         ALLGEMEIN},
        {"stated number without any OHG form", mit(BASIS, {"4000905[1,1] = X", "4000906[1,1] = 2"}),
         {fehler("4000905", "GewSt_40099")}, ALLGEMEIN},
        {"EMU annexes without their number", mit(BASIS, {"4031710[1;1,1] = 100", "4031710[2;1,1] = 200"}),
         {"Fehler 4001202[1,1]" + AA +
          "GewSt_40510 40510 Es wurden Eintragungen auf der/den Anlage(n) EMU vorgenommen. Bitte geben Sie die Anzahl "
          "der abgegebenen Anlage(n) EMU im Feld $/GewSt1A/Allgemeine_Angaben/4001202[1][1]$ an."},
         ALLGEMEIN},
        {"number of EMU annexes without any", mit(BASIS, {"4001202[1,1] = 1"}),
         {"Fehler 4001202[1,1]" + AA +
              "GewSt_40511 40511 Es wurden Angaben zur Anzahl der übermittelten Anlagen EMU im Feld "
              "$/GewSt1A/Allgemeine_Angaben/4001202[1][1]$ gemacht, es liegen aber keine Eintragungen zu Anlagen EMU "
              "vor.",
          "Fehler 4001202[1,1]" + AA +
              "GewSt_2018_40102 40102 Die auf dem Hauptvordruck angegebene Anzahl 1 der abgegebenen Anlagen EMU "
              "weicht von der tatsächlichen Anzahl der abgegebenen Anlagen EMU ab."},
         ALLGEMEIN},
        {"two EMU annexes stated and given",
         mit(BASIS, {"4001202[1,1] = 2", "4031710[1;1,1] = 100", "4031710[7;1,1] = 200"}), {}, ALLGEMEIN},
        {"EMU annex of a GmbH",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", gmbh, "4001101[1,1] = X",
          "4001202[1,1] = 1", "4031710[1;1,1] = 100"},
         {fehler("4000501", "GewSt_40393")}, ALLGEMEIN},
        {"opening of a GmbH in the year",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", gmbh, "4001101[1,1] = X",
          "4002205[1,1] = 30.06."},
         {fehler("4002103", "GewSt_2018_40152")}, ALLGEMEIN},
        {"opening in the year before", mit(BASIS, {"4002103[1,1] = 01.01.2017"}), {}, ALLGEMEIN},
        {"opening two years before", mit(BASIS, {"4002103[1,1] = 31.12.2016"}), {fehler("4002103", "GewSt_2018_40153")},
         ALLGEMEIN},
        {"opening in the year after", mit(BASIS, {"4002103[1,1] = 01.01.2019"}),
         {fehler("4002103", "GewSt_2018_40153")}, ALLGEMEIN},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// The rules watched by the profit cases. GewSt_40301 belongs to the section on trade income, not
// to the one in GG, so the case expecting it writes out its path.
const Zeilen GEWINN = {"GewSt_40000",      "GewSt_2017_40351", "GewSt_2017_40352", "GewSt_2017_40353",
                       "GewSt_2018_40354", "GewSt_2018_40355", "GewSt_2018_40356", "GewSt_2018_40357",
                       "GewSt_2018_40358", "GewSt_2018_40359", "GewSt_2018_40362", "GewSt_40301"};

// Same shape as fehler(), but under the profit section; the rule number is again the part after
// the last underscore.
std::string gewinn(const std::string& kz, const std::string& id) {
    return "Fehler " + kz + "[1,1]" + GG + id + " " + id.substr(id.rfind('_') + 1);
}

TEST(RegelnGewSt1A, ProfitAndTradeIncomeCases) {
    // An explicit 0 counts as a stated profit. Cases about other rules start from this list so
    // that GewSt_40000 does not add a finding of its own.
    const Zeilen gewinn0 = mit(BASIS, {"4001703[1,1] = 0"});
    // Written out because gewinn() produces lines starting with "Fehler", while this rule gives a
    // hint. It is reported at 4004004 although the case fills 4004005.
    const std::string hinweis = "Hinweis 4004004[1,1]" + GG + "GewSt_2018_40359 40359";
    // clang-format off
    const RegelFall faelle[] = {
        {"no profit at all", BASIS, {gewinn("4001703", "GewSt_40000")}, GEWINN},
        {"a profit of 0 counts", gewinn0, {}, GEWINN},
        {"an OHG instance silences the missing profit", mit(BASIS, {"4040102[1,1] = Sparte"}), {}, GEWINN},
        {"exempt share without its number", mit(gewinn0, {"4003603[1,1] = 100"}),
         {gewinn("4003504", "GewSt_2017_40351")}, GEWINN},
        {"§ 3 number 21 of a partnership", mit(gewinn0, {"4003504[1,1] = 21", "4003603[1,1] = 100"}),
         {gewinn("4003504", "GewSt_2017_40352")}, GEWINN},
        {"§ 3 number 5 of a partnership", mit(gewinn0, {"4003504[1,1] = 5", "4003603[1,1] = 100"}), {}, GEWINN},
        {"capital-gains tax of a partnership", mit(gewinn0, {"4004003[1,1] = 10"}), {}, GEWINN},
        {"line 40b without SIG amounts", mit(gewinn0, {"4004005[1,1] = 100"}), {gewinn("4004005", "GewSt_2018_40355")},
         GEWINN},
        {"line 40b equal to the SIG sum",
         mit(gewinn0, {"4004005[1,1] = 100", "4062301[1,1] = 60", "4062301[2,1] = 40"}), {}, GEWINN},
        {"line 40b off the SIG sum by 1",
         mit(gewinn0, {"4004005[1,1] = 101", "4062301[1,1] = 60", "4062301[2,1] = 40"}),
         {gewinn("4004005", "GewSt_2018_40356")}, GEWINN},
        {"profit and line 39a", mit(BASIS, {"4001703[1,1] = 1", "4003903[1,1] = 2"}),
         {gewinn("4001703", "GewSt_2018_40357"), gewinn("4003903", "GewSt_2018_40358")}, GEWINN},
        {"line 40b of an Organgesellschaft gives the hint",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", "4000501[1,1] = 35",
          "4001101[1,1] = X", "4001501[1,1] = X", "4001703[1,1] = 0", "4004005[1,1] = 100", "4062301[1,1] = 100"},
         {hinweis}, GEWINN},
        {"line 81 with line 38", mit(BASIS, {"4004811[1,1] = 5", "4001704[1,1] = 3"}),
         {gewinn("4001703", "GewSt_2018_40362")}, GEWINN},
        {"an OHG instance with a row of line 56",
         mit(BASIS, {"4040102[1,1] = Sparte", "4002320[1,7] = Beteiligung KG"}),
         {gewinn("4001703", "GewSt_2018_40362")}, GEWINN},
        {"line 82 equals the divisions' sum",
         mit(BASIS, {"4007601[1,1] = 1000", "4046301[1,1] = 600", "4046301[2,1] = 400"}), {}, GEWINN},
        {"line 82 off the divisions' sum",
         mit(BASIS, {"4007601[1,1] = 999", "4046301[1,1] = 600", "4046301[2,1] = 400"}),
         {"Fehler 4007601[1,1] /GewSt1A/Gewerbeertrag/GewSt_40301 40301"}, GEWINN},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

}  // namespace

// The preliminary rules and the rules of the main form's general
// information, profit from trade and trade income, as rule cases over the
// rule set's validator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegelFall.h"

namespace {

using regelfall::RegelFall;
using regelfall::pruefeFall;
using Zeilen = std::vector<std::string>;

Zeilen mit(Zeilen basis, const Zeilen& dazu) {
    basis.insert(basis.end(), dazu.begin(), dazu.end());
    return basis;
}

const std::string AA = " /GewSt1A/Allgemeine_Angaben/";
const std::string GG = " /GewSt1A/Gewinn_aus_Gewerbebetrieb/";

std::string pflicht(const std::string& kz) {
    return "Fehler " + kz + "[1,1] formalePruefung mandatoryField '$/GewSt1A/Allgemeine_Angaben/" + kz +
           "[1][1]$': Das Feld muss angegeben werden.";
}

TEST(RegelnGewSt1A, PreliminaryRulesRequireBothAnswersOnceTheSectionHoldsAnything) {
    const RegelFall faelle[] = {
        {"nothing in the section", {"4050201[1,1] = Beteiligung GmbH"}, {}, {"formalePruefung"}},
        {"only the company name", {"4000101[1,1] = Muster GmbH"}, {pflicht("4001506"), pflicht("4001507")},
         {"formalePruefung"}},
        {"only 4001506, whatever its value",
         {"4001506[1,1] = 1"},
         {pflicht("4001507")},
         {"formalePruefung"}},
        {"a row of the group-relations table", {"4001402[1,7] = Tochter GmbH"},
         {pflicht("4001506"), pflicht("4001507")}, {"formalePruefung"}},
        {"both answered", {"4000101[1,1] = Muster GmbH", "4001506[1,1] = 2", "4001507[1,1] = 1"}, {},
         {"formalePruefung"}},
    };
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnGewSt1A, PreliminaryRulesRunInThePartialCheckOfTheirField) {
    pruefeFall({"partial check of both answers",
                {"4000101[1,1] = Muster GmbH"},
                {pflicht("4001506"), pflicht("4001507")},
                {"formalePruefung"},
                {"4000101[1,1]", "4001506[1,1]", "4001507[1,1]"},
                {pflicht("4001506"), pflicht("4001507")}});
}

// A main form that the rules of the general information accept.
const Zeilen kBasis = {"4000101[1,1] = Muster KG", "4000201[1,1] = Handel", "4000401[1,1] = 80331",
                       "4000402[1,1] = München", "4000501[1,1] = 22", "4001101[1,1] = X"};

const Zeilen kAllgemein = {"GewSt_40030", "GewSt_40036", "GewSt_2018_40037", "GewSt_40080", "GewSt_40090",
                           "GewSt_40100", "GewSt_2018_40111", "GewSt_2018_40112", "GewSt_2018_40113", "GewSt_40121",
                           "GewSt_40126", "GewSt_2017_40128", "GewSt_40129", "GewSt_40395", "GewSt_40435",
                           "GewSt_40082", "GewSt_40085", "GewSt_40088", "GewSt_40092", "GewSt_40093", "GewSt_40098",
                           "GewSt_40099", "GewSt_40101", "GewSt_2018_40102", "GewSt_40150", "GewSt_2017_40151",
                           "GewSt_2018_40152", "GewSt_2018_40153", "GewSt_40379", "GewSt_40393", "GewSt_40510",
                           "GewSt_40511"};

std::string fehler(const std::string& kz, const std::string& id) {
    const std::string nr = id.substr(id.rfind('_') + 1);
    return "Fehler " + kz + "[1,1]" + AA + id + " " + nr;
}

TEST(RegelnGewSt1A, GeneralInformationCases) {
    const RegelFall faelle[] = {
        {"the accepted main form", kBasis, {}, kAllgemein},
        // Without a main form only the global rules run.
        {"no main form",
         {"4050201[1,1] = Beteiligung GmbH"},
         {fehler("4000501", "GewSt_40080"), fehler("4000101", "GewSt_40090"), fehler("4000201", "GewSt_40100"),
          fehler("4001101", "GewSt_2017_40151"), fehler("4000401", "GewSt_2018_40111")},
         kAllgemein},
        {"Organträger without the controlled company's income", mit(kBasis, {"4001401[1,1] = X"}),
         {fehler("4001401", "GewSt_40030")}, kAllgemein},
        {"Organträger with OHG forms", mit(kBasis, {"4001401[1,1] = X", "4040102[1,1] = Sparte"}),
         {fehler("4000905", "GewSt_40098")}, kAllgemein},
        {"Organträger with the income", mit(kBasis, {"4001401[1,1] = X", "4004301[1,1] = 1000"}), {}, kAllgemein},
        {"transfer gain without the Organgesellschaft mark", mit(kBasis, {"4007901[1,1] = 500"}),
         {fehler("4001501", "GewSt_40036")}, kAllgemein},
        {"correction amount without the mark", mit(kBasis, {"4006005[1,1] = 500"}),
         {fehler("4001501", "GewSt_40435")}, kAllgemein},
        {"Organgesellschaft that is a partnership", mit(kBasis, {"4001501[1,1] = X"}),
         {fehler("4001501", "GewSt_2018_40037")}, kAllgemein},
        {"Organgesellschaft that is a GmbH",
         {"4000101[1,1] = Muster GmbH", "4000201[1,1] = Handel", "4000401[1,1] = 80331", "4000402[1,1] = München",
          "4000501[1,1] = 35", "4001101[1,1] = X", "4001501[1,1] = X"},
         {},
         kAllgemein},
        {"Organgesellschaft without a legal form: only the missing legal form",
         {"4000101[1,1] = Muster", "4000201[1,1] = Handel", "4000401[1,1] = 80331", "4000402[1,1] = München",
          "4001101[1,1] = X", "4001501[1,1] = X"},
         {fehler("4000501", "GewSt_40080")},
         kAllgemein},
        {"no address", {"4000101[1,1] = Muster", "4000201[1,1] = Handel", "4000501[1,1] = 22", "4001101[1,1] = X"},
         {fehler("4000401", "GewSt_2018_40111")}, kAllgemein},
        {"postcode alone",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000501[1,1] = 22", "4001101[1,1] = X", "4000401[1,1] = 80331"},
         {fehler("4000401", "GewSt_2018_40111")},
         kAllgemein},
        {"place abroad and state",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000501[1,1] = 22", "4001101[1,1] = X",
          "4000405[1,1] = Wien", "4000406[1,1] = Österreich"},
         {},
         kAllgemein},
        {"foreign postcode alone",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000501[1,1] = 22", "4001101[1,1] = X", "4000404[1,1] = A-1010"},
         {fehler("4000401", "GewSt_2018_40111"), fehler("4000401", "GewSt_2018_40112")},
         kAllgemein},
        {"domestic and foreign address", mit(kBasis, {"4000404[1,1] = A-1010"}),
         {fehler("4000401", "GewSt_2018_40113")}, kAllgemein},
        {"house-number suffix without number", mit(kBasis, {"4000305[1,1] = a"}),
         {fehler("4000305", "GewSt_40121")}, kAllgemein},
        {"house number alone", mit(kBasis, {"4000304[1,1] = 12"}), {}, kAllgemein},
        {"postal recipient: form of address alone opens the check", mit(kBasis, {"4001420[1,1] = Firma"}),
         {fehler("4001410", "GewSt_40126")}, kAllgemein},
        {"postal recipient complete without name line 2",
         mit(kBasis, {"4001410[1,1] = Berger", "4001412[1,1] = Postfach 1", "4001413[1,1] = 80331 München"}),
         {},
         kAllgemein},
        {"supplementary flag without text", mit(kBasis, {"4003204[1,1] = 1"}),
         {fehler("4003204", "GewSt_2017_40128")}, kAllgemein},
        {"supplementary text without flag", mit(kBasis, {"4003205[1,1] = Hinweis"}),
         {fehler("4003204", "GewSt_2017_40128")}, kAllgemein},
        {"change of legal form in the year", mit(kBasis, {"4000602[1,1] = 01.01.2018"}), {}, kAllgemein},
        {"change of legal form the year before", mit(kBasis, {"4000602[1,1] = 31.12.2017"}),
         {fehler("4000602", "GewSt_40129")}, kAllgemein},
        {"change of legal form the year after", mit(kBasis, {"4000602[1,1] = 01.01.2019"}),
         {fehler("4000602", "GewSt_40129")}, kAllgemein},
        {"change of legal form of a GmbH",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", "4000501[1,1] = 35",
          "4001101[1,1] = X", "4000602[1,1] = 15.06.2018"},
         {fehler("4000602", "GewSt_40395")},
         kAllgemein},
    };
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnGewSt1A, RulesRunInThePartialCheckOfTheFieldTheyReportAt) {
    const RegelFall faelle[] = {
        {"legal form", {"4000101[1,1] = M"}, {fehler("4000501", "GewSt_40080")}, {"GewSt_40080"}, {"4000501[1,1]"},
         {fehler("4000501", "GewSt_40080")}},
        {"change of legal form of a GmbH the year before",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", "4000501[1,1] = 35",
          "4001101[1,1] = X", "4000602[1,1] = 31.12.2017"},
         {fehler("4000602", "GewSt_40395"), fehler("4000602", "GewSt_40129")},
         kAllgemein,
         {"4000602[1,1]", "4000501[1,1]"},
         {fehler("4000602", "GewSt_40395"), fehler("4000602", "GewSt_40129")}},
        // A partial check leaves a sum over occurrences it checks undefined,
        // so the comparison with the divisions' sum does not hold there.
        {"line 82 against the divisions",
         mit(kBasis, {"4007601[1,1] = 999", "4046301[1,1] = 600", "4046301[2,1] = 400"}),
         {"Fehler 4007601[1,1] /GewSt1A/Gewerbeertrag/GewSt_40301 40301"}, {"GewSt_40301"},
         {"4007601[1,1]", "4046301[1,1]", "4046301[2,1]"},
         {}},
    };
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnGewSt1A, BusinessPremisesTradeAndAnnexCases) {
    const std::string gmbh = "4000501[1,1] = 35";
    Zeilen ohneZeile17 = kBasis;
    ohneZeile17.pop_back();
    const RegelFall faelle[] = {
        {"line 17 unanswered", ohneZeile17, {fehler("4001101", "GewSt_2017_40151")}, kAllgemein},
        {"line 17 answered twice", mit(kBasis, {"4001102[1,1] = X"}),
         {fehler("4001102", "GewSt_40150"), fehler("4001102", "GewSt_40082")}, kAllgemein},
        {"moved, with date and both municipalities",
         mit(ohneZeile17, {"4001102[1,1] = X", "4001103[1,1] = 01.07.2018", "4001104[1,1] = Alt",
                           "4001105[1,1] = Neu"}),
         {},
         kAllgemein},
        {"a date of the move alone", mit(kBasis, {"4001103[1,1] = 01.07.2018"}), {fehler("4001102", "GewSt_40082")},
         kAllgemein},
        {"moved the year before",
         mit(ohneZeile17, {"4001102[1,1] = X", "4001103[1,1] = 31.12.2017", "4001104[1,1] = Alt",
                           "4001105[1,1] = Neu"}),
         {fehler("4001103", "GewSt_40085")},
         kAllgemein},
        {"itinerant trade and home industry", mit(kBasis, {"4001201[1,1] = München 2010-2018", "4001902[1,1] = 1"}),
         {fehler("4001201", "GewSt_40088")}, kAllgemein},
        {"itinerant trade, no home industry", mit(kBasis, {"4001201[1,1] = München", "4001902[1,1] = 2"}), {},
         kAllgemein},
        {"home industry of a GmbH",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", gmbh,
          "4001101[1,1] = X", "4001902[1,1] = 1"},
         {fehler("4001902", "GewSt_40379")},
         kAllgemein},
        {"§ 7 Satz 5 box without number and without OHG", mit(kBasis, {"4000905[1,1] = X"}),
         {fehler("4000905", "GewSt_40099"), fehler("4000905", "GewSt_40092")}, kAllgemein},
        {"number of OHG annexes without the box", mit(kBasis, {"4000906[1,1] = 1", "4040102[1,1] = Sparte"}),
         {fehler("4000905", "GewSt_40098"), fehler("4000906", "GewSt_40093")}, kAllgemein},
        {"stated 2 OHG annexes, three given",
         mit(kBasis, {"4000905[1,1] = X", "4000906[1,1] = 2", "4040102[1,1] = A", "4040102[2,1] = B",
                      "4040102[3,1] = C"}),
         {"Fehler 4000906[1,1]" + AA +
          "GewSt_40101 40101 Die auf dem Hauptvordruck angegebene Anzahl 2 der abgegebenen Anlagen ÖHG weicht von "
          "der tatsächlichen Anzahl der abgegebenen Anlagen ÖHG ab."},
         kAllgemein},
        {"stated number without any OHG form", mit(kBasis, {"4000905[1,1] = X", "4000906[1,1] = 2"}),
         {fehler("4000905", "GewSt_40099")}, kAllgemein},
        {"EMU annexes without their number",
         mit(kBasis, {"4031710[1;1,1] = 100", "4031710[2;1,1] = 200"}),
         {"Fehler 4001202[1,1]" + AA +
          "GewSt_40510 40510 Es wurden Eintragungen auf der/den Anlage(n) EMU vorgenommen. Bitte geben Sie die Anzahl "
          "der abgegebenen Anlage(n) EMU im Feld $/GewSt1A/Allgemeine_Angaben/4001202[1][1]$ an."},
         kAllgemein},
        {"number of EMU annexes without any",
         mit(kBasis, {"4001202[1,1] = 1"}),
         {"Fehler 4001202[1,1]" + AA +
          "GewSt_40511 40511 Es wurden Angaben zur Anzahl der übermittelten Anlagen EMU im Feld "
          "$/GewSt1A/Allgemeine_Angaben/4001202[1][1]$ gemacht, es liegen aber keine Eintragungen zu Anlagen EMU vor.",
          "Fehler 4001202[1,1]" + AA +
              "GewSt_2018_40102 40102 Die auf dem Hauptvordruck angegebene Anzahl 1 der abgegebenen Anlagen EMU "
              "weicht von der tatsächlichen Anzahl der abgegebenen Anlagen EMU ab."},
         kAllgemein},
        {"two EMU annexes stated and given",
         mit(kBasis, {"4001202[1,1] = 2", "4031710[1;1,1] = 100", "4031710[7;1,1] = 200"}), {}, kAllgemein},
        {"EMU annex of a GmbH",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", gmbh,
          "4001101[1,1] = X", "4001202[1,1] = 1", "4031710[1;1,1] = 100"},
         {fehler("4000501", "GewSt_40393")},
         kAllgemein},
        {"opening of a GmbH in the year",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", gmbh,
          "4001101[1,1] = X", "4002205[1,1] = 30.06."},
         {fehler("4002103", "GewSt_2018_40152")},
         kAllgemein},
        {"opening in the year before", mit(kBasis, {"4002103[1,1] = 01.01.2017"}), {}, kAllgemein},
        {"opening two years before", mit(kBasis, {"4002103[1,1] = 31.12.2016"}),
         {fehler("4002103", "GewSt_2018_40153")}, kAllgemein},
        {"opening in the year after", mit(kBasis, {"4002103[1,1] = 01.01.2019"}),
         {fehler("4002103", "GewSt_2018_40153")}, kAllgemein},
    };
    for (const RegelFall& f : faelle) pruefeFall(f);
}

const Zeilen kGewinn = {"GewSt_40000",      "GewSt_2017_40351", "GewSt_2017_40352", "GewSt_2017_40353",
                        "GewSt_2018_40354", "GewSt_2018_40355", "GewSt_2018_40356", "GewSt_2018_40357",
                        "GewSt_2018_40358", "GewSt_2018_40359", "GewSt_2018_40362", "GewSt_40301"};

std::string gewinn(const std::string& kz, const std::string& id) {
    return "Fehler " + kz + "[1,1]" + GG + id + " " + id.substr(id.rfind('_') + 1);
}

TEST(RegelnGewSt1A, ProfitAndTradeIncomeCases) {
    const Zeilen gewinn0 = mit(kBasis, {"4001703[1,1] = 0"});
    const std::string hinweis =
        "Hinweis 4004004[1,1]" + GG + "GewSt_2018_40359 40359";
    const RegelFall faelle[] = {
        {"no profit at all", kBasis, {gewinn("4001703", "GewSt_40000")}, kGewinn},
        {"a profit of 0 counts", gewinn0, {}, kGewinn},
        {"an OHG instance silences the missing profit", mit(kBasis, {"4040102[1,1] = Sparte"}), {}, kGewinn},
        {"exempt share without its number", mit(gewinn0, {"4003603[1,1] = 100"}),
         {gewinn("4003504", "GewSt_2017_40351")}, kGewinn},
        {"§ 3 number 21 of a partnership", mit(gewinn0, {"4003504[1,1] = 21", "4003603[1,1] = 100"}),
         {gewinn("4003504", "GewSt_2017_40352")}, kGewinn},
        {"§ 3 number 5 of a partnership", mit(gewinn0, {"4003504[1,1] = 5", "4003603[1,1] = 100"}), {}, kGewinn},
        {"capital-gains tax of a partnership", mit(gewinn0, {"4004003[1,1] = 10"}), {}, kGewinn},
        {"line 40b without SIG amounts", mit(gewinn0, {"4004005[1,1] = 100"}),
         {gewinn("4004005", "GewSt_2018_40355")}, kGewinn},
        {"line 40b equal to the SIG sum",
         mit(gewinn0, {"4004005[1,1] = 100", "4062301[1,1] = 60", "4062301[2,1] = 40"}), {}, kGewinn},
        {"line 40b off the SIG sum by 1",
         mit(gewinn0, {"4004005[1,1] = 101", "4062301[1,1] = 60", "4062301[2,1] = 40"}),
         {gewinn("4004005", "GewSt_2018_40356")}, kGewinn},
        {"profit and line 39a", mit(kBasis, {"4001703[1,1] = 1", "4003903[1,1] = 2"}),
         {gewinn("4001703", "GewSt_2018_40357"), gewinn("4003903", "GewSt_2018_40358")}, kGewinn},
        {"line 40b of an Organgesellschaft gives the hint",
         {"4000101[1,1] = M", "4000201[1,1] = H", "4000401[1,1] = 80331", "4000402[1,1] = M", "4000501[1,1] = 35",
          "4001101[1,1] = X", "4001501[1,1] = X", "4001703[1,1] = 0", "4004005[1,1] = 100", "4062301[1,1] = 100"},
         {hinweis},
         kGewinn},
        {"line 81 with line 38", mit(kBasis, {"4004811[1,1] = 5", "4001704[1,1] = 3"}),
         {gewinn("4001703", "GewSt_2018_40362")}, kGewinn},
        {"an OHG instance with a row of line 56",
         mit(kBasis, {"4040102[1,1] = Sparte", "4002320[1,7] = Beteiligung KG"}),
         {gewinn("4001703", "GewSt_2018_40362")}, kGewinn},
        {"line 82 equals the divisions' sum",
         mit(kBasis, {"4007601[1,1] = 1000", "4046301[1,1] = 600", "4046301[2,1] = 400"}), {}, kGewinn},
        {"line 82 off the divisions' sum",
         mit(kBasis, {"4007601[1,1] = 999", "4046301[1,1] = 600", "4046301[2,1] = 400"}),
         {"Fehler 4007601[1,1] /GewSt1A/Gewerbeertrag/GewSt_40301 40301"}, kGewinn},
    };
    for (const RegelFall& f : faelle) pruefeFall(f);
}

} // namespace

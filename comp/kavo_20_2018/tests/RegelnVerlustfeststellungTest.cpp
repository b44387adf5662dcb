// Rule cases of the main form's loss determination (lines 93 to 108): the
// totals held against the participants of the Anlage EMU (EMU_B) and the
// Anlagen OHG, and the amounts that only some legal forms, or only a
// controlled company, may declare.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegelFall.h"
#include "RegelTexte.h"

namespace {

using regelfall::befund;
using regelfall::pruefeFall;
using regelfall::RegelFall;

// A difference of 1 between the total 4021787 and the sum of 4031710 is allowed: 600 + 401 = 1001
// passes against 1000, while 1002 is reported by GewSt_40566, as is -502 against -500. If no
// participant carries 4031710, GewSt_2017_40567 reports the total instead. A sum without a total
// raises neither rule.
TEST(RegelnVerlustfeststellung, TradeIncomeAgainstTheParticipants) {
    const std::vector<std::string> regeln = {"GewSt_40566", "GewSt_2017_40567"};
    // clang-format off
    const RegelFall faelle[] = {
        {"no Anlage EMU at all", {"4021787[1,1] = 1000"}, {befund("GewSt_2017_40567", "4021787[1,1]")}, regeln,
         {"4021787[1,1]", "4031710[0;1,1]"}, {befund("GewSt_2017_40567", "4021787[1,1]")}},
        {"participants without the amount", {"4021787[1,1] = 1000", "4031745[1;1,1] = 5", "4031745[2;1,1] = -5"},
         {befund("GewSt_2017_40567", "4021787[1,1]")}, regeln},
        {"off by 1", {"4021787[1,1] = 1000", "4031710[1;1,1] = 600", "4031710[2;1,1] = 401"}, {}, regeln},
        {"off by 2", {"4021787[1,1] = 1000", "4031710[1;1,1] = 600", "4031710[2;1,1] = 402"},
         {befund("GewSt_40566", "4021787[1,1]")}, regeln, {"4021787[1,1]", "4031710[0;1,1]"},
         {befund("GewSt_40566", "4021787[1,1]")}},
        {"a loss off by 2", {"4021787[1,1] = -500", "4031710[1;1,1] = -300", "4031710[2;1,1] = -202"},
         {befund("GewSt_40566", "4021787[1,1]")}, regeln},
        {"a participant without the amount adds nothing",
         {"4021787[1,1] = 1000", "4031710[1;1,1] = 1000", "4031745[2;1,1] = 600"}, {}, regeln},
        {"participants' amounts without the total", {"4031710[1;1,1] = 1000"}, {}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// A sub-area number is a key and not a position. A sum that ran from 1 up to the number of
// participants would pass the first round and miss the amounts under 7, 4711 and 99999 in the
// second.
TEST(RegelnVerlustfeststellung, SumsOverSubAreasNumberedFreely) {
    // The same participants under the sub-areas 1, 2 and 3 and under 7, 4711
    // and 99999: the sums are the same.
    for (const std::vector<int>& usb : {std::vector<int>{1, 2, 3}, std::vector<int>{7, 4711, 99999}}) {
        SCOPED_TRACE(usb.back());
        // Puts the i-th amount under the i-th sub-area of the round, so in the second round 500
        // and 300 for 4031710 become 4031710[7;1,1] = 500 and 4031710[4711;1,1] = 300. The index
        // into usb is unchecked: a list may hold three amounts at most, and a shorter one leaves
        // the last sub-areas without this amount.
        auto teilnehmer = [&usb](const std::string& kz, const std::vector<std::string>& werte) {
            std::vector<std::string> daten;
            for (std::size_t i = 0; i < werte.size(); ++i)
                daten.push_back(kz + "[" + std::to_string(usb[i]) + ";1,1] = " + werte[i]);
            return daten;
        };
        auto mit = [](std::vector<std::string> a, const std::vector<std::string>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        const std::vector<std::string> regeln = {"GewSt_40566", "GewSt_40551", "GewSt_40555"};
        pruefeFall({"in the tolerance",
                    mit({"4021787[1,1] = 1000"}, teilnehmer("4031710", {"500", "300", "201"})),
                    {},
                    regeln});
        // Two sums miss their totals in opposite directions: 1002 is 2 above 1000, and 2 + 2 + 1 =
        // 5 is 2 below 7. Each has its own finding at its own total.
        pruefeFall({"beyond the tolerance",
                    mit(mit({"4021787[1,1] = 1000", "4004501[1,1] = 7"}, teilnehmer("4031710", {"500", "300", "202"})),
                        teilnehmer("4031745", {"2", "2", "1"})),
                    {befund("GewSt_40551", "4004501[1,1]"), befund("GewSt_40566", "4021787[1,1]")},
                    regeln});
        // Only the first two sub-areas carry an amount here. Their sum of -2 differs by 2 from the
        // absent total, and the finding is placed at 4010403 although the data hold no such field.
        pruefeFall({"an absent total counts as 0",
                    teilnehmer("4031716", {"-1", "-1"}),
                    {befund("GewSt_40555", "4010403[1,1]")},
                    regeln});
    }
}

// Unlike GewSt_40566, these rules compare a missing total as 0, so a sum of 2 or -2 alone is
// reported. A missing amount on the participants' side is no 0: a total of 1000 passes when none
// of them carries it. The faulty 40x must not merely be skipped either, since the remaining 600
// would miss the total by 400 and raise a finding.
TEST(RegelnVerlustfeststellung, AnAbsentTotalCountsAsZero) {
    const struct {
        std::string regel, summe, emu;
    } regeln[] = {
        {"GewSt_40551", "4004501", "4031745"}, {"GewSt_40552", "4004601", "4031748"},
        {"GewSt_40553", "4009802", "4031712"}, {"GewSt_40554", "4009901", "4031713"},
        {"GewSt_40555", "4010403", "4031716"},
    };
    for (const auto& r : regeln) {
        SCOPED_TRACE(r.regel);
        const std::string summe = r.summe + "[1,1]";
        // One rule is watched at a time. The formal error for 40x is therefore not part of the
        // expected list, which stays empty.
        const std::vector<std::string> beobachtet = {r.regel};
        // clang-format off
        const RegelFall faelle[] = {
            {"participants' 2 without the total", {r.emu + "[1;1,1] = 2"}, {befund(r.regel, summe)}, beobachtet,
             {summe, r.emu + "[0;1,1]"}, {befund(r.regel, summe)}},
            {"participants' -2 without the total", {r.emu + "[1;1,1] = -1", r.emu + "[5;1,1] = -1"},
             {befund(r.regel, summe)}, beobachtet},
            {"participants' 1 without the total", {r.emu + "[1;1,1] = 1"}, {}, beobachtet},
            {"participants' -1 without the total", {r.emu + "[1;1,1] = -1"}, {}, beobachtet},
            {"participants' 0 without the total", {r.emu + "[1;1,1] = 0"}, {}, beobachtet},
            {"the total within 1", {summe + " = 1000", r.emu + "[1;1,1] = 600", r.emu + "[2;1,1] = 401"}, {},
             beobachtet},
            {"the total off by 2", {summe + " = 1000", r.emu + "[1;1,1] = 600", r.emu + "[2;1,1] = 402"},
             {befund(r.regel, summe)}, beobachtet},
            {"no participant holds the amount", {summe + " = 1000", "4031710[1;1,1] = 5"}, {}, beobachtet},
            // A participant's amount that fails its check makes the sum
            // undefined, also in the highest sub-area: only the formal error.
            {"a faulty amount of the last participant",
             {summe + " = 1000", r.emu + "[1;1,1] = 600", r.emu + "[2;1,1] = 40x"}, {}, beobachtet},
            {"a faulty amount of the first participant",
             {summe + " = 1000", r.emu + "[1;1,1] = 40x", r.emu + "[2;1,1] = 600"}, {}, beobachtet},
        };
        // clang-format on
        for (const RegelFall& f : faelle) pruefeFall(f);
    }
}

// A single field such as 4046301 is enough to make an Anlage OHG present. GewSt_2017_40568 reports
// at 4004501 even if the amount stands in 4010702. GewSt_2018_40540 wants an answer in 4009503, 1
// or 2, once any Anlage carries 4048501; GewSt_2018_40541 objects to an answer when Anlagen exist
// but none carries that amount. One such amount suffices, also under the number 99999, so a search
// must not stop at a gap in the numbering.
TEST(RegelnVerlustfeststellung, LossDeterminationWithAnAnlageOHG) {
    const std::vector<std::string> regeln = {"GewSt_2017_40568", "GewSt_2018_40540", "GewSt_2018_40541"};
    // clang-format off
    const RegelFall faelle[] = {
        {"an amount of lines 96 to 107b with an Anlage OHG", {"4010702[1,1] = 10", "4046301[2,1] = 5"},
         {befund("GewSt_2017_40568", "4004501[1,1]")}, regeln, {"4004501[1,1]", "4010702[1,1]", "4046301[0,1]"},
         {befund("GewSt_2017_40568", "4004501[1,1]")}},
        {"line 96 with an Anlage OHG", {"4004501[1,1] = 10", "4046301[1,1] = 5"},
         {befund("GewSt_2017_40568", "4004501[1,1]")}, regeln},
        {"amounts of lines 96 to 107b without an Anlage OHG", {"4004501[1,1] = 10", "4010702[1,1] = 10"}, {}, regeln},
        {"line 85 on one of several Anlagen OHG without line 95",
         {"4046301[1,1] = 5", "4046301[2,1] = 5", "4048501[3,1] = 100"}, {befund("GewSt_2018_40540", "4009503[1,1]")},
         regeln, {"4009503[1,1]", "4048501[0,1]"}, {befund("GewSt_2018_40540", "4009503[1,1]")}},
        {"line 85 and the answer yes", {"4048501[3,1] = 100", "4009503[1,1] = 1"}, {}, regeln},
        {"line 85 and the answer no", {"4048501[3,1] = 100", "4009503[1,1] = 2"}, {}, regeln},
        {"line 95 and Anlagen OHG without line 85", {"4009503[1,1] = 2", "4046301[1,1] = 5", "4046301[2,1] = 5"},
         {befund("GewSt_2018_40541", "4009503[1,1]")}, regeln, {"4009503[1,1]", "4046301[0,1]", "4048501[0,1]"},
         {befund("GewSt_2018_40541", "4009503[1,1]")}},
        {"line 95 without Anlage OHG", {"4009503[1,1] = 1"}, {}, regeln},
        {"line 85 on the Anlage OHG numbered 99999", {"4046301[1,1] = 5", "4048501[99999,1] = 100"},
         {befund("GewSt_2018_40540", "4009503[1,1]")}, regeln},
        {"line 95 and the Anlagen OHG numbered 1 and 99999 without line 85",
         {"4009503[1,1] = 1", "4046301[1,1] = 5", "4046301[99999,1] = 5"}, {befund("GewSt_2018_40541", "4009503[1,1]")},
         regeln},
        {"line 95 and line 85 on the Anlage OHG numbered 99999",
         {"4009503[1,1] = 1", "4046301[1,1] = 5", "4048501[99999,1] = 5"}, {}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// An amount, the legal forms that may declare it and those that may not.
struct RechtsformRegel {
    // The finding is placed at feld, while betrag is the amount put into the data. They differ in
    // two rows of GewSt_2018_40572, where 4009605 or 4010201 is declared and the finding still
    // stands at 4004701.
    std::string regel, feld, betrag;
    std::vector<std::string> erlaubt, verboten;
};

// The groups of legal forms differ from rule to rule and must not be merged: 90 may declare
// 4005001 and 4006002 but not 4010402, and 79 may declare 4009101 while 81 may not.
TEST(RegelnVerlustfeststellung, AmountsOfSomeLegalFormsOnly) {
    // 35 limited-liability company, 79 and 81 public-sector bodies, 91
    // foreign corporation, 11 and 12 natural persons, 22 partnership, 90
    // other foreign form, 92 foreign partnership.
    const RechtsformRegel regeln[] = {
        {"GewSt_2018_40569", "4010701", "4010701", {"35", "41", "51", "61", "79", "81", "91"}, {"12", "22", "90"}},
        {"GewSt_2018_40571", "4009101", "4009101", {"71", "79"}, {"81", "35", "22"}},
        {"GewSt_2018_40572", "4004701", "4004701", {"35", "91"}, {"22", "92"}},
        {"GewSt_2018_40572", "4004701", "4009605", {"35"}, {"22"}},
        {"GewSt_2018_40572", "4004701", "4010201", {"35"}, {"12"}},
        {"GewSt_40330", "4005001", "4005001", {"11", "12", "22", "90", "92"}, {"91", "35"}},
        {"GewSt_40361", "4010402", "4010402", {"22", "92"}, {"90", "35", "12"}},
        {"GewSt_40375", "4006002", "4006002", {"22", "12", "90"}, {"35", "91"}},
        {"GewSt_40376", "4010403", "4010403", {"22", "12"}, {"35", "81"}},
        {"GewSt_40464", "4010405", "4010405", {"22", "92"}, {"90", "35"}},
        {"GewSt_40466", "4009802", "4009802", {"22", "92"}, {"90", "35"}},
        {"GewSt_40467", "4009901", "4009901", {"22", "92"}, {"90", "35"}},
    };
    for (const RechtsformRegel& r : regeln) {
        // GewSt_2018_40572 has three rows, so the rule name alone would not identify the failing
        // one.
        SCOPED_TRACE(r.regel + " with " + r.betrag);
        const std::string betrag = r.betrag + "[1,1] = 100";
        // Without 4000501 there is nothing to judge the amount by, and the rule stays silent
        // instead of treating the legal form as a forbidden one.
        pruefeFall({"without legal form", {betrag}, {}, {r.regel}});
        for (const std::string& code : r.erlaubt)
            pruefeFall({"legal form " + code, {betrag, "4000501[1,1] = " + code}, {}, {r.regel}});
        for (const std::string& code : r.verboten) {
            std::string erwartet = befund(r.regel, r.feld + "[1,1]");
            std::vector<std::string> teil = {r.feld + "[1,1]", "4000501[1,1]"};
            // A partial check has to name the fields the rule depends on. For 4009605 the list
            // becomes 4004701, 4000501 and 4009605; in the rows where both names agree the field
            // is already in it.
            if (r.betrag != r.feld) teil.push_back(r.betrag + "[1,1]");
            pruefeFall(
                {"legal form " + code, {betrag, "4000501[1,1] = " + code}, {erwartet}, {r.regel}, teil, {erwartet}});
        }
    }
}

// The mark X in 4001501 decides: without it the amount is reported under legal form 35, and with
// it even legal form 22 passes.
TEST(RegelnVerlustfeststellung, AmountsOfAControlledCompanyOnly) {
    const struct {
        std::string regel, feld;
    } regeln[] = {
        {"GewSt_2018_40570", "4010702"},
        {"GewSt_40410", "4006003"},
        {"GewSt_40430", "4006004"},
        {"GewSt_40461", "4009201"},
    };
    for (const auto& r : regeln) {
        SCOPED_TRACE(r.regel);
        const std::string feld = r.feld + "[1,1]";
        // 4001501 is named in the partial check although the data lack it, because the finding
        // rests on its absence.
        pruefeFall({"not a controlled company",
                    {feld + " = 100", "4000501[1,1] = 35"},
                    {befund(r.regel, feld)},
                    {r.regel},
                    {feld, "4001501[1,1]"},
                    {befund(r.regel, feld)}});
        pruefeFall({"a controlled company, whatever the legal form",
                    {feld + " = 100", "4001501[1,1] = X", "4000501[1,1] = 22"},
                    {},
                    {r.regel}});
    }
}

}  // namespace

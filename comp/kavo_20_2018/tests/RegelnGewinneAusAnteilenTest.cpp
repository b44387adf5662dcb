// Rule cases of the main form's profits from shares in certain corporations
// (lines 61 to 68a): the participants' shares, and every total of the section
// held against the amounts of the Anlagen BEG and, for lines 64, 66 and 68,
// of the Anlagen OHG.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegelFall.h"
#include "RegelTexte.h"

namespace {

using regelfall::befund;
using regelfall::pruefeFall;
using regelfall::RegelFall;

// An Anlage OHG that holds none of the fields the rules ask for.
const std::string OHG = "4048501[1,1] = 100";

// The base list arrives by value, so appending here leaves the caller's list as it was. That
// matters for beg and beg399 below, which serve several rows of the same pass. The base entries
// keep their place in front of the appended ones.
std::vector<std::string> mit(std::vector<std::string> daten, const std::vector<std::string>& weitere) {
    daten.insert(daten.end(), weitere.begin(), weitere.end());
    return daten;
}

// Rows run with the full set of four rules, so an expected list also says which of the others must
// stay silent. Rule 40493 wants the three shares to add up to 100: 60 + 30 + 10 passes, while sums
// of 99 and 101 are both reported. A missing line counts as 0, so 100 alone or 60 + 40 passes and
// 60 alone does not. With no share entered there is nothing to add up and no finding.
TEST(RegelnGewinneAusAnteilen, SharesOfLines61To63) {
    const std::vector<std::string> regeln = {"GewSt_2017_40441", "GewSt_2017_40442", "GewSt_2018_40493",
                                             "GewSt_2018_40496"};
    const std::string gmbh = "4000501[1,1] = 35", kg = "4000501[1,1] = 22", og = "4001501[1,1] = X";
    // clang-format off
    const RegelFall faelle[] = {
        {"60, 30 and 10", {"4006104[1,1] = 60", "4006201[1,1] = 30", "4006301[1,1] = 10", kg, og}, {}, regeln},
        {"50, 30 and 19", {"4006104[1,1] = 50", "4006201[1,1] = 30", "4006301[1,1] = 19", kg, og},
         {befund("GewSt_2018_40493", "4006104[1,1]")}, regeln, {"4006104[1,1]", "4006201[1,1]", "4006301[1,1]"},
         {befund("GewSt_2018_40493", "4006104[1,1]")}},
        {"50, 30 and 21", {"4006104[1,1] = 50", "4006201[1,1] = 30", "4006301[1,1] = 21", kg, og},
         {befund("GewSt_2018_40493", "4006104[1,1]")}, regeln},
        {"100 in line 61 alone", {"4006104[1,1] = 100", kg}, {}, regeln},
        {"60 in line 61 and 40 in line 63", {"4006104[1,1] = 60", "4006301[1,1] = 40", kg}, {}, regeln},
        {"60 in line 61 alone", {"4006104[1,1] = 60", kg}, {befund("GewSt_2018_40493", "4006104[1,1]")}, regeln},
        {"no share at all", {kg}, {}, regeln},
        {"line 61 of a corporation", {"4006104[1,1] = 100", gmbh}, {befund("GewSt_2017_40441", "4006104[1,1]")}, regeln,
         {"4006104[1,1]", "4000501[1,1]"}, {befund("GewSt_2017_40441", "4006104[1,1]")}},
        {"line 61 of a foreign partnership", {"4006104[1,1] = 100", "4000501[1,1] = 92"}, {}, regeln},
        {"line 61 without legal form", {"4006104[1,1] = 100"}, {}, regeln},
        {"line 62 without controlled company", {"4006201[1,1] = 100", gmbh},
         {befund("GewSt_2017_40442", "4006201[1,1]")}, regeln},
        {"line 62 of a controlled company", {"4006201[1,1] = 100", gmbh, og}, {}, regeln},
        {"line 63 of a corporation", {"4006301[1,1] = 100", gmbh}, {befund("GewSt_2018_40496", "4006301[1,1]")}, regeln,
         {"4006301[1,1]", "4000501[1,1]", "4001501[1,1]"}, {befund("GewSt_2018_40496", "4006301[1,1]")}},
        {"line 63 of a controlled corporation", {"4006301[1,1] = 100", gmbh, og}, {}, regeln},
        {"line 63 of a partnership", {"4006301[1,1] = 100", kg}, {}, regeln},
        {"line 63 without legal form", {"4006301[1,1] = 100"}, {}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnGewinneAusAnteilen, TaxFreeAmountsOfLines64To65a) {
    const std::vector<std::string> regeln = {"GewSt_2017_40443", "GewSt_2018_40494", "GewSt_2018_40497",
                                             "GewSt_2018_40498", "GewSt_2018_40499", "GewSt_2018_40501",
                                             "GewSt_2018_40502", "GewSt_2018_40503", "GewSt_2018_40504",
                                             "GewSt_2018_40513", "GewSt_2018_40514", "GewSt_2018_40518"};
    const std::string og = "4001501[1,1] = X";
    // A BEG instance that holds none of the summed fields.
    const std::string beg = "4050601[1,1] = 1000";
    // clang-format off
    const RegelFall faelle[] = {
        {"any amount of lines 64 to 68a without an Anlage BEG", {"4006802[1,1] = 10"},
         {befund("GewSt_2017_40443", "4006401[1,1]")}, regeln,
         // A partial validation cannot tell that a form is absent.
         {"4006401[1,1]", "4006802[1,1]"}, {}},
        {"the shares alone need no Anlage BEG", {"4006104[1,1] = 100", "4000501[1,1] = 22"}, {}, regeln},
        {"line 64 without controlled company and without BEG amounts", {"4006401[1,1] = 100", beg},
         {befund("GewSt_2018_40497", "4006401[1,1]"), befund("GewSt_2018_40494", "4006402[1,1]")}, regeln},
        {"line 64 against the BEG amounts of instances 1 and 3",
         {"4006401[1,1] = 100", og, "4051301[1,1] = 60", "4051301[3,1] = 40"}, {}, regeln},
        {"line 64 off the BEG amounts", {"4006401[1,1] = 101", og, "4051301[1,1] = 60", "4051301[3,1] = 40"},
         {befund("GewSt_2018_40498", "4006401[1,1]")}, regeln, {"4006401[1,1]", "4001501[1,1]", "4051301[0,1]"}, {}},
        {"line 64 off the BEG amounts, not a controlled company",
         {"4006401[1,1] = 101", "4051301[1,1] = 60", "4051301[3,1] = 40"}, {befund("GewSt_2018_40494", "4006402[1,1]")},
         regeln},
        {"line 64 off the BEG amounts, with an Anlage OHG",
         {"4006401[1,1] = 101", og, "4051301[1,1] = 60", "4051301[3,1] = 40", OHG},
         {befund("GewSt_2018_40518", "4006401[1,1]")}, regeln},
        {"BEG amounts of line 13, line 21f on an Anlage OHG", {og, "4051301[1,1] = 60", "4044002[2,1] = 60"}, {},
         regeln},
        {"BEG amounts of line 13, line 21f on the Anlage OHG numbered 99999",
         {og, "4051301[1,1] = 60", "4046301[1,1] = 5", "4044002[99999,1] = 60"}, {}, regeln},
        {"BEG amounts of line 13, Anlagen OHG numbered 1 and 99999 without line 21f",
         {og, "4051301[1,1] = 60", "4046301[1,1] = 5", "4046301[99999,1] = 5"},
         {befund("GewSt_2018_40518", "4006401[1,1]")}, regeln},
        {"BEG amounts of line 13, neither line 64 nor line 21f", {og, "4051301[2,1] = 60"},
         {befund("GewSt_2018_40518", "4006401[1,1]")}, regeln, {"4006401[1,1]", "4051301[0,1]"}, {}},
        {"line 64a without BEG amounts", {"4006402[1,1] = 100", og, beg}, {befund("GewSt_2018_40499", "4006402[1,1]")},
         regeln},
        {"line 64a off the BEG amounts, even with an Anlage OHG", {"4006402[1,1] = 100", og, "4052102[2,1] = 99", OHG},
         {befund("GewSt_2018_40501", "4006402[1,1]")}, regeln, {"4006402[1,1]", "4001501[1,1]", "4052102[0,1]"},
         {befund("GewSt_2018_40501", "4006402[1,1]")}},
        {"line 64a equal to the BEG amounts", {"4006402[1,1] = 100", og, "4052102[2,1] = 100"}, {}, regeln},
        {"line 64a off the BEG amounts, not a controlled company", {"4006402[1,1] = 100", "4052102[2,1] = 99"},
         {befund("GewSt_2018_40494", "4006402[1,1]")}, regeln},
        {"BEG amounts of line 21a without line 64a", {og, "4052102[2,1] = 99"},
         {befund("GewSt_2018_40513", "4006402[1,1]")}, regeln},
        {"BEG amounts of line 21a without line 64a, with an Anlage OHG", {og, "4052102[2,1] = 99", OHG}, {}, regeln},
        {"lines 65 and 65a without BEG amounts", {"4006502[1,1] = -200", beg},
         {befund("GewSt_2018_40502", "4006501[1,1]")}, regeln},
        {"lines 65 and 65a against two BEG amounts",
         {"4006501[1,1] = 1000", "4006502[1,1] = -200", "4052201[1,1] = 1000", "4052201[2,1] = -200"}, {}, regeln},
        {"lines 65 and 65a against one BEG amount",
         {"4006501[1,1] = 1000", "4006502[1,1] = -200", "4052201[1,1] = 800"}, {}, regeln},
        {"lines 65 and 65a off the BEG amounts, with an Anlage OHG",
         {"4006501[1,1] = 1000", "4006502[1,1] = -200", "4052201[1,1] = 1000", OHG},
         {befund("GewSt_2018_40503", "4006501[1,1]")}, regeln, {"4006501[1,1]", "4006502[1,1]", "4052201[0,1]"},
         {befund("GewSt_2018_40503", "4006501[1,1]")}},
        {"a positive line 65a", {"4006502[1,1] = 5", "4052201[1,1] = 5"}, {befund("GewSt_2018_40504", "4006502[1,1]")},
         regeln, {"4006502[1,1]"}, {befund("GewSt_2018_40504", "4006502[1,1]")}},
        {"line 65a of 0", {"4006502[1,1] = 0", "4052201[1,1] = 0"}, {}, regeln},
        {"BEG amounts of line 22 without lines 65 and 65a", {"4052201[4,1] = -50"},
         {befund("GewSt_2018_40514", "4006501[1,1]")}, regeln},
        {"BEG amounts of line 22 without lines 65 and 65a, with an Anlage OHG", {"4052201[4,1] = -50", OHG}, {},
         regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// One line of 66 to 68a: its GewSt1A total, the BEG field summed into it, the
// OHG field that stands in for the total (empty: none) and its three rules.
struct Zeile {
    // Appears in the trace text only; the rules don't see it.
    std::string name;
    // Bare field numbers. The test appends the instance and row itself, as in "[1,1]" for the
    // total, "[3,1]" for a second BEG form or "[0,1]" for all instances in a partial check.
    std::string summe, beg, ohg;
    // In this order: total given but no BEG amount, BEG amounts given but no total, and both given
    // with different sums. Findings of all three are expected at the field of the total.
    std::string brauchtBeg, brauchtSumme, vergleich;
    // Selects the legal forms whose sums are compared. True: form 35 is compared, form 11 is not,
    // and an Anlage OHG ends the comparison. False: form 12 is compared, form 35 only as a
    // controlled company, and an Anlage OHG makes no difference.
    bool koerperschaften;
};

const Zeile zeilen[] = {
    {"66", "4006601", "4051501", "4044003", "GewSt_2017_40444", "GewSt_2017_40445", "GewSt_2017_40446", true},
    {"66a", "4006602", "4052301", "", "GewSt_2018_40505", "GewSt_2018_40515", "GewSt_2018_40506", false},
    {"67", "4006701", "4052001", "", "GewSt_2017_40447", "GewSt_2017_40448", "GewSt_2017_40449", true},
    {"67a", "4006702", "4052801", "", "GewSt_2018_40507", "GewSt_2018_40516", "GewSt_2018_40508", false},
    {"68", "4006801", "4051901", "4044004", "GewSt_2017_40490", "GewSt_2017_40491", "GewSt_2017_40492", true},
    {"68a", "4006802", "4052701", "", "GewSt_2018_40509", "GewSt_2018_40517", "GewSt_2018_40512", false},
};

// Builds the same eight cases for each line from its table entry, then adds those that hold for
// some lines only. The amounts are chosen so that one BEG list gives 600 + 400 = 1000, equal to
// the total, and the other 600 + 399 = 999, the smallest whole difference.
TEST(RegelnGewinneAusAnteilen, AdditionsAndReductionsOfLines66To68a) {
    for (const Zeile& z : zeilen) {
        // The row names repeat for each line of the table, so a failure could not be placed
        // without this trace.
        SCOPED_TRACE("line " + z.name);
        const std::vector<std::string> regeln = {z.brauchtBeg, z.brauchtSumme, z.vergleich};
        const std::string summe = z.summe + "[1,1]";
        // A legal form whose sum the line's comparison checks, and one whose it does not.
        const std::string passend = z.koerperschaften ? "4000501[1,1] = 35" : "4000501[1,1] = 12";
        // The form the comparison must leave alone. For the lines without the flag this is 35,
        // which the last case of the loop uses again to show that the controlled company mark
        // brings it back in.
        const std::string fremd = z.koerperschaften ? "4000501[1,1] = 11" : "4000501[1,1] = 35";
        // Instances 1 and 3 leave a gap at 2, so the sum is right only if the rule goes on past a
        // missing instance. Stopping at the gap would give 600 and a false finding for the
        // matching total.
        const std::vector<std::string> beg = {z.beg + "[1,1] = 600", z.beg + "[3,1] = 400"};
        const std::vector<std::string> beg399 = {z.beg + "[1,1] = 600", z.beg + "[3,1] = 399"};
        const std::string total = summe + " = 1000";
        const std::vector<std::string> ohneSumme =
            z.ohg.empty() ? std::vector<std::string>{} : std::vector<std::string>{befund(z.brauchtSumme, summe)};
        // With an Anlage OHG the corporations' sums are not compared; an OHG
        // without the line that stands in for the total asks for it.
        const std::vector<std::string> vergleichMitOhg =
            z.koerperschaften ? ohneSumme : std::vector<std::string>{befund(z.vergleich, summe)};
        // A partial validation cannot tell that a form is absent: the rules
        // that ask for the absence of an Anlage OHG stay silent there.
        const std::vector<std::string> vergleichTeil =
            z.koerperschaften ? std::vector<std::string>{} : std::vector<std::string>{befund(z.vergleich, summe)};
        // clang-format off
        const std::vector<RegelFall> faelle = {
            {"the total without BEG amounts", {total, passend, "4050601[1,1] = 1000"}, {befund(z.brauchtBeg, summe)},
             regeln, {summe, z.beg + "[0,1]"}, {befund(z.brauchtBeg, summe)}},
            {"BEG amounts without the total", mit({passend}, beg), {befund(z.brauchtSumme, summe)}, regeln,
             {summe, z.beg + "[0,1]"}, {}},
            {"BEG amounts without the total, with an Anlage OHG", mit({passend, OHG}, beg), ohneSumme, regeln},
            {"the total equals the BEG sum", mit({total, passend}, beg), {}, regeln},
            {"the total is off the BEG sum by 1", mit({total, passend}, beg399), {befund(z.vergleich, summe)}, regeln,
             {summe, "4000501[1,1]", z.beg + "[0,1]"}, vergleichTeil},
            {"off the BEG sum with an Anlage OHG", mit({total, passend, OHG}, beg399), vergleichMitOhg, regeln},
            {"off the BEG sum, a legal form outside the line's groups", mit({total, fremd}, beg399), {}, regeln},
            {"off the BEG sum without legal form", mit({total}, beg399), {}, regeln},
        };
        // clang-format on
        for (const RegelFall& f : faelle) pruefeFall(f);
        if (!z.ohg.empty()) {
            // The 5 sits in OHG instance 2, so the rule has to look beyond the first form. It
            // silences the demand for a total although 5 is far from the BEG sum of 1000.
            pruefeFall({"BEG amounts and the OHG line, without the total",
                        mit({passend, z.ohg + "[2,1] = 5"}, beg),
                        {},
                        regeln});
            // Three different amounts, 7 as total, 5 on the OHG form and 1000 as BEG sum, and
            // still no finding: the presence of the OHG line counts, not its value.
            pruefeFall({"the OHG line stands in for the total whatever it holds",
                        mit({passend, z.ohg + "[2,1] = 5", summe + " = 7"}, beg),
                        {},
                        regeln});
        }
        if (!z.koerperschaften) {
            pruefeFall({"off the BEG sum, a corporation that is a controlled company",
                        mit({total, fremd, "4001501[1,1] = X"}, beg399),
                        {befund(z.vergleich, summe)},
                        regeln});
        }
    }
}

}  // namespace

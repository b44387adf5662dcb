// Rule cases of the main form's additions (lines 41 to 60), reductions
// (lines 69 to 79) and further information (lines 83 to 93): pairs that
// belong together, itemised lists against their totals, rows of a list
// reported at their row, and amounts that only some legal forms may declare.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RegelFall.h"
#include "RegelTexte.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace {

using regelfall::befund;
using regelfall::pruefeFall;
using regelfall::RegelFall;

// Value for the tax number columns 4002321, 4003021, 4004321 and 4004921. The cases below vary
// only whether a tax number is there, so one value serves them all.
const std::string STNR = "9181081508155";

// For both pairs the finding sits at the first field of the pair, even when that is the absent
// one: 4004103 = 150 alone is reported at 4003703. GewSt_40260 and GewSt_40262 want both amounts
// present. GewSt_40261 and GewSt_40263 compare them and fire when the first is smaller, as with
// 100 against 150, while equal amounts pass. Where a case goes on after the rule list, it names
// the occurrences for a partial check and the findings expected from that check.
TEST(RegelnHinzurechnungen, PairsOfLines46To47And53To54) {
    const std::vector<std::string> regeln = {"GewSt_40260", "GewSt_40261", "GewSt_40262", "GewSt_40263"};
    // clang-format off
    const RegelFall faelle[] = {
        {"line 46 alone", {"4003703[1,1] = 100"}, {befund("GewSt_40260", "4003703[1,1]")}, regeln},
        {"line 47 alone", {"4004103[1,1] = 150"}, {befund("GewSt_40260", "4003703[1,1]")}, regeln},
        {"line 46 smaller than line 47", {"4003703[1,1] = 100", "4004103[1,1] = 150"},
         {befund("GewSt_40261", "4003703[1,1]")}, regeln, {"4003703[1,1]", "4004103[1,1]"},
         {befund("GewSt_40261", "4003703[1,1]")}},
        {"equal amounts pass", {"4003703[1,1] = 100", "4004103[1,1] = 100"}, {}, regeln},
        {"line 53 alone", {"4004303[1,1] = 100"}, {befund("GewSt_40262", "4004303[1,1]")}, regeln},
        {"line 54 alone", {"4004702[1,1] = 150"}, {befund("GewSt_40262", "4004303[1,1]")}, regeln,
         {"4004303[1,1]", "4004702[1,1]"}, {befund("GewSt_40262", "4004303[1,1]")}},
        {"line 53 smaller than line 54", {"4004303[1,1] = 100", "4004702[1,1] = 150"},
         {befund("GewSt_40263", "4004303[1,1]")}, regeln},
        {"line 53 equal to line 54", {"4004303[1,1] = 150", "4004702[1,1] = 150"}, {}, regeln},
        {"neither", {"4000101[1,1] = Muster KG"}, {}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// The second index is the row of the list, so a fault in row 3 is reported at [1,3]. GewSt_40275
// ties name (4002320) and amount (4002322) together within a row. GewSt_40276 fires when a tax
// number (4002321) lacks either of them, so a tax number with only a name gives both findings. A
// row without a tax number is complete.
TEST(RegelnHinzurechnungen, ItemisedLossSharesOfLine56) {
    // GewSt_40277 reacts to amounts, not to names or tax numbers, when the total 4002301 is
    // absent. GewSt_40278 adds the rows across gaps and allows no tolerance: 100 in row 1 and 200
    // in row 3 match 300 but not 301. A total with no itemised amounts passes. The partial check
    // of the sum names the amounts as 4002322[1,0], with a row number that no data line uses.
    const std::vector<std::string> regeln = {"GewSt_40275", "GewSt_40276", "GewSt_40277", "GewSt_40278"};
    // clang-format off
    const RegelFall faelle[] = {
        {"row 3 with a name and no amount", {"4002320[1,3] = Alpha KG", "4002301[1,1] = 5"},
         {befund("GewSt_40275", "4002320[1,3]")}, regeln, {"4002320[1,3]", "4002322[1,3]"},
         {befund("GewSt_40275", "4002320[1,3]")}},
        {"row 3 with an amount and no name", {"4002322[1,3] = 5", "4002301[1,1] = 5"},
         {befund("GewSt_40275", "4002320[1,3]")}, regeln},
        {"name and amount without tax number", {"4002320[1,2] = Alpha KG", "4002322[1,2] = 5", "4002301[1,1] = 5"}, {},
         regeln},
        {"a tax number alone", {"4002321[1,2] = " + STNR}, {befund("GewSt_40276", "4002321[1,2]")}, regeln,
         {"4002321[1,2]", "4002320[1,2]", "4002322[1,2]"}, {befund("GewSt_40276", "4002321[1,2]")}},
        {"a tax number with the name only", {"4002320[1,4] = Alpha KG", "4002321[1,4] = " + STNR},
         {befund("GewSt_40275", "4002320[1,4]"), befund("GewSt_40276", "4002321[1,4]")}, regeln},
        {"amounts without the total", {"4002320[1,1] = Alpha KG", "4002322[1,1] = 100"},
         {befund("GewSt_40277", "4002301[1,1]")}, regeln},
        {"names and tax numbers alone need no total", {"4002320[1,1] = Alpha KG", "4002321[1,2] = " + STNR},
         {befund("GewSt_40275", "4002320[1,1]"), befund("GewSt_40276", "4002321[1,2]")}, regeln},
        {"rows 1 and 3 add up to the total",
         {"4002320[1,1] = A", "4002322[1,1] = 100", "4002320[1,3] = C", "4002322[1,3] = 200", "4002301[1,1] = 300"}, {},
         regeln},
        {"the total is compared exactly",
         {"4002320[1,1] = A", "4002322[1,1] = 100", "4002320[1,3] = C", "4002322[1,3] = 200", "4002301[1,1] = 301"},
         {befund("GewSt_40278", "4002301[1,1]")}, regeln, {"4002301[1,1]", "4002322[1,0]"},
         {befund("GewSt_40278", "4002301[1,1]")}},
        {"a total without itemised amounts", {"4002301[1,1] = 301"}, {}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnHinzurechnungen, AmountsThatOnlySomeLegalFormsDeclare) {
    const std::vector<std::string> regeln = {"GewSt_40300", "GewSt_40302", "GewSt_40565"};
    // clang-format off
    const RegelFall faelle[] = {
        {"line 55, partnership limited by shares", {"4002101[1,1] = 10", "4000501[1,1] = 32"}, {}, regeln},
        {"line 55, other foreign legal form", {"4002101[1,1] = 10", "4000501[1,1] = 90"}, {}, regeln},
        {"line 55, foreign corporation", {"4002101[1,1] = 10", "4000501[1,1] = 91"},
         {befund("GewSt_40300", "4002101[1,1]")}, regeln},
        {"line 55, limited-liability company", {"4002101[1,1] = 10", "4000501[1,1] = 35"},
         {befund("GewSt_40300", "4002101[1,1]")}, regeln, {"4002101[1,1]", "4000501[1,1]"},
         {befund("GewSt_40300", "4002101[1,1]")}},
        {"line 55 without legal form", {"4002101[1,1] = 10"}, {}, regeln},
        {"line 57, corporation", {"4002401[1,1] = 10", "4000501[1,1] = 35"}, {}, regeln},
        {"line 57, limited partnership", {"4002401[1,1] = 10", "4000501[1,1] = 22"},
         {befund("GewSt_40302", "4002401[1,1]")}, regeln},
        {"line 57 without legal form", {"4002401[1,1] = 10"}, {}, regeln},
        {"lines 55 and 72 together, whatever the legal form",
         {"4002101[1,1] = 10", "4003201[1,1] = 10", "4000501[1,1] = 32"}, {befund("GewSt_40565", "4002101[1,1]")},
         regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// A row pairs an assessed value (4002801) with one of the percentage marks 4002802 to 4002806.
// GewSt_40001 reports a row where one side is missing, at the assessed value of that row even if
// only the mark is there. GewSt_40011 reports two marks in a row; with 4002802 and 4002805 both
// set the finding is at 4002802.
TEST(RegelnKuerzungen, RowsOfLine69) {
    // GewSt_40019 wants the amount 4002807 once any row is begun, and a lone percentage mark is
    // enough. Unlike the other two it does not report at the row: with only row 5 filled, the
    // finding is still at 4002801[1,1]. The size of the amount plays no part here, because
    // GewSt_40020, which judges it, is not in the list.
    const std::vector<std::string> regeln = {"GewSt_40001", "GewSt_40011", "GewSt_40019"};
    // clang-format off
    const RegelFall faelle[] = {
        {"row 2 with an assessed value and no percentage", {"4002801[1,2] = 500", "4002807[1,1] = 500"},
         {befund("GewSt_40001", "4002801[1,2]")}, regeln,
         {"4002801[1,2]", "4002802[1,2]", "4002803[1,2]", "4002804[1,2]", "4002805[1,2]", "4002806[1,2]"},
         {befund("GewSt_40001", "4002801[1,2]")}},
        {"row 2 with a percentage and no assessed value", {"4002803[1,2] = X", "4002807[1,1] = 500"},
         {befund("GewSt_40001", "4002801[1,2]")}, regeln},
        {"row 2 with two percentages",
         {"4002801[1,2] = 500", "4002802[1,2] = X", "4002805[1,2] = X", "4002807[1,1] = 2500"},
         {befund("GewSt_40011", "4002802[1,2]")}, regeln,
         {"4002801[1,2]", "4002802[1,2]", "4002803[1,2]", "4002804[1,2]", "4002805[1,2]", "4002806[1,2]"},
         {befund("GewSt_40011", "4002802[1,2]")}},
        {"complete rows 1 and 5",
         {"4002801[1,1] = 500", "4002803[1,1] = X", "4002801[1,5] = 100", "4002806[1,5] = X", "4002807[1,1] = 1300"},
         {}, regeln},
        {"row 5 without the amount", {"4002801[1,5] = 100", "4002806[1,5] = X"},
         {befund("GewSt_40019", "4002801[1,1]")}, regeln},
        {"a percentage alone without the amount", {"4002804[1,3] = X"},
         {befund("GewSt_40001", "4002801[1,3]"), befund("GewSt_40019", "4002801[1,1]")}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// Answers the application condition with a fixed result and counts its calls.
class FesteBedingung : public tamrinrules_37_0::IApplikationsBed {
public:
    explicit FesteBedingung(bool antwort) : antwort_(antwort) {}
    // The arguments are ignored, so the verdict of a rule that asks this condition depends on the
    // constructor's value alone and not on the amounts in the data.
    bool evaluate(tamrinrules_37_0::IDaten*, const tamrinrules_37_0::IIdentifier&,
                  const std::set<const tamrinrules_37_0::IIdentifier*>&,
                  const std::set<const tamrinrules_37_0::IIdentifier*>&, tamrinrules_37_0::ILogger*) override {
        ++aufrufe;
        return antwort_;
    }
    // Public so that a test can read it after the check. It is never reset, which is why each
    // block below makes its own object and starts from 0.
    int aufrufe = 0;

private:
    bool antwort_;
};

// GewSt_40020 leaves its verdict to a condition found by name, and an answer of true means a
// finding, not a pass. The blocks cover the answers true and false, data that never lead to the
// question, and a name with nothing registered.
TEST(RegelnKuerzungen, TheAmountOfLine69AsksTheApplicationCondition) {
    const std::vector<std::string> regeln = {"GewSt_40019", "GewSt_40020"};
    // Value, percentage and amount are all present, so GewSt_40019 stays silent and GewSt_40020
    // gets as far as asking. The same data give a finding in the first block and none in the
    // second; the fixed answer makes the difference, not the 706.
    const std::vector<std::string> mitBetrag = {"4002801[1,1] = 500", "4002803[1,1] = X", "4002807[1,1] = 706"};
    // Must be spelled as the rule asks for it, because the lookup goes by this string. The failure
    // text in the last case quotes the same name.
    const std::string name = "GewSt_SummeEinheitswert";
    // pruefeFall checks each case twice, once through each path of the
    // probes: the counts are twice those of one check.
    {
        // The check receives a pointer to this object, so it has to outlive the call to
        // pruefeFall.
        FesteBedingung gilt(true);
        pruefeFall({"the condition holds",
                    mitBetrag,
                    {befund("GewSt_40020", "4002807[1,1]")},
                    regeln,
                    {"4002807[1,1]"},
                    {befund("GewSt_40020", "4002807[1,1]")}},
                   {{name, &gilt}});
        // This case names occurrences for a partial check, so one path asks twice, once in the
        // full check and once in the partial one. Over the two paths that makes 4.
        EXPECT_EQ(2 * 2, gilt.aufrufe);
    }
    {
        FesteBedingung gilt(false);
        pruefeFall({"the condition does not hold", mitBetrag, {}, regeln}, {{name, &gilt}});
        // No partial check is given here, so each path asks once, in the full check, and the count
        // is 2.
        EXPECT_EQ(2 * 1, gilt.aufrufe);
    }
    {
        FesteBedingung gilt(true);
        // The condition would answer true, so a finding of GewSt_40020 would show up if the rule
        // asked without an amount. Instead only GewSt_40019 reports, for the missing 4002807, and
        // the count stays at 0.
        pruefeFall({"without the amount the condition is not asked",
                    {"4002801[1,1] = 500", "4002803[1,1] = X"},
                    {befund("GewSt_40019", "4002801[1,1]")},
                    regeln},
                   {{name, &gilt}});
        EXPECT_EQ(0, gilt.aufrufe);
    }
    // No conditions are passed, so the lookup fails inside the rule. That has to surface as an
    // entry among the findings at 4002807[1,1] and not as an exception out of the check. The
    // expected line is written out instead of built with befund because it carries the rule's
    // path, its number and the failure text; a change in that wording breaks this case.
    pruefeFall({"a condition that is not registered is an evaluation failure",
                mitBetrag,
                {"Fehler 4002807[1,1] /GewSt1A/Kuerzungen/GewSt_40020 40020 Es trat ein Fehler beim Auswerten der "
                 "Datenprüfung auf: Applikationsbedingung 'GewSt_SummeEinheitswert' für Regel "
                 "'/GewSt1A/Kuerzungen/GewSt_40020' fehlt"},
                regeln});
}

TEST(RegelnKuerzungen, ProfitSharesOfLines71And72) {
    const std::vector<std::string> regeln = {"GewSt_40021", "GewSt_40041", "GewSt_40042", "GewSt_40043", "GewSt_40044"};
    // clang-format off
    RegelFall faelle[] = {
        {"line 72, legal form 28", {"4003201[1,1] = 10", "4000501[1,1] = 28"}, {befund("GewSt_40021", "4003201[1,1]")},
         regeln},
        {"line 72, legal form 29", {"4003201[1,1] = 10", "4000501[1,1] = 29"}, {befund("GewSt_40021", "4003201[1,1]")},
         regeln},
        {"line 72, legal form 32", {"4003201[1,1] = 10", "4000501[1,1] = 32"}, {befund("GewSt_40021", "4003201[1,1]")},
         regeln, {"4003201[1,1]", "4000501[1,1]"}, {befund("GewSt_40021", "4003201[1,1]")}},
        {"line 72, legal form 22", {"4003201[1,1] = 10", "4000501[1,1] = 22"}, {}, regeln},
        {"line 72 without legal form", {"4003201[1,1] = 10"}, {}, regeln},
        {"row 7 of line 71 with a name and no amount", {"4003020[1,7] = Beta OHG", "4003001[1,1] = 5"},
         {befund("GewSt_40041", "4003020[1,7]")}, regeln, {"4003020[1,7]", "4003022[1,7]"},
         {befund("GewSt_40041", "4003020[1,7]")}},
        {"row 2 with an amount and no name", {"4003022[1,2] = 5", "4003001[1,1] = 5"},
         {befund("GewSt_40041", "4003020[1,2]")}, regeln},
        {"a tax number alone", {"4003021[1,3] = " + STNR}, {befund("GewSt_40042", "4003021[1,3]")}, regeln,
         {"4003021[1,3]", "4003020[1,3]", "4003022[1,3]"}, {befund("GewSt_40042", "4003021[1,3]")}},
        {"amounts without the total", {"4003020[1,1] = A", "4003022[1,1] = 100"},
         {befund("GewSt_40043", "4003001[1,1]")}, regeln},
        {"rows 1 and 3 add up to the total",
         {"4003020[1,1] = A", "4003022[1,1] = 100", "4003020[1,3] = C", "4003022[1,3] = 200", "4003001[1,1] = 300"}, {},
         regeln},
        {"the total is compared exactly",
         {"4003020[1,1] = A", "4003022[1,1] = 100", "4003020[1,3] = C", "4003022[1,3] = 200", "4003001[1,1] = 301"},
         {befund("GewSt_40044", "4003001[1,1]")}, regeln},
        {"a total without itemised amounts", {"4003001[1,1] = 301"}, {}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnWeitereAngaben, ControllingCompanyAndCorrectionAmounts) {
    const std::vector<std::string> regeln = {"GewSt_40333", "GewSt_40400"};
    // clang-format off
    const RegelFall faelle[] = {
        {"income of line 83 without controlling company", {"4004301[1,1] = 1000"},
         {befund("GewSt_40333", "4004301[1,1]")}, regeln, {"4004301[1,1]", "4001401[1,1]"},
         {befund("GewSt_40333", "4004301[1,1]")}},
        {"income of line 83 of a controlling company", {"4004301[1,1] = 1000", "4001401[1,1] = X"}, {}, regeln},
        {"sum of line 84 without controlling company", {"4004913[1,1] = -50"}, {befund("GewSt_40400", "4004913[1,1]")},
         regeln},
        {"sum of line 84 of a controlling company", {"4004913[1,1] = -50", "4001401[1,1] = X"}, {}, regeln},
        {"sum of line 84 of a company that is controlling and controlled",
         {"4004913[1,1] = -50", "4001401[1,1] = X", "4001501[1,1] = X"}, {befund("GewSt_40400", "4004913[1,1]")},
         regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnWeitereAngaben, ItemisedListsOfLines83And84) {
    const std::vector<std::string> regeln = {"GewSt_40480", "GewSt_40481", "GewSt_40482", "GewSt_40483",
                                             "GewSt_40484", "GewSt_40485", "GewSt_40486", "GewSt_40487"};
    // The two rows add up to 999 and the total is left out on purpose. As it stands the list
    // triggers GewSt_40481; with a total appended it tests the tolerance. Totals of 998 and 1000
    // are 1 away and pass, while 997 and 1001 are 2 away and give GewSt_40482.
    const std::vector<std::string> mit83 = {"4001401[1,1] = X", "4004320[1,1] = Tochter GmbH", "4004322[1,1] = 400",
                                            "4004320[1,2] = Zweite GmbH", "4004322[1,2] = 599"};
    const std::vector<std::string> mit84 = {"4001401[1,1] = X", "4004920[1,1] = Tochter GmbH", "4004922[1,1] = 400",
                                            "4004920[1,2] = Zweite GmbH", "4004922[1,2] = 599"};
    // Takes the list by value and returns the extended copy, so mit83 and mit84 stay without a
    // total for the other cases.
    auto plus = [](std::vector<std::string> daten, const std::string& zeile) {
        daten.push_back(zeile);
        return daten;
    };
    // clang-format off
    const RegelFall faelle[] = {
        {"line 83, a name without amount", {"4004301[1,1] = 5", "4004320[1,4] = Tochter GmbH"},
         {befund("GewSt_40480", "4004320[1,4]")}, regeln, {"4004320[1,4]", "4004322[1,4]"},
         {befund("GewSt_40480", "4004320[1,4]")}},
        {"line 83, an amount without name", {"4004301[1,1] = 5", "4004322[1,4] = 5"},
         {befund("GewSt_40480", "4004320[1,4]")}, regeln},
        {"line 83, a tax number alone", {"4004321[1,2] = " + STNR}, {befund("GewSt_40487", "4004321[1,2]")}, regeln,
         {"4004321[1,2]", "4004320[1,2]", "4004322[1,2]"}, {befund("GewSt_40487", "4004321[1,2]")}},
        {"line 83, amounts without the total", mit83, {befund("GewSt_40481", "4004301[1,1]")}, regeln},
        {"line 83, a difference of 1 is tolerated", plus(mit83, "4004301[1,1] = 1000"), {}, regeln},
        {"line 83, a difference of 1 below is tolerated", plus(mit83, "4004301[1,1] = 998"), {}, regeln},
        {"line 83, a difference of 2", plus(mit83, "4004301[1,1] = 1001"), {befund("GewSt_40482", "4004301[1,1]")},
         regeln, {"4004301[1,1]", "4004322[1,0]"}, {befund("GewSt_40482", "4004301[1,1]")}},
        {"line 83, a difference of 2 below", plus(mit83, "4004301[1,1] = 997"), {befund("GewSt_40482", "4004301[1,1]")},
         regeln},
        {"line 83, a total without itemised amounts", {"4001401[1,1] = X", "4004301[1,1] = 1001"}, {}, regeln},
        {"line 84, a name without amount", {"4004913[1,1] = 5", "4004920[1,3] = Tochter GmbH"},
         {befund("GewSt_40483", "4004920[1,3]")}, regeln},
        {"line 84, an amount without name", {"4004913[1,1] = 5", "4004922[1,3] = 5"},
         {befund("GewSt_40483", "4004920[1,3]")}, regeln, {"4004920[1,3]", "4004922[1,3]"},
         {befund("GewSt_40483", "4004920[1,3]")}},
        {"line 84, a tax number alone", {"4004921[1,5] = " + STNR}, {befund("GewSt_40486", "4004921[1,5]")}, regeln},
        {"line 84, amounts without the total", mit84, {befund("GewSt_40484", "4004913[1,1]")}, regeln},
        {"line 84, a difference of 1 is tolerated", plus(mit84, "4004913[1,1] = 1000"), {}, regeln},
        {"line 84, a difference of 2", plus(mit84, "4004913[1,1] = 1001"), {befund("GewSt_40485", "4004913[1,1]")},
         regeln, {"4004913[1,1]", "4004922[1,0]"}, {befund("GewSt_40485", "4004913[1,1]")}},
        {"line 84, negative amounts",
         {"4001401[1,1] = X", "4004920[1,1] = A", "4004922[1,1] = -400", "4004913[1,1] = -402"},
         {befund("GewSt_40485", "4004913[1,1]")}, regeln},
        {"line 84, a total without itemised amounts", {"4001401[1,1] = X", "4004913[1,1] = 1001"}, {}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// One rule guards both loss amounts, 4009701 and 4004801, and reports at 4009701 even when only
// 4004801 is filled. Legal forms 22 and 12 are refused, 35 and 91 pass, and without a legal form
// nothing is reported although both amounts are there.
TEST(RegelnWeitereAngaben, LossesOfLines91And92OnlyForCorporations) {
    const std::vector<std::string> regeln = {"GewSt_2018_40488"};
    // clang-format off
    const RegelFall faelle[] = {
        {"line 91, limited partnership", {"4009701[1,1] = 100", "4000501[1,1] = 22"},
         {befund("GewSt_2018_40488", "4009701[1,1]")}, regeln, {"4009701[1,1]", "4004801[1,1]", "4000501[1,1]"},
         {befund("GewSt_2018_40488", "4009701[1,1]")}},
        {"line 92, sole proprietor", {"4004801[1,1] = 100", "4000501[1,1] = 12"},
         {befund("GewSt_2018_40488", "4009701[1,1]")}, regeln},
        {"line 91, limited-liability company", {"4009701[1,1] = 100", "4000501[1,1] = 35"}, {}, regeln},
        {"line 92, foreign corporation", {"4004801[1,1] = 100", "4000501[1,1] = 91"}, {}, regeln},
        {"without legal form", {"4009701[1,1] = 100", "4004801[1,1] = 100"}, {}, regeln},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

}  // namespace

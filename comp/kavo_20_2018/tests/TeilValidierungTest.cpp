// The partial validation, recorded: the checker chosen by the rule kind, the
// preliminary pass before the chosen pass, the rules of each requested field
// with the occurrence's index vector, and the failures that end the call.

#include "kavo_20_2018/TVCheck_kavo_20_2018.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "AufzeichnenderLauf.h"
#include "kavo_20_2018/GenerierteTabellen.h"

namespace {

using namespace kavo_20_2018;
using kavo_20_2018_test::Aufruf;
using kavo_20_2018_test::AufzeichnenderLauf;
using kavo_20_2018_test::RegelFehler;
using tamrinrules_37_0::RtInternalIdentifier;

// The interne Feldnummer by unique name, as the metadata view answers it.
int feldnummer(const std::string& name) {
    // The position in feldTabelle is itself the number handed to the checkers, so the order of
    // that table matters.
    for (std::size_t n = 0; n < anzahlFelder; ++n)
        if (name == feldTabelle[n].uniqueName) return static_cast<int>(n);
    // The exception passes through laufeTeilValidierung unchanged; the test of an unknown field
    // compares this text.
    throw std::invalid_argument("Feld <" + name + "> in Regelmenge nicht definiert");
}

struct Feld {
    std::string name;
    std::vector<int> indizes;
};

// The map sorts by name, so the order in which a test lists its fields is lost and rules run in
// name order within a pass. Of two entries with the same name emplace keeps the first.
std::map<std::string, RtInternalIdentifier> felder(const std::vector<Feld>& liste) {
    std::map<std::string, RtInternalIdentifier> out;
    for (const Feld& f : liste) out.emplace(f.name, RtInternalIdentifier(f.name, f.indizes, -2));
    return out;
}

// Rule kind 0 runs errors, 1 hints and 2 both, and the preliminary pass comes first for each. It
// covers all requested fields before the chosen pass begins: 4000401 sorts before 4001507, yet
// vk_vk4001507_req runs ahead of GewSt_2018_40111. Rules receive the index vector as requested,
// even {1, 0}.
TEST(TeilValidierung, EachRequestedFieldRunsItsRulesWithTheOccurrencesIndexVector) {
    struct Fall {
        const char* name;
        int regelart;
        std::vector<Feld> felder;
        std::vector<Aufruf> aufrufe;
    };
    // clang-format off
    const Fall faelle[] = {
        {"nothing requested", 0, {}, {}},
        {"hints: preliminary pass, then the hint", 1, {{"4004004", {1, 1}}, {"4001506", {1, 1}}},
         {{"vk_vk4001506_req", {1, 1}}, {"GewSt_2018_40359", {1, 1}}}},
        {"all: no error rule on 92, then its hint", 2, {{"4004004", {1, 1}}}, {{"GewSt_2018_40359", {1, 1}}}},
        {"errors of 353 in order", 0, {{"4062301", {3, 1}}},
         {{"SIG_40680", {3, 1}}, {"SIG_40681", {3, 1}}, {"SIG_40682", {3, 1}}, {"SIG_40683", {3, 1}}}},
        {"a global and two per-instance rules of the full run", 0, {{"4000401", {1, 1}}},
         {{"GewSt_2018_40111", {1, 1}}, {"GewSt_2018_40112", {1, 1}}, {"GewSt_2018_40113", {1, 1}}}},
        {"all: errors before the hint of the same field", 2, {{"4044002", {2, 1}}},
         {{"OHG_2018_40813", {2, 1}}, {"OHG_2018_40814", {2, 1}}, {"OHG_2018_40815", {2, 1}}}},
        {"preliminary rules before any error rule", 0, {{"4000401", {1, 1}}, {"4001507", {1, 0}}},
         {{"vk_vk4001507_req", {1, 0}}, {"GewSt_2018_40111", {1, 1}}, {"GewSt_2018_40112", {1, 1}},
          {"GewSt_2018_40113", {1, 1}}}},
        {"hints: an error-only field runs nothing", 1, {{"4000401", {1, 1}}}, {}},
        {"errors: the hint field runs nothing", 0, {{"4048201", {1, 1}}}, {}},
        {"a field without rules", 2, {{"Erstelldatum", {1, 1}}}, {}},
    };
    // clang-format on
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        AufzeichnenderLauf lauf;
        laufeTeilValidierung(lauf, nullptr, f.regelart, felder(f.felder), feldnummer);
        EXPECT_EQ(f.aufrufe, lauf.aufrufe);
        // Choosing and calling the rules must not itself probe the data; the recorder would have
        // noted it.
        EXPECT_TRUE(lauf.proben.empty());
    }
}

TEST(TeilValidierung, TimingLinesNameTheFirstIndexOfTheOccurrence) {
    AufzeichnenderLauf lauf;
    laufeTeilValidierung(lauf, nullptr, 0, felder({{"4062301", {3, 1}}}), feldnummer);
    // Four rules with three events each make 12. The log line closes each group, so positions 2
    // and 11 hold those of the first and last rule. The 3 after the rule name is the first element
    // of {3, 1}.
    ASSERT_EQ(12u, lauf.ereignisse.size());
    EXPECT_EQ("log SIG_40680 3 1", lauf.ereignisse[2]);
    EXPECT_EQ("log SIG_40683 3 4", lauf.ereignisse[11]);
}

// Field 4001506 has a preliminary rule, so an empty event list proves that the kind is checked
// before even that pass starts.
TEST(TeilValidierung, AnUnknownRuleKindIsRefusedBeforeAnyRule) {
    for (int regelart : {3, -1}) {
        SCOPED_TRACE(regelart);
        AufzeichnenderLauf lauf;
        try {
            laufeTeilValidierung(lauf, nullptr, regelart, felder({{"4001506", {1, 1}}}), feldnummer);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // The std::string on the left makes this compare the text and not two pointers.
            EXPECT_EQ("Regelart " + std::to_string(regelart) + " wird nicht unterstuetzt.", e.what());
        }
        EXPECT_TRUE(lauf.ereignisse.empty());
    }
}

TEST(TeilValidierung, AnUnknownFieldEndsTheCallAndTheRulesAlreadyRunStay) {
    AufzeichnenderLauf lauf;
    try {
        // Field numbers are looked up as a pass reaches each field, not all beforehand. 4001506
        // sorts first and its preliminary rule has run when 4999999 is refused; nothing is undone.
        laufeTeilValidierung(lauf, nullptr, 2, felder({{"4001506", {1, 1}}, {"4999999", {1, 1}}}), feldnummer);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ("Feld <4999999> in Regelmenge nicht definiert", e.what());
    }
    EXPECT_EQ((std::vector<Aufruf>{{"vk_vk4001506_req", {1, 1}}}), lauf.aufrufe);
}

TEST(TeilValidierung, AnExceptionLeavingARuleEndsTheCall) {
    AufzeichnenderLauf lauf;
    // The recorder notes a call before it throws, so SIG_40681 is itself in the expected list,
    // while SIG_40682 and SIG_40683 are not reached.
    lauf.wirftBei = "SIG_40681";
    EXPECT_THROW(laufeTeilValidierung(lauf, nullptr, 0, felder({{"4062301", {1, 1}}, {"4062201", {1, 1}}}), feldnummer),
                 RegelFehler);
    // The map's order puts 4062201 first; the rules of 4062301 stop at the throw.
    EXPECT_EQ((std::vector<Aufruf>{{"SIG_40666", {1, 1}}, {"SIG_40680", {1, 1}}, {"SIG_40681", {1, 1}}}), lauf.aufrufe);
}

TEST(TeilValidierung, CombinedCheckerRunsErrorsThenHintsAndPassesItsDispatcherToBothParts) {
    TVCheckAlle_kavo_20_2018 alle;
    EXPECT_EQ(nullptr, alle.getFehler().getDispatcher());
    int platz = 0;
    // The address of an int is enough to compare pointers. Nothing may be called through it.
    R_kavo_20_2018* dispatcher = reinterpret_cast<R_kavo_20_2018*>(&platz);
    alle.setDispatcher(dispatcher);
    EXPECT_EQ(dispatcher, alle.getDispatcher());
    EXPECT_EQ(dispatcher, alle.getFehler().getDispatcher());
    EXPECT_EQ(dispatcher, alle.getHinweis().getDispatcher());

    AufzeichnenderLauf lauf;
    // Calls the checker directly with a field number, so no preliminary pass is involved. Number
    // 219 yields the same three rules as field 4044002 under rule kind 2.
    alle.check(lauf, 219, {4, 1});
    EXPECT_EQ((std::vector<Aufruf>{{"OHG_2018_40813", {4, 1}}, {"OHG_2018_40814", {4, 1}}, {"OHG_2018_40815", {4, 1}}}),
              lauf.aufrufe);
}

TEST(TeilValidierung, CheckersRunNothingForNumbersOutsideTheFieldTable) {
    TVCheckFehler_kavo_20_2018 fehler;
    TVCheckHinweis_kavo_20_2018 hinweis;
    TVCheckPreliminary_kavo_20_2018 vorab;
    TVCheckAlle_kavo_20_2018 alle;
    AufzeichnenderLauf lauf;
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    for (int nummer : {-1, 354, 100000, -2147483647 - 1}) {
        // The vector type is spelled out because the four addresses have different types and a
        // bare brace list could not be deduced.
        for (TVCheck_kavo_20_2018* c : std::vector<TVCheck_kavo_20_2018*>{&fehler, &hinweis, &vorab, &alle})
            c->check(lauf, nummer, {1, 1});
    }
    EXPECT_TRUE(lauf.ereignisse.empty());
}

}  // namespace

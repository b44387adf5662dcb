// The dispatcher's walk over its rule lists, recorded: instance loops and
// probes, the order of the rule kinds, the timing of each call, the refusal
// of an unknown rule kind and the end of the walk at an exception.

#include "kavo_20_2018/RegelLauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "AufzeichnenderLauf.h"

namespace {

using namespace kavo_20_2018;
using kavo_20_2018_test::Aufruf;
using kavo_20_2018_test::AufzeichnenderLauf;
using kavo_20_2018_test::erwartet;
using kavo_20_2018_test::RegelFehler;

// Throws for an unknown name, so a mistyped form stops the test instead of letting it compare
// empty lists.
const Formgruppe& gruppe(const std::string& vordruck) {
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g)
        if (vordruck == formgruppen[g].vordruck) return formgruppen[g];
    throw std::logic_error("no form group " + vordruck);
}

// Gives a call a form that can be sorted, for comparing two runs whose calls come in different
// orders.
std::string text(const Aufruf& a) {
    std::ostringstream os;
    os << a;
    return os.str();
}

void anhaengen(std::vector<Aufruf>& ziel, const std::vector<Aufruf>& teil) {
    ziel.insert(ziel.end(), teil.begin(), teil.end());
}

TEST(RegelLauf, FormInstancesWithGapsRunInAscendingOrderAndEveryNumberUpToTheMaximumIsProbed) {
    AufzeichnenderLauf lauf;
    // vorhanden holds a set, so the order written here has no meaning; the walk has to come to 1,
    // 5 and 7.
    lauf.vorhanden["OHG"] = {7, 1, 5};
    laufeRegeln(lauf, 0);

    std::vector<Aufruf> ohg;
    // All error rules of one instance come before those of the next; the gaps at 2 to 4 and at 6
    // add no calls.
    for (long i : {1L, 5L, 7L}) anhaengen(ohg, erwartet(gruppe("OHG").fehler, {i}));
    EXPECT_EQ(ohg, lauf.aufrufeAus(gruppe("OHG").fehler));

    std::vector<long> proben;
    for (const auto& p : lauf.proben)
        if (p.first == "OHG") proben.push_back(p.second);
    // The highest OHG instance is 99999 and probing starts at 0, which makes 100000 probes. The
    // size has to be asserted before the loop indexes the vector.
    ASSERT_EQ(100000u, proben.size());
    // No instance 0 is present, yet the walk goes on past that probe. ASSERT stops at the first
    // wrong number instead of reporting every later one.
    for (long i = 0; i < 100000; ++i) ASSERT_EQ(i, proben[i]);
}

TEST(RegelLauf, AFormWithoutInstancesIsProbedOnceAndItsRulesDoNotRun) {
    AufzeichnenderLauf lauf;
    lauf.vorhanden["GewSt1A"] = {1};
    laufeRegeln(lauf, 2);
    // Rule kind 2 is used so that both lists of these forms could have run; one probe each is all
    // they may get.
    for (const char* v : {"OHG", "BEG", "SIG_GewSt", "Vorsatzdat"}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(1u, lauf.probenFuer(v));
        EXPECT_TRUE(lauf.aufrufeAus(gruppe(v).fehler).empty());
        EXPECT_TRUE(lauf.aufrufeAus(gruppe(v).hinweise).empty());
    }
    // The counter-check: a form that has an instance does run in the same walk, so the empty
    // results above do not come from a walk that did nothing.
    EXPECT_EQ(erwartet(gruppe("GewSt1A").fehler, {1}), lauf.aufrufeAus(gruppe("GewSt1A").fehler));
}

TEST(RegelLauf, InstancesAboveTheGroupsMaximumAreNeverVisitedButTheGlobalRulesStillRun) {
    struct Fall {
        const char* vordruck;
        std::set<long> vorhanden;
        std::vector<long> besucht;
    };
    // Each row gives the form, the instances present and those that must be visited. BEG ends at
    // 99, so of 99 and 100 only 99 is visited; GewSt1A ends at 1, so a lone instance 2 is not
    // reached.
    const Fall faelle[] = {
        {"BEG", {100}, {}},   {"BEG", {99, 100}, {99}},     {"GewSt1A", {1, 2}, {1}},
        {"GewSt1A", {2}, {}}, {"SIG_GewSt", {3, 250}, {3}}, {"Vorsatzdat", {1, 2}, {1}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.vordruck);
        AufzeichnenderLauf lauf;
        lauf.vorhanden[f.vordruck] = f.vorhanden;
        laufeRegeln(lauf, 0);
        std::vector<Aufruf> besucht;
        for (long i : f.besucht) anhaengen(besucht, erwartet(gruppe(f.vordruck).fehler, {i}));
        EXPECT_EQ(besucht, lauf.aufrufeAus(gruppe(f.vordruck).fehler));
        EXPECT_EQ(erwartet(globaleFehlerRegeln, {0}), lauf.aufrufeAus(globaleFehlerRegeln));
        // Numbers 0 up to the maximum are probed, which is 100 probes for BEG and 2 for GewSt1A,
        // even where the only instance present lies above the maximum.
        EXPECT_EQ(static_cast<std::size_t>(gruppe(f.vordruck).hoechsteInstanz + 1), lauf.probenFuer(f.vordruck));
    }
}

TEST(RegelLauf, HintRunCallsExactlyTheHintRulesAndProbesOnlyFormsWithHintRules) {
    AufzeichnenderLauf lauf;
    lauf.vorhanden = {{"GewSt1A", {1}}, {"OHG", {1, 2}}, {"BEG", {1}}, {"Vorsatzdat", {1}}, {"SIG_GewSt", {1}}};
    laufeRegeln(lauf, 1);
    // The global hints come first with instance 0, then the groups in running order. Comparing the
    // whole log also catches an error rule called by mistake.
    std::vector<Aufruf> erwartetesProtokoll = erwartet(globaleHinweisRegeln, {0});
    anhaengen(erwartetesProtokoll, erwartet(gruppe("GewSt1A").hinweise, {1}));
    for (long i : {1L, 2L}) anhaengen(erwartetesProtokoll, erwartet(gruppe("OHG").hinweise, {i}));
    // Without this, an empty OHG hint list would let the loop over its two instances add nothing
    // and prove nothing.
    ASSERT_FALSE(gruppe("OHG").hinweise.empty());
    EXPECT_EQ(erwartetesProtokoll, lauf.aufrufe);
    // These three forms have an instance but no hint rules, so not even the first probe is due.
    // GewSt1A is probed with 0 and 1.
    EXPECT_EQ(0u, lauf.probenFuer("Vorsatzdat"));
    EXPECT_EQ(0u, lauf.probenFuer("BEG"));
    EXPECT_EQ(0u, lauf.probenFuer("SIG_GewSt"));
    EXPECT_EQ(2u, lauf.probenFuer("GewSt1A"));
}

TEST(RegelLauf, RunOfAllRulesPutsErrorsBeforeHintsGloballyAndPerInstance) {
    AufzeichnenderLauf lauf;
    lauf.vorhanden = {{"Vorsatzdat", {1}}, {"GewSt1A", {1}}, {"OHG", {2, 4}}, {"BEG", {1}}, {"SIG_GewSt", {1}}};
    laufeRegeln(lauf, 2);

    // Both global lists run before the first form. From there on the order is that of the form
    // groups, whatever the order in which the instances were entered above.
    std::vector<Aufruf> soll = erwartet(globaleFehlerRegeln, {0});
    anhaengen(soll, erwartet(globaleHinweisRegeln, {0}));
    anhaengen(soll, erwartet(gruppe("Vorsatzdat").fehler, {1}));
    anhaengen(soll, erwartet(gruppe("GewSt1A").fehler, {1}));
    anhaengen(soll, erwartet(gruppe("GewSt1A").hinweise, {1}));
    // Errors and hints alternate per instance: the hints of instance 2 come before the errors of
    // instance 4.
    for (long i : {2L, 4L}) {
        anhaengen(soll, erwartet(gruppe("OHG").fehler, {i}));
        anhaengen(soll, erwartet(gruppe("OHG").hinweise, {i}));
    }
    // BEG and SIG_GewSt, like Vorsatzdat, have no hint rules, so only their error lists are
    // expected.
    anhaengen(soll, erwartet(gruppe("BEG").fehler, {1}));
    anhaengen(soll, erwartet(gruppe("SIG_GewSt").fehler, {1}));
    EXPECT_EQ(soll, lauf.aufrufe);

    // The same calls as the error run and the hint run together.
    AufzeichnenderLauf fehler, hinweise;
    fehler.vorhanden = hinweise.vorhanden = lauf.vorhanden;
    laufeRegeln(fehler, 0);
    laufeRegeln(hinweise, 1);
    std::vector<std::string> getrennt, gemeinsam;
    for (const auto* liste : {&fehler.aufrufe, &hinweise.aufrufe, &lauf.aufrufe})
        for (const Aufruf& a : *liste) (liste == &lauf.aufrufe ? gemeinsam : getrennt).push_back(text(a));
    // The combined run interleaves what the separate runs give one after the other, so only the
    // sorted logs can agree. Sorting keeps duplicates, and a call made twice or left out still
    // shows.
    std::sort(getrennt.begin(), getrennt.end());
    std::sort(gemeinsam.begin(), gemeinsam.end());
    EXPECT_EQ(getrennt, gemeinsam);
}

TEST(RegelLauf, AnUnknownRuleKindIsRefusedBeforeAnyRuleOrProbe) {
    for (int regelart : {3, -1, 7, 2147483647}) {
        SCOPED_TRACE(regelart);
        AufzeichnenderLauf lauf;
        // With an instance present, a walk that started in spite of the bad rule kind would leave
        // calls and probes behind.
        lauf.vorhanden["GewSt1A"] = {1};
        try {
            laufeRegeln(lauf, regelart);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // The message must name the number as passed, including a negative one.
            EXPECT_EQ("Regelart " + std::to_string(regelart) + " wird nicht unterstuetzt.", e.what());
        }
        EXPECT_TRUE(lauf.aufrufe.empty());
        EXPECT_TRUE(lauf.proben.empty());
    }
    EXPECT_STREQ("Regelart 3 wird nicht unterstuetzt.", regelartNichtUnterstuetzt(3).what());
}

TEST(RegelLauf, PreliminaryRulesRunOnceWithInstanceZeroAndEachCallIsTimed) {
    AufzeichnenderLauf lauf;
    laufeVorabRegeln(lauf);
    std::vector<std::string> soll;
    int k = 0;
    for (const RegelEintrag* r : vorabRegeln) {
        const std::string id = r->id;
        // Three events per rule: the clock is read, the rule is called, the timing line is
        // written. The line ends with the instance, 0 here, and a number that rises by one per
        // call, so the second rule gives "log <id> 0 2".
        soll.insert(soll.end(), {"jetzt", "rufe " + id, "log " + id + " 0 " + std::to_string(++k)});
    }
    // Two empty lists would also be equal, so the table must be shown to hold rules.
    ASSERT_FALSE(soll.empty());
    EXPECT_EQ(soll, lauf.ereignisse);
    EXPECT_EQ(erwartet(vorabRegeln, {0}), lauf.aufrufe);
}

TEST(RegelLauf, EveryRuleCallOfAFullRunHasOneTimingLineWithItsInstanceNumber) {
    AufzeichnenderLauf lauf;
    lauf.vorhanden = {{"GewSt1A", {1}}, {"OHG", {5}}};
    laufeRegeln(lauf, 2);
    // Call k owns the events 3k to 3k + 2; the third call (k = 2) has 6, 7 and 8, and its timing
    // line ends in 3. The size check keeps these indices in range.
    ASSERT_EQ(3 * lauf.aufrufe.size(), lauf.ereignisse.size());
    for (std::size_t k = 0; k < lauf.aufrufe.size(); ++k) {
        const Aufruf& a = lauf.aufrufe[k];
        SCOPED_TRACE(a.id);
        EXPECT_EQ("jetzt", lauf.ereignisse[3 * k]);
        EXPECT_EQ("rufe " + a.id, lauf.ereignisse[3 * k + 1]);
        EXPECT_EQ("log " + a.id + " " + std::to_string(a.instanzen[0]) + " " + std::to_string(k + 1),
                  lauf.ereignisse[3 * k + 2]);
    }
    const RegelListe& ohg = gruppe("OHG").hinweise;
    ASSERT_FALSE(ohg.empty());
    // BEG and SIG_GewSt have no instance here, so the last call of the run is the last OHG hint
    // rule, with instance 5, and its number equals the count of all calls.
    EXPECT_EQ("log " + std::string(ohg.eintraege[ohg.anzahl - 1]->id) + " 5 " + std::to_string(lauf.aufrufe.size()),
              lauf.ereignisse.back());
}

TEST(RegelLauf, AnExceptionLeavingARuleEndsTheWalkWithoutItsTimingLine) {
    AufzeichnenderLauf lauf;
    lauf.vorhanden = {{"GewSt1A", {1}}, {"OHG", {1}}};
    // Guards the index 7 used next, which is the eighth rule of the list.
    ASSERT_LT(7u, globaleFehlerRegeln.anzahl);
    lauf.wirftBei = globaleFehlerRegeln.eintraege[7]->id;
    EXPECT_THROW(laufeRegeln(lauf, 0), RegelFehler);
    ASSERT_FALSE(lauf.aufrufe.empty());
    EXPECT_EQ(lauf.wirftBei, lauf.aufrufe.back().id);
    // The throwing rule is counted among the eight calls, because its call is recorded before the
    // exception leaves it.
    EXPECT_EQ(8u, lauf.aufrufe.size());
    EXPECT_EQ("rufe " + lauf.wirftBei, lauf.ereignisse.back());
    // The global rules run before any form is probed, so an exception there ends the walk without
    // a single probe.
    EXPECT_TRUE(lauf.proben.empty());
}

TEST(RegelLauf, AnEmptyInstanceVectorIsTimedAsInstanceZero) {
    AufzeichnenderLauf lauf;
    // Calls the timing function directly, since the walks tested above pass at least one instance
    // number. With no first element to read, the line must show instance 0; the 1 after it marks
    // the first call.
    rufeZeitgemessen(lauf, *vorabRegeln.eintraege[0], std::vector<long>());
    EXPECT_EQ("log " + std::string(vorabRegeln.eintraege[0]->id) + " 0 1", lauf.ereignisse.back());
}

}  // namespace

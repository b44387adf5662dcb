// The rule tables of the dispatcher: the rule set's totals, every rule once
// in the list of its kind, run and form in running order, the form groups
// with the highest instance they probe, and every rule tied to the field it
// reports at, in its partial-check order.

#include "kavo_20_2018/RegelTabellen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AufzeichnenderLauf.h"
#include "kavo_20_2018/GenerierteTabellen.h"
#include "kavo_20_2018/TVCheck_kavo_20_2018.h"

namespace {

using namespace kavo_20_2018;
using kavo_20_2018_test::ids;

// Collects the lists of the full run: three global ones and two for each form group, empty ones
// included. The per-field lists are left out, because they hold the same rules a second time and
// would double every count.
std::vector<const RegelListe*> alleListen() {
    std::vector<const RegelListe*> listen = {&vorabRegeln, &globaleFehlerRegeln, &globaleHinweisRegeln};
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) {
        listen.push_back(&formgruppen[g].fehler);
        listen.push_back(&formgruppen[g].hinweise);
    }
    return listen;
}

long maxIndexDesContainers(const std::string& pfad) {
    // The table ends with an entry whose pathName is null. The result -1 for an unknown path
    // matches no group maximum, so a missing container makes the comparison fail.
    for (const tamrinrules_37_0::MetaContainerEintrag* c = containerTabelle; c->pfadName; ++c)
        if (pfad == c->pfadName) return c->maxIndex;
    return -1;
}

TEST(RegelTabellen, EveryRuleOnceWithItsKind) {
    ASSERT_EQ(324u, anzahlRegeln);
    std::set<std::string> gesehen;
    std::map<RegelArt, int> jeArt;
    for (std::size_t i = 0; i < anzahlRegeln; ++i) {
        // insert reports false for an id seen before, which names the duplicate in the failure.
        EXPECT_TRUE(gesehen.insert(regelEintraege[i].id).second) << regelEintraege[i].id;
        ++jeArt[regelEintraege[i].art];
    }
    // The three counts add up to the total: 318 + 4 + 2 = 324. A kind that does not occur at all
    // would be read as 0, since the map creates the entry on access.
    EXPECT_EQ(318, jeArt[RegelArt::Fehler]);
    EXPECT_EQ(4, jeArt[RegelArt::Hinweis]);
    EXPECT_EQ(2, jeArt[RegelArt::Vorab]);
}

TEST(RegelTabellen, ListsHoldEveryRuleExactlyOnceAndOnlyTheirKind) {
    // Counts entries by address, so a list must point at the table's own entry and not at a copy
    // with the same id.
    std::map<const RegelEintrag*, int> vorkommen;
    for (const RegelListe* liste : alleListen())
        for (const RegelEintrag* r : *liste) ++vorkommen[r];
    // Two checks work together: a rule missing from the lists makes the map too small, and a rule
    // listed twice gets the count 2.
    ASSERT_EQ(anzahlRegeln, vorkommen.size());
    for (const auto& v : vorkommen) EXPECT_EQ(1, v.second) << v.first->id;

    for (const RegelEintrag* r : vorabRegeln) EXPECT_EQ(RegelArt::Vorab, r->art) << r->id;
    for (const RegelEintrag* r : globaleFehlerRegeln) EXPECT_EQ(RegelArt::Fehler, r->art) << r->id;
    for (const RegelEintrag* r : globaleHinweisRegeln) EXPECT_EQ(RegelArt::Hinweis, r->art) << r->id;
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) {
        for (const RegelEintrag* r : formgruppen[g].fehler) {
            EXPECT_EQ(RegelArt::Fehler, r->art) << r->id;
            // In a group's list the form has to match as well as the kind, because the walk passes
            // the instance numbers of the group's form to these rules.
            EXPECT_STREQ(formgruppen[g].vordruck, r->vordruck) << r->id;
        }
        for (const RegelEintrag* r : formgruppen[g].hinweise) {
            EXPECT_EQ(RegelArt::Hinweis, r->art) << r->id;
            EXPECT_STREQ(formgruppen[g].vordruck, r->vordruck) << r->id;
        }
    }
}

TEST(RegelTabellen, FormGroupsInRunningOrderProbeUpToTheFormsMaximumInstanceCount) {
    const std::vector<std::pair<std::string, long>> erwartet = {
        {"Vorsatzdat", 1}, {"GewSt1A", 1}, {"OHG", 99999}, {"BEG", 99}, {"SIG_GewSt", 99}};
    // Holds the names as std::string, so the comparison at the end looks at their characters and
    // not at pointers; as a vector it also checks the running order.
    std::vector<std::pair<std::string, long>> gruppen;
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) {
        const Formgruppe& gruppe = formgruppen[g];
        SCOPED_TRACE(gruppe.vordruck);
        gruppen.emplace_back(gruppe.vordruck, gruppe.hoechsteInstanz);
        // The limit is stated twice, in the group and in the container table under the form's
        // path, such as "/BEG", and both must change together.
        EXPECT_EQ(maxIndexDesContainers(std::string("/") + gruppe.vordruck), gruppe.hoechsteInstanz);
        EXPECT_FALSE(gruppe.fehler.empty() && gruppe.hinweise.empty());
    }
    EXPECT_EQ(erwartet, gruppen);
}

// Each form's global error rules run in one block; a form without a form
// group (EMU_B) has all its rules there.
TEST(RegelTabellen, GlobalErrorRulesRunFormByForm) {
    // Notes a form whenever it differs from the one before. Rules of the forms A, A, B, A give the
    // blocks A, B, A: three blocks but only two forms, which is how a split form shows.
    std::vector<std::string> bloecke;
    for (const RegelEintrag* r : globaleFehlerRegeln)
        if (bloecke.empty() || bloecke.back() != r->vordruck) bloecke.push_back(r->vordruck);
    std::set<std::string> formen(bloecke.begin(), bloecke.end());
    EXPECT_EQ(formen.size(), bloecke.size()) << "a form's global rules are split";
    EXPECT_EQ(1u, formen.count("EMU_B"));
}

// Each list is the rows of regeln.tsv of one kind, run and (per instance)
// form, in file order.
TEST(RegelTabellen, EveryListIsTheRowsOfItsKindRunAndFormInFileOrder) {
    std::map<std::string, const RegelEintrag*> eintrag;
    for (std::size_t i = 0; i < anzahlRegeln; ++i) eintrag[regelEintraege[i].id] = &regelEintraege[i];
    // Indexed with the numeric value of RegelArt, so the order of the names has to follow the
    // enumerators.
    const char* const artName[] = {"fehler", "hinweis", "vorab"};
    std::ifstream datei(std::string(KAVO_RULE_TABLES_DIR) + "/regeln.tsv");
    ASSERT_TRUE(datei.good());
    std::map<std::string, std::vector<std::string>> erwartet;  // "art lauf [vordruck]" -> ids
    std::string zeile;
    std::getline(datei, zeile);
    // Reads the header row away, so that the loop starts with the first rule, and pins the columns
    // that the splitting at the tab relies on.
    ASSERT_EQ("id\tlauf", zeile);
    while (std::getline(datei, zeile)) {
        const std::string id = zeile.substr(0, zeile.find('\t'));
        const std::string lauf = zeile.substr(zeile.find('\t') + 1);
        // Must come before the access below: for an unknown id, operator[] would insert a null
        // pointer that is then dereferenced.
        ASSERT_EQ(1u, eintrag.count(id)) << id;
        const RegelEintrag& r = *eintrag[id];
        // An error rule of OHG with the run "instanz" gets the key "fehler instanz OHG", one with
        // the run "global" just "fehler global". Appending the ids under each key keeps the file
        // order.
        erwartet[artName[static_cast<int>(r.art)] + (" " + lauf) +
                 (lauf == "instanz" ? " " + std::string(r.vordruck) : "")]
            .push_back(id);
    }
    std::map<std::string, std::vector<std::string>> tabellen = {
        {"vorab global", ids(vorabRegeln)},
        {"fehler global", ids(globaleFehlerRegeln)},
        {"hinweis global", ids(globaleHinweisRegeln)},
    };
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) {
        const std::string vordruck = formgruppen[g].vordruck;
        // Empty lists are left out because the expected map has keys only for rows that exist; an
        // empty entry here would make the maps differ.
        if (!formgruppen[g].fehler.empty()) tabellen["fehler instanz " + vordruck] = ids(formgruppen[g].fehler);
        if (!formgruppen[g].hinweise.empty()) tabellen["hinweis instanz " + vordruck] = ids(formgruppen[g].hinweise);
    }
    // Compares keys and id sequences at once, so a row whose combination of kind, run and form has
    // no list fails as well.
    EXPECT_EQ(erwartet, tabellen);
}

// Every rule is in the list of its kind of the field it reports at, and in
// no other field's lists.
TEST(RegelTabellen, EachRuleIsTiedToTheFieldItReportsAtAndEveryNumberNamesItsField) {
    // Row n of feldRegeln belongs to row n of feldTabelle, and the loop below indexes both with
    // the same number.
    ASSERT_EQ(anzahlFelder, anzahlFeldRegeln);
    std::map<const RegelEintrag*, int> vorkommen;
    for (std::size_t n = 0; n < anzahlFeldRegeln; ++n) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(feldTabelle[n].uniqueName, feldRegeln[n].name);
        for (const RegelListe* liste : {&feldRegeln[n].fehler, &feldRegeln[n].hinweise, &feldRegeln[n].vorab})
            for (const RegelEintrag* r : *liste) ++vorkommen[r];
    }
    // Each rule must turn up under some field; the loop below then checks that it is the right one
    // and the only one.
    EXPECT_EQ(anzahlRegeln, vorkommen.size());

    for (std::size_t i = 0; i < anzahlRegeln; ++i) {
        const RegelEintrag& r = regelEintraege[i];
        SCOPED_TRACE(r.id);
        // The sign is checked before the cast, which would turn a negative number into a huge one;
        // both assertions keep the table accesses below in range.
        ASSERT_GE(r.interneFeldnummer, 0);
        ASSERT_LT(static_cast<std::size_t>(r.interneFeldnummer), anzahlFeldRegeln);
        EXPECT_STREQ(feldTabelle[r.interneFeldnummer].uniqueName, r.feld);
        int gefunden = 0;
        // Adds 1 for each element that is this very entry. Finding it once under its own field,
        // with a total of one over all fields, leaves no room for it in another field's lists.
        for (const RegelEintrag* e : regelnDesFeldes(r.art, r.interneFeldnummer)) gefunden += e == &r;
        EXPECT_EQ(1, gefunden);
        EXPECT_EQ(1, vorkommen[&r]);
    }
}

// A field's rules of one kind run in the order of teilvalidierung.tsv where
// it lists the field, otherwise in running order; a number that names no
// field has no rules.
TEST(RegelTabellen, RulesOfAFieldInTheirPartialCheckOrder) {
    std::map<std::string, std::vector<std::string>> eigeneFolge;
    std::ifstream datei(std::string(KAVO_RULE_TABLES_DIR) + "/teilvalidierung.tsv");
    ASSERT_TRUE(datei.good());
    std::string zeile;
    std::getline(datei, zeile);
    ASSERT_EQ("name\tregeln", zeile);
    while (std::getline(datei, zeile)) {
        std::istringstream liste(zeile.substr(zeile.find('\t') + 1));
        // The entry is created even when the row names no rules, and such a field is then expected
        // to have none, instead of falling back to the running order.
        std::vector<std::string>& folge = eigeneFolge[zeile.substr(0, zeile.find('\t'))];
        for (std::string id; std::getline(liste, id, ',');) folge.push_back(id);
    }
    // An empty file would send every field down the fallback branch and leave the special orders
    // untested.
    EXPECT_FALSE(eigeneFolge.empty());
    for (std::size_t n = 0; n < anzahlFeldRegeln; ++n) {
        const char* name = feldRegeln[n].name;
        SCOPED_TRACE(name);
        auto folge = eigeneFolge.find(name);
        for (RegelArt art : {RegelArt::Fehler, RegelArt::Hinweis, RegelArt::Vorab}) {
            std::vector<std::string> soll;
            // A row mixes the kinds, so each kind picks its own rules and keeps their order: from
            // "b,a,c" with a as a hint, the errors are b, c and the hints a. A rule that reports
            // at the field but is missing from its row makes the test fail.
            if (folge != eigeneFolge.end()) {
                for (const std::string& id : folge->second)
                    for (std::size_t i = 0; i < anzahlRegeln; ++i)
                        if (id == regelEintraege[i].id && regelEintraege[i].art == art) soll.push_back(id);
            } else {
                // Fields without a row take their rules in the order of the rule table, selected
                // by field number.
                for (std::size_t i = 0; i < anzahlRegeln; ++i)
                    if (regelEintraege[i].art == art &&
                        static_cast<std::size_t>(regelEintraege[i].interneFeldnummer) == n)
                        soll.push_back(regelEintraege[i].id);
            }
            EXPECT_EQ(soll, ids(regelnDesFeldes(art, static_cast<int>(n))));
        }
    }
    // The number of fields is the first number past the end. It, the negative numbers and the int
    // limits must all yield an empty list, not an access outside the table.
    for (int nummer : {-1, static_cast<int>(anzahlFeldRegeln), INT_MAX, INT_MIN})
        for (RegelArt art : {RegelArt::Fehler, RegelArt::Hinweis, RegelArt::Vorab})
            EXPECT_TRUE(regelnDesFeldes(art, nummer).empty()) << nummer;
}

}  // namespace

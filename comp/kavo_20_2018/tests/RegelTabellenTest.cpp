// The rule tables of the dispatcher: every rule once with its kind and form,
// the lists in their running order, the form groups with the highest
// instance they probe, and the rules of each interne Feldnummer.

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

std::vector<const RegelListe*> alleListen() {
    std::vector<const RegelListe*> listen = {&vorabRegeln, &globaleFehlerRegeln, &globaleHinweisRegeln};
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) {
        listen.push_back(&formgruppen[g].fehler);
        listen.push_back(&formgruppen[g].hinweise);
    }
    return listen;
}

long maxIndexDesContainers(const std::string& pfad) {
    for (const tamrinrules_37_0::MetaContainerEintrag* c = containerTabelle; c->pfadName; ++c)
        if (pfad == c->pfadName) return c->maxIndex;
    return -1;
}

TEST(RegelTabellen, EveryRuleOnceWithItsKind) {
    ASSERT_EQ(324u, anzahlRegeln);
    std::set<std::string> gesehen;
    std::map<RegelArt, int> jeArt;
    for (std::size_t i = 0; i < anzahlRegeln; ++i) {
        EXPECT_TRUE(gesehen.insert(regelEintraege[i].id).second) << regelEintraege[i].id;
        ++jeArt[regelEintraege[i].art];
    }
    EXPECT_EQ(318, jeArt[RegelArt::Fehler]);
    EXPECT_EQ(4, jeArt[RegelArt::Hinweis]);
    EXPECT_EQ(2, jeArt[RegelArt::Vorab]);
}

TEST(RegelTabellen, ListsHoldEveryRuleExactlyOnceAndOnlyTheirKind) {
    std::map<const RegelEintrag*, int> vorkommen;
    for (const RegelListe* liste : alleListen())
        for (const RegelEintrag* r : *liste) ++vorkommen[r];
    ASSERT_EQ(anzahlRegeln, vorkommen.size());
    for (const auto& v : vorkommen) EXPECT_EQ(1, v.second) << v.first->id;

    for (const RegelEintrag* r : vorabRegeln) EXPECT_EQ(RegelArt::Vorab, r->art) << r->id;
    for (const RegelEintrag* r : globaleFehlerRegeln) EXPECT_EQ(RegelArt::Fehler, r->art) << r->id;
    for (const RegelEintrag* r : globaleHinweisRegeln) EXPECT_EQ(RegelArt::Hinweis, r->art) << r->id;
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) {
        for (const RegelEintrag* r : formgruppen[g].fehler) {
            EXPECT_EQ(RegelArt::Fehler, r->art) << r->id;
            EXPECT_STREQ(formgruppen[g].vordruck, r->vordruck) << r->id;
        }
        for (const RegelEintrag* r : formgruppen[g].hinweise) {
            EXPECT_EQ(RegelArt::Hinweis, r->art) << r->id;
            EXPECT_STREQ(formgruppen[g].vordruck, r->vordruck) << r->id;
        }
    }
}

TEST(RegelTabellen, FormGroupsInRunningOrderProbeUpToTheFormsMaximumInstanceCount) {
    struct Fall {
        const char* vordruck;
        long hoechsteInstanz;
        std::size_t fehler;
        std::size_t hinweise;
        const char* ersteFehlerRegel;
        const char* letzteFehlerRegel;
    };
    const Fall faelle[] = {
        {"Vorsatzdat", 1, 5, 0, "Vorsatzdaten_ID_nicht_erlaubt_kavo", "Vorsatzdaten_ordNrArt_NeuaufnahmeStNr"},
        {"GewSt1A", 1, 75, 1, "GewSt_40150", "GewSt_2018_40572"},
        {"OHG", 99999, 56, 1, "OHG_40802", "OHG_2018_40785"},
        {"BEG", 99, 35, 0, "BEG_40923", "BEG_40754"},
        {"SIG_GewSt", 99, 11, 0, "SIG_40631", "SIG_40682"},
    };
    ASSERT_EQ(sizeof faelle / sizeof faelle[0], anzahlFormgruppen);
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) {
        const Fall& f = faelle[g];
        const Formgruppe& gruppe = formgruppen[g];
        SCOPED_TRACE(f.vordruck);
        EXPECT_STREQ(f.vordruck, gruppe.vordruck);
        EXPECT_EQ(f.hoechsteInstanz, gruppe.hoechsteInstanz);
        EXPECT_EQ(maxIndexDesContainers(std::string("/") + f.vordruck), gruppe.hoechsteInstanz);
        ASSERT_EQ(f.fehler, gruppe.fehler.anzahl);
        EXPECT_EQ(f.hinweise, gruppe.hinweise.anzahl);
        EXPECT_STREQ(f.ersteFehlerRegel, gruppe.fehler.eintraege[0]->id);
        EXPECT_STREQ(f.letzteFehlerRegel, gruppe.fehler.eintraege[f.fehler - 1]->id);
    }
    EXPECT_EQ(std::vector<std::string>{"GewSt_2018_40359"}, ids(formgruppen[1].hinweise));
    EXPECT_EQ(std::vector<std::string>{"OHG_40894"}, ids(formgruppen[2].hinweise));
}

TEST(RegelTabellen, GlobalListsRunTheFormsInBlocksAndThePreliminaryAndHintRulesInOrder) {
    EXPECT_EQ((std::vector<std::string>{"vk_vk4001506_req", "vk_vk4001507_req"}), ids(vorabRegeln));
    EXPECT_EQ((std::vector<std::string>{"OHG_2018_40815", "BEG_40922"}), ids(globaleHinweisRegeln));

    // The global error rules: each form's rules in one block, the blocks in
    // this order; EMU_B has no form group, its rules are all here.
    std::vector<std::pair<std::string, int>> bloecke;
    for (const RegelEintrag* r : globaleFehlerRegeln) {
        if (bloecke.empty() || bloecke.back().first != r->vordruck) bloecke.emplace_back(r->vordruck, 0);
        ++bloecke.back().second;
    }
    const std::vector<std::pair<std::string, int>> erwartet = {{"Vorsatzdat", 7}, {"GewSt1A", 57}, {"EMU_B", 6},
                                                               {"OHG", 19},       {"BEG", 29},     {"SIG_GewSt", 18}};
    EXPECT_EQ(erwartet, bloecke);

    const std::vector<std::string> global = ids(globaleFehlerRegeln);
    ASSERT_EQ(136u, global.size());
    EXPECT_EQ("Vorsatzdaten_unterfallart_Pflichtfeld_kavo", global.front());
    EXPECT_EQ("SIG_40683", global.back());
    EXPECT_EQ((std::vector<std::string>{"EMU_40701", "EMU_40702", "EMU_40703", "EMU_40705", "EMU_40706", "EMU_40709"}),
              std::vector<std::string>(global.begin() + 64, global.begin() + 70));
}

// Former fault: the lists were checked by size and first and last entry only.
// Each list is the rows of regeln.tsv of one kind, run and (per instance)
// form, in file order.
TEST(RegelTabellen, EveryListIsTheRuleSourceRowsOfItsKindRunAndFormInFileOrder) {
    std::ifstream datei(std::string(KAVO_RULE_TABLES_DIR) + "/regeln.tsv");
    ASSERT_TRUE(datei.good());
    std::map<std::string, std::vector<std::string>> erwartet;  // "art lauf [vordruck]" -> ids
    std::string zeile;
    std::getline(datei, zeile);
    while (std::getline(datei, zeile)) {
        std::istringstream spalten(zeile);
        std::string id, art, vordruck, lauf;
        std::getline(spalten, id, '\t');
        std::getline(spalten, art, '\t');
        std::getline(spalten, vordruck, '\t');
        std::getline(spalten, lauf, '\t');
        erwartet[art + " " + lauf + (lauf == "instanz" ? " " + vordruck : "")].push_back(id);
    }
    std::map<std::string, std::vector<std::string>> tabellen = {
        {"vorab global", ids(vorabRegeln)},
        {"fehler global", ids(globaleFehlerRegeln)},
        {"hinweis global", ids(globaleHinweisRegeln)},
    };
    for (std::size_t g = 0; g < anzahlFormgruppen; ++g) {
        const std::string vordruck = formgruppen[g].vordruck;
        if (!formgruppen[g].fehler.empty()) tabellen["fehler instanz " + vordruck] = ids(formgruppen[g].fehler);
        if (!formgruppen[g].hinweise.empty()) tabellen["hinweis instanz " + vordruck] = ids(formgruppen[g].hinweise);
    }
    EXPECT_EQ(erwartet, tabellen);
}

TEST(RegelTabellen, EachRuleIsTiedToTheFieldItReportsAtAndEveryNumberNamesItsField) {
    std::size_t nummernMitFehlerRegeln = 0, fehlerRegeln = 0;
    std::map<int, std::vector<std::string>> hinweise, vorab;
    ASSERT_EQ(anzahlFelder, anzahlFeldRegeln);
    for (std::size_t n = 0; n < anzahlFeldRegeln; ++n) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(feldTabelle[n].uniqueName, feldRegeln[n].name);
        nummernMitFehlerRegeln += !feldRegeln[n].fehler.empty();
        fehlerRegeln += feldRegeln[n].fehler.anzahl;
        for (const RegelEintrag* r : feldRegeln[n].hinweise) hinweise[static_cast<int>(n)].push_back(r->id);
        for (const RegelEintrag* r : feldRegeln[n].vorab) vorab[static_cast<int>(n)].push_back(r->id);
    }
    EXPECT_EQ(175u, nummernMitFehlerRegeln);
    EXPECT_EQ(318u, fehlerRegeln);
    const std::map<int, std::vector<std::string>> erwarteteHinweise = {
        {92, {"GewSt_2018_40359"}}, {219, {"OHG_2018_40815"}}, {288, {"OHG_40894"}}, {297, {"BEG_40922"}}};
    EXPECT_EQ(erwarteteHinweise, hinweise);
    const std::map<int, std::vector<std::string>> erwarteteVorab = {{58, {"vk_vk4001506_req"}},
                                                                    {59, {"vk_vk4001507_req"}}};
    EXPECT_EQ(erwarteteVorab, vorab);

    for (std::size_t i = 0; i < anzahlRegeln; ++i) {
        const RegelEintrag& r = regelEintraege[i];
        SCOPED_TRACE(r.id);
        ASSERT_GE(r.interneFeldnummer, 0);
        ASSERT_LT(static_cast<std::size_t>(r.interneFeldnummer), anzahlFeldRegeln);
        EXPECT_STREQ(feldTabelle[r.interneFeldnummer].uniqueName, r.feld);
        int gefunden = 0;
        for (const RegelEintrag* e : regelnDesFeldes(r.art, r.interneFeldnummer)) gefunden += e == &r;
        EXPECT_EQ(1, gefunden);
    }
}

TEST(RegelTabellen, RulesOfAFieldInTheirRunningOrder) {
    struct Fall {
        RegelArt art;
        int nummer;
        std::vector<std::string> regeln;
    };
    const Fall faelle[] = {
        {RegelArt::Fehler, 353, {"SIG_40680", "SIG_40681", "SIG_40682", "SIG_40683"}},
        // A global rule of the full run before two per-instance ones.
        {RegelArt::Fehler, 27, {"GewSt_2018_40111", "GewSt_2018_40112", "GewSt_2018_40113"}},
        // Global and per-instance rules interleaved.
        {RegelArt::Fehler, 326, {"BEG_40974", "BEG_40975", "BEG_40978", "BEG_40976"}},
        {RegelArt::Fehler, 5, {"Vorsatzdaten_ordNrArt_Steuernummer", "Vorsatzdaten_ordNrArt_NeuaufnahmeStNr"}},
        {RegelArt::Fehler, 219, {"OHG_2018_40813", "OHG_2018_40814"}},
        {RegelArt::Hinweis, 219, {"OHG_2018_40815"}},
        {RegelArt::Fehler, 92, {}},
        {RegelArt::Fehler, 58, {}},
        {RegelArt::Vorab, 58, {"vk_vk4001506_req"}},
        {RegelArt::Fehler, 3, {}},
        {RegelArt::Fehler, -1, {}},
        {RegelArt::Fehler, 354, {}},
        {RegelArt::Hinweis, INT_MAX, {}},
        {RegelArt::Vorab, INT_MIN, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nummer);
        EXPECT_EQ(f.regeln, ids(regelnDesFeldes(f.art, f.nummer)));
    }
}

}  // namespace

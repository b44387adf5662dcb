/*
 * Checks the assignment and takeover queries together with their helpers, mostly through tables of
 * cases run in a loop and compared by exact error text or by a readable rendering of the result.
 * Two fixtures split the work: DatenzuordnungTest runs against a fake environment whose definition
 * records which queries were asked and whose validator can be given findings, while UebernahmeTest
 * uses a MetaDatenartVZApp built from test tables. Parameters travel as boost::any, so the static
 * type of an argument is part of what a case tests. Returned assignment lists belong to the test,
 * which renders them with beschreibe and then frees them with loesche.
 */
#include "tamrinrules/meta/Datenzuordnung.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "TestTabellen.h"
#include "ZuordnungsFakes.h"
#include "ZuordnungsTestDaten.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/PflichtfeldGruppe.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

using namespace tamrinrules_37_0;
using namespace metatest;
using testsupport::MapDaten;
using testsupport::RecordingErgebnis;
using testsupport::RecordingLogger;

namespace {

// Gives the message of a std::runtime_error, or "no exception" so that a call which does not throw
// shows up as a plain text mismatch. Exceptions of other types pass through and fail the test.
std::string fehlertext(const std::function<void()>& aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// One call with wrong parameters and the complete message it must raise. boost::any keeps the
// exact static type, so 1 is held as an int and &map as a pointer to the map, not as the map
// itself.
struct ParameterFall {
    const char* name;
    std::vector<boost::any> params;
    std::string meldung;
};

// Builds an identifier with two indices and USB number -2, the number these tests use for a value
// outside any sub-area.
RtInternalIdentifier iid(const std::string& pfad, int instanz, int zeile) {
    return RtInternalIdentifier(pfad, {instanz, zeile}, -2);
}

// Frees the assignments but leaves the dangling pointers in the list, so this has to be the last
// use of it.
void loesche(Zuordnungsliste& liste) {
    for (auto& innen : liste) {
        for (const IMetaZuordnung* z : innen) {
            delete z;
        }
    }
}

std::vector<std::vector<std::string>> beschreibe(const Zuordnungsliste& liste) {
    std::vector<std::vector<std::string>> texte;
    for (const auto& innen : liste) {
        // The qualification is needed: inside this namespace the function's own name hides the
        // overloads of metatest, and the inner list would not fit the one declared here.
        texte.push_back(metatest::beschreibe(innen));
    }
    return texte;
}

// A null with a type. In a boost::any it counts as an IDefdatenSteuernummer* and is accepted by
// the takeover queries, whereas an empty boost::any in the same position is rejected.
IDefdatenSteuernummer* const KEINE_DEFDATEN = nullptr;

// Supplies the fake environment and keeps the identifiers alive to which the value maps merely
// point.
class DatenzuordnungTest : public testing::Test {
protected:
    // The values of a value map, built from owned identifiers.
    Wertemap werte(const std::vector<std::pair<RtExternalIdentifier, std::string>>& eintraege) {
        // The keys are raw pointers into the member identifier. Growing that vector moves the
        // smart pointers but not the objects they own, so keys of earlier entries and earlier maps
        // stay valid until the fixture ends. As each entry gets an object of its own, equal
        // identifiers can be passed twice.
        Wertemap map;
        for (const auto& e : eintraege) {
            identifier.emplace_back(new RtExternalIdentifier(e.first));
            map[identifier.back().get()] = e.second;
        }
        return map;
    }

    Zuordnungsliste einfuelldaten(const Wertemap& quelle, const Wertemap& ziel) {
        // Both maps are wrapped by value, since the query accepts the map type itself and turns
        // down a pointer to it.
        return zuordnungEinfuelldaten(&env.definition, {boost::any(quelle), boost::any(ziel)});
    }

    ZuordnungsUmgebung env;
    std::vector<std::unique_ptr<RtExternalIdentifier>> identifier;
};

}  // namespace

TEST_F(DatenzuordnungTest, FillDataParametersAreCheckedFirst) {
    // An empty map is a filled boost::any and passes the "darf nicht empty sein" check; that
    // message is meant for boost::any() without content.
    const Wertemap leer;
    Wertemap veraenderbar;
    // The rows follow three kinds of check: the number of parameters, then an empty one, then the
    // held type. The type message is the same for the first and the second parameter.
    const ParameterFall faelle[] = {
        {"none", {}, "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 2 sein"},
        {"three", {leer, leer, leer}, "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 2 sein"},
        {"first empty",
         {boost::any(), leer},
         "Der erste zusaetzlich zum Schluessel uebergebene Parameter muss die Quellfelder enthalten und darf nicht "
         "empty sein."},
        {"second empty",
         {leer, boost::any()},
         "Der zweite zusaetzlich zum Schluessel uebergebene Parameter muss die Zielfelder enthalten und darf nicht "
         "empty sein."},
        {"first no map",
         {1, leer},
         "Die zusaetzlich zum Schluessel uebergebenen Parameter muessen vom Typ std::map<PIIdentifier, std::string> "
         "sein."},
        {"second a map pointer",
         {leer, &veraenderbar},
         "Die zusaetzlich zum Schluessel uebergebenen Parameter muessen vom Typ std::map<PIIdentifier, std::string> "
         "sein."},
    };
    for (const ParameterFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.meldung, fehlertext([&] { zuordnungEinfuelldaten(&env.definition, fall.params); }));
    }
    // Looked at once after the loop, because the definition gathers query numbers over all calls:
    // a single query started by one of the cases would show here.
    EXPECT_TRUE(env.definition.befragt.empty());
}

// Each row breaks a rule for source or target values. The first one breaks two at once, a blank
// source value and an unknown target field, and expects the complaint about the source, which
// fixes the order of the checks.
TEST_F(DatenzuordnungTest, FillDataChecksSourceValuesBeforeTargetValues) {
    struct Fall {
        const char* name;
        std::vector<std::pair<RtExternalIdentifier, std::string>> quelle;
        std::vector<std::pair<RtExternalIdentifier, std::string>> ziel;
        std::string meldung;
    };
    // The source identifier for the rows about blank values and target fields; paired with "a" it
    // passes, so the message must then come from the target.
    const RtExternalIdentifier text("Q_TEXT", {1, 1}, -2);
    const Fall faelle[] = {
        {"a blank source value, though the target is unknown",
         {{text, " \t\r\n"}},
         {{RtExternalIdentifier("Z_FEHLT", {1, 1}, -2), "x"}},
         "Fuer das Feld Q_TEXT wurde ein ungueltiger Wert uebergeben. Der Leerstring und nur aus Leerzeichen "
         "bestehende Werte sind nicht erlaubt."},
        {"an empty target value",
         {{text, "a"}},
         {{RtExternalIdentifier("Z_LANG", {1, 1}, -2), ""}},
         "Fuer das Feld Z_LANG wurde ein ungueltiger Wert uebergeben. Der Leerstring und nur aus Leerzeichen "
         "bestehende Werte sind nicht erlaubt."},
        {"an unknown target field",
         {{text, "a"}},
         {{RtExternalIdentifier("Z_FEHLT", {1, 1}, -2), "x"}},
         "Feld Z_FEHLT unbekannt."},
        {"one index",
         {{RtExternalIdentifier("Q_TEXT", {1}, -2), "a"}},
         {},
         "Anzahl der Indizes fuer Feld Q_TEXT muss 2 sein."},
        {"three indices",
         {{RtExternalIdentifier("Q_TEXT", {1, 1, 1}, -2), "a"}},
         {},
         "Anzahl der Indizes fuer Feld Q_TEXT muss 2 sein."},
        {"a value the field rejects",
         {{RtExternalIdentifier("Q_BETRAG", {1, 1}, -2), "abc"}},
         {},
         "Der Wert 'abc' ist fuer das Feld '/QF/Angaben/Q_BETRAG' nicht gueltig."},
    };
    // The maps are built inside the lambda, but their identifiers go into the fixture and outlive
    // the call. The last row shows that the message names the field by its full path although the
    // identifier carries the short name.
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.meldung, fehlertext([&] { einfuelldaten(werte(fall.quelle), werte(fall.ziel)); }));
    }
    EXPECT_TRUE(env.definition.befragt.empty()) << "no query runs before the values passed";
}

// With unique field names two indices are required, whether the field is given by name or by path.
// Without uniqueness the required count in these rows equals the number of slashes: three for
// /A/B/4001503 and none for 4001503, which is why the empty index list passes there.
TEST(DatenzuordnungPruefungTest, IndexCountFollowsTheUniquenessOfFieldNames) {
    struct Fall {
        std::string pfad;
        std::vector<int> indizes;
        bool eindeutig;
        std::string meldung;
    };
    const Fall faelle[] = {
        {"4001503", {1, 1}, true, ""},
        {"/A/B/4001503", {1, 1}, true, ""},
        {"/A/B/4001503", {1, 1, 1}, true, "Anzahl der Indizes fuer Feld /A/B/4001503 muss 2 sein."},
        {"/A/B/4001503", {1, 1, 1}, false, ""},
        {"/A/B/4001503", {1, 1}, false, "Anzahl der Indizes fuer Feld /A/B/4001503 muss 3 sein."},
        {"4001503", {}, false, ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.pfad + (fall.eindeutig ? " unique" : ""));
        // Stays empty when the call does not throw, which is what the rows with an empty expected
        // message compare against.
        std::string meldung;
        try {
            pruefeIndexanzahl(RtInternalIdentifier(fall.pfad, fall.indizes, -2), fall.eindeutig);
        } catch (const std::runtime_error& e) {
            meldung = e.what();
        }
        EXPECT_EQ(fall.meldung, meldung);
    }
}

// The first two entries are equal in path, indices and USB number but are separate objects with
// the texts "b" and "a". Their addresses can differ from run to run, so a choice by address would
// make the result change; "a", the smaller text, has to win.
TEST_F(DatenzuordnungTest, EqualKeysOfAValueMapAreChosenByValueNotByAddress) {
    const Wertemap map = werte({{RtExternalIdentifier("A", {1, 1}, -2), "b"},
                                {RtExternalIdentifier("A", {1, 1}, -2), "a"},
                                {RtExternalIdentifier("B", {1, 1}, 3), "c"}});
    InterneWerte intern;
    uebernehmeWerte(map, intern);
    // B keeps its USB number 3 on the way into the internal map.
    EXPECT_EQ((InterneWerte{{iid("A", 1, 1), "a"}, {RtInternalIdentifier("B", {1, 1}, 3), "c"}}), intern);
}

// Four queries cover the ways to end up in the result or not. Query 2 yields two assignments, one
// for each present Q_BETRAG value; the -1 in its target becomes 1 in both, and the groups are
// numbered 1 and 2. The other three contribute nothing, each for a different reason.
TEST_F(DatenzuordnungTest, FillDataRunsTheQueriesThatNameAPresentField) {
    env.neueAbfrage(1, {"Q_NAME[1,1]"}, {{gruppe({ziel("Z_LANG[1,1]")})}}, {1}, {1});
    env.neueAbfrage(2, {"Q_BETRAG[1,1]"}, {{gruppe({ziel("Z_BETRAG[1,-1]")})}}, {1}, {1});
    env.neueAbfrage(3, {"Q_TEXT[1,1]"}, {{gruppe({ziel("Z_LANG[1,1]")})}}, {0}, {1});
    env.neueAbfrage(4, {"Q_TEXT[1,1]"}, {{gruppe({ziel("Z_TEXT[1,1]", IfCondition(), true)})}}, {0}, {1});
    // Answers are prepared for queries 2 and 4 only. Query 3 is asked as well but has none, so it
    // does not apply.
    env.definition.ergebnisse[2] = ergebnis(1, {{0, {1, 2}}});
    env.definition.ergebnisse[4] = ergebnis(1, {{0, {1}}});

    // From here on the variable hides the helper function ergebnis used just above, so further
    // prepared answers have to be set before this line. The target map already holds "abc" for
    // Z_TEXT[1,1], the value query 4 would assign.
    Zuordnungsliste ergebnis = einfuelldaten(werte({{RtExternalIdentifier("Q_BETRAG", {1, 1}, -2), "1,00"},
                                                    {RtExternalIdentifier("Q_BETRAG", {1, 2}, -2), "2,50"},
                                                    {RtExternalIdentifier("Q_TEXT", {1, 1}, -2), "abc"}}),
                                             werte({{RtExternalIdentifier("Z_TEXT", {1, 1}, -2), "abc"}}));
    EXPECT_EQ(
        (std::vector<std::vector<std::string>>{
            {"Q_BETRAG[1,1] -> Z_BETRAG[1,1]='1,00' | group 1", "Q_BETRAG[1,2] -> Z_BETRAG[1,1]='2,50' | group 2"},
        }),
        beschreibe(ergebnis))
        << "query 1 names no present field, query 3 does not apply, query 4 leaves its target unchanged";
    // Query 1 is not even asked, because Q_NAME has no value. Queries 3 and 4 are asked and add
    // nothing, so being asked and giving a result are checked separately.
    EXPECT_EQ((std::vector<int>{2, 3, 4}), env.definition.befragt);
    loesche(ergebnis);

    EXPECT_TRUE(einfuelldaten(werte({{RtExternalIdentifier("Q_ZAHL", {1, 1}, -2), "1"}}), {}).empty())
        << "no query names the field";
}

// Query 1 has produced an assignment by the time query 2 fails on the repetition kind 6. The
// assertion sees the message; that the earlier assignment is deleted shows when the test runs
// under a leak checker.
TEST_F(DatenzuordnungTest, AFailingQueryDeletesTheAssignmentsOfEarlierQueries) {
    env.neueAbfrage(1, {"Q_BETRAG[1,1]"}, {{gruppe({ziel("Z_BETRAG[1,1]")})}}, {1}, {1});
    env.neueAbfrage(2, {"Q_BETRAG[1,1]"}, {{gruppe({ziel("Z_BETRAG[1,1]")})}}, {6}, {1});
    env.definition.ergebnisse[1] = ergebnis(1, {{0, {1}}});
    env.definition.ergebnisse[2] = ergebnis(1, {{0, {1}}});
    EXPECT_EQ("Unbekannte Wiederholungsart 6", fehlertext([&] {
                  einfuelldaten(werte({{RtExternalIdentifier("Q_BETRAG", {1, 1}, -2), "1,00"}}), {});
              }));
}

TEST_F(DatenzuordnungTest, NeededTargetFieldParametersAreChecked) {
    MapDaten daten;
    RecordingErgebnis ergebnis;
    RecordingLogger logger;
    // Pointers to the interfaces are needed because boost::any compares the exact type: &daten
    // would be held as a MapDaten* and be refused, as the row "second of another type" does on
    // purpose.
    IDaten* d = &daten;
    IErgebnis* e = &ergebnis;
    const std::string erster = "Der erste zusaetzlich zum Schluessel uebergebene Parameter muss ";
    // An empty boost::any and a typed null pointer get the same message for the data parameter. An
    // empty third parameter is reported as a wrong type, so leaving out the logger means passing
    // two parameters.
    const ParameterFall faelle[] = {
        {"one", {d}, "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss zwei oder drei sein."},
        {"four",
         {d, e, boost::any(), boost::any()},
         "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss zwei oder drei sein."},
        {"first empty", {boost::any(), e}, erster + "die Quellfelder enthalten und darf nicht empty sein."},
        {"first a null pointer",
         {static_cast<IDaten*>(nullptr), e},
         erster + "die Quellfelder enthalten und darf nicht empty sein."},
        {"second empty",
         {d, boost::any()},
         "Der zweite zusaetzlich zum Schluessel uebergebene Parameter muss eine Instanz von IErgebnis enthalten und "
         "darf nicht null sein."},
        {"first of another type", {static_cast<const IDaten*>(d), e}, erster + "vom Typ IDaten* sein."},
        {"second of another type",
         {d, &daten},
         "Der zweite zusaetzlich zum Schluessel uebergebene Parameter muss vom Typ IErgebnis* sein."},
        {"third empty",
         {d, e, boost::any()},
         "Der dritte zusaetzlich zum Schluessel uebergebene Parameter muss vom Typ const ILogger* sein."},
        {"third of another type",
         {d, e, &logger},
         "Der dritte zusaetzlich zum Schluessel uebergebene Parameter muss vom Typ const ILogger* sein."},
        // former fault: a const logger pointer was taken as well; the held
        // type must be exactly ILogger*
        {"third a const logger",
         {d, e, static_cast<const ILogger*>(&logger)},
         "Der dritte zusaetzlich zum Schluessel uebergebene Parameter muss vom Typ const ILogger* sein."},
    };
    std::set<const IIdentifier*> out;
    for (const ParameterFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.meldung, fehlertext([&] { zuordnungBenoetigteZielFelder(&env.definition, fall.params, out); }));
    }
    // The parameters are checked before the source data is validated. The valid call below then
    // runs the validator once although the data is empty, and returns false because no query names
    // a present field.
    EXPECT_EQ(0, env.validator.aufrufe);

    EXPECT_FALSE(zuordnungBenoetigteZielFelder(&env.definition, {d, e, static_cast<ILogger*>(&logger)}, out));
    EXPECT_EQ(1, env.validator.aufrufe);
}

TEST_F(DatenzuordnungTest, NeededTargetFieldsFollowTheSourceValidation) {
    env.neueAbfrage(1, {"Q_BETRAG[1,1]"}, {{gruppe({ziel("Z_BETRAG[1,1]")})}}, {1}, {1}, false, "Z_BETRAG[1,1]",
                    "Z_TEXT[1,1]");
    // Q_NAME has no value in the data, so the Z_GANZ[1,1] listed by this query must not turn up in
    // the result.
    env.neueAbfrage(2, {"Q_NAME[1,1]"}, {{gruppe({ziel("Z_BETRAG[1,1]")})}}, {1}, {1}, false, "Z_GANZ[1,1]");
    // The data holds Q_BETRAG[1,1] while this query names Q_BETRAG[1,2], and its Z_LANG[1,1] is
    // still expected: the match goes by field, not by occurrence.
    env.neueAbfrage(3, {"Q_TEXT[1,1];Q_BETRAG[1,2]"}, {{gruppe({ziel("Z_BETRAG[1,1]")})}}, {1}, {1}, false,
                    "Z_LANG[1,1];Z_BETRAG[1,1]");
    MapDaten daten;
    daten.setze("Q_BETRAG", {1, 1}, -2, "1,00");
    RecordingErgebnis ergebnis;
    RecordingLogger logger(true);
    const std::vector<boost::any> params = {static_cast<IDaten*>(&daten), static_cast<IErgebnis*>(&ergebnis),
                                            static_cast<ILogger*>(&logger)};
    // Makes the fake validator log a warning, which must arrive in the logger given as third
    // parameter.
    env.validator.warnung = "aus der Pruefung";

    std::set<const IIdentifier*> out;
    ASSERT_TRUE(zuordnungBenoetigteZielFelder(&env.definition, params, out));
    std::vector<std::string> namen;
    for (const IIdentifier* id : out) {
        namen.push_back(beschreibe(*id));
    }
    // The set is ordered by address, so the names are sorted to get a fixed order for the
    // comparison.
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ((std::vector<std::string>{"Z_BETRAG[1,1]", "Z_LANG[1,1]", "Z_TEXT[1,1]"}), namen)
        << "query 2 names no present field; Z_BETRAG[1,1] is listed by two queries but kept once";
    // The validator must receive the caller's data object itself, not a copy, along with an empty
    // list of conditions.
    EXPECT_EQ(&daten, env.validator.daten);
    EXPECT_EQ(0u, env.validator.anzahlBedingungen);
    EXPECT_EQ(2, env.validator.pruefungsart);
    EXPECT_EQ(2, env.validator.regelart);
    EXPECT_TRUE(env.validator.mitLogger);
    EXPECT_EQ((std::vector<std::string>{"aus der Pruefung"}), logger.getTexte(RecordingLogger::Level::Warn))
        << "the validator logs through a wrapper of the given logger";

    env.validator.warnung.clear();
    struct Fall {
        const char* name;
        std::vector<std::pair<std::string, int>> befunde;
        bool erwartet;
        std::size_t felder;
    };
    // A finding of category 1 ends the call with true and an empty set, so true alone does not
    // mean that fields were found. With category 0, or with the id testIDNummer whatever its
    // category, the three fields of the earlier call come back.
    const Fall faelle[] = {
        {"a finding of category 1 stops", {{"100001", 1}}, true, 0},
        {"findings of category 0 do not", {{"100001", 0}}, true, 3},
        {"the test id is dropped", {{"testIDNummer", 1}}, true, 3},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        env.validator.befunde = fall.befunde;
        RecordingErgebnis neu;
        std::set<const IIdentifier*> menge;
        EXPECT_EQ(fall.erwartet,
                  zuordnungBenoetigteZielFelder(&env.definition,
                                                {static_cast<IDaten*>(&daten), static_cast<IErgebnis*>(&neu)}, menge));
        EXPECT_EQ(fall.felder, menge.size());
        // Findings are passed on to the caller's result object even when they do not stop the
        // call; testIDNummer is the exception and does not appear there.
        EXPECT_EQ(fall.befunde.front().first == "testIDNummer" ? 0u : 1u, neu.getBefunde().size());
    }

    // Cleared so that the false below rests on Q_ZAHL alone, a field no query names.
    env.validator.befunde.clear();
    MapDaten andere;
    andere.setze("Q_ZAHL", {1, 1}, -2, "1");
    std::set<const IIdentifier*> keine;
    EXPECT_FALSE(zuordnungBenoetigteZielFelder(
        &env.definition, {static_cast<IDaten*>(&andere), static_cast<IErgebnis*>(&ergebnis)}, keine));
    EXPECT_TRUE(keine.empty());
}

// The lookup searches one joined text for the key. That is why "Feld#Ziel" is found although no
// single key has this name: it spans the end of MetaFeld, the '#' and the start of ZielDatenart.
TEST(DatenzuordnungSchluesselTest, SourceKeysAreFoundAsPartsOfTheJoinedKeys) {
    struct Fall {
        const char* key;
        bool erwartet;
    };
    const Fall faelle[] = {{"MetaFeld", true},
                           {"ZielDatenart", true},
                           {"QuellDatenarten", true},
                           {"ZuordnungEinfuelldaten", true},
                           {"ZuordnungBenoetigteZielFelder", true},
                           {"ZuordnungReferenzierteQuellfelder", true},
                           {"Feld#Ziel", true},
                           {"SortedData", false},
                           {"MetaRegel", false},
                           {"PflichtFelder", false}};
    for (const Fall& fall : faelle) {
        EXPECT_EQ(fall.erwartet, istQuelldatenartSchluessel(fall.key)) << fall.key;
    }
}

namespace {

// Holds the arguments of both takeover queries. The keys that the queries put into ungueltig point
// to identifiers inside daten, so daten has to outlive any use of that map.
class UebernahmeTest : public testing::Test {
protected:
    UebernahmeTest() : datenart(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, LEERE_REGELTABELLEN, TEST_CONTAINER) {}

    MetaDatenartVZApp datenart;
    MapDaten daten;
    Wertemap ungueltig;
    Wertemap vorjahr;
};

}  // namespace

TEST_F(UebernahmeTest, TakeoverParametersAreChecked) {
    IDaten* d = &daten;
    Wertemap* u = &ungueltig;
    const std::string prefix = "zusaetzlich zum Schluessel uebergebene Parameter muss vom Typ ";
    // Again count, then null, then type. The data and the map may not be null pointers, while the
    // null KEINE_DEFDATEN in the middle is accepted and lets the rows about the other parameters
    // reach their own check.
    const ParameterFall innerhalb[] = {
        {"two", {d, KEINE_DEFDATEN}, "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 3 sein."},
        {"one empty", {d, boost::any(), u}, "Die zum Schluessel uebergebenen Parameter duerfen nicht null sein."},
        {"null data",
         {static_cast<IDaten*>(nullptr), KEINE_DEFDATEN, u},
         "Die zum Schluessel uebergebenen Parameter duerfen nicht null sein."},
        {"null map",
         {d, KEINE_DEFDATEN, static_cast<Wertemap*>(nullptr)},
         "Die zum Schluessel uebergebenen Parameter duerfen nicht null sein."},
        {"first", {&daten, KEINE_DEFDATEN, u}, "Der erste " + prefix + "IDaten* sein."},
        {"second", {d, 0, u}, "Der zweite " + prefix + "IDefdatenSteuernummer sein."},
        // former fault: a const pointer was taken as well
        {"second a const pointer",
         {d, static_cast<const IDefdatenSteuernummer*>(nullptr), u},
         "Der zweite " + prefix + "IDefdatenSteuernummer sein."},
        {"third",
         {d, KEINE_DEFDATEN, ungueltig},
         "Der dritte " + prefix + "std::map<PIIdentifier, std::string>* sein."},
    };
    for (const ParameterFall& fall : innerhalb) {
        SCOPED_TRACE(std::string("DatenuebernahmeInnerhalbVonVZ ") + fall.name);
        EXPECT_EQ(fall.meldung, fehlertext([&] { datenuebernahmeInnerhalbVonVZ(&datenart, fall.params); }));
    }
    // The message texts differ slightly from those above: the count message ends without a full
    // stop and the type of the IDefdatenSteuernummer parameter carries a '*'. The expected texts
    // therefore cannot be shared between the two tables.
    const ParameterFall vorjahrFaelle[] = {
        {"three",
         {d, &vorjahr, KEINE_DEFDATEN},
         "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 4 sein"},
        {"one empty",
         {d, &vorjahr, boost::any(), u},
         "Die zum Schluessel uebergebenen Parameter duerfen nicht null sein."},
        {"first", {std::string("x"), &vorjahr, KEINE_DEFDATEN, u}, "Der erste " + prefix + "IDaten* sein."},
        {"second",
         {d, vorjahr, KEINE_DEFDATEN, u},
         "Der zweite " + prefix + "std::map<PIIdentifier, std::string>* sein."},
        {"third", {d, &vorjahr, std::string(), u}, "Der dritte " + prefix + "IDefdatenSteuernummer* sein."},
        {"third a const pointer",
         {d, &vorjahr, static_cast<const IDefdatenSteuernummer*>(nullptr), u},
         "Der dritte " + prefix + "IDefdatenSteuernummer* sein."},
        {"fourth",
         {d, &vorjahr, KEINE_DEFDATEN, 4},
         "Der vierte " + prefix + "std::map<PIIdentifier, std::string>* sein."},
    };
    for (const ParameterFall& fall : vorjahrFaelle) {
        SCOPED_TRACE(std::string("EinfuelldatenAusVorjahr ") + fall.name);
        EXPECT_EQ(fall.meldung, fehlertext([&] { einfuelldatenAusVorjahr(&datenart, fall.params); }));
    }
}

// One data set mixes values that can be taken over with values that break one rule each. The
// former must become assignments from an identifier to itself, each in a list of its own with
// group 1, and the latter must land in ungueltig with their text.
TEST_F(UebernahmeTest, TakeableValuesBecomeSingleAssignmentsAndTheOthersAreCollected) {
    struct Fall {
        const char* name;
        std::string pfad;
        std::vector<int> indizes;
        int usb;
        std::string wert;
        bool uebernehmbar;
    };
    // The 4031730 rows use different first indices, 2 to 6, so that each stays a separate entry in
    // the data.
    const Fall faelle[] = {
        {"a plain value", "4001503", {1, 1}, -2, "Muster GmbH", true},
        {"by path", "/GewSt1A/Allgemeine_Angaben/4001520", {1, 1}, -2, "1", true},
        {"a value in a sub-area", "4031730", {2, 1}, 5, "1234", true},
        {"a sub-area beyond the maximum", "4031730", {3, 1}, 100000, "1234", false},
        {"a sub-area of 0", "4031730", {4, 1}, 0, "1234", false},
        {"no sub-area where the form has them", "4031730", {5, 1}, -2, "1234", false},
        {"a sub-area on a form without", "4001510", {1, 1}, 1, "X", false},
        {"an unknown field", "4999999", {1, 1}, -2, "x", false},
        {"a value the field rejects", "4031730", {6, 1}, 3, "12a4", false},
        {"an index beyond the maximum", "4001530", {2, 1}, -2, "A", false},
        {"an index of 0", "4001530", {0, 1}, -2, "A", false},
        {"too few indices", "4001540", {1}, -2, "01.02.2018", false},
    };
    for (const Fall& fall : faelle) {
        daten.setze(fall.pfad, fall.indizes, fall.usb, fall.wert);
    }
    Zuordnungsliste ergebnis =
        datenuebernahmeInnerhalbVonVZ(&datenart, {static_cast<IDaten*>(&daten), KEINE_DEFDATEN, &ungueltig});

    std::vector<std::vector<std::string>> erwartet;
    std::vector<std::string> abgelehnt;
    // The expectation is built by walking the data rather than the table, because the result
    // follows the iteration order of the data, which need not be that of the rows.
    for (const auto& eintrag : daten.getWerte()) {
        // Found for each entry, since the data was filled from these rows alone. A value set
        // elsewhere would leave this null and break the access below.
        const Fall* fall = nullptr;
        for (const Fall& f : faelle) {
            if (testsupport::TestIdentifier(f.pfad, f.indizes, f.usb) == eintrag.first) {
                fall = &f;
            }
        }
        const std::string id = beschreibe(eintrag.first);
        if (fall->uebernehmbar) {
            erwartet.push_back({id + " -> " + id + "='" + eintrag.second + "' | group 1"});
        } else {
            abgelehnt.push_back(id + "=" + eintrag.second);
        }
    }
    EXPECT_EQ(erwartet, beschreibe(ergebnis)) << "in the iteration order of the data";
    std::vector<std::string> gesammelt;
    for (const auto& eintrag : ungueltig) {
        gesammelt.push_back(beschreibe(*eintrag.first) + "=" + eintrag.second);
        // Compares addresses, not contents: the key in ungueltig must be the very object stored in
        // the data.
        EXPECT_EQ(&daten.getWerte().find(testsupport::TestIdentifier(*eintrag.first))->first, eintrag.first)
            << "the data's own identifier";
    }
    // ungueltig is keyed by pointer, so both lists are sorted before they are compared.
    std::sort(gesammelt.begin(), gesammelt.end());
    std::sort(abgelehnt.begin(), abgelehnt.end());
    EXPECT_EQ(abgelehnt, gesammelt);
    loesche(ergebnis);
}

TEST_F(UebernahmeTest, BothTakeoverQueriesShareTheWorker) {
    daten.setze("4001503", {1, 1}, -2, "Muster GmbH");
    daten.setze("4001510", {1, 1}, 1, "X");
    const IIdentifier* abgelehnt = nullptr;
    {
        // The iterator is gone after this block, but the pointer taken from it stays usable
        // because it refers to the identifier kept in daten.
        std::unique_ptr<IDatenIterator> it(daten.createIterator());
        for (; it->isValid(); it->next()) {
            if (it->getIdentifier()->getPfad() == "4001510") {
                abgelehnt = it->getIdentifier();
            }
        }
    }
    // Entered before the call. 4001510 with sub-area 1 is rejected, so the query would record "X"
    // under this key, and the check below shows that "vorher" is not overwritten.
    ungueltig[abgelehnt] = "vorher";
    Zuordnungsliste ergebnis =
        einfuelldatenAusVorjahr(&datenart, {static_cast<IDaten*>(&daten), &vorjahr, KEINE_DEFDATEN, &ungueltig});
    // vorjahr is passed empty, so the assignment can come from daten alone.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"4001503[1,1] -> 4001503[1,1]='Muster GmbH' | group 1"}}),
              beschreibe(ergebnis));
    EXPECT_EQ((Wertemap{{abgelehnt, "vorher"}}), ungueltig) << "an existing key keeps its value";
    loesche(ergebnis);

    MapDaten leer;
    EXPECT_TRUE(
        datenuebernahmeInnerhalbVonVZ(&datenart, {static_cast<IDaten*>(&leer), KEINE_DEFDATEN, &ungueltig}).empty());
}

// Each row gives a set of fields and the summary expected from it. First indices 3 and 3 give 3,
// while 2, 2 and 3 have no common value and give 0. A USB number of 1 beside -2 gives 1. An
// unknown field contributes the empty form name.
TEST(PflichtfeldGruppeTest, SummarisesFormsSharedIndexAndSubArea) {
    const MetaDatenartVZApp datenart(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, LEERE_REGELTABELLEN, TEST_CONTAINER);
    struct Fall {
        const char* name;
        std::set<RtInternalIdentifier> felder;
        std::set<std::string> namen;
        int index;
        int usb;
    };
    const Fall faelle[] = {
        {"one form, one index", {iid("4001503", 3, 1), iid("4001510", 3, 1)}, {"GewSt1A"}, 3, -2},
        {"first indices 2, 2 and 3",
         {iid("4001503", 2, 1), iid("4001510", 2, 1), iid("4001520", 3, 1)},
         {"GewSt1A"},
         0,
         -2},
        {"USB numbers 1 and -2",
         {RtInternalIdentifier("4031730", {1, 1}, 1), RtInternalIdentifier("4031700", {1, 1}, -2)},
         {"EMU_B"},
         1,
         1},
        {"two forms, by path and by name",
         {iid("/GewSt1A/Allgemeine_Angaben/4001503", 1, 1), iid("4040100", 1, 1)},
         {"GewSt1A", "OHG"},
         1,
         -2},
        {"an unknown field", {iid("4999999", 4, 1)}, {""}, 4, -2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const PflichtfeldGruppe gruppe(fall.felder, datenart);
        EXPECT_EQ(fall.namen, gruppe.getNamen());
        // istEinzelfeld depends on the number of form names, not of fields: two fields of GewSt1A
        // still count as single, and so does the unknown field with its one empty name.
        EXPECT_EQ(fall.namen.size() == 1, gruppe.istEinzelfeld());
        EXPECT_EQ(fall.index, gruppe.getIndex());
        EXPECT_EQ(fall.usb, gruppe.getUsb());
    }
    // The first index is read for the summary, so a field without indices makes the constructor
    // throw.
    EXPECT_THROW(PflichtfeldGruppe({RtInternalIdentifier("4001503", {}, -2)}, datenart), std::out_of_range);
}

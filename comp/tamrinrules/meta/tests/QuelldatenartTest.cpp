/*
 * Checks a source data kind built from a MetaDatenartInfo, a target and a source definition, and
 * the assignment queries that are reached through its getWertParams. The key chooses the query,
 * and boost::any parameters carry the input, so their types must match exactly what the query
 * casts to. ZuordnungsUmgebung supplies the target, the definition and a validator; tests plant
 * query results or findings there, run a key and compare the returned identifiers as text. Refused
 * calls are compared by their error message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include <boost/lexical_cast.hpp>

#include "ZuordnungsFakes.h"
#include "ZuordnungsTestDaten.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/meta/Datenzuordnung.h"
#include "tamrinrules/meta/MetaDatenartInfo.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

using namespace tamrinrules_37_0;
using namespace metatest;
using testsupport::MapDaten;
using testsupport::RecordingErgebnis;

namespace {

// Catches std::runtime_error and its subclasses; another exception escapes and fails the test. The
// fallback text makes a call that unexpectedly succeeds show up as a readable mismatch.
std::string fehlertext(const std::function<void()>& aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// The set is ordered by pointer value, which says nothing about the identifiers and can change
// from run to run. Sorting their texts gives a stable order to compare.
std::vector<std::string> sortiert(const std::set<const IIdentifier*>& ids) {
    std::vector<std::string> texte;
    for (const IIdentifier* id : ids) {
        texte.push_back(beschreibe(*id));
    }
    std::sort(texte.begin(), texte.end());
    return texte;
}

// Throws boost::bad_any_cast if the key holds no value or one of another type, so a key without
// text cannot pass as an empty string.
std::string text(const IMetaDatenartVZApp& datenart, const std::string& key) {
    return boost::any_cast<std::string>(datenart.getWert(key));
}

class QuelldatenartTest : public testing::Test {
protected:
    QuelldatenartTest()
        : info("Quelle", "Quelldaten", 2017, "1.2", "V1", "B1", true, true, false, "Root", "S1", "NS", "A1", "ANS", ',',
               "Q_BETRAG[1,1];Q_TEXT[2,3]"),
          quellart(info, &env.ziel, &env.definition, quellFeldtabellen()) {}

    // Members are constructed in declaration order and destroyed in reverse. quellart is built
    // from env and info and keeps a pointer to env.ziel, so both must stay above it.
    ZuordnungsUmgebung env;
    MetaDatenartInfo info;
    MetaDatenartVZApp quellart;
};

}  // namespace

TEST_F(QuelldatenartTest, SourceDataKindHoldsItsFieldsTextsAndTarget) {
    EXPECT_TRUE(quellart.isQuelldatenart());
    EXPECT_FALSE(quellart.isZieldatenart());
    EXPECT_EQ(44u, quellart.getSchluessel().size()) << "a source data kind keeps every assignment key";

    for (const char* feld : {"Q_BETRAG", "/QF/Angaben/Q_NAME"}) {
        SCOPED_TRACE(feld);
        // One field is asked for by unique name, the other by path. The cast succeeds just for
        // this exact pointer type.
        EXPECT_NE(nullptr, boost::any_cast<const IMetaFeld*>(quellart.getWertParams("MetaFeld", {std::string(feld)})));
    }
    // The any holds a typed null pointer here; an empty any would make the cast throw instead.
    EXPECT_EQ(nullptr,
              boost::any_cast<const IMetaContainer*>(quellart.getWertParams("MetaContainer", {std::string("/QF")})))
        << "no containers";

    // Comes from the last argument of the info, "Q_BETRAG[1,1];Q_TEXT[2,3]", split at the
    // semicolon and parsed into identifiers.
    EXPECT_EQ(
        (std::vector<std::string>{"Q_BETRAG[1,1]", "Q_TEXT[2,3]"}),
        sortiert(boost::any_cast<std::set<const IIdentifier*>>(quellart.getWert("ZuordnungReferenzierteQuellfelder"))));
    // Compares addresses: the answer is the very object passed to the constructor, not a copy.
    EXPECT_EQ(&env.ziel, boost::any_cast<const IMetaDatenartVZApp*>(quellart.getWert("ZielDatenart")));

    struct Fall {
        const char* key;
        std::string erwartet;
    };
    // The texts up to AnhaengeNamespace come from the info, with the year 2017 turned into text.
    // The last four are read from the target, so they are compared with the target's own answers.
    const Fall texte[] = {
        {"Datenart", "Quelle"},
        {"LangName", "Quelldaten"},
        {"VZ", "2017"},
        {"AppVersion", "1.2"},
        {"Version", "V1"},
        {"BranchUrsprung", "B1"},
        {"eXMLRootElementName", "Root"},
        {"eXMLSchemaSpecificationVersion", "S1"},
        {"DVLNamespace", "NS"},
        {"AnhaengeVersion", "A1"},
        {"AnhaengeNamespace", "ANS"},
        {"Anwendung", text(env.ziel, "Anwendung")},
        {"TRVersion", text(env.ziel, "TRVersion")},
        {"TRHostname", text(env.ziel, "TRHostname")},
        {"TRServletname", text(env.ziel, "TRServletname")},
    };
    for (const Fall& fall : texte) {
        SCOPED_TRACE(fall.key);
        EXPECT_EQ(fall.erwartet, text(quellart, fall.key));
    }
    EXPECT_EQ(',', boost::any_cast<char>(quellart.getWert("Dezimaltrenner")));
    EXPECT_FALSE(boost::any_cast<bool>(quellart.getWert("Feldnamen_Eindeutig")));
    // The key is known but carries no value, so getWert returns an empty any and does not throw.
    EXPECT_TRUE(quellart.getWert("MaxAnzahlUSB").empty());
    EXPECT_TRUE(quellart.getWert("ContainerListe").empty());

    const MetaDatenartInfo ohneJahr("Q", "Q", 0, "", "", "", false, false, false, "", "", "", "", "", '.', "");
    const MetaDatenartVZApp ohneZiel(ohneJahr, nullptr, &env.definition, quellFeldtabellen());
    EXPECT_TRUE(ohneZiel.getWert("VZ").empty()) << "the year 0 stores no VZ";
    EXPECT_TRUE(ohneZiel.getWert("Anwendung").empty()) << "nothing to copy without a target";
    EXPECT_TRUE(
        boost::any_cast<std::set<const IIdentifier*>>(ohneZiel.getWert("ZuordnungReferenzierteQuellfelder")).empty());
}

TEST_F(QuelldatenartTest, AReferencedFieldListThatDoesNotParseFailsTheInfo) {
    // The first entry is well formed and the x in the second is no number. One bad entry rejects
    // the whole list, and it does so at construction, not at a later lookup.
    EXPECT_THROW(MetaDatenartInfo("Q", "Q", 0, "", "", "", false, false, false, "", "", "", "", "", '.',
                                  "Q_BETRAG[1,1];Q_TEXT[x,1]"),
                 boost::bad_lexical_cast);
}

TEST_F(QuelldatenartTest, AssignmentKeysRunTheQueriesOfTheDefinition) {
    env.neueAbfrage(2, {"Q_BETRAG[1,1]"}, {{gruppe({ziel("Z_BETRAG[1,-1]")})}}, {1}, {1}, false, "Z_BETRAG[1,1]",
                    "Z_TEXT[1,1]");
    env.definition.ergebnisse[2] = ergebnis(1, {{0, {1, 2}}});

    const RtExternalIdentifier betrag1("Q_BETRAG", {1, 1}, -2);
    const RtExternalIdentifier betrag2("Q_BETRAG", {1, 2}, -2);
    // The map's keys are pointers to identifiers, so the identifiers are named variables that
    // outlive the call.
    const Wertemap quellwerte = {{&betrag1, "1,00"}, {&betrag2, "2,50"}};
    Zuordnungsliste zuordnungen = boost::any_cast<Zuordnungsliste>(
        quellart.getWertParams("ZuordnungEinfuelldaten", {boost::any(quellwerte), boost::any(Wertemap())}));
    ASSERT_EQ(1u, zuordnungen.size());
    // Both source values go to the same target occurrence Z_BETRAG[1,1]; the group numbers 1 and 2
    // keep them apart.
    EXPECT_EQ((std::vector<std::string>{"Q_BETRAG[1,1] -> Z_BETRAG[1,1]='1,00' | group 1",
                                        "Q_BETRAG[1,2] -> Z_BETRAG[1,1]='2,50' | group 2"}),
              beschreibe(zuordnungen.front()));
    // The assignments are handed out as raw pointers that belong to the caller, so they are
    // deleted once their texts have been compared.
    for (const IMetaZuordnung* z : zuordnungen.front()) {
        delete z;
    }
    EXPECT_EQ("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 2 sein",
              fehlertext([&] { quellart.getWertParams("ZuordnungEinfuelldaten", {}); }));

    MapDaten daten;
    daten.setze("Q_BETRAG", {1, 1}, -2, "1,00");
    RecordingErgebnis ergebnis;
    // The casts are needed because boost::any_cast compares the exact stored type: a stored
    // MapDaten* would not be found as an IDaten*.
    const std::vector<boost::any> params = {static_cast<IDaten*>(&daten), static_cast<IErgebnis*>(&ergebnis)};
    EXPECT_EQ((std::vector<std::string>{"Z_BETRAG[1,1]", "Z_TEXT[1,1]"}),
              sortiert(boost::any_cast<std::set<const IIdentifier*>>(
                  quellart.getWertParams("ZuordnungBenoetigteZielFelder", params))));

    // A finding planted in the validator turns the same request into a set without entries,
    // although the data still match the query.
    env.validator.befunde = {{"100001", 1}};
    RecordingErgebnis mitBefund;
    EXPECT_TRUE(boost::any_cast<std::set<const IIdentifier*>>(
                    quellart.getWertParams("ZuordnungBenoetigteZielFelder",
                                           {static_cast<IDaten*>(&daten), static_cast<IErgebnis*>(&mitBefund)}))
                    .empty())
        << "a finding of category 1 answers an empty set";
    // Removed so that the empty answer below cannot be caused by the finding.
    env.validator.befunde.clear();

    MapDaten andere;
    andere.setze("Q_ZAHL", {1, 1}, -2, "1");
    // Here the any itself is empty, unlike the empty set above. A caller that casts without asking
    // empty() first would get boost::bad_any_cast.
    EXPECT_TRUE(quellart
                    .getWertParams("ZuordnungBenoetigteZielFelder",
                                   {static_cast<IDaten*>(&andere), static_cast<IErgebnis*>(&ergebnis)})
                    .empty())
        << "no query names a field of the data";
}

TEST_F(QuelldatenartTest, AssignmentKeysAreRefusedWithoutASourceDefinition) {
    const MetaDatenartVZApp ohneDefinition(info, &env.ziel, nullptr, quellFeldtabellen());
    // Refers to the data kinds by reference, so the fixture's own objects are tested and none is
    // copied.
    const struct {
        const char* name;
        const MetaDatenartVZApp& datenart;
    } faelle[] = {
        {"target built from the tables", env.ziel},
        {"source built from the tables", env.quelleIntern},
        {"source without a definition", ohneDefinition},
    };
    for (const auto& fall : faelle) {
        for (const char* key : {"ZuordnungEinfuelldaten", "ZuordnungBenoetigteZielFelder"}) {
            SCOPED_TRACE(std::string(fall.name) + " / " + key);
            // The parameter list is empty as well, yet the message speaks of the key: the check
            // for a source definition comes before the check of the parameter count.
            EXPECT_EQ(std::string("Der Schluessel '") + key +
                          "' darf nur fuer Quelldatenarten und nur auf den Quelldatenartmetadaten aufgerufen werden.",
                      fehlertext([&] { fall.datenart.getWertParams(key, {}); }));
        }
    }
    // None of the six refused calls got as far as the validator.
    EXPECT_EQ(0, env.validator.aufrufe);
}

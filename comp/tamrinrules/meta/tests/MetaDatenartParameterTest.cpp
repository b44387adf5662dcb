/*
 * Checks what MetaDatenartVZApp answers when a key comes with parameters: mandatory fields for a
 * request, sorted data, assignments and takeover. Parameters and answers travel as boost::any, so
 * each value must hold exactly the pointer or set type that the key expects. Some answers hand
 * over heap objects, which the tests then delete. Failing calls run through fehlertext, which
 * turns the exception into text for comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "TestTabellen.h"
#include "ZuordnungsFakes.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RtIdentifierPattern.h"
#include "tamrinrules/core/LaufzeitFuerMeta.h"
#include "tamrinrules/meta/DatenImpl.h"
#include "tamrinrules/meta/Datenzuordnung.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

using namespace tamrinrules_37_0;
using namespace metatest;
using testsupport::RecordingErgebnis;

namespace {

// Catches std::runtime_error and its subclasses; another exception type passes through and fails
// the test. The fallback matches no expected message, so a call that wrongly succeeds shows up as
// a text difference.
std::string fehlertext(const std::function<void()>& aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

class MetaDatenartParameterTest : public testing::Test {
protected:
    MetaDatenartParameterTest() : datenart(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, LEERE_REGELTABELLEN, TEST_CONTAINER) {
        boost::unordered_set<unsigned short> zeichen;
        for (unsigned short c = 0x20; c < 0x7F; ++c) {
            zeichen.insert(c);
        }
        datenart.getMetaDataValidierung()->setErlaubteZeichen(zeichen);
        datenart.setLaufzeit(&LaufzeitFuerMeta::instanz());
    }

    // The "PflichtFelder" answer as sorted texts; "empty" for an empty value.
    std::vector<std::string> pflichtFelder(const std::vector<boost::any>& params) {
        const boost::any antwort = datenart.getWertParams("PflichtFelder", params);
        if (antwort.empty()) {
            return {"empty"};
        }
        // A set without elements gives an empty vector, which differs from {"empty"}: the first is
        // an answer naming no fields, the second is no answer at all.
        std::vector<std::string> texte;
        for (const IIdentifier* id : boost::any_cast<std::set<const IIdentifier*>>(antwort)) {
            texte.push_back(beschreibe(*id));
            // The caller owns the returned identifiers. Deleting them inside the loop works
            // because the set orders raw pointers and does not look into the objects.
            delete id;
        }
        // The set is ordered by address, which can change between runs, so the texts are sorted
        // before they are compared.
        std::sort(texte.begin(), texte.end());
        return texte;
    }

    MetaDatenartVZApp datenart;
};

// Collects borrowed addresses of the vector's elements, so the vector must stay alive and
// unchanged while the set is in use. A temporary vector would leave dangling pointers once the
// full expression ends.
std::set<const IIdentifier*> zeiger(const std::vector<RtExternalIdentifier>& ids) {
    std::set<const IIdentifier*> menge;
    for (const RtExternalIdentifier& id : ids) {
        menge.insert(&id);
    }
    return menge;
}

}  // namespace

TEST_F(MetaDatenartParameterTest, MandatoryFieldsOfARequest) {
    const std::string name = "/GewSt1A/Allgemeine_Angaben/4001503";
    const std::string betrag = "/GewSt1A/Hinzurechnungen/4002801";
    struct Fall {
        const char* name;
        std::vector<RtExternalIdentifier> angefragt;
        std::vector<std::string> erwartet;
    };
    // A first index shared by the whole request is carried over, so {3,1} and {3,1} give [3,0],
    // while 2 and 3 together give [0,0]. Once two forms are involved, the answer is 4002801
    // instead of the form's 4001503. Unknown fields and differing sub-areas give no answer.
    const Fall faelle[] = {
        {"an empty request", {}, {"empty"}},
        {"a field unknown to the rule set", {RtExternalIdentifier("4999999", {1, 1}, -2)}, {"empty"}},
        {"two different sub-areas",
         {RtExternalIdentifier("4031730", {1, 1}, 1), RtExternalIdentifier("4031700", {1, 1}, 2)},
         {"empty"}},
        {"one form, all with first index 3",
         {RtExternalIdentifier("4001510", {3, 1}, -2),
          RtExternalIdentifier("/GewSt1A/Allgemeine_Angaben/4001520", {3, 1}, -2)},
         {name + "[3,0]"}},
        {"one form with different first indices",
         {RtExternalIdentifier("4001510", {2, 1}, -2), RtExternalIdentifier("4001520", {3, 1}, -2)},
         {name + "[0,0]"}},
        {"a form without form-mandatory fields", {RtExternalIdentifier("4031730", {1, 1}, 4)}, {}},
        {"two forms: the mandatory list",
         {RtExternalIdentifier("4001510", {1, 1}, -2), RtExternalIdentifier("4040100", {1, 1}, -2)},
         {betrag + "[1,0]"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.erwartet, pflichtFelder({zeiger(fall.angefragt)}));
    }
    // Missing, wrongly typed and null parameters give an empty answer instead of an exception,
    // unlike the sorting key.
    EXPECT_EQ((std::vector<std::string>{"empty"}), pflichtFelder({}));
    EXPECT_EQ((std::vector<std::string>{"empty"}), pflichtFelder({std::string("4001503")}));
    EXPECT_EQ((std::vector<std::string>{"empty"}), pflichtFelder({std::set<const IIdentifier*>{nullptr}}));
    EXPECT_TRUE(datenart.getWert("PflichtFelder").empty());
}

TEST_F(MetaDatenartParameterTest, LocalMandatoryRecordsAddTheirOccurrences) {
    IMetaDataValidierung* meta = datenart.getMetaDataValidierung();
    // In the patterns, -1 leaves an index open: the request 4001510[3,2] matches the first record,
    // and its 4001560[-1,1] takes over the 3 and becomes 4001560[3,1].
    datenart.setAdditivPflichtfeld(
        {MetaLokalePflichtInfo(meta, {parseRtIdentifierPattern("4001510[-1,-1]")},
                               {parseRtIdentifierPattern("4001560[-1,1]")}, "1-5", "1-9"),
         MetaLokalePflichtInfo(meta, {parseRtIdentifierPattern("4031730[-1][-1,-1]")},
                               {parseRtIdentifierPattern("4031700[-1][-1,1]")}, "1-99", "1-9")});
    const std::vector<RtExternalIdentifier> gewst = {RtExternalIdentifier("4001510", {3, 2}, -2)};
    // The record's field joins the form's own mandatory field 4001503[3,0] and does not replace
    // it.
    EXPECT_EQ((std::vector<std::string>{"/GewSt1A/Allgemeine_Angaben/4001503[3,0]",
                                        "/GewSt1A/Allgemeine_Angaben/4001560[3,1]"}),
              pflichtFelder({zeiger(gewst)}));
    const std::vector<RtExternalIdentifier> emu = {RtExternalIdentifier("4031730", {2, 1}, 7)};
    EXPECT_EQ((std::vector<std::string>{"(7)/EMU_B/Angaben_zu_den_Beteiligten/4031700[2,1]"}),
              pflichtFelder({zeiger(emu)}))
        << "the sub-area number of the request goes into the records";
    datenart.setLaufzeit(nullptr);
    // The form's own field 4001503 disappears as well, so a missing runtime cannot be taken for a
    // short but complete list.
    EXPECT_EQ((std::vector<std::string>{"empty"}), pflichtFelder({zeiger(gewst)}))
        << "without a runtime the records cannot be walked";
}

TEST_F(MetaDatenartParameterTest, SortedDataChecksItsParametersBeforeSorting) {
    DatenImpl daten;
    daten.setWert(RtExternalIdentifier("4040100", {2, 1}, -2), "S1");
    RecordingErgebnis ergebnis;
    testsupport::RecordingLogger logger;
    // boost::any_cast matches the stored type exactly and does no pointer conversion. Stored as
    // DatenImpl* or RecordingErgebnis*, the objects would not be found under their interface
    // types, hence these two variables.
    IDaten* d = &daten;
    IErgebnis* e = &ergebnis;
    struct Fall {
        const char* name;
        std::vector<boost::any> params;
        std::string meldung;
    };
    // With {e, e} the message names the first parameter, although the second would do. A const
    // ILogger* is a different type from ILogger* and is refused just as a string is.
    const Fall faelle[] = {
        {"one parameter",
         {d},
         "To sort data, at least 2 parameters have to be specified (IDaten *, IErgebnis *). Additionally an optional "
         "Logger can be specified."},
        {"no data", {e, e}, "The first parameter for sorting must be the data to sort (IDaten*)."},
        {"null data",
         {static_cast<IDaten*>(nullptr), e},
         "The first parameter for sorting must be the data to sort (IDaten*)."},
        {"no receiver", {d, d}, "The second parameter for sorting must be an IErgebnis* taking possible errors."},
        {"no logger", {d, e, std::string("logger")}, "The third parameter for sorting must be a logger (ILogger*)."},
        {"a constant logger",
         {d, e, static_cast<const ILogger*>(&logger)},
         "The third parameter for sorting must be a logger (ILogger*)."},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.meldung, fehlertext([&] { datenart.getWertParams("SortedData", fall.params); }));
    }
    EXPECT_EQ(1u, daten.getWerte().size());
    EXPECT_TRUE(ergebnis.getBefunde().empty()) << "nothing was checked";
}

TEST_F(MetaDatenartParameterTest, SortedDataRenumbersTheSortedInstances) {
    DatenImpl* daten = new DatenImpl();
    // The first indices 5 and 2 leave gaps and are set in descending order. S2 at 2 becomes [1,1]
    // and S1 at 5 becomes [2,1]; 4001503 keeps its [1,1].
    daten->setWert(RtExternalIdentifier("4040100", {5, 1}, -2), "S1");
    daten->setWert(RtExternalIdentifier("4040100", {2, 1}, -2), "S2");
    daten->setWert(RtExternalIdentifier("4001503", {1, 1}, -2), "Muster GmbH");
    RecordingErgebnis ergebnis;
    testsupport::RecordingLogger logger;
    const boost::any antwort =
        datenart.getWertParams("SortedData", {static_cast<IDaten*>(daten), static_cast<IErgebnis*>(&ergebnis),
                                              static_cast<ILogger*>(&logger), std::string("ignored")});
    // The test owns the returned object. The iterator below is declared later and so is destroyed
    // first, while the data it walks still exists.
    const std::unique_ptr<const IDaten> sortiert(boost::any_cast<const IDaten*>(antwort));
    ASSERT_NE(nullptr, sortiert);
    std::vector<std::string> inhalt;
    const std::unique_ptr<IDatenIterator> it(sortiert->createIterator());
    for (; it->isValid(); it->next()) {
        inhalt.push_back(beschreibe(*it->getIdentifier()) + "=" + it->getWert());
    }
    EXPECT_EQ((std::vector<std::string>{"4001503[1,1]=Muster GmbH", "4040100[1,1]=S2", "4040100[2,1]=S1"}), inhalt)
        << "no key value differs, so the former order stays and /OHG is numbered from 1";
    EXPECT_TRUE(ergebnis.getBefunde().empty());
}

TEST_F(MetaDatenartParameterTest, AssignmentKeysNeedASourceDataKind) {
    for (const char* key : {"ZuordnungEinfuelldaten", "ZuordnungBenoetigteZielFelder"}) {
        SCOPED_TRACE(key);
        // No parameters are passed, yet the message is about the data kind: that check comes
        // before one on the parameters.
        EXPECT_EQ(std::string("Der Schluessel '") + key +
                      "' darf nur fuer Quelldatenarten und nur auf den Quelldatenartmetadaten aufgerufen werden.",
                  fehlertext([&] { datenart.getWertParams(key, {}); }));
    }
    MetaDatenartEintrag quelle = TEST_DESKRIPTOR;
    quelle.quelldatenart = true;
    const MetaDatenartVZApp ohneDefinition(&quelle, TEST_FELDTABELLEN, LEERE_REGELTABELLEN, TEST_CONTAINER);
    EXPECT_EQ(
        "Der Schluessel 'ZuordnungEinfuelldaten' darf nur fuer Quelldatenarten und nur auf den "
        "Quelldatenartmetadaten aufgerufen werden.",
        fehlertext([&] { ohneDefinition.getWertParams("ZuordnungEinfuelldaten", {}); }))
        << "the source flag alone is not enough";
}

TEST_F(MetaDatenartParameterTest, TakeoverKeysRunOnThisDataKind) {
    testsupport::MapDaten daten;
    daten.setze("4001503", {1, 1}, -2, "Muster GmbH");
    daten.setze("4001503", {2, 1}, -2, "zu weit");
    Wertemap ungueltig;
    // The null pointer is cast because a bare nullptr would be stored as std::nullptr_t. The third
    // parameter is an output: the value that cannot be taken over is recorded in the map behind
    // it.
    const boost::any antwort = datenart.getWertParams(
        "DatenuebernahmeInnerhalbVonVZ",
        {static_cast<IDaten*>(&daten), static_cast<IDefdatenSteuernummer*>(nullptr), &ungueltig});
    const Zuordnungsliste liste = boost::any_cast<Zuordnungsliste>(antwort);
    ASSERT_EQ(1u, liste.size());
    EXPECT_EQ("4001503[1,1] -> 4001503[1,1]='Muster GmbH' | group 1", beschreibe(liste[0][0]));
    delete liste[0][0];
    // Of the two values, [1,1] is assigned and [2,1] ends up here.
    EXPECT_EQ(1u, ungueltig.size());

    EXPECT_EQ("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 4 sein",
              fehlertext([&] { datenart.getWertParams("EinfuelldatenAusVorjahr", {}); }));
}

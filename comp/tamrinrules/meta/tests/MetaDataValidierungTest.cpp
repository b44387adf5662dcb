/*
 * Asks the validation view of a data kind built from the test tables and compares its answers with
 * what the tables hold. The queries differ in the names they take: some accept a field's path as
 * well as its unique name, others just one of the two. They also differ on unknown names, where
 * some raise std::invalid_argument and others answer null, false, an empty set or a number such as
 * -2. The last test holds the field table against the view, so a change to an answer of one must
 * be carried over to the other.
 */
#include "tamrinrules/meta/MetaDataValidierungIntern.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "TestTabellen.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/meta/FeldTabelle.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaSchluessel.h"

using namespace tamrinrules_37_0;
using namespace metatest;

namespace {

class MetaDataValidierungTest : public testing::Test {
protected:
    MetaDataValidierungTest()
        : datenart(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER),
          meta(*datenart.getMetaDataValidierung()) {}

    const IMetaFeld* feld(const std::string& name) const { return datenart.findeFeld(name); }

    MetaDatenartVZApp datenart;
    // Bound to the view that datenart hands out. Members are built in the order of declaration, so
    // datenart must stay declared before it.
    IMetaDataValidierung& meta;
};

// Runs the call and returns the text of its std::invalid_argument. Another type of exception
// passes through and fails the test, and the fixed text for a call that returns normally matches
// none of the expected messages.
std::string fehlertext(const std::function<void()>& aufruf) {
    try {
        aufruf();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST_F(MetaDataValidierungTest, PropertiesOfTheDataKind) {
    EXPECT_EQ("Regelwerk", meta.getAnwendung());
    EXPECT_EQ("20", meta.getDatenart());
    EXPECT_EQ("2018", meta.getVZ());
    EXPECT_EQ("2.4", meta.getVersion());
    // What escapes is the failed cast of a missing value, not the std::invalid_argument that
    // unknown names raise, so a handler for the latter does not catch it.
    EXPECT_THROW(meta.getAppVersion(), boost::bad_any_cast) << "the data kind has no application version";
    EXPECT_TRUE(meta.isVZbasiert());
    EXPECT_TRUE(meta.isEncodingUTF8());
    EXPECT_TRUE(meta.isFeldnamenEindeutig());
    EXPECT_TRUE(meta.hasIndexFields());
    EXPECT_FALSE(meta.isQuelldatenart());
    EXPECT_EQ(',', meta.getDezimaltrenner());
    EXPECT_EQ(2018, meta.getJahrFuerDatumsErgaenzung());
    // Midnight of 1 January in the completion year, here 2018 because the data kind is based on
    // its year.
    EXPECT_EQ(boost::posix_time::ptime(boost::gregorian::date(2018, 1, 1)), meta.getVZFuerDatumsErgaenzung());
    EXPECT_EQ((std::vector<std::string>{"4031700"}), meta.getUsbIndexFelder());
    const SortInfo& sortInfo = meta.getSortInfo();
    ASSERT_EQ(1u, sortInfo.count("/OHG"));
    // The position in the list counts: the first entry sorts ascending, the second, for field
    // 4040103, descending.
    ASSERT_EQ(2u, sortInfo.at("/OHG").size());
    EXPECT_EQ("4040103", sortInfo.at("/OHG")[1].first);
    EXPECT_FALSE(isAufsteigend(sortInfo.at("/OHG")[1].second));
    EXPECT_TRUE(isAufsteigend(sortInfo.at("/OHG")[0].second));
}

TEST_F(MetaDataValidierungTest, TheCompletionYearIs2000ForADataKindNotBasedOnTheYear) {
    // A changed copy, so the shared descriptor stays as it is for other tests. It is declared
    // before andere, which receives its address, and so outlives it.
    MetaDatenartEintrag deskriptor = TEST_DESKRIPTOR;
    deskriptor.vzBasiert = false;
    // 2017 differs from both 2018 and 2000, so the expected 2000 cannot come from the descriptor's
    // year, while getVZ() still answers 2017.
    deskriptor.vz = 2017;
    const MetaDatenartVZApp andere(&deskriptor, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER);
    EXPECT_EQ(2000, andere.getMetaDataValidierung()->getJahrFuerDatumsErgaenzung());
    EXPECT_EQ("2017", andere.getMetaDataValidierung()->getVZ());
}

TEST_F(MetaDataValidierungTest, NamesAndPathsOfFieldsAndContainers) {
    // A null pfadName leaves getPfadName() out of the check for that row.
    struct Fall {
        const char* eingabe;
        const char* uniqueName;
        const char* pfadName;
    };
    const Fall faelle[] = {
        {"/GewSt1A/Allgemeine_Angaben/4001503", "4001503", nullptr},
        {"4001503", "4001503", "/GewSt1A/Allgemeine_Angaben/4001503"},
        // A container path is its own unique name.
        {"/GewSt1A", "/GewSt1A", "/GewSt1A"},
        {"/OHG", "/OHG", "/OHG"},
        {"/OHG/Ermittlung_des_Gewerbeertrages", "/OHG/Ermittlung_des_Gewerbeertrages",
         "/OHG/Ermittlung_des_Gewerbeertrages"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        EXPECT_EQ(f.uniqueName, meta.getUniqueName(f.eingabe));
        if (f.pfadName != nullptr) {
            EXPECT_EQ(f.pfadName, meta.getPfadName(f.eingabe));
        }
    }
    // The answer outlives the argument it was asked with.
    const std::string& name = meta.getUniqueName(std::string("/GewSt1A"));
    // For a container path the answer equals the input, so returning the argument itself would
    // pass the table above; here the temporary is already gone and such a reference would dangle.
    EXPECT_EQ("/GewSt1A", name);
}

TEST_F(MetaDataValidierungTest, UnknownNamesRaiseTheTextsOfTheLookup) {
    // The calls are stored as functions and run one by one in the loop, so a wrong text in one row
    // does not keep the others from being checked.
    struct Fall {
        const char* name;
        std::function<void()> aufruf;
        const char* erwartet;
    };
    // The wording depends on the query, not on the look of the name: getPfadName speaks of a
    // container for 4009999, getUniqueName of a field for a path. getValidierung refuses the path
    // of a field that exists, because it takes unique names, and getIndexFields refuses a field's
    // name.
    const Fall faelle[] = {
        {"getUniqueName", [&] { meta.getUniqueName("/GewSt1A/X"); }, "Feld </GewSt1A/X> in Regelmenge nicht definiert"},
        {"getPfadName", [&] { meta.getPfadName("4009999"); }, "Container <4009999> in Regelmenge nicht definiert"},
        {"getMaxIndices", [&] { meta.getMaxIndices(std::string("4009999")); },
         "Feld <4009999> in Regelmenge nicht definiert"},
        {"getValidierung", [&] { meta.getValidierung("/GewSt1A/Allgemeine_Angaben/4001503"); },
         "Feld </GewSt1A/Allgemeine_Angaben/4001503> in Regelmenge nicht definiert"},
        {"getMaxIndicesContainer", [&] { meta.getMaxIndicesContainer("/X"); },
         "Container </X> in Regelmenge nicht definiert"},
        {"getIndexFields", [&] { meta.getIndexFields("4001503"); },
         "Container <4001503> in Regelmenge nicht definiert"},
        {"getMetaFeld", [&] { meta.getMetaFeld("/GewSt1A"); }, "The set of fields does not contain </GewSt1A>."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.erwartet, fehlertext(f.aufruf));
    }
}

TEST_F(MetaDataValidierungTest, LookupsOfIndicesRowsAndSubAreas) {
    // The last number is the field's own limit of rows: {1, 5} for 4002801 ends in the 5 that
    // getMaxZeile() answers below.
    EXPECT_EQ((std::vector<long>{1, 5}), meta.getMaxIndices(std::string("4002801")));
    EXPECT_EQ((std::vector<long>{99999, 3}), meta.getMaxIndices(feld("4040102")));
    // A null field gives an empty list, whereas an unknown name raises an exception.
    EXPECT_TRUE(meta.getMaxIndices(static_cast<const IMetaFeld*>(nullptr)).empty());
    EXPECT_EQ((std::vector<long>{99999, 0, 0}),
              meta.getMaxIndicesContainer("/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen"));
    EXPECT_EQ(5, meta.getValidierung("4002801"));

    struct Fall {
        const char* name;
        int maxUsb;
        int maxZeile;
    };
    // The sub-area limit is that of the form: 4031730 and its container both answer the 99999 of
    // /EMU_B. Names in a form without such a limit answer -2, and so does the unknown 4009999, so
    // -2 does not tell whether a name exists. Containers and unknown names have 0 rows.
    const Fall faelle[] = {
        {"4031730", 99999, 1}, {"/EMU_B/Angaben_zu_den_Beteiligten", 99999, 0},
        {"/EMU_B", 99999, 0},  {"4001503", -2, 1},
        {"4002801", -2, 5},    {"4009999", -2, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.maxUsb, meta.getMaxUsb(f.name));
        EXPECT_EQ(f.maxZeile, meta.getMaxZeile(f.name));
    }
}

TEST_F(MetaDataValidierungTest, ExistenceFlagsAndFormats) {
    EXPECT_TRUE(meta.existsFeld("4001503"));
    EXPECT_TRUE(meta.existsFeld("/GewSt1A/Allgemeine_Angaben/4001503"));
    EXPECT_FALSE(meta.existsFeld("/GewSt1A"));
    EXPECT_TRUE(meta.existsContainer("/GewSt1A"));
    // Containers are known by their path alone; the bare name without the leading slash is not
    // found.
    EXPECT_FALSE(meta.existsContainer("GewSt1A"));
    EXPECT_TRUE(meta.existsFeldEindeutig("4031730"));
    // The path of an existing field is refused here, although existsFeld() accepts paths.
    EXPECT_FALSE(meta.existsFeldEindeutig("/EMU_B/Angaben_zu_den_Beteiligten/4031730"));

    EXPECT_TRUE(meta.isIndexField("4031700"));
    EXPECT_FALSE(meta.isIndexField("4031730"));
    // An unknown name is simply no index field; it raises nothing.
    EXPECT_FALSE(meta.isIndexField("4009999"));
    EXPECT_EQ((std::vector<const IMetaFeld*>{feld("4031700")}),
              meta.getIndexFields("/EMU_B/Angaben_zu_den_Beteiligten"));
    // A known container without index fields gives an empty list, while an unknown one raises an
    // exception.
    EXPECT_TRUE(meta.getIndexFields("/GewSt1A").empty());

    EXPECT_TRUE(meta.isExplicitlyMandatory("/GewSt1A/Allgemeine_Angaben/4001503"));
    EXPECT_FALSE(meta.isExplicitlyMandatory("/GewSt1A/Hinzurechnungen/4002801"));
    // A container's path answers false instead of raising an exception.
    EXPECT_FALSE(meta.isExplicitlyMandatory("/GewSt1A"));

    EXPECT_EQ(feld("4001503"), meta.getMetaFeld("/GewSt1A/Allgemeine_Angaben/4001503"));
    // Stops the test on null, since the next line dereferences the answer.
    ASSERT_NE(nullptr, meta.getFormatDefinition("4001503"));
    EXPECT_EQ(1, meta.getFormatDefinition("4001503")->getFormatTyp());
    // Formats are found by unique name: the path gives null, although getMetaFeld() just resolved
    // the same path. A caller holding a path must ask getUniqueName() first.
    EXPECT_EQ(nullptr, meta.getFormatDefinition("/GewSt1A/Allgemeine_Angaben/4001503"));
}

TEST_F(MetaDataValidierungTest, ReferencedOccurrencesOfRules) {
    EXPECT_EQ(3u, meta.getReferenzierteFeldIdentifierIntern("/GewSt1A/R001").size());
    // Compares addresses: both spellings must lead to the same stored set, not to equal copies.
    EXPECT_EQ(&meta.getReferenzierteFeldIdentifierIntern("/GewSt1A/R001"),
              &meta.getReferenzierteFeldIdentifierIntern("R001"))
        << "by path or by name";
    EXPECT_TRUE(meta.getReferenzierteFeldIdentifierIntern("/GewSt1A/R002").empty());
    // An unknown rule looks the same as R002, which has no references, so an empty set is no proof
    // that the rule exists.
    EXPECT_TRUE(meta.getReferenzierteFeldIdentifierIntern("/GewSt1A/R999").empty());

    // With empty rule tables even R001, which has three occurrences above, answers an empty set.
    const MetaDatenartVZApp ohneRegeln(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, LEERE_REGELTABELLEN, TEST_CONTAINER);
    EXPECT_TRUE(ohneRegeln.getMetaDataValidierung()->getReferenzierteFeldIdentifierIntern("/GewSt1A/R001").empty());
}

TEST_F(MetaDataValidierungTest, NamesBelowAContainer) {
    struct Fall {
        const char* pfad;
        std::set<std::string> alle;
    };
    // Lists one level: fields by unique name, sub-containers by path. /GewSt1A therefore names
    // Allgemeine_Angaben but not the field 4001503 inside it. An unknown path or a field's name
    // gives an empty set, not an exception.
    const Fall faelle[] = {
        {"/GewSt1A/Hinzurechnungen", {"4002801"}},
        {"/GewSt1A", {"/GewSt1A/Allgemeine_Angaben", "/GewSt1A/Hinzurechnungen"}},
        {"/OHG/Ermittlung_des_Gewerbeertrages", {"4040100", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen"}},
        {"/X", {}},
        {"4002801", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad);
        EXPECT_EQ(f.alle, meta.getAlleNamen(f.pfad));
    }
    // These two queries split the answer of getAlleNamen() for the same path into its fields and
    // its containers.
    EXPECT_EQ((std::set<std::string>{"4040100"}), meta.getFeldUniqueNames("/OHG/Ermittlung_des_Gewerbeertrages"));
    EXPECT_EQ((std::set<std::string>{"/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen"}),
              meta.getContainerPfadNamen("/OHG/Ermittlung_des_Gewerbeertrages"));
}

TEST_F(MetaDataValidierungTest, PermittedCharactersAreReplacedByACopy) {
    EXPECT_TRUE(meta.getErlaubteZeichen().empty());
    boost::unordered_set<unsigned short> zeichen = {'A', 'B', 0xE4};
    meta.setErlaubteZeichen(zeichen);
    // Changes the caller's set after the call; 'C' must not appear in the view.
    zeichen.insert('C');
    EXPECT_EQ((boost::unordered_set<unsigned short>{'A', 'B', 0xE4}), meta.getErlaubteZeichen());
    // Hands the view its own set. Clearing the stored set before reading the argument could lose
    // the characters here.
    meta.setErlaubteZeichen(meta.getErlaubteZeichen());
    EXPECT_EQ((boost::unordered_set<unsigned short>{'A', 'B', 0xE4}), meta.getErlaubteZeichen());
    // The new set replaces the old one and is not merged with it: 'A', 'B' and 0xE4 are gone.
    meta.setErlaubteZeichen({'Z'});
    EXPECT_EQ((boost::unordered_set<unsigned short>{'Z'}), meta.getErlaubteZeichen());
}

TEST_F(MetaDataValidierungTest, TheFieldTableHoldsTheViewsAnswersUnderPathAndUniqueName) {
    const FeldTabelle* tabelle = feldTabelleVon(&meta);
    ASSERT_NE(nullptr, tabelle);
    struct Fall {
        const char* name;
        const char* uniqueName;
        const char* form;
        int maxUsb;
        bool indexFeld;
    };
    const Fall faelle[] = {
        {"4001503", "4001503", "GewSt1A", -2, false},
        {"/GewSt1A/Allgemeine_Angaben/4001503", "4001503", "GewSt1A", -2, false},
        {"4031700", "4031700", "EMU_B", 99999, true},
        {"/EMU_B/Angaben_zu_den_Beteiligten/4031730", "4031730", "EMU_B", 99999, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // findeGegeben() takes a name as the caller has it, path or unique name, while
        // findeEindeutig() is asked with the unique name. Both must lead to the same entry, which
        // is compared by address.
        const FeldAngaben* feld = tabelle->findeGegeben(f.name);
        ASSERT_NE(nullptr, feld);
        EXPECT_EQ(f.uniqueName, *feld->uniqueName);
        EXPECT_EQ(feld, tabelle->findeEindeutig(f.uniqueName));
        EXPECT_EQ(f.form, feld->form);
        EXPECT_EQ(f.maxUsb, feld->maxUsb);
        EXPECT_EQ(f.indexFeld, feld->indexFeld);
        // Set for fields of both forms, although 4031700 is the one index field among them;
        // indexFeld is what tells them apart.
        EXPECT_TRUE(feld->mitIndexFeldern);
        // Compares addresses: the entry points to the view's own list instead of holding a copy,
        // so that list must live as long as the table is used.
        EXPECT_EQ(&meta.getMaxIndices(f.uniqueName), feld->maxIndices);
        EXPECT_EQ(meta.getFormatDefinition(f.uniqueName), feld->format);
        EXPECT_EQ(meta.existsFeldEindeutig(f.uniqueName), feld->eindeutig);
    }
    // One number per form.
    EXPECT_EQ(tabelle->findeGegeben("4001503")->formNummer, tabelle->findeGegeben("4002801")->formNummer);
    // Just equality counts, not the number itself: 4001503 and 4002801 lie in GewSt1A and share
    // one, while 4031730 lies in EMU_B and must have another.
    EXPECT_NE(tabelle->findeGegeben("4001503")->formNummer, tabelle->findeGegeben("4031730")->formNummer);
    // Containers and unknown names are left to the view.
    for (const char* name : {"/GewSt1A", "/EMU_B/Angaben_zu_den_Beteiligten", "4009999", ""}) {
        // Null therefore does not mean that a name is unknown: /GewSt1A exists as a container and
        // gets null just like 4009999 and the empty name.
        EXPECT_EQ(nullptr, tabelle->findeGegeben(name)) << name;
        EXPECT_EQ(nullptr, tabelle->findeEindeutig(name)) << name;
    }
}

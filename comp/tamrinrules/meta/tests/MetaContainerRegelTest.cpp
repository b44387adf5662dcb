/*
 * Builds a data kind from the test tables and reads its containers and rules through boost::any,
 * where a cast to any type but the stored one throws and fails the test. The fixture's helpers
 * look objects up by path or name, and the tests compare the results by address, so repeated
 * lookups must answer the same object. One test builds a MetaContainer by hand to show which lists
 * follow addFeld() at once and which wait for publiziereListen(). Throughout, a key that is not
 * defined, a defined key without a value and a stored null pointer are three different answers.
 */
#include "tamrinrules/meta/MetaContainer.h"

#include <gtest/gtest.h>

#include <map>

#include "TestTabellen.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "tamrinrules/meta/MetaSchluessel.h"

using namespace tamrinrules_37_0;
using namespace metatest;

namespace {

using Felder = std::vector<const IMetaFeld*>;
using RefFelder = std::map<std::string, const std::vector<const IMetaFeld*>>;
using Referenzen = std::set<const RtInternalIdentifier*>;

// gtest creates a new fixture object for each test, so each test has its own data kind. The
// pointers and references from the helpers must not be used beyond it.
class MetaContainerRegelTest : public testing::Test {
protected:
    MetaContainerRegelTest() : datenart(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER) {}

    // A null answer becomes std::invalid_argument, so a mistyped path ends the test with a message
    // instead of dereferencing null.
    const IMetaContainer& container(const std::string& pfad) const {
        const auto* c = boost::any_cast<const IMetaContainer*>(datenart.getWertParams(KEY_MetaContainer, {pfad}));
        if (c == nullptr) {
            throw std::invalid_argument("no container " + pfad);
        }
        return *c;
    }
    const IMetaFeld* feld(const std::string& name) const {
        return boost::any_cast<const IMetaFeld*>(datenart.getWertParams(KEY_MetaFeld, {name}));
    }
    const IMetaRegel& regel(const std::string& name) const {
        return *boost::any_cast<const IMetaRegel*>(datenart.getWertParams(KEY_MetaRegel, {name}));
    }

    MetaDatenartVZApp datenart;
};

// Collects the key constants by value in a set, so the comparison with getSchluessel() does not
// depend on the order in which they are listed.
std::set<std::string> schluessel(const std::vector<const std::string*>& konstanten) {
    std::set<std::string> ergebnis;
    for (const std::string* k : konstanten) {
        ergebnis.insert(*k);
    }
    return ergebnis;
}

}  // namespace

TEST_F(MetaContainerRegelTest, ContainersAnswerTheirKeysFromTheRecord) {
    // The two flags say whether the limit is stored at all; when one is false, the number beside
    // it is not looked at. maxIndices holds one number per level of the path, with 0 for a level
    // without MaxIndex: the lowest container of /OHG has {99999, 0, 0}, where 99999 is the form's
    // own MaxIndex.
    struct Fall {
        const char* pfad;
        const char* name;
        bool hatMaxIndex;
        long maxIndex;
        bool hatMaxUsb;
        long maxUsb;
        std::vector<long> maxIndices;
    };
    const Fall faelle[] = {
        {"/GewSt1A", "GewSt1A", true, 1, false, 0, {1}},
        {"/GewSt1A/Hinzurechnungen", "Hinzurechnungen", false, 0, false, 0, {1, 0}},
        {"/EMU_B", "EMU_B", true, 99, true, 99999, {99}},
        {"/OHG", "OHG", true, 99999, false, 0, {99999}},
        {"/OHG/Ermittlung_des_Gewerbeertrages", "Ermittlung_des_Gewerbeertrages", false, 0, false, 0, {99999, 0}},
        {"/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", "Hinzurechnungen", false, 0, false, 0, {99999, 0, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad);
        const IMetaContainer& c = container(f.pfad);
        EXPECT_EQ(f.name, c.getName());
        EXPECT_EQ(f.pfad, boost::any_cast<std::string>(c.getWert("PfadName")));
        // A missing limit is an empty value, not 0. It must be tested before the cast, since
        // any_cast<long> throws on an empty value.
        EXPECT_EQ(f.hatMaxIndex, !c.getWert("MaxIndex").empty());
        if (f.hatMaxIndex) {
            EXPECT_EQ(f.maxIndex, boost::any_cast<long>(c.getWert("MaxIndex")));
        }
        EXPECT_EQ(f.hatMaxUsb, !c.getWert("MaxUSB").empty());
        if (f.hatMaxUsb) {
            EXPECT_EQ(f.maxUsb, boost::any_cast<long>(c.getWert("MaxUSB")));
        }
        EXPECT_EQ(f.maxIndices, boost::any_cast<std::vector<long>>(c.getWert("MaxIndices")));
    }
    // The set names the keys that may be asked, not those that have a value: MaxUSB belongs to it
    // although /OHG stores none, as its row above says.
    EXPECT_EQ(schluessel({&MetaContainerSchluessel::KEY_Name, &MetaContainerSchluessel::KEY_PfadName,
                          &MetaContainerSchluessel::KEY_ContainerListe, &MetaContainerSchluessel::KEY_RegelListe,
                          &MetaContainerSchluessel::KEY_FelderListe, &MetaContainerSchluessel::KEY_MaxIndex,
                          &MetaContainerSchluessel::KEY_MaxIndices, &MetaContainerSchluessel::KEY_MaxUSB,
                          &MetaContainerSchluessel::KEY_USBIndexFeld, &MetaContainerSchluessel::KEY_IndexFields}),
              container("/OHG").getSchluessel());
    // A key of rules is not defined for containers, so asking for it throws instead of giving an
    // empty value.
    EXPECT_THROW(container("/OHG").getWert("Fehlercode"), SchluesselNichtDefiniertException);
}

TEST_F(MetaContainerRegelTest, ContainersListTheirSubContainersFieldsAndRules) {
    const IMetaContainer& form = container("/GewSt1A");
    EXPECT_EQ((std::vector<const IMetaContainer*>{&container("/GewSt1A/Allgemeine_Angaben"),
                                                  &container("/GewSt1A/Hinzurechnungen")}),
              boost::any_cast<std::vector<const IMetaContainer*>>(form.getWert("ContainerListe")));
    // The lists hold direct children: the form's own field list is empty although its
    // sub-container Allgemeine_Angaben has seven fields.
    EXPECT_TRUE(boost::any_cast<Felder>(form.getWert("FelderListe")).empty());
    EXPECT_EQ(2u, boost::any_cast<std::vector<const IMetaRegel*>>(form.getWert("RegelListe")).size());

    const IMetaContainer& allgemein = container("/GewSt1A/Allgemeine_Angaben");
    EXPECT_EQ((Felder{feld("4001503"), feld("4001510"), feld("4001520"), feld("4001530"), feld("4001540"),
                      feld("4001550"), feld("4001560")}),
              boost::any_cast<Felder>(allgemein.getWert("FelderListe")));

    // Nothing added: empty lists, not empty values.
    const IMetaContainer& blatt = container("/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen");
    EXPECT_TRUE(boost::any_cast<std::vector<const IMetaContainer*>>(blatt.getWert("ContainerListe")).empty());
    EXPECT_TRUE(boost::any_cast<std::vector<const IMetaRegel*>>(blatt.getWert("RegelListe")).empty());
    EXPECT_TRUE(boost::any_cast<std::vector<const IMetaContainer*>>(
                    container("/EMU_B/Angaben_zu_den_Beteiligten").getWert("ContainerListe"))
                    .empty());
}

TEST_F(MetaContainerRegelTest, IndexFieldsAreNamedByNameOrPathAndShownLive) {
    const IMetaContainer& beteiligte = container("/EMU_B/Angaben_zu_den_Beteiligten");
    // IndexFields answers a pointer to the container's list, whereas FelderListe answers the
    // vector itself. The pointer lets a caller see fields that are added later.
    const Felder* indexFelder = boost::any_cast<const Felder*>(beteiligte.getWert("IndexFields"));
    ASSERT_NE(nullptr, indexFelder);
    EXPECT_EQ((Felder{feld("4031700")}), *indexFelder) << "named by its path";

    // Names two index fields, separated by a comma: 4001503 by its name and 4001510 by its path.
    const MetaContainerEintrag eintrag = {"/X", 0, "4001503,/GewSt1A/Allgemeine_Angaben/4001510", -1, ""};
    MetaContainer neu(eintrag);
    // Fetched before the first addFeld(), so the checks below prove that this pointer stays valid
    // and shows the list as it grows.
    const Felder* live = boost::any_cast<const Felder*>(neu.getWert("IndexFields"));
    EXPECT_TRUE(live->empty());
    neu.addFeld(feld("4001503"));
    neu.addFeld(feld("4001520"));
    neu.addFeld(feld("4001510"));
    // Of the three fields added, 4001520 is not named in the entry and stays out, while 4001510 is
    // found through its path.
    EXPECT_EQ((Felder{feld("4001503"), feld("4001510")}), *live);
    EXPECT_TRUE(neu.getWert("FelderListe").empty()) << "not yet published";
    // Until this call FelderListe has no value at all, and the cast below would throw. Afterwards
    // it holds all three fields, index fields or not.
    neu.publiziereListen();
    EXPECT_EQ(3u, boost::any_cast<Felder>(neu.getWert("FelderListe")).size());
    // Without such a field the value is a null pointer of the right type, not an empty value, so
    // the cast succeeds.
    EXPECT_EQ(nullptr, boost::any_cast<const IMetaFeld*>(neu.getWert("USBIndexFeld")));

    // The form's sub-area index field once all fields exist.
    EXPECT_EQ(feld("4031700"), boost::any_cast<const IMetaFeld*>(container("/EMU_B").getWert("USBIndexFeld")));
    // A form without MaxUSB answers null here as well, so callers must check the pointer before
    // use.
    EXPECT_EQ(nullptr, boost::any_cast<const IMetaFeld*>(container("/GewSt1A").getWert("USBIndexFeld")));
}

TEST_F(MetaContainerRegelTest, RulesResolveTheirReferencesThroughTheDataKind) {
    const IMetaRegel& r = regel("/GewSt1A/R001");
    EXPECT_EQ("R001", r.getName());
    EXPECT_EQ("/GewSt1A/R001", boost::any_cast<std::string>(r.getWert("PfadName")));
    EXPECT_EQ("100001", boost::any_cast<std::string>(r.getWert("Fehlercode")));
    EXPECT_EQ("Der Betrag fehlt.", boost::any_cast<std::string>(r.getWert("Fehlertext")));
    EXPECT_EQ("0", boost::any_cast<std::string>(r.getWert("Regelart")));
    EXPECT_EQ(feld("4001503"), boost::any_cast<const IMetaFeld*>(r.getWert("Fehlerfeld")));
    // Container is a defined key without a value and gives an empty answer; Vordruck is not among
    // the rule's keys and throws.
    EXPECT_TRUE(r.getWert("Container").empty());
    EXPECT_THROW(r.getWert("Vordruck"), SchluesselNichtDefiniertException);

    // The reference to field 999 is skipped.
    const RefFelder refFelder = boost::any_cast<RefFelder>(r.getWert("RefFelder"));
    ASSERT_EQ(1u, refFelder.size());
    // The references stand together under the empty key. at() is needed because operator[] cannot
    // be used on a const map.
    EXPECT_EQ((Felder{feld("4002801"), feld("4031730"), feld("4040102")}), refFelder.at(""));

    // The rule answers a set of pointers, which would compare by address. Copying the identifiers
    // into a set of values compares their contents.
    std::set<RtInternalIdentifier> stellen;
    for (const RtInternalIdentifier* id : boost::any_cast<Referenzen>(r.getWert("ReferenzierteFeldIdentifierIntern"))) {
        stellen.insert(*id);
    }
    // Two of the three carry a semantic index: for 4031730 it is given by the string "Sparte", for
    // 4040102 by a further identifier, that of field 4040100 at {1, 1}.
    const std::set<RtInternalIdentifier> erwartet = {
        // "1,x,2": the part that is no number is skipped.
        {"4002801", {1, 2}, -2},
        {"4031730", {1, 1}, 3, "", SemanticIndexSpec(std::string("Sparte"))},
        {"4040102", {1, 2}, -2, "", SemanticIndexSpec(RtInternalIdentifier("4040100", {1, 1}, -2))},
    };
    EXPECT_EQ(erwartet, stellen);

    // The parameters have no effect on a plain property: the answer is the same "100001" that
    // getWert() gave.
    const boost::any kopie = r.getWertParams("Fehlercode", {1, std::string("x")});
    EXPECT_EQ("100001", boost::any_cast<std::string>(kopie));
}

TEST_F(MetaContainerRegelTest, ARuleWithoutReferences) {
    const IMetaRegel& r = regel("/GewSt1A/R002");
    const RefFelder refFelder = boost::any_cast<RefFelder>(r.getWert("RefFelder"));
    // The empty key exists even without references and holds an empty list, so a reader may use
    // at("") without first checking for it.
    ASSERT_EQ(1u, refFelder.count(""));
    EXPECT_TRUE(refFelder.at("").empty());
    EXPECT_TRUE(boost::any_cast<Referenzen>(r.getWert("ReferenzierteFeldIdentifierIntern")).empty());
    EXPECT_EQ(feld("4002801"), boost::any_cast<const IMetaFeld*>(r.getWert("Fehlerfeld"))) << "named by path";

    // The rule's constants name its keys, except "Vordruck", which no rule
    // stores; three keys of its table have no constant and no value.
    std::set<std::string> erwartet = schluessel(
        {&MetaRegelSchluessel::KEY_Name, &MetaRegelSchluessel::KEY_PfadName, &MetaRegelSchluessel::KEY_Fehlercode,
         &MetaRegelSchluessel::KEY_Fehlertext, &MetaRegelSchluessel::KEY_Regelart, &MetaRegelSchluessel::KEY_RefFelder,
         &MetaRegelSchluessel::KEY_Fehlerfeld, &MetaRegelSchluessel::KEY_ReferenzierteFeldIdentifierIntern});
    erwartet.insert({"Container", "RefVordrucke", "RefIdentifier"});
    EXPECT_EQ(erwartet, r.getSchluessel());
}

#include "tamrinrules/meta/MetaEntity.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tamrinrules/meta/MetaSchluessel.h"

using namespace tamrinrules_37_0;

namespace {

const char* const SCHLUESSEL[] = {"PfadName", "Name", "MaxZeile", nullptr};

std::string fehlertext(const MetaEntity& entity, const std::string& key) {
    try {
        entity.getWert(key);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(MetaEntityTest, AnswersOnlyTheKeysOfItsTableInSortedOrder) {
    MetaEntity entity(SCHLUESSEL);
    entity.setWert("Name", std::string("4001503"));
    EXPECT_EQ((std::set<std::string>{"MaxZeile", "Name", "PfadName"}), entity.getSchluessel());
    EXPECT_EQ("MetaEntity", entity.getName());

    EXPECT_TRUE(entity.getWert("PfadName").empty()) << "allowed but unset";
    EXPECT_EQ("Unbekannter Schluessel 'Muster' beim Zugriff auf die Metadatenschnittstelle.",
              fehlertext(entity, "Muster"));
    EXPECT_EQ("Unbekannter Schluessel '' beim Zugriff auf die Metadatenschnittstelle.", fehlertext(entity, ""));
}

TEST(MetaEntityTest, SettingReplacesAndAnEmptyValueReadsLikeAnUnsetKey) {
    MetaEntity entity(SCHLUESSEL);
    entity.setWert("MaxZeile", 5L);
    entity.setWert("MaxZeile", 7L);
    EXPECT_EQ(7L, boost::any_cast<long>(entity.getWert("MaxZeile")));

    entity.setWert("MaxZeile", boost::any());
    EXPECT_TRUE(entity.getWert("MaxZeile").empty());
}

TEST(MetaEntityTest, WritingAnUnknownKeyThrowsAndStoresNothing) {
    MetaEntity entity(SCHLUESSEL);
    entity.setWert("Name", std::string("a"));
    try {
        entity.setWert("Feldtyp", std::string("String"));
        FAIL() << "no exception";
    } catch (const SchluesselNichtDefiniertException& e) {
        EXPECT_EQ("Feldtyp", e.getSchluessel());
        EXPECT_EQ(&entity, e.getEntity());
        const SchluesselNichtDefiniertException kopie(e);
        EXPECT_EQ(&entity, kopie.getEntity());
        EXPECT_STREQ(e.what(), kopie.what());
    }
    EXPECT_EQ(3u, entity.getSchluessel().size());
    EXPECT_EQ("a", boost::any_cast<std::string>(entity.getWert("Name")));
}

TEST(MetaEntityTest, ANullTableAllowsNoKey) {
    MetaEntity entity(nullptr);
    EXPECT_TRUE(entity.getSchluessel().empty());
    EXPECT_THROW(entity.getWert("Name"), SchluesselNichtDefiniertException);
}

TEST(MetaEntityTest, KeyConstantsThatDoNotFollowTheNamingRule) {
    // Every other constant is KEY_ and its text; these are the exceptions
    // callers must know about.
    EXPECT_EQ("MetaFeldEindeutig", KEY_MetaFeldUnique);
    EXPECT_EQ("Feldnamen_Eindeutig", KEY_Feldnamen_Eindeutig);
    EXPECT_EQ("Name", MetaFeldSchluessel::KEY_Name);
    EXPECT_EQ("Name", MetaRegelSchluessel::KEY_Name);
    EXPECT_EQ("Name", MetaContainerSchluessel::KEY_Name);
}

TEST(MetaEntityTest, ATableWhoseTextsChangedAtTheSameAddressGivesItsNewKeys) {
    // Entities remember the keys of a table by its address; a table that
    // holds other texts there now (a reused buffer) must not get the old set.
    const char* tabelle[] = {"PfadName", "Name", nullptr, nullptr};
    const MetaEntity erste(tabelle);
    tabelle[1] = "MaxZeile";
    const MetaEntity zweite(tabelle);
    tabelle[2] = "Name";
    const MetaEntity dritte(tabelle);
    tabelle[1] = nullptr;
    const MetaEntity vierte(tabelle);

    EXPECT_EQ((std::set<std::string>{"Name", "PfadName"}), erste.getSchluessel());
    EXPECT_EQ((std::set<std::string>{"MaxZeile", "PfadName"}), zweite.getSchluessel());
    EXPECT_EQ((std::set<std::string>{"MaxZeile", "Name", "PfadName"}), dritte.getSchluessel());
    EXPECT_EQ((std::set<std::string>{"PfadName"}), vierte.getSchluessel());
    EXPECT_EQ((std::set<std::string>{"MaxZeile", "Name", "PfadName"}), MetaEntity(SCHLUESSEL).getSchluessel());
}

// Keys alike in length and in their first, middle and last letters meet in
// the table of slots; each must still find its own value, and a text alike in
// the same way that the table does not hold must be refused. The long table
// makes the slots grow past their first size.
TEST(MetaEntityTest, KeysAlikeInMostLettersKeepTheirOwnValues) {
    static const char* const AEHNLICH[] = {"Xa_cZ", "Xb_cZ", "Xc_cZ", "X", "XX", nullptr};
    MetaEntity entity(AEHNLICH);
    for (const char* const* key = AEHNLICH; *key != nullptr; ++key) entity.setWert(*key, std::string(*key));
    for (const char* const* key = AEHNLICH; *key != nullptr; ++key) {
        SCOPED_TRACE(*key);
        EXPECT_EQ(*key, boost::any_cast<std::string>(entity.getWert(*key)));
    }
    for (const char* fremd : {"Xd_cZ", "Xa_dZ", "Y", "XY", "", "Xa_cZ "}) {
        SCOPED_TRACE(fremd);
        EXPECT_THROW(entity.getWert(fremd), SchluesselNichtDefiniertException);
    }

    std::vector<std::string> texte;
    std::vector<const char*> viele;
    for (int i = 0; i < 100; ++i) texte.push_back("Schluessel" + std::to_string(i));
    for (const std::string& text : texte) viele.push_back(text.c_str());
    viele.push_back(nullptr);
    MetaEntity gross(viele.data());
    for (int i = 0; i < 100; ++i) gross.setWert(texte[static_cast<std::size_t>(i)], i);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(i, boost::any_cast<int>(gross.getWert(texte[static_cast<std::size_t>(i)])));
    EXPECT_THROW(gross.getWert("Schluessel100"), SchluesselNichtDefiniertException);
}

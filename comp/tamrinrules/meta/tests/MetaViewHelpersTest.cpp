/*
 * Exercises free helper functions that answer questions about fields, forms and data kinds by
 * querying a metadata view. The fixture fills a FakeMetaView with fields and containers, and the
 * tests compare the helpers' results, the errors that pass through from the view, and the log of
 * queries a call sends to it. Some tests alter the fake between two calls and expect the next
 * answer to follow, so those helpers must not remember earlier answers. The text helpers run
 * against a small map-backed entity instead, and the sort order helpers need no view at all.
 */
#include "tamrinrules/meta/MetaViewHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testsupport/FakeMetaView.h"

using namespace tamrinrules_37_0;
using testsupport::FakeMetaView;

namespace {

class MetaViewHelpersTest : public testing::Test {
protected:
    // A field is registered with its path, its maximum index per level and its maximum sub-area
    // number. The length of the index list is what getAnzahlIndizes reports, so 4040102 with
    // {99999, 3, 1} has three levels.
    MetaViewHelpersTest() {
        meta.addFeld("4001503", {"/GewSt1A/Allgemeine_Angaben/4001503", {1, 1}, -2});
        meta.addFeld("4002801", {"/GewSt1A/Kuerzungen/4002801", {1, 5}, -2});
        meta.addFeld("4031730", {"/EMU_B/Angaben_zu_den_Beteiligten/4031730", {1, 1}, 99999});
        meta.addFeld("4040102", {"/OHG/Angaben_zu_den_einzelnen_Sparten/4040102", {99999, 3, 1}, -2});
        meta.container = {"/GewSt1A", "/EMU_B", "/OHG"};
        // The other two containers get no entry here; the -2 expected for /GewSt1A further down is
        // the fake's answer in that case.
        meta.containerMaxUsb["/EMU_B"] = 99999;
    }

    FakeMetaView meta;
};

// Returns the message of a std::invalid_argument. An exception of another type escapes and fails
// the test, and a call that returns normally yields a text that no expected message equals.
template <typename F>
std::string fehlertext(F aufruf) {
    try {
        aufruf();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST_F(MetaViewHelpersTest, IndexCountAndMaximumComeFromTheFieldsMaxIndices) {
    EXPECT_EQ(2, getAnzahlIndizes("4001503", &meta));
    EXPECT_EQ(3, getAnzahlIndizes("4040102", &meta));

    struct Fall {
        const char* name;
        int position;
        long maximum;
    };
    // Positions count from 0: for 4002801 with the maxima {1, 5}, position 1 gives 5, and for
    // 4040102 position 2 gives the last entry, 1.
    const Fall faelle[] = {{"4002801", 0, 1}, {"4002801", 1, 5}, {"4040102", 0, 99999}, {"4040102", 2, 1}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.name << " position " << f.position);
        EXPECT_EQ(f.maximum, getMaxIndex(f.name, f.position, &meta));
    }
}

TEST_F(MetaViewHelpersTest, MaxIndexOutsideTheFieldsLevelsIsARangeError) {
    // 4002801 has the levels 0 and 1, so 2 is the first position past the end. The -1 covers the
    // lower side, where unchecked vector access would be undefined behaviour.
    for (int position : {2, 3, -1}) {
        SCOPED_TRACE(position);
        EXPECT_THROW(getMaxIndex("4002801", position, &meta), std::out_of_range);
    }
}

TEST_F(MetaViewHelpersTest, UnknownFieldsRaiseTheViewsOwnError) {
    // The message quotes the text just as the caller passed it, a name in the first two calls and
    // a path in the last two.
    EXPECT_EQ("Feld <4999999> in Regelmenge nicht definiert", fehlertext([&] { getAnzahlIndizes("4999999", &meta); }));
    EXPECT_EQ("Feld <4999999> in Regelmenge nicht definiert", fehlertext([&] { getMaxIndex("4999999", 0, &meta); }));
    EXPECT_EQ("Feld </GewSt1A/Unbekannt/1> in Regelmenge nicht definiert",
              fehlertext([&] { getUniqueName("/GewSt1A/Unbekannt/1", &meta); }));
    EXPECT_EQ("Feld </GewSt1A/Unbekannt/1> in Regelmenge nicht definiert",
              fehlertext([&] { getMaxUsbFuerFeld("/GewSt1A/Unbekannt/1", &meta); }));
}

TEST_F(MetaViewHelpersTest, MaxUsbOfTheFieldsFormByNameOrPath) {
    struct Fall {
        const char* pfadOderName;
        int maxUsb;
        std::vector<std::string> anfragen;
    };
    // The expected queries pin the route: a text that begins with a slash is first turned into its
    // unique name, and getMaxUsb is then asked with that name, while the others go straight to
    // getMaxUsb. That is why the unknown name 4999999 and the empty text get -2, whereas an
    // unknown path raises the view's error.
    const Fall faelle[] = {
        {"4031730", 99999, {"getMaxUsb 4031730"}},
        {"/EMU_B/Angaben_zu_den_Beteiligten/4031730",
         99999,
         {"getUniqueName /EMU_B/Angaben_zu_den_Beteiligten/4031730", "getMaxUsb 4031730"}},
        {"4001503", -2, {"getMaxUsb 4001503"}},
        {"/GewSt1A/Allgemeine_Angaben/4001503",
         -2,
         {"getUniqueName /GewSt1A/Allgemeine_Angaben/4001503", "getMaxUsb 4001503"}},
        // a container path is its own unique name
        {"/EMU_B", 99999, {"getUniqueName /EMU_B", "getMaxUsb /EMU_B"}},
        {"/GewSt1A", -2, {"getUniqueName /GewSt1A", "getMaxUsb /GewSt1A"}},
        {"4999999", -2, {"getMaxUsb 4999999"}},
        {"", -2, {"getMaxUsb "}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfadOderName);
        // The fake's log grows with each query, so it is emptied to leave just those of this case.
        meta.anfragen.clear();
        EXPECT_EQ(f.maxUsb, getMaxUsbFuerFeld(f.pfadOderName, &meta));
        EXPECT_EQ(f.anfragen, meta.anfragen);
    }
}

TEST_F(MetaViewHelpersTest, UniqueNameIsACopyOfTheViewsAnswer) {
    EXPECT_EQ("4001503", getUniqueName("/GewSt1A/Allgemeine_Angaben/4001503", &meta));
    EXPECT_EQ("/GewSt1A", getUniqueName("/GewSt1A", &meta));
}

TEST_F(MetaViewHelpersTest, VersionsKennungIsTheVZForVZBasedDataKindsElseTheAppVersion) {
    meta.appVersion = "3.1";
    // The fake starts out as VZ-based, so the application version set above must not show here.
    EXPECT_EQ("2018", getVersionsKennung(&meta));
    meta.vzBasiert = false;
    EXPECT_EQ("3.1", getVersionsKennung(&meta));

    // a data kind without an application version: the view's error passes,
    // but only when the version is really asked for
    meta.appVersionGesetzt = false;
    // vzBasiert is still false from above, which forces this call to read the missing version.
    EXPECT_THROW(getVersionsKennung(&meta), boost::bad_any_cast);
    meta.vzBasiert = true;
    EXPECT_EQ("2018", getVersionsKennung(&meta));
}

TEST_F(MetaViewHelpersTest, ListEntriesAreTheSubAreaIndexFields) {
    EXPECT_FALSE(hatListeEintraege(&meta));
    meta.usbIndexFelder = {"Beteiligter"};
    EXPECT_TRUE(hatListeEintraege(&meta));
}

TEST_F(MetaViewHelpersTest, FieldIsDefinedOnlyByItsPath) {
    struct Fall {
        const char* pfad;
        bool definiert;
    };
    // The name 4001503 belongs to a known field but is no path, and /GewSt1A is a path but leads
    // to a container. Both answer false instead of raising an error.
    const Fall faelle[] = {
        {"/GewSt1A/Allgemeine_Angaben/4001503", true},
        {"4001503", false},
        {"/GewSt1A", false},
        {"", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad);
        EXPECT_EQ(f.definiert, isFeldDefiniert(f.pfad, &meta));
    }
}

namespace {

// Answers getWert from a map that the test fills directly. An absent key throws, while a key
// holding an empty any is returned as it is, so a test can provoke both situations. The key set
// does not follow the map; it stays empty.
class TextEntity : public IMetaEntity {
public:
    std::map<std::string, boost::any> werte;

    const std::set<std::string>& getSchluessel() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override {
        const auto it = werte.find(key);
        if (it == werte.end()) {
            throw std::runtime_error("Unbekannter Schluessel '" + key +
                                     "' beim Zugriff auf die Metadatenschnittstelle.");
        }
        return it->second;
    }

private:
    std::set<std::string> schluessel_;
    std::string name_;
};

}  // namespace

TEST(MetaEntityTextHelpers, CopyTheEntitysTexts) {
    TextEntity entity;
    entity.werte["DVLNamespace"] = std::string("http://example.invalid/dvl");
    entity.werte["eXMLRootElementName"] = boost::any();
    entity.werte["eXMLSchemaSpecificationVersion"] = std::string("");
    EXPECT_EQ("http://example.invalid/dvl", getDVLNamespace(&entity));
    // A key with an empty any and a key with an empty string both come out as empty text, so the
    // caller cannot tell them apart. An absent key is an error, as the erase below shows.
    EXPECT_EQ("", getXMLRootElementName(&entity));
    EXPECT_EQ("", getXMLSchemaSpecificationVersion(&entity));

    entity.werte.erase("eXMLRootElementName");
    EXPECT_THROW(getXMLRootElementName(&entity), std::runtime_error);
}

TEST(SortOrder, CodeZeroIsAscendingEveryOtherCodeDescending) {
    struct Fall {
        int code;
        bool aufsteigend;
    };
    // The code is kept unchanged and not reduced to 0 or 1: 99999 counts as descending and still
    // comes back from getWert as 99999.
    const Fall faelle[] = {{0, true}, {1, false}, {2, false}, {-1, false}, {99999, false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        const SortOrder order = sortOrderAusCode(f.code);
        EXPECT_EQ(f.aufsteigend, isAufsteigend(order));
        EXPECT_EQ(f.code, static_cast<int>(order.getWert()));
    }
    // A default-constructed order behaves like code 0.
    EXPECT_TRUE(isAufsteigend(SortOrder()));
    EXPECT_EQ(SortOrder(SortOrder::ABSTEIGEND), sortOrderAusCode(1));
    EXPECT_NE(SortOrder(SortOrder::AUFSTEIGEND), sortOrderAusCode(1));
}

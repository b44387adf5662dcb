/*
 * Checks how StandardSorter orders the instances of repeated containers by their sort keys and
 * renumbers them. sort first checks the data formally, then groups the values into a DataGroupNode
 * tree by container, instance and sub-area, orders the instances and writes them out as new data.
 * Without sort information, or after a formal error, the input object itself comes back. When sort
 * returns, the caller is left with just the result to own; when it throws, the input is still the
 * caller's. The fixture provides a small data kind from local tables, and results are compared as
 * text lines.
 */
#include "tamrinrules/meta/StandardSorter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "TestTabellen.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/core/LaufzeitFuerMeta.h"
#include "tamrinrules/meta/DatenImpl.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

using namespace tamrinrules_37_0;
using namespace metatest;
using testsupport::RecordingErgebnis;

namespace {

// A data kind with one sorted list:
//   /L (99 instances): L_NR "/L/Nr" (number), L_NAME "/L/Name" (text),
//      L_ZEILEN "/L/Zeilen" (text, 5 rows)
//   /K (1 instance):   K_TEXT "/K/Text"
//   /E (99 instances, sub-areas up to 9): E_NR "/E/Nr"
// sorted by /L: Nr ascending, then Name descending; /E: Nr ascending.
const MetaFormatZahlEintrag FORMAT_NR = {true, true, false, -1, -1, 2, -1, 1, -1, 15, 0, "", ""};

// Adds the field number and the row maximum to what feldEintrag fills in. With the default of 1 a
// field has a single row; L_ZEILEN asks for 5.
MetaFeldEintrag feld(const char* name, const char* pfad, int typ, const void* format, int nummer, int zeilen = 1) {
    MetaFeldEintrag e = feldEintrag(name, pfad, typ, format);
    e.interneFeldnummer = nummer;
    e.maxZeile = zeilen;
    return e;
}

// The empty last entry ends the table, and the null pointer in TABELLEN ends the list of tables.
// New fields belong before the empty entry.
const MetaFeldEintrag FELDER[] = {
    feld("L_NR", "/L/Nr", 0, &FORMAT_NR, 1),
    feld("L_NAME", "/L/Name", 1, &FORMAT_TEXT, 2),
    feld("L_ZEILEN", "/L/Zeilen", 1, &FORMAT_TEXT, 3, 5),
    feld("K_TEXT", "/K/Text", 1, &FORMAT_TEXT, 4),
    feld("E_NR", "/E/Nr", 0, &FORMAT_NR, 5),
    {},
};
const MetaFeldEintrag* const TABELLEN[] = {FELDER, nullptr};

// The fourth value is the highest sub-area number. Just /E allows sub-areas, so the cases with the
// sub-areas 2, 3 and 4 use E_NR.
const MetaContainerEintrag CONTAINER[] = {
    {"/L", 99, "", -1, ""},
    {"/K", 1, "", -1, ""},
    {"/E", 99, "", 9, ""},
    {nullptr, 0, nullptr, 0, nullptr},
};

// Keys are listed by precedence and named relative to their container, so Nr under /L means /L/Nr.
// The number is the order code: 0 ascending, 1 descending.
const MetaSortSchluesselEintrag SORT_L[] = {{"Nr", 0}, {"Name", 1}, {nullptr, 0}};
const MetaSortSchluesselEintrag SORT_E[] = {{"Nr", 0}, {nullptr, 0}};
const MetaSortInfoEintrag SORTIERUNG[] = {{"/L", SORT_L}, {"/E", SORT_E}, {nullptr, nullptr}};

// Changes a copy and leaves the shared TEST_DESKRIPTOR as it is. The results are kept in constants
// below because the data kinds are given their addresses.
MetaDatenartEintrag deskriptor(const MetaSortInfoEintrag* sortInfo) {
    MetaDatenartEintrag d = TEST_DESKRIPTOR;
    d.sortInfo = sortInfo;
    return d;
}

const MetaDatenartEintrag MIT_SORTIERUNG = deskriptor(SORTIERUNG);
const MetaDatenartEintrag OHNE_SORTIERUNG = deskriptor(nullptr);

struct Wert {
    // Takes either a unique name such as L_NR or a path such as /L/Nr; both can denote the same
    // field.
    std::string pfad;
    std::vector<int> indizes;
    int usb;
    std::string wert;
};

// Puts the sub-area number in front unless it is -2: E_NR with the indices {1, 1}, sub-area 2 and
// value 7 becomes "(2)E_NR[1,1]=7".
std::string text(const IIdentifier& id, const std::string& wert) {
    std::string t = id.getUsb() == -2 ? "" : "(" + std::to_string(id.getUsb()) + ")";
    t += id.getPfad() + "[";
    for (std::size_t i = 0; i < id.getIndizes().size(); ++i) {
        t += (i == 0 ? "" : ",") + std::to_string(id.getIndizes()[i]);
    }
    return t + "]=" + wert;
}

// Lines follow the iterator, which goes by path, then sub-area, then indices. The expected lists
// are therefore in identifier order, and the sorting shows in the instance numbers, not in the
// sequence of lines.
std::vector<std::string> inhalt(const IDaten& daten) {
    std::vector<std::string> zeilen;
    const std::unique_ptr<IDatenIterator> it(daten.createIterator());
    for (; it->isValid(); it->next()) {
        zeilen.push_back(text(*it->getIdentifier(), it->getWert()));
    }
    return zeilen;
}

class StandardSorterTest : public testing::Test {
protected:
    StandardSorterTest()
        : datenart(&MIT_SORTIERUNG, TABELLEN, LEERE_REGELTABELLEN, CONTAINER),
          ohneSortierung(&OHNE_SORTIERUNG, TABELLEN, LEERE_REGELTABELLEN, CONTAINER) {
        boost::unordered_set<unsigned short> zeichen;
        // Permits the characters 0x20 to 0x7E, so the formal check does not reject test values for
        // their characters. Each data kind has its own view, hence the two calls below.
        for (unsigned short c = 0x20; c < 0x7F; ++c) {
            zeichen.insert(c);
        }
        datenart.getMetaDataValidierung()->setErlaubteZeichen(zeichen);
        ohneSortierung.getMetaDataValidierung()->setErlaubteZeichen(zeichen);
    }

    // Returns a raw pointer because sort takes the data over; a caller that does not pass it on
    // has to delete it.
    static DatenImpl* daten(const std::vector<Wert>& werte) {
        DatenImpl* d = new DatenImpl();
        for (const Wert& w : werte) {
            d->setWert(RtExternalIdentifier(w.pfad, w.indizes, w.usb), w.wert);
        }
        return d;
    }

    // Sorts and returns the content; `gleich` tells whether the same object came back.
    std::vector<std::string> sortiere(const std::vector<Wert>& werte, bool* gleich = nullptr) {
        IDaten* eingabe = daten(werte);
        StandardSorter sorter(datenart.getMetaDataValidierung(), &LaufzeitFuerMeta::instanz());
        // The result is owned here in both cases. eingabe is not deleted separately, because it
        // may be the same object and would then be freed twice.
        const std::unique_ptr<IDaten> ergebnis(sorter.sort(eingabe, &befunde, nullptr));
        if (gleich != nullptr) {
            *gleich = ergebnis.get() == eingabe;
        }
        return inhalt(*ergebnis);
    }

    MetaDatenartVZApp datenart;
    MetaDatenartVZApp ohneSortierung;
    // Collects over all sorts of one test, so a check for emptiness also covers the earlier calls.
    RecordingErgebnis befunde;
};

}  // namespace

TEST_F(StandardSorterTest, InstancesMoveWithAllTheirFieldsAndRowsAndAreRenumbered) {
    bool gleich = true;
    // The numbers are 3, 10 and 2, so the former instance 3 becomes 1, the former 1 becomes 2 and
    // the former 2 becomes 3. Compared as text, "10" would have come first. L_ZEILEN[2,4] moves to
    // [3,4]: the instance index changes and the row index stays.
    const std::vector<std::string> ergebnis = sortiere(
        {
            {"L_NR", {1, 1}, -2, "3"},
            {"L_NAME", {1, 1}, -2, "c"},
            {"L_ZEILEN", {1, 1}, -2, "c1"},
            {"L_ZEILEN", {1, 2}, -2, "c2"},
            {"L_ZEILEN", {1, 3}, -2, "c3"},
            {"L_NR", {2, 1}, -2, "10"},
            {"L_ZEILEN", {2, 4}, -2, "a4"},
            {"/L/Nr", {3, 1}, -2, "2"},
            {"/L/Name", {3, 1}, -2, "b"},
            {"K_TEXT", {1, 1}, -2, "k"},
        },
        &gleich);
    EXPECT_FALSE(gleich);
    EXPECT_EQ((std::vector<std::string>{"/L/Name[1,1]=b", "/L/Nr[1,1]=2", "K_TEXT[1,1]=k", "L_NAME[2,1]=c",
                                        "L_NR[2,1]=3", "L_NR[3,1]=10", "L_ZEILEN[2,1]=c1", "L_ZEILEN[2,2]=c2",
                                        "L_ZEILEN[2,3]=c3", "L_ZEILEN[3,4]=a4"}),
              ergebnis)
        << "numbers compare as numbers; every row keeps its row index; names by path and unique name mix";
    EXPECT_TRUE(befunde.getBefunde().empty());
}

TEST_F(StandardSorterTest, TiesMissingValuesAndDescendingKeys) {
    struct Fall {
        const char* name;
        std::vector<Wert> werte;
        std::vector<std::string> erwartet;
    };
    // With the numbers 5, 5, 4 the third instance moves to the front and the other two keep their
    // order, so the sort has to be stable. A missing key ranks last in both directions: under the
    // descending name, b and a come first and the instance without a name follows, where simply
    // reversing an ascending comparison would put it first. In the sub-area case the two instances
    // numbered 2 both become 1, because each sub-area is numbered from 1 on its own.
    const Fall faelle[] = {
        {"equal keys keep their former order",
         {{"L_NR", {1, 1}, -2, "5"},
          {"L_ZEILEN", {1, 1}, -2, "erste"},
          {"L_NR", {2, 1}, -2, "5"},
          {"L_ZEILEN", {2, 1}, -2, "zweite"},
          {"L_NR", {3, 1}, -2, "4"}},
         {"L_NR[1,1]=4", "L_NR[2,1]=5", "L_NR[3,1]=5", "L_ZEILEN[2,1]=erste", "L_ZEILEN[3,1]=zweite"}},
        {"the second key descends",
         {{"L_NR", {1, 1}, -2, "5"},
          {"L_NAME", {1, 1}, -2, "a"},
          {"L_NR", {2, 1}, -2, "5"},
          {"L_NAME", {2, 1}, -2, "b"}},
         {"L_NAME[1,1]=b", "L_NAME[2,1]=a", "L_NR[1,1]=5", "L_NR[2,1]=5"}},
        {"an instance without the key comes last",
         {{"L_NAME", {1, 1}, -2, "ohne"}, {"L_NR", {2, 1}, -2, "9"}, {"L_NR", {3, 1}, -2, "1"}},
         {"L_NAME[3,1]=ohne", "L_NR[1,1]=1", "L_NR[2,1]=9"}},
        {"also under a descending key",
         {{"L_NR", {1, 1}, -2, "1"},
          {"L_NAME", {1, 1}, -2, "a"},
          {"L_NR", {2, 1}, -2, "1"},
          {"L_NR", {3, 1}, -2, "1"},
          {"L_NAME", {3, 1}, -2, "b"}},
         {"L_NAME[1,1]=b", "L_NAME[2,1]=a", "L_NR[1,1]=1", "L_NR[2,1]=1", "L_NR[3,1]=1"}},
        // former fault: equal instance numbers of different sub-areas were
        // taken for one instance
        {"sub-area numbers stay with their values, each sub-area a list",
         {{"E_NR", {1, 1}, 2, "7"}, {"E_NR", {2, 1}, 3, "6"}, {"E_NR", {2, 1}, 4, "9"}},
         {"(2)E_NR[1,1]=7", "(3)E_NR[1,1]=6", "(4)E_NR[1,1]=9"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.erwartet, sortiere(fall.werte));
    }
}

TEST_F(StandardSorterTest, DataComeBackUnsortedWithoutSortInformationOrAfterAFormalError) {
    // The x is no number, so this input fails the formal check wherever that check runs.
    const std::vector<Wert> werte = {{"L_NR", {1, 1}, -2, "2"}, {"L_NR", {2, 1}, -2, "x"}};
    {
        DatenImpl* eingabe = daten(werte);
        StandardSorter sorter(ohneSortierung.getMetaDataValidierung(), &LaufzeitFuerMeta::instanz());
        const std::unique_ptr<IDaten> ergebnis(sorter.sort(eingabe, &befunde, nullptr));
        // Compares addresses: the same object is handed back, not an equal copy.
        EXPECT_EQ(eingabe, ergebnis.get());
        EXPECT_TRUE(befunde.getBefunde().empty()) << "nothing is checked";
    }
    {
        // These values are valid and out of order, so with a runtime they would be sorted into new
        // data.
        DatenImpl* eingabe = daten({{"L_NR", {1, 1}, -2, "2"}, {"L_NR", {2, 1}, -2, "1"}});
        StandardSorter ohneLaufzeit(datenart.getMetaDataValidierung(), nullptr);
        const std::unique_ptr<IDaten> ergebnis(ohneLaufzeit.sort(eingabe, &befunde, nullptr));
        EXPECT_EQ(eingabe, ergebnis.get()) << "without a runtime nothing is checked, so nothing is sorted";
        EXPECT_TRUE(befunde.getBefunde().empty());
    }
    bool gleich = false;
    // One bad value stops the sorting of the whole data: the valid entry also keeps its place, and
    // a single finding names the field.
    EXPECT_EQ((std::vector<std::string>{"L_NR[1,1]=2", "L_NR[2,1]=x"}), sortiere(werte, &gleich));
    EXPECT_TRUE(gleich);
    ASSERT_EQ(1u, befunde.getBefunde().size());
    EXPECT_EQ("formalePruefung", befunde.getBefunde()[0].regel);
    EXPECT_EQ("L_NR", befunde.getBefunde()[0].pfad);
}

TEST_F(StandardSorterTest, AnUnknownEntityLeavesTheCallersDataAlone) {
    // The formal check would already refuse the unknown path; a sorter
    // without it shows the tree's own refusal.
    testsupport::MapDaten* eingabe = new testsupport::MapDaten();
    eingabe->setze("L_NR", {1, 1}, -2, "1");
    struct Sorter : StandardSorter {
        using StandardSorter::StandardSorter;
        bool pruefeDaten(const SortInfo&, IDaten*, IErgebnis*, const ILogger*) override { return true; }
    } ohnePruefung(datenart.getMetaDataValidierung(), &LaufzeitFuerMeta::instanz());
    eingabe->setze("/L/Unbekannt", {1, 1}, -2, "?");
    try {
        // The return value is not kept because the call is expected to throw; FAIL reports a call
        // that returns.
        ohnePruefung.sort(eingabe, &befunde, nullptr);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Entity '/L/Unbekannt' was not found in the generated code.", e.what());
    }
    // Both values are still there, so sort had not yet changed or taken over its input when the
    // unknown path stopped it. That is also why the test deletes it.
    EXPECT_EQ(2u, eingabe->getWerte().size()) << "still the caller's, whole";
    delete eingabe;
}

TEST_F(StandardSorterTest, ContainerValuesAndFieldsOutsideInstancesAreKept) {
    struct Sorter : StandardSorter {
        using StandardSorter::StandardSorter;
        // Lets data of unusual shape reach the tree, whatever the formal check would say about
        // them.
        bool pruefeDaten(const SortInfo&, IDaten*, IErgebnis*, const ILogger*) override { return true; }
        // Called with the tree before its instances are ordered. The test uses it to look at the
        // root, which the finished data no longer show.
        void vorSortierung(DataGroupNode& baum) override { wurzelFelder = baum.getFelder().size(); }
        // Starts at 0, so the check at the end also fails if the hook is never called.
        std::size_t wurzelFelder = 0;
    } sorter(datenart.getMetaDataValidierung(), &LaufzeitFuerMeta::instanz());
    // A value on the container itself belongs to its instance: "zwei" sits on instance 2, whose
    // number 1 sorts first, and so ends up at /L[1]. The K_TEXT values have fewer than two indices
    // and come back unchanged.
    DatenImpl* eingabe = daten({{"/L", {2}, -2, "zwei"},
                                {"L_NR", {2, 1}, -2, "1"},
                                {"/L", {1}, -2, "eins"},
                                {"L_NR", {1, 1}, -2, "2"},
                                {"K_TEXT", {3}, -2, "ein Index"},
                                {"K_TEXT", {}, -2, "kein Index"}});
    const std::unique_ptr<IDaten> ergebnis(sorter.sort(eingabe, &befunde, nullptr));
    EXPECT_EQ((std::vector<std::string>{"/L[1]=zwei", "/L[2]=eins", "K_TEXT[]=kein Index", "K_TEXT[3]=ein Index",
                                        "L_NR[1,1]=1", "L_NR[2,1]=2"}),
              inhalt(*ergebnis));
    // The fields of a node are grouped by path, so the two K_TEXT occurrences at the root count as
    // one.
    EXPECT_EQ(1u, sorter.wurzelFelder);
}

// Former faults: instance 1 of sub-area 2 and instance 1 of sub-area 3 were
// one instance, so a sub-area in order came back ordered by another's keys,
// and a container instance with a value in two sub-areas kept only one.
TEST_F(StandardSorterTest, EachSubAreaIsSortedApartAndKeepsItsContainerValues) {
    // Sub-area 2 holds 5 and 3 and is swapped, while sub-area 3 holds 1, 2 and 4 and stays as it
    // is. Keys are compared within one sub-area and never across.
    EXPECT_EQ((std::vector<std::string>{"(2)E_NR[1,1]=3", "(2)E_NR[2,1]=5", "(3)E_NR[1,1]=1", "(3)E_NR[2,1]=2",
                                        "(3)E_NR[3,1]=4"}),
              sortiere({{"E_NR", {1, 1}, 2, "5"},
                        {"E_NR", {1, 1}, 3, "1"},
                        {"E_NR", {2, 1}, 2, "3"},
                        {"E_NR", {2, 1}, 3, "2"},
                        {"E_NR", {3, 1}, 3, "4"}}));
    EXPECT_TRUE(befunde.getBefunde().empty());

    struct Sorter : StandardSorter {
        using StandardSorter::StandardSorter;
        bool pruefeDaten(const SortInfo&, IDaten*, IErgebnis*, const ILogger*) override { return true; }
    } sorter(datenart.getMetaDataValidierung(), &LaufzeitFuerMeta::instanz());
    // In sub-area 2 the number 3 belongs to instance 2, so its container value b2 moves to 1 and
    // a2 to 2. In sub-area 3 the order already fits and a3 keeps its place; instance 2 there has
    // no container value, and none appears in the result.
    DatenImpl* eingabe = daten({{"/E", {1}, 2, "a2"},
                                {"/E", {1}, 3, "a3"},
                                {"E_NR", {1, 1}, 2, "5"},
                                {"E_NR", {1, 1}, 3, "1"},
                                {"/E", {2}, 2, "b2"},
                                {"E_NR", {2, 1}, 2, "3"},
                                {"E_NR", {2, 1}, 3, "2"}});
    const std::unique_ptr<IDaten> ergebnis(sorter.sort(eingabe, &befunde, nullptr));
    EXPECT_EQ((std::vector<std::string>{"(2)/E[1]=b2", "(2)/E[2]=a2", "(3)/E[1]=a3", "(2)E_NR[1,1]=3", "(2)E_NR[2,1]=5",
                                        "(3)E_NR[1,1]=1", "(3)E_NR[2,1]=2"}),
              inhalt(*ergebnis));
}

TEST(DataGroupNodeTest, OccurrencesAndInstancesAreKeptOnce) {
    DataGroupNode gruppe("/L", 4);
    // An occurrence is identified by its row index and sub-area number. The second call repeats
    // row 1 at -2 and is dropped, while row 2 and sub-area 3 count as new, which leaves three of
    // the four.
    gruppe.addFeld("/L/Nr", DataFieldNode("L_NR", {1}, -2, "erster"));
    gruppe.addFeld("/L/Nr", DataFieldNode("L_NR", {1}, -2, "zweiter"));
    gruppe.addFeld("/L/Nr", DataFieldNode("L_NR", {2}, -2, "zeile 2"));
    gruppe.addFeld("/L/Nr", DataFieldNode("L_NR", {1}, 3, "usb 3"));
    ASSERT_EQ(3u, gruppe.getFelder().at("/L/Nr").size());
    // Returns a pointer to the stored text, or null for a field the group does not have, so
    // callers must test it before dereferencing.
    EXPECT_EQ("erster", *gruppe.getFeldwert("/L/Nr"));
    EXPECT_EQ(nullptr, gruppe.getFeldwert("/L/Name"));

    // getKind finds the child with this index and sub-area or creates it. The third call gets the
    // child made here, so its "b" meets a value that is already set and changes nothing.
    gruppe.getKind("/L/A", 2).setWert("a", -2);
    gruppe.getKind("/L/A", 1);
    gruppe.getKind("/L/A", 2).setWert("b", -2);
    ASSERT_EQ(2u, gruppe.getKinder().at("/L/A").size());
    gruppe.getKind("/L/A", 2, 5).setWert("usb 5", 5);
    ASSERT_EQ(3u, gruppe.getKinder().at("/L/A").size()) << "another sub-area, another instance";
    EXPECT_EQ("usb 5", gruppe.getKinder().at("/L/A")[2].getWert());
    // Children stay in the order of their creation: index 2 was asked for first and sits at
    // position 0, ahead of index 1.
    EXPECT_EQ(2, gruppe.getKinder().at("/L/A")[0].getIndex());
    EXPECT_EQ("a", gruppe.getKinder().at("/L/A")[0].getWert()) << "the first value stays";

    // Copying a node takes its fields, its children and their values along.
    const DataGroupNode kopie = gruppe;
    EXPECT_EQ(3u, kopie.getFelder().at("/L/Nr").size());
    EXPECT_EQ("a", kopie.getKinder().at("/L/A")[0].getWert());
}

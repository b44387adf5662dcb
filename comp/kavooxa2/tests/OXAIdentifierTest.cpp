/*
 * Pins down how an identifier, made of a path, a list of indices and a sub-area, is built,
 * compared, shared and turned into text. Most tests walk a table of cases and use SCOPED_TRACE to
 * tell which row failed. The construction and assignment tests feed in both the class itself and a
 * different type behind the runtime's interface, because the two routes differ in what they check
 * and share. The later tests pass identifiers, value maps and metadata to the free functions that
 * derive short forms, form names and paths.
 */
#include "kavooxa2/OXAIdentifier.h"

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestMetadaten.h"
#include "testsupport/MapDaten.h"

namespace kavo::oxa2 {
namespace {

// Compared in full with what(), so a change to even one character of the message breaks the test.
const char* const ZU_WENIG = "Es sind immer mindestens zwei Indizes anzugeben";

// An identifier given no indices and no sub-area ends up with {1, 1} and -2. With true as second
// argument the path decides the number of indices: "/A/B/C" gives three ones and "/A" a single
// one, so this route may go below the two that other constructors demand. With false a path of
// three levels still gets {1, 1}.
TEST(OXAIdentifierTest, ConstructorsSetNameIndicesAndSubArea) {
    struct Fall {
        const char* beschreibung;
        OXAIdentifier id;
        std::string name;
        std::vector<long> indices;
        int usb;
    };
    // A different implementation of the runtime interface, so the copy and pointer rows have to
    // read their values through that interface.
    const testsupport::TestIdentifier fremd("/A/B", {3, 4}, 7);
    // clang-format off
    const Fall faelle[] = {
        {"default", OXAIdentifier(), "", {1, 1}, -2},
        {"name and indices", OXAIdentifier("/A/B", {2, 3}), "/A/B", {2, 3}, -2},
        {"with sub-area", OXAIdentifier("/A/B", {2, 3}, 5), "/A/B", {2, 3}, 5},
        {"path per level", OXAIdentifier("/A/B/C", true), "/A/B/C", {1, 1, 1}, -2},
        {"path with one level", OXAIdentifier("/A", true), "/A", {1}, -2},
        {"path not per level", OXAIdentifier("/Vorsatzdat/Vorsatzdaten/StNr", false), "/Vorsatzdat/Vorsatzdaten/StNr",
         {1, 1}, -2},
        {"copy of a runtime identifier", OXAIdentifier(fremd), "/A/B", {3, 4}, 7},
        {"from a pointer", OXAIdentifier(&fremd), "/A/B", {3, 4}, 7},
        {"from a null pointer", OXAIdentifier(static_cast<const tamrinrules_37_0::IIdentifier *>(nullptr)), "", {1, 1},
         -2},
    };
    // clang-format on
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.beschreibung);
        EXPECT_EQ(fall.name, fall.id.getName());
        EXPECT_EQ(fall.name, fall.id.getPfad());
        EXPECT_EQ(fall.indices, fall.id.getIndices());
        // The same numbers are offered as long and as int; the expected int list is derived from
        // the long one to keep both views in step.
        EXPECT_EQ(std::vector<int>(fall.indices.begin(), fall.indices.end()), fall.id.getIndizes());
        EXPECT_EQ(fall.usb, fall.id.getUsb());
        EXPECT_EQ("DEFAULT", fall.id.getScope());
    }
}

TEST(OXAIdentifierTest, CheckedConstructorsRefuseFewerThanTwoIndices) {
    const testsupport::TestIdentifier einIndex("/A/B", {1});
    try {
        OXAIdentifier("/A", std::vector<long>{1});
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(ZU_WENIG, e.what());
    }
    EXPECT_THROW(OXAIdentifier("/A", std::vector<long>{}, 3), std::invalid_argument);
    // The braces matter: with round brackets this statement would declare a new variable called
    // einIndex instead of constructing from it, and the next line has the same trap.
    EXPECT_THROW(OXAIdentifier{einIndex}, std::invalid_argument);
    EXPECT_THROW(OXAIdentifier{&einIndex}, std::invalid_argument);
}

// A refused assignment is not rolled back. Name and indices are already "/X" and {9} when the
// check throws, while the sub-area still has its old value 4, so a caller catching the exception
// holds a mixture of both identifiers.
TEST(OXAIdentifierTest, AssignmentChecksAfterCopyingNameAndIndices) {
    OXAIdentifier id("/A/B", {1, 2}, 4);
    const testsupport::TestIdentifier einIndex("/X", {9}, 6);
    EXPECT_THROW(id = einIndex, std::invalid_argument);
    EXPECT_EQ("/X", id.getName());
    EXPECT_EQ(std::vector<long>{9}, id.getIndices());
    EXPECT_EQ(4, id.getUsb());

    const testsupport::TestIdentifier gut("/Y", {3, 5}, 8);
    // A valid assignment replaces all three parts, so the half-changed object from above is usable
    // again.
    id = gut;
    EXPECT_TRUE(id == gut);
}

TEST(OXAIdentifierTest, OrderIsNameThenSubAreaThenIndices) {
    struct Fall {
        OXAIdentifier kleiner;
        OXAIdentifier groesser;
    };
    // Each row lets one rule decide, often against the later ones: "/A" precedes "/B" although its
    // indices and sub-area are larger, and INT_MIN precedes -2 although {5, 5} exceeds {1, 1}. A
    // list that is the beginning of another comes first, and indices compare as signed numbers, so
    // 2 precedes 10, which a text comparison would reverse.
    const Fall faelle[] = {
        {OXAIdentifier("/A", {9, 9}, 9), OXAIdentifier("/B", {1, 1})},
        {OXAIdentifier("/A", {1, 1}, -2), OXAIdentifier("/A", {1, 1}, 0)},
        {OXAIdentifier("/A", {5, 5}, INT_MIN), OXAIdentifier("/A", {1, 1}, -2)},
        {OXAIdentifier("/A", {1, 2}), OXAIdentifier("/A", {1, 2, 0})},
        {OXAIdentifier("/A", {1, -3}), OXAIdentifier("/A", {1, 2})},
        {OXAIdentifier("/A", {2, 1}), OXAIdentifier("/A", {10, 1})},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(getKurzform(fall.kleiner) + " < " + getKurzform(fall.groesser));
        EXPECT_TRUE(fall.kleiner < fall.groesser);
        EXPECT_FALSE(fall.groesser < fall.kleiner);
        EXPECT_FALSE(fall.kleiner == fall.groesser);
        // The value maps' order between two identifiers of this type is the same.
        EXPECT_TRUE(fall.kleiner.istVor(fall.groesser));
        EXPECT_FALSE(fall.groesser.istVor(fall.kleiner));
    }
    // Equal identifiers must not precede each other, as sorted containers rely on a strict order.
    EXPECT_FALSE(OXAIdentifier("/A", {1, 2}) < OXAIdentifier("/A", {1, 2}));
    EXPECT_FALSE(OXAIdentifier("/A", {1, 2}).istVor(OXAIdentifier("/A", {1, 2})));
    EXPECT_TRUE(OXAIdentifier("/A", {1, 2}) == OXAIdentifier("/A", {1, 2}));
}

TEST(OXAIdentifierTest, ASharedNameOutlivesItsGiverAndIsLetGoOnAssignment) {
    auto name = std::make_shared<const std::string>("/GewSt1A/Allgemeine_Angaben/4000101");
    OXAIdentifier gelesen(name, 2, 3, 7);
    OXAIdentifier kopie(gelesen);
    OXAIdentifier zugewiesen;
    zugewiesen = gelesen;
    // Drops the test's own reference, so from here on only the identifiers keep the text alive.
    name.reset();
    for (const OXAIdentifier* id : {&gelesen, &kopie, &zugewiesen}) {
        EXPECT_EQ("/GewSt1A/Allgemeine_Angaben/4000101", id->getPfad());
        // Comparing addresses shows that both getters hand out one and the same string, not two
        // equal ones.
        EXPECT_EQ(&id->getPfad(), &id->getName());
        EXPECT_EQ((std::vector<int>{2, 3}), id->getIndizes());
        EXPECT_EQ((std::vector<long>{2, 3}), id->getIndices());
        EXPECT_EQ(7, id->getUsb());
        EXPECT_TRUE(*id == gelesen);
    }
    EXPECT_EQ(&gelesen.getPfad(), &kopie.getPfad()) << "copies share the text";

    // Assigned through the runtime's interface, the identifier takes a text of
    // its own, also from one that shares its text.
    const OXAIdentifier anderer("/GewSt1A/Allgemeine_Angaben/4000201", std::vector<long>{1, 1});
    // The cast selects the assignment from the interface; without it the ordinary copy assignment
    // would run and the text would stay shared.
    kopie = static_cast<const tamrinrules_37_0::IIdentifier&>(gelesen);
    EXPECT_NE(&gelesen.getPfad(), &kopie.getPfad());
    EXPECT_EQ(gelesen.getPfad(), kopie.getPfad());
    zugewiesen = static_cast<const tamrinrules_37_0::IIdentifier&>(anderer);
    EXPECT_EQ("/GewSt1A/Allgemeine_Angaben/4000201", zugewiesen.getPfad());
    EXPECT_EQ("/GewSt1A/Allgemeine_Angaben/4000101", gelesen.getPfad());

    // Order and equality do not depend on whether the text is shared.
    const OXAIdentifier eigener("/GewSt1A/Allgemeine_Angaben/4000101", std::vector<long>{2, 3}, 7);
    // Neither comes before the other, so a sorted map treats an owned and a shared text as the
    // same key.
    EXPECT_FALSE(eigener.istVor(gelesen));
    EXPECT_FALSE(gelesen.istVor(eigener));
    EXPECT_TRUE(gelesen.istVor(OXAIdentifier(gelesen.getPfad(), std::vector<long>{2, 4}, 7)));
    // A pointer to an empty string and a null pointer both lead to an empty path.
    EXPECT_TRUE(OXAIdentifier(std::make_shared<const std::string>(), 1, 1, USB_KEINER).getPfad().empty());
    EXPECT_TRUE(OXAIdentifier(nullptr, 1, 1, USB_KEINER).getPfad().empty());
}

TEST(OXAIdentifierTest, ThePrintIndicesFollowEveryChangeAndAreMadeOnceUnderContention) {
    OXAIdentifier id(std::make_shared<const std::string>("/A/B"), 2, 3, USB_KEINER);
    // Asks for the indices before the assignment, so that a list kept from this call would be
    // noticed as stale afterwards.
    ASSERT_EQ((std::vector<long>{2, 3}), id.getIndices());
    const OXAIdentifier anderer("/A/C", std::vector<long>{4, 5, 6});
    id = anderer;
    EXPECT_EQ((std::vector<long>{4, 5, 6}), id.getIndices()) << "no stale copy after an assignment";
    // The source is a temporary that is gone after this statement, so id must hold the values on
    // its own.
    id = static_cast<const tamrinrules_37_0::IIdentifier&>(OXAIdentifier("/A/D", std::vector<long>{7, 8}));
    EXPECT_EQ((std::vector<long>{7, 8}), id.getIndices());
    const OXAIdentifier kopie(id);
    EXPECT_EQ(&id.getIndices(), &kopie.getIndices()) << "a copy shares the indices";
    id = anderer;
    EXPECT_EQ((std::vector<long>{7, 8}), kopie.getIndices()) << "and keeps them when the original changes";
    EXPECT_EQ((std::vector<long>{4, 5, 6}), id.getIndices());

    // Nobody has asked this object for its indices yet, so the threads below compete for the very
    // first call.
    const OXAIdentifier geteilt(std::make_shared<const std::string>("/A/B"), 9, 10, 1);
    // Sized up front and never resized while the threads run; each thread writes only its own
    // element, so no lock is needed.
    std::vector<const std::vector<long>*> gesehen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < gesehen.size(); ++i)
        threads.emplace_back([&geteilt, &gesehen, i] { gesehen[i] = &geteilt.getIndices(); });
    // All threads must be joined before the results are read, otherwise reading them would be a
    // data race.
    for (std::thread& t : threads) t.join();
    // Equal addresses show that every thread got the same list and that none was replaced by a
    // later one.
    for (const std::vector<long>* v : gesehen) EXPECT_EQ(&geteilt.getIndices(), v);
    EXPECT_EQ((std::vector<long>{9, 10}), geteilt.getIndices());
}

TEST(OXAIdentifierTest, TextForms) {
    struct Fall {
        OXAIdentifier id;
        const char* pfadMitIndizes;
        const char* kurzform;
        const char* feldkennung;
        const char* formular;
    };
    // The first index belongs to the first level and the last index to the last level. Two indices
    // on three levels leave the middle open, so {1, 5} gives "/A[1]/B[*]/C[5]", while {1, 2, 5}
    // fills it. The short form has only first and last, so both become "C/1.5". Sub-area -2 adds
    // nothing, but INT_MIN is written as "@-2" and 0 as "@0". Without a leading slash there is
    // neither an indexed path nor a form name.
    const Fall faelle[] = {
        {OXAIdentifier("/A/B/C", {1, 2, 5}), "/A[1]/B[2]/C[5]", "C/1.5", "C", "A"},
        {OXAIdentifier("/A/B/C", {1, 5}), "/A[1]/B[*]/C[5]", "C/1.5", "C", "A"},
        {OXAIdentifier("/A/B/C", {3, 4}), "/A[3]/B[*]/C[4]", "C/3.4", "C", "A"},
        {OXAIdentifier("/A/B/C", {1, 3}, 7), "/A[1]/B[*]/C[3]", "C/1.3@7", "C", "A"},
        {OXAIdentifier("/A/B/C", {1, 3}, INT_MIN), "/A[1]/B[*]/C[3]", "C/1.3@-2", "C", "A"},
        {OXAIdentifier("/A/B/C", {1, 3}, 0), "/A[1]/B[*]/C[3]", "C/1.3@0", "C", "A"},
        {OXAIdentifier("4000101", {1, 1}), "", "4000101/1.1", "4000101", ""},
        {OXAIdentifier("/GewSt1A", {1, 1}), "/GewSt1A[1]", "GewSt1A/1.1", "GewSt1A", ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.kurzform);
        EXPECT_EQ(fall.pfadMitIndizes, getPfadMitIndizes(fall.id));
        EXPECT_EQ(fall.kurzform, getKurzform(fall.id));
        EXPECT_EQ(fall.feldkennung, getFeldkennung(fall.id));
        EXPECT_EQ(fall.formular, getFormularname(fall.id));
    }
}

TEST(OXAIdentifierTest, HatFormularLooksAtEveryIdentifier) {
    testsupport::MapDaten daten;
    daten.setze("/Vorsatzdat/Vorsatzdaten/StNr", {1, 1}, -2, "1");
    daten.setze("/GewSt1A/Allgemeine_Angaben/4000101", {1, 1}, -2, "x");
    // The form name is the first level of a path. Both names are found although they stem from
    // different entries, so the search may not stop at the first identifier.
    EXPECT_TRUE(hatFormular(daten, "GewSt1A"));
    EXPECT_TRUE(hatFormular(daten, "Vorsatzdat"));
    EXPECT_FALSE(hatFormular(daten, "BEG"));
    EXPECT_FALSE(hatFormular(testsupport::MapDaten(), "GewSt1A"));
}

TEST(OXAIdentifierTest, PfadNameFromTheMetadata) {
    using test::TestFeld;
    const test::TestMetadaten metadaten({"GewSt1A"}, {TestFeld{"4000101", "/GewSt1A/Allgemeine_Angaben/4000101"}});
    EXPECT_EQ("/GewSt1A/Allgemeine_Angaben/4000101", getPfadName("4000101", metadaten));

    // The field number is first resolved to its path, which then gets one index per level, here
    // three.
    const OXAIdentifier id("4000101", metadaten);
    EXPECT_EQ("/GewSt1A/Allgemeine_Angaben/4000101", id.getName());
    EXPECT_EQ((std::vector<long>{1, 1, 1}), id.getIndices());
    EXPECT_EQ(-2, id.getUsb());
}

TEST(OXAIdentifierTest, PfadNameFailuresNameTheField) {
    using test::TestFeld;
    // Knows one field, but with an empty path, so the table can tell an unknown field from one
    // whose path is unusable.
    const test::TestMetadaten metadaten({"GewSt1A"}, {TestFeld{"4000201", ""}});
    struct Fall {
        const char* feldkennung;
        const char* text;
    };
    const Fall faelle[] = {
        {"9999999",
         "Es liegen keine entsprechenden Meta-Informationen zum Feld \"9999999\" vor: Meta-Informationen zum Feld "
         "\"9999999\" koennen nicht geladen werden"},
        // A field without a path answers an empty value, which is no text.
        {"4000201", "Meta-Informationen zum Feld \"4000201\" liegen nicht im richtigen Format vor: "},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feldkennung);
        try {
            getPfadName(fall.feldkennung, metadaten);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            // Position 0 means the message has to begin with the expected text; whatever follows
            // is left open.
            EXPECT_EQ(0u, std::string(e.what()).find(fall.text)) << e.what();
        }
    }
    // The constructor lets the failure of the path lookup through to its caller.
    EXPECT_THROW(OXAIdentifier("9999999", metadaten), std::runtime_error);
}

}  // namespace
}  // namespace kavo::oxa2

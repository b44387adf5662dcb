/*
 * Checks that a FeldAuskunft, which keeps what it has looked up, answers just as a direct
 * getPfadName call on the same metadata does. Both routes are reduced to one text, a path or a
 * marked exception message, so that they can be compared. Two rounds over one FeldAuskunft cover
 * the first lookup and the repeated one.
 */
#include "kavooxa2/FeldAuskunft.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "TestMetadaten.h"
#include "kavooxa2/OXAIdentifier.h"

namespace kavo::oxa2 {
namespace {

using test::TestFeld;
using test::TestMetadaten;

// getPfadName's answer, or its exception's text.
std::string direkt(const std::string& kennung, const tamrinrules_37_0::IMetaDatenartVZApp& metadaten) {
    // Only runtime_error becomes text; another exception leaves the helper and fails the test. The
    // "! " prefix keeps a message from passing for a path.
    try {
        return getPfadName(kennung, metadaten);
    } catch (const std::runtime_error& e) {
        return std::string("! ") + e.what();
    }
}

// Uses the same form as direkt, so a failing lookup compares equal only if the message matches
// too.
std::string behalten(FeldAuskunft& auskunft, const std::string& kennung) {
    try {
        return auskunft.pfadName(kennung);
    } catch (const std::runtime_error& e) {
        return std::string("! ") + e.what();
    }
}

TEST(FeldAuskunftTest, KeptAnswersAreTheDirectOnes) {
    // 4000201 has an empty path, and 9999999 is left out on purpose. 4001505 and 4001506 differ,
    // apart from number and path, only in the last value, "J" or "E", which decides istEingefuegt
    // below.
    const TestMetadaten metadaten({"GewSt1A"},
                                  {TestFeld{"4000101", "/GewSt1A/Allgemeine_Angaben/4000101"}, TestFeld{"4000201", ""},
                                   TestFeld{"4001505", "/GewSt1A/Allgemeine_Angaben/4001505", "C", true, 0, "J"},
                                   TestFeld{"4001506", "/GewSt1A/Allgemeine_Angaben/4001506", "C", true, 0, "E"}});
    FeldAuskunft auskunft(&metadaten);
    // Each twice: asked, then kept (a failing one is asked again).
    for (int runde = 0; runde < 2; ++runde) {
        for (const std::string kennung : {"4000101", "4000201", "9999999", "4001505"}) {
            SCOPED_TRACE(kennung + " " + std::to_string(runde));
            EXPECT_EQ(direkt(kennung, metadaten), behalten(auskunft, kennung));
        }
        const FeldAuskunft::Feld& bekannt = auskunft.feld("4000101");
        EXPECT_NE(nullptr, bekannt.metaFeld);
        EXPECT_EQ("/GewSt1A/Allgemeine_Angaben/4000101", *auskunft.name("4000101", bekannt));
        // Compares addresses: the second lookup must give the kept entry, not an equal new one.
        EXPECT_EQ(&bekannt, &auskunft.feld("4000101"));
        const FeldAuskunft::Feld& ohnePfad = auskunft.feld("4000201");
        EXPECT_EQ("", auskunft.pfad(ohnePfad));
        EXPECT_EQ("4000201", *auskunft.name("4000201", ohnePfad));
        const FeldAuskunft::Feld& unbekannt = auskunft.feld("9999999");
        EXPECT_EQ(nullptr, unbekannt.metaFeld);
        // Without a metadata field, as with an empty path, the name falls back to the Kennung
        // itself.
        EXPECT_EQ("9999999", *auskunft.name("9999999", unbekannt));
        EXPECT_TRUE(auskunft.istEingefuegt(auskunft.feld("4001505")));
        EXPECT_FALSE(auskunft.istEingefuegt(auskunft.feld("4001506")));
        EXPECT_FALSE(auskunft.istEingefuegt(bekannt));
    }
    EXPECT_EQ(auskunft.name("4000101", auskunft.feld("4000101")).get(),
              auskunft.name("4000101", auskunft.feld("4000101")).get())
        << "one text for every occurrence";
}

}  // namespace
}  // namespace kavo::oxa2

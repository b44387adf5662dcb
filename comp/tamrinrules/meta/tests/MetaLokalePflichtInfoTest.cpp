/*
 * Drives MetaLokalePflichtInfo with trigger and required-field patterns and checks which required
 * occurrences it derives from a set of given ones. Table cases build an info from two pattern
 * lists and two textual index ranges, pass the given identifiers and a sub-area number to
 * collectPflichtfelder, and compare the set it fills. In the patterns -1 marks a variable position
 * that takes its value from the combination being tried; in identifiers -2 is used where no
 * sub-area number applies. Further tests cover the metadata view given as first argument and the
 * parsing done in the constructor.
 */
#include "tamrinrules/meta/MetaLokalePflichtInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestTabellen.h"
#include "tamrinrules/core/LaufzeitFuerMeta.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"

using namespace tamrinrules_37_0;

namespace {

std::vector<RtIdentifierPattern> muster(const std::vector<std::string>& texte) {
    std::vector<RtIdentifierPattern> ergebnis;
    for (const std::string& text : texte) {
        ergebnis.push_back(parseRtIdentifierPattern(text));
    }
    return ergebnis;
}

}  // namespace

TEST(MetaLokalePflichtInfoTest, RequiredOccurrencesFollowTheCombinationsTheTriggersMatch) {
    struct Fall {
        const char* name;
        std::vector<std::string> ausloeser;
        std::vector<std::string> pflicht;
        const char* ersterBereich;
        const char* letzterBereich;
        std::set<RtInternalIdentifier> gegeben;
        // Reaches the result just through required patterns with a leading [-1] part: with 4,
        // g[-1][-1,1] becomes g[2,1] in sub-area 4, while k[1,1] stays at -2.
        int usb;
        std::set<RtInternalIdentifier> erwartet;
    };
    // In the first case f[2,3] meets f[-1,-1] because 2 lies in 1-5 and 3 in 1-9; g[-1,1] takes
    // over the 2 and keeps its fixed 1, giving g[2,1]. With 3-5 as first range or 4-9 as last
    // range the same occurrence yields nothing.
    const Fall faelle[] = {
        {"one occurrence fills both levels",
         {"f[-1,-1]"},
         {"g[-1,1]"},
         "1-5",
         "1-9",
         {{"f", {2, 3}, -2}},
         -2,
         {{"g", {2, 1}, -2}}},
        {"every combination whose trigger matches",
         {"f[-1,-1]", "h[-1,-1]"},
         {"g[-1,-1]"},
         "1-5",
         "1-9",
         {{"f", {2, 3}, -2}, {"h", {2, 3}, -2}},
         -2,
         {{"g", {2, 3}, -2}}},
        {"occurrences of different rows meet no single trigger",
         {"f[-1,-1]"},
         {"g[-1,1]"},
         "1-5",
         "1-9",
         {{"f", {2, 3}, -2}, {"f", {4, 5}, -2}},
         -2,
         {}},
        {"a first index outside its range leaves the level unset",
         {"f[-1,-1]"},
         {"g[-1,1]"},
         "3-5",
         "1-9",
         {{"f", {2, 3}, -2}},
         -2,
         {}},
        {"a row outside the last range", {"f[-1,-1]"}, {"g[-1,1]"}, "1-5", "4-9", {{"f", {2, 3}, -2}}, -2, {}},
        {"without variable positions one combination",
         {"f[1,1]"},
         {"g[2,1]", "k[1,1]"},
         "",
         "",
         {{"f", {1, 1}, -2}},
         -2,
         {{"g", {2, 1}, -2}, {"k", {1, 1}, -2}}},
        {"a trigger that does not match", {"f[1,1]"}, {"g[2,1]"}, "", "", {{"f", {1, 2}, -2}}, -2, {}},
        {"the sub-area number goes into patterns that ask for it",
         {"f[-1][-1,-1]"},
         {"g[-1][-1,1]", "k[1,1]"},
         "1-5",
         "1-9",
         {{"f", {2, 3}, 4}},
         4,
         {{"g", {2, 1}, 4}, {"k", {1, 1}, -2}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const MetaLokalePflichtInfo info(nullptr, muster(f.ausloeser), muster(f.pflicht), f.ersterBereich,
                                         f.letzterBereich);
        // Starts empty in each round, so the comparison also shows that nothing beyond the
        // expected occurrences was added.
        std::set<RtInternalIdentifier> pflicht;
        info.collectPflichtfelder(f.gegeben, f.usb, pflicht, LaufzeitFuerMeta::instanz());
        EXPECT_EQ(f.erwartet, pflicht);
    }
}

TEST(MetaLokalePflichtInfoTest, TheMatchUsesTheMetadataViewForSingleInstanceLevels) {
    const tamrinrules_37_0::MetaDatenartVZApp datenart(&metatest::TEST_DESKRIPTOR, metatest::TEST_FELDTABELLEN,
                                                       metatest::TEST_REGELTABELLEN, metatest::TEST_CONTAINER);
    // 4001503 has one form instance, so the pattern's 1 also accepts a 0 there.
    const std::set<RtInternalIdentifier> gegeben = {{"4001503", {0, 1}, -2}};
    const MetaLokalePflichtInfo mitSicht(datenart.getMetaDataValidierung(), muster({"4001503[1,1]"}),
                                         muster({"4002801[1,1]"}), "", "");
    std::set<RtInternalIdentifier> pflicht;
    mitSicht.collectPflichtfelder(gegeben, -2, pflicht, LaufzeitFuerMeta::instanz());
    EXPECT_EQ((std::set<RtInternalIdentifier>{{"4002801", {1, 1}, -2}}), pflicht);

    // Differs from mitSicht in the view argument alone. Without a view the pattern's 1 does not
    // accept the given 0, so the trigger fails.
    const MetaLokalePflichtInfo ohneSicht(nullptr, muster({"4001503[1,1]"}), muster({"4002801[1,1]"}), "", "");
    // Still holds 4002801[1,1] from the call above, which could not be told apart from a new
    // match.
    pflicht.clear();
    ohneSicht.collectPflichtfelder(gegeben, -2, pflicht, LaufzeitFuerMeta::instanz());
    EXPECT_TRUE(pflicht.empty());
}

TEST(MetaLokalePflichtInfoTest, RangesAndLevelsAreReadAtConstruction) {
    const MetaLokalePflichtInfo info(nullptr, muster({"f[3,-1]"}), muster({"g[-1,-1,2]"}), "1-99999", "-3-5");
    // The second text starts with a minus sign, so the separator is not simply the first dash:
    // "-3-5" reads as -3 to 5.
    EXPECT_EQ(std::make_pair(1, 99999), info.getErsterBereich());
    EXPECT_EQ(std::make_pair(-3, 5), info.getLetzterBereich());
    // The levels are the variable positions of triggers and required patterns together: f[3,-1]
    // contributes 1, g[-1,-1,2] contributes 0 and 1, and the fixed 2 at position 2 adds nothing.
    EXPECT_EQ((std::set<int>{0, 1}), info.getIndexEbenen());

    const MetaLokalePflichtInfo leer(nullptr, {}, {}, "", "");
    // An empty range text is accepted and gives 0 to 0, unlike the malformed texts below.
    EXPECT_EQ(std::make_pair(0, 0), leer.getErsterBereich());
    EXPECT_TRUE(leer.getIndexEbenen().empty());

    const MetaLokalePflichtInfo kopie = info;
    EXPECT_EQ(info.getIndexEbenen(), kopie.getIndexEbenen());
    EXPECT_EQ(1u, kopie.getAusloeser().size());

    // These fail for different reasons: no separator, an upper bound that is no number, a lower
    // bound that is no number, and a missing upper bound. The other range stays empty, which is
    // valid, so the exception must come from the first.
    for (const char* falsch : {"7", "1-x", "a-2", "1-"}) {
        SCOPED_TRACE(falsch);
        EXPECT_THROW(MetaLokalePflichtInfo(nullptr, {}, {}, falsch, ""), std::invalid_argument);
    }
}

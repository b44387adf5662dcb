/*
 * Checks the container that gathers assignments under group numbers, merges summed ones and
 * finally hands everything over, along with the helpers it builds on. Assignments are added per
 * group, then summation merges those with a given source path and the same single target into the
 * smallest group concerned and drops groups without a present text. Ownership runs through all of
 * it: an assignment frees its identifiers, the collector frees its assignments, and after the
 * hand-over the caller must. Identifiers that count their deletions make this visible.
 */
#include "tamrinrules/meta/ZuordnungsSammler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeMetaFeld.h"
#include "ZuordnungsFakes.h"
#include "tamrinrules/meta/MetaEntity.h"

using namespace tamrinrules_37_0;
using namespace metatest;

namespace {

// Returns a bare new object. It is meant to be passed straight into a MetaZuordnung, which deletes
// it with itself.
const IIdentifier* id(const std::string& pfad, const std::vector<int>& indizes) {
    return new RtExternalIdentifier(pfad, indizes, -2);
}

// An assignment of one source occurrence A[1,<row>] to the single target
// Z[1,1] with the text.
const IMetaZuordnung* summand(const std::string& quelle, int zeile, const std::string& ziel, const std::string& text,
                              long gruppe) {
    // The user flag is set to true on purpose. A merged assignment is printed without "user", so
    // the expected texts show whether a line is an untouched summand or a newly built sum.
    return new MetaZuordnung({id(quelle, {1, zeile})}, {{{id(ziel, {1, 1})}, text}}, true, gruppe);
}

// The number in front is the key in the collector, the one after "group" is stored in the
// assignment. Printing both exposes a sum that was filed under one group but carries another.
std::vector<std::string> inhalt(const ZuordnungsSammler& sammler) {
    std::vector<std::string> zeilen;
    for (const auto& gruppe : sammler.getGruppen()) {
        for (const IMetaZuordnung* z : gruppe.second) {
            zeilen.push_back(std::to_string(gruppe.first) + ": " + beschreibe(z));
        }
    }
    return zeilen;
}

class ZuordnungsSammlerTest : public testing::Test {
protected:
    // The data kind only points at the two fields, which are declared before it and so outlive it.
    // Z has two decimal places, which is why its sums read '3,75' or '6,00'.
    ZuordnungsSammlerTest() : betrag("Z") {
        betrag.set("Nachkommastellen", 2);
        text.set("Nachkommastellen", 0);
        ziel.felder = {{"Z", &betrag}, {"T", &text}};
    }

    FakeMetaFeld betrag;
    FakeMetaFeld text{"T"};
    FakeDatenart ziel;
};

}  // namespace

TEST(MetaZuordnungTest, HoldsItsFourValuesUnderTheEntityName) {
    // Lives outside the inner block because the identifiers keep a reference to it and count in
    // their destructors.
    int geloescht = 0;
    {
        const MetaZuordnung zuordnung(
            {new ZaehlenderIdentifier("A", {1, 1}, geloescht)},
            {{{new ZaehlenderIdentifier("Z", {1, 2}, geloescht), new ZaehlenderIdentifier("Z", {1, 3}, geloescht)},
              "7"},
             {{new ZaehlenderIdentifier("Y", {1, 1}, geloescht)}, "8"}},
            true, 5L);
        EXPECT_EQ("MetaEntity", zuordnung.getName());
        EXPECT_EQ(
            (std::set<std::string>{"BenutzerEntscheidet", "GruppenIDFuerNaechsteFreie", "Quelleinheit", "Zieleinheit"}),
            zuordnung.getSchluessel());
        EXPECT_EQ("A[1,1] -> Z[1,2];Z[1,3]='7' Y[1,1]='8' | group 5 user", beschreibe(&zuordnung));
        // any_cast needs the exact stored type, so these lines also fix that the flag is a bool
        // and the group a long; an int would make the cast throw.
        EXPECT_TRUE(boost::any_cast<bool>(zuordnung.getWert("BenutzerEntscheidet")));
        EXPECT_EQ(5L, boost::any_cast<long>(zuordnung.getWert("GruppenIDFuerNaechsteFreie")));
        // An unknown key raises an exception and does not give an empty value.
        EXPECT_THROW(zuordnung.getWert("Name"), SchluesselNichtDefiniertException);
        // Reading the values and printing the assignment must not free anything; all four
        // identifiers go only when the block ends.
        EXPECT_EQ(0, geloescht);
    }
    EXPECT_EQ(4, geloescht) << "the assignment frees every identifier it holds";
}

TEST(ZuordnungsHelferTest, SummiereWerteAddsThePresentValuesAndCutsOnlyZeros) {
    struct Fall {
        std::vector<std::string> werte;
        char trenner;
        int stellen;
        std::string erwartet;
    };
    // The number of places is a minimum, not a limit: it decides which trailing zeros stay. With 0
    // places 4,00 becomes "4", but 3,75 keeps its digits. The sum itself is rounded to four
    // places, so 0,00005 gives 0,0001. Values that are "null" or empty are skipped, and if none is
    // left the sum is zero, "0,00" with two places.
    const Fall faelle[] = {
        {{"1,5", "null", "", "2,25"}, ',', 2, "3,75"},
        {{"1,5", "null", "", "2,25"}, ',', 0, "3,75"},
        {{"1,50", "2,50"}, ',', 2, "4,00"},
        {{"1,50", "2,50"}, ',', 0, "4"},
        {{"1.5", "2.25"}, '.', 1, "3.75"},
        {{"-1,5", "1"}, ',', 2, "-0,50"},
        {{"null", ""}, ',', 2, "0,00"},
        {{"0,00005"}, ',', 0, "0,0001"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.erwartet + " with " + std::to_string(fall.stellen) + " places");
        FakeMetaFeld feld;
        feld.set("DezimalTrenner", fall.trenner).set("Nachkommastellen", fall.stellen);
        EXPECT_EQ(fall.erwartet, summiereWerte(&feld, fall.werte));
    }
}

TEST(ZuordnungsHelferTest, ErzeugeExterneIdentifierSetsTheIndexAtThePosition) {
    const std::vector<RtInternalIdentifier> gruppe = {RtInternalIdentifier("A", {1, 1}, -2),
                                                      RtInternalIdentifier("B", {2, 1}, 3)};
    ZuordnungenHalter halter;
    std::vector<const IIdentifier*> out;
    // The given index replaces the one at the zero-based position in every identifier of the
    // group: 4 at position 1 turns A[1,1] into A[1,4] and B[2,1] into B[2,4]. The third
    // constructor value is kept, as the printed (3) shows.
    erzeugeExterneIdentifier(gruppe, 4, 1, out);
    erzeugeExterneIdentifier(gruppe, 7, 0, out);
    EXPECT_EQ("A[1,4];(3)B[2,4];A[7,1];(3)B[7,1]", beschreibe(out));
    // Both identifiers have two indices, so position 2 does not exist.
    EXPECT_THROW(erzeugeExterneIdentifier(gruppe, 1, 2, out), std::out_of_range);
    EXPECT_EQ(4u, out.size()) << "a failing call appends nothing";
    loescheIdentifier(out);
}

TEST(ZuordnungsHelferTest, SmallHelpersOverIdentifiersAndTargets) {
    struct Fall {
        std::vector<int> indizes;
        int groesster;
    };
    // The result is never below 1 in these cases: no indices, zeros and a negative index all give
    // 1. Both overloads must agree.
    for (const Fall& fall : {Fall{{}, 1}, Fall{{0, 0}, 1}, Fall{{-3}, 1}, Fall{{3, 7, 2}, 7}}) {
        SCOPED_TRACE(fall.groesster);
        const RtExternalIdentifier extern_("A", fall.indizes, -2);
        EXPECT_EQ(fall.groesster, getGroessterIndex(&extern_));
        EXPECT_EQ(fall.groesster, getGroessterIndex(RtInternalIdentifier("A", fall.indizes, -2)));
    }

    const RtExternalIdentifier z1("Z", {1, 1}, -2);
    const RtExternalIdentifier z2("Z", {1, 2}, -2);
    EXPECT_EQ(nullptr, einzigesZiel({}));
    EXPECT_EQ("", einzigerZielText({}));
    // The helper asks for exactly one target entry, not one identifier. An entry with two
    // identifiers still qualifies and yields the first; two entries, or one without identifiers,
    // yield null.
    EXPECT_EQ(&z1, einzigesZiel({{{&z1, &z2}, "t"}}));
    EXPECT_EQ("t", einzigerZielText({{{&z1, &z2}, "t"}}));
    EXPECT_EQ(nullptr, einzigesZiel({{{}, "t"}}));
    EXPECT_EQ(nullptr, einzigesZiel({{{&z1}, "t"}, {{&z2}, "u"}}));
    EXPECT_EQ("", einzigerZielText({{{&z1}, "t"}, {{&z2}, "u"}}));

    // Equal content at a different address counts as contained, so the comparison is by value. It
    // includes the third constructor value, hence 4 instead of -2 is no match.
    const RtExternalIdentifier gleich("Z", {1, 1}, -2);
    const RtExternalIdentifier andererUsb("Z", {1, 1}, 4);
    EXPECT_TRUE(containsIdentifier({&z1, &z2}, &gleich));
    EXPECT_FALSE(containsIdentifier({&z1, &z2}, &andererUsb));
    EXPECT_FALSE(containsIdentifier({}, &gleich));

    for (const auto& wert : {std::string(""), std::string("null")}) {
        EXPECT_FALSE(istWertVorhanden(wert)) << wert;
    }
    EXPECT_TRUE(istWertVorhanden("0"));
    // The marker for a missing value is case sensitive: "NULL" is ordinary text.
    EXPECT_TRUE(istWertVorhanden("NULL"));

    const InterneWerte werte = {{RtInternalIdentifier("A", {2, 5}, -2), "x"},
                                {RtInternalIdentifier("A", {3, 1}, -2), "null"},
                                {RtInternalIdentifier("B", {4, 2}, -2), "y"},
                                {RtInternalIdentifier("C", {}, -2), "z"}};
    // A[3,1] drops out because its value is "null". C has no indices, so it adds nothing to the
    // first indices, but it does add the fallback 1 to the largest ones next to 5 and 4.
    EXPECT_EQ((std::set<long>{2, 4}), getErsteIndizesVorhandenerWerte(werte));
    EXPECT_EQ((std::set<int>{1, 4, 5}), getGroessteIndizesVorhandenerWerte(werte));
}

TEST(ZuordnungsHelferTest, GetMetaFeldAsksTheDataKind) {
    FakeMetaFeld feld("Z");
    FakeDatenart datenart;
    datenart.felder["Z"] = &feld;
    EXPECT_EQ(&feld, getMetaFeld("Z", &datenart));
    // An unknown field comes back as null and not as an exception, so callers have to check.
    EXPECT_EQ(nullptr, getMetaFeld("Y", &datenart));
}

TEST_F(ZuordnungsSammlerTest, SummedTargetsOfSeveralGroupsBecomeOneAssignmentInTheSmallestGroup) {
    ZuordnungsSammler sammler(&ziel);
    // The groups are filled out of order and the rows run against the group numbers, so neither
    // insertion order nor group order can produce the expected source order by accident.
    sammler.add(2, summand("A", 3, "Z", "1,5", 2));
    sammler.add(2, new MetaZuordnung({id("B", {1, 1})}, {{{id("T", {1, 1})}, "bleibt"}}, false, 2));
    sammler.add(1, summand("A", 2, "Z", "2,25", 1));
    sammler.add(3, summand("A", 1, "Z", "null", 3));
    sammler.summiere({"A"});

    // The sum is 2,25 + 1,5 = 3,75. The "null" summand adds nothing to it, yet its source A[1,1]
    // is still listed.
    EXPECT_EQ((std::vector<std::string>{"1: A[1,1];A[1,2];A[1,3] -> Z[1,1]='3,75' | group 1",
                                        "2: B[1,1] -> T[1,1]='bleibt' | group 2"}),
              inhalt(sammler))
        << "the sources are ordered by their largest index, group 3 lost its only assignment";
    // The target field checks the finished sum once; the single summands are not checked.
    EXPECT_EQ((std::vector<std::string>{"3,75"}), betrag.gepruefteWerte);

    ZuordnungenHalter halter;
    sammler.alleZuordnungen(halter.liste);
    EXPECT_EQ(2u, halter.liste.size());
    EXPECT_TRUE(sammler.getGruppen().empty());
}

TEST_F(ZuordnungsSammlerTest, GroupsWithoutAPresentTargetTextAreRemoved) {
    struct Fall {
        const char* name;
        std::vector<std::string> texte;  // one assignment of group 1 per text
        bool bleibt;
    };
    const Fall faelle[] = {
        {"only null", {"null"}, false},
        {"only empty", {""}, false},
        {"null and a text", {"null", "x"}, true},
        {"a text", {"0"}, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ZuordnungsSammler sammler(&ziel);
        for (const std::string& t : fall.texte) {
            sammler.add(1, new MetaZuordnung({id("B", {1, 1})}, {{{id("T", {1, 1})}, t}}, false, 1));
        }
        // No path is to be summed, but the call still removes groups without a present text. One
        // present text is enough to keep a group, and "0" counts as present.
        sammler.summiere({});
        EXPECT_EQ(fall.bleibt ? 1u : 0u, sammler.getGruppen().size());
    }
}

TEST_F(ZuordnungsSammlerTest, OnlyAssignmentsOfTheSamePathAndSingleTargetAreSummed) {
    ZuordnungsSammler sammler(&ziel);
    sammler.add(1, summand("A", 1, "Z", "1", 1));
    sammler.add(2, summand("A", 2, "T", "2", 2));  // another target
    sammler.add(3, summand("B", 3, "Z", "3", 3));  // another source path
    sammler.add(4, new MetaZuordnung({id("A", {1, 4})}, {{{id("Z", {1, 1})}, "4"}, {{id("T", {1, 1})}, "4"}}, false,
                                     4));  // two targets
    // For path A and target Z only the first assignment qualifies, and a single one is left as it
    // is instead of being rebuilt.
    sammler.summiere({"A"});
    EXPECT_EQ(4u, inhalt(sammler).size());
    EXPECT_TRUE(betrag.gepruefteWerte.empty()) << "nothing was merged";
}

TEST_F(ZuordnungsSammlerTest, EverySummandLeavesItsGroupAndOtherTargetsOfTheSmallestGroupStay) {
    ZuordnungsSammler sammler(&ziel);
    // Group 1 holds an assignment of the same source path to another
    // target before the first summand; group 2 holds two summands.
    sammler.add(1, summand("A", 1, "T", "anders", 1));
    sammler.add(1, summand("A", 1, "Z", "1", 1));
    // Two neighbouring summands in one group catch a removal loop that skips the element after an
    // erased one. Both must go, so that 1 + 2 + 3 gives 6,00 and group 2 keeps only its B
    // assignment.
    sammler.add(2, summand("A", 2, "Z", "2", 2));
    sammler.add(2, summand("A", 3, "Z", "3", 2));
    sammler.add(2, new MetaZuordnung({id("B", {1, 1})}, {{{id("T", {1, 2})}, "x"}}, false, 2));
    sammler.summiere({"A"});
    EXPECT_EQ((std::vector<std::string>{"1: A[1,1] -> T[1,1]='anders' | group 1 user",
                                        "1: A[1,1];A[1,2];A[1,3] -> Z[1,1]='6,00' | group 1",
                                        "2: B[1,1] -> T[1,2]='x' | group 2"}),
              inhalt(sammler));
}

TEST_F(ZuordnungsSammlerTest, ARejectedSumLeavesTheGroupsAsTheyWere) {
    // The sum of 1 and 2 is written as "3,00", which the target field is told to refuse. The check
    // therefore has to come before the first change to the groups, or the comparison with the
    // earlier content would fail.
    betrag.ungueltig.insert("3,00");
    ZuordnungsSammler sammler(&ziel);
    sammler.add(1, summand("A", 1, "Z", "1", 1));
    sammler.add(2, summand("A", 2, "Z", "2", 2));
    const std::vector<std::string> vorher = inhalt(sammler);
    try {
        sammler.summiere({"A"});
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("ungueltig", e.what());
    }
    EXPECT_EQ(vorher, inhalt(sammler));
}

TEST_F(ZuordnungsSammlerTest, ATargetUnknownToTheTargetDataKindFailsTheSum) {
    ZuordnungsSammler sammler(&ziel);
    sammler.add(1, summand("A", 1, "Unbekannt", "1", 1));
    // The second summand is needed, because a lone one is not summed and its target field would
    // not be looked up for a sum.
    sammler.add(2, summand("A", 2, "Unbekannt", "2", 2));
    try {
        sammler.summiere({"A"});
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Feld Unbekannt unbekannt.", e.what());
    }
}

TEST_F(ZuordnungsSammlerTest, TheCollectorOwnsItsAssignmentsUntilItHandsThemOut) {
    int geloescht = 0;
    // Each assignment made here holds two identifiers, so the counter rises by two for every
    // assignment freed.
    const auto zuordnung = [&geloescht](long gruppe) {
        return new MetaZuordnung({new ZaehlenderIdentifier("A", {1, 1}, geloescht)},
                                 {{{new ZaehlenderIdentifier("T", {1, 1}, geloescht)}, "x"}}, false, gruppe);
    };
    {
        ZuordnungsSammler sammler(&ziel);
        sammler.add(1, zuordnung(1));
        sammler.add(2, zuordnung(2));
        sammler.loescheAlle();
        EXPECT_EQ(4, geloescht);
        // Clearing leaves the collector usable. This assignment is left in it for the destructor,
        // taking the count from 4 to 6.
        sammler.add(3, zuordnung(3));
    }
    EXPECT_EQ(6, geloescht) << "the destructor frees what is left";

    // Declared after the counter and thus destroyed before it, so the identifiers can still count
    // while the holder deletes them.
    ZuordnungenHalter halter;
    {
        ZuordnungsSammler sammler(&ziel);
        sammler.add(7, zuordnung(7));
        sammler.add(5, zuordnung(5));
        // Key 5 with stored group 6 separates the two numbers. The hand-over follows the keys and,
        // within a key, the order of adding, which gives 5, 6, 7.
        sammler.add(5, zuordnung(6));
        sammler.alleZuordnungen(halter.liste);
    }
    EXPECT_EQ(6, geloescht) << "handed-out assignments belong to the caller";
    ASSERT_EQ(3u, halter.liste.size());
    EXPECT_EQ(5L, getGruppenId(halter.liste[0]));
    EXPECT_EQ(6L, getGruppenId(halter.liste[1]));
    EXPECT_EQ(7L, getGruppenId(halter.liste[2]));
}

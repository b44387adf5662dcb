/*
 * Checks a table that keeps two texts, a given and an internal one, for an occurrence named by
 * field, indices and usb. Values go in through fuege and are read back through finde, by
 * identifier or by the bare parts. Besides the contents the tests compare addresses, to show that
 * a result stays in place while the table grows and that the table can refer to the text of the
 * data instead of holding a copy. Text referred to in this way has to live as long as it is read
 * through the table.
 */
#include "tamrinrules/core/WerteTabelle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tamrinrules_37_0;

namespace {

using Indizes = std::vector<int>;

// fuege and the lookup by parts take the hash from outside, so both have to use the same function;
// with another one a stored value could be missed.
std::size_t h(const std::string& name) { return std::hash<std::string>()(name); }

const WerteTabelle::Werte* parts(const WerteTabelle& t, const std::string& pfad, const Indizes& indizes, int usb) {
    return t.finde(pfad, std::hash<std::string>()(pfad), indizes.data(), indizes.size(), usb);
}

TEST(WerteTabelle, TheFirstValueOfAnOccurrenceWinsAndTheCategoryIsNoPartOfTheKey) {
    const std::string name = "F1";
    WerteTabelle t;
    EXPECT_TRUE(t.fuege(RtInternalIdentifier(name, {1, 2}, 3), &name, h(name), "a", "A"));
    // Differs from the first only in the category, so it is the same occurrence: fuege returns
    // false, and a and A stay.
    EXPECT_FALSE(t.fuege(RtInternalIdentifier(name, {1, 2}, 3, "kat", SemanticIndexSpec()), &name, h(name), "b", "B"));
    EXPECT_EQ(1u, t.size());
    const WerteTabelle::Werte* w = t.finde(RtInternalIdentifier(name, {1, 2}, 3, "kat", SemanticIndexSpec()));
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("a", w->gegeben());
    EXPECT_EQ("A", w->intern());
    ASSERT_TRUE(t.fuege(RtInternalIdentifier(name, {1, 3}, 3), &name, h(name), "gleich", "gleich"));
    EXPECT_EQ("gleich", t.finde(RtInternalIdentifier(name, {1, 3}, 3))->gegeben());
    // Near misses: another usb, fewer indices, another name.
    EXPECT_EQ(nullptr, t.finde(RtInternalIdentifier(name, {1, 2}, 4)));
    EXPECT_EQ(nullptr, t.finde(RtInternalIdentifier(name, {1}, 3)));
    EXPECT_EQ(nullptr, t.finde(RtInternalIdentifier("F2", {1, 2}, 3)));
}

TEST(WerteTabelle, SemanticAndDeepOccurrencesAreKeptApartAndFoundByTheirParts) {
    const std::string name = "F1";
    WerteTabelle t;
    // Has the same name, indices and usb as the plain entry P; only the spec X keeps the two
    // apart. parts cannot pass a spec and so finds P.
    const RtInternalIdentifier semantisch(name, {1, -4}, 1, "", SemanticIndexSpec(std::string("X")));
    const Indizes tief{1, 2, 3, 4, 5};
    EXPECT_TRUE(t.fuege(semantisch, &name, h(name), "s", "S"));
    EXPECT_TRUE(t.fuege(RtInternalIdentifier(name, {1, -4}, 1), &name, h(name), "p", "P"));
    EXPECT_TRUE(t.fuege(RtInternalIdentifier(name, tief, 1), &name, h(name), "t", "T"));
    EXPECT_EQ("S", t.finde(semantisch)->intern());
    EXPECT_EQ("P", parts(t, name, {1, -4}, 1)->intern());
    EXPECT_EQ("T", parts(t, name, tief, 1)->intern());
    EXPECT_EQ(nullptr, parts(t, name, {1, 2, 3, 4, 6}, 1));
    std::vector<std::string> schlicht;
    // Visits the entries without a spec, so S is left out. The comparison below also fixes the
    // order, P before T as inserted.
    t.fuerAlleSchlichten([&schlicht](const std::string&, const int*, std::size_t, int, const WerteTabelle::Werte& w) {
        schlicht.emplace_back(w.intern());
    });
    EXPECT_EQ((std::vector<std::string>{"P", "T"}), schlicht);
}

TEST(WerteTabelle, TextsStayInPlaceWhileTheTableGrows) {
    const std::string name = "F1";
    WerteTabelle t;
    // Room for 2 only, so that the 5000 entries outgrow it.
    t.reserve(2);
    ASSERT_TRUE(t.fuege(RtInternalIdentifier(name, {1}, 1), &name, h(name), "g", "erster"));
    // Address of the string_view itself and not of its characters: the stored object must not move
    // either.
    const std::string_view* erster = &parts(t, name, {1}, 1)->intern();
    for (int i = 2; i <= 5000; ++i) t.fuege(RtInternalIdentifier(name, {i}, 1), &name, h(name), "g", std::to_string(i));
    EXPECT_EQ(erster, &parts(t, name, {1}, 1)->intern());
    EXPECT_EQ("erster", *erster);
    for (int i = 2; i <= 5000; ++i) ASSERT_EQ(std::to_string(i), parts(t, name, {i}, 1)->intern()) << i;
    EXPECT_EQ(nullptr, parts(t, name, {5001}, 1));
}

TEST(WerteTabelle, OnPooledBlocksTheTableHoldsTheSameAndGivesTheBlocksBack) {
    const std::string name = "F1";
    const std::string lang = "ein Text, der laenger ist als der Platz in einem std::string";
    const auto bloecke = std::make_shared<kavo::util::BlockPool>();
    {
        // The scope ends the life of the table before the last check: the pool keeps no blocks
        // while the table uses them, and some once it is destroyed.
        WerteTabelle t;
        t.setzeBloecke(bloecke);
        for (int i = 1; i <= 5000; ++i)
            ASSERT_TRUE(
                t.fuege(RtInternalIdentifier(name, {1, i}, 1), &name, h(name), std::string(lang), std::to_string(i)));
        const std::string_view* erster = &parts(t, name, {1, 1}, 1)->intern();
        // Refused once it holds values: they stay where they are.
        t.setzeBloecke(nullptr);
        t.fuege(RtInternalIdentifier(name, {1, 5001}, 1), &name, h(name), "g", "g");
        EXPECT_EQ(erster, &parts(t, name, {1, 1}, 1)->intern());
        for (int i = 1; i <= 5000; ++i) {
            const WerteTabelle::Werte* w = parts(t, name, {1, i}, 1);
            ASSERT_NE(nullptr, w) << i;
            ASSERT_EQ(std::to_string(i), w->intern()) << i;
            ASSERT_EQ(lang, w->gegeben()) << i;
        }
        EXPECT_EQ(0u, bloecke->keptBlocks());
    }
    EXPECT_GT(bloecke->keptBlocks(), 0u);
}

TEST(WerteTabelle, TheDataTextIsReferredToWhereTheInternalTextEqualsIt) {
    const std::string name = "F1";
    // verweist tells whether intern has to be the very characters of daten and not an equal copy.
    // Only intern counts for this: 1,5 turned into 1.5 needs its own text, while an intern equal
    // to the data is referred to even if gegeben has other line ends.
    struct Fall {
        const char* beschreibung;
        RtInternalIdentifier identifier;
        std::string daten;
        std::string gegeben;
        std::string intern;
        bool verweist;
    };
    const std::string lang = "ein Text, der laenger ist als der Platz in einem std::string";
    // clang-format off
    const Fall faelle[] = {
        {"all three equal", RtInternalIdentifier(name, {1, 1}, 1), lang, lang, lang, true},
        {"given text apart from the internal one", RtInternalIdentifier(name, {1, 2}, 1), "a\r\nb", "a\nb", "a\r\nb", true},
        {"converted", RtInternalIdentifier(name, {1, 3}, 1), "1,5", "1,5", "1.5", false},
        {"beside the entries", RtInternalIdentifier(name, {1, 2, 3, 4, 5}, 1), lang, lang, lang, true},
        {"semantic", RtInternalIdentifier(name, {1, -4}, 1, "", SemanticIndexSpec(std::string("X"))), "s", "s", "s",
         true},
    };
    // clang-format on
    WerteTabelle t;
    // By reference, as the table goes on pointing into fall.daten; a copy would end with each pass
    // and leave those pointers dangling.
    for (const Fall& fall : faelle) {
        ASSERT_TRUE(
            t.fuege(fall.identifier, &name, h(name), std::string(fall.gegeben), std::string(fall.intern), fall.daten));
    }
    // Growing moves the entries beside the table; the texts stay.
    for (int i = 1; i <= 3000; ++i) {
        // Keys with two indices and with five, so that both the table and the entries beside it
        // grow.
        t.fuege(RtInternalIdentifier(name, {2, i}, 1), &name, h(name), "g", "g");
        t.fuege(RtInternalIdentifier(name, {2, i, 1, 1, 1}, 1), &name, h(name), "g", "g");
    }
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.beschreibung);
        const WerteTabelle::Werte* w = t.finde(fall.identifier);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(fall.intern, w->intern());
        EXPECT_EQ(fall.gegeben, w->gegeben());
        EXPECT_EQ(fall.verweist, w->intern().data() == fall.daten.data());
    }
    // Taken as read: both texts are the data's, in an entry and beside them,
    // and the first value of an occurrence still wins.
    for (const RtInternalIdentifier& identifier :
         {RtInternalIdentifier(name, {3, 1}, 1), RtInternalIdentifier(name, {3, 1, 1, 1, 1}, 1)}) {
        // With true as the last argument the empty texts do not count: both results come from
        // lang.
        ASSERT_TRUE(t.fuege(identifier, &name, h(name), {}, {}, lang, true));
        EXPECT_FALSE(t.fuege(identifier, &name, h(name), "x", "x"));
        const WerteTabelle::Werte* w = t.finde(identifier);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(lang.data(), w->intern().data());
        EXPECT_EQ(lang.data(), w->gegeben().data());
    }
    // Without the data's text every entry keeps its own.
    WerteTabelle ohne;
    ASSERT_TRUE(
        ohne.fuege(RtInternalIdentifier(name, {1, 1}, 1), &name, h(name), std::string(lang), std::string(lang)));
    EXPECT_EQ(lang, ohne.finde(RtInternalIdentifier(name, {1, 1}, 1))->intern());
}

}  // namespace

/*
 * Checks the identifiers of form fields: a path, a USB number, a list of indices and, for the
 * internal kind, a category and a semantic index. The tests cover value semantics, ordering and
 * hashing first, since identifiers serve as keys in sets. After that come the operations that
 * relate identifiers to each other: completing, matching, finding the parent and converting a host
 * identifier. Most tests run a table of cases and compare results through text(), with a fake
 * metadata view where field data is needed.
 */
#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RtInternalIdentifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/unordered_set.hpp>

#include "testsupport/FakeMetaView.h"

using namespace tamrinrules_37_0;

namespace {

using Indizes = std::vector<int>;

// Short form for identifiers without category and semantic index.
RtInternalIdentifier id(const std::string& pfad, const Indizes& indizes, int usb) {
    return RtInternalIdentifier(pfad, indizes, usb);
}

// Readable form for traces and comparisons: id("f", {5, 3}, 2) becomes "f@2@5@3". Of a semantic
// index only the kind is appended, and the category is left out, so tests that care about those
// check them separately.
std::string text(const RtInternalIdentifier& i) {
    std::string t = i.getPfad() + "@" + std::to_string(i.getUsb());
    for (int x : i.getIndizes()) t += "@" + std::to_string(x);
    if (!i.getSemanticIndex().isNone()) t += "#" + std::to_string(i.getSemanticIndex().getArt());
    return t;
}

TEST(RtInternalIdentifier, DefaultAndAccessors) {
    const RtInternalIdentifier leer;
    EXPECT_EQ(leer.getUsb(), -2);
    EXPECT_TRUE(leer.getIndizes().empty());
    EXPECT_TRUE(leer.getPfad().empty());
    EXPECT_TRUE(leer.getSemanticIndex().isNone());
    EXPECT_TRUE(leer.getEnumerationCategory().empty());

    // This constructor has no separate USB parameter: the first list element becomes the USB and
    // the rest the indices, so {3, 1, 2} gives USB 3 and indices {1, 2}.
    const RtInternalIdentifier kombi("4051001", Indizes{3, 1, 2}, "Rechtsformgruppe", SemanticIndexSpec("x"));
    EXPECT_EQ(kombi.getUsb(), 3);
    EXPECT_EQ(kombi.getIndizes(), (Indizes{1, 2}));
    EXPECT_EQ(kombi.getEnumerationCategory(), "Rechtsformgruppe");
    EXPECT_EQ(kombi.getSemanticIndex().getName(), "x");
    // With an empty list there is no element to take, and the USB falls back to -2.
    EXPECT_EQ(RtInternalIdentifier("x", Indizes{}, "", SemanticIndexSpec()).getUsb(), -2);

    std::unique_ptr<RtInternalIdentifier> kopie(kombi.clone());
    EXPECT_TRUE(*kopie == kombi);
    // Needs its own check because == ignores the category.
    EXPECT_EQ(kopie->getEnumerationCategory(), "Rechtsformgruppe");

    RtInternalIdentifier semantisch("4051001", Indizes{1, -4}, -2, "", SemanticIndexSpec("Name"));
    // Positions count from 0, so the -4 is replaced. The result is a new identifier that loses its
    // semantic index, while the source keeps both.
    const RtInternalIdentifier numerisch = semantisch.withIndex(1, 7);
    EXPECT_EQ(numerisch.getIndizes(), (Indizes{1, 7}));
    EXPECT_TRUE(numerisch.getSemanticIndex().isNone());
    EXPECT_EQ(semantisch.getIndizes(), (Indizes{1, -4}));
    // Position 2 lies just past a list of two; the list is not extended.
    EXPECT_THROW(semantisch.withIndex(2, 7), std::out_of_range);
}

// The position in the list is the expected rank. The order looks at path length, then the number
// of indices, then USB and index values, then the path text and last the semantic index. Anyone
// changing operator< must keep this sequence, or the pairs below fail.
TEST(RtInternalIdentifier, StrictOrderEqualityAndHash) {
    const RtInternalIdentifier semA("1", Indizes{1}, -2, "", SemanticIndexSpec("a"));
    // Ascending in the runtime's order; every pair is checked.
    const std::vector<RtInternalIdentifier> aufsteigend = {
        id("B", {-1}, 1),  // indices compare signed
        id("B", {0}, 1),
        id("Z", {5, 5}, 9),  // fewer indices first
        id("AB", {}, 99),    // shorter path first, whatever its text
        id("AB", {1}, -2),   // fewer indices first
        id("AB", {1}, 1),    // USB -2 before 1
        id("AB", {2}, 1),
        id("AA", {3}, 1),  // indices before the path text
        id("AC", {3}, 1),
        id("A\xc3", {3}, 1),  // path bytes compare unsigned
        RtInternalIdentifier("A\xc3", Indizes{3}, 1, "", SemanticIndexSpec(id("1", {1}, 1))),  // kind 1
        RtInternalIdentifier("A\xc3", Indizes{3}, 1, "", SemanticIndexSpec(id("1", {2}, 1))),
        RtInternalIdentifier("A\xc3", Indizes{3}, 1, "", SemanticIndexSpec("a")),  // kind 2
        RtInternalIdentifier("A\xc3", Indizes{3}, 1, "", SemanticIndexSpec("b")),
        id("AAA", {}, -2),
    };
    std::vector<RtInternalIdentifier> kopie = aufsteigend;
    for (std::size_t i = 0; i < kopie.size(); ++i) {
        for (std::size_t j = 0; j < kopie.size(); ++j) {
            SCOPED_TRACE(text(kopie[i]) + " vs " + text(kopie[j]));
            // For i == j the expected value is false, so this also checks that no identifier is
            // less than itself.
            EXPECT_EQ(kopie[i] < kopie[j], i < j);
            EXPECT_EQ(kopie[i] == kopie[j], i == j);
            if (i == j) {
                // The two lists hold separate objects, so equal values must hash alike even when
                // stored apart.
                EXPECT_EQ(kopie[i].hash(), aufsteigend[j].hash());
            }
        }
    }
    // "B" (length 1) before "AA", although "AA" < "B" as text.
    EXPECT_TRUE(id("B", {1}, 1) < id("AA", {1}, 1));
}

// Two identifiers that differ only in category must count as one key in ordered and hashed sets
// alike; otherwise a lookup without the category would miss an entry stored with it.
TEST(RtInternalIdentifier, CategoryIsNotPartOfTheKey) {
    const RtInternalIdentifier mit("4051001", Indizes{1, 1}, -2, "Rechtsformgruppe", SemanticIndexSpec());
    const RtInternalIdentifier ohne = id("4051001", {1, 1}, -2);
    EXPECT_TRUE(mit == ohne);
    EXPECT_FALSE(mit != ohne);
    EXPECT_FALSE(mit < ohne);
    EXPECT_FALSE(ohne < mit);
    EXPECT_EQ(mit.hash(), ohne.hash());
    // Boost containers find the free hash_value, standard containers use std::hash; both must give
    // the same number for equal keys.
    EXPECT_EQ(hash_value(mit), std::hash<RtInternalIdentifier>()(ohne));

    boost::unordered_set<RtInternalIdentifier> boostMenge{mit, ohne, id("4051001", {1, 2}, -2)};
    // Three identifiers go in, but the first two are equal.
    EXPECT_EQ(boostMenge.size(), 2u);
    std::unordered_set<RtInternalIdentifier> stdMenge{mit, ohne};
    EXPECT_EQ(stdMenge.size(), 1u);
    std::set<RtInternalIdentifier> geordnet{mit, ohne};
    EXPECT_EQ(geordnet.size(), 1u);
}

TEST(SemanticIndexSpec, KindsCopiesAndMoves) {
    const SemanticIndexSpec keiner;
    EXPECT_TRUE(keiner.isNone());
    EXPECT_EQ(keiner.getIdentifier(), nullptr);
    EXPECT_TRUE(SemanticIndexSpec("Name").isName());

    // A kind-1 semantic index owns a deep copy that outlives the original.
    auto original = std::make_unique<RtInternalIdentifier>(id("4001202", {1, 1}, -2));
    auto indexSpec = std::make_unique<SemanticIndexSpec>(*original);
    original.reset();
    // Copied from the first spec, which is destroyed next, so the copy must own an identifier of
    // its own.
    const SemanticIndexSpec kopie(*indexSpec);
    indexSpec.reset();
    ASSERT_TRUE(kopie.isIdentifier());
    // Stops the test here, before a null pointer would be dereferenced.
    ASSERT_NE(kopie.getIdentifier(), nullptr);
    EXPECT_EQ(kopie.getIdentifier()->getPfad(), "4001202");

    // Move assignment exchanges; both sides stay valid and are destroyed once.
    SemanticIndexSpec ziel("alt");
    SemanticIndexSpec quelle(kopie);
    ziel = std::move(quelle);
    EXPECT_TRUE(ziel.isIdentifier());
    EXPECT_TRUE(ziel == kopie);
    // Reading the source after the move is meaningful here because it received the target's old
    // content, "alt".
    EXPECT_TRUE(quelle.isName());
    EXPECT_EQ(quelle.getName(), "alt");
    ziel = SemanticIndexSpec();
    EXPECT_TRUE(ziel.isNone());
    // Copy assignment, including to itself.
    ziel = kopie;
    // Going through a reference makes this a true self-assignment. An operator that freed the
    // owned identifier before copying would destroy its own source.
    const SemanticIndexSpec& selbst = ziel;
    ziel = selbst;
    EXPECT_TRUE(ziel == kopie);

    // An identifier that nests a semantic index with an identifier copies all the way.
    RtInternalIdentifier aussen("x", Indizes{-4}, 1, "", kopie);
    RtInternalIdentifier zugewiesen;
    zugewiesen = aussen;
    EXPECT_TRUE(zugewiesen == aussen);
    // Equal content but different addresses: with a shared pointer, both owners would delete the
    // same identifier.
    EXPECT_NE(zugewiesen.getSemanticIndex().getIdentifier(), aussen.getSemanticIndex().getIdentifier());
}

TEST(SemanticIndexSpec, EqualityAndHash) {
    struct Fall {
        SemanticIndexSpec a, b;
        bool gleich;
    };
    const Fall faelle[] = {
        {SemanticIndexSpec(), SemanticIndexSpec(), true},
        {SemanticIndexSpec("a"), SemanticIndexSpec("a"), true},
        {SemanticIndexSpec("a"), SemanticIndexSpec("b"), false},
        {SemanticIndexSpec(""), SemanticIndexSpec(), false},  // kinds differ
        {SemanticIndexSpec(id("1", {1}, -2)), SemanticIndexSpec(id("1", {1}, -2)), true},
        {SemanticIndexSpec(id("1", {1}, -2)), SemanticIndexSpec(id("1", {2}, -2)), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.a.getName() + " / " + f.b.getName());
        EXPECT_EQ(f.a == f.b, f.gleich);
        EXPECT_EQ(f.a != f.b, !f.gleich);
        if (f.gleich) {
            EXPECT_EQ(f.a.hash(), f.b.hash());
            EXPECT_FALSE(f.a < f.b);
            EXPECT_FALSE(f.b < f.a);
        } else {
            // Unequal specs must be ordered one way or the other: exactly one of the two
            // comparisons is true.
            EXPECT_NE(f.a < f.b, f.b < f.a);
        }
    }
    EXPECT_EQ(SemanticIndexSpec().hash(), 0u);
    // A spec holding an identifier passes on that identifier's hash unchanged.
    EXPECT_EQ(SemanticIndexSpec(id("1", {1}, -2)).hash(), id("1", {1}, -2).hash());
}

// A 0 in the USB or an index is an open place that takes the other side's value; where both sides
// are set they must agree. So {0, 3} with USB 0, completed from {5, 3, 9} with USB 2, gives {5, 3}
// with USB 2. Surplus indices of the other side are ignored, but too few give no result.
TEST(RtInternalIdentifier, CompleteFrom) {
    struct Fall {
        RtInternalIdentifier muster, anderer;
        bool definiert;
        RtInternalIdentifier erwartet;
    };
    const Fall faelle[] = {
        {id("f", {0, 3}, 0), id("f", {5, 3, 9}, 2), true, id("f", {5, 3}, 2)},
        {id("f", {0, 3}, 0), id("f", {5, 4}, 2), false, RtInternalIdentifier()},
        {id("f", {0, 3}, 0), id("f", {5}, 2), false, RtInternalIdentifier()},     // fewer indices
        {id("f", {1, 3}, 2), id("f", {0, 0}, 0), true, id("f", {1, 3}, 2)},       // zeros of other keep this
        {id("f", {1, 3}, 1), id("f", {1, 3}, 2), false, RtInternalIdentifier()},  // USBs differ
        {id("f", {1, 3}, -2), id("g", {1, 3}, -2), true, id("f", {1, 3}, -2)},    // the path is this one's
        {id("f", {}, 0), id("f", {}, -2), true, id("f", {}, -2)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(text(f.muster) + " from " + text(f.anderer));
        const std::optional<RtInternalIdentifier> r = f.muster.completeFrom(f.anderer);
        // The result is only dereferenced when it exists, and a mismatch ends the test at this
        // case.
        ASSERT_EQ(r.has_value(), f.definiert);
        if (r) {
            EXPECT_EQ(text(*r), text(f.erwartet));
        }
    }
    // Category and semantic index must come from the pattern, since the other identifier has
    // neither.
    const RtInternalIdentifier kategorie("f", Indizes{0}, 0, "Rechtsformgruppe", SemanticIndexSpec("s"));
    const auto r = kategorie.completeFrom(id("f", {4}, 1));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->getEnumerationCategory(), "Rechtsformgruppe");
    EXPECT_EQ(r->getSemanticIndex().getName(), "s");
    EXPECT_EQ(r->getIndizes(), Indizes{4});
}

// A 0 in the pattern accepts whatever value the other side has. A 0 on the other side is accepted
// only with the metadata view, only against a pattern value of 1 and only on a level that has a
// single row.
TEST(RtInternalIdentifier, Matches) {
    testsupport::FakeMetaView meta;
    meta.addFeld("einzeilig", {"/F/einzeilig", {1, 1}, -2});
    // The list {1, 99} makes the first level single-row and the second multi-row, so {0, 1}
    // matches the pattern {1, 1} while {1, 0} does not.
    meta.addFeld("mehrzeilig", {"/F/mehrzeilig", {1, 99}, -2});
    struct Fall {
        RtInternalIdentifier muster, anderer;
        bool ohneMeta, mitMeta;
    };
    const Fall faelle[] = {
        {id("einzeilig", {1, 1}, -2), id("einzeilig", {1, 1}, -2), true, true},
        {id("einzeilig", {0, 0}, 0), id("einzeilig", {7, 3}, 5), true, true},
        {id("einzeilig", {1, 1}, 2), id("einzeilig", {1, 1}, 3), false, false},
        {id("einzeilig", {1, 1}, -2), id("einzeilig", {1}, -2), false, false},
        {id("einzeilig", {1, 1}, -2), id("einzeilix", {1, 1}, -2), false, false},
        {id("einzeilig", {1, 2}, -2), id("einzeilig", {1, 3}, -2), false, false},
        // a missing row index on a single-row level
        {id("einzeilig", {1, 1}, -2), id("einzeilig", {1, 0}, -2), false, true},
        {id("einzeilig", {1, 1}, -2), id("einzeilig", {0, 0}, -2), false, true},
        {id("mehrzeilig", {1, 1}, -2), id("mehrzeilig", {1, 0}, -2), false, false},
        {id("mehrzeilig", {1, 1}, -2), id("mehrzeilig", {0, 1}, -2), false, true},
        {id("einzeilig", {2, 1}, -2), id("einzeilig", {0, 1}, -2), false, false},  // only the pattern value 1
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(text(f.muster) + " ~ " + text(f.anderer));
        EXPECT_EQ(f.muster.matches(f.anderer), f.ohneMeta);
        EXPECT_EQ(f.muster.matches(f.anderer, meta), f.mitMeta);
    }
    // The view is only asked when the single-row exception is in question.
    meta.anfragen.clear();
    // The field is not registered, but an exact match is settled without looking it up.
    EXPECT_TRUE(id("unbekannt", {1}, -2).matches(id("unbekannt", {1}, -2), meta));
    EXPECT_TRUE(meta.anfragen.empty());
}

// The parent's path comes from the argument and not from the child: the last path element is cut
// off, and so is the last index unless it is the only one. USB 3 with {2, 5} therefore gives USB 3
// with {2}. When the cut leaves an empty path there is no parent.
TEST(RtInternalIdentifier, ParentIdentifier) {
    struct Fall {
        RtInternalIdentifier kind;
        const char* feldPfad;
        bool definiert;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {id("4001503", {2, 5}, 3), "/GewSt1A/Allgemeine_Angaben/4001503", true, "/GewSt1A/Allgemeine_Angaben@3@2"},
        {id("4001503", {2}, -2), "/GewSt1A/Allgemeine_Angaben", true, "/GewSt1A@-2@2"},  // one index is kept
        {id("x", {}, -2), "/A/x", true, "/A@-2"},
        {id("x", {1, 2}, -2), "x", true, "x@-2@1"},  // no '/': the whole path
        {id("x", {1}, -2), "/x", false, ""},
        {id("x", {1}, -2), "", false, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feldPfad);
        const auto eltern = f.kind.getParentIdentifier(f.feldPfad);
        ASSERT_EQ(eltern.has_value(), f.definiert);
        if (eltern) {
            EXPECT_EQ(text(*eltern), f.erwartet);
        }
    }
}

TEST(IdentifierFunktionen, IndexListsAndPaths) {
    // Starts with a 9 to show that parsing appends and does not replace.
    Indizes v{9};
    parseIndexListe("1,-2,3", v);
    EXPECT_EQ(v, (Indizes{9, 1, -2, 3}));
    // Empty pieces, blanks and letters are refused, and so is a number too large for an int.
    for (const char* falsch : {"1,,2", "", "1,", " 1", "a", "99999999999"}) {
        SCOPED_TRACE(falsch);
        Indizes w;
        EXPECT_THROW(parseIndexListe(falsch, w), boost::bad_lexical_cast);
    }

    const RtInternalIdentifier i = id("/F/x", {4, 5, 6}, 3);
    Indizes alle, ohneLetzten;
    collectIndizes(i, alle);
    collectIndizesOhneLetzten(i, ohneLetzten);
    // The USB leads the collected list, followed by the indices in order.
    EXPECT_EQ(alle, (Indizes{3, 4, 5, 6}));
    EXPECT_EQ(ohneLetzten, (Indizes{3, 4, 5}));
    Indizes nurUsb;
    collectIndizesOhneLetzten(id("x", {}, 7), nurUsb);
    // With no index to leave out the USB stays; it does not count as the last index.
    EXPECT_EQ(nurUsb, Indizes{7});
    EXPECT_EQ(getLetzterIndex(i), 6);
    // The -2 stands for a missing index and is unrelated to the USB, which is 1 here.
    EXPECT_EQ(getLetzterIndex(id("x", {}, 1)), -2);
    EXPECT_TRUE(isAbsoluterPfad(i));
    EXPECT_FALSE(isAbsoluterPfad(id("4001503", {}, 1)));
    EXPECT_EQ(getParentPath("/A/B/4001"), "/A/B");
    // The two edge cases differ: a lone root element leaves nothing, whereas a text without any
    // '/' comes back whole.
    EXPECT_EQ(getParentPath("/x"), "");
    EXPECT_EQ(getParentPath("x"), "x");
}

TEST(IdentifierFunktionen, InternalFromHostIdentifier) {
    testsupport::FakeMetaView meta;
    meta.addFeld("4001503", {"/GewSt1A/Allgemeine_Angaben/4001503", {1, 1}, -2});
    const RtExternalIdentifier host("/GewSt1A/Allgemeine_Angaben/4001503", Indizes{1, 2}, -2);
    const RtInternalIdentifier intern = createRtInternalIdentifier(host, meta);
    // The full path is exchanged for the key under which the field is registered, while USB and
    // indices are carried over.
    EXPECT_EQ(text(intern), "4001503@-2@1@2");
    EXPECT_TRUE(intern.getEnumerationCategory().empty());
    // A path that the view does not know raises an exception, so no half-valid identifier gets
    // out.
    EXPECT_THROW(createRtInternalIdentifier(RtExternalIdentifier("/unbekannt", Indizes{1}, -2), meta),
                 std::invalid_argument);
}

// The USB decides before the indices: {1} with USB -2 precedes {} with USB 1. Index lists compare
// element by element with a prefix first, so {1, 0} comes before {2}, whereas the internal order
// puts the shorter list first.
TEST(RtExternalIdentifier, OrderEqualityAndCopies) {
    // Path text first: "AA" before "B", the opposite of the internal order.
    const std::vector<RtExternalIdentifier> aufsteigend = {
        RtExternalIdentifier("AA", Indizes{9}, 9),   RtExternalIdentifier("B", Indizes{1}, -2),
        RtExternalIdentifier("B", Indizes{}, 1),     RtExternalIdentifier("B", Indizes{1}, 1),
        RtExternalIdentifier("B", Indizes{1, 0}, 1), RtExternalIdentifier("B", Indizes{2}, 1),
    };
    for (std::size_t i = 0; i < aufsteigend.size(); ++i) {
        for (std::size_t j = 0; j < aufsteigend.size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + " vs " + std::to_string(j));
            EXPECT_EQ(aufsteigend[i] < aufsteigend[j], i < j);
            EXPECT_EQ(aufsteigend[i] == aufsteigend[j], i == j);
        }
    }
    // The form with two single indices takes them before the USB.
    const RtExternalIdentifier zwei("4001202", 1, 3, -2);
    EXPECT_EQ(zwei.getIndizes(), (Indizes{1, 3}));
    const IIdentifier& alsInterface = zwei;
    // Built from the interface alone, so path, USB and indices must all be obtainable through it.
    const RtExternalIdentifier ausInterface(alsInterface);
    EXPECT_TRUE(ausInterface == zwei);
    // The caller owns the clone, hence the smart pointer.
    std::unique_ptr<IIdentifier> klon(alsInterface.clone());
    EXPECT_EQ(klon->getPfad(), "4001202");
    EXPECT_EQ(klon->getIndizes(), (Indizes{1, 3}));
    RtExternalIdentifier geaendert(zwei);
    geaendert.setUsb(4);
    geaendert.setIndizes(Indizes{7});
    EXPECT_EQ(geaendert.getUsb(), 4);
    EXPECT_EQ(geaendert.getIndizes(), Indizes{7});
    EXPECT_FALSE(geaendert == zwei);

    std::set<RtExternalIdentifier> menge(aufsteigend.begin(), aufsteigend.end());
    std::set<const IIdentifier*> zeiger{&zwei};
    // Adds the addresses of the set's elements to those already there: six elements plus &zwei
    // make seven. The pointers lead into menge, which must outlive their use.
    collectPointers(menge, zeiger);
    EXPECT_EQ(zeiger.size(), menge.size() + 1);
    for (const RtExternalIdentifier& e : menge) EXPECT_EQ(zeiger.count(&e), 1u);
}

}  // namespace

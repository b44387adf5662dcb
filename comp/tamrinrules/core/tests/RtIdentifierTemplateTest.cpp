/*
 * Builds templates for field identifiers, resolves them against iteration positions, parses them
 * from text and compares the outcome as one-line strings. The text overloads turn templates,
 * semantic indices and resolved identifiers into those strings, so a table row can state a whole
 * expected value. Most templates start from kz, which presets a field name and USB -2; the tests
 * then add index levels and extras before build(). Resolving replaces -1 by the matching entry of
 * the iteration state, where entry 0 is the USB and level n takes entry n+1. The last tests cover
 * the related bracket patterns and the vector and set builders.
 */
#include "tamrinrules/base/RtIdentifierPattern.h"
#include "tamrinrules/core/RtIdentifierTemplate.h"
#include "tamrinrules/core/RtIdentifierTemplateBuilder.h"
#include "tamrinrules/core/RtIdentifierTemplateFunktionen.h"
#include "tamrinrules/core/SetBuilder.h"
#include "tamrinrules/core/VectorBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "tamrinrules/base/OXARationalNumber.h"

using namespace tamrinrules_37_0;

namespace {

using Indizes = std::vector<int>;

// Prints both bounds even when they are equal, so a fixed index 1 appears as 1..1 and cannot be
// mistaken for a range.
std::string text(const IndexInterval& i) { return std::to_string(i.getVon()) + ".." + std::to_string(i.getBis()); }

// The template's fields in one line: name kind, name, USB, levels, category.
std::string text(const RtIdentifierTemplate& t) {
    // The semantic-index template and the iteration filter are left out of the string. Two
    // templates with equal text may still differ in them, which is why the tests check both
    // separately.
    std::string s = std::to_string(t.getNameArt()) + ":" + t.getName() + "@" + text(t.getUsbInterval());
    for (const IndexInterval& i : t.getIndexIntervals()) s += "@" + text(i);
    if (!t.getEnumerationCategory().empty()) s += "->" + t.getEnumerationCategory();
    return s;
}

// Kind 1 prints just "id" without the identifier it refers to. A test that cares about the
// referenced field has to look at getIdentifier() itself.
std::string text(const SemanticIndexSpec& s) {
    switch (s.getArt()) {
        case 1:
            return "id";
        case 2:
            return "name '" + s.getName() + "'";
        default:
            return "none";
    }
}

// Same layout as the template text, but with single numbers instead of intervals, and the semantic
// index is appended after " #" in any case: f@-2@7@-4 #name 'Sem'.
std::string text(const RtInternalIdentifier& i) {
    std::string s = i.getPfad() + "@" + std::to_string(i.getUsb());
    for (int x : i.getIndizes()) s += "@" + std::to_string(x);
    if (!i.getEnumerationCategory().empty()) s += "->" + i.getEnumerationCategory();
    return s + " #" + text(i.getSemanticIndex());
}

// Returns the unfinished builder by value so that callers can go on chaining. With
// setIstFeldname(1) the built template has name kind 1, whereas a builder without that call gives
// kind 2.
RtIdentifierTemplateBuilder kz(const std::string& name) {
    RtIdentifierTemplateBuilder b;
    b.setName(name).setIstFeldname(1).setUsb(-2);
    return b;
}

// Serves as a filter with a recognisable address. The tests here compare the pointer and do not
// run an iteration through it.
class NurErste : public IterationFilter {
public:
    bool accept(const IterationState& state) override { return state.getIndex(1) == 1; }
};

// A default-constructed template differs from one that a builder made with hardly any input: it
// has name kind 0 and a null semantic-index template, so callers must test the pointer before
// using it. Built templates carry a non-null one of kind 0.
TEST(RtIdentifierTemplate, BuiltAndEmptyTemplates) {
    const RtIdentifierTemplate leer;
    EXPECT_TRUE(leer.isEmpty());
    EXPECT_EQ(leer.getNameArt(), 0);
    EXPECT_EQ(leer.getSemanticIndexTemplate(), nullptr);
    EXPECT_FALSE(leer.isRepeatable());
    EXPECT_EQ(text(leer), "0:@0..0");

    struct Fall {
        const char* name;
        RtIdentifierTemplate vorlage;
        const char* erwartet;
        bool wiederholbar;
    };
    // A template counts as repeatable as soon as one interval spans several values, be it an index
    // level (1..5) or the USB (1..99999). The marker -1 is stored as -1..-1 and therefore does not
    // make the rule chain repeatable.
    const Fall faelle[] = {
        {"rule chain", kz("4051001").addIndex(-1).addIndex(1).build(), "1:4051001@-2..-2@-1..-1@1..1", false},
        {"category", kz("4051001").addIndex(1).addIndex(1).setEnumerationCategory("Rechtsformgruppe").build(),
         "1:4051001@-2..-2@1..1@1..1->Rechtsformgruppe", false},
        {"index range", kz("4051001").addIndexInterval(1, 5).addIndex(1).build(), "1:4051001@-2..-2@1..5@1..1", true},
        {"USB range", kz("4071001").setUsbInterval(1, 99999).addIndex(1).addIndex(1).build(),
         "1:4071001@1..99999@1..1@1..1", true},
        {"path", RtIdentifierTemplateBuilder().setName("/BEG/Angaben").setIstFeldname(0).setUsb(-2).addIndex(1).build(),
         "2:/BEG/Angaben@-2..-2@1..1", false},
        {"builder defaults", RtIdentifierTemplateBuilder().setName("x").build(), "2:x@0..0", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(text(f.vorlage), f.erwartet);
        EXPECT_EQ(f.vorlage.isRepeatable(), f.wiederholbar);
        ASSERT_NE(f.vorlage.getSemanticIndexTemplate(), nullptr);
        EXPECT_EQ(f.vorlage.getSemanticIndexTemplate()->getArt(), 0);
        EXPECT_EQ(f.vorlage.getIterationFilter(), nullptr);
    }

    // Index levels count from 0 and exclude the USB, so level 1 is the second addIndex call, here
    // 1..1.
    const RtIdentifierTemplate t = kz("4051001").addIndex(-1).addIndex(1).build();
    EXPECT_TRUE(t.isFeldname());
    EXPECT_EQ(t.getIndexInterval(1), IndexInterval(1, 1));
    // With two levels, 2 is the first level out of range. The message is compared literally, so
    // its wording is part of what has to stay stable.
    try {
        t.getIndexInterval(2);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
}

TEST(RtIdentifierTemplate, CopiesAndBuilderExtras) {
    NurErste filter;
    const RtIdentifierTemplate semantisch = kz("4001202")
                                                .addIndex(-6)
                                                .setSemanticIndexName("Name")
                                                .setIterationFilter(&filter)
                                                .setEnumerationCategory("K")
                                                .build();
    // The copy gets its own semantic-index template, as the differing addresses show, but shares
    // the filter pointer. A filter therefore has to live as long as any copy that may still use
    // it.
    RtIdentifierTemplate kopie(semantisch);
    ASSERT_NE(kopie.getSemanticIndexTemplate(), nullptr);
    EXPECT_NE(kopie.getSemanticIndexTemplate(), semantisch.getSemanticIndexTemplate());
    EXPECT_EQ(kopie.getSemanticIndexTemplate()->getSemanticIndex().getName(), "Name");
    EXPECT_EQ(kopie.getIterationFilter(), &filter);

    RtIdentifierTemplate zugewiesen;
    zugewiesen = kopie;
    // Self-assignment must leave the content intact. An assignment that released its
    // semantic-index template before copying from the source would lose it here.
    zugewiesen = zugewiesen;
    EXPECT_EQ(text(zugewiesen), text(semantisch));
    // Assigning the empty template has to clear what was there before, including the category and
    // the semantic index, or isEmpty would not match a fresh object.
    zugewiesen = RtIdentifierTemplate();
    EXPECT_TRUE(zugewiesen.isEmpty());

    // Built from a template: name, intervals, flag and category, but neither
    // semantic index nor filter.
    const RtIdentifierTemplate wieder = RtIdentifierTemplateBuilder(semantisch).build();
    EXPECT_EQ(text(wieder), text(semantisch));
    EXPECT_EQ(wieder.getSemanticIndexTemplate()->getArt(), 0);
    EXPECT_EQ(wieder.getIterationFilter(), nullptr);

    // Binding replaces each interval that begins with -1 by the given index: -1..-1 and -1..5 both
    // become 7..7, while 2 and the USB -2 stay. As the 5 of the second level is dropped too, the
    // result is no longer repeatable.
    const RtIdentifierTemplate gebunden =
        kz("x").addIndex(-1).addIndexInterval(-1, 5).addIndex(2).bindCurrentIndex(7).build();
    EXPECT_EQ(text(gebunden), "1:x@-2..-2@7..7@7..7@2..2");
    EXPECT_FALSE(gebunden.isRepeatable());

    const RtIdentifierTemplate ziel = kz("4001").addIndex(1).build();
    const RtIdentifierTemplate mitVorlage = kz("x").addIndex(-6).setSemanticIndexTemplate(ziel).build();
    // A semantic index taken from another field is kind 1, one given as a name is kind 2.
    EXPECT_EQ(mitVorlage.getSemanticIndexTemplate()->getArt(), 1);
    EXPECT_EQ(text(mitVorlage.getSemanticIndexTemplate()->getTemplate()), text(ziel));
}

// Rules make their templates on first use, several threads at once: each
// name gets one number whichever thread asks first, and a template, its copy
// and a parsed template of the same name carry it.
TEST(RtIdentifierTemplate, EqualNamesShareOneNumberAcrossThreads) {
    const int threads = 8;
    // These names occur in no other test here, so their first use falls into the threads below
    // rather than into earlier setup.
    std::vector<std::string> namen;
    for (int i = 0; i < 200; ++i) namen.push_back("NamensNummerTest" + std::to_string(i));
    // All rows are allocated before the threads start, and each thread writes its own row, so the
    // results need no lock.
    std::vector<std::vector<std::uint32_t>> gesehen(threads, std::vector<std::uint32_t>(namen.size()));
    std::atomic<int> bereit(0);
    std::vector<std::thread> laeufe;
    for (int t = 0; t < threads; ++t) {
        // The loop variable t is captured by value because it changes while the threads run. The
        // rest is captured by reference and stays alive until the joins below.
        laeufe.emplace_back([&, t] {
            ++bereit;
            // Spins until all eight threads have started, so that they enter the naming loop
            // together instead of one after the other.
            while (bereit.load() < threads) {
            }
            // Every other thread from the end, so that first uses meet.
            for (std::size_t k = 0; k < namen.size(); ++k) {
                // Even threads go from 0 to 199 and odd ones from 199 down to 0; at k = 0 the
                // first group asks for name 0 and the second for name 199.
                const std::size_t i = t % 2 == 0 ? k : namen.size() - 1 - k;
                gesehen[t][i] = RtIdentifierTemplateBuilder().setName(namen[i]).build().getNamensNummer();
            }
        });
    }
    // Joining comes before the comparisons, since the rows may be read only once the writers have
    // finished.
    for (std::thread& l : laeufe) l.join();
    for (int t = 1; t < threads; ++t) EXPECT_EQ(gesehen[t], gesehen[0]);
    EXPECT_EQ(std::set<std::uint32_t>(gesehen[0].begin(), gesehen[0].end()).size(), namen.size());
    // The number 0 belongs to the empty template, as the last check shows, so no real name may
    // receive it.
    EXPECT_EQ(std::count(gesehen[0].begin(), gesehen[0].end(), 0u), 0);

    // Adding an index level does not change the number: it depends on the name alone.
    const RtIdentifierTemplate t = RtIdentifierTemplateBuilder().setName(namen[7]).addIndex(1).build();
    const RtIdentifierTemplate kopie(t);
    EXPECT_EQ(kopie.getNamensNummer(), gesehen[0][7]);
    EXPECT_EQ(parseRtIdentifierTemplate(namen[7] + "@-2@1").getNamensNummer(), gesehen[0][7]);
    EXPECT_EQ(RtIdentifierTemplate().getNamensNummer(), 0u);
}

// The table resolves each template against its state and then holds loeseSchlicht to the same
// answer, so the two ways of resolving cannot drift apart.
TEST(ResolveIdentifier, AtAnIterationPosition) {
    const IterationState state(Indizes{3, 7, 9}, "Sem");
    const RtIdentifierTemplate feld = kz("4001").addIndex(1).build();
    struct Fall {
        const char* name;
        RtIdentifierTemplate vorlage;
        IterationState state;
        const char* erwartet;
    };
    // With the state {3, 7, 9}, USB -1 takes 3 and the first two -1 levels take 7 and 9. A -6
    // level becomes -4 and brings in a semantic index, whose value comes from the template or else
    // from the state. A level that finds no state entry becomes -2: for {1, 2} the first level
    // takes 2 and the next two get -2.
    const Fall faelle[] = {
        {"current index at level 0 takes state level 1",
         RtIdentifierTemplateBuilder().setName("f").setUsb(-1).addIndex(-1).addIndex(-1).build(), state,
         "f@3@7@9 #none"},
        {"fixed indices and category", kz("f").addIndex(1).addIndex(2).setEnumerationCategory("K").build(), state,
         "f@-2@1@2->K #none"},
        {"only the USB is a range: its von", kz("f").setUsbInterval(1, 99999).addIndex(-1).build(), state,
         "f@1@7 #none"},
        {"semantic level without template", kz("f").addIndex(-1).addIndex(-6).build(), state, "f@-2@7@-4 #name 'Sem'"},
        {"semantic level with a fixed name", kz("f").addIndex(-6).setSemanticIndexName("fix").build(), state,
         "f@-2@-4 #name 'fix'"},
        {"semantic value from another field", kz("f").addIndex(-6).setSemanticIndexTemplate(feld).build(), state,
         "f@-2@-4 #id"},
        {"empty state: kind 1 gives none, the level names the empty value",
         kz("f").addIndex(-6).setSemanticIndexTemplate(feld).build(), IterationState(), "f@-2@-4 #name ''"},
        {"a USB marker counts as no semantic index", RtIdentifierTemplateBuilder().setName("f").setUsb(-6).build(),
         state, "f@-4 #none"},
        {"levels beyond the state are not set", kz("f").addIndex(-1).addIndex(-1).addIndex(-1).build(),
         IterationState(Indizes{1, 2}, ""), "f@-2@2@-2@-2 #none"},
        {"the empty template", RtIdentifierTemplate(), state, "@0 #none"},
        {"a state holding the semantic index where the template takes it", kz("f").addIndex(-1).addIndex(1).build(),
         IterationState(Indizes{1, -4}, "Sem"), "f@-2@-4@1 #name 'Sem'"},
        {"the marker of a semantic level taken from the state",
         RtIdentifierTemplateBuilder().setName("f").setUsb(-1).addIndex(-1).build(),
         IterationState(Indizes{-6, -6}, ""), "f@-6@-6 #none"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const RtInternalIdentifier id = resolveIdentifier(f.vorlage, f.state);
        EXPECT_EQ(text(id), f.erwartet);
        // The probe plan names the same plain occurrence, or declines where
        // the occurrence has a semantic index or a -4 (which the store
        // resolves), also in copies of the template.
        RtIdentifierTemplate kopie;
        // Assigns to an existing empty template rather than copy-constructing, so the assignment
        // must carry over what loeseSchlicht relies on.
        kopie = f.vorlage;
        const RtIdentifierTemplate* beide[] = {&f.vorlage, &kopie};
        for (const RtIdentifierTemplate* t : beide) {
            int indizes[RtIdentifierTemplate::SONDEN_EBENEN];
            int usb = 0;
            // A -4 in the USB does not count here: the case with USB -6 resolves to f@-4 without a
            // semantic index and is still expected to be plain.
            const bool plain = id.getSemanticIndex().isNone() &&
                               std::find(id.getIndizes().begin(), id.getIndizes().end(), -4) == id.getIndizes().end();
            ASSERT_EQ(t->loeseSchlicht(f.state, indizes, usb), plain);
            // After a declined call the output buffer and usb are not looked at, so nothing is
            // promised about their content.
            if (!plain) continue;
            EXPECT_EQ(usb, id.getUsb());
            // The buffer has room for SONDEN_EBENEN levels, but just the first getAnzahlEbenen()
            // entries are compared; the others are uninitialised.
            EXPECT_EQ(Indizes(indizes, indizes + t->getAnzahlEbenen()), id.getIndizes());
        }
    }
    // The table shows only "id" for this case. The identifier behind it must itself be resolved:
    // 4001 with its fixed index 1.
    const RtInternalIdentifier mitFeld =
        resolveIdentifier(kz("f").addIndex(-6).setSemanticIndexTemplate(feld).build(), state);
    ASSERT_NE(mitFeld.getSemanticIndex().getIdentifier(), nullptr);
    EXPECT_EQ(text(*mitFeld.getSemanticIndex().getIdentifier()), "4001@-2@1 #none");

    // A range in an index level is refused, in contrast to the USB range in the table, which
    // resolves to its lower bound 1.
    try {
        resolveIdentifier(kz("f").addIndexInterval(1, 5).build(), state);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Internal error: the method must not be called for repeatable templates!");
    }
}

TEST(CreateInternalIdentifier, FromNameAndState) {
    struct Fall {
        const char* name;
        RtInternalIdentifier ist;
        const char* erwartet;
    };
    // The first -6 after the USB becomes -4 and the second stays -6. A semantic index passed
    // explicitly replaces the state's "Name" but leaves this marker conversion unchanged.
    const IterationState semantisch(Indizes{2, 5, -6, -6}, "Name");
    const Fall faelle[] = {
        {"plain", createInternalIdentifier("4001", IterationState(Indizes{-2, 1, 3}, "")), "4001@-2@1@3 #none"},
        {"first semantic level", createInternalIdentifier("4001", semantisch), "4001@2@5@-4@-6 #name 'Name'"},
        {"given indexSpec wins", createInternalIdentifier("4001", semantisch, "K", SemanticIndexSpec("x")),
         "4001@2@5@-4@-6->K #name 'x'"},
        {"empty state", createInternalIdentifier("4001", IterationState()), "4001@-2 #none"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(text(f.ist), f.erwartet);
    }
}

TEST(SemanticIndexTemplate, FromSpecAndTemplateFromIdentifier) {
    EXPECT_EQ(SemanticIndexTemplate::fromSpec(SemanticIndexSpec()).getArt(), 0);
    const SemanticIndexTemplate name = SemanticIndexTemplate::fromSpec(SemanticIndexSpec("N"));
    EXPECT_EQ(name.getArt(), 2);
    EXPECT_EQ(text(name.instantiate(IterationState())), "name 'N'");
    // Indices, USB and category of the source go into the template, while its own semantic index
    // is dropped; the nested kind 0 below confirms that.
    const RtInternalIdentifier quelle("/F/4001", Indizes{2, -1}, 3, "K", SemanticIndexSpec("ignoriert"));
    const SemanticIndexTemplate feld = SemanticIndexTemplate::fromSpec(SemanticIndexSpec(quelle));
    EXPECT_EQ(feld.getArt(), 1);
    EXPECT_EQ(text(feld.getTemplate()), "2:/F/4001@3..3@2..2@-1..-1->K");
    EXPECT_EQ(feld.getTemplate().getSemanticIndexTemplate()->getArt(), 0);
    // Kind 0 yields no semantic index even though the state carries the value "x".
    EXPECT_EQ(text(SemanticIndexTemplate().instantiate(IterationState(Indizes{1}, "x"))), "none");

    // The bare name gives name kind 1, whereas the path /F/4001 above gave kind 2.
    EXPECT_EQ(text(templateFromIdentifier(RtInternalIdentifier("4001", Indizes{1, 1}, -2))), "1:4001@-2..-2@1..1@1..1");
}

TEST(ParseRtIdentifierTemplate, TextForms) {
    struct Fall {
        const char* text;
        const char* erwartet;
        const char* semantic;  // kind and content of the semantic-index template
    };
    // The first part after the name is the USB, so x@3-7 has a USB range and no levels. The letter
    // e stands for -1, and 1-5-9 keeps the outer numbers, 1..9. After # a quoted text is a fixed
    // name and an unquoted one a template of its own. Parsed names have kind 2 even without a
    // slash.
    const Fall faelle[] = {
        {"4001202@-2@1@1", "2:4001202@-2..-2@1..1@1..1", "0"},
        {"4051001@-2@e@1->Rechtsformgruppe", "2:4051001@-2..-2@-1..-1@1..1->Rechtsformgruppe", "0"},
        {"  x@1-5-9@-4@-6  ", "2:x@1..9@-4..-4@-6..-6", "0"},
        {"x@3-7", "2:x@3..7", "0"},
        {"x@-2@3#", "2:x@-2..-2@3..3", "2 ''"},
        {"x@-2@-6#\"Name\"", "2:x@-2..-2@-6..-6", "2 'Name'"},
        {"x@-2@e->Kat#\"N\"", "2:x@-2..-2@-1..-1->Kat", "2 'N'"},
        {"x@-2@-6#4001@-2@e", "2:x@-2..-2@-6..-6", "1 2:4001@-2..-2@-1..-1"},
        {"x@-2#4001@-2#\"tief\"", "2:x@-2..-2", "1 2:4001@-2..-2"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const RtIdentifierTemplate t = parseRtIdentifierTemplate(f.text);
        EXPECT_EQ(text(t), f.erwartet);
        const SemanticIndexTemplate& s = *t.getSemanticIndexTemplate();
        // The kind decides which accessor is used: the fixed name for 2, the nested template for
        // 1. Kind 0 leaves just the number.
        std::string sem = std::to_string(s.getArt());
        if (s.getArt() == 2) sem += " '" + s.getSemanticIndex().getName() + "'";
        if (s.getArt() == 1) sem += " " + text(s.getTemplate());
        EXPECT_EQ(sem, f.semantic);
    }
    // A parsed template resolves like a built one.
    EXPECT_EQ(
        text(resolveIdentifier(parseRtIdentifierTemplate("4001202@-2@e@1"), IterationState(Indizes{-2, 4, 9}, ""))),
        "4001202@-2@4@1 #none");

    // Malformed or empty number parts fail in the number conversion, and an error in the part
    // after # reaches the caller in the same way.
    for (const char* falsch : {"x@a", "x@-3", "x@1-", "x@1@", "x@-2@e#y@z"}) {
        SCOPED_TRACE(falsch);
        EXPECT_THROW(parseRtIdentifierTemplate(falsch), boost::bad_lexical_cast);
    }
    // A missing USB is reported with a different exception type than a bad number. In x->K@1 the @
    // follows the category and does not supply one.
    for (const char* ohneUsb : {"x", "", "->K", "x->K@1"}) {
        SCOPED_TRACE(ohneUsb);
        EXPECT_THROW(parseRtIdentifierTemplate(ohneUsb), std::invalid_argument);
    }
}

TEST(RtIdentifierPattern, ParseAndInstantiate) {
    // A single bracket holds the indices and leaves the USB at 1. With two brackets, the first is
    // the USB and the second the indices.
    const RtIdentifierPattern einfach = parseRtIdentifierPattern("/A/f[3,-1]");
    EXPECT_EQ(einfach.getPfad(), "/A/f");
    EXPECT_EQ(einfach.getIndizes(), (Indizes{3, -1}));
    EXPECT_EQ(einfach.getUsb(), 1);
    const RtIdentifierPattern mitUsb = parseRtIdentifierPattern("/A/f[-1][1,-1]");
    EXPECT_EQ(mitUsb.getUsb(), -1);
    EXPECT_EQ(mitUsb.getIndizes(), (Indizes{1, -1}));

    struct Fall {
        const RtIdentifierPattern& muster;
        Indizes indizes;
        int usb;
        const char* erwartet;
    };
    // Each -1 takes the given index at the same position: {3, -1} with {7, 8} becomes 3, 8. The
    // given USB is used if the pattern's own is -1, and then 0 turns into -2; otherwise the result
    // is -2 whatever was passed.
    const Fall faelle[] = {
        {einfach, {7, 8}, 2, "/A/f@-2@3@8 #none"},  // the pattern's USB is not -1
        {mitUsb, {7, 8}, 2, "/A/f@2@1@8 #none"},
        {mitUsb, {7, 8}, 0, "/A/f@-2@1@8 #none"},
        {mitUsb, {7}, 5, "/A/f@5@1@-1 #none"},  // too short: the -1 stays
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.erwartet);
        EXPECT_EQ(text(f.muster.instantiate(f.indizes, f.usb)), f.erwartet);
    }
    // The index bracket is mandatory, so a path without one fails like an unreadable number does.
    for (const char* falsch : {"/A/f[1,,2]", "/A/f[x][1]", "/A/f", "/A/f[", ""}) {
        SCOPED_TRACE(falsch);
        EXPECT_THROW(parseRtIdentifierPattern(falsch), boost::bad_lexical_cast);
    }
}

TEST(Builders, VectorAndSetBuildersAsRulesUseThem) {
    // The constructor argument is not a starting size: three adds after VectorBuilder(3) give
    // three elements, not six. A negative argument is accepted and gives an empty vector.
    const std::vector<long> unten = VectorBuilder<long>(3).add(-2).add(1).add(1).build();
    EXPECT_EQ(unten, (std::vector<long>{-2, 1, 1}));
    VectorBuilder<std::string> pfade(1);
    pfade.add("EMU_B");
    EXPECT_EQ(pfade.build(), std::vector<std::string>{"EMU_B"});
    EXPECT_EQ(pfade.build(), std::vector<std::string>{"EMU_B"});  // copying out leaves the builder as it was
    EXPECT_TRUE(VectorBuilder<int>(-1).build().empty());
    const std::vector<RtIdentifierTemplate> liste = VectorBuilder<RtIdentifierTemplate>(2)
                                                        .add(kz("4001").addIndex(-1).build())
                                                        .add(kz("4002").addIndexInterval(1, 99).build())
                                                        .build();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(text(liste[1]), "1:4002@-2..-2@1..99");
    EXPECT_TRUE(liste[1].isRepeatable());

    // The multiset keeps the second "AG" and orders by text, so the order of the add calls is
    // lost. Plain texts become values with neither the missing nor the undefined flag, while
    // STRING_FEHLEND keeps its flag.
    const std::multiset<OXAString> texte =
        SetBuilder<OXAString>().add("Personengesellschaften").add("Kapitalgesellschaften").add("AG").add("AG").build();
    std::vector<std::string> reihenfolge;
    for (const OXAString& s : texte) {
        EXPECT_FALSE(s.isFehlend());
        EXPECT_FALSE(s.isUndefiniert());
        reihenfolge.push_back(s.getText());
    }
    EXPECT_EQ(reihenfolge, (std::vector<std::string>{"AG", "AG", "Kapitalgesellschaften", "Personengesellschaften"}));
    EXPECT_EQ(SetBuilder<OXAString>().add(STRING_FEHLEND).build().begin()->isFehlend(), true);

    // The decimal comma is accepted on input and written on output. The set orders by value, and
    // toString(2, 0) pads to two decimals, so 100 comes out as 100,00.
    const std::multiset<OXARationalNumber> zahlen = SetBuilder<OXARationalNumber>()
                                                        .add(OXARationalNumber(std::string("24500")))
                                                        .add(OXARationalNumber(std::string("0,95")))
                                                        .add(OXARationalNumber(std::string("100")))
                                                        .build();
    std::vector<std::string> werte;
    for (const OXARationalNumber& z : zahlen) werte.push_back(z.getWert().toString(2, 0));
    EXPECT_EQ(werte, (std::vector<std::string>{"0,95", "100,00", "24500,00"}));
}

}  // namespace

/*
 * Pins down how three small value types behave: ValidierungsModus with its XML record,
 * IterationState and IndexMaske. Most tests walk a table of cases and name the failing row through
 * SCOPED_TRACE; the helpers am, modus and maskeAus build the objects from plain numbers and bits.
 * No test depends on another, so they may run in any order. The rest check what a default object
 * answers, that copies are independent of their source, and which reply comes for positions
 * outside the data.
 */
#include "tamrinrules/base/RuntimeInterfaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include <boost/date_time/posix_time/posix_time.hpp>

using namespace tamrinrules_37_0;
using boost::gregorian::date;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

namespace {

// The fixed time of day, 13:45:07, never appears in the expected XML, so the cases also show that
// the record keeps the date alone.
ptime am(int jahr, int monat, int tag) { return ptime(date(jahr, monat, tag), time_duration(13, 45, 7)); }

// Starts from a default mode, so definition data and display information keep their defaults
// unless the caller sets them afterwards.
ValidierungsModus modus(int pruefungsart, int regelart, const ptime& datum) {
    ValidierungsModus m;
    m.setPruefungsart(pruefungsart);
    m.setRegelart(regelart);
    m.setAktuellesDatumFuerTest(datum);
    return m;
}

}  // namespace

// --- ValidierungsModus ----------------------------------------------------

TEST(ValidierungsModus, DefaultIsFullCheckOfAllRulesTodayWithoutDefinitionData) {
    // The construction is bracketed by two clock readings: the default date must lie between them,
    // both ends included, since all three may fall into the same second.
    const ptime vorher = boost::posix_time::second_clock::local_time();
    const ValidierungsModus m;
    const ptime nachher = boost::posix_time::second_clock::local_time();

    EXPECT_EQ(2, m.getPruefungsart());
    EXPECT_EQ(2, m.getRegelart());
    EXPECT_EQ(nullptr, m.getDefdatenSteuernummer());
    EXPECT_TRUE(m.getDarstellungsInformation().isLeer());
    EXPECT_LE(vorher, m.getAktuellesDatumFuerTest());
    EXPECT_GE(nachher, m.getAktuellesDatumFuerTest());
    // The default counts whole seconds. With a finer clock it could lie past nachher, which is cut
    // to the second, and the comparison above would fail now and then.
    EXPECT_EQ(0, m.getAktuellesDatumFuerTest().time_of_day().fractional_seconds());

    // The expected day is taken from the mode and not from a new clock reading, so a run across
    // midnight still compares like with like.
    const date heute = m.getAktuellesDatumFuerTest().date();
    char datum[40];
    // The casts are needed because day, month and year are Boost class types, which a variadic
    // call cannot print with %d. Day and month get two digits, as in 03.04.2018.
    std::snprintf(datum, sizeof datum, "%02d.%02d.%d", static_cast<int>(heute.day()), static_cast<int>(heute.month()),
                  static_cast<int>(heute.year()));
    EXPECT_EQ(std::string("<Modus pruefungsart=\"gesamtPruefung\" regelart=\"ALLE\" aktuellesDatumFuerTest=\"") +
                  datum + "\"/>",
              m.toXml());
}

// Each attribute is looked up on its own: with codes 2 and 7 the test type is still named and only
// regelart stays empty. The named codes are 0 to 2 for both.
TEST(ValidierungsModus, XmlFormNamesTestTypeRuleKindAndDate) {
    struct Fall {
        int pruefungsart;
        int regelart;
        ptime datum;
        const char* xml;
    };
    const Fall faelle[] = {
        {2, 2, am(2018, 4, 3),
         "<Modus pruefungsart=\"gesamtPruefung\" regelart=\"ALLE\" aktuellesDatumFuerTest=\"03.04.2018\"/>"},
        {0, 0, am(2019, 12, 31),
         "<Modus pruefungsart=\"nurFormalOhnePflichtFeldPruefung\" regelart=\"FEHLER\" "
         "aktuellesDatumFuerTest=\"31.12.2019\"/>"},
        {1, 1, am(2018, 11, 9),
         "<Modus pruefungsart=\"gesamtPruefungMitAbbruchBeiFormalenFehlern\" regelart=\"HINWEIS\" "
         "aktuellesDatumFuerTest=\"09.11.2018\"/>"},
        // unknown codes leave their attribute empty
        {2, 7, am(2018, 4, 3),
         "<Modus pruefungsart=\"gesamtPruefung\" regelart=\"\" aktuellesDatumFuerTest=\"03.04.2018\"/>"},
        {-1, -1, am(2018, 4, 3), "<Modus pruefungsart=\"\" regelart=\"\" aktuellesDatumFuerTest=\"03.04.2018\"/>"},
        {3, 2, am(2018, 4, 3), "<Modus pruefungsart=\"\" regelart=\"ALLE\" aktuellesDatumFuerTest=\"03.04.2018\"/>"},
        // the year is written without padding or digit grouping
        {2, 2, am(1400, 1, 1),
         "<Modus pruefungsart=\"gesamtPruefung\" regelart=\"ALLE\" aktuellesDatumFuerTest=\"01.01.1400\"/>"},
        {2, 2, am(9999, 12, 31),
         "<Modus pruefungsart=\"gesamtPruefung\" regelart=\"ALLE\" aktuellesDatumFuerTest=\"31.12.9999\"/>"},
        // a test date that is no real time point must not break the record
        {2, 2, ptime(boost::posix_time::not_a_date_time),
         "<Modus pruefungsart=\"gesamtPruefung\" regelart=\"ALLE\" aktuellesDatumFuerTest=\"\"/>"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.xml);
        // One side is a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(f.xml, modus(f.pruefungsart, f.regelart, f.datum).toXml());
    }
}

TEST(ValidierungsModus, CopiesCarryEveryFieldAndOwnTheirDisplayInformation) {
    // the mode never looks behind the pointer, so any address will do
    static const int irgendwo = 0;
    const IDefdatenSteuernummer* defdaten = reinterpret_cast<const IDefdatenSteuernummer*>(&irgendwo);
    // Codes 1 and 0 and a past date all differ from the defaults 2, 2 and today, so a field
    // forgotten in copying would show up as its default.
    ValidierungsModus original = modus(1, 0, am(2018, 4, 3));
    original.setDefdatenSteuernummer(defdaten);
    DarstellungsInformation info;
    info.setWert("DezimalTrenner", ",");
    original.setDarstellungsInformation(info);

    ValidierungsModus kopie(original);
    ValidierungsModus zugewiesen;
    zugewiesen = original;
    // The copy constructor and the assignment operator go through the same checks.
    for (const ValidierungsModus* m : {&kopie, &zugewiesen}) {
        EXPECT_EQ(defdaten, m->getDefdatenSteuernummer());
        EXPECT_EQ(1, m->getPruefungsart());
        EXPECT_EQ(0, m->getRegelart());
        EXPECT_EQ(am(2018, 4, 3), m->getAktuellesDatumFuerTest());
        EXPECT_EQ(",", m->getDarstellungsInformation().getWert("DezimalTrenner"));
    }

    // changing the original's store later leaves the copies alone
    info.setWert("DezimalTrenner", ".");
    original.setDarstellungsInformation(info);
    EXPECT_EQ(",", kopie.getDarstellungsInformation().getWert("DezimalTrenner"));
    EXPECT_EQ(",", zugewiesen.getDarstellungsInformation().getWert("DezimalTrenner"));
}

// --- IterationState -------------------------------------------------------

TEST(IterationState, EmptyOnlyWithoutIndicesAndSemanticValue) {
    struct Fall {
        std::vector<int> indizes;
        std::string semantisch;
        bool leer;
    };
    // Emptiness goes by the number of indices and not by their values: a single 0 already makes
    // the state non-empty, and so does a semantic text alone.
    const Fall faelle[] = {
        {{}, "", true},
        {{0}, "", false},
        {{}, "A", false},
        {{-2, 1, 1}, "", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.indizes.size() << " indices, semantic '" << f.semantisch << "'");
        EXPECT_EQ(f.leer, IterationState(f.indizes, f.semantisch).isLeer());
    }
    EXPECT_TRUE(IterationState().isLeer());
}

// Stored indices come back unchanged, negative ones included, while a level outside the state
// answers -2. Four levels make 0 to 3 valid, so 4 and -1 are the nearest misses on either side.
TEST(IterationState, ReadsLevelsAndLastIndexAndAnswersNotSetOutsideTheState) {
    const IterationState s({3, 1, -6, 7}, "Rechtsform");
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<int>{3, 1, -6, 7}), s.getIndizes());
    EXPECT_EQ(3, s.getIndex(0));
    EXPECT_EQ(-6, s.getIndex(2));
    EXPECT_EQ(7, s.getLetzterIndex());
    EXPECT_EQ("Rechtsform", s.getSemantischerWert());
    EXPECT_EQ(-2, s.getIndex(4));
    EXPECT_EQ(-2, s.getIndex(-1));
    EXPECT_EQ(-2, IterationState().getLetzterIndex());
}

TEST(IterationState, CopyAndAssignmentAreIndependentValues) {
    IterationState original({0, 1, 2}, "x");
    IterationState kopie(original);
    IterationState zugewiesen;
    zugewiesen = original;
    // Overwriting the source after both copies exist would show through if they shared its list or
    // its text.
    original = IterationState({9}, "");
    for (const IterationState* s : {&kopie, &zugewiesen}) {
        EXPECT_EQ((std::vector<int>{0, 1, 2}), s->getIndizes());
        EXPECT_EQ("x", s->getSemantischerWert());
    }
}

// setze replaces both parts at once. Called with indices alone it clears the semantic text instead
// of keeping the old one, so "Name" becomes "".
TEST(IterationState, SetzeTakesTheSemanticValueOrDropsIt) {
    IterationState s;
    s.setze({-2, -6, 1}, "Rechtsform");
    EXPECT_EQ("Rechtsform", s.getSemantischerWert());
    s.setze({-2, -6, 2}, "Name");
    EXPECT_EQ("Name", s.getSemantischerWert());
    // From here on only the moved-to state is used; s has given up its content.
    IterationState verschoben(std::move(s));
    EXPECT_EQ("Name", verschoben.getSemantischerWert());
    verschoben.setze({-2, 1, 1});
    EXPECT_EQ((std::vector<int>{-2, 1, 1}), verschoben.getIndizes());
    EXPECT_EQ("", verschoben.getSemantischerWert());
    EXPECT_FALSE(verschoben.isLeer());
    verschoben.setze({}, "");
    EXPECT_TRUE(verschoben.isLeer());
}

// --- IndexMaske -----------------------------------------------------------

namespace {

// The size must be set first, because setzePosition ignores positions beyond the mask. An empty
// vector gives an empty mask.
IndexMaske maskeAus(const std::vector<bool>& bits) {
    IndexMaske m;
    m.setzeAnzahl(bits.size(), false);
    for (std::size_t p = 0; p < bits.size(); ++p) {
        m.setzePosition(p, bits[p]);
    }
    return m;
}

}  // namespace

// An empty mask restricts nothing, so even position -1 counts, unlike in a filled mask.
TEST(IndexMaske, EmptyMaskCountsEveryPosition) {
    const IndexMaske m;
    EXPECT_TRUE(m.isLeer());
    EXPECT_FALSE(m.isAktiv());
    EXPECT_TRUE(m.isLetzterIndexGesetzt());
    for (int p : {-1, 0, 1, 2, 31, 32, 1000}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(m.isIndexGesetzt(p));
    }
}

// With n bits, positions from n - 1 on count, those from 0 to n - 2 follow their bit, and a
// negative one does not count. For 40 clear bits, 31 and 32 are therefore unset and 39 is set.
TEST(IndexMaske, PositionsFromTheLastOnAlwaysCount) {
    struct Fall {
        std::vector<bool> bits;
        int position;
        bool gesetzt;
    };
    const Fall faelle[] = {
        // three bits: positions 2 and beyond count whatever the bits hold
        {{false, false, false}, 0, false},
        {{false, false, false}, 1, false},
        {{false, false, false}, 2, true},
        {{false, false, false}, 3, true},
        {{false, false, false}, 50, true},
        {{true, false, false}, 0, true},
        {{false, true, false}, 1, true},
        {{true, true, true}, -1, false},
        // a single bit is its own last position
        {{false}, 0, true},
        // across the 32-bit word boundary
        {std::vector<bool>(40, false), 31, false},
        {std::vector<bool>(40, false), 32, false},
        {std::vector<bool>(40, false), 39, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.bits.size() << " bits, position " << f.position);
        EXPECT_EQ(f.gesetzt, maskeAus(f.bits).isIndexGesetzt(f.position));
    }
}

// This asks for the bit itself: {true, true, false} answers false here, although position 2 of a
// three-bit mask counts in isIndexGesetzt.
TEST(IndexMaske, LastIndexIsTheLastBit) {
    EXPECT_TRUE(maskeAus({false, false, true}).isLetzterIndexGesetzt());
    EXPECT_FALSE(maskeAus({true, true, false}).isLetzterIndexGesetzt());
    // With 33 bits the last one is the first of a second 32-bit word. Moving the set bit to 31
    // catches a mask that looks into the wrong word.
    std::vector<bool> bits(33, false);
    bits[32] = true;
    EXPECT_TRUE(maskeAus(bits).isLetzterIndexGesetzt());
    bits[32] = false;
    bits[31] = true;
    EXPECT_FALSE(maskeAus(bits).isLetzterIndexGesetzt());
}

TEST(IndexMaske, FillingAssigningAndShrinking) {
    IndexMaske m;
    m.setzeAnzahl(4, true);
    EXPECT_TRUE(m.isAktiv());
    EXPECT_FALSE(m.isLeer());
    EXPECT_EQ(4u, m.getAnzahl());
    m.setzePosition(1, false);
    m.setzePosition(9, true);  // beyond the mask: ignored
    EXPECT_EQ(4u, m.getAnzahl());
    EXPECT_TRUE(m.isBitGesetzt(0));
    EXPECT_FALSE(m.isBitGesetzt(1));
    // Beyond the mask isBitGesetzt answers false, whereas isIndexGesetzt lets such positions
    // count.
    EXPECT_FALSE(m.isBitGesetzt(9));

    IndexMaske kopie;
    kopie.assign(m);
    m.setzePosition(0, false);
    EXPECT_TRUE(kopie.isBitGesetzt(0));
    EXPECT_FALSE(kopie.isIndexGesetzt(1));
    EXPECT_EQ(4u, kopie.getAnzahl());

    // shrinking drops the bits beyond; growing again brings in fresh ones only
    kopie.setzeAnzahl(1, true);
    // The copy held 1, 0, 1, 1 and was cut to its first bit. Growing with false must give 1, 0, 0,
    // 0; if the old bits had survived, positions 2 and 3 would read true.
    kopie.setzeAnzahl(4, false);
    EXPECT_TRUE(kopie.isBitGesetzt(0));
    EXPECT_FALSE(kopie.isBitGesetzt(2));
    EXPECT_FALSE(kopie.isBitGesetzt(3));

    // Size 0 leads back to the empty mask whatever the fill value, so position 1, unset before,
    // counts again.
    kopie.setzeAnzahl(0, true);
    EXPECT_TRUE(kopie.isLeer());
    EXPECT_TRUE(kopie.isIndexGesetzt(1));
}

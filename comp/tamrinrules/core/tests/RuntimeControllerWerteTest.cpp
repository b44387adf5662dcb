// Reading values through the rule context: the missing and undefined rules
// of the readers, dates along the field's format, parts and lengths of texts,
// the counts of the data and the guard of the sub-area index fields.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/core/tests/KontextFakes.h"
#include "tamrinrules/formats/FormatDefinitionDatum.h"

using namespace kontexttest;

namespace {

// GewSt1A fields B (amount), TXT (text), D1 (date), DT (partly known date,
// the day may be 00), DM (day and month), DS (a date text without date
// format); the OHG field O in instances 1 to 99999; the EMU_B field E in
// sub-areas.
class WerteTest : public ::testing::Test {
protected:
    // The metadata is filled completely before lauf.neu() runs, because the tests read through the
    // context that call leaves in lauf.kontext. B to DS share one form and the limits {1, 1}. Only
    // E is registered with a fourth argument, 99999, and only E is later given values in numbered
    // sub-areas.
    WerteTest()
        : datum_({"dd.MM.yyyy", true, 0}), teilbekannt_({"dd.MM.yyyy", false, 1}), ohneJahr_({"dd.MM.", false, 0}) {
        KontextMeta& m = lauf.meta;
        for (const char* feld : {"B", "TXT", "D1", "DT", "DM", "DS"}) {
            m.feld(feld, std::string("/GewSt1A/Allgemeine_Angaben/") + feld, {1, 1});
        }
        m.feld("O", "/OHG/Angaben/O", {99999, 1});
        m.feld("E", "/EMU_B/Beteiligter/E", {1, 1}, 99999);
        m.formate["D1"] = &datum_;
        m.formate["DT"] = &teilbekannt_;
        m.formate["DM"] = &ohneJahr_;
        lauf.neu();
    }

    // The pointer is followed afresh at each call, so a test may call lauf.neu() midway and its
    // next k() reaches the new context. A reference held across neu() would not follow.
    TestKontext& k() { return *lauf.kontext; }

    // The metadata stores the plain addresses of these three formats. They are declared before
    // lauf so that they are destroyed after it and the addresses stay good for as long as the run
    // exists.
    FormatDefinitionDatum datum_;
    FormatDefinitionDatum teilbekannt_;
    FormatDefinitionDatum ohneJahr_;
    Lauf lauf;
};

TEST_F(WerteTest, TheReadersTellPresentAbsentAndUnusableOccurrencesApart) {
    lauf.wert("B", {1, 1}, "0");
    lauf.wert("O", {1, 1}, "12.5");
    lauf.wert("O", {2, 1}, "7");
    // This occurrence separates the checked readers from the unchecked one. The mark makes
    // getStringWert and getZahlWert answer undefined and getRohwert answer an empty text, while
    // getZahlWertUngeprueft still returns the stored 7.
    lauf.fehlerhaft("O", {2, 1});  // reported by a preliminary rule, its value kept
    lauf.fehlerhaft("O", {3, 1});  // failed the formal check: marked, no value

    struct Fall {
        RtInternalIdentifier feld;
        std::string text, zahl, roh, ungeprueft;
    };
    // Numbers are shown as reduced fractions, so 12.5 becomes 25/2. An absent number still reads
    // as zero, shown as "0 G K", whereas a marked one shows as "0 U". A field name that was never
    // registered behaves like an absent occurrence and raises no error.
    const std::vector<Fall> faelle = {
        {id("B", {1, 1}), "0", "0", "0", "0"},         {id("O", {1, 1}), "12.5", "25/2", "12.5", "25/2"},
        {id("O", {4, 1}), " F", "0 G K", "", "0 G K"}, {id("UNBEKANNT", {1, 1}), " F", "0 G K", "", "0 G K"},
        {id("O", {3, 1}), " U", "0 U", "", "0 G K"},   {id("O", {2, 1}), " U", "0 U", "", "7"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feld.getPfad() + " " + std::to_string(fall.feld.getIndizes()[0]));
        OXAString text(STRING_FEHLEND);
        OXARationalNumber zahl(ZAHL_UNGUELTIG), ungeprueft(ZAHL_UNGUELTIG);
        // The start text is one that no case expects. A reader that handed its argument back
        // untouched would therefore fail even in the cases whose raw text is empty.
        std::string roh = "vorher";
        EXPECT_EQ(fall.text, zeige(k().getStringWert(text, fall.feld)));
        EXPECT_EQ(fall.zahl, zeige(k().getZahlWert(zahl, fall.feld)));
        EXPECT_EQ(fall.roh, k().getRohwert(roh, fall.feld));
        EXPECT_EQ(fall.ungeprueft, zeige(k().getZahlWertUngeprueft(ungeprueft, fall.feld)));
        // The result is also written into the argument.
        EXPECT_EQ(fall.zahl, zeige(zahl));
    }
}

TEST_F(WerteTest, ATemplateIsResolvedAtTheStateBeforeItIsRead) {
    lauf.wert("O", {2, 1}, "4711");
    // The pair {-1, -1} leaves the first index to the state, while {1, 1} fixes the second. The
    // state starts with the sub-area, so {-2, 2, 1} turns the template into O[2][1], which holds
    // 4711, and {-2, 3, 1} into the absent O[3][1].
    const RtIdentifierTemplate o = vorlage("O", {{-1, -1}, {1, 1}});
    OXARationalNumber zahl(ZAHL_UNGUELTIG);
    EXPECT_EQ("4711", zeige(k().getZahlWert(zahl, zustand({-2, 2, 1}), o)));
    EXPECT_EQ("0 G K", zeige(k().getZahlWert(zahl, zustand({-2, 3, 1}), o)));
    RtInternalIdentifier aufgeloest;
    EXPECT_EQ(id("O", {2, 1}), k().resolveIdentifier(aufgeloest, zustand({-2, 2, 1}), o));

    // Bounds that differ describe a range, not one occurrence. Such a template cannot be read as a
    // single value, so the reader throws instead of picking an index.
    const RtIdentifierTemplate wiederholt = vorlage("O", {{1, 99999}, {1, 1}});
    EXPECT_THROW(k().getZahlWert(zahl, zustand({-2, 1, 1}), wiederholt), std::invalid_argument);
}

TEST_F(WerteTest, InAPartialPhaseOccurrencesOutsideTheSelectionReadAsUndefined) {
    lauf.wert("O", {1, 1}, "1");
    lauf.wert("O", {2, 1}, "2");
    // Both values are stored, but only the first is selected. The second then reads as undefined,
    // not as missing, and praesenz reports 2 for it against 0 for the readable one.
    lauf.store->addSelection(id("O", {1, 1}));
    lauf.store->setPartialPhase(true);
    OXARationalNumber zahl(ZAHL_UNGUELTIG);
    EXPECT_EQ("1", zeige(k().getZahlWert(zahl, id("O", {1, 1}))));
    EXPECT_EQ("0 U", zeige(k().getZahlWert(zahl, id("O", {2, 1}))));
    EXPECT_EQ(2, k().praesenz(id("O", {2, 1}), false));
    EXPECT_EQ(0, k().praesenz(id("O", {1, 1}), false));
}

TEST_F(WerteTest, DatesAreReadAlongTheFieldsDateFormatOnly) {
    lauf.wert("D1", {1, 1}, "24.12.2018");
    lauf.wert("DT", {1, 1}, "00.05.2018");
    lauf.wert("DM", {1, 1}, "24.12.");
    lauf.wert("DS", {1, 1}, "24.12.2018");
    // November has 30 days, so this text has the right shape but names no real date. It must read
    // as plain "nat", without the F of an absent date or the U of a marked one.
    lauf.wert("D1", {1, 2}, "31.11.2018");
    lauf.fehlerhaft("D1", {1, 3});

    struct Fall {
        RtInternalIdentifier feld;
        std::string erwartet;
    };
    const std::vector<Fall> faelle = {
        {id("D1", {1, 1}), "2018-12-24T00:00:00"},
        // A partly known date reads as its first possible day.
        {id("DT", {1, 1}), "2018-05-01T00:00:00"},
        // A pattern without year reads in the year of date completion.
        {id("DM", {1, 1}), "2018-12-24T00:00:00"},
        // Without a date format even a date-like text is no date.
        {id("DS", {1, 1}), "nat"},
        {id("D1", {1, 2}), "nat"},
        {id("D1", {1, 4}), "nat F"},
        {id("D1", {1, 3}), "nat U"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feld.getPfad());
        OXADate wert(keinDatum());
        EXPECT_EQ(fall.erwartet, zeige(k().getDatumWert(wert, fall.feld)));
    }
}

TEST_F(WerteTest, PartsAndLengthsOfTextsCountCharactersOfUtf8Data) {
    lauf.wert("TXT", {1, 1}, "1805");
    lauf.wert("TXT", {1, 2}, "2018-05");
    lauf.wert("TXT", {1, 3}, "12");
    // The two escaped bytes form one character in UTF-8, so the text has six characters but seven
    // bytes. That difference is what tells counting by character from counting by byte.
    lauf.wert("TXT", {1, 4}, "M\xC3\xBCller");
    lauf.fehlerhaft("TXT", {1, 5});

    struct Fall {
        // The part runs from von, counted from zero, up to but not including bis. In "1805" the
        // range 2 to 4 gives "05", which reads as the number 5. A reversed range or a negative von
        // gives the empty part and no error.
        int zeile, von, bis;
        std::string teil, alsZahl, laenge;
    };
    const std::vector<Fall> faelle = {
        {1, 2, 4, "05", "5", "4"},
        // A '-' is not a digit.
        {2, 0, 5, "2018-", "0", "7"},
        // Shorter than bis: the empty part, read as 0.
        {3, 0, 4, "", "0", "2"},
        {4, 1, 3, "\xC3\xBCl", "0", "6"},
        {4, 3, 1, "", "0", "6"},
        {4, -1, 2, "", "0", "6"},
        {6, 0, 4, " F", "0 G", "0 G"},
        {5, 0, 4, " U", "0 U", "0 U"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE("Zeile " + std::to_string(fall.zeile) + " von " + std::to_string(fall.von));
        const RtInternalIdentifier feld = id("TXT", {1, fall.zeile});
        OXAString teil(STRING_FEHLEND);
        OXARationalNumber zahl(ZAHL_UNGUELTIG), laenge(ZAHL_UNGUELTIG);
        EXPECT_EQ(fall.teil, zeige(k().getTeilstring(teil, feld, fall.von, fall.bis)));
        EXPECT_EQ(fall.alsZahl, zeige(k().teilstringAlsZahl(zahl, feld, fall.von, fall.bis)));
        EXPECT_EQ(fall.laenge, zeige(k().getTextLaenge(laenge, feld)));
    }

    // Data in a single-byte encoding count bytes.
    lauf.meta.utf8 = false;
    OXAString teil(STRING_FEHLEND);
    OXARationalNumber laenge(ZAHL_UNGUELTIG);
    // The metadata flag was changed without lauf.neu(), so the context has to ask for it at each
    // call. The same text now has length 7, and the range 1 to 3 covers just the two bytes that
    // were one character before.
    EXPECT_EQ("7", zeige(k().getTextLaenge(laenge, id("TXT", {1, 4}))));
    EXPECT_EQ("\xC3\xBC", zeige(k().getTeilstring(teil, id("TXT", {1, 4}), 1, 3)));
}

TEST_F(WerteTest, RoundedAndAbsoluteValuesOfAField) {
    lauf.wert("B", {1, 1}, "-10.5");
    const RtIdentifierTemplate b = vorlage("B", {{1, 1}, {1, 1}});
    const RtIdentifierTemplate fehlt = vorlage("B", {{1, 1}, {2, 2}});
    const IterationState s = zustand({-2, 1, 1});
    OXARationalNumber z(ZAHL_UNGUELTIG);
    EXPECT_EQ("21/2", zeige(k().getBetrag(z, s, b)));
    // A negative half shows the directions apart: for -10.5, rounding down goes to -11 and
    // rounding up to -10. Plain rounding moves the half away from zero, to -11. With one decimal
    // place nothing is lost and -21/2 remains. A negative number of places is refused with an
    // exception.
    EXPECT_EQ("-11", zeige(k().getAbgerundet(z, s, b, 0)));
    EXPECT_EQ("-10", zeige(k().getAufgerundet(z, s, b, 0)));
    EXPECT_EQ("-11", zeige(k().getGerundet(z, s, b, 0)));
    EXPECT_EQ("-21/2", zeige(k().getGerundet(z, s, b, 1)));
    EXPECT_EQ("0 G K", zeige(k().getAbgerundet(z, s, fehlt, 0)));
    EXPECT_THROW(k().getAbgerundet(z, s, b, -1), std::runtime_error);
}

TEST_F(WerteTest, TheFirstIndexOfAPresentOccurrence) {
    lauf.wert("O", {3, 1}, "x");
    lauf.wert("O", {4, 1}, "y");
    lauf.fehlerhaft("O", {4, 1});
    OXARationalNumber z(ZAHL_UNGUELTIG);
    // The result comes from the identifier, not from the text, so "x" need not be a number. Unlike
    // the number readers, this one answers undefined for an absent occurrence as well as for a
    // marked one.
    EXPECT_EQ("3", zeige(k().getErsterIndex(z, id("O", {3, 1}))));
    EXPECT_EQ("0 U", zeige(k().getErsterIndex(z, id("O", {5, 1}))));
    EXPECT_EQ("0 U", zeige(k().getErsterIndex(z, id("O", {4, 1}))));
}

TEST_F(WerteTest, CountsOfTheDataAreUndefinedWhileTheIndexMaskIsActive) {
    lauf.wert("O", {1, 1}, "a");
    lauf.wert("O", {3, 1}, "b");
    lauf.wert("E", {1, 1}, "c", 1);
    lauf.wert("E", {1, 1}, "d", 2);
    lauf.wert("TXT", {1, 4}, "e");

    // The highest row is 4, from TXT, and the highest first index is 3, from O. Level 5 was
    // reached by no value and answers 1, so a loop up to it still runs once.
    EXPECT_EQ(4, k().getMaxZeile());
    EXPECT_EQ(3, k().getMaxIndex(0));
    EXPECT_EQ(1, k().getMaxIndex(5));
    OXARationalNumber z(ZAHL_UNGUELTIG);
    // Instances are counted, not taken from the highest index: OHG has values in 1 and 3, which
    // makes 2. A sub-area or a form without values counts as a valid zero, not as undefined.
    EXPECT_EQ("2 G", zeige(k().anzahlInstanzen(z, "OHG", -2)));
    EXPECT_EQ("0 G", zeige(k().anzahlInstanzen(z, "OHG", 7)));
    EXPECT_EQ("0 G", zeige(k().anzahlInstanzen(z, "SIG_GewSt", -2)));
    EXPECT_EQ("0 G", zeige(k().anzahlInstanzen(z, "OHG", 1L << 40)));
    EXPECT_EQ("2 G", zeige(k().anzahlUsb(z)));

    IndexMaske maske;
    // Three set positions make the mask active. The same data then yields "0 U" for both counts,
    // so a rule cannot mistake them for real totals during that phase.
    maske.setzeAnzahl(3, true);
    k().setzeMaske(maske);
    EXPECT_EQ("0 U", zeige(k().anzahlInstanzen(z, "OHG", -2)));
    EXPECT_EQ("0 U", zeige(k().anzahlUsb(z)));
}

TEST_F(WerteTest, TheMaskOfAPartialPhaseCoversTheLongestSelectedOccurrence) {
    struct Fall {
        std::vector<RtInternalIdentifier> selektiert;
        std::size_t positionen;
    };
    // One position is for the sub-area and one for each index, so B[1][1] needs 3 and the four
    // indices of O need 5. X has three indices and gets one extra, 3 + 1 + 1 = 5. An empty
    // selection still yields 3.
    const std::vector<Fall> faelle = {
        {{}, 3},
        {{id("B", {1, 1})}, 3},
        {{id("B", {1, 1}), id("X", {1, 2, 3})}, 5},  // X is not unique by name: one more
        {{id("O", {1, 2, 3, 4})}, 5},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.positionen);
        lauf.store->setSelektierteVorkommen(
            std::set<RtInternalIdentifier>(fall.selektiert.begin(), fall.selektiert.end()));
        IndexMaske maske;
        // The mask starts longer than any expected result and with its bits cleared.
        // initUsbIndexMaske must therefore both set the new length and switch on every position,
        // not merely extend what it finds.
        maske.setzeAnzahl(8, false);
        k().initUsbIndexMaske(maske);
        EXPECT_EQ(fall.positionen, maske.getAnzahl());
        for (std::size_t p = 0; p < fall.positionen; ++p) EXPECT_TRUE(maske.isBitGesetzt(p)) << p;
    }
}

TEST_F(WerteTest, RulesAreTimedThroughTheRunsLogger) {
    using Level = testsupport::RecordingLogger::Level;
    // With trace logging off, now() returns no time at all and logRegelDauer writes nothing.
    // Untraced rules thus need no clock reading, and the special value passes through without an
    // error.
    EXPECT_TRUE(k().now().is_not_a_date_time());
    k().logRegelDauer("R1", 3, k().now());
    EXPECT_TRUE(lauf.hostLogger.getZeilen().empty());

    lauf.hostLogger.setEnabled(Level::Trace, true);
    const boost::posix_time::ptime start = k().now();
    EXPECT_FALSE(start.is_special());
    k().logRegelDauer("R1", 3, start);
    k().logRegelDauer("R2", 1, start);
    const std::vector<std::string> zeilen = lauf.hostLogger.getTexte(Level::Trace);
    ASSERT_EQ(2u, zeilen.size());
    // The number behind the rule name is shown in parentheses when it is 3 and left out when it is
    // 1. The measured time varies from run to run, so only the beginning and the unit at the end
    // are compared.
    EXPECT_EQ("R1(3): ", zeilen[0].substr(0, 7));
    EXPECT_EQ("R2: ", zeilen[1].substr(0, 4));
    for (const std::string& zeile : zeilen) EXPECT_EQ(" microsec", zeile.substr(zeile.size() - 9)) << zeile;
}

TEST_F(WerteTest, ARuleOverIncorrectSubAreaIndexFieldsIsNotEvaluated) {
    EXPECT_TRUE(k().pruefeUsbIndexFelder());
    EXPECT_TRUE(k().nichtAusgewertet.empty());

    // The index field is set before lauf.neu(), so the fresh run starts with it. Without index
    // fields, as above, the guard lets the rule through and records nothing.
    lauf.meta.usbIndexFelder = {"LFDNR"};
    lauf.neu();
    // A sub-area that no index-field value named.
    lauf.store->getUsbMapping().toInternal(id("E", {1, 1}, 5));
    // The lookup gave sub-area 5 an internal number although no LFDNR value had announced it. The
    // guard then returns false and leaves the message that tells the user why the rule was
    // skipped.
    EXPECT_FALSE(k().pruefeUsbIndexFelder());
    EXPECT_EQ(std::vector<std::string>{"Regel wird nicht ausgewertet, da nicht alle USB Index Felder korrekt "
                                       "angegeben sind."},
              k().nichtAusgewertet);
}

}  // namespace

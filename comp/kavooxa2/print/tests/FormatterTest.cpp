/*
 * Formats single values with the formatter that the registry returns for a format name. Two
 * results are checked each time: the text for print, which is returned, and the Kennzahl value,
 * which is written through a pointer and can differ from the text. formatiere() builds a new field
 * and context per call, while print texts and switches come from the variable stores of the shared
 * state, so their settings last until a test changes them.
 */
#include "kavooxa2/print/Formatter.h"

#include <gtest/gtest.h>

#include "DruckUmgebung.h"

namespace kavo::print2::businesslogic::formatter {
namespace {

class FormatterTest : public oxa2::test::DruckUmgebung {
protected:
    void SetUp() override {
        DruckUmgebung::SetUp();
        baue();
        // Opens the context whose variables lokal() returns; the tests below set local variables
        // in it.
        state->openContext();
    }

    struct Ergebnis {
        std::string text;
        std::string kz;
    };

    // The registry's formatter for the field's format name, with the Kennzahl
    // value starting as "<vorher>".
    Ergebnis formatiere(const std::string& feldformat, const std::string& wert, const std::string& format = "",
                        int nachkommastellen = 0, const std::string& kennung = "/X/Y/1",
                        const std::string& zeitraum = "2018") {
        BaseIntrusivePtr<DataField> feld(new DataField());
        feld->setKennung(kennung);
        feld->setValueText(wert);
        feld->setFeldformat(feldformat);
        feld->setFormat(format);
        feld->setNachkommastellen(nachkommastellen);
        FieldContext kontext(feld.get());
        kontext.setFormatState(state.get());
        kontext.setVeranlagungszeitraum(zeitraum);
        kontext.setPrintDaten(printDaten.get());
        // The preset value tells a formatter that leaves the Kennzahl value alone ("<vorher>")
        // from one that writes empty text.
        Ergebnis ergebnis{"", "<vorher>"};
        ergebnis.text = FormatterRegistry::instance().getFormatter(feldformat)->format(kontext, &ergebnis.kz);
        return ergebnis;
    }
};

TEST_F(FormatterTest, NumbersAmountsAndAreas) {
    struct Fall {
        std::string feldformat, wert, format;
        int stellen;
        std::string text, kz;
    };
    // With two decimals and no separator the digits are cents: "12345" gives 123,45 and "7" is
    // padded to 0,07, while "1234.50" already has its decimals. For ha/a/m the last two digits are
    // m, the two before them a and the rest ha, so 1234567 gives 123/45/67. The JJJJ row prints
    // the year without grouping and does not touch the Kennzahl value.
    const Fall faelle[] = {
        {"Zahl", "1234.50", "", 2, "1.234,50", "1.234,50"},
        {"Zahl", "12345", "", 2, "123,45", "123,45"},
        {"Zahl", "7", "", 2, "0,07", "0,07"},
        {"Zahl", "", "", 2, "0,00", "0,00"},
        {"GeldBetragOhneCent", "1234567", "", 0, "1.234.567", "1.234.567"},
        {"Zahl", "1234567", "", 0, "1.234.567", "1.234.567"},
        {"GeldBetragMitCent", "1234,50", "", 2, "1.234,50", "1.234,50"},
        {"Zahl", "123", "ha/a/m", 0, "0/01/23", "0/01/23"},
        {"Zahl", "5", "ha/a/m", 0, "0/00/05", "0/00/05"},
        {"Zahl", "1234567", "ha/a/m", 0, "123/45/67", "123/45/67"},
        {"Zahl", "2018", "JJJJ", 0, "2018", "<vorher>"},
        // Former bugs: the sign counted as a digit of the cent rule, and an
        // empty value without two decimals ended the block's print.
        {"Zahl", "-5", "", 2, "-0,05", "-0,05"},
        {"Zahl", "-45", "", 2, "-0,45", "-0,45"},
        {"Zahl", "-123456", "", 2, "-1.234,56", "-1.234,56"},
        {"Zahl", "", "", 0, "", ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feldformat + " '" + fall.wert + "' " + fall.format);
        const Ergebnis e = formatiere(fall.feldformat, fall.wert, fall.format, fall.stellen);
        EXPECT_EQ(fall.text, e.text);
        EXPECT_EQ(fall.kz, e.kz);
    }
}

TEST_F(FormatterTest, DatesWithTheYearOfThePeriod) {
    struct Fall {
        std::string feldformat, wert, format, kennung, zeitraum, text, kz;
    };
    // Formats without a year take it from the period: "24.12." prints as 24.12.2018. For 0501903
    // and 0500703 the Kennzahl value of a range is cut to the year 2018 and holds day and month
    // only: 01.03.2017-30.06.2018 becomes 0101 and 3006, an end in 2019 becomes 3112, and a range
    // wholly in 2016 gives "keinWert". 4001903 keeps both full dates. The printed range is
    // unchanged in each case.
    const Fall faelle[] = {
        {"Datum", "05", "MM", "/X/1", "2018", "05.2018", "05.2018"},
        {"Datum", "24.12.", "TT.MM.", "/X/1", "2018", "24.12.2018", "2412"},
        {"Datum", "20181231", "JJJJMMTT", "/X/1", "2018", "31.12.2018", ""},
        // Former bug: a short value ended the block's print.
        {"Datum", "2018", "JJJJMMTT", "/X/1", "2018", "2018", ""},
        {"Datum", "01.04.2005", "TT.MM.JJJJ", "/X/1", "2018", "01.04.2005", "01042005"},
        {"DatumBereich", "01.03.2017-30.06.2018", "", "/GewSt1A/A/0501903", "2018", "01.03.2017-30.06.2018",
         "01013006"},
        {"DatumBereich", "01.01.2016-31.12.2016", "", "/GewSt1A/A/0501903", "2018", "01.01.2016-31.12.2016",
         "keinWert"},
        {"DatumBereich", "01.03.2018-30.06.2019", "", "/GewSt1A/A/0500703", "2018", "01.03.2018-30.06.2019",
         "01033112"},
        {"DatumBereich", "01.03.2017-30.06.2018", "", "/GewSt1A/A/4001903", "2018", "01.03.2017-30.06.2018",
         "0103201730062018"},
        {"DATUM_MMJJ", "05.18", "", "/X/1", "2018", "05.18", "0518"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feldformat + " '" + fall.wert + "' " + fall.kennung);
        const Ergebnis e = formatiere(fall.feldformat, fall.wert, fall.format, 0, fall.kennung, fall.zeitraum);
        EXPECT_EQ(fall.text, e.text);
        EXPECT_EQ(fall.kz, e.kz);
    }
}

TEST_F(FormatterTest, YesAndYesNoTextsFromTheStores) {
    // The placeholder is replaced by the value, so "1" prints as X1.
    global()->setStringVariable("k_true_drucktext", "X${wert}");
    global()->setStringVariable("k_false_drucktext", "nein");
    lokal()->setStringVariable("jaWert", "1");
    EXPECT_EQ("X1", formatiere("JaNein", "1").text);
    EXPECT_EQ("nein", formatiere("JaNein", "0").text);
    // The print text affects only the printed side; the Kennzahl value stays the raw "0".
    EXPECT_EQ("0", formatiere("JaNein", "0").kz);
    EXPECT_EQ("X1", formatiere("Ja", "1").text);
    // Empty print texts count as none, and the raw value is printed.
    global()->setStringVariable("k_true_drucktext", "");
    global()->setStringVariable("k_false_drucktext", "");
    EXPECT_EQ("1", formatiere("JaNein", "1").text);
    EXPECT_EQ("0", formatiere("JaNein", "0").text);
}

TEST_F(FormatterTest, PredefinedAndEnumeratedValues) {
    // The print form leaves out the first and the fifth digit: 9 181 0 815 08155 becomes
    // 181/815/08155. The Kennzahl value keeps all 13.
    const Ergebnis stnr = formatiere("Steuernummer", "9181081508155");
    EXPECT_EQ("181/815/08155", stnr.text);
    EXPECT_EQ("9181081508155", stnr.kz);
    EXPECT_EQ("12345", formatiere("Steuernummer", "12345").text) << "no print form: the raw value";
    EXPECT_EQ("9181081508155", formatiere("Bundessteuernummer", "9181081508155").text);
    EXPECT_EQ("X", formatiere("NichtAbgeschlosseneEnumeration", "X").text);
    EXPECT_EQ("22", formatiere("Enumeration", "22", "", 0, "4000501").text);
    // The variable's presence is the switch, even when it is empty: 22 now prints as its text from
    // the rule set's enumeration for 4000501, while the Kennzahl value stays 22.
    lokal()->setStringVariable("oberflaechenwertDrucken", "");
    EXPECT_EQ("Kommanditgesellschaft", formatiere("Enumeration", "22", "", 0, "4000501").text);
    EXPECT_EQ("22", formatiere("Enumeration", "22", "", 0, "4000501").kz);
}

TEST_F(FormatterTest, AnUnknownFormatNamePrintsAsTextWithItsLogLine) {
    leereLog();
    // Format names are case-sensitive. "Zahl" would group the digits to 1.234; "zahl" is unknown,
    // so the value prints unchanged as a string and the fallback is logged.
    const Ergebnis e = formatiere("zahl", "1234");
    EXPECT_EQ("1234", e.text);
    EXPECT_EQ("1234", e.kz);
    EXPECT_EQ(std::vector<std::string>{"Unbekanntes Feldformat: zahl. Es wird das Feldformat 'String' verwendet."},
              logTexte(4));
}

}  // namespace
}  // namespace kavo::print2::businesslogic::formatter

/*
 * Runs GewStVorbereitung against small declarations and compares what it exports. A test fills
 * erkl through setze and the setters, sets the print options, calls baue to build the state, then
 * evaluate, and reads results with exp, glob and logTexte. Options and field values therefore have
 * to be in place before baue. The expectations keep "<fehlt>" for a variable that was not exported
 * apart from an empty text, which counts as exported.
 */
#include "gewst/GewStVorbereitung.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "DruckUmgebung.h"

namespace kavo::gewst {
namespace {

class VorbereitungTest : public oxa2::test::DruckUmgebung {
protected:
    // The base class sets up first, then come the configured texts that the tests expect again in
    // the exported lines, so a text changed here has to change in the expectations too.
    void SetUp() override {
        DruckUmgebung::SetUp();
        fixation.setStringVariable("mitwirkung.berater", "Berater");
        fixation.setStringVariable("block103031_beschreibung_zusatz", "Zusatz");
        // The telephone field is found through this configured id, the same 4001614 that
        // TelephoneLine fills; the prefix set next goes only before values that count as numeric.
        fixation.setStringVariable("mitwirkung.telefon.feldid", "4001614");
        fixation.setStringVariable("mitwirkung.telefon.prefixWennNumerisch", "Tel.: ");
        fixation.setStringVariable("prefix.steuernummer", "StNr. ");
        fixation.setStringVariable("prefix.ordnungsbegriff", "OB ");
        fixation.setStringVariable("1030_unterschriftlinie_zeile2", "Zeile 2");
    }
    // Each call uses a new GewStVorbereitung, so a second evaluate in one test sees changes
    // through the state, the fixed texts and the export map, not through leftovers in the object.
    void evaluate() {
        GewStVorbereitung vorbereitung;
        vorbereitung.evaluate(state.get(), {}, &fixation, &exportMap);
    }
};

TEST_F(VorbereitungTest, DocumentTypeByPeriodAndSignature) {
    struct Fall {
        std::string zeitraum;
        bool mitwirkung;  // field 4002002 holds "1"
        bool signiert;
        bool ohneTyp;
        std::string typ;
        bool sbKzAus;
        std::string nachnameVariable;
        std::string ende;
    };
    // For 2018 the type depends on the two flags: Mitwirkung gives "FZD", a signature alone
    // "FZDoMStB", neither "KE". 2015 exports no type at all, 2016 an empty one, and ohneTyp
    // empties it for 2018 as well. The ".ende" name, "ja" and the suppressed SbKz appear together,
    // only in the "FZD" and "FZDoMStB" rows.
    const Fall faelle[] = {
        {"2015", true, false, false, "<fehlt>", false, "export.mitwirkung.nachname", "<fehlt>"},
        {"2016", true, false, false, "", false, "export.mitwirkung.nachname", "<fehlt>"},
        {"2018", true, false, false, "FZD", true, "export.mitwirkung.nachname.ende", "ja"},
        {"2018", false, true, false, "FZDoMStB", true, "export.mitwirkung.nachname.ende", "ja"},
        {"2018", false, false, false, "KE", false, "export.mitwirkung.nachname", "<fehlt>"},
        {"2018", true, false, true, "", false, "export.mitwirkung.nachname", "<fehlt>"},
        // Former bug: a period that is no year ended the preparation.
        {"20x8", true, false, false, "<fehlt>", false, "export.mitwirkung.nachname", "<fehlt>"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.zeitraum + (fall.mitwirkung ? " mitgewirkt" : "") + (fall.signiert ? " signiert" : ""));
        // Rows expect "<fehlt>" for names that an earlier row exported, such as the fifth after
        // the fourth, so nothing of a previous round may survive into the next.
        neueErklaerung();
        erkl.setZeitraum(fall.zeitraum);
        if (fall.mitwirkung) setze("4002002", "1");
        setze("4001610", "Berger");
        options.signiert = fall.signiert;
        options.ohneDokumenttyp = fall.ohneTyp;
        baue();
        // Emptied after baue, so that the messages checked below come from evaluate alone.
        leereLog();
        evaluate();
        const auto fehler = logTexte(4);
        // Comparing two truth values checks both directions: the message has to appear for "20x8"
        // and has to be absent in every other row. Other messages do not fail the test.
        EXPECT_EQ(fall.zeitraum == "20x8",
                  std::find(fehler.begin(), fehler.end(),
                            "Zeitraum >20x8< ist kein Jahr - es wird kein Dokumenttyp bestimmt") != fehler.end());
        EXPECT_EQ(fall.typ, exp("export.dokument.typ"));
        EXPECT_EQ(fall.sbKzAus, printDaten->isSbKzUnterdrueckt());
        EXPECT_EQ("Berger", exp(fall.nachnameVariable));
        EXPECT_EQ(fall.ende, exp("export.mitwirkung.ende"));
        // The adviser text depends on field 4002002 and the period, not on the document type: it
        // is expected for 2016 and also for the 2018 row without a type.
        EXPECT_EQ(fall.mitwirkung && fall.zeitraum != "20x8" && fall.zeitraum != "2015" ? "Berater" : "<fehlt>",
                  exp("export.mitwirkung.berater"));
        EXPECT_EQ(fall.zeitraum, exp("export.meta.veranlagungszeitraum")) << "the rest still prints";
        // The plugin name and version are the same in every row, so even period 2015 expects the
        // 2018 plugin.
        EXPECT_EQ("kavoplugin_gewst2018", glob("kavo.print.PluginName"));
        EXPECT_EQ("32, 1, 6, 0", glob("kavo.print.PluginVersion"));
    }
}

// Counterpart of the signed 2018 row above: there field 4001610 is filled and "ja" is exported,
// here no such field is set and the variable stays away, while the type is the same.
TEST_F(VorbereitungTest, SignedWithoutMitwirkungFieldsSetsNoEnde) {
    options.signiert = true;
    baue();
    evaluate();
    EXPECT_EQ("FZDoMStB", exp("export.dokument.typ"));
    EXPECT_EQ("<fehlt>", exp("export.mitwirkung.ende"));
    EXPECT_EQ("<fehlt>", exp("export.unterschriftendatumMitOrt")) << "signed: no place and date";
}

TEST_F(VorbereitungTest, TelephoneLine) {
    struct Fall {
        std::string wert;
        bool signiert;
        std::string variable, text;
    };
    // Blanks around the number and a leading minus still count as numeric, and the value is not
    // trimmed: "Tel.: " plus " -0897654321 " gives two blanks after the colon. A blank or slash
    // between the digits makes the value text, which is printed without prefix.
    const Fall faelle[] = {
        // "KE" takes the ".ende" name, unlike the other Mitwirkung fields.
        {" -0897654321 ", false, "export.mitwirkung.aufbereiteteTelefonNr.ende", "Tel.:  -0897654321 "},
        {"089 7654321", false, "export.mitwirkung.aufbereiteteTelefonNr.ende", "089 7654321"},
        {"089/7654321", true, "export.mitwirkung.aufbereiteteTelefonNr.ende", "089/7654321"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wert);
        neueErklaerung();
        setze("4001614", fall.wert);
        options.signiert = fall.signiert;
        baue();
        evaluate();
        EXPECT_EQ(fall.text, exp(fall.variable));
    }
}

TEST_F(VorbereitungTest, TaxNumberOrOrderKeyLines) {
    baue();
    evaluate();
    EXPECT_EQ("StNr. 181/815/08155", exp("steuernummer_oder_ordnungsbegriff_seite1"));
    EXPECT_EQ("StNr. 181/815/08155", exp("steuernummer_oder_ordnungsbegriff_seite1_sb"));
    EXPECT_EQ("StNr. 181/815/08155", exp("steuernummer_oder_ordnungsbegriff_seite2ff"));

    // Former bug: a tax number without print form printed the bare prefix.
    erkl.setStNr("12345");
    leereLog();
    evaluate();
    EXPECT_EQ("StNr. 12345", exp("steuernummer_oder_ordnungsbegriff_seite1"));
    EXPECT_EQ(std::vector<std::string>{"Druckform der Steuernummer 12345 nicht ermittelbar - die Steuernummer wird "
                                       "unveraendert gedruckt"},
              logTexte(3));

    // Kind "O" switches to the prefix "OB ", which is added even though the value itself starts
    // with "OB-". The "_sb" line then holds a single blank instead of being left out.
    erkl.setOrdNrArt("O");
    erkl.setStNr("OB-4711");
    evaluate();
    EXPECT_EQ("OB OB-4711", exp("steuernummer_oder_ordnungsbegriff_seite1"));
    EXPECT_EQ(" ", exp("steuernummer_oder_ordnungsbegriff_seite1_sb"));
    EXPECT_EQ("OB OB-4711", exp("steuernummer_oder_ordnungsbegriff_seite2ff"));
}

TEST_F(VorbereitungTest, SignatureLineAndGeneralVariables) {
    setze("4001619", "München");
    erkl.setTeleNummer("T123");
    erkl.setVorgang("01");
    erkl.setCopyright("(C) Hersteller");
    erkl.setID("12345678901");
    options.herstellerId = "74931";
    fixation.setStringVariable("schluesselbereich.prefixFuerSteuerIds", "HerstellerID: ");
    baue();
    evaluate();
    EXPECT_EQ("München", exp("export.unterschriftendatumMitOrt"));
    EXPECT_EQ("Zeile 2", exp("export.block1030.unterschriftlinie.zeile2"));
    EXPECT_EQ("HerstellerID: 74931", exp("export.schluesselbereich.herstellerid"));
    EXPECT_EQ("T123", exp("export.meta.telenummer"));
    EXPECT_EQ("01", exp("export.meta.vorgang"));
    EXPECT_EQ("(C) Hersteller", exp("export.meta.copyright"));
    EXPECT_EQ("18", exp("export.meta.veranlagungszeitraum.kurzform"));
    EXPECT_EQ("Finanzamt München", exp("export.meta.finanzamtname"));
    EXPECT_EQ("20", exp("export.meta.unterfallart"));
    // Composed of the period, "GewSt", the undivided tax number, an underscore and the ID set
    // above.
    EXPECT_EQ("2018GewSt9181081508155_12345678901.pdf", exp("kavoprint.output.filename"));
    EXPECT_NE("<fehlt>", exp("export.meta.ausfertigungsdatum"));

    // So far only the place was filled and stood alone; with a date the line becomes date, comma,
    // place.
    setze("4001620", "15.03.2019");
    baue();
    evaluate();
    EXPECT_EQ("15.03.2019, München", exp("export.unterschriftendatumMitOrt"));
}

TEST_F(VorbereitungTest, ABlockOfAnotherKindExportsNothing) {
    oxa2::OXADaten anderer("anders");
    // The chain is built by hand instead of by baue, because the print data has to wrap the
    // foreign block: print data, then the service on it, then a new state with that service
    // registered under its name.
    printDaten = std::make_unique<oxa2::PrintDaten>(&anderer, 0, 1, nullptr, &options, "", nullptr);
    service = new print2::DataSetServiceKAVODataImpl(printDaten.get());
    state = new print2::FormatState();
    state->registerService(print2::DataSetServiceKAVODataImpl::getDataSetServiceName(), service.get());
    evaluate();
    // Not even the general variables may be exported, and the one message is the only trace of the
    // refusal.
    EXPECT_TRUE(exportMap.getValues().empty());
    EXPECT_EQ(std::vector<std::string>{"Steuerfalldaten liegen nicht im erwarteten Format vor"}, logTexte(4));
}

}  // namespace
}  // namespace kavo::gewst

/*
 * Runs BaseFixation2 over a small declaration and checks the variables it leaves behind. Input
 * comes from the options, the declaration's fields, the fixation map and the global store of the
 * format state. Results are read back with glob() from that store and with exp() from the export
 * map, where "<fehlt>" means the variable was not written, as opposed to written empty. Fields are
 * set before baue(), global variables after it, because baue() makes a new state and drops the old
 * store. leereLog() stands before a call whose messages are compared, so that earlier ones do not
 * count.
 */
#include "kavooxa2/print/fixations/BaseFixation2.h"

#include <gtest/gtest.h>

#include "DruckUmgebung.h"
#include "print2/PrintException.h"

namespace kavo::print2::businesslogic {
namespace {

class BaseFixation2Test : public oxa2::test::DruckUmgebung {
protected:
    // The fixation map is input and exportMap takes the results; both belong to the fixture, so a
    // test that exports twice and looks for absent variables must empty exportMap in between.
    void evaluate() { fixation2.evaluate(state.get(), {}, &fixation, &exportMap); }
    BaseFixation2 fixation2;
};

TEST_F(BaseFixation2Test, VersionAndPluginNameForms) {
    struct Fall {
        std::string text, version, name;
    };
    // A version keeps three parts and loses the fourth and the blanks: "32, 1, 6, 0" becomes
    // "32.1.6", and "3 2" becomes "32". The plug-in name loses "check" only at its start, so
    // "xcheck" stays whole, and a text without that prefix comes back with its blanks.
    const Fall faelle[] = {{"32, 1, 6, 0", "32.1.6", "32, 1, 6, 0"},
                           {"3 2", "32", "3 2"},
                           {"checkGewSt", "checkGewSt", "GewSt"},
                           {"xcheck", "xcheck", "xcheck"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        EXPECT_EQ(fall.version, fixation2.formatVersion(fall.text));
        EXPECT_EQ(fall.name, fixation2.formatPluginName(fall.text));
    }
}

TEST_F(BaseFixation2Test, EvaluateExportsTheGeneralVariables) {
    options.testmerker = "00";
    // Split by position into date and time: 20190305 gives 05.03.2019 and 143000 gives 14:30:00 in
    // the checks below.
    options.uebermittlungszeitpunkt = "20190305143000";
    options.hashcode = "abc";
    options.fusstext = "Fuß";
    options.signiert = true;
    options.ersteSeiteDruck = true;
    setze("4000101", "Kaufmann & Söhne KG");
    baue();
    global()->setStringVariable("kavo.print.kavoPrintVersion", "2, 4, 0, 1");
    global()->setStringVariable("kavo.print.PluginName", "checkGewSt");
    global()->setStringVariable("kavo.print.PluginVersion", "32, 1, 6, 0");
    global()->setIntVariable(getKAVOPRINT2_CONTEXT_PRINT_MODE(), 1);
    // The two lists differ in how a missing field ends: 4000201 is exported as empty text, 4000301
    // is not exported at all. The prefix "x." goes before each Kennzahl to form the variable's
    // name.
    fixation.setStringVariable("feldvariablen.feldids", "4000101,4000201");
    fixation.setStringVariable("feldvariablen.feldids.optional", "4000301");
    fixation.setStringVariable("prefix.feldvariablen", "x.");
    evaluate();
    // The signature flag and the operating mode are exported to the global store, where the print
    // conditions look for them; the values read with exp() are in the export map.
    EXPECT_EQ("ja", glob("export.steuerfall.istSigniert"));
    EXPECT_EQ("client", glob("export.kavoprint.betriebsmodus"));
    EXPECT_EQ("00", exp("datensatz.testmerker"));
    EXPECT_EQ("ja", exp("export.steuerfall.istTestfall"));
    EXPECT_EQ("Fuß", exp("export.meta.fusstext"));
    // Joins the three global variables set above after shortening them: "2, 4, 0, 1" to 2.4.0,
    // "checkGewSt" to GewSt and "32, 1, 6, 0" to 32.1.6.
    EXPECT_EQ("gedruckt mit KAVO-Print 2.4.0/GewSt 32.1.6", exp("export.meta.programmversion"));
    EXPECT_EQ("abc", exp("export.hashcode"));
    EXPECT_EQ("05.03.2019", exp("export.meta.datenuebermittlung.datum"));
    EXPECT_EQ("14:30:00", exp("export.meta.datenuebermittlung.zeit"));
    EXPECT_EQ("Kaufmann & Söhne KG", exp("x.4000101"));
    EXPECT_EQ("", exp("x.4000201")) << "a listed field that is missing";
    EXPECT_EQ("<fehlt>", exp("x.4000301")) << "an optional field that is missing";
    EXPECT_EQ("PREVIEW", exp("export.druckmodus"));
    EXPECT_EQ("*** Entwurf ***", exp("export.druckmodus.hinweis"));
    EXPECT_EQ("1", exp("export.ist_erste_seite_druck"));
    EXPECT_EQ("", exp("export.meta.copyright"));
    // kavo.betriebsmodus was not set, so client mode is assumed and noted. The whole list is
    // compared, so a second message of this kind would fail the test too.
    EXPECT_EQ(std::vector<std::string>{"Betriebsmodus per Variable kavo.betriebsmodus NICHT angegeben - Annahme: "
                                       "Client - Betrieb"},
              logTexte(3));
}

TEST_F(BaseFixation2Test, EvaluateNeedsServicePrintDataAndStore) {
    FormatState ohneService;
    try {
        fixation2.evaluate(&ohneService, {}, &fixation, &exportMap);
        // FAIL() records the failure and returns from the test; it is reached only if evaluate()
        // comes back normally.
        FAIL() << "no exception";
    } catch (const PrintException& e) {
        EXPECT_EQ("DataSetService nicht vorhanden - BaseFixation wird abgebrochen", e.getMessage());
        EXPECT_EQ("comp/kavooxa2/print/fixations/BaseFixation2", e.getSourcePath());
        // Only a positive line is asked for, so that edits to the class which move the throwing
        // line do not break the test.
        EXPECT_GT(e.getLine(), 0);
    }
    FormatState ohneDaten;
    // Here the service is registered but holds null print data, a different case from the missing
    // service above; both must end in a PrintException.
    BaseIntrusivePtr<DataSetServiceKAVODataImpl> leer(new DataSetServiceKAVODataImpl(nullptr));
    ohneDaten.registerService(DataSetServiceKAVODataImpl::getDataSetServiceName(), leer.get());
    EXPECT_THROW(fixation2.evaluate(&ohneDaten, {}, &fixation, &exportMap), PrintException);
    // Neither failed call has written anything, so the preconditions are tested before the first
    // export. An export moved ahead of them would show up here.
    EXPECT_TRUE(exportMap.getValues().empty());
    EXPECT_THROW(fixation2.istSigniert(nullptr), PrintException);
}

TEST_F(BaseFixation2Test, TestMarkers) {
    baue();
    struct Fall {
        std::string merker, testfall;
    };
    // The text decides, not its numeric value: empty, "0" and nine zeros mean no test case, while
    // "00" is one although it is zero as well.
    const Fall faelle[] = {{"", "nein"}, {"0", "nein"}, {"000000000", "nein"}, {"00", "ja"}, {"1", "ja"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.merker);
        // The print data were given a pointer to these options in baue(), so a change made here
        // reaches the next export without building them again.
        options.testmerker = fall.merker;
        fixation2.exportTestfall(service, &exportMap);
        EXPECT_EQ(fall.merker, exp("datensatz.testmerker"));
        EXPECT_EQ(fall.testfall, exp("export.steuerfall.istTestfall"));
    }
}

// Records which mode hook ran. Each call appends to haken, so a hook called twice, or both hooks
// called, would show as well as a missing one.
class Modusbeobachter : public BaseFixation2 {
public:
    void onClientMode(const Variablen&) override { haken += "client;"; }
    void onServerMode(const Variablen&) override { haken += "server;"; }
    std::string haken;
};

TEST_F(BaseFixation2Test, OperatingModes) {
    baue();
    struct Fall {
        const char* eingabe;  // null: no variable
        std::string modus, haken;
        std::vector<std::string> fehler;
    };
    // "1" selects server and "2" client. "kein" is read as 0 and gives "unbekannt" with an error
    // and no hook. With no variable at all client is assumed and its hook runs; that case puts
    // nothing in the list compared here.
    const Fall faelle[] = {{"1", "server", "server;", {}},
                           {"2", "client", "client;", {}},
                           {"kein", "unbekannt", "", {"Unbekannter Betriebsmodus von kavoprint: 0"}},
                           {nullptr, "client", "client;", {}}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.modus);
        // Each row needs a new state: a mode exported by the row before would still be in the
        // global store, and the export leaves a mode it finds there alone, as the block after the
        // loop shows.
        baue();
        if (fall.eingabe != nullptr) global()->setStringVariable("kavo.betriebsmodus", fall.eingabe);
        leereLog();
        Modusbeobachter beobachter;
        beobachter.exportOperatingMode(state.get(), global());
        EXPECT_EQ(fall.modus, glob("export.kavoprint.betriebsmodus"));
        EXPECT_EQ(fall.haken, beobachter.haken);
        EXPECT_EQ(fall.fehler, logTexte(4));
    }
    // A mode already exported wins. kavo.betriebsmodus asks for client, yet "server" stays and
    // neither hook runs, so a second export in the same state has no effect.
    Modusbeobachter beobachter;
    global()->setStringVariable("export.kavoprint.betriebsmodus", "server");
    global()->setStringVariable("kavo.betriebsmodus", "2");
    beobachter.exportOperatingMode(state.get(), global());
    EXPECT_EQ("server", glob("export.kavoprint.betriebsmodus"));
    EXPECT_EQ("", beobachter.haken);
}

TEST_F(BaseFixation2Test, PrintModes) {
    struct Fall {
        int modus;
        std::string name, hinweis;
        size_t fehler;
    };
    // 0 and 7 both log one error but keep different names: 0 is the known value UNKNOWN, 7 lies
    // outside the known modes. The hint for LIVE is a single blank, not empty text.
    const Fall faelle[] = {{0, "UNKNOWN", "Unbekannter Druckmodus", 1},
                           {1, "PREVIEW", "*** Entwurf ***", 0},
                           {2, "LIVE", " ", 0},
                           {3, "DEBUG", "*** Debugversion ***", 0},
                           {7, "UNGUELTIG", "Ungueltiger Druckmodus", 1}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.modus);
        leereLog();
        fixation2.exportDruckmodus(fall.modus, &exportMap);
        EXPECT_EQ(fall.name, exp("export.druckmodus"));
        EXPECT_EQ(fall.hinweis, exp("export.druckmodus.hinweis"));
        EXPECT_EQ(fall.fehler, logTexte(4).size());
    }
}

TEST_F(BaseFixation2Test, SignatureBlockTexts) {
    fixation.setStringVariable("1031_kurz", "A. B. C");
    fixation.setStringVariable("1031_lang", "");
    fixation.setStringVariable("1030_kurz", "kurz 1030");
    fixation.setStringVariable("1030_lang", "lang 1030");
    fixation.setStringVariable("1030_unterschriftlinie", "Linie");
    // Empties the export map first, so that "<fehlt>" proves a variable was not written by this
    // call rather than left from the last one. The document type has to be set after that, because
    // exportBlock103031 reads it from the same map.
    const auto block = [&](bool signiert, bool bescheid, const std::string& typ) {
        exportMap = SimplyTypedMap();
        exportMap.setStringVariable("export.dokument.typ", typ);
        // The five names are those of fixation variables, not the texts. signiert selects the 1031
        // or the 1030 pair, bescheid the long or the short text of the pair.
        fixation2.exportBlock103031(signiert, bescheid, "1031_lang", "1031_kurz", "1030_lang", "1030_kurz",
                                    "1030_unterschriftlinie", &fixation, &exportMap);
    };
    // For FZD the text is split at its blanks into numbered parts: "A. B. C" gives three, and the
    // undivided variable holds "-".
    block(true, false, "FZD");
    EXPECT_EQ("A.", exp("export.block103031.beschreibung.1"));
    EXPECT_EQ("B.", exp("export.block103031.beschreibung.2"));
    EXPECT_EQ("C", exp("export.block103031.beschreibung.3"));
    EXPECT_EQ("-", exp("export.block103031.beschreibung"));
    // KEeU is split as well. 1031_lang is empty, which still writes part 1 as empty text, but no
    // part 2.
    block(true, true, "KEeU");
    EXPECT_EQ("", exp("export.block103031.beschreibung.1"));
    EXPECT_EQ("<fehlt>", exp("export.block103031.beschreibung.2"));
    EXPECT_EQ("-", exp("export.block103031.beschreibung"));
    // Other types get the text in one piece. The signature line stays out because the case is
    // signed.
    block(true, false, "KE");
    EXPECT_EQ("A. B. C", exp("export.block103031.beschreibung"));
    EXPECT_EQ("<fehlt>", exp("export.block1030.unterschriftlinie"));
    // Unsigned with bescheid takes the long 1030 text and adds the signature line.
    block(false, true, "KE");
    EXPECT_EQ("lang 1030", exp("export.block103031.beschreibung"));
    EXPECT_EQ("Linie", exp("export.block1030.unterschriftlinie"));
}

TEST_F(BaseFixation2Test, NamesOfTheTaxablePersons) {
    setze("4000101", "Müller");
    setze("4000201", "Anna");
    setze("4000301", "Meier");
    baue();
    // The fixation holds Kennzahlen, and the names are looked up in the declaration. Surname comes
    // before first name, persons are joined with " und ", and the second person, who has no first
    // name variable, leaves no stray blank.
    fixation.setStringVariable("feldid.stpfl1.nachname", "4000101");
    fixation.setStringVariable("feldid.stpfl1.vorname", "4000201");
    fixation.setStringVariable("feldid.stpfl2.nachname", "4000301");
    fixation2.exportSteuernamen(service, &fixation, &exportMap);
    EXPECT_EQ("Müller Anna und Meier", exp("export.steuernamen"));

    exportMap = SimplyTypedMap();
    // These Kennzahlen have no field in the declaration, so the first person disappears while the
    // second one can still be found.
    fixation.setStringVariable("feldid.stpfl1.nachname", "4009901");
    fixation.setStringVariable("feldid.stpfl1.vorname", "4009902");
    leereLog();
    fixation2.exportSteuernamen(service, &fixation, &exportMap);
    EXPECT_EQ("<fehlt>", exp("export.steuernamen")) << "the second person alone gives no name";
    EXPECT_EQ(std::vector<std::string>{"Name(n) fuer Steuerpflichtige(r) nicht exportierbar! Entweder >4009901< oder "
                                       ">4009902< muss im Nutzdatensatz vorhanden sein."},
              logTexte(4));
    // Marks the name as optional: the same failed lookup now logs no error.
    fixation.setStringVariable("stpfl.name.optional", "ja");
    leereLog();
    fixation2.exportSteuernamen(service, &fixation, &exportMap);
    EXPECT_TRUE(logTexte(4).empty());
}

TEST_F(BaseFixation2Test, TaxOfficeNameFileNameAndPeriodText) {
    baue();
    fixation2.exportFinanzamtname(printDaten.get(), &exportMap);
    EXPECT_EQ("Finanzamt München", exp("export.meta.finanzamtname"));
    // Makes the lookup of the office name fail for 9181. The number itself is then exported in
    // place of the name, and one error says so.
    erkl.setEmpfaengerId("L");
    leereLog();
    fixation2.exportFinanzamtname(printDaten.get(), &exportMap);
    EXPECT_EQ("9181", exp("export.meta.finanzamtname"));
    EXPECT_EQ(std::vector<std::string>{"Kann Namen fuer Finanzamt mit Nr=9181 nicht ermitteln - vermerke Nummer"},
              logTexte(4));

    options.vorschau = true;
    fixation2.exportAusgabedateiname(&options, "2018", "1234567890", &exportMap);
    // Built from the year, the datenart of the options ("GewSt" from the fixture), the number and
    // the "_Preview" mark, with vorschau set here.
    EXPECT_EQ("2018GewSt1234567890_Preview.pdf", exp("kavoprint.output.filename"));

    struct Fall {
        std::string code, text;
    };
    // 3 is a month and 42 the second quarter. 13 yields no month name, yet the blank and the year
    // remain and the call still returns true; an empty code and 19 give the whole year.
    const Fall faelle[] = {{"3", "März 2018"},
                           {"42", "2. Kalendervierteljahr 2018"},
                           {"13", " 2018"},
                           {"", "Kalenderjahr 2018"},
                           {"19", "Kalenderjahr 2018"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.code);
        EXPECT_TRUE(fixation2.exportVeranlagungszeitraum(&exportMap, "vz", "2018", fall.code));
        EXPECT_EQ(fall.text, exp("vz"));
    }
}

TEST_F(BaseFixation2Test, SenderBlocks) {
    setze("4000101", "Kaufmann & Söhne KG");
    setze("4000301", "Sendlinger Straße");
    // Leading zeros of the house number are dropped: "007" prints as 7 behind the street.
    setze("4000304", "007");
    setze("4000401", "80331");
    setze("4000402", "München");
    setze("4000403", "089 2345678");
    baue();
    fixation.setStringVariable("absender.prefix.telefonnr", "Tel. ");
    // An empty argument means that no Kennzahl is given for that part. The blank behind the name
    // in the first check belongs to the expected value.
    EXPECT_TRUE(fixation2.exportAbsender(state.get(), &fixation, &exportMap, 1, "Absender", "4000101", "", "",
                                         "4000301", "4000304", "", "4000401", "4000402", "", "", "", "", "", "",
                                         "4000403", ""));
    EXPECT_EQ("Kaufmann & Söhne KG ", exp("export.absender.1.name"));
    EXPECT_EQ("Absender", exp("export.absender.1.ueberschrift"));
    EXPECT_EQ("Sendlinger Straße 7", exp("export.absender.1.strasseMitHausNr"));
    EXPECT_EQ("80331 München", exp("export.absender.1.plzort"));
    EXPECT_EQ("Tel. 089 2345678", exp("export.absender.1.telefonnr"));
    EXPECT_EQ("<fehlt>", exp("export.absender.1.email"));

    // The first name place is empty, so nothing is exported, not even the heading, although the
    // second place names a field that has a value.
    EXPECT_FALSE(fixation2.exportAbsender(state.get(), &fixation, &exportMap, 2, "A", "", "4000301", "", "", "", "", "",
                                          "", "", "", "", "", "", "", "", ""));
    EXPECT_EQ("<fehlt>", exp("export.absender.2.ueberschrift"));

    // Only the town has a value, so it stands without a leading blank; the telephone Kennzahl
    // 4009999 has no field and writes nothing.
    fixation2.exportAbsenderSimple(state.get(), &fixation, &exportMap, 3, "S", "", "", "", "4000402", "4009999", "");
    EXPECT_EQ("München", exp("export.absender.3.plzort"));
    EXPECT_EQ("<fehlt>", exp("export.absender.3.telefonnr"));

    // With all suffixes empty the call returns false, but unlike exportAbsender above it has
    // already written the heading. A caller can't take false to mean that the block is untouched.
    BaseFixation2::NamensSuffixe namen = {"", "", "", "", "", "", "", "", ""};
    BaseFixation2::AdressSuffixe leer = {"", "", "", "", "", "", "", ""};
    EXPECT_FALSE(fixation2.exportAbsenderPrefixed(state.get(), &fixation, &exportMap, 4, "P", 0, "40099", namen, leer,
                                                  leer, leer));
    EXPECT_EQ("P", exp("export.absender.4.ueberschrift"));
}

}  // namespace
}  // namespace kavo::print2::businesslogic

/*
 * Runs the GewSt processing pipeline over sample declarations and checks the result code, log,
 * findings, enriched fields and result document. A run fixture reads a sample into a request, a
 * test may then change its declaration or options, and process() builds a pipeline for the data
 * kind and sends the request through it. The steps leave their results in the declaration, the
 * options, the collector and the host's log, so these are read only after process(). The first
 * tests use a recording validator double, which can be told what to report or throw; the later
 * ones use the rule set's own validator.
 */
#include "gewst/GewStProcessingSteps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "LeseHilfe.h"
#include "StepTestHost.h"
#include "TestMetadaten.h"
#include "ValidatorDoubles.h"
#include "kavo_20_2018/TRValidator_kavo_20_2018.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/OxaValidator.h"
#include "kavooxa2/ResultCollector.h"
#include "standin/ProcessingObjects.h"

namespace {

using kavo::gewst::GewStProcessingSteps;
using kavo::oxa2::Finding;
using kavo::oxa2::OXAErklDaten;
using kavo::oxa2::OXAIdentifier;
using kavo::oxa2::ResultCollector;
using kavo::oxa2::test::TestMetadaten;
using kavo::oxa2::testing::AufzeichnenderValidator;
using kavo::plugin2::standin::LogLine;

// Reads in binary mode so that the line endings of the sample reach the reader unchanged. A file
// that cannot be opened is reported as a test failure, and the caller goes on with an empty
// string.
std::string beispiel(const std::string& name) {
    std::ifstream datei(std::string(KAVO_TEST_DATA_DIR) + "/../../../../examples/" + name, std::ios::binary);
    EXPECT_TRUE(datei.good()) << name;
    return std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
}

// Passed to the pipelines of these tests as the source of the PDF name. A call marks the running
// test as failed but still returns, so the pipeline can finish and the other expectations are
// checked too.
std::string keinPdf(kavo::plugin2::iface::IPluginContext*, const std::string&, const std::string&, bool) {
    ADD_FAILURE() << "no PDF name is asked for without print";
    return "";
}

// typeid is applied to the dereferenced step, so it yields the concrete step class and not the
// pointer type. The names come back in the order of execution, and steps nested inside another
// step are not listed.
std::vector<std::string> typen(const kavo::oxa2::ProcessingSteps& steps) {
    std::vector<std::string> namen;
    for (const auto& step : steps.getSteps()) namen.push_back(kavo::oxa2::getStepTypeName(typeid(*step)));
    return namen;
}

// The data kind is compared exactly: "GewStDueQPX" ends with two AnreichernControlData steps,
// while the lower-case spelling and the one with a trailing blank both end with the single
// AnreichernEmpfaenger step, as plain "GewSt" does.
TEST(GewStProcessingSteps, TheStepListOfEachDataKind) {
    AufzeichnenderValidator validator(&TestMetadaten::gewSt2018());
    const std::vector<std::string> anfang = {"kavo::oxa2::NoSammeldatenAllowed", "kavo::oxa2::CheckNutzdatenTickets",
                                             "kavo::oxa2::CheckPrintWriteAccess", "kavo::oxa2::LoopNutzdaten"};
    struct Case {
        const char* datenart;
        const char* name;
        std::vector<std::string> ende;
    };
    const std::vector<Case> cases = {
        {"GewSt", "GewSt-Verarbeitung", {"kavo::oxa2::AnreichernEmpfaenger"}},
        {"GewStDueQPX",
         "GewStDueQPX-Verarbeitung",
         {"kavo::oxa2::AnreichernControlData", "kavo::oxa2::AnreichernControlData"}},
        {"gewstdueqpx", "gewstdueqpx-Verarbeitung", {"kavo::oxa2::AnreichernEmpfaenger"}},
        {"GewStDueQPX ", "GewStDueQPX -Verarbeitung", {"kavo::oxa2::AnreichernEmpfaenger"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datenart);
        // The pipeline's name is the data kind as given plus "-Verarbeitung", without trimming,
        // which is why one expected name has a blank before the hyphen.
        const GewStProcessingSteps pipeline(&validator, c.datenart, keinPdf);
        EXPECT_EQ(c.name, pipeline.getSteps().getName());
        std::vector<std::string> erwartet = anfang;
        // The common four steps come first, so the full list has five names for "GewSt" and six
        // for "GewStDueQPX". The comparison covers the order as well as the content.
        erwartet.insert(erwartet.end(), c.ende.begin(), c.ende.end());
        EXPECT_EQ(erwartet, typen(pipeline.getSteps()));
        struct Anzahl {
            const char* typ;
            int anzahl;
        };
        // countSteps also finds steps nested below the top level: CheckVorsatz is counted once
        // although it is not in the top-level list. The two entries with 0 state that the step
        // containers are not counted under these class names. AnreichernControlData is expected
        // twice or not at all, depending on the length of the ending.
        const std::vector<Anzahl> anzahlen = {
            {"kavo::oxa2::ErklProcessingStepAdapter", 2},
            {"kavo::oxa2::LoopNutzdaten", 1},
            {"kavo::oxa2::CheckAuthentification", 1},
            {"kavo::oxa2::CheckVorsatz", 1},
            {"kavo::oxa2::CheckRueckuebermittlung", 1},
            {"kavo::oxa2::CheckErklEmpfaenger", 1},
            {"kavo::oxa2::CheckEingefuegtKennzeichen", 1},
            {"kavo::oxa2::AnreichernContent", 1},
            {"kavo::oxa2::OxaValidator", 1},
            {"kavo::oxa2::AnreichernTeleNummer", 1},
            {"kavo::oxa2::AnreichernOrdnungsbegriff", 1},
            {"kavo::oxa2::AnreichernESt1A", 1},
            {"kavo::oxa2::NutzdatenProcessingSteps", 0},
            {"kavo::gewst::GewStProcessingSteps", 0},
            {"kavo::oxa2::AnreichernControlData", c.ende.size() == 2 ? 2 : 0},
        };
        for (const Anzahl& a : anzahlen) EXPECT_EQ(a.anzahl, pipeline.countSteps(a.typ)) << a.typ;
    }
}

// A pipeline that could not work is refused when it is built, not when it runs. A null validator
// gives invalid_argument; a validator without metadata, or with metadata that lack a needed field,
// gives runtime_error.
TEST(GewStProcessingSteps, ConstructionNeedsTheValidatorAndItsFields) {
    EXPECT_THROW(GewStProcessingSteps(nullptr, "GewSt", keinPdf), std::invalid_argument);
    AufzeichnenderValidator ohneMetadaten;
    EXPECT_THROW(GewStProcessingSteps(&ohneMetadaten, "GewSt", keinPdf), std::runtime_error);
    // Three field paths are known here and 4000013 is left out, so one absent field is enough for
    // the constructor to throw. The metadata are declared before the validator that points to them
    // and therefore outlive it.
    const TestMetadaten ohne4000013({}, {{"Bundesfinanzamtsnummer", "/Vorsatzdat/Vorsatzdaten/Bundesfinanzamtsnummer"},
                                         {"4001504", "/GewSt1A/A/4001504"},
                                         {"4001505", "/GewSt1A/A/4001505"}});
    AufzeichnenderValidator unvollstaendig(&ohne4000013);
    EXPECT_THROW(GewStProcessingSteps(&unvollstaendig, "GewSt", keinPdf), std::runtime_error);
}

// A sample declaration read into a request, run through the pipeline with a
// validator double over the test metadata.
struct Lauf {
    // Declared first and so destroyed last: the request below is read through this host's context.
    kavo::oxa2::testing::StepTestHost host;
    AufzeichnenderValidator validator{&TestMetadaten::gewSt2018()};
    kavo::oxa2::test::Gelesen gelesen;
    ResultCollector collector;

    // The file name also selects the input format: "gewst2018_nds.xml" contains "nds" and is read
    // as such, "gewst2018_zws.xml" is not. A sample whose name does not follow this pattern would
    // be read in the wrong format.
    Lauf(const std::string& datei, const std::string& datenart) {
        // Has to be set before the read in the next statement, which is given this host's context.
        host.settings().set("schema.version", "11");
        gelesen = kavo::oxa2::test::lese(host.hostContext(), beispiel(datei), datei.find("nds") != std::string::npos);
        EXPECT_EQ(0, gelesen.rc);
        options().datenart = datenart;
        // Drops the lines written while reading, so that the log holds just those of process().
        // The tests that compare the whole log depend on this.
        host.clearLog();
    }

    kavo::plugin2::standin::ProcessingOptions& options() { return gelesen.request->options(); }
    // The reader hands out the declaration as const. The cast lets a test change the very object
    // that process() will work on, so such changes belong before that call.
    OXAErklDaten& erklaerung() { return const_cast<OXAErklDaten&>(*gelesen.erklaerung()); }

    // The pipeline is built anew on each call from the data kind that the options hold at that
    // moment. Options and declaration therefore have to be set up beforehand, while the results
    // stay in the request and the collector after the pipeline is gone.
    int process() {
        GewStProcessingSteps pipeline(&validator, options().datenart, keinPdf);
        return pipeline.process(*gelesen.request, host.context(), collector);
    }
    std::string wert(const std::string& pfad) { return erklaerung().getWert(OXAIdentifier(pfad, false)); }
    // Built from the options and the collector as they are now, so it describes a run only after
    // process() has returned.
    std::string dokument() { return kavo::oxa2::writeResultDocument(host.hostContext(), options(), collector); }
};

// Compared as exact text: the line ends are CRLF, the indent is a tab and nothing follows the
// closing tag. The Erfolg element stays empty as long as the option erfolgMitOrdnungsbegriff is
// not set.
const std::string ERFOLG =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n"
    "\t<Erfolg/>\r\n"
    "</KavoBearbeiteVorgang>";

// The complete log of a run without findings, in order. The data kind appears only in the first
// and the last line; the lines between name GewSt for both kinds. The level 2 line belongs to a
// normal run, because Lauf gives the host no 'test.datum' setting.
std::vector<LogLine> sauberesLog(const std::string& datenart) {
    return {
        {1, "Beginne Verarbeitung von " + datenart + "-Verarbeitung"},
        {1, "NutzdatenTickets-Checks"},
        {1, "Beginne Verarbeitung von Allgemeiner Vorsatz-Check"},
        {1, "Beende Verarbeitung von Allgemeiner Vorsatz-Check"},
        {1, "Beginne Verarbeitung von Spezielle Vorsatz-Checks für die GewSt"},
        {1, "Beende Verarbeitung von Spezielle Vorsatz-Checks für die GewSt"},
        {2, "Die Einstellung 'test.datum' ist unbekannt."},
        {1, "Beende Validierung: Keine Fehler gefunden"},
        {1, "Beginne Verarbeitung von Anreicherungen für die GewSt"},
        {1, "Telenummer wird generiert"},
        {1, "Anreichern der Telenummer und der Rueckuebermittlungsdaten bei einer Erklaerungssteuer"},
        {1, "Beende Verarbeitung von Anreicherungen für die GewSt"},
        {1, "Beende Verarbeitung von " + datenart + "-Verarbeitung"},
    };
}

TEST(GewStProcessingSteps, TheSampleDeclarationsRunCleanForBothDataKinds) {
    struct Case {
        const char* datei;
        const char* datenart;
        const char* empfaengerArt;
        const char* empfaenger;
    };
    // The receiver depends on the data kind and not on the input format: both samples go to "BY"
    // as GewSt and to "OP" as GewStDueQPX.
    const std::vector<Case> cases = {
        {"gewst2018_zws.xml", "GewSt", "L", "BY"},
        {"gewst2018_nds.xml", "GewSt", "L", "BY"},
        {"gewst2018_zws.xml", "GewStDueQPX", "L", "OP"},
        {"gewst2018_nds.xml", "GewStDueQPX", "L", "OP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.datei) + " " + c.datenart);
        Lauf lauf(c.datei, c.datenart);
        EXPECT_EQ(0, lauf.process());
        EXPECT_EQ(sauberesLog(c.datenart), lauf.host.log());
        // Comparing the whole list shows that the validator was called exactly once, and with
        // checkAll.
        EXPECT_EQ(std::vector<std::string>{"checkAll"}, lauf.validator.aufrufe);
        // The condition of the rule set was handed over under its name.
        EXPECT_EQ(std::vector<std::string>{"GewSt_SummeEinheitswert"}, lauf.validator.bedingungen);
        EXPECT_EQ(c.empfaengerArt, lauf.options().empfaengerArt);
        EXPECT_EQ(c.empfaenger, lauf.options().empfaenger);

        // The Telenummer is generated during the run, so the test cannot name its value. It checks
        // the length of three and that the declaration, the collector and field 0100070 hold the
        // same one.
        const std::string telenummer = lauf.erklaerung().getTeleNummer();
        EXPECT_EQ(3u, telenummer.size());
        EXPECT_EQ(telenummer, lauf.collector.getTelenummer());
        EXPECT_EQ("9181", lauf.wert("/Vorsatzdat/Vorsatzdaten/Bundesfinanzamtsnummer"));
        EXPECT_EQ(telenummer, lauf.wert("/ESt1A/Allgemeine_Angaben/0100070"));
        EXPECT_EQ("2", lauf.wert("/ESt1A/Allgemeine_Angaben/0100076"));
        // An existing case keeps its tax number, which begins with the office number 9181 checked
        // above. No Ordnungsbegriff is made for it, so the collector's stays empty.
        EXPECT_EQ("9181081508155", lauf.erklaerung().getStNr());
        EXPECT_EQ("", lauf.collector.getOrdnungsbegriff());
        EXPECT_EQ(ERFOLG, lauf.dokument());
    }
}

TEST(GewStProcessingSteps, CodesOfTheRunFromItsSteps) {
    // Expected as the last log line in each case below, including those where a check stops the
    // run or the validator throws.
    const LogLine ende{1, "Beende Verarbeitung von GewSt-Verarbeitung"};
    struct Case {
        const char* name;
        // Runs after the sample has been read and before process(), so it can change the
        // declaration, the options or the behaviour of the validator double.
        std::function<void(Lauf&)> setup;
        int result;
        // Whether the validator was called at all. It is also true where the call ended with an
        // exception.
        bool validiert;
        bool telenummer;    // a Telenummer was made
        bool angereichert;  // the receiver was set
        std::vector<Finding> fehler;
        std::vector<LogLine> fehlerLog;  // the lines of level 3 and 4
    };
    const std::vector<Case> cases = {
        {"validator errors: enrichment still runs",
         [](Lauf& l) {
             // The double reports this for the plain path /GewSt1A/A/4000101. The expected finding
             // carries the indexed path /GewSt1A[1]/A[*]/4000101[1] with the same rule name, id
             // and text, and with the ticket of the sample.
             l.validator.befunde = {
                 {true, "GewSt_40001", "40001", OXAIdentifier("/GewSt1A/A/4000101", false), "Fehlertext", 1}};
         },
         610001002,
         true,
         true,
         true,
         {Finding("GEWST2018-000042", "/GewSt1A[1]/A[*]/4000101[1]", "1", "1", "", "", "GewSt_40001", "40001",
                  "Fehlertext")},
         {}},
        {"a finding of a check before the validator",
         [](Lauf& l) { l.options().signiert = true; },
         610001002,
         true,
         true,
         true,
         {Finding("GEWST2018-000042", "", "", "", "", "", "", "10442",
                  "Die Erklärung wurde authentifiziert übermittelt, ist aber nicht als digital signiert "
                  "gekennzeichnet.")},
         {}},
        {"an unknown tax office stops before the validator",
         [](Lauf& l) { l.erklaerung().setEmpfaenger("9999"); },
         610001038,
         false,
         false,
         false,
         {Finding("GEWST2018-000042", "", "", "", "", "", "", "10010",
                  "Das Finanzamt im NutzdatenHeader stimmt nicht mit dem Finanzamt der Steuernummer überein.")},
         {{4, "Ungueltiger Eintrag im Empfaenger im NutzdatenHeader"}}},
        {"an exception in the validator ends the run as internal error",
         [](Lauf& l) { l.validator.waehrend = [] { throw std::runtime_error("kaputt"); }; },
         610001032,
         true,
         false,
         false,
         {},
         {{4, "Aufruf des Validators scheiterte: kaputt"}}},
        // former fault: the key that the missing receiver leaves short ended
        // the run as an internal error, and the receiver's finding never
        // reached the host
        {"a new case without receiver gets no key but its finding",
         [](Lauf& l) {
             // "O" marks the declaration as a new case, for which a key is made from the receiver,
             // a name code, two digits and the Telenummer. Without the receiver the key misses its
             // length of 13, which is logged, while the Telenummer is still made.
             l.erklaerung().setOrdNrArt("O");
             l.erklaerung().setEmpfaengerId("");
             l.erklaerung().setEmpfaenger("");
         },
         610001002,
         true,
         true,
         false,
         {Finding("GEWST2018-000042", "", "", "", "", "", "", "10422",
                  "Im NutzdatenHeader ist kein Finanzamt als Empfänger angegeben.")},
         {{4, "Ordnungsmerkmal: Kein Empfaenger angegeben"}, {4, "Ordnungsmerkmal ist nicht 13 Zeichen lang"}}},
        // former faults: the check trimmed the receiver, the key did not
        {"a new case with blanks around the receiver gets its key",
         [](Lauf& l) {
             l.erklaerung().setOrdNrArt("O");
             // The blank and the tab are stripped for the key as well as for the check, so the
             // receiver counts as 9181 and the run ends without a finding.
             l.erklaerung().setEmpfaenger(" 9181\t");
         },
         0,
         true,
         true,
         true,
         {},
         {}},
        {"a tax-office receiver of five digits is no tax office",
         [](Lauf& l) {
             l.erklaerung().setOrdNrArt("O");
             // One digit too many: with five receiver characters the parts add up to 5 + 4 + 2 + 3
             // = 14 instead of 13. A receiver is given, so the log has only the line about the
             // length, but the finding is the one for a missing tax office.
             l.erklaerung().setEmpfaenger("09181");
         },
         610001002,
         true,
         true,
         false,
         {Finding("GEWST2018-000042", "", "", "", "", "", "", "10422",
                  "Im NutzdatenHeader ist kein Finanzamt als Empfänger angegeben.")},
         {{4, "Ordnungsmerkmal ist nicht 13 Zeichen lang"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that no finding, log line or changed option carries over
        // to the next.
        Lauf lauf("gewst2018_zws.xml", "GewSt");
        c.setup(lauf);
        EXPECT_EQ(c.result, lauf.process());
        EXPECT_EQ(c.validiert, !lauf.validator.aufrufe.empty());
        // The options start without a receiver, so an empty value shows that the enrichment did
        // not get as far as setting one.
        EXPECT_EQ(c.angereichert ? "BY" : "", lauf.options().empfaenger);
        EXPECT_EQ(c.telenummer, !lauf.erklaerung().getTeleNummer().empty());
        std::vector<Finding> fehler;
        // Collected into a vector so that one comparison covers number, order and content of the
        // findings.
        for (unsigned i = 0; i < lauf.collector.getFehlerAnzahl(); ++i) fehler.push_back(lauf.collector.getFehler(i));
        EXPECT_EQ(c.fehler, fehler);
        std::vector<LogLine> fehlerLog;
        for (const LogLine& z : lauf.host.log()) {
            // Leaves out progress lines and the level 2 line about 'test.datum', which a run
            // without errors writes too.
            if (z.level >= 3) fehlerLog.push_back(z);
        }
        EXPECT_EQ(c.fehlerLog, fehlerLog);
        EXPECT_EQ(ende, lauf.host.log().back());
    }
}

TEST(GewStProcessingSteps, ANewCaseGetsItsOrdnungsbegriffInPlaceOfTheTaxNumber) {
    Lauf lauf("gewst2018_zws.xml", "GewSt");
    lauf.erklaerung().setOrdNrArt("O");
    // Makes the result document carry the Telenummer and the Ordnungsbegriff inside Erfolg;
    // without it that element would stay empty even for a new case.
    lauf.options().erfolgMitOrdnungsbegriff = true;
    EXPECT_EQ(0, lauf.process());
    const std::string telenummer = lauf.erklaerung().getTeleNummer();
    // Empfaenger, the name code of "Kaufmann & Söhne KG", the last two digits
    // of 80331 and the Telenummer.
    const std::string schluessel = "9181KFMN31" + telenummer;
    // The key has 4 + 4 + 2 + 3 = 13 characters, the length of the tax number it replaces in the
    // declaration. The collector gets the same key, and the result document takes it from there.
    EXPECT_EQ(schluessel, lauf.erklaerung().getStNr());
    EXPECT_EQ(schluessel, lauf.collector.getOrdnungsbegriff());
    EXPECT_EQ(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n"
        "\t<Erfolg>\r\n"
        "\t\t<Telenummer>" +
            telenummer +
            "</Telenummer>\r\n"
            "\t\t<Ordnungsbegriff>" +
            schluessel +
            "</Ordnungsbegriff>\r\n"
            "\t</Erfolg>\r\n"
            "</KavoBearbeiteVorgang>",
        lauf.dokument());
}

TEST(GewStProcessingSteps, SeveralDataBlocksStopTheRunBeforeTheLoop) {
    Lauf lauf("gewst2018_zws.xml", "GewSt");
    // The cast is checked with ASSERT because the next statement uses the list; a request holding
    // another kind of data would stop the test here.
    auto* liste = dynamic_cast<kavo::oxa2::OXANutzdatenListe*>(lauf.gelesen.request->getNutzdaten());
    ASSERT_NE(nullptr, liste);
    // An empty second declaration is enough, since the number of blocks is checked before their
    // content is looked at.
    liste->add(boost::make_shared<OXAErklDaten>());
    EXPECT_EQ(610301110, lauf.process());
    EXPECT_TRUE(lauf.validator.aufrufe.empty());
    EXPECT_EQ("", lauf.options().empfaenger);
    // The line of the ticket checks is absent, which shows that the first step of the list already
    // ended the run.
    const std::vector<LogLine> log = {
        {1, "Beginne Verarbeitung von GewSt-Verarbeitung"},
        {4, "Mehr als ein Nutzdatenblock gefunden. Sammeldaten sind bei dieser Datenart nicht erlaubt."},
        {1, "Beende Verarbeitung von GewSt-Verarbeitung"}};
    EXPECT_EQ(log, lauf.host.log());
}

// The same runs through the rule set's own validator: the formal phase of the
// GewSt 2018 rule set decides the code.

tamrinrules_37_0::ITRValidator& regelwerk() {
    // Created on the first call and then shared by all tests of this process. References to its
    // metadata, such as the one in RegelwerkLauf, stay valid because it lives until the program
    // ends.
    static kavo_20_2018::TRValidator_kavo_20_2018 validator;
    return validator;
}

struct RegelwerkLauf {
    kavo::oxa2::testing::StepTestHost host;
    // Bound before the constructor body runs, which passes it to the reader. The sample is thus
    // read with the metadata of the validator that later checks it.
    const tamrinrules_37_0::IMetaDatenartVZApp& metadaten = *regelwerk().getMetaDatenart();
    kavo::oxa2::test::Gelesen gelesen;
    ResultCollector collector;

    RegelwerkLauf(const std::string& datei, const std::string& datenart)
        : RegelwerkLauf(datei, datenart, beispiel(datei)) {}
    // The sample's text given, for a sample changed before it is read.
    RegelwerkLauf(const std::string& datei, const std::string& datenart, const std::string& text) {
        host.settings().set("schema.version", "11");
        // The format still follows from the file name, even when the text comes from the caller. A
        // changed text must therefore go with the name of the sample it was made from.
        gelesen = kavo::oxa2::test::lese(host.hostContext(), text, datei.find("nds") != std::string::npos, &metadaten);
        EXPECT_EQ(0, gelesen.rc);
        gelesen.request->options().datenart = datenart;
        host.clearLog();
    }

    // Looks up the field's path in the rule set's metadata and writes to the first line of the
    // first form. With usb 2 the field 4031727 is the one that messages show as 4031727/1.1@2;
    // without usb the part after the @ is missing.
    void setze(const std::string& kennzahl, const std::string& wert, int usb = kavo::oxa2::USB_KEINER) {
        const_cast<OXAErklDaten&>(*gelesen.erklaerung())
            .setWert(OXAIdentifier(kavo::oxa2::getPfadName(kennzahl, metadaten), std::vector<long>{1, 1}, usb), wert);
    }
    int process() {
        GewStProcessingSteps pipeline(&regelwerk(), gelesen.request->options().datenart, keinPdf);
        return pipeline.process(*gelesen.request, host.context(), collector);
    }
    std::string dokument() {
        return kavo::oxa2::writeResultDocument(host.hostContext(), gelesen.request->options(), collector);
    }
};

// Wraps the given lines as one block of findings, each indented by two tabs and ended by CRLF. The
// order of the lines matters, because the tests compare the whole text.
std::string fehlerDokument(const std::vector<std::string>& zeilen) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n"
        "\t<FehlerRegelpruefung>\r\n";
    for (const std::string& zeile : zeilen) text += "\t\t" + zeile + "\r\n";
    return text + "\t</FehlerRegelpruefung>\r\n</KavoBearbeiteVorgang>";
}

// The tax number of the sample's second participant, and the same number
// with a wrong check digit.
const std::string STEUERNUMMER_ZWEITER = "4031727";
const std::string FALSCHE_PRUEFZIFFER = "9181081500027";

TEST(GewStProcessingStepsMitRegelwerk, TheSampleDeclarationsPassAndAWrongCheckDigitIsAFormalFinding) {
    const std::string erwartet = fehlerDokument({
        "<Nutzdatenticket>GEWST2018-000042</Nutzdatenticket>",
        "<Feldidentifikator>4031727</Feldidentifikator>",
        "<Mehrfachzeilenindex>1</Mehrfachzeilenindex>",
        "<LfdNrVordruck>1</LfdNrVordruck>",
        "<Untersachbereich>2</Untersachbereich>",
        "<RegelName>formalePruefung</RegelName>",
        "<FachlicheFehlerId>ungueltigeSteuernummer</FachlicheFehlerId>",
        "<Text>Feld '$4031727/1.1@2$': Sie haben eine ungültige Steuernummer angegeben.</Text>",
    });
    struct Case {
        const char* datei;
        const char* datenart;
        const char* empfaenger;
    };
    const std::vector<Case> cases = {
        {"gewst2018_zws.xml", "GewSt", "BY"},
        {"gewst2018_nds.xml", "GewSt", "BY"},
        {"gewst2018_zws.xml", "GewStDueQPX", "OP"},
        {"gewst2018_nds.xml", "GewStDueQPX", "OP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.datei) + " " + c.datenart);
        RegelwerkLauf lauf(c.datei, c.datenart);
        EXPECT_EQ(0, lauf.process());
        EXPECT_EQ(ERFOLG, lauf.dokument());
        EXPECT_EQ(3u, lauf.gelesen.erklaerung()->getTeleNummer().size());
        EXPECT_EQ("L", lauf.gelesen.request->options().empfaengerArt);
        EXPECT_EQ(c.empfaenger, lauf.gelesen.request->options().empfaenger);
        EXPECT_EQ((LogLine{1, "Beende Verarbeitung von " + std::string(c.datenart) + "-Verarbeitung"}),
                  lauf.host.log().back());

        // Errors let the enrichment and the last step run.
        RegelwerkLauf fehlerhaft(c.datei, c.datenart);
        // The 2 selects the second participant and comes back in the expected document as
        // Untersachbereich 2 and as the @2 in the message.
        fehlerhaft.setze(STEUERNUMMER_ZWEITER, FALSCHE_PRUEFZIFFER, 2);
        EXPECT_EQ(610001002, fehlerhaft.process());
        EXPECT_EQ(erwartet, fehlerhaft.dokument());
        EXPECT_EQ(3u, fehlerhaft.gelesen.erklaerung()->getTeleNummer().size());
        EXPECT_EQ(c.empfaenger, fehlerhaft.gelesen.request->options().empfaenger);
    }
}

TEST(GewStProcessingStepsMitRegelwerk, OneFormalErrorYieldsExactlyThatFinding) {
    RegelwerkLauf lauf("gewst2018_zws.xml", "GewSt");
    // The text has the form TT.MM.JJJJ, but there is no 32nd day. setze is called without usb
    // here, so the expected document has no Untersachbereich line.
    lauf.setze("4002103", "32.04.2005");
    EXPECT_EQ(610001002, lauf.process());
    EXPECT_EQ(fehlerDokument({
                  "<Nutzdatenticket>GEWST2018-000042</Nutzdatenticket>",
                  "<Feldidentifikator>4002103</Feldidentifikator>",
                  "<Mehrfachzeilenindex>1</Mehrfachzeilenindex>",
                  "<LfdNrVordruck>1</LfdNrVordruck>",
                  "<RegelName>formalePruefung</RegelName>",
                  "<FachlicheFehlerId>datumFormatFalsch</FachlicheFehlerId>",
                  "<Text>Das Datum im Feld '$4002103/1.1$' ist nicht gültig. (Erforderliches Format: "
                  "TT.MM.JJJJ).</Text>",
              }),
              lauf.dokument());
    EXPECT_EQ(1u, lauf.collector.getFehlerAnzahl());
}

TEST(GewStProcessingStepsMitRegelwerk, AMissingSenderNameIsAFindingOfTheEnvelopeRules) {
    std::string text = beispiel("gewst2018_zws.xml");
    const std::string absName = "<AbsName>Steuerberatung Berger</AbsName>";
    // Guards the erase below: if the sample no longer held this text, find would give npos and
    // erase would throw out_of_range.
    ASSERT_NE(std::string::npos, text.find(absName));
    text.erase(text.find(absName), absName.size());
    RegelwerkLauf lauf("gewst2018_zws.xml", "GewSt", text);
    EXPECT_EQ(610001002, lauf.process());
    // The placeholder of the message names the field in the declaration's short form.
    EXPECT_EQ(fehlerDokument({
                  "<Nutzdatenticket>GEWST2018-000042</Nutzdatenticket>",
                  "<Feldidentifikator>AbsName</Feldidentifikator>",
                  "<Mehrfachzeilenindex>1</Mehrfachzeilenindex>",
                  "<LfdNrVordruck>1</LfdNrVordruck>",
                  "<RegelName>/Vorsatzdat/Vorsatzdaten/Vorsatzdaten_AbsName_Pflichtfeld_kavo</RegelName>",
                  "<FachlicheFehlerId>10100</FachlicheFehlerId>",
                  "<Text>Der Absendername muss im Feld $AbsName/1.1$ angegeben werden.</Text>",
              }),
              lauf.dokument());
}

TEST(GewStProcessingStepsMitRegelwerk, AFirstPagePrintChecksOnlyTheFirstPageFieldsOfGewSt1A) {
    std::vector<std::string> pfade;
    for (const OXAIdentifier& feld : kavo::oxa2::collectErsteSeiteFelder(*regelwerk().getMetaDatenart())) {
        pfade.push_back(feld.getName() + " " + kavo::oxa2::getKurzform(feld));
    }
    // Lists path and short form of the fields that a first-page print checks. Both carry the index
    // 0.0, and 4031727 is not among them, which the run below relies on.
    EXPECT_EQ((std::vector<std::string>{"/GewSt1A/Allgemeine_Angaben/4001507 4001507/0.0",
                                        "/GewSt1A/Unterschrift/4002002 4002002/0.0"}),
              pfade);
    // A faulty field that is not on the first page is not checked.
    RegelwerkLauf lauf("gewst2018_nds.xml", "GewSt");
    lauf.setze(STEUERNUMMER_ZWEITER, FALSCHE_PRUEFZIFFER, 2);
    // The same wrong check digit gives 610001002 in a full run; with this option the run ends with
    // 0. Only the first-page option is set, so no PDF name is asked for.
    lauf.gelesen.request->options().ersteSeiteDruck = true;
    EXPECT_EQ(0, lauf.process());
    EXPECT_EQ(ERFOLG, lauf.dokument());
    // A faulty first-page field is found.
    RegelwerkLauf fehlerhaft("gewst2018_nds.xml", "GewSt");
    fehlerhaft.gelesen.request->options().ersteSeiteDruck = true;
    fehlerhaft.setze("4001507", "X");
    EXPECT_EQ(610001002, fehlerhaft.process());
    // ASSERT, since the next line reads the first finding and must not do so on an empty
    // collector.
    ASSERT_EQ(1u, fehlerhaft.collector.getFehlerAnzahl());
    EXPECT_EQ("4001507", fehlerhaft.collector.getFehler(0).feldidentifikator);
}

}  // namespace

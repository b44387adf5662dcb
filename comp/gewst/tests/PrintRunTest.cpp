/*
 * Runs the print path of the data processing service, from choosing the template to the finished
 * PDF. A test makes a service, has it read the sample into a print request and calls print with an
 * engine: a recording one where file names, codes and exceptions matter, the real one where the
 * PDF is examined with pdftotext and qpdf. The request must be read before it is printed. The
 * host's settings and log are shared by all steps of a test, so a template set there stays in
 * force for later runs, and the log is emptied before the run whose messages are compared.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>

#include "PdfPrintEngine.h"
#include "gewst/Druckvorlage.h"
#include "gewst/GewStDataProcessingService.h"
#include "gewst/PluginKonstanten.h"
#include "gewst/ValidatorInstanz.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/print/PrintUtils.h"
#include "kavooxa2/testhilfen/HostUmgebung.h"
#include "print2/PrintException.h"
#include "standin/ProcessingObjects.h"

namespace kavo::oxa2 {
namespace {

namespace fs = std::filesystem;
namespace iface = kavo::plugin2::iface;
using plugin2::standin::ProcessingRequest;

// Binary mode keeps the bytes unchanged, which the comparison with the unpacked template needs. A
// file that cannot be opened gives an empty string, not an error.
std::string lies(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
}

// The output of a command (the PDF tools of the tests).
std::string ausgabe(const std::string& befehl) {
    std::string text;
    FILE* rohr = popen(befehl.c_str(), "r");
    // A failed popen gives an empty text, and the exit status of a command is not looked at
    // either. The tests judge a tool by its output alone.
    if (rohr == nullptr) return text;
    char puffer[4096];
    // Appends exactly the n bytes read, since fread puts no terminator into the buffer. Reading
    // ends at the first call that delivers 0 bytes.
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, rohr)) > 0;) text.append(puffer, n);
    pclose(rohr);
    return text;
}

// The "-" sends the text to standard output, and error messages are mixed into it. The path stands
// in single quotes, so it must not contain one itself.
std::string pdfText(const std::string& pdf) { return ausgabe("pdftotext -layout '" + pdf + "' - 2>&1"); }

// Records what the print run hands to the engine; answers by a list of codes
// (0 when it runs out) or throws at a given call.
class AufzeichnendeEngine : public print2::IPrintEngine {
public:
    int createPdf(iface::IProcessingRequest*, iface::IPrintDaten* daten, print2::ObjectFactory* factory,
                  const std::string& vorlage, bool mehrere, int, int) override {
        // The name is recorded before anything can throw. dateien.size() is therefore the number
        // of the current call, counted from 1, and a call that throws is on record too.
        dateien.push_back(daten->getPdfDateiname());
        indizes.push_back(daten->getIndex());
        vorlagen.push_back(vorlage);
        // This flag and registriert are overwritten by each call, so after a run they describe the
        // last block.
        mehrereBloecke = mehrere;
        registriert = factory != nullptr && factory->isRegistered("GewStVorbereitung") &&
                      factory->isRegistered("Bedingung_fuerFABestimmt");
        if (static_cast<int>(dateien.size()) == wirftBei) throw print2::PrintException("kaputt", "x", 1);
        if (static_cast<int>(dateien.size()) == erschoepftBei) throw std::bad_alloc();
        // Codes are assigned by call: with {0, 610501103} the first call gives 0, the second has i
        // = 1 and gives 610501103, and a third would give 0 again.
        const std::size_t i = dateien.size() - 1;
        return i < codes.size() ? codes[i] : 0;
    }
    std::vector<std::string> dateien;
    std::vector<int> indizes;
    std::vector<std::string> vorlagen;
    std::vector<int> codes;
    // Both numbers count calls from 1. The default 0 never matches, because the first call has
    // already recorded its file name.
    int wirftBei = 0;
    int erschoepftBei = 0;
    bool mehrereBloecke = false;
    bool registriert = false;
};

// Gives each test a directory of its own for PDFs and templates, so that a test can also check
// what was left in it.
class PrintRunTest : public test::HostUmgebung {
protected:
    // The base class comes first, as the host is used right after it. Process id and test name
    // keep parallel runs apart.
    void SetUp() override {
        HostUmgebung::SetUp();
        host.settings().set("schema.version", "11");
        verzeichnis = fs::temp_directory_path() / ("kavo_druck_" + std::to_string(getpid()) + "_" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left; files from it would
        // upset the tests that count directory entries.
        fs::remove_all(verzeichnis);
        fs::create_directories(verzeichnis);
    }
    void TearDown() override {
        fs::remove_all(verzeichnis);
        HostUmgebung::TearDown();
    }

    // With gewst = false the service has no built-in template: null data, length 0 and the empty
    // descriptor. The service takes ownership of the context made here.
    std::unique_ptr<gewst::GewStDataProcessingService> dienst(bool gewst = true) {
        return std::make_unique<gewst::GewStDataProcessingService>(
            std::unique_ptr<iface::IPluginContext>(host.createContext()), *gewst::getValidatorInstance(),
            gewst ? gewst::DRUCKVORLAGE_DATEI.daten : nullptr, gewst ? gewst::DRUCKVORLAGE_DATEI.komprimiert : 0,
            gewst ? gewst::DRUCKVORLAGE_GEWST : gewst::DRUCKVORLAGE_LEER);
    }

    // The sample read into a print request for `pdf`; with `tickets` the
    // block is repeated under each ticket.
    std::unique_ptr<ProcessingRequest> anfrage(gewst::GewStDataProcessingService& service, const std::string& pdf,
                                               const std::vector<std::string>& tickets = {}) {
        auto request = std::make_unique<ProcessingRequest>(lies(std::string(KAVO_EXAMPLES_DIR) + "/gewst2018_zws.xml"));
        request->options().datenart = "GewSt";
        request->options().druck = true;
        request->options().pdfDateiname = pdf;
        EXPECT_EQ(0, service.readZws(request.get(), nullptr));
        // Without tickets the list stays as readZws built it. With tickets it is replaced by
        // copies of its first block, one per ticket.
        if (!tickets.empty()) {
            auto* liste = dynamic_cast<OXANutzdatenListe*>(request->getNutzdaten());
            const auto* erkl = dynamic_cast<const OXAErklDaten*>(liste->getNutzdatenblock(0));
            auto neu = std::make_unique<OXANutzdatenListe>();
            for (const std::string& ticket : tickets) {
                // Each ticket needs a separate copy, since setNutzdatenTicket changes the block
                // itself.
                boost::shared_ptr<OXAErklDaten> block(new OXAErklDaten(*erkl));
                block->setNutzdatenTicket(ticket);
                neu->add(block);
            }
            // Only now may the old list be replaced, because erkl points into it and the copies
            // are complete. release() hands the new list over to the request.
            request->setNutzdaten(neu.release());
        }
        return request;
    }

    std::string pfad(const std::string& name) const { return (verzeichnis / name).string(); }

    fs::path verzeichnis;
};

TEST_F(PrintRunTest, TheBuiltInTemplateInflatesToItsFileAndDescriptor) {
    std::string vorlage;
    leereLog();
    EXPECT_TRUE(PrintUtils::getPageDescription(context.get(), gewst::DRUCKVORLAGE_DATEI.daten,
                                               gewst::DRUCKVORLAGE_DATEI.komprimiert, gewst::DRUCKVORLAGE_GEWST,
                                               vorlage));
    // The unpacked text must equal the template file byte for byte. The two checks after it tie
    // the unpacked size in the file's entry, the size in the descriptor and the real length to one
    // value.
    EXPECT_EQ(lies(KAVO_DRUCKVORLAGE), vorlage);
    EXPECT_EQ(gewst::DRUCKVORLAGE_DATEI.entpackt, gewst::DRUCKVORLAGE_GEWST.groesse);
    EXPECT_EQ(vorlage.size(), gewst::DRUCKVORLAGE_GEWST.groesse);
    EXPECT_EQ("2018_20.xml*2.4", PrintUtils::getDruckvorlageInformation(gewst::DRUCKVORLAGE_GEWST));

    // Without a template (GewStDueQPX_2018) nothing inflates: false, empty,
    // and no success reported.
    leereLog();
    // vorlage still holds the template from above, so the empty string afterwards shows that a
    // failure clears the caller's text.
    EXPECT_FALSE(PrintUtils::getPageDescription(context.get(), nullptr, 0, gewst::DRUCKVORLAGE_LEER, vorlage));
    EXPECT_EQ("", vorlage);
    ASSERT_EQ(1u, logTexte(4).size());
    EXPECT_EQ(0u, logTexte(4)[0].find("Die eingebaute Druckvorlage konnte nicht entpackt werden"));
    // A damaged stream fails the same way.
    const std::vector<unsigned char> kaputt(gewst::DRUCKVORLAGE_DATEI.daten, gewst::DRUCKVORLAGE_DATEI.daten + 100);
    EXPECT_FALSE(PrintUtils::getPageDescription(context.get(), kaputt.data(), 100, gewst::DRUCKVORLAGE_GEWST, vorlage));
    EXPECT_EQ("", vorlage);
}

// Three forms of the setting are tried: text with an XML preamble is used directly, text without
// one is taken as a file path, and if there is no such file the text itself becomes the template.
// No built-in data is passed, so the result can only come from the setting.
TEST_F(PrintRunTest, AnExternalTemplateAsTextOrFile) {
    std::string vorlage;
    host.settings().set("druck.vorlage", "<?xml version=\"1.0\"?><kavoprint/>");
    EXPECT_TRUE(PrintUtils::getPageDescription(context.get(), nullptr, 0, gewst::DRUCKVORLAGE_GEWST, vorlage));
    EXPECT_EQ("<?xml version=\"1.0\"?><kavoprint/>", vorlage);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(pfad("vorlage.xml")) << "<kavoprint>aus der Datei</kavoprint>";
    host.settings().set("druck.vorlage", pfad("vorlage.xml"));
    leereLog();
    EXPECT_TRUE(PrintUtils::getPageDescription(context.get(), nullptr, 0, gewst::DRUCKVORLAGE_GEWST, vorlage));
    EXPECT_EQ("<kavoprint>aus der Datei</kavoprint>", vorlage);
    EXPECT_EQ((std::vector<std::string>{"Die in den Einstellungen uebergebene Druckvorlage enthaelt keine "
                                        "XML-Praeambel. Interpretiere sie als Dateipfad.",
                                        "kavo::oxa2::PrintUtils::getPageDescription  Externe Druckvorlage verwendet"}),
              logTexte(2));
    // Succeeds although this is neither XML nor a file: the text is not checked at this point.
    host.settings().set("druck.vorlage", "kein XML und keine Datei");
    EXPECT_TRUE(PrintUtils::getPageDescription(context.get(), nullptr, 0, gewst::DRUCKVORLAGE_GEWST, vorlage));
    EXPECT_EQ("kein XML und keine Datei", vorlage);
}

// Runs the service with lists of blocks and looks at the file names the engine receives. "%t" is
// replaced by the ticket; without it, several blocks get "_" and the ticket before the extension,
// so erkl.pdf becomes erkl_T1.pdf and erkl_T2.pdf. A single block keeps the plain name. The first
// code other than 0 ends the run and is its result, so T3 never reaches the engine.
TEST_F(PrintRunTest, BlocksFileNamesAndTheFirstFailure) {
    auto service = dienst();
    struct Fall {
        std::string pdf;
        std::vector<std::string> tickets;
        std::vector<int> codes;
        int ergebnis;
        std::vector<std::string> dateien;
    };
    const Fall faelle[] = {
        {pfad("erkl.pdf"), {}, {}, 0, {pfad("erkl.pdf")}},
        {pfad("erkl_%t.pdf"), {"T1", "T2"}, {}, 0, {pfad("erkl_T1.pdf"), pfad("erkl_T2.pdf")}},
        {pfad("erkl.pdf"), {"T1", "T2"}, {}, 0, {pfad("erkl_T1.pdf"), pfad("erkl_T2.pdf")}},
        {pfad("erkl.pdf"), {"T1", "T2", "T3"}, {0, 610501103}, 610501103, {pfad("erkl_T1.pdf"), pfad("erkl_T2.pdf")}},
        // Checked before any file name is made, also without a processing run.
        {pfad("erkl_%t.pdf"), {"T1", "../weg"}, {}, 610501004, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.pdf + " " + std::to_string(fall.tickets.size()));
        // Request and engine are new for each case, so no recorded name carries over; the service
        // is the same for all.
        auto request = anfrage(*service, fall.pdf, fall.tickets);
        AufzeichnendeEngine engine;
        engine.codes = fall.codes;
        EXPECT_EQ(fall.ergebnis, service->print(request.get(), &host.hostServices(), &engine));
        EXPECT_EQ(fall.dateien, engine.dateien);
        // The case with the refused ticket never reaches the engine: its flags keep their defaults
        // and vorlagen has no front element.
        if (!engine.dateien.empty()) {
            EXPECT_TRUE(engine.registriert);
            EXPECT_EQ(fall.tickets.size() > 1, engine.mehrereBloecke);
            EXPECT_EQ(lies(KAVO_DRUCKVORLAGE), engine.vorlagen.front());
        }
    }
}

// Uses one request for three runs: an exception from the engine, memory running out, and a list
// without blocks. Each has its own result, and the exceptions do not leave print.
TEST_F(PrintRunTest, RunLogAndCodesOfEmptyListsAndExceptions) {
    auto service = dienst();
    auto request = anfrage(*service, pfad("erkl.pdf"), {"T1", "T2"});
    AufzeichnendeEngine wirft;
    wirft.wirftBei = 1;
    leereLog();
    EXPECT_EQ(610001001, service->print(request.get(), &host.hostServices(), &wirft));
    // Two blocks were waiting, but the exception in the first call ends the run, so only one name
    // is recorded.
    EXPECT_EQ(1u, wirft.dateien.size());
    // No template set is no fault: the exception is the only complaint.
    EXPECT_EQ((std::vector<std::string>{"Es wurde eine Ausnahme beim Druck erzeugt und gefangen: kaputt (x:1)"}),
              logTexte(4));

    // Former fault: out of memory was answered as data not in the expected
    // format (610001001), a fault of the declaration.
    AufzeichnendeEngine erschoepft;
    erschoepft.erschoepftBei = 1;
    leereLog();
    EXPECT_EQ(610001032, service->print(request.get(), &host.hostServices(), &erschoepft));
    EXPECT_EQ((std::vector<std::string>{"Nicht genuegend Arbeitsspeicher beim Druck"}), logTexte(4));

    // Replaces the two blocks by an empty list. Printing nothing counts as success: code 0, no
    // call of the engine, and the opening and closing messages are still logged.
    request->setNutzdaten(new OXANutzdatenListe());
    AufzeichnendeEngine leer;
    leereLog();
    EXPECT_EQ(0, service->print(request.get(), &host.hostServices(), &leer));
    EXPECT_TRUE(leer.dateien.empty());
    const auto zeilen = logTexte(2);
    // Fatal, because size() - 2 would wrap around with fewer than two lines. Only the last two are
    // compared, so other messages may stand before them.
    ASSERT_GE(zeilen.size(), 2u);
    EXPECT_EQ("Beginne PDF-Erstellung von 0 Nutzdatenbloecken", zeilen[zeilen.size() - 2]);
    EXPECT_EQ("Beende PDF-Erstellung: Keine Fehler", zeilen.back());
}

TEST_F(PrintRunTest, TheSamplePrintsAsAReadablePdf) {
    auto service = dienst();
    auto request = anfrage(*service, pfad("erkl.pdf"));
    print2::PdfPrintEngine engine;
    ASSERT_EQ(0, service->print(request.get(), &host.hostServices(), &engine));
    EXPECT_EQ(std::vector<std::string>{pfad("erkl.pdf")}, engine.getWrittenFiles());
    // Searches for qpdf's success sentence. If the tool is not installed, the sentence is missing
    // and the check fails.
    EXPECT_NE(std::string::npos,
              ausgabe("qpdf --check '" + pfad("erkl.pdf") + "' 2>&1").find("No syntax or stream encoding errors"));
    const std::string text = pdfText(pfad("erkl.pdf"));
    // Each text is checked by itself, so one run reports all that are missing. They cover form
    // data as well as text added by the print run, such as the version line.
    for (const char* erwartet :
         {"Kaufmann & Söhne KG", "Kommanditgesellschaft", "185.000", "12.500", "Berger", "Thomas",
          "Steuernummer: 181/815/08155", "An das Finanzamt München", "Immobilien Sendling GbR", "(Zeile 2)",
          "Peter Kaufmann", "gedruckt mit KAVO-Print 2.4.0/kavoplugin_gewst2018 32.1.6", "Freizeichnungsdokument",
          "Großhandel mit Bürobedarf", "Nein (2)", "Ja (1)"}) {
        EXPECT_NE(std::string::npos, text.find(erwartet)) << erwartet;
    }
    EXPECT_EQ(std::string::npos, text.find("*** Entwurf ***"));
    // Nothing but the PDF is left in the directory.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(verzeichnis), fs::directory_iterator()));

    // Prints the same request again as a preview. The file of the first run, which had no draft
    // mark, is overwritten under the same name.
    request->options().vorschau = true;
    ASSERT_EQ(0, service->print(request.get(), &host.hostServices(), &engine));
    EXPECT_NE(std::string::npos, pdfText(pfad("erkl.pdf")).find("*** Entwurf ***"));
}

// The time of transmission is given as digits without separators and must appear in German
// notation: 20190305143000 becomes 05.03.2019 and 14:30:00. For a signed declaration the PDF also
// says that no signature is needed.
TEST_F(PrintRunTest, SignedAndTransmittedDeclarations) {
    auto service = dienst();
    auto request = anfrage(*service, pfad("erkl.pdf"));
    request->options().signiert = true;
    request->options().uebermittlungszeitpunkt = "20190305143000";
    print2::PdfPrintEngine engine;
    ASSERT_EQ(0, service->print(request.get(), &host.hostServices(), &engine));
    const std::string text = pdfText(pfad("erkl.pdf"));
    EXPECT_NE(std::string::npos, text.find("Authentifiziert übermittelt am 05.03.2019 um 14:30:00"));
    EXPECT_NE(std::string::npos, text.find("Ausgefertigt am 05.03.2019"));
    EXPECT_NE(std::string::npos, text.find("authentifiziert übermittelt. Eine Unterschrift ist nicht erforderlich."));
}

// First prints two blocks with the built-in template, then a single one with a template from the
// settings. The second part shows that the setting takes precedence, although this service has a
// built-in template.
TEST_F(PrintRunTest, TwoBlocksGiveTwoPdfsAndAnExternalTemplateIsUsed) {
    auto service = dienst();
    auto request = anfrage(*service, pfad("erkl_%t.pdf"), {"T-1", "T-2"});
    print2::PdfPrintEngine engine;
    ASSERT_EQ(0, service->print(request.get(), &host.hostServices(), &engine));
    EXPECT_EQ((std::vector<std::string>{pfad("erkl_T-1.pdf"), pfad("erkl_T-2.pdf")}), engine.getWrittenFiles());
    EXPECT_NE(std::string::npos, pdfText(pfad("erkl_T-2.pdf")).find("Kaufmann & Söhne KG"));

    std::ofstream(pfad("eigene.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kavoprint><konfiguration name=\"client\">"
           "<komponente klasse=\"ErklIteratorAttendant\"/></konfiguration><fixation klasse=\"GewStVorbereitung\">"
           "<variable name=\"feldid.stpfl1.nachname\" wert=\"4000101\"/></fixation>"
           "<dokument><text>Eigene Vorlage für ${export.steuernamen} – 100 €</text><text>Zeichen 中</text>"
           "</dokument></kavoprint>";
    // Has to be set after the first run, which is meant to use the built-in template.
    host.settings().set("druck.vorlage", pfad("eigene.xml"));
    auto einzeln = anfrage(*service, pfad("eigen.pdf"));
    leereLog();
    ASSERT_EQ(0, service->print(einzeln.get(), &host.hostServices(), &engine));
    const std::string text = pdfText(pfad("eigen.pdf"));
    EXPECT_NE(std::string::npos, text.find("Eigene Vorlage für Kaufmann & Söhne KG – 100 €"));
    // The font encoding has the umlauts, the dash and the euro sign, but not the Chinese
    // character. That one is printed as "?", and a single message names the count and the text
    // concerned.
    EXPECT_NE(std::string::npos, text.find("Zeichen ?"));
    EXPECT_EQ(std::vector<std::string>{"kavoprint: 1 Zeichen ausserhalb der Schriftkodierung werden als ? gedruckt: "
                                       "Zeichen 中"},
              logTexte(3));
}

// Four runs with unusable templates share one engine. Three fail with the code for an invalid
// template: none at all, one with a document type that declares an external entity, and one whose
// elements are not closed.
TEST_F(PrintRunTest, TheEngineRefusesEmptyAndHostileTemplates) {
    auto service = dienst(false);
    auto request = anfrage(*service, pfad("leer.pdf"));
    print2::PdfPrintEngine engine;
    leereLog();
    EXPECT_EQ(print2::PRINT_RC_VORLAGE_UNGUELTIG, service->print(request.get(), &host.hostServices(), &engine));
    EXPECT_FALSE(fs::exists(pfad("leer.pdf")));

    std::ofstream(pfad("boese.xml"))
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE kavoprint [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
           "<kavoprint><dokument><text>&x;</text></dokument></kavoprint>";
    host.settings().set("druck.vorlage", pfad("boese.xml"));
    EXPECT_EQ(print2::PRINT_RC_VORLAGE_UNGUELTIG, service->print(request.get(), &host.hostServices(), &engine));
    host.settings().set("druck.vorlage", "<?xml version=\"1.0\"?><kavoprint><dokument>");
    EXPECT_EQ(print2::PRINT_RC_VORLAGE_UNGUELTIG, service->print(request.get(), &host.hostServices(), &engine));
    // This template is well-formed but names a component class that the engine does not know,
    // which has a code of its own.
    host.settings().set("druck.vorlage",
                        "<?xml version=\"1.0\"?><kavoprint><konfiguration name=\"client\"><komponente "
                        "klasse=\"Unbekannt\"/></konfiguration></kavoprint>");
    EXPECT_EQ(print2::PRINT_RC_KLASSE_UNBEKANNT, service->print(request.get(), &host.hostServices(), &engine));
    // The engine is the same for all four runs, so an empty list means that none of them wrote a
    // PDF.
    EXPECT_TRUE(engine.getWrittenFiles().empty());
    EXPECT_EQ(0, std::distance(fs::directory_iterator(verzeichnis), fs::directory_iterator()) - 1)
        << "only the hostile template itself";
}

}  // namespace
}  // namespace kavo::oxa2

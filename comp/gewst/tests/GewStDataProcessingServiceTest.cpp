/*
 * Drives the data processing service through reading, writing, checking and printing, and compares
 * return codes, documents and log lines with fixed expectations. An example file's text becomes a
 * request, a reader fills its data list, and process or writeNds then works on that same request.
 * The fixture shares one host log and one service within a test, so the log has to be cleared
 * before lines are compared. Refusals come back as codes of their own, while unexpected failures
 * all end in 610001032 and an error line naming the method.
 */
#include "gewst/GewStDataProcessingService.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gewst/PluginKonstanten.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/testhilfen/StepTestHost.h"
#include "kavooxa2/testhilfen/TestMetadaten.h"
#include "kavooxa2/testhilfen/ValidatorDoubles.h"
#include "standin/ProcessingObjects.h"

namespace kavo::gewst {
namespace {

using kavo::oxa2::test::TestMetadaten;
using kavo::oxa2::testing::AufzeichnenderValidator;
using kavo::plugin2::standin::LogLine;
using kavo::plugin2::standin::ProcessingRequest;
namespace iface = kavo::plugin2::iface;

// Binary mode keeps the line ends of the sample as they are on disk. A missing file only records a
// failed expectation and yields an empty string, so the test goes on and may report follow-up
// failures.
std::string beispiel(const std::string& name) {
    std::ifstream datei(std::string(KAVO_TEST_DATA_DIR) + "/../../../../examples/" + name, std::ios::binary);
    EXPECT_TRUE(datei.good()) << name;
    return std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
}

// Compared byte for byte, so the CRLF line ends, the tabs and the absence of a line break after
// the last tag are part of the expectation.
const std::string ERFOLG =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n"
    "\t<Erfolg/>\r\n"
    "</KavoBearbeiteVorgang>";

// An earlier run's document with one error.
const std::string MIT_FEHLER =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n"
    "\t<FehlerRegelpruefung>\r\n"
    "\t\t<Nutzdatenticket>T0</Nutzdatenticket>\r\n"
    "\t\t<FachlicheFehlerId>10421</FachlicheFehlerId>\r\n"
    "\t\t<Text>Die Versionsnummer des Datensatzes fehlt.</Text>\r\n"
    "\t</FehlerRegelpruefung>\r\n"
    "</KavoBearbeiteVorgang>";

class GewStDataProcessingServiceTest : public ::testing::Test {
protected:
    // The schema version is set in the body, after the service has been built. The written NDS
    // header is expected to show the same 11.
    GewStDataProcessingServiceTest()
        : service(std::unique_ptr<iface::IPluginContext>(host.environment().createContext()), validator, nullptr, 0,
                  DRUCKVORLAGE_LEER) {
        host.settings().set("schema.version", "11");
    }

    // The sample declaration read into a new request of the data kind.
    std::unique_ptr<ProcessingRequest> gelesen(const std::string& datei, const std::string& datenart = "GewSt") {
        std::unique_ptr<ProcessingRequest> request(new ProcessingRequest(beispiel(datei)));
        request->options().datenart = datenart;
        // The file name picks the reader: "gewst2018_nds.xml" goes to readNds, and a name without
        // "nds" goes to readZws.
        const bool nds = datei.find("nds") != std::string::npos;
        EXPECT_EQ(0, nds ? service.readNds(request.get(), nullptr) : service.readZws(request.get(), nullptr));
        // Drops what reading has logged, so that a test sees only the lines of its own calls; the
        // pipeline test relies on this when it takes the first log line.
        host.clearLog();
        return request;
    }

    // Filters the host's log down to level 4, the level at which the service reports its failures,
    // and keeps the order. The result is a copy and survives a later clearLog.
    std::vector<LogLine> fehlerLog() {
        std::vector<LogLine> zeilen;
        for (const LogLine& zeile : host.log()) {
            if (zeile.level == 4) zeilen.push_back(zeile);
        }
        return zeilen;
    }

    // Members are built in the order of declaration. The service's constructor uses the host and
    // the validator, so both must stay above it; being destroyed in reverse order, they also
    // outlive it.
    kavo::oxa2::testing::StepTestHost host;
    AufzeichnenderValidator validator{&TestMetadaten::gewSt2018()};
    GewStDataProcessingService service;
};

// The third case feeds ZWS text to the NDS reader and expects the reader's own code to come
// through the service unchanged, not the general 610001032.
TEST_F(GewStDataProcessingServiceTest, ReadsBothFormsIntoTheRequestAndPassesTheReadersCodes) {
    struct Fall {
        const char* datei;
        bool nds;
        int rc;
    };
    const Fall faelle[] = {
        {"gewst2018_zws.xml", false, 0},
        {"gewst2018_nds.xml", true, 0},
        // ZWS fields stand outside any Vordruck: the NDS reader refuses them.
        {"gewst2018_zws.xml", true, 610301006},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.datei) + (fall.nds ? " as NDS" : " as ZWS"));
        ProcessingRequest request(beispiel(fall.datei));
        EXPECT_EQ(fall.rc, fall.nds ? service.readNds(&request, nullptr) : service.readZws(&request, nullptr));
        // A cast from a null pointer gives null, so a refused request without a list is handled
        // here too. After a refusal there must be neither a list of one entry nor a source area.
        const auto* liste = dynamic_cast<const kavo::oxa2::OXANutzdatenListe*>(request.getNutzdaten());
        EXPECT_EQ(fall.rc == 0, liste != nullptr && liste->size() == 1);
        EXPECT_EQ(fall.rc == 0, request.hasQuellBereich());
    }
}

// Both host arguments are null, and the call must still succeed and leave its text in the request.
TEST_F(GewStDataProcessingServiceTest, WritesNdsWithoutTheVorsatzdatFormIgnoringTheHostArguments) {
    const auto request = gelesen("gewst2018_zws.xml");
    EXPECT_EQ(0, service.writeNds(request.get(), nullptr, nullptr));
    ASSERT_TRUE(request->hasNdsText());
    const std::string& nds = request->getNdsText();
    // Position 0 means that the text starts directly with the data block, with no XML declaration
    // in front of it.
    EXPECT_EQ(0u, nds.find("<Nutzdatenblock>\r\n\t<NutzdatenHeader version=\"11\">")) << nds;
    EXPECT_NE(std::string::npos, nds.find("<Vordruck lfdNr=\"1\" name=\"GewSt1A\">"));
    EXPECT_EQ(std::string::npos, nds.find("Vorsatzdat"));

    // Written back and read again as NDS, the declaration holds the same values.
    ProcessingRequest wieder(nds);
    EXPECT_EQ(0, service.readNds(&wieder, nullptr));
    const auto* vorher = dynamic_cast<const kavo::oxa2::OXANutzdatenListe*>(request->getNutzdaten());
    const auto* nachher = dynamic_cast<const kavo::oxa2::OXANutzdatenListe*>(wieder.getNutzdaten());
    // Stops the test before the lists are used, since either cast gives null if reading left no
    // list of this type.
    ASSERT_TRUE(vorher != nullptr && nachher != nullptr);
    EXPECT_EQ(dynamic_cast<const kavo::oxa2::OXAErklDaten*>(vorher->getNutzdatenblock(0))->getWerte(),
              dynamic_cast<const kavo::oxa2::OXAErklDaten*>(nachher->getNutzdatenblock(0))->getWerte());
}

// A run that ends with 0 turns an empty document into the success document, but adds no success
// mark to one that already holds findings. A run that ends with 610001017 leaves even an empty
// document empty.
TEST_F(GewStDataProcessingServiceTest, ProcessWritesTheResultDocumentOnlyWhenTheRunMayGoOn) {
    struct Fall {
        const char* name;
        bool gelesen;  // false: a request without a data list
        std::string eingang;
        int rc;
        std::string ausgang;
    };
    const Fall faelle[] = {
        {"clean declaration, no document yet", true, "", 0, ERFOLG},
        {"an earlier document's findings are kept", true, MIT_FEHLER, 0, MIT_FEHLER},
        // No data list: the request checks stop the run; the host's text
        // stays byte for byte.
        {"ending code", false, MIT_FEHLER, 610001017, MIT_FEHLER},
        {"ending code, empty document", false, "", 610001017, ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::unique_ptr<ProcessingRequest> request =
            fall.gelesen ? gelesen("gewst2018_zws.xml") : std::unique_ptr<ProcessingRequest>(new ProcessingRequest());
        // The request built without gelesen has no data kind yet; for the others this repeats the
        // value already set.
        request->options().datenart = "GewSt";
        std::string dokument = fall.eingang;
        // A value that is not empty at the start shows that process really clears the text.
        std::string freitext = "vorher";
        EXPECT_EQ(fall.rc, service.process(request.get(), &host.environment().hostServices(),
                                           &host.environment().messageTexts(), dokument, freitext));
        EXPECT_EQ(fall.ausgang, dokument);
        // The free text is set whatever the code.
        EXPECT_EQ("", freitext);
    }
}

TEST_F(GewStDataProcessingServiceTest, CheckAfterCheckGivesWhatAFreshServiceGives) {
    // The service keeps what the metadata says about fields from call to
    // call: every check, the log included, is that of a service of its own.
    struct Lauf {
        int rcLesen;
        int rc;
        std::string dokument;
        std::vector<LogLine> log;
    };
    // Reads and processes one text on the given service. The log is cleared before reading, so the
    // reader's lines are compared too, and process runs even after a failed read so that its code
    // is recorded as well.
    const auto pruefe = [this](GewStDataProcessingService& s, const std::string& text, bool nds) {
        Lauf lauf;
        host.clearLog();
        ProcessingRequest request(text);
        request.options().datenart = "GewSt";
        lauf.rcLesen = nds ? s.readNds(&request, nullptr) : s.readZws(&request, nullptr);
        std::string freitext;
        lauf.rc = s.process(&request, &host.environment().hostServices(), &host.environment().messageTexts(),
                            lauf.dokument, freitext);
        lauf.log = host.log();
        return lauf;
    };
    const std::string zws = beispiel("gewst2018_zws.xml");
    std::string unbekannt = zws;
    // Replacing zero characters inserts the extra field in front of field 4000402 and overwrites
    // nothing. If the sample lost that field, find would give npos and replace would throw
    // std::out_of_range.
    unbekannt.replace(unbekannt.find("<Feld nr=\"4000402\""), 0,
                      "<Feld nr=\"4999999\" lfdNr=\"1\" index=\"1\" wert=\"x\"/>");
    const std::pair<std::string, bool> texte[] = {{zws, false},
                                                  {beispiel("gewst2018_nds.xml"), true},
                                                  {beispiel("gewst2018_zws_fehlerhaft.xml"), false},
                                                  {unbekannt, false}};
    // In the first round the shared service meets each text after the ones before it; in the
    // second it has already seen all four. A result that depends on earlier calls would show up in
    // either.
    for (int runde = 0; runde < 2; ++runde) {
        for (const auto& [text, nds] : texte) {
            SCOPED_TRACE(std::to_string(runde) + (nds ? " NDS" : " ZWS") + " " + std::to_string(text.size()));
            // Built anew for each text, so nothing kept from an earlier text can reach the
            // expected result. Both services log to the same host, which is why pruefe copies the
            // log before the other one runs.
            GewStDataProcessingService frisch(
                std::unique_ptr<iface::IPluginContext>(host.environment().createContext()), validator, nullptr, 0,
                DRUCKVORLAGE_LEER);
            const Lauf erwartet = pruefe(frisch, text, nds);
            const Lauf lauf = pruefe(service, text, nds);
            EXPECT_EQ(erwartet.rcLesen, lauf.rcLesen);
            EXPECT_EQ(erwartet.rc, lauf.rc);
            EXPECT_EQ(erwartet.dokument, lauf.dokument);
            EXPECT_EQ(erwartet.log, lauf.log);
        }
    }
}

// The same NDS file is used for both kinds, so the differences in the log and in the receiver come
// from the data kind in the options and not from the data.
TEST_F(GewStDataProcessingServiceTest, RunsThePipelineOfTheOptionsDataKind) {
    for (const std::string datenart : {"GewSt", "GewStDueQPX"}) {
        SCOPED_TRACE(datenart);
        const auto request = gelesen("gewst2018_nds.xml", datenart);
        std::string dokument;
        std::string freitext;
        EXPECT_EQ(0, service.process(request.get(), &host.environment().hostServices(),
                                     &host.environment().messageTexts(), dokument, freitext));
        // The level 1 start line has to be the very first one. For "GewSt" it reads "Beginne
        // Verarbeitung von GewSt-Verarbeitung".
        EXPECT_EQ(LogLine({1, "Beginne Verarbeitung von " + datenart + "-Verarbeitung"}), host.log().front());
        // The receiver in the options ends up as "BY" for GewSt and "OP" for GewStDueQPX.
        EXPECT_EQ(datenart == "GewSt" ? "BY" : "OP", request->options().empfaenger);
    }
}

// The fixture's service has no PDF engine, yet a writable target passes with 0: process only
// checks the target and does not print. A path through a directory that does not exist ends with
// 610501004.
TEST_F(GewStDataProcessingServiceTest, APrintRequestNeedsAWritablePdfTarget) {
    struct Fall {
        std::string pdf;
        int rc;
    };
    const Fall faelle[] = {
        {::testing::TempDir() + "gewst_service_test.pdf", 0},
        {::testing::TempDir() + "kein/verzeichnis/gewst.pdf", 610501004},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.pdf);
        const auto request = gelesen("gewst2018_zws.xml");
        request->options().druck = true;
        request->options().pdfDateiname = fall.pdf;
        std::string dokument;
        std::string freitext;
        EXPECT_EQ(fall.rc, service.process(request.get(), &host.environment().hostServices(),
                                           &host.environment().messageTexts(), dokument, freitext));
        // The check leaves no file behind.
        EXPECT_FALSE(std::ifstream(fall.pdf).good());
    }
}

// An unexpected failure differs from a run that ends with a code of its own: the document and also
// the free text stay as the caller passed them, whereas the latter clears the free text.
TEST_F(GewStDataProcessingServiceTest, FailuresAreInternalErrorsThatLeaveTheHostsTexts) {
    struct Fall {
        const char* name;
        std::string eingang;
        bool mitAnfrage;
        std::string log;
    };
    const Fall faelle[] = {
        {"unreadable earlier document", "<KavoBearbeiteVorgang><Fehler", true,
         "Unerwarteter Fehler in kavo::gewst::GewStDataProcessingService::process: Fehler beim Einlesen des "
         "XML-Dokuments"},
        {"no request", ERFOLG, false,
         "Unerwarteter Fehler in kavo::gewst::GewStDataProcessingService::process: Keine Anfrage uebergeben"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Read for both cases, so the second differs by the null pointer passed to process and not
        // by a failed preparation.
        const auto request = gelesen("gewst2018_zws.xml");
        std::string dokument = fall.eingang;
        std::string freitext = "vorher";
        EXPECT_EQ(610001032,
                  service.process(fall.mitAnfrage ? request.get() : nullptr, &host.environment().hostServices(),
                                  &host.environment().messageTexts(), dokument, freitext));
        EXPECT_EQ(fall.eingang, dokument);
        EXPECT_EQ("vorher", freitext);
        // Calling back() on an empty vector is undefined, so the test must stop here if nothing
        // was logged.
        ASSERT_FALSE(fehlerLog().empty());
        EXPECT_EQ(fall.log, fehlerLog().back().text);
    }
    // Removes the lines left by the loop, because the comparison below expects exactly two errors,
    // one for each call, in call order.
    host.clearLog();
    EXPECT_EQ(610001032, service.readZws(nullptr, nullptr));
    EXPECT_EQ(610001032, service.writeNds(nullptr, nullptr, nullptr));
    EXPECT_EQ(
        (std::vector<LogLine>{
            {4, "Unerwarteter Fehler in kavo::gewst::GewStDataProcessingService::readZws: Keine Anfrage uebergeben"},
            {4,
             "Unerwarteter Fehler in kavo::gewst::GewStDataProcessingService::writeNds: Keine Anfrage "
             "uebergeben"}}),
        fehlerLog());
}

// A missing engine is reported by the return code and one error line; no exception reaches the
// caller.
TEST_F(GewStDataProcessingServiceTest, APrintWithoutEngineFailsLikeEveryUnexpectedFailure) {
    const auto request = gelesen("gewst2018_zws.xml");
    EXPECT_EQ(610001032, service.print(request.get(), &host.environment().hostServices(), nullptr));
    EXPECT_EQ((std::vector<LogLine>{
                  {4,
                   "Unerwarteter Fehler in kavo::gewst::GewStDataProcessingService::print: Keine PDF-Erstellung "
                   "uebergeben"}}),
              fehlerLog());
}

}  // namespace
}  // namespace kavo::gewst

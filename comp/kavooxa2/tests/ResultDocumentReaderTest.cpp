/*
 * Checks how ResultCollector::readResultDocument turns the text of a result document back into
 * errors and hints. Some tests write a document from a collector, read it and compare the
 * findings, while others read fixed texts or files from the test data directory. The reader is
 * given no host, yet its error message is expected in the log of the StepTestHost, which is
 * therefore created before the call. Documents that cannot be read end in an XmlError; an empty
 * text or a foreign root just gives no findings.
 */
#include "kavooxa2/ResultCollector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StepTestHost.h"
#include "standin/ProcessingObjects.h"

namespace {

using kavo::oxa2::Finding;
using kavo::oxa2::ResultCollector;
using kavo::oxa2::XmlError;
using kavo::plugin2::standin::LogLine;

// Copies the errors out by index, so one comparison covers their number, order and fields.
std::vector<Finding> fehlerOf(const ResultCollector& c) {
    std::vector<Finding> all;
    for (unsigned i = 0; i < c.getFehlerAnzahl(); ++i) all.push_back(c.getFehler(i));
    return all;
}
// Separate from fehlerOf, so that a hint read back as an error fails the comparison of both lists.
std::vector<Finding> hinweiseOf(const ResultCollector& c) {
    std::vector<Finding> all;
    for (unsigned i = 0; i < c.getHinweisAnzahl(); ++i) all.push_back(c.getHinweis(i));
    return all;
}

const Finding REGEL_FEHLER("T1", "4001502", "2", "1", "3", "PK-7", "/GewSt1A/R_40010", "40010", "Wert <fehlt> & mehr");
// Does not survive a round trip unchanged: its empty ticket is written as "-" and read back as
// that text.
const Finding NUMMERN_FEHLER("", "", "", "", "", "", "", "10421", "Die Versionsnummer fehlt.");
// A hint without a ticket has no ticket element and therefore comes back equal. Its text adds a
// letter outside ASCII.
const Finding HINWEIS("", "4000101", "1", "1", "", "", "/GewSt1A/R_H1", "90001", "Bitte prüfen");

// An empty text is accepted without an exception, although it is not well-formed XML.
TEST(ResultDocumentReader, AnEmptyTextGivesNoFindings) {
    const ResultCollector c = ResultCollector::readResultDocument("");
    EXPECT_EQ(0u, c.getFehlerAnzahl());
    EXPECT_EQ(0u, c.getHinweisAnzahl());
}

TEST(ResultDocumentReader, ADocumentWrittenIsReadBackAndWrittenAgainBeforeTheNewFindings) {
    kavo::oxa2::testing::StepTestHost host;
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector erster;
    erster.addFehler(REGEL_FEHLER);
    erster.addFehler(NUMMERN_FEHLER);
    erster.addHinweis(HINWEIS);
    const std::string dokument = kavo::oxa2::writeResultDocument(host.hostContext(), options, erster);

    ResultCollector zweiter = ResultCollector::readResultDocument(dokument);
    // Differs from the finding written in the ticket alone, so all other fields still have to
    // match.
    Finding mitStrich = NUMMERN_FEHLER;
    mitStrich.nutzdatenticket = "-";  // the document's stand-in for no ticket comes back as it stands
    EXPECT_EQ((std::vector<Finding>{REGEL_FEHLER, mitStrich}), fehlerOf(zweiter));
    EXPECT_EQ(std::vector<Finding>{HINWEIS}, hinweiseOf(zweiter));

    const Finding neu("T2", "", "", "", "", "", "", "6", "Das Copyright fehlt.");
    zweiter.addFehler(neu);
    // Built without any reading. If both collectors give the same document, the findings read back
    // behave like freshly added ones, the new error stands behind the old ones, and a ticket that
    // is already "-" is written unchanged.
    ResultCollector erwartet;
    erwartet.addFehler(REGEL_FEHLER);
    erwartet.addFehler(mitStrich);
    erwartet.addFehler(neu);
    erwartet.addHinweis(HINWEIS);
    EXPECT_EQ(kavo::oxa2::writeResultDocument(host.hostContext(), options, erwartet),
              kavo::oxa2::writeResultDocument(host.hostContext(), options, zweiter));
    // Neither writing nor a successful read may leave a line in the log.
    EXPECT_TRUE(host.log().empty());
}

// Former fault: behind a byte-order mark every range lay three bytes short
// ("xt>Feld l" for "Feld leer") and the ticket attribute was lost.
TEST(ResultDocumentReader, ADocumentStartingWithAByteOrderMarkIsReadAlike) {
    kavo::oxa2::testing::StepTestHost host;
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector erster;
    erster.addFehler(REGEL_FEHLER);
    erster.addHinweis(HINWEIS);
    const std::string dokument = kavo::oxa2::writeResultDocument(host.hostContext(), options, erster);
    // The same document without the mark serves as the reference for the comparison at the end.
    const ResultCollector ohne = ResultCollector::readResultDocument(dokument);
    const ResultCollector mit = ResultCollector::readResultDocument("\xEF\xBB\xBF" + dokument);
    EXPECT_EQ(std::vector<Finding>{REGEL_FEHLER}, fehlerOf(mit));
    EXPECT_EQ(std::vector<Finding>{HINWEIS}, hinweiseOf(mit));
    EXPECT_EQ(fehlerOf(ohne), fehlerOf(mit));
}

// Former bug (found by the fuzz target result_document): behind a byte-order
// mark every text was read three bytes too early, and the document written
// from such texts could not be read again.
TEST(ResultDocumentReader, ADocumentWithAByteOrderMarkIsReadAsItStands) {
    kavo::oxa2::testing::StepTestHost host;
    // Binary mode keeps the bytes as they are in the file, so no line end is converted and the
    // positions in the text stay true.
    std::ifstream datei(std::string(KAVO_TEST_DATA_DIR) + "/ergebnis_mit_bom.xml", std::ios::binary);
    // Without this check a missing file would be read as an empty text, which gives no findings
    // and hides the real cause.
    ASSERT_TRUE(datei.good());
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function.
    const std::string dokument((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    // Guards the test data: if an editor dropped the mark from the file, the test would pass
    // without testing anything.
    ASSERT_EQ(0, dokument.compare(0, 3, "\xEF\xBB\xBF"));

    const ResultCollector gelesen = ResultCollector::readResultDocument(dokument);
    const Finding erwartet("T0", "", "", "", "", "", "", "10421", "Die Versionsnummer des Datensatzes fehlt.");
    EXPECT_EQ(std::vector<Finding>{erwartet}, fehlerOf(gelesen));

    kavo::plugin2::standin::ProcessingOptions options;
    // A second round through writer and reader shows that the texts cut out of the first document
    // give a readable document again.
    const ResultCollector wieder =
        ResultCollector::readResultDocument(kavo::oxa2::writeResultDocument(host.hostContext(), options, gelesen));
    EXPECT_EQ(std::vector<Finding>{erwartet}, fehlerOf(wieder));
    EXPECT_TRUE(host.log().empty());
}

// A finding's text may carry the line breaks of a field value. Written as
// they are, they come back from this reader as they were; written as "&#13;"
// (as a fuzz run once showed) the document could not be read again.
TEST(ResultDocumentReader, LineBreaksInATextSurviveWritingAndReading) {
    kavo::oxa2::testing::StepTestHost host;
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector erster;
    // Holds CR LF, a single CR and a final LF. XML parsers normally turn the first two into LF, so
    // getting the same text back means that the reader does not pass on such normalised text.
    const Finding mitUmbruch("T1", "4000101", "1", "1", "", "", "formalePruefung", "40010",
                             "Zeile 1\r\nZeile 2\rZeile 3\n");
    erster.addFehler(mitUmbruch);
    const ResultCollector zweiter =
        ResultCollector::readResultDocument(kavo::oxa2::writeResultDocument(host.hostContext(), options, erster));
    EXPECT_EQ(std::vector<Finding>{mitUmbruch}, fehlerOf(zweiter));
}

// Former bug (found by the fuzz target result_document): the parser took a
// four-byte sequence above U+10FFFF inside a text, and every text behind it
// was cut out four bytes too early ("rId>2" for the id 20842).
TEST(ResultDocumentReader, ADocumentThatIsNoUtf8IsAnXmlError) {
    kavo::oxa2::testing::StepTestHost host;
    std::ifstream datei(std::string(KAVO_TEST_DATA_DIR) + "/ergebnis_kein_utf8.xml", std::ios::binary);
    ASSERT_TRUE(datei.good());
    const std::string dokument((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    // The bytes have to be refused as a whole; no collector with partly read findings comes back.
    EXPECT_THROW(ResultCollector::readResultDocument(dokument), XmlError);
    EXPECT_EQ((std::vector<LogLine>{{4, "Fehler beim Einlesen des Ergebnis-XML-Dokuments"}}), host.log());

    // Characters of four bytes that are UTF-8 stay readable.
    std::string gueltig = dokument;
    // Swaps four bytes for four, so everything behind them keeps its position and the id has to
    // come out whole. The file must contain the byte 0xF7, because replace throws if find returns
    // npos.
    gueltig.replace(gueltig.find("\xF7"), 4, "\xF0\x9F\x98\x80");
    const ResultCollector gelesen = ResultCollector::readResultDocument(gueltig);
    ASSERT_EQ(1u, gelesen.getFehlerAnzahl());
    EXPECT_EQ("20842", gelesen.getFehler(0).fachlicheId);
}

// Children may come in any order, unknown ones are skipped, and of two equal ones the first
// counts, so the id is 1. In the Hinweis, FachlicheFehlerId is not a known child and the id stays
// empty, while "&#x41;" in its text becomes "A". The error inside Gruppe lies too deep and is
// ignored, but the empty FehlerRegelpruefung still gives a finding with empty fields. The
// namespace "urn:x" is not the one the writer uses and does no harm.
TEST(ResultDocumentReader, TakesOnlyFindingsOfTheRootAndTheirNamedChildren) {
    const std::string dokument =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<KavoBearbeiteVorgang xmlns=\"urn:x\">"
        "<Erfolg><Telenummer>A7Z</Telenummer></Erfolg>"
        "<FehlerRegelpruefung><Text>zuerst der Text</Text><Unbekannt>x</Unbekannt>"
        "<FachlicheFehlerId>1</FachlicheFehlerId><FachlicheFehlerId>2</FachlicheFehlerId></FehlerRegelpruefung>"
        "<Hinweis><FachlicheFehlerId>falsches Element</FachlicheFehlerId><Text>a &amp; b &#x41;</Text></Hinweis>"
        "<Gruppe><FehlerRegelpruefung><Text>tiefer</Text></FehlerRegelpruefung></Gruppe>"
        "<FehlerRegelpruefung/>"
        "</KavoBearbeiteVorgang>";
    const ResultCollector c = ResultCollector::readResultDocument(dokument);
    EXPECT_EQ((std::vector<Finding>{Finding("", "", "", "", "", "", "", "1", "zuerst der Text"), Finding()}),
              fehlerOf(c));
    EXPECT_EQ(std::vector<Finding>{Finding("", "", "", "", "", "", "", "", "a & b A")}, hinweiseOf(c));
    // The success data of an earlier document is not taken over, even though the element is
    // present.
    EXPECT_EQ("", c.getTelenummer());
}

// The document is well-formed, so a foreign root is no error; its findings are just not taken.
TEST(ResultDocumentReader, AnotherRootHasNoFindings) {
    const ResultCollector c = ResultCollector::readResultDocument(
        "<Anderes><FehlerRegelpruefung><Text>x</Text></FehlerRegelpruefung></Anderes>");
    EXPECT_EQ(0u, c.getFehlerAnzahl());
}

TEST(ResultDocumentReader, AMalformedOrHostileDocumentIsAnXmlError) {
    const std::string geheim = "/tmp/kavo_ergebnis_geheim.txt";
    // The file has to exist, so that the external entity case cannot fail merely because there is
    // nothing to open. The temporary stream closes at the end of this statement, before any
    // document is read.
    std::ofstream(geheim) << "GEHEIM";
    struct {
        const char* name;
        std::string dokument;
        // The full text of the single log line expected. In the last case two messages stand in it
        // without a separator, and 128512 is the decimal form of 1F600. The same character written
        // directly as four UTF-8 bytes is accepted; only the reference to it is refused.
        std::string log;
    } const cases[] = {
        {"unclosed element", "<KavoBearbeiteVorgang><FehlerRegelpruefung><Text>x</Text>",
         "Fehler beim Einlesen des Ergebnis-XML-Dokuments"},
        {"truncated", "<KavoBearbeiteVorgang><Fehler", "Fehler beim Einlesen des Ergebnis-XML-Dokuments"},
        {"not XML at all", "Ergebnis: alles gut", "Fehler beim Einlesen des Ergebnis-XML-Dokuments"},
        {"another declared encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><KavoBearbeiteVorgang/>",
         "Fehler beim Einlesen des Ergebnis-XML-Dokuments"},
        {"external entity naming a local file",
         "<?xml version=\"1.0\"?><!DOCTYPE KavoBearbeiteVorgang [<!ENTITY g SYSTEM \"file://" + geheim +
             "\">]><KavoBearbeiteVorgang><FehlerRegelpruefung><Text>&g;</Text></FehlerRegelpruefung>"
             "</KavoBearbeiteVorgang>",
         "Fehler beim Einlesen des Ergebnis-XML-Dokuments"},
        {"nested entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE KavoBearbeiteVorgang [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
         "<KavoBearbeiteVorgang><Hinweis><Text>&c;&c;&c;</Text></Hinweis></KavoBearbeiteVorgang>",
         "Fehler beim Einlesen des Ergebnis-XML-Dokuments"},
        {"a character reference the character set does not permit",
         "<KavoBearbeiteVorgang><Hinweis><Text>&#x1F600;</Text></Hinweis></KavoBearbeiteVorgang>",
         "Fehler beim Einlesen des Ergebnis-XML-DokumentsFehler beim Aufloesen einer XML-Entitaet: Zeichen "
         "#128512 nicht zulaessig bei Text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One host for each case, so its log holds the line of this case alone.
        kavo::oxa2::testing::StepTestHost host;
        // A try block instead of EXPECT_THROW, because the message of the exception is checked
        // too.
        try {
            ResultCollector::readResultDocument(c.dokument);
            ADD_FAILURE() << "no XmlError";
        } catch (const XmlError& e) {
            // The exception carries the same general message in each case; details go to the log
            // alone.
            EXPECT_STREQ("Fehler beim Einlesen des XML-Dokuments", e.what());
        }
        EXPECT_EQ((std::vector<LogLine>{{4, c.log}}), host.log());
    }
    // The checks in the loop do not leave the test when they fail, so the file is removed after
    // failed comparisons as well.
    std::remove(geheim.c_str());
}

}  // namespace

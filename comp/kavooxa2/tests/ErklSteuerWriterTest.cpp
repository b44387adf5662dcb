/*
 * Runs the NDS writer over declarations built in memory and compares the text, the progress
 * reports and the log with fixed expectations. The fixture puts one declaration, to which the
 * tests keep a shared pointer, into the list of a processing request; a test fills it, calls the
 * writer and finds the text in the same request. A field table made here decides which values are
 * written and with which format letter. A declaration that is refused has to leave the earlier
 * text of the request as it was and log one error.
 */
#include "kavooxa2/ErklSteuerWriter.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "HostUmgebung.h"
#include "LeseHilfe.h"
#include "TestMetadaten.h"
#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/TransferNamespace.h"
#include "standin/ProcessingObjects.h"
#include "util/Platform.h"

namespace kavo::oxa2 {
namespace {

namespace iface = plugin2::iface;
using plugin2::standin::LogLine;
using plugin2::standin::ProcessingRequest;
using plugin2::standin::ProgressReport;
using test::TestFeld;
using test::TestMetadaten;

// July 4, 9:05:03 has one-digit parts on purpose useful to the check: it must appear as 20190704
// and 090503, which shows the padding with zeros. Used where a declaration has no Erstelldatum.
class FesteUhr : public util::platform::Clock {
public:
    util::platform::LocalTime localTime() const override { return {2019, 7, 4, 9, 5, 3}; }
    int millisecond() const override { return 0; }
};

const std::string A = "/GewSt1A/Allgemeine_Angaben/";
const std::string E = "/EMU_B/Angaben_zu_den_Beteiligten/";
const std::string B = "/BEG/Allgemeine_Angaben/";

// Builds the table by which the writer picks the format letter and decides whether to write a
// value. The third entry is the format, of which the first letter is written: GX gives G. With
// false behind it C is written, whereas an empty format with the default flag stays empty. A last
// entry of 1 keeps the field out of the document, as with 4000013; -1, used further down, means
// that this mark is missing.
std::vector<TestFeld> felder() {
    std::vector<TestFeld> felder;
    for (const char* name : {"ordNrArt", "unterfallart", "vorgang", "Erstelldatum", "Erstellzeit", "StNr", "ID",
                             "IDEhefrau", "Zeitraum", "AbsName", "AbsStr", "AbsPlz", "AbsOrt"}) {
        felder.push_back(TestFeld{name, std::string("/Vorsatzdat/Vorsatzdaten/") + name});
    }
    felder.push_back(
        TestFeld{"Bundesfinanzamtsnummer", "/Vorsatzdat/Vorsatzdaten/Bundesfinanzamtsnummer", "G", true, 1});
    const std::vector<TestFeld> formulare = {
        TestFeld{"4000101", A + "4000101", "C"},          TestFeld{"4001402", A + "4001402", "C"},
        TestFeld{"4000501", A + "4000501", "GX"},         TestFeld{"4000201", A + "4000201", "", false},
        TestFeld{"4000013", A + "4000013", "X", true, 1}, TestFeld{"4000301", A + "4000301", ""},
        TestFeld{"4031730", E + "4031730", "C"},          TestFeld{"4050201", B + "4050201", "C"},
    };
    felder.insert(felder.end(), formulare.begin(), formulare.end());
    return felder;
}

// Built once and kept until the program ends, so references and pointers to it stay valid. The
// order of the form names counts: it puts GewSt1A before BEG in the document.
const TestMetadaten& metadaten() {
    static const TestMetadaten m({"Vorsatzdat", "GewSt1A", "EMU_B", "BEG"}, felder());
    return m;
}

class ErklSteuerWriterTest : public test::HostUmgebung {
protected:
    void SetUp() override {
        HostUmgebung::SetUp();
        host.settings().set("schema.version", "11");
        erklaerung = boost::make_shared<OXAErklDaten>();
        // The list holds the same object as erklaerung, so what a test changes afterwards is seen
        // by the writer. The unique_ptr owns the list until release hands it to the request.
        std::unique_ptr<OXANutzdatenListe> liste(new OXANutzdatenListe());
        liste->add(erklaerung);
        request.setNutzdaten(liste.release());
    }

    // Forms mapped to an empty name get no Vordruck. The default does this for Vorsatzdat, whose
    // values are written as the Vorsatz element.
    int schreibe(const ErklSteuerWriter::ContainerNamen& namen = {{"Vorsatzdat", ""}}) {
        return ErklSteuerWriter::writeNds(context.get(), request, metadaten(), namen);
    }

    // Sets a value by its path, so that form fields can be given a number, an index and a
    // sub-area. For usb, -2 means none and INT_MIN the sub-area that carries the number -2.
    void setze(const std::string& pfad, long lfdNr, long index, int usb, const std::string& wert) {
        erklaerung->setWert(OXAIdentifier(pfad, {lfdNr, index}, usb), wert);
    }

    // Fills the header and the Vorsatz of a small declaration.
    void fuelleUmschlag() {
        // These values reappear in KOPF, so the two have to change together. TeleNummer, ID and
        // IDEhefrau stay unset: the first is written as an empty element, the others not at all.
        // The ampersand in the DatenLieferant checks the escaping.
        erklaerung->setHeaderVersion("11");
        erklaerung->setNutzdatenTicket("T-1");
        erklaerung->setEmpfaengerId("F");
        erklaerung->setEmpfaenger("9181");
        erklaerung->setProduktName("Produkt");
        erklaerung->setProduktVersion("1.0");
        erklaerung->setDatenLieferant("Lieferant & Co");
        erklaerung->setOrdNrArt("S");
        erklaerung->setUnterfallart("20");
        erklaerung->setVorgang("01");
        erklaerung->setStNr("9181081508155");
        erklaerung->setZeitraum("2018");
        erklaerung->setErstelldatum("20190315");
        erklaerung->setErstellzeit("103000");
        erklaerung->setAbsName("Name");
        erklaerung->setAbsStr("Strasse");
        erklaerung->setAbsPlz("80331");
        erklaerung->setAbsOrt("Ort");
        erklaerung->setCopyright("(C) Test");
    }

    ProcessingRequest request;
    boost::shared_ptr<OXAErklDaten> erklaerung;
};

// Start of the document for fuelleUmschlag, up to the end of the Vorsatz, so that a test can
// append the forms it expects. It begins with the block itself: neither an XML declaration nor a
// namespace is written. The version is 1 although fuelleUmschlag sets none.
const char* const KOPF =
    "<Nutzdatenblock>\r\n"
    "\t<NutzdatenHeader version=\"11\">\r\n"
    "\t\t<NutzdatenTicket>T-1</NutzdatenTicket>\r\n"
    "\t\t<Empfaenger id=\"F\">9181</Empfaenger>\r\n"
    "\t\t<Hersteller>\r\n"
    "\t\t\t<ProduktName>Produkt</ProduktName>\r\n"
    "\t\t\t<ProduktVersion>1.0</ProduktVersion>\r\n"
    "\t\t</Hersteller>\r\n"
    "\t\t<DatenLieferant>Lieferant &amp; Co</DatenLieferant>\r\n"
    "\t</NutzdatenHeader>\r\n"
    "\t<Nutzdaten>\r\n"
    "\t\t<Jahressteuererklaerung version=\"1\">\r\n"
    "\t\t\t<Vorsatz ordNrArt=\"S\" unterfallart=\"20\" vorgang=\"01\">\r\n"
    "\t\t\t\t<StNr>9181081508155</StNr>\r\n"
    "\t\t\t\t<Zeitraum>2018</Zeitraum>\r\n"
    "\t\t\t\t<Erstelldatum>20190315</Erstelldatum>\r\n"
    "\t\t\t\t<Erstellzeit>103000</Erstellzeit>\r\n"
    "\t\t\t\t<AbsName>Name</AbsName>\r\n"
    "\t\t\t\t<AbsStr>Strasse</AbsStr>\r\n"
    "\t\t\t\t<AbsPlz>80331</AbsPlz>\r\n"
    "\t\t\t\t<AbsOrt>Ort</AbsOrt>\r\n"
    "\t\t\t\t<Copyright>(C) Test</Copyright>\r\n"
    "\t\t\t\t<TeleNummer/>\r\n"
    "\t\t\t</Vorsatz>\r\n";

TEST_F(ErklSteuerWriterTest, WholeDocumentWithFormsInContainerOrderAndSubAreasLast) {
    fuelleUmschlag();
    setze(B + "4050201", 1, 1, -2, "Beteiligung GmbH");
    setze(E + "4031730", 1, 1, 2, "Zweiter");
    setze(E + "4031730", 1, 1, 1, "Erster");
    setze(E + "4031730", 1, 1, INT_MIN, "Minus zwei");
    setze(A + "4000101", 1, 1, -2, "Firma <A> & \"B\"");
    setze(A + "4001402", 1, 7, -2, "Zeile 7");
    setze(A + "4001402", 1, 12, -2, "Zeile 12");
    setze(A + "4000501", 1, 1, -2, "22");
    setze(A + "4000201", 1, 1, -2, "Handel");
    setze(A + "4000301", 1, 1, -2, "Weg");
    setze(A + "4000013", 1, 1, -2, "X");
    setze("/Vorsatzdat/Vorsatzdaten/Bundesfinanzamtsnummer", 1, 1, -2, "9181");
    setze(B + "4050201", 2, 1, -2, "Zweite Beteiligung");

    ASSERT_EQ(0, schreibe()) << ::testing::PrintToString(logTexte(4));
    // The order goes first by sub-area: INT_MIN, none, 1, 2. Among the forms without one, GewSt1A
    // comes before BEG as in the table of names, and BEG follows with lfdNr 1 and 2. Inside a form
    // the fields rise by number and index, not in the order of the table or of the calls above.
    // Indices are padded, 7 to 07.
    const std::string erwartet =
        std::string(KOPF) +
        // A sub-area read as "-2" sorts before "none" and is written as -2.
        "\t\t\t<Vordruck lfdNr=\"1\" name=\"EMU_B\">\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"01\" nr=\"4031730\" wert=\"Minus zwei\">\r\n"
        "\t\t\t\t\t<Kz usb=\"-2\"/>\r\n"
        "\t\t\t\t</Feld>\r\n"
        "\t\t\t</Vordruck>\r\n"
        "\t\t\t<Vordruck lfdNr=\"1\" name=\"GewSt1A\">\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"01\" nr=\"4000101\" wert=\"Firma &lt;A&gt; &amp; &quot;B&quot;\"/>\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"01\" nr=\"4000201\" wert=\"Handel\"/>\r\n"
        "\t\t\t\t<Feld format=\"\" index=\"01\" nr=\"4000301\" wert=\"Weg\"/>\r\n"
        "\t\t\t\t<Feld format=\"G\" index=\"01\" nr=\"4000501\" wert=\"22\"/>\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"07\" nr=\"4001402\" wert=\"Zeile 7\"/>\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"12\" nr=\"4001402\" wert=\"Zeile 12\"/>\r\n"
        "\t\t\t</Vordruck>\r\n"
        "\t\t\t<Vordruck lfdNr=\"1\" name=\"BEG\">\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"01\" nr=\"4050201\" wert=\"Beteiligung GmbH\"/>\r\n"
        "\t\t\t</Vordruck>\r\n"
        "\t\t\t<Vordruck lfdNr=\"2\" name=\"BEG\">\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"01\" nr=\"4050201\" wert=\"Zweite Beteiligung\"/>\r\n"
        "\t\t\t</Vordruck>\r\n"
        "\t\t\t<Vordruck lfdNr=\"1\" name=\"EMU_B\">\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"01\" nr=\"4031730\" wert=\"Erster\">\r\n"
        "\t\t\t\t\t<Kz usb=\"1\"/>\r\n"
        "\t\t\t\t</Feld>\r\n"
        "\t\t\t</Vordruck>\r\n"
        "\t\t\t<Vordruck lfdNr=\"1\" name=\"EMU_B\">\r\n"
        "\t\t\t\t<Feld format=\"C\" index=\"01\" nr=\"4031730\" wert=\"Zweiter\">\r\n"
        "\t\t\t\t\t<Kz usb=\"2\"/>\r\n"
        "\t\t\t\t</Feld>\r\n"
        "\t\t\t</Vordruck>\r\n"
        "\t\t</Jahressteuererklaerung>\r\n"
        "\t</Nutzdaten>\r\n"
        "</Nutzdatenblock>";
    ASSERT_TRUE(request.hasNdsText());
    EXPECT_EQ(erwartet, request.getNdsText());

    // The total of 6 matches the six Vordruck elements above: EMU_B, GewSt1A, twice BEG and twice
    // EMU_B. With the report at 0 before them that makes seven.
    const std::vector<ProgressReport> fortschritt = {{20, 0, 6}, {20, 1, 6}, {20, 2, 6}, {20, 3, 6},
                                                     {20, 4, 6}, {20, 5, 6}, {20, 6, 6}};
    EXPECT_EQ(fortschritt, host.progressReports());
    // The progress reporter taken from the host must have been given back by the end of the write.
    EXPECT_EQ(0, host.liveObjects(iface::FACTORY_PROGRESS_REPORTER));
}

// Former bug: AbsName, AbsStr, AbsPlz, AbsOrt and Zeitraum were always
// written, so an absent AbsPlz came back from the NDS text as an empty value,
// which the formal check reports; an empty StNr was left out and came back
// absent.
TEST_F(ErklSteuerWriterTest, VorsatzValuesAreWrittenExactlyWhenHeld) {
    fuelleUmschlag();
    // Erasing makes the value absent, while a setter called with an empty string keeps it with
    // empty content. The writer has to tell the two apart.
    erklaerung->getWerte().erase(OXAIdentifier("/Vorsatzdat/Vorsatzdaten/AbsPlz", false));
    erklaerung->getWerte().erase(OXAIdentifier("/Vorsatzdat/Vorsatzdaten/Zeitraum", false));
    erklaerung->setStNr("");
    erklaerung->setAbsStr("");
    ASSERT_EQ(0, schreibe()) << ::testing::PrintToString(logTexte(4));
    // AbsPlz and Zeitraum are missing, StNr and AbsStr stand as empty elements. Searching for the
    // Vorsatz as one piece also fixes the order of its elements.
    const std::string vorsatz =
        "\t\t\t<Vorsatz ordNrArt=\"S\" unterfallart=\"20\" vorgang=\"01\">\r\n"
        "\t\t\t\t<StNr/>\r\n"
        "\t\t\t\t<Erstelldatum>20190315</Erstelldatum>\r\n"
        "\t\t\t\t<Erstellzeit>103000</Erstellzeit>\r\n"
        "\t\t\t\t<AbsName>Name</AbsName>\r\n"
        "\t\t\t\t<AbsStr/>\r\n"
        "\t\t\t\t<AbsOrt>Ort</AbsOrt>\r\n"
        "\t\t\t\t<Copyright>(C) Test</Copyright>\r\n"
        "\t\t\t\t<TeleNummer/>\r\n"
        "\t\t\t</Vorsatz>\r\n";
    ASSERT_TRUE(request.hasNdsText());
    EXPECT_NE(std::string::npos, request.getNdsText().find(vorsatz)) << request.getNdsText();

    const test::Gelesen wieder = test::lese(context.get(), request.getNdsText(), true, &metadaten());
    ASSERT_EQ(0, wieder.rc);
    ASSERT_NE(nullptr, wieder.erklaerung());
    // Equal maps mean that absent values stayed absent and empty ones stayed empty; the text was
    // read with the same table as it was written.
    EXPECT_EQ(erklaerung->getWerte(), wieder.erklaerung()->getWerte());
}

TEST_F(ErklSteuerWriterTest, ContainerMapRenamesAndLeavesOut) {
    fuelleUmschlag();
    setze(A + "4000101", 1, 1, -2, "Firma");
    setze(B + "4050201", 1, 1, -2, "Beteiligung");
    setze("/Vorsatzdat/Vorsatzdaten/StNr", 1, 1, -2, "9181081508155");
    // BEG gets a new name, and GewSt1A is dropped together with its value. A form not listed in
    // the map keeps its own name, as in the test of the whole document.
    ASSERT_EQ(0, schreibe({{"Vorsatzdat", ""}, {"BEG", "Anlage BEG"}, {"GewSt1A", ""}}));
    const std::string erwartet = std::string(KOPF) +
                                 "\t\t\t<Vordruck lfdNr=\"1\" name=\"Anlage BEG\">\r\n"
                                 "\t\t\t\t<Feld format=\"C\" index=\"01\" nr=\"4050201\" wert=\"Beteiligung\"/>\r\n"
                                 "\t\t\t</Vordruck>\r\n"
                                 "\t\t</Jahressteuererklaerung>\r\n"
                                 "\t</Nutzdaten>\r\n"
                                 "</Nutzdatenblock>";
    EXPECT_EQ(erwartet, request.getNdsText());
}

TEST_F(ErklSteuerWriterTest, HeaderWithoutOptionalPartsAndZusatzLimit) {
    struct Fall {
        const char* beschreibung;
        int gespeichert;
        const char* info;
        const char* zusatz;
    };
    // At most ten Info elements are written, the stored ones first. With nine stored, the
    // additional text becomes the tenth; with ten stored, it is dropped. With nothing to write,
    // the Zusatz element itself is missing.
    const Fall faelle[] = {
        {"nothing", 0, "", ""},
        {"info only", 0, "I", "\t<Zusatz>\r\n\t\t<Info>I</Info>\r\n\t</Zusatz>\r\n"},
        {"stored only", 2, "", "\t<Zusatz>\r\n\t\t<Info>0</Info>\r\n\t\t<Info>1</Info>\r\n\t</Zusatz>\r\n"},
        {"nine stored and info", 9, "I",
         "\t<Zusatz>\r\n\t\t<Info>0</Info>\r\n\t\t<Info>1</Info>\r\n\t\t<Info>2</Info>\r\n\t\t<Info>3</Info>\r\n"
         "\t\t<Info>4</Info>\r\n\t\t<Info>5</Info>\r\n\t\t<Info>6</Info>\r\n\t\t<Info>7</Info>\r\n"
         "\t\t<Info>8</Info>\r\n\t\t<Info>I</Info>\r\n\t</Zusatz>\r\n"},
        {"ten stored and info", 10, "I",
         "\t<Zusatz>\r\n\t\t<Info>0</Info>\r\n\t\t<Info>1</Info>\r\n\t\t<Info>2</Info>\r\n\t\t<Info>3</Info>\r\n"
         "\t\t<Info>4</Info>\r\n\t\t<Info>5</Info>\r\n\t\t<Info>6</Info>\r\n\t\t<Info>7</Info>\r\n"
         "\t\t<Info>8</Info>\r\n\t\t<Info>9</Info>\r\n\t</Zusatz>\r\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.beschreibung);
        OXADaten block("");
        block.setHeaderVersion("11");
        for (int i = 0; i < fall.gespeichert; ++i) block.addZusatzInfo(std::to_string(i));
        std::string text;
        util::xml::XmlStreamWriter writer(text, "UTF-8", true);
        // writeNds is not run here, so the test sets up the namespace itself. Marking it as
        // declared keeps an xmlns attribute out of the text.
        writer.setDefaultNamespace(getConfiguredTransferNamespace(context.get()));
        writer.setDefaultNamespaceDeclared(true);
        ErklSteuerWriter::writeNutzdatenHeader(context.get(), block, writer, fall.info);
        writer.writeEndDocument();
        // Hersteller and DatenLieferant are left out when empty, but ticket and receiver are
        // written nonetheless, the receiver with a separate end tag.
        const std::string erwartet = std::string(
                                         "<NutzdatenHeader version=\"11\">\r\n"
                                         "\t<NutzdatenTicket/>\r\n"
                                         "\t<Empfaenger id=\"\"></Empfaenger>\r\n") +
                                     fall.zusatz + "</NutzdatenHeader>";
        EXPECT_EQ(erwartet, text);
    }
}

TEST_F(ErklSteuerWriterTest, ErstelldatumIsWrittenAsTheMomentItReads) {
    const FesteUhr uhr;
    const util::platform::ScopedClock feste(uhr);
    struct Fall {
        const char* datum;
        const char* zeit;
        int rc;
        const char* geschrieben;  // Erstelldatum + "/" + Erstellzeit, or the value refused
    };
    // Without a date the clock supplies both parts, and a time given alone is ignored. Otherwise
    // the two are read apart from each other and filled up with zeros: 201903 becomes 20190300,
    // 1030 becomes 103000, 20000 becomes 200000. In the accepted rows with a date, the result
    // begins with the text given; signs, blanks, separators and surplus digits are refused. There
    // is no calendar check, so February 30 passes.
    const Fall faelle[] = {
        {"", "", 0, "20190704/090503"},
        {"", "235959", 0, "20190704/090503"},
        {"20181231", "235959", 0, "20181231/235959"},
        // former fault: date and time were read glued together, so that
        // digits of the one completed the other
        {"2019031", "5103000", 610301001, "Erstelldatum"},
        {"201903", "151200", 0, "20190300/151200"},
        {"2019031", "103000", 610301001, "Erstelldatum"},
        {"201903151", "20000", 610301001, "Erstelldatum"},
        {"20190315", "20000", 0, "20190315/200000"},
        // former fault: a date whose time is empty or short was refused,
        // though the check accepts it; what is left out is 0
        {"20190315", "", 0, "20190315/000000"},
        {"20190315", "1030", 0, "20190315/103000"},
        {"2019", "", 0, "20190000/000000"},
        {"20190230", "120000", 0, "20190230/120000"},
        // a date that cannot be read at all, or not as the digits it gives,
        // is refused; former fault: "2019-03-15" was written as 20190003
        {"x", "", 610301001, "Erstelldatum"},
        {"2019-03-15", "", 610301001, "Erstelldatum"},
        {"20190315", "10:30:00", 610301001, "Erstellzeit"},
        {"20190315", "10300x", 610301001, "Erstellzeit"},
        {"20190315", "1030001", 610301001, "Erstellzeit"},
        {"+2019031", "5", 610301001, "Erstelldatum"},
        {"x", "103000", 610301001, "Erstelldatum"},
        {" ", "", 610301001, "Erstelldatum"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.datum) + "|" + fall.zeit);
        leereLog();
        // A marker: after a refusal it must still be there, so the writer may replace the text of
        // the request only once the whole document has succeeded.
        request.setNdsText("vorher");
        erklaerung->setErstelldatum(fall.datum);
        erklaerung->setErstellzeit(fall.zeit);
        ASSERT_EQ(fall.rc, schreibe());
        if (fall.rc != 0) {
            EXPECT_EQ("vorher", request.getNdsText());
            EXPECT_EQ((std::vector<std::string>{"Fehler beim Schreiben der NDS-XML: " + std::string(fall.geschrieben) +
                                                " ist falsch und kann im ErklSteuerWriter nicht geparst werden"}),
                      logTexte(4));
            continue;
        }
        // The slash has index 8, so 20190704/090503 splits into 20190704 and 090503.
        const std::string geschrieben = fall.geschrieben;
        const std::string& text = request.getNdsText();
        EXPECT_NE(std::string::npos,
                  text.find("<Erstelldatum>" + geschrieben.substr(0, 8) + "</Erstelldatum>\r\n\t\t\t\t<Erstellzeit>" +
                            geschrieben.substr(9) + "</Erstellzeit>"))
            << text;
    }
}

TEST_F(ErklSteuerWriterTest, FieldsThatCannotBeWrittenFailTheWholeDocument) {
    // With -1 the table knows the field but not whether it is to be written, which the third case
    // needs.
    const TestMetadaten ohneTransient({"GewSt1A"}, {TestFeld{"4000101", A + "4000101", "C", true, -1}});
    struct Fall {
        const char* beschreibung;
        OXAIdentifier id;
        const TestMetadaten& metadaten;
        const char* log;
    };
    const Fall faelle[] = {
        {"three indices", OXAIdentifier(A + "4000101", {1, 1, 1}), metadaten(),
         "Fehler beim Schreiben der NDS-XML: IIdentifier indices Größe != 2!"},
        {"unknown field", OXAIdentifier("4099999", {1, 1}), metadaten(),
         "Fehler beim Schreiben der NDS-XML: Metainformationen für Feld \"4099999\" nicht gefunden"},
        {"no transient flag", OXAIdentifier(A + "4000101", {1, 1}), ohneTransient,
         "Fehler beim Schreiben der NDS-XML: Nutzdatenfeld-Kennzeichen für Feld "
         "\"/GewSt1A/Allgemeine_Angaben/4000101\" nicht gefunden"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.beschreibung);
        leereLog();
        erklaerung->getWerte().clear();
        // Placed straight into the emptied map, so the identifier under test is the sole value of
        // the declaration.
        erklaerung->getWerte().emplace(fall.id, "x");
        request.setNdsText("vorher");
        EXPECT_EQ(610301001, ErklSteuerWriter::writeNds(context.get(), request, fall.metadaten, {{"Vorsatzdat", ""}}));
        EXPECT_EQ("vorher", request.getNdsText());
        EXPECT_EQ(std::vector<std::string>{fall.log}, logTexte(4));
    }
}

TEST_F(ErklSteuerWriterTest, RequestWithoutExactlyOneDeclaration) {
    // Has the interface that the request accepts but is no OXANutzdatenListe, so a check for null
    // alone would not be enough in the writer.
    class FremdeListe : public iface::INutzdaten {
    public:
        void dump() const override {}
    };
    struct Fall {
        const char* beschreibung;
        iface::INutzdaten* liste;
        const char* log;
    };
    std::unique_ptr<OXANutzdatenListe> zwei(new OXANutzdatenListe());
    zwei->add(boost::make_shared<OXAErklDaten>());
    zwei->add(boost::make_shared<OXAErklDaten>());
    // The table holds bare pointers, and the loop gives each one to the request once, in place of
    // the list before it. A missing and a foreign list share one message, an empty list and one
    // with two blocks the other.
    const Fall faelle[] = {
        {"no list", nullptr, "Nutzdatenliste entspricht nicht dem richtigen Typ"},
        {"foreign list", new FremdeListe(), "Nutzdatenliste entspricht nicht dem richtigen Typ"},
        {"empty list", new OXANutzdatenListe(), "Falsche Anzahl an Nutzdaten Elementen in der Nutzdatenliste"},
        {"two blocks", zwei.release(), "Falsche Anzahl an Nutzdaten Elementen in der Nutzdatenliste"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.beschreibung);
        leereLog();
        request.setNutzdaten(fall.liste);
        // Another code than the 610301001 for a declaration that cannot be written, and the log
        // text lacks the prefix which those errors have.
        EXPECT_EQ(610001001, schreibe());
        EXPECT_FALSE(request.hasNdsText());
        EXPECT_EQ(std::vector<std::string>{fall.log}, logTexte(4));
    }
}

TEST_F(ErklSteuerWriterTest, NamespaceFollowsTheSchemaVersionSetting) {
    EXPECT_EQ(TRANSFER_NAMESPACE_11, getConfiguredTransferNamespace(context.get()));
    host.settings().set("schema.version", "10");
    // Version 10 gives this text in place of a namespace and no exception.
    EXPECT_EQ("Nicht unterstuetzt", getConfiguredTransferNamespace(context.get()));
    host.settings().remove("schema.version");
    EXPECT_EQ(8, readSchemaVersionSetting(context.get()));
    host.settings().set("schema.version", "11");
    host.setServiceOffered(iface::FACTORY_SETTINGS, false);
    // The setting is back at 11, but the host no longer offers the settings service; this too ends
    // in the fallback 8 and not in a failure.
    EXPECT_EQ(8, readSchemaVersionSetting(context.get()));
    // The namespace is declared elsewhere, so the document does not change.
    fuelleUmschlag();
    ASSERT_EQ(0, schreibe());
    // Written with the service still withdrawn, thus with version 8, and yet the document starts
    // as it does with 11.
    EXPECT_EQ(0u, request.getNdsText().find(KOPF));
}

}  // namespace
}  // namespace kavo::oxa2

// The sample declarations of examples/: both forms read with result 0 into
// the same data, survive a write-read round trip, and every prefix of them
// gets a defined result code.

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LeseHilfe.h"
#include "kavooxa2/ErklSteuerWriter.h"

namespace kavo::oxa2 {
namespace {

using plugin2::standin::LogLine;
using test::dokument;
using test::Gelesen;
using test::lese;
using test::TestMetadaten;

// Binary mode keeps the \r\n line ends, which the comparison with the writer's text depends on. A
// file that cannot be opened is recorded as a test failure with its path, and the caller goes on
// with an empty string.
std::string lies(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    EXPECT_TRUE(datei.good()) << pfad;
    return std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
}

std::string beispiel(const char* name) {
    return lies(std::string(KAVO_TEST_DATA_DIR) + "/../../../../examples/" + name);
}

// The tests compare a name with NDS to choose the third argument of lese: true for the NDS form,
// false for the other.
const std::string ZWS = "gewst2018_zws.xml";
const std::string NDS = "gewst2018_nds.xml";

class BeispielTest : public test::HostUmgebung {
protected:
    void SetUp() override {
        HostUmgebung::SetUp();
        // With this setting absent, readSchemaVersionSetting falls back to 8, so the version is
        // set before a test body reads or writes.
        host.settings().set("schema.version", "11");
    }

    std::vector<LogLine> warnungenUndFehler() {
        std::vector<LogLine> zeilen;
        for (const LogLine& z : logZeilen()) {
            if (z.level >= 3) zeilen.push_back(z);
        }
        return zeilen;
    }

    // Writes the declaration of a read request as NDS and reads that back.
    Gelesen zurueck(const Gelesen& gelesen) {
        // The text goes into the request that gelesen points to, although gelesen itself is const;
        // the round-trip test later compares the texts left in both requests. Mapping Vorsatzdat
        // to an empty name keeps that form from being written as a Vordruck, since its values
        // stand in the Vorsatz element.
        const int rc = ErklSteuerWriter::writeNds(context.get(), *gelesen.request, TestMetadaten::gewSt2018(),
                                                  {{"Vorsatzdat", ""}});
        // EXPECT, because a failing ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_EQ(0, rc);
        return lese(context.get(), gelesen.request->getNdsText(), true);
    }
};

// Checks these fields one by one besides ==, which does not compare all of them: the round-trip
// test finds two declarations equal whose versions are 2 and 1.
void erwarteGleicheUmschlaege(const OXAErklDaten& a, const OXAErklDaten& b) {
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.getErklVersion(), b.getErklVersion());
    EXPECT_EQ(a.getCopyright(), b.getCopyright());
    EXPECT_EQ(a.getBescheid(), b.getBescheid());
    EXPECT_EQ(a.getTeleNummer(), b.getTeleNummer());
}

TEST_F(BeispielTest, BothFormsReadWithoutWarningIntoTheSameDeclaration) {
    const Gelesen zws = lese(context.get(), beispiel(ZWS.c_str()), false);
    ASSERT_EQ(0, zws.rc);
    const Gelesen nds = lese(context.get(), beispiel(NDS.c_str()), true);
    ASSERT_EQ(0, nds.rc);
    // The log is not cleared between the two reads, so this one check covers both.
    EXPECT_TRUE(warnungenUndFehler().empty()) << ::testing::PrintToString(warnungenUndFehler());

    const OXAErklDaten& e = *zws.erklaerung();
    erwarteGleicheUmschlaege(e, *nds.erklaerung());
    EXPECT_EQ("GEWST2018-000042", e.getNutzdatenTicket());
    EXPECT_EQ("9181", e.getEmpfaenger());
    EXPECT_EQ("F", e.getEmpfaengerId());
    EXPECT_EQ("9181081508155", e.getStNr());
    EXPECT_EQ("2018", e.getZeitraum());
    EXPECT_EQ("München", e.getAbsOrt());
    EXPECT_EQ("nein", e.getBescheid());
    EXPECT_EQ("2", e.getErklVersion());

    // Every value lies in one of the four forms of the declaration; each
    // participant of the Anlage EMU has a sub-area of its own.
    std::set<std::string> formulare;
    std::set<int> beteiligte;
    for (const auto& eintrag : e.getWerte()) {
        formulare.insert(getFormularname(eintrag.first));
        // A field outside any sub-area carries -2, so that is the value expected for the three
        // other forms.
        if (getFormularname(eintrag.first) == "EMU_B")
            beteiligte.insert(eintrag.first.getUsb());
        else
            EXPECT_EQ(-2, eintrag.first.getUsb()) << eintrag.first.getName();
    }
    EXPECT_EQ((std::set<std::string>{"BEG", "EMU_B", "GewSt1A", "Vorsatzdat"}), formulare);
    EXPECT_EQ((std::set<int>{1, 2}), beteiligte);
    // The braces hold lfdNr and index, so {1, 2} in the next check is the second entry of the
    // first form. XML allows no bare ampersand in a value, so the plain one here shows that the
    // reader has decoded it.
    EXPECT_EQ("Kaufmann & Söhne KG", e.getWert(OXAIdentifier("/GewSt1A/Allgemeine_Angaben/4000101", {1, 1})));
    EXPECT_EQ("Logistik Süd OHG", e.getWert(OXAIdentifier("/GewSt1A/Hinzurechnungen/4002320", {1, 2})));
    EXPECT_EQ("Peter Kaufmann", e.getWert(OXAIdentifier("/EMU_B/Angaben_zu_den_Beteiligten/4031730", {1, 1}, 2)));
    EXPECT_EQ("40000", e.getWert(OXAIdentifier("/BEG/Angaben_zur_Ausschuettung/4050601", {1, 1})));

    // The data range is the Nutzdatenblock with the white space before it.
    const std::string bereich = zws.request->getQuellBereichText();
    EXPECT_EQ(0u, bereich.find("\n    <Nutzdatenblock>"));
    // The end tag has 17 characters, so in a range of 100 it must start at 83, with nothing after
    // it.
    EXPECT_EQ(bereich.size() - std::string("</Nutzdatenblock>").size(), bereich.rfind("</Nutzdatenblock>"));
}

TEST_F(BeispielTest, WrittenNdsOfTheSampleIsTheExpectedDocument) {
    const Gelesen zws = lese(context.get(), beispiel(ZWS.c_str()), false);
    ASSERT_EQ(0, zws.rc);
    ASSERT_EQ(
        0, ErklSteuerWriter::writeNds(context.get(), *zws.request, TestMetadaten::gewSt2018(), {{"Vorsatzdat", ""}}));
    EXPECT_EQ(lies(std::string(KAVO_TEST_DATA_DIR) + "/gewst2018_geschrieben.xml"), zws.request->getNdsText());
}

TEST_F(BeispielTest, WriteAndReadBackKeepsEveryValue) {
    for (const std::string& name : {ZWS, NDS}) {
        SCOPED_TRACE(name);
        const Gelesen erst = lese(context.get(), beispiel(name.c_str()), name == NDS);
        ASSERT_EQ(0, erst.rc);
        const Gelesen dann = zurueck(erst);
        ASSERT_EQ(0, dann.rc);
        const OXAErklDaten& a = *erst.erklaerung();
        const OXAErklDaten& b = *dann.erklaerung();
        EXPECT_EQ(a.getWerte(), b.getWerte());
        // The header, the Vorsatz values and whatever else the envelope
        // carries come back alike ...
        EXPECT_TRUE(a == b);
        EXPECT_EQ(a.getNutzdatenTicket(), b.getNutzdatenTicket());
        EXPECT_EQ(a.getEmpfaenger(), b.getEmpfaenger());
        EXPECT_EQ(a.getEmpfaengerId(), b.getEmpfaengerId());
        EXPECT_EQ(a.getHeaderVersion(), b.getHeaderVersion());
        EXPECT_EQ(a.getProduktName(), b.getProduktName());
        EXPECT_EQ(a.getProduktVersion(), b.getProduktVersion());
        EXPECT_EQ(a.getDatenLieferant(), b.getDatenLieferant());
        EXPECT_EQ(a.getZusatzInfos(), b.getZusatzInfos());
        EXPECT_EQ(a.getCopyright(), b.getCopyright());
        EXPECT_EQ(a.getTeleNummer(), b.getTeleNummer());
        EXPECT_EQ(a.getPrivateKennnummern(), b.getPrivateKennnummern());
        EXPECT_EQ(a.getNotParsableUntersachbereiche(), b.getNotParsableUntersachbereiche());
        // ... except the two the writer leaves behind on purpose: the written
        // document goes onward to the receiver as version "1", without the
        // Rueckuebermittlung of the incoming version "2".
        EXPECT_EQ("2", a.getErklVersion());
        EXPECT_EQ("nein", a.getBescheid());
        EXPECT_EQ("1", b.getErklVersion());
        EXPECT_EQ((std::vector<std::string>{"", "", "", ""}),
                  (std::vector<std::string>{b.getBescheid(), b.getArtRueckuebermittlung(),
                                            b.getSchluesselRueckuebermittlung(), b.getAdresseRueckuebermittlung()}));
        // Written once more, the text does not change.
        ASSERT_EQ(0, zurueck(dann).rc);
        // zurueck(dann) has just put the second text into dann's request; the first has been in
        // erst's since the earlier call.
        EXPECT_EQ(erst.request->getNdsText(), dann.request->getNdsText());
    }
}

TEST_F(BeispielTest, SubAreaMinusTwoSurvivesTheRoundTrip) {
    // The field 4031730 occurs in sub-areas -2 and 1 with different values, and 4000101 outside
    // any. As -2 is also the mark for no sub-area, the first one is kept under USB_MINUS_ZWEI;
    // otherwise it could not be told from a field without a sub-area.
    const std::string text = dokument(
        // The writer writes these Vorsatz attributes and elements always, empty
        // or not.
        "<Vorsatz unterfallart=\"20\" ordNrArt=\"S\" "
        "vorgang=\"01\"><Zeitraum>2018</Zeitraum><Erstelldatum>20190315</Erstelldatum><Erstellzeit>103000</Erstellzeit>"
        "<AbsName>N</AbsName><AbsStr>S</AbsStr><AbsPlz>P</AbsPlz><AbsOrt>O</AbsOrt></Vorsatz>"
        "<Usb nr=\"-2\"><Feld nr=\"4031730\" lfdNr=\"1\" index=\"1\" wert=\"minus zwei\"/></Usb>"
        "<Usb nr=\"1\"><Feld nr=\"4031730\" lfdNr=\"1\" index=\"1\" wert=\"eins\"/></Usb>"
        "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"keiner\"/>");
    const Gelesen erst = lese(context.get(), text, false);
    ASSERT_EQ(0, erst.rc);
    EXPECT_EQ("minus zwei", erst.erklaerung()->getWert(
                                OXAIdentifier("/EMU_B/Angaben_zu_den_Beteiligten/4031730", {1, 1}, USB_MINUS_ZWEI)));
    const Gelesen dann = zurueck(erst);
    ASSERT_EQ(0, dann.rc);
    EXPECT_EQ(erst.erklaerung()->getWerte(), dann.erklaerung()->getWerte());
    EXPECT_TRUE(dann.erklaerung()->getNotParsableUntersachbereiche().empty());
}

TEST_F(BeispielTest, EveryPrefixGetsADefinedResult) {
    for (const std::string& name : {ZWS, NDS}) {
        const std::string ohneMarke = beispiel(name.c_str());
        // Reference result from the text without a mark; the complete prefixes, with mark or
        // without, have to match it.
        const Gelesen ganz = lese(context.get(), ohneMarke, name == NDS);
        ASSERT_EQ(0, ganz.rc);
        // Former fault: behind a byte-order mark the data range lay three
        // bytes short.
        for (const std::string marke : {"", "\xEF\xBB\xBF"}) {
            SCOPED_TRACE(name + " " + std::to_string(marke.size()));
            const std::string text = marke + ohneMarke;
            // The declaration is complete right behind the end tag of the root: if that tag starts
            // at 5000, prefixes from 5009 on read like the whole text, since what is still cut off
            // lies outside the root element.
            const std::size_t vollstaendig = text.rfind("</Tamrin>") + std::string("</Tamrin>").size();
            // Runs from the empty text up to and including the full one. Reading starts anew for
            // each length, so the run time grows at least with the square of the sample's size.
            for (std::size_t laenge = 0; laenge <= text.size(); ++laenge) {
                // Needed for the count of errors further down, which would otherwise include those
                // of shorter prefixes.
                leereLog();
                const Gelesen gelesen = lese(context.get(), text.substr(0, laenge), name == NDS);
                if (laenge >= vollstaendig) {
                    // ASSERT ends the test at the first wrong length instead of repeating the
                    // failure for those that follow.
                    ASSERT_EQ(0, gelesen.rc) << laenge;
                    ASSERT_EQ(ganz.request->getQuellBereichText(), gelesen.request->getQuellBereichText());
                    ASSERT_TRUE(*ganz.erklaerung() == *gelesen.erklaerung());
                    continue;
                }
                ASSERT_EQ(610301006, gelesen.rc) << laenge;
                ASSERT_EQ(nullptr, gelesen.request->getNutzdaten()) << laenge;
                const std::vector<std::string> fehler = logTexte(4);
                ASSERT_EQ(1u, fehler.size()) << laenge;
                // A find result of 0 means that the message begins with this text; the position
                // after it varies with the length and stays unchecked.
                ASSERT_EQ(0u, fehler[0].find("XML Reader: Zeile ")) << fehler[0];
            }
        }
    }
}

}  // namespace
}  // namespace kavo::oxa2

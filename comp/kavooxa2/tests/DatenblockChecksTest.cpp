/*
 * Checks four steps that judge a block of declaration data as a whole: the signature tick box
 * against the way of sending, unreadable sub-areas, the receiver in the header, and fields whose
 * mark reserves them for the system. The tests fill a declaration, run one step and compare result
 * code, findings and log. The steps report differently: the first two add findings and log
 * nothing, the receiver check can do both, and the last one only logs. The metadata for the last
 * step come from a small fake whose fields can also refuse the key or answer with a wrong type.
 */
#include "kavooxa2/DatenblockChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "LogVergleich.h"
#include "StepTestHost.h"
#include "kavooxa2/OXAErklDaten.h"
#include "standin/ProcessingObjects.h"
#include "testsupport/FakeMetadaten.h"

namespace {

using kavo::oxa2::FeldAuskunft;
using kavo::oxa2::Finding;
using kavo::oxa2::OXAErklDaten;
using kavo::oxa2::OXAIdentifier;
using kavo::oxa2::ResultCollector;
using kavo::plugin2::standin::LogLine;

// The tests hand this path to the step's factory, so which box counts is decided by the caller and
// not by the step.
const std::string SIGNIERT = "/GewSt1A/Allgemeine_Angaben/4000013";

Finding nachNummer(const std::string& nummer, const std::string& text) {
    return Finding("T1", "", "", "", "", "", "", nummer, text);
}
// This finding and the next are the two directions of one mismatch: ticked without authentication,
// and authenticated without a tick.
const Finding F10441 = nachNummer(
    "10441", "Die Erklärung ist als digital signiert gekennzeichnet, wurde aber nicht authentifiziert übermittelt.");
const Finding F10442 = nachNummer(
    "10442", "Die Erklärung wurde authentifiziert übermittelt, ist aber nicht als digital signiert gekennzeichnet.");
const Finding F10422 = nachNummer("10422", "Im NutzdatenHeader ist kein Finanzamt als Empfänger angegeben.");
const Finding F10010 =
    nachNummer("10010", "Das Finanzamt im NutzdatenHeader stimmt nicht mit dem Finanzamt der Steuernummer überein.");

// Copies the findings out by index, in the order they were added, so that a test can compare the
// list as a whole.
std::vector<Finding> fehler(const ResultCollector& collector) {
    std::vector<Finding> findings;
    for (unsigned i = 0; i < collector.getFehlerAnzahl(); ++i) findings.push_back(collector.getFehler(i));
    return findings;
}

// The box and the way of sending have to agree. Text other than blanks counts as a tick, as "1",
// "X" and " 1 " show; spaces, TAB, CR and LF alone count as empty, just like a box that was never
// stored.
TEST(CheckAuthentification, TickBoxAgainstTheWayOfSending) {
    struct Case {
        const char* name;
        bool signiert;
        const char* box;  // null: no value stored
        int result;
        std::vector<Finding> findings;
    };
    const std::vector<Case> cases = {
        {"authenticated and ticked", true, "1", 0, {}},
        {"not authenticated and empty", false, nullptr, 0, {}},
        {"not authenticated, box of blanks", false, " \t\r\n", 0, {}},
        {"authenticated but not ticked", true, nullptr, 610001002, {F10442}},
        {"authenticated, box of blanks only", true, "  ", 610001002, {F10442}},
        {"ticked but not authenticated", false, "X", 610001002, {F10441}},
        {"ticked with blanks around it, not authenticated", false, " 1 ", 610001002, {F10441}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        OXAErklDaten erklaerung;
        erklaerung.setNutzdatenTicket("T1");
        // A null box stores nothing at all, which is a different state from a stored blank value;
        // the cases cover both.
        if (c.box != nullptr) erklaerung.setWert(OXAIdentifier(SIGNIERT, false), c.box);
        // The same box in another form instance does not count.
        erklaerung.setWert(OXAIdentifier(SIGNIERT, std::vector<long>{2, 1}), "1");
        kavo::plugin2::standin::ProcessingOptions options;
        // The way of sending belongs to the processing options of the run, while the tick is part
        // of the declaration.
        options.signiert = c.signiert;
        ResultCollector collector;
        EXPECT_EQ(c.result, kavo::oxa2::createCheckAuthentification(OXAIdentifier(SIGNIERT, false))
                                ->process(options, erklaerung, host.context(), collector));
        EXPECT_EQ(c.findings, fehler(collector));
        EXPECT_TRUE(host.log().empty());
    }
}

// A declaration that has values but no unreadable sub-area passes. After that, three entries for
// two fields must give three findings, so the step reports per entry and not per field.
TEST(CheckNotParsableUntersachbereiche, OneFindingPerUnreadableSubArea) {
    kavo::oxa2::testing::StepTestHost host;
    kavo::plugin2::standin::ProcessingOptions options;
    {
        OXAErklDaten erklaerung;
        erklaerung.setNutzdatenTicket("T1");
        erklaerung.setWert(OXAIdentifier("/GewSt1A/Allgemeine_Angaben/4000401", false), "80333");
        ResultCollector collector;
        EXPECT_EQ(0, kavo::oxa2::createCheckNotParsableUntersachbereiche()->process(options, erklaerung, host.context(),
                                                                                    collector));
        EXPECT_EQ(0u, collector.getFehlerAnzahl());
    }
    OXAErklDaten erklaerung;
    // A ticket other than in the first part, so the expected findings show that it is taken from
    // the declaration at hand.
    erklaerung.setNutzdatenTicket("T7");
    // The index {2, 3} appears in two ways in the finding: as the separate arguments "3" and "2",
    // last number first, and in the text in its own order as "4003201/2.3".
    const OXAIdentifier zeile3("/BEG/Beteiligte/4003201", std::vector<long>{2, 3});
    // Built without an index, this identifier is reported with "1" and "1" and as "4000401/1.1".
    const OXAIdentifier erste("/GewSt1A/Allgemeine_Angaben/4000401", false);
    // The entries for zeile3 are added with one for erste in between, so the expected order cannot
    // be plain insertion order.
    erklaerung.addNotParsableUntersachbereich(zeile3, "x7");
    erklaerung.addNotParsableUntersachbereich(erste, "");
    erklaerung.addNotParsableUntersachbereich(zeile3, "-");
    // Belongs to the identifier and not to a single entry: both findings for zeile3 carry "Mieter
    // A", and the one for erste has an empty string there.
    erklaerung.setPrivateKennnummer(zeile3, "Mieter A");
    ResultCollector collector;
    EXPECT_EQ(610001002, kavo::oxa2::createCheckNotParsableUntersachbereiche()->process(options, erklaerung,
                                                                                        host.context(), collector));
    // In the order of the multimap: the identifiers ordered, each one's
    // entries in insertion order.
    const std::vector<Finding> expected = {
        Finding("T7", "4003201", "3", "2", "x7", "Mieter A", "formalePruefung", "keinUsbAngegeben",
                "Für das Feld '$4003201/2.3@x7$' wurde kein oder ein ungültiger USB angegeben."),
        Finding("T7", "4003201", "3", "2", "-", "Mieter A", "formalePruefung", "keinUsbAngegeben",
                "Für das Feld '$4003201/2.3@-$' wurde kein oder ein ungültiger USB angegeben."),
        Finding("T7", "4000401", "1", "1", "", "", "formalePruefung", "keinUsbAngegeben",
                "Für das Feld '$4000401/1.1@$' wurde kein oder ein ungültiger USB angegeben."),
    };
    EXPECT_EQ(expected, fehler(collector));
    EXPECT_TRUE(host.log().empty());
}

// A block that is no declaration ends with 610001032, without a log line.
TEST(CheckNotParsableUntersachbereiche, ABlockWithoutDeclarationIsAnInternalError) {
    kavo::oxa2::testing::StepTestHost host;
    kavo::oxa2::OXADaten block("GewSt");
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector collector;
    EXPECT_EQ(610001032, kavo::oxa2::createCheckNotParsableUntersachbereiche()->process(options, block, host.context(),
                                                                                        collector));
    EXPECT_TRUE(host.log().empty());
}

// The tax number is compared only for kind "F" with an ordNrArt of exactly "S": its first four
// characters after trimming must equal the receiver. "91/81/081/50810" gives "91/8" and so differs
// from "9181", and " S" skips the comparison. Receiver, kind and tax number are trimmed, ordNrArt
// is not.
TEST(CheckErklEmpfaenger, ReceiverOfTheNutzdatenHeader) {
    struct Case {
        const char* name;
        const char* empfaenger;
        const char* art;
        const char* ordNrArt;
        const char* stNr;
        int result;
        std::vector<Finding> findings;
        std::vector<LogLine> log;
    };
    // Expected when the kind is "F" and the receiver is no known office number. This ends the step
    // with 610001038, yet findings added before stay in the collector, so a case can expect both.
    const LogLine ungueltig{4, "Ungueltiger Eintrag im Empfaenger im NutzdatenHeader"};
    // In these cases finding 10422 goes with each receiver that is not four characters long after
    // trimming. "09181" shows why the length matters: read as a number it is the known office
    // 9181, so no log line appears, but with five characters it is still refused. "91A1" has the
    // right length and fails only as a number.
    const std::vector<Case> cases = {
        {"tax office matching the tax number", "9181", "F", "S", "9181081508104", 0, {}, {}},
        {"blanks around receiver, kind and tax number", " 9181\t", " F ", "S", "  9181081508104 ", 0, {}, {}},
        {"tax office without tax number (new case)", "2801", "F", "O", "", 0, {}, {}},
        {"ordNrArt compared untrimmed", "2801", "F", " S", "9181081508104", 0, {}, {}},
        {"tax office differing from the tax number", "2801", "F", "S", "9181081508104", 610001002, {F10010}, {}},
        {"slash among the first four characters", "9181", "F", "S", "91/81/081/50810", 610001002, {F10010}, {}},
        {"tax number shorter than four characters", "9181", "F", "S", "918", 610001002, {F10010}, {}},
        {"receiver of kind L although present", "BY", "L", "S", "9181081508104", 610001002, {F10422}, {}},
        {"no receiver, no kind", "", "", "S", "9181081508104", 610001002, {F10422}, {}},
        {"receiver of blanks, another kind", "  ", "X", "S", "", 610001002, {F10422}, {}},
        {"unknown tax office", "9999", "F", "O", "", 610001038, {}, {ungueltig}},
        {"tax office that is no number", "91A1", "F", "O", "", 610001038, {}, {ungueltig}},
        {"empty tax office: both findings before the end",
         "",
         "F",
         "S",
         "9181081508104",
         610001038,
         {F10422, F10010},
         {ungueltig}},
        {"unknown office differing from the tax number keeps its finding",
         "9999",
         "F",
         "S",
         "9181081508104",
         610001038,
         {F10010},
         {ungueltig}},
        {"kind F compared exactly", "9999", "f", "S", "9181081508104", 0, {}, {}},
        // former fault: a known number written with five digits passed, and
        // the order key built from it ended the run as an internal error
        {"tax office of five digits", "09181", "F", "O", "", 610001002, {F10422}, {}},
        {"tax office of three digits", "918", "F", "O", "", 610001038, {F10422}, {ungueltig}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        OXAErklDaten erklaerung;
        erklaerung.setNutzdatenTicket("T1");
        erklaerung.setEmpfaenger(c.empfaenger);
        erklaerung.setEmpfaengerId(c.art);
        erklaerung.setOrdNrArt(c.ordNrArt);
        erklaerung.setStNr(c.stNr);
        kavo::plugin2::standin::ProcessingOptions options;
        ResultCollector collector;
        // Where findings and an unknown office meet, the ending code 610001038 takes precedence
        // over 610001002, as the case with the empty tax office shows.
        EXPECT_EQ(c.result,
                  kavo::oxa2::createCheckErklEmpfaenger()->process(options, erklaerung, host.context(), collector));
        EXPECT_EQ(c.findings, fehler(collector));
        EXPECT_EQ(c.log, host.log());
    }
}

// Fields by path with their inserted-value mark; a mark "!" makes the field
// refuse the key, "#" answers it as a number, "" as an empty value.
class KennzeichenMetadaten : public testsupport::FakeMetaDatenart {
public:
    // Turns each mark into a state of the key: a string, a number, known without a value, or not
    // set at all. The order of the tests matters, because the special marks have to be caught
    // before the last branch stores the text as it is.
    explicit KennzeichenMetadaten(const std::map<std::string, std::string>& kennzeichen) {
        for (const auto& [pfad, k] : kennzeichen) {
            // Creates the field inside the map. std::map never moves its elements, so the address
            // given to addFeld stays right while further fields are added; a vector could move
            // them when it grows.
            testsupport::FakeMetaFeld& feld = felder_[pfad];
            if (k == "#") {
                // Stored as an int, so reading it as a string fails with an exception.
                feld.setze("EingefuegtKennzeichen", 1);
            } else if (k == "") {
                feld.setze("EingefuegtKennzeichen", boost::any());
            } else if (k != "!") {
                // For "!" no branch sets anything, so the field does not know the key and asking
                // for it raises an error.
                feld.setze("EingefuegtKennzeichen", k);
            }
            addFeld(pfad, &feld);
        }
    }

private:
    std::map<std::string, testsupport::FakeMetaFeld> felder_;
};

// Only the exact marks "J" and "P" are objected to; "E", "S", the lower-case "j" and an empty
// value pass.
TEST(CheckEingefuegtKennzeichen, FieldsThatOnlyTheSystemMayInsert) {
    const KennzeichenMetadaten metadaten({{"/A/1", ""},
                                          {"/A/2", "E"},
                                          {"/A/3", "J"},
                                          {"/A/4", "P"},
                                          {"/A/5", "S"},
                                          {"/A/6", "j"},
                                          {"/B/refused", "!"},
                                          {"/B/number", "#"}});
    const auto eingefuegt = [](const std::string& name) {
        return LogLine{4,
                       "Nutzdaten enthalten das Feld \"" + name + "\" mit dem Eingefuegt-Kennzeichen \"J\" oder \"P\""};
    };
    // An unknown field is logged with level 3, where the other lines have level 4, and does not
    // change the result by itself.
    const auto unbekannt = [](const std::string& name) {
        return LogLine{3, "Unbekanntes Feld \"" + name +
                              "\" - Meta-Informationen nicht gefunden, evtl. ist der XML-Datensatz nicht korrekt "
                              "aufgebaut."};
    };
    struct Case {
        const char* name;
        std::vector<std::string> felder;
        int result;
        std::vector<LogLine> log;
    };
    // Offending fields do not stop the step: "/A/3" and "/A/4" are both logged, the unknown "/C/x"
    // after them still gets its warning, and the result is 610301106. A failed access to the
    // metadata does stop it: after "/B/refused" the field "/C/x" is no longer mentioned, and
    // 610001032 replaces the code that "/A/3" alone would have caused.
    const std::vector<Case> cases = {
        {"no field", {}, 0, {}},
        {"marks other than J and P", {"/A/1", "/A/2", "/A/5", "/A/6"}, 0, {}},
        {"an unknown field only warns", {"/A/1", "/C/x"}, 0, {unbekannt("/C/x")}},
        {"every offending field is logged",
         {"/A/3", "/A/4", "/C/x", "/A/2"},
         610301106,
         {eingefuegt("/A/3"), eingefuegt("/A/4"), unbekannt("/C/x")}},
        {"a field refusing the key ends the step",
         {"/A/3", "/B/refused", "/C/x"},
         610001032,
         {eingefuegt("/A/3"),
          {4,
           "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu \"/B/refused\" : Schluessel "
           "EingefuegtKennzeichen nicht definiert"}}},
        {"a mark of another type ends the step",
         {"/B/number"},
         610001032,
         // the library's own text follows; only ours is compared
         {{4, "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu \"/B/number\" : "}}},
    };
    // Each case with answers of its own, with answers kept from the cases
    // before (twice, so that every answer is also a kept one) and with
    // answers of other metadata, which the step leaves alone.
    FeldAuskunft behalten(&metadaten);
    // Made for null metadata, so it never belongs to the metadata the step works with.
    FeldAuskunft fremd(nullptr);
    for (const Case& c : cases) {
        // Four runs for each of the six cases, 24 in all, and every one must give the same result
        // and log. On the second run with &behalten the answers for the case's fields are already
        // kept, so warnings and errors must come out of kept answers too. The cast is needed
        // because a bare nullptr has a type of its own and the list's element type could not be
        // deduced.
        for (FeldAuskunft* auskunft : {static_cast<FeldAuskunft*>(nullptr), &behalten, &behalten, &fremd}) {
            SCOPED_TRACE(std::string(c.name) + (auskunft == nullptr ? "" : auskunft == &fremd ? ", other" : ", kept"));
            kavo::oxa2::testing::StepTestHost host;
            OXAErklDaten erklaerung;
            for (const std::string& feld : c.felder) erklaerung.setWert(OXAIdentifier(feld, false), "1");
            kavo::plugin2::standin::ProcessingOptions options;
            ResultCollector collector;
            EXPECT_EQ(c.result, kavo::oxa2::createCheckEingefuegtKennzeichen(&metadaten, auskunft)
                                    ->process(options, erklaerung, host.context(), collector));
            // This step reports through its result code and the log alone; even an offending field
            // adds no finding.
            EXPECT_EQ(0u, collector.getFehlerAnzahl());
            // A plain comparison would fail for "/B/number", whose expected line stops where the
            // library's text begins.
            kavo::oxa2::test::erwarteLogZeilen(c.log, host.log());
        }
    }
}

// Creating the step with null metadata is accepted; the error arises only in process, when the
// first field is looked up. The log line starts like the one for a refused key and differs in the
// reason at its end.
TEST(CheckEingefuegtKennzeichen, WithoutMetadataTheFirstFieldFails) {
    kavo::oxa2::testing::StepTestHost host;
    OXAErklDaten erklaerung;
    erklaerung.setWert(OXAIdentifier("/A/1", false), "1");
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector collector;
    EXPECT_EQ(610001032, kavo::oxa2::createCheckEingefuegtKennzeichen(nullptr)->process(options, erklaerung,
                                                                                        host.context(), collector));
    const std::vector<LogLine> log = {
        {4,
         "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu \"/A/1\" : Es liegen keine "
         "Meta-Informationen vor"}};
    EXPECT_EQ(log, host.log());
}

}  // namespace

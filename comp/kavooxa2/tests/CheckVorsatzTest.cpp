/*
 * Feeds the Vorsatz check declarations that are valid until a case alters them, and compares the
 * result code, the findings and the log lines, order included. Each case gets its own host,
 * declaration and collector, so nothing carries over from one to the next. The remaining tests
 * look at the parts: the kind and number of nested steps, the numeric relations with their texts,
 * and the splitting of a list of allowed values.
 */
#include "kavooxa2/CheckVorsatz.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "StepTestHost.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/VorsatzChecks.h"
#include "standin/ProcessingObjects.h"

namespace {

using kavo::oxa2::Finding;
using kavo::oxa2::OXAErklDaten;
using kavo::oxa2::ResultCollector;
using kavo::plugin2::standin::LogLine;

// Builds a finding that carries only a ticket, a number and a text. "T1" is the ticket the test
// loop gives its declaration, and the two have to agree for the findings to compare equal.
Finding nachNummer(const std::string& nummer, const std::string& text) {
    return Finding("T1", "", "", "", "", "", "", nummer, text);
}
const Finding F10421 = nachNummer("10421", "Die Versionsnummer des Datensatzes fehlt.");
const Finding F10432 = nachNummer("10432", "Die Versionsnummer des Datensatzes ist ungültig.");
const Finding F6 = nachNummer("6", "Das Copyright fehlt.");
const Finding F10411 = nachNummer("10411", "Das Copyright ist länger als 50 Zeichen.");

Finding zeichensatz(const std::string& name) {
    return Finding("T1", name, "", "", "", "", "formalePruefung", "ZeichenNichtImZeichensatz",
                   "Das Feld '$" + name + "$' enthält ein oder mehrere ungültige Zeichen.");
}

// Counts repetitions and not bytes: wiederholt("ä", 50) is 50 characters but 100 bytes in UTF-8,
// which lets a case tell a character limit from a byte limit.
std::string wiederholt(const std::string& teil, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += teil;
    return text;
}

// One row of the table: setup alters a declaration that would otherwise pass, and the other
// members say what the step must then deliver. Empty findings and log mean that none may appear,
// not that they go unchecked.
struct VorsatzCase {
    const char* name;
    std::function<void(OXAErklDaten&)> setup;
    int result;
    std::vector<Finding> findings;
    std::vector<LogLine> log;  // between the list's begin and end lines
};

// The version is compared as text after trimming: " 2\t" passes, while "02" and "2.0" fail
// although they equal 2 as numbers. An empty version yields two findings, as it is both missing
// and different from 2. The length limit counts characters: 50 umlauts pass with their 100 bytes,
// and one more "x" makes 51 and fails.
TEST(CheckVorsatz, FindingsOfTheGeneralVorsatzCheck) {
    const auto keine = [](OXAErklDaten&) {};
    const std::vector<VorsatzCase> cases = {
        {"a clean Vorsatz", keine, 0, {}, {}},
        {"version 2 with blanks around it", [](OXAErklDaten& e) { e.setErklVersion(" 2\t"); }, 0, {}, {}},
        {"version 02",
         [](OXAErklDaten& e) { e.setErklVersion("02"); },
         610001002,
         {F10432},
         {{4, "\"VersionsnummerDatensatz\" ist nicht 2"}}},
        {"version 2.0",
         [](OXAErklDaten& e) { e.setErklVersion("2.0"); },
         610001002,
         {F10432},
         {{4, "\"VersionsnummerDatensatz\" ist nicht 2"}}},
        {"missing version: empty and not allowed",
         [](OXAErklDaten& e) { e.setErklVersion(""); },
         610001002,
         {F10421, F10432},
         {{4, "\"VersionsnummerDatensatz\" ist leer"}, {4, "\"VersionsnummerDatensatz\" ist nicht 2"}}},
        {"Copyright of 50 umlauts", [](OXAErklDaten& e) { e.setCopyright(wiederholt("ä", 50)); }, 0, {}, {}},
        {"Copyright of 51 characters",
         [](OXAErklDaten& e) { e.setCopyright(wiederholt("ä", 50) + "x"); },
         610001002,
         {F10411},
         {{4, "Die Laenge von \"Copyright\" ist nicht kleiner als oder gleich50"}}},
        {"Copyright of blanks only",
         [](OXAErklDaten& e) { e.setCopyright("   "); },
         610001002,
         {F6},
         {{4, "\"Copyright\" ist leer"}}},
        {"Copyright missing",
         [](OXAErklDaten& e) { e.setCopyright(""); },
         610001002,
         {F6},
         {{4, "\"Copyright\" ist leer"}}},
        {"Copyright with a TAB",
         [](OXAErklDaten& e) { e.setCopyright("(C)\tFirma"); },
         610001002,
         {zeichensatz("Copyright")},
         {{4, "\"Copyright\" enthaelt ungueltige Zeichen"}}},
        {"Copyright with a line break",
         [](OXAErklDaten& e) { e.setCopyright("(C) Firma\n"); },
         610001002,
         {zeichensatz("Copyright")},
         {{4, "\"Copyright\" enthaelt ungueltige Zeichen"}}},
        {"Copyright with euro sign and S caron", [](OXAErklDaten& e) { e.setCopyright("(C) 5 € Šik"); }, 0, {}, {}},
        {"Copyright with the currency sign U+00A4",
         [](OXAErklDaten& e) { e.setCopyright("(C) \u00A4"); },
         610001002,
         {zeichensatz("Copyright")},
         {{4, "\"Copyright\" enthaelt ungueltige Zeichen"}}},
        {"Copyright with a no-break space",
         [](OXAErklDaten& e) { e.setCopyright("(C)\u00A0Firma"); },
         610001002,
         {zeichensatz("Copyright")},
         {{4, "\"Copyright\" enthaelt ungueltige Zeichen"}}},
        {"Copyright with malformed UTF-8",
         [](OXAErklDaten& e) { e.setCopyright("(C) \xC3"); },
         610001002,
         {zeichensatz("Copyright")},
         {{4, "\"Copyright\" enthaelt ungueltige Zeichen"}}},
        {"address with a line break",
         [](OXAErklDaten& e) {
             // "ja" together with "INTERNET" is a permitted combination, so the
             // return-transmission check stays silent and the only finding comes from the line
             // break in the address.
             e.setBescheid("ja");
             e.setArtRueckuebermittlung("INTERNET");
             e.setAdresseRueckuebermittlung("Weg 1\r\nOrt");
         },
         610001002,
         {zeichensatz("AdresseRueckuebermittlung")},
         {{4, "\"AdresseRueckuebermittlung\" enthaelt ungueltige Zeichen"}}},
        {"a return-transmission finding between the others",
         [](OXAErklDaten& e) {
             e.setCopyright("");
             e.setArtRueckuebermittlung("POST");
         },
         610001002,
         {F6, nachNummer("10150",
                         "Die Art der Rückübermittlung ist unzulässig: bei gewünschter Bescheidabholung ist "
                         "nur \"INTERNET\" erlaubt, sonst muss sie leer sein.")},
         {{4, "\"Copyright\" ist leer"},
          {4,
           "Falls eine Bescheidabholung gewünscht ist, darf das Element <ArtRueckuebermittlung> nur den Wert "
           "\"INTERNET\" enthalten, andernfalls muss es leer sein"}}},
        {"an ending code of the key check leaves the address unchecked",
         [](OXAErklDaten& e) {
             // "abcdefg" has 7 characters, which is not a multiple of 4, so Base64 decoding fails
             // and the step ends with 610001048. The TAB in the address would add a finding if its
             // check still ran; the empty list of findings proves that it does not.
             e.setBescheid("ja");
             e.setArtRueckuebermittlung("INTERNET");
             e.setSchluesselRueckuebermittlung("abcdefg");
             e.setAdresseRueckuebermittlung("Weg\t1");
         },
         610001048,
         {},
         {{4,
           "Die Daten im Element <SchluesselRueckuebermittlung> liegen nicht in einer gueltigen "
           "Base64-Kodierung vor: Invalid source, size is not a multiple of 4"}}},
    };
    for (const VorsatzCase& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        OXAErklDaten erklaerung;
        // These four values form a declaration without findings, as the first case confirms, so
        // whatever is reported later stems from the case's setup.
        erklaerung.setNutzdatenTicket("T1");
        erklaerung.setErklVersion("2");
        erklaerung.setCopyright("(C) Beispiel Software");
        erklaerung.setBescheid("nein");
        // Has to come after the defaults, because the cases work by overwriting them.
        c.setup(erklaerung);
        kavo::plugin2::standin::ProcessingOptions options;
        ResultCollector collector;
        EXPECT_EQ(c.result,
                  kavo::oxa2::createCheckVorsatz(nullptr)->process(options, erklaerung, host.context(), collector));
        std::vector<Finding> findings;
        // The collector gives its findings only by index, so they are copied into a vector that
        // can be compared as a whole, order included.
        for (unsigned i = 0; i < collector.getFehlerAnzahl(); ++i) findings.push_back(collector.getFehler(i));
        EXPECT_EQ(c.findings, findings);
        EXPECT_EQ(0u, collector.getHinweisAnzahl());
        // The begin and end lines are expected in every case, also in the one that stops early
        // with 610001048; the case's own lines go between them.
        std::vector<LogLine> log = {{1, "Beginne Verarbeitung von Allgemeiner Vorsatz-Check"}};
        log.insert(log.end(), c.log.begin(), c.log.end());
        log.push_back({1, "Beende Verarbeitung von Allgemeiner Vorsatz-Check"});
        EXPECT_EQ(log, host.log());
    }
}

// A plain OXADaten is not a declaration. The step refuses it before writing its begin line, hence
// the empty log next to the result code.
TEST(CheckVorsatz, ABlockWithoutDeclarationIsAnInternalError) {
    kavo::oxa2::testing::StepTestHost host;
    kavo::oxa2::OXADaten block("GewSt");
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector collector;
    EXPECT_EQ(610001032, kavo::oxa2::createCheckVorsatz(nullptr)->process(options, block, host.context(), collector));
    EXPECT_TRUE(host.log().empty());
}

TEST(CheckVorsatz, CountsItsEightSteps) {
    const auto step = kavo::oxa2::createCheckVorsatz(nullptr);
    EXPECT_EQ(1, step->countSteps("kavo::oxa2::CheckVorsatz"));
    EXPECT_EQ(2, step->countSteps("kavo::oxa2::CheckSteuerungszeichen"));
    EXPECT_EQ(1, step->countSteps("kavo::oxa2::CheckRueckuebermittlung"));
    EXPECT_EQ(1, step->countSteps("kavo::oxa2::CheckSchluesselRueckuebermittlung"));
    EXPECT_EQ(0, step->countSteps("kavo::oxa2::ErklProcessingSteps"));
}

TEST(VorsatzChecks, RelationsAndTheirTexts) {
    // Three comparisons are enough to tell the six relations apart. Relation 1, for example, holds
    // for 4 against 5 and 5 against 5 but not for 6 against 5, which is "less or equal" with the
    // tested value on the left.
    struct {
        int relation;
        const char* text;
        bool kleiner, gleich, groesser;  // 4 against 5, 5 and 6 against 5
    } const cases[] = {
        {0, "kleiner als", true, false, false},  {1, "kleiner als oder gleich", true, true, false},
        {2, "gleich", false, true, false},       {3, "groesser als oder gleich", false, true, true},
        {4, "groesser als", false, false, true}, {5, "ungleich", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        EXPECT_EQ(c.text, kavo::oxa2::relationText(c.relation));
        EXPECT_EQ(c.kleiner, kavo::oxa2::testRelation(c.relation, 4, 5));
        EXPECT_EQ(c.gleich, kavo::oxa2::testRelation(c.relation, 5, 5));
        EXPECT_EQ(c.groesser, kavo::oxa2::testRelation(c.relation, 6, 5));
    }
    // The nearest numbers outside the range 0 to 5. Both functions must throw for them and not
    // fall back to some relation.
    for (int ungueltig : {-1, 6}) {
        EXPECT_THROW(kavo::oxa2::relationText(ungueltig), std::runtime_error);
        EXPECT_THROW(kavo::oxa2::testRelation(ungueltig, 1, 1), std::runtime_error);
    }
}

// "a,b:c;;d;" splits into six pieces: a, b, c, an empty one, d and another empty one after the
// last semicolon. The log joins them with ", " and puts " oder " before the last, which is why the
// expected text ends in "oder " with nothing behind it. The value " d " passes, so it is trimmed
// before the comparison.
TEST(VorsatzChecks, AllowedValuesAreSplitAtCommaColonAndSemicolon) {
    struct {
        const char* wert;
        int result;
        // Null stands for a passing value; only for a failing one is the log compared.
        const char* log;
    } const cases[] = {
        {"a", 0, nullptr},   {"c", 0, nullptr},
        {"", 0, nullptr},  // the empty piece between ";" and ":" is allowed too
        {" d ", 0, nullptr}, {"e", 610001002, "\"Feld\" ist nicht a, b, c, , d oder "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert);
        kavo::oxa2::testing::StepTestHost host;
        OXAErklDaten erklaerung;
        erklaerung.setCopyright(c.wert);
        kavo::plugin2::standin::ProcessingOptions options;
        ResultCollector collector;
        const auto step = kavo::oxa2::createCheckErklContent("Feld", &OXAErklDaten::getCopyright, "a,b:c;;d;", 10432);
        EXPECT_EQ(c.result, step->process(options, erklaerung, host.context(), collector));
        EXPECT_EQ(c.log == nullptr ? 0u : 1u, collector.getFehlerAnzahl());
        if (c.log != nullptr) {
            // Run on its own, this step writes no begin and end lines. The extra parentheses keep
            // the commas inside the braces from splitting the macro's arguments.
            EXPECT_EQ((std::vector<LogLine>{{4, c.log}}), host.log());
        }
    }
}

}  // namespace

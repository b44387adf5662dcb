/*
 * Runs the two checks of the return-transmission data and the reader of the manufacturer setting
 * against a StepTestHost, mostly from tables of cases. A case starts from a Vorsatz whose defaults
 * pass the checks, changes a few values and is turned into an OXAErklDaten by erklaerungAus. The
 * step then runs with ProcessingOptions and the host's context, and the tests compare its return
 * code, the findings in the ResultCollector and the log lines the host captured. The first step
 * reports rule violations as findings plus log lines, while the key step reports by return code
 * and log alone. Order counts in the comparisons, because findings and log lines are compared as
 * vectors.
 */
#include "kavooxa2/RueckuebermittlungChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "StepTestHost.h"
#include "kavoapi/HostFactory.h"
#include "kavoapi/SettingKeys.h"
#include "kavooxa2/OXAErklDaten.h"
#include "standin/MessageTexts.h"
#include "standin/ProcessingObjects.h"

namespace {

namespace iface = kavo::plugin2::iface;
using kavo::oxa2::Finding;
using kavo::oxa2::OXAErklDaten;
using kavo::oxa2::ResultCollector;
using kavo::plugin2::standin::LogLine;
using kavo::plugin2::standin::ProcessingOptions;

// The defaults describe a declaration without findings, so a case states just what differs from
// it. With bescheid "ja" the kind has to be "INTERNET", while key and address may stay empty.
struct Vorsatz {
    std::string version = "2";
    std::string bescheid = "ja";
    std::string art = "INTERNET";
    std::string schluessel;
    std::string adresse;
};

// What a case takes from outside the declaration: two processing options and the host settings to
// put in place before the step runs.
struct Anfrage {
    std::string herstellerId;
    std::string versandart;
    std::vector<std::pair<std::string, std::string>> settings;
};

// The ticket "T7" is fixed here and expected again by nachNummern, so both have to change
// together.
OXAErklDaten erklaerungAus(const Vorsatz& v) {
    OXAErklDaten erklaerung;
    erklaerung.setNutzdatenTicket("T7");
    erklaerung.setErklVersion(v.version);
    erklaerung.setBescheid(v.bescheid);
    erklaerung.setArtRueckuebermittlung(v.art);
    erklaerung.setSchluesselRueckuebermittlung(v.schluessel);
    erklaerung.setAdresseRueckuebermittlung(v.adresse);
    return erklaerung;
}

// Copies the findings out by index and keeps their order, so that one vector comparison covers
// number, text and sequence.
std::vector<Finding> findingsOf(const ResultCollector& collector) {
    std::vector<Finding> findings;
    for (unsigned i = 0; i < collector.getFehlerAnzahl(); ++i) findings.push_back(collector.getFehler(i));
    return findings;
}

// The findings by number as the host's message texts give them.
std::vector<Finding> nachNummern(const std::vector<int>& nummern) {
    std::vector<Finding> findings;
    for (int nummer : nummern) {
        // The lookup with at() throws for a number the message texts do not contain, so a mistyped
        // number in a case fails the test instead of comparing against an empty text.
        findings.push_back(Finding("T7", "", "", "", "", "", "", std::to_string(nummer),
                                   kavo::plugin2::standin::MessageTexts::alle().at(nummer)));
    }
    return findings;
}

// The numbers in fehler stand in the order in which the step reports them. An empty list also
// means that the step has to return 0.
struct RueckCase {
    const char* name;
    Vorsatz vorsatz;
    Anfrage anfrage;
    std::vector<int> fehler;
};

// Builds a Vorsatz inside a table row: the change runs on a fresh default object, so no row can
// influence another.
Vorsatz mit(std::function<void(Vorsatz&)> change) {
    Vorsatz v;
    change(v);
    return v;
}

// Rows come in pairs around a limit or a condition: one value that just passes and one that just
// fails. For the manufacturer rows, kind "PK" passes with bescheid "ja" if the id equals the host
// setting, or 200 when that setting is absent or not a number.
TEST(CheckRueckuebermittlung, FindingsOfTheReturnTransmissionRules) {
    // Exactly the longest key that passes. The rows append one character to reach 2998 and get
    // finding 10413.
    const std::string lang(2997, 'A');
    const std::vector<RueckCase> cases = {
        {"INTERNET with bescheid ja", Vorsatz(), {}, {}},
        {"INTERNET in lower case", mit([](Vorsatz& v) { v.art = "internet"; }), {}, {10150}},
        {"INTERNET with blanks around it", mit([](Vorsatz& v) { v.art = " INTERNET "; }), {}, {}},
        {"bescheid ja without kind", mit([](Vorsatz& v) { v.art = ""; }), {}, {10150}},
        {"bescheid nein with INTERNET", mit([](Vorsatz& v) { v.bescheid = "nein"; }), {}, {10150}},
        {"bescheid nein without kind",
         mit([](Vorsatz& v) {
             // With "nein" the kind has to be empty as well. The row before keeps "INTERNET" and
             // gets 10150 for it.
             v.bescheid = "nein";
             v.art = "";
         }),
         {},
         {}},
        {"PK from manufacturer 200", mit([](Vorsatz& v) { v.art = "PK"; }), {"200", "", {}}, {}},
        {"PK from manufacturer 201", mit([](Vorsatz& v) { v.art = "PK"; }), {"201", "", {}}, {10150}},
        {"PK from a manufacturer id that is no number",
         mit([](Vorsatz& v) { v.art = "PK"; }),
         {"abc", "", {}},
         {10150}},
        {"PK from the manufacturer the host setting names",
         mit([](Vorsatz& v) { v.art = "PK"; }),
         {"4711", "", {{iface::settingkeys::HERSTELLER_PK, "4711"}}},
         {}},
        {"PK from 200 when the host setting names another",
         mit([](Vorsatz& v) { v.art = "PK"; }),
         {"200", "", {{iface::settingkeys::HERSTELLER_PK, "4711"}}},
         {10150}},
        {"an unreadable host setting keeps 200",
         mit([](Vorsatz& v) { v.art = "PK"; }),
         {"200", "", {{iface::settingkeys::HERSTELLER_PK, "viele"}}},
         {}},
        {"version 2 without bescheid",
         mit([](Vorsatz& v) {
             // One empty attribute gives two findings under version 2: 10151 because it is empty
             // and 10152 because it is neither "ja" nor "nein".
             v.bescheid = "";
             v.art = "";
         }),
         {},
         {10151, 10152}},
        {"another version without bescheid",
         mit([](Vorsatz& v) {
             // The same empty values pass under version "1", so the demand for a bescheid depends
             // on the version.
             v.version = "1";
             v.bescheid = "";
             v.art = "";
         }),
         {},
         {}},
        {"bescheid neither ja nor nein",
         mit([](Vorsatz& v) {
             // The comparison is case-sensitive, so "Ja" counts as neither value. The empty kind
             // adds no finding of its own here.
             v.bescheid = "Ja";
             v.art = "";
         }),
         {},
         {10152}},
        {"kind of 11 characters is not trimmed", mit([](Vorsatz& v) { v.art = " INTERNET  "; }), {}, {10412, 10150}},
        {"key of 2997 characters", mit([&](Vorsatz& v) { v.schluessel = lang; }), {}, {}},
        {"key of 2998 characters", mit([&](Vorsatz& v) { v.schluessel = lang + "A"; }), {}, {10413}},
        {"send-NoSig without key", Vorsatz(), {"", "send-NoSig", {}}, {10153}},
        {"send-NoSig with a key of blanks",
         mit([](Vorsatz& v) { v.schluessel = "  "; }),
         {"", "send-NoSig", {}},
         {10153}},
        {"another sending mode without key", Vorsatz(), {"", "send-Sig", {}}, {}},
        {"bescheid nein with a key",
         mit([](Vorsatz& v) {
             // A key is refused together with "nein" whatever its length; here one character is
             // enough for 10155.
             v.bescheid = "nein";
             v.art = "";
             v.schluessel = "k";
         }),
         {},
         {10155}},
        {"address of 290 characters", mit([](Vorsatz& v) { v.adresse = std::string(290, 'a'); }), {}, {}},
        {"address of 291 characters", mit([](Vorsatz& v) { v.adresse = std::string(291, 'a'); }), {}, {10414}},
        {"address of blanks with bescheid nein",
         mit([](Vorsatz& v) {
             // Two blanks count as content for the address and give 10158. For the key under
             // send-NoSig two blanks count as no key, so the two fields treat blanks differently.
             v.bescheid = "nein";
             v.art = "";
             v.adresse = "  ";
         }),
         {},
         {10158}},
        {"every rule reports independently",
         mit([&](Vorsatz& v) {
             // The violations do not hide one another. "INTERNET-XY" has 11 characters, so it is
             // too long (10412) and also not allowed with "nein" (10150). The key has 2998
             // characters (10413) and is present despite "nein" (10155), and the address of 300
             // characters breaks its limit (10414) and the same condition (10158).
             v.bescheid = "nein";
             v.art = "INTERNET-XY";
             v.schluessel = lang + "B";
             v.adresse = std::string(300, 'a');
         }),
         {},
         {10412, 10150, 10413, 10155, 10414, 10158}},
    };
    for (const RueckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps settings and captured log lines of earlier cases out of
        // the comparison.
        kavo::oxa2::testing::StepTestHost host;
        for (const auto& [key, value] : c.anfrage.settings) host.settings().set(key, value);
        ProcessingOptions options;
        options.herstellerId = c.anfrage.herstellerId;
        options.versandart = c.anfrage.versandart;
        OXAErklDaten erklaerung = erklaerungAus(c.vorsatz);
        ResultCollector collector;
        // The return code does not depend on how many findings there are or which ones: one is
        // enough for 610001002.
        EXPECT_EQ(c.fehler.empty() ? 0 : 610001002,
                  kavo::oxa2::createCheckRueckuebermittlung()->process(options, erklaerung, host.context(), collector));
        EXPECT_EQ(nachNummern(c.fehler), findingsOf(collector));
        // Each finding is accompanied by exactly one log line; the texts themselves are compared
        // in LogLinesOfTheRules.
        EXPECT_EQ(c.fehler.size(), host.log().size());
    }
}

// Three declarations pass through the step on one host, and the log is not cleared in between. The
// expected list is therefore the sequence of all three calls: four lines, four lines and three
// lines.
TEST(CheckRueckuebermittlung, LogLinesOfTheRules) {
    kavo::oxa2::testing::StepTestHost host;
    ProcessingOptions options;
    options.versandart = "send-NoSig";
    Vorsatz v;
    // The first call has an empty bescheid and a kind of 12 characters: too long, bescheid empty,
    // bescheid neither value, kind not allowed. The missing key is not reported although the mode
    // is send-NoSig, because bescheid is not "ja".
    v.bescheid = "";
    v.art = "ELEKTRONISCH";
    OXAErklDaten erste = erklaerungAus(v);
    ResultCollector collector;
    kavo::oxa2::createCheckRueckuebermittlung()->process(options, erste, host.context(), collector);
    // The second call has "nein" with an empty kind, which is allowed. Key and address are each
    // one character over their limit and present despite "nein", which makes two lines for each.
    v.bescheid = "nein";
    v.art = "";
    v.schluessel = std::string(2998, 'k');
    v.adresse = std::string(291, 'a');
    OXAErklDaten zweite = erklaerungAus(v);
    kavo::oxa2::createCheckRueckuebermittlung()->process(options, zweite, host.context(), collector);
    // The third call returns to "ja" but keeps the empty kind and the long address. That gives the
    // kind line, the line on the missing key under send-NoSig and the length line of the address.
    v.bescheid = "ja";
    v.schluessel = "";
    OXAErklDaten dritte = erklaerungAus(v);
    kavo::oxa2::createCheckRueckuebermittlung()->process(options, dritte, host.context(), collector);
    EXPECT_EQ((std::vector<LogLine>{
                  {4, "Element <ArtRueckuebermittlung> ist laenger als 10 Zeichen"},
                  {4, "Das Attribut bescheid des Elements <Rueckuebermittlung> ist leer"},
                  {4, "Das Attribut bescheid des Elements <Rueckuebermittlung> weder \"ja\" noch \"nein\""},
                  {4,
                   "Falls eine Bescheidabholung gewünscht ist, darf das Element <ArtRueckuebermittlung> nur den Wert "
                   "\"INTERNET\" enthalten, andernfalls muss es leer sein"},
                  {4, "Das Element <SchluesselRueckuebermittlung> ist laenger als 2997 Zeichen"},
                  {4,
                   "Das Element <SchluesselRueckuebermittlung> ist nicht leer obwohl das Attribut bescheid des "
                   "Elements <Rueckuebermittlung> den Wert \"nein\" hat"},
                  {4, "Das Element <AdresseRueckuebermittlung> ist laenger als 290 Zeichen"},
                  {4,
                   "Das Element <AdresseRueckuebermittlung> ist nicht leer, obwohl das Attribut bescheid des "
                   "Elements <Rueckuebermittlung> den Wert \"nein\" hat"},
                  {4,
                   "Falls eine Bescheidabholung gewünscht ist, darf das Element <ArtRueckuebermittlung> nur den Wert "
                   "\"INTERNET\" enthalten, andernfalls muss es leer sein"},
                  {4, "Das Element <SchluesselRueckuebermittlung> ist leer obwohl der Vorgang send-NoSig ist"},
                  {4, "Das Element <AdresseRueckuebermittlung> ist laenger als 290 Zeichen"},
              }),
              host.log());
}

// The log text is the same for a refused public key, a missing right and a missing manufacturer
// interface, so the rows share it.
const std::string KEIN_SCHLUESSEL =
    "Das Element <SchluesselRueckuebermittlung> enthaelt keinen gueltigen oeffentlichen Schluessel";

// The key step is described by its return code and its log lines; there is no list of finding
// numbers because it adds none to the collector.
struct SchluesselCase {
    const char* name;
    std::string bescheid;
    std::string schluessel;
    std::string herstellerId;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<int> abgeschaltet;  // host services switched off
    int result;
    std::vector<LogLine> log;
};

// The length of the key decides how it is tested. The rows with three and five characters ("777",
// "12345") are taken as a reference to a manufacturer, those with six or more as a Base64 public
// key. Blanks around a key are tolerated, and a key of white space alone passes as no key.
TEST(CheckSchluesselRueckuebermittlung, TestsTheKeyWithTheHost) {
    // Both sides need an entry: the manufacturer named by the key and the one in herstellerId.
    // With key "12345" and id "777" both are found and the result is 0; id "778" has no entry, so
    // the same key is refused.
    const std::vector<std::pair<std::string, std::string>> rechte = {{"hersteller.rechte.12345", "4"},
                                                                     {"hersteller.rechte.777", "3, 4"}};
    // clang-format off
    const std::vector<SchluesselCase> cases = {
        {"bescheid nein: the key is not looked at", "nein", "!!!!!!!", "", {}, {}, 0, {}},
        {"bescheid nein with a blank is not nein", " nein", "abcdefg", "", {}, {}, 610001048,
         {{4,
           "Die Daten im Element <SchluesselRueckuebermittlung> liegen nicht in einer gueltigen Base64-Kodierung "
           "vor: Invalid source, size is not a multiple of 4"}}},
        {"no key", "ja", " \t ", "", {}, {}, 0, {}},
        {"a public key the checker accepts", "ja", " MAMBAgM= ", "", {}, {}, 0, {}},
        {"a public key the checker refuses", "ja", "QUJDREVG", "", {}, {}, 610001048, {{4, KEIN_SCHLUESSEL}}},
        {"six characters take the public-key path", "ja", "ABCDEF", "", {}, {}, 610001048,
         {{4,
           "Die Daten im Element <SchluesselRueckuebermittlung> liegen nicht in einer gueltigen Base64-Kodierung "
           "vor: Invalid source, size is not a multiple of 4"}}},
        {"no public-key checker: untested", "ja", "QUJDREVG", "", {}, {iface::FACTORY_PUBLIC_KEY_CHECKER}, 0,
         {{3,
           "Das Element <SchluesselRueckuebermittlung> kann mit der vorliegenden Version des KAVO-Kerns nicht "
           "geprueft werden"}}},
        {"manufacturer reference with both rights", "ja", "12345", "777", rechte, {}, 0, {}},
        {"the requesting manufacturer lacks the right", "ja", "12345", "778", rechte, {}, 610001048,
         {{4, KEIN_SCHLUESSEL}}},
        {"the reference lacks the right", "ja", "777", "12345", {{"hersteller.rechte.12345", "4"}}, {}, 610001048,
         {{4, KEIN_SCHLUESSEL}}},
        {"no manufacturer interface", "ja", "12345", "777", rechte, {iface::FACTORY_HERSTELLER}, 610001048,
         {{2, "Das Interface 'IHersteller' wird vom vorliegenden KAVO-Kern nicht angeboten"}, {4, KEIN_SCHLUESSEL}}},
    };
    // clang-format on
    for (const SchluesselCase& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        for (const auto& [key, value] : c.settings) host.settings().set(key, value);
        // Has to happen before the step runs. Without the public-key checker the key stays
        // untested and the result is 0 with a level 3 line, but without the manufacturer interface
        // the key is refused.
        for (int id : c.abgeschaltet) host.environment().setServiceOffered(id, false);
        ProcessingOptions options;
        options.herstellerId = c.herstellerId;
        Vorsatz v;
        v.bescheid = c.bescheid;
        v.schluessel = c.schluessel;
        OXAErklDaten erklaerung = erklaerungAus(v);
        ResultCollector collector;
        EXPECT_EQ(c.result, kavo::oxa2::createCheckSchluesselRueckuebermittlung()->process(options, erklaerung,
                                                                                           host.context(), collector));
        EXPECT_EQ(c.log, host.log());
        // Holds for the failing rows too: an error of this step shows in the return code and the
        // log, not as a finding.
        EXPECT_EQ(0u, collector.getFehlerAnzahl());
        // The step has to give back the service objects it obtains from the host on each path,
        // including those that end in an error.
        EXPECT_EQ(0, host.environment().liveObjects(iface::FACTORY_PUBLIC_KEY_CHECKER));
        EXPECT_EQ(0, host.environment().liveObjects(iface::FACTORY_HERSTELLER));
    }
}

// The value 200 stands in for a setting that is absent or not a number. "0" is a number and comes
// back as 0, so zero must not be treated as absent.
TEST(CheckRueckuebermittlung, HerstellerPkSetting) {
    struct {
        const char* wert;  // null: not set
        int expected;
    } const cases[] = {{nullptr, 200}, {"4711", 4711}, {"0", 0}, {"keine Zahl", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert == nullptr ? "not set" : c.wert);
        kavo::oxa2::testing::StepTestHost host;
        if (c.wert != nullptr) host.settings().set(iface::settingkeys::HERSTELLER_PK, c.wert);
        EXPECT_EQ(c.expected, kavo::oxa2::readHerstellerPk(host.hostContext()));
    }
    // The setting is present in this host, yet a null context gives 200: the value is read through
    // the context that is passed in.
    kavo::oxa2::testing::StepTestHost host;
    host.settings().set(iface::settingkeys::HERSTELLER_PK, "4711");
    EXPECT_EQ(200, kavo::oxa2::readHerstellerPk(nullptr));
}

}  // namespace

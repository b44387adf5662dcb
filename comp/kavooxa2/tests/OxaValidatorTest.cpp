/*
 * Runs the validation step against a recording validator double and compares the result code, the
 * collected findings and the host log. Lauf holds what one run needs, so a test first sets
 * findings, options or host settings on it and then calls process(). The double reports the
 * findings it was given, and what the step passed to it is read back from its fields afterwards.
 * The cases follow the step from choosing the test date and the kind of rules, through the call of
 * the validator, to the code made from the findings or from an exception.
 */
#include "kavooxa2/OxaValidator.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/make_shared.hpp>

#include "LogVergleich.h"
#include "StepTestHost.h"
#include "ValidatorDoubles.h"
#include "kavooxa2/OXAErklDaten.h"
#include "standin/ProcessingObjects.h"

namespace {

using kavo::oxa2::Finding;
using kavo::oxa2::OXAErklDaten;
using kavo::oxa2::OXAIdentifier;
using kavo::oxa2::ResultCollector;
using kavo::oxa2::testing::AufzeichnenderValidator;
using kavo::oxa2::testing::Befund;
using kavo::plugin2::standin::LogLine;

// Expected as the first log line of runs that leave test.datum unset while the host offers its
// settings. The leading number is the log level: 4 goes with failures, 2 with this line and with
// counted findings, 1 with a clean end.
const LogLine TEST_DATUM_UNBEKANNT{2, "Die Einstellung 'test.datum' ist unbekannt."};
const LogLine KEINE_FEHLER{1, "Beende Validierung: Keine Fehler gefunden"};

// Shared by the findings built below. The index parts are not given here: the collector is
// expected to return this path as /GewSt1A[1]/Allgemeine_Angaben[*]/4000101[1].
const OXAIdentifier FELD("/GewSt1A/Allgemeine_Angaben/4000101", false);

// The leading flag tells errors (true) from hints (false). fehler("40001", 1) yields the rule name
// GewSt_40001, the id 40001 and the text F40001, which the first test finds again in the
// collector.
Befund fehler(const std::string& id, int kategorie) { return {true, "GewSt_" + id, id, FELD, "F" + id, kategorie}; }
Befund hinweis(const std::string& id) { return {false, "GewSt_" + id, id, FELD, "H" + id, 0}; }

// A condition with a fixed answer. The test that uses it looks at which objects the step sets on
// it and under which name it is handed over, not at the outcome of evaluate().
class NieErfuellt : public kavo::oxa2::OxaApplikationsbedingung {
public:
    bool evaluate(tamrinrules_37_0::IDaten*, const tamrinrules_37_0::IIdentifier&,
                  const std::set<const tamrinrules_37_0::IIdentifier*>&,
                  const std::set<const tamrinrules_37_0::IIdentifier*>&, tamrinrules_37_0::ILogger*) override {
        return false;
    }
};

// One run of the step with its own host, log and collector, so cases in a loop do not see each
// other's findings or log lines.
struct Lauf {
    kavo::oxa2::testing::StepTestHost host;
    AufzeichnenderValidator validator;
    OXAErklDaten erklaerung;
    kavo::plugin2::standin::ProcessingOptions options;
    ResultCollector collector;

    // The ticket comes back as the first value of the expected Finding, which shows that findings
    // are tied to their declaration.
    Lauf() { erklaerung.setNutzdatenTicket("T1"); }

    // For tests that build the step themselves, because they need another validator, no validator
    // or added conditions. The overload without arguments builds a fresh step around the double of
    // this Lauf.
    int process(kavo::oxa2::OxaValidator& step) { return step.process(options, erklaerung, host.context(), collector); }
    int process() {
        kavo::oxa2::OxaValidator step(&validator);
        return process(step);
    }
};

// One error is enough for 610001002, whatever its category and however many hints come with it.
// Hints alone give 610001003, and an empty result gives 0.
TEST(OxaValidator, ResultCodeFromTheFindingsCounted) {
    struct Case {
        const char* name;
        std::vector<Befund> befunde;
        bool testfall;
        int result;
        unsigned fehlerImCollector;
        unsigned hinweiseImCollector;
        LogLine log;
    };
    // In the last case the id testIDNummer together with testfall makes the error vanish: it
    // reaches neither the collector nor the result code, and the log reports a run without errors.
    const std::vector<Case> cases = {
        {"nothing found", {}, false, 0, 0, 0, KEINE_FEHLER},
        {"errors of every category count",
         {fehler("40001", 0), fehler("40002", 1), fehler("40003", 3)},
         false,
         610001002,
         3,
         0,
         {2, "Es wurden 3 Plausibilisierungsfehler gefunden"}},
        {"only hints", {hinweis("1"), hinweis("2")}, false, 610001003, 0, 2, {2, "Es wurden 2 Hinweise gefunden"}},
        {"errors outrank hints",
         {hinweis("1"), fehler("40001", 1)},
         false,
         610001002,
         1,
         1,
         {2, "Es wurden 1 Plausibilisierungsfehler gefunden"}},
        {"a dropped test error is not counted", {fehler("testIDNummer", 1)}, true, 0, 0, 0, KEINE_FEHLER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lauf lauf;
        lauf.validator.befunde = c.befunde;
        lauf.options.testfall = c.testfall;
        EXPECT_EQ(c.result, lauf.process());
        // A normal run makes exactly one call, checkAll; the first-page print further down uses
        // check instead.
        EXPECT_EQ(std::vector<std::string>{"checkAll"}, lauf.validator.aufrufe);
        EXPECT_EQ(c.fehlerImCollector, lauf.collector.getFehlerAnzahl());
        EXPECT_EQ(c.hinweiseImCollector, lauf.collector.getHinweisAnzahl());
        const std::vector<LogLine> log = {TEST_DATUM_UNBEKANNT, c.log};
        EXPECT_EQ(log, lauf.host.log());
    }
    // The loop compares counts only, so one more run looks at the content of a collected error.
    Lauf lauf;
    lauf.validator.befunde = {fehler("40001", 1)};
    lauf.process();
    EXPECT_EQ(Finding("T1", "/GewSt1A[1]/Allgemeine_Angaben[*]/4000101[1]", "1", "1", "", "", "GewSt_40001", "40001",
                      "F40001"),
              lauf.collector.getFehler(0));
}

// Expected rule kinds: 2 for both lists, 1 for hints alone, 0 for errors alone. Both lists off
// also gives 0, so the errors are still checked.
TEST(OxaValidator, RuleKindFromTheListSwitches) {
    struct Case {
        bool fehlerListe;
        bool hinweisListe;
        int regelart;
    };
    const std::vector<Case> cases = {{true, true, 2}, {false, true, 1}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        // The flags are turned into digits, so the case with errors on and hints off is traced as
        // "10".
        SCOPED_TRACE(std::to_string(c.fehlerListe) + std::to_string(c.hinweisListe));
        Lauf lauf;
        lauf.options.fehlerListe = c.fehlerListe;
        lauf.options.hinweisListe = c.hinweisListe;
        // With both lists off the errors still decide the code.
        lauf.validator.befunde = {fehler("40001", 1)};
        EXPECT_EQ(610001002, lauf.process());
        EXPECT_EQ(c.regelart, lauf.validator.regelart);
        EXPECT_EQ(2, lauf.validator.pruefungsart);
        EXPECT_TRUE(lauf.validator.mitDefdaten);
    }
}

// A date needs at least the hour: 10, 12 and 14 digits are accepted, and missing minutes or
// seconds become zero, so 2019031508 means 08:00:00. A value that cannot be read ends in
// 610001861. A date set for a real case ends in 610001019 before it is parsed, as the case with
// the bad value "2019" shows.
TEST(OxaValidator, TestDateFromTheHostSettings) {
    using boost::posix_time::ptime;
    using boost::posix_time::time_from_string;
    const auto fehlerText = [](const std::string& wert, const std::string& text) {
        return LogLine{4, "Fehler beim Auswerten des Test-Datums '" + wert + "': " + text};
    };
    const LogLine echtfall{4,
                           "Wenn in den Einstellungen ein Test-Datum gesetzt ist, darf kein Echtfall übergeben "
                           "werden."};
    struct Case {
        const char* name;
        const char* wert;  // null: setting not there
        bool testfall;
        int result;
        ptime datum;  // not-a-date-time: the current time
        std::vector<LogLine> log;
    };
    // A default-constructed ptime is not-a-date-time. It marks the cases in which the step is to
    // use the current time or does not get as far as the validator.
    const ptime jetzt;
    const std::vector<Case> cases = {
        {"setting unknown", nullptr, true, 0, jetzt, {TEST_DATUM_UNBEKANNT, KEINE_FEHLER}},
        {"setting empty", "", false, 0, jetzt, {KEINE_FEHLER}},
        {"14 digits", "20190315123456", true, 0, time_from_string("2019-03-15 12:34:56"), {KEINE_FEHLER}},
        {"10 digits", "2019031508", true, 0, time_from_string("2019-03-15 08:00:00"), {KEINE_FEHLER}},
        {"12 digits", "201903150830", true, 0, time_from_string("2019-03-15 08:30:00"), {KEINE_FEHLER}},
        // The libraries' own texts follow our prefix; only ours is compared.
        {"8 digits", "20190315", true, 610001861, jetzt, {fehlerText("20190315", "")}},
        {"4 digits", "2019", true, 610001861, jetzt, {fehlerText("2019", "")}},
        {"a month 13", "2019131512", true, 610001861, jetzt, {fehlerText("2019131512", "")}},
        {"not a number", "2019031512ab", true, 610001861, jetzt, {fehlerText("2019031512ab", "")}},
        {"a real case with a test date", "20190315123456", false, 610001019, jetzt, {echtfall}},
        {"a real case with a bad test date", "2019", false, 610001019, jetzt, {echtfall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lauf lauf;
        // A null value leaves the setting unknown to the host, which is logged, while an empty one
        // exists and passes without a log line.
        if (c.wert != nullptr) lauf.host.settings().set("test.datum", c.wert);
        lauf.options.testfall = c.testfall;
        // Taken before the run, so that the current time used by the step can be enclosed between
        // two readings. Both bounds are inclusive because the clock counts whole seconds and a run
        // usually ends within the same one.
        const ptime vorher = boost::posix_time::second_clock::local_time();
        EXPECT_EQ(c.result, lauf.process());
        // A rejected test date has to end the step before the validator is called at all.
        if (c.result != 0) {
            EXPECT_TRUE(lauf.validator.aufrufe.empty());
        } else if (c.datum.is_not_a_date_time()) {
            EXPECT_LE(vorher, lauf.validator.datum);
            EXPECT_GE(boost::posix_time::second_clock::local_time(), lauf.validator.datum);
        } else {
            EXPECT_EQ(c.datum, lauf.validator.datum);
        }
        // Former fault: the texts of the standard and date libraries were
        // compared too.
        kavo::oxa2::test::erwarteLogZeilen(c.log, lauf.host.log());
    }
}

TEST(OxaValidator, WithoutSettingsObjectThereIsNoTestDate) {
    Lauf lauf;
    // The date is stored although the step must not get at it. If it were still read, the
    // comparison at the end would fail.
    lauf.host.settings().set("test.datum", "20190315123456");
    lauf.host.environment().setServiceOffered(1, false);
    EXPECT_EQ(0, lauf.process());
    // Not even the line about the unknown setting appears, since there is no settings object to
    // ask.
    EXPECT_EQ(std::vector<LogLine>{KEINE_FEHLER}, lauf.host.log());
    EXPECT_NE(boost::posix_time::time_from_string("2019-03-15 12:34:56"), lauf.validator.datum);
}

// The first-page print walks forms, containers and nested containers and picks the fields whose
// flag is true. Entries without a name stand for missing metadata: they are logged or passed over,
// and the walk goes on.
TEST(OxaValidator, FirstPagePrintChecksTheFirstPageFieldsOfEveryForm) {
    kavo::oxa2::testing::ContainerMetadaten metadaten;
    metadaten.addFormular("/ESt1A");
    metadaten.addContainer("/ESt1A", "/ESt1A/Allgemeine_Angaben");
    // The only field of this form has the flag off, so the form adds nothing to the checked
    // fields.
    metadaten.addFeld("/ESt1A/Allgemeine_Angaben", "/ESt1A/Allgemeine_Angaben/0100070", false);
    metadaten.addFormular("/GewSt1A");
    metadaten.addContainer("/GewSt1A", "/GewSt1A/Allgemeine_Angaben");
    metadaten.addFeld("/GewSt1A/Allgemeine_Angaben", "/GewSt1A/Allgemeine_Angaben/4001506", false);
    metadaten.addFeld("/GewSt1A/Allgemeine_Angaben", "/GewSt1A/Allgemeine_Angaben/4001507", true);
    // The empty field name leads to the MetaField line in the expected log, and the empty
    // container name below to the MetaContainer line. The empty form name leaves no line.
    metadaten.addFeld("/GewSt1A/Allgemeine_Angaben", "", false);
    metadaten.addContainer("/GewSt1A", "/GewSt1A/Kuerzungen");
    // Two levels below the form, so field 4002002 is found only if the walk descends into
    // containers of containers.
    metadaten.addContainer("/GewSt1A/Kuerzungen", "/GewSt1A/Kuerzungen/Grundbesitz");
    metadaten.addFeld("/GewSt1A/Kuerzungen/Grundbesitz", "/GewSt1A/Kuerzungen/Grundbesitz/4002002", true);
    metadaten.addContainer("/GewSt1A", "");
    metadaten.addFormular("");

    Lauf lauf;
    // The double inside Lauf has no metadata, so this test needs a validator of its own and a step
    // built around it.
    AufzeichnenderValidator validator(&metadaten);
    kavo::oxa2::OxaValidator step(&validator);
    lauf.options.ersteSeiteDruck = true;
    EXPECT_EQ(0, lauf.process(step));
    EXPECT_EQ(std::vector<std::string>{"check"}, validator.aufrufe);
    // Compared as a set, so the order in which the fields are collected is not fixed by this test.
    const std::set<std::string> felder = {"/GewSt1A/Allgemeine_Angaben/4001507[0,0]@-2",
                                          "/GewSt1A/Kuerzungen/Grundbesitz/4002002[0,0]@-2"};
    EXPECT_EQ(felder, validator.felder);
    // The gaps in the metadata are logged at level 4 but do not change the outcome: the result
    // stays 0 and the closing line still reports no errors.
    const std::vector<LogLine> log = {
        TEST_DATUM_UNBEKANNT,
        {4, "Unerwarteter Fehler: MetaFeld in Kontext /GewSt1A/Allgemeine_Angaben ist NULL."},
        {4, "Unerwarteter Fehler: MetaContainer in Kontext /GewSt1A ist NULL."},
        KEINE_FEHLER};
    EXPECT_EQ(log, lauf.host.log());

    // Called directly with a path the metadata does not know: nothing is added to the output list
    // and the gap is logged.
    std::vector<OXAIdentifier> direkt;
    kavo::oxa2::collectErsteSeiteFelder("/GewSt1A/Fehlt", metadaten, direkt);
    EXPECT_TRUE(direkt.empty());
    EXPECT_EQ((LogLine{4, "Unerwarteter Fehler: MetaContainer für Kontext /GewSt1A/Fehlt ist NULL."}),
              lauf.host.log().back());
}

// Whatever is thrown during the validator call has to come out as 610001032, with the exception's
// text in the log where there is one.
TEST(OxaValidator, NoExceptionOfTheValidatorLeavesTheStep) {
    const LogLine gescheitert{4, "Aufruf des Validators scheiterte: Regel GewSt_40001 wirft"};
    struct Case {
        const char* name;
        std::function<void()> waehrend;
        bool ersteSeite;
        LogLine log;
    };
    const std::vector<Case> cases = {
        {"a runtime error", [] { throw std::runtime_error("Regel GewSt_40001 wirft"); }, false, gescheitert},
        {"a logic error", [] { throw std::logic_error("Regel GewSt_40001 wirft"); }, false, gescheitert},
        {"something that is no exception",
         [] { throw 7; },
         false,
         {4, "Aufruf des Validators scheiterte mit einer unbekannten Ausnahme"}},
        {"a first-page print without metadata",
         nullptr,
         true,
         {4, "Aufruf des Validators scheiterte: Der Validator liefert keine Meta-Informationen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lauf lauf;
        lauf.validator.waehrend = c.waehrend;
        // A finding is set as well. A run that went on to count it could end in 610001002 instead
        // of the expected code.
        lauf.validator.befunde = {fehler("40001", 1)};
        // No exception is planted for this case. The missing metadata of the double in Lauf is
        // enough to make the first-page print fail.
        lauf.options.ersteSeiteDruck = c.ersteSeite;
        EXPECT_EQ(610001032, lauf.process());
        const std::vector<LogLine> log = {TEST_DATUM_UNBEKANNT, c.log};
        EXPECT_EQ(log, lauf.host.log());
    }
    Lauf lauf;
    // A null validator is accepted by the constructor and reported when the step runs.
    kavo::oxa2::OxaValidator ohneValidator(nullptr);
    EXPECT_EQ(610001032, lauf.process(ohneValidator));
    EXPECT_EQ((LogLine{4, "Aufruf des Validators scheiterte: Es ist kein Validator vorhanden"}),
              lauf.host.log().back());
}

TEST(OxaValidator, ConditionsArePreparedAndHandedOverByName) {
    Lauf lauf;
    kavo::oxa2::OxaValidator step(&lauf.validator);
    auto erste = boost::make_shared<NieErfuellt>();
    auto zweite = boost::make_shared<NieErfuellt>();
    auto andere = boost::make_shared<NieErfuellt>();
    // The first and third call use the same name, so the later condition takes the place of the
    // earlier one in the map, with "Andere" in between left alone.
    step.addApplikationsbedingung("GewSt_SummeEinheitswert", erste);
    step.addApplikationsbedingung("Andere", andere);
    step.addApplikationsbedingung("GewSt_SummeEinheitswert", zweite);
    EXPECT_EQ(0, lauf.process(step));
    EXPECT_EQ((std::vector<std::string>{"Andere", "GewSt_SummeEinheitswert"}), lauf.validator.bedingungen);
    EXPECT_EQ(zweite.get(), step.getApplikationsbedingungen().at("GewSt_SummeEinheitswert"));
    // Two entries for three added conditions: the replaced one is no longer handed to the
    // validator, though it still gets its data, as the loop below checks.
    EXPECT_EQ((std::vector<const kavo::oxa2::OXADaten*>{&lauf.erklaerung, &lauf.erklaerung}),
              lauf.validator.bedingungsDaten);
    // The replaced condition is still kept and prepared.
    for (const auto& bedingung : {erste, zweite, andere}) {
        EXPECT_EQ(&lauf.erklaerung, bedingung->getDaten());
        EXPECT_EQ(&lauf.options, bedingung->getOptions());
        EXPECT_EQ(&lauf.host.context(), bedingung->getKontext());
        EXPECT_NE(nullptr, bedingung->getErgebnis());
    }
}

}  // namespace

/*
 * Checks the three helpers that make a validation run traceable. ValidationLogger passes messages
 * on to a host logger and adds rule messages and timings of its own when Trace is enabled.
 * ErgebnisWrapper keeps a copy of each finding while handing it to the real result object.
 * TestfallRecorder lives for the length of a run and, when it is destroyed, writes request, mode,
 * field names and the collected findings as one debug line of XML. The tests compare complete
 * lines, so wording, order and escaping are all fixed.
 */
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/ErgebnisWrapper.h"
#include "tamrinrules/core/TestfallRecorder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "testsupport/FakeMetaView.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

using namespace tamrinrules_37_0;
using testsupport::RecordingLogger;
using testsupport::TestIdentifier;
using Level = RecordingLogger::Level;

namespace {

TEST(ValidationLogger, WithoutTraceOnlyForwards) {
    RecordingLogger host;
    // Debug is enabled to show that it does not matter here: the logger's own lines depend on
    // Trace alone.
    host.setEnabled(Level::Debug, true);
    ValidationLogger logger(&host);
    testsupport::MapDaten daten;

    // Without Trace the start time is a not-a-date-time value. Callers can still pass a start time
    // to logDauer, which then writes nothing.
    EXPECT_TRUE(logger.now().is_not_a_date_time());
    logger.logDauer("R1", boost::posix_time::microsec_clock::local_time());
    logger.logDauer("R1", 3, boost::posix_time::microsec_clock::local_time());
    logger.regelNichtAusgewertet("R1", "Grund");
    // The result tells whether the line was logged; with Trace enabled the same call returns true.
    EXPECT_FALSE(logger.regelFeuert("R1", TestIdentifier("/A/x", {1}), &daten));
    logger.regelWirdGeprueft("R1");
    EXPECT_TRUE(host.getZeilen().empty());

    logger.debug("d");
    logger.info("i");
    logger.trace("t");
    logger.warn("w");
    logger.error("e");
    logger.fatal("f");
    // Plain messages go through whatever the level. Filtering is left to the host, which has just
    // Debug enabled and still receives all six.
    const std::vector<RecordingLogger::Zeile> erwartet = {{Level::Debug, "d"}, {Level::Info, "i"},
                                                          {Level::Trace, "t"}, {Level::Warn, "w"},
                                                          {Level::Error, "e"}, {Level::Fatal, "f"}};
    EXPECT_EQ(host.getZeilen(), erwartet);
    // The level queries are answered by the host: true for Debug and false for the other five.
    EXPECT_TRUE(logger.isDebugEnabled());
    EXPECT_FALSE(logger.isTraceEnabled() || logger.isInfoEnabled() || logger.isWarnEnabled() ||
                 logger.isErrorEnabled() || logger.isFatalEnabled());
    EXPECT_EQ(logger.getLogger(), &host);
}

TEST(ValidationLogger, TraceLinesAndDurations) {
    RecordingLogger host;
    host.setEnabled(Level::Trace, true);
    ValidationLogger logger(&host);
    testsupport::MapDaten daten;

    logger.regelNichtAusgewertet(
        "/GewSt1A/R1", "Regel wird nicht ausgewertet, da nicht alle USB Index Felder korrekt angegeben sind.");
    EXPECT_TRUE(logger.regelFeuert("/GewSt1A/R1", TestIdentifier("/A/x", {1, 2}, 3), &daten));
    logger.regelWirdGeprueft("/GewSt1A/R1");
    // The first two lines are written at Info although the host has only Trace enabled, so Trace
    // decides whether they appear, not Info.
    const std::vector<RecordingLogger::Zeile> erwartet = {
        {Level::Info,
         "Regel </GewSt1A/R1> wird nicht ausgewertet. Regel wird nicht ausgewertet, da nicht alle USB Index Felder "
         "korrekt angegeben sind."},
        {Level::Info, "Regel '/GewSt1A/R1' feuert fuer '(3)/A/x[1][2]'"},
        {Level::Trace, "Regel '/GewSt1A/R1' wird geprueft."},
    };
    EXPECT_EQ(host.getZeilen(), erwartet);
    host.leere();

    const boost::posix_time::ptime jetzt = logger.now();
    EXPECT_FALSE(jetzt.is_special());
    // A start 5 ms in the past gives each duration a lower bound of 5000 microseconds. The exact
    // figure depends on the machine and cannot be compared.
    const boost::posix_time::ptime vorher = jetzt - boost::posix_time::milliseconds(5);
    logger.logDauer("R1", vorher);
    // The count is shown only where it says something: 1 gives plain "R1", 3 gives "R1(3)".
    logger.logDauer("R1", 1, vorher);
    logger.logDauer("R1", 3, vorher);
    logger.logDauer("Die formale Pruefung benoetigt ", jetzt);
    // An invalid start time is neither rejected nor skipped while Trace is on. The line is written
    // with the text not-a-date-time in place of the number.
    logger.logDauer("R1", boost::posix_time::ptime(boost::posix_time::not_a_date_time));
    const std::vector<std::string> texte = host.getTexte(Level::Trace);
    ASSERT_EQ(texte.size(), 5u);
    const std::regex muster[] = {std::regex("R1: (\\d+) microsec"), std::regex("R1: (\\d+) microsec"),
                                 std::regex("R1\\(3\\): (\\d+) microsec"),
                                 std::regex("Die formale Pruefung benoetigt : (\\d+) microsec")};
    // The fifth line holds no digits and is compared separately below.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(texte[i]);
        std::smatch treffer;
        ASSERT_TRUE(std::regex_match(texte[i], treffer, muster[i]));
        // The fourth line was measured from the present moment and may be 0, so it has no lower
        // bound.
        if (i < 3) {
            EXPECT_GE(std::stoll(treffer[1]), 5000);
        }
    }
    EXPECT_EQ(texte[4], "R1: not-a-date-time microsec");
    EXPECT_EQ(host.getTexte(Level::Info).size(), 0u);
}

TEST(ValidationLogger, ANullHostLoggerIsSilent) {
    ValidationLogger logger(nullptr);
    EXPECT_NO_THROW(logger.info("x"));
    EXPECT_FALSE(logger.isTraceEnabled());
    EXPECT_TRUE(logger.now().is_not_a_date_time());
    // The data pointer may be null here as well, since nothing is logged that would need it.
    EXPECT_FALSE(logger.regelFeuert("R", TestIdentifier("/A"), nullptr));
}

TEST(ErgebnisWrapper, RecordsAndForwardsEveryFinding) {
    testsupport::RecordingErgebnis inner;
    // A conspicuous return value, so that a 7 from the wrapper must have come from the inner
    // object.
    inner.setRueckgabe(7);
    ErgebnisWrapper wrapper(&inner);
    const TestIdentifier feld("/A/x", {1, 2}, 3);
    const TestIdentifier referenz("/A/y", {1});
    const std::set<const IIdentifier*> referenzen{&referenz};
    EXPECT_EQ(wrapper.addFehler("R1", "1001", feld, "Text 1", 1, referenzen, {}, {}), 7);
    EXPECT_EQ(wrapper.addHinweis("R2", "2002", feld, "Text 2", 0, {}, {}, referenzen), 7);
    // Both counts match the inner object, which received one finding of each category.
    EXPECT_EQ(wrapper.getAnzahl(1), 1);
    EXPECT_EQ(wrapper.getAnzahl(0), 1);

    ASSERT_EQ(wrapper.getEintraege().size(), 2u);
    const ErgebnisWrapper::Eintrag& fehler = wrapper.getEintraege()[0];
    EXPECT_EQ(fehler.regel, "R1");
    EXPECT_EQ(fehler.id, "1001");
    // The entry holds an identifier of its own type, with path, indices and sub-area taken over
    // from the one passed in.
    EXPECT_EQ(fehler.feld, RtExternalIdentifier("/A/x", {1, 2}, 3));
    EXPECT_EQ(fehler.text, "Text 1");
    EXPECT_EQ(fehler.kategorie, 1);
    EXPECT_TRUE(fehler.istFehler);
    EXPECT_FALSE(wrapper.getEintraege()[1].istFehler);

    ASSERT_EQ(inner.getBefunde().size(), 2u);
    // The first of the three reference sets arrives as referenzierteFelder and the last as
    // offeneFelder. The two calls use different positions so that a mix-up would show.
    EXPECT_EQ(inner.getBefunde()[0].referenzierteFelder, (std::vector<std::string>{"/A/y[1]"}));
    EXPECT_EQ(inner.getBefunde()[1].offeneFelder, (std::vector<std::string>{"/A/y[1]"}));
    EXPECT_FALSE(inner.getBefunde()[1].istFehler);

    // With no inner object the add call returns 0 and the count stays 0, yet the entry is kept.
    // Counts therefore come from the inner object, not from the wrapper's own list.
    ErgebnisWrapper ohne(nullptr);
    EXPECT_EQ(ohne.addFehler("R", "1", feld, "t", 1, {}, {}, {}), 0);
    EXPECT_EQ(ohne.getAnzahl(1), 0);
    EXPECT_EQ(ohne.getEintraege().size(), 1u);
}

TEST(TestfallRecorder, TextFormOfIdentifiers) {
    struct Fall {
        TestIdentifier identifier;
        std::string text;
    };
    // The leading "/[]" carries the sub-area, left empty for -2 but written for 0. The first index
    // goes to the first path segment and the last one to the last segment; segments in between
    // without an index stay empty, as in "/[]/F[1]/G[]/x[2]". A single index belongs to the first
    // segment. Surplus indices become segments without a name, and text before the first slash is
    // dropped, so "A/x" leaves only x.
    const Fall faelle[] = {
        {TestIdentifier("/F/G/x", {1, 2}), "/[]/F[1]/G[]/x[2]"},
        {TestIdentifier("/F/G/H/x", {1, 2}, 4), "/[4]/F[1]/G[]/H[]/x[2]"},
        {TestIdentifier("/F/G/x", {1, 2, 3}), "/[]/F[1]/G[2]/x[3]"},
        {TestIdentifier("/F/x", {1}, 3), "/[3]/F[1]/x[]"},
        {TestIdentifier("/F/x", {1, 2}), "/[]/F[1]/x[2]"},
        {TestIdentifier("/F", {1, 2}), "/[]/F[1]/[2]"},
        {TestIdentifier("", {}), "/[]"},
        {TestIdentifier("", {5}, 0), "/[0]/[5]"},
        {TestIdentifier("4001503", {1, 1}), "/[]/[1]/[1]"},
        {TestIdentifier("A/x", {1}), "/[]/x[1]"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.identifier.getPfad());
        EXPECT_EQ(TestfallRecorder::textForm(fall.identifier), fall.text);
    }
}

// Supplies the names that make up the head of the record; everything else comes from the shared
// fake.
class TestMeta : public testsupport::FakeMetaView {
public:
    const std::string& getAnwendung() const override { return anwendung; }
    const std::string& getDatenart() const override { return datenart; }
    const std::string& getVersion() const override { return version; }
    std::string anwendung = "Kavo";
    std::string datenart = "GewSt";
    std::string version = "3";
};

// A throwing iterator stands for anything that fails while the record is built.
class KaputteDaten : public testsupport::MapDaten {
public:
    // Throws in place of returning an iterator, so the failure occurs on the first access to the
    // data.
    IDatenIterator* createIterator() const override { throw std::runtime_error("kaputt"); }
};

class TestfallRecorderTest : public ::testing::Test {
protected:
    // The host starts with all levels off. Debug alone is switched on because the record is
    // written at that level.
    TestfallRecorderTest() : host(false), wrapper(&inner) {
        host.setEnabled(Level::Debug, true);
        // A fixed date keeps the record the same on every day the test runs; it appears as
        // 03.04.2018.
        modus.setAktuellesDatumFuerTest(boost::posix_time::ptime(boost::gregorian::date(2018, 4, 3)));
        daten.setze("/GewSt1A/Allgemein/4001", {1, 1}, -2, "Wert");
        daten.setze("/EMU_B/E1", {1, 2}, 3, "Wert");
    }

    RecordingLogger host;
    testsupport::RecordingErgebnis inner;
    ErgebnisWrapper wrapper;
    ValidierungsModus modus;
    testsupport::MapDaten daten;
    TestMeta meta;
    // The 2018 stands in the place where a data kind that is not vzBasiert shows its application
    // version, as "V1" does in the partial test.
    const std::string kopf = "Validierungsergebnis (Kavo_GewSt_2018 3): ";
};

// Only the key under which a condition is registered reaches the record, so one object can serve
// for two names.
struct Bedingung : IApplikationsBed {
    bool evaluate(IDaten*, const IIdentifier&, const std::set<const IIdentifier*>&, const std::set<const IIdentifier*>&,
                  ILogger*) override {
        return true;
    }
};

TEST_F(TestfallRecorderTest, WritesAFullValidationAsOneDebugLine) {
    Bedingung bedingung;
    DarstellungsInformation darstellung;
    darstellung.setWert("DezimalTrenner", ",");
    // The form with three arguments ties the value to a single field. That is accepted, but it
    // causes the warning expected below.
    darstellung.setWert("Datum", "4001", "TT.MM.JJJJ");
    modus.setDarstellungsInformation(darstellung);
    {
        // The inner block sets the end of the recorder's life. Findings have to be added to the
        // wrapper before that, because the record is completed on destruction.
        TestfallRecorder recorder(&daten, &wrapper, {}, {{"istGmbH", &bedingung}, {"hatUSB", &bedingung}}, modus, &host,
                                  &meta, true);
        const TestIdentifier feld("/EMU_B/E1", {1, 2}, 3);
        wrapper.addFehler("/EMU_B/R1", "1001", feld, "Wert <5> & \"mehr\"", 1, {}, {}, {});
        wrapper.addHinweis("/EMU_B/R\"2", "2002", TestIdentifier("/x<y", {1}), "Hinweis", 0, {}, {}, {});
        // Neither the warning nor the record has been written while the recorder is alive.
        EXPECT_TRUE(host.getZeilen().empty());
    }
    // Conditions and display settings appear sorted by key, so hatUSB precedes istGmbH although it
    // was given second, and the fields follow the order of the data iterator. The data section
    // lists names without their values. Category 1 is written as WERT_FEHLER and 0 as
    // AUSLASSUNGS_FEHLER, and the characters <, >, & and quotation marks are escaped in names,
    // rules and texts alike.
    const std::vector<RecordingLogger::Zeile> erwartet = {
        {Level::Warn,
         "Die DarstellungsInformation 'Datum' wurde fuer das Feld '4001' definiert. Es wird nicht erwartet, dass eine "
         "Darstellungsinformation fuer nur ein Feld definiert ist."},
        {Level::Debug,
         kopf + "<Testfall aktiv=\"ja\" nr=\"0\" beschreibung=\"\" methodName=\"checkAll\">"
                "<ApplBed appl=\"hatUSB\"/><ApplBed appl=\"istGmbH\"/>"
                "<DarstellungsInfo Datum=\"TT.MM.JJJJ\" DezimalTrenner=\",\" />"
                "<Modus pruefungsart=\"gesamtPruefung\" regelart=\"ALLE\" aktuellesDatumFuerTest=\"03.04.2018\"/>"
                "<Daten><Feld name=\"/[3]/EMU_B[1]/E1[2]\"/><Feld name=\"/[]/GewSt1A[1]/Allgemein[]/4001[1]\"/></Daten>"
                "<Ergebnis>"
                "<Fehler name=\"/[3]/EMU_B[1]/E1[2]\" meldungsart=\"Fehler\" id=\"1001\" regel=\"/EMU_B/R1\" "
                "kategory=\"WERT_FEHLER\" fehlerText=\"Wert &lt;5&gt; &amp; &quot;mehr&quot;\"/>"
                "<Fehler name=\"/[]/x&lt;y[1]\" meldungsart=\"Hinweis\" id=\"2002\" regel=\"/EMU_B/R&quot;2\" "
                "kategory=\"AUSLASSUNGS_FEHLER\" fehlerText=\"Hinweis\"/>"
                "</Ergebnis></Testfall>"},
    };
    EXPECT_EQ(host.getZeilen(), erwartet);
}

TEST_F(TestfallRecorderTest, APartialValidationListsTheRequestedFields) {
    // For a kind that is not vzBasiert the head shows the application version where the year stood
    // before.
    meta.vzBasiert = false;
    meta.appVersion = "V1";
    // The recorder is given pointers to these identifiers, so the array is declared outside its
    // block and outlives it.
    const TestIdentifier angefragt[] = {TestIdentifier("/EMU_B/E1", {1, 2}, 3), TestIdentifier("/GewSt1A/x", {1, 1})};
    modus.setPruefungsart(0);
    modus.setRegelart(1);
    { TestfallRecorder recorder(nullptr, &inner, {&angefragt[0], &angefragt[1]}, {}, modus, &host, &meta, false); }
    // The last constructor argument false turns checkAll into "check", and the requested fields
    // come before the mode. Null data still gives an empty Daten element, while conditions and
    // display settings disappear completely when there are none. Mode 0 and rule kind 1 are
    // written by name.
    const std::vector<RecordingLogger::Zeile> erwartet = {
        {Level::Debug,
         "Validierungsergebnis (Kavo_GewSt_V1 3): "
         "<Testfall aktiv=\"ja\" nr=\"0\" beschreibung=\"\" methodName=\"check\">"
         "<Feld name=\"/[3]/EMU_B[1]/E1[2]\"/><Feld name=\"/[]/GewSt1A[1]/x[1]\"/>"
         "<Modus pruefungsart=\"nurFormalOhnePflichtFeldPruefung\" regelart=\"HINWEIS\" "
         "aktuellesDatumFuerTest=\"03.04.2018\"/>"
         "<Daten></Daten><Ergebnis></Ergebnis></Testfall>"},
    };
    EXPECT_EQ(host.getZeilen(), erwartet);
}

TEST_F(TestfallRecorderTest, ARunThatThrowsStillLeavesItsRecord) {
    try {
        TestfallRecorder recorder(&daten, &wrapper, {}, {}, modus, &host, &meta, true);
        // The recorder is destroyed while the exception unwinds the stack, before the handler is
        // entered. The record must by then contain the findings made up to the throw.
        wrapper.addFehler("/R1", "1", TestIdentifier("/A/x", {1}), "bis hier", 1, {}, {}, {});
        throw std::runtime_error("Abbruch der Validierung");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(host.getZeilen().size(), 1u);
    const std::string& zeile = host.getZeilen()[0].text;
    EXPECT_EQ(zeile.find(kopf), 0u);
    EXPECT_NE(zeile.find("<Ergebnis><Fehler name=\"/[]/A[1]/x[]\" meldungsart=\"Fehler\" id=\"1\" regel=\"/R1\" "
                         "kategory=\"WERT_FEHLER\" fehlerText=\"bis hier\"/></Ergebnis></Testfall>"),
              std::string::npos);
}

TEST_F(TestfallRecorderTest, FailuresAndTheDebugLevel) {
    {
        KaputteDaten kaputt;
        // The failure must stay inside the recorder. A destructor is noexcept by default, so an
        // exception leaving it would terminate the program.
        TestfallRecorder recorder(&kaputt, &wrapper, {}, {}, modus, &host, &meta, true);
    }
    {
        // The header needs the application version, which this data kind lacks.
        TestMeta ohneVersion;
        ohneVersion.vzBasiert = false;
        ohneVersion.appVersionGesetzt = false;
        TestfallRecorder recorder(&daten, &wrapper, {}, {}, modus, &host, &ohneVersion, true);
    }
    // In the first case the head was finished before the data failed, so it precedes the message.
    // In the second the head itself could not be built and is missing. Neither line carries a
    // half-finished record or the text of the exception.
    const std::vector<RecordingLogger::Zeile> erwartet = {
        {Level::Debug, kopf + "Beim Erstellen der Debug-Ausgabe fliegt folgende Exception: "},
        {Level::Debug, "Beim Erstellen der Debug-Ausgabe fliegt folgende Exception: "},
    };
    EXPECT_EQ(host.getZeilen(), erwartet);

    host.leere();
    // Nothing is written when Debug is off, and a null host logger is accepted just as quietly.
    host.setEnabled(Level::Debug, false);
    { TestfallRecorder recorder(&daten, &wrapper, {}, {}, modus, &host, &meta, true); }
    { TestfallRecorder recorder(&daten, &wrapper, {}, {}, modus, nullptr, &meta, true); }
    EXPECT_TRUE(host.getZeilen().empty());
}

}  // namespace

// The validator of the rule set: lazy initialisation (also under concurrent
// first use), full and partial checks through the validation run, the
// permitted characters in the formal check, the test-case record with debug
// output, and the logging and rethrowing of failures.

#include "kavo_20_2018/TRValidator_kavo_20_2018.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

using namespace tamrinrules_37_0;
using kavo_20_2018::TRValidator_kavo_20_2018;
using testsupport::MapDaten;
using testsupport::RecordingErgebnis;
using testsupport::RecordingLogger;

const std::string FIRMA = "/GewSt1A/Allgemeine_Angaben/4000101";
const std::map<std::string, IApplikationsBed*> KEINE_BEDINGUNGEN;

// The check kind comes first, the rule kind second. The tests here use (2, 2) for ordinary runs,
// (0, 2) for the character test and (2, 3) to provoke the refusal of rule kind 3.
ValidierungsModus modus(int pruefungsart, int regelart) {
    ValidierungsModus m;
    m.setPruefungsart(pruefungsart);
    m.setRegelart(regelart);
    return m;
}

// Data whose iteration fails with something that is no std::exception.
class WerfendeDaten : public MapDaten {
public:
    // An int passes every handler for std::exception, so only a catch-all can log it. The value 42
    // lets the test recognise that the same exception arrives at the caller.
    IDatenIterator* createIterator() const override { throw 42; }
};

// Order and duplicates are kept, so comparing the result with a one-element vector also proves
// that nothing else was reported.
std::vector<std::string> ids(const RecordingErgebnis& e) {
    std::vector<std::string> out;
    for (const testsupport::Befund& b : e.getBefunde()) out.push_back(b.id);
    return out;
}

TEST(Validator, KeyedInformationLeavesTheValidatorUninitialisedUntilTheFirstCheck) {
    TRValidator_kavo_20_2018 validator;
    // any_cast throws when the stored type is not std::string, so this line pins the type of the
    // answer as well as its text.
    EXPECT_EQ("2018", boost::any_cast<std::string>(validator.getInfo("VZ")));
    // Keys are case-sensitive: "VZ" is answered, "vz" throws.
    EXPECT_THROW(validator.getInfo("vz"), std::runtime_error);
    // The null pointer shows two things: getInfo answered without building the dispatcher, and
    // getDispatcher does not build one on demand.
    EXPECT_EQ(nullptr, validator.getDispatcher());

    MapDaten daten;
    RecordingErgebnis ergebnis;
    RecordingLogger logger;
    validator.checkAll(&daten, KEINE_BEDINGUNGEN, &ergebnis, modus(2, 2), &logger);
    ASSERT_NE(nullptr, validator.getDispatcher());
    EXPECT_EQ(kavo_20_2018::Meta_kavo_20_2018::getInstance(), validator.getMetaDatenart());
    // The global rules run without a main form: an empty declaration lacks
    // its legal form.
    const std::vector<std::string> gefunden = ids(ergebnis);
    // The test searches for one id instead of comparing the whole list, so further findings on an
    // empty declaration do not break it.
    EXPECT_NE(gefunden.end(), std::find(gefunden.begin(), gefunden.end(), "40080"));
}

TEST(Validator, MetadataIsTheProcessWideRootAndInitialisesTheValidator) {
    TRValidator_kavo_20_2018 validator;
    // No check runs in this test; asking for the metadata must be enough to create the dispatcher
    // expected below.
    const IMetaDatenartVZApp* meta = validator.getMetaDatenart();
    EXPECT_EQ(kavo_20_2018::Meta_kavo_20_2018::getInstance(), meta);
    EXPECT_NE(nullptr, validator.getDispatcher());
    EXPECT_EQ("kavo_20_2018_37.0.1", meta->getName());
}

TEST(Validator, ConcurrentFirstChecksBuildTheMetadataAndTheDispatcherOnce) {
    // Under ctest each test runs in a process of its own, so these checks are
    // the first use of the metadata root as well. A second dispatcher would
    // replace the first and leak it, which the sanitizer run reports.
    TRValidator_kavo_20_2018 validator;
    // A starting gate: each thread counts itself in and spins until all four have arrived, so that
    // the checks begin close together. Without it the first thread could be done before the last
    // one starts, and the race would not be exercised.
    std::atomic<int> bereit(0);
    // Each thread writes only the slot of its own number, so the arrays need no lock; they are
    // read after the joins.
    const IMetaDatenartVZApp* meta[4] = {};
    const kavo_20_2018::R_kavo_20_2018* dispatcher[4] = {};
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing it. The rest is
    // captured by reference, which holds because the threads are joined before these locals end.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Data, result and logger belong to the thread; the validator is the shared object
            // under test.
            MapDaten daten;
            daten.setze(FIRMA, {1, 1}, -2, "Muster GmbH");
            RecordingErgebnis ergebnis;
            RecordingLogger logger;
            ++bereit;
            while (bereit.load() < 4) std::this_thread::yield();
            validator.checkAll(&daten, KEINE_BEDINGUNGEN, &ergebnis, modus(2, 2), &logger);
            dispatcher[t] = validator.getDispatcher();
            meta[t] = validator.getMetaDatenart();
        });
    for (std::thread& t : threads) t.join();
    // Checked first because four null pointers would also compare equal.
    ASSERT_NE(nullptr, dispatcher[0]);
    for (int t = 1; t < 4; ++t) {
        EXPECT_EQ(dispatcher[0], dispatcher[t]);
        EXPECT_EQ(meta[0], meta[t]);
    }
}

TEST(Validator, TheFormalCheckRefusesValuesWithCharactersOutsideThePermittedSet) {
    struct Fall {
        const char* wert;
        bool erlaubt;
    };
    // The texts are written as UTF-8 bytes. A hex escape swallows all hex digits that follow it,
    // so the character after an escape must not be 0-9 or A-F unless a new escape begins.
    const Fall faelle[] = {
        {"Muster\tGmbH", false},
        {"Muster\xC2\xA0GmbH", false},       // U+00A0
        {"\xC2\xA9 Muster GmbH", false},     // U+00A9
        {"Muster GmbH \xE2\x82\xAC", true},  // U+20AC
        {"\xC5\x92uvre GmbH", true},         // U+0152
        {"\xC5\xB8 GmbH", true},             // U+0178
    };
    TRValidator_kavo_20_2018 validator;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert);
        MapDaten daten;
        daten.setze(FIRMA, {1, 1}, -2, f.wert);
        RecordingErgebnis ergebnis;
        RecordingLogger logger;
        // Under check kind 0 a declaration with this single field is expected to give no findings,
        // which makes the empty result below a usable sign of a permitted text.
        validator.checkAll(&daten, KEINE_BEDINGUNGEN, &ergebnis, modus(0, 2), &logger);
        if (f.erlaubt) {
            EXPECT_TRUE(ergebnis.getBefunde().empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{"ZeichenNichtImZeichensatz"}, ids(ergebnis));
        }
    }
}

TEST(Validator, FindingsAreTheSameWithAndWithoutDebugOutput) {
    TRValidator_kavo_20_2018 validator;
    MapDaten daten;
    daten.setze(FIRMA, {1, 1}, -2, "Muster\tGmbH");
    daten.setze("/GewSt1A/Allgemeine_Angaben/4999999", {1, 1}, -2, "1");
    daten.setze("/GewSt1A/Allgemeine_Angaben/4000201", {1, 1}, -2, " Handel");

    RecordingErgebnis ohne, mit;
    RecordingLogger stumm, gespraechig(true);
    // Both runs share data and mode and differ only in the logger, so a difference in findings can
    // only come from the debug output.
    validator.checkAll(&daten, KEINE_BEDINGUNGEN, &ohne, modus(2, 2), &stumm);
    validator.checkAll(&daten, KEINE_BEDINGUNGEN, &mit, modus(2, 2), &gespraechig);
    // Two empty lists would be equal too, so the comparison means something only when there are
    // findings.
    ASSERT_FALSE(ohne.getBefunde().empty());
    EXPECT_EQ(ohne.getBefunde(), mit.getBefunde());

    // The test-case record names the full check.
    const std::vector<std::string> debug = gespraechig.getTexte(RecordingLogger::Level::Debug);
    ASSERT_FALSE(debug.empty());
    EXPECT_NE(std::string::npos, debug.back().find("methodName=\"checkAll\"")) << debug.back();
    EXPECT_TRUE(stumm.getTexte(RecordingLogger::Level::Debug).empty());

    // A partial check of one field reports only that field's finding.
    MapDaten bekannt;
    bekannt.setze(FIRMA, {1, 1}, -2, "Muster\tGmbH");
    bekannt.setze("/GewSt1A/Allgemeine_Angaben/4000201", {1, 1}, -2, " Handel");
    RecordingErgebnis teil;
    RecordingLogger teilLogger(true);
    // The check receives the address of this identifier, so it has to live until the call returns.
    testsupport::TestIdentifier firma(FIRMA, {1, 1});
    validator.check(&bekannt, {&firma}, KEINE_BEDINGUNGEN, &teil, modus(2, 2), &teilLogger);
    EXPECT_EQ(std::vector<std::string>{"ZeichenNichtImZeichensatz"}, ids(teil));
    const std::vector<std::string> teilDebug = teilLogger.getTexte(RecordingLogger::Level::Debug);
    ASSERT_FALSE(teilDebug.empty());
    // The closing quote matters: methodName="check" does not match inside methodName="checkAll".
    EXPECT_NE(std::string::npos, teilDebug.back().find("methodName=\"check\"")) << teilDebug.back();
}

TEST(Validator, AFailingRunIsLoggedWithItsOperationThenRecordedAndRethrown) {
    struct Fall {
        const char* name;
        bool teil;
        bool fremd;
        std::string fehlerzeile;
    };
    const Fall faelle[] = {
        {"full, std::exception", false, false,
         "Unerwarteter Fehler in Validator_kavo_20_2018::checkAll(): Regelart 3 wird nicht unterstuetzt."},
        {"partial, std::exception", true, false,
         "Unerwarteter Fehler in Validator_kavo_20_2018::check(): Regelart 3 wird nicht unterstuetzt."},
        {"full, other exception", false, true, "Unbekannte exception in Validator_kavo_20_2018::checkAll()."},
        {"partial, other exception", true, true, "Unbekannte exception in Validator_kavo_20_2018::check()."},
    };
    // Four rows with the error level on and off make eight runs, each with a fresh validator and
    // logger.
    for (const Fall& f : faelle) {
        for (bool fehlerAn : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (fehlerAn ? ", error level on" : ", error level off"));
            TRValidator_kavo_20_2018 validator;
            MapDaten normaleDaten;
            WerfendeDaten werfendeDaten;
            IDaten* daten = f.fremd ? static_cast<IDaten*>(&werfendeDaten) : &normaleDaten;
            testsupport::TestIdentifier firma(FIRMA, {1, 1});
            normaleDaten.setze(FIRMA, {1, 1}, -2, "Muster GmbH");
            RecordingErgebnis ergebnis;
            RecordingLogger logger;
            logger.setEnabled(RecordingLogger::Level::Debug, true);
            logger.setEnabled(RecordingLogger::Level::Error, fehlerAn);
            // Rule kind 3 is set for the throwing data too. Those rows still expect 42, so the
            // data must be iterated before the rule kind is refused.
            const ValidierungsModus m = modus(2, 3);
            // Stays false when the call returns normally or when the wrong kind of exception
            // arrives for the row.
            bool gefangen = false;
            try {
                if (f.teil)
                    validator.check(daten, {&firma}, KEINE_BEDINGUNGEN, &ergebnis, m, &logger);
                else
                    validator.checkAll(daten, KEINE_BEDINGUNGEN, &ergebnis, m, &logger);
            } catch (const std::runtime_error& e) {
                gefangen = !f.fremd;
                EXPECT_STREQ("Regelart 3 wird nicht unterstuetzt.", e.what());
            } catch (int wert) {
                gefangen = f.fremd;
                EXPECT_EQ(42, wert);
            }
            EXPECT_TRUE(gefangen);
            const std::vector<RecordingLogger::Zeile>& zeilen = logger.getZeilen();
            std::vector<std::string> fehler = logger.getTexte(RecordingLogger::Level::Error);
            if (fehlerAn) {
                EXPECT_EQ(std::vector<std::string>{f.fehlerzeile}, fehler);
                // The error line first, the test-case record after it (data
                // that cannot be read leave the record its failure line).
                ASSERT_GE(zeilen.size(), 2u);
                EXPECT_EQ(RecordingLogger::Level::Debug, zeilen.back().level);
                EXPECT_EQ(0u, zeilen.back().text.find("Validierungsergebnis (")) << zeilen.back().text;
                EXPECT_NE(std::string::npos, zeilen.back().text.find(f.fremd ? "Exception" : "<Testfall"))
                    << zeilen.back().text;
                // The size check above keeps this index from wrapping around when fewer than two
                // lines were logged.
                EXPECT_EQ(f.fehlerzeile, zeilen[zeilen.size() - 2].text);
            } else {
                // Switching the error level off removes only the line; the exception must still
                // have arrived, as checked above.
                EXPECT_TRUE(fehler.empty());
            }
        }
    }
}

TEST(Validator, ANullLoggerIsRefused) {
    TRValidator_kavo_20_2018 validator;
    MapDaten daten;
    RecordingErgebnis ergebnis;
    // The same empty data and mode run through in the first test, so the null logger is what
    // causes the exception.
    EXPECT_THROW(validator.checkAll(&daten, KEINE_BEDINGUNGEN, &ergebnis, modus(2, 2), nullptr), std::invalid_argument);
    EXPECT_THROW(validator.check(&daten, {}, KEINE_BEDINGUNGEN, &ergebnis, modus(2, 2), nullptr),
                 std::invalid_argument);
}

}  // namespace

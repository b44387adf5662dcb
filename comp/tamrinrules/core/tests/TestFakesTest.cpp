// The shared fakes are what many later tests stand on; these pin the
// behaviour their headers promise.

#include <gtest/gtest.h>

#include <memory>

#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

using namespace testsupport;
using Level = RecordingLogger::Level;

// A map-backed data fake has to give a stable iteration order, because the textual expectations of
// other tests depend on it. The entries are stored unsorted, so the sequence checked below comes
// from the ordering of the keys and not from the order of insertion.
TEST(MapDaten, IteratesByPathThenIndicesThenUsbAndReplacesValues) {
    MapDaten daten;
    daten.setze("4001503", {1, 2}, -2, "b");
    daten.setze("4001503", {1, 1}, 3, "a2");
    daten.setze("4001503", {1, 1}, -2, "a1");
    daten.setze("0100070", {1, 1}, -2, "x");
    // The identifier is built without a sub-area and still has to hit the entry stored with -2.
    // Otherwise the iteration below would show a second 4001503[1][2] next to the old value "b".
    daten.setWert(TestIdentifier("4001503", {1, 2}), "b neu");

    std::vector<std::string> besucht;
    // createIterator returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<tamrinrules_37_0::IDatenIterator> it(daten.createIterator());
    for (; it->isValid(); it->next()) {
        besucht.push_back(textform(*it->getIdentifier()) + "=" + it->getWert());
    }
    // Paths compare as strings, so 0100070 precedes 4001503. Then {1, 1} precedes {1, 2}, and for
    // equal indices -2 precedes 3. The text form puts a sub-area in front as "(3)" and leaves -2
    // out.
    EXPECT_EQ(
        (std::vector<std::string>{"0100070[1][1]=x", "4001503[1][1]=a1", "(3)4001503[1][1]=a2", "4001503[1][2]=b neu"}),
        besucht);
    // An iterator that has run past the end still answers, with a null identifier and an empty
    // value.
    EXPECT_EQ(nullptr, it->getIdentifier());
    EXPECT_EQ("", it->getWert());

    EXPECT_EQ("a2", daten.getWert(TestIdentifier("4001503", {1, 1}, 3)));
    // Sub-area 0 is no wildcard in this lookup. Entries for -2 and 3 exist under the same path and
    // indices, yet 0 finds neither.
    EXPECT_EQ("", daten.getWert(TestIdentifier("4001503", {1, 1}, 0)));
    EXPECT_EQ("(3)4001503[1][1]", daten.getXPath(TestIdentifier("4001503", {1, 1}, 3)));

    std::unique_ptr<tamrinrules_37_0::IDatenIterator> leer(MapDaten().createIterator());
    EXPECT_FALSE(leer->isValid());
}

TEST(RecordingErgebnis, RecordsFindingsInOrderAndCountsByCategory) {
    RecordingErgebnis ergebnis;
    const TestIdentifier feld("4001503", {1, 1}, -2);
    const TestIdentifier ref1("4000101", {1, 1});
    const TestIdentifier ref2("4000013", {1, 1});
    // References are handed over as sets of pointers, whose order follows addresses. The fake
    // records them as sorted texts instead, so 4000013 comes before 4000101 in the expectation
    // below although ref1 is named first.
    ergebnis.addHinweis("/GewSt1A/R1", "40815", feld, "Hinweis", 1, {&ref1, &ref2}, {}, {&feld});
    ergebnis.addFehler("formalePruefung", "mandatoryField", feld, "Fehlt", 0, {}, {&ref1}, {});
    // The value set here is what later add calls return. It does not influence what is recorded.
    ergebnis.setRueckgabe(7);
    EXPECT_EQ(7, ergebnis.addFehler("/GewSt1A/R2", "1", feld, "Wert", 1, {}, {}, {}));

    ASSERT_EQ(3u, ergebnis.getBefunde().size());
    EXPECT_EQ((Befund{false,
                      "/GewSt1A/R1",
                      "40815",
                      "4001503",
                      {1, 1},
                      -2,
                      "Hinweis",
                      1,
                      {"4000013[1][1]", "4000101[1][1]"},
                      {},
                      {"4001503[1][1]"}}),
              ergebnis.getBefunde()[0]);
    EXPECT_EQ(
        (Befund{
            true, "formalePruefung", "mandatoryField", "4001503", {1, 1}, -2, "Fehlt", 0, {}, {"4000101[1][1]"}, {}}),
        ergebnis.getBefunde()[1]);
    // The count goes by category alone and mixes errors and hints: one hint and one error of
    // category 1 make 2.
    EXPECT_EQ(2, ergebnis.getAnzahl(1));
    EXPECT_EQ(1, ergebnis.getAnzahl(0));
    EXPECT_EQ(0, ergebnis.getAnzahl(2));
}

TEST(RecordingLogger, RecordsEveryLevelAndAnswersOnlyTheEnabledOnes) {
    RecordingLogger logger;
    EXPECT_FALSE(logger.isDebugEnabled());
    EXPECT_FALSE(logger.isFatalEnabled());
    logger.setEnabled(Level::Trace, true);
    EXPECT_TRUE(logger.isTraceEnabled());
    EXPECT_FALSE(logger.isInfoEnabled());

    const tamrinrules_37_0::ILogger& alsInterface = logger;
    // Only Trace is enabled at this point, yet all seven lines are recorded. The switches change
    // just the answers of the is...Enabled methods, so a test can tell whether the code under test
    // asked before it logged.
    alsInterface.debug("d");
    alsInterface.info("i");
    alsInterface.trace("t");
    alsInterface.warn("w");
    alsInterface.error("e");
    alsInterface.fatal("f");
    alsInterface.info("i2");
    EXPECT_EQ((std::vector<RecordingLogger::Zeile>{{Level::Debug, "d"},
                                                   {Level::Info, "i"},
                                                   {Level::Trace, "t"},
                                                   {Level::Warn, "w"},
                                                   {Level::Error, "e"},
                                                   {Level::Fatal, "f"},
                                                   {Level::Info, "i2"}}),
              logger.getZeilen());
    EXPECT_EQ((std::vector<std::string>{"i", "i2"}), logger.getTexte(Level::Info));

    // The constructor flag sets the initial state of all six levels at once.
    RecordingLogger alle(true);
    EXPECT_TRUE(alle.isDebugEnabled() && alle.isInfoEnabled() && alle.isTraceEnabled() && alle.isWarnEnabled() &&
                alle.isErrorEnabled() && alle.isFatalEnabled());
    alle.setAlleEnabled(false);
    EXPECT_FALSE(alle.isWarnEnabled());
}

/*
 * Checks small implementations of the data container, the finding receiver and the logger.
 * DatenImpl is filled through setWert and read back by identifier, by iterator and as XPath text.
 * ErgebnisFacade stores findings itself, whereas RofoErgebnisImpl filters them and passes the rest
 * to a wrapped receiver. LoggerImpl swallows messages, and RofoLoggerImpl hands them to a wrapped
 * logger or, without one, writes some levels to standard error. Recording fakes play the wrapped
 * objects, and std::cerr is redirected so that its output can be compared.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/meta/DatenImpl.h"
#include "tamrinrules/meta/ErgebnisFacade.h"
#include "tamrinrules/meta/LoggerImpl.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

using namespace tamrinrules_37_0;
using testsupport::RecordingLogger;

namespace {

// Passed for the three trailing identifier sets of addFehler and addHinweis, which these tests do
// not look at.
const std::set<const IIdentifier*> KEINE;

// Captures what is written to std::cerr while it lives.
class CerrMitschnitt {
public:
    CerrMitschnitt() : alt_(std::cerr.rdbuf(puffer_.rdbuf())) {}
    // The old buffer has to be back before puffer_ is destroyed, or std::cerr would go on writing
    // into a dead buffer. The destructor body runs ahead of the members' destruction, which gives
    // that order.
    ~CerrMitschnitt() { std::cerr.rdbuf(alt_); }
    std::string text() const { return puffer_.str(); }

private:
    // Must stay declared before alt_: the initialiser of alt_ already hands this stream's buffer
    // to std::cerr, and members are constructed in declaration order.
    std::ostringstream puffer_;
    std::streambuf* alt_;
};

}  // namespace

TEST(DatenImplTest, ValuesAreFoundByPathIndicesAndSubArea) {
    DatenImpl daten;
    daten.setWert(RtExternalIdentifier("4001420", {1, 2}, -2), "a");
    daten.setWert(RtExternalIdentifier("4001420", {1, 2}, -2), "zweiter Wert");
    daten.setWert(RtExternalIdentifier("4001420", {1, 2}, 3), "b");

    EXPECT_EQ("a", daten.getWert(RtExternalIdentifier("4001420", {1, 2}, -2))) << "the first value is kept";
    EXPECT_EQ("b", daten.getWert(RtExternalIdentifier("4001420", {1, 2}, 3)));
    // Another index under the same path, like another path with the same indices, gives empty text
    // and no exception.
    EXPECT_EQ("", daten.getWert(RtExternalIdentifier("4001420", {1, 3}, -2)));
    EXPECT_EQ("", daten.getWert(RtExternalIdentifier("4001421", {1, 2}, -2)));
}

TEST(DatenImplTest, IteratorWalksTheEntriesInIdentifierOrder) {
    DatenImpl leer;
    std::unique_ptr<IDatenIterator> ohne(leer.createIterator());
    EXPECT_FALSE(ohne->isValid());

    DatenImpl daten;
    // Inserted against the expected order, so a container that merely kept insertion order would
    // fail. Entries are compared by path first and then by index: AA[1], AA[2], B[1].
    daten.setWert(RtExternalIdentifier("B", {1}, -2), "2");
    daten.setWert(RtExternalIdentifier("AA", {2}, -2), "1b");
    daten.setWert(RtExternalIdentifier("AA", {1}, -2), "1a");
    std::unique_ptr<IDatenIterator> it(daten.createIterator());
    std::vector<std::string> gesehen;
    for (; it->isValid(); it->next()) {
        gesehen.push_back(it->getIdentifier()->getPfad() + "=" + it->getWert());
    }
    EXPECT_EQ((std::vector<std::string>{"AA=1a", "AA=1b", "B=2"}), gesehen);
    // Past the end both accessors may still be called, but the identifier is null, so a loop has
    // to ask isValid before it dereferences.
    EXPECT_EQ(nullptr, it->getIdentifier());
    EXPECT_EQ("", it->getWert());
}

TEST(DatenImplTest, XPathNamesTheOccurrenceForLogLines) {
    struct Fall {
        const char* pfad;
        std::vector<int> indizes;
        int usb;
        const char* erwartet;
    };
    // The first bracket holds the sub-area number and stays blank for -2. In the second case the
    // path has one piece, so it takes the index 1 and the surplus 4 does not appear. Splitting the
    // absolute path at its slashes gives an empty first piece, which shows up as the second
    // "/[1]"; the two names in the middle get blank brackets and the last name carries an index
    // again.
    const Fall faelle[] = {
        {"4001420", {3}, -2, "/[]/4001420[3]"},
        {"4001420", {1, 4}, 7, "/[7]/4001420[1]"},
        // One piece per index: the inner pieces carry their own index.
        {"A/B/C", {1, 2, 3}, -2, "/[]/A[1]/B[2]/C[3]"},
        // An absolute path has one piece more than indices.
        {"/GewSt1A/Allgemeine_Angaben/4001503", {1, 1}, 1, "/[1]/[1]/GewSt1A[]/Allgemeine_Angaben[]/4001503[1]"},
        // No index at all must not read beyond the vector.
        {"A/B", {}, -2, "/[]/A[]/B[]"},
    };
    DatenImpl daten;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad);
        EXPECT_EQ(f.erwartet, daten.getXPath(RtExternalIdentifier(f.pfad, f.indizes, f.usb)));
    }
}

TEST(ErgebnisFacadeTest, KeepsFindingsInOrderAndCountsByCategory) {
    ErgebnisFacade ergebnis;
    // Findings go in through the interface, while the entry list and the two-argument getAnzahl
    // are read from the concrete object; both names refer to the same instance.
    IErgebnis& sink = ergebnis;
    sink.addFehler("formalePruefung", "feldLeer", RtExternalIdentifier("4001503", {1, 1}, -2), "leer", 1, KEINE, KEINE,
                   KEINE);
    sink.addHinweis("/R1", "100", RtExternalIdentifier("4001504", {1, 2}, 3), "Hinweis", 1, KEINE, KEINE, KEINE);
    sink.addFehler("/R2", "200", RtExternalIdentifier("4001505", {1}, -2), "fehlt", 0, KEINE, KEINE, KEINE);

    EXPECT_EQ(2, sink.getAnzahl(1)) << "errors and hints of category 1 together";
    EXPECT_EQ(1, sink.getAnzahl(0));
    EXPECT_EQ(0, sink.getAnzahl(2));
    // The text argument does not narrow the count: the result equals that of getAnzahl(1) above.
    EXPECT_EQ(2, ergebnis.getAnzahl("anything", 1));

    ASSERT_EQ(3u, ergebnis.getEintraege().size());
    const ErgebnisFacade::Eintrag& zweiter = ergebnis.getEintraege()[1];
    EXPECT_EQ("100", zweiter.id);
    // The kind is 1 for a hint and 0 for an error, as the first entry shows below.
    EXPECT_EQ(1, zweiter.art);
    EXPECT_EQ("/R1", zweiter.regel);
    EXPECT_EQ("Hinweis", zweiter.text);
    // The identifier passed to addHinweis was a temporary that is long destroyed, so the entry
    // must hold its own copy of path, indices and sub-area number.
    EXPECT_EQ(RtInternalIdentifier("4001504", {1, 2}, 3), zweiter.identifier);
    EXPECT_EQ(0, ergebnis.getEintraege()[0].art);
    EXPECT_EQ("leer", ergebnis.getEintraege()[0].text);
}

TEST(RofoErgebnisImplTest, DropsOnlyTheExactTestIdAndForwardsTheRest) {
    testsupport::RecordingErgebnis ziel;
    // A return value other than 0 makes a forwarded call recognisable, since a dropped finding
    // answers 0.
    ziel.setRueckgabe(5);
    {
        RofoErgebnisImpl rofo(&ziel);
        const RtExternalIdentifier feld("4001503", {1, 1}, -2);
        EXPECT_EQ(0, rofo.addFehler("r", "testIDNummer", feld, "t", 1, KEINE, KEINE, KEINE));
        EXPECT_EQ(0, rofo.addHinweis("r", "testIDNummer", feld, "t", 1, KEINE, KEINE, KEINE));
        // One extra letter or a different case is enough to get through, so the id is compared
        // whole and case-sensitively.
        EXPECT_EQ(5, rofo.addFehler("r", "testIDNummerX", feld, "t1", 1, KEINE, KEINE, KEINE));
        EXPECT_EQ(5, rofo.addHinweis("r", "TESTIDNUMMER", feld, "t2", 0, KEINE, KEINE, KEINE));
        // Just testIDNummerX counts here: t2 has category 0, and the two dropped findings leave no
        // trace although they had category 1.
        EXPECT_EQ(1, rofo.getAnzahl(1));
    }
    // The wrapper is gone; the wrapped receiver is untouched by its destructor.
    ASSERT_EQ(2u, ziel.getBefunde().size());
    EXPECT_TRUE(ziel.getBefunde()[0].istFehler);
    EXPECT_EQ("testIDNummerX", ziel.getBefunde()[0].id);
    EXPECT_FALSE(ziel.getBefunde()[1].istFehler);
    EXPECT_EQ("t2", ziel.getBefunde()[1].text);
}

TEST(LoggerImplTest, LogsNothingAndHasEveryLevelOff) {
    // Set up before the logger, so output written while the logger is constructed would be caught
    // as well.
    CerrMitschnitt cerr;
    LoggerImpl logger;
    logger.warn("w");
    logger.fatal("f");
    EXPECT_FALSE(logger.isDebugEnabled() || logger.isInfoEnabled() || logger.isTraceEnabled() ||
                 logger.isWarnEnabled() || logger.isErrorEnabled() || logger.isFatalEnabled());
    EXPECT_EQ("", cerr.text());
}

TEST(RofoLoggerImplTest, WithoutWrappedLoggerWritesWarnErrorFatalToStandardError) {
    CerrMitschnitt cerr;
    RofoLoggerImpl logger;
    logger.debug("d");
    logger.info("i");
    logger.trace("t");
    logger.warn("Achtung");
    logger.error("Fehler");
    logger.fatal("Ende");
    // Debug, info and trace leave no line. The other three appear in call order, each with its
    // level as prefix and a line break, which matches the flags checked next.
    EXPECT_EQ("WARN::Achtung\nERROR::Fehler\nFATAL::Ende\n", cerr.text());
    EXPECT_FALSE(logger.isDebugEnabled());
    EXPECT_FALSE(logger.isInfoEnabled());
    EXPECT_FALSE(logger.isTraceEnabled());
    EXPECT_TRUE(logger.isWarnEnabled());
    EXPECT_TRUE(logger.isErrorEnabled());
    EXPECT_TRUE(logger.isFatalEnabled());
}

TEST(RofoLoggerImplTest, WithWrappedLoggerForwardsEveryMessageAndCopiesItsLevelsOnce) {
    CerrMitschnitt cerr;
    RecordingLogger ziel;
    ziel.setEnabled(RecordingLogger::Level::Debug, true);
    ziel.setEnabled(RecordingLogger::Level::Error, true);
    RofoLoggerImpl logger(&ziel);
    // Switched off after the wrapper was built. It still reports debug and error as enabled, so it
    // took the flags in its constructor and later changes to the wrapped logger do not reach it.
    ziel.setAlleEnabled(false);

    EXPECT_TRUE(logger.isDebugEnabled());
    EXPECT_FALSE(logger.isInfoEnabled());
    EXPECT_FALSE(logger.isWarnEnabled());
    EXPECT_TRUE(logger.isErrorEnabled());

    // Info and warn were just reported as disabled, yet both messages arrive: the flags inform the
    // caller and do not filter.
    logger.info("i");
    logger.warn("w");
    logger.fatal("f");
    using L = RecordingLogger::Level;
    EXPECT_EQ((std::vector<RecordingLogger::Zeile>{{L::Info, "i"}, {L::Warn, "w"}, {L::Fatal, "f"}}), ziel.getZeilen());
    EXPECT_EQ("", cerr.text());
}

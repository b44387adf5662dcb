/*
 * Tests the date arithmetic beneath the field checks: building points in time from numbers,
 * parsing with a default year, completing unknown parts, splitting ranges and comparing them for
 * overlap. Most tests run a table of inputs and expected points. Two ways of failing are kept
 * apart throughout: creating and parsing answer with not-a-date-time, whereas completing a day
 * without a usable year, ordering halves that don't parse and building a range from an invalid
 * point raise std::runtime_error.
 */
#include "tamrinrules/formats/DatumBereich.h"
#include "tamrinrules/formats/DatumsOperationen.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tamrinrules_37_0;
namespace bpt = boost::posix_time;

namespace {

// The expected result for input that gives no date. Boost treats two not-a-date-time points as
// equal, so EXPECT_EQ can compare against it.
const bpt::ptime UNGUELTIG(bpt::not_a_date_time);

// Takes "yyyy-mm-dd hh:mm:ss"; the time has to be written out even for midnight.
bpt::ptime zeit(const std::string& text) { return bpt::time_from_string(text); }

// The two ways to complete a date: true goes to the earliest day that fits, false to the latest.
const DatumsErgaenzung& anfang() { return getDatumsErgaenzung(true); }
const DatumsErgaenzung& ende() { return getDatumsErgaenzung(false); }

}  // namespace

// The rows cover both edges of each part. Day and month have to fit the real calendar, so 29
// February passes for 2020 but not for 2019, and the years run from 1400 to 9999, the range of
// Boost's calendar.
TEST(DatumsOperationen, DatumAusZahlen) {
    // Far outside any date part: narrowing it must not produce a day or year that happens to be
    // valid.
    const long groesste = std::numeric_limits<long>::max();
    const struct {
        long tag, monat, jahr;
        bpt::ptime erwartet;
    } cases[] = {
        {29, 2, 2020, zeit("2020-02-29 00:00:00")},
        {29, 2, 2019, UNGUELTIG},
        {31, 4, 2018, UNGUELTIG},
        {30, 4, 2018, zeit("2018-04-30 00:00:00")},
        {0, 1, 2018, UNGUELTIG},
        {32, 1, 2018, UNGUELTIG},
        {1, 0, 2018, UNGUELTIG},
        {1, 13, 2018, UNGUELTIG},
        {-1, 1, 2018, UNGUELTIG},
        {1, 1, 1399, UNGUELTIG},
        {1, 1, 1400, zeit("1400-01-01 00:00:00")},
        {31, 12, 9999, zeit("9999-12-31 00:00:00")},
        // Beyond the calendar of the date library: no point, and no exception.
        {1, 1, 10000, UNGUELTIG},
        {1, 1, groesste, UNGUELTIG},
        {groesste, 1, 2018, UNGUELTIG},
        // 65536 + 1 would wrap to 1 in a 16-bit part.
        {65537, 1, 2018, UNGUELTIG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + "." + std::to_string(c.monat) + "." + std::to_string(c.jahr));
        EXPECT_EQ(c.erwartet, createDatum(c.tag, c.monat, c.jahr));
    }
}

// A time of day is kept as a point on 1970-01-01, and values such as 24:00:00 or a second 60 are
// refused rather than carried over to the next unit.
TEST(DatumsOperationen, ZeitAusZahlenUndDatumMitZeit) {
    const struct {
        unsigned stunde, minute, sekunde;
        bpt::ptime erwartet;
    } cases[] = {
        {23, 59, 59, zeit("1970-01-01 23:59:59")},
        {0, 0, 0, zeit("1970-01-01 00:00:00")},
        {24, 0, 0, UNGUELTIG},
        {0, 60, 0, UNGUELTIG},
        {0, 0, 60, UNGUELTIG},
        {std::numeric_limits<unsigned>::max(), 0, 0, UNGUELTIG},
    };
    for (const auto& c : cases) {
        // Names the numbers of the row, since an invalid expected point alone wouldn't tell which
        // row failed.
        SCOPED_TRACE(std::to_string(c.stunde) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.sekunde));
        EXPECT_EQ(c.erwartet, createZeit(c.stunde, c.minute, c.sekunde));
    }

    // Both points have a date and a time, so the result shows which part is taken from which
    // argument: the date from the first, the time from the second.
    const bpt::ptime datum = zeit("2018-05-24 10:00:00");
    const bpt::ptime uhrzeit = zeit("1970-01-01 13:14:15");
    EXPECT_EQ(zeit("2018-05-24 13:14:15"), kombiniereDatumUndZeit(datum, uhrzeit));
    // The date of the second and the time of the first play no part.
    EXPECT_EQ(zeit("1970-01-01 10:00:00"), kombiniereDatumUndZeit(uhrzeit, datum));
    // The infinities are points in time for Boost but have no calendar date to combine, so they
    // have to end as not-a-date-time just like an invalid point, on either side.
    const bpt::ptime sonderwerte[] = {UNGUELTIG, bpt::ptime(bpt::pos_infin), bpt::ptime(bpt::neg_infin)};
    for (const bpt::ptime& sonder : sonderwerte) {
        SCOPED_TRACE(bpt::to_simple_string(sonder));
        EXPECT_TRUE(kombiniereDatumUndZeit(sonder, uhrzeit).is_not_a_date_time());
        EXPECT_TRUE(kombiniereDatumUndZeit(datum, sonder).is_not_a_date_time());
    }
}

// The default year fills in for a pattern without a year before the date is checked, which is why
// "29.02." is a date with 2020 and none with 2018. Every failure gives an invalid point here and
// no exception.
TEST(DatumsOperationen, ParseMitStandardJahr) {
    const struct {
        std::string wert, muster;
        int jahr;
        bpt::ptime erwartet;
    } cases[] = {
        {"24.12.", "dd.MM.", 2018, zeit("2018-12-24 00:00:00")},
        {"24.12", "dd.MM", 2018, zeit("2018-12-24 00:00:00")},
        {"29.02.", "dd.MM.", 2018, UNGUELTIG},
        {"29.02.", "dd.MM.", 2020, zeit("2020-02-29 00:00:00")},
        // A pattern with a year keeps the value's own.
        {"24.12.2017", "dd.MM.yyyy", 2018, zeit("2017-12-24 00:00:00")},
        {"2018-05-24T10:00:00", "yyyy-MM-dd'T'HH:mm:ss", 2000, zeit("2018-05-24 10:00:00")},
        // A value that does not match its pattern is no date, not 1970-01-01.
        {"24-12-2018", "dd.MM.yyyy", 2018, UNGUELTIG},
        {"", "dd.MM.yyyy", 2018, UNGUELTIG},
        {"31.11.2018", "dd.MM.yyyy", 2018, UNGUELTIG},
        {"00.05.2018", "dd.MM.yyyy", 2018, UNGUELTIG},
        {"01.19.2018", "dd.MM.yyyy", 2018, UNGUELTIG},
        {"01.01.0000", "dd.MM.yyyy", 2018, UNGUELTIG},
        // An hour the pattern admits but the day lacks does not roll over.
        {"29:00", "HH:mm", 2018, UNGUELTIG},
        // The default year lies beyond the calendar.
        {"24.12.", "dd.MM.", 10000, UNGUELTIG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " / " + c.muster);
        // A MusterWert holds the value first and its pattern second.
        EXPECT_EQ(c.erwartet, parseDatumMitStandardJahr(MusterWert(c.wert, c.muster), c.jahr));
    }
}

// Completes the parts that the pattern lacks, unlike the next test, where the pattern has the
// parts but the value has zeros for them.
TEST(DatumsOperationen, ParseMitErgaenzungFehlenderTeile) {
    EXPECT_EQ(0, anfang().getArt());
    EXPECT_EQ(1, ende().getArt());
    // The same object comes back on each call, so callers may keep a reference or compare
    // addresses.
    EXPECT_EQ(&anfang(), &getDatumsErgaenzung(true));

    // The end of a month depends on month and year: 05.2018 gives the 31st, 02.2020 the 29th,
    // 02.2019 the 28th. jahr counts just for patterns without a year; "2018" with "yyyy" ignores
    // the 2000 beside it. The value has to fit its pattern exactly, so "5.2018" fails for
    // "MM.yyyy".
    const struct {
        std::string wert, muster;
        bool istAnfang;
        int jahr;
        bpt::ptime erwartet;
    } cases[] = {
        {"05.2018", "MM.yyyy", false, 2018, zeit("2018-05-31 00:00:00")},
        {"05.2018", "MM.yyyy", true, 2018, zeit("2018-05-01 00:00:00")},
        {"02.2020", "MM.yyyy", false, 2018, zeit("2020-02-29 00:00:00")},
        {"02.2019", "MM.yyyy", false, 2018, zeit("2019-02-28 00:00:00")},
        {"2018", "yyyy", true, 2000, zeit("2018-01-01 00:00:00")},
        {"2018", "yyyy", false, 2000, zeit("2018-12-31 00:00:00")},
        // Day and month known: only the default year is added.
        {"24.12.", "dd.MM.", false, 2018, zeit("2018-12-24 00:00:00")},
        {"24.12.2017", "dd.MM.yyyy", true, 2018, zeit("2017-12-24 00:00:00")},
        // A time is not completed.
        {"10:30", "HH:mm", false, 2018, zeit("1970-01-01 10:30:00")},
        {"13.2018", "MM.yyyy", false, 2018, UNGUELTIG},
        {"13.2018", "MM.yyyy", true, 2018, UNGUELTIG},
        {"5.2018", "MM.yyyy", false, 2018, UNGUELTIG},
        {"", "yyyy", false, 2018, UNGUELTIG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " / " + c.muster + (c.istAnfang ? " Anfang" : " Ende"));
        EXPECT_EQ(c.erwartet,
                  parseDatumMitErgaenzung(MusterWert(c.wert, c.muster), getDatumsErgaenzung(c.istAnfang), c.jahr));
    }
}

// Zeros in a two-digit day or month are replaced inside the text, and the rest of the value stays
// as it was written.
TEST(DatumsOperationen, UnbekannteMonateUndTageErgaenzen) {
    // For the end of a period an unknown month becomes 12 and an unknown day the last of its
    // month, so "00.00.2018" gives 31.12.2018 and "00.02.2020" gives 29.02.2020. For the start
    // both become 01.
    const struct {
        std::string wert, muster;
        bool istAnfang;
        std::string erwartet;
    } cases[] = {
        {"00.00.2018", "dd.MM.yyyy", true, "01.01.2018"},
        {"00.00.2018", "dd.MM.yyyy", false, "31.12.2018"},
        {"00.02.2020", "dd.MM.yyyy", false, "29.02.2020"},
        {"00.02.2019", "dd.MM.yyyy", false, "28.02.2019"},
        {"00.04.2018", "dd.MM.yyyy", false, "30.04.2018"},
        {"00.04.2018", "dd.MM.yyyy", true, "01.04.2018"},
        {"15.00.2018", "dd.MM.yyyy", true, "15.01.2018"},
        {"15.00.2018", "dd.MM.yyyy", false, "15.12.2018"},
        {"24.12.2018", "dd.MM.yyyy", false, "24.12.2018"},
        // A single 0 is not unknown.
        {"0.5.2018", "d.M.yyyy", false, "0.5.2018"},
        // Fixed-width patterns are written in place.
        {"20180400", "yyyyMMdd", false, "20180430"},
        {"20180000", "yyyyMMdd", true, "20180101"},
        // The year stays unknown; the start needs no month length.
        {"00.00.0000", "dd.MM.yyyy", true, "01.01.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " / " + c.muster + (c.istAnfang ? " Anfang" : " Ende"));
        // A fresh copy for each row, because the call changes its argument in place.
        MusterWert datum(c.wert, c.muster);
        ergaenzeMonatUndTag(datum, getDatumsErgaenzung(c.istAnfang));
        EXPECT_EQ(c.erwartet, datum.first);
        // The pattern must survive the change, as value and pattern are used together afterwards.
        EXPECT_EQ(c.muster, datum.second);
    }

    // The last day of a month of an unknown year cannot be known: the
    // parser's error, never the date library's out-of-range exception.
    MusterWert ohneJahr("00.00.0000", "dd.MM.yyyy");
    // std::out_of_range is a logic_error and no runtime_error, so it needs a handler of its own to
    // fail with a clear message. FAIL() returns from the test and throws nothing that the handlers
    // could catch.
    try {
        ergaenzeMonatUndTag(ohneJahr, ende());
        FAIL() << "no exception";
    } catch (const std::out_of_range&) {
        FAIL() << "std::out_of_range";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string("ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und "
                              "Sekunde sind ungueltig."),
                  e.what());
    }
}

// Both halves come back as value and pattern with a year, whatever the input had: "01.12." with
// "dd.MM." becomes "01.12.2018" with "dd.MM.yyyy".
TEST(DatumsOperationen, BereichInZweiVollstaendigeDatenTeilen) {
    // trennerAmEnde tells that a half may end in a point its pattern lacks. regel decides which
    // half changes its year when the range runs backwards: 1 puts the end into 2019, 2 puts the
    // start into 2017, 0 changes nothing.
    const struct {
        std::string wert, trenner, muster;
        bool trennerAmEnde;
        int regel;
        MusterWert erstes, zweites;
    } cases[] = {
        {"01.12.-31.01.", "-", "dd.MM.", false, 0, {"01.12.2018", "dd.MM.yyyy"}, {"31.01.2018", "dd.MM.yyyy"}},
        {"01.12.-31.01.", "-", "dd.MM.", false, 1, {"01.12.2018", "dd.MM.yyyy"}, {"31.01.2019", "dd.MM.yyyy"}},
        {"01.12.-31.01.", "-", "dd.MM.", false, 2, {"01.12.2017", "dd.MM.yyyy"}, {"31.01.2018", "dd.MM.yyyy"}},
        // In order: no rule moves a year.
        {"01.01.-31.03.", "-", "dd.MM.", false, 1, {"01.01.2018", "dd.MM.yyyy"}, {"31.03.2018", "dd.MM.yyyy"}},
        {"01.01.2018-31.12.2018",
         "-",
         "dd.MM.yyyy",
         false,
         1,
         {"01.01.2018", "dd.MM.yyyy"},
         {"31.12.2018", "dd.MM.yyyy"}},
        // A display pattern without the point at its end: with the flag both
        // halves read alike, whether or not the supplier wrote the point.
        {"01.12./31.01", "/", "dd.MM", true, 1, {"01.12.2018", "dd.MM.yyyy"}, {"31.01.2019", "dd.MM.yyyy"}},
        // Without the flag the point stays where it was and the half no longer
        // matches its pattern.
        {"01.12./31.01", "/", "dd.MM", false, 0, {"01.12..2018", "dd.MM.yyyy"}, {"31.01.2018", "dd.MM.yyyy"}},
        // No separator in the value: the whole value is the first half.
        {"01.01.2018", "-", "dd.MM.yyyy", false, 0, {"01.01.2018", "dd.MM.yyyy"}, {"", "dd.MM.yyyy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " / " + c.muster + " rule " + std::to_string(c.regel));
        std::pair<MusterWert, MusterWert> haelften;
        // The result is written to the last argument, which is new for each row so that nothing
        // remains from the row before.
        splitDatumBereich(c.wert, c.trenner, c.muster, c.trennerAmEnde, 2018, c.regel, haelften);
        EXPECT_EQ(c.erstes, haelften.first);
        EXPECT_EQ(c.zweites, haelften.second);
    }

    // Only a year-change rule needs the halves parsed.
    std::pair<MusterWert, MusterWert> haelften;
    // With rule 0 the 32 January is passed on as text; with rule 1 the halves have to be compared,
    // which makes the parser's error surface.
    EXPECT_NO_THROW(splitDatumBereich("01.12.-32.01.", "-", "dd.MM.", false, 2018, 0, haelften));
    EXPECT_THROW(splitDatumBereich("01.12.-32.01.", "-", "dd.MM.", false, 2018, 1, haelften), std::runtime_error);
}

// One invalid bound is enough for a refusal, whichever side it is on; equal bounds are accepted.
TEST(DatumBereich, UngueltigePunkteWerdenAbgewiesen) {
    const bpt::ptime punkt = zeit("2018-01-01 00:00:00");
    const std::string text = "Der Konstruktor DatumBereich darf nicht mit einem invaliden Datum aufgerufen werden.";
    const struct {
        bpt::ptime anfang, ende;
    } cases[] = {{UNGUELTIG, punkt}, {punkt, UNGUELTIG}, {UNGUELTIG, UNGUELTIG}};
    for (const auto& c : cases) {
        try {
            DatumBereich bereich(c.anfang, c.ende, nullptr);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(text, e.what());
        }
    }
    EXPECT_NO_THROW(DatumBereich(punkt, punkt, nullptr));
}

// Both bounds belong to a range. Two ranges therefore overlap when they share a single day, and a
// range whose end lies before its start overlaps nothing, not even itself.
TEST(DatumBereich, Ueberschneidungen) {
    // Sets both bounds to midnight, so the ranges below differ by whole days.
    const auto bereich = [](const char* von, const char* bis) {
        return DatumBereich(zeit(std::string(von) + " 00:00:00"), zeit(std::string(bis) + " 00:00:00"), nullptr);
    };
    const DatumBereich quartal1 = bereich("2018-01-01", "2018-03-31");
    // Ends one day before quartal2 starts, whereas quartal1 ends on the very day it starts; the
    // pair pins down the inclusive bound.
    const DatumBereich bisZum30 = bereich("2018-01-01", "2018-03-30");
    const DatumBereich quartal2 = bereich("2018-03-31", "2018-06-30");
    // The constructor accepts bounds in the wrong order; it is isGueltig() that reports them.
    const DatumBereich verkehrt = bereich("2018-06-30", "2018-01-01");
    const DatumBereich innen = bereich("2018-02-01", "2018-02-28");
    const DatumBereich tag = bereich("2018-03-31", "2018-03-31");

    EXPECT_TRUE(quartal1.isGueltig());
    EXPECT_TRUE(tag.isGueltig());
    EXPECT_FALSE(verkehrt.isGueltig());

    // a and b are references to the ranges above, which have to outlive the table.
    const struct {
        const char* name;
        const DatumBereich& a;
        const DatumBereich& b;
        bool erwartet;
    } cases[] = {
        {"touching on 31 March", quartal1, quartal2, true},
        {"one day apart", bisZum30, quartal2, false},
        {"contained", quartal1, innen, true},
        {"one-day range on the bound", tag, quartal1, true},
        {"same range", quartal1, quartal1, true},
        {"end before start", verkehrt, quartal1, false},
        {"end before start, with itself", verkehrt, verkehrt, false},
        {"end before start, inside it", verkehrt, innen, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked in both directions, since the answer must not depend on which range is the
        // receiver.
        EXPECT_EQ(c.erwartet, c.a.ueberschneidet(c.b));
        EXPECT_EQ(c.erwartet, c.b.ueberschneidet(c.a));
    }

    // An empty list has nothing to overlap with.
    EXPECT_FALSE(quartal2.ueberschneidetEinen({}));
    // None of the three reaches quartal2: one ends on 30 March, one on 28 February, and one is not
    // valid. Putting quartal1 in place of the last is enough to turn the answer.
    EXPECT_FALSE(quartal2.ueberschneidetEinen({bisZum30, innen, verkehrt}));
    EXPECT_TRUE(quartal2.ueberschneidetEinen({bisZum30, innen, quartal1}));
    // A range that is not valid overlaps none, however many there are.
    EXPECT_FALSE(verkehrt.ueberschneidetEinen({quartal1, quartal2, innen}));

    // An infinite bound is not compared: the range counts as not valid.
    const DatumBereich offen(zeit("2018-01-01 00:00:00"), bpt::ptime(bpt::pos_infin), nullptr);
    EXPECT_FALSE(offen.isGueltig());
    EXPECT_FALSE(offen.ueberschneidet(quartal1));
}

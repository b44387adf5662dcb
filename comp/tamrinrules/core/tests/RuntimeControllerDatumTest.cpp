// The date operations of the rule context: shifting by units, differences,
// parts, building dates and times from numbers, and the date conditions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tamrinrules/base/RationalNumber.h"
#include "tamrinrules/core/tests/KontextFakes.h"

using namespace kontexttest;

namespace {

// Google Test builds a new fixture object for each TEST_F, so a change such as the one to
// lauf.meta in one test cannot reach another.
class DatumTest : public ::testing::Test {
protected:
    // Dereferences the pointer on each call instead of keeping a reference, so callers work on
    // whatever context lauf holds at that moment.
    TestKontext& k() { return *lauf.kontext; }
    Lauf lauf;
};

// The enumerator values double as indexes into the name table of einheitName, so the order here
// and the order there must stay the same.
enum Einheit { JAHRE, MONATE, TAGE, STUNDEN, MINUTEN, SEKUNDEN };

// Used for trace texts only. It indexes without a range check: a further enumerator needs its name
// at the same position, or the read goes past the array.
std::string einheitName(Einheit e) {
    static const char* const namen[] = {"Jahre", "Monate", "Tage", "Stunden", "Minuten", "Sekunden"};
    return namen[e];
}

// Runs one table through the six plus operations. The result is compared as text, so one string
// covers the date, the time of day and the flags: "nat" is no date, F marks an open one and U an
// undefined one.
TEST_F(DatumTest, ShiftingADateByUnits) {
    struct Fall {
        OXADate datum;
        Einheit einheit;
        // May be fractional, negative, open, undefined or invalid; the table has rows for each of
        // these.
        OXARationalNumber anzahl;
        std::string erwartet;
    };
    // Months and years treat month ends differently. 2018-02-28 plus one month keeps day 28 and
    // gives 03-28, while 2015-02-28 plus one year moves to 02-29. Fractions are cut towards zero,
    // so -2.9 months counts as -2 and 2018-01-15 becomes 2017-11-15. 2147483647 days still fits a
    // signed 32-bit integer but leaves the calendar; 3000000000 years does not fit one. Where the
    // amount is open, as in the last row, the failed shift ends as "nat F" instead of "nat U".
    const std::vector<Fall> faelle = {
        {datum("2018-01-31"), MONATE, zahl("1"), "2018-02-28T00:00:00"},
        {datum("2018-01-31"), MONATE, zahl("13"), "2019-02-28T00:00:00"},
        // The day of month is kept; only a shorter month takes its last day.
        {datum("2018-02-28"), MONATE, zahl("1"), "2018-03-28T00:00:00"},
        {datum("2016-01-31 08:30:00"), MONATE, zahl("1"), "2016-02-29T08:30:00"},
        {datum("2018-03-31"), MONATE, zahl("-1"), "2018-02-28T00:00:00"},
        {datum("2018-01-15"), MONATE, zahl("-13"), "2016-12-15T00:00:00"},
        // The amount's integer part counts.
        {datum("2018-01-15"), MONATE, zahl("2.9"), "2018-03-15T00:00:00"},
        {datum("2018-01-15"), MONATE, zahl("-2.9"), "2017-11-15T00:00:00"},
        // The last day of a month stays the last day when years are added.
        {datum("2015-02-28"), JAHRE, zahl("1"), "2016-02-29T00:00:00"},
        {datum("2016-02-29"), JAHRE, zahl("1"), "2017-02-28T00:00:00"},
        {datum("2016-04-30 23:00:00"), JAHRE, zahl("-2"), "2014-04-30T23:00:00"},
        {datum("2016-03-01"), TAGE, zahl("-1"), "2016-02-29T00:00:00"},
        {datum("2018-12-31 23:00:00"), STUNDEN, zahl("2"), "2019-01-01T01:00:00"},
        {datum("2018-01-01"), MINUTEN, zahl("-1"), "2017-12-31T23:59:00"},
        {datum("2018-01-01"), SEKUNDEN, zahl("86401"), "2018-01-02T00:00:01"},
        // Open dates and amounts.
        {keinDatum(true), JAHRE, zahl("1"), "nat F"},
        {datum("2018-05-01"), JAHRE, ZAHL_NULL_OFFEN, "2018-05-01T00:00:00 F"},
        {datum("2018-05-01", true), TAGE, zahl("3"), "2018-05-04T00:00:00 F"},
        {datum("2018-05-01"), TAGE, ZAHL_UNDEFINIERT, "nat U"},
        {keinDatum(false, true), TAGE, zahl("3"), "nat U"},
        {keinDatum(), TAGE, zahl("3"), "nat U"},
        {datum("2018-05-01"), TAGE, ZAHL_UNGUELTIG, "nat U"},
        {datum("2018-05-01"), TAGE, OXARationalNumber(RationalNumber(0, 0), false, true, false), "nat F"},
        // Beyond the calendar (years 1400 to 9999): no date, and no exception.
        {datum("9999-06-01"), JAHRE, zahl("1"), "nat U"},
        {datum("9999-12-31 23:00:00"), STUNDEN, zahl("1"), "nat U"},
        {datum("1400-01-01"), SEKUNDEN, zahl("-1"), "nat U"},
        {datum("9999-12-01"), MONATE, zahl("1"), "nat U"},
        {datum("2018-05-01"), TAGE, zahl("2147483647"), "nat U"},
        {datum("2018-05-01"), JAHRE, zahl("3000000000"), "nat U"},
        {datum("2018-05-01"), JAHRE, OXARationalNumber(RationalNumber("3000000000"), false, true, true), "nat F"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(zeige(fall.datum) + " + " + zeige(fall.anzahl) + " " + einheitName(fall.einheit));
        // Starts as a date without value or flags, shown as "nat". No row expects that text, so an
        // operation that leaves its out-parameter untouched fails in each row.
        OXADate ergebnis(keinDatum());
        switch (fall.einheit) {
            case JAHRE:
                k().plusJahre(ergebnis, fall.datum, fall.anzahl);
                break;
            case MONATE:
                k().plusMonate(ergebnis, fall.datum, fall.anzahl);
                break;
            case TAGE:
                k().plusTage(ergebnis, fall.datum, fall.anzahl);
                break;
            case STUNDEN:
                k().plusStunden(ergebnis, fall.datum, fall.anzahl);
                break;
            case MINUTEN:
                k().plusMinuten(ergebnis, fall.datum, fall.anzahl);
                break;
            case SEKUNDEN:
                k().plusSekunden(ergebnis, fall.datum, fall.anzahl);
                break;
        }
        // Reads the out-parameter; the return value of the plus operations is not looked at here,
        // whereas later tests check what the call returns.
        EXPECT_EQ(fall.erwartet, zeige(ergebnis));
    }
}

// Counts completed units from von to bis, cut towards zero, with a negative sign when bis is the
// earlier date. Swapping the two dates therefore changes only the sign, and a difference below one
// unit is 0 in both directions.
TEST_F(DatumTest, DifferencesCountWholeUnits) {
    struct Fall {
        OXADate von, bis;
        Einheit einheit;
        std::string erwartet;
    };
    // From 2000-03-01 to 2018-02-28 the 18th year lacks one day, hence 17. Years and months differ
    // at the month end: 2016-02-29 to 2017-02-28 is no full year, yet 2018-01-31 to 2018-02-28 is
    // a full month. Days are spans of 24 hours, so 23 hours across midnight give 0. 02:59:59 is
    // 2*3600 + 59*60 + 59 = 10799 seconds. In the last rows an undefined side outweighs an open
    // one ("0 U"), and a missing date without flags gives a plain 0.
    const std::vector<Fall> faelle = {
        {datum("2000-03-01"), datum("2018-02-28"), JAHRE, "17"},
        {datum("2018-02-28"), datum("2000-03-01"), JAHRE, "-17"},
        // A full year counts, also from the last day of February.
        {datum("2015-02-28"), datum("2016-02-28"), JAHRE, "1"},
        {datum("2016-02-29"), datum("2017-02-28"), JAHRE, "0"},
        {datum("2016-02-29"), datum("2017-03-01"), JAHRE, "1"},
        {datum("2018-01-01 12:00:00"), datum("2019-01-01 11:00:00"), JAHRE, "0"},
        {datum("2018-01-01 12:00:00"), datum("2019-01-01 12:00:00"), JAHRE, "1"},
        {datum("2018-01-31"), datum("2018-02-28"), MONATE, "1"},
        {datum("2018-02-28"), datum("2018-01-31"), MONATE, "-1"},
        {datum("2018-01-31"), datum("2018-02-27"), MONATE, "0"},
        {datum("2017-01-15"), datum("2018-03-14"), MONATE, "13"},
        {datum("2017-01-15"), datum("2018-03-15"), MONATE, "14"},
        {datum("2018-01-01 12:00:00"), datum("2018-01-02 11:00:00"), TAGE, "0"},
        {datum("2018-01-02 11:00:00"), datum("2018-01-01 12:00:00"), TAGE, "0"},
        {datum("2018-01-01"), datum("2018-03-01"), TAGE, "59"},
        {datum("2018-01-01 00:00:00"), datum("2018-01-01 02:59:59"), STUNDEN, "2"},
        {datum("2018-01-01 02:59:59"), datum("2018-01-01 00:00:00"), STUNDEN, "-2"},
        {datum("2018-01-01 00:00:00"), datum("2018-01-01 02:59:59"), MINUTEN, "179"},
        {datum("2018-01-01 00:00:00"), datum("2018-01-01 02:59:59"), SEKUNDEN, "10799"},
        {datum("1400-01-01"), datum("9999-12-31"), JAHRE, "8599"},
        {datum("2018-01-01", false, true), keinDatum(true), TAGE, "0 U"},
        {datum("2018-01-01"), keinDatum(true), TAGE, "0 G K"},
        {keinDatum(), datum("2018-01-01"), TAGE, "0"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(zeige(fall.von) + " .. " + zeige(fall.bis) + " " + einheitName(fall.einheit));
        // Starts as the invalid number and not as a zero, because a plain 0 is a legitimate result
        // in several rows.
        OXARationalNumber ergebnis(ZAHL_UNGUELTIG);
        switch (fall.einheit) {
            case JAHRE:
                k().differenzJahre(ergebnis, fall.von, fall.bis);
                break;
            case MONATE:
                k().differenzMonate(ergebnis, fall.von, fall.bis);
                break;
            case TAGE:
                k().differenzTage(ergebnis, fall.von, fall.bis);
                break;
            case STUNDEN:
                k().differenzStunden(ergebnis, fall.von, fall.bis);
                break;
            case MINUTEN:
                k().differenzMinuten(ergebnis, fall.von, fall.bis);
                break;
            case SEKUNDEN:
                k().differenzSekunden(ergebnis, fall.von, fall.bis);
                break;
        }
        EXPECT_EQ(fall.erwartet, zeige(ergebnis));
    }
}

// Splits a date into its six parts and the quarter. A missing date still yields numbers: 0 with
// the flags translated, an open date giving a number open in both directions (G K) and an
// undefined one giving U, which wins when both are set.
TEST_F(DatumTest, PartsOfADate) {
    struct Fall {
        OXADate datum;
        std::string jahr, monat, tag, stunde, minute, sekunde, quartal;
    };
    // Midnight and a missing date without flags both give a plain 0 for the hour, so a caller
    // cannot tell them apart by that part alone. May falls into quarter 2, December into quarter
    // 4.
    const std::vector<Fall> faelle = {
        {datum("2018-05-15 13:47:09"), "2018", "5", "15", "13", "47", "9", "2"},
        {datum("2018-01-01"), "2018", "1", "1", "0", "0", "0", "1"},
        {datum("2018-12-31 23:59:59"), "2018", "12", "31", "23", "59", "59", "4"},
        {keinDatum(true), "0 G K", "0 G K", "0 G K", "0 G K", "0 G K", "0 G K", "0 G K"},
        {keinDatum(true, true), "0 U", "0 U", "0 U", "0 U", "0 U", "0 U", "0 U"},
        {keinDatum(), "0", "0", "0", "0", "0", "0", "0"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(zeige(fall.datum));
        // Shared by the seven calls. Each result is turned into text before the next call writes
        // to z, and each call has to replace the flags as well as the value.
        OXARationalNumber z(ZAHL_UNGUELTIG);
        EXPECT_EQ(fall.jahr, zeige(k().getJahr(z, fall.datum)));
        EXPECT_EQ(fall.monat, zeige(k().getMonat(z, fall.datum)));
        EXPECT_EQ(fall.tag, zeige(k().getTag(z, fall.datum)));
        EXPECT_EQ(fall.stunde, zeige(k().getStunde(z, fall.datum)));
        EXPECT_EQ(fall.minute, zeige(k().getMinute(z, fall.datum)));
        EXPECT_EQ(fall.sekunde, zeige(k().getSekunde(z, fall.datum)));
        EXPECT_EQ(fall.quartal, zeige(k().getQuartal(z, fall.datum)));
    }
}

// Covers three builders with one row type: date from day, month and year, date with a separate
// century, and time of day. Impossible combinations give "nat" without an exception; only the
// invalid number at the end throws.
TEST_F(DatumTest, DatesAndTimesBuiltFromNumbers) {
    // Both numbers carry a usable value beside their flag, which separates "flagged but buildable"
    // from "nothing to build from".
    const OXARationalNumber offen(RationalNumber(2018), false, true, false);
    const OXARationalNumber undefiniert(RationalNumber(31), true, false, false);
    struct Fall {
        std::vector<OXARationalNumber> teile;  // day, month, year (and century) / hour, minute, second
        std::string erwartet;
    };
    // Fractions are cut, so day 29.9 becomes 29. A flag on a usable part passes to the finished
    // date: the open year 2018 gives 2018-01-01 with F, the undefined day 31 gives 2018-01-31 with
    // U. The open zero is no valid day, so nothing is built and only F remains.
    const std::vector<Fall> datumsFaelle = {
        {{zahl("31"), zahl("12"), zahl("2018")}, "2018-12-31T00:00:00"},
        {{zahl("29.9"), zahl("2"), zahl("2020")}, "2020-02-29T00:00:00"},
        {{zahl("31"), zahl("2"), zahl("2018")}, "nat"},
        {{zahl("0"), zahl("1"), zahl("2018")}, "nat"},
        {{zahl("1"), zahl("1"), zahl("10000")}, "nat"},
        {{zahl("1"), zahl("1"), zahl("-2018")}, "nat"},
        {{zahl("1"), zahl("1"), offen}, "2018-01-01T00:00:00 F"},
        {{undefiniert, zahl("1"), zahl("2018")}, "2018-01-31T00:00:00 U"},
        {{ZAHL_NULL_OFFEN, zahl("1"), zahl("2018")}, "nat F"},
    };
    for (const Fall& fall : datumsFaelle) {
        SCOPED_TRACE(zeige(fall.teile[0]) + "." + zeige(fall.teile[1]) + "." + zeige(fall.teile[2]));
        // A new empty date for each row keeps the result of the row before from standing in for a
        // missing one.
        OXADate d(keinDatum());
        EXPECT_EQ(fall.erwartet, zeige(k().erzeugeDatum(d, fall.teile[0], fall.teile[1], fall.teile[2])));
    }

    // The year is century times 100 plus year: 20 and 18 give 2018, 20 and 0 give 2000, 0 and 18
    // give the year 18, which lies before 1400. The century of seventeen nines fits 64 bits, but
    // times 100 it would exceed the signed 64-bit maximum of about 9.2e18; it has to end as no
    // date.
    const std::vector<Fall> jahrhundertFaelle = {
        {{zahl("1"), zahl("2"), zahl("20"), zahl("18")}, "2018-02-01T00:00:00"},
        {{zahl("1"), zahl("2"), zahl("20"), zahl("0")}, "2000-02-01T00:00:00"},
        {{zahl("1"), zahl("2"), zahl("0"), zahl("18")}, "nat"},
        // An open year within the century is not built.
        {{zahl("1"), zahl("2"), zahl("20"), ZAHL_NULL_OFFEN}, "nat F"},
        {{zahl("1"), zahl("2"), zahl("99999999999999999"), zahl("18")}, "nat"},
    };
    for (const Fall& fall : jahrhundertFaelle) {
        SCOPED_TRACE(zeige(fall.teile[2]) + " " + zeige(fall.teile[3]));
        OXADate d(keinDatum());
        EXPECT_EQ(fall.erwartet,
                  zeige(k().erzeugeDatumJahrhundert(d, fall.teile[0], fall.teile[1], fall.teile[2], fall.teile[3])));
    }

    // Times are placed on 1970-01-01, and hour 24 is refused even at 24:00:00. 4294967297 is 2^32
    // + 1, so cut to 32 bits it would read as one o'clock. An open or undefined part leaves only
    // its flag behind.
    const std::vector<Fall> zeitFaelle = {
        {{zahl("23"), zahl("59"), zahl("59")}, "1970-01-01T23:59:59"},
        {{zahl("24"), zahl("0"), zahl("0")}, "nat"},
        {{zahl("-1"), zahl("0"), zahl("0")}, "nat"},
        // A number beyond 32 bits must not wrap into a time.
        {{zahl("4294967297"), zahl("0"), zahl("0")}, "nat"},
        {{zahl("1"), ZAHL_NULL_OFFEN, zahl("0")}, "nat F"},
        {{zahl("1"), zahl("2"), ZAHL_UNDEFINIERT}, "nat U"},
    };
    for (const Fall& fall : zeitFaelle) {
        SCOPED_TRACE(zeige(fall.teile[0]));
        OXADate d(keinDatum());
        EXPECT_EQ(fall.erwartet, zeige(k().erzeugeZeit(d, fall.teile[0], fall.teile[1], fall.teile[2])));
    }

    OXADate d(keinDatum());
    // The shifts answer the same invalid number with "nat U"; the builder throws instead, so its
    // callers need to be ready for DivisionByZero.
    EXPECT_THROW(k().erzeugeDatum(d, ZAHL_UNGUELTIG, zahl("1"), zahl("2018")), DivisionByZero);
}

// nurDatum sets the time to midnight, nurZeit moves the time to 1970-01-01, and
// verbindeDatumUndZeit takes the day from its first argument and the time from its second. Flags
// survive each step, and joining collects those of both sides, here F from the date and U from the
// time.
TEST_F(DatumTest, DateAndTimeOfDayApartAndJoined) {
    OXADate d(keinDatum());
    EXPECT_EQ("2018-05-15T00:00:00 F", zeige(k().nurDatum(d, datum("2018-05-15 13:47:09", true))));
    EXPECT_EQ("1970-01-01T13:47:09 U", zeige(k().nurZeit(d, datum("2018-05-15 13:47:09", false, true))));
    EXPECT_EQ("nat F", zeige(k().nurDatum(d, keinDatum(true))));
    EXPECT_EQ("nat", zeige(k().nurZeit(d, keinDatum())));
    EXPECT_EQ("2018-05-15T08:01:02 F U", zeige(k().verbindeDatumUndZeit(d, datum("2018-05-15 13:00:00", true),
                                                                        datum("1970-01-01 08:01:02", false, true))));
    // A present date does not make up for a missing time: the joined value is missing too.
    EXPECT_EQ("nat", zeige(k().verbindeDatumUndZeit(d, datum("2018-05-15"), keinDatum())));
}

TEST_F(DatumTest, DatesFromTextsAndTheDatesOfTheRun) {
    // Has to be set before the texts are read, because it supplies the year for a pattern without
    // one: "24.12." becomes 2018-12-24. As 2018 is no leap year, "29.02." gives no date.
    lauf.meta.ergaenzungsBasis = boost::posix_time::time_from_string("2018-01-01 00:00:00");
    OXADate d(keinDatum());
    EXPECT_EQ("2018-12-24T00:00:00", zeige(k().getDatumAusText(d, "24.12.2018", "dd.MM.yyyy")));
    EXPECT_EQ("2018-12-24T00:00:00", zeige(k().getDatumAusText(d, "24.12.", "dd.MM.")));
    EXPECT_EQ("nat", zeige(k().getDatumAusText(d, "29.02.", "dd.MM.")));
    EXPECT_EQ("nat", zeige(k().getDatumAusText(d, "", "dd.MM.yyyy")));
    EXPECT_EQ("nat", zeige(k().getDatumAusText(d, "2018-12-24", "dd.MM.yyyy")));
    EXPECT_EQ("2018-04-03T10:11:12", zeige(k().getPruefzeitpunkt(d)));
    // The same moment as the line before, cut to midnight.
    EXPECT_EQ("2018-04-03T00:00:00", zeige(k().getPruefdatum(d)));
    EXPECT_EQ("2018-01-01T00:00:00", zeige(k().getErgaenzungsBasis(d)));
}

// The conditions answer with three codes: 0 is fulfilled, 1 is fulfilled only as far as missing
// values allow, 2 is not fulfilled.
TEST_F(DatumTest, DateConditions) {
    struct Fall {
        OXADate datum;
        int gueltig, ungueltig;
    };
    // The two conditions are not opposites. An open but present date and an undefined one fulfil
    // neither (2, 2). A date missing without flags is invalid outright (0), an open missing one
    // only conditionally (1).
    const std::vector<Fall> faelle = {
        {datum("2018-05-15"), 0, 2}, {datum("2018-05-15", true), 2, 2}, {keinDatum(), 2, 0},
        {keinDatum(true), 2, 1},     {keinDatum(false, true), 2, 2},    {keinDatum(true, true), 2, 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(zeige(fall.datum));
        int r = -1;
        EXPECT_EQ(fall.gueltig, k().istGueltigesDatum(r, fall.datum));
        EXPECT_EQ(fall.ungueltig, k().istUngueltigesDatum(r, fall.datum));
    }

    int r = -1;
    EXPECT_EQ(0, k().vergleicheDatumWerte(r, Vergleichsoperator(2), datum("2018-01-01"), datum("2018-01-02")));
    EXPECT_EQ(2, k().vergleicheDatumWerte(r, Vergleichsoperator(0), datum("2018-01-01"), datum("2018-01-02")));
    // Two missing dates do not count as a match under this operator; the answer is 2 and not the
    // conditional 1.
    EXPECT_EQ(2, k().vergleicheDatumWerte(r, Vergleichsoperator(3), keinDatum(), keinDatum()));
    // An operator value that the comparison does not know ends in an exception and not in code 2,
    // so it cannot pass for an unfulfilled condition.
    EXPECT_THROW(k().vergleicheDatumWerte(r, Vergleichsoperator(8), datum("2018-01-01"), datum("2018-01-02")),
                 std::runtime_error);
}

}  // namespace

/*
 * Checks how dates are read, checked, edited and formatted when they travel as a text paired with
 * its pattern in a MusterWert. Tables of literal rows drive most tests, and the tests share only
 * constants. Plain parsing answers a text that doesn't fit its pattern with 1970-01-01, while
 * checked parsing throws, with one message for a wrong shape and another for impossible values.
 * Parts written as zeros count as unknown; they can be filled in and restored, or turned into a
 * moment at the end of the period they leave open.
 */
#include "tamrinrules/formats/DatumsParser.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <stdexcept>
#include <string>
#include <vector>

using namespace tamrinrules_37_0;
namespace bpt = boost::posix_time;

namespace {

const std::string ISO = "yyyy-MM-dd'T'HH:mm:ss";
const char* const KEINE_TEILE = "ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden.";
const char* const UNGUELTIG =
    "ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und Sekunde sind ungueltig.";

// The rows spell out both date and time; a fraction may follow the seconds, as in 23:59:59.997,
// and must survive for the comparisons of partly known dates.
bpt::ptime zeit(const std::string& text) { return bpt::time_from_string(text); }

// Turns the outcome of parseDatumGeprueft into a text the rows can compare: the message if it
// throws, empty if it parses. Only runtime_error is caught. The date library's out_of_range is a
// logic_error and would escape, so a value that slipped past the check fails the test instead of
// passing as a message.
std::string geprueftFehler(const MusterWert& datum) {
    try {
        parseDatumGeprueft(datum);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(DatumsParser, BuchstabenUndTrennerEinesMusters) {
    // A run of equal letters counts once, in pattern order, so "yyyyMMdd" gives "yMd". The quotes
    // around the T are dropped, but the T itself is a separator, which makes "--T::" for the ISO
    // pattern.
    const struct {
        std::string muster;
        std::string folge;
        std::string trenner;
    } cases[] = {
        {"dd.MM.yyyy", "dMy", ".."}, {"dd.MM.", "dM", ".."},   {"yyyy", "y", ""},        {"yyyyMMdd", "yMd", ""},
        {"d.M.yyyy", "dMy", ".."},   {ISO, "yMdHms", "--T::"}, {"dd.MM.yy", "dM", ".."},  // "yy" is no year; its
                                                                                          // letters are no separators
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muster);
        EXPECT_EQ(c.folge, getBuchstabenfolge(c.muster));
        EXPECT_EQ(c.trenner, getTrenner(c.muster));
    }
}

TEST(DatumsParser, ParseOhnePruefung) {
    // The 1970-01-01 rows are texts that could not be split; the return value alone can't tell
    // them from a real 1970-01-01. Parts missing from the pattern come from the same date, so
    // "24.12." becomes 1970-12-24. A single "d" takes one or two digits, but "dd" insists on two.
    const struct {
        std::string wert;
        std::string muster;
        std::string erwartet;
    } cases[] = {
        {"24.12.2018", "dd.MM.yyyy", "2018-12-24 00:00:00"},
        {"24-12-2018", "dd.MM.yyyy", "1970-01-01 00:00:00"},  // separators differ
        {"5.1.2018", "d.M.yyyy", "2018-01-05 00:00:00"},
        {"05.01.2018", "d.M.yyyy", "2018-01-05 00:00:00"},
        {"5.1.2018", "dd.MM.yyyy", "1970-01-01 00:00:00"},
        {"2018-05-24T10:00:00", ISO, "2018-05-24 10:00:00"},
        {"01511.2018", "dd.MM.yyyy", "1970-01-01 00:00:00"},   // a digit in a separator's place
        {"24.12.2018.", "dd.MM.yyyy", "1970-01-01 00:00:00"},  // one separator too many
        {"20180501", "yyyyMMdd", "2018-05-01 00:00:00"},
        {"2018", "yyyy", "2018-01-01 00:00:00"},
        {"24.12.", "dd.MM.", "1970-12-24 00:00:00"},
        {"", "dd.MM.yyyy", "1970-01-01 00:00:00"},
        {"24.12.2018", "", "1970-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " / " + c.muster);
        EXPECT_EQ(zeit(c.erwartet), parseDatum(MusterWert(c.wert, c.muster)));
    }
    // Without the check, a date outside the calendar raises the date library's error.
    EXPECT_THROW(parseDatum(MusterWert("31.02.2018", "dd.MM.yyyy")), std::out_of_range);
}

TEST(DatumsParser, ParseMitPruefung) {
    // The leap year rule is tried on both kinds of century: 2000 divides by 400 and has a 29
    // February, 1900 does not. The lower limit of 1400 is also the first year the Boost calendar
    // can hold.
    const struct {
        std::string wert;
        std::string muster;
        std::string fehler;  // empty: parses
    } cases[] = {
        {"24.12.2018", "dd.MM.yyyy", ""},
        {"24-12-2018", "dd.MM.yyyy", KEINE_TEILE},
        {"29.02.2019", "dd.MM.yyyy", UNGUELTIG},
        {"29.02.2020", "dd.MM.yyyy", ""},
        {"29.02.2000", "dd.MM.yyyy", ""},
        {"29.02.1900", "dd.MM.yyyy", UNGUELTIG},
        {"31.04.2018", "dd.MM.yyyy", UNGUELTIG},
        {"00.05.2018", "dd.MM.yyyy", UNGUELTIG},
        {"15.13.2018", "dd.MM.yyyy", UNGUELTIG},
        {"15.00.2018", "dd.MM.yyyy", UNGUELTIG},
        {"01.01.1399", "dd.MM.yyyy", UNGUELTIG},
        {"01.01.1400", "dd.MM.yyyy", ""},
        {"29.02.", "dd.MM.", UNGUELTIG},  // no year: not a leap year
        {"31", "dd", ""},                 // no month: judged against January
        {"32", "dd", UNGUELTIG},
        {"2018-05-24T24:00:00", ISO, UNGUELTIG},
        {"2018-05-24T23:59:59", ISO, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " / " + c.muster);
        EXPECT_EQ(c.fehler, geprueftFehler(MusterWert(c.wert, c.muster)));
        // istZerlegbar judges the shape alone: "31.04.2018" splits into three parts and yields
        // true although April has no such day. The comparison is by content, since one side is a
        // std::string.
        EXPECT_EQ(c.fehler != KEINE_TEILE, istZerlegbar(MusterWert(c.wert, c.muster)));
    }
    EXPECT_EQ(zeit("2018-05-24 10:00:00"), parseDatumGeprueft(MusterWert("2018-05-24T10:00:00", ISO)));
}

TEST(DatumsParser, FormatEntlangDesMusters) {
    // Day and month come out with two digits even for "d" and "M", which parseDatum accepts for
    // those patterns. Without any date letter the order falls back to day, month, year without
    // padding, and with "x" an x follows each of the three numbers.
    const struct {
        std::string zeitpunkt;
        std::string muster;
        std::string erwartet;
    } cases[] = {
        {"2018-05-01 00:00:00", "d.M.yyyy", "01.05.2018"},
        {"2018-12-24 00:00:00", "dd.MM.", "24.12."},
        {"2018-12-24 00:00:00", "dd.MM", "24.12"},
        {"2018-05-01 00:00:00", "yyyyMMdd", "20180501"},
        {"2018-05-24 10:00:00", ISO, "2018-05-24T10:00:00"},
        {"2018-05-24 10:07:09", "HH:mm:ss", "10:07:09"},
        {"2018-05-01 00:00:00", "yyyy-M-d", "2018-05-01"},
        {"2018-05-01 00:00:00", "", "152018"},  // no letters: plain numbers, no separator
        {"2018-05-01 00:00:00", "x", "1x5x2018x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muster);
        EXPECT_EQ(c.erwartet, formatDatum(zeit(c.zeitpunkt), c.muster));
    }
    // Parsing what was formatted gives the same point again.
    const bpt::ptime t = zeit("2018-05-24 10:00:00");
    // The round trip holds because t has whole seconds; the ISO pattern has no place for a
    // fraction.
    EXPECT_EQ(t, parseDatum(MusterWert(formatDatum(t, ISO), ISO)));
}

TEST(DatumsParser, TeileLesenUndSchreiben) {
    // With separators a part is found by its field, without them by its position in the pattern:
    // the month of "yyyyMMdd" takes two characters after the first four, "05" in "20180501". A
    // part that can't be found gives an empty text, not an error.
    const struct {
        std::string wert;
        std::string muster;
        Datumsbestandteil teil;
        std::string erwartet;
    } lesen[] = {
        {"01.05.2018", "dd.MM.yyyy", DATUMSTEIL_MONAT, "05"},
        {"20180501", "yyyyMMdd", DATUMSTEIL_MONAT, "05"},
        {"20180501", "yyyyMMdd", DATUMSTEIL_JAHR, "2018"},
        {"5.1.2018", "d.M.yyyy", DATUMSTEIL_TAG, "5"},
        {"24.12.", "dd.MM.", DATUMSTEIL_JAHR, ""},         // the pattern has no year
        {"01052018", "dd.MM.yyyy", DATUMSTEIL_MONAT, ""},  // the value has no such field
        {"2018", "yyyyMMdd", DATUMSTEIL_TAG, ""},          // fixed width beyond the value
    };
    for (const auto& c : lesen) {
        SCOPED_TRACE(c.wert + " / " + c.muster + " / " + c.teil.buchstabe);
        EXPECT_EQ(c.erwartet, getDatumsteil(MusterWert(c.wert, c.muster), c.teil));
    }

    // geaendert tells whether the text really changed, not whether the part exists, so writing
    // "01" over "01" yields false. Where the part has no place, the value must stay as it was.
    const struct {
        std::string wert;
        std::string muster;
        Datumsbestandteil teil;
        std::string text;
        bool geaendert;
        std::string danach;
    } schreiben[] = {
        {"00.05.2018", "dd.MM.yyyy", DATUMSTEIL_TAG, "01", true, "01.05.2018"},
        {"01.05.2018", "dd.MM.yyyy", DATUMSTEIL_TAG, "01", false, "01.05.2018"},
        {"2018-05-00", "yyyy-MM-dd", DATUMSTEIL_TAG, "01", true, "2018-05-01"},
        {"20180500", "yyyyMMdd", DATUMSTEIL_TAG, "01", true, "20180501"},
        {"201805", "yyyyMMdd", DATUMSTEIL_TAG, "01", false, "201805"},  // positions beyond the value
        {"24.12.", "dd.MM.", DATUMSTEIL_JAHR, "2018", false, "24.12."},
        {"01052018", "dd.MM.yyyy", DATUMSTEIL_JAHR, "2000", false, "01052018"},
    };
    for (const auto& c : schreiben) {
        SCOPED_TRACE(c.wert + " / " + c.muster + " / " + c.teil.buchstabe);
        // A named copy is needed, as setDatumsteil changes the value in place.
        MusterWert datum(c.wert, c.muster);
        EXPECT_EQ(c.geaendert, setDatumsteil(datum, c.teil, c.text));
        EXPECT_EQ(c.danach, datum.first);
    }
}

TEST(DatumsParser, UnbekannteTeileErsetzenUndZuruecksetzen) {
    MusterWert datum("00.00.0000", "dd.MM.yyyy");
    EXPECT_TRUE(istJahrUnbekannt(datum));
    std::vector<Datumsbestandteil> gemerkt;
    // Fills day and month with 01 and the year with 2000, and notes the replaced parts in the
    // order day, month, year. The list must be kept, because the filled-in text no longer shows
    // which parts were unknown.
    ersetzeUnbekannteTeile(datum, gemerkt);
    EXPECT_EQ("01.01.2000", datum.first);
    ASSERT_EQ(3u, gemerkt.size());
    EXPECT_EQ(DATUMSTEIL_TAG, gemerkt[0]);
    EXPECT_EQ(DATUMSTEIL_JAHR, gemerkt[2]);
    EXPECT_FALSE(istJahrUnbekannt(datum));
    setzeUnbekannteTeileZurueck(datum, gemerkt);
    EXPECT_EQ("00.00.0000", datum.first);

    // Only the parts that are unknown are remembered; a single 0 is not unknown.
    MusterWert teilweise("0.00.2018", "d.MM.yyyy");
    // Emptied so that the count below covers this second date alone.
    gemerkt.clear();
    ersetzeUnbekannteTeile(teilweise, gemerkt);
    EXPECT_EQ("0.01.2018", teilweise.first);
    ASSERT_EQ(1u, gemerkt.size());
    EXPECT_EQ(DATUMSTEIL_MONAT, gemerkt[0]);
}

TEST(DatumsParser, ZeitpunktTeilbekannterDaten) {
    // The less is known, the later the moment: a missing day gives the month's last day at .997, a
    // missing day and month the year's last day at .998, and nothing known the year 4000 at .999.
    // The milliseconds keep such dates apart when they end on the same day.
    const struct {
        std::string wert;
        std::string muster;
        std::string erwartet;
    } cases[] = {
        {"31.05.2018", "dd.MM.yyyy", "2018-05-31 00:00:00"},
        {"00.05.2018", "dd.MM.yyyy", "2018-05-31 23:59:59.997"},
        {"00.00.2018", "dd.MM.yyyy", "2018-12-31 23:59:59.998"},
        {"00.00.0000", "dd.MM.yyyy", "4000-12-31 23:59:59.999"},
        {"00.02.2020", "dd.MM.yyyy", "2020-02-29 23:59:59.997"},
        {"24.12.", "dd.MM.", "4000-12-24 23:59:59.997"},  // a pattern without year
        {"2018-05-24T10:00:00", ISO, "2018-05-24 10:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " / " + c.muster);
        EXPECT_EQ(zeit(c.erwartet), getZeitpunktTeilbekannt(MusterWert(c.wert, c.muster)));
    }
}

TEST(DatumsParser, GueltigesDatumNachFestenPositionen) {
    // Here "yy" does count as a year, unlike in getBuchstabenfolge, and a day needs its month,
    // whereas checked parsing accepts "31" with "dd". Text shorter than the pattern or with a
    // non-digit in a part is refused.
    const struct {
        std::string wert;
        std::string muster;
        bool erwartet;
    } cases[] = {
        {"311299", "ddMMyy", true},     {"310299", "ddMMyy", false},
        {"290296", "ddMMyy", true},  // 1996 or 2096: a leap year either way
        {"0000", "ddMM", false},        {"3112", "ddMM", true},
        {"2902", "ddMM", false},  // no year: February has 28 days
        {"29022020", "ddMMyyyy", true}, {"29022019", "ddMMyyyy", false},
        {"1318", "MMyy", false},        {"1218", "MMyy", true},
        {"2018", "yyyy", true},         {"15", "dd", false},  // a day without month
        {"3a1299", "ddMMyy", false},    {"31129", "ddMMyy", false},
        {"abc", "xyz", false},  // no part at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " / " + c.muster);
        EXPECT_EQ(c.erwartet, istGueltigesDatum(c.wert, c.muster));
    }
}

/*
 * Tests the conversion of dates between their internal pattern and the display form that a set of
 * keys describes. Most tests build a DatumsDarstellung from such keys with the default year 2018
 * and ask it for patterns, lengths, converted dates or converted ranges. The builders jmt() and
 * tmjPunkt() supply the two settings that several tests share, and konstruktionsFehler turns
 * refused settings into their message. Two free functions are tested directly: the one that splits
 * a range and the one that finds the years of its halves.
 */
#include "tamrinrules/formats/DatumsDarstellung.h"

#include "tamrinrules/formats/UngueltigeDarstellungsInformationException.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

using namespace tamrinrules_37_0;

namespace {

// Builds the settings from a map, so a test names just the keys it is about and leaves the others
// unset.
DarstellungsInformation darstellung(const std::map<std::string, std::string>& werte) {
    DarstellungsInformation info;
    for (const auto& w : werte) {
        info.setWert(w.first, w.second);
    }
    return info;
}

// Year, month and day joined by '-', the halves of a range joined by '/'.
DatumsDarstellung jmt(bool nullenOptional = false) {
    std::map<std::string, std::string> werte = {
        {"DatumReihenfolge", "JMT"}, {"DatumTrenner", "-"}, {"DatumBereichTrenner", "/"}};
    // The key is added for true alone, so the default case covers a missing key rather than an
    // explicit "n".
    if (nullenOptional) {
        werte["DatumNullenOptional"] = "j";
    }
    return DatumsDarstellung(darstellung(werte), 2018);
}

// Day, month and year joined by points: the setting under which a date without a year may end in a
// point.
DatumsDarstellung tmjPunkt() {
    return DatumsDarstellung(
        darstellung({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "/"}}), 2018);
}

// Returns the message of the refusal, or an empty text when the settings are accepted. An
// exception of another type isn't caught here and fails the calling test.
std::string konstruktionsFehler(const std::map<std::string, std::string>& werte) {
    try {
        // The object serves for its constructor alone, which checks the settings.
        DatumsDarstellung d(darstellung(werte), 2018);
    } catch (const UngueltigeDarstellungsInformationException& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// A key that has nothing to do with dates leaves every date pattern asked for here as it is.
TEST(DatumsDarstellung, OhneDatumsschluesselBleibtDasMusterUndDerWertWirdNeuGeschrieben) {
    const DatumsDarstellung d(darstellung({{"KonvertiereSteuernummer", "n"}}), 2018);
    EXPECT_EQ("dd.MM.yyyy", d.getDarstellungsMuster("dd.MM.yyyy"));
    EXPECT_EQ("d.M.yyyy", d.getDarstellungsMuster("d.M.yyyy"));
    // Even with an unchanged pattern the value is parsed and written anew, which pads day and
    // month to two digits although the pattern has single letters.
    EXPECT_EQ("05.01.2018", d.datumInDarstellung("5.1.2018", "d.M.yyyy", false, 2018));
    EXPECT_EQ("05.01.2018", d.datumInIntern("5.1.2018", "d.M.yyyy", false, 2018));
    EXPECT_FALSE(d.isTrennerAmEndeErlaubt("dd.MM."));
    // Without a range separator among the settings the caller's own comes back.
    EXPECT_EQ("-", d.getDatumBereichTrenner("-"));
    EXPECT_EQ(10, d.getMinLaengeDatum("dd.MM.yyyy"));
    // Two dates of 10 characters and a separator of one: 10 + 1 + 10 = 21.
    EXPECT_EQ(21, d.getMaxLaengeDatumBereich("dd.MM.yyyy", "-"));
}

// Order and separator come from the settings, while the internal pattern decides which parts
// appear. That is why "dd.MM.yyyy" and "yyyyMMdd" lead to the same display pattern.
TEST(DatumsDarstellung, JahrMonatTagMitBindestrich) {
    const DatumsDarstellung d = jmt();
    EXPECT_EQ("yyyy-MM-dd", d.getDarstellungsMuster("dd.MM.yyyy"));
    EXPECT_EQ("yyyy-MM-dd", d.getDarstellungsMuster("yyyyMMdd"));
    // No year is added to a pattern that has none, and its trailing point is dropped.
    EXPECT_EQ("MM-dd", d.getDarstellungsMuster("dd.MM."));
    // A pattern with a time of day is passed through unchanged.
    EXPECT_EQ("yyyy-MM-dd'T'HH:mm:ss", d.getDarstellungsMuster("yyyy-MM-dd'T'HH:mm:ss"));
    EXPECT_EQ("2018-12-24", d.datumInDarstellung("24.12.2018", "dd.MM.yyyy", false, 2018));
    EXPECT_EQ("24.12.2018", d.datumInIntern("2018-12-24", "dd.MM.yyyy", false, 2018));
    // The configured separator wins over the one passed in.
    EXPECT_EQ("/", d.getDatumBereichTrenner("-"));
    EXPECT_EQ(10, d.getMinLaengeDatum("dd.MM.yyyy"));
    EXPECT_EQ(10, d.getMaxLaengeDatum("dd.MM.yyyy"));
    EXPECT_EQ(21, d.getMinLaengeDatumBereich("dd.MM.yyyy", "-"));
    // Day before month is needed for a trailing point.
    EXPECT_FALSE(d.isTrennerAmEndeErlaubt("dd.MM."));
}

// The third argument marks a date as possibly partly known. Zeros for an unknown day, month or
// year then move to their new places and aren't refused.
TEST(DatumsDarstellung, TeilbekannteDatenBehaltenIhreNullen) {
    const DatumsDarstellung d = jmt();
    EXPECT_EQ("2018-05-00", d.datumInDarstellung("00.05.2018", "dd.MM.yyyy", true, 2018));
    EXPECT_EQ("00.05.2018", d.datumInIntern("2018-05-00", "dd.MM.yyyy", true, 2018));
    EXPECT_EQ("0000-00-00", d.datumInDarstellung("00.00.0000", "dd.MM.yyyy", true, 2018));
    // Without the flag the day 0 reaches the calendar, which refuses it.
    EXPECT_THROW(d.datumInDarstellung("00.05.2018", "dd.MM.yyyy", false, 2018), std::out_of_range);
    // A value that does not match its pattern converts as 1970-01-01.
    EXPECT_EQ("1970-01-01", d.datumInDarstellung("2018/05/01", "dd.MM.yyyy", false, 2018));
}

// With optional zeros the display pattern has single letters for day and month, so a date has a
// shortest and a longest length. Input is read with or without the zeros, and the internal form
// has them again.
TEST(DatumsDarstellung, NullenOptional) {
    const DatumsDarstellung d = jmt(true);
    EXPECT_EQ("yyyy-M-d", d.getDarstellungsMuster("dd.MM.yyyy"));
    // The shortest date is one like "2018-5-1": 4 + 1 + 1 + 1 + 1 = 8.
    EXPECT_EQ(8, d.getMinLaengeDatum("dd.MM.yyyy"));
    EXPECT_EQ(10, d.getMaxLaengeDatum("dd.MM.yyyy"));
    // Two shortest dates and the separator: 8 + 1 + 8 = 17.
    EXPECT_EQ(17, d.getMinLaengeDatumBereich("dd.MM.yyyy", "-"));
    EXPECT_EQ(21, d.getMaxLaengeDatumBereich("dd.MM.yyyy", "-"));
    EXPECT_EQ("01.05.2018", d.datumInIntern("2018-5-1", "dd.MM.yyyy", false, 2018));
    EXPECT_EQ("01.05.2018", d.datumInIntern("2018-05-01", "dd.MM.yyyy", false, 2018));
    EXPECT_TRUE(d.isNullenOptional("dd.MM.yyyy"));
    // The setting has no effect on a bare year or on a pattern with a time of day.
    EXPECT_FALSE(d.isNullenOptional("yyyy"));
    EXPECT_FALSE(d.isNullenOptional("yyyy-MM-dd'T'HH:mm:ss"));
    EXPECT_FALSE(jmt().isNullenOptional("dd.MM.yyyy"));
}

// The display pattern "dd.MM" has no point at its end, but input may have one. Both spellings have
// to lead to the same internal value.
TEST(DatumsDarstellung, TagMonatMitPunktErlaubtDenPunktAmEnde) {
    const DatumsDarstellung d = tmjPunkt();
    EXPECT_EQ("dd.MM", d.getDarstellungsMuster("dd.MM."));
    EXPECT_EQ("dd.MM.yyyy", d.getDarstellungsMuster("yyyyMMdd"));
    // The answer doesn't depend on whether the internal pattern itself ends in a point; a year at
    // the end rules the point out.
    EXPECT_TRUE(d.isTrennerAmEndeErlaubt("dd.MM."));
    EXPECT_TRUE(d.isTrennerAmEndeErlaubt("dd.MM"));
    EXPECT_FALSE(d.isTrennerAmEndeErlaubt("dd.MM.yyyy"));
    // "24.12" has 5 characters and "24.12." has 6, so the optional point alone separates the two
    // lengths.
    EXPECT_EQ(5, d.getMinLaengeDatum("dd.MM."));
    EXPECT_EQ(6, d.getMaxLaengeDatum("dd.MM."));
    EXPECT_EQ("24.12.", d.datumInIntern("24.12.", "dd.MM.", false, 2018));
    EXPECT_EQ("24.12.", d.datumInIntern("24.12", "dd.MM.", false, 2018));
    EXPECT_EQ("24.12", d.datumInDarstellung("24.12.", "dd.MM.", false, 2018));
    // February 29 needs the default year to be a leap year.
    EXPECT_EQ("29.02.", d.datumInIntern("29.02", "dd.MM.", false, 2020));
    EXPECT_THROW(d.datumInIntern("29.02", "dd.MM.", false, 2018), std::out_of_range);
}

// Within one year 31.01. lies before 01.12., so the range must cross a year's end. Rule 1 then
// moves the end to 2019, rule 2 moves the start to 2017, and rules 0 and 3 leave both halves in
// 2018.
TEST(DatumsDarstellung, JahreDerBereichshaelften) {
    const struct {
        int regel;
        int anfang;
        int ende;
    } cases[] = {{0, 2018, 2018}, {1, 2018, 2019}, {2, 2017, 2018}, {3, 2018, 2018}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regel);
        EXPECT_EQ(std::make_pair(c.anfang, c.ende),
                  getJahreDerBereichshaelften("01.12.", "31.01.", "dd.MM.", true, 2018, c.regel));
        // In order the halves keep the default year whatever the rule.
        EXPECT_EQ(std::make_pair(2018, 2018),
                  getJahreDerBereichshaelften("01.01.", "31.01.", "dd.MM.", true, 2018, c.regel));
    }
    // Without the trailing flag the halves are read as written ("31.01" lacks the point).
    EXPECT_EQ(std::make_pair(2018, 2019), getJahreDerBereichshaelften("01.12", "31.01", "dd.MM", false, 2018, 1));
    // A half that does not parse while a rule is set raises the parser's error.
    EXPECT_THROW(getJahreDerBereichshaelften("01.12.", "32.01.", "dd.MM.", true, 2018, 1), std::runtime_error);
    // Rule 0 moves no year, so the day 32 goes unnoticed here.
    EXPECT_EQ(std::make_pair(2018, 2018), getJahreDerBereichshaelften("01.12.", "32.01.", "dd.MM.", true, 2018, 0));
}

// Converts ranges in both directions; each half is converted like a single date and the separator
// is exchanged with it.
TEST(DatumsDarstellung, BereicheHinUndZurueck) {
    const DatumsDarstellung d = tmjPunkt();
    // Handed over by address, as the rule is optional: the ranges with full dates below pass
    // nullptr.
    const int regel = 1;
    // The points after the months vanish in the display form and return on the way back, because
    // the internal pattern "dd.MM." asks for them.
    EXPECT_EQ("01.12/31.01", d.datumBereichInDarstellung("01.12.-31.01.", "dd.MM.", "-", &regel));
    EXPECT_EQ("01.12.-31.01.", d.datumBereichInIntern("01.12/31.01", "dd.MM.", "-", &regel));
    EXPECT_EQ("01.01.2018/31.12.2018",
              d.datumBereichInDarstellung("01.01.2018-31.12.2018", "dd.MM.yyyy", "-", nullptr));
    EXPECT_EQ("2018-01-01/2018-12-31",
              jmt().datumBereichInDarstellung("01.01.2018-31.12.2018", "dd.MM.yyyy", "-", nullptr));
    EXPECT_EQ("01.01.2018-31.12.2018", jmt().datumBereichInIntern("2018-01-01/2018-12-31", "dd.MM.yyyy", "-", nullptr));
}

TEST(DatumsDarstellung, TeilenEinesBereichs) {
    EXPECT_EQ(std::make_pair(std::string("01.01.2018"), std::string("31.12.2018")),
              teileDatumBereich("01.01.2018-31.12.2018", "-"));
    // A separator with nothing behind it and no separator at all give the same result: the whole
    // date in the first half and an empty second half.
    EXPECT_EQ(std::make_pair(std::string("01.01.2018"), std::string("")), teileDatumBereich("01.01.2018-", "-"));
    EXPECT_EQ(std::make_pair(std::string("01.01.2018"), std::string("")), teileDatumBereich("01.01.2018", "-"));
    // An empty separator cuts the text at half its length, rounded down: of 9 characters 9 / 2 = 4
    // go to the first half and 5 to the second.
    EXPECT_EQ(std::make_pair(std::string("0101"), std::string("31122")), teileDatumBereich("010131122", ""));
}

TEST(DatumsDarstellung, UngueltigeSchluesselWerfen) {
    // Shared by the rows that set one of the three keys without the others.
    const std::string alleOderKeiner =
        "Wenn fuer einen der Schluessel 'DatumTrenner', 'DatumBereichTrenner' oder 'DatumReihenfolge' ein Wert "
        "spezifiziert wird, muss fuer die anderen Schluessel auch ein Wert spezifiziert werden.";
    // fehler is the full text expected from the exception; an empty text stands for settings that
    // have to be accepted.
    const struct {
        const char* name;
        std::map<std::string, std::string> werte;
        std::string fehler;
    } cases[] = {
        {"gleiche Trenner",
         {{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "."}},
         "DatumTrenner und DatumBereichTrenner muessen verschieden sein."},
        {"nur DatumTrenner", {{"DatumTrenner", "."}}, alleOderKeiner},
        {"nur Reihenfolge", {{"DatumReihenfolge", "TMJ"}}, alleOderKeiner},
        {"leerer Bereichstrenner",
         {{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", ""}},
         "DatumsBereichtrenner darf nur ein Zeichen umfassen"},
        {"langer Bereichstrenner",
         {{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "--"}},
         "DatumsBereichtrenner darf nur ein Zeichen umfassen"},
        {"Leerzeichen als Trenner",
         {{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", " "}, {"DatumBereichTrenner", "-"}},
         "Datumstrenner darf nicht das Leerzeichen sein"},
        {"langer Trenner",
         {{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", ".."}, {"DatumBereichTrenner", "-"}},
         "Datumstrenner darf nur ein Zeichen umfassen ('..')"},
        {"unbekannte Reihenfolge",
         {{"DatumReihenfolge", "TTT"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "-"}},
         "Ungueltige Reihenfolge 'TTT' fuer Datumsbestandteile."},
        {"Reihenfolge klein geschrieben",
         {{"DatumReihenfolge", "tmj"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "-"}},
         "Ungueltige Reihenfolge 'tmj' fuer Datumsbestandteile."},
        {"NullenOptional gross J",
         {{"DatumNullenOptional", "J"}},
         "Schluessel 'DatumNullenOptional' hat unzulaessigen Wert 'J'"},
        {"NullenOptional ohne Trenner",
         {{"DatumNullenOptional", "j"}},
         "DatumNullenOptional gewaehlt, aber keinen DatumTrenner spezifiziert."},
        {"NullenOptional mit leerem Trenner",
         {{"DatumReihenfolge", "JMT"},
          {"DatumTrenner", ""},
          {"DatumBereichTrenner", "-"},
          {"DatumNullenOptional", "j"}},
         "DatumNullenOptional gewaehlt, aber keinen DatumTrenner spezifiziert."},
        // Passing combinations.
        {"leerer Datumstrenner", {{"DatumReihenfolge", "JMT"}, {"DatumTrenner", ""}, {"DatumBereichTrenner", "-"}}, ""},
        {"NullenOptional n", {{"DatumNullenOptional", "n"}}, ""},
        {"gespeichertes null zaehlt als fehlend", {{"DatumTrenner", "null"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole message is compared, so a new wording in the constructor needs the same change
        // in the table.
        EXPECT_EQ(c.fehler, konstruktionsFehler(c.werte));
    }
}

// An empty DatumTrenner is a valid setting and not the same as a missing key. The parts are joined
// directly and read back by their fixed widths: four digits for the year, two each for month and
// day.
TEST(DatumsDarstellung, LeererDatumstrennerVerbindetOhneZeichen) {
    const DatumsDarstellung d(
        darstellung({{"DatumReihenfolge", "JMT"}, {"DatumTrenner", ""}, {"DatumBereichTrenner", "-"}}), 2018);
    EXPECT_EQ("yyyyMMdd", d.getDarstellungsMuster("dd.MM.yyyy"));
    EXPECT_EQ("20181224", d.datumInDarstellung("24.12.2018", "dd.MM.yyyy", false, 2018));
    EXPECT_EQ("24.12.2018", d.datumInIntern("20181224", "dd.MM.yyyy", false, 2018));
}

/*
 * Checks how display settings, an internal decimal separator and a default year together decide
 * the conversion of values between internal and displayed form. The tests fill a
 * DarstellungsInformation with named texts, build a KonvertierungsInformation from it and query
 * the result. Without settings values pass through unchanged, while unusable settings already make
 * the constructor throw. The last test covers free functions that need no such object.
 */
#include "tamrinrules/formats/KonvertierungsInformation.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

using namespace tamrinrules_37_0;

namespace {

// An empty result means that the constructor accepted the separator. Other exception types are not
// caught and fail the calling test.
std::string dezimalFehler(const std::string& wert) {
    DarstellungsInformation info;
    info.setWert("DezimalTrenner", wert);
    try {
        KonvertierungsInformation k(',', info, 2018);
    } catch (const UngueltigeDarstellungsInformationException& e) {
        return e.what();
    }
    return "";
}

// The grouping string holds the character with value 3, not the digit '3', and means groups of
// three. A stream using this facet would print -1234567 as -1.234.567. The locale it is passed to
// owns the facet and deletes it.
struct Tausenderpunkte : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(KonvertierungsInformation, LeereDarstellungKonvertiertNichts) {
    const KonvertierungsInformation k(',', DarstellungsInformation(), 2018);
    EXPECT_FALSE(k.isDezimalTrennerGesetzt());
    EXPECT_EQ(',', k.getDezimalTrennerIntern());
    // Without a display setting the internal separator is also the displayed one.
    EXPECT_EQ(',', k.getDezimalTrennerDarstellung());
    EXPECT_TRUE(k.isDezimalTrennerUngleichPunkt());
    // A missing text setting is answered with the four letters "null", not with an empty string.
    EXPECT_EQ("null", k.getWertWahr());
    EXPECT_EQ("null", k.getWertFalsch());
    EXPECT_FALSE(k.isKonvertiereSteuernummer());
    EXPECT_FALSE(k.isKonvertiereEnumerationen());
    EXPECT_FALSE(k.isDatumNullenOptional("dd.MM.yyyy"));
    EXPECT_EQ("dd.MM.", k.getDarstellungsMuster("dd.MM."));
    // Even a value that is no date comes back as it was.
    EXPECT_EQ("5.1.2018", k.datumInDarstellung("5.1.2018", "d.M.yyyy", false));
    EXPECT_EQ("kein Datum", k.datumInIntern("kein Datum", "dd.MM.yyyy", true));
    EXPECT_EQ("x-y", k.datumBereichInDarstellung("x-y", "dd.MM.yyyy", "-", nullptr));
    EXPECT_EQ("x-y", k.datumBereichInIntern("x-y", "dd.MM.yyyy", "-", nullptr));
    EXPECT_EQ("null", k.getDarstellungsWert("DatumTrenner"));
    EXPECT_EQ(10, k.getMaxLaengeDatum("dd.MM.yyyy"));
}

TEST(KonvertierungsInformation, DezimaltrennerDerDarstellung) {
    DarstellungsInformation info;
    info.setWert("DezimalTrenner", ",");
    const KonvertierungsInformation k('.', info, 2018);
    EXPECT_TRUE(k.isDezimalTrennerGesetzt());
    EXPECT_EQ('.', k.getDezimalTrennerIntern());
    EXPECT_EQ(',', k.getDezimalTrennerDarstellung());
    // The internal separator is a dot here, so the answer has to come from the displayed comma.
    EXPECT_TRUE(k.isDezimalTrennerUngleichPunkt());

    const struct {
        std::string wert;
        std::string fehler;
    } cases[] = {
        {".", ""},
        {",", ""},
        {"..", "Ungueltiger Dezimaltrenner '..' in Darstellungsinformation."},
        {";", "Ungueltiger Dezimaltrenner ';' in Darstellungsinformation."},
        {"", "Ungueltiger Dezimaltrenner '' in Darstellungsinformation."},
        // A stored "null" is a value here, not an absent entry.
        {"null", "Ungueltiger Dezimaltrenner 'null' in Darstellungsinformation."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert);
        EXPECT_EQ(c.fehler, dezimalFehler(c.wert));
    }
}

TEST(KonvertierungsInformation, SchalterUndTexte) {
    const struct {
        std::string steuernummer;
        std::string enumerationen;
        bool erwartetSteuernummer;
        bool erwartetEnumerationen;
    } cases[] = {
        {"j", "j", true, true},
        {"J", "ja", false, false},
        {"n", "null", false, false},
        {"", "j", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steuernummer + "/" + c.enumerationen);
        DarstellungsInformation info;
        info.setWert("KonvertiereSteuernummer", c.steuernummer);
        info.setWert("KonvertiereEnumerationen", c.enumerationen);
        const KonvertierungsInformation k('.', info, 2018);
        EXPECT_EQ(c.erwartetSteuernummer, k.isKonvertiereSteuernummer());
        EXPECT_EQ(c.erwartetEnumerationen, k.isKonvertiereEnumerationen());
        // With a dot inside and no display separator set, the displayed one is a dot as well.
        EXPECT_FALSE(k.isDezimalTrennerUngleichPunkt());
    }
    DarstellungsInformation info;
    info.setWert("WertWahr", "ja");
    info.setWert("WertFalsch", "nein");
    info.setWert("WertWahr", "J");  // the second value wins
    const KonvertierungsInformation k('.', info, 2018);
    EXPECT_EQ("J", k.getWertWahr());
    EXPECT_EQ("nein", k.getWertFalsch());
}

TEST(KonvertierungsInformation, DatumsfragenGehenAnDieDatumsdarstellung) {
    DarstellungsInformation info;
    info.setWert("DatumReihenfolge", "JMT");
    info.setWert("DatumTrenner", "-");
    info.setWert("DatumBereichTrenner", "/");
    info.setWert("DatumNullenOptional", "j");
    const KonvertierungsInformation k(',', info, 2018);
    // The order JMT puts the year first, and optional zeros shorten day and month to one letter
    // each.
    EXPECT_EQ("yyyy-M-d", k.getDarstellungsMuster("dd.MM.yyyy"));
    EXPECT_TRUE(k.isDatumNullenOptional("dd.MM.yyyy"));
    EXPECT_EQ("/", k.getDatumBereichTrenner("-"));
    // The shortest date is one like 2018-5-1 with 8 characters. The longest range is two dates of
    // 10 characters plus the one-character separator, which makes 21.
    EXPECT_EQ(8, k.getMinLaengeDatum("dd.MM.yyyy"));
    EXPECT_EQ(21, k.getMaxLaengeDatumBereich("dd.MM.yyyy", "-"));
    // Optional zeros only loosen what is accepted: the output keeps them, and 2018-5-1 is padded
    // on its way back.
    EXPECT_EQ("2018-05-01", k.datumInDarstellung("01.05.2018", "dd.MM.yyyy", false));
    EXPECT_EQ("01.05.2018", k.datumInIntern("2018-5-1", "dd.MM.yyyy", false));
    // The range separator changes from "-" to "/" along with the dates, whose own parts are now
    // joined by "-".
    EXPECT_EQ("2018-05-01/2018-05-31",
              k.datumBereichInDarstellung("01.05.2018-31.05.2018", "dd.MM.yyyy", "-", nullptr));

    // Single dates without year are completed with the default year.
    DarstellungsInformation tmj;
    tmj.setWert("DatumReihenfolge", "TMJ");
    tmj.setWert("DatumTrenner", ".");
    tmj.setWert("DatumBereichTrenner", "-");
    // The default year decides whether this day exists: 2020 is a leap year, 2018 is not. The
    // input also lacks the final dot, which the result gains.
    EXPECT_EQ("29.02.", KonvertierungsInformation(',', tmj, 2020).datumInIntern("29.02", "dd.MM.", false));

    // The date display's exceptions leave the constructor unchanged.
    DarstellungsInformation falsch;
    falsch.setWert("DatumTrenner", "-");
    // A date separator without an order and a range separator is rejected; the settings above
    // supply all three.
    EXPECT_THROW(KonvertierungsInformation(',', falsch, 2018), UngueltigeDarstellungsInformationException);
}

TEST(KonvertierungsInformation, TrennermusterUndGanzzahlen) {
    // The dot is escaped because a bare one would match any character in a regular expression; the
    // comma needs no escape.
    EXPECT_EQ("\\.", getDezimalTrennerMuster(0));
    EXPECT_EQ(",", getDezimalTrennerMuster(1));
    // A process locale with digit grouping does not reach the texts.
    const std::locale vorher = std::locale::global(std::locale(std::locale::classic(), new Tausenderpunkte));
    EXPECT_EQ("-1234567", formatiereGanzzahl(-1234567));
    EXPECT_EQ("15", formatiereGanzzahl(15));
    EXPECT_EQ("0", formatiereGanzzahl(0));
    // The global locale belongs to the whole process, so later tests would inherit the grouping
    // without this. The checks above use EXPECT, which lets the test reach this line even when one
    // fails.
    std::locale::global(vorher);
}

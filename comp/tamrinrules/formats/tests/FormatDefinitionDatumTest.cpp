/*
 * Checks a format for single dates, from plain dates to dates with unknown parts written as zeros.
 * Values run through `pruefe` under different conversion settings, and the outcome is compared by
 * message key and full text. The supplier settings come from two small builders, one for day first
 * and one for year first; a date without a year takes it from the metadata view or, failing that,
 * from the conversion information. Further tests cover descriptive values, message patterns,
 * conversion, ordering and the debug line written before a check.
 */
#include "tamrinrules/formats/FormatDefinitionDatum.h"

#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/formats/UngueltigesDatumException.h"

#include "FormatFehlerTexte.h"
#include "FormatTestHilfen.h"
#include "testsupport/RecordingLogger.h"

#include <boost/any.hpp>

#include <stdexcept>
#include <string>

using namespace formattest;

namespace {

// Takes the pattern as the user sees it, in German letters and in the supplier's order, not the
// internal pattern such as dd.MM.yyyy.
std::string ungueltig(const std::string& format) {
    return "Das Datum im Feld '$4001503[1][2]$' ist nicht g\xC3\xBCltig. (Erforderliches Format: " + format + ").";
}

std::string vor1900(const std::string& format) {
    return "Das Datum im Feld '$4001503[1][2]$' darf nicht vor dem Jahr 1900 liegen. (Erforderliches Format: " +
           format + ").";
}

KonvertierungsInformation tagMonatJahr(bool nullenOptional) {
    std::map<std::string, std::string> werte = {
        {"DatumTrenner", "."}, {"DatumReihenfolge", "TMJ"}, {"DatumBereichTrenner", "-"}};
    // The entry is left out altogether when zeros are required, so its absence is the setting for
    // two-digit days and months.
    if (nullenOptional) {
        werte["DatumNullenOptional"] = "j";
    }
    return konvertierung(',', werte);
}

// Year first with hyphens: both the order and the separator differ from the dd.MM.yyyy of the
// formats under test, so a check that kept to the format's own pattern would show up.
KonvertierungsInformation jahrMonatTag(bool nullenOptional = false) {
    std::map<std::string, std::string> werte = {
        {"DatumTrenner", "-"}, {"DatumReihenfolge", "JMT"}, {"DatumBereichTrenner", "/"}};
    if (nullenOptional) {
        werte["DatumNullenOptional"] = "j";
    }
    return konvertierung(',', werte);
}

}  // namespace

TEST(FormatDefinitionDatum, BekanntesDatumMitJahr) {
    // Same pattern and kind, with and without the 1900 limit, so that a year such as 1899 can be
    // tried against both.
    const FormatDefinitionDatum ab1900(MetaFormatDatumEintrag{"dd.MM.yyyy", true, 0});
    const FormatDefinitionDatum offen(MetaFormatDatumEintrag{"dd.MM.yyyy", false, 0});
    const KonvertierungsInformation ohne = konvertierung();
    // The value must fit the pattern in full: a trailing blank, a one-digit day or a two-digit
    // year is refused. It must also exist in the calendar, so 29.02. passes in 2020 but not in
    // 2019. The limit lies exactly between 31.12.1899 and 01.01.1900 and has a key of its own,
    // while calendar errors share the key for a wrong format.
    const struct {
        std::string wert;
        bool mitFlag;
        std::string schluessel;  // empty: the value passes
        std::string text;
    } cases[] = {
        {"24.12.2018", true, "", ""},
        {"24.12.18", true, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        {"31.11.2018", true, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        {"29.02.2019", true, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        {"29.02.2020", true, "", ""},
        {"24-12-2018", true, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        {"24.12.2018 ", true, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        {"5.1.2018", true, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        // Unknown parts are errors of the value when the kind allows none.
        {"00.05.2018", true, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        {"", true, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        {"01.01.1899", true, "datumFalsch", vor1900("TT.MM.JJJJ")},
        {"31.12.1899", true, "datumFalsch", vor1900("TT.MM.JJJJ")},
        {"01.01.1900", true, "", ""},
        {"01.01.1899", false, "", ""},
        // Years the calendar does not know fail as values, not as exceptions.
        {"01.01.1399", false, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
        {"01.01.0000", false, "datumFormatFalsch", ungueltig("TT.MM.JJJJ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + (c.mitFlag ? " ab 1900" : ""));
        const Pruefung p = pruefe(c.mitFlag ? ab1900 : offen, c.wert, ohne);
        if (c.schluessel.empty()) {
            erwarteGueltig(p);
        } else {
            erwarteFehler(p, c.schluessel, c.text);
        }
    }

    PruefOptionen iso;
    // Without UTF-8 the umlaut is the single byte FC instead of C3 BC, so the expected text is
    // written out here and cannot come from the helper.
    iso.utf8 = false;
    erwarteFehler(pruefe(ab1900, "24.12.18", ohne, iso), "datumFormatFalsch",
                  "Das Datum im Feld '$4001503[1][2]$' ist nicht g\xFCltig. (Erforderliches Format: TT.MM.JJJJ).");
}

TEST(FormatDefinitionDatum, DasDarstellungsmusterDesLieferantenGilt) {
    const FormatDefinitionDatum format(MetaFormatDatumEintrag{"dd.MM.yyyy", true, 0});
    const KonvertierungsInformation jmt = jahrMonatTag();
    // The supplier's order and separator replace those of the format, both when the value is read
    // and in the message. The format's own form, 24.12.2018, is therefore refused.
    erwarteGueltig(pruefe(format, "2018-12-24", jmt));
    erwarteFehler(pruefe(format, "24.12.2018", jmt), "datumFormatFalsch", ungueltig("JJJJ-MM-TT"));
    erwarteFehler(pruefe(format, "1899-12-31", jmt), "datumFalsch", vor1900("JJJJ-MM-TT"));

    const KonvertierungsInformation ohneNullen = jahrMonatTag(true);
    // Optional zeros widen what is accepted: both 5 and 05 are read as May. The message pattern
    // keeps its doubled letters all the same.
    erwarteGueltig(pruefe(format, "2018-5-1", ohneNullen));
    erwarteGueltig(pruefe(format, "2018-05-01", ohneNullen));
    erwarteFehler(pruefe(format, "2018-5-32", ohneNullen), "datumFormatFalsch", ungueltig("JJJJ-MM-TT"));
}

TEST(FormatDefinitionDatum, TagUndMonatImStandardjahr) {
    // A date without a year can be judged only once a year is known, and 29.02. is the value that
    // shows which year was used: it exists in 2020 but not in 2018.
    const FormatDefinitionDatum format(MetaFormatDatumEintrag{"dd.MM.", false, 0});
    const KonvertierungsInformation ohne = konvertierung();
    FakeMetaView meta2018;
    meta2018.jahr = 2018;
    FakeMetaView meta2020;
    meta2020.jahr = 2020;
    PruefOptionen in2018;
    // The options keep a pointer to the view, so the view must live as long as the checks that use
    // them.
    in2018.meta = &meta2018;
    PruefOptionen in2020;
    in2020.meta = &meta2020;

    erwarteFehler(pruefe(format, "29.02.", ohne, in2018), "datumFormatFalsch", ungueltig("TT.MM."));
    erwarteGueltig(pruefe(format, "29.02.", ohne, in2020));
    erwarteGueltig(pruefe(format, "24.12.", ohne, in2018));
    // Without the trailing point the value does not follow the pattern.
    erwarteFehler(pruefe(format, "24.12", ohne, in2018), "datumFormatFalsch", ungueltig("TT.MM."));
    // Without metadata the year of the conversion information counts (2018).
    erwarteFehler(pruefe(format, "29.02.", ohne), "datumFormatFalsch", ungueltig("TT.MM."));

    // Day before month with the point: the value may end with it or not.
    const KonvertierungsInformation tmj = tagMonatJahr(false);
    erwarteGueltig(pruefe(format, "24.12.", tmj, in2018));
    erwarteGueltig(pruefe(format, "24.12", tmj, in2018));
    // The day is missing in 2018, and the message shows the pattern without its final point,
    // unlike the one without supplier settings above.
    erwarteFehler(pruefe(format, "29.02", tmj, in2018), "datumFormatFalsch", ungueltig("TT.MM"));
    erwarteGueltig(pruefe(format, "29.02", tmj, in2020));
}

TEST(FormatDefinitionDatum, TeilbekannteDaten) {
    // id 0: the value passes; 51: it does not follow the pattern.
    const struct {
        // Kind 1 allows 00 for the day, kind 2 for the month as well, and kind 3 also 0000 for the
        // year. The unknown parts must nest: an unknown month needs an unknown day, and an unknown
        // year needs both. So under kind 3 00.00.0000 passes, 00.05.0000 gives 58 and 12.00.2018
        // gives 56.
        int art;
        // Decides how a single zero is judged. With zeros required, 0.05.2018 simply misses the
        // pattern and gives 51; with zeros optional, 0.5.2018 can be read, but a lone 0 is no
        // valid sign for an unknown day and gives 60.
        bool nullenOptional;
        std::string wert;
        // The other numbers select a message template. The same slip can have a different number
        // for each kind: 5.00.2018 gives 53 under kind 1, and 12.00.2018 gives 56 under kind 3.
        int id;
    } cases[] = {
        {1, false, "00.05.2018", 0},  {1, false, "00.00.2018", 53}, {1, false, "0.05.2018", 51},
        {1, true, "0.5.2018", 60},    {1, true, "5.0.2018", 54},    {1, true, "5.00.2018", 53},
        {1, false, "05.05.0000", 55}, {1, false, "00.05.0000", 55}, {1, false, "24.12.2018", 0},
        {2, false, "00.00.2018", 0},  {2, false, "00.05.2018", 0},  {2, true, "0.00.2018", 61},
        {2, true, "0.5.2018", 60},    {2, true, "00.0.2018", 59},   {2, true, "5.0.2018", 57},
        {2, false, "05.00.2018", 56}, {2, false, "05.05.0000", 55}, {2, false, "00.00.0000", 55},
        {3, false, "00.00.0000", 0},  {3, false, "00.00.2018", 0},  {3, false, "00.05.2018", 0},
        {3, false, "00.05.0000", 58}, {3, false, "05.05.0000", 58}, {3, false, "05.00.0000", 58},
        {3, true, "0.00.2018", 61},   {3, true, "0.0.2018", 61},    {3, true, "0.5.2018", 60},
        {3, true, "00.0.0000", 62},   {3, true, "00.0.2018", 59},   {3, true, "5.0.2018", 57},
        {3, false, "12.00.2018", 56}, {3, false, "31.04.2018", 51}, {3, false, "00.13.2018", 51},
        {3, false, "00.00.18", 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.art) + (c.nullenOptional ? " d.M.yyyy " : " ") + c.wert);
        // The 1900 limit is off, so a year of 0000 is judged by the rules for unknown parts alone.
        const FormatDefinitionDatum format(MetaFormatDatumEintrag{"dd.MM.yyyy", false, c.art});
        const Pruefung p = pruefe(format, c.wert, tagMonatJahr(c.nullenOptional));
        // 0 and 51 are sorted out first because they are not looked up as templates here; 51 has
        // the same key and text as any other value that misses the pattern.
        if (c.id == 0) {
            erwarteGueltig(p);
        } else if (c.id == 51) {
            erwarteFehler(p, "datumFormatFalsch", ungueltig("TT.MM.JJJJ"));
        } else {
            // The expected text is built from the template itself, so the table proves which
            // message is chosen, not how it is worded. The literal texts below pin the wording for
            // two of them.
            erwarteFehler(p, "datumFalsch", replaceAll(formatFehlertemplate(c.id), "<fieldName>", testFeldText()));
        }
    }

    // The texts themselves, for the ids the kinds use most.
    const FormatDefinitionDatum jahrOptional(MetaFormatDatumEintrag{"dd.MM.yyyy", false, 3});
    erwarteFehler(pruefe(jahrOptional, "00.05.0000", konvertierung()), "datumFalsch",
                  "'$4001503[1][2]$': Es wurde '0000' f\xC3\xBCr das Jahr spezifiziert, daher muss '00' f\xC3\xBCr "
                  "den Tag und '00' f\xC3\xBCr den Monat spezifiziert werden.");
    erwarteFehler(pruefe(jahrOptional, "12.00.2018", konvertierung()), "datumFalsch",
                  "'$4001503[1][2]$': Es wurde '00' f\xC3\xBCr den Monat spezifiziert, daher muss '00' f\xC3\xBCr "
                  "den Tag spezifiziert werden.");

    // Unknown parts read as 01.01.2000 for the year test; a known year still counts.
    const FormatDefinitionDatum tagOptionalAb1900(MetaFormatDatumEintrag{"dd.MM.yyyy", true, 1});
    erwarteGueltig(pruefe(tagOptionalAb1900, "00.05.1900", konvertierung()));
    erwarteFehler(pruefe(tagOptionalAb1900, "00.05.1899", konvertierung()), "datumFalsch", vor1900("TT.MM.JJJJ"));
    const FormatDefinitionDatum jahrOptionalAb1900(MetaFormatDatumEintrag{"dd.MM.yyyy", true, 3});
    // This is the case that needs the substitute date: read as a plain number, the year 0000 would
    // lie before 1900 and the value would fail.
    erwarteGueltig(pruefe(jahrOptionalAb1900, "00.00.0000", konvertierung()));
}

TEST(FormatDefinitionDatum, WerteDesFormats) {
    const FormatDefinitionDatum format(MetaFormatDatumEintrag{"dd.MM.yyyy", true, 2});
    EXPECT_EQ(2, format.getFormatTyp());
    EXPECT_EQ("Datum", boost::any_cast<std::string>(format.getWert("Feldtyp")));
    EXPECT_EQ("TT.MM.JJJJ", boost::any_cast<std::string>(format.getWert("Format")));
    // Minimum and maximum agree because the pattern has a fixed length, here the 10 characters of
    // dd.MM.yyyy.
    EXPECT_EQ(10, boost::any_cast<int>(format.getWert("MinLaenge")));
    EXPECT_EQ(10, boost::any_cast<int>(format.getWert("MaxLaenge")));
    // A name the format has no value for yields an empty holder, so a caller must test for that
    // before casting.
    EXPECT_TRUE(format.getWert("Muster").empty());
    EXPECT_TRUE(format.getWert("Fehlertext").empty());
    EXPECT_EQ("dd.MM.yyyy", format.getMuster());
    EXPECT_EQ("<dateFormat>", format.getFormatPlatzhalter());
    // True because kind 2 allows unknown parts; the format of kind 0 below returns false.
    EXPECT_TRUE(format.isTeilBekannt());
    EXPECT_TRUE(format.isAb1900());
    EXPECT_EQ("", format.getNullwert(FakeMetaView(), DarstellungsInformation()));

    const FormatDefinitionDatum apostrophe(MetaFormatDatumEintrag{"yyyy'-'MM", false, 0});
    // The pattern has 9 characters, but the two apostrophes only quote the hyphen and are not
    // counted, which leaves 7. They do stay in the displayed format.
    EXPECT_EQ(7, boost::any_cast<int>(apostrophe.getWert("MinLaenge")));
    EXPECT_EQ("JJJJ'-'MM", boost::any_cast<std::string>(apostrophe.getWert("Format")));
    EXPECT_FALSE(apostrophe.isTeilBekannt());

    // Kinds outside 0 to 3 give an empty text and not an empty holder; the cast below would throw
    // on the latter.
    const struct {
        int art;
        std::string text;
    } arten[] = {{0, "Bekannt"}, {1, "TagOptional"}, {2, "MonatOptional"}, {3, "JahrOptional"}, {4, ""}, {-1, ""}};
    for (const auto& a : arten) {
        SCOPED_TRACE(a.art);
        const FormatDefinitionDatum f(MetaFormatDatumEintrag{"dd.MM.yyyy", false, a.art});
        EXPECT_EQ(a.text, boost::any_cast<std::string>(f.getWert("TeilBekanntArt")));
    }

    // Message patterns turn y into J and d into T and double a single day or month letter, so
    // yyyy-M-d is shown as JJJJ-MM-TT. Case matters: the lower-case mm for minutes stays as it is,
    // and the letter a becomes AM/PM.
    const struct {
        std::string muster;
        std::string meldung;
    } meldungen[] = {
        {"dd.MM.yyyy", "TT.MM.JJJJ"}, {"yyyy-M-d", "JJJJ-MM-TT"}, {"dd.MM", "TT.MM"},
        {"d.M.yyyy", "TT.MM.JJJJ"},   {"MM/yyyy", "MM/JJJJ"},     {"HH:mm a", "HH:mm AM/PM"},
    };
    for (const auto& m : meldungen) {
        SCOPED_TRACE(m.muster);
        EXPECT_EQ(m.meldung, getMeldungsmuster(m.muster));
    }
}

TEST(FormatDefinitionDatum, KonvertierenUndVergleichen) {
    const FormatDefinitionDatum format(MetaFormatDatumEintrag{"dd.MM.yyyy", false, 0});
    const FormatDefinitionDatum tagOptional(MetaFormatDatumEintrag{"dd.MM.yyyy", false, 1});
    const KonvertierungsInformation jmt = jahrMonatTag();
    // True converts to the supplier's form and false from it. An empty value comes back empty, and
    // without supplier settings the value keeps its form.
    EXPECT_EQ("2018-12-24", format.konvertiere("24.12.2018", jmt, true, nullptr));
    EXPECT_EQ("24.12.2018", format.konvertiere("2018-12-24", jmt, false, nullptr));
    EXPECT_EQ("", format.konvertiere("", jmt, false, nullptr));
    EXPECT_EQ("24.12.2018", format.konvertiere("24.12.2018", konvertierung(), true, nullptr));
    // Unknown parts survive only where the kind allows them.
    EXPECT_EQ("2018-05-00", tagOptional.konvertiere("00.05.2018", jmt, true, nullptr));
    EXPECT_EQ("00.05.2018", tagOptional.konvertiere("2018-05-00", jmt, false, nullptr));

    // A value outside the calendar, which the check would have refused.
    try {
        // A conversion does not rely on an earlier check, so it has to report a bad date itself,
        // with the value and the pattern in the text.
        format.konvertiere("31.02.2018", jmt, true, nullptr);
        // `FAIL` leaves the test function at once, so the comparisons further down run only after
        // the expected exception.
        FAIL() << "no exception";
    } catch (const std::out_of_range&) {
        FAIL() << "std::out_of_range";
    } catch (const UngueltigesDatumException& e) {
        EXPECT_EQ(std::string("Der Wert '31.02.2018' ist kein gueltiges Datum nach dem Muster 'dd.MM.yyyy'."),
                  e.what());
    }

    // An unknown day ranks after the last day of its month and before the next month: 00.05.2018
    // is later than 31.05.2018 but earlier than 01.06.2018. Sorting by the written digits would
    // put it first in May.
    const struct {
        const FormatDefinitionDatum& format;
        std::string a, b;
        int erwartet;
    } vergleiche[] = {
        {format, "24.12.2018", "25.12.2018", -1},      {format, "01.01.2019", "31.12.2018", 1},
        {format, "24.12.2018", "24.12.2018", 0},       {tagOptional, "00.05.2018", "31.05.2018", 1},
        {tagOptional, "00.05.2018", "01.06.2018", -1}, {tagOptional, "00.05.2018", "00.05.2018", 0},
    };
    for (const auto& v : vergleiche) {
        SCOPED_TRACE(v.a + " / " + v.b);
        EXPECT_EQ(v.erwartet, v.format.vergleiche(v.a, v.b));
        // Swapping the values must flip the sign, and equal values must stay at 0; a comparison
        // without this symmetry could not be used for sorting.
        EXPECT_EQ(-v.erwartet, v.format.vergleiche(v.b, v.a));
    }
    // There is no month 19, so the comparison throws instead of returning an order.
    EXPECT_THROW(format.vergleiche("19.19.2018", "24.12.2018"), UngueltigesDatumException);
}

TEST(FormatDefinitionDatum, KuendigtDiePruefungImDebugProtokollAn) {
    const FormatDefinitionDatum format(MetaFormatDatumEintrag{"dd.MM.yyyy", true, 0});
    const KonvertierungsInformation info = konvertierung();
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "debug on" : "debug off");
        // A new recorder for each pass keeps the line of the first from being counted in the
        // second.
        testsupport::RecordingLogger protokoll;
        protokoll.setEnabled(testsupport::RecordingLogger::Level::Debug, debug);
        ValidationLogger logger(&protokoll);
        testsupport::MapDaten daten;
        testsupport::RecordingErgebnis ergebnis;
        // The context is given the addresses of the locals above it, so they must be declared
        // first and outlive the check. It is built directly here so that the logger is the one
        // wrapped around the recorder.
        FormatPruefKontext kontext("24.12.2018", &testFeld(), &ergebnis, false, &info, nullptr, &logger, &daten, false,
                                   true);
        // The result is 0, a value that passes, in both passes: switching the debug level must not
        // change the outcome.
        EXPECT_EQ(0, format.check(kontext, nullptr));
        // The whole list is compared, so an extra line would fail too. The line shows ### in place
        // of the date, which keeps the checked value out of the log.
        const std::vector<std::string> erwartet =
            debug ? std::vector<std::string>{"Validiere Datum <###> ."} : std::vector<std::string>{};
        EXPECT_EQ(erwartet, protokoll.getTexte(testsupport::RecordingLogger::Level::Debug));
    }
}

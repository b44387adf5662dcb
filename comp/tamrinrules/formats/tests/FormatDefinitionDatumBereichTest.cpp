/*
 * Checks a format whose values hold two dates joined by a separator. Tables of cases pair a value
 * with a message key and text; `pruefe` runs the check and `erwarte` passes its result to the
 * helper for accepted or refused values. The first three tests cover the check itself: with years
 * in the value, with years taken from metadata, and with a supplier's own date form. The last two
 * cover the format's descriptive values, its conversion in both directions and its ordering. Where
 * a pattern has no year, the metadata view must be set in the options before the check runs.
 */
#include "tamrinrules/formats/FormatDefinitionDatumBereich.h"

#include "tamrinrules/formats/UngueltigesDatumException.h"

#include "FormatTestHilfen.h"

#include <boost/any.hpp>

#include <stdexcept>
#include <string>

using namespace formattest;

namespace {

// Serves both the missing separator and the unreadable date, so these two outcomes can be told
// apart by the key alone. The escapes spell a UTF-8 u umlaut; a hex escape runs on over following
// hex digits, so the letter after it must not be one of a to f.
std::string ungueltig(const std::string& format) {
    return "Der Datumsbereich im Feld '$4001503[1][2]$' ist nicht g\xC3\xBCltig. (Erforderliches Format: " + format +
           ").";
}

std::string endeVorAnfang(const std::string& format) {
    return "Der Datumsbereich im Feld '$4001503[1][2]$' beschreibt kein g\xC3\xBCltiges Datumsintervall, da das Ende "
           "des Datumsbereiches vor dem Anfang des Datumsbereiches liegt. (Erforderliches Format: " +
           format + ").";
}

std::string vor1900(const std::string& format) {
    return "Datumsangaben f\xC3\xBCr das Feld '$4001503[1][2]$' d\xC3\xBCrfen nicht vor dem Jahr 1900 liegen. "
           "(Erforderliches Format: " +
           format + ").";
}

// What a check is expected to report; an empty key: the value passes.
struct Erwartung {
    std::string schluessel;
    std::string text;
};

// The text is not looked at when the key is empty, so a case with a text but no key would count as
// a value that passes.
void erwarte(const Pruefung& p, const Erwartung& e) {
    if (e.schluessel.empty()) {
        erwarteGueltig(p);
    } else {
        erwarteFehler(p, e.schluessel, e.text);
    }
}

const std::string TRENNER_FEHLT = "datumBereichTrennerFehlt";
const std::string FORMAT_FALSCH = "datumBereichFormatFalsch";
const std::string NICHT_GUELTIG = "datumBereichNichtGueltig";
const std::string DATUM_FALSCH = "datumBereichDatumFalsch";

}  // namespace

TEST(FormatDefinitionDatumBereich, BereichMitJahr) {
    // The two formats differ just in the second value, the 1900 limit, so a value that fails with
    // one and passes with the other isolates that limit.
    const FormatDefinitionDatumBereich ab1900(MetaFormatDatumBereichEintrag{"dd.MM.yyyy", true, "-", 0});
    const FormatDefinitionDatumBereich offen(MetaFormatDatumBereichEintrag{"dd.MM.yyyy", false, "-", 0});
    const std::string f = "TT.MM.JJJJ-TT.MM.JJJJ";
    // An empty pair of braces leaves the key empty and means that the value passes. A range of a
    // single day is valid, since its end is not before its start. A value without the separator
    // gets the separator key, even when it is empty; once a separator is found, a missing or
    // impossible half gets the format key instead.
    const struct {
        std::string wert;
        bool mitFlag;
        Erwartung erwartung;
    } cases[] = {
        {"01.01.2018-31.12.2018", true, {}},
        {"01.01.2018-01.01.2018", true, {}},
        {"01.01.2018", true, {TRENNER_FEHLT, ungueltig(f)}},
        {"", true, {TRENNER_FEHLT, ungueltig(f)}},
        {"01.01.2018-", true, {FORMAT_FALSCH, ungueltig(f)}},
        {"-31.12.2018", true, {FORMAT_FALSCH, ungueltig(f)}},
        {"-", true, {FORMAT_FALSCH, ungueltig(f)}},
        {"01.01.2018-31.02.2018", true, {FORMAT_FALSCH, ungueltig(f)}},
        {"01.01.18-31.12.2018", true, {FORMAT_FALSCH, ungueltig(f)}},
        // Only the first separator splits; the rest is a second half that is no date.
        {"01.01.2018-31.12.2018-05.05.2018", true, {FORMAT_FALSCH, ungueltig(f)}},
        {"31.12.2018-01.01.2018", true, {NICHT_GUELTIG, endeVorAnfang(f)}},
        {"01.01.1899-01.01.2018", true, {DATUM_FALSCH, vor1900(f)}},
        {"31.12.1899-01.01.1900", true, {DATUM_FALSCH, vor1900(f)}},
        {"01.01.1899-01.01.2018", false, {}},
        // The order is tested before the year.
        {"01.01.1899-01.01.1898", true, {NICHT_GUELTIG, endeVorAnfang(f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + (c.mitFlag ? " ab 1900" : ""));
        // Both formats read the same values, so 01.01.1899-01.01.2018 can appear twice in the
        // table with opposite results.
        erwarte(pruefe(c.mitFlag ? ab1900 : offen, c.wert, konvertierung()), c.erwartung);
    }
}

TEST(FormatDefinitionDatumBereich, JahreswechselOhneJahrImMuster) {
    // The pattern has no year, so the view supplies one for both dates and the rule may then shift
    // one of them. For 01.12.-31.01. in 2018, rule 0 gives 01.12.2018 to 31.01.2018, which runs
    // backwards; rule 1 puts the end in 2019 and rule 2 puts the start in 2017, and both of these
    // pass.
    FakeMetaView meta2018;
    meta2018.jahr = 2018;
    FakeMetaView meta2019;
    meta2019.jahr = 2019;
    FakeMetaView meta1900;
    meta1900.jahr = 1900;
    const std::string f = "TT.MM.-TT.MM.";
    const struct {
        std::string wert;
        int regel;
        // Held by reference, and its address later goes into the options, so the views have to be
        // declared before the table and outlive it.
        const FakeMetaView& meta;
        bool ab1900;
        Erwartung erwartung;
    } cases[] = {
        {"01.12.-31.01.", 0, meta2018, false, {NICHT_GUELTIG, endeVorAnfang(f)}},
        {"01.12.-31.01.", 1, meta2018, false, {}},
        {"01.12.-31.01.", 2, meta2018, false, {}},
        // An unknown rule changes no year.
        {"01.12.-31.01.", 3, meta2018, false, {NICHT_GUELTIG, endeVorAnfang(f)}},
        {"01.12.-32.01.", 1, meta2018, false, {FORMAT_FALSCH, ungueltig(f)}},
        {"01.12.-32.01.", 0, meta2018, false, {FORMAT_FALSCH, ungueltig(f)}},
        {"01.01.-31.12.", 1, meta2018, false, {}},
        // The end moves into the leap year 2020 only because of the rule.
        {"01.03.-29.02.", 0, meta2019, false, {FORMAT_FALSCH, ungueltig(f)}},
        {"01.03.-29.02.", 1, meta2019, false, {}},
        {"01.03.-29.02.", 2, meta2019, false, {FORMAT_FALSCH, ungueltig(f)}},
        // The start moved into the year before can fall before 1900.
        {"01.12.-31.01.", 2, meta1900, true, {DATUM_FALSCH, vor1900(f)}},
        {"01.12.-31.01.", 1, meta1900, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wert + " rule " + std::to_string(c.regel) + " year " + std::to_string(c.meta.jahr));
        // Built anew for each case because the rule and the 1900 limit are fixed at construction.
        // Under rule 2 with the year 2019, 01.03.-29.02. still has its end in 2019, which has no
        // 29 February, so it fails on the format rather than on the order.
        const FormatDefinitionDatumBereich format(MetaFormatDatumBereichEintrag{"dd.MM.", c.ab1900, "-", c.regel});
        PruefOptionen optionen;
        optionen.meta = &c.meta;
        erwarte(pruefe(format, c.wert, konvertierung(), optionen), c.erwartung);
    }
}

TEST(FormatDefinitionDatumBereich, TrennerUndMusterDesLieferanten) {
    const KonvertierungsInformation tmj =
        konvertierung(',', {{"DatumTrenner", "."}, {"DatumReihenfolge", "TMJ"}, {"DatumBereichTrenner", "/"}});
    // The format's own separator is a hyphen, but the supplier's slash takes its place: the hyphen
    // form is refused as having no separator, and the message shows the slash.
    const FormatDefinitionDatumBereich mitJahr(MetaFormatDatumBereichEintrag{"dd.MM.yyyy", true, "-", 0});
    erwarteFehler(pruefe(mitJahr, "01.01.2018-31.12.2018", tmj), TRENNER_FEHLT, ungueltig("TT.MM.JJJJ/TT.MM.JJJJ"));
    erwarteGueltig(pruefe(mitJahr, "01.01.2018/31.12.2018", tmj));

    // A day-month pattern shown without its final point; the supplier may
    // still write one after either date.
    FakeMetaView meta;
    PruefOptionen optionen;
    optionen.meta = &meta;
    // Rule 1 is what lets December to January pass here: the end is read in the year after the
    // start. With rule 0 these values would run backwards.
    const FormatDefinitionDatumBereich ohneJahr(MetaFormatDatumBereichEintrag{"dd.MM.", false, "-", 1});
    for (const char* wert : {"01.12/31.01", "01.12./31.01.", "01.12./31.01", "01.12/31.01."}) {
        SCOPED_TRACE(wert);
        erwarteGueltig(pruefe(ohneJahr, wert, tmj, optionen));
    }
    // The message pattern has no final points under this supplier, whereas the same format without
    // supplier settings shows TT.MM.-TT.MM. in the test above.
    erwarteFehler(pruefe(ohneJahr, "01.12-31.01", tmj, optionen), TRENNER_FEHLT, ungueltig("TT.MM/TT.MM"));
    erwarteFehler(pruefe(ohneJahr, "01.12/32.01", tmj, optionen), FORMAT_FALSCH, ungueltig("TT.MM/TT.MM"));
}

TEST(FormatDefinitionDatumBereich, WerteDesFormats) {
    const FormatDefinitionDatumBereich format(MetaFormatDatumBereichEintrag{"dd.MM.yyyy", true, "-", 2});
    EXPECT_EQ(3, format.getFormatTyp());
    EXPECT_EQ("DatumBereich", boost::any_cast<std::string>(format.getWert("Feldtyp")));
    EXPECT_EQ("TT.MM.JJJJ-TT.MM.JJJJ", boost::any_cast<std::string>(format.getWert("Format")));
    // Two dates of 10 characters and a separator of 1 make 21. The casts also pin the stored type,
    // because `boost::any_cast` throws when it differs.
    EXPECT_EQ(21, boost::any_cast<int>(format.getWert("MinLaenge")));
    EXPECT_EQ(21, boost::any_cast<int>(format.getWert("MaxLaenge")));
    EXPECT_TRUE(format.getWert("TeilBekanntArt").empty());
    EXPECT_TRUE(format.getWert("Muster").empty());
    EXPECT_EQ("dd.MM.yyyy", format.getMuster());
    EXPECT_EQ("-", format.getTrenner());
    // The result is dereferenced, so it must hold a value; 2 is the fourth value given to the
    // constructor.
    EXPECT_EQ(2, *format.getJahreswechselArt());
    EXPECT_EQ("<timeIntervalFormat>", format.getFormatPlatzhalter());
    EXPECT_FALSE(format.isTeilBekannt());
    EXPECT_TRUE(format.isAb1900());

    // Apostrophes count in a range's length, unlike in a single date's.
    const FormatDefinitionDatumBereich apostrophe(MetaFormatDatumBereichEintrag{"yyyy'-'MM", false, "/", 0});
    // The pattern has 9 characters with its two apostrophes, so the length is 9 + 1 + 9 = 19.
    EXPECT_EQ(19, boost::any_cast<int>(apostrophe.getWert("MaxLaenge")));
    EXPECT_EQ("JJJJ'-'MM/JJJJ'-'MM", boost::any_cast<std::string>(apostrophe.getWert("Format")));
}

TEST(FormatDefinitionDatumBereich, KonvertierenUndVergleichen) {
    const FormatDefinitionDatumBereich format(MetaFormatDatumBereichEintrag{"dd.MM.yyyy", true, "-", 0});
    const KonvertierungsInformation jmt =
        konvertierung(',', {{"DatumTrenner", "-"}, {"DatumReihenfolge", "JMT"}, {"DatumBereichTrenner", "/"}});
    // With true the value goes from the format's own form to the supplier's, with false back
    // again. Both dates and the separator between them change. An empty value stays empty instead
    // of raising an exception, although the check refuses it.
    EXPECT_EQ("2018-01-01/2018-12-31", format.konvertiere("01.01.2018-31.12.2018", jmt, true, nullptr));
    EXPECT_EQ("01.01.2018-31.12.2018", format.konvertiere("2018-01-01/2018-12-31", jmt, false, nullptr));
    EXPECT_EQ("", format.konvertiere("", jmt, true, nullptr));
    EXPECT_EQ("01.01.2018-31.12.2018", format.konvertiere("01.01.2018-31.12.2018", konvertierung(), true, nullptr));
    try {
        // The exception has to name the whole range and the doubled pattern, not just the half
        // that failed.
        format.konvertiere("31.02.2018-01.03.2018", jmt, true, nullptr);
        FAIL() << "no exception";
    } catch (const std::out_of_range&) {
        FAIL() << "std::out_of_range";
    } catch (const UngueltigesDatumException& e) {
        EXPECT_EQ(std::string("Der Wert '31.02.2018-01.03.2018' ist kein gueltiges Datum nach dem Muster "
                              "'dd.MM.yyyy-dd.MM.yyyy'."),
                  e.what());
    }

    // The starts decide.
    EXPECT_EQ(-1, format.vergleiche("01.01.2018-31.12.2018", "02.01.2018-03.01.2018"));
    EXPECT_EQ(1, format.vergleiche("02.01.2018-03.01.2018", "01.01.2018-31.12.2018"));
    // The ends differ here, so a result of 0 means equal starts, not equal ranges.
    EXPECT_EQ(0, format.vergleiche("01.01.2018-31.12.2018", "01.01.2018-02.01.2018"));
}

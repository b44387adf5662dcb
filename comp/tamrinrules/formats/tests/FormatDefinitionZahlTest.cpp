/*
 * Checks the number format definition from a table entry to the reported message: which values
 * pass, which error key and text a rejected one gets, and what the format answers about itself.
 * Each test builds a MetaFormatZahlEintrag, constructs a FormatDefinitionZahl from it and passes
 * values through pruefe together with a KonvertierungsInformation that carries the decimal
 * separators. The broad table test takes its expected texts from formatFehlertemplate and fills
 * the placeholders itself, while the later tests spell the texts out literally. The last test
 * depends on the count of compiled patterns, which outlives a single test, so it warms up the
 * shared patterns first and then compares differences.
 */
#include "tamrinrules/formats/FormatDefinitionZahl.h"

#include "FormatFehlerTexte.h"
#include "FormatTestHilfen.h"

#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/Regex.h"

#include <boost/any.hpp>

#include <atomic>
#include <thread>

using namespace formattest;

namespace {

// Covers the settings the tests vary and fixes the rest. A -1 for a, f or c leaves that number of
// digits open, and an empty minWert or maxWert sets no bound. With a = 12, f = 2, c = 2 and
// geldBetrag = 1 the entry describes a money amount with up to twelve digits before the separator
// and exactly two after it.
MetaFormatZahlEintrag zahlEintrag(bool vorzeichen, bool nullErlaubt, int a, int f, int c, int geldBetrag = 0,
                                  const char* minWert = "", const char* maxWert = "") {
    // The initializer is positional, so a change in the member order of MetaFormatZahlEintrag
    // silently changes the meaning here. The two -1 after c switch off the checked minimum and
    // maximum length. The 1 and the 16 behind them are what MinLaenge and MaxLaenge answer; the 16
    // does not limit a value, since the 17 characters of "-1234567890,12345" are accepted further
    // down.
    return MetaFormatZahlEintrag{vorzeichen, nullErlaubt, false, a, f, c, -1, 1, -1, 16, geldBetrag, minWert, maxWert};
}

// One kind of number format of the message-id table, with the ids its
// fourteen cases report without and with sign (0: the case cannot occur).
struct Art {
    // Appears only in the trace of a failing case, so it has to tell the rows apart.
    const char* name;
    // With 1 the same mistakes get the ids from 22 on, with 0 those up to 21; a zero that is not
    // allowed keeps 15 or 16 in both.
    int geldBetrag;
    // F is the least and C the greatest number of decimals, -1 meaning not given. F = 2 with C =
    // -1 still means exactly two, which is why that row has the same ids as the row with 2 and 2.
    int f;
    int c;
    // Differs from F where only C is given: F = -1 with C = 3 is shown as "0 bis 3
    // Nachkommastellen".
    int fNachBau;                         // F as the messages show it
    // Needed only by the texts that show a sample such as '0,00'; rows whose messages contain no
    // zeros placeholder leave it empty.
    const char* nullen;                   // the zeros of the format
    // Appended to most test values so that a format with mandatory decimals does not fail on them
    // before the intended check is reached. For F = 2 the value "05" becomes "05,00".
    const char* rest;                     // decimals that make a value valid (',' as separator)
    // Empty where case 10 cannot occur. With F = 2 one decimal is too few ("5,1"), with F = -1 and
    // C = 3 four are too many ("5,1234").
    const char* falscheNachkommastellen;  // a value with wrong decimals (',' as separator)
    // Indexed by case number from 1 to 14; slot 0 is a filler so that no offset is needed.
    int ohne[15];
    // Differs from ohne mainly in the sign cases: case 3 ("-5") is valid here and therefore 0,
    // while case 11 ("-0") has an id in some rows. Without a sign "-0" already counts as case 3,
    // so case 11 is 0 in ohne.
    int mit[15];
};

// clang-format off
const Art ARTEN[] = {
    // name, money amount, F, C, F as shown, zeros, decimals, wrong decimals; then the ids
    // without sign and with sign, by case:
    //     1   2   3   4   5   6   7   8   9  10  11  12  13  14
    {"Zahl ganz",          0,  0,  0,  0, "",   "",    "",
     { 0,  1, 19,  7,  7, 15, 17,  9,  0, 13,  0,  0, 18, 20, 21},
     { 0,  1, 19,  0,  8, 16, 17,  9,  0, 14,  0, 10, 18, 20, 21}},
    {"Zahl genau zwei",    0,  2, -1,  2, "00", ",00", "5,1",
     { 0,  2, 19,  7,  7, 15, 17,  0,  2, 11,  2,  0, 18, 20, 21},
     { 0,  3, 19,  0,  8, 16, 17,  0,  3, 12,  3, 10, 18, 20, 21}},
    {"Zahl zwei bis zwei", 0,  2,  2,  2, "00", ",00", "5,1",
     { 0,  2, 19,  7,  7, 15, 17,  0,  2, 11,  2,  0, 18, 20, 21},
     { 0,  3, 19,  0,  8, 16, 17,  0,  3, 12,  3, 10, 18, 20, 21}},
    {"Zahl zwei bis drei", 0,  2,  3,  2, "",   ",00", "5,1",
     { 0,  4, 19,  7,  7, 15, 17,  0,  4, 11,  4,  0, 18, 20, 21},
     { 0,  4, 19,  0,  8, 16, 17,  0,  4, 12,  4, 10, 18, 20, 21}},
    {"Zahl bis drei",      0, -1,  3,  0, "",   "",    "5,1234",
     { 0,  4, 19,  7,  7, 15, 17,  0,  0, 11,  4,  0, 18, 20, 21},
     { 0,  4, 19,  0,  8, 16, 17,  0,  0, 12,  4, 10, 18, 20, 21}},
    {"Zahl frei",          0, -1, -1, -1, "",   "",    "",
     { 0,  5, 19,  7,  7, 15, 17,  0,  0, 11,  0,  0, 18, 20, 21},
     { 0,  5, 19,  0,  8, 16, 17,  0,  0, 12,  0, 10, 18, 20, 21}},
    {"Geld mit Cent",      1,  2,  2,  2, "00", ",00", "5,1",
     { 0, 34, 43, 36, 36, 15, 41,  0, 34, 39, 34,  0, 42, 44, 45},
     { 0, 35, 43,  0, 37, 16, 41,  0, 35, 40, 35, 38, 42, 44, 45}},
    {"Geld ohne Cent",     1,  0,  0,  0, "",   "",    "",
     { 0, 22, 31, 24, 24, 15, 29, 22,  0, 27,  0,  0, 30, 32, 33},
     { 0, 23, 31,  0, 25, 16, 29, 23,  0, 28,  0, 26, 30, 32, 33}},
};
// clang-format on

const char* const SCHLUESSEL[15] = {"",
                                    "zahlHatUngueltigeZeichen",
                                    "zahlZuLang",
                                    "zahlMitVorzeichen",
                                    "zahlMitPlus",
                                    "zahlIstNull",
                                    "zahlHatFuehrendeNullen",
                                    "zahlHatDezimalTrenner",
                                    "zahlOhneDezimalTrenner",
                                    "zahlZuvieleVorkommastellen",
                                    "zahlFalscheAnzahlNachkommastellen",
                                    "zahlNullEnthaeltVorzeichen",
                                    "zahlZuKurz",
                                    "zahlZuKlein",
                                    "zahlZuGross"};

// Lets the value table be written once with commas. For '.' the value "5,1" becomes "5.1"; for ','
// it stays as it is. Every comma is replaced, so the function suits only values in which a comma
// stands for the decimal separator.
std::string mitTrenner(const std::string& wert, char trenner) {
    std::string ergebnis = wert;
    for (char& z : ergebnis) {
        // The loop variable is a reference, so the assignment changes the copy in ergebnis and
        // leaves the caller's string alone.
        if (z == ',') {
            z = trenner;
        }
    }
    return ergebnis;
}

}  // namespace

// Runs 8 kinds, 2 sign settings, 2 separators and 14 cases, 448 combinations less those marked 0.
// Key and text are both compared, because several ids share the same wording and the text alone
// could not tell which check answered.
TEST(FormatDefinitionZahl, MeldungsIdsUeberArtenVorzeichenUndTrenner) {
    for (const Art& art : ARTEN) {
        for (bool vorzeichen : {false, true}) {
            // The field's own separator stays ',' throughout; only the display separator changes.
            // The '.' round thus shows that both the accepted values and the texts follow the
            // display separator.
            for (char trenner : {',', '.'}) {
                const int* ids = vorzeichen ? art.mit : art.ohne;
                const std::string rest = art.rest;
                // Lengths 2 + decimals to 10, values 20 to 99999: every case
                // below reaches its own step.
                const int minLaenge = 2 + static_cast<int>(rest.size());
                // Most values break more than one rule, so the table also fixes which error wins.
                // "1234567890123" exceeds the length of 10 as well, yet the limit of 12 digits
                // before the separator is expected; "12345678901" has only 11 digits and so gets
                // the length error. "5" is below 20 too, but counts as too short first. "15" just
                // reaches the minimum length and fails on the value, and "100000,00" has 9
                // characters and fails on the maximum. Slot 0 is unused, matching the id tables.
                const std::string werte[15] = {"",
                                               "12a",
                                               "12345678901" + rest,
                                               "-5" + rest,
                                               "+5" + rest,
                                               "0" + rest,
                                               "05" + rest,
                                               "5,0",
                                               "5",
                                               "1234567890123" + rest,
                                               art.falscheNachkommastellen,
                                               "-0" + rest,
                                               "5" + rest,
                                               "15" + rest,
                                               "100000" + rest};
                for (int fall = 1; fall <= 14; ++fall) {
                    // A 0 stands for a combination without an error of that kind, for example "5"
                    // without a separator in a whole-number format, so there is nothing to
                    // compare.
                    if (ids[fall] == 0) {
                        continue;
                    }
                    // The std::string at the front makes each + a concatenation; two literals or a
                    // literal and a char would be pointer arithmetic or not compile. The trace
                    // ends with the loop iteration, so a failure names only its own combination.
                    SCOPED_TRACE(std::string(art.name) + (vorzeichen ? " mit" : " ohne") + " Vorzeichen, Trenner " +
                                 trenner + ", Fall " + std::to_string(fall));
                    // Zero is forbidden only in case 5, which needs "0" to be rejected as zero. In
                    // case 11 zero is allowed, so "-0" can fail only because of its sign. Here the
                    // two checked lengths are set, minLaenge and 10, in contrast to zahlEintrag.
                    const MetaFormatZahlEintrag eintrag{vorzeichen,     fall != 5, false,  12, art.f,
                                                        art.c,          minLaenge, 1,      10, 16,
                                                        art.geldBetrag, "20",      "99999"};
                    const FormatDefinitionZahl format(eintrag);
                    const KonvertierungsInformation info =
                        konvertierung(',', {{"DezimalTrenner", std::string(1, trenner)}});

                    // A copy is taken on purpose: the template is a shared constant, and the
                    // replacements below must not alter it for the next combination.
                    std::string text = formatFehlertemplate(ids[fall]);
                    // The angle brackets are part of each search text. Without them, replacing the
                    // decimal separator placeholder would also hit the beginning of the one for
                    // the invalid separator. A placeholder that does not occur in a template has
                    // no effect, so one list serves all ids.
                    const std::pair<const char*, std::string> platzhalter[] = {
                        {"<decimalSeparator>", std::string(1, trenner)},
                        {"<decimalSeparatorInvalid>", trenner == ',' ? "Punkte" : "Kommata"},
                        {"<zeros>", art.nullen},
                        {"<numberOfDecimalPlaces>", std::to_string(art.fNachBau)},
                        {"<maxNumberOfDecimalPlaces>", std::to_string(art.c)},
                        {"<numberOfDigitsBeforeDecimalPoint>", "12"},
                        {"<minLength>", std::to_string(minLaenge)},
                        {"<maxLength>", "10"},
                        {"<minValue>", "20"},
                        {"<maxValue>", "99999"},
                        {"<fieldName>", testFeldText()},
                    };
                    // Goes through the whole list for each text; the dollar signs around the field
                    // name belong to the template and remain in the expected message.
                    for (const auto& p : platzhalter) {
                        text = replaceAll(text, p.first, p.second);
                    }
                    // The value gets the display separator only here, so the table above stays
                    // independent of it.
                    erwarteFehler(pruefe(format, mitTrenner(werte[fall], trenner), info), SCHLUESSEL[fall], text);
                }
            }
        }
    }
}

// Whole numbers with a sign allowed: F and C are both 0, up to twelve digits, zero permitted. The
// texts are literal, so a mistake in the template table cannot hide behind the same mistake in the
// expectation.
TEST(FormatDefinitionZahl, GanzeZahlMitVorzeichen) {
    const FormatDefinitionZahl format(zahlEintrag(true, true, 12, 0, 0));
    const KonvertierungsInformation info = konvertierung(',');
    // "-123456789012" has thirteen characters but twelve digits and passes: the minus does not
    // count towards the digit limit. "10" shows that a trailing zero is not mistaken for a leading
    // one.
    for (const char* gueltig : {"-5", "0", "5", "123456789012", "-123456789012", "10"}) {
        SCOPED_TRACE(gueltig);
        erwarteGueltig(pruefe(format, gueltig, info));
    }
    // "+5" and "-0" produce the same sentence under different keys, as do "5,0" and "12a", so the
    // key has to be listed with the text. An empty value and one with a leading blank count as
    // invalid characters; the blank is not trimmed away.
    const struct {
        std::string wert;
        std::string schluessel;
        std::string text;
    } cases[] = {
        {"+5", "zahlMitPlus",
         "Feld '$4001503[1][2]$': Unzul\xC3\xA4ssiges Vorzeichen. Der Wert 0 sowie positive Werte m\xC3\xBCssen ohne "
         "Vorzeichen eingetragen werden."},
        {"5,0", "zahlHatDezimalTrenner", "Das Feld '$4001503[1][2]$' darf nur einen ganzzahligen Wert enthalten."},
        {"007", "zahlHatFuehrendeNullen",
         "Im Feld '$4001503[1][2]$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig."},
        {"-0", "zahlNullEnthaeltVorzeichen",
         "Feld '$4001503[1][2]$': Unzul\xC3\xA4ssiges Vorzeichen. Der Wert 0 sowie positive Werte m\xC3\xBCssen ohne "
         "Vorzeichen eingetragen werden."},
        {"1234567890123", "zahlZuvieleVorkommastellen",
         "Das Feld '$4001503[1][2]$' darf maximal 12 Stellen und ein negatives Vorzeichen enthalten."},
        {"12a", "zahlHatUngueltigeZeichen", "Das Feld '$4001503[1][2]$' darf nur einen ganzzahligen Wert enthalten."},
        {" 5", "zahlHatUngueltigeZeichen", "Das Feld '$4001503[1][2]$' darf nur einen ganzzahligen Wert enthalten."},
        {"", "zahlHatUngueltigeZeichen", "Das Feld '$4001503[1][2]$' darf nur einen ganzzahligen Wert enthalten."},
        {"--5", "zahlHatUngueltigeZeichen", "Das Feld '$4001503[1][2]$' darf nur einen ganzzahligen Wert enthalten."},
    };
    for (const auto& c : cases) {
        // Names the value in a failure message, since the loop runs through the same assertion
        // line for each row.
        SCOPED_TRACE(c.wert);
        erwarteFehler(pruefe(format, c.wert, info), c.schluessel, c.text);
    }
}

// Money amounts with exactly two decimals and no sign. The same format object is checked with
// different conversion information, which shows that the separators come with each check and are
// not fixed when the format is built.
TEST(FormatDefinitionZahl, GeldbetragMitCent) {
    const FormatDefinitionZahl format(zahlEintrag(false, true, 12, 2, 2, 1));
    const KonvertierungsInformation komma = konvertierung(',');
    erwarteGueltig(pruefe(format, "0,50", komma));
    // Zero is allowed in this entry, and its decimals are required like those of any other amount.
    erwarteGueltig(pruefe(format, "0,00", komma));
    // The text of id 34 with ',' filled in; it names "Punkte" as not allowed because the comma is
    // the valid separator.
    const std::string format34 =
        "Feld '$4001503[1][2]$': Geldbetr\xC3\xA4ge m\xC3\xBCssen vom Format '0,00' mit genau 2 Nachkommastellen "
        "sein. Leerzeichen oder Punkte sind nicht zul\xC3\xA4ssig.";
    erwarteFehler(pruefe(format, "3,5", komma), "zahlFalscheAnzahlNachkommastellen", format34);
    // Shares its text with "3,5" above but has its own key, since here the separator itself is
    // absent.
    erwarteFehler(pruefe(format, "3", komma), "zahlOhneDezimalTrenner", format34);
    erwarteFehler(pruefe(format, "-3,50", komma), "zahlMitVorzeichen",
                  "Feld '$4001503[1][2]$': Unzul\xC3\xA4ssiges Vorzeichen. Geldbetr\xC3\xA4ge m\xC3\xBCssen ohne "
                  "Vorzeichen eingetragen werden.");
    erwarteFehler(pruefe(format, "03,50", komma), "zahlHatFuehrendeNullen",
                  "Im Feld '$4001503[1][2]$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig.");

    // With the point as display separator only the point is accepted.
    const KonvertierungsInformation punkt = konvertierung(',', {{"DezimalTrenner", "."}});
    erwarteGueltig(pruefe(format, "3.50", punkt));
    // The comma is now an invalid character and not a wrong number of decimals. The message swaps
    // both parts: the sample reads '0.00' and the forbidden character is "Kommata".
    erwarteFehler(pruefe(format, "3,50", punkt), "zahlHatUngueltigeZeichen",
                  "Feld '$4001503[1][2]$': Geldbetr\xC3\xA4ge m\xC3\xBCssen vom Format '0.00' mit genau 2 "
                  "Nachkommastellen sein. Leerzeichen oder Kommata sind nicht zul\xC3\xA4ssig.");
    // Without a display separator the field's own is used.
    erwarteGueltig(pruefe(format, "3.50", konvertierung('.')));

    // Rofo wording and ISO-8859-15 for a data kind that is not UTF-8.
    PruefOptionen rofo;
    // The switch changes the wording only: value and key are those of the earlier check with
    // "-3,50".
    rofo.rofo = true;
    erwarteFehler(pruefe(format, "-3,50", komma, rofo), "zahlMitVorzeichen",
                  "Feld '$4001503[1][2]$': Unzul\xC3\xA4ssiges Vorzeichen. Geldbetr\xC3\xA4ge d\xC3\xBCrfen kein "
                  "Vorzeichen enthalten.");
    PruefOptionen iso;
    iso.utf8 = false;
    // In ISO-8859-15 each umlaut is a single byte, \xFC and \xE4, where the UTF-8 text above has
    // two.
    erwarteFehler(pruefe(format, "03,50", komma, iso), "zahlHatFuehrendeNullen",
                  "Im Feld '$4001503[1][2]$' sind f\xFChrende Nullen nicht zul\xE4ssig.");
}

// Zero is forbidden in each entry here. The wording depends on the sign setting: without a sign
// the value must be greater than 0, with a sign it must differ from 0, because negative values
// remain possible.
TEST(FormatDefinitionZahl, NullOhneErlaubnis) {
    const KonvertierungsInformation info = konvertierung(',');
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow,
    // and the 'e' of "er" is one.
    const std::string groesserNull =
        "Der im Feld '$4001503[1][2]$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F"
        "er als 0 sein.";
    // A money amount without sign: "-0" is a zero, not a sign error.
    erwarteFehler(pruefe(FormatDefinitionZahl(zahlEintrag(false, false, 12, 0, 0, 1)), "-0", info), "zahlIstNull",
                  groesserNull);
    // A plain number without sign: "-0" is a sign error.
    erwarteFehler(pruefe(FormatDefinitionZahl(zahlEintrag(false, false, 12, 0, 0)), "-0", info), "zahlMitVorzeichen",
                  "Feld '$4001503[1][2]$': Unzul\xC3\xA4ssiges Vorzeichen. Werte m\xC3\xBCssen ohne Vorzeichen "
                  "eingetragen werden.");
    // With a sign allowed "-0" would also violate the rule against a signed zero, but the
    // forbidden zero is reported first.
    erwarteFehler(pruefe(FormatDefinitionZahl(zahlEintrag(true, false, 12, 0, 0)), "-0", info), "zahlIstNull",
                  "Der im Feld '$4001503[1][2]$' eingegebene Wert muss ungleich 0 sein.");
    // Zero is recognized by value: "0,00" counts as zero just as "0" does.
    erwarteFehler(pruefe(FormatDefinitionZahl(zahlEintrag(false, false, 12, 2, 2, 1)), "0,00", info), "zahlIstNull",
                  groesserNull);
}

// Shows the limits at their edges, one value that just passes and one that just fails: the total
// number of digits, the maximum value and the range of decimals.
TEST(FormatDefinitionZahl, StellenGrenzeUndWertgrenzen) {
    const KonvertierungsInformation info = konvertierung(',');
    // Sixteen digits are too many even where the format allows more.
    const FormatDefinitionZahl frei(zahlEintrag(true, true, -1, -1, -1));
    erwarteGueltig(pruefe(frei, "123456789012345", info));
    // Ten digits before and five after the separator make exactly fifteen; minus and comma are not
    // counted.
    erwarteGueltig(pruefe(frei, "-1234567890,12345", info));
    erwarteFehler(pruefe(frei, "1234567890123456", info), "stelligkeitZuLang",
                  "Das Feld '$4001503[1][2]$' darf nur maximal 15 Stellen umfassen.");
    // Eleven and five digits make sixteen, so the limit covers both sides of the separator
    // together.
    erwarteFehler(pruefe(frei, "-12345678901,23456", info), "stelligkeitZuLang",
                  "Das Feld '$4001503[1][2]$' darf nur maximal 15 Stellen umfassen.");

    // Six digits are allowed although the maximum has five. Otherwise "100000" would fail on the
    // number of digits and never reach the comparison with the maximum.
    const FormatDefinitionZahl bis99999(zahlEintrag(false, true, 6, 0, 0, 0, "", "99999"));
    erwarteGueltig(pruefe(bis99999, "99999", info));
    erwarteFehler(pruefe(bis99999, "100000", info), "zahlZuGross",
                  "Der im Feld '$4001503[1][2]$' eingegebene Wert muss kleiner oder gleich 99999 sein.");
    // The bound is written with a point while the checked value has a comma, so the comparison
    // must not depend on the separator. The maximum itself is allowed.
    const FormatDefinitionZahl dezimal(zahlEintrag(false, true, 3, 6, 6, 0, "", "100.000000"));
    erwarteGueltig(pruefe(dezimal, "100,000000", info));
    // One millionth above the maximum has to be noticed, so the comparison must keep all six
    // decimals.
    EXPECT_EQ(1, pruefe(dezimal, "100,000001", info).ergebnis);

    // F = 2 and C = 3: two and three decimals pass, and one is rejected with a text that names
    // both ends of the range.
    const FormatDefinitionZahl zweiBisDrei(zahlEintrag(false, true, 12, 2, 3));
    erwarteGueltig(pruefe(zweiBisDrei, "1,23", info));
    erwarteGueltig(pruefe(zweiBisDrei, "1,234", info));
    erwarteFehler(pruefe(zweiBisDrei, "1,2", info), "zahlFalscheAnzahlNachkommastellen",
                  "Das Feld '$4001503[1][2]$' muss eine Zahl mit 2 bis 3 Nachkommastellen sein. Leerzeichen oder "
                  "Punkte sind nicht zul\xC3\xA4ssig.");
    // Zero digits before the separator: the integer part may be "0", not empty.
    erwarteGueltig(pruefe(zweiBisDrei, "0,25", info));
    EXPECT_EQ(1, pruefe(zweiBisDrei, ",25", info).ergebnis);
}

// With suppressed messages the value is still rejected; only the finding is left out. A caller
// that looks at the findings alone would take "12a" for valid, hence both are checked.
TEST(FormatDefinitionZahl, UnterdrueckteMeldung) {
    PruefOptionen still;
    still.unterdruecken = true;
    const Pruefung p = pruefe(FormatDefinitionZahl(zahlEintrag(false, true, 12, 0, 0)), "12a", konvertierung(), still);
    EXPECT_EQ(1, p.ergebnis);
    EXPECT_TRUE(p.befunde.empty());
}

// Covers what the format offers besides checking: its properties, the zero value, the conversion
// between separators and the comparison of two values.
TEST(FormatDefinitionZahl, EigenschaftenNullwertKonvertierungVergleich) {
    const FormatDefinitionZahl geld(zahlEintrag(false, true, 12, 2, 2, 1));
    // Built directly because zahlEintrag fixes these members. The distinct values 4 and 13 show
    // which two members feed MinLaenge and MaxLaenge; the -1 before each is not what gets
    // returned.
    const FormatDefinitionZahl ganz(MetaFormatZahlEintrag{true, false, true, -1, -1, -1, -1, 4, -1, 13, 0, "", ""});
    const FormatDefinitionZahl ohneCent(zahlEintrag(false, true, 12, 0, 0, 1));
    const FormatDefinitionZahl bisDrei(zahlEintrag(false, true, 12, -1, 3));

    // The type name follows from the money flag and F: money with F = 2, money with F = 0, and
    // otherwise a plain number. any_cast throws if the stored type differs, so the casts also fix
    // the type of each property.
    EXPECT_EQ("GeldBetragMitCent", boost::any_cast<std::string>(geld.getWert("Feldtyp")));
    EXPECT_EQ("GeldBetragOhneCent", boost::any_cast<std::string>(ohneCent.getWert("Feldtyp")));
    EXPECT_EQ("Zahl", boost::any_cast<std::string>(ganz.getWert("Feldtyp")));
    EXPECT_EQ(0, geld.getFormatTyp());
    EXPECT_EQ(12, boost::any_cast<int>(geld.getWert("Vorkommastellen")));
    // An open number of digits before the separator is answered with an empty any, not with -1.
    EXPECT_TRUE(ganz.getWert("Vorkommastellen").empty());
    EXPECT_EQ(2, boost::any_cast<int>(geld.getWert("Nachkommastellen")));
    // Open decimals are treated differently from the open digits before the separator: F = -1 and
    // C = -1 are both answered with an int 0.
    EXPECT_EQ(0, boost::any_cast<int>(ganz.getWert("Nachkommastellen")));
    EXPECT_EQ(0, boost::any_cast<int>(ganz.getWert("MaxNachkommastellen")));
    EXPECT_EQ(3, boost::any_cast<int>(bisDrei.getWert("MaxNachkommastellen")));
    EXPECT_EQ(4, boost::any_cast<int>(ganz.getWert("MinLaenge")));
    EXPECT_EQ(13, boost::any_cast<int>(ganz.getWert("MaxLaenge")));
    EXPECT_TRUE(boost::any_cast<bool>(ganz.getWert("Vorzeichen")));
    EXPECT_FALSE(boost::any_cast<bool>(ganz.getWert("NullErlaubt")));
    EXPECT_TRUE(boost::any_cast<bool>(ganz.getWert("FuehrendeNullen")));
    // Properties that a number format does not have give an empty any instead of an error.
    EXPECT_TRUE(geld.getWert("Muster").empty());
    EXPECT_TRUE(geld.getWert("WertWahr").empty());

    FakeMetaView meta;
    // The zero value has as many decimals as F demands, and the field's own ',' applies as long as
    // the display information names no separator.
    EXPECT_EQ("0,00", geld.getNullwert(meta, DarstellungsInformation()));
    EXPECT_EQ("0", ganz.getNullwert(meta, DarstellungsInformation()));
    DarstellungsInformation punkt;
    punkt.setWert("DezimalTrenner", ".");
    EXPECT_EQ("0.00", geld.getNullwert(meta, punkt));

    const KonvertierungsInformation mitPunkt = konvertierung(',', {{"DezimalTrenner", "."}});
    // The flag gives the direction: true goes from the field's separator to the display separator,
    // false goes back. Only the separator is exchanged; the value has one decimal where this
    // format demands two and is neither padded nor rejected.
    EXPECT_EQ("1234.5", geld.konvertiere("1234,5", mitPunkt, true, nullptr));
    EXPECT_EQ("1234,5", geld.konvertiere("1234.5", mitPunkt, false, nullptr));
    // Without a display separator both sides use the same character, so nothing changes.
    EXPECT_EQ("1234,5", geld.konvertiere("1234,5", konvertierung(','), true, nullptr));
    EXPECT_EQ("", geld.konvertiere("", mitPunkt, true, nullptr));

    // The comparison is numeric. As text "2,5" would come after "10", because '2' is greater than
    // '1'.
    EXPECT_EQ(-1, geld.vergleiche("2,5", "10"));
    EXPECT_EQ(1, geld.vergleiche("10", "2,5"));
    // Both separators are understood, even mixed within one call, and trailing zeros do not
    // matter.
    EXPECT_EQ(0, geld.vergleiche("1.0", "1,00"));
    // Comparing does not check the format: a negative value is ordered correctly although this
    // entry allows no sign.
    EXPECT_EQ(-1, geld.vergleiche("-3", "0"));
}

// Two things are shown together: the patterns are shared between formats, and several threads that
// need a pattern for the first time cause it to be compiled only once.
TEST(FormatDefinitionZahl, MusterWerdenEinmalKompiliertAuchBeiGleichzeitigerErsterPruefung) {
    // A format whose patterns no other test uses: F = 4, C = 5, A = 7.
    const FormatDefinitionZahl format(zahlEintrag(false, true, 7, 4, 5));
    const KonvertierungsInformation info = konvertierung(',');
    // The shared patterns are compiled first, so that only this format's own
    // pattern of its decimals remains (its integer part is tested by hand).
    pruefe(FormatDefinitionZahl(zahlEintrag(false, true, -1, -1, -1)), "1", info);
    // The count depends on what has run before, so only the growth from here on is meaningful.
    // Another test that used F = 4 and C = 5 earlier would have the pattern compiled already and
    // bring the growth down to 0.
    const std::size_t vorher = getCachedRegexCompileCount();
    const int threads = 4;
    std::atomic<int> bereit{0};
    std::atomic<int> gueltig{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        // The lambda captures by reference, which is sound because the threads are joined before
        // the captured locals go out of scope.
        pool.emplace_back([&] {
            ++bereit;
            // A start barrier: each thread reports in and then spins until all four are there, so
            // that their first checks overlap. Without it the first thread could finish before the
            // last one starts, and the simultaneous first use would not be tested.
            while (bereit.load() < threads) {
            }
            for (int j = 0; j < 20; ++j) {
                // Four digits before the separator fit A = 7 and five decimals fit the range of 4
                // to 5, so each check has to succeed. Successes are only counted here and judged
                // after the join.
                if (pruefe(format, "1234,56789", info).ergebnis == 0) {
                    ++gueltig;
                }
            }
        });
    }
    // Must come before the counters are read, and a std::thread that is destroyed while still
    // joinable ends the program.
    for (auto& t : pool) {
        t.join();
    }
    // Four threads with twenty checks each give 80; a smaller number means that a check failed
    // while the pattern was being set up.
    EXPECT_EQ(threads * 20, gueltig.load());
    // The decimals range, once.
    EXPECT_EQ(vorher + 1, getCachedRegexCompileCount());
}

/*
 * Checks how string definitions validate, describe, convert and compare values in three forms:
 * free text, closed enumeration and open enumeration. The builders in the anonymous namespace
 * produce metadata records, a definition is constructed from such a record, and helpers run a
 * value through check and compare the outcome with the expected key and text. A conversion setup
 * passed along with the value decides whether a closed enumeration works on codes or on display
 * texts. The constant tables belong together by position, so a change to one has to be matched in
 * the others.
 */
#include "tamrinrules/formats/FormatDefinitionString.h"

#include "FormatTestHilfen.h"

#include "tamrinrules/formats/Regex.h"

#include <boost/any.hpp>

#include <stdexcept>

using namespace formattest;

namespace {

// A length of -1 means no limit, and an empty pattern or message counts as not set. The fixed 1
// and 999 are the lengths that getMinLaenge and getMaxLaenge answer; checks use the first two
// entries instead. The last flag is what isNoValueValidation returns.
MetaFormatStringEintrag textEintrag(int minLaenge, int maxLaenge, const char* muster = "", const char* fehlertext = "",
                                    bool zeilenumbruch = false) {
    return MetaFormatStringEintrag{minLaenge, maxLaenge, 1, 999, muster, fehlertext, zeilenumbruch, false};
}

// nullptr ends the list, since the record is given no count. Position links the tables: "04" is
// entry 1 here and belongs to "Personengesellschaft", entry 1 of the display texts.
const char* const WERTE[] = {"01", "04", nullptr};
const char* const OBERFLAECHE[] = {"Einzelunternehmen", "Personengesellschaft", nullptr};
const char* const KATEGORIEN[] = {"Rechtsformgruppe", "Kurz", nullptr};
// One row per list value and no terminator, so the size follows from two values times two
// categories. The row for "04" starts at index 1 * 2 and holds "2" and "PG".
const char* const KATEGORIE_WERTE[] = {"1", "EU", "2", "PG"};
const char* const ENUM_FEHLER = "Im Feld $Feld$ ist $Feld.Wert$ keine Rechtsform.";

MetaFormatEnumerationEintrag enumEintrag(const char* fehlertext, bool mitOberflaeche) {
    return MetaFormatEnumerationEintrag{fehlertext, WERTE,           mitOberflaeche ? OBERFLAECHE : nullptr,
                                        KATEGORIEN, KATEGORIE_WERTE, "S"};
}

const std::string ZU_LANG5 = "Das Feld '$4001503[1][2]$' darf maximal 5 Zeichen enthalten.";
const std::string UMLAUTE = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96";  // äöüÄÖ, ten bytes

}  // namespace

// Both limits are inclusive, and the unit is characters for valid UTF-8 and bytes otherwise.
// Values lie on a limit and one step past it, so an off-by-one change shows up here.
TEST(FormatDefinitionString, Laengen) {
    const FormatDefinitionString bisFuenf(textEintrag(-1, 5));
    const FormatDefinitionString abZwei(textEintrag(2, -1));
    const KonvertierungsInformation info = konvertierung();
    erwarteGueltig(pruefe(bisFuenf, "", info));
    erwarteGueltig(pruefe(bisFuenf, "abcde", info));
    erwarteFehler(pruefe(bisFuenf, "abcdef", info), "stringZuLang", ZU_LANG5);
    // Five umlauts are five characters in UTF-8 mode and ten bytes otherwise.
    erwarteGueltig(pruefe(bisFuenf, UMLAUTE, info));
    PruefOptionen iso;
    iso.utf8 = false;
    erwarteFehler(pruefe(bisFuenf, UMLAUTE, info, iso), "stringZuLang", ZU_LANG5);
    // A text with an invalid sequence is measured in bytes: four characters
    // would pass, seven bytes do not.
    erwarteFehler(pruefe(bisFuenf, "\xC3\xA4\xC3\xB6\xC3\xBC\xFF", info), "stringZuLang", ZU_LANG5);
    // The same seven bytes with the invalid one further inside: the fallback to bytes does not
    // depend on where the sequence breaks.
    erwarteFehler(pruefe(bisFuenf, "\xC3\xA4\xC3\xB6\xFF\xC3\xBC", info), "stringZuLang", ZU_LANG5);

    erwarteFehler(pruefe(abZwei, "a", info), "stringZuKurz",
                  "Das Feld '$4001503[1][2]$' muss mindestens 2 Zeichen enthalten.");
    erwarteGueltig(pruefe(abZwei, "ab", info));
    for (int minimum : {0, -1}) {
        SCOPED_TRACE(minimum);
        erwarteGueltig(pruefe(FormatDefinitionString(textEintrag(minimum, -1)), "", info));
    }
    // A maximum of 0 checks nothing either.
    erwarteGueltig(pruefe(FormatDefinitionString(textEintrag(-1, 0)), "abcdef", info));
}

// A value can break several rules at once, so the cases fix which one is reported: a pattern
// mismatch comes ahead of the line break.
TEST(FormatDefinitionString, ZeilenumbruecheUndMuster) {
    const KonvertierungsInformation info = konvertierung();
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // escape before it.
    const std::string newline =
        "Das Feld '$4001503[1][2]$' darf keine Zeilenumbr\xC3\xBC"
        "che enthalten.";
    const FormatDefinitionString ohne(textEintrag(-1, 99));
    erwarteFehler(pruefe(ohne, "a\nb", info), "stringMitNewline", newline);
    erwarteFehler(pruefe(ohne, "a\rb", info), "stringMitNewline", newline);
    // Behind other characters and an invalid sequence as well.
    erwarteFehler(pruefe(ohne, UMLAUTE + "\xFF\nb", info), "stringMitNewline", newline);
    erwarteGueltig(pruefe(FormatDefinitionString(textEintrag(-1, 99, "", "", true)), "a\nb", info));

    // With a maximum of 3, "a\nb" and "AB1" are short enough and fail because of the pattern,
    // while "ABCD" matches the pattern and fails by its length alone.
    const FormatDefinitionString muster(
        textEintrag(-1, 3, "[A-Z]+",
                    "Das Feld $Feld$ enth\xC3\xA4lt '$Feld.Wert$', erlaubt sind Gro\xC3\x9F"
                    "buchstaben."));
    erwarteGueltig(pruefe(muster, "ABC", info));
    // The pattern failure wins over the line break; the value is inserted as it came.
    erwarteFehler(pruefe(muster, "a\nb", info), "stringFalschesMuster",
                  "Das Feld $4001503[1][2]$ enth\xC3\xA4lt 'a\nb', erlaubt sind Gro\xC3\x9F"
                  "buchstaben.");
    // A value that matches still has its length checked.
    erwarteFehler(pruefe(muster, "ABCD", info), "stringZuLang",
                  "Das Feld '$4001503[1][2]$' darf maximal 3 Zeichen enthalten.");
    // The pattern covers the whole value.
    EXPECT_EQ(1, pruefe(muster, "AB1", info).ergebnis);

    // In UTF-8 mode a dot is one character, otherwise one byte.
    const FormatDefinitionString einZeichen(textEintrag(-1, -1, ".", "falsch"));
    erwarteGueltig(pruefe(einZeichen, "\xC3\xA4", info));
    PruefOptionen iso;
    iso.utf8 = false;
    EXPECT_EQ(1, pruefe(einZeichen, "\xC3\xA4", info, iso).ergebnis);
}

TEST(FormatDefinitionString, MusterWirdEinmalKompiliertUndEinUngueltigesWirftBeiJederPruefung) {
    const KonvertierungsInformation info = konvertierung();
    const FormatDefinitionString format(textEintrag(-1, -1, "[0-9]{3}x", "falsch"));
    // Read after construction, so a difference of 1 shows that the constructor compiled nothing
    // and that five checks shared one compile. The counter may already have advanced in earlier
    // tests, hence the difference.
    const std::size_t vorher = getCachedRegexCompileCount();
    for (int i = 0; i < 5; ++i) {
        erwarteGueltig(pruefe(format, "123x", info));
    }
    EXPECT_EQ(vorher + 1, getCachedRegexCompileCount());

    // The closing bracket is missing. Construction still succeeds, and the error surfaces as an
    // exception from check.
    const FormatDefinitionString kaputt(textEintrag(-1, -1, "[0-9", "falsch"));
    // The second round shows that a failed compile is not remembered as a pattern that passes.
    for (int i = 0; i < 2; ++i) {
        testsupport::MapDaten daten;
        testsupport::RecordingErgebnis ergebnis;
        FormatPruefKontext kontext("1", &testFeld(), &ergebnis, false, &info, nullptr, nullptr, &daten, false, true);
        try {
            kaputt.check(kontext, nullptr);
            // Without this line a check that returns normally would go unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Pattern [0-9 nicht valide", e.what());
        }
        EXPECT_TRUE(ergebnis.getBefunde().empty());
    }
}

// Membership is tested against one list at a time: codes normally, display texts when the switch
// is on and such texts exist. A code therefore fails in conversion mode, and a display text fails
// outside it.
TEST(FormatDefinitionString, GeschlosseneEnumeration) {
    const FormatDefinitionString format(enumEintrag(ENUM_FEHLER, true));
    const KonvertierungsInformation ohneUmwandlung = konvertierung();
    const KonvertierungsInformation mitUmwandlung = konvertierung(',', {{"KonvertiereEnumerationen", "j"}});

    erwarteGueltig(pruefe(format, "04", ohneUmwandlung));
    // The record's own text replaces the general message. $Feld$ becomes the field's number with
    // its indices, still between dollar signs, and $Feld.Wert$ becomes the bare value.
    erwarteFehler(pruefe(format, "02", ohneUmwandlung), "stringFalschesMuster",
                  "Im Feld $4001503[1][2]$ ist 02 keine Rechtsform.");
    // With conversion switched on the display texts are the list.
    erwarteGueltig(pruefe(format, "Einzelunternehmen", mitUmwandlung));
    EXPECT_EQ(1, pruefe(format, "01", mitUmwandlung).ergebnis);
    EXPECT_EQ(1, pruefe(format, "Einzelunternehmen", ohneUmwandlung).ergebnis);
    // Without display texts conversion changes nothing.
    const FormatDefinitionString ohneOberflaeche(enumEintrag(ENUM_FEHLER, false));
    erwarteGueltig(pruefe(ohneOberflaeche, "01", mitUmwandlung));

    // Without a text of its own the enumeration reports the general message.
    const FormatDefinitionString allgemein(enumEintrag("", false));
    erwarteFehler(pruefe(allgemein, "9", ohneUmwandlung), "stringFalschesMuster",
                  "Das Feld '$4001503[1][2]$' enth\xC3\xA4lt einen ung\xC3\xBCltigen Wert.");
    PruefOptionen iso;
    iso.utf8 = false;
    // The general message follows the encoding of the data: ä is the single byte E4 and ü is FC,
    // where UTF-8 needs two bytes for either.
    erwarteFehler(pruefe(allgemein, "9", ohneUmwandlung, iso), "stringFalschesMuster",
                  "Das Feld '$4001503[1][2]$' enth\xE4lt einen ung\xFCltigen Wert.");
    EXPECT_EQ(ENUM_FEHLER, format.getFehlertext(false, true));
    EXPECT_EQ("Das Feld '$Feld$' enth\xE4lt einen ung\xFCltigen Wert.", allgemein.getFehlertext(false));

    // The third argument gives the direction: true turns a code into its display text, false turns
    // the text back. "04" is entry 1 and maps to entry 1 of the texts; "07" is not in the list and
    // comes back as it was.
    EXPECT_EQ("Personengesellschaft", format.konvertiere("04", mitUmwandlung, true, nullptr));
    EXPECT_EQ("04", format.konvertiere("Personengesellschaft", mitUmwandlung, false, nullptr));
    EXPECT_EQ("07", format.konvertiere("07", mitUmwandlung, true, nullptr));
    EXPECT_EQ("04", format.konvertiere("04", ohneUmwandlung, true, nullptr));
    // A caller keeps the value as it is only where no value can change.
    EXPECT_FALSE(format.konvertiertUnveraendert(mitUmwandlung, false));
    EXPECT_FALSE(format.konvertiertUnveraendert(mitUmwandlung, true));
    EXPECT_TRUE(format.konvertiertUnveraendert(ohneUmwandlung, false));
    EXPECT_TRUE(ohneOberflaeche.konvertiertUnveraendert(mitUmwandlung, false));

    ASSERT_TRUE(format.hasCategoryValues("04"));
    EXPECT_EQ((std::map<std::string, std::string>{{"Rechtsformgruppe", "2"}, {"Kurz", "PG"}}),
              format.getCategoryValues("04"));
    EXPECT_FALSE(format.hasCategoryValues("02"));
}

// Suggestions do not restrict the input: "Hamburg" is not among them and passes. The maximum is
// inclusive, so 50 characters pass and 51 fail.
TEST(FormatDefinitionString, OffeneEnumerationPrueftNurDieLaenge) {
    const char* const vorschlaege[] = {"Berlin", "Bonn", nullptr};
    const FormatDefinitionString format(MetaFormatOffeneEnumerationEintrag{50, vorschlaege});
    const KonvertierungsInformation info = konvertierung();
    erwarteGueltig(pruefe(format, "Hamburg", info));
    erwarteGueltig(pruefe(format, std::string(50, 'x'), info));
    erwarteFehler(pruefe(format, std::string(51, 'x'), info), "stringZuLang",
                  "Das Feld '$4001503[1][2]$' darf maximal 50 Zeichen enthalten.");
    EXPECT_EQ(-1, format.getMinLaenge());
    EXPECT_EQ(50, format.getMaxLaenge());
    // Open values compare as texts, not by list position.
    EXPECT_EQ(1, format.vergleiche("Bonn", "Berlin"));
}

// Properties are looked up by name and returned as boost::any. An empty one means that the
// property does not apply or is not set. any_cast throws on a different type, so the casts also
// fix the type a caller must request.
TEST(FormatDefinitionString, EigenschaftenDerDreiArten) {
    // Checked limits (-1 and 999) differ from the reported lengths (6 and 6), so mixing up the two
    // pairs would show below.
    const FormatDefinitionString text(MetaFormatStringEintrag{-1, 999, 6, 6, "[0-9]*", "Fehler im $Feld$", true, true});
    const FormatDefinitionString textOhneMuster(textEintrag(3, 10));
    const FormatDefinitionString geschlossen(enumEintrag(ENUM_FEHLER, true));
    const FormatDefinitionString geschlossenOhneText(enumEintrag("", false));
    const char* const vorschlaege[] = {"a", nullptr};
    const FormatDefinitionString offen(MetaFormatOffeneEnumerationEintrag{50, vorschlaege});

    EXPECT_EQ("String", boost::any_cast<std::string>(text.getWert("Feldtyp")));
    EXPECT_EQ("Enumeration", boost::any_cast<std::string>(geschlossen.getWert("Feldtyp")));
    EXPECT_EQ("NichtAbgeschlosseneEnumeration", boost::any_cast<std::string>(offen.getWert("Feldtyp")));
    for (const IFormatDefinition* f : std::vector<const IFormatDefinition*>{&text, &geschlossen, &offen}) {
        EXPECT_EQ(1, f->getFormatTyp());
        EXPECT_EQ("", f->getNullwert(FakeMetaView(), DarstellungsInformation()));
        EXPECT_TRUE(f->getWert("Vorkommastellen").empty());
        EXPECT_TRUE(f->getWert("feldtyp").empty());  // keys are case-sensitive
    }

    // An unset minimum is reported as the long 1; a set one as an int.
    EXPECT_EQ(1L, boost::any_cast<long>(text.getWert("MinLaenge")));
    EXPECT_EQ(3, boost::any_cast<int>(textOhneMuster.getWert("MinLaenge")));
    EXPECT_EQ(1, boost::any_cast<int>(geschlossen.getWert("MinLaenge")));
    EXPECT_EQ(1, boost::any_cast<int>(offen.getWert("MinLaenge")));
    EXPECT_EQ(999, boost::any_cast<int>(text.getWert("MaxLaenge")));
    EXPECT_EQ(-1, boost::any_cast<int>(geschlossen.getWert("MaxLaenge")));
    EXPECT_EQ(50, boost::any_cast<int>(offen.getWert("MaxLaenge")));
    // The reported lengths of the record are what the metadata answers.
    EXPECT_EQ(6, text.getMinLaenge());
    EXPECT_EQ(6, text.getMaxLaenge());

    EXPECT_EQ("[0-9]*", boost::any_cast<std::string>(text.getWert("Muster")));
    EXPECT_TRUE(textOhneMuster.getWert("Muster").empty());
    EXPECT_TRUE(geschlossen.getWert("Muster").empty());
    EXPECT_EQ("Fehler im $Feld$", boost::any_cast<std::string>(text.getWert("Fehlertext")));
    EXPECT_TRUE(textOhneMuster.getWert("Fehlertext").empty());
    // Unlike free text, a closed enumeration without its own message answers an empty string, so
    // empty() on the result does not reveal that the text is missing.
    EXPECT_EQ("", boost::any_cast<std::string>(geschlossenOhneText.getWert("Fehlertext")));
    EXPECT_TRUE(offen.getWert("Fehlertext").empty());
    EXPECT_TRUE(boost::any_cast<bool>(text.getWert("Zeilenumbruch")));
    EXPECT_TRUE(geschlossen.getWert("Zeilenumbruch").empty());
    EXPECT_TRUE(boost::any_cast<bool>(text.getWert("NoValueValidation")));
    EXPECT_TRUE(text.isNoValueValidation());
    EXPECT_FALSE(boost::any_cast<bool>(geschlossen.getWert("NoValueValidation")));
    EXPECT_FALSE(boost::any_cast<bool>(offen.getWert("NoValueValidation")));

    EXPECT_TRUE(text.getWert("EnumerationWerte").empty());
    EXPECT_EQ((std::vector<std::string>{"01", "04"}),
              boost::any_cast<std::vector<std::string>>(geschlossen.getWert("EnumerationWerte")));
    EXPECT_EQ((std::vector<std::string>{"a"}),
              boost::any_cast<std::vector<std::string>>(offen.getWert("EnumerationWerte")));
    EXPECT_EQ((std::vector<std::string>{"Einzelunternehmen", "Personengesellschaft"}),
              boost::any_cast<std::vector<std::string>>(geschlossen.getWert("EnumerationOberflaechenwerte")));
    // Missing display texts give an empty vector for a closed enumeration, but no value at all for
    // an open one.
    EXPECT_TRUE(
        boost::any_cast<std::vector<std::string>>(geschlossenOhneText.getWert("EnumerationOberflaechenwerte")).empty());
    EXPECT_TRUE(offen.getWert("EnumerationOberflaechenwerte").empty());
    EXPECT_EQ(2u,
              boost::any_cast<FormatDefinitionString::KategorieWerte>(geschlossen.getWert("EnumerationCategoryValues"))
                  .size());
    EXPECT_TRUE(text.getWert("EnumerationCategoryValues").empty());
    EXPECT_EQ("S", boost::any_cast<std::string>(geschlossen.getWert("SValue")));
    EXPECT_EQ("", boost::any_cast<std::string>(text.getWert("SValue")));
    EXPECT_EQ("", boost::any_cast<std::string>(offen.getWert("SValue")));
}

TEST(FormatDefinitionString, Vergleiche) {
    // Ordered by list position: "04" at 1 comes after "01" at 0. "99" and "98" are both outside
    // the list and therefore rank equal.
    const FormatDefinitionString geschlossen(enumEintrag(ENUM_FEHLER, false));
    const FormatDefinitionString text(textEintrag(-1, -1));
    const struct {
        const IFormatDefinition* format;
        std::string a;
        std::string b;
        int erwartet;
    } cases[] = {
        {&geschlossen, "04", "01", 1},
        {&geschlossen, "01", "04", -1},
        {&geschlossen, "04", "04", 0},
        {&geschlossen, "99", "04", 1},  // a value outside the list sorts last
        {&geschlossen, "99", "98", 0},
        {&text, "abc", "ABD", -1},
        {&text, "ABD", "abc", 1},
        {&text, "abc", "ABC", 0},
        {&text, "ab", "abc", -1},
        {&text, "", "", 0},
        // Bytes compare as signed 8-bit numbers, so a UTF-8 umlaut sorts before ASCII.
        {&text, "\xC3\xA4", "a", -1},
    };
    // Free text ignores case, and a prefix sorts before the longer text. In the umlaut row, byte
    // C3 is -61 as a signed number and "a" is 97, which gives -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(c.erwartet, c.format->vergleiche(c.a, c.b));
    }
}

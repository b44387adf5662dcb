/*
 * Checks how a value is carried from a source field to a target field, both through the query
 * wertTransformationAbfrage and through the single functions behind it. The source's Feldtyp
 * chooses the transformation object, the kind chooses the operation, and the target's properties
 * shape the resulting text. Tests that need fields build fresh FakeMetaFeld objects, whose target
 * side records the values it was asked to check and rejects those listed in ungueltig. Failures
 * are compared by their full message, so the wording is part of what is tested.
 */
#include "tamrinrules/meta/WertTransformation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeMetaFeld.h"

using namespace tamrinrules_37_0;
using metatest::FakeMetaFeld;

namespace {

// Packs the arguments in the order the query expects: value, target, kind, parameter, flag.
// boost::any matches the exact stored type, which is why the target is first converted to const
// IMetaFeld*; an any holding a FakeMetaFeld pointer is refused, as the failure test shows.
std::string abfrage(const FakeMetaFeld& quelle, const FakeMetaFeld& ziel, const std::string& wert,
                    const std::string& art, const std::string& parameter = "", bool negativAufNull = false) {
    const IMetaFeld* zielFeld = &ziel;
    return wertTransformationAbfrage(quelle, {boost::any(wert), boost::any(zielFeld), boost::any(art),
                                              boost::any(parameter), boost::any(negativAufNull)});
}

// Returns the message of the thrown runtime_error, or "no exception", so a call that doesn't throw
// shows up as a plain text mismatch. Exceptions of other types pass through and fail the test by
// themselves.
template <typename F>
std::string fehlertext(F aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(WertTransformationTest, KuerzeNachkommaNullenCutsOnlyTrailingZerosDownToTheMinimum) {
    struct Fall {
        const char* zahl;
        int mindestStellen;
        const char* erwartet;
    };
    // With minimum 2, "12,5000" loses two zeros and gives "12,50". With minimum 0, "7,0000" loses
    // its separator too, and so does "8,". The minimum never pads: "2,10" stays as it is with
    // minimum 5. Zeros before a separator, or in a number without one, as in "100", are not
    // touched. Comma and point are both accepted.
    const Fall faelle[] = {
        {"12,5000", 2, "12,50"}, {"12,5000", 0, "12,5"}, {"7,0000", 0, "7"},  {"100", 2, "100"}, {"100", 0, "100"},
        {"0,50", 2, "0,50"},     {"-3.000", 1, "-3.0"},  {"2,10", 5, "2,10"}, {"8,", 0, "8"},    {"", 0, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.zahl << " " << f.mindestStellen);
        EXPECT_EQ(f.erwartet, kuerzeNachkommaNullen(f.zahl, f.mindestStellen));
    }
}

TEST(WertTransformationTest, KindNamesAreFoundWithoutRegardToCase) {
    struct Fall {
        const char* text;
        int art;
    };
    // An empty name counts as NONE, so leaving the kind out is not an error.
    const Fall faelle[] = {
        {"runden", Konvertierungsart::RUNDEN},
        {"", Konvertierungsart::NONE},
        {"None", Konvertierungsart::NONE},
        {"Abrunden_und_Vorzeichen_Wechsel", Konvertierungsart::ABRUNDEN_UND_VORZEICHEN_WECHSEL},
        {"folge_jahr", Konvertierungsart::FOLGE_JAHR},
        {"KONSTANTE_ZUORDNUNG", Konvertierungsart::KONSTANTE_ZUORDNUNG},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(f.art, toKonvertierungsart(f.text));
    }
    // Runs every number from 0 to 11 to its name and back, so a name that is missing, duplicated
    // or attached to another number fails here.
    for (int art = 0; art <= 11; ++art) {
        SCOPED_TRACE(art);
        EXPECT_EQ(art, toKonvertierungsart(konvertierungsartName(art)));
    }
    EXPECT_EQ("Die Konvertierungsart 'RUND' wird nicht unterstuetzt.", fehlertext([] { toKonvertierungsart("RUND"); }));
    // The trailing blank is not trimmed before the lookup, and the message quotes the text exactly
    // as it was passed.
    EXPECT_EQ("Die Konvertierungsart 'RUNDEN ' wird nicht unterstuetzt.",
              fehlertext([] { toKonvertierungsart("RUNDEN "); }));
    // The values next to both ends of the valid range 0 to 11.
    for (int art : {-1, 12}) {
        SCOPED_TRACE(art);
        EXPECT_EQ("Unbekannte KovnertierungsArt.", fehlertext([art] { konvertierungsartName(art); }));
    }
}

TEST(WertTransformationTest, TheFieldTypeChoosesTheTransformationAndItsKinds) {
    using K = Konvertierungsart;
    struct Fall {
        const char* feldtyp;
        std::set<int> arten;
    };
    // Whole sets are compared, so a kind added to a transformation fails here just as a removed
    // one does.
    const Fall faelle[] = {
        {"String", {K::NONE, K::KONSTANTE_ZUORDNUNG, K::TRUNCATE}},
        {"NichtAbgeschlosseneEnumeration", {K::NONE, K::KONSTANTE_ZUORDNUNG, K::TRUNCATE}},
        {"GeldBetragMitCent",
         {K::NONE, K::ABRUNDEN, K::ABRUNDEN_UND_VORZEICHEN_WECHSEL, K::AUFRUNDEN, K::AUFRUNDEN_UND_VORZEICHEN_WECHSEL,
          K::RUNDEN, K::RUNDEN_UND_VORZEICHEN_WECHSEL, K::VORZEICHEN_WECHSEL}},
        {"Datum", {K::NONE, K::FOLGE_JAHR, K::KONSTANTE_ZUORDNUNG}},
        // Derived from the date transformation, with a set of its own.
        {"DatumBereich", {K::NONE, K::KONSTANTE_ZUORDNUNG}},
        {"JaNein", {K::NONE, K::KONSTANTE_ZUORDNUNG}},
        {"Enumeration", {K::NONE, K::KONSTANTE_ZUORDNUNG, K::WERTE_ZUORDNUNG}},
        {"IDNr", {K::NONE, K::KONSTANTE_ZUORDNUNG}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feldtyp);
        EXPECT_EQ(f.arten, getWertTransformation(f.feldtyp).getUnterstuetzteKonvertierungsarten());
    }
    // Addresses are compared: the number types share one object, while date and date range have
    // separate ones even though one derives from the other. Type names, unlike the names of kinds,
    // are matched with regard to case, so "zahl" is unknown.
    EXPECT_EQ(&getWertTransformation("Zahl"), &getWertTransformation("GeldBetragOhneCent"));
    EXPECT_NE(&getWertTransformation("Datum"), &getWertTransformation("DatumBereich"));
    EXPECT_EQ("Der Feldtyp 'zahl' wird nicht unterstuetzt.", fehlertext([] { getWertTransformation("zahl"); }));
}

TEST(WertTransformationTest, NumbersAreRoundedAndNegatedWithTheTargetsPlacesAndSeparator) {
    struct Fall {
        const char* art;
        const char* wert;
        const char* zielTyp;
        // The lowest number of places in the result: 2 turns "12" into "12,00", while 0 lets
        // "12,300" shrink to "-12,3" after the change of sign.
        int nachkommastellen;
        int maxNachkommastellen;
        char zielTrenner;
        // Turns a negative result into zero. It looks at the value after the change of sign: 5
        // becomes -5 and then "0,00", while -5 becomes 5 and stays "5,00".
        bool negativAufNull;
        const char* erwartet;
    };
    // Halves are rounded away from zero, so 2,5 gives 3 and -2,5 gives -3. ABRUNDEN goes towards
    // the smaller number (-2,5 to -3) and AUFRUNDEN towards the larger (-2,5 to -2), not towards
    // or away from zero. A combined kind rounds first and then changes the sign: 2,1 is rounded up
    // to 3 and becomes "-3,00"; the other order would give -2.
    const Fall faelle[] = {
        {"RUNDEN", "2,5", "GeldBetragMitCent", 2, 2, ',', false, "3,00"},
        {"RUNDEN", "-2,5", "GeldBetragMitCent", 2, 2, ',', false, "-3,00"},
        {"ABRUNDEN", "-2,5", "GeldBetragMitCent", 2, 2, ',', false, "-3,00"},
        {"AUFRUNDEN", "-2,5", "GeldBetragMitCent", 2, 2, ',', false, "-2,00"},
        {"AUFRUNDEN", "2,1", "Zahl", 0, 0, ',', false, "3"},
        {"AUFRUNDEN_UND_VORZEICHEN_WECHSEL", "2,1", "GeldBetragMitCent", 2, 2, ',', false, "-3,00"},
        {"ABRUNDEN_UND_VORZEICHEN_WECHSEL", "2,9", "GeldBetragMitCent", 2, 2, ',', false, "-2,00"},
        {"RUNDEN_UND_VORZEICHEN_WECHSEL", "5", "GeldBetragMitCent", 2, 2, ',', true, "0,00"},
        {"RUNDEN_UND_VORZEICHEN_WECHSEL", "-5", "GeldBetragMitCent", 2, 2, ',', true, "5,00"},
        {"VORZEICHEN_WECHSEL", "12,340", "Zahl", 0, 2, ',', false, "-12,34"},
        {"VORZEICHEN_WECHSEL", "12,300", "Zahl", 0, 2, ',', false, "-12,3"},
        {"VORZEICHEN_WECHSEL", "5", "Zahl", 0, 2, ',', false, "-5"},
        {"VORZEICHEN_WECHSEL", "-4,5", "GeldBetragMitCent", 2, 2, ',', false, "4,50"},
        {"VORZEICHEN_WECHSEL", "4,5", "Zahl", 0, 2, ',', true, "0"},
        {"NONE", "12,5", "GeldBetragMitCent", 2, 2, ',', false, "12,50"},
        {"NONE", "12", "GeldBetragMitCent", 2, 2, ',', false, "12,00"},
        {"NONE", "12", "GeldBetragOhneCent", 0, 0, ',', false, "12"},
        {"NONE", "12,5", "GeldBetragMitCent", 2, 2, '.', false, "12.50"},
        {"RUNDEN", "2,5", "GeldBetragMitCent", 2, 2, '.', false, "3.00"},
        // A target that is no number takes no places.
        {"RUNDEN", "2,5", "String", 2, 2, ',', false, "3"},
        {"KONSTANTE_ZUORDNUNG", "2,5", "Zahl", 0, 0, ',', false, "42"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.art << " " << f.wert << " -> " << f.zielTyp);
        FakeMetaFeld quelle("q");
        quelle.set("Feldtyp", "Zahl");
        FakeMetaFeld ziel("z");
        ziel.set("Feldtyp", f.zielTyp)
            .set("Nachkommastellen", f.nachkommastellen)
            .set("MaxNachkommastellen", f.maxNachkommastellen)
            .set("DezimalTrenner", f.zielTrenner);
        // The parameter "42" goes along in every case, but only KONSTANTE_ZUORDNUNG uses it, and
        // that kind ignores the value itself.
        EXPECT_EQ(f.erwartet, abfrage(quelle, ziel, f.wert, f.art, "42", f.negativAufNull));
        // The target has to see exactly one value, the finished text. A check of the raw input, or
        // a second check, would change this list.
        EXPECT_EQ((std::vector<std::string>{f.erwartet}), ziel.gepruefteWerte) << "checked against the target";
    }
}

TEST(WertTransformationTest, FailuresOfTheQueryNameValueAndFields) {
    FakeMetaFeld zahl("q");
    zahl.set("Feldtyp", "GeldBetragMitCent");
    FakeMetaFeld ziel("z");
    ziel.set("Feldtyp", "GeldBetragMitCent").set("Nachkommastellen", 2).set("MaxNachkommastellen", 2);
    // The fake target refuses these two texts. "3,00" is what 2,5 becomes after rounding, so the
    // message in that case names the result and not the input.
    ziel.ungueltig = {"3,00", ""};

    // A kind that the source type doesn't support surfaces from the query as this general message
    // with the value and both paths. An unknown kind or an unknown field type keeps its own
    // message, as the cases below show.
    EXPECT_EQ("Der Wert '12' kann nicht vom Quellfeld '/Form/q' ins Zielfeld '/Form/z' transformiert werden.",
              fehlertext([&] { abfrage(zahl, ziel, "12", "TRUNCATE"); }));
    EXPECT_EQ("Der Wert '3,00' ist fuer das Zielfeld '/Form/z' nicht gueltig.",
              fehlertext([&] { abfrage(zahl, ziel, "2,5", "RUNDEN"); }));
    // An empty constant is taken as a real value and put to the target's check; it doesn't count
    // as a missing parameter.
    EXPECT_EQ("Der Wert '' ist fuer das Zielfeld '/Form/z' nicht gueltig.",
              fehlertext([&] { abfrage(zahl, ziel, "2,5", "KONSTANTE_ZUORDNUNG", ""); }));
    EXPECT_EQ("Die Konvertierungsart 'RUND' wird nicht unterstuetzt.",
              fehlertext([&] { abfrage(zahl, ziel, "2,5", "RUND"); }));
    // The target is a valid one here, so the error can come only from the type of the source.
    FakeMetaFeld unbekannt("u");
    unbekannt.set("Feldtyp", "Betrag");
    EXPECT_EQ("Der Feldtyp 'Betrag' wird nicht unterstuetzt.",
              fehlertext([&] { abfrage(unbekannt, ziel, "1", "NONE"); }));

    const std::string parameterFehler =
        "Der zweite Parameter muss drei Referencen in der Reihenfolge [String, IMetaFeld, "
        "KonvertierungsInformation] beinhalten.";
    const IMetaFeld* zielFeld = &ziel;
    // Each list breaks one condition: the flag is missing, the target is stored as a FakeMetaFeld
    // pointer, the value is an int, the target is null, and the list is empty. The cast in the
    // null case gives the any the right type, so the null itself is what gets refused. All of them
    // share one message.
    const std::vector<std::vector<boost::any>> falsch = {
        {std::string("1"), zielFeld, std::string("NONE"), std::string("")},
        {std::string("1"), &ziel, std::string("NONE"), std::string(""), false},
        {1, zielFeld, std::string("NONE"), std::string(""), false},
        {std::string("1"), static_cast<const IMetaFeld*>(nullptr), std::string("NONE"), std::string(""), false},
        {},
    };
    for (std::size_t i = 0; i < falsch.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parameterFehler, fehlertext([&] { wertTransformationAbfrage(zahl, falsch[i]); }));
    }
}

TEST(WertTransformationTest, UnsupportedKindsAreNamedWithTheFieldAndALineEnd) {
    // Called directly on the transformation, the check names the kind by its text although it
    // receives the number 3, and the message ends with a line feed.
    EXPECT_EQ("Die Konvertierungsart 'TRUNCATE' wird fuer das Feld 'q' nicht unterstuetzt\n",
              fehlertext([] { getWertTransformation("Zahl").pruefeKonvertierungsart(3, "q"); }));
    FakeMetaFeld q("q");
    FakeMetaFeld z("z");
    // Here the message shows the kind as a number. The fields have no properties set, so the kind
    // is refused without needing any.
    EXPECT_EQ("Konvertierungsart '9' fuer Quellfelder vom Typ Zahl und GeldBetrag nicht erlaubt.",
              fehlertext([&] { getWertTransformation("Zahl").transformiere("1", Konvertierung(9), &q, &z); }));
    // The constant is not checked against the supported kinds.
    EXPECT_EQ("K", getWertTransformation("Zahl").transformiereWert(
                       "1", Konvertierung(Konvertierungsart::KONSTANTE_ZUORDNUNG, "K", false), &q, &z));
}

TEST(WertTransformationTest, TaxNumberSourcesAreNotCheckedAgainstTheTarget) {
    for (const char* typ : {"Steuernummer", "Laenderkuerzel", "Bundesfinanzamtsnummer", "Bundessteuernummer"}) {
        SCOPED_TRACE(typ);
        FakeMetaFeld quelle("q");
        quelle.set("Feldtyp", typ);
        FakeMetaFeld ziel("z");
        // The target would refuse exactly this value, so the result can only come through if the
        // target isn't asked; the empty list of checked values confirms that.
        ziel.ungueltig = {"2181508150"};
        EXPECT_EQ("2181508150", abfrage(quelle, ziel, "2181508150", "NONE"));
        EXPECT_TRUE(ziel.gepruefteWerte.empty());
    }
    // The counter-example: an EMail source also passes its value on unchanged, but the target is
    // asked once.
    FakeMetaFeld email("q");
    email.set("Feldtyp", "EMail");
    FakeMetaFeld ziel("z");
    EXPECT_EQ("a@b.de", abfrage(email, ziel, "a@b.de", "NONE"));
    EXPECT_EQ((std::vector<std::string>{"a@b.de"}), ziel.gepruefteWerte);
}

TEST(WertTransformationTest, TruncateCutsCharactersOrBytesByTheTargetsEncoding) {
    struct Fall {
        const char* wert;
        int maxLaenge;
        bool utf8;
        const char* erwartet;
    };
    // The word has 5 characters in 7 bytes, as two of them take two bytes each. A limit of 3 keeps
    // G, r and the whole third character in UTF-8, four bytes in all, while counting bytes stops
    // after the first byte of that character. A limit of -1 means no limit, and 0 leaves nothing.
    const Fall faelle[] = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         3, true, "Gr\xC3\xBC"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         3, false, "Gr\xC3"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         5, true,
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"abc", 3, false, "abc"},
        {"abcdef", -1, true, "abcdef"},
        {"abcdef", 0, false, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.wert << " " << f.maxLaenge << " " << f.utf8);
        FakeMetaFeld quelle("q");
        quelle.set("Feldtyp", "String");
        FakeMetaFeld ziel("z");
        ziel.set("Feldtyp", "String").set("MaxLaenge", f.maxLaenge).set("EncodingUTF8", f.utf8);
        // Calls the transformation directly, so the target supplies just the limit and the
        // encoding, and the query's final check plays no part.
        EXPECT_EQ(f.erwartet, getWertTransformation("String").transformiere(
                                  f.wert, Konvertierung(Konvertierungsart::TRUNCATE), &quelle, &ziel));
    }
}

TEST(WertTransformationTest, DatesAreRewrittenIntoTheTargetFormatAndTheFollowingYear) {
    struct Fall {
        const char* art;
        const char* wert;
        const char* quellFormat;
        const char* zielTyp;
        const char* zielFormat;
        const char* erwartet;
    };
    // 29 February moves to the 28th only when the source year is a leap year: 2016 and 2000 are,
    // but 1900 is not, so its day stays 29. The year 0000 is left as it is. A shorter target
    // format simply drops parts, so 31.12.2018 gives "2019" for JJJJ. With a String target the
    // value isn't rewritten at all.
    const Fall faelle[] = {
        {"FOLGE_JAHR", "29.02.2016", "TT.MM.JJJJ", "Datum", "TT.MM.JJJJ", "28.02.2017"},
        {"FOLGE_JAHR", "29.02.2017", "TT.MM.JJJJ", "Datum", "TT.MM.JJJJ", "29.02.2018"},
        {"FOLGE_JAHR", "29.02.2000", "TT.MM.JJJJ", "Datum", "TT.MM.JJJJ", "28.02.2001"},
        {"FOLGE_JAHR", "29.02.1900", "TT.MM.JJJJ", "Datum", "TT.MM.JJJJ", "29.02.1901"},
        {"FOLGE_JAHR", "15.03.2016", "TT.MM.JJJJ", "Datum", "TT.MM.JJJJ", "15.03.2017"},
        {"FOLGE_JAHR", "15.03.0000", "TT.MM.JJJJ", "Datum", "TT.MM.JJJJ", "15.03.0000"},
        {"FOLGE_JAHR", "31.12.2018", "TT.MM.JJJJ", "Datum", "JJJJ", "2019"},
        {"NONE", "2018-03-15", "JJJJ-MM-TT", "Datum", "TT.MM.JJJJ", "15.03.2018"},
        {"NONE", "15.03.2018", "TT.MM.JJJJ", "Datum", "MM.JJJJ", "03.2018"},
        {"NONE", "15.03.2018", "TT.MM.JJJJ", "String", "", "15.03.2018"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.art << " " << f.wert << " " << f.zielFormat);
        FakeMetaFeld quelle("q");
        quelle.set("Feldtyp", "Datum").set("Format", f.quellFormat);
        FakeMetaFeld ziel("z");
        ziel.set("Feldtyp", f.zielTyp).set("Format", f.zielFormat);
        EXPECT_EQ(f.erwartet, abfrage(quelle, ziel, f.wert, f.art));
    }

    // A value shorter than its format, or a format without the needed letter.
    FakeMetaFeld quelle("q");
    quelle.set("Feldtyp", "Datum").set("Format", "TT.MM.JJJJ");
    FakeMetaFeld ziel("z");
    ziel.set("Feldtyp", "Datum").set("Format", "TT.MM.JJJJ");
    // The value ends before the places of JJJJ in the source format, so no year can be read from
    // it.
    EXPECT_EQ("Der Wert '15.03' kann nicht vom Quellfeld '/Form/q' ins Zielfeld '/Form/z' transformiert werden.",
              fehlertext([&] { abfrage(quelle, ziel, "15.03", "NONE"); }));
    // The target still asks for TT, which this source format doesn't supply. The reverse case in
    // the table above, from a full date to MM.JJJJ, works because nothing is missing.
    quelle.set("Format", "MM.JJJJ");
    EXPECT_EQ("Der Wert '03.2018' kann nicht vom Quellfeld '/Form/q' ins Zielfeld '/Form/z' transformiert werden.",
              fehlertext([&] { abfrage(quelle, ziel, "03.2018", "NONE"); }));
}

TEST(WertTransformationTest, DateRangesRewriteBothHalvesWithTheTargetsSeparator) {
    struct Fall {
        const char* wert;
        const char* quellFormat;
        const char* zielFormat;
        const char* erwartet;
    };
    // Both halves are rewritten separately, and what stands between them comes from the target
    // format: "/" in the first case and nothing in the second. The third source has no separator,
    // so its 16 digits are divided by the format into two dates of eight.
    const Fall faelle[] = {
        {"01.01.2018-31.12.2018", "TT.MM.JJJJ-TT.MM.JJJJ", "JJJJ-MM-TT/JJJJ-MM-TT", "2018-01-01/2018-12-31"},
        {"01.01.2018-31.12.2018", "TT.MM.JJJJ-TT.MM.JJJJ", "TT.MM.JJJJTT.MM.JJJJ", "01.01.201831.12.2018"},
        {"0101201831122018", "TTMMJJJJTTMMJJJJ", "TT.MM.JJJJ-TT.MM.JJJJ", "01.01.2018-31.12.2018"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zielFormat);
        FakeMetaFeld quelle("q");
        quelle.set("Feldtyp", "DatumBereich").set("Format", f.quellFormat);
        FakeMetaFeld ziel("z");
        ziel.set("Feldtyp", "DatumBereich").set("Format", f.zielFormat);
        EXPECT_EQ(f.erwartet, abfrage(quelle, ziel, f.wert, "NONE"));
    }
    FakeMetaFeld quelle("q");
    quelle.set("Feldtyp", "DatumBereich").set("Format", "TT.MM.JJJJ-TT.MM.JJJJ");
    // With a plain date as target, a range isn't cut down to one date but passes unchanged.
    // FOLGE_JAHR fails because the range transformation doesn't support that kind.
    FakeMetaFeld datum("z");
    datum.set("Feldtyp", "Datum").set("Format", "TT.MM.JJJJ");
    EXPECT_EQ("01.01.2018-31.12.2018", abfrage(quelle, datum, "01.01.2018-31.12.2018", "NONE"));
    EXPECT_EQ(
        "Der Wert '01.01.2018-31.12.2018' kann nicht vom Quellfeld '/Form/q' ins Zielfeld '/Form/z' "
        "transformiert werden.",
        fehlertext([&] { abfrage(quelle, datum, "01.01.2018-31.12.2018", "FOLGE_JAHR"); }));
}

TEST(WertTransformationTest, YesAndYesNoTextsAreMappedOntoTheTargets) {
    struct Fall {
        const char* quellTyp;
        const char* zielTyp;
        const char* wert;
        const char* erwartet;
    };
    // A text is translated only if it equals the source's own true or false text: X becomes 1 and
    // N becomes 2, while Y and 3 pass unchanged. The direction matters too: Ja to JaNein is
    // mapped, but JaNein to Ja is not, and neither is a String target.
    const Fall faelle[] = {
        {"Ja", "Ja", "X", "1"},         {"Ja", "JaNein", "X", "1"},     {"Ja", "JaNein", "Y", "Y"},
        {"Ja", "String", "X", "X"},     {"JaNein", "JaNein", "X", "1"}, {"JaNein", "JaNein", "N", "2"},
        {"JaNein", "JaNein", "3", "3"}, {"JaNein", "Ja", "X", "X"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.quellTyp << " -> " << f.zielTyp << " " << f.wert);
        FakeMetaFeld quelle("q");
        quelle.set("Feldtyp", f.quellTyp).set("WertWahr", "X").set("WertFalsch", "N");
        FakeMetaFeld ziel("z");
        ziel.set("Feldtyp", f.zielTyp).set("WertWahr", "1").set("WertFalsch", "2");
        EXPECT_EQ(f.erwartet, abfrage(quelle, ziel, f.wert, "NONE"));
    }
}

TEST(WertTransformationTest, EnumerationValuesAreMappedThroughTheAssignmentTableForTheTarget) {
    struct Fall {
        const char* art;
        const char* zielTyp;
        const char* wert;
        const char* erwartet;
    };
    // The table is used only for WERTE_ZUORDNUNG and only when the target is an Enumeration or a
    // String. A value without an entry, such as B, passes unchanged instead of failing.
    const Fall faelle[] = {
        {"WERTE_ZUORDNUNG", "Enumeration", "A", "Alpha"},
        {"WERTE_ZUORDNUNG", "String", "A", "Alpha"},
        {"WERTE_ZUORDNUNG", "Enumeration", "B", "B"},
        {"WERTE_ZUORDNUNG", "Zahl", "A", "A"},
        {"NONE", "Enumeration", "A", "A"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.art << " " << f.zielTyp << " " << f.wert);
        FakeMetaFeld quelle("q");
        quelle.set("Feldtyp", "Enumeration");
        // The key "z" is the name given to the target below; the assignment table is chosen by
        // target, not shared by all of them.
        quelle.wertZuordnungen["z"] = {{"A", "Alpha"}};
        FakeMetaFeld ziel("z");
        ziel.set("Feldtyp", f.zielTyp);
        EXPECT_EQ(f.erwartet, abfrage(quelle, ziel, f.wert, f.art));
    }
    // Without tables every value passes unchanged.
    FakeMetaFeld quelle("q");
    quelle.set("Feldtyp", "Enumeration");
    FakeMetaFeld ziel("z");
    ziel.set("Feldtyp", "Enumeration");
    EXPECT_EQ("A", abfrage(quelle, ziel, "A", "WERTE_ZUORDNUNG"));
}

/*
 * Checks two formats for yes and no answers: one that accepts a single yes text and one that
 * accepts a yes or a no text. The texts come from the format's own entry unless the conversion
 * settings replace them, each one separately. Both tests follow the same path, from checking
 * values and comparing messages to converting in both directions, and then to ordering and
 * descriptive values. The two formats treat unknown values differently when converting, which the
 * conversion cases pin down.
 */
#include "tamrinrules/formats/FormatDefinitionJa.h"

#include "FormatTestHilfen.h"

#include <boost/any.hpp>

using namespace formattest;

namespace {

const std::string NUR_X =
    "'$4001503[1][2]$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur 'X' (f\xC3\xBCr Ja) eingetragen werden.";

}  // namespace

TEST(FormatDefinitionJa, NurDerJaText) {
    // X is the text used when the supplier names none of its own. The comparison covers the whole
    // value and its case, so x and XX are both refused.
    const FormatDefinitionJa format(MetaFormatJaEintrag{"X"});
    const KonvertierungsInformation ohne = konvertierung();
    erwarteGueltig(pruefe(format, "X", ohne));
    erwarteFehler(pruefe(format, "x", ohne), "feldJaFalsch", NUR_X);
    erwarteFehler(pruefe(format, "XX", ohne), "feldJaFalsch", NUR_X);

    // With the supplier's own yes text only that one passes.
    const KonvertierungsInformation mitJ = konvertierung(',', {{"WertWahr", "J"}});
    erwarteGueltig(pruefe(format, "J", mitJ));
    erwarteFehler(
        pruefe(format, "X", mitJ), "feldJaFalsch",
        "'$4001503[1][2]$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur 'J' (f\xC3\xBCr Ja) eingetragen werden.");
    // This option changes the wording of the message but not its key, so code that goes by the key
    // sees no difference.
    PruefOptionen rofo;
    rofo.rofo = true;
    erwarteFehler(pruefe(format, "x", ohne, rofo), "feldJaFalsch",
                  "Der im Feld '$4001503[1][2]$' enthaltene Wert darf nur 'X' (f\xC3\xBCr Ja) sein.");

    // False converts to the format's own text and true to the supplier's, so J becomes X and X
    // becomes J.
    EXPECT_EQ("X", format.konvertiere("J", mitJ, false, nullptr));
    EXPECT_EQ("J", format.konvertiere("X", mitJ, true, nullptr));
    // Whatever the value: it becomes the yes text of the target form.
    EXPECT_EQ("J", format.konvertiere("irgendwas", mitJ, true, nullptr));
    // An empty value is the exception to that replacement: it must stay empty, or an unanswered
    // field would turn into a yes.
    EXPECT_EQ("", format.konvertiere("", mitJ, true, nullptr));
    // Without supplier settings nothing is replaced, not even an x that the check would refuse.
    EXPECT_EQ("x", format.konvertiere("x", ohne, false, nullptr));

    EXPECT_EQ(4, format.getFormatTyp());
    EXPECT_EQ("Ja", boost::any_cast<std::string>(format.getWert("Feldtyp")));
    EXPECT_EQ("X", boost::any_cast<std::string>(format.getWert("WertWahr")));
    EXPECT_EQ(1, boost::any_cast<int>(format.getWert("MinLaenge")));
    EXPECT_EQ(1, boost::any_cast<int>(format.getWert("MaxLaenge")));
    EXPECT_TRUE(format.getWert("WertFalsch").empty());
    // With a single possible answer there is no order, so even X and an empty value compare as 0.
    EXPECT_EQ(0, format.vergleiche("X", ""));
    EXPECT_EQ("", format.getNullwert(FakeMetaView(), DarstellungsInformation()));
}

TEST(FormatDefinitionJa, JaNein) {
    // The first text means yes and the second no; the order matters for the messages and for the
    // comparison below.
    const FormatDefinitionJaNein format(MetaFormatJaNeinEintrag{"1", "2"});
    const KonvertierungsInformation ohne = konvertierung();
    erwarteGueltig(pruefe(format, "1", ohne));
    erwarteGueltig(pruefe(format, "2", ohne));
    erwarteFehler(pruefe(format, "3", ohne), "feldJaNeinFalsch",
                  "'$4001503[1][2]$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur '1' (f\xC3\xBCr Ja) oder '2' "
                  "(f\xC3\xBCr Nein) eingetragen werden.");
    PruefOptionen iso;
    // Both umlauts of the message become single bytes, E4 and FC, when the text is not UTF-8.
    iso.utf8 = false;
    erwarteFehler(pruefe(format, "3", ohne, iso), "feldJaNeinFalsch",
                  "'$4001503[1][2]$': Unzul\xE4ssiges Zeichen: Es darf nur '1' (f\xFCr Ja) oder '2' (f\xFCr Nein) "
                  "eingetragen werden.");

    const KonvertierungsInformation janein = konvertierung(',', {{"WertWahr", "ja"}, {"WertFalsch", "nein"}});
    // Once the supplier names both texts, the format's own 1 and 2 no longer pass.
    erwarteGueltig(pruefe(format, "nein", janein));
    erwarteFehler(pruefe(format, "1", janein), "feldJaNeinFalsch",
                  "'$4001503[1][2]$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur 'ja' (f\xC3\xBCr Ja) oder 'nein' "
                  "(f\xC3\xBCr Nein) eingetragen werden.");
    // Only the no text given: the yes text stays the record's.
    const KonvertierungsInformation nurNein = konvertierung(',', {{"WertFalsch", "N"}});
    erwarteGueltig(pruefe(format, "1", nurNein));
    erwarteGueltig(pruefe(format, "N", nurNein));
    // A result of 1 marks a refused value: N has taken the place of 2, while 1 still stands for
    // yes.
    EXPECT_EQ(1, pruefe(format, "2", nurNein).ergebnis);

    // Unlike the yes-only format, this one returns a text it does not know unchanged. So 3 stays 3
    // both ways, and 1 stays 1 when read as a supplier value, because there it is neither ja nor
    // nein.
    const struct {
        std::string wert;
        bool inDarstellung;
        std::string erwartet;
    } konvertierungen[] = {
        {"1", true, "ja"}, {"2", true, "nein"}, {"ja", false, "1"}, {"nein", false, "2"},
        {"3", true, "3"},  {"3", false, "3"},   {"1", false, "1"},  {"", true, ""},
    };
    for (const auto& k : konvertierungen) {
        SCOPED_TRACE(k.wert);
        EXPECT_EQ(k.erwartet, format.konvertiere(k.wert, janein, k.inDarstellung, nullptr));
    }
    EXPECT_EQ("nein", format.konvertiere("nein", ohne, false, nullptr));
    // Here 2 is not the supplier's no text, which is N, so it is returned as it is; in the other
    // direction it is the format's no text and becomes N.
    EXPECT_EQ("2", format.konvertiere("2", nurNein, false, nullptr));
    EXPECT_EQ("N", format.konvertiere("2", nurNein, true, nullptr));

    // Yes sorts before no, whatever the texts are in the alphabet.
    EXPECT_EQ(-1, format.vergleiche("1", "2"));
    EXPECT_EQ(1, format.vergleiche("2", "1"));
    EXPECT_EQ(0, format.vergleiche("2", "2"));
    EXPECT_EQ(0, format.vergleiche("1", "1"));
    // A text that is neither answer has no rank, so 0 here does not mean that the two values are
    // equal.
    EXPECT_EQ(0, format.vergleiche("2", "x"));

    EXPECT_EQ(5, format.getFormatTyp());
    EXPECT_EQ("JaNein", boost::any_cast<std::string>(format.getWert("Feldtyp")));
    EXPECT_EQ("1", boost::any_cast<std::string>(format.getWert("WertWahr")));
    EXPECT_EQ("2", boost::any_cast<std::string>(format.getWert("WertFalsch")));
    EXPECT_EQ(1, boost::any_cast<int>(format.getWert("MinLaenge")));
    EXPECT_EQ(1, boost::any_cast<int>(format.getWert("MaxLaenge")));
    const FormatDefinitionJaNein lang(MetaFormatJaNeinEintrag{"ja", "nein"});
    // The limits come from the shorter and the longer text: ja has 2 characters and nein has 4.
    EXPECT_EQ(2, boost::any_cast<int>(lang.getWert("MinLaenge")));
    EXPECT_EQ(4, boost::any_cast<int>(lang.getWert("MaxLaenge")));
    EXPECT_TRUE(format.getWert("Muster").empty());
}

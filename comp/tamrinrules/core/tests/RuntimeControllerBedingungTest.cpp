// The conditions of the rule context on single values: comparisons, value
// sets (with an enumeration category), form instances and numbering, rounding
// and the folds over number sets.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tamrinrules/core/SetBuilder.h"
#include "tamrinrules/core/tests/KontextFakes.h"
#include "tamrinrules/formats/FormatDefinitionString.h"

using namespace kontexttest;

namespace {

// The order matters because GRUPPEN is matched by position: KG, the third value, belongs to
// Personengesellschaft, also third. A new value needs a category text at the same place.
const char* const RECHTSFORMEN[] = {"GmbH", "AG", "KG", "Verein", nullptr};
const char* const KATEGORIEN[] = {"Rechtsformgruppe", nullptr};
// One category text per value; the association has none.
const char* const GRUPPEN[] = {"Kapitalgesellschaft", "Kapitalgesellschaft", "Personengesellschaft", ""};

// Returns the message of a std::runtime_error, or a fixed text if the call returned normally, so a
// missing exception shows up as a readable mismatch. Exceptions of other types pass through and
// fail the test.
std::string fehlerText(const std::function<void()>& aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "keine Ausnahme";
}

// Declares the fields and containers that the conditions below look up, with an enumeration format
// for RF, and leaves the values to each test. Tests store values and then call the conditions
// through k().
class BedingungTest : public ::testing::Test {
protected:
    BedingungTest() : rechtsform_(MetaFormatEnumerationEintrag{"", RECHTSFORMEN, nullptr, KATEGORIEN, GRUPPEN, ""}) {
        KontextMeta& m = lauf.meta;
        m.feld("RF", "/GewSt1A/Allgemeine_Angaben/RF", {1, 1});
        // Stores the address of a member, and RF is the one field given a format here; the
        // category lookups in the text-set test depend on it.
        m.formate["RF"] = &rechtsform_;
        m.feld("Z", "/GewSt1A/Allgemeine_Angaben/Z", {1, 99});
        m.feld("O", "/OHG/Angaben/O", {99999, 1});
        m.indexFeld("NAME", "/OHG/NAME", {99999, 1});
        m.feld("S", "/SIG_GewSt/Angaben/S", {99, 1});
        m.feld("E", "/EMU_B/Beteiligter/E", {1, 1}, 99999);
        // With an index field in the data kind the store asks for the index
        // fields of every container it meets.
        m.behaelter("/GewSt1A", {1});
        m.behaelter("/GewSt1A/Allgemeine_Angaben", {1, 1});
        m.behaelter("/OHG/Angaben", {99999, 1});
        m.behaelter("/SIG_GewSt", {99});
        m.behaelter("/SIG_GewSt/Angaben", {99, 1});
        m.behaelter("/EMU_B", {1});
        m.behaelter("/EMU_B/Beteiligter", {1, 1});
        // Comes last, after the fields, the format and the containers have been declared.
        lauf.neu();
    }

    TestKontext& k() { return *lauf.kontext; }
    // The mask stays set on the context for the rest of a test, so the tests call this after their
    // unmasked cases.
    void maskeAktiv() {
        IndexMaske maske;
        maske.setzeAnzahl(3, true);
        k().setzeMaske(maske);
    }

    // Must be declared before lauf. Members are destroyed in reverse order, so lauf, whose
    // metadata points to this format, goes first.
    FormatDefinitionString rechtsform_;
    Lauf lauf;
};

TEST_F(BedingungTest, NumberComparisonsFollowTheComparisonCore) {
    // The two set flags are those that zeige prints as G and K. With both set, 150 compared with
    // 100 under code 0 gives 1 and not 0.
    const OXARationalNumber groesser(RationalNumber(150), false, true, true);
    struct Fall {
        int code;
        OXARationalNumber a, b;
        int erwartet;
    };
    // Throughout these tests 0 means the condition holds and 2 that it does not; 1 appears here
    // when a flagged operand leaves the comparison open. An undefined or invalid operand gives 2
    // instead, even under code 1.
    const std::vector<Fall> faelle = {
        {0, zahl("5"), zahl("3"), 0},        {0, groesser, zahl("100"), 1},   {0, zahl("80"), ZAHL_NULL_OFFEN, 1},
        {2, zahl("5"), zahl("3"), 2},        {3, zahl("3"), zahl("3"), 0},    {3, ZAHL_NULL_OFFEN, zahl("0"), 1},
        {1, ZAHL_UNDEFINIERT, zahl("3"), 2}, {11, zahl("3"), zahl("1.5"), 0}, {11, zahl("3"), zahl("2"), 2},
        {4, ZAHL_UNGUELTIG, zahl("1"), 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.code) + " " + zeige(fall.a) + " " + zeige(fall.b));
        // Starting at -1, which no condition returns here, shows that the call really wrote r. The
        // result is delivered both as return value and through r.
        int r = -1;
        EXPECT_EQ(fall.erwartet, k().vergleiche(r, Vergleichsoperator(fall.code), fall.a, fall.b));
        EXPECT_EQ(fall.erwartet, r);
    }
    int r = -1;
    EXPECT_EQ("Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <7>",
              fehlerText([&] { k().vergleiche(r, Vergleichsoperator(7), zahl("1"), zahl("1")); }));
}

TEST_F(BedingungTest, TextComparisonsNeverGiveOne) {
    const OXAString gmbh("GmbH", false, false);
    struct Fall {
        int code;
        OXAString wert;
        std::string text;
        int erwartet;
    };
    // Code 1 is not simply the opposite of code 3. A missing, undefined or empty operand gives 2
    // under it as well, although "GmbH" and "" differ. Case and trailing blanks count.
    const std::vector<Fall> faelle = {
        {3, gmbh, "GmbH", 0},
        {3, gmbh, "gmbh", 2},
        {3, gmbh, "GmbH ", 2},
        {1, gmbh, "AG", 0},
        {1, gmbh, "GmbH", 2},
        {3, STRING_FEHLEND, "", 2},
        {1, STRING_FEHLEND, "AG", 2},
        {1, STRING_UNDEFINIERT, "AG", 2},
        {1, gmbh, "", 2},
        // A missing value decides before the code is looked at.
        {0, STRING_FEHLEND, "AG", 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.code) + " " + zeige(fall.wert) + " " + fall.text);
        int r = -1;
        // The same row goes through three overloads, value with text, text with value and value
        // with value, so they must agree and the operand order must not matter.
        EXPECT_EQ(fall.erwartet, k().vergleicheString(r, Vergleichsoperator(fall.code), fall.wert, fall.text));
        EXPECT_EQ(fall.erwartet, k().vergleicheString(r, Vergleichsoperator(fall.code), fall.text, fall.wert));
        EXPECT_EQ(fall.erwartet, k().vergleicheString(r, Vergleichsoperator(fall.code), fall.wert,
                                                      OXAString(fall.text, false, false)));
    }
    int r = -1;
    EXPECT_EQ(2, k().vergleicheString(r, Vergleichsoperator(3), gmbh, STRING_FEHLEND));
    EXPECT_EQ(0, k().vergleicheTexteBedingung(r, Vergleichsoperator(1), "a", "b"));
    EXPECT_EQ(2, k().vergleicheTexteBedingung(r, Vergleichsoperator(3), "a", "b"));
    // With both values present the code is checked and an unsupported one throws, unlike the row
    // above where a missing value returns 2 for the same code 0. Code 9 is refused with a message
    // of its own.
    EXPECT_EQ("Fehlerhafte Codeerzeugung: Bei Strings sind nur die Vergleichsoperatoren '==' und '!=' erlaubt.",
              fehlerText([&] { k().vergleicheString(r, Vergleichsoperator(0), gmbh, "AG"); }));
    EXPECT_EQ("Fehlerhafte Codeerzeugung: Aufruf eines ToleranzVergleichs mit Stringparametern",
              fehlerText([&] { k().vergleicheString(r, Vergleichsoperator(9), "AG", gmbh); }));
}

TEST_F(BedingungTest, PatternConditions) {
    struct Fall {
        int code;
        OXAString wert;
        std::string muster;
        int erwartet;
    };
    // Code 12 is the negated match, yet a missing or undefined value gives 2 under both codes. In
    // the row with the pattern M.ller one dot covers two bytes, so matching goes by character, not
    // by byte.
    const std::vector<Fall> faelle = {
        {3, OXAString("1234", false, false), "[0-9]+", 0},
        {3, OXAString("12a4", false, false), "[0-9]+", 2},
        // The whole text must match.
        {3, OXAString("x1234", false, false), "[0-9]+", 2},
        {12, OXAString("12a4", false, false), "[0-9]+", 0},
        {12, OXAString("1234", false, false), "[0-9]+", 2},
        {3, OXAString("M\xC3\xBCller", false, false), "M.ller", 0},
        {3, STRING_FEHLEND, ".*", 2},
        {12, STRING_UNDEFINIERT, "[0-9]+", 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.code) + " " + zeige(fall.wert) + " " + fall.muster);
        int r = -1;
        EXPECT_EQ(fall.erwartet, k().passtZuMuster(r, Vergleichsoperator(fall.code), fall.wert, fall.muster));
    }
    int r = -1;
    // A pattern that cannot be compiled throws instead of counting as no match.
    EXPECT_THROW(k().passtZuMuster(r, Vergleichsoperator(3), OXAString("a", false, false), "(a"), std::runtime_error);
}

TEST_F(BedingungTest, RoundingAndTheFoldsOverNumberSets) {
    // The rounding and folding calls write their result here and also return it. It starts as
    // invalid and is reused, so a call must overwrite whatever the previous one left.
    OXARationalNumber z(ZAHL_UNGUELTIG);
    struct Fall {
        std::string zahl;
        int k;
        std::string ab, auf, gerundet;
    };
    // Rounding down goes towards minus infinity (-10.5 to -11) and up towards plus infinity (-10.5
    // to -10). The plain rounding takes halves away from zero, 10.5 to 11 and -10.5 to -11.
    // Results print as reduced fractions: 1.234 rounded up to two places is 1.24, hence 31/25.
    const std::vector<Fall> faelle = {
        {"10.5", 0, "10", "11", "11"},
        {"-10.5", 0, "-11", "-10", "-11"},
        {"500.5", 0, "500", "501", "501"},
        {"-50.5", 0, "-51", "-50", "-51"},
        {"1.234", 2, "123/100", "31/25", "123/100"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.zahl);
        EXPECT_EQ(fall.ab, zeige(k().abrunden(z, zahl(fall.zahl), fall.k)));
        EXPECT_EQ(fall.auf, zeige(k().aufrunden(z, zahl(fall.zahl), fall.k)));
        EXPECT_EQ(fall.gerundet, zeige(k().runden(z, zahl(fall.zahl), fall.k)));
    }
    // Flags survive rounding: an open zero stays open and an undefined value stays undefined.
    EXPECT_EQ("0 G K", zeige(k().abrunden(z, ZAHL_NULL_OFFEN, 0)));
    EXPECT_EQ("0 U", zeige(k().aufrunden(z, ZAHL_UNDEFINIERT, 0)));
    EXPECT_EQ("7/2", zeige(k().betrag(z, zahl("-3.5"))));
    EXPECT_EQ(
        "Fehlerhafter Aufruf: die Methode RationalNumber::runde darf nicht mit einem negativen Wert fuer "
        "'kommastellen' aufgerufen werden.",
        fehlerText([&] { k().abrunden(z, zahl("1"), -1); }));

    const OXARationalNumber kleiner(RationalNumber(1), false, false, true);
    const OXARationalNumber groesser(RationalNumber(3), false, true, false);
    struct Faltung {
        std::multiset<OXARationalNumber> werte;
        std::string min, max;
    };
    // An empty set folds to 0. G and K come from the element that wins: for 3 G and 2 the minimum
    // is a plain 2 and the maximum 3 G. The undefined flag spreads instead, so 2 and an undefined
    // 0 give the maximum 2 U, and one invalid member makes both results invalid.
    const std::vector<Faltung> faltungen = {
        {{}, "0", "0"},
        {{zahl("3"), zahl("1"), zahl("2")}, "1", "3"},
        {{zahl("-2")}, "-2", "-2"},
        {{kleiner, zahl("2")}, "1 K", "2"},
        {{groesser, zahl("2")}, "2", "3 G"},
        {{zahl("2"), ZAHL_UNDEFINIERT}, "0 U", "2 U"},
        {{zahl("2"), ZAHL_UNGUELTIG}, "Ungueltiger Wert", "Ungueltiger Wert"},
    };
    for (const Faltung& f : faltungen) {
        SCOPED_TRACE(f.min);
        EXPECT_EQ(f.min, zeige(k().minWertMenge(z, f.werte)));
        EXPECT_EQ(f.max, zeige(k().maxWertMenge(z, f.werte)));
    }
}

TEST_F(BedingungTest, TextSetsCompareTheValueOrItsCategory) {
    // Row 3 is left out on purpose to act as the missing value. Row 2 holds a text outside the
    // enumeration, row 4 a value marked as faulty, and row 5 a value whose category text is empty.
    lauf.wert("RF", {1, 1}, "GmbH");
    lauf.wert("RF", {1, 2}, "X");
    lauf.wert("RF", {1, 4}, "KG");
    lauf.fehlerhaft("RF", {1, 4});
    lauf.wert("RF", {1, 5}, "Verein");
    const std::multiset<OXAString> gesellschaften = SetBuilder<OXAString>().add("GmbH").add("AG").build();
    const std::multiset<OXAString> mitFehlend = SetBuilder<OXAString>().add("AG").add(STRING_FEHLEND).build();
    const std::multiset<OXAString> mitUndefiniert =
        SetBuilder<OXAString>().add("AG").add(STRING_UNDEFINIERT).add(STRING_FEHLEND).build();
    const std::multiset<OXAString> gruppen = SetBuilder<OXAString>().add("Kapitalgesellschaft").build();
    const std::multiset<OXAString> leer;

    struct Fall {
        int zeile;
        std::string kategorie;
        const std::multiset<OXAString>* menge;
        int in, nichtIn;
    };
    // Both conditions can give 2 for the same row, so one must not be computed by negating the
    // other. For X a missing constant in the set turns "not in" from 0 into 1, and an undefined
    // constant turns it into 2, even with a missing one beside it.
    const std::vector<Fall> faelle = {
        {1, "", &gesellschaften, 0, 2},
        {2, "", &gesellschaften, 2, 0},
        {2, "", &mitFehlend, 2, 1},
        {2, "", &mitUndefiniert, 2, 2},
        {2, "", &leer, 2, 0},
        {3, "", &gesellschaften, 2, 2},  // missing
        {4, "", &gesellschaften, 2, 2},  // failed the formal check
        {3, "", &mitFehlend, 2, 2},      // a missing value is no member of the missing constant
        {1, "Rechtsformgruppe", &gruppen, 0, 2},
        {1, "Rechtsformgruppe", &gesellschaften, 2, 0},
        {5, "Rechtsformgruppe", &gruppen, 2, 2},  // the value has no category text
        {2, "Rechtsformgruppe", &gruppen, 2, 2},  // not a value of the enumeration
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE("Zeile " + std::to_string(fall.zeile) + " " + fall.kategorie);
        // The second level is -1 and so takes the third state entry, the row number, while the
        // first level is fixed at 1. With a category the set is compared with the category text:
        // GmbH then matches Kapitalgesellschaft but no longer "GmbH".
        const RtIdentifierTemplate rf = vorlage("RF", {{1, 1}, {-1, -1}}, IndexInterval(-2, -2), fall.kategorie);
        const IterationState s = zustand({-2, 1, fall.zeile});
        int r = -1;
        EXPECT_EQ(fall.in, k().wertInMenge(r, s, rf, *fall.menge));
        EXPECT_EQ(fall.nichtIn, k().wertNichtInMenge(r, s, rf, *fall.menge));
    }
}

TEST_F(BedingungTest, NumberSetsCompareTheStoredText) {
    // The trailing zero is deliberate: the stored 12.50 has to match the set member 12.5. Row 2
    // stays absent and row 3 is marked as faulty.
    lauf.wert("Z", {1, 1}, "12.50");
    lauf.wert("Z", {1, 3}, "7");
    lauf.fehlerhaft("Z", {1, 3});
    const OXARationalNumber offen(RationalNumber(5), false, true, false);
    const OXARationalNumber undefiniert12(RationalNumber(25, 2), true, false, false);
    const OXARationalNumber offen12(RationalNumber(25, 2), false, false, true);
    struct Fall {
        int zeile;
        std::multiset<OXARationalNumber> menge;
        int in, nichtIn;
    };
    // A member with an open flag makes "not in" 1 when its number differs, and 2 when it equals
    // the stored value. An unflagged equal member still decides for a match, as in the row with
    // both 12.5 variants.
    const std::vector<Fall> faelle = {
        {1, {zahl("12.5"), zahl("3")}, 0, 2},
        {1, {zahl("3")}, 2, 0},
        {1, {}, 2, 0},
        {1, {zahl("3"), offen}, 2, 1},
        {1, {zahl("3"), ZAHL_UNDEFINIERT}, 2, 2},
        // An equal member with a flag is no match.
        {1, {undefiniert12}, 2, 2},
        {1, {offen12}, 2, 2},
        {1, {offen12, zahl("12.5")}, 0, 2},
        {2, {zahl("3")}, 2, 2},  // absent
        {3, {zahl("7")}, 2, 2},  // failed the formal check
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE("Zeile " + std::to_string(fall.zeile) + " Menge " + std::to_string(fall.menge.size()));
        const RtIdentifierTemplate z = vorlage("Z", {{1, 1}, {-1, -1}});
        const IterationState s = zustand({-2, 1, fall.zeile});
        int r = -1;
        EXPECT_EQ(fall.in, k().zahlInMenge(r, s, z, fall.menge));
        EXPECT_EQ(fall.nichtIn, k().zahlNichtInMenge(r, s, z, fall.menge));
    }
}

TEST_F(BedingungTest, FormInstancesBySubAreaAndInstanceNumber) {
    // Instance 3 is skipped, which gives the table a gap to ask for. E is stored under USB 1 and 3
    // only, and NAME ties the semantic value Alpha to instance 2.
    for (int instanz : {1, 2, 4}) lauf.wert("O", {instanz, 1}, "x");
    lauf.wert("E", {1, 1}, "e", 1);
    lauf.wert("E", {1, 1}, "e", 3);
    lauf.wert("NAME", {2, 1}, "Alpha");
    const RtIdentifierTemplate leer;
    RtIdentifierTemplateBuilder mitName;
    mitName.setName("NAME").setIstFeldname(true).setSemanticIndexName("Alpha");
    const RtIdentifierTemplate alpha = mitName.build();

    struct Fall {
        std::string form;
        long instanz, usb;
        std::string semantischerWert;
        const RtIdentifierTemplate* vorlage;
        int erwartet;
    };
    // Instance 0 accepts any instance. USB 0 accepts data with or without a sub-area, while -2
    // asks for data without one, so EMU_B is found with 0 but not with -2. The values 1L << 40
    // would become 0 if cut to 32 bits, and the instance row would then wrongly be found. Alpha
    // leads to instance 2, which exists, and Beta to none.
    const std::vector<Fall> faelle = {
        {"OHG", 0, 0, "", &leer, 0},
        {"OHG", 0, -2, "", &leer, 0},
        {"OHG", 0, 5, "", &leer, 2},
        {"OHG", 2, -2, "", &leer, 0},
        {"OHG", 3, -2, "", &leer, 2},
        {"OHG", 4, 0, "", &leer, 0},
        {"OHG", 5, 0, "", &leer, 2},
        {"EMU_B", 1, 3, "", &leer, 0},
        {"EMU_B", 1, 2, "", &leer, 2},
        {"EMU_B", 0, 2, "", &leer, 2},
        {"EMU_B", 1, 0, "", &leer, 0},
        {"EMU_B", 0, -2, "", &leer, 2},
        {"SIG_GewSt", 0, 0, "", &leer, 2},
        {"OHG", 1L << 40, -2, "", &leer, 2},
        {"OHG", 1, 1L << 40, "", &leer, 2},
        // The instance that a semantic value names.
        {"OHG", -6, -2, "Alpha", &leer, 0},
        {"OHG", -6, -2, "Beta", &leer, 2},
        {"OHG", -4, -2, "", &alpha, 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.form + " " + std::to_string(fall.instanz) + " " + std::to_string(fall.usb));
        const IterationState s({-2, 1, 1}, fall.semantischerWert);
        int r = -1;
        EXPECT_EQ(fall.erwartet, k().instanzVorhanden(r, fall.form, fall.instanz, fall.usb, s, *fall.vorlage));
        // The negated condition answers 1 for an absent instance, not 0, and 2 for a present one.
        EXPECT_EQ(fall.erwartet == 2 ? 1 : 2,
                  k().instanzNichtVorhanden(r, fall.form, fall.instanz, fall.usb, s, *fall.vorlage));
        // vordruckInstanzVorhanden takes neither state nor template, so rows that need a semantic
        // value are skipped.
        if (fall.vorlage == &leer && fall.semantischerWert.empty()) {
            EXPECT_EQ(fall.erwartet, k().vordruckInstanzVorhanden(r, fall.form, fall.instanz, fall.usb));
        }
    }

    // With a mask set, a present form is still found, but the absent SIG_GewSt now gives 2 where
    // the loop above got 1.
    maskeAktiv();
    int r = -1;
    EXPECT_EQ(0, k().instanzVorhanden(r, "OHG", 0, -2, zustand({-2, 1, 1}), leer));
    EXPECT_EQ(2, k().instanzNichtVorhanden(r, "SIG_GewSt", 0, -2, zustand({-2, 1, 1}), leer));
}

TEST_F(BedingungTest, InstancesNumberedWithoutGaps) {
    for (int instanz : {1, 2, 4}) lauf.wert("O", {instanz, 1}, "x");
    for (int instanz : {1, 2, 3}) lauf.wert("S", {instanz, 1}, "x");
    lauf.wert("E", {1, 1}, "e", 1);
    lauf.wert("E", {2, 1}, "e", 3);
    const RtIdentifierTemplate leer;
    const IterationState s = zustand({-2, 1, 1});
    struct Fall {
        std::string form;
        long usb;
        int erwartet;
    };
    // The result is 1 when the numbering has a gap or does not start at 1, otherwise 2. OHG has 1,
    // 2, 4. EMU_B is judged per USB: USB 3 holds instance 2 alone and gives 1, while USB 1 holds
    // instance 1 and gives 2. No data at all, as for BEG, is not a gap.
    const std::vector<Fall> faelle = {
        {"OHG", -2, 1},  {"SIG_GewSt", -2, 2}, {"EMU_B", 1, 2}, {"EMU_B", 3, 1},
        {"EMU_B", 2, 2}, {"OHG", 1, 2},        {"BEG", -2, 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.form + " " + std::to_string(fall.usb));
        int r = -1;
        EXPECT_EQ(fall.erwartet, k().nichtFortlaufendNummeriert(r, fall.form, 1, fall.usb, s, leer));
    }
    maskeAktiv();
    int r = -1;
    // The gap in OHG gave 1 in the loop; with a mask set the same question gives 2.
    EXPECT_EQ(2, k().nichtFortlaufendNummeriert(r, "OHG", 1, -2, s, leer));
}

}  // namespace

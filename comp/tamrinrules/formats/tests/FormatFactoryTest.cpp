/*
 * Checks the step from a numeric code and an untyped table entry to the matching format object,
 * and the helpers that work on such formats through a meta view. The constants provide one small
 * entry for each kind of format; createFormatDefinition receives their address as a void pointer,
 * so code and entry have to be paired correctly by hand. The tests then look at the type answered
 * by the created object, at the reporting behaviour the formats have in common, and at the lookup
 * of categories and number fields by field name.
 */
#include "tamrinrules/formats/FormatDefinitionDatumBereich.h"
#include "tamrinrules/formats/FormatDefinitionJa.h"
#include "tamrinrules/formats/FormatDefinitionString.h"
#include "tamrinrules/formats/FormatDefinitionZahl.h"
#include "tamrinrules/formats/FormatViewHelpers.h"
#include "tamrinrules/meta/MetaViewHelpers.h"

#include "FormatTestHilfen.h"

#include <boost/any.hpp>

#include <memory>

using namespace formattest;

namespace {

// The nullptr marks the end of the list, as the array is passed on as a bare pointer without a
// length. Both enumeration entries share this list.
const char* const WERTE[] = {"01", "04", nullptr};
const char* const KATEGORIEN[] = {"Rechtsformgruppe", nullptr};
// Has no end marker: its length follows from the other two lists, here 2 values times 1 category.
// "01" belongs to "1" and "04" to "2", so a new value in WERTE needs an entry here as well.
const char* const KATEGORIE_WERTE[] = {"1", "2"};

// The money flag 1 together with two decimals makes the factory test expect "GeldBetragMitCent"
// and not "Zahl".
const MetaFormatZahlEintrag ZAHL{false, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
const MetaFormatStringEintrag TEXT{-1, 999, 1, 999, "", "", false, false};
const MetaFormatDatumEintrag DATUM{"dd.MM.yyyy", true, 0};
const MetaFormatDatumBereichEintrag DATUM_BEREICH{"dd.MM.yyyy", true, "-", 0};
const MetaFormatJaEintrag JA{"X"};
const MetaFormatJaNeinEintrag JA_NEIN{"1", "2"};
// Holds only pointers to the arrays above, which have static lifetime and so outlive each format
// built from the entry.
const MetaFormatEnumerationEintrag ENUM{"", WERTE, nullptr, KATEGORIEN, KATEGORIE_WERTE, ""};
const MetaFormatOffeneEnumerationEintrag OFFEN{50, WERTE};
const MetaFormatVordefiniertEintrag IBAN_EINTRAG{-1, -1, "IBAN"};

}  // namespace

TEST(FormatFactory, BautDieKlasseDesCodes) {
    // Code and format type are not the same thing: codes 7 and 8 both report type 1, like the
    // plain string of code 1. The Feldtyp is what tells these three apart.
    const struct {
        int code;
        // The type is lost here, so the compiler cannot notice an entry that does not belong to
        // its code.
        const void* eintrag;
        int formatTyp;
        std::string feldtyp;
    } cases[] = {
        {0, &ZAHL, 0, "GeldBetragMitCent"},
        {1, &TEXT, 1, "String"},
        {2, &DATUM, 2, "Datum"},
        {3, &DATUM_BEREICH, 3, "DatumBereich"},
        {4, &JA, 4, "Ja"},
        {5, &JA_NEIN, 5, "JaNein"},
        {6, &IBAN_EINTRAG, 6, "IBAN"},
        {7, &ENUM, 1, "Enumeration"},
        {8, &OFFEN, 1, "NichtAbgeschlosseneEnumeration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<IFormatDefinition> format(createFormatDefinition(c.code, c.eintrag));
        // ASSERT and not EXPECT, because the lines below dereference the pointer.
        ASSERT_NE(nullptr, format);
        EXPECT_EQ(c.formatTyp, format->getFormatTyp());
        EXPECT_EQ(c.feldtyp, boost::any_cast<std::string>(format->getWert("Feldtyp")));
    }
    // 9 is the first code after the known ones and -1 lies below them. The entry is a valid one,
    // so the null result can only come from the code.
    for (int code : {9, -1, 100}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(nullptr, createFormatDefinition(code, &TEXT));
    }
    // The reverse case: the code is known, but there is no entry to build from.
    EXPECT_EQ(nullptr, createFormatDefinition(1, nullptr));
}

TEST(FormatFactory, GemeinsamesMeldeverhalten) {
    const KonvertierungsInformation info = konvertierung(',');
    std::unique_ptr<IFormatDefinition> zahl(createFormatDefinition(0, &ZAHL));
    // The template's "$<fieldName>$" carries the field's text form between the dollar signs.
    const Pruefung p = pruefe(*zahl, "03,50", info);
    // Stops the test if there is no finding, since befunde[0] is read next.
    ASSERT_EQ(1u, p.befunde.size());
    EXPECT_EQ("Im Feld '$4001503[1][2]$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig.", p.befunde[0].text);
    EXPECT_EQ("formalePruefung", p.befunde[0].regel);

    PruefOptionen still;
    still.unterdruecken = true;
    // One value is sent through seven formats to show that suppression works alike in each of
    // them.
    for (int code : {0, 1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(code);
        // Indexed by code. The nullptr fills slot 6, which the loop leaves out, and keeps ENUM at
        // index 7.
        const void* eintraege[] = {&ZAHL, &TEXT, &DATUM, &DATUM_BEREICH, &JA, &JA_NEIN, nullptr, &ENUM};
        std::unique_ptr<IFormatDefinition> format(createFormatDefinition(code, eintraege[code]));
        // Chosen to fit none of the formats: with the line break it has 1001 characters, above the
        // 999 in TEXT, and it is neither a number nor a date nor a listed value.
        const Pruefung q = pruefe(*format, std::string(1000, 'y') + "\n", info, still);
        EXPECT_EQ(1, q.ergebnis);
        EXPECT_TRUE(q.befunde.empty());
    }
    EXPECT_TRUE(zahl->getWert("Muster").empty());
}

// The helpers take a field name and find its format through the meta view. Where something does
// not fit, they answer with an empty string or false, not with an exception.
TEST(FormatViewHelpers, KategorieWertUndZahlFeld) {
    std::unique_ptr<IFormatDefinition> enumeration(createFormatDefinition(7, &ENUM));
    std::unique_ptr<IFormatDefinition> zahl(createFormatDefinition(0, &ZAHL));
    std::unique_ptr<IFormatDefinition> text(createFormatDefinition(1, &TEXT));
    FakeMetaView meta;
    // The view receives plain pointers, and the unique_ptrs above remain the owners. They are
    // declared before meta and are therefore destroyed after it.
    meta.formate["Rechtsform"] = enumeration.get();
    meta.formate["Betrag"] = zahl.get();
    meta.formate["Name"] = text.get();

    // "04" is the second value and gets the second category value. The following lines each break
    // one condition: unknown category, unknown value, a text format, a number format and finally
    // an unknown field.
    EXPECT_EQ("2", getEnumerationCategoryValue("Rechtsform", "Rechtsformgruppe", "04", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Rechtsform", "Gibtsnicht", "04", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Rechtsform", "Rechtsformgruppe", "99", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Name", "Rechtsformgruppe", "04", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Betrag", "Rechtsformgruppe", "04", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Unbekannt", "Rechtsformgruppe", "04", &meta));

    // A money amount counts as a number field too, because it is built from code 0 like any other
    // number.
    EXPECT_TRUE(isZahlFeld("Betrag", &meta));
    EXPECT_FALSE(isZahlFeld("Name", &meta));
    EXPECT_FALSE(isZahlFeld("Unbekannt", &meta));
}

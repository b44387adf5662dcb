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

const char* const kWerte[] = {"01", "04", nullptr};
const char* const kKategorien[] = {"Rechtsformgruppe", nullptr};
const char* const kKategorieWerte[] = {"1", "2"};

const MetaFormatZahlEintrag kZahl{false, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
const MetaFormatStringEintrag kText{-1, 999, 1, 999, "", "", false, false};
const MetaFormatDatumEintrag kDatum{"dd.MM.yyyy", true, 0};
const MetaFormatDatumBereichEintrag kDatumBereich{"dd.MM.yyyy", true, "-", 0};
const MetaFormatJaEintrag kJa{"X"};
const MetaFormatJaNeinEintrag kJaNein{"1", "2"};
const MetaFormatEnumerationEintrag kEnum{"", kWerte, nullptr, kKategorien, kKategorieWerte, ""};
const MetaFormatOffeneEnumerationEintrag kOffen{50, kWerte};
const MetaFormatVordefiniertEintrag kIban{-1, -1, "IBAN"};

}  // namespace

TEST(FormatFactory, BautDieKlasseDesCodes) {
    const struct {
        int code;
        const void* eintrag;
        int formatTyp;
        std::string feldtyp;
    } cases[] = {
        {0, &kZahl, 0, "GeldBetragMitCent"}, {1, &kText, 1, "String"},
        {2, &kDatum, 2, "Datum"},            {3, &kDatumBereich, 3, "DatumBereich"},
        {4, &kJa, 4, "Ja"},                  {5, &kJaNein, 5, "JaNein"},
        {6, &kIban, 6, "IBAN"},
        {7, &kEnum, 1, "Enumeration"},       {8, &kOffen, 1, "NichtAbgeschlosseneEnumeration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<IFormatDefinition> format(createFormatDefinition(c.code, c.eintrag));
        ASSERT_NE(nullptr, format);
        EXPECT_EQ(c.formatTyp, format->getFormatTyp());
        EXPECT_EQ(c.feldtyp, boost::any_cast<std::string>(format->getWert("Feldtyp")));
    }
    for (int code : {9, -1, 100}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(nullptr, createFormatDefinition(code, &kText));
    }
    EXPECT_EQ(nullptr, createFormatDefinition(1, nullptr));
}

TEST(FormatFactory, GemeinsamesMeldeverhalten) {
    const KonvertierungsInformation info = konvertierung(',');
    std::unique_ptr<IFormatDefinition> zahl(createFormatDefinition(0, &kZahl));
    // The template's "$<fieldName>$" carries the field's text form between the dollar signs.
    const Pruefung p = pruefe(*zahl, "03,50", info);
    ASSERT_EQ(1u, p.befunde.size());
    EXPECT_EQ("Im Feld '$4001503[1][2]$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig.", p.befunde[0].text);
    EXPECT_EQ("formalePruefung", p.befunde[0].regel);

    PruefOptionen still;
    still.unterdruecken = true;
    for (int code : {0, 1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(code);
        const void* eintraege[] = {&kZahl, &kText, &kDatum, &kDatumBereich, &kJa, &kJaNein, nullptr, &kEnum};
        std::unique_ptr<IFormatDefinition> format(createFormatDefinition(code, eintraege[code]));
        const Pruefung q = pruefe(*format, std::string(1000, 'y') + "\n", info, still);
        EXPECT_EQ(1, q.ergebnis);
        EXPECT_TRUE(q.befunde.empty());
    }
    EXPECT_TRUE(zahl->getWert("Muster").empty());
}

TEST(FormatViewHelpers, KategorieWertUndZahlFeld) {
    std::unique_ptr<IFormatDefinition> enumeration(createFormatDefinition(7, &kEnum));
    std::unique_ptr<IFormatDefinition> zahl(createFormatDefinition(0, &kZahl));
    std::unique_ptr<IFormatDefinition> text(createFormatDefinition(1, &kText));
    FakeMetaView meta;
    meta.formate["Rechtsform"] = enumeration.get();
    meta.formate["Betrag"] = zahl.get();
    meta.formate["Name"] = text.get();

    EXPECT_EQ("2", getEnumerationCategoryValue("Rechtsform", "Rechtsformgruppe", "04", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Rechtsform", "Gibtsnicht", "04", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Rechtsform", "Rechtsformgruppe", "99", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Name", "Rechtsformgruppe", "04", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Betrag", "Rechtsformgruppe", "04", &meta));
    EXPECT_EQ("", getEnumerationCategoryValue("Unbekannt", "Rechtsformgruppe", "04", &meta));

    EXPECT_TRUE(isZahlFeld("Betrag", &meta));
    EXPECT_FALSE(isZahlFeld("Name", &meta));
    EXPECT_FALSE(isZahlFeld("Unbekannt", &meta));
}

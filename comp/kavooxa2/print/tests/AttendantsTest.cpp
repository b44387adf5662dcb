/*
 * Runs the field attendants over a small GewSt case and compares the context variables, published
 * names and log lines they leave behind. SetUp stores the fields, builds the print environment and
 * opens a context; most tests then send single fields through drucke, which hands back by name
 * those requested variables that were set. The iterator attendant remembers things between fields,
 * so the order of calls within a test matters. The tests of the key texts run no iteration and
 * hand self-made fields directly to the attendant.
 */
#include "kavooxa2/print/IteratorAttendants.h"

#include <gtest/gtest.h>

#include "DruckUmgebung.h"
#include "kavooxa2/print/expressions/Basic_Bedingung.h"

namespace kavo::print2 {
namespace {

// The tests rely on 4000101 being a text without Kennzahl and on 4002801 being an amount with
// Kennzahl 50 and Sachbereich 22, whose 12345 prints as 12.345.
class AttendantsTest : public oxa2::test::DruckUmgebung {
protected:
    void SetUp() override {
        DruckUmgebung::SetUp();
        setze("4000101", "Kaufmann & Söhne KG");
        setze("4000501", "22");
        setze("4002801", "12345", 2);
        baue();
        global()->setStringVariable("export.meta.veranlagungszeitraum", "2018");
        state->openContext();
    }
};

TEST_F(AttendantsTest, FieldContextsGetValueKennzahlAndTheSpacingOnce) {
    ErklIteratorAttendant attendant;
    attendant.beginIteration(state.get(), nullptr);
    const std::vector<std::string> namen = {"haru.platzDavor",
                                            getPrintOutput_VAR_FIELD_VALUE(),
                                            getPrintOutput_VAR_FIELD_KZ(),
                                            getPrintOutput_VAR_FIELD_KZVALUE(),
                                            getPrintOutput_VAR_FIELD_SB(),
                                            getPrintOutput_VAR_FIELD_SBKEY()};
    // Comparing the whole map also proves that none of the requested variables is missing.
    const auto erstes = drucke(attendant, "4002801", namen);
    EXPECT_EQ((std::map<std::string, std::string>{{"haru.platzDavor", "5"},
                                                  {getPrintOutput_VAR_FIELD_VALUE(), "12.345"},
                                                  {getPrintOutput_VAR_FIELD_KZ(), "50"},
                                                  {getPrintOutput_VAR_FIELD_KZVALUE(), "12.345"},
                                                  {getPrintOutput_VAR_FIELD_SB(), "22"},
                                                  {getPrintOutput_VAR_FIELD_SBKEY(), "99"}}),
              erstes);
    EXPECT_EQ("22", glob(getContext_KEY_LETZTER_SB()));
    // Cleared so that front() below is the first line logged for the second field and not one from
    // the first.
    leereLog();
    const auto zweites = drucke(attendant, "4000101", namen);
    EXPECT_EQ(0u, zweites.count("haru.platzDavor")) << "only the first field of a block";
    EXPECT_EQ("Kaufmann & Söhne KG", zweites.at(getPrintOutput_VAR_FIELD_VALUE()));
    const auto zeilen = logTexte(1);
    EXPECT_NE(zeilen.end(), std::find(zeilen.begin(), zeilen.end(),
                                      "Keine Kennzahl fuer Feld mit ID=/GewSt1A/Allgemeine_Angaben/4000101 gesetzt"));
    EXPECT_EQ(0u, zweites.count(getPrintOutput_VAR_FIELD_KZ()));
    EXPECT_EQ(0u, zweites.count(getPrintOutput_VAR_FIELD_KZVALUE()));
    ASSERT_FALSE(zeilen.empty());
    EXPECT_EQ(0u, zeilen.front().find("Befuellung des Contexts mit Context-ID="));
    EXPECT_NE(std::string::npos, zeilen.front().find("mit Werten aus Feld mit Kennung = /GewSt1A/"));

    // A new row starts a new block.
    lokal()->setStringVariable("layout.pdf.zeilenabstand.erstesFeldImBlock", "8");
    // Field 4000101 got no spacing above and now gets it. The 8 in place of the earlier 5 shows
    // that the changed variable takes effect for the new block.
    attendant.beginMzi(state.get(), nullptr, 2);
    EXPECT_EQ("8", drucke(attendant, "4000101", namen).at("haru.platzDavor"));
    std::string mzi;
    EXPECT_TRUE(lokal()->getStringVariable("mzibereich.aktuellerMZI", mzi));
    EXPECT_EQ("2", mzi);
}

// The fields exist before the fixation runs; the switch it makes for FZD
// documents still reaches the field's Kennzahl and Sachbereich, its
// published properties and the conditions that ask for them.
TEST_F(AttendantsTest, SbKzTextsSwitchedOffAfterTheFieldsExistAreOffWhenPrinted) {
    ErklIteratorAttendant attendant;
    PropertyPublisherAttendant publisher;
    publisher.setConfigurationValue("exportModus", "MAPPING");
    publisher.initialize();
    const std::vector<std::string> namen = {getPrintOutput_VAR_FIELD_KZ(), getPrintOutput_VAR_FIELD_SB()};
    // This run before the switch is the control: without it, the empty results further down could
    // just as well come from a field that had no texts.
    EXPECT_EQ((std::map<std::string, std::string>{{getPrintOutput_VAR_FIELD_KZ(), "50"},
                                                  {getPrintOutput_VAR_FIELD_SB(), "22"}}),
              drucke(attendant, "4002801", namen));
    EXPECT_EQ("50", drucke(publisher, "4002801", {"feld.kennzahl"}).at("feld.kennzahl"));
    Bedingung_hatKennzahl_keinSachbereichswechsel ohneWechsel;
    // The condition looks at the service's current field, so the test sets it by hand before each
    // evaluate call.
    service->setCurrentDataField(feld("4002801").get());
    EXPECT_TRUE(ohneWechsel.evaluate(state.get(), nullptr));

    printDaten->setSbKzUnterdrueckt(true);
    EXPECT_TRUE(drucke(attendant, "4002801", namen).empty());
    // The two attendants differ here: the iterator attendant leaves the variables unset, hence the
    // empty map above, while the publisher still publishes the name with an empty text.
    EXPECT_EQ("", drucke(publisher, "4002801", {"feld.kennzahl"}).at("feld.kennzahl"));
    service->setCurrentDataField(feld("4002801").get());
    EXPECT_FALSE(ohneWechsel.evaluate(state.get(), nullptr));
    EXPECT_FALSE(feld("4002801")->hasSachbereich());
}

TEST_F(AttendantsTest, PropertiesPassThroughOrMapToFeldNames) {
    struct Fall {
        const char* modus;  // null: no configuration
        std::string kennzahlVariable;
    };
    // Case makes no difference to MAPPING; DURCHREICHEN, an empty text and no configuration at all
    // publish the property under its own name.
    const Fall faelle[] = {{"MAPPING", "feld.kennzahl"},
                           {"mapping", "feld.kennzahl"},
                           {"DURCHREICHEN", "kennzahl"},
                           {"", "kennzahl"},
                           {nullptr, "kennzahl"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.modus ? fall.modus : "-");
        PropertyPublisherAttendant publisher;
        if (fall.modus != nullptr) publisher.setConfigurationValue("exportModus", fall.modus);
        publisher.initialize();
        const auto werte = drucke(publisher, "4002801", {fall.kennzahlVariable, "feld.index.2", "feld.format"});
        EXPECT_EQ("50", werte.at(fall.kennzahlVariable));
    }
    PropertyPublisherAttendant publisher;
    publisher.setConfigurationValue("exportModus", "MAPPING");
    publisher.initialize();
    std::string name;
    // The number behind the index property is carried over into the published name.
    EXPECT_TRUE(publisher.getPublishedName(DataItemSetKAVOData2::getPropertyIndex() + "3", name));
    EXPECT_EQ("feld.index.3", name);
    EXPECT_TRUE(publisher.getPublishedName(DataItemSetKAVOData2::getPropertyFormat(), name));
    EXPECT_EQ("feld.format", name);
    EXPECT_FALSE(publisher.getPublishedName("unbekannt", name));

    BaseIntrusivePtr<DataItemDataField> eigenes(new DataItemDataField(new AbstractDataItem("x")));
    // Two ways of not being published: an unknown name is logged at level 4, a known name holding
    // a double at level 3. The log is cleared before the call because both lists are compared
    // whole.
    eigenes->getDataItem()->setProperty("unbekannt", std::string("1"));
    eigenes->getDataItem()->setProperty(DataItemSetKAVOData2::getPropertyWert(), 1.5);
    leereLog();
    publisher.beginDataField(state.get(), nullptr, eigenes.get());
    EXPECT_EQ(std::vector<std::string>{"Fehlende Information, worunter die Property [unbekannt] veroeffentlicht "
                                       "werden soll - wird ignoriert"},
              logTexte(4));
    EXPECT_EQ(std::vector<std::string>{"Property nicht exportiert: wert"}, logTexte(3));
}

TEST_F(AttendantsTest, LegalFormTexts) {
    struct Fall {
        std::string wert, text;
    };
    // The key must match exactly: "3a" and " 35" show that it is neither cut at the first
    // non-digit nor trimmed, and "18" that a number without an entry gets the same fallback text.
    const Fall faelle[] = {{"35", "Gesellschaft mit beschränkter Haftung"},
                           {"22", "Kommanditgesellschaft"},
                           {"99", "Sonstige ausländische Rechtsform"},
                           {"18", "Schlüssel unbekannt"},
                           {"3a", "Schlüssel unbekannt"},
                           {"", "Schlüssel unbekannt"},
                           {" 35", "Schlüssel unbekannt"}};
    ErklIteratorAttendant attendant;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wert);
        BaseIntrusivePtr<DataField> f(new DataField());
        f->setValueText(fall.wert);
        EXPECT_EQ(fall.text, attendant.getRechtsformText(f));
    }
}

TEST_F(AttendantsTest, ReligionTextsByYear) {
    struct Fall {
        std::string schluessel;
        int jahr;
        std::string text;
    };
    // Neighbouring years mark where a text changes: key 06 ends after 2011, 20 starts in 2000, and
    // 24 starts in 2006 and is spelled differently in 2012.
    const Fall faelle[] = {{"06", 2011, "evangelisch-uniert"},
                           {"06", 2012, "Schlüssel unbekannt"},
                           {"24", 2005, "Schlüssel unbekannt"},
                           {"24", 2006, "jüdische Gemeinde Hamburg"},
                           {"24", 2012, "Jüdische Gemeinde Hamburg"},
                           {"20", 1999, "Schlüssel unbekannt"},
                           {"20", 2000, "evangelisch-reformierte Kirche Bückeburg"},
                           {"03", 2018, "Römisch-katholisch"},
                           {"77", 2018, "Schlüssel unbekannt"},
                           {"10", 2018, "Sonstige"},
                           {"10", 2011, "sonstige"}};
    ErklIteratorAttendant attendant;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.schluessel + " " + std::to_string(fall.jahr));
        BaseIntrusivePtr<DataField> f(new DataField());
        f->setKennung("/ESt1A/Person/0101015");
        f->setValueText(fall.schluessel);
        EXPECT_EQ(fall.text, attendant.getReligionText(state.get(), f, fall.jahr));
    }
    // Key 10 can take its text from this companion field. It is added after the loop because the
    // 2018 row for key 10 expects "Sonstige", which the field would replace.
    BaseIntrusivePtr<DataField> frei(new DataField());
    frei->setKennung("/ESt1A/Person/0101035");
    frei->setValueText("Buddhistisch");
    service->addDataField(frei.get());
    BaseIntrusivePtr<DataField> f(new DataField());
    f->setKennung("/ESt1A/Person/0101015");
    f->setValueText("10");
    EXPECT_EQ("Buddhistisch", attendant.getReligionText(state.get(), f, 2018));
    // Only the Kennung changes; key and companion field stay, which ties the free text to 0101015.
    f->setKennung("/ESt1A/Person/0101022");
    EXPECT_EQ("Sonstige", attendant.getReligionText(state.get(), f, 2018)) << "no companion field for 0101022";
}

}  // namespace
}  // namespace kavo::print2

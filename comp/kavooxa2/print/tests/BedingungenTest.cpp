/*
 * Asks the print conditions one at a time and checks their answers and, where it matters, their
 * log lines. An answer depends on the global variables, on the current data field of the service
 * and on the condition's own parameters; setzeGlobal(), aktuellesFeld() and the argument of
 * frage() supply these. Tables call baue() for each row, since it gives an empty global store and
 * a service without the last row's field, both of which would otherwise carry over.
 */
#include "kavooxa2/print/expressions/Basic_Bedingung.h"

#include <gtest/gtest.h>

#include "DruckUmgebung.h"
#include "print2/PrintException.h"

namespace kavo::print2 {
namespace {

class BedingungenTest : public oxa2::test::DruckUmgebung {
protected:
    void SetUp() override {
        DruckUmgebung::SetUp();
        baue();
    }

    // Null leaves the variable unset, which is a case of its own: some conditions treat a missing
    // variable differently from one with a value.
    void setzeGlobal(const std::string& name, const char* wert) {
        if (wert != nullptr) global()->setStringVariable(name, wert);
    }

    // The current field: a data-item field unless said otherwise.
    void aktuellesFeld(const std::string& kennzahl, const std::string& sachbereich, int mzi, int usb,
                       bool dataItem = true) {
        // The plain DataField has the same Kennzahl, row and sub-area values but the wrong type,
        // for the tests of the type check.
        BaseIntrusivePtr<DataField> feld(dataItem ? new DataItemDataField(new AbstractDataItem("x")) : new DataField());
        feld->setKennung("/GewSt1A/A/" + kennzahl);
        feld->setKennzahl(kennzahl);
        feld->setSachbereich(sachbereich);
        feld->setMzi(mzi);
        feld->setUntersachbereich(usb);
        service->setCurrentDataField(feld.get());
    }

    // Makes a new condition for each question, so parameters such as "negiert" can't leak into the
    // next one. evaluate() gets null for its second argument; the conditions asked here must do
    // without it.
    template <typename B>
    bool frage(const std::map<std::string, std::string>& parameter = {}) {
        BaseIntrusivePtr<B> bedingung(new B());
        bedingung->setParameters(parameter);
        return bedingung->evaluate(state.get(), nullptr);
    }
};

TEST_F(BedingungenTest, CopyForTheTaxOfficeByOperatingAndPrintMode) {
    struct Fall {
        const char* betriebsmodus;
        const char* druckmodus;
        const char* signiert;
        const char* typ;
        bool nichtFuerFA;
        bool fuerFA;
    };
    // The two conditions are not opposites. With no operating mode both hold in print mode 0, and
    // for a signed case on the server neither does. For the client in print mode 2 the signature
    // decides: "ja" gives the first, "nein" the second, and a missing flag gives neither.
    const Fall faelle[] = {
        {nullptr, "0", nullptr, nullptr, true, true},    {"client", "0", nullptr, nullptr, true, false},
        {"server", "0", "ja", nullptr, false, false},    {"client", "2", "ja", nullptr, true, false},
        {"client", "2", "nein", nullptr, false, true},   {nullptr, "2", "ja", nullptr, true, true},
        {"client", "1", "nein", "FZD", false, false},    {"unbekannt", "2", "nein", nullptr, false, true},
        {"client", "2", nullptr, nullptr, false, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.betriebsmodus ? fall.betriebsmodus : "-") + " " + fall.druckmodus + " " +
                     (fall.signiert ? fall.signiert : "-") + " " + (fall.typ ? fall.typ : "-"));
        baue();
        setzeGlobal("export.kavoprint.betriebsmodus", fall.betriebsmodus);
        setzeGlobal(getKAVOPRINT2_CONTEXT_PRINT_MODE(), fall.druckmodus);
        setzeGlobal("export.steuerfall.istSigniert", fall.signiert);
        setzeGlobal("export.dokument.typ", fall.typ);
        EXPECT_EQ(fall.nichtFuerFA, frage<Bedingung_nichtFuerFABestimmt>());
        EXPECT_EQ(fall.fuerFA, frage<Bedingung_fuerFABestimmt>());
    }
}

TEST_F(BedingungenTest, DocumentTypeAndSubAreas) {
    struct Fall {
        const char* typ;
        bool fzdOderKEeU;
        bool hatUSB;
    };
    // The field set below has sub-area 3 in each row, so a false hatUSB comes from the document
    // type alone. An empty or missing type counts like KE.
    const Fall faelle[] = {{"FZD", true, false}, {"FZDoMStB", true, false}, {"KEeU", true, false},
                           {"KE", false, true},  {"", false, true},         {nullptr, false, true}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.typ ? fall.typ : "-");
        baue();
        setzeGlobal("export.dokument.typ", fall.typ);
        aktuellesFeld("4040102", "40", 1, 3);
        EXPECT_EQ(fall.fzdOderKEeU, frage<Bedingung_istFZDoderKEeU>());
        // "negiert" turns the answer round when its value is "ja" in either spelling tried here;
        // "nein" leaves the answer as it is.
        EXPECT_EQ(!fall.fzdOderKEeU, frage<Bedingung_istFZDoderKEeU>({{"negiert", "JA"}}));
        EXPECT_EQ(!fall.fzdOderKEeU, frage<Bedingung_istFZDoderKEeU>({{"negiert", "Ja"}}));
        EXPECT_EQ(fall.fzdOderKEeU, frage<Bedingung_istFZDoderKEeU>({{"negiert", "nein"}}));
        EXPECT_EQ(fall.hatUSB, frage<Bedingung_hatUSB>());
        EXPECT_EQ(fall.hatUSB, frage<Bedingung_hatUSB_hatKennzahl>());
        EXPECT_EQ(fall.hatUSB, frage<Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel>());
    }
    // The last row left no document type in the state, so this false comes from the field: -2
    // means that it has no sub-area.
    aktuellesFeld("4040102", "40", 1, -2);
    leereLog();
    EXPECT_FALSE(frage<Bedingung_hatUSB>());
    EXPECT_EQ(std::vector<std::string>{"hat kein USB"}, logTexte(1));
}

TEST_F(BedingungenTest, SubAreaConditionsNeedADataItemField) {
    aktuellesFeld("4040102", "40", 1, 3, false);
    try {
        frage<Bedingung_hatUSB>();
        FAIL() << "no exception";
    } catch (const IllegalStateException& e) {
        EXPECT_EQ("DataField scheint nicht vom Typ DataItemDataField zu sein!", e.getMessage());
        EXPECT_EQ("comp/kavooxa2/print/expressions/Bedingung_hatUSB", e.getSourcePath());
    }
    // The combined conditions must make the same type check; the sub-area value 3 of the plain
    // field must not be enough for them.
    EXPECT_THROW(frage<Bedingung_hatUSB_hatKennzahl>(), IllegalStateException);
    EXPECT_THROW(frage<Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel>(), IllegalStateException);
    // The document type is tested first: no field is looked at.
    global()->setStringVariable("export.dokument.typ", "KEeU");
    EXPECT_FALSE(frage<Bedingung_hatUSB>());
}

TEST_F(BedingungenTest, KennzahlRowAndSachbereichChange) {
    aktuellesFeld("4001503", "10", 1, -2);
    leereLog();
    EXPECT_TRUE(frage<Bedingung_hatKennzahl_istSachbereichswechsel>()) << "no Sachbereich printed yet";
    // The Kennzahl is tested before the Sachbereich, hence the order of the messages. The extra
    // parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ((std::vector<std::string>{"eine kennzahl vorhanden ", "Kein vorangangener Sachbereich"}), logTexte(1));
    EXPECT_FALSE(frage<Bedingung_hatKennzahl_keinSachbereichswechsel>());
    // This variable holds the Sachbereich printed last. "10" equals that of the field, so there is
    // no change; "09" further down differs and makes one.
    global()->setStringVariable(getContext_KEY_LETZTER_SB(), "10");
    EXPECT_FALSE(frage<Bedingung_hatKennzahl_istSachbereichswechsel>());
    EXPECT_TRUE(frage<Bedingung_hatKennzahl_keinSachbereichswechsel>());
    global()->setStringVariable(getContext_KEY_LETZTER_SB(), "09");
    EXPECT_TRUE(frage<Bedingung_hatMZI_1_istSachbereichswechsel>());
    EXPECT_TRUE(frage<Bedingung_hatMZI_1>());
    aktuellesFeld("4002801", "22", 2, -2);
    leereLog();
    EXPECT_FALSE(frage<Bedingung_hatMZI_1>());
    EXPECT_TRUE(logTexte(1).empty()) << "a row other than 1 logs nothing";
    // Without a Kennzahl the answer is false although "22" differs from "09". Row 0 counts as no
    // row and is logged, unlike row 2 above.
    aktuellesFeld("", "22", 0, -2);
    EXPECT_FALSE(frage<Bedingung_hatKennzahl_istSachbereichswechsel>());
    leereLog();
    EXPECT_FALSE(frage<Bedingung_hatMZI_1>());
    EXPECT_EQ(std::vector<std::string>{"kein Mzi"}, logTexte(1));
    // No current field at all is a normal false with a message of its own, not an exception.
    service->setCurrentDataField(nullptr);
    leereLog();
    EXPECT_FALSE(frage<Bedingung_hatMZI_1>());
    EXPECT_EQ(std::vector<std::string>{"keine Daten vorhanden"}, logTexte(1));
}

TEST_F(BedingungenTest, SentAuthenticated) {
    EXPECT_FALSE(frage<Bedingung_mitSendAuthVersendet>());
    global()->setStringVariable("export.steuerfall.istSigniert", "ja");
    EXPECT_FALSE(frage<Bedingung_mitSendAuthVersendet>());
    // Presence is enough: the date is empty, yet the condition now holds. The signature flag, in
    // contrast, must be exactly "ja", as the "JA" below shows.
    global()->setStringVariable("export.meta.datenuebermittlung.datum", "");
    EXPECT_TRUE(frage<Bedingung_mitSendAuthVersendet>());
    global()->setStringVariable("export.steuerfall.istSigniert", "JA");
    EXPECT_FALSE(frage<Bedingung_mitSendAuthVersendet>());
}

TEST_F(BedingungenTest, WithoutServiceEveryConditionIsFalse) {
    // Replaces the state from SetUp with one in which no service is registered.
    state = new FormatState();
    leereLog();
    EXPECT_FALSE(frage<Bedingung_hatMZI_1>());
    EXPECT_FALSE(frage<Bedingung_fuerFABestimmt>());
    // Two equal messages, one for each question asked: a missing service is logged as an error and
    // answered with false, not thrown.
    EXPECT_EQ((std::vector<std::string>(2, "Kann Service " + DataSetServiceKAVODataImpl::getDataSetServiceName() +
                                               " zum Zugriff auf KAVOData nicht auffinden - Bedingung wird ignoriert")),
              logTexte(4));
}

}  // namespace
}  // namespace kavo::print2

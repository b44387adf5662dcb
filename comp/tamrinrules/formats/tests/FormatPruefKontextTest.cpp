/*
 * Checks the context that a format check works with: what it stores, which code it answers for an
 * error key, and how the field name and the value get into a message. The fixture owns the
 * identifier, the data object and the recorder, and every context built here holds plain pointers
 * to its collaborators. Reporting is judged by comparing the recorder's findings with complete
 * expected records, so one extra or missing finding fails a test as surely as a wrong text.
 */
#include "tamrinrules/formats/IFormatDefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

using namespace tamrinrules_37_0;
using testsupport::Befund;
using testsupport::MapDaten;
using testsupport::RecordingErgebnis;
using testsupport::TestIdentifier;

namespace {

class FormatPruefKontextTest : public testing::Test {
protected:
    // The result points at this fixture's members and must not outlive the test. Passing a
    // temporary value is fine, because this constructor copies the text.
    FormatPruefKontext kontext(const std::string& wert, bool unterdruecken = false) {
        return FormatPruefKontext(wert, &feld, &ergebnis, unterdruecken, nullptr, nullptr, nullptr, &daten, false,
                                  true);
    }

    // What a formal finding at `feld` looks like in the recorder.
    Befund formalerFehler(const std::string& schluessel, const std::string& text) const {
        // The location text repeats the parts of `feld`: 3 in front, then 4001503, then the
        // indices 1 and 2. Changing `feld` means changing this record and the literals in the
        // tests too.
        return Befund{true, "formalePruefung", schluessel, "4001503", {1, 2}, 3, text, 1, {"(3)4001503[1][2]"}, {}, {}};
    }

    const TestIdentifier feld{"4001503", {1, 2}, 3};
    MapDaten daten;
    RecordingErgebnis ergebnis;
};

}  // namespace

TEST_F(FormatPruefKontextTest, ConstructorKeepsTheTenArgumentsInOrder) {
    const int irgendwas = 0;
    // The test only compares these three pointers. The address of an int is enough to tell a
    // stored pointer from null.
    const auto* info = reinterpret_cast<const KonvertierungsInformation*>(&irgendwas);
    const auto* defdaten = reinterpret_cast<const IDefdatenSteuernummer*>(&irgendwas);
    auto* logger = reinterpret_cast<ValidationLogger*>(const_cast<int*>(&irgendwas));
    std::string wert = "12,5";
    // The last two flags differ on purpose: swapping rofoModus and utf8 would fail both of their
    // checks below.
    FormatPruefKontext k(wert, &feld, &ergebnis, true, info, defdaten, logger, &daten, true, false);
    wert = "geaendert";  // the context holds its own copy of the value
    EXPECT_EQ("12,5", k.wert);
    EXPECT_EQ(&feld, k.identifier);
    EXPECT_EQ(&ergebnis, k.ergebnis);
    EXPECT_TRUE(k.meldungUnterdruecken);
    EXPECT_EQ(info, k.konvertierungsInformation);
    EXPECT_EQ(defdaten, k.defdaten);
    EXPECT_EQ(logger, k.logger);
    EXPECT_EQ(&daten, k.daten);
    EXPECT_TRUE(k.rofoModus);
    EXPECT_FALSE(k.utf8);
}

TEST_F(FormatPruefKontextTest, ABorrowedValueIsTheCallersAndACopyHoldsItsOwn) {
    // A temporary string would die at the end of the declaration and leave the borrowed text
    // dangling, so this constructor call has to be rejected at compile time.
    static_assert(!std::is_constructible_v<FormatPruefKontext, FormatPruefKontext::Geliehen, std::string&&,
                                           const IIdentifier*, IErgebnis*, bool, const KonvertierungsInformation*,
                                           const IDefdatenSteuernummer*, ValidationLogger*, IDaten*, bool, bool>,
                  "a borrowed value must outlive the context");
    std::string wert = "12,5";
    const FormatPruefKontext geliehen(FormatPruefKontext::geliehen, wert, &feld, &ergebnis, true, nullptr, nullptr,
                                      nullptr, &daten, true, false);
    // Equal data addresses prove that nothing was copied; comparing the texts could not show that.
    EXPECT_EQ(wert.data(), geliehen.wert.data());
    EXPECT_EQ(&feld, geliehen.identifier);
    EXPECT_TRUE(geliehen.meldungUnterdruecken);
    EXPECT_TRUE(geliehen.rofoModus);

    // The copy lives on the heap so that it can be destroyed below, before the copy made from it
    // is read.
    std::unique_ptr<FormatPruefKontext> kopie(new FormatPruefKontext(geliehen));
    // Writing through the caller's string turns "12,5" into "92,5". The borrowed context sees the
    // change, the copy does not.
    wert[0] = '9';
    EXPECT_EQ("92,5", geliehen.wert);
    EXPECT_EQ("12,5", kopie->wert);
    EXPECT_EQ(&feld, kopie->identifier);
    EXPECT_EQ(&daten, kopie->daten);
    EXPECT_TRUE(kopie->rofoModus);
    EXPECT_FALSE(kopie->utf8);
    // The copy of a copy still holds a text of its own.
    const FormatPruefKontext zweite(*kopie);
    // If the second copy still referred to the first one's text, the read after this line would
    // touch freed memory.
    kopie.reset();
    EXPECT_EQ("12,5", zweite.wert);
}

TEST_F(FormatPruefKontextTest, MeldeFehlerReportsOneFormalErrorAndAnswersByKey) {
    struct Fall {
        std::string schluessel;
        int ergebnis;
    };
    const Fall faelle[] = {
        {"testIDNummer", 2}, {"wertZuLang", 1}, {"testIDNummerX", 1},  // only the exact key counts as a test number
        {"TestIDNummer", 1}, {"", 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.schluessel);
        // A fresh recorder for each case keeps the count at one; the fixture's recorder would add
        // the findings up.
        RecordingErgebnis r;
        EXPECT_EQ(f.ergebnis, meldeFehler(&r, f.schluessel, &feld, "Text", false));
        EXPECT_EQ((std::vector<Befund>{formalerFehler(f.schluessel, "Text")}), r.getBefunde());
        EXPECT_EQ(1, r.getAnzahl(1));
        EXPECT_EQ(0, r.getAnzahl(0));
    }
}

TEST_F(FormatPruefKontextTest, SuppressedReportingStillAnswersTheResultCode) {
    for (const char* schluessel : {"testIDNummer", "feldLeer"}) {
        SCOPED_TRACE(schluessel);
        const int erwartet = std::string(schluessel) == "testIDNummer" ? 2 : 1;
        EXPECT_EQ(erwartet, meldeFehler(&ergebnis, schluessel, &feld, "Text", true));
        EXPECT_EQ(erwartet, kontext("x", true).melde(schluessel, "Das Feld '$<fieldName>$' ..."));
    }
    // The direct calls and those through a context share this recorder, so one check at the end
    // covers both ways of reporting.
    EXPECT_TRUE(ergebnis.getBefunde().empty());
}

TEST_F(FormatPruefKontextTest, NothingToReportAtIsNotACrash) {
    // A missing sink or a missing identifier drops the finding but not the answer: the key still
    // decides between 1 and 2.
    EXPECT_EQ(1, meldeFehler(nullptr, "feldLeer", &feld, "Text", false));
    EXPECT_EQ(2, meldeFehler(&ergebnis, "testIDNummer", nullptr, "Text", false));
    EXPECT_TRUE(ergebnis.getBefunde().empty());

    const FormatPruefKontext ohneFeld("x", nullptr, &ergebnis, false, nullptr, nullptr, nullptr, &daten, false, true);
    EXPECT_EQ("", ohneFeld.getFeldname());
    EXPECT_EQ(1, ohneFeld.melde("feldLeer", "<fieldName>"));
    EXPECT_TRUE(ergebnis.getBefunde().empty());

    // without a data object the identifier's own path names the field
    const FormatPruefKontext ohneDaten("x", &feld, &ergebnis, false, nullptr, nullptr, nullptr, nullptr, false, true);
    // Only the bare path is left here, without the leading "(3)" and the indices that the data
    // object adds.
    EXPECT_EQ("4001503", ohneDaten.getFeldname());
}

TEST_F(FormatPruefKontextTest, MeldeNamesTheFieldByTheDataTextForm) {
    EXPECT_EQ("(3)4001503[1][2]", kontext("x").getFeldname());

    struct Fall {
        std::string vorlage;
        std::string text;
    };
    // Every occurrence of the placeholder is replaced and its spelling is case-sensitive. An empty
    // template still yields a finding, with an empty text.
    const Fall faelle[] = {
        {"Das Feld '$<fieldName>$' darf nicht leer sein.", "Das Feld '$(3)4001503[1][2]$' darf nicht leer sein."},
        {"<fieldName> und <fieldName>", "(3)4001503[1][2] und (3)4001503[1][2]"},
        {"ohne Platzhalter", "ohne Platzhalter"},
        {"<fieldname> bleibt", "<fieldname> bleibt"},
        {"", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.vorlage);
        RecordingErgebnis r;
        FormatPruefKontext k = kontext("x");
        // Redirects the context from the fixture's recorder to the one of this case, so that
        // exactly one finding is expected each time.
        k.ergebnis = &r;
        EXPECT_EQ(1, k.melde("feldLeer", f.vorlage));
        EXPECT_EQ((std::vector<Befund>{formalerFehler("feldLeer", f.text)}), r.getBefunde());
    }
}

TEST_F(FormatPruefKontextTest, FuelleFeldtextInsertsValueThenDollarFramedField) {
    struct Fall {
        std::string wert;
        std::string vorlage;
        std::string text;
    };
    // $Feld.Wert$ disappears together with its dollar signs, while $Feld$ keeps them around the
    // field name. In the last case the first dollar, the lone one and the unclosed $Feld.Wert stay
    // literal, and only the complete $Feld$ is filled.
    const Fall faelle[] = {
        {"ABC", "Der Wert '$Feld.Wert$' im Feld $Feld$ ist ungueltig.",
         "Der Wert 'ABC' im Feld $(3)4001503[1][2]$ ist ungueltig."},
        {"7", "$Feld$$Feld$", "$(3)4001503[1][2]$$(3)4001503[1][2]$"},
        {"7", "$Feld.Wert$/$Feld.Wert$", "7/7"},
        {"", "Wert '$Feld.Wert$'", "Wert ''"},
        {"7", "$Feld.wert$ und $feld$", "$Feld.wert$ und $feld$"},
        {"7", "ohne Platzhalter", "ohne Platzhalter"},
        // a value holding a placeholder is not expanded again
        {"$Feld.Wert$", "[$Feld.Wert$]", "[$Feld.Wert$]"},
        {"$Feld$", "Wert '$Feld.Wert$' in $Feld$", "Wert '$Feld$' in $(3)4001503[1][2]$"},
        {"9", "$$Feld$ $ $Feld.Wert", "$$(3)4001503[1][2]$ $ $Feld.Wert"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.vorlage);
        // Inserted text must not be scanned again. With the value "$Feld$", replacing all values
        // first and all fields afterwards would wrongly turn the inserted value into the field
        // name.
        EXPECT_EQ(f.text, fuelleFeldtext(f.vorlage, kontext(f.wert)));
    }
    EXPECT_TRUE(ergebnis.getBefunde().empty());
}

/*
 * Checks that the adapter passes the host's tax-office data on through the rule library's
 * interfaces, and that keepDigits strips a text down to its digits. Most tests put several
 * questions to one adapter object, known keys before unknown ones, so values left over from an
 * earlier answer would show. Unknown keys and a missing services object must give empty answers
 * and not null pointers.
 */
#include "kavooxa2/DefdatenSteuernummerImpl.h"

#include <gtest/gtest.h>

#include <vector>

#include "kavooxa2/KeepDigits.h"
#include "standin/HostServices.h"

namespace {

using kavo::oxa2::DefdatenSteuernummerImpl;

TEST(DefdatenSteuernummerImpl, CopiesTheFormattingRecordOfEachLand) {
    // The total includes the check digit and the prefix: 2 + 3 + 4 + 1 = 10 for code 28, while
    // code 30 has the same parts and reaches 11 through its prefix "0". The unknown code 77 comes
    // last, so its empty record also shows that nothing stays behind from the calls before.
    struct {
        int land;
        int finanzamt, bezirk, gesamt, unterscheidung;
        const char* praefix;
        const char* trenner3;
    } const cases[] = {
        {28, 2, 3, 10, 4, "", ""},   // Baden-Wuerttemberg FFBBBUUUUP
        {93, 3, 3, 11, 4, "", ""},   // Bayern FFFBBBUUUUP
        {30, 2, 3, 11, 4, "0", ""},  // Brandenburg 0FFBBBUUUUP
        {55, 3, 4, 11, 3, "", ""},   // Nordrhein-Westfalen FFFBBBBUUUP
        {77, 0, 0, 0, 0, "", ""},    // unknown to the host: an empty record
    };
    kavo::plugin2::standin::HostServices host;
    DefdatenSteuernummerImpl defdaten(&host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.land);
        const tamrinrules_37_0::IFormatierung* f = defdaten.getFormatierung(c.land);
        // An unknown code also gets an object. ASSERT ends the test on null, because the lines
        // below go through the pointer.
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(c.finanzamt, f->getStellenFinanzamt());
        EXPECT_EQ(c.bezirk, f->getStellenBezirk());
        EXPECT_EQ(c.gesamt, f->getStellenGesamt());
        EXPECT_EQ(c.unterscheidung, f->getStellenUnterscheidungsnummer());
        EXPECT_EQ(c.praefix, f->getPraefix());
        // The first two separators are "/" for each known code, so they are not part of the table.
        EXPECT_EQ(c.land == 77 ? "" : "/", f->getTrenner1());
        EXPECT_EQ(c.land == 77 ? "" : "/", f->getTrenner2());
        EXPECT_EQ(c.trenner3, f->getTrenner3());
    }
}

TEST(DefdatenSteuernummerImpl, AddressTakesTheFirstNamePartAndIsNotLeftOverFromTheLastCall) {
    kavo::plugin2::standin::HostServices host;
    DefdatenSteuernummerImpl defdaten(&host);
    const tamrinrules_37_0::IFinanzamtAdresse* adresse = defdaten.getFinanzamtAdresse(9181);
    EXPECT_EQ("Finanzamt", adresse->getBezeichnung());
    EXPECT_EQ("Musterstraße 4", adresse->getStrasse());
    EXPECT_EQ("80333", adresse->getPlz());
    EXPECT_EQ("München", adresse->getOrt());

    // The second question goes to the same adapter for an unknown office; each part of the address
    // must now be empty and not still that of office 9181.
    adresse = defdaten.getFinanzamtAdresse(9999);
    EXPECT_EQ("", adresse->getBezeichnung());
    EXPECT_EQ("", adresse->getStrasse());
    EXPECT_EQ("", adresse->getPlz());
    EXPECT_EQ("", adresse->getOrt());
}

TEST(DefdatenSteuernummerImpl, ForwardsProceduresOfficesPatternsAndCountryCodes) {
    kavo::plugin2::standin::HostServices host;
    DefdatenSteuernummerImpl defdaten(&host);

    const auto* verfahren = defdaten.getPruefziffernverfahren(28, 2801, 815);
    EXPECT_EQ("2er-Verfahren", verfahren->getName());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3}), verfahren->getFaktoren());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3}), verfahren->getSummanden());
    verfahren = defdaten.getPruefziffernverfahren(91, 9181, 815);
    EXPECT_EQ("11er-Verfahren", verfahren->getName());
    EXPECT_EQ((std::vector<int>{0, 5, 4, 3, 0, 2, 7, 6, 5, 4, 3, 2}), verfahren->getFaktoren());
    // The procedure asked for before had twelve summands, so an empty list here also shows that
    // they were not carried over.
    EXPECT_TRUE(verfahren->getSummanden().empty());

    EXPECT_TRUE(defdaten.isFinanzamtBekannt(2801));
    EXPECT_FALSE(defdaten.isFinanzamtBekannt(2802));
    EXPECT_EQ("BW", defdaten.getEmpfaengerFuerLand(28));
    EXPECT_EQ("", defdaten.getEmpfaengerFuerLand(77));
    EXPECT_TRUE(defdaten.isLaenderkuerzelBekannt("DE"));
    EXPECT_FALSE(defdaten.isLaenderkuerzelBekannt("XX"));

    const auto& muster = defdaten.getNegativmuster(28);
    // Ends the test if the count is wrong, since muster[0] would otherwise read past the end of an
    // empty list.
    ASSERT_EQ(1u, muster.size());
    // Eight digits, four zeros and one more digit, 13 in all: 2801081500008 would match.
    EXPECT_EQ("[0-9]{8}0000[0-9]", muster[0].first);
    EXPECT_EQ("Unterscheidungsnummer 0 ist nicht vergeben", muster[0].second);
    EXPECT_TRUE(defdaten.getNegativmuster(77).empty());
}

// The methods that return pointers still give objects, with zero and empty strings inside, which
// is why the calls can be chained here without a null check.
TEST(DefdatenSteuernummerImpl, WithoutServicesObjectEveryAnswerIsEmpty) {
    DefdatenSteuernummerImpl defdaten(nullptr);
    EXPECT_EQ(0, defdaten.getFormatierung(28)->getStellenGesamt());
    EXPECT_EQ("", defdaten.getPruefziffernverfahren(28, 2801, 815)->getName());
    EXPECT_EQ("", defdaten.getFinanzamtAdresse(2801)->getOrt());
    EXPECT_FALSE(defdaten.isFinanzamtBekannt(2801));
    EXPECT_EQ("", defdaten.getEmpfaengerFuerLand(28));
    EXPECT_TRUE(defdaten.getNegativmuster(28).empty());
    EXPECT_FALSE(defdaten.isLaenderkuerzelBekannt("DE"));
}

// Only the ASCII digits 0 to 9 count. The full-width one consists of the bytes EF BC 91, none of
// which is such a digit, so just the plain "1" after it remains.
TEST(KeepDigits, KeepsOnlyTheDigitsInOrder) {
    // The literal with the full-width one is written in two pieces because a hex escape takes in
    // all hex digits that follow: "\x911" would be read as a single escape.
    struct {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"24.05.2020", "24052020"},
        {"181/815/08104", "18181508104"},
        {"ohne Ziffern", ""},
        {"", ""},
        {"Straße 4a", "4"},
        {"\xEF\xBC\x91"
         "1",
         "1"},  // full-width one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, kavo::oxa2::keepDigits(c.text));
    }
}

}  // namespace

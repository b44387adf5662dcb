/*
 * Checks what PrintDaten answers about fields, paths and values of a declaration block, using the
 * rule set supplied by the shared fixture. Values go in with setze, baue then sets up printDaten,
 * and the queries follow. The order matters because building may renumber rows and the queries
 * refer to the built state. Misses are checked through their neutral return values and, for
 * metadata, through the log.
 */
#include "kavooxa2/print/PrintDaten.h"

#include <gtest/gtest.h>

#include "DruckUmgebung.h"

namespace kavo::oxa2 {
namespace {

class PrintDatenTest : public test::DruckUmgebung {};

TEST_F(PrintDatenTest, SbKzTextsOfFixedAndAnyRowRecords) {
    setze("4001503", "Finanzamt München");
    setze("4002801", "1000", 1);
    setze("4002801", "2000", 3);
    setze("4002322", "8000", 2);
    baue();
    // The last three cases have no value set in this test. Their texts are still expected, because
    // they belong to the field's metadata and not to a stored value.
    struct Fall {
        std::string kennzahl;
        long zeile;
        std::string sb;
        std::string kz;
    };
    // Former bug: the records of the multi-row fields give -1 for the row,
    // and every row missed them.
    const Fall faelle[] = {{"4002801", 1, "22", "50"}, {"4002801", 3, "22", "50"}, {"4002322", 2, "23", "26"},
                           {"4003022", 4, "22", "54"}, {"4004322", 2, "26", "11"}, {"4004922", 5, "26", "13"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.kennzahl + " row " + std::to_string(fall.zeile));
        const OXAIdentifier id(pfad(fall.kennzahl), std::vector<long>{1, fall.zeile});
        EXPECT_EQ(fall.sb, printDaten->getSbKzErsterText(&id));
        EXPECT_EQ(fall.kz, printDaten->getSbKzZweiterText(&id));
    }
    const OXAIdentifier feld(pfad("4002801"), std::vector<long>{1, 1});
    // The same field gave "22" and "50" in the loop above, so the empty texts can only come from
    // the switch.
    printDaten->setSbKzUnterdrueckt(true);
    EXPECT_EQ("", printDaten->getSbKzErsterText(&feld));
    EXPECT_EQ("", printDaten->getSbKzZweiterText(&feld));
}

TEST_F(PrintDatenTest, FieldMetadataAndMissesWithTheirLogLine) {
    baue();
    const OXAIdentifier betrag(pfad("4002801"), std::vector<long>{1, 1});
    EXPECT_EQ("GeldBetragOhneCent", printDaten->getFeldtyp(&betrag));
    EXPECT_EQ(0, printDaten->getNachkommastellen(&betrag));
    const OXAIdentifier rechtsform(pfad("4000501"), std::vector<long>{1, 1});
    EXPECT_EQ("Enumeration", printDaten->getFeldtyp(&rechtsform));
    EXPECT_EQ("Kommanditgesellschaft", printDaten->getOberflaechenwert("4000501", "22"));
    EXPECT_EQ("77", printDaten->getOberflaechenwert("4000501", "77")) << "a value outside the list stays";
    // Drops the earlier log lines, so that the comparison below counts just the four queries for
    // the unknown field.
    leereLog();
    const OXAIdentifier unbekannt("/GewSt1A/Nirgends/9999999", std::vector<long>{1, 1});
    EXPECT_EQ("", printDaten->getFeldtyp(&unbekannt));
    EXPECT_EQ("", printDaten->getSbKzErsterText(&unbekannt));
    EXPECT_EQ(0, printDaten->getNachkommastellen(&unbekannt));
    EXPECT_FALSE(printDaten->isErsteSeiteFeld(&unbekannt));
    // Four queries give four equal lines: a repeated miss is logged again each time and is not
    // reported once per field.
    EXPECT_EQ(std::vector<std::string>(4, "Meta-Informationen zum Feld /GewSt1A/Nirgends/9999999 nicht gefunden"),
              logTexte(3));
    EXPECT_FALSE(printDaten->reservedQuery(&betrag));
}

TEST_F(PrintDatenTest, FirstOccurrencePathsAndIterators) {
    setze("4002002", "1");
    setze("4002801", "500", 2);
    baue();
    EXPECT_TRUE(printDaten->isFeldnamenEindeutig());
    std::string p;
    ASSERT_TRUE(printDaten->getPfadZuFeldname("4002002", p));
    EXPECT_EQ("/GewSt1A/Unterschrift/4002002", p);
    // The miss must leave p as it was, since the iterator below is created from the path found
    // before.
    EXPECT_FALSE(printDaten->getPfadZuFeldname("9999999", p));
    boost::shared_ptr<plugin2::iface::IPrintDatenIterator> it;
    // ASSERT and not EXPECT, because the next line dereferences the iterator and a null pointer
    // would end the whole test program.
    ASSERT_TRUE(printDaten->createIteratorAt(p, it));
    EXPECT_EQ("1", it->getWert());
    EXPECT_TRUE(printDaten->hasWert(p));
    // Only the first row counts as the first occurrence.
    EXPECT_FALSE(printDaten->hasWert(pfad("4002801")));
    EXPECT_FALSE(printDaten->createIteratorAt(pfad("4002801"), it));
    EXPECT_EQ("out.pdf", printDaten->getPdfDateiname());
    // Compares addresses: the block handed out is the fixture's own object and no copy of it.
    EXPECT_EQ(&erkl, printDaten->getNutzdatenblock());
}

TEST_F(PrintDatenTest, ARuleSetWithoutIndexFieldsLeavesTheBlockAsItWas) {
    setze("4002801", "1000", 3);
    setze("4002801", "2000", 1);
    // Taken by value before baue; a reference would show the block after the build and the
    // comparison would prove nothing. The rows 3 and 1 have a gap at 2, which has to remain.
    const OXADaten::Werte vorher = erkl.getWerte();
    baue();
    EXPECT_TRUE(vorher == erkl.getWerte());
    EXPECT_TRUE(printDaten->getIndexWerte().empty());
}

}  // namespace
}  // namespace kavo::oxa2

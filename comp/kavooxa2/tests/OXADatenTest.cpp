/*
 * Covers the value store OXADaten, the declaration OXAErklDaten built on it, and the list that
 * holds such blocks. Values go in under an identifier made of name, two indices and an optional
 * sub-area, and come out by lookup, by iterator or, without the values, through the log. Several
 * tests look at storage rather than content: which identifiers share one index vector, and when
 * the blocks of a pooled map return to their BlockPool. The fixture's host is there to receive
 * what dump writes.
 */
#include "kavooxa2/OXADaten.h"

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "HostUmgebung.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "testsupport/MapDaten.h"

namespace kavo::oxa2 {
namespace {

using plugin2::standin::LogLine;
using tamrinrules_37_0::IIdentifier;

// Flattens the data into pairs of short form and value, in iterator order, so that a whole walk
// can be compared at once. The caller owns the iterator from createIterator, hence the unique_ptr.
std::vector<std::pair<std::string, std::string>> durchlaufe(const tamrinrules_37_0::IDaten& daten) {
    std::vector<std::pair<std::string, std::string>> werte;
    std::unique_ptr<tamrinrules_37_0::IDatenIterator> it(daten.createIterator());
    for (; it->isValid(); it->next()) werte.emplace_back(getKurzform(*it->getIdentifier()), it->getWert());
    return werte;
}

class OXADatenTest : public test::HostUmgebung {};

TEST_F(OXADatenTest, ValuesAreKeyedByNameSubAreaAndIndices) {
    OXADaten daten("/Block");
    const OXAIdentifier ohne("/F/A", {1, 1});
    // Sub-area 0 is a real sub-area and not the same as none, so these two identifiers are
    // separate keys.
    const OXAIdentifier null("/F/A", {1, 1}, 0);
    daten.setWert(ohne, "ohne");
    daten.setWert(null, "null");
    EXPECT_EQ("ohne", daten.getWert(ohne));
    EXPECT_EQ("null", daten.getWert(null));
    // Any identifier with the same values finds the value.
    EXPECT_EQ("null", daten.getWert(testsupport::TestIdentifier("/F/A", {1, 1}, 0)));
    // A missing value reads as the empty text, so getWert cannot tell it from a stored empty one;
    // hatWert can.
    EXPECT_EQ("", daten.getWert(OXAIdentifier("/F/A", {1, 2})));

    daten.setWert(ohne, "zweiter");
    EXPECT_EQ("zweiter", daten.getWert(ohne));
    // insertWert refuses a key that is taken and keeps the old value, whereas setWert just above
    // replaced it.
    EXPECT_FALSE(daten.insertWert(ohne, "dritter"));
    EXPECT_EQ("zweiter", daten.getWert(ohne));
    EXPECT_TRUE(daten.insertWert(OXAIdentifier("/F/B", {1, 1}), ""));
    EXPECT_TRUE(daten.hatWert(OXAIdentifier("/F/B", {1, 1})));
    EXPECT_FALSE(daten.hatWert(OXAIdentifier("/F/C", {1, 1})));
    // Three entries: /F/A without a sub-area, /F/A with sub-area 0, and /F/B. The lookups of /F/C
    // and of index 2 have added nothing.
    EXPECT_EQ(3u, daten.getWerte().size());
}

TEST_F(OXADatenTest, NullIdentifiersAndShortIndexVectors) {
    OXADaten daten("/Block");
    // A null identifier is answered with the empty text, while one with too few indices, further
    // down, throws.
    EXPECT_EQ("", daten.getWert(static_cast<const IIdentifier*>(nullptr)));
    EXPECT_EQ("", daten.getXPath(static_cast<const IIdentifier*>(nullptr)));
    // A key needs two indices, so a single one must be refused by reading and writing calls alike.
    const testsupport::TestIdentifier einIndex("/F/A", {1});
    EXPECT_THROW(daten.getWert(einIndex), std::invalid_argument);
    EXPECT_THROW(daten.setWert(einIndex, "x"), std::invalid_argument);
    EXPECT_THROW(daten.insertWert(einIndex, "x"), std::invalid_argument);
    EXPECT_THROW(daten.hatWert(einIndex), std::invalid_argument);
    // An unchecked identifier of the model's own type is checked on lookup too.
    EXPECT_THROW(daten.getWert(OXAIdentifier("/F", true)), std::invalid_argument);
    EXPECT_THROW(daten.insertWert(OXAIdentifier("/F", true), "x"), std::invalid_argument);
    // The refused calls threw before storing anything.
    EXPECT_TRUE(daten.getWerte().empty());
}

TEST_F(OXADatenTest, XPathOfABlockAndOfADeclaration) {
    const OXAIdentifier id("/A/B/C", {1, 3}, INT_MIN);
    // The first index goes to the first path element and the second to the last; those in between
    // get a star. So {1, 3} on /A/B/C gives A[1], B[*], C[3].
    EXPECT_EQ("/Block/A[1]/B[*]/C[3]", OXADaten("/Block").getXPath(id));
    const OXAErklDaten erklaerung;
    // A declaration answers with the short form instead: last path element, both indices, then the
    // sub-area after the @. INT_MIN appears there as -2.
    EXPECT_EQ("C/1.3@-2", erklaerung.getXPath(id));
    // Built without explicit indices, the identifier counts as occurrence 1.1, and without a
    // sub-area the @ part is left out.
    EXPECT_EQ("StNr/1.1", erklaerung.getXPath(OXAIdentifier("/Vorsatzdat/Vorsatzdaten/StNr", false)));
    EXPECT_EQ("", erklaerung.getXPath(static_cast<const IIdentifier*>(nullptr)));
}

TEST_F(OXADatenTest, IteratorsWalkInKeyOrderAndSurviveInsertions) {
    OXADaten daten("");
    EXPECT_TRUE(durchlaufe(daten).empty());
    // Stored out of order on purpose. The walk sorts by name, then indices, then sub-area, with no
    // sub-area ahead of sub-area 3.
    daten.setWert(OXAIdentifier("/F/B", {1, 1}), "b");
    daten.setWert(OXAIdentifier("/F/A", {1, 2}, 3), "a3");
    daten.setWert(OXAIdentifier("/F/A", {1, 2}), "a");
    const std::vector<std::pair<std::string, std::string>> erwartet = {
        {"A/1.2", "a"}, {"A/1.2@3", "a3"}, {"B/1.1", "b"}};
    EXPECT_EQ(erwartet, durchlaufe(daten));

    // The iterator already stands on A/1.2 when two values are added. /F/0 sorts before that
    // position and is missed; /F/C sorts behind it and is still reached.
    std::unique_ptr<tamrinrules_37_0::IDatenIterator> it(daten.createIterator());
    daten.setWert(OXAIdentifier("/F/0", {1, 1}), "davor");
    daten.setWert(OXAIdentifier("/F/C", {1, 1}), "danach");
    std::vector<std::string> gesehen;
    for (; it->isValid(); it->next()) gesehen.push_back(it->getWert());
    EXPECT_EQ((std::vector<std::string>{"a", "a3", "b", "danach"}), gesehen);

    std::unique_ptr<plugin2::iface::IPrintDatenIterator> druck(daten.createPrintIterator());
    ASSERT_TRUE(druck->isValid());
    // A new iterator starts at the first key, which is now /F/0.
    EXPECT_EQ("/F/0", druck->getIdentifier()->getName());
    EXPECT_EQ((std::vector<long>{1, 1}), druck->getIdentifier()->getIndices());
    EXPECT_EQ("DEFAULT", druck->getIdentifier()->getScope());
}

TEST_F(OXADatenTest, OccurrencesStoredByTheirPartsShareTheIndicesOfTheOneBefore) {
    OXADaten daten("");
    const auto a = std::make_shared<const std::string>("/F/A");
    const auto b = std::make_shared<const std::string>("/F/B");
    struct Schritt {
        std::shared_ptr<const std::string> name;
        int lfdNr;
        int index;
        int usb;
        bool teiltMitVorigem;
    };
    // clang-format off
    const Schritt schritte[] = {
        {a, 1, 1, USB_KEINER, false},
        {b, 1, 1, USB_KEINER, true},
        {b, 1, 1, 4, true},
        {a, 1, 2, USB_KEINER, false},
        {a, 2, 2, USB_KEINER, false},
        {b, 2, 2, USB_KEINER, true},
        {b, 2, 1, USB_KEINER, false},
    };
    // clang-format on
    const OXAIdentifier* voriger = nullptr;
    // Name and sub-area play no part in sharing, only the two indices do. The second row (b, 1.1)
    // shares with the first (a, 1.1), while the fourth (a, 1.2) follows 1.1 and gets a vector of
    // its own.
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(*s.name + " " + std::to_string(s.lfdNr) + "." + std::to_string(s.index));
        // end() is only a hint for the position. In the fourth row it is wrong, as /F/A sorts
        // before the stored /F/B, and the value must still be inserted.
        const auto gespeichert = daten.insertWert(s.name, s.lfdNr, s.index, s.usb, "w", daten.getWerte().end());
        ASSERT_TRUE(gespeichert.second);
        const OXAIdentifier& id = gespeichert.first->first;
        EXPECT_EQ((std::vector<int>{s.lfdNr, s.index}), id.getIndizes());
        EXPECT_EQ((std::vector<long>{s.lfdNr, s.index}), id.getIndices());
        EXPECT_EQ(s.usb, id.getUsb());
        if (voriger != nullptr) {
            // Compares the addresses of the vectors, since equal contents would not prove that
            // they are shared.
            EXPECT_EQ(s.teiltMitVorigem, &voriger->getIndizes() == &id.getIndizes());
        }
        // Points at the key inside the map, so stored identifiers must not move when later rows
        // are inserted.
        voriger = &id;
    }
    // A refused duplicate leaves the stored one as it was.
    EXPECT_FALSE(daten.insertWert(a, 2, 2, USB_KEINER, "x", daten.getWerte().end()).second);
    EXPECT_EQ("w", daten.getWert(OXAIdentifier("/F/A", std::vector<long>{2, 2})));
    // One entry for each of the seven rows; the refused duplicate added none.
    EXPECT_EQ(7u, daten.getWerte().size());
}

TEST_F(OXADatenTest, AMapOnPooledBlocksGivesThemBackAndItsCopiesOutliveIt) {
    const auto bloecke = std::make_shared<util::BlockPool>();
    const auto name = std::make_shared<const std::string>("/F/A");
    std::unique_ptr<OXAErklDaten> kopie;
    OXAErklDaten zugewiesen;
    {
        // The inner scope ends the pooled map's life while both copies go on.
        OXAErklDaten daten(bloecke);
        for (int i = 1; i <= 2000; ++i)
            daten.insertWert(name, i, 1, USB_KEINER, std::to_string(i), daten.getWerte().end());
        // Replaces the short "7" with a text long enough to need memory outside the string object,
        // so the copies are tested with both kinds of value.
        daten.setWert(OXAIdentifier("/F/A", std::vector<long>{7, 1}), "ein Wert, der laenger ist als ein kurzer Text");
        // While the map lives, none of its blocks is back in the pool.
        EXPECT_EQ(0u, bloecke->keptBlocks());
        kopie = std::make_unique<OXAErklDaten>(daten);
        // Assignment into an existing declaration made without the pool is tested beside copy
        // construction, as the two may treat the storage differently.
        zugewiesen = daten;
    }
    EXPECT_GT(bloecke->keptBlocks(), 0u) << "the map's blocks back in the pool";
    // The source map is gone by now, so a copy that still leaned on its storage would show wrong
    // values here.
    for (const OXAErklDaten* d : {kopie.get(), &zugewiesen}) {
        ASSERT_EQ(2000u, d->getWerte().size());
        EXPECT_EQ("1999", d->getWert(OXAIdentifier("/F/A", std::vector<long>{1999, 1})));
        EXPECT_EQ("ein Wert, der laenger ist als ein kurzer Text",
                  d->getWert(OXAIdentifier("/F/A", std::vector<long>{7, 1})));
    }
    // A block read into the pool's blocks again, long texts over the old
    // ones, keeps the copies as they were.
    OXAErklDaten wieder(bloecke);
    for (int i = 1; i <= 2000; ++i)
        wieder.insertWert(name, i, 1, USB_KEINER, "ueberschrieben, laenger als ein kurzer Text",
                          wieder.getWerte().end());
    for (const OXAErklDaten* d : {kopie.get(), &zugewiesen}) {
        EXPECT_EQ("1999", d->getWert(OXAIdentifier("/F/A", std::vector<long>{1999, 1})));
        EXPECT_EQ("ein Wert, der laenger ist als ein kurzer Text",
                  d->getWert(OXAIdentifier("/F/A", std::vector<long>{7, 1})));
    }
}

TEST_F(OXADatenTest, AnIdentifierTakenFromAPooledMapKeepsItsIndicesAndTheBlocksUntilItGoes) {
    const auto bloecke = std::make_shared<util::BlockPool>();
    const auto name = std::make_shared<const std::string>("/F/A");
    std::unique_ptr<OXAIdentifier> genommen;
    {
        OXAErklDaten daten(bloecke);
        for (int i = 1; i <= 2000; ++i) daten.insertWert(name, i, 3, 7, std::to_string(i), daten.getWerte().end());
        // The last key is occurrence 2000, the one stored last. clone gives an identifier the
        // caller owns, which outlives the map.
        genommen.reset(daten.getWerte().rbegin()->first.clone());
    }
    // One surviving identifier is enough to keep back all blocks of its map, not just the one it
    // lies in.
    EXPECT_EQ(0u, bloecke->keptBlocks()) << "still held through the identifier";
    {
        OXAErklDaten wieder(bloecke);
        // Fills the pool's memory with other indices, 9 in place of 3. If the first map's blocks
        // had been reused, the identifier taken above would change.
        for (int i = 1; i <= 2000; ++i) wieder.insertWert(name, i, 9, 9, "x", wieder.getWerte().end());
    }
    // Counts what the second map gave back, as the base for the last check: a rise after the reset
    // can only come from the first map's blocks.
    const std::size_t ohneDieErsten = bloecke->keptBlocks();
    EXPECT_EQ((std::vector<int>{2000, 3}), genommen->getIndizes());
    EXPECT_EQ((std::vector<long>{2000, 3}), genommen->getIndices());
    EXPECT_EQ(7, genommen->getUsb());
    genommen.reset();
    EXPECT_GT(bloecke->keptBlocks(), ohneDieErsten) << "back in the pool with the last identifier";
}

TEST_F(OXADatenTest, EqualityComparesValuesNameAndHeader) {
    OXADaten a("n");
    OXADaten b("n");
    a.setWert(OXAIdentifier("/F/A", {1, 1}), "x");
    b.setWert(OXAIdentifier("/F/A", {1, 1}), "x");
    EXPECT_TRUE(a == b);
    b.setDatenLieferant("anders");
    EXPECT_FALSE(a == b);
    // Puts the header back to equal, so that the next inequality comes from the value alone.
    b.setDatenLieferant("");
    b.setWert(OXAIdentifier("/F/A", {1, 1}), "y");
    EXPECT_FALSE(a == b);
    // Both are empty, so only the name differs.
    EXPECT_FALSE(OXADaten("n") == OXADaten("m"));
    // The Zusatz texts are not part of the comparison.
    OXADaten c("n");
    c.setWert(OXAIdentifier("/F/A", {1, 1}), "x");
    c.addZusatzInfo("Info");
    EXPECT_TRUE(a == c);
}

TEST_F(OXADatenTest, DumpLogsEveryIdentifierButNoValue) {
    OXADaten leer("");
    leer.dump();
    EXPECT_EQ((std::vector<LogLine>{{1, "OXADaten  Nutzdaten mit 0 Feldern."}}), logZeilen());
    leereLog();

    OXAErklDaten erklaerung;
    erklaerung.setStNr("geheim");
    // The same text as for StNr, so a value slipping into the log would break the comparison
    // below.
    erklaerung.setWert(OXAIdentifier("/EMU_B/Angaben_zu_den_Beteiligten/4031730", {1, 1}, INT_MIN), "geheim");
    erklaerung.dump();
    // The declaration writes its own line and then the base part's lines in key order, with /EMU_B
    // ahead of /Vorsatzdat. The count is 2 because StNr is stored as an ordinary value. INT_MIN is
    // printed in full here, unlike in the short form.
    const std::vector<LogLine> erwartet = {
        {2, "OXAErklDaten  Nutzdaten eines Erklaerungssteuerfalls inklusive Vorsatzdaten"},
        {1, "OXADaten  Nutzdaten mit 2 Feldern."},
        {1, "OXADaten  /EMU_B/Angaben_zu_den_Beteiligten/4031730 (1, 1), Usb: -2147483648, Index Lieferung: DEFAULT"},
        {1, "OXADaten  /Vorsatzdat/Vorsatzdaten/StNr (1, 1), Usb: -2, Index Lieferung: DEFAULT"},
    };
    EXPECT_EQ(erwartet, logZeilen());
}

TEST_F(OXADatenTest, VorsatzFieldsAreValuesUnderTheirPaths) {
    OXAErklDaten erklaerung;
    using Getter = std::string (OXAErklDaten::*)() const;
    using Setter = void (OXAErklDaten::*)(const std::string&);
    // Each row ties a getter and setter pair to the last element of the path its value must be
    // stored under.
    struct Fall {
        const char* name;
        Getter get;
        Setter set;
    };
    const Fall faelle[] = {
        {"unterfallart", &OXAErklDaten::getUnterfallart, &OXAErklDaten::setUnterfallart},
        {"ordNrArt", &OXAErklDaten::getOrdNrArt, &OXAErklDaten::setOrdNrArt},
        {"vorgang", &OXAErklDaten::getVorgang, &OXAErklDaten::setVorgang},
        {"StNr", &OXAErklDaten::getStNr, &OXAErklDaten::setStNr},
        {"ID", &OXAErklDaten::getID, &OXAErklDaten::setID},
        {"IDEhefrau", &OXAErklDaten::getIDEhefrau, &OXAErklDaten::setIDEhefrau},
        {"Zeitraum", &OXAErklDaten::getZeitraum, &OXAErklDaten::setZeitraum},
        {"Erstelldatum", &OXAErklDaten::getErstelldatum, &OXAErklDaten::setErstelldatum},
        {"Erstellzeit", &OXAErklDaten::getErstellzeit, &OXAErklDaten::setErstellzeit},
        {"AbsName", &OXAErklDaten::getAbsName, &OXAErklDaten::setAbsName},
        {"AbsStr", &OXAErklDaten::getAbsStr, &OXAErklDaten::setAbsStr},
        {"AbsPlz", &OXAErklDaten::getAbsPlz, &OXAErklDaten::setAbsPlz},
        {"AbsOrt", &OXAErklDaten::getAbsOrt, &OXAErklDaten::setAbsOrt},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const OXAIdentifier id(std::string("/Vorsatzdat/Vorsatzdaten/") + fall.name, {1, 1});
        // Still empty although the earlier rows have been written, so no other setter stores under
        // this path.
        EXPECT_EQ("", (erklaerung.*fall.get)());
        (erklaerung.*fall.set)(std::string("wert ") + fall.name);
        EXPECT_EQ(std::string("wert ") + fall.name, (erklaerung.*fall.get)());
        EXPECT_EQ(std::string("wert ") + fall.name, erklaerung.getWert(id));
        (erklaerung.*fall.set)("neu");
        EXPECT_EQ("neu", erklaerung.getWert(id));
    }
    // Thirteen rows, thirteen entries: setting "neu" replaced each value and added no second one.
    EXPECT_EQ(13u, erklaerung.getWerte().size());
}

TEST_F(OXADatenTest, PrivateKennnummernOncePerOccurrence) {
    OXAErklDaten erklaerung;
    // The same field in two lines: the index belongs to the key, so each line may have a private
    // Kennnummer of its own.
    const OXAIdentifier zeile1("/GewSt1A/Hinzurechnungen/4002320", {1, 1});
    const OXAIdentifier zeile2("/GewSt1A/Hinzurechnungen/4002320", {1, 2});
    erklaerung.setPrivateKennnummer(zeile1, "a1");
    erklaerung.setPrivateKennnummer(zeile2, "a2");
    // Caught by hand because the message is checked as well; it names the path without the
    // indices.
    try {
        erklaerung.setPrivateKennnummer(zeile1, "b1");
        FAIL() << "no exception";
    } catch (const PrivateKennnummerFehler& e) {
        EXPECT_STREQ("Unter /GewSt1A/Hinzurechnungen/4002320 ist bereits eine private Kennnummer hinterlegt worden",
                     e.what());
    }
    // The refused second call has left the first Kennnummer in place.
    EXPECT_EQ("a1", erklaerung.getPrivateKennnummer(zeile1));
    EXPECT_EQ("a2", erklaerung.getPrivateKennnummer(zeile2));
    EXPECT_EQ("", erklaerung.getPrivateKennnummer(OXAIdentifier("/GewSt1A/Hinzurechnungen/4002320", {1, 3})));
}

TEST_F(OXADatenTest, UnreadableSubAreasKeepEveryEntryInOrder) {
    OXAErklDaten erklaerung;
    const OXAIdentifier b("/EMU_B/Angaben_zu_den_Beteiligten/4031730", {1, 1});
    const OXAIdentifier a("/EMU_B/Angaben_zu_den_Beteiligten/4031710", {1, 1});
    // Added before the identifier that sorts first, to show that the result is ordered by
    // identifier and not by time of adding.
    erklaerung.addNotParsableUntersachbereich(b, "x");
    erklaerung.addNotParsableUntersachbereich(a, "eins");
    // An exact repeat is kept as a second entry, so a collection that drops duplicates would not
    // do.
    erklaerung.addNotParsableUntersachbereich(b, "x");
    erklaerung.addNotParsableUntersachbereich(b, "y");
    std::vector<std::pair<std::string, std::string>> eintraege;
    for (const auto& e : erklaerung.getNotParsableUntersachbereiche())
        eintraege.emplace_back(getFeldkennung(e.first), e.second);
    const std::vector<std::pair<std::string, std::string>> erwartet = {
        {"4031710", "eins"}, {"4031730", "x"}, {"4031730", "x"}, {"4031730", "y"}};
    EXPECT_EQ(erwartet, eintraege);
}

TEST_F(OXADatenTest, BlockListSharesItsBlocks) {
    OXANutzdatenListe liste;
    liste.dump();
    EXPECT_EQ((std::vector<LogLine>{{2, "OXANutzdatenListe  Nutzdatenliste mit 0 Nutzdatensaetzen:"}}), logZeilen());
    // The position is checked, so an empty list throws even for 0.
    EXPECT_THROW(liste.getNutzdatenblock(0), std::out_of_range);

    boost::shared_ptr<OXAErklDaten> block = boost::make_shared<OXAErklDaten>();
    block->setNutzdatenTicket("T1");
    liste.add(block);
    EXPECT_EQ(1u, liste.size());
    EXPECT_EQ(block.get(), liste.getNutzdatenblock(0));
    // The cast to const selects the const access, which must lead to the same block.
    EXPECT_EQ("T1", static_cast<const OXANutzdatenListe&>(liste).getNutzdatenblock(0)->getNutzdatenTicket());
    EXPECT_THROW(liste.getNutzdatenblock(1), std::out_of_range);

    leereLog();
    liste.dump();
    // The list numbers its blocks from 1 in the log, though getNutzdatenblock counts from 0. Each
    // number line is followed by that block's own dump.
    const std::vector<LogLine> erwartet = {
        {2, "OXANutzdatenListe  Nutzdatenliste mit 1 Nutzdatensaetzen:"},
        {1, "OXANutzdatenListe  - 1. Nutzdatensatz:"},
        {2, "OXAErklDaten  Nutzdaten eines Erklaerungssteuerfalls inklusive Vorsatzdaten"},
        {1, "OXADaten  Nutzdaten mit 0 Feldern."},
    };
    EXPECT_EQ(erwartet, logZeilen());

    // A block lives on with the list when its other holder lets go.
    OXAErklDaten* roh = block.get();
    block.reset();
    EXPECT_EQ("T1", liste.getNutzdatenblock(0)->getNutzdatenTicket());
    EXPECT_EQ(roh, liste.getNutzdatenblock(0));
}

}  // namespace
}  // namespace kavo::oxa2

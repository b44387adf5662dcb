/*
 * Checks a store of texts addressed by a key and an optional subkey. The tests fill a store
 * through setWert, then read single entries with getWert or flatten the whole store with alle()
 * and compare it with an expected list. The flattened form also reveals surplus entries and a
 * wrong order, which single lookups would miss.
 */
#include "tamrinrules/base/DarstellungsInformation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace tamrinrules_37_0;

namespace {

struct Eintrag {
    std::string key;
    std::string subkey;
    std::string wert;
    bool operator==(const Eintrag& o) const { return key == o.key && subkey == o.subkey && wert == o.wert; }
};

// gtest prints entries through this operator when a comparison of lists fails.
std::ostream& operator<<(std::ostream& out, const Eintrag& e) {
    return out << "(" << e.key << ", " << e.subkey << ") -> " << e.wert;
}

// Iteration yields ((key, subkey), value). The order is kept as delivered, so comparing the result
// also checks the order.
std::vector<Eintrag> alle(const DarstellungsInformation& info) {
    std::vector<Eintrag> ergebnis;
    for (const auto& e : info) {
        ergebnis.push_back({e.first.first, e.first.second, e.second});
    }
    return ergebnis;
}

}  // namespace

TEST(DarstellungsInformation, MissingEntriesReadAsNull) {
    DarstellungsInformation info;
    EXPECT_TRUE(info.isLeer());
    EXPECT_EQ("null", info.getWert("WertWahr"));
    EXPECT_EQ("null", info.getWert("WertWahr", "4001503"));

    info.setWert("WertWahr", "4001503", "ja");
    // a field-specific entry does not answer for the key alone, nor the other way round
    EXPECT_EQ("null", info.getWert("WertWahr"));
    EXPECT_EQ("ja", info.getWert("WertWahr", "4001503"));
    // Keys are case-sensitive.
    EXPECT_EQ("null", info.getWert("wertwahr", "4001503"));
}

TEST(DarstellungsInformation, SettingAKeyAgainKeepsOnlyTheSecondValue) {
    DarstellungsInformation info;
    info.setWert("DezimalTrenner", ",");
    info.setWert("DezimalTrenner", ".");
    EXPECT_EQ(".", info.getWert("DezimalTrenner"));
    // Setting without a subkey stores under the empty subkey, and the list shows that no second
    // entry was added.
    EXPECT_EQ((std::vector<Eintrag>{{"DezimalTrenner", "", "."}}), alle(info));
}

// An explicit empty subkey reaches the same entry as a call without one. The stored empty value
// reads back as "", which keeps it distinct from the "null" of a missing entry.
TEST(DarstellungsInformation, EmptySubkeyAndEmptyValueAreAccepted) {
    DarstellungsInformation info;
    info.setWert("DatumTrenner", "", "");
    EXPECT_FALSE(info.isLeer());
    EXPECT_EQ("", info.getWert("DatumTrenner"));
}

TEST(DarstellungsInformation, EmptyKeyIsRefusedAndLeavesTheStoreUnchanged) {
    DarstellungsInformation info;
    info.setWert("WertFalsch", "nein");
    struct Fall {
        std::string subkey;
        std::string wert;
        const char* text;
    };
    // The message names the key and the value but not the subkey, so "4001503" does not show up in
    // the second text.
    const Fall faelle[] = {
        {"", "j", "Ungueltiger (leerer) Schluessel fuer Darstellungsinformation (Schluessel = '', Wert = 'j')"},
        {"4001503", "", "Ungueltiger (leerer) Schluessel fuer Darstellungsinformation (Schluessel = '', Wert = '')"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        try {
            info.setWert("", f.subkey, f.wert);
            // Without this line a call that throws nothing would pass unnoticed; the loop still
            // goes on to the next case.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(f.text, e.what());
        }
    }
    // The form without a subkey must refuse the empty key with the same message.
    try {
        info.setWert("", "x");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Ungueltiger (leerer) Schluessel fuer Darstellungsinformation (Schluessel = '', Wert = 'x')",
                     e.what());
    }
    // After three refused calls only the entry set at the start may remain.
    EXPECT_EQ((std::vector<Eintrag>{{"WertFalsch", "", "nein"}}), alle(info));
}

// Entries are inserted out of order on purpose. "Datum" comes before "DatumTrenner" because a
// prefix sorts first, and the empty subkey precedes "A" and "b" for the same reason.
TEST(DarstellungsInformation, IteratesByKeyThenSubkeyInByteOrder) {
    DarstellungsInformation info;
    info.setWert("WertWahr", "1");
    info.setWert("DatumTrenner", "b", "-");
    info.setWert("DatumTrenner", "A", "/");
    info.setWert("DatumTrenner", ".");
    info.setWert("Datum", "x");
    EXPECT_EQ((std::vector<Eintrag>{{"Datum", "", "x"},
                                    {"DatumTrenner", "", "."},
                                    {"DatumTrenner", "A", "/"},
                                    {"DatumTrenner", "b", "-"},
                                    {"WertWahr", "", "1"}}),
              alle(info));
}

TEST(DarstellungsInformation, CopiesAreIndependent) {
    DarstellungsInformation original;
    original.setWert("KonvertiereSteuernummer", "n");
    DarstellungsInformation kopie(original);
    DarstellungsInformation zugewiesen;
    // Gives the target an entry of its own, which the assignment must drop and not merge.
    zugewiesen.setWert("WertWahr", "ja");
    zugewiesen = original;

    // Changes one value and adds another after copying; a copy sharing storage with the original
    // would show "j" or the extra entry.
    original.setWert("KonvertiereSteuernummer", "j");
    original.setWert("WertFalsch", "nein");
    for (const DarstellungsInformation* d : {&kopie, &zugewiesen}) {
        EXPECT_EQ((std::vector<Eintrag>{{"KonvertiereSteuernummer", "", "n"}}), alle(*d));
    }
}

/*
 * Checks the two-way translation between the sub-area numbers (USB) found in the data and the
 * consecutive internal numbers starting at 1. Without index fields a number is handed out when a
 * sub-area first appears, be it in preassign or in toInternal. With index fields the value of such
 * a field decides the number, separately looked up per form instance, which is the first index of
 * an identifier. Contradictory or unusable values do not throw but set a flag that isIncorrect
 * reports. The tests fill the fake meta data first and then build the mapping on it.
 */
#include "tamrinrules/core/UsbMapping.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tamrinrules/core/tests/LaufzeitFakes.h"

using namespace tamrinrules_37_0;

namespace {

using Indizes = std::vector<int>;

class UsbMappingTest : public ::testing::Test {
protected:
    UsbMappingTest() {
        // The last argument tells how many sub-areas a field can have; -2 marks a field without
        // any, which the mapping must leave alone.
        meta.feld("WERT", "/EMU_B/Angaben/WERT", {99, 1}, 99999);
        meta.feld("IDX", "/EMU_B/Angaben/IDX", {99, 1}, 99999);
        meta.feld("OHNE", "/GewSt1A/OHNE", {1, 1}, -2);
    }
    // The first index is the form instance, the part of the identifier that matters once index
    // fields are in play.
    static RtInternalIdentifier wert(int usb, int instanz = 1) {
        return RtInternalIdentifier("WERT", {instanz, 1}, usb);
    }
    static RtInternalIdentifier idx(int usb, int instanz = 1) { return RtInternalIdentifier("IDX", {instanz, 1}, usb); }

    coretest::LaufzeitMeta meta;
};

TEST_F(UsbMappingTest, NumbersGivenSubAreasInOrderOfFirstAppearance) {
    UsbMapping mapping(&meta);
    struct Fall {
        int gegeben;
        int intern;
    };
    // 7 appears first and becomes 1, 3 becomes 2, and repeats keep their number. 0 and -2 pass
    // through unchanged and use up no number, so 12 becomes 3.
    const Fall faelle[] = {{7, 1}, {3, 2}, {7, 1}, {0, 0}, {-2, -2}, {3, 2}, {12, 3}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.gegeben);
        EXPECT_EQ(mapping.toInternal(wert(fall.gegeben)), fall.intern);
    }
    // A field without sub-areas keeps whatever it carries.
    EXPECT_EQ(mapping.toInternal(RtInternalIdentifier("OHNE", {1, 1}, 5)), 5);

    // The table is read backwards here: the second column goes in and the first is expected. The
    // internal numbers 4 and 99 were never handed out and fall back to 1, which callers cannot
    // tell from a real sub-area 1.
    const Fall zurueck[] = {{7, 1}, {3, 2}, {12, 3}, {1, 4}, {1, 99}, {0, 0}, {-2, -2}};
    for (const Fall& fall : zurueck) {
        SCOPED_TRACE(fall.intern);
        EXPECT_EQ(mapping.toExternal(wert(fall.intern)), fall.gegeben);
    }
    // Without index fields the text of an internal number is the given sub-area itself. A number
    // that was never handed out reads "0".
    EXPECT_EQ(mapping.getText(2), "3");
    EXPECT_EQ(mapping.getText(4), "0");
    EXPECT_EQ(mapping.numberOfValues(), 3);
    EXPECT_FALSE(mapping.isIncorrect());
    EXPECT_EQ(mapping.getInternZuWert(), (std::map<int, int>{{1, 7}, {2, 3}, {3, 12}}));

    std::set<RtInternalIdentifier> aus;
    // The numbering is shared by all fields: 12 was numbered through WERT above, and IDX now gets
    // the same 3. The identifier with -2 is carried over as it is.
    mapping.mapAll({wert(3), wert(-2), idx(12)}, aus);
    EXPECT_EQ(aus, (std::set<RtInternalIdentifier>{wert(2), wert(-2), idx(3)}));
}

TEST_F(UsbMappingTest, PreassignWithoutIndexFieldsKeepsTheFirstNumbering) {
    UsbMapping mapping(&meta);
    // With no index fields configured the text is ignored, so "egal" does not set the flag
    // although it is no number. Just the order of the calls counts: 5 becomes 1, 2 becomes 2, and
    // the later 8 takes 3.
    mapping.preassign(wert(5), "egal");
    mapping.preassign(wert(2), "egal");
    EXPECT_EQ(mapping.toInternal(wert(2)), 2);
    EXPECT_EQ(mapping.toInternal(wert(5)), 1);
    EXPECT_EQ(mapping.toInternal(wert(8)), 3);
    EXPECT_EQ(mapping.toExternal(wert(2)), 2);
    EXPECT_FALSE(mapping.isIncorrect());
}

TEST_F(UsbMappingTest, IndexFieldValuesNumberTheSubAreasPerFormInstance) {
    meta.usbIndexFelder = {"IDX"};
    UsbMapping mapping(&meta);
    // The value "12" gets number 1 and "30" gets number 2. Sub-area 4 therefore means 1 in form
    // instance 1 but 2 in form instance 2, where it carries "30".
    mapping.preassign(idx(4), "12");
    mapping.preassign(idx(6), "30");
    mapping.preassign(idx(4, 2), "30");  // another form instance may reuse a value
    mapping.preassign(wert(9), "77");    // not an index field: ignored
    EXPECT_FALSE(mapping.isIncorrect());

    EXPECT_EQ(mapping.toInternal(wert(4)), 1);
    EXPECT_EQ(mapping.toInternal(wert(6)), 2);
    EXPECT_EQ(mapping.toInternal(wert(4, 2)), 2);
    // Form instance 0 is looked up as instance 1.
    EXPECT_EQ(mapping.toInternal(wert(6, 0)), 2);
    EXPECT_FALSE(mapping.isIncorrect());

    // The way back needs the form instance as well: internal 2 is sub-area 6 in instance 1 and
    // sub-area 4 in instance 2.
    EXPECT_EQ(mapping.toExternal(wert(1)), 4);
    EXPECT_EQ(mapping.toExternal(wert(2)), 6);
    EXPECT_EQ(mapping.toExternal(wert(2, 2)), 4);
    EXPECT_EQ(mapping.toExternal(wert(2, 3)), 1);  // unknown key
    EXPECT_EQ(mapping.getText(1), "12");
    EXPECT_EQ(mapping.getText(2), "30");
    EXPECT_EQ(mapping.numberOfValues(), 2);

    // A sub-area that no index field named gets a number of its own.
    EXPECT_EQ(mapping.toInternal(wert(9)), 3);
    // The lookup itself raised the flag, which was still false after the earlier lookups of known
    // sub-areas.
    EXPECT_TRUE(mapping.isIncorrect());
    EXPECT_EQ(mapping.toExternal(wert(3)), 9);
    // Counted are the values of index fields, not the internal numbers, so the extra number 3
    // leaves the count at 2.
    EXPECT_EQ(mapping.numberOfValues(), 2);
}

TEST_F(UsbMappingTest, IndexFieldValuesOfAnySizeNumberAlike) {
    meta.usbIndexFelder = {"IDX"};
    UsbMapping mapping(&meta);
    // Small values, values beyond a few thousand, negative ones and the ends
    // of the int range, each on a form instance of its own.
    const std::vector<std::string> werte = {"3", "0", "4095", "4096", "99999", "-1", "-2147483648", "2147483647"};
    // All values sit on sub-area 7 and differ in the form instance, i + 1. Being distinct, they
    // are numbered in call order: "3" gets 1, "0" gets 2, and so on up to 8 for "2147483647".
    for (std::size_t i = 0; i < werte.size(); ++i) mapping.preassign(idx(7, int(i) + 1), werte[i]);
    EXPECT_FALSE(mapping.isIncorrect());
    // A sub-area no index field named takes the next number, without a value.
    EXPECT_EQ(mapping.toInternal(wert(5, 1)), int(werte.size()) + 1);
    EXPECT_TRUE(mapping.isIncorrect());

    std::map<int, int> erwartet;
    for (std::size_t i = 0; i < werte.size(); ++i) {
        SCOPED_TRACE(werte[i]);
        const int intern = int(i) + 1;
        EXPECT_EQ(mapping.toInternal(wert(7, intern)), intern);
        EXPECT_EQ(mapping.toExternal(wert(intern, intern)), 7);
        EXPECT_EQ(mapping.getText(intern), werte[i]);
        erwartet[intern] = std::stoi(werte[i]);
    }
    // Number 9 was handed out without a value and number 10 not at all; both read "0". That is
    // also the text of the real value "0" at number 2, so the text alone does not show whether a
    // value exists.
    EXPECT_EQ(mapping.getText(int(werte.size()) + 1), "0");
    EXPECT_EQ(mapping.getText(int(werte.size()) + 2), "0");
    EXPECT_EQ(mapping.numberOfValues(), int(werte.size()));
    EXPECT_EQ(mapping.getInternZuWert(), erwartet);

    // A value met again keeps its number, wherever it is held.
    for (const char* wiederholt : {"4095", "99999", "-2147483648"}) {
        SCOPED_TRACE(wiederholt);
        UsbMapping zweite(&meta);
        // The value "8" takes number 1 first, so the repeated value must get 2 and keep it in form
        // instance 3. A result of 1 would mean numbering had started afresh there.
        zweite.preassign(idx(1, 1), "8");
        zweite.preassign(idx(1, 2), wiederholt);
        zweite.preassign(idx(2, 3), wiederholt);
        EXPECT_EQ(zweite.toInternal(wert(2, 3)), 2);
        EXPECT_EQ(zweite.numberOfValues(), 2);
        EXPECT_FALSE(zweite.isIncorrect());
        // The same value twice in one form instance contradicts itself.
        zweite.preassign(idx(3, 2), wiederholt);
        EXPECT_TRUE(zweite.isIncorrect());
    }
}

TEST_F(UsbMappingTest, ContradictoryOrUnusableIndexFieldValuesSetTheIncorrectFlag) {
    meta.usbIndexFelder = {"IDX"};
    struct Fall {
        const char* name;
        std::vector<std::pair<RtInternalIdentifier, std::string>> werte;
        bool incorrect;
    };
    // 4294967301 is 2 to the power of 32 plus 5. Cut down to 32 bits it would pass as a plain 5,
    // so the range has to be checked before the conversion.
    const Fall faelle[] = {
        {"distinct values", {{idx(1), "5"}, {idx(2), "6"}}, false},
        {"same value, one form instance", {{idx(1), "5"}, {idx(2), "5"}}, true},
        {"same value, two form instances", {{idx(1), "5"}, {idx(2, 2), "5"}}, false},
        {"not a number", {{idx(1), "5a"}}, true},
        {"empty", {{idx(1), ""}}, true},
        {"beyond 32 bits", {{idx(1), "4294967301"}}, true},
        {"negative", {{idx(1), "-3"}}, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        UsbMapping mapping(&meta);
        // Bad text must show up in the flag alone; an exception here would end a whole validation
        // because of one field value.
        for (const auto& wertPaar : fall.werte) EXPECT_NO_THROW(mapping.preassign(wertPaar.first, wertPaar.second));
        EXPECT_EQ(mapping.isIncorrect(), fall.incorrect);
    }
}

}  // namespace

// The rule set's keyed information: every key with its value and held type,
// the classic-locale year, and the refusal of any other key.

#include "kavo_20_2018/Meta_kavo_20_2018.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "kavo_20_2018/GenerierteTabellen.h"

namespace {

using kavo_20_2018::Meta_kavo_20_2018;

// The type is asserted before each value because a boost::any gives its content back only as the
// exact type stored.
TEST(MetaInfo, EveryKeyHoldsItsValueInItsType) {
    struct TextFall {
        const char* key;
        std::string wert;
    };
    const TextFall texte[] = {
        {"Datenart", "20"},
        {"LangName", "20"},
        {"Version", "2.4"},
        {"Anwendung", "kavo"},
        {"BranchUrsprung", ""},
        {"TRVersion", "37.0.1"},
        {"TRServletname", "generator version 7.0.2 (Build: 2020-02-03T16:56:28CET)"},
        {"TRHostname", kavo_20_2018::datenartEintrag.trHostname},
        {"VZ", "2018"},
    };
    for (const TextFall& f : texte) {
        SCOPED_TRACE(f.key);
        boost::any wert = Meta_kavo_20_2018::getInfo(f.key);
        ASSERT_EQ(typeid(std::string), wert.type());
        EXPECT_EQ(f.wert, boost::any_cast<std::string>(wert));
    }
    // The expected host name above comes from the generated table, so that comparison alone would
    // also accept an empty entry; this check rules that out.
    EXPECT_NE("", boost::any_cast<std::string>(Meta_kavo_20_2018::getInfo("TRHostname")));

    struct BoolFall {
        const char* key;
        bool wert;
    };
    const BoolFall flags[] = {{"VZbasiert", true},
                              {"Feldnamen_Eindeutig", true},
                              {"MitOberflaeche", false},
                              {"Teilgenerierung", false},
                              {"Jahressteuer", true}};
    for (const BoolFall& f : flags) {
        SCOPED_TRACE(f.key);
        boost::any wert = Meta_kavo_20_2018::getInfo(f.key);
        ASSERT_EQ(typeid(bool), wert.type());
        EXPECT_EQ(f.wert, boost::any_cast<bool>(wert));
    }

    boost::any usb = Meta_kavo_20_2018::getInfo("MaxAnzahlUSB");
    ASSERT_EQ(typeid(long), usb.type());
    EXPECT_EQ(99999L, boost::any_cast<long>(usb));
    // No conversion takes place: a long asked for as int throws, so callers must know the held
    // type of each key.
    EXPECT_THROW(boost::any_cast<int>(usb), boost::bad_any_cast);

    boost::any trenner = Meta_kavo_20_2018::getInfo("Dezimaltrenner");
    ASSERT_EQ(typeid(char), trenner.type());
    EXPECT_EQ(',', boost::any_cast<char>(trenner));
    EXPECT_THROW(boost::any_cast<std::string>(trenner), boost::bad_any_cast);
}

// AppVersion yields an any that holds nothing and has no type to cast to. BranchUrsprung holds a
// std::string, which counts as a value.
TEST(MetaInfo, TheEmptyApplicationVersionIsAnEmptyValueUnlikeTheEmptyBranch) {
    EXPECT_TRUE(Meta_kavo_20_2018::getInfo("AppVersion").empty());
    EXPECT_FALSE(Meta_kavo_20_2018::getInfo("BranchUrsprung").empty());
}

// Groups digits by three with a full stop, as a German locale would.
struct Tausender : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    // The character has the numeric value 3, not the digit '3'. The last group size repeats, so
    // 2018 becomes 2.018.
    std::string do_grouping() const override { return "\3"; }
};

TEST(MetaInfo, TheYearNeverCarriesADigitGroupSeparator) {
    // The new locale takes ownership of the facet and deletes it. The call returns the former
    // global locale, needed to restore it.
    std::locale vorher = std::locale::global(std::locale(std::locale::classic(), new Tausender));
    // A stream takes the global locale when it is built, so it must come after the change.
    std::ostringstream probe;
    probe << 2018;
    std::string jahr = boost::any_cast<std::string>(Meta_kavo_20_2018::getInfo("VZ"));
    // Restored before the checks, so that a failing assertion cannot leave the grouping locale in
    // force.
    std::locale::global(vorher);
    // Proves that the locale really groups digits; otherwise the next check would say nothing.
    ASSERT_EQ("2.018", probe.str()) << "the global locale groups digits";
    EXPECT_EQ("2018", jahr);
}

TEST(MetaInfo, AnyOtherKeyIsRefused) {
    // Keys must match exactly: a different case, a trailing blank and the empty key are refused
    // alike.
    for (const char* key : {"datenart", "", "VZ ", "DATENART", "EncodingUTF8", "AnhaengeVersion", "Quelldatenart"}) {
        SCOPED_TRACE(key);
        try {
            Meta_kavo_20_2018::getInfo(key);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Der Schlüssel wird nicht unterstützt!", e.what());
        }
    }
}

}  // namespace

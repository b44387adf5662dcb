/*
 * Tests the condition that compares a declared total, 4002807, with the sum over rows 1 to 5 of
 * Einheitswert 4002801 times the factor of each ticked box, 4002802 to 4002806. It holds when the
 * two differ by more than 5. Most tests fill a Lauf with values and faulty fields and evaluate it
 * against fake metadata; the last one uses the real rule set to show that the field numbers exist
 * there.
 */
#include "gewst/CheckSummeEinheitswert.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "kavooxa2/OXAErklDaten.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "testsupport/FakeMetadaten.h"

namespace {

using kavo::oxa2::OXAIdentifier;

// Path used with the fake metadata only; the rule-set test asks the metadata for its paths.
const std::string KUERZUNGEN = "/GewSt1A/Kuerzungen/";

std::string pfad(const std::string& kennzahl) { return KUERZUNGEN + kennzahl; }

// Built once and shared by the tests, which only read it. It knows just the seven fields of the
// condition, each under the path that pfad() gives, so values stored by Lauf are found again.
const testsupport::FakeMetaDatenart& metadaten() {
    static const testsupport::FakeMetaDatenart meta = [] {
        testsupport::FakeMetaDatenart m;
        for (const char* kz : {"4002801", "4002802", "4002803", "4002804", "4002805", "4002806", "4002807"}) {
            m.addFeld(kz, pfad(kz));
        }
        return m;
    }();
    return meta;
}

// Values as (Kennzahl, row) -> text; 4002807 is always row 1.
using Werte = std::map<std::pair<std::string, long>, std::string>;

// One declaration with its formally faulty fields, ready to evaluate. Fields absent from werte
// stay unset, which is how the cases express an empty field.
struct Lauf {
    explicit Lauf(const Werte& werte, const std::vector<std::pair<std::string, long>>& fehlerhaft = {}) {
        for (const auto& [feld, wert] : werte) {
            // The first index is 1 throughout; the second is the row, so {"4002801", 2} is stored
            // as 4002801/1.2.
            daten.setWert(OXAIdentifier(pfad(feld.first), std::vector<long>{1, feld.second}), wert);
        }
        for (const auto& [kz, zeile] : fehlerhaft) {
            // The set holds plain pointers to objects owned by the vector. Growth of the vector
            // moves the unique_ptrs but not the identifiers, so the pointers stay valid. As each
            // identifier is made here, the condition can recognise a faulty field only by its
            // content, not by its address.
            faulty.emplace_back(new tamrinrules_37_0::RtExternalIdentifier(pfad(kz), 1, static_cast<int>(zeile), -2));
            fehlerhafteFelder.insert(faulty.back().get());
        }
    }

    bool evaluate() {
        kavo::gewst::CheckSummeEinheitswert bedingung(metadaten());
        // The question is put for the declared total, the field the condition belongs to in these
        // tests.
        const OXAIdentifier gefragt(pfad("4002807"), false);
        return bedingung.evaluate(&daten, gefragt, {}, fehlerhafteFelder, nullptr);
    }

    kavo::oxa2::OXAErklDaten daten;
    std::vector<std::unique_ptr<tamrinrules_37_0::RtExternalIdentifier>> faulty;
    std::set<const tamrinrules_37_0::IIdentifier*> fehlerhafteFelder;
};

// The cases fix the factors at 100, 140, 250, 400 and 600 % for 4002802 to 4002806: 100 in each of
// five rows gives 100 + 140 + 250 + 400 + 600 = 1490. Two boxes in one row add up, so 1000 at 100
// % and 600 % is 7000, far from the declared 1000. The limit itself is still accepted on both
// sides: against 1400, both 1405 and 1395 pass. With decimals, 1000,50 at 250 % is 2501,25, and
// 2506,26 exceeds it by 5,01.
TEST(CheckSummeEinheitswert, HoldsWhenTheDeclaredValueDiffersByMoreThanFive) {
    struct Case {
        const char* name;
        Werte werte;
        // True means the condition reports a deviation, false that the total is accepted.
        bool holds;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"1000 at 140 % against 1400", {{{"4002801", 1}, "1000"}, {{"4002803", 1}, "X"}, {{"4002807", 1}, "1400"}},
         false},
        {"1000 at 140 % against 1406", {{{"4002801", 1}, "1000"}, {{"4002803", 1}, "X"}, {{"4002807", 1}, "1406"}},
         true},
        {"exactly 5 is not more than 5", {{{"4002801", 1}, "1000"}, {{"4002803", 1}, "X"}, {{"4002807", 1}, "1405"}},
         false},
        {"5 below does not hold either", {{{"4002801", 1}, "1000"}, {{"4002803", 1}, "X"}, {{"4002807", 1}, "1395"}},
         false},
        {"two rows: 1000 at 100 % and 2000 at 250 %",
         {{{"4002801", 1}, "1000"}, {{"4002802", 1}, "X"}, {{"4002801", 2}, "2000"}, {{"4002804", 2}, "X"},
          {{"4002807", 1}, "6000"}},
         false},
        {"every factor in its own row",
         {{{"4002801", 1}, "100"}, {{"4002802", 1}, "X"}, {{"4002801", 2}, "100"}, {{"4002803", 2}, "X"},
          {{"4002801", 3}, "100"}, {{"4002804", 3}, "X"}, {{"4002801", 4}, "100"}, {{"4002805", 4}, "X"},
          {{"4002801", 5}, "100"}, {{"4002806", 5}, "X"}, {{"4002807", 1}, "1490"}},
         false},
        {"several ticked boxes in one row each add",
         {{{"4002801", 1}, "1000"}, {{"4002802", 1}, "X"}, {{"4002806", 1}, "1"}, {{"4002807", 1}, "1000"}}, true},
        {"any content counts as ticked", {{{"4002801", 1}, "1000"}, {{"4002805", 1}, "nein"}, {{"4002807", 1}, "4000"}},
         false},
        {"a ticked box without Einheitswert adds nothing", {{{"4002802", 1}, "X"}, {{"4002807", 1}, "0"}}, false},
        {"an Einheitswert without ticked box adds nothing", {{{"4002801", 1}, "1000"}, {{"4002807", 1}, "1000"}}, true},
        {"row 6 is ignored", {{{"4002801", 6}, "1000"}, {{"4002802", 6}, "X"}, {{"4002807", 1}, "0"}}, false},
        {"a row 6 that would balance the sum is ignored too",
         {{{"4002801", 6}, "1000"}, {{"4002802", 6}, "X"}, {{"4002807", 1}, "1000"}}, true},
        {"decimal commas", {{{"4002801", 1}, "1000,50"}, {{"4002804", 1}, "X"}, {{"4002807", 1}, "2501,25"}}, false},
        {"decimal comma beyond the tolerance",
         {{{"4002801", 1}, "1000,50"}, {{"4002804", 1}, "X"}, {{"4002807", 1}, "2506,26"}}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lauf lauf(c.werte);
        EXPECT_EQ(c.holds, lauf.evaluate());
    }
}

// A faulty field that enters the calculation makes evaluate return false, even where the figures
// differ widely.
TEST(CheckSummeEinheitswert, FormallyFaultyValuesMakeItNotEvaluable) {
    // The total is far off, so the condition holds by itself and a false below can come only from
    // the faulty field.
    const Werte abweichend = {{{"4002801", 1}, "1.000"}, {{"4002803", 1}, "X"}, {{"4002807", 1}, "99999"}};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, long>> fehlerhaft;
        bool holds;
    };
    // The last two cases mark fields in row 2, which is empty here: a fault counts by field and
    // row together, not by field alone.
    const std::vector<Case> cases = {
        {"nothing faulty: the difference counts", {}, true},
        {"faulty Einheitswert of a counted row", {{"4002801", 1}}, false},
        {"faulty ticked box", {{"4002803", 1}}, false},
        {"faulty declared value", {{"4002807", 1}}, false},
        {"a faulty value elsewhere does not matter", {{"4002801", 2}}, true},
        {"the same field in another row does not matter", {{"4002803", 2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lauf lauf(abweichend, c.fehlerhaft);
        EXPECT_EQ(c.holds, lauf.evaluate());
    }
}

// Unlike a field marked as faulty, an unreadable value that is needed throws, and the message
// names the value, the field and its indices. A missing total counts as unreadable too, whereas a
// missing Einheitswert merely adds nothing.
TEST(CheckSummeEinheitswert, AValueThatDoesNotReadIsAnEvaluationFailure) {
    struct Case {
        const char* name;
        Werte werte;
        const char* message;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"Einheitswert of a counted row", {{{"4002801", 2}, "zehn"}, {{"4002802", 2}, "X"}, {{"4002807", 1}, "10"}},
         "Der Wert 'zehn' von 4002801/1.2 ist keine Zahl"},
        {"declared value", {{{"4002807", 1}, "1 400"}}, "Der Wert '1 400' von 4002807/1.1 ist keine Zahl"},
        {"empty declared value", {}, "Der Wert '' von 4002807/1.1 ist keine Zahl"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lauf lauf(c.werte);
        // Written out instead of EXPECT_THROW because the exact message is compared as well. An
        // exception of another type is not caught here and fails the test.
        try {
            lauf.evaluate();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(c.message), e.what());
        }
    }
    // An unreadable Einheitswert of a row without ticked box is never read.
    Lauf ohneHaken({{{"4002801", 1}, "zehn"}, {{"4002807", 1}, "0"}});
    // The sum is 0 and the total is 0, so the result is false; had "zehn" been read, this would
    // throw.
    EXPECT_FALSE(ohneHaken.evaluate());
}

// Constructing the condition with empty metadata must succeed: it stands outside EXPECT_THROW, so
// the error is expected from evaluate, where the fields are needed.
TEST(CheckSummeEinheitswert, AnUnknownKennzahlIsARuntimeError) {
    const testsupport::FakeMetaDatenart leer;
    kavo::gewst::CheckSummeEinheitswert bedingung(leer);
    kavo::oxa2::OXAErklDaten daten;
    const OXAIdentifier gefragt(pfad("4002807"), false);
    EXPECT_THROW(bedingung.evaluate(&daten, gefragt, {}, {}, nullptr), std::runtime_error);
}

// Repeats the boundary with the real metadata, so a field number missing from the rule set would
// show up here and not in the tests with fake metadata.
TEST(CheckSummeEinheitswert, TheRuleSetKnowsItsFields) {
    const tamrinrules_37_0::IMetaDatenartVZApp& meta = *kavo_20_2018::Meta_kavo_20_2018::getInstance();
    kavo::oxa2::OXAErklDaten daten;
    const auto setze = [&](const char* kz, long zeile, const char* wert) {
        daten.setWert(OXAIdentifier(kavo::oxa2::getPfadName(kz, meta), std::vector<long>{1, zeile}), wert);
    };
    setze("4002801", 1, "1000");
    setze("4002803", 1, "X");
    setze("4002807", 1, "1406");
    kavo::gewst::CheckSummeEinheitswert bedingung(meta);
    const OXAIdentifier gefragt(kavo::oxa2::getPfadName("4002807", meta), false);
    // 1000 at 140 % is 1400, so 1406 is off by 6.
    EXPECT_TRUE(bedingung.evaluate(&daten, gefragt, {}, {}, nullptr));
    // Overwrites the total and asks the same condition object again: 5 off is accepted, so no
    // earlier result may be kept between calls.
    setze("4002807", 1, "1405");
    EXPECT_FALSE(bedingung.evaluate(&daten, gefragt, {}, {}, nullptr));
}

}  // namespace

/*
 * Checks how the ordering key is put together: receiver, four characters from the company name,
 * two postcode digits and the Telenummer, as in 9181 + BSPL + 33 + A7Z. Declarations are built by
 * hand, and fake metadata leads from a field number to the path where its value is stored. Random
 * digits fill up a short postcode, so most tests put in a digit source with a fixed sequence that
 * counts its draws. Missing values are logged and the key is still built, whereas a field unknown
 * to the metadata raises an exception.
 */
#include "gewst/GewStOrdnungsmerkmal.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "StepTestHost.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXAIdentifier.h"
#include "standin/ProcessingObjects.h"
#include "testsupport/FakeMetadaten.h"

namespace {

using kavo::gewst::GewStOrdnungsmerkmal;
using kavo::gewst::nameCode;
using kavo::plugin2::standin::LogLine;

// Used both for the fake metadata and for storing the values; if the two differed, the key would
// find no name or postcode.
const char* const NAME_PFAD = "/GewSt1A/Allgemeine_Angaben/4000101";
const char* const PLZ_PFAD = "/GewSt1A/Allgemeine_Angaben/4000401";

testsupport::FakeMetaDatenart gewstMeta() {
    testsupport::FakeMetaDatenart meta;
    meta.addFeld("4000101", NAME_PFAD);
    meta.addFeld("4000401", PLZ_PFAD);
    return meta;
}

kavo::oxa2::OXAErklDaten erklaerung(const std::string& empfaenger, const std::string& name, const std::string& plz,
                                    const std::string& telenummer) {
    kavo::oxa2::OXAErklDaten erkl;
    erkl.setEmpfaenger(empfaenger);
    // An empty argument leaves the field out altogether instead of storing an empty value. The
    // receiver and the Telenummer are set even when empty.
    if (!name.empty()) erkl.setWert(kavo::oxa2::OXAIdentifier(NAME_PFAD, {1, 1}), name);
    if (!plz.empty()) erkl.setWert(kavo::oxa2::OXAIdentifier(PLZ_PFAD, {1, 1}), plz);
    // The key reads the first occurrence only.
    erkl.setWert(kavo::oxa2::OXAIdentifier(NAME_PFAD, {2, 1}), "Zweite Firma");
    erkl.setTeleNummer(telenummer);
    return erkl;
}

// Hands out the given digits in order and counts the draws.
struct Ziffern {
    std::deque<int> folge;
    int gezogen = 0;
    // The returned function holds a pointer to this object, so the object must outlive the key
    // builder and must not be moved. Drawing from an empty queue is undefined: a test has to queue
    // at least as many digits as it expects to be drawn.
    GewStOrdnungsmerkmal::Ziffernquelle quelle() {
        return [this]() {
            ++gezogen;
            const int ziffer = folge.front();
            folge.pop_front();
            return ziffer;
        };
    }
};

// "Maier" gives the consonants M and R, then the vowels from the end, E and I, hence MREI. In
// "Schulz AG" the AG is blanked and SCH counts as the single letter Y, so Y, L, Z and the vowel U
// give YLZU.
TEST(NameCode, ConsonantsAfterTheCompanyWordsThenVowelsFromTheEndThenX) {
    struct {
        const char* name;
        const char* code;
    } const cases[] = {
        {"Beispiel Bau GmbH", "BSPL"},
        {"Müller GmbH", "MLLR"},
        {"Maier", "MREI"},
        {"Schulz AG", "YLZU"},
        {"Magnus Schmidt", "MNSY"},  // the "AG" inside the first word is blanked
        {"Verlag Huber", "VRLH"},    // "AG" is reached before "VERLAG"
        {"Eo", "OEXX"},
        {"GmbH & Co KG", "XXXX"},
        {"", "XXXX"},
        {"Dr. Ahrens-Bau", "HRNS"},  // "DR." blanked, "-" removed
        {"Öztürk", "ZTRK"},          // the umlauts' bytes drop out
        // "GEMEINSCHAFT" comes first in the table, so the longer word is never met.
        {"Wohnungseigentümergemeinschaft Lindenweg 12", "WHNN"},
        {"Ai", "IAXX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.code, nameCode(c.name, 4));
    }
    // The length argument both cuts and pads: six places take all of M, R, E, I, A and one X, one
    // place keeps just the M, and zero gives an empty code.
    EXPECT_EQ("MREIAX", nameCode("Maier", 6));
    EXPECT_EQ("M", nameCode("Maier", 1));
    EXPECT_EQ("", nameCode("Maier", 0));
}

TEST(GewStOrdnungsmerkmal, BuildsOfficeNameCodePostcodeDigitsAndTelenummer) {
    kavo::oxa2::testing::StepTestHost host;
    const auto meta = gewstMeta();
    Ziffern ziffern;
    GewStOrdnungsmerkmal merkmal(meta, ziffern.quelle());
    kavo::plugin2::standin::ProcessingOptions options;
    EXPECT_EQ("9181BSPL33A7Z", merkmal.getOrdnungsbegriff(
                                   options, erklaerung("9181", "Beispiel Bau GmbH", "80333", "A7Z"), host.context()));
    // The postcode 80333 supplies both digits, so the source must stay untouched; its queue is
    // empty here.
    EXPECT_EQ(0, ziffern.gezogen);
    // Compared before the second call, which uses the same host and would add to its log.
    EXPECT_EQ((std::vector<LogLine>{{2, "Neuaufnahme einer Erklaerungssteuer"}}), host.log());
    // former fault: the receiver check trims the receiver, the key took it
    // as it stood
    EXPECT_EQ("9181BSPL33A7Z",
              merkmal.getOrdnungsbegriff(options, erklaerung(" 9181\t", "Beispiel Bau GmbH", "80333", "A7Z"),
                                         host.context()));
}

// Characters that are not digits are skipped while looking from the end, and the digits found keep
// their order: "8-1 5" gives 15. A lone 8 stays in front and the drawn 7 follows, giving 87; "PLZ"
// has no digit, so both are drawn as 74.
TEST(GewStOrdnungsmerkmal, PostcodeDigitsFromTheEndAndRandomDigitsWhereTooFew) {
    struct {
        const char* plz;
        const char* ziffern;
        int gezogen;
    } const cases[] = {
        {"80333", "33", 0}, {"D-80331", "31", 0}, {"8-1 5", "15", 0}, {"8", "87", 1},
        {"12a", "12", 0},   {"PLZ", "74", 2},     {"", "74", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plz);
        kavo::oxa2::testing::StepTestHost host;
        const auto meta = gewstMeta();
        Ziffern ziffern;
        // Digits are queued even where no draw is expected, so a needless draw shows up as a wrong
        // count instead of emptying the queue.
        ziffern.folge = c.gezogen == 1 ? std::deque<int>{7} : std::deque<int>{7, 4};
        GewStOrdnungsmerkmal merkmal(meta, ziffern.quelle());
        kavo::plugin2::standin::ProcessingOptions options;
        EXPECT_EQ(std::string("9181MREI") + c.ziffern + "A7Z",
                  merkmal.getOrdnungsbegriff(options, erklaerung("9181", "Maier", c.plz, "A7Z"), host.context()));
        EXPECT_EQ(c.gezogen, ziffern.gezogen);
    }
}

// An absent receiver and Telenummer add nothing to the key, the absent name becomes XXXX, and the
// digits 0 and 9 are drawn, which leaves XXXX09. The second name occurrence, "Zweite Firma", must
// not step in for the missing first one.
TEST(GewStOrdnungsmerkmal, MissingPartsAreLoggedAndTheKeyIsBuiltFromTheRest) {
    kavo::oxa2::testing::StepTestHost host;
    const auto meta = gewstMeta();
    Ziffern ziffern;
    ziffern.folge = {0, 9};
    GewStOrdnungsmerkmal merkmal(meta, ziffern.quelle());
    kavo::plugin2::standin::ProcessingOptions options;
    EXPECT_EQ("XXXX09", merkmal.getOrdnungsbegriff(options, erklaerung("", "", "", ""), host.context()));
    EXPECT_EQ((std::vector<LogLine>{{2, "Neuaufnahme einer Erklaerungssteuer"},
                                    {4, "Ordnungsmerkmal: Kein Empfaenger angegeben"},
                                    {4, "Ordnungsmerkmal: Name des Unternehmers nicht angegeben"},
                                    {4, "Ordnungsmerkmal: Postleitzahl nicht angegeben"},
                                    {4, "Ordnungsmerkmal: Telenummer wurde nicht generiert"}}),
              host.log());
}

TEST(GewStOrdnungsmerkmal, TheDefaultSourceGivesDecimalDigits) {
    kavo::oxa2::testing::StepTestHost host;
    const auto meta = gewstMeta();
    GewStOrdnungsmerkmal merkmal(meta);
    kavo::plugin2::standin::ProcessingOptions options;
    // The empty postcode forces two draws from the built-in source in each round. The digits are
    // not predictable, so only their range is checked, over many rounds.
    for (int i = 0; i < 50; ++i) {
        const std::string key =
            merkmal.getOrdnungsbegriff(options, erklaerung("9181", "Maier", "", "A7Z"), host.context());
        // 4 receiver, 4 name, 2 digit and 3 Telenummer characters make 13. The assertion ends the
        // test before the fixed positions below are read from a shorter key.
        ASSERT_EQ(13u, key.size()) << key;
        EXPECT_EQ("9181MREI", key.substr(0, 8));
        EXPECT_TRUE(key[8] >= '0' && key[8] <= '9' && key[9] >= '0' && key[9] <= '9') << key;
        EXPECT_EQ("A7Z", key.substr(10));
    }
}

// The metadata holds no fields at all. Unlike a missing value, which is only logged, the failed
// lookup has to reach the caller as std::runtime_error.
TEST(GewStOrdnungsmerkmal, AKennzahlTheMetadataDoesNotKnowPassesTheMetadataFailure) {
    kavo::oxa2::testing::StepTestHost host;
    testsupport::FakeMetaDatenart meta;
    GewStOrdnungsmerkmal merkmal(meta);
    kavo::plugin2::standin::ProcessingOptions options;
    EXPECT_THROW(merkmal.getOrdnungsbegriff(options, erklaerung("9181", "", "", "A7Z"), host.context()),
                 std::runtime_error);
}

}  // namespace

/*
 * Tests the verifiers for BIC, IBAN and registration number through the error codes they return.
 * Tables pair a value with its expected code, and the helper pruefe runs a table against the
 * shared instance of one verifier. The last test works the other way round: it tries every
 * three-digit country code and compares the set of accepted ones with a written-out list, so that
 * both a missing and a surplus code are noticed.
 */
#include "tamrinrules/formats/BankUndRegistrierungVerifier.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

using namespace tamrinrules_37_0;

namespace {

// erwartet is the code that verify has to return; 0 stands for a value without objection.
struct Case {
    std::string wert;
    int erwartet;
};

// The caller names the verifier type, while the row count N is deduced from the array, so a table
// can grow without a number to adjust.
template <typename Verifier, std::size_t N>
void pruefe(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        // The quotes make blanks at the ends visible in the message of a failing row, as in '
        // DEUTDEFF'.
        SCOPED_TRACE("'" + c.wert + "'");
        EXPECT_EQ(c.erwartet, Verifier::getInstance().verify(c.wert, nullptr));
    }
}

}  // namespace

// 101 stands for a wrong structure: 8 and 11 characters pass, while 6, 9, 10 and 12 don't, nor
// does a digit among the first four letters. 102 stands for a well-formed value whose characters
// five and six are no accepted country, such as "de" in "DEUTdeFF".
TEST(BICVerifier, StructureAndCountry) {
    const Case cases[] = {
        {"DEUTDEFF", 0},    {"DEUTDEFF500", 0},  {"deutDEff500", 0},  // only the country part is compared by case
        {"BNPAGPGX", 0},                                              // an overseas department in the table
        {"DEUTDEFF5", 101}, {"DEUTDEFF50", 101}, {"DEUTDEFF5000", 101}, {"DEU1DEFF", 101}, {"DEUTDE", 101},
        {" DEUTDEFF", 101}, {"DEUTdeFF", 102},   {"CHASUS33", 102},     {"BANKXXFF", 102},
    };
    pruefe<BICVerifier>(cases);
}

// The failing rows run from the last code to the first: 604 for check digits that don't fit, 603
// for a text that breaks the pattern of its country, 602 for a country that isn't accepted, 601
// for a wrong basic structure. The row with 31 ones has 4 + 31 = 35 characters.
TEST(IBANVerifier, StructureCountryAndCheckDigits) {
    const Case cases[] = {
        {"DE89370400440532013000", 0},
        {"DE62370400440532013001", 0},
        {"AT611904300234573201", 0},
        {"GB29NWBK60161331926819", 0},
        {"CH9300762011623852957", 0},
        {"NL91ABNA0417164300", 0},
        // Lower-case letters pass the check digits; FR's pattern admits them.
        {"FR1420041010050500013m02606", 0},
        {"DE89370400440532013001", 604},
        {"DE98370400440532013000", 604},
        // GB asks for upper-case bank letters.
        {"GB29nwbk60161331926819", 603},
        {"DE8937040044053201300", 603},
        {"DE893704004405320130000", 603},
        {"US8412345678901234", 602},
        {"de89370400440532013000", 602},
        {"XX89370400440532013000", 602},
        {"DE89" + std::string(31, '1'), 601},
        {"D89370400440532013000", 601},
        {"DE8", 601},
        {"DEXX370400440532013000", 601},
        {"DE89 3704 0044 0532 0130 00", 601},
    };
    pruefe<IBANVerifier>(cases);
}

// 1301 stands for a length other than 11 characters, 1302 for a wrong syntax including a
// lower-case "eu", 1303 for an unknown country code and 1304 for a wrong check digit.
TEST(RegistrierungsnummerVerifier, LengthSyntaxCountryAndCheckDigit) {
    const Case cases[] = {
        {"EU276123454", 0},
        {"EU004123454", 0},
        {"EU530000006", 0},
        {"EU894999990", 0},
        // Remainder 10 asks for the check digit 1.
        {"EU276000081", 0},
        {"EU276000080", 1304},
        {"EU276123455", 1304},
        {"EU2761234540", 1301},
        {"EU27612345", 1301},
        {"eu276123454", 1302},
        {"EU27612345X", 1302},
        {"DE276123454", 1302},
        {"EU000123454", 1303},
        {"EU001123454", 1303},
        {"EU999123454", 1303},
    };
    pruefe<RegistrierungsnummerVerifier>(cases);
}

// Former fault: only the number of known codes was counted, so a wrong code
// in place of a right one passed.
TEST(RegistrierungsnummerVerifier, KnowsTheCountryCodesOf2018) {
    // The 249 numeric codes in force in 2018 plus 530; the step after the code
    // is the check digit, so every known code gives 0 or 1304.
    const std::set<std::string> erwartet = {
        "004", "008", "010", "012", "016", "020", "024", "028", "031", "032", "036", "040", "044", "048", "050", "051",
        "052", "056", "060", "064", "068", "070", "072", "074", "076", "084", "086", "090", "092", "096", "100", "104",
        "108", "112", "116", "120", "124", "132", "136", "140", "144", "148", "152", "156", "158", "162", "166", "170",
        "174", "175", "178", "180", "184", "188", "191", "192", "196", "203", "204", "208", "212", "214", "218", "222",
        "226", "231", "232", "233", "234", "238", "239", "242", "246", "248", "250", "254", "258", "260", "262", "266",
        "268", "270", "275", "276", "288", "292", "296", "300", "304", "308", "312", "316", "320", "324", "328", "332",
        "334", "336", "340", "344", "348", "352", "356", "360", "364", "368", "372", "376", "380", "384", "388", "392",
        "398", "400", "404", "408", "410", "414", "417", "418", "422", "426", "428", "430", "434", "438", "440", "442",
        "446", "450", "454", "458", "462", "466", "470", "474", "478", "480", "484", "492", "496", "498", "499", "500",
        "504", "508", "512", "516", "520", "524", "528", "530", "531", "533", "534", "535", "540", "548", "554", "558",
        "562", "566", "570", "574", "578", "580", "581", "583", "584", "585", "586", "591", "598", "600", "604", "608",
        "612", "616", "620", "624", "626", "630", "634", "638", "642", "643", "646", "652", "654", "659", "660", "662",
        "663", "666", "670", "674", "678", "682", "686", "688", "690", "694", "702", "703", "704", "705", "706", "710",
        "716", "724", "728", "729", "732", "740", "744", "748", "752", "756", "760", "762", "764", "768", "772", "776",
        "780", "784", "788", "792", "795", "796", "798", "800", "804", "807", "818", "826", "831", "832", "833", "834",
        "840", "850", "854", "858", "860", "862", "876", "882", "887", "894",
    };
    // Guards the list itself: 249 codes plus 530 make 250, and a code typed twice would shrink the
    // set.
    ASSERT_EQ(250u, erwartet.size());
    std::set<std::string> bekannt;
    for (int code = 0; code < 1000; ++code) {
        char wert[16];
        // Two letters, three digits with leading zeros and six zeros make 11 characters, which fit
        // the buffer with their terminator. Code 4 becomes "EU004000000".
        std::snprintf(wert, sizeof wert, "EU%03d000000", code);
        // Any result but 1303 counts as known, because the fixed zeros seldom give the right check
        // digit.
        if (RegistrierungsnummerVerifier::getInstance().verify(wert, nullptr) != 1303) {
            bekannt.insert(std::string(wert + 2, 3));
        }
    }
    EXPECT_EQ(erwartet, bekannt);
}

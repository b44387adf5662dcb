#include "tamrinrules/formats/BankUndRegistrierungVerifier.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tamrinrules_37_0;

namespace {

struct Case {
    std::string wert;
    int erwartet;
};

template <typename Verifier, std::size_t N>
void pruefe(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.wert + "'");
        EXPECT_EQ(c.erwartet, Verifier::getInstance().verify(c.wert, nullptr));
    }
}

}  // namespace

TEST(BICVerifier, StructureAndCountry) {
    const Case cases[] = {
        {"DEUTDEFF", 0},
        {"DEUTDEFF500", 0},
        {"deutDEff500", 0},    // only the country part is compared by case
        {"BNPAGPGX", 0},       // an overseas department in the table
        {"DEUTDEFF5", 101},
        {"DEUTDEFF50", 101},
        {"DEUTDEFF5000", 101},
        {"DEU1DEFF", 101},
        {"DEUTDE", 101},
        {" DEUTDEFF", 101},
        {"DEUTdeFF", 102},
        {"CHASUS33", 102},
        {"BANKXXFF", 102},
    };
    pruefe<BICVerifier>(cases);
}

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

TEST(RegistrierungsnummerVerifier, KnowsTheCountryCodesOf2018) {
    // 249 numeric codes in force in 2018 plus 530; the step after the code
    // is the check digit, so every known code gives 0 or 1304.
    int bekannt = 0;
    for (int code = 0; code < 1000; ++code) {
        char wert[16];
        std::snprintf(wert, sizeof wert, "EU%03d000000", code);
        if (RegistrierungsnummerVerifier::getInstance().verify(wert, nullptr) != 1303) {
            ++bekannt;
        }
    }
    EXPECT_EQ(250, bekannt);
}

/*
 * Tests the check of VAT identification numbers on three levels: the rule of each country, the
 * verifiers that apply form and length checks around those rules, and the registry with its shared
 * digit helpers. One table of numbers feeds the first two: the country rules get the part behind
 * the code directly, and the verifier later gets the valid rows again with the code in front. Some
 * rules depend on the current year, so the fixture replaces the global clock before each of its
 * tests and puts the old one back afterwards.
 */
#include "tamrinrules/formats/UStIdNrVerifier.h"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/lexical_cast.hpp>
#include <set>
#include <vector>

#include "tamrinrules/formats/Uhr.h"
#include "tamrinrules/formats/UstIdNrLaenderValidatoren.h"
#include "tamrinrules/formats/UstIdNrValidator.h"

using namespace tamrinrules_37_0;

namespace {

// The dates come from plain functions because setUhr takes the address of a function.
boost::gregorian::date mitte2018() { return boost::gregorian::date(2018, 6, 1); }
boost::gregorian::date anfang2031() { return boost::gregorian::date(2031, 1, 1); }
boost::gregorian::date ende1999() { return boost::gregorian::date(1999, 12, 31); }

// The rules that read the current year see 1 June 2018.
class UStIdNr : public ::testing::Test {
protected:
    // setUhr hands back the clock it replaces. Keeping it lets TearDown restore it even when a
    // test has switched the clock again or stopped early on a failed assertion.
    void SetUp() override { vorher_ = setUhr(&mitte2018); }
    void TearDown() override { setUhr(vorher_); }

private:
    Uhr vorher_ = nullptr;
};

// The invalid rows mostly stay close to a valid number so that one condition decides. For DK,
// 13585628 with the weights 2,7,6,5,4,3,2,1 sums to 143 = 13 * 11 and passes, 13585629 gives 144
// and fails, and 03580008 gives 99 = 9 * 11 and fails only for its leading 0.
struct RegelCase {
    const char* land;
    // The number without its country code; a test that goes through UStIdNrVerifier has to put
    // land in front.
    std::string teil;
    bool gueltig;
};

// Valid numbers are published examples or built with the check digits of
// each country's rule; invalid ones break one step each.
const RegelCase REGELN[] = {
    {"AT", "U13585627", true},     {"AT", "U13585628", false},
    {"AT", "X13585627", false},  // check digit right, but no "U"
    {"AT", "U1358562", false},

    {"BE", "0411905847", true},    {"BE", "0411905848", false},
    {"BE", "2411905889", false},  // first digit 2, check right
    {"BE", "04119058A7", false},

    {"GB", "980780684", true},     {"GB", "980780685", false},
    {"GB", "980780684001", true},  {"GB", "980780684000", false},  // branch 000
    {"GB", "000000000", false},    {"GB", "000000042", true},      // "9755" variant with N = 0
    {"GB", "000000140", false},                                    // "9755" variant with N = 1
    {"GB", "010000090", false},                                    // mod 97 with N = 100000
    {"GB", "GD001", true},         {"GB", "GD499", true},
    {"GB", "GD500", false},        {"GB", "HA500", true},
    {"GB", "HA999", true},         {"GB", "HA499", false},
    {"GB", "XX100", false},        {"GB", "98078068", false},

    {"BG", "175074752", true},     {"BG", "175074753", false},
    {"BG", "000000047", true},                                  // first remainder 10, second sum decides
    {"BG", "000000048", false},    {"BG", "7523160008", true},  // person number of 16 March 1975
    {"BG", "7513000008", true},                                 // month 13: only the foreigner rule holds
    {"BG", "7513000001", false},

    {"DK", "13585628", true},      {"DK", "13585629", false},
    {"DK", "03580008", false},  // sum right, leading 0

    {"DE", "136695976", true},     {"DE", "136695977", false},
    {"DE", "036695975", false},  // check right, leading 0

    {"EE", "100931558", true},     {"EE", "100931559", false},
    {"EE", "200931555", false},  // check right, not starting with 10

    {"FI", "20774740", true},      {"FI", "20774741", false},
    {"FI", "20770070", false},  // remainder 1 ...
    {"FI", "20770079", false},  // ... fails whatever the last digit

    {"FR", "40303265045", true},   {"FR", "41303265045", false},
    {"FR", "AM303265045", true},  // letter key
    {"FR", "0H303265045", true},  // digit and letter key
    {"FR", "IM303265045", false},  {"FR", "OM303265045", false},
    {"FR", "AM30326504X", false},

    {"EL", "094259216", true},     {"EL", "094259217", false},

    {"IE", "6433435F", true},      {"IE", "8D79739I", true},    // old form, letter in second place
    {"IE", "6433435OA", true},                                  // nine characters
    {"IE", "6433435G", false},     {"IE", "6433435FW", false},  // only A to I in the ninth place
    {"IE", "6+33435F", false},     {"IE", "6433435", false},

    {"IT", "00743110157", true},   {"IT", "00743111007", true},  // office 100
    {"IT", "00743111205", true},                                 // office 120
    {"IT", "00743111213", true},                                 // office 121
    {"IT", "00743118887", true},   {"IT", "00743119992", true},
    {"IT", "00743110158", false},  {"IT", "00743110009", false},  // office 000, check right
    {"IT", "00743111015", false},                                 // office 101
    {"IT", "00743111197", false},                                 // office 119

    {"HR", "33392005961", true},   {"HR", "33392005962", false},

    {"LV", "40003521600", true},   {"LV", "40003521601", false},
    {"LV", "01018800001", true},   // natural person, no check digit
    {"LV", "32018812340", false},  // day 32

    {"LT", "119511515", true},     {"LT", "119511516", false},
    {"LT", "000000011", true},   // second sum, first remainder 8
    {"LT", "119511505", false},  // eighth digit not 1
    {"LT", "123456789011", true},  {"LT", "100000000110", true},
    {"LT", "123456789012", false},

    {"LU", "26375245", true},      {"LU", "26375246", false},

    {"MT", "15121333", true},      {"MT", "15121334", false},
    {"MT", "10000034", false},  // check right, below 100001

    {"NL", "004495445B01", true},  {"NL", "004495446B01", false},
    {"NL", "004495445A01", false},  // eleven-rule needs the B
    {"NL", "004495445B00", false}, {"NL", "004495445B99", true},
    {"NL", "000000008B01", false},  // 97-rule right, suffix 01
    {"NL", "000000001B64", true},   // 97-rule, all digits
    {"NL", "ABC+1234*B39", true},   // 97-rule with "+" and "*"
    {"NL", "ABC+1234*B40", false}, {"NL", "abc+1234*B39", false},

    {"PL", "8567346215", true},    {"PL", "8567346216", false},
    {"PL", "8567340030", false},  // remainder 10
    {"PL", "8567340031", false},

    {"PT", "501964843", true},     {"PT", "501964844", false},

    {"RO", "18547290", true},  // padded to ten digits
    {"RO", "1854729007", true},    {"RO", "12340", true},
    {"RO", "18547291", false},     {"RO", "1234", false},

    {"SE", "556188840401", true},  {"SE", "556188840402", false},  // suffix 02
    {"SE", "556188840501", false},

    {"SK", "2022749619", true},    {"SK", "2022749618", false},
    {"SK", "2002749001", false},  // divisible by 11, third digit 0
    {"SK", "0022749619", false},

    {"SI", "50223054", true},      {"SI", "50223055", false},
    {"SI", "05022304", false},  // check right, leading 0
    {"SI", "50223070", false},  // remainder 0
    {"SI", "50223071", false},

    {"ES", "A28015865", true},     {"ES", "X2482300W", true},
    {"ES", "12345678Z", true},     {"ES", "Y1234567X", true},
    {"ES", "A1234567D", true},     {"ES", "B12345674", true},
    {"ES", "J12345674", true},     {"ES", "A28015866", false},
    {"ES", "X2482300w", false},    {"ES", "X2482300A", false},
    {"ES", "J1234567D", false},    {"ES", "A12X4567D", false},

    {"CZ", "25123891", true},      {"CZ", "25123892", false},
    {"CZ", "95123891", false},     {"CZ", "455123456", true},  // person number, month 51 read as 1
    {"CZ", "456223456", true},                                 // month 62 read as 12
    {"CZ", "451323456", false},                                // month 13
    {"CZ", "545123456", false},                                // year 54
    {"CZ", "612345608", true},                                 // special number
    {"CZ", "612345609", false},    {"CZ", "7501010000", true},
    {"CZ", "7561010006", true},    {"CZ", "7501010001", false},  // not divisible by 11
    {"CZ", "3001010001", false},                                 // year 30 lies after 2018 and before 54

    {"HU", "12892312", true},      {"HU", "12892313", false},

    {"CY", "10259033P", true},     {"CY", "10259033Q", false},
    {"CY", "12259033R", false},  // letter right, starts with 12
    {"CY", "13259033S", true},
};

}  // namespace

// Some rows take a second path through their rule. BG 000000047: 4 * 8 = 32 leaves 10, so the
// second weights decide, and 4 * 10 = 40 leaves 7. GB 000000042: 0 + 55 + 42 = 97, which 97
// divides. NL 000000001B64: read with letters as numbers, 2321 000000001 11 64 leaves 1 modulo 97.
TEST_F(UStIdNr, CountryRules) {
    std::set<std::string> gepruefteLaender;
    for (const RegelCase& c : REGELN) {
        SCOPED_TRACE(std::string(c.land) + c.teil);
        const IUstIdNrValidator* validator = findUstIdNrValidator(c.land);
        // Stops the whole test, since the next line would use the null pointer.
        ASSERT_NE(nullptr, validator);
        EXPECT_EQ(c.gueltig, validator->validate(c.teil));
        gepruefteLaender.insert(c.land);
    }
    // The set counts each country once however many rows it has, so this fails when a country
    // loses its last row. A new country needs both rows and a new count.
    EXPECT_EQ(28u, gepruefteLaender.size());
}

// 3001010001 is divisible by 11 throughout, so only the clock changes the verdict: in 2018 the
// year 2030 still lies ahead, in 2031 it is past.
TEST_F(UStIdNr, CzechBirthNumbersFollowTheCurrentYear) {
    const IUstIdNrValidator* cz = findUstIdNrValidator("CZ");
    ASSERT_NE(nullptr, cz);
    EXPECT_FALSE(cz->validate("3001010001"));
    // The validator was fetched before the switch, so it has to read the clock on each call and
    // must not keep the year from its creation.
    setUhr(&anfang2031);
    EXPECT_TRUE(cz->validate("3001010001"));
}

TEST_F(UStIdNr, TwoDigitYearsOfBirthDatesFollowTheCurrentYear) {
    // 29.02.00 reads as 29 February 2000 from 2000 on; in 1999 the year 00 is
    // 1900, which has no 29 February.
    const IUstIdNrValidator* lv = findUstIdNrValidator("LV");
    ASSERT_NE(nullptr, lv);
    EXPECT_TRUE(lv->validate("29020012345"));
    // The same validator and number as above; only the clock differs, and with it the century
    // given to the year 00.
    setUhr(&ende1999);
    EXPECT_FALSE(lv->validate("29020012345"));
}

TEST_F(UStIdNr, Verifier) {
    struct Case {
        std::string wert;
        int erwartet;
    };
    // The codes follow the order of the checks. 901 is the general form: two capitals, then
    // characters that may include "+" and "*" but no blank or "-". 902 is a German number without
    // exactly nine characters after the code; even a bare "DE" gets it and not 903. For other
    // codes fewer than 7 characters in all give 903 and more than 14 give 904: "XX1234" has 6,
    // "XX12345" has 7 and gets as far as the unknown country, 905.
    const Case cases[] = {
        {"DE136695976", 0},
        {"ATU13585627", 0},
        {"EL094259216", 0},
        {"GBGD001", 0},
        {"NLABC+1234*B39", 0},  // "+" and "*" reach the Dutch rule
        {"de136695976", 901},
        {"D136695976", 901},
        {"DE 136695976", 901},
        {"DE13669-5976", 901},
        {"", 901},
        {"DE", 902},
        {"DE13669597", 902},
        {"DE1366959760", 902},
        {"DE136695977", 905},
        {"ATU135", 903},
        {"AT1234", 903},
        {"FR4030326504512", 904},
        {"XX1234", 903},  // lengths before the lookup
        {"XX12345", 905},
        {"GR094259216", 905},  // Greece is EL
        {"BE0411+05847", 905},
        {"ATU1358*627", 905},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wert);
        EXPECT_EQ(c.erwartet, UStIdNrVerifier::getInstance().verify(c.wert, nullptr));
    }
    // Every valid number of the country table passes with its code.
    for (const RegelCase& c : REGELN) {
        // Invalid rows are left out because their code depends on what is wrong: "RO1234" is too
        // short and gives 903, while a wrong Austrian check digit gives 905.
        if (c.gueltig) {
            SCOPED_TRACE(std::string(c.land) + c.teil);
            EXPECT_EQ(0, UStIdNrVerifier::getInstance().verify(c.land + c.teil, nullptr));
        }
    }
}

TEST_F(UStIdNr, GermanNumbersWithoutCode) {
    struct Case {
        std::string wert;
        int erwartet;
    };
    // Length comes first (1101), then the form (1102), then the check digit (1103). "DE1366959"
    // has nine characters, so it passes the length and fails on its letters; 036695975 has a right
    // check digit and fails on the leading 0.
    const Case cases[] = {
        {"136695976", 0},    {"13669597", 1101},  {"1366959760", 1101}, {"", 1101},
        {"036695975", 1102}, {"13669597a", 1102}, {"DE1366959", 1102},  {"136695977", 1103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wert);
        EXPECT_EQ(c.erwartet, DeutscheUStIdNrVerifier::getInstance().verify(c.wert, nullptr));
    }
}

TEST(UstIdNrValidatorRegistry, OneValidatorPerCountryCode) {
    const auto& validatoren = getUstIdNrValidatoren();
    // Kept in alphabetical order, because the comparison below checks the order of the registry as
    // well as its contents.
    const std::vector<std::string> codes = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL", "ES",
                                            "FI", "FR", "GB", "HR", "HU", "IE", "IT", "LT", "LU", "LV",
                                            "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
    std::vector<std::string> schluessel;
    for (const auto& eintrag : validatoren) {
        SCOPED_TRACE(eintrag.first);
        schluessel.push_back(eintrag.first);
        EXPECT_EQ(eintrag.first, eintrag.second->getLaenderkuerzel());
        // Compares addresses: the lookup has to return the registered object itself and not
        // another one of the same country.
        EXPECT_EQ(eintrag.second, findUstIdNrValidator(eintrag.first));
    }
    EXPECT_EQ(codes, schluessel);
    // The cast gives null for an object of another class, so this checks which rule sits behind
    // the code, which the code comparison above cannot show.
    EXPECT_NE(nullptr, dynamic_cast<const GriechenlandValidator*>(findUstIdNrValidator("EL")));
    EXPECT_NE(nullptr, dynamic_cast<const BritannienValidator*>(findUstIdNrValidator("GB")));
    // The lookup is exact: neither small letters nor a longer text starting with a known code
    // finds anything, and the answer is null, not an exception.
    for (const char* unbekannt : {"GR", "UK", "de", "", "DEU", "CH"}) {
        SCOPED_TRACE(unbekannt);
        EXPECT_EQ(nullptr, findUstIdNrValidator(unbekannt));
    }
}

TEST(UstIdNrValidatorBase, SharedOperations) {
    // The digits keep their order and a leading 0 stays. One wrong character empties the whole
    // result: "12a" does not give 1 and 2. Callers therefore cannot tell bad input from empty
    // input by the result.
    EXPECT_EQ((std::vector<int>{0, 4, 9}), UstIdNrValidatorBase::getZiffern("049"));
    EXPECT_TRUE(UstIdNrValidatorBase::getZiffern("").empty());
    EXPECT_TRUE(UstIdNrValidatorBase::getZiffern("12a").empty());
    EXPECT_TRUE(UstIdNrValidatorBase::getZiffern("+1").empty());

    // Twice the digit, with the digits of the product added: 7 gives 14 and so 5, 9 gives 18 and
    // so 9.
    const int luhn[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(luhn[d], UstIdNrValidatorBase::getLuhnWert(d)) << d;
    }

    EXPECT_EQ(0, UstIdNrValidatorBase::getModulo("", 97));
    // Twenty-four digits do not fit into a 64-bit integer, so the remainder has to be built up
    // piece by piece.
    EXPECT_EQ(1, UstIdNrValidatorBase::getModulo("370400440532013000131489", 97));
    // Small enough for plain integer arithmetic, which supplies the expected value: 89 * 138715 =
    // 12345635, which leaves 43.
    EXPECT_EQ(12345678 % 89, UstIdNrValidatorBase::getModulo("12345678", 89));
    // Unlike getZiffern, this raises on a character that is not a digit, so a caller has to check
    // the text first or be ready for the exception.
    EXPECT_THROW(UstIdNrValidatorBase::getModulo("12X", 97), boost::bad_lexical_cast);

    EXPECT_TRUE(UstIdNrValidatorBase::isGrossbuchstabe('A'));
    EXPECT_TRUE(UstIdNrValidatorBase::isGrossbuchstabe('Z'));
    EXPECT_FALSE(UstIdNrValidatorBase::isGrossbuchstabe('a'));
    // A byte outside ASCII, negative where char is signed; it must not count as a capital even if
    // some character set has a letter there.
    EXPECT_FALSE(UstIdNrValidatorBase::isGrossbuchstabe('\xC4'));
    EXPECT_TRUE(UstIdNrValidatorBase::isZiffer('0'));
    EXPECT_FALSE(UstIdNrValidatorBase::isZiffer('A'));
}

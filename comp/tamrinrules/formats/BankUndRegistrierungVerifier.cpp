/*
 * Checks BICs, IBANs and registration numbers and returns 0 or a number that names the first step
 * that failed. Each verify goes from form to content: the form of the value first, then a search
 * for the country in a table, and for IBANs and registration numbers the check digits at the end.
 * The order matters, since later steps cut out substrings and read characters that the form check
 * has made sure of. Tables, compiled patterns and the verifier objects are built once and only
 * read afterwards.
 */
#include "tamrinrules/formats/BankUndRegistrierungVerifier.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "tamrinrules/formats/Regex.h"

namespace tamrinrules_37_0 {

namespace {

bool passt(const Regex& muster, const std::string& wert) {
    RegexMatcher matcher(muster, wert);
    return matcher.matches();
}

// Sorted in byte order for the bisection.
const char* const bicLaender[] = {
    "AT", "BE", "BG", "BL", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GF",
    "GI", "GP", "GR", "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MC", "MF", "MQ",
    "MT", "NL", "NO", "PL", "PM", "PT", "RE", "RO", "SE", "SI", "SK", "SM", "YT",
};

// A country and the pattern of its IBANs. muster starts with the same code, so both have to change
// together.
struct IbanLand {
    const char* code;
    const char* muster;
};

// Sorted by code in byte order for the bisection.
const IbanLand ibanLaenderMuster[] = {
    {"AT", "AT[0-9]{2}[0-9]{5}[0-9]{11}"},
    {"BE", "BE[0-9]{2}[0-9]{3}[0-9]{7}[0-9]{2}"},
    {"BG", "BG[0-9]{2}[A-Z]{4}[0-9]{4}[0-9]{2}[a-zA-Z0-9]{8}"},
    {"CH", "CH[0-9]{2}[0-9]{5}[a-zA-Z0-9]{12}"},
    {"CY", "CY[0-9]{2}[0-9]{3}[0-9]{5}[a-zA-Z0-9]{16}"},
    {"CZ", "CZ[0-9]{2}[0-9]{4}[0-9]{6}[0-9]{10}"},
    {"DE", "DE[0-9]{2}[0-9]{8}[0-9]{10}"},
    {"DK", "DK[0-9]{2}[0-9]{4}[0-9]{9}[0-9]{1}"},
    {"EE", "EE[0-9]{2}[0-9]{2}[0-9]{2}[0-9]{11}[0-9]{1}"},
    {"ES", "ES[0-9]{2}[0-9]{4}[0-9]{4}[0-9]{1}[0-9]{1}[0-9]{10}"},
    {"FI", "FI[0-9]{2}[0-9]{6}[0-9]{7}[0-9]{1}"},
    {"FR", "FR[0-9]{2}[0-9]{5}[0-9]{5}[a-zA-Z0-9]{11}[0-9]{2}"},
    {"GB", "GB[0-9]{2}[A-Z]{4}[0-9]{6}[0-9]{8}"},
    {"GI", "GI[0-9]{2}[A-Z]{4}[a-zA-Z0-9]{15}"},
    {"GR", "GR[0-9]{2}[0-9]{3}[0-9]{4}[a-zA-Z0-9]{16}"},
    {"HR", "HR[0-9]{2}[0-9]{7}[0-9]{10}"},
    {"HU", "HU[0-9]{2}[0-9]{3}[0-9]{4}[0-9]{1}[0-9]{15}[0-9]{1}"},
    {"IE", "IE[0-9]{2}[A-Z]{4}[0-9]{6}[0-9]{8}"},
    {"IS", "IS[0-9]{2}[0-9]{4}[0-9]{2}[0-9]{6}[0-9]{10}"},
    {"IT", "IT[0-9]{2}[A-Z]{1}[0-9]{5}[0-9]{5}[a-zA-Z0-9]{12}"},
    {"LI", "LI[0-9]{2}[0-9]{5}[a-zA-Z0-9]{12}"},
    {"LT", "LT[0-9]{2}[0-9]{5}[0-9]{11}"},
    {"LU", "LU[0-9]{2}[0-9]{3}[a-zA-Z0-9]{13}"},
    {"LV", "LV[0-9]{2}[A-Z]{4}[a-zA-Z0-9]{13}"},
    {"MC", "MC[0-9]{2}[0-9]{5}[0-9]{5}[a-zA-Z0-9]{11}[0-9]{2}"},
    {"MT", "MT[0-9]{2}[A-Z]{4}[0-9]{5}[a-zA-Z0-9]{18}"},
    {"NL", "NL[0-9]{2}[A-Z]{4}[0-9]{10}"},
    {"NO", "NO[0-9]{2}[0-9]{4}[0-9]{6}[0-9]{1}"},
    {"PL", "PL[0-9]{2}[0-9]{8}[0-9]{16}"},
    {"PT", "PT[0-9]{2}[0-9]{4}[0-9]{4}[0-9]{11}[0-9]{2}"},
    {"RO", "RO[0-9]{2}[A-Z]{4}[a-zA-Z0-9]{16}"},
    {"SE", "SE[0-9]{2}[0-9]{3}[0-9]{16}[0-9]{1}"},
    {"SI", "SI[0-9]{2}[0-9]{5}[0-9]{8}[0-9]{2}"},
    {"SK", "SK[0-9]{2}[0-9]{4}[0-9]{6}[0-9]{10}"},
    {"SM", "SM[0-9]{2}[A-Z]{1}[0-9]{5}[0-9]{5}[a-zA-Z0-9]{12}"},
};

constexpr std::size_t anzahlIbanLaender = std::size(ibanLaenderMuster);

// The country patterns are constants: compiled together on the first IBAN
// check, in table order, instead of once per value.
const std::vector<Regex>& ibanLaenderRegex() {
    // Filled on first use; the language lets one thread do it while others wait. An index from
    // ibanLandIndex fits this vector because its positions equal those of the table.
    static const std::vector<Regex> muster = [] {
        std::vector<Regex> kompiliert;
        kompiliert.reserve(anzahlIbanLaender);
        for (const IbanLand& land : ibanLaenderMuster) {
            kompiliert.emplace_back(land.muster, true);
        }
        return kompiliert;
    }();
    return muster;
}

// strcmp compares bytes, the order the tables are sorted in. Lower case sorts behind upper case,
// so "de" is not found although "DE" is.
bool kleinerAlsCode(const char* a, const std::string& b) { return std::strcmp(a, b.c_str()) < 0; }

bool istBicLand(const std::string& code) {
    const auto* it = std::lower_bound(std::begin(bicLaender), std::end(bicLaender), code, kleinerAlsCode);
    // lower_bound gives the first code not below the wanted one, which need not be equal: US lands
    // on YT and is refused. A code behind YT lands on the end, which must not be read.
    return it != std::end(bicLaender) && code == *it;
}

// Index of the country in ibanLaenderMuster, or -1.
int ibanLandIndex(const std::string& code) {
    const auto* it = std::lower_bound(
        std::begin(ibanLaenderMuster), std::end(ibanLaenderMuster), code,
        [](const IbanLand& land, const std::string& c) { return std::strcmp(land.code, c.c_str()) < 0; });
    if (it == std::end(ibanLaenderMuster) || code != it->code) {
        return -1;
    }
    return static_cast<int>(it - std::begin(ibanLaenderMuster));
}

// ISO 7064 MOD 97-10 over the account part followed by the country code and
// the check digits; letters of either case count 10 to 35.
bool ibanPruefzifferKorrekt(const std::string& iban) {
    // Needs at least four characters, or substr(4) throws; the pattern in verify sees to that.
    // AT881 becomes 1AT88 and, with A as 10 and T as 29, the digits 1102988, which leave 1 modulo
    // 97.
    const std::string umgestellt = iban.substr(4) + iban.substr(0, 4);
    std::string ziffern;
    for (char c : umgestellt) {
        if (c >= '0' && c <= '9') {
            ziffern += c;
        } else if (c >= 'A' && c <= 'Z') {
            ziffern += std::to_string(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'z') {
            ziffern += std::to_string(c - 'a' + 10);
        } else {
            return false;
        }
    }
    long long rest = 0;
    // Even a German IBAN gives 24 digits, too many for a long long, so the remainder is taken in
    // pieces of seven. Putting the old rest in front of the next piece keeps the value modulo 97;
    // with a rest of at most 96 the number has nine digits at most.
    for (std::size_t pos = 0; pos < ziffern.size(); pos += 7) {
        const std::string stueck = std::to_string(rest) + ziffern.substr(pos, 7);
        rest = std::stoll(stueck) % 97;
    }
    return rest == 1;
}

}  // namespace

const BICVerifier& BICVerifier::getInstance() {
    // One shared object, made on the first call; callers get a reference and do not own it.
    static const BICVerifier instance;
    return instance;
}

// 101 stands for a wrong form, 102 for a country outside bicLaender. The form allows 8 or 11
// characters, as the last three are optional.
int BICVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex muster("[a-zA-Z]{4}([a-zA-Z]{2})[0-9a-zA-Z]{2}([0-9a-zA-Z]{3})?", true);
    RegexMatcher matcher(muster, wert);
    if (!matcher.matches()) {
        return 101;
    }
    return istBicLand(matcher.groupText(1)) ? 0 : 102;
}

const IBANVerifier& IBANVerifier::getInstance() {
    static const IBANVerifier instance;
    return instance;
}

// 601 is a wrong form, 602 an unknown country, 603 a form that does not fit the country, 604 wrong
// check digits. The second argument is not used.
int IBANVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex muster("([a-zA-Z]{2})[0-9]{2}[0-9a-zA-Z]{1,30}", true);
    RegexMatcher matcher(muster, wert);
    if (!matcher.matches()) {
        return 601;
    }
    // Searched before the country pattern, because the index picks it. A negative index has to be
    // turned away first, or the cast to size_t would point far outside the vector.
    const int land = ibanLandIndex(matcher.groupText(1));
    if (land < 0) {
        return 602;
    }
    if (!passt(ibanLaenderRegex()[static_cast<std::size_t>(land)], wert)) {
        return 603;
    }
    return ibanPruefzifferKorrekt(wert) ? 0 : 604;
}

// Kept as text so that leading zeros count: 004 is found only with all three digits.
RegistrierungsnummerVerifier::RegistrierungsnummerVerifier()
    : laendercodes{
          "004", "008", "010", "012", "016", "020", "024", "028", "031", "032", "036", "040", "044", "048", "050",
          "051", "052", "056", "060", "064", "068", "070", "072", "074", "076", "084", "086", "090", "092", "096",
          "100", "104", "108", "112", "116", "120", "124", "132", "136", "140", "144", "148", "152", "156", "158",
          "162", "166", "170", "174", "175", "178", "180", "184", "188", "191", "192", "196", "203", "204", "208",
          "212", "214", "218", "222", "226", "231", "232", "233", "234", "238", "239", "242", "246", "248", "250",
          "254", "258", "260", "262", "266", "268", "270", "275", "276", "288", "292", "296", "300", "304", "308",
          "312", "316", "320", "324", "328", "332", "334", "336", "340", "344", "348", "352", "356", "360", "364",
          "368", "372", "376", "380", "384", "388", "392", "398", "400", "404", "408", "410", "414", "417", "418",
          "422", "426", "428", "430", "434", "438", "440", "442", "446", "450", "454", "458", "462", "466", "470",
          "474", "478", "480", "484", "492", "496", "498", "499", "500", "504", "508", "512", "516", "520", "524",
          "528", "530", "531", "533", "534", "535", "540", "548", "554", "558", "562", "566", "570", "574", "578",
          "580", "581", "583", "584", "585", "586", "591", "598", "600", "604", "608", "612", "616", "620", "624",
          "626", "630", "634", "638", "642", "643", "646", "652", "654", "659", "660", "662", "663", "666", "670",
          "674", "678", "682", "686", "688", "690", "694", "702", "703", "704", "705", "706", "710", "716", "724",
          "728", "729", "732", "740", "744", "748", "752", "756", "760", "762", "764", "768", "772", "776", "780",
          "784", "788", "792", "795", "796", "798", "800", "804", "807", "818", "826", "831", "832", "833", "834",
          "840", "850", "854", "858", "860", "862", "876", "882", "887", "894",
      } {}

const RegistrierungsnummerVerifier& RegistrierungsnummerVerifier::getInstance() {
    static const RegistrierungsnummerVerifier instance;
    return instance;
}

int RegistrierungsnummerVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex muster("EU[0-9]{9}", true);
    // The length has its own number and is tested first, so a value with both a wrong length and
    // wrong characters gives 1301.
    if (wert.size() != 11) {
        return 1301;
    }
    if (!passt(muster, wert)) {
        return 1302;
    }
    if (laendercodes.count(wert.substr(2, 3)) == 0) {
        return 1303;
    }
    int summe = 0;
    for (int i = 2; i <= 9; ++i) {
        // Weights run from 8 at position 2 down to 1 at position 9. EU276000013 gives 16 + 49 + 36
        // + 1 = 102, which leaves 3 modulo 11, the last digit.
        summe += (10 - i) * (wert[static_cast<std::size_t>(i)] - '0');
    }
    const int rest = summe % 11;
    // A remainder of 10 does not fit into one digit and counts as 1: EU276000081 sums to 109,
    // leaves 10 and is accepted with its last digit 1.
    const int erwartet = rest == 10 ? 1 : rest;
    return erwartet == wert[10] - '0' ? 0 : 1304;
}

}  // namespace tamrinrules_37_0

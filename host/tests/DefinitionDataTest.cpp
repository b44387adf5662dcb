/*
 * Checks the host's tables of Länder, tax offices, country codes and Telenummer exclusions against
 * expectations written down here, mostly by asking HostServices. Sample tax numbers are also put
 * through an implementation of the check-digit procedures in this file, so the host's factors and
 * summands are judged by the result they give. Unknown or malformed input has its own cases, which
 * expect empty objects or an error code with the output arguments left alone. The tests share
 * constant tables and helpers but no changing state, so their order does not matter.
 */
#include "standin/DefinitionData.h"

#include <gtest/gtest.h>
#include <regex.h>

#include <memory>
#include <set>

#include "standin/HostServices.h"

namespace {

namespace iface = kavo::plugin2::iface;
using namespace kavo::plugin2::standin;

// Whole-text match of a negative pattern (POSIX extended syntax covers the
// host's patterns).
bool matchesWhole(const std::string& text, const std::string& pattern) {
    regex_t compiled;
    // The parentheses keep an alternation inside the anchors: without them "a|b" would mean "^a"
    // or "b$" and match parts of a text.
    if (regcomp(&compiled, ("^(" + pattern + ")$").c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
        // Returning false is not enough, as a caller that expects no match would then pass with a
        // broken pattern.
        ADD_FAILURE() << "pattern does not compile: " << pattern;
        return false;
    }
    const bool matched = regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&compiled);
    return matched;
}

// The digit layout of every Land as the public tax-number formats give it:
// regional form and federal prefix of the office number.
struct LandCase {
    const char* name;
    const char* kuerzel;
    // First and last Land number, both included: Bayern has 91 to 99, most others a single number.
    int erste;
    int letzte;
    const char* praefix;
    int stellenFinanzamt;
    int stellenBezirk;
    int stellenUnterscheidungsnummer;
    // Length of the regional form without separators: prefix, office, district, distinguishing
    // number and one check digit. Hessen has 1 + 2 + 3 + 4 + 1 = 11.
    int stellenGesamt;
};

const LandCase LAENDER[] = {
    {"Baden-Württemberg", "BW", 28, 28, "", 2, 3, 4, 10},  // FFBBBUUUUP, 28FF
    {"Bayern", "BY", 91, 99, "", 3, 3, 4, 11},             // FFFBBBUUUUP, 9FFF
    {"Berlin", "BE", 11, 11, "", 2, 3, 4, 10},             // FFBBBUUUUP, 11FF
    {"Brandenburg", "BB", 30, 30, "0", 2, 3, 4, 11},       // 0FFBBBUUUUP, 30FF
    {"Bremen", "HB", 24, 24, "", 2, 3, 4, 10},
    {"Hamburg", "HH", 22, 22, "", 2, 3, 4, 10},
    {"Hessen", "HE", 26, 26, "0", 2, 3, 4, 11},
    {"Mecklenburg-Vorpommern", "MV", 40, 40, "0", 2, 3, 4, 11},
    {"Niedersachsen", "NI", 23, 23, "", 2, 3, 4, 10},
    {"Nordrhein-Westfalen", "NW", 51, 59, "", 3, 4, 3, 11},  // FFFBBBBUUUP, 5FFF
    {"Rheinland-Pfalz", "RP", 27, 27, "", 2, 3, 4, 10},
    {"Saarland", "SL", 10, 10, "0", 2, 3, 4, 11},
    {"Sachsen", "SN", 32, 32, "2", 2, 3, 4, 11},  // 2FFBBBUUUUP, 32FF
    {"Sachsen-Anhalt", "ST", 31, 31, "1", 2, 3, 4, 11},
    {"Schleswig-Holstein", "SH", 21, 21, "", 2, 3, 4, 10},
    {"Thüringen", "TH", 41, 41, "1", 2, 3, 4, 11},
};

TEST(DefinitionData, EveryLandWritesItsNumbersAsThePublicFormatsSay) {
    HostServices services;
    // The loop below visits only the rows of LAENDER, so the count is what reveals an additional
    // Land in the host's table.
    ASSERT_EQ(16u, laender().size());
    for (const LandCase& c : LAENDER) {
        SCOPED_TRACE(c.name);
        for (int nummer = c.erste; nummer <= c.letzte; ++nummer) {
            SCOPED_TRACE(nummer);
            const LandDefinition* land = findeLand(nummer);
            // An assertion that ends the test, because the next line dereferences the pointer.
            ASSERT_NE(nullptr, land);
            EXPECT_EQ(c.name, land->name);
            // The create functions return objects that the caller has to delete.
            std::unique_ptr<iface::IHostFormatierung> f(services.createFormatierung(nummer));
            EXPECT_EQ(c.stellenFinanzamt, f->getStellenFinanzamt());
            EXPECT_EQ(c.stellenBezirk, f->getStellenBezirk());
            EXPECT_EQ(c.stellenUnterscheidungsnummer, f->getStellenUnterscheidungsnummer());
            EXPECT_EQ(c.stellenGesamt, f->getStellenGesamt());
            EXPECT_EQ(c.praefix, f->getPraefix());
            EXPECT_EQ("/", f->getTrenner1());
            EXPECT_EQ("/", f->getTrenner2());
            EXPECT_EQ("", f->getTrenner3());
            EXPECT_EQ(c.kuerzel, services.getEmpfaengerFuerLand(nummer));
        }
    }
}

TEST(DefinitionData, LandNumbersOutsideTheTableAreUnknown) {
    HostServices services;
    // Values at the edges and in the gaps of the valid numbers: 25 lies between 24 and 26, 50 and
    // 60 enclose the range 51 to 59, 90 and 100 enclose 91 to 99.
    for (int nummer : {-1, 0, 9, 12, 20, 25, 29, 33, 42, 50, 60, 90, 100}) {
        SCOPED_TRACE(nummer);
        EXPECT_EQ(nullptr, findeLand(nummer));
        std::unique_ptr<iface::IHostFormatierung> f(services.createFormatierung(nummer));
        // An unknown Land gives an object with zero lengths and empty texts, not a null pointer;
        // callers may rely on that.
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(0, f->getStellenBezirk());
        EXPECT_EQ(0, f->getStellenFinanzamt());
        EXPECT_EQ(0, f->getStellenGesamt());
        EXPECT_EQ(0, f->getStellenUnterscheidungsnummer());
        // The joined text is empty only if all four parts are.
        EXPECT_EQ("", f->getPraefix() + f->getTrenner1() + f->getTrenner2() + f->getTrenner3());
        std::unique_ptr<iface::IHostPruefziffernverfahren> v(services.createPruefziffernverfahren(nummer, 1234, 815));
        ASSERT_NE(nullptr, v);
        EXPECT_EQ("", v->getName());
        EXPECT_TRUE(v->getFaktoren().empty());
        EXPECT_EQ("", services.getEmpfaengerFuerLand(nummer));
        EXPECT_TRUE(services.getNegativmuster(nummer).empty());
    }
}

TEST(DefinitionData, EveryLandHasOfficesAndEveryOfficeALand) {
    HostServices services;
    std::set<std::string> mitAmt;
    for (const FinanzamtDefinition& amt : finanzaemter()) {
        SCOPED_TRACE(amt.nummer);
        EXPECT_GE(amt.nummer, 1000);
        EXPECT_LE(amt.nummer, 9999);
        // The first two of the four digits are the Land number: 9181 / 100 = 91, which is Bayern.
        const LandDefinition* land = findeLand(amt.nummer / 100);
        ASSERT_NE(nullptr, land);
        mitAmt.insert(land->kuerzel);
        EXPECT_TRUE(services.isGueltigeFinanzamtsnummer(amt.nummer));
        EXPECT_FALSE(amt.name2.empty());
        EXPECT_EQ(5u, amt.plz.size());
    }
    // The set holds abbreviations, so many offices of one Land count once, and 16 means that no
    // Land is without an office.
    EXPECT_EQ(16u, mitAmt.size());
    // 2800, 9116 and 9999 begin with a known Land number, so a check of the Land alone would
    // accept them; only the office table can refuse them.
    for (int nummer : {0, -1, 28, 2800, 9116, 9999, 12345}) {
        SCOPED_TRACE(nummer);
        EXPECT_FALSE(services.isGueltigeFinanzamtsnummer(nummer));
    }
}

TEST(DefinitionData, AddressesOfTaxOfficesByNumberText) {
    HostServices services;
    std::string name1, name2, strasse, plz, ort;
    ASSERT_EQ(0, services.getFinanzamtAdresse("9181", name1, name2, strasse, plz, ort, 0));
    EXPECT_EQ("Finanzamt", name1);
    EXPECT_EQ("München", name2);
    EXPECT_EQ("Musterstraße 4", strasse);
    EXPECT_EQ("80333", plz);
    EXPECT_EQ("München", ort);
    struct Case {
        const char* nummer;
        int art;
        int rc;
    };
    // "09181" would become a valid 9181 if it were simply converted to a number, and "-918" has
    // the right length but a sign. The last case pairs a valid office with an `art` that is not
    // offered, which has a return code of its own.
    const Case cases[] = {
        {"9999", 0, HOST_SERVICE_UNBEKANNT}, {"09181", 0, HOST_SERVICE_UNBEKANNT},
        {"91a1", 0, HOST_SERVICE_UNBEKANNT}, {"", 0, HOST_SERVICE_UNBEKANNT},
        {"-918", 0, HOST_SERVICE_UNBEKANNT}, {"9181", 1, HOST_SERVICE_NICHT_ANGEBOTEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nummer);
        std::string a = "a", b = "b", s = "s", p = "p", o = "o";
        EXPECT_EQ(c.rc, services.getFinanzamtAdresse(c.nummer, a, b, s, p, o, c.art));
        // Each output was preset to its own letter, so one comparison shows that a failed call
        // wrote to none of them.
        EXPECT_EQ("abspo", a + b + s + p + o);
    }
}

// The check-digit procedures as the tax-number check applies them to the
// thirteen digits, so that the sample numbers of host/README.md are known to
// pass with the host's factors.
int quersumme(int n) {
    // Adds the digits once, so the result can have two digits itself: 99 gives 18. The caller
    // repeats it where a single digit is needed.
    int s = 0;
    for (; n > 0; n /= 10) s += n % 10;
    return s;
}

// Expects thirteen digits, twelve factors and, for the "2er-Verfahren", twelve summands; it
// indexes them without a check, so callers must verify the sizes first.
bool pruefzifferStimmt(const iface::IHostPruefziffernverfahren& v, const std::string& nummer) {
    const std::vector<int>& f = v.getFaktoren();
    const std::vector<int>& s = v.getSummanden();
    const int p = nummer[12] - '0';
    auto d = [&nummer](std::size_t i) { return nummer[i] - '0'; };
    int summe = 0;
    if (v.getName() == "11er-Verfahren" || v.getName() == "11er-Verfahren-NRW") {
        for (std::size_t i = 0; i < 12; ++i) summe += f[i] * d(i);
        // Here the remainder itself is the check digit. A remainder of 10 equals no digit, so such
        // a number fails whatever its last digit is.
        if (v.getName() == "11er-Verfahren-NRW") return summe % 11 == p;
        const int r = summe % 11;
        // Remainder 0 stays 0, otherwise the difference to 11 counts: remainder 4 asks for 7.
        // Remainder 1 would ask for 10, which no digit can meet.
        return (r == 0 ? 0 : 11 - r) == p;
    }
    for (std::size_t i = 0; i < 12; ++i) {
        int q;
        if (v.getName() == "2er-Verfahren") {
            // Adds the summand, keeps the last digit, multiplies and reduces to one digit: digit
            // 5, summand 9 and factor 8 give 14, then 4, then 32, then 5.
            q = quersumme(((s[i] + d(i)) % 10) * f[i]);
            while (q > 9) q = quersumme(q);
        } else {
            q = f[i] * d(i);
            // For a product from 10 to 19 this is the sum of its digits: 14 becomes 5.
            if (q >= 10) q = q % 10 + 1;
        }
        summe += q;
    }
    // The check digit fills the sum up to the next multiple of ten: 43 asks for 7, and 40 asks for
    // 0, not 10.
    return (summe % 10 == 0 ? 0 : 10 - summe % 10) == p;
}

TEST(DefinitionData, SampleTaxNumbersPassTheirLandsProcedure) {
    HostServices services;
    struct Case {
        const char* nummer;
        const char* verfahren;
        const char* druckform;
    };
    // One number for each Land: four digits of office, a 0, district and distinguishing number,
    // then the check digit. 2801 0 815 0810 1 prints as 01/815/08101. Nordrhein-Westfalen splits
    // the middle as 8150 and 810, hence 133/8150/8104, and Hessen puts its prefix before the
    // office: 013.
    const Case cases[] = {
        {"2801081508101", "2er-Verfahren", "01/815/08101"},
        {"9181081508104", "11er-Verfahren", "181/815/08104"},
        {"1121081508105", "modifiziertes 11er-Verfahren", "21/815/08105"},
        {"3046081508118", "11er-Verfahren", "046/815/08118"},
        {"2457081508105", "11er-Verfahren", "57/815/08105"},
        {"2202081508106", "11er-Verfahren", "02/815/08106"},
        {"2613081508101", "2er-Verfahren", "013/815/08101"},
        {"4079081508100", "11er-Verfahren", "079/815/08100"},
        {"2324081508109", "11er-Verfahren", "24/815/08109"},
        {"5133081508104", "11er-Verfahren-NRW", "133/8150/8104"},
        {"2722081508101", "2er-Verfahren", "22/815/08101"},
        {"1010081508107", "11er-Verfahren", "010/815/08107"},
        {"3201081508109", "11er-Verfahren", "201/815/08109"},
        {"3101081508103", "11er-Verfahren", "101/815/08103"},
        {"2111081508101", "2er-Verfahren", "11/815/08101"},
        {"4151081508105", "11er-Verfahren", "151/815/08105"},
    };
    std::set<std::string> verfahren;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nummer);
        const std::string nummer = c.nummer;
        const int land = std::stoi(nummer.substr(0, 2));
        const int amt = std::stoi(nummer.substr(0, 4));
        EXPECT_TRUE(services.isGueltigeFinanzamtsnummer(amt));
        std::unique_ptr<iface::IHostPruefziffernverfahren> v(services.createPruefziffernverfahren(land, amt, 815));
        EXPECT_EQ(c.verfahren, v->getName());
        // Must hold before pruefzifferStimmt runs, which reads twelve factors unconditionally.
        ASSERT_EQ(12u, v->getFaktoren().size());
        EXPECT_EQ(v->getName() == "2er-Verfahren" ? 12u : 0u, v->getSummanden().size());
        EXPECT_TRUE(pruefzifferStimmt(*v, nummer));
        // One wrong check digit fails.
        std::string falsch = nummer;
        // Raises the check digit by one and wraps 9 to 0, so it is a digit in any case and always
        // differs from the right one.
        falsch[12] = static_cast<char>('0' + (falsch[12] - '0' + 1) % 10);
        EXPECT_FALSE(pruefzifferStimmt(*v, falsch));
        std::string druckform;
        ASSERT_EQ(0, services.getDrucksteuernummer(nummer, druckform));
        EXPECT_EQ(c.druckform, druckform);
        // A sample that one of the host's own exclusions hits would not be a usable number, even
        // with a correct check digit.
        for (const auto& muster : services.getNegativmuster(land)) {
            EXPECT_FALSE(matchesWhole(nummer, muster.first)) << muster.first;
        }
        verfahren.insert(v->getName());
    }
    // Four different names mean that the samples ran through every branch of pruefzifferStimmt.
    EXPECT_EQ(4u, verfahren.size());
    // A federal tax number asks with office -1 and gets its Land's procedure.
    std::unique_ptr<iface::IHostPruefziffernverfahren> bund(services.createPruefziffernverfahren(91, -1, 8));
    EXPECT_EQ("11er-Verfahren", bund->getName());
}

TEST(DefinitionData, PrintFormOnlyOfWellFormedNumbersOfAKnownLand) {
    HostServices services;
    // In order: twelve digits, fourteen digits, a fifth digit other than 0, a letter, the unknown
    // Land numbers 12 and 90, and an empty text.
    for (const char* nummer :
         {"918108150810", "91810815081044", "9181181508104", "91810815081a4", "1200081508100", "9081081508104", ""}) {
        SCOPED_TRACE(nummer);
        std::string druckform = "vorher";
        EXPECT_EQ(HOST_SERVICE_UNBEKANNT, services.getDrucksteuernummer(nummer, druckform));
        EXPECT_EQ("vorher", druckform);
    }
}

TEST(DefinitionData, NegativePatternsExcludeAnAllZeroDistinguishingNumber) {
    HostServices services;
    struct Case {
        int land;
        const char* pattern;
        const char* excluded;
    };
    // The first eight digits are office, 0 and a district of three digits. In Nordrhein-Westfalen
    // the district has four, so nine digits come before a distinguishing number of three zeros.
    // Land numbers 95 and 53 lie inside the ranges of their Länder and must get the same patterns.
    const Case cases[] = {
        {28, "[0-9]{8}0000[0-9]", "2801081500001"},
        {95, "[0-9]{8}0000[0-9]", "9581081500007"},
        {53, "[0-9]{9}000[0-9]", "5333081500004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.land);
        const auto muster = services.getNegativmuster(c.land);
        ASSERT_EQ(1u, muster.size());
        EXPECT_EQ(c.pattern, muster[0].first);
        EXPECT_EQ("Unterscheidungsnummer 0 ist nicht vergeben", muster[0].second);
        EXPECT_TRUE(matchesWhole(c.excluded, muster[0].first));
        // A fourteenth digit must prevent the match, since the pattern describes the whole number
        // and not its beginning.
        EXPECT_FALSE(matchesWhole(std::string(c.excluded) + "1", muster[0].first));
    }
}

TEST(DefinitionData, CountryCodesAreTheTwoLetterIsoCodes) {
    HostServices services;
    EXPECT_EQ(249u, laenderkuerzel().size());
    for (const char* code : {"DE", "AT", "FR", "CH", "GB", "US", "ZW", "AD"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(services.isLaenderkuerzelBekannt(code));
    }
    // The lookup is exact: lower case, a leading blank, other lengths and well-shaped codes
    // outside the table, such as "XX" and "EU", are all unknown.
    for (const char* code : {"de", "XX", "D", "DEU", "", " DE", "EU"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(services.isLaenderkuerzelBekannt(code));
    }
}

TEST(DefinitionData, TelenummerExclusionsCanOccurInAGeneratedTelenummer) {
    // A Telenummer is drawn from these characters; an exclusion with any other
    // character could never match and would exclude nothing.
    const std::string alphabet = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
    HostServices services;
    const std::set<std::string> texts = services.getTelenummerAusschluesse();
    EXPECT_FALSE(texts.empty());
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Needed beside the next check, because find_first_not_of finds nothing to object to in an
        // empty text. The alphabet has neither the digit 0 nor the letter O.
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(std::string::npos, text.find_first_not_of(alphabet));
    }
}

}  // namespace

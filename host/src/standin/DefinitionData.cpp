/*
 * Holds the fixed tables behind the tax-number rules and the lookups over them. Each table is a
 * function-local static that its accessor hands out by const reference, so the pointers the find
 * functions return point into those tables and stay valid until the program ends; callers must not
 * delete them. The tables are linked by value rather than by pointer: an office number begins with
 * a Land number, and a Land names its check-digit procedure by the string that findeVerfahren
 * looks up. The lookups scan linearly and answer null when nothing matches.
 */
#include "standin/DefinitionData.h"

#include <sstream>

namespace kavo::plugin2::standin {

namespace {

// Fills one row from the values that differ between the Laender. The total length is derived here,
// not passed in, so it cannot drift away from the digit counts it is made of.
LandDefinition land(const char* name, const char* kuerzel, int erste, int letzte, const char* praefix,
                    int stellenFinanzamt, int stellenBezirk, int stellenUnterscheidungsnummer, const char* verfahren) {
    LandDefinition d;
    d.name = name;
    d.kuerzel = kuerzel;
    d.ersteLandNummer = erste;
    d.letzteLandNummer = letzte;
    d.stellenFinanzamt = stellenFinanzamt;
    d.stellenBezirk = stellenBezirk;
    d.stellenUnterscheidungsnummer = stellenUnterscheidungsnummer;
    d.praefix = praefix;
    // The trailing 1 is the check digit. Baden-Württemberg gives 0 + 2 + 3 + 4 + 1 = 10 digits,
    // Brandenburg with its one-character prefix 1 + 2 + 3 + 4 + 1 = 11, and Nordrhein-Westfalen 0
    // + 3 + 4 + 3 + 1 = 11.
    d.stellenGesamt =
        static_cast<int>(d.praefix.size()) + stellenFinanzamt + stellenBezirk + stellenUnterscheidungsnummer + 1;
    d.trenner1 = "/";
    d.trenner2 = "/";
    d.trenner3 = "";
    d.verfahren = verfahren;
    return d;
}

// These names are the keys between the Land table and the procedure table. Both use the same
// constants, so a renamed procedure still matches; a literal typed into only one of the tables
// could make findeVerfahren answer null.
const char* const ELF = "11er-Verfahren";
const char* const ZWEI = "2er-Verfahren";
const char* const MOD_ELF = "modifiziertes 11er-Verfahren";
const char* const ELF_NRW = "11er-Verfahren-NRW";

}  // namespace

// The number ranges must not overlap, because findeLand returns the first row that fits. The
// district and distinguishing digits add up to 7 in each row (3 + 4, or 4 + 3 for
// Nordrhein-Westfalen), which keeps the patterns from negativmuster equally long.
const std::vector<LandDefinition>& laender() {
    static const std::vector<LandDefinition> table = {
        land("Baden-Württemberg", "BW", 28, 28, "", 2, 3, 4, ZWEI),
        land("Bayern", "BY", 91, 99, "", 3, 3, 4, ELF),
        land("Berlin", "BE", 11, 11, "", 2, 3, 4, MOD_ELF),
        land("Brandenburg", "BB", 30, 30, "0", 2, 3, 4, ELF),
        land("Bremen", "HB", 24, 24, "", 2, 3, 4, ELF),
        land("Hamburg", "HH", 22, 22, "", 2, 3, 4, ELF),
        land("Hessen", "HE", 26, 26, "0", 2, 3, 4, ZWEI),
        land("Mecklenburg-Vorpommern", "MV", 40, 40, "0", 2, 3, 4, ELF),
        land("Niedersachsen", "NI", 23, 23, "", 2, 3, 4, ELF),
        land("Nordrhein-Westfalen", "NW", 51, 59, "", 3, 4, 3, ELF_NRW),
        land("Rheinland-Pfalz", "RP", 27, 27, "", 2, 3, 4, ZWEI),
        land("Saarland", "SL", 10, 10, "0", 2, 3, 4, ELF),
        land("Sachsen", "SN", 32, 32, "2", 2, 3, 4, ELF),
        land("Sachsen-Anhalt", "ST", 31, 31, "1", 2, 3, 4, ELF),
        land("Schleswig-Holstein", "SH", 21, 21, "", 2, 3, 4, ZWEI),
        land("Thüringen", "TH", 41, 41, "1", 2, 3, 4, ELF),
    };
    return table;
}

const LandDefinition* findeLand(int landNummer) {
    for (const LandDefinition& d : laender()) {
        // Both bounds are inclusive, so a Land with a single number has equal bounds. 95 falls
        // into 91 to 99 and finds Bayern; 29 lies in no range and ends in null.
        if (landNummer >= d.ersteLandNummer && landNummer <= d.letzteLandNummer) return &d;
    }
    return nullptr;
}

// There are two offices for each Land, and the first two digits of the number must be a Land
// number known to laender(): 2801 belongs to 28, 9143 to the range 91 to 99. Postal codes are
// strings because some begin with a zero, such as 03046 for Cottbus.
const std::vector<FinanzamtDefinition>& finanzaemter() {
    static const std::vector<FinanzamtDefinition> table = {
        {2801, "Finanzamt", "Stuttgart I", "Musterstraße 1", "70173", "Stuttgart"},
        {2847, "Finanzamt", "Karlsruhe", "Musterstraße 2", "76133", "Karlsruhe"},
        {9143, "Finanzamt", "Nürnberg", "Musterstraße 3", "90402", "Nürnberg"},
        {9181, "Finanzamt", "München", "Musterstraße 4", "80333", "München"},
        {1121, "Finanzamt", "Berlin Mitte", "Musterstraße 5", "10178", "Berlin"},
        {1127, "Finanzamt", "Berlin Spandau", "Musterstraße 6", "13597", "Berlin"},
        {3046, "Finanzamt", "Potsdam", "Musterstraße 7", "14467", "Potsdam"},
        {3048, "Finanzamt", "Cottbus", "Musterstraße 8", "03046", "Cottbus"},
        {2457, "Finanzamt", "Bremen-Mitte", "Musterstraße 9", "28195", "Bremen"},
        {2460, "Finanzamt", "Bremerhaven", "Musterstraße 10", "27568", "Bremerhaven"},
        {2202, "Finanzamt", "Hamburg-Mitte", "Musterstraße 11", "20095", "Hamburg"},
        {2217, "Finanzamt", "Hamburg-Nord", "Musterstraße 12", "22297", "Hamburg"},
        {2613, "Finanzamt", "Wiesbaden", "Musterstraße 13", "65185", "Wiesbaden"},
        {2645, "Finanzamt", "Frankfurt am Main", "Musterstraße 14", "60311", "Frankfurt am Main"},
        {4079, "Finanzamt", "Schwerin", "Musterstraße 15", "19053", "Schwerin"},
        {4081, "Finanzamt", "Rostock", "Musterstraße 16", "18055", "Rostock"},
        {2324, "Finanzamt", "Hannover-Mitte", "Musterstraße 17", "30159", "Hannover"},
        {2350, "Finanzamt", "Braunschweig", "Musterstraße 18", "38100", "Braunschweig"},
        {5117, "Finanzamt", "Köln-Mitte", "Musterstraße 19", "50667", "Köln"},
        {5133, "Finanzamt", "Düsseldorf-Mitte", "Musterstraße 20", "40210", "Düsseldorf"},
        {2722, "Finanzamt", "Mainz", "Musterstraße 21", "55116", "Mainz"},
        {2747, "Finanzamt", "Trier", "Musterstraße 22", "54290", "Trier"},
        {1010, "Finanzamt", "Saarbrücken", "Musterstraße 23", "66111", "Saarbrücken"},
        {1040, "Finanzamt", "Neunkirchen", "Musterstraße 24", "66538", "Neunkirchen"},
        {3201, "Finanzamt", "Dresden", "Musterstraße 25", "01067", "Dresden"},
        {3203, "Finanzamt", "Leipzig", "Musterstraße 26", "04109", "Leipzig"},
        {3101, "Finanzamt", "Magdeburg", "Musterstraße 27", "39104", "Magdeburg"},
        {3102, "Finanzamt", "Halle", "Musterstraße 28", "06108", "Halle (Saale)"},
        {2111, "Finanzamt", "Kiel", "Musterstraße 29", "24103", "Kiel"},
        {2120, "Finanzamt", "Lübeck", "Musterstraße 30", "23552", "Lübeck"},
        {4151, "Finanzamt", "Erfurt", "Musterstraße 31", "99084", "Erfurt"},
        {4152, "Finanzamt", "Jena", "Musterstraße 32", "07743", "Jena"},
    };
    return table;
}

// Needs an exact match, so a known Land does not imply a known office: 2801 is found, while 2802
// answers null although findeLand(28) succeeds.
const FinanzamtDefinition* findeFinanzamt(int nummer) {
    for (const FinanzamtDefinition& d : finanzaemter()) {
        if (d.nummer == nummer) return &d;
    }
    return nullptr;
}

// Each factor list has twelve entries, and the position in the list is the digit position, so
// zeros have to stay as placeholders. Only the ZWEI row has summands; code that indexes them must
// first check that the list is not empty.
const std::vector<VerfahrenDefinition>& pruefziffernverfahren() {
    static const std::vector<VerfahrenDefinition> table = {
        {ELF, {0, 5, 4, 3, 0, 2, 7, 6, 5, 4, 3, 2}, {}},
        {ZWEI, {0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3}, {0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3}},
        {MOD_ELF, {0, 0, 0, 0, 0, 7, 6, 5, 8, 4, 3, 2}, {}},
        {ELF_NRW, {0, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1}, {}},
    };
    return table;
}

const VerfahrenDefinition* findeVerfahren(const std::string& name) {
    for (const VerfahrenDefinition& d : pruefziffernverfahren()) {
        // The comparison is exact, including case and hyphens. Every name used in the Land table
        // has a row here, so null can only come from a name of other origin.
        if (d.name == name) return &d;
    }
    return nullptr;
}

// Builds a regular expression from the digit counts of the Land: free leading digits, then one
// literal zero for each distinguishing digit, then any check digit. The answer is a list of
// pattern and explanation pairs, with a single entry here.
std::vector<std::pair<std::string, std::string>> negativmuster(const LandDefinition& land) {
    std::ostringstream pattern;
    // With 3 district and 4 distinguishing digits this gives [0-9]{8}0000[0-9], with 4 and 3 it
    // gives [0-9]{9}000[0-9]. Both cover 13 digits.
    pattern << "[0-9]{" << (5 + land.stellenBezirk) << "}" << std::string(land.stellenUnterscheidungsnummer, '0')
            << "[0-9]";
    return {{pattern.str(), "Unterscheidungsnummer 0 ist nicht vergeben"}};
}

const std::set<std::string>& laenderkuerzel() {
    static const std::set<std::string> codes = [] {
        // The adjacent literals are joined into one string, so each line except the last needs its
        // trailing space. Without it the codes at a line break would fuse, BQ and BR into BQBR,
        // and both would be missing from the set.
        static const char* const list =
            "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ "
            "BR BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM "
            "DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS "
            "GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN "
            "KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ "
            "MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM "
            "PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV "
            "SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI "
            "VN VU WF WS YE YT ZA ZM ZW";
        std::set<std::string> result;
        std::istringstream in(list);
        std::string code;
        while (in >> code) result.insert(code);
        return result;
    }();
    return codes;
}

// Independent of the country codes: KZ, SA and SS appear in both sets, so being a known country
// code says nothing about being allowed here.
const std::set<std::string>& telenummerAusschluesse() {
    static const std::set<std::string> texts = {"HJ", "KZ", "NS", "SA", "SS"};
    return texts;
}

}  // namespace kavo::plugin2::standin

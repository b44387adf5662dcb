/*
 * Checks German tax numbers and converts them between display and internal form. Both verifiers
 * end in pruefeGeformte, which goes from office to district, negative patterns and check digit and
 * stops at the first failure, so the order decides which code a number with several faults gets.
 * Widths, patterns and factors come from the definition data on each call; the instance itself
 * keeps just the compiled display patterns. convertToInternal reshapes a value without verifying
 * the result, so a converted number can still fail verify, whereas convertToDisplay verifies first
 * and then cuts the digits by position.
 */
#include "tamrinrules/formats/SteuernummerVerifier.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "kavoapi/IDefdatenSteuernummer.h"
#include "tamrinrules/base/RuntimeStringUtil.h"

namespace tamrinrules_37_0 {

namespace {

const std::string LAND_TRENNER = "@";
// One text under six names, as the messages of the six failures may one day differ.
const std::string FEHLER_SYNTAX = "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben.";
// These copies are made during static initialisation in the order of definition, so FEHLER_SYNTAX
// has to stay above them.
const std::string FEHLER_FINANZAMT = FEHLER_SYNTAX;
const std::string FEHLER_BEZIRK = FEHLER_SYNTAX;
const std::string FEHLER_NEGATIVMUSTER = FEHLER_SYNTAX;
const std::string FEHLER_PRUEFZIFFER = FEHLER_SYNTAX;
const std::string FEHLER_OBERFLAECHENMUSTER = FEHLER_SYNTAX;
const std::string NUR_GUELTIGE = "Konvertiere nur gültige Steuernummmern.";

// The internal form: 13 ASCII digits, the fifth a 0 (the office's four
// digits, then 0 and eight more).
bool istInterneForm(const std::string& wert) { return wert.size() == 13 && wert[4] == '0' && nurZiffern(wert); }

std::runtime_error ohneDefdaten() {
    return std::runtime_error(
        "Die Convert-Methode im SteuernummerVerifier benoetigt eine gueltige defdatenSteuernummer! "
        "(IMetafeld::convert)");
}

// substr that stays inside the text whatever counts the host's record gives.
std::string teil(const std::string& text, long pos, long anzahl) {
    // A negative start is moved to 0 but the count is not shortened: start -1 with count 3 gives
    // the first three characters. A count beyond the end is cut by substr.
    pos = std::max(0L, pos);
    if (anzahl <= 0 || static_cast<std::size_t>(pos) >= text.size()) {
        return std::string();
    }
    return text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(anzahl));
}

std::string rest(const std::string& text, long pos) {
    pos = std::max(0L, pos);
    return static_cast<std::size_t>(pos) >= text.size() ? std::string() : text.substr(static_cast<std::size_t>(pos));
}

// The part of the text that teil gives, without a copy.
std::string_view teilAnsicht(const std::string& text, long pos, long anzahl) {
    pos = std::max(0L, pos);
    if (anzahl <= 0 || static_cast<std::size_t>(pos) >= text.size()) {
        return std::string_view();
    }
    return std::string_view(text).substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(anzahl));
}

// Reads a text of digits (as matched by a pattern) as a number; empty is 0.
int ziffernWert(std::string_view ziffern) {
    // The caller must pass digits only and few enough for an int, as neither is checked here. A
    // district always fits, because a 13-digit value has just eight digits from index 5 on.
    int wert = 0;
    for (char c : ziffern) {
        wert = wert * 10 + (c - '0');
    }
    return wert;
}

// Turns a missing record into an exception. Inside verify it reaches the caller; convertToInternal
// catches it and reports the value as invalid.
const IFormatierung& formatierungDesLandes(const IDefdatenSteuernummer& defdaten, int land) {
    const IFormatierung* formatierung = defdaten.getFormatierung(land);
    if (formatierung == nullptr) {
        throw std::runtime_error("Keine Formatierung der Steuernummern fuer das Land " + std::to_string(land) +
                                 " vorhanden.");
    }
    return *formatierung;
}

// Adds the decimal digits and ignores the sign, so 48 gives 12. One pass may leave two digits;
// check2erVerfahren repeats it until one is left.
int quersumme(int zahl) {
    if (zahl < 0) {
        zahl = -zahl;
    }
    int summe = 0;
    for (; zahl > 0; zahl /= 10) {
        summe += zahl % 10;
    }
    return summe;
}

// The check digit fills the weighted sum up to a multiple of 11: a sum of 25 leaves 3 and asks for
// 8. Remainder 1 would ask for 10, which no digit equals, so such a number fails with every check
// digit. `d` must hold at least as many digits as `f` has factors.
bool check11erVerfahren(const std::vector<int>& f, const int* d, int p) {
    int s = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        s += f[i] * d[i];
    }
    const int r = s % 11;
    return (r == 0 ? 0 : 11 - r) == p;
}

// Compares the remainder itself, not its complement: a sum of 25 asks for 3. Remainder 10 matches
// no digit.
bool check11erVerfahrenNRW(const std::vector<int>& f, const int* d, int p) {
    int s = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        s += f[i] * d[i];
    }
    return s % 11 == p;
}

// Each digit is shifted by its summand, multiplied by its factor and reduced to one digit. Digit 7
// with summand 9 and factor 8 gives 16, so t is 6, the product 48, its digit sum 12 and then 3.
bool check2erVerfahren(const std::vector<int>& f, const std::vector<int>& summanden, const int* d, int p) {
    if (summanden.size() != 12) {
        throw std::runtime_error(
            "Der Array mit den im Pruefziffernverfahren notwendigen Summanden hat nicht die erwartete Laenge 12.");
    }
    int summe = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        const int t = (summanden[i] + d[i]) % 10;
        int produkt = quersumme(t * f[i]);
        while (produkt > 9) {
            produkt = quersumme(produkt);
        }
        summe += produkt;
    }
    // The check digit completes the sum to the next ten: 57 asks for 3, while 60 asks for 0 and
    // not for 10.
    return (summe % 10 == 0 ? 0 : 10 - summe % 10) == p;
}

bool checkModifiziertes11erVerfahren(const std::vector<int>& f, const int* d, int p) {
    int summe = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        int produkt = f[i] * d[i];
        if (produkt >= 10) {
            // For products from 10 to 19, as a factor of 2 gives them, this is the digit sum: 2 *
            // 9 = 18 becomes 9.
            produkt = produkt % 10 + 1;
        }
        summe += produkt;
    }
    return (summe % 10 == 0 ? 0 : 10 - summe % 10) == p;
}

}  // namespace

const SteuernummerVerifier& SteuernummerVerifier::getInstance() {
    // Built on first use; the language makes threads that arrive at the same time wait until it is
    // complete.
    static const SteuernummerVerifier instance;
    return instance;
}

int SteuernummerVerifier::verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    // The form is tested before the null check, so a malformed value gets 1001 even without
    // definition data. checkSteuernummer does it the other way round.
    if (!istInterneForm(wert)) {
        return 1001;
    }
    if (defdaten == nullptr) {
        return 0;
    }
    const int finanzamt = ziffernWert(std::string_view(wert).substr(0, 4));
    return pruefeGeformte(wert, *defdaten, finanzamt, defdaten->isFinanzamtBekannt(finanzamt));
}

int SteuernummerVerifier::checkSteuernummer(const std::string& wert, const IDefdatenSteuernummer* defdaten,
                                            const Regex& muster, bool finanzamtBekannt) {
    if (defdaten == nullptr) {
        return 0;
    }
    RegexMatcher matcher(muster, wert);
    if (!matcher.matches()) {
        return 1001;
    }
    // The two groups are joined as text before they are read, so "28" and "21" give office 2821
    // and a leading zero in the second group keeps its place.
    const std::string amt1 = matcher.groupText(1);
    const std::string amt2 = matcher.groupText(2);
    // The federal pattern has no office groups.
    const int finanzamt = amt1.empty() || amt2.empty() ? -1 : ziffernWert(amt1 + amt2);
    return pruefeGeformte(wert, *defdaten, finanzamt, finanzamtBekannt);
}

// The length and digit test is made here again because checkSteuernummer accepts whatever form its
// pattern allows, while the fixed indexes below need 13 digits. Gaps in the definition data raise
// exceptions instead of giving a code, so they are not mistaken for a wrong number.
int SteuernummerVerifier::pruefeGeformte(const std::string& wert, const IDefdatenSteuernummer& defdaten, int finanzamt,
                                         bool finanzamtBekannt) {
    if (!finanzamtBekannt) {
        return 1002;
    }
    // The land is the first two of exactly 13 ASCII digits.
    if (wert.size() != 13 || !nurZiffern(wert)) {
        return 1002;
    }
    const int land = ziffernWert(std::string_view(wert).substr(0, 2));

    const int stellenBezirk = formatierungDesLandes(defdaten, land).getStellenBezirk();
    // The district starts after the fixed 0 at index 4: in 2821081508150 with a width of 3 it is
    // 815. A width of 0 gives an empty view, hence 0 and code 1003.
    const int bezirk = ziffernWert(teilAnsicht(wert, 5, stellenBezirk));
    if (bezirk == 0) {
        return 1003;
    }

    // The list belongs to the definition data; nothing in the loop asks it again.
    const std::vector<std::pair<std::string, std::string>>& negativmuster = defdaten.getNegativmuster(land);
    // The first pattern that matches ends the check, so a pattern that does not compile is noticed
    // only when none before it matched.
    for (const auto& eintrag : negativmuster) {
        const Regex* negativ = nullptr;
        try {
            negativ = &getCachedRegex(eintrag.first, true);
        } catch (const std::runtime_error&) {
            throw std::runtime_error("Das Negativmuster \"" + eintrag.first + "\" hat eine ungueltige Syntax.");
        }
        RegexMatcher negativMatcher(*negativ, wert);
        if (negativMatcher.matches()) {
            return 1004;
        }
    }

    const IPruefziffernverfahrenDefinition* verfahren = defdaten.getPruefziffernverfahren(land, finanzamt, bezirk);
    if (verfahren == nullptr) {
        throw std::runtime_error("Kein Pruefziffernverfahren fuer die Steuernummer " + wert + " vorhanden.");
    }
    const std::vector<int>& faktoren = verfahren->getFaktoren();
    // The check functions run over all factors and index twelve digits with them, so this length
    // has to be settled before they are called.
    if (faktoren.size() != 12) {
        throw std::runtime_error(
            "Der Array mit den im Pruefziffernverfahren notwendigen Faktoren hat nicht die erwartete Laenge 12.");
    }
    int ziffern[12];
    for (std::size_t i = 0; i < 12; ++i) {
        ziffern[i] = wert[i] - '0';
    }
    const int p = wert[12] - '0';
    const std::string& name = verfahren->getName();
    // Stays false for a procedure name that is none of the four below, which then ends as 1005.
    bool gueltig = false;
    if (name == "11er-Verfahren") {
        gueltig = check11erVerfahren(faktoren, ziffern, p);
    } else if (name == "2er-Verfahren") {
        gueltig = check2erVerfahren(faktoren, verfahren->getSummanden(), ziffern, p);
    } else if (name == "modifiziertes 11er-Verfahren") {
        gueltig = checkModifiziertes11erVerfahren(faktoren, ziffern, p);
    } else if (name == "11er-Verfahren-NRW") {
        gueltig = check11erVerfahrenNRW(faktoren, ziffern, p);
    }
    return gueltig ? 0 : 1005;
}

// An empty text stands for a valid number, and convertToDisplay relies on that. Exceptions from
// verify pass through.
std::string SteuernummerVerifier::getFehlertext(const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    switch (verify(wert, defdaten)) {
        case 1001:
            return FEHLER_SYNTAX;
        case 1002:
            return FEHLER_FINANZAMT;
        case 1003:
            return FEHLER_BEZIRK;
        case 1004:
            return FEHLER_NEGATIVMUSTER;
        case 1005:
            return FEHLER_PRUEFZIFFER;
        default:
            return std::string();
    }
}

const Regex& SteuernummerVerifier::getDisplayPattern(const IFormatierung& f) const {
    // With an empty prefix, "/" as first and second separator, an empty third one and the widths
    // 2, 3 and 4 this is "([0-9]{2})/([0-9]{3})/([0-9]{4})([0-9]{1})@([0-9]{2})". Since the text
    // is the cache key, Lands with the same format share one entry.
    const std::string text = f.getPraefix() + "([0-9]{" + std::to_string(f.getStellenFinanzamt()) + "})" +
                             f.getTrenner1() + "([0-9]{" + std::to_string(f.getStellenBezirk()) + "})" +
                             f.getTrenner2() + "([0-9]{" + std::to_string(f.getStellenUnterscheidungsnummer()) + "})" +
                             f.getTrenner3() + "([0-9]{1})@([0-9]{2})";
    // Covers both search and insertion. The returned reference stays valid after the unlock
    // because map nodes do not move and no entry is removed.
    std::lock_guard<std::mutex> guard(lock);
    auto it = patternCache.find(text);
    if (it == patternCache.end()) {
        it = patternCache.emplace(text, Regex(text, true)).first;
    }
    return it->second;
}

std::pair<std::string, std::string> SteuernummerVerifier::convertToInternal(
    const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    if (defdaten == nullptr) {
        throw ohneDefdaten();
    }
    const std::size_t at = wert.find(LAND_TRENNER);
    if (at == std::string::npos) {
        throw std::runtime_error("Der uebergebene String \"" + wert +
                                 "\" muss neben der Steuernummer in Oberflaechendarstellung, "
                                 "getrennt durch das Zeichen '@', auch die Bundeslandnummer enthalten.");
    }
    const std::pair<std::string, std::string> fehler(wert, FEHLER_OBERFLAECHENMUSTER);
    // Nothing after "@" counts as a wrong entry by the user and gives the message, whereas a
    // missing "@" above is a caller's error and throws.
    if (at + 1 == wert.size()) {
        return fehler;
    }
    const std::string landText = wert.substr(at + 1);
    int land = 0;
    try {
        // lexical_cast also accepts a sign or leading zeros; the pattern and the comparison with
        // landText below decide whether such a text passes.
        land = boost::lexical_cast<int>(landText);
    } catch (const boost::bad_lexical_cast&) {
        return fehler;
    }
    // A Land without a formatting record ends in the catch below and gives the same message as a
    // number of the wrong shape.
    try {
        const IFormatierung& formatierung = formatierungDesLandes(*defdaten, land);
        const int stellenFinanzamt = formatierung.getStellenFinanzamt();
        RegexMatcher matcher(getDisplayPattern(formatierung), wert);
        if (!matcher.matches()) {
            return fehler;
        }
        // Office digits that the Land omits are filled from the front of its number.
        // "21/815/08150@28" has a two-digit office, so "28" goes before "21"; a three-digit office
        // "123" of Land 91 takes just the "9" and becomes "9123".
        const std::string finanzamt =
            teil(std::to_string(land), 0, std::max(0, 4 - stellenFinanzamt)) + matcher.groupText(1);
        // The office must begin with the Land given after "@". For the example above the result is
        // "2821" + "0" + "815" + "0815" + "0", that is 2821081508150.
        if (finanzamt.size() >= 2 && finanzamt.compare(0, 2, landText) == 0) {
            return {finanzamt + "0" + matcher.groupText(2) + matcher.groupText(3) + matcher.groupText(4),
                    std::string()};
        }
        return fehler;
    } catch (const std::runtime_error&) {
        return fehler;
    }
}

std::pair<std::string, std::string> SteuernummerVerifier::convertToDisplay(
    const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    if (defdaten == nullptr) {
        throw ohneDefdaten();
    }
    // A value that passes has 13 digits, on which the positions below depend.
    if (!getFehlertext(wert, defdaten).empty()) {
        return {wert, NUR_GUELTIGE};
    }
    const IFormatierung& f = formatierungDesLandes(*defdaten, ziffernWert(std::string_view(wert).substr(0, 2)));
    const long n = f.getStellenBezirk();
    const long c = f.getStellenUnterscheidungsnummer();
    const long k = f.getStellenFinanzamt();
    // The office is the last k of the first four digits, and whatever follows district and
    // distinguishing number is appended by rest. With widths 2, 3 and 4, 2821081508150 splits into
    // 21, 815, 0815 and 0, with 28 after the "@".
    const std::string anzeige = f.getPraefix() + teil(wert, 4 - k, k) + f.getTrenner1() + teil(wert, 5, n) +
                                f.getTrenner2() + teil(wert, 5 + n, c) + f.getTrenner3() + rest(wert, 5 + n + c) +
                                LAND_TRENNER + wert.substr(0, 2);
    return {anzeige, std::string()};
}

const BundessteuernummerVerifier& BundessteuernummerVerifier::getInstance() {
    static const BundessteuernummerVerifier instance;
    return instance;
}

int BundessteuernummerVerifier::verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    static const Regex muster("91160[0-9]{8}", true);
    // The flag is true and the pattern has no groups, so the office test is passed over and the
    // procedure is looked up with office -1 and Land 91. Every failure code becomes 301;
    // exceptions still pass through.
    return SteuernummerVerifier::checkSteuernummer(wert, defdaten, muster, true) == 0 ? 0 : 301;
}

}  // namespace tamrinrules_37_0

/*
 * Checks field values by testing their shape first and only then reading single characters, adding
 * range, lookup or check-digit tests where a type needs them. The shape test is a pattern match
 * through passt or, for the identification number, a length and digit test; later steps index into
 * the value and rely on it. Patterns and instances are function-local statics, built on first use
 * and shared by later calls. The two conversions at the top are defaults that the verifiers here
 * inherit unchanged.
 */
#include "tamrinrules/formats/FeldtypVerifier.h"

#include <algorithm>
#include <string>

#include "kavoapi/IDefdatenSteuernummer.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/Pruefziffer.h"
#include "tamrinrules/formats/Regex.h"

namespace tamrinrules_37_0 {

// Returns the value as it came, paired with an empty second string; the definition data are
// ignored. A type whose internal form differs has to override this.
std::pair<std::string, std::string> IFeldtypVordefiniert::convertToInternal(const std::string& wert,
                                                                            const IDefdatenSteuernummer*) const {
    return {wert, std::string()};
}

std::pair<std::string, std::string> IFeldtypVordefiniert::convertToDisplay(const std::string& wert,
                                                                           const IDefdatenSteuernummer*) const {
    return {wert, std::string()};
}

namespace {

// The matcher lives only for this call, while the pattern belongs to the caller and is reused.
bool passt(const Regex& muster, const std::string& wert) {
    RegexMatcher matcher(muster, wert);
    return matcher.matches();
}

}  // namespace

const DatumMMJJVerifier& DatumMMJJVerifier::getInstance() {
    static const DatumMMJJVerifier instance;
    return instance;
}

int DatumMMJJVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex muster(R"(^[0-1][0-9]\.[0-9]{2}$)", true);
    if (!passt(muster, wert)) {
        return 401;
    }
    // The pattern still lets months 00 and 13 to 19 through: "13.05" matches but ends here with
    // 401.
    if (wert.compare(0, 2, "00") == 0 || (wert[0] == '1' && wert[1] > '2')) {
        return 401;
    }
    return 0;
}

const DatumTTMMJJVerifier& DatumTTMMJJVerifier::getInstance() {
    static const DatumTTMMJJVerifier instance;
    return instance;
}

int DatumTTMMJJVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex muster(R"(^[0-3][0-9]\.[0-1][0-9]\.[0-9]{2}$)", true);
    static const std::string monateMit30Tagen = "04,06,09,11";
    if (!passt(muster, wert)) {
        return 401;
    }
    const std::string tag = wert.substr(0, 2);
    const std::string monat = wert.substr(3, 2);
    // The pattern guarantees digits at positions 6 and 7, so the result lies between 0 and 99.
    const int jahr = (wert[6] - '0') * 10 + (wert[7] - '0');
    if (tag == "00") {
        return 401;
    }
    if (monat == "02") {
        if (tag[0] > '2') {
            return 401;
        }
        // With two year digits only divisibility by 4 is tested, so year 00 counts as a leap year:
        // "29.02.00" passes, "29.02.23" fails because 23 % 4 is 3.
        if (tag == "29" && jahr % 4 != 0) {
            return 401;
        }
    }
    // The commas keep a two-digit month from matching across two entries of the list.
    const bool kurzerMonat = monateMit30Tagen.find(monat) != std::string::npos;
    if (kurzerMonat && tag >= "31" && tag <= "39") {
        return 401;
    }
    // February is excluded because it was settled above. Invalid months such as 13 also come
    // through here and are caught by the next check.
    if (!kurzerMonat && monat != "02" && tag[0] == '3' && tag[1] >= '2') {
        return 401;
    }
    if (monat == "00" || (monat[0] == '1' && monat[1] > '2')) {
        return 401;
    }
    return 0;
}

const EMailVerifier& EMailVerifier::getInstance() {
    static const EMailVerifier instance;
    return instance;
}

int EMailVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    // Each domain label has 1 to 63 characters and no hyphen at either end. Labels after the first
    // are optional, so "a@b" is accepted.
    static const Regex muster(R"([a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)"
                              R"((?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*)",
                              true);
    return passt(muster, wert) ? 0 : 501;
}

const LaenderkuerzelVerifier& LaenderkuerzelVerifier::getInstance() {
    static const LaenderkuerzelVerifier instance;
    return instance;
}

int LaenderkuerzelVerifier::verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    if (defdaten == nullptr) {
        return 0;
    }
    return defdaten->isLaenderkuerzelBekannt(wert) ? 0 : 801;
}

const BundesfinanzamtsnummerVerifier& BundesfinanzamtsnummerVerifier::getInstance() {
    static const BundesfinanzamtsnummerVerifier instance;
    return instance;
}

int BundesfinanzamtsnummerVerifier::verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) const {
    static const Regex muster("[0-9]{4}", true);
    // This comes before the pattern check, so without definition data even a malformed number
    // gives 0.
    if (defdaten == nullptr) {
        return 0;
    }
    if (!passt(muster, wert)) {
        return 201;
    }
    // std::stoi throws on text that does not start with a number, so the pattern check must stay
    // ahead of it. Leading zeros vanish: "0012" is looked up as 12.
    return defdaten->isFinanzamtBekannt(std::stoi(wert)) ? 0 : 202;
}

const IdNrVerifier& IdNrVerifier::getInstance() {
    static const IdNrVerifier instance;
    return instance;
}

// Counts the digits, finds the single repeated one, then looks for a run of it. "1123456789"
// passes (1 twice, 0 absent), "0123456789" fails for lack of a repeat, and "1112345678" fails for
// its run. Shorter input is judged on the characters present; empty input gives false.
bool IdNrVerifier::checkIdNrVerteilung(const std::string& wert) {
    int anzahl[10] = {};
    for (std::size_t i = 0; i < 10 && i < wert.size(); ++i) {
        const char c = wert[i];
        if (c < '0' || c > '9') {
            return false;
        }
        ++anzahl[c - '0'];
    }
    int wiederholt = -1;
    for (int ziffer = 0; ziffer < 10; ++ziffer) {
        if (anzahl[ziffer] > 1) {
            // A second repeated digit fails here, because wiederholt already holds the first.
            if (anzahl[ziffer] > 3 || wiederholt >= 0) {
                return false;
            }
            wiederholt = ziffer;
        }
    }
    if (wiederholt < 0) {
        return false;
    }
    // Only the repeated digit can stand three times in a row.
    const char c = static_cast<char>('0' + wiederholt);
    const std::size_t n = std::min<std::size_t>(10, wert.size());
    // Written as i + 2 < n because n is unsigned and n - 2 would wrap for fewer than two
    // characters.
    for (std::size_t i = 0; i + 2 < n; ++i) {
        if (wert[i] == c && wert[i + 1] == c && wert[i + 2] == c) {
            return false;
        }
    }
    return true;
}

int IdNrVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    // Must come first: the check-digit step reads ten digits and then index 10.
    if (wert.size() != 11) {
        return 703;
    }
    if (!nurZiffern(wert)) {
        return 701;
    }
    if (!checkIdNrVerteilung(wert)) {
        return 702;
    }
    if (wert[10] - '0' != pruefzifferMod1110(wert.data(), 10)) {
        return 704;
    }
    // Tested last, so 705 is reported only for a number that is otherwise valid; a leading 0 with
    // a wrong check digit gives 704.
    if (wert[0] == '0') {
        return 705;
    }
    return 0;
}

const VerfahrenskennungVerifier& VerfahrenskennungVerifier::getInstance() {
    static const VerfahrenskennungVerifier instance;
    return instance;
}

int VerfahrenskennungVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex muster("[1-9]{1}[0-9]{10}", true);
    // Separates wrong length from wrong content: "123" gives 1201, while eleven characters
    // starting with 0 give 1202.
    if (wert.size() != 11) {
        return 1201;
    }
    if (!passt(muster, wert)) {
        return 1202;
    }
    return checkPruefzifferMod1110(wert) ? 0 : 1203;
}

const FAMKASchluesselVerifier& FAMKASchluesselVerifier::getInstance() {
    static const FAMKASchluesselVerifier instance;
    return instance;
}

int FAMKASchluesselVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex muster("FK[0-9]{9}", true);
    if (!passt(muster, wert)) {
        return 1401;
    }
    // Drops the "FK" prefix, so the check digit is tested on the nine digits alone, as in the
    // numeric variant below.
    return checkPruefzifferMod1110(wert.substr(2)) ? 0 : 1402;
}

const FAMKASchluesselNumerischVerifier& FAMKASchluesselNumerischVerifier::getInstance() {
    static const FAMKASchluesselNumerischVerifier instance;
    return instance;
}

int FAMKASchluesselNumerischVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex muster("[0-9]{9}", true);
    if (!passt(muster, wert)) {
        return 1501;
    }
    return checkPruefzifferMod1110(wert) ? 0 : 1502;
}

}  // namespace tamrinrules_37_0

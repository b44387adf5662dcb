/*
 * Both verifiers narrow a VAT number step by step, from form and length to the country's own rule,
 * which findUstIdNrValidator supplies. The order of the steps settles which code a value with
 * several faults gets.
 */
#include "tamrinrules/formats/UStIdNrVerifier.h"

#include "tamrinrules/formats/Regex.h"
#include "tamrinrules/formats/UstIdNrValidator.h"

namespace tamrinrules_37_0 {

namespace {

bool passt(const Regex& muster, const std::string& wert) {
    RegexMatcher matcher(muster, wert);
    return matcher.matches();
}

}  // namespace

const UStIdNrVerifier& UStIdNrVerifier::getInstance() {
    static const UStIdNrVerifier instance;
    return instance;
}

int UStIdNrVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex syntax(R"([A-Z]{2}[a-zA-Z0-9\+\*]*)", true);
    static const Regex ohneSonderzeichen("[A-Z]{2}[a-zA-Z0-9]*", true);
    if (!passt(syntax, wert)) {
        return 901;
    }
    // The syntax match guarantees two leading letters, so neither substr can run past the end.
    const std::string laenderkuerzel = wert.substr(0, 2);
    const std::string laenderteil = wert.substr(2);
    if (laenderkuerzel == "DE") {
        if (laenderteil.size() != 9) {
            return 902;
        }
    } else if (laenderteil.size() <= 4) {
        return 903;
    } else if (laenderteil.size() >= 13) {
        return 904;
    }
    // The code must be the registered one: Greek numbers are found under "EL", while "GR" gives
    // null and ends as 905.
    const IUstIdNrValidator* validator = findUstIdNrValidator(laenderkuerzel);
    // Only the Dutch rule knows "+" and "*".
    if (laenderkuerzel != "NL" && !passt(ohneSonderzeichen, wert)) {
        return 905;
    }
    if (validator == nullptr || !validator->validate(laenderteil)) {
        return 905;
    }
    return 0;
}

const DeutscheUStIdNrVerifier& DeutscheUStIdNrVerifier::getInstance() {
    static const DeutscheUStIdNrVerifier instance;
    return instance;
}

int DeutscheUStIdNrVerifier::verify(const std::string& wert, const IDefdatenSteuernummer*) const {
    static const Regex syntax("[1-9]{1}[0-9]{8}", true);
    // Tested apart from the pattern so that eight digits give 1101, but nine characters with a
    // leading 0 give 1102.
    if (wert.size() != 9) {
        return 1101;
    }
    if (!passt(syntax, wert)) {
        return 1102;
    }
    // The country rule expects the part without its code, which is what this verifier receives.
    const IUstIdNrValidator* validator = findUstIdNrValidator("DE");
    if (validator == nullptr || !validator->validate(wert)) {
        return 1103;
    }
    return 0;
}

}  // namespace tamrinrules_37_0

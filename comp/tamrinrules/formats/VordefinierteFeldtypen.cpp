/*
 * Finds the verifier object that stands behind the name of a predefined field type. The lookup
 * walks a constant table of names and accessor functions from the top and calls the accessor of
 * the entry whose name equals the argument. The table holds no verifier itself, and the caller
 * gets a reference that it doesn't have to release. A name without an entry ends in an exception,
 * not in a default verifier.
 */
#include "tamrinrules/formats/VordefinierteFeldtypen.h"

#include <stdexcept>

#include "tamrinrules/formats/BankUndRegistrierungVerifier.h"
#include "tamrinrules/formats/FeldtypVerifier.h"
#include "tamrinrules/formats/SteuernummerVerifier.h"
#include "tamrinrules/formats/UStIdNrVerifier.h"

namespace tamrinrules_37_0 {

// A new type needs its name constant in the header and an entry in this table; with the constant
// alone the lookup still throws.
const IFeldtypVordefiniert& getFeldtypVerifier(const std::string& typName) {
    struct Eintrag {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing. They spell
        // out their return type, as a lambda without one would return by value and not fit this
        // reference type.
        const IFeldtypVordefiniert& (*instanz)();
    };
    // Each verifier is created on its first lookup, not all with the table.
    static const Eintrag tabelle[] = {
        {FELDTYP_BIC, []() -> const IFeldtypVordefiniert& { return BICVerifier::getInstance(); }},
        {FELDTYP_BUNDESFINANZAMTSNUMMER,
         []() -> const IFeldtypVordefiniert& { return BundesfinanzamtsnummerVerifier::getInstance(); }},
        {FELDTYP_BUNDESSTEUERNUMMER,
         []() -> const IFeldtypVordefiniert& { return BundessteuernummerVerifier::getInstance(); }},
        {FELDTYP_DATUM_MMJJ, []() -> const IFeldtypVordefiniert& { return DatumMMJJVerifier::getInstance(); }},
        {FELDTYP_DATUM_TTMMJJ, []() -> const IFeldtypVordefiniert& { return DatumTTMMJJVerifier::getInstance(); }},
        {FELDTYP_DEUTSCHE_USTIDNR,
         []() -> const IFeldtypVordefiniert& { return DeutscheUStIdNrVerifier::getInstance(); }},
        {FELDTYP_EMAIL, []() -> const IFeldtypVordefiniert& { return EMailVerifier::getInstance(); }},
        {FELDTYP_FAMKA_SCHLUESSEL,
         []() -> const IFeldtypVordefiniert& { return FAMKASchluesselVerifier::getInstance(); }},
        {FELDTYP_FAMKA_SCHLUESSEL_NUMERISCH,
         []() -> const IFeldtypVordefiniert& { return FAMKASchluesselNumerischVerifier::getInstance(); }},
        {FELDTYP_IBAN, []() -> const IFeldtypVordefiniert& { return IBANVerifier::getInstance(); }},
        {FELDTYP_IDNR, []() -> const IFeldtypVordefiniert& { return IdNrVerifier::getInstance(); }},
        {FELDTYP_LAENDERKUERZEL, []() -> const IFeldtypVordefiniert& { return LaenderkuerzelVerifier::getInstance(); }},
        {FELDTYP_REGISTRIERUNGSNUMMER,
         []() -> const IFeldtypVordefiniert& { return RegistrierungsnummerVerifier::getInstance(); }},
        {FELDTYP_STEUERNUMMER, []() -> const IFeldtypVordefiniert& { return SteuernummerVerifier::getInstance(); }},
        {FELDTYP_USTIDNR, []() -> const IFeldtypVordefiniert& { return UStIdNrVerifier::getInstance(); }},
        {FELDTYP_VERFAHRENSKENNUNG,
         []() -> const IFeldtypVordefiniert& { return VerfahrenskennungVerifier::getInstance(); }},
    };
    for (const Eintrag& eintrag : tabelle) {
        // Compares the whole text including case: "IBAN" matches, "iban" doesn't.
        if (typName == eintrag.name) {
            return eintrag.instanz();
        }
    }
    // An empty name ends here too.
    throw std::runtime_error("Ungueltiger Vordefinierter Typ");
}

}  // namespace tamrinrules_37_0

// The names of the sixteen predefined field types and the verifier that serves
// each of them.
#pragma once

#include <string>

#include "tamrinrules/formats/IFeldtypVordefiniert.h"

namespace tamrinrules_37_0 {

inline constexpr char FELDTYP_BIC[] = "BIC";
inline constexpr char FELDTYP_BUNDESFINANZAMTSNUMMER[] = "Bundesfinanzamtsnummer";
inline constexpr char FELDTYP_BUNDESSTEUERNUMMER[] = "Bundessteuernummer";
inline constexpr char FELDTYP_DATUM_MMJJ[] = "DATUM_MMJJ";
inline constexpr char FELDTYP_DATUM_TTMMJJ[] = "DATUM_TTMMJJ";
inline constexpr char FELDTYP_DEUTSCHE_USTIDNR[] = "deutscheUStIdNr";
inline constexpr char FELDTYP_EMAIL[] = "EMail";
inline constexpr char FELDTYP_FAMKA_SCHLUESSEL[] = "FAMKASchluessel";
inline constexpr char FELDTYP_FAMKA_SCHLUESSEL_NUMERISCH[] = "FAMKASchluesselNurNumerischerTeil";
inline constexpr char FELDTYP_IBAN[] = "IBAN";
inline constexpr char FELDTYP_IDNR[] = "IDNr";
inline constexpr char FELDTYP_LAENDERKUERZEL[] = "Laenderkuerzel";
inline constexpr char FELDTYP_REGISTRIERUNGSNUMMER[] = "Registrierungsnummer";
inline constexpr char FELDTYP_STEUERNUMMER[] = "Steuernummer";
inline constexpr char FELDTYP_USTIDNR[] = "UStIdNr";
inline constexpr char FELDTYP_VERFAHRENSKENNUNG[] = "Verfahrenskennung";

// The single process-wide verifier of a type name (exact spelling). Throws
// std::runtime_error "Ungueltiger Vordefinierter Typ" for any other name.
const IFeldtypVordefiniert& getFeldtypVerifier(const std::string& typName);

}  // namespace tamrinrules_37_0

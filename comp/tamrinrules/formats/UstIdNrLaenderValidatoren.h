// The VAT-number rules of the 28 EU member states (2018). Each validator gets
// the country part of a number, already restricted by UStIdNrVerifier to
// letters and digits (and "+" and "*" for the Netherlands) of 5 to 12
// characters (9 for Germany), and checks structure and check digit. All are
// stateless, safe on any thread, and never throw: a text that does not convert
// makes the rule false. The Czech ten-digit rule and the birth dates of
// Bulgaria, Latvia and the Czech Republic (two-digit years, istGueltigesDatum)
// read the current date through getAktuellesDatum (Uhr.h).
#pragma once

#include <string>

#include "tamrinrules/formats/UstIdNrValidator.h"

namespace tamrinrules_37_0 {

#define TAMRINRULES_USTIDNR_VALIDATOR(Klasse)                              \
    class Klasse : public IUstIdNrValidator, public UstIdNrValidatorBase { \
    public:                                                                \
        bool validate(const std::string& laenderteil) const override;      \
        std::string getLaenderkuerzel() const override;                    \
    }

TAMRINRULES_USTIDNR_VALIDATOR(AustriaValidator);       // AT
TAMRINRULES_USTIDNR_VALIDATOR(BelgienValidator);       // BE
TAMRINRULES_USTIDNR_VALIDATOR(BritannienValidator);    // GB
TAMRINRULES_USTIDNR_VALIDATOR(BulgarienValidator);     // BG
TAMRINRULES_USTIDNR_VALIDATOR(DaenemarkValidator);     // DK
TAMRINRULES_USTIDNR_VALIDATOR(DeutschlandValidator);   // DE
TAMRINRULES_USTIDNR_VALIDATOR(EstlandValidator);       // EE
TAMRINRULES_USTIDNR_VALIDATOR(FinnlandValidator);      // FI
TAMRINRULES_USTIDNR_VALIDATOR(FrankreichValidator);    // FR
TAMRINRULES_USTIDNR_VALIDATOR(GriechenlandValidator);  // EL
TAMRINRULES_USTIDNR_VALIDATOR(IrlandValidator);        // IE
TAMRINRULES_USTIDNR_VALIDATOR(ItalienValidator);       // IT
TAMRINRULES_USTIDNR_VALIDATOR(KroatienValidator);      // HR
TAMRINRULES_USTIDNR_VALIDATOR(LettlandValidator);      // LV
TAMRINRULES_USTIDNR_VALIDATOR(LitauenValidator);       // LT
TAMRINRULES_USTIDNR_VALIDATOR(LuxemburgValidator);     // LU
TAMRINRULES_USTIDNR_VALIDATOR(MaltaValidator);         // MT
TAMRINRULES_USTIDNR_VALIDATOR(NiederlandeValidator);   // NL
TAMRINRULES_USTIDNR_VALIDATOR(PolenValidator);         // PL
TAMRINRULES_USTIDNR_VALIDATOR(PortugalValidator);      // PT
TAMRINRULES_USTIDNR_VALIDATOR(RumaenienValidator);     // RO
TAMRINRULES_USTIDNR_VALIDATOR(SchwedenValidator);      // SE
TAMRINRULES_USTIDNR_VALIDATOR(SlowakeiValidator);      // SK
TAMRINRULES_USTIDNR_VALIDATOR(SlowenienValidator);     // SI
TAMRINRULES_USTIDNR_VALIDATOR(SpanienValidator);       // ES
TAMRINRULES_USTIDNR_VALIDATOR(TschechienValidator);    // CZ
TAMRINRULES_USTIDNR_VALIDATOR(UngarnValidator);        // HU
TAMRINRULES_USTIDNR_VALIDATOR(ZypernValidator);        // CY

#undef TAMRINRULES_USTIDNR_VALIDATOR

}  // namespace tamrinrules_37_0

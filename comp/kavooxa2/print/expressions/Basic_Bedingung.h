// The print conditions the template names on its alternative blocks. Each
// answers from the current print state: the variables of the document store
// that the print preparation wrote, the field being printed and the
// data-set service. Missing data make a condition false (or its stated
// default) with a log line; a condition never stops the print, except that
// the three Bedingung_hatUSB... conditions raise IllegalStateException for a
// current field that is no data-item field.
//
// The conditions keep no state between calls; one instance may be evaluated
// any number of times. They run on the print thread.
#pragma once

#include <string>

#include "print2/DataSetService.h"
#include "print2/FormatConditionalAssignmentPredicate.h"
#include "print2/FormatState.h"

namespace kavo::print2 {

class Basic_Bedingung : public formatting::finder::FormatConditionalAssignmentPredicate {
public:
    ~Basic_Bedingung() override;

protected:
    using Service = BaseIntrusivePtr<DataSetServiceKAVODataImpl>;
    using Variablen = BaseIntrusivePtr<FormatStateVariables>;

    bool getDataSetService(FormatState* state, Service& service) const;
    bool getVariables(FormatState* state, int scope, Variablen& variables) const;
    bool hatKennzahl(const DataField* field) const;
    bool hatMZI_1(const DataField* field) const;
    bool hatUSB(const DataField* field, FormatState* state) const;
    bool istSachbereichswechsel(FormatState* state) const;
    // "export.dokument.typ" exists in the store and is "FZD", "FZDoMStB" or "KEeU".
    static bool istFZDoderKEeU(const Variablen& variables);
    // The current field as a data-item field; IllegalStateException with the
    // given source path when it is none.
    static DataField* alsDataItemField(DataField* field, const char* quelle, int zeile);
};

#define KAVO_BEDINGUNG(name)                                                      \
    class name : public Basic_Bedingung {                                         \
    public:                                                                       \
        ~name() override;                                                         \
        bool evaluate(FormatState* state, const FormatContext* context) override; \
    }

KAVO_BEDINGUNG(Bedingung_nichtFuerFABestimmt);
KAVO_BEDINGUNG(Bedingung_fuerFABestimmt);
KAVO_BEDINGUNG(Bedingung_hatKennzahl_istSachbereichswechsel);
KAVO_BEDINGUNG(Bedingung_hatKennzahl_keinSachbereichswechsel);
KAVO_BEDINGUNG(Bedingung_hatMZI_1);
KAVO_BEDINGUNG(Bedingung_hatMZI_1_istSachbereichswechsel);
KAVO_BEDINGUNG(Bedingung_hatUSB);
KAVO_BEDINGUNG(Bedingung_hatUSB_hatKennzahl);
KAVO_BEDINGUNG(Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel);
KAVO_BEDINGUNG(Bedingung_mitSendAuthVersendet);
KAVO_BEDINGUNG(Bedingung_istFZDoderKEeU);

#undef KAVO_BEDINGUNG

}  // namespace kavo::print2

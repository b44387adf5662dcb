// The processing pipeline of the GewSt 2018 declaration: one named list
// ("<data kind>-Verarbeitung") that runs, in this order,
//   the request checks       NoSammeldatenAllowed, CheckNutzdatenTickets,
//                            CheckPrintWriteAccess
//   for every data block     CheckAuthentification (4000013), CheckVorsatz,
//                            CheckNotParsableUntersachbereiche,
//                            "Spezielle Vorsatz-Checks für die GewSt"
//                              (CheckErklEmpfaenger),
//                            CheckEingefuegtKennzeichen,
//                            AnreichernContent (Empfaenger into
//                              Bundesfinanzamtsnummer),
//                            OxaValidator (with "GewSt_SummeEinheitswert"),
//                            "Anreicherungen für die GewSt" (AnreichernTeleNummer,
//                              AnreichernDrucksteuernummer 4001504 -> 4001505,
//                              AnreichernOrdnungsbegriff, AnreichernESt1A)
//   last                     for "GewStDueQPX" AnreichernControlData receiver
//                            kind "L" and receiver "OP"; for any other data
//                            kind (compared exactly) AnreichernEmpfaenger.
// A code other than 0, 610001002 and 610001003 ends the run at once; no
// exception of a step leaves process (the lists log it and give 610001032).
//
// The constructor builds the whole tree for one run and throws
// std::invalid_argument without validator, std::runtime_error when the
// validator gives no metadata or the metadata lacks one of the fields the
// steps are built with (4000013, Bundesfinanzamtsnummer, 4001504, 4001505).
// The validator is borrowed (the process-wide one); the PDF-name function
// gives the PDF target of a data block for the print-access check (the print
// support's name of a block's PDF file). One run, one thread.
#pragma once

#include <string>

#include "kavooxa2/FeldAuskunft.h"
#include "kavooxa2/ProcessingSteps.h"
#include "kavooxa2/RequestChecks.h"
#include "tamrinrules/base/ITRValidator.h"

namespace kavo::gewst {

class GewStProcessingSteps : public kavo::oxa2::IProcessingStep {
public:
    // The answers about fields (borrowed, may be null) serve the steps that
    // ask about the declaration's fields.
    GewStProcessingSteps(tamrinrules_37_0::ITRValidator* validator, const std::string& datenart,
                         const kavo::oxa2::PdfFileNameFunction& pdfFileName,
                         kavo::oxa2::FeldAuskunft* feldAuskunft = nullptr);

    int process(kavo::plugin2::iface::IProcessingRequest& request, const kavo::oxa2::ProcessingContext& context,
                kavo::oxa2::ResultCollector& collector) override;
    int countSteps(const std::string& typeName) const override { return steps_.countSteps(typeName); }

    const kavo::oxa2::ProcessingSteps& getSteps() const { return steps_; }

private:
    kavo::oxa2::ProcessingSteps steps_;
};

}  // namespace kavo::gewst

// The checks of one data block that run before the plausibility check, in the
// pipeline's order:
//
// - CheckAuthentification: the tick box "digitally signed" (the identifier
//   given, normally 4000013[1,1]) must be set exactly when the request is sent
//   authenticated (options' isSigniert): set although not authenticated 10441,
//   empty although authenticated 10442. A box of blanks is empty.
// - CheckNotParsableUntersachbereiche: one error "keinUsbAngegeben" per field
//   whose sub-area text the reader could not read, in the declaration's order,
//   for example
//     Text "Für das Feld '$4000401/1.1@x7$' wurde kein oder ein ungültiger USB
//     angegeben."
// - CheckErklEmpfaenger (a declaration step): the receiver of the
//   NutzdatenHeader, its text and kind trimmed (gepruefterEmpfaenger,
//   gepruefteEmpfaengerArt; every later step uses the same values): missing,
//   of kind "L", or of kind "F" and not four characters long (a tax-office
//   number has four digits, and the order key takes them) 10422; a
//   tax-office receiver of a declaration with tax number (ordNrArt "S") must
//   equal the tax number's first four characters (10010); a tax-office
//   receiver the host does not know as tax-office number ends the run with
//   610001038 (findings already recorded stay).
// - CheckEingefuegtKennzeichen: no field the rule set marks as inserted by the
//   system ("EingefuegtKennzeichen" "J" or "P") may be supplied: each one is
//   logged at level 4 and the step returns 610301106 (no finding). A field the
//   metadata does not know is a level-3 line only; a failing metadata access
//   (any exception) is logged and gives 610001032.
//
// Findings by number carry the host's text of the number and return 610001002.
// The steps keep nothing of a run; the metadata object is borrowed and must
// outlive the step. One run at a time.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "kavooxa2/FeldAuskunft.h"
#include "kavooxa2/OXAIdentifier.h"
#include "kavooxa2/ProcessingSteps.h"
#include "tamrinrules/base/MetaInterfaces.h"

namespace kavo::oxa2 {

// The receiver text and its kind ("F", "L") of the block's NutzdatenHeader
// as the receiver check takes them: without leading and trailing blanks,
// TAB, CR and LF.
std::string gepruefterEmpfaenger(const OXADaten& block);
std::string gepruefteEmpfaengerArt(const OXADaten& block);

class CheckAuthentification : public INutzdatenProcessingStep {
public:
    explicit CheckAuthentification(const OXAIdentifier& signiertFeld) : signiertFeld_(signiertFeld) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                ResultCollector& collector) override;

private:
    OXAIdentifier signiertFeld_;
};

class CheckNotParsableUntersachbereiche : public INutzdatenProcessingStep {
public:
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                ResultCollector& collector) override;
};

class CheckErklEmpfaenger : public IErklProcessingStep {
public:
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;
};

class CheckEingefuegtKennzeichen : public INutzdatenProcessingStep {
public:
    // The answers about fields (borrowed, may be null) are used when they are
    // of the same metadata; without, the step asks the metadata once per run.
    explicit CheckEingefuegtKennzeichen(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten,
                                        FeldAuskunft* auskunft = nullptr)
        : metadaten_(metadaten), auskunft_(auskunft) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                ResultCollector& collector) override;

private:
    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten_;
    FeldAuskunft* auskunft_;
};

boost::shared_ptr<INutzdatenProcessingStep> createCheckAuthentification(const OXAIdentifier& signiertFeld);
boost::shared_ptr<INutzdatenProcessingStep> createCheckNotParsableUntersachbereiche();
boost::shared_ptr<IErklProcessingStep> createCheckErklEmpfaenger();
boost::shared_ptr<INutzdatenProcessingStep> createCheckEingefuegtKennzeichen(
    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten, FeldAuskunft* auskunft = nullptr);

}  // namespace kavo::oxa2

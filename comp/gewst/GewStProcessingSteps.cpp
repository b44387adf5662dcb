/*
 * Assembles the tree of checks and enrichments in the constructor, so that process only hands the
 * request to the finished list. Steps for one declaration are gathered in lists of their own,
 * wrapped by adapters into the list for one data block, and that list is run by the loop step. The
 * order of the add calls carries meaning, as later steps use values that earlier ones put into the
 * declaration. Several steps are built on the validator's metadata, which must stay alive as long
 * as this object.
 */
#include "gewst/GewStProcessingSteps.h"

#include <stdexcept>

#include <boost/make_shared.hpp>

#include "gewst/CheckSummeEinheitswert.h"
#include "gewst/GewStOrdnungsmerkmal.h"
#include "kavooxa2/Anreicherungen.h"
#include "kavooxa2/CheckVorsatz.h"
#include "kavooxa2/DatenblockChecks.h"
#include "kavooxa2/OXADaten.h"
#include "kavooxa2/OXAIdentifier.h"
#include "kavooxa2/OxaValidator.h"

namespace kavo::gewst {

namespace iface = kavo::plugin2::iface;
namespace oxa2 = kavo::oxa2;

namespace {

const char* const DATENART_DUE_QPX = "GewStDueQPX";

// Turns both null cases into exceptions before a step is built, so the code after it can work with
// a reference. The exception type tells a missing argument from a validator without metadata.
const tamrinrules_37_0::IMetaDatenartVZApp& metadatenVon(tamrinrules_37_0::ITRValidator* validator) {
    if (validator == nullptr) {
        throw std::invalid_argument("GewSt-Verarbeitung ohne Validator");
    }
    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten = validator->getMetaDatenart();
    if (metadaten == nullptr) {
        throw std::runtime_error("Der Validator liefert keine Meta-Informationen");
    }
    return *metadaten;
}

// The answers object is used only if it belongs to this very metadata object, compared by address.
// Otherwise the path is looked up in the metadata directly, so a path from other metadata never
// gets into a step.
oxa2::OXAIdentifier feld(const std::string& feldkennung, const tamrinrules_37_0::IMetaDatenartVZApp& metadaten,
                         oxa2::FeldAuskunft* auskunft) {
    if (auskunft != nullptr && auskunft->getMetadaten() == &metadaten) {
        return oxa2::OXAIdentifier(auskunft->pfadName(feldkennung), false);
    }
    return oxa2::OXAIdentifier(oxa2::getPfadName(feldkennung, metadaten), false);
}

}  // namespace

GewStProcessingSteps::GewStProcessingSteps(tamrinrules_37_0::ITRValidator* validator, const std::string& datenart,
                                           const oxa2::PdfFileNameFunction& pdfFileName,
                                           oxa2::FeldAuskunft* feldAuskunft)
    : steps_(datenart + "-Verarbeitung") {
    const tamrinrules_37_0::IMetaDatenartVZApp& metadaten = metadatenVon(validator);

    steps_.add(oxa2::createNoSammeldatenAllowed());
    steps_.add(oxa2::createCheckNutzdatenTickets());
    steps_.add(oxa2::createCheckPrintWriteAccess(pdfFileName));

    const auto vorsatzChecks = boost::make_shared<oxa2::ErklProcessingSteps>("Spezielle Vorsatz-Checks für die GewSt");
    vorsatzChecks->add(oxa2::createCheckErklEmpfaenger());

    const boost::shared_ptr<oxa2::OxaValidator> plausibilitaet = oxa2::createOxaValidator(validator);
    // The condition is added through the concrete type before the validator joins the block list
    // as a general step.
    plausibilitaet->addApplikationsbedingung("GewSt_SummeEinheitswert",
                                             boost::make_shared<CheckSummeEinheitswert>(metadaten));

    const auto anreicherungen = boost::make_shared<oxa2::ErklProcessingSteps>("Anreicherungen für die GewSt");
    // Must come before the Ordnungsbegriff step, because GewStOrdnungsmerkmal ends its key with
    // the Telenummer and would log an error and give a shorter key without it.
    anreicherungen->add(oxa2::createAnreichernTeleNummer(false));
    anreicherungen->add(oxa2::createAnreichernDrucksteuernummer(feld("4001504", metadaten, feldAuskunft),
                                                                feld("4001505", metadaten, feldAuskunft)));
    anreicherungen->add(
        oxa2::createAnreichernOrdnungsbegriff(boost::make_shared<GewStOrdnungsmerkmal>(metadaten), false));
    anreicherungen->add(oxa2::createAnreichernESt1A(&metadaten, feldAuskunft));

    const auto jeBlock = boost::make_shared<oxa2::NutzdatenProcessingSteps>();
    jeBlock->add(oxa2::createCheckAuthentification(feld("4000013", metadaten, feldAuskunft)));
    jeBlock->add(oxa2::createCheckVorsatz(&metadaten));
    jeBlock->add(oxa2::createCheckNotParsableUntersachbereiche());
    jeBlock->add(boost::make_shared<oxa2::ErklProcessingStepAdapter>(vorsatzChecks));
    jeBlock->add(oxa2::createCheckEingefuegtKennzeichen(&metadaten, feldAuskunft));
    // Placed before the plausibility check so that the validator sees the receiver in its field.
    // The enrichments follow the validator, so it checks the declaration without the values they
    // add.
    jeBlock->add(oxa2::createAnreichernContent(&oxa2::OXADaten::getEmpfaenger,
                                               feld("Bundesfinanzamtsnummer", metadaten, feldAuskunft)));
    jeBlock->add(plausibilitaet);
    jeBlock->add(boost::make_shared<oxa2::ErklProcessingStepAdapter>(anreicherungen));
    steps_.add(boost::make_shared<oxa2::LoopNutzdaten>(jeBlock));

    // These steps stand outside the loop and therefore run once per request, after the blocks, and
    // not once per block.
    if (datenart == DATENART_DUE_QPX) {
        steps_.add(oxa2::createAnreichernControlData(&iface::IProcessingOptions::setEmpfaengerArt, "L"));
        steps_.add(oxa2::createAnreichernControlData(&iface::IProcessingOptions::setEmpfaenger, "OP"));
    } else {
        steps_.add(oxa2::createAnreichernEmpfaenger());
    }
}

int GewStProcessingSteps::process(iface::IProcessingRequest& request, const oxa2::ProcessingContext& context,
                                  oxa2::ResultCollector& collector) {
    return steps_.process(request, context, collector);
}

}  // namespace kavo::gewst

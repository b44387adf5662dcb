/*
 * Builds both processing-information services through one helper: what differs between the data
 * types travels in a small struct, and what they share is fixed in the helper.
 */
#include "gewst/Verarbeitungsinformationen.h"

#include <memory>

#include "util/Conversion.h"

namespace kavo::gewst {

namespace {

// Filled by position in the calls below, so the order of the fields counts: exchanging the two
// bools would still compile.
struct Eigenschaften {
    const char* verfahren;
    const char* datenArt;
    bool allowPrinting;
    bool forcePrintForSendNoSig;
};

kavo::oxa2::ProcessingInfoService* erstelle(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context,
                                            const Eigenschaften& e) {
    // Until release() the unique_ptr owns the service, so a setProperty that throws deletes the
    // service and the context with it.
    std::unique_ptr<kavo::oxa2::ProcessingInfoService> service(
        new kavo::oxa2::ProcessingInfoService(std::move(context)));
    service->setProperty("verfahren", e.verfahren);
    service->setProperty("datenArt", e.datenArt);
    // Properties are texts, so each bool is converted first.
    service->setProperty("allowNonAuthenticatedTransmission", util::toString(false));
    service->setProperty("allowAuthenticatedTransmission", util::toString(true));
    service->setProperty("allowPrinting", util::toString(e.allowPrinting));
    service->setProperty("allowFirstPagePrinting", util::toString(false));
    service->setProperty("forcePrintForSendNoSig", util::toString(e.forcePrintForSendNoSig));
    service->setProperty("transformNutzdaten", util::toString(true));
    service->setProperty("allowTransportSchluessel", util::toString(false));
    return service.release();
}

}  // namespace

kavo::oxa2::ProcessingInfoService* createProcessingInfoServiceGewSt(
    std::unique_ptr<kavo::plugin2::iface::IPluginContext> context) {
    return erstelle(std::move(context), {"TamrinErklaerung", "GewSt", true, true});
}

kavo::oxa2::ProcessingInfoService* createProcessingInfoServiceGewStDueQPX(
    std::unique_ptr<kavo::plugin2::iface::IPluginContext> context) {
    // Printing is off for this data type, and so is the forced print.
    return erstelle(std::move(context), {"TamrinDatenuebernahmeQPX", "GewStDueQPX", false, false});
}

}  // namespace kavo::gewst

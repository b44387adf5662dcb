// The processing-information services of the two data types, as the getter
// exports hand them to the host:
//
//   key                                 GewSt_2018          GewStDueQPX_2018
//   verfahren                           TamrinErklaerung    TamrinDatenuebernahmeQPX
//   datenArt                            GewSt               GewStDueQPX
//   allowNonAuthenticatedTransmission   false               false
//   allowAuthenticatedTransmission      true                true
//   allowPrinting                       true                false
//   allowFirstPagePrinting              false               false
//   forcePrintForSendNoSig              true                false
//   transformNutzdaten                  true                true
//   allowTransportSchluessel            false               false
//   isBetaVersion                       false               false
//
// Each function returns a new service that owns the context and that the
// caller owns; it throws only std::bad_alloc (the context is then deleted).
#pragma once

#include <memory>

#include "kavooxa2/ProcessingInfoService.h"

namespace kavo::gewst {

kavo::oxa2::ProcessingInfoService* createProcessingInfoServiceGewSt(
    std::unique_ptr<kavo::plugin2::iface::IPluginContext> context);
kavo::oxa2::ProcessingInfoService* createProcessingInfoServiceGewStDueQPX(
    std::unique_ptr<kavo::plugin2::iface::IPluginContext> context);

}  // namespace kavo::gewst

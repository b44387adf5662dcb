// The checks of the return-transmission elements of the Vorsatz (the
// assessment notice sent back electronically).
//
// CheckRueckuebermittlung runs every rule and records each violation as an
// error by the host's number (610001002 when any): lengths of
// ArtRueckuebermittlung (10, 10412), SchluesselRueckuebermittlung (2997,
// 10413) and AdresseRueckuebermittlung (290, 10414); for version "2" the
// attribute bescheid present (10151) and "ja" or "nein" (10152); the kind
// "INTERNET" with bescheid "ja", empty otherwise (10150); a key for
// "send-NoSig" (10153) and none for bescheid "nein" (10155); no address for
// bescheid "nein" (10158). The kind "PK" is accepted only from the
// manufacturer whose id the host's setting "rueckuebermittlung.herstellerPK"
// names (200 when the setting is absent or unreadable).
//
// CheckSchluesselRueckuebermittlung tests the key itself with the host and
// records no finding: a key of 6 or more bytes must decode from Base64
// (610001048 otherwise) and pass the host's public-key checker (its code
// otherwise; without a checker the key stays untested); a shorter key is a
// manufacturer reference that the host must grant right 4 to, as well as the
// requesting manufacturer (610001048 otherwise).
//
// Comparisons are exact and byte-wise. Steps hold no data; one run at a time.
#pragma once

#include <boost/shared_ptr.hpp>

#include "kavoapi/IPluginContext.h"
#include "kavooxa2/ProcessingSteps.h"

namespace kavo::oxa2 {

constexpr int HERSTELLER_PK_STANDARD = 200;

// The manufacturer id allowed to name the kind "PK", from the host settings.
int readHerstellerPk(kavo::plugin2::iface::IPluginContext* hostContext);

class CheckRueckuebermittlung : public IErklProcessingStep {
public:
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;
};

class CheckSchluesselRueckuebermittlung : public IErklProcessingStep {
public:
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;
};

boost::shared_ptr<IErklProcessingStep> createCheckRueckuebermittlung();
boost::shared_ptr<IErklProcessingStep> createCheckSchluesselRueckuebermittlung();

}  // namespace kavo::oxa2

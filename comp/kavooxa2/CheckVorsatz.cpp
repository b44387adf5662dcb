/*
 * Builds a fixed list of declaration checks in the constructor and later runs one data block after
 * another through it. process narrows the block to the declaration type the listed checks work on,
 * then hands options, context and collector on unchanged, and the list's return code becomes the
 * step's own.
 */
#include "kavooxa2/CheckVorsatz.h"

#include "kavoapi/HostErrorCodes.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/RueckuebermittlungChecks.h"
#include "kavooxa2/VorsatzChecks.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

CheckVorsatz::CheckVorsatz(const tamrinrules_37_0::IMetaDatenartVZApp*) : steps_("Allgemeiner Vorsatz-Check") {
    steps_.add(createCheckNotEmpty("VersionsnummerDatensatz", &OXAErklDaten::getErklVersion, 10421));
    steps_.add(createCheckErklContent("VersionsnummerDatensatz", &OXAErklDaten::getErklVersion, "2", 10432));
    steps_.add(createCheckNotEmpty("Copyright", &OXAErklDaten::getCopyright, 6));
    steps_.add(createCheckSize("Copyright", &OXAErklDaten::getCopyright, 1, 50, 10411));
    steps_.add(createCheckSteuerungszeichen(&OXAErklDaten::getCopyright, "Copyright", false));
    steps_.add(createCheckRueckuebermittlung());
    steps_.add(createCheckSchluesselRueckuebermittlung());
    steps_.add(
        createCheckSteuerungszeichen(&OXAErklDaten::getAdresseRueckuebermittlung, "AdresseRueckuebermittlung", false));
}

int CheckVorsatz::process(iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                          ResultCollector& collector) {
    // The pointer form of the cast gives null instead of throwing, so a block of another type ends
    // here with the code alone: no check has run and nothing was recorded.
    OXAErklDaten* erklaerung = dynamic_cast<OXAErklDaten*>(&block);
    if (erklaerung == nullptr) {
        return iface::RC_INTERNER_FEHLER;
    }
    return steps_.process(options, *erklaerung, context, collector);
}

int CheckVorsatz::countSteps(const std::string& typeName) const {
    // The base call must stay qualified: a plain countSteps(typeName) would call this override
    // again without end.
    return steps_.countSteps(typeName) + INutzdatenProcessingStep::countSteps(typeName);
}

boost::shared_ptr<INutzdatenProcessingStep> createCheckVorsatz(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten) {
    return boost::shared_ptr<INutzdatenProcessingStep>(new CheckVorsatz(metadaten));
}

}  // namespace kavo::oxa2

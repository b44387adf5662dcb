/*
 * Finds a schema by its exact file name in a table given at construction; the first match supplies
 * the data and both lengths. Only a pointer and a count are kept, so the table must outlive the
 * service.
 */
#include "kavooxa2/BaseResolverService.h"

#include "kavooxa2/HostCallGuard.h"

namespace kavo::oxa2 {

BaseResolverService::BaseResolverService(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context,
                                         const SchemaEintrag* eintraege, unsigned anzahl)
    : BasePluginService(std::move(context)), eintraege_(eintraege), anzahl_(anzahl) {}

bool BaseResolverService::resolveSchema(const std::string& fileName, const unsigned char*& data, int& inflatedSize,
                                        int& compressedLength) {
    // Set before the search, so an unknown name leaves size 0; the other two outputs then stay
    // unchanged.
    inflatedSize = 0;
    return guardHostCall("kavo::oxa2::BaseResolverService::resolveSchema", false, [&] {
        for (unsigned i = 0; i < anzahl_; ++i) {
            if (fileName == eintraege_[i].dateiName) {
                data = eintraege_[i].daten(inflatedSize, compressedLength);
                return true;
            }
        }
        return false;
    });
}

std::string BaseResolverService::getSchemaVersion() { return "NN"; }

std::string BaseResolverService::getSchemaBasePath() { return std::string(); }

}  // namespace kavo::oxa2

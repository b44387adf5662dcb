// The requests of the select-list and schema-resolver services that carry a
// text from the host: the field id of a select list and the file name of a
// schema. The first byte chooses the request, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzHost.h"
#include "gewst/PluginExporte.h"
#include "kavoapi/HostErrorCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace iface = kavo::plugin2::iface;
    static iface::ISelectListService* const auswahl = kavo_plugin_get_selectlistservice_gewst(kavo::fuzz::newContext());
    static iface::ISchemaResolverService* const schema =
        kavo_plugin_get_schema_resolver_service_gewst(kavo::fuzz::newContext());
    if (auswahl == nullptr || schema == nullptr) std::abort();
    if (size == 0) return 0;

    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            std::string ausgabe;
            auswahl->getSelectList(text, ausgabe);
            break;
        }
        case 1: {
            const unsigned char* bytes = nullptr;
            int inflated = 0;
            int compressed = 0;
            if (schema->resolveSchema(text, bytes, inflated, compressed) &&
                (bytes == nullptr || inflated <= 0 || compressed <= 0)) {
                std::abort();
            }
            break;
        }
        default:
            schema->isSchemaCached(text);
            break;
    }
    return 0;
}

// The body of the two declaration targets: the fuzzed bytes as the text of a
// host request, read by the GewSt data-processing service as the host calls
// it (through the plug-in's getter export), and, when the read succeeds,
// written back as NDS. Every operation must answer a result code; an
// exception leaving it is a crash of the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzHost.h"
#include "gewst/PluginExporte.h"
#include "kavoapi/HostErrorCodes.h"
#include "standin/ProcessingObjects.h"

namespace kavo::fuzz {

enum class Form { Zws, Nds };

inline void leseDeklaration(Form form, const std::uint8_t* data, std::size_t size) {
    namespace iface = plugin2::iface;
    static iface::ITamrinDataProcessingService* const service =
        kavo_plugin_get_dataprocessing_service_gewst(newContext());
    if (service == nullptr) std::abort();

    plugin2::standin::ProcessingRequest request(std::string(reinterpret_cast<const char*>(data), size));
    request.options().datenart = "GewSt";
    iface::IHostServices* services = &fuzzHost().hostServices();
    const int rc = form == Form::Zws ? service->readZws(&request, services) : service->readNds(&request, services);
    if (rc == iface::RC_OK) {
        service->writeNds(&request, services, &fuzzHost().messageTexts());
    }
}

}  // namespace kavo::fuzz

// The plug-in loaded as the host loads it (kavo-host's session) and one run
// of the data-processing service on a declaration text: what the benchmark
// measures and what its tests check.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "HostSession.h"
#include "kavoapi/ITamrinDataProcessingService.h"
#include "standin/ProcessingObjects.h"

namespace kavo::bench {

// The host session with the loaded plug-in; one per process (the session's
// rule). Throws std::runtime_error when the settings or the module fail.
class Plugin {
public:
    // Host settings, key and value.
    using Einstellungen = std::vector<std::pair<std::string, std::string>>;

    explicit Plugin(const Einstellungen& einstellungen);
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // A new service; safe from several threads.
    std::unique_ptr<plugin2::iface::ITamrinDataProcessingService> service();

    plugin2::iface::IHostServices* hostServices() { return &session_.environment().hostServices(); }
    plugin2::iface::IHostMessageTexts* messageTexts() { return &session_.environment().messageTexts(); }

private:
    cli::HostSession session_;
    std::mutex mutex_;
};

bool istNds(const std::string& text);

// Reads the text into the request; the read's code.
int lesen(plugin2::iface::ITamrinDataProcessingService& service, plugin2::standin::ProcessingRequest& request,
          const std::string& text);

// One full run, read and process; the process call's code (or the read's
// when that failed), the result document in `ergebnis`.
int pruefen(Plugin& plugin, plugin2::iface::ITamrinDataProcessingService& service, const std::string& text,
            std::string& ergebnis);
// The same on a request that already holds the declaration text.
int pruefen(Plugin& plugin, plugin2::iface::ITamrinDataProcessingService& service,
            plugin2::standin::ProcessingRequest& request, std::string& ergebnis);

// Reads and checks the text in `request` as a print request for the PDF
// `pdf`, and keeps the declaration in it for the print; the check's code.
int pruefenZumDruck(Plugin& plugin, plugin2::iface::ITamrinDataProcessingService& service,
                    plugin2::standin::ProcessingRequest& request, const std::string& text, const std::string& pdf);
// The print of a request checked by pruefenZumDruck with the host's PDF
// engine; the print's code. The request's declaration is released.
int drucken(Plugin& plugin, plugin2::iface::ITamrinDataProcessingService& service,
            plugin2::standin::ProcessingRequest& request);

// Whether the run got through the check, with or without findings.
bool laufFertig(int rc);

}  // namespace kavo::bench

/*
 * Loads the plug-in through a host session and drives its data-processing service over a
 * declaration text: read, check and, where wanted, print. Each read goes through leseAnfrage,
 * which sets the data kind on the request and picks the reader by the format of the text. The
 * request carries the declaration from step to step: pruefen releases it after the check, while
 * pruefenZumDruck leaves it in place, so drucken has to follow on the same request.
 */
#include "Pruefung.h"

#include <stdexcept>

#include "PdfPrintEngine.h"
#include "kavoapi/HostErrorCodes.h"

namespace kavo::bench {

namespace iface = plugin2::iface;

namespace {

const char* const DATENTYP = "GewSt_2018";
const char* const DATENART = "GewSt";

}  // namespace

Plugin::Plugin(const Einstellungen& einstellungen) {
    std::string fehler;
    // The || stops at the first failure, so no module is loaded after refused settings, and
    // `fehler` holds the message of the call that failed.
    if (!session_.configure("", einstellungen, fehler) || !session_.loadPlugin(KAVO_BENCH_PLUGIN, fehler)) {
        throw std::runtime_error("cannot load the plug-in: " + fehler);
    }
}

std::unique_ptr<iface::ITamrinDataProcessingService> Plugin::service() {
    // The lock covers lastError() as well as the creation; otherwise another thread's call to this
    // method could replace the message before it is read.
    std::lock_guard<std::mutex> lock(mutex_);
    std::unique_ptr<iface::ITamrinDataProcessingService> s(session_.loader().createDataProcessingService(DATENTYP));
    if (!s) throw std::runtime_error("no data-processing service: " + session_.loader().lastError());
    return s;
}

// The blank after the name keeps longer element names that begin with Vordruck from matching. A
// text without this tag goes to readZws.
bool istNds(const std::string& text) { return text.find("<Vordruck ") != std::string::npos; }

namespace {

int leseAnfrage(iface::ITamrinDataProcessingService& service, plugin2::standin::ProcessingRequest& request) {
    request.options().datenart = DATENART;
    return istNds(request.getDatenText()) ? service.readNds(&request, nullptr) : service.readZws(&request, nullptr);
}

}  // namespace

int lesen(iface::ITamrinDataProcessingService& service, plugin2::standin::ProcessingRequest& request,
          const std::string& text) {
    request.setDatenText(text);
    return leseAnfrage(service, request);
}

int pruefen(Plugin& plugin, iface::ITamrinDataProcessingService& service, const std::string& text,
            std::string& ergebnis) {
    plugin2::standin::ProcessingRequest request;
    request.setDatenText(text);
    return pruefen(plugin, service, request, ergebnis);
}

int pruefen(Plugin& plugin, iface::ITamrinDataProcessingService& service, plugin2::standin::ProcessingRequest& request,
            std::string& ergebnis) {
    const int rc = leseAnfrage(service, request);
    if (rc != iface::RC_OK) return rc;
    std::string freitext;
    // process() takes the incoming text as an earlier result document and keeps its findings, so a
    // reused string would carry the last run's findings into this one.
    ergebnis.clear();
    const int prc = service.process(&request, plugin.hostServices(), plugin.messageTexts(), ergebnis, freitext);
    // Reached whatever code process() returned, so a request used again does not hold on to the
    // old declaration.
    request.clearNutzdaten();
    return prc;
}

int pruefenZumDruck(Plugin& plugin, iface::ITamrinDataProcessingService& service,
                    plugin2::standin::ProcessingRequest& request, const std::string& text, const std::string& pdf) {
    request.setDatenText(text);
    request.options().druck = true;
    request.options().pdfDateiname = pdf;
    const int rc = leseAnfrage(service, request);
    if (rc != iface::RC_OK) return rc;
    std::string ergebnis;
    std::string freitext;
    return service.process(&request, plugin.hostServices(), plugin.messageTexts(), ergebnis, freitext);
}

int drucken(Plugin& plugin, iface::ITamrinDataProcessingService& service,
            plugin2::standin::ProcessingRequest& request) {
    print2::PdfPrintEngine engine;
    const int rc = service.print(&request, plugin.hostServices(), &engine);
    request.clearNutzdaten();
    return rc;
}

bool laufFertig(int rc) {
    return rc == iface::RC_OK || rc == iface::RC_FEHLER_GEFUNDEN || rc == iface::RC_HINWEISE_GEFUNDEN;
}

}  // namespace kavo::bench

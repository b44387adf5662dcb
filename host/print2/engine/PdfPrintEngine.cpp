#include "PdfPrintEngine.h"

#include <memory>
#include <mutex>
#include <string>

#include "Druck.h"
#include "Druckvorlage.h"
#include "Protokoll.h"
#include "Schriften.h"
#include "Vorrat.h"
#include "standin/SafeFileWriter.h"

namespace kavo::print2 {

const char* const PDF_ENGINE_VERSION = "2, 4, 0, 0";

using pdf::Druck;
using pdf::druckSperre;
using pdf::Element;
using pdf::leseVorlage;
using pdf::logZeile;
using pdf::Schriften;
using pdf::schriften;
using pdf::Vorrat;
using pdf::vorrat;

PdfPrintEngine::PdfPrintEngine(const std::string& konfiguration) : konfiguration_(konfiguration) {}
PdfPrintEngine::~PdfPrintEngine() = default;

int PdfPrintEngine::createPdf(plugin2::iface::IProcessingRequest*, plugin2::iface::IPrintDaten* printDaten,
                              ObjectFactory* factory, const std::string& pageDescription, bool, int, int) {
    const std::lock_guard<std::mutex> sperre(druckSperre());
    // The template of the last print is kept as read: a host prints block
    // after block with the same one.
    Vorrat& v = vorrat();
    if (printDaten == nullptr || factory == nullptr || v.vorlage == nullptr || v.vorlageText != pageDescription) {
        auto wurzel = std::make_unique<Element>();
        if (printDaten == nullptr || factory == nullptr || !leseVorlage(pageDescription, *wurzel)) {
            logZeile(4, "Die Druckvorlage ist leer oder kein lesbares XML der Form kavoprint");
            return PRINT_RC_VORLAGE_UNGUELTIG;
        }
        v.vorlage = std::move(wurzel);
        v.vorlageText = pageDescription;
    }
    const Schriften& s = schriften();
    if (!s.fehler.empty()) {
        logZeile(4, s.fehler);
        return PRINT_RC_PDF_FEHLER;
    }
    std::string pdf;
    {
        Druck druck(printDaten, factory, s);
        const int rc = druck.laufe(*v.vorlage, konfiguration_);
        if (rc != 0) return rc;
        if (!druck.zeichne(pdf)) return PRINT_RC_PDF_FEHLER;
    }
    const std::string ziel = printDaten->getPdfDateiname();
    if (ziel.empty()) {
        logZeile(4, "Kein Dateiname fuer das PDF angegeben");
        return PRINT_RC_PDF_FEHLER;
    }
    std::string fehler;
    if (!plugin2::standin::writeFileSafely(ziel, pdf, fehler)) {
        logZeile(4, "PDF " + fehler);
        return PRINT_RC_PDF_FEHLER;
    }
    geschrieben_.push_back(ziel);
    return 0;
}

}  // namespace kavo::print2

#if defined(__SANITIZE_ADDRESS__)
// The fonts are released at the end of the process, but fontconfig keeps the
// character sets of the font files it read in a cache of its own, freed only
// by FcFini, which a library must not call for the whole process. The stacks
// of such allocations end inside fontconfig (it has no frame pointers).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

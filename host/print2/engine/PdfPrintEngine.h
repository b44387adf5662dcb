#pragma once
// The host's PDF creation over our print template format (resources/README
// of the template describes it): it walks the template over one data
// block, drives the plug-in's attendants, conditions and fixation exactly as
// the framework promises them, and draws the pages with libharu (A4, the
// built-in Helvetica fonts in WinAnsi encoding; a character outside that
// encoding prints as "?" with a level-3 line).
//
// The PDF is written to a temporary file beside the target and renamed into
// place, so a target is never left half-written. The target is the print
// data's file name and nothing else: no template or declaration text names
// a file. Codes: 0 written; PRINT_RC_VORLAGE_UNGUELTIG for an empty or
// unreadable template (a DOCTYPE is refused too), PRINT_RC_KLASSE_UNBEKANNT
// for a class the factory cannot make, PRINT_RC_PDF_FEHLER when the PDF
// cannot be made or written. Exceptions of the print classes pass.
//
// Logs through the host's logger (service 8) when it has one. One print at a
// time per engine.

#include <string>
#include <vector>

#include "print2/IPrintEngine.h"

namespace kavo::print2 {

constexpr int PRINT_RC_VORLAGE_UNGUELTIG = 610501101;
constexpr int PRINT_RC_KLASSE_UNBEKANNT = 610501102;
constexpr int PRINT_RC_PDF_FEHLER = 610501103;

// The version of the engine as the print variable "kavo.print.kavoPrintVersion" gives it.
extern const char* const PDF_ENGINE_VERSION;  // "2, 4, 0, 0"

class PdfPrintEngine : public IPrintEngine {
public:
    // The configuration of the template the engine uses ("client" or "server").
    explicit PdfPrintEngine(const std::string& konfiguration = "client");
    ~PdfPrintEngine() override;

    int createPdf(plugin2::iface::IProcessingRequest* request, plugin2::iface::IPrintDaten* printDaten,
                  ObjectFactory* factory, const std::string& pageDescription, bool severalBlocks, int reserved1,
                  int reserved2) override;

    // The PDF files written so far, in order.
    const std::vector<std::string>& getWrittenFiles() const { return geschrieben_; }

private:
    std::string konfiguration_;
    std::vector<std::string> geschrieben_;
};

// UTF-8 to WinAnsi (Windows-1252); `ersetzt` counts the characters that had
// to become "?".
std::string toWinAnsi(const std::string& utf8, int& ersetzt);

}  // namespace kavo::print2

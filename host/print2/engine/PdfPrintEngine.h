#pragma once
// The host's PDF creation over our print template format (resources/README
// of the template describes it): it walks the template over one data
// block, drives the plug-in's attendants, conditions and fixation exactly as
// the framework promises them, and draws the pages with cairo and Pango (A4,
// Liberation Sans found through fontconfig and embedded as a subset; a
// character that font lacks prints as "?" with a level-3 line).
//
// Text breaks at blanks and, where a word is wider than its column, inside
// the word, so nothing printed leaves the page. A heading stays on the page
// of the line that follows it, a sub-area on one page when it fits; a page
// that continues a form instance or a sub-area repeats its heading. The
// instances of a form follow one another on its pages, and the PDF's
// outline lists forms and numbered instances.
//
// The PDF is made in memory and written with the host's safe file writer
// (a temporary file beside the target, renamed into place), so a target is
// never left half-written. The target is the print data's file name and
// nothing else: no template or declaration text names a file. Codes: 0
// written; PRINT_RC_VORLAGE_UNGUELTIG for an empty, unreadable or too deeply
// nested template (a DOCTYPE is refused too; the depth is bounded while the
// template is read), PRINT_RC_KLASSE_UNBEKANNT for a class the factory
// cannot make, PRINT_RC_PDF_FEHLER when the font is missing or the PDF
// cannot be made or written. Exceptions of the print classes pass.
//
// Logs through the host's logger (service 8) when it has one. Prints of all
// engines of a process run one after the other (they share the fonts).

#include <string>
#include <vector>

#include "print2/IPrintEngine.h"

namespace kavo::print2 {

constexpr int PRINT_RC_VORLAGE_UNGUELTIG = 610501101;
constexpr int PRINT_RC_KLASSE_UNBEKANNT = 610501102;
constexpr int PRINT_RC_PDF_FEHLER = 610501103;

// The deepest nesting of elements a template may have.
constexpr int VORLAGE_MAX_TIEFE = 256;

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

}  // namespace kavo::print2

/*
 * Checks a whole request: that it holds exactly one data block, that no ticket occurs twice, and
 * that the PDF files of a print can be written. Each check is a step of its own that logs the
 * first violation, returns its code and leaves the result collector untouched. All three get the
 * block list through nutzdatenListe, and the two that need tickets read them through ticketOf. The
 * print check takes the function that forms the file names from outside and passes requests
 * without printing unchecked.
 */
#include "kavooxa2/RequestChecks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <utility>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXANutzdatenListe.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

namespace {

const char* const FALSCHES_FORMAT = "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor";
const char* const KEINE_NUTZDATEN = "Interner Fehler: Es liegen keine Nutzdaten vor";

// Logs the failure itself, so the callers only turn a null result into their return code.
OXANutzdatenListe* nutzdatenListe(iface::IProcessingRequest& request) {
    OXANutzdatenListe* liste = dynamic_cast<OXANutzdatenListe*>(request.getNutzdaten());
    if (liste == nullptr) {
        logToHost(LOG_STUFE_FEHLER, FALSCHES_FORMAT);
    }
    return liste;
}

const std::string& ticketOf(const OXANutzdatenListe& liste, unsigned i) {
    // The function returns a reference, so a null block needs an empty string that outlives the
    // call.
    static const std::string ohneTicket;
    const OXADaten* block = liste.getNutzdatenblock(i);
    return block == nullptr ? ohneTicket : block->getNutzdatenTicket();
}

// Whether another program holds the file: an open for reading and writing
// with a non-blocking exclusive lock, released again at once.
bool isExclusivelyOpenable(const std::string& name) {
    // Without O_CREAT the open fails for a file that does not exist; process therefore calls this
    // only after its existence test.
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // LOCK_NB makes flock fail at once instead of waiting for the holder; closing the descriptor
    // gives the lock back.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

}  // namespace

// Refusing a leading dot also rules out "." and "..", and the character list rules out path
// separators. "T-1_a.2" passes; "", ".T1" and "a/b" do not.
bool isTicketUsableInFileName(const std::string& ticket) {
    if (ticket.empty() || ticket[0] == '.') {
        return false;
    }
    // The ranges are written out so that the answer does not depend on the locale; bytes of an
    // umlaut are refused.
    for (char c : ticket) {
        const bool erlaubt = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '_' || c == '.';
        if (!erlaubt) {
            return false;
        }
    }
    return true;
}

int NoSammeldatenAllowed::process(iface::IProcessingRequest& request, const ProcessingContext&, ResultCollector&) {
    OXANutzdatenListe* liste = nutzdatenListe(request);
    if (liste == nullptr) {
        return iface::RC_INKONSISTENTER_ZUSTAND;
    }
    if (liste->size() == 0) {
        logToHost(LOG_STUFE_FEHLER, KEINE_NUTZDATEN);
        return iface::RC_INTERNER_FEHLER;
    }
    if (liste->size() > 1) {
        logToHost(LOG_STUFE_FEHLER,
                  "Mehr als ein Nutzdatenblock gefunden. Sammeldaten sind bei dieser Datenart nicht erlaubt.");
        return iface::RC_SAMMELDATEN;
    }
    return iface::RC_OK;
}

int CheckNutzdatenTickets::process(iface::IProcessingRequest& request, const ProcessingContext&, ResultCollector&) {
    OXANutzdatenListe* liste = nutzdatenListe(request);
    if (liste == nullptr) {
        return iface::RC_INKONSISTENTER_ZUSTAND;
    }
    if (liste->size() == 0) {
        logToHost(LOG_STUFE_FEHLER, KEINE_NUTZDATEN);
        return iface::RC_INTERNER_FEHLER;
    }
    logToHost(LOG_STUFE_INFO, "NutzdatenTickets-Checks");
    std::set<std::string> gesehen;
    for (unsigned i = 0; i < liste->size(); ++i) {
        const std::string& ticket = ticketOf(*liste, i);
        // insert reports false in second when the ticket is already in the set: "T1", "T2", "T1"
        // ends at i = 2. Blocks without a ticket count as an empty text, so two of them collide as
        // well.
        if (!gesehen.insert(ticket).second) {
            logToHost(LOG_STUFE_FEHLER, "Nutzdatenticket " + ticket + " kommt mehrfach vor");
            return iface::RC_NUTZDATENTICKET_DOPPELT;
        }
    }
    return iface::RC_OK;
}

CheckPrintWriteAccess::CheckPrintWriteAccess(PdfFileNameFunction pdfFileName) : pdfFileName_(std::move(pdfFileName)) {}

int CheckPrintWriteAccess::process(iface::IProcessingRequest& request, const ProcessingContext& context,
                                   ResultCollector&) {
    iface::IProcessingOptions* options = request.getOptions();
    // This comes before the list is looked at, so a request that prints nothing passes here even
    // if its data has another format.
    if (options == nullptr || !options->isDruck()) {
        return iface::RC_OK;
    }
    OXANutzdatenListe* liste = nutzdatenListe(request);
    if (liste == nullptr) {
        return iface::RC_INKONSISTENTER_ZUSTAND;
    }
    const iface::FileSystemObjectFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_FILE_SYSTEM_OBJECT>();
    if (factory == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Factory fuer Dateisystemobjekt kann nicht instanziiert werden");
        return iface::RC_INTERNER_FEHLER;
    }
    std::unique_ptr<iface::IFileSystemObject> datei(factory(context.getPluginContext()));
    if (!datei) {
        logToHost(LOG_STUFE_FEHLER, "Dateisystemobjekt kann nicht instanziiert werden");
        return iface::RC_INTERNER_FEHLER;
    }

    const unsigned n = liste->size();
    const bool mehrere = n > 1;
    const std::string pdfPfad = options->getPdfDateiname();
    for (unsigned i = 0; i < n; ++i) {
        const std::string& ticket = ticketOf(*liste, i);
        // The ticket matters only with several blocks, because only then does it become part of
        // the file name; getPdfFileName ignores the suffix of a single block.
        if (mehrere && !isTicketUsableInFileName(ticket)) {
            logToHost(LOG_STUFE_FEHLER,
                      "Das Nutzdatenticket eines Nutzdatenblocks ist als Teil des PDF-Dateinamens nicht zulaessig");
            return iface::RC_PDF_NICHT_BESCHREIBBAR;
        }
        // An unset function gives an empty name and so ends in the same error as a function that
        // fails with an empty text.
        const std::string name =
            pdfFileName_ ? pdfFileName_(context.getPluginContext(), pdfPfad, ticket, mehrere) : std::string();
        if (name.empty()) {
            logToHost(LOG_STUFE_FEHLER, "Vollstaendiger PDF-Dateiname kann nicht bestimmt werden");
            return iface::RC_INTERNER_FEHLER;
        }
        datei->setPath(name);
        if (!datei->access(iface::FS_ACCESS_EXISTS)) {
            // For a missing file the proof is to create it; the probe is then removed again, so
            // that the check does not leave an empty PDF behind.
            if (!datei->create()) {
                logToHost(LOG_STUFE_FEHLER, "PDF-Datei fuer Ausdruck kann nicht angelegt werden: " + name);
                return iface::RC_PDF_NICHT_BESCHREIBBAR;
            }
            datei->remove(false);
            continue;
        }
        // The lock test opens the file for writing, so it runs only once the host object has
        // confirmed write access.
        if (!datei->access(iface::FS_ACCESS_WRITE) || !isExclusivelyOpenable(name)) {
            logToHost(LOG_STUFE_FEHLER, "PDF-Datei fuer Ausdruck kann nicht beschrieben werden: " + name);
            return iface::RC_PDF_NICHT_BESCHREIBBAR;
        }
    }
    return iface::RC_OK;
}

boost::shared_ptr<IProcessingStep> createNoSammeldatenAllowed() {
    return boost::shared_ptr<IProcessingStep>(new NoSammeldatenAllowed());
}

boost::shared_ptr<IProcessingStep> createCheckNutzdatenTickets() {
    return boost::shared_ptr<IProcessingStep>(new CheckNutzdatenTickets());
}

boost::shared_ptr<IProcessingStep> createCheckPrintWriteAccess(PdfFileNameFunction pdfFileName) {
    return boost::shared_ptr<IProcessingStep>(new CheckPrintWriteAccess(std::move(pdfFileName)));
}

}  // namespace kavo::oxa2

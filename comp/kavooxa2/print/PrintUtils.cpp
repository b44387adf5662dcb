/*
 * Finds the page description for a print run and sends the data blocks through the print engine
 * one after another. getPageDescription asks the host's settings first and inflates the built-in
 * template only when that search leaves no text. print takes the finished text as a parameter,
 * checks the tickets, then gives each block its own file name and PrintDaten and stops at the
 * first block that fails. No state is kept between calls, so the two steps are linked only by the
 * text.
 */
#include "kavooxa2/print/PrintUtils.h"

#include <exception>
#include <memory>
#include <new>

#include <zlib.h>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavoapi/SettingKeys.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "kavooxa2/PdfFileName.h"
#include "kavooxa2/RequestChecks.h"
#include "kavooxa2/print/PrintDaten.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

std::string PrintUtils::getDruckvorlageInformation(const DruckvorlageInfo& info) {
    // The namespace must be spelled out: the bare name would find this member first and call
    // itself without end.
    return kavo::oxa2::getDruckvorlageInformation(info);
}

bool PrintUtils::getPageDescription(iface::IPluginContext* hostContext, const unsigned char* vorlage,
                                    std::uint32_t laenge, const DruckvorlageInfo& info, std::string& pageDescription) {
    // Emptied first because a non-empty text further down means that an external template was
    // found; text left over from the caller would be taken for one.
    pageDescription.clear();
    const auto settingsFactory = iface::getFactoryFunc<iface::FACTORY_SETTINGS>();
    iface::ISettings* settings = nullptr;
    if (settingsFactory == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Factory fuer KAVO-Einstellungen koennen nicht instanziiert werden");
    } else {
        settings = settingsFactory(hostContext);
    }
    // Also reached when the factory itself was missing, so that case logs two lines. Neither is
    // fatal: the text stays empty and the built-in template is used.
    if (settings == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Kann Objekt fuer KAVO-Einstellungen nicht instanziieren");
    } else {
        if (settings->getString(iface::settingkeys::DRUCKVORLAGE, pageDescription) != 0) {
            logToHost(LOG_STUFE_FEHLER,
                      "Die in den Einstellungen uebergebene Druckvorlage konnte nicht ausgelesen werden");
        }
        // The marker may stand anywhere in the text. An empty setting has no marker either and is
        // tried as a path too.
        if (pageDescription.find("<?xml") == std::string::npos) {
            const auto dateiFactory = iface::getFactoryFunc<iface::FACTORY_FILE_SYSTEM_OBJECT>();
            const std::unique_ptr<iface::IFileSystemObject> datei(dateiFactory == nullptr ? nullptr
                                                                                          : dateiFactory(hostContext));
            if (!datei) {
                logToHost(LOG_STUFE_FEHLER,
                          "Interner Fehler: Die Klasse 'IFileSystemObject' konnte nicht instanziiert werden");
            } else {
                datei->setPath(pageDescription);
                if (datei->getKind() == 1) {
                    logToHost(LOG_STUFE_NOTICE,
                              "Die in den Einstellungen uebergebene Druckvorlage enthaelt keine XML-Praeambel. "
                              "Interpretiere sie als Dateipfad.");
                    // pageDescription held the path until now and is also the target of the read,
                    // so the message below takes the path from datei.
                    if (!datei->readAll(pageDescription)) {
                        logToHost(LOG_STUFE_FEHLER,
                                  "Die Druckvorlage \"" + datei->getPath() + "\" konnte nicht gelesen werden");
                    }
                }
            }
        }
    }
    if (!pageDescription.empty()) {
        logToHost(LOG_STUFE_NOTICE, "kavo::oxa2::PrintUtils::getPageDescription  Externe Druckvorlage verwendet");
        return true;
    }
    // uncompress writes into memory that must already exist, so the string gets its full expected
    // size first. groesse goes in as the room available and comes out as the number of bytes
    // written; a template that inflates to more than info.groesse fails instead of overrunning the
    // string.
    pageDescription.assign(info.groesse, '\0');
    uLongf groesse = info.groesse;
    // A null template or a size of 0 never reaches zlib and takes the same failure path, logged as
    // result -3.
    const int rc = vorlage == nullptr || info.groesse == 0
                       ? Z_DATA_ERROR
                       : uncompress(reinterpret_cast<Bytef*>(&pageDescription[0]), &groesse, vorlage, laenge);
    if (rc != Z_OK) {
        // The host refuses the empty template with its own code.
        logToHost(LOG_STUFE_FEHLER,
                  "Die eingebaute Druckvorlage konnte nicht entpackt werden, zlib-Ergebnis = " + std::to_string(rc));
        pageDescription.clear();
        return false;
    }
    // Cuts the unused rest: with info.groesse 5000 and 4800 bytes written, the last 200 zero bytes
    // go.
    pageDescription.resize(groesse);
    return true;
}

std::string PrintUtils::getPdfFileName(iface::IPluginContext* hostContext, const std::string& pdfName,
                                       const std::string& blockSuffix, bool severalBlocks) {
    return kavo::oxa2::getPdfFileName(hostContext, pdfName, blockSuffix, severalBlocks);
}

int PrintUtils::print(iface::IPluginContext* hostContext, iface::IProcessingRequest* request,
                      kavo::print2::IPrintEngine* engine, kavo::print2::ObjectFactory* factory,
                      iface::IHostServices* hostServices, const std::string& pageDescription,
                      tamrinrules_37_0::ITRValidator* validator) {
    // The cast gives null both for a request without data and for a list of another type, so one
    // check covers both.
    auto* liste = dynamic_cast<OXANutzdatenListe*>(request->getNutzdaten());
    if (liste == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Keine Nutzdaten vorhanden");
        return iface::RC_NUTZDATEN_UNGUELTIG;
    }
    const int n = static_cast<int>(liste->size());
    logToHost(LOG_STUFE_NOTICE, "Beginne PDF-Erstellung von " + std::to_string(n) + " Nutzdatenbloecken");
    // The whole list is checked before the first block is printed; a bad ticket in the third block
    // therefore leaves no PDFs of the first two behind. A single block skips the check.
    if (n > 1) {
        // The tickets become part of the file names: none may lead elsewhere.
        for (int i = 0; i < n; ++i) {
            const std::string& ticket = liste->getNutzdatenblock(static_cast<unsigned>(i))->getNutzdatenTicket();
            if (!isTicketUsableInFileName(ticket)) {
                logToHost(LOG_STUFE_FEHLER,
                          "Das Nutzdatenticket >" + ticket + "< kann nicht Teil eines Dateinamens sein - kein Druck");
                return iface::RC_PDF_NICHT_BESCHREIBBAR;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        OXADaten* block = liste->getNutzdatenblock(static_cast<unsigned>(i));
        const std::string pfad =
            getPdfFileName(hostContext, request->getOptions()->getPdfDateiname(), block->getNutzdatenTicket(), n > 1);
        auto daten = std::make_unique<PrintDaten>(block, i, n, validator, request->getOptions(), pfad, hostServices);
        int rc = 0;
        // std::bad_alloc derives from std::exception, so its handler has to stand first; otherwise
        // lack of memory would be reported as invalid data.
        try {
            logToHost(LOG_STUFE_INFO, "Beginn PDF-Erstellung des " + std::to_string(i) + "-ten Nutzdatenblocks");
            rc = engine->createPdf(request, daten.get(), factory, pageDescription, n > 1, 0, 0);
        } catch (const std::bad_alloc&) {
            // The machine's memory, not the declaration, is at fault.
            daten.reset();
            // The block's PrintDaten is already released here, before the log texts need memory of
            // their own.
            logToHost(LOG_STUFE_FEHLER, "Nicht genuegend Arbeitsspeicher beim Druck");
            logToHost(LOG_STUFE_NOTICE, "Beende PDF-Erstellung: Fehler sind aufgetreten");
            return iface::RC_INTERNER_FEHLER;
        } catch (const std::exception& e) {
            logToHost(LOG_STUFE_FEHLER,
                      std::string("Es wurde eine Ausnahme beim Druck erzeugt und gefangen: ") + e.what());
            daten.reset();
            logToHost(LOG_STUFE_NOTICE, "Beende PDF-Erstellung: Fehler sind aufgetreten");
            return iface::RC_NUTZDATEN_UNGUELTIG;
        }
        // The engine's code goes back unchanged. PDFs of earlier blocks are not removed here.
        if (rc != 0) {
            logToHost(LOG_STUFE_FEHLER,
                      "Aufruf der PDF-Erstellung ist gescheitert, Fehlercode = " + std::to_string(rc));
            daten.reset();
            logToHost(LOG_STUFE_NOTICE, "Beende PDF-Erstellung: Fehler sind aufgetreten");
            return rc;
        }
        logToHost(LOG_STUFE_INFO,
                  "Beende PDF-Erstellung des " + std::to_string(i) + "-ten Nutzdatenblocks: Keine Fehler");
    }
    // An empty list also ends here, without one call of the engine, and counts as success.
    logToHost(LOG_STUFE_NOTICE, "Beende PDF-Erstellung: Keine Fehler");
    return 0;
}

}  // namespace kavo::oxa2

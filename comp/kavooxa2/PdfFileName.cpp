/*
 * Derives a block's PDF path through a host file-path object that lives only for the call: the
 * path goes in through setPath, is rewritten when there are several blocks and is read back
 * through getPath. Both failure exits return an empty string, so a caller has to test for it
 * before using the name.
 */
#include "kavooxa2/PdfFileName.h"

#include <memory>

#include "kavoapi/HostFactory.h"
#include "kavooxa2/HostLogging.h"
#include "util/StringUtil.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

std::string getPdfFileName(iface::IPluginContext* hostContext, const std::string& pdfName,
                           const std::string& blockSuffix, bool severalBlocks) {
    const iface::FilePathFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_FILE_PATH>();
    if (factory == nullptr) {
        logToHost(LOG_STUFE_FEHLER, "Factory fuer Dateipfad-Klasse konnte nicht instanziiert werden");
        return std::string();
    }
    const std::unique_ptr<iface::IFilePath> pfad(factory(hostContext));
    if (!pfad) {
        logToHost(LOG_STUFE_FEHLER, "Kann Dateipfad-Objekt nicht instanziieren");
        return std::string();
    }
    pfad->setPath(pdfName);
    if (severalBlocks) {
        // The placeholder is searched in the path as the host object returns it, not in pdfName
        // itself.
        const std::string text = pfad->getPath();
        if (text.find("%t") != std::string::npos) {
            pfad->setPath(util::substituteAll(text, "%t", blockSuffix));
        } else {
            std::string verzeichnis;
            std::string basisname;
            std::string erweiterung;
            pfad->split(verzeichnis, basisname, erweiterung);
            pfad->setPath(verzeichnis);
            pfad->setBasisname(basisname + "_" + blockSuffix);
            pfad->setErweiterung(erweiterung);
        }
    }
    return pfad->getPath();
}

}  // namespace kavo::oxa2

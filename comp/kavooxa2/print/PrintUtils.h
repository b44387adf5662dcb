// The print run around the host's PDF creation: the print template (an
// external one named in the host's settings, as XML text or as a file, else
// the built-in one inflated with zlib), the PDF file name of each data block
// and the run over the blocks, each wrapped in its PrintDaten.
//
//   getDruckvorlageInformation(descriptor) == "2018_20.xml*2.4"
//
// print returns 0, the host engine's code of the first block that failed
// (later blocks are not printed), 610001001 for a request without our data
// list or when a print class throws a std::exception, and 610501004 when
// several blocks are printed and a ticket cannot be part of a file name
// (checked before any name is made). The caller keeps everything it passes.
#pragma once

#include <cstdint>
#include <string>

#include "kavoapi/IHostServices.h"
#include "kavoapi/IPluginContext.h"
#include "kavoapi/IProcessingRequest.h"
#include "kavooxa2/DruckvorlageInfo.h"
#include "print2/IPrintEngine.h"
#include "tamrinrules/base/ITRValidator.h"

namespace kavo::oxa2 {

class PrintUtils {
public:
    static std::string getDruckvorlageInformation(const DruckvorlageInfo& info);

    // False when the built-in template does not inflate (a level-4 line; the
    // description is then empty). The inflated text is cut to the size zlib
    // reports.
    static bool getPageDescription(kavo::plugin2::iface::IPluginContext* hostContext, const unsigned char* vorlage,
                                   std::uint32_t laenge, const DruckvorlageInfo& info, std::string& pageDescription);

    static std::string getPdfFileName(kavo::plugin2::iface::IPluginContext* hostContext, const std::string& pdfName,
                                      const std::string& blockSuffix, bool severalBlocks);

    static int print(kavo::plugin2::iface::IPluginContext* hostContext,
                     kavo::plugin2::iface::IProcessingRequest* request, kavo::print2::IPrintEngine* engine,
                     kavo::print2::ObjectFactory* factory, kavo::plugin2::iface::IHostServices* hostServices,
                     const std::string& pageDescription, tamrinrules_37_0::ITRValidator* validator);
};

}  // namespace kavo::oxa2

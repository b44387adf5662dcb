#pragma once
// The host's PDF creation: it interprets the print template (the page
// description) over one data block's print data, creating the plug-in's
// print classes through the factory and calling them as the template says,
// and writes the block's PDF to the print data's file name. 0 when the PDF
// was written, else the host's code; the print classes' exceptions
// (PrintException among them) pass to the caller.

#include <string>

#include "kavoapi/IPrintDaten.h"
#include "kavoapi/IProcessingRequest.h"
#include "print2/BaseObject.h"

namespace kavo::print2 {

class IPrintEngine {
public:
    virtual ~IPrintEngine() = default;
    virtual int createPdf(plugin2::iface::IProcessingRequest* request, plugin2::iface::IPrintDaten* printDaten,
                          ObjectFactory* factory, const std::string& pageDescription, bool severalBlocks, int reserved1,
                          int reserved2) = 0;
};

}  // namespace kavo::print2

#pragma once
// The data-processing service of a data type: read a declaration given as
// ZWS or NDS XML into the request, write it back as NDS XML, run the
// processing pipeline, print. Every operation returns a result code of the
// host's numbering (HostErrorCodes.h) and lets no exception escape.
//
// Made by the plug-in's getter export; the host deletes it through the
// virtual destructor, which deletes the host context the getter was given.
// Objects passed into an operation stay the host's.

#include <string>

#include "kavoapi/IHostMessageTexts.h"
#include "kavoapi/IHostServices.h"
#include "kavoapi/IPluginContext.h"
#include "kavoapi/IProcessingRequest.h"

namespace kavo::print2 {
class IPrintEngine;
}

namespace kavo::plugin2::iface {

class ITamrinDataProcessingService {
public:
    virtual ~ITamrinDataProcessingService() = default;

    virtual int readZws(IProcessingRequest* request, IHostServices* hostServices) = 0;
    virtual int readNds(IProcessingRequest* request, IHostServices* hostServices) = 0;
    virtual int writeNds(IProcessingRequest* request, IHostServices* hostServices, IHostMessageTexts* messageTexts) = 0;

    // `ergebnisDokument` carries the result document of an earlier run in
    // (empty for none) and the new one out; `freitext` receives a free text.
    virtual int process(IProcessingRequest* request, IHostServices* hostServices, IHostMessageTexts* messageTexts,
                        std::string& ergebnisDokument, std::string& freitext) = 0;

    virtual int print(IProcessingRequest* request, IHostServices* hostServices, kavo::print2::IPrintEngine* engine) = 0;

    virtual IPluginContext* getPluginContext() = 0;
    virtual const IPluginContext* getPluginContext() const = 0;
};

}  // namespace kavo::plugin2::iface

// Reads the declaration XML of a request (ZWS or NDS form) into the model:
// one OXAErklDaten inside a new OXANutzdatenListe, which the request then
// owns, and the stretch of the input that holds the data part of the
// envelope, which the request is told.
//
// Result codes: 0 success; 610301006 for XML that is not well formed (a NUL
// character anywhere among it, which the parser alone would take for the end
// of its input behind the root element) or that the handlers refuse (a
// document type declaration among it), for a field
// that cannot be stored and for any other failure of the parse;
// 610301109 and 610301110 for a second Nutzdaten and a second Nutzdatenblock.
// Every failure is logged at level 4 ("XML Reader: " + the message); after a
// failure the request gets neither a data list nor a range. The parse never
// resolves an external entity or DTD. Progress (phase 10) goes to the host's
// progress reporter when there is one.
//
// One reader per service call. It does not own the host context; the
// metadata must outlive the call. Only an out-of-memory condition of the
// parser (as std::bad_alloc) and exceptions of unknown type leave it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <xercesc/util/XercesDefs.hpp>

#include "kavoapi/IPluginContext.h"
#include "kavoapi/IProcessingRequest.h"
#include "kavooxa2/FeldAuskunft.h"
#include "kavooxa2/OXAErklDaten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "util/BlockPool.h"

XERCES_CPP_NAMESPACE_BEGIN
class SAX2XMLReader;
class SecurityManager;
XERCES_CPP_NAMESPACE_END

namespace kavo::oxa2 {

// The SAX2 parser of the reader, set up once (built on first use): a caller
// that reads one declaration after another, one at a time (a service), keeps
// it, so that no read builds and tears down a parser of its own. The reader
// sets its handlers for each read and takes them away after it; a parser
// that ran out of memory is thrown away and built anew.
class ErklParser {
public:
    ErklParser();
    ~ErklParser();
    ErklParser(const ErklParser&) = delete;
    ErklParser& operator=(const ErklParser&) = delete;

    XERCES_CPP_NAMESPACE::SAX2XMLReader& get();
    void verwerfen();

private:
    std::unique_ptr<XERCES_CPP_NAMESPACE::SecurityManager> security_;
    std::unique_ptr<XERCES_CPP_NAMESPACE::SAX2XMLReader> reader_;
};

class ErklaerungssteuerReader {
public:
    explicit ErklaerungssteuerReader(kavo::plugin2::iface::IPluginContext* context);
    // Answers about fields kept by the caller (borrowed), used when they are
    // of the metadata of the read.
    void setFeldAuskunft(FeldAuskunft* auskunft) { auskunft_ = auskunft; }
    // A parser kept by the caller (borrowed); without, each read builds one.
    void setParser(ErklParser* parser) { parser_ = parser; }
    // Blocks for the declaration's value map (OXADaten), shared with the
    // caller; without, the map is on the heap.
    void setBlockPool(std::shared_ptr<util::BlockPool> bloecke) { bloecke_ = std::move(bloecke); }

    int readZws(kavo::plugin2::iface::IProcessingRequest& request,
                const tamrinrules_37_0::IMetaDatenartVZApp* metadaten);
    int readNds(kavo::plugin2::iface::IProcessingRequest& request,
                const tamrinrules_37_0::IMetaDatenartVZApp* metadaten);
    // Parses text into daten with the handler isNds selects.
    int readErklXmlDaten(OXAErklDaten& daten, bool isNds, const std::string& text,
                         const tamrinrules_37_0::IMetaDatenartVZApp* metadaten);

    std::int64_t getDataStart() const { return dataStart_; }
    std::int64_t getDataEnd() const { return dataEnd_; }

private:
    int read(kavo::plugin2::iface::IProcessingRequest& request, bool isNds,
             const tamrinrules_37_0::IMetaDatenartVZApp* metadaten);

    kavo::plugin2::iface::IPluginContext* context_;
    std::int64_t dataStart_;
    std::int64_t dataEnd_;
    std::string errorText_;
    FeldAuskunft* auskunft_ = nullptr;
    ErklParser* parser_ = nullptr;
    std::shared_ptr<util::BlockPool> bloecke_;
};

}  // namespace kavo::oxa2

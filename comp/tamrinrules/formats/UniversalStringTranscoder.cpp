#include "tamrinrules/formats/UniversalStringTranscoder.h"

#include "util/xml/XercesInit.h"

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <vector>

namespace tamrinrules_37_0 {

const char* const ENCODING_NAME_UTF8 = "UTF-8";
const char* const ENCODING_NAME_ISO_8859_15 = "ISO-8859-15";

namespace {

namespace xc = XERCES_CPP_NAMESPACE;

const XMLSize_t BLOCK_SIZE = 4096;

std::string meldungAlsText(const xc::XMLException& e) {
    char* text = xc::XMLString::transcode(e.getMessage());
    std::string result = text != nullptr ? text : "";
    xc::XMLString::release(&text);
    return result;
}

xc::XMLTranscoder* erzeugeTranscoder(const char* name) {
    XMLCh* xmlName = xc::XMLString::transcode(name);
    xc::XMLTranscoder* transcoder = nullptr;
    xc::XMLTransService::Codes code = xc::XMLTransService::Ok;
    try {
        transcoder = xc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(xmlName, code, BLOCK_SIZE,
                                                                                xc::XMLPlatformUtils::fgMemoryManager);
    } catch (const xc::OutOfMemoryException&) {
        xc::XMLString::release(&xmlName);
        throw std::runtime_error("Could not create transcoder: Out of memory");
    }
    xc::XMLString::release(&xmlName);
    if (code != xc::XMLTransService::Ok || transcoder == nullptr) {
        delete transcoder;
        throw std::runtime_error(std::string("Could not create ") + name + "-std::string transcoder.");
    }
    return transcoder;
}

}  // namespace

void UniversalStringTranscoder::TranscoderLoeschen::operator()(xc::XMLTranscoder* t) const { delete t; }

UniversalStringTranscoder::UniversalStringTranscoder(int richtung) : richtung_(richtung) {
    // One start of the parser shared with the frame's XML utilities: two starts
    // of their own could race on the parser's counter when their first uses
    // meet on two threads.
    kavo::util::xml::ensureXercesInitialized();
    utf8Transcoder_.reset(erzeugeTranscoder(ENCODING_NAME_UTF8));
    isoTranscoder_.reset(erzeugeTranscoder(ENCODING_NAME_ISO_8859_15));
}

UniversalStringTranscoder::~UniversalStringTranscoder() {
    // The ISO transcoder goes first, as it was made last.
    isoTranscoder_.reset();
    utf8Transcoder_.reset();
}

std::string UniversalStringTranscoder::transcode(const std::string& text) const {
    const std::size_t n = text.size();
    if (n == 0) {
        return std::string();
    }
    try {
        std::vector<XMLCh> einheiten(n + 1);
        std::vector<unsigned char> zeichenGroessen(n + 2);
        XMLSize_t gelesen = 0;
        // UTF-8 never yields more UTF-16 units than it has bytes, so one call
        // decodes everything and the terminator still fits.
        const XMLSize_t m = utf8Transcoder_->transcodeFrom(reinterpret_cast<const XMLByte*>(text.data()), n,
                                                           einheiten.data(), n, gelesen, zeichenGroessen.data());
        einheiten[m] = 0;
        if (gelesen != n) {
            // The decoder stops silently before a sequence cut off at the end;
            // dropping those bytes would lose part of the text.
            throw TranscodierungsException("Could not transcode: unvollstaendige UTF-8-Sequenz am Textende");
        }
        if (m == 0) {
            return std::string();
        }
        std::vector<XMLByte> bytes(4 * m + 1);
        XMLSize_t verbraucht = 0;
        const XMLSize_t erzeugt = isoTranscoder_->transcodeTo(einheiten.data(), m, bytes.data(), 4 * m, verbraucht,
                                                              xc::XMLTranscoder::UnRep_Throw);
        return std::string(reinterpret_cast<const char*>(bytes.data()), erzeugt);
    } catch (const xc::XMLException& e) {
        // The parser's own exception type is no std::exception; the runtime
        // needs a std::runtime_error to report the failure and carry on.
        throw TranscodierungsException("Could not transcode: " + meldungAlsText(e));
    }
}

}  // namespace tamrinrules_37_0

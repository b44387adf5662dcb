/*
 * Runs a streaming SAX parse over a declaration until the form of its data is known, and returns
 * that form with the trimmed test marker met on the way. HeadHandler keeps a stack of open element
 * names and writes straight into the result, so whatever was found before a parse error stays
 * there. Because the parse ends at the decision, a marker is seen only if it stands before the
 * first data element.
 */
#include "DeclarationHead.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "Commands.h"

namespace kavo::cli {

namespace {

namespace xc = xercesc;

// Each UTF-16 unit outside ASCII becomes '?', which is enough because the names compared against
// are plain ASCII. Null gives an empty string.
std::string narrow(const XMLCh* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

class HeadHandler : public xc::DefaultHandler {
public:
    explicit HeadHandler(DeclarationHead& head) : head_(head) {}

    bool decided() const { return decided_; }

    void startElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const,
                      const xc::Attributes&) override {
        const std::string name = narrow(localname);
        // This element is not pushed yet, so the top of the stack is its parent. A Vorsatz leaves
        // the question open; if the next sibling is a Vordruck the form is Nds, with any other
        // name it is Zws.
        if (!decided_ && !open_.empty() && open_.back() == "Jahressteuererklaerung" && name != "Vorsatz") {
            head_.format = name == "Vordruck" ? InputFormat::Nds : InputFormat::Zws;
            decided_ = true;
        }
        open_.push_back(name);
        // Counted after the push, so depth 3 means root, TransferHeader, Testmerker.
        inMarker_ = open_.size() == 3 && open_[1] == "TransferHeader" && name == "Testmerker" && !markerSeen_;
        if (inMarker_) marker_.clear();
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
        if (inMarker_) {
            const std::string::size_type first = marker_.find_first_not_of(" \t\r\n");
            // For " 12 " first is 1 and the last non-blank is 2, so 2 - 1 + 1 = 2 characters are
            // kept.
            head_.testmerker = first == std::string::npos
                                   ? std::string()
                                   : marker_.substr(first, marker_.find_last_not_of(" \t\r\n") - first + 1);
            markerSeen_ = true;
            inMarker_ = false;
        }
        if (!open_.empty()) open_.pop_back();
    }

    // The parser may deliver one text in several pieces, so they are appended here and trimmed
    // only at the end tag.
    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        if (!inMarker_) return;
        // The marker is digits; anything else only has to stay unequal to them.
        for (XMLSize_t i = 0; i < length; ++i) marker_ += chars[i] < 0x80 ? static_cast<char>(chars[i]) : '?';
    }

    void fatalError(const xc::SAXParseException& e) override { throw e; }
    void error(const xc::SAXParseException& e) override { throw e; }

private:
    DeclarationHead& head_;
    std::vector<std::string> open_;
    std::string marker_;
    bool inMarker_ = false;
    bool markerSeen_ = false;
    bool decided_ = false;
};

void initialiseXerces() {
    static std::once_flag once;
    std::call_once(once, [] { xc::XMLPlatformUtils::Initialize(); });
}

}  // namespace

DeclarationHead readDeclarationHead(const std::string& text) {
    DeclarationHead head;
    if (text.empty()) return head;
    initialiseXerces();
    std::unique_ptr<xc::SAX2XMLReader> reader(xc::XMLReaderFactory::createXMLReader());
    reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    // Needed for the local names the handler compares; a namespace prefix then makes no
    // difference.
    reader->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    xc::SecurityManager security;
    security.setEntityExpansionLimit(100);
    reader->setProperty(xc::XMLUni::fgXercesSecurityManager, &security);
    HeadHandler handler(head);
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "declaration");
    xc::XMLPScanToken token;
    try {
        bool more = reader->parseFirst(source, token);
        while (more && !handler.decided()) more = reader->parseNext(token);
        // The loop may leave the document half scanned, so the progressive parse is closed
        // explicitly.
        reader->parseReset(token);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const xc::OutOfMemoryException&) {
        // Callers expect only std::bad_alloc, so the library's own memory exception is translated
        // before the catch-all can swallow it.
        throw std::bad_alloc();
    } catch (...) {
        // What was read up to the fault stands; the reader reports the fault.
    }
    return head;
}

InputFormat detectInputFormat(const std::string& text) { return readDeclarationHead(text).format; }

}  // namespace kavo::cli

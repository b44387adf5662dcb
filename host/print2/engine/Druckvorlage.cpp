/*
 * Turns the template's XML into a tree of Elements by running a Xerces SAX2 reader whose callbacks
 * fill the caller's root in place. leseVorlage configures the reader and registers one
 * VorlagenLeser as content, lexical and error handler. The handler keeps a stack of open elements,
 * so names, attributes and text land in the innermost one. A fault during the parse leaves it as
 * an exception, which leseVorlage turns into false. kind looks up children in the finished tree.
 */
#include "Druckvorlage.h"

#include <memory>
#include <mutex>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include "PdfPrintEngine.h"
#include "Protokoll.h"

namespace kavo::print2::pdf {

namespace {

namespace xc = XERCES_CPP_NAMESPACE;

std::string ausXerces(const XMLCh* text) {
    if (text == nullptr) return std::string();
    // adopt hands the buffer over to this function, which therefore releases it once the text is
    // copied.
    char* utf8 = reinterpret_cast<char*>(xc::TranscodeToStr(text, "UTF-8").adopt());
    std::string ergebnis(utf8 == nullptr ? "" : utf8);
    xc::XMLString::release(&utf8);
    return ergebnis;
}

// Builds the Elements while the parser reads, and stops it at the first
// element nested deeper than the bound: a hostile template costs no more
// than its first levels.
class VorlagenLeser : public xc::DefaultHandler {
public:
    struct ZuTief {};
    struct Fehler {};

    explicit VorlagenLeser(Element& wurzel) : wurzel_(wurzel) {}

    void startElement(const XMLCh*, const XMLCh*, const XMLCh* name, const xc::Attributes& attribute) override {
        // The stack holds the open ancestors: the 256th level arrives with 255 of them and passes,
        // the 257th is refused.
        if (offen_.size() >= static_cast<std::size_t>(VORLAGE_MAX_TIEFE)) throw ZuTief{};
        Element* element = &wurzel_;
        if (!offen_.empty()) {
            // Only the innermost open element grows: the open ones above it
            // stay where they are.
            offen_.back()->kinder.emplace_back();
            element = &offen_.back()->kinder.back();
        } else if (begonnen_) {
            throw Fehler{};
        }
        begonnen_ = true;
        element->name = ausXerces(name);
        for (XMLSize_t i = 0; i < attribute.getLength(); ++i)
            element->attribute[ausXerces(attribute.getQName(i))] = ausXerces(attribute.getValue(i));
        offen_.push_back(element);
    }
    void endElement(const XMLCh*, const XMLCh*, const XMLCh*) override {
        if (!offen_.empty()) offen_.pop_back();
    }
    // The parser may deliver one text in several pieces, hence the append. Text around children is
    // joined: <a>x<b>y</b>z</a> gives a the text "xz".
    void characters(const XMLCh* text, const XMLSize_t laenge) override {
        if (offen_.empty() || laenge == 0) return;
        xc::TranscodeToStr utf8(text, laenge, "UTF-8");
        offen_.back()->text.append(reinterpret_cast<const char*>(utf8.str()), utf8.length());
    }
    // Called through the lexical handler; it also stops a DOCTYPE that the byte search in
    // leseVorlage does not match, such as one in UTF-16.
    void startDTD(const XMLCh*, const XMLCh*, const XMLCh*) override { throw Fehler{}; }
    void error(const xc::SAXParseException&) override { throw Fehler{}; }
    void fatalError(const xc::SAXParseException&) override { throw Fehler{}; }

private:
    Element& wurzel_;
    std::vector<Element*> offen_;
    // Stays true after the root closes and the stack is empty again, which tells a second
    // top-level element from the first.
    bool begonnen_ = false;
};

void initialisiereXerces() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { xc::XMLPlatformUtils::Initialize(); });
}

}  // namespace

// Expects a fresh root, since children and text are appended to it. After false it may hold part
// of a tree and is to be discarded.
bool leseVorlage(const std::string& text, Element& wurzel) {
    if (text.empty() || text.find("<!DOCTYPE") != std::string::npos) return false;
    initialisiereXerces();
    const std::unique_ptr<xc::SAX2XMLReader> parser(xc::XMLReaderFactory::createXMLReader());
    parser->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    parser->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
    parser->setFeature(xc::XMLUni::fgXercesSchema, false);
    parser->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    parser->setFeature(xc::XMLUni::fgXercesSkipDTDValidation, true);
    parser->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    xc::SecurityManager sicherheit;
    sicherheit.setEntityExpansionLimit(100);
    parser->setProperty(xc::XMLUni::fgXercesSecurityManager, &sicherheit);
    VorlagenLeser leser(wurzel);
    parser->setContentHandler(&leser);
    parser->setLexicalHandler(&leser);
    parser->setErrorHandler(&leser);
    xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "druckvorlage");
    try {
        parser->parse(quelle);
    } catch (const VorlagenLeser::ZuTief&) {
        logZeile(4, "Die Druckvorlage ist tiefer als " + std::to_string(VORLAGE_MAX_TIEFE) + " Ebenen verschachtelt");
        return false;
    } catch (...) {
        return false;
    }
    return wurzel.name == "kavoprint";
}

// Looks at direct children only. A missing attribute reads as empty, so an empty `wert` also
// matches a child without `attr`. The pointer leads into the tree and holds while `kinder` is
// unchanged.
const Element* kind(const Element& element, const std::string& name, const std::string& attr, const std::string& wert) {
    for (const Element& k : element.kinder) {
        if (k.name == name && (attr.empty() || k.attr(attr) == wert)) return &k;
    }
    return nullptr;
}

}  // namespace kavo::print2::pdf

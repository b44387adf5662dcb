// The check of a document's declared encoding against the encoding a caller
// expects, as an advanced document handler of Xerces-C.
//
// AbstractXmlDocumentHandler implements every callback of Xerces-C's
// XMLDocumentHandler as doing nothing, so that subclasses override only what
// they need.
//
// XmlEncodingHandler overrides XMLDecl. A declaration that names an encoding
// sets the declared flag. When the caller expects an encoding, the declared
// name is kept (getEncoding) and compared with it, both lower-cased and
// trimmed of blanks, TAB, CR and LF: " utf-8 " accepts "UTF-8". A mismatch
// raises WrongEncodingException:
//   Falsches Encoding der XML-Daten: "ISO-8859-15". Erwartetes Encoding ist "UTF-8"
// Without an expected encoding nothing is compared and getEncoding stays
// "UTF-8" whatever the document declares.
//
// One handler serves one parse on one thread.
#pragma once

#include "util/xml/UnicodeTranscoder.h"

#include <xercesc/framework/XMLDocumentHandler.hpp>

#include <stdexcept>
#include <string>

namespace kavo::util::xml {

class WrongEncodingException : public std::runtime_error {
public:
    explicit WrongEncodingException(const std::string& text) : std::runtime_error(text) {}
};

class AbstractXmlDocumentHandler : public XERCES_CPP_NAMESPACE::XMLDocumentHandler {
public:
    ~AbstractXmlDocumentHandler() override = default;
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const XERCES_CPP_NAMESPACE::XMLElementDecl&, const unsigned int, const bool,
                    const XMLCh* const) override {}
    void endEntityReference(const XERCES_CPP_NAMESPACE::XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    void resetDocument() override {}
    void startDocument() override {}
    void startElement(const XERCES_CPP_NAMESPACE::XMLElementDecl&, const unsigned int, const XMLCh* const,
                      const XERCES_CPP_NAMESPACE::RefVectorOf<XERCES_CPP_NAMESPACE::XMLAttr>&, const XMLSize_t,
                      const bool, const bool) override {}
    void startEntityReference(const XERCES_CPP_NAMESPACE::XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
};

class XmlEncodingHandler : public AbstractXmlDocumentHandler {
public:
    // An empty expected encoding switches the comparison off.
    XmlEncodingHandler(const std::string& expectedEncoding, UnicodeTranscoder nameTranscoder);

    void XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr, const XMLCh* const standaloneStr,
                 const XMLCh* const autoEncodingStr) override;

    std::string getEncoding() const { return encoding_; }
    bool isEncodingDeclared() const { return encodingDeclared_; }

private:
    UnicodeTranscoder nameTranscoder_;
    std::string expectedEncoding_;
    std::string encoding_ = "UTF-8";
    bool encodingDeclared_ = false;
};

}  // namespace kavo::util::xml

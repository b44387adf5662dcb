// A forward-only XML writer that appends to a text owned by its caller.
//
// The writer keeps only what it needs to close start tags lazily, to indent,
// to close elements in the right order and to put namespace prefixes in front
// of names. It never parses or validates names and buffers nothing beyond the
// one pending start tag: every call appends to the target at once, so the
// target holds the whole document after writeEndDocument.
//
//   std::string out;
//   XmlStreamWriter w(out, "UTF-8", true);
//   w.setDefaultNamespace("urn:x");
//   w.writeStartDocument();
//   w.writeStartElement("Root");
//   w.writeTextElement("Name", "a & b");
//   w.writeEndDocument();
//   // <?xml version="1.0" encoding="UTF-8"?>\r\n<Root xmlns="urn:x">\r\n
//   // \t<Name>a &amp; b</Name>\r\n</Root>
//
// Escaping: character data escapes & < > and writes CR as "&#13;" (a reader
// would turn a bare CR into LF); attribute values also the double quote and
// write TAB and LF as character references, so that a reader's
// attribute-value normalisation gives back the same value. A comment gets a
// blank between two dashes and after a last one. Nothing else is escaped;
// the bytes are written as given (the encoding name only goes into the XML
// declaration).
//
// What XML cannot carry is refused before anything of the call is written:
// text, attribute values, comments, CDATA sections and processing-instruction
// data holding a control character other than TAB, LF and CR, or, for the
// encoding "UTF-8", a malformed sequence, a surrogate, U+FFFE or U+FFFF raise
// XmlStreamWriterException "Zeichen, das XML nicht tragen kann, an Position "
// and the byte position. Names, DTD and raw text are not checked.
//
// Contract: the target must outlive the writer; the writer never clears it.
// One writer serves one document and one thread at a time. Failures raise
// XmlStreamWriterException; what was appended before stays in the target and
// the writer stays usable.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>

namespace kavo::util::xml {

class XmlStreamWriterException : public std::runtime_error {
public:
    explicit XmlStreamWriterException(const std::string& text) : std::runtime_error(text) {}
};

class XmlStreamWriter {
public:
    XmlStreamWriter(std::string& target, const std::string& encoding, bool indent);

    XmlStreamWriter(const XmlStreamWriter&) = delete;
    XmlStreamWriter& operator=(const XmlStreamWriter&) = delete;

    // Namespaces. The default namespace is declared automatically on the
    // first start or empty element unless setDefaultNamespaceDeclared(true)
    // says it has been declared elsewhere; one set later is never declared.
    void setDefaultNamespace(const std::string& uri);
    void setDefaultNamespaceDeclared(bool declared);
    // Enters or replaces the prefix for uri; writes nothing.
    void setPrefix(const std::string& prefix, const std::string& uri);

    // The XML declaration with the constructor's encoding name.
    void writeStartDocument();
    void writeStartDocument(const std::string& version);

    // The NS forms take the prefix of the URI (none for the default
    // namespace) and raise "Namensraum nicht gefunden" for an unknown URI.
    void writeStartElement(const std::string& name);
    void writeStartElement(const std::string& prefix, const std::string& name);
    void writeStartElementNS(const std::string& uri, const std::string& name);
    void writeEmptyElement(const std::string& name);
    void writeEmptyElement(const std::string& prefix, const std::string& name);
    void writeEmptyElementNS(const std::string& uri, const std::string& name);

    // Attributes go into the pending start or empty tag; with none pending
    // they raise XmlStreamWriterException and write nothing.
    void writeAttribute(const std::string& name, const std::string& value);
    void writeAttribute(const std::string& prefix, const std::string& name, const std::string& value);
    void writeAttributeNS(const std::string& uri, const std::string& name, const std::string& value);
    void writeDefaultNamespace(const std::string& uri);
    // Declares the prefix on the pending tag; the prefix map stays unchanged.
    void writeNamespace(const std::string& prefix, const std::string& uri);

    void writeCharacters(const std::string& text);
    void writeCharacters(const char* text, std::size_t length);

    // A whole element holding the text; an empty element for an empty text.
    void writeTextElement(const std::string& name, const std::string& text);
    void writeTextElementNS(const std::string& uri, const std::string& name, const std::string& text);
    // Nothing at all for an empty text.
    void writeTextElementIfNotEmpty(const std::string& name, const std::string& text);
    void writeTextElementIfNotEmptyNS(const std::string& uri, const std::string& name, const std::string& text);

    // Raises XmlStreamWriterException when no element is open (after closing
    // a pending tag).
    void writeEndElement();
    // Closes every open element.
    void writeEndDocument();

    void writeProcessingInstruction(const std::string& target, const std::string& data);
    void writeProcessingInstruction(const std::string& target);
    void writeComment(const std::string& text);
    void writeCDATA(const std::string& text);
    void writeDTD(const std::string& text);
    void writeRaw(const std::string& text);
    void writeRaw(const char* text, std::size_t length);

private:
    enum class Pending { None, Empty, Start };

    void append(const char* text, std::size_t length);
    void append(const std::string& text) { append(text.data(), text.size()); }
    void closePendingTag();
    void lineBreak();
    void indentation();
    // The prefix of uri, empty for the default namespace.
    std::string prefixOf(const std::string& uri) const;
    void declareDefaultNamespace();
    void requirePendingTag() const;
    void appendAttribute(const std::string& qualifiedName, const std::string& value);
    void requireXmlText(const char* text, std::size_t length) const;

    std::string encoding_;
    std::string& target_;
    std::deque<std::string> openElements_;
    std::map<std::string, std::string> prefixes_;  // URI -> prefix
    std::string defaultNamespace_;
    bool defaultNamespaceDeclared_ = false;
    Pending pending_ = Pending::None;
    bool indent_;
    bool written_ = false;
    bool breakBeforeEndTag_ = false;
    bool utf8_;
};

}  // namespace kavo::util::xml

#include "util/xml/XmlStreamWriter.h"

#include "util/StringUtil.h"


namespace kavo::util::xml {

namespace {

const char* const kNoCurrentElement =
    "Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist";
const char* const kNoOpenElement =
    "Fehler beim schreiben eines Elementendes: Es gibt kein offenes Element.";
const char* const kNamespaceNotFound = "Namensraum nicht gefunden";

// The replacement of a byte in character data, or null when it stays.
const char* characterEscape(char c) {
    switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        default: return nullptr;
    }
}

// Attribute values also protect the quote, and the three white-space bytes
// that attribute-value normalisation would turn into blanks.
const char* attributeEscape(char c) {
    switch (c) {
        case '"': return "&quot;";
        case '\t': return "&#9;";
        case '\n': return "&#10;";
        case '\r': return "&#13;";
        default: return characterEscape(c);
    }
}

}  // namespace

XmlStreamWriter::XmlStreamWriter(std::string& target, const std::string& encoding, bool indent)
    : encoding_(encoding), target_(target), indent_(indent) {}

void XmlStreamWriter::setDefaultNamespace(const std::string& uri) { defaultNamespace_ = uri; }

void XmlStreamWriter::setDefaultNamespaceDeclared(bool declared) {
    defaultNamespaceDeclared_ = declared;
}

void XmlStreamWriter::setPrefix(const std::string& prefix, const std::string& uri) {
    prefixes_[uri] = prefix;
}

void XmlStreamWriter::append(const char* text, std::size_t length) {
    target_.append(text, length);
    written_ = true;
}

void XmlStreamWriter::closePendingTag() {
    if (pending_ == Pending::Start) {
        append(">", 1);
    } else if (pending_ == Pending::Empty) {
        append("/>", 2);
    }
    pending_ = Pending::None;
}

void XmlStreamWriter::lineBreak() {
    if (indent_ && written_) append("\r\n", 2);
}

void XmlStreamWriter::indentation() {
    if (indent_ && written_) target_.append(openElements_.size(), '\t');
}

std::string XmlStreamWriter::prefixOf(const std::string& uri) const {
    if (uri == defaultNamespace_) return std::string();
    auto it = prefixes_.find(uri);
    if (it == prefixes_.end() || it->second.empty()) {
        throw XmlStreamWriterException(kNamespaceNotFound);
    }
    return it->second;
}

void XmlStreamWriter::declareDefaultNamespace() {
    if (!defaultNamespaceDeclared_ && !defaultNamespace_.empty()) {
        appendAttribute("xmlns", defaultNamespace_);
    }
    defaultNamespaceDeclared_ = true;
}

void XmlStreamWriter::requirePendingTag() const {
    if (pending_ == Pending::None) throw XmlStreamWriterException(kNoCurrentElement);
}

void XmlStreamWriter::appendAttribute(const std::string& qualifiedName, const std::string& value) {
    append(" ", 1);
    append(qualifiedName);
    append("=\"", 2);
    std::size_t i = 0;
    while (i < value.size() && attributeEscape(value[i]) == nullptr) ++i;
    if (i == value.size()) {
        append(value);
    } else {
        std::string escaped(value, 0, i);
        for (; i < value.size(); ++i) {
            const char* e = attributeEscape(value[i]);
            if (e != nullptr) {
                escaped += e;
            } else {
                escaped += value[i];
            }
        }
        append(escaped);
    }
    append("\"", 1);
}

void XmlStreamWriter::writeStartDocument() { writeStartDocument("1.0"); }

void XmlStreamWriter::writeStartDocument(const std::string& version) {
    writeProcessingInstruction("xml", "version=\"" + version + "\" encoding=\"" + encoding_ + "\"");
}

void XmlStreamWriter::writeStartElement(const std::string& name) {
    closePendingTag();
    lineBreak();
    indentation();
    append("<", 1);
    append(name);
    pending_ = Pending::Start;
    openElements_.push_back(name);
    declareDefaultNamespace();
    breakBeforeEndTag_ = false;
}

void XmlStreamWriter::writeStartElement(const std::string& prefix, const std::string& name) {
    writeStartElement(prefix + ":" + name);
}

void XmlStreamWriter::writeStartElementNS(const std::string& uri, const std::string& name) {
    const std::string prefix = prefixOf(uri);
    if (prefix.empty()) {
        writeStartElement(name);
    } else {
        writeStartElement(prefix, name);
    }
}

void XmlStreamWriter::writeEmptyElement(const std::string& name) {
    writeEmptyElement(std::string(), name);
}

void XmlStreamWriter::writeEmptyElement(const std::string& prefix, const std::string& name) {
    closePendingTag();
    lineBreak();
    indentation();
    append("<", 1);
    if (!prefix.empty()) {
        append(prefix);
        append(":", 1);
    }
    append(name);
    declareDefaultNamespace();
    pending_ = Pending::Empty;
    breakBeforeEndTag_ = true;
}

void XmlStreamWriter::writeEmptyElementNS(const std::string& uri, const std::string& name) {
    closePendingTag();
    writeEmptyElement(prefixOf(uri), name);
}

void XmlStreamWriter::writeAttribute(const std::string& name, const std::string& value) {
    requirePendingTag();
    appendAttribute(name, value);
}

void XmlStreamWriter::writeAttribute(const std::string& prefix, const std::string& name,
                                     const std::string& value) {
    requirePendingTag();
    appendAttribute(prefix + ":" + name, value);
}

void XmlStreamWriter::writeAttributeNS(const std::string& uri, const std::string& name,
                                       const std::string& value) {
    requirePendingTag();
    const std::string prefix = prefixOf(uri);
    if (prefix.empty()) {
        appendAttribute(name, value);
    } else {
        appendAttribute(prefix + ":" + name, value);
    }
}

void XmlStreamWriter::writeDefaultNamespace(const std::string& uri) {
    writeAttribute("xmlns", uri);
}

void XmlStreamWriter::writeNamespace(const std::string& prefix, const std::string& uri) {
    writeAttribute("xmlns:" + prefix, uri);
}

void XmlStreamWriter::writeCharacters(const std::string& text) {
    writeCharacters(text.data(), text.size());
}

void XmlStreamWriter::writeCharacters(const char* text, std::size_t length) {
    closePendingTag();
    std::size_t i = 0;
    while (i < length && characterEscape(text[i]) == nullptr) ++i;
    if (i == length) {
        append(text, length);
        return;
    }
    std::string escaped(text, i);
    for (; i < length; ++i) {
        const char* e = characterEscape(text[i]);
        if (e != nullptr) {
            escaped += e;
        } else {
            escaped += text[i];
        }
    }
    append(escaped);
}

void XmlStreamWriter::writeTextElement(const std::string& name, const std::string& text) {
    if (text.empty()) {
        writeEmptyElement(name);
        return;
    }
    writeStartElement(name);
    writeCharacters(text);
    writeEndElement();
}

void XmlStreamWriter::writeTextElementNS(const std::string& uri, const std::string& name,
                                         const std::string& text) {
    if (text.empty()) {
        writeEmptyElementNS(uri, name);
        return;
    }
    writeStartElementNS(uri, name);
    writeCharacters(text);
    writeEndElement();
}

void XmlStreamWriter::writeTextElementIfNotEmpty(const std::string& name,
                                                 const std::string& text) {
    if (!text.empty()) writeTextElement(name, text);
}

void XmlStreamWriter::writeTextElementIfNotEmptyNS(const std::string& uri,
                                                   const std::string& name,
                                                   const std::string& text) {
    if (!text.empty()) writeTextElementNS(uri, name, text);
}

void XmlStreamWriter::writeEndElement() {
    closePendingTag();
    if (openElements_.empty()) throw XmlStreamWriterException(kNoOpenElement);
    const std::string name = openElements_.back();
    openElements_.pop_back();
    if (breakBeforeEndTag_) {
        lineBreak();
        indentation();
    }
    append("</", 2);
    append(name);
    append(">", 1);
    breakBeforeEndTag_ = true;
}

void XmlStreamWriter::writeEndDocument() {
    closePendingTag();
    while (!openElements_.empty()) writeEndElement();
}

void XmlStreamWriter::writeProcessingInstruction(const std::string& target,
                                                 const std::string& data) {
    closePendingTag();
    lineBreak();
    indentation();
    append("<?", 2);
    append(target);
    append(" ", 1);
    if (data.find("?>") == std::string::npos) {
        append(data);
    } else {
        append(substituteAll(data, "?>", "?&gt;"));
    }
    append("?>", 2);
}

void XmlStreamWriter::writeProcessingInstruction(const std::string& target) {
    closePendingTag();
    lineBreak();
    indentation();
    append("<?", 2);
    append(target);
    append("?>", 2);
}

void XmlStreamWriter::writeComment(const std::string& text) {
    closePendingTag();
    append("<!--", 4);
    if (text.find("-->") == std::string::npos) {
        append(text);
    } else {
        append(substituteAll(text, "-->", "--&gt;"));
    }
    append("-->", 3);
}

void XmlStreamWriter::writeCDATA(const std::string& text) {
    closePendingTag();
    append("<![CDATA[", 9);
    std::size_t from = 0;
    for (std::size_t at = text.find("]]>"); at != std::string::npos;
         at = text.find("]]>", from)) {
        // The "]]" ends this section's text and the ">" opens the next one.
        append(text.data() + from, at + 2 - from);
        append("]]><![CDATA[", 12);
        from = at + 2;
    }
    append(text.data() + from, text.size() - from);
    append("]]>", 3);
}

void XmlStreamWriter::writeDTD(const std::string& text) {
    closePendingTag();
    append("<!DOCTYPE ", 10);
    append(text);
    append(">", 1);
}

void XmlStreamWriter::writeRaw(const std::string& text) { writeRaw(text.data(), text.size()); }

void XmlStreamWriter::writeRaw(const char* text, std::size_t length) {
    closePendingTag();
    append(text, length);
}

}  // namespace kavo::util::xml

/*
 * Turns a series of write calls into XML text appended to the caller's string. A start or empty
 * tag stays unclosed after its name is written so that attributes can still follow, and the next
 * call that writes content, markup or an end tag closes it first. Checked text passes
 * requireXmlText before it is appended; character data and attribute values are then escaped byte
 * by byte. The names of open elements form a stack that supplies both the end tags and the
 * indentation depth, while written_ and breakBeforeEndTag_ decide where line breaks go when
 * indenting is on.
 */
#include "util/xml/XmlStreamWriter.h"

#include "util/CharacterTable.h"
#include "util/StringUtil.h"

#include <cstdint>

namespace kavo::util::xml {

namespace {

const char* const NO_CURRENT_ELEMENT = "Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist";
const char* const NO_OPEN_ELEMENT = "Fehler beim schreiben eines Elementendes: Es gibt kein offenes Element.";
const char* const NAMESPACE_NOT_FOUND = "Namensraum nicht gefunden";

const char* const NOT_XML = "Zeichen, das XML nicht tragen kann, an Position ";

// The replacement of a byte in character data, or null when it stays. A CR
// of its own would come back from a reader as LF.
const char* characterEscape(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        // Escaping every ">" also keeps the sequence "]]>" out of character data, where XML
        // forbids it.
        case '>':
            return "&gt;";
        case '\r':
            return "&#13;";
        default:
            return nullptr;
    }
}

// The comparison ignores case, so "utf-8" counts too. Any other name switches the multi-byte
// checks off.
bool isUtf8(const std::string& encoding) {
    const std::string name = toUpper(encoding);
    return name == "UTF-8" || name == "UTF8";
}

// The length of the character of XML that begins at text[i], 0 for none: a
// control character other than TAB, LF and CR, and in UTF-8 also a malformed
// sequence, a surrogate, U+FFFE and U+FFFF. Other encodings are taken byte by
// byte.
std::size_t xmlCharacterLength(const char* text, std::size_t length, std::size_t i, bool utf8) {
    // The cast to unsigned matters: with a signed char, bytes from 0x80 up would be negative and
    // fall into the control character test below. The caller guarantees i < length.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    if (b < 0x20) return b == '\t' || b == '\n' || b == '\r' ? 1 : 0;
    if (b < 0x80 || !utf8) return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // The lead byte fixes the length and gives the top bits of the code point. 0xC0 and 0xC1 could
    // only start overlong forms, and bytes above 0xF4 only values past U+10FFFF, so they end in
    // the refusal with stray continuation bytes.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // it.
    if (length - i < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits. For E2 82 AC the value goes 0x2, 0x82, 0x20AC, and
        // the result is length 3.
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Indexed by sequence length: the lowest code point that needs that many bytes. E0 80 80
    // decodes to 0, which is below 0x800, and so is refused as overlong.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) {
        return 0;
    }
    return n;
}

// Attribute values also protect the quote, and the three white-space bytes
// that attribute-value normalisation would turn into blanks.
const char* attributeEscape(char c) {
    switch (c) {
        case '"':
            return "&quot;";
        case '\t':
            return "&#9;";
        case '\n':
            return "&#10;";
        case '\r':
            return "&#13;";
        default:
            // The markup characters & < > are handled as in character data.
            return characterEscape(c);
    }
}

}  // namespace

// The target is held by reference and may already contain text. Since written_ starts as false,
// the first tag gets no line break even then.
XmlStreamWriter::XmlStreamWriter(std::string& target, const std::string& encoding, bool indent)
    : encoding_(encoding), target_(target), indent_(indent), utf8_(isUtf8(encoding)) {}

// Steps by whole characters, so the reported position is the zero-based offset of the first byte
// of the bad character: "a" followed by byte 0x01 reports 1. Callers run it ahead of their own
// appends, which keeps a refused text from leaving half a construct in the target.
void XmlStreamWriter::requireXmlText(const char* text, std::size_t length) const {
    for (std::size_t i = 0; i < length;) {
        const std::size_t n = xmlCharacterLength(text, length, i, utf8_);
        if (n == 0) throw XmlStreamWriterException(NOT_XML + std::to_string(i));
        i += n;
    }
}

void XmlStreamWriter::setDefaultNamespace(const std::string& uri) { defaultNamespace_ = uri; }

void XmlStreamWriter::setDefaultNamespaceDeclared(bool declared) { defaultNamespaceDeclared_ = declared; }

void XmlStreamWriter::setPrefix(const std::string& prefix, const std::string& uri) { prefixes_[uri] = prefix; }

// All output except the tabs of indentation() passes through here, which keeps written_ correct.
// Even an empty text sets the flag.
void XmlStreamWriter::append(const char* text, std::size_t length) {
    target_.append(text, length);
    written_ = true;
}

// Does nothing when no tag is pending, so methods built on one another may each call it.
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
    // One tab per open element. An element must therefore be indented before its name is pushed
    // and its end tag after the name is popped, or the two would not line up.
    if (indent_ && written_) target_.append(openElements_.size(), '\t');
}

// The default namespace is tested first and wins over a prefix entered for the same URI. An entry
// with an empty prefix counts as not found.
std::string XmlStreamWriter::prefixOf(const std::string& uri) const {
    if (uri == defaultNamespace_) return std::string();
    auto it = prefixes_.find(uri);
    if (it == prefixes_.end() || it->second.empty()) {
        throw XmlStreamWriterException(NAMESPACE_NOT_FOUND);
    }
    return it->second;
}

void XmlStreamWriter::declareDefaultNamespace() {
    if (!defaultNamespaceDeclared_ && !defaultNamespace_.empty()) {
        appendAttribute("xmlns", defaultNamespace_);
    }
    // Set even when there was no default namespace to declare, so only the first element ever gets
    // the automatic declaration.
    defaultNamespaceDeclared_ = true;
}

void XmlStreamWriter::requirePendingTag() const {
    if (pending_ == Pending::None) throw XmlStreamWriterException(NO_CURRENT_ELEMENT);
}

// Does not look at pending_ itself: callers either check it or have just written the tag name. The
// qualified name goes out unchecked.
void XmlStreamWriter::appendAttribute(const std::string& qualifiedName, const std::string& value) {
    requireXmlText(value.data(), value.size());
    append(" ", 1);
    append(qualifiedName);
    append("=\"", 2);
    // Looks for the first byte that needs escaping, so that the common value without one is
    // appended directly and no copy is built. For a"b the scan stops at 1, "a" is copied, and the
    // loop adds &quot; and b.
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
    // The XML declaration has the form of a processing instruction, so that writer is reused. Call
    // this before any other output, since XML allows the declaration only at the very start.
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
    // No child element yet, so an end tag coming next stays on the same line, as in
    // <Name>a</Name>.
    breakBeforeEndTag_ = false;
}

void XmlStreamWriter::writeStartElement(const std::string& prefix, const std::string& name) {
    // The joined name is what gets pushed on the stack, so the end tag repeats the prefix.
    writeStartElement(prefix + ":" + name);
}

void XmlStreamWriter::writeStartElementNS(const std::string& uri, const std::string& name) {
    // Looked up before anything is written: an unknown URI raises with the target and the pending
    // tag unchanged.
    const std::string prefix = prefixOf(uri);
    if (prefix.empty()) {
        writeStartElement(name);
    } else {
        writeStartElement(prefix, name);
    }
}

void XmlStreamWriter::writeEmptyElement(const std::string& name) { writeEmptyElement(std::string(), name); }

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
    // The element is not pushed on the stack. It takes attributes while pending, is closed with
    // "/>" and must not be ended with writeEndElement.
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

void XmlStreamWriter::writeAttribute(const std::string& prefix, const std::string& name, const std::string& value) {
    requirePendingTag();
    appendAttribute(prefix + ":" + name, value);
}

void XmlStreamWriter::writeAttributeNS(const std::string& uri, const std::string& name, const std::string& value) {
    requirePendingTag();
    const std::string prefix = prefixOf(uri);
    if (prefix.empty()) {
        appendAttribute(name, value);
    } else {
        appendAttribute(prefix + ":" + name, value);
    }
}

void XmlStreamWriter::writeDefaultNamespace(const std::string& uri) { writeAttribute("xmlns", uri); }

void XmlStreamWriter::writeNamespace(const std::string& prefix, const std::string& uri) {
    writeAttribute("xmlns:" + prefix, uri);
}

void XmlStreamWriter::writeCharacters(const std::string& text) { writeCharacters(text.data(), text.size()); }

void XmlStreamWriter::writeCharacters(const char* text, std::size_t length) {
    // Checked before the pending tag is closed, so after a refusal attributes can still be added
    // to that tag.
    requireXmlText(text, length);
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
    // writeCharacters checks the text again, but by then the start tag would be in the target and
    // the element open. Checking here first keeps both unchanged on a refusal.
    requireXmlText(text.data(), text.size());
    if (text.empty()) {
        writeEmptyElement(name);
        return;
    }
    writeStartElement(name);
    writeCharacters(text);
    writeEndElement();
}

void XmlStreamWriter::writeTextElementNS(const std::string& uri, const std::string& name, const std::string& text) {
    requireXmlText(text.data(), text.size());
    if (text.empty()) {
        writeEmptyElementNS(uri, name);
        return;
    }
    writeStartElementNS(uri, name);
    writeCharacters(text);
    writeEndElement();
}

void XmlStreamWriter::writeTextElementIfNotEmpty(const std::string& name, const std::string& text) {
    if (!text.empty()) writeTextElement(name, text);
}

void XmlStreamWriter::writeTextElementIfNotEmptyNS(const std::string& uri, const std::string& name,
                                                   const std::string& text) {
    if (!text.empty()) writeTextElementNS(uri, name, text);
}

void XmlStreamWriter::writeEndElement() {
    closePendingTag();
    if (openElements_.empty()) throw XmlStreamWriterException(NO_OPEN_ELEMENT);
    // A copy, because pop_back destroys the stored name before the end tag is written.
    const std::string name = openElements_.back();
    openElements_.pop_back();
    if (breakBeforeEndTag_) {
        lineBreak();
        indentation();
    }
    append("</", 2);
    append(name);
    append(">", 1);
    // The parent now has a child element, so its own end tag goes on a new line.
    breakBeforeEndTag_ = true;
}

void XmlStreamWriter::writeEndDocument() {
    // Needed for an empty element at top level: the stack is empty then, and the loop would not
    // close its tag.
    closePendingTag();
    while (!openElements_.empty()) writeEndElement();
}

void XmlStreamWriter::writeProcessingInstruction(const std::string& target, const std::string& data) {
    requireXmlText(data.data(), data.size());
    closePendingTag();
    lineBreak();
    indentation();
    append("<?", 2);
    append(target);
    append(" ", 1);
    if (data.find("?>") == std::string::npos) {
        append(data);
    } else {
        // A "?>" inside the data would end the instruction early.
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

// A comment may hold neither "--" nor end in "-": a blank goes between two
// dashes and after a last one.
void XmlStreamWriter::writeComment(const std::string& text) {
    requireXmlText(text.data(), text.size());
    closePendingTag();
    append("<!--", 4);
    if (text.find('-') == std::string::npos) {
        append(text);
    } else {
        std::string broken;
        for (char c : text) {
            if (c == '-' && !broken.empty() && broken.back() == '-') broken += ' ';
            broken += c;
        }
        // The text holds at least one dash here, so broken is not empty. "a--b-" becomes "a- -b-
        // ".
        if (broken.back() == '-') broken += ' ';
        append(broken);
    }
    append("-->", 3);
}

void XmlStreamWriter::writeCDATA(const std::string& text) {
    requireXmlText(text.data(), text.size());
    closePendingTag();
    append("<![CDATA[", 9);
    std::size_t from = 0;
    for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", from)) {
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

// Closing the pending tag puts the fragment inside the current element. Tags within the fragment
// do not reach the stack, so it must close whatever it opens.
void XmlStreamWriter::writeRaw(const char* text, std::size_t length) {
    closePendingTag();
    append(text, length);
}

}  // namespace kavo::util::xml

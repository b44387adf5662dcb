/*
 * Runs call sequences on the stream writer and compares everything that lands in the target
 * string, failures included. The writer appends to a string the caller owns and leaves a start tag
 * open until the next content or end call, so attributes can still be added; many expected texts
 * depend on that moment. After a failure the tests look at the target as well as at the exception
 * text, since the writer must stay usable. The last tests feed the output to Xerces and to the
 * project's own reader to show that escaped white space comes back unchanged.
 */
#include "util/xml/XercesInit.h"
#include "util/xml/XmlReader.h"
#include "util/xml/XmlStreamWriter.h"

#include <gtest/gtest.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>

#include <functional>
#include <memory>
#include <string>

using kavo::util::xml::XmlStreamWriter;
using kavo::util::xml::XmlStreamWriterException;

namespace {

// Holds no line break: the CR LF behind it in the indented results comes from the writer's
// indentation.
const char* const DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Runs the calls on a fresh writer and returns the whole target.
std::string written(bool indent, const std::function<void(XmlStreamWriter&)>& calls) {
    // Declared before the writer, which appends to it, so that it outlives the writer.
    std::string out;
    XmlStreamWriter w(out, "UTF-8", indent);
    calls(w);
    return out;
}

// The exception's text, or "no exception".
std::string failure(const std::function<void()>& call) {
    // Just the writer's own exception type is turned into text; any other type leaves this
    // function and fails the test.
    try {
        call();
    } catch (const XmlStreamWriterException& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(XmlStreamWriterDocument, DeclarationNamespaceAndIndentation) {
    auto calls = [](XmlStreamWriter& w) {
        // Stored first and written as xmlns on the first element, so it has to be set before Root
        // is started.
        w.setDefaultNamespace("http://example.org/ns");
        w.writeStartDocument();
        w.writeStartElement("Root");
        w.writeTextElement("Kind", "a<b");
        w.writeEmptyElement("Leer");
        // Closes whatever is still open: the pending Leer with "/>", then Root.
        w.writeEndDocument();
    };
    EXPECT_EQ(std::string(DECL) +
                  "\r\n<Root xmlns=\"http://example.org/ns\">"
                  "\r\n\t<Kind>a&lt;b</Kind>"
                  "\r\n\t<Leer/>"
                  "\r\n</Root>",
              written(true, calls));
    EXPECT_EQ(std::string(DECL) + "<Root xmlns=\"http://example.org/ns\"><Kind>a&lt;b</Kind><Leer/></Root>",
              written(false, calls));
}

TEST(XmlStreamWriterDocument, ThreeLevelsAndEndTagPlacement) {
    // One tab per level. An end tag gets its own line if its element had child elements, as B and
    // A do; C with text and D with nothing keep theirs on the line of the start tag.
    EXPECT_EQ(
        "<A>"
        "\r\n\t<B>"
        "\r\n\t\t<C>x</C>"
        "\r\n\t\t<D></D>"
        "\r\n\t</B>"
        "\r\n\t<E/>"
        "\r\n</A>",
        written(true, [](XmlStreamWriter& w) {
            w.writeStartElement("A");
            w.writeStartElement("B");
            w.writeStartElement("C");
            w.writeCharacters("x");
            w.writeEndElement();
            w.writeStartElement("D");
            w.writeEndElement();
            w.writeEndElement();
            w.writeEmptyElement("E");
            w.writeEndDocument();
        }));
}

TEST(XmlStreamWriterDocument, SmallCases) {
    struct Case {
        const char* label;
        bool indent;
        std::function<void(XmlStreamWriter&)> calls;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing", true, [](XmlStreamWriter& w) { w.writeEndDocument(); }, ""},
        {"start and end stay on one line", true,
         [](XmlStreamWriter& w) {
             w.writeStartElement("A");
             w.writeEndElement();
         },
         "<A></A>"},
        {"empty text gives an empty element", true, [](XmlStreamWriter& w) { w.writeTextElement("A", ""); }, "<A"},
        {"empty text closed by the end of the document", true,
         [](XmlStreamWriter& w) {
             // An empty text makes an empty element whose tag stays pending: the target holds "<A"
             // until the next call adds "/>". The case before this one stops at that point.
             w.writeTextElement("A", "");
             w.writeEndDocument();
         },
         "<A/>"},
        {"if-not-empty with an empty text writes nothing", true,
         [](XmlStreamWriter& w) {
             w.writeStartElement("R");
             // Leaves out the element altogether, so B is the first child and R gets no stray line
             // break.
             w.writeTextElementIfNotEmpty("A", "");
             w.writeTextElementIfNotEmpty("B", "b");
             w.writeEndDocument();
         },
         "<R>\r\n\t<B>b</B>\r\n</R>"},
        {"character data keeps quotes and escapes three bytes", false,
         [](XmlStreamWriter& w) {
             w.writeStartElement("A");
             w.writeCharacters("\"'&<>\t\xC3\xA4");
             w.writeEndDocument();
         },
         "<A>\"'&amp;&lt;&gt;\t\xC3\xA4</A>"},
        {"character data by pointer and length", false,
         [](XmlStreamWriter& w) {
             w.writeStartElement("A");
             // The length counts input bytes before escaping: 3 takes "a&b", which grows to
             // "a&amp;b".
             w.writeCharacters("a&bXYZ", 3);
             w.writeEndDocument();
         },
         "<A>a&amp;b</A>"},
        {"attribute escaping, apostrophe unchanged", false,
         [](XmlStreamWriter& w) {
             w.writeEmptyElement("A");
             w.writeAttribute("v", "\"x\" & 'y' <z>");
             w.writeEndDocument();
         },
         "<A v=\"&quot;x&quot; &amp; 'y' &lt;z&gt;\"/>"},
        {"attribute TAB LF CR as character references", false,
         [](XmlStreamWriter& w) {
             w.writeEmptyElement("A");
             // A parser turns literal white space in an attribute into blanks, so all three
             // characters are written as references. The CR LF pair becomes two references, one
             // for each character.
             w.writeAttribute("v", "a\tb\nc\r\nd");
             w.writeEndDocument();
         },
         "<A v=\"a&#9;b&#10;c&#13;&#10;d\"/>"},
        {"prefixed forms and namespace declarations", false,
         [](XmlStreamWriter& w) {
             w.writeStartElement("p", "A");
             w.writeNamespace("p", "urn:p&q");
             // Goes out at once as an attribute of the open tag, unlike setDefaultNamespace, which
             // is kept for the first element.
             w.writeDefaultNamespace("urn:d");
             w.writeAttribute("p", "at", "1");
             // An empty prefix writes the bare name, without a colon.
             w.writeEmptyElement("", "B");
             w.writeEmptyElement("p", "C");
             w.writeEndDocument();
         },
         "<p:A xmlns:p=\"urn:p&amp;q\" xmlns=\"urn:d\" p:at=\"1\"><B/><p:C/></p:A>"},
        {"NS forms with prefix map and default namespace", true,
         [](XmlStreamWriter& w) {
             w.setDefaultNamespace("urn:d");
             w.setPrefix("q", "urn:q");
             // The URI is looked up and replaced by its prefix: "urn:q" gives "q:", the default
             // namespace gives none. The xmlns attribute is written here although A itself is
             // prefixed, because B and F below rely on it.
             w.writeStartElementNS("urn:q", "A");
             w.writeAttributeNS("urn:q", "x", "1");
             w.writeAttributeNS("urn:d", "y", "2");
             w.writeTextElementNS("urn:d", "B", "t");
             w.writeTextElementNS("urn:q", "C", "");
             w.writeTextElementIfNotEmptyNS("urn:q", "D", "");
             w.writeTextElementIfNotEmptyNS("urn:q", "E", "e");
             w.writeEmptyElementNS("urn:d", "F");
             w.writeEndDocument();
         },
         "<q:A xmlns=\"urn:d\" q:x=\"1\" y=\"2\">\r\n\t<B>t</B>\r\n\t<q:C/>"
         "\r\n\t<q:E>e</q:E>\r\n\t<F/>\r\n</q:A>"},
        {"setPrefix replaces the prefix of a URI", false,
         [](XmlStreamWriter& w) {
             w.setPrefix("a", "urn:x");
             // Prefixes are kept per URI, so the second call overwrites "a" and the element
             // becomes b:E.
             w.setPrefix("b", "urn:x");
             w.writeStartElementNS("urn:x", "E");
             w.writeEndDocument();
         },
         "<b:E></b:E>"},
        {"declared elsewhere: no xmlns attribute", false,
         [](XmlStreamWriter& w) {
             w.setDefaultNamespace("urn:d");
             // Suppresses the xmlns attribute while the lookup still resolves "urn:d" to no
             // prefix. It suits output that is placed inside an element which already declares the
             // namespace.
             w.setDefaultNamespaceDeclared(true);
             w.writeStartElementNS("urn:d", "A");
             w.writeEndDocument();
         },
         "<A></A>"},
        {"default namespace on the first empty element", false,
         [](XmlStreamWriter& w) {
             w.setDefaultNamespace("urn:d");
             w.writeEmptyElement("A");
             // The declaration is written once. B is a second top-level element, not a child of A,
             // and so comes without it.
             w.writeEmptyElement("B");
             w.writeEndDocument();
         },
         "<A xmlns=\"urn:d\"/><B/>"},
        {"default namespace set after the first element is never declared", false,
         [](XmlStreamWriter& w) {
             w.writeStartElement("A");
             w.setDefaultNamespace("urn:late");
             w.writeStartElementNS("urn:late", "B");
             w.writeEndDocument();
         },
         "<A><B></B></A>"},
        {"other version, processing instructions", true,
         [](XmlStreamWriter& w) {
             w.writeStartDocument("1.1");
             w.writeStartElement("A");
             // The ">" is escaped so that "?>" in the data cannot end the instruction early:
             // "a?>b" becomes "a?&gt;b". Instructions go on their own line but do not count as
             // child elements, so the end tag follows without a break.
             w.writeProcessingInstruction("pi", "a?>b");
             w.writeProcessingInstruction("solo");
             w.writeEndDocument();
         },
         "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\r\n<A>\r\n\t<?pi a?&gt;b?>"
         "\r\n\t<?solo?></A>"},
        {"comment, DTD, raw: no line break", true,
         [](XmlStreamWriter& w) {
             w.writeDTD("A SYSTEM \"a.dtd\"");
             w.writeStartElement("A");
             w.writeComment("x-->y");
             w.writeComment("plain");
             // Raw text goes out unescaped, but it still closes a pending start tag first, as
             // other content does. With a length, as in the next call, just that many bytes are
             // taken: "12".
             w.writeRaw("<raw&>");
             w.writeRaw("12345", 2);
             w.writeEndDocument();
         },
         "<!DOCTYPE A SYSTEM \"a.dtd\">\r\n<A><!--x- ->y--><!--plain--><raw&>12</A>"},
        // former fault: "--" and a last "-" went into the comment as they
        // stood, and the document was not well-formed
        {"comments never hold two dashes or end in one", false,
         [](XmlStreamWriter& w) {
             w.writeStartElement("A");
             // A blank goes in after a dash that is followed by another dash or by the end of the
             // text: "a--b" becomes "a- -b", "---" becomes "- - - " and "-" becomes "- ". A dash
             // between other characters, as in "a-b-", stays as it is.
             w.writeComment("a--b");
             w.writeComment("---");
             w.writeComment("-");
             w.writeComment("a-b-");
             w.writeEndDocument();
         },
         "<A><!--a- -b--><!--- - - --><!--- --><!--a-b- --></A>"},
        // former fault: a CR in text came back from a reader as LF
        {"CR in text as a reference", false, [](XmlStreamWriter& w) { w.writeTextElement("A", "a\r\nb\tc\nd"); },
         "<A>a&#13;\nb\tc\nd</A>"},
        {"CDATA split at every ]]>", false,
         [](XmlStreamWriter& w) {
             w.writeStartElement("A");
             // A section cannot contain "]]>", so it is closed between "]]" and ">" and a new one
             // opened: "a]]>b" becomes "a]]" in one section and ">b" in the next. A reader that
             // joins them gets the original text. Each call opens a section of its own.
             w.writeCDATA("a]]>b]]>");
             w.writeCDATA("<&>");
             w.writeEndDocument();
         },
         "<A><![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]><![CDATA[<&>]]></A>"},
        {"attributes after an empty element", false,
         [](XmlStreamWriter& w) {
             w.writeStartElement("R");
             w.writeEmptyElement("A");
             // The empty element is still pending, so the attribute goes to A. The text that
             // follows closes A with "/>" and belongs to R.
             w.writeAttribute("k", "v");
             w.writeCharacters("t");
             w.writeEndDocument();
         },
         "<R><A k=\"v\"/>t</R>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, written(c.indent, c.calls));
    }
}

// Former fault: control characters, U+FFFE and bytes that are no UTF-8 went
// through, and one of them made the whole document unreadable.
TEST(XmlStreamWriterFailure, WhatXmlCannotCarryIsRefusedBeforeAnythingIsWritten) {
    // Each entry hides a different call behind one signature, so every text below is tried in all
    // five places.
    const std::function<void(XmlStreamWriter&, const std::string&)> writes[] = {
        [](XmlStreamWriter& w, const std::string& t) { w.writeCharacters(t); },
        [](XmlStreamWriter& w, const std::string& t) { w.writeAttribute("k", t); },
        [](XmlStreamWriter& w, const std::string& t) { w.writeComment(t); },
        [](XmlStreamWriter& w, const std::string& t) { w.writeCDATA(t); },
        [](XmlStreamWriter& w, const std::string& t) { w.writeProcessingInstruction("pi", t); },
    };
    struct Case {
        std::string text;
        // Byte offset, counted from 0, of the first byte of the offending sequence; for a cut or
        // over-long sequence that is its lead byte.
        std::size_t position;  // std::string::npos: accepted
    };
    // The first text needs its explicit length, because a constructor from a plain literal would
    // stop at the zero byte. The last one mixes sequences of two, three and four bytes with the
    // permitted white space, and includes U+FFFD, the direct neighbour of the refused U+FFFE.
    const Case cases[] = {
        {std::string("a\0b", 3), 1},
        {"ab\x01", 2},
        {"\x1F", 0},
        {"\x7F is allowed, \x0B is not", 14},
        {"x\xEF\xBF\xBE", 1},  // U+FFFE
        {"\xEF\xBF\xBF", 0},   // U+FFFF
        {"\xFF", 0},
        {"ok \xC3", 3},           // cut sequence
        {"\xC3\x28", 0},          // bad continuation
        {"\xC0\xAF", 0},          // over-long
        {"\xE0\x80\xAF", 0},      // over-long
        {"\xED\xA0\x80", 0},      // surrogate
        {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
        {"\xC3\xA4\xE2\x82\xAC\xEF\xBF\xBD\xF0\x9F\x98\x80 \t\n\r", std::string::npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (std::size_t k = 0; k < std::size(writes); ++k) {
            SCOPED_TRACE(k);
            std::string out;
            XmlStreamWriter w(out, "UTF-8", false);
            w.writeStartElement("A");
            // This is "<A" with the tag still open. Comparing against it later proves that a
            // refused call did not even write the closing ">".
            const std::string before = out;
            const std::string text = failure([&] { writes[k](w, c.text); });
            if (c.position == std::string::npos) {
                EXPECT_EQ("no exception", text);
                // An accepted text has changed the target, so the checks for a refusal do not
                // apply.
                continue;
            }
            EXPECT_EQ("Zeichen, das XML nicht tragen kann, an Position " + std::to_string(c.position), text);
            EXPECT_EQ(before, out);
            // still usable
            w.writeEndDocument();
            EXPECT_EQ("<A></A>", out);
        }
    }
    // Another encoding is taken byte by byte: only the control bytes are
    // refused.
    std::string latin;
    XmlStreamWriter w(latin, "ISO-8859-15", false);
    // These two bytes would be refused as broken UTF-8, but pass here unchanged because the writer
    // does not convert them.
    w.writeTextElement("A", "\xE4\xFF");
    EXPECT_EQ("<A>\xE4\xFF</A>", latin);
    EXPECT_EQ("Zeichen, das XML nicht tragen kann, an Position 1",
              failure([&] { w.writeTextElement("B", "\xE4\x01"); }));
    // The text is checked before the start tag is written, so no "<B" is left behind.
    EXPECT_EQ("<A>\xE4\xFF</A>", latin);
}

TEST(XmlStreamWriterDocument, AppendsToExistingTarget) {
    std::string out = "vorher|";
    XmlStreamWriter w(out, "ISO-8859-15", true);
    // The encoding name given to the constructor is repeated in the declaration.
    w.writeStartDocument();
    w.writeEmptyElement("A");
    w.writeEndDocument();
    // Something was in the target already, but the writer's own first output
    // still comes without a line break.
    EXPECT_EQ("vorher|<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<A/>", out);
}

TEST(XmlStreamWriterFailure, TextsAndStateAfterwards) {
    std::string out;
    // One writer serves the whole test, so each expected text builds on the calls before it;
    // moving a step changes the ones that follow.
    XmlStreamWriter w(out, "UTF-8", false);

    EXPECT_EQ("Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist",
              failure([&] { w.writeAttribute("a", "1"); }));
    EXPECT_EQ("", out);

    w.writeStartElement("A");
    w.writeCharacters("t");
    // The text closed the tag.
    EXPECT_EQ("Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist",
              failure([&] { w.writeAttribute("a", "1"); }));
    // The URI is unknown too, yet the message is about the missing element: the open tag is
    // checked before the namespace.
    EXPECT_EQ("Kann Attribut nicht schreiben, weil kein aktuelles Element vorhanden ist",
              failure([&] { w.writeAttributeNS("urn:none", "a", "1"); }));

    // Here the lookup comes before any output, so the target stays the same.
    EXPECT_EQ("Namensraum nicht gefunden", failure([&] { w.writeStartElementNS("urn:none", "B"); }));
    EXPECT_EQ("<A>t", out);
    // A URI mapped to an empty prefix counts as not found; just the default namespace may resolve
    // to no prefix.
    w.setPrefix("", "urn:empty");
    EXPECT_EQ("Namensraum nicht gefunden", failure([&] { w.writeTextElementNS("urn:empty", "B", "x"); }));
    EXPECT_EQ("<A>t", out);

    w.writeStartElement("B");
    // With the tag of B open the first check passes and the lookup is what fails. The tag stays
    // open.
    EXPECT_EQ("Namensraum nicht gefunden", failure([&] { w.writeAttributeNS("urn:none", "a", "1"); }));
    EXPECT_EQ("<A>t<B", out);
    // The empty-element form closes the pending tag before the lookup fails.
    EXPECT_EQ("Namensraum nicht gefunden", failure([&] { w.writeEmptyElementNS("urn:none", "C"); }));
    EXPECT_EQ("<A>t<B>", out);

    w.writeEmptyElement("C");
    // Ends C, B and A. The writer accepts more top-level elements afterwards, which the next steps
    // use.
    w.writeEndDocument();
    EXPECT_EQ("<A>t<B><C/></B></A>", out);

    w.writeEmptyElement("D");
    // An empty element does not count as open. The call first completes the pending "<D" with "/>"
    // and then finds nothing to end, so the target has changed although it throws.
    EXPECT_EQ("Fehler beim schreiben eines Elementendes: Es gibt kein offenes Element.",
              failure([&] { w.writeEndElement(); }));
    EXPECT_EQ("<A>t<B><C/></B></A><D/>", out);

    // Still usable.
    w.writeTextElement("E", "e");
    EXPECT_EQ("<A>t<B><C/></B></A><D/><E>e</E>", out);
}

TEST(XmlStreamWriterFailure, PrefixForUnknownUriAfterSetPrefix) {
    std::string out;
    XmlStreamWriter w(out, "UTF-8", false);
    EXPECT_EQ("Namensraum nicht gefunden", failure([&] { w.writeStartElementNS("urn:a", "X"); }));
    // A failed lookup leaves nothing behind: once the prefix is known, the same call works, and
    // the output starts with its element.
    w.setPrefix("a", "urn:a");
    w.writeStartElementNS("urn:a", "X");
    w.writeEndElement();
    EXPECT_EQ("<a:X></a:X>", out);
}

namespace {

// The value of attribute "v" of the first element, as a conforming parser
// reports it after attribute-value normalisation.
class FirstAttribute : public xercesc::DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const xercesc::Attributes& attrs) override {
        // Later elements must not overwrite the first one's value.
        if (found) return;
        // Returns null if there is no such attribute; value then stays empty, but found is set all
        // the same. The u"" literal relies on XMLCh being char16_t.
        const XMLCh* v = attrs.getValue(u"v");
        // Copied because the parser's buffer is not guaranteed to last beyond the callback.
        if (v != nullptr) value = std::u16string(v);
        found = true;
    }
    bool found = false;
    std::u16string value;
};

std::u16string parsedAttribute(const std::string& doc) {
    // Xerces has to be initialised before the factory is used.
    kavo::util::xml::ensureXercesInitialized();
    // The factory hands ownership to the caller, hence the unique_ptr.
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    FirstAttribute handler;
    // The reader keeps a plain pointer and does not own the handler, which must live until parse
    // has returned.
    reader->setContentHandler(&handler);
    // False means that the source does not take over the bytes: doc keeps them and must outlive
    // the parse. The size is in bytes, and "doc" is just a name for the source.
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "doc", false);
    reader->parse(source);
    return handler.value;
}

}  // namespace

TEST(XmlStreamWriterRoundTrip, AttributeWhiteSpaceSurvivesAParser) {
    std::string out;
    XmlStreamWriter w(out, "UTF-8", true);
    w.writeStartDocument();
    w.writeEmptyElement("A");
    w.writeAttribute("v", "a\tb\nc\r\nd \"&<>'");
    w.writeEndDocument();
    // Character references are exempt from attribute normalisation, so each white space character
    // returns as it was, CR LF included.
    EXPECT_EQ(u"a\tb\nc\r\nd \"&<>'", parsedAttribute(out));
    // Written as they are, they would have come back as blanks (CR LF as one).
    EXPECT_EQ(u"a b c d", parsedAttribute("<A v=\"a\tb\nc\r\nd\"/>"));
}

// Former faults: a CR in text came back as LF, and our own reader refused the
// references the writer writes for TAB, LF and CR.
TEST(XmlStreamWriterRoundTrip, TextAndAttributesSurviveOurOwnReader) {
    // Contains CR LF as well as a lone CR. In text just the CR needs a reference, because a parser
    // would turn it into LF; in the attribute TAB and LF need one too.
    const std::string value = "a\tb\nc\r\nd\re \"&<>' \xC3\xA4";
    std::string out;
    XmlStreamWriter w(out, "UTF-8", true);
    w.writeStartDocument();
    w.writeStartElement("A");
    // Has to come before the text element, which closes the start tag of A.
    w.writeAttribute("v", value);
    w.writeTextElement("T", value);
    w.writeEndDocument();
    // "@v" addresses the attribute and the path below it the element's text, so both ways of
    // escaping are read back from one document.
    EXPECT_EQ(value, kavo::util::xml::readXmlValue(out, "A/@v"));
    EXPECT_EQ(value, kavo::util::xml::readXmlValue(out, "A/T"));
}

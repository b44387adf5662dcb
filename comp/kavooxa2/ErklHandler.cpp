/*
 * Fills an OXAErklDaten from the events of a Xerces SAX2 parse. startElement walks down the
 * envelope level by level; each level is an Ebene with an inside flag and a count, both kept by
 * enterElement. Attributes are read at the start tag, while text is collected by characters and
 * used at the end tag. endElement records offset and name, endEnvelopeElement leaves a level and
 * endTextElement passes a text to its setter, so both need endElement to have run before them.
 * storeFeld turns the texts gathered for one field into a stored value. Structural errors throw a
 * ReaderException and end the parse.
 */
#include "kavooxa2/ErklHandler.h"

#include <climits>
#include <iterator>
#include <stdexcept>
#include <typeinfo>

#include <boost/any.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "kavooxa2/ErklVokabular.h"
#include "kavooxa2/HostLogging.h"
#include "util/Conversion.h"
#include "util/xml/XmlReader.h"

namespace kavo::oxa2 {

namespace v = vokabular;
namespace iface = kavo::plugin2::iface;
using XERCES_CPP_NAMESPACE::SAXParseException;

namespace {

constexpr int PROGRESS_PHASE_LESEN = iface::PROGRESS_PHASE_READ;
constexpr int FELDER_JE_FORTSCHRITT = 128;

std::string zeileSpalte(XMLFileLoc zeile, XMLFileLoc spalte) {
    return "Zeile " + util::toString<unsigned long long>(zeile) + " (Spalte " +
           util::toString<unsigned long long>(spalte) + ")";
}

}  // namespace

// The declaration, the reader and the progress object are borrowed and must outlive the handler.
// progress may be null, but xmlReader may not, because each start and end tag asks it for the
// offset. textLength serves only as the total in progress reports.
ErklHandler::ErklHandler(OXAErklDaten& daten, int textLength, iface::IProgressReporter* progress,
                         XERCES_CPP_NAMESPACE::SAX2XMLReader* xmlReader)
    : errorCode_(0),
      dataStart_(0),
      dataEnd_(0),
      metadaten_(nullptr),
      erklDaten_(daten),
      textLength_(textLength),
      progress_(progress),
      xmlReader_(xmlReader),
      transcoder_(util::xml::ENCODING_UTF8),
      locator_(nullptr),
      startOffset_(0),
      previousStartOffset_(0),
      endOffset_(0),
      previousEndOffset_(0) {}

ErklHandler::~ErklHandler() {}

std::string ErklHandler::position() const {
    // Until a locator is set, messages carry "Zeile 0 (Spalte 0)".
    if (locator_ == nullptr) return zeileSpalte(0, 0);
    return zeileSpalte(locator_->getLineNumber(), locator_->getColumnNumber());
}

std::string ErklHandler::transcode(const XMLCh* chars, int length) {
    std::string text;
    transcodeInto(text, chars, length);
    return text;
}

// Converts UTF-16 to UTF-8. A negative length means that chars ends with a zero unit; otherwise
// exactly length units are read and no terminator is needed. With anhaengen the existing text of
// target stays in front, which characters relies on because the parser may deliver one text in
// several pieces.
void ErklHandler::transcodeInto(std::string& target, const XMLCh* chars, int length, bool anhaengen) {
    if (!anhaengen) target.clear();
    if (length < 0) {
        // A short ASCII name or value (nearly every one) in one pass.
        char kurz[32];
        std::size_t n = 0;
        // The loop stops at the terminator, at the first unit outside ASCII or after 32 units.
        // Reading chars[n] afterwards stays within the text even for n = 32, since none of the
        // units before it was the terminator. If the text goes on, nothing has been appended yet
        // and the general loop starts again from the beginning.
        while (n < sizeof kurz && chars[n] != 0 && chars[n] < 0x80) {
            kurz[n] = static_cast<char>(chars[n]);
            ++n;
        }
        if (chars[n] == 0) {
            target.append(kurz, n);
            return;
        }
    }
    const XMLCh* const ende =
        chars + (length < 0 ? XERCES_CPP_NAMESPACE::XMLString::stringLen(chars) : static_cast<XMLSize_t>(length));
    // Names, numbers and most values are ASCII, the rest nearly always
    // whole characters: encoded here through a buffer on the stack, so that
    // the target only ever grows by appending. A unit that belongs to no
    // character (a lone surrogate) leaves the whole text to the transcoder,
    // whose verdict stands.
    const std::size_t alt = target.size();
    char puffer[64];
    std::size_t n = 0;
    for (const XMLCh* c = chars; c != ende; ++c) {
        // One character takes at most four bytes, so the buffer is emptied once fewer than four
        // are free: at n = 60 the bytes 60 to 63 still fit, at n = 61 it is flushed first.
        if (n + 4 > sizeof puffer) {
            target.append(puffer, n);
            n = 0;
        }
        const unsigned int u = *c;
        if (u < 0x80) {
            puffer[n++] = static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00FC gives 0xC0 | 3 = 0xC3 and 0x80 | 0x3C = 0xBC.
            puffer[n++] = static_cast<char>(0xC0 | (u >> 6));
            puffer[n++] = static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC gives 0xE2 0x82 0xAC. The surrogate range
            // is kept out by the condition, as its units are no characters by themselves.
            puffer[n++] = static_cast<char>(0xE0 | (u >> 12));
            puffer[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            puffer[n++] = static_cast<char>(0x80 | (u & 0x3F));
        } else if (u <= 0xDBFF && c + 1 != ende && c[1] >= 0xDC00 && c[1] <= 0xDFFF) {
            // A surrogate pair joins two times 10 bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600, written as 0xF0 0x9F 0x98 0x80. The extra step of c skips the
            // second unit, which would otherwise be taken for a lone one.
            const unsigned int z = 0x10000 + ((u - 0xD800) << 10) + (static_cast<unsigned int>(c[1]) - 0xDC00);
            ++c;
            puffer[n++] = static_cast<char>(0xF0 | (z >> 18));
            puffer[n++] = static_cast<char>(0x80 | ((z >> 12) & 0x3F));
            puffer[n++] = static_cast<char>(0x80 | ((z >> 6) & 0x3F));
            puffer[n++] = static_cast<char>(0x80 | (z & 0x3F));
        } else {
            // Parts of this text may already have been flushed into target, so it is cut back to
            // its old length before the whole text is converted again; what stood there before the
            // call stays.
            target.resize(alt);
            try {
                target += util::xml::transcodeToString(chars, static_cast<int>(ende - chars), transcoder_,
                                                       util::xml::TRANSCODE_THROW);
            } catch (const std::runtime_error& e) {
                raiseError(iface::RC_XML_FEHLER, e.what());
            }
            return;
        }
    }
    target.append(puffer, n);
}

// Compares without converting. A name that is shorter than the word fails at its terminator, so
// nothing behind it is read, and the final test refuses a longer name: "abcd" does not match
// "abc". The words must be ASCII, because each byte is compared with one UTF-16 unit.
bool ErklHandler::istName(const XMLCh* name, const std::string& vokabel) {
    for (const char c : vokabel) {
        if (*name != static_cast<unsigned char>(c)) return false;
        ++name;
    }
    return *name == 0;
}

void ErklHandler::logWarning(const std::string& text) { logToHost(LOG_STUFE_WARNUNG, position() + ": " + text); }

// Does not return. Callers build on that and go on without a branch for the failed case, as
// storeFeld does after a number it could not read. The code is also kept in errorCode_, where it
// remains after the exception has been caught.
void ErklHandler::raiseError(int code, const std::string& text) {
    errorCode_ = code;
    throw ReaderException(code, position() + ": " + text);
}

// Parser warnings are dropped and the parse goes on.
void ErklHandler::warning(const SAXParseException&) {}

// Xerces reports violations of the schema here and would continue after them; forwarding makes the
// first one end the parse.
void ErklHandler::error(const SAXParseException& exception) { fatalError(exception); }

void ErklHandler::fatalError(const SAXParseException& exception) {
    errorCode_ = iface::RC_XML_FEHLER;
    // The parser's message is converted leniently: a failure here must not
    // hide the parse error behind a conversion error.
    const std::string meldung =
        util::xml::transcodeToString(exception.getMessage(), -1, transcoder_, util::xml::TRANSCODE_REPLACE);
    throw ReaderException(iface::RC_XML_FEHLER,
                          zeileSpalte(exception.getLineNumber(), exception.getColumnNumber()) + " : " + meldung);
}

// SAX2 delivers this event only to a registered lexical handler, so the ban on DOCTYPE depends on
// the handler being set as one at the reader.
void ErklHandler::startDTD(const XMLCh*, const XMLCh*, const XMLCh*) {
    raiseError(iface::RC_XML_FEHLER, "Dokumenttyp-Deklarationen (DOCTYPE) sind nicht erlaubt");
}

void ErklHandler::characters(const XMLCh* chars, XMLSize_t length) {
    if (textWirdGelesen()) {
        transcodeInto(textBuffer_, chars, static_cast<int>(length), true);
        return;
    }
    // Text elsewhere (the blanks between the fields) is never read; only a
    // text the transcoder would refuse still stops the parse.
    for (XMLSize_t i = 0; i < length; ++i) {
        // One unit outside ASCII is enough to convert the whole piece; the result is thrown away
        // and only a possible exception matters. Pure ASCII cannot fail and needs no conversion.
        if (chars[i] >= 0x80) {
            std::string verworfen;
            transcodeInto(verworfen, chars, static_cast<int>(length));
            return;
        }
    }
}

// The same levels decide in endTextElement who gets a text. The two conditions must change
// together, or a setter would receive an empty text.
bool ErklHandler::textWirdGelesen() const {
    return nutzdatenHeader_.innen || (nutzdaten_.innen && jahressteuererklaerung_.innen && vorsatz_.innen);
}

// True between the envelope's Vorsatz and the end of the declaration as well as before the
// Vorsatz: only an open Vorsatz or header excludes it. startElement uses it as a short cut past
// the nested level handlers.
bool ErklHandler::imDatenteil() const {
    return nutzdatenblock_.innen && !nutzdatenHeader_.innen && nutzdaten_.innen && jahressteuererklaerung_.innen &&
           !vorsatz_.innen;
}

// Swapping hands over the text and leaves the buffer empty, so the blanks that follow an end tag
// do not join the text just taken.
std::string ErklHandler::takeText() {
    std::string text;
    text.swap(textBuffer_);
    return text;
}

bool ErklHandler::isXsiAttribute(const Attributes& attributes, XMLSize_t i) const {
    // The namespace decides, not the prefix, so these attributes are recognised under whatever
    // prefix the document binds to it.
    return XERCES_CPP_NAMESPACE::XMLString::equals(attributes.getURI(i),
                                                   XERCES_CPP_NAMESPACE::SchemaSymbols::fgURI_XSI);
}

std::string ErklHandler::attributeName(const Attributes& attributes, XMLSize_t i) {
    return transcode(attributes.getLocalName(i), -1);
}

std::string ErklHandler::attributeValue(const Attributes& attributes, XMLSize_t i) {
    return transcode(attributes.getValue(i), -1);
}

void ErklHandler::attributeValueInto(std::string& target, const Attributes& attributes, XMLSize_t i) {
    transcodeInto(target, attributes.getValue(i), -1);
}

// Places the current element relative to one level: 1 means that it opens the level, 2 that it
// lies somewhere inside it, 0 that it is outside. The level handlers switch on this number and ask
// the next inner level in case 2. quiet suppresses the warning for case 0, for callers that try
// another level or report the element themselves.
int ErklHandler::enterElement(const std::string& name, Ebene& ebene, int maximum, bool quiet) {
    if (elementName_ == name) {
        if (ebene.innen) raiseError(iface::RC_XML_FEHLER, "Element " + name + " darf nicht verschachtelt werden");
        ebene.innen = true;
        ++ebene.anzahl;
        // The count already includes this element, so with maximum 1 the second one raises the
        // error. A maximum of 0 or less means no limit.
        if (maximum > 0 && ebene.anzahl > maximum) {
            raiseError(iface::RC_XML_FEHLER, "Zu Viele " + name + " Elemente gefunden");
        }
        return 1;
    }
    if (ebene.innen) return 2;
    if (!quiet) logWarning("Unbekanntes Element : " + elementName_ + " wird ignoriert");
    return 0;
}

void ErklHandler::startElement(const XMLCh*, const XMLCh* localname, const XMLCh*, const Attributes& attributes) {
    // The depth is counted before anything else, and endElement takes it back, so elements that
    // are ignored count as well.
    if (++tiefe_ > util::xml::MAX_ELEMENT_DEPTH) raiseError(iface::RC_XML_FEHLER, util::xml::ELEMENT_DEPTH_EXCEEDED);
    previousStartOffset_ = startOffset_;
    startOffset_ = static_cast<std::int64_t>(xmlReader_->getSrcOffset()) + markLength_;
    leseName(elementName_, localname);
    // Only text behind the latest start tag is kept; blanks between a parent's tag and its child's
    // are dropped here.
    textBuffer_.clear();

    // In the data part every element but the envelope's own goes to the
    // format's content, as the levels below would send it there.
    if (imDatenteil() && elementName_ != v::NUTZDATENBLOCK && elementName_ != v::NUTZDATEN_HEADER &&
        elementName_ != v::NUTZDATEN && elementName_ != v::JAHRESSTEUERERKLAERUNG && elementName_ != v::VORSATZ) {
        // The envelope's own names do not come this way even in the data part: they must reach
        // enterElement, so that a second Vorsatz or a nested Nutzdaten is refused and not taken
        // for content.
        if (!handleNutzdatenInhalt(attributes)) {
            logWarning("Unbekanntes Element " + elementName_ + " in Jahressteuer wird ignoriert");
        }
        return;
    }

    // The limit is 2 although one block is allowed: the second must pass enterElement so that the
    // case below can answer with RC_SAMMELDATEN, where a limit of 1 would give the general
    // RC_XML_FEHLER.
    switch (enterElement(v::NUTZDATENBLOCK, nutzdatenblock_, 2, true)) {
        case 1:
            if (nutzdatenblock_.anzahl == 2) {
                raiseError(iface::RC_SAMMELDATEN,
                           "Mehr als ein Nutzdatenblock gefunden. Sammeldaten sind bei dieser Datenart nicht erlaubt.");
            }
            checkAttributes(elementName_, attributes);
            // The data begin at the offset noted for the element that started before this one. If
            // that was 500 and this block's own is 520, the stretch starts at 500. startElement
            // has already shifted both values, so previousStartOffset_ is the right one here.
            dataStart_ = previousStartOffset_;
            break;
        case 2:
            // The header is asked first and answers true for whatever lies inside it, so Nutzdaten
            // gets to see only elements outside the header.
            if (!handleNutzdatenHeader(attributes) && !handleNutzdaten(attributes)) {
                logWarning("Unbekanntes Element " + elementName_ + " in Nutzdatenblock wird ignoriert");
            }
            break;
        default:
            break;
    }
}

// Only attributes are dealt with here; the texts of these elements arrive later in
// endNutzdatenHeaderChild and endHerstellerChild. The result tells whether the element belongs to
// the header, not whether it is known: unknown ones inside it give a warning and still true.
bool ErklHandler::handleNutzdatenHeader(const Attributes& attributes) {
    switch (enterElement(v::NUTZDATEN_HEADER, nutzdatenHeader_, 1, true)) {
        case 1:
            readNutzdatenHeaderAttributes(attributes);
            return true;
        case 2:
            if (elementName_ == v::NUTZDATEN_TICKET) {
                checkAttributes(elementName_, attributes);
            } else if (elementName_ == v::EMPFAENGER) {
                readEmpfaengerAttributes(elementName_, attributes);
            } else if (elementName_ == v::SIG_USER) {
                // accepted; its content is not read
            } else {
                switch (enterElement(v::HERSTELLER, hersteller_, 1, true)) {
                    case 1:
                        checkAttributes(elementName_, attributes);
                        break;
                    case 2:
                        if (elementName_ == v::PRODUKT_NAME || elementName_ == v::PRODUKT_VERSION) {
                            checkAttributes(elementName_, attributes);
                        } else {
                            logWarning("Unbekanntes Element " + elementName_ + " in Hersteller wird ignoriert");
                        }
                        break;
                    default:
                        if (elementName_ == v::DATEN_LIEFERANT) {
                            checkAttributes(elementName_, attributes);
                        } else if (elementName_ == v::RC) {
                            logWarning("Element RC soll nicht gesetzt werden - wird ignoriert");
                        } else if (elementName_ == v::ZUSATZ) {
                            logWarning("Element Zusatz wird ignoriert");
                        } else {
                            logWarning("Unbekanntes Element " + elementName_ + " Nutzdatenheader wird ignoriert");
                        }
                        break;
                }
            }
            return true;
        default:
            return false;
    }
}

bool ErklHandler::handleNutzdaten(const Attributes& attributes) {
    // As with the Nutzdatenblock, a limit of 2 lets the second element through to the case below,
    // which raises RC_ZU_VIELE_ELEMENTE in place of the general code.
    switch (enterElement(v::NUTZDATEN, nutzdaten_, 2, true)) {
        case 1:
            if (nutzdaten_.anzahl == 2) {
                raiseError(iface::RC_ZU_VIELE_ELEMENTE, "Zu Viele " + elementName_ + " Elemente gefunden");
            }
            checkAttributes(elementName_, attributes);
            return true;
        case 2:
            if (!handleJahressteuererklaerung(attributes)) {
                logWarning("Unbekanntes Element " + elementName_ + " in Nutzdaten wird ignoriert");
            }
            return true;
        default:
            return false;
    }
}

bool ErklHandler::handleJahressteuererklaerung(const Attributes& attributes) {
    switch (enterElement(v::JAHRESSTEUERERKLAERUNG, jahressteuererklaerung_, 1, false)) {
        case 1:
            readJahressteuererklaerungAttributes(attributes);
            return true;
        case 2:
            // The Vorsatz comes before the content, because its children would otherwise be
            // offered to the field reader.
            if (!handleVorsatz(attributes) && !handleNutzdatenInhalt(attributes)) {
                logWarning("Unbekanntes Element " + elementName_ + " in Jahressteuer wird ignoriert");
            }
            return true;
        default:
            return false;
    }
}

// kinder holds the names of the simple elements the format allows in its Vorsatz; the pointers
// must not be null. A match only has its attributes checked, as its text follows in
// endVorsatzChild. What is no such child is tried as Rueckuebermittlung, and the answer is true
// for everything inside the Vorsatz, even after a warning.
bool ErklHandler::handleVorsatzMit(const Attributes& attributes, const std::vector<const std::string*>& kinder) {
    switch (enterElement(v::VORSATZ, vorsatz_, 1, true)) {
        case 1:
            readVorsatzAttributes(attributes);
            return true;
        case 2:
            for (const std::string* kind : kinder) {
                if (elementName_ == *kind) {
                    checkAttributes(elementName_, attributes);
                    return true;
                }
            }
            switch (enterElement(v::RUECKUEBERMITTLUNG, rueckuebermittlung_, 1, true)) {
                case 1:
                    readRueckuebermittlungAttributes(attributes);
                    break;
                case 2:
                    if (elementName_ == v::ART_RUECKUEBERMITTLUNG || elementName_ == v::SCHLUESSEL_RUECKUEBERMITTLUNG ||
                        elementName_ == v::ADRESSE_RUECKUEBERMITTLUNG) {
                        checkAttributes(elementName_, attributes);
                    } else {
                        logWarning("Unbekanntes Element " + elementName_ + " in Rückübermittlung wird ignoriert");
                    }
                    break;
                default:
                    logWarning("Unbekanntes Element " + elementName_ + " in Vorsatz wird ignoriert");
                    break;
            }
            return true;
        default:
            return false;
    }
}

// For elements that take no attributes: schema-instance attributes such as xsi:type pass silently,
// every other one gives a warning and the parse goes on.
void ErklHandler::checkAttributes(const std::string& elementName, const Attributes& attributes) {
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        if (isXsiAttribute(attributes, i)) continue;
        logWarning("Unbekanntes Attribut " + attributeName(attributes, i) + " in " + elementName + " wird ignoriert");
    }
}

void ErklHandler::readEmpfaengerAttributes(const std::string& elementName, const Attributes& attributes) {
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        const std::string name = attributeName(attributes, i);
        if (name == v::ATTR_ID) {
            // The kind is an attribute and is stored at the start tag; the receiver's text follows
            // at the end tag in endNutzdatenHeaderChild. CheckErklEmpfaenger later judges both
            // together.
            erklDaten_.setEmpfaengerId(attributeValue(attributes, i));
        } else if (!isXsiAttribute(attributes, i)) {
            logWarning(v::MELDUNG_UNBEKANNTES_ATTRIBUT + name + v::MELDUNG_IN_ELEMENT + elementName);
        }
    }
}

void ErklHandler::readNutzdatenHeaderAttributes(const Attributes& attributes) {
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        const std::string name = attributeName(attributes, i);
        if (name == v::ATTR_VERSION) {
            erklDaten_.setHeaderVersion(attributeValue(attributes, i));
        } else if (!isXsiAttribute(attributes, i)) {
            logWarning(v::MELDUNG_UNBEKANNTES_ATTRIBUT + name + v::MELDUNG_IN_ELEMENT + "Nutzdatenheader");
        }
    }
}

void ErklHandler::readJahressteuererklaerungAttributes(const Attributes& attributes) {
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        const std::string name = attributeName(attributes, i);
        if (name == v::ATTR_VERSION) {
            erklDaten_.setErklVersion(attributeValue(attributes, i));
        } else if (!isXsiAttribute(attributes, i)) {
            logWarning(v::MELDUNG_UNBEKANNTES_ATTRIBUT + name + v::MELDUNG_IN_ELEMENT + "Jahressteuererklaerung");
        }
    }
}

void ErklHandler::readVorsatzAttributes(const Attributes& attributes) {
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        const std::string name = attributeName(attributes, i);
        if (name == v::ATTR_UNTERFALLART) {
            erklDaten_.setUnterfallart(attributeValue(attributes, i));
        } else if (name == v::ATTR_ORD_NR_ART) {
            erklDaten_.setOrdNrArt(attributeValue(attributes, i));
        } else if (name == v::ATTR_VORGANG) {
            erklDaten_.setVorgang(attributeValue(attributes, i));
        } else if (!isXsiAttribute(attributes, i)) {
            logWarning(v::MELDUNG_UNBEKANNTES_ATTRIBUT + name + v::MELDUNG_IN_ELEMENT + "Vorsatz");
        }
    }
}

void ErklHandler::readRueckuebermittlungAttributes(const Attributes& attributes) {
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        const std::string name = attributeName(attributes, i);
        if (name == v::ATTR_BESCHEID) {
            erklDaten_.setBescheid(attributeValue(attributes, i));
        } else if (!isXsiAttribute(attributes, i)) {
            logWarning(v::MELDUNG_UNBEKANNTES_ATTRIBUT + name + v::MELDUNG_IN_ELEMENT + "Rueckuebermittlung");
        }
    }
}

void ErklHandler::readUsbAttributes(const Attributes& attributes) {
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        const std::string name = attributeName(attributes, i);
        if (name == v::ATTR_NR) {
            // The raw text is kept and read as a number only in storeFeld, which needs it for its
            // messages. An element without this attribute leaves usbText_ as it was, so the text
            // of an earlier field must have been emptied before.
            usbText_ = attributeValue(attributes, i);
        } else if (!isXsiAttribute(attributes, i)) {
            logWarning(v::MELDUNG_UNBEKANNTES_ATTRIBUT + name + v::MELDUNG_IN_ELEMENT + "Usb");
        }
    }
}

void ErklHandler::endElement(const XMLCh*, const XMLCh* localname, const XMLCh*) {
    --tiefe_;
    // The old end offset is saved before it is overwritten, since endEnvelopeElement needs the end
    // of the element closed before the current one.
    previousEndOffset_ = endOffset_;
    endOffset_ = static_cast<std::int64_t>(xmlReader_->getSrcOffset()) + markLength_;
    leseName(endedElementName_, localname);
}

void ErklHandler::leseName(std::string& target, const XMLCh* localname) {
    // The field element, by far the most frequent, needs no transcoding.
    if (istName(localname, v::FELD)) {
        // In a run of fields the target already holds the name and is left alone, which spares the
        // copy.
        if (target != v::FELD) target = v::FELD;
    } else {
        transcodeInto(target, localname, -1);
    }
}

// Returns true when the ended element belongs to the envelope's structure and false for a leaf,
// whose text may then go to endTextElement. Only the inside flag is cleared here; the count stays,
// so the limits in enterElement hold across the document and not per parent.
bool ErklHandler::endEnvelopeElement() {
    const std::string& name = endedElementName_;
    if (name == v::DATEN_TEIL) {
        // Without a Nutzdatenblock there is no stretch of data to hand over.
        if (nutzdatenblock_.anzahl > 0) dataEnd_ = previousEndOffset_;
    } else if (name == v::NUTZDATENBLOCK) {
        nutzdatenblock_.innen = false;
    } else if (name == v::NUTZDATEN) {
        nutzdaten_.innen = false;
    } else if (name == v::NUTZDATEN_HEADER) {
        nutzdatenHeader_.innen = false;
    } else if (name == v::HERSTELLER) {
        hersteller_.innen = false;
    } else if (name == v::JAHRESSTEUERERKLAERUNG) {
        jahressteuererklaerung_.innen = false;
    } else if (name == v::VORSATZ) {
        vorsatz_.innen = false;
    } else if (name == v::RUECKUEBERMITTLUNG) {
        rueckuebermittlung_.innen = false;
    } else {
        return false;
    }
    return true;
}

// Expects the name in endedElementName_ and the flags of the surrounding levels still set. The
// innermost level is asked first: inside Hersteller or Rueckuebermittlung a child is not compared
// with the names of the level around it. Text outside these levels is dropped.
void ErklHandler::endTextElement(const std::string& text) {
    if (nutzdatenHeader_.innen) {
        if (hersteller_.innen) {
            endHerstellerChild(text);
        } else {
            endNutzdatenHeaderChild(text);
        }
    } else if (nutzdaten_.innen && jahressteuererklaerung_.innen && vorsatz_.innen) {
        if (rueckuebermittlung_.innen) {
            endRueckuebermittlungChild(text);
        } else {
            endVorsatzChild(text);
        }
    }
}

void ErklHandler::endNutzdatenHeaderChild(const std::string& text) {
    if (endedElementName_ == v::NUTZDATEN_TICKET) {
        erklDaten_.setNutzdatenTicket(text);
    } else if (endedElementName_ == v::EMPFAENGER) {
        erklDaten_.setEmpfaenger(text);
    } else if (endedElementName_ == v::DATEN_LIEFERANT) {
        erklDaten_.setDatenLieferant(text);
    }
}

void ErklHandler::endHerstellerChild(const std::string& text) {
    if (endedElementName_ == v::PRODUKT_NAME) {
        erklDaten_.setProduktName(text);
    } else if (endedElementName_ == v::PRODUKT_VERSION) {
        erklDaten_.setProduktVersion(text);
    }
}

// A name without a branch here is dropped silently. A new child therefore needs two entries: in
// the list given to handleVorsatzMit, or its start tag gives a warning, and here, or its text is
// lost.
void ErklHandler::endVorsatzChild(const std::string& text) {
    const std::string& name = endedElementName_;
    if (name == v::STNR) {
        erklDaten_.setStNr(text);
    } else if (name == v::ID) {
        erklDaten_.setID(text);
    } else if (name == v::ID_EHEFRAU) {
        erklDaten_.setIDEhefrau(text);
    } else if (name == v::ZEITRAUM) {
        erklDaten_.setZeitraum(text);
    } else if (name == v::ERSTELLDATUM) {
        erklDaten_.setErstelldatum(text);
    } else if (name == v::ERSTELLZEIT) {
        erklDaten_.setErstellzeit(text);
    } else if (name == v::ABS_NAME) {
        erklDaten_.setAbsName(text);
    } else if (name == v::ABS_STR) {
        erklDaten_.setAbsStr(text);
    } else if (name == v::ABS_PLZ) {
        erklDaten_.setAbsPlz(text);
    } else if (name == v::ABS_ORT) {
        erklDaten_.setAbsOrt(text);
    } else if (name == v::COPYRIGHT) {
        erklDaten_.setCopyright(text);
    }
}

void ErklHandler::endRueckuebermittlungChild(const std::string& text) {
    if (endedElementName_ == v::SCHLUESSEL_RUECKUEBERMITTLUNG) {
        erklDaten_.setSchluesselRueckuebermittlung(text);
    } else if (endedElementName_ == v::ADRESSE_RUECKUEBERMITTLUNG) {
        erklDaten_.setAdresseRueckuebermittlung(text);
    } else if (endedElementName_ == v::ART_RUECKUEBERMITTLUNG) {
        erklDaten_.setArtRueckuebermittlung(text);
    }
}

FeldAuskunft& ErklHandler::feldAuskunft() {
    // The shared lookup is used only when it answers from the same metadata. The handler's own one
    // is made at the first field and keeps the metadata of that moment, so metadaten_ must be set
    // before then and not change afterwards.
    if (auskunft_ != nullptr && auskunft_->getMetadaten() == metadaten_) return *auskunft_;
    if (!eigeneAuskunft_) eigeneAuskunft_.reset(new FeldAuskunft(metadaten_));
    return *eigeneAuskunft_;
}

// Expects the texts of the current field in nrText_, lfdNrText_, indexText_, usbText_, wertText_
// and aliasText_, and the field already counted in feld_. It does not empty the texts itself.
void ErklHandler::storeFeld() {
    // With the count starting at 1, fields 1, 129, 257 and so on report the position reached.
    if (progress_ != nullptr && (feld_.anzahl - 1) % FELDER_JE_FORTSCHRITT == 0) {
        progress_->reportProgress(PROGRESS_PHASE_LESEN, static_cast<int>(startOffset_), textLength_);
    }

    int lfdNr = 0;
    int index = 0;
    try {
        lfdNr = util::fromString<int>(lfdNrText_);
    } catch (const std::bad_cast&) {
        // The conversion error is a std::bad_cast, as boost::bad_lexical_cast derives from it.
        // Unlike a bad sub-area below, a bad running number or index ends the parse, for the value
        // could not be given a place.
        raiseError(iface::RC_XML_FEHLER, "lfdNr in Feld " + nrText_ + " nicht numerisch");
    }
    try {
        index = util::fromString<int>(indexText_);
    } catch (const std::bad_cast&) {
        raiseError(iface::RC_XML_FEHLER, "Index in Feld " + nrText_ + " nicht numerisch");
    }

    int usb = USB_KEINER;
    bool notParsable = false;
    if (!usbText_.empty()) {
        try {
            // fromString<long> takes the 32-bit range only.
            const long gelesen = util::fromString<long>(usbText_);
            if (gelesen == -2) {
                // The value -2 is mapped to its own constant, INT_MIN is treated like an
                // unreadable text, and other numbers are taken as they are. In both unreadable
                // cases usb keeps USB_KEINER.
                usb = USB_MINUS_ZWEI;
            } else if (gelesen == INT_MIN) {
                notParsable = true;
            } else {
                usb = static_cast<int>(gelesen);
            }
        } catch (const std::bad_cast&) {
            notParsable = true;
        }
    }

    // What the metadata say about a field number is looked up at its first occurrence and kept in
    // feldPfade_, together with the place of the value stored last. Further occurrences need only
    // this one search.
    auto bekannt = feldPfade_.find(nrText_);
    if (bekannt == feldPfade_.end()) {
        FeldAuskunft& auskunft = feldAuskunft();
        const FeldAuskunft::Feld& info = auskunft.feld(nrText_);
        FeldPfad eintrag{info.metaFeld != nullptr, false, nullptr, OXADaten::Werte::iterator(), false};
        if (eintrag.bekannt) eintrag.ohnePfad = auskunft.pfad(info).empty();
        // Unknown fields keep their number as name.
        eintrag.name = auskunft.name(nrText_, info);
        bekannt = feldPfade_.emplace(nrText_, std::move(eintrag)).first;
    }
    FeldPfad& feld = bekannt->second;
    // The warnings stand outside the lookup, so each occurrence gives one with its own position.
    // The value is stored all the same, and CheckEingefuegtKennzeichen will meet the unknown field
    // again.
    if (!feld.bekannt) {
        logWarning("Feld " + nrText_ + " unbekannt");
    } else if (feld.ohnePfad) {
        logWarning("Feldwert-Typ vom Feld " + nrText_ + " unbekannt");
    }

    if (notParsable) {
        // The field is set aside with its raw sub-area text, and its value is not stored.
        // CheckNotParsableUntersachbereiche makes the finding from it, including the private
        // number, which must therefore be recorded before this early return.
        const OXAIdentifier identifier(feld.name, lfdNr, index, usb);
        erklDaten_.addNotParsableUntersachbereich(identifier, usbText_);
        if (!aliasText_.empty()) erklDaten_.setPrivateKennnummer(identifier, aliasText_);
        return;
    }
    OXADaten::Werte& werte = erklDaten_.getWerte();
    // The place offered for the new value is right behind the last one of the same field, or the
    // end for its first occurrence. The kept iterator must still be valid, so stored values may
    // not be removed while the parse runs.
    const auto gespeichert = erklDaten_.insertWert(feld.name, lfdNr, index, usb, wertText_,
                                                   feld.hatLetzten ? std::next(feld.letzter) : werte.end());
    // Name, running number, index and sub-area together must be unique. The same field with
    // another sub-area is a new value; a full repetition ends the parse.
    if (!gespeichert.second) {
        raiseError(iface::RC_XML_FEHLER, "Feld " + nrText_ + (usbText_.empty() ? "" : "Usb " + usbText_) + " lfdNr " +
                                             lfdNrText_ + " Index " + indexText_ + " doppelt vorhanden");
    }
    feld.letzter = gespeichert.first;
    feld.hatLetzten = true;
    // The private number is filed under the identifier as it was stored, so that later lookups
    // with the value's key find it.
    if (!aliasText_.empty()) erklDaten_.setPrivateKennnummer(gespeichert.first->first, aliasText_);
}

}  // namespace kavo::oxa2

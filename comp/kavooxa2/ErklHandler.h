// The SAX2 handler that knows the transfer envelope, shared by the ZWS and
// the NDS handler (ErklZwsHandler, ErklNdsHandler), which add the field
// elements of their format.
//
// It accepts the envelope level by level (Nutzdatenblock, NutzdatenHeader
// with Hersteller, Nutzdaten, Jahressteuererklaerung, Vorsatz with
// Rueckuebermittlung), takes the header and Vorsatz values into the
// declaration, turns every Feld element into a value under an OXAIdentifier,
// records where the data part lies in the input, reports progress every 128
// fields (phase 10), logs warnings (level 3, "Zeile N (Spalte M): " + text)
// for what it passes over, and stops the parse with a ReaderException for
// what it cannot accept (610301006 in general, 610301109 for a second
// Nutzdaten, 610301110 for a second Nutzdatenblock). Names are compared by
// their local names only, exactly.
//
// Elements nested deeper than util::xml::MAX_ELEMENT_DEPTH levels are refused
// with 610301006.
//
// Documents with a document type declaration are refused with 610301006, so
// no entity or DTD of the input is ever resolved or expanded (the reader
// installs this handler as lexical handler for that).
//
// One handler serves one parse on one thread. It does not own the
// declaration, the metadata, the progress reporter or the SAX2 reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/IProgressReporter.h"
#include "kavooxa2/FeldAuskunft.h"
#include "kavooxa2/OXAErklDaten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "util/xml/UnicodeTranscoder.h"

namespace kavo::oxa2 {

// A failure that stops the parse: its result code and its message.
class ReaderException : public std::exception {
public:
    ReaderException(int code, const std::string& message) : code_(code), message_(message) {}
    int getCode() const { return code_; }
    const std::string& getMessage() const { return message_; }

private:
    int code_;
    std::string message_;
};

class ErklHandler : public XERCES_CPP_NAMESPACE::DefaultHandler {
public:
    using Attributes = XERCES_CPP_NAMESPACE::Attributes;

    // textLength is the total of the progress reports; progress may be null.
    ErklHandler(OXAErklDaten& daten, int textLength, kavo::plugin2::iface::IProgressReporter* progress,
                XERCES_CPP_NAMESPACE::SAX2XMLReader* xmlReader);
    ~ErklHandler() override;
    ErklHandler(const ErklHandler&) = delete;
    ErklHandler& operator=(const ErklHandler&) = delete;

    void setMetadaten(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten) { metadaten_ = metadaten; }
    // The answers about fields to use when they are of the same metadata
    // (borrowed); without, the handler asks the metadata once per parse.
    void setFeldAuskunft(FeldAuskunft* auskunft) { auskunft_ = auskunft; }
    // The length of the input's byte-order mark, which the parser leaves out
    // of its offsets; the data range counts from the first byte of the input.
    void setMarkLength(std::int64_t markLength) { markLength_ = markLength; }
    std::int64_t getDataStart() const { return dataStart_; }
    std::int64_t getDataEnd() const { return dataEnd_; }
    int getErrorCode() const { return errorCode_; }

    void startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                      const Attributes& attributes) override;
    // Records the offsets and the ended element's name; the derived handlers
    // do the rest.
    void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;
    void characters(const XMLCh* chars, XMLSize_t length) override;
    void setDocumentLocator(const XERCES_CPP_NAMESPACE::Locator* locator) override { locator_ = locator; }
    void warning(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void error(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void fatalError(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void startDTD(const XMLCh* name, const XMLCh* publicId, const XMLCh* systemId) override;

protected:
    struct Ebene {
        bool innen = false;
        int anzahl = 0;
    };

    virtual bool handleNutzdatenHeader(const Attributes& attributes);
    virtual bool handleNutzdaten(const Attributes& attributes);
    virtual bool handleJahressteuererklaerung(const Attributes& attributes);
    virtual bool handleVorsatz(const Attributes& attributes) = 0;
    virtual bool handleNutzdatenInhalt(const Attributes& attributes) = 0;
    virtual void checkAttributes(const std::string& elementName, const Attributes& attributes);
    virtual void readEmpfaengerAttributes(const std::string& elementName, const Attributes& attributes);
    virtual void endVorsatzChild(const std::string& text);
    virtual void endRueckuebermittlungChild(const std::string& text);
    virtual void endNutzdatenHeaderChild(const std::string& text);
    virtual void endHerstellerChild(const std::string& text);
    virtual void startFeld(const std::string& name, const Attributes& attributes, bool flag) = 0;
    virtual void readRueckuebermittlungAttributes(const Attributes& attributes);
    virtual void readVorsatzAttributes(const Attributes& attributes);
    virtual void readJahressteuererklaerungAttributes(const Attributes& attributes);
    virtual void readUsbAttributes(const Attributes& attributes);
    virtual void readNutzdatenHeaderAttributes(const Attributes& attributes);
    virtual void storeFeld();
    virtual void logWarning(const std::string& text);
    [[noreturn]] virtual void raiseError(int code, const std::string& text);
    // A negative length stands for a zero-terminated text.
    virtual std::string transcode(const XMLCh* chars, int length);
    // The same into `target`, replacing its text (or appended to it), so that
    // the handler's strings keep their buffers from element to element.
    void transcodeInto(std::string& target, const XMLCh* chars, int length, bool anhaengen = false);
    // Whether a local name from the parser is that ASCII name of the
    // vocabulary, compared unit by unit without transcoding.
    static bool istName(const XMLCh* name, const std::string& vokabel);
    // A local name into one of the handler's name buffers.
    void leseName(std::string& target, const XMLCh* localname);
    // Whether the text of the element now open is read: in the
    // NutzdatenHeader and in the Vorsatz.
    bool textWirdGelesen() const;
    // Inside the Jahressteuererklaerung of a Nutzdatenblock, outside its
    // Vorsatz: where a format's field elements stand.
    bool imDatenteil() const;

    // 1: the level's own element (entered now), 2: a child of the level,
    // 0: neither (warned about unless quiet). maximum 0 means no limit.
    int enterElement(const std::string& name, Ebene& ebene, int maximum, bool quiet);
    // The Vorsatz with the format's list of Vorsatz children.
    bool handleVorsatzMit(const Attributes& attributes, const std::vector<const std::string*>& kinder);
    // The character data since the last tag; empties the buffer.
    std::string takeText();
    // End of the data part or of one of the envelope's levels; false for any
    // other element.
    bool endEnvelopeElement();
    // End of an element holding a value of the header or the Vorsatz.
    void endTextElement(const std::string& text);
    bool isXsiAttribute(const Attributes& attributes, XMLSize_t i) const;
    std::string attributeName(const Attributes& attributes, XMLSize_t i);
    std::string attributeValue(const Attributes& attributes, XMLSize_t i);
    void attributeValueInto(std::string& target, const Attributes& attributes, XMLSize_t i);
    std::string position() const;

    int errorCode_;
    std::int64_t dataStart_;
    std::int64_t dataEnd_;
    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten_;
    OXAErklDaten& erklDaten_;
    int textLength_;
    kavo::plugin2::iface::IProgressReporter* progress_;
    XERCES_CPP_NAMESPACE::SAX2XMLReader* xmlReader_;
    util::xml::UnicodeTranscoder transcoder_;
    const XERCES_CPP_NAMESPACE::Locator* locator_;
    std::int64_t startOffset_;
    std::int64_t previousStartOffset_;
    std::int64_t endOffset_;
    std::int64_t previousEndOffset_;
    std::int64_t markLength_ = 0;
    // The number of open elements.
    std::size_t tiefe_ = 0;
    Ebene nutzdatenblock_;
    Ebene nutzdatenHeader_;
    Ebene hersteller_;
    Ebene nutzdaten_;
    Ebene jahressteuererklaerung_;
    Ebene vorsatz_;
    Ebene rueckuebermittlung_;
    Ebene usb_;
    Ebene feld_;
    std::string textBuffer_;
    std::string elementName_;
    std::string endedElementName_;
    std::string lfdNrText_;
    std::string nrText_;
    std::string indexText_;
    std::string usbText_;
    std::string wertText_;
    std::string aliasText_;
    FeldAuskunft& feldAuskunft();

    FeldAuskunft* auskunft_ = nullptr;
    std::unique_ptr<FeldAuskunft> eigeneAuskunft_;
    // Field number -> what the metadata says of it, looked up once per parse.
    struct FeldPfad {
        bool bekannt;
        bool ohnePfad;
        // The name its occurrences are stored under (the path, else the
        // number), one text for them all.
        std::shared_ptr<const std::string> name;
        // The entry of the field's occurrence stored last, the hint for its
        // next one.
        OXADaten::Werte::iterator letzter;
        bool hatLetzten;
    };
    // Field numbers are a few digits: a multiplication per character places
    // them as well as the library's hash of arbitrary bytes, at a fraction
    // of its cost.
    struct FeldNummerHash {
        std::size_t operator()(const std::string& nummer) const noexcept {
            std::size_t h = 14695981039346656037ULL;
            for (const char c : nummer) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
            return h;
        }
    };
    std::unordered_map<std::string, FeldPfad, FeldNummerHash> feldPfade_;
};

}  // namespace kavo::oxa2

#include "kavooxa2/ErklaerungssteuerReader.h"

#include <memory>
#include <new>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavooxa2/ErklNdsHandler.h"
#include "kavooxa2/ErklZwsHandler.h"
#include "kavooxa2/HostLogging.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "util/xml/UnicodeTranscoder.h"
#include "util/xml/XercesInit.h"
#include "util/xml/XmlReader.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;
namespace xc = XERCES_CPP_NAMESPACE;

namespace {

const char* const NAME_READ_ERKL = "kavo::oxa2::ErklaerungssteuerReader::readErklXmlDaten";

// No legitimate declaration uses entities; the limit only bounds what the
// parser would do if a document type declaration ever got through.
constexpr XMLSize_t ENTITY_EXPANSION_LIMIT = 1000;

const XMLCh SYSTEM_ID[] = {'Z', 'W', 'S', ' ', '(', 'i', 'n', ' ', 'm', 'e', 'm', 'o', 'r', 'y', ')', 0};

// The parser tells the lexical handler of a document type declaration only
// when it has an internal or external subset; this reader tells it of every
// one, so that the handler refuses a bare "<!DOCTYPE Tamrin>" as well.
class DoctypeMeldenderReader : public xc::SAX2XMLReaderImpl {
public:
    DoctypeMeldenderReader() : xc::SAX2XMLReaderImpl(xc::XMLPlatformUtils::fgMemoryManager) {}

    void doctypeDecl(const xc::DTDElementDecl& elemDecl, const XMLCh* const publicId, const XMLCh* const systemId,
                     const bool hasIntSubset, const bool hasExtSubset) override {
        if (!hasIntSubset && !hasExtSubset && getLexicalHandler() != nullptr) {
            getLexicalHandler()->startDTD(elemDecl.getFullName(), publicId, systemId);
        }
        xc::SAX2XMLReaderImpl::doctypeDecl(elemDecl, publicId, systemId, hasIntSubset, hasExtSubset);
    }
};

// Where the text holds the character U+0000, or npos. The parser takes that
// character for the end of its input when it meets it behind the root
// element, so whatever follows (even a second envelope) would go unread; no
// well-formed document holds it anywhere. The code unit is that of the
// encoding the parser senses from the first bytes (a byte-order mark or the
// start of "<?"), so a UTF-16 or UTF-32 document is judged by its units.
std::size_t nulCharacterOffset(const std::string& text) {
    const auto starts = [&text](const char* bytes, std::size_t n) { return text.compare(0, n, bytes, n) == 0; };
    std::size_t unit = 1;
    if (starts("\xFF\xFE\0\0", 4) || starts("\0\0\xFE\xFF", 4) || starts("\0\0\0<", 4) || starts("<\0\0\0", 4)) {
        unit = 4;
    } else if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2) || starts("\0<\0?", 4) || starts("<\0?\0", 4)) {
        unit = 2;
    }
    if (unit == 1) return text.find('\0');
    const std::string zero(unit, '\0');
    for (std::size_t i = 0; i + unit <= text.size(); i += unit) {
        if (text.compare(i, unit, zero) == 0) return i;
    }
    return std::string::npos;
}

// The code unit of the encoding the parser senses from the first bytes, as
// for nulCharacterOffset; EBCDIC is told by "<?xm" in its code page.
struct Kodierung {
    std::size_t unit = 1;
    bool bigEndian = false;
    bool ebcdic = false;
    bool utf8 = true;
};

Kodierung gespuerteKodierung(const std::string& text) {
    const auto starts = [&text](const char* bytes, std::size_t n) { return text.compare(0, n, bytes, n) == 0; };
    Kodierung k;
    if (starts("\0\0\xFE\xFF", 4) || starts("\0\0\0<", 4)) {
        k.unit = 4;
        k.bigEndian = true;
    } else if (starts("\xFF\xFE\0\0", 4) || starts("<\0\0\0", 4)) {
        k.unit = 4;
    } else if (starts("\xFE\xFF", 2) || starts("\0<\0?", 4)) {
        k.unit = 2;
        k.bigEndian = true;
    } else if (starts("\xFF\xFE", 2) || starts("<\0?\0", 4)) {
        k.unit = 2;
    } else if (starts("\x4C\x6F\xA7\x94", 4)) {
        k.ebcdic = true;
    }
    if (k.unit != 1 || k.ebcdic) {
        k.utf8 = false;
    } else if (starts("<?xml", 5)) {
        // A declared single-byte encoding has no sequences to complete.
        const std::string::size_type ende = text.find("?>");
        const std::string kopf = text.substr(0, ende == std::string::npos ? 0 : ende);
        const std::string::size_type name = kopf.find("encoding");
        if (name != std::string::npos) {
            const std::string::size_type anfang = kopf.find_first_of("\"'", name);
            if (anfang != std::string::npos) {
                std::string wert = kopf.substr(anfang + 1, kopf.find(kopf[anfang], anfang + 1) - anfang - 1);
                for (char& c : wert) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
                k.utf8 = wert == "UTF-8" || wert == "UTF8";
            }
        }
    }
    return k;
}

// What the parser passes over silently at the very end of its input, though
// it leaves the document not well formed: a code unit cut short (an odd byte
// behind a UTF-16 document), a UTF-8 sequence cut short, or anything but
// white space behind the last '>' (a lone "<"). Every well-formed document
// ends with the '>' of its root element, a comment or a processing
// instruction, then white space at most. The text of the fault, naming its
// byte, or empty. Asked only of a document the parser took.
std::string unvollstaendigesEnde(const std::string& text) {
    const Kodierung k = gespuerteKodierung(text);
    const std::size_t rest = text.size() % k.unit;
    if (rest != 0) {
        return "Unvollstaendiges Zeichen am Ende der Eingabedaten (Byte " + std::to_string(text.size() - rest) + ")";
    }
    if (k.utf8) {
        std::size_t lead = text.size();
        for (int n = 0; n < 4 && lead > 0; ++n) {
            const unsigned char c = static_cast<unsigned char>(text[lead - 1]);
            --lead;
            if ((c & 0xC0) != 0x80) break;
        }
        if (lead < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[lead]);
            const std::size_t laenge = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            if (text.size() - lead < laenge) {
                return "Unvollstaendiges Zeichen am Ende der Eingabedaten (Byte " + std::to_string(lead) + ")";
            }
        }
    }
    for (std::size_t i = text.size(); i >= k.unit; i -= k.unit) {
        const std::size_t at = i - k.unit;
        unsigned long zeichen = 0;
        for (std::size_t b = 0; b < k.unit; ++b) {
            const unsigned char c = static_cast<unsigned char>(text[at + (k.bigEndian ? b : k.unit - 1 - b)]);
            zeichen = (zeichen << 8) | c;
        }
        const bool leer =
            k.ebcdic ? (zeichen == 0x40 || zeichen == 0x05 || zeichen == 0x0D || zeichen == 0x25 || zeichen == 0x15)
                     : (zeichen == ' ' || zeichen == '\t' || zeichen == '\r' || zeichen == '\n');
        if (leer) continue;
        if (zeichen == (k.ebcdic ? 0x6EUL : static_cast<unsigned long>('>'))) return std::string();
        return "Unerwartete Zeichen hinter dem Ende des Dokuments (Byte " + std::to_string(at) + ")";
    }
    return std::string();
}

std::unique_ptr<iface::IProgressReporter> createProgressReporter(iface::IPluginContext* context) {
    const iface::ProgressReporterFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>();
    return std::unique_ptr<iface::IProgressReporter>(factory == nullptr ? nullptr : factory(context));
}

}  // namespace

ErklParser::ErklParser() {}

ErklParser::~ErklParser() {}

xc::SAX2XMLReader& ErklParser::get() {
    if (reader_) return *reader_;
    util::xml::ensureXercesInitialized();
    if (!security_) {
        security_.reset(new xc::SecurityManager());
        security_->setEntityExpansionLimit(ENTITY_EXPANSION_LIMIT);
    }
    std::unique_ptr<xc::SAX2XMLReader> reader(new DoctypeMeldenderReader());
    reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(xc::XMLUni::fgXercesCalculateSrcOfs, true);
    reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    // Input from outside never makes the parser open anything: no schema is
    // loaded, an entity the resolver does not supply is not fetched, and the
    // handler refuses every document type declaration as soon as it starts.
    reader->setFeature(xc::XMLUni::fgXercesSchema, false);
    reader->setFeature(xc::XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(xc::XMLUni::fgXercesSecurityManager, security_.get());
    reader_ = std::move(reader);
    return *reader_;
}

void ErklParser::verwerfen() { reader_.reset(); }

ErklaerungssteuerReader::ErklaerungssteuerReader(iface::IPluginContext* context)
    : context_(context), dataStart_(0), dataEnd_(0) {}

int ErklaerungssteuerReader::readZws(iface::IProcessingRequest& request,
                                     const tamrinrules_37_0::IMetaDatenartVZApp* metadaten) {
    ScopeTracer tracer(LOG_STUFE_NOTICE, "kavo::oxa2::ErklaerungssteuerReader::readZws");
    return read(request, false, metadaten);
}

int ErklaerungssteuerReader::readNds(iface::IProcessingRequest& request,
                                     const tamrinrules_37_0::IMetaDatenartVZApp* metadaten) {
    ScopeTracer tracer(LOG_STUFE_NOTICE, "kavo::oxa2::ErklaerungssteuerReader::readNds");
    return read(request, true, metadaten);
}

int ErklaerungssteuerReader::read(iface::IProcessingRequest& request, bool isNds,
                                  const tamrinrules_37_0::IMetaDatenartVZApp* metadaten) {
    boost::shared_ptr<OXAErklDaten> erklaerung = boost::make_shared<OXAErklDaten>(bloecke_);
    const std::string& text = request.getDatenText();
    const int rc = readErklXmlDaten(*erklaerung, isNds, text, metadaten);
    if (rc == iface::RC_OK) {
        std::unique_ptr<OXANutzdatenListe> liste(new OXANutzdatenListe());
        liste->add(erklaerung);
        request.setNutzdaten(liste.release());
        // Without a data part the recorded end may lie before the start (or
        // the start past the text); the range is then empty.
        const std::int64_t laenge = static_cast<std::int64_t>(text.size());
        const std::int64_t start = dataStart_ < 0 ? 0 : (dataStart_ > laenge ? laenge : dataStart_);
        const std::int64_t ende = dataEnd_ > laenge ? laenge : dataEnd_;
        iface::CharRange bereich;
        bereich.data = text.data() + start;
        bereich.length = ende > start ? static_cast<std::size_t>(ende - start) : 0;
        request.setQuellBereich(&bereich);
    }
    return rc;
}

int ErklaerungssteuerReader::readErklXmlDaten(OXAErklDaten& daten, bool isNds, const std::string& text,
                                              const tamrinrules_37_0::IMetaDatenartVZApp* metadaten) {
    ScopeTracer tracer(LOG_STUFE_NOTICE, NAME_READ_ERKL);
    int rc = iface::RC_OK;
    util::xml::ensureXercesInitialized();

    const int textLength = static_cast<int>(text.size());
    std::unique_ptr<iface::IProgressReporter> progress = createProgressReporter(context_);
    if (progress) progress->reportProgress(iface::PROGRESS_PHASE_READ, 0, textLength);

    const std::size_t nul = nulCharacterOffset(text);
    if (nul != std::string::npos) {
        errorText_ = "XML Reader: Das Zeichen U+0000 ist in XML nicht erlaubt (Byte " + std::to_string(nul) + ")";
        logToHost(LOG_STUFE_FEHLER, errorText_);
        return iface::RC_XML_FEHLER;
    }

    std::unique_ptr<ErklParser> eigenerParser;
    ErklParser* parser = parser_;
    if (parser == nullptr) {
        eigenerParser.reset(new ErklParser());
        parser = eigenerParser.get();
    }
    xc::SAX2XMLReader* const xmlReader = &parser->get();
    std::unique_ptr<ErklHandler> handler;
    if (isNds) {
        handler.reset(new ErklNdsHandler(daten, textLength, progress.get(), xmlReader));
    } else {
        handler.reset(new ErklZwsHandler(daten, textLength, progress.get(), xmlReader));
    }
    handler->setMetadaten(metadaten);
    handler->setFeldAuskunft(auskunft_);
    handler->setMarkLength(static_cast<std::int64_t>(util::xml::byteOrderMarkLength(text.data(), text.size())));

    // The handler lives for this read only: a kept parser must not point to it.
    struct HandlerFreigabe {
        xc::SAX2XMLReader* reader;
        ~HandlerFreigabe() {
            if (reader == nullptr) return;
            reader->setContentHandler(nullptr);
            reader->setErrorHandler(nullptr);
            reader->setLexicalHandler(nullptr);
        }
    } freigabe{xmlReader};
    xmlReader->setContentHandler(handler.get());
    xmlReader->setErrorHandler(handler.get());
    xmlReader->setLexicalHandler(handler.get());

    std::unique_ptr<xc::MemBufInputSource> quelle(
        new xc::MemBufInputSource(reinterpret_cast<const XMLByte*>(text.data()), text.size(), SYSTEM_ID, false));
    // The text outlives the parse: the parser reads it in place.
    quelle->setCopyBufToStream(false);

    try {
        xmlReader->parse(*quelle);
        const std::string ende = unvollstaendigesEnde(text);
        if (!ende.empty()) {
            errorText_ = "XML Reader: " + ende;
            logToHost(LOG_STUFE_FEHLER, errorText_);
            return iface::RC_XML_FEHLER;
        }
        dataStart_ = handler->getDataStart();
        dataEnd_ = handler->getDataEnd();
        if (progress) progress->reportProgress(iface::PROGRESS_PHASE_READ, textLength, textLength);
    } catch (const ReaderException& e) {
        errorText_ = "XML Reader: " + e.getMessage();
        logToHost(LOG_STUFE_FEHLER, errorText_);
        rc = e.getCode();
    } catch (const xc::OutOfMemoryException&) {
        logToHost(LOG_STUFE_FEHLER, std::string(NAME_READ_ERKL) + ": Nicht genuegend Arbeitsspeicher ");
        // The parser stays marked as parsing after this one failure.
        freigabe.reader = nullptr;
        parser->verwerfen();
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        // Out of memory in a handler: the machine's fault, not the
        // document's, so it is no read failure of the declaration.
        logToHost(LOG_STUFE_FEHLER, std::string(NAME_READ_ERKL) + ": Nicht genuegend Arbeitsspeicher ");
        freigabe.reader = nullptr;
        parser->verwerfen();
        throw;
    } catch (const xc::XMLException& e) {
        // A failure of the parser itself is a failure to read the document.
        errorText_ = "XML Reader: " + util::xml::transcodeToString(
                                          e.getMessage(), -1, util::xml::UnicodeTranscoder(util::xml::ENCODING_UTF8),
                                          util::xml::TRANSCODE_REPLACE);
        logToHost(LOG_STUFE_FEHLER, errorText_);
        rc = iface::RC_XML_FEHLER;
    } catch (const std::exception& e) {
        errorText_ = std::string("XML Reader: ") + e.what();
        logToHost(LOG_STUFE_FEHLER, errorText_);
        rc = iface::RC_XML_FEHLER;
    } catch (...) {
        logToHost(LOG_STUFE_FEHLER, std::string("Exception in ") + NAME_READ_ERKL);
        throw;
    }
    return rc;
}

}  // namespace kavo::oxa2

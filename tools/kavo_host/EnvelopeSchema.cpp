/*
 * Gathers an envelope's XML schema and the files it refers to in memory, and validates documents
 * against it. collectEnvelopeSchema starts at the root, follows the schemaLocation values and
 * takes each file from the plug-in's resolver service or from the host's built-in base set.
 * EnvelopeValidator::load compiles such a list, whose first entry must be the root, into a grammar
 * cached in the reader, and validate parses documents with that same reader. One Handler serves
 * both steps, supplying files by name and collecting violations, so load has to come before
 * validate.
 */
#include "EnvelopeSchema.h"

#include <zlib.h>

#include <filesystem>
#include <mutex>
#include <set>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/validators/common/Grammar.hpp>

namespace kavo::cli {

namespace {

namespace iface = kavo::plugin2::iface;
XERCES_CPP_NAMESPACE_USE

// A schema larger than this is no schema of an envelope but a broken answer.
constexpr int MAX_SCHEMA_SIZE = 64 * 1024 * 1024;
// Includes deeper than this are a loop the names do not show.
constexpr std::size_t MAX_SCHEMA_FILES = 64;
constexpr XMLSize_t MAX_ENTITY_EXPANSIONS = 1000;
constexpr const char* BASE_FOLDER = "../basis/";

// The transcoded buffer belongs to the caller, so it is copied and then released. Null gives an
// empty string.
std::string utf8(const XMLCh* text) {
    if (text == nullptr) return std::string();
    char* c = XMLString::transcode(text);
    std::string result(c);
    XMLString::release(&c);
    return result;
}

void initializeXerces() {
    // The plug-in starts the same library in this process; the start is
    // counted, and neither ends it while the other still parses.
    static std::once_flag once;
    std::call_once(once, [] { XMLPlatformUtils::Initialize(); });
}

// The schemaLocation values of a schema's include, import and redefine
// elements, in order.
std::vector<std::string> schemaLocations(const std::string& schema) {
    std::vector<std::string> locations;
    static const std::string attribute = "schemaLocation=";
    // A plain text search, not a parse. In schemaLocation="a.xsd" at position 0 the opening quote
    // is at 15 and the closing one at 21, so 21 - 15 - 1 = 5 characters are taken from 16. A match
    // without a quote directly after the equals sign is skipped.
    for (std::string::size_type p = schema.find(attribute); p != std::string::npos; p = schema.find(attribute, p + 1)) {
        const std::string::size_type open = p + attribute.size();
        if (open >= schema.size() || (schema[open] != '"' && schema[open] != '\'')) continue;
        const std::string::size_type close = schema.find(schema[open], open + 1);
        if (close == std::string::npos) break;
        locations.push_back(schema.substr(open + 1, close - open - 1));
    }
    return locations;
}

// `location` as named by the file at `from`, relative to the root's folder.
std::string locationFrom(const std::string& from, const std::string& location) {
    // From "../basis/a.xsd" the name "b.xsd" becomes "../basis/b.xsd", and "../c.xsd" becomes
    // "../c.xsd". Normalising gives one file one spelling, which the duplicate check in
    // collectEnvelopeSchema relies on.
    return (std::filesystem::path(from).parent_path() / location).lexically_normal().generic_string();
}

// Entity resolver, error, lexical and content handler in one object. It only refers to the file
// list, so that list must outlive it.
class Handler : public DefaultHandler {
public:
    explicit Handler(const std::vector<SchemaFile>& files) : files_(files) {}

    void error(const SAXParseException& e) override {
        // Recording without throwing lets the parser go on after a validity error, so one run can
        // report several violations.
        violations.push_back({e.getLineNumber(), e.getColumnNumber(), utf8(e.getMessage())});
    }
    void fatalError(const SAXParseException& e) override { error(e); }
    void setDocumentLocator(const Locator* const locator) override { locator_ = locator; }
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
        // A plain SAXException carries no position, so line and column are saved before the throw.
        // The flag tells validate that this exception is the refusal, which it then reports itself
        // with the saved position.
        refusedDoctype = true;
        doctypeLine = locator_ != nullptr ? locator_->getLineNumber() : 0;
        doctypeColumn = locator_ != nullptr ? locator_->getColumnNumber() : 0;
        throw SAXException("document type declarations are not accepted");
    }

    // Only the files of the set, by the name an including file gives; any
    // other entity is empty, so that nothing is opened.
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
        const std::string name = utf8(systemId);
        for (const SchemaFile& file : files_) {
            // The second test serves files of the base folder: one of them may name its neighbour
            // "b.xsd" while the list holds it as "../basis/b.xsd". If two entries share a last
            // component, the earlier match wins.
            if (file.location == name || std::filesystem::path(file.location).filename() == name) {
                // The parser takes ownership of the returned source, but the false leaves the
                // bytes with files_.
                return new MemBufInputSource(reinterpret_cast<const XMLByte*>(file.content.data()), file.content.size(),
                                             systemId, false);
            }
        }
        static const XMLByte nothing[] = {0};
        return new MemBufInputSource(nothing, 0, systemId, false);
    }

    std::vector<SchemaViolation> violations;
    bool refusedDoctype = false;
    XMLFileLoc doctypeLine = 0;
    XMLFileLoc doctypeColumn = 0;

private:
    const std::vector<SchemaFile>& files_;
    const Locator* locator_ = nullptr;
};

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. Locations
// are held without the base folder prefix, which collectEnvelopeSchema adds when comparing.
const std::vector<SchemaFile>& hostBaseSchemas() {
    static const std::vector<SchemaFile> schemas = {
#include "BaseSchemas.inc"
    };
    return schemas;
}

bool inflatedSchema(iface::ISchemaResolverService& service, const std::string& name, std::string& content,
                    std::string& error) {
    const unsigned char* data = nullptr;
    int inflatedSize = 0;
    int compressedLength = 0;
    if (!service.resolveSchema(name, data, inflatedSize, compressedLength)) {
        error = "No schema file " + name;
        return false;
    }
    // The sizes come from the plug-in, so they are checked before the casts to unsigned types and
    // before any memory is reserved from them.
    if (data == nullptr || compressedLength <= 0 || inflatedSize < 0 || inflatedSize > MAX_SCHEMA_SIZE) {
        error = "Schema file " + name + ": unusable answer (" + std::to_string(compressedLength) +
                " compressed bytes, " + std::to_string(inflatedSize) + " inflated)";
        return false;
    }
    content.assign(static_cast<std::size_t>(inflatedSize), '\0');
    uLongf length = static_cast<uLongf>(inflatedSize);
    const int zrc =
        uncompress(reinterpret_cast<Bytef*>(content.data()), &length, data, static_cast<uLong>(compressedLength));
    // uncompress takes the buffer size in length and returns the bytes written. With 100
    // announced, a stream of 120 fails for lack of room, while one of 80 gives Z_OK and is caught
    // only by the length comparison.
    if (zrc != Z_OK || length != static_cast<uLongf>(inflatedSize)) {
        error = "Schema file " + name + ": the compressed bytes do not inflate to " + std::to_string(inflatedSize) +
                " bytes";
        return false;
    }
    return true;
}

// On success the root is at index 0, where load looks for it, and each location occurs once. On
// failure files may hold the part gathered so far, and error says why.
bool collectEnvelopeSchema(iface::ISchemaResolverService& service, const std::string& rootName,
                           std::vector<SchemaFile>& files, std::string& error) {
    files.clear();
    std::string root;
    if (!inflatedSchema(service, rootName, root, error)) return false;
    files.push_back({rootName, root});
    std::set<std::string> known = {rootName};
    // files is also the work list: entries appended below are scanned in later rounds. Access goes
    // by index because push_back may move the elements; the inner loop runs over a separate vector
    // of names and is not disturbed.
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (const std::string& named : schemaLocations(files[i].content)) {
            const std::string location = locationFrom(files[i].location, named);
            // Marking a location before fetching it ends cycles: if a names b and b names a, the
            // second mention of a is skipped.
            if (!known.insert(location).second) continue;
            // The root counts too, so the 65th distinct file is refused.
            if (files.size() >= MAX_SCHEMA_FILES) {
                error = "Schema file " + rootName + ": more than " + std::to_string(MAX_SCHEMA_FILES) + " files";
                return false;
            }
            std::string content;
            bool found = false;
            // Names under the base folder are answered by the host alone, and bare file names by
            // the plug-in alone. A location with any other folder matches neither branch and ends
            // as not found.
            if (location.compare(0, std::char_traits<char>::length(BASE_FOLDER), BASE_FOLDER) == 0) {
                for (const SchemaFile& base : hostBaseSchemas()) {
                    if (location == BASE_FOLDER + base.location) {
                        content = base.content;
                        found = true;
                    }
                }
            } else if (location.find('/') == std::string::npos) {
                // The service's own message is dropped, since the one below also tells which file
                // named the missing one.
                std::string notCarried;
                found = inflatedSchema(service, location, content, notCarried);
            }
            if (!found) {
                error = "Schema file " + files[i].location + " names " + named +
                        ", which neither the plug-in nor the host carries";
                return false;
            }
            files.push_back({location, content});
        }
    }
    return true;
}

// Members are destroyed in reverse order, so the reader goes first, then the security manager and
// handler it points to, and last the files the handler refers to. Keep this order when adding
// members.
struct EnvelopeValidator::Parser {
    std::vector<SchemaFile> files;
    std::unique_ptr<Handler> handler;
    std::unique_ptr<SecurityManager> security;
    std::unique_ptr<SAX2XMLReader> reader;
};

EnvelopeValidator::EnvelopeValidator() : parser_(new Parser) {}

EnvelopeValidator::~EnvelopeValidator() = default;

bool EnvelopeValidator::load(const std::vector<SchemaFile>& files, std::string& error) {
    initializeXerces();
    parser_->files = files;
    // The handler must be bound to the parser's own copy, not to the argument, because validate
    // uses it after the caller's list may be gone.
    parser_->handler.reset(new Handler(parser_->files));
    parser_->security.reset(new SecurityManager);
    parser_->security->setEntityExpansionLimit(MAX_ENTITY_EXPANSIONS);
    parser_->reader.reset(XMLReaderFactory::createXMLReader());
    SAX2XMLReader& reader = *parser_->reader;
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader.setFeature(XMLUni::fgSAX2CoreValidation, true);
    // Validation is unconditional; a document that names no grammar is not let through unchecked.
    reader.setFeature(XMLUni::fgXercesDynamic, false);
    reader.setFeature(XMLUni::fgXercesSchema, true);
    reader.setFeature(XMLUni::fgXercesSchemaFullChecking, true);
    // Documents cannot bring in schemas through their own location hints. They are checked against
    // the grammar cached by loadGrammar, which the next feature makes the parse use.
    reader.setFeature(XMLUni::fgXercesLoadSchema, false);
    reader.setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
    reader.setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader.setProperty(XMLUni::fgXercesSecurityManager, parser_->security.get());
    reader.setEntityResolver(parser_->handler.get());
    reader.setErrorHandler(parser_->handler.get());
    reader.setLexicalHandler(parser_->handler.get());
    reader.setContentHandler(parser_->handler.get());
    if (files.empty()) {
        error = "no schema";
        return false;
    }
    const SchemaFile& root = parser_->files.front();
    XMLCh* rootId = XMLString::transcode(root.location.c_str());
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(root.content.data()), root.content.size(), rootId, false);
    // The source keeps its own copy of the id, so this one can be released at once.
    XMLString::release(&rootId);
    parser_->handler->violations.clear();
    Grammar* grammar = nullptr;
    try {
        grammar = reader.loadGrammar(source, Grammar::SchemaGrammarType, true);
    } catch (const XMLException& e) {
        error = root.location + ": " + utf8(e.getMessage());
        return false;
    } catch (const SAXException& e) {
        error = root.location + ": " + utf8(e.getMessage());
        return false;
    }
    // Schema errors reach the handler without an exception, so a returned grammar alone does not
    // prove success; the violations list must be empty as well.
    if (grammar == nullptr || !parser_->handler->violations.empty()) {
        error = root.location + " cannot be compiled";
        for (const SchemaViolation& v : parser_->handler->violations) {
            error += "; line " + std::to_string(v.line) + ", column " + std::to_string(v.column) + ": " + v.message;
        }
        return false;
    }
    return true;
}

std::vector<SchemaViolation> EnvelopeValidator::validate(const std::string& document) {
    Handler& handler = *parser_->handler;
    // The handler is reused for each document, so results of the previous run, or of load, are
    // cleared first.
    handler.violations.clear();
    handler.refusedDoctype = false;
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()), document.size(), "declaration", false);
    try {
        parser_->reader->parse(source);
    } catch (const SAXParseException&) {
        // Reported through the handler already.
    } catch (const SAXException& e) {
        if (!handler.refusedDoctype) handler.violations.push_back({0, 0, utf8(e.getMessage())});
    } catch (const XMLException& e) {
        handler.violations.push_back({e.getSrcLine(), 0, utf8(e.getMessage())});
    }
    // Added after the parse, so the refusal appears once, behind any violations recorded before
    // the DOCTYPE. An empty result means that nothing was objected to.
    if (handler.refusedDoctype) {
        handler.violations.push_back(
            {handler.doctypeLine, handler.doctypeColumn, "document type declarations are not accepted"});
    }
    return handler.violations;
}

}  // namespace kavo::cli

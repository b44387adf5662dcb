/*
 * Drives Xerces-C's progressive scan over the caller's buffer and records, for the nodes of a
 * query, byte ranges pointing into that buffer instead of copied text. The offset taken before a
 * scan step and the one taken inside a callback bound the tags and contents. The handler compares
 * the path of open elements with a tree of matchers, whose current pointers select the result for
 * the next match. The scan's state lives in the context, so a run that stopped early can be
 * continued. Parse errors, encoding mismatches and failing transformation functions come back as
 * status codes.
 */
#include "util/xml/XmlReader.h"

#include "util/Conversion.h"
#include "util/xml/UnicodeTranscoder.h"
#include "util/xml/XmlEncodingHandler.h"
#include "util/xml/XmlPath.h"
#include "util/xml/XmlTransformation.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kavo::util::xml {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

// What the end tag needs to know about its start tag; the records form a stack with one entry per
// open element.
struct ElementRecord {
    // The offset just after the start tag.
    std::size_t contentStart;
    // The step start at which the start tag was read.
    std::size_t tagStart;
    // The transformation entry that rewrites this element; -1 for none.
    int transformEntry;
};

}  // namespace

// Everything that must survive from one run to the next over the same input. Matchers and results
// are not here: they belong to the handler, which is made anew for each run.
struct XmlParseContext::State {
    UnicodeTranscoder nameTranscoder{ENCODING_UTF8};
    // Declared before the reader, so that the reader goes first.
    std::unique_ptr<xc::MemBufInputSource> source;
    // The reader is given a pointer to it, so it too has to outlive the reader.
    xc::SecurityManager security;
    std::unique_ptr<xc::SAX2XMLReader> reader;
    // Ties parseNext to the scan that parseFirst began, and so has to be kept between runs.
    xc::XMLPScanToken token;
    std::size_t stepStart = 0;
    // The parser's offsets leave out a byte-order mark; ranges count from the
    // first byte of the input.
    std::size_t markLength = 0;
    // One map per open element plus one for the document level, counting the children seen so far
    // by local name. In a parent with children B, C, B the second B gets position 2 and C gets 1.
    std::vector<std::map<std::string, int>> siblingCounters{1};
    std::vector<ElementRecord> elementRecords;
    // The open elements with their positions; an attribute step is added just while that attribute
    // is being looked at.
    XmlPath currentPath;
    std::string encodingName;
    bool encodingDeclared = false;
    bool more = true;
    // Input before this offset is already in the output, either copied or replaced.
    std::size_t copiedUpTo = 0;
    // The number of open elements that are being transformed.
    int transforming = 0;
    // Like siblingCounters one entry longer than the stack of open elements. An element's own
    // prefixes sit in the entry below the one it pushes, because they are reported before its
    // start.
    std::vector<std::map<std::string, std::string>> namespaceScopes{1};
};

const char* const ELEMENT_DEPTH_EXCEEDED = "Elemente sind tiefer als 1000 Ebenen verschachtelt";

XmlParseContext::XmlParseContext() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, since the unique_ptr has to delete it.
XmlParseContext::~XmlParseContext() = default;
bool XmlParseContext::hasMore() const { return state_->more; }

namespace {

const char* const READ_FAILURE = "Fehler beim Einlesen der XML-Daten";

class XmlReaderHandlerException : public std::runtime_error {
public:
    explicit XmlReaderHandlerException(const std::string& text) : std::runtime_error(text) {}
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The working copy of a query node for one run. It carries the path from the document's root
// instead of the relative one, and links to its parent so that resolve can climb.
struct Matcher {
    XmlPath fullPath;
    std::shared_ptr<const std::string> pathText;
    int maxCount = -1;
    std::vector<Matcher> children;
    // The result that receives the next match; null when it is to be resolved.
    XmlNodeResult* current = nullptr;
    Matcher* parent = nullptr;
    std::size_t index = 0;
};

// The parser's position as an offset into the input.
std::size_t inputOffset(xc::SAX2XMLReader& reader, const XmlParseContext::State& state, std::size_t length) {
    const XMLFilePos offset = reader.getSrcOffset() + state.markLength;
    // Cut to the input's length, so that ranges built from offsets stay inside the buffer.
    return offset < length ? static_cast<std::size_t>(offset) : length;
}

bool unlimited(int maxCount) { return maxCount < 0; }

// maxCount compared unsigned, so that -1 never limits.
bool belowMax(std::size_t count, int maxCount) {
    // With a limit of 2 the counts 0 and 1 pass, with 0 none does, and -1 becomes the largest
    // unsigned value, which no count of matches here reaches.
    return count < static_cast<std::size_t>(static_cast<unsigned int>(maxCount));
}

void buildMatchers(Matcher& m, const XmlQueryNode& node, bool& allBounded) {
    const std::vector<XmlQueryNode>& children = node.getChildren();
    // Sized in full before any address is taken: the parent pointers of the next level point at
    // these elements, and later growth would leave them dangling.
    m.children.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        Matcher& c = m.children[i];
        c.pathText = std::make_shared<const std::string>(children[i].getPath());
        // A node "B" below a node "A" is matched as A/B, so visit can compare it directly with the
        // current path.
        c.fullPath = XmlPath::concatenate(m.fullPath, XmlPath(children[i].getPath()));
        c.maxCount = children[i].getMaxCount();
        c.parent = &m;
        c.index = i;
        // One node without a limit is enough to rule out stopping early. Nodes with an empty full
        // path are left out, as in isComplete.
        if (!c.fullPath.isEmpty() && unlimited(c.maxCount)) allBounded = false;
        buildMatchers(c, children[i], allBounded);
    }
}

// One empty result per child of the matcher, each already carrying the
// child's path text so that lookups by path see every child.
std::vector<XmlNodeResult> newEntry(const Matcher& m) {
    std::vector<XmlNodeResult> entry(m.children.size());
    for (std::size_t i = 0; i < m.children.size(); ++i) entry[i].path = m.children[i].pathText;
    return entry;
}

// Resets the whole subtree, because the results of the lower matchers lie inside the entry that is
// being left behind.
void clearCurrent(Matcher& m) {
    m.current = nullptr;
    for (Matcher& c : m.children) clearCurrent(c);
}

bool isComplete(const Matcher& m) {
    // A node without a current result counts as unfinished, whether it has not matched yet or
    // clearCurrent has just reset it.
    if (!m.fullPath.isEmpty() && (m.current == nullptr || belowMax(m.current->contentRanges.size(), m.maxCount))) {
        return false;
    }
    for (const Matcher& c : m.children) {
        if (!isComplete(c)) return false;
    }
    return true;
}

class XmlReaderHandler : public xc::DefaultHandler {
public:
    // The table is dropped when there is no output, because replacements exist only as text
    // appended to that output.
    XmlReaderHandler(XmlParseContext::State& state, const char* data, std::size_t length, const XmlQueryNode& root,
                     const std::string& stopPath, XmlTransformationTable* table, std::string* output)
        : state_(state),
          data_(data),
          length_(length),
          stopPath_(stopPath),
          table_(output != nullptr ? table : nullptr),
          output_(output) {
        rootResult_.path = std::make_shared<const std::string>(root.getPath());
        root_.pathText = rootResult_.path;
        root_.maxCount = root.getMaxCount();
        // The root keeps its result for the whole run, so the climb in resolve ends here at the
        // latest.
        root_.current = &rootResult_;
        buildMatchers(root_, root, allBounded_);
        // Parsed once per run, since beginTransformation compares them at start tag after start
        // tag.
        if (table_ != nullptr) {
            for (std::size_t i = 0; i < table_->size(); ++i) {
                tablePaths_.emplace_back(table_->getPath(i));
            }
        }
    }

    void setReader(xc::SAX2XMLReader* reader) { reader_ = reader; }
    bool stopped() const { return stop_; }
    // The root's nested entry is made by the first resolve, so it is missing as long as nothing
    // has matched.
    bool hasResults() const { return !rootResult_.nested.empty(); }
    // The document is the root's single match, hence the single entry. It is moved out, so
    // hasResults has to be asked first.
    std::vector<XmlNodeResult> takeResults() {
        if (rootResult_.nested.empty()) return {};
        return std::move(rootResult_.nested.front());
    }

    void setDocumentLocator(const xc::Locator* const locator) override { locator_ = locator; }

    void startElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const,
                      const xc::Attributes& attrs) override {
        // Checked before anything is pushed, so the stacks do not grow past the limit.
        if (state_.elementRecords.size() >= MAX_ELEMENT_DEPTH) refuse(ELEMENT_DEPTH_EXCEEDED);
        const std::string name = nameOf(localname);
        // A name not met before starts at 0 in the map, which gives its first element position 1.
        const int position = ++state_.siblingCounters.back()[name];
        state_.currentPath.append(name, position, XmlPathStep::ELEMENT);
        state_.siblingCounters.emplace_back();
        const std::size_t tagEnd = srcOffset();
        state_.elementRecords.push_back({tagEnd, state_.stepStart, -1});
        // The stop element stays open on the context's stacks, so the next run with this context
        // goes on inside it. Its attributes are not recorded in this run.
        if (!stopPath_.isEmpty() && XmlPath::matchesExactly(stopPath_, state_.currentPath)) {
            stop_ = true;
        } else {
            scanAttributes(attrs, tagEnd);
            if (output_ != nullptr) beginTransformation(tagEnd);
        }
        // Pushed after scanAttributes, whose matches must still see the prefixes declared on this
        // element in the top entry.
        state_.namespaceScopes.emplace_back();
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname) override {
        if (state_.elementRecords.empty() || state_.namespaceScopes.size() < 2 || state_.siblingCounters.size() < 2) {
            throw XmlReaderHandlerException(std::string(READ_FAILURE) + ": Elementende ohne offenes Element");
        }
        // A copy, because endTransformation needs it after the stack entry is gone.
        const ElementRecord record = state_.elementRecords.back();
        // For "<A><B>xy</B></A>" the content of B starts at 6 and the step of its end tag at 8, so
        // the length is 2. A self-closing tag reports start and end in one step, which puts
        // contentStart behind stepStart and gives 0.
        const std::size_t contentLength =
            record.contentStart < state_.stepStart ? state_.stepStart - record.contentStart : 0;
        const std::size_t outerEnd = srcOffset();
        // Uncovers the entry with this element's own prefixes, which visit stores along with the
        // match.
        state_.namespaceScopes.pop_back();
        // Completeness is tested just after a recording, as nothing else can bring it about.
        if (visit(root_, record.contentStart, contentLength, record.tagStart, outerEnd) && allBounded_ &&
            isComplete(root_)) {
            stop_ = true;
        }
        state_.elementRecords.pop_back();
        if (output_ != nullptr) endTransformation(record, qname, outerEnd);
        // Path and counters go after visit, which matches against the full path of the element
        // being closed.
        state_.currentPath.removeLast();
        state_.siblingCounters.pop_back();
    }

    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override {
        // The parser calls this before startElement and the counterpart after endElement, so a
        // declaration lands in the enclosing entry and is gone before the next sibling.
        state_.namespaceScopes.back()[nameOf(prefix)] = nameOf(uri);
    }

    void endPrefixMapping(const XMLCh* const prefix) override { state_.namespaceScopes.back().erase(nameOf(prefix)); }

    // Ends the scan at once; readXmlResultSet turns it into status 3 and hands over what was
    // recorded before.
    void fatalError(const xc::SAXParseException& e) override { throw e; }

    // Entities are refused where they are declared: nothing is ever fetched
    // or expanded.
    void internalEntityDecl(const XMLCh* const name, const XMLCh* const) override { refuseEntity(name); }
    void externalEntityDecl(const XMLCh* const name, const XMLCh* const, const XMLCh* const) override {
        refuseEntity(name);
    }

private:
    std::string nameOf(const XMLCh* text) const {
        return transcodeToString(text, -1, state_.nameTranscoder, TRANSCODE_REPLACE);
    }

    std::size_t srcOffset() const { return inputOffset(*reader_, state_, length_); }

    [[noreturn]] void refuseEntity(const XMLCh* name) {
        refuse("Entitaetsdeklaration nicht zulaessig: " + nameOf(name));
    }

    // Ends the run as a parse error at the current position.
    [[noreturn]] void refuse(const std::string& text) {
        const std::shared_ptr<XMLCh> message = transcodeFromString(text, state_.nameTranscoder);
        // The locator supplies the line and column for the message; without one both are 0.
        if (locator_ != nullptr) throw xc::SAXParseException(message.get(), *locator_);
        throw xc::SAXParseException(message.get(), nullptr, nullptr, 0, 0);
    }

    // The attributes' values are located in the start tag's own bytes, in the
    // order the parser reports them; the scan never leaves the start tag.
    void scanAttributes(const xc::Attributes& attrs, std::size_t tagEnd) {
        const std::size_t end = std::min(tagEnd, length_);
        // stepStart may lie before the tag, so the scan first looks for "<" and then passes over
        // the element name.
        std::size_t pos = std::min(state_.stepStart, end);
        while (pos < end && data_[pos] != '<') ++pos;
        while (pos < end && !isBlank(data_[pos]) && data_[pos] != '>') ++pos;
        // Pairs the i-th reported attribute with the i-th value in the tag. In "<B id="7">" the
        // opening quote is at 6, the value starts at 7 and the closing quote at 8 gives length 1.
        for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
            while (pos < end && isBlank(data_[pos])) ++pos;
            while (pos < end && !isBlank(data_[pos]) && data_[pos] != '=') ++pos;
            while (pos < end && data_[pos] != '"' && data_[pos] != '\'') ++pos;
            // The tag holds fewer values than the parser reports, as with a default from a DTD:
            // the rest has no bytes to point at.
            if (pos >= end) return;
            // The value ends at the same kind of quote that opened it, so an apostrophe inside
            // double quotes belongs to the value.
            const char quote = data_[pos];
            const std::size_t valueStart = ++pos;
            while (pos < end && data_[pos] != quote) ++pos;
            if (pos >= end) return;
            // The range covers the bytes as written; character references in it are still
            // undecoded.
            const std::size_t valueLength = pos - valueStart;
            ++pos;
            state_.currentPath.append(nameOf(attrs.getLocalName(i)), -1, XmlPathStep::ATTRIBUTE);
            // An attribute has no outer range; the zeros record an empty one, which keeps the
            // result's lists equally long.
            const bool recorded = visit(root_, valueStart, valueLength, 0, 0);
            // Taken off before any return below, so the path again ends with the element.
            state_.currentPath.removeLast();
            if (recorded && allBounded_ && isComplete(root_)) {
                stop_ = true;
                return;
            }
        }
    }

    // Offers the current element or attribute to the matchers below node and tells whether any of
    // them recorded it. An exact match is recorded here; when the current path lies below a
    // child's path, the search goes on among that child's children, whose paths extend it.
    bool visit(Matcher& node, std::size_t contentStart, std::size_t contentLength, std::size_t outerStart,
               std::size_t outerEnd) {
        bool recorded = false;
        for (Matcher& child : node.children) {
            const int m = XmlPath::match(child.fullPath, state_.currentPath);
            if (m == 2) {
                if (child.current == nullptr) resolve(child);
                XmlNodeResult& r = *child.current;
                if (belowMax(r.contentRanges.size(), child.maxCount)) {
                    // The three lists grow together, so one index means the same match in all of
                    // them.
                    r.namespaces.push_back(state_.namespaceScopes.back());
                    // The casts to int hold because readXmlResultSet turns away inputs longer than
                    // INT_MAX.
                    r.contentRanges.push_back({data_ + contentStart, static_cast<int>(contentLength)});
                    r.outerRanges.push_back({data_ + outerStart, static_cast<int>(outerEnd - outerStart)});
                    if (!child.children.empty()) {
                        // An element is recorded at its end tag, after its descendants, so its
                        // nested entry exists if one of them matched. Otherwise an empty one is
                        // added, so that match k finds its nested results at index k.
                        if (r.nested.size() < r.contentRanges.size()) {
                            r.nested.push_back(newEntry(child));
                        }
                        // The next match of the child starts a new nested entry.
                        clearCurrent(child);
                    }
                    recorded = true;
                }
            } else if (m == 1) {
                if (visit(child, contentStart, contentLength, outerStart, outerEnd)) {
                    recorded = true;
                }
            }
        }
        return recorded;
    }

    // Points the matcher at the result that receives its matches: below the
    // nearest ancestor that has one, in that ancestor's last nested entry,
    // and in new nested entries for every level further down.
    void resolve(Matcher& target) {
        std::vector<Matcher*> chain;
        // Collects the matchers without a result, from the target upwards; the loop below walks
        // them top down, so a parent has its result before its child needs it.
        for (Matcher* m = &target; m->current == nullptr; m = m->parent) chain.push_back(m);
        bool first = true;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            Matcher& child = **it;
            XmlNodeResult& parentResult = *child.parent->current;
            // Compares pointers, not texts: a matcher has one shared path text, which therefore
            // enters the pool once.
            if (std::find(parentResult.pathPool.begin(), parentResult.pathPool.end(), child.pathText) ==
                parentResult.pathPool.end()) {
                parentResult.pathPool.push_back(child.pathText);
            }
            // The topmost matcher reuses its ancestor's last entry, the ones below it get new
            // entries. Take a node Fehler with a child Text: after a Fehler has ended, the next
            // Text finds both unset, goes back to the same Fehler result and opens a new nested
            // entry in it.
            if (!first || parentResult.nested.empty()) {
                parentResult.nested.push_back(newEntry(*child.parent));
            }
            first = false;
            XmlNodeResult& record = parentResult.nested.back()[child.index];
            record.path = child.pathText;
            child.current = &record;
        }
    }

    // A caller's function that fails ends the run with status 4 and its text.
    static std::string apply(ITransformationFunction& function, const std::string& oldContent) {
        try {
            return function.apply(oldContent);
        } catch (const std::exception& e) {
            throw XmlReaderHandlerException(e.what());
        }
    }

    void appendInput(std::size_t from, std::size_t to) {
        if (from < to) output_->append(data_ + from, to - from);
    }

    void beginTransformation(std::size_t tagEnd) {
        // Inside an element that is being transformed further table paths are ignored, because its
        // whole content goes to its own function as one text.
        if (table_ == nullptr || state_.transforming > 0) return;
        for (std::size_t i = 0; i < tablePaths_.size(); ++i) {
            // The first table entry that fits wins.
            if (XmlPath::matchesExactly(tablePaths_[i], state_.currentPath)) {
                // Brings the output up to and including the start tag, so that what lies between
                // copiedUpTo and the end tag is exactly the content to replace.
                appendInput(state_.copiedUpTo, tagEnd);
                state_.copiedUpTo = std::max(state_.copiedUpTo, tagEnd);
                state_.elementRecords.back().transformEntry = static_cast<int>(i);
                ++state_.transforming;
                return;
            }
        }
    }

    void endTransformation(const ElementRecord& record, const XMLCh* qname, std::size_t outerEnd) {
        if (record.transformEntry < 0) return;
        --state_.transforming;
        const int index = record.transformEntry;
        ITransformationFunction& function = table_->getFunction(static_cast<std::size_t>(index));
        const std::size_t stepStart = state_.stepStart;
        // Start and end tag in one step: a self-closing tag, already copied.
        if (record.tagStart != stepStart) {
            // In "<A><B>xy</B></A>" with B transformed, copiedUpTo is 6 and stepStart 8, so the
            // function gets "xy". If it returns "Z", the output becomes "<A><B>Z" and the end tag
            // follows with a later copy.
            const std::string oldContent = state_.copiedUpTo < stepStart
                                               ? std::string(data_ + state_.copiedUpTo, stepStart - state_.copiedUpTo)
                                               : std::string();
            const std::string newContent = apply(function, oldContent);
            // Noted before appending, while the output's size is still the position at which the
            // new content begins.
            table_->addReplacement(index, static_cast<int>(output_->size()), static_cast<int>(newContent.size()));
            *output_ += newContent;
            state_.copiedUpTo = std::max(state_.copiedUpTo, stepStart);
            return;
        }
        const std::string newContent = apply(function, std::string());
        const std::size_t n = output_->size();
        // With no new content the tag stays self-closing, and an empty replacement just behind it
        // is noted.
        if (newContent.empty() || n < 2 || output_->compare(n - 2, 2, "/>") != 0) {
            table_->addReplacement(index, static_cast<int>(n), 0);
            return;
        }
        // Opens the tag up: "<B/>" with the new content "Z" becomes "<B>Z</B>". The end tag takes
        // the qualified name, so a prefix is repeated.
        output_->resize(n - 2);
        *output_ += '>';
        table_->addReplacement(index, static_cast<int>(output_->size()), static_cast<int>(newContent.size()));
        *output_ += newContent;
        *output_ += "</" + nameOf(qname) + ">";
        state_.copiedUpTo = std::max(state_.copiedUpTo, outerEnd);
    }

    XmlParseContext::State& state_;
    xc::SAX2XMLReader* reader_ = nullptr;
    const xc::Locator* locator_ = nullptr;
    const char* data_;
    std::size_t length_;
    // The matchers point into root_ and rootResult_, so a handler must stay where it was built.
    Matcher root_;
    XmlNodeResult rootResult_;
    XmlPath stopPath_;
    bool stop_ = false;
    bool allBounded_ = true;
    XmlTransformationTable* table_;
    std::vector<XmlPath> tablePaths_;
    std::string* output_;
};

// Registers the handlers for one run and removes them again on every way out.
class HandlerRegistration {
public:
    // The reader lives on in the context while both handlers are local to one run; without the
    // removal it would keep dangling pointers.
    HandlerRegistration(xc::SAX2XMLReader& reader, XmlReaderHandler& handler, XmlEncodingHandler& encoding)
        : reader_(reader), encoding_(encoding) {
        reader_.setContentHandler(&handler);
        reader_.setErrorHandler(&handler);
        reader_.setDeclarationHandler(&handler);
        reader_.installAdvDocHandler(&encoding_);
    }
    ~HandlerRegistration() {
        reader_.removeAdvDocHandler(&encoding_);
        reader_.setDeclarationHandler(nullptr);
        reader_.setErrorHandler(nullptr);
        reader_.setContentHandler(nullptr);
    }
    HandlerRegistration(const HandlerRegistration&) = delete;
    HandlerRegistration& operator=(const HandlerRegistration&) = delete;

private:
    xc::SAX2XMLReader& reader_;
    XmlEncodingHandler& encoding_;
};

// Entity declarations are refused before any use; the expansion limit is the
// second line should one ever get through.
constexpr XMLSize_t ENTITY_EXPANSION_LIMIT = 1000;

std::unique_ptr<xc::SAX2XMLReader> createReader(xc::SecurityManager& security) {
    std::unique_ptr<xc::SAX2XMLReader> reader(
        xc::XMLReaderFactory::createXMLReader(xc::XMLPlatformUtils::fgMemoryManager, nullptr));
    // The recorded ranges rest on getSrcOffset, which needs this feature.
    reader->setFeature(xc::XMLUni::fgXercesCalculateSrcOfs, true);
    reader->setFeature(xc::XMLUni::fgXercesSchema, false);
    reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
    // Keeps the xmlns attributes in the reported list. scanAttributes counts along with the tag's
    // text, so a missing one would shift the values of those after it.
    reader->setFeature(xc::XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    reader->setFeature(xc::XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    // Without an entity resolver of ours this leaves every external
    // reference unresolved instead of opening it.
    reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    security.setEntityExpansionLimit(ENTITY_EXPANSION_LIMIT);
    reader->setProperty(xc::XMLUni::fgXercesSecurityManager, &security);
    return reader;
}

XmlResultSet resultWithTranscoder(std::vector<XmlNodeResult> results, int status, std::string message,
                                  const XmlParseContext::State& state) {
    auto transcoder = makeXmlTranscoder(state.encodingName, 128);
    // A run that already failed keeps its own status and message; the missing transcoder becomes
    // the error only for a run that succeeded.
    if (!transcoder && status == 0) {
        return XmlResultSet({}, 1, "Konnte Transcoder fuer \"" + state.encodingName + "\" nicht initialisieren",
                            nullptr, state.encodingDeclared);
    }
    return XmlResultSet(std::move(results), status, std::move(message), std::move(transcoder), state.encodingDeclared);
}

}  // namespace

XmlResultSet readXmlResultSet(const char* data, std::size_t length, const XmlQueryNode& root,
                              const std::string& stopPath, XmlParseContext* context,
                              const std::string& expectedEncoding) {
    return readXmlResultSet(data, length, root, stopPath, context, expectedEncoding, nullptr, nullptr);
}

std::size_t byteOrderMarkLength(const char* data, std::size_t length) {
    const auto starts = [&](const char* mark, std::size_t n) {
        return data != nullptr && length >= n && std::memcmp(data, mark, n) == 0;
    };
    if (starts("\xEF\xBB\xBF", 3)) return 3;
    // Tested before the two-byte marks, because FF FE 00 00 also begins with FF FE and would
    // otherwise give 2.
    if (starts("\x00\x00\xFE\xFF", 4) || starts("\xFF\xFE\x00\x00", 4)) return 4;
    if (starts("\xFE\xFF", 2) || starts("\xFF\xFE", 2)) return 2;
    return 0;
}

// Does one run: it starts the scan on a context without a reader and otherwise continues it. The
// source is set up in the first run alone, so later runs must pass the same data and length, and
// the buffer has to outlive the ranges in the results.
XmlResultSet readXmlResultSet(const char* data, std::size_t length, const XmlQueryNode& root,
                              const std::string& stopPath, XmlParseContext* context,
                              const std::string& expectedEncoding, XmlTransformationTable* table, std::string* output) {
    std::unique_ptr<XmlParseContext> own;
    // Without a context from the caller the scan lives in a local one and cannot be continued.
    if (context == nullptr) {
        own = std::make_unique<XmlParseContext>();
        context = own.get();
    }
    XmlParseContext::State& state = context->state();
    // Ranges carry int lengths.
    if (length > static_cast<std::size_t>(INT_MAX)) {
        state.more = false;
        return XmlResultSet({}, 2, std::string(READ_FAILURE) + ". Code: 0 Nachricht: \"Die XML-Daten sind zu gross\"",
                            nullptr, false);
    }
    XmlReaderHandler handler(state, data, length, root, stopPath, table, output);
    XmlEncodingHandler encoding(expectedEncoding, state.nameTranscoder);
    try {
        const bool fresh = !state.reader;
        if (fresh) {
            state.reader = createReader(state.security);
            static const XMLByte NOTHING = 0;
            state.source = std::make_unique<xc::MemBufInputSource>(
                data != nullptr ? reinterpret_cast<const XMLByte*>(data) : &NOTHING, length, "XML Document", false);
            // The parser reads the caller's buffer in place; it stays alive
            // for every run of this context.
            state.source->setCopyBufToStream(false);
            state.markLength = byteOrderMarkLength(data, length);
            if (!expectedEncoding.empty()) {
                // Makes the parser decode by the expected encoding instead of the declared one;
                // the declared name is still compared by XmlEncodingHandler.
                state.source->setEncoding(transcodeFromString(expectedEncoding, state.nameTranscoder).get());
            }
        }
        if (output != nullptr) output->reserve(output->size() + length);
        handler.setReader(state.reader.get());
        // Declared after the handlers and inside the try block, so they are unregistered before
        // any catch clause runs.
        const HandlerRegistration registration(*state.reader, handler, encoding);
        bool more = state.more;
        if (fresh) {
            more = state.reader->parseFirst(*state.source, state.token);
            // The declaration is read during parseFirst. Its outcome is kept in the state because
            // the encoding handler of a later run does not see it.
            state.encodingName = encoding.getEncoding();
            state.encodingDeclared = encoding.isEncodingDeclared();
        }
        while (more) {
            // Has to be read before the step: inside the callbacks the parser already stands
            // behind the tag.
            state.stepStart = inputOffset(*state.reader, state, length);
            more = state.reader->parseNext(state.token);
            // Leaves more as the step returned it, so a stopped context can still report input to
            // come.
            if (handler.stopped()) break;
        }
        // Also after an early stop the output receives the whole rest of the input unchanged.
        // Moving copiedUpTo to the end keeps a later run from copying it twice.
        if (output != nullptr && state.copiedUpTo < length) {
            output->append(data + state.copiedUpTo, length - state.copiedUpTo);
            state.copiedUpTo = length;
        }
        state.more = more;
        return resultWithTranscoder(handler.takeResults(), 0, std::string(), state);
    } catch (const xc::OutOfMemoryException&) {
        state.more = false;
        // Lack of memory leaves as an exception, not as a status.
        throw std::bad_alloc();
    } catch (const xc::SAXParseException& e) {
        state.more = false;
        const std::string message =
            std::string(READ_FAILURE) + " in Zeile " + toString<unsigned long long>(e.getLineNumber()) + " Spalte " +
            toString<unsigned long long>(e.getColumnNumber()) + ". Nachricht: \"" +
            transcodeToString(e.getMessage(), -1, state.nameTranscoder, TRANSCODE_REPLACE) + "\"";
        // Matches completed before the error remain usable, so they are returned together with
        // status 3.
        if (handler.hasResults()) {
            return resultWithTranscoder(handler.takeResults(), 3, message, state);
        }
        return XmlResultSet({}, 3, message, nullptr, state.encodingDeclared);
    } catch (const xc::XMLException& e) {
        state.more = false;
        return XmlResultSet({}, 2,
                            std::string(READ_FAILURE) + ". Code: " + toString<int>(e.getCode()) + " Nachricht: \"" +
                                transcodeToString(e.getMessage(), -1, state.nameTranscoder, TRANSCODE_REPLACE) + "\"",
                            nullptr, state.encodingDeclared);
    } catch (const WrongEncodingException& e) {
        state.more = false;
        // Asks the encoding handler itself, since the exception came before the state could take
        // over its flag.
        return XmlResultSet({}, 1, e.what(), nullptr, encoding.isEncodingDeclared());
    } catch (const XmlReaderHandlerException& e) {
        state.more = false;
        return XmlResultSet({}, 4, e.what(), nullptr, state.encodingDeclared);
    }
}

namespace {

std::string readFailurePrefix(const std::string& path) {
    return "Fehler beim Lesen der XML-Daten (XPath: " + path + "): ";
}

XmlResultSet readFirst(const char* data, std::size_t length, const std::string& path) {
    XmlQueryNode root;
    // The limit of 1 lets the run end at the first match, so the text behind it is not parsed and
    // errors there go unnoticed.
    root.addChild(XmlQueryNode(path, 1));
    return readXmlResultSet(data, length, root, std::string(), nullptr, std::string());
}

}  // namespace

std::string readXmlValue(const char* data, std::size_t length, const std::string& path) {
    const XmlResultSet set = readFirst(data, length, path);
    // An error counts only if it left no match to return.
    if (set.hasError() && !set.hasResult(0)) {
        throw std::runtime_error(readFailurePrefix(path) + set.getMessage());
    }
    try {
        return set.getValue(0);
    } catch (const XmlResultSet::ParseException& e) {
        // Gives a failed conversion the same prefix with the path as a failed read.
        throw std::runtime_error(readFailurePrefix(path) + e.what());
    }
}

std::string readXmlValue(const std::string& input, const std::string& path) {
    return readXmlValue(input.data(), input.size(), path);
}

std::string readXmlRawValue(const char* data, std::size_t length, const std::string& path) {
    const XmlResultSet set = readFirst(data, length, path);
    if (set.hasError() && !set.hasResult(0)) {
        throw std::runtime_error(readFailurePrefix(path) + set.getMessage());
    }
    const char* begin = nullptr;
    int rawLength = 0;
    // A path without a match gives the empty text, not an error.
    if (!set.getRawRange(0, begin, rawLength)) return std::string();
    return std::string(begin, static_cast<std::size_t>(rawLength));
}

std::string readXmlRawValue(const std::string& input, const std::string& path) {
    return readXmlRawValue(input.data(), input.size(), path);
}

}  // namespace kavo::util::xml

// The answer of the query-driven XML reader (XmlReader.h): per child of the
// query node it answers, the recorded matches in document order, and per
// match the nested answers for the child's own children.
//
// LIFETIME: a result set does not copy the matched text. Every match is a
// position and length inside the caller's input buffer, cut out and decoded
// only when a value is asked for. The caller must keep that buffer alive and
// unchanged for as long as it reads values, raw ranges or outer ranges from
// the set or from any set derived from it (getResultSets, getResultSet,
// copies). Reading after the buffer has gone is undefined behaviour.
//
// Nodes are addressed by index (the child's position in the query tree) or by
// the child's own path text (the first byte-equal one). An index or path that
// is not there never raises: the answers are "", {}, false or 0, and
// getResultSet yields a set with status 5 "No results".
//
// Values are decoded on reading: the five predefined entities (in any case,
// "&AMP;" too) and character references ("&#65;", "&#x41;") are resolved, all
// other bytes stay as they are (markup inside an element too). An unknown
// entity or a malformed or unterminated reference gives the empty value. A
// reference to a character the character table does not permit (also every
// value above U+FFFF, however long) raises ParseException; TAB, LF and CR
// ("&#9;", "&#10;", "&#13;", as the writer writes them) are resolved.
//
// Status: 0 success, 1 wrong or unusable encoding, 2 parser failure, 3 not
// well-formed (keeps what was recorded before the error), 4 failure of the
// reading handler, 5 no nested result. Accessors never change it.
//
// Copies share the transcoder and the path texts. Not thread-safe; read-only
// use from several threads is fine.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class XMLTranscoder;
XERCES_CPP_NAMESPACE_END

namespace kavo::util::xml {

// Bytes inside the caller's input buffer.
struct XmlByteRange {
    const char* begin;
    int length;
};

// The matches of one query node within one match of its parent.
struct XmlNodeResult {
    // The query node's own path text, shared by all results of that node.
    std::shared_ptr<const std::string> path;
    // Per match: the element's content (between its tags; length 0 for an
    // empty element) or the attribute's value (between its quotes), raw.
    std::vector<XmlByteRange> contentRanges;
    // Per match: the namespace declarations on the matched element (for an
    // attribute: on its element); the default namespace under "".
    std::vector<std::map<std::string, std::string>> namespaces;
    // The path texts of the node's children, shared with their results.
    std::vector<std::shared_ptr<const std::string>> pathPool;
    // Per match: one result per child query node, in the children's order.
    std::vector<std::vector<XmlNodeResult>> nested;
    // Per match: the whole element with its tags; for an attribute the start
    // of the buffer and length 0.
    std::vector<XmlByteRange> outerRanges;
};

class XmlResultSet {
public:
    // A not-permitted character reference in a value. getPath() names the
    // path text of the node whose value failed; it is filled in by getValue.
    class ParseException : public std::runtime_error {
    public:
        explicit ParseException(const std::string& text) : std::runtime_error(text) {}
        const std::string& getPath() const { return path_; }
        void setPath(const std::string& path) { path_ = path; }

    private:
        std::string path_;
    };

    // An empty successful set.
    XmlResultSet();
    XmlResultSet(std::vector<XmlNodeResult> nodeResults, int status, std::string message,
                 std::shared_ptr<XERCES_CPP_NAMESPACE::XMLTranscoder> transcoder, bool encodingDeclared);

    bool hasError() const { return status_ != 0; }
    int getStatus() const { return status_; }
    std::string getMessage() const { return message_; }
    bool isEncodingDeclared() const { return encodingDeclared_; }
    // Made for the document's encoding name; may be null. Shared by every set
    // derived from this one.
    const std::shared_ptr<XERCES_CPP_NAMESPACE::XMLTranscoder>& getTranscoder() const { return transcoder_; }

    bool hasResult(int node) const;
    bool hasResult(const std::string& path) const;
    int getCount(int node) const;
    int getCount(const std::string& path) const;
    // The decoded value of the first match; "" when there is none. Raises
    // ParseException with getPath() set to the node's path text.
    std::string getValue(int node) const;
    std::string getValue(const std::string& path) const;
    // The decoded values of all matches; ParseException passes without path.
    std::vector<std::string> getValues(int node) const;
    std::vector<std::string> getValues(const std::string& path) const;
    // The raw content range of the first match; false when there is none.
    bool getRawRange(int node, const char*& begin, int& length) const;
    bool getRawRange(const std::string& path, const char*& begin, int& length) const;
    std::vector<XmlByteRange> getRawRanges(int node) const;
    std::vector<XmlByteRange> getRawRanges(const std::string& path) const;
    // The whole element of a match; false when there is no such match.
    bool getOuterRange(int node, int match, const char*& begin, int& length) const;
    std::vector<std::map<std::string, std::string>> getNamespaces(int node) const;
    std::vector<std::map<std::string, std::string>> getNamespaces(const std::string& path) const;
    // One set per match of the node, answering for the node's children
    // within that match; status 0 even when this set carries status 3.
    std::vector<XmlResultSet> getResultSets(int node) const;
    std::vector<XmlResultSet> getResultSets(const std::string& path) const;
    // The set of the first match, or a set with status 5 "No results".
    XmlResultSet getResultSet(int node) const;
    XmlResultSet getResultSet(const std::string& path) const;

private:
    const XmlNodeResult* find(int node) const;
    const XmlNodeResult* find(const std::string& path) const;
    std::string valueOf(const XmlNodeResult* result) const;
    std::vector<XmlResultSet> resultSetsOf(const XmlNodeResult* result) const;
    XmlResultSet resultSetOf(const XmlNodeResult* result) const;

    std::vector<XmlNodeResult> nodeResults_;
    std::string message_;
    int status_;
    std::shared_ptr<XERCES_CPP_NAMESPACE::XMLTranscoder> transcoder_;
    bool encodingDeclared_;
};

}  // namespace kavo::util::xml

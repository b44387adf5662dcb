/*
 * Turns the recorded matches of a query run into counts, decoded values, raw ranges and nested
 * sets. The index and path overloads both go through find, which gives null for an absent node,
 * and the accessors turn that null into their empty answer. Text is decoded anew on every value
 * request and nothing is cached, while raw and outer ranges are handed out undecoded. A nested set
 * holds its own copy of the records for one match, but those records still point into the same
 * input buffer.
 */
#include "util/xml/XmlResultSet.h"

#include "util/CharacterTable.h"
#include "util/Utf8.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace kavo::util::xml {

namespace {

const char* const NO_RESULTS = "No results";

// Maps only A to Z and leaves other bytes alone, so the result does not depend on the locale.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The name in lowerName must already be lower case, since only the text is folded.
bool equalsIgnoringCase(const char* text, std::size_t length, const char* lowerName) {
    std::size_t i = 0;
    for (; i < length && lowerName[i] != 0; ++i) {
        if (asciiLower(text[i]) != lowerName[i]) return false;
    }
    // Both must end together: "am" and "ampx" each agree with "amp" as far as they are compared,
    // and only this test rejects them.
    return i == length && lowerName[i] == 0;
}

// Gives the digit's value, or a negative number for a character that is no digit in the chosen
// base. The caller tests only the sign, so -1 and -2 have the same effect there.
int hexDigit(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return hex ? c - 'a' + 10 : -2;
    if (c >= 'A' && c <= 'F') return hex ? c - 'A' + 10 : -2;
    return -1;
}

// The text breaks off before the path, which is not known at this level; valueOf adds it to the
// exception through setPath.
[[noreturn]] void notPermitted(std::int64_t value) {
    throw XmlResultSet::ParseException("Fehler beim Aufloesen einer XML-Entitaet: Zeichen #" + std::to_string(value) +
                                       " nicht zulaessig bei ");
}

// Decodes one raw range; the empty text when the range holds an unknown
// entity or a malformed reference.
std::string decode(const char* p, int length) {
    std::string out;
    if (length <= 0) return out;
    const char* const end = p + length;
    while (p < end) {
        if (*p != '&') {
            out += *p++;
            continue;
        }
        ++p;
        if (p < end && *p == '#') {
            ++p;
            // Only a lower-case x selects base 16. In "&#X41;" the X is read as a decimal digit,
            // fails, and the whole value becomes empty.
            const bool hex = p < end && *p == 'x';
            if (hex) ++p;
            // The whole value counts: no wrap, no cut to 16 bits. Beyond the
            // 64-bit range the value stays at its maximum, which is no
            // permitted character either.
            std::int64_t value = 0;
            bool anyDigit = false;
            for (;; ++p) {
                // The input ended before the ';'. Text decoded so far is dropped too, so a caller
                // never gets half a value.
                if (p == end) return std::string();
                if (*p == ';') break;
                const int d = hexDigit(*p, hex);
                if (d < 0) return std::string();
                const int base = hex ? 16 : 10;
                // The test is made before multiplying, because signed overflow would be undefined.
                // For "&#65;" the value goes 0, 6, 65; for "&#x41;" it goes 0, 4, 4 * 16 + 1 = 65.
                // Once at the maximum, the value meets this condition for every further digit and
                // stays there.
                if (value > (std::numeric_limits<std::int64_t>::max() - d) / base) {
                    value = std::numeric_limits<std::int64_t>::max();
                } else {
                    value = value * base + d;
                }
                anyDigit = true;
            }
            ++p;  // the ';'
            // A reference without digits, "&#;", also ends here and is reported as character 0.
            if (!anyDigit || value > 0xFFFF) notPermitted(value);
            // The white space that the writer protects by references in
            // attribute values and text.
            if (value == '\t' || value == '\n' || value == '\r') {
                out += static_cast<char>(value);
                continue;
            }
            // The value is at most 0xFFFF from here on, so the table is not asked about anything
            // larger.
            const auto cp = static_cast<CodePoint>(value);
            if (lookupCharacter(cp).permitted == 0) notPermitted(value);
            appendUtf8(out, cp);
            continue;
        }
        // The name is everything up to the next ';', whatever lies between, and is then compared
        // as a whole.
        const char* semicolon = p;
        while (semicolon < end && *semicolon != ';') ++semicolon;
        if (semicolon == end) return std::string();
        const auto nameLength = static_cast<std::size_t>(semicolon - p);
        if (equalsIgnoringCase(p, nameLength, "amp")) {
            out += '&';
        } else if (equalsIgnoringCase(p, nameLength, "apos")) {
            out += '\'';
        } else if (equalsIgnoringCase(p, nameLength, "gt")) {
            out += '>';
        } else if (equalsIgnoringCase(p, nameLength, "lt")) {
            out += '<';
        } else if (equalsIgnoringCase(p, nameLength, "quot")) {
            out += '"';
        } else {
            return std::string();
        }
        // Reading resumes behind the ';' and the output is not scanned again, so "&amp;lt;"
        // becomes the text "&lt;" and not "<".
        p = semicolon + 1;
    }
    return out;
}

}  // namespace

XmlResultSet::XmlResultSet() : status_(0), encodingDeclared_(false) {}

XmlResultSet::XmlResultSet(std::vector<XmlNodeResult> nodeResults, int status, std::string message,
                           std::shared_ptr<XERCES_CPP_NAMESPACE::XMLTranscoder> transcoder, bool encodingDeclared)
    : nodeResults_(std::move(nodeResults)),
      message_(std::move(message)),
      status_(status),
      transcoder_(std::move(transcoder)),
      encodingDeclared_(encodingDeclared) {}

const XmlNodeResult* XmlResultSet::find(int node) const {
    // Negative indexes are refused before the cast to an unsigned type.
    if (node < 0 || static_cast<std::size_t>(node) >= nodeResults_.size()) return nullptr;
    return &nodeResults_[static_cast<std::size_t>(node)];
}

// A linear search in the order of the query's children. Of two children with the same path text
// only the first is found here; the second can be reached by index only.
const XmlNodeResult* XmlResultSet::find(const std::string& path) const {
    for (const XmlNodeResult& r : nodeResults_) {
        if (r.path && *r.path == path) return &r;
    }
    return nullptr;
}

bool XmlResultSet::hasResult(int node) const { return getCount(node) > 0; }
bool XmlResultSet::hasResult(const std::string& path) const { return getCount(path) > 0; }

int XmlResultSet::getCount(int node) const {
    const XmlNodeResult* r = find(node);
    return r == nullptr ? 0 : static_cast<int>(r->contentRanges.size());
}

int XmlResultSet::getCount(const std::string& path) const {
    const XmlNodeResult* r = find(path);
    return r == nullptr ? 0 : static_cast<int>(r->contentRanges.size());
}

std::string XmlResultSet::valueOf(const XmlNodeResult* result) const {
    // An empty element and a missing one both give "" here; hasResult tells them apart.
    if (result == nullptr || result->contentRanges.empty()) return std::string();
    try {
        return decode(result->contentRanges[0].begin, result->contentRanges[0].length);
    } catch (ParseException& e) {
        // The exception is caught by reference and rethrown with a bare throw, so the path set
        // here travels on in the same object.
        e.setPath(result->path ? *result->path : std::string());
        throw;
    }
}

std::string XmlResultSet::getValue(int node) const { return valueOf(find(node)); }
std::string XmlResultSet::getValue(const std::string& path) const { return valueOf(find(path)); }

std::vector<std::string> XmlResultSet::getValues(int node) const {
    std::vector<std::string> values;
    if (const XmlNodeResult* r = find(node)) {
        for (const XmlByteRange& range : r->contentRanges) {
            // One value that raises ParseException loses the whole list, whereas a malformed
            // reference only leaves an empty string in its place, so positions still agree with
            // the matches.
            values.push_back(decode(range.begin, range.length));
        }
    }
    return values;
}

std::vector<std::string> XmlResultSet::getValues(const std::string& path) const {
    std::vector<std::string> values;
    if (const XmlNodeResult* r = find(path)) {
        for (const XmlByteRange& range : r->contentRanges) {
            values.push_back(decode(range.begin, range.length));
        }
    }
    return values;
}

bool XmlResultSet::getRawRange(int node, const char*& begin, int& length) const {
    const XmlNodeResult* r = find(node);
    // On false, begin and length keep what the caller had in them. An empty element gives true
    // with length 0.
    if (r == nullptr || r->contentRanges.empty()) return false;
    begin = r->contentRanges[0].begin;
    length = r->contentRanges[0].length;
    return true;
}

bool XmlResultSet::getRawRange(const std::string& path, const char*& begin, int& length) const {
    const XmlNodeResult* r = find(path);
    if (r == nullptr || r->contentRanges.empty()) return false;
    begin = r->contentRanges[0].begin;
    length = r->contentRanges[0].length;
    return true;
}

std::vector<XmlByteRange> XmlResultSet::getRawRanges(int node) const {
    const XmlNodeResult* r = find(node);
    return r == nullptr ? std::vector<XmlByteRange>() : r->contentRanges;
}

std::vector<XmlByteRange> XmlResultSet::getRawRanges(const std::string& path) const {
    const XmlNodeResult* r = find(path);
    return r == nullptr ? std::vector<XmlByteRange>() : r->contentRanges;
}

bool XmlResultSet::getOuterRange(int node, int match, const char*& begin, int& length) const {
    const XmlNodeResult* r = find(node);
    // The bound is the number of outer ranges, and match counts from 0 in the order of the
    // records.
    if (r == nullptr || match < 0 || static_cast<std::size_t>(match) >= r->outerRanges.size()) {
        return false;
    }
    begin = r->outerRanges[static_cast<std::size_t>(match)].begin;
    length = r->outerRanges[static_cast<std::size_t>(match)].length;
    return true;
}

std::vector<std::map<std::string, std::string>> XmlResultSet::getNamespaces(int node) const {
    const XmlNodeResult* r = find(node);
    return r == nullptr ? std::vector<std::map<std::string, std::string>>() : r->namespaces;
}

std::vector<std::map<std::string, std::string>> XmlResultSet::getNamespaces(const std::string& path) const {
    const XmlNodeResult* r = find(path);
    return r == nullptr ? std::vector<std::map<std::string, std::string>>() : r->namespaces;
}

std::vector<XmlResultSet> XmlResultSet::resultSetsOf(const XmlNodeResult* result) const {
    std::vector<XmlResultSet> sets;
    if (result == nullptr) return sets;
    sets.reserve(result->nested.size());
    for (const std::vector<XmlNodeResult>& entry : result->nested) {
        // The entry is copied, so the new set may outlive this one, though not the input buffer.
        // The transcoder is shared.
        sets.emplace_back(entry, 0, std::string(), transcoder_, encodingDeclared_);
    }
    return sets;
}

XmlResultSet XmlResultSet::resultSetOf(const XmlNodeResult* result) const {
    // An unknown node and a known node without matches lead to the same status 5, for which
    // hasError is true.
    if (result == nullptr || result->nested.empty()) {
        return XmlResultSet({}, 5, NO_RESULTS, transcoder_, encodingDeclared_);
    }
    return XmlResultSet(result->nested.front(), 0, std::string(), transcoder_, encodingDeclared_);
}

std::vector<XmlResultSet> XmlResultSet::getResultSets(int node) const { return resultSetsOf(find(node)); }

std::vector<XmlResultSet> XmlResultSet::getResultSets(const std::string& path) const {
    return resultSetsOf(find(path));
}

XmlResultSet XmlResultSet::getResultSet(int node) const { return resultSetOf(find(node)); }

XmlResultSet XmlResultSet::getResultSet(const std::string& path) const { return resultSetOf(find(path)); }

}  // namespace kavo::util::xml

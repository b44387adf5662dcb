// Path expressions of the query-driven XML reader: a chain of element names
// from the document's root element, with optional sibling positions,
// attribute steps and gaps of any depth.
//
//   "A/B[2]/@id"   element A, the second B child of A, attribute id of that B
//   "/A/B"         the same as "A/B": a leading "/" changes nothing
//   "//B"          B at any depth (the gap may also stand for no step)
//   "A//"          anything below A (at the very end a gap needs one step)
//   "" and "/"     the empty path
//
// Names are local names (no namespace prefix), compared byte by byte. An index
// counts same-named siblings from 1; -1 stands for any position. A token with
// "[" but no "]" after it is a plain name ("A[2" is named "A[2"); an index
// text that is not a number raises boost::bad_lexical_cast from the parser.
//
// Matching (match): 2 when the path is exactly one the pattern describes, 1
// when it lies below such a path, 0 otherwise. Matching without gaps costs
// one comparison per pattern step; with gaps it is linear in the product of
// both lengths (no recursion, so deep documents cannot exhaust the stack).
//
// A value type without shared state.
#pragma once

#include <string>
#include <vector>

namespace kavo::util::xml {

struct XmlPathStep {
    static constexpr int ELEMENT = 0;
    static constexpr int ATTRIBUTE = 1;
    static constexpr int GAP = 2;

    // The local name; empty for a gap.
    std::string name;
    // Position among same-named siblings from 1; -1 for any.
    int index;
    int kind;

    bool operator==(const XmlPathStep& other) const {
        return name == other.name && index == other.index && kind == other.kind;
    }
};

class XmlPath {
public:
    XmlPath() = default;
    explicit XmlPath(const std::string& text);

    void append(const std::string& name, int index, int kind);
    void removeLast();
    static XmlPath concatenate(const XmlPath& a, const XmlPath& b);

    bool isEmpty() const { return steps_.empty(); }
    const std::vector<XmlPathStep>& getSteps() const { return steps_; }

    static int match(const XmlPath& pattern, const XmlPath& path);
    static bool matchesExactly(const XmlPath& pattern, const XmlPath& path) { return match(pattern, path) == 2; }

    // "/A", "/A[2]", "/@id" per step and "//" per gap; "" for the empty path.
    std::string toString() const;

private:
    std::vector<XmlPathStep> steps_;
    // The number of gap steps, so that the common gap-free match stays cheap.
    int gaps_ = 0;
};

}  // namespace kavo::util::xml

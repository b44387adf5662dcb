/*
 * Turns path texts into step lists and compares two such lists. The parser splits at slashes and
 * lets empty tokens become gap steps; append and removeLast keep a count of the gaps, by which
 * match chooses between a plain walk in step and a table over both lists.
 */
#include "util/xml/XmlPath.h"

#include "util/Conversion.h"

#include <algorithm>
#include <cstddef>

namespace kavo::util::xml {

namespace {

// For "B[2]" the bracket opens at 1 and closes at 3, giving the name B and the index 2. An
// attribute token is taken whole, without looking for a position.
XmlPathStep stepOf(const std::string& token) {
    if (token.empty()) return {std::string(), -1, XmlPathStep::GAP};
    if (token[0] == '@') return {token.substr(1), -1, XmlPathStep::ATTRIBUTE};
    const std::size_t open = token.find('[');
    if (open != std::string::npos) {
        const std::size_t close = token.find(']', open + 1);
        if (close != std::string::npos) {
            return {token.substr(0, open), fromString<int>(token.substr(open + 1, close - open - 1)),
                    XmlPathStep::ELEMENT};
        }
    }
    return {token, -1, XmlPathStep::ELEMENT};
}

// Two steps that are neither gaps: same position (or one of them any), same
// name, same kind.
bool stepsAgree(const XmlPathStep& p, const XmlPathStep& d) {
    if (p.index != -1 && d.index != -1 && p.index != d.index) return false;
    return p.kind == d.kind && p.name == d.name;
}

}  // namespace

XmlPath::XmlPath(const std::string& text) {
    if (text.empty() || text == "/") return;
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t slash = text.find('/', pos);
        if (slash == std::string::npos) {
            tokens.push_back(text.substr(pos));
            break;
        }
        tokens.push_back(text.substr(pos, slash - pos));
        pos = slash + 1;
    }
    // A leading slash yields an empty first token that must not become a gap: "/A" splits into ""
    // and "A" and starts at 1, while "//B" keeps its second empty token as the gap.
    const std::size_t first = text[0] == '/' ? 1 : 0;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        const XmlPathStep step = stepOf(tokens[i]);
        append(step.name, step.index, step.kind);
    }
}

void XmlPath::append(const std::string& name, int index, int kind) {
    steps_.push_back({name, index, kind});
    if (kind == XmlPathStep::GAP) ++gaps_;
}

void XmlPath::removeLast() {
    if (steps_.empty()) return;
    if (steps_.back().kind == XmlPathStep::GAP) --gaps_;
    steps_.pop_back();
}

XmlPath XmlPath::concatenate(const XmlPath& a, const XmlPath& b) {
    XmlPath result = a;
    // Goes through append so that gaps_ counts the gaps of b as well.
    for (const XmlPathStep& s : b.steps_) result.append(s.name, s.index, s.kind);
    return result;
}

int XmlPath::match(const XmlPath& pattern, const XmlPath& path) {
    const std::vector<XmlPathStep>& p = pattern.steps_;
    const std::vector<XmlPathStep>& d = path.steps_;
    const std::size_t np = p.size();
    const std::size_t nd = d.size();
    if (pattern.gaps_ == 0 && path.gaps_ == 0) {
        for (std::size_t k = 0;; ++k) {
            // Asked before the path's end, so that equal lengths give 2 and a pattern used up
            // early gives 1.
            if (k == np) return k == nd ? 2 : 1;
            if (k == nd) return 0;
            if (!stepsAgree(p[k], d[k])) return 0;
        }
    }
    // f(i, j), the result for the rest of the pattern from step i against the
    // rest of the path from step j, row by row from the end; a gap stands for
    // zero or more steps.
    std::vector<int> next(nd + 1);
    std::vector<int> row(nd + 1);
    for (std::size_t i = np + 1; i-- > 0;) {
        for (std::size_t j = nd + 1; j-- > 0;) {
            int f;
            if (i == np) {
                f = j == nd ? 2 : 1;
            } else if (j == nd) {
                f = 0;
            } else if (p[i].kind == XmlPathStep::GAP || d[j].kind == XmlPathStep::GAP) {
                // For a gap in the pattern, in this order: it takes this step and goes on, takes
                // it and ends, or stands for nothing. With "//B" against A/B, next[1] is 2: the
                // gap covers A and B agrees.
                f = std::max({row[j + 1], next[j + 1], next[j]});
            } else {
                f = stepsAgree(p[i], d[j]) ? next[j + 1] : 0;
            }
            row[j] = f;
        }
        std::swap(row, next);
    }
    // The swap after the last row has moved the results for i = 0 into next.
    return next[0];
}

std::string XmlPath::toString() const {
    std::string text;
    for (const XmlPathStep& s : steps_) {
        if (s.kind == XmlPathStep::GAP) {
            text += "//";
        } else if (s.kind == XmlPathStep::ATTRIBUTE) {
            text += "/@" + s.name;
        } else if (s.index == -1) {
            text += "/" + s.name;
        } else {
            text += "/" + s.name + "[" + kavo::util::toString<int>(s.index) + "]";
        }
    }
    return text;
}

}  // namespace kavo::util::xml

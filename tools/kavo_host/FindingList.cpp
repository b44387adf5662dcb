/*
 * Turns a result document into a plain-text list by searching for literal tags, without an XML
 * parser. Errors are collected first, then hints, and both share one running number. The child
 * texts of each finding are cut out, unescaped and laid out on up to three lines, with the field
 * number looked up in a sorted table that is compiled in. The message text goes through the
 * reference resolver, which reads the same table. Nothing is kept between calls.
 */
#include "FindingList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kavo::cli {

namespace {

// The number is text, so table order and lookup compare character by character: "10" sorts before
// "9".
struct FieldLabel {
    const char* number;
    const char* form;
    const char* line;  // "0": none
    const char* label;
};

// Sorted by number.
const FieldLabel FIELD_LABELS[] = {
#include "FieldLabels.inc"
};

// The binary search yields the first row not below `number`, which may be a neighbour or the end,
// hence the equality test. Null means the field is unknown; otherwise the pointer refers to the
// static table and is not to be freed.
const FieldLabel* fieldLabel(const std::string& number) {
    const auto end = std::end(FIELD_LABELS);
    const auto found = std::lower_bound(std::begin(FIELD_LABELS), end, number,
                                        [](const FieldLabel& f, const std::string& n) { return f.number < n; });
    return found != end && number == found->number ? &*found : nullptr;
}

// Expects a value up to 0x10FFFF, which the caller checks. Example: 0xE4 takes the second branch
// and gives 0xC0 | 3 = 0xC3, then 0x80 | 0x24 = 0xA4.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text of an element as the writer escaped it, decoded; an entity it
// cannot know stays as written.
std::string unescape(const std::string& text) {
    static const struct {
        const char* name;
        char c;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const std::string::size_type semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        // At most nine characters may stand between '&' and ';'. This also bounds the number
        // parsed below to eight decimal or seven hex digits, so std::stoul cannot run out of
        // range.
        if (semi == std::string::npos || semi - i > 10) {
            out += text[i];
            continue;
        }
        const std::string entity = text.substr(i + 1, semi - i - 1);
        bool decoded = false;
        for (const auto& n : named) {
            if (entity == n.name) {
                out += n.c;
                decoded = true;
            }
        }
        if (!decoded && entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string digits = entity.substr(hex ? 2 : 1);
            if (!digits.empty() &&
                digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos) {
                const unsigned long c = std::stoul(digits, nullptr, hex ? 16 : 10);
                // Zero and values beyond the Unicode range are not decoded; the reference stays as
                // written.
                if (c > 0 && c <= 0x10FFFF) {
                    appendUtf8(out, static_cast<std::uint32_t>(c));
                    decoded = true;
                }
            }
        }
        // Only the '&' is copied and the scan goes on with the next character, so an entity inside
        // the rejected stretch is still found: "&a&lt;" becomes "&a<".
        if (!decoded) {
            out += text[i];
            continue;
        }
        // The loop's increment then steps past the ';'. Decoded text is not scanned again, so
        // "&amp;lt;" ends as "&lt;" and not as "<".
        i = semi;
    }
    return out;
}

// The decoded text of the first child `name` in `element`; empty when none.
std::string childText(const std::string& element, const std::string& name) {
    // Only the bare tag matches. An element with attributes, or written as an empty tag, is not
    // found and reads as empty, just like a missing one.
    const std::string open = "<" + name + ">";
    const std::string::size_type start = element.find(open);
    if (start == std::string::npos) return std::string();
    const std::string::size_type end = element.find("</" + name + ">", start);
    if (end == std::string::npos) return std::string();
    return unescape(element.substr(start + open.size(), end - start - open.size()));
}

// The contents of every element `name` of the document, in order.
std::vector<std::string> elements(const std::string& document, const std::string& name) {
    std::vector<std::string> found;
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    // Each search resumes behind the last closing tag. An opening tag without a closing one ends
    // the search, and the elements found so far are kept.
    for (std::string::size_type p = document.find(open); p != std::string::npos; p = document.find(open, p)) {
        const std::string::size_type end = document.find(close, p);
        if (end == std::string::npos) break;
        found.push_back(document.substr(p + open.size(), end - p - open.size()));
        p = end + close.size();
    }
    return found;
}

// Missing parts are left out rather than shown empty: without a field number the second line is
// dropped, without a text the third. `idElement` is a parameter because errors and hints name
// their id differently.
void appendFinding(std::string& out, unsigned number, const char* kind, const char* idElement,
                   const std::string& element) {
    const std::string id = childText(element, idElement);
    const std::string rule = childText(element, "RegelName");
    const std::string field = childText(element, "Feldidentifikator");
    const std::string instance = childText(element, "LfdNrVordruck");
    const std::string row = childText(element, "Mehrfachzeilenindex");
    const std::string subArea = childText(element, "Untersachbereich");
    out += "  " + std::to_string(number) + ". " + kind;
    if (!id.empty()) out += " " + id;
    if (!rule.empty()) out += " (rule " + rule + ")";
    out += '\n';
    if (!field.empty()) {
        const FieldLabel* label = fieldLabel(field);
        out += "     ";
        if (label != nullptr) {
            out += label->form;
            if (!instance.empty()) out += " #" + instance;
            if (!subArea.empty()) out += ", sub-area " + subArea;
            if (std::strcmp(label->line, "0") != 0) out += std::string(", line ") + label->line;
            // The bracket stays open in both branches, so that the row can be added before the
            // shared closing one.
            out += std::string(": \"") + label->label + "\" (field " + field;
        } else {
            out += "field " + field + " (";
            if (!instance.empty()) out += "instance " + instance + ", ";
            if (!subArea.empty()) out += "sub-area " + subArea + ", ";
            out += "unknown to kavo-host";
        }
        if (!row.empty()) out += ", row " + row;
        out += ")\n";
    }
    const std::string text = childText(element, "Text");
    if (!text.empty()) out += "     " + resolveFieldReferences(text) + '\n';
}

}  // namespace

// `p` is the start of the text not yet copied. In "$4001501/1.1$" the part before the slash,
// 4001501, is looked up, and "1.1" is checked for its form but not shown.
std::string resolveFieldReferences(const std::string& message) {
    std::string out;
    std::string::size_type p = 0;
    while (p < message.size()) {
        const std::string::size_type start = message.find('$', p);
        const std::string::size_type end = start == std::string::npos ? start : message.find('$', start + 1);
        // Reached with no '$' left or with a single unpaired one; the rest is then copied
        // unchanged after the loop.
        if (end == std::string::npos) break;
        const std::string reference = message.substr(start + 1, end - start - 1);
        const std::string::size_type slash = reference.find('/');
        const FieldLabel* label = slash == std::string::npos ? nullptr : fieldLabel(reference.substr(0, slash));
        const std::string position = slash == std::string::npos ? std::string() : reference.substr(slash + 1);
        const std::string::size_type dot = position.find('.');
        // The position needs digits on both sides of exactly one dot: "1.1" passes, while "1.",
        // ".1" and "1.1.1" do not.
        const bool wellFormed = label != nullptr && dot != std::string::npos && dot > 0 && dot + 1 < position.size() &&
                                position.find_first_not_of("0123456789.") == std::string::npos &&
                                position.find('.', dot + 1) == std::string::npos;
        if (!wellFormed) {
            // The closing '$' may open the next reference.
            out.append(message, p, end - p);
            p = end;
            continue;
        }
        // Copies the text before the reference, then the label, and continues behind the closing
        // '$', which is used up here.
        out.append(message, p, start - p);
        out += label->label;
        p = end + 1;
    }
    out.append(message, std::min(p, message.size()), std::string::npos);
    return out;
}

std::string readableFindings(const std::string& document) {
    const std::vector<std::string> errors = elements(document, "FehlerRegelpruefung");
    const std::vector<std::string> hints = elements(document, "Hinweis");
    // Returning early keeps the heading from standing alone above an empty list.
    if (errors.empty() && hints.empty()) return std::string();
    std::string out = "Findings:\n";
    unsigned number = 0;
    for (const std::string& e : errors) appendFinding(out, ++number, "error", "FachlicheFehlerId", e);
    for (const std::string& h : hints) appendFinding(out, ++number, "hint", "FachlicheHinweisId", h);
    return out;
}

}  // namespace kavo::cli

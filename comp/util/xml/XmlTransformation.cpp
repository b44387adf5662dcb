/*
 * Keeps the table of paths and replacement functions that a reading run consults, and offers a
 * one-call form for replacing content with a fixed text. The run receives the table and an output
 * string, fills that string and can record in the table where results were written. Entries are
 * addressed by index, and entries_ and replacements_ grow together so that one index fits both.
 */
#include "util/xml/XmlTransformation.h"

#include "util/xml/XmlQueryNode.h"
#include "util/xml/XmlReader.h"

#include <stdexcept>

namespace kavo::util::xml {

namespace {

class StaticTransformationFunction : public ITransformationFunction {
public:
    explicit StaticTransformationFunction(std::string text) : text_(std::move(text)) {}
    // The old content is ignored; each matching element gets the same text.
    std::string apply(const std::string&) override { return text_; }

private:
    std::string text_;
};

}  // namespace

int XmlTransformationTable::addStaticText(const std::string& path, const std::string& text) {
    // The entry keeps a plain pointer to the heap object, which stays valid when ownedFunctions_
    // grows.
    ownedFunctions_.push_back(std::make_unique<StaticTransformationFunction>(text));
    return addFunction(path, ownedFunctions_.back().get());
}

int XmlTransformationTable::addFunction(const std::string& path, ITransformationFunction* function) {
    entries_.emplace_back(path, function);
    replacements_.emplace_back();
    return static_cast<int>(entries_.size()) - 1;
}

void XmlTransformationTable::addReplacement(int index, int position, int length) {
    // An unknown index is ignored here, and yields an empty list in getReplacements.
    if (index < 0 || static_cast<std::size_t>(index) >= replacements_.size()) return;
    replacements_[static_cast<std::size_t>(index)].emplace_back(position, length);
}

std::vector<XmlTransformationTable::Replacement> XmlTransformationTable::getReplacements(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= replacements_.size()) return {};
    return replacements_[static_cast<std::size_t>(index)];
}

std::vector<XmlTransformationTable::Replacement> XmlTransformationTable::getReplacements(
    const std::string& path) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == path) return replacements_[i];
    }
    return {};
}

std::string transformXml(const std::string& input, const std::string& path, const std::string& text) {
    return transformXml(input.data(), input.size(), path, text);
}

std::string transformXml(const char* data, std::size_t length, const std::string& path, const std::string& text) {
    XmlTransformationTable table;
    table.addStaticText(path, text);
    std::string output;
    const XmlResultSet result =
        readXmlResultSet(data, length, XmlQueryNode(), std::string(), nullptr, std::string(), &table, &output);
    // On an error the output built so far is dropped, so callers never get a partly transformed
    // document.
    if (result.hasError()) {
        throw std::runtime_error("Fehler beim Transformieren der XML-Daten (XPath: " + path +
                                 "): " + result.getMessage());
    }
    return output;
}

}  // namespace kavo::util::xml

// Rewriting an XML document held in memory: the content of the elements at
// given paths is replaced, every other byte of the input is copied unchanged
// (formatting, comments and declarations survive). It runs inside the
// reading run (XmlReader.h), which copies the input into the output as it
// passes the elements.
//
//   transformXml("<A><!--c-->\n<B>x</B></A>", "A/B", "y")
//       == "<A><!--c-->\n<B>y</B></A>"
//   transformXml("<A><B/></A>", "A/B", "y") == "<A><B>y</B></A>"
//
// The new content is inserted exactly as the function returns it, without
// escaping. Each element is transformed at most once: by the first table
// entry in table order whose path matches it; elements inside an element
// that is being transformed are not transformed themselves (the outer new
// content replaces them anyway).
//
// A table owns the functions it creates (addStaticText) and not those handed
// to it (addFunction), which must outlive every run with the table. Not
// thread-safe.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kavo::util::xml {

class ITransformationFunction {
public:
    virtual ~ITransformationFunction() = default;
    // The element's new content, given its old raw content.
    virtual std::string apply(const std::string& oldContent) = 0;
};

class XmlTransformationTable {
public:
    // (position, length) in the output.
    using Replacement = std::pair<int, int>;

    XmlTransformationTable() = default;
    XmlTransformationTable(const XmlTransformationTable&) = delete;
    XmlTransformationTable& operator=(const XmlTransformationTable&) = delete;

    // Each returns the index of the new entry.
    int addStaticText(const std::string& path, const std::string& text);
    int addFunction(const std::string& path, ITransformationFunction* function);

    // Recorded by the reading run: where an entry's results were written.
    void addReplacement(int index, int position, int length);
    std::vector<Replacement> getReplacements(int index) const;
    // By the first entry whose path text is byte-equal.
    std::vector<Replacement> getReplacements(const std::string& path) const;

    std::size_t size() const { return entries_.size(); }
    const std::string& getPath(std::size_t index) const { return entries_[index].first; }
    ITransformationFunction& getFunction(std::size_t index) const { return *entries_[index].second; }

private:
    std::vector<std::pair<std::string, ITransformationFunction*>> entries_;
    std::vector<std::unique_ptr<ITransformationFunction>> ownedFunctions_;
    std::vector<std::vector<Replacement>> replacements_;
};

// The input with the content of every element at path replaced by text.
// Raises std::runtime_error "Fehler beim Transformieren der XML-Daten (XPath: "
// + path + "): " + the reading run's message when the input cannot be read.
std::string transformXml(const std::string& input, const std::string& path, const std::string& text);
std::string transformXml(const char* data, std::size_t length, const std::string& path, const std::string& text);

}  // namespace kavo::util::xml

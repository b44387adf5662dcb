// The query-driven XML reader: one pass of Xerces-C's SAX2 parser over a
// document held in memory, recording for every node of a query tree
// (XmlQueryNode.h) the byte ranges of the matching elements and attributes,
// nested per match of the parent node (XmlResultSet.h).
//
//   XmlQueryNode fehler("KavoBearbeiteVorgang/FehlerRegelpruefung", -1);
//   fehler.addChild(XmlQueryNode("Text", 1));
//   XmlQueryNode root;
//   root.addChild(fehler);
//   XmlResultSet set = readXmlResultSet(xml.data(), xml.size(), root, "", nullptr, "UTF-8");
//   for (const XmlResultSet& f : set.getResultSets(0)) use(f.getValue(0));
//
// The result keeps positions into the input: keep the input alive and
// unchanged while reading from the set (see XmlResultSet.h).
//
// Ranges count from the first byte of the input, a byte-order mark included.
//
// Early stop: when every query node has a maximum count and has reached it,
// or when an element at the stop path begins, the parse ends there. With a
// caller's XmlParseContext a later call with the same context and the same
// input continues behind that point; its result holds only what it records.
//
// Safety: no external entity and no external DTD is ever resolved or opened,
// schemas are not loaded, and a DOCTYPE that declares any entity is refused
// at the declaration (status 3, "Entitaetsdeklaration nicht zulaessig: " and
// the entity's name), so no entity expansion takes place at all. Attributes are
// located in the start tag's bytes by a scan that takes blank, TAB, CR and LF
// as separators and never leaves the start tag; attributes a DTD adds by
// default are not in the bytes and are never recorded.
//
// Depth: a document whose elements nest deeper than MAX_ELEMENT_DEPTH levels
// is refused at the first element too deep (status 3, "Elemente sind tiefer
// als 1000 Ebenen verschachtelt"); the parser's work grows with the square
// of the depth, and no document this library reads comes near the bound.
//
// Failures never leave as exceptions, except std::bad_alloc when the parser
// runs out of memory and boost::bad_lexical_cast for a query or stop path with
// an index that is not a number. They become the set's status:
//   1  Falsches Encoding der XML-Daten: "ISO-8859-15". Erwartetes Encoding ist "UTF-8"
//      Konnte Transcoder fuer "<name>" nicht initialisieren
//   2  Fehler beim Einlesen der XML-Daten. Code: <n> Nachricht: "<parser message>"
//   3  Fehler beim Einlesen der XML-Daten in Zeile <l> Spalte <c>. Nachricht: "<message>"
//      (keeps what was recorded before the error)
//   4  a failure of the reading handler itself
//
// Not thread-safe per context; runs without a shared context are independent.
#pragma once

#include "util/xml/XmlQueryNode.h"
#include "util/xml/XmlResultSet.h"

#include <cstddef>
#include <memory>
#include <string>

namespace kavo::util::xml {

class XmlTransformationTable;

// The deepest nesting of elements that a reader of outside XML accepts.
constexpr std::size_t MAX_ELEMENT_DEPTH = 1000;
// The text of the refusal.
extern const char* const ELEMENT_DEPTH_EXCEEDED;

// The state of a reading run, for reading one document in portions. Owned by
// the caller, who passes it to successive calls with the same input buffer;
// the context owns the parser.
class XmlParseContext {
public:
    XmlParseContext();
    ~XmlParseContext();
    XmlParseContext(const XmlParseContext&) = delete;
    XmlParseContext& operator=(const XmlParseContext&) = delete;

    // False once the parser has reached the end of the document (or a run
    // with this context failed).
    bool hasMore() const;

    struct State;
    State& state() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

// Runs the query over the input. stopPath: an element path at whose start the
// parse stops ("" for none). context: null for a run of its own. An expected
// encoding makes the parser decode the input as that encoding and refuses a
// document that declares another one; "" for none.
XmlResultSet readXmlResultSet(const char* data, std::size_t length, const XmlQueryNode& root,
                              const std::string& stopPath, XmlParseContext* context,
                              const std::string& expectedEncoding);

// The same run, also copying the input into output while the elements at the
// table's paths get new content (XmlTransformation.h). Either may be null.
XmlResultSet readXmlResultSet(const char* data, std::size_t length, const XmlQueryNode& root,
                              const std::string& stopPath, XmlParseContext* context,
                              const std::string& expectedEncoding, XmlTransformationTable* table, std::string* output);

// The length of the byte-order mark the input starts with (UTF-8 3, UTF-16 2,
// UTF-32 4; 0 for none). The parser leaves the mark out of its source
// offsets, so whoever turns them into positions of the input adds this.
std::size_t byteOrderMarkLength(const char* data, std::size_t length);

// The decoded value of the first element or attribute at path. Raises
// std::runtime_error "Fehler beim Lesen der XML-Daten (XPath: <path>): " and
// the decoding failure, or the run's message when the run failed before the
// path was found.
std::string readXmlValue(const char* data, std::size_t length, const std::string& path);
std::string readXmlValue(const std::string& input, const std::string& path);

// The raw bytes of the first match's content, entity references unresolved;
// "" when there is none.
std::string readXmlRawValue(const char* data, std::size_t length, const std::string& path);
std::string readXmlRawValue(const std::string& input, const std::string& path);

}  // namespace kavo::util::xml

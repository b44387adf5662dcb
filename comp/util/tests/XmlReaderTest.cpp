/*
 * Runs XML queries over documents in memory and checks matches, byte ranges, statuses and
 * messages. A query is a tree of nodes, each with a path and a match limit; a run walks the
 * document once and records for each node where its matches lie in the caller's buffer. Raw texts
 * are those bytes, and values are worked out from them later, so the buffer must outlive the
 * result. Further tests continue a run through a context, cut documents short, and confirm that
 * external files stay unopened and that nesting depth is bounded.
 */
#include "util/xml/UnicodeTranscoder.h"
#include "util/xml/XmlReader.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kavo::util::xml;

namespace {

// With the defaults there is no expected encoding, no stop path and no context, so one run takes
// the whole document.
XmlResultSet read(const std::string& doc, const XmlQueryNode& root, const std::string& expectedEncoding = "",
                  const std::string& stopPath = "", XmlParseContext* context = nullptr) {
    return readXmlResultSet(doc.data(), doc.size(), root, stopPath, context, expectedEncoding);
}

// The result points into the document: a temporary one would be gone before
// the result is read.
XmlResultSet read(std::string&& doc, const XmlQueryNode& root, const std::string& = "", const std::string& = "",
                  XmlParseContext* = nullptr) = delete;

// The root has no path of its own. Its children are numbered from 0 in the order given, and the
// tests use these numbers as node indexes in the result.
XmlQueryNode rootOf(std::initializer_list<XmlQueryNode> children) {
    XmlQueryNode root;
    for (const XmlQueryNode& c : children) root.addChild(c);
    return root;
}

std::vector<std::string> rawTexts(const XmlResultSet& set, int node) {
    std::vector<std::string> texts;
    for (const XmlByteRange& r : set.getRawRanges(node)) {
        // A range is a pointer and a length into the document with no terminating zero, so the
        // length must be passed along.
        texts.emplace_back(r.begin, static_cast<std::size_t>(r.length));
    }
    return texts;
}

std::vector<std::string> outerTexts(const XmlResultSet& set, int node) {
    std::vector<std::string> texts;
    const char* begin = nullptr;
    int length = 0;
    // The first index behind the last match returns false and ends the loop. An outer range
    // includes the element's own tags, unlike a raw range.
    for (int i = 0; set.getOuterRange(node, i, begin, length); ++i) {
        texts.emplace_back(begin, static_cast<std::size_t>(length));
    }
    return texts;
}

using Strings = std::vector<std::string>;

// Watches a file for being opened or read while it is alive.
class OpenWatch {
public:
    // Without IN_NONBLOCK the read in touched() would wait for an event when none is pending, and
    // a test that expects silence would hang.
    explicit OpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK)) {
        if (fd_ >= 0) inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool usable() const { return fd_ >= 0; }
    // True when the file was opened or read since the last call.
    bool touched() {
        // The loop has to empty the queue, otherwise an old event would be reported by a later
        // call. What the events contain does not matter, since one file is watched.
        char buffer[4096];
        bool any = false;
        while (::read(fd_, buffer, sizeof buffer) > 0) any = true;
        return any;
    }

private:
    int fd_;
};

const std::string SECRET_FILE = std::string(KAVO_TEST_DATA_DIR) + "/XmlEntityTarget.txt";

}  // namespace

TEST(XmlReaderRun, MatchesInDocumentOrderWithOffsets) {
    // Line ends of two bytes, tabs and an entity make the byte offsets differ from what a parser
    // passes on after normalising the text, so ranges counted in parsed characters would be wrong
    // here.
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<R>\r\n"
        "\t<A n=\"1\"><B>x &amp; y</B></A>\r\n"
        "\t<A n=\"2\"><B><i>z</i></B><B/></A>\r\n"
        "</R>";
    for (const char* path : {"/R/A/B", "R/A/B"}) {
        SCOPED_TRACE(path);
        // A limit of -1 means that matches are collected without an upper bound.
        const XmlResultSet set = read(doc, rootOf({XmlQueryNode(path, -1)}));
        EXPECT_EQ(0, set.getStatus());
        EXPECT_EQ("", set.getMessage());
        EXPECT_TRUE(set.isEncodingDeclared());
        EXPECT_EQ(3, set.getCount(0));
        // The raw text keeps "&amp;", while the value below has it resolved; child markup stays as
        // it is in both. The extra parentheses keep the commas inside the braces from being taken
        // as macro arguments.
        EXPECT_EQ((Strings{"x &amp; y", "<i>z</i>", ""}), rawTexts(set, 0));
        EXPECT_EQ((Strings{"x & y", "<i>z</i>", ""}), set.getValues(path));
        EXPECT_EQ((Strings{"<B>x &amp; y</B>", "<B><i>z</i></B>", "<B/>"}), outerTexts(set, 0));
        // Ranges point into the caller's buffer.
        EXPECT_EQ(doc.data() + doc.find("x &amp;"), set.getRawRanges(0)[0].begin);
    }

    const XmlResultSet whole = read(doc, rootOf({XmlQueryNode("R", 1)}));
    EXPECT_EQ((Strings{doc.substr(doc.find("<R>"))}), outerTexts(whole, 0));
    // The content starts 3 bytes behind the start of "<R>" and ends before the 4 bytes of "</R>",
    // hence the 7 taken off the length.
    EXPECT_EQ(doc.substr(doc.find("<R>") + 3, doc.size() - doc.find("<R>") - 7), rawTexts(whole, 0)[0]);
}

// Former bug: the parser counts its offsets behind a byte-order mark, and
// every range lay that many bytes too early (a fuzzed result document read
// "et>T" as its ticket).
TEST(XmlReaderRun, RangesBehindAByteOrderMark) {
    const auto utf16le = [](const std::string& text) {
        // The mark is the two bytes FF FE, and each ASCII character follows with its low byte
        // first and then a zero byte.
        std::string out("\xFF\xFE", 2);
        for (char c : text) out += std::string(1, c) + '\0';
        return out;
    };
    const auto ucs4be = [](const std::string& text) {
        // The length is given because the literal begins with zero bytes and would otherwise be
        // read as empty.
        std::string out("\0\0\xFE\xFF", 4);
        for (char c : text) out += std::string(3, '\0') + c;
        return out;
    };
    struct Fall {
        const char* label;
        std::string doc;
        std::size_t bom;
        std::string content;  // raw bytes between the tags of B
    };
    const std::string xml = "<A><B>xyz</B></A>";
    const Fall faelle[] = {
        {"UTF-8 without a mark", xml, 0, "xyz"},
        {"UTF-8", "\xEF\xBB\xBF" + xml, 3, "xyz"},
        {"UTF-8 with a declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml, 3, "xyz"},
        {"UTF-16LE", utf16le(xml), 2, std::string("x\0y\0z\0", 6)},
        {"UCS-4BE", ucs4be(xml), 4, std::string("\0\0\0x\0\0\0y\0\0\0z", 12)},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.label);
        // The number of bytes in the mark is what has to be added to the parser's offsets to reach
        // positions in the buffer.
        EXPECT_EQ(fall.bom, byteOrderMarkLength(fall.doc.data(), fall.doc.size()));
        const XmlResultSet set = read(fall.doc, rootOf({XmlQueryNode("A/B", -1)}));
        ASSERT_EQ(0, set.getStatus()) << set.getMessage();
        EXPECT_EQ((Strings{fall.content}), rawTexts(set, 0));
        // Values are checked just for the one-byte forms: they are built from the raw bytes
        // without conversion, so UTF-16 or UCS-4 input would not give a plain "xyz".
        if (fall.bom != 2 && fall.bom != 4) {
            EXPECT_EQ("xyz", set.getValue(0));
        }
    }
}

TEST(XmlReaderRun, PositionsLocalNamesAndEmptyElements) {
    // Paths use local names, so "A" finds both p:A and A. A position counts elements of the same
    // name: the second p:A is the third child of the root, but still A[2], because X is not
    // counted.
    const std::string doc = "<p:R xmlns:p=\"urn:p\"><p:A>1</p:A><X/><p:A>2</p:A><A></A><A/></p:R>";
    const XmlResultSet set = read(doc, rootOf({XmlQueryNode("R/A[2]", -1), XmlQueryNode("R/A", -1),
                                               XmlQueryNode("R/X", -1), XmlQueryNode("R/Y", -1)}));
    ASSERT_EQ(0, set.getStatus()) << set.getMessage();
    EXPECT_EQ((Strings{"2"}), set.getValues(0));
    EXPECT_EQ((Strings{"1", "2", "", ""}), set.getValues(1));
    // An empty element is a match with an empty value. To tell it from a path that matched
    // nothing, ask hasResult or getCount, not the value.
    EXPECT_TRUE(set.hasResult("R/X"));
    EXPECT_EQ("", set.getValue("R/X"));
    EXPECT_EQ(0, set.getCount(3));
    EXPECT_FALSE(set.hasResult("R/Y"));
}

TEST(XmlReaderRun, NestedResultsPerMatch) {
    const std::string doc = "<A><B id='b1'><C>1</C><C>2</C></B><B id=\"b2\"><D/></B><B><C>3</C></B></A>";
    XmlQueryNode b("A/B", -1);
    // Paths of child nodes are relative to the match of their parent, so "C" here means A/B/C.
    b.addChild(XmlQueryNode("C", -1));
    b.addChild(XmlQueryNode("@id", -1));
    const XmlResultSet set = read(doc, rootOf({b, XmlQueryNode("A/B/C", -1)}));
    ASSERT_EQ(0, set.getStatus()) << set.getMessage();
    EXPECT_EQ(3, set.getCount(0));

    // Each match of B gets a set of its own, even when no child node matched in it; the second B
    // holds a D but no C. Node numbers start again at 0 inside these sets: 0 is C and 1 is @id.
    const std::vector<XmlResultSet> perB = set.getResultSets(0);
    ASSERT_EQ(3u, perB.size());
    EXPECT_EQ((Strings{"1", "2"}), perB[0].getValues("C"));
    EXPECT_EQ((Strings{"b1"}), perB[0].getValues("@id"));
    EXPECT_EQ((Strings{}), perB[1].getValues(0));
    EXPECT_EQ("b2", perB[1].getValue(1));
    EXPECT_EQ((Strings{"3"}), perB[2].getValues(0));
    EXPECT_FALSE(perB[2].hasResult(1));
    // The attribute match has no outer range of its own.
    const char* begin = nullptr;
    int length = -1;
    // The call succeeds for an attribute but gives the start of the document and length 0, so a
    // caller must check the length before using the range.
    ASSERT_TRUE(perB[0].getOuterRange(1, 0, begin, length));
    EXPECT_EQ(doc.data(), begin);
    EXPECT_EQ(0, length);

    // The same C elements are also collected by the second top-level node; the two nodes record
    // their matches independently in one run.
    EXPECT_EQ((Strings{"1", "2", "3"}), set.getValues(1));
    EXPECT_EQ("1", set.getResultSet(0).getValue(0));
    // Node 1 has no child nodes, so there is nothing nested to return. The answer is a set with
    // status 5 and not an exception.
    EXPECT_EQ(5, set.getResultSet(1).getStatus());
    EXPECT_EQ("No results", set.getResultSet(1).getMessage());
}

TEST(XmlReaderRun, NestedTwoLevelsDeep) {
    const std::string doc = "<D><E><F><G>1</G><G>2</G></F><F/></E><E><F><G>3</G></F></E></D>";
    XmlQueryNode f("F", -1);
    f.addChild(XmlQueryNode("G", -1));
    XmlQueryNode e("D/E", -1);
    e.addChild(f);
    const XmlResultSet set = read(doc, rootOf({e}));
    ASSERT_EQ(0, set.getStatus()) << set.getMessage();
    const std::vector<XmlResultSet> perE = set.getResultSets(0);
    ASSERT_EQ(2u, perE.size());
    // Inner matches must stay with the outer match that holds them: 1 and 2 belong to the first F,
    // the empty F still has its own set, and 3 must not slip into the first E.
    const std::vector<XmlResultSet> firstF = perE[0].getResultSets(0);
    ASSERT_EQ(2u, firstF.size());
    EXPECT_EQ((Strings{"1", "2"}), firstF[0].getValues(0));
    EXPECT_EQ((Strings{}), firstF[1].getValues(0));
    const std::vector<XmlResultSet> secondF = perE[1].getResultSets(0);
    ASSERT_EQ(1u, secondF.size());
    EXPECT_EQ((Strings{"3"}), secondF[0].getValues(0));
}

TEST(XmlReaderRun, EarlyStopWhenEveryNodeIsComplete) {
    // The last line is malformed. Whether a run reports this shows whether it read that far.
    const std::string doc = "<R>\n<A>1</A>\n<A>2</A>\n<oops attr></R>";
    // The limit of 1 is reached at the end of the first A, and as no other node is open, parsing
    // stops before the error and the status is 0.
    const XmlResultSet bounded = read(doc, rootOf({XmlQueryNode("R/A", 1)}));
    EXPECT_EQ(0, bounded.getStatus()) << bounded.getMessage();
    EXPECT_EQ((Strings{"1"}), bounded.getValues(0));

    const XmlResultSet two = read(doc, rootOf({XmlQueryNode("R/A", 2)}));
    EXPECT_EQ(0, two.getStatus()) << two.getMessage();
    EXPECT_EQ((Strings{"1", "2"}), two.getValues(0));

    // One node without a limit keeps the parse going to the error; the
    // matches before it stay.
    const XmlResultSet unbounded = read(doc, rootOf({XmlQueryNode("R/A", 1), XmlQueryNode("R/Z", -1)}));
    EXPECT_EQ(3, unbounded.getStatus());
    // Columns count from 1. In "<oops attr>" the ">" stands at column 11, where the equal sign was
    // expected.
    EXPECT_EQ(
        "Fehler beim Einlesen der XML-Daten in Zeile 4 Spalte 11. Nachricht: "
        "\"equal sign expected\"",
        unbounded.getMessage());
    EXPECT_EQ((Strings{"1"}), unbounded.getValues(0));
    const XmlResultSet all = read(doc, rootOf({XmlQueryNode("R/A", -1)}));
    EXPECT_EQ(3, all.getStatus());
    EXPECT_EQ((Strings{"1", "2"}), all.getValues(0));

    // An attribute match can complete the query as well.
    const std::string attributeDoc = "<R a='1'><oops</R>";
    const XmlResultSet attribute = read(attributeDoc, rootOf({XmlQueryNode("R/@a", 1)}));
    EXPECT_EQ(0, attribute.getStatus()) << attribute.getMessage();
    EXPECT_EQ("1", attribute.getValue(0));
}

TEST(XmlReaderRun, StopPathAndContinuation) {
    const std::string doc = "<A><Head>h</Head><Body><X>1</X></Body><X>2</X><Body><X>3</X></Body></A>";
    const XmlQueryNode root = rootOf({XmlQueryNode("A/Head", -1), XmlQueryNode("//X", -1), XmlQueryNode("A/Body", -1)});
    // The context holds the point reached, so that the next run with the same document and query
    // goes on from there.
    XmlParseContext context;
    const XmlResultSet first = read(doc, root, "", "A/Body", &context);
    EXPECT_EQ(0, first.getStatus()) << first.getMessage();
    EXPECT_EQ((Strings{"h"}), first.getValues(0));
    // The first X lies inside the Body at which the run stopped, so it is left for the next run.
    EXPECT_EQ(0, first.getCount(1));
    EXPECT_TRUE(context.hasMore());

    // Continues behind the first Body's start tag and stops at the second.
    const XmlResultSet second = read(doc, root, "", "A/Body", &context);
    EXPECT_EQ(0, second.getStatus()) << second.getMessage();
    // Each run reports its own matches; the Head found in the first run is not repeated.
    EXPECT_EQ(0, second.getCount(0));
    EXPECT_EQ((Strings{"1", "2"}), second.getValues(1));
    // This Body was opened in the first run but ends in the second, and its range still reaches
    // back to the byte behind its start tag.
    EXPECT_EQ((Strings{"<X>1</X>"}), rawTexts(second, 2));
    EXPECT_TRUE(context.hasMore());

    // An empty stop path lets the run go to the end of the document, after which hasMore turns
    // false.
    const XmlResultSet third = read(doc, root, "", "", &context);
    EXPECT_EQ(0, third.getStatus()) << third.getMessage();
    EXPECT_EQ((Strings{"3"}), third.getValues(1));
    EXPECT_EQ((Strings{"<X>3</X>"}), rawTexts(third, 2));
    EXPECT_FALSE(context.hasMore());

    // A run on a finished context reads nothing and still has status 0, so status alone does not
    // tell a caller that the document is used up.
    const XmlResultSet after = read(doc, root, "", "", &context);
    EXPECT_EQ(0, after.getStatus());
    EXPECT_EQ(0, after.getCount(1));

    // Without a context the stop simply ends the run.
    const XmlResultSet once = read(doc, root, "", "A/Body");
    EXPECT_EQ((Strings{"h"}), once.getValues(0));
    EXPECT_EQ(0, once.getCount(1));
}

TEST(XmlReaderRun, ExpectedEncoding) {
    const std::string iso = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><A>x</A>";
    const XmlResultSet wrong = read(iso, rootOf({XmlQueryNode("A", -1)}), "UTF-8");
    // A declaration that contradicts the expected encoding has a status of its own, 1, and ends
    // the run before an element is matched. The result still says that an encoding was declared.
    EXPECT_EQ(1, wrong.getStatus());
    EXPECT_EQ("Falsches Encoding der XML-Daten: \"ISO-8859-15\". Erwartetes Encoding ist \"UTF-8\"",
              wrong.getMessage());
    EXPECT_EQ(0, wrong.getCount(0));
    EXPECT_TRUE(wrong.isEncodingDeclared());

    const std::string lowerDoc = "<?xml version=\"1.0\" encoding=\"utf-8\"?><A>x</A>";
    const XmlResultSet lower = read(lowerDoc, rootOf({XmlQueryNode("A", -1)}), "UTF-8");
    EXPECT_EQ(0, lower.getStatus()) << lower.getMessage();
    EXPECT_EQ("x", lower.getValue(0));
    EXPECT_NE(nullptr, lower.getTranscoder());

    // The bytes of a value are not converted; character references give UTF-8.
    const std::string isoText = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><A>\xE4&#xE4;</A>";
    const XmlResultSet asIso = read(isoText, rootOf({XmlQueryNode("A", -1)}), "ISO-8859-15");
    EXPECT_EQ(0, asIso.getStatus()) << asIso.getMessage();
    // The value mixes two encodings: the byte E4 is copied as it stands, and the reference &#xE4;
    // becomes the UTF-8 bytes C3 A4.
    EXPECT_EQ("\xE4\xC3\xA4", asIso.getValue(0));
    ASSERT_NE(nullptr, asIso.getTranscoder());
    // The result hands out the transcoder of its document, with which a caller can convert raw
    // bytes; in ISO-8859-15 the byte E4 is U+00E4.
    const UnicodeTranscoder transcoder(asIso.getTranscoder());
    EXPECT_EQ(u"\u00e4", std::u16string(transcodeFromString("\xE4", transcoder).get()));

    // No declaration: not declared, nothing compared.
    const std::string plainDoc = "<A>x</A>";
    const XmlResultSet plain = read(plainDoc, rootOf({XmlQueryNode("A", -1)}), "UTF-8");
    EXPECT_EQ(0, plain.getStatus());
    EXPECT_FALSE(plain.isEncodingDeclared());

    // The expected encoding decodes the input: bytes that are no UTF-8.
    const std::string isoByte = "<A>\xE4</A>";
    // E4 announces a three-byte UTF-8 sequence, but the next byte is "<", which cannot continue
    // it. Without a declaration, the expected encoding alone decides how the bytes are decoded.
    const XmlResultSet undecodable = read(isoByte, rootOf({XmlQueryNode("A", -1)}), "UTF-8");
    EXPECT_EQ(3, undecodable.getStatus());
    EXPECT_EQ(
        "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte 1. Nachricht: "
        "\"invalid byte '<' at position 2 of a 3-byte sequence\"",
        undecodable.getMessage());

    const XmlResultSet unknown = read(plainDoc, rootOf({XmlQueryNode("A", -1)}), "x-unknown");
    // An unknown name given by the caller yields status 2 and a message without a position. The
    // same name inside the document's declaration is a parse error with status 3 and a line and
    // column.
    EXPECT_EQ(2, unknown.getStatus());
    EXPECT_EQ(
        "Fehler beim Einlesen der XML-Daten. Code: 81 Nachricht: "
        "\"unable to create converter for 'X-UNKNOWN' encoding\"",
        unknown.getMessage());
}

TEST(XmlReaderAttributes, ScanOfTheStartTag) {
    struct Case {
        const char* label;
        std::string doc;
        std::string path;
        Strings values;
    };
    // The ranges must point at the value's own bytes in the start tag. The cases vary what may
    // stand around them: either kind of quote, the other quote or a ">" inside a value, and
    // blanks, tabs or line ends between names and equal signs.
    const Case cases[] = {
        {"double quotes", "<A id=\"v1\" k='w'/>", "A/@id", {"v1"}},
        {"single quotes", "<A k=\"w\" id='v1'/>", "A/@id", {"v1"}},
        // Former fault: only byte 32 separated attributes, so the scan ran past
        // the start tag and took the value of B's attribute.
        {"TAB after the name", "<A\tx=\"1\"><B y=\"2\"/></A>", "A/@x", {"1"}},
        {"TAB between attributes", "<A a=\"0\"\tx=\"1\"><B y=\"2\"/></A>", "A/@x", {"1"}},
        {"CR LF and blanks around =", "<A\r\n  x \t=\r\n '1'\n>t</A>", "A/@x", {"1"}},
        {"quote and > inside values", "<A a=\"x>'y\" b='\"z\"'/>", "A/@b", {"\"z\""}},
        {"raw value, entity kept", "<A a=\"1 &amp; 2\"/>", "A/@a", {"1 &amp; 2"}},
        {"every element's attribute", "<R><A a='1'/><A/><A a='3'/></R>", "R/A/@a", {"1", "3"}},
        {"namespace declarations are attributes too",
         "<A xmlns=\"urn:d\" xmlns:p=\"urn:p\" p:a=\"v\"/>",
         "A/@a",
         {"v"}},
        {"prefix as attribute local name", "<A xmlns:p=\"urn:p\"/>", "A/@p", {"urn:p"}},
        {"an element named like the attribute is no match", "<A><id>e</id></A>", "A/@id", {}},
        // Attributes a DTD adds are not in the bytes of the tag.
        {"defaulted attribute", "<!DOCTYPE A [<!ELEMENT A ANY><!ATTLIST A d CDATA \"def\">]><A x='1'/>", "A/@d", {}},
        {"specified next to a defaulted one",
         "<!DOCTYPE A [<!ELEMENT A ANY><!ATTLIST A d CDATA \"def\">]><A x='1'/>",
         "A/@x",
         {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const XmlResultSet set = read(c.doc, rootOf({XmlQueryNode(c.path, -1)}));
        // An attribute that is not there is no error; the node just has no matches.
        EXPECT_EQ(0, set.getStatus()) << set.getMessage();
        EXPECT_EQ(c.values, rawTexts(set, 0));
    }
}

TEST(XmlReaderAttributes, NamespaceDeclarationsPerMatch) {
    const std::string doc = "<R xmlns=\"urn:d\"><A xmlns:p=\"urn:p\" p:k=\"1\"><A>inner</A></A><A/></R>";
    const XmlResultSet set =
        read(doc, rootOf({XmlQueryNode("R", -1), XmlQueryNode("R/A", -1), XmlQueryNode("R/A/@k", -1)}));
    ASSERT_EQ(0, set.getStatus()) << set.getMessage();
    using Decls = std::map<std::string, std::string>;
    // A match lists the namespaces declared on its own start tag, not those inherited from
    // outside.
    EXPECT_EQ((std::vector<Decls>{{{"", "urn:d"}}}), set.getNamespaces(0));
    // The inner A has the path R/A/A and is no match, so there are two entries. The second A
    // declares nothing and gives an empty map, although the default namespace of R applies to it.
    EXPECT_EQ((std::vector<Decls>{{{"p", "urn:p"}}, {}}), set.getNamespaces(1));
    // An attribute match carries the declarations of the element it stands on.
    EXPECT_EQ((std::vector<Decls>{{{"p", "urn:p"}}}), set.getNamespaces(2));
}

TEST(XmlReaderFailure, Statuses) {
    const XmlQueryNode root = rootOf({XmlQueryNode("A", -1)});
    struct Case {
        const char* label;
        std::string doc;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"not XML at all", "kein XML", 3,
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte 1. Nachricht: \"invalid document structure\""},
        {"empty input", "", 3,
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte 1. Nachricht: \"invalid document structure\""},
        {"unclosed tag", "<A>\n<B>", 3,
         "Fehler beim Einlesen der XML-Daten in Zeile 2 Spalte 4. Nachricht: "
         "\"input ended before all started tags were ended; last tag started is 'B'\""},
        {"mismatched end tag", "<A></B>", 3,
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte 6. Nachricht: "
         "\"expected end of tag 'A'\""},
        {"undeclared entity", "<A>&e;</A>", 3,
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte 7. Nachricht: \"entity 'e' not found\""},
        {"unknown declared encoding", "<?xml version=\"1.0\" encoding=\"x-unknown\"?><A>x</A>", 3,
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte 43. Nachricht: "
         "\"unable to create converter for 'X-UNKNOWN' encoding\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const XmlResultSet set = read(c.doc, root);
        EXPECT_EQ(c.status, set.getStatus());
        EXPECT_EQ(c.message, set.getMessage());
        // Some of these documents do open an A, but an element counts as a match when its end tag
        // has been read, and none gets that far.
        EXPECT_EQ(0, set.getCount(0));
    }
}

TEST(XmlReaderFailure, AFailedRunEndsItsContext) {
    const std::string doc = "<A><B>1</B><B>2</B>\n<</A>";
    XmlParseContext context;
    const XmlQueryNode root = rootOf({XmlQueryNode("A/B", -1)});
    const XmlResultSet failed = read(doc, root, "", "", &context);
    EXPECT_EQ(3, failed.getStatus());
    // Matches completed before the error are kept, so a caller who wants all or nothing must look
    // at the status first.
    EXPECT_EQ((Strings{"1", "2"}), failed.getValues(0));
    EXPECT_NE(nullptr, failed.getTranscoder());
    EXPECT_FALSE(context.hasMore());
    // The failure is reported once. A further run on the same context gives status 0 and no
    // matches, so the status of the failed run must not be ignored.
    const XmlResultSet again = read(doc, root, "", "", &context);
    EXPECT_EQ(0, again.getStatus());
    EXPECT_EQ(0, again.getCount(0));
}

// Lengths in the result are of type int, so a document longer than INT_MAX could not be described.
// The cast comes before the addition so that the sum is formed in size_t and does not overflow
// int.
TEST(XmlReaderFailure, OversizedInputIsRefusedUnread) {
    const char byte = '<';
    // The run must refuse before it reads a single byte behind the one given.
    const XmlResultSet set = readXmlResultSet(&byte, static_cast<std::size_t>(INT_MAX) + 1,
                                              rootOf({XmlQueryNode("A", -1)}), "", nullptr, "");
    EXPECT_EQ(2, set.getStatus());
    EXPECT_EQ("Fehler beim Einlesen der XML-Daten. Code: 0 Nachricht: \"Die XML-Daten sind zu gross\"",
              set.getMessage());
}

TEST(XmlReaderFailure, BadPathIndexLeavesTheRun) {
    const std::string doc = "<A/>";
    // An unreadable position in a path leaves as an exception and is not turned into a status,
    // because the query is wrong and not the document. The stop path is treated the same way. The
    // type thrown by the path parser derives from std::bad_cast.
    EXPECT_THROW(read(doc, rootOf({XmlQueryNode("A[x]", -1)})), std::bad_cast);
    EXPECT_THROW(read(doc, rootOf({XmlQueryNode("A", -1)}), "", "A[]"), std::bad_cast);
}

TEST(XmlReaderHostile, EntitiesAreRefusedAndNothingIsOpened) {
    // The target must exist and be readable, or finding it unopened would prove nothing. This
    // opening happens before the watch is set and so leaves no event in it.
    ASSERT_TRUE(std::ifstream(SECRET_FILE).good()) << SECRET_FILE;
    const std::string missing = std::string(KAVO_TEST_DATA_DIR) + "/no-such-file.txt";
    ASSERT_FALSE(std::ifstream(missing).good());
    OpenWatch watch(SECRET_FILE);
    ASSERT_TRUE(watch.usable());
    ASSERT_FALSE(watch.touched());

    const XmlQueryNode root = rootOf({XmlQueryNode("A", -1)});
    struct Case {
        const char* label;
        std::string doc;
        std::string message;
    };
    // Each entity repeats the one before it ten times, so nine levels turn one &i; into
    // 100,000,000 copies of "lol". The run must end at the first declaration, before an expansion
    // starts.
    const std::string laughs =
        "<!DOCTYPE A [<!ENTITY a \"lol\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
        "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
        "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]><A>&i;</A>";
    const Case cases[] = {
        {"external entity, existing file", "<!DOCTYPE A [<!ENTITY e SYSTEM \"file://" + SECRET_FILE + "\">]><A>&e;</A>",
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte " + std::to_string(32 + 7 + SECRET_FILE.size() + 3) +
             ". Nachricht: \"Entitaetsdeklaration nicht zulaessig: e\""},
        {"external entity, plain path", "<!DOCTYPE A [<!ENTITY e SYSTEM \"" + SECRET_FILE + "\">]><A>&e;</A>",
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte " + std::to_string(32 + SECRET_FILE.size() + 3) +
             ". Nachricht: \"Entitaetsdeklaration nicht zulaessig: e\""},
        {"external entity, missing file", "<!DOCTYPE A [<!ENTITY e SYSTEM \"" + missing + "\">]><A>&e;</A>",
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte " + std::to_string(32 + missing.size() + 3) +
             ". Nachricht: \"Entitaetsdeklaration nicht zulaessig: e\""},
        {"parameter entity", "<!DOCTYPE A [<!ENTITY % p SYSTEM \"" + SECRET_FILE + "\"> %p;]><A/>",
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte " + std::to_string(34 + SECRET_FILE.size() + 3) +
             ". Nachricht: \"Entitaetsdeklaration nicht zulaessig: %p\""},
        {"nested expansion", laughs,
         "Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte 31. Nachricht: "
         "\"Entitaetsdeklaration nicht zulaessig: a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const XmlResultSet set = read(c.doc, root);
        EXPECT_EQ(3, set.getStatus());
        EXPECT_EQ(c.message, set.getMessage());
        EXPECT_EQ(0, set.getCount(0));
        // Checked after each document, as touched() also clears the events and so ties an opening
        // to the case that caused it.
        EXPECT_FALSE(watch.touched());
    }

    // An external DTD is neither loaded nor opened; its entities stay unknown.
    for (const std::string& dtd : {SECRET_FILE, missing}) {
        SCOPED_TRACE(dtd);
        const std::string doc = "<!DOCTYPE A SYSTEM \"" + dtd + "\"><A>&e;x</A>";
        const XmlResultSet set = read(doc, root);
        EXPECT_EQ(0, set.getStatus()) << set.getMessage();
        // With an external DTD named, an unknown entity does not end the run, unlike in a document
        // without a DTD, where it gives status 3. The raw text keeps the reference, while the
        // value comes back empty.
        EXPECT_EQ((Strings{"&e;x"}), rawTexts(set, 0));
        EXPECT_EQ("", set.getValue(0));
        EXPECT_FALSE(watch.touched());
    }

    // The watch itself sees an opening.
    EXPECT_TRUE(std::ifstream(SECRET_FILE).good());
    EXPECT_TRUE(watch.touched());
}

TEST(XmlReaderHostile, EveryTruncationGetsADefinedStatus) {
    // The body mixes a comment, a processing instruction, CDATA, a character reference, both kinds
    // of quote and characters of two bytes, so that the cuts below fall inside each of them.
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!-- Kopf -->\r\n"
        "<p:Doc xmlns:p=\"urn:p\" xmlns=\"urn:d\" v='1'>\r\n"
        "\t<Fehler nr=\"1\"\tart='x'><Text>a &amp; b &#x20AC;</Text><Leer/></Fehler>\r\n"
        "\t<?pi data?><![CDATA[<roh>]]>\r\n"
        "\t<Fehler nr=\"2\"><Text>Gr\xC3\xBC\xC3\x9F"
        "e</Text></Fehler>\r\n"
        "</p:Doc>\r\n";
    XmlQueryNode fehler("Doc/Fehler", -1);
    fehler.addChild(XmlQueryNode("Text", -1));
    // A limit on a nested node counts anew for each match of its parent: both Fehler elements
    // deliver their nr, although the limit is 1.
    fehler.addChild(XmlQueryNode("@nr", 1));
    const XmlQueryNode root = rootOf({fehler, XmlQueryNode("//@art", -1), XmlQueryNode("Doc", 1)});

    // former fault: the parser leaves a byte-order mark out of its offsets,
    // so behind one every range lay three bytes short
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.size());
        const std::string doc = mark + body;
        const XmlResultSet full = read(doc, root);
        ASSERT_EQ(0, full.getStatus()) << full.getMessage();
        ASSERT_EQ(2u, full.getResultSets(0).size());
        EXPECT_EQ("a & b \xE2\x82\xAC", full.getResultSets(0)[0].getValue("Text"));
        EXPECT_EQ(
            "Gr\xC3\xBC\xC3\x9F"
            "e",
            full.getResultSets(0)[1].getValue("Text"));
        EXPECT_EQ("1", full.getResultSets(0)[0].getValue("@nr"));
        EXPECT_EQ("2", full.getResultSets(0)[1].getValue("@nr"));
        EXPECT_EQ((Strings{"x"}), full.getValues(1));
        const std::size_t docStart = doc.find("<p:Doc");
        EXPECT_EQ((Strings{doc.substr(docStart, doc.find("</p:Doc>") + 8 - docStart)}), outerTexts(full, 2));

        // Behind this point just the final line end is missing, so a prefix of this length or more
        // is a complete document. The 8 is the length of "</p:Doc>".
        const std::size_t rootEnd = doc.find("</p:Doc>") + 8;
        // n = 0 is included: the vector is then empty, its data pointer may be null, and the run
        // must still give status 3.
        for (std::size_t n = 0; n < doc.size(); ++n) {
            SCOPED_TRACE(n);
            // A copy of exactly n bytes, so that reading past it is caught by
            // the sanitizer build.
            const std::vector<char> prefix(doc.begin(), doc.begin() + static_cast<long>(n));
            const XmlResultSet set = readXmlResultSet(prefix.data(), prefix.size(), root, "", nullptr, "UTF-8");
            if (n < rootEnd) {
                EXPECT_EQ(3, set.getStatus()) << set.getMessage();
                // Finding the text at position 0 means that the message begins with it, so each
                // cut is reported with a line.
                EXPECT_EQ(0u, set.getMessage().find("Fehler beim Einlesen der XML-Daten in Zeile "));
            } else {
                EXPECT_EQ(0, set.getStatus()) << set.getMessage();
            }
            // Whatever was recorded lies inside the prefix and is what the
            // whole document holds there.
            const std::vector<XmlResultSet> sets = set.getResultSets(0);
            // Matches are recorded in document order, so the set at index i of the prefix belongs
            // to the same element as the set at index i of the whole document.
            for (std::size_t i = 0; i < sets.size(); ++i) {
                for (const XmlByteRange& r : sets[i].getRawRanges("Text")) {
                    EXPECT_GE(r.begin, prefix.data());
                    EXPECT_LE(r.begin + r.length, prefix.data() + n);
                    // A recorded Text is complete up to its end tag, so a reference inside it
                    // cannot be cut in half and resolving it must succeed.
                    EXPECT_NO_THROW(sets[i].getValue("Text"));
                    // The prefix is a copy at another address, so offsets from each buffer's own
                    // start are compared and not pointers.
                    EXPECT_EQ(full.getResultSets(0)[i].getRawRanges("Text")[0].begin - doc.data(),
                              r.begin - prefix.data());
                }
            }
        }
    }
}

TEST(XmlReaderRun, RangesBehindAByteOrderMarkCountFromTheFirstByte) {
    const std::string body = "<R><A n=\"1\">Feld leer</A></R>";
    struct Case {
        const char* name;
        std::string mark;
        bool utf16;
    };
    const Case cases[] = {
        {"none", "", false},
        {"UTF-8", "\xEF\xBB\xBF", false},
        {"UTF-16LE", "\xFF\xFE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string doc = c.mark;
        for (char ch : body) {
            doc += ch;
            // A zero byte behind each ASCII character makes the text UTF-16LE, in keeping with the
            // mark FF FE.
            if (c.utf16) doc += '\0';
        }
        EXPECT_EQ(c.mark.size(), byteOrderMarkLength(doc.data(), doc.size()));
        const XmlResultSet set = read(doc, rootOf({XmlQueryNode("R/A", 1), XmlQueryNode("R/A/@n", 1)}));
        ASSERT_EQ(0, set.getStatus()) << set.getMessage();
        // The search string has an explicit length because of the zero byte inside it. The first
        // "Fe" in the body is the start of the content of A.
        EXPECT_EQ(doc.find(c.utf16 ? std::string("F\0e", 3) : std::string("Fe")),
                  set.getRawRanges(0)[0].begin - doc.data());
        if (!c.utf16) {
            EXPECT_EQ("Feld leer", set.getValue(0));
            EXPECT_EQ("1", set.getValue(1));
        }
    }
    // These four bytes also begin with the two-byte UTF-16LE mark, so the longer mark has to be
    // tested first; otherwise the result would be 2.
    EXPECT_EQ(4u, byteOrderMarkLength("\xFF\xFE\0\0<", 5));
    // A mark that is cut off counts as no mark.
    EXPECT_EQ(0u, byteOrderMarkLength("\xEF\xBB", 2));
    EXPECT_EQ(0u, byteOrderMarkLength(nullptr, 0));
}

// Former fault: the parser's work grows with the square of the depth (100,000
// levels took seconds); a document deeper than the bound is refused at the
// first element too deep.
TEST(XmlReaderHostile, DeepNestingIsRefused) {
    const auto nested = [](std::size_t depth) {
        std::string doc;
        // Each start tag is 9 bytes long, which the expected column below relies on.
        for (std::size_t i = 0; i < depth; ++i) doc += "<a x='1'>";
        doc += "t";
        for (std::size_t i = 0; i < depth; ++i) doc += "</a>";
        return doc;
    };
    const XmlQueryNode root = rootOf({XmlQueryNode("//a", -1), XmlQueryNode("//@x", 1)});
    // A document exactly at the bound must still be accepted, with each of its nested elements
    // counted as a match of "//a".
    const std::string deepest = nested(MAX_ELEMENT_DEPTH);
    const XmlResultSet accepted = read(deepest, root);
    EXPECT_EQ(0, accepted.getStatus()) << accepted.getMessage();
    EXPECT_EQ(static_cast<int>(MAX_ELEMENT_DEPTH), accepted.getCount(0));

    // One level too many and far too many must give the same message, which shows that the run
    // stops at the first element beyond the bound. With 1000 levels allowed, the start tag of
    // element 1001 ends at column 9009, so column 9010 is reported.
    for (std::size_t depth : {MAX_ELEMENT_DEPTH + 1, std::size_t{100000}}) {
        SCOPED_TRACE(depth);
        const std::string doc = nested(depth);
        const XmlResultSet refused = read(doc, root);
        EXPECT_EQ(3, refused.getStatus());
        EXPECT_EQ("Fehler beim Einlesen der XML-Daten in Zeile 1 Spalte " +
                      std::to_string(9 * (MAX_ELEMENT_DEPTH + 1) + 1) +
                      ". Nachricht: \"Elemente sind tiefer als 1000 Ebenen verschachtelt\"",
                  refused.getMessage());
        // No a has been closed when the bound is hit, so there is no first value to return and the
        // failure becomes an exception.
        EXPECT_THROW(readXmlValue(doc, "//a"), std::runtime_error);
    }
}

TEST(XmlReaderValue, OneValueByPath) {
    const std::string doc = "<A><B k='v &amp; w'>x &lt; y</B><B>2</B><C>&#160;</C><D>&#9;</D></A>";
    // The first match is returned; the second B is ignored.
    EXPECT_EQ("x < y", readXmlValue(doc, "A/B"));
    EXPECT_EQ("v & w", readXmlValue(doc.data(), doc.size(), "A/B/@k"));
    // A path without a match gives an empty text and no exception, the same as an empty element.
    EXPECT_EQ("", readXmlValue(doc, "A/Z"));
    EXPECT_EQ("x &lt; y", readXmlRawValue(doc, "A/B"));
    EXPECT_EQ("v &amp; w", readXmlRawValue(doc.data(), doc.size(), "A/B/@k"));
    EXPECT_EQ("", readXmlRawValue(doc, "A/Z"));
    // The raw call returns the reference as it stands. Resolving it is what fails for character
    // 160, as the first case below shows, while the tab from &#9; is accepted.
    EXPECT_EQ("&#160;", readXmlRawValue(doc, "A/C"));
    EXPECT_EQ("\t", readXmlValue(doc, "A/D"));

    struct Case {
        std::string doc, path, message;
    };
    // Both failures are reported with the path in front: the first comes from resolving the value
    // after a good parse, the second from the parse itself. "<A><B>" has 6 characters, hence
    // column 7.
    const Case cases[] = {
        {doc, "A/C",
         "Fehler beim Lesen der XML-Daten (XPath: A/C): Fehler beim Aufloesen einer XML-Entitaet: "
         "Zeichen #160 nicht zulaessig bei "},
        {"<A><B>", "A/B",
         "Fehler beim Lesen der XML-Daten (XPath: A/B): Fehler beim Einlesen der XML-Daten in Zeile 1 "
         "Spalte 7. Nachricht: \"input ended before all started tags were ended; last tag started "
         "is 'B'\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            readXmlValue(c.doc, c.path);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(c.message, std::string(e.what()));
        }
    }
    // The raw call throws on a broken document as well when it has no match yet.
    EXPECT_THROW(readXmlRawValue("<A><B>", "A/B"), std::runtime_error);
    // The first match is found before the error: the value counts.
    EXPECT_EQ("1", readXmlValue("<A><B>1</B><B>", "A/B"));
    EXPECT_EQ("1", readXmlRawValue("<A><B>1</B><B>", "A/B"));
}

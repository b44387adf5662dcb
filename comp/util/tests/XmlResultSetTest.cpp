/*
 * Checks how a result set decodes raw XML slices, answers lookups by index or by path and hands
 * out nested sets, and how a query tree is put together. No parser runs here: resultOver cuts byte
 * ranges out of a string, and the sets are built straight from them. The ranges are bare pointers,
 * so a buffer has to live as long as the set that reads it. Decoding happens when a value is read,
 * so a bad reference shows up in getValue or getValues and not in the constructor.
 */
#include "util/xml/XmlQueryNode.h"
#include "util/xml/XmlResultSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using kavo::util::xml::XmlByteRange;
using kavo::util::xml::XmlNodeResult;
using kavo::util::xml::XmlQueryNode;
using kavo::util::xml::XmlResultSet;

namespace {

// A node result whose matches are the given raw texts, all held in one
// buffer that outlives the result.
XmlNodeResult resultOver(const std::string& buffer, const std::string& path, const std::vector<std::string>& raws) {
    XmlNodeResult r;
    r.path = std::make_shared<const std::string>(path);
    std::size_t from = 0;
    for (const std::string& raw : raws) {
        // The search resumes behind the previous match, so the texts must be given in buffer order
        // and must occur there. In "one|two|three|" the texts "one" and "two" are found at 0 and
        // 4. A missing text would give npos and a wild pointer.
        const std::size_t at = buffer.find(raw, from);
        r.contentRanges.push_back({buffer.data() + at, static_cast<int>(raw.size())});
        // There are no tags around these texts, so outer and content range are the same. A test
        // that needs them to differ fills the struct by hand.
        r.outerRanges.push_back({buffer.data() + at, static_cast<int>(raw.size())});
        // One namespace map per match keeps the three vectors parallel.
        r.namespaces.emplace_back();
        from = at + raw.size();
    }
    return r;
}

std::string valueOf(const std::string& raw) {
    // Status 0 and an empty message stand for "no error"; the last argument is what
    // isEncodingDeclared returns. An empty raw text still counts as one match, with a range of
    // length 0.
    XmlResultSet set({resultOver(raw, "V", {raw})}, 0, "", nullptr, false);
    return set.getValue(0);
}

}  // namespace

TEST(XmlResultSetDecoding, Values) {
    struct Case {
        std::string raw, expected;
    };
    // Names are accepted in upper and mixed case too, but the hex marker must be a small x:
    // "&#x41;" gives "A" while "&#X41;" empties the value. One malformed reference discards text
    // that was already decoded, as in "ok &amp; &bogus; &#9;".
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a &amp; b", "a & b"},
        {"&AMP;", "&"},
        {"&Amp;", "&"},
        {"&apos;&gt;&lt;&quot;&QUOT;", "'><\"\""},
        {"&#65;", "A"},
        {"&#x41;", "A"},
        {"&#x4a;&#x4A;", "JJ"},
        {"&#xe4;&#228;", "\xC3\xA4\xC3\xA4"},
        {"&#x20AC;", "\xE2\x82\xAC"},
        {"&#0065;", "A"},
        // former fault: the references the writer writes for TAB, LF and CR
        // were refused
        {"a&#9;b&#10;c&#13;d&#x9;&#xA;&#xd;", "a\tb\nc\rd\t\n\r"},
        // markup, CDATA brackets, white space and non-ASCII bytes stay raw
        {"<b>x</b> &lt;", "<b>x</b> <"},
        {"<![CDATA[a&amp;]]>\r\n\t", "<![CDATA[a&]]>\r\n\t"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xFF",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xFF"},
        // malformed: the whole value is empty
        {"x &nbsp; y", ""},
        {"a &amp", ""},
        {"a &", ""},
        {"&ampx;", ""},
        {"5 &#12", ""},
        {"&#", ""},
        {"&#x", ""},
        {"&#x41 ", ""},
        {"&#x41 ;", ""},
        {"&#X41;", ""},
        {"&#65a;", ""},
        {"&#x4g;", ""},
        {"ok &amp; &bogus; &#9;", ""},
        {"ok &#13", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.expected, valueOf(c.raw));
    }
}

TEST(XmlResultSetDecoding, NotPermittedCharacterReferences) {
    struct Case {
        std::string raw, number;
    };
    // These references are complete, so they throw instead of emptying the value: "&#;" has no
    // digits and counts as number 0, whereas "&#" without the semicolon is malformed. 65601 is
    // 65536 + 65 and 4294967361 is 2^32 + 65, so dropping high bits would turn both into "A".
    // Longer numbers stop at the largest signed 64-bit value.
    const Case cases[] = {
        {"&#1;", "1"},
        {"&#x8;", "8"},
        {"&#11;", "11"},
        {"&#;", "0"},
        {"&#x;", "0"},
        {"&#160;", "160"},  // no-break space is not in the table
        {"&#xD800;", "55296"},
        // Former faults: the value was accumulated with wrap-around and cut to
        // 16 bits, so these decoded to "A".
        {"&#x10041;", "65601"},
        {"&#4294967361;", "4294967361"},
        {"&#x100000041;", "4294967361"},
        {"&#x110000;", "1114112"},
        {"&#99999999999999999999999999;", "9223372036854775807"},
        {"&#xFFFFFFFFFFFFFFFFFFFFFFFF0041;", "9223372036854775807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        try {
            valueOf("a" + c.raw + "b");
            // Without this line a call that returns normally would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const XmlResultSet::ParseException& e) {
            // The text ends in "bei " because the path is not part of what(); a caller that wants
            // it in a message has to append getPath().
            EXPECT_EQ("Fehler beim Aufloesen einer XML-Entitaet: Zeichen #" + c.number + " nicht zulaessig bei ",
                      std::string(e.what()));
            EXPECT_EQ("V", e.getPath());
        }
    }
}

TEST(XmlResultSetDecoding, PathOfTheFailureOnlyFromGetValue) {
    const std::string buffer = "ok &#1; x";
    XmlResultSet set({resultOver(buffer, "A/B", {"ok", "&#1;"})}, 0, "", nullptr, false);
    // The first match is good, so getValue succeeds although the second one cannot be decoded.
    EXPECT_EQ("ok", set.getValue("A/B"));
    try {
        // getValues has to decode both matches and so reaches "&#1;"; its exception carries no
        // path.
        set.getValues(0);
        ADD_FAILURE() << "no exception";
    } catch (const XmlResultSet::ParseException& e) {
        EXPECT_EQ("", e.getPath());
    }

    XmlResultSet failing({resultOver(buffer, "A/B", {"&#1;"})}, 0, "", nullptr, false);
    // Two lambdas have different types, so each is wrapped in std::function to let the braced list
    // have one element type.
    for (const auto& read : {std::function<void()>([&] { failing.getValue(0); }),
                             std::function<void()>([&] { failing.getValue("A/B"); })}) {
        try {
            read();
            ADD_FAILURE() << "no exception";
        } catch (const XmlResultSet::ParseException& e) {
            EXPECT_EQ("A/B", e.getPath());
        }
    }
}

TEST(XmlResultSetAccess, IndexAndPathLookup) {
    const std::string buffer = "one|two|three|";
    XmlNodeResult empty = resultOver(buffer, "E", {});
    XmlNodeResult emptyElement;
    emptyElement.path = std::make_shared<const std::string>("Z");
    // Content of length 0 inside an outer range of four bytes, "one|", so that a mix-up of the two
    // ranges would be noticed.
    emptyElement.contentRanges.push_back({buffer.data() + 3, 0});
    emptyElement.outerRanges.push_back({buffer.data(), 4});
    emptyElement.namespaces.push_back({{"", "urn:d"}, {"p", "urn:p"}});
    // The indexes are 0 for "A", 1 for "E" without matches, 2 for "Z" and 3 for the second "A",
    // which a lookup by path does not reach.
    XmlResultSet set({resultOver(buffer, "A", {"one", "two"}), empty, emptyElement, resultOver(buffer, "A", {"three"})},
                     0, "", nullptr, true);

    EXPECT_FALSE(set.hasError());
    EXPECT_TRUE(set.isEncodingDeclared());
    EXPECT_EQ(2, set.getCount(0));
    EXPECT_EQ(2, set.getCount("A"));  // the first equal path wins
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), set.getValues("A"));
    EXPECT_EQ((std::vector<std::string>{"three"}), set.getValues(3));
    EXPECT_FALSE(set.hasResult(1));
    // getValue returns "" for no match as well as for an empty element; hasResult tells them
    // apart.
    EXPECT_EQ("", set.getValue("E"));

    // An empty element is a match with an empty value.
    EXPECT_TRUE(set.hasResult("Z"));
    EXPECT_EQ("", set.getValue(2));
    const char* begin = nullptr;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int length = -1;
    ASSERT_TRUE(set.getRawRange("Z", begin, length));
    EXPECT_EQ(buffer.data() + 3, begin);
    EXPECT_EQ(0, length);
    ASSERT_TRUE(set.getOuterRange(2, 0, begin, length));
    EXPECT_EQ("one|", std::string(begin, static_cast<std::size_t>(length)));
    EXPECT_FALSE(set.getOuterRange(2, 1, begin, length));
    EXPECT_FALSE(set.getOuterRange(1, 0, begin, length));
    EXPECT_EQ((std::map<std::string, std::string>{{"", "urn:d"}, {"p", "urn:p"}}), set.getNamespaces("Z").at(0));

    ASSERT_TRUE(set.getRawRange(0, begin, length));
    EXPECT_EQ("one", std::string(begin, static_cast<std::size_t>(length)));
    ASSERT_EQ(2u, set.getRawRanges("A").size());
    EXPECT_EQ(buffer.data() + 4, set.getRawRanges("A")[1].begin);

    // Out of range by index and by path: empty answers, never an exception.
    for (int node : {-1, 4, 5}) {
        // Valid indexes run from 0 to 3, so these lie on both sides of the range.
        SCOPED_TRACE(node);
        EXPECT_FALSE(set.hasResult(node));
        EXPECT_EQ(0, set.getCount(node));
        EXPECT_EQ("", set.getValue(node));
        EXPECT_TRUE(set.getValues(node).empty());
        EXPECT_FALSE(set.getRawRange(node, begin, length));
        EXPECT_TRUE(set.getRawRanges(node).empty());
        EXPECT_FALSE(set.getOuterRange(node, 0, begin, length));
        EXPECT_TRUE(set.getNamespaces(node).empty());
        EXPECT_TRUE(set.getResultSets(node).empty());
    }
    // Paths are compared exactly: letter case and a trailing slash matter.
    EXPECT_EQ("", set.getValue("a"));
    EXPECT_EQ(0, set.getCount("A/"));
    EXPECT_FALSE(set.getRawRange("nope", begin, length));
}

TEST(XmlResultSetAccess, NestedSets) {
    const std::string buffer = "b1 c1 c2 b2 c3";
    XmlNodeResult b = resultOver(buffer, "A/B", {"b1", "b2"});
    // Entry i of nested belongs to match i of the outer node: c1 and c2 to b1, c3 to b2.
    b.nested.push_back({resultOver(buffer, "C", {"c1", "c2"})});
    b.nested.push_back({resultOver(buffer, "C", {"c3"})});
    XmlResultSet set({b}, 3, "kaputt", nullptr, true);

    EXPECT_TRUE(set.hasError());
    EXPECT_EQ(3, set.getStatus());
    EXPECT_EQ("kaputt", set.getMessage());

    const std::vector<XmlResultSet> perB = set.getResultSets("A/B");
    ASSERT_EQ(2u, perB.size());
    EXPECT_EQ((std::vector<std::string>{"c1", "c2"}), perB[0].getValues("C"));
    EXPECT_EQ((std::vector<std::string>{"c3"}), perB[1].getValues(0));
    // Nested sets do not inherit the parent's status 3 or its message, but they do take over the
    // encoding flag.
    for (const XmlResultSet& s : perB) {
        EXPECT_EQ(0, s.getStatus());
        EXPECT_EQ("", s.getMessage());
        EXPECT_TRUE(s.isEncodingDeclared());
    }
    EXPECT_EQ("c1", set.getResultSet(0).getValue(0));

    // Three ways to miss: an index out of range, a path that exists just one level deeper, and a
    // node with nothing nested. Each gives a substitute set with an error status instead of an
    // exception.
    for (const XmlResultSet& none : {set.getResultSet(5), set.getResultSet("C"), perB[0].getResultSet(0)}) {
        EXPECT_EQ(5, none.getStatus());
        EXPECT_EQ("No results", none.getMessage());
        EXPECT_TRUE(none.hasError());
        EXPECT_TRUE(none.isEncodingDeclared());
        EXPECT_EQ(0, none.getCount(0));
    }
}

TEST(XmlQueryNodeTree, ConstructorsAndChildren) {
    const XmlQueryNode root;
    EXPECT_EQ("/", root.getPath());
    EXPECT_EQ(-1, root.getMaxCount());
    EXPECT_TRUE(root.getChildren().empty());

    // A path alone builds a root with that path as its child; path and count together, as for b
    // below, build the node itself.
    const XmlQueryNode withPath("A/B");
    EXPECT_EQ("/", withPath.getPath());
    ASSERT_EQ(1u, withPath.getChildren().size());
    EXPECT_EQ("A/B", withPath.getChildren()[0].getPath());
    EXPECT_EQ(-1, withPath.getChildren()[0].getMaxCount());

    XmlQueryNode b("A/B", 3);
    // Both adding methods return the index of the new child.
    EXPECT_EQ(0, b.addChild(XmlQueryNode("C", 1)));
    EXPECT_EQ(1, b.add(XmlQueryNode("@id", -1)));
    const XmlQueryNode wrapped = XmlQueryNode::rootWith(b);
    b.addChild(XmlQueryNode("later", 1));  // the copy is not affected
    ASSERT_EQ(1u, wrapped.getChildren().size());
    const XmlQueryNode& copy = wrapped.getChildren()[0];
    EXPECT_EQ("A/B", copy.getPath());
    EXPECT_EQ(3, copy.getMaxCount());
    ASSERT_EQ(2u, copy.getChildren().size());
    EXPECT_EQ("@id", copy.getChildren()[1].getPath());
}

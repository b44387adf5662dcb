/*
 * Checks the path language used to select XML nodes, and the check of a document's declared
 * encoding. A text is parsed into steps of three kinds (element, attribute, gap), which can be
 * changed, joined, printed and matched as a pattern against the path of a document position. The
 * match tests build document paths in which each element has a position, while a pattern may leave
 * it open. The encoding tests call the handler directly with a declaration and look at its state
 * after success and after refusal.
 */
#include "util/xml/XmlEncodingHandler.h"
#include "util/xml/XmlPath.h"

#include <gtest/gtest.h>
#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <string>
#include <vector>

using kavo::util::xml::ENCODING_UTF8;
using kavo::util::xml::UnicodeTranscoder;
using kavo::util::xml::WrongEncodingException;
using kavo::util::xml::XmlEncodingHandler;
using kavo::util::xml::XmlPath;
using kavo::util::xml::XmlPathStep;

namespace {

constexpr int E = XmlPathStep::ELEMENT;
constexpr int A = XmlPathStep::ATTRIBUTE;
constexpr int G = XmlPathStep::GAP;

// A document path from "A/B[2]/@id"-like text where every element step
// carries its position (1 when none is given).
XmlPath documentPath(const std::string& text) {
    XmlPath parsed(text);
    XmlPath path;
    for (const XmlPathStep& s : parsed.getSteps()) {
        // Parsing leaves -1 where the text has no position, which in a pattern stands for any
        // position. A document path needs a real one, so "A/B[2]/@id" becomes A with 1 and B with
        // 2, while the attribute keeps its -1.
        path.append(s.name, s.kind == E && s.index == -1 ? 1 : s.index, s.kind);
    }
    return path;
}

}  // namespace

TEST(XmlPathParse, StepsAndTextForm) {
    // An empty piece between slashes becomes a gap, whereas one leading or one trailing slash adds
    // no step. In print each named step has one slash before it and a gap is two slashes, so
    // "A//B" comes out as /A, // and /B, joined to "/A///B". Brackets count as a position just on
    // elements and when "]" follows "["; text behind the "]" is dropped, and in other cases the
    // brackets stay in the name.
    struct Case {
        std::string text;
        std::vector<XmlPathStep> steps;
        std::string printed;
    };
    // clang-format off
    const Case cases[] = {
        {"A/B[2]/@id", {{"A", -1, E}, {"B", 2, E}, {"id", -1, A}}, "/A/B[2]/@id"},
        {"/A/B", {{"A", -1, E}, {"B", -1, E}}, "/A/B"},
        {"A/B/", {{"A", -1, E}, {"B", -1, E}}, "/A/B"},
        {"", {}, ""},
        {"/", {}, ""},
        {"//B", {{"", -1, G}, {"B", -1, E}}, "///B"},
        {"A//", {{"A", -1, E}, {"", -1, G}}, "/A//"},
        {"A//B", {{"A", -1, E}, {"", -1, G}, {"B", -1, E}}, "/A///B"},
        {"//", {{"", -1, G}}, "//"},
        {"A[2", {{"A[2", -1, E}}, "/A[2"},
        {"A[-3]x", {{"A", -3, E}}, "/A[-3]"},
        {"A]1[", {{"A]1[", -1, E}}, "/A]1["},
        {"@id[2]", {{"id[2]", -1, A}}, "/@id[2]"},
        {"@", {{"", -1, A}}, "/@"},
        {"Gr\xC3\xB6\xC3\x9F" "e[1]", {{"Gr\xC3\xB6\xC3\x9F" "e", 1, E}}, "/Gr\xC3\xB6\xC3\x9F" "e[1]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const XmlPath path(c.text);
        EXPECT_EQ(c.steps, path.getSteps());
        EXPECT_EQ(c.steps.empty(), path.isEmpty());
        EXPECT_EQ(c.printed, path.toString());
    }
    // The text between the brackets must be a whole int with nothing around it: a letter, no text,
    // a leading blank and a number too large for int each throw instead of falling back to "no
    // position".
    for (const char* bad : {"A[x]", "A[]", "A/B[ 2]", "A[99999999999]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(XmlPath{std::string(bad)}, boost::bad_lexical_cast);
    }
}

TEST(XmlPathParse, AppendRemoveConcatenate) {
    XmlPath path;
    path.append("A", 1, E);
    path.append("", -1, G);
    path.append("x", -1, A);
    EXPECT_EQ("/A[1]///@x", path.toString());
    path.removeLast();
    path.removeLast();
    EXPECT_EQ("/A[1]", path.toString());
    // With the gap removed, a plain pattern matches the path again.
    EXPECT_EQ(1, XmlPath::match(XmlPath(""), path));
    path.removeLast();
    path.removeLast();  // nothing left to remove
    EXPECT_TRUE(path.isEmpty());

    // Joining works on steps, not on text: the slash in front of "/C" is not doubled, and "/" has
    // no steps to contribute.
    EXPECT_EQ("/A/B[2]/C", XmlPath::concatenate(XmlPath("A/B[2]"), XmlPath("C")).toString());
    EXPECT_EQ("/C", XmlPath::concatenate(XmlPath("/"), XmlPath("/C")).toString());
}

TEST(XmlPathMatch, PatternsAgainstDocumentPaths) {
    struct Case {
        std::string pattern, path;
        // 0 means no match, 1 that the pattern is used up while path steps remain, 2 that both end
        // together. An empty pattern therefore gives 1 against "A" and 2 against an empty path.
        int expected;
    };
    // A gap followed by a step may stand for no step at all, so "//B" matches "B" and "A//C"
    // matches "A/C". A gap at the end of the pattern needs at least one step to cover: "A//" fails
    // against "A". It then covers the whole rest, which makes the result 2 and not 1.
    const Case cases[] = {
        {"A/B", "A/B/C", 1},
        {"A/B", "A/B", 2},
        {"A/B", "A", 0},
        {"A/B", "A/C", 0},
        {"/A/B", "A/B", 2},
        {"", "A", 1},
        {"", "", 2},
        {"A", "", 0},
        // positions
        {"A[2]", "A[1]", 0},
        {"A[2]", "A[2]", 2},
        {"A", "A[1]", 2},
        {"A", "A[2]", 2},
        {"A/B[3]", "A/B[3]/C", 1},
        // attributes never match elements of the same name
        {"A/@id", "A/id", 0},
        {"A/id", "A/@id", 0},
        {"A/@id", "A/@id", 2},
        {"A", "A/@id", 1},
        // gaps
        {"//B", "A/B", 2},
        {"//B", "A/X/B", 2},
        {"//B", "B", 2},
        {"//B", "A/B/C", 1},
        {"//B", "A/C", 0},
        {"A//", "A/B", 2},
        {"A//", "A/B/C", 2},
        {"A//", "A", 0},
        {"A//C", "A/C", 2},
        {"A//C", "A/B/B/C", 2},
        {"A//C", "A/B/C/D", 1},
        {"A//C", "A/B", 0},
        {"//@id", "A/B/@id", 2},
        {"A//B[2]", "A/X/B[1]", 0},
        {"A//B[2]", "A/X/B[2]", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + " against " + c.path);
        const XmlPath pattern(c.pattern);
        const XmlPath path = documentPath(c.path);
        EXPECT_EQ(c.expected, XmlPath::match(pattern, path));
        EXPECT_EQ(c.expected == 2, XmlPath::matchesExactly(pattern, path));
    }
}

TEST(XmlPathMatch, GapInThePathAndDeepPaths) {
    // A gap on the path side counts the same way as one in the pattern.
    EXPECT_EQ(2, XmlPath::match(XmlPath("A/B/C"), XmlPath("A//")));
    // The path's gap takes the pattern's A, then B meets B and both sides end.
    EXPECT_EQ(2, XmlPath::match(XmlPath("A/B"), XmlPath("//B")));
    // The path's gap may swallow the whole pattern and leave steps behind.
    EXPECT_EQ(1, XmlPath::match(XmlPath("A/B"), XmlPath("//C")));
    EXPECT_EQ(0, XmlPath::match(XmlPath("A/B"), XmlPath("X//")));

    XmlPath deep;
    // With a hundred thousand steps, a matcher that called itself once per step could run out of
    // stack, and one that retried the rest of the path for each gap position could take very long.
    for (int i = 0; i < 100000; ++i) deep.append("E", 1, E);
    deep.append("id", -1, A);
    EXPECT_EQ(2, XmlPath::match(XmlPath("//@id"), deep));
    // The closing gap also covers the attribute at the end. "E//E" below has to end on an element,
    // so the attribute is left over and the result is 1.
    EXPECT_EQ(2, XmlPath::match(XmlPath("E//"), deep));
    EXPECT_EQ(1, XmlPath::match(XmlPath("E//E"), deep));
    EXPECT_EQ(1, XmlPath::match(XmlPath("E/E"), deep));
    EXPECT_EQ(0, XmlPath::match(XmlPath("//X"), deep));
}

TEST(XmlEncodingCheck, DeclaredAgainstExpected) {
    const UnicodeTranscoder utf8(ENCODING_UTF8);
    struct Case {
        std::string expected;
        const char16_t* declared;
        bool passes;
        std::string encodingAfter;
        bool declaredFlag;
    };
    // The expected name is compared without its surrounding blanks and without regard to case, and
    // so is the declared one. "UTF8" without the hyphen counts as a different encoding, as aliases
    // are not resolved.
    const Case cases[] = {
        {" utf-8 ", u"UTF-8", true, "UTF-8", true},
        {"UTF-8", u"utf-8", true, "utf-8", true},
        {"UTF-8", u"\tUTF-8\r\n", true, "\tUTF-8\r\n", true},
        {"ISO-8859-15", u"iso-8859-15", true, "iso-8859-15", true},
        {"UTF-8", u"ISO-8859-15", false, "ISO-8859-15", true},
        {"UTF-8", u"UTF8", false, "UTF8", true},
        // no expected encoding: nothing compared, the name stays "UTF-8"
        {"", u"ISO-8859-15", true, "UTF-8", true},
        // a declaration without encoding
        {"UTF-8", u"", true, "UTF-8", false},
        {"UTF-8", nullptr, true, "UTF-8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        XmlEncodingHandler handler(c.expected, utf8);
        EXPECT_FALSE(handler.isEncodingDeclared());
        bool passed = true;
        try {
            handler.XMLDecl(u"1.0", c.declared, nullptr, u"UTF-8");
        } catch (const WrongEncodingException&) {
            // The refusal is caught here so that the handler's state can be checked after it.
            passed = false;
        }
        EXPECT_EQ(c.passes, passed);
        // The declared name is kept exactly as written, tabs and line ends included, and it is
        // stored even when the declaration is refused.
        EXPECT_EQ(c.encodingAfter, handler.getEncoding());
        EXPECT_EQ(c.declaredFlag, handler.isEncodingDeclared());
    }

    XmlEncodingHandler handler("UTF-8", utf8);
    try {
        handler.XMLDecl(u"1.0", u"ISO-8859-15", nullptr, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const WrongEncodingException& e) {
        EXPECT_EQ("Falsches Encoding der XML-Daten: \"ISO-8859-15\". Erwartetes Encoding ist \"UTF-8\"",
                  std::string(e.what()));
    }
}

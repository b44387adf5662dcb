/*
 * Replaces element content in XML text by path and compares the complete output, so a change to
 * any byte outside the replaced content shows up. Simple cases go through transformXml with one
 * path and one text. The others fill an XmlTransformationTable with static texts or functions,
 * pass it to readXmlResultSet together with an output string, and afterwards ask the table where
 * its replacements landed. Function objects are handed over by address, so they have to outlive
 * the read.
 */
#include "util/xml/XmlReader.h"
#include "util/xml/XmlTransformation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace kavo::util::xml;

namespace {

// Returns something derived from the old content and logs each call, so a test can check both what
// was passed in and how often.
class Bracketing : public ITransformationFunction {
public:
    std::string apply(const std::string& oldContent) override {
        seen.push_back(oldContent);
        return "[" + oldContent + "]";
    }
    std::vector<std::string> seen;
};

class Failing : public ITransformationFunction {
public:
    std::string apply(const std::string&) override { throw std::runtime_error("Ersatz nicht moeglich"); }
};

// The texts at the table entry's recorded places in the output.
std::vector<std::string> replacedTexts(const XmlTransformationTable& table, int index, const std::string& output) {
    std::vector<std::string> texts;
    // Each pair is an offset and a length, counted from the start of the whole output string
    // including text that was there before. With "vorher:<A><B>[x]" the first pair is 13 and 3:
    // seven characters of prefix and two tags of three.
    for (const auto& r : table.getReplacements(index)) {
        texts.push_back(output.substr(static_cast<std::size_t>(r.first), static_cast<std::size_t>(r.second)));
    }
    return texts;
}

}  // namespace

TEST(XmlTransformation, ReplacesContentAndKeepsEveryOtherByte) {
    struct Case {
        const char* label;
        std::string input, path, text, expected;
    };
    // The CRLF line ends, comment and declaration matter: a parser normalises line ends to LF, so
    // output rebuilt from parsed text would differ from the input here.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Kopf -->\r\n";
    // In a self-closing tag only the slash goes: the blank in <B k="1" /> stays and gives <B k="1"
    // >y</B>. The inserted end tag repeats the prefix, as in </p:B>, while the path is written
    // without it. The text goes in as it is, so markup in it becomes markup in the output.
    const Case cases[] = {
        {"text of B", head + "<A>\r\n\t<B>x</B>\r\n\r\n\t<!-- d --><C>x</C>\r\n</A>\r\n", "A/B", "y",
         head + "<A>\r\n\t<B>y</B>\r\n\r\n\t<!-- d --><C>x</C>\r\n</A>\r\n"},
        {"two matches", "<A><B k='1'>x</B><B><i>m</i></B></A>", "A/B", "y", "<A><B k='1'>y</B><B>y</B></A>"},
        {"self-closing tag gets start and end tag", "<A><B/><B k=\"1\" /></A>", "A/B", "y",
         "<A><B>y</B><B k=\"1\" >y</B></A>"},
        {"prefixed self-closing tag", "<p:A xmlns:p='u'><p:B/></p:A>", "A/B", "y",
         "<p:A xmlns:p='u'><p:B>y</p:B></p:A>"},
        {"self-closing with empty text stays", "<A><B/></A>", "A/B", "", "<A><B/></A>"},
        // Former fault: a start tag directly followed by its end tag was taken
        // for a self-closing tag and the output was cut at an earlier "/".
        {"separate tags without content", "<A><X/><B></B></A>", "A/B", "y", "<A><X/><B>y</B></A>"},
        {"empty text empties", "<A><B>x</B></A>", "A/B", "", "<A><B></B></A>"},
        {"inserted unescaped", "<A><B>x</B></A>", "A/B", "<i>&amp;</i>", "<A><B><i>&amp;</i></B></A>"},
        {"root element", "<A>x<B/></A>\n", "A", "neu", "<A>neu</A>\n"},
        {"second position only", "<A><B>1</B><B>2</B></A>", "A/B[2]", "y", "<A><B>1</B><B>y</B></A>"},
        {"path matching nothing", head + "<A><B>x</B></A>", "A/Z", "y", head + "<A><B>x</B></A>"},
        // Former fault: behind a byte-order mark the offsets lay three bytes
        // short and the start tag was cut.
        {"byte-order mark", "\xEF\xBB\xBF" + head + "<A><B k='1'>x</B><B/></A>", "A/B", "y",
         "\xEF\xBB\xBF" + head + "<A><B k='1'>y</B><B>y</B></A>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, transformXml(c.input, c.path, c.text));
        // The pointer-and-length overload has to agree with the string overload in each case.
        EXPECT_EQ(c.expected, transformXml(c.input.data(), c.input.size(), c.path, c.text));
    }
}

TEST(XmlTransformation, NotWellFormed) {
    try {
        transformXml("<A><B>x</B>", "A/B", "y");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        // The input is 11 characters long, so column 12 is the place just behind its end. The path
        // is put in front of the parser's own message.
        EXPECT_EQ(
            "Fehler beim Transformieren der XML-Daten (XPath: A/B): Fehler beim Einlesen der "
            "XML-Daten in Zeile 1 Spalte 12. Nachricht: \"input ended before all started "
            "tags were ended; last tag started is 'A'\"",
            std::string(e.what()));
    }
}

TEST(XmlTransformation, TableWithFunctionsAndReplacements) {
    const std::string input = "<A><B>x</B><C><B>inner</B></C><B/><D>d</D></A>";
    Bracketing bracket;
    XmlTransformationTable table;
    // Indices are given out in the order of adding, and that order also decides which entry wins
    // when several match one element.
    EXPECT_EQ(0, table.addFunction("A/B", &bracket));
    EXPECT_EQ(1, table.addStaticText("A/D", "neu"));
    // Matches the elements of entry 0 too, which comes first, and A/C/B.
    EXPECT_EQ(2, table.addStaticText("//B", "tief"));

    XmlQueryNode root;
    root.addChild(XmlQueryNode("A/D", -1));
    // Existing content must survive, since the output is appended.
    std::string output = "vorher:";
    const XmlResultSet set = readXmlResultSet(input.data(), input.size(), root, "", nullptr, "", &table, &output);
    ASSERT_EQ(0, set.getStatus()) << set.getMessage();
    // The query runs alongside, over the input.
    EXPECT_EQ("d", set.getValue(0));
    // Both B elements directly under A match entries 0 and 2 and go to 0. The one under C matches
    // only "//B" and becomes "tief".
    EXPECT_EQ("vorher:<A><B>[x]</B><C><B>tief</B></C><B>[]</B><D>neu</D></A>", output);
    // A self-closing element still calls the function, with empty content.
    EXPECT_EQ((std::vector<std::string>{"x", ""}), bracket.seen);
    EXPECT_EQ((std::vector<std::string>{"[x]", "[]"}), replacedTexts(table, 0, output));
    EXPECT_EQ((std::vector<std::string>{"neu"}), replacedTexts(table, 1, output));
    EXPECT_EQ((std::vector<std::string>{"tief"}), replacedTexts(table, 2, output));
    EXPECT_EQ(table.getReplacements(1), table.getReplacements("A/D"));
    // An unknown path or an index beyond the table gives an empty list, not an error.
    EXPECT_TRUE(table.getReplacements("A/Z").empty());
    EXPECT_TRUE(table.getReplacements(7).empty());
}

TEST(XmlTransformation, OuterElementWinsOverNestedOne) {
    const std::string input = "<A><B><C>c</C>t</B></A>";
    Bracketing bracket;
    XmlTransformationTable table;
    // The inner path is added first on purpose: nesting outranks table order, so index 0 does not
    // win here.
    table.addStaticText("A/B/C", "inner");
    table.addFunction("A/B", &bracket);
    std::string output;
    const XmlResultSet set =
        readXmlResultSet(input.data(), input.size(), XmlQueryNode(), "", nullptr, "", &table, &output);
    ASSERT_EQ(0, set.getStatus()) << set.getMessage();
    // The function receives the raw content with its markup, "<C>c</C>t", and the swallowed inner
    // entry records no replacement.
    EXPECT_EQ("<A><B>[<C>c</C>t]</B></A>", output);
    EXPECT_TRUE(table.getReplacements(0).empty());
}

TEST(XmlTransformation, FailingFunctionGivesStatus4) {
    const std::string input = "<A><B>x</B></A>";
    Failing failing;
    XmlTransformationTable table;
    table.addFunction("A/B", &failing);
    std::string output;
    const XmlResultSet set =
        readXmlResultSet(input.data(), input.size(), XmlQueryNode(), "", nullptr, "", &table, &output);
    // An exception from apply does not leave the read; its text arrives unchanged as the message
    // of the result set.
    EXPECT_EQ(4, set.getStatus());
    EXPECT_EQ("Ersatz nicht moeglich", set.getMessage());
}

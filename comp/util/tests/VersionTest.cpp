/*
 * Checks how a version text becomes numeric components, when it counts as complete, how it prints
 * and how versions compare. Parsing stores what it reads and pads to four places; printing and
 * comparing use the first four places alone. Completeness is a result of parsing, separate from
 * the padded length.
 */
#include "util/Version.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace kavo::util;

TEST(Version, ParsesBothFormsAndPadsToFour) {
    struct Case {
        std::string text;
        bool complete;
        std::vector<std::uint16_t> components;
        std::string expected;
    };
    // Characters that are not digits separate the numbers, so "v1..2--3 4x" gives 1, 2, 3, 4.
    // Complete means that four numbers were really read: "32.1.6" is padded to four places but
    // stays incomplete. Four zeros print as an empty text.
    const Case cases[] = {
        {"32, 1, 6, 0", true, {32, 1, 6, 0}, "32, 1, 6, 0"},
        {"32.0.0.0", true, {32, 0, 0, 0}, "32, 0, 0, 0"},
        {"32.1.6", false, {32, 1, 6, 0}, "32, 1, 6, 0"},
        {"0.0.0.0", true, {0, 0, 0, 0}, ""},
        {"", false, {0, 0, 0, 0}, ""},
        {"v1..2--3 4x", true, {1, 2, 3, 4}, "1, 2, 3, 4"},
        {"1.2.3.4.5", true, {1, 2, 3, 4, 5}, "1, 2, 3, 4"},
        // a component above 32767 ends the reading; what was read stays
        {"1.2.40000.4", false, {1, 2, 0, 0}, "1, 2, 0, 0"},
        {"32767.1.1.1", true, {32767, 1, 1, 1}, "32767, 1, 1, 1"},
        {"007.8", false, {7, 8, 0, 0}, "7, 8, 0, 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Version version;
        EXPECT_EQ(c.complete, version.parse(c.text));
        EXPECT_EQ(c.complete, version.isComplete());
        EXPECT_EQ(c.components, version.components());
        EXPECT_EQ(c.expected, version.toString());
        EXPECT_EQ(c.expected, Version(c.text).toString());
        std::ostringstream out;
        out << version;
        EXPECT_EQ(c.expected, out.str());
    }
    EXPECT_EQ("1, 2, 3, 4", Version(1, 2, 3, 4).toString());
    // Four numbers given to the constructor do not make a version complete, because nothing was
    // parsed.
    EXPECT_FALSE(Version(1, 2, 3, 4).isComplete());
    EXPECT_EQ("", Version().toString());
    EXPECT_EQ("", Version(static_cast<const char*>(nullptr)).toString());
}

TEST(Version, ComparesTheFourLeadingComponents) {
    // The fifth component is kept by parsing but has no part in the comparison.
    EXPECT_EQ(Version("1.2.3.4.5"), Version("1.2.3.4"));
    EXPECT_GT(*createFileVersion(), *createProductVersion());
    EXPECT_EQ("2020, 5, 24, 0", createFileVersion()->toString());
    EXPECT_EQ("32, 1, 6, 0", createProductVersion()->toString());

    const Version low("1.2.3.4");
    const Version high("1.2.4.0");
    // The third component decides, 3 against 4, although the fourth is larger on the low side.
    EXPECT_EQ(-1, low.compare(high));
    EXPECT_EQ(1, high.compare(low));
    EXPECT_EQ(0, low.compare(Version(1, 2, 3, 4)));
    EXPECT_TRUE(low < high && low <= high && high > low && high >= low && low != high);
    EXPECT_FALSE(low == high || low > high || high < low);

    // the components compare as signed 16-bit numbers
    Version wrapped(1, 0, 0, 0);
    // The setter takes a number that parsing would refuse; 40000 - 65536 gives the -25536 expected
    // below.
    wrapped.setFirst(40000);
    EXPECT_LT(wrapped, Version(1, 0, 0, 0));
    EXPECT_EQ("-25536, 0, 0, 0", wrapped.toString());

    Version set;
    set.setSecond(2);
    set.setThird(3);
    set.setFourth(4);
    EXPECT_EQ("0, 2, 3, 4", set.toString());
}

TEST(Version, HostApiVersion) { EXPECT_EQ("32.0.0.0", getHostApiVersion()); }

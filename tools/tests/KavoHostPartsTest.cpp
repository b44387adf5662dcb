// The parts of kavo-host that decide without a plug-in: how a declaration's
// form is recognised and how the statuses of several files combine.

#include <gtest/gtest.h>

#include <string>

#include "Commands.h"
#include "ExitStatus.h"

namespace {

using namespace kavo::cli;

// Checks two decisions of the host as plain function calls, with no process and no plug-in module.
// A table of texts runs through detectInputFormat, which has to answer Nds when the first data
// element of the declaration is a Vordruck and Zws otherwise. The second test compares
// worseExitStatus for each pair of statuses and maps sample result codes with
// exitStatusForResultCode.
TEST(KavoHostPartsTest, RecognisesNdsByTheFirstElementOfTheData) {
    // The text stops right after the closed Vorsatz, so whatever a case appends is the first thing
    // in the data.
    const std::string start =
        "<Tamrin><DatenTeil><Nutzdatenblock><Nutzdaten><Jahressteuererklaerung version=\"2\">"
        "<Vorsatz><StNr>1</StNr></Vorsatz>";
    struct Case {
        std::string text;
        InputFormat expected;
    } cases[] = {
        {start + "<Vordruck lfdNr=\"1\" name=\"GewSt1A\">", InputFormat::Nds},
        {start + "<Vordruck/>", InputFormat::Nds},
        {start + "<Vordruck\n lfdNr=\"1\">", InputFormat::Nds},
        {"<e:Jahressteuererklaerung xmlns:e=\"urn:x\"><e:Vordruck lfdNr=\"1\">", InputFormat::Nds},
        {start + "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"x\"/>", InputFormat::Zws},
        {start + "<Usb nr=\"1\"><Feld/></Usb><Vordruck/>", InputFormat::Zws},
        // former fault: a text search took any "<Vordruck" for the data
        {"<!-- <Vordruck lfdNr=\"1\"> -->" + start + "<Feld/>", InputFormat::Zws},
        {start + "<!-- <Vordruck> --><Feld/>", InputFormat::Zws},
        {start + "<![CDATA[<Vordruck>]]><Feld/>", InputFormat::Zws},
        {start + "<?pi <Vordruck>?><Feld/>", InputFormat::Zws},
        {start + "<Feld wert=\"a>b\"/><Vordruck/>", InputFormat::Zws},
        {start + "<Feld wert='<Vordruck>'/>", InputFormat::Zws},
        // a Vordruck outside the declaration is no data
        {"<Vordruck/>" + start + "<Feld/>", InputFormat::Zws},
        {start + "<AlterVordruck/><Vordruck/>", InputFormat::Zws},
        {start + "<Vordruck", InputFormat::Zws},
        {"", InputFormat::Zws},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, detectInputFormat(c.text));
    }
}

TEST(KavoHostPartsTest, FailureOutranksErrorsWhichOutrankHints) {
    // Sorted from mildest to gravest, so the index is the rank: a = 1 and b = 2 must give
    // EXIT_STATUS_ERRORS, and so must a = 2 and b = 1.
    const ExitStatus order[] = {EXIT_STATUS_SUCCESS, EXIT_STATUS_HINTS, EXIT_STATUS_ERRORS, EXIT_STATUS_FAILURE};
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE(testing::Message() << order[a] << " with " << order[b]);
            EXPECT_EQ(order[a > b ? a : b], worseExitStatus(order[a], order[b]));
        }
    }
    EXPECT_EQ(EXIT_STATUS_SUCCESS, exitStatusForResultCode(0));
    EXPECT_EQ(EXIT_STATUS_ERRORS, exitStatusForResultCode(610001002));
    EXPECT_EQ(EXIT_STATUS_HINTS, exitStatusForResultCode(610001003));
    // Codes other than the three above count as failures here, even 610001001, which lies right
    // beside the codes for errors and hints.
    for (int code : {610001001, 610001032, 610301006, -1, 1}) {
        EXPECT_EQ(EXIT_STATUS_FAILURE, exitStatusForResultCode(code)) << code;
    }
}

}  // namespace

// The parts of kavo-host that decide without a plug-in: how a declaration's
// form is recognised and how the statuses of several files combine.

#include <gtest/gtest.h>

#include "Commands.h"
#include "ExitStatus.h"

namespace {

using namespace kavo::cli;

TEST(KavoHostPartsTest, RecognisesNdsByAVordruckStartTag) {
    struct Case {
        const char* text;
        InputFormat expected;
    } cases[] = {
        {"<Nutzdaten><Vordruck lfdNr=\"1\" name=\"GewSt1A\">", InputFormat::Nds},
        {"<Vordruck>", InputFormat::Nds},
        {"<Vordruck/>", InputFormat::Nds},
        {"<Vordruck\n lfdNr=\"1\">", InputFormat::Nds},
        {"<e:Vordruck lfdNr=\"1\">", InputFormat::Nds},
        {"<Feld nr=\"4000101\" wert=\"Vordruck\"/>", InputFormat::Zws},
        {"<Feld wert=\"&lt;Vordruck \"/><Vordrucke/>", InputFormat::Zws},
        {"<AlterVordruck/>", InputFormat::Zws},
        {"<e:AlterVordruck/>", InputFormat::Zws},
        {"<:Vordruck/>", InputFormat::Zws},
        {"<Vordruck", InputFormat::Zws},
        {"Vordruck ", InputFormat::Zws},
        {"", InputFormat::Zws},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, detectInputFormat(c.text));
    }
    // A NUL byte after the name ends no tag.
    EXPECT_EQ(InputFormat::Zws, detectInputFormat(std::string("<Vordruck\0>", 11)));
}

TEST(KavoHostPartsTest, FailureOutranksErrorsWhichOutrankHints) {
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
    for (int code : {610001001, 610001032, 610301006, -1, 1}) {
        EXPECT_EQ(EXIT_STATUS_FAILURE, exitStatusForResultCode(code)) << code;
    }
}

}  // namespace

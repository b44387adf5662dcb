/*
 * Checks the table that turns result numbers into German texts. Known numbers must give a
 * non-empty UTF-8 text and true; an unknown number gives false and a substitute text that names
 * it.
 */
#include "standin/MessageTexts.h"

#include <gtest/gtest.h>

namespace {

using kavo::plugin2::standin::MessageTexts;

// Walks from lead byte to lead byte: the high bits of each tell how many continuation bytes must
// follow. For "ü", 0xC3 masked with 0xE0 is 0xC0, so one more is due, and 0xBC masked with 0xC0 is
// 0x80 as required. It judges the byte pattern, not the code points.
bool isUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        if (c >= 0x80) {
            if ((c & 0xE0) == 0xC0) {
                more = 1;
            } else if ((c & 0xF0) == 0xE0) {
                more = 2;
            } else if ((c & 0xF8) == 0xF0) {
                more = 3;
            } else {
                // A continuation byte without a lead byte, or a value from 0xF8 up.
                return false;
            }
        }
        // A sequence cut off at the end of the text fails here, before the loop could read past
        // it. The subtraction cannot wrap, since i is below the size.
        if (more > text.size() - i - 1) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

TEST(MessageTexts, KnowsEveryNumberThePluginAndTheEngineReport) {
    // Result codes of the operations and steps, of the print engine, and the
    // numbers of the envelope and data-block findings.
    const int numbers[] = {610001001, 610001002, 610001003, 610001008, 610001017, 610001019, 610001032, 610001038,
                           610001048, 610001861, 610001865, 610301001, 610301006, 610301106, 610301109, 610301110,
                           610501004, 610501101, 610501102, 610501103, 6,         10010,     10150,     10151,
                           10152,     10153,     10155,     10158,     10411,     10412,     10413,     10414,
                           10421,     10422,     10432,     10441,     10442};
    MessageTexts texts;
    for (int number : numbers) {
        SCOPED_TRACE(number);
        std::string text;
        EXPECT_TRUE(texts.getText(text, number));
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(isUtf8(text));
    }
    // The list has 37 different numbers and the table must have as many, so a text added to the
    // table needs its number added above.
    EXPECT_EQ(sizeof(numbers) / sizeof(numbers[0]), MessageTexts::alle().size());
}

TEST(MessageTexts, TextsAsTheHostGivesThem) {
    MessageTexts texts;
    std::string text;
    texts.getText(text, 10421);
    EXPECT_EQ("Die Versionsnummer des Datensatzes fehlt.", text);
    texts.getText(text, 610301110);
    EXPECT_EQ("Mehr als ein Nutzdatenblock gefunden; Sammeldaten sind nicht erlaubt.", text);
}

TEST(MessageTexts, AnUnknownNumberGetsATextThatNamesIt) {
    MessageTexts texts;
    std::string text = "vorher";
    // The string is filled although the result is false, so a caller can show it without checking
    // first.
    EXPECT_FALSE(texts.getText(text, 12345));
    EXPECT_EQ("Zu der Fehlernummer 12345 ist kein Text hinterlegt.", text);
    EXPECT_FALSE(texts.getText(text, -1));
    EXPECT_EQ("Zu der Fehlernummer -1 ist kein Text hinterlegt.", text);
}

}  // namespace

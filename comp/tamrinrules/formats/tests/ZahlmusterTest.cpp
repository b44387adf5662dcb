/*
 * Takes the patterns run by GecachtesMuster as the reference for passtVorkommamuster,
 * passtZahlmuster and liesZahltext, which must give the same answers. vergleiche tests the two
 * yes-or-no functions against the patterns. vergleicheZaehlung tests the counts and flags of
 * liesZahltext, two of them against passtZahlmuster, and so builds on what vergleiche has checked.
 * A fixed list supplies the edge cases and a seeded generator 2000 short random texts.
 */
#include "tamrinrules/formats/Zahlmuster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tamrinrules/formats/GecachtesMuster.h"

using namespace tamrinrules_37_0;

namespace {

// The patterns the functions stand in for: the number patterns by separator
// and sign; the pattern of the digits before the separator by their count.
struct Muster {
    char trenner;
    bool mitPlus;
    const char* text;
};
// The plus sign is required in the first two patterns, whereas the minus sign is optional in the
// last two.
const Muster MUSTER[] = {{'.', true, "[+][0-9]+(\\.[0-9]+)?"},
                         {',', true, "[+][0-9]+(,[0-9]+)?"},
                         {'.', false, "[-]?[0-9]+(\\.[0-9]+)?"},
                         {',', false, "[-]?[0-9]+(,[0-9]+)?"}};

void vergleiche(const std::string& wert) {
    for (int stellen = 1; stellen <= 3; ++stellen) {
        const GecachtesMuster muster("[-]?[0-9]{1," + std::to_string(stellen) + "}");
        // The function under test takes no encoding flag, so its one answer has to agree with the
        // pattern in both modes.
        for (bool utf : {false, true}) {
            EXPECT_EQ(muster.passt(wert, utf), passtVorkommamuster(wert, stellen))
                << "'" << wert << "' " << muster.getMuster() << (utf ? " utf" : "");
        }
    }
    for (const Muster& m : MUSTER) {
        const GecachtesMuster muster(m.text);
        for (bool utf : {false, true}) {
            EXPECT_EQ(muster.passt(wert, utf), passtZahlmuster(wert, m.trenner, m.mitPlus))
                << "'" << wert << "' " << m.text << (utf ? " utf" : "");
        }
    }
}

// The counts of one pass against their definitions, for a display separator
// equal to the pattern's and for one that differs.
void vergleicheZaehlung(const std::string& wert) {
    // The first character is the pattern's separator, the second the display separator.
    for (const char* paar : {"..", ",,", ".,", ",."}) {
        const char musterTrenner = paar[0];
        const char trenner = paar[1];
        SCOPED_TRACE("'" + wert + "' " + paar);
        const Zahltext z = liesZahltext(wert, musterTrenner, trenner);
        // Everything except minus and display separator counts, even a plus sign: "+1.5" with '.'
        // gives 3.
        EXPECT_EQ(z.ziffern, static_cast<std::size_t>(std::count_if(
                                 wert.begin(), wert.end(), [trenner](char c) { return c != '-' && c != trenner; })));
        // A text without any digit, such as "" or "-", is also expected to be null.
        EXPECT_EQ(z.istNull, std::none_of(wert.begin(), wert.end(), [](char c) { return c >= '1' && c <= '9'; }));
        EXPECT_EQ(z.mitMinus, wert.find('-') != std::string::npos);
        EXPECT_EQ(z.trennerPosition, wert.find(trenner));
        EXPECT_EQ(z.mitPlus, passtZahlmuster(wert, musterTrenner, true));
        EXPECT_EQ(z.zahl, passtZahlmuster(wert, musterTrenner, false));
    }
}

TEST(Zahlmuster, AnswersAsThePatterns) {
    // "\3775": the byte 0xFF, then "5".
    const char* const faelle[] = {"0",  "12", "-12", "+12",      "12,50",     "12.50", "-0,5",   "+1.5", "",   "-",
                                  "+",  ",5", "5,",  "5,,5",     "5,5,5",     "--5",   "+-5",    "-+5",  " 5", "5 ",
                                  "5x", "x5", "1e5", "\xC3\xA4", "5\xC3\xA4", "\3775", "12,5.0", "0012", "1\n"};
    for (const char* fall : faelle) {
        vergleiche(fall);
        vergleicheZaehlung(fall);
    }
    // A value with a NUL byte in it.
    vergleiche(std::string("1\0002", 3));
}

TEST(Zahlmuster, AnswersAsThePatternsForRandomTexts) {
    const std::string zeichen = "0123456789+-.,x ";
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may behave differently in another one.
    std::mt19937 zufall(20181);
    std::uniform_int_distribution<std::size_t> laenge(0, 6);
    std::uniform_int_distribution<std::size_t> wahl(0, zeichen.size() - 1);
    for (int n = 0; n < 2000; ++n) {
        std::string wert;
        // The length is drawn once per text and may be 0, so the empty text occurs too.
        for (std::size_t i = laenge(zufall); i > 0; --i) wert += zeichen[wahl(zufall)];
        vergleiche(wert);
        vergleicheZaehlung(wert);
    }
}

}  // namespace

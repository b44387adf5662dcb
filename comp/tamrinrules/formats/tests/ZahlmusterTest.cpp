#include "tamrinrules/formats/Zahlmuster.h"

#include <gtest/gtest.h>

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
const Muster MUSTER[] = {{'.', true, "[+][0-9]+(\\.[0-9]+)?"},
                         {',', true, "[+][0-9]+(,[0-9]+)?"},
                         {'.', false, "[-]?[0-9]+(\\.[0-9]+)?"},
                         {',', false, "[-]?[0-9]+(,[0-9]+)?"}};

void vergleiche(const std::string& wert) {
    for (int stellen = 1; stellen <= 3; ++stellen) {
        const GecachtesMuster muster("[-]?[0-9]{1," + std::to_string(stellen) + "}");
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

TEST(Zahlmuster, AnswersAsThePatterns) {
    // "\3775": the byte 0xFF, then "5".
    const char* const faelle[] = {"0",  "12", "-12", "+12",      "12,50",     "12.50", "-0,5",   "+1.5", "",   "-",
                                  "+",  ",5", "5,",  "5,,5",     "5,5,5",     "--5",   "+-5",    "-+5",  " 5", "5 ",
                                  "5x", "x5", "1e5", "\xC3\xA4", "5\xC3\xA4", "\3775", "12,5.0", "0012", "1\n"};
    for (const char* fall : faelle) vergleiche(fall);
    // A value with a NUL byte in it.
    vergleiche(std::string("1\0002", 3));
}

TEST(Zahlmuster, AnswersAsThePatternsForRandomTexts) {
    const std::string zeichen = "0123456789+-.,x ";
    std::mt19937 zufall(20181);
    std::uniform_int_distribution<std::size_t> laenge(0, 6);
    std::uniform_int_distribution<std::size_t> wahl(0, zeichen.size() - 1);
    for (int n = 0; n < 2000; ++n) {
        std::string wert;
        for (std::size_t i = laenge(zufall); i > 0; --i) wert += zeichen[wahl(zufall)];
        vergleiche(wert);
    }
}

}  // namespace

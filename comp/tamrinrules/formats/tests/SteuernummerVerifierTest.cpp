/*
 * Tests how 13-digit tax numbers are checked and how they convert to and from a display form such
 * as "13/815/08158@28". standardDefdaten builds an in-memory set of Lands, and the first two
 * digits of a number pick the Land, so the choice of test value decides which procedure or which
 * broken record is exercised. A refused number comes back as a result code, or as a message beside
 * the unchanged value, while broken definition data raise an exception. The data object also logs
 * the questions it is asked, so a test that inspects the log needs a fresh object or has to clear
 * it first.
 */
#include "tamrinrules/formats/SteuernummerVerifier.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "TestDefdatenSteuernummer.h"

using namespace tamrinrules_37_0;
using tamrinrules_test::TestDefdatenSteuernummer;
using tamrinrules_test::TestLand;

namespace {

// The placeholder "$<fieldName>$" is expected unfilled: getFehlertext and convertToInternal hand
// the text out with it still inside.
const std::string MELDUNG = "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben.";
// convertToDisplay returns this beside the unchanged input when the number does not verify.
const std::string NUR_GUELTIGE = "Konvertiere nur gültige Steuernummmern.";

// One factor for each of the twelve digits before the check digit; the leading zeros take the
// office and the fixed 0 out of the sum. For 1113081608160 the sum is 8*5 + 1*4 + 6*3 + 0*2 + 8*7
// + 1*6 + 6*5 = 154, which 11 divides, so the check digit is 0.
const std::vector<int> FAKTOREN11ER = {0, 0, 0, 0, 0, 5, 4, 3, 2, 7, 6, 5};
// Here the office digits count too, and the remainder itself is the check digit: 5133081508152
// sums to 145, and 145 mod 11 = 2.
const std::vector<int> FAKTOREN_NRW = {3, 2, 1, 7, 6, 5, 4, 3, 2, 1, 7, 6};
// The factor 11 makes 9 * 11 = 99 reduce twice (18, then 9).
const std::vector<int> FAKTOREN2ER = {0, 0, 0, 0, 0, 11, 1, 2, 1, 2, 1, 2};
// Added to the digit before the factor applies, keeping only the units. For 2813081508158 the
// digits 8,1,5,0,8,1,5 become 7,9,2,6,3,5,8; times the factors and reduced to one digit each they
// give 5,9,4,6,6,5,7. The sum is 42, and 8 are needed to reach 50, so the check digit is 8.
const std::vector<int> SUMMANDEN2ER = {0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3};
// The same numbers as SUMMANDEN2ER, but used as factors, so the two lists can change
// independently.
const std::vector<int> FAKTOREN_MOD11 = {0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3};

// The three counts describe the display form without its check digit: 2, 3 and 4 with "/" twice
// give "13/815/08158", where the final 8 is the check digit. The summands default to empty because
// only the "2er-Verfahren" Lands pass them.
TestLand land(int stellenFinanzamt, int stellenBezirk, int stellenUnterscheidung, const std::string& praefix,
              const std::string& t1, const std::string& t2, const std::string& t3, const std::string& verfahren,
              const std::vector<int>& faktoren, const std::vector<int>& summanden = {}) {
    TestLand l;
    l.formatierung.stellenFinanzamt = stellenFinanzamt;
    l.formatierung.stellenBezirk = stellenBezirk;
    l.formatierung.stellenUnterscheidungsnummer = stellenUnterscheidung;
    l.formatierung.praefix = praefix;
    l.formatierung.trenner1 = t1;
    l.formatierung.trenner2 = t2;
    l.formatierung.trenner3 = t3;
    l.verfahren.name = verfahren;
    l.verfahren.faktoren = faktoren;
    l.verfahren.summanden = summanden;
    return l;
}

// Lands of invented formats, one per procedure, and a few broken records.
TestDefdatenSteuernummer standardDefdaten() {
    TestDefdatenSteuernummer d;
    d.laender[11] = land(2, 3, 4, "", "/", "/", "", "11er-Verfahren", FAKTOREN11ER);
    // The first pattern refuses district 999 in whatever office, the second each number starting
    // with 11130815. A number of Land 11 that is meant to pass therefore has to avoid district 815
    // in office 1113.
    d.laender[11].negativmuster = {{"[0-9]{5}999[0-9]{5}", "Bezirk 999"}, {"11130815.*", "Amt 13"}};
    d.laender[28] = land(2, 3, 4, "", "/", "/", "", "2er-Verfahren", FAKTOREN2ER, SUMMANDEN2ER);
    d.laender[26] = land(2, 3, 4, "0", " ", " ", "", "modifiziertes 11er-Verfahren", FAKTOREN_MOD11);
    // Three office digits and four district digits, so the same thirteen digits are cut in other
    // places than for the remaining Lands.
    d.laender[51] = land(3, 4, 3, "", "/", "/", "", "11er-Verfahren-NRW", FAKTOREN_NRW);
    // Used for the federal numbers. Their office 9116 is not in finanzaemter below, and they pass
    // all the same.
    d.laender[91] = land(2, 3, 4, "", "/", "/", "", "11er-Verfahren", FAKTOREN11ER);
    // Differs from the procedure's name only in the small "v". Under "11er-Verfahren"
    // 9913081508158 would pass (146 mod 11 = 3, 11 - 3 = 8), so its refusal comes from the name
    // alone.
    d.laender[99] = land(2, 3, 4, "", "/", "/", "", "11er-verfahren", FAKTOREN11ER);
    // Eleven factors here and thirteen in the next record: one too few and one too many, since the
    // length has to be exactly 12.
    d.laender[98] = land(2, 3, 4, "", "/", "/", "", "11er-Verfahren", std::vector<int>(11, 1));
    d.laender[97] = land(2, 3, 4, "", "/", "/", "", "11er-Verfahren", std::vector<int>(13, 1));
    // The factors have the right length, so the check gets as far as the summands, which are one
    // short.
    d.laender[96] = land(2, 3, 4, "", "/", "/", "", "2er-Verfahren", FAKTOREN2ER, std::vector<int>(11, 1));
    d.laender[95] = land(2, 3, 4, "", "/", "/", "", "11er-Verfahren", FAKTOREN11ER);
    // The bracket is never closed, so the pattern cannot be compiled.
    d.laender[95].negativmuster = {{"[0-9", ""}};
    // Offices are listed independently of the Lands: 9413 is known although Land 94 has no record,
    // which lets a number get past the office check and reach the missing formatting. 2899 is
    // absent, which makes it the unknown office.
    d.finanzaemter = {1113, 2813, 2613, 5133, 9913, 9813, 9713, 9613, 9513, 9413};
    return d;
}

int verify(const std::string& wert, const IDefdatenSteuernummer* defdaten) {
    return SteuernummerVerifier::getInstance().verify(wert, defdaten);
}

// Turns the exception into its text so that one comparison covers both the throw and the message.
// If nothing is thrown, the marker at the end makes the comparison fail readably; an exception of
// another type is not caught here and fails the test.
std::string fehlerText(const std::string& wert, const IDefdatenSteuernummer* defdaten) {
    try {
        verify(wert, defdaten);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<no exception>";
}

}  // namespace

// With a null pointer only the form counts: 9999099999999 passes although no Land 99 was
// consulted. The refused "28130815O8158" has the letter O in place of a digit.
TEST(SteuernummerVerifier, SyntaxWithoutDefinitionData) {
    struct Case {
        std::string wert;
        int erwartet;
    };
    const Case cases[] = {
        {"2813081508158", 0},    {"9999099999999", 0},  // nothing else is checked without definition data
        {"281308150815", 1001},  {"28130815081581", 1001}, {"2813181508158", 1001},  // fifth digit not 0
        {"28130815O8158", 1001}, {" 2813081508158", 1001}, {"", 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wert);
        EXPECT_EQ(c.erwartet, verify(c.wert, nullptr));
    }
}

// The internal form is tested in code; it must accept and refuse exactly
// what its pattern, matched in UTF mode against the whole text, does.
TEST(SteuernummerVerifier, TheInternalFormAgreesWithItsPattern) {
    const Regex muster("([0-9]{2})([0-9]{2})0[0-9]{8}", true);
    // The Arabic digit case has thirteen characters but fourteen bytes, so it would pass if digits
    // outside ASCII counted. The literals are split after a hex escape because the escape would
    // otherwise swallow the digits that follow. The NUL case passes its length, 13, since the
    // string would otherwise end at the NUL.
    const std::string faelle[] = {
        "2813081508158",
        "0000000000000",
        "9999099999999",
        "2813181508158",  // fifth not 0
        "281308150815",
        "28130815081581",
        "",  // one short, one long, empty
        "2813081508158\n",
        "\n2813081508158",
        "2813 081508158",
        " 2813081508158",
        "2813081508158 ",
        "28130815O8158",
        "a813081508158",
        "281308150815a",
        "281/081508158",  // a letter or sign at either end
        "28130815\xd9\xa3"
        "8158",
        "281308150\xef\xbc\x91"
        "8158",  // digits outside ASCII
        "2813081508\xff"
        "58",
        "2813081508\xc3",
        std::string("28130815\0"
                    "8158",
                    13),               // invalid UTF-8, a NUL
        "28130815081582813081508158",  // twice the form
    };
    for (const std::string& wert : faelle) {
        SCOPED_TRACE(wert);
        RegexMatcher matcher(muster, wert);
        // The expected code is taken from the regular expression and not written down, so a new
        // sample needs only its text.
        EXPECT_EQ(matcher.matches() ? 0 : 1001, verify(wert, nullptr));
    }
}

TEST(SteuernummerVerifier, WithDefinitionData) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    struct Case {
        std::string wert;
        int erwartet;
    };
    // The codes also fix the order of the checks: 1113099912345 has a wrong check digit as well
    // (162 mod 11 = 8 asks for 3), yet the negative pattern answers first with 1004. In the "2er"
    // group, 2813000208150 reduces to 9+8+9+6+6+5+7 = 50, so its check digit is 0; stopping at 18
    // for 99 would give 59 and ask for 1.
    const Case cases[] = {
        {"2813081508159", 1005},
        {"281308150815", 1001},
        {"2899081508158", 1002},  // office not in the definition data
        {"2813000008150", 1003},  // district 000
        {"1113099912345", 1004},  // first negative pattern
        {"1113081512345", 1004},  // second negative pattern
        {"9913081508158", 1005},  // procedure name of another case
        // "11er-Verfahren"
        {"1113081608160", 0},
        {"1113081608161", 1005},
        // "2er-Verfahren": 18 reduces to 9 and 99 to 18 to 9 ...
        {"2813081508158", 0},
        {"2813000208150", 0},
        {"2813000208159", 1005},
        // ... and 10 to 1.
        {"2813000808158", 0},
        {"2813000808150", 1005},
        // "modifiziertes 11er-Verfahren"
        {"2613081508152", 0},
        {"2613099909990", 0},
        {"2613081508153", 1005},
        // "11er-Verfahren-NRW"
        {"5133081508152", 0},
        {"5133081508151", 1005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wert);
        EXPECT_EQ(c.erwartet, verify(c.wert, &defdaten));
    }
}

// 111308100009 sums to 89, remainder 1, and 11 - 1 = 10; 513308100004 sums to 109, remainder 10.
// No single digit can equal 10, so all ten endings have to fail.
TEST(SteuernummerVerifier, CheckDigitTenNeverPasses) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    // "11er-Verfahren" with remainder 1 and "11er-Verfahren-NRW" with
    // remainder 10 ask for a check digit of 10.
    for (char p = '0'; p <= '9'; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(1005, verify(std::string("111308100009") + p, &defdaten));
        EXPECT_EQ(1005, verify(std::string("513308100004") + p, &defdaten));
    }
}

TEST(SteuernummerVerifier, AsksForTheProcedureOfLandOfficeAndDistrict) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    EXPECT_EQ(0, verify("5133081508152", &defdaten));
    // The count shows that one verification asks for the procedure just once; it has to hold
    // before the first entry is read.
    ASSERT_EQ(1u, defdaten.verfahrensAnfragen.size());
    // The district is 8150 and not 815 because Land 51 has four district digits after the fixed 0.
    EXPECT_EQ(std::make_tuple(51, 5133, 8150), defdaten.verfahrensAnfragen[0]);
}

TEST(SteuernummerVerifier, BrokenDefinitionDataRaise) {
    // Not const, because the last step sets finanzamtFehler on the same object.
    TestDefdatenSteuernummer defdaten = standardDefdaten();
    EXPECT_EQ("Der Array mit den im Pruefziffernverfahren notwendigen Faktoren hat nicht die erwartete Laenge 12.",
              fehlerText("9813081508158", &defdaten));
    EXPECT_EQ("Der Array mit den im Pruefziffernverfahren notwendigen Faktoren hat nicht die erwartete Laenge 12.",
              fehlerText("9713081508158", &defdaten));
    EXPECT_EQ("Der Array mit den im Pruefziffernverfahren notwendigen Summanden hat nicht die erwartete Laenge 12.",
              fehlerText("9613081508158", &defdaten));
    EXPECT_EQ("Das Negativmuster \"[0-9\" hat eine ungueltige Syntax.", fehlerText("9513081508158", &defdaten));
    // A Land without a formatting record: an error of the data, not a crash.
    EXPECT_EQ("Keine Formatierung der Steuernummern fuer das Land 94 vorhanden.",
              fehlerText("9413081508158", &defdaten));
    // The host's own exceptions pass through.
    defdaten.finanzamtFehler = "Host kennt das Finanzamt nicht";
    // This number passes with the standard data, so the exception can only come from the text set
    // just before.
    EXPECT_EQ("Host kennt das Finanzamt nicht", fehlerText("2813081508158", &defdaten));
}

TEST(SteuernummerVerifier, FehlertextForEveryFailure) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    const SteuernummerVerifier& v = SteuernummerVerifier::getInstance();
    // One value for each of the codes 1001 to 1005, in that order; all of them lead to the same
    // text.
    for (const std::string wert :
         {"281308150815", "2899081508158", "2813000008150", "1113099912345", "2813081508159"}) {
        SCOPED_TRACE(wert);
        EXPECT_EQ(MELDUNG, v.getFehlertext(wert, &defdaten));
    }
    EXPECT_EQ("", v.getFehlertext("2813081508158", &defdaten));
    // The wrong check digit goes unnoticed without definition data, so there is no error to
    // describe.
    EXPECT_EQ("", v.getFehlertext("2813081508159", nullptr));
}

TEST(SteuernummerVerifier, ConvertToInternal) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    const SteuernummerVerifier& v = SteuernummerVerifier::getInstance();
    struct Case {
        std::string anzeige;
        std::string intern;  // empty: the conversion fails with the message
    };
    // The office number is filled up to four digits from the Land: "13" with 28 gives 2813, "133"
    // with 51 gives 5133. After it come the fixed 0 and the remaining digits, so
    // "133/8150/8152@51" becomes 5133 0 8150 8152. The prefix "0" of Land 26 is shown in the
    // display form only and is dropped on the way in.
    const Case cases[] = {
        {"13/815/08158@28", "2813081508158"},
        {"133/8150/8152@51", "5133081508152"},
        {"013 815 08152@26", "2613081508152"},
        // Converting does not check: an invalid check digit stays.
        {"13/815/08159@28", "2813081508159"},
        {"13/815/08158@", ""},
        {"13/815/08158@2x", ""},
        {"13/815/08158@ 28", ""},
        {"13-815-08158@28", ""},  // not the Land's display pattern
        {"13/815/0815@28", ""},
        {"13/815/08158@51", ""},    // not the Land's pattern either
        {"13/815/08158@94", ""},    // no formatting record for that Land
        {"133/8150/8152@+51", ""},  // the pattern asks for two digits after "@"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anzeige);
        const auto ergebnis = v.convertToInternal(c.anzeige, &defdaten);
        if (c.intern.empty()) {
            // A failed conversion returns the input as it came, including the "@" part, with the
            // message in second place.
            EXPECT_EQ(std::make_pair(c.anzeige, MELDUNG), ergebnis);
        } else {
            EXPECT_EQ(std::make_pair(c.intern, std::string()), ergebnis);
        }
    }
}

TEST(SteuernummerVerifier, ConvertToInternalNeedsTheLandLeadingTheOffice) {
    TestDefdatenSteuernummer defdaten = standardDefdaten();
    // With three office digits in the display form the office number is the
    // first digit of the Land number and those three: Land "07" gives 7133,
    // which does not start with "07".
    defdaten.laender[7] = defdaten.laender[51];
    const auto ergebnis = SteuernummerVerifier::getInstance().convertToInternal("133/8150/8152@07", &defdaten);
    EXPECT_EQ(std::make_pair(std::string("133/8150/8152@07"), MELDUNG), ergebnis);
}

TEST(SteuernummerVerifier, ConvertToDisplay) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    const SteuernummerVerifier& v = SteuernummerVerifier::getInstance();
    struct Case {
        std::string intern;
        std::pair<std::string, std::string> erwartet;
    };
    // Unlike convertToInternal, this direction verifies first: the wrong check digit 9 and
    // district 000 are refused, and so is a value that is already in display form.
    const Case cases[] = {
        {"2813081508158", {"13/815/08158@28", ""}},         {"5133081508152", {"133/8150/8152@51", ""}},
        {"2613081508152", {"013 815 08152@26", ""}},        {"2813081508159", {"2813081508159", NUR_GUELTIGE}},
        {"2813000008150", {"2813000008150", NUR_GUELTIGE}}, {"13/815/08158@28", {"13/815/08158@28", NUR_GUELTIGE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intern);
        EXPECT_EQ(c.erwartet, v.convertToDisplay(c.intern, &defdaten));
    }
}

TEST(SteuernummerVerifier, ConversionRoundTrip) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    const SteuernummerVerifier& v = SteuernummerVerifier::getInstance();
    // The last sample uses district 816 because Land 11 refuses 11130815 by pattern, and the way
    // back to the display form accepts valid numbers only.
    for (const std::string anzeige : {"13/815/08158@28", "133/8150/8152@51", "013 815 08152@26", "13/816/08160@11"}) {
        SCOPED_TRACE(anzeige);
        const auto intern = v.convertToInternal(anzeige, &defdaten);
        ASSERT_EQ("", intern.second);
        EXPECT_EQ(std::make_pair(anzeige, std::string()), v.convertToDisplay(intern.first, &defdaten));
    }
}

TEST(SteuernummerVerifier, ConversionFailuresThatRaise) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    const SteuernummerVerifier& v = SteuernummerVerifier::getInstance();
    const std::string ohneDefdaten =
        "Die Convert-Methode im SteuernummerVerifier benoetigt eine gueltige defdatenSteuernummer! "
        "(IMetafeld::convert)";
    // Missing definition data and a missing "@" raise, while an "@" with nothing behind it, as in
    // ConvertToInternal, only returns the message.
    try {
        v.convertToInternal("13/815/08158@28", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(ohneDefdaten, e.what());
    }
    try {
        v.convertToDisplay("2813081508158", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(ohneDefdaten, e.what());
    }
    try {
        v.convertToInternal("13/815/08158", &defdaten);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        // The conversion to std::string is needed: two plain character pointers would be compared
        // by address and not by content.
        EXPECT_EQ(
            "Der uebergebene String \"13/815/08158\" muss neben der Steuernummer in Oberflaechendarstellung, "
            "getrennt durch das Zeichen '@', auch die Bundeslandnummer enthalten.",
            std::string(e.what()));
    }
}

TEST(SteuernummerVerifier, ConcurrentConversionsShareTheDisplayPatterns) {
    const TestDefdatenSteuernummer vorlage = standardDefdaten();
    // The definition data are used by one thread at a time: one copy each.
    std::vector<TestDefdatenSteuernummer> defdaten(6, vorlage);
    // Each thread counts in its own element, so no lock is needed; the assertions wait until the
    // threads have been joined.
    std::vector<int> fehler(defdaten.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < defdaten.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run. The
        // rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            for (int n = 0; n < 200; ++n) {
                // The two conversions alternate between Lands of different layout, so a pattern
                // mixed up between threads would show as a wrong result.
                const auto a = SteuernummerVerifier::getInstance().convertToInternal("13/815/08158@28", &defdaten[i]);
                const auto b = SteuernummerVerifier::getInstance().convertToInternal("133/8150/8152@51", &defdaten[i]);
                if (a.first != "2813081508158" || b.first != "5133081508152") {
                    ++fehler[i];
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (std::size_t i = 0; i < fehler.size(); ++i) {
        EXPECT_EQ(0, fehler[i]) << i;
    }
}

TEST(BundessteuernummerVerifier, FederalNumbers) {
    const TestDefdatenSteuernummer defdaten = standardDefdaten();
    const BundessteuernummerVerifier& v = BundessteuernummerVerifier::getInstance();
    // Without definition data anything passes.
    for (const std::string wert : {"", "abc", "9116001508154", "2813081508158"}) {
        SCOPED_TRACE(wert);
        EXPECT_EQ(0, v.verify(wert, nullptr));
    }
    struct Case {
        std::string wert;
        int erwartet;
    };
    // Each failure has the one code 301, whatever the reason. 9116001508154 sums to 4 + 15 + 56 +
    // 6 + 25 = 106, remainder 7, and 11 - 7 = 4.
    const Case cases[] = {
        {"9116001508154", 0},   {"9116001508155", 301},
        {"9116000008154", 301},  // district 000
        {"2813081508158", 301},  // a valid Land number, but not federal
        {"911600150815", 301},  {"", 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wert);
        EXPECT_EQ(c.erwartet, v.verify(c.wert, &defdaten));
    }
    // The federal pattern names no office: the procedure is asked with -1.
    defdaten.verfahrensAnfragen.clear();
    EXPECT_EQ(0, v.verify("9116001508154", &defdaten));
    ASSERT_EQ(1u, defdaten.verfahrensAnfragen.size());
    EXPECT_EQ(std::make_tuple(91, -1, 15), defdaten.verfahrensAnfragen[0]);
    // Its conversions keep the value.
    EXPECT_EQ(std::make_pair(std::string("9116001508154"), std::string()),
              v.convertToDisplay("9116001508154", &defdaten));
}

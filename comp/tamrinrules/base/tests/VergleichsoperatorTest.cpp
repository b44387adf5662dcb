/*
 * Fixes the results of the three comparison functions for each operator code. Numbers answer in
 * three ways: 0 when the comparison holds, 2 when it does not, and 1 when an open operand leaves
 * it undecided; dates and texts answer with a bool. Operands that cannot be compared decide before
 * the code is looked at, so an unknown code throws only when both operands are usable. The exact
 * error texts are part of what is pinned, and they differ between the three functions.
 */
#include "tamrinrules/base/Vergleichsoperator.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <string>

using namespace tamrinrules_37_0;
namespace pt = boost::posix_time;

namespace {

// Each letter in flags switches on one of the three markers, in any order. In the rows below a
// number with G may turn out larger and one with K smaller; the text takes a decimal comma.
OXARationalNumber zahl(const char* text, const char* flags = "") {
    const std::string f(flags);
    return OXARationalNumber(RationalNumber(std::string(text)), f.find('u') != std::string::npos,
                             f.find('G') != std::string::npos, f.find('K') != std::string::npos);
}

// Turns an expected exception into a text that can be compared. A call that does not throw gives
// "no exception" and so fails the comparison; exceptions of other types pass through.
template <typename F>
std::string fehlerText(F aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// For written numbers a 1 appears only where the plain values satisfy the operator but the open
// side could overturn it: 2 > 1 is undecided if the 2 may shrink. If it may grow and the 1 may
// shrink, the result stays 0. For the tolerance codes the distance counts in both directions and
// the limit itself does not: from -1 to 1,5 it is 2,5 and exceeds 2, from -1 to 1 it does not.
TEST(VergleicheZahlen, EveryCode) {
    struct Fall {
        int code;
        OXARationalNumber a, b;
        int erwartet;
    };
    const Fall faelle[] = {
        // code 0: a > b
        {0, zahl("5"), ZAHL_NULL_OFFEN, 1},
        {0, zahl("2"), zahl("1"), 0},
        {0, zahl("2"), zahl("2"), 2},
        {0, zahl("2", "K"), zahl("1"), 1},
        {0, zahl("2", "G"), zahl("1", "K"), 0},
        // code 4: a >= b
        {4, zahl("2"), zahl("2"), 0},
        {4, zahl("1"), zahl("2"), 2},
        {4, zahl("2"), zahl("2", "G"), 1},
        // code 2: a < b
        {2, zahl("1"), zahl("2"), 0},
        {2, zahl("2"), zahl("2"), 2},
        {2, zahl("1", "G"), zahl("2"), 1},
        {2, zahl("1"), zahl("2", "K"), 1},
        {2, zahl("1", "K"), zahl("2", "G"), 0},
        // code 5: a <= b
        {5, zahl("2"), zahl("2"), 0},
        {5, zahl("3"), zahl("2"), 2},
        {5, zahl("2"), zahl("2", "K"), 1},
        // code 3: a == b
        {3, zahl("0"), ZAHL_NULL_OFFEN, 1},
        {3, zahl("2"), zahl("2,0"), 0},
        {3, zahl("2", "G"), zahl("2"), 1},
        {3, zahl("2"), zahl("3"), 2},
        // code 1: a != b
        {1, zahl("0"), ZAHL_NULL_OFFEN, 2},
        {1, zahl("1"), zahl("2"), 0},
        {1, zahl("1", "G"), zahl("2"), 1},
        {1, zahl("1", "K"), zahl("2"), 0},
        {1, zahl("1"), zahl("2", "K"), 1},
        {1, zahl("3"), zahl("2", "G"), 1},
        {1, zahl("3", "K"), zahl("2"), 1},
        {1, zahl("3", "G"), zahl("2", "K"), 0},
        // tolerance codes: differ by more than 10, 5, 2, 1
        {8, zahl("100"), zahl("111"), 0},
        {8, zahl("100"), zahl("110"), 2},
        {8, zahl("111"), zahl("100", "G"), 1},
        {9, zahl("100"), zahl("105,01"), 0},
        {9, zahl("100"), zahl("105"), 2},
        {10, zahl("-1"), zahl("1,5"), 0},
        {10, zahl("-1"), zahl("1"), 2},
        {11, zahl("0"), zahl("1,5"), 0},
        {11, zahl("0"), zahl("1"), 2},
        {11, zahl("0"), zahl("5", "K"), 1},
        {11, zahl("5"), zahl("0"), 0},
        // undefined or invalid operands decide before the code
        {0, zahl("5", "u"), zahl("1"), 2},
        {3, zahl("1"), ZAHL_UNDEFINIERT, 2},
        {1, ZAHL_UNGUELTIG, zahl("1"), 2},
        {8, zahl("100"), zahl("1") / zahl("0"), 2},
        {7, zahl("1", "u"), zahl("1"), 2},
        {12, ZAHL_UNGUELTIG, zahl("1"), 2},
        // the difference of these two does not fit into 64 bits
        {8, zahl("9223372036854775807"), zahl("-9223372036854775807"), 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE("code " + std::to_string(f.code) + ": " + f.a.getWert().toString() + " vs " +
                     f.b.getWert().toString());
        EXPECT_EQ(vergleicheZahlen(Vergleichsoperator(f.code), f.a, f.b), f.erwartet);
    }
}

// 6 and 7 lie in the gap between the ordinary and the tolerance codes, the others outside the
// range. The operands are plain numbers, since an undefined one would answer 2 before the code is
// examined.
TEST(VergleicheZahlen, UnknownCodes) {
    for (int code : {6, 7, 12, 13, -1}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(fehlerText([&] { vergleicheZahlen(Vergleichsoperator(code), zahl("1"), zahl("2")); }),
                  "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" + std::to_string(code) + ">");
    }
}

TEST(VergleicheDatum, EveryCode) {
    const pt::ptime frueh(boost::gregorian::date(2018, 4, 3));
    // One microsecond apart on the same day, so the cases show that the comparison uses the full
    // time and not just the date.
    const pt::ptime spaet = frueh + pt::microseconds(1);
    struct Fall {
        int code;
        bool kleiner, gleich, groesser;  // results for (frueh, spaet), (frueh, frueh), (spaet, frueh)
    };
    const Fall faelle[] = {
        {0, false, false, true}, {1, true, false, true}, {2, true, false, false},
        {3, false, true, false}, {4, false, true, true}, {5, true, true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        const Vergleichsoperator op(f.code);
        EXPECT_EQ(vergleicheDatum(op, frueh, spaet), f.kleiner);
        EXPECT_EQ(vergleicheDatum(op, frueh, frueh), f.gleich);
        EXPECT_EQ(vergleicheDatum(op, spaet, frueh), f.groesser);
        // Special time values make the comparison false on either side and for each code, even for
        // "not equal".
        for (const pt::ptime& sonder :
             {pt::ptime(pt::not_a_date_time), pt::ptime(pt::pos_infin), pt::ptime(pt::neg_infin)}) {
            EXPECT_FALSE(vergleicheDatum(op, sonder, frueh));
            EXPECT_FALSE(vergleicheDatum(op, frueh, sonder));
        }
    }
    // Dates know no tolerance comparison, so 8 and 11 are refused just like the unknown codes 6, 7
    // and 12.
    for (int code : {6, 7, 8, 11, 12}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(fehlerText([&] { vergleicheDatum(Vergleichsoperator(code), frueh, spaet); }),
                  "Fehlerhafte Codeerzeugung: Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" +
                      std::to_string(code) + ">\n");
    }
    // The special value decides first: the result is false although code 7 would throw for two
    // ordinary dates.
    EXPECT_FALSE(vergleicheDatum(Vergleichsoperator(7), pt::ptime(pt::not_a_date_time), frueh));
}

// Texts are compared exactly, with case and trailing blanks. An empty text on either side gives
// false, so "" is neither equal nor unequal to "".
TEST(VergleicheTexte, EqualAndNotEqualOnly) {
    struct Fall {
        int code;
        const char* a;
        const char* b;
        bool erwartet;
    };
    const Fall faelle[] = {
        {3, "abc", "abc", true},
        {3, "abc", "abd", false},
        {3, "abc", "abc ", false},
        {3, "ABC", "abc", false},
        {1, "abc", "abd", true},
        {1, "abc", "abc", false},
        {3, "", "", false},
        {1, "", "x", false},
        {1, "x", "", false},
        // an empty text decides before the code is looked at
        {0, "", "x", false},
        {8, "x", "", false},
        {7, "", "", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.code) + " '" + f.a + "' '" + f.b + "'");
        EXPECT_EQ(vergleicheTexte(Vergleichsoperator(f.code), f.a, f.b), f.erwartet);
    }
    struct FehlerFall {
        int code;
        std::string text;
    };
    const std::string ordnung =
        "Fehlerhafte Codeerzeugung: Bei Strings sind nur die Vergleichsoperatoren '==' und '!=' erlaubt.";
    const std::string toleranz = "Fehlerhafte Codeerzeugung: Aufruf eines ToleranzVergleichs mit Stringparametern";
    // Three groups of refusal: ordering operators, tolerance operators and unknown codes each have
    // their own message.
    const FehlerFall fehler[] = {
        {0, ordnung},
        {2, ordnung},
        {4, ordnung},
        {5, ordnung},
        {8, toleranz},
        {9, toleranz},
        {10, toleranz},
        {11, toleranz},
        {6, "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <6>\n"},
        {7, "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <7>\n"},
        {12, "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <12>\n"},
    };
    for (const FehlerFall& f : fehler) {
        SCOPED_TRACE(f.code);
        // Both texts must be non-empty, otherwise the call would return false without reaching the
        // code.
        EXPECT_EQ(fehlerText([&] { vergleicheTexte(Vergleichsoperator(f.code), "a", "b"); }), f.text);
    }
}

}  // namespace

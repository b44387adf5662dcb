/*
 * Checks the verifiers for predefined field types, which are fetched by type name and answer a
 * value with 0 or the code of the first step that fails. Some types judge the text alone, while
 * others ask definition data passed in as a pointer and skip that check when it is null. Further
 * tests cover the conversions, the identity of the shared verifier objects and the check digit
 * calculation that ID numbers rely on. The definition data is a test double that is filled per
 * test and also records what it was asked.
 */
#include "tamrinrules/formats/FeldtypVerifier.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "TestDefdatenSteuernummer.h"
#include "tamrinrules/formats/Pruefziffer.h"
#include "tamrinrules/formats/Regex.h"
#include "tamrinrules/formats/VordefinierteFeldtypen.h"

using namespace tamrinrules_37_0;
using tamrinrules_test::TestDefdatenSteuernummer;

namespace {

struct VerifyCase {
    const char* typ;
    std::string wert;
    // 0 means accepted; any other number names the step that refused the value, so the rows also
    // fix the order of the steps.
    int erwartet;
};

// Takes the half-open range from begin up to but not including end. defdaten stays with the caller
// and may be null, which is passed on to the verifiers as it is.
void pruefe(const VerifyCase* begin, const VerifyCase* end, const IDefdatenSteuernummer* defdaten) {
    for (const VerifyCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->typ) + " '" + c->wert + "'");
        EXPECT_EQ(c->erwartet, getFeldtypVerifier(c->typ).verify(c->wert, defdaten));
    }
}

}  // namespace

TEST(FeldtypVerifier, StandAloneChecks) {
    // 63 characters is the longest label a domain name may have; the row that appends one more "a"
    // must fail with 501.
    const std::string label63(63, 'a');
    // For IDNr the length comes first (703), then the digits (701), the repetitions (702), the
    // check digit (704) and last the test number with a leading 0 (705). Repetitions are counted
    // in the first ten digits only: 8609574271 repeats just the 7, and counting the final 9 of
    // 86095742719 would wrongly give a second repeated digit. In DATUM_TTMMJJ the year 00 counts
    // as a leap year, so 29.02.00 passes.
    const VerifyCase cases[] = {
        {"DATUM_MMJJ", "12.99", 0},
        {"DATUM_MMJJ", "01.00", 0},
        {"DATUM_MMJJ", "00.18", 401},
        {"DATUM_MMJJ", "13.05", 401},
        {"DATUM_MMJJ", "19.00", 401},
        {"DATUM_MMJJ", "1.18", 401},
        {"DATUM_MMJJ", "01.2018", 401},
        {"DATUM_MMJJ", "01-18", 401},

        {"DATUM_TTMMJJ", "29.02.00", 0},
        {"DATUM_TTMMJJ", "29.02.96", 0},
        {"DATUM_TTMMJJ", "28.02.01", 0},
        {"DATUM_TTMMJJ", "29.02.01", 401},
        {"DATUM_TTMMJJ", "30.02.00", 401},
        {"DATUM_TTMMJJ", "31.04.18", 401},
        {"DATUM_TTMMJJ", "31.06.18", 401},
        {"DATUM_TTMMJJ", "31.09.18", 401},
        {"DATUM_TTMMJJ", "31.11.18", 401},
        {"DATUM_TTMMJJ", "30.04.18", 0},
        {"DATUM_TTMMJJ", "31.12.18", 0},
        {"DATUM_TTMMJJ", "31.01.18", 0},
        {"DATUM_TTMMJJ", "32.01.18", 401},
        {"DATUM_TTMMJJ", "00.01.18", 401},
        {"DATUM_TTMMJJ", "10.00.18", 401},
        {"DATUM_TTMMJJ", "10.13.18", 401},
        {"DATUM_TTMMJJ", "1.1.18", 401},

        {"EMail", "a@b", 0},
        {"EMail", "max.muster+steuer@finanzamt.example.de", 0},
        {"EMail", "x@" + label63 + ".de", 0},
        {"EMail", "x@" + label63 + "a.de", 501},
        {"EMail", "finanzamt.example.de", 501},
        {"EMail", "x@-abc.de", 501},
        {"EMail", "x@abc-.de", 501},
        {"EMail", "a b@c.de", 501},
        // Not trimmed.
        {"EMail", " a@b", 501},

        {"IDNr", "86095742719", 0},
        // A digit three times, not three in a row, is allowed.
        {"IDNr", "11213456783", 0},
        {"IDNr", "8609574271", 703},
        {"IDNr", "860957427190", 703},
        {"IDNr", "8609574271a", 701},
        {"IDNr",
         "1234567890"
         "3",
         702},  // ten different digits
        {"IDNr",
         "1112345678"
         "0",
         702},  // three in a row
        {"IDNr",
         "2345678111"
         "0",
         702},  // three in a row at the end of the ten
        {"IDNr",
         "1121134567"
         "0",
         702},  // four times
        {"IDNr",
         "1123456678"
         "0",
         702},  // two digits repeated
        {"IDNr", "86095742718", 704},
        {"IDNr", "01123456780", 704},  // wrong check digit wins over the test number
        {"IDNr", "01123456782", 705},

        {"Verfahrenskennung", "12345678903", 0},
        {"Verfahrenskennung", "1234567890", 1201},
        {"Verfahrenskennung", "02345678901", 1202},
        {"Verfahrenskennung", "1234567890a", 1202},
        {"Verfahrenskennung", "12345678904", 1203},

        {"FAMKASchluessel", "FK123456788", 0},
        {"FAMKASchluessel", "fk123456788", 1401},
        {"FAMKASchluessel", "FK12345678", 1401},
        {"FAMKASchluessel", "FK123456789", 1402},
        {"FAMKASchluesselNurNumerischerTeil", "123456788", 0},
        {"FAMKASchluesselNurNumerischerTeil", "12345678", 1501},
        {"FAMKASchluesselNurNumerischerTeil", "FK123456788", 1501},
        {"FAMKASchluesselNurNumerischerTeil", "123456789", 1502},

        // Without definition data the host-backed types accept anything.
        {"Laenderkuerzel", "XX", 0},
        {"Bundesfinanzamtsnummer", "12", 0},
        {"Bundesfinanzamtsnummer", "abcd", 0},
    };
    // The null pointer is what lets "XX" and "abcd" through above; the next test gives the same
    // types real data.
    pruefe(std::begin(cases), std::end(cases), nullptr);
}

TEST(FeldtypVerifier, HostBackedChecksAskTheDefinitionData) {
    TestDefdatenSteuernummer defdaten;
    // Office numbers are held as integers, so "0123" finds 123. The text must have four digits
    // before it is looked up, which is why "123" fails with 201 although that number is known.
    defdaten.finanzaemter = {123, 2813};
    // The empty entry shows that the verifier has no rule of its own for an empty code: it is
    // accepted here only because the data lists it.
    defdaten.laenderkuerzel = {"DE", ""};
    const VerifyCase cases[] = {
        {"Bundesfinanzamtsnummer", "2813", 0},
        {"Bundesfinanzamtsnummer", "0123", 0},  // read as the number 123
        {"Bundesfinanzamtsnummer", "2814", 202},
        {"Bundesfinanzamtsnummer", "123", 201},
        {"Bundesfinanzamtsnummer", "28130", 201},
        {"Bundesfinanzamtsnummer", "", 201},
        {"Laenderkuerzel", "DE", 0},
        {"Laenderkuerzel", "de", 801},
        {"Laenderkuerzel", "XX", 801},
        {"Laenderkuerzel", "", 0},
    };
    pruefe(std::begin(cases), std::end(cases), &defdaten);
    // The country code is passed on as it is, the empty text included.
    const std::vector<std::string> gefragt = {"DE", "de", "XX", ""};
    // Compares order and number as well: one question for each country code row, in table order,
    // with "de" not turned into capitals.
    EXPECT_EQ(gefragt, defdaten.kuerzelAnfragen);
}

// An empty value is not taken as "nothing entered" but runs through the steps like any other. The
// last three types pass it without definition data, and the double, left unfilled here, makes them
// refuse it.
TEST(FeldtypVerifier, EmptyValueFailsTheFirstStep) {
    TestDefdatenSteuernummer defdaten;
    struct Case {
        const char* typ;
        int ohneDefdaten;
        int mitDefdaten;
    };
    const Case cases[] = {
        {"BIC", 101, 101},
        {"DATUM_MMJJ", 401, 401},
        {"DATUM_TTMMJJ", 401, 401},
        {"EMail", 501, 501},
        {"IBAN", 601, 601},
        {"IDNr", 703, 703},
        {"UStIdNr", 901, 901},
        {"Steuernummer", 1001, 1001},
        {"deutscheUStIdNr", 1101, 1101},
        {"Verfahrenskennung", 1201, 1201},
        {"Registrierungsnummer", 1301, 1301},
        {"FAMKASchluessel", 1401, 1401},
        {"FAMKASchluesselNurNumerischerTeil", 1501, 1501},
        {"Laenderkuerzel", 0, 801},
        {"Bundesfinanzamtsnummer", 0, 201},
        {"Bundessteuernummer", 0, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        EXPECT_EQ(c.ohneDefdaten, getFeldtypVerifier(c.typ).verify("", nullptr));
        EXPECT_EQ(c.mitDefdaten, getFeldtypVerifier(c.typ).verify("", &defdaten));
    }
}

TEST(FeldtypVerifier, ConversionsKeepTheValueExceptForTaxNumbers) {
    // "Steuernummer" is left out on purpose of the comparison, being the one type whose conversion
    // may change the value.
    const char* typen[] = {"BIC",
                           "Bundesfinanzamtsnummer",
                           "Bundessteuernummer",
                           "DATUM_MMJJ",
                           "DATUM_TTMMJJ",
                           "deutscheUStIdNr",
                           "EMail",
                           "FAMKASchluessel",
                           "FAMKASchluesselNurNumerischerTeil",
                           "IBAN",
                           "IDNr",
                           "Laenderkuerzel",
                           "Registrierungsnummer",
                           "UStIdNr",
                           "Verfahrenskennung"};
    TestDefdatenSteuernummer defdaten;
    for (const char* typ : typen) {
        SCOPED_TRACE(typ);
        const IFeldtypVordefiniert& verifier = getFeldtypVerifier(typ);
        // The values include outer blanks, which must not be trimmed, and a text with slashes and
        // an "@", which must come back untouched. The loop copies each literal into a std::string,
        // as the pair below needs one.
        for (const std::string wert : {"", " x@y ", "13/815/08158@28"}) {
            const std::pair<std::string, std::string> unveraendert(wert, "");
            EXPECT_EQ(unveraendert, verifier.convertToInternal(wert, nullptr));
            EXPECT_EQ(unveraendert, verifier.convertToDisplay(wert, &defdaten));
        }
    }
}

TEST(FeldtypVerifier, EveryTypeNameHasItsOwnSingleVerifier) {
    const char* typen[] = {FELDTYP_BIC,
                           FELDTYP_BUNDESFINANZAMTSNUMMER,
                           FELDTYP_BUNDESSTEUERNUMMER,
                           FELDTYP_DATUM_MMJJ,
                           FELDTYP_DATUM_TTMMJJ,
                           FELDTYP_DEUTSCHE_USTIDNR,
                           FELDTYP_EMAIL,
                           FELDTYP_FAMKA_SCHLUESSEL,
                           FELDTYP_FAMKA_SCHLUESSEL_NUMERISCH,
                           FELDTYP_IBAN,
                           FELDTYP_IDNR,
                           FELDTYP_LAENDERKUERZEL,
                           FELDTYP_REGISTRIERUNGSNUMMER,
                           FELDTYP_STEUERNUMMER,
                           FELDTYP_USTIDNR,
                           FELDTYP_VERFAHRENSKENNUNG};
    // Collects addresses, so two names that led to the same object would leave fewer than 16
    // entries.
    std::set<const IFeldtypVordefiniert*> verschieden;
    for (const char* typ : typen) {
        SCOPED_TRACE(typ);
        const IFeldtypVordefiniert* verifier = &getFeldtypVerifier(typ);
        // A second request must return the same object, not a new one; the reference may therefore
        // be kept and compared by address.
        EXPECT_EQ(verifier, &getFeldtypVerifier(typ));
        verschieden.insert(verifier);
    }
    EXPECT_EQ(16u, verschieden.size());
    EXPECT_EQ(&IdNrVerifier::getInstance(), &getFeldtypVerifier("IDNr"));
    EXPECT_EQ(&EMailVerifier::getInstance(), &getFeldtypVerifier("EMail"));

    // Names are matched exactly: lower case, a trailing blank and the empty text are all unknown.
    for (const char* unbekannt : {"iban", "Datum", "", "IBAN "}) {
        SCOPED_TRACE(unbekannt);
        try {
            getFeldtypVerifier(unbekannt);
            // Reached only if the call above did not throw.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Ungueltiger Vordefinierter Typ", e.what());
        }
    }
}

// The digit tests are written in code; they must accept and refuse exactly
// what their patterns, matched in UTF mode against the whole text, do.
TEST(Pruefziffer, TheDigitTestsAgreeWithTheirPatterns) {
    // The patterns are the reference. In UTF mode [0-9] still covers ASCII digits alone, and
    // matches() demands the whole text, so a trailing line break counts against it.
    const Regex ziffern("[0-9]+", true);
    const Regex idNr("[0-9]{11}", true);
    // Besides signs and blanks, the list holds digits from other scripts, broken UTF-8 and an
    // embedded zero byte. The last needs the explicit length 11, or the string would end after
    // "86095". Literals are split after an escape so that the following digit doesn't become part
    // of it.
    const std::string faelle[] = {
        "0",
        "12345678901",
        "",
        " ",
        "1 ",
        " 1",
        "12a4",
        "-1",
        "+1",
        "1.0",
        "1\n",
        "\n1",
        "8609574271",
        "86095742719",
        "8609574271a",
        "a8609574271",
        "8609 574271",
        "860957427 9",
        "\xd9\xa3",
        "1\xef\xbc\x91",
        "86095742\xff"
        "9",
        "860957427\xc3"
        "1",
        std::string("86095\0"
                    "74271",
                    11),
    };
    for (const std::string& wert : faelle) {
        SCOPED_TRACE(wert);
        bool gelesen = true;
        try {
            computePruefzifferMod1110(wert);
        } catch (const std::invalid_argument&) {
            gelesen = false;
        }
        RegexMatcher nurZiffern(ziffern, wert);
        EXPECT_EQ(nurZiffern.matches(), gelesen);
        // Other lengths are refused with 703 before the digits are looked at, so only 11 bytes can
        // show whether 701 agrees with the pattern.
        if (wert.size() == 11) {
            RegexMatcher elf(idNr, wert);
            // Compared with 701 rather than 0, since a text of digits can still fail later:
            // "12345678901" has ten different digits and gives 702.
            EXPECT_EQ(elf.matches(), IdNrVerifier::getInstance().verify(wert, nullptr) != 701);
        }
    }
}

TEST(Pruefziffer, Mod1110) {
    struct Case {
        std::string body;
        std::string pruefziffer;
    };
    // Worked example for "5": start with 10, add 5 and take the last digit, 5; doubled and taken
    // modulo 11 that is 10, and 11 - 10 gives "1". A sum ending in 0 counts as 10, as for body
    // "0". "4012345678" ends with 1, and 11 - 1 = 10 is written as "0".
    const Case cases[] = {
        {"12345678", "8"}, {"8609574271", "9"}, {"4012345678", "0"}, {"0", "2"}, {"9", "4"}, {"5", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(c.pruefziffer, computePruefzifferMod1110(c.body));
        EXPECT_TRUE(checkPruefzifferMod1110(c.body + c.pruefziffer));
        // Any digit but the right one must fail; "1" serves for this unless it is the right one,
        // as for body "5", where "2" steps in.
        EXPECT_FALSE(checkPruefzifferMod1110(c.body + (c.pruefziffer == "1" ? "2" : "1")));
    }
    for (const std::string body : {"", "12a4", "-1", " 1"}) {
        SCOPED_TRACE(body);
        try {
            computePruefzifferMod1110(body);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ("Der uebergebene Wert '" + body + "' ist fehlerhaft.", e.what());
        }
    }
    // The last character is taken as the check digit and needs a body before it. "7" leaves an
    // empty body, which is an error like the empty text and not a plain false.
    EXPECT_THROW(checkPruefzifferMod1110(""), std::invalid_argument);
    EXPECT_THROW(checkPruefzifferMod1110("7"), std::invalid_argument);
}

// Rule cases of the envelope form Vorsatzdat.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RegelFall.h"

namespace {

using regelfall::RegelFall;

// All twelve rules are watched in each case built by fall(), so a changed field that wakes a
// second rule as well makes the case fail. Findings of a rule left out of this list would go
// unnoticed in those cases.
const std::vector<std::string> VORSATZ_REGELN = {
    "Vorsatzdaten_unterfallart_Pflichtfeld_kavo", "Vorsatzdaten_AbsName_Pflichtfeld_kavo",
    "Vorsatzdaten_AbsStr_Pflichtfeld_kavo",       "Vorsatzdaten_AbsOrt_Pflichtfeld_kavo",
    "Vorsatzdaten_ordNrArt_Pflichtfeld",          "Vorsatzdaten_vorgang_Pflichtfeld",
    "Vorsatzdaten_Zeitraum_Pflichtfeld",          "Vorsatzdaten_ID_nicht_erlaubt_kavo",
    "Vorsatzdaten_IDEhefrau_nicht_erlaubt_kavo",  "Vorsatzdaten_Zeitraum_VZ",
    "Vorsatzdaten_ordNrArt_Steuernummer",         "Vorsatzdaten_ordNrArt_NeuaufnahmeStNr"};

// A complete envelope with one value replaced or dropped (empty value).
std::vector<std::string> vorsatz(const std::vector<std::pair<std::string, std::string>>& aenderungen = {}) {
    // The base values satisfy the rules together: ordNrArt S needs the StNr that stands beside it,
    // and Zeitraum begins with 2018. Changing one of them can therefore call for changing another.
    std::vector<std::pair<std::string, std::string>> felder = {
        {"unterfallart", "20"}, {"ordNrArt", "S"},     {"vorgang", "01"},     {"StNr", "9181081508155"},
        {"Zeitraum", "2018"},   {"AbsName", "Berger"}, {"AbsStr", "Markt 8"}, {"AbsOrt", "München"},
    };
    for (const auto& a : aenderungen) {
        bool ersetzt = false;
        for (auto& f : felder) {
            if (f.first == a.first) {
                // An empty value is stored here like any other and only takes effect below, where
                // the field is left out.
                f.second = a.second;
                ersetzt = true;
            }
        }
        // A name outside the base list, such as ID or IDEhefrau, is added to the envelope.
        if (!ersetzt) felder.push_back(a);
    }
    std::vector<std::string> zeilen = {"4000101[1,1] = Muster GmbH"};
    // A dropped field gets no line at all, so the mandatory-field rules meet a missing field and
    // not one with empty content.
    for (const auto& f : felder)
        if (!f.second.empty()) zeilen.push_back(f.first + "[1,1] = " + f.second);
    return zeilen;
}

const std::string PFAD = "/Vorsatzdat/Vorsatzdaten/";

// Supplies the common rule list. With teil given and erwartetTeil left empty, a case states that
// the partial check must find nothing, even if the full check does.
RegelFall fall(const std::string& name, const std::vector<std::string>& daten, const std::vector<std::string>& erwartet,
               const std::vector<std::string>& teil = {}, const std::vector<std::string>& erwartetTeil = {}) {
    return RegelFall{name, daten, erwartet, VORSATZ_REGELN, teil, erwartetTeil};
}

// The order follows VORSATZ_REGELN and not the field list in vorsatz(): the sender's fields come
// before ordNrArt and vorgang. The rules on the content of Zeitraum and on StNr add nothing,
// because they stay silent when Zeitraum or ordNrArt is missing. The texts are given in full here,
// while later cases stop after the error number, so an expected finding needs to match only the
// beginning of the actual one.
TEST(RegelnVorsatzdat, AnEnvelopeWithoutAnyFieldGetsTheSevenMandatoryFieldFindingsInRunningOrder) {
    regelfall::pruefeFall(fall(
        "no envelope", {"4000101[1,1] = Muster GmbH"},
        {"Fehler unterfallart[1,1] " + PFAD +
             "Vorsatzdaten_unterfallart_Pflichtfeld_kavo 10425 Die Unterfallart muss im Feld $" + PFAD +
             "unterfallart[1][1]$ angegeben werden.",
         "Fehler AbsName[1,1] " + PFAD + "Vorsatzdaten_AbsName_Pflichtfeld_kavo 10100 Der Absendername muss im Feld $" +
             PFAD + "AbsName[1][1]$ angegeben werden.",
         "Fehler AbsStr[1,1] " + PFAD +
             "Vorsatzdaten_AbsStr_Pflichtfeld_kavo 10110 Die Straße des Absenders muss im Feld $" + PFAD +
             "AbsStr[1][1]$ angegeben werden.",
         "Fehler AbsOrt[1,1] " + PFAD +
             "Vorsatzdaten_AbsOrt_Pflichtfeld_kavo 10130 Der Ort des Absenders muss im Feld $" + PFAD +
             "AbsOrt[1][1]$ angegeben werden.",
         "Fehler ordNrArt[1,1] " + PFAD +
             "Vorsatzdaten_ordNrArt_Pflichtfeld 10423 Die Art der Ordnungsnummer muss im Feld $" + PFAD +
             "ordNrArt[1][1]$ angegeben werden.",
         "Fehler vorgang[1,1] " + PFAD + "Vorsatzdaten_vorgang_Pflichtfeld 10427 Der Vorgang muss im Feld $" + PFAD +
             "vorgang[1][1]$ angegeben werden.",
         "Fehler Zeitraum[1,1] " + PFAD + "Vorsatzdaten_Zeitraum_Pflichtfeld 109000004 Der Zeitraum muss im Feld $" +
             PFAD + "Zeitraum[1][1]$ angegeben werden."}));
}

TEST(RegelnVorsatzdat, ACompleteEnvelopeIsClean) {
    regelfall::pruefeFall(fall("complete", vorsatz(), {}));
    // The whole check, formal check included, finds nothing at an envelope field.
    const std::vector<std::string> felder = {"unterfallart", "ordNrArt", "vorgang", "StNr",
                                             "Zeitraum",     "AbsName",  "AbsStr",  "AbsOrt"};
    // The data hold hardly more than the envelope, so findings elsewhere in the form are
    // tolerated; what must not occur is one at an envelope field.
    for (const std::string& befund : regelfall::pruefeAlles(vorsatz())) {
        // In a finding that begins with "Fehler StNr[1,1]" the first space is at 6, so the name
        // starts at 7, and with the bracket at 11 the length is 4, which yields StNr.
        const std::size_t anfang = befund.find(' ') + 1;
        const std::string feld = befund.substr(anfang, befund.find('[') - anfang);
        // The list felder repeats the names used by vorsatz() and has to grow with them.
        EXPECT_EQ(felder.end(), std::find(felder.begin(), felder.end(), feld)) << befund;
        // The path also catches a finding at an envelope field that is not in the list, such as
        // ID.
        EXPECT_EQ(std::string::npos, befund.find(PFAD)) << befund;
    }
}

// The cases expect the finding for the dropped field and no other; a missing Zeitraum is treated
// in the test of the period. Without ordNrArt a missing StNr raises nothing, since the demand for
// a tax number depends on the S.
TEST(RegelnVorsatzdat, EachMandatoryFieldAlone) {
    const std::vector<RegelFall> faelle = {
        fall("unterfallart", vorsatz({{"unterfallart", ""}}),
             {"Fehler unterfallart[1,1] " + PFAD + "Vorsatzdaten_unterfallart_Pflichtfeld_kavo 10425"}),
        fall("AbsName", vorsatz({{"AbsName", ""}}),
             {"Fehler AbsName[1,1] " + PFAD + "Vorsatzdaten_AbsName_Pflichtfeld_kavo 10100"}, {"AbsName[1,1]"},
             {"Fehler AbsName[1,1] " + PFAD + "Vorsatzdaten_AbsName_Pflichtfeld_kavo 10100"}),
        fall("AbsStr", vorsatz({{"AbsStr", ""}}),
             {"Fehler AbsStr[1,1] " + PFAD + "Vorsatzdaten_AbsStr_Pflichtfeld_kavo 10110"}),
        fall("AbsOrt", vorsatz({{"AbsOrt", ""}}),
             {"Fehler AbsOrt[1,1] " + PFAD + "Vorsatzdaten_AbsOrt_Pflichtfeld_kavo 10130"}),
        fall("vorgang", vorsatz({{"vorgang", ""}}),
             {"Fehler vorgang[1,1] " + PFAD + "Vorsatzdaten_vorgang_Pflichtfeld 10427"}),
        // Only the kind of order number is missing: neither tax-number rule looks further.
        fall("ordNrArt", vorsatz({{"ordNrArt", ""}}),
             {"Fehler ordNrArt[1,1] " + PFAD + "Vorsatzdaten_ordNrArt_Pflichtfeld 10423"}),
        fall("ordNrArt without StNr", vorsatz({{"ordNrArt", ""}, {"StNr", ""}}),
             {"Fehler ordNrArt[1,1] " + PFAD + "Vorsatzdaten_ordNrArt_Pflichtfeld 10423"}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

// The presence of the field is enough for the finding. The two rules work independently, so both
// fields together give two findings. Since the base envelope has neither field, vorsatz() appends
// them.
TEST(RegelnVorsatzdat, IdentificationNumbersAreNotAllowedWhateverTheirValue) {
    const std::string idText =
        "Die Angabe einer Identifikationsnummer der steuerpflichtigen Person / Ehemann / Person A im Feld $" + PFAD +
        "ID[1][1]$ ist derzeit nur bei der Einkommensteuererklärung für unbeschränkt Steuerpflichtige ab dem "
        "Veranlagungszeitraum 2007 und bei der Einkommensteuererklärung für beschränkt Steuerpflichtige ab dem "
        "Veranlagungszeitraum 2011 erlaubt.";
    const std::string ehefrauText =
        "Die Angabe einer Identifikationsnummer der Ehefrau / Person B im Feld $" + PFAD +
        "IDEhefrau[1][1]$ ist derzeit nur bei der Einkommensteuererklärung für unbeschränkt "
        "Steuerpflichtige ab dem Veranlagungszeitraum 2007 erlaubt.";
    const std::vector<RegelFall> faelle = {
        fall("ID", vorsatz({{"ID", "86095742719"}}),
             {"Fehler ID[1,1] " + PFAD + "Vorsatzdaten_ID_nicht_erlaubt_kavo 10079 " + idText}, {"ID[1,1]"},
             {"Fehler ID[1,1] " + PFAD + "Vorsatzdaten_ID_nicht_erlaubt_kavo 10079 " + idText}),
        fall("IDEhefrau", vorsatz({{"IDEhefrau", "86095742719"}}),
             {"Fehler IDEhefrau[1,1] " + PFAD + "Vorsatzdaten_IDEhefrau_nicht_erlaubt_kavo 10080 " + ehefrauText},
             {"IDEhefrau[1,1]"},
             {"Fehler IDEhefrau[1,1] " + PFAD + "Vorsatzdaten_IDEhefrau_nicht_erlaubt_kavo 10080 " + ehefrauText}),
        fall("both", vorsatz({{"ID", "86095742719"}, {"IDEhefrau", "86095742719"}}),
             {"Fehler ID[1,1] " + PFAD + "Vorsatzdaten_ID_nicht_erlaubt_kavo 10079",
              "Fehler IDEhefrau[1,1] " + PFAD + "Vorsatzdaten_IDEhefrau_nicht_erlaubt_kavo 10080"}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

// Only the first four characters are compared with 2018, so 20181231 passes. A value that is too
// short, such as 201, is reported and not skipped. An absent Zeitraum belongs to the
// mandatory-field rule alone and does not get the finding 109000005 on top.
TEST(RegelnVorsatzdat, ThePeriodBeginsWithTheAssessmentYear) {
    const std::string vz = "Fehler Zeitraum[1,1] " + PFAD +
                           "Vorsatzdaten_Zeitraum_VZ 109000005 Der Zeitraum im Feld $" + PFAD +
                           "Zeitraum[1][1]$ muss dem Veranlagungsjahr entsprechen.";
    const std::vector<RegelFall> faelle = {
        fall("2018", vorsatz({{"Zeitraum", "2018"}}), {}, {"Zeitraum[1,1]"}, {}),
        fall("2017", vorsatz({{"Zeitraum", "2017"}}), {vz}, {"Zeitraum[1,1]"}, {vz}),
        fall("the year followed by more", vorsatz({{"Zeitraum", "20181231"}}), {}),
        fall("a letter among the first four", vorsatz({{"Zeitraum", "20a8"}}), {vz}),
        fall("shorter than four characters", vorsatz({{"Zeitraum", "201"}}), {vz}),
        fall("missing", vorsatz({{"Zeitraum", ""}}),
             {"Fehler Zeitraum[1,1] " + PFAD + "Vorsatzdaten_Zeitraum_Pflichtfeld 109000004"}, {"Zeitraum[1,1]"},
             {"Fehler Zeitraum[1,1] " + PFAD + "Vorsatzdaten_Zeitraum_Pflichtfeld 109000004"}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

// S demands a StNr and O forbids one; both findings are placed at StNr, even when that field is
// the missing one. The comparison is case-sensitive: s without StNr and o with StNr would each be
// reported if case were ignored, yet neither rule speaks.
TEST(RegelnVorsatzdat, TheTaxNumberFollowsTheKindOfOrderNumber) {
    const std::string steuernummer =
        "Fehler StNr[1,1] " + PFAD + "Vorsatzdaten_ordNrArt_Steuernummer 10433 Es wurde im Feld $" + PFAD +
        "ordNrArt[1][1]$ angegeben, dass die Steuererklärung mit einer vorhandenen Steuernummer abgegeben wird. "
        "Diese Steuernummer ist im Feld $" +
        PFAD + "StNr[1][1]$ zu erklären.";
    const std::string neuaufnahme =
        "Fehler StNr[1,1] " + PFAD + "Vorsatzdaten_ordNrArt_NeuaufnahmeStNr 10434 Es wurde im Feld $" + PFAD +
        "ordNrArt[1][1]$ angegeben, dass bei der Steuererklärung eine sogenannte Neuaufnahme vorgenommen werden "
        "soll, da keine Steuernummer vorhanden ist. Im Feld $" +
        PFAD +
        "StNr[1][1]$ wurde jedoch eine Steuernummer "
        "erklärt.";
    // The partial checks that expect a finding name both fields, because the rules read the two
    // together. With StNr alone the partial check expects none, although the full check of the
    // same data still reports 10434.
    const std::vector<RegelFall> faelle = {
        fall("S without StNr", vorsatz({{"ordNrArt", "S"}, {"StNr", ""}}), {steuernummer},
             {"StNr[1,1]", "ordNrArt[1,1]"}, {steuernummer}),
        fall("S with StNr", vorsatz({{"ordNrArt", "S"}}), {}, {"StNr[1,1]", "ordNrArt[1,1]"}, {}),
        fall("O with StNr", vorsatz({{"ordNrArt", "O"}}), {neuaufnahme}, {"StNr[1,1]", "ordNrArt[1,1]"}, {neuaufnahme}),
        // A partial check of the tax number alone does not see the kind of order number.
        fall("O with StNr, StNr alone checked", vorsatz({{"ordNrArt", "O"}}), {neuaufnahme}, {"StNr[1,1]"}, {}),
        fall("O without StNr", vorsatz({{"ordNrArt", "O"}, {"StNr", ""}}), {}),
        fall("lower-case s", vorsatz({{"ordNrArt", "s"}, {"StNr", ""}}), {}),
        fall("lower-case o", vorsatz({{"ordNrArt", "o"}}), {}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

}  // namespace

// Rule cases of the form SIG_GewSt (one special investment fund per
// instance).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegelFall.h"

namespace {

using regelfall::RegelFall;

// The rules of each section, in running order.
const std::vector<std::string> ALLGEMEIN = {"SIG_40620", "SIG_40621"};
// Each Faelle hands its whole list to every case it builds, so the data of a case must satisfy the
// neighbouring rules too, or their findings have to be expected as well. Every number here occurs
// in at least one expected finding of the four Satz1 tests.
const std::vector<std::string> SATZ1 = {"SIG_40630", "SIG_40631", "SIG_40632", "SIG_40633", "SIG_40634", "SIG_40635",
                                        "SIG_40636", "SIG_40637", "SIG_40638", "SIG_40639", "SIG_40640", "SIG_40641",
                                        "SIG_40642", "SIG_40643", "SIG_40644", "SIG_40645"};
// Only 40660 in this list asks whether the legal form permits the lines; 40661, 40663 and 40665
// watch over pairs, and 40662, 40664 and 40666 over derived amounts.
const std::vector<std::string> SATZ2 = {"SIG_40660", "SIG_40661", "SIG_40662", "SIG_40663",
                                        "SIG_40664", "SIG_40665", "SIG_40666"};
const std::vector<std::string> KORREKTUR = {"SIG_40680", "SIG_40681", "SIG_40682", "SIG_40683"};

// Values of 4000501 by legal-form group: a partnership (P), a corporation
// (K) and a natural person (E).
const std::string PERSONENGESELLSCHAFT = "4000501[1,1] = 22";
const std::string KAPITALGESELLSCHAFT = "4000501[1,1] = 35";
const std::string EINZELUNTERNEHMEN = "4000501[1,1] = 12";
// A field of its own, so it can be combined with a legal form or stand without one. The three
// constants above fill the same occurrence, 4000501[1,1], and a case takes at most one of them.
const std::string ORGANGESELLSCHAFT = "4001501[1,1] = X";

// A named fund in each instance given, and further lines.
std::vector<std::string> sig(const std::vector<int>& instanzen, const std::vector<std::string>& weitere = {}) {
    // This line is in the data of every case, so even sig({}) yields a declaration with one entry
    // and not an empty one.
    std::vector<std::string> zeilen = {"4000101[1,1] = Muster GmbH"};
    // sig({1, 2}) gives "4060201[1,1] = Fonds 1" and "4060201[2,1] = Fonds 2". An instance that
    // occurs only in the further lines gets no name, which is how the cases for 40621 build their
    // unnamed fund.
    for (int i : instanzen) zeilen.push_back("4060201[" + std::to_string(i) + ",1] = Fonds " + std::to_string(i));
    zeilen.insert(zeilen.end(), weitere.begin(), weitere.end());
    return zeilen;
}

// Cases of one section observe the rules of that section.
struct Faelle {
    // A reference, not a copy: the list must outlive the Faelle object. The tests bind it to the
    // constants at namespace scope, which do.
    const std::vector<std::string>& regeln;

    // The arguments daten, erwartet, teil and erwartetTeil have the same type, so the compiler
    // does not notice two of them swapped. The occurrences in teil are those a partial check is
    // given, and erwartetTeil lists its findings. These may be fewer than in the full run, so a
    // case with teil states both.
    RegelFall operator()(const std::string& name, const std::vector<std::string>& daten,
                         const std::vector<std::string>& erwartet, const std::vector<std::string>& teil = {},
                         const std::vector<std::string>& erwartetTeil = {}) const {
        // The values go in by position: the rules of the section stand fourth, between the
        // findings of the full run and the occurrences of the partial check.
        return RegelFall{name, daten, erwartet, regeln, teil, erwartetTeil};
    }
};

std::string befund(const std::string& kennzahl, int instanz, const std::string& abschnitt, const std::string& nummer,
                   const std::string& text = "") {
    // The second index is fixed at 1, and only the instance varies. With an empty text the line
    // ends after the number, without a trailing blank; cases use this short form where the wording
    // is already spelled out in another expectation.
    return "Fehler " + kennzahl + "[" + std::to_string(instanz) + ",1] /SIG_GewSt/" + abschnitt + "/SIG_" + nummer +
           " " + nummer + (text.empty() ? "" : " " + text);
}

// The four helpers below differ in the section name, which is part of the path in the finding. A
// rule expected through the wrong helper gives a different line, even if its number is right.
std::string allgemein(const std::string& kennzahl, int instanz, const std::string& nummer,
                      const std::string& text = "") {
    return befund(kennzahl, instanz, "Allgemeine_Angaben", nummer, text);
}
std::string satz1(const std::string& kennzahl, int instanz, const std::string& nummer, const std::string& text = "") {
    return befund(kennzahl, instanz, "Anwendung_nach_45_Abs1_Satz1", nummer, text);
}
std::string satz2(const std::string& kennzahl, int instanz, const std::string& nummer, const std::string& text = "") {
    return befund(kennzahl, instanz, "Anwendung_nach_45_Abs1_Satz2", nummer, text);
}
std::string korrektur(int instanz, const std::string& nummer, const std::string& text = "") {
    return befund("4062301", instanz, "Korrekturbetrag", nummer, text);
}

// --- Allgemeine_Angaben ---------------------------------------------------------

TEST(RegelnSIG, TheInstancesAreNumberedWithoutGapsAndEachNamesItsFund) {
    const Faelle fall{ALLGEMEIN};
    const std::string luecke =
        allgemein("4060201", 1, "40620", "Die Anlage SIG wurde nicht fortlaufend durchnummeriert.");
    // Reported at the name field of the instance that lacks it, so the index 3 matters here,
    // unlike the numbering finding above, which always carries instance 1.
    const std::string ohneName =
        allgemein("4060201", 3, "40621", "Die Bezeichnung des Spezialinvestmentfonds muss angegeben werden.");
    // An amount such as 4060301[3,1] is enough to make instance 3 exist. With sig({1, 2}) the
    // numbering 1, 2, 3 then has no gap, so 40620 stays quiet and only the missing name is
    // expected.
    const std::vector<RegelFall> faelle = {
        // Once per run, in instance 1; a partial check does not judge the numbering.
        fall("1, 2 and 4", sig({1, 2, 4}), {luecke}, {"4060201[1,1]", "4060201[2,1]", "4060201[4,1]"}, {}),
        fall("1, 2 and 3", sig({1, 2, 3}), {}),
        fall("no SIG_GewSt", sig({}), {}),
        fall("instance 3 without name", sig({1, 2}, {"4060301[3,1] = 100"}), {ohneName},
             {"4060201[3,1]", "4060301[3,1]"}, {ohneName}),
        // The partial check sees instance 3 only through the occurrences it checks.
        fall("instance 3 without name, its name alone checked", sig({1, 2}, {"4060301[3,1] = 100"}), {ohneName},
             {"4060201[3,1]"}, {}),
        // An absent instance 3 is not asked for its name.
        fall("instance 3 absent", sig({1, 2}), {}, {"4060201[3,1]"}, {}),
        // The highest instance number of any form is 150: the walk stops at 99
        // and finds only the SIG_GewSt instances.
        fall("OHG instance 150", sig({1}, {"4060301[2,1] = 100", "4042101[150,1] = 1000"}),
             {allgemein("4060201", 2, "40621")}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

// --- Anwendung_nach_45_Abs1_Satz1 -----------------------------------------------

TEST(RegelnSIG, DerivedLinesOfSatz1AreTheirPercentageRoundedDown) {
    const Faelle fall{SATZ1};
    const std::string zeile4 = satz1("4060401", 1, "40632", "Der Betrag in Zeile 4 wurde falsch berechnet.");
    const std::vector<RegelFall> faelle = {
        fall("line 4: 400 of 1001", sig({1}, {PERSONENGESELLSCHAFT, "4060301[1,1] = 1001", "4060401[1,1] = 400"}), {}),
        fall("line 4: 401 of 1001", sig({1}, {PERSONENGESELLSCHAFT, "4060301[1,1] = 1001", "4060401[1,1] = 401"}),
             {zeile4}, {"4060401[1,1]", "4060301[1,1]", "4000501[1,1]"}, {zeile4}),
        // A partial check judges only the occurrences it is given: without the
        // base line and the legal form the rule does not hold.
        fall("line 4: 401 of 1001, line 4 alone checked",
             sig({1}, {PERSONENGESELLSCHAFT, "4060301[1,1] = 1001", "4060401[1,1] = 401"}), {zeile4}, {"4060401[1,1]"},
             {}),
        // Rounded toward minus infinity.
        fall("line 4: -401 of -1001", sig({1}, {PERSONENGESELLSCHAFT, "4060301[1,1] = -1001", "4060401[1,1] = -401"}),
             {}),
        fall("line 4: -400 of -1001", sig({1}, {PERSONENGESELLSCHAFT, "4060301[1,1] = -1001", "4060401[1,1] = -400"}),
             {zeile4}),
        fall("line 4 without legal form", sig({1}, {"4060301[1,1] = 1001", "4060401[1,1] = 401"}), {}),
        // A corporation may not fill lines 3 and 4 at all; the amount is not checked.
        fall("line 4 of a corporation", sig({1}, {KAPITALGESELLSCHAFT, "4060301[1,1] = 1001", "4060401[1,1] = 401"}),
             {satz1("4060301", 1, "40630",
                    "In den Zeilen 3 und 4 dürfen nur Angaben gemacht werden, wenn der Gewerbebetrieb keine "
                    "Körperschaft ist.")}),
        fall("line 6 of a corporation", sig({1}, {KAPITALGESELLSCHAFT, "4060501[1,1] = 1000", "4060601[1,1] = 951"}),
             {satz1("4060601", 1, "40635", "Der Betrag in Zeile 6 wurde falsch berechnet.")}),
        fall("line 6 of a partnership", sig({1}, {PERSONENGESELLSCHAFT, "4060501[1,1] = 1000", "4060601[1,1] = 951"}),
             {satz1("4060601", 1, "40635")}),
        fall("line 6 right", sig({1}, {PERSONENGESELLSCHAFT, "4060501[1,1] = 1000", "4060601[1,1] = 950"}), {}),
        // An Organgesellschaft may not fill lines 5 and 6; the amount is not checked.
        fall("line 6 of an Organgesellschaft",
             sig({1}, {KAPITALGESELLSCHAFT, ORGANGESELLSCHAFT, "4060501[1,1] = 1000", "4060601[1,1] = 951"}),
             {satz1("4060501", 1, "40633",
                    "In den Zeilen 5 und 6 dürfen nur Angaben gemacht werden, wenn der Gewerbebetrieb kein "
                    "Einzelunternehmen und keine Organgesellschaft ist.")}),
        fall("line 11", sig({1}, {PERSONENGESELLSCHAFT, "4061001[1,1] = 1001", "4061101[1,1] = 401"}),
             {satz1("4061101", 1, "40641", "Der Betrag in Zeile 11 wurde falsch berechnet.")},
             {"4061101[1,1]", "4061001[1,1]", "4000501[1,1]"}, {satz1("4061101", 1, "40641")}),
        fall("line 13 of a partnership", sig({1}, {PERSONENGESELLSCHAFT, "4061201[1,1] = 1000", "4061301[1,1] = 949"}),
             {satz1("4061301", 1, "40644", "Der Betrag in Zeile 13 wurde falsch berechnet.")}),
        fall("line 13 of a corporation", sig({1}, {KAPITALGESELLSCHAFT, "4061201[1,1] = 1001", "4061301[1,1] = 950"}),
             {}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

// The base is the sum of both lines, and a missing one adds nothing: 100 gives 60, 100 and 50 give
// 90, and 50 alone gives 30. Each wrong case is one above its result, so a tolerance of 1 would
// make it fail.
TEST(RegelnSIG, Line8IsSixtyPercentOfLines7And7a) {
    const Faelle fall{SATZ1};
    const std::string zeile8 = satz1("4060801", 1, "40637", "Der Betrag in Zeile 8 wurde falsch berechnet.");
    const std::vector<RegelFall> faelle = {
        fall("7 = 100, 8 = 60", sig({1}, {"4060701[1,1] = 100", "4060801[1,1] = 60"}), {}),
        // The third alternative holds for any legal form, and without one.
        fall("7 = 100, 8 = 61", sig({1}, {"4060701[1,1] = 100", "4060801[1,1] = 61"}), {zeile8},
             {"4060801[1,1]", "4060701[1,1]", "4060702[1,1]"}, {zeile8}),
        fall("7 = 100, 8 = 61, a corporation",
             sig({1}, {KAPITALGESELLSCHAFT, "4060701[1,1] = 100", "4060801[1,1] = 61"}), {zeile8}),
        fall("7 and 7a of a partnership",
             sig({1}, {PERSONENGESELLSCHAFT, "4060701[1,1] = 100", "4060702[1,1] = 50", "4060801[1,1] = 91"}),
             {zeile8}),
        fall("7 and 7a right",
             sig({1}, {PERSONENGESELLSCHAFT, "4060701[1,1] = 100", "4060702[1,1] = 50", "4060801[1,1] = 90"}), {}),
        fall("7a alone of a partnership", sig({1}, {PERSONENGESELLSCHAFT, "4060702[1,1] = 50", "4060801[1,1] = 31"}),
             {zeile8}),
        // Line 7a alone needs a legal form outside the corporations for the amount check.
        fall("7a alone without legal form", sig({1}, {"4060702[1,1] = 50", "4060801[1,1] = 31"}), {}),
        fall("7a of a corporation", sig({1}, {KAPITALGESELLSCHAFT, "4060702[1,1] = 50", "4060801[1,1] = 31"}),
             {satz1("4060702", 1, "40645",
                    "In der Zeile 7a dürfen nur Angaben gemacht werden, wenn der Gewerbebetrieb keine Körperschaft "
                    "ist.")}),
        // Line 8 alone is reported at line 7 and its amount is not checked.
        fall("8 alone", sig({1}, {"4060801[1,1] = 60"}),
             {satz1("4060701", 1, "40636", "Die Zeile 7 oder 7a muss stets gemeinsam mit Zeile 8 eingegeben werden.")},
             {"4060701[1,1]", "4060702[1,1]", "4060801[1,1]"}, {satz1("4060701", 1, "40636")}),
        fall("7a without 8", sig({1}, {"4060702[1,1] = 50"}), {satz1("4060701", 1, "40636")}),
        fall("7, 7a and 8 absent", sig({1}), {}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

// These cases give no legal form on purpose: the rules on permitted lines and the percentage
// checks used here then stay quiet, and only the pair rule is left.
TEST(RegelnSIG, PairedLinesOfSatz1AreGivenTogetherInEachInstance) {
    const Faelle fall{SATZ1};
    const std::vector<RegelFall> faelle = {
        fall("3 alone in 1, 4 alone in 3", sig({1, 2, 3}, {"4060301[1,1] = 100", "4060401[3,1] = 40"}),
             {satz1("4060301", 1, "40631", "Die Zeilen 3 und 4 müssen gemeinsam angegeben werden."),
              satz1("4060301", 3, "40631")},
             {"4060301[3,1]", "4060401[3,1]"}, {satz1("4060301", 3, "40631")}),
        fall("6 alone", sig({1}, {"4060601[1,1] = 95"}),
             {satz1("4060501", 1, "40634", "Die Zeilen 5 und 6 müssen gemeinsam angegeben werden.")}),
        fall("10 alone", sig({1}, {"4061001[1,1] = 100"}),
             {satz1("4061001", 1, "40640", "Die Zeilen 10 und 11 müssen gemeinsam angegeben werden.")}),
        fall("13 alone", sig({1}, {"4061301[1,1] = 95"}),
             {satz1("4061201", 1, "40643", "Die Zeilen 12 und 13 müssen gemeinsam angegeben werden.")}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

TEST(RegelnSIG, WhichLinesOfSatz1TheLegalFormAllows) {
    const Faelle fall{SATZ1};
    // Without text, because the wording of 40633 is already expected in full in the case of the
    // Organgesellschaft in the test of the derived lines.
    const std::string zeilen5und6 = satz1("4060501", 1, "40633");
    const std::string zeilen12und13 =
        satz1("4061201", 1, "40642",
              "In den Zeilen 12 und 13 dürfen nur Angaben gemacht werden, wenn es sich bei der Rechtsform um eine "
              "Körperschaft handelt, die keine Organgesellschaft ist, oder eine Mitunternehmerschaft vorliegt.");
    const std::string zeile9 = satz1("4060901", 1, "40638",
                                     "In der Zeile 9 dürfen nur Angaben gemacht werden, wenn der Gewerbebetrieb eine "
                                     "Körperschaft ist.");
    const std::string zeilen10und11 = satz1("4061001", 1, "40639",
                                            "In den Zeilen 10 und 11 dürfen nur Angaben gemacht werden, wenn der "
                                            "Gewerbebetrieb keine Körperschaft ist.");
    // Both pairs are complete and 950 is exactly 95 percent of 1000, so neither the pair rules nor
    // the amount rules can add findings. What the cases report depends on the legal form alone.
    const std::vector<std::string> zeilen = {"4060501[1,1] = 1000", "4060601[1,1] = 950", "4061201[1,1] = 1000",
                                             "4061301[1,1] = 950"};
    // Takes its argument by value because it appends the four amounts to it. An empty list gives a
    // declaration without legal form.
    auto mit = [&](std::vector<std::string> rechtsform) {
        rechtsform.insert(rechtsform.end(), zeilen.begin(), zeilen.end());
        return sig({1}, rechtsform);
    };
    const std::vector<RegelFall> faelle = {
        fall("natural person", mit({EINZELUNTERNEHMEN}), {zeilen5und6, zeilen12und13},
             {"4061201[1,1]", "4061301[1,1]", "4000501[1,1]", "4001501[1,1]"}, {zeilen12und13}),
        fall("partnership", mit({PERSONENGESELLSCHAFT}), {}),
        fall("corporation", mit({KAPITALGESELLSCHAFT}), {}),
        fall("Organgesellschaft", mit({KAPITALGESELLSCHAFT, ORGANGESELLSCHAFT}), {zeilen5und6, zeilen12und13}),
        // Without a legal form only the Organgesellschaft alternative is left.
        fall("Organgesellschaft without legal form", mit({ORGANGESELLSCHAFT}), {zeilen5und6, zeilen12und13}),
        fall("no legal form", mit({}), {}),
        fall("line 9 of a partnership", sig({1}, {PERSONENGESELLSCHAFT, "4060901[1,1] = 100"}), {zeile9},
             {"4060901[1,1]", "4000501[1,1]"}, {zeile9}),
        fall("line 9 of a corporation", sig({1}, {KAPITALGESELLSCHAFT, "4060901[1,1] = 100"}), {}),
        fall("line 9 without legal form", sig({1}, {"4060901[1,1] = 100"}), {}),
        fall("line 11 of a corporation", sig({1}, {KAPITALGESELLSCHAFT, "4061001[1,1] = 1000", "4061101[1,1] = 400"}),
             {zeilen10und11}),
        fall("line 11 of a natural person", sig({1}, {EINZELUNTERNEHMEN, "4061001[1,1] = 1000", "4061101[1,1] = 400"}),
             {}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

// --- Anwendung_nach_45_Abs1_Satz2 -----------------------------------------------

TEST(RegelnSIG, OnlyACorporationFillsSatz2) {
    const Faelle fall{SATZ2};
    // The finding belongs to instance 2, where the amount stands, although the legal form is given
    // once, in 4000501[1,1], and applies to every fund.
    const std::string nurKoerperschaft = satz2(
        "4061501", 2, "40660",
        "In den Zeilen 15 bis 22 dürfen nur Angaben gemacht werden, wenn der Gewerbebetrieb eine Körperschaft ist.");
    const std::vector<RegelFall> faelle = {
        // Reported at line 15 although only line 19 is filled.
        fall("line 19 of a partnership", sig({1, 2}, {PERSONENGESELLSCHAFT, "4061901[2,1] = 100"}), {nurKoerperschaft},
             {"4061501[2,1]", "4061901[2,1]", "4000501[1,1]"}, {nurKoerperschaft}),
        fall("line 19 without legal form", sig({1, 2}, {"4061901[2,1] = 100"}), {}),
        fall("line 19 of a corporation", sig({1, 2}, {KAPITALGESELLSCHAFT, "4061901[2,1] = 100"}), {}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

TEST(RegelnSIG, DerivedLinesOfSatz2AreTheirPercentageRoundedDown) {
    const Faelle fall{SATZ2};
    const std::string zeile16 = satz2("4061601", 1, "40662", "Der Betrag in Zeile 16 wurde falsch berechnet.");
    const std::vector<RegelFall> faelle = {
        fall("950 of 1000", sig({1}, {KAPITALGESELLSCHAFT, "4061501[1,1] = 1000", "4061601[1,1] = 950"}), {}),
        fall("950 of 1001", sig({1}, {KAPITALGESELLSCHAFT, "4061501[1,1] = 1001", "4061601[1,1] = 950"}), {}),
        fall("951 of 1001", sig({1}, {KAPITALGESELLSCHAFT, "4061501[1,1] = 1001", "4061601[1,1] = 951"}), {zeile16},
             {"4061601[1,1]", "4061501[1,1]", "4000501[1,1]"}, {zeile16}),
        // Outside the corporations the amount is not checked.
        fall("951 of 1001, a partnership",
             sig({1}, {PERSONENGESELLSCHAFT, "4061501[1,1] = 1001", "4061601[1,1] = 951"}),
             {satz2("4061501", 1, "40660")}),
        fall("951 of 1001 without legal form", sig({1}, {"4061501[1,1] = 1001", "4061601[1,1] = 951"}), {}),
        fall("line 18", sig({1}, {KAPITALGESELLSCHAFT, "4061701[1,1] = 1001", "4061801[1,1] = 601"}),
             {satz2("4061801", 1, "40664", "Der Betrag in Zeile 18 wurde falsch berechnet.")}),
        fall("line 18 right", sig({1}, {KAPITALGESELLSCHAFT, "4061701[1,1] = 1001", "4061801[1,1] = 600"}), {}),
        fall("line 22", sig({1}, {KAPITALGESELLSCHAFT, "4062101[1,1] = 1001", "4062201[1,1] = 951"}),
             {satz2("4062201", 1, "40666", "Der Betrag in Zeile 22 wurde falsch berechnet.")},
             {"4062201[1,1]", "4062101[1,1]", "4000501[1,1]"}, {satz2("4062201", 1, "40666")}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

TEST(RegelnSIG, PairedLinesOfSatz2AreGivenTogetherInEachInstance) {
    // As in Satz1, the cases leave out the legal form; with a partnership, 40660 would join each
    // of the findings.
    const Faelle fall{SATZ2};
    const std::string zeilen17und18 = "Die Zeilen 17 und 18 müssen gemeinsam angegeben werden.";
    const std::vector<RegelFall> faelle = {
        fall("16 alone", sig({1}, {"4061601[1,1] = 950"}),
             {satz2("4061501", 1, "40661", "Die Zeilen 15 und 16 müssen gemeinsam angegeben werden.")}),
        // Both halves of the pair are reported at line 18.
        fall("18 alone", sig({1}, {"4061801[1,1] = 60"}), {satz2("4061801", 1, "40663", zeilen17und18)}),
        fall("17 alone", sig({1}, {"4061701[1,1] = 100"}), {satz2("4061801", 1, "40663", zeilen17und18)}),
        fall("17 alone in 1 and 3", sig({1, 2, 3}, {"4061701[1,1] = 100", "4061701[3,1] = 100"}),
             {satz2("4061801", 1, "40663"), satz2("4061801", 3, "40663")}, {"4061801[3,1]", "4061701[3,1]"},
             {satz2("4061801", 3, "40663")}),
        fall("21 alone", sig({1}, {"4062101[1,1] = 100"}),
             {satz2("4062101", 1, "40665", "Die Zeilen 21 und 22 müssen gemeinsam angegeben werden.")}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

// --- Korrekturbetrag ------------------------------------------------------------

TEST(RegelnSIG, Line23IsTheSumOfItsAmounts) {
    const Faelle fall{KORREKTUR};
    const std::string falsch = korrektur(1, "40680", "Der Betrag in Zeile 23 wurde falsch berechnet.");
    const std::string ohneBerechnung = korrektur(
        1, "40681", "Der Betrag in Zeile 23 wurde angegeben, obwohl keines der Berechnungsfelder gefüllt ist.");
    const std::string fehlt = korrektur(
        1, "40682",
        "Der Betrag in Zeile 23 wurde nicht angegeben, obwohl mindestens eines der Berechnungsfelder gefüllt ist.");
    // The ten amounts: 4 + 6 + 8 + 9 + 11 + 13 − (16 + 18 + 19 + 22) = 210 − 40 = 170.
    const std::vector<std::string> zehn = {
        "4060401[1,1] = 10", "4060601[1,1] = 20", "4060801[1,1] = 30", "4060901[1,1] = 40", "4061101[1,1] = 50",
        "4061301[1,1] = 60", "4061601[1,1] = 5",  "4061801[1,1] = 10", "4061901[1,1] = 15", "4062201[1,1] = 10"};
    // Line 23 and the ten amounts, for a partial check.
    std::vector<std::string> alleZeilen = {"4062301[1,1]"};
    for (const std::string& z : zehn) alleZeilen.push_back(z.substr(0, z.find(' ')));
    auto mit = [&](const std::string& zeile23) {
        std::vector<std::string> z = zehn;
        if (!zeile23.empty()) z.push_back("4062301[1,1] = " + zeile23);
        z.push_back("4004005[1,1] = 1");
        return sig({1}, z);
    };
    const std::vector<RegelFall> faelle = {
        // A missing summand counts 0.
        fall("100 of line 4 alone", sig({1}, {"4060401[1,1] = 100", "4062301[1,1] = 100", "4004005[1,1] = 1"}), {}),
        fall("150 of line 4 alone", sig({1}, {"4060401[1,1] = 100", "4062301[1,1] = 150", "4004005[1,1] = 1"}),
             {falsch}, alleZeilen, {falsch}),
        fall("the ten amounts, 170", mit("170"), {}),
        fall("the ten amounts, 171", mit("171"), {falsch}),
        fall("the ten amounts, 250 (the subtracted lines added)", mit("250"), {falsch}),
        fall("the ten amounts without line 23", mit(""), {fehlt}, alleZeilen, {fehlt}),
        fall("line 23 alone", sig({1}, {"4062301[1,1] = 100", "4004005[1,1] = 1"}), {ohneBerechnung}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

TEST(RegelnSIG, TheKorrekturbetragIsCarriedOverToOHGOrElseToGewSt1A) {
    const Faelle fall{KORREKTUR};
    const std::string fehlt = korrektur(
        1, "40683",
        "Es wurde ein Korrekturbetrag nach § 45 Absatz 1 InvStG auf der Anlage SIG erklärt, es fehlt jedoch entweder "
        "eine Angabe in Zeile 40b auf dem Vordruck GewSt1A oder bei Abgabe einer Anlage ÖHG in der Zeile 21e.");
    const std::vector<std::string> instanz3 = {"4060401[3,1] = 100", "4062301[3,1] = 100"};
    auto mit = [&](std::vector<std::string> weitere) {
        weitere.insert(weitere.end(), instanz3.begin(), instanz3.end());
        return sig({1, 2, 3}, weitere);
    };
    const std::vector<RegelFall> faelle = {
        // Reported once, in instance 1, whichever instance holds line 23.
        // A partial check of line 23 runs the rule, but does not find what the
        // declaration holds beyond the occurrences it checks.
        fall("OHG without 21e", mit({"4042101[1,1] = 1000"}), {fehlt}, {"4062301[3,1]", "4042101[1,1]", "4042106[1,1]"},
             {}),
        fall("OHG with 21e", mit({"4042101[1,1] = 1000", "4042106[1,1] = 100"}), {}),
        fall("21e on the second OHG", mit({"4042101[1,1] = 1000", "4042101[2,1] = 1000", "4042106[2,1] = 100"}), {}),
        // With an OHG form line 40b does not count.
        fall("OHG without 21e, with 40b", mit({"4042101[1,1] = 1000", "4004005[1,1] = 100"}), {fehlt}),
        fall("no OHG, no 40b", mit({}), {fehlt}),
        fall("no OHG, with 40b", mit({"4004005[1,1] = 100"}), {}),
        fall("no line 23", sig({1, 2, 3}, {"4042101[1,1] = 1000"}), {}),
    };
    for (const RegelFall& f : faelle) regelfall::pruefeFall(f);
}

}  // namespace

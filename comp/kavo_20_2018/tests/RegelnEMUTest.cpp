// Rule cases of the form EMU_B, one per participant of the enterprise
// under a sub-area of its own: the participants as a whole and the details
// of each, with the sub-area each finding names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegelFall.h"

namespace {

using regelfall::pruefeFall;
using regelfall::RegelFall;

// Both paths start and end with a slash because fehler() puts the rule id straight after them,
// with nothing in between. The name and the number of participants are reported under the first,
// income, tax numbers and office under the second.
const char* const BETEILIGTER = "/EMU_B/Beteiligter/";
const char* const ANGABEN = "/EMU_B/Angaben_zu_den_Beteiligten/";

// "Fehler 4031730[3;1,1] /EMU_B/Beteiligter/EMU_40701 40701"
std::string fehler(const std::string& feld, int usb, const char* abschnitt, const std::string& regel) {
    // The number at the end is whatever follows the last underscore of the rule id. The message
    // text is left out on purpose: cases that pin the wording append it themselves, starting with
    // a space, and the others let the line end at the number.
    return "Fehler " + feld + "[" + std::to_string(usb) + ";1,1] " + abschnitt + regel + " " +
           regel.substr(regel.rfind('_') + 1);
}

// A participant with name, identification number and trade income.
std::vector<std::string> beteiligter(int usb) {
    // The index before the semicolon tells the participants apart, so beteiligter(2) starts with
    // "4031730[2;1,1] = Beteiligte 2". These three fields are enough to keep the rules on name,
    // income and tax number silent. A case that needs a defect therefore writes that participant's
    // lines by hand instead of calling this.
    const std::string u = "[" + std::to_string(usb) + ";1,1] = ";
    return {"4031730" + u + "Beteiligte " + std::to_string(usb), "4031728" + u + "65929970489", "4031710" + u + "1000"};
}

// Numbers are taken as given, in the order given, and may have gaps: beteiligte({7}) yields
// participant 7 alone, with nothing for 1 to 6.
std::vector<std::string> beteiligte(const std::vector<int>& usbs) {
    std::vector<std::string> daten;
    for (int u : usbs) {
        const std::vector<std::string> b = beteiligter(u);
        daten.insert(daten.end(), b.begin(), b.end());
    }
    return daten;
}

// Appends and never replaces: a field already in the list would then be there twice. To leave a
// field out, a case has to build the participant without it.
std::vector<std::string> mit(std::vector<std::string> daten, const std::vector<std::string>& mehr) {
    daten.insert(daten.end(), mehr.begin(), mehr.end());
    return daten;
}

// The rules whose findings a case compares. A case that passes the whole list also shows that the
// rules it does not expect stay silent, which a case naming a single rule cannot show.
const std::vector<std::string> alleRegeln = {"EMU_40701", "EMU_40702", "EMU_40703",
                                             "EMU_40705", "EMU_40706", "EMU_40709"};

// Pins the full message text, with each case watching just the rule it is about. Where two
// participants are needed, participant 1 is complete, so the finding belongs to participant 2.
// EMU_40703 has its wording checked with the 501 participants further down, since it needs that
// many to fire.
TEST(RegelnEMU, JedeRegelMitIhrerMeldung) {
    const std::vector<std::string> teilnehmer2 = {"4031730[2;1,1]", "4031727[2;1,1]", "4031728[2;1,1]",
                                                  "4030601[2;1,1]", "4031710[2;1,1]"};
    // clang-format off
    const RegelFall faelle[] = {
        {"name missing", mit(beteiligte({1}), {"4031710[2;1,1] = 500", "4031728[2;1,1] = 65929970489"}),
         {fehler("4031730", 2, BETEILIGTER, "EMU_40701") + " Wird eine Anlage EMU für einen Beteiligten erklärt, muss "
                                                           "der (Firmen-) Name des Beteiligten angegeben werden."},
         {"EMU_40701"}, teilnehmer2},
        {"one participant", beteiligte({1}),
         {fehler("4031730", 1, BETEILIGTER, "EMU_40702") +
          " Wird eine Anlage EMU für Beteiligte erklärt, müssen auch mindestens zwei Beteiligte vorhanden sein."},
         {"EMU_40702"}},
        {"trade income missing", mit(beteiligte({1}), {"4031730[2;1,1] = B", "4031728[2;1,1] = 65929970489"}),
         {fehler("4031710", 2, ANGABEN, "EMU_40705") + " Wird eine Anlage EMU für einen Beteiligten erklärt, muss "
                                                       "mindestens der Gewerbeertrag/Gewerbeverlust angegeben werden."},
         {"EMU_40705"}, teilnehmer2},
        {"no tax number, id number or office", mit(beteiligte({1}), {"4031730[2;1,1] = B", "4031710[2;1,1] = 1"}),
         {fehler("4031710", 2, ANGABEN, "EMU_40706") +
          " Wird eine Anlage EMU für einen Beteiligten erklärt, muss die Steuernummer oder die Identifikationsnummer "
          "angegeben werden, sofern diese für den Beteiligten erteilt wurde. Sind für den Beteiligten weder "
          "Steuernummer noch Identifikationsnummer vorhanden, so ist stattdessen das für den Beteiligten zuständige "
          "Finanzamt anzugeben."},
         {"EMU_40706"}, teilnehmer2},
        {"tax number and office",
         mit(beteiligte({1}),
             {"4031730[2;1,1] = B", "4031710[2;1,1] = 1", "4031727[2;1,1] = 9181081500022", "4030601[2;1,1] = 2813"}),
         {fehler("4030601", 2, ANGABEN, "EMU_40709") +
          " Für den Beteiligten wurde eine Identifikationsnummer und/oder eine Steuernummer angegeben. Angaben zum für "
          "den Beteiligten zuständigen Finanzamt sind daher nicht erforderlich und nicht vorzunehmen."},
         {"EMU_40709"}, teilnehmer2},
    };
    // clang-format on
    for (RegelFall f : faelle) {
        // a partial check of the participant's fields finds the same
        if (!f.teil.empty()) f.erwartetTeil = f.erwartet;
        // The loop copies each case because the table is const and erwartetTeil has just been
        // filled in. The case with one participant lists no fields for a partial check, so its
        // erwartetTeil stays as the table left it.
        pruefeFall(f);
    }
}

// Each participant is judged alone. Of 5, 9 and 12, participant 9 has a name and an id number but
// no income, giving EMU_40705; participant 12 has only an income, giving EMU_40701 and EMU_40706.
// An office can stand in for the tax numbers, so it silences EMU_40706, but beside an id number it
// sets off EMU_40709. Another amount such as 4031745 makes the participant count as declared, yet
// does not replace the income.
TEST(RegelnEMU, Beteiligte) {
    // clang-format off
    std::vector<RegelFall> faelle = {
        {"no participant", {"4000101[1,1] = Muster KG"}, {}, alleRegeln},
        {"two participants", beteiligte({1, 2}), {}, alleRegeln},
        // the sub-areas as the input numbers them, not 1..n
        {"participants 1 and 3, 3 without name",
         mit(beteiligte({1}), {"4031728[3;1,1] = 65929970489", "4031710[3;1,1] = 1"}),
         {fehler("4031730", 3, BETEILIGTER, "EMU_40701")}, alleRegeln},
        {"participants 5, 9 and 12, 9 and 12 lacking",
         mit(beteiligte({5}), {"4031730[9;1,1] = Neun", "4031728[9;1,1] = 65929970489", "4031710[12;1,1] = 1"}),
         {fehler("4031730", 12, BETEILIGTER, "EMU_40701"), fehler("4031710", 9, ANGABEN, "EMU_40705"),
          fehler("4031710", 12, ANGABEN, "EMU_40706")},
         alleRegeln},
        {"a tax office and another amount", mit(beteiligte({1}), {"4030601[2;1,1] = 2813", "4031745[2;1,1] = 5"}),
         {fehler("4031730", 2, BETEILIGTER, "EMU_40701"), fehler("4031710", 2, ANGABEN, "EMU_40705")}, alleRegeln},
        {"nothing but another amount", mit(beteiligte({1}), {"4031745[2;1,1] = 5"}),
         {fehler("4031730", 2, BETEILIGTER, "EMU_40701"), fehler("4031710", 2, ANGABEN, "EMU_40705"),
          fehler("4031710", 2, ANGABEN, "EMU_40706")},
         alleRegeln},
        {"id number and office", mit(beteiligte({1, 2}), {"4030601[2;1,1] = 2813"}),
         {fehler("4030601", 2, ANGABEN, "EMU_40709")}, alleRegeln},
        {"office alone", mit(beteiligte({1}), {"4031730[2;1,1] = B", "4031710[2;1,1] = 1", "4030601[2;1,1] = 2813"}),
         {}, alleRegeln},
        {"tax number alone",
         mit(beteiligte({1}), {"4031730[2;1,1] = B", "4031710[2;1,1] = 1", "4031727[2;1,1] = 9181081500022"}), {},
         alleRegeln},
        // a single participant: the rule fixed at the first sub-area names
        // the run's own number 1, whatever number the input gave
        {"one participant under 7", beteiligte({7}), {fehler("4031730", 1, BETEILIGTER, "EMU_40702")}, alleRegeln},
        // the number of participants is not judged in a partial check
        {"one participant, partial check", beteiligte({1}), {fehler("4031730", 1, BETEILIGTER, "EMU_40702")},
         alleRegeln, {"4031730[1;1,1]", "4031728[1;1,1]", "4031710[1;1,1]"}, {}},
        // the partial check of a participant's field judges that participant
        {"partial check of participant 3",
         mit(beteiligte({1}), {"4031710[2;1,1] = 1", "4031728[2;1,1] = 65929970489", "4031710[3;1,1] = 1",
                               "4031728[3;1,1] = 65929970489"}),
         {fehler("4031730", 2, BETEILIGTER, "EMU_40701"), fehler("4031730", 3, BETEILIGTER, "EMU_40701")}, alleRegeln,
         {"4031730[3;1,1]", "4031710[3;1,1]"}, {fehler("4031730", 3, BETEILIGTER, "EMU_40701")}},
    };
    // clang-format on
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// More than 500 participants: one finding per participant, each on its own
// name field; 500 are allowed.
TEST(RegelnEMU, HoechstensFuenfhundertBeteiligte) {
    const std::string text = " Es kann für maximal 500 Beteiligte eine Anlage EMU erklärt werden.";
    std::vector<int> usbs;
    // Exactly at the limit, where no rule may fire.
    for (int u = 1; u <= 500; ++u) usbs.push_back(u);
    pruefeFall({"500 participants", beteiligte(usbs), {}, alleRegeln});

    // One more participant tips the rule for all of them: 501 findings are expected, not a single
    // one for the participant in excess.
    usbs.push_back(501);
    std::vector<std::string> erwartet;
    for (int u : usbs) erwartet.push_back(fehler("4031730", u, BETEILIGTER, "EMU_40703") + text);
    pruefeFall({"501 participants", beteiligte(usbs), erwartet, alleRegeln});

    // numbered from 1001 on, the findings name the input's numbers
    std::vector<int> verschoben;
    // Still holds the findings for 1 to 501, which would not match the shifted numbers 1001 to
    // 1501.
    erwartet.clear();
    for (int u : usbs) {
        verschoben.push_back(u + 1000);
        erwartet.push_back(fehler("4031730", u + 1000, BETEILIGTER, "EMU_40703"));
    }
    pruefeFall({"501 participants from 1001", beteiligte(verschoben), erwartet, {"EMU_40703"}});
}

}  // namespace

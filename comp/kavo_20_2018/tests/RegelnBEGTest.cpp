// Rule cases of the form BEG (one instance per participation in a
// corporation): general information and distributions, the information for
// corporations (lines 12 to 20) and for sole proprietorships, partnerships
// and controlled companies (lines 21 to 28), each with its exact findings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegelFall.h"

namespace {

using regelfall::pruefeFall;
using regelfall::RegelFall;

// The section paths end in a slash because befund joins the path and the rule id without a
// separator. Leaving the slash out would give "/BEG/Allgemeine_AngabenBEG_40920", which matches no
// finding.
const char* const ALLGEMEIN = "/BEG/Allgemeine_Angaben/";
const char* const AUSSCHUETTUNG = "/BEG/Angaben_zur_Ausschuettung/";
const char* const KOERPERSCHAFTEN = "/BEG/Angaben_fuer_Koerperschaften/";
const char* const EINZELUNTERNEHMEN = "/BEG/Angaben_fuer_Einzelunternehmen/";

// Legal forms of the main form by their group, and the controlled-company mark.
const char* const KAPITALGESELLSCHAFT = "4000501[1,1] = 31";
const char* const EINZELGEWERBE = "4000501[1,1] = 12";
const char* const PERSONENGESELLSCHAFT = "4000501[1,1] = 20";
const char* const AUSL_PERSONENGESELLSCHAFT = "4000501[1,1] = 92";
const char* const ORGANGESELLSCHAFT = "4001501[1,1] = X";

// The finding line of a rule without its text; the rule number is the last
// part of the rule id.
std::string befund(const char* art, const std::string& vorkommen, const char* abschnitt, const std::string& regel) {
    // For BEG_40921 at 4050201[3,1] this gives "Fehler 4050201[3,1]
    // /BEG/Allgemeine_Angaben/BEG_40921 40921". The number is what follows the last underscore; an
    // id without an underscore would be repeated whole, because npos + 1 wraps to 0. The message
    // text is left out, and JedeRegelMitIhrerMeldung appends it after one more space.
    return std::string(art) + " " + vorkommen + " " + abschnitt + regel + " " + regel.substr(regel.rfind('_') + 1);
}

// Shorthand for the usual kind of finding. BEG_40922 is expected as a "Hinweis" and therefore has
// to go through befund directly; using this helper for it would produce a line with the wrong
// first word.
std::string fehler(const std::string& vorkommen, const char* abschnitt, const std::string& regel) {
    return befund("Fehler", vorkommen, abschnitt, regel);
}

// The first parameter is taken by value, so the named base data of a test stays unchanged and can
// serve many cases. The additions are appended and replace nothing: a field already in the base
// would then be in the data twice, so the cases add fields that their base does not contain.
std::vector<std::string> mit(std::vector<std::string> daten, const std::vector<std::string>& mehr) {
    daten.insert(daten.end(), mehr.begin(), mehr.end());
    return daten;
}

// Runs the cases in the order they are written. A case holds a name, the field values, the
// expected findings in order and the rules to judge; two optional lists follow, the occurrences
// named for a partial check and the findings expected from it.
void pruefeAlle(const std::vector<RegelFall>& faelle) {
    for (const RegelFall& f : faelle) pruefeFall(f);
}

// Every field of participation 1 that a rule reads, and the main form's
// fields read with it.
const std::vector<std::string> ganzeBeteiligung = {
    "4050101[1,1]", "4050201[1,1]", "4050401[1,1]", "4050402[1,1]", "4050503[1,1]", "4050601[1,1]", "4050701[1,1]",
    "4050801[1,1]", "4050901[1,1]", "4051001[1,1]", "4051101[1,1]", "4051201[1,1]", "4051301[1,1]", "4051401[1,1]",
    "4051501[1,1]", "4051601[1,1]", "4051701[1,1]", "4051801[1,1]", "4051901[1,1]", "4052001[1,1]", "4052101[1,1]",
    "4052102[1,1]", "4052201[1,1]", "4052301[1,1]", "4052401[1,1]", "4052501[1,1]", "4052601[1,1]", "4052701[1,1]",
    "4052801[1,1]", "4000501[1,1]", "4001501[1,1]", "4006104[1,1]", "4006201[1,1]", "4006301[1,1]"};

// Every rule fires once, at instance 1, with its message.
TEST(RegelnBEG, JedeRegelMitIhrerMeldung) {
    // One row for each rule, holding what differs between rules. The loop below builds the
    // complete expected line from it, so that the long message texts are checked in this one test
    // and the other tests can compare findings without them.
    struct Fall {
        // The id serves three purposes: it is part of the expected line, it supplies the number at
        // the end of that line, and it is the single rule the case asks for. The last point
        // matters because one set of data can break several rules: 4051301 = 100 alone is the data
        // of both BEG_40952 and BEG_40968.
        const char* regel;
        const char* abschnitt;
        // Each entry reads "field[instance,1] = value", with a comma as the decimal sign, as in
        // 33,33. Fields that are not listed are absent, and many rules are triggered by exactly
        // that. Main form fields such as 4000501 stand at [1,1] and are read together with any
        // participation instance.
        std::vector<std::string> daten;
        const char* vorkommen;
        // The full message, compared literally. Adjacent literals are joined by the compiler
        // without a space, so each piece that continues a sentence has to end in its own blank,
        // and irregular spacing such as "1, 2 , 9" in BEG_40944 belongs to the expected text.
        const char* text;
    };
    // clang-format off
    const Fall faelle[] = {
        {"BEG_40920", ALLGEMEIN, {"4050201[1,1] = Alpha AG", "4050201[2,1] = Beta AG", "4050201[4,1] = Delta AG"},
         "4050201[1,1]", "Die Anlage BEG wurde nicht fortlaufend durchnummeriert."},
        {"BEG_40921", ALLGEMEIN, {"4050601[1,1] = 100"}, "4050201[1,1]",
         "Die Bezeichnung der Körperschaft muss angegeben werden."},
        {"BEG_40922", ALLGEMEIN, {"4050201[1,1] = Alpha AG"}, "4050101[1,1]",
         "Bei den allgemeinen Angaben zur Körperschaft, an der die Beteiligung besteht, geben Sie bitte sowohl bei "
         "inländischen als auch bei ausländischen Körperschaften die Steuernummer an, sofern der Körperschaft eine "
         "Steuernummer zugeteilt wurde. Sofern es sich um eine ausländische Körperschaft handelt ist der "
         "Ansässigkeitsstaat anzugeben."},
        {"BEG_40923", ALLGEMEIN, {"4050402[1,1] = a"}, "4050401[1,1]",
         "Die Angabe eines Hausnummerzusatzes ist nur möglich, wenn auch eine Hausnummer angegeben wurde."},
        {"BEG_40924", ALLGEMEIN, {"4050503[1,1] = Deutschland"}, "4050503[1,1]",
         "Die Angabe des Ansässigkeitsstaats ist nur für ausländische Körperschaften zulässig."},
        {"BEG_40755", AUSSCHUETTUNG, {"4000501[1,1] = 31", "4051001[1,1] = 50", "4051101[1,1] = 50"}, "4051001[1,1]",
         "Die Zeilen 10 und 11 (Beteiligung wird im Sonderbetriebsvermögen gehalten) dürfen nur eingegeben werden, "
         "wenn es sich bei der Rechtsform um eine Personengesellschaft handelt. Im vorliegenden Fall liegt keine "
         "Personengesellschaft vor."},
        {"BEG_40931", AUSSCHUETTUNG, {"4051001[1,1] = 33,33", "4051101[1,1] = 66,66"}, "4051101[1,1]",
         "Der Prozentsatz in Zeile 11 wurde falsch berechnet."},
        {"BEG_40932", AUSSCHUETTUNG, {"4051001[1,1] = 50"}, "4051101[1,1]",
         "Die Zeilen 10 und 11 sind stets gemeinsam anzugeben."},
        {"BEG_40933", AUSSCHUETTUNG, {"4050201[1,1] = Alpha AG"}, "4050601[1,1]",
         "Der Gesamtbetrag der im Wirtschaftsjahr erhaltenen Bezüge im Sinne des § 20 Absatz 1 Nummer 1, 2, 9 und 10 "
         "Buchstabe a EStG aus dieser Beteiligung muss angegeben werden."},
        {"BEG_40940", KOERPERSCHAFTEN, {"4051501[1,1] = 95"}, "4051501[1,1]",
         "Die Angabe des Betrags in Zeile 15 erfordert eine Angabe des Betrags in Zeile 12."},
        {"BEG_40941", KOERPERSCHAFTEN, {"4050701[1,1] = 1", "4051501[1,1] = 95"}, "4051501[1,1]",
         "Die gleichzeitige Angabe der Zeile 7 und des Hinzurechnungsbetrags nach § 8 Nummer 5 GewStG in Zeile 15 ist "
         "nicht zulässig."},
        {"BEG_40943", KOERPERSCHAFTEN, {"4051201[1,1] = 1000", "4006201[1,1] = 50"}, "4051301[1,1]",
         "Es wurden der Gesamtbetrag der im Wirtschaftsjahr erhaltenen Bezüge im Sinne des § 20 Absatz 1 Nummer 1, 2, "
         "9 und 10 Buchstabe a EStG aus dieser Beteiligung in Zeile 12 der Anlage BEG sowie der Anteil der an der "
         "Organgesellschaft unmittelbar oder mittelbar über Mitunternehmerschaften beteiligten Körperschaften in Zeile "
         "62 des Vordrucks GewSt1A erklärt; eine Angabe der steuerfreien Bezüge nach § 8b Absatz 1 und 4 KStG "
         "beziehungsweise nach § 3 Nummer 41 Buchstabe a EStG oder nach DBA in Zeile 13 der Anlage BEG fehlt jedoch."},
        {"BEG_40944", KOERPERSCHAFTEN, {"4050601[1,1] = 1000", "4051201[1,1] = 400"}, "4051401[1,1]",
         "Es wurden der Gesamtbetrag der im Wirtschaftsjahr erhaltenen Bezüge im Sinne des § 20 Absatz 1 Nummer 1, 2 , "
         "9 und 10 Buchstabe a EStG aus dieser Beteiligung in Zeile 6 und Bezüge, die die Voraussetzung der "
         "Steuerbefreiung nach § 8b Absatz 1 in Verbindung mit § 8b Absatz 4 KStG beziehungsweise nach § 3 Nummer 41 "
         "Buchstabe a EStG oder nach DBA erfüllen, in Zeile 12 erklärt; eine Angabe der Bezüge, die die "
         "Voraussetzungen der Steuerbefreiung nach § 8b Absatz 1 in Verbindung mit § 8b Absatz 4 KStG beziehungsweise "
         "nach § 3 Nummer 41 Buchstabe a EStG oder nach DBA nicht erfüllen, in Zeile 14 fehlt jedoch."},
        {"BEG_40945", KOERPERSCHAFTEN, {"4051201[1,1] = 400"}, "4051501[1,1]",
         "Es wurden Bezüge, die die Voraussetzungen der Steuerbefreiung nach § 8b Absatz 1 in Verbindung mit Absatz 4 "
         "KStG beziehungsweise nach § 3 Nummer 41 Buchstabe a EStG oder nach DBA erfüllen, in Zeile 12 erklärt und "
         "kein Eintrag in Zeile 7 vorgenommen; eine Angabe des Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG (soweit "
         "auf Körperschaften entfallend) in Zeile 15 fehlt jedoch."},
        {"BEG_40950", KOERPERSCHAFTEN, {"4000501[1,1] = 12", "4051601[1,1] = 100"}, "4051201[1,1]",
         "In den Zeilen 12 bis 20 dürfen nur Angaben gemacht werden, wenn der Gewerbebetrieb eine Körperschaft ist "
         "oder eine Mitunternehmerschaft besteht."},
        {"BEG_40951", KOERPERSCHAFTEN, {"4050601[1,1] = 100", "4051201[1,1] = 101"}, "4051201[1,1]",
         "Der Betrag in Zeile 12 darf nicht größer als der Betrag in Zeile 6 sein."},
        {"BEG_40952", KOERPERSCHAFTEN, {"4051301[1,1] = 100"}, "4051301[1,1]",
         "Der Betrag in Zeile 13 darf nur erklärt werden, wenn das Unternehmen eine Organgesellschaft ist."},
        {"BEG_40953", KOERPERSCHAFTEN,
         {"4000501[1,1] = 31", "4050601[1,1] = 1000", "4051201[1,1] = 400", "4051401[1,1] = 601"}, "4051401[1,1]",
         "Der Betrag in Zeile 14 muss dem Betrag in Zeile 6 abzüglich dem Betrag in Zeile 12 entsprechen."},
        {"BEG_40954", KOERPERSCHAFTEN, {"4000501[1,1] = 31", "4051201[1,1] = 1001", "4051501[1,1] = 951"},
         "4051501[1,1]",
         "Der Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG, soweit auf Körperschaften entfallend, in Zeile 15 wurde "
         "falsch berechnet."},
        {"BEG_40967", KOERPERSCHAFTEN,
         {"4001501[1,1] = X", "4051201[1,1] = 1000", "4006201[1,1] = 33,33", "4051301[1,1] = 333"}, "4051301[1,1]",
         "Die steuerfreien Bezüge nach § 8b Absatz 1 und 4 KStG beziehungsweise nach § 3 Nummer 41 Buchstabe a EStG "
         "oder nach DBA in Zeile 13 wurden falsch berechnet."},
        {"BEG_40968", KOERPERSCHAFTEN, {"4051301[1,1] = 100"}, "4051301[1,1]",
         "Die Angabe des Betrags in Zeile 13 erfordert eine Angabe des Betrags in Zeile 12 sowie den Anteil der an der "
         "Organgesellschaft unmittelbar oder mittelbar über Mitunternehmerschaften beteiligten Körperschaften in Zeile "
         "62 des Vordrucks GewSt1A."},
        {"BEG_40969", KOERPERSCHAFTEN, {"4051401[1,1] = 100"}, "4051401[1,1]",
         "Die Angabe des Betrags in Zeile 14 erfordert eine Angabe der Beträge in Zeile 6 und in Zeile 12."},
        {"BEG_40750", KOERPERSCHAFTEN, {"4051701[1,1] = 100"}, "4052001[1,1]",
         "Es wurden mit der Beteiligung im unmittelbarem Zusammenhang stehende Aufwendungen im Sinne des § 8 Nummer 1 "
         "GewStG in Zeile 17 erklärt; eine Kürzung des Hinzurechnungsbetrages nach § 8 Nummer 1 GewStG aufgrund des § "
         "9 Nummer 2a Satz 3 zweiter Halbsatz GewStG, § 9 Nummer 7 Satz 2 beziehungsweise § 9 Nummer 8 Satz 2 GewStG "
         "in Zeile 20 fehlt jedoch."},
        {"BEG_40946", KOERPERSCHAFTEN, {"4050701[1,1] = 1", "4051401[1,1] = 600"}, "4051601[1,1]",
         "Es wurden Bezüge, die die Voraussetzungen der Steuerbefreiung nach § 8b Absatz 1 in Verbindung mit Absatz 4 "
         "KStG beziehungsweise nach § 3 Nummer 41 Buchstabe a EStG oder nach DBA nicht erfüllen, in Zeile 14 erklärt "
         "und ein Eintrag in 7 angegeben; die Angabe eines Ausgangsbetrages für eine Kürzung nach § 9 Nummer 2a, 7 "
         "oder 8 GewStG in Zeile 16 wurde jedoch nicht angegeben."},
        {"BEG_40947", KOERPERSCHAFTEN, {"4050801[1,1] = 300", "4051601[1,1] = 200"}, "4051701[1,1]",
         "Es wurde ein Ausgangsbetrag für eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG in Zeile 16 sowie mit der "
         "Beteiligung in unmittelbarem Zusammenhang stehende Aufwendungen im Sinne des § 8 Nummer 1 GewStG in Zeile 8 "
         "erklärt; eine Angabe der Aufwendungen im Sinne des § 8 Nummer 1 GewStG, die in unmittelbarem Zusammenhang "
         "mit dem Ausgangsbetrag für eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG stehen, in Zeile 17 fehlt "
         "jedoch."},
        {"BEG_40948", KOERPERSCHAFTEN, {"4050901[1,1] = 300", "4051601[1,1] = 200"}, "4051801[1,1]",
         "Es wurde ein Ausgangsbetrag für eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG in Zeile 16 sowie mit der "
         "Beteiligung in unmittelbarem Zusammenhang stehende andere Aufwendungen in Zeile 9 erklärt; eine Angabe der "
         "anderen Aufwendungen, die in unmittelbarem Zusammenhang mit dem Ausgangsbetrag für eine Kürzung nach § 9 "
         "Nummer 2a, 7 und 8 GewStG stehen, in Zeile 18 fehlt jedoch."},
        {"BEG_40949", KOERPERSCHAFTEN, {"4051601[1,1] = 200"}, "4051901[1,1]",
         "Es wurde ein Ausgangsbetrag für eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG in Zeile 16 erklärt; eine "
         "Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG in Zeile 19 fehlt jedoch."},
        {"BEG_40955", KOERPERSCHAFTEN, {"4051601[1,1] = 200"}, "4051601[1,1]",
         "Der Betrag in Zeile 16 darf nur angegeben werden, wenn auch die Zeilen 7 und 14 angegeben wurden."},
        {"BEG_40956", KOERPERSCHAFTEN,
         {"4000501[1,1] = 31", "4050701[1,1] = 1", "4051401[1,1] = 600", "4051601[1,1] = 601"}, "4051601[1,1]",
         "Der Betrag in Zeile 16 muss identisch mit dem Betrag in Zeile 14 sein."},
        {"BEG_40957", KOERPERSCHAFTEN, {"4051901[1,1] = 200"}, "4051601[1,1]",
         "Der Betrag in Zeile 19 darf nur angegeben werden, wenn auch die Zeile 16 angegeben wurde."},
        {"BEG_40958", KOERPERSCHAFTEN,
         {"4000501[1,1] = 31", "4050801[1,1] = 300", "4051601[1,1] = 200", "4051701[1,1] = 150"}, "4051701[1,1]",
         "Der Betrag in Zeile 17 ergibt sich aus Betrag laut Zeile 8, höchstens jedoch Betrag laut Zeile 16. Der "
         "Betrag in Zeile 17 wurde in falscher Höhe angegeben."},
        {"BEG_40959", KOERPERSCHAFTEN,
         {"4000501[1,1] = 31", "4050901[1,1] = 500", "4051601[1,1] = 400", "4051701[1,1] = 150", "4051801[1,1] = 251"},
         "4051801[1,1]",
         "Der Betrag in Zeile 18 ergibt sich aus Betrag laut Zeile 9, höchstens jedoch Betrag laut Zeile 16 abzüglich "
         "Betrag laut Zeile 17. Der Betrag in Zeile 18 wurde in falscher Höhe angegeben."},
        {"BEG_40961", KOERPERSCHAFTEN, {"4052001[1,1] = 34"}, "4052001[1,1]",
         "Der Betrag in Zeile 20 darf nur angegeben werden, wenn der Betrag in Zeile 17 angegeben wurde."},
        {"BEG_40963", KOERPERSCHAFTEN, {"4051701[1,1] = 100"}, "4051701[1,1]",
         "Der Betrag in Zeile 17 darf nur angegeben werden, wenn auch die Zeilen 8 und 16 angegeben wurden."},
        {"BEG_40964", KOERPERSCHAFTEN, {"4051801[1,1] = 100"}, "4051801[1,1]",
         "Der Betrag in Zeile 18 darf nur angegeben werden, wenn auch die Zeilen 9 und 16 angegeben wurden."},
        {"BEG_40965", KOERPERSCHAFTEN, {"4000501[1,1] = 31", "4051601[1,1] = 1000", "4051901[1,1] = 849"},
         "4051901[1,1]",
         "Die in Zeile 19 angegebene Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG, soweit auf Körperschaften entfallend, "
         "wurde falsch berechnet."},
        {"BEG_40966", KOERPERSCHAFTEN, {"4000501[1,1] = 31", "4051701[1,1] = 100", "4052001[1,1] = 99"}, "4052001[1,1]",
         "Die in Zeile 20 angegebene Kürzung des Hinzurechnungsbetrages nach § 8 Nummer 1 GewStG aufgrund des § 9 "
         "Nummer 2a Satz 3 zweiter Halbsatz GewStG, § 9 Nummer 7 Satz 2 beziehungsweise § 9 Nummer 8 Satz 2 GewStG, "
         "soweit auf Körperschaften entfallend, wurde falsch berechnet."},
        {"BEG_40970", EINZELUNTERNEHMEN, {"4000501[1,1] = 31", "4052201[1,1] = 100"}, "4052101[1,1]",
         "In den Zeilen 21 bis 28 dürfen nur Angaben gemacht werden, wenn es sich bei der Rechtsform um ein "
         "Einzelunternehmen oder eine Mitunternehmerschaft oder eine Organgesellschaft handelt."},
        {"BEG_40971", EINZELUNTERNEHMEN, {"4052101[1,1] = 500"}, "4052101[1,1]",
         "Der Betrag in Zeile 21 darf nicht größer als der Betrag in Zeile 6 sein."},
        {"BEG_40972", EINZELUNTERNEHMEN, {"4000501[1,1] = 12", "4052101[1,1] = 1001", "4052201[1,1] = 1000"},
         "4052201[1,1]", "Der Betrag in Zeile 22 wurde falsch berechnet."},
        {"BEG_40973", EINZELUNTERNEHMEN, {"4000501[1,1] = 12", "4052101[1,1] = 1000", "4052301[1,1] = 401"},
         "4052301[1,1]",
         "Der in Zeile 23 angegebene Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG, soweit auf natürliche Personen "
         "entfallend, wurde falsch berechnet."},
        {"BEG_40985", EINZELUNTERNEHMEN, {"4050701[1,1] = 1", "4052301[1,1] = 100"}, "4052301[1,1]",
         "Die gleichzeitige Angabe der Zeile 7 und des Hinzurechnungsbetrags nach § 8 Nummer 5 GewStG in Zeile 23 ist "
         "nicht zulässig."},
        {"BEG_40986", EINZELUNTERNEHMEN, {"4050701[1,1] = 4", "4052101[1,1] = 100"}, "4052101[1,1]",
         "Der Betrag in Zeile 21 darf nicht angegeben werden, wenn in Zeile 7 der Wert 4 angegeben wird."},
        {"BEG_40987", EINZELUNTERNEHMEN,
         {"4001501[1,1] = X", "4050601[1,1] = 1001", "4050701[1,1] = 4", "4051101[1,1] = 50", "4052102[1,1] = 500"},
         "4052102[1,1]", "Der Betrag in Zeile 21a wurde falsch berechnet."},
        {"BEG_40988", EINZELUNTERNEHMEN, {"4052102[1,1] = 100"}, "4052102[1,1]",
         "Der Betrag in Zeile 21a der Anlage BEG darf nur angegeben werden, wenn der Betrag in Zeile 6 der Anlage BEG "
         "angegeben wird, es sich um eine Organgesellschaft mit einem entsprechenden Anteil in Zeile 63 des Vordrucks "
         "GewSt1A handelt und in Zeile 7 der Anlage BEG der Wert 4 eingetragen ist."},
        {"BEG_40989", EINZELUNTERNEHMEN, {"4052201[1,1] = 100"}, "4052201[1,1]",
         "Der Betrag in Zeile 22 darf nur angegeben werden, wenn der Betrag in Zeile 21 angegeben wird."},
        {"BEG_40990", EINZELUNTERNEHMEN, {"4052301[1,1] = 100"}, "4052301[1,1]",
         "Der Betrag in Zeile 23 darf nur angegeben werden, wenn der Betrag in Zeile 21 angegeben wird."},
        {"BEG_40997", EINZELUNTERNEHMEN,
         {"4001501[1,1] = X", "4006301[1,1] = 50", "4050601[1,1] = 1000", "4050701[1,1] = 4"}, "4052102[1,1]",
         "Es wurde ein Gesamtbetrag der im Wirtschaftsjahr erhaltenen Bezüge im Sinne des § 20 Absatz 1 Nummer 1, 2, 9 "
         "und 10 Buchstabe a EStG aus dieser Beteiligung in Zeile 6 der Anlage BEG angegeben, ein Anteil der an der "
         "Mitunternehmerschaft oder der Organgesellschaft unmittelbar oder mittelbar über andere "
         "Mitunternehmerschaften beteiligten natürlichen Personen in Zeile 63 des Vordrucks GewSt1A erklärt, die "
         "Voraussetzungen der Steuerbefreiung nach § 3 Nummer 41 Buchstabe a EStG liegen vor und es liegt eine "
         "Organgesellschaft vor. Eine Angabe der steuerfreien Bezüge nach § 3 Nummer 41 Buchstabe a EStG in Zeile 21a "
         "der Anlage BEG fehlt jedoch."},
        {"BEG_40998", EINZELUNTERNEHMEN, {"4052101[1,1] = 100"}, "4052201[1,1]",
         "Es wurden Bezüge, die die Voraussetzungen der Steuerbefreiung nach § 3 Nummer 40 EStG erfüllen, in Zeile 21 "
         "erklärt; eine Angabe der Bezüge nach § 3 Nummer 40 EStG gekürzt um Betriebsausgaben nach § 3c Absatz 2 EStG "
         "vor Anwendung des Teileinkünfteverfahrens in Zeile 22 fehlt jedoch."},
        {"BEG_40999", EINZELUNTERNEHMEN, {"4052101[1,1] = 100"}, "4052301[1,1]",
         "Es wurden Bezüge, die die Voraussetzungen der Steuerbefreiung nach § 3 Nummer 40 EStG erfüllen, in Zeile 21 "
         "erklärt und es wurde in Zeile 7 kein Eintrag vorgenommen; ein Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG "
         "in Zeile 23 wurde jedoch nicht angegeben."},
        {"BEG_40751", EINZELUNTERNEHMEN, {"4050801[1,1] = 100", "4052401[1,1] = 1000"}, "4052501[1,1]",
         "Es wurde ein Ausgangsbetrag für eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG in Zeile 24 sowie mit der "
         "Beteiligung in unmittelbarem Zusammenhang stehende Aufwendungen im Sinne des § 8 Nummer 1 GewStG in Zeile 8 "
         "erklärt; eine Angabe der Aufwendungen im Sinne des § 8 Nummer 1 GewStG, die in unmittelbarem Zusammenhang "
         "mit dem Ausgangsbetrag für eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG stehen, in Zeile 25 fehlt "
         "jedoch."},
        {"BEG_40752", EINZELUNTERNEHMEN, {"4050901[1,1] = 100", "4052401[1,1] = 1000"}, "4052601[1,1]",
         "Es wurde ein Ausgangsbetrag für eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG in Zeile 24 sowie mit der "
         "Beteiligung in unmittelbarem Zusammenhang stehende andere Aufwendungen in Zeile 9 erklärt; eine Angabe der "
         "anderen Aufwendungen, die in unmittelbarem Zusammenhang mit dem Ausgangsbetrag für eine Kürzung nach § 9 "
         "Nummer 2a, 7 und 8 GewStG stehen, in Zeile 26 fehlt jedoch."},
        {"BEG_40753", EINZELUNTERNEHMEN, {"4052401[1,1] = 1000"}, "4052701[1,1]",
         "Es wurde ein Ausgangsbetrag für eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG in Zeile 24 erklärt; eine "
         "Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG in Zeile 27 fehlt jedoch."},
        {"BEG_40754", EINZELUNTERNEHMEN, {"4052501[1,1] = 100"}, "4052801[1,1]",
         "Es wurden mit der Beteiligung in unmittelbarem Zusammenhang stehende Aufwendungen im Sinne des § 8 Nummer 1 "
         "GewStG in Zeile 25 erklärt; eine Kürzung des Hinzurechnungsbetrages nach § 8 Nummer 1 GewStG aufgrund des § "
         "9 Nummer 2a Satz 3 zweiter Halbsatz GewStG, § 9 Nummer 7 Satz 2 beziehungsweise § 9 Nummer 8 Satz 2 GewStG "
         "in Zeile 28 fehlt jedoch."},
        {"BEG_40974", EINZELUNTERNEHMEN, {"4052401[1,1] = 1000"}, "4052401[1,1]",
         "Der Betrag in Zeile 24 darf nur angegeben werden, wenn auch die Zeilen 6 und 7 angegeben wurden."},
        {"BEG_40975", EINZELUNTERNEHMEN,
         {"4000501[1,1] = 12", "4050601[1,1] = 1000", "4050701[1,1] = 1", "4052401[1,1] = 999"}, "4052401[1,1]",
         "Der Betrag in Zeile 24 muss identisch mit dem Betrag in Zeile 6 sein."},
        {"BEG_40976", EINZELUNTERNEHMEN, {"4000501[1,1] = 12", "4050601[1,1] = 1000", "4050701[1,1] = 1"},
         "4052401[1,1]",
         "Es wurden ein Gesamtbetrag der im Wirtschaftsjahr erhaltenen Bezüge im Sinne des § 20 Absatz 1 Nummer 1, 2, "
         "9 und 10 Buchstabe a EStG aus dieser Beteiligung in Zeile 6 sowie ein Eintrag in Zeile 7 angegeben; die "
         "Angabe eines Ausgangsbetrages für eine Kürzung nach § 9 Nummer 2a, 7 oder 8 GewStG in Zeile 24 wurde jedoch "
         "nicht angegeben."},
        {"BEG_40977", EINZELUNTERNEHMEN,
         {"4000501[1,1] = 12", "4050801[1,1] = 300", "4052401[1,1] = 200", "4052501[1,1] = 250"}, "4052501[1,1]",
         "Der Betrag in Zeile 25 ergibt sich aus Betrag laut Zeile 8, höchstens jedoch Betrag laut Zeile 24. Der "
         "Betrag in Zeile 25 wurde in falscher Höhe angegeben."},
        {"BEG_40978", EINZELUNTERNEHMEN, {"4052701[1,1] = 100"}, "4052401[1,1]",
         "Der Betrag in Zeile 27 darf nur angegeben werden, wenn auch die Zeile 24 angegeben wurde."},
        {"BEG_40979", EINZELUNTERNEHMEN, {"4052601[1,1] = 100"}, "4052601[1,1]",
         "Der Betrag in Zeile 26 darf nur angegeben werden, wenn auch die Zeilen 9 und 24 angegeben wurden."},
        {"BEG_40980", EINZELUNTERNEHMEN,
         {"4000501[1,1] = 12", "4050901[1,1] = 500", "4052401[1,1] = 1000", "4052501[1,1] = 700", "4052601[1,1] = 301"},
         "4052601[1,1]",
         "Der Betrag in Zeile 26 ergibt sich aus Betrag laut Zeile 9, höchstens jedoch Betrag laut Zeile 24 abzüglich "
         "Betrag laut Zeile 25. Der Betrag in Zeile 26 wurde in falscher Höhe angegeben."},
        {"BEG_40982", EINZELUNTERNEHMEN, {"4052801[1,1] = 100"}, "4052501[1,1]",
         "Der Betrag in Zeile 28 darf nur angegeben werden, wenn der Betrag in Zeile 25 angegeben wurde."},
        {"BEG_40983", EINZELUNTERNEHMEN,
         {"4000501[1,1] = 12", "4052401[1,1] = 1001", "4051101[1,1] = 50", "4052701[1,1] = 500"}, "4052701[1,1]",
         "Die in Zeile 27 angegebene Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG, soweit auf natürliche Personen "
         "entfallend, wurde falsch berechnet."},
        {"BEG_40984", EINZELUNTERNEHMEN,
         {"4000501[1,1] = 12", "4052501[1,1] = 333", "4006301[1,1] = 33,3", "4052801[1,1] = 110"}, "4052801[1,1]",
         "Die Kürzung des Hinzurechnungsbetrages nach § 8 Nummer 1 GewStG aufgrund des § 9 Nummer 2a Satz 3 zweiter "
         "Halbsatz GewStG, § 9 Nummer 7 Satz 2 beziehungsweise § 9 Nummer 8 Satz 2 GewStG in Zeile 28, soweit auf "
         "natürliche Personen entfallend, wurde falsch berechnet."},
        {"BEG_40991", EINZELUNTERNEHMEN, {"4052501[1,1] = 100"}, "4052501[1,1]",
         "Der Betrag in Zeile 25 darf nur angegeben werden, wenn auch die Zeilen 8 und 24 angegeben wurden."},
    };
    // clang-format on
    for (const Fall& f : faelle) {
        // BEG_40922 is the one rule of the table that yields a hint instead of an error. The id is
        // a plain character pointer, so it is wrapped in a std::string to compare the characters
        // and not two addresses.
        const char* art = std::string(f.regel) == "BEG_40922" ? "Hinweis" : "Fehler";
        // The result has the form "Fehler 4051101[1,1] /BEG/Angaben_zur_Ausschuettung/BEG_40931
        // 40931 Der Prozentsatz in Zeile 11 wurde falsch berechnet.", which is the line of befund,
        // one space and the message.
        const std::string zeile = befund(art, f.vorkommen, f.abschnitt, f.regel) + " " + f.text;
        // a partial check of the whole participation finds the same; the
        // numbering of the forms is not judged there
        std::vector<std::string> teilErwartet;
        // For the numbering rule the list stays empty, which states that the partial check must
        // report nothing for it, although the full check of the same data does.
        if (std::string(f.regel) != "BEG_40920") teilErwartet.push_back(zeile);
        // The same data is judged twice: in full, and as a partial check that names the fields of
        // participation 1 and the main form fields read with them. A rule that starts to read a
        // further field needs that field in ganzeBeteiligung as well, otherwise the partial result
        // here may no longer agree with the full one.
        pruefeFall({f.regel, f.daten, {zeile}, {f.regel}, ganzeBeteiligung, teilErwartet});
    }
}

// Checks the numbering, the name, the hint on tax number and state, the house number and the state
// of residence. Each group pairs data that must be reported with close neighbours that must not.
// In the last case instance 100 has a suffix without a house number and the state Deutschland,
// which would be errors at a lower instance; instance 1 is filled so that none of the six rules
// has a reason of its own to report, and the result must be empty.
TEST(RegelnBEG, AllgemeineAngaben) {
    // Numbering is judged over the participations together and gives one finding, whereas the name
    // is judged per instance. Instances 1, 2 and 4 give a single line at [1,1], and so does
    // instance 2 alone, where instance 1 does not even exist.
    const std::vector<std::string> nummern = {"BEG_40920"};
    // An instance counts as present as soon as one of its fields has a value: 4050601[3,1] = 100
    // is enough to demand a name at instance 3. Instances 2 and 4 of the same case have no field
    // at all and are passed over, although instance 5 follows them.
    const std::vector<std::string> name = {"BEG_40921"};
    // clang-format off
    pruefeAlle({
        // numbering: the finding stands at instance 1 whichever number is missing
        {"instances 1, 2 and 4", {"4050201[1,1] = A AG", "4050201[2,1] = B AG", "4050201[4,1] = D AG"},
         {fehler("4050201[1,1]", ALLGEMEIN, "BEG_40920")}, nummern},
        {"instance 2 alone", {"4050201[2,1] = B AG"}, {fehler("4050201[1,1]", ALLGEMEIN, "BEG_40920")}, nummern},
        {"instances 1, 2 and 3", {"4050201[1,1] = A AG", "4050201[2,1] = B AG", "4050201[3,1] = C AG"}, {}, nummern},
        {"instance 1 alone", {"4050201[1,1] = A AG"}, {}, nummern},
        {"no BEG at all", {"4000101[1,1] = Muster GmbH"}, {}, nummern},
        // the name, at every present instance without one, in instance order
        {"instances 1 and 3 without name, 2 and 4 absent",
         {"4050601[1,1] = 100", "4050601[3,1] = 100", "4050201[5,1] = E AG"},
         {fehler("4050201[1,1]", ALLGEMEIN, "BEG_40921"), fehler("4050201[3,1]", ALLGEMEIN, "BEG_40921")}, name},
        // the hint needs both the tax number and the state missing
        {"tax number given", {"4050101[1,1] = 27/612/00112"}, {}, {"BEG_40922"}},
        {"state given", {"4050503[1,1] = Frankreich"}, {}, {"BEG_40922"}},
        {"second instance without both", {"4050101[1,1] = 27/612/00112", "4050201[2,1] = B AG"},
         {befund("Hinweis", "4050101[2,1]", ALLGEMEIN, "BEG_40922")}, {"BEG_40922"}},
        // house number and suffix
        {"house number alone", {"4050401[1,1] = 12"}, {}, {"BEG_40923"}},
        {"house number with suffix", {"4050401[1,1] = 12", "4050402[1,1] = a"}, {}, {"BEG_40923"}},
        {"suffix alone at instance 2", {"4050201[1,1] = A AG", "4050402[2,1] = a"},
         {fehler("4050401[2,1]", ALLGEMEIN, "BEG_40923")}, {"BEG_40923"}},
        // the state of residence
        {"state Frankreich", {"4050503[1,1] = Frankreich"}, {}, {"BEG_40924"}},
        {"no state", {"4050201[1,1] = A AG"}, {}, {"BEG_40924"}},
        // instance numbers above 99 lie outside every range
        {"instance 100",
         {"4050101[1,1] = 27/612/00112", "4050201[1,1] = A AG", "4050601[1,1] = 100", "4050402[100,1] = a",
          "4050503[100,1] = Deutschland"},
         {}, {"BEG_40920", "BEG_40921", "BEG_40922", "BEG_40923", "BEG_40924", "BEG_40933"}},
    });
    // clang-format on
}

// Each case gives the findings of the full check first and those of the partial check last. In the
// first case the full check reports the numbering and two missing names, the partial check only
// the name of instance 4. In the second case the name of instance 4 is named, but 4050601[4,1],
// the one value that makes this instance present, is not; the partial check then has nothing to
// judge and must report nothing.
TEST(RegelnBEG, AllgemeineAngabenInDerTeilpruefung) {
    // clang-format off
    pruefeAlle({
        // the partial check runs the rules of the named occurrences for their
        // instance alone and judges with the named occurrences only; the
        // numbering is not judged there
        {"numbering and name", {"4050201[1,1] = A AG", "4050601[2,1] = 100", "4050601[4,1] = 100"},
         {fehler("4050201[1,1]", ALLGEMEIN, "BEG_40920"), fehler("4050201[2,1]", ALLGEMEIN, "BEG_40921"),
          fehler("4050201[4,1]", ALLGEMEIN, "BEG_40921")},
         {"BEG_40920", "BEG_40921"}, {"4050201[4,1]", "4050601[4,1]"},
         {fehler("4050201[4,1]", ALLGEMEIN, "BEG_40921")}},
        {"name alone, instance unknown to the partial check", {"4050201[1,1] = A AG", "4050601[4,1] = 100"},
         {fehler("4050201[1,1]", ALLGEMEIN, "BEG_40920"), fehler("4050201[4,1]", ALLGEMEIN, "BEG_40921")},
         {"BEG_40920", "BEG_40921"}, {"4050201[4,1]"}, {}},
        {"hint at its instance", {"4050201[1,1] = A AG", "4050201[2,1] = B AG"},
         {befund("Hinweis", "4050101[1,1]", ALLGEMEIN, "BEG_40922"),
          befund("Hinweis", "4050101[2,1]", ALLGEMEIN, "BEG_40922")},
         {"BEG_40922"}, {"4050101[2,1]", "4050503[2,1]", "4050201[2,1]"},
         {befund("Hinweis", "4050101[2,1]", ALLGEMEIN, "BEG_40922")}},
    });
    // clang-format on
}

TEST(RegelnBEG, AngabenZurAusschuettung) {
    const std::vector<std::string> zeilen10und11 = {"BEG_40755", "BEG_40931", "BEG_40932"};
    // clang-format off
    pruefeAlle({
        {"33.33 and 66.67", {"4051001[1,1] = 33,33", "4051101[1,1] = 66,67"}, {}, zeilen10und11},
        {"33.33 and 66.66", {"4051001[1,1] = 33,33", "4051101[1,1] = 66,66"},
         {fehler("4051101[1,1]", AUSSCHUETTUNG, "BEG_40931")}, zeilen10und11},
        {"line 11 alone", {"4051101[1,1] = 50"}, {fehler("4051101[1,1]", AUSSCHUETTUNG, "BEG_40932")}, zeilen10und11},
        {"line 10 alone at instance 2", {"4050201[1,1] = A AG", "4051001[2,1] = 50"},
         {fehler("4051101[2,1]", AUSSCHUETTUNG, "BEG_40932")}, zeilen10und11},
        // lines 10 and 11 belong to partnerships
        {"corporation", {KAPITALGESELLSCHAFT, "4051001[1,1] = 50", "4051101[1,1] = 50"},
         {fehler("4051001[1,1]", AUSSCHUETTUNG, "BEG_40755")}, zeilen10und11},
        {"corporation, line 11 alone at instance 2", {KAPITALGESELLSCHAFT, "4050201[1,1] = A AG", "4051101[2,1] = 50"},
         {fehler("4051001[2,1]", AUSSCHUETTUNG, "BEG_40755"), fehler("4051101[2,1]", AUSSCHUETTUNG, "BEG_40932")},
         zeilen10und11},
        {"no legal form", {"4051001[1,1] = 50", "4051101[1,1] = 50"}, {}, zeilen10und11},
        {"partnership", {PERSONENGESELLSCHAFT, "4051001[1,1] = 50", "4051101[1,1] = 50"}, {}, zeilen10und11},
        {"foreign partnership", {AUSL_PERSONENGESELLSCHAFT, "4051001[1,1] = 50", "4051101[1,1] = 50"}, {},
         zeilen10und11},
        // the total of the distributions, at every present instance
        {"instances 1 and 2 without total", {"4050201[1,1] = A AG", "4050201[2,1] = B AG", "4050601[3,1] = 100"},
         {fehler("4050601[1,1]", AUSSCHUETTUNG, "BEG_40933"), fehler("4050601[2,1]", AUSSCHUETTUNG, "BEG_40933")},
         {"BEG_40933"}},
        {"partial check of line 11", {"4051001[1,1] = 33,33", "4051101[1,1] = 66,66", "4051101[2,1] = 50"},
         {fehler("4051101[1,1]", AUSSCHUETTUNG, "BEG_40931"), fehler("4051101[2,1]", AUSSCHUETTUNG, "BEG_40932")},
         zeilen10und11, {"4051101[1,1]", "4051001[1,1]"}, {fehler("4051101[1,1]", AUSSCHUETTUNG, "BEG_40931")}},
        {"partial check of line 11 without line 10", {"4051001[1,1] = 33,33", "4051101[1,1] = 66,66"},
         {fehler("4051101[1,1]", AUSSCHUETTUNG, "BEG_40931")}, zeilen10und11, {"4051101[1,1]"}, {}},
    });
    // clang-format on
}

TEST(RegelnBEG, KoerperschaftenZulaessigkeitUndAufteilung) {
    const std::vector<std::string> zulaessig = {"BEG_40950"};
    const std::vector<std::string> zeile14 = {"BEG_40953", "BEG_40969", "BEG_40944"};
    // clang-format off
    pruefeAlle({
        // lines 12 to 20 only for the nine groups, line 12 itself may be empty
        {"natural person, line 19 at instance 2",
         {EINZELGEWERBE, "4050201[1,1] = A AG", "4051901[2,1] = 10", "4052001[3,1] = 5"},
         {fehler("4051201[2,1]", KOERPERSCHAFTEN, "BEG_40950"), fehler("4051201[3,1]", KOERPERSCHAFTEN, "BEG_40950")},
         zulaessig},
        {"foreign other legal form", {"4000501[1,1] = 90", "4051201[1,1] = 100"},
         {fehler("4051201[1,1]", KOERPERSCHAFTEN, "BEG_40950")}, zulaessig},
        {"partnership", {PERSONENGESELLSCHAFT, "4051201[1,1] = 100"}, {}, zulaessig},
        {"no legal form", {"4051201[1,1] = 100"}, {}, zulaessig},
        // line 12 against line 6
        {"line 12 equal to line 6", {"4050601[1,1] = 100", "4051201[1,1] = 100"}, {}, {"BEG_40951"}},
        {"line 12 without line 6", {"4051201[1,1] = 1"}, {fehler("4051201[1,1]", KOERPERSCHAFTEN, "BEG_40951")},
         {"BEG_40951"}},
        // line 14 is line 6 less line 12
        {"line 14 right", {KAPITALGESELLSCHAFT, "4050601[1,1] = 1000", "4051201[1,1] = 400", "4051401[1,1] = 600"}, {},
         zeile14},
        {"line 14 wrong", {KAPITALGESELLSCHAFT, "4050601[1,1] = 1000", "4051201[1,1] = 400", "4051401[1,1] = 599"},
         {fehler("4051401[1,1]", KOERPERSCHAFTEN, "BEG_40953")}, zeile14},
        {"line 14 wrong, no legal form", {"4050601[1,1] = 1000", "4051201[1,1] = 400", "4051401[1,1] = 599"}, {},
         zeile14},
        {"line 14 wrong, natural person",
         {EINZELGEWERBE, "4050601[1,1] = 1000", "4051201[1,1] = 400", "4051401[1,1] = 599"}, {}, zeile14},
        {"line 14 without line 12", {KAPITALGESELLSCHAFT, "4050601[1,1] = 1000", "4051401[1,1] = 600"},
         {fehler("4051401[1,1]", KOERPERSCHAFTEN, "BEG_40969")}, zeile14},
        {"line 14 missing", {KAPITALGESELLSCHAFT, "4050601[1,1] = 1000", "4051201[1,1] = 400"},
         {fehler("4051401[1,1]", KOERPERSCHAFTEN, "BEG_40944")}, zeile14},
        // line 13 needs line 12, line 62 of the main form and the controlled-company mark
        {"line 13 right", {ORGANGESELLSCHAFT, "4051201[1,1] = 1000", "4006201[1,1] = 33,33", "4051301[1,1] = 334"}, {},
         {"BEG_40952", "BEG_40967", "BEG_40968", "BEG_40943"}},
        {"line 13 at the exact amount",
         {ORGANGESELLSCHAFT, "4051201[1,1] = 1000", "4006201[1,1] = 50", "4051301[1,1] = 500"}, {}, {"BEG_40967"}},
        {"line 13 one above the exact amount",
         {ORGANGESELLSCHAFT, "4051201[1,1] = 1000", "4006201[1,1] = 50", "4051301[1,1] = 501"},
         {fehler("4051301[1,1]", KOERPERSCHAFTEN, "BEG_40967")}, {"BEG_40967"}},
        {"line 13: product beyond 64 bits",
         {ORGANGESELLSCHAFT, "4051201[1,1] = 999999999999", "4006201[1,1] = 33,333333", "4051301[1,1] = 1"}, {},
         {"BEG_40967"}},
        {"line 13 without the mark", {"4051201[1,1] = 1000", "4006201[1,1] = 33,33", "4051301[1,1] = 333"},
         {fehler("4051301[1,1]", KOERPERSCHAFTEN, "BEG_40952")}, {"BEG_40952", "BEG_40967"}},
        {"line 13 without line 12 and line 62", {ORGANGESELLSCHAFT, "4051301[1,1] = 100"},
         {fehler("4051301[1,1]", KOERPERSCHAFTEN, "BEG_40968")}, {"BEG_40968", "BEG_40943"}},
        {"line 13 without line 62", {ORGANGESELLSCHAFT, "4051201[1,1] = 100", "4051301[1,1] = 100"},
         {fehler("4051301[1,1]", KOERPERSCHAFTEN, "BEG_40968")}, {"BEG_40968", "BEG_40943"}},
        {"line 13 missing at instance 3 only",
         {"4006201[1,1] = 50", "4051201[1,1] = 100", "4051301[1,1] = 50", "4050201[2,1] = B AG", "4051201[3,1] = 100"},
         {fehler("4051301[3,1]", KOERPERSCHAFTEN, "BEG_40943")}, {"BEG_40943"},
         {"4051301[3,1]", "4051201[3,1]", "4006201[1,1]"}, {fehler("4051301[3,1]", KOERPERSCHAFTEN, "BEG_40943")}},
    });
    // clang-format on
}

TEST(RegelnBEG, KoerperschaftenHinzurechnungsbetrag) {
    const std::vector<std::string> zeile15 = {"BEG_40954", "BEG_40940", "BEG_40941", "BEG_40945"};
    const std::vector<std::string> basis = {KAPITALGESELLSCHAFT, "4051201[1,1] = 1000"};
    // With 1001 instead of 1000 a fraction remains even without a percentage: 0.95 * 1001 =
    // 950.95, against exactly 950 for 1000. Without that fraction the case expecting 950 and
    // refusing 951 would not show the direction of rounding.
    const std::vector<std::string> basis1001 = {KAPITALGESELLSCHAFT, "4051201[1,1] = 1001"};
    // The expected line for a wrong amount at instance 1. The largest-amount case uses it too:
    // 0.95 * 999999999999 = 949999999999.05, so 949999999998 is one too low and must be reported.
    // This separates an amount that is merely large, and still compared, from the product with
    // 33.333333, for which the rule gives no result.
    const std::string falsch = fehler("4051501[1,1]", KOERPERSCHAFTEN, "BEG_40954");
    // clang-format off
    pruefeAlle({
        // (a) line 10: 0.95 * 1000 * 33.33 / 100 = 316.635
        {"a: line 10, 316", mit(basis, {"4051001[1,1] = 33,33", "4051501[1,1] = 316"}), {}, zeile15},
        {"a: line 10, 317", mit(basis, {"4051001[1,1] = 33,33", "4051501[1,1] = 317"}), {falsch}, zeile15},
        {"a: line 10 wins over lines 61 and 62",
         mit(basis, {"4051001[1,1] = 33,33", "4006104[1,1] = 50", "4006201[1,1] = 50", "4051501[1,1] = 316"}), {},
         zeile15},
        // (b) line 61 alone: 0.95 * 1001 * 50 / 100 = 475.475
        {"b: line 61, 475", mit(basis1001, {"4006104[1,1] = 50", "4051501[1,1] = 475"}), {}, zeile15},
        {"b: line 61, 476", mit(basis1001, {"4006104[1,1] = 50", "4051501[1,1] = 476"}), {falsch}, zeile15},
        // (c) line 62 alone: 0.95 * 1001 * 33.33 / 100 = 316.951...
        {"c: line 62, 316", mit(basis1001, {"4006201[1,1] = 33,33", "4051501[1,1] = 316"}), {}, zeile15},
        {"c: line 62, 317", mit(basis1001, {"4006201[1,1] = 33,33", "4051501[1,1] = 317"}), {falsch}, zeile15},
        // (d) none: 0.95 * 1001 = 950.95
        {"d: none, 950", mit(basis1001, {"4051501[1,1] = 950"}), {}, zeile15},
        {"d: none, 951", mit(basis1001, {"4051501[1,1] = 951"}), {falsch}, zeile15},
        // exact amounts are not rounded away: 0.95 * 20 = 19
        {"d: 19 exactly", {KAPITALGESELLSCHAFT, "4051201[1,1] = 20", "4051501[1,1] = 19"}, {}, zeile15},
        {"d: 18 for 19", {KAPITALGESELLSCHAFT, "4051201[1,1] = 20", "4051501[1,1] = 18"}, {falsch}, zeile15},
        // lines 61 and 62 both and no line 10: no formula applies
        {"gap: lines 61 and 62", mit(basis, {"4006104[1,1] = 50", "4006201[1,1] = 50", "4051501[1,1] = 1"}), {},
         zeile15},
        {"other legal form", {EINZELGEWERBE, "4051201[1,1] = 1000", "4051501[1,1] = 1"}, {}, zeile15},
        {"no legal form", {"4051201[1,1] = 1000", "4051501[1,1] = 1"}, {}, zeile15},
        {"line 7 silences the amount", mit(basis, {"4050701[1,1] = 1", "4051501[1,1] = 1"}),
         {fehler("4051501[1,1]", KOERPERSCHAFTEN, "BEG_40941")}, zeile15},
        {"line 15 without line 12", {KAPITALGESELLSCHAFT, "4051501[1,1] = 95"},
         {fehler("4051501[1,1]", KOERPERSCHAFTEN, "BEG_40940")}, zeile15},
        {"line 15 missing", basis, {fehler("4051501[1,1]", KOERPERSCHAFTEN, "BEG_40945")}, zeile15},
        {"line 12 with line 7, no line 15", mit(basis, {"4050701[1,1] = 2"}), {}, zeile15},
        // 0.95 * 999999999999 * 33.333333 does not fit the number type: the
        // comparison cannot be made and the rule stays silent
        {"product beyond 64 bits",
         {KAPITALGESELLSCHAFT, "4051201[1,1] = 999999999999", "4051001[1,1] = 33,333333", "4051501[1,1] = 1"}, {},
         zeile15},
        {"largest amount without percentage",
         {KAPITALGESELLSCHAFT, "4051201[1,1] = 999999999999", "4051501[1,1] = 949999999998"}, {falsch}, zeile15},
        // the partial check of line 15 at instance 2 judges instance 2 alone
        {"partial check at instance 2",
         mit(basis1001, {"4051501[1,1] = 951", "4051201[2,1] = 1001", "4051501[2,1] = 951"}),
         {falsch, fehler("4051501[2,1]", KOERPERSCHAFTEN, "BEG_40954")}, zeile15,
         {"4051501[2,1]", "4051201[2,1]", "4000501[1,1]", "4050701[2,1]", "4051001[2,1]", "4006104[1,1]",
          "4006201[1,1]"},
         {fehler("4051501[2,1]", KOERPERSCHAFTEN, "BEG_40954")}},
    });
    // clang-format on
}

TEST(RegelnBEG, KoerperschaftenKuerzungenVorhandensein) {
    const std::vector<std::string> kette = {"BEG_40955", "BEG_40946", "BEG_40947", "BEG_40963", "BEG_40948",
                                            "BEG_40964", "BEG_40949", "BEG_40750", "BEG_40961", "BEG_40957"};
    // clang-format off
    pruefeAlle({
        {"line 16 without lines 7 and 14", {"4051601[1,1] = 200", "4051901[1,1] = 200"},
         {fehler("4051601[1,1]", KOERPERSCHAFTEN, "BEG_40955")}, kette},
        {"line 16 without line 14", {"4050701[1,1] = 1", "4051601[1,1] = 200", "4051901[1,1] = 200"},
         {fehler("4051601[1,1]", KOERPERSCHAFTEN, "BEG_40955")}, kette},
        {"lines 7 and 14 without line 16", {"4050701[1,1] = 1", "4051401[1,1] = 200"},
         {fehler("4051601[1,1]", KOERPERSCHAFTEN, "BEG_40946")}, kette},
        {"lines 8 and 16 without line 17",
         {"4050701[1,1] = 1", "4051401[1,1] = 200", "4050801[1,1] = 50", "4051601[1,1] = 200", "4051901[1,1] = 150"},
         {fehler("4051701[1,1]", KOERPERSCHAFTEN, "BEG_40947")}, kette},
        {"line 17 without line 8",
         {"4050701[1,1] = 1", "4051401[1,1] = 200", "4051601[1,1] = 200", "4051701[1,1] = 50", "4051901[1,1] = 150",
          "4052001[1,1] = 50"},
         {fehler("4051701[1,1]", KOERPERSCHAFTEN, "BEG_40963")}, kette},
        {"lines 9 and 16 without line 18",
         {"4050701[1,1] = 1", "4051401[1,1] = 200", "4050901[1,1] = 50", "4051601[1,1] = 200", "4051901[1,1] = 150"},
         {fehler("4051801[1,1]", KOERPERSCHAFTEN, "BEG_40948")}, kette},
        {"line 18 without lines 9 and 16", {"4051801[1,1] = 50"},
         {fehler("4051801[1,1]", KOERPERSCHAFTEN, "BEG_40964")}, kette},
        {"line 16 without line 19", {"4050701[1,1] = 1", "4051401[1,1] = 200", "4051601[1,1] = 200"},
         {fehler("4051901[1,1]", KOERPERSCHAFTEN, "BEG_40949")}, kette},
        // the pairs report on the line that is missing
        {"line 17 without line 20",
         {"4050701[1,1] = 1", "4051401[1,1] = 200", "4050801[1,1] = 50", "4051601[1,1] = 200", "4051701[1,1] = 50",
          "4051901[1,1] = 150"},
         {fehler("4052001[1,1]", KOERPERSCHAFTEN, "BEG_40750")}, kette},
        {"line 20 without line 17", {"4052001[1,1] = 50"}, {fehler("4052001[1,1]", KOERPERSCHAFTEN, "BEG_40961")},
         kette},
        {"line 19 without line 16", {"4051901[1,1] = 50"}, {fehler("4051601[1,1]", KOERPERSCHAFTEN, "BEG_40957")},
         kette},
        {"complete chain",
         {"4050701[1,1] = 1", "4051401[1,1] = 200", "4050801[1,1] = 50", "4050901[1,1] = 30", "4051601[1,1] = 200",
          "4051701[1,1] = 50", "4051801[1,1] = 30", "4051901[1,1] = 120", "4052001[1,1] = 50"},
         {}, kette},
    });
    // clang-format on
}

TEST(RegelnBEG, KoerperschaftenKuerzungenBetraege) {
    const std::string zeile16 = fehler("4051601[1,1]", KOERPERSCHAFTEN, "BEG_40956");
    const std::string zeile17 = fehler("4051701[1,1]", KOERPERSCHAFTEN, "BEG_40958");
    const std::string zeile18 = fehler("4051801[1,1]", KOERPERSCHAFTEN, "BEG_40959");
    // clang-format off
    pruefeAlle({
        {"line 16 equal to line 14",
         {KAPITALGESELLSCHAFT, "4050701[1,1] = 1", "4051401[1,1] = 600", "4051601[1,1] = 600"}, {}, {"BEG_40956"}},
        {"line 16 differs", {KAPITALGESELLSCHAFT, "4050701[1,1] = 1", "4051401[1,1] = 600", "4051601[1,1] = 599"},
         {zeile16}, {"BEG_40956"}},
        {"line 16 differs, no line 7", {KAPITALGESELLSCHAFT, "4051401[1,1] = 600", "4051601[1,1] = 599"}, {},
         {"BEG_40956"}},
        {"line 16 differs, no legal form", {"4050701[1,1] = 1", "4051401[1,1] = 600", "4051601[1,1] = 599"}, {},
         {"BEG_40956"}},
        {"line 16 differs, natural person",
         {EINZELGEWERBE, "4050701[1,1] = 1", "4051401[1,1] = 600", "4051601[1,1] = 599"}, {}, {"BEG_40956"}},
        // line 17 is line 8, at most line 16
        {"line 8 above line 16",
         {KAPITALGESELLSCHAFT, "4050801[1,1] = 300", "4051601[1,1] = 200", "4051701[1,1] = 200"}, {}, {"BEG_40958"}},
        {"line 8 above line 16, 300 given",
         {KAPITALGESELLSCHAFT, "4050801[1,1] = 300", "4051601[1,1] = 200", "4051701[1,1] = 300"}, {zeile17},
         {"BEG_40958"}},
        {"line 8 below line 16",
         {KAPITALGESELLSCHAFT, "4050801[1,1] = 150", "4051601[1,1] = 200", "4051701[1,1] = 150"}, {}, {"BEG_40958"}},
        {"line 8 below line 16, 200 given",
         {KAPITALGESELLSCHAFT, "4050801[1,1] = 150", "4051601[1,1] = 200", "4051701[1,1] = 200"}, {zeile17},
         {"BEG_40958"}},
        // line 18 is line 9, at most line 16 less line 17
        {"line 18 right",
         {KAPITALGESELLSCHAFT, "4050901[1,1] = 500", "4051601[1,1] = 400", "4051701[1,1] = 150", "4051801[1,1] = 250"},
         {}, {"BEG_40959"}},
        {"line 18 wrong",
         {KAPITALGESELLSCHAFT, "4050901[1,1] = 500", "4051601[1,1] = 400", "4051701[1,1] = 150", "4051801[1,1] = 400"},
         {zeile18}, {"BEG_40959"}},
        {"line 18 with line 17 absent",
         {KAPITALGESELLSCHAFT, "4050901[1,1] = 500", "4051601[1,1] = 400", "4051801[1,1] = 400"}, {}, {"BEG_40959"}},
        {"line 18 with line 17 absent, 250 given",
         {KAPITALGESELLSCHAFT, "4050901[1,1] = 500", "4051601[1,1] = 400", "4051801[1,1] = 250"}, {zeile18},
         {"BEG_40959"}},
    });
    // clang-format on
}

TEST(RegelnBEG, KoerperschaftenKuerzungBerechnet) {
    const std::vector<std::string> zeile16 = {KAPITALGESELLSCHAFT, "4051601[1,1] = 1000", "4051701[1,1] = 100",
                                              "4051801[1,1] = 50"};
    const std::vector<std::string> zeile17 = {KAPITALGESELLSCHAFT, "4051701[1,1] = 100"};
    // Expected for 283 instead of 284 and also for 426 instead of 425. The second shows that
    // rounding up must not add one to an amount that is already whole.
    const std::string zeile19 = fehler("4051901[1,1]", KOERPERSCHAFTEN, "BEG_40965");
    // Expected at instance 1. The case with several instances writes the line for instance 3 out
    // separately, because the instance is part of the text, and it expects the two findings in
    // ascending order of instance.
    const std::string zeile20 = fehler("4052001[1,1]", KOERPERSCHAFTEN, "BEG_40966");
    // clang-format off
    pruefeAlle({
        // line 19: (1000 - 150) * 33.33 / 100 = 283.305, rounded up
        {"a: line 10, 284", mit(zeile16, {"4051001[1,1] = 33,33", "4051901[1,1] = 284"}), {}, {"BEG_40965"}},
        {"a: line 10, 283", mit(zeile16, {"4051001[1,1] = 33,33", "4051901[1,1] = 283"}), {zeile19}, {"BEG_40965"}},
        {"b: line 61, 284", mit(zeile16, {"4006104[1,1] = 33,33", "4051901[1,1] = 284"}), {}, {"BEG_40965"}},
        {"b: line 61, 283", mit(zeile16, {"4006104[1,1] = 33,33", "4051901[1,1] = 283"}), {zeile19}, {"BEG_40965"}},
        {"c: line 62, 284", mit(zeile16, {"4006201[1,1] = 33,33", "4051901[1,1] = 284"}), {}, {"BEG_40965"}},
        {"c: line 62, 283", mit(zeile16, {"4006201[1,1] = 33,33", "4051901[1,1] = 283"}), {zeile19}, {"BEG_40965"}},
        {"d: none, 850", mit(zeile16, {"4051901[1,1] = 850"}), {}, {"BEG_40965"}},
        {"d: none, 851", mit(zeile16, {"4051901[1,1] = 851"}), {zeile19}, {"BEG_40965"}},
        // an exact amount stays: 850 * 50 / 100 = 425
        {"b: exactly 425", mit(zeile16, {"4006104[1,1] = 50", "4051901[1,1] = 425"}), {}, {"BEG_40965"}},
        {"b: 426 for 425", mit(zeile16, {"4006104[1,1] = 50", "4051901[1,1] = 426"}), {zeile19}, {"BEG_40965"}},
        {"d: lines 17 and 18 absent", {KAPITALGESELLSCHAFT, "4051601[1,1] = 1000", "4051901[1,1] = 1000"}, {},
         {"BEG_40965"}},
        {"gap: lines 61 and 62", mit(zeile16, {"4006104[1,1] = 50", "4006201[1,1] = 50", "4051901[1,1] = 1"}), {},
         {"BEG_40965"}},
        {"line 19 wrong, natural person", {EINZELGEWERBE, "4051601[1,1] = 1000", "4051901[1,1] = 1"}, {},
         {"BEG_40965"}},
        // line 20: 100 * 33.33 / 100 = 33.33, rounded up
        {"a: line 10, 34", mit(zeile17, {"4051001[1,1] = 33,33", "4052001[1,1] = 34"}), {}, {"BEG_40966"}},
        {"a: line 10, 33", mit(zeile17, {"4051001[1,1] = 33,33", "4052001[1,1] = 33"}), {zeile20}, {"BEG_40966"}},
        {"b: line 61, 34", mit(zeile17, {"4006104[1,1] = 33,33", "4052001[1,1] = 34"}), {}, {"BEG_40966"}},
        {"b: line 61, 33", mit(zeile17, {"4006104[1,1] = 33,33", "4052001[1,1] = 33"}), {zeile20}, {"BEG_40966"}},
        {"c: line 62, 34", mit(zeile17, {"4006201[1,1] = 33,33", "4052001[1,1] = 34"}), {}, {"BEG_40966"}},
        {"c: line 62, 33", mit(zeile17, {"4006201[1,1] = 33,33", "4052001[1,1] = 33"}), {zeile20}, {"BEG_40966"}},
        {"d: none, 100", mit(zeile17, {"4052001[1,1] = 100"}), {}, {"BEG_40966"}},
        {"d: none, 101", mit(zeile17, {"4052001[1,1] = 101"}), {zeile20}, {"BEG_40966"}},
        {"gap: lines 61 and 62", mit(zeile17, {"4006104[1,1] = 50", "4006201[1,1] = 50", "4052001[1,1] = 1"}), {},
         {"BEG_40966"}},
        // the global rules report each instance at its own place, in order
        {"instances 1 and 3 wrong",
         mit(zeile17,
             {"4052001[1,1] = 99", "4051701[2,1] = 50", "4052001[2,1] = 50", "4051701[3,1] = 50", "4052001[3,1] = 49"}),
         {zeile20, fehler("4052001[3,1]", KOERPERSCHAFTEN, "BEG_40966")}, {"BEG_40966"},
         {"4052001[3,1]", "4051701[3,1]", "4000501[1,1]", "4051001[3,1]", "4006104[1,1]", "4006201[1,1]"},
         {fehler("4052001[3,1]", KOERPERSCHAFTEN, "BEG_40966")}},
    });
    // clang-format on
}

TEST(RegelnBEG, EinzelunternehmenZulaessigkeitUndVorhandensein) {
    const std::vector<std::string> vorhanden = {"BEG_40971", "BEG_40985", "BEG_40986", "BEG_40989",
                                                "BEG_40990", "BEG_40998", "BEG_40999"};
    // clang-format off
    pruefeAlle({
        // lines 21 to 28 not for corporations, unless a controlled company
        {"corporation, line 27 at instance 3",
         {KAPITALGESELLSCHAFT, "4052101[1,1] = 100", "4050201[2,1] = B AG", "4052701[3,1] = 10"},
         {fehler("4052101[1,1]", EINZELUNTERNEHMEN, "BEG_40970"),
          fehler("4052101[3,1]", EINZELUNTERNEHMEN, "BEG_40970")},
         {"BEG_40970"}},
        {"corporation and controlled company", {KAPITALGESELLSCHAFT, ORGANGESELLSCHAFT, "4052101[1,1] = 100"}, {},
         {"BEG_40970"}},
        {"natural person", {EINZELGEWERBE, "4052101[1,1] = 100"}, {}, {"BEG_40970"}},
        {"no legal form", {"4052101[1,1] = 100"}, {}, {"BEG_40970"}},
        // line 21 against line 6
        {"line 21 equal to line 6", {"4050601[1,1] = 500", "4052101[1,1] = 500"}, {}, {"BEG_40971"}},
        {"line 21 above line 6", {"4050601[1,1] = 500", "4052101[1,1] = 501"},
         {fehler("4052101[1,1]", EINZELUNTERNEHMEN, "BEG_40971")}, {"BEG_40971"}},
        // line 7 as the enumeration "1" to "4"
        {"line 7 = 4 with line 21",
         {"4050601[1,1] = 500", "4050701[1,1] = 4", "4052101[1,1] = 100", "4052201[1,1] = 100"},
         {fehler("4052101[1,1]", EINZELUNTERNEHMEN, "BEG_40986")}, vorhanden},
        {"line 7 = 1 with line 21",
         {"4050601[1,1] = 500", "4050701[1,1] = 1", "4052101[1,1] = 100", "4052201[1,1] = 100"}, {}, vorhanden},
        {"line 7 = 3 with line 23",
         {"4050601[1,1] = 500", "4050701[1,1] = 3", "4052101[1,1] = 100", "4052201[1,1] = 100", "4052301[1,1] = 40"},
         {fehler("4052301[1,1]", EINZELUNTERNEHMEN, "BEG_40985")}, vorhanden},
        {"line 21 alone", {"4050601[1,1] = 500", "4052101[1,1] = 100"},
         {fehler("4052201[1,1]", EINZELUNTERNEHMEN, "BEG_40998"),
          fehler("4052301[1,1]", EINZELUNTERNEHMEN, "BEG_40999")},
         vorhanden},
        {"lines 22 and 23 without line 21", {"4052201[1,1] = 100", "4052301[1,1] = 40"},
         {fehler("4052201[1,1]", EINZELUNTERNEHMEN, "BEG_40989"),
          fehler("4052301[1,1]", EINZELUNTERNEHMEN, "BEG_40990")},
         vorhanden},
    });
    // clang-format on
}

TEST(RegelnBEG, EinzelunternehmenZeile21a) {
    const std::vector<std::string> zeile21a = {"BEG_40987", "BEG_40988", "BEG_40997"};
    const std::vector<std::string> organ1001 = {ORGANGESELLSCHAFT, "4050601[1,1] = 1001", "4050701[1,1] = 4",
                                                "4006301[1,1] = 20"};
    const std::vector<std::string> organ1000 = {ORGANGESELLSCHAFT, "4050601[1,1] = 1000", "4050701[1,1] = 4",
                                                "4006301[1,1] = 33,33"};
    const std::string falsch = fehler("4052102[1,1]", EINZELUNTERNEHMEN, "BEG_40987");
    // Stands at the same field as the line above and differs from it only in the rule id and
    // number, so a case that mixes up the two rules fails although the place is right.
    const std::string unzulaessig = fehler("4052102[1,1]", EINZELUNTERNEHMEN, "BEG_40988");
    // clang-format off
    pruefeAlle({
        // 1: line 11 before line 63: 1001 * 50 / 100 = 500.5, rounded up
        {"1: line 11, 501", mit(organ1001, {"4051101[1,1] = 50", "4052102[1,1] = 501"}), {}, zeile21a},
        {"1: line 11, 500", mit(organ1001, {"4051101[1,1] = 50", "4052102[1,1] = 500"}), {falsch}, zeile21a},
        // 2: line 63: 1000 * 33.33 / 100 = 333.3
        {"2: line 63, 334", mit(organ1000, {"4052102[1,1] = 334"}), {}, zeile21a},
        {"2: line 63, 333", mit(organ1000, {"4052102[1,1] = 333"}), {falsch}, zeile21a},
        {"line 7 other than 4",
         {ORGANGESELLSCHAFT, "4050601[1,1] = 1000", "4050701[1,1] = 2", "4006301[1,1] = 33,33", "4052102[1,1] = 1"},
         {unzulaessig}, zeile21a},
        {"line 7 empty", {ORGANGESELLSCHAFT, "4050601[1,1] = 1000", "4006301[1,1] = 33,33", "4052102[1,1] = 1"},
         {unzulaessig}, zeile21a},
        {"no controlled company",
         {"4050601[1,1] = 1000", "4050701[1,1] = 4", "4006301[1,1] = 33,33", "4052102[1,1] = 1"}, {unzulaessig},
         zeile21a},
        {"no line 63, line 11 given",
         {ORGANGESELLSCHAFT, "4050601[1,1] = 1001", "4050701[1,1] = 4", "4051101[1,1] = 50", "4052102[1,1] = 501"},
         {unzulaessig}, zeile21a},
        {"no line 6", {ORGANGESELLSCHAFT, "4050701[1,1] = 4", "4006301[1,1] = 33,33", "4052102[1,1] = 1"},
         {unzulaessig}, zeile21a},
        {"line 21a missing", organ1000, {fehler("4052102[1,1]", EINZELUNTERNEHMEN, "BEG_40997")}, zeile21a},
        {"line 21a missing, line 7 = 1",
         {ORGANGESELLSCHAFT, "4050601[1,1] = 1000", "4050701[1,1] = 1", "4006301[1,1] = 33,33"}, {}, zeile21a},
    });
    // clang-format on
}

TEST(RegelnBEG, EinzelunternehmenTeileinkuenfte) {
    const std::string zeile22 = fehler("4052201[1,1]", EINZELUNTERNEHMEN, "BEG_40972");
    const std::string zeile23 = fehler("4052301[1,1]", EINZELUNTERNEHMEN, "BEG_40973");
    // clang-format off
    pruefeAlle({
        // line 22: (line 21 - lines 8 and 9) * percentage, rounded down
        {"1: legal form, line 11, 500",
         {EINZELGEWERBE, "4052101[1,1] = 1001", "4051101[1,1] = 50", "4052201[1,1] = 500"}, {}, {"BEG_40972"}},
        {"1: legal form, line 11, 501",
         {EINZELGEWERBE, "4052101[1,1] = 1001", "4051101[1,1] = 50", "4052201[1,1] = 501"}, {zeile22}, {"BEG_40972"}},
        {"1: negative, -51",
         {EINZELGEWERBE, "4052101[1,1] = 100", "4050801[1,1] = 201", "4051101[1,1] = 50", "4052201[1,1] = -51"}, {},
         {"BEG_40972"}},
        {"1: negative, -50",
         {EINZELGEWERBE, "4052101[1,1] = 100", "4050801[1,1] = 201", "4051101[1,1] = 50", "4052201[1,1] = -50"},
         {zeile22}, {"BEG_40972"}},
        {"1: line 11 before line 63",
         {PERSONENGESELLSCHAFT, "4052101[1,1] = 1000", "4051101[1,1] = 50", "4006301[1,1] = 30", "4052201[1,1] = 500"},
         {}, {"BEG_40972"}},
        {"2: controlled company, line 11, 500",
         {ORGANGESELLSCHAFT, "4052101[1,1] = 1001", "4051101[1,1] = 50", "4052201[1,1] = 500"}, {}, {"BEG_40972"}},
        {"2: controlled company, line 11, 501",
         {ORGANGESELLSCHAFT, "4052101[1,1] = 1001", "4051101[1,1] = 50", "4052201[1,1] = 501"}, {zeile22},
         {"BEG_40972"}},
        {"3: legal form, line 63, 500",
         {"4000501[1,1] = 90", "4052101[1,1] = 1001", "4006301[1,1] = 50", "4052201[1,1] = 500"}, {}, {"BEG_40972"}},
        {"3: legal form, line 63, 501",
         {"4000501[1,1] = 90", "4052101[1,1] = 1001", "4006301[1,1] = 50", "4052201[1,1] = 501"}, {zeile22},
         {"BEG_40972"}},
        {"4: controlled company, line 63, 500",
         {ORGANGESELLSCHAFT, "4052101[1,1] = 1001", "4006301[1,1] = 50", "4052201[1,1] = 500"}, {}, {"BEG_40972"}},
        {"4: controlled company, line 63, 501",
         {ORGANGESELLSCHAFT, "4052101[1,1] = 1001", "4006301[1,1] = 50", "4052201[1,1] = 501"}, {zeile22},
         {"BEG_40972"}},
        {"5: legal form, none, 801",
         {AUSL_PERSONENGESELLSCHAFT, "4052101[1,1] = 1001", "4050901[1,1] = 200", "4052201[1,1] = 801"}, {},
         {"BEG_40972"}},
        {"5: legal form, none, 1001",
         {AUSL_PERSONENGESELLSCHAFT, "4052101[1,1] = 1001", "4050901[1,1] = 200", "4052201[1,1] = 1001"}, {zeile22},
         {"BEG_40972"}},
        {"6: controlled company, none, 1001", {ORGANGESELLSCHAFT, "4052101[1,1] = 1001", "4052201[1,1] = 1001"}, {},
         {"BEG_40972"}},
        {"6: controlled company, none, 1000", {ORGANGESELLSCHAFT, "4052101[1,1] = 1001", "4052201[1,1] = 1000"},
         {zeile22}, {"BEG_40972"}},
        {"corporation", {KAPITALGESELLSCHAFT, "4052101[1,1] = 1001", "4052201[1,1] = 1"}, {}, {"BEG_40972"}},
        {"no legal form, no controlled company", {"4052101[1,1] = 1001", "4052201[1,1] = 1"}, {}, {"BEG_40972"}},
        // line 23: 0.40 * (line 21 - lines 8 and 9) * percentage, rounded down
        {"1: legal form, line 11, 200",
         {EINZELGEWERBE, "4052101[1,1] = 1003", "4051101[1,1] = 50", "4052301[1,1] = 200"}, {}, {"BEG_40973"}},
        {"1: legal form, line 11, 201",
         {EINZELGEWERBE, "4052101[1,1] = 1003", "4051101[1,1] = 50", "4052301[1,1] = 201"}, {zeile23}, {"BEG_40973"}},
        {"2: controlled company, line 11, 200",
         {ORGANGESELLSCHAFT, "4052101[1,1] = 1003", "4051101[1,1] = 50", "4052301[1,1] = 200"}, {}, {"BEG_40973"}},
        {"2: controlled company, line 11, 201",
         {ORGANGESELLSCHAFT, "4052101[1,1] = 1003", "4051101[1,1] = 50", "4052301[1,1] = 201"}, {zeile23},
         {"BEG_40973"}},
        {"3: legal form, line 63, 200",
         {"4000501[1,1] = 11", "4052101[1,1] = 1003", "4006301[1,1] = 50", "4052301[1,1] = 200"}, {}, {"BEG_40973"}},
        {"3: legal form, line 63, 201",
         {"4000501[1,1] = 11", "4052101[1,1] = 1003", "4006301[1,1] = 50", "4052301[1,1] = 201"}, {zeile23},
         {"BEG_40973"}},
        {"4: controlled company, line 63, 200",
         {ORGANGESELLSCHAFT, "4052101[1,1] = 1003", "4006301[1,1] = 50", "4052301[1,1] = 200"}, {}, {"BEG_40973"}},
        {"4: controlled company, line 63, 201",
         {ORGANGESELLSCHAFT, "4052101[1,1] = 1003", "4006301[1,1] = 50", "4052301[1,1] = 201"}, {zeile23},
         {"BEG_40973"}},
        {"5: legal form, none, 400", {EINZELGEWERBE, "4052101[1,1] = 1000", "4052301[1,1] = 400"}, {}, {"BEG_40973"}},
        {"5: legal form, none, 399", {EINZELGEWERBE, "4052101[1,1] = 1000", "4052301[1,1] = 399"}, {zeile23},
         {"BEG_40973"}},
        {"5: lines 8 and 9 counted",
         {EINZELGEWERBE, "4052101[1,1] = 1000", "4050801[1,1] = 100", "4050901[1,1] = 150", "4052301[1,1] = 300"}, {},
         {"BEG_40973"}},
        {"6: controlled company, none, 400", {ORGANGESELLSCHAFT, "4052101[1,1] = 1000", "4052301[1,1] = 400"}, {},
         {"BEG_40973"}},
        {"6: controlled company, none, 401", {ORGANGESELLSCHAFT, "4052101[1,1] = 1000", "4052301[1,1] = 401"},
         {zeile23}, {"BEG_40973"}},
        {"line 23: product beyond 64 bits",
         {EINZELGEWERBE, "4052101[1,1] = 999999999999", "4051101[1,1] = 33,333333", "4052301[1,1] = 1"}, {},
         {"BEG_40973"}},
        {"line 7 silences line 23", {EINZELGEWERBE, "4050701[1,1] = 1", "4052101[1,1] = 1000", "4052301[1,1] = 1"}, {},
         {"BEG_40973"}},
        {"partial check of line 22 at instance 2",
         {EINZELGEWERBE, "4052101[1,1] = 1001", "4052201[1,1] = 1", "4052101[2,1] = 1001", "4052201[2,1] = 1"},
         {zeile22, fehler("4052201[2,1]", EINZELUNTERNEHMEN, "BEG_40972")}, {"BEG_40972"},
         {"4052201[2,1]", "4052101[2,1]", "4000501[1,1]", "4001501[1,1]", "4051101[2,1]", "4006301[1,1]",
          "4050801[2,1]", "4050901[2,1]"},
         {fehler("4052201[2,1]", EINZELUNTERNEHMEN, "BEG_40972")}},
    });
    // clang-format on
}

TEST(RegelnBEG, EinzelunternehmenKuerzungenVorhandensein) {
    const std::vector<std::string> paare = {"BEG_40751", "BEG_40752", "BEG_40753", "BEG_40754", "BEG_40974",
                                            "BEG_40978", "BEG_40979", "BEG_40982", "BEG_40991"};
    // clang-format off
    pruefeAlle({
        {"line 24 without lines 6 and 7", {"4052401[1,1] = 1000", "4052701[1,1] = 1000"},
         {fehler("4052401[1,1]", EINZELUNTERNEHMEN, "BEG_40974")}, paare},
        {"line 24 without line 7", {"4050601[1,1] = 1000", "4052401[1,1] = 1000", "4052701[1,1] = 1000"},
         {fehler("4052401[1,1]", EINZELUNTERNEHMEN, "BEG_40974")}, paare},
        {"lines 8 and 24 without line 25",
         {"4050601[1,1] = 1000", "4050701[1,1] = 1", "4050801[1,1] = 100", "4052401[1,1] = 1000", "4052701[1,1] = 900"},
         {fehler("4052501[1,1]", EINZELUNTERNEHMEN, "BEG_40751")}, paare},
        {"lines 9 and 24 without line 26",
         {"4050601[1,1] = 1000", "4050701[1,1] = 1", "4050901[1,1] = 100", "4052401[1,1] = 1000", "4052701[1,1] = 900"},
         {fehler("4052601[1,1]", EINZELUNTERNEHMEN, "BEG_40752")}, paare},
        {"line 24 without line 27", {"4050601[1,1] = 1000", "4050701[1,1] = 1", "4052401[1,1] = 1000"},
         {fehler("4052701[1,1]", EINZELUNTERNEHMEN, "BEG_40753")}, paare},
        {"line 27 without line 24", {"4052701[1,1] = 10"}, {fehler("4052401[1,1]", EINZELUNTERNEHMEN, "BEG_40978")},
         paare},
        {"line 25 without line 28",
         {"4050601[1,1] = 1000", "4050701[1,1] = 1", "4050801[1,1] = 100", "4052401[1,1] = 1000", "4052501[1,1] = 100",
          "4052701[1,1] = 900"},
         {fehler("4052801[1,1]", EINZELUNTERNEHMEN, "BEG_40754")}, paare},
        {"line 28 without line 25", {"4052801[1,1] = 10"}, {fehler("4052501[1,1]", EINZELUNTERNEHMEN, "BEG_40982")},
         paare},
        {"line 25 without lines 8 and 24", {"4052501[1,1] = 10", "4052801[1,1] = 10"},
         {fehler("4052501[1,1]", EINZELUNTERNEHMEN, "BEG_40991")}, paare},
        {"line 26 without line 9",
         {"4050601[1,1] = 1000", "4050701[1,1] = 1", "4052401[1,1] = 1000", "4052601[1,1] = 10", "4052701[1,1] = 990"},
         {fehler("4052601[1,1]", EINZELUNTERNEHMEN, "BEG_40979")}, paare},
        {"line 26 without lines 9 and 24", {"4052601[1,1] = 10"},
         {fehler("4052601[1,1]", EINZELUNTERNEHMEN, "BEG_40979")}, paare},
    });
    // clang-format on
}

TEST(RegelnBEG, EinzelunternehmenKuerzungenBetraege) {
    const std::string zeile24 = fehler("4052401[1,1]", EINZELUNTERNEHMEN, "BEG_40975");
    const std::string zeile25 = fehler("4052501[1,1]", EINZELUNTERNEHMEN, "BEG_40977");
    const std::string zeile26 = fehler("4052601[1,1]", EINZELUNTERNEHMEN, "BEG_40980");
    // clang-format off
    pruefeAlle({
        {"line 24 equal to line 6", {EINZELGEWERBE, "4050601[1,1] = 1000", "4050701[1,1] = 1", "4052401[1,1] = 1000"},
         {}, {"BEG_40975"}},
        {"line 24 differs, controlled company with legal form",
         {KAPITALGESELLSCHAFT, ORGANGESELLSCHAFT, "4050601[1,1] = 1000", "4050701[1,1] = 1", "4052401[1,1] = 999"},
         {zeile24}, {"BEG_40975"}},
        {"line 24 differs, controlled company without legal form",
         {ORGANGESELLSCHAFT, "4050601[1,1] = 1000", "4050701[1,1] = 1", "4052401[1,1] = 999"}, {}, {"BEG_40975"}},
        {"line 24 differs, corporation",
         {KAPITALGESELLSCHAFT, "4050601[1,1] = 1000", "4050701[1,1] = 1", "4052401[1,1] = 999"}, {}, {"BEG_40975"}},
        // line 24 is expected from natural persons only
        {"line 24 missing, natural person", {"4000501[1,1] = 90", "4050601[1,1] = 1000", "4050701[1,1] = 1"},
         {fehler("4052401[1,1]", EINZELUNTERNEHMEN, "BEG_40976")}, {"BEG_40976"}},
        {"line 24 missing, partnership", {PERSONENGESELLSCHAFT, "4050601[1,1] = 1000", "4050701[1,1] = 1"}, {},
         {"BEG_40976"}},
        {"line 24 missing, controlled company",
         {KAPITALGESELLSCHAFT, ORGANGESELLSCHAFT, "4050601[1,1] = 1000", "4050701[1,1] = 1"}, {}, {"BEG_40976"}},
        // line 25 is line 8, at most line 24
        {"line 8 above line 24", {EINZELGEWERBE, "4050801[1,1] = 300", "4052401[1,1] = 200", "4052501[1,1] = 200"}, {},
         {"BEG_40977"}},
        {"line 8 above line 24, 300 given",
         {EINZELGEWERBE, "4050801[1,1] = 300", "4052401[1,1] = 200", "4052501[1,1] = 300"}, {zeile25}, {"BEG_40977"}},
        {"line 8 below line 24",
         {ORGANGESELLSCHAFT, KAPITALGESELLSCHAFT, "4050801[1,1] = 150", "4052401[1,1] = 200", "4052501[1,1] = 200"},
         {zeile25}, {"BEG_40977"}},
        {"line 25 wrong, controlled company without legal form",
         {ORGANGESELLSCHAFT, "4050801[1,1] = 150", "4052401[1,1] = 200", "4052501[1,1] = 200"}, {}, {"BEG_40977"}},
        // line 26 is line 9, at most line 24 less line 25
        {"line 26 right",
         {EINZELGEWERBE, "4050901[1,1] = 500", "4052401[1,1] = 1000", "4052501[1,1] = 700", "4052601[1,1] = 300"}, {},
         {"BEG_40980"}},
        {"line 26 wrong",
         {EINZELGEWERBE, "4050901[1,1] = 500", "4052401[1,1] = 1000", "4052501[1,1] = 700", "4052601[1,1] = 500"},
         {zeile26}, {"BEG_40980"}},
        {"line 25 absent", {EINZELGEWERBE, "4050901[1,1] = 500", "4052401[1,1] = 1000", "4052601[1,1] = 500"}, {},
         {"BEG_40980"}},
        {"line 25 absent, 300 given",
         {EINZELGEWERBE, "4050901[1,1] = 500", "4052401[1,1] = 1000", "4052601[1,1] = 300"}, {zeile26}, {"BEG_40980"}},
    });
    // clang-format on
}

TEST(RegelnBEG, EinzelunternehmenKuerzungBerechnet) {
    const std::string zeile27 = fehler("4052701[1,1]", EINZELUNTERNEHMEN, "BEG_40983");
    const std::string zeile28 = fehler("4052801[1,1]", EINZELUNTERNEHMEN, "BEG_40984");
    // clang-format off
    pruefeAlle({
        // line 27: (line 24 - lines 25 and 26) * percentage, rounded up
        {"1: legal form, line 11, 501",
         {EINZELGEWERBE, "4052401[1,1] = 1001", "4051101[1,1] = 50", "4052701[1,1] = 501"}, {}, {"BEG_40983"}},
        {"1: legal form, line 11, 500",
         {EINZELGEWERBE, "4052401[1,1] = 1001", "4051101[1,1] = 50", "4052701[1,1] = 500"}, {zeile27}, {"BEG_40983"}},
        {"1: negative, -50",
         {EINZELGEWERBE, "4052401[1,1] = 100", "4052501[1,1] = 201", "4051101[1,1] = 50", "4052701[1,1] = -50"}, {},
         {"BEG_40983"}},
        {"1: negative, -51",
         {EINZELGEWERBE, "4052401[1,1] = 100", "4052501[1,1] = 201", "4051101[1,1] = 50", "4052701[1,1] = -51"},
         {zeile27}, {"BEG_40983"}},
        {"1: line 11 before line 63",
         {EINZELGEWERBE, "4052401[1,1] = 1000", "4051101[1,1] = 50", "4006301[1,1] = 30", "4052701[1,1] = 500"}, {},
         {"BEG_40983"}},
        {"2: controlled company, line 11, 501",
         {ORGANGESELLSCHAFT, "4052401[1,1] = 1001", "4051101[1,1] = 50", "4052701[1,1] = 501"}, {}, {"BEG_40983"}},
        {"2: controlled company, line 11, 500",
         {ORGANGESELLSCHAFT, "4052401[1,1] = 1001", "4051101[1,1] = 50", "4052701[1,1] = 500"}, {zeile27},
         {"BEG_40983"}},
        {"3: legal form, line 63, 501",
         {PERSONENGESELLSCHAFT, "4052401[1,1] = 1001", "4006301[1,1] = 50", "4052701[1,1] = 501"}, {}, {"BEG_40983"}},
        {"3: legal form, line 63, 500",
         {PERSONENGESELLSCHAFT, "4052401[1,1] = 1001", "4006301[1,1] = 50", "4052701[1,1] = 500"}, {zeile27},
         {"BEG_40983"}},
        {"4: controlled company, line 63, 501",
         {ORGANGESELLSCHAFT, "4052401[1,1] = 1001", "4006301[1,1] = 50", "4052701[1,1] = 501"}, {}, {"BEG_40983"}},
        {"4: controlled company, line 63, 500",
         {ORGANGESELLSCHAFT, "4052401[1,1] = 1001", "4006301[1,1] = 50", "4052701[1,1] = 500"}, {zeile27},
         {"BEG_40983"}},
        {"5: legal form, none, 700",
         {EINZELGEWERBE, "4052401[1,1] = 1000", "4052501[1,1] = 200", "4052601[1,1] = 100", "4052701[1,1] = 700"}, {},
         {"BEG_40983"}},
        {"5: legal form, none, 701",
         {EINZELGEWERBE, "4052401[1,1] = 1000", "4052501[1,1] = 200", "4052601[1,1] = 100", "4052701[1,1] = 701"},
         {zeile27}, {"BEG_40983"}},
        {"6: controlled company, none, 1001", {ORGANGESELLSCHAFT, "4052401[1,1] = 1001", "4052701[1,1] = 1001"}, {},
         {"BEG_40983"}},
        {"6: controlled company, none, 1002", {ORGANGESELLSCHAFT, "4052401[1,1] = 1001", "4052701[1,1] = 1002"},
         {zeile27}, {"BEG_40983"}},
        {"corporation", {KAPITALGESELLSCHAFT, "4052401[1,1] = 1001", "4052701[1,1] = 1"}, {}, {"BEG_40983"}},
        // line 28: line 25 * percentage, rounded up; 333 * 33.3 / 100 = 110.889
        {"1: legal form, line 11, 167",
         {EINZELGEWERBE, "4052501[1,1] = 333", "4051101[1,1] = 50", "4052801[1,1] = 167"}, {}, {"BEG_40984"}},
        {"1: legal form, line 11, 166",
         {EINZELGEWERBE, "4052501[1,1] = 333", "4051101[1,1] = 50", "4052801[1,1] = 166"}, {zeile28}, {"BEG_40984"}},
        {"2: controlled company, line 11, 167",
         {ORGANGESELLSCHAFT, "4052501[1,1] = 333", "4051101[1,1] = 50", "4052801[1,1] = 167"}, {}, {"BEG_40984"}},
        {"2: controlled company, line 11, 166",
         {ORGANGESELLSCHAFT, "4052501[1,1] = 333", "4051101[1,1] = 50", "4052801[1,1] = 166"}, {zeile28},
         {"BEG_40984"}},
        {"3: legal form, line 63, 111",
         {EINZELGEWERBE, "4052501[1,1] = 333", "4006301[1,1] = 33,3", "4052801[1,1] = 111"}, {}, {"BEG_40984"}},
        {"3: legal form, line 63, 110",
         {EINZELGEWERBE, "4052501[1,1] = 333", "4006301[1,1] = 33,3", "4052801[1,1] = 110"}, {zeile28}, {"BEG_40984"}},
        {"4: controlled company, line 63, 111",
         {ORGANGESELLSCHAFT, "4052501[1,1] = 333", "4006301[1,1] = 33,3", "4052801[1,1] = 111"}, {}, {"BEG_40984"}},
        {"4: controlled company, line 63, 110",
         {ORGANGESELLSCHAFT, "4052501[1,1] = 333", "4006301[1,1] = 33,3", "4052801[1,1] = 110"}, {zeile28},
         {"BEG_40984"}},
        {"5: legal form, none, 333", {EINZELGEWERBE, "4052501[1,1] = 333", "4052801[1,1] = 333"}, {}, {"BEG_40984"}},
        {"5: legal form, none, 334", {EINZELGEWERBE, "4052501[1,1] = 333", "4052801[1,1] = 334"}, {zeile28},
         {"BEG_40984"}},
        {"6: controlled company, none, 333", {ORGANGESELLSCHAFT, "4052501[1,1] = 333", "4052801[1,1] = 333"}, {},
         {"BEG_40984"}},
        {"6: controlled company, none, 332", {ORGANGESELLSCHAFT, "4052501[1,1] = 333", "4052801[1,1] = 332"}, {zeile28},
         {"BEG_40984"}},
        // exact at 50 percent of an even amount: 400 * 50 / 100 = 200
        {"3: exactly 200", {EINZELGEWERBE, "4052501[1,1] = 400", "4006301[1,1] = 50", "4052801[1,1] = 200"}, {},
         {"BEG_40984"}},
        {"3: 201 for 200", {EINZELGEWERBE, "4052501[1,1] = 400", "4006301[1,1] = 50", "4052801[1,1] = 201"}, {zeile28},
         {"BEG_40984"}},
        {"corporation", {KAPITALGESELLSCHAFT, "4052501[1,1] = 333", "4052801[1,1] = 1"}, {}, {"BEG_40984"}},
        {"instances 2 and 3 wrong, in order",
         {EINZELGEWERBE, "4052501[1,1] = 333", "4052801[1,1] = 333", "4052501[2,1] = 100", "4052801[2,1] = 99",
          "4052501[3,1] = 100", "4052801[3,1] = 101"},
         {fehler("4052801[2,1]", EINZELUNTERNEHMEN, "BEG_40984"),
          fehler("4052801[3,1]", EINZELUNTERNEHMEN, "BEG_40984")},
         {"BEG_40984"}},
    });
    // clang-format on
}

}  // namespace

// The rules of form OHG (one instance per Sparte) on small declarations:
// exact findings in the full and in the partial check, the walks of the
// global and the per-instance rules over the instances present, the reports
// of the single-combination rules at instance 1, and evaluation failures.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RegelFall.h"
#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "kavo_20_2018/R_kavo_20_2018.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

using regelfall::pruefeFall;
using regelfall::RegelFall;

// What a finding of one rule looks like when it is reported. Tests name a rule by its id, and
// befund() fills in the rest from here, so an expected finding also pins down the field, the
// section and the wording.
struct Regel {
    // The last five characters must be the rule number, because befund() cuts them off and expects
    // them as the number of the finding.
    const char* id;
    const char* feld;
    // Path of the section without a closing slash; befund() puts the slash and the id behind it.
    const char* abschnitt;
    // True for a hint, false for an error. It decides the first word of the expected finding, and
    // for 40815 and 40894 also that of an evaluation failure.
    bool hinweis;
    // Compared literally, so a change of wording, spacing or punctuation in a rule's message has
    // to be repeated here.
    const char* text;
};

// The order of the entries has no effect on the tests, since regel() looks them up by id. Two
// entries are hints, 40815 and 40894; the others are errors. A rule used in an expected finding
// needs its entry here, otherwise building that expectation throws.
const Regel REGELN[] = {
    {"OHG_2017_40810", "4042102", "/OHG/Ermittlung_des_Gewerbeertrages", false,
     "Der von der Gewerbesteuer befreite Anteil am Gewinn aus Gewerbebetrieb und die Nummer des § 3 GewStG müssen "
     "gemeinsam angegeben werden."},
    {"OHG_2018_40811", "4042106", "/OHG/Ermittlung_des_Gewerbeertrages", false,
     "Es wurde ein Korrekturbetrag nach § 45 Absatz 1 InvStG in mindestens einer Zeile 21e aller Anlagen ÖHG erklärt; "
     "es fehlt jedoch ein Korrekturbetrag nach § 45 Absatz 1 InvStG auf der Anlage SIG."},
    {"OHG_2018_40812", "4042106", "/OHG/Ermittlung_des_Gewerbeertrages", false,
     "Die Summe der Korrekturbeträge nach § 45 Absatz 1 InvStG der Zeile 21e aller Anlagen ÖHG entspricht nicht der "
     "rechnerischen Summe der Einzelbeträge aller Anlagen SIG."},
    {"OHG_2018_40813", "4044002", "/OHG/Ermittlung_des_Gewerbeertrages", false,
     "Die Eingabe in Zeile 21f ist nur zulässig, wenn eine Organgesellschaft vorliegt. In diesem Fall handelt es sich "
     "nicht um eine Organgesellschaft."},
    {"OHG_2018_40814", "4044002", "/OHG/Ermittlung_des_Gewerbeertrages", false,
     "Es wurden steuerfreie Beträge nach § 8b Absatz 1 in Verbindung mit Absatz 4 und 5 KStG beziehungsweise nach § 3 "
     "Nummer 41 Buchstabe a EStG oder nach DBA in Verbindung mit § 7a Absatz 2 GewStG in mindestens einer Zeile 21f "
     "aller Anlagen ÖHG erklärt; es fehlen hierzu jedoch Beträge auf der Anlage BEG."},
    {"OHG_2018_40815", "4044002", "/OHG/Ermittlung_des_Gewerbeertrages", true,
     "Die Summe der steuerfreien Beträge nach § 8b Absatz 1 in Verbindung mit Absatz 4 und 5 KStG beziehungsweise nach "
     "§ 3 Nummer 41 Buchstabe a EStG oder nach DBA in Verbindung mit § 7a Absatz 2 GewStG der Zeile 21f aller Anlagen "
     "ÖHG entspricht nicht 95 % der rechnerischen Summe der Einzelbeträge aller Anlagen BEG."},
    {"OHG_2018_40816", "4042107", "/OHG/Ermittlung_des_Gewerbeertrages", false,
     "Es wurde eine Zwischensumme erklärt; es fehlt jedoch mindestens eine erforderliche Angabe in den Zeilen 21, 21b, "
     "21c, 21d, 21e und 21f."},
    {"OHG_2018_40817", "4042107", "/OHG/Ermittlung_des_Gewerbeertrages", false,
     "Es wurde mindestens eine Angabe in den Zeilen 21, 21b, 21c , 21d, 21e und 21f gemacht; es fehlt jedoch die "
     "Angabe der Zwischensumme in Zeile 21g."},
    {"OHG_2018_40818", "4042107", "/OHG/Ermittlung_des_Gewerbeertrages", false,
     "Die Zwischensumme in der Zeile 21g entspricht nicht der Summe der Einzelbeträge."},
    {"OHG_2018_40865", "4045801", "/OHG/Ermittlung_des_Gewerbeertrages/Korrekturen", false,
     "Der Betrag der nach § 2 Absatz 4 Satz 3 und 4 UmwStG nicht ausgleichsfähigen Verluste des übernehmenden "
     "Rechtsträgers in der Hauptspalte darf nicht eingegeben werden, wenn die Zwischensumme in der Vorspalte positiv "
     "oder Null ist."},
    {"OHG_2018_40867", "4046001", "/OHG/Ermittlung_des_Gewerbeertrages/Gewerbeertrag_vor_Verlustabzug", false,
     "Bei Angabe einer positiven Zahl (auch bei 0) in Zeile 59 muss der Betrag aus Zeile 60 identisch mit dem Betrag "
     "der Zeile 59 sein."},
    {"OHG_2018_40868", "4046401", "/OHG/Ermittlung_des_Gewerbeertrages/Gewerbeertrag_vor_Verlustabzug", false,
     "Bei Angabe einer negativen Zahl in Zeile 59 muss der Betrag aus Zeile 64 dem Betrag der Zeile 59 ohne Vorzeichen "
     "entsprechen."},
    {"OHG_2018_40869", "4046401", "/OHG/Ermittlung_des_Gewerbeertrages/Gewerbeertrag_vor_Verlustabzug", false,
     "Bei Angabe einer positiven Zahl (auch bei 0) in Zeile 59 darf keine Angabe in Zeile 64 erfolgen; im vorliegenden "
     "Fall wurde eine Angabe in Zeile 64 gemacht."},
    {"OHG_2018_40840", "4044003",
     "/OHG/Ermittlung_des_Gewerbeertrages/Gewinne_aus_Anteilen_an_bestimmten_Koerperschaften", false,
     "Es wurde ein Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG (bei Organgesellschaften in Verbindung mit § 7a "
     "GewStG) in mindestens einer Zeile 40b aller Anlagen ÖHG erklärt; es fehlen hierzu jedoch die Beträge auf der "
     "Anlage BEG."},
    {"OHG_2018_40841", "4044003",
     "/OHG/Ermittlung_des_Gewerbeertrages/Gewinne_aus_Anteilen_an_bestimmten_Koerperschaften", false,
     "Die Summe der Hinzurechnungsbeträge nach § 8 Nummer 5 GewStG (bei Organgesellschaften in Verbindung mit § 7a "
     "GewStG) der Zeile 40b aller Anlagen ÖHG entspricht nicht der rechnerischen Summe der Einzelbeträge aller Anlagen "
     "BEG."},
    {"OHG_2018_40842", "4044004",
     "/OHG/Ermittlung_des_Gewerbeertrages/Gewinne_aus_Anteilen_an_bestimmten_Koerperschaften", false,
     "Es wurde ein Kürzungsbetrag nach § 9 Nummer 2a, 7 und 8 GewStG (bei Organgesellschaften in Verbindung mit § 7a "
     "GewStG) in mindestens einer Zeile 40c aller Anlagen ÖHG erklärt; es fehlen hierzu jedoch die Beträge auf der "
     "Anlage BEG."},
    {"OHG_2018_40843", "4044004",
     "/OHG/Ermittlung_des_Gewerbeertrages/Gewinne_aus_Anteilen_an_bestimmten_Koerperschaften", false,
     "Die Summe der Kürzungsbeträge nach § 9 Nummer 2a, 7 und 8 GewStG (bei Organgesellschaften in Verbindung mit § 7a "
     "GewStG) der Zeile 40c aller Anlagen ÖHG entspricht nicht der rechnerischen Summe der Einzelbeträge aller Anlagen "
     "BEG."},
    {"OHG_2018_40806", "4040102", "/OHG/Angaben_zu_den_einzelnen_Sparten", false,
     "Die Anlage ÖHG wurde nicht korrekt fortlaufend durchnummeriert."},
    {"OHG_40801", "4040903", "/OHG/Angaben_zu_den_einzelnen_Sparten", false,
     "Die Angaben zur Anschrift der Sparte sind unvollständig"},
    {"OHG_40802", "4040901", "/OHG/Angaben_zu_den_einzelnen_Sparten", false,
     "Es wurde sowohl angekreuzt, dass eine Sparte im Veranlagungsjahr neu entstanden ist, als auch, dass diese "
     "gegenüber dem Vorjahr verändert wurde."},
    {"OHG_40803", "4040903", "/OHG/Angaben_zu_den_einzelnen_Sparten", false,
     "Zur Beendigung der Sparte sind das Ankreuzfeld und das Datum immer gemeinsam anzugeben."},
    {"OHG_40804", "4040102", "/OHG/Angaben_zu_den_einzelnen_Sparten", false,
     "Auf jeder Anlage ÖHG muss mindestens die Kurzbezeichnung der Sparte, die Art der Tätigkeit und der Gewinn aus "
     "Gewerbebetrieb eingetragen werden."},
    {"OHG_40820", "4042801", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Die Summe der Beträge laut Zeilen 22 bis 27 wurde falsch berechnet."},
    {"OHG_40821", "4042801", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Es wurde die Summe der Beträge laut Zeilen 22 bis 27 angegeben, aber die Beträge selbst nicht."},
    {"OHG_40822", "4042801", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Es wurden Beträge in den Zeilen 22 bis 27 angegeben, aber die Summe der Beträge nicht."},
    {"OHG_40823", "4042901", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Der Freibetrag bei den Hinzurechnungen aller Anlagen ÖHG darf maximal 100.000 € betragen."},
    {"OHG_40824", "4042901", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Der Freibetrag bei den Hinzurechnungen darf höchstens den Wert laut Zeile 28 der Anlage ÖHG betragen."},
    {"OHG_40825", "4043001", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Die Zwischensumme ist ungleich der Summe in Zeile 28 abzüglich des Betrages in Zeile 29."},
    {"OHG_40826", "4043101", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Der Hinzurechnungsbetrag entspricht nicht 25 % des Betrages aus Zeile 30."},
    {"OHG_40827", "4043201", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Die Summe der Beträge laut Zeilen 21g und 31 entspricht nicht der Summe der Einzelbeträge."},
    {"OHG_40828", "4044001", "/OHG/Ermittlung_des_Gewerbeertrages/Hinzurechnungen", false,
     "Die Summe des Gewinns aus Gewerbebetrieb und der Hinzurechnungen nach § 8 GewStG entspricht nicht der Summe der "
     "Einzelbeträge."},
    {"OHG_2017_40861", "4045403", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Die Zwischensumme in Zeile 54b muss der Zwischensumme in Zeile 54 zuzüglich des Wertes in Zeile 54a "
     "entsprechen."},
    {"OHG_2017_40862", "4045401", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Angaben zur Minderung des Gewerbeverlustes nach § 7b Absatz 2 Satz 1 Nummer 1 GewStG erfordern immer auch die "
     "Eingabe der Zwischensumme in Zeile 54."},
    {"OHG_40850", "4044901", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Der verbleibende Betrag in Zeile 49 entspricht nicht der Summe der Einzelbeträge laut Zeilen 40 bis 48."},
    {"OHG_40851", "4045401", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Die Zwischensumme in Zeile 54 entspricht nicht der Summe der Einzelbeträge laut Zeilen 49 bis 53."},
    {"OHG_40852", "4045801", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Angaben zu den Korrekturen nach § 2 Absatz 4 Satz 3 und 4 UmwStG erfordern immer auch die Eingabe der "
     "vorhergehenden Zwischensumme"},
    {"OHG_40853", "4045501", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Es wurde eine Korrektur nach § 2 Absatz 4 Satz 3 und 4 UmwStG vorgenommen, der Ausgangswert entspricht jedoch "
     "nicht dem Wert laut Zeile 54b der Anlage ÖHG."},
    {"OHG_40854", "4045801", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Bei Anwendung des § 2 Absatz 4 Satz 3 und 4 UmwStG sind Eintragungen in den Zeilen 55 und 58 der Anlage ÖHG "
     "vorzunehmen."},
    {"OHG_40855", "4045801", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Die Zwischensumme in Zeile 58 wurde falsch berechnet."},
    {"OHG_40856", "4045802", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Der Betrag der nach § 2 Absatz 4 Satz 3 und 4 UmwStG nicht ausgleichsfähigen Verluste des übernehmenden "
     "Rechtsträgers in der Hauptspalte entspricht nicht dem zur Zwischensumme in der Vorspalte eingetragenen Betrag "
     "mit umgedrehtem Vorzeichen."},
    {"OHG_40857", "4045802", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Es sind Eintragungen zum nach § 2 Absatz 4 Satz 3 und 4 UmwStG nicht ausgleichsfähigen Verlust des übernehmenden "
     "Rechtsträgers in der Hauptspalte erforderlich, wenn die Zwischensumme in der Vorspalte negativ ist."},
    {"OHG_40858", "4045802", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Es wurden Eintragungen zum nach § 2 Absatz 4 Satz 3 und 4 UmwStG nicht ausgleichsfähigen Verlust des "
     "übernehmenden Rechtsträgers in der Hauptspalte vorgenommen, die Zwischensumme in der Vorspalte wurde jedoch "
     "nicht angegeben."},
    {"OHG_40859", "4045901", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Die Zwischensumme in Zeile 59 wurde falsch berechnet."},
    {"OHG_40860", "4046001", "/OHG/Ermittlung_des_Gewerbeertrages/Kuerzungen", false,
     "Bei Angabe eines negativen Betrags in Zeile 59 ist zwingend in Zeile 60 eine \"0\" einzugeben; es wurde keine "
     "\"0\" in Zeile 60 eingegeben."},
    {"OHG_2018_40780", "4049001", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Der Betrag in Zeile 90 ergibt sich aus dem Betrag laut Zeile 83, höchstens jedoch Betrag laut Zeile 85 abzüglich "
     "der Summe der Beträge laut Zeilen 86 und 88. Er wurde in falscher Höhe angegeben."},
    {"OHG_2018_40781", "4049201", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Es wurde ein Zugang zum vortragsfähigen fortführungsgebundenen Gewerbeverlust erklärt; ein vortragsfähiger "
     "Gewerbeverlust für die Sparte zum Schluss des Erhebungszeitraums wurde in Zeile 82 jedoch nicht angegeben "
     "und/oder der Antrag nach § 8d Absatz 1 KStG zur Nichtanwendung des § 8c KStG in Zeile 94 des Vordrucks GewSt1A "
     "wurde nicht gestellt."},
    {"OHG_2018_40782", "4049201", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Es wurde ein vortragsfähiger Gewerbeverlust für die Sparte zum Schluss des Erhebungszeitraumes in Zeile 82 der "
     "Anlage ÖHG erklärt, ein Antrag nach § 8d Absatz 1 KStG zur Nichtanwendung des § 8c KStG in Zeile 94 des "
     "Vordrucks GewSt1A wurde gestellt; ein Zugang zum vortragsfähigen fortführungsgebundenen Gewerbeverlust in Zeile "
     "92 der Anlage ÖHG fehlt jedoch."},
    {"OHG_2018_40783", "4049201", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Der Zugang zum vortragsfähigen fortführungsgebundenen Gewerbeverlust in Zeile 92 wurde falsch berechnet."},
    {"OHG_2018_40784", "4049301", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Der Betrag laut Zeile 93 darf nicht größer sein als der Betrag laut Zeile 82."},
    {"OHG_2018_40785", "4049301", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Der zum Schluss des Erhebungszeitraums verbleibende vortragsfähige fortführungsgebundene Gewerbeverlust in Zeile "
     "93 bedingt immer auch einen Eintrag zu dem zum vortragsfähigen Gewerbeverlust zum Schluss des Erhebungszeitraums "
     "in Zeile 82."},
    {"OHG_2018_40872", "4048601", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Es wurde in Zeile 86 der Untergang des festgestellten vortragsfähigen fortführungsgebundenen Gewerbeverlustes "
     "aufgrund eines schädlichen Ereignisses im Sinne des § 10a Satz 10 GewStG in Verbindung mit § 8d Absatz 2 KStG "
     "erklärt; es wurde aber kein verbleibender vortragsfähiger fortführungsgebundener Gewerbeverlust zum Schluss des "
     "vorangegangenen Erhebungszeitraums in Zeile 85 erklärt oder Ereignisse im Sinne des § 8d Absatz 2 KStG liegen "
     "laut Zeile 95 des Vordrucks GewSt1A nicht vor."},
    {"OHG_2018_40873", "4048601", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Es wurde ein verbleibender vortragsfähiger fortführungsgebundener Gewerbeverlust zum Schluss des vorangegangenen "
     "Erhebungszeitraums in Zeile 85 der Anlage ÖHG erklärt und es sind laut Zeile 95 des Vordrucks GewSt1A schädliche "
     "Ereignisse im Sinne des § 8d Absatz 2 KStG im Erhebungszeitraum eingetreten; der Untergang des festgestellten "
     "vortragsfähigen fortführungsgebundenen Gewerbeverlustes aufgrund eines schädlichen Ereignisses im Sinne des § "
     "10a Satz 10 GewStG in Verbindung mit § 8d Absatz 2 KStG in Zeile 86 der Anlage ÖHG wurde jedoch nicht "
     "eingegeben."},
    {"OHG_2018_40874", "4048601", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Der Betrag in Zeile 86 muss identisch mit dem Betrag in Zeile 85 sein."},
    {"OHG_2018_40875", "4048801", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Es wurde ein im wegfallenden Gewerbeverlust enthaltener vortragsfähiger fortführungsgebundener Gewerbeverlust "
     "erklärt. Es wurden aber keine Angaben zu mindestens einer Minderung des vortragsfähigen Gewerbeverlustes nach § "
     "10a Satz 10 GewStG in Verbindung mit § 8c KStG (Zeile 72), durch Abspaltung (Zeile 73) oder durch Minderung nach "
     "§ 7b Absatz 2 Satz 1 Nummer 2 oder 3 GewStG (Zeile 73a) gemacht oder es wurde kein verbleibender vortragsfähiger "
     "fortführungsgebundener Gewerbeverlust zum Schluss des vorangegangenen Erhebungszeitraums in Zeile 85 "
     "eingegeben."},
    {"OHG_2018_40876", "4048801", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Es wurde eine Minderung des vortragsfähigen Gewerbeverlustes durch schädlichen Beteiligungserwerb nach § 10a "
     "Satz 10 GewStG in Verbindung mit § 8c KStG (Zeile 72), durch Abspaltung (Zeile 73) oder eine Minderung nach § 7b "
     "Absatz 2 Satz 1 Nummer 2 oder 3 GewStG (Zeile 73a) angegeben und der Bestand des vortragsfähigen "
     "fortführungsgebundenen Gewerbeverlustes ist größer Null; eine entsprechende Minderung des verbleibenden "
     "vortragsfähigen fortführungsgebundenen Gewerbeverlustes in Zeile 88 fehlt jedoch."},
    {"OHG_2018_40877", "4048801", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Es wurde mindestens eine Minderung des vortragsfähigen Gewerbeverlustes durch schädlichen Beteiligungserwerb "
     "nach § 10a Satz 10 GewStG in Verbindung mit § 8c KStG (Zeile 72), durch Abspaltung (Zeile 73) oder durch eine "
     "Minderung nach § 7b Absatz 2 Satz 1 Nummer 2 oder 3 GewStG (Zeile 73a) angegeben und es besteht ein "
     "verbleibender vortragsfähiger fortführungsgebundener Gewerbeverlust zum Schluss des vorangegangenen "
     "Erhebungszeitraums (Zeile 85). Der Betrag in Zeile 88 muss in den Beträgen der Zeilen 72, 73 und 73a enthalten "
     "sein und darf höchstens dem Betrag laut Zeile 85 abzüglich dem Betrag laut Zeile 86 entsprechen. Er wurde in "
     "falscher Höhe angegeben."},
    {"OHG_2018_40878", "4049001", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Es wurde eine Verrechnung mit dem vortragsfähigen fortführungsgebundenen Gewerbeverlust erklärt, es ist jedoch "
     "kein insgesamt vorzunehmender Verlustabzug in Zeile 83 angegeben oder es wurde kein verbleibender "
     "vortragsfähiger fortführungsgebundener Gewerbeverlust zum Schluss des vorangegangenen Erhebungszeitraums (Betrag "
     "laut Zeile 85) angegeben."},
    {"OHG_2018_40879", "4049001", "/OHG/Fortfuehrungsgebundener_Gewerbeverlust", false,
     "Der Bestand des vortragsfähigen fortführungsgebundenen Gewerbeverlustes ist größer Null und es wurde ein "
     "Verlustabzug (Betrag laut Zeile 83) vorgenommen; eine Angabe zur Verrechnung mit dem vortragsfähigen "
     "fortführungsgebundenen Gewerbeverlust in Zeile 90 fehlt jedoch."},
    {"OHG_2017_40896", "4047102", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der Betrag in Zeile 71a muss dem Betrag in Zeile 85 entsprechen."},
    {"OHG_2017_40897", "4047103", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der Betrag in Zeile 71b darf nicht größer sein als der Betrag in Zeile 71a."},
    {"OHG_2018_40898", "4047401", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Die Zeilen 74, 76 bis 81, 83 und 90 dürfen nicht eingegeben werden, wenn eine Organgesellschaft vorliegt."},
    {"OHG_40880", "4047401", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der berücksichtigungsfähige Gewerbeverlust des laufenden Erhebungszeitraums entspricht nicht dem berechneten "
     "Betrag."},
    {"OHG_40881", "4047401", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der berücksichtigungsfähige Gewerbeverlust des laufenden Erhebungszeitraums darf nur angegeben werden, wenn ein "
     "negativer Gewerbeertrag vorliegt."},
    {"OHG_40882", "4047501", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Die Zwischensumme in Zeile 75 entspricht nicht dem sich anhand der Einzelbeträge laut Zeile 69 bis 74 ergebenden "
     "Betrag."},
    {"OHG_40883", "4047601", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der positive Gewerbeertrag der Sparte im Erhebungszeitraum entspricht nicht dem Betrag laut Zeile 60."},
    {"OHG_40884", "4047701", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der in Zeile 77 enthaltene positive Gewerbeertrag entspricht nicht der Summe der Beträge laut Zeilen 56 und 57."},
    {"OHG_40885", "4047701", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Es wurde der in Zeile 77 enthaltene positive Gewerbeertrag angegeben, jedoch keine Beträge in Zeile 56 und 57."},
    {"OHG_40886", "4047701", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der in Zeile 77 enthaltene positive Gewerbeertrag wurde nicht angegeben, jedoch Beträge in Zeile 56 und 57."},
    {"OHG_40887", "4047801", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Die Zwischensumme in Zeile 78 entspricht nicht der Summe der Einzelbeträge."},
    {"OHG_40888", "4047801", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Es wurde die Zwischensumme in Zeile 78 angegeben, aber keine Beträge zur Berechnung der Zwischensumme."},
    {"OHG_40889", "4047801", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Es wurden Beträge in Zeile 76 oder 77 angegeben, die Zwischensumme in Zeile 78 fehlt jedoch."},
    {"OHG_40890", "4047901", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Die Verrechnung des positiven Gesamtbetrags der Einkünfte mit dem Verlustvortrag nach § 10d Absatz 1 Satz 1 EStG "
     "wurde falsch berechnet."},
    {"OHG_40891", "4048001", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der verbleibende positive Gesamtbetrag der Einkünfte des laufenden Veranlagungszeitraum nach Abzug des "
     "Verlustvortrags nach § 10d Absatz 1 Satz 1 EStG der Sparte wurde nicht korrekt berechnet."},
    {"OHG_40892", "4048002", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Die Zwischensumme des verbleibenden Verlustvortrags in Zeile 80 wurde falsch berechnet."},
    {"OHG_40893", "4048101", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der Verlustabzug ist größer als der verbleibende Verlustvortrag oder beträgt nicht 60 % des verbleibenden "
     "positiven Gewerbeertrags des laufenden Veranlagungszeitraums."},
    {"OHG_40894", "4048201", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", true,
     "Der vortragsfähige Gewerbeverlust für die Sparten zum 31.12. des Veranlagungszeitraums entspricht nicht dem "
     "Betrag laut Zeile 75 abzüglich der Beträge laut Zeile 79, Zeile 81 und Zeile 81a."},
    {"OHG_40895", "4048301", "/OHG/Ermittlung_des_abziehbaren_Verlustes_und_des_Verlustvortrags", false,
     "Der insgesamt vorzunehmende Verlustabzug entspricht nicht der Summe der Beträge laut Zeilen 79 und 81."},
};

// Searches the table from the front and returns the first entry with this id. The result refers
// into the table itself, which lives as long as the program, so callers may keep the reference.
const Regel& regel(const std::string& id) {
    // The left side is a std::string, so this compares the characters of the ids and not two
    // pointers.
    for (const Regel& r : REGELN)
        if (id == r.id) return r;
    // A mistyped id in a test row ends that test with the id in the message, instead of building
    // an expectation that could match nothing.
    throw std::invalid_argument("no rule " + id);
}

// The finding of a rule at row 1 of an OHG instance, with its text (or the
// text given); the rule number is the last part of every id here.
std::string befund(const std::string& id, int instanz, const std::string& text = "") {
    // An example of the result: befund("OHG_2017_40810", 2) begins with "Fehler 4042102[2,1]
    // /OHG/Ermittlung_des_Gewerbeertrages/OHG_2017_40810 40810 " and ends with the text of the
    // table. The third argument replaces that text alone, so an evaluation failure is expected
    // with the field, section and kind of its rule.
    const Regel& r = regel(id);
    // The first piece has to be a std::string; the two literals are plain character pointers, and
    // adding r.feld to one of them would not compile.
    return std::string(r.hinweis ? "Hinweis " : "Fehler ") + r.feld + "[" + std::to_string(instanz) + ",1] " +
           r.abschnitt + "/" + id + " " + id.substr(id.size() - 5) + " " + (text.empty() ? r.text : text);
}

// Start of the message reported when a rule breaks off with an exception; the text of the
// exception follows directly behind it.
const std::string AUSWERTUNG = "Es trat ein Fehler beim Auswerten der Datenprüfung auf: ";

// Takes a vector so that tests can pass a braced table as it stands, or, as Hinzurechnungen does,
// a table that was extended in a loop first.
void pruefeAlle(const std::vector<RegelFall>& faelle) {
    for (const RegelFall& f : faelle) pruefeFall(f);
}

TEST(RegelnOHG, ErmittlungDesGewerbeertrages) {
    const std::vector<std::string> r40810 = {"OHG_2017_40810"};
    const std::vector<std::string> r4081x = {"OHG_2018_40811", "OHG_2018_40812"};
    const std::vector<std::string> r4081y = {"OHG_2018_40813", "OHG_2018_40814", "OHG_2018_40815"};
    const std::vector<std::string> r4081z = {"OHG_2018_40816", "OHG_2018_40817", "OHG_2018_40818"};
    const std::vector<std::string> r4086x = {"OHG_2018_40865", "OHG_2018_40867", "OHG_2018_40868", "OHG_2018_40869"};
    // clang-format off
    pruefeAlle({
        {"21a without 21b in instance 2", {"4042101[1,1] = 10", "4042102[2,1] = 3"}, {befund("OHG_2017_40810", 2)},
         r40810, {"4042102[2,1]", "4042103[2,1]"}, {befund("OHG_2017_40810", 2)}},
        {"21b without 21a", {"4042101[1,1] = 10", "4042103[2,1] = 40"}, {befund("OHG_2017_40810", 2)}, r40810},
        {"21a and 21b together", {"4042102[2,1] = 3", "4042103[2,1] = 40"}, {}, r40810},
        {"neither", {"4042101[2,1] = 10"}, {}, r40810},
        // One finding at instance 1, which holds no line 21e.
        {"21e in instance 3 only, no SIG_GewSt", {"4042101[1,1] = 10", "4042106[3,1] = 100"},
         {befund("OHG_2018_40811", 1)}, r4081x},
        {"21e equals the SIG_GewSt sum", {"4042106[3,1] = 100", "4062301[1,1] = 60", "4062301[2,1] = 40"}, {}, r4081x},
        {"21e differs from the SIG_GewSt sum", {"4042106[3,1] = 100", "4062301[1,1] = 60", "4062301[2,1] = 30"},
         {befund("OHG_2018_40812", 1)}, r4081x},
        {"21e of two Sparten against one SIG_GewSt", {"4042106[1,1] = 70", "4042106[2,1] = 30", "4062301[1,1] = 100"},
         {}, r4081x},
        {"21f without Organgesellschaft in two instances",
         {"4044002[1,1] = 100", "4044002[2,1] = 100", "4051301[1,1] = 210"},
         {befund("OHG_2018_40813", 1), befund("OHG_2018_40813", 2)}, r4081y},
        // 0.95 * 1001 = 950.95, rounded up to 951.
        {"21f equals 95 % rounded up", {"4001501[1,1] = X", "4044002[1,1] = 951", "4051301[1,1] = 1001"}, {}, r4081y},
        {"21f one below", {"4001501[1,1] = X", "4044002[1,1] = 950", "4051301[1,1] = 1001"},
         {befund("OHG_2018_40815", 1)}, r4081y},
        {"21f over two Sparten and BEG forms",
         {"4001501[1,1] = X", "4044002[2,1] = 500", "4044002[3,1] = 451", "4051301[1,1] = 1000", "4051301[2,1] = 1"},
         {}, r4081y},
        {"hint silent without line 31", {"4044002[1,1] = 950", "4051301[1,1] = 1001"}, {befund("OHG_2018_40813", 1)},
         r4081y},
        {"21f without BEG", {"4001501[1,1] = X", "4044002[2,1] = 100"}, {befund("OHG_2018_40814", 1)}, r4081y},
        {"21g alone", {"4042107[1,1] = 700"}, {befund("OHG_2018_40816", 1)}, r4081z},
        {"21e without 21g", {"4042106[2,1] = 5"}, {befund("OHG_2018_40817", 2)}, r4081z},
        {"21g adds up", {"4042101[1,1] = 1000", "4042103[1,1] = 200", "4044002[1,1] = 100", "4042107[1,1] = 700"}, {},
         r4081z},
        {"21g does not add up",
         {"4042101[1,1] = 1000", "4042103[1,1] = 200", "4044002[1,1] = 100", "4042107[1,1] = 800"},
         {befund("OHG_2018_40818", 1)}, r4081z},
        {"21g with every correction",
         {"4042101[1,1] = 1000", "4042103[1,1] = 200", "4042104[1,1] = 10", "4042105[1,1] = 5", "4042106[1,1] = 20",
          "4044002[1,1] = 100", "4042107[1,1] = 715"},
         {}, r4081z},
        {"58 main column with negative first column", {"4045801[1,1] = -5", "4045802[1,1] = 5"}, {}, r4086x},
        {"58 main column with first column 0", {"4045801[1,1] = 0", "4045802[1,1] = 5"}, {befund("OHG_2018_40865", 1)},
         r4086x},
        {"58 main column with first column 12", {"4045801[1,1] = 12", "4045802[1,1] = 5"},
         {befund("OHG_2018_40865", 1)}, r4086x},
        {"59 = 0 carried to 60", {"4045901[1,1] = 0", "4046001[1,1] = 0"}, {}, r4086x},
        {"59 = 0 with 64", {"4045901[1,1] = 0", "4046001[1,1] = 0", "4046401[1,1] = 0"}, {befund("OHG_2018_40869", 1)},
         r4086x},
        {"59 negative carried to 64", {"4045901[1,1] = -300", "4046401[1,1] = 300"}, {}, r4086x},
        {"59 negative, 64 with sign", {"4045901[1,1] = -300", "4046401[1,1] = -300"}, {befund("OHG_2018_40868", 1)},
         r4086x},
        {"60 differs from positive 59", {"4045901[2,1] = 500", "4046001[2,1] = 400"}, {befund("OHG_2018_40867", 2)},
         r4086x},
        {"59 failed the formal check", {"4045901[1,1] = x5", "4046001[1,1] = 400", "4046401[1,1] = 300"}, {}, r4086x},
    });
    // clang-format on
}

TEST(RegelnOHG, GewinneAusAnteilenAnBestimmtenKoerperschaften) {
    const std::vector<std::string> r4084x = {"OHG_2018_40840", "OHG_2018_40841"};
    // The two rules depend on the legal form in different ways. The demand for a BEG amount,
    // 40842, is made even without a legal form. The comparison, 40843, is shown to report for form
    // 35, while form 90 and a missing form are left out of it though 500 and 400 differ.
    const std::vector<std::string> r4084y = {"OHG_2018_40842", "OHG_2018_40843"};
    // clang-format off
    pruefeAlle({
        {"40b in instance 2 only, no BEG line 15", {"4044003[2,1] = 500"}, {befund("OHG_2018_40840", 1)}, r4084x},
        {"40b of two Sparten equals the BEG sum",
         {"4044003[1,1] = 300", "4044003[2,1] = 200", "4051501[1,1] = 450", "4051501[2,1] = 50"}, {}, r4084x},
        {"40b of two Sparten differs from the BEG sum",
         {"4044003[1,1] = 300", "4044003[2,1] = 200", "4051501[1,1] = 450", "4051501[2,1] = 40"},
         {befund("OHG_2018_40841", 1)}, r4084x},
        {"no 40b", {"4042101[1,1] = 1", "4051501[1,1] = 450"}, {}, r4084x},
        {"40c with a legal form outside the groups", {"4000501[1,1] = 90", "4044004[2,1] = 500", "4051901[1,1] = 400"},
         {}, r4084y},
        {"40c of a corporation differs from the BEG sum",
         {"4000501[1,1] = 35", "4044004[2,1] = 500", "4051901[1,1] = 400"}, {befund("OHG_2018_40843", 1)}, r4084y},
        {"40c of a partnership equals the BEG sum",
         {"4000501[1,1] = 21", "4044004[2,1] = 500", "4051901[1,1] = 400", "4051901[3,1] = 100"}, {}, r4084y},
        {"40c without legal form and without BEG line 19", {"4044004[2,1] = 500"}, {befund("OHG_2018_40842", 1)},
         r4084y},
        {"40c without legal form", {"4044004[2,1] = 500", "4051901[1,1] = 400"}, {}, r4084y},
        // The formally wrong line makes the BEG sum undefined.
        {"a BEG line 19 failed the formal check",
         {"4000501[1,1] = 35", "4044004[1,1] = 500", "4051901[1,1] = x", "4051901[2,1] = 400"}, {}, r4084y},
    });
    // clang-format on
}

TEST(RegelnOHG, AngabenZuDenEinzelnenSparten) {
    // Instances must run from 1 without a gap. Both 1, 2, 4 and 2, 3 are refused, the latter
    // because it does not start at 1. No form at all is accepted.
    const std::vector<std::string> r40806 = {"OHG_2018_40806"};
    // Street, postcode and town are wanted together or not at all. The postcode may come from
    // 4040401 or from the foreign field 4040403; one of the two is enough.
    const std::vector<std::string> r40801 = {"OHG_40801"};
    const std::vector<std::string> r4080x = {"OHG_40802", "OHG_40803"};
    // Needs 4040102, 4040201 and 4042101 in the same instance. Instance 1 lacks the profit and
    // instance 3 the activity in the last row, and both are named.
    const std::vector<std::string> r40804 = {"OHG_40804"};
    // The three minimum entries. They make instance 1 exist without adding anything to the address
    // or to the boxes, so "no address" tests a form that is present rather than one that is
    // missing.
    const std::vector<std::string> sparte = {"4040102[1,1] = Sparte", "4040201[1,1] = Handel", "4042101[1,1] = 1"};
    // Puts the minimum entries in front of a row's own values. The argument is a copy, and sparte
    // is only read, so the rows don't influence one another.
    auto mit = [&](std::vector<std::string> weitere) {
        weitere.insert(weitere.begin(), sparte.begin(), sparte.end());
        return weitere;
    };
    // clang-format off
    pruefeAlle({
        {"instances 1, 2 and 4", {"4042101[1,1] = 1", "4042101[2,1] = 1", "4042101[4,1] = 1"},
         {befund("OHG_2018_40806", 1)}, r40806},
        // Reported at instance 1, which does not exist.
        {"instances 2 and 3 only", {"4042101[2,1] = 1", "4042101[3,1] = 1"}, {befund("OHG_2018_40806", 1)}, r40806},
        {"instances 1 to 3", {"4042101[1,1] = 1", "4042101[2,1] = 1", "4042101[3,1] = 1"}, {}, r40806},
        {"no OHG", {"4000101[1,1] = Muster GmbH"}, {}, r40806},
        {"street, postcode and town", mit({"4040301[1,1] = Weg 1", "4040401[1,1] = 12345", "4040402[1,1] = Ort"}), {},
         r40801},
        {"street, foreign postcode and town",
         mit({"4040301[1,1] = Weg 1", "4040403[1,1] = A-1010", "4040402[1,1] = Ort"}), {}, r40801},
        {"street and foreign postcode without town", mit({"4040301[1,1] = Weg 1", "4040403[1,1] = A-1010"}),
         {befund("OHG_40801", 1)}, r40801},
        {"town alone", mit({"4040402[1,1] = Ort"}), {befund("OHG_40801", 1)}, r40801},
        {"no address", sparte, {}, r40801},
        {"both boxes of line 9", mit({"4040901[1,1] = X", "4040902[1,1] = X"}), {befund("OHG_40802", 1)}, r4080x},
        {"one box of line 9", mit({"4040902[1,1] = X"}), {}, r4080x},
        {"ended without date", mit({"4040903[1,1] = X"}), {befund("OHG_40803", 1)}, r4080x},
        {"date without box", mit({"4040904[1,1] = 30.06.2018"}), {befund("OHG_40803", 1)}, r4080x},
        {"ended with date", mit({"4040903[1,1] = X", "4040904[1,1] = 30.06.2018"}), {}, r4080x},
        {"no profit line", {"4040102[2,1] = Sparte", "4040201[2,1] = Handel"}, {befund("OHG_40804", 2)}, r40804},
        {"minimum entries", sparte, {}, r40804},
        {"instances 1 and 3 short of their minimum entries",
         {"4040102[1,1] = Sparte", "4040201[1,1] = Handel", "4040102[3,1] = Sparte", "4042101[3,1] = 1"},
         {befund("OHG_40804", 1), befund("OHG_40804", 3)}, r40804},
    });
    // clang-format on
}

TEST(RegelnOHG, Hinzurechnungen) {
    // Three rules divide the cases among themselves, so a row gets one finding at most: a wrong
    // sum (100 + 50 against 160), a sum without parts, and parts without a sum.
    const std::vector<std::string> r4082x = {"OHG_40820", "OHG_40821", "OHG_40822"};
    const std::vector<std::string> r4082y = {"OHG_40823", "OHG_40824", "OHG_40825"};
    // Checked by the rows built in the loop below, because this rule accepts a small difference
    // and needs values on both sides of the limit.
    const std::vector<std::string> r40826 = {"OHG_40826"};
    const std::vector<std::string> r4082z = {"OHG_40827", "OHG_40828"};
    // clang-format off
    std::vector<RegelFall> faelle = {
        {"28 adds up", {"4042201[1,1] = 100", "4042701[1,1] = 50", "4042801[1,1] = 150"}, {}, r4082x},
        {"28 does not add up", {"4042201[1,1] = 100", "4042701[1,1] = 50", "4042801[1,1] = 160"},
         {befund("OHG_40820", 1)}, r4082x},
        {"28 without its lines", {"4042801[2,1] = 160"}, {befund("OHG_40821", 2)}, r4082x},
        {"lines without 28", {"4042501[2,1] = 10"}, {befund("OHG_40822", 2)}, r4082x},
        // The first instance names the finding, whichever pushed the total over.
        {"allowance over all Sparten above the cap",
         {"4042801[1,1] = 60000", "4042901[1,1] = 40000", "4042801[2,1] = 60001", "4042901[2,1] = 60001"},
         {befund("OHG_40823", 1)}, {"OHG_40823"}},
        {"allowance over all Sparten at the cap",
         {"4042801[1,1] = 60000", "4042901[1,1] = 40000", "4042801[3,1] = 60000", "4042901[3,1] = 60000"}, {},
         {"OHG_40823"}},
        {"no allowance", {"4042801[1,1] = 60000"}, {}, {"OHG_40823"}},
        {"allowance above line 28", {"4042801[1,1] = 4000", "4042901[1,1] = 5000"}, {befund("OHG_40824", 1)}, r4082y},
        {"allowance without line 28", {"4042901[2,1] = 5000"}, {befund("OHG_40824", 2)}, r4082y},
        {"30 is 28 less 29", {"4042801[1,1] = 180000", "4042901[1,1] = 100000", "4043001[1,1] = 80000"}, {}, r4082y},
        {"30 is not 28 less 29", {"4042801[1,1] = 180000", "4042901[1,1] = 100000", "4043001[1,1] = 80001"},
         {befund("OHG_40825", 1)}, r4082y},
        {"21g and 31 add up", {"4042107[1,1] = 700", "4043101[1,1] = 300", "4043201[1,1] = 1000"}, {}, r4082z},
        {"21g and 31 do not add up", {"4042107[1,1] = 700", "4043201[1,1] = 1000"}, {befund("OHG_40827", 1)}, r4082z},
        {"40 adds up", {"4043201[1,1] = 1000", "4043401[1,1] = 5", "4043901[1,1] = 7", "4044001[1,1] = 1012"}, {},
         r4082z},
        {"40 does not add up", {"4043201[1,1] = 1000", "4043801[1,1] = 5", "4044001[1,1] = 1000"},
         {befund("OHG_40828", 1)}, r4082z},
    };
    // clang-format on
    // 25 % of 1000 is 250; a difference of up to 1 is accepted.
    const struct {
        // Kept as text, since it goes into a data entry unchanged; 250,5 is written with a decimal
        // comma as in a declaration.
        const char* zeile31;
        // Whether 40826 is expected. The limit itself still passes: 249 and 251 are off by 1 and
        // accepted, 248 and 252 are off by 2 and reported.
        bool meldet;
    } toleranz[] = {{"249", false}, {"250", false}, {"251", false}, {"250,5", false}, {"248", true}, {"252", true}};
    for (const auto& t : toleranz)
        faelle.push_back({std::string("31 = ") + t.zeile31,
                          {"4043001[1,1] = 1000", std::string("4043101[1,1] = ") + t.zeile31},
                          t.meldet ? std::vector<std::string>{befund("OHG_40826", 1)} : std::vector<std::string>{},
                          r40826});
    // Has to come after the loop, or the tolerance cases would be built and not run.
    pruefeAlle(faelle);
}

TEST(RegelnOHG, Kuerzungen) {
    const std::vector<std::string> r4085x = {"OHG_40852", "OHG_40854", "OHG_40856", "OHG_40857", "OHG_40858"};
    const std::vector<std::string> r40860 = {"OHG_40860"};
    const std::vector<std::string> r4086x = {"OHG_2017_40861", "OHG_2017_40862"};
    const std::vector<std::string> r4085y = {"OHG_40850", "OHG_40851", "OHG_40853", "OHG_40855", "OHG_40859"};
    const std::vector<std::string> basis = {"4045403[1,1] = 0", "4045501[1,1] = 0"};
    // Places the two base lines before the values of a row. Rows that test the absence of one of
    // these lines write out their data without this helper.
    auto mit = [&](std::vector<std::string> weitere) {
        weitere.insert(weitere.begin(), basis.begin(), basis.end());
        return weitere;
    };
    // clang-format off
    pruefeAlle({
        {"main column carries the negative first column", mit({"4045801[1,1] = -500", "4045802[1,1] = 500"}), {},
         r4085x},
        {"main column with the sign", mit({"4045801[1,1] = -500", "4045802[1,1] = -500"}), {befund("OHG_40856", 1)},
         r4085x},
        {"main column with another amount", mit({"4045801[1,1] = -500", "4045802[1,1] = 400"}),
         {befund("OHG_40856", 1)}, r4085x},
        {"both columns 0", mit({"4045801[1,1] = 0", "4045802[1,1] = 0"}), {}, r4085x},
        {"positive first column", mit({"4045801[1,1] = 200", "4045802[1,1] = 400"}), {}, r4085x},
        {"negative first column without main column", mit({"4045801[1,1] = -500"}), {befund("OHG_40857", 1)}, r4085x},
        {"first column 0 without main column", mit({"4045801[1,1] = 0"}), {}, r4085x},
        // Line 58's main column is no part of 40854's test.
        {"main column without first column", {"4045403[1,1] = 0", "4045802[1,1] = 500"}, {befund("OHG_40858", 1)},
         r4085x},
        {"correction without line 54b", {"4045601[2,1] = 10"}, {befund("OHG_40852", 2), befund("OHG_40854", 2)},
         r4085x},
        {"59 negative, 60 not 0", {"4045901[1,1] = -10", "4046001[1,1] = 5"}, {befund("OHG_40860", 1)}, r40860},
        {"59 negative, 60 = 0", {"4045901[1,1] = -10", "4046001[1,1] = 0"}, {}, r40860},
        {"59 negative, no 60", {"4045901[1,1] = -10"}, {}, r40860},
        {"54a without 54", {"4045402[1,1] = 10"}, {befund("OHG_2017_40862", 1)}, r4086x},
        {"54b without 54", {"4045403[1,1] = 10"}, {befund("OHG_2017_40862", 1)}, r4086x},
        {"54b is 54 plus 54a", {"4045401[1,1] = 100", "4045402[1,1] = -10", "4045403[1,1] = 90"}, {}, r4086x},
        {"54b is not 54 plus 54a", {"4045401[1,1] = 100", "4045402[1,1] = -10", "4045403[1,1] = 110"},
         {befund("OHG_2017_40861", 1)}, r4086x},
        // 1000 - 100: line 40c is subtracted.
        {"49 with line 40c added", {"4044001[1,1] = 1000", "4044004[1,1] = 100", "4044901[1,1] = 1100"},
         {befund("OHG_40850", 1)}, r4085y},
        {"49 with every line",
         {"4044001[1,1] = 1000", "4044003[1,1] = 50", "4044004[1,1] = 100", "4044101[1,1] = 1", "4044201[1,1] = 2",
          "4044301[1,1] = 3", "4044501[1,1] = 4", "4044601[1,1] = 5", "4044801[1,1] = 6", "4044901[1,1] = 929"},
         {}, r4085y},
        {"54 does not add up", {"4044901[1,1] = 900", "4045301[1,1] = 5", "4045401[1,1] = 900"},
         {befund("OHG_40851", 1)}, r4085y},
        {"55 differs from 54b",
         {"4045403[1,1] = 900", "4045501[1,1] = 800", "4045601[1,1] = 100", "4045801[1,1] = 700"},
         {befund("OHG_40853", 1)}, r4085y},
        {"58 wrongly computed",
         {"4045403[1,1] = 900", "4045501[1,1] = 900", "4045601[1,1] = 100", "4045701[1,1] = 50", "4045801[1,1] = 700"},
         {befund("OHG_40855", 1)}, r4085y},
        {"59 wrongly computed", {"4045403[1,1] = 900", "4045802[1,1] = 100", "4045901[1,1] = 900"},
         {befund("OHG_40859", 1)}, r4085y},
    });
    // clang-format on
}

TEST(RegelnOHG, FortfuehrungsgebundenerGewerbeverlust) {
    const std::vector<std::string> r40780 = {"OHG_2018_40780", "OHG_2018_40878", "OHG_2018_40879"};
    const std::vector<std::string> r4078x = {"OHG_2018_40781", "OHG_2018_40782", "OHG_2018_40783"};
    const std::vector<std::string> r4078y = {"OHG_2018_40784", "OHG_2018_40785"};
    const std::vector<std::string> r4087x = {"OHG_2018_40872", "OHG_2018_40873", "OHG_2018_40874"};
    const std::vector<std::string> r4087y = {"OHG_2018_40875", "OHG_2018_40876", "OHG_2018_40877"};
    const std::vector<std::string> verlust = {"4048301[1,1] = 800", "4048501[1,1] = 1000", "4048601[1,1] = 200",
                                              "4048801[1,1] = 100"};
    const std::vector<std::string> zugang = {"4009403[1,1] = 1",   "4048201[1,1] = 1500", "4048501[1,1] = 1000",
                                             "4048601[1,1] = 100", "4048801[1,1] = 100",  "4049001[1,1] = 200"};
    const std::vector<std::string> minderung = {"4047301[1,1] = 100", "4047201[1,1] = 100", "4047302[1,1] = 100",
                                                "4048501[1,1] = 1000", "4048601[1,1] = 800"};
    // Here the base differs from row to row, so it is passed in as a copy instead of being
    // captured. The shared vectors stay unchanged for the rows that follow.
    auto mit = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // clang-format off
    pruefeAlle({
        // MIN{800, 1000 - 300} = 700.
        {"90 is the minimum", mit(verlust, {"4049001[1,1] = 700"}), {}, r40780},
        {"90 is not the minimum", mit(verlust, {"4049001[1,1] = 800"}), {befund("OHG_2018_40780", 1)}, r40780},
        {"90 missing", verlust, {befund("OHG_2018_40879", 1)}, r40780},
        {"90 without 83", {"4048501[1,1] = 1000", "4049001[1,1] = 700"}, {befund("OHG_2018_40878", 1)}, r40780},
        // 1500 - 1000 + 100 + 100 + 200 = 900.
        {"92 computed", mit(zugang, {"4049201[1,1] = 900"}), {}, r4078x},
        {"92 wrongly computed", mit(zugang, {"4049201[1,1] = 1000"}), {befund("OHG_2018_40783", 1)}, r4078x},
        {"92 missing", zugang, {befund("OHG_2018_40782", 1)}, r4078x},
        {"92 without line 94",
         {"4048201[1,1] = 1500", "4048501[1,1] = 1000", "4048601[1,1] = 100", "4048801[1,1] = 100",
          "4049001[1,1] = 200", "4049201[1,1] = 1000"},
         {befund("OHG_2018_40781", 1)}, r4078x},
        {"93 above 82", {"4048201[1,1] = 500", "4049301[1,1] = 600"}, {befund("OHG_2018_40784", 1)}, r4078y},
        {"93 equal to 82", {"4048201[1,1] = 600", "4049301[1,1] = 600"}, {}, r4078y},
        {"93 = 0 without 82", {"4049301[1,1] = 0"}, {}, r4078y},
        {"93 = 1 without 82", {"4049301[1,1] = 1"}, {befund("OHG_2018_40785", 1)}, r4078y},
        {"86 with 85 and events", {"4009503[1,1] = 1", "4048501[1,1] = 1000", "4048601[1,1] = 1000"}, {}, r4087x},
        {"86 without events", {"4009503[1,1] = 2", "4048501[1,1] = 1000", "4048601[1,1] = 1000"},
         {befund("OHG_2018_40872", 1)}, r4087x},
        {"86 without line 95", {"4048501[1,1] = 1000", "4048601[1,1] = 1000"}, {befund("OHG_2018_40872", 1)}, r4087x},
        {"86 without 85", {"4009503[1,1] = 1", "4048601[1,1] = 1000"}, {befund("OHG_2018_40872", 1)}, r4087x},
        {"85 with events, no 86", {"4009503[1,1] = 1", "4048501[1,1] = 1000"}, {befund("OHG_2018_40873", 1)}, r4087x},
        {"86 differs from 85", {"4009503[1,1] = 1", "4048501[1,1] = 1000", "4048601[1,1] = 900"},
         {befund("OHG_2018_40874", 1)}, r4087x},
        // MIN{300, 1000 - 800} = 200.
        {"88 within the minimum", mit(minderung, {"4048801[1,1] = 200"}), {}, r4087y},
        {"88 above the minimum", mit(minderung, {"4048801[1,1] = 250"}), {befund("OHG_2018_40877", 1)}, r4087y},
        {"88 missing", minderung, {befund("OHG_2018_40876", 1)}, r4087y},
        {"88 without reductions", {"4048501[1,1] = 1000", "4048801[1,1] = 200"}, {befund("OHG_2018_40875", 1)}, r4087y},
        {"88 without 85", {"4047301[1,1] = 100", "4048801[1,1] = 100"}, {befund("OHG_2018_40875", 1)}, r4087y},
        // One call in the global part, a finding for each instance with line 92.
        {"92 in two of three Sparten without line 94",
         {"4042101[1,1] = 1", "4049201[1,1] = 10", "4042101[2,1] = 1", "4049201[3,1] = 20"},
         {befund("OHG_2018_40781", 1), befund("OHG_2018_40781", 3)}, {"OHG_2018_40781"}},
    });
    // clang-format on
}

TEST(RegelnOHG, ErmittlungDesAbziehbarenVerlustesUndDesVerlustvortrags) {
    const std::vector<std::string> r4089x = {"OHG_2017_40896", "OHG_2017_40897", "OHG_2018_40898"};
    const std::vector<std::string> r4088x = {"OHG_40880", "OHG_40881"};
    const std::vector<std::string> r4088y = {"OHG_40882", "OHG_40883", "OHG_40884", "OHG_40885", "OHG_40886"};
    const std::vector<std::string> r4088z = {"OHG_40887", "OHG_40888", "OHG_40889",
                                             "OHG_40890", "OHG_40891", "OHG_40892"};
    const std::vector<std::string> r4089y = {"OHG_40893", "OHG_40894", "OHG_40895"};
    // clang-format off
    pruefeAlle({
        {"71a equals 85", {"4047102[1,1] = 300", "4048501[1,1] = 300"}, {}, r4089x},
        {"71a differs from 85", {"4047102[1,1] = 300"}, {befund("OHG_2017_40896", 1)}, r4089x},
        {"71b above 71a", {"4047102[1,1] = 300", "4047103[1,1] = 301", "4048501[1,1] = 300"},
         {befund("OHG_2017_40897", 1)}, r4089x},
        {"loss lines of an Organgesellschaft in two of three Sparten",
         {"4001501[1,1] = X", "4047601[1,1] = 10", "4042101[2,1] = 1", "4049001[3,1] = 10"},
         {befund("OHG_2018_40898", 1), befund("OHG_2018_40898", 3)}, r4089x},
        {"loss lines without Organgesellschaft", {"4047601[1,1] = 10", "4047601[2,1] = 10"}, {}, r4089x},
        {"74 from a negative 58", {"4045801[1,1] = -500", "4045901[1,1] = -700", "4047401[1,1] = 500"}, {}, r4088x},
        {"74 from 59 though 58 is negative", {"4045801[1,1] = -500", "4045901[1,1] = -700", "4047401[1,1] = 700"},
         {befund("OHG_40880", 1)}, r4088x},
        {"74 from 59 when 58 is positive", {"4045801[1,1] = 200", "4045901[1,1] = -700", "4047401[1,1] = 700"}, {},
         r4088x},
        {"74 not from 59 when 58 is positive", {"4045801[1,1] = 200", "4045901[1,1] = -700", "4047401[1,1] = 500"},
         {befund("OHG_40880", 1)}, r4088x},
        {"74 without 58 and 59", {"4047401[1,1] = 500"}, {befund("OHG_40881", 1)}, r4088x},
        {"74 with 58 and 59 not negative", {"4045801[1,1] = 0", "4045901[1,1] = 5", "4047401[1,1] = 500"},
         {befund("OHG_40881", 1)}, r4088x},
        {"74 with 58 alone, positive", {"4045801[1,1] = 5", "4047401[1,1] = 500"}, {befund("OHG_40881", 1)}, r4088x},
        {"74 with 59 alone, 0", {"4045901[1,1] = 0", "4047401[1,1] = 500"}, {befund("OHG_40881", 1)}, r4088x},
        {"74 with 59 alone, negative", {"4045901[1,1] = -500", "4047401[1,1] = 500"}, {}, r4088x},
        {"75 adds up",
         {"4046901[1,1] = 1000", "4047001[1,1] = 10", "4047101[1,1] = 20", "4047102[1,1] = 30", "4047103[1,1] = 5",
          "4047301[1,1] = 1", "4047201[1,1] = 2", "4047302[1,1] = 3", "4047401[1,1] = 100", "4047501[1,1] = 1099",
          "4048501[1,1] = 30"},
         {}, r4088y},
        {"75 does not add up", {"4046901[1,1] = 1000", "4047301[1,1] = 1", "4047501[1,1] = 1001"},
         {befund("OHG_40882", 1)}, r4088y},
        {"76 differs from 60", {"4046001[1,1] = 100", "4047601[1,1] = 101"}, {befund("OHG_40883", 1)}, r4088y},
        {"77 with 56 alone", {"4045601[1,1] = 100", "4047701[1,1] = 100"}, {}, r4088y},
        {"77 differs from 56", {"4045601[1,1] = 100", "4047701[1,1] = 150"}, {befund("OHG_40884", 1)}, r4088y},
        {"77 without 56 and 57", {"4047701[1,1] = 150"}, {befund("OHG_40885", 1)}, r4088y},
        {"57 without 77", {"4045701[1,1] = 150"}, {befund("OHG_40886", 1)}, r4088y},
        {"78 does not add up", {"4047601[1,1] = 100", "4047701[1,1] = 10", "4047801[1,1] = 100"},
         {befund("OHG_40887", 1)}, r4088z},
        {"78 without 76 and 77", {"4047801[1,1] = 100"}, {befund("OHG_40888", 1)}, r4088z},
        {"76 without 78", {"4047601[1,1] = 100"}, {befund("OHG_40889", 1)}, r4088z},
        {"79 capped",
         {"4047501[1,1] = 3000000", "4047601[1,1] = 2000000", "4047801[1,1] = 2000000", "4047901[1,1] = 1000000",
          "4048001[1,1] = 1000000"},
         {}, r4088z},
        {"79 not capped",
         {"4047501[1,1] = 3000000", "4047601[1,1] = 2000000", "4047801[1,1] = 2000000", "4047901[1,1] = 2000000",
          "4048001[1,1] = 0"},
         {befund("OHG_40890", 1)}, r4088z},
        {"79 the lower of 75 and 78",
         {"4047501[1,1] = 400", "4047601[1,1] = 900", "4047801[1,1] = 900", "4047901[1,1] = 400", "4048001[1,1] = 500"},
         {}, r4088z},
        {"79 not the lower",
         {"4047501[1,1] = 400", "4047601[1,1] = 900", "4047801[1,1] = 900", "4047901[1,1] = 900", "4048001[1,1] = 0"},
         {befund("OHG_40890", 1)}, r4088z},
        {"80 wrongly computed",
         {"4047501[1,1] = 400", "4047601[1,1] = 900", "4047801[1,1] = 900", "4047901[1,1] = 400", "4048001[1,1] = 400"},
         {befund("OHG_40891", 1)}, r4088z},
        {"second 80 wrongly computed", {"4047501[1,1] = 400", "4047902[1,1] = 100", "4048002[1,1] = 400"},
         {befund("OHG_40892", 1)}, r4088z},
        // 60 % of 1000 is 600.
        {"81 the whole remaining loss", {"4048001[1,1] = 1000", "4048002[1,1] = 500", "4048101[1,1] = 500"}, {},
         r4089y},
        {"81 not the whole remaining loss", {"4048001[1,1] = 1000", "4048002[1,1] = 500", "4048101[1,1] = 501"},
         {befund("OHG_40893", 1)}, r4089y},
        {"81 one above 60 %", {"4048001[1,1] = 1000", "4048002[1,1] = 900", "4048101[1,1] = 601"}, {}, r4089y},
        {"81 one below 60 %", {"4048001[1,1] = 1000", "4048002[1,1] = 900", "4048101[1,1] = 599"}, {}, r4089y},
        {"81 two above 60 %", {"4048001[1,1] = 1000", "4048002[1,1] = 900", "4048101[1,1] = 602"},
         {befund("OHG_40893", 1)}, r4089y},
        {"82 adds up",
         {"4047501[1,1] = 1000", "4047902[1,1] = 100", "4048101[1,1] = 200", "4048102[1,1] = 50", "4048201[1,1] = 650",
          "4048301[1,1] = 300"},
         {}, r4089y},
        {"82 does not add up, a hint", {"4047501[2,1] = 1000", "4047902[2,1] = 100", "4048201[2,1] = 1000"},
         {befund("OHG_40894", 2)}, r4089y},
        {"83 does not add up", {"4047902[1,1] = 100", "4048301[1,1] = 300"}, {befund("OHG_40895", 1)}, r4089y},
    });
    // clang-format on
}

// Only the occurrences a partial check names can be judged: a rule over all
// Sparten needs the instance number left open (0), and a row other than 1
// leaves the rules that walk the instances out.
TEST(RegelnOHG, PartialCheck) {
    // clang-format off
    pruefeAlle({
        {"21f: every instance and the fields the rules read", {"4044002[3,1] = 100"},
         {befund("OHG_2018_40813", 3), befund("OHG_2018_40814", 1)}, {"OHG_2018_40813", "OHG_2018_40814"},
         {"4044002[0,1]", "4001501[1,1]", "4051301[0,1]"}, {befund("OHG_2018_40813", 3), befund("OHG_2018_40814", 1)}},
        {"21f: row 2 of every instance", {"4044002[3,1] = 100"},
         {befund("OHG_2018_40813", 3), befund("OHG_2018_40814", 1)}, {"OHG_2018_40813", "OHG_2018_40814"},
         {"4044002[0,2]", "4001501[1,1]", "4051301[0,1]"}, {}},
        {"allowance over all Sparten", {"4042801[1,1] = 60000", "4042901[1,1] = 60000", "4042901[2,1] = 60000"},
         {befund("OHG_40823", 1), befund("OHG_40824", 2)}, {"OHG_40823", "OHG_40824"}, {"4042901[0,1]", "4042801[0,1]"},
         {befund("OHG_40823", 1), befund("OHG_40824", 2)}},
        {"minimum entries of one Sparte", {"4040102[2,1] = Sparte", "4040201[2,1] = Handel"}, {befund("OHG_40804", 2)},
         {"OHG_40804"}, {"4040102[2,1]", "4040201[2,1]", "4042101[2,1]"}, {befund("OHG_40804", 2)}},
        {"a field the check does not name counts as not evaluable", {"4040102[2,1] = Sparte", "4040201[2,1] = Handel"},
         {befund("OHG_40804", 2)}, {"OHG_40804"}, {"4040102[2,1]"}, {}},
        {"main column of line 58", {"4045801[2,1] = -500", "4045802[2,1] = 400"}, {befund("OHG_40856", 2)},
         {"OHG_40856"}, {"4045802[2,1]", "4045801[2,1]"}, {befund("OHG_40856", 2)}},
        {"line 90",
         {"4048301[1,1] = 800", "4048501[1,1] = 1000", "4048601[1,1] = 200", "4048801[1,1] = 100",
          "4049001[1,1] = 800"},
         {befund("OHG_2018_40780", 1)}, {"OHG_2018_40780"},
         {"4049001[1,1]", "4048301[1,1]", "4048501[1,1]", "4048601[1,1]", "4048801[1,1]"},
         {befund("OHG_2018_40780", 1)}},
        {"line 82, a hint", {"4047501[1,1] = 1000", "4048201[1,1] = 900"}, {befund("OHG_40894", 1)}, {"OHG_40894"},
         {"4048201[1,1]", "4047501[1,1]", "4047902[1,1]", "4048101[1,1]", "4048102[1,1]"}, {befund("OHG_40894", 1)}},
    });
    // clang-format on
}

// One run's objects around a rule context in a full check, to call rule
// functions with an instance vector of the test's choice.
struct Kontext {
    // Members are initialised in the order of their declaration, and several take earlier ones as
    // arguments: the store needs the metadata, mode and conversion, the validation logger needs
    // the logger, and the context needs nearly everything before it. Moving a declaration below
    // one that uses it would hand over an object not yet constructed. getInstance() returns a more
    // general type, hence the casts to the concrete metadata class.
    Kontext()
        : sicht(dynamic_cast<const kavo_20_2018::Meta_kavo_20_2018*>(kavo_20_2018::Meta_kavo_20_2018::getInstance())
                    ->getMetaDataValidierung()),
          konvertierung(',', tamrinrules_37_0::DarstellungsInformation(), 2018),
          daten(sicht, modus, konvertierung),
          validationLogger(&logger),
          kontext(&ergebnis, daten, validationLogger, modus, sicht, nullptr),
          dispatcher(
              dynamic_cast<const kavo_20_2018::Meta_kavo_20_2018*>(kavo_20_2018::Meta_kavo_20_2018::getInstance())) {}

    // Stores a value in row 1 of the given instance; no test here needs another row in the data,
    // only in the instance vector. Values have to be in place before the rule function is called,
    // since the rule reads them from the store during that call.
    void wert(const std::string& feld, int instanz, const std::string& text) {
        daten.addValue(tamrinrules_37_0::RtInternalIdentifier(feld, {instanz, 1}, -2), text, text);
    }
    // Rule id and instance of each finding.
    std::vector<std::string> befunde() const {
        // Reduces a finding to what these tests compare. A rule path ending in "/OHG_40802"
        // reported at instance 2 becomes "OHG_40802[2,1]"; text and kind are left out, as the
        // table tests cover them.
        std::vector<std::string> out;
        // Keeps the order in which the findings were reported, so a walk that visits instance 3
        // before instance 1 would fail the comparison. Without a slash in the path rfind gives
        // npos, and npos + 1 is 0, so the whole name is used. Each finding is expected to carry at
        // least two indices.
        for (const testsupport::Befund& b : ergebnis.getBefunde())
            out.push_back(b.regel.substr(b.regel.rfind('/') + 1) + "[" + std::to_string(b.indizes[0]) + "," +
                          std::to_string(b.indizes[1]) + "]");
        return out;
    }

    // Comes from the metadata instance and is not deleted here; this struct does not own it.
    tamrinrules_37_0::IMetaDataValidierung* sicht;
    // Left as its default constructor makes it, and passed to both the store and the context, so
    // the two work in the same mode.
    tamrinrules_37_0::ValidierungsModus modus;
    tamrinrules_37_0::KonvertierungsInformation konvertierung;
    // The values under test. The context is built on this store, so what wert() adds is what the
    // rule functions find.
    tamrinrules_37_0::RuntimeDataStore daten;
    // Must stay above validationLogger, which receives its address.
    testsupport::RecordingLogger logger;
    tamrinrules_37_0::ValidationLogger validationLogger;
    // Collects the findings of the rule call; befunde() reads them back from here. It has to stand
    // before kontext, which is given its address.
    testsupport::RecordingErgebnis ergebnis;
    // The argument each rule function expects. It is declared after the objects it is given, so it
    // is also destroyed before them.
    tamrinrules_37_0::MainValidatorController kontext;
    // The object the rules are called on through pointers to its member functions. Calling a rule
    // directly is what allows an instance vector such as {2, 2}, which the tables above cannot
    // express.
    kavo_20_2018::R_kavo_20_2018 dispatcher;
};

using Regelfunktion = void (kavo_20_2018::R_kavo_20_2018::*)(tamrinrules_37_0::MainValidatorController&,
                                                             const std::vector<long>&);

// A rule that walks the instances looks at the instance of its vector, or at
// every instance number up to the highest for {0}; a row other than 1 or an
// instance above the highest leaves it out. A single-combination rule
// ignores the vector and reports at instance 1.
TEST(RegelnOHG, InstanceVectors) {
    // One entry for Kontext::wert(), in the order of its parameters.
    struct Wert {
        const char* feld;
        int instanz;
        const char* text;
    };
    // Both boxes of line 9 in instances 1 and 2.
    const std::vector<Wert> boxen = {
        {"4040901", 1, "X"}, {"4040902", 1, "X"}, {"4040901", 2, "X"}, {"4040902", 2, "X"}};
    // An incomplete address in instances 1 and 3, no instance 2.
    const std::vector<Wert> luecke = {
        {"4040301", 1, "Weg 1"}, {"4040403", 1, "A-1010"}, {"4040301", 3, "Weg 3"}, {"4040403", 3, "A-1010"}};
    // Line 21f in instance 3 only.
    const std::vector<Wert> zeile21f = {{"4044002", 3, "100"}};
    // One direct call of a rule: the values to store, the instance vector to pass and the findings
    // expected from it. The same values appear with several vectors, so the difference between two
    // rows lies in the vector alone.
    struct Fall {
        const char* name;
        // A pointer to a member function, so a mistyped rule name is caught by the compiler and
        // not at run time.
        Regelfunktion regel;
        // A reference to one of the vectors declared above in this test. They live until the test
        // ends, so they outlast the table; a row should not be given a list made on the spot.
        const std::vector<Wert>& werte;
        // The first number is the instance, with 0 for all of them; a second number, if given, is
        // the row. {2} and {2, 1} therefore lead to the same finding, while {2, 2} leads to none
        // in a rule that walks the instances.
        std::vector<long> instanzen;
        // Written as Kontext::befunde() gives them. An empty list is a real expectation: the call
        // must then report nothing.
        std::vector<std::string> befunde;
    };
    // clang-format off
    const Fall faelle[] = {
        {"form part, instance 2", &kavo_20_2018::R_kavo_20_2018::OHG_40802, boxen, {2}, {"OHG_40802[2,1]"}},
        {"global part", &kavo_20_2018::R_kavo_20_2018::OHG_40802, boxen, {0}, {"OHG_40802[1,1]", "OHG_40802[2,1]"}},
        {"instance above the highest", &kavo_20_2018::R_kavo_20_2018::OHG_40802, boxen, {3}, {}},
        {"row 2 of instance 2", &kavo_20_2018::R_kavo_20_2018::OHG_40802, boxen, {2, 2}, {}},
        {"row 1 of instance 2", &kavo_20_2018::R_kavo_20_2018::OHG_40802, boxen, {2, 1}, {"OHG_40802[2,1]"}},
        // Number 2 is visited and fails the presence test of the instance.
        {"global part over a gap", &kavo_20_2018::R_kavo_20_2018::OHG_40801, luecke, {0},
         {"OHG_40801[1,1]", "OHG_40801[3,1]"}},
        {"form part, instance 3", &kavo_20_2018::R_kavo_20_2018::OHG_40801, luecke, {3}, {"OHG_40801[3,1]"}},
        {"single combination, row 2", &kavo_20_2018::R_kavo_20_2018::OHG_2018_40814, zeile21f, {2, 2},
         {"OHG_2018_40814[1,1]"}},
        {"single combination, instance 3", &kavo_20_2018::R_kavo_20_2018::OHG_2018_40814, zeile21f, {3},
         {"OHG_2018_40814[1,1]"}},
        {"walk over the instances, row 2", &kavo_20_2018::R_kavo_20_2018::OHG_2018_40813, zeile21f, {2, 2}, {}},
        {"walk over the instances, instance 3", &kavo_20_2018::R_kavo_20_2018::OHG_2018_40813, zeile21f, {3},
         {"OHG_2018_40813[3,1]"}},
    };
    // clang-format on
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new set of objects for each row. Values and findings pile up in the store and the
        // receiver, so a shared one would carry the boxes of one row into the address rows after
        // it.
        Kontext k;
        // All values first, then the call: the highest instance number, which limits a walk for
        // {0}, follows from what is stored by then.
        for (const Wert& w : f.werte) k.wert(w.feld, w.instanz, w.text);
        (k.dispatcher.*f.regel)(k.kontext, f.instanzen);
        // Compares the whole list, so an additional finding, a missing one or a different order
        // all fail.
        EXPECT_EQ(f.befunde, k.befunde());
    }
}

// A receiver that refuses the n-th finding of one rule with a runtime error,
// as a failing report inside the walk would.
class ScheiterndesErgebnis : public testsupport::RecordingErgebnis {
public:
    // The number counts from 1: with 2 the first finding of the rule is recorded and the second is
    // refused. A number of 0 would refuse none, because the counter is lowered before it is
    // compared with 0.
    ScheiterndesErgebnis(const std::string& regel, int nummer) : regel_(regel), rest_(nummer) {}

    // Errors and hints go through the same check and share one counter, so a rule can be made to
    // fail whichever of the two it reports.
    int addFehler(const std::string& regel, const std::string& id, const tamrinrules_37_0::IIdentifier& feld,
                  const std::string& text, int kategorie,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                  const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) override {
        // Stands before the call of the base class, so a refused finding leaves no trace in the
        // record. The other way round the expected lists would contain both the finding and its
        // failure.
        pruefe(regel);
        return RecordingErgebnis::addFehler(regel, id, feld, text, kategorie, referenzierteFelder, zweite,
                                            offeneFelder);
    }
    // Needed besides addFehler because two of the three cases below, 40815 and 40894, report
    // hints; without this override they would run through undisturbed.
    int addHinweis(const std::string& regel, const std::string& id, const tamrinrules_37_0::IIdentifier& feld,
                   const std::string& text, int kategorie,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& referenzierteFelder,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& zweite,
                   const std::set<const tamrinrules_37_0::IIdentifier*>& offeneFelder) override {
        // As with errors, the refusal comes before anything is recorded.
        pruefe(regel);
        return RecordingErgebnis::addHinweis(regel, id, feld, text, kategorie, referenzierteFelder, zweite,
                                             offeneFelder);
    }

private:
    // Counts down for the chosen rule only and lets findings of other rules pass. Since regel is a
    // path that ends in the id, the two are compared from the end: a path ending in "/OHG_40801"
    // matches "OHG_40801".
    void pruefe(const std::string& regel) {
        // The length is tested first. For a path shorter than the id the subtraction would wrap
        // around to a huge position, and compare would throw std::out_of_range in place of
        // skipping the finding.
        if (regel.size() < regel_.size() || regel.compare(regel.size() - regel_.size(), regel_.size(), regel_) != 0)
            return;
        // The counter is 0 exactly once and goes on into the negative, so later reports of the
        // same rule get through. With 40894 and the number 2, instance 1 leaves 1 and instance 2
        // reaches 0 and throws. The failure reported for it and the finding of instance 3 are then
        // recorded normally.
        if (--rest_ == 0) throw std::runtime_error("Empfaenger voll");
    }

    // The bare id, without the path of the section.
    std::string regel_;
    // Findings left until the refusal. It is used up by one run, so a receiver can't serve two
    // cases.
    int rest_;
};

// A runtime error inside the walk ends it: one evaluation failure at the
// first combination of the range, the findings before it stay, none after
// it; under a hint rule the failure is a hint.
TEST(RegelnOHG, EvaluationFailures) {
    struct Fall {
        const char* regel;
        // Counts findings of the rule over the whole run, not instances. In the rows here the
        // second finding happens to belong to instance 2, because instance 1 reports too.
        int nummer;
        std::vector<std::string> daten;
        // Holds ordinary findings and evaluation failures together, in the order they are
        // reported. For 40801 the failure stands at instance 1 although the finding of instance 2
        // was refused, and instance 3 is missing because the walk ended. For 40894 the instances
        // are separate calls, so instance 3 still reports.
        std::vector<std::string> erwartet;
    };
    // Repeats the message that ScheiterndesErgebnis throws; the two have to be changed together.
    const std::string grund = AUSWERTUNG + "Empfaenger voll";
    // clang-format off
    const std::vector<Fall> faelle = {
        {"OHG_40801", 2, {"4040301[1,1] = Weg 1", "4040301[2,1] = Weg 2", "4040301[3,1] = Weg 3"},
         {befund("OHG_40801", 1), befund("OHG_40801", 1, grund)}},
        {"OHG_2018_40815", 1, {"4001501[1,1] = X", "4044002[2,1] = 950", "4051301[1,1] = 1001"},
         {befund("OHG_2018_40815", 1, grund)}},
        // Per instance: the failure of instance 2's call names instance 2.
        {"OHG_40894", 2,
         {"4047501[1,1] = 1000", "4048201[1,1] = 900", "4047501[2,1] = 1000", "4048201[2,1] = 900",
          "4047501[3,1] = 1000", "4048201[3,1] = 900"},
         {befund("OHG_40894", 1), befund("OHG_40894", 2, grund), befund("OHG_40894", 3)}},
    };
    // clang-format on
    for (const Fall& f : faelle) {
        // The id serves as the name of the case, since each rule occurs once in the table.
        SCOPED_TRACE(f.regel);
        // Created anew for each case, both for the counter, which a run uses up, and for the
        // findings it has recorded.
        ScheiterndesErgebnis ergebnis(f.regel, f.nummer);
        // The run covers all rules, and these small declarations break others as well, for example
        // the minimum entries of a Sparte. waehle keeps the findings of the rule under test, so
        // the comparison is exact for that rule without listing the rest.
        EXPECT_EQ(f.erwartet, regelfall::waehle(regelfall::pruefeAlles(f.daten, ergebnis), {f.regel}));
    }
}

}  // namespace

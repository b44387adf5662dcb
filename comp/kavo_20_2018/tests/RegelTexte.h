/*
 * Builds the complete text line of a GewSt1A error finding from a rule id and an occurrence
 * string, so that a test can state its expectation briefly. A fixed table, created on first use
 * and constant from then on, maps each rule id to its section, number and message template. The
 * line builder looks the id up, works on its own copy of the template, fills in whichever
 * placeholder the template holds and joins the parts. The table is the only shared state, and
 * calls need no particular order. An id without a table entry ends in an exception instead of a
 * line.
 */
#pragma once

// The sections, rule numbers and messages of the GewSt1A rules of lines 41
// to 108, so that a rule case names a finding by rule id and occurrence and
// still compares the whole line, text included:
//
//   befund("GewSt_40275", "4002320[1,3]")
//     -> "Fehler 4002320[1,3] /GewSt1A/Hinzurechnungen/GewSt_40275 40275 Bei der ..."
//
// A "$#1$" in a message stands for the row of the occurrence, a "$K@-2@a@b$"
// for the designation of that occurrence.

#include <map>
#include <stdexcept>
#include <string>

namespace regelfall {

// One table entry; the rule id is not stored here because it is the key of the map. The table
// fills the entries by position, in the order section, number, message. All three fields are
// strings, so reordering the fields, or swapping two values in an entry, still compiles and only
// shows up as a wrong finding line. A new field is best added at the end, where the existing
// entries leave it empty.
struct RegelText {
    // The path element between "/GewSt1A/" and the rule id, copied unchanged into the line. It
    // must therefore keep the exact spelling of the expected path, and the table uses both ways of
    // writing an umlaut: "Kuerzungen" and "Angaben_zum_fortfuehrungsgebundenen_Gewerbeverlust",
    // but "Gewinne_aus_Anteilen_an_bestimmten_Körperschaften". Making these uniform would change
    // the lines of all rules in the section. befund uses the field a second time when a message
    // names an occurrence by its path.
    std::string abschnitt;
    // The digits printed between the path and the message. They equal the last part of the rule
    // id, but are stored separately because ids come in two shapes: "GewSt_40275" has one
    // underscore, "GewSt_2018_40488" has two. Cutting after the first underscore would give
    // "2018_40488" for the second, where the line needs "40488". When an entry is copied to start
    // a new one, key and number have to be changed together, since nothing compares them.
    std::string nummer;
    // A template rather than finished text, as it may still hold a placeholder. "$#1$" occurs in
    // the messages of GewSt_40001 and GewSt_40011, the "@-2@" form in that of GewSt_40376; the
    // other messages go into the line word for word. The character sequences "$#1$" and "@-2@" are
    // reserved for this purpose: befund searches every message for them and would rewrite them
    // even if they were meant as ordinary text.
    std::string meldung;
};

// Wrapping the table in a function delays its construction until the first call, so even the
// initialiser of a global object in another source file can use it without depending on
// initialisation order. The result must remain a reference: befund calls this function once for
// find and again for end, and the two iterators may be compared only if they belong to the same
// map. With a return by value each call would yield a separate map.
inline const std::map<std::string, RegelText>& regelTexte() {
    // Because the function is inline, the whole program shares this one map, however many source
    // files include the header, and the language makes its first construction thread-safe. Entries
    // are grouped for the reader; the map sorts by key, so their order has no effect. If a key
    // appears twice, one entry is dropped without any message. Long texts are adjacent literals
    // that the compiler joins with nothing in between, so a break between two words needs its
    // space inside one of the pieces, here at the end of the upper one.
    static const std::map<std::string, RegelText> texte = {
        {"GewSt_40260",
         {"Hinzurechnungen", "40260",
          "Aufwendungen für die zeitlich befristete Überlassung von Rechten und die darin enthaltenen Vergütungen an "
          "beschränkt steuerpflichtige Zahlungsempfänger im ersten endenden Wirtschaftsjahr des Erhebungszeitraums "
          "sind gemeinsam anzugeben."}},
        {"GewSt_40261",
         {"Hinzurechnungen", "40261",
          "Die Aufwendungen für die zeitlich befristete Überlassung von Rechten im ersten endenden Wirtschaftsjahr des "
          "Erhebungszeitraums sind kleiner als die darin enthaltenen Vergütungen an beschränkt steuerpflichtige "
          "Zahlungsempfänger."}},
        {"GewSt_40262",
         {"Hinzurechnungen", "40262",
          "Aufwendungen für die zeitlich befristete Überlassung von Rechten und die darin enthaltenen Vergütungen an "
          "beschränkt steuerpflichtige Zahlungsempfänger für ein zweites, im Erhebungszeitraum endendes "
          "Wirtschaftsjahr sind gemeinsam anzugeben."}},
        {"GewSt_40263",
         {"Hinzurechnungen", "40263",
          "Die Aufwendungen für die zeitlich befristete Überlassung von Rechten in einem zweiten, im Erhebungszeitraum "
          "endenden Wirtschaftsjahr sind kleiner als die darin enthaltenen Vergütungen an beschränkt steuerpflichtige "
          "Zahlungsempfänger."}},
        {"GewSt_40275",
         {"Hinzurechnungen", "40275",
          "Bei der Einzelaufstellung der Anteile am Verlust von in- und / oder ausländischen Personengesellschaften "
          "müssen die Bezeichnung und der Betrag gemeinsam angegeben werden."}},
        {"GewSt_40276",
         {"Hinzurechnungen", "40276",
          "Bei der Einzelaufstellung der Anteile am Verlust von in- und / oder ausländischen Personengesellschaften "
          "wurde die Steuernummer angegeben. Bitte geben Sie auch die Bezeichnung und den Betrag an."}},
        {"GewSt_40277",
         {"Hinzurechnungen", "40277",
          "Bei der Einzelaufstellung der Anteile am Verlust von in- und / oder ausländischen Personengesellschaften "
          "wurden Einzelwerte erklärt, die Summe wurde jedoch nicht angegeben."}},
        {"GewSt_40278",
         {"Hinzurechnungen", "40278",
          "Die Summe der Anteile am Verlust von in- und / oder ausländischen Personengesellschaften aus der "
          "Einzelaufstellung entspricht nicht der erklärten Gesamtsumme."}},
        {"GewSt_40300",
         {"Hinzurechnungen", "40300",
          "Gewinnanteile der in § 8 Nummer 4 GewStG bezeichneten Art an persönlich haftende Gesellschafter angegeben, "
          "die erklärte Rechtsform des Unternehmens ist jedoch keine Kommanditgesellschaft auf Aktien oder "
          "ausländische Rechtsform."}},
        {"GewSt_40302",
         {"Hinzurechnungen", "40302",
          "Es wurden Ausgaben im Sinne des § 9 Absatz 1 Nummer 2 KStG, soweit sie bei der Ermittlung des Gewinns 2018 "
          "laut Zeile 33 abgezogen worden sind (§ 8 Nummer 9 GewStG), angegeben, die erklärte Rechtsform des "
          "Unternehmens ist jedoch keine Körperschaft."}},
        {"GewSt_40565",
         {"Hinzurechnungen", "40565",
          "Eine gleichzeitige Eingabe der Hinzurechnung nach § 8 Nummer 4 GewStG und der Kürzung nach § 9 Nummer 2b "
          "GewStG bei Gewinnanteilen eines persönlich haftenden Gesellschafters einer Kommanditgesellschaft auf Aktien "
          "ist nicht zulässig."}},
        {"GewSt_40001",
         {"Kuerzungen", "40001",
          "Einheitswert und Prozentsatz für den im Eigentum des Unternehmers stehenden Grundbesitz für Kürzung nach § "
          "9 Nummer 1 Satz 1 GewStG nicht gemeinsam eingegeben (Angaben zum $#1$. Einheitswert)."}},
        {"GewSt_40011",
         {"Kuerzungen", "40011",
          "Es wurde mehr als ein Prozentsatz für den im Eigentum des Unternehmers stehenden Grundbesitz für Kürzung "
          "nach § 9 Nummer 1 Satz 1 GewStG angegeben (Angaben zum $#1$. Einheitswert)."}},
        {"GewSt_40019",
         {"Kuerzungen", "40019",
          "Es wurde mindestens ein Einheitswert und/oder mindestens ein Prozentsatz für den im Eigentum des "
          "Unternehmers stehenden Grundbesitz für Kürzung nach § 9 Nummer 1 Satz 1 GewStG angegeben, die Summe (Feld "
          "\"Anzusetzender Wert in Euro\", Kennzahl 22.51) wurde jedoch nicht angegeben."}},
        {"GewSt_40020",
         {"Kuerzungen", "40020",
          "Summe aller Produkte aus Einheitswert mal Prozentsatz für den im Eigentum des Unternehmers stehenden "
          "Grundbesitz für Kürzung nach § 9 Nummer 1 Satz 1 GewStG ist nicht gleich dem als anzusetzenden Betrag "
          "angegebenen Wert."}},
        {"GewSt_40021",
         {"Kuerzungen", "40021",
          "Es wurden die nach § 8 Nummer 4 GewStG dem Gewinn aus Gewerbebetrieb der Kommanditgesellschaft auf Aktien "
          "hinzugerechneten Gewinnanteile (§ 9 Nummer 2b GewStG) angegeben. Diese sind nur bei einem persönlich "
          "haftenden Gesellschafter einer Kommanditgesellschaft auf Aktien anzugeben, die erklärte Rechtsform des "
          "Unternehmens ist jedoch eine Europäische wirtschaftliche Interessenvereinigung oder eine "
          "Kommanditgesellschaft auf Aktien oder ähnliche Gesellschaft, wie zum Beispiel Erbengemeinschaft, stille "
          "Gesellschaft."}},
        {"GewSt_40041",
         {"Kuerzungen", "40041",
          "Bei der Einzelaufstellung der Anteile am Gewinn von in- und / oder ausländischen Personengesellschaften "
          "müssen die Bezeichnung und der Betrag gemeinsam angegeben werden."}},
        {"GewSt_40042",
         {"Kuerzungen", "40042",
          "Bei der Einzelaufstellung der Anteile am Gewinn von in- und / oder ausländischen Personengesellschaften "
          "wurde die Steuernummer angegeben. Bitte geben Sie auch die Bezeichnung und den Betrag an."}},
        {"GewSt_40043",
         {"Kuerzungen", "40043",
          "Bei der Einzelaufstellung der Anteile am Gewinn von in- und / oder ausländischen Personengesellschaften "
          "wurden Einzelwerte erklärt, die Summe wurde jedoch nicht angegeben."}},
        {"GewSt_40044",
         {"Kuerzungen", "40044",
          "Die Summe der Anteile am Gewinn von in- und / oder ausländischen Personengesellschaften aus der "
          "Einzelaufstellung entspricht nicht der erklärten Gesamtsumme."}},
        {"GewSt_40333",
         {"Weitere_Angaben", "40333",
          "Es wurde der Gewerbeertrag der Organgesellschaft(en) angegeben, es wurde jedoch nicht erklärt, dass das "
          "Unternehmen Organträger ist."}},
        {"GewSt_40400",
         {"Weitere_Angaben", "40400",
          "Es wurde die Summe der Korrekturbeträge zum Gewerbeertrag der Organgesellschaft(en) aufgrund der Anwendung "
          "des § 8b KStG, § 3 Nummer 40, § 3c Absatz 2 EStG in Verbindung mit § 15 Satz 1 Nummer 2 und Satz 2 KStG "
          "angegeben, es wurde jedoch nicht erklärt, dass das Unternehmen Organträger ist und nicht selbst "
          "Organgesellschaft."}},
        {"GewSt_40480",
         {"Weitere_Angaben", "40480",
          "Bei der Einzelaufstellung zum Gewerbeertrag der Organgesellschaft(en) müssen der Name der Organgesellschaft "
          "und der Betrag gemeinsam angegeben werden."}},
        {"GewSt_40481",
         {"Weitere_Angaben", "40481",
          "Bei der Einzelaufstellung zum Gewerbeertrag der Organgesellschaft(en) wurden Einzelwerte erklärt, die Summe "
          "wurde jedoch nicht angegeben."}},
        {"GewSt_40482",
         {"Weitere_Angaben", "40482",
          "Die Summe der Gewerbeerträge aus der Einzelaufstellung entspricht nicht dem Gewerbeertrag der "
          "Organgesellschaft(en)."}},
        {"GewSt_40483",
         {"Weitere_Angaben", "40483",
          "Bei der Einzelaufstellung zur Summe der Korrekturbeträge zum Gewerbeertrag der Organgesellschaft(en) müssen "
          "der Name der Organgesellschaft und der Betrag gemeinsam angegeben werden."}},
        {"GewSt_40484",
         {"Weitere_Angaben", "40484",
          "Bei der Einzelaufstellung zur Summe der Korrekturbeträge zum Gewerbeertrag der Organgesellschaft(en) wurden "
          "Einzelwerte erklärt, die Summe wurde jedoch nicht angegeben."}},
        {"GewSt_40485",
         {"Weitere_Angaben", "40485",
          "Die Summe der Beträge aus der Einzelaufstellung entspricht nicht der Summe der Korrekturbeträge zum Betrag "
          "laut Zeile 83 aufgrund der Anwendung des § 8b KStG, § 3 Nummer 40, § 3c Absatz 2 EStG in Verbindung mit § "
          "15 Satz 1 Nummer 2 und Satz 2 KStG."}},
        {"GewSt_40486",
         {"Weitere_Angaben", "40486",
          "Bei der Einzelaufstellung zur Summe der Korrekturbeträge zum Gewerbeertrag der Organgesellschaft(en) wurde "
          "die Steuernummer angegeben. Bitte geben Sie auch den Namen der Organgesellschaft und den Betrag an."}},
        {"GewSt_40487",
         {"Weitere_Angaben", "40487",
          "Bei der Einzelaufstellung zum Gewerbeertrag der Organgesellschaft(en) wurde die Steuernummer angegeben. "
          "Bitte geben Sie auch den Namen der Organgesellschaft und den Betrag an."}},
        {"GewSt_2018_40488",
         {"Weitere_Angaben", "40488",
          "In den Zeilen 91, 92 sind nur Angaben zu machen, wenn es sich bei der Rechtsform um eine Körperschaft "
          "handelt. Im vorliegenden Fall liegt keine Körperschaft vor."}},
        {"GewSt_2017_40441",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40441",
          "Es wurde ein Anteil der an der Mitunternehmerschaft unmittelbar oder mittelbar über andere "
          "Mitunternehmerschaften beteiligten Körperschaften erklärt. Die erklärte Rechtsform des Unternehmens ist "
          "jedoch keine Personengesellschaft."}},
        {"GewSt_2017_40442",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40442",
          "Es wurde ein Anteil der an der Organgesellschaft unmittelbar oder mittelbar über andere "
          "Mitunternehmerschaften beteiligten Körperschaften erklärt. Es wurde jedoch nicht erklärt, dass das "
          "Unternehmen eine Organgesellschaft ist."}},
        {"GewSt_2017_40443",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40443",
          "Es wurden bei Gewinnen aus Anteilen an bestimmten Körperschaften steuerfreie Einkünfte erklärt; es wurde "
          "jedoch keine Anlage BEG erklärt."}},
        {"GewSt_2018_40493",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40493",
          "Die Summe der Anteile an der Mitunternehmerschaft oder der Organgesellschaft muss genau 100 Prozent "
          "betragen."}},
        {"GewSt_2018_40494",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40494",
          "Es wurden steuerfreie Beträge nach § 8b Absatz 1 und 4 KStG beziehungsweise nach § 3 Nummer 41 Buchstabe a "
          "EStG oder nach DBA (soweit auf Körperschaften entfallend) oder steuerfreie Bezüge nach § 3 Nummer 41 "
          "Buchstabe a EStG (soweit auf natürliche Personen entfallend) erklärt. Es wurde jedoch nicht erklärt, dass "
          "das Unternehmen eine Organgesellschaft ist."}},
        {"GewSt_2018_40496",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40496",
          "Es wurde ein Anteil der an der Mitunternehmerschaft oder der Organgesellschaft unmittelbar oder mittelbar "
          "über andere Mitunternehmerschaften beteiligten natürlichen Personen erklärt. Die Rechtsform des "
          "Unternehmens ist weder eine Personengesellschaft noch liegt eine Organgesellschaft vor."}},
        {"GewSt_2018_40497",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40497",
          "Es wurden steuerfreie Beträge nach § 8b Absatz 1 und 4 KStG beziehungsweise nach § 3 Nummer 41 Buchstabe a "
          "EStG oder nach DBA (soweit auf Körperschaften entfallend) erklärt. Es fehlen hierzu jedoch die Beträge auf "
          "der Anlage BEG."}},
        {"GewSt_2018_40498",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40498",
          "Die Summe der steuerfreien Beträge nach § 8b Absatz 1 und 4 KStG beziehungsweise nach § 3 Nummer 41 "
          "Buchstabe a EStG oder nach DBA (soweit auf Körperschaften entfallend) entspricht nicht der rechnerischen "
          "Summe der Einzelbeträge aller Anlagen BEG."}},
        {"GewSt_2018_40499",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40499",
          "Es wurden steuerfreie Bezüge nach § 3 Nummer 41 Buchstabe a EStG (soweit auf natürliche Personen "
          "entfallend) erklärt. Es fehlen hierzu jedoch die Beträge auf der Anlage BEG."}},
        {"GewSt_2018_40501",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40501",
          "Die Summe der steuerfreien Bezüge nach § 3 Nummer 41 Buchstabe a EStG (soweit auf natürliche Personen "
          "entfallend) entspricht nicht der rechnerischen Summe der Einzelbeträge aller Anlagen BEG."}},
        {"GewSt_2018_40502",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40502",
          "Es wurden Bezüge nach § 3 Nummer 40 EStG gekürzt um Betriebsausgaben nach § 3c Absatz 2 EStG vor Anwendung "
          "des Teileinkünfteverfahrens erklärt; es fehlen hierzu jedoch die Beträge auf der Anlage BEG."}},
        {"GewSt_2018_40503",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40503",
          "Die Summe der Bezüge nach § 3 Nummer 40 EStG gekürzt um Betriebsausgaben nach § 3c Absatz 2 EStG vor "
          "Anwendung des Teileinkünfteverfahrens entspricht nicht der rechnerischen Summe der Einzelbeträge aller "
          "Anlagen BEG."}},
        {"GewSt_2018_40504",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40504",
          "Der Betrag der Bezüge nach § 3 Nummer 40 EStG gekürzt um Betriebsausgaben nach § 3c Absatz 2 EStG vor "
          "Anwendung des Teileinkünfteverfahrens in Zeile 65a muss negativ sein."}},
        {"GewSt_2018_40513",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40513",
          "Es wurden steuerfreie Bezüge nach § 3 Nummer 41 Buchstabe a EStG, soweit auf natürliche Personen "
          "entfallend, auf der Anlage BEG erklärt. Es fehlt jedoch die Angabe der Summe auf dem Vordruck GewSt1A."}},
        {"GewSt_2018_40514",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40514",
          "Es wurden Bezüge nach § 3 Nummer 40 EStG gekürzt um Betriebsausgaben nach § 3c Absatz 2 vor Anwendung des "
          "Teileinkünfteverfahrens auf der Anlage BEG erklärt; es fehlt hierzu jedoch eine Summe auf dem Vordruck "
          "GewSt1A."}},
        {"GewSt_2018_40518",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40518",
          "Es wurden steuerfreie Beträge nach § 8b Absatz 1 in Verbindung mit Absatz 4 und 5 beziehungsweise nach § 3 "
          "Nummer 41 Buchstabe a EStG oder nach DBA auf einer Anlage BEG erklärt; es fehlt jedoch entweder eine Angabe "
          "in Zeile 64 auf dem Vordruck GewSt1A oder bei Abgabe einer Anlage ÖHG in der Zeile 21f."}},
        {"GewSt_2017_40444",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40444",
          "Es wurde ein Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG, soweit auf Körperschaften entfallend, erklärt. "
          "Es fehlen hierzu jedoch die Beträge auf der Anlage BEG."}},
        {"GewSt_2017_40445",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40445",
          "Es wurden ein Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG, soweit auf Körperschaften entfallend, auf "
          "einer Anlage BEG erklärt; es fehlt jedoch entweder eine Angabe in Zeile 66 auf dem Vordruck GewSt1A oder "
          "bei Abgabe einer Anlage ÖHG in der Zeile 40b."}},
        {"GewSt_2017_40446",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40446",
          "Die Summe der Hinzurechnungsbeträge nach § 8 Nummer 5 GewStG, soweit auf Körperschaften entfallend, "
          "entspricht nicht der rechnerischen Summe der Einzelbeträge aller Anlagen BEG."}},
        {"GewSt_2017_40447",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40447",
          "Es wurde eine Kürzung des Hinzurechnungsbetrages nach § 8 Nummer 1 GewStG, soweit auf Körperschaften "
          "entfallend, erklärt; es fehlen hierzu jedoch die Beträge auf der Anlage BEG."}},
        {"GewSt_2017_40448",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40448",
          "Es wurden Kürzungen des Hinzurechnungsbetrages nach § 8 Nummer 1 GewStG, soweit auf Körperschaften "
          "entfallend, auf der Anlage BEG angegeben; es fehlt jedoch die Angabe der Summe auf dem Vordruck GewSt1A."}},
        {"GewSt_2017_40449",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40449",
          "Die Summe der Kürzungen der Hinzurechnungsbeträge nach § 8 Nummer 1 GewStG, soweit auf Körperschaften "
          "entfallend, entspricht nicht der rechnerischen Summe der Einzelbeträge."}},
        {"GewSt_2017_40490",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40490",
          "Es wurde eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG, soweit auf Körperschaften entfallend, erklärt; es "
          "fehlen hierzu jedoch die Beträge auf der Anlage BEG."}},
        {"GewSt_2017_40491",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40491",
          "Es wurde ein Kürzungsbetrag nach § 9 Nummer 2a, 7 und 8 GewStG, soweit auf Körperschaften entfallend, auf "
          "einer Anlage BEG erklärt; es fehlt jedoch entweder eine Angabe in Zeile 68 auf dem Vordruck GewSt1A oder "
          "bei Abgabe einer Anlage ÖHG in der Zeile 40c."}},
        {"GewSt_2017_40492",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40492",
          "Die Summe der Kürzungen nach § 9 Nummer 2a, 7 und 8 GewStG, soweit auf Körperschaften entfallend, "
          "entspricht nicht der rechnerischen Summe der Einzelbeträge."}},
        {"GewSt_2018_40505",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40505",
          "Es wurde ein Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG, soweit auf natürliche Personen entfallend, "
          "erklärt. Es fehlen hierzu jedoch die Beträge auf der Anlage BEG."}},
        {"GewSt_2018_40506",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40506",
          "Die Summe der Hinzurechnungsbeträge nach § 8 Nummer 5 GewStG, soweit auf natürliche Personen entfallend, "
          "entspricht nicht der rechnerischen Summe der Einzelbeträge aller Anlagen BEG."}},
        {"GewSt_2018_40507",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40507",
          "Es wurde eine Kürzung des Hinzurechnungsbetrages nach § 8 Nummer 1 GewStG aufgrund des § 9 Nummer 2 Satz 3 "
          "zweiter Halbsatz GewStG, § 9 Nummer 7 Satz 2 beziehungsweise § 9 Nummer 8 Satz 2 GewStG, soweit auf "
          "natürliche Personen entfallend, erklärt; es fehlen hierzu jedoch die Beträge auf der Anlage BEG."}},
        {"GewSt_2018_40508",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40508",
          "Die Summe der Kürzungen der Hinzurechnungsbeträge nach § 8 Nummer 1 GewStG aufgrund des § 9 Nummer 2 Satz 3 "
          "zweiter Halbsatz GewStG, § 9 Nummer 7 Satz 2 beziehungsweise § 9 Nummer 8 Satz 2 GewStG, soweit auf "
          "natürliche Personen entfallend, entspricht nicht der rechnerischen Summe der Einzelbeträge aller Anlagen "
          "BEG."}},
        {"GewSt_2018_40509",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40509",
          "Es wurde eine Kürzung nach § 9 Nummer 2a, 7 und 8 GewStG vor Anwendung des Teileinkünfteverfahrens, soweit "
          "auf natürliche Personen entfallend, erklärt; es fehlen hierzu jedoch die Beträge auf der Anlage BEG."}},
        {"GewSt_2018_40512",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40512",
          "Die Summe der Kürzungen nach § 9 Nummer 2a, 7 und 8 GewStG vor Anwendung des Teileinkünfteverfahrens, "
          "soweit auf natürliche Personen entfallend, entspricht nicht der rechnerischen Summe der Einzelbeträge."}},
        {"GewSt_2018_40515",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40515",
          "Es wurde ein Hinzurechnungsbetrag nach § 8 Nummer 5 GewStG, soweit auf natürliche Personen entfallend, auf "
          "der Anlage BEG erklärt; es fehlt jedoch die Angabe einer Summe auf dem Vordruck GewSt1A."}},
        {"GewSt_2018_40516",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40516",
          "Es wurde eine Kürzung des Hinzurechnungsbetrages nach § 8 Nummer 1 GewStG aufgrund des § 9 Nummer 2 Satz 3 "
          "zweiter Halbsatz GewStG, § 9 Nummer 7 Satz 2 beziehungsweise § 9 Nummer 8 Satz 2 GewStG, soweit auf "
          "natürliche Personen entfallend, auf der Anlage BEG erklärt; es fehlt hierzu jedoch eine Angabe einer Summe "
          "auf dem Vordruck GewSt1A."}},
        {"GewSt_2018_40517",
         {"Gewinne_aus_Anteilen_an_bestimmten_Körperschaften", "40517",
          "Es wurde ein Kürzungsbetrag nach § 9 Nummer 2a, 7 und 8 GewStG vor Anwendung des Teileinkünfteverfahrens, "
          "soweit auf natürliche Personen entfallend, auf einer Anlage BEG erklärt; es fehlt jedoch die Angabe einer "
          "Summe auf dem Vordruck GewSt1A."}},
        {"GewSt_2017_40567",
         {"Angaben_zur_Verlustfeststellung", "40567",
          "Der auf dem Vordruck GewSt1A angegebene Summenwert für den Gewerbeertrag/Gewerbeverlust darf nur angegeben "
          "werden, wenn Werte für den Beteiligten auf der Anlage EMU erklärt werden."}},
        {"GewSt_2017_40568",
         {"Angaben_zur_Verlustfeststellung", "40568",
          "Wenn eine Anlage ÖHG erklärt wird, dürfen keine Angaben zur Verlustfeststellung in den Zeilen 96 bis 107b "
          "gemacht werden."}},
        {"GewSt_2018_40540",
         {"Angaben_zum_fortfuehrungsgebundenen_Gewerbeverlust", "40540",
          "Es wurde auf mindestens einer Anlage ÖHG in Zeile 85 ein verbleibender vortragsfähiger "
          "fortführungsgebundener Gewerbeverlust zum Schluss des vorangegangenen Erhebungszeitraums erklärt; es fehlt "
          "jedoch eine Angabe auf dem Vordruck GewSt1A in Zeile 95, ob Ereignisse im Sinne des § 8d Absatz 2 KStG "
          "eingetreten sind."}},
        {"GewSt_2018_40541",
         {"Angaben_zum_fortfuehrungsgebundenen_Gewerbeverlust", "40541",
          "Es wurde auf dem Vordruck GewSt1A in Zeile 95 eine Angabe gemacht, ob Ereignisse im Sinne des § 8d Absatz 2 "
          "KStG eingetreten sind und es wurde eine Anlage ÖHG erklärt; es wurde aber in keiner Zeile 85 aller Anlagen "
          "ÖHG ein verbleibender vortragsfähiger fortführungsgebundener Gewerbeverlust zum Schluss des vorangegangenen "
          "Erhebungszeitraums eingegeben."}},
        {"GewSt_40551",
         {"Angaben_zur_Verlustfeststellung", "40551",
          "Der auf dem Vordruck GewSt1A im Bereich zur Verlustfeststellung angegebene Summenwert für von einem anderen "
          "Steuerschuldner im Falle des Rechtsreformwechsels übernommenen Gewerbeverlust aus der Zeit vor dem "
          "Rechtsreformwechsel, soweit nach § 10a GewStG vortragsfähig stimmt nicht mit der Summe der Werte überein, "
          "die bei den Beteiligten angegeben wurden."}},
        {"GewSt_40552",
         {"Angaben_zur_Verlustfeststellung", "40552",
          "Der auf dem Vordruck GewSt1A im Bereich zur Verlustfeststellung angegebene Summenwert für übernommenen "
          "Gewerbeverlust im Fall der Einbringung des Betriebs einer Personengesellschaft in eine andere "
          "Personengesellschaft oder der Verschmelzung von Personengesellschaften oder im Fall der Anwachsung stimmt "
          "nicht mit der Summe der Werte überein, die bei den Beteiligten angegeben wurden."}},
        {"GewSt_40553",
         {"Angaben_zur_Verlustfeststellung", "40553",
          "Der auf dem Vordruck GewSt1A im Bereich zur Verlustfeststellung angegebene Summenwert für nach § 10a Satz "
          "10 GewStG in Verbindung mit § 8c KStG nicht abziehbarer Gewerbeverlust aus vorangegangenen "
          "Erhebungszeiträumen stimmt nicht mit der Summe der Werte überein, die bei den Beteiligten angegeben "
          "wurden."}},
        {"GewSt_40554",
         {"Angaben_zur_Verlustfeststellung", "40554",
          "Der auf dem Vordruck GewSt1A im Bereich zur Verlustfeststellung angegebene Summenwert für nach § 10a Satz "
          "10 GewStG in Verbindung mit § 8c KStG nicht ausgleichsfähiger Gewerbeverlust des laufenden "
          "Erhebungszeitraums stimmt nicht mit der Summe der Werte überein, die bei den Beteiligten angegeben "
          "wurden."}},
        {"GewSt_40555",
         {"Angaben_zur_Verlustfeststellung", "40555",
          "Der auf dem Vordruck GewSt1A im Bereich zur Verlustfeststellung angegebene Summenwert für auf im "
          "Erhebungszeitraum veräußerte oder aufgegebene Teilbetriebe entfallen von dem zum Ende des vorangegangenen "
          "Erhebungszeitraums gesondert festgestellten vortragsfähigen Gewerbeverlust, soweit er noch nicht bis zur "
          "Veräußerung oder Aufgabe im Erhebungszeitraum verbraucht ist, stimmt nicht mit der Summe der Werte überein, "
          "die bei den Beteiligten angegeben wurden."}},
        {"GewSt_40566",
         {"Angaben_zur_Verlustfeststellung", "40566",
          "Der auf dem Vordruck GewSt1A angegebene Summenwert für den Gewerbeertrag/Gewerbeverlust stimmt nicht mit "
          "der Summe der Werte überein, die bei den Beteiligten angegeben wurden."}},
        {"GewSt_2018_40569",
         {"Angaben_zur_Verlustfeststellung", "40569",
          "Es wurde der aufgrund der Veräußerung oder Aufgabe eines angewachsenen Teilbetriebes wegfallende "
          "vortragsfähige Gewerbeverlust angegeben, die erklärte Rechtsform des Unternehmens ist jedoch keine "
          "Körperschaft."}},
        {"GewSt_2018_40570",
         {"Angaben_zur_Verlustfeststellung", "40570",
          "Es wurde ein im Betrag laut Zeile 107a enthaltener Verlust, der nach dem rechtswirksamen Abschluss des "
          "Gewinnabführungsvertrages bei der Personengesellschaft entstanden ist, erklärt. Es wurde jedoch nicht "
          "erklärt, dass das Unternehmen eine Organgesellschaft ist."}},
        {"GewSt_2018_40571",
         {"Angaben_zur_Verlustfeststellung", "40571",
          "Ein übernommener vortragsfähiger Gewerbeverlust nach § 10a Satz 9 GewStG in Verbindung mit § 8 Absatz 8 "
          "KStG darf nur erklärt werden, wenn es sich bei der Rechtsform um einen Betrieb gewerblicher Art handelt; im "
          "vorliegenden Fall wurde kein Betrieb gewerblicher Art als Rechtsform angegeben."}},
        {"GewSt_2018_40572",
         {"Angaben_zur_Verlustfeststellung", "40572",
          "In den Zeilen 100, 101 und 102 sind nur Angaben zu machen, wenn es sich bei der Rechtsform um eine "
          "Körperschaft handelt. Im vorliegenden Fall liegt keine Körperschaft vor."}},
        {"GewSt_40330",
         {"Angaben_zur_Verlustfeststellung", "40330",
          "Es wurde der auf ausgeschiedene Gesellschafter entfallende Betrag vom gesondert festgestellten "
          "vortragsfähigen Gewerbeverlust angegeben, bei der erklärten Rechtsform des Unternehmens handelt es sich "
          "jedoch nicht um eine Personengesellschaft oder um ein aus einer Personengesellschaft hervorgegangenes "
          "Einzelunternehmen oder eine ausländische Rechtsform."}},
        {"GewSt_40361",
         {"Angaben_zur_Verlustfeststellung", "40361",
          "Es wurde ein nach § 10a Satz 2 GewStG in Verbindung mit § 10a Satz 4 und 5 GewStG zu berücksichtigender "
          "Verlustabzug angegeben, bei der erklärten Rechtsform des Unternehmens handelt es sich jedoch nicht um eine "
          "Personengesellschaft."}},
        {"GewSt_40375",
         {"Angaben_zur_Verlustfeststellung", "40375",
          "Es wurde der Veräußerungs- oder Aufgabegewinn nach § 18 Absatz 3 UmwStG angegeben, bei der erklärten "
          "Rechtsform des Unternehmens handelt es sich jedoch um eine Körperschaft."}},
        {"GewSt_40376",
         {"Angaben_zur_Verlustfeststellung", "40376",
          "Es wurde die Rechtsform einer Körperschaft angegeben. Bei Körperschaften umfasst der Geschäftsbetrieb stets "
          "die gesamte unternehmerische Tätigkeit, daher existieren keine Teilbetriebe. Die Eingabe von "
          "Teilbetriebsveräußerungen $4010403@-2@1@1$ ist daher nicht möglich."}},
        {"GewSt_40410",
         {"Angaben_zur_Verlustfeststellung", "40410",
          "Es wurde der bei Organträgern, die natürliche Personen sind, zu berücksichtigende Korrekturbetrag zum "
          "Gewerbeertrag aufgrund der Anwendung des § 3 Nummer 40, § 3c Absatz 2 EStG in Verbindung mit § 15 Satz 1 "
          "Nummer 2 und Satz 2 KStG angegeben, es wurde jedoch nicht erklärt, dass das Unternehmen eine "
          "Organgesellschaft ist."}},
        {"GewSt_40430",
         {"Angaben_zur_Verlustfeststellung", "40430",
          "Es wurde der bei Organträgern, die Körperschaften sind, zu berücksichtigende Korrekturbetrag zum "
          "Gewerbeertrag aufgrund der Anwendung des § 8b KStG in Verbindung mit § 15 Satz 1 Nummer 2 und Satz 2 KStG "
          "angegeben, es wurde jedoch nicht erklärt, dass das Unternehmen eine Organgesellschaft ist."}},
        {"GewSt_40461",
         {"Angaben_zur_Verlustfeststellung", "40461",
          "Es wurde der Verlust, der vor Abschluss des Gewinnabführungsvertrages bei der Personengesellschaft "
          "entstanden ist (R 10a.4 Satz 2 GewStR 2009) angegeben, es wurde jedoch nicht erklärt, dass das Unternehmen "
          "eine Organgesellschaft ist."}},
        {"GewSt_40464",
         {"Angaben_zur_Verlustfeststellung", "40464",
          "Es wurde ein nach § 10a Satz 1 GewStG in Verbindung mit § 10a Satz 4 und 5 GewStG zu berücksichtigender "
          "Verlustabzug angegeben, bei der erklärten Rechtsform des Unternehmens handelt es sich jedoch nicht um eine "
          "Personengesellschaft."}},
        {"GewSt_40466",
         {"Angaben_zur_Verlustfeststellung", "40466",
          "Es wurde der nach § 10a Satz 10 GewStG in Verbindung mit § 8c KStG nicht abziehbare Gewerbeverlust aus "
          "vorangegangenen Erhebungszeiträumen angegeben, bei der angegebenen Rechtsform des Unternehmens handelt es "
          "sich jedoch nicht um eine Personengesellschaft."}},
        {"GewSt_40467",
         {"Angaben_zur_Verlustfeststellung", "40467",
          "Es wurde der nicht ausgleichsfähige Gewerbeverlust des laufenden Erhebungszeitraums angegeben, bei der "
          "angegebenen Rechtsform des Unternehmens handelt es sich jedoch nicht um eine Personengesellschaft."}},
    };
    // The reference stays valid until the static objects are destroyed at program end, so callers
    // may keep iterators and references into the map. Receiving the result in a plain auto
    // variable would copy the whole table, texts included; use a const reference instead.
    return texte;
}

// The finding line of an error rule at the occurrence "K[a,b]" or "K[u;a,b]".
inline std::string befund(const std::string& regel, const std::string& vorkommen) {
    // The full id is the key and is matched exactly, including case and any middle part.
    // "GewSt_2018_40488" is found, whereas "GewSt_40488" or the bare "40488" is not. The iterator
    // points into the static map, not into a temporary, which is why it can still be used for the
    // section and the number further down.
    const auto it = regelTexte().find(regel);
    // This test has to come before the first use of the iterator, since dereferencing end is
    // undefined behaviour. Throwing makes a mistyped id or a missing table entry visible at once
    // and puts the id into the exception text, for example "no text for rule GewSt_99999".
    // Returning an empty or partial line would instead look like an ordinary mismatch in a
    // comparison and hide the cause.
    if (it == regelTexte().end()) throw std::invalid_argument("no text for rule " + regel);
    // A copy on purpose: the replacements below change the string, while the table entry is const
    // and must keep its placeholder for the next call. Two calls for GewSt_40001 with rows 3 and
    // 12 each start from the "$#1$" form, so the second does not see the 3 of the first.
    std::string meldung = it->second.meldung;
    // Searches for the whole four-character marker, both dollar signs included, so the other
    // placeholder form, which also begins with a dollar sign, cannot match here. Only the first
    // hit is replaced. That is enough for the present table, where GewSt_40001 and GewSt_40011
    // hold the marker once each; a message that names the row twice would need a loop.
    const std::string::size_type platz = meldung.find("$#1$");
    // Only messages with the row marker look inside the occurrence string. For the others it is
    // copied into the line as given, so its form does not matter to this function: for GewSt_40275
    // a text without brackets or comma would pass through unchanged.
    if (platz != std::string::npos) {
        // The row is the last index, so the search runs from the end. This covers both forms of an
        // occurrence: in "K[a,b]" as well as in "K[u;a,b]" the last comma stands directly before
        // b, whatever comes before it. For a message with the row marker the caller must pass an
        // occurrence that has this comma and ends in the closing bracket, because the next step
        // relies on both positions.
        const std::string::size_type komma = vorkommen.rfind(',');
        // The row begins one character after the comma, and the length leaves out everything up to
        // the comma plus the closing bracket. For "4002320[1,12]" the size is 13 and the comma is
        // at index 9, so substr(10, 13 - 9 - 2) takes two characters, "12", and the message reads
        // "Angaben zum 12. Einheitswert". Rows of any number of digits work in this way. The 4 is
        // the length of "$#1$" and has to follow if the marker changes.
        meldung.replace(platz, 4, vorkommen.substr(komma + 1, vorkommen.size() - komma - 2));
    }
    // "$K@-2@a@b$" names an occurrence of the rule's own section; the data
    // interface of the rule cases designates it by path and indices.
    const std::string::size_type dollar = meldung.find("@-2@");
    // The variable holds the index of the first "@" of "@-2@", not that of a dollar sign; it
    // serves as a starting point inside the marker from which both ends are found. The search runs
    // after the row replacement because inserting a row can change the length of the message, and
    // an index taken earlier would then be off.
    if (dollar != std::string::npos) {
        // Looks backwards and forwards from a point inside the marker, so the nearest dollar sign
        // on each side is taken and others elsewhere in the message do no harm. A message that
        // contains "@-2@" must therefore enclose it in a pair of dollar signs; both positions are
        // used below without a test.
        const std::string::size_type anfang = meldung.rfind('$', dollar), ende = meldung.find('$', dollar);
        // Takes what lies between the two dollar signs and leaves out the signs themselves, hence
        // the + 1 and - 1. For GewSt_40376 this is "4010403@-2@1@1", 14 characters. The indices
        // computed next count from the start of this piece, not from the start of the message.
        const std::string teile = meldung.substr(anfang + 1, ende - anfang - 1);
        // Splits the piece at its "@" signs. In "4010403@-2@1@1" the first one is at a = 7. The
        // search for the next separator starts at a + 4 = 11, behind the four characters of
        // "@-2@", because starting at a + 1 would find the "@" at index 10 that still belongs to
        // them. The result is b = 12, the sign between the two indices. Both indices have to be
        // present in the marker for this to work.
        const std::string::size_type a = teile.find('@'), b = teile.find('@', a + 4);
        // Puts the parts together as a path. The section comes from the table entry, since the
        // marker names none. With a = 7 and b = 12 the parts are "4010403", one character from
        // index 11 and the rest from index 13, which gives
        // "/GewSt1A/Angaben_zur_Verlustfeststellung/4010403[1][1]". Each index has its own pair of
        // brackets here, unlike the "[1,3]" form of an occurrence. Both indices are those written
        // in the marker; the occurrence passed by the caller has no influence on them.
        const std::string bezeichnung = "/GewSt1A/" + it->second.abschnitt + "/" + teile.substr(0, a) + "[" +
                                        teile.substr(a + 4, b - a - 4) + "][" + teile.substr(b + 1) + "]";
        // Replaces only the text between the dollar signs, with the same start and length as the
        // cut above, so both signs stay in the finished message:
        // "$/GewSt1A/Angaben_zur_Verlustfeststellung/4010403[1][1]$". The new text is longer than
        // the old, which makes ende and dollar out of date from here on; further code that needs
        // positions has to search again.
        meldung.replace(anfang + 1, ende - anfang - 1, bezeichnung);
    }
    // Blanks separate the four parts after "Fehler": occurrence, path, number and message. The
    // path ends in the full rule id, while the number stands alone, so GewSt_2018_40488 yields
    // "/GewSt1A/Weitere_Angaben/GewSt_2018_40488 40488 In den Zeilen 91, 92 ...". No line break is
    // added, so text to be compared with this must come without one. The additions run from left
    // to right and have a std::string on one side from the first step, which is what lets the
    // plain literals be joined with +.
    return "Fehler " + vorkommen + " /GewSt1A/" + it->second.abschnitt + "/" + regel + " " + it->second.nummer + " " +
           meldung;
}

}  // namespace regelfall

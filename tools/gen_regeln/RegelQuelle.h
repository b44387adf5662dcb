// The rule source of a rule set: one record per rule in a compact notation
// (comp/kavo_20_2018/rules/README.md), parsed into a small tree and turned
// into the rule's member function of the dispatcher.
//
// The parser refuses, with file and line, anything it cannot turn into a
// correct call sequence: an unknown operator, a wrong number or kind of
// arguments, a field or form that the rule set does not know, a repeatable
// template where one occurrence is read, an index placeholder in the wrong
// position, a named list that is unknown, defined twice or of the wrong kind
// (a list stands for its entries, so the code is that of the entries written
// out). The emitter writes the frame of every rule once: current rule,
// range, binding, templates and lists before the walk, one try block around
// the walk, terms evaluated left to right with short-circuit, operands in
// named temporaries in formula order.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace gen {

// What the source may name: fields (Kennzahl or name), container paths and
// the forms (top-level containers).
struct Namensraum {
    std::set<std::string> felder;
    std::set<std::string> container;
    std::set<std::string> vordrucke;
};

// One index interval of a template: a fixed value, -1 (the state's value at
// the matching position) or -2 (not set); von != bis makes it repeatable.
struct Intervall {
    long von = -2;
    long bis = -2;
};

struct Vorlage {
    std::string name;
    bool istFeldname = true;
    Intervall usb;
    std::vector<Intervall> indizes;
    std::string kategorie;

    bool wiederholbar() const;
    std::string schluessel() const;  // equal templates share one built object
};

// A node of a condition or a value expression.
struct Knoten {
    enum class Art {
        Und,
        Oder,
        Nicht,          // kinder: the operands
        Praesenz,       // name: operator, vorlagen
        Instanz,        // name: operator, text: form, args
        Menge,          // name: operator, vorlagen[0], texte: members
        Bedingung,      // text: condition name, vorlagen[0]
        Vergleich,      // code, kinder[0] and kinder[1]
        Textvergleich,  // code, kinder[0] (a text value), text
        Zahl,
        Text,
        Datum,            // vorlagen[0]
        Jahr,             // kinder[0]
        Summe,            // vorlagen
        MinMenge,         // kinder
        Runden,           // name: abrunden/aufrunden, kinder[0], zahl
        Teilstring,       // vorlagen[0], args[0], args[1]
        AnzahlInstanzen,  // text: form, args[0]
        AnzahlUsb,
        VZ,
        Literal,     // text: the literal as written
        Arithmetik,  // name: + - * /, kinder[0], kinder[1]
    };
    explicit Knoten(Art a = Art::Literal) : art(a) {}

    Art art;
    std::string name;
    std::string text;
    int code = 0;
    long zahl = 0;
    std::vector<std::string> args;  // instance arguments: a number, "i" or "u"
    std::vector<std::string> texte;
    std::vector<Vorlage> vorlagen;
    std::vector<std::unique_ptr<Knoten>> kinder;
};

// The range of a rule: lower and upper vector over (USB, index 1, index 2).
// An upper entry is a number or a computed bound: "N0" (highest instance
// number), "Z" (highest row count), each capped, or "M" over form names.
struct Grenze {
    std::string art;  // "" fixed, "N0", "Z", "M"
    long wert = 0;    // the value, or the cap
    std::vector<std::string> namen;
};

struct QuellRegel {
    std::string datei;
    int zeile = 0;
    std::string id;
    std::string art;     // fehler, hinweis, vorab
    std::string nummer;  // rule number, or the error key of a preliminary rule
    std::string feld;
    std::string abschnitt;  // "/Form/Section..." without the id
    std::vector<long> unten;
    std::vector<Grenze> oben;
    bool gebunden = false;
    int usbFlag = 0;
    int fehlerId = 0;        // preliminary rules
    bool vonRechts = false;  // operands computed right operand first
    std::unique_ptr<Knoten> bedingung;
    std::string meldung;

    std::string vordruck() const;  // the form named by the section path
    std::string pfad() const { return abschnitt + "/" + id; }
};

// A named list: the entries of an operator's list written once and used by
// name where they stood. It holds templates or texts (the members of a set),
// never both.
struct Liste {
    std::string wo;  // "file:line" of the definition
    std::vector<Vorlage> vorlagen;
    std::vector<std::string> texte;
};
using Listen = std::map<std::string, Liste>;

class QuellFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses one source file; names are checked against the namespace. Its
// records may use the shared lists and the lists the file defines itself.
std::vector<QuellRegel> leseRegelQuelle(const std::string& datei, const std::string& inhalt, const Namensraum& namen,
                                        const Listen& gemeinsam = {});

// Adds the lists of a file of shared lists (nothing but list definitions and
// comments) to `listen`; a name given twice is refused.
void leseListen(const std::string& datei, const std::string& inhalt, const Namensraum& namen, Listen& listen);

// The definition of the rule's member function of the dispatcher class.
std::string erzeugeRegelFunktion(const QuellRegel& regel, const std::string& klasse);

// A field of the presence test that opens a condition: its name, number of
// indices and first index (a fixed number; 0 the instance the rule is
// dispatched for; -1 any instance).
struct VorbedingungsFeld {
    std::string name;
    std::size_t anzahlIndizes = 0;
    long instanz = 0;
};

// The presence test that a false result of ends the rule's evaluation: the
// first term of a condition that is that term or a conjunction opening with
// it, alleVorhanden (`alle`) or mindestensEinerVorhanden over field
// templates without range, category or semantic index, whose first index is
// fixed or the state's, at states whose levels are all plain numbers. False
// when the rule has none.
struct Vorbedingung {
    bool alle = false;
    std::vector<VorbedingungsFeld> felder;
};
bool ersteVorbedingung(const QuellRegel& regel, Vorbedingung& out);

}  // namespace gen

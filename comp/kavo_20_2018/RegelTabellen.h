#pragma once

// The rule tables of the GewSt 2018 rule set: one entry per rule, the lists
// in which the dispatcher runs them, the form groups with the highest
// instance number each probes, and the rules that a partial validation runs
// for each interne Feldnummer.
//
// The definitions are generated at build time by tools/gen_regeln from the
// rule records (rules/*.regeln: kind, form, reported field) and
// tables/regeln.tsv (running order, run), tables/regelgruppen.tsv and
// tables/teilvalidierung.tsv; change those files, not the generated source.
// All objects are constant data with static lifetime, initialised constantly
// (safe to read from another static's constructor). Nothing here owns memory
// or throws.
//
// Every entry's function is a member the generator wrote from the rule's
// record; the dispatcher calls every entry of the lists it walks, unless
// the entry's opening presence test says that the call would find nothing.
//
// An entry may name the opening presence test of its rule's condition
// (Vorbedingung): when that test cannot hold, the rule evaluates nothing else
// and finds nothing, so a run that answers probes from the stored values can
// pass over the call.

#include <cstddef>
#include <vector>

namespace tamrinrules_37_0 {
class MainValidatorController;
}

namespace kavo_20_2018 {

class R_kavo_20_2018;

enum class RegelArt { Fehler, Hinweis, Vorab };

// A rule function: a member of the dispatcher, called with the run's rule
// context and the instance vector.
using RegelFunktion = void (R_kavo_20_2018::*)(tamrinrules_37_0::MainValidatorController&, const std::vector<long>&);

// A field that the opening presence test of a rule asks for, as its
// template names it: the store's name, the number of indices and the first
// index (a fixed number; 0 the instance the rule is dispatched for, which a
// rule dispatched with 0 walks over; -1 any instance). Fields equal in name
// and number of indices share one `nummer` (0 .. anzahlVorbedingungsFelder - 1).
struct VorbedingungsFeld {
    const char* name;
    int anzahlIndizes;
    int instanz;
    int nummer;
};

// The opening test: alleVorhanden (`alle`; one field not stored there decides
// it) or mindestensEinerVorhanden (every field must be missing there), over
// templates without range, semantic index or category.
struct Vorbedingung {
    bool alle;
    const VorbedingungsFeld* felder;
    std::size_t anzahl;
    std::size_t nummer;  // 0 .. anzahlVorbedingungen - 1
};

struct RegelEintrag {
    const char* id;  // the member's name; the label of its timing line
    RegelArt art;
    const char* vordruck;              // the form the rule belongs to
    const char* feld;                  // the field (Kennzahl or name) at which it reports
    int interneFeldnummer;             // that field's position in the field table
    RegelFunktion funktion;            // the rule's member of the dispatcher
    const Vorbedingung* vorbedingung;  // null when the condition opens otherwise
};

// An ordered list of entries; iterable with a range-for.
struct RegelListe {
    const RegelEintrag* const* eintraege;
    std::size_t anzahl;

    const RegelEintrag* const* begin() const { return eintraege; }
    const RegelEintrag* const* end() const { return eintraege + anzahl; }
    bool empty() const { return anzahl == 0; }
};

// The rules that run once per present instance of a form, instance numbers
// 1 to hoechsteInstanz.
struct Formgruppe {
    const char* vordruck;
    long hoechsteInstanz;
    RegelListe fehler;
    RegelListe hinweise;
};

// The rules of one interne Feldnummer, each list in running order.
struct FeldRegeln {
    const char* name;  // the field's name in the field table
    RegelListe fehler;
    RegelListe hinweise;
    RegelListe vorab;
};

// Every rule once: the preliminary rules, the global error rules, the error
// rules of each form group, the global hint rules, the hint rules of each
// form group.
extern const RegelEintrag regelEintraege[];
extern const std::size_t anzahlRegeln;

// The number of distinct fields (name, number of indices) of all Vorbedingungen.
extern const std::size_t anzahlVorbedingungsFelder;
// The number of Vorbedingungen.
extern const std::size_t anzahlVorbedingungen;

// Lists of the rules that run with the instance vector {0}.
extern const RegelListe vorabRegeln;
extern const RegelListe globaleFehlerRegeln;
extern const RegelListe globaleHinweisRegeln;

// The form groups in the order in which they run.
extern const Formgruppe formgruppen[];
extern const std::size_t anzahlFormgruppen;

// Indexed by interne Feldnummer; one entry per record of the field table.
extern const FeldRegeln feldRegeln[];
extern const std::size_t anzahlFeldRegeln;

}  // namespace kavo_20_2018

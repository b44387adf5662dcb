#pragma once

// The assignment queries of a source data kind: how the fields of a source
// data kind fill the fields of a target data kind. The generated code of a
// source data kind builds its queries (ZuordnungsAbfrage) from tables and
// hands them out through its IQuelldatenartDefinition; evaluating a query
// (werteAbfrageAus) tells which target variants apply and with which
// repetition values. expandiere turns each applicable variant into an
// AbfrageInstanz, and berechneZuordnungen makes the MetaZuordnung objects of
// all instances of one query: for each source group, by its repetition kind
//   0 one assignment, index at the group's position set to the first value
//   1 one assignment per value, index set to the value
//   2 one for the first value, further ones for the other values (values
//     copied or left empty), occurrences unchanged
//   3 one, only in the instance whose first value is the query's smallest
//   4 one over all values, the texts summed (see ZuordnungsSammler)
// with the target texts computed from the source values (joined, summed or
// taken, under a condition, transformed into the target field or cut to its
// length, and dropped when the target already holds them).
//
// Occurrence lists in the tables are texts such as "A[1,2];B[3]": field
// name (or path) and indices in square brackets, separated by ';'; an index
// -1 in a target stands for the evaluation's target index.
//
// Ownership: a query owns the identifier objects of its source groups and of
// its two lists of required target fields; queries, groups and definitions
// are read-only after construction (except setQuellMetaDaten) and may serve
// concurrent calls. Instances belong to one call. The assignments made pass
// to the caller of berechneZuordnungen.
//
// Failures: a repetition kind outside 0 to 4 raises std::runtime_error
// "Unbekannte Wiederholungsart <kind>"; errors of a value computation (a
// field lookup, the value transformation) are std::runtime_error and become
// an empty text when the definition ignores errors; an index text that is
// not a decimal integer raises boost::bad_lexical_cast. Nothing made by a
// failing call is left behind.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/meta/MetaZuordnung.h"
#include "tamrinrules/meta/WertTransformation.h"
#include "tamrinrules/meta/ZuordnungsSammler.h"

namespace tamrinrules_37_0 {

// Appends one RtInternalIdentifier (USB -2) per occurrence of the text; the
// empty text adds nothing.
void parseInterneIdentifierListe(const std::string& text, std::vector<RtInternalIdentifier>& out);
// One occurrence such as "A[1,2]" as a new RtExternalIdentifier (USB -2);
// the caller owns it.
RtExternalIdentifier* parseExternenIdentifier(const std::string& text);
// Appends one new RtExternalIdentifier per occurrence (the caller owns them);
// on a failure nothing is appended.
void parseExterneIdentifierListe(const std::string& text, std::vector<const IIdentifier*>& out);

// A condition on the source text: operator codes 0 >, 1 >=, 2 <, 3 <=, 4 ==,
// 5 != against the comparison text, both read as numbers; 6 and every other
// code: always true.
class IfCondition {
public:
    IfCondition();
    IfCondition(int operatorCode, const std::string& vergleichsText);
    IfCondition(const IfCondition& other);
    IfCondition& operator=(const IfCondition& other);
    virtual ~IfCondition();

    bool evaluate(const std::string& wert) const;

    int getOperator() const { return operator_; }
    const std::string& getVergleichsText() const { return vergleichsText_; }

private:
    int operator_;
    std::string vergleichsText_;
};

// One target field of a source group.
struct ZielFeldDefinition {
    // The end entry of a generated array: not defined, no targets, kind NONE.
    ZielFeldDefinition();
    ZielFeldDefinition(const std::string& zielIdentifierText, const Konvertierung& konvertierung,
                       bool transformationsFlag, bool fehlerIgnorieren, const IfCondition& bedingung,
                       bool nurBeiAbweichung);

    std::vector<RtInternalIdentifier> zielIdentifier;
    Konvertierung konvertierung;
    bool definiert;
    bool transformationsFlag;
    bool fehlerIgnorieren;
    IfCondition bedingung;
    bool nurBeiAbweichung;
};

// The targets of one source group in one variant.
struct ZielGruppe {
    ZielGruppe();
    // Copies the entries before the first undefined one; null gives none.
    ZielGruppe(const ZielFeldDefinition* definitionen, int benutzerEntscheidet);

    bool hatDefinitionen() const { return !definitionen.empty(); }

    std::vector<ZielFeldDefinition> definitionen;
    int benutzerEntscheidet;
};

// The evaluation of one query: the target index and, per applicable variant,
// the repetition values in the order found. An empty map: the query does not
// apply.
struct AbfrageErgebnis {
    AbfrageErgebnis() : zielIndex(0) {}

    // A variant of -1 is ignored.
    void addWiederholung(int variante, long wert);

    int zielIndex;
    std::map<int, std::vector<long>> wiederholungen;
};

class AbfrageInstanz;

class ZuordnungsAbfrage {
public:
    // `quellGruppenTexte` is null-terminated, one occurrence list per source
    // group; `varianten` holds anzahlVarianten arrays of gruppenProVariante
    // target groups. A text that does not parse raises its error and leaves
    // nothing behind.
    ZuordnungsAbfrage(int id, const char* const* quellGruppenTexte, const ZielGruppe* const* varianten,
                      const std::string& benoetigteZielFelderText, const std::string& weitereZielFelderText,
                      int anzahlVarianten, int gruppenProVariante, const IMetaDatenartVZApp* zielMetaDaten,
                      bool werteKopieren, const std::vector<int>& wiederholungsarten,
                      const std::vector<int>& indexPositionen);
    ~ZuordnungsAbfrage();

    void setQuellMetaDaten(const IMetaDatenartVZApp* quellMetaDaten) { quellMetaDaten_ = quellMetaDaten; }

    // One instance per applicable variant, in ascending variant order; null
    // when the evaluation finds none. A variant number outside the query's
    // variants raises std::out_of_range.
    std::unique_ptr<std::vector<AbfrageInstanz>> expandiere(const InterneWerte* quellwerte,
                                                            const InterneWerte* zielwerte,
                                                            IQuelldatenartDefinition* def) const;

    int getId() const { return id_; }
    const std::vector<std::vector<const IIdentifier*>>& getQuellGruppen() const { return quellGruppen_; }
    const std::vector<std::vector<ZielGruppe>>& getZielVarianten() const { return zielVarianten_; }
    const std::vector<const IIdentifier*>& getBenoetigteZielFelder() const { return benoetigteZielFelder_; }
    const std::vector<const IIdentifier*>& getWeitereBenoetigteZielFelder() const {
        return weitereBenoetigteZielFelder_;
    }
    const IMetaDatenartVZApp* getQuellMetaDaten() const { return quellMetaDaten_; }
    const IMetaDatenartVZApp* getZielMetaDaten() const { return zielMetaDaten_; }
    bool isWerteKopieren() const { return werteKopieren_; }
    const std::vector<int>& getWiederholungsarten() const { return wiederholungsarten_; }
    const std::vector<int>& getIndexPositionen() const { return indexPositionen_; }

private:
    ZuordnungsAbfrage(const ZuordnungsAbfrage&) = delete;
    ZuordnungsAbfrage& operator=(const ZuordnungsAbfrage&) = delete;

    void loescheIdentifier();

    int id_;
    std::vector<std::vector<const IIdentifier*>> quellGruppen_;
    std::vector<std::vector<ZielGruppe>> zielVarianten_;
    const IMetaDatenartVZApp* quellMetaDaten_;
    const IMetaDatenartVZApp* zielMetaDaten_;
    std::vector<const IIdentifier*> benoetigteZielFelder_;
    std::vector<const IIdentifier*> weitereBenoetigteZielFelder_;
    bool werteKopieren_;
    std::vector<int> wiederholungsarten_;
    std::vector<int> indexPositionen_;
};

// One applicable variant of a query during one call.
class AbfrageInstanz {
public:
    AbfrageInstanz(const ZuordnungsAbfrage& abfrage, const std::vector<ZielGruppe>* zielGruppen,
                   const std::vector<long>& wiederholungsWerte, int zielIndex);

    // Keeps the repetition values that occur in the source values at the
    // repeated groups' index positions (or, when none does, the smallest one
    // found for the groups of kind 0).
    void filtereWiederholungswerte(const InterneWerte& quellwerte);
    // Files the assignments of every source group; nothing without
    // repetition values.
    void erzeugeZuordnungen(ZuordnungsSammler& sammler, const InterneWerte& quellwerte, const InterneWerte& zielwerte,
                            long minimalerErsterWert) const;
    // The path of the first occurrence of every group of kind 4.
    void summenPfade(std::vector<std::string>& out) const;

    const IMetaDatenartVZApp* getZielMetaDaten() const { return zielMetaDaten_; }
    const std::vector<long>& getWiederholungsWerte() const { return wiederholungsWerte_; }
    int getZielIndex() const { return zielIndex_; }

private:
    void erzeugeGruppenZuordnungen(std::size_t gruppe, const InterneWerte& quellwerte, const InterneWerte& zielwerte,
                                   ZuordnungsSammler& sammler, long minimalerErsterWert) const;
    // The target entries for the source occurrences; text mode 0 joins the
    // present values, 1 sums them, 2 takes the first.
    void berechneZieleinheit(const Quelleinheit& quelle, const ZielGruppe& zielGruppe, int textModus,
                             const InterneWerte& quellwerte, const InterneWerte& zielwerte, Zieleinheit& out) const;
    std::string berechneZielwert(const ZielFeldDefinition& definition, const Quelleinheit& quelle,
                                 const std::string& text, bool zusammengesetzt) const;
    void sammleWiederholungen(bool wiederholt, std::set<long>& werte, const InterneWerte& quellwerte) const;

    const IMetaDatenartVZApp* quellMetaDaten_;
    const IMetaDatenartVZApp* zielMetaDaten_;
    std::vector<std::vector<RtInternalIdentifier>> quellIdentifier_;
    const std::vector<ZielGruppe>* zielGruppen_;
    bool werteKopieren_;
    std::vector<int> wiederholungsarten_;
    std::vector<long> wiederholungsWerte_;
    int zielIndex_;
    std::vector<int> indexPositionen_;
};

// The smallest first repetition value among the instances that have one;
// the largest int when none has.
long minimalerErsterWert(const std::vector<AbfrageInstanz>& instanzen);

// Whether the target already holds the computed text: for a text, the first
// target occurrence holds exactly it; for the empty text, it holds nothing
// or the empty text.
bool istUnveraendert(const std::string& text, const std::vector<const IIdentifier*>& ziele,
                     const InterneWerte& zielwerte);

// Appends the assignments of all instances of one query, in group order.
void berechneZuordnungen(std::vector<AbfrageInstanz>& instanzen, const InterneWerte* quellwerte,
                         const InterneWerte* zielwerte, std::vector<const IMetaZuordnung*>& out);

}  // namespace tamrinrules_37_0

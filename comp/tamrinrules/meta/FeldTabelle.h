#pragma once

// FeldTabelle: what a validation run asks of the metadata about each field,
// answered once per data kind instead of once per value. Every value of a
// declaration names its field by a text (a path or a unique name); the
// formal phase and the loading of the data store then need the field's
// unique name, its maximum indices and sub-area count, its format and a few
// flags. The table holds these answers, as the metadata view gives them,
// under every name by which the view finds the field:
//
//   const FeldAngaben* feld = tabelle.findeGegeben("/GewSt1A/Allgemeine_Angaben/4001503");
//   feld->maxUsb;                                  // as getMaxUsb(*feld->uniqueName)
//   tabelle.findeEindeutig("4001503") == feld;     // the same entry by unique name
//
// Each entry carries a number (0 .. size - 1), so that a run can keep its
// own per-field state in a vector instead of a map by name.
//
// Built by the metadata view at its construction, when the data kind's model
// is complete; read-only afterwards, so concurrent runs share it without
// synchronisation. The pointers lead into the data kind's model and stay
// valid as long as it lives. A name the table does not hold is answered by
// the view's own lookups by name (the callers fall back to them).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tamrinrules_37_0 {

class IFormatDefinition;
class IMetaDataValidierung;
class MetaDatenartVZApp;

struct FeldAngaben {
    std::size_t nummer;
    // The field's "UniqueName" and the hash of it (std::hash).
    const std::string* uniqueName;
    std::size_t uniqueNameHash;
    const std::string* pfadName;
    // The first element of the path name: the form; and the form's number
    // among the forms of the table (0 .. anzahlFormen() - 1).
    std::string form;
    std::size_t formNummer;
    const std::vector<long>* maxIndices;
    // -2 when the field has no sub-areas.
    int maxUsb;
    // Null when the field has no format.
    const IFormatDefinition* format;
    // The format does not check values ("NoValueValidation").
    bool ohneWertpruefung;
    // The format's "Feldtyp" is "Enumeration".
    bool enumeration;
    // existsFeldEindeutig of the unique name.
    bool eindeutig;
    // isIndexField of the unique name.
    bool indexFeld;
    // The data kind has index fields at all (hasIndexFields).
    bool mitIndexFeldern;
};

class FeldTabelle {
public:
    // Asks the view about every field of `gegebeneNamen` (each a path or a
    // unique name by which the view finds a field). A field whose answers
    // raise stays out of the table. `datenart` is the model the view answers
    // from: the table reads a field's own values from the field the view's
    // lookups by unique name find, looking it up once instead of once for
    // each answer.
    // The table keeps the texts of `gegebeneNamen`, which must live as long
    // as it does (the model's own names do).
    FeldTabelle(const IMetaDataValidierung& meta, const MetaDatenartVZApp& datenart,
                const std::vector<const std::string*>& gegebeneNamen);
    FeldTabelle(const FeldTabelle&) = delete;
    FeldTabelle& operator=(const FeldTabelle&) = delete;

    // The field as existsFeld and getUniqueName find it by the name given in
    // the data; null when the table does not hold it.
    const FeldAngaben* findeGegeben(const std::string& name) const;
    // The entry of a unique name (the path of an internal identifier); null
    // when none.
    const FeldAngaben* findeEindeutig(const std::string& uniqueName) const;
    std::size_t size() const { return felder_.size(); }
    std::size_t anzahlFormen() const { return formNummern_.size(); }

private:
    const FeldAngaben* erfasse(const IMetaDataValidierung& meta, const MetaDatenartVZApp& datenart,
                               const std::string& uniqueName);

    std::vector<std::unique_ptr<FeldAngaben>> felder_;
    std::unordered_map<std::string_view, const FeldAngaben*> nachGegebenem_;
    std::unordered_map<std::string, const FeldAngaben*> nachUniqueName_;
    std::unordered_map<std::string, std::size_t> formNummern_;
};

// The two flags of a format that the formal phase reads, false without a
// format: it checks no values ("NoValueValidation"), and its "Feldtyp" is
// "Enumeration".
bool prueftKeineWerte(const IFormatDefinition* format);
bool istEnumeration(const IFormatDefinition* format);

// The table of a view that has one (the view of a data kind's model); null
// for any other view, and for every view while a test has switched the
// table off (TestSchalter.h).
const FeldTabelle* feldTabelleVon(const IMetaDataValidierung* meta);

}  // namespace tamrinrules_37_0

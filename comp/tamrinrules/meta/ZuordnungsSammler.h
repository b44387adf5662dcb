#pragma once

// ZuordnungsSammler: collects the assignments (MetaZuordnung) that the
// instances of one assignment query create, keyed by group number. After
// all instances have run, summiere merges, for each summed source path, the
// assignments of several groups that fill the same single target into one
// assignment in the smallest of those groups, whose text is the decimal sum
// of their texts, and drops the groups left without any target text;
// alleZuordnungen then hands the assignments out in ascending group order,
// each group in filing order.
//
//   group 1: A[1,1] -> Z[1,1] "1,5"      summiere({"A"})    group 1: A[1,1],A[1,2] -> Z[1,1] "3,75"
//   group 2: A[1,2] -> Z[1,1] "2,25"                        (group 2 is gone)
//
// Ownership: the collector owns what it is given from add until
// alleZuordnungen hands it out or loescheAlle (or the destructor) deletes
// it; a merged or removed assignment is deleted at once. One collector per
// query call and thread.
//
// Failures: a merged text that the target field rejects raises that field's
// "Validierung" error (std::runtime_error) and leaves the groups as they
// were; a target path the target data kind does not know raises
// std::runtime_error "Feld <path> unbekannt.".
//
// The free helpers below are shared with the assignment queries; they keep
// no state and may run on any thread.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/meta/MetaZuordnung.h"

namespace tamrinrules_37_0 {

// Values of a data kind by occurrence.
using InterneWerte = std::map<RtInternalIdentifier, std::string>;

class ZuordnungsSammler {
public:
    using Gruppen = std::map<long, std::vector<const IMetaZuordnung*>>;

    explicit ZuordnungsSammler(const IMetaDatenartVZApp* zielMetaDaten);
    // Deletes what it still owns.
    ~ZuordnungsSammler();

    // Files the assignment under its group (owned from now on, also when
    // filing fails).
    void add(long gruppe, const IMetaZuordnung* zuordnung);
    // Merges the summed targets of each path in order, then removes the
    // groups without a present target text.
    void summiere(const std::vector<std::string>& pfade);
    // Appends every assignment, groups ascending; the caller owns them then.
    void alleZuordnungen(std::vector<const IMetaZuordnung*>& out);
    void loescheAlle();

    const Gruppen& getGruppen() const { return gruppen_; }

private:
    ZuordnungsSammler(const ZuordnungsSammler&) = delete;
    ZuordnungsSammler& operator=(const ZuordnungsSammler&) = delete;

    void summiereZiele(const std::string& pfad);
    void summiereZiel(const std::string& pfad, const std::string& zielPfad);
    // A new assignment: every source occurrence of the list (ordered by their
    // largest index), the single target of the first, the summed text.
    const IMetaZuordnung* verbindeGruppe(const std::vector<const IMetaZuordnung*>& liste, long gruppe) const;
    void pruefeSumme(const IMetaZuordnung* zuordnung) const;
    void entferneLeereGruppen();

    Gruppen gruppen_;
    const IMetaDatenartVZApp* zielMetaDaten_;
};

// A value text counts as present when it is neither empty nor "null".
bool istWertVorhanden(const std::string& wert);

// The decimal sum of the present values, written with the field's decimal
// separator ("DezimalTrenner") and cut of trailing zeros down to its
// "Nachkommastellen": 1,5 + 2,25 with 2 places gives "3,75". A field
// without these values raises boost::bad_any_cast.
std::string summiereWerte(const IMetaFeld* feld, const std::vector<std::string>& werte);

// Appends one new RtExternalIdentifier per occurrence of the group, with the
// index at `position` (0 the first index) replaced by `wert`. A position
// beyond an occurrence's indices raises std::out_of_range and appends nothing.
void erzeugeExterneIdentifier(const std::vector<RtInternalIdentifier>& gruppe, long wert, int position,
                              std::vector<const IIdentifier*>& out);

// The data kind's "MetaFeld" lookup of the path; null when it knows none.
const IMetaFeld* getMetaFeld(const std::string& pfad, const IMetaDatenartVZApp* meta);

// The largest entry of the index vector, at least 1.
int getGroessterIndex(const IIdentifier* identifier);
int getGroessterIndex(const RtInternalIdentifier& identifier);

// The first target occurrence of the only entry; null unless the target
// list has exactly one entry with an occurrence.
const IIdentifier* einzigesZiel(const Zieleinheit& zieleinheit);
// That entry's text; the empty text unless there is exactly one entry.
std::string einzigerZielText(const Zieleinheit& zieleinheit);

// Whether the set holds an identifier equal (path, indices, USB number) to
// the given one.
bool containsIdentifier(const std::set<const IIdentifier*>& menge, const IIdentifier* identifier);

// The first indices, and the largest indices, of the occurrences with a
// present value (occurrences without indices give no first index).
std::set<long> getErsteIndizesVorhandenerWerte(const InterneWerte& werte);
std::set<int> getGroessteIndizesVorhandenerWerte(const InterneWerte& werte);

}  // namespace tamrinrules_37_0

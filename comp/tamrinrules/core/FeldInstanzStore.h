#pragma once

// FeldInstanzStore: the instances named by semantic-index fields (metadata
// "IndexField": a field whose value names the instance of its container), so
// that a semantic index can be turned into an instance number:
//
//   addValue(field "/A/B/name" at [1, 3, 1], "Mueller")
//   indexFor("/A/B", {1}, "Mueller") == 3        // -5 when unknown
//
// It also notes which container instances hold data at all, and proposes
// the missing semantic-index fields that should receive their field's static
// value ("SValue") once loading is over (proposeStaticValues).
//
// Identifiers are internal ones (path = unique name). A parent key is the
// indices above the container's instance level. Belongs to one run; not
// synchronised; the metadata view is not owned and its errors pass through.
// Identifiers with too few indices for an entry are not recorded.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tamrinrules/base/RtInternalIdentifier.h"

namespace tamrinrules_37_0 {

class IMetaDataValidierung;
struct FeldAngaben;

class FeldInstanzStore {
public:
    using Schluessel = std::vector<int>;

    explicit FeldInstanzStore(const IMetaDataValidierung* meta);

    // Called for every stored value (the value in internal form); `feld` is
    // the identifier's entry in the data kind's field table, or null.
    void addValue(const RtInternalIdentifier& identifier, std::string_view wert, const FeldAngaben* feld = nullptr);
    // Notes a marked occurrence of a semantic-index field.
    void addMarked(const RtInternalIdentifier& identifier);
    // The instance number; -5 when container, key or value are unknown.
    int indexFor(const std::string& container, const Schluessel& elternSchluessel, const std::string& wert) const;
    // The semantic values recorded for the container under the key, in
    // ascending order.
    std::vector<std::string> valuesAt(const std::string& container, const Schluessel& elternSchluessel) const;
    // The field was marked exactly once under the identifier's parent key.
    bool isMarkedOnce(const RtInternalIdentifier& identifier) const;
    // Occurrences of semantic-index fields to fill with their static value:
    // the only instance holding data under a parent key, when no index-field
    // value was recorded there, the field has a static value and is not
    // explicitly mandatory. Clears the notes it was computed from.
    std::set<RtInternalIdentifier> proposeStaticValues();

private:
    const std::set<std::string>& indexFelderUnter(const std::string& pfad);

    // What addValue needs of a field, looked up in the metadata once per name
    // (until proposeStaticValues, which empties the tables the pointers lead
    // into).
    struct IndexFeldPosition {
        const std::string* indexFeld;
        int position;
        std::map<Schluessel, std::set<int>>* gesehen;
    };
    struct Angaben {
        bool indexFeld;
        std::string container;
        // Null when the data kind has no index fields.
        std::vector<IndexFeldPosition>* positionen;
    };
    Angaben& angabenVon(const std::string& name);

    const IMetaDataValidierung* meta_;
    // container path -> parent key -> semantic value -> instance number
    std::map<std::string, std::map<Schluessel, std::map<std::string, int>>> instanzen_;
    // path name of a semantic-index field -> parent key -> instances holding data
    std::map<std::string, std::map<Schluessel, std::set<int>>> gesehen_;
    // container path -> path names of the index fields of it and above it
    std::map<std::string, std::set<std::string>> indexFeldCache_;
    // unique name -> parent keys of marked occurrences
    std::map<std::string, std::multiset<Schluessel>> markiert_;
    std::unordered_map<std::string, Angaben> angaben_;
    std::unordered_map<std::string, std::vector<IndexFeldPosition>> positionen_;
};

}  // namespace tamrinrules_37_0

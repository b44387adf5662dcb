#pragma once

// RtInternalIdentifier: how the runtime names one field occurrence
// internally (the key of the run's data store, the result of resolving a
// template, the element of a rule's referenced fields). It holds the USB
// number (-2 when not set), the index vector (-4 marks a semantic
// position), the path (a field name or Kennzahl such as "4051001", or an
// absolute path), a SemanticIndexSpec and an enumeration-category name.
//
// The category name takes part in neither equality, ordering nor hashing.
// The order compares the cheap fields first: path length ("B" before "AA"),
// index count, USB number, indices, path bytes, semantic index.
//
// SemanticIndexSpec: a semantic index, either none (kind 0), the value of
// another field occurrence (kind 1; the semantic index owns a deep copy of that
// identifier) or a name (kind 2).
//
// Values: copied and destroyed freely; not shared between threads. Nothing
// here throws except withIndex for a position beyond the indices
// (std::out_of_range) and allocation failures.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamrinrules_37_0 {

class IMetaDataValidierung;
class RtInternalIdentifier;

class SemanticIndexSpec {
public:
    // Kind 0: no semantic index.
    SemanticIndexSpec();
    // Kind 1: the semantic value is the value of this occurrence (copied).
    explicit SemanticIndexSpec(const RtInternalIdentifier& identifier);
    // Kind 2: the semantic value is the name.
    explicit SemanticIndexSpec(const std::string& name);
    SemanticIndexSpec(const SemanticIndexSpec& other);
    SemanticIndexSpec& operator=(const SemanticIndexSpec& other);
    // Exchanges the contents; the argument stays a valid semantic index.
    SemanticIndexSpec& operator=(SemanticIndexSpec&& other) noexcept;
    ~SemanticIndexSpec();

    int getArt() const { return art_; }
    bool isNone() const { return art_ == 0; }
    bool isIdentifier() const { return art_ == 1; }
    bool isName() const { return art_ == 2; }
    const std::string& getName() const { return name_ != nullptr ? *name_ : keinName(); }
    // The occurrence of kind 1; null for the other kinds.
    const RtInternalIdentifier* getIdentifier() const { return identifier_; }

    bool operator==(const SemanticIndexSpec& other) const;
    bool operator!=(const SemanticIndexSpec& other) const { return !(*this == other); }
    bool operator<(const SemanticIndexSpec& other) const;
    std::size_t hash() const;

    void swap(SemanticIndexSpec& other) noexcept;

private:
    static const std::string& keinName();
    // Every identifier carries one, and most have none: the name of kind 2
    // and the occurrence of kind 1 are held apart, null for the other kinds.
    int art_;
    RtInternalIdentifier* identifier_;
    std::string* name_;
};

class RtInternalIdentifier {
public:
    // USB -2, no indices, empty path, no semantic index, no category.
    RtInternalIdentifier();
    RtInternalIdentifier(const std::string& pfad, std::vector<int> indizes, int usb);
    RtInternalIdentifier(const std::string& pfad, std::vector<int> indizes, int usb,
                         const std::string& enumerationCategory, const SemanticIndexSpec& semanticIndex);
    // The first element of usbUndIndizes is the USB number, the rest are the
    // indices (an empty vector gives USB -2 and no indices).
    RtInternalIdentifier(const std::string& pfad, const std::vector<int>& usbUndIndizes,
                         const std::string& enumerationCategory, const SemanticIndexSpec& semanticIndex);
    RtInternalIdentifier(const RtInternalIdentifier& other) = default;
    RtInternalIdentifier& operator=(const RtInternalIdentifier& other) = default;
    ~RtInternalIdentifier();

    int getUsb() const { return usb_; }
    const std::vector<int>& getIndizes() const { return indizes_; }
    const std::string& getPfad() const { return pfad_; }
    const SemanticIndexSpec& getSemanticIndex() const { return semanticIndex_; }
    const std::string& getEnumerationCategory() const { return enumerationCategory_; }
    void setUsb(int usb) { usb_ = usb; }
    void setIndizes(const std::vector<int>& indizes) { indizes_ = indizes; }
    void setIndizes(const int* indizes, std::size_t anzahl) { indizes_.assign(indizes, indizes + anzahl); }
    void setPfad(const std::string& pfad) { pfad_ = pfad; }

    // A heap copy; the caller owns it.
    RtInternalIdentifier* clone() const;
    // A copy with the index at position replaced and no semantic index (a
    // semantic position turned into the numeric index found for it).
    RtInternalIdentifier withIndex(std::size_t position, int wert) const;

    // The occurrence of the enclosing container: the part of feldPfad before
    // its last '/', this USB number and the indices without the last one (a
    // single index is kept). Nothing when that parent path is empty.
    std::optional<RtInternalIdentifier> getParentIdentifier(const std::string& feldPfad) const;

    // This identifier with its wildcards (0) filled from other, position by
    // position starting with the USB number; indices of other beyond this
    // identifier's count are ignored. Nothing when other has fewer indices or
    // when two non-zero values differ.
    std::optional<RtInternalIdentifier> completeFrom(const RtInternalIdentifier& other) const;

    // Pattern test, this being the pattern: same path and index count, a
    // non-zero pattern USB equal to other's, every non-zero pattern index equal
    // to other's.
    bool matches(const RtInternalIdentifier& other) const;
    // As matches, but a pattern index 1 also accepts 0 on a position whose
    // maximum index (from the metadata view, for the pattern's path) is 1.
    bool matches(const RtInternalIdentifier& other, const IMetaDataValidierung& meta) const;

    bool operator==(const RtInternalIdentifier& other) const;
    bool operator!=(const RtInternalIdentifier& other) const { return !(*this == other); }
    bool operator<(const RtInternalIdentifier& other) const;
    std::size_t hash() const;

private:
    bool gleicheSchluessel(const RtInternalIdentifier& other) const;

    int usb_;
    std::vector<int> indizes_;
    std::string pfad_;
    SemanticIndexSpec semanticIndex_;
    std::string enumerationCategory_;
};

// The hash of an identifier with these parts and a semantic index of that
// hash (0 for none), for lookups that name an occurrence by its parts.
// `pfadHash` is std::hash of the path.
std::size_t schluesselHash(std::size_t pfadHash, const int* indizes, std::size_t anzahl, int usb,
                           std::size_t semantikHash);

// For boost::hash and the Boost unordered containers.
inline std::size_t hash_value(const SemanticIndexSpec& indexSpec) { return indexSpec.hash(); }
inline std::size_t hash_value(const RtInternalIdentifier& id) { return id.hash(); }

}  // namespace tamrinrules_37_0

namespace std {
template <>
struct hash<tamrinrules_37_0::RtInternalIdentifier> {
    std::size_t operator()(const tamrinrules_37_0::RtInternalIdentifier& id) const { return id.hash(); }
};
}  // namespace std

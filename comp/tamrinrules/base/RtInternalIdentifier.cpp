/*
 * Implements the identifier used as a lookup key, together with the optional semantic index it can
 * carry, which is itself either another identifier or a name. The two types nest: a semantic index
 * owns a heap copy of an identifier, and copying, comparing and hashing recurse through it.
 * Equality, ordering and hash cover path, indices, USB number and semantic index but leave out the
 * enumeration category, and they have to change together. Matching and completing work on wildcard
 * positions instead and ignore the semantic index.
 */
#include "tamrinrules/base/RtInternalIdentifier.h"

#include <memory>
#include <utility>

#include <boost/functional/hash.hpp>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"

namespace tamrinrules_37_0 {

SemanticIndexSpec::SemanticIndexSpec() : art_(0), identifier_(nullptr), name_(nullptr) {}

SemanticIndexSpec::SemanticIndexSpec(const RtInternalIdentifier& identifier)
    : art_(1), identifier_(new RtInternalIdentifier(identifier)), name_(nullptr) {}

// An empty name is stored as a null pointer while art_ stays 2, so the result still differs from a
// default-constructed object.
SemanticIndexSpec::SemanticIndexSpec(const std::string& name)
    : art_(2), identifier_(nullptr), name_(name.empty() ? nullptr : new std::string(name)) {}

SemanticIndexSpec::SemanticIndexSpec(const SemanticIndexSpec& other)
    : art_(other.art_), identifier_(nullptr), name_(nullptr) {
    // The destructor doesn't run when a constructor throws, so the unique_ptr holds the identifier
    // copy until the string allocation has succeeded; release then passes ownership to the raw
    // member.
    std::unique_ptr<RtInternalIdentifier> identifier(other.identifier_ ? new RtInternalIdentifier(*other.identifier_)
                                                                       : nullptr);
    name_ = other.name_ ? new std::string(*other.name_) : nullptr;
    identifier_ = identifier.release();
}

// One shared empty string, created on first use, so that a reference can be returned where no name
// is stored.
const std::string& SemanticIndexSpec::keinName() {
    static const std::string leer;
    return leer;
}

SemanticIndexSpec& SemanticIndexSpec::operator=(const SemanticIndexSpec& other) {
    if (this != &other) {
        // All allocation happens in the copy, so a throw leaves this object unchanged. After the
        // swap, the copy's destructor frees the old contents.
        SemanticIndexSpec kopie(other);
        swap(kopie);
    }
    return *this;
}

// The old contents move into other and are freed with it, not here; assigning an object to itself
// changes nothing.
SemanticIndexSpec& SemanticIndexSpec::operator=(SemanticIndexSpec&& other) noexcept {
    swap(other);
    return *this;
}

SemanticIndexSpec::~SemanticIndexSpec() {
    delete identifier_;
    delete name_;
}

void SemanticIndexSpec::swap(SemanticIndexSpec& other) noexcept {
    std::swap(art_, other.art_);
    std::swap(identifier_, other.identifier_);
    std::swap(name_, other.name_);
}

bool SemanticIndexSpec::operator==(const SemanticIndexSpec& other) const {
    if (art_ != other.art_) return false;
    if (identifier_ && other.identifier_) {
        if (!(*identifier_ == *other.identifier_)) return false;
    } else if (identifier_ || other.identifier_) {
        return false;
    }
    return getName() == other.getName();
}

bool SemanticIndexSpec::operator<(const SemanticIndexSpec& other) const {
    if (art_ != other.art_) return art_ < other.art_;
    if (identifier_ && other.identifier_) {
        // Comparing in both directions detects a tie, and only then does the name decide.
        if (*identifier_ < *other.identifier_) return true;
        if (*other.identifier_ < *identifier_) return false;
    } else if (identifier_ || other.identifier_) {
        // Exactly one side has an identifier here; the side without one sorts first.
        return other.identifier_ != nullptr;
    }
    return getName() < other.getName();
}

// Only the part selected by art_ is hashed. Equal objects agree in it, so they hash alike.
std::size_t SemanticIndexSpec::hash() const {
    if (art_ == 2) return boost::hash<std::string>()(getName());
    if (art_ == 0 || identifier_ == nullptr) return 0;
    return identifier_->hash();
}

RtInternalIdentifier::RtInternalIdentifier() : usb_(INDEX_NICHT_GESETZT) {}

RtInternalIdentifier::RtInternalIdentifier(const std::string& pfad, std::vector<int> indizes, int usb)
    : usb_(usb), indizes_(std::move(indizes)), pfad_(pfad) {}

RtInternalIdentifier::RtInternalIdentifier(const std::string& pfad, std::vector<int> indizes, int usb,
                                           const std::string& enumerationCategory,
                                           const SemanticIndexSpec& semanticIndex)
    : usb_(usb),
      indizes_(std::move(indizes)),
      pfad_(pfad),
      semanticIndex_(semanticIndex),
      enumerationCategory_(enumerationCategory) {}

// The first element is the USB number and the rest are the indices: {2,5,7} gives USB 2 and
// indices 5,7. For an empty vector the range starts at end(), because begin() + 1 would be out of
// bounds.
RtInternalIdentifier::RtInternalIdentifier(const std::string& pfad, const std::vector<int>& usbUndIndizes,
                                           const std::string& enumerationCategory,
                                           const SemanticIndexSpec& semanticIndex)
    : usb_(usbUndIndizes.empty() ? INDEX_NICHT_GESETZT : usbUndIndizes.front()),
      indizes_(usbUndIndizes.empty() ? usbUndIndizes.end() : usbUndIndizes.begin() + 1, usbUndIndizes.end()),
      pfad_(pfad),
      semanticIndex_(semanticIndex),
      enumerationCategory_(enumerationCategory) {}

RtInternalIdentifier::~RtInternalIdentifier() = default;

RtInternalIdentifier* RtInternalIdentifier::clone() const { return new RtInternalIdentifier(*this); }

// The copy loses its semantic index, since that described the identifier before the change, but
// keeps its category. A position past the end throws std::out_of_range.
RtInternalIdentifier RtInternalIdentifier::withIndex(std::size_t position, int wert) const {
    RtInternalIdentifier kopie(*this);
    kopie.indizes_.at(position) = wert;
    kopie.semanticIndex_ = SemanticIndexSpec();
    return kopie;
}

std::optional<RtInternalIdentifier> RtInternalIdentifier::getParentIdentifier(const std::string& feldPfad) const {
    const std::string elternPfad = getParentPath(feldPfad);
    if (elternPfad.empty()) return std::nullopt;
    std::vector<int> indizes(indizes_);
    // The last index is dropped only while another remains: [3,2] becomes [3], but [3] stays [3].
    // Semantic index and category are not passed to the parent.
    if (indizes.size() > 1) indizes.pop_back();
    return RtInternalIdentifier(elternPfad, indizes, usb_);
}

// Wildcards are filled from whichever side has a value: [any,4] with [3,any] gives [3,4], while
// [any,4] with [3,5] gives nullopt. Paths are not compared, and surplus indices of other are
// ignored.
std::optional<RtInternalIdentifier> RtInternalIdentifier::completeFrom(const RtInternalIdentifier& other) const {
    // The loop below reads other at each own position, so a shorter list must be turned away
    // first.
    if (other.indizes_.size() < indizes_.size()) return std::nullopt;
    RtInternalIdentifier ergebnis(*this);
    // Returns false when both values are set and differ.
    auto ergaenze = [](int& eigen, int fremd) {
        if (eigen == fremd || fremd == INDEX_BELIEBIG) return true;
        if (eigen == INDEX_BELIEBIG) {
            eigen = fremd;
            return true;
        }
        return false;
    };
    if (!ergaenze(ergebnis.usb_, other.usb_)) return std::nullopt;
    for (std::size_t i = 0; i < ergebnis.indizes_.size(); ++i) {
        if (!ergaenze(ergebnis.indizes_[i], other.indizes_[i])) return std::nullopt;
    }
    return ergebnis;
}

// Only this object's wildcards count; one in other matches just an equal value or a wildcard here.
bool RtInternalIdentifier::matches(const RtInternalIdentifier& other) const {
    if (usb_ != INDEX_BELIEBIG && usb_ != other.usb_) return false;
    if (pfad_.size() != other.pfad_.size() || pfad_ != other.pfad_) return false;
    if (indizes_.size() != other.indizes_.size()) return false;
    for (std::size_t i = 0; i < indizes_.size(); ++i) {
        if (indizes_[i] != INDEX_BELIEBIG && indizes_[i] != other.indizes_[i]) return false;
    }
    return true;
}

bool RtInternalIdentifier::matches(const RtInternalIdentifier& other, const IMetaDataValidierung& meta) const {
    if (pfad_.size() != other.pfad_.size() || pfad_ != other.pfad_) return false;
    if (indizes_.size() != other.indizes_.size()) return false;
    if (usb_ != INDEX_BELIEBIG && usb_ != other.usb_) return false;
    // The maximum indices are only needed for the single-row exception, so the
    // view is asked only when a position needs it.
    const std::vector<long>* maxIndices = nullptr;
    for (std::size_t i = 0; i < indizes_.size(); ++i) {
        const int muster = indizes_[i];
        if (muster == INDEX_BELIEBIG || muster == other.indizes_[i]) continue;
        // A pattern index 1 also accepts 0 when the maximum index at that position is 1. With
        // maximum 1, [1] matches [0]; with maximum 5 it doesn't, and [0] never matches [1].
        if (muster != 1 || other.indizes_[i] != 0) return false;
        if (maxIndices == nullptr) maxIndices = &meta.getMaxIndices(pfad_);
        if (i >= maxIndices->size() || (*maxIndices)[i] != 1) return false;
    }
    return true;
}

// The cheap size and number checks run before the string comparison, so most unequal keys are
// settled without reading the paths.
bool RtInternalIdentifier::gleicheSchluessel(const RtInternalIdentifier& other) const {
    return pfad_.size() == other.pfad_.size() && indizes_.size() == other.indizes_.size() && usb_ == other.usb_ &&
           indizes_ == other.indizes_ && pfad_ == other.pfad_;
}

bool RtInternalIdentifier::operator==(const RtInternalIdentifier& other) const {
    return gleicheSchluessel(other) && semanticIndex_ == other.semanticIndex_;
}

// Path length comes first, so "B" sorts before "AA", and the text is compared only after all
// numbers tie. The index loop relies on the earlier size check for its bounds.
bool RtInternalIdentifier::operator<(const RtInternalIdentifier& other) const {
    if (pfad_.size() != other.pfad_.size()) return pfad_.size() < other.pfad_.size();
    if (indizes_.size() != other.indizes_.size()) return indizes_.size() < other.indizes_.size();
    if (usb_ != other.usb_) return usb_ < other.usb_;
    for (std::size_t i = 0; i < indizes_.size(); ++i) {
        if (indizes_[i] != other.indizes_[i]) return indizes_[i] < other.indizes_[i];
    }
    // char_traits<char>::compare orders as unsigned bytes.
    const int pfadVergleich = pfad_.compare(other.pfad_);
    if (pfadVergleich != 0) return pfadVergleich < 0;
    return semanticIndex_ < other.semanticIndex_;
}

std::size_t RtInternalIdentifier::hash() const {
    return schluesselHash(std::hash<std::string>()(pfad_), indizes_.data(), indizes_.size(), usb_,
                          semanticIndex_.hash());
}

// Takes the parts separately, so a key can be hashed without building an identifier. To agree with
// hash(), the path hash must come from std::hash<std::string>; hash_combine depends on order, so
// the sequence below is part of the result.
std::size_t schluesselHash(std::size_t pfadHash, const int* indizes, std::size_t anzahl, int usb,
                           std::size_t semantikHash) {
    std::size_t seed = 0;
    boost::hash_combine(seed, pfadHash);
    boost::hash_combine(seed, boost::hash_range(indizes, indizes + anzahl));
    boost::hash_combine(seed, usb);
    boost::hash_combine(seed, semantikHash);
    return seed;
}

}  // namespace tamrinrules_37_0

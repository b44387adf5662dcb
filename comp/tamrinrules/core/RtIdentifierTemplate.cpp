/*
 * Builds field templates as values and works out once, at construction, what later lookups need:
 * the hash and number of the name, whether a range occurs, and the probe plan that loeseSchlicht
 * reads. The two classes contain each other: a template owns its SemanticIndexTemplate through a
 * pointer, and that one holds a template by value, so a null pointer ends the nesting.
 * Constructors from parts run planeSonde last because it reads the intervals and the
 * semantic-index template, while copies and assignments carry the finished plan along.
 * Instantiating a kind 1 semantic index goes through resolveIdentifier, which may instantiate a
 * further one nested inside it.
 */
#include "tamrinrules/core/RtIdentifierTemplate.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "tamrinrules/core/RtIdentifierTemplateFunktionen.h"

namespace tamrinrules_37_0 {

namespace {

// The USB level counts too: USB (1, 3) with the single level (2, 2) makes a template repeatable.
bool hatBereich(const IndexInterval& usb, const std::vector<IndexInterval>& indizes) {
    if (usb.isBereich()) return true;
    for (const IndexInterval& i : indizes) {
        if (i.isBereich()) return true;
    }
    return false;
}

}  // namespace

std::uint32_t namensNummer(const std::string& name) {
    if (name.empty()) return 0;
    static std::mutex sperre;
    static std::unordered_map<std::string, std::uint32_t> nummern;
    // Held over both lookup and insertion, so that two threads bringing the same new name cannot
    // give it two numbers.
    const std::lock_guard<std::mutex> halten(sperre);
    const auto bekannt = nummern.find(name);
    if (bekannt != nummern.end()) return bekannt->second;
    // The size is read before the insertion: the first name gets 1, the second 2, and 0 stays free
    // for the empty name. Entries are not removed, so no number is given out again.
    return nummern.emplace(name, static_cast<std::uint32_t>(nummern.size() + 1)).first->second;
}

RtIdentifierTemplate::RtIdentifierTemplate()
    : semanticIndexTemplate_(nullptr),
      repeatable_(false),
      filter_(nullptr),
      nameArt_(0),
      nameHash_(std::hash<std::string>()(name_)),
      namensNummer_(0) {
    planeSonde();
}

RtIdentifierTemplate::RtIdentifierTemplate(const std::string& name, const IndexInterval& usbInterval,
                                           const std::vector<IndexInterval>& indexIntervals,
                                           const SemanticIndexTemplate& semanticIndexTemplate, bool istFeldname,
                                           const std::string& enumerationCategory, IterationFilter* filter)
    : name_(name),
      usbInterval_(usbInterval),
      indexIntervals_(indexIntervals),
      semanticIndexTemplate_(new SemanticIndexTemplate(semanticIndexTemplate)),
      enumerationCategory_(enumerationCategory),
      repeatable_(hatBereich(usbInterval, indexIntervals)),
      filter_(filter),
      nameArt_(istFeldname ? 1 : 2),
      nameHash_(std::hash<std::string>()(name_)),
      namensNummer_(namensNummer(name_)) {
    planeSonde();
}

// Takes over hash, number and plan, which saves the lock in namensNummer and another planeSonde.
// The semantic-index template is duplicated because each template deletes its own; the filter
// pointer is shared.
RtIdentifierTemplate::RtIdentifierTemplate(const RtIdentifierTemplate& other)
    : name_(other.name_),
      usbInterval_(other.usbInterval_),
      indexIntervals_(other.indexIntervals_),
      semanticIndexTemplate_(other.semanticIndexTemplate_ ? new SemanticIndexTemplate(*other.semanticIndexTemplate_)
                                                          : nullptr),
      enumerationCategory_(other.enumerationCategory_),
      repeatable_(other.repeatable_),
      filter_(other.filter_),
      nameArt_(other.nameArt_),
      nameHash_(other.nameHash_),
      namensNummer_(other.namensNummer_),
      schlicht_(other.schlicht_),
      anzahlVorgaben_(other.anzahlVorgaben_),
      usbVorgabe_(other.usbVorgabe_) {
    std::copy(other.vorgaben_, other.vorgaben_ + SONDEN_EBENEN, vorgaben_);
}

RtIdentifierTemplate& RtIdentifierTemplate::operator=(const RtIdentifierTemplate& other) {
    if (this != &other) {
        // Copying first leaves the target unchanged if an allocation fails. The swap then hands
        // the old contents to kopie, whose destructor frees them.
        RtIdentifierTemplate kopie(other);
        *this = std::move(kopie);
    }
    return *this;
}

// Leaves other with the former contents of this template, not empty. A new member must be swapped
// here and taken over in the copy constructor, or an assigned template mixes old and new data.
RtIdentifierTemplate& RtIdentifierTemplate::operator=(RtIdentifierTemplate&& other) noexcept {
    name_.swap(other.name_);
    std::swap(usbInterval_, other.usbInterval_);
    indexIntervals_.swap(other.indexIntervals_);
    std::swap(semanticIndexTemplate_, other.semanticIndexTemplate_);
    enumerationCategory_.swap(other.enumerationCategory_);
    std::swap(repeatable_, other.repeatable_);
    std::swap(filter_, other.filter_);
    std::swap(nameArt_, other.nameArt_);
    std::swap(nameHash_, other.nameHash_);
    std::swap(namensNummer_, other.namensNummer_);
    std::swap(schlicht_, other.schlicht_);
    std::swap(anzahlVorgaben_, other.anzahlVorgaben_);
    std::swap(usbVorgabe_, other.usbVorgabe_);
    std::swap(vorgaben_, other.vorgaben_);
    return *this;
}

// Defined here because the header only declares SemanticIndexTemplate ahead of this class, and the
// delete needs the complete type.
RtIdentifierTemplate::~RtIdentifierTemplate() { delete semanticIndexTemplate_; }

void RtIdentifierTemplate::planeSonde() {
    std::fill(vorgaben_, vorgaben_ + SONDEN_EBENEN, 0);
    anzahlVorgaben_ = indexIntervals_.size();
    // The USB level resolves to its von even when it is a range.
    const int usbVon = usbInterval_.getVon();
    usbVorgabe_ = usbVon == INDEX_SEMANTISCHE_EBENE ? INDEX_SEMANTISCH : usbVon;
    // The depth is tested before the loop because vorgaben_ has room for SONDEN_EBENEN entries: a
    // template with 7 levels is not planned and writes none.
    schlicht_ = (semanticIndexTemplate_ == nullptr || semanticIndexTemplate_->getArt() == 0) &&
                anzahlVorgaben_ <= SONDEN_EBENEN;
    // Levels (-1, -1) and (2, 2) are planned as -1 and 2; loeseSchlicht replaces the -1 with the
    // index of the state. A level (1, 3) ends the loop with schlicht_ false, and the entries
    // written so far are then not read.
    for (std::size_t i = 0; schlicht_ && i < anzahlVorgaben_; ++i) {
        const IndexInterval& intervall = indexIntervals_[i];
        const int von = intervall.getVon();
        if (intervall.isBereich() || von == INDEX_SEMANTISCHE_EBENE || von == INDEX_SEMANTISCH) {
            schlicht_ = false;
        } else {
            vorgaben_[i] = von;
        }
    }
}

const IndexInterval& RtIdentifierTemplate::getIndexInterval(std::size_t ebene) const {
    if (ebene >= indexIntervals_.size()) throw std::out_of_range("invalid vector<T> subscript");
    return indexIntervals_[ebene];
}

SemanticIndexTemplate::SemanticIndexTemplate() : art_(0) {}

SemanticIndexTemplate::SemanticIndexTemplate(const SemanticIndexSpec& indexSpec) : art_(2), spec_(indexSpec) {}

SemanticIndexTemplate::SemanticIndexTemplate(const RtIdentifierTemplate& vorlage) : art_(1), vorlage_(vorlage) {}

SemanticIndexTemplate::~SemanticIndexTemplate() = default;

SemanticIndexTemplate SemanticIndexTemplate::fromSpec(const SemanticIndexSpec& indexSpec) {
    if (indexSpec.isName()) return SemanticIndexTemplate(indexSpec);
    // The template made from an identifier has single indices only, so instantiating it cannot
    // fail on a range. An identifier entry holding a null pointer falls through to kind 0.
    if (indexSpec.isIdentifier() && indexSpec.getIdentifier() != nullptr) {
        return SemanticIndexTemplate(templateFromIdentifier(*indexSpec.getIdentifier()));
    }
    return SemanticIndexTemplate();
}

SemanticIndexSpec SemanticIndexTemplate::instantiate(const IterationState& state) const {
    switch (art_) {
        case 2:
            return spec_;
        case 1:
            // Tested before resolving, so with an empty state even an embedded template with an
            // index range gives none instead of throwing.
            if (state.isLeer()) return SemanticIndexSpec();
            return SemanticIndexSpec(resolveIdentifier(vorlage_, state));
        default:
            return SemanticIndexSpec();
    }
}

}  // namespace tamrinrules_37_0

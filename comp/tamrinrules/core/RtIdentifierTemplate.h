#pragma once

// Field templates: how a generated rule names the fields it reads. A
// template is a field name or Kennzahl (or an absolute path) with one
// IndexInterval for the USB level and one per index level; an interval is a
// fixed index, a range, or a special value (-1 the index of the current
// iteration position at this level, -2 not set, -4 semantic index, -6 marker
// of the semantic level). A template with a range anywhere is repeatable and
// is iterated; the others resolve to one RtInternalIdentifier at an
// iteration position (resolveIdentifier, RtIdentifierTemplateFunktionen.h).
//
// SemanticIndexTemplate: the template of a semantic index; none (kind 0),
// the value of the field named by an embedded template (kind 1), or a fixed
// SemanticIndexSpec (kind 2).
//
// Values: copying a template deep-copies its semantic-index template. The
// iteration filter is not owned. Not shared between threads. Only
// getIndexInterval throws (std::out_of_range for a level beyond the template),
// and a constructor with a new name std::bad_alloc.
//
// namensNummer: a process-wide number for each field name, the same for equal
// names, so that a run can note per name what it found (SchlichteWerte.h).
// Thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class SemanticIndexTemplate;

// The number of the name, from 1 on; 0 for the empty name. Takes a lock:
// templates ask once, when they are made.
std::uint32_t namensNummer(const std::string& name);

// One level of a template: von == bis is a single index, anything else a
// range. Default (0, 0).
class IndexInterval {
public:
    IndexInterval() : von_(0), bis_(0) {}
    IndexInterval(int von, int bis) : von_(von), bis_(bis) {}

    int getVon() const { return von_; }
    int getBis() const { return bis_; }
    bool isBereich() const { return von_ != bis_; }

    bool operator==(const IndexInterval& other) const { return von_ == other.von_ && bis_ == other.bis_; }
    bool operator!=(const IndexInterval& other) const { return !(*this == other); }

private:
    int von_;
    int bis_;
};

// Decides at the end of each index combination of a range built from a
// template whether the combination is visited.
class IterationFilter {
public:
    virtual ~IterationFilter() {}
    virtual bool accept(const IterationState& state) = 0;
};

class RtIdentifierTemplate {
public:
    // The empty template: empty name, USB (0, 0), no levels, no semantic-index
    // template, not repeatable, name kind 0.
    RtIdentifierTemplate();
    // Name kind 1 when istFeldname, else 2; repeatable when any interval is a
    // range. The filter is not owned and may be null.
    RtIdentifierTemplate(const std::string& name, const IndexInterval& usbInterval,
                         const std::vector<IndexInterval>& indexIntervals,
                         const SemanticIndexTemplate& semanticIndexTemplate, bool istFeldname,
                         const std::string& enumerationCategory, IterationFilter* filter);
    RtIdentifierTemplate(const RtIdentifierTemplate& other);
    RtIdentifierTemplate& operator=(const RtIdentifierTemplate& other);
    RtIdentifierTemplate& operator=(RtIdentifierTemplate&& other) noexcept;
    virtual ~RtIdentifierTemplate();

    const std::string& getName() const { return name_; }
    // std::hash of the name, computed once with the template: the probes hash
    // the occurrences they look up with it.
    std::size_t getNameHash() const { return nameHash_; }
    // namensNummer of the name, taken once with the template.
    std::uint32_t getNamensNummer() const { return namensNummer_; }
    const IndexInterval& getUsbInterval() const { return usbInterval_; }
    const std::vector<IndexInterval>& getIndexIntervals() const { return indexIntervals_; }
    // Bounds-tested: std::out_of_range "invalid vector<T> subscript".
    const IndexInterval& getIndexInterval(std::size_t ebene) const;
    // Null only for the empty template.
    const SemanticIndexTemplate* getSemanticIndexTemplate() const { return semanticIndexTemplate_; }
    const std::string& getEnumerationCategory() const { return enumerationCategory_; }
    bool isRepeatable() const { return repeatable_; }
    IterationFilter* getIterationFilter() const { return filter_; }
    // 0 empty, 1 field name or Kennzahl, 2 absolute path.
    int getNameArt() const { return nameArt_; }
    bool isFeldname() const { return nameArt_ == 1; }
    bool isEmpty() const { return nameArt_ == 0; }

    // The most index levels whose probe is worked out with the template.
    static const std::size_t SONDEN_EBENEN = 6;
    // The sub-area and indices of the occurrence that resolveIdentifier
    // (RtIdentifierTemplateFunktionen.h) builds at the state, from a plan
    // worked out once with the template, when that occurrence has no semantic
    // index: false for a template with a semantic-index template of a kind,
    // a range or a semantic level or index, one deeper than SONDEN_EBENEN
    // levels, and for a state holding -4 where the template takes the
    // state's index. `indizes` has room for SONDEN_EBENEN entries.
    bool loeseSchlicht(const IterationState& state, int* indizes, int& usb) const {
        if (!schlicht_) return false;
        const IndexVektor& ebenen = state.getIndizes();
        const std::size_t vorhanden = ebenen.size();
        for (std::size_t i = 0; i < anzahlVorgaben_; ++i) {
            int index = vorgaben_[i];
            if (index == INDEX_AKTUELL) {
                index = i + 1 < vorhanden ? ebenen[i + 1] : INDEX_NICHT_GESETZT;
                if (index == INDEX_SEMANTISCH) return false;
            }
            indizes[i] = index;
        }
        usb = usbVorgabe_ != INDEX_AKTUELL ? usbVorgabe_ : (vorhanden != 0 ? ebenen[0] : INDEX_NICHT_GESETZT);
        return true;
    }
    std::size_t getAnzahlEbenen() const { return indexIntervals_.size(); }

private:
    void planeSonde();

    std::string name_;
    IndexInterval usbInterval_;
    std::vector<IndexInterval> indexIntervals_;
    SemanticIndexTemplate* semanticIndexTemplate_;
    std::string enumerationCategory_;
    bool repeatable_;
    IterationFilter* filter_;
    int nameArt_;
    std::size_t nameHash_;
    std::uint32_t namensNummer_;
    // The probe plan: per level the fixed index or INDEX_AKTUELL.
    bool schlicht_;
    std::size_t anzahlVorgaben_;
    int usbVorgabe_;
    int vorgaben_[SONDEN_EBENEN];
};

class SemanticIndexTemplate {
public:
    // Kind 0.
    SemanticIndexTemplate();
    // Kind 2: instantiates to a copy of the semantic index.
    explicit SemanticIndexTemplate(const SemanticIndexSpec& indexSpec);
    // Kind 1: instantiates to the occurrence the template names at the state.
    explicit SemanticIndexTemplate(const RtIdentifierTemplate& vorlage);
    SemanticIndexTemplate(const SemanticIndexTemplate& other) = default;
    SemanticIndexTemplate& operator=(const SemanticIndexTemplate& other) = default;
    virtual ~SemanticIndexTemplate();

    // Kind 0 gives none, kind 2 that semantic index, kind 1 the template of the semantic index's
    // identifier.
    static SemanticIndexTemplate fromSpec(const SemanticIndexSpec& indexSpec);

    // The semantic index at the state: kind 2 its semantic index, kind 0 none, kind 1
    // none for an empty state, else a kind-1 semantic index of the resolved occurrence
    // (which raises std::invalid_argument for a repeatable template).
    SemanticIndexSpec instantiate(const IterationState& state) const;

    int getArt() const { return art_; }
    const SemanticIndexSpec& getSemanticIndex() const { return spec_; }
    const RtIdentifierTemplate& getTemplate() const { return vorlage_; }

private:
    int art_;
    SemanticIndexSpec spec_;
    RtIdentifierTemplate vorlage_;
};

}  // namespace tamrinrules_37_0

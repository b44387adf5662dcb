#pragma once

// RuntimeDataStore: the values of one validation run, keyed by internal
// identifier, and everything the rules ask about them: presence and value of
// an occurrence, the instances of a form per sub-area, the highest row, index
// and sub-area numbers, the faulty, unknown and marked occurrences, the
// selection of a partial validation and the validity test of an occurrence
// (isGueltig).
//
// Lifecycle: created empty with the run, which hands it the data, the
// application conditions and, for a partial validation, the requested fields
// and the selection. The formal phase then records unknown and faulty
// occurrences, calls addValue for every converted value (the first value of
// an identifier wins), addStaticValues and registerFaultyOccurrences. While
// the rules run the store is read, apart from setPartialPhase and markFaulty.
//
// Identifiers are internal ones (path = unique name, or a container path).
// Absent values read as the empty text, absent semantic instances as index
// -5. Nothing is owned but the store's own tables; the metadata view, the
// mode, the conversion information, the data and the application conditions
// must outlive the store. Errors of the metadata view and of the format
// conversions pass through. One store per run; not synchronised.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <boost/unordered_map.hpp>
#include <utility>
#include <vector>

#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/core/FeldInstanzStore.h"
#include "tamrinrules/core/PrefixIndex.h"
#include "tamrinrules/core/SchlichteWerte.h"
#include "tamrinrules/core/UsbMapping.h"
#include "tamrinrules/core/WerteTabelle.h"

namespace tamrinrules_37_0 {

class FeldTabelle;
class IMetaDataValidierung;
class KonvertierungsInformation;
struct FeldAngaben;

class RuntimeDataStore {
public:
    // Form instance numbers per sub-area number.
    using InstanzenJeUsb = std::map<int, std::set<int>>;
    using Selektion = std::map<std::string, std::set<RtInternalIdentifier>>;

    RuntimeDataStore(IMetaDataValidierung* meta, const ValidierungsModus& modus,
                     const KonvertierungsInformation& konvertierungsInformation);
    RuntimeDataStore(const RuntimeDataStore&) = delete;
    RuntimeDataStore& operator=(const RuntimeDataStore&) = delete;
    virtual ~RuntimeDataStore();

    // --- set-up by the run ---------------------------------------------------
    void setDaten(IDaten* daten) { daten_ = daten; }
    IDaten* getDaten() const { return daten_; }
    void setApplikationsBedingungen(const std::map<std::string, IApplikationsBed*>& bedingungen);
    // Null when there is none of that name.
    IApplikationsBed* findApplikationsBedingung(const std::string& name) const;
    void setAngefragteFelder(const std::set<const IIdentifier*>& felder) { angefragteFelder_ = felder; }
    const std::set<const IIdentifier*>& getAngefragteFelder() const { return angefragteFelder_; }
    // The field path was requested as a whole in a partial validation.
    void markPathRequested(const std::string& uniqueName);
    // True for an empty mask, else whether the path was marked requested.
    bool isPathRequested(const std::string& uniqueName, const IndexMaske& maske) const;
    void setPartialUsbFlag(bool gesetzt) { partialUsb_ = gesetzt; }
    bool isPartialUsb() const { return partialUsb_; }
    void setPartialPhase(bool gesetzt) { partialPhase_ = gesetzt; }
    bool isPartialPhase() const { return partialPhase_; }

    // --- loading by the formal phase ------------------------------------------
    void addUnknown(const IIdentifier& identifier);
    void addFaulty(const IIdentifier& identifier);
    // Records the occurrence (rows, indices, sub-areas, instances, prefixes)
    // and stores the pair of texts unless the identifier already has one.
    void addValue(const RtInternalIdentifier& identifier, const std::string& gegeben, const std::string& intern);
    // The same, taking over the texts; `feld` is the identifier's entry in
    // the data kind's field table when the caller knows it (else null).
    // `gelesen` is the value's text in the data where they hold one
    // (IDatenIterator::getWertText; else its data() is null), kept instead
    // of a copy where equal;
    // with `wieGelesen` both texts are that one and the two given are not
    // looked at.
    void addValue(const RtInternalIdentifier& identifier, std::string&& gegeben, std::string&& intern,
                  const FeldAngaben* feld = nullptr, std::string_view gelesen = {}, bool wieGelesen = false);
    // Room for that many more values, before they are added one by one.
    void reserveValues(std::size_t anzahl) { werte_.reserve(anzahl); }
    // The values on blocks of that pool (WerteTabelle::setzeBloecke).
    void setBlockPool(std::shared_ptr<kavo::util::BlockPool> bloecke) { werte_.setzeBloecke(std::move(bloecke)); }
    // Fills the missing semantic-index fields that have a static value (in a
    // partial validation with requested fields they are marked faulty instead).
    void addStaticValues();
    // Marks every faulty occurrence, numbered into the run's sub-areas.
    void registerFaultyOccurrences();

    // --- queries ----------------------------------------------------------------
    bool hasValue(const RtInternalIdentifier& identifier) const;
    // A plain occurrence (no semantic index) named by its parts, without an
    // identifier object: the internal text stored for it, null when none
    // (the lookup of hasValue and getWert without category).
    // `pfadHash` is std::hash of the path, `nummer` its namensNummer (0: none).
    const std::string_view* findeSchlicht(std::uint32_t nummer, const std::string& pfad, std::size_t pfadHash,
                                          const int* indizes, std::size_t anzahl, int usb) const;
    // The stored plain occurrences of a field with `anzahl` indices, in the
    // order a walk over an index range meets them (SchlichteWerte.h); empty
    // for more than SchlichteWerte::MAX_INDIZES indices. Valid until values
    // are added. With findeSchlicht the only lookup of plain occurrences.
    SchlichteWerte::Liste findeSchlichte(std::uint32_t nummer, const std::string& pfad, std::size_t pfadHash,
                                         std::size_t anzahl) const {
        return getSchlichteWerte().liste(nummer, pfad, pfadHash, anzahl);
    }
    // No occurrence is marked and no partial phase runs, so the validity test
    // of every plain occurrence without the group test gives 1. Preliminary
    // rules may mark occurrences while the rules run: ask at each probe.
    bool isSchlicht() const { return !partialPhase_ && markiert_.empty(); }
    // Marked, or (withContainers) an enclosing container of a marked occurrence.
    bool isMarked(const RtInternalIdentifier& identifier, bool withContainers) const;
    // Marks an occurrence reported by a preliminary rule and records it faulty.
    void markFaulty(const RtInternalIdentifier& identifier);
    std::string_view getGegebenenWert(const RtInternalIdentifier& identifier) const;
    // The internal text; with a category name the value's text in that category.
    std::string_view getWert(const RtInternalIdentifier& identifier) const;
    // Kind 1: the value of the semantic index's occurrence; otherwise the semantic index's name.
    std::string getSemantischenWert(const SemanticIndexSpec& indexSpec) const;
    // The instance of the container (path without leading '/') whose index
    // field holds the value; -5 when none.
    int getInstanzIndex(const std::string& container, const std::string& semantischerWert) const;
    // The identifier with its semantic position replaced by the instance
    // number found (-5 when none) and no semantic index; a copy otherwise.
    RtInternalIdentifier resolveSemantic(const RtInternalIdentifier& identifier) const;
    // The occurrence of the index field naming the instance at the semantic
    // position. A default identifier when the position or the field is missing.
    RtInternalIdentifier getSemanticIndexField(const RtInternalIdentifier& identifier) const;
    // The form of a finding: path name, resolved indices, the given sub-area.
    RtExternalIdentifier toExternal(const RtInternalIdentifier& identifier) const;

    // Null when the form has no instance.
    const InstanzenJeUsb* findInstanzen(const std::string& form) const;
    bool hasInstanzen(const std::string& form) const;
    int anzahlInstanzen(const std::string& form, int usb) const;
    // The highest sub-area number under which one of the forms has instances.
    int getMaxUsbOverForms(const std::vector<std::string>& formen) const;
    // The same under the name the generated rules use: the highest USB holding
    // an instance of one of the listed containers, 0 when none does.
    int getMaxIndex(const std::vector<std::string>& container) const { return getMaxUsbOverForms(container); }
    int anzahlUsb() const;
    int getMaxZeile() const { return maxZeile_; }
    // The highest index at a position (0 the form instance); 1 beyond.
    int getMaxIndex(int position) const;
    // The bounds every walk over the data is clamped to. Level 0 the highest
    // sub-area number, level k getMaxIndex(k - 1); the last level of a field
    // the highest row. Each is raised by the marked occurrences as well.
    int getMaxOfLevel(int ebene) const;
    int getMaxOfLastLevel() const;

    // Inserts the address of every faulty occurrence.
    void collectFaulty(std::set<const IIdentifier*>& felder) const;
    const std::multimap<std::string, RtExternalIdentifier>& getUnknown() const { return unbekannt_; }
    bool isIndexFieldUnique(const RtInternalIdentifier& identifier) const;
    // The values provider of index ranges with a semantic level: the distinct
    // semantic values of the containers, ascending.
    std::vector<std::string> semanticValues(const std::vector<std::string>& quellen,
                                            const std::vector<int>& aktuelleIndizes) const;
    PrefixIndex& getPrefixIndex() { return prefixIndex_; }
    UsbMapping& getUsbMapping() { return usbMapping_; }
    const UsbMapping& getUsbMapping() const { return usbMapping_; }

    // --- selection of a partial validation --------------------------------------
    Selektion& getSelektion() { return selektion_; }
    const Selektion& getSelektion() const { return selektion_; }
    Selektion& getZweiteSelektion() { return zweiteSelektion_; }
    const Selektion& getZweiteSelektion() const { return zweiteSelektion_; }
    void addSelection(const RtInternalIdentifier& identifier);
    // Adds the occurrences of the containers enclosing the field, each with
    // all indices or with as many as its level has.
    void addSelectionWithContainers(const RtInternalIdentifier& identifier, bool alleIndizes);
    void setSelektierteVorkommen(const std::set<RtInternalIdentifier>& vorkommen) { selektierteVorkommen_ = vorkommen; }
    const std::set<RtInternalIdentifier>& getSelektierteVorkommen() const { return selektierteVorkommen_; }

    // 1 when the occurrence is valid, 0 when it is marked, outside the
    // selection of a partial phase, or names an instance that cannot exist.
    // `gruppentest` asks for the group test of data kinds whose field names
    // are not unique: there a selected occurrence given by its absolute path
    // must also be in the selection by path.
    int isGueltig(const RtInternalIdentifier& identifier, bool gruppentest) const;

private:
    using Werte = WerteTabelle::Werte;
    // What recording an occurrence needs of a name the field table does not
    // hold (a container), looked up in the metadata once per name; the
    // pointer leads into instanzen_, whose entries never move.
    struct Angaben {
        bool eindeutig;
        bool mitUsb;
        InstanzenJeUsb* instanzen;
    };
    Angaben& angabenVon(const std::string& name);
    // The instances of the form of a field of the table, found once per run.
    InstanzenJeUsb& instanzenVon(const FeldAngaben& feld);

    // The highest sub-area, index and row numbers of the marked occurrences,
    // which hold no value and so raise none of the maxima of the values.
    struct HoechsteMarkierte {
        HoechsteMarkierte() : usb(0), zeile(0) {}
        int usb;
        int zeile;
        std::vector<int> indizes;
    };

    void recordOccurrence(const RtInternalIdentifier& identifier, const FeldAngaben* feld);
    void markiere(const RtInternalIdentifier& identifier);
    const Werte* findeWerte(const RtInternalIdentifier& identifier) const;
    int grundTest(const RtInternalIdentifier& identifier, bool nichtEindeutig) const;
    static bool passtZu(const Selektion& selektion, const RtInternalIdentifier& identifier);

    // The paths requested as a whole by a partial validation.
    std::set<std::string> angefragtePfade_;
    const std::string leer_;
    WerteTabelle werte_;
    // The names of stored occurrences that the field table does not hold.
    std::unordered_set<std::string> namen_;
    std::set<RtInternalIdentifier> markiert_;
    std::set<RtExternalIdentifier> fehlerhaft_;
    std::multimap<std::string, RtExternalIdentifier> unbekannt_;
    int maxZeile_;
    std::map<std::string, InstanzenJeUsb> instanzen_;
    IDaten* daten_;
    std::map<std::string, IApplikationsBed*> applikationsBedingungen_;
    std::set<const IIdentifier*> angefragteFelder_;
    IMetaDataValidierung* meta_;
    const ValidierungsModus* modus_;
    const KonvertierungsInformation* konvertierungsInformation_;
    UsbMapping usbMapping_;
    int maxUsb_;
    bool hatUsbFeld_;
    FeldInstanzStore feldInstanzStore_;
    bool partialPhase_;
    bool partialUsb_;
    Selektion selektion_;
    Selektion zweiteSelektion_;
    std::set<RtInternalIdentifier> selektierteVorkommen_;
    std::set<RtInternalIdentifier> containerVorkommen_;
    std::vector<int> maxIndex_;
    HoechsteMarkierte hoechsteMarkierte_;
    PrefixIndex prefixIndex_;
    std::unordered_map<std::string, Angaben> angaben_;
    const FeldTabelle* feldTabelle_;
    // By the number of the form in the field table; null until first needed.
    std::vector<InstanzenJeUsb*> instanzenJeForm_;
    // The form instance the occurrence before entered, and the set of its
    // sub-area (instanzen_'s entries never move).
    struct ZuletztEingetragen {
        const InstanzenJeUsb* instanzen;
        int usb;
        int instanz;
        std::set<int>* menge;
    };
    ZuletztEingetragen zuletzt_{nullptr, 0, 0, nullptr};
    // The plain values laid out for probes and walks: built on first use
    // after loading, and again when values were added.
    const SchlichteWerte& getSchlichteWerte() const {
        if (!schlichtAktuell_) baueSchlichteWerte();
        return schlichteWerte_;
    }
    void baueSchlichteWerte() const;
    mutable SchlichteWerte schlichteWerte_;
    // Cleared by every value added, so that a probe pays a load, not the
    // table's size.
    mutable bool schlichtAktuell_ = false;
};

}  // namespace tamrinrules_37_0

// The operators of the rule context that walk the occurrences of template
// lists: presence conditions, aggregates and counts, and the conditions over
// the values of several occurrences.

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/IndexRange.h"
#include "tamrinrules/core/OccurrenceSet.h"
#include "tamrinrules/core/RtIdentifierTemplateFunktionen.h"
#include "tamrinrules/core/RuntimeController.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/SchlichteWerte.h"
#include "tamrinrules/formats/DatumBereich.h"
#include "tamrinrules/formats/FormatDefinitionVordefiniert.h"
#include "tamrinrules/formats/FormatViewHelpers.h"
#include "tamrinrules/formats/Utf8Zeichen.h"

namespace tamrinrules_37_0 {

namespace {

using Vorlagen = std::vector<RtIdentifierTemplate>;
// Prepares the set of a repeatable template before it is walked.
using Vorbereitung = std::function<void(OccurrenceSet&, const RtIdentifierTemplate&)>;

// A filter on a template that is not repeatable does not count here, since besuche builds no set
// for it. In many conditions a true result turns the plain answer 0 into 1.
bool isGefiltert(const RtIdentifierTemplate& vorlage) {
    return vorlage.isRepeatable() && vorlage.getIterationFilter() != nullptr;
}

bool einerGefiltert(const Vorlagen& vorlagen) { return std::any_of(vorlagen.begin(), vorlagen.end(), isGefiltert); }

// Visits the occurrences of the templates in list order until the visitor
// returns true; then the walk stops and the result is true. A
// non-repeatable template gives its one occurrence at the state, a
// repeatable one every occurrence of its set, prepared first.
template <typename Besucher>
bool besuche(const IterationState& state, const Vorlagen& vorlagen, const Vorbereitung& vorbereiten,
             Besucher&& besucher) {
    for (const RtIdentifierTemplate& vorlage : vorlagen) {
        if (!vorlage.isRepeatable()) {
            if (besucher(resolveIdentifier(vorlage, state), vorlage)) return true;
            continue;
        }
        OccurrenceSet menge(vorlage, state);
        if (vorbereiten) vorbereiten(menge, vorlage);
        for (OccurrenceIterator it = menge.iterator(); it.hasNext();) {
            if (besucher(it.next(), vorlage)) return true;
        }
    }
    return false;
}

// Whether the stored occurrences of the set's field, as the data store lays
// them out, stand for the walk over its range: a set the rule context may
// probe directly (no semantic level or index) and without a filter, whose
// combinations the table can hold.
bool isListenMenge(const RuntimeController& kontext, const OccurrenceSet& menge, const RtIdentifierTemplate& vorlage,
                   bool usbModus) {
    const IndexRange& range = menge.getRange();
    // The level count is tested first: with no levels the subtraction in passt would turn -1 into
    // a huge unsigned number. besucheGespeicherte subtracts in the same way and relies on this
    // test having passed.
    return range.getAnzahlEbenen() >= 1 && range.getFilter() == nullptr &&
           SchlichteWerte::passt(static_cast<std::size_t>(range.getAnzahlEbenen() - 1)) &&
           kontext.isSchnelleMenge(menge, vorlage, usbModus);
}

}  // namespace

// Here, beside its only callers, so that the walks take the list without a call.
SchlichteWerte::Liste RuntimeController::gespeicherte(const RtIdentifierTemplate& vorlage, std::size_t anzahl) const {
    return daten_->findeSchlichte(vorlage.getNamensNummer(), vorlage.getName(), vorlage.getNameHash(), anzahl);
}

namespace {

// Visits the stored occurrences of such a set's field that lie inside its
// range, in the order the walk over the range meets them, until the visitor
// returns true; then the result is true.
template <typename Besucher>
bool besucheGespeicherte(const RuntimeController& kontext, const OccurrenceSet& menge,
                         const RtIdentifierTemplate& vorlage, Besucher&& besucher) {
    const IndexRange& range = menge.getRange();
    const std::size_t ebenen = static_cast<std::size_t>(range.getAnzahlEbenen());
    return kontext.gespeicherte(vorlage, ebenen - 1)
        .besucheInnen(range.getLower().data(), range.getUpper().data(), ebenen, std::forward<Besucher>(besucher));
}

// As besuche, with the presence of each occurrence (the plain test, or with
// usbModus the USB-aware one): the walk stops at the first occurrence whose
// presence `haelt` accepts, calls `entscheidet` with its template and gives
// true. `haelt` may depend on the presence only. The rule context may
// answer a non-repeatable template's occurrence without an identifier, and a
// plain set from the stored occurrences inside its range: where only valid
// occurrences exist, the walk over a range stops at a present one exactly
// when one is stored inside, and at an absent one (unpruned) exactly when
// fewer are stored inside than the range has combinations.
template <typename Haelt, typename Entscheidet>
bool besuchePraesenzen(const RuntimeController& kontext, bool usbModus, const IterationState& state,
                       const Vorlagen& vorlagen, const Vorbereitung& vorbereiten, Haelt&& haelt,
                       Entscheidet&& entscheidet) {
    // Each template is answered by the cheapest way that fits it: a direct test without a set, the
    // stored occurrences, the index combinations, or the full walk with identifiers. The ways must
    // agree, since the callers cannot tell which one answered.
    for (const RtIdentifierTemplate& vorlage : vorlagen) {
        if (!vorlage.isRepeatable()) {
            if (!haelt(kontext.praesenz(state, vorlage, usbModus))) continue;
            entscheidet(vorlage);
            return true;
        }
        OccurrenceSet menge(vorlage, state);
        if (vorbereiten) vorbereiten(menge, vorlage);
        const IndexRange& range = menge.getRange();
        // haelt can be asked in advance about a present occurrence (0) and an absent one (1),
        // because it sees nothing but the presence.
        const bool beiAbwesend = haelt(1);
        // A pruned range may skip absent occurrences, so a walk over it need not meet them.
        // Counting gaps would then find what the walk would not, so a pruned set takes this way
        // just when absent ones do not matter.
        if (isListenMenge(kontext, menge, vorlage, usbModus) && (!beiAbwesend || range.getOrakel() == nullptr)) {
            const long long kombinationen = range.getAnzahlKombinationen();
            bool haeltHier = false;
            if (kombinationen > 0 && haelt(0) && beiAbwesend) {
                haeltHier = true;
            } else if (haelt(0)) {
                // Here present ones alone matter: the visitor stops at once, so the result is
                // whether something is stored inside the range.
                haeltHier =
                    besucheGespeicherte(kontext, menge, vorlage, [](const SchlichteWerte::Vorkommen&) { return true; });
            } else if (beiAbwesend) {
                // Here absent ones alone matter: with 5 combinations and 3 stored inside, at least
                // one must be absent. An empty range gives 0 < 0 and so does not hold. The visitor
                // returns false to count to the end.
                long long gespeichert = 0;
                besucheGespeicherte(kontext, menge, vorlage, [&gespeichert](const SchlichteWerte::Vorkommen&) {
                    ++gespeichert;
                    return false;
                });
                haeltHier = gespeichert < kombinationen;
            }
            if (!haeltHier) continue;
            entscheidet(vorlage);
            return true;
        }
        // For sets that may be probed directly but fail a test for the stored list. praesenzBei
        // takes the index combination, which is refilled at each step, so no identifier is built.
        if (kontext.isSchnelleMenge(menge, vorlage, usbModus)) {
            IterationState kombination;
            for (IndexRangeIterator it = range.iterator(); it.hasNext();) {
                it.next(kombination);
                if (!haelt(kontext.praesenzBei(kombination, vorlage))) continue;
                entscheidet(vorlage);
                return true;
            }
            continue;
        }
        for (OccurrenceIterator it = menge.iterator(); it.hasNext();) {
            if (!haelt(kontext.praesenz(it.next(), usbModus))) continue;
            entscheidet(vorlage);
            return true;
        }
    }
    return false;
}

// Every template through its set, non-repeatable ones included.
template <typename Besucher>
bool besucheMengen(const IterationState& state, const Vorlagen& vorlagen, const Vorbereitung& vorbereiten,
                   Besucher&& besucher) {
    // Unlike besuche, this runs the preparation for templates that are not repeatable too, so they
    // are clamped and pruned like the others.
    for (const RtIdentifierTemplate& vorlage : vorlagen) {
        OccurrenceSet menge(vorlage, state);
        if (vorbereiten) vorbereiten(menge, vorlage);
        for (OccurrenceIterator it = menge.iterator(); it.hasNext();) {
            if (besucher(it.next(), vorlage)) return true;
        }
    }
    return false;
}

// Whether the pruned walk of a set still visits every occurrence that holds
// a value: so for plain sets, whose combinations are the stored index
// vectors; not for semantic positions, which the store resolves first.
bool isOhneSemantik(const OccurrenceSet& menge, const RtIdentifierTemplate& vorlage) {
    return menge.getRange().getSemanticLevel() < 0 &&
           (vorlage.getSemanticIndexTemplate() == nullptr || vorlage.getSemanticIndexTemplate()->getArt() == 0);
}

// Whether a walk over the set may skip the index prefixes that hold no data:
// only outside a partial validation, where every occurrence in the gaps is
// valid and absent (marked ones are in the prefix index too), and only for a
// plain range without semantic levels.
bool darfUeberspringen(const OccurrenceSet& menge, const RtIdentifierTemplate& vorlage, const RuntimeDataStore& daten) {
    return !daten.isPartialPhase() && isOhneSemantik(menge, vorlage);
}

// anzahl counts characters in UTF-8 and bytes otherwise, since cutting UTF-8 by bytes could split
// a character. In the byte form a shorter text comes back whole.
std::string ersteZeichen(const std::string& text, unsigned anzahl, bool utf8) {
    return utf8 ? getUtf8Teilstring(text, 0, anzahl) : text.substr(0, anzahl);
}

}  // namespace

// --- clamping -----------------------------------------------------------------------

bool RuntimeController::begrenzeAufDaten(OccurrenceSet& menge, bool usbModus) const {
    // Lowers the upper bounds of the set to what the data holds and returns whether a bound
    // changed. The aggregates and some of the value lists read a true result as occurrences beyond
    // the data, which are absent, and treat their own result as open or incomplete.
    if (usbModus) return menge.clampToStore(*daten_, usbIndexMaske_, 0);
    IndexRange& range = menge.getRange();
    const std::string pfad = menge.isFeldname() ? meta_->getPfadName(menge.getName()) : menge.getName();
    // The sub-area level reaches no further than the sub-areas of the form.
    bool geaendert = range.clampUpper(0, daten_->getMaxUsbOverForms({getFirstPathElement(pfad)}));
    // The last level of a field name is left out of the loop, as clampLastLevel handles it. With 4
    // levels the loop covers 1 and 2 for a field name and 1 to 3 for other names; level 0 was done
    // above.
    const int ende = menge.isFeldname() ? menge.getAnzahlEbenen() - 1 : menge.getAnzahlEbenen();
    for (int ebene = 1; ebene < ende; ++ebene) {
        // The clamp runs first and geaendert is set after it. Written as geaendert ||
        // clampUpper(...), the later levels would stay unclamped once one had changed.
        if (range.clampUpper(ebene, daten_->getMaxOfLevel(ebene))) geaendert = true;
    }
    if (menge.isFeldname() && menge.clampLastLevel(*daten_)) geaendert = true;
    return geaendert;
}

// --- presence conditions ------------------------------------------------------------

int& RuntimeController::alleVorhanden(int& out, const IterationState& state, const Vorlagen& vorlagen) const {
    // The walk stops at the first occurrence that is not present, so over a
    // wide interval it visits no more than the present ones and one more.
    const bool fehlt = besuchePraesenzen(
        *this, false, state, vorlagen, nullptr, [](int p) { return p != 0; }, [](const RtIdentifierTemplate&) {});
    // Without a filter the answer is 0, with one it is 1. An invalid occurrence counts like an
    // absent one, as the walk stops at any presence but 0, and an empty list holds with 0.
    out = fehlt ? 2 : (einerGefiltert(vorlagen) ? 1 : 0);
    return out;
}

// Holds, with 1 and never 0, when no occurrence is present or invalid. An empty list also gives 1.
int& RuntimeController::alleNichtVorhanden(int& out, const IterationState& state, const Vorlagen& vorlagen) const {
    // Over every sub-area or instance number the walk follows the data: the
    // occurrences it skips are absent and valid, so they cannot decide it.
    const bool nichtAbwesend = besuchePraesenzen(
        *this, true, state, vorlagen,
        [this](OccurrenceSet& menge, const RtIdentifierTemplate& vorlage) {
            // Clamped in USB mode to match the USB-aware presence test of this walk. Pruning comes
            // on top where darfUeberspringen allows it; elsewhere a skipped occurrence might be
            // invalid and would have to decide the result.
            begrenzeAufDaten(menge, true);
            if (darfUeberspringen(menge, vorlage, *daten_)) menge.enablePruning(*daten_);
        },
        [](int p) { return p != 1; }, [](const RtIdentifierTemplate&) {});
    out = nichtAbwesend ? 2 : 1;
    return out;
}

// The first present occurrence in list order decides between 0 and 1, so a filtered template ahead
// of a plain one gives 1 even if both have present occurrences.
int& RuntimeController::mindestensEinerVorhanden(int& out, const IterationState& state,
                                                 const Vorlagen& vorlagen) const {
    out = 2;
    besuchePraesenzen(
        *this, false, state, vorlagen,
        [this](OccurrenceSet& menge, const RtIdentifierTemplate&) {
            begrenzeAufDaten(menge, false);
            menge.enablePruning(*daten_);
        },
        [](int p) { return p == 0; },
        [&out](const RtIdentifierTemplate& vorlage) { out = isGefiltert(vorlage) ? 1 : 0; });
    return out;
}

// Answers 1 when an absent occurrence is found and 2 otherwise. An invalid one does not count as
// absent, and an empty list gives 2.
int& RuntimeController::mindestensEinerNichtVorhanden(int& out, const IterationState& state,
                                                      const Vorlagen& vorlagen) const {
    // Unclamped: an occurrence beyond the data's highest indices is absent.
    // The walk stops at the first absent one; in a full validation only the
    // present and the marked occurrences lie before it.
    const bool abwesend = besuchePraesenzen(
        *this, true, state, vorlagen, nullptr, [](int p) { return p == 1; }, [](const RtIdentifierTemplate&) {});
    out = abwesend ? 1 : 2;
    return out;
}

int& RuntimeController::nichtGemeinsamVorhanden(int& out, const IterationState& state, const Vorlagen& vorlagen) const {
    // The result asks whether the valid occurrences hold both a present and an
    // absent one, whatever their order. Present ones hold values, so a walk
    // pruned to the index vectors of the data finds them without probing
    // every number of a wide interval; only then is an absent one looked for,
    // and the unclamped walk stops at the first.
    const bool vorhanden = besuchePraesenzen(
        *this, false, state, vorlagen,
        [this](OccurrenceSet& menge, const RtIdentifierTemplate& vorlage) {
            if (isOhneSemantik(menge, vorlage)) menge.enablePruning(*daten_);
        },
        [](int p) { return p == 0; }, [](const RtIdentifierTemplate&) {});
    if (!vorhanden) {
        out = 2;
        return out;
    }
    const bool abwesend =
        besuche(state, vorlagen, nullptr, [this](const RtInternalIdentifier& id, const RtIdentifierTemplate&) {
            // The occurrence has to be absent in both tests: one that the plain test calls absent
            // but the USB-aware test does not is passed over.
            return praesenz(id, false) == 1 && praesenz(id, true) == 1;
        });
    out = abwesend ? 1 : 2;
    return out;
}

int& RuntimeController::mehrAlsEinerVorhanden(int& out, const IterationState& state, const Vorlagen& vorlagen) const {
    int anzahl = 0;
    bool gefiltert = false;
    // Walks the templates as one sequence and stops at the second present occurrence, so two from
    // one template count as much as one from each of two. Invalid ones are passed over like absent
    // ones.
    const bool mehrere = besuche(
        state, vorlagen, [this](OccurrenceSet& menge, const RtIdentifierTemplate&) { begrenzeAufDaten(menge, false); },
        [this, &anzahl, &gefiltert](const RtInternalIdentifier& id, const RtIdentifierTemplate& vorlage) {
            if (praesenz(id, false) != 0) return false;
            if (isGefiltert(vorlage)) gefiltert = true;
            return ++anzahl > 1;
        });
    out = mehrere ? (gefiltert ? 1 : 0) : 2;
    return out;
}

// Holds with none or with more than one. None is asked first and gives 1; with exactly one present
// occurrence mehrAlsEinerVorhanden answers 2, and with more its own 0 or 1 is handed on.
int& RuntimeController::nichtGenauEinerVorhanden(int& out, const IterationState& state,
                                                 const Vorlagen& vorlagen) const {
    int keiner = 2;
    if (alleNichtVorhanden(keiner, state, vorlagen) == 1) {
        out = 1;
        return out;
    }
    return mehrAlsEinerVorhanden(out, state, vorlagen);
}

// Gives the key by which values are compared in sets of strings. For a number it is the text of
// the parsed value and not the stored spelling; the flags of the number are dropped.
std::string RuntimeController::vergleichsWert(const RtInternalIdentifier& identifier, bool alsZahl) const {
    if (!alsZahl) return std::string(daten_->getWert(identifier));
    OXARationalNumber zahl(ZAHL_UNDEFINIERT);
    return getZahlWert(zahl, identifier).getWert().toString();
}

int& RuntimeController::werteDoppelt(int& out, const IterationState& state, const Vorlagen& vorlagen) const {
    out = 2;
    if (vorlagen.empty()) return out;
    // The first template decides for the whole list whether values compare as numbers or as texts,
    // so that the keys in the set are all of one kind. front() relies on the empty list having
    // been turned away above.
    const bool alsZahl = isZahlFeld(vorlagen.front().getName(), meta_);
    std::set<std::string> gesehen;
    bool gefiltert = false;
    besuche(
        state, vorlagen, [this](OccurrenceSet& menge, const RtIdentifierTemplate&) { begrenzeAufDaten(menge, false); },
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate& vorlage) {
            // Comes before the presence test, so an absent occurrence of a filtered template is
            // enough to weaken the answer to 1.
            if (isGefiltert(vorlage)) gefiltert = true;
            if (praesenz(id, false) != 0) return false;
            // insert reports false when the key is already there: with the values 5, 7 and 5 the
            // third insert fails and the walk ends.
            if (gesehen.insert(vergleichsWert(id, alsZahl)).second) return false;
            out = gefiltert ? 1 : 0;
            return true;
        });
    return out;
}

int& RuntimeController::zeilenNichtAufsteigend(int& out, const IterationState& state, const Vorlagen& vorlagen) const {
    if (logger_ != nullptr && logger_->isDebugEnabled()) logger_->debug("zeilenNichtAufsteigend");
    out = 2;
    // Index 2 is the row. The condition holds, with 1, when this row has a value and the row
    // before has none, as with row 3 filled and row 2 empty. Row 1 has nothing before it and gives
    // 2.
    const int zeile = state.getIndex(2);
    int vorhanden = 2;
    // A state without a row level has no row before it.
    if (zeile == 1 || state.getIndizes().size() < 3 || mindestensEinerVorhanden(vorhanden, state, vorlagen) == 2) {
        return out;
    }
    IndexVektor indizes = state.getIndizes();
    indizes[2] = zeile - 1;
    const IterationState davor(indizes, "");
    for (const RtIdentifierTemplate& vorlage : vorlagen) {
        const RtInternalIdentifier erstes = vorlage.isRepeatable()
                                                ? OccurrenceSet(vorlage, davor).first()
                                                : ::tamrinrules_37_0::resolveIdentifier(vorlage, davor);
        // A value or an invalid occurrence in the row before ends the check with 2. For a
        // repeatable template just the first occurrence of its set is tested.
        if (praesenz(erstes, true) != 1) return out;
    }
    out = 1;
    return out;
}

namespace {

// The range from the begin to the end date of an occurrence.
DatumBereich zeitraum(const RuntimeController& kontext, const RtInternalIdentifier& id) {
    // Two objects, because each call writes its date into its argument and returns it; with one
    // shared object one date would overwrite the other.
    OXADate anfang(boost::posix_time::ptime(), false, false), ende(anfang);
    return DatumBereich(kontext.getBeginnDatum(anfang, id).getZeitpunkt(),
                        kontext.getEndeDatum(ende, id).getZeitpunkt(), kontext.getLogger());
}

}  // namespace

int& RuntimeController::zeitraeumeUeberschneidenSich(int& out, const IterationState& state,
                                                     const Vorlagen& vorlagen) const {
    out = 2;
    std::vector<DatumBereich> bereiche;
    besucheMengen(
        state, vorlagen,
        [this](OccurrenceSet& menge, const RtIdentifierTemplate&) {
            begrenzeAufDaten(menge, false);
            menge.enablePruning(*daten_);
        },
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate& vorlage) {
            if (praesenz(id, false) != 0) return false;
            const DatumBereich bereich = zeitraum(*this, id);
            // Tested before the range joins the list, so it is compared with the earlier ones and
            // not with itself. While no overlap is found, each pair of ranges is compared once.
            if (bereich.ueberschneidetEinen(bereiche)) {
                out = isGefiltert(vorlage) ? 1 : 0;
                return true;
            }
            bereiche.push_back(bereich);
            return false;
        });
    return out;
}

int& RuntimeController::zeitraumUeberschneidetEinen(int& out, const IterationState& state,
                                                    const RtIdentifierTemplate& erste, const Vorlagen& andere) const {
    out = 2;
    // Of a repeatable first template just the first occurrence takes part. If it is not present,
    // there is no range to compare and the answer stays 2.
    const RtInternalIdentifier erstes = erste.isRepeatable() ? OccurrenceSet(erste, state).first()
                                                             : ::tamrinrules_37_0::resolveIdentifier(erste, state);
    if (praesenz(erstes, false) != 0) return out;
    const DatumBereich bereich = zeitraum(*this, erstes);
    besuche(
        state, andere,
        [this](OccurrenceSet& menge, const RtIdentifierTemplate&) {
            begrenzeAufDaten(menge, false);
            menge.enablePruning(*daten_);
        },
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate& vorlage) {
            if (praesenz(id, false) != 0) return false;
            if (!bereich.ueberschneidet(zeitraum(*this, id))) return false;
            out = isGefiltert(vorlage) ? 1 : 0;
            return true;
        });
    return out;
}

// --- aggregates ---------------------------------------------------------------------------

OXARationalNumber& RuntimeController::aggregat(OXARationalNumber& out, const IterationState& state,
                                               const Vorlagen& vorlagen,
                                               const BedingungsOperatorHelper::Combiner& combiner) const {
    OXARationalNumber akkumulator(0, false, false, false);
    // erster tells the combiner that no value has gone in yet. Otherwise the starting 0 would
    // count as a value, and the minimum of 5 and 3 would come out as 0.
    bool erster = true, offen = false, gefiltert = false;
    for (const RtIdentifierTemplate& vorlage : vorlagen) {
        OccurrenceSet menge(vorlage, state);
        // A lowered sub-area level leaves the result open; if the path was not requested either,
        // the result is undefined and the remaining templates are not read.
        if (menge.clampUsbLevel(*daten_)) {
            offen = true;
            if (!daten_->isPathRequested(menge.getName(), usbIndexMaske_)) {
                out = ZAHL_UNDEFINIERT;
                return out;
            }
        }
        if (begrenzeAufDaten(menge, true)) offen = true;
        if (vorlage.getIterationFilter() != nullptr) gefiltert = true;
        // A sum over every sub-area or instance number visits the occurrences of
        // the data only; each one skipped is absent and leaves the result open,
        // as the walk over every number would.
        if (darfUeberspringen(menge, vorlage, *daten_)) menge.enablePruning(*daten_);
        // Where every occurrence is valid, the walk meets the stored values
        // inside the range in their order and leaves the result open when
        // fewer values than combinations are given; a category reads other
        // texts than the stored ones.
        if (vorlage.getEnumerationCategory().empty() && isListenMenge(*this, menge, vorlage, false)) {
            // gegeben counts values and not visits, since an empty stored text is no value. With 5
            // combinations and 3 values the result is open. The visitor returns false throughout,
            // as an aggregate has to see all of them.
            long long gegeben = 0;
            besucheGespeicherte(*this, menge, vorlage, [&](const SchlichteWerte::Vorkommen& v) {
                if (v.wert->empty()) return false;
                ++gegeben;
                akkumulator = combiner.kombiniere(akkumulator, OXARationalNumber(*v.wert), erster);
                erster = false;
                return false;
            });
            if (gegeben < menge.getAnzahlKombinationen()) offen = true;
            continue;
        }
        long long besucht = 0;
        for (OccurrenceIterator it = menge.iterator(); it.hasNext(); ++besucht) {
            const RtInternalIdentifier id = it.next();
            // One invalid occurrence makes the whole aggregate undefined, whatever has been
            // combined so far.
            if (!isIdentifierGueltig(id, false)) {
                out = ZAHL_UNDEFINIERT;
                return out;
            }
            const std::string_view text = daten_->getWert(id);
            if (text.empty()) {
                offen = true;
                continue;
            }
            akkumulator = combiner.kombiniere(akkumulator, OXARationalNumber(text), erster);
            erster = false;
        }
        // Pruning hides absent occurrences from the loop, so they are noticed here by the
        // difference between combinations and visits.
        if (besucht < menge.getAnzahlKombinationen()) offen = true;
    }
    // A filter outweighs the other cases: the value may then be too small or too large, so both
    // directions stay open even if each visited occurrence had a value.
    if (gefiltert) {
        out = OXARationalNumber(akkumulator.getWert(), false, true, true);
    } else if (!offen) {
        out = akkumulator;
    } else {
        // With no value at all nothing is known about the direction, so both are open; otherwise
        // the combiner says which way a missing value can move the result.
        out = OXARationalNumber(akkumulator.getWert(), false, erster || combiner.fehlendVergroessert(),
                                erster || combiner.fehlendVerkleinert());
    }
    return out;
}

OXARationalNumber& RuntimeController::summe(OXARationalNumber& out, const IterationState& state,
                                            const Vorlagen& vorlagen) const {
    return aggregat(out, state, vorlagen, BedingungsOperatorHelper::SummeCombiner());
}

OXARationalNumber& RuntimeController::maxWert(OXARationalNumber& out, const IterationState& state,
                                              const Vorlagen& vorlagen) const {
    return aggregat(out, state, vorlagen, BedingungsOperatorHelper::MaxWertCombiner());
}

OXARationalNumber& RuntimeController::minWert(OXARationalNumber& out, const IterationState& state,
                                              const Vorlagen& vorlagen) const {
    return aggregat(out, state, vorlagen, BedingungsOperatorHelper::MinWertCombiner());
}

OXARationalNumber& RuntimeController::summeProdukte(OXARationalNumber& out, const IterationState& state,
                                                    const Vorlagen& vorlagen) const {
    out = OXARationalNumber(0, false, false, false);
    if (vorlagen.empty()) return out;
    // Just the first and the last template take part; with a single template both are the same,
    // and each value is multiplied by itself.
    OccurrenceSet erste(vorlagen.front(), state), letzte(vorlagen.back(), state);
    bool offen = begrenzeAufDaten(erste, true);
    if (begrenzeAufDaten(letzte, true)) offen = true;
    if (vorlagen.front().getIterationFilter() != nullptr || vorlagen.back().getIterationFilter() != nullptr) {
        offen = true;
    }
    OXARationalNumber akkumulator(0, false, false, false);
    OccurrenceIterator a = erste.iterator(), b = letzte.iterator();
    // Pairs the occurrences by position and ends with the shorter set: the values 2, 3 and 4, 5
    // give 2 * 4 + 3 * 5 = 23.
    while (a.hasNext() && b.hasNext()) {
        const RtInternalIdentifier x = a.next(), y = b.next();
        if (!isIdentifierGueltig(x, false) || !isIdentifierGueltig(y, false)) {
            out = ZAHL_UNDEFINIERT;
            return out;
        }
        OXARationalNumber wx(ZAHL_UNDEFINIERT), wy(ZAHL_UNDEFINIERT);
        akkumulator = akkumulator + getZahlWertUngeprueft(wx, x) * getZahlWertUngeprueft(wy, y);
    }
    out = offen ? OXARationalNumber(akkumulator.getWert(), akkumulator.isUndefiniert(), true, true) : akkumulator;
    return out;
}

OXARationalNumber& RuntimeController::hoechsteBelegteZeile(OXARationalNumber& out, const IterationState& state,
                                                           const Vorlagen& vorlagen) const {
    out = OXARationalNumber(0, false, false, false);
    if (vorlagen.empty()) return out;
    int belegt = 0, erreichbar = 0;
    bool ungueltig = false;
    for (const RtIdentifierTemplate& vorlage : vorlagen) {
        // Not clamped to the data, because the highest number of the range itself is needed. Rows
        // 1 to 5 with values in 2 and 4 give belegt 4 and erreichbar 5, so the result is 4 and may
        // be greater.
        OccurrenceSet menge(vorlage, state);
        RtInternalIdentifier letztes;
        for (OccurrenceIterator it = menge.iterator(); it.hasNext();) {
            letztes = it.next();
            const int p = praesenz(letztes, false);
            if (p == 2) {
                ungueltig = true;
                break;
            }
            if (p == 0) belegt = std::max(belegt, getLetzterIndex(letztes));
        }
        // The break above leaves just the inner loop; this one ends the walk over the templates,
        // as one invalid occurrence makes the result undefined.
        if (ungueltig) break;
        // Takes the last occurrence visited as the one with the highest index of the set, which
        // relies on an ascending walk.
        erreichbar = std::max(erreichbar, getLetzterIndex(letztes));
    }
    out = ungueltig ? ZAHL_UNDEFINIERT : OXARationalNumber(belegt, false, belegt < erreichbar, false);
    return out;
}

// --- counts -----------------------------------------------------------------------------------

bool RuntimeController::zaehle(
    const IterationState& state, const Vorlagen& vorlagen,
    const std::function<void(const RtInternalIdentifier&, const RtIdentifierTemplate&)>& zaehler, long long& gesamt,
    bool& gefiltert) const {
    const bool nichtEindeutig = !feldnamenEindeutig_;
    std::vector<OccurrenceSet> mengen;
    mengen.reserve(vorlagen.size());
    // This loop checks and prepares the sets before an occurrence is counted, so a set that cannot
    // be counted ends the method before the callback has run.
    for (const RtIdentifierTemplate& vorlage : vorlagen) {
        mengen.emplace_back(vorlage, state);
        OccurrenceSet& menge = mengen.back();
        if (menge.isUsbBereich() && daten_->isPartialUsb()) return false;
        if (usbIndexMaske_.isAktiv() && menge.isRelevantOrSemanticSource(*daten_, nichtEindeutig)) return false;
        // Taken before the clamp, so that combinations beyond the data are included; callers
        // compare it with their count to see whether values are missing. Clamping first would hide
        // those.
        gesamt += menge.getAnzahlKombinationen();
        begrenzeAufDaten(menge, true);
        menge.enablePruning(*daten_);
        if (vorlage.getIterationFilter() != nullptr) gefiltert = true;
    }
    for (std::size_t i = 0; i < mengen.size(); ++i) {
        for (OccurrenceIterator it = mengen[i].iterator(); it.hasNext();) {
            const RtInternalIdentifier id = it.next();
            int p = praesenz(id, false);
            // An absent occurrence is tested again in USB mode, which may give another answer. If
            // that is 2, the count fails instead of treating the occurrence as empty.
            if (p == 1) p = praesenz(id, true);
            // The callback may have run already at this point, so callers discard their counters
            // when they see false.
            if (p == 2) return false;
            if (p == 0) zaehler(id, vorlagen[i]);
        }
    }
    return true;
}

OXARationalNumber& RuntimeController::anzahlVorhanden(OXARationalNumber& out, const IterationState& state,
                                                      const Vorlagen& vorlagen) const {
    out = OXARationalNumber(0, false, false, false);
    if (vorlagen.empty()) return out;
    long long gesamt = 0, anzahl = 0;
    bool gefiltert = false;
    if (!zaehle(
            state, vorlagen, [&anzahl](const RtInternalIdentifier&, const RtIdentifierTemplate&) { ++anzahl; }, gesamt,
            gefiltert)) {
        out = ZAHL_UNDEFINIERT;
        return out;
    }
    const RationalNumber wert(static_cast<std::int64_t>(anzahl));
    // 3 present of 5 combinations give a 3 that may be greater but not smaller. A filter opens
    // both directions.
    out =
        gefiltert ? OXARationalNumber(wert, false, true, true) : OXARationalNumber(wert, false, anzahl < gesamt, false);
    return out;
}

// Compares the stored text exactly, unlike the overload for numbers, which compares parsed values.
OXARationalNumber& RuntimeController::anzahlWert(OXARationalNumber& out, const IterationState& state,
                                                 const std::string& wert, const Vorlagen& vorlagen) const {
    out = OXARationalNumber(0, false, false, false);
    if (vorlagen.empty()) return out;
    long long gesamt = 0, vorhanden = 0, gleich = 0;
    bool gefiltert = false, gefiltertGleich = false;
    const bool bestimmt = zaehle(
        state, vorlagen,
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate& vorlage) {
            ++vorhanden;
            if (daten_->getWert(id) != wert) return;
            ++gleich;
            if (vorlage.getIterationFilter() != nullptr) gefiltertGleich = true;
        },
        gesamt, gefiltert);
    if (!bestimmt) {
        out = ZAHL_UNDEFINIERT;
        return out;
    }
    const RationalNumber anzahl(static_cast<std::int64_t>(gleich));
    // An absent or filtered occurrence could still turn out equal, so the count may be greater. It
    // may be smaller just when one of the equal ones came from a filtered template. 4 present of 5
    // with 2 equal and no filter give 2, perhaps greater.
    out = OXARationalNumber(anzahl, false, vorhanden < gesamt || gefiltert, gefiltertGleich);
    return out;
}

OXARationalNumber& RuntimeController::anzahlWert(OXARationalNumber& out, const IterationState& state,
                                                 const OXARationalNumber& wert, const Vorlagen& vorlagen) const {
    out = OXARationalNumber(0, false, false, false);
    if (vorlagen.empty()) return out;
    long long gesamt = 0, vorhanden = 0, gleich = 0;
    bool gefiltert = false, gefiltertGleich = false;
    const bool bestimmt = zaehle(
        state, vorlagen,
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate& vorlage) {
            ++vorhanden;
            OXARationalNumber zahl(ZAHL_UNDEFINIERT);
            if (!(getZahlWert(zahl, id) == wert)) return;
            ++gleich;
            if (vorlage.getIterationFilter() != nullptr) gefiltertGleich = true;
        },
        gesamt, gefiltert);
    if (!bestimmt) {
        out = ZAHL_UNDEFINIERT;
        return out;
    }
    const RationalNumber anzahl(static_cast<std::int64_t>(gleich));
    out = OXARationalNumber(anzahl, false, vorhanden < gesamt || gefiltert, gefiltertGleich);
    return out;
}

OXARationalNumber& RuntimeController::anzahlVorhandenMuster(OXARationalNumber& out, const IterationState& state,
                                                            const std::vector<RtIdentifierPattern>& muster) const {
    const IndexVektor& ebenen = state.getIndizes();
    // Level 0 is handed over separately, so the indices 1, 4, 2 become 4, 2 here and 1 as the
    // second argument of instantiate. The empty case is taken out because begin() + 1 would lie
    // past the end.
    const std::vector<int> indizes =
        ebenen.empty() ? std::vector<int>() : std::vector<int>(ebenen.begin() + 1, ebenen.end());
    int anzahl = 0;
    for (const RtIdentifierPattern& m : muster) {
        if (praesenz(m.instantiate(indizes, state.getIndex(0)), false) == 0) ++anzahl;
    }
    out = OXARationalNumber(anzahl, false, false, false);
    return out;
}

// --- conditions over values ----------------------------------------------------------------------

namespace {

// The present values of a list and whether the list is complete: no absent
// or invalid occurrence, no filter, no range beyond the data.
struct Werteliste {
    std::set<std::string> werte;
    // Weakens the answer from 0 to 1, as a value not found might be among the missing ones;
    // ungueltig instead ends the condition with 2.
    bool unvollstaendig = false;
    bool ungueltig = false;
};

}  // namespace

int& RuntimeController::einWertInWerten(int& out, const IterationState& state, const Vorlagen& vorlagen,
                                        const Vorlagen& andere) const {
    out = 2;
    if (vorlagen.empty()) return out;
    const bool alsZahl = isZahlFeld(vorlagen.front().getName(), meta_);
    // The result of the clamp is not needed: values beyond the data could add matches but cannot
    // undo one that was found.
    const Vorbereitung begrenze = [this](OccurrenceSet& menge, const RtIdentifierTemplate&) {
        begrenzeAufDaten(menge, true);
    };
    std::set<std::string> werte;
    besuche(state, andere, begrenze, [&](const RtInternalIdentifier& id, const RtIdentifierTemplate&) {
        if (praesenz(id, false) == 0) werte.insert(vergleichsWert(id, alsZahl));
        return false;
    });
    const bool andereGefiltert = einerGefiltert(andere);
    // Holds at the first present value that is also in the other list. A filter on either side
    // lowers the answer to 1; on the other side one filtered template is enough, even if the match
    // came from a plain one.
    besuche(state, vorlagen, begrenze, [&](const RtInternalIdentifier& id, const RtIdentifierTemplate& vorlage) {
        if (praesenz(id, false) != 0 || werte.count(vergleichsWert(id, alsZahl)) == 0) return false;
        out = (isGefiltert(vorlage) || andereGefiltert) ? 1 : 0;
        return true;
    });
    return out;
}

// Holds as soon as one present value of vorlagen is missing from andere. With the values A and B
// against a list of just A, B decides; against a list of A and B the answer is 2.
int& RuntimeController::keinWertInWerten(int& out, const IterationState& state, const Vorlagen& vorlagen,
                                         const Vorlagen& andere) const {
    out = 2;
    if (vorlagen.empty()) return out;
    const bool alsZahl = isZahlFeld(vorlagen.front().getName(), meta_);
    Werteliste liste;
    liste.unvollstaendig = einerGefiltert(andere);
    besuche(
        state, andere,
        [this, &liste](OccurrenceSet& menge, const RtIdentifierTemplate&) {
            if (begrenzeAufDaten(menge, true)) liste.unvollstaendig = true;
        },
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate&) {
            const int p = praesenz(id, false);
            // An invalid occurrence could hold the value sought, so its absence cannot be
            // established and the answer stays 2.
            if (p == 2) {
                liste.ungueltig = true;
                return true;
            }
            if (p == 1) liste.unvollstaendig = true;
            if (p == 0) liste.werte.insert(vergleichsWert(id, alsZahl));
            return false;
        });
    if (liste.ungueltig) return out;
    bool vorhanden = false;
    besuche(
        state, vorlagen, [this](OccurrenceSet& menge, const RtIdentifierTemplate&) { begrenzeAufDaten(menge, true); },
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate& vorlage) {
            if (praesenz(id, false) != 0) return false;
            vorhanden = true;
            if (liste.werte.count(vergleichsWert(id, alsZahl)) != 0) return false;
            out = (isGefiltert(vorlage) || liste.unvollstaendig) ? 1 : 0;
            return true;
        });
    if (!vorhanden) out = 2;
    return out;
}

int& RuntimeController::alleWerteInWerten(int& out, const IterationState& state, const Vorlagen& vorlagen,
                                          const Vorlagen& andere) const {
    out = 2;
    const bool alsZahl = !vorlagen.empty() && isZahlFeld(vorlagen.front().getName(), meta_);
    // Both walks change this through the captured reference: an absent occurrence, a lowered bound
    // or a filter on either side turns the answer of a met condition into 1.
    bool unvollstaendig = einerGefiltert(vorlagen) || einerGefiltert(andere);
    const Vorbereitung begrenze = [this, &unvollstaendig](OccurrenceSet& menge, const RtIdentifierTemplate&) {
        if (begrenzeAufDaten(menge, true)) unvollstaendig = true;
    };
    std::set<std::string> werte;
    const bool andereUngueltig =
        besuche(state, andere, begrenze, [&](const RtInternalIdentifier& id, const RtIdentifierTemplate&) {
            const int p = praesenz(id, false);
            if (p == 1) unvollstaendig = true;
            if (p == 0) werte.insert(vergleichsWert(id, alsZahl));
            return p == 2;
        });
    if (andereUngueltig) return out;
    const bool verletzt =
        besuche(state, vorlagen, begrenze, [&](const RtInternalIdentifier& id, const RtIdentifierTemplate&) {
            const int p = praesenz(id, false);
            if (p == 1) unvollstaendig = true;
            // Stops at the first value not in the other list and at an invalid occurrence. Absent
            // ones do not violate the condition, and with an empty vorlagen it holds as well.
            return p == 2 || (p == 0 && werte.count(vergleichsWert(id, alsZahl)) == 0);
        });
    if (!verletzt) out = unvollstaendig ? 1 : 0;
    return out;
}

int& RuntimeController::istGueltigNachTyp(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                                          const std::string& typname) const {
    const RtInternalIdentifier id = ::tamrinrules_37_0::resolveIdentifier(vorlage, state);
    out = 2;
    // An occurrence that is not present gives 2 here and in istUngueltigNachTyp, so for it the two
    // are not opposites.
    if (praesenz(id, false) != 0) return out;
    const FormatDefinitionVordefiniert typ(-1, -1, typname);
    if (typ.checkWert(std::string(daten_->getWert(id)), validierungsModus_->getDefdatenSteuernummer()) == 0) out = 0;
    return out;
}

int& RuntimeController::istUngueltigNachTyp(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                                            const std::string& typname) const {
    const RtInternalIdentifier id = ::tamrinrules_37_0::resolveIdentifier(vorlage, state);
    out = 2;
    if (praesenz(id, false) != 0) return out;
    const FormatDefinitionVordefiniert typ(-1, -1, typname);
    if (typ.checkWert(std::string(daten_->getWert(id)), validierungsModus_->getDefdatenSteuernummer()) != 0) out = 0;
    return out;
}

int& RuntimeController::praefixUngleich(int& out, const IterationState& state, const Vorlagen& vorlagen) const {
    std::vector<std::string> werte;
    besuche(
        state, vorlagen, [this](OccurrenceSet& menge, const RtIdentifierTemplate&) { begrenzeAufDaten(menge, true); },
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate&) {
            if (praesenz(id, false) == 0) werte.emplace_back(daten_->getWert(id));
            return werte.size() == 2;
        });
    // Compares the whole second value with the first four characters of the first: 12345678 and
    // 1234 agree and give 2, 12345678 and 1235 give 0. Fewer than two present values give 2.
    out = (werte.size() == 2 && werte[1] != ersteZeichen(werte[0], 4, meta_->isEncodingUTF8())) ? 0 : 2;
    return out;
}

int& RuntimeController::zeilenFortlaufend(int& out, const IterationState& state, const Vorlagen& vorlagen) const {
    std::set<int> zeilen;
    const bool ungueltig = besuche(
        state, vorlagen, [this](OccurrenceSet& menge, const RtIdentifierTemplate&) { begrenzeAufDaten(menge, true); },
        [&](const RtInternalIdentifier& id, const RtIdentifierTemplate&) {
            const int p = praesenz(id, false);
            if (p == 0) zeilen.insert(getLetzterIndex(id));
            return p == 2;
        });
    // The set is sorted and free of duplicates, so starting at 1 and ending at its own size means
    // no gap: 1, 2, 3 has size 3 and last row 3, while 1, 3 has size 2 and last row 3. The
    // emptiness test comes first because begin and rbegin of an empty set must not be read.
    const bool fortlaufend =
        !zeilen.empty() && *zeilen.begin() == 1 && *zeilen.rbegin() == static_cast<int>(zeilen.size());
    out = (!ungueltig && fortlaufend) ? 1 : 2;
    return out;
}

int& RuntimeController::zeileDoppelt(int& out, const IterationState& state, const Vorlagen& vorlagen,
                                     const std::vector<int>& ebenen, ZeileDoppeltCache& cache) const {
    // Built once by the first call and then just looked up. Levels not listed in ebenen keep the
    // index of that first state, so one cache serves calls with the same templates, levels, data
    // and fixed indices.
    if (!cache.aufgebaut) {
        cache.aufgebaut = true;
        IndexVektor unten = state.getIndizes(), oben = state.getIndizes();
        const int letzte = static_cast<int>(unten.size()) - 1;
        for (int ebene : ebenen) {
            // The last level is widened below in any case, and a number outside the state's levels
            // would index past the vectors.
            if (ebene < 0 || ebene >= letzte) continue;
            unten[ebene] = 1;
            oben[ebene] = daten_->getMaxOfLevel(ebene);
        }
        if (letzte >= 0) {
            unten[letzte] = 1;
            oben[letzte] = daten_->getMaxOfLastLevel();
        }
        std::vector<bool> alsZahl;
        for (const RtIdentifierTemplate& vorlage : vorlagen) alsZahl.push_back(isZahlFeld(vorlage.getName(), meta_));
        // One row: per template whether a value is present, and the value.
        using Zeile = std::vector<std::pair<bool, std::string>>;
        std::vector<std::pair<std::vector<int>, Zeile>> gelesen;
        // With the state 1, 2, 5, level 1 listed, a maximum of 3 there and of 10 on the last
        // level, the range runs from 1, 1, 1 to 1, 3, 10 and has 30 rows.
        const IndexRange range(unten, oben);
        IterationState kombination;
        for (IndexRangeIterator it = range.iterator(); it.hasNext();) {
            it.next(kombination);
            Zeile zeile;
            for (std::size_t i = 0; i < vorlagen.size(); ++i) {
                const RtInternalIdentifier id = ::tamrinrules_37_0::resolveIdentifier(vorlagen[i], kombination);
                const bool vorhanden = praesenz(id, false) == 0;
                zeile.emplace_back(vorhanden, vorhanden ? vergleichsWert(id, alsZahl[i]) : std::string());
            }
            // Compares the row with those read before it, so each pair is looked at once; the
            // effort grows with the square of the number of rows.
            for (const auto& frueher : gelesen) {
                bool verschieden = false, einerVorhanden = false, beideFehlen = false;
                for (std::size_t i = 0; i < zeile.size() && !verschieden; ++i) {
                    const auto& a = zeile[i];
                    const auto& b = frueher.second[i];
                    if (a.first != b.first || (a.first && a.second != b.second)) verschieden = true;
                    if (a.first) einerVorhanden = true;
                    if (!a.first && !b.first) beideFehlen = true;
                }
                // Rows in which no template has a value do not count as duplicates of each other.
                if (verschieden || !einerVorhanden) continue;
                // A column empty in both rows weakens the match: two rows with A in the first
                // column and nothing in the second go into teilweiseGleich and later give 1.
                std::set<std::vector<int>>& ziel = beideFehlen ? cache.teilweiseGleich : cache.gleich;
                // Both rows of the pair are entered, so the answer is the same whichever of them
                // is asked about.
                ziel.insert(kombination.getIndizes().alsVector());
                ziel.insert(frueher.first);
            }
            gelesen.emplace_back(kombination.getIndizes().alsVector(), zeile);
        }
    }
    const std::vector<int> zeile = state.getIndizes().alsVector();
    // Equal rows with each column filled give 0, equal rows with shared gaps 1, and the rest 2,
    // including a row outside the range that was read.
    out = cache.gleich.count(zeile) != 0 ? 0 : (cache.teilweiseGleich.count(zeile) != 0 ? 1 : 2);
    return out;
}

}  // namespace tamrinrules_37_0

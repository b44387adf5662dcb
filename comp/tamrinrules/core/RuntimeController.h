#pragma once

// RuntimeController: the rule context as every generated rule sees it. A rule
// reads field values through it and evaluates its conditions with its
// operators in three values:
//   0  fulfilled
//   1  fulfilled only as far as missing values allow (a missing value, once
//      supplied, could change the outcome)
//   2  not fulfilled, or not evaluable (an occurrence whose value failed the
//      formal check, an undefined number)
// The rules test a result for 2 only.
//
// Every operator writes its result into the first argument, which the caller
// provides, and returns a reference to it, so that generated code can write
//   int r; if (kontext.alleVorhanden(r, state, vorlagen) == 2) ...
//
// Reading a value: a template is resolved at the iteration state into an
// occurrence. An occurrence that the data store does not accept (its value
// failed the formal check, a preliminary rule reported it, or a partial
// validation left it out) reads as undefined (STRING_UNDEFINIERT,
// ZAHL_UNDEFINIERT); a valid occurrence without value reads as missing
// (STRING_FEHLEND, ZAHL_NULL_OFFEN: 0 that may be larger or smaller).
//
// Dates (OXADate) carry the same two flags; arithmetic on open values keeps
// them open, and a date that cannot be built or read is not-a-date-time:
//   plusMonate(31.01.2018, 1)   -> 28.02.2018
//   plusMonate(28.02.2018, 1)   -> 28.03.2018 (the day is kept)
//   plusJahre(28.02.2015, 1)    -> 29.02.2016 (the last day of a month stays the last)
//   differenzJahre(28.02.2015, 28.02.2016) -> 1
//   plusJahre(01.01.9999, 1)    -> not-a-date-time, undefined
//
// The subclass (the rule context of a run) reports findings and the rules
// that are not evaluated (regelNichtAusgewertet). The context owns none of
// the objects it points to; they live as long as the run. Operators only
// read. Single-threaded, like the run it belongs to.
//
// Throws: failures caused by data are std::runtime_error subclasses with
// German texts (an unknown comparison code "Fehlerhafte Codeerzeugung: ...",
// a number that has no integer part "In Class RationalNumber. ...", a
// negative number of decimal places); resolving a repeatable template as one
// occurrence raises std::invalid_argument. Open, missing and undefined values
// never raise; they turn into flags and into the result 2.

#include <boost/date_time/posix_time/ptime.hpp>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tamrinrules/base/OXARationalNumber.h"
#include "tamrinrules/base/OXAString.h"
#include "tamrinrules/base/RtIdentifierPattern.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/base/Vergleichsoperator.h"
#include "tamrinrules/core/BedingungsOperatorHelper.h"
#include "tamrinrules/core/OXADate.h"
#include "tamrinrules/core/RtIdentifierTemplate.h"
#include "tamrinrules/core/SchlichteWerte.h"

namespace tamrinrules_37_0 {

class IMetaDataValidierung;
class OccurrenceSet;
class RuntimeDataStore;
class ValidationLogger;

// What zeileDoppelt learns about the rows of a rule on its first call; the
// rule keeps it for its further calls and drops it with the rule.
struct ZeileDoppeltCache {
    bool aufgebaut = false;
    // Index vectors of the rows equal to another row in every position, and
    // of those equal where both have values.
    std::set<std::vector<int>> gleich;
    std::set<std::vector<int>> teilweiseGleich;
};

class RuntimeController {
public:
    RuntimeController(IErgebnis* ergebnis, RuntimeDataStore* daten, ValidationLogger* logger,
                      const ValidierungsModus* validierungsModus, IMetaDataValidierung* meta);
    RuntimeController(const RuntimeController&) = delete;
    RuntimeController& operator=(const RuntimeController&) = delete;
    virtual ~RuntimeController();

    // Reports that the current rule is not evaluated, and why.
    virtual void regelNichtAusgewertet(const std::string& grund) = 0;

    RuntimeDataStore* getRuntimeDataStore() const { return daten_; }
    ValidationLogger* getLogger() const { return logger_; }
    const IndexMaske& getUsbIndexMaske() const { return usbIndexMaske_; }

    // The mask of a partial rules phase: one position more than the largest
    // index count (+1 for a field not unique by name, at least 2) of the
    // occurrences the partial validation selected, every position set.
    void initUsbIndexMaske(IndexMaske& maske) const;

    // --- resolving and validity ----------------------------------------------
    // The occurrence of a non-repeatable template at the state; a repeatable
    // one raises std::invalid_argument.
    RtInternalIdentifier& resolveIdentifier(RtInternalIdentifier& out, const IterationState& state,
                                            const RtIdentifierTemplate& vorlage) const;
    // The data store's validity test; usbModus also applies the group test of
    // data kinds whose field names are not unique.
    bool isIdentifierGueltig(const RtInternalIdentifier& identifier, bool usbModus) const;
    // 0 present, 1 absent, 2 not valid.
    int praesenz(const RtInternalIdentifier& identifier, bool usbModus) const;
    // The same for the occurrence of a non-repeatable template at the state.
    // A run without marks and without partial phase answers for a plain
    // occurrence straight from the store's values table, without building the
    // identifier; every other probe resolves and asks as above.
    int praesenz(const IterationState& state, const RtIdentifierTemplate& vorlage, bool usbModus) const;
    // Whether the combinations of a repeatable template's set may be probed
    // with praesenzBei: the run allows direct answers (as above) and the set
    // has no semantic level, no semantic-index template of a kind and no level
    // whose interval holds the semantic marker.
    bool isSchnelleMenge(const OccurrenceSet& menge, const RtIdentifierTemplate& vorlage, bool usbModus) const;
    // The presence of the occurrence of the template's field at a combination
    // of such a set (entry 0 the USB number, then the indices).
    int praesenzBei(const IterationState& kombination, const RtIdentifierTemplate& vorlage) const;
    // The stored occurrences of the template's field with `anzahl` indices, in
    // walk order, for the walks over such a set: beside `gespeichert` the one
    // lookup of plain occurrences in the store.
    SchlichteWerte::Liste gespeicherte(const RtIdentifierTemplate& vorlage, std::size_t anzahl) const;
    // Whether the plain presence test of a plain occurrence is answered from
    // the store's values table at this moment (switched on, no marks, no
    // partial phase): the occurrence is present exactly when the table holds it.
    bool antwortetSchlicht() const { return schnelleAntworten(false); }

    // --- values ----------------------------------------------------------------
    OXAString& getStringWert(OXAString& out, const RtInternalIdentifier& identifier) const;
    OXAString& getStringWert(OXAString& out, const IterationState& state, const RtIdentifierTemplate& vorlage) const;
    // The text read as a number literal; missing 0 open both ways, undefined 0 undefined.
    OXARationalNumber& getZahlWert(OXARationalNumber& out, const RtInternalIdentifier& identifier) const;
    OXARationalNumber& getZahlWert(OXARationalNumber& out, const IterationState& state,
                                   const RtIdentifierTemplate& vorlage) const;
    // Along the pattern of the field's date format (a partly known date is
    // completed to its first day, a pattern without year takes the completion
    // year); not-a-date-time without flags for a field without date format or
    // a text that does not parse.
    OXADate& getDatumWert(OXADate& out, const RtInternalIdentifier& identifier) const;
    OXADate& getDatumWert(OXADate& out, const IterationState& state, const RtIdentifierTemplate& vorlage) const;
    // The stored text of a valid occurrence, else the empty text.
    std::string& getRohwert(std::string& out, const RtInternalIdentifier& identifier) const;
    std::string& getRohwert(std::string& out, const IterationState& state, const RtIdentifierTemplate& vorlage) const;
    // The stored text as a number without the validity test; empty: 0 open both ways.
    OXARationalNumber& getZahlWertUngeprueft(OXARationalNumber& out, const RtInternalIdentifier& identifier) const;
    OXARationalNumber& getZahlWertUngeprueft(OXARationalNumber& out, const IterationState& state,
                                             const RtIdentifierTemplate& vorlage) const;
    // Characters [von, bis) (UTF-8 characters when the data kind's texts are
    // UTF-8, else bytes) with the value's flags; the empty text when the value
    // is shorter than bis or the bounds are not 0 <= von <= bis.
    OXAString& getTeilstring(OXAString& out, const RtInternalIdentifier& identifier, int von, int bis) const;
    OXAString& getTeilstring(OXAString& out, const IterationState& state, const RtIdentifierTemplate& vorlage, int von,
                             int bis) const;
    // That part as a number when it holds only digits (the empty part
    // included), else 0; undefined as the value, may be larger when missing.
    OXARationalNumber& teilstringAlsZahl(OXARationalNumber& out, const RtInternalIdentifier& identifier, int von,
                                         int bis) const;
    OXARationalNumber& teilstringAlsZahl(OXARationalNumber& out, const IterationState& state,
                                         const RtIdentifierTemplate& vorlage, int von, int bis) const;
    // The number of characters; undefined as the value, may be larger when missing.
    OXARationalNumber& getTextLaenge(OXARationalNumber& out, const RtInternalIdentifier& identifier) const;
    OXARationalNumber& getTextLaenge(OXARationalNumber& out, const IterationState& state,
                                     const RtIdentifierTemplate& vorlage) const;
    // The first index of a present occurrence, else ZAHL_UNDEFINIERT.
    OXARationalNumber& getErsterIndex(OXARationalNumber& out, const RtInternalIdentifier& identifier) const;
    // The field's number through abs, abrunden, aufrunden and runden.
    OXARationalNumber& getBetrag(OXARationalNumber& out, const RtInternalIdentifier& identifier) const;
    OXARationalNumber& getBetrag(OXARationalNumber& out, const IterationState& state,
                                 const RtIdentifierTemplate& vorlage) const;
    OXARationalNumber& getAbgerundet(OXARationalNumber& out, const RtInternalIdentifier& identifier, int k) const;
    OXARationalNumber& getAbgerundet(OXARationalNumber& out, const IterationState& state,
                                     const RtIdentifierTemplate& vorlage, int k) const;
    OXARationalNumber& getAufgerundet(OXARationalNumber& out, const RtInternalIdentifier& identifier, int k) const;
    OXARationalNumber& getAufgerundet(OXARationalNumber& out, const IterationState& state,
                                      const RtIdentifierTemplate& vorlage, int k) const;
    OXARationalNumber& getGerundet(OXARationalNumber& out, const RtInternalIdentifier& identifier, int k) const;
    OXARationalNumber& getGerundet(OXARationalNumber& out, const IterationState& state,
                                   const RtIdentifierTemplate& vorlage, int k) const;

    // --- counts of the data ------------------------------------------------------
    // The highest row count of multi-row fields.
    int getMaxZeile() const;
    // The highest index recorded at an index level (0: the form instance); 1
    // for a level beyond those recorded.
    int getMaxIndex(int ebene) const;
    // The instances of a form under a sub-area number, may be larger;
    // ZAHL_UNDEFINIERT while the index mask of a partial phase is active.
    OXARationalNumber& anzahlInstanzen(OXARationalNumber& out, const std::string& container, long usb) const;
    // The number of sub-areas, may be larger; ZAHL_UNDEFINIERT while the mask is active.
    OXARationalNumber& anzahlUsb(OXARationalNumber& out) const;

    // False (and the rule reported as not evaluated) when the sub-area index
    // fields of the data are incomplete or contradictory.
    bool pruefeUsbIndexFelder();

    // The logger's clock (not-a-date-time unless tracing) and its counted
    // duration line; the dispatchers time each rule with them.
    boost::posix_time::ptime now() const;
    void logRegelDauer(const std::string& label, int anzahl, const boost::posix_time::ptime& seit) const;

    // --- presence conditions over template lists ------------------------------
    // A non-repeatable template stands for its one occurrence at the state, a
    // repeatable one for every occurrence of its intervals, in the order of
    // its index range. "Present" means valid with a value, "absent" valid
    // without one; an invalid occurrence is neither. A result 0 becomes 1
    // where a repeatable template with an iteration filter decided it.
    //
    // 0 when every occurrence is present (an empty list included), else 2.
    int& alleVorhanden(int& out, const IterationState& state, const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 1 when every occurrence up to the data's highest indices is absent in
    // the sub-area-aware test (an empty list included), else 2.
    int& alleNichtVorhanden(int& out, const IterationState& state,
                            const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 0 as soon as one occurrence is present, else 2.
    int& mindestensEinerVorhanden(int& out, const IterationState& state,
                                  const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 1 as soon as one occurrence is absent in the sub-area-aware test, else 2.
    int& mindestensEinerNichtVorhanden(int& out, const IterationState& state,
                                       const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 1 when among the valid occurrences some are present and some absent, else 2.
    int& nichtGemeinsamVorhanden(int& out, const IterationState& state,
                                 const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 0 as soon as a second present occurrence is counted, else 2.
    int& mehrAlsEinerVorhanden(int& out, const IterationState& state,
                               const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 1 when alleNichtVorhanden gives 1, else mehrAlsEinerVorhanden.
    int& nichtGenauEinerVorhanden(int& out, const IterationState& state,
                                  const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 0 as soon as a present value repeats one seen before (numbers compared
    // as numbers when the first template names a number field), else 2.
    int& werteDoppelt(int& out, const IterationState& state, const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 1 when a row (the state's index 2) is filled while every template is
    // absent in the row before it; 2 for row 1 and otherwise.
    int& zeilenNichtAufsteigend(int& out, const IterationState& state,
                                const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 0 as soon as the date range of a present occurrence overlaps one seen
    // before, else 2. A range that is not two real dates raises std::runtime_error.
    int& zeitraeumeUeberschneidenSich(int& out, const IterationState& state,
                                      const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 0 when the range of the first template's first occurrence (which must
    // be present) overlaps the range of a present occurrence of the others.
    int& zeitraumUeberschneidetEinen(int& out, const IterationState& state, const RtIdentifierTemplate& erste,
                                     const std::vector<RtIdentifierTemplate>& andere) const;
    // Lowers the bounds of a set to the data's highest numbers: with usbModus
    // the levels the index mask keeps; otherwise the sub-area level to the
    // highest sub-area of the field's form, the further levels to the highest
    // indices and (for a field) the last level to the highest row. Returns
    // whether a bound changed.
    bool begrenzeAufDaten(OccurrenceSet& menge, bool usbModus) const;

    // --- aggregates and counts over template lists ----------------------------
    // Over every occurrence up to the data's highest numbers: an invalid one
    // gives ZAHL_UNDEFINIERT; a missing value, or a range that reached beyond
    // the data, opens the result (a sum both ways, a maximum upward, a
    // minimum downward; all missing: 0 open both ways).
    OXARationalNumber& summe(OXARationalNumber& out, const IterationState& state,
                             const std::vector<RtIdentifierTemplate>& vorlagen) const;
    OXARationalNumber& maxWert(OXARationalNumber& out, const IterationState& state,
                               const std::vector<RtIdentifierTemplate>& vorlagen) const;
    OXARationalNumber& minWert(OXARationalNumber& out, const IterationState& state,
                               const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // The sum of the products of the first and the last template's
    // occurrences taken in step.
    OXARationalNumber& summeProdukte(OXARationalNumber& out, const IterationState& state,
                                     const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // The highest last index of a present occurrence; may be larger when the
    // templates reach further.
    OXARationalNumber& hoechsteBelegteZeile(OXARationalNumber& out, const IterationState& state,
                                            const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // The number of present occurrences; may be larger when some are absent.
    OXARationalNumber& anzahlVorhanden(OXARationalNumber& out, const IterationState& state,
                                       const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // The number of present occurrences whose stored text / number equals the value.
    OXARationalNumber& anzahlWert(OXARationalNumber& out, const IterationState& state, const std::string& wert,
                                  const std::vector<RtIdentifierTemplate>& vorlagen) const;
    OXARationalNumber& anzahlWert(OXARationalNumber& out, const IterationState& state, const OXARationalNumber& wert,
                                  const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // The number of present occurrences among the patterns instantiated at the state.
    OXARationalNumber& anzahlVorhandenMuster(OXARationalNumber& out, const IterationState& state,
                                             const std::vector<RtIdentifierPattern>& muster) const;

    // --- further conditions over values of template lists -----------------------
    // 0 when a present value of the templates is among the present values of
    // the others, else 2.
    int& einWertInWerten(int& out, const IterationState& state, const std::vector<RtIdentifierTemplate>& vorlagen,
                         const std::vector<RtIdentifierTemplate>& andere) const;
    // 0 (1 when the others are incomplete) when a present value of the
    // templates is not among the others; 2 without a present value, for an
    // invalid occurrence of the others and when every value is among them.
    int& keinWertInWerten(int& out, const IterationState& state, const std::vector<RtIdentifierTemplate>& vorlagen,
                          const std::vector<RtIdentifierTemplate>& andere) const;
    // 0 (1 when anything is incomplete) when every present value of the
    // templates is among the others; 2 for an invalid occurrence or a value
    // that is not among them.
    int& alleWerteInWerten(int& out, const IterationState& state, const std::vector<RtIdentifierTemplate>& vorlagen,
                           const std::vector<RtIdentifierTemplate>& andere) const;
    // 0 when the present value passes / fails the check of the predefined
    // field type; else 2. An unknown type name raises std::runtime_error.
    int& istGueltigNachTyp(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                           const std::string& typname) const;
    int& istUngueltigNachTyp(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                             const std::string& typname) const;
    // 0 when two values are present and the second differs from the first
    // four characters of the first; else 2.
    int& praefixUngleich(int& out, const IterationState& state,
                         const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // 1 when the last indices of the present occurrences are exactly 1..n;
    // else 2 (also without a present one and for an invalid one).
    int& zeilenFortlaufend(int& out, const IterationState& state,
                           const std::vector<RtIdentifierTemplate>& vorlagen) const;
    // Whether the values of the state's row equal those of another row of the
    // templates (the levels in ebenen and the last level running over the
    // data): 0 equal in every position, 1 equal where both have values, else
    // 2. The rows are compared once per rule, into the cache.
    int& zeileDoppelt(int& out, const IterationState& state, const std::vector<RtIdentifierTemplate>& vorlagen,
                      const std::vector<int>& ebenen, ZeileDoppeltCache& cache) const;

    // --- comparisons -------------------------------------------------------------
    // vergleicheZahlen: 2 for an invalid or undefined operand; 1 where an open
    // flag could reverse a true comparison.
    int& vergleiche(int& out, const Vergleichsoperator& op, const OXARationalNumber& a,
                    const OXARationalNumber& b) const;
    // Texts: 2 for a missing or undefined value or an empty text; only the
    // codes 1 and 3 are comparisons, the others raise.
    int& vergleicheString(int& out, const Vergleichsoperator& op, const OXAString& wert, const std::string& text) const;
    int& vergleicheString(int& out, const Vergleichsoperator& op, const std::string& text, const OXAString& wert) const;
    int& vergleicheString(int& out, const Vergleichsoperator& op, const OXAString& a, const OXAString& b) const;
    int& vergleicheTexteBedingung(int& out, const Vergleichsoperator& op, const std::string& a,
                                  const std::string& b) const;
    // The whole text matches the regular expression (UTF-8 mode for UTF-8
    // data): 0, else 2; code 12 inverts the test. An empty text gives 2. A
    // pattern that does not compile raises std::runtime_error.
    int& passtZuMuster(int& out, const Vergleichsoperator& op, const OXAString& wert, const std::string& muster) const;

    // --- rounding and sign ---------------------------------------------------------
    OXARationalNumber& abrunden(OXARationalNumber& out, const OXARationalNumber& zahl, int k) const;
    OXARationalNumber& aufrunden(OXARationalNumber& out, const OXARationalNumber& zahl, int k) const;
    OXARationalNumber& runden(OXARationalNumber& out, const OXARationalNumber& zahl, int k) const;
    OXARationalNumber& betrag(OXARationalNumber& out, const OXARationalNumber& zahl) const;

    // --- folds over number sets ------------------------------------------------------
    // In the set's order; an empty set gives 0 without flags.
    OXARationalNumber& maxWertMenge(OXARationalNumber& out, const std::multiset<OXARationalNumber>& werte) const;
    OXARationalNumber& minWertMenge(OXARationalNumber& out, const std::multiset<OXARationalNumber>& werte) const;

    // --- value sets ---------------------------------------------------------------------
    // The field's text (its category value for a template with a category) is
    // given and a member: 0; else 2.
    int& wertInMenge(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                     const std::multiset<OXAString>& menge) const;
    // The text is given and no member: 0, or at the first member marked
    // undefined 2, at the first marked missing 1; else 2.
    int& wertNichtInMenge(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                          const std::multiset<OXAString>& menge) const;
    // The stored text as a number equals a member without flags: 0; else 2.
    int& zahlInMenge(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                     const std::multiset<OXARationalNumber>& menge) const;
    // The stored number equals no member: 0, or 1 when an open member was
    // seen; 2 for an empty value, an equal member or an undefined member.
    int& zahlNichtInMenge(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                          const std::multiset<OXARationalNumber>& menge) const;

    // --- form instances ---------------------------------------------------------------
    // Whether the data hold instance `instanz` of the form under sub-area
    // `usb`: instanz 0 any instance, usb 0 any sub-area, usb -2 no sub-area;
    // -6 and -4 as instance stand for the instance that the state's semantic
    // value or the template's semantic index names. 0 or 2, never 1.
    int& instanzVorhanden(int& out, const std::string& container, long instanz, long usb, const IterationState& state,
                          const RtIdentifierTemplate& vorlage) const;
    // instanzVorhanden without state and template (the dispatchers' test).
    int& vordruckInstanzVorhanden(int& out, const std::string& container, long instanz, long usb) const;
    // 1 when instanzVorhanden gives 2, else 2; always 2 while the mask is active.
    int& instanzNichtVorhanden(int& out, const std::string& container, long instanz, long usb,
                               const IterationState& state, const RtIdentifierTemplate& vorlage) const;
    // 1 when the instances of the form under usb are not numbered 1..n
    // without gaps; 2 otherwise, without instances and while the mask is
    // active. The instance, state and template are not used.
    int& nichtFortlaufendNummeriert(int& out, const std::string& container, long instanz, long usb,
                                    const IterationState& state, const RtIdentifierTemplate& vorlage) const;

    // --- date operations -------------------------------------------------------------------
    // Adding a duration (units: years, months, days, hours, minutes,
    // seconds; the amount's integer part): an undefined date or amount gives
    // an undefined result; a missing date or an open amount a missing one; a
    // date that is no real point, an unusable amount or a result outside the
    // years 1400 to 9999 gives not-a-date-time (missing when open, else
    // undefined).
    OXADate& plusJahre(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate& plusMonate(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate& plusTage(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate& plusStunden(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate& plusMinuten(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const;
    OXADate& plusSekunden(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const;
    // bis minus von in whole units, without flags; ZAHL_UNDEFINIERT for an
    // undefined date, ZAHL_NULL_OFFEN for a missing one, 0 when either is no
    // real point. A year counts once (month, day and time of day) are reached
    // again; a month once the day of month (or the last day of a shorter
    // month) is reached again.
    OXARationalNumber& differenzJahre(OXARationalNumber& out, const OXADate& von, const OXADate& bis) const;
    OXARationalNumber& differenzMonate(OXARationalNumber& out, const OXADate& von, const OXADate& bis) const;
    OXARationalNumber& differenzTage(OXARationalNumber& out, const OXADate& von, const OXADate& bis) const;
    OXARationalNumber& differenzStunden(OXARationalNumber& out, const OXADate& von, const OXADate& bis) const;
    OXARationalNumber& differenzMinuten(OXARationalNumber& out, const OXADate& von, const OXADate& bis) const;
    OXARationalNumber& differenzSekunden(OXARationalNumber& out, const OXADate& von, const OXADate& bis) const;
    // Parts of a date; ZAHL_UNDEFINIERT, ZAHL_NULL_OFFEN or 0 as for differences.
    OXARationalNumber& getJahr(OXARationalNumber& out, const OXADate& datum) const;
    OXARationalNumber& getMonat(OXARationalNumber& out, const OXADate& datum) const;
    OXARationalNumber& getTag(OXARationalNumber& out, const OXADate& datum) const;
    OXARationalNumber& getStunde(OXARationalNumber& out, const OXADate& datum) const;
    OXARationalNumber& getMinute(OXARationalNumber& out, const OXADate& datum) const;
    OXARationalNumber& getSekunde(OXARationalNumber& out, const OXADate& datum) const;
    // 1 to 4, with the month's flags; 0 when the month is 0.
    OXARationalNumber& getQuartal(OXARationalNumber& out, const OXADate& datum) const;
    // Midnight of that date when day, month and year are not 0; missing when
    // a number is open, undefined when one is undefined. A number without
    // integer part (invalid) raises DivisionByZero.
    OXADate& erzeugeDatum(OXADate& out, const OXARationalNumber& tag, const OXARationalNumber& monat,
                          const OXARationalNumber& jahr) const;
    // As erzeugeDatum with the year jahrhundert * 100 + jahr; built only when
    // jahr is not open.
    OXADate& erzeugeDatumJahrhundert(OXADate& out, const OXARationalNumber& tag, const OXARationalNumber& monat,
                                     const OXARationalNumber& jahrhundert, const OXARationalNumber& jahr) const;
    // 1970-01-01 at that time; built only when no number is open or undefined.
    OXADate& erzeugeZeit(OXADate& out, const OXARationalNumber& stunde, const OXARationalNumber& minute,
                         const OXARationalNumber& sekunde) const;
    // Midnight of the date / its time of day on 1970-01-01; flags kept.
    OXADate& nurDatum(OXADate& out, const OXADate& datum) const;
    OXADate& nurZeit(OXADate& out, const OXADate& datum) const;
    // The calendar date of the first with the time of day of the second.
    OXADate& verbindeDatumUndZeit(OXADate& out, const OXADate& datum, const OXADate& zeit) const;
    // The start (first day) / end (last day) of a date-range field; not-a-date-
    // time with the value's flags for an open value, without flags for a field
    // without date-range format or a value that does not parse.
    OXADate& getBeginnDatum(OXADate& out, const RtInternalIdentifier& identifier) const;
    OXADate& getEndeDatum(OXADate& out, const RtInternalIdentifier& identifier) const;
    // The text along the pattern (a pattern without year takes the completion
    // year); not-a-date-time for an empty text or one that does not parse.
    OXADate& getDatumAusText(OXADate& out, const std::string& text, const std::string& muster) const;
    // The test date of the run, in full / at midnight.
    OXADate& getPruefzeitpunkt(OXADate& out) const;
    OXADate& getPruefdatum(OXADate& out) const;
    // The metadata's base of date completion.
    OXADate& getErgaenzungsBasis(OXADate& out) const;
    // 0 when vergleicheDatum holds, else 2.
    int& vergleicheDatumWerte(int& out, const Vergleichsoperator& op, const OXADate& a, const OXADate& b) const;
    // 0 for a real point that is neither missing nor undefined, else 2.
    int& istGueltigesDatum(int& out, const OXADate& datum) const;
    // 2 for a real point or an undefined date; 1 when missing, else 0.
    int& istUngueltigesDatum(int& out, const OXADate& datum) const;

protected:
    IMetaDataValidierung* meta_;
    IErgebnis* ergebnis_;
    ValidationLogger* logger_;
    const ValidierungsModus* validierungsModus_;
    RuntimeDataStore* daten_;
    // Empty, unless a partial rules phase fills it.
    IndexMaske usbIndexMaske_;
    boost::posix_time::ptime pruefzeitpunkt_;
    // The data kind's answer cannot change while a controller lives, and the
    // presence probes ask it on every call.
    const bool feldnamenEindeutig_;

private:
    OXADate& plusDauer(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl, int einheit) const;
    OXARationalNumber& differenz(OXARationalNumber& out, const OXADate& von, const OXADate& bis, int einheit) const;
    OXARationalNumber& datumsteil(OXARationalNumber& out, const OXADate& datum, int einheit) const;
    OXARationalNumber& faltung(OXARationalNumber& out, const std::multiset<OXARationalNumber>& werte,
                               const BedingungsOperatorHelper::Combiner& combiner) const;
    int textLaenge(const std::string& text) const;
    OXADate& bereichsDatum(OXADate& out, const RtInternalIdentifier& identifier, bool anfang) const;
    OXARationalNumber& aggregat(OXARationalNumber& out, const IterationState& state,
                                const std::vector<RtIdentifierTemplate>& vorlagen,
                                const BedingungsOperatorHelper::Combiner& combiner) const;
    // The walk of anzahlVorhanden and anzahlWert; false when the count is undefined.
    bool zaehle(const IterationState& state, const std::vector<RtIdentifierTemplate>& vorlagen,
                const std::function<void(const RtInternalIdentifier&, const RtIdentifierTemplate&)>& zaehler,
                long long& gesamt, bool& gefiltert) const;
    // The value of a present occurrence as compared by the value conditions:
    // the stored text, or the reduced number for a number field.
    std::string vergleichsWert(const RtInternalIdentifier& identifier, bool alsZahl) const;
    // The parts of a plain occurrence of a non-repeatable template, when the
    // run lets the store answer for it without the validity test; false when
    // the probe must take the resolving path.
    // `indizes` has room for RtIdentifierTemplate::SONDEN_EBENEN entries.
    bool schnelleProbe(const IterationState& state, const RtIdentifierTemplate& vorlage, bool usbModus, int* indizes,
                       int& usb) const;
    // Whether the run lets the store answer for plain occurrences directly.
    bool schnelleAntworten(bool usbModus) const;
    // The one lookup of a plain occurrence in the store's values table, by
    // the template's name and the occurrence's parts: its text, null when none.
    const std::string_view* gespeichert(const RtIdentifierTemplate& vorlage, const int* indizes, std::size_t anzahl,
                                        int usb) const;
    // The text stored for the template's occurrence at the state (null when
    // none), when the run answers it directly; false when the probe must
    // resolve the identifier.
    bool schlichtesVorkommen(const IterationState& state, const RtIdentifierTemplate& vorlage, bool usbModus,
                             const std::string_view*& wert) const;
    // The text stored for the occurrence of a template without category, from
    // the values table (null when none is stored), when the run answers it
    // directly; false when the read must resolve the identifier.
    bool schlichterWert(const IterationState& state, const RtIdentifierTemplate& vorlage,
                        const std::string_view*& wert) const;
    // The resolving path of praesenz, kept out of line so that a probe the
    // table answers does not set up the identifier's frame.
    [[gnu::noinline]] int praesenzAufgeloest(const IterationState& state, const RtIdentifierTemplate& vorlage,
                                             bool usbModus) const;
};

}  // namespace tamrinrules_37_0

/*
 * Gives rule evaluation its view of the record: it turns a template and an iteration state into an
 * occurrence, tests its validity and hands back presence, text, number or date. Readers with a
 * state and a template end either in a quick probe of the data store, which skips resolving and
 * the validity test, or in the full path over resolveIdentifier and isIdentifierGueltig. Results
 * are written to the caller's out parameter and returned by reference. The text, pattern and
 * value-set conditions use 0 for fulfilled and 2 for not fulfilled; what 1 means depends on the
 * method. An active usbIndexMaske_ switches several counting and instance checks to a neutral
 * answer.
 */
#include "tamrinrules/core/RuntimeController.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/OccurrenceSet.h"
#include "tamrinrules/core/RtIdentifierTemplateFunktionen.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/formats/DatumsOperationen.h"
#include "tamrinrules/formats/FormatDefinitionDatum.h"
#include "tamrinrules/formats/Regex.h"
#include "tamrinrules/formats/Utf8Zeichen.h"
#include "tamrinrules/meta/TestSchalter.h"

namespace tamrinrules_37_0 {

namespace {

const char* const USB_INDEX_FELDER_FEHLERHAFT =
    "Regel wird nicht ausgewertet, da nicht alle USB Index Felder korrekt angegeben sind.";

// The code of passtZuMuster that asks for a text that does not match.
const int CODE_PASST_NICHT = 12;

// Must come before a cast of a long to int. Where long has 64 bits, 4294967297 would otherwise
// narrow to 1 and be taken for instance or sub-area 1.
bool passtInInt(long wert) { return wert >= INT_MIN && wert <= INT_MAX; }

// Signs, separators and blanks make the answer false, so "12" passes while "-1" and "1,5" do not.
// An empty text passes too, as all_of is true for an empty range.
bool nurZiffern(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// validierungsModus is dereferenced at once and must not be null. A null meta is accepted here and
// leaves feldnamenEindeutig_ false, but the methods that look up formats or the encoding use meta_
// without a test. The check date is read once, so later changes to the mode do not reach this
// controller through pruefzeitpunkt_.
RuntimeController::RuntimeController(IErgebnis* ergebnis, RuntimeDataStore* daten, ValidationLogger* logger,
                                     const ValidierungsModus* validierungsModus, IMetaDataValidierung* meta)
    : meta_(meta),
      ergebnis_(ergebnis),
      logger_(logger),
      validierungsModus_(validierungsModus),
      daten_(daten),
      pruefzeitpunkt_(validierungsModus->getAktuellesDatumFuerTest()),
      feldnamenEindeutig_(meta != nullptr && meta->isFeldnamenEindeutig()) {}

RuntimeController::~RuntimeController() = default;

// Sizes the mask by the deepest selected occurrence. An occurrence counts its indices, plus one
// when its path is not a unique field; the result is at least 2, and the mask gets one position
// more. With 3 indices and a path that is not unique, e is 4 and the mask has 5 positions; with
// nothing selected it has 3.
void RuntimeController::initUsbIndexMaske(IndexMaske& maske) const {
    std::size_t n = 2;
    for (const RtInternalIdentifier& vorkommen : daten_->getSelektierteVorkommen()) {
        std::size_t e = vorkommen.getIndizes().size();
        if (!meta_->existsFeldEindeutig(vorkommen.getPfad())) ++e;
        n = std::max(n, e);
    }
    IndexMaske neu;
    neu.setzeAnzahl(n + 1, true);
    maske.assign(neu);
}

// --- resolving and validity -------------------------------------------------

RtInternalIdentifier& RuntimeController::resolveIdentifier(RtInternalIdentifier& out, const IterationState& state,
                                                           const RtIdentifierTemplate& vorlage) const {
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function.
    out = ::tamrinrules_37_0::resolveIdentifier(vorlage, state);
    return out;
}

bool RuntimeController::isIdentifierGueltig(const RtInternalIdentifier& identifier, bool usbModus) const {
    return daten_->isGueltig(identifier, usbModus) != 0;
}

// Validity is tested first, so an invalid occurrence gives 2 even if a value is stored for it. A
// valid one gives 0 with a value and 1 without.
int RuntimeController::praesenz(const RtInternalIdentifier& identifier, bool usbModus) const {
    if (!isIdentifierGueltig(identifier, usbModus)) return 2;
    return daten_->hasValue(identifier) ? 0 : 1;
}

namespace {

// One switch for all controllers of the process, on by default. It guards no other data, which is
// why the relaxed load in schnelleAntworten is enough; a change during an evaluation may take
// effect between two reads.
std::atomic<bool> schnelleProbenAn(true);

}  // namespace

void testschalter::setSchnelleProben(bool an) { schnelleProbenAn.store(an); }

// Decides whether the validity test may be left out. If this gives false, callers have to resolve
// the template and ask isIdentifierGueltig.
bool RuntimeController::schnelleAntworten(bool usbModus) const {
    // Without marks and outside a partial phase the validity test of a plain
    // occurrence gives 1, unless the group test applies.
    if (!schnelleProbenAn.load(std::memory_order_relaxed) || !daten_->isSchlicht()) return false;
    // In USB mode the shortcut holds only with unique field names, since otherwise the group test
    // could still reject the occurrence.
    return !usbModus || feldnamenEindeutig_;
}

// The caller supplies the buffer for indizes, SONDEN_EBENEN entries in schlichtesVorkommen, and
// may read indizes and usb only after true.
inline bool RuntimeController::schnelleProbe(const IterationState& state, const RtIdentifierTemplate& vorlage,
                                             bool usbModus, int* indizes, int& usb) const {
    return schnelleAntworten(usbModus) && vorlage.loeseSchlicht(state, indizes, usb);
}

// Tells whether every combination of the set can be looked up by plain indices alone. praesenzBei
// does not repeat these tests, so they have to hold before its answer can replace that of the
// resolving path.
bool RuntimeController::isSchnelleMenge(const OccurrenceSet& menge, const RtIdentifierTemplate& vorlage,
                                        bool usbModus) const {
    if (!schnelleAntworten(usbModus)) return false;
    const SemanticIndexTemplate* semantik = vorlage.getSemanticIndexTemplate();
    // A semantic-index template of a kind other than 0 brings in a name, which a lookup by index
    // numbers cannot express.
    if (semantik != nullptr && semantik->getArt() != 0) return false;
    const IndexRange& range = menge.getRange();
    if (range.getSemanticLevel() >= 0) return false;
    // A combination holding the marker would name a semantic position.
    for (int ebene = 1; ebene < range.getAnzahlEbenen(); ++ebene) {
        // Level 0 is the USB level and is left out. Both bounds belong to the interval, so a range
        // that merely starts or ends at the marker is turned down as well.
        const std::size_t e = static_cast<std::size_t>(ebene);
        if (range.getLower()[e] <= INDEX_SEMANTISCHE_EBENE && INDEX_SEMANTISCHE_EBENE <= range.getUpper()[e])
            return false;
    }
    return true;
}

// Gives null when nothing is stored at this position. Neither validity nor a category is looked at
// here, so callers have to settle both beforehand.
inline const std::string_view* RuntimeController::gespeichert(const RtIdentifierTemplate& vorlage, const int* indizes,
                                                              std::size_t anzahl, int usb) const {
    return daten_->findeSchlicht(vorlage.getNamensNummer(), vorlage.getName(), vorlage.getNameHash(), indizes, anzahl,
                                 usb);
}

// Two answers have to be kept apart. False means that the quick path does not apply and wert is
// unchanged; true with a null wert means that the occurrence is valid but has no stored value.
// Testing wert alone would take the first case for a missing value.
inline bool RuntimeController::schlichtesVorkommen(const IterationState& state, const RtIdentifierTemplate& vorlage,
                                                   bool usbModus, const std::string_view*& wert) const {
    int indizes[RtIdentifierTemplate::SONDEN_EBENEN];
    int usb = 0;
    if (!schnelleProbe(state, vorlage, usbModus, indizes, usb)) return false;
    wert = gespeichert(vorlage, indizes, vorlage.getAnzahlEbenen(), usb);
    return true;
}

// Level 0 of the combination is the USB number and the levels after it are the indices: levels 5,
// 2, 1 look up indices 2, 1 in sub-area 5. A combination without levels passes a null pointer with
// count 0. The answer is never 2, because no validity test takes place.
int RuntimeController::praesenzBei(const IterationState& kombination, const RtIdentifierTemplate& vorlage) const {
    const IndexVektor& ebenen = kombination.getIndizes();
    const int* indizes = ebenen.empty() ? nullptr : ebenen.data() + 1;
    const std::size_t anzahl = ebenen.empty() ? 0 : ebenen.size() - 1;
    return gespeichert(vorlage, indizes, anzahl, kombination.getIndex(0)) != nullptr ? 0 : 1;
}

// The full path, needed whenever a semantic index, a mark or a partial phase may matter. A
// repeatable index level makes the resolving throw, so the template must name a single occurrence.
int RuntimeController::praesenzAufgeloest(const IterationState& state, const RtIdentifierTemplate& vorlage,
                                          bool usbModus) const {
    return praesenz(::tamrinrules_37_0::resolveIdentifier(vorlage, state), usbModus);
}

// Both paths use the same codes, but 2 can come only from the resolving one: where the quick probe
// applies, the occurrence counts as valid.
int RuntimeController::praesenz(const IterationState& state, const RtIdentifierTemplate& vorlage, bool usbModus) const {
    const std::string_view* wert = nullptr;
    if (schlichtesVorkommen(state, vorlage, usbModus, wert)) return wert != nullptr ? 0 : 1;
    return praesenzAufgeloest(state, vorlage, usbModus);
}

// --- values -------------------------------------------------------------------

OXAString& RuntimeController::getStringWert(OXAString& out, const RtInternalIdentifier& identifier) const {
    // Keeps two kinds of absence apart: an invalid occurrence is undefined, a valid one with an
    // empty stored text is missing. The conversions to number, date and part of a text build on
    // this difference.
    if (!isIdentifierGueltig(identifier, false)) {
        out = STRING_UNDEFINIERT;
        return out;
    }
    const std::string_view wert = daten_->getWert(identifier);
    out = wert.empty() ? STRING_FEHLEND : OXAString(wert, false, false);
    return out;
}

OXAString& RuntimeController::getStringWert(OXAString& out, const IterationState& state,
                                            const RtIdentifierTemplate& vorlage) const {
    const std::string_view* wert = nullptr;
    // A null pointer and a stored empty text both become missing, just as the identifier overload
    // treats an empty value. The two paths must agree here, or the result would depend on which
    // one was taken.
    if (schlichterWert(state, vorlage, wert)) {
        out = wert == nullptr || wert->empty() ? STRING_FEHLEND : OXAString(*wert, false, false);
        return out;
    }
    return getStringWert(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state));
}

// The probe runs with usbModus false, so it does not depend on unique field names.
bool RuntimeController::schlichterWert(const IterationState& state, const RtIdentifierTemplate& vorlage,
                                       const std::string_view*& wert) const {
    // A category replaces the text by its category value, which only the
    // resolving path knows.
    return vorlage.getEnumerationCategory().empty() && schlichtesVorkommen(state, vorlage, false, wert);
}

OXARationalNumber& RuntimeController::getZahlWert(OXARationalNumber& out,
                                                  const RtInternalIdentifier& identifier) const {
    // Reads the text first and leaves it to the conversion from OXAString to deal with missing and
    // undefined values.
    OXAString text(STRING_FEHLEND);
    out = OXARationalNumber(getStringWert(text, identifier));
    return out;
}

OXARationalNumber& RuntimeController::getZahlWert(OXARationalNumber& out, const IterationState& state,
                                                  const RtIdentifierTemplate& vorlage) const {
    // The stored digits straight to the number, without a copy of the text.
    const std::string_view* wert = nullptr;
    if (schlichterWert(state, vorlage, wert)) {
        // The absent case is built from STRING_FEHLEND, the same constant the resolving path below
        // would convert, so both give the same kind of number.
        out = wert == nullptr || wert->empty() ? OXARationalNumber(STRING_FEHLEND)
                                               : OXARationalNumber(RationalNumber(*wert), false, false, false);
        return out;
    }
    OXAString text(STRING_FEHLEND);
    out = OXARationalNumber(getStringWert(text, state, vorlage));
    return out;
}

// A date goes through three stages: the text of the occurrence, the date format found by its path,
// and the parse with that format's pattern. An open text stops after the first stage and passes
// its missing and undefined flags on.
OXADate& RuntimeController::getDatumWert(OXADate& out, const RtInternalIdentifier& identifier) const {
    OXAString text(STRING_FEHLEND);
    getStringWert(text, identifier);
    if (text.isOffen()) {
        out = OXADate(boost::posix_time::ptime(), text.isFehlend(), text.isUndefiniert());
        return out;
    }
    const auto* format = dynamic_cast<const FormatDefinitionDatum*>(meta_->getFormatDefinition(identifier.getPfad()));
    if (format == nullptr) {
        // A field without a date format gives a not-a-date time with neither flag set. Callers
        // therefore cannot recognise this case by the flags and have to look at the date itself.
        out = OXADate(boost::posix_time::ptime(), false, false);
        return out;
    }
    MusterWert datum(text.getText(), format->getMuster());
    // Has to run before the parse: a partially known date gets its month and day filled in first,
    // and only then is the pattern applied, with the year from the metadata as default.
    if (format->isTeilBekannt()) ergaenzeMonatUndTag(datum, getDatumsErgaenzung(true));
    out = OXADate(parseDatumMitStandardJahr(datum, meta_->getJahrFuerDatumsErgaenzung()), false, false);
    return out;
}

OXADate& RuntimeController::getDatumWert(OXADate& out, const IterationState& state,
                                         const RtIdentifierTemplate& vorlage) const {
    // The format lookup needs the path of the resolved identifier, so this overload has no quick
    // path.
    return getDatumWert(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state));
}

// Invalid and empty occurrences both give an empty text. Where the difference matters,
// getStringWert with its flags is the right reader.
std::string& RuntimeController::getRohwert(std::string& out, const RtInternalIdentifier& identifier) const {
    if (isIdentifierGueltig(identifier, false)) {
        out = daten_->getWert(identifier);
    } else {
        out.clear();
    }
    return out;
}

std::string& RuntimeController::getRohwert(std::string& out, const IterationState& state,
                                           const RtIdentifierTemplate& vorlage) const {
    return getRohwert(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state));
}

// Leaves out the validity test, so an invalid occurrence still delivers its stored value. An empty
// value becomes ZAHL_NULL_OFFEN instead of the missing number that getZahlWert works with.
OXARationalNumber& RuntimeController::getZahlWertUngeprueft(OXARationalNumber& out,
                                                            const RtInternalIdentifier& identifier) const {
    const std::string_view wert = daten_->getWert(identifier);
    out = wert.empty() ? ZAHL_NULL_OFFEN : OXARationalNumber(wert);
    return out;
}

OXARationalNumber& RuntimeController::getZahlWertUngeprueft(OXARationalNumber& out, const IterationState& state,
                                                            const RtIdentifierTemplate& vorlage) const {
    return getZahlWertUngeprueft(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state));
}

// Sets the unit of lengths and bounds: bytes, or what getUtf8Laenge counts for UTF-8 data.
// getTeilstring checks its bounds with this and must cut in the same unit, or a bound could pass
// the check and still miss the text.
int RuntimeController::textLaenge(const std::string& text) const {
    return meta_->isEncodingUTF8() ? getUtf8Laenge(text) : static_cast<int>(text.size());
}

OXAString& RuntimeController::getTeilstring(OXAString& out, const RtInternalIdentifier& identifier, int von,
                                            int bis) const {
    // von counts from 0 and is included, bis is excluded: von 2 and bis 5 take 3 characters, "345"
    // from "1234567".
    OXAString wert(STRING_FEHLEND);
    getStringWert(wert, identifier);
    std::string teil;
    // Bounds that do not describe a part (generated code never passes them)
    // give the empty part rather than a read outside the text.
    if (!wert.isLeer() && von >= 0 && von <= bis && textLaenge(wert.getText()) >= bis) {
        const unsigned start = static_cast<unsigned>(von), anzahl = static_cast<unsigned>(bis - von);
        teil = meta_->isEncodingUTF8() ? getUtf8Teilstring(wert.getText(), start, anzahl)
                                       : wert.getText().substr(start, anzahl);
    }
    // The flags come from the whole value, not from the part. A present text that is too short for
    // bis gives an empty part that is neither missing nor undefined.
    out = OXAString(teil, wert.isFehlend(), wert.isUndefiniert());
    return out;
}

OXAString& RuntimeController::getTeilstring(OXAString& out, const IterationState& state,
                                            const RtIdentifierTemplate& vorlage, int von, int bis) const {
    return getTeilstring(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state), von, bis);
}

OXARationalNumber& RuntimeController::teilstringAlsZahl(OXARationalNumber& out, const RtInternalIdentifier& identifier,
                                                        int von, int bis) const {
    OXAString teil(STRING_FEHLEND);
    getTeilstring(teil, identifier, von, bis);
    // A part with anything but digits counts as 0 instead of failing, so "1A" and "00" both end up
    // as 0.
    const RationalNumber zahl = nurZiffern(teil.getText()) ? RationalNumber(teil.getText()) : RationalNumber(0);
    // Mind the order of the flags: OXARationalNumber takes undefined before missing, OXAString and
    // OXADate take missing before undefined. Swapped arguments would compile without complaint.
    out = OXARationalNumber(zahl, teil.isUndefiniert(), teil.isFehlend(), false);
    return out;
}

OXARationalNumber& RuntimeController::teilstringAlsZahl(OXARationalNumber& out, const IterationState& state,
                                                        const RtIdentifierTemplate& vorlage, int von, int bis) const {
    return teilstringAlsZahl(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state), von, bis);
}

OXARationalNumber& RuntimeController::getTextLaenge(OXARationalNumber& out,
                                                    const RtInternalIdentifier& identifier) const {
    OXAString wert(STRING_FEHLEND);
    getStringWert(wert, identifier);
    // The length keeps the flags of the text, so a missing value does not pass for a present text
    // of length 0.
    out = OXARationalNumber(textLaenge(wert.getText()), wert.isUndefiniert(), wert.isFehlend(), false);
    return out;
}

OXARationalNumber& RuntimeController::getTextLaenge(OXARationalNumber& out, const IterationState& state,
                                                    const RtIdentifierTemplate& vorlage) const {
    return getTextLaenge(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state));
}

OXARationalNumber& RuntimeController::getErsterIndex(OXARationalNumber& out,
                                                     const RtInternalIdentifier& identifier) const {
    // Only a valid occurrence with a value and at least one index has a first index. A value that
    // is merely missing gives undefined here too, not missing.
    if (praesenz(identifier, false) == 0 && !identifier.getIndizes().empty()) {
        out = OXARationalNumber(identifier.getIndizes().front(), false, false, false);
    } else {
        out = ZAHL_UNDEFINIERT;
    }
    return out;
}

OXARationalNumber& RuntimeController::getBetrag(OXARationalNumber& out, const RtInternalIdentifier& identifier) const {
    getZahlWert(out, identifier);
    out = out.abs();
    return out;
}

// Resolves first and calls the identifier overload, so the quick path of getZahlWert is not used.
// The rounding readers below work the same way, with k handed on unchanged.
OXARationalNumber& RuntimeController::getBetrag(OXARationalNumber& out, const IterationState& state,
                                                const RtIdentifierTemplate& vorlage) const {
    return getBetrag(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state));
}

OXARationalNumber& RuntimeController::getAbgerundet(OXARationalNumber& out, const RtInternalIdentifier& identifier,
                                                    int k) const {
    getZahlWert(out, identifier);
    out = out.abrunden(k);
    return out;
}

OXARationalNumber& RuntimeController::getAbgerundet(OXARationalNumber& out, const IterationState& state,
                                                    const RtIdentifierTemplate& vorlage, int k) const {
    return getAbgerundet(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state), k);
}

OXARationalNumber& RuntimeController::getAufgerundet(OXARationalNumber& out, const RtInternalIdentifier& identifier,
                                                     int k) const {
    getZahlWert(out, identifier);
    out = out.aufrunden(k);
    return out;
}

OXARationalNumber& RuntimeController::getAufgerundet(OXARationalNumber& out, const IterationState& state,
                                                     const RtIdentifierTemplate& vorlage, int k) const {
    return getAufgerundet(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state), k);
}

OXARationalNumber& RuntimeController::getGerundet(OXARationalNumber& out, const RtInternalIdentifier& identifier,
                                                  int k) const {
    getZahlWert(out, identifier);
    out = out.runden(k);
    return out;
}

OXARationalNumber& RuntimeController::getGerundet(OXARationalNumber& out, const IterationState& state,
                                                  const RtIdentifierTemplate& vorlage, int k) const {
    return getGerundet(out, ::tamrinrules_37_0::resolveIdentifier(vorlage, state), k);
}

// --- counts of the data ----------------------------------------------------------

int RuntimeController::getMaxZeile() const { return daten_->getMaxZeile(); }

int RuntimeController::getMaxIndex(int ebene) const { return daten_->getMaxIndex(ebene); }

OXARationalNumber& RuntimeController::anzahlInstanzen(OXARationalNumber& out, const std::string& container,
                                                      long usb) const {
    // With an active mask no count is taken and the result is undefined. The test comes first, so
    // this also holds for a usb outside the int range, which otherwise counts as 0 instances.
    if (usbIndexMaske_.isAktiv()) {
        out = ZAHL_UNDEFINIERT;
        return out;
    }
    const int anzahl = passtInInt(usb) ? daten_->anzahlInstanzen(container, static_cast<int>(usb)) : 0;
    out = OXARationalNumber(anzahl, false, true, false);
    return out;
}

OXARationalNumber& RuntimeController::anzahlUsb(OXARationalNumber& out) const {
    out = usbIndexMaske_.isAktiv() ? ZAHL_UNDEFINIERT : OXARationalNumber(daten_->anzahlUsb(), false, true, false);
    return out;
}

// False tells the caller to leave the rule; the reason has then already been passed to
// regelNichtAusgewertet, so it need not be reported again.
bool RuntimeController::pruefeUsbIndexFelder() {
    if (!daten_->getUsbMapping().isIncorrect()) return true;
    regelNichtAusgewertet(USB_INDEX_FELDER_FEHLERHAFT);
    return false;
}

// Without a logger the time is not_a_date_time. That does no harm in a time measurement, as
// logRegelDauer then does nothing and never looks at the start time.
boost::posix_time::ptime RuntimeController::now() const {
    return logger_ != nullptr ? logger_->now() : boost::posix_time::ptime(boost::posix_time::not_a_date_time);
}

void RuntimeController::logRegelDauer(const std::string& label, int anzahl,
                                      const boost::posix_time::ptime& seit) const {
    if (logger_ != nullptr) logger_->logDauer(label, anzahl, seit);
}

// --- comparisons -----------------------------------------------------------------

int& RuntimeController::vergleiche(int& out, const Vergleichsoperator& op, const OXARationalNumber& a,
                                   const OXARationalNumber& b) const {
    // The code of vergleicheZahlen is passed on as it is, whereas the text comparisons below
    // reduce their result to 0 or 2.
    out = vergleicheZahlen(op, a, b);
    return out;
}

int& RuntimeController::vergleicheString(int& out, const Vergleichsoperator& op, const OXAString& wert,
                                         const std::string& text) const {
    // An open value fails under any operator. An operator for inequality is therefore not
    // fulfilled by a missing text either.
    out = (!wert.isOffen() && vergleicheTexte(op, wert.getText(), text)) ? 0 : 2;
    return out;
}

int& RuntimeController::vergleicheString(int& out, const Vergleichsoperator& op, const std::string& text,
                                         const OXAString& wert) const {
    out = (!wert.isOffen() && vergleicheTexte(op, text, wert.getText())) ? 0 : 2;
    return out;
}

int& RuntimeController::vergleicheString(int& out, const Vergleichsoperator& op, const OXAString& a,
                                         const OXAString& b) const {
    out = (!a.isOffen() && !b.isOffen() && vergleicheTexte(op, a.getText(), b.getText())) ? 0 : 2;
    return out;
}

int& RuntimeController::vergleicheTexteBedingung(int& out, const Vergleichsoperator& op, const std::string& a,
                                                 const std::string& b) const {
    out = vergleicheTexte(op, a, b) ? 0 : 2;
    return out;
}

int& RuntimeController::passtZuMuster(int& out, const Vergleichsoperator& op, const OXAString& wert,
                                      const std::string& muster) const {
    // Has to precede the match: with the negated operator an empty value would otherwise count as
    // not matching and fulfil the condition.
    if (wert.isLeer()) {
        out = 2;
        return out;
    }
    // The compiled expression is fetched by pattern and encoding, because the same pattern has to
    // be read differently for UTF-8 data.
    RegexMatcher matcher(getCachedRegex(muster, meta_->isEncodingUTF8()), wert.getText());
    const bool passt = matcher.matches();
    out = (op.getCode() == CODE_PASST_NICHT ? !passt : passt) ? 0 : 2;
    return out;
}

// --- rounding and sign ---------------------------------------------------------------

OXARationalNumber& RuntimeController::abrunden(OXARationalNumber& out, const OXARationalNumber& zahl, int k) const {
    out = zahl.abrunden(k);
    return out;
}

OXARationalNumber& RuntimeController::aufrunden(OXARationalNumber& out, const OXARationalNumber& zahl, int k) const {
    out = zahl.aufrunden(k);
    return out;
}

OXARationalNumber& RuntimeController::runden(OXARationalNumber& out, const OXARationalNumber& zahl, int k) const {
    out = zahl.runden(k);
    return out;
}

OXARationalNumber& RuntimeController::betrag(OXARationalNumber& out, const OXARationalNumber& zahl) const {
    out = zahl.abs();
    return out;
}

// --- folds over number sets --------------------------------------------------------------

OXARationalNumber& RuntimeController::faltung(OXARationalNumber& out, const std::multiset<OXARationalNumber>& werte,
                                              const BedingungsOperatorHelper::Combiner& combiner) const {
    OXARationalNumber akkumulator(0, false, false, false);
    // Tells the combiner that the accumulator holds only the starting 0 and no element yet. If
    // that 0 took part, the maximum of -5 and -3 would be 0 instead of -3. An empty set leaves the
    // plain 0 as result, without any flag.
    bool erster = true;
    for (const OXARationalNumber& wert : werte) {
        akkumulator = combiner.kombiniere(akkumulator, wert, erster);
        erster = false;
    }
    out = akkumulator;
    return out;
}

OXARationalNumber& RuntimeController::maxWertMenge(OXARationalNumber& out,
                                                   const std::multiset<OXARationalNumber>& werte) const {
    return faltung(out, werte, BedingungsOperatorHelper::MaxWertCombiner());
}

OXARationalNumber& RuntimeController::minWertMenge(OXARationalNumber& out,
                                                   const std::multiset<OXARationalNumber>& werte) const {
    return faltung(out, werte, BedingungsOperatorHelper::MinWertCombiner());
}

// --- value sets ------------------------------------------------------------------------------

int& RuntimeController::wertInMenge(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                                    const std::multiset<OXAString>& menge) const {
    OXAString wert(STRING_FEHLEND);
    getStringWert(wert, state, vorlage);
    // Membership looks at the texts only; the set orders by text.
    out = (!wert.isLeer() && menge.count(OXAString(wert.getText(), false, false)) != 0) ? 0 : 2;
    return out;
}

int& RuntimeController::wertNichtInMenge(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                                         const std::multiset<OXAString>& menge) const {
    OXAString wert(STRING_FEHLEND);
    getStringWert(wert, state, vorlage);
    // An empty value does not count as "not in the set": it gives 2, like a value that is found.
    if (wert.isLeer() || menge.count(OXAString(wert.getText(), false, false)) != 0) {
        out = 2;
        return out;
    }
    out = 0;
    // Reached only if no element has the same text. The first flagged element in set order
    // decides: undefined gives 2, missing gives 1. Only a set without such elements gives 0.
    for (const OXAString& element : menge) {
        if (element.isUndefiniert()) {
            out = 2;
            break;
        }
        if (element.isFehlend()) {
            out = 1;
            break;
        }
    }
    return out;
}

int& RuntimeController::zahlInMenge(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                                    const std::multiset<OXARationalNumber>& menge) const {
    std::string roh;
    getRohwert(roh, state, vorlage);
    out = 2;
    // The raw text is empty for an invalid as well as for a missing occurrence, and both give 2
    // before any number is built.
    if (roh.empty()) return out;
    const OXARationalNumber wert(roh);
    for (const OXARationalNumber& element : menge) {
        // Equality alone is not enough: an element that is undefined or open may carry an equal
        // number and still does not count as a hit.
        if (element == wert && !element.isUndefiniert() && !element.isOffen()) {
            out = 0;
            break;
        }
    }
    return out;
}

int& RuntimeController::zahlNichtInMenge(int& out, const IterationState& state, const RtIdentifierTemplate& vorlage,
                                         const std::multiset<OXARationalNumber>& menge) const {
    std::string roh;
    getRohwert(roh, state, vorlage);
    out = 2;
    if (roh.empty()) return out;
    const OXARationalNumber wert(roh);
    // Only remembered, not returned at once, because a later element may still be equal or
    // undefined and then 2 takes precedence. For the value 5, the elements 7 and 9 give 0; with an
    // open element among them, and none equal or undefined, the result is 1.
    bool offen = false;
    for (const OXARationalNumber& element : menge) {
        if (element.isUndefiniert() || element == wert) return out;
        if (element.isOffen()) offen = true;
    }
    out = offen ? 1 : 0;
    return out;
}

// --- form instances -------------------------------------------------------------------------------

int& RuntimeController::instanzVorhanden(int& out, const std::string& container, long instanz, long usb,
                                         const IterationState& state, const RtIdentifierTemplate& vorlage) const {
    // 0 acts as a wildcard for either number, and the answer is only ever 0 or 2. Take a container
    // with instances 1 and 2 in sub-area 1 and instance 3 in sub-area 2: instance 3 with usb 0 is
    // found, instance 3 with usb 1 is not, and instance 0 with usb 2 is, as that sub-area has an
    // instance.
    out = 2;
    const RuntimeDataStore::InstanzenJeUsb* instanzen = daten_->findInstanzen(container);
    if (instanzen == nullptr) return out;
    // Numbers outside 32 bits name no sub-area and no instance of the data.
    if (!passtInInt(instanz) || !passtInInt(usb)) return out;
    if (instanz == 0 && usb == 0) {
        out = 0;
    } else if (instanz == 0) {
        const auto gruppe = instanzen->find(static_cast<int>(usb));
        if (gruppe != instanzen->end() && !gruppe->second.empty()) out = 0;
    } else if (usb != 0) {
        int index = static_cast<int>(instanz);
        // The two markers stand for an instance known by name and have to be turned into its
        // number before the lookup. One takes the name from the state, the other from the
        // template's semantic index; without such a template the marker itself is looked up. This
        // happens only with a usb other than 0.
        if (index == INDEX_SEMANTISCHE_EBENE) {
            index = daten_->getInstanzIndex(container, state.getSemantischerWert());
        } else if (index == INDEX_SEMANTISCH && vorlage.getSemanticIndexTemplate() != nullptr) {
            const SemanticIndexSpec indexSpec = vorlage.getSemanticIndexTemplate()->instantiate(state);
            index = daten_->getInstanzIndex(container, daten_->getSemantischenWert(indexSpec));
        }
        const auto gruppe = instanzen->find(static_cast<int>(usb));
        if (gruppe != instanzen->end() && gruppe->second.count(index) != 0) out = 0;
    } else {
        // No sub-area is given, so the instance may lie in any of them; the first hit is enough.
        // The number is compared as it stands, without resolving markers.
        for (const auto& gruppe : *instanzen) {
            if (gruppe.second.count(static_cast<int>(instanz)) != 0) {
                out = 0;
                break;
            }
        }
    }
    return out;
}

int& RuntimeController::vordruckInstanzVorhanden(int& out, const std::string& container, long instanz, long usb) const {
    // State and template are default ones, so a semantic marker has no current position to refer
    // to. Pass plain instance numbers or 0.
    return instanzVorhanden(out, container, instanz, usb, IterationState(), RtIdentifierTemplate());
}

int& RuntimeController::instanzNichtVorhanden(int& out, const std::string& container, long instanz, long usb,
                                              const IterationState& state, const RtIdentifierTemplate& vorlage) const {
    // With an active mask the absence is not reported: the result is 2, the same as for an
    // instance that exists.
    if (usbIndexMaske_.isAktiv()) {
        out = 2;
        return out;
    }
    int vorhanden = 2;
    instanzVorhanden(vorhanden, container, instanz, usb, state, vorlage);
    // Relies on instanzVorhanden giving 2 for everything it does not find, an unknown container
    // included. Absence is reported as 1, not as 0.
    out = vorhanden == 2 ? 1 : 2;
    return out;
}

int& RuntimeController::nichtFortlaufendNummeriert(int& out, const std::string& container, long, long usb,
                                                   const IterationState&, const RtIdentifierTemplate&) const {
    // The instance number, the state and the template play no part here. usb 0 is no wildcard as
    // in instanzVorhanden; it looks up the group stored under 0.
    out = 2;
    const RuntimeDataStore::InstanzenJeUsb* instanzen = daten_->findInstanzen(container);
    if (instanzen == nullptr || usbIndexMaske_.isAktiv() || !passtInInt(usb)) return out;
    const auto gruppe = instanzen->find(static_cast<int>(usb));
    if (gruppe == instanzen->end() || gruppe->second.empty()) return out;
    const std::set<int>& nummern = gruppe->second;
    // The numbers in the set are distinct, so counted from 1 without a gap the largest equals
    // their count. 1, 2, 3 gives 3 and 3 and stays at 2; 1, 3 gives 3 against 2 and results in 1.
    // The test presupposes numbers from 1 upwards.
    if (*nummern.rbegin() != static_cast<int>(nummern.size())) out = 1;
    return out;
}

}  // namespace tamrinrules_37_0

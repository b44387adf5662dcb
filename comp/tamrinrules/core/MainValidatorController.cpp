/*
 * Turns what a running rule finds into entries of the result. The caller sets the current rule
 * first, because findings, log lines and exceptions name it. Business findings and evaluation
 * failures have their placeholders expanded from the iteration state and the data store and then
 * meet in melde, whereas formal errors go to the check command and mark the field as faulty.
 * Application conditions are evaluated against the same data store. For a partial validation the
 * index mask is computed from the selected occurrences before the store is switched to that phase.
 */
#include "tamrinrules/core/MainValidatorController.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/CheckCommand.h"
#include "tamrinrules/core/OccurrenceSet.h"
#include "tamrinrules/core/RtIdentifierTemplateFunktionen.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/TamrinRulesException.h"
#include "tamrinrules/formats/FehlerLookup.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/Regex.h"
#include "tamrinrules/formats/UniversalStringTranscoder.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "tamrinrules/meta/MetaViewHelpers.h"

namespace tamrinrules_37_0 {

namespace {

const char* const AUSWERTUNGSFEHLER = "Es trat ein Fehler beim Auswerten der Datenprüfung auf: ";
const char* const PLATZHALTER_PERSON = "#LfdNr.AnlageNBez";
const char* const PLATZHALTER_USB = "#Usb";
const char* const MUSTER_INDEX_VERSCHIEBUNG = "#\\d+[+-]\\d+";

// The persons of a joint declaration by the level-1 index.
const char* const PERSONEN[] = {"steuerpflichtige Person/Ehemann/Person A", "Ehefrau/Person B"};

// Far beyond any index, small enough that adding an index cannot overflow.
const long MAX_VERSCHIEBUNG = 1000000000000L;

// The index counts from 1, the array from 0, so 2 gives "Ehefrau/Person B". Other numbers give an
// empty text, and the placeholder then disappears from the message.
std::string personText(int index) {
    if (index < 1 || index > 2) return std::string();
    return PERSONEN[index - 1];
}

// An optional '-' followed by digits only, within the 32-bit range.
bool leseGanzzahl(const std::string& text, int& zahl) {
    const std::size_t anfang = (!text.empty() && text[0] == '-') ? 1 : 0;
    // Ten digits at most keep stoll within long long. The 32-bit limit needs its own test below,
    // since "2147483648" also has ten digits. A lone "-" is refused here.
    if (text.size() == anfang || text.size() - anfang > 10) return false;
    for (std::size_t i = anfang; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const long long wert = std::stoll(text);
    if (wert < INT_MIN || wert > INT_MAX) return false;
    zahl = static_cast<int>(wert);
    return true;
}

// The occurrence a template names at the state; the first one of a
// repeatable template.
RtInternalIdentifier erstesVorkommen(const RtIdentifierTemplate& vorlage, const IterationState& zustand) {
    if (vorlage.isRepeatable()) return OccurrenceSet(vorlage, zustand).first();
    return resolveIdentifier(vorlage, zustand);
}

bool hatKeineInstanz(const IIdentifier& identifier) {
    const std::vector<int>& indizes = identifier.getIndizes();
    return std::find(indizes.begin(), indizes.end(), INDEX_KEINE_INSTANZ) != indizes.end();
}

}  // namespace

// Starts without a current rule, so one of the two setters has to run before anything is reported.
// A null kommando is accepted here and refused by addFormalenFehler.
MainValidatorController::MainValidatorController(IErgebnis* ergebnis, RuntimeDataStore& daten, ValidationLogger& logger,
                                                 const ValidierungsModus& modus, IMetaDataValidierung* meta,
                                                 CheckCommand* kommando)
    : RuntimeController(ergebnis, &daten, &logger, &modus, meta),
      aktuelleRegel_(nullptr),
      ohneUsb_(0),
      istHinweis_(0),
      kommando_(kommando) {}

MainValidatorController::~MainValidatorController() {}

void MainValidatorController::regelNichtAusgewertet(const std::string& grund) {
    logger_->regelNichtAusgewertet(getAktuelleRegel(), grund);
}

// Copies the path, so the caller's string may be gone afterwards. The pointer is cleared so that a
// path set earlier by setAktuelleRegelStatisch no longer counts.
void MainValidatorController::setAktuelleRegel(const std::string& pfad, const int& istHinweis, int ohneUsb) {
    eigeneRegel_ = pfad;
    aktuelleRegel_ = nullptr;
    istHinweis_ = istHinweis;
    ohneUsb_ = ohneUsb;
}

// Keeps only the address of the path and so saves the copy. The string must live as long as the
// rule is current, so a temporary must not be passed here; setAktuelleRegel is the form for that.
void MainValidatorController::setAktuelleRegelStatisch(const std::string& pfad, const int& istHinweis, int ohneUsb) {
    aktuelleRegel_ = &pfad;
    istHinweis_ = istHinweis;
    ohneUsb_ = ohneUsb;
}

void MainValidatorController::regelWirdGeprueft(const std::string& regel) { logger_->regelWirdGeprueft(regel); }

// --- reporting ----------------------------------------------------------------

RtExternalIdentifier MainValidatorController::externesFeld(const RtInternalIdentifier& intern,
                                                           const IterationState& zustand) const {
    // toExternal names the sub-area as the input numbers it, which a rule that
    // walks the sub-areas asks for (USB flag 1). With flag 0 the finding
    // carries the iteration state's number as it stands (-2 for a rule
    // without sub-areas).
    RtExternalIdentifier extern_ = daten_->toExternal(intern);
    if (ohneUsb_ == 0) extern_.setUsb(zustand.getIndex(0));
    return extern_;
}

// The common end of addErgebnis and addAuswertungsfehler. The text arrives fully expanded and is
// not changed here.
void MainValidatorController::melde(const std::string& feld, const IterationState& zustand,
                                    const std::string& regelnummer, const std::string& text, int kategorie) {
    const RtExternalIdentifier extern_ = externesFeld(createInternalIdentifier(feld, zustand), zustand);

    // A set of values, so two references that lead to the same external field are reported once.
    // Each reference stands for its first occurrence at the state.
    std::set<RtExternalIdentifier> referenziert;
    for (const RtInternalIdentifier* referenz : meta_->getReferenzierteFeldIdentifierIntern(getAktuelleRegel())) {
        if (referenz == nullptr) continue;
        referenziert.insert(daten_->toExternal(OccurrenceSet(*referenz, zustand).first()));
    }
    // The pointer sets refer to the elements of referenziert, which therefore has to stay alive
    // and unchanged until the result has taken the finding.
    std::set<const IIdentifier*> erste;
    collectPointers(referenziert, erste);
    const std::set<const IIdentifier*> zweite;
    std::set<const IIdentifier*> ohneInstanz;
    // A subset of erste: a field is listed here as soon as one of its indices has no instance, and
    // it stays in erste too.
    for (const IIdentifier* referenz : erste) {
        if (hatKeineInstanz(*referenz)) ohneInstanz.insert(referenz);
    }

    if (istHinweis_ != 0) {
        if (logger_->isDebugEnabled()) logger_->debug("Fuege Hinweis ein");
        ergebnis_->addHinweis(getAktuelleRegel(), regelnummer, extern_, text, kategorie, erste, zweite, ohneInstanz);
    } else {
        if (logger_->isDebugEnabled()) logger_->debug("Fuege Fehler ein");
        ergebnis_->addFehler(getAktuelleRegel(), regelnummer, extern_, text, kategorie, erste, zweite, ohneInstanz);
    }
    // Logged after the result has accepted the finding, so an exception while adding it leaves no
    // entry about a rule that fired.
    logger_->regelFeuert(getAktuelleRegel(), extern_, daten_->getDaten());
}

void MainValidatorController::addErgebnis(const std::string& feld, const IterationState& zustand,
                                          const std::string& regelnummer, const std::string& meldung) {
    std::string text;
    try {
        // The text is finished before melde starts, so a placeholder that fails leaves nothing in
        // the result.
        text = ersetzePlatzhalter(meldung, zustand);
    } catch (const std::bad_alloc&) {
        // Lack of memory does not concern this one rule, so it passes on unchanged instead of
        // becoming a rule failure.
        throw;
    } catch (const std::exception& e) {
        // A placeholder that cannot be expanded (a malformed index, a value of
        // the data that does not convert) must end only this rule, through its
        // handler, which catches std::runtime_error alone.
        throw TamrinRulesException(meta_->getAnwendung(), getVersionsKennung(meta_), meta_->getDatenart(),
                                   "Platzhalter der Meldung nicht aufloesbar: " + std::string(e.what()));
    }
    melde(feld, zustand, regelnummer, text, 1);
}

void MainValidatorController::addAuswertungsfehler(const std::string& feld, const IterationState& zustand,
                                                   const std::string& regelnummer, const std::runtime_error& fehler) {
    std::string text = std::string(AUSWERTUNGSFEHLER) + fehler.what();
    // This report runs inside a rule's handler, where a second exception
    // would end the whole run: a failure text that does not transcode or
    // expand (it may quote a value of the data) is reported as it stands.
    if (!meta_->isEncodingUTF8()) {
        // Transcoding comes before the expansion, so whatever the placeholders bring in is not
        // transcoded. The assignment happens only once transcode has returned; after a failure the
        // text is still whole.
        try {
            text = UniversalStringTranscoder().transcode(text);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
        }
    }
    std::string ersetzt;
    try {
        ersetzt = ersetzePlatzhalter(text, zustand);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        ersetzt = text;
    }
    melde(feld, zustand, regelnummer, ersetzt, 1);
}

void MainValidatorController::addFormalenFehler(const std::string& feld, const IterationState& zustand,
                                                const std::string& schluessel, int meldungsId, int kategorie) {
    // Formal errors go through the run's check command; a context built
    // without one cannot report them, which the rule reports as a failure.
    if (kommando_ == nullptr) throw std::runtime_error("Kein Pruefkommando fuer formale Fehler vorhanden");
    const RtInternalIdentifier intern = createInternalIdentifier(feld, zustand);
    const RtExternalIdentifier extern_ = daten_->toExternal(intern);
    const std::string meldung = getFormalFehlertext(meldungsId, meta_->isQuelldatenart(), meta_->isEncodingUTF8());
    kommando_->meldeFormalenFehler(ergebnis_, extern_, schluessel, meldung, kategorie);
    // Marked only after the report, so a report that throws leaves the field unmarked.
    daten_->markFaulty(intern);
}

// --- application conditions ----------------------------------------------------------

int MainValidatorController::pruefeApplikationsbedingung(const std::string& name, const RtInternalIdentifier& feld) {
    // The answer is a code and not a truth value: 0 when the condition holds, 2 when it does not.
    // A condition that is missing or throws gives no code but a ValidatorException.
    const RtExternalIdentifier extern_ = daten_->toExternal(feld);
    IApplikationsBed* bedingung = daten_->findApplikationsBedingung(name);
    if (bedingung == nullptr) {
        throw ValidatorException(meta_->getAnwendung(), getVersionsKennung(meta_), meta_->getDatenart(),
                                 "Applikationsbedingung '" + name + "' für Regel '" + getAktuelleRegel() + "' fehlt");
    }
    const std::set<const IIdentifier*> keine;
    std::set<const IIdentifier*> fehlerhaft;
    daten_->collectFaulty(fehlerhaft);
    std::string text;
    try {
        // The requested fields are passed only while the index mask is active; otherwise the
        // condition receives an empty set.
        const bool gilt = bedingung->evaluate(daten_->getDaten(), extern_,
                                              usbIndexMaske_.isAktiv() ? daten_->getAngefragteFelder() : keine,
                                              fehlerhaft, logger_->getLogger());
        return gilt ? 0 : 2;
    } catch (const std::exception& e) {
        text = "Applikationsbedingung '" + name + "' in Regel '" + getAktuelleRegel() + "' wirft Exception: '" +
               e.what() + "'.";
    } catch (...) {
        text = "Applikationsbedingung '" + name + "' in Regel '" + getAktuelleRegel() + "' wirft unbekannte Exception";
    }
    // Both handlers only build the text and end up here, so a failing condition is logged and
    // leaves as one exception type whatever it threw.
    if (logger_->isErrorEnabled()) logger_->error(text);
    throw ValidatorException(meta_->getAnwendung(), getVersionsKennung(meta_), meta_->getDatenart(), text);
}

// Stores the code and returns the same variable, so the call can stand inside a larger expression.
// If the check throws, out keeps its former value.
int& MainValidatorController::pruefeApplikationsbedingung(int& out, const std::string& name,
                                                          const RtInternalIdentifier& feld) {
    out = pruefeApplikationsbedingung(name, feld);
    return out;
}

// --- partial rules phase ---------------------------------------------------------------

void MainValidatorController::bereiteTeilvalidierungVor() {
    // Position 0 of the mask is the sub-area, position a the index a - 1. After its initial
    // filling the mask only loses bits: one selected occurrence with a non-zero entry at a
    // repeatable level is enough to clear that level, so the order of the occurrences does not
    // matter.
    IndexMaske maske;
    initUsbIndexMaske(maske);
    for (const RtInternalIdentifier& vorkommen : daten_->getSelektierteVorkommen()) {
        const std::string& pfad = vorkommen.getPfad();
        const std::vector<int>& indizes = vorkommen.getIndizes();
        const bool eindeutig = meta_->existsFeldEindeutig(pfad);
        std::size_t n = indizes.size();
        // For such a field the last entry is the line, not an index level. With indices {2, 3} the
        // loop looks only at the 2, and the 3 is handled after it through the last position of the
        // mask.
        if (eindeutig && n > 0) --n;
        const std::vector<long>& maxIndizes = meta_->getMaxIndices(pfad);
        for (std::size_t a = 1; a <= n; ++a) {
            if (!maske.isBitGesetzt(a)) continue;
            // A level that occurs at most once, or for which the metadata gives no maximum, keeps
            // its bit even when the occurrence names an index there.
            if (a - 1 < maxIndizes.size() && maxIndizes[a - 1] > 1 && indizes[a - 1] != 0)
                maske.setzePosition(a, false);
        }
        if (eindeutig && meta_->getMaxZeile(pfad) > 1 && !indizes.empty() && indizes.back() != 0) {
            maske.setzePosition(maske.getAnzahl() - 1, false);
        }
        if (vorkommen.getUsb() != 0 && meta_->getMaxUsb(pfad) != INDEX_NICHT_GESETZT) maske.setzePosition(0, false);
    }
    // The finished mask is taken over before the phase is switched on, so the partial phase starts
    // with a complete mask.
    usbIndexMaske_.assign(maske);
    daten_->setPartialPhase(true);
}

// --- message placeholders ----------------------------------------------------------------

std::string MainValidatorController::ersetzePlatzhalter(const std::string& meldung,
                                                        const IterationState& zustand) const {
    // Splitting at '$' puts the placeholders at the odd positions: "Feld $#0$ fehlt" becomes "Feld
    // ", "#0", " fehlt", and only the middle part is expanded. The split happens once, so a '$'
    // inside an inserted value is not read as a placeholder again.
    if (meldung.find('$') == std::string::npos) return meldung;
    std::vector<std::string> teile;
    split(meldung, '$', teile);
    for (std::size_t i = 1; i < teile.size(); i += 2) teile[i] = expandiere(teile[i], zustand);
    return join(teile, std::string());
}

// The order of the tests matters. The fixed names and the shift also begin with '#', and the
// general '#' branch would read them as an index or a template. The empty part comes from "$$",
// which stands for a single dollar sign.
std::string MainValidatorController::expandiere(std::string p, const IterationState& zustand) const {
    if (p.empty()) return "$";
    p = trim(p, " ");
    if (p == PLATZHALTER_PERSON) return personText(zustand.getIndex(1));
    if (p == PLATZHALTER_USB) return daten_->getUsbMapping().getText(zustand.getIndex(0));

    RegexMatcher verschiebung(getCachedRegex(MUSTER_INDEX_VERSCHIEBUNG, meta_->isEncodingUTF8()), p);
    if (verschiebung.matches()) {
        // The search skips the leading '#'. With a last index of 3, "#1+2" gives "5" and "#1-5"
        // gives "0", because negative results are cut to zero.
        const std::size_t zeichen = p.find_first_of("+-", 1);
        const long betrag = std::min(stringToLong(p.substr(zeichen + 1)), MAX_VERSCHIEBUNG);
        const long ergebnis = zustand.getLetzterIndex() + (p[zeichen] == '-' ? -betrag : betrag);
        return ergebnis < 0 ? std::string("0") : int64ToString(ergebnis);
    }

    if (startsWith(p, "#")) {
        const std::string rest = p.substr(1);
        int ebene;
        if (leseGanzzahl(rest, ebene)) {
            // Entry 0 of the state is the sub-area, so the number is shifted by one: "#0" reads
            // entry 1, the first index level. The comparison keeps ebene + 1 from overflowing.
            return intToString(ebene < INT_MAX ? zustand.getIndex(ebene + 1) : INDEX_NICHT_GESETZT);
        }
        // Not a number, so the rest is a template, and the placeholder shows the last index of the
        // occurrence it names, or "?" when there is no such instance.
        const RtInternalIdentifier vorkommen =
            daten_->resolveSemantic(erstesVorkommen(parseRtIdentifierTemplate(rest), zustand));
        const int letzter = getLetzterIndex(vorkommen);
        return letzter == INDEX_KEINE_INSTANZ ? std::string("?") : intToString(letzter);
    }

    if (startsWith(p, INDEX_PRAEFIX)) return expandiereIndex(p, zustand);

    const bool alsWert = endsWith(p, WERT_SUFFIX);
    const std::string vorlage = alsWert ? p.substr(0, p.size() - WERT_SUFFIX.size()) : p;
    const RtInternalIdentifier vorkommen = erstesVorkommen(parseRtIdentifierTemplate(vorlage), zustand);
    if (alsWert) {
        // A field without a value shows the null value of its format, and an empty text when it
        // has no format.
        if (daten_->hasValue(vorkommen)) return std::string(daten_->getGegebenenWert(vorkommen));
        const IFormatDefinition* format = meta_->getFormatDefinition(vorkommen.getPfad());
        if (format == nullptr) return std::string();
        return format->getNullwert(*meta_, validierungsModus_->getDarstellungsInformation());
    }
    // Without an arrow the placeholder stands for the field itself, not its value: the result is
    // its XPath, or its plain path when there is no data object, and keeps the '$' signs around
    // it.
    if (p.find(PFAD_PFEIL) == std::string::npos) {
        IDaten* daten = daten_->getDaten();
        const RtExternalIdentifier extern_ = externesFeld(vorkommen, zustand);
        return "$" + (daten != nullptr ? daten->getXPath(extern_) : extern_.getPfad()) + "$";
    }
    return std::string(daten_->getWert(vorkommen));
}

// The field is named between the prefix and the first ')'; without a ')' the rest of the text is
// the name. A name that begins with '/' is a path and is translated into the unique name first.
std::string MainValidatorController::expandiereIndex(const std::string& p, const IterationState& zustand) const {
    const std::size_t anfang = INDEX_PRAEFIX.size();
    const std::size_t ende = p.find(')', anfang);
    const std::string f = p.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
    const bool istPfad = startsWith(f, "/");
    const std::string uniqueName = istPfad ? meta_->getUniqueName(f) : f;

    // The semantic value of the iteration wins. Only when the state carries none is the value read
    // from the data.
    std::string wert = zustand.getSemantischerWert();
    if (wert.empty()) {
        const std::vector<long>& maxIndizes = meta_->getMaxIndices(uniqueName);
        std::vector<int> indizes;
        // Takes the indices from the state, starting behind the sub-area, and fills levels the
        // state lacks with 0. A state of {-2, 3, 4} and a field of three levels give {3, 4, 0};
        // the last entry is then set to 1, so {3, 4, 1} is read.
        for (std::size_t i = 0; i < maxIndizes.size(); ++i) {
            const int ebene = static_cast<int>(i) + 1;
            indizes.push_back(static_cast<std::size_t>(ebene) < zustand.getIndizes().size() ? zustand.getIndex(ebene)
                                                                                            : 0);
        }
        if (!indizes.empty()) indizes.back() = 1;
        wert = daten_->getWert(RtInternalIdentifier(uniqueName, indizes, INDEX_NICHT_GESETZT));
    }
    if (wert.empty()) return std::string();

    if (endsWith(p, WERT_SUFFIX)) {
        const IMetaFeld* feld = meta_->getMetaFeld(f);
        try {
            return feld->konvertiereInIntern(wert, validierungsModus_->getDarstellungsInformation(), true,
                                             validierungsModus_->getDefdatenSteuernummer());
        } catch (const FormalUngueltigException&) {
            // A value that is formally invalid only empties the placeholder, so the finding can
            // still be reported. Other exceptions go on to the caller.
            return std::string();
        }
    }
    // What follows the arrow selects the category of the enumeration; without an arrow the lookup
    // receives an empty category.
    const std::size_t pfeil = p.find(PFAD_PFEIL);
    const std::string kategorie = pfeil == std::string::npos ? std::string() : p.substr(pfeil + PFAD_PFEIL.size());
    return getEnumerationCategoryValue(uniqueName, kategorie, wert, meta_);
}

}  // namespace tamrinrules_37_0

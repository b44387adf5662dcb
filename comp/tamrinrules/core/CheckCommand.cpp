/*
 * Carries out the formal check of a data record. formalePruefung scans the occurrences, tests
 * indices, sub-area, length, characters, blanks and format, reports findings and collects what
 * passes in a list of entries. ordne then sorts the entries and drops repetitions, sub-area
 * numbers are assigned in scan order, missing parent groups are added, and only then do the values
 * move into daten_. Entries refer to their paths by pointer and often to their texts by view, so
 * the metadata, namen_ and the supplied data must stay unchanged until the values are handed over.
 */
#include "tamrinrules/core/CheckCommand.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/core/FeldWerteIteratorWrapper.h"
#include "tamrinrules/formats/FehlerLookup.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/Utf8Zeichen.h"
#include "tamrinrules/meta/FeldTabelle.h"

namespace tamrinrules_37_0 {

namespace {

using K = IFormaleFehlerConstants;

// Longer values are refused before any other check.
const int MAX_WERTLAENGE = 99999;
// The regelart whose run reports no formal finding.
const int REGELART_HINWEISE = 1;

// The placeholder is kept as a bare pointer, which suffices for the string literals passed in
// here.
struct Ersetzung {
    const char* platzhalter;
    std::string text;
};

// The replacements run one after another on the growing text, so an inserted text that contains a
// later placeholder is replaced as well. Placeholders not listed, such as <fieldName>, stay for
// the reporting methods.
std::string ersetze(std::string text, const std::vector<Ersetzung>& ersetzungen) {
    for (const Ersetzung& e : ersetzungen) text = replaceAll(text, e.platzhalter, e.text);
    return text;
}

std::string zahl(long wert) { return int64ToString(wert); }

}  // namespace

// Members are initialised in the order of their declaration, and several are built from earlier
// ones: modus_ has to exist before konvertierungsInformation_, and both before daten_. meta is
// dereferenced here and must not be null.
CheckCommand::CheckCommand(IValidatorIntern* regeln, const ValidierungsModus& modus, IMetaDataValidierung* meta,
                           ILogger* logger)
    : logger_(logger),
      modus_(modus),
      konvertierungsInformation_(meta->getDezimaltrenner(), modus_.getDarstellungsInformation(),
                                 meta->getJahrFuerDatumsErgaenzung()),
      regeln_(regeln),
      meta_(meta),
      daten_(meta, modus_, konvertierungsInformation_),
      legalCharTester_(&meta->getErlaubteZeichen(), meta->isEncodingUTF8()),
      reportFormalErrors_(modus_.getRegelart() != REGELART_HINWEISE),
      passedFindings_(0),
      maxUsb_(-1),
      defdaten_(modus_.getDefdatenSteuernummer()),
      feldTabelle_(feldTabelleVon(meta)) {}

// Delegates with a default mode, whose regelart is 2, so formal findings are reported. The data
// are attached only once the delegated constructor has finished.
CheckCommand::CheckCommand(IValidatorIntern* regeln, IMetaDataValidierung* meta, ILogger* logger, IDaten* daten)
    : CheckCommand(regeln, ValidierungsModus(), meta, logger) {
    daten_.setDaten(daten);
}

CheckCommand::~CheckCommand() {}

// --- reporting --------------------------------------------------------------

std::string CheckCommand::vorlage(int meldungsId) const {
    return getFormalFehlertext(meldungsId, meta_->isQuelldatenart(), meta_->isEncodingUTF8());
}

// Without attached data the field's own path is used, so a finding can be worded in that case too.
std::string CheckCommand::feldText(const IIdentifier& feld) const {
    IDaten* daten = daten_.getDaten();
    return daten != nullptr ? daten->getXPath(feld) : feld.getPfad();
}

// The log line names the field itself and keeps <fieldName> in the message, while the result
// object gets the message with the name filled in. The field's address goes into a set handed to
// addFehler.
void CheckCommand::meldeFormalenFehler(IErgebnis* ergebnis, const IIdentifier& feld, const std::string& schluessel,
                                       const std::string& meldung, int kategorie) {
    if (!reportFormalErrors_) return;
    const std::string text = feldText(feld);
    if (logger_.isInfoEnabled()) {
        logger_.info("Feld <" + text + "> hat formalen Fehler " + schluessel + ": " + meldung);
    }
    const std::set<const IIdentifier*> nurFeld{&feld};
    const std::set<const IIdentifier*> leer;
    ergebnis->addFehler(IFormaleFehlerConstants::formalePruefung, schluessel, feld,
                        replaceAll(meldung, "<fieldName>", text), kategorie, nurFeld, leer, leer);
}

// The quiet counterpart of meldeFormalenFehler, with the category fixed at 1.
void CheckCommand::meldeFormalenFehlerOhneLog(IErgebnis* ergebnis, const IIdentifier& feld,
                                              const std::string& schluessel, const std::string& meldung) {
    if (!reportFormalErrors_) return;
    const std::set<const IIdentifier*> nurFeld{&feld};
    const std::set<const IIdentifier*> leer;
    ergebnis->addFehler(IFormaleFehlerConstants::formalePruefung, schluessel, feld,
                        replaceAll(meldung, "<fieldName>", feldText(feld)), 1, nurFeld, leer, leer);
}

// Leaves before the message template is looked up, so a run that reports nothing builds no texts.
// mitLog chooses between the two ways of reporting; the category is 1 in both.
void CheckCommand::melde(IErgebnis* ergebnis, const IIdentifier& feld, const std::string& schluessel, int meldungsId,
                         bool mitLog) {
    if (!reportFormalErrors_) return;
    if (mitLog) {
        meldeFormalenFehler(ergebnis, feld, schluessel, vorlage(meldungsId), 1);
    } else {
        meldeFormalenFehlerOhneLog(ergebnis, feld, schluessel, vorlage(meldungsId));
    }
}

// --- the checks of one occurrence ---------------------------------------------

bool CheckCommand::pruefeIndizes(IErgebnis* ergebnis, const IIdentifier& feld, const std::vector<long>& m) {
    // m holds the maximum of each level in the order of the indices. At most one finding arises
    // per occurrence, and all lower bounds are tested before any upper bound: for {1, 0, 5} with
    // maxima {1, 3, 4} only the 0 is reported. The first and the last index have messages of their
    // own, the levels between are reported as groups.
    const std::vector<int>& i = feld.getIndizes();
    const std::size_t n = i.size();
    if (n != m.size()) {
        // Messages that need placeholders are built only when they will be reported; the
        // occurrence is refused either way.
        if (reportFormalErrors_) {
            meldeFormalenFehler(
                ergebnis, feld, K::falscheAnzahlIndices,
                ersetze(vorlage(80), {{"<fieldPathName>", feld.getPfad()},
                                      {"<numberOfIndicesSpecified>", zahl(static_cast<long>(n))},
                                      {"<numberOfIndicesExpected>", zahl(static_cast<long>(m.size()))}}),
                1);
        }
        return false;
    }
    // A field without indices has no bounds to keep.
    if (n == 0) return true;

    if (i[0] < 1) {
        melde(ergebnis, feld, K::zuKleineLfdNummer, 66, false);
        return false;
    }
    for (std::size_t j = 1; j < n; ++j) {
        if (i[j] >= 1) continue;
        // With two or more indices the last one is the line. A single index has already been dealt
        // with as the first and never reaches this loop.
        if (j == n - 1) {
            melde(ergebnis, feld, K::zuKleineZeile, 68, false);
        } else if (reportFormalErrors_) {
            meldeFormalenFehlerOhneLog(ergebnis, feld, K::zuKleineKontextnummer,
                                       ersetze(vorlage(81), {{"<groupName>", pfadPraefix(feld.getPfad(), int(j))},
                                                             {"<groupIndexSpecified>", zahl(i[j])}}));
        }
        return false;
    }

    if (m[0] < i[0]) {
        melde(ergebnis, feld, K::zuGrosseLfdNummer, 67, true);
        return false;
    }
    // From here each index is at least 1 and both lists are equally long, so m[j] exists for each
    // j.
    for (std::size_t j = 1; j < n; ++j) {
        if (i[j] <= m[j]) continue;
        if (j == n - 1) {
            melde(ergebnis, feld, K::zuGrosseZeile, 69, true);
        } else if (reportFormalErrors_) {
            meldeFormalenFehler(ergebnis, feld, K::zuGrosseKontextnummer,
                                ersetze(vorlage(82), {{"<groupName>", pfadPraefix(feld.getPfad(), int(j))},
                                                      {"<groupIndexSpecified>", zahl(i[j])},
                                                      {"<maxGroupIndex>", zahl(m[j])}}),
                                1);
        }
        return false;
    }
    return true;
}

// Without a maximum the field must not name a sub-area; with one it has to name a number from 1 to
// max. The marker for "not set" is tested before the range, so a missing sub-area is reported as
// missing and not as a number out of bounds.
bool CheckCommand::pruefeUsb(IErgebnis* ergebnis, const IIdentifier& feld, int max) {
    const int usb = feld.getUsb();
    if (max == INDEX_NICHT_GESETZT) {
        if (usb == INDEX_NICHT_GESETZT) return true;
        melde(ergebnis, feld, K::usbAngegebenBeiMaxUsbNull, 73, true);
        return false;
    }
    if (usb == INDEX_NICHT_GESETZT) {
        melde(ergebnis, feld, K::keinUsbAngegeben, 72, true);
        return false;
    }
    if (usb < 1) {
        melde(ergebnis, feld, K::zuKleinerUsb, 70, false);
        return false;
    }
    if (usb > max) {
        melde(ergebnis, feld, K::zuGrosserUsb, 71, true);
        return false;
    }
    return true;
}

// Returns 1 for a refused value and 0 when there is no format to test; otherwise the format's
// answer is passed on. angaben is null when the character test refused the text. The tests stop at
// the first finding, so a value with blanks at both ends reports only the leading one.
int CheckCommand::pruefeWert(IErgebnis* ergebnis, const IIdentifier& feld, std::string_view wert,
                             const IFormatDefinition* format, bool enumeration, const Textangaben* angaben) {
    if (wert.empty()) {
        melde(ergebnis, feld, K::feldLeer, 74, true);
        return 1;
    }
    // Enumeration values arrive in the supplier's display texts when they are
    // converted; the character table applies to the internal values only.
    const bool ohneZeichentest = enumeration && konvertierungsInformation_.isKonvertiereEnumerationen();
    if (!ohneZeichentest && angaben == nullptr) {
        melde(ergebnis, feld, K::ZeichenNichtImZeichensatz, 79, true);
        return 1;
    }
    if (startsWithBlank(wert)) {
        melde(ergebnis, feld, K::fuehrendesBlank, 76, true);
        return 1;
    }
    if (endsWithBlank(wert)) {
        melde(ergebnis, feld, K::nachfolgendesBlank, 77, true);
        return 1;
    }
    if (format == nullptr) return 0;
    FormatPruefKontext kontext(FormatPruefKontext::geliehen, wert, &feld, ergebnis, !reportFormalErrors_,
                               &konvertierungsInformation_, defdaten_, &logger_, daten_.getDaten(), quelldatenart_,
                               utf8_);
    // The details of the character test are handed on only if it read the text in the encoding of
    // this run; otherwise the format check goes without them.
    if (legalCharTester_.isUtf8() == kontext.utf8) kontext.textangaben = angaben;
    return format->check(kontext, meta_);
}

// A group's value gets no format, blank or sub-area test. An empty one is dropped without a
// finding, any other is stored unconverted as both the given and the internal text. The path is
// entered in namen_ because the entry keeps just a pointer to it.
void CheckCommand::pruefeContainerWert(IErgebnis* ergebnis, const IIdentifier& feld, const std::string& wert,
                                       Ergebnisse& ergebnisse) {
    if (!pruefeIndizes(ergebnis, feld, meta_->getMaxIndicesContainer(feld.getPfad()))) return;
    if (wert.empty()) return;
    ergebnisse.emplace_back(&*namen_.insert(feld.getPfad()).first, feld.getIndizes(), feld.getUsb(), std::string(wert),
                            std::string(wert), nullptr, false);
}

CheckCommand::Ergebnis::Ergebnis(const std::string* pfad_, const std::vector<int>& indizes_, int usb_,
                                 std::string&& gegeben_, std::string&& intern_, const FeldAngaben* feld_,
                                 bool vorbelegen_)
    : pfad(pfad_),
      usb(usb_),
      anzahl(static_cast<std::uint32_t>(indizes_.size())),
      kurz{0, 0, 0, 0},
      gegeben(std::move(gegeben_)),
      intern(std::move(intern_)),
      feld(feld_),
      vorbelegen(vorbelegen_) {
    // Runs in the body because it may fill lang, which has to be constructed first.
    uebernimmIndizes(indizes_);
}

// For values that are stored just as they were read: only the view is kept, gegeben and intern
// stay empty, and wieGelesen records this. The viewed text must live until the value is handed to
// daten_.
CheckCommand::Ergebnis::Ergebnis(const std::string* pfad_, const std::vector<int>& indizes_, int usb_,
                                 std::string_view gelesen_, const FeldAngaben* feld_, bool vorbelegen_)
    : pfad(pfad_),
      usb(usb_),
      anzahl(static_cast<std::uint32_t>(indizes_.size())),
      kurz{0, 0, 0, 0},
      feld(feld_),
      gelesen(gelesen_),
      vorbelegen(vorbelegen_),
      wieGelesen(true) {
    uebernimmIndizes(indizes_);
}

void CheckCommand::Ergebnis::uebernimmIndizes(const std::vector<int>& indizes_) {
    // Up to four indices fit into kurz inside the entry; from the fifth on all of them go to the
    // heap.
    if (indizes_.size() > 4) lang.reset(new int[indizes_.size()]);
    // A plain loop: a library copy calls memmove for these few ints.
    int* ziel = lang ? lang.get() : kurz;
    for (std::size_t i = 0; i < indizes_.size(); ++i) ziel[i] = indizes_[i];
}

// Counts the entries taken from a block and frees it once all are gone; swapping with an empty
// vector returns the memory, which clear() would not promise. Each position may be passed only
// once, and the entry must not be touched afterwards. A block with a dropped repetition never
// reaches its full count and stays until the list itself is destroyed.
void CheckCommand::Ergebnisse::genommen(std::size_t i) {
    std::vector<Ergebnis>& block = bloecke_[i / BLOCK];
    if (++genommen_[i / BLOCK] == block.size()) std::vector<Ergebnis>().swap(block);
}

// Writes into an identifier of the caller, so a loop can reuse one object; path, indices and
// sub-area are all overwritten each time.
void CheckCommand::Ergebnis::alsIdentifier(RtInternalIdentifier& ziel) const {
    ziel.setPfad(*pfad);
    ziel.setIndizes(indizes(), anzahl);
    ziel.setUsb(usb);
}

// Cheap numbers are compared first and the path text last, so the order is not alphabetical: a
// path of two characters comes before any of three. The sequence must match that of kleiner,
// because SortierteIdentifier searches with this method in the order that ordne produced.
int CheckCommand::Ergebnis::vergleiche(const std::string& anderer, const int* andere, std::size_t andereAnzahl,
                                       int andererUsb) const {
    if (pfad->size() != anderer.size()) return pfad->size() < anderer.size() ? -1 : 1;
    if (anzahl != andereAnzahl) return anzahl < andereAnzahl ? -1 : 1;
    if (usb != andererUsb) return usb < andererUsb ? -1 : 1;
    const int* eigene = indizes();
    for (std::size_t i = 0; i < anzahl; ++i) {
        if (eigene[i] != andere[i]) return eigene[i] < andere[i] ? -1 : 1;
    }
    const int c = pfad->compare(anderer);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// --- relevance ------------------------------------------------------------------

template <typename Menge>
std::vector<RtInternalIdentifier> CheckCommand::elternGruppen(const RtInternalIdentifier& identifier,
                                                              const Menge& bekannt) const {
    // Climbs from parent to parent and collects those not in bekannt, nearest first. The climb
    // ends at the first known group, whose own ancestors are not looked at here. The first step
    // asks meta_ for the path name, the later ones use the group's own path.
    std::vector<RtInternalIdentifier> gruppen;
    std::optional<RtInternalIdentifier> eltern =
        identifier.getParentIdentifier(meta_->getPfadName(identifier.getPfad()));
    while (eltern && bekannt.count(*eltern) == 0) {
        gruppen.push_back(*eltern);
        // A copy, because eltern is overwritten with a result computed from it.
        const RtInternalIdentifier naechste = *eltern;
        eltern = naechste.getParentIdentifier(naechste.getPfad());
    }
    return gruppen;
}

// The restriction is grouped by path, so only candidates for this path are looked at. The exact
// lookup comes first; the slower pass over all patterns follows when it finds nothing.
bool CheckCommand::istRelevant(const Einschraenkung& einschraenkung, const RtInternalIdentifier& identifier) {
    const auto eintrag = einschraenkung.find(identifier.getPfad());
    if (eintrag == einschraenkung.end()) return false;
    if (eintrag->second.count(identifier) != 0) return true;
    for (const RtInternalIdentifier& muster : eintrag->second) {
        if (muster.matches(identifier)) return true;
    }
    return false;
}

// --- the phase ---------------------------------------------------------------------

namespace {

// The view's answers about one field, from the field table or asked anew.
struct Feldantworten {
    // Null when the answers come from the metadata and not from the field table; the entry
    // receives it as it is.
    const FeldAngaben* feld;
    const std::string* uniqueName;
    // Points at the metadata's own list, which must stay in place while the occurrences of the
    // field are scanned.
    const std::vector<long>* maxIndices;
    const IFormatDefinition* format;
    int maxUsb;
    bool ohneWertpruefung;
    bool enumeration;
};

// Whether the indices and the sub-area keep their bounds, in line for the
// occurrences that do; the checks that report are asked only for the others.
bool indizesPassen(const std::vector<int>& i, const std::vector<long>& m) {
    // Must accept nothing that pruefeIndizes would refuse, or the finding would be lost. Being too
    // strict would merely cost the second check.
    if (i.size() != m.size()) return false;
    for (std::size_t j = 0; j < i.size(); ++j) {
        if (i[j] < 1 || i[j] > m[j]) return false;
    }
    return true;
}

// Has to agree with pruefeUsb in the same way: where this answers true, the reporting check is not
// called.
bool usbPasst(int usb, int max) {
    if (max == INDEX_NICHT_GESETZT) return usb == INDEX_NICHT_GESETZT;
    return usb != INDEX_NICHT_GESETZT && usb >= 1 && usb <= max;
}

// The identifiers of the entries at the positions in `reihenfolge` (sorted,
// without repetition), asked whether they hold one.
template <typename Ergebnisse>
struct SortierteIdentifier {
    const Ergebnisse& ergebnisse;
    const std::vector<std::size_t>& reihenfolge;

    // Offers count like a std::set, so elternGruppen can work with either. It holds references
    // only: entries and order must not change while it is in use.
    std::size_t count(const RtInternalIdentifier& identifier) const {
        const auto vergleich = [&identifier](const auto& eintrag) {
            const int c = eintrag.vergleiche(identifier.getPfad(), identifier.getIndizes().data(),
                                             identifier.getIndizes().size(), identifier.getUsb());
            // Without a semantic index of its own the entry comes before one with.
            return c != 0 ? c : (identifier.getSemanticIndex().isNone() ? 0 : -1);
        };
        // Finds the first entry not before the identifier; whether it is the one sought has to be
        // tested separately, as it may be a larger one or the end.
        const auto it =
            std::lower_bound(reihenfolge.begin(), reihenfolge.end(), identifier,
                             [&](std::size_t i, const RtInternalIdentifier&) { return vergleich(ergebnisse[i]) < 0; });
        return it != reihenfolge.end() && vergleich(ergebnisse[*it]) == 0 ? 1 : 0;
    }
};

}  // namespace

namespace {

// An entry's parts in the order's sequence of tests, beside its position:
// the sort reads them without going through the blocks, and compares paths
// by their rank among the entries' paths.
struct Sortierschluessel {
    // Points into the entry itself, so the entries must not move while keys exist; ordne drops the
    // keys before it returns.
    const int* indizes;
    std::size_t position;
    std::uint32_t pfadLaenge;
    std::uint32_t anzahl;
    int usb;
    std::uint32_t pfadRang;
};

// Tests in the same sequence as Ergebnis::vergleiche, with the rank standing for the path text.
// That works because equal texts share a rank and ranks rise with the text.
bool kleiner(const Sortierschluessel& a, const Sortierschluessel& b) {
    if (a.pfadLaenge != b.pfadLaenge) return a.pfadLaenge < b.pfadLaenge;
    if (a.anzahl != b.anzahl) return a.anzahl < b.anzahl;
    if (a.usb != b.usb) return a.usb < b.usb;
    for (std::uint32_t i = 0; i < a.anzahl; ++i) {
        if (a.indizes[i] != b.indizes[i]) return a.indizes[i] < b.indizes[i];
    }
    return a.pfadRang < b.pfadRang;
}

// Neighbours in the order mostly differ in their path: its rank is tested first.
bool gleich(const Sortierschluessel& a, const Sortierschluessel& b) {
    // The path length needs no test, since equal ranks mean equal texts.
    if (a.pfadRang != b.pfadRang || a.usb != b.usb || a.anzahl != b.anzahl) return false;
    for (std::uint32_t i = 0; i < a.anzahl; ++i) {
        if (a.indizes[i] != b.indizes[i]) return false;
    }
    return true;
}

}  // namespace

// Returns the positions of the entries in sorted order without moving any entry. Four entries with
// keys 1, 3, 2, 3 form the runs {1, 3} and {2, 3}; merging gives positions 0, 2, 1, 3, and
// dropping the repeated 3 leaves 0, 2, 1.
std::vector<std::size_t> CheckCommand::ordne(const Ergebnisse& ergebnisse) {
    std::vector<Sortierschluessel> schluessel(ergebnisse.size());
    // The paths ranked by their texts, equal texts alike: the distinct paths
    // (a field's occurrences come one after another) sorted by address to
    // find an entry's, and by text to rank them.
    std::vector<const std::string*> pfade;
    for (std::size_t i = 0; i < ergebnisse.size(); ++i) {
        if (pfade.empty() || pfade.back() != ergebnisse[i].pfad) pfade.push_back(ergebnisse[i].pfad);
    }
    // std::less orders pointers to unrelated objects reliably, which the plain < operator does not
    // guarantee. The lookup below must use the same comparison.
    std::sort(pfade.begin(), pfade.end(), std::less<const std::string*>());
    pfade.erase(std::unique(pfade.begin(), pfade.end()), pfade.end());
    std::vector<std::uint32_t> nachText(pfade.size());
    for (std::uint32_t n = 0; n < nachText.size(); ++n) nachText[n] = n;
    std::sort(nachText.begin(), nachText.end(),
              [&pfade](std::uint32_t a, std::uint32_t b) { return *pfade[a] < *pfade[b]; });
    std::vector<std::uint32_t> rang(pfade.size());
    for (std::size_t r = 0; r < nachText.size(); ++r) {
        // Equal texts may sit at different addresses and must get one rank. For the texts A, B, A
        // in address order the ranks become 0, 2, 0; the gap does no harm, since ranks are only
        // compared.
        rang[nachText[r]] = r > 0 && *pfade[nachText[r]] == *pfade[nachText[r - 1]] ? rang[nachText[r - 1]]
                                                                                    : static_cast<std::uint32_t>(r);
    }
    const std::string* letzter = nullptr;
    std::uint32_t letzterRang = 0;
    for (std::size_t i = 0; i < schluessel.size(); ++i) {
        const Ergebnis& e = ergebnisse[i];
        // The search is repeated only when the path changes from one entry to the next.
        if (e.pfad != letzter) {
            const auto stelle = std::lower_bound(pfade.begin(), pfade.end(), e.pfad, std::less<const std::string*>());
            letzterRang = rang[static_cast<std::size_t>(stelle - pfade.begin())];
            letzter = e.pfad;
        }
        schluessel[i] =
            Sortierschluessel{e.indizes(), i, static_cast<std::uint32_t>(e.pfad->size()), e.anzahl, e.usb, letzterRang};
    }
    // The data come in long ascending runs (a few dozen in a large
    // declaration): merging the runs costs fewer comparisons than sorting.
    std::vector<std::size_t> grenzen{0};
    // A new run starts where a key is smaller than its predecessor; equal keys stay in one run.
    // Without entries the limits are 0 and 0, so no merge takes place.
    for (std::size_t i = 0; i < schluessel.size(); ++i) {
        if (i > 0 && kleiner(schluessel[i], schluessel[i - 1])) grenzen.push_back(i);
    }
    grenzen.push_back(schluessel.size());
    // Merging neighbours keeps equal identifiers in the order of the scan;
    // each round merges into the other buffer.
    std::vector<Sortierschluessel> anderer(grenzen.size() > 2 ? schluessel.size() : 0);
    // Each round merges the runs in pairs: limits 0, 2, 5, 9 become 0, 5, 9 and then 0, 9.
    while (grenzen.size() > 2) {
        std::vector<std::size_t> weiter{0};
        for (std::size_t r = 0; r + 1 < grenzen.size(); r += 2) {
            const auto anfang = schluessel.begin() + static_cast<long>(grenzen[r]);
            const auto mitte = schluessel.begin() + static_cast<long>(grenzen[r + 1]);
            // An odd run at the end is merged with an empty range. This copies it into the other
            // buffer, which is needed because the buffers are swapped afterwards.
            const auto ende = r + 2 < grenzen.size() ? schluessel.begin() + static_cast<long>(grenzen[r + 2]) : mitte;
            std::merge(anfang, mitte, mitte, ende, anderer.begin() + static_cast<long>(grenzen[r]), kleiner);
            weiter.push_back(grenzen[std::min(r + 2, grenzen.size() - 1)]);
        }
        schluessel.swap(anderer);
        grenzen.swap(weiter);
    }
    // Of equal identifiers the one recorded first comes first and stays.
    std::vector<std::size_t> reihenfolge;
    reihenfolge.reserve(schluessel.size());
    for (std::size_t i = 0; i < schluessel.size(); ++i) {
        if (i == 0 || !gleich(schluessel[i - 1], schluessel[i])) reihenfolge.push_back(schluessel[i].position);
    }
    return reihenfolge;
}

// Works in phases that must keep their order: prepare the restriction, scan and check, sort,
// assign sub-area numbers, add parent groups, hand over the values, and last report unknown
// fields. A null or empty relevant means that no field is left out.
void CheckCommand::formalePruefung(const std::set<RtInternalIdentifier>* relevant, IErgebnis* ergebnis) {
    if (logger_.isDebugEnabled()) logger_.debug("Starte die formale Pruefung");
    const boost::posix_time::ptime start = logger_.now();
    const bool eindeutig = meta_->isFeldnamenEindeutig();
    const bool utf8 = meta_->isEncodingUTF8();
    // pruefeWert passes utf8_ and quelldatenart_ on to the format checks, so both must be set
    // before the scan.
    utf8_ = utf8;
    quelldatenart_ = meta_->isQuelldatenart();
    // The level is the run's: asked once for the values, not for each.
    const bool trace = logger_.isTraceEnabled();

    Einschraenkung einschraenkung;
    if (relevant != nullptr && !relevant->empty()) {
        // The loop reads the caller's set while the parents go into this copy. elternGruppen
        // returns a finished list, so inserting does not disturb its search.
        std::set<RtInternalIdentifier> erweitert(*relevant);
        if (!eindeutig) {
            for (const RtInternalIdentifier& identifier : *relevant) {
                for (const RtInternalIdentifier& gruppe : elternGruppen(identifier, erweitert))
                    erweitert.insert(gruppe);
            }
        }
        for (const RtInternalIdentifier& identifier : erweitert)
            einschraenkung[identifier.getPfad()].insert(identifier);
    }
    const bool eingeschraenkt = !einschraenkung.empty();

    Ergebnisse ergebnisse;
    IDaten* daten = daten_.getDaten();
    // Without data the scan is skipped, but the later phases still run and add the static values.
    if (daten != nullptr) {
        std::unique_ptr<IDatenIterator> iterator(daten->createIterator());
        // The occurrences of one field come one after another: the answers
        // about the field are looked up once for all of them.
        std::string letzterPfad;
        // Tells "no path seen yet" from a previous path that happens to be empty.
        bool hatLetzten = false;
        bool istFeld = false;
        Feldantworten f{nullptr, nullptr, nullptr, nullptr, INDEX_NICHT_GESETZT, false, false};
        for (FeldWerteIteratorWrapper werte(logger_.getLogger(), iterator.get()); werte.isValid(); werte.advance()) {
            const IIdentifier& u = *werte.current();
            if (!hatLetzten || u.getPfad() != letzterPfad) {
                hatLetzten = false;
                const FeldAngaben* feld = feldTabelle_ != nullptr ? feldTabelle_->findeGegeben(u.getPfad()) : nullptr;
                if (feld != nullptr) {
                    istFeld = true;
                    f = Feldantworten{feld,         feld->uniqueName,       feld->maxIndices, feld->format,
                                      feld->maxUsb, feld->ohneWertpruefung, feld->enumeration};
                } else {
                    // If the path is no field, f keeps the answers of an earlier one; they are not
                    // read, because the occurrence is left at the istFeld test below.
                    istFeld = meta_->existsFeld(u.getPfad());
                    if (istFeld) {
                        f.feld = nullptr;
                        f.uniqueName = &meta_->getUniqueName(u.getPfad());
                        f.maxIndices = &meta_->getMaxIndices(*f.uniqueName);
                        f.format = meta_->getFormatDefinition(*f.uniqueName);
                        f.maxUsb = meta_->getMaxUsb(*f.uniqueName);
                        f.ohneWertpruefung = prueftKeineWerte(f.format);
                        f.enumeration = istEnumeration(f.format);
                    }
                }
                letzterPfad = u.getPfad();
                hatLetzten = true;
            }
            if (!istFeld) {
                // Unknown paths are only gathered here and reported after the scan. Where field
                // names are unique, a group's path counts as unknown too.
                if (!meta_->existsContainer(u.getPfad()) || eindeutig) {
                    daten_.addUnknown(u);
                } else {
                    pruefeContainerWert(ergebnis, u, iterator->getWert(), ergebnisse);
                }
                continue;
            }
            // An occurrence that breaks its bounds is dropped after its finding; unlike one with a
            // refused value it is not recorded as faulty.
            if (!indizesPassen(u.getIndizes(), *f.maxIndices) && !pruefeIndizes(ergebnis, u, *f.maxIndices)) continue;
            // The maximum is raised before the sub-area is tested, so an occurrence refused for
            // its sub-area still counts, one refused for its indices does not.
            if (f.maxUsb > maxUsb_) maxUsb_ = f.maxUsb;
            if (!usbPasst(u.getUsb(), f.maxUsb) && !pruefeUsb(ergebnis, u, f.maxUsb)) continue;
            if (trace) logger_.trace("Field == " + daten->getXPath(u));

            // The restriction applies after the bounds: a field that is not relevant can still
            // report a wrong index, but its value is not examined.
            if (eingeschraenkt &&
                !istRelevant(einschraenkung, RtInternalIdentifier(*f.uniqueName, u.getIndizes(), u.getUsb())))
                continue;

            // Fields without a value check do not have their value read; the entry carries "X" as
            // both texts and takes no part in the sub-area numbering.
            if (f.ohneWertpruefung) {
                ergebnisse.emplace_back(f.uniqueName, u.getIndizes(), u.getUsb(), "X", "X", f.feld, false);
                continue;
            }

            // The data's own text where they keep one: most values are
            // checked and stored as read, without a copy.
            const std::optional<std::string_view> text = iterator->getWertText();
            // If the data lend no view, gelesen stays empty and wert points into kopie, which must
            // then stay alive and unchanged as long as wert is used.
            const std::string_view gelesen = text ? *text : std::string_view();
            std::string kopie;
            if (!text) kopie = iterator->getWert();
            std::string_view wert = text ? gelesen : std::string_view(kopie);
            // No text is longer in characters than in bytes.
            const std::size_t laenge = utf8 && wert.size() > static_cast<std::size_t>(MAX_WERTLAENGE)
                                           ? static_cast<std::size_t>(getUtf8Laenge(wert))
                                           : wert.size();
            // The limit counts characters for UTF-8 and bytes otherwise: 100,000 bytes of two-byte
            // characters are 50,000 characters and pass, while 100,000 single-byte ones are
            // refused.
            if (laenge > static_cast<std::size_t>(MAX_WERTLAENGE)) {
                melde(ergebnis, u, K::wertZuLang, 75, true);
                daten_.addFaulty(u);
                continue;
            }
            Textangaben angaben{};
            bool erlaubt = legalCharTester_.test(wert, angaben);
            // A carriage return is a permitted line break to the test, or not
            // permitted: only then can the text hold one.
            bool ersetzt = false;
            if ((!erlaubt || angaben.umbruch) && wert.find('\r') != std::string_view::npos) {
                // A fresh string is built from wert before kopie is assigned, since wert may be a
                // view into kopie.
                kopie = replaceAll(std::string(wert), "\r\n", "\n");
                wert = kopie;
                // The text no longer matches the data's own, so it has to be stored as a copy. The
                // test is repeated because angaben described the text before the replacement.
                ersetzt = true;
                erlaubt = legalCharTester_.test(wert, angaben);
            }

            const int pruefung = pruefeWert(ergebnis, u, wert, f.format, f.enumeration, erlaubt ? &angaben : nullptr);
            if (pruefung == 1) {
                daten_.addFaulty(u);
                continue;
            }
            // Here the check noted something but let the value pass: it is counted and then stored
            // like the others.
            if (pruefung == 2) ++passedFindings_;

            const bool unveraendert =
                f.format == nullptr || f.format->konvertiertUnveraendert(konvertierungsInformation_, false);
            const bool wieGelesen = text && !ersetzt;
            // Neither conversion nor line breaks changed the value, so a view is enough and no
            // string is allocated.
            if (unveraendert && wieGelesen) {
                ergebnisse.emplace_back(f.uniqueName, u.getIndizes(), u.getUsb(), gelesen, f.feld,
                                        f.maxUsb != INDEX_NICHT_GESETZT);
                continue;
            }
            std::string gegeben;
            if (wieGelesen) {
                gegeben = wert;
            } else {
                // kopie holds the same text as wert here, whether fetched or rewritten. After the
                // move wert must not be read any more.
                gegeben = std::move(kopie);
            }
            // The conversion has to come before the next statement, which moves gegeben into the
            // entry.
            std::string internerWert =
                unveraendert ? gegeben : f.format->konvertiere(gegeben, konvertierungsInformation_, false, defdaten_);
            ergebnisse.emplace_back(f.uniqueName, u.getIndizes(), u.getUsb(), std::move(gegeben),
                                    std::move(internerWert), f.feld, f.maxUsb != INDEX_NICHT_GESETZT);
            // The text as the data hold it goes along even if the stored value was converted or
            // rewritten; it is empty when the data lent no view.
            ergebnisse[ergebnisse.size() - 1].gelesen = gelesen;
        }
    }

    std::vector<std::size_t> reihenfolge = ordne(ergebnisse);
    // One identifier serves every entry in turn.
    RtInternalIdentifier identifier;
    // The sub-areas are numbered in the order in which the scan met the
    // occurrences, each occurrence once.
    std::vector<std::size_t> vorbelegte;
    for (std::size_t i : reihenfolge) {
        if (ergebnisse[i].vorbelegen) vorbelegte.push_back(i);
    }
    // Sorting the positions restores the sequence of the scan, because entries were appended in
    // that sequence.
    std::sort(vorbelegte.begin(), vorbelegte.end());
    UsbMapping& numerierung = daten_.getUsbMapping();
    for (std::size_t i : vorbelegte) {
        const Ergebnis& eintrag = ergebnisse[i];
        // A mapping without index fields needs just the number of the sub-area, so no identifier
        // is built.
        if (!numerierung.hatIndexFelder()) {
            numerierung.preassign(eintrag.usb);
            continue;
        }
        eintrag.alsIdentifier(identifier);
        numerierung.preassign(identifier, eintrag.internerText(), eintrag.feld);
    }

    // The groups are gathered in a list of their own and appended only after the loop, because
    // bekannt searches the entries and their order meanwhile.
    if (!eindeutig) {
        const SortierteIdentifier<Ergebnisse> bekannt{ergebnisse, reihenfolge};
        std::vector<RtInternalIdentifier> platzhalter;
        for (std::size_t i : reihenfolge) {
            for (const RtInternalIdentifier& gruppe : elternGruppen(ergebnisse[i].identifier(), bekannt))
                platzhalter.push_back(gruppe);
        }
        for (const RtInternalIdentifier& gruppe : platzhalter) {
            ergebnisse.emplace_back(&*namen_.insert(gruppe.getPfad()).first, gruppe.getIndizes(), gruppe.getUsb(), "X",
                                    "X", nullptr, false);
        }
        // The new entries stand at the end and have to be sorted in. The same pass drops a group
        // that several fields asked for.
        if (!platzhalter.empty()) reihenfolge = ordne(ergebnisse);
    }
    daten_.reserveValues(reihenfolge.size());
    for (std::size_t i : reihenfolge) {
        Ergebnis& eintrag = ergebnisse[i];
        eintrag.alsIdentifier(identifier);
        // Replaces the supplied sub-area number by the internal one. The mapping needs the
        // assignments made above and an identifier that still carries the supplied number.
        identifier.setUsb(daten_.getUsbMapping().toInternal(identifier, eintrag.feld));
        daten_.addValue(identifier, std::move(eintrag.gegeben), std::move(eintrag.intern), eintrag.feld,
                        eintrag.gelesen, eintrag.wieGelesen);
        // Comes after the texts have been moved out, since it may free the block that eintrag
        // refers to.
        ergebnisse.genommen(i);
    }
    // Static values and faulty occurrences are registered once all values from the data are
    // stored.
    daten_.addStaticValues();
    daten_.registerFaultyOccurrences();

    // The finding names the path but not the occurrence: indices {2, 5} are reported as {0, 0} and
    // a given sub-area as 0, while one that was not set stays so.
    for (const auto& unbekannt : daten_.getUnknown()) {
        const RtExternalIdentifier& gegeben = unbekannt.second;
        const RtExternalIdentifier gemeldet(gegeben.getPfad(), std::vector<int>(gegeben.getIndizes().size(), 0),
                                            gegeben.getUsb() == INDEX_NICHT_GESETZT ? INDEX_NICHT_GESETZT : 0);
        melde(ergebnis, gemeldet, K::feldUnbekannt, 78, true);
    }

    if (logger_.isTraceEnabled()) logger_.logDauer("Die formale Pruefung benoetigt ", start);
}

}  // namespace tamrinrules_37_0

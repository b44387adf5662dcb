/*
 * Turns the occurrence texts of a query into identifier objects once, at construction, and from
 * then on computes assignments per call from the source and target values. A call runs in two
 * stages: expandiere asks the definition which variants apply and builds the instances, then
 * berechneZuordnungen filters their repetition values, lets them file their assignments in one
 * shared collector, has the collector sum, and takes the result. The filtering has to be finished
 * for the whole set of instances before the first one files anything, because the smallest first
 * value is compared across them. Raw identifier pointers travel through holders and catch blocks,
 * so that an error at any stage finds an owner for them.
 */
#include "tamrinrules/meta/ZuordnungsAbfrage.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/RationalNumber.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/formats/Utf8Zeichen.h"
#include "tamrinrules/meta/MetaSchluessel.h"
#include "tamrinrules/meta/ZuordnungsSammler.h"

namespace tamrinrules_37_0 {

namespace {

namespace fk = MetaFeldSchluessel;

// Identifier lists that are still being built: whatever has not been handed
// on when the holder dies is deleted.
struct EinheitHalter {
    Quelleinheit quelle;
    Zieleinheit ziel;

    // Not copyable, because two holders with the same pointers would both delete them.
    EinheitHalter() = default;
    EinheitHalter(const EinheitHalter&) = delete;
    EinheitHalter& operator=(const EinheitHalter&) = delete;
    ~EinheitHalter() {
        loescheIdentifier(quelle);
        loescheIdentifier(ziel);
    }

    // Hands both lists to a new assignment filed in the collector.
    void neueZuordnung(ZuordnungsSammler& sammler, bool benutzerEntscheidet, long gruppe) {
        // The lists are cleared only once the constructor has returned. If the allocation or the
        // constructor throws, the pointers still belong to the holder and its destructor deletes
        // them; after the clear it finds nothing left to delete.
        const IMetaZuordnung* zuordnung = new MetaZuordnung(quelle, ziel, benutzerEntscheidet, gruppe);
        quelle.clear();
        ziel.clear();
        sammler.add(gruppe, zuordnung);
    }
};

// Takes over the indices unchanged, unlike the groups of kinds 0, 1 and 4, whose identifiers are
// made for a given repetition value.
void kopiere(const std::vector<RtInternalIdentifier>& gruppe, Quelleinheit& out) {
    for (const RtInternalIdentifier& id : gruppe) {
        // The slot is made before the object. Were the object created first, a push_back that
        // fails to allocate would lose the only pointer to it. The same order is used wherever
        // identifiers are created in a list.
        out.push_back(nullptr);
        out.back() = new RtExternalIdentifier(id.getPfad(), id.getIndizes(), id.getUsb());
    }
}

// Clones the identifiers as well as the texts, because each assignment needs target objects of its
// own; sharing the pointers would have them deleted twice.
void kopiere(const Zieleinheit& ziel, Zieleinheit& out) {
    for (const auto& eintrag : ziel) {
        out.emplace_back(std::vector<const IIdentifier*>(), eintrag.second);
        for (const IIdentifier* id : eintrag.first) {
            out.back().first.push_back(nullptr);
            out.back().first.back() = new RtExternalIdentifier(*id);
        }
    }
}

// The value maps are keyed by RtInternalIdentifier, so an identifier held by pointer is converted
// to this value form before a lookup.
RtInternalIdentifier intern(const IIdentifier& id) {
    return RtInternalIdentifier(id.getPfad(), id.getIndizes(), id.getUsb());
}

// Turns a failed lookup into a std::runtime_error, the type berechneZielwert catches for
// definitions that ignore errors. The lookup for a sum in berechneZieleinheit happens before any
// definition is considered, so an unknown field there ends the call.
const IMetaFeld* bekanntesFeld(const std::string& pfad, const IMetaDatenartVZApp* meta) {
    const IMetaFeld* feld = getMetaFeld(pfad, meta);
    if (feld == nullptr) {
        throw std::runtime_error("Feld " + pfad + " unbekannt.");
    }
    return feld;
}

std::string wiederholungsartFehler(int art) {
    std::ostringstream text;
    // The classic locale keeps digit grouping of a global locale out of the number, so 1000 is
    // written as 1000.
    text.imbue(std::locale::classic());
    text << "Unbekannte Wiederholungsart " << art;
    return text.str();
}

// One occurrence "name[i,j]": the name and the index text between the brackets.
void zerlege(const std::string& text, std::string& name, std::vector<int>& indizes) {
    std::vector<std::string> teile;
    split(text, '[', teile);
    name = teile[0];
    // For "A[1,2]" the split leaves "A" and "1,2]", and the last character is cut off to give
    // "1,2". A plain "A" has no second part and passes an empty index text on.
    const std::string indexText = teile.size() > 1 ? teile[1].substr(0, teile[1].size() - 1) : std::string();
    parseIndexListe(indexText, indizes);
}

}  // namespace

void parseInterneIdentifierListe(const std::string& text, std::vector<RtInternalIdentifier>& out) {
    if (text.empty()) {
        return;
    }
    std::vector<std::string> teile;
    split(text, ';', teile);
    // Collected apart from out, so an occurrence that fails to parse leaves the caller's list as
    // it was.
    std::vector<RtInternalIdentifier> neu;
    for (const std::string& teil : teile) {
        std::string name;
        std::vector<int> indizes;
        zerlege(teil, name, indizes);
        neu.emplace_back(name, indizes, -2);
    }
    out.insert(out.end(), neu.begin(), neu.end());
}

RtExternalIdentifier* parseExternenIdentifier(const std::string& text) {
    std::string name;
    std::vector<int> indizes;
    zerlege(text, name, indizes);
    return new RtExternalIdentifier(name, indizes, -2);
}

void parseExterneIdentifierListe(const std::string& text, std::vector<const IIdentifier*>& out) {
    if (text.empty()) {
        return;
    }
    std::vector<std::string> teile;
    split(text, ';', teile);
    // Owns the new objects until the insert has succeeded. A failure in the third occurrence, for
    // instance, deletes the two finished ones in the catch block; after the insert the pointers
    // belong to out, and this list disappears without deleting them.
    Quelleinheit neu;
    try {
        for (const std::string& teil : teile) {
            neu.push_back(nullptr);
            neu.back() = parseExternenIdentifier(teil);
        }
        out.insert(out.end(), neu.begin(), neu.end());
    } catch (...) {
        loescheIdentifier(neu);
        throw;
    }
}

IfCondition::IfCondition() : operator_(6) {}

IfCondition::IfCondition(int operatorCode, const std::string& vergleichsText)
    : operator_(operatorCode), vergleichsText_(vergleichsText) {}

IfCondition::IfCondition(const IfCondition& other) = default;

IfCondition& IfCondition::operator=(const IfCondition& other) = default;

IfCondition::~IfCondition() {}

bool IfCondition::evaluate(const std::string& wert) const {
    // Returns before any number is read, so an unconditional definition also accepts texts that
    // are not numeric. Other codes without a case below do read both texts first.
    if (operator_ == 6) {
        return true;
    }
    // Comparing as numbers matters for the order: with code 0 and comparison text "10", the value
    // "9" fails, although as a string it would sort after "10".
    const RationalNumber v(wert);
    const RationalNumber c(vergleichsText_);
    switch (operator_) {
        case 0:
            return v > c;
        case 1:
            return v >= c;
        case 2:
            return v < c;
        case 3:
            return v <= c;
        case 4:
            return v == c;
        case 5:
            return v != c;
        default:
            return true;
    }
}

ZielFeldDefinition::ZielFeldDefinition()
    : konvertierung(Konvertierungsart::NONE),
      definiert(false),
      transformationsFlag(false),
      fehlerIgnorieren(false),
      nurBeiAbweichung(false) {}

// The entry counts as defined even when its target text is empty; in that case zielIdentifier
// stays empty and the copying in ZielGruppe still goes on past it.
ZielFeldDefinition::ZielFeldDefinition(const std::string& zielIdentifierText, const Konvertierung& konvertierung_,
                                       bool transformationsFlag_, bool fehlerIgnorieren_, const IfCondition& bedingung_,
                                       bool nurBeiAbweichung_)
    : konvertierung(konvertierung_),
      definiert(true),
      transformationsFlag(transformationsFlag_),
      fehlerIgnorieren(fehlerIgnorieren_),
      bedingung(bedingung_),
      nurBeiAbweichung(nurBeiAbweichung_) {
    parseInterneIdentifierListe(zielIdentifierText, zielIdentifier);
}

ZielGruppe::ZielGruppe() : benutzerEntscheidet(0) {}

ZielGruppe::ZielGruppe(const ZielFeldDefinition* definitionen_, int benutzerEntscheidet_)
    : benutzerEntscheidet(benutzerEntscheidet_) {
    // No length is passed, so a non-null array must end with a default-constructed entry. An array
    // of two definitions and that end entry yields two copies; an array that starts with the end
    // entry yields a group without definitions, which later steps skip.
    for (const ZielFeldDefinition* d = definitionen_; d != nullptr && d->definiert; ++d) {
        definitionen.push_back(*d);
    }
}

void AbfrageErgebnis::addWiederholung(int variante, long wert) {
    // Checked before the map is touched, since operator[] would create an entry and make
    // expandiere believe that a variant applies. Repeated values are kept as they come.
    if (variante != -1) {
        wiederholungen[variante].push_back(wert);
    }
}

ZuordnungsAbfrage::ZuordnungsAbfrage(int id, const char* const* quellGruppenTexte, const ZielGruppe* const* varianten,
                                     const std::string& benoetigteZielFelderText,
                                     const std::string& weitereZielFelderText, int anzahlVarianten,
                                     int gruppenProVariante, const IMetaDatenartVZApp* zielMetaDaten,
                                     bool werteKopieren, const std::vector<int>& wiederholungsarten,
                                     const std::vector<int>& indexPositionen)
    : id_(id),
      quellMetaDaten_(nullptr),
      zielMetaDaten_(zielMetaDaten),
      werteKopieren_(werteKopieren),
      wiederholungsarten_(wiederholungsarten),
      indexPositionen_(indexPositionen) {
    // A constructor that throws does not run the class's destructor, so the identifiers parsed up
    // to then have to be deleted here.
    try {
        for (const char* const* text = quellGruppenTexte; text != nullptr && *text != nullptr; ++text) {
            // A group is added even for an empty text. Its position must stay in step with
            // wiederholungsarten_, indexPositionen_ and the target groups of a variant, which are
            // all addressed by the same group index.
            quellGruppen_.emplace_back();
            parseExterneIdentifierListe(*text, quellGruppen_.back());
        }
        for (int v = 0; v < anzahlVarianten; ++v) {
            zielVarianten_.emplace_back(varianten[v], varianten[v] + gruppenProVariante);
        }
        parseExterneIdentifierListe(benoetigteZielFelderText, benoetigteZielFelder_);
        parseExterneIdentifierListe(weitereZielFelderText, weitereBenoetigteZielFelder_);
    } catch (...) {
        loescheIdentifier();
        throw;
    }
}

ZuordnungsAbfrage::~ZuordnungsAbfrage() { loescheIdentifier(); }

void ZuordnungsAbfrage::loescheIdentifier() {
    for (auto& gruppe : quellGruppen_) {
        // Qualified with the namespace because the member of the same name hides the free
        // function.
        tamrinrules_37_0::loescheIdentifier(gruppe);
    }
    tamrinrules_37_0::loescheIdentifier(benoetigteZielFelder_);
    tamrinrules_37_0::loescheIdentifier(weitereBenoetigteZielFelder_);
}

std::unique_ptr<std::vector<AbfrageInstanz>> ZuordnungsAbfrage::expandiere(const InterneWerte* quellwerte,
                                                                           const InterneWerte* zielwerte,
                                                                           IQuelldatenartDefinition* def) const {
    const AbfrageErgebnis ergebnis = def->werteAbfrageAus(id_, quellwerte, zielwerte);
    if (ergebnis.wiederholungen.empty()) {
        return nullptr;
    }
    std::unique_ptr<std::vector<AbfrageInstanz>> instanzen(new std::vector<AbfrageInstanz>());
    for (const auto& variante : ergebnis.wiederholungen) {
        // A negative variant number becomes a huge index through the cast and is rejected by at()
        // just like one that is too large. The instance keeps a pointer to this vector, so the
        // query must outlive its instances.
        const std::vector<ZielGruppe>& zielGruppen = zielVarianten_.at(static_cast<std::size_t>(variante.first));
        instanzen->emplace_back(*this, &zielGruppen, variante.second, ergebnis.zielIndex);
    }
    return instanzen;
}

// The metadata pointers are copied here, so setQuellMetaDaten has to be called before expandiere;
// a later call does not reach existing instances. Source identifiers are copied as values, while
// the target groups stay in the query.
AbfrageInstanz::AbfrageInstanz(const ZuordnungsAbfrage& abfrage, const std::vector<ZielGruppe>* zielGruppen,
                               const std::vector<long>& wiederholungsWerte, int zielIndex)
    : quellMetaDaten_(abfrage.getQuellMetaDaten()),
      zielMetaDaten_(abfrage.getZielMetaDaten()),
      zielGruppen_(zielGruppen),
      werteKopieren_(abfrage.isWerteKopieren()),
      wiederholungsarten_(abfrage.getWiederholungsarten()),
      wiederholungsWerte_(wiederholungsWerte),
      zielIndex_(zielIndex),
      indexPositionen_(abfrage.getIndexPositionen()) {
    for (const auto& gruppe : abfrage.getQuellGruppen()) {
        quellIdentifier_.emplace_back();
        for (const IIdentifier* id : gruppe) {
            quellIdentifier_.back().push_back(intern(*id));
        }
    }
}

// Collects index values from the source data for one half of the groups: those with a kind other
// than 0 when wiederholt is set, those of kind 0 otherwise. The set sorts them and drops
// duplicates.
void AbfrageInstanz::sammleWiederholungen(bool wiederholt, std::set<long>& werte,
                                          const InterneWerte& quellwerte) const {
    for (std::size_t g = 0; g < quellIdentifier_.size(); ++g) {
        if (!(*zielGruppen_).at(g).hatDefinitionen() || (wiederholungsarten_.at(g) != 0) != wiederholt) {
            continue;
        }
        std::set<std::string> pfade;
        for (const RtInternalIdentifier& id : quellIdentifier_[g]) {
            pfade.insert(id.getPfad());
        }
        // A negative position turns into a very large number here, fails the size comparison below
        // and so contributes no value.
        const std::size_t position = static_cast<std::size_t>(indexPositionen_.at(g));
        for (const auto& wert : quellwerte) {
            const std::vector<int>& indizes = wert.first.getIndizes();
            // Only the path has to match, not the indices listed in the group. With position 1, a
            // source value at A[3,7] contributes 7 even if the group names A[1,2].
            if (pfade.count(wert.first.getPfad()) != 0 && position < indizes.size()) {
                werte.insert(indizes[position]);
            }
        }
    }
}

void AbfrageInstanz::filtereWiederholungswerte(const InterneWerte& quellwerte) {
    std::set<long> vorhanden;
    sammleWiederholungen(true, vorhanden, quellwerte);
    // Groups of kind 0 count only when the repeated groups found nothing, and then with a single
    // value: from 2 and 5 just 2 is accepted. If the instance does not list that value, it ends up
    // empty and files no assignments.
    if (vorhanden.empty()) {
        std::set<long> einzeln;
        sammleWiederholungen(false, einzeln, quellwerte);
        if (!einzeln.empty()) {
            vorhanden.insert(*einzeln.begin());
        }
    }
    // Order and duplicates are kept, because the first value has a special role later. Values 3,
    // 1, 2, 1 with 1 and 3 present become 3, 1, 1.
    std::vector<long> behalten;
    for (long wert : wiederholungsWerte_) {
        if (vorhanden.count(wert) != 0) {
            behalten.push_back(wert);
        }
    }
    wiederholungsWerte_.swap(behalten);
}

void AbfrageInstanz::erzeugeZuordnungen(ZuordnungsSammler& sammler, const InterneWerte& quellwerte,
                                        const InterneWerte& zielwerte, long minimalerErsterWert) const {
    // Guards the front() call in erzeugeGruppenZuordnungen, which relies on at least one value.
    if (wiederholungsWerte_.empty()) {
        return;
    }
    for (std::size_t g = 0; g < quellIdentifier_.size(); ++g) {
        erzeugeGruppenZuordnungen(g, quellwerte, zielwerte, sammler, minimalerErsterWert);
    }
}

void AbfrageInstanz::erzeugeGruppenZuordnungen(std::size_t g, const InterneWerte& quellwerte,
                                               const InterneWerte& zielwerte, ZuordnungsSammler& sammler,
                                               long m) const {
    const ZielGruppe& zielGruppe = zielGruppen_->at(g);
    if (!zielGruppe.hatDefinitionen()) {
        return;
    }
    const std::vector<RtInternalIdentifier>& gruppe = quellIdentifier_[g];
    const std::vector<long>& w = wiederholungsWerte_;
    const long d = w.front();
    const bool benutzer = zielGruppe.benutzerEntscheidet != 0;
    // A group with a single occurrence takes its value and sends it through the value
    // transformation; two or more occurrences are joined and only cut to length. Kind 4 overrides
    // this with mode 1.
    const int textModus = gruppe.size() < 2 ? 2 : 0;
    const int position = indexPositionen_.at(g);
    // Passed in place of the real sources when an assignment is to name them without carrying
    // their values.
    const Quelleinheit keineQuelle;

    switch (wiederholungsarten_.at(g)) {
        // Values after the first have no effect on this kind.
        case 0: {
            EinheitHalter neu;
            erzeugeExterneIdentifier(gruppe, d, position, neu.quelle);
            berechneZieleinheit(neu.quelle, zielGruppe, textModus, quellwerte, zielwerte, neu.ziel);
            neu.neueZuordnung(sammler, benutzer, d);
            break;
        }
        case 1:
            for (long v : w) {
                // A fresh holder per value, so each assignment gets identifiers of its own and an
                // error in a later round deletes just the unfinished ones.
                EinheitHalter neu;
                erzeugeExterneIdentifier(gruppe, v, position, neu.quelle);
                berechneZieleinheit(neu.quelle, zielGruppe, textModus, quellwerte, zielwerte, neu.ziel);
                neu.neueZuordnung(sammler, benutzer, v);
            }
            break;
        case 2: {
            EinheitHalter erste;
            kopiere(gruppe, erste.quelle);
            // Without copying, the values appear only where the first value is the smallest over
            // the instances. If another instance starts with 1, this one with first value 3 still
            // files its assignment, but computes the targets from no source.
            berechneZieleinheit(werteKopieren_ || d == m ? erste.quelle : keineQuelle, zielGruppe, textModus,
                                quellwerte, zielwerte, erste.ziel);
            EinheitHalter vorlageHalter;
            if (werteKopieren_) {
                // Has to be taken before neueZuordnung, which empties erste. The template itself
                // stays in its holder and is deleted at the end of the case.
                kopiere(erste.ziel, vorlageHalter.ziel);
            }
            erste.neueZuordnung(sammler, benutzer, d);
            for (std::size_t i = 1; i < w.size(); ++i) {
                const long o = w[i];
                // The first value already has its assignment, so values 2, 5, 2 give one for 2 and
                // one for 5.
                if (o == d) {
                    continue;
                }
                EinheitHalter neu;
                kopiere(gruppe, neu.quelle);
                if (werteKopieren_) {
                    kopiere(vorlageHalter.ziel, neu.ziel);
                } else {
                    berechneZieleinheit(keineQuelle, zielGruppe, textModus, quellwerte, zielwerte, neu.ziel);
                }
                neu.neueZuordnung(sammler, benutzer, o);
            }
            break;
        }
        case 3:
            // An instance that starts with a larger value files nothing for this group; its other
            // groups are not affected.
            if (d == m) {
                EinheitHalter neu;
                kopiere(gruppe, neu.quelle);
                berechneZieleinheit(neu.quelle, zielGruppe, textModus, quellwerte, zielwerte, neu.ziel);
                neu.neueZuordnung(sammler, benutzer, d);
            }
            break;
        case 4: {
            EinheitHalter neu;
            for (long v : w) {
                // The occurrences for the different values gather in one list, so values 1 and 3
                // lead to a single assignment over both, filed under the first value.
                erzeugeExterneIdentifier(gruppe, v, position, neu.quelle);
            }
            berechneZieleinheit(neu.quelle, zielGruppe, 1, quellwerte, zielwerte, neu.ziel);
            neu.neueZuordnung(sammler, benutzer, d);
            break;
        }
        default:
            // Reached only for a group that has definitions in an instance that has repetition
            // values; otherwise an unknown kind goes unnoticed.
            throw std::runtime_error(wiederholungsartFehler(wiederholungsarten_.at(g)));
    }
}

void AbfrageInstanz::berechneZieleinheit(const Quelleinheit& quelle, const ZielGruppe& zielGruppe, int textModus,
                                         const InterneWerte& quellwerte, const InterneWerte& zielwerte,
                                         Zieleinheit& out) const {
    // Occurrences that are missing or count as having no value are left out before joining, so
    // "12", a missing value and "B" give "12 B" with a single space.
    std::vector<std::string> vorhanden;
    for (const IIdentifier* id : quelle) {
        const auto wert = quellwerte.find(intern(*id));
        if (wert != quellwerte.end() && istWertVorhanden(wert->second)) {
            vorhanden.push_back(wert->second);
        }
    }
    std::string text;
    if (!vorhanden.empty()) {
        if (textModus == 0) {
            text = vorhanden.front();
            for (std::size_t i = 1; i < vorhanden.size(); ++i) {
                text += " " + vorhanden[i];
            }
        } else if (textModus == 1) {
            // The first source occurrence decides which field does the summing, whichever
            // occurrences turned out to have values.
            text = summiereWerte(bekanntesFeld(quelle.front()->getPfad(), quellMetaDaten_), vorhanden);
        } else {
            text = vorhanden.front();
        }
    }

    for (const ZielFeldDefinition& definition : zielGruppe.definitionen) {
        // Used here only as an owner: its source list holds the target identifiers until they move
        // to out, and a definition skipped below has them deleted.
        EinheitHalter ziele;
        for (const RtInternalIdentifier& id : definition.zielIdentifier) {
            std::vector<int> indizes = id.getIndizes();
            // Replaces the first placeholder: indices -1,2 with target index 3 become 3,2. The
            // search works on a copy, as the definition is shared between calls.
            const auto platzhalter = std::find(indizes.begin(), indizes.end(), -1);
            if (platzhalter != indizes.end()) {
                *platzhalter = zielIndex_;
            }
            ziele.quelle.push_back(nullptr);
            ziele.quelle.back() = new RtExternalIdentifier(id.getPfad(), indizes, id.getUsb());
        }
        const std::string zielText = berechneZielwert(definition, quelle, text, textModus == 0);
        if (definition.nurBeiAbweichung && istUnveraendert(zielText, ziele.quelle, zielwerte)) {
            continue;
        }
        // The entry is added with an empty list and filled by a swap, which cannot fail. If adding
        // the entry throws, ziele still owns the identifiers.
        out.emplace_back(std::vector<const IIdentifier*>(), zielText);
        out.back().first.swap(ziele.quelle);
    }
}

std::string AbfrageInstanz::berechneZielwert(const ZielFeldDefinition& definition, const Quelleinheit& quelle,
                                             const std::string& text, bool zusammengesetzt) const {
    // Comes before the condition, so a text without a value is never read as a number.
    if (!istWertVorhanden(text)) {
        return text;
    }
    // Lies outside the try block, so an error while reading the condition's numbers leaves the
    // method regardless of fehlerIgnorieren.
    if (!definition.bedingung.evaluate(text)) {
        return std::string();
    }
    try {
        const std::string zielPfad =
            definition.zielIdentifier.empty() ? std::string() : definition.zielIdentifier.front().getPfad();
        const IMetaFeld* zielFeld = bekanntesFeld(zielPfad, zielMetaDaten_);
        if (!zusammengesetzt) {
            // Relies on a present text meaning that at least one source occurrence was passed in;
            // quelle must not be empty here.
            const IMetaFeld* quellFeld = bekanntesFeld(quelle.front()->getPfad(), quellMetaDaten_);
            // The arguments are recognised by position and by their exact type inside boost::any.
            // A result that is not a std::string raises boost::bad_any_cast, which is no
            // std::runtime_error and therefore passes the catch block below.
            const boost::any ergebnis = quellFeld->getWertParams(
                fk::KEY_WertTransformation,
                {boost::any(text), boost::any(zielFeld),
                 boost::any(konvertierungsartName(definition.konvertierung.getArt())),
                 boost::any(definition.konvertierung.getParameter()), boost::any(definition.transformationsFlag)});
            return boost::any_cast<std::string>(ergebnis);
        }
        // Compared unsigned: a field without limit (-1) cuts nothing.
        const unsigned int maxLaenge =
            static_cast<unsigned int>(boost::any_cast<int>(zielFeld->getWert(fk::KEY_MaxLaenge)));
        // Under UTF-8 the limit is compared with getUtf8Laenge, otherwise with the number of
        // bytes: a limit of 5 cuts "12 345" to "12 34" in the second branch. Cutting UTF-8 by
        // bytes could split a character.
        if (boost::any_cast<bool>(zielMetaDaten_->getWert(KEY_EncodingUTF8))) {
            if (maxLaenge < static_cast<unsigned int>(getUtf8Laenge(text))) {
                return getUtf8Teilstring(text, 0, maxLaenge);
            }
        } else if (maxLaenge < text.size()) {
            return text.substr(0, maxLaenge);
        }
        return text;
    } catch (const std::runtime_error&) {
        if (definition.fehlerIgnorieren) {
            return std::string();
        }
        throw;
    }
}

void AbfrageInstanz::summenPfade(std::vector<std::string>& out) const {
    for (std::size_t g = 0; g < quellIdentifier_.size(); ++g) {
        if (wiederholungsarten_.at(g) == 4 && !quellIdentifier_[g].empty()) {
            // The same occurrence whose field does the summing in berechneZieleinheit for this
            // kind.
            out.push_back(quellIdentifier_[g].front().getPfad());
        }
    }
}

// Looks at the first value of an instance, not at its smallest: lists 4,1 and 7 give 4. This
// matches the comparison with the first value in kinds 2 and 3.
long minimalerErsterWert(const std::vector<AbfrageInstanz>& instanzen) {
    long minimum = std::numeric_limits<int>::max();
    for (const AbfrageInstanz& instanz : instanzen) {
        if (!instanz.getWiederholungsWerte().empty()) {
            minimum = std::min(minimum, instanz.getWiederholungsWerte().front());
        }
    }
    return minimum;
}

bool istUnveraendert(const std::string& text, const std::vector<const IIdentifier*>& ziele,
                     const InterneWerte& zielwerte) {
    // Without a target occurrence there is nothing to compare, so the entry is kept.
    if (ziele.empty()) {
        return false;
    }
    const auto wert = zielwerte.find(intern(*ziele.front()));
    if (!text.empty()) {
        // Compared character by character, so "1" and "1.0" count as different.
        return wert != zielwerte.end() && wert->second == text;
    }
    return wert == zielwerte.end() || wert->second.empty();
}

void berechneZuordnungen(std::vector<AbfrageInstanz>& instanzen, const InterneWerte* quellwerte,
                         const InterneWerte* zielwerte, std::vector<const IMetaZuordnung*>& out) {
    if (instanzen.empty()) {
        return;
    }
    for (AbfrageInstanz& instanz : instanzen) {
        // Must run for the full set before the minimum is taken, because filtering can change the
        // first values. If 1,4 shrinks to 4 and another instance starts with 2, the minimum is 2;
        // taken earlier it would be 1, and no instance would file its groups of kind 3.
        instanz.filtereWiederholungswerte(*quellwerte);
    }
    // Whatever the collector still holds when an error leaves is deleted
    // with it.
    ZuordnungsSammler sammler(instanzen.front().getZielMetaDaten());
    const long m = minimalerErsterWert(instanzen);
    for (const AbfrageInstanz& instanz : instanzen) {
        instanz.erzeugeZuordnungen(sammler, *quellwerte, *zielwerte, m);
    }
    std::vector<std::string> pfade;
    // One instance is enough, since the instances of a query share its source groups and
    // repetition kinds.
    instanzen.front().summenPfade(pfade);
    // Runs after the last instance has filed its assignments, so that the sums can cover them, and
    // before they are handed out.
    sammler.summiere(pfade);
    sammler.alleZuordnungen(out);
}

}  // namespace tamrinrules_37_0

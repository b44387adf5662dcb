/*
 * Determines assignments between source and target fields, either by running the queries of a
 * source definition or by carrying values over to the same identifier. The entry functions receive
 * their parameters as boost::any and check number, presence and held type before doing any work; a
 * violation throws std::runtime_error. For the queries, values are first copied to internal
 * identifiers and validated; for the carry-over, each value is tested alone and a bad one is set
 * aside instead of ending the call. Assignments are raw pointers, kept in a ListenHalter until
 * they are handed to the caller.
 */
#include "tamrinrules/meta/Datenzuordnung.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "tamrinrules/base/ITRValidator.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/meta/ErgebnisFacade.h"
#include "tamrinrules/meta/LoggerImpl.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "tamrinrules/meta/MetaSchluessel.h"
#include "tamrinrules/meta/MetaViewHelpers.h"
#include "tamrinrules/meta/MetaZuordnung.h"
#include "tamrinrules/meta/ZuordnungsSammler.h"

namespace tamrinrules_37_0 {

namespace {

namespace fk = MetaFeldSchluessel;

const char* const ANZAHL_EINFUELLDATEN = "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 2 sein";
const char* const QUELLFELDER_LEER =
    "Der erste zusaetzlich zum Schluessel uebergebene Parameter muss die Quellfelder enthalten und darf nicht empty "
    "sein.";
const char* const ZIELFELDER_LEER =
    "Der zweite zusaetzlich zum Schluessel uebergebene Parameter muss die Zielfelder enthalten und darf nicht empty "
    "sein.";
const char* const KEINE_WERTEMAPS =
    "Die zusaetzlich zum Schluessel uebergebenen Parameter muessen vom Typ std::map<PIIdentifier, std::string> sein.";
const char* const ANZAHL_ZIELFELDER =
    "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss zwei oder drei sein.";
const char* const ERGEBNIS_LEER =
    "Der zweite zusaetzlich zum Schluessel uebergebene Parameter muss eine Instanz von IErgebnis enthalten und darf "
    "nicht null sein.";
const char* const NICHT_NULL = "Die zum Schluessel uebergebenen Parameter duerfen nicht null sein.";

std::string typFehler(const std::string& ordinal, const std::string& typ) {
    return "Der " + ordinal + " zusaetzlich zum Schluessel uebergebene Parameter muss vom Typ " + typ + " sein.";
}

std::string wertemapTypFehler(const std::string& ordinal) {
    return typFehler(ordinal, "std::map<PIIdentifier, std::string>*");
}

// Process-wide, built on first use and never changed: the application
// conditions and the mode of a source validation.
const std::map<std::string, IApplikationsBed*>& keineBedingungen() {
    static const std::map<std::string, IApplikationsBed*> leer;
    return leer;
}

const ValidierungsModus& vollstaendigePruefung() {
    // The lambda allows the object to be const although it is filled through setters, and the
    // initialisation of a local static runs once even with several threads.
    static const ValidierungsModus modus = [] {
        ValidierungsModus m;
        m.setPruefungsart(2);
        m.setRegelart(2);
        return m;
    }();
    return modus;
}

// The pointer form of any_cast returns null for another held type instead of throwing. The result
// points into the boost::any and is valid only as long as that object.
template <typename T>
const T* als(const boost::any& wert) {
    return boost::any_cast<T>(&wert);
}

// The outer list is cleared too, so no pointer to a deleted assignment stays behind.
void loesche(Zuordnungsliste& liste) {
    for (auto& innen : liste) {
        for (const IMetaZuordnung* z : innen) {
            delete z;
        }
    }
    liste.clear();
}

// Deletes the assignments of a result that does not reach the caller.
struct ListenHalter {
    Zuordnungsliste liste;
    ~ListenHalter() { loesche(liste); }
    // After the swap the destructor finds an empty list, and the caller has to delete the
    // assignments.
    Zuordnungsliste abgeben() {
        Zuordnungsliste ergebnis;
        ergebnis.swap(liste);
        return ergebnis;
    }
};

// The empty text also yields npos, so it needs no test of its own.
bool istLeerOderBlank(const std::string& wert) { return wert.find_first_not_of(" \t\n\r") == std::string::npos; }

std::vector<const ZuordnungsAbfrage*> abfragenVon(IQuelldatenartDefinition* def) {
    std::vector<const ZuordnungsAbfrage*> abfragen;
    def->getAbfragen(abfragen);
    return abfragen;
}

// Inserts the identifier unless the set holds an equal one.
void fuegeEindeutigEin(std::set<const IIdentifier*>& out, const IIdentifier* id) {
    // The set orders its pointers by address and would by itself accept two objects that name the
    // same field.
    if (!containsIdentifier(out, id)) {
        out.insert(id);
    }
}

// Returns true for an error. There must be as many indices as maxima, and each index runs from 1
// to its maximum: with the maxima 1 and 99, the indices 1, 99 pass, while 1, 0 and 1, 100 fail.
bool pruefeIndizesGegenMaxIndices(const IIdentifier& id, const IMetaFeld* feld) {
    const std::vector<long>& maxIndices = boost::any_cast<const std::vector<long>&>(feld->getWert(fk::KEY_MaxIndices));
    const std::vector<int>& indizes = id.getIndizes();
    if (indizes.size() != maxIndices.size()) {
        return true;
    }
    for (std::size_t i = 0; i < indizes.size(); ++i) {
        if (indizes[i] < 1 || indizes[i] > maxIndices[i]) {
            return true;
        }
    }
    return false;
}

// Returns true for an error. A maximum of -2 demands exactly -2 in the identifier; otherwise the
// number must lie between 1 and the maximum, so with a maximum of 3 the values 1 to 3 pass. Any
// other maximum below 1 rejects every identifier.
bool pruefeUsb(const IIdentifier& id, const IMetaDataValidierung* meta) {
    const int maxUsb = getMaxUsbFuerFeld(id.getPfad(), meta);
    if (maxUsb == -2) {
        return id.getUsb() != -2;
    }
    return id.getUsb() < 1 || id.getUsb() > maxUsb;
}

// Builds a list with one assignment whose source and target are the same identifier. Each side
// gets its own clone, so the result does not depend on the lifetime of id.
std::vector<const IMetaZuordnung*> erzeugeUebernahmeZuordnung(const IIdentifier& id, const std::string& wert) {
    std::unique_ptr<IIdentifier> quelle(id.clone());
    std::unique_ptr<IIdentifier> ziel(id.clone());
    const IMetaZuordnung* zuordnung = new MetaZuordnung({quelle.get()}, {{{ziel.get()}, wert}}, false, 1L);
    // Released only after the constructor has returned; if it throws, the two pointers still free
    // the clones.
    quelle.release();
    ziel.release();
    // Guards the assignment while the vector allocates its memory, which may throw.
    std::unique_ptr<const IMetaZuordnung> halter(zuordnung);
    std::vector<const IMetaZuordnung*> liste{zuordnung};
    halter.release();
    return liste;
}

Zuordnungsliste uebernehmeDaten(const IDaten* daten, const MetaDatenartVZApp* app, Wertemap* ungueltig,
                                const IDefdatenSteuernummer* defdaten) {
    ListenHalter out;
    const std::unique_ptr<IDatenIterator> it(daten->createIterator());
    for (; it->isValid(); it->next()) {
        const IIdentifier* id = it->getIdentifier();
        const std::string wert = daten->getWert(*id);
        if (istUebernahmeUngueltig(*id, wert, app, defdaten)) {
            // The iterator's pointer goes into the map without a clone, so these entries must not
            // be used after the identifiers behind daten are gone. Valid entries are cloned
            // instead.
            ungueltig->insert(std::make_pair(id, wert));
        } else {
            out.liste.push_back(erzeugeUebernahmeZuordnung(*id, wert));
        }
    }
    return out.abgeben();
}

}  // namespace

// Runs the queries that mention at least one supplied source path and returns one inner list for
// each query that produced assignments. A bad value in either map ends the call with an exception
// before the first query runs.
Zuordnungsliste zuordnungEinfuelldaten(IQuelldatenartDefinition* def, const std::vector<boost::any>& params) {
    if (params.size() != 2) {
        throw std::runtime_error(ANZAHL_EINFUELLDATEN);
    }
    if (params[0].empty()) {
        throw std::runtime_error(QUELLFELDER_LEER);
    }
    if (params[1].empty()) {
        throw std::runtime_error(ZIELFELDER_LEER);
    }
    // Both maps are held by value here, whereas the carry-over functions expect pointers to a
    // Wertemap.
    const Wertemap* quellParameter = als<Wertemap>(params[0]);
    const Wertemap* zielParameter = als<Wertemap>(params[1]);
    if (quellParameter == nullptr || zielParameter == nullptr) {
        throw std::runtime_error(KEINE_WERTEMAPS);
    }
    InterneWerte quellwerte;
    InterneWerte zielwerte;
    uebernehmeWerte(*quellParameter, quellwerte);
    uebernehmeWerte(*zielParameter, zielwerte);

    const IMetaDatenartVZApp* quellMeta = def->getMetaDaten();
    pruefeWerte(quellwerte, quellMeta);
    // The target's description is reached through the source's, so def alone supplies the rules
    // for both sides.
    pruefeWerte(zielwerte, boost::any_cast<const IMetaDatenartVZApp*>(quellMeta->getWert(KEY_ZielDatenart)));

    // Only paths are collected; indices and sub-area numbers play no part in preselecting the
    // queries.
    std::set<std::string> pfade;
    for (const auto& wert : quellwerte) {
        pfade.insert(wert.first.getPfad());
    }
    ListenHalter ergebnis;
    for (const ZuordnungsAbfrage* abfrage : abfragenVon(def)) {
        if (!referenziertVorhandeneFelder(*abfrage, pfade)) {
            continue;
        }
        const auto instanzen = abfrage->expandiere(&quellwerte, &zielwerte, def);
        if (!instanzen) {
            continue;
        }
        // The inner list is added first and filled in place, so assignments already made when an
        // exception occurs belong to ergebnis and are deleted. If nothing was calculated, it is
        // taken out again.
        ergebnis.liste.emplace_back();
        berechneZuordnungen(*instanzen, &quellwerte, &zielwerte, ergebnis.liste.back());
        if (ergebnis.liste.back().empty()) {
            ergebnis.liste.pop_back();
        }
    }
    return ergebnis.abgeben();
}

// Adds to out the target fields needed by the queries that mention a path present in the data. It
// returns true if such a query exists, but also if the validation before it counted entries; in
// that case out is left untouched, so true does not mean that fields were added.
bool zuordnungBenoetigteZielFelder(IQuelldatenartDefinition* def, const std::vector<boost::any>& params,
                                   std::set<const IIdentifier*>& out) {
    if (params.size() != 2 && params.size() != 3) {
        throw std::runtime_error(ANZAHL_ZIELFELDER);
    }
    const auto* daten = als<IDaten*>(params[0]);
    const auto* ergebnis = als<IErgebnis*>(params[1]);
    // Presence is tested before the type: an empty parameter or a null pointer gets the message
    // about missing content, and only a value of another type gets the type message.
    if (params[0].empty() || (daten != nullptr && *daten == nullptr)) {
        throw std::runtime_error(QUELLFELDER_LEER);
    }
    if (params[1].empty() || (ergebnis != nullptr && *ergebnis == nullptr)) {
        throw std::runtime_error(ERGEBNIS_LEER);
    }
    if (daten == nullptr) {
        throw std::runtime_error(typFehler("erste", "IDaten*"));
    }
    if (ergebnis == nullptr) {
        throw std::runtime_error(typFehler("zweite", "IErgebnis*"));
    }
    // The held types are tested exactly: an ILogger*, not a const one.
    const ILogger* logger = nullptr;
    if (params.size() == 3) {
        const auto* p = als<ILogger*>(params[2]);
        if (p == nullptr) {
            throw std::runtime_error(typFehler("dritte", "const ILogger*"));
        }
        // A null logger passed as third parameter has the same effect as leaving the parameter
        // out.
        logger = *p;
    }

    RofoErgebnisImpl rofoErgebnis(*ergebnis);
    RofoLoggerImpl rofoLogger(logger);
    def->getValidator()->checkAll(*daten, keineBedingungen(), &rofoErgebnis, vollstaendigePruefung(), &rofoLogger);
    // Validation comes first, so the queries are not looked at when it has counted such entries.
    if (rofoErgebnis.getAnzahl(1) > 0) {
        return true;
    }

    const std::vector<const ZuordnungsAbfrage*> abfragen = abfragenVon(def);
    std::set<std::string> pfade;
    {
        const std::unique_ptr<IDatenIterator> it((*daten)->createIterator());
        for (; it->isValid(); it->next()) {
            pfade.insert(it->getIdentifier()->getPfad());
        }
    }
    bool gefunden = false;
    for (const ZuordnungsAbfrage* abfrage : abfragen) {
        if (!referenziertVorhandeneFelder(*abfrage, pfade)) {
            continue;
        }
        // Set before the fields are collected, so a matching query counts even if it adds no field
        // to out.
        gefunden = true;
        // The query's pointers are stored without a clone, so out does not own them. Both loops go
        // through the same check, and a field needed by several queries appears once.
        for (const IIdentifier* id : abfrage->getBenoetigteZielFelder()) {
            fuegeEindeutigEin(out, id);
        }
        for (const IIdentifier* id : abfrage->getWeitereBenoetigteZielFelder()) {
            fuegeEindeutigEin(out, id);
        }
    }
    return gefunden;
}

// Expects the data, the previous year's values, the tax number defaults and the map for rejected
// values, in this order. The assignments are returned, while values that fail a check end up in
// the map of the fourth parameter.
Zuordnungsliste einfuelldatenAusVorjahr(const MetaDatenartVZApp* app, const std::vector<boost::any>& params) {
    if (params.size() != 4) {
        throw std::runtime_error("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 4 sein");
    }
    // This catches parameters without content; a parameter that holds a null pointer is not empty
    // and is dealt with further down.
    for (const boost::any& p : params) {
        if (p.empty()) {
            throw std::runtime_error(NICHT_NULL);
        }
    }
    const auto* daten = als<IDaten*>(params[0]);
    if (daten == nullptr) {
        throw std::runtime_error(typFehler("erste", "IDaten*"));
    }
    const auto* vorjahr = als<Wertemap*>(params[1]);
    if (vorjahr == nullptr) {
        throw std::runtime_error(wertemapTypFehler("zweite"));
    }
    const auto* defdaten = als<IDefdatenSteuernummer*>(params[2]);
    if (defdaten == nullptr) {
        throw std::runtime_error(typFehler("dritte", "IDefdatenSteuernummer*"));
    }
    const auto* ungueltig = als<Wertemap*>(params[3]);
    if (ungueltig == nullptr) {
        throw std::runtime_error(wertemapTypFehler("vierte"));
    }
    // Of the pointers held in params, these two are dereferenced by uebernehmeDaten itself.
    // defdaten is merely passed on to the field validation and may be null here.
    if (*daten == nullptr || *ungueltig == nullptr) {
        throw std::runtime_error(NICHT_NULL);
    }
    return uebernehmeDaten(*daten, app, *ungueltig, *defdaten);
}

// Does the same carry-over without previous year's values, so the defaults move to second place
// and the map for rejected values to third.
Zuordnungsliste datenuebernahmeInnerhalbVonVZ(const MetaDatenartVZApp* app, const std::vector<boost::any>& params) {
    if (params.size() != 3) {
        throw std::runtime_error("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 3 sein.");
    }
    for (const boost::any& p : params) {
        if (p.empty()) {
            throw std::runtime_error(NICHT_NULL);
        }
    }
    const auto* daten = als<IDaten*>(params[0]);
    if (daten == nullptr) {
        throw std::runtime_error(typFehler("erste", "IDaten*"));
    }
    const auto* defdaten = als<IDefdatenSteuernummer*>(params[1]);
    if (defdaten == nullptr) {
        throw std::runtime_error(typFehler("zweite", "IDefdatenSteuernummer"));
    }
    const auto* ungueltig = als<Wertemap*>(params[2]);
    if (ungueltig == nullptr) {
        throw std::runtime_error(wertemapTypFehler("dritte"));
    }
    if (*daten == nullptr || *ungueltig == nullptr) {
        throw std::runtime_error(NICHT_NULL);
    }
    return uebernehmeDaten(*daten, app, *ungueltig, *defdaten);
}

void pruefeWerte(const InterneWerte& werte, const IMetaDatenartVZApp* meta) {
    for (const auto& eintrag : werte) {
        // Tested before the field is looked up, so a blank value for an unknown field is reported
        // as blank.
        if (istLeerOderBlank(eintrag.second)) {
            throw std::runtime_error("Fuer das Feld " + eintrag.first.getPfad() +
                                     " wurde ein ungueltiger Wert uebergeben. Der Leerstring und nur aus "
                                     "Leerzeichen bestehende Werte sind nicht erlaubt.");
        }
        pruefeFeldwert(eintrag.first, meta, eintrag.second);
    }
}

// Checks in the order known field, number of indices, value; the first violation is the one
// thrown, and the later checks assume the earlier ones passed.
void pruefeFeldwert(const RtInternalIdentifier& id, const IMetaDatenartVZApp* meta, const std::string& wert) {
    const IMetaFeld* feld = getMetaFeld(id.getPfad(), meta);
    if (feld == nullptr) {
        throw std::runtime_error("Feld " + id.getPfad() + " unbekannt.");
    }
    pruefeIndexanzahl(id, boost::any_cast<bool>(meta->getWert(KEY_Feldnamen_Eindeutig)));
    // The result is dropped because a rejected value shows itself by an exception, as the catch in
    // istUebernahmeUngueltig also expects.
    feld->getWertParams(MetaFeld::KEY_Validierung, {boost::any(wert)});
}

void pruefeIndexanzahl(const RtInternalIdentifier& id, bool feldnamenEindeutig) {
    const std::string& pfad = id.getPfad();
    // With unique field names the number is fixed at two; otherwise each slash in the path stands
    // for one index, so "/A/B/C" needs three.
    const int erwartet = feldnamenEindeutig ? 2 : static_cast<int>(std::count(pfad.begin(), pfad.end(), '/'));
    if (static_cast<int>(id.getIndizes().size()) != erwartet) {
        throw std::runtime_error("Anzahl der Indizes fuer Feld " + pfad + " muss " + intToString(erwartet) + " sein.");
    }
}

void uebernehmeWerte(const Wertemap& in, InterneWerte& out) {
    // The caller's map is ordered by address; walking it by value keeps the
    // choice among equal keys independent of where the identifiers live.
    std::vector<std::pair<RtExternalIdentifier, const std::string*>> eintraege;
    for (const auto& eintrag : in) {
        // Null keys are skipped, since the copy on the next line dereferences the pointer.
        if (eintrag.first != nullptr) {
            eintraege.emplace_back(RtExternalIdentifier(*eintrag.first), &eintrag.second);
        }
    }
    // Equal identifiers are ordered by their values, and the insertion below keeps the first. The
    // smaller text therefore wins: of "9" and "10" for one field, "10" is kept.
    std::sort(eintraege.begin(), eintraege.end(), [](const auto& a, const auto& b) {
        if (a.first < b.first) {
            return true;
        }
        if (b.first < a.first) {
            return false;
        }
        return *a.second < *b.second;
    });
    for (const auto& eintrag : eintraege) {
        out.insert(std::make_pair(
            RtInternalIdentifier(eintrag.first.getPfad(), eintrag.first.getIndizes(), eintrag.first.getUsb()),
            *eintrag.second));
    }
}

// One match in any group is enough: a query with the sources A and B is selected even if only B
// was supplied. Indices are not compared.
bool referenziertVorhandeneFelder(const ZuordnungsAbfrage& abfrage, const std::set<std::string>& pfade) {
    for (const auto& gruppe : abfrage.getQuellGruppen()) {
        for (const IIdentifier* id : gruppe) {
            if (pfade.count(id->getPfad()) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Returns true if the value cannot be carried over. The field must be known before its validation
// and maxima can be read, hence the order of the checks.
bool istUebernahmeUngueltig(const IIdentifier& id, const std::string& wert, const MetaDatenartVZApp* app,
                            const IDefdatenSteuernummer* defdaten) {
    const IMetaFeld* feld = getMetaFeld(id.getPfad(), app);
    if (feld == nullptr) {
        return true;
    }
    try {
        feld->getWertParams(MetaFeld::KEY_Validierung, {boost::any(wert), boost::any(defdaten)});
    } catch (const std::runtime_error&) {
        return true;
    }
    return pruefeIndizesGegenMaxIndices(id, feld) || pruefeUsb(id, app->getMetaDataValidierung());
}

bool istQuelldatenartSchluessel(const std::string& key) {
    // Joined once on the first call and searched as one text; the # keeps the end of one key and
    // the start of the next from forming a match together.
    static const std::string schluessel = KEY_MetaFeld + "#" + KEY_ZielDatenart + "#" + KEY_QuellDatenarten + "#" +
                                          KEY_ZuordnungEinfuelldaten + "#" + KEY_ZuordnungBenoetigteZielFelder + "#" +
                                          KEY_ZuordnungReferenzierteQuellfelder;
    return schluessel.find(key) != std::string::npos;
}

}  // namespace tamrinrules_37_0

/*
 * Files assignments by group number in gruppen_ and merges those that feed one target into a
 * single assignment carrying a decimal sum. summiere drives the work: for each path summiereZiele
 * finds the targets, summiereZiel picks the summands, verbindeGruppe builds the merged assignment,
 * and pruefeSumme lets the target field check it before a group changes. gruppen_ holds owning raw
 * pointers, so whatever leaves it is either deleted or handed over. alleZuordnungen empties the
 * collector, so add and summiere have to run before it.
 */
#include "tamrinrules/meta/ZuordnungsSammler.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "tamrinrules/base/RationalNumber.h"
#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "tamrinrules/meta/MetaSchluessel.h"
#include "tamrinrules/meta/WertTransformation.h"

namespace tamrinrules_37_0 {

namespace {

namespace fk = MetaFeldSchluessel;

// The first source alone decides: an assignment with sources B, A belongs to the sum of B and is
// passed over for A. The emptiness test keeps front() off an empty list.
bool hatErstenQuellPfad(const IMetaZuordnung* zuordnung, const std::string& pfad) {
    const Quelleinheit& quelle = getQuelleinheit(zuordnung);
    return !quelle.empty() && quelle.front()->getPfad() == pfad;
}

// The path of the single target, or null when there is none.
const std::string* einzigerZielPfad(const IMetaZuordnung* zuordnung) {
    const IIdentifier* ziel = einzigesZiel(getZieleinheit(zuordnung));
    return ziel == nullptr ? nullptr : &ziel->getPfad();
}

bool gehoertZurSumme(const IMetaZuordnung* zuordnung, const std::string& pfad, const std::string& zielPfad) {
    if (!hatErstenQuellPfad(zuordnung, pfad)) {
        return false;
    }
    const std::string* ziel = einzigerZielPfad(zuordnung);
    return ziel != nullptr && *ziel == zielPfad;
}

const IMetaFeld* zielFeld(const std::string& pfad, const IMetaDatenartVZApp* meta) {
    const IMetaFeld* feld = getMetaFeld(pfad, meta);
    if (feld == nullptr) {
        throw std::runtime_error("Feld " + pfad + " unbekannt.");
    }
    return feld;
}

std::string ersetze(std::string text, char alt, char neu) {
    std::replace(text.begin(), text.end(), alt, neu);
    return text;
}

}  // namespace

ZuordnungsSammler::ZuordnungsSammler(const IMetaDatenartVZApp* zielMetaDaten) : zielMetaDaten_(zielMetaDaten) {}

ZuordnungsSammler::~ZuordnungsSammler() { loescheAlle(); }

void ZuordnungsSammler::add(long gruppe, const IMetaZuordnung* zuordnung) {
    // The guard deletes the assignment when creating the group or growing its vector throws.
    // release comes last because from then on gruppen_ owns the pointer.
    std::unique_ptr<const IMetaZuordnung> halter(zuordnung);
    gruppen_[gruppe].push_back(zuordnung);
    halter.release();
}

void ZuordnungsSammler::summiere(const std::vector<std::string>& pfade) {
    for (const std::string& pfad : pfade) {
        summiereZiele(pfad);
    }
    entferneLeereGruppen();
}

void ZuordnungsSammler::summiereZiele(const std::string& pfad) {
    // The target paths are gathered first, as copies, because summiereZiel deletes assignments and
    // erases from the very vectors this loop walks. The set also makes a target filled from
    // several groups come up once.
    std::set<std::string> zielPfade;
    for (const auto& gruppe : gruppen_) {
        for (const IMetaZuordnung* zuordnung : gruppe.second) {
            const std::string* ziel = einzigerZielPfad(zuordnung);
            if (ziel != nullptr && hatErstenQuellPfad(zuordnung, pfad)) {
                zielPfade.insert(*ziel);
            }
        }
    }
    for (const std::string& zielPfad : zielPfade) {
        summiereZiel(pfad, zielPfad);
    }
}

void ZuordnungsSammler::summiereZiel(const std::string& pfad, const std::string& zielPfad) {
    // Filled in group and filing order, so front() is the summand whose slot, group number and
    // target identifier the merged assignment takes over.
    std::vector<const IMetaZuordnung*> liste;
    for (const auto& gruppe : gruppen_) {
        for (const IMetaZuordnung* zuordnung : gruppe.second) {
            if (gehoertZurSumme(zuordnung, pfad, zielPfad)) {
                liste.push_back(zuordnung);
            }
        }
    }
    // A lone assignment is its own sum and keeps its text exactly as written, without reformatting
    // or a check by pruefeSumme.
    if (liste.size() < 2) {
        return;
    }
    // The groups are visited in ascending order, so the group of the first
    // member is the smallest.
    long ersteGruppe = 0;
    for (const auto& gruppe : gruppen_) {
        if (std::find(gruppe.second.begin(), gruppe.second.end(), liste.front()) != gruppe.second.end()) {
            ersteGruppe = gruppe.first;
            break;
        }
    }
    // Building and checking come before the first delete. If either throws, the groups still hold
    // the old assignments and the smart pointer frees the merged one.
    std::unique_ptr<const IMetaZuordnung> verbunden(verbindeGruppe(liste, ersteGruppe));
    pruefeSumme(verbunden.get());

    // Every summed assignment leaves its group; the merged one takes the
    // place of the first. Removing only the first of each group would keep a
    // second summand of the same group beside the sum, and replacing the
    // first assignment of the path regardless of its target would lose an
    // assignment of another target.
    for (auto& gruppe : gruppen_) {
        std::vector<const IMetaZuordnung*>& zuordnungen = gruppe.second;
        for (auto it = zuordnungen.begin(); it != zuordnungen.end();) {
            if (std::find(liste.begin(), liste.end(), *it) == liste.end()) {
                ++it;
                continue;
            }
            // Decided before the delete, while the pointer is still valid. The first summand's
            // slot is overwritten in place, which keeps the order of its neighbours; a further
            // summand is erased, and erase yields the iterator to go on with.
            const bool ersterSummand = *it == liste.front();
            delete *it;
            if (ersterSummand) {
                *it = verbunden.release();
                ++it;
            } else {
                it = zuordnungen.erase(it);
            }
        }
    }
}

const IMetaZuordnung* ZuordnungsSammler::verbindeGruppe(const std::vector<const IMetaZuordnung*>& liste,
                                                        long gruppe) const {
    std::vector<const IIdentifier*> quellen;
    for (const IMetaZuordnung* zuordnung : liste) {
        const Quelleinheit& quelle = getQuelleinheit(zuordnung);
        quellen.insert(quellen.end(), quelle.begin(), quelle.end());
    }
    // Stable, so sources with the same largest index stay in group and filing order: 3, 1, 1
    // becomes 1, 1, 3 with the two 1s in their former order.
    std::stable_sort(quellen.begin(), quellen.end(), [](const IIdentifier* a, const IIdentifier* b) {
        return getGroessterIndex(a) < getGroessterIndex(b);
    });

    const IIdentifier* ziel = einzigesZiel(getZieleinheit(liste.front()));
    const IMetaFeld* feld = zielFeld(ziel->getPfad(), zielMetaDaten_);
    std::vector<std::string> texte;
    for (const IMetaZuordnung* zuordnung : liste) {
        texte.push_back(einzigerZielText(getZieleinheit(zuordnung)));
    }
    const std::string summe = summiereWerte(feld, texte);

    Quelleinheit neueQuellen;
    Zieleinheit neuesZiel;
    try {
        for (const IIdentifier* id : quellen) {
            // Copies are needed because summiereZiel deletes the summands afterwards, and the
            // merged assignment must not share identifiers with them.
            neueQuellen.push_back(new RtExternalIdentifier(*id));
        }
        // The entry goes in with an empty identifier list and is filled in place, so the catch
        // block can reach the new identifier through neuesZiel.
        neuesZiel.emplace_back(std::vector<const IIdentifier*>(), summe);
        neuesZiel.back().first.push_back(new RtExternalIdentifier(*ziel));
        return new MetaZuordnung(neueQuellen, neuesZiel, false, gruppe);
    } catch (...) {
        loescheIdentifier(neueQuellen);
        loescheIdentifier(neuesZiel);
        throw;
    }
}

void ZuordnungsSammler::pruefeSumme(const IMetaZuordnung* zuordnung) const {
    const Zieleinheit& ziel = getZieleinheit(zuordnung);
    const IMetaFeld* feld = zielFeld(einzigesZiel(ziel)->getPfad(), zielMetaDaten_);
    // Called for its exception alone; the returned value is dropped.
    feld->getWertParams(MetaFeld::KEY_Validierung, {boost::any(einzigerZielText(ziel))});
}

void ZuordnungsSammler::entferneLeereGruppen() {
    for (auto gruppe = gruppen_.begin(); gruppe != gruppen_.end();) {
        // One present text keeps the whole group, including its assignments without text: "" and
        // "5" stay together, while "" and "null" are deleted. A group emptied by merging has no
        // text either and goes the same way.
        bool hatText = false;
        for (const IMetaZuordnung* zuordnung : gruppe->second) {
            for (const auto& eintrag : getZieleinheit(zuordnung)) {
                hatText = hatText || istWertVorhanden(eintrag.second);
            }
        }
        if (hatText) {
            ++gruppe;
            continue;
        }
        for (const IMetaZuordnung* zuordnung : gruppe->second) {
            delete zuordnung;
        }
        gruppe = gruppen_.erase(gruppe);
    }
}

void ZuordnungsSammler::alleZuordnungen(std::vector<const IMetaZuordnung*>& out) {
    for (auto& gruppe : gruppen_) {
        while (!gruppe.second.empty()) {
            // Appending before erasing leaves the pointer with the collector if push_back throws.
            out.push_back(gruppe.second.front());
            gruppe.second.erase(gruppe.second.begin());
        }
    }
    gruppen_.clear();
}

void ZuordnungsSammler::loescheAlle() {
    for (auto& gruppe : gruppen_) {
        for (const IMetaZuordnung* zuordnung : gruppe.second) {
            delete zuordnung;
        }
    }
    gruppen_.clear();
}

bool istWertVorhanden(const std::string& wert) { return !wert.empty() && wert != "null"; }

std::string summiereWerte(const IMetaFeld* feld, const std::vector<std::string>& werte) {
    const char trenner = boost::any_cast<char>(feld->getWert(fk::KEY_DezimalTrenner));
    const int stellen = boost::any_cast<int>(feld->getWert(fk::KEY_Nachkommastellen));
    // With ',' as separator, "1,5" and "2,25" become "1.5" and "2.25" and add up to 3.75. If no
    // text is present the sum stays 0 and is still written out, so the result is the text of zero.
    RationalNumber summe(0);
    for (const std::string& wert : werte) {
        if (istWertVorhanden(wert)) {
            summe += RationalNumber(ersetze(wert, trenner, '.'));
        }
    }
    return ersetze(kuerzeNachkommaNullen(summe.toString(4, 0), stellen), ',', trenner);
}

void erzeugeExterneIdentifier(const std::vector<RtInternalIdentifier>& gruppe, long wert, int position,
                              std::vector<const IIdentifier*>& out) {
    // The new identifiers stay in smart pointers until all exist. reserve then spares the
    // push_backs an allocation, so no failure can leave out half filled.
    std::vector<std::unique_ptr<RtExternalIdentifier>> neu;
    for (const RtInternalIdentifier& id : gruppe) {
        std::vector<int> indizes = id.getIndizes();
        // A negative position also ends in std::out_of_range, as the cast turns it into a huge
        // unsigned number.
        indizes.at(static_cast<std::size_t>(position)) = static_cast<int>(wert);
        neu.emplace_back(new RtExternalIdentifier(id.getPfad(), indizes, id.getUsb()));
    }
    out.reserve(out.size() + neu.size());
    for (auto& id : neu) {
        out.push_back(id.release());
    }
}

const IMetaFeld* getMetaFeld(const std::string& pfad, const IMetaDatenartVZApp* meta) {
    return boost::any_cast<const IMetaFeld*>(meta->getWertParams(KEY_MetaFeld, {boost::any(pfad)}));
}

namespace {

int groesster(const std::vector<int>& indizes) {
    // Starting at 1 sets the floor: {2, 5} gives 5, while {1, -1}, {0} and {} give 1.
    int ergebnis = 1;
    for (int i : indizes) {
        ergebnis = std::max(ergebnis, i);
    }
    return ergebnis;
}

}  // namespace

int getGroessterIndex(const IIdentifier* identifier) { return groesster(identifier->getIndizes()); }

int getGroessterIndex(const RtInternalIdentifier& identifier) { return groesster(identifier.getIndizes()); }

const IIdentifier* einzigesZiel(const Zieleinheit& zieleinheit) {
    if (zieleinheit.size() != 1 || zieleinheit.front().first.empty()) {
        return nullptr;
    }
    return zieleinheit.front().first.front();
}

std::string einzigerZielText(const Zieleinheit& zieleinheit) {
    return zieleinheit.size() == 1 ? zieleinheit.front().second : std::string();
}

bool containsIdentifier(const std::set<const IIdentifier*>& menge, const IIdentifier* identifier) {
    // The set is ordered by address, so its own find would match just the same object. The
    // elements are therefore copied and compared by value, one after the other.
    const RtExternalIdentifier gesucht(*identifier);
    for (const IIdentifier* id : menge) {
        if (RtExternalIdentifier(*id) == gesucht) {
            return true;
        }
    }
    return false;
}

std::set<long> getErsteIndizesVorhandenerWerte(const InterneWerte& werte) {
    std::set<long> ergebnis;
    for (const auto& eintrag : werte) {
        if (istWertVorhanden(eintrag.second) && !eintrag.first.getIndizes().empty()) {
            ergebnis.insert(eintrag.first.getIndizes().front());
        }
    }
    return ergebnis;
}

std::set<int> getGroessteIndizesVorhandenerWerte(const InterneWerte& werte) {
    std::set<int> ergebnis;
    for (const auto& eintrag : werte) {
        if (istWertVorhanden(eintrag.second)) {
            // An occurrence without indices counts here as 1, the floor of groesster, while
            // getErsteIndizesVorhandenerWerte passes over it.
            ergebnis.insert(getGroessterIndex(eintrag.first));
        }
    }
    return ergebnis;
}

}  // namespace tamrinrules_37_0

/*
 * Runs a validation in two phases, formal check first and rules second, with regelnLaufen as the
 * gate between them. The full run hands the whole data to both phases. The partial run first turns
 * the requested fields and containers into a set of field occurrences, checks only those formally,
 * then translates their sub-area numbers and fills the selections in daten_ that the rules work
 * with. That order matters: the translation relies on what the formal phase recorded, and the
 * selections have to be complete before the rule context is prepared.
 */
#include "tamrinrules/core/ValidationCommand.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "tamrinrules/base/IdentifierFunktionen.h"
#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/VektorFunktionen.h"

namespace tamrinrules_37_0 {

namespace {

const int PRUEFUNGSART_NUR_FORMAL = 0;
const int PRUEFUNGSART_ABBRUCH_BEI_FORMALEN_FEHLERN = 1;
// The category of value errors, which the mode gate counts.
const int KATEGORIE_WERTFEHLER = 1;

// Deeper group paths first, so that a group has all its members, the
// completed subgroups included, when it is looked at.
struct TieferZuerst {
    // "/A/B/C" sorts before "/A/B". The comparison by name on equal depth keeps different paths
    // apart, as the map would otherwise treat them as one key.
    bool operator()(const std::string& a, const std::string& b) const {
        const int ta = countSlashes(a);
        const int tb = countSlashes(b);
        if (ta != tb) return ta > tb;
        return a < b;
    }
};

using Mitglieder = std::map<RtInternalIdentifier, std::set<RtInternalIdentifier>>;
using Arbeitsliste = std::map<std::string, Mitglieder, TieferZuerst>;

// An identifier without indices counts as index 0, the same as one that stands for any instance.
int letzterIndex(const RtInternalIdentifier& identifier) {
    return identifier.getIndizes().empty() ? 0 : identifier.getIndizes().back();
}

}  // namespace

// The pool is handed over here, before checkAll or check can put a value into the store.
ValidationCommand::ValidationCommand(IValidatorIntern* regeln, const ValidierungsModus& modus,
                                     IMetaDataValidierung* meta, ILogger* logger,
                                     std::shared_ptr<kavo::util::BlockPool> bloecke)
    : CheckCommand(regeln, modus, meta, logger) {
    if (bloecke) getRuntimeDataStore().setBlockPool(std::move(bloecke));
}

ValidationCommand::~ValidationCommand() {}

bool ValidationCommand::regelnLaufen(IErgebnis* ergebnis) {
    const int pruefungsart = modus_.getPruefungsart();
    if (pruefungsart == PRUEFUNGSART_NUR_FORMAL) {
        if (logger_.isInfoEnabled()) logger_.info("Ende der Plausibilitaetspruefung, da nur formale Pruefung.");
        return false;
    }
    if (pruefungsart == PRUEFUNGSART_ABBRUCH_BEI_FORMALEN_FEHLERN) {
        // With 3 findings passed by the formal phase, a count of 3 lets the rules run and a count
        // of 4 ends the run.
        if (ergebnis->getAnzahl(KATEGORIE_WERTFEHLER) <= passedFindings_) return true;
        if (logger_.isInfoEnabled()) {
            logger_.info("Ende der Plausibilitaetspruefung, da Fehlern in der formalen Pruefung");
        }
        return false;
    }
    return true;
}

void ValidationCommand::checkAll(IDaten* daten, const std::map<std::string, IApplikationsBed*>& applikationsBedingungen,
                                 IErgebnis* ergebnis) {
    const boost::posix_time::ptime start = logger_.now();
    daten_.setApplikationsBedingungen(applikationsBedingungen);
    daten_.setDaten(daten);
    // The null selection stands for no restriction; check passes its own set here.
    formalePruefung(nullptr, ergebnis);
    if (regelnLaufen(ergebnis)) {
        // Built only after the formal phase and gone at the end of this block. It works on the
        // run's own daten_ and on this command, so it must not outlive them.
        MainValidatorController kontext(ergebnis, daten_, logger_, modus_, meta_, this);
        logger_.info("Starte alleRegeln");
        regeln_->pruefeVorabRegeln(kontext);
        regeln_->pruefeRegeln(kontext, modus_);
    }
    if (logger_.isTraceEnabled()) logger_.logDauer("Die Validierung der neuen Schnittstelle benoetigt ", start);
}

void ValidationCommand::expandiereContainer(const std::string& container, const std::vector<int>& indizes, int usb,
                                            std::set<RtInternalIdentifier>& auswahl) const {
    std::vector<int> feldIndizes;
    // With unique field names, at most two indices are kept, so {3, 4, 5} becomes {3, 4} and {3}
    // becomes {3, 0}. Otherwise each level adds one index of 0, meaning any instance: {2} becomes
    // {2, 0} for the fields here and {2, 0, 0} one container further down.
    if (meta_->isFeldnamenEindeutig()) {
        getSubVector(indizes, 0, 2, feldIndizes);
    } else {
        getSubVector(indizes, 0, static_cast<long>(indizes.size()) + 1, feldIndizes);
    }
    for (const std::string& feld : meta_->getFeldUniqueNames(container)) {
        auswahl.insert(RtInternalIdentifier(feld, feldIndizes, usb));
    }
    for (const std::string& unter : meta_->getContainerPfadNamen(container)) {
        expandiereContainer(unter, feldIndizes, usb, auswahl);
    }
}

// Works from the deepest groups upwards: a group found complete is stored in the second selection
// and, if it stands for all its instances, is entered as a member of its own parent. The work list
// maps group path to group occurrence to the members selected in it. Occurrences without a parent
// play no part.
void ValidationCommand::schliesseGruppen(const std::set<RtInternalIdentifier>& vorkommen) {
    Arbeitsliste w;
    for (const RtInternalIdentifier& o : vorkommen) {
        const std::optional<RtInternalIdentifier> gruppe = o.getParentIdentifier(meta_->getPfadName(o.getPfad()));
        if (gruppe) w[gruppe->getPfad()][*gruppe].insert(o);
    }

    while (!w.empty()) {
        // Path and members are copied before the entry is erased, since references into it would
        // dangle. Parents added further down have shorter paths, so they sort behind deeper groups
        // still waiting, and the loop ends once the top is reached.
        const std::string q = w.begin()->first;
        Mitglieder m = w.begin()->second;
        w.erase(w.begin());

        // Complete group occurrences: their members cover every name of q.
        std::set<std::string> namen = meta_->getAlleNamen(q);
        std::set<RtInternalIdentifier> vollstaendig;
        for (auto g = m.begin(); g != m.end();) {
            std::set<std::string> pfade;
            for (const RtInternalIdentifier& mitglied : g->second) pfade.insert(mitglied.getPfad());
            // std::includes needs both ranges sorted, which the sets ensure. Several occurrences
            // of one member count once, so for the names a and b, two occurrences of a alone are
            // not enough.
            if (std::includes(pfade.begin(), pfade.end(), namen.begin(), namen.end())) {
                vollstaendig.insert(g->first);
                g = m.erase(g);
            } else {
                ++g;
            }
        }
        // The rest may be complete together: occurrences with wildcards, each
        // naming some of the members, combined into the occurrences they agree on.
        if (!m.empty()) {
            std::map<std::string, std::vector<RtInternalIdentifier>> mitgliederJePfad;
            for (const auto& g : m) {
                for (const RtInternalIdentifier& mitglied : g.second) {
                    // Only the groups left incomplete are counted here. If a name remains
                    // uncovered after this loop, no combination of them can be complete and the
                    // search is skipped.
                    namen.erase(mitglied.getPfad());
                    mitgliederJePfad[mitglied.getPfad()].push_back(mitglied);
                }
            }
            if (namen.empty()) {
                // Starts from the incomplete group occurrences and narrows them path by path: a
                // candidate goes on only in the forms completeFrom makes of it with some member of
                // that path. One that fits no member of a path drops out, so what is left has a
                // partner for every name.
                std::set<RtInternalIdentifier> kandidaten;
                for (const auto& g : m) kandidaten.insert(g.first);
                for (const auto& pfad : mitgliederJePfad) {
                    std::set<RtInternalIdentifier> neu;
                    for (const RtInternalIdentifier& kandidat : kandidaten) {
                        for (const RtInternalIdentifier& mitglied : pfad.second) {
                            const std::optional<RtInternalIdentifier> ergaenzt = kandidat.completeFrom(mitglied);
                            if (ergaenzt) neu.insert(*ergaenzt);
                        }
                    }
                    kandidaten.swap(neu);
                }
                vollstaendig.insert(kandidaten.begin(), kandidaten.end());
            }
        }

        // Enough instances of a group under one parent stand for all of them.
        const std::vector<long>& maxIndizes = meta_->getMaxIndicesContainer(q);
        const long letzterMax = maxIndizes.empty() ? 0 : maxIndizes.back();
        std::set<RtInternalIdentifier> ergebnis;
        if (vollstaendig.size() >= 2 && !maxIndizes.empty() && letzterMax != 1) {
            std::map<std::vector<int>, std::vector<RtInternalIdentifier>> gruppen;
            for (const RtInternalIdentifier& e : vollstaendig) {
                const int letzter = letzterIndex(e);
                // Index 0 already stands for all instances and is kept as it is. The others are
                // collected by their indices without the last, that is by parent; those above the
                // maximum are left out.
                if (e.getIndizes().empty() || letzter == 0) {
                    ergebnis.insert(e);
                } else if (letzter <= letzterMax) {
                    gruppen[std::vector<int>(e.getIndizes().begin(), e.getIndizes().end() - 1)].push_back(e);
                }
            }
            for (const auto& gruppe : gruppen) {
                // With a maximum of 3, the instances {2, 1}, {2, 2} and {2, 3} become the single
                // {2, 0}, while {2, 1} and {2, 3} alone both stay as they are.
                if (static_cast<long>(gruppe.second.size()) < letzterMax) {
                    ergebnis.insert(gruppe.second.begin(), gruppe.second.end());
                } else {
                    std::vector<int> indizes = gruppe.first;
                    indizes.push_back(0);
                    ergebnis.insert(RtInternalIdentifier(q, indizes, INDEX_NICHT_GESETZT));
                }
            }
        } else {
            ergebnis = vollstaendig;
        }

        // Without a complete occurrence the group gets no entry, and its parent does not receive
        // it as a member.
        if (ergebnis.empty()) continue;
        daten_.getZweiteSelektion()[q] = ergebnis;
        for (const RtInternalIdentifier& e : ergebnis) {
            const int letzter = letzterIndex(e);
            // Only an occurrence that covers all instances counts towards the parent: index 0, or
            // index 1 where just one instance is possible. Instance 2 of 3 stays selected itself
            // but cannot make its parent complete.
            if (letzter != 0 && !(letzterMax == 1 && letzter == 1)) continue;
            // For a group, q is already the path, whereas the field occurrences above need
            // getPfadName first.
            const std::optional<RtInternalIdentifier> eltern = e.getParentIdentifier(q);
            if (eltern) w[eltern->getPfad()][*eltern].insert(e);
        }
    }
}

void ValidationCommand::check(IDaten* daten, const std::set<const IIdentifier*>& felder,
                              const std::map<std::string, IApplikationsBed*>& applikationsBedingungen,
                              IErgebnis* ergebnis) {
    const boost::posix_time::ptime start = logger_.now();
    daten_.setDaten(daten);
    daten_.setApplikationsBedingungen(applikationsBedingungen);
    daten_.setAngefragteFelder(felder);

    std::set<RtInternalIdentifier> auswahl;
    for (const IIdentifier* feld : felder) {
        if (feld == nullptr) continue;
        std::set<RtInternalIdentifier> ausDiesem;
        // A path known as a field is taken as one, even if a container has the same path.
        if (meta_->existsFeld(feld->getPfad())) {
            ausDiesem.insert(createRtInternalIdentifier(*feld, *meta_));
        } else if (meta_->existsContainer(feld->getPfad())) {
            expandiereContainer(feld->getPfad(), feld->getIndizes(), feld->getUsb(), ausDiesem);
        } else {
            daten_.addUnknown(*feld);
            continue;
        }
        // Sub-area 0 means any, so the paths themselves are marked as requested, for a container
        // every field path found below it.
        if (feld->getUsb() == 0) {
            for (const RtInternalIdentifier& vorkommen : ausDiesem) daten_.markPathRequested(vorkommen.getPfad());
        }
        // Requests that overlap, such as a container and one of its fields, merge here when they
        // yield the same occurrence.
        auswahl.insert(ausDiesem.begin(), ausDiesem.end());
    }

    formalePruefung(&auswahl, ergebnis);
    if (logger_.isInfoEnabled()) {
        logger_.info("Ende der formalen Ueberpruefung fuer relevante Felder - " +
                     intToString(static_cast<int>(auswahl.size())) + " Fehler gefunden.");
    }

    if (regelnLaufen(ergebnis)) {
        std::set<RtInternalIdentifier> intern;
        // Has to follow the formal phase: with index fields, a sub-area translated before its
        // index value is recorded would get a number without a value and mark the numbering
        // incorrect.
        daten_.getUsbMapping().mapAll(auswahl, intern);
        daten_.setSelektierteVorkommen(intern);
        if (maxUsb_ != -1) {
            std::set<int> usbs;
            bool alleMitUsb = true;
            for (const RtInternalIdentifier& vorkommen : intern) {
                // An occurrence for any sub-area reaches all of them, so the selection no longer
                // counts as partial.
                if (vorkommen.getUsb() == 0) alleMitUsb = false;
                usbs.insert(vorkommen.getUsb());
            }
            // With maxUsb_ 3, the sub-areas 1 and 2 give a partial selection, and 1, 2 and 3 do
            // not.
            daten_.setPartialUsbFlag(alleMitUsb && static_cast<int>(usbs.size()) != maxUsb_);
        }
        for (const RtInternalIdentifier& vorkommen : intern) {
            daten_.addSelection(vorkommen);
            daten_.addSelectionWithContainers(vorkommen, false);
        }

        // Merges the occurrences of each path into one identifier. Indices {1, 2} in sub-area 1
        // and {1, 3} in sub-area 2 become {1, 0} with sub-area 0. A position that has become 0
        // stays 0, whatever follows.
        std::map<std::string, RtInternalIdentifier> jePfad;
        for (const RtInternalIdentifier& vorkommen : intern) {
            const auto eintrag = jePfad.emplace(vorkommen.getPfad(), vorkommen);
            if (eintrag.second) continue;
            RtInternalIdentifier& behalten = eintrag.first->second;
            std::vector<int> indizes = behalten.getIndizes();
            const std::vector<int>& andere = vorkommen.getIndizes();
            for (std::size_t j = 0; j < indizes.size() && j < andere.size(); ++j) {
                if (indizes[j] != andere[j]) indizes[j] = 0;
            }
            behalten.setIndizes(indizes);
            if (behalten.getUsb() != vorkommen.getUsb()) behalten.setUsb(0);
        }
        // Takes the translated occurrences and must run before the rules, which get its result
        // through daten_.
        if (!meta_->isFeldnamenEindeutig()) schliesseGruppen(intern);

        MainValidatorController kontext(ergebnis, daten_, logger_, modus_, meta_, this);
        kontext.bereiteTeilvalidierungVor();
        regeln_->pruefeTeilValidierung(kontext, modus_, jePfad);
    }
    if (logger_.isTraceEnabled()) logger_.logDauer("Die Teilvalidierung der neuen Schnittstelle benoetigt ", start);
}

}  // namespace tamrinrules_37_0

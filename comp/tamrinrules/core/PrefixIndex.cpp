#include "tamrinrules/core/PrefixIndex.h"

#include <algorithm>

#include "tamrinrules/base/IndexKonstanten.h"

namespace tamrinrules_37_0 {

PrefixIndex::PrefixIndex() : abfragen_(0), letzterGueltig_(false) {}

void PrefixIndex::add(const RtInternalIdentifier& identifier) {
    const std::vector<int>& indizes = identifier.getIndizes();
    // The store records occurrences in identifier order, so that one position
    // (sub-area, indices) of many fields comes one after another: prefixes
    // shared with the occurrence recorded last are in the sets already, with
    // every wildcard variant (a position widened since has widened them too).
    std::size_t gleich = 0;
    if (!letzter_.empty() && letzter_[0] == identifier.getUsb()) {
        gleich = 1;
        while (gleich < letzter_.size() && gleich <= indizes.size() && letzter_[gleich] == indizes[gleich - 1])
            ++gleich;
    }
    // The set of the longest shared prefix was looked up for the occurrence
    // before, unless that occurrence was this prefix itself.
    const bool gemerkt = letzterGueltig_ && gleich < letzter_.size();
    letzter_.resize(indizes.size() + 1);
    letzter_[0] = identifier.getUsb();
    std::copy(indizes.begin(), indizes.end(), letzter_.begin() + 1);
    // The sets of the shared prefixes are those looked up before: a map node
    // never moves, so their addresses stay valid.
    mengen_.resize(letzter_.size());
    for (std::size_t laenge = gleich + 1; laenge <= letzter_.size(); ++laenge) {
        const std::size_t vorne = laenge - 1;
        if (erweitertePositionen_.empty() || *erweitertePositionen_.begin() >= static_cast<int>(laenge)) {
            // No widened position within the prefix: it is its only variant.
            if (vorne != gleich || !gemerkt) {
                praefix_.assign(letzter_.begin(), letzter_.begin() + static_cast<long>(vorne));
                mengen_[vorne] = &folgeWerte_[praefix_];
            }
            // Occurrences arrive in identifier order: a new value is mostly
            // the largest of its set, which the hint inserts without a descent.
            mengen_[vorne]->insert(mengen_[vorne]->end(), letzter_[vorne]);
            continue;
        }
        // Positions already widened to wildcards must see this prefix too, in
        // every combination, as if it had been there when they were widened.
        std::vector<Praefix> varianten(1, Praefix(letzter_.begin(), letzter_.begin() + static_cast<long>(laenge)));
        for (int p : erweitertePositionen_) {
            if (static_cast<std::size_t>(p) >= laenge) break;
            const std::size_t anzahl = varianten.size();
            for (std::size_t v = 0; v < anzahl; ++v) {
                Praefix kopie(varianten[v]);
                kopie[static_cast<std::size_t>(p)] = INDEX_SEMANTISCH;
                varianten.push_back(kopie);
            }
        }
        mengen_[vorne] = &fuegeEin(varianten.front());
        for (std::size_t v = 1; v < varianten.size(); ++v) fuegeEin(varianten[v]);
    }
    letzterGueltig_ = true;
}

bool PrefixIndex::contains(const std::vector<int>& praefix) const {
    ++abfragen_;
    return enthaelt(praefix);
}

bool PrefixIndex::exists(const std::vector<int>& praefix, int ebene) {
    ++abfragen_;
    if (ebene < 0) return enthaelt(praefix);
    return enthaelt(platzhalterKopie(praefix, ebene, praefix.size()));
}

const std::set<int>& PrefixIndex::folgeWerte(const std::vector<int>& praefix, int ebene) {
    ++abfragen_;
    // The tested prefix is one longer than the one given.
    const Praefix& schluessel = ebene < 0 ? praefix : platzhalterKopie(praefix, ebene, praefix.size() + 1);
    vorgaenger_.assign(schluessel.begin(), schluessel.end());
    const auto it = folgeWerte_.find(vorgaenger_);
    return it == folgeWerte_.end() ? keineWerte_ : it->second;
}

bool PrefixIndex::enthaelt(const Praefix& praefix) const {
    if (praefix.empty()) return false;
    vorgaenger_.assign(praefix.begin(), praefix.end() - 1);
    const auto it = folgeWerte_.find(vorgaenger_);
    return it != folgeWerte_.end() && it->second.count(praefix.back()) != 0;
}

std::set<int>& PrefixIndex::fuegeEin(const Praefix& praefix) {
    vorgaenger_.assign(praefix.begin(), praefix.end() - 1);
    std::set<int>& werte = folgeWerte_[vorgaenger_];
    werte.insert(werte.end(), praefix.back());
    return werte;
}

void PrefixIndex::erweitere(int p) {
    const std::size_t position = static_cast<std::size_t>(p);
    // Every prefix that reaches the position: a key at least that long
    // followed by each of its values.
    std::vector<Praefix> neue;
    for (const auto& eintrag : folgeWerte_) {
        if (eintrag.first.size() < position) continue;
        for (int wert : eintrag.second) {
            Praefix kopie(eintrag.first.begin(), eintrag.first.end());
            kopie.push_back(wert);
            kopie[position] = INDEX_SEMANTISCH;
            neue.push_back(kopie);
        }
    }
    for (const Praefix& kopie : neue) fuegeEin(kopie);
}

const PrefixIndex::Praefix& PrefixIndex::platzhalterKopie(const Praefix& praefix, int ebene, std::size_t laenge) {
    const int p = ebene + 1;
    kopie_.assign(praefix.begin(), praefix.end());
    if (static_cast<std::size_t>(p) + 1 < laenge) kopie_[static_cast<std::size_t>(p)] = INDEX_SEMANTISCH;
    if (erweitertePositionen_.insert(p).second) erweitere(p);
    return kopie_;
}

}  // namespace tamrinrules_37_0

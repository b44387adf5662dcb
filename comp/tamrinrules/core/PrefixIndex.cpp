/*
 * Answers whether a recorded path, the sub-area followed by the indices, begins with a given
 * prefix, and which values follow that prefix. Paths are collected in one flat array with their
 * start offsets; the first query after a change sorts them if needed and builds a tree stored
 * level by level. A query for a placeholder level may widen the paths and so cause a rebuild as
 * well. Queries therefore change state, including the remembered last descent, and need the same
 * exclusive access as add.
 */
#include "tamrinrules/core/PrefixIndex.h"

#include <algorithm>
#include <numeric>

#include "tamrinrules/base/IndexKonstanten.h"

namespace tamrinrules_37_0 {

namespace {

// How many leading values two paths share.
std::size_t gemeinsam(const int* a, std::size_t laengeA, const int* b, std::size_t laengeB) {
    const std::size_t kuerzer = std::min(laengeA, laengeB);
    std::size_t i = 0;
    while (i < kuerzer && a[i] == b[i]) ++i;
    return i;
}

// Sorts the paths and leaves out those that repeat or begin the path after
// them: each of them adds no prefix of its own.
void ordne(std::vector<int>& pfade, std::vector<std::uint32_t>& anfaenge) {
    // The offsets hold one closing entry more than there are paths: path k runs from anfaenge[k]
    // up to anfaenge[k + 1].
    const std::size_t anzahl = anfaenge.size() - 1;
    std::vector<std::uint32_t> reihe(anzahl);
    std::iota(reihe.begin(), reihe.end(), 0u);
    const int* daten = pfade.data();
    // Lexicographic order puts a path directly before its extensions. From (1), (1,2), (1,2),
    // (1,2,3) the loop below keeps only (1,2,3).
    std::sort(reihe.begin(), reihe.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::lexicographical_compare(daten + anfaenge[a], daten + anfaenge[a + 1], daten + anfaenge[b],
                                            daten + anfaenge[b + 1]);
    });
    std::vector<int> geordnet;
    geordnet.reserve(pfade.size());
    std::vector<std::uint32_t> neueAnfaenge(1, 0u);
    neueAnfaenge.reserve(anfaenge.size());
    for (std::uint32_t k : reihe) {
        const int* pfad = daten + anfaenge[k];
        const std::size_t laenge = anfaenge[k + 1] - anfaenge[k];
        if (neueAnfaenge.size() > 1) {
            const std::uint32_t letzter = neueAnfaenge[neueAnfaenge.size() - 2];
            const std::size_t letzteLaenge = geordnet.size() - letzter;
            if (gemeinsam(geordnet.data() + letzter, letzteLaenge, pfad, laenge) == letzteLaenge) {
                // In this order a path can only repeat or extend the one before.
                if (letzteLaenge == laenge) continue;
                // Dropping one path is enough: an earlier kept path that began the new one would
                // also have begun the path removed here.
                geordnet.resize(letzter);
                neueAnfaenge.pop_back();
            }
        }
        geordnet.insert(geordnet.end(), pfad, pfad + laenge);
        neueAnfaenge.push_back(static_cast<std::uint32_t>(geordnet.size()));
    }
    pfade.swap(geordnet);
    anfaenge.swap(neueAnfaenge);
}

}  // namespace

// The empty root range together with veraltet_ false lets queries before the first add find
// nothing without building a tree.
PrefixIndex::PrefixIndex()
    : anfaenge_(1, 0u),
      geordnet_(true),
      bereiche_(1, std::make_pair(0u, 0u)),
      veraltet_(false),
      stand_(0),
      abfragen_(0) {}

void PrefixIndex::add(const RtInternalIdentifier& identifier) {
    const std::vector<int>& indizes = identifier.getIndizes();
    const int usb = identifier.getUsb();
    const std::size_t laenge = indizes.size() + 1;
    // The store records occurrences in identifier order, so that one position
    // (sub-area, indices) of many fields comes one after another: a path that
    // the last one begins with adds nothing, and the last one is dropped when
    // the new one extends it.
    if (anfaenge_.size() > 1) {
        const std::uint32_t anfang = anfaenge_[anfaenge_.size() - 2];
        const int* letzter = pfade_.data() + anfang;
        const std::size_t letzteLaenge = pfade_.size() - anfang;
        std::size_t gleich = 0;
        // In a path the sub-area is position 0 and index i is position i + 1, hence the separate
        // first comparison and the offset of one.
        if (letzter[0] == usb) {
            gleich = 1;
            while (gleich < letzteLaenge && gleich < laenge && letzter[gleich] == indizes[gleich - 1]) ++gleich;
        }
        // Returns before veraltet_ and stand_ are touched, so a known position does not cost a
        // rebuild.
        if (gleich == laenge) return;
        if (gleich == letzteLaenge) {
            pfade_.resize(anfang);
            // Removes the old end offset only; its start stays as the start of the longer path.
            // Replacing (1,2) by (1,2,3) keeps the order intact.
            anfaenge_.pop_back();
        } else if ((gleich == 0 ? usb : indizes[gleich - 1]) < letzter[gleich]) {
            geordnet_ = false;
        }
    }
    pfade_.push_back(usb);
    pfade_.insert(pfade_.end(), indizes.begin(), indizes.end());
    anfaenge_.push_back(static_cast<std::uint32_t>(pfade_.size()));
    veraltet_ = true;
    ++stand_;
}

bool PrefixIndex::contains(const std::vector<int>& praefix) {
    ++abfragen_;
    return enthaelt(praefix.data(), praefix.size());
}

bool PrefixIndex::exists(const std::vector<int>& praefix, int ebene) {
    ++abfragen_;
    if (ebene < 0) return enthaelt(praefix.data(), praefix.size());
    // The placeholder copy is made before enthaelt runs, so a newly widened position is already
    // marked when enthaelt decides about rebuilding.
    return enthaelt(platzhalterKopie(praefix.data(), praefix.size(), ebene, praefix.size()), praefix.size());
}

PrefixIndex::Werte PrefixIndex::folgeWerte(const int* praefix, std::size_t laenge, int ebene) {
    ++abfragen_;
    // The tested prefix is one longer than the one given.
    const int* schluessel = ebene < 0 ? praefix : platzhalterKopie(praefix, laenge, ebene, laenge + 1);
    // Has to follow platzhalterKopie, which may have set veraltet_.
    if (veraltet_) baue();
    std::uint32_t von = 0;
    std::uint32_t bis = 0;
    // An empty prefix is allowed here and gives all sub-areas. The length test keeps
    // ebenen_[laenge] in bounds for prefixes as long as the deepest path.
    if (laenge >= ebenen_.size() || !findeKinder(schluessel, laenge, von, bis)) return Werte();
    const int* werte = ebenen_[laenge].werte.data();
    // The values are ascending and distinct. The pointers lead into the tree's own array, which
    // the next rebuild replaces.
    return Werte(werte + von, werte + bis);
}

bool PrefixIndex::enthaelt(const int* praefix, std::size_t laenge) {
    if (veraltet_) baue();
    std::uint32_t von = 0;
    std::uint32_t bis = 0;
    // An empty prefix counts as not contained, even when paths exist.
    return laenge != 0 && findeKinder(praefix, laenge, von, bis);
}

// Descends from the deepest point shared with the previous query. bereiche_[j] is the child range
// after j matched values, so it is one longer than pfad_. After (1,2,5), a query for (1,2,7)
// searches only the third level. A failed search keeps the part that matched.
bool PrefixIndex::findeKinder(const int* praefix, std::size_t laenge, std::uint32_t& von, std::uint32_t& bis) {
    std::size_t j = 0;
    while (j < pfad_.size() && j < laenge && pfad_[j] == praefix[j]) ++j;
    pfad_.resize(j);
    bereiche_.resize(j + 1);
    for (; j < laenge; ++j) {
        if (j == ebenen_.size()) return false;
        const Ebene& ebene = ebenen_[j];
        const int* werte = ebene.werte.data();
        const int* ende = werte + bereiche_[j].second;
        // The binary search relies on siblings being stored in ascending order.
        const int* gefunden = std::lower_bound(werte + bereiche_[j].first, ende, praefix[j]);
        if (gefunden == ende || *gefunden != praefix[j]) return false;
        const std::size_t knoten = static_cast<std::size_t>(gefunden - werte);
        pfad_.push_back(praefix[j]);
        bereiche_.emplace_back(ebene.kinder[knoten], ebene.kinder[knoten + 1]);
    }
    von = bereiche_[laenge].first;
    bis = bereiche_[laenge].second;
    return true;
}

void PrefixIndex::baue() {
    if (!geordnet_) {
        ordne(pfade_, anfaenge_);
        geordnet_ = true;
    }
    veraltet_ = false;
    if (erweitertePositionen_.empty()) {
        // An empty list of widened positions lets the tree be built from the recorded paths
        // directly.
        baueBaum(pfade_, anfaenge_);
        return;
    }
    // Every path in every combination of its widened positions, as if each
    // had been there when those positions were widened.
    std::vector<int> varianten;
    // The variants go into separate arrays; pfade_ keeps the plain paths, from which later adds
    // and widenings start.
    std::vector<std::uint32_t> anfaenge(1, 0u);
    std::vector<std::size_t> positionen;
    for (std::size_t k = 0; k + 1 < anfaenge_.size(); ++k) {
        const int* pfad = pfade_.data() + anfaenge_[k];
        const std::size_t laenge = anfaenge_[k + 1] - anfaenge_[k];
        positionen.clear();
        for (int p : erweitertePositionen_) {
            // The positions are kept ascending, so the first one beyond the path ends the search.
            if (static_cast<std::size_t>(p) >= laenge) break;
            positionen.push_back(static_cast<std::size_t>(p));
        }
        // Each bit of maske stands for one widened position, so n positions give 2^n variants. For
        // (1,2,3) with positions 1 and 2, mask 0 is the path itself, mask 1 replaces the 2, mask 2
        // the 3 and mask 3 both.
        for (std::size_t maske = 0; maske < (std::size_t{1} << positionen.size()); ++maske) {
            const std::size_t anfang = varianten.size();
            varianten.insert(varianten.end(), pfad, pfad + laenge);
            for (std::size_t b = 0; b < positionen.size(); ++b) {
                if ((maske >> b) & 1u) varianten[anfang + positionen[b]] = INDEX_SEMANTISCH;
            }
            anfaenge.push_back(static_cast<std::uint32_t>(varianten.size()));
        }
    }
    // Variants come out unsorted and may repeat, which baueBaum cannot take.
    ordne(varianten, anfaenge);
    baueBaum(varianten, anfaenge);
}

// Expects sorted paths without repeats. For (1,1), (1,2), (2,1) level 0 holds the values 1, 2 with
// child offsets 0, 2, 3, and level 1 holds 1, 2, 1.
void PrefixIndex::baueBaum(const std::vector<int>& pfade, const std::vector<std::uint32_t>& anfaenge) {
    ebenen_.clear();
    // The remembered descent refers to positions in the old arrays and must not survive them.
    pfad_.clear();
    // In ascending order a node's children come right after it and before
    // the next node of its level has any: each level is appended in order.
    const int* vorher = nullptr;
    std::size_t vorherLaenge = 0;
    for (std::size_t k = 0; k + 1 < anfaenge.size(); ++k) {
        const int* pfad = pfade.data() + anfaenge[k];
        const std::size_t laenge = anfaenge[k + 1] - anfaenge[k];
        if (ebenen_.size() < laenge) ebenen_.resize(laenge);
        const std::size_t geteilt = vorher == nullptr ? 0 : gemeinsam(vorher, vorherLaenge, pfad, laenge);
        for (std::size_t j = geteilt; j < laenge; ++j) {
            // The next level's current size is where this node's first child will land, so it is
            // read before that child is appended.
            const std::size_t naechste = j + 1 < ebenen_.size() ? ebenen_[j + 1].werte.size() : 0;
            ebenen_[j].kinder.push_back(static_cast<std::uint32_t>(naechste));
            ebenen_[j].werte.push_back(pfad[j]);
        }
        vorher = pfad;
        vorherLaenge = laenge;
    }
    for (std::size_t j = 0; j < ebenen_.size(); ++j) {
        const std::size_t naechste = j + 1 < ebenen_.size() ? ebenen_[j + 1].werte.size() : 0;
        // The closing offset lets findeKinder read kinder[knoten + 1] for the last node too.
        ebenen_[j].kinder.push_back(static_cast<std::uint32_t>(naechste));
    }
    const std::size_t wurzel = ebenen_.empty() ? 0 : ebenen_[0].werte.size();
    bereiche_.assign(1, std::make_pair(0u, static_cast<std::uint32_t>(wurzel)));
}

const int* PrefixIndex::platzhalterKopie(const int* praefix, std::size_t laenge, int ebene, std::size_t geprueft) {
    const int p = ebene + 1;
    kopie_.assign(praefix, praefix + laenge);
    // Index level ebene lies at path position ebene + 1. It is replaced only before the last
    // tested position: exists on (1,2,3) replaces the 2 for level 0, but leaves the 3 for level 1.
    if (static_cast<std::size_t>(p) + 1 < geprueft) kopie_[static_cast<std::size_t>(p)] = INDEX_SEMANTISCH;
    const auto stelle = std::lower_bound(erweitertePositionen_.begin(), erweitertePositionen_.end(), p);
    if (stelle == erweitertePositionen_.end() || *stelle != p) {
        // Inserted in order, as baue relies on it. The position is registered even if nothing was
        // replaced above, and its first use forces a rebuild.
        erweitertePositionen_.insert(stelle, p);
        veraltet_ = true;
        ++stand_;
    }
    // Points into kopie_, which the next placeholder query overwrites.
    return kopie_.data();
}

}  // namespace tamrinrules_37_0

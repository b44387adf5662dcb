/*
 * Keeps the pairs of texts of a run under name, indices and sub-area. Plain occurrences with few
 * indices lie in a deque and are found by linear probing over a table of entry numbers, the others
 * in a hash map. Insertion and lookup choose the side by the same rule, so an occurrence is found
 * where it was put. An insertion first grows the table, then searches, and takes over the texts
 * only when the search ends on a free place. Entries are not removed singly, which is why a search
 * may stop at the first free place.
 */
#include "tamrinrules/core/WerteTabelle.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "tamrinrules/core/Mischung.h"

namespace tamrinrules_37_0 {

namespace {

// An occurrence named by its parts, as a key of the map of the others.
struct Schluesselteile {
    // The parts are borrowed, so a key may live no longer than the lookup it is built for.
    const std::string& pfad;
    std::size_t pfadHash;
    const int* indizes;
    std::size_t anzahl;
    int usb;
};

struct SchluesselteileHash {
    std::size_t operator()(const Schluesselteile& t) const {
        // Has to agree with boost::hash of an identifier without a semantic index; otherwise the
        // map would look in the wrong bucket and miss a stored occurrence.
        return schluesselHash(t.pfadHash, t.indizes, t.anzahl, t.usb, 0);
    }
};

// The identifier's equality with a semantic index of kind 0.
struct SchluesselteileGleich {
    bool operator()(const Schluesselteile& t, const RtInternalIdentifier& id) const {
        const std::vector<int>& indizes = id.getIndizes();
        // The sizes are compared before std::equal, which reads as many elements from t.indizes as
        // the identifier has indices.
        return id.getUsb() == t.usb && indizes.size() == t.anzahl && id.getSemanticIndex().isNone() &&
               std::equal(indizes.begin(), indizes.end(), t.indizes) && id.getPfad() == t.pfad;
    }
};

// The place of an entry. Only the table itself reads it, so it need not be
// the identifiers' hash (which the map of the others keeps to): a few
// multiplications where that one combines every part through boost's mixer.
std::size_t eintragsHash(std::size_t pfadHash, const int* indizes, std::size_t anzahl, int usb) {
    // With a 64-bit size_t the sub-area changes the upper half only: -2 enters as 0xFFFFFFFE
    // there.
    std::size_t h = pfadHash ^ (static_cast<std::size_t>(static_cast<std::uint32_t>(usb)) << 32);
    for (std::size_t i = 0; i < anzahl; ++i) h = mische(h, static_cast<std::uint32_t>(indizes[i]));
    return falte(h * MISCHFAKTOR);
}

}  // namespace

// Decides which texts need a copy. With given "1,50", internal "1.50" and data "1,50" both are
// copied: the internal one differs from the data's, and the given one is compared with the
// internal one only.
WerteTabelle::Werte WerteTabelle::halte(std::string&& gegeben, std::string&& intern, std::string_view gelesen,
                                        bool wieGelesen) {
    Werte werte{gelesen, nullptr};
    if (wieGelesen) return werte;
    // Null data means that no text of the data was passed. Without that test an empty internal
    // text would equal the null view and keep it.
    if (gelesen.data() == nullptr || intern != gelesen) {
        // Appending to a deque leaves its elements where they are. In a vector short strings would
        // move with their characters, and the views of earlier entries would dangle.
        ablage_->texte.push_back(std::move(intern));
        werte.text = ablage_->texte.back();
    }
    if (gegeben != werte.text) {
        ablage_->texte.push_back(std::move(gegeben));
        werte.anders = &ablage_->texte.back();
    }
    return werte;
}

void WerteTabelle::setzeBloecke(std::shared_ptr<kavo::util::BlockPool> bloecke) {
    // Stored values point into the current storage, so it can be exchanged only while there are
    // none.
    if (size() != 0) return;
    // The containers give their memory back to the arena they lie in, so they have to go before an
    // earlier arena is replaced.
    ablage_.reset();
    arena_ = std::make_unique<kavo::util::Arena>(std::move(bloecke));
    // The new storage has no places yet, so room reserved before this call is lost.
    ablage_.emplace(arena_.get());
}

void WerteTabelle::reserve(std::size_t anzahl) { wachse(ablage_->eintraege.size() + anzahl); }

void WerteTabelle::wachse(std::size_t mindestens) {
    // Keeps the table at most half full: 32 entries fit 64 places, the 33rd makes it 128.
    if (2 * mindestens <= ablage_->plaetze.size()) return;
    std::size_t groesse = std::max<std::size_t>(ablage_->plaetze.size(), 64);
    while (groesse < 2 * mindestens) groesse *= 2;
    // The mask changes with the size, so the old places mean nothing and every entry is placed
    // anew.
    ablage_->plaetze.assign(groesse, 0);
    // The entries keep no hash: growing is rare, the memory of every entry is not.
    for (std::uint32_t n = 0; n < ablage_->eintraege.size(); ++n) {
        const Eintrag& e = ablage_->eintraege[n];
        // Hashes the name again, which finds the same places as before only if callers of fuege
        // pass std::hash of the name.
        platziere(n, eintragsHash(std::hash<std::string>()(*e.pfad), e.indizes, e.anzahl, e.usb));
    }
}

// Compares no keys: the entries are known to be distinct, so the first free place will do.
void WerteTabelle::platziere(std::uint32_t nummer, std::size_t hash) {
    const std::size_t maske = ablage_->plaetze.size() - 1;
    std::size_t i = hash & maske;
    while (ablage_->plaetze[i] != 0) i = (i + 1) & maske;
    ablage_->plaetze[i] = nummer + 1;
}

std::int64_t WerteTabelle::sucheEintrag(const std::string& pfad, std::size_t hash, const int* indizes,
                                        std::size_t anzahl, int usb) const {
    // Without places the mask would be 0 - 1, and the search would read outside the vector.
    if (ablage_->plaetze.empty()) return -1;
    const std::uint32_t platz = ablage_->plaetze[stelleVon(pfad, hash, indizes, anzahl, usb)];
    return platz == 0 ? -1 : static_cast<std::int64_t>(platz) - 1;
}

std::size_t WerteTabelle::stelleVon(const std::string& pfad, std::size_t hash, const int* indizes, std::size_t anzahl,
                                    int usb) const {
    const std::size_t maske = ablage_->plaetze.size() - 1;
    // Has no end condition of its own; it ends because at least half of the places are free.
    for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
        const std::uint32_t platz = ablage_->plaetze[i];
        if (platz == 0) return i;
        const Eintrag& e = ablage_->eintraege[platz - 1];
        if (e.usb == usb && e.anzahl == anzahl && std::equal(indizes, indizes + anzahl, e.indizes) && *e.pfad == pfad)
            return i;
    }
}

bool WerteTabelle::fuege(const RtInternalIdentifier& identifier, const std::string* name, std::size_t nameHash,
                         std::string&& gegeben, std::string&& intern, std::string_view gelesen, bool wieGelesen) {
    if (!imEintrag(identifier)) {
        // Tested before halte runs, so a duplicate leaves no unused texts in the storage.
        if (sonstige_.count(identifier) != 0) return false;
        return sonstige_.emplace(identifier, halte(std::move(gegeben), std::move(intern), gelesen, wieGelesen)).second;
    }
    const std::vector<int>& indizes = identifier.getIndizes();
    const std::size_t hash = eintragsHash(nameHash, indizes.data(), indizes.size(), identifier.getUsb());
    // Grown first, so that the place where the search ends is the new entry's.
    wachse(ablage_->eintraege.size() + 1);
    const std::size_t stelle = stelleVon(*name, hash, indizes.data(), indizes.size(), identifier.getUsb());
    // The first value wins, and the texts of the second are not moved from.
    if (ablage_->plaetze[stelle] != 0) return false;
    ablage_->eintraege.push_back(Eintrag{name,
                                         identifier.getUsb(),
                                         static_cast<std::uint32_t>(indizes.size()),
                                         {},
                                         halte(std::move(gegeben), std::move(intern), gelesen, wieGelesen)});
    // Indices {1, 3} become {1, 3, 0, 0}; the count of 2 keeps the zeros out of comparisons.
    std::copy(indizes.begin(), indizes.end(), ablage_->eintraege.back().indizes);
    // After the append the size is the new entry's number plus 1, just the form the places hold.
    ablage_->plaetze[stelle] = static_cast<std::uint32_t>(ablage_->eintraege.size());
    return true;
}

const WerteTabelle::Werte* WerteTabelle::finde(const RtInternalIdentifier& identifier) const {
    if (!imEintrag(identifier)) {
        const auto it = sonstige_.find(identifier);
        return it == sonstige_.end() ? nullptr : &it->second;
    }
    const std::vector<int>& indizes = identifier.getIndizes();
    const std::string& pfad = identifier.getPfad();
    return finde(pfad, std::hash<std::string>()(pfad), indizes.data(), indizes.size(), identifier.getUsb());
}

const WerteTabelle::Werte* WerteTabelle::finde(const std::string& pfad, std::size_t pfadHash, const int* indizes,
                                               std::size_t anzahl, int usb) const {
    // Has to be the same bound as in imEintrag: four indices are sought among the entries, five in
    // the map.
    if (anzahl > MAX_INDIZES) {
        const auto it = sonstige_.find(Schluesselteile{pfad, pfadHash, indizes, anzahl, usb}, SchluesselteileHash(),
                                       SchluesselteileGleich());
        return it == sonstige_.end() ? nullptr : &it->second;
    }
    const std::int64_t n = sucheEintrag(pfad, eintragsHash(pfadHash, indizes, anzahl, usb), indizes, anzahl, usb);
    return n < 0 ? nullptr : &ablage_->eintraege[static_cast<std::size_t>(n)].werte;
}

}  // namespace tamrinrules_37_0

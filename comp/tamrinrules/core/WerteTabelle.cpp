#include "tamrinrules/core/WerteTabelle.h"

#include <algorithm>
#include <functional>

namespace tamrinrules_37_0 {

namespace {

// An occurrence named by its parts, as a key of the map of the others.
struct Schluesselteile {
    const std::string& pfad;
    std::size_t pfadHash;
    const int* indizes;
    std::size_t anzahl;
    int usb;
};

struct SchluesselteileHash {
    std::size_t operator()(const Schluesselteile& t) const {
        return schluesselHash(t.pfadHash, t.indizes, t.anzahl, t.usb, 0);
    }
};

// The identifier's equality with a semantic index of kind 0.
struct SchluesselteileGleich {
    bool operator()(const Schluesselteile& t, const RtInternalIdentifier& id) const {
        const std::vector<int>& indizes = id.getIndizes();
        return id.getUsb() == t.usb && indizes.size() == t.anzahl && id.getSemanticIndex().isNone() &&
               std::equal(indizes.begin(), indizes.end(), t.indizes) && id.getPfad() == t.pfad;
    }
};

}  // namespace

WerteTabelle::Werte WerteTabelle::halte(std::string&& gegeben, std::string&& intern, const std::string* gelesen) {
    Werte werte{gelesen, nullptr};
    if (gelesen == nullptr || intern != *gelesen) {
        texte_.push_back(std::move(intern));
        werte.text = &texte_.back();
    }
    if (gegeben != *werte.text) {
        texte_.push_back(std::move(gegeben));
        werte.anders = &texte_.back();
    }
    return werte;
}

void WerteTabelle::reserve(std::size_t anzahl) { wachse(eintraege_.size() + anzahl); }

void WerteTabelle::wachse(std::size_t mindestens) {
    if (2 * mindestens <= plaetze_.size()) return;
    std::size_t groesse = std::max<std::size_t>(plaetze_.size(), 64);
    while (groesse < 2 * mindestens) groesse *= 2;
    plaetze_.assign(groesse, 0);
    // The entries keep no hash: growing is rare, the memory of every entry is not.
    for (std::uint32_t n = 0; n < eintraege_.size(); ++n) {
        const Eintrag& e = eintraege_[n];
        platziere(n, schluesselHash(std::hash<std::string>()(*e.pfad), e.indizes, e.anzahl, e.usb, 0));
    }
}

void WerteTabelle::platziere(std::uint32_t nummer, std::size_t hash) {
    const std::size_t maske = plaetze_.size() - 1;
    std::size_t i = hash & maske;
    while (plaetze_[i] != 0) i = (i + 1) & maske;
    plaetze_[i] = nummer + 1;
}

std::int64_t WerteTabelle::sucheEintrag(const std::string& pfad, std::size_t hash, const int* indizes,
                                        std::size_t anzahl, int usb) const {
    if (plaetze_.empty()) return -1;
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
        const std::uint32_t platz = plaetze_[i];
        if (platz == 0) return -1;
        const Eintrag& e = eintraege_[platz - 1];
        if (e.usb == usb && e.anzahl == anzahl && std::equal(indizes, indizes + anzahl, e.indizes) && *e.pfad == pfad)
            return platz - 1;
    }
}

bool WerteTabelle::fuege(const RtInternalIdentifier& identifier, const std::string* name, std::size_t nameHash,
                         std::string&& gegeben, std::string&& intern, const std::string* gelesen) {
    if (!imEintrag(identifier)) {
        if (sonstige_.count(identifier) != 0) return false;
        return sonstige_.emplace(identifier, halte(std::move(gegeben), std::move(intern), gelesen)).second;
    }
    const std::vector<int>& indizes = identifier.getIndizes();
    const std::size_t hash = schluesselHash(nameHash, indizes.data(), indizes.size(), identifier.getUsb(), 0);
    if (sucheEintrag(*name, hash, indizes.data(), indizes.size(), identifier.getUsb()) >= 0) return false;
    wachse(eintraege_.size() + 1);
    eintraege_.push_back(Eintrag{name,
                                 identifier.getUsb(),
                                 static_cast<std::uint32_t>(indizes.size()),
                                 {},
                                 halte(std::move(gegeben), std::move(intern), gelesen)});
    std::copy(indizes.begin(), indizes.end(), eintraege_.back().indizes);
    platziere(static_cast<std::uint32_t>(eintraege_.size() - 1), hash);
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
    if (anzahl > MAX_INDIZES) {
        const auto it = sonstige_.find(Schluesselteile{pfad, pfadHash, indizes, anzahl, usb}, SchluesselteileHash(),
                                       SchluesselteileGleich());
        return it == sonstige_.end() ? nullptr : &it->second;
    }
    const std::int64_t n = sucheEintrag(pfad, schluesselHash(pfadHash, indizes, anzahl, usb, 0), indizes, anzahl, usb);
    return n < 0 ? nullptr : &eintraege_[static_cast<std::size_t>(n)].werte;
}

}  // namespace tamrinrules_37_0

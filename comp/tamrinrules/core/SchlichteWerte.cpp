#include "tamrinrules/core/SchlichteWerte.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace tamrinrules_37_0 {

namespace {

// The levels beyond an occurrence's own are 0, and occurrences of one
// field and number of indices are compared with each other only, so every
// level can be compared.
bool vor(const SchlichteWerte::Vorkommen& a, const SchlichteWerte::Vorkommen& b) {
    if (a.feld != b.feld) return a.feld < b.feld;
    if (a.anzahl != b.anzahl) return a.anzahl < b.anzahl;
    for (std::size_t e = 0; e <= SchlichteWerte::MAX_INDIZES; ++e) {
        if (a.ebenen[e] != b.ebenen[e]) return a.ebenen[e] < b.ebenen[e];
    }
    return false;
}

}  // namespace

void SchlichteWerte::neu(std::size_t erwartet) {
    vorkommen_.clear();
    vorkommen_.reserve(erwartet);
    plaetze_.clear();
    maske_ = 0;
    felder_.assign(64, Feld{0, nullptr, 0});
    anzahlFelder_ = 0;
    namen_.clear();
}

std::size_t SchlichteWerte::findeFeld(const std::string& pfad, std::size_t pfadHash) const {
    const std::size_t maske = felder_.size() - 1;
    for (std::size_t i = pfadHash & maske;; i = (i + 1) & maske) {
        if (felder_[i].pfad == nullptr) return felder_.size();
        if (felder_[i].pfadHash == pfadHash && *felder_[i].pfad == pfad) return i;
    }
}

std::uint32_t SchlichteWerte::feldNummer(const std::string& pfad, std::size_t pfadHash) {
    const std::size_t platz = findeFeld(pfad, pfadHash);
    if (platz != felder_.size()) return felder_[platz].nummer;
    if (2 * (anzahlFelder_ + 1) > felder_.size()) {
        std::vector<Feld> alt(2 * felder_.size(), Feld{0, nullptr, 0});
        alt.swap(felder_);
        for (const Feld& f : alt) {
            if (f.pfad == nullptr) continue;
            std::size_t i = f.pfadHash & (felder_.size() - 1);
            while (felder_[i].pfad != nullptr) i = (i + 1) & (felder_.size() - 1);
            felder_[i] = f;
        }
    }
    std::size_t i = pfadHash & (felder_.size() - 1);
    while (felder_[i].pfad != nullptr) i = (i + 1) & (felder_.size() - 1);
    felder_[i] = Feld{pfadHash, &pfad, anzahlFelder_};
    namen_.push_back(&pfad);
    return anzahlFelder_++;
}

void SchlichteWerte::fuege(const std::string& pfad, const int* indizes, std::size_t anzahl, int usb,
                           const std::string* wert) {
    if (!passt(anzahl)) return;
    Vorkommen v;
    v.wert = wert;
    v.feld = feldNummer(pfad, std::hash<std::string>()(pfad));
    v.anzahl = static_cast<std::uint32_t>(anzahl);
    v.ebenen[0] = usb;
    std::copy(indizes, indizes + anzahl, v.ebenen + 1);
    std::fill(v.ebenen + 1 + anzahl, v.ebenen + MAX_INDIZES + 1, 0);
    vorkommen_.push_back(v);
}

void SchlichteWerte::schliesse() {
    std::size_t groesse = 16;
    while (groesse < vorkommen_.size() + vorkommen_.size() / 2) groesse *= 2;
    plaetze_.assign(groesse, Platz{0, 0});
    maske_ = groesse - 1;
    // The store hands the occurrences over in the declaration's order, where
    // a field's occurrences already follow each other in walk order and only
    // the fields interleave. So they are put together by field and number of
    // indices (a stable counting sort, moved in place along its cycles, with
    // the destinations held in the places of the table, which are filled
    // only afterwards), and only a group out of walk order is sorted; the
    // order is the same as a sort of all by `vor`, which has no ties.
    const std::size_t faecher = static_cast<std::size_t>(anzahlFelder_) * (MAX_INDIZES + 1);
    const auto fach = [](const Vorkommen& v) {
        return static_cast<std::size_t>(v.feld) * (MAX_INDIZES + 1) + v.anzahl;
    };
    std::vector<std::uint32_t> beginn(faecher + 1, 0);
    for (const Vorkommen& v : vorkommen_) ++beginn[fach(v) + 1];
    for (std::size_t f = 0; f < faecher; ++f) beginn[f + 1] += beginn[f];
    {
        std::vector<std::uint32_t> frei(beginn.begin(), beginn.end() - 1);
        for (std::size_t p = 0; p < vorkommen_.size(); ++p) plaetze_[p].position = frei[fach(vorkommen_[p])]++;
    }
    for (std::size_t p = 0; p < vorkommen_.size(); ++p) {
        while (plaetze_[p].position != p) {
            const std::uint32_t q = plaetze_[p].position;
            std::swap(vorkommen_[p], vorkommen_[q]);
            std::swap(plaetze_[p].position, plaetze_[q].position);
        }
        plaetze_[p].position = 0;
    }
    for (std::size_t f = 0; f < faecher; ++f) {
        const auto anfang = vorkommen_.begin() + beginn[f];
        const auto ende = vorkommen_.begin() + beginn[f + 1];
        if (!std::is_sorted(anfang, ende, vor)) std::sort(anfang, ende, vor);
    }
    std::vector<std::size_t> hashes(anzahlFelder_);
    for (const Feld& f : felder_) {
        if (f.pfad != nullptr) hashes[f.nummer] = f.pfadHash;
    }
    for (std::size_t p = 0; p < vorkommen_.size(); ++p) {
        const Vorkommen& v = vorkommen_[p];
        const std::size_t h = schluessel(hashes[v.feld], v.ebenen + 1, v.anzahl, v.ebenen[0]);
        // The store holds each occurrence once, so a free place is always the
        // occurrence's own.
        std::size_t i = h & maske_;
        while (plaetze_[i].position != 0) i = (i + 1) & maske_;
        plaetze_[i] = Platz{oben(h), static_cast<std::uint32_t>(p + 1)};
    }
}

SchlichteWerte::Liste SchlichteWerte::liste(const std::string& pfad, std::size_t pfadHash, std::size_t anzahl) const {
    const Liste leer{nullptr, nullptr};
    if (felder_.empty() || !passt(anzahl)) return leer;
    const std::size_t platz = findeFeld(pfad, pfadHash);
    if (platz == felder_.size()) return leer;
    const std::uint32_t feld = felder_[platz].nummer;
    const std::uint32_t n = static_cast<std::uint32_t>(anzahl);
    const auto davor = [feld, n](const Vorkommen& v) { return v.feld != feld ? v.feld < feld : v.anzahl < n; };
    const auto anfang = std::partition_point(vorkommen_.begin(), vorkommen_.end(), davor);
    auto ende = anfang;
    ende = std::partition_point(anfang, vorkommen_.end(),
                                [feld, n](const Vorkommen& v) { return v.feld == feld && v.anzahl == n; });
    return Liste{vorkommen_.data() + (anfang - vorkommen_.begin()), vorkommen_.data() + (ende - vorkommen_.begin())};
}

}  // namespace tamrinrules_37_0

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
    beginn_.clear();
    plaetze_.clear();
    maske_ = 0;
    belegt_ = 0;
    std::fill(feldNachNummer_.begin(), feldNachNummer_.end(), UNBEKANNT);
    felder_.assign(64, Feld{0, nullptr, 0});
    anzahlFelder_ = 0;
    namen_.clear();
    adressen_.assign(64, Adresse{nullptr, 0});
    anzahlAdressen_ = 0;
}

std::uint32_t SchlichteWerte::sucheFeld(std::uint32_t nummer, const std::string& pfad, std::size_t pfadHash) const {
    std::uint32_t feld = KEIN_FELD;
    if (!felder_.empty()) {
        const std::size_t platz = findeFeld(pfad, pfadHash);
        if (platz != felder_.size()) feld = felder_[platz].nummer;
    }
    if (nummer == 0) return feld;
    if (nummer >= feldNachNummer_.size())
        feldNachNummer_.resize(std::max<std::size_t>(nummer + 1, 2 * feldNachNummer_.size()), UNBEKANNT);
    feldNachNummer_[nummer] = feld;
    return feld;
}

const std::string_view* SchlichteWerte::findeGestreut(std::uint32_t feld, const int* indizes, std::size_t anzahl,
                                                      int usb) const {
    const std::size_t h = schluessel(feld, indizes, anzahl, usb);
    for (std::size_t i = h & maske_;; i = (i + 1) & maske_) {
        const Platz p = plaetze_[i];
        if (p == 0) return nullptr;
        const Vorkommen& v = vorkommen_[p - 1];
        if (v.feld == feld && v.anzahl == anzahl && gleich(v, indizes, anzahl, usb)) return v.wert;
    }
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

std::uint32_t SchlichteWerte::feldNummerNachAdresse(const std::string& pfad) {
    const auto platz = [this](const std::string* adresse) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(adresse) * MISCHFAKTOR) >> 40) &
               (adressen_.size() - 1);
    };
    std::size_t i = platz(&pfad);
    for (; adressen_[i].pfad != nullptr; i = (i + 1) & (adressen_.size() - 1)) {
        if (adressen_[i].pfad == &pfad) return adressen_[i].nummer;
    }
    const std::uint32_t nummer = feldNummer(pfad, std::hash<std::string>()(pfad));
    // Names given as a new text object each time are not noted beyond a few
    // per field, so that the notes stay small.
    if (anzahlAdressen_ >= 4 * static_cast<std::size_t>(anzahlFelder_) + 64) return nummer;
    if (2 * (anzahlAdressen_ + 1) > adressen_.size()) {
        std::vector<Adresse> alt(2 * adressen_.size(), Adresse{nullptr, 0});
        alt.swap(adressen_);
        for (const Adresse& a : alt) {
            if (a.pfad == nullptr) continue;
            std::size_t k = platz(a.pfad);
            while (adressen_[k].pfad != nullptr) k = (k + 1) & (adressen_.size() - 1);
            adressen_[k] = a;
        }
        i = platz(&pfad);
        while (adressen_[i].pfad != nullptr) i = (i + 1) & (adressen_.size() - 1);
    }
    adressen_[i] = Adresse{&pfad, nummer};
    ++anzahlAdressen_;
    return nummer;
}

void SchlichteWerte::fuege(const std::string& pfad, const int* indizes, std::size_t anzahl, int usb,
                           const std::string_view* wert) {
    if (!passt(anzahl)) return;
    Vorkommen v;
    v.wert = wert;
    v.feld = feldNummerNachAdresse(pfad);
    v.anzahl = static_cast<std::uint32_t>(anzahl);
    v.ebenen[0] = usb;
    std::copy(indizes, indizes + anzahl, v.ebenen + 1);
    std::fill(v.ebenen + 1 + anzahl, v.ebenen + MAX_INDIZES + 1, 0);
    vorkommen_.push_back(v);
}

void SchlichteWerte::schliesse() {
    std::vector<Adresse>().swap(adressen_);
    anzahlAdressen_ = 0;
    // The store hands the occurrences over in the declaration's order, where
    // a field's occurrences already follow each other in walk order and only
    // the fields interleave. So they are put together by field and number of
    // indices (a stable counting sort, moved in place along its cycles), and
    // only a group out of walk order is sorted; the
    // order is the same as a sort of all by `vor`, which has no ties.
    const std::size_t faecher = static_cast<std::size_t>(anzahlFelder_) * (MAX_INDIZES + 1);
    const auto fachVon = [](const Vorkommen& v) { return fach(v.feld, v.anzahl); };
    std::vector<std::uint32_t>& beginn = beginn_;
    beginn.assign(faecher + 1, 0);
    for (const Vorkommen& v : vorkommen_) ++beginn[fachVon(v) + 1];
    for (std::size_t f = 0; f < faecher; ++f) beginn[f + 1] += beginn[f];
    {
        std::vector<std::uint32_t> ziel(beginn.begin(), beginn.end() - 1);
        std::vector<std::uint32_t> nach(vorkommen_.size());
        for (std::size_t p = 0; p < vorkommen_.size(); ++p) nach[p] = ziel[fachVon(vorkommen_[p])]++;
        for (std::size_t p = 0; p < vorkommen_.size(); ++p) {
            while (nach[p] != p) {
                const std::uint32_t q = nach[p];
                std::swap(vorkommen_[p], vorkommen_[q]);
                std::swap(nach[p], nach[q]);
            }
        }
    }
    for (std::size_t f = 0; f < faecher; ++f) {
        const auto anfang = vorkommen_.begin() + beginn[f];
        const auto ende = vorkommen_.begin() + beginn[f + 1];
        if (!std::is_sorted(anfang, ende, vor)) std::sort(anfang, ende, vor);
    }
    // Only the groups too large to look through are hashed, at a load of at
    // most one half.
    belegt_ = 0;
    for (std::size_t f = 0; f < faecher; ++f) {
        if (beginn[f + 1] - beginn[f] > DIREKT) belegt_ += beginn[f + 1] - beginn[f];
    }
    std::size_t groesse = 16;
    while (groesse < 2 * belegt_) groesse *= 2;
    plaetze_.assign(belegt_ == 0 ? 0 : groesse, 0);
    maske_ = plaetze_.empty() ? 0 : groesse - 1;
    for (std::size_t p = 0; p < vorkommen_.size(); ++p) {
        const Vorkommen& v = vorkommen_[p];
        const std::size_t f = fach(v.feld, v.anzahl);
        if (beginn[f + 1] - beginn[f] <= DIREKT) continue;
        const std::size_t h = schluessel(v.feld, v.ebenen + 1, v.anzahl, v.ebenen[0]);
        // The store holds each occurrence once, so a free place is always the
        // occurrence's own.
        std::size_t i = h & maske_;
        while (plaetze_[i] != 0) i = (i + 1) & maske_;
        plaetze_[i] = static_cast<Platz>(p + 1);
    }
}

}  // namespace tamrinrules_37_0

#pragma once

// SchlichteWerte: the plain occurrences of a run's values (no semantic index,
// at most MAX_INDIZES indices), laid out for the probes of the rules:
// - a flat, open-addressed table from (field, sub-area, indices) to the
//   internal text, so that a probe hashes a few integers and the field name's
//   hash that its template carries, and compares the name only on a hit;
// - per field and number of indices, its occurrences sorted as a walk over
//   an index range meets them (sub-area first, then each index ascending), so
//   that a walk over a wide range can take the stored occurrences inside it
//   instead of probing every combination.
//
//   SchlichteWerte w;
//   w.neu(n); w.fuege(pfad, indizes, usb, &text); ... w.schliesse();
//   const std::string* t = w.finde(pfad, std::hash<std::string>()(pfad), indizes, anzahl, usb);
//   SchlichteWerte::Liste l = w.liste(pfad, hash, anzahl);   // l.anfang .. l.ende
//   l.besucheInnen(unten, oben, anzahl + 1, [](const SchlichteWerte::Vorkommen& v) { ...; return false; });
//
// The table points at the names and texts of the store it was built from
// and is valid while that store holds them unchanged (the store rebuilds it
// when values were added). One per run; not synchronised. Never throws but
// std::bad_alloc.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tamrinrules_37_0 {

class SchlichteWerte {
public:
    // The declarations have at most three index levels; deeper occurrences
    // stay with the store's own lookup.
    static const std::size_t MAX_INDIZES = 3;

    // One stored occurrence: entry 0 the sub-area, then the indices.
    struct Vorkommen {
        const std::string* wert;
        // The field's number within the table: its occurrences lie together.
        std::uint32_t feld;
        std::uint32_t anzahl;
        int ebenen[MAX_INDIZES + 1];
    };
    // The occurrences of one field with one number of indices, in walk order.
    struct Liste {
        const Vorkommen* anfang;
        const Vorkommen* ende;
        bool empty() const { return anfang == ende; }
        std::size_t size() const { return static_cast<std::size_t>(ende - anfang); }
        // Visits the occurrences inside the box from `unten` to `oben` (each
        // `ebenen` entries, entry 0 the sub-area, one more than the list's
        // indices), in the order a walk over the box meets them, until the
        // visitor returns true; then the result is true.
        template <typename Besucher>
        bool besucheInnen(const int* unten, const int* oben, std::size_t ebenen, Besucher&& besucher) const {
            const Vorkommen* v = std::partition_point(anfang, ende, [&](const Vorkommen& x) {
                return std::lexicographical_compare(x.ebenen, x.ebenen + ebenen, unten, unten + ebenen);
            });
            for (; v != ende; ++v) {
                // Past the upper corner no later occurrence lies inside.
                if (std::lexicographical_compare(oben, oben + ebenen, v->ebenen, v->ebenen + ebenen)) break;
                bool innen = true;
                for (std::size_t e = 0; e < ebenen && innen; ++e)
                    innen = unten[e] <= v->ebenen[e] && v->ebenen[e] <= oben[e];
                if (innen && besucher(*v)) return true;
            }
            return false;
        }
    };

    SchlichteWerte() = default;
    SchlichteWerte(const SchlichteWerte&) = delete;
    SchlichteWerte& operator=(const SchlichteWerte&) = delete;

    // Empties the table for `erwartet` occurrences.
    void neu(std::size_t erwartet);
    // An occurrence with more than MAX_INDIZES indices is not taken.
    void fuege(const std::string& pfad, const int* indizes, std::size_t anzahl, int usb, const std::string* wert);
    // Orders the occurrences and fills the table; after it the table answers.
    void schliesse();

    // Whether an occurrence of this many indices can be in the table at all.
    static bool passt(std::size_t anzahl) { return anzahl <= MAX_INDIZES; }
    // The text of the occurrence, null when the table has none. `pfadHash` is
    // std::hash of the name.
    const std::string* finde(const std::string& pfad, std::size_t pfadHash, const int* indizes, std::size_t anzahl,
                             int usb) const {
        if (!passt(anzahl) || plaetze_.empty()) return nullptr;
        const std::size_t h = schluessel(pfadHash, indizes, anzahl, usb);
        const std::uint32_t teil = oben(h);
        for (std::size_t i = h & maske_;; i = (i + 1) & maske_) {
            const Platz& platz = plaetze_[i];
            if (platz.position == 0) return nullptr;
            if (platz.hash != teil) continue;
            const Vorkommen& v = vorkommen_[platz.position - 1];
            if (v.anzahl != anzahl || v.ebenen[0] != usb) continue;
            std::size_t e = 0;
            while (e < anzahl && indizes[e] == v.ebenen[e + 1]) ++e;
            if (e == anzahl && *namen_[v.feld] == pfad) return v.wert;
        }
    }
    // The field's occurrences with `anzahl` indices (empty when it has none).
    Liste liste(const std::string& pfad, std::size_t pfadHash, std::size_t anzahl) const;

    // The number of occurrences taken.
    std::size_t groesse() const { return vorkommen_.size(); }

private:
    // A multiplicative mix per entry: the keys differ in a few small
    // integers, which the multiplication carries into the upper bits; the
    // last step folds those down into the bits that pick the place. One
    // multiplication an entry, as every probe hashes its key.
    static std::size_t mische(std::size_t h, std::uint32_t wert) { return (h ^ wert) * 0x9e3779b97f4a7c15ULL; }
    static std::size_t schluessel(std::size_t pfadHash, const int* indizes, std::size_t anzahl, int usb) {
        std::size_t h = mische(pfadHash, static_cast<std::uint32_t>(usb));
        for (std::size_t i = 0; i < anzahl; ++i) h = mische(h, static_cast<std::uint32_t>(indizes[i]));
        return h ^ (h >> 29);
    }
    static std::uint32_t oben(std::size_t h) { return static_cast<std::uint32_t>(h >> 32); }

    struct Platz {
        // The upper half of the occurrence's hash.
        std::uint32_t hash;
        // Position in vorkommen_ plus 1; 0 for a free place.
        std::uint32_t position;
    };
    struct Feld {
        std::size_t pfadHash;
        const std::string* pfad;
        std::uint32_t nummer;
    };
    std::uint32_t feldNummer(const std::string& pfad, std::size_t pfadHash);
    // The field's place in felder_, or felder_.size() when it has none.
    std::size_t findeFeld(const std::string& pfad, std::size_t pfadHash) const;

    // Ordered by field number and number of indices, then in walk order.
    std::vector<Vorkommen> vorkommen_;
    std::vector<Platz> plaetze_;
    std::size_t maske_ = 0;
    // The field names, open-addressed by their hash; size a power of two.
    std::vector<Feld> felder_;
    std::uint32_t anzahlFelder_ = 0;
    // The names by field number.
    std::vector<const std::string*> namen_;
};

}  // namespace tamrinrules_37_0

#pragma once

// SchlichteWerte: the plain occurrences of a run's values (no semantic index,
// at most MAX_INDIZES indices), laid out for the probes of the rules:
// - per field and number of indices, its occurrences sorted as a walk over
//   an index range meets them (sub-area first, then each index ascending), so
//   that a walk over a wide range can take the stored occurrences inside it
//   instead of probing every combination;
// - a field name given with its process-wide number (namensNummer,
//   RtIdentifierTemplate.h) is looked up once per table: after that
//   a field with no occurrence answers at once, and a probe of a stored one
//   hashes only its sub-area and indices into a flat, open-addressed table
//   (at most half full), or looks through the field's few occurrences.
//
//   SchlichteWerte w;
//   w.neu(n); w.fuege(pfad, indizes, usb, &text); ... w.schliesse();
//   const std::string_view* t = w.finde(nummer, pfad, std::hash<std::string>()(pfad), indizes, anzahl, usb);
//   SchlichteWerte::Liste l = w.liste(nummer, pfad, hash, anzahl);   // l.anfang .. l.ende
//   l.besucheInnen(unten, oben, anzahl + 1, [](const SchlichteWerte::Vorkommen& v) { ...; return false; });
//
// The table points at the names and texts of the store it was built from
// and is valid while that store holds them unchanged (the store rebuilds it
// when values were added). One per run; not synchronised (a lookup by number
// notes its answer). Never throws but std::bad_alloc.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tamrinrules/core/Mischung.h"

namespace tamrinrules_37_0 {

class SchlichteWerte {
public:
    // The declarations have at most three index levels; deeper occurrences
    // stay with the store's own lookup.
    static const std::size_t MAX_INDIZES = 3;

    // One stored occurrence: entry 0 the sub-area, then the indices.
    struct Vorkommen {
        const std::string_view* wert;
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
    void fuege(const std::string& pfad, const int* indizes, std::size_t anzahl, int usb, const std::string_view* wert);
    // Orders the occurrences and fills the table; after it the table answers.
    void schliesse();

    // Whether an occurrence of this many indices can be in the table at all.
    static bool passt(std::size_t anzahl) { return anzahl <= MAX_INDIZES; }
    // The text of the occurrence, null when the table has none. `pfadHash` is
    // std::hash of the name, `nummer` its namensNummer, or 0 to look the name
    // up each time.
    const std::string_view* finde(std::uint32_t nummer, const std::string& pfad, std::size_t pfadHash,
                                  const int* indizes, std::size_t anzahl, int usb) const {
        if (!passt(anzahl)) return nullptr;
        const std::uint32_t feld = feldZu(nummer, pfad, pfadHash);
        if (feld == KEIN_FELD) return nullptr;
        const std::size_t f = fach(feld, anzahl);
        const Vorkommen* v = vorkommen_.data() + beginn_[f];
        const Vorkommen* ende = vorkommen_.data() + beginn_[f + 1];
        if (ende - v <= static_cast<std::ptrdiff_t>(DIREKT)) {
            for (; v != ende; ++v) {
                if (gleich(*v, indizes, anzahl, usb)) return v->wert;
            }
            return nullptr;
        }
        return findeGestreut(feld, indizes, anzahl, usb);
    }
    // The field's occurrences with `anzahl` indices (empty when it has none);
    // `nummer` as for finde.
    Liste liste(std::uint32_t nummer, const std::string& pfad, std::size_t pfadHash, std::size_t anzahl) const {
        const Liste leer{nullptr, nullptr};
        if (!passt(anzahl)) return leer;
        const std::uint32_t feld = feldZu(nummer, pfad, pfadHash);
        if (feld == KEIN_FELD) return leer;
        const std::size_t f = fach(feld, anzahl);
        return Liste{vorkommen_.data() + beginn_[f], vorkommen_.data() + beginn_[f + 1]};
    }

    // The number of occurrences taken.
    std::size_t groesse() const { return vorkommen_.size(); }
    // The places of the hash table and those taken (the groups of more than
    // DIREKT occurrences).
    std::size_t plaetze() const { return plaetze_.size(); }
    std::size_t belegtePlaetze() const { return belegt_; }

    // Up to this many occurrences of a field with one number of indices are
    // looked through instead of hashed.
    static constexpr std::size_t DIREKT = 4;

private:
    static constexpr std::uint32_t KEIN_FELD = 0xffffffffu;
    static std::size_t fach(std::uint32_t feld, std::size_t anzahl) {
        return static_cast<std::size_t>(feld) * (MAX_INDIZES + 1) + anzahl;
    }
    static bool gleich(const Vorkommen& v, const int* indizes, std::size_t anzahl, int usb) {
        if (v.ebenen[0] != usb) return false;
        for (std::size_t e = 0; e < anzahl; ++e) {
            if (indizes[e] != v.ebenen[e + 1]) return false;
        }
        return true;
    }
    // The field's number in the table, KEIN_FELD when it has no occurrence.
    std::uint32_t feldZu(std::uint32_t nummer, const std::string& pfad, std::size_t pfadHash) const {
        if (nummer < feldNachNummer_.size()) {
            const std::uint32_t bekannt = feldNachNummer_[nummer];
            if (bekannt != UNBEKANNT) return bekannt;
        }
        return sucheFeld(nummer, pfad, pfadHash);
    }
    std::uint32_t sucheFeld(std::uint32_t nummer, const std::string& pfad, std::size_t pfadHash) const;
    // The occurrence in the hash table, for a group of more than DIREKT.
    const std::string_view* findeGestreut(std::uint32_t feld, const int* indizes, std::size_t anzahl, int usb) const;
    static constexpr std::uint32_t UNBEKANNT = 0xfffffffeu;

    // One multiplication an entry, as every probe hashes its key.
    static std::size_t schluessel(std::uint32_t feld, const int* indizes, std::size_t anzahl, int usb) {
        // The field's number enters every bit, as the name's hash did.
        std::size_t h = mische(mische(0, feld), static_cast<std::uint32_t>(usb));
        for (std::size_t i = 0; i < anzahl; ++i) h = mische(h, static_cast<std::uint32_t>(indizes[i]));
        return falte(h);
    }
    // A place of the hash table: the occurrence's position in vorkommen_
    // plus 1, 0 when free. The occurrence itself is compared, which at a load
    // of one half costs about as much as keeping part of its hash beside it.
    using Platz = std::uint32_t;

    struct Feld {
        std::size_t pfadHash;
        const std::string* pfad;
        std::uint32_t nummer;
    };
    std::uint32_t feldNummer(const std::string& pfad, std::size_t pfadHash);
    // feldNummer by the name's address first: a store hands most names over
    // as the same text object each time.
    std::uint32_t feldNummerNachAdresse(const std::string& pfad);
    // The field's place in felder_, or felder_.size() when it has none.
    std::size_t findeFeld(const std::string& pfad, std::size_t pfadHash) const;

    // Ordered by field number and number of indices, then in walk order.
    std::vector<Vorkommen> vorkommen_;
    // Where each field's groups by number of indices begin in vorkommen_,
    // indexed by fach; one more entry at the end.
    std::vector<std::uint32_t> beginn_;
    std::vector<Platz> plaetze_;
    std::size_t maske_ = 0;
    std::size_t belegt_ = 0;
    // The field names, open-addressed by their hash; size a power of two.
    std::vector<Feld> felder_;
    std::uint32_t anzahlFelder_ = 0;
    // The names by field number.
    std::vector<const std::string*> namen_;
    // While the table is filled: field numbers by the name's address,
    // open-addressed, at most half full; size a power of two.
    struct Adresse {
        const std::string* pfad;
        std::uint32_t nummer;
    };
    std::vector<Adresse> adressen_;
    std::size_t anzahlAdressen_ = 0;
    // By namensNummer: the field's number, KEIN_FELD, or UNBEKANNT until asked.
    mutable std::vector<std::uint32_t> feldNachNummer_;
};

}  // namespace tamrinrules_37_0

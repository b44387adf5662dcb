#pragma once

// WerteTabelle: the pair of texts (given, internal) of each occurrence a run
// stores, keyed by field name, sub-area and indices.
//
// A large declaration stores tens of thousands of values, so an entry holds
// its key inline (the name as a pointer to a text that outlives the table,
// at most MAX_INDIZES indices) and pointers to its texts, and the entries
// and the texts lie in chunks, the entries found through an open-addressed
// table of entry numbers: no allocation per value. An
// occurrence with a semantic index or more indices keeps its identifier, in
// a map beside the entries. As in the identifiers' equality, the category
// is no part of the key.
//
//   WerteTabelle t;
//   t.fuege(id, &name, std::hash<std::string>()(name), std::move(gegeben), std::move(intern));  // first one wins
//   t.fuege(id, &name, hash, std::move(gegeben), std::move(intern), &textDerDaten);  // no copy where equal
//   t.fuege(id, &name, hash, {}, {}, &textDerDaten, true);  // both texts are the data's
//   const WerteTabelle::Werte* w = t.finde(id);
//   const WerteTabelle::Werte* w = t.finde(pfad, hash, indizes, anzahl, usb);
//   t.fuerAlle([](const std::string& pfad, const int* indizes, std::size_t anzahl, int usb, const Werte& w) {...});
//
// Texts never move, so a pointer to one stays valid as long as the table.
// Given a block pool (setzeBloecke), the entries, the table of entry numbers
// and the text objects lie in an arena on its blocks, which go back to the
// pool with the table. One per run; not synchronised. Never throws but
// std::bad_alloc.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/unordered_map.hpp>

#include "tamrinrules/base/RtInternalIdentifier.h"
#include "util/BlockPool.h"

namespace tamrinrules_37_0 {

class WerteTabelle {
public:
    // The internal text of an occurrence and the given one, which most
    // values share with it. Where the internal text is the very text the
    // input data hold (`gelesen`), the entry points at that one instead of
    // keeping a copy; the table keeps every other text itself.
    struct Werte {
        const std::string_view& intern() const { return text; }
        std::string_view gegeben() const { return anders != nullptr ? std::string_view(*anders) : text; }
        // The data's text or one of the table's own.
        std::string_view text;
        // The given text where it differs from the internal one (the
        // table's own), else null.
        const std::string* anders;
    };
    static const std::size_t MAX_INDIZES = 4;

    WerteTabelle() { ablage_.emplace(std::pmr::new_delete_resource()); }
    WerteTabelle(const WerteTabelle&) = delete;
    WerteTabelle& operator=(const WerteTabelle&) = delete;

    // Stores the texts unless the occurrence has them already; `name` is the
    // identifier's path, in a text that outlives the table, and `nameHash`
    // std::hash of it. `gelesen`, where its data() is not null, is the value as the input
    // data hold it, in a text that outlives the table unchanged; with
    // `wieGelesen` it is both texts and `gegeben` and `intern` are not looked
    // at. True when stored.
    bool fuege(const RtInternalIdentifier& identifier, const std::string* name, std::size_t nameHash,
               std::string&& gegeben, std::string&& intern, std::string_view gelesen = {}, bool wieGelesen = false);
    // Room for that many more values.
    void reserve(std::size_t anzahl);
    // From now on on blocks of that pool; ignored once the table holds values.
    void setzeBloecke(std::shared_ptr<kavo::util::BlockPool> bloecke);

    const Werte* finde(const RtInternalIdentifier& identifier) const;
    // A plain occurrence (no semantic index) by its parts;
    // `pfadHash` is std::hash of the path.
    const Werte* finde(const std::string& pfad, std::size_t pfadHash, const int* indizes, std::size_t anzahl,
                       int usb) const;

    std::size_t size() const { return ablage_->eintraege.size() + sonstige_.size(); }

    // Every occurrence without a semantic index.
    template <typename F>
    void fuerAlleSchlichten(F&& f) const {
        for (const Eintrag& e : ablage_->eintraege) f(*e.pfad, e.indizes, e.anzahl, e.usb, e.werte);
        for (const auto& s : sonstige_) {
            const RtInternalIdentifier& id = s.first;
            if (!id.getSemanticIndex().isNone()) continue;
            f(id.getPfad(), id.getIndizes().data(), id.getIndizes().size(), id.getUsb(), s.second);
        }
    }

private:
    struct Eintrag {
        const std::string* pfad;
        int usb;
        std::uint32_t anzahl;
        int indizes[MAX_INDIZES];
        Werte werte;
    };
    static bool imEintrag(const RtInternalIdentifier& identifier) {
        return identifier.getSemanticIndex().isNone() && identifier.getIndizes().size() <= MAX_INDIZES;
    }
    // The entry number of the occurrence, or -1.
    std::int64_t sucheEintrag(const std::string& pfad, std::size_t hash, const int* indizes, std::size_t anzahl,
                              int usb) const;
    // The place that holds the occurrence, or the free place where its
    // search ends; only on a table with places.
    std::size_t stelleVon(const std::string& pfad, std::size_t hash, const int* indizes, std::size_t anzahl,
                          int usb) const;
    void platziere(std::uint32_t nummer, std::size_t hash);
    void wachse(std::size_t mindestens);
    Werte halte(std::string&& gegeben, std::string&& intern, std::string_view gelesen, bool wieGelesen);

    struct Ablage {
        explicit Ablage(std::pmr::memory_resource* speicher)
            : eintraege(speicher), plaetze(speicher), texte(speicher) {}
        std::pmr::deque<Eintrag> eintraege;
        // Entry numbers plus 1, 0 for a free place; a power of two, at most half full.
        std::pmr::vector<std::uint32_t> plaetze;
        // The texts the table holds itself, which never move.
        std::pmr::deque<std::string> texte;
    };
    // Declared before what lies in it.
    std::unique_ptr<kavo::util::Arena> arena_;
    std::optional<Ablage> ablage_;
    boost::unordered_map<RtInternalIdentifier, Werte, boost::hash<RtInternalIdentifier>> sonstige_;
};

}  // namespace tamrinrules_37_0

// One data block (Nutzdatenblock) of a request: the texts of its
// NutzdatenHeader and its field values, each keyed by an OXAIdentifier and
// ordered by it. The runtime reads and writes it as IDaten, the host sees it
// as INutzdatenblock, and the print framework walks it with the iterator.
//
// Lookups build a checked identifier from the one given, so an identifier
// with fewer than two indices throws std::invalid_argument. An empty result
// of getWert stands both for a missing value and for a stored empty text
// (hatWert tells them apart). Iterators stay valid while values are added or
// replaced (nothing is ever removed), but not beyond the block's life; the
// caller owns them.
//
// Given a block pool, the value map's entries lie in an arena on the pool's
// blocks, which go back to it with the block: a service that reads one
// declaration after another reuses that memory. Without one they are on the
// heap.
//
// OXAErklDaten (the declaration) derives from it. Blocks are shared through
// boost::shared_ptr by the data block list. Not synchronised.
#pragma once

#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kavoapi/INutzdaten.h"
#include "kavoapi/IPrintDaten.h"
#include "kavooxa2/OXAIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "util/BlockPool.h"

namespace kavo::oxa2 {

class OXADaten : public tamrinrules_37_0::IDaten, public kavo::plugin2::iface::INutzdatenblock {
public:
    // The texts take the map's memory, so that long ones lie on the arena too.
    using Werte = std::map<OXAIdentifier, std::pmr::string, OXAIdentifierOrdnung,
                           std::pmr::polymorphic_allocator<std::pair<const OXAIdentifier, std::pmr::string>>>;

    explicit OXADaten(const std::string& name, std::shared_ptr<util::BlockPool> bloecke = nullptr);
    ~OXADaten() override {}

    std::string getWert(const tamrinrules_37_0::IIdentifier& feld) const override;
    // The block name followed by getPfadMitIndizes of the identifier.
    std::string getXPath(const tamrinrules_37_0::IIdentifier& feld) const override;
    tamrinrules_37_0::IDatenIterator* createIterator() const override;
    // Replaces a value already there.
    void setWert(const tamrinrules_37_0::IIdentifier& feld, const std::string& wert) override;
    virtual kavo::plugin2::iface::IPrintDatenIterator* createPrintIterator() const;
    // Logs every identifier (not the values) at level 1.
    virtual void dump() const;
    virtual std::vector<std::string>& getZusatzInfos() { return zusatzInfos_; }
    const std::vector<std::string>& getZusatzInfos() const { return zusatzInfos_; }
    virtual void addZusatzInfo(const std::string& info) { zusatzInfos_.push_back(info); }

    // The same for a possibly null identifier: null gives the empty text.
    std::string getWert(const tamrinrules_37_0::IIdentifier* feld) const;
    std::string getXPath(const tamrinrules_37_0::IIdentifier* feld) const;

    // Stores only when the identifier has no value yet; false (value kept)
    // when it had one.
    bool insertWert(const tamrinrules_37_0::IIdentifier& feld, const std::string& wert);
    // The same for an identifier of the model's own type (the reader's),
    // copied without going through the interface; checked alike.
    bool insertWert(const OXAIdentifier& feld, const std::string& wert);
    // The same for a field occurrence given by its parts, whose identifier is
    // built in its place in the map and shares the name, and the indices with
    // the occurrence stored before when it has the same. `hinweis` is where the caller expects
    // the occurrence: the entry behind the last one it stored of the same
    // field, or end(); a reader that meets the occurrences of a field in
    // their order so stores each with a few comparisons. Any hint gives the
    // same result. The entry, and whether it is new (else the value was kept).
    std::pair<Werte::iterator, bool> insertWert(const std::shared_ptr<const std::string>& name, int lfdNr, int index,
                                                int usb, const std::string& wert, Werte::iterator hinweis);
    bool hatWert(const tamrinrules_37_0::IIdentifier& feld) const;

    // The value map itself, for the print data, which read, search and
    // replace in it.
    Werte& getWerte() { return werte_; }
    const Werte& getWerte() const { return werte_; }

    const std::string& getNutzdatenTicket() const override { return nutzdatenTicket_; }
    void setNutzdatenTicket(const std::string& text) { nutzdatenTicket_ = text; }
    const std::string& getHeaderVersion() const { return headerVersion_; }
    void setHeaderVersion(const std::string& text) { headerVersion_ = text; }
    const std::string& getEmpfaengerId() const { return empfaengerId_; }
    void setEmpfaengerId(const std::string& text) { empfaengerId_ = text; }
    const std::string& getEmpfaenger() const { return empfaenger_; }
    void setEmpfaenger(const std::string& text) { empfaenger_ = text; }
    const std::string& getProduktName() const { return produktName_; }
    void setProduktName(const std::string& text) { produktName_ = text; }
    const std::string& getProduktVersion() const { return produktVersion_; }
    void setProduktVersion(const std::string& text) { produktVersion_ = text; }
    const std::string& getDatenLieferant() const { return datenLieferant_; }
    void setDatenLieferant(const std::string& text) { datenLieferant_ = text; }
    const std::string& getName() const { return name_; }

    // Same values, same name and same header texts.
    bool operator==(const OXADaten& other) const;
    bool operator!=(const OXADaten& other) const { return !(*this == other); }

protected:
    // The stored entry of an identifier, or end().
    Werte::const_iterator finde(const tamrinrules_37_0::IIdentifier& feld) const;

private:
    std::string name_;
    std::string nutzdatenTicket_;
    std::string headerVersion_;
    std::string empfaengerId_;
    std::string empfaenger_;
    std::string produktName_;
    std::string produktVersion_;
    std::string datenLieferant_;
    std::vector<std::string> zusatzInfos_;
    // The arena of this block's own map: a copy's map is on the heap, and an
    // assignment copies the values into the map as it is. The index vectors
    // of the occurrences stored by their parts lie on it too and keep it
    // alive, so an identifier taken from the map may outlive the block.
    struct EigeneArena {
        EigeneArena() = default;
        explicit EigeneArena(std::shared_ptr<util::BlockPool> bloecke)
            : arena(bloecke ? std::make_shared<util::Arena>(std::move(bloecke)) : nullptr) {}
        EigeneArena(const EigeneArena&) {}
        // The map keeps its memory; the values it is given bring their own
        // index vectors, so none of its own is reused after them.
        EigeneArena& operator=(const EigeneArena& other) {
            if (this != &other) letzteIndizes.reset();
            return *this;
        }
        std::pmr::memory_resource* resource() const {
            return arena ? static_cast<std::pmr::memory_resource*>(arena.get()) : std::pmr::new_delete_resource();
        }
        std::shared_ptr<util::Arena> arena;
        // The indices of the occurrence stored last by its parts.
        std::shared_ptr<const OXAIdentifier::Indizes> letzteIndizes;
    };
    // The value map, whose copy of a map on an arena gives the keys index
    // vectors of their own, so that the copy does not keep the arena's blocks
    // from their pool.
    struct EigeneWerte : Werte {
        explicit EigeneWerte(std::pmr::memory_resource* speicher) : Werte(speicher) {}
        EigeneWerte(const EigeneWerte& other) : Werte(other.get_allocator().select_on_container_copy_construction()) {
            kopiere(other);
        }
        EigeneWerte& operator=(const EigeneWerte& other) {
            if (this != &other) kopiere(other);
            return *this;
        }
        void kopiere(const Werte& quelle);
    };
    // Declared before the map, which must go first.
    EigeneArena arena_;
    EigeneWerte werte_;
};

// Walks a value map in key order, for the runtime and for the print framework.
class OXADatenIterator : public tamrinrules_37_0::IDatenIterator, public kavo::plugin2::iface::IPrintDatenIterator {
public:
    OXADatenIterator(OXADaten::Werte::const_iterator aktuell, OXADaten::Werte::const_iterator ende)
        : aktuell_(aktuell), ende_(ende) {}
    ~OXADatenIterator() override {}

    bool isValid() const override { return aktuell_ != ende_; }
    void next() override { ++aktuell_; }
    // Only while isValid().
    const OXAIdentifier* getIdentifier() const override { return &aktuell_->first; }
    std::string getWert() const override { return std::string(aktuell_->second); }
    std::optional<std::string_view> getWertText() const override { return std::string_view(aktuell_->second); }

private:
    OXADaten::Werte::const_iterator aktuell_;
    OXADaten::Werte::const_iterator ende_;
};

}  // namespace kavo::oxa2

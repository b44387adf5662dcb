#pragma once

// DatenImpl: the runtime's own small IDaten, used where values are checked
// or sorted without the host (the single-value check of a field, the
// sorter, the assignment queries). It holds an ordered map identifier ->
// value; identifiers compare by path, sub-area number and indices
// (RtExternalIdentifier's order). A value once set is kept: a second
// setWert for the same identifier is ignored.
//
// DatenIteratorImpl walks the map in key order. It refers to its DatenImpl,
// which must outlive it; inserting further values does not invalidate it.
//
// Each object belongs to one caller and one thread. Nothing throws beyond
// allocation failures.

#include <map>
#include <string>

#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class DatenImpl : public IDaten {
public:
    using Werte = std::map<RtExternalIdentifier, std::string>;

    DatenImpl();
    ~DatenImpl() override;

    // The stored value, or the empty text.
    std::string getWert(const IIdentifier& feld) const override;
    // The text naming an occurrence in log lines: for the field 4001420 with
    // the single index 3 and no sub-area "/[]/4001420[3]".
    std::string getXPath(const IIdentifier& feld) const override;
    // A new iterator on the first entry; the caller owns it.
    IDatenIterator* createIterator() const override;
    // Keeps an earlier value of the same identifier.
    void setWert(const IIdentifier& feld, const std::string& wert) override;

    const Werte& getWerte() const { return werte_; }

private:
    Werte werte_;
};

class DatenIteratorImpl : public IDatenIterator {
public:
    explicit DatenIteratorImpl(const DatenImpl* daten);
    ~DatenIteratorImpl() override;

    bool isValid() const override;
    void next() override;
    const IIdentifier* getIdentifier() const override;
    std::string getWert() const override;

private:
    DatenImpl::Werte::const_iterator position_;
    DatenImpl::Werte::const_iterator ende_;
    const DatenImpl* daten_;
};

}  // namespace tamrinrules_37_0

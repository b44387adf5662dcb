/*
 * Keeps values under identifiers copied from the interface's path, indices and sub-area number, so
 * setWert and getWert accept whatever implementation of IIdentifier the caller has. getXPath only
 * formats an identifier and does not look at the stored values. The iterator fetches its values
 * through getWert of the object it walks.
 */
#include "tamrinrules/meta/DatenImpl.h"

#include <locale>
#include <sstream>
#include <vector>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/RuntimeStringUtil.h"

namespace tamrinrules_37_0 {

namespace {

// An identifier without indices names no position; its brackets stay empty
// rather than reading beyond the vector.
void schreibeIndex(std::ostream& out, const std::vector<int>& indizes, std::size_t position) {
    if (position < indizes.size()) {
        out << indizes[position];
    }
}

}  // namespace

DatenImpl::DatenImpl() {}

DatenImpl::~DatenImpl() {}

std::string DatenImpl::getWert(const IIdentifier& feld) const {
    const auto it = werte_.find(RtExternalIdentifier(feld.getPfad(), feld.getIndizes(), feld.getUsb()));
    return it == werte_.end() ? std::string() : it->second;
}

std::string DatenImpl::getXPath(const IIdentifier& feld) const {
    std::vector<std::string> teile;
    split(feld.getPfad(), '/', teile);
    const std::vector<int>& indizes = feld.getIndizes();

    std::ostringstream out;
    // A new stream takes over the global locale, which could put group separators into an index
    // such as 1234.
    out.imbue(std::locale::classic());
    out << "/[";
    if (feld.getUsb() != INDEX_NICHT_GESETZT) {
        out << feld.getUsb();
    }
    out << "]/" << teile.front() << "[";
    schreibeIndex(out, indizes, 0);
    out << "]";
    if (teile.size() >= 2) {
        out << "/";
        // Middle parts show an index only if there is one per part. A/B/C without sub-area gives
        // "/[]/A[1]/B[2]/C[3]" for the indices 1, 2, 3, but "/[]/A[1]/B[]/C[2]" for 1, 2.
        const bool jeTeilEinIndex = teile.size() == indizes.size();
        for (std::size_t i = 1; i + 1 < teile.size(); ++i) {
            out << teile[i] << "[";
            if (jeTeilEinIndex) {
                schreibeIndex(out, indizes, i);
            }
            out << "]/";
        }
        out << teile.back() << "[";
        // The last part takes the last index, so with a single index 3 the path A/B shows it
        // twice: A[3]/B[3].
        if (!indizes.empty()) {
            out << indizes.back();
        }
        out << "]";
    }
    return out.str();
}

IDatenIterator* DatenImpl::createIterator() const { return new DatenIteratorImpl(this); }

void DatenImpl::setWert(const IIdentifier& feld, const std::string& wert) {
    werte_.emplace(RtExternalIdentifier(feld.getPfad(), feld.getIndizes(), feld.getUsb()), wert);
}

DatenIteratorImpl::DatenIteratorImpl(const DatenImpl* daten)
    : position_(daten->getWerte().begin()), ende_(daten->getWerte().end()), daten_(daten) {}

DatenIteratorImpl::~DatenIteratorImpl() {}

bool DatenIteratorImpl::isValid() const { return position_ != ende_; }

void DatenIteratorImpl::next() {
    // Advancing a map iterator beyond the end is undefined, so a further call does nothing.
    if (position_ != ende_) {
        ++position_;
    }
}

// The pointer refers to the key inside the map, so it remains usable after next() for as long as
// the entry exists.
const IIdentifier* DatenIteratorImpl::getIdentifier() const { return position_ == ende_ ? nullptr : &position_->first; }

std::string DatenIteratorImpl::getWert() const {
    return position_ == ende_ ? std::string() : daten_->getWert(position_->first);
}

}  // namespace tamrinrules_37_0

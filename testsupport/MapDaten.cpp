/*
 * Stores test values in an ordered map keyed by value copies of identifiers, so a lookup matches
 * on path, indices and sub-area number and not on the identifier object passed in. Reads, writes
 * and the filling shorthand build the same kind of key, and the iterator walks the map itself
 * without copying it.
 */
#include "testsupport/MapDaten.h"

#include <sstream>
#include <tuple>

namespace testsupport {

TestIdentifier::TestIdentifier() : usb_(-2) {}

TestIdentifier::TestIdentifier(const std::string& pfad, const std::vector<int>& indizes, int usb)
    : pfad_(pfad), indizes_(indizes), usb_(usb) {}

TestIdentifier::TestIdentifier(const tamrinrules_37_0::IIdentifier& other)
    : pfad_(other.getPfad()), indizes_(other.getIndizes()), usb_(other.getUsb()) {}

bool TestIdentifier::operator<(const TestIdentifier& other) const {
    // Ordering and equality compare the same three members, so two keys the map treats as one are
    // also equal under operator==.
    return std::tie(pfad_, indizes_, usb_) < std::tie(other.pfad_, other.indizes_, other.usb_);
}

bool TestIdentifier::operator==(const TestIdentifier& other) const {
    return pfad_ == other.pfad_ && indizes_ == other.indizes_ && usb_ == other.usb_;
}

std::string textform(const tamrinrules_37_0::IIdentifier& identifier) {
    std::ostringstream out;
    if (identifier.getUsb() != -2) {
        out << '(' << identifier.getUsb() << ')';
    }
    out << identifier.getPfad();
    for (int i : identifier.getIndizes()) {
        out << '[' << i << ']';
    }
    return out.str();
}

std::string MapDaten::getWert(const tamrinrules_37_0::IIdentifier& feld) const {
    // Looked up with find because a read must not insert an entry; a missing field and a field
    // holding an empty text both read as empty.
    const auto it = werte_.find(TestIdentifier(feld));
    return it == werte_.end() ? std::string() : it->second;
}

std::string MapDaten::getXPath(const tamrinrules_37_0::IIdentifier& feld) const { return textform(feld); }

// No pointer to the new iterator is kept here, so deleting it falls to whoever receives it.
tamrinrules_37_0::IDatenIterator* MapDaten::createIterator() const { return new MapDatenIterator(werte_); }

void MapDaten::setWert(const tamrinrules_37_0::IIdentifier& feld, const std::string& wert) {
    werte_[TestIdentifier(feld)] = wert;
}

void MapDaten::setze(const std::string& pfad, const std::vector<int>& indizes, int usb, const std::string& wert) {
    werte_[TestIdentifier(pfad, indizes, usb)] = wert;
}

void MapDatenIterator::next() {
    if (pos_ != ende_) {
        ++pos_;
    }
}

const tamrinrules_37_0::IIdentifier* MapDatenIterator::getIdentifier() const {
    return pos_ == ende_ ? nullptr : &pos_->first;
}

std::string MapDatenIterator::getWert() const { return pos_ == ende_ ? std::string() : pos_->second; }

}  // namespace testsupport

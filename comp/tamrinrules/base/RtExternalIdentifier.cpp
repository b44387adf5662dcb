/*
 * Builds, copies and compares identifiers made of a path, an index list and a USB number, each
 * object owning its own copies. An identifier can also be filled from another implementation
 * through the interface getters, and clone hands the caller a new heap object to delete. Equality
 * and ordering use the same three fields, so two identifiers are equal exactly when neither sorts
 * before the other, as a map key needs.
 */
#include "tamrinrules/base/RtExternalIdentifier.h"

namespace tamrinrules_37_0 {

RtExternalIdentifier::RtExternalIdentifier(const std::string& pfad, const std::vector<int>& indizes, int usb)
    : usb_(usb), indizes_(indizes), pfad_(pfad) {}

RtExternalIdentifier::RtExternalIdentifier(const std::string& pfad, int index1, int index2, int usb)
    : usb_(usb), indizes_{index1, index2}, pfad_(pfad) {}

RtExternalIdentifier::RtExternalIdentifier(const RtExternalIdentifier& other)
    : IIdentifier(), usb_(other.usb_), indizes_(other.indizes_), pfad_(other.pfad_) {}

RtExternalIdentifier::RtExternalIdentifier(const IIdentifier& other)
    : usb_(other.getUsb()), indizes_(other.getIndizes()), pfad_(other.getPfad()) {}

RtExternalIdentifier& RtExternalIdentifier::operator=(const RtExternalIdentifier& other) {
    usb_ = other.usb_;
    indizes_ = other.indizes_;
    pfad_ = other.pfad_;
    return *this;
}

RtExternalIdentifier::~RtExternalIdentifier() = default;

RtExternalIdentifier* RtExternalIdentifier::clone() const { return new RtExternalIdentifier(*this); }

void RtExternalIdentifier::setUsb(int usb) { usb_ = usb; }

void RtExternalIdentifier::setIndizes(const std::vector<int>& indizes) { indizes_ = indizes; }

bool RtExternalIdentifier::operator==(const RtExternalIdentifier& other) const {
    return pfad_ == other.pfad_ && indizes_.size() == other.indizes_.size() && usb_ == other.usb_ &&
           indizes_ == other.indizes_;
}

bool RtExternalIdentifier::operator<(const RtExternalIdentifier& other) const {
    const int pfadVergleich = pfad_.compare(other.pfad_);
    if (pfadVergleich != 0) return pfadVergleich < 0;
    if (usb_ != other.usb_) return usb_ < other.usb_;
    // Vector comparison puts a prefix first: with equal path and USB number, [1] sorts before
    // [1,2], and [1,9] before [2].
    return indizes_ < other.indizes_;
}

}  // namespace tamrinrules_37_0

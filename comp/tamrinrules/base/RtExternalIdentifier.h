#pragma once

// RtExternalIdentifier: the runtime's plain IIdentifier, handed to the host
// with findings and used as the key of small value maps. It holds the USB
// number, the indices and the path; no semantic index and no category.
//
// Its order (the key order of those maps) is the path as a string, then the
// USB number, then the indices lexicographically; so, unlike
// RtInternalIdentifier, "AA" comes before "B".
//
// A value type; not shared between threads; nothing throws beyond
// allocation failures.

#include <string>
#include <vector>

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class RtExternalIdentifier : public IIdentifier {
public:
    RtExternalIdentifier(const std::string& pfad, const std::vector<int>& indizes, int usb);
    // Two indices.
    RtExternalIdentifier(const std::string& pfad, int index1, int index2, int usb);
    RtExternalIdentifier(const RtExternalIdentifier& other);
    // Copies path, indices and USB number through the interface.
    explicit RtExternalIdentifier(const IIdentifier& other);
    RtExternalIdentifier& operator=(const RtExternalIdentifier& other);
    ~RtExternalIdentifier() override;

    const std::string& getPfad() const override { return pfad_; }
    const std::vector<int>& getIndizes() const override { return indizes_; }
    int getUsb() const override { return usb_; }
    RtExternalIdentifier* clone() const override;
    virtual void setUsb(int usb);
    void setIndizes(const std::vector<int>& indizes);

    bool operator==(const RtExternalIdentifier& other) const;
    bool operator!=(const RtExternalIdentifier& other) const { return !(*this == other); }
    bool operator<(const RtExternalIdentifier& other) const;

private:
    int usb_;
    std::vector<int> indizes_;
    std::string pfad_;
};

}  // namespace tamrinrules_37_0

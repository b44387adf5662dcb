// One occurrence of a field in the declaration model: the field path (or the
// bare Feldkennung of a field the metadata does not know), the index vector
// (sequence number of the form first, row index last) and the sub-area number
// (Untersachbereich).
//
// Sub-area sentinels: -2 means none; a sub-area that the input really gives
// as -2 is kept as USB_MINUS_ZWEI (the smallest int), and every text form
// shows that value as -2 again.
//
// It is the key of the model's value maps (ordered by name, then sub-area,
// then indices) and implements both the runtime's IIdentifier and the host's
// IPrintIdentifier with the same values. The constructors marked "checked"
// throw std::invalid_argument "Es sind immer mindestens zwei Indizes
// anzugeben" for fewer than two indices. A value type; not synchronised.
//
//   getPfadMitIndizes(/A/B/C with [1, 5]) == "/A[1]/B[*]/C[5]"
//   getKurzform(/A/B/C with [1, 3], usb 7) == "C/1.3@7"
#pragma once

#include <atomic>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "kavoapi/IPrintDaten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "util/BlockPool.h"

namespace kavo::oxa2 {

constexpr int USB_KEINER = -2;
constexpr int USB_MINUS_ZWEI = INT_MIN;

class OXAIdentifier : public tamrinrules_37_0::IIdentifier, public kavo::plugin2::iface::IPrintIdentifier {
public:
    // An index vector that identifiers share: copies share it, and a reader
    // gives the occurrences that follow one another with the same indices one
    // of them. Immutable but for the print width, made on the first call of
    // breit() and kept (safe from several threads).
    class Indizes {
    public:
        explicit Indizes(std::vector<int> werte) : werte_(std::move(werte)) {}
        Indizes(const Indizes&) = delete;
        Indizes& operator=(const Indizes&) = delete;
        ~Indizes();
        const std::vector<int>& werte() const { return werte_; }
        const std::vector<long>& breit() const;

    private:
        const std::vector<int> werte_;
        // Only printing and a few envelope checks read the indices in this
        // width: a large declaration's map would otherwise hold them twice.
        mutable std::atomic<const std::vector<long>*> breit_{nullptr};
    };
    // The two indices of a read field occurrence.
    static std::shared_ptr<const Indizes> zweiIndizes(int lfdNr, int index);
    // The same, its shared part on that arena, which every identifier
    // sharing it keeps alive: a copy may outlive the map it was taken from.
    static std::shared_ptr<const Indizes> zweiIndizes(int lfdNr, int index, const std::shared_ptr<util::Arena>& arena);

    // Empty name, [1, 1], no sub-area; unchecked.
    OXAIdentifier();
    // Checked.
    OXAIdentifier(const std::string& name, const std::vector<long>& indices);
    OXAIdentifier(const std::string& name, const std::vector<long>& indices, int usb);
    // The two indices of a read field occurrence; checked by construction.
    // The name is shared, not copied: a reader gives all occurrences of a
    // field one text.
    OXAIdentifier(const std::shared_ptr<const std::string>& name, int lfdNr, int index, int usb);
    // The same with indices already made (zweiIndizes), shared; null gives [1, 1].
    OXAIdentifier(const std::shared_ptr<const std::string>& name, std::shared_ptr<const Indizes> indizes, int usb);
    // Unchecked: with proEbene one index 1 for every "/" of the path, else [1, 1].
    // (A braced single number such as {1} converts to bool and picks this
    // constructor; spell index vectors as std::vector<long>.)
    OXAIdentifier(const std::string& pfad, bool proEbene);
    // Checked copies of any runtime identifier; a null pointer gives the
    // default identifier's values (and then fails the check).
    explicit OXAIdentifier(const tamrinrules_37_0::IIdentifier& other);
    explicit OXAIdentifier(const tamrinrules_37_0::IIdentifier* other);
    // Checked: the field path from the metadata (getPfadName, which throws
    // std::runtime_error), one index 1 per "/" of that path.
    OXAIdentifier(const std::string& feldkennung, const tamrinrules_37_0::IMetaDatenartVZApp& metadaten);
    // A copy shares a shared name.
    OXAIdentifier(const OXAIdentifier& other);
    OXAIdentifier& operator=(const OXAIdentifier& other);
    ~OXAIdentifier() override {}

    // Copies name and indices, then checks (throwing with name and indices
    // already replaced), then copies the sub-area.
    OXAIdentifier& operator=(const tamrinrules_37_0::IIdentifier& other);

    bool operator==(const tamrinrules_37_0::IIdentifier& other) const;
    bool operator!=(const tamrinrules_37_0::IIdentifier& other) const { return !(*this == other); }
    bool operator<(const tamrinrules_37_0::IIdentifier& other) const;
    // The same order between two identifiers of this type, without a virtual
    // call: the key order of the model's value maps.
    bool istVor(const OXAIdentifier& other) const;

    // Runtime side.
    const std::string& getPfad() const override { return *geteilterName_; }
    const std::vector<int>& getIndizes() const override { return indizes_->werte(); }
    int getUsb() const override { return usb_; }
    OXAIdentifier* clone() const override { return new OXAIdentifier(*this); }

    // Print side. The indices in this width are made on the first call
    // (Indizes::breit).
    const std::string& getName() const override { return *geteilterName_; }
    const std::vector<long>& getIndices() const override { return indizes_->breit(); }
    // The shared name and index vector; never null.
    const std::shared_ptr<const std::string>& getGeteilterName() const { return geteilterName_; }
    const std::shared_ptr<const Indizes>& getGeteilteIndizes() const { return indizes_; }
    // "DEFAULT" for every identifier.
    const std::string& getScope() const override;

private:
    void setzeIndices(const std::vector<long>& indices);
    void setzeIndizes(const std::vector<int>& indizes);
    void pruefe() const;

    // The name, shared with the copies and, for read occurrences, with the
    // other occurrences of the field; never null.
    std::shared_ptr<const std::string> geteilterName_;
    // Shared alike; never null.
    std::shared_ptr<const Indizes> indizes_;
    int usb_;
};

// The key order of the value maps (OXAIdentifier::istVor).
struct OXAIdentifierOrdnung {
    bool operator()(const OXAIdentifier& a, const OXAIdentifier& b) const { return a.istVor(b); }
};

// The text of a sub-area number as every text form shows it.
std::string usbText(int usb);

std::string getPfadMitIndizes(const tamrinrules_37_0::IIdentifier& identifier);
std::string getKurzform(const tamrinrules_37_0::IIdentifier& identifier);
std::string getFeldkennung(const tamrinrules_37_0::IIdentifier& identifier);
std::string getFormularname(const tamrinrules_37_0::IIdentifier& identifier);
bool hatFormular(const tamrinrules_37_0::IDaten& daten, const std::string& formular);

// The "PfadName" of the field with that Feldkennung (Kennzahl or path).
// Throws std::runtime_error naming the field when the metadata has no such
// field or answers in another type.
std::string getPfadName(const std::string& feldkennung, const tamrinrules_37_0::IMetaDatenartVZApp& metadaten);

}  // namespace kavo::oxa2

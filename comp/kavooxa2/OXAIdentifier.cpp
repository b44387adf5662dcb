/*
 * Builds, compares and prints the key of one field occurrence: a shared name text, a shared index
 * vector and a sub-area number. Constructors and assignments put new shared parts in place instead
 * of changing the old ones, so copies cost two reference counts and do not see each other's later
 * changes. The checked constructors store the indices first and then call pruefe, which looks at
 * what was stored. The free functions at the end need only the runtime's interfaces and derive
 * text forms, form name and metadata path from them.
 */
#include "kavooxa2/OXAIdentifier.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include <boost/any.hpp>

#include "util/Conversion.h"

namespace kavo::oxa2 {

namespace {

const char* const ZU_WENIG_INDIZES = "Es sind immer mindestens zwei Indizes anzugeben";

// Every identifier holds its name through a shared text: the occurrences a
// reader stores share one per field, and no identifier carries a text of its
// own beside the pointer.
std::shared_ptr<const std::string> eigenerName(const std::string& name) {
    return std::make_shared<const std::string>(name);
}

// One empty text serves the default and null-named identifiers, which keeps the name pointer
// non-null without allocating a text for each. Initialisation of the local static is thread-safe.
const std::shared_ptr<const std::string>& leererName() {
    static const std::shared_ptr<const std::string> leer = std::make_shared<const std::string>();
    return leer;
}

// Allocates on an arena and keeps it alive; a shared pointer's control block
// holds a copy, which outlives the block's own memory when it is freed.
template <typename T>
struct ArenaHalter {
    using value_type = T;
    explicit ArenaHalter(std::shared_ptr<util::Arena> a) : arena(std::move(a)) {}
    // allocate_shared rebinds the allocator to the type of its own control block; this conversion
    // carries the same arena over to it.
    template <typename U>
    ArenaHalter(const ArenaHalter<U>& other) : arena(other.arena) {}
    T* allocate(std::size_t n) { return static_cast<T*>(arena->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) { arena->deallocate(p, n * sizeof(T), alignof(T)); }
    template <typename U>
    bool operator==(const ArenaHalter<U>& other) const {
        // Equal means that memory taken through one may be given back through the other, which
        // depends on the arena alone and not on T.
        return arena == other.arena;
    }
    template <typename U>
    bool operator!=(const ArenaHalter<U>& other) const {
        return arena != other.arena;
    }
    std::shared_ptr<util::Arena> arena;
};

// Counts the slashes: "/A/B/C" gives [1, 1, 1], while a bare name without a slash gives an empty
// vector.
std::vector<long> eineEinsProEbene(const std::string& pfad) {
    return std::vector<long>(static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/')), 1L);
}

}  // namespace

OXAIdentifier::OXAIdentifier() : geteilterName_(leererName()), usb_(USB_KEINER) { setzeIndices({1, 1}); }

OXAIdentifier::OXAIdentifier(const std::string& name, const std::vector<long>& indices)
    : geteilterName_(eigenerName(name)), usb_(USB_KEINER) {
    setzeIndices(indices);
    pruefe();
}

OXAIdentifier::OXAIdentifier(const std::string& name, const std::vector<long>& indices, int usb)
    : geteilterName_(eigenerName(name)), usb_(usb) {
    setzeIndices(indices);
    pruefe();
}

// The wide copy belongs to this object; if breit() was never called the pointer is null and the
// delete does nothing.
OXAIdentifier::Indizes::~Indizes() { delete breit_.load(std::memory_order_acquire); }

// The acquire load pairs with the release in the exchange below, so a thread that sees the pointer
// also sees the finished vector. The returned reference stays valid as long as this object.
const std::vector<long>& OXAIdentifier::Indizes::breit() const {
    if (const std::vector<long>* da = breit_.load(std::memory_order_acquire)) return *da;
    auto neu = std::make_unique<const std::vector<long>>(werte_.begin(), werte_.end());
    const std::vector<long>* erwartet = nullptr;
    // Of two threads that make it at once, the first one's copy is kept.
    if (breit_.compare_exchange_strong(erwartet, neu.get(), std::memory_order_acq_rel, std::memory_order_acquire))
        return *neu.release();
    // The exchange failed, so it has written the winner's pointer into erwartet, and neu frees the
    // surplus copy on return. The strong form matters: a spurious failure would leave erwartet
    // null here.
    return *erwartet;
}

std::shared_ptr<const OXAIdentifier::Indizes> OXAIdentifier::zweiIndizes(int lfdNr, int index) {
    return std::make_shared<const Indizes>(std::vector<int>{lfdNr, index});
}

std::shared_ptr<const OXAIdentifier::Indizes> OXAIdentifier::zweiIndizes(int lfdNr, int index,
                                                                         const std::shared_ptr<util::Arena>& arena) {
    // The Indizes object and its control block go on the arena in one piece; the elements of its
    // vector and the later wide copy still come from the heap.
    return std::allocate_shared<const Indizes>(ArenaHalter<Indizes>(arena), std::vector<int>{lfdNr, index});
}

OXAIdentifier::OXAIdentifier(const std::shared_ptr<const std::string>& name, int lfdNr, int index, int usb)
    : geteilterName_(name ? name : leererName()), indizes_(zweiIndizes(lfdNr, index)), usb_(usb) {}

OXAIdentifier::OXAIdentifier(const std::shared_ptr<const std::string>& name, std::shared_ptr<const Indizes> indizes,
                             int usb)
    : geteilterName_(name ? name : leererName()),
      indizes_(indizes ? std::move(indizes) : zweiIndizes(1, 1)),
      usb_(usb) {}

OXAIdentifier::OXAIdentifier(const std::string& pfad, bool proEbene)
    : geteilterName_(eigenerName(pfad)), usb_(USB_KEINER) {
    setzeIndices(proEbene ? eineEinsProEbene(pfad) : std::vector<long>{1, 1});
}

OXAIdentifier::OXAIdentifier(const tamrinrules_37_0::IIdentifier& other)
    : geteilterName_(eigenerName(other.getPfad())), usb_(other.getUsb()) {
    setzeIndizes(other.getIndizes());
    pruefe();
}

// A null pointer gives the empty name, [1, 1] and no sub-area. Those are two indices, so pruefe
// lets them pass and nothing is thrown.
OXAIdentifier::OXAIdentifier(const tamrinrules_37_0::IIdentifier* other)
    : geteilterName_(other == nullptr ? leererName() : eigenerName(other->getPfad())), usb_(USB_KEINER) {
    if (other == nullptr) {
        setzeIndices({1, 1});
    } else {
        usb_ = other->getUsb();
        setzeIndizes(other->getIndizes());
    }
    pruefe();
}

// getPfadName runs in the initialiser, so its exception leaves before any index is set. A path
// with a single slash, such as "/A", yields one index and is rejected by pruefe; "/A/B" yields two
// and passes.
OXAIdentifier::OXAIdentifier(const std::string& feldkennung, const tamrinrules_37_0::IMetaDatenartVZApp& metadaten)
    : geteilterName_(eigenerName(getPfadName(feldkennung, metadaten))), usb_(USB_KEINER) {
    setzeIndices(eineEinsProEbene(*geteilterName_));
    pruefe();
}

// Declaring the copy operations suppresses the implicit move, so a moved-from identifier is only
// copied and keeps its name and indices. The rule that both pointers are non-null therefore
// survives std::move.
OXAIdentifier::OXAIdentifier(const OXAIdentifier& other)
    : tamrinrules_37_0::IIdentifier(other),
      kavo::plugin2::iface::IPrintIdentifier(other),
      geteilterName_(other.geteilterName_),
      indizes_(other.indizes_),
      usb_(other.usb_) {}

OXAIdentifier& OXAIdentifier::operator=(const OXAIdentifier& other) {
    if (&other == this) return *this;
    geteilterName_ = other.geteilterName_;
    indizes_ = other.indizes_;
    usb_ = other.usb_;
    return *this;
}

OXAIdentifier& OXAIdentifier::operator=(const tamrinrules_37_0::IIdentifier& other) {
    if (&other == this) return *this;
    // The text is copied before the one held is let go: it may be that one.
    geteilterName_ = eigenerName(other.getPfad());
    // If other returns the very vector held here, as a copy sharing it would, there is nothing to
    // replace.
    if (&other.getIndizes() != &indizes_->werte()) setzeIndizes(other.getIndizes());
    pruefe();
    usb_ = other.getUsb();
    return *this;
}

// Makes a new vector, since copies may still hold the old one. The values are narrowed to int and
// must lie in its range.
void OXAIdentifier::setzeIndices(const std::vector<long>& indices) {
    indizes_ = std::make_shared<const Indizes>(std::vector<int>(indices.begin(), indices.end()));
}

void OXAIdentifier::setzeIndizes(const std::vector<int>& indizes) {
    indizes_ = std::make_shared<const Indizes>(indizes);
}

void OXAIdentifier::pruefe() const {
    if (getIndizes().size() < 2) throw std::invalid_argument(ZU_WENIG_INDIZES);
}

bool OXAIdentifier::operator==(const tamrinrules_37_0::IIdentifier& other) const {
    return *geteilterName_ == other.getPfad() && usb_ == other.getUsb() && getIndizes() == other.getIndizes();
}

// The sub-area outranks the indices: under one name, sub-area -2 with [9, 9] comes before sub-area
// 1 with [1, 1]. Indices compare as numbers, so [1, 2] precedes [1, 10], and a shorter vector
// precedes a longer one that it begins.
bool OXAIdentifier::operator<(const tamrinrules_37_0::IIdentifier& other) const {
    const int vergleich = geteilterName_->compare(other.getPfad());
    if (vergleich != 0) return vergleich < 0;
    if (usb_ != other.getUsb()) return usb_ < other.getUsb();
    const std::vector<int>& eigene = getIndizes();
    const std::vector<int>& andere = other.getIndizes();
    return std::lexicographical_compare(eigene.begin(), eigene.end(), andere.begin(), andere.end());
}

bool OXAIdentifier::istVor(const OXAIdentifier& other) const {
    // Occurrences of one read field share their name: no text to compare.
    const int vergleich = geteilterName_ == other.geteilterName_ ? 0 : geteilterName_->compare(*other.geteilterName_);
    if (vergleich != 0) return vergleich < 0;
    if (usb_ != other.usb_) return usb_ < other.usb_;
    // The same shared vector means equal keys here, and a strict order must answer false for
    // those.
    if (indizes_ == other.indizes_) return false;
    const std::vector<int>& eigene = getIndizes();
    const std::vector<int>& andere = other.getIndizes();
    return std::lexicographical_compare(eigene.begin(), eigene.end(), andere.begin(), andere.end());
}

const std::string& OXAIdentifier::getScope() const {
    static const std::string scope = "DEFAULT";
    return scope;
}

std::string usbText(int usb) { return util::toString<int>(usb == USB_MINUS_ZWEI ? -2 : usb); }

// The last level takes the last index and the levels before it take the others in turn, with "*"
// once only the last index is left. For /A/B/C with [1, 5], A uses 1, B finds only the 5 and gets
// "*", C gets 5; with [1, 2, 5], B gets 2. Text before the first slash is dropped, so a bare
// Feldkennung gives an empty text.
std::string getPfadMitIndizes(const tamrinrules_37_0::IIdentifier& identifier) {
    const std::string& name = identifier.getPfad();
    const std::vector<int>& indizes = identifier.getIndizes();
    std::string text;
    text.reserve(name.size() + 3 * indizes.size());
    std::size_t i = 0;
    std::size_t b = name.find('/');
    while (b != std::string::npos) {
        const std::size_t e = name.find('/', b + 1);
        text.append(name, b, e == std::string::npos ? std::string::npos : e - b);
        text += '[';
        if (e == std::string::npos) {
            text += indizes.empty() ? std::string("*") : util::toString<int>(indizes.back());
        } else if (i + 1 < indizes.size()) {
            text += util::toString<int>(indizes[i]);
            ++i;
        } else {
            text += '*';
        }
        text += ']';
        b = e;
    }
    return text;
}

std::string getKurzform(const tamrinrules_37_0::IIdentifier& identifier) {
    const std::vector<int>& indizes = identifier.getIndizes();
    std::string text = getFeldkennung(identifier) + "/";
    // Indices between first and last are not shown: [1, 2, 3] gives "1.3". A single index appears
    // twice, [4] as "4.4".
    if (!indizes.empty()) text += util::toString<int>(indizes.front()) + "." + util::toString<int>(indizes.back());
    if (identifier.getUsb() != USB_KEINER) text += "@" + usbText(identifier.getUsb());
    return text;
}

std::string getFeldkennung(const tamrinrules_37_0::IIdentifier& identifier) {
    const std::string& name = identifier.getPfad();
    const std::size_t letzter = name.rfind('/');
    return letzter == std::string::npos ? name : name.substr(letzter + 1);
}

// Takes the first character to be the leading slash and searches from position 1: in "/A/B/C" the
// next slash is at 2, which leaves "A". A path of one level or a bare name has no form and gives
// an empty text.
std::string getFormularname(const tamrinrules_37_0::IIdentifier& identifier) {
    const std::string& name = identifier.getPfad();
    const std::size_t ende = name.find('/', 1);
    return ende == std::string::npos ? std::string() : name.substr(1, ende - 1);
}

// Stops at the first field of that form. An empty formular matches a field whose path has no form
// level.
bool hatFormular(const tamrinrules_37_0::IDaten& daten, const std::string& formular) {
    std::unique_ptr<tamrinrules_37_0::IDatenIterator> it(daten.createIterator());
    for (; it->isValid(); it->next()) {
        if (getFormularname(*it->getIdentifier()) == formular) return true;
    }
    return false;
}

std::string getPfadName(const std::string& feldkennung, const tamrinrules_37_0::IMetaDatenartVZApp& metadaten) {
    const std::string feld = "zum Feld \"" + feldkennung + "\" ";
    try {
        const boost::any antwort = metadaten.getWertParams("MetaFeld", {boost::any(feldkennung)});
        // any_cast wants exactly this pointer type; anything else throws and ends in the first
        // handler.
        const tamrinrules_37_0::IMetaFeld* metaFeld = boost::any_cast<const tamrinrules_37_0::IMetaFeld*>(antwort);
        if (metaFeld == nullptr)
            throw std::runtime_error("Meta-Informationen " + feld + "koennen nicht geladen werden");
        return boost::any_cast<std::string>(metaFeld->getWert("PfadName"));
    } catch (const boost::bad_any_cast& e) {
        // bad_any_cast derives from std::bad_cast and not from std::runtime_error, so the two
        // handlers do not overlap. Other exceptions, such as std::bad_alloc, pass through
        // unchanged.
        throw std::runtime_error("Meta-Informationen " + feld + "liegen nicht im richtigen Format vor: " + e.what());
    } catch (const std::runtime_error& e) {
        // Also catches the null case thrown above, whose message then becomes the tail of this
        // one.
        throw std::runtime_error("Es liegen keine entsprechenden Meta-Informationen " + feld + "vor: " + e.what());
    }
}

}  // namespace kavo::oxa2

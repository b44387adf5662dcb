/*
 * Holds the out-of-line parts of the small per-run records: level lookup in an iteration state, a
 * bit mask packed into 32-bit words, and the run mode with its XML form. The mask's word vector
 * and its position count must change together, since the count decides which bits may be read. For
 * an empty mask the two index queries answer true, while the raw bit query answers false. The
 * mode's XML form turns its numeric settings into fixed texts through two lookup functions.
 */
#include "tamrinrules/base/RuntimeInterfaces.h"

#include <locale>
#include <sstream>

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace tamrinrules_37_0 {

namespace {

// Returned in place of an index, so callers can tell a missing level from a real index such as 0.
const int NICHT_GESETZT = -2;

// Rounds up to whole words: 32 positions need one word, 33 need two, 0 need none.
std::size_t wortAnzahl(std::size_t bits) { return (bits + 31) / 32; }

// The setter accepts any int, hence the empty default. toXml writes these texts unescaped into an
// attribute, so they must stay free of XML special characters.
const char* pruefungsartText(int pruefungsart) {
    switch (pruefungsart) {
        case 0:
            return "nurFormalOhnePflichtFeldPruefung";
        case 1:
            return "gesamtPruefungMitAbbruchBeiFormalenFehlern";
        case 2:
            return "gesamtPruefung";
        default:
            return "";
    }
}

const char* regelartText(int regelart) {
    switch (regelart) {
        case 0:
            return "FEHLER";
        case 1:
            return "HINWEIS";
        case 2:
            return "ALLE";
        default:
            return "";
    }
}

}  // namespace

// --- IterationState -------------------------------------------------------

int IterationState::getIndex(int ebene) const {
    if (ebene < 0 || static_cast<std::size_t>(ebene) >= indizes_.size()) {
        return NICHT_GESETZT;
    }
    return indizes_[static_cast<std::size_t>(ebene)];
}

int IterationState::getLetzterIndex() const { return indizes_.empty() ? NICHT_GESETZT : indizes_.back(); }

// A state holding just a semantic value is not empty.
bool IterationState::isLeer() const { return indizes_.empty() && semantischerWert_.empty(); }

// --- IDaten ---------------------------------------------------------------

void IDaten::setWert(const IIdentifier&, const std::string&) {}

// --- IndexMaske -----------------------------------------------------------

IndexMaske::IndexMaske() : anzahl_(0) {}

void IndexMaske::assign(const IndexMaske& other) {
    worte_ = other.worte_;
    anzahl_ = other.anzahl_;
}

bool IndexMaske::isAktiv() const { return anzahl_ > 0; }

bool IndexMaske::isLeer() const { return anzahl_ == 0; }

// In a mask of three positions with only bit 0 set, position 0 gives true, 1 gives false, and 2 or
// higher gives true whatever bit 2 says. The empty test must come first, because anzahl_ - 1 would
// wrap around for a count of 0.
bool IndexMaske::isIndexGesetzt(int position) const {
    if (isLeer()) {
        return true;
    }
    if (position < 0) {
        return false;
    }
    const std::size_t p = static_cast<std::size_t>(position);
    return p >= anzahl_ - 1 || isBitGesetzt(p);
}

bool IndexMaske::isLetzterIndexGesetzt() const { return isLeer() || isBitGesetzt(anzahl_ - 1); }

// The new count is stored before the loop because setzePosition ignores positions at or beyond
// anzahl_.
void IndexMaske::setzeAnzahl(std::size_t anzahl, bool gesetzt) {
    const std::size_t alt = anzahl_;
    worte_.resize(wortAnzahl(anzahl), 0u);
    anzahl_ = anzahl;
    for (std::size_t p = alt; p < anzahl; ++p) {
        setzePosition(p, gesetzt);
    }
    // Bits beyond the count stay clear, so that growing the mask later never
    // revives a stale bit.
    if (anzahl < alt) {
        // Shrinking from 40 to 35 keeps two words and gives rest 3, so the last word is masked
        // with 7 and positions 32 to 34 survive. With rest 0 the resize has already dropped all
        // surplus bits, and for a count of 0 there is no last word to touch.
        const std::size_t rest = anzahl % 32;
        if (rest != 0) {
            worte_.back() &= (std::uint32_t(1) << rest) - 1;
        }
    }
}

// Position 35 lies in word 1 at bit 3.
void IndexMaske::setzePosition(std::size_t position, bool gesetzt) {
    if (position >= anzahl_) {
        return;
    }
    const std::uint32_t bit = std::uint32_t(1) << (position % 32);
    if (gesetzt) {
        worte_[position / 32] |= bit;
    } else {
        worte_[position / 32] &= ~bit;
    }
}

bool IndexMaske::isBitGesetzt(std::size_t position) const {
    if (position >= anzahl_) {
        return false;
    }
    return (worte_[position / 32] >> (position % 32)) & 1u;
}

// --- ValidierungsModus ----------------------------------------------------

ValidierungsModus::ValidierungsModus()
    : defdaten_(nullptr),
      pruefungsart_(2),
      regelart_(2),
      aktuellesDatumFuerTest_(boost::posix_time::second_clock::local_time()) {}

// Members are listed by hand here and in the assignment, so a new field must be added to both. The
// definition data pointer is shared, not cloned.
ValidierungsModus::ValidierungsModus(const ValidierungsModus& other)
    : defdaten_(other.defdaten_),
      darstellungsInformation_(other.darstellungsInformation_),
      pruefungsart_(other.pruefungsart_),
      regelart_(other.regelart_),
      aktuellesDatumFuerTest_(other.aktuellesDatumFuerTest_) {}

ValidierungsModus& ValidierungsModus::operator=(const ValidierungsModus& other) {
    if (this != &other) {
        defdaten_ = other.defdaten_;
        darstellungsInformation_ = other.darstellungsInformation_;
        pruefungsart_ = other.pruefungsart_;
        regelart_ = other.regelart_;
        aktuellesDatumFuerTest_ = other.aktuellesDatumFuerTest_;
    }
    return *this;
}

ValidierungsModus::~ValidierungsModus() {}

std::string ValidierungsModus::toXml() const {
    std::ostringstream out;
    // The classic locale keeps digit grouping of a global locale out of the year, which could
    // otherwise appear as 2.018.
    out.imbue(std::locale::classic());
    out << "<Modus pruefungsart=\"" << pruefungsartText(pruefungsart_) << "\" regelart=\"" << regelartText(regelart_)
        << "\" aktuellesDatumFuerTest=\"";
    // Special values such as not-a-date-time have no calendar day to take apart.
    if (!aktuellesDatumFuerTest_.is_special()) {
        const boost::gregorian::date tag = aktuellesDatumFuerTest_.date();
        const int d = tag.day();
        const int m = tag.month();
        out << (d < 10 ? "0" : "") << d << '.' << (m < 10 ? "0" : "") << m << '.' << static_cast<int>(tag.year());
    }
    out << "\"/>";
    return out.str();
}

}  // namespace tamrinrules_37_0

/*
 * Reads version texts into 16-bit components and compares and prints the first four of them. The
 * constructors and parse leave at least four components in the vector, and the setters, compare
 * and toString index it without a check on the strength of that. The comparison operators all go
 * through compare, so they agree with one another.
 */
#include "util/Version.h"

#include "util/Conversion.h"

#include <boost/lexical_cast.hpp>

namespace kavo::util {

namespace {

constexpr std::size_t LEADING = 4;

}  // namespace

Version::Version() : components_(LEADING, 0) {}

Version::Version(std::uint16_t first, std::uint16_t second, std::uint16_t third, std::uint16_t fourth)
    : components_{first, second, third, fourth} {}

Version::Version(const std::string& text) {
    components_.reserve(LEADING);
    parse(text);
}

// A null pointer is read as the empty text, which gives four zeros and an incomplete version.
Version::Version(const char* text) : Version(std::string(text != nullptr ? text : "")) {}

bool Version::parse(const std::string& text) {
    components_.clear();
    std::string pending;
    // A component that does not fit a signed 16-bit number ends the reading;
    // the components before it are kept.
    const auto flush = [this, &pending]() {
        // Two separators in a row, as in ", ", arrive here with nothing collected; that is no
        // error and adds no component.
        if (pending.empty()) {
            return true;
        }
        short value = 0;
        const bool read = boost::conversion::try_lexical_convert(pending, value);
        // Cleared even after a failed conversion, so the final flush can never see the rejected
        // digits again.
        pending.clear();
        if (read) {
            components_.push_back(static_cast<std::uint16_t>(value));
        }
        return read;
    };
    bool reading = true;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            pending.push_back(c);
        } else if (!flush()) {
            reading = false;
            break;
        }
    }
    if (reading) {
        // The last component has no separator after it. Its result is not needed: if it does not
        // fit, it is just not added.
        flush();
    }
    // Must be decided before the padding, which would make every text look complete. "32.1.6" has
    // three components here and so yields false, then becomes 32, 1, 6, 0.
    complete_ = components_.size() >= LEADING;
    while (components_.size() < LEADING) {
        components_.push_back(0);
    }
    return complete_;
}

void Version::setFirst(std::uint16_t value) { components_[0] = value; }
void Version::setSecond(std::uint16_t value) { components_[1] = value; }
void Version::setThird(std::uint16_t value) { components_[2] = value; }
void Version::setFourth(std::uint16_t value) { components_[3] = value; }

int Version::compare(const Version& other) const {
    for (std::size_t i = 0; i < LEADING; ++i) {
        // Values from 0x8000 up can come in through the setters or the four-number constructor and
        // count as negative: 65535 is -1 and sorts before 0.
        const auto mine = static_cast<std::int16_t>(components_[i]);
        const auto theirs = static_cast<std::int16_t>(other.components_[i]);
        if (mine != theirs) {
            return mine < theirs ? -1 : 1;
        }
    }
    return 0;
}

std::string Version::toString() const {
    bool allZero = true;
    for (std::size_t i = 0; i < LEADING; ++i) {
        allZero = allZero && components_[i] == 0;
    }
    if (allZero) {
        return std::string();
    }
    std::string text;
    for (std::size_t i = 0; i < LEADING; ++i) {
        if (i > 0) {
            text += ", ";
        }
        // The qualifier is needed because plain toString would find the member function here.
        text += util::toString<int>(static_cast<std::int16_t>(components_[i]));
    }
    return text;
}

bool operator==(const Version& a, const Version& b) { return a.compare(b) == 0; }
bool operator!=(const Version& a, const Version& b) { return a.compare(b) != 0; }
bool operator<(const Version& a, const Version& b) { return a.compare(b) < 0; }
bool operator<=(const Version& a, const Version& b) { return a.compare(b) <= 0; }
bool operator>(const Version& a, const Version& b) { return a.compare(b) > 0; }
bool operator>=(const Version& a, const Version& b) { return a.compare(b) >= 0; }

std::ostream& operator<<(std::ostream& out, const Version& version) { return out << version.toString(); }

std::string getHostApiVersion() { return "32.0.0.0"; }

std::unique_ptr<Version> createFileVersion() { return std::make_unique<Version>("2020, 5, 24, 0"); }

std::unique_ptr<Version> createProductVersion() { return std::make_unique<Version>("32, 1, 6, 0"); }

}  // namespace kavo::util

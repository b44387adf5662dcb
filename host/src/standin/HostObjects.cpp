/*
 * Implements three small host objects: one forwards progress to the environment, one checks the
 * outer framing of a key, and one looks up rights in the settings.
 */
#include "standin/HostObjects.h"

#include <sstream>

#include "kavoapi/HostErrorCodes.h"
#include "standin/HostEnvironment.h"
#include "standin/Settings.h"

namespace kavo::plugin2::standin {

void ProgressReporter::reportProgress(int phase, int current, int total) {
    environment_.recordProgress(phase, current, total);
}

// Example: 30 82 01 0A gives count 2, length 266 and header 4, so exactly 270 bytes are accepted.
int PublicKeyChecker::checkPublicKey(const std::string& keyBytes) const {
    const std::size_t size = keyBytes.size();
    if (size < 2 || static_cast<unsigned char>(keyBytes[0]) != 0x30) return iface::RC_SCHLUESSEL_UNGUELTIG;
    const unsigned char first = static_cast<unsigned char>(keyBytes[1]);
    std::size_t header = 2;
    std::size_t length = 0;
    if (first < 0x80) {
        length = first;
    } else {
        const std::size_t count = first & 0x7Fu;
        // Count 0 is the indefinite form, which is refused. The size test keeps the loop inside
        // the string and the later subtraction from wrapping.
        if (count == 0 || count > 4 || size < 2 + count) return iface::RC_SCHLUESSEL_UNGUELTIG;
        for (std::size_t i = 0; i < count; ++i) {
            length = (length << 8) | static_cast<unsigned char>(keyBytes[2 + i]);
        }
        header += count;
    }
    return size - header == length ? 0 : iface::RC_SCHLUESSEL_UNGUELTIG;
}

void Hersteller::setHerstellerId(const std::string& herstellerId) {
    herstellerId_ = herstellerId;
    gesetzt_ = true;
}

bool Hersteller::hatBerechtigung(int recht) const {
    if (!gesetzt_ || herstellerId_.empty()) return false;
    std::string rechte;
    if (settings_.getString(HOST_KEY_HERSTELLER_RECHTE + herstellerId_, rechte) != iface::SETTING_OK) return false;
    for (char& c : rechte) {
        if (c == ',') c = ' ';
    }
    std::istringstream in(rechte);
    std::string word;
    while (in >> word) {
        // Compared as text, so "07" does not grant right 7.
        if (word == std::to_string(recht)) return true;
    }
    return false;
}

}  // namespace kavo::plugin2::standin

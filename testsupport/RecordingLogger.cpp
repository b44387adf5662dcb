/*
 * Switches the answers to the level queries, filters the recorded lines by level and renders
 * levels and lines as text for test output.
 */
#include "testsupport/RecordingLogger.h"

#include <ostream>

namespace testsupport {

RecordingLogger::RecordingLogger(bool alleAn) { setAlleEnabled(alleAn); }

// The slot is the enumerator's position, Debug 0 up to Fatal 5. The level queries read these slots
// by fixed number, so a change to the enum's order has to change them as well.
void RecordingLogger::setEnabled(Level level, bool an) { an_[static_cast<int>(level)] = an; }

void RecordingLogger::setAlleEnabled(bool an) {
    for (bool& a : an_) {
        a = an;
    }
}

std::vector<std::string> RecordingLogger::getTexte(Level level) const {
    std::vector<std::string> texte;
    for (const Zeile& z : zeilen_) {
        if (z.level == level) {
            texte.push_back(z.text);
        }
    }
    return texte;
}

const char* name(RecordingLogger::Level level) {
    switch (level) {
        case RecordingLogger::Level::Debug:
            return "debug";
        case RecordingLogger::Level::Info:
            return "info";
        case RecordingLogger::Level::Trace:
            return "trace";
        case RecordingLogger::Level::Warn:
            return "warn";
        case RecordingLogger::Level::Error:
            return "error";
        case RecordingLogger::Level::Fatal:
            return "fatal";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

std::ostream& operator<<(std::ostream& out, const RecordingLogger::Zeile& zeile) {
    return out << name(zeile.level) << ": " << zeile.text;
}

}  // namespace testsupport

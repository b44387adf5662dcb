#pragma once

// An ILogger for tests that records every message with its level, whether
// or not that level is enabled, so a test also sees messages that the code
// should have guarded by a level query. The enabled levels only steer the
// is...Enabled answers; all are off unless switched on.

#include <iosfwd>
#include <string>
#include <vector>

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace testsupport {

class RecordingLogger : public tamrinrules_37_0::ILogger {
public:
    // In the order of the ILogger operations.
    enum class Level { Debug, Info, Trace, Warn, Error, Fatal };

    struct Zeile {
        Level level;
        std::string text;
        bool operator==(const Zeile& other) const { return level == other.level && text == other.text; }
    };

    explicit RecordingLogger(bool alleAn = false);

    void setEnabled(Level level, bool an);
    void setAlleEnabled(bool an);

    const std::vector<Zeile>& getZeilen() const { return zeilen_; }
    // The texts logged at one level, in order.
    std::vector<std::string> getTexte(Level level) const;
    void leere() { zeilen_.clear(); }

    void debug(const std::string& text) const override { schreibe(Level::Debug, text); }
    void info(const std::string& text) const override { schreibe(Level::Info, text); }
    void trace(const std::string& text) const override { schreibe(Level::Trace, text); }
    void warn(const std::string& text) const override { schreibe(Level::Warn, text); }
    void error(const std::string& text) const override { schreibe(Level::Error, text); }
    void fatal(const std::string& text) const override { schreibe(Level::Fatal, text); }
    bool isDebugEnabled() const override { return an_[0]; }
    bool isInfoEnabled() const override { return an_[1]; }
    bool isTraceEnabled() const override { return an_[2]; }
    bool isWarnEnabled() const override { return an_[3]; }
    bool isErrorEnabled() const override { return an_[4]; }
    bool isFatalEnabled() const override { return an_[5]; }

private:
    void schreibe(Level level, const std::string& text) const { zeilen_.push_back({level, text}); }

    bool an_[6];
    mutable std::vector<Zeile> zeilen_;
};

const char* name(RecordingLogger::Level level);
std::ostream& operator<<(std::ostream& out, const RecordingLogger::Zeile& zeile);

}  // namespace testsupport

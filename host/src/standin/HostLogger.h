#pragma once
// The stand-in host's logger (host service 8). Each line is written as
//   [<level>] <text>
// to standard error (the default) or appended to a file, when its level is at
// least the minimum level (default 0: everything). Lines may also be kept in
// memory, so that a test can read exactly what reached the host.
//
// `log` is serialised by a mutex and never throws; configuration calls are
// meant for the time before the logger is handed out.

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "kavoapi/IHostLogger.h"

namespace kavo::plugin2::standin {

struct LogLine {
    int level;
    std::string text;
    bool operator==(const LogLine& other) const { return level == other.level && text == other.text; }
};

class HostLogger : public iface::IHostLogger {
public:
    HostLogger();
    ~HostLogger() override;
    HostLogger(const HostLogger&) = delete;
    HostLogger& operator=(const HostLogger&) = delete;

    void log(int level, const std::string& text) override;

    // Appends to the file from now on; false (and standard error kept) when
    // it cannot be opened.
    bool logToFile(const std::string& path, std::string& error);
    void logToStderr();
    // Writes nothing anywhere (lines are still kept when capturing).
    void logToNowhere();
    void setMinLevel(int level);
    int getMinLevel() const;

    // Keeps every line, whatever its level, for `captured`.
    void setCapture(bool capture);
    std::vector<LogLine> captured() const;
    void clearCaptured();

private:
    void closeFile();

    mutable std::mutex mutex_;
    std::FILE* out_;
    bool ownsFile_;
    int minLevel_;
    bool capture_;
    std::vector<LogLine> lines_;
};

}  // namespace kavo::plugin2::standin

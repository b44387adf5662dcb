#pragma once
// The stand-in host's logger (host service 8). Each line is written as
//   [<level>] <text>
// to standard error (the default) or appended to a file, when its level is at
// least the minimum level (default 0: everything), its control characters
// escaped (standin/Printable.h), so that every message stays one line. Lines
// may also be kept in memory as they came, so that a test can read exactly
// what reached the host.
//
// `log` is serialised by a mutex and never throws; configuration calls are
// meant for the time before the logger is handed out. A line that does not
// reach its target (a full disk, a closed standard error) fails no caller,
// but it is remembered: `writeFailure` tells the program that runs the host,
// so that a lost log does not go unnoticed.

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

    // Empty while every line written reached its target; otherwise why the
    // first line that did not (the target and the system's reason).
    std::string writeFailure() const;

    // Keeps every line, whatever its level, for `captured`.
    void setCapture(bool capture);
    std::vector<LogLine> captured() const;
    void clearCaptured();

private:
    void closeFile();
    void noteFailure(int code);

    mutable std::mutex mutex_;
    std::FILE* out_;
    bool ownsFile_;
    std::string target_;
    std::string failure_;
    int minLevel_;
    bool capture_;
    std::vector<LogLine> lines_;
};

}  // namespace kavo::plugin2::standin

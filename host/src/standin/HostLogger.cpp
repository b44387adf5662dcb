/*
 * Writes log lines to standard error, a file or nowhere, and can keep a copy of them in memory.
 * The public calls that touch shared state take one mutex, while the private helpers expect it to
 * be held already. Each switch of target closes the old one first, and the first write, flush or
 * close error is kept for the program to query.
 */
#include "standin/HostLogger.h"

#include <cerrno>
#include <cstring>

#include "standin/Printable.h"

namespace kavo::plugin2::standin {

namespace {
constexpr const char* STDERR_TARGET = "Standardfehlerausgabe";
}  // namespace

HostLogger::HostLogger() : out_(stderr), ownsFile_(false), target_(STDERR_TARGET), minLevel_(0), capture_(false) {}

// Takes no lock, so no other thread may still be using the logger.
HostLogger::~HostLogger() { closeFile(); }

void HostLogger::log(int level, const std::string& text) {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stands before the level test and keeps the raw text: with a minimum of 2, a line of
        // level 0 is captured but not written.
        if (capture_) lines_.push_back(LogLine{level, text});
        if (out_ != nullptr && level >= minLevel_) {
            errno = 0;
            // One line per message, whatever a name or value in it holds.
            const std::string shown = printable(text);
            const bool written = std::fprintf(out_, "[%d] ", level) > 0 &&
                                 std::fwrite(shown.data(), 1, shown.size(), out_) == shown.size() &&
                                 std::fputc('\n', out_) != EOF;
            // Saved because the flush below may overwrite errno.
            const int writeErrno = errno;
            if (std::fflush(out_) != 0 || !written) noteFailure(written ? errno : writeErrno);
        }
    } catch (...) {
        // A line that cannot be kept is dropped: logging never fails its caller.
    }
}

// The file is opened before the old target is closed, so a failure leaves logging as it was.
bool HostLogger::logToFile(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        error = "Protokolldatei " + path + " kann nicht geoeffnet werden: " + std::strerror(errno);
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    closeFile();
    out_ = file;
    ownsFile_ = true;
    // Set after closeFile, which may still report a failure under the old target's name.
    target_ = "Protokolldatei " + path;
    return true;
}

void HostLogger::logToStderr() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeFile();
    out_ = stderr;
    target_ = STDERR_TARGET;
}

void HostLogger::logToNowhere() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeFile();
    out_ = nullptr;
}

void HostLogger::setMinLevel(int level) {
    std::lock_guard<std::mutex> lock(mutex_);
    minLevel_ = level;
}

int HostLogger::getMinLevel() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return minLevel_;
}

std::string HostLogger::writeFailure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

void HostLogger::setCapture(bool capture) {
    std::lock_guard<std::mutex> lock(mutex_);
    capture_ = capture;
}

std::vector<LogLine> HostLogger::captured() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void HostLogger::clearCaptured() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

// Keeps the first failure only; a later change of target does not clear it.
void HostLogger::noteFailure(int code) {
    if (!failure_.empty()) return;
    failure_ = target_ + " kann nicht geschrieben werden";
    if (code != 0) failure_ += std::string(": ") + std::strerror(code);
}

// Must not lock: the mutex is not recursive and the callers hold it. Standard error is never
// owned, so it is not closed.
void HostLogger::closeFile() {
    if (ownsFile_ && out_ != nullptr && std::fclose(out_) != 0) noteFailure(errno);
    ownsFile_ = false;
    out_ = nullptr;
}

}  // namespace kavo::plugin2::standin

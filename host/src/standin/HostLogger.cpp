#include "standin/HostLogger.h"

#include <cerrno>
#include <cstring>

namespace kavo::plugin2::standin {

HostLogger::HostLogger() : out_(stderr), ownsFile_(false), minLevel_(0), capture_(false) {}

HostLogger::~HostLogger() { closeFile(); }

void HostLogger::log(int level, const std::string& text) {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        if (capture_) lines_.push_back(LogLine{level, text});
        if (out_ != nullptr && level >= minLevel_) {
            std::fprintf(out_, "[%d] ", level);
            std::fwrite(text.data(), 1, text.size(), out_);
            std::fputc('\n', out_);
            std::fflush(out_);
        }
    } catch (...) {
        // A line that cannot be kept is dropped: logging never fails its caller.
    }
}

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
    return true;
}

void HostLogger::logToStderr() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeFile();
    out_ = stderr;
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

void HostLogger::closeFile() {
    if (ownsFile_ && out_ != nullptr) std::fclose(out_);
    ownsFile_ = false;
    out_ = nullptr;
}

}  // namespace kavo::plugin2::standin

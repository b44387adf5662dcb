#include "standin/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace kavo::plugin2::standin {
namespace {

// As many hops as the kernel follows itself before it gives up with ELOOP.
constexpr int MAX_LINKS = 40;

constexpr const char* TEMPORARY_PREFIX = "/.kavo-tmp-";
// The prefix and twelve hexadecimal digits.
constexpr std::size_t TEMPORARY_LENGTH = 11 + 12;

std::string directoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string reason(int code) { return std::strerror(code); }

// A name of fixed length beside the target, so that a target name the file
// system just takes does not fail for its temporary file. O_EXCL makes the
// name ours; the kernel applies the umask to the rights of a new file.
int createTemporary(const std::string& directory, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%08x%04x", static_cast<unsigned>(seed()), counter.fetch_add(1) & 0xffffU);
        name = (directory == "/" ? std::string() : directory) + TEMPORARY_PREFIX + suffix;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A target whose own name the file system takes can still be refused for
// its temporary file, when that lies in a directory whose path leaves no
// room for the temporary name.
bool acceptResolved(const std::string& target, const std::string& path, std::string& resolved, std::string& error) {
    if (directoryOf(path).size() + TEMPORARY_LENGTH + 1 > PATH_MAX) {
        error = target + ": " + reason(ENAMETOOLONG);
        return false;
    }
    resolved = path;
    return true;
}

}  // namespace

bool resolveWriteTarget(const std::string& target, std::string& resolved, std::string& error) {
    if (target.empty()) {
        error = "Kein Dateiname angegeben";
        return false;
    }
    std::string path = target;
    for (int hop = 0; hop <= MAX_LINKS; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return acceptResolved(target, path, resolved, error);
            error = target + ": " + reason(errno);
            return false;
        }
        if (S_ISREG(info.st_mode)) return acceptResolved(target, path, resolved, error);
        if (!S_ISLNK(info.st_mode)) {
            error = target + " ist keine regulaere Datei";
            return false;
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), &link[0], link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            error = target + ": Verweis kann nicht gelesen werden";
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        path = (link[0] == '/') ? link : directoryOf(path) + "/" + link;
    }
    error = target + ": " + reason(ELOOP);
    return false;
}

bool checkWriteTarget(const std::string& target, std::string& error) {
    std::string resolved;
    return resolveWriteTarget(target, resolved, error);
}

bool writeFileSafely(const std::string& target, const std::string& content, std::string& error) {
    std::string resolved;
    if (!resolveWriteTarget(target, resolved, error)) return false;
    mode_t mode = 0666;
    struct stat existing {};
    const bool replacing = ::stat(resolved.c_str(), &existing) == 0;
    if (replacing) mode = existing.st_mode & 07777;

    const std::string directory = directoryOf(resolved);
    std::string temporary;
    const int fd = createTemporary(directory, mode, temporary);
    if (fd < 0) {
        error = target + " kann nicht geschrieben werden: " + reason(errno);
        return false;
    }
    // The rights of a replaced file survive the umask.
    if (replacing) ::fchmod(fd, mode);
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temporary.c_str(), resolved.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        error = target + " kann nicht geschrieben werden: " + reason(failure);
        return false;
    }
    syncDirectory(directory);
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace kavo::plugin2::standin

#include "standin/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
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

// The named temporary of the write in progress, for the handler of an
// interrupting signal: a fixed buffer, because the handler may do nothing
// but read it and unlink.
char pendingTemporary[PATH_MAX];
std::atomic<bool> pendingSet{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flag");

const int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

// Holds back the interrupting signals while a temporary file comes into
// being or goes, so that none is left with its name unrecorded and none that
// another process owns is removed.
class InterruptsHeld {
public:
    InterruptsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : INTERRUPTS) sigaddset(&held, sig);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t previous_;
};

void remember(const std::string& name) {
    if (name.size() >= sizeof pendingTemporary) return;
    std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
    pendingSet.store(true);
}

void forget() { pendingSet.store(false); }

void removePendingAndEnd(int sig) {
    if (pendingSet.load()) ::unlink(pendingTemporary);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::string temporaryName(const std::string& directory) {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08x%04x", static_cast<unsigned>(seed()), counter.fetch_add(1) & 0xffffU);
    return (directory == "/" ? std::string() : directory) + TEMPORARY_PREFIX + suffix;
}

// A name of fixed length beside the target, so that a target name the file
// system just takes does not fail for its temporary file. O_EXCL makes the
// name ours; the kernel applies the umask to the rights of a new file.
int createNamedTemporary(const std::string& directory, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const InterruptsHeld held;
        name = temporaryName(directory);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) remember(name);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A file without a name in `directory`, which nothing can leave behind, not
// even SIGKILL; -1 with errno EOPNOTSUPP where the file system has no such
// files.
int createUnnamedTemporary(const std::string& directory, mode_t mode) {
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
    return fd;
}

bool unsupported(int code) { return code == EOPNOTSUPP; }

// Gives the complete unnamed file `fd` a temporary name beside the target
// (a link cannot replace a file, a rename can). False, with errno, when the
// file system or the missing /proc does not allow it.
bool nameUnnamed(int fd, const std::string& directory, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const InterruptsHeld held;
        name = temporaryName(directory);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            remember(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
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

// An existing file the caller may not write is not replaced behind its back,
// which a writable directory would let the rename do.
bool mayReplace(const std::string& target, const std::string& resolved, std::string& error) {
    if (::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return true;
    error = target + " kann nicht geschrieben werden: " + reason(errno);
    return false;
}

// The rights, and for a privileged caller the owner and group, of the file
// a temporary replaces; before the rights, which a change of owner may
// clear.
void takeOver(int fd, const struct stat& existing) {
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
        // Only a privileged caller may give the file away; for anyone else
        // it stays the caller's, which is no reason to fail the write.
        const int given = ::fchown(fd, existing.st_uid, existing.st_gid);
        static_cast<void>(given);
    }
    ::fchmod(fd, existing.st_mode & 07777);
}

void removeNamed(const std::string& name) {
    const InterruptsHeld held;
    ::unlink(name.c_str());
    forget();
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
    if (!resolveWriteTarget(target, resolved, error) || !mayReplace(target, resolved, error)) return false;
    // A temporary file beside the target is what every write needs first;
    // trying one now spares the caller all the work done for a write that
    // cannot be made.
    const std::string directory = directoryOf(resolved);
    int fd = createUnnamedTemporary(directory, 0600);
    if (fd < 0 && unsupported(errno)) {
        std::string name;
        fd = createNamedTemporary(directory, 0600, name);
        if (fd >= 0) removeNamed(name);
    }
    if (fd < 0) {
        error = target + " kann nicht geschrieben werden: " + reason(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool writeFileSafely(const std::string& target, const std::string& content, std::string& error) {
    std::string resolved;
    if (!resolveWriteTarget(target, resolved, error) || !mayReplace(target, resolved, error)) return false;
    mode_t mode = 0666;
    struct stat existing {};
    const bool replacing = ::stat(resolved.c_str(), &existing) == 0;
    if (replacing) mode = existing.st_mode & 07777;

    const std::string directory = directoryOf(resolved);
    // The temporary has a name only from when it is complete, where the file
    // system has unnamed files and /proc is there to name them.
    std::string temporary;
    bool named = false;
    int fd = createUnnamedTemporary(directory, mode);
    if (fd < 0 && unsupported(errno)) {
        fd = createNamedTemporary(directory, mode, temporary);
        named = fd >= 0;
    }
    int failure = errno;
    bool ok = fd >= 0;
    const auto fill = [&] {
        if (replacing) takeOver(fd, existing);
        ok = writeAll(fd, content) && ::fsync(fd) == 0;
        failure = errno;
    };
    if (ok) fill();
    if (ok && !named) {
        named = nameUnnamed(fd, directory, temporary);
        if (!named) {
            ok = false;
            failure = errno;
        }
        if (!named && failure == ENOENT) {
            ::close(fd);
            fd = createNamedTemporary(directory, mode, temporary);
            named = fd >= 0;
            ok = named;
            failure = errno;
            if (ok) fill();
        }
    }
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok) {
        const InterruptsHeld held;
        if (::rename(temporary.c_str(), resolved.c_str()) == 0) {
            forget();
        } else {
            ok = false;
            failure = errno;
        }
    }
    if (!ok) {
        if (named) removeNamed(temporary);
        error = target + " kann nicht geschrieben werden: " + reason(failure);
        return false;
    }
    syncDirectory(directory);
    return true;
}

void removeTemporaryOnSignals() {
    for (int sig : INTERRUPTS) {
        struct sigaction current {};
        // A signal the caller ignores (nohup) stays ignored.
        if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = removePendingAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(sig, &action, nullptr);
    }
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace kavo::plugin2::standin

/*
 * Implements path splitting and basic file operations on the real file system. FilePath keeps a
 * path as three pieces whose plain concatenation is the path again, so replacing one piece needs
 * no further parsing. FileSystemObject stores only the path and asks the system anew on each call,
 * so an answer can be outdated as soon as it is given. Failures come back as false or
 * FS_KIND_NONE, and an empty path counts as one.
 */
#include "standin/FileObjects.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kavo::plugin2::standin {

void FilePath::setPath(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    std::string name;
    if (slash == std::string::npos) {
        directory_.clear();
        name = path;
    } else {
        // The slash stays with the directory, and the dot is searched only in the name behind it.
        // "/tmp/a.b/datei.tar.gz" becomes "/tmp/a.b/", "datei.tar" and ".gz".
        directory_ = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
    // A leading dot names a hidden file, not an extension.
    std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        basisname_ = name;
        erweiterung_.clear();
    } else {
        basisname_ = name.substr(0, dot);
        erweiterung_ = name.substr(dot);
    }
}

std::string FilePath::getPath() const { return directory_ + basisname_ + erweiterung_; }

void FilePath::split(std::string& directory, std::string& basisname, std::string& erweiterung) const {
    directory = directory_;
    basisname = basisname_;
    erweiterung = erweiterung_;
}

void FilePath::setBasisname(const std::string& basisname) { basisname_ = basisname; }

// Stored as given, so the caller must supply the dot: base name "a" with "txt" yields "atxt", with
// ".txt" it yields "a.txt".
void FilePath::setErweiterung(const std::string& erweiterung) { erweiterung_ = erweiterung; }

void FileSystemObject::setPath(const std::string& path) { path_ = path; }

std::string FileSystemObject::getPath() const { return path_; }

int FileSystemObject::getKind() const {
    if (path_.empty()) return iface::FS_KIND_NONE;
    std::error_code ec;
    // Follows symbolic links, so a link reports the kind of its target and a dangling link counts
    // as not existing. The error_code overload reports system errors without throwing.
    const std::filesystem::file_status status = std::filesystem::status(path_, ec);
    if (ec || !std::filesystem::exists(status)) return iface::FS_KIND_NONE;
    if (std::filesystem::is_regular_file(status)) return iface::FS_KIND_FILE;
    if (std::filesystem::is_directory(status)) return iface::FS_KIND_DIRECTORY;
    return iface::FS_KIND_OTHER;
}

bool FileSystemObject::access(int mode) const {
    if (path_.empty()) return false;
    int how = 0;
    switch (mode) {
        case iface::FS_ACCESS_EXISTS:
            how = F_OK;
            break;
        case iface::FS_ACCESS_WRITE:
            how = W_OK;
            break;
        case iface::FS_ACCESS_READ:
            how = R_OK;
            break;
        case iface::FS_ACCESS_READ_WRITE:
            how = R_OK | W_OK;
            break;
        default:
            return false;
    }
    return ::access(path_.c_str(), how) == 0;
}

// True means that this call made the file, which is empty; an existing file or a missing parent
// directory gives false.
bool FileSystemObject::create() {
    if (path_.empty()) return false;
    // Exclusive creation: an existing file is never truncated.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool FileSystemObject::remove(bool recursive) {
    if (path_.empty()) return false;
    std::error_code ec;
    if (recursive) {
        const std::uintmax_t removed = std::filesystem::remove_all(path_, ec);
        // The error must be checked as well as the count, because remove_all reports failure with
        // the largest possible value, which is also above 0. A path that did not exist gives 0 and
        // therefore false.
        return !ec && removed > 0;
    }
    return std::filesystem::remove(path_, ec) && !ec;
}

bool FileSystemObject::readAll(std::string& content) const {
    if (getKind() != iface::FS_KIND_FILE) return false;
    try {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return false;
        std::ostringstream read;
        read << in.rdbuf();
        // Tests only for a real read error. An empty file sets the fail bit on the output stream,
        // not on this one, and so succeeds with empty content. The caller's string is assigned
        // only after this check and keeps its value on failure.
        if (in.bad()) return false;
        content = read.str();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace kavo::plugin2::standin

#pragma once
// A file-system entry of the host (host service 3), addressed by a path. The
// caller owns the object and deletes it after use. No operation throws.

#include <string>

namespace kavo::plugin2::iface {

// Kinds of `getKind`.
constexpr int FS_KIND_NONE = 0;  // nothing exists under the path
constexpr int FS_KIND_FILE = 1;  // an existing regular file
constexpr int FS_KIND_DIRECTORY = 2;
constexpr int FS_KIND_OTHER = 3;

// Modes of `access`.
constexpr int FS_ACCESS_EXISTS = 0;
constexpr int FS_ACCESS_WRITE = 2;
constexpr int FS_ACCESS_READ = 4;
constexpr int FS_ACCESS_READ_WRITE = 6;

class IFileSystemObject {
public:
    virtual ~IFileSystemObject() = default;
    virtual void setPath(const std::string& path) = 0;
    virtual std::string getPath() const = 0;
    virtual int getKind() const = 0;
    // True when the entry exists (mode 0) or may be read and/or written.
    virtual bool access(int mode) const = 0;
    // Creates a new empty file; false when it exists already or cannot be made.
    virtual bool create() = 0;
    // Removes the file or empty directory; with `recursive` also a directory
    // with its contents. False when nothing was removed.
    virtual bool remove(bool recursive) = 0;
    // The whole file as bytes; false (content unchanged) when it cannot be read.
    virtual bool readAll(std::string& content) const = 0;
};

}  // namespace kavo::plugin2::iface

#pragma once
// A file path of the host (host service 2), split into directory, base name
// and extension. The caller owns the object and deletes it after use.
//
// The directory keeps its trailing "/" and the extension its leading ".", so
// that directory + base name + extension is always the whole path:
//   "out/2018/erkl.pdf" -> "out/2018/", "erkl", ".pdf"
// and setPath(directory), setBasisname(b), setErweiterung(e) give
// directory + b + e. Nothing here touches the file system.

#include <string>

namespace kavo::plugin2::iface {

class IFilePath {
public:
    virtual ~IFilePath() = default;
    virtual void setPath(const std::string& path) = 0;
    virtual std::string getPath() const = 0;
    virtual void split(std::string& directory, std::string& basisname, std::string& erweiterung) const = 0;
    // Replaces the base name, keeping directory and extension.
    virtual void setBasisname(const std::string& basisname) = 0;
    // Replaces the extension (given with its "." or empty), keeping the rest.
    virtual void setErweiterung(const std::string& erweiterung) = 0;
};

}  // namespace kavo::plugin2::iface

#pragma once
// The stand-in host's file path (host service 2) and file-system object (host
// service 3), over the real file system. Paths are taken as given ("/" is the
// only separator); no operation throws.

#include <string>

#include "kavoapi/IFilePath.h"
#include "kavoapi/IFileSystemObject.h"

namespace kavo::plugin2::standin {

class FilePath : public iface::IFilePath {
public:
    void setPath(const std::string& path) override;
    std::string getPath() const override;
    void split(std::string& directory, std::string& basisname, std::string& erweiterung) const override;
    void setBasisname(const std::string& basisname) override;
    void setErweiterung(const std::string& erweiterung) override;

private:
    std::string directory_;
    std::string basisname_;
    std::string erweiterung_;
};

class FileSystemObject : public iface::IFileSystemObject {
public:
    void setPath(const std::string& path) override;
    std::string getPath() const override;
    int getKind() const override;
    bool access(int mode) const override;
    bool create() override;
    bool remove(bool recursive) override;
    bool readAll(std::string& content) const override;

private:
    std::string path_;
};

}  // namespace kavo::plugin2::standin

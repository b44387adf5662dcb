/*
 * Checks path splitting and file operations against real files. The path tests take a string apart
 * and rebuild it without touching the disk. The file system tests run in a temporary directory
 * held by the fixture: a helper puts files there, a second one hands out an object for a name, and
 * the assertions then compare what the object reports with what is on disk. Failure is reported by
 * a false result or by the kind for "nothing there", so missing paths and objects without a path
 * are ordinary cases here.
 */
#include "standin/FileObjects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace {

using kavo::plugin2::standin::FilePath;
using kavo::plugin2::standin::FileSystemObject;
namespace iface = kavo::plugin2::iface;

// The directory runs up to and including the last slash, and the extension starts at the last dot
// after it. So "a.b/c" has no extension, since its dot lies in the directory, and "/abs/x.tar.gz"
// gives "x.tar" and ".gz". A dot that opens the name belongs to the name: ".profil" has no
// extension, but "dir/.profil.bak" has ".bak".
TEST(FilePath, SplitsIntoDirectoryBaseNameAndExtension) {
    struct Case {
        const char* path;
        const char* directory;
        const char* basisname;
        const char* erweiterung;
    };
    const Case cases[] = {
        {"out/2018/erkl.pdf", "out/2018/", "erkl", ".pdf"},
        {"erkl.pdf", "", "erkl", ".pdf"},
        {"erkl", "", "erkl", ""},
        {"/abs/x.tar.gz", "/abs/", "x.tar", ".gz"},
        {"dir/", "dir/", "", ""},
        {"a.b/c", "a.b/", "c", ""},
        {".profil", "", ".profil", ""},
        {"dir/.profil.bak", "dir/", ".profil", ".bak"},
        {"erkl_%t.pdf", "", "erkl_%t", ".pdf"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FilePath path;
        path.setPath(c.path);
        // Preset to a value no case expects, so that a part split leaves alone instead of emptying
        // shows up as a failure.
        std::string directory = "x";
        std::string basisname = "x";
        std::string erweiterung = "x";
        path.split(directory, basisname, erweiterung);
        EXPECT_EQ(c.directory, directory);
        EXPECT_EQ(c.basisname, basisname);
        EXPECT_EQ(c.erweiterung, erweiterung);
        EXPECT_EQ(c.path, path.getPath());
    }
}

TEST(FilePath, ASuffixGoesDirectlyBeforeTheExtension) {
    // The way a PDF name gets a data block's ticket: split, set the
    // directory as path, then base name and extension.
    const char* cases[][2] = {
        {"out/2018/erkl.pdf", "out/2018/erkl_T1.pdf"},
        {"erkl.pdf", "erkl_T1.pdf"},
        {"out/erkl", "out/erkl_T1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        FilePath path;
        path.setPath(c[0]);
        std::string directory;
        std::string basisname;
        std::string erweiterung;
        path.split(directory, basisname, erweiterung);
        // The directory goes in first because it replaces the whole old path. It keeps its
        // trailing slash, so the name can follow directly: "out/2018/", then "erkl_T1", then
        // ".pdf". For "out/erkl" the extension is empty and adds nothing, not even a dot.
        path.setPath(directory);
        path.setBasisname(basisname + "_T1");
        path.setErweiterung(erweiterung);
        EXPECT_EQ(c[1], path.getPath());
    }
}

class FileSystemObjectTest : public testing::Test {
protected:
    void write(const std::string& name, const std::string& content) {
        // Binary mode keeps the bytes as given. The stream closes on return, so the content is on
        // file before a test looks at it.
        std::ofstream out(dir.file(name), std::ios::binary);
        out << content;
    }
    FileSystemObject at(const std::string& name) {
        FileSystemObject object;
        object.setPath(dir.file(name));
        return object;
    }
    TempDir dir;
};

TEST_F(FileSystemObjectTest, TellsTheKindOfAPath) {
    write("datei.xml", "<a/>");
    std::filesystem::create_directory(dir.file("unter"));
    EXPECT_EQ(iface::FS_KIND_FILE, at("datei.xml").getKind());
    EXPECT_EQ(iface::FS_KIND_DIRECTORY, at("unter").getKind());
    EXPECT_EQ(iface::FS_KIND_NONE, at("fehlt").getKind());
    EXPECT_EQ(iface::FS_KIND_NONE, at("fehlt/tiefer").getKind());
    // An object that was never given a path answers like one whose path does not exist.
    FileSystemObject empty;
    EXPECT_EQ(iface::FS_KIND_NONE, empty.getKind());
    EXPECT_EQ(dir.file("datei.xml"), at("datei.xml").getPath());
}

TEST_F(FileSystemObjectTest, CreatesOnlyNewFilesAndRemovesThemAgain) {
    FileSystemObject neu = at("neu.pdf");
    EXPECT_FALSE(neu.access(iface::FS_ACCESS_EXISTS));
    ASSERT_TRUE(neu.create());
    EXPECT_TRUE(neu.access(iface::FS_ACCESS_EXISTS));
    EXPECT_EQ(iface::FS_KIND_FILE, neu.getKind());
    // The same object is asked before and after each change, so its answers must follow the file
    // system and not a remembered state. A plain file needs no recursive removal.
    EXPECT_TRUE(neu.remove(false));
    EXPECT_EQ(iface::FS_KIND_NONE, neu.getKind());
    EXPECT_FALSE(neu.remove(false));

    // An existing file is never truncated by create.
    write("alt.pdf", "Inhalt");
    FileSystemObject alt = at("alt.pdf");
    EXPECT_FALSE(alt.create());
    std::string content;
    ASSERT_TRUE(alt.readAll(content));
    EXPECT_EQ("Inhalt", content);

    // A missing parent directory is not created along the way; create fails instead.
    EXPECT_FALSE(at("fehlt/neu.pdf").create());
    FileSystemObject empty;
    EXPECT_FALSE(empty.create());
}

TEST_F(FileSystemObjectTest, RemovesADirectoryWithContentsOnlyWhenRecursive) {
    std::filesystem::create_directories(dir.file("baum/ast"));
    write("baum/ast/blatt", "x");
    FileSystemObject baum = at("baum");
    // The refused removal must leave the tree in place, which the kind check after it confirms.
    EXPECT_FALSE(baum.remove(false));
    EXPECT_EQ(iface::FS_KIND_DIRECTORY, baum.getKind());
    EXPECT_TRUE(baum.remove(true));
    EXPECT_EQ(iface::FS_KIND_NONE, baum.getKind());
    // Removing what is already gone counts as failure even with the recursive flag, unlike
    // std::filesystem::remove_all, which reports zero removed entries without an error.
    EXPECT_FALSE(baum.remove(true));
}

TEST_F(FileSystemObjectTest, TestsAccessByMode) {
    write("rw.pdf", "");
    write("ro.pdf", "");
    ::chmod(dir.file("ro.pdf").c_str(), 0444);
    FileSystemObject rw = at("rw.pdf");
    FileSystemObject ro = at("ro.pdf");
    EXPECT_TRUE(rw.access(iface::FS_ACCESS_EXISTS));
    EXPECT_TRUE(rw.access(iface::FS_ACCESS_WRITE));
    EXPECT_TRUE(rw.access(iface::FS_ACCESS_READ_WRITE));
    EXPECT_TRUE(ro.access(iface::FS_ACCESS_READ));
    if (::geteuid() != 0) {
        // The superuser may write anything, so the test only holds for others.
        EXPECT_FALSE(ro.access(iface::FS_ACCESS_WRITE));
    }
    EXPECT_FALSE(at("fehlt").access(iface::FS_ACCESS_EXISTS));
    EXPECT_FALSE(at("fehlt").access(iface::FS_ACCESS_WRITE));
    // Modes outside the four known ones never pass.
    EXPECT_FALSE(rw.access(1));
    EXPECT_FALSE(rw.access(7));
}

TEST_F(FileSystemObjectTest, ReadsWholeFilesAsBytes) {
    // The explicit length of 11 counts 7 characters of markup, the NUL, 0xFF, CR and LF. Without
    // it the string would end at the NUL and the test would miss the bytes it is about.
    const std::string bytes("<?xml?>\0\xff\r\n", 11);
    write("vorlage.xml", bytes);
    std::filesystem::create_directory(dir.file("unter"));
    std::string content = "vorher";
    ASSERT_TRUE(at("vorlage.xml").readAll(content));
    EXPECT_EQ(bytes, content);
    content = "vorher";
    EXPECT_FALSE(at("unter").readAll(content));
    EXPECT_FALSE(at("fehlt").readAll(content));
    // A failed read, of a directory or of a missing file, leaves the caller's string untouched.
    EXPECT_EQ("vorher", content);
    write("leer", "");
    // An empty file is a success and not a failure: the string still holds "vorher" here and must
    // come back empty.
    ASSERT_TRUE(at("leer").readAll(content));
    EXPECT_EQ("", content);
}

}  // namespace

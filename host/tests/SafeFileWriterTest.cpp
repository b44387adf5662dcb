/*
 * Runs the safe file writer against a real file system and checks what a directory holds
 * afterwards, after success, refusal, a failed write or a signal. The common pattern is to prepare
 * files in a fresh TempDir, write, then compare the content and count the directory's entries,
 * since a leftover temporary file would show up in the count. Two tests change or use state of the
 * whole process: one lowers the file-size limit for a moment, the other forks a child and ends it
 * by a signal.
 */
#include "standin/SafeFileWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using kavo::plugin2::standin::checkWriteTarget;
using kavo::plugin2::standin::removeTemporaryOnSignals;
using kavo::plugin2::standin::sameFile;
using kavo::plugin2::standin::writeFileSafely;

// A file that cannot be opened reads as the empty text, so comparing with a non-empty text also
// proves that the file exists.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the content has left its
// buffer before the caller goes on.
void put(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Only the files the test made itself: no temporary file is left behind.
std::size_t entries(const std::string& directory) {
    // The iterator skips . and .. and does not descend, so a subdirectory counts as one entry
    // whatever it holds.
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST(SafeFileWriter, WritesNewAndReplacesExistingFilesKeepingTheirRights) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeFileSafely(dir.file("neu.pdf"), "erste", error)) << error;
    EXPECT_EQ(slurp(dir.file("neu.pdf")), "erste");

    // The rights are changed between the two writes, so the second one has to carry 0640 over to
    // the new content instead of falling back to those of a new file.
    ASSERT_EQ(::chmod(dir.file("neu.pdf").c_str(), 0640), 0);
    ASSERT_TRUE(writeFileSafely(dir.file("neu.pdf"), "zweite", error)) << error;
    EXPECT_EQ(slurp(dir.file("neu.pdf")), "zweite");
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("neu.pdf").c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640U);
    EXPECT_EQ(entries(dir.path()), 1U);
}

TEST(SafeFileWriter, RefusesTargetsThatAreNoRegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.file("ordner"));
    fs::create_symlink(dir.file("ordner"), dir.file("zum-ordner"));
    // A relative link target is resolved from the link's own directory. So kette reaches ordner
    // through two links, while schleife points at itself and can never be resolved.
    fs::create_symlink("zum-ordner", dir.file("kette"));
    fs::create_symlink("schleife", dir.file("schleife"));
    struct Case {
        std::string target;
        const char* expected;
    };
    const Case cases[] = {
        {dir.file("fifo"), "ist keine regulaere Datei"},
        {dir.file("ordner"), "ist keine regulaere Datei"},
        {dir.file("zum-ordner"), "ist keine regulaere Datei"},
        {dir.file("kette"), "ist keine regulaere Datei"},
        {"/dev/null", "ist keine regulaere Datei"},
        {dir.file("schleife"), "Too many levels of symbolic links"},
        {"", "Kein Dateiname angegeben"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::string error;
        // The check alone must refuse what the write refuses, so a caller can ask before it has
        // any content to write.
        EXPECT_FALSE(checkWriteTarget(c.target, error));
        std::string written;
        EXPECT_FALSE(writeFileSafely(c.target, "x", written));
        EXPECT_NE(written.find(c.expected), std::string::npos) << written;
    }
    EXPECT_TRUE(fs::is_fifo(dir.file("fifo")));
    EXPECT_TRUE(fs::is_empty(dir.file("ordner")));
    // The five entries are fifo, ordner, zum-ordner, kette and schleife: no refused write added or
    // removed one.
    EXPECT_EQ(entries(dir.path()), 5U);
}

TEST(SafeFileWriter, FollowsALinkAndLeavesItALink) {
    TempDir dir;
    fs::create_directory(dir.file("ziel"));
    put(dir.file("ziel/erkl.pdf"), "alt");
    fs::create_symlink("ziel/erkl.pdf", dir.file("verweis.pdf"));
    // The target of this link does not exist yet. Writing through the link has to create
    // ziel/fehlt.pdf and must not put a regular file in place of the link.
    fs::create_symlink("ziel/fehlt.pdf", dir.file("offen.pdf"));
    std::string error;
    ASSERT_TRUE(writeFileSafely(dir.file("verweis.pdf"), "neu", error)) << error;
    ASSERT_TRUE(writeFileSafely(dir.file("offen.pdf"), "auch", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.file("verweis.pdf")));
    EXPECT_TRUE(fs::is_symlink(dir.file("offen.pdf")));
    EXPECT_EQ(slurp(dir.file("ziel/erkl.pdf")), "neu");
    EXPECT_EQ(slurp(dir.file("ziel/fehlt.pdf")), "auch");
    EXPECT_TRUE(sameFile(dir.file("verweis.pdf"), dir.file("ziel/erkl.pdf")));
    EXPECT_FALSE(sameFile(dir.file("verweis.pdf"), dir.file("offen.pdf")));
}

TEST(SafeFileWriter, AFailedWriteLeavesThePreviousFileAndNoTemporary) {
    TempDir dir;
    put(dir.file("erkl.xml"), "vorher");
    std::string error;

    // Over the file-size limit: the write fails with EFBIG instead of a signal.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit small = previous;
    // Four bytes are fewer than the 100 to be written, so the write must fail. The hard limit
    // stays as it was, which lets the process raise the soft limit again without special rights.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and not checked at once: limit and signal handling belong to the whole
    // process and must be restored before a failing check could leave the test or print.
    const bool written = writeFileSafely(dir.file("erkl.xml"), std::string(100, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("kann nicht geschrieben werden: File too large"), std::string::npos) << error;
    EXPECT_EQ(slurp(dir.file("erkl.xml")), "vorher");
    EXPECT_EQ(entries(dir.path()), 1U);

    // In a directory that does not exist.
    EXPECT_FALSE(writeFileSafely(dir.file("fehlt/erkl.xml"), "x", error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(SafeFileWriter, TakesTheLongestNameTheFileSystemTakes) {
    TempDir dir;
    // 255 bytes is the usual limit for one name on Linux file systems; with one more n the write
    // must fail and leave no entry.
    const std::string name(255, 'n');
    std::string error;
    EXPECT_TRUE(writeFileSafely(dir.file(name), "x", error)) << error;
    EXPECT_FALSE(writeFileSafely(dir.file(name + "n"), "x", error));
    EXPECT_EQ(entries(dir.path()), 1U);

    // A short name in a directory whose path leaves no room for the
    // temporary name is refused by the check already, not only by the write.
    std::string directory = dir.path();
    // Each round adds 251 characters. With a PATH_MAX of 4096 the loop ends at a length of 3824 to
    // 4074, given a short start. The last directory then fills the path up to 4080, which takes a
    // name of 5 to 255 characters, so mkdir can still accept it.
    while (directory.size() + 256 < PATH_MAX - 16) {
        directory += "/" + std::string(250, 'v');
        ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0) << directory;
    }
    std::string deep = directory + "/";
    deep.append(PATH_MAX - 16 - deep.size(), 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0) << deep.size();
    // The target itself is just 2 characters longer than the directory, 4082 in the example, and
    // would still fit; the longer temporary name beside it would not.
    EXPECT_FALSE(checkWriteTarget(deep + "/a", error));
    EXPECT_EQ(deep + "/a: File name too long", error);
    EXPECT_TRUE(fs::is_empty(deep));
}

// Whether process `pid` has a file of `directory` open that is being
// written: a temporary (unnamed, or named .kavo-tmp-) that holds bytes.
bool writesInto(pid_t pid, const std::string& directory) {
    // If the process has gone, the error code makes the iterator start at its end and the answer
    // is false.
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        // The slash belongs to the comparison, so a directory whose name merely begins the same
        // way does not match.
        if (ec || target.compare(0, directory.size() + 1, directory + "/") != 0) continue;
        struct stat info {};
        // Linux shows an open file without a name as a path ending in (deleted). The stat goes
        // through the descriptor's link and so reaches the open file even when its path leads
        // nowhere.
        if ((target.find(" (deleted)") != std::string::npos || target.find("/.kavo-tmp-") != std::string::npos) &&
            ::stat(fd.path().c_str(), &info) == 0 && info.st_size > 0) {
            return true;
        }
    }
    return false;
}

// Former fault: a signal in the middle of a write left the temporary file
// beside the target, up to its full size. Whatever ends the writer (SIGKILL
// included), the directory holds the old file and nothing else.
TEST(SafeFileWriter, ASignalInTheMiddleOfAWriteLeavesTheOldFileAndNoTemporary) {
    const std::string big(64 * 1024 * 1024, 'x');
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        put(dir.file("erkl.pdf"), "vorher");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves the loop by itself, so it cannot run on into the rest of the
            // test; a signal has to end it.
            removeTemporaryOnSignals();
            std::string error;
            for (;;) writeFileSafely(dir.file("erkl.pdf"), big, error);
        }
        bool seen = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!seen && std::chrono::steady_clock::now() < until) seen = writesInto(child, dir.path());
        // Each pass of the child writes the whole file anew, so a signal that
        // comes late still meets a write.
        ::kill(child, sig);
        int status = 0;
        // The child is killed and collected before seen is checked, so a run that timed out leaves
        // no process behind.
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        EXPECT_TRUE(seen);
        // The child must die of the signal itself. A handler that cleaned up and then called exit
        // would fail here.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(sig, WTERMSIG(status));
        EXPECT_EQ(entries(dir.path()), 1U);
        const std::string left = slurp(dir.file("erkl.pdf"));
        // The full new text is accepted as well, because earlier passes of the child may have
        // finished. Any other length would be a half-written file under the target's name.
        EXPECT_TRUE(left == "vorher" || left == big) << left.size();
    }
}

}  // namespace

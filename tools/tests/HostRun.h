#pragma once
// Runs the kavo-host executable as a child process, as a user would, and
// keeps what it wrote to standard output and standard error and how it
// ended. Also a scratch directory for the files a test writes.

#include <string>
#include <vector>

struct HostRun {
    int exitStatus = -1;  // the exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` in the working directory `directory`
// (unchanged when empty), standard input closed.
HostRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& directory = std::string());

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

#pragma once
// Runs the kavo-host executable as a child process, as a user would, and
// keeps what it wrote to standard output and standard error and how it
// ended. Also a scratch directory for the files a test writes.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct HostRun {
    int exitStatus = -1;  // the exit status, or -1 when the child did not exit normally
    int signal = 0;       // the signal that ended the child, if one did
    std::string out;
    std::string err;
};

// How the child is set up beyond its arguments.
struct RunOptions {
    std::string directory;  // working directory; unchanged when empty
    // Standard output goes to this file (opened for writing, not truncated)
    // instead of being kept; `HostRun::out` then stays empty.
    std::string standardOutput;
    // Standard input comes from this file instead of /dev/null.
    std::string standardInput;
    bool closeStandardOutput = false;
    // A limit on the size of files the child writes (RLIMIT_FSIZE), with
    // SIGXFSZ ignored, so that a write beyond it fails with EFBIG; negative:
    // no limit.
    long long fileSizeLimit = -1;
    // With the limit, SIGXFSZ left as the child's program finds it instead.
    bool fileSizeSignal = false;
    // The child runs as this user and group (and no other group) when not
    // negative; needs a privileged caller.
    long long user = -1;
    long long group = -1;
    // Variables set for the child ("NAME=VALUE"), beside those it inherits.
    std::vector<std::string> environment;
    // Called in the parent once the child runs, with its process id (to send
    // it a signal, say); the run then waits for the child's end.
    std::function<void(pid_t)> whileRunning;
};

// Runs `program` with `arguments` in the working directory `directory`
// (unchanged when empty), standard input from /dev/null.
HostRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& directory = std::string());
HostRun runProgram(const std::string& program, const std::vector<std::string>& arguments, const RunOptions& options);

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

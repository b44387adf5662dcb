/*
 * Starts a program in a forked child, with its output sent to files in a scratch directory, and
 * reads them back once the child has ended. Files instead of pipes mean that the child never
 * blocks on a full pipe while the parent waits. Set-up errors in the child show as exit status 126
 * and a failed start as 127, so a test sees them as a wrong status, not as an exception.
 */
#include "HostRun.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// A file that is missing or cannot be opened gives an empty text, not an error.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

ScratchDir::ScratchDir() {
    // mkdtemp replaces the X characters in place, so the text must be writable and holds the real
    // path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kavo-host-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The form with an error code, since a destructor must not throw.
    std::filesystem::remove_all(path_, ec);
}

HostRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& directory) {
    RunOptions options;
    options.directory = directory;
    return runProgram(program, arguments, options);
}

HostRun runProgram(const std::string& program, const std::vector<std::string>& arguments, const RunOptions& options) {
    ScratchDir capture;
    const std::string outPath = capture.file("stdout");
    const std::string errPath = capture.file("stderr");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Made before the fork: the child only calls what is safe after one. The
    // given variables come first, so that they win over inherited ones.
    std::vector<char*> envp;
    for (const std::string& variable : options.environment) envp.push_back(const_cast<char*>(variable.c_str()));
    for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // The files are opened before the user changes below, because the scratch directory is
        // open to its owner only.
        const int in = ::open(options.standardInput.empty() ? "/dev/null" : options.standardInput.c_str(), O_RDONLY);
        const int out = options.standardOutput.empty() ? ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                                       : ::open(options.standardOutput.c_str(), O_WRONLY);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) _exit(126);
        for (int fd : {in, out, err}) {
            // A descriptor that already is one of the three standard ones has to stay open.
            if (fd > 2) ::close(fd);
        }
        if (options.closeStandardOutput) ::close(1);
        if (options.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            // An ignored signal stays ignored across execve, so the program sees EFBIG instead of
            // being ended.
            if ((!options.fileSizeSignal && ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) ||
                ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(126);
            }
        }
        // The groups go first: once the user is no longer privileged, they could not be changed.
        if (options.group >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(options.group)) != 0)) {
            _exit(126);
        }
        if (options.user >= 0 && ::setuid(static_cast<uid_t>(options.user)) != 0) _exit(126);
        // Done as the new user, who needs access to the directory; a relative program path is then
        // looked up from there.
        if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) _exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // Nothing waits for execve here, so the child may not have reached the program yet.
    if (options.whileRunning) options.whileRunning(child);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    HostRun run;
    // A child ended by SIGTERM gives exit status -1 and signal 15.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // When standard output went to a file of the caller's, this one was never made and reads as
    // empty.
    run.out = readWholeFile(outPath);
    run.err = readWholeFile(errPath);
    return run;
}

// kavo-host: the command-line host of the GewSt 2018 plug-in (see
// "kavo-host --help" and KavoHost.h).

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "ExitStatus.h"
#include "KavoHost.h"
#include "standin/SafeFileWriter.h"

namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The leak check reads its suppressions from the program, not from a module
// opened later: the PDF engine's (fontconfig keeps the character sets of the
// fonts it read in a cache that only FcFini frees, which a library must not
// call for the whole process) is repeated here for the engine that print opens.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

int main(int argc, char** argv) {
    // A standard descriptor that was closed would go to the next file the
    // program opens, and reports or log lines would land in a PDF, an NDS
    // file or the log. Standard input and error get /dev/null in their
    // place; without standard output there is no report, so nothing is run.
    for (int fd : {STDIN_FILENO, STDERR_FILENO}) {
        if (!isOpen(fd)) {
            const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (null >= 0 && null != fd) {
                ::dup2(null, fd);
                ::close(null);
            }
        }
    }
    if (!isOpen(STDOUT_FILENO)) {
        std::cerr << "kavo-host: standard output is closed\n";
        return kavo::cli::EXIT_STATUS_FAILURE;
    }
    // A write beyond the file-size limit then fails with EFBIG and takes the
    // error path of every other failed write, instead of ending the program
    // without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    kavo::plugin2::standin::removeTemporaryOnSignals();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return kavo::cli::runKavoHost(arguments, std::cout, std::cerr);
}

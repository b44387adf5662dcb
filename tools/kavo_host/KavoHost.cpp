/*
 * Carries one command-line call from its arguments to an exit status. Help is answered without a
 * session; otherwise the session is configured, its warnings are printed, the log file is compared
 * with the inputs, the plug-in is loaded and the command is dispatched. Reports go to `out`, while
 * errors, warnings and progress go to `err`. Afterwards the logger and the output stream are each
 * asked for lost writes, and either one turns the status into a failure.
 */
#include "KavoHost.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <ostream>

#include "CommandLine.h"
#include "Commands.h"
#include "ExitStatus.h"
#include "HostSession.h"
#include "OutputTargets.h"
#include "kavoapi/IProgressReporter.h"
#include "standin/Printable.h"

namespace kavo::cli {

using plugin2::standin::printable;

namespace {

// Help is answered before a session exists, so it and None are not expected here and end as a
// failure.
ExitStatus runCommand(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err) {
    switch (invocation.command) {
        case Command::Check:
            return runCheck(session, invocation, out, err);
        case Command::Convert:
            return runConvert(session, invocation, out, err);
        case Command::Services:
            return runServices(session, invocation, out, err);
        case Command::SelectList:
            return runSelectList(session, invocation, out, err);
        case Command::Schema:
            return runSchema(session, invocation, out, err);
        case Command::Print:
            return runPrint(session, invocation, out, err);
        case Command::Version:
            return runVersion(session, invocation, out, err);
        case Command::None:
        case Command::Help:
            break;
    }
    return EXIT_STATUS_FAILURE;
}

// The log is appended to; a log file that is one of the call's inputs would
// change that input before it is read.
bool logFileIsInput(HostSession& session, const Invocation& invocation, const std::string& pluginPath,
                    std::string& error) {
    std::string logFile;
    // Without a configured log file there is nothing that could clash.
    if (session.environment().settings().getString(plugin2::standin::HOST_KEY_LOG_DATEI, logFile) !=
            plugin2::iface::SETTING_OK ||
        logFile.empty()) {
        return false;
    }
    // Used here only for its record of input files; no output is registered with it.
    OutputTargets inputs;
    // For these three commands the arguments are checked as input paths; the marker for the
    // standard stream names no file and is skipped.
    if (invocation.command == Command::Check || invocation.command == Command::Convert ||
        invocation.command == Command::Print) {
        for (const std::string& path : invocation.arguments) {
            if (path != STANDARD_STREAM) inputs.addInput(path);
        }
    }
    inputs.addInput(invocation.settingsFile);
    // The module counts as an input too, since appending log lines would damage the library about
    // to be loaded.
    inputs.addInput(pluginPath);
    std::string which;
    if (!inputs.isInput(logFile, which)) return false;
    error = "the log file " + logFile + " is not written: " + which;
    return true;
}

// The plug-in's progress reports as one line on a terminal, rewritten in
// place while the numbers change and cleared when the command is done; on
// anything else (a file, a pipe) nothing, so that no script sees them.
class ProgressLine {
public:
    // When not shown, no listener is registered, so `show` never runs and the destructor has no
    // line to clear.
    ProgressLine(HostSession& session, std::ostream& terminal, bool shown) : session_(session), terminal_(terminal) {
        if (!shown) return;
        // The listener captures `this`, so the object must stay in place while registered; that is
        // why copying is deleted and the destructor unregisters.
        session_.environment().setProgressListener(
            [this](const plugin2::standin::ProgressReport& report) { show(report); });
    }
    // The listener goes first, so no report can reach an object being destroyed. This also runs
    // when a command throws, so the line is cleared before the failure message is printed.
    ~ProgressLine() {
        session_.environment().setProgressListener(nullptr);
        if (written_) terminal_ << "\r\033[K" << std::flush;
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    void show(const plugin2::standin::ProgressReport& report) {
        // A total of zero would divide by zero below; such reports, and negative ones, are
        // dropped.
        if (report.total <= 0 || report.current < 0) return;
        // Multiplying before dividing keeps the whole percent: 3 of 8 gives 300 / 8 = 37. 100LL
        // makes the product 64 bits wide, and the cap holds when `current` exceeds `total`.
        const long long percent = std::min(100LL, 100LL * report.current / report.total);
        // The terminal is written only on a visible change: 371 and 379 of 1000 both give 37.
        // `written_` is needed because the first report could match the initial zeros.
        if (written_ && report.phase == phase_ && percent == percent_) return;
        phase_ = report.phase;
        percent_ = percent;
        written_ = true;
        // The carriage return goes back to the start of the line, and the escape sequence at the
        // end erases what a longer earlier text left behind.
        terminal_ << "\rkavo-host: " << phaseName(report.phase) << ' ' << percent << " %\033[K" << std::flush;
    }
    static const char* phaseName(int phase) {
        switch (phase) {
            case plugin2::iface::PROGRESS_PHASE_READ:
                return "reading";
            case plugin2::iface::PROGRESS_PHASE_WRITE_NDS:
                return "writing NDS";
            case plugin2::iface::PROGRESS_PHASE_BLOCKS:
                return "data blocks";
            default:
                return "working";
        }
    }

    HostSession& session_;
    std::ostream& terminal_;
    bool written_ = false;
    int phase_ = 0;
    long long percent_ = 0;
};

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Invocation invocation;
    std::string error;
    // A call without arguments is a wrong call: the help goes to `err` with a failure status,
    // while requested help goes to `out` with success.
    if (arguments.empty()) {
        err << helpText(Command::None);
        return EXIT_STATUS_FAILURE;
    }
    if (!parseCommandLine(arguments, invocation, error)) {
        err << "kavo-host: " << printable(error) << "\nTry \"kavo-host --help\".\n";
        return EXIT_STATUS_FAILURE;
    }
    if (invocation.command == Command::Help) {
        out << helpText(invocation.helpTopic);
        return EXIT_STATUS_SUCCESS;
    }

    // Lives until `run` returns, so the plug-in is closed before the caller does its final flush.
    HostSession session;
    if (!session.configure(invocation.settingsFile, invocation.settings, error)) {
        err << "kavo-host: " << printable(error) << '\n';
        return EXIT_STATUS_FAILURE;
    }
    for (const std::string& warning : session.settingWarnings())
        err << "kavo-host: warning: " << printable(warning) << '\n';
    const std::string pluginPath = invocation.pluginPath.empty() ? defaultPluginPath() : invocation.pluginPath;
    if (logFileIsInput(session, invocation, pluginPath, error)) {
        err << "kavo-host: " << printable(error) << '\n';
        return EXIT_STATUS_FAILURE;
    }
    ExitStatus status = EXIT_STATUS_FAILURE;
    if (!session.loadPlugin(pluginPath, error)) {
        err << "kavo-host: " << printable(error) << '\n';
    } else {
        // Both tests are needed: a caller that passes its own stream gets no progress even when
        // the process has a terminal. The object's scope ends with this block, so the line is
        // cleared before a message about the log is printed.
        ProgressLine progress(session, err, &err == &std::cerr && ::isatty(STDERR_FILENO) == 1);
        status = runCommand(session, invocation, out, err);
    }
    // A log that lost lines is a failed call, whatever the command found.
    const std::string lost = session.environment().logger().writeFailure();
    if (!lost.empty()) {
        err << "kavo-host: " << printable(lost) << '\n';
        status = EXIT_STATUS_FAILURE;
    }
    return status;
}

}  // namespace

// The outermost boundary: an exception from `run` becomes a message and a failure status instead
// of ending the process.
int runKavoHost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        int status = run(arguments, out, err);
        // Every report went to `out`; one that did not arrive (a full
        // device, a pipe whose reader left while SIGPIPE is ignored) fails
        // the call.
        errno = 0;
        out.flush();
        if (!out) {
            // Saved before anything is written to `err`, which could change errno. It may still be
            // 0, for instance when the stream had failed before the flush, and then no reason is
            // printed.
            const int code = errno;
            err << "kavo-host: standard output cannot be written";
            if (code != 0) err << ": " << std::strerror(code);
            err << '\n';
            status = EXIT_STATUS_FAILURE;
        }
        return status;
    } catch (const std::exception& e) {
        err << "kavo-host: unexpected failure: " << e.what() << '\n';
    } catch (...) {
        err << "kavo-host: unexpected failure\n";
    }
    return EXIT_STATUS_FAILURE;
}

}  // namespace kavo::cli

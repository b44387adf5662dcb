#include "KavoHost.h"

#include <exception>
#include <ostream>

#include "CommandLine.h"
#include "Commands.h"
#include "ExitStatus.h"
#include "HostSession.h"

namespace kavo::cli {

namespace {

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Invocation invocation;
    std::string error;
    if (!parseCommandLine(arguments, invocation, error)) {
        err << "kavo-host: " << error << "\nTry \"kavo-host --help\".\n";
        return EXIT_STATUS_FAILURE;
    }
    if (invocation.command == Command::Help) {
        out << helpText(invocation.helpTopic);
        return EXIT_STATUS_SUCCESS;
    }

    HostSession session;
    if (!session.configure(invocation.settingsFile, invocation.settings, error)) {
        err << "kavo-host: " << error << '\n';
        return EXIT_STATUS_FAILURE;
    }
    const std::string pluginPath = invocation.pluginPath.empty() ? defaultPluginPath() : invocation.pluginPath;
    if (!session.loadPlugin(pluginPath, error)) {
        err << "kavo-host: " << error << '\n';
        return EXIT_STATUS_FAILURE;
    }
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
        case Command::None:
        case Command::Help:
            break;
    }
    return EXIT_STATUS_FAILURE;
}

}  // namespace

int runKavoHost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        const int status = run(arguments, out, err);
        out.flush();
        return status;
    } catch (const std::exception& e) {
        err << "kavo-host: unexpected failure: " << e.what() << '\n';
    } catch (...) {
        err << "kavo-host: unexpected failure\n";
    }
    return EXIT_STATUS_FAILURE;
}

}  // namespace kavo::cli

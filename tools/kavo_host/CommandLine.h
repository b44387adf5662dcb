#pragma once
// The command line of kavo-host: which command to run, on which files or
// names, with which plug-in, data type, settings and request options.
//
//   kavo-host COMMAND [OPTIONS] [ARGUMENTS]
//
// Options may stand anywhere after the program name, as "--name value" or
// "--name=value"; "--" ends them. A file named "-" is standard input, an
// output named "-" (`-o -`) standard output; standard input is read once. Settings given by option override those of
// the settings file, in the order given. Parsing checks what can be checked
// without the plug-in (known command and options, whole numbers where a
// number is asked for, an output file only for one input) and otherwise
// passes texts on unchanged: the plug-in judges a test date itself.
// Nothing here throws but std::bad_alloc.

#include <string>
#include <utility>
#include <vector>

namespace kavo::cli {

enum class Command { None, Help, Version, Check, Convert, Services, SelectList, Schema, Print };

// How a declaration is read: by its content (a "Vordruck" as the first
// element of its data means NDS), or as the option says.
enum class InputFormat { Auto, Zws, Nds };

struct Invocation {
    Command command = Command::None;
    // `help COMMAND`, `COMMAND --help`: the command to explain (None: all).
    Command helpTopic = Command::None;
    // Files (check, convert, print), field ids (selectlist) or schema names (schema).
    std::vector<std::string> arguments;

    std::string pluginPath;  // empty: the default next to the executable
    std::string dataType = "GewSt_2018";

    std::string settingsFile;
    // Settings from options, applied after the file in this order.
    std::vector<std::pair<std::string, std::string>> settings;

    InputFormat format = InputFormat::Auto;
    bool testCase = false;
    bool signedTransmission = false;
    bool successData = false;
    std::string manufacturerId;
    std::string sendMode;
    // print: a draft (preview) print, and the time the declaration was sent
    // (YYYYMMDDhhmmss; empty: not sent).
    bool preview = false;
    std::string transmissionTime;

    // check: a line per file for scripts instead of the report, and the
    // envelope validated against the schema before it is read.
    bool summary = false;
    bool validate = false;

    std::string outputFile;  // "-": standard output (check and convert)
    std::string outputDirectory;
};

// The name that stands for standard input as a file and standard output as
// an output.
constexpr const char* STANDARD_STREAM = "-";

// Parses the arguments after the program name. False and a one-line `error`
// for a call that cannot run.
bool parseCommandLine(const std::vector<std::string>& arguments, Invocation& invocation, std::string& error);

const char* commandName(Command command);

// The overview of every command and option (topic None) or the explanation
// of one command.
std::string helpText(Command topic);

}  // namespace kavo::cli

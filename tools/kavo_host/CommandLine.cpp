/*
 * Turns the words of a command line into an Invocation or a single error message, and supplies the
 * help texts. Parsing takes two stages, because the command word may stand before, between or
 * after the options: readOptions first applies each option through its entry in one static table
 * and collects the remaining words, then parseCommandLine picks the command from the first of
 * those words. Only after that can checkCommandArguments test whether the options used belong to
 * the command and fit each other. A call for help leaves before this second test, so it is
 * answered even with options that are foreign to the command.
 */
#include "CommandLine.h"

#include <climits>
#include <functional>

#include "kavoapi/ISettings.h"
#include "kavoapi/SettingKeys.h"
#include "standin/HostEnvironment.h"
#include "standin/Settings.h"

namespace kavo::cli {

namespace {

namespace iface = kavo::plugin2::iface;
namespace standin = kavo::plugin2::standin;

// Which commands an option belongs to.
enum : unsigned {
    // One bit per command, so that the commands of a table entry can be joined with | and tested
    // with a single &. A new command needs its own bit here, a case in commandBit and a place in
    // the joined mask below if it is to accept the plug-in and settings options.
    FOR_CHECK = 1u << 0,
    FOR_CONVERT = 1u << 1,
    FOR_SERVICES = 1u << 2,
    FOR_SELECTLIST = 1u << 3,
    FOR_SCHEMA = 1u << 4,
    FOR_PRINT = 1u << 5,
    FOR_VERSION = 1u << 6,
    FOR_PLUGIN_COMMANDS =
        FOR_CHECK | FOR_CONVERT | FOR_SERVICES | FOR_SELECTLIST | FOR_SCHEMA | FOR_PRINT | FOR_VERSION,
};

// Maps a command to its bit in OptionSpec::commands. The switch has no default label, so a
// compiler that checks enum switches can report a command added without a case.
unsigned commandBit(Command command) {
    switch (command) {
        case Command::Check:
            return FOR_CHECK;
        case Command::Convert:
            return FOR_CONVERT;
        case Command::Services:
            return FOR_SERVICES;
        case Command::SelectList:
            return FOR_SELECTLIST;
        case Command::Schema:
            return FOR_SCHEMA;
        case Command::Print:
            return FOR_PRINT;
        case Command::Version:
            return FOR_VERSION;
        case Command::None:
        case Command::Help:
            break;
    }
    // Zero matches no mask, so for a command without a bit checkCommandArguments would refuse
    // every option.
    return 0;
}

// Finds the command by comparing the word with the texts of commandName, so the spelling is kept
// in one place. The match is exact and case-sensitive: "Check" gives None, which callers turn into
// an error.
Command commandByName(const std::string& name) {
    // Version is left out because its name is "--version", an option and not a word. After "--"
    // that text does arrive here as a plain word, and it is then reported as an unknown command.
    for (Command c : {Command::Help, Command::Check, Command::Convert, Command::Services, Command::SelectList,
                      Command::Schema, Command::Print}) {
        if (name == commandName(c)) return c;
    }
    return Command::None;
}

// A whole number as the host's settings read it.
bool isSettingInteger(const std::string& value, int& number) {
    // A throwaway store under a dummy key: the value goes through the same getInt that the host's
    // settings use, so option and settings share one rule for what counts as a number. `number` is
    // meaningful only when the result is true.
    standin::Settings scratch;
    scratch.set("n", value);
    return scratch.getInt("n", number) == iface::SETTING_OK;
}

using Handler = std::function<bool(Invocation&, const std::string&, std::string&)>;

// One row of the option table. `name` is the long name without its dashes, and a `shortName` of 0
// means there is none. `takesValue` decides whether readOptions may consume the following word,
// and `commands` is a mask of the bits above.
struct OptionSpec {
    const char* name;
    char shortName;
    bool takesValue;
    unsigned commands;
    // Runs while the command is still unknown, so it must not depend on Invocation::command. It
    // gets an empty value for an option that takes none, and must set the error text whenever it
    // returns false.
    Handler apply;
};

// Builds a handler that appends the value unchecked under `key`. The lambda keeps only the pointer
// and lives in a static table, so the key text must last as long as the program, as a string
// constant does.
Handler setting(const char* key) {
    return [key](Invocation& inv, const std::string& value, std::string&) {
        inv.settings.emplace_back(key, value);
        return true;
    };
}

// Builds a handler that accepts only whole numbers from `lowest` to `highest`, both ends included.
// Passing INT_MIN as `lowest` marks an option without a range of its own. The captures are copies
// because the handler outlives this call.
Handler integerSetting(const char* key, const char* option, int lowest, int highest) {
    return [=](Invocation& inv, const std::string& value, std::string& error) {
        int number = 0;
        // The order matters: the range is looked at only once the text has been read as a number.
        if (!isSettingInteger(value, number) || number < lowest || number > highest) {
            error = std::string("--") + option + " needs a whole number";
            // The range is named only where there is one. With limits 0 and 4 the value 7 gives
            // "needs a whole number from 0 to 4, not "7"", while without limits the middle part is
            // dropped.
            if (lowest != INT_MIN) error += " from " + std::to_string(lowest) + " to " + std::to_string(highest);
            error += ", not \"" + value + "\"";
            return false;
        }
        // The original text is stored and not the number, since settings are kept as strings.
        // Entries are appended, never replaced, so their order is that of the command line;
        // whoever applies them has to keep it for later options to win.
        inv.settings.emplace_back(key, value);
        return true;
    };
}

// Builds a handler for a switch. The pointer to member lets one function serve every bool field.
// It can only turn the field on, so repeating the option changes nothing.
Handler flag(bool Invocation::*member) {
    return [member](Invocation& inv, const std::string&, std::string&) {
        inv.*member = true;
        return true;
    };
}

// Builds a handler that copies the value into a string field as it stands, without a check. When
// the option is repeated, the last value replaces the earlier ones.
Handler text(std::string Invocation::*member) {
    return [member](Invocation& inv, const std::string& value, std::string&) {
        inv.*member = value;
        return true;
    };
}

// A real date and time of the Gregorian calendar written YYYYMMDDhhmmss.
bool isTransmissionTime(const std::string& value) {
    // The length and digit tests must come first: they guarantee that each substring below exists
    // and that stoi gets two or four digits, so it can neither throw nor overflow.
    if (value.size() != 14) return false;
    for (const char c : value) {
        if (c < '0' || c > '9') return false;
    }
    const auto number = [&](std::size_t from, std::size_t length) { return std::stoi(value.substr(from, length)); };
    const int year = number(0, 4);
    const int month = number(4, 2);
    const int day = number(6, 2);
    // The month must be known to lie in 1 to 12 before it indexes the table of days below. The
    // upper limit of the day depends on the month and is tested last.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    // Years divisible by 100 are leap years only when also divisible by 400: 2000 has 29 February,
    // 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // For 20180229120000 the year 2018 is no leap year, so February has 28 days and day 29 is
    // refused. Hour 24 and second 60 are refused as well, which leaves no room for leap seconds.
    return day <= days[month - 1] && number(8, 2) < 24 && number(10, 2) < 60 && number(12, 2) < 60;
}

// The single table behind parsing, the command check and the option names in error messages. The
// help texts are written by hand, so an option added or changed here has to be changed in helpText
// too.
const std::vector<OptionSpec>& optionSpecs() {
    // Built once on first use and const afterwards. The vector therefore never moves its elements,
    // and the pointers that findLong, findShort and ReadOptions::used hand around stay valid until
    // the program ends.
    static const std::vector<OptionSpec> specs = {
        {"plugin", 0, true, FOR_PLUGIN_COMMANDS, text(&Invocation::pluginPath)},
        {"data-type", 0, true, FOR_PLUGIN_COMMANDS, text(&Invocation::dataType)},
        {"settings", 0, true, FOR_PLUGIN_COMMANDS, text(&Invocation::settingsFile)},
        {"test-date", 0, true, FOR_PLUGIN_COMMANDS, setting(iface::settingkeys::TEST_DATUM)},
        {"max-errors", 0, true, FOR_PLUGIN_COMMANDS,
         integerSetting(iface::settingkeys::MAX_FEHLER, "max-errors", INT_MIN, INT_MAX)},
        {"max-hints", 0, true, FOR_PLUGIN_COMMANDS,
         integerSetting(iface::settingkeys::MAX_HINWEISE, "max-hints", INT_MIN, INT_MAX)},
        {"schema-version", 0, true, FOR_PLUGIN_COMMANDS,
         integerSetting(iface::settingkeys::SCHEMA_VERSION, "schema-version", INT_MIN, INT_MAX)},
        {"log-level", 0, true, FOR_PLUGIN_COMMANDS,
         integerSetting(standin::HOST_KEY_LOG_STUFE, "log-level", iface::LOG_TRACE, iface::LOG_ERROR)},
        {"log-file", 0, true, FOR_PLUGIN_COMMANDS, setting(standin::HOST_KEY_LOG_DATEI)},
        {"log-debug", 0, false, FOR_PLUGIN_COMMANDS,
         [](Invocation& inv, const std::string&, std::string&) {
             // A shorthand for --set with this key and the value true. It joins the same ordered
             // list, so a later --set of the key comes after it.
             inv.settings.emplace_back(iface::settingkeys::LOG_DEBUG, "true");
             return true;
         }},
        {"set", 0, true, FOR_PLUGIN_COMMANDS,
         [](Invocation& inv, const std::string& value, std::string& error) {
             // Splits at the first '=' only, so the value may hold more of them: "a=b=c" gives key
             // "a" and value "b=c". An empty value is accepted ("a="), an empty key is not ("=b").
             const std::string::size_type eq = value.find('=');
             if (eq == std::string::npos || eq == 0) {
                 error = "--set needs KEY=VALUE, not \"" + value + "\"";
                 return false;
             }
             inv.settings.emplace_back(value.substr(0, eq), value.substr(eq + 1));
             return true;
         }},
        {"format", 0, true, FOR_CHECK | FOR_CONVERT | FOR_PRINT,
         [](Invocation& inv, const std::string& value, std::string& error) {
             // The match is exact and in lower case, so "ZWS" is refused. Naming "auto" explicitly
             // also undoes an earlier --format in the same call.
             if (value == "auto") {
                 inv.format = InputFormat::Auto;
             } else if (value == "zws") {
                 inv.format = InputFormat::Zws;
             } else if (value == "nds") {
                 inv.format = InputFormat::Nds;
             } else {
                 error = "--format takes auto, zws or nds, not \"" + value + "\"";
                 return false;
             }
             return true;
         }},
        {"test-case", 0, false, FOR_CHECK | FOR_PRINT, flag(&Invocation::testCase)},
        {"signed", 0, false, FOR_CHECK | FOR_PRINT, flag(&Invocation::signedTransmission)},
        {"success-data", 0, false, FOR_CHECK, flag(&Invocation::successData)},
        {"manufacturer", 0, true, FOR_CHECK | FOR_PRINT, text(&Invocation::manufacturerId)},
        {"send-mode", 0, true, FOR_CHECK | FOR_PRINT, text(&Invocation::sendMode)},
        {"preview", 0, false, FOR_PRINT, flag(&Invocation::preview)},
        {"transmitted", 0, true, FOR_PRINT,
         [](Invocation& inv, const std::string& value, std::string& error) {
             // Checked here so that a wrong time is reported as a usage error before any file is
             // touched. The text itself is kept, in the same 14-digit form.
             if (!isTransmissionTime(value)) {
                 error = "--transmitted takes a date and time YYYYMMDDhhmmss, not \"" + value + "\"";
                 return false;
             }
             inv.transmissionTime = value;
             return true;
         }},
        {"summary", 0, false, FOR_CHECK, flag(&Invocation::summary)},
        {"validate", 0, false, FOR_CHECK, flag(&Invocation::validate)},
        {"output", 'o', true, FOR_CHECK | FOR_CONVERT | FOR_SCHEMA | FOR_PRINT,
         [](Invocation& inv, const std::string& value, std::string& error) {
             // An empty name would silently mean "no --output".
             if (value.empty()) {
                 error = "--output needs a file name";
                 return false;
             }
             inv.outputFile = value;
             return true;
         }},
        {"output-dir", 0, true, FOR_CHECK | FOR_CONVERT | FOR_SCHEMA | FOR_PRINT, text(&Invocation::outputDirectory)},
    };
    return specs;
}

// Expects the name without dashes and without "=value". Names must match in full; abbreviations
// such as "out" for "output" find nothing.
const OptionSpec* findLong(const std::string& name) {
    for (const OptionSpec& option : optionSpecs()) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

const OptionSpec* findShort(char name) {
    for (const OptionSpec& option : optionSpecs()) {
        // Entries without a short name hold 0, so the first test keeps a zero character in the
        // argument from matching one of them.
        if (option.shortName != 0 && option.shortName == name) return &option;
    }
    return nullptr;
}

}  // namespace

// The word the user types for a command, and also the name shown in error messages. commandByName
// searches these texts, so a change here changes what the program accepts. Version yields
// "--version" so that messages read as typed, and None yields an empty string and not null.
const char* commandName(Command command) {
    switch (command) {
        case Command::Help:
            return "help";
        case Command::Check:
            return "check";
        case Command::Convert:
            return "convert";
        case Command::Services:
            return "services";
        case Command::SelectList:
            return "selectlist";
        case Command::Schema:
            return "schema";
        case Command::Print:
            return "print";
        case Command::Version:
            return "--version";
        case Command::None:
            break;
    }
    return "";
}

namespace {

// What the options part of a command line gave: the words that are no
// option, in order, and each option as it was used.
struct ReadOptions {
    // The two calls that need no command word are only noted while reading, because their effect
    // depends on whether a command is found as well.
    bool wantsHelp = false;
    bool wantsVersion = false;
    // The first entry is the command and the rest are its arguments; parseCommandLine makes that
    // split.
    std::vector<std::string> positional;
    // Points into the static option table and owns nothing. It is kept because the command may
    // come after its options, as in "--summary check a.xml", so whether an option belongs to it
    // can be tested only at the end.
    std::vector<const OptionSpec*> used;
};

// The option named by `arg` ("--name", "--name=value" or "-x"), with the
// value given inline; null, with `error` set, for one that does not exist.
const OptionSpec* optionOf(const std::string& arg, std::string& shown, std::string& value, bool& hasValue,
                           std::string& error) {
    const OptionSpec* option = nullptr;
    hasValue = false;
    // Reading arg[1] needs an argument of at least two characters that starts with '-';
    // readOptions passes on no other.
    if (arg[1] == '-') {
        std::string name = arg.substr(2);
        const std::string::size_type eq = name.find('=');
        if (eq != std::string::npos) {
            // The value has to be copied out before erase cuts the name. The first '=' separates
            // them, so "--set=a=b" gives name "set" and value "a=b", which the handler of --set
            // then splits again. "--name=" counts as a value that is given and empty.
            value = name.substr(eq + 1);
            name.erase(eq);
            hasValue = true;
        }
        option = findLong(name);
        shown = "--" + name;
    } else if (arg.size() == 2) {
        option = findShort(arg[1]);
        shown = arg;
    }
    // `shown` is still empty for a short form that is too long, and the whole argument is named
    // instead. For a long option only the name appears, without its value.
    if (option == nullptr) error = "unknown option " + (shown.empty() ? arg : shown);
    return option;
}

// Applies every option to `invocation` and collects the other words.
bool readOptions(const std::vector<std::string>& arguments, Invocation& invocation, ReadOptions& read,
                 std::string& error) {
    // Set by "--" and never reset: after it every word is positional, so a file whose name starts
    // with '-' can still be given.
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // A lone "-" has one character and so counts as a word, which is how standard input gets
        // through as a file name. An empty argument is kept as a word too, and its first character
        // is never read.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            read.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help and version are taken out before the table lookup and are not in the table. Reading
        // goes on after them, so an unknown option or a bad value elsewhere in the call is still
        // an error even when help was asked for.
        if (arg == "--help" || arg == "-h") {
            read.wantsHelp = true;
            continue;
        }
        if (arg == "--version") {
            read.wantsVersion = true;
            continue;
        }
        std::string shown;
        std::string value;
        bool hasValue = false;
        const OptionSpec* option = optionOf(arg, shown, value, hasValue, error);
        if (option == nullptr) return false;
        // An inline value wins; otherwise the next word is taken whatever it looks like. This
        // makes "-o -" work, but it also means that "--plugin --help" uses "--help" as the path
        // and does not ask for help.
        if (option->takesValue && !hasValue) {
            if (i + 1 >= arguments.size()) {
                error = shown + " needs a value";
                return false;
            }
            // The increment skips the consumed word, so the loop does not read it a second time as
            // a file or an option.
            value = arguments[++i];
        } else if (!option->takesValue && hasValue) {
            error = shown + " takes no value";
            return false;
        }
        // Applied at once and in order, which is what makes a later use of an option follow or
        // replace an earlier one. The handler has set `error` when it fails.
        if (!option->apply(invocation, value, error)) return false;
        read.used.push_back(option);
    }
    return true;
}

// A call for help: "help [COMMAND]", "COMMAND --help", or nothing at all.
bool readHelp(Invocation& invocation, std::string& error) {
    // The topic is taken from the command before that is overwritten below. For "check --help" it
    // is Check; for plain "help" it stays None, which selects the general text.
    Command topic = invocation.command == Command::Help ? Command::None : invocation.command;
    if (invocation.command == Command::Help && !invocation.arguments.empty()) {
        topic = commandByName(invocation.arguments.front());
        // "help help", an unknown name and more than one name are all refused with the same
        // message. For "COMMAND --help" this test is skipped, and any files named in the call are
        // simply dropped.
        if (topic == Command::None || topic == Command::Help || invocation.arguments.size() > 1) {
            error = "help takes one command name: check, convert, print, services, selectlist or schema";
            return false;
        }
    }
    // Both ways of asking end in the same state: command Help, the topic beside it and no
    // arguments, so the caller needs no special case for "COMMAND --help".
    invocation.command = Command::Help;
    invocation.helpTopic = topic;
    invocation.arguments.clear();
    return true;
}

// Whether the options and arguments fit the command.
bool checkCommandArguments(const ReadOptions& read, const Invocation& invocation, std::string& error) {
    const unsigned bit = commandBit(invocation.command);
    for (const OptionSpec* option : read.used) {
        // The message uses the long name even when the short one was typed: "services -o x"
        // reports that --output is not an option of services.
        if ((option->commands & bit) == 0) {
            error = std::string("--") + option->name + " is not an option of " + commandName(invocation.command);
            return false;
        }
    }
    const bool readsFiles = invocation.command == Command::Check || invocation.command == Command::Convert ||
                            invocation.command == Command::Print;
    switch (invocation.command) {
        case Command::Check:
        case Command::Convert:
        case Command::Print:
            if (invocation.arguments.empty()) {
                error = std::string(commandName(invocation.command)) + " needs at least one declaration file";
                return false;
            }
            break;
        case Command::Services:
            if (!invocation.arguments.empty()) {
                error = "services takes no arguments";
                return false;
            }
            break;
        // selectlist and schema accept any number of names, including none, and --version cannot
        // have arguments because parseCommandLine refuses a command word beside it.
        default:
            break;
    }
    // An empty outputFile stands for "not given", which is why the handler of --output refuses an
    // empty name.
    if (!invocation.outputFile.empty()) {
        if (!invocation.outputDirectory.empty()) {
            error = "--output and --output-dir exclude each other";
            return false;
        }
        // No arguments at all pass this test, so "schema -o FILE" without a name is allowed and
        // means the one root schema.
        if (invocation.arguments.size() > 1) {
            error = "--output names one file; use --output-dir for several";
            return false;
        }
    }
    const bool toStandardOutput = invocation.outputFile == STANDARD_STREAM;
    // Of the commands that accept --output, this refuses schema and print. Without it "-" would
    // reach them as if it were the name of a file.
    if (toStandardOutput && invocation.command != Command::Check && invocation.command != Command::Convert) {
        error = std::string(commandName(invocation.command)) + " writes files only; -o - is for check and convert";
        return false;
    }
    // Both claim standard output, one for its line per file and the other for the bare result
    // document, and a script could not tell them apart.
    if (toStandardOutput && invocation.summary) {
        error = "--summary and -o - exclude each other";
        return false;
    }
    // Only these commands take "-" as standard input. For selectlist and schema it is an ordinary
    // name and is not counted.
    if (readsFiles) {
        int fromStandardInput = 0;
        for (const std::string& path : invocation.arguments) fromStandardInput += path == STANDARD_STREAM ? 1 : 0;
        if (fromStandardInput > 1) {
            error = "standard input (\"-\") can be read only once";
            return false;
        }
        // Names in the output folder are derived from the name of the input file, and standard
        // input has none.
        if (fromStandardInput > 0 && !invocation.outputDirectory.empty()) {
            error = "--output-dir cannot name the output of standard input (\"-\"); use -o";
            return false;
        }
        // Print would otherwise derive the PDF name from the input as well. Together with the
        // tests above, "-" is accepted by print only as the sole file and with -o: a second file
        // is refused beside -o, and a missing -o is refused here.
        if (fromStandardInput > 0 && invocation.command == Command::Print && invocation.outputFile.empty()) {
            error = "print of standard input (\"-\") needs -o PDF";
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns true with a complete invocation, or false with `error` set. After a failure the
// invocation may be partly filled and must not be used. `error` is not cleared on success, so the
// return value decides and not the text.
bool parseCommandLine(const std::vector<std::string>& arguments, Invocation& invocation, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse into the same object survives.
    // This matters for the settings, which the handlers only append to.
    invocation = Invocation();
    ReadOptions read;
    if (!readOptions(arguments, invocation, read, error)) return false;

    if (read.positional.empty()) {
        // Help is tested before version, so "--help --version" shows the help text.
        if (read.wantsHelp) {
            invocation.command = Command::Help;
            return true;
        }
        if (read.wantsVersion) {
            invocation.command = Command::Version;
            // Version goes through the normal check because it loads the plug-in settings too:
            // "--version --plugin PATH" is accepted, "--version -o x" is not.
            return checkCommandArguments(read, invocation, error);
        }
        error = "no command given";
        return false;
    }
    // Comes before the command is looked up and before help, so "check --version --help" is an
    // error as well.
    if (read.wantsVersion) {
        error = "--version takes no command";
        return false;
    }
    invocation.command = commandByName(read.positional.front());
    if (invocation.command == Command::None) {
        error = "unknown command \"" + read.positional.front() + "\"";
        return false;
    }
    // positional is not empty here, so begin() + 1 is valid; for a command without arguments it
    // equals end() and the list becomes empty.
    invocation.arguments.assign(read.positional.begin() + 1, read.positional.end());
    // Help has to leave before checkCommandArguments, which would otherwise reject "check --help"
    // for its missing file.
    if (invocation.command == Command::Help || read.wantsHelp) return readHelp(invocation, error);
    return checkCommandArguments(read, invocation, error);
}

// Returns the text for one command, or the general text for a topic that has none of its own. It
// only builds the string; printing it and choosing the stream is up to the caller.
std::string helpText(Command topic) {
    switch (topic) {
        case Command::Check:
            // Raw string literals are printed exactly as they stand, including line breaks and
            // indentation, so the column layout is part of the output. A closing parenthesis
            // directly followed by a double quote ends the literal and must not occur inside the
            // text.
            return R"(Usage: kavo-host check [OPTIONS] FILE...

Reads each declaration file (a transfer envelope holding ZWS or NDS data) into
a request with the data-processing service of the data type, runs the
processing pipeline and prints, for each file:

  ==> FILE <==
  Read as ZWS: <result code of the read>
  <the result document KavoBearbeiteVorgang>
  Findings:                       (when the document holds errors or hints)
    1. error <number> (rule <rule name>)
       <form> #<instance>, line <form line>: "<field label>" (field <field
       number>, row <row>)
       <the message, field references replaced by the field's label>
  Receiver: <kind> <value>        (when the plug-in set one)
  Free text: <text>               (when the plug-in returned one)
  Result code: <result code of the processing run>

A file that cannot be read, or whose read is refused, gets no result document.
The data kind of the request is the "datenArt" answer of the data type's
processing-information service. FILE "-" is standard input.

For scripts:
  -o -                    standard output carries only the result document
                          of the one FILE (for "| xmllint -"); failures go
                          to standard error, the result is the exit status
  --summary               instead of the report, one line per file: FILE,
                          result code of the read, result code of the run,
                          number of errors, number of hints, separated by
                          tabs ("-" for what the file did not get to; a
                          declaration --validate refuses has its number of
                          violations as errors); failures go to standard
                          error
  -o, --output FILE       write the result document of the one FILE there
  --output-dir DIR        write each result document to DIR/<name of FILE
                          without .xml>.result.xml
                          (missing folders are made; files are written as
                          by "kavo-host help convert"; the report says
                          "Written: FILE" in place of the document)

Options:
  --validate              validate each declaration against the schema of
                          the envelope (the plug-in's root schema with the
                          host's base schemas) before it is read: "Schema:
                          valid", or a "Schema: line L, column C: ..." line
                          per violation and exit status 1, the declaration
                          then not read; NDS declarations are not judged by
                          the root schema, which is that of the ZWS form
  --format auto|zws|nds   how to read the files (auto: NDS when the first
                          element of the declaration's data is a Vordruck,
                          ZWS otherwise)
  --test-case             the request is a test case (needed for --test-date)
  --signed                the declaration is sent authenticated
  --manufacturer ID       the manufacturer id of the request
  --send-mode MODE        the sending mode of the request, e.g. send-NoSig
  --success-data          a finding-free result document carries the
                          Telenummer and the Ordnungsbegriff
and the plug-in and settings options of "kavo-host --help".

Exit status: 0 success, 1 errors found, 2 hints only, 3 failure; with several
files the worst of them (failure, then errors, then hints).
)";
        case Command::Convert:
            return R"(Usage: kavo-host convert [OPTIONS] FILE...

Reads each declaration file (ZWS or NDS) with the data-processing service and
writes it back as NDS XML. Without -o or --output-dir the NDS text is printed
under a "==> FILE <==" line, followed by the result code; with -o - standard
output carries only the NDS text of the one FILE and failures go to standard
error. FILE "-" is standard input.

The NDS text is the form that goes onward to the receiver: its
Jahressteuererklaerung has version "1" and it carries no Rueckuebermittlung.
A converted file checked again with "kavo-host check" therefore gets error
10432, as the check of an incoming declaration asks for version "2".

Options:
  --format auto|zws|nds   how to read the files (see "kavo-host help check")
  -o, --output FILE       write the NDS text of the one FILE there
  --output-dir DIR        write each NDS text to DIR/<name of FILE without
                          .xml>.nds.xml
and the plug-in and settings options of "kavo-host --help".

Files are written whole or not at all (through a temporary file beside the
target); missing folders of a target are made. A target that exists and is no regular file, one of the call's
inputs (a declaration, the settings file, the plug-in, the log file) or a
file the call has written already is not written ("Cannot write: ...").

Exit status: 0 when every file was converted, 3 otherwise.
)";
        case Command::Print:
            return R"(Usage: kavo-host print [OPTIONS] FILE...

Checks each declaration file as the host does before it prints (the
processing pipeline of "kavo-host check", with the request marked for PDF
output) and, when the check found no errors, prints it with the plug-in's
print operation and the host's PDF engine: one PDF per data block. For each
file:

  ==> FILE <==
  Read as ZWS: <result code of the read>
  Check: <result code of the processing run>
  Written: <PDF>                  (for each data block printed)
  Result code: <result code of the print>

The PDF goes to -o FILE, to DIR/<name of FILE without .xml>.pdf with
--output-dir, or to <name of FILE without .xml>.pdf in the current directory.
With several data blocks in one file each block gets its own PDF: every "%t"
of the name is replaced by the block's Nutzdatenticket, or "_" and the ticket
go before ".pdf". Missing folders of the PDF's name are made. The print
template is the plug-in's own unless the setting druck.vorlage names another
one (as XML text or as a file). A data type whose processing information
does not answer allowPrinting = true (GewStDueQPX_2018) is not printed.

The PDF engine is a module of its own, libkavoprint2_pdfengine.so, that only
print loads: from the private folder lib/<multiarch>/kavo-gewst2018/ beside
this program's bin/ when installed, else from ../host/print2/ of the
directory of this program. When it cannot be loaded, no file is read: a line
says why and the exit status is 3.

Options:
  -o, --output PDF        the PDF of the one FILE
  --output-dir DIR        the PDFs of all files go to DIR
  --preview               a draft print ("*** Entwurf ***" on every page)
  --signed                the declaration is sent authenticated
  --transmitted TIME      the declaration was sent at TIME (YYYYMMDDhhmmss)
  --test-case             the request is a test case
  --manufacturer ID       the manufacturer id of the request
  --send-mode MODE        the sending mode of the request, e.g. send-NoSig
  --format auto|zws|nds   how to read the files (see "kavo-host help check")
and the plug-in and settings options of "kavo-host --help".

A PDF name that exists and is no regular file, that the file system cannot
take, that names one of the call's inputs or a PDF the call has written
already is refused before the file is read: "Cannot write: ..." and result
code 610501004.

Exit status: 0 when every PDF was written, 1 when the check found errors
(nothing is printed), 3 for any other failure; with several files the worst.
)";
        case Command::Services:
            return R"(Usage: kavo-host services [OPTIONS]

Shows what the plug-in told the host when it was initialised: its versions,
the plug-in types of kavo_plugin_get_types, and every service registration
(service type, data type, getter export) with its property map, in the order
of registration. Then, for each data type with a processing-information
service, the properties that service answers.

Options: the plug-in and settings options of "kavo-host --help".
Exit status: 0, or 3 when the plug-in cannot be loaded.
)";
        case Command::SelectList:
            return R"(Usage: kavo-host selectlist [OPTIONS] [FIELD...]

Prints the select-list document KavoGetAuswahlListen of the select-list
service: the value list of each FIELD (a field id such as a Kennzahl), or the
lists of all open enumeration fields when no FIELD is given, each followed by
the result code.

Options: the plug-in and settings options of "kavo-host --help".
Exit status: 0 when every list was found, 3 otherwise.
)";
        case Command::Schema:
            return R"(Usage: kavo-host schema [OPTIONS] [NAME...]

Writes schema files of the transfer envelope that the schema-resolver service
carries: each named file, or the root schema of the configured schema version
when no NAME is given. The files are inflated and written under their own
names into the current directory (or DIR). The root schema comes with every
file it includes, where it names them, so that the set compiles as written:
the plug-in's files in a folder named after the data type (GewSt_2018/), the
base schemas the host carries (transfer header, data-block header) in
basis/ beside it. With -o only the one file is written.

Options:
  -o, --output FILE       write the one schema file there
  --output-dir DIR        write the files into DIR
and the plug-in and settings options of "kavo-host --help".

Targets are judged and written as by "kavo-host help convert".

Exit status: 0 when every file was written, 3 otherwise.
)";
        // These topics leave the switch and get the general text below, which is also where
        // --version is described.
        case Command::None:
        case Command::Help:
        case Command::Version:
            break;
    }
    // The other texts refer to "kavo-host --help" for the plug-in and settings options, so those
    // are explained only here and have to stay complete.
    return R"(Usage: kavo-host COMMAND [OPTIONS] [ARGUMENTS]

Loads the GewSt 2018 plug-in module the way the host library does (dlopen,
kavo_plugin2_initialize with a registry, then the registered getter exports)
and runs one of its services in the stand-in host.

Commands:
  check FILE...          read and process each declaration; print its result
                         document and result code
  convert FILE...        read each declaration and write it back as NDS XML
  print FILE...          check each declaration and print it as PDF, one
                         file per data block (-o PDF, --preview, --signed)
  services               show the versions, the registered services with
                         their property maps, and the processing information
  selectlist [FIELD...]  print the select list of each field, or of all fields
  schema [NAME...]       write schema files (the root schema without NAME)
  help [COMMAND]         explain a command ("kavo-host COMMAND --help" too)
  --version              the versions of kavo-host and of the plug-in module

A declaration FILE "-" is standard input; "-o -" (check, convert) is
standard output. Without arguments this text goes to standard error and the
exit status is 3.

Plug-in options:
  --plugin PATH          the plug-in module (default:
                         libkavoplugin_gewst2018.so in the private folder
                         lib/<multiarch>/kavo-gewst2018/ beside this
                         program's bin/ when installed, else ../comp/ from
                         the directory of this program)
  --data-type NAME       GewSt_2018 (default) or GewStDueQPX_2018

Settings, read by the plug-in and the host through the host's settings:
  --settings FILE        a settings file of "key = value" lines ('#' or ';'
                         starts a comment; a regular file of at most 1 MiB;
                         a value that should be a number and is none is
                         warned of and not used), for example
                           test.datum = 20190315120000
                           ergebnis.maxFehler = 5
                           host.log.stufe = 1
  --test-date DATE       test.datum: reference time of a test case,
                         YYYYMMDDhh[mm[ss]] (only with check --test-case)
  --max-errors N         ergebnis.maxFehler: most errors in a result document
  --max-hints N          ergebnis.maxHinweise: most hints in a result document
                         (negative: 20, the plug-in's default)
  --schema-version N     schema.version: version of the envelope schema
                         (default 11)
  --log-level N          host.log.stufe: lowest level logged, 0 trace, 1 info,
                         2 notice, 3 warning, 4 error (default 3)
  --log-file FILE        host.log.datei: append log lines to FILE instead of
                         standard error
  --log-debug            log.debug: debug lines of the rule engine
  --set KEY=VALUE        any other setting, e.g.
                         --set rueckuebermittlung.herstellerPK=200
Options override the settings file; later options override earlier ones.

Exit status: 0 success, 1 errors found, 2 hints only, 3 failure (a refused
input, a service that failed, a wrong call). With several files: the worst.
)";
}

}  // namespace kavo::cli

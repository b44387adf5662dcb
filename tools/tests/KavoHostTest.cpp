// kavo-host run as a program over the loader tests' plug-in module, whose
// services answer in a fixed way: the command line, the settings, the
// reports of several files, the exit statuses and the failures of a plug-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRun.h"

namespace {

// Runs the built kavo-host as a child process and compares its exit status, standard output and
// standard error with fixed texts. Calls on a declaration mostly go through withTestPlugin, which
// adds the plug-in and the data type, and runProgram returns what the process left behind as a
// HostRun. Output files and logs land in a ScratchDir and are read back afterwards. Many texts are
// compared whole, so a changed message or blank line in the host shows up here as a failed
// comparison.
const std::string HOST = KAVO_HOST_EXE;
const std::string TEST_PLUGIN = KAVO_TEST_PLUGIN;
const std::string DATA = KAVO_TOOLS_TEST_DATA_DIR;

// Takes the arguments by value and appends the options at the end, so the command stays in front
// and the caller's list is untouched.
std::vector<std::string> withTestPlugin(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--plugin", TEST_PLUGIN, "--data-type", "Test_2018"});
    return arguments;
}

TEST(KavoHostTest, ChecksEveryFileAndEndsWithTheWorstStatus) {
    const std::string zws = DATA + "/gewst2018_zws_sauber.xml";
    const std::string nds = DATA + "/gewst2018_nds_sauber.xml";
    const std::string missing = DATA + "/keine.xml";
    // The test plug-in's process answers "<data kind>:<schema.version>" and
    // hands back the host's text of 10421 and the receiver kind "L".
    const std::string report = "==> " + zws +
                               " <==\n"
                               "Read as ZWS: 0\n"
                               "Test:11\n"
                               "Receiver: L\n"
                               "Free text: Die Versionsnummer des Datensatzes fehlt.\n"
                               "Result code: 0\n";
    // Two files in one call, one of each form: the reports follow in the order of the arguments,
    // with an empty line between them, and the status stays 0.
    HostRun ok = runProgram(HOST, withTestPlugin({"check", zws, nds}));
    EXPECT_EQ(0, ok.exitStatus) << ok.err;
    EXPECT_EQ(report + "\n==> " + nds +
                  " <==\n"
                  "Read as NDS: 0\n"
                  "Test:11\n"
                  "Receiver: L\n"
                  "Free text: Die Versionsnummer des Datensatzes fehlt.\n"
                  "Result code: 0\n",
              ok.out);
    // The test plug-in logs its reads at level 2, below the default level 3.
    EXPECT_EQ("", ok.err);

    // The missing file stands first. Its failure must not stop the run, since the report of the
    // second file follows unchanged, and the status 3 must survive the later 0.
    HostRun failed = runProgram(HOST, withTestPlugin({"check", missing, zws}));
    EXPECT_EQ(3, failed.exitStatus);
    // A file that cannot be read gets its header and the reason, but no line with a result code.
    EXPECT_EQ("==> " + missing + " <==\nCannot read the file: No such file or directory\n\n" + report, failed.out);
}

TEST(KavoHostTest, FormatOptionOverridesTheContent) {
    // The first test sees this same sample read as ZWS by its content, so the NDS line can come
    // only from the option.
    HostRun run = runProgram(HOST, withTestPlugin({"check", "--format", "nds", DATA + "/gewst2018_zws_sauber.xml"}));
    EXPECT_EQ(0, run.exitStatus) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("\nRead as NDS: 0\n")) << run.out;
}

TEST(KavoHostTest, SettingsComeFromTheFileAndOptionsOverrideIt) {
    ScratchDir scratch;
    const std::string file = DATA + "/gewst2018_zws_sauber.xml";
    // The options stand before the file, and document is the schema version the plug-in must echo.
    // The settings file sets 7 and loses to an option on either side of it. Between --set
    // schema.version and --schema-version the later one wins: 12 then 13 gives 13, 13 then 12
    // gives 12.
    struct Case {
        std::vector<std::string> options;
        std::string document;
    } cases[] = {
        {{}, "Test:11"},
        {{"--settings", DATA + "/schema7.settings"}, "Test:7"},
        {{"--schema-version", "9"}, "Test:9"},
        {{"--settings", DATA + "/schema7.settings", "--schema-version", "9"}, "Test:9"},
        {{"--schema-version", "9", "--settings", DATA + "/schema7.settings"}, "Test:9"},
        {{"--set", "schema.version=12", "--schema-version", "13"}, "Test:13"},
        {{"--schema-version=13", "--set", "schema.version=12"}, "Test:12"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        // Puts the command ahead of the case's options; the file then goes behind them, and
        // withTestPlugin adds its own options last.
        args.insert(args.begin(), "check");
        args.push_back(file);
        SCOPED_TRACE(testing::PrintToString(args));
        HostRun run = runProgram(HOST, withTestPlugin(args));
        EXPECT_EQ(0, run.exitStatus) << run.err;
        // Both line breaks are part of the search text, so Test:7 cannot be found inside a longer
        // line such as Test:75, and the answer must directly follow the reading line.
        EXPECT_NE(std::string::npos, run.out.find("\nRead as ZWS: 0\n" + c.document + "\n")) << run.out;
    }
}

TEST(KavoHostTest, LogLinesGoToTheLogFileFromTheirLevelOn) {
    ScratchDir scratch;
    const std::string zws = DATA + "/gewst2018_zws_sauber.xml";
    const std::string log = scratch.file("kavo.log");
    // The same file is given twice: the log must hold a line for both reads, so the second read
    // must not replace the line of the first.
    HostRun run = runProgram(HOST, withTestPlugin({"check", "--log-file", log, "--log-level", "2", zws, zws}));
    EXPECT_EQ(0, run.exitStatus) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_EQ("[2] readZws 5253\n[2] readZws 5253\n", readWholeFile(log));

    // host.log.stufe 4 of the settings file keeps the level-2 lines out;
    // the option --log-level 0 then lets them onto standard error.
    HostRun quiet = runProgram(HOST, withTestPlugin({"check", "--settings", DATA + "/schema7.settings", zws}));
    EXPECT_EQ("", quiet.err);
    HostRun loud =
        runProgram(HOST, withTestPlugin({"check", "--settings", DATA + "/schema7.settings", "--log-level", "0", zws}));
    EXPECT_EQ("[2] readZws 5253\n", loud.err);
}

TEST(KavoHostTest, ConvertPrintsOrWritesTheNdsText) {
    ScratchDir scratch;
    const std::string zws = DATA + "/gewst2018_zws_sauber.xml";
    // Without a target the converted text stands inside the report, between the reading line and
    // the result code.
    HostRun printed = runProgram(HOST, withTestPlugin({"convert", zws}));
    EXPECT_EQ(0, printed.exitStatus) << printed.err;
    EXPECT_EQ("==> " + zws + " <==\nRead as ZWS: 0\n<Nutzdatenblock/>\nResult code: 0\n", printed.out);

    // With --output-dir the host forms the name itself: gewst2018_zws_sauber.xml loses its .xml
    // and gets .nds.xml.
    HostRun toDir = runProgram(HOST, withTestPlugin({"convert", "--output-dir", scratch.path(), zws}));
    EXPECT_EQ(0, toDir.exitStatus) << toDir.err;
    const std::string target = scratch.file("gewst2018_zws_sauber.nds.xml");
    EXPECT_EQ("==> " + zws + " <==\nRead as ZWS: 0\nWritten: " + target + "\nResult code: 0\n", toDir.out);
    EXPECT_EQ("<Nutzdatenblock/>", readWholeFile(target));

    const std::string named = scratch.file("eigen.xml");
    HostRun toFile = runProgram(HOST, withTestPlugin({"convert", "-o", named, zws}));
    EXPECT_EQ(0, toFile.exitStatus) << toFile.err;
    EXPECT_EQ("<Nutzdatenblock/>", readWholeFile(named));

    HostRun unwritable = runProgram(HOST, withTestPlugin({"convert", "-o", scratch.file("fehlt/x.xml"), zws}));
    EXPECT_EQ(3, unwritable.exitStatus);
    // Refused before anything is read: no temporary can be made there.
    EXPECT_EQ("==> " + zws + " <==\nCannot write: " + scratch.file("fehlt/x.xml") +
                  " kann nicht geschrieben werden: No such file or directory\n",
              unwritable.out);
}

TEST(KavoHostTest, ServicesShowsRegistrationsAndProcessingInformation) {
    HostRun run = runProgram(HOST, {"services", "--plugin", TEST_PLUGIN});
    // The getter of Wirft_2018 throws: the one service that cannot be asked
    // makes the call a failure.
    EXPECT_EQ(3, run.exitStatus);
    // The exception becomes a text in the report instead of ending the program early: the
    // registrations and the information of Test_2018 are still printed in full. The sections at
    // the end belong to the type 4 registrations, which Null_2018 lacks.
    EXPECT_EQ("Plug-in module: " + TEST_PLUGIN +
                  "\n"
                  "Versions: product \"1, 0, 0, 0\", file \"2020, 1, 1, 0\", host interface \"32.0.0.0\"\n"
                  "Plug-in types: 2\n"
                  "Registered services:\n"
                  "  1. processing information (type 4) for Test_2018: test_get_info\n"
                  "       Datenart = 99\n"
                  "  2. data processing (type 2) for Test_2018: test_get_dataprocessing\n"
                  "       Datenart = 99\n"
                  "       Druckvorlage-Information = test.xml*1.0\n"
                  "  3. select list (type 1) for Test_2018: test_get_missing\n"
                  "  4. data processing (type 2) for Null_2018: test_get_null\n"
                  "  5. processing information (type 4) for Wirft_2018: test_get_throwing\n"
                  "Processing information of Test_2018:\n"
                  "  datenArt = Test\n"
                  "Processing information of Wirft_2018:\n"
                  "  not available: Der Getter fuer den Dienst der Art 4 fuer Wirft_2018 hat eine Ausnahme "
                  "geworfen\n",
              run.out);
}

TEST(KavoHostTest, FailuresOfThePluginAndOfTheCall) {
    const std::string zws = DATA + "/gewst2018_zws_sauber.xml";
    // These calls fail as a whole, before a report starts, so the message goes to standard error
    // under the program's name. For selectlist, Test_2018 has a registered getter that the module
    // does not export. Null_2018 has no type 4 service, which stops check, and a type 2 getter
    // that yields no service, which stops convert.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"services", "--plugin", "/nicht/da.so"},
         "kavo-host: Plug-in /nicht/da.so kann nicht geladen werden: /nicht/da.so: cannot open shared object file: "
         "No such file or directory\n"},
        {withTestPlugin({"selectlist"}), "kavo-host: Das Plug-in exportiert test_get_missing nicht\n"},
        {withTestPlugin({"schema"}), "kavo-host: Kein Dienst der Art 7 fuer Test_2018 registriert\n"},
        {{"check", "--plugin", TEST_PLUGIN, "--data-type", "Null_2018", zws},
         "kavo-host: Kein Dienst der Art 4 fuer Null_2018 registriert\n"},
        {{"convert", "--plugin", TEST_PLUGIN, "--data-type", "Null_2018", zws},
         "kavo-host: Der Dienst der Art 2 fuer Null_2018 konnte nicht erzeugt werden\n"},
        {withTestPlugin({"check", "--settings", DATA + "/broken.settings", zws}),
         "kavo-host: " + DATA + "/broken.settings, Zeile 2: Schluessel schema.version ist doppelt angegeben\n"},
        {withTestPlugin({"check", "--settings", DATA + "/keine.settings", zws}),
         "kavo-host: Einstellungsdatei " + DATA + "/keine.settings kann nicht gelesen werden\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        HostRun run = runProgram(HOST, c.args);
        EXPECT_EQ(3, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.err, run.err);
    }
}

TEST(KavoHostTest, RefusesAWrongCallWithoutLoadingThePlugin) {
    const std::string hint = "\nTry \"kavo-host --help\".\n";
    // The files named here, such as a.xml, need not exist, because the refusal comes before
    // anything is read. The number 4294967296 is 2 to the power of 32, one more than 32 unsigned
    // bits can hold.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"pruefe", "a.xml"}, "kavo-host: unknown command \"pruefe\""},
        {{"check"}, "kavo-host: check needs at least one declaration file"},
        {{"convert", "--format", "xml", "a.xml"}, "kavo-host: --format takes auto, zws or nds, not \"xml\""},
        {{"check", "--output", "x.xml", "a.xml"}, "kavo-host: --output is not an option of check"},
        {{"schema", "--test-case"}, "kavo-host: --test-case is not an option of schema"},
        {{"convert", "-o", "x.xml", "a.xml", "b.xml"},
         "kavo-host: --output names one file; use --output-dir for several"},
        {{"check", "a.xml", "--max-errors", "viele"}, "kavo-host: --max-errors needs a whole number, not \"viele\""},
        {{"check", "a.xml", "--max-hints", "4294967296"},
         "kavo-host: --max-hints needs a whole number, not \"4294967296\""},
        {{"check", "a.xml", "--log-level", "5"}, "kavo-host: --log-level needs a whole number from 0 to 4, not \"5\""},
        {{"check", "a.xml", "--set", "=1"}, "kavo-host: --set needs KEY=VALUE, not \"=1\""},
        {{"check", "a.xml", "--plugin"}, "kavo-host: --plugin needs a value"},
        {{"check", "a.xml", "--signed=ja"}, "kavo-host: --signed takes no value"},
        {{"check", "a.xml", "--verbose"}, "kavo-host: unknown option --verbose"},
        {{"check", "a.xml", "-x"}, "kavo-host: unknown option -x"},
        {{"services", "a.xml"}, "kavo-host: services takes no arguments"},
        {{"--plugin", "x.so"}, "kavo-host: no command given"},
        {{"help", "hilfe"},
         "kavo-host: help takes one command name: check, convert, print, services, selectlist or schema"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // A plug-in that cannot be loaded shows that none was tried.
        std::vector<std::string> args = c.args;
        // Goes in front of the command, not behind it: appended options would supply a value to
        // the case that ends in --plugin and change what it tests. The parser must also find the
        // command after an option.
        args.insert(args.begin(), {"--plugin", "/nicht/da.so"});
        HostRun run = runProgram(HOST, args);
        EXPECT_EQ(3, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.err + hint, run.err);
    }
}

TEST(KavoHostTest, HelpExplainsEachCommand) {
    HostRun overview = runProgram(HOST, {"--help"});
    EXPECT_EQ(0, overview.exitStatus);
    EXPECT_EQ(overview.out, runProgram(HOST, {}).out);
    for (const char* command : {"check", "convert", "services", "selectlist", "schema"}) {
        SCOPED_TRACE(command);
        // The line break and two blanks tie the match to the start of a line in the command list,
        // so a mention of the command elsewhere in the text does not count.
        EXPECT_NE(std::string::npos, overview.out.find(std::string("\n  ") + command + " ")) << overview.out;
        HostRun topic = runProgram(HOST, {"help", command});
        EXPECT_EQ(0, topic.exitStatus);
        EXPECT_EQ(0u, topic.out.find(std::string("Usage: kavo-host ") + command + " ")) << topic.out;
        EXPECT_EQ(topic.out, runProgram(HOST, {command, "--help"}).out);
    }
}

}  // namespace

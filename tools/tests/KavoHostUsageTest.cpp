// kavo-host as scripts and people call it, over the GewSt 2018 plug-in: the
// result document alone on standard output, the summary line per file, the
// result document written to a file, standard input and output as "-",
// --version, the call without arguments, the refused print of a data type
// that may not be printed, missing output folders, and every example
// command of the READMEs run as it is written there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FindingList.h"
#include "HostRun.h"

namespace {

// Starts kavo-host as a separate process over a real plug-in, mostly through runHost, and compares
// exit status, standard output and standard error, often to the character. documentInReport cuts
// the result document out of a report, so that the other ways of delivering it can be measured
// against it. Files are written to scratch directories, which also serve as working directory
// where relative paths matter. The README test collects commands with exampleLines and runs them
// through a shell in a fresh tree. resolveFieldReferences and readableFindings are called directly
// in the test process.
const std::string HOST = KAVO_HOST_EXE;
const std::string PLUGIN = KAVO_GEWST_PLUGIN;
const std::string EXAMPLES = KAVO_EXAMPLES_DIR;
const std::string SOURCE = KAVO_SOURCE_DIR;
const std::string ZWS = EXAMPLES + "/gewst2018_zws.xml";
const std::string FEHLERHAFT = EXAMPLES + "/gewst2018_zws_fehlerhaft.xml";

// The findings of the faulty sample as the report lists them after its
// result document (or after "Written:").
const std::string FEHLERHAFT_LISTE =
    "Findings:\n"
    "  1. error 40037 (rule /GewSt1A/Allgemeine_Angaben/GewSt_2018_40037)\n"
    "     GewSt1A #1, line 31: \"Das Unternehmen ist Organgesellschaft.\" (field 4001501, row 1)\n"
    "     Nur Kapitalgesellschaften und vergleichbare ausländische Rechtsformen können Organgesellschaften sein. Im "
    "vorliegenden Fall liegt keine dieser Rechtsformen vor.\n"
    "  2. error 40351 (rule /GewSt1A/Gewinn_aus_Gewerbebetrieb/GewSt_2017_40351)\n"
    "     GewSt1A #1, line 35: \"Der Gewerbebetrieb ist partiell von der Gewerbesteuer befreit nach § 3 Nummer ... "
    "GewStG\" (field 4003504, row 1)\n"
    "     Der von der Gewerbesteuer befreite Anteil am Gewinn aus Gewerbebetrieb und die Nummer des § 3 GewStG müssen "
    "gemeinsam angegeben werden.\n";

// Appends --plugin PLUGIN, so these calls do not depend on the host finding a module by itself.
// The option goes last: a caller's list must not end in an option that still waits for its value.
// Tests of the host's own search, or of calls refused before loading, use runProgram directly.
HostRun runHost(std::vector<std::string> arguments, RunOptions options = RunOptions()) {
    arguments.insert(arguments.end(), {"--plugin", PLUGIN});
    return runProgram(HOST, arguments, options);
}

// The result document in the report of a check of one file, as the plug-in
// wrote it (the report ends it with a line break).
std::string documentInReport(const std::string& report) {
    static const std::string root = "</KavoBearbeiteVorgang>";
    const std::string::size_type start = report.find("<?xml");
    const std::string::size_type end = report.find(root + "\n", start);
    // A report without a complete result document gives an empty string, not an exception.
    if (start == std::string::npos || end == std::string::npos) return std::string();
    // The length covers the end tag but not its line break. With start 40, end 900 and the 23
    // characters of the tag it is 900 + 23 - 40 = 883.
    return report.substr(start, end + root.size() - start);
}

TEST(KavoHostUsageTest, TheResultDocumentAloneGoesToStandardOutputWithMinusO) {
    ScratchDir scratch;
    struct Case {
        std::string file;
        int exitStatus;
    } cases[] = {{ZWS, 0}, {FEHLERHAFT, 1}, {EXAMPLES + "/gewst2018_nds.xml", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The plain call supplies the document to compare with; the second call must deliver the
        // same one without header, reading line or findings.
        const HostRun report = runHost({"check", c.file});
        const HostRun only = runHost({"check", "-o", "-", c.file});
        EXPECT_EQ(c.exitStatus, only.exitStatus) << only.err;
        EXPECT_EQ(c.exitStatus, report.exitStatus);
        EXPECT_EQ("", only.err);
        EXPECT_EQ(documentInReport(report.out) + "\n", only.out);
        ASSERT_EQ(0u, only.out.find("<?xml")) << only.out;

        // What a script does with it: an XML tool reads it as one document.
        const std::string saved = scratch.file("ergebnis.xml");
        writeWholeFile(saved, only.out);
        const HostRun lint = runProgram("/usr/bin/xmllint", {"--noout", saved});
        EXPECT_EQ(0, lint.exitStatus) << lint.err;
    }
}

TEST(KavoHostUsageTest, FailuresGoToStandardErrorWhenStandardOutputCarriesNoReport) {
    const std::string missing = EXAMPLES + "/fehlt.xml";
    // A Markdown file serves as readable input that is no XML. Its form cannot be recognised, so
    // it is read as ZWS, the answer detectInputFormat also gives for an empty text.
    const std::string notXml = SOURCE + "/README.md";
    // The reader's own log line, at level 4.
    const std::string notXmlLog = "[4] XML Reader: Zeile 1 (Spalte 1) : invalid document structure\n";
    const std::string refused = "610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)";
    // With --summary a file gets one line with fields set apart by tabs: the name, the code of
    // reading, the code of checking, the number of errors and one more count. A dash marks what
    // was not reached: the missing file has dashes throughout, README.md shows 610301006 from
    // reading and then dashes. The faulty sample gives 0, 610001002 and 2, or 1 under --max-errors
    // 1. The run goes on after a failed file and ends with 3.
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string err;
        int exitStatus;
    } cases[] = {
        {{"check", "-o", "-", missing},
         "",
         "kavo-host: " + missing + ": Cannot read the file: No such file or directory\n",
         3},
        {{"check", "-o", "-", notXml}, "", notXmlLog + "kavo-host: " + notXml + ": Read as ZWS: " + refused + "\n", 3},
        {{"convert", "-o", "-", missing},
         "",
         "kavo-host: " + missing + ": Cannot read the file: No such file or directory\n",
         3},
        {{"check", "--summary", missing, ZWS, notXml, FEHLERHAFT},
         missing + "\t-\t-\t-\t-\n" + ZWS + "\t0\t0\t0\t0\n" + notXml + "\t610301006\t-\t-\t-\n" + FEHLERHAFT +
             "\t0\t610001002\t2\t0\n",
         "kavo-host: " + missing + ": Cannot read the file: No such file or directory\n" + notXmlLog +
             "kavo-host: " + notXml + ": Read as ZWS: " + refused + "\n",
         3},
        {{"check", "--summary", "--max-errors", "1", FEHLERHAFT}, FEHLERHAFT + "\t0\t610001002\t1\t0\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const HostRun run = runHost(c.args);
        EXPECT_EQ(c.exitStatus, run.exitStatus);
        EXPECT_EQ(c.out, run.out);
        EXPECT_EQ(c.err, run.err);
    }
}

TEST(KavoHostUsageTest, CheckWritesTheResultDocumentToAFile) {
    ScratchDir scratch;
    const std::string document = documentInReport(runHost({"check", FEHLERHAFT}).out);
    ASSERT_FALSE(document.empty());

    const std::string named = scratch.file("neu/ergebnis.xml");
    const HostRun toFile = runHost({"check", "-o", named, FEHLERHAFT});
    EXPECT_EQ(1, toFile.exitStatus) << toFile.err;
    // The Written line takes the place of the document; findings, receiver and result code stay in
    // the report. Status 1 tells of errors in the data, not of a failed write.
    EXPECT_EQ("==> " + FEHLERHAFT + " <==\nRead as ZWS: 0\nWritten: " + named + "\n" + FEHLERHAFT_LISTE +
                  "Receiver: L BY\nResult code: 610001002 (Bei der Prüfung der Daten wurden Fehler gefunden.)\n",
              toFile.out);
    EXPECT_EQ(document, readWholeFile(named));

    // --summary and --output-dir work together: the lines go to standard output while each
    // document lands in its own file. The name drops .xml and adds .result.xml, so
    // gewst2018_zws.xml gives gewst2018_zws.result.xml.
    const HostRun toDir = runHost({"check", "--summary", "--output-dir", scratch.path(), FEHLERHAFT, ZWS});
    EXPECT_EQ(1, toDir.exitStatus) << toDir.err;
    EXPECT_EQ(FEHLERHAFT + "\t0\t610001002\t2\t0\n" + ZWS + "\t0\t0\t0\t0\n", toDir.out);
    EXPECT_EQ(document, readWholeFile(scratch.file("gewst2018_zws_fehlerhaft.result.xml")));
    EXPECT_EQ(documentInReport(runHost({"check", ZWS}).out), readWholeFile(scratch.file("gewst2018_zws.result.xml")));

    // The declaration itself is never the target.
    const HostRun self = runHost({"check", "-o", FEHLERHAFT, FEHLERHAFT});
    EXPECT_EQ(3, self.exitStatus);
    EXPECT_NE(std::string::npos, self.out.find("Cannot write: " + FEHLERHAFT + " is an input of this call"))
        << self.out;
}

TEST(KavoHostUsageTest, MinusIsStandardInputAndMinusOStandardOutput) {
    // Gives the child the sample as its standard input; the argument "-" then stands for it.
    RunOptions fromZws;
    fromZws.standardInput = ZWS;
    const HostRun check = runHost({"check", "-"}, fromZws);
    EXPECT_EQ(0, check.exitStatus) << check.err;
    EXPECT_EQ(0u, check.out.find("==> standard input <==\nRead as ZWS: 0\n<?xml")) << check.out;
    EXPECT_EQ(documentInReport(runHost({"check", ZWS}).out), documentInReport(check.out));

    ScratchDir scratch;
    const std::string nds = scratch.file("x.nds.xml");
    ASSERT_EQ(0, runHost({"convert", "-o", nds, ZWS}).exitStatus);
    // The first dash is the value of -o and means standard output, the second is the declaration
    // and means standard input.
    const HostRun converted = runHost({"convert", "-o", "-", "-"}, fromZws);
    EXPECT_EQ(0, converted.exitStatus) << converted.err;
    EXPECT_EQ("", converted.err);
    EXPECT_EQ(readWholeFile(nds) + "\n", converted.out);
    // Neither dash may be taken for a file name: no file called "-" may be left in the working
    // directory.
    EXPECT_FALSE(std::filesystem::exists("-"));

    const std::string pdf = scratch.file("stdin.pdf");
    const HostRun printed = runHost({"print", "-o", pdf, "-"}, fromZws);
    EXPECT_EQ(0, printed.exitStatus) << printed.out << printed.err;
    EXPECT_EQ(0u, readWholeFile(pdf).find("%PDF-"));
}

TEST(KavoHostUsageTest, WrongCallsAreRefusedWithExitStatusThree) {
    const std::string hint = "\nTry \"kavo-host --help\".\n";
    // The cases join options and dashes that cannot go together, for example two declarations from
    // one standard input, or --output-dir with an input that has no name to derive a file name
    // from.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"check", "-", "-"}, "kavo-host: standard input (\"-\") can be read only once"},
        {{"print", "-o", "-", "a.xml"}, "kavo-host: print writes files only; -o - is for check and convert"},
        {{"schema", "-o", "-"}, "kavo-host: schema writes files only; -o - is for check and convert"},
        {{"check", "--summary", "-o", "-", "a.xml"}, "kavo-host: --summary and -o - exclude each other"},
        {{"convert", "--output-dir", "d", "-"},
         "kavo-host: --output-dir cannot name the output of standard input (\"-\"); use -o"},
        {{"print", "-"}, "kavo-host: print of standard input (\"-\") needs -o PDF"},
        {{"check", "--version"}, "kavo-host: --version takes no command"},
        {{"--summary"}, "kavo-host: --summary is not an option of --version"},
        {{"convert", "--summary", "a.xml"}, "kavo-host: --summary is not an option of convert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        // The message of this case is about --version, so it is appended here and the host is
        // called with --summary --version. The test looks at the first argument, so cases that
        // name a command before --summary stay as they are.
        if (args.front() == "--summary") args.push_back("--version");
        const HostRun run = runProgram(HOST, args);
        EXPECT_EQ(3, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.err + hint, run.err);
    }

    // Without arguments: the usage, on standard error.
    const HostRun bare = runProgram(HOST, {});
    EXPECT_EQ(3, bare.exitStatus);
    EXPECT_EQ("", bare.out);
    EXPECT_EQ(runProgram(HOST, {"--help"}).out, bare.err);
    EXPECT_EQ(0u, bare.err.find("Usage: kavo-host COMMAND")) << bare.err;
}

TEST(KavoHostUsageTest, VersionNamesTheHostAndThePluginModule) {
    const std::string versions =
        "Plug-in versions: product \"32, 1, 6, 0\", file \"2020, 5, 24, 0\", host interface "
        "\"32.0.0.0\"\n";
    const HostRun named = runHost({"--version"});
    EXPECT_EQ(0, named.exitStatus) << named.err;
    EXPECT_EQ("kavo-host 32.1.6\nPlug-in module: " + PLUGIN + "\n" + versions, named.out);
    EXPECT_EQ("", named.err);

    // The module found beside the program, as an installed host finds it.
    const HostRun found = runProgram(HOST, {"--version"});
    EXPECT_EQ(0, found.exitStatus) << found.err;
    EXPECT_EQ(0u, found.out.find("kavo-host 32.1.6\nPlug-in module: /")) << found.out;
    EXPECT_NE(std::string::npos, found.out.find("libkavoplugin_gewst2018.so\n" + versions)) << found.out;

    const HostRun missing = runProgram(HOST, {"--version", "--plugin", "/nicht/da.so"});
    EXPECT_EQ(3, missing.exitStatus);
    // Not even the host's own version is printed when the module cannot be loaded.
    EXPECT_EQ("", missing.out);
    EXPECT_NE(std::string::npos, missing.err.find("/nicht/da.so")) << missing.err;
}

TEST(KavoHostUsageTest, ADataTypeThatMayNotBePrintedIsRefusedBeforeAnythingIsRead) {
    ScratchDir scratch;
    // The declaration exists and the target could be written, so the data type is the only ground
    // for the refusal. The message has no file header, as it concerns the call and not one file.
    const HostRun run = runHost({"print", "--data-type", "GewStDueQPX_2018", "-o", scratch.file("qpx.pdf"), ZWS});
    EXPECT_EQ(3, run.exitStatus);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(
        "kavo-host: GewStDueQPX_2018 may not be printed: its processing information answers allowPrinting = false\n",
        run.err);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("qpx.pdf")));
}

TEST(KavoHostUsageTest, MissingOutputFoldersAreMadeAndOneThatCannotBeIsNamed) {
    ScratchDir scratch;
    RunOptions inScratch;
    // Relative paths of the call now start in the scratch directory. The program, the plug-in and
    // the sample therefore have to be given as absolute paths.
    inScratch.directory = scratch.path();
    const HostRun printed = runHost({"print", "-o", "out/erkl.pdf", ZWS}, inScratch);
    EXPECT_EQ(0, printed.exitStatus) << printed.out << printed.err;
    EXPECT_NE(std::string::npos, printed.out.find("\nWritten: out/erkl.pdf\n")) << printed.out;
    EXPECT_EQ(0u, readWholeFile(scratch.file("out/erkl.pdf")).find("%PDF-"));

    // A regular file stands where a folder is needed, so making the folder fails with Not a
    // directory, whatever the rights of the user running the test.
    writeWholeFile(scratch.file("datei"), "kein Ordner");
    const std::string blocked = scratch.file("datei/erkl.pdf");
    const HostRun refused = runHost({"print", "-o", blocked, ZWS});
    EXPECT_EQ(3, refused.exitStatus);
    EXPECT_EQ("==> " + ZWS + " <==\nCannot write: " + blocked + ": the folder " + scratch.file("datei") +
                  " cannot be made: Not a directory\n"
                  "Result code: 610501004 (Die PDF-Datei für den Ausdruck kann nicht angelegt oder beschrieben "
                  "werden.)\n",
              refused.out);
}

TEST(KavoHostUsageTest, ValidateChecksTheEnvelopeAgainstTheSchemaFirst) {
    ScratchDir scratch;
    const std::string sample = readWholeFile(ZWS);
    // Writes a copy of the sample in which the first occurrence of from is replaced by to, and
    // returns its path. It throws if from is not there, so a changed sample stops the test instead
    // of letting it check an unaltered copy.
    const auto variant = [&](const std::string& name, const std::string& from, const std::string& to) {
        std::string text = sample;
        const std::string::size_type at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error("no " + from + " in the sample");
        text.replace(at, from.size(), to);
        writeWholeFile(scratch.file(name), text);
        return scratch.file(name);
    };
    const std::string vorsatz =
        variant("vorsatz.xml", "<Zeitraum>2018</Zeitraum>", "<Zeitraum>2018</Zeitraum><Unbekannt>1</Unbekannt>");
    const std::string feld = variant("feld.xml", "<Feld nr=\"4000201\" lfdNr=\"1\" index=\"1\"",
                                     "<Feld nr=\"4000201\" lfdNr=\"1\" index=\"1\" farbe=\"rot\"");
    const std::string entity = std::string(KAVO_TOOLS_TEST_DATA_DIR) + "/gewst2018_zws_entity.xml";
    const std::string notValid = "Result code: -, the declaration is not valid against the schema\n";
    // An invalid declaration ends with 1, as faulty data, and not with 3. Its schema messages
    // stand in the report, or on standard error with --summary, where the line shows dashes for
    // both codes and 1 as the number of errors. The valid file after it is still checked.
    struct Case {
        std::vector<std::string> args;
        std::string out;  // after the "==> FILE <==" line; the whole output with --summary
        std::string err;
        int exitStatus;
    } cases[] = {
        {{"check", "--validate", vorsatz},
         "Schema: line 26, column 49: no declaration found for element 'Unbekannt'\n"
         "Schema: line 35, column 21: element 'Unbekannt' is not allowed for content model "
         "'All(StNr?,ID?,IDEhefrau?,Zeitraum?,Erstelldatum?,Erstellzeit?,AbsName?,AbsStr?,AbsPlz?,AbsOrt?,Copyright?,"
         "Rueckuebermittlung?)'\n" +
             notValid,
         "",
         1},
        {{"check", "--validate", feld},
         "Schema: line 37, column 96: attribute 'farbe' is not declared for element 'Feld'\n" + notValid,
         "",
         1},
        // A document type declaration is refused before any entity is looked at.
        {{"check", "--validate", entity},
         "Schema: line 2, column 18: document type declarations are not accepted\n" + notValid,
         "",
         1},
        {{"check", "--validate", "--summary", feld, ZWS},
         feld + "\t-\t-\t1\t0\n" + ZWS + "\t0\t0\t0\t0\n",
         "kavo-host: " + feld + ": Schema: line 37, column 96: attribute 'farbe' is not declared for element 'Feld'\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const HostRun run = runHost(c.args);
        EXPECT_EQ(c.exitStatus, run.exitStatus);
        const bool summary = std::find(c.args.begin(), c.args.end(), "--summary") != c.args.end();
        // Puts the header in front of the expected text, which relies on the file being the last
        // argument in the cases without --summary.
        EXPECT_EQ(summary ? c.out : "==> " + c.args.back() + " <==\n" + c.out, run.out);
        EXPECT_EQ(c.err, run.err);
    }

    // The samples are valid, and their check goes on as without --validate;
    // the NDS form is not judged by the ZWS schema.
    for (const std::string& name : {std::string("/gewst2018_zws.xml"), std::string("/gewst2018_zws_fehlerhaft.xml"),
                                    std::string("/gewst2018_zws_signiert.xml"), std::string("/gewst2018_nds.xml")}) {
        SCOPED_TRACE(name);
        const std::string file = EXAMPLES + name;
        const HostRun plain = runHost({"check", file});
        const HostRun validated = runHost({"check", "--validate", file});
        EXPECT_EQ(plain.exitStatus, validated.exitStatus);
        const std::string header = "==> " + file + " <==\n";
        const std::string verdict = name.find("nds") != std::string::npos
                                        ? "Schema: not validated, the root schema is that of the ZWS form\n"
                                        : "Schema: valid\n";
        // Inserts the verdict between the header and the rest of the plain report: with --validate
        // that line must be the sole difference. substr throws if the plain output is shorter than
        // the header.
        EXPECT_EQ(header + verdict + plain.out.substr(header.size()), validated.out);
    }
}

TEST(KavoHostUsageTest, ProgressIsShownOnATerminalOnly) {
    // script(1) gives the program a terminal; standard output goes elsewhere,
    // so what comes back is standard error alone.
    if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "no /usr/bin/script";
    const std::string command = "'" + HOST + "' check --plugin '" + PLUGIN + "' '" + ZWS + "' > /dev/null";
    // The options make script quiet, run the command and return the command's exit status; the
    // record it would keep goes to /dev/null.
    const HostRun terminal = runProgram("/usr/bin/script", {"-qec", command, "/dev/null"});
    EXPECT_EQ(0, terminal.exitStatus) << terminal.out;
    // A progress text begins with a return to the start of the line and ends with the sequence
    // that erases the rest of it, so a shorter text leaves no remains of a longer one. The final
    // clearing is 4 characters, carriage return, escape, [ and K, hence the size - 4 below.
    EXPECT_EQ(0u, terminal.out.find("\rkavo-host: reading 0 %\033[K")) << terminal.out;
    EXPECT_NE(std::string::npos, terminal.out.find("\rkavo-host: reading 100 %\033[K")) << terminal.out;
    EXPECT_NE(std::string::npos, terminal.out.find("\rkavo-host: data blocks 100 %\033[K")) << terminal.out;
    // The line is cleared at the end, so that nothing is left of it.
    EXPECT_EQ(terminal.out.size() - 4, terminal.out.rfind("\r\033[K")) << terminal.out;

    const HostRun file = runHost({"check", ZWS});
    EXPECT_EQ(0, file.exitStatus);
    EXPECT_EQ("", file.err);
}

TEST(KavoHostUsageTest, FieldReferencesAreResolvedToTheFieldsLabel) {
    // A reference has the form $field/number.number$ and is replaced by the field's label; the two
    // numbers have no influence, as 1.1 and 2.3 give the same text. Text that fits this form only
    // in part is kept unchanged, and the lone dollar in the fifth case must not swallow the start
    // of the reference after it.
    struct Case {
        std::string message;
        std::string resolved;
    } cases[] = {
        {"Feld '$4001501/1.1$': falsch", "Feld 'Das Unternehmen ist Organgesellschaft.': falsch"},
        {"$4001501/2.3$ und $4003504/1.1$",
         "Das Unternehmen ist Organgesellschaft. und Der Gewerbebetrieb ist partiell von der Gewerbesteuer befreit "
         "nach § 3 Nummer ... GewStG"},
        // Unknown fields, other kinds of reference and stray dollars stay.
        {"Feld '$4999999/0.0$'", "Feld '$4999999/0.0$'"},
        {"'$/GewSt1A/Feld@1$' fehlt", "'$/GewSt1A/Feld@1$' fehlt"},
        {"5 $ und $4001501/1.1$", "5 $ und Das Unternehmen ist Organgesellschaft."},
        {"$4001501/1$ $4001501/a.b$ $4001501/1.1.1$", "$4001501/1$ $4001501/a.b$ $4001501/1.1.1$"},
        {"$4001501/1.1", "$4001501/1.1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.resolved, kavo::cli::resolveFieldReferences(c.message));
    }

    // A hint with a sub-area and escaped texts, an error of the envelope with
    // no field, and a field kavo-host does not know.
    const std::string document =
        "<?xml version=\"1.0\"?><KavoBearbeiteVorgang>"
        "<FehlerRegelpruefung><Nutzdatenticket>-</Nutzdatenticket><FachlicheFehlerId>10442</FachlicheFehlerId>"
        "<Text>Die Erkl&#xE4;rung &amp; &lt;mehr&gt;</Text></FehlerRegelpruefung>"
        "<FehlerRegelpruefung><Feldidentifikator>4999999</Feldidentifikator><LfdNrVordruck>2</LfdNrVordruck>"
        "<Text>$4999999/2.1$</Text></FehlerRegelpruefung>"
        "<Hinweis><Feldidentifikator>4001501</Feldidentifikator><Mehrfachzeilenindex>1</Mehrfachzeilenindex>"
        "<LfdNrVordruck>1</LfdNrVordruck><Untersachbereich>2</Untersachbereich><RegelName>r</RegelName>"
        "<FachlicheHinweisId>h1</FachlicheHinweisId><Text>Zu &quot;$4001501/1.1$&quot;</Text></Hinweis>"
        "</KavoBearbeiteVorgang>";
    EXPECT_EQ(
        "Findings:\n"
        "  1. error 10442\n"
        "     Die Erklärung & <mehr>\n"
        "  2. error\n"
        "     field 4999999 (instance 2, unknown to kavo-host)\n"
        "     $4999999/2.1$\n"
        "  3. hint h1 (rule r)\n"
        "     GewSt1A #1, sub-area 2, line 31: \"Das Unternehmen ist Organgesellschaft.\" (field 4001501, row 1)\n"
        "     Zu \"Das Unternehmen ist Organgesellschaft.\"\n",
        kavo::cli::readableFindings(document));
    EXPECT_EQ("", kavo::cli::readableFindings("<KavoBearbeiteVorgang><Erfolg/></KavoBearbeiteVorgang>"));
}

// The indented lines of a Markdown file that start with one of `prefixes`,
// in order, with a trailing "# comment" (a '#' after two blanks) taken off.
std::vector<std::string> exampleLines(const std::string& markdown, const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    std::istringstream in(markdown);
    std::string line;
    while (std::getline(in, line)) {
        // compare looks at the first 4 + prefix.size() characters; a shorter line is compared as
        // it is and does not match. Four blanks mark a code block in Markdown, so commands in
        // running text are passed over.
        if (std::none_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
                return line.compare(0, 4 + prefix.size(), "    " + prefix) == 0;
            })) {
            continue;
        }
        line.erase(0, 4);
        // Two blanks are asked for so that a # inside a command survives. From "services", three
        // blanks and a comment, the cut leaves "services" and one blank, which the next erase
        // removes.
        const std::string::size_type comment = line.find("  #");
        if (comment != std::string::npos) line.erase(comment);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

TEST(KavoHostUsageTest, EveryExampleCommandOfTheReadmesRunsAsWritten) {
    // Each command with the exit status it must end with; a command of the
    // READMEs missing here, or one here missing there, fails the test.
    const std::map<std::string, int> expected = {
        {"build/tools/kavo-host check examples/gewst2018_zws.xml examples/gewst2018_nds.xml", 0},
        {"build/tools/kavo-host check examples/gewst2018_zws_fehlerhaft.xml", 1},
        {"build/tools/kavo-host check --data-type GewStDueQPX_2018 --test-case --test-date 2019031512 "
         "examples/gewst2018_zws.xml",
         0},
        {"build/tools/kavo-host check -o - examples/gewst2018_zws.xml | xmllint --noout -", 0},
        {"build/tools/kavo-host check --summary examples/*.xml", 1},
        {"build/tools/kavo-host check --output-dir out/results examples/gewst2018_zws.xml", 0},
        {"build/tools/kavo-host convert -o out/gewst2018.nds.xml examples/gewst2018_zws.xml", 0},
        {"build/tools/kavo-host convert -o - - < examples/gewst2018_zws.xml", 0},
        {"build/tools/kavo-host print -o out/erkl.pdf examples/gewst2018_zws.xml", 0},
        {"build/tools/kavo-host print --preview --signed --transmitted 20190305143000 -o out/erkl-signiert.pdf "
         "examples/gewst2018_zws_signiert.xml",
         0},
        {"build/tools/kavo-host services", 0},
        {"build/tools/kavo-host selectlist", 0},
        {"build/tools/kavo-host check --validate examples/gewst2018_zws.xml", 0},
        {"build/tools/kavo-host schema --output-dir out/schema", 0},
        {"xmllint --noout --schema out/schema/GewSt_2018/tamrin11_zws_000002_extern.xsd examples/gewst2018_zws.xml", 0},
        {"build/tools/kavo-host --version", 0},
        {"build/tools/kavo-host check --settings examples/kavo-host.settings examples/gewst2018_zws_fehlerhaft.xml", 1},
    };
    // Both READMEs are collected in order, and the order counts: the runs share one tree, and the
    // xmllint command reads the schema that the schema command has written to out/schema.
    std::vector<std::string> commands;
    for (const char* readme : {"/README.md", "/host/README.md"}) {
        for (const std::string& line :
             exampleLines(readWholeFile(SOURCE + readme), {"build/tools/kavo-host ", "xmllint "})) {
            commands.push_back(line);
        }
    }
    // A fresh tree as the READMEs assume it: the program where the build
    // puts it, the samples, and nothing else (no out/ folder).
    ScratchDir tree;
    std::filesystem::create_directories(tree.file("build/tools"));
    // The link target has to be an absolute path, as a relative one would be resolved from the
    // link's folder. The tree holds no plug-in module, so the host must find its module without
    // help from the tree or --plugin.
    std::filesystem::create_symlink(HOST, tree.file("build/tools/kavo-host"));
    std::filesystem::create_symlink(EXAMPLES, tree.file("examples"));
    RunOptions inTree;
    inTree.directory = tree.path();
    std::vector<std::string> listed;
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        listed.push_back(command);
        const auto entry = expected.find(command);
        if (entry == expected.end()) {
            ADD_FAILURE() << "an example command without an expected exit status";
            continue;
        }
        // A shell is needed for the pipe, the redirection and the *.xml pattern in the examples.
        const HostRun run = runProgram("/bin/sh", {"-c", command}, inTree);
        EXPECT_EQ(entry->second, run.exitStatus) << run.out << run.err;
        // The exit status of a pipe is that of its last command, here xmllint, so a failed host in
        // front of it is recognised by its message.
        EXPECT_EQ(std::string::npos, run.err.find("kavo-host:")) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("fails to validate")) << run.err;
    }
    for (const auto& entry : expected) {
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), entry.first))
            << "not in the READMEs: " << entry.first;
    }
    EXPECT_EQ(0u, readWholeFile(tree.file("out/erkl-signiert.pdf")).find("%PDF-"));
    EXPECT_TRUE(std::filesystem::is_regular_file(tree.file("out/results/gewst2018_zws.result.xml")));
}

TEST(KavoHostUsageTest, TheSettingsExampleOfTheHostReadmeIsTheSampleFile) {
    // The block under "The sample `examples/kavo-host.settings`:".
    const std::string readme = readWholeFile(SOURCE + "/host/README.md");
    const std::string::size_type start = readme.find("The sample `examples/kavo-host.settings`:\n\n");
    ASSERT_NE(std::string::npos, start);
    // The stream starts at the heading line; the two reads below skip it and the empty line after
    // it.
    std::istringstream in(readme.substr(start));
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    // Lines are taken over without their four blanks until the first line that lacks them. An
    // empty line ends the block too, so the sample file must not contain one.
    std::string block;
    while (std::getline(in, line) && line.compare(0, 4, "    ") == 0) block += line.substr(4) + "\n";
    EXPECT_EQ(readWholeFile(EXAMPLES + "/kavo-host.settings"), block);
}

}  // namespace

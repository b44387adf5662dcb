// kavo-host at the edges, run as a program over the GewSt 2018 plug-in: the
// files it writes (targets that are no regular file, links, a full or
// limited disk, outputs that are inputs, two outputs of one name, names the
// file system cannot take), lost standard output and log, and outside input
// it must take or refuse clearly (a NUL character, a comment that looks like
// data, a creation date in another form, settings files, a damaged module).
// Each probe states the exit status, the report, the complaints and which
// files of its scratch directory may change; every other file must be left
// exactly as it was, and no temporary file may remain.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;

const std::string HOST = KAVO_HOST_EXE;
const std::string PLUGIN = KAVO_GEWST_PLUGIN;
const std::string TEST_PLUGIN = KAVO_TEST_PLUGIN;
const std::string EXAMPLES = KAVO_EXAMPLES_DIR;

// The end of the sample's check report.
const std::string ERFOLG =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n"
    "\t<Erfolg/>\r\n</KavoBearbeiteVorgang>\nReceiver: L BY\nResult code: 0\n";

const std::string PDF_REFUSED =
    "Result code: 610501004 (Die PDF-Datei für den Ausdruck kann nicht angelegt oder beschrieben werden.)\n";

struct Probe {
    std::string name;
    std::vector<std::string> args;  // the plug-in is added unless they name one
    RunOptions options;
    int exitStatus;
    std::string out;
    // The complaints on standard error; not compared when absent.
    std::optional<std::string> err;
    // The files that must come into being or change, each holding `written`.
    std::set<std::string> changed;
    std::string written;
};

// Every entry below `directory` as what it is: a file's content, a link's
// target, or its kind.
std::map<std::string, std::string> snapshot(const std::string& directory) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        const fs::file_status status = entry.symlink_status();
        std::string what;
        if (fs::is_symlink(status)) {
            what = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            what = "file " + readWholeFile(entry.path().string());
        } else if (fs::is_directory(status)) {
            what = "directory";
        } else if (fs::is_fifo(status)) {
            what = "fifo";
        } else {
            what = "other";
        }
        entries[entry.path().string()] = what;
    }
    return entries;
}

void runProbes(const std::string& scratch, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        std::vector<std::string> args = probe.args;
        bool namesPlugin = false;
        for (const std::string& a : args) namesPlugin = namesPlugin || a == "--plugin";
        if (!namesPlugin) args.insert(args.end(), {"--plugin", PLUGIN});
        const std::map<std::string, std::string> before = snapshot(scratch);
        const HostRun run = runProgram(HOST, args, probe.options);
        EXPECT_EQ(probe.exitStatus, run.exitStatus) << run.out << run.err;
        EXPECT_EQ(probe.out, run.out);
        if (probe.err) {
            EXPECT_EQ(*probe.err, run.err);
        }
        std::map<std::string, std::string> after = snapshot(scratch);
        for (const std::string& path : probe.changed) {
            auto it = after.find(path);
            ASSERT_NE(after.end(), it) << path;
            EXPECT_EQ(0u, it->second.find("file ")) << path;
            EXPECT_NE(std::string::npos, it->second.find(probe.written)) << path;
            after.erase(it);
        }
        std::map<std::string, std::string> unchanged = before;
        for (const std::string& path : probe.changed) unchanged.erase(path);
        EXPECT_EQ(unchanged, after);
    }
}

std::string copyOfTheSample(const std::string& path, const std::string& from = "<Erstelldatum>20190315",
                            const std::string& to = "<Erstelldatum>20190315") {
    std::string text = readWholeFile(EXAMPLES + "/gewst2018_zws.xml");
    const std::string::size_type at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("the sample changed");
    text.replace(at, from.size(), to);
    writeWholeFile(path, text);
    return text;
}

TEST(KavoHostEdgeTest, WritesOnlyWhereItMayAndLeavesEverythingElseAsItWas) {
    ScratchDir scratch;
    const std::string decl = scratch.file("decl.xml");
    copyOfTheSample(decl);
    const std::string head = "==> " + decl + " <==\n";
    const std::string fifo = scratch.file("fifo.xml");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string directory = scratch.file("dir.xml");
    fs::create_directory(directory);
    const std::string previous = scratch.file("previous.xml");
    writeWholeFile(previous, "vorher");
    const std::string linkToFifo = scratch.file("to-fifo.xml");
    fs::create_symlink("fifo.xml", linkToFifo);
    const std::string linked = scratch.file("linked.xml");
    writeWholeFile(linked, "vorher");
    const std::string linkToFile = scratch.file("to-file.xml");
    fs::create_symlink("linked.xml", linkToFile);
    const std::string settings = scratch.file("host.settings");
    writeWholeFile(settings, "schema.version = 11\n");
    for (const char* sub : {"a", "b", "out"}) fs::create_directory(scratch.file(sub));
    copyOfTheSample(scratch.file("a/x.xml"));
    copyOfTheSample(scratch.file("b/x.xml"));
    const std::string longest = scratch.file(std::string(255 - 4, 'n') + ".xml");
    const std::string tooLong = scratch.file(std::string(256 - 4, 'n') + ".pdf");
    RunOptions limited;
    limited.fileSizeLimit = 4096;

    std::vector<Probe> probes = {
        {"a FIFO",
         {"convert", "-o", fifo, decl},
         {},
         3,
         head + "Cannot write: " + fifo + " ist keine regulaere Datei\n",
         "",
         {},
         ""},
        {"a directory",
         {"convert", "-o", directory, decl},
         {},
         3,
         head + "Cannot write: " + directory + " ist keine regulaere Datei\n",
         "",
         {},
         ""},
        {"a link to a FIFO",
         {"convert", "-o", linkToFifo, decl},
         {},
         3,
         head + "Cannot write: " + linkToFifo + " ist keine regulaere Datei\n",
         "",
         {},
         ""},
        {"a link to a file: the file is replaced, the link stays",
         {"convert", "-o", linkToFile, decl},
         {},
         0,
         head + "Read as ZWS: 0\nWritten: " + linkToFile + "\nResult code: 0\n",
         "",
         {linked},
         "<Vordruck"},
        {"over the file-size limit",
         {"convert", "-o", previous, decl},
         limited,
         3,
         head + "Read as ZWS: 0\nCannot write: " + previous + " kann nicht geschrieben werden: File too large\n",
         "",
         {},
         ""},
        {"the longest name",
         {"convert", "-o", longest, decl},
         {},
         0,
         head + "Read as ZWS: 0\nWritten: " + longest + "\nResult code: 0\n",
         "",
         {longest},
         "<Vordruck"},
        {"the input itself",
         {"convert", "-o", decl, decl},
         {},
         3,
         head + "Cannot write: " + decl + " is an input of this call and is not overwritten\n",
         "",
         {},
         ""},
        {"the input by another name",
         {"convert", "-o", scratch.path() + "/./decl.xml", decl},
         {},
         3,
         head + "Cannot write: " + scratch.path() + "/./decl.xml (" + decl +
             ") is an input of this call and is not overwritten\n",
         "",
         {},
         ""},
        {"the settings file",
         {"convert", "--settings", settings, "-o", settings, decl},
         {},
         3,
         head + "Cannot write: " + settings + " is an input of this call and is not overwritten\n",
         "",
         {},
         ""},
        {"two inputs of one base name",
         {"convert", "--output-dir", scratch.file("out"), "a/x.xml", "b/x.xml"},
         [&] {
             RunOptions inScratch;
             inScratch.directory = scratch.path();
             return inScratch;
         }(),
         3,
         "==> a/x.xml <==\nRead as ZWS: 0\nWritten: " + scratch.file("out/x.nds.xml") +
             "\nResult code: 0\n\n==> b/x.xml <==\nCannot write: " + scratch.file("out/x.nds.xml") +
             " was written before in this call and is not overwritten\n",
         "",
         {scratch.file("out/x.nds.xml")},
         "<Vordruck"},
        {"print to a FIFO",
         {"print", "-o", fifo, decl},
         {},
         3,
         head + "Cannot write: " + fifo + " ist keine regulaere Datei\n" + PDF_REFUSED,
         "",
         {},
         ""},
        {"print to a name the file system cannot take",
         {"print", "-o", tooLong, decl},
         {},
         3,
         head + "Cannot write: " + tooLong + ": File name too long\n" + PDF_REFUSED,
         "",
         {},
         ""},
        {"print the declaration over itself",
         {"print", "-o", decl, decl},
         {},
         3,
         head + "Cannot write: " + decl + " is an input of this call and is not overwritten\n" + PDF_REFUSED,
         "",
         {},
         ""},
        {"schema to a FIFO",
         {"schema", "zws_000002_11.xsd", "-o", fifo},
         {},
         3,
         "Schema version: 000002\nSchema file zws_000002_11.xsd not written: " + fifo + " ist keine regulaere Datei\n",
         "",
         {},
         ""},
    };
    // Where a device node can be made, it is a target like any other that is
    // no regular file.
    const std::string device = scratch.file("null.xml");
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        probes.push_back({"a device",
                          {"convert", "-o", device, decl},
                          {},
                          3,
                          head + "Cannot write: " + device + " ist keine regulaere Datei\n",
                          "",
                          {},
                          ""});
    }
    runProbes(scratch.path(), probes);
}

// Apart from the table above: the print engine's complaints are no concern
// here, and the first PDF must come through unchanged.
TEST(KavoHostEdgeTest, APdfWrittenInACallIsNeverOverwrittenInIt) {
    ScratchDir scratch;
    for (const char* sub : {"a", "b", "out"}) fs::create_directory(scratch.file(sub));
    copyOfTheSample(scratch.file("a/x.xml"));
    copyOfTheSample(scratch.file("b/x.xml"));
    RunOptions inScratch;
    inScratch.directory = scratch.path();
    const std::string pdf = scratch.file("out/x.pdf");
    runProbes(scratch.path(), {{"two inputs of one base name",
                                {"print", "--output-dir", scratch.file("out"), "a/x.xml", "b/x.xml"},
                                inScratch,
                                3,
                                "==> a/x.xml <==\nRead as ZWS: 0\nCheck: 0\nWritten: " + pdf +
                                    "\nResult code: 0\n\n==> b/x.xml <==\nCannot write: " + pdf +
                                    " was written before in this call and is not overwritten\n" + PDF_REFUSED,
                                std::nullopt,
                                {pdf},
                                "%PDF-"}});
}

TEST(KavoHostEdgeTest, AReportOrLogLineThatIsLostFailsTheCall) {
    ScratchDir scratch;
    const std::string decl = scratch.file("decl.xml");
    copyOfTheSample(decl);
    const std::string report = "==> " + decl + " <==\nRead as ZWS: 0\n";
    RunOptions full;
    full.standardOutput = "/dev/full";
    RunOptions closed;
    closed.closeStandardOutput = true;
    runProbes(scratch.path(),
              {
                  {"standard output on a full device",
                   {"check", decl},
                   full,
                   3,
                   "",
                   "kavo-host: standard output cannot be written: No space left on device\n",
                   {},
                   ""},
                  {"standard output closed",
                   {"check", decl},
                   closed,
                   3,
                   "",
                   "kavo-host: standard output is closed\n",
                   {},
                   ""},
                  {"standard output closed, with a log file that would take its place",
                   {"check", "--log-file", scratch.file("host.log"), decl},
                   closed,
                   3,
                   "",
                   "kavo-host: standard output is closed\n",
                   {},
                   ""},
                  // The report comes through in full; the lost log fails the call.
                  {"the log on a full device",
                   {"check", "--log-file", "/dev/full", "--log-level", "0", decl},
                   {},
                   3,
                   report + ERFOLG,
                   "kavo-host: Protokolldatei /dev/full kann nicht geschrieben werden: No space left on device\n",
                   {},
                   ""},
                  {"the log is the declaration",
                   {"check", "--log-file", decl, decl},
                   {},
                   3,
                   "",
                   "kavo-host: the log file " + decl + " is not written: " + decl + " is an input of this call\n",
                   {},
                   ""},
              });
}

TEST(KavoHostEdgeTest, OutsideInputIsTakenOrRefusedClearly) {
    ScratchDir scratch;
    const std::string sample = readWholeFile(EXAMPLES + "/gewst2018_zws.xml");
    const std::string nul = scratch.file("nul.xml");
    writeWholeFile(nul, sample + std::string(1, '\0') + sample);
    const std::string comment = scratch.file("comment.xml");
    copyOfTheSample(comment, "<Tamrin ", "<!-- <Vordruck lfdNr=\"1\" name=\"GewSt1A\"> -->\n<Tamrin ");
    const std::string iso = scratch.file("iso.xml");
    copyOfTheSample(iso, "<Erstelldatum>20190315", "<Erstelldatum>2019-03-15");
    const std::string settingsDir = scratch.file("settings.d");
    fs::create_directory(settingsDir);
    const std::string fifo = scratch.file("fifo.settings");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string big = scratch.file("big.settings");
    writeWholeFile(big, "schema.version = 11\n" + std::string(1024 * 1024, '#'));
    const std::string numbers = scratch.file("numbers.settings");
    writeWholeFile(numbers,
                   "\xEF\xBB\xBF"
                   "ergebnis.maxFehler = 3 = 2\n"
                   "# Kommentar\n"
                   "ergebnis.maxHinweise = 0x3\n"
                   "rueckuebermittlung.herstellerPK = 12345678901234567890\n"
                   "schema.version = 11\n");
    const std::string truncated = scratch.file("truncated.so");
    writeWholeFile(truncated, readWholeFile(TEST_PLUGIN).substr(0, 4096));

    const std::string xmlRefused =
        "Read as ZWS: 610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)\n"
        "Result code: 610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)\n";
    std::vector<Probe> probes = {
        {"a NUL behind the root",
         {"check", nul},
         {},
         3,
         "==> " + nul + " <==\n" + xmlRefused,
         "[4] XML Reader: Das Zeichen U+0000 ist in XML nicht erlaubt (Byte " + std::to_string(sample.size()) + ")\n",
         {},
         ""},
        {"a comment that looks like NDS",
         {"check", comment},
         {},
         0,
         "==> " + comment + " <==\nRead as ZWS: 0\n" + ERFOLG,
         "",
         {},
         ""},
        {"a creation date in ISO form is accepted",
         {"check", iso},
         {},
         0,
         "==> " + iso + " <==\nRead as ZWS: 0\n" + ERFOLG,
         "",
         {},
         ""},
        {"a creation date in ISO form is not converted",
         {"convert", "-o", scratch.file("iso.nds.xml"), iso},
         {},
         3,
         "==> " + iso +
             " <==\nRead as ZWS: 0\nResult code: 610301001 (Die Daten konnten nicht als NDS-XML "
             "geschrieben werden.)\n",
         "[4] Fehler beim Schreiben der NDS-XML: Erstellzeit ist falsch und kann im ErklSteuerWriter nicht geparst "
         "werden\n",
         {},
         ""},
        {"numbers that are none, behind a byte-order mark",
         {"check", "--settings", numbers, comment},
         {},
         0,
         "==> " + comment + " <==\nRead as ZWS: 0\n" + ERFOLG,
         "kavo-host: warning: " + numbers +
             ", line 1: ergebnis.maxFehler = \"3 = 2\" is no whole number in the "
             "32-bit range; the setting is not used\n"
             "kavo-host: warning: " +
             numbers +
             ", line 3: ergebnis.maxHinweise = \"0x3\" is no whole number in the "
             "32-bit range; the setting is not used\n"
             "kavo-host: warning: " +
             numbers +
             ", line 4: rueckuebermittlung.herstellerPK = \"12345678901234567890\" "
             "is no whole number in the 32-bit range; the setting is not used\n",
         {},
         ""},
        {"a truncated module",
         {"check", "--plugin", truncated, comment},
         {},
         3,
         "",
         "kavo-host: Plug-in " + truncated +
             " kann nicht geladen werden: unvollstaendig: ein Segment reicht ueber das Dateiende\n",
         {},
         ""},
    };
    for (const std::string& settings : {settingsDir, fifo, std::string("/dev/zero"), big}) {
        probes.push_back({"settings from " + settings,
                          {"check", "--settings", settings, comment},
                          {},
                          3,
                          "",
                          "kavo-host: Einstellungsdatei " + settings + " kann nicht gelesen werden\n",
                          {},
                          ""});
    }
    // A time of transmission is a real date and time, or the print is not
    // made: the page would state a day that never was.
    for (const std::string& time : {std::string("20190230143000"), std::string("20190229000000"), std::string("abc"),
                                    std::string("20190305240000"), std::string("2019030514300"),
                                    std::string("201903051430001"), std::string("00000305143000")}) {
        probes.push_back({"transmitted at " + time,
                          {"print", "--transmitted", time, "-o", scratch.file("transmitted.pdf"), comment},
                          {},
                          3,
                          "",
                          "kavo-host: --transmitted takes a date and time YYYYMMDDhhmmss, not \"" + time +
                              "\"\nTry \"kavo-host --help\".\n",
                          {},
                          ""});
    }
    runProbes(scratch.path(), probes);
}

}  // namespace

// kavo-host at the edges, run as a program over the GewSt 2018 plug-in: the
// files it writes (targets that are no regular file, links, a full or
// limited disk, outputs that are inputs, two outputs of one name, names the
// file system cannot take), lost standard output and log, and outside input
// it must take or refuse clearly (a NUL character, a comment that looks like
// data, a creation date in another form, other encodings, bytes cut short at
// the end, settings files, a damaged module), files an unprivileged caller
// may not write, and signals in the middle of a print. Each probe states the
// exit status (or the signal that ends the call), the report, the complaints
// and which files of its scratch directory must or may change; every other
// file must be left exactly as it was (content, rights, owner), and no
// temporary file may remain.

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/times.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostRun.h"
#if defined(KAVO_SCALED_DECLARATIONS)
#include "Erklaerungen.h"
#endif

namespace {

namespace fs = std::filesystem;

const std::string HOST = KAVO_HOST_EXE;
const std::string PLUGIN = KAVO_GEWST_PLUGIN;
const std::string TEST_PLUGIN = KAVO_TEST_PLUGIN;
const std::string DATA_PLUGIN = KAVO_DATA_PLUGIN;
const std::string EXAMPLES = KAVO_EXAMPLES_DIR;

// The end of the sample's check report.
const std::string ERFOLG =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n"
    "\t<Erfolg/>\r\n</KavoBearbeiteVorgang>\nReceiver: L BY\nResult code: 0\n";

const std::string PDF_REFUSED =
    "Result code: 610501004 (Die PDF-Datei für den Ausdruck kann nicht angelegt oder beschrieben werden.)\n";

// One call of kavo-host and what must come of it, made with probe() and its
// named setters, one row each:
//
//   probe("a FIFO", {"convert", "-o", fifo, decl}).exits(3).prints(head + "...")
struct Probe {
    std::string name;
    std::vector<std::string> args;  // the plug-in is added unless they name one
    RunOptions options;
    int exitStatus = 0;
    int signal = 0;  // the signal that must end the call instead of an exit
    // The report and the complaints on standard error; not compared when absent.
    std::optional<std::string> out = std::string();
    std::optional<std::string> err = std::string();
    // Text the complaints must hold, where they are not compared whole.
    std::vector<std::string> errHolds;
    // The files that must come into being or change, each holding `written`.
    std::set<std::string> changed;
    std::string written;
    // The files that may change, but only into one complete file: one that
    // begins with `begins` and ends with `ends`.
    std::set<std::string> mayChange;
    std::string begins;
    std::string ends;

    Probe& with(RunOptions o) {
        options = std::move(o);
        return *this;
    }
    Probe& exits(int status) {
        exitStatus = status;
        return *this;
    }
    Probe& endsBy(int sig) {
        exitStatus = -1;
        signal = sig;
        out.reset();
        err.reset();
        return *this;
    }
    Probe& prints(std::optional<std::string> report) {
        out = std::move(report);
        return *this;
    }
    Probe& complains(std::optional<std::string> complaints) {
        err = std::move(complaints);
        return *this;
    }
    Probe& complainsOf(std::string line) {
        err.reset();
        errHolds.push_back(std::move(line));
        return *this;
    }
    Probe& writes(std::set<std::string> files, std::string marker) {
        changed = std::move(files);
        written = std::move(marker);
        return *this;
    }
    Probe& mayReplace(std::string file, std::string first, std::string last) {
        mayChange.insert(std::move(file));
        begins = std::move(first);
        ends = std::move(last);
        return *this;
    }
};

Probe probe(std::string name, std::vector<std::string> args) {
    Probe p;
    p.name = std::move(name);
    p.args = std::move(args);
    return p;
}

// Every entry below `directory` as what it is: a file's rights, owner and
// content, a link's target, or its kind.
std::map<std::string, std::string> snapshot(const std::string& directory) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        const fs::file_status status = entry.symlink_status();
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        const std::string rights =
            std::string(mode) + " " + std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + " ";
        std::string what;
        if (fs::is_symlink(status)) {
            what = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            what = "file " + rights + readWholeFile(entry.path().string());
        } else if (fs::is_directory(status)) {
            what = "directory " + rights;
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
        EXPECT_EQ(probe.signal, run.signal);
        if (probe.out) {
            EXPECT_EQ(*probe.out, run.out);
        }
        if (probe.err) {
            EXPECT_EQ(*probe.err, run.err);
        }
        for (const std::string& line : probe.errHolds) EXPECT_NE(std::string::npos, run.err.find(line)) << run.err;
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
        for (const std::string& path : probe.mayChange) {
            auto it = after.find(path);
            if (it == after.end() || unchanged[path] == it->second) continue;
            const std::string& now = it->second;
            EXPECT_EQ(0u, now.find("file ")) << path;
            const std::string::size_type content = now.find(' ', now.find(' ', 5) + 1) + 1;
            EXPECT_EQ(0, now.compare(content, probe.begins.size(), probe.begins)) << path;
            EXPECT_TRUE(now.size() >= probe.ends.size() &&
                        now.compare(now.size() - probe.ends.size(), probe.ends.size(), probe.ends) == 0)
                << path;
            after.erase(it);
            unchanged.erase(path);
        }
        EXPECT_EQ(unchanged, after);
    }
}

// `text` in another encoding, with its declaration saying so.
std::string encoded(std::string text, const char* encoding) {
    const std::string from = "encoding=\"UTF-8\"";
    const std::string::size_type at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no encoding declaration");
    text.replace(at, from.size(), std::string("encoding=\"") + encoding + "\"");
    const iconv_t converter = ::iconv_open(encoding, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter");
    std::string out(text.size() * 4 + 16, '\0');
    char* in = text.data();
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t n = ::iconv(converter, &in, &inLeft, &to, &outLeft);
    ::iconv_close(converter);
    if (n == static_cast<std::size_t>(-1)) throw std::runtime_error("cannot convert");
    out.resize(out.size() - outLeft);
    return out;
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
    // The limit as a shell's ulimit leaves it: SIGXFSZ at its default.
    RunOptions limitedWithSignal = limited;
    limitedWithSignal.fileSizeSignal = true;
    RunOptions inScratch;
    inScratch.directory = scratch.path();
    const std::string tooLarge = " kann nicht geschrieben werden: File too large\n";

    std::vector<Probe> probes = {
        probe("a FIFO", {"convert", "-o", fifo, decl})
            .exits(3)
            .prints(head + "Cannot write: " + fifo + " ist keine regulaere Datei\n"),
        probe("a directory", {"convert", "-o", directory, decl})
            .exits(3)
            .prints(head + "Cannot write: " + directory + " ist keine regulaere Datei\n"),
        probe("a link to a FIFO", {"convert", "-o", linkToFifo, decl})
            .exits(3)
            .prints(head + "Cannot write: " + linkToFifo + " ist keine regulaere Datei\n"),
        probe("a link to a file: the file is replaced, the link stays", {"convert", "-o", linkToFile, decl})
            .prints(head + "Read as ZWS: 0\nWritten: " + linkToFile + "\nResult code: 0\n")
            .writes({linked}, "<Vordruck"),
        probe("over the file-size limit", {"convert", "-o", previous, decl})
            .with(limited)
            .exits(3)
            .prints(head + "Read as ZWS: 0\nCannot write: " + previous + tooLarge),
        // former fault: SIGXFSZ ended the call with status 153 and no word
        probe("over the file-size limit, SIGXFSZ at its default", {"convert", "-o", previous, decl})
            .with(limitedWithSignal)
            .exits(3)
            .prints(head + "Read as ZWS: 0\nCannot write: " + previous + tooLarge),
        probe("a print over the file-size limit, SIGXFSZ at its default", {"print", "-o", previous, decl})
            .with(limitedWithSignal)
            .exits(3)
            .prints(head + "Read as ZWS: 0\nCheck: 0\nResult code: 610501103 (Die PDF-Datei konnte nicht erstellt oder "
                           "geschrieben werden.)\n")
            // A sanitizer's report of its suppressions may follow a print.
            .complainsOf("[4] kavoprint: PDF " + previous + tooLarge +
                         "[4] Aufruf der PDF-Erstellung ist gescheitert, Fehlercode = 610501103\n"),
        probe("the longest name", {"convert", "-o", longest, decl})
            .prints(head + "Read as ZWS: 0\nWritten: " + longest + "\nResult code: 0\n")
            .writes({longest}, "<Vordruck"),
        probe("the input itself", {"convert", "-o", decl, decl})
            .exits(3)
            .prints(head + "Cannot write: " + decl + " is an input of this call and is not overwritten\n"),
        probe("the input by another name", {"convert", "-o", scratch.path() + "/./decl.xml", decl})
            .exits(3)
            .prints(head + "Cannot write: " + scratch.path() + "/./decl.xml (" + decl +
                    ") is an input of this call and is not overwritten\n"),
        probe("the settings file", {"convert", "--settings", settings, "-o", settings, decl})
            .exits(3)
            .prints(head + "Cannot write: " + settings + " is an input of this call and is not overwritten\n"),
        probe("two inputs of one base name", {"convert", "--output-dir", scratch.file("out"), "a/x.xml", "b/x.xml"})
            .with(inScratch)
            .exits(3)
            .prints("==> a/x.xml <==\nRead as ZWS: 0\nWritten: " + scratch.file("out/x.nds.xml") +
                    "\nResult code: 0\n\n==> b/x.xml <==\nCannot write: " + scratch.file("out/x.nds.xml") +
                    " was written before in this call and is not overwritten\n")
            .writes({scratch.file("out/x.nds.xml")}, "<Vordruck"),
        probe("print to a FIFO", {"print", "-o", fifo, decl})
            .exits(3)
            .prints(head + "Cannot write: " + fifo + " ist keine regulaere Datei\n" + PDF_REFUSED),
        probe("print to a name the file system cannot take", {"print", "-o", tooLong, decl})
            .exits(3)
            .prints(head + "Cannot write: " + tooLong + ": File name too long\n" + PDF_REFUSED),
        probe("print the declaration over itself", {"print", "-o", decl, decl})
            .exits(3)
            .prints(head + "Cannot write: " + decl + " is an input of this call and is not overwritten\n" +
                    PDF_REFUSED),
        probe("schema to a FIFO", {"schema", "zws_000002_11.xsd", "-o", fifo})
            .exits(3)
            .prints("Schema version: 000002\nSchema file zws_000002_11.xsd not written: " + fifo +
                    " ist keine regulaere Datei\n"),
        // former fault: an empty name meant no -o, and the NDS text went to
        // standard output
        probe("an empty output name", {"convert", "-o", "", decl})
            .exits(3)
            .prints("")
            .complains("kavo-host: --output needs a file name\nTry \"kavo-host --help\".\n"),
        // former fault: the name split the report's line
        probe("a newline in an output name", {"convert", "-o", scratch.file("zwei\nzeilen.xml"), decl})
            .prints(head + "Read as ZWS: 0\nWritten: " + scratch.file("zwei\\nzeilen.xml") + "\nResult code: 0\n")
            .writes({scratch.file("zwei\nzeilen.xml")}, "<Vordruck"),
        // The folder cannot be made where a file stands.
        probe("a control character in a refused name", {"print", "-o", decl + "/fehlt\x01/x.pdf", decl})
            .exits(3)
            .prints(head + "Cannot write: " + decl + "/fehlt\\x01/x.pdf: the folder " + decl +
                    "/fehlt\\x01 cannot be made: Not a directory\n" + PDF_REFUSED),
    };
    // Where a device node can be made, it is a target like any other that is
    // no regular file.
    const std::string device = scratch.file("null.xml");
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        probes.push_back(probe("a device", {"convert", "-o", device, decl})
                             .exits(3)
                             .prints(head + "Cannot write: " + device + " ist keine regulaere Datei\n"));
    }
    runProbes(scratch.path(), probes);
}

// Former faults: convert and schema replaced a write-protected file of the
// caller's own, or another user's file in a directory all may write, and the
// new file then belonged to the caller; print into a directory it could not
// write rendered everything first and then named the reason twice. Run as
// nobody, which needs a privileged suite.
TEST(KavoHostEdgeTest, AnUnprivilegedCallerReplacesNoFileItMayNotWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "runs kavo-host as nobody, which needs a suite that runs as root";
    constexpr uid_t NOBODY = 65534;
    constexpr gid_t NOGROUP = 65534;
    ScratchDir scratch;
    ASSERT_EQ(0, ::chmod(scratch.path().c_str(), 0777));
    const std::string decl = scratch.file("decl.xml");
    copyOfTheSample(decl);
    const std::string head = "==> " + decl + " <==\n";
    const std::string own = scratch.file("own.xml");
    writeWholeFile(own, "vorher");
    ASSERT_EQ(0, ::chown(own.c_str(), NOBODY, NOGROUP));
    ASSERT_EQ(0, ::chmod(own.c_str(), 0444));
    const std::string theirs = scratch.file("theirs.xml");
    writeWholeFile(theirs, "vorher");
    ASSERT_EQ(0, ::chmod(theirs.c_str(), 0644));
    const std::string locked = scratch.file("locked");
    fs::create_directory(locked);
    ASSERT_EQ(0, ::chmod(locked.c_str(), 0755));
    const std::string nobodys = scratch.file("nobodys.xml");
    writeWholeFile(nobodys, "vorher");
    ASSERT_EQ(0, ::chown(nobodys.c_str(), NOBODY, NOGROUP));
    ASSERT_EQ(0, ::chmod(nobodys.c_str(), 0640));
    RunOptions asNobody;
    asNobody.user = NOBODY;
    asNobody.group = NOGROUP;
    const std::string denied = " kann nicht geschrieben werden: Permission denied\n";

    runProbes(scratch.path(),
              {
                  probe("a write-protected file of one's own", {"convert", "-o", own, decl})
                      .with(asNobody)
                      .exits(3)
                      .prints(head + "Cannot write: " + own + denied),
                  probe("another user's file", {"convert", "-o", theirs, decl})
                      .with(asNobody)
                      .exits(3)
                      .prints(head + "Cannot write: " + theirs + denied),
                  probe("a schema over another user's file", {"schema", "zws_000002_11.xsd", "-o", theirs})
                      .with(asNobody)
                      .exits(3)
                      .prints("Schema version: 000002\nSchema file zws_000002_11.xsd not written: " + theirs +
                              " kann nicht geschrieben werden: Permission denied\n"),
                  probe("a print over another user's file", {"print", "-o", theirs, decl})
                      .with(asNobody)
                      .exits(3)
                      .prints(head + "Cannot write: " + theirs + denied + PDF_REFUSED),
                  // Refused before the declaration is read, let alone printed.
                  probe("a print into a directory one may not write", {"print", "-o", locked + "/x.pdf", decl})
                      .with(asNobody)
                      .exits(3)
                      .prints(head + "Cannot write: " + locked + "/x.pdf" + denied + PDF_REFUSED),
                  probe("prints into a directory one may not write", {"print", "--output-dir", locked, decl})
                      .with(asNobody)
                      .exits(3)
                      .prints(head + "Cannot write: " + locked + "/decl.pdf" + denied + PDF_REFUSED),
                  probe("a conversion into a directory one may not write", {"convert", "--output-dir", locked, decl})
                      .with(asNobody)
                      .exits(3)
                      .prints(head + "Cannot write: " + locked + "/decl.nds.xml" + denied),
                  // A privileged caller replaces it; the file stays nobody's.
                  probe("root replaces nobody's file", {"convert", "-o", nobodys, decl})
                      .prints(head + "Read as ZWS: 0\nWritten: " + nobodys + "\nResult code: 0\n")
                      .writes({nobodys}, "0640 65534:65534 <Nutzdatenblock>"),
              });
}

#if defined(KAVO_SCALED_DECLARATIONS)
// The processor time (user and system, in clock ticks) of the children
// waited for so far, and of the running process `pid`.
long childrenTicks() {
    struct tms times {};
    ::times(&times);
    return static_cast<long>(times.tms_cutime + times.tms_cstime);
}

long ticksOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's name, which is in parentheses and may
    // hold blanks: utime and stime are the 12th and 13th of them.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) ticks += std::stol(field);
    }
    return ticks;
}
#endif

// Former fault: SIGINT, SIGTERM, SIGHUP and SIGKILL in a print left a hidden
// temporary beside the target. Each comes in the middle of a large print: the
// call ends as the signal would, the target is the old one or a complete PDF,
// and nothing else is left.
TEST(KavoHostEdgeTest, ASignalInTheMiddleOfALargePrintLeavesNoTemporary) {
#if !defined(KAVO_SCALED_DECLARATIONS)
    GTEST_SKIP() << "needs the benchmark's scaled declarations (KAVO_BUILD_BENCHMARKS)";
#else
    ScratchDir scratch;
    const std::string large = scratch.file("large.xml");
    writeWholeFile(large, kavo::bench::skalierteErklaerung({99, 1000, 500}));
    const std::string target = scratch.file("large.pdf");
    writeWholeFile(target, "vorher");
    // The middle is told by the processor time the print has taken, which a
    // busy machine stretches less than the time on the clock. A shared
    // machine's processors still differ in speed from one run to the next
    // (three times, seen), so the signal comes after a quarter of the time:
    // past the read and the check, which take about a sixth, and before the
    // end even on a processor three times as fast.
    const std::string other = scratch.file("other.pdf");
    const long before = childrenTicks();
    const HostRun whole = runProgram(HOST, {"print", "-o", other, large, "--plugin", PLUGIN});
    const long quarter = (childrenTicks() - before) / 4;
    ASSERT_EQ(0, whole.exitStatus) << whole.out << whole.err;
    ASSERT_GT(quarter, 2) << "the print is too short to be interrupted in its middle";
    std::vector<Probe> probes;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        RunOptions interrupted;
        interrupted.whileRunning = [sig, quarter](pid_t pid) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (ticksOf(pid) < quarter && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::kill(pid, sig);
        };
        probes.push_back(probe(std::string("signal ") + strsignal(sig), {"print", "-o", target, large})
                             .with(interrupted)
                             .endsBy(sig)
                             .mayReplace(target, "%PDF-", "%%EOF\n"));
    }
    runProbes(scratch.path(), probes);
#endif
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
    runProbes(scratch.path(), {probe("two inputs of one base name",
                                     {"print", "--output-dir", scratch.file("out"), "a/x.xml", "b/x.xml"})
                                   .with(inScratch)
                                   .exits(3)
                                   .prints("==> a/x.xml <==\nRead as ZWS: 0\nCheck: 0\nWritten: " + pdf +
                                           "\nResult code: 0\n\n==> b/x.xml <==\nCannot write: " + pdf +
                                           " was written before in this call and is not overwritten\n" + PDF_REFUSED)
                                   .complains(std::nullopt)
                                   .writes({pdf}, "%PDF-")});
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
    runProbes(
        scratch.path(),
        {
            probe("standard output on a full device", {"check", decl})
                .with(full)
                .exits(3)
                .complains("kavo-host: standard output cannot be written: No space left on device\n"),
            probe("standard output closed", {"check", decl})
                .with(closed)
                .exits(3)
                .complains("kavo-host: standard output is closed\n"),
            probe("standard output closed, with a log file that would take its place",
                  {"check", "--log-file", scratch.file("host.log"), decl})
                .with(closed)
                .exits(3)
                .complains("kavo-host: standard output is closed\n"),
            // The report comes through in full; the lost log fails the call.
            probe("the log on a full device", {"check", "--log-file", "/dev/full", "--log-level", "0", decl})
                .exits(3)
                .prints(report + ERFOLG)
                .complains(
                    "kavo-host: Protokolldatei /dev/full kann nicht geschrieben werden: No space left on device\n"),
            probe("the log is the declaration", {"check", "--log-file", decl, decl})
                .exits(3)
                .complains("kavo-host: the log file " + decl + " is not written: " + decl +
                           " is an input of this call\n"),
        });
}

TEST(KavoHostEdgeTest, OutsideInputIsTakenOrRefusedClearly) {
    ScratchDir scratch;
    const std::string sample = readWholeFile(EXAMPLES + "/gewst2018_zws.xml");
    const std::string nds = readWholeFile(EXAMPLES + "/gewst2018_nds.xml");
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
    const std::string unread = scratch.file("unread.settings");
    writeWholeFile(unread, std::string("ergebnis.maxFehlr = 1\nlog.debug = yes\nhersteller.rechte.1234 = 4\n") +
                               std::string("ergebnis.maxHinweise = 1\0"
                                           "2\n",
                                           27) +
                               "druck.vorlag = x\n");
    const std::string truncated = scratch.file("truncated.so");
    writeWholeFile(truncated, readWholeFile(TEST_PLUGIN).substr(0, 4096));
    // The creation date and time glued together read as another moment.
    const std::string glued = scratch.file("glued.xml");
    copyOfTheSample(glued, "<Erstelldatum>20190315</Erstelldatum>\n            <Erstellzeit>103000",
                    "<Erstelldatum>2019031</Erstelldatum>\n            <Erstellzeit>103000");
    const std::string shortDate = scratch.file("short.xml");
    copyOfTheSample(shortDate, "<Erstelldatum>20190315</Erstelldatum>\n            <Erstellzeit>103000",
                    "<Erstelldatum>201903</Erstelldatum>\n            <Erstellzeit>151200");
    // Other encodings of the sample and of the NDS sample.
    const std::string utf16 = scratch.file("utf16.xml");
    writeWholeFile(utf16, encoded(sample, "UTF-16"));
    const std::string nds16 = scratch.file("nds16.xml");
    writeWholeFile(nds16, encoded(nds, "UTF-16"));
    const std::string nds32 = scratch.file("nds32.xml");
    writeWholeFile(nds32, encoded(nds, "UTF-32"));
    const std::string ndsEbcdic = scratch.file("nds-ebcdic.xml");
    writeWholeFile(ndsEbcdic, encoded(nds, "IBM037"));
    // Bytes cut short behind the root.
    const std::string oddByte = scratch.file("odd.xml");
    writeWholeFile(oddByte, encoded(sample, "UTF-16") + "x");
    const std::string lessThan = scratch.file("less-than.xml");
    writeWholeFile(lessThan, encoded(sample, "UTF-16") + "<");
    const std::string cutShort = scratch.file("cut-short.xml");
    writeWholeFile(cutShort, sample + "\xC3");

    const std::string xmlRefused =
        "Read as ZWS: 610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)\n"
        "Result code: 610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)\n";
    const std::string ndsChecked = "Read as NDS: 0\n" + ERFOLG;
    const std::string notWritten =
        " <==\nRead as ZWS: 0\nResult code: 610301001 (Die Daten konnten nicht als NDS-XML geschrieben werden.)\n";
    const std::string cutShortAt = "[4] XML Reader: Unvollstaendiges Zeichen am Ende der Eingabedaten (Byte ";
    std::vector<Probe> probes = {
        probe("a NUL behind the root", {"check", nul})
            .exits(3)
            .prints("==> " + nul + " <==\n" + xmlRefused)
            .complains("[4] XML Reader: Das Zeichen U+0000 ist in XML nicht erlaubt (Byte " +
                       std::to_string(sample.size()) + ")\n"),
        probe("a comment that looks like NDS", {"check", comment})
            .prints("==> " + comment + " <==\nRead as ZWS: 0\n" + ERFOLG),
        probe("a creation date in ISO form is accepted", {"check", iso})
            .prints("==> " + iso + " <==\nRead as ZWS: 0\n" + ERFOLG),
        probe("a creation date in ISO form is not converted", {"convert", "-o", scratch.file("iso.nds.xml"), iso})
            .exits(3)
            .prints("==> " + iso + notWritten)
            .complains("[4] Fehler beim Schreiben der NDS-XML: Erstelldatum ist falsch und kann im ErklSteuerWriter "
                       "nicht geparst werden\n"),
        // former fault: date and time were judged glued together, so the
        // time's digits completed the date and another moment was written
        probe("a short date is not completed by the time", {"convert", "-o", scratch.file("glued.nds.xml"), glued})
            .exits(3)
            .prints("==> " + glued + notWritten)
            .complains("[4] Fehler beim Schreiben der NDS-XML: Erstelldatum ist falsch und kann im ErklSteuerWriter "
                       "nicht geparst werden\n"),
        probe("a date of year and month keeps its own time",
              {"convert", "-o", scratch.file("short.nds.xml"), shortDate})
            .prints("==> " + shortDate + " <==\nRead as ZWS: 0\nWritten: " + scratch.file("short.nds.xml") +
                    "\nResult code: 0\n")
            .writes({scratch.file("short.nds.xml")},
                    "<Erstelldatum>20190300</Erstelldatum>\r\n\t\t\t\t<Erstellzeit>151200</Erstellzeit>"),
        // former fault: a text search took another encoding for ZWS
        probe("NDS in UTF-16 is told by its elements", {"check", nds16}).prints("==> " + nds16 + " <==\n" + ndsChecked),
        probe("NDS in UTF-32", {"check", nds32}).prints("==> " + nds32 + " <==\n" + ndsChecked),
        probe("NDS in EBCDIC", {"check", ndsEbcdic}).prints("==> " + ndsEbcdic + " <==\n" + ndsChecked),
        // former faults: the parser passed over bytes cut short at the end
        probe("an odd byte behind UTF-16", {"check", oddByte})
            .exits(3)
            .prints("==> " + oddByte + " <==\n" + xmlRefused)
            .complains(cutShortAt + std::to_string(encoded(sample, "UTF-16").size()) + ")\n"),
        probe("a '<' byte behind UTF-16", {"check", lessThan})
            .exits(3)
            .prints("==> " + lessThan + " <==\n" + xmlRefused)
            .complains(cutShortAt + std::to_string(encoded(sample, "UTF-16").size()) + ")\n"),
        probe("a UTF-8 sequence cut short at the end", {"check", cutShort})
            .exits(3)
            .prints("==> " + cutShort + " <==\n" + xmlRefused)
            .complains(cutShortAt + std::to_string(sample.size()) + ")\n"),
        probe("numbers that are none, behind a byte-order mark", {"check", "--settings", numbers, comment})
            .prints("==> " + comment + " <==\nRead as ZWS: 0\n" + ERFOLG)
            .complains("kavo-host: warning: " + numbers +
                       ", line 1: ergebnis.maxFehler = \"3 = 2\" is no whole number in the 32-bit range; the setting "
                       "is not used\n"
                       "kavo-host: warning: " +
                       numbers +
                       ", line 3: ergebnis.maxHinweise = \"0x3\" is no whole number in the 32-bit range; the setting "
                       "is not used\n"
                       "kavo-host: warning: " +
                       numbers +
                       ", line 4: rueckuebermittlung.herstellerPK = \"12345678901234567890\" is no whole number in "
                       "the 32-bit range; the setting is not used\n"),
        // former fault: all of these were taken without a word, and a NUL
        // in a value went to the terminal as it was
        probe("keys nobody reads, a truth value that does not read, a NUL", {"check", "--settings", unread, comment})
            .prints("==> " + comment + " <==\nRead as ZWS: 0\n" + ERFOLG)
            .complains("kavo-host: warning: " + unread +
                       ", line 1: ergebnis.maxFehlr = \"1\" is no key that is read; it has no effect\n"
                       "kavo-host: warning: " +
                       unread +
                       ", line 2: log.debug = \"yes\" is no truth value (true/false, ja/nein, 1/0); the default "
                       "(false) is kept\n"
                       "kavo-host: warning: " +
                       unread +
                       ", line 4: ergebnis.maxHinweise = \"1\\x002\" is no whole number in the 32-bit range; the "
                       "setting is not used\n"
                       "kavo-host: warning: " +
                       unread + ", line 5: druck.vorlag = \"x\" is no key that is read; it has no effect\n"),
        probe("a truncated module", {"check", "--plugin", truncated, comment})
            .exits(3)
            .complains("kavo-host: Plug-in " + truncated +
                       " kann nicht geladen werden: unvollstaendig: ein Segment reicht ueber das Dateiende\n"),
        // former fault: the host jumped into the number and died of SIGSEGV
        probe("a module whose entry point is data", {"check", "--plugin", DATA_PLUGIN, comment})
            .exits(3)
            .complains("kavo-host: Plug-in " + DATA_PLUGIN +
                       " kann nicht geladen werden: kavo_plugin2_initialize ist keine Funktion\n"),
    };
    for (const std::string& settings : {settingsDir, fifo, std::string("/dev/zero"), big}) {
        probes.push_back(probe("settings from " + settings, {"check", "--settings", settings, comment})
                             .exits(3)
                             .complains("kavo-host: Einstellungsdatei " + settings + " kann nicht gelesen werden\n"));
    }
    runProbes(scratch.path(), probes);
}

// Former faults: the test marker came from a text search, so a comment made
// a live declaration a test case, a decoy comment before the real element
// hid it, and another encoding lost it. The print says which it took.
TEST(KavoHostEdgeTest, ThePrintsTestMarkerIsTheTransferHeaders) {
    ScratchDir scratch;
    const std::string sample = readWholeFile(EXAMPLES + "/gewst2018_zws.xml");
    // A marker in a comment before the root, or in a CDATA section before
    // the real one, is text, not the transfer header's marker.
    const std::string live = scratch.file("live.xml");
    std::string liveText = copyOfTheSample(live, "<Tamrin ", "<!-- <Testmerker>700000001</Testmerker> -->\n<Tamrin ");
    liveText.replace(liveText.find("700000004"), 9, "000000000");
    writeWholeFile(live, liveText);
    const std::string cdata = scratch.file("cdata.xml");
    copyOfTheSample(cdata,
                    "<Testmerker>700000004</Testmerker>\n    <HerstellerID>74931</HerstellerID>\n    "
                    "<DatenLieferant>Steuerberatung Berger, Marienplatz 8, 80331 München</DatenLieferant>",
                    "<DatenLieferant>Berger<![CDATA[<Testmerker>700000001</Testmerker>]]></DatenLieferant>\n    "
                    "<Testmerker>000000000</Testmerker>\n    <HerstellerID>74931</HerstellerID>");
    const std::string decoy = scratch.file("decoy.xml");
    copyOfTheSample(decoy, "<Testmerker>", "<!-- <Testmerker>000000000</Testmerker> --><Testmerker>");
    const std::string utf16 = scratch.file("utf16.xml");
    writeWholeFile(utf16, encoded(sample, "UTF-16"));
    const std::string ebcdic = scratch.file("ebcdic.xml");
    writeWholeFile(ebcdic, encoded(sample, "IBM037"));
    struct Marked {
        std::string file;
        const char* marker;
        bool testCase;
    };
    const Marked cases[] = {
        {live, "000000000", false}, {cdata, "000000000", false}, {decoy, "700000004", true},
        {utf16, "700000004", true}, {ebcdic, "700000004", true},
    };
    std::vector<Probe> probes;
    for (const Marked& c : cases) {
        const std::string pdf = c.file.substr(0, c.file.size() - 4) + ".pdf";
        probes.push_back(
            probe(c.file, {"print", "--log-level", "1", "-o", pdf, c.file})
                .prints("==> " + c.file + " <==\nRead as ZWS: 0\nCheck: 0\nWritten: " + pdf + "\nResult code: 0\n")
                .complainsOf(std::string("[1] Testmerker: ") + c.marker + "\n")
                .complainsOf(std::string("[1] Steuerfall ist ") + (c.testCase ? "ein" : "kein") + " Testfall\n")
                .writes({pdf}, "%PDF-"));
    }
    runProbes(scratch.path(), probes);
}

// A time of transmission is a real date and time, or the print is not made:
// the page would state a day that never was.
TEST(KavoHostEdgeTest, ATimeOfTransmissionIsARealDateAndTime) {
    ScratchDir scratch;
    const std::string decl = EXAMPLES + "/gewst2018_zws.xml";
    std::vector<Probe> probes;
    for (const std::string& time : {std::string("20190230143000"), std::string("20190229000000"), std::string("abc"),
                                    std::string("20190305240000"), std::string("2019030514300"),
                                    std::string("201903051430001"), std::string("00000305143000")}) {
        probes.push_back(probe("transmitted at " + time,
                               {"print", "--transmitted", time, "-o", scratch.file("transmitted.pdf"), decl})
                             .exits(3)
                             .prints("")
                             .complains("kavo-host: --transmitted takes a date and time YYYYMMDDhhmmss, not \"" + time +
                                        "\"\nTry \"kavo-host --help\".\n"));
    }
    runProbes(scratch.path(), probes);
}

}  // namespace

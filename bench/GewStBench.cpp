// What a check costs against the floor of any reader, a bare SAX2 parse of
// the same bytes, on the bundled samples and on declarations scaled from the
// tables (Erklaerungen.h):
//
//   Parse/<decl>    the bare parse: a new SAX2 reader, the bytes from memory,
//                   a handler that does nothing
//   Lesen/<decl>    the declaration read through the data-processing service
//   Pruefen/<decl>  the full run: read, then process (envelope steps, formal
//                   phase, all built rules, the result document)
//   Drucken/<decl>  the print of the checked declaration as a PDF through the
//                   host's PDF engine, written to a file (the read and the
//                   check before it are not counted)
//
// Pruefen also reports `allok`, the heap allocations (operator new) of one
// check. Lesen and Pruefen report `x_parse`, their CPU time over that of Parse of
// the same declaration in this run, and `ns_je_feld`, CPU time per field
// occurrence; Drucken reports `x_pruefen`, its CPU time over that of Pruefen
// of the same declaration, and `seiten`, the PDF's pages. Further:
//
//   ErsteNutzung/nur_parsen, ErsteNutzung/pruefen   a fresh process that
//       parses the sample against one that loads and initialises the
//       plug-in, builds its metadata and dispatcher and checks the sample
//       (`ms_mehr`: the difference of the two in CPU milliseconds)
//   Speicher/<decl>   peak resident memory of a fresh process checking it
//   Threads/threads:N   N threads, each checking a declaration of its own
//   ParseThreads/threads:N   N threads, each parsing such a declaration
//
// The plug-in is loaded as the host loads it (kavo-host's session). Run with
// --benchmark_counters_tabular=true; bench/README.md has the figures.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "Allokationen.h"
#include "Erklaerungen.h"
#include "Pruefung.h"
#include "kavoapi/HostErrorCodes.h"

extern char** environ;

namespace {

namespace xc = XERCES_CPP_NAMESPACE;
namespace iface = kavo::plugin2::iface;
namespace standin = kavo::plugin2::standin;
using kavo::bench::Skalierung;

// ---------------------------------------------------------------- the floor

void bareParse(const std::string& text) {
    static const XMLCh SYSTEM_ID[] = {'b', 'e', 'n', 'c', 'h', 0};
    xc::DefaultHandler handler;
    std::unique_ptr<xc::SAX2XMLReader> reader(xc::XMLReaderFactory::createXMLReader());
    reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), SYSTEM_ID, false);
    reader->parse(quelle);
}

// ---------------------------------------------------------------- the plug-in

// The plug-in, loaded once per process.
kavo::bench::Plugin& plugin() {
    // Errors only: a scaled declaration must not fill the terminal.
    static kavo::bench::Plugin p(kavo::bench::Plugin::Einstellungen{{"host.log.stufe", "4"}});
    return p;
}

using kavo::bench::istNds;
using kavo::bench::laufFertig;
using kavo::bench::lesen;

int pruefen(iface::ITamrinDataProcessingService& service, const std::string& text, std::string& ergebnis) {
    return kavo::bench::pruefen(plugin(), service, text, ergebnis);
}

// ---------------------------------------------------------------- declarations

struct Erklaerung {
    std::string name;
    std::string text;
    std::size_t felder;
};

// No valid declaration has more participants than kavo::bench::MAX_BETEILIGTE.
const Skalierung SKALIERUNGEN[] = {{1, 10, 10}, {10, 1000, 500}, {99, 10000, 500}};

std::string skalierungsName(const Skalierung& s) {
    return "beg" + std::to_string(s.beg) + "_ohg" + std::to_string(s.ohg) + "_usb" + std::to_string(s.beteiligte);
}

std::vector<Erklaerung>& erklaerungen() {
    static std::vector<Erklaerung> alle = [] {
        std::vector<Erklaerung> liste;
        for (const char* datei : {"gewst2018_zws.xml", "gewst2018_nds.xml"}) {
            std::string text = kavo::bench::leseDatei(std::string(KAVO_BENCH_EXAMPLES_DIR) + "/" + datei);
            liste.push_back({istNds(text) ? "beispiel_nds" : "beispiel_zws", text, 0});
        }
        for (const Skalierung& s : SKALIERUNGEN) {
            liste.push_back({skalierungsName(s), kavo::bench::skalierteErklaerung(s), 0});
        }
        for (Erklaerung& e : liste) e.felder = kavo::bench::feldVorkommen(e.text);
        return liste;
    }();
    return alle;
}

// The CPU time of this thread, in seconds.
double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds per iteration of Parse/<decl> and Pruefen/<decl>, set when
// that benchmark ran.
std::map<std::string, double>& parseZeiten() {
    static std::map<std::string, double> zeiten;
    return zeiten;
}
std::map<std::string, double>& pruefZeiten() {
    static std::map<std::string, double> zeiten;
    return zeiten;
}

void berichte(benchmark::State& state, const Erklaerung& e, double sekunden) {
    const double jeLauf = sekunden / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * e.text.size()));
    state.counters["felder"] = static_cast<double>(e.felder);
    state.counters["ns_je_feld"] = jeLauf * 1e9 / static_cast<double>(e.felder);
    const auto parse = parseZeiten().find(e.name);
    if (parse != parseZeiten().end()) state.counters["x_parse"] = jeLauf / parse->second;
}

void Parse(benchmark::State& state, std::size_t i) {
    const Erklaerung& e = erklaerungen()[i];
    const double start = threadCpu();
    for (auto _ : state) bareParse(e.text);
    const double sekunden = threadCpu() - start;
    parseZeiten()[e.name] = sekunden / static_cast<double>(state.iterations());
    berichte(state, e, sekunden);
}

void Lesen(benchmark::State& state, std::size_t i) {
    const Erklaerung& e = erklaerungen()[i];
    const auto service = plugin().service();
    double sekunden = 0;
    for (auto _ : state) {
        standin::ProcessingRequest request;
        const double start = threadCpu();
        const int rc = lesen(*service, request, e.text);
        sekunden += threadCpu() - start;
        if (rc != iface::RC_OK) {
            state.SkipWithError(("read failed: " + std::to_string(rc)).c_str());
            break;
        }
        state.PauseTiming();
        request.clearNutzdaten();
        state.ResumeTiming();
    }
    berichte(state, e, sekunden);
}

void Pruefen(benchmark::State& state, std::size_t i) {
    const Erklaerung& e = erklaerungen()[i];
    const auto service = plugin().service();
    std::string ergebnis;
    const double start = threadCpu();
    const std::uint64_t allokVorher = kavo::bench::allokationen();
    for (auto _ : state) {
        const int rc = pruefen(*service, e.text, ergebnis);
        if (!laufFertig(rc)) {
            state.SkipWithError(("check failed: " + std::to_string(rc)).c_str());
            break;
        }
    }
    const double sekunden = threadCpu() - start;
    pruefZeiten()[e.name] = sekunden / static_cast<double>(state.iterations());
    berichte(state, e, sekunden);
    state.counters["allok"] =
        static_cast<double>(kavo::bench::allokationen() - allokVorher) / static_cast<double>(state.iterations());
}

// The pages of a PDF as its page tree counts them.
int seitenzahl(const std::string& pdf) {
    const std::string text = kavo::bench::leseDatei(pdf);
    const std::string marke = "/Type /Pages";
    const std::size_t pages = text.rfind(marke);
    const std::size_t count = pages == std::string::npos ? std::string::npos : text.find("/Count ", pages);
    return count == std::string::npos ? 0 : std::atoi(text.c_str() + count + 7);
}

// Where the benchmark's scratch files go: TMPDIR, as every tool asks, or /tmp.
std::string tempPrefix() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kavo_bench_" + std::to_string(getpid());
}

void Drucken(benchmark::State& state, std::size_t i) {
    const Erklaerung& e = erklaerungen()[i];
    const auto service = plugin().service();
    const std::string pdf = tempPrefix() + "_" + e.name + ".pdf";
    double sekunden = 0;
    for (auto _ : state) {
        state.PauseTiming();
        standin::ProcessingRequest request;
        const int geprueft = kavo::bench::pruefenZumDruck(plugin(), *service, request, e.text, pdf);
        state.ResumeTiming();
        if (geprueft != iface::RC_OK && geprueft != iface::RC_HINWEISE_GEFUNDEN) {
            state.SkipWithError(("check failed: " + std::to_string(geprueft)).c_str());
            break;
        }
        const double start = threadCpu();
        const int rc = kavo::bench::drucken(plugin(), *service, request);
        sekunden += threadCpu() - start;
        if (rc != iface::RC_OK) {
            state.SkipWithError(("print failed: " + std::to_string(rc)).c_str());
            break;
        }
    }
    state.counters["seiten"] = seitenzahl(pdf);
    std::remove(pdf.c_str());
    berichte(state, e, sekunden);
    const auto pruefen = pruefZeiten().find(e.name);
    if (pruefen != pruefZeiten().end()) {
        state.counters["x_pruefen"] = sekunden / static_cast<double>(state.iterations()) / pruefen->second;
    }
}

// ---------------------------------------------------------------- fresh processes

// Runs this program again in a child mode; its wall and CPU seconds and peak
// resident memory. The peak is the child's own high-water mark, which it
// writes into a file: the kernel's figure for a waited-for child also counts
// what the parent held when it started the child.
struct Kind {
    double wand;
    double cpu;
    double maxRssKiB;
};

const char* const HWM_UMGEBUNG = "KAVO_BENCH_HWM_DATEI";

double eigeneSpitzeKiB() {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile)) {
        if (zeile.rfind("VmHWM:", 0) == 0) return std::stod(zeile.substr(6));
    }
    return 0;
}

Kind starteKind(const std::vector<std::string>& argumente) {
    std::vector<char*> argv;
    static std::string selbst = "/proc/self/exe";
    argv.push_back(selbst.data());
    std::vector<std::string> kopie = argumente;
    for (std::string& a : kopie) argv.push_back(a.data());
    argv.push_back(nullptr);
    timespec a{}, b{};
    clock_gettime(CLOCK_MONOTONIC, &a);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start the child process");
    }
    int status = 0;
    rusage nutzung{};
    if (wait4(pid, &status, 0, &nutzung) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the child process failed");
    }
    clock_gettime(CLOCK_MONOTONIC, &b);
    auto sek = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    double spitze = 0;
    if (const char* datei = std::getenv(HWM_UMGEBUNG)) std::ifstream(datei) >> spitze;
    return {static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) * 1e-9,
            sek(nutzung.ru_utime) + sek(nutzung.ru_stime), spitze};
}

double& nurParsenCpu() {
    static double ms = 0;
    return ms;
}

void ErsteNutzung(benchmark::State& state, bool mitPlugin) {
    const std::string datei = std::string(KAVO_BENCH_EXAMPLES_DIR) + "/gewst2018_zws.xml";
    double cpu = 0;
    for (auto _ : state) {
        const Kind k = starteKind({mitPlugin ? "--kind=pruefen" : "--kind=parsen", datei});
        state.SetIterationTime(k.wand);
        cpu += k.cpu;
    }
    const double ms = cpu * 1e3 / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = ms;
    if (!mitPlugin) nurParsenCpu() = ms;
    if (mitPlugin && nurParsenCpu() > 0) state.counters["ms_mehr"] = ms - nurParsenCpu();
}

void Speicher(benchmark::State& state, std::size_t i) {
    const Erklaerung& e = erklaerungen()[i];
    const std::string datei = tempPrefix() + "_" + e.name + ".xml";
    std::ofstream(datei, std::ios::binary) << e.text;
    const std::string hwm = tempPrefix() + "_hwm";
    setenv(HWM_UMGEBUNG, hwm.c_str(), 1);
    double kib = 0;
    double parseKib = 0;
    for (auto _ : state) {
        const Kind k = starteKind({"--kind=pruefen", datei});
        state.SetIterationTime(k.wand);
        kib = k.maxRssKiB;
        parseKib = starteKind({"--kind=parsen", datei}).maxRssKiB;
    }
    std::remove(datei.c_str());
    std::remove(hwm.c_str());
    state.counters["spitze_MiB"] = kib / 1024.0;
    state.counters["nur_parsen_MiB"] = parseKib / 1024.0;
}

// The child's work: parse the file bare, or check it as a host does that
// reads the file into its request (the text is held once either way).
int kind(const std::string& art, const std::string& datei) {
    int rc = 0;
    if (art == "parsen") {
        bareParse(kavo::bench::leseDatei(datei));
    } else {
        const auto service = plugin().service();
        standin::ProcessingRequest request;
        request.setDatenText(kavo::bench::leseDatei(datei));
        std::string ergebnis;
        rc = laufFertig(kavo::bench::pruefen(plugin(), *service, request, ergebnis)) ? 0 : 1;
    }
    if (const char* hwm = std::getenv(HWM_UMGEBUNG)) std::ofstream(hwm) << eigeneSpitzeKiB();
    return rc;
}

// One operation on the file, after one run to warm up, inside a function of
// its own: under callgrind (bench/instructions.sh) the collection starts and
// stops with it, so the count is that of one steady-state operation.
int operation(const std::string& art, const std::string& text, iface::ITamrinDataProcessingService* service) {
    if (art == "parsen") {
        bareParse(text);
        return 0;
    }
    if (art == "lesen") {
        standin::ProcessingRequest request;
        const int rc = lesen(*service, request, text);
        request.clearNutzdaten();
        return rc == iface::RC_OK ? 0 : 1;
    }
    std::string ergebnis;
    return laufFertig(pruefen(*service, text, ergebnis)) ? 0 : 1;
}

}  // namespace

extern "C" __attribute__((noipa)) int kavo_bench_aufwaermen(const std::string& art, const std::string& text,
                                                            iface::ITamrinDataProcessingService* service) {
    return operation(art, text, service);
}

extern "C" __attribute__((noipa)) int kavo_bench_gemessen(const std::string& art, const std::string& text,
                                                          iface::ITamrinDataProcessingService* service) {
    return operation(art, text, service);
}

namespace {

int zaehle(const std::string& art, const std::string& datei) {
    const std::string text = kavo::bench::leseDatei(datei);
    std::unique_ptr<iface::ITamrinDataProcessingService> service;
    if (art != "parsen") service = plugin().service();
    if (kavo_bench_aufwaermen(art, text, service.get()) != 0) return 1;
    return kavo_bench_gemessen(art, text, service.get());
}

// ---------------------------------------------------------------- threads

void Threads(benchmark::State& state) {
    // Each thread its own service and its own declaration of the sample's
    // size class (a different ticket).
    const auto service = plugin().service();
    const std::string text = kavo::bench::skalierteErklaerung(SKALIERUNGEN[0], state.thread_index() + 1);
    std::string ergebnis;
    for (auto _ : state) {
        if (!laufFertig(pruefen(*service, text, ergebnis))) {
            state.SkipWithError("check failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The same with the bare parse of the declaration: how far the machine
// itself lets N threads scale, against which Threads is read.
void ParseThreads(benchmark::State& state) {
    const std::string text = kavo::bench::skalierteErklaerung(SKALIERUNGEN[0], state.thread_index() + 1);
    for (auto _ : state) bareParse(text);
    state.SetItemsProcessed(state.iterations());
}

void registriere() {
    const std::vector<Erklaerung>& alle = erklaerungen();
    for (std::size_t i = 0; i < alle.size(); ++i) {
        benchmark::RegisterBenchmark(("Parse/" + alle[i].name).c_str(), Parse, i);
        benchmark::RegisterBenchmark(("Lesen/" + alle[i].name).c_str(), Lesen, i);
        benchmark::RegisterBenchmark(("Pruefen/" + alle[i].name).c_str(), Pruefen, i);
        benchmark::RegisterBenchmark(("Drucken/" + alle[i].name).c_str(), Drucken, i);
    }
    benchmark::RegisterBenchmark("ErsteNutzung/nur_parsen", ErsteNutzung, false)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark("ErsteNutzung/pruefen", ErsteNutzung, true)->UseManualTime()->Iterations(20);
    benchmark::RegisterBenchmark(("Speicher/" + alle.back().name).c_str(), Speicher, alle.size() - 1)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("Threads", Threads)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();
    benchmark::RegisterBenchmark("ParseThreads", ParseThreads)->Threads(1)->Threads(8)->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    // Once for the process, as the plug-in does; never terminated, since the
    // plug-in keeps using it.
    xc::XMLPlatformUtils::Initialize();
    try {
        const std::string modus = argc > 1 ? argv[1] : "";
        if (argc == 3 && modus.rfind("--kind=", 0) == 0) return kind(modus.substr(7), argv[2]);
        if (argc == 3 && modus.rfind("--zaehle=", 0) == 0) return zaehle(modus.substr(9), argv[2]);
        if (argc == 6 && modus == "--erzeuge") {
            // --erzeuge BEG OHG BETEILIGTE DATEI: a scaled declaration as a file.
            const Skalierung s{std::stoi(argv[2]), std::stoi(argv[3]), std::stoi(argv[4])};
            std::ofstream(argv[5], std::ios::binary) << kavo::bench::skalierteErklaerung(s);
            return 0;
        }
        registriere();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gewst_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

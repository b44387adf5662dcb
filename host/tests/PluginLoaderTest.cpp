/*
 * Checks the loader that opens a plug-in module, lets it register its services and creates them by
 * kind and data type. The order is open, initialize, create; a step taken too early fails with a
 * text in lastError. The fixture's environment is the host that plug-in code reaches through
 * contexts and factories, and its counters show whether contexts and objects were released. The
 * later tests feed the loader modules that are missing, foreign, damaged or export the wrong
 * things, and expect a refusal with a reason instead of a crash.
 */
#include "standin/PluginLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "TempDir.h"

#include "kavoapi/HostFactory.h"
#include "kavoapi/SettingKeys.h"
#include "standin/ProcessingObjects.h"

namespace {

namespace iface = kavo::plugin2::iface;
using namespace kavo::plugin2::standin;

// The loader works on the environment, so the environment is declared first: it is built before
// the loader and destroyed after it. Log lines are captured and written nowhere.
class PluginLoaderTest : public testing::Test {
protected:
    PluginLoaderTest() : loader(environment) {
        environment.logger().logToNowhere();
        environment.logger().setCapture(true);
        environment.install();
    }

    // Count of data lists the test plug-in made and nobody deleted yet.
    int liveNutzdaten() {
        // RTLD_NOLOAD finds the module only if it is already loaded, so asking does not load it.
        // The handle still counts as a reference, and without the dlclose below the module would
        // stay in memory after the loader closes it. A result of -1 means that the module or its
        // counter was not found, which no expected count can be confused with.
        void* handle = dlopen(KAVO_TEST_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr) return -1;
        auto count = reinterpret_cast<int (*)()>(dlsym(handle, "test_live_nutzdaten"));
        int result = count == nullptr ? -1 : count();
        dlclose(handle);
        return result;
    }

    HostEnvironment environment;
    PluginLoader loader;
};

TEST_F(PluginLoaderTest, InitialisesThePluginWithARegistry) {
    ASSERT_TRUE(loader.open(KAVO_TEST_PLUGIN)) << loader.lastError();
    ASSERT_TRUE(loader.initialize()) << loader.lastError();
    const PluginRegistry& registry = loader.registry();
    EXPECT_EQ(1, registry.versionCalls());
    EXPECT_EQ("1, 0, 0, 0", registry.productVersion());
    EXPECT_EQ("2020, 1, 1, 0", registry.fileVersion());
    EXPECT_EQ("32.0.0.0", registry.hostApiVersion());
    // A reference to the registry's own list, which is why the pointer from find can be compared
    // with the address of an element below.
    const std::vector<ServiceRegistration>& r = registry.registrations();
    ASSERT_EQ(5u, r.size());
    EXPECT_EQ(iface::SERVICE_PROCESSING_INFO, r[0].serviceType);
    EXPECT_EQ("test_get_info", r[0].getterName);
    EXPECT_EQ("Test_2018", r[0].dataType);
    // The registry keeps the map as it was at each call.
    EXPECT_EQ((iface::PropertyMap{{"Datenart", "99"}}), r[0].properties);
    // This call came with one more property. The first entry must not show it, even if the plug-in
    // went on filling the same map.
    EXPECT_EQ((iface::PropertyMap{{"Datenart", "99"}, {"Druckvorlage-Information", "test.xml*1.0"}}), r[1].properties);
    EXPECT_EQ(&r[1], registry.find(iface::SERVICE_DATA_PROCESSING, "Test_2018"));
    EXPECT_EQ(nullptr, registry.find(iface::SERVICE_SCHEMA_RESOLVER, "Test_2018"));

    // The list starts with a 5 to show that types are appended and existing entries stay.
    std::list<int> types{5};
    ASSERT_TRUE(loader.getTypes(types));
    EXPECT_EQ((std::list<int>{5, 2}), types);
}

TEST_F(PluginLoaderTest, AServiceOwnsTheContextItsGetterWasGiven) {
    ASSERT_TRUE(loader.open(KAVO_TEST_PLUGIN) && loader.initialize()) << loader.lastError();
    std::unique_ptr<iface::ITamrinDataProcessingService> service(loader.createDataProcessingService("Test_2018"));
    ASSERT_NE(nullptr, service) << loader.lastError();
    std::unique_ptr<iface::IProcessingInfoService> info(loader.createProcessingInfoService("Test_2018"));
    ASSERT_NE(nullptr, info) << loader.lastError();
    // One context for each of the two services. They are not shared, so deleting a service can
    // dispose of its own.
    EXPECT_EQ(2, environment.liveContexts());
    EXPECT_EQ(&environment, HostEnvironment::fromContext(service->getPluginContext()));
    std::string value;
    EXPECT_TRUE(info->getProperty("datenArt", value));
    EXPECT_EQ("Test", value);
    // Deleting the services is all that the test does; the contexts must go with them.
    service.reset();
    info.reset();
    EXPECT_EQ(0, environment.liveContexts());
}

TEST_F(PluginLoaderTest, APluginReachesTheHostThroughItsServices) {
    environment.settings().set(iface::settingkeys::SCHEMA_VERSION, "11");
    ASSERT_TRUE(loader.open(KAVO_TEST_PLUGIN) && loader.initialize()) << loader.lastError();
    std::unique_ptr<iface::ITamrinDataProcessingService> service(loader.createDataProcessingService("Test_2018"));
    ASSERT_NE(nullptr, service) << loader.lastError();
    {
        // The text has 10 characters, which come back as the progress total and in the log line.
        // The source range read back below is the 9 characters after the X. The request lives in
        // this inner block so that it ends before the count of data lists is checked again.
        ProcessingRequest request("XDatenteil");
        request.options().datenart = "GewSt";
        ASSERT_EQ(0, service->readZws(&request, &environment.hostServices()));
        EXPECT_NE(nullptr, request.getNutzdaten());
        EXPECT_EQ(1, liveNutzdaten());
        EXPECT_EQ("Datenteil", request.getQuellBereichText());
        const std::vector<ProgressReport> progress = {{10, 0, 10}, {10, 10, 10}};
        EXPECT_EQ(progress, environment.progressReports());
        // The plug-in made a reporter to send the two reports and has to have deleted it by the
        // time readZws returns.
        EXPECT_EQ(0, environment.liveObjects(iface::FACTORY_PROGRESS_REPORTER));
        EXPECT_EQ((std::vector<LogLine>{{2, "readZws 10"}}), environment.logger().captured());

        std::string ergebnis;
        std::string freitext;
        EXPECT_EQ(0, service->process(&request, &environment.hostServices(), &environment.messageTexts(), ergebnis,
                                      freitext));
        // Joins the data kind from the request's options with the schema version from the host's
        // settings, so both ways into the host were used.
        EXPECT_EQ("GewSt:11", ergebnis);
        // This is the host's text for number 10421, so it shows that the plug-in could use the
        // message texts passed to it.
        EXPECT_EQ("Die Versionsnummer des Datensatzes fehlt.", freitext);
        EXPECT_EQ("L", request.options().getEmpfaengerArt());

        EXPECT_EQ(0, service->writeNds(&request, &environment.hostServices(), &environment.messageTexts()));
        EXPECT_EQ("<Nutzdatenblock/>", request.getNdsText());
    }
    // The request deleted the plug-in's list before the module goes.
    EXPECT_EQ(0, liveNutzdaten());
}

TEST_F(PluginLoaderTest, GettersThatCannotBeFoundOrFailAnswerNull) {
    // Nothing has been opened yet, so there is no entry point to call.
    EXPECT_FALSE(loader.initialize());
    EXPECT_EQ("Kein Plug-in geladen", loader.lastError());
    ASSERT_TRUE(loader.open(KAVO_TEST_PLUGIN) && loader.initialize()) << loader.lastError();

    // The four calls fail at successive stages. The first service is registered, but its getter is
    // not exported; the second was never registered; the third getter returns null; the fourth
    // throws, and the loader must catch that so that the caller sees null as well.
    EXPECT_EQ(nullptr, loader.createSelectListService("Test_2018"));
    EXPECT_EQ("Das Plug-in exportiert test_get_missing nicht", loader.lastError());
    EXPECT_EQ(nullptr, loader.createSchemaResolverService("Test_2018"));
    EXPECT_EQ("Kein Dienst der Art 7 fuer Test_2018 registriert", loader.lastError());
    EXPECT_EQ(nullptr, loader.createDataProcessingService("Null_2018"));
    EXPECT_EQ("Der Dienst der Art 2 fuer Null_2018 konnte nicht erzeugt werden", loader.lastError());
    EXPECT_EQ(nullptr, loader.createProcessingInfoService("Wirft_2018"));
    EXPECT_EQ("Der Getter fuer den Dienst der Art 4 fuer Wirft_2018 hat eine Ausnahme geworfen", loader.lastError());
    // The failing getters still disposed of their contexts.
    EXPECT_EQ(0, environment.liveContexts());

    // After closing, the earlier registrations no longer count, and the loader answers as it did
    // before the first open.
    loader.close();
    EXPECT_FALSE(loader.isOpen());
    EXPECT_EQ(nullptr, loader.createDataProcessingService("Test_2018"));
    EXPECT_EQ("Kein Plug-in geladen", loader.lastError());
}

TEST_F(PluginLoaderTest, ModulesThatAreNoPluginAreRefused) {
    EXPECT_FALSE(loader.open("/nicht/vorhanden/plugin.so"));
    // Compared by its start only, since the reason behind the colon comes from the system.
    EXPECT_EQ(0u, loader.lastError().find("Plug-in /nicht/vorhanden/plugin.so kann nicht geladen werden: "))
        << loader.lastError();
    // A real library that loads but has no plug-in entry point. It is given by bare name and not
    // as a path, so the loader must leave such names to the dynamic linker's search.
    EXPECT_FALSE(loader.open("libm.so.6"));
    EXPECT_EQ("Plug-in libm.so.6 exportiert kavo_plugin2_initialize nicht", loader.lastError());
    EXPECT_FALSE(loader.isOpen());
}

// Former fault: an entry point that is data was called and the host ended
// with SIGSEGV.
TEST_F(PluginLoaderTest, ExportsThatAreDataAreNeverCalled) {
    // The symbol exists, so looking it up succeeds; its kind has to be checked before it is
    // called.
    EXPECT_FALSE(loader.open(KAVO_DATA_PLUGIN));
    EXPECT_EQ(std::string("Plug-in ") + KAVO_DATA_PLUGIN +
                  " kann nicht geladen werden: kavo_plugin2_initialize ist keine Funktion",
              loader.lastError());
    EXPECT_FALSE(loader.isOpen());

    // Here the entry point is a function and the module opens. The registered getter is the data
    // symbol, so the refusal comes when the service is created.
    ASSERT_TRUE(loader.open(KAVO_DATA_GETTER_PLUGIN) && loader.initialize()) << loader.lastError();
    EXPECT_EQ(nullptr, loader.createDataProcessingService("Daten_2018"));
    EXPECT_EQ("Das Plug-in exportiert data_get_service nicht als Funktion", loader.lastError());
    loader.close();
}

// Former fault: a truncated module ended the process with SIGBUS inside
// dlopen, whose loader maps the segments the file describes.
TEST_F(PluginLoaderTest, ATruncatedOrForeignModuleIsRefusedBeforeItIsLoaded) {
    std::string module;
    {
        std::ifstream in(KAVO_TEST_PLUGIN, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        module = content.str();
    }
    // The header is copied out of the string below, which needs at least that many bytes.
    ASSERT_GT(module.size(), sizeof(ElfW(Ehdr)));
    // Where the mapped part of the file ends: a module cut one byte before
    // it holds all its headers but not all of its segments.
    ElfW(Ehdr) header;
    // Copied instead of cast, because the string's bytes need not be aligned for the structure.
    // The same holds for the program headers below.
    std::memcpy(&header, module.data(), sizeof header);
    std::size_t segmentsEnd = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        std::memcpy(&segment, module.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD) {
            // The size in the file counts, not the size in memory, which also covers zero-filled
            // data that takes no space in the file. The entries need not be sorted by offset,
            // hence the maximum.
            segmentsEnd = std::max<std::size_t>(segmentsEnd, segment.p_offset + segment.p_filesz);
        }
    }
    // Something must follow the segments. Otherwise cutting the last byte off the file would
    // damage a segment and not the section table, and two cases below would be the same.
    ASSERT_LT(segmentsEnd, module.size());
    // Works on a copy, so each damaged module differs from the good one in a single field.
    const auto changed = [&module](std::size_t offset, const void* bytes, std::size_t n) {
        std::string copy = module;
        std::memcpy(&copy[offset], bytes, n);
        return copy;
    };
    // The variables have the width of the header fields they overwrite: two bytes for type,
    // machine and entry size, and one byte for the class.
    const std::uint16_t exec = ET_EXEC;
#if defined(__x86_64__)
    // Chosen so that the module is foreign on whichever machine the test is built for.
    const std::uint16_t otherMachine = EM_AARCH64;
#else
    const std::uint16_t otherMachine = EM_X86_64;
#endif
    const unsigned char class32 = ELFCLASS32;
    const std::uint16_t noPhentsize = 0;
    TempDir dir;
    const std::string fifo = dir.file("fifo.so");
    // A plain open of a FIFO for reading waits until someone writes to it, so the loader has to
    // look at the kind of file first or the test would hang.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // The first rows cut the module ever later. The bare header lacks the program header table,
    // one byte short of segmentsEnd breaks a segment, and one byte short of the file's end breaks
    // only the section table. Ten bytes do not even hold the header and so count as no ELF file,
    // despite the right start. The changed rows keep the full length and alter one field.
    struct Case {
        const char* name;
        std::string content;  // written to a file of that name; none for the FIFO
        // What follows the colon in lastError; the loop builds the rest of the sentence from the
        // path.
        std::string reason;
    } cases[] = {
        {"header.so", module.substr(0, sizeof(ElfW(Ehdr))),
         "unvollstaendig: die Programmkopftabelle fehlt oder reicht ueber das Dateiende"},
        {"segments.so", module.substr(0, segmentsEnd - 1), "unvollstaendig: ein Segment reicht ueber das Dateiende"},
        {"short.so", module.substr(0, module.size() - 1),
         "unvollstaendig: die Sektionstabelle reicht ueber das Dateiende"},
        {"tiny.so", module.substr(0, 10), "keine ELF-Datei"},
        {"text.so", "INPUT(libc.so.6)\n", "keine ELF-Datei"},
        {"exec.so", changed(offsetof(ElfW(Ehdr), e_type), &exec, sizeof exec), "keine gemeinsam genutzte Bibliothek"},
        {"machine.so", changed(offsetof(ElfW(Ehdr), e_machine), &otherMachine, sizeof otherMachine),
         "ein Modul fuer eine andere Maschine"},
        {"class.so", changed(EI_CLASS, &class32, 1), "ein Modul fuer eine andere Maschine"},
        {"phentsize.so", changed(offsetof(ElfW(Ehdr), e_phentsize), &noPhentsize, sizeof noPhentsize),
         "unvollstaendig: die Programmkopftabelle fehlt oder reicht ueber das Dateiende"},
        {"fifo.so", std::string(), "keine regulaere Datei"},
        {"", std::string(), "keine regulaere Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        // The FIFO already exists and the last row has no file name, so nothing is written for
        // either.
        if (!c.content.empty()) {
            std::ofstream out(path, std::ios::binary);
            out << c.content;
        }
        EXPECT_FALSE(loader.open(path));
        EXPECT_EQ("Plug-in " + path + " kann nicht geladen werden: " + c.reason, loader.lastError());
        // One loader goes through all rows, so a refusal must leave it closed and ready for the
        // next module.
        EXPECT_FALSE(loader.isOpen());
    }
    // The whole copy is the module itself.
    const std::string whole = dir.file("whole.so");
    {
        std::ofstream out(whole, std::ios::binary);
        out << module;
    }
    // The counter-check: the unchanged bytes load from the same directory with the same loader, so
    // the refusals above were due to the damage and not to the copying.
    EXPECT_TRUE(loader.open(whole)) << loader.lastError();
}

}  // namespace

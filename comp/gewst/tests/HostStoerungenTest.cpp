// Failures of the host's objects, injected at the host boundary: the loaded
// plug-in runs all its exports and the operations of its services (read,
// process with print check, write, print, read back, select list, schema)
// while the n-th call into the host (settings, logger, file path, file-system
// object, progress reporter, definition data, message texts, and the
// factories themselves) throws or answers null, for every n the run makes.
// Each export and operation must answer a result code of the host's
// numbering, let no exception out, and delete every object it was given by a
// factory (under AddressSanitizer also: leak nothing).

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/HostFactory.h"
#include "kavoapi/PluginEntryPoints.h"
#include "standin/FaultInjection.h"
#include "standin/HostEnvironment.h"
#include "standin/PluginLoader.h"
#include "standin/ProcessingObjects.h"

namespace kavo::gewst::test {
namespace {

namespace iface = kavo::plugin2::iface;
using plugin2::standin::FaultKind;
using plugin2::standin::HostEnvironment;
using plugin2::standin::PluginLoader;
using plugin2::standin::PluginRegistry;
using plugin2::standin::ProcessingRequest;

// The codes that code() accepts; a result outside this set is recorded as a violation. A result
// code newly returned by the plug-in has to be added here, or the sweep reports it.
const std::set<int> DEFINIERTE_CODES = {
    iface::RC_OK,
    iface::RC_NUTZDATEN_UNGUELTIG,
    iface::RC_FEHLER_GEFUNDEN,
    iface::RC_HINWEISE_GEFUNDEN,
    iface::RC_KEINE_DATEN,
    iface::RC_INKONSISTENTER_ZUSTAND,
    iface::RC_TESTDATUM_IM_ECHTFALL,
    iface::RC_INTERNER_FEHLER,
    iface::RC_EMPFAENGER_UNGUELTIG,
    iface::RC_SCHLUESSEL_UNGUELTIG,
    iface::RC_TESTDATUM_UNGUELTIG,
    iface::RC_NUTZDATENTICKET_DOPPELT,
    iface::RC_NDS_NICHT_GESCHRIEBEN,
    iface::RC_XML_FEHLER,
    iface::RC_EINGEFUEGT_KENNZEICHEN,
    iface::RC_ZU_VIELE_ELEMENTE,
    iface::RC_SAMMELDATEN,
    iface::RC_PDF_NICHT_BESCHREIBBAR,
};

std::string beispiel(const std::string& name) {
    std::ifstream in(std::string(KAVO_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks up an export and casts it to the function type named by the caller. The cast is not
// checked, so F has to match the export's real signature. A missing symbol gives null, which SetUp
// tests for before anything is called.
template <class F>
F exportiert(void* handle, const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
}

class HostStoerungen : public ::testing::Test {
protected:
    HostStoerungen() : loader(host) {
        host.logger().logToNowhere();
        host.settings().set("schema.version", "11");
        host.install();
        zws = beispiel("gewst2018_zws.xml");
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        pdfVerzeichnis = std::filesystem::temp_directory_path() / ("kavo_stoerungen_" + std::to_string(::getpid()));
    }

    void SetUp() override {
        ASSERT_TRUE(loader.open(KAVO_PLUGIN_MODULE)) << loader.lastError();
        // RTLD_NOLOAD loads nothing: it returns a handle to the module that the loader has just
        // opened, or null if it is not resident. The handle counts as a reference of its own and
        // needs its own dlclose.
        handle = dlopen(KAVO_PLUGIN_MODULE, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(nullptr, handle);
        initialisiere = exportiert<iface::InitializeFunc>(handle, iface::EXPORT_INITIALIZE);
        typen = exportiert<iface::GetTypesFunc>(handle, iface::EXPORT_GET_TYPES);
        verarbeitung =
            exportiert<iface::DataProcessingServiceGetter>(handle, "kavo_plugin_get_dataprocessing_service_gewst");
        info = exportiert<iface::ProcessingInfoServiceGetter>(handle,
                                                              "kavo_plugin_get_processinginformation_service_gewst");
        schema =
            exportiert<iface::SchemaResolverServiceGetter>(handle, "kavo_plugin_get_schema_resolver_service_gewst");
        auswahl = exportiert<iface::SelectListServiceGetter>(handle, "kavo_plugin_get_selectlistservice_gewst");
        ASSERT_TRUE(initialisiere && typen && verarbeitung && info && schema && auswahl);
        std::filesystem::create_directories(pdfVerzeichnis);
    }

    void TearDown() override {
        // Comes first, so that a fault still armed after an aborted test cannot strike while the
        // plug-in is being closed.
        host.faults().disarm();
        if (handle != nullptr) dlclose(handle);
        loader.close();
        // With an error_code remove_all reports a failure there instead of throwing, so cleaning
        // up cannot fail the test.
        std::error_code ec;
        std::filesystem::remove_all(pdfVerzeichnis, ec);
    }

    // One call of the plug-in: an exception leaving it is recorded.
    void rufe(const std::string& was, const std::function<void()>& aufruf) {
        // Violations are collected rather than reported here, and the run goes on with its next
        // operation. The sweep can then print them together with the number of the failing call.
        try {
            aufruf();
        } catch (const std::exception& e) {
            verstoesse.push_back(was + ": exception " + e.what());
        } catch (...) {
            verstoesse.push_back(was + ": exception");
        }
    }

    void code(const std::string& was, int rc) {
        if (DEFINIERTE_CODES.count(rc) == 0) verstoesse.push_back(was + ": result code " + std::to_string(rc));
    }

    // The whole run: every export, every service operation the host calls.
    void lauf() {
        rufe("kavo_plugin2_initialize", [&] {
            PluginRegistry registry;
            initialisiere(&registry);
        });
        rufe("kavo_plugin_get_types", [&] {
            std::list<int> t;
            typen(t);
        });
        rufe("processing information", [&] {
            // Owned by a unique_ptr, so the service is deleted also when getProperty throws. The
            // getter may answer null under a fault, hence the check before use.
            std::unique_ptr<iface::IProcessingInfoService> dienst(info(host.createContext()));
            std::string wert;
            if (dienst) dienst->getProperty("datenArt", wert);
        });
        iface::IHostServices* dienste = &host.faultyHostServices();
        iface::IHostMessageTexts* texte = &host.faultyMessageTexts();
        // Kept outside the lambdas because the following operations share one service. If the
        // getter throws or answers null, the pointer stays empty and the whole block is skipped.
        std::unique_ptr<iface::ITamrinDataProcessingService> dienst;
        rufe("kavo_plugin_get_dataprocessing_service_gewst", [&] { dienst.reset(verarbeitung(host.createContext())); });
        if (dienst) {
            ProcessingRequest request(zws);
            request.options().datenart = "GewSt";
            // Print is switched on so that the run also reaches the print check and the host's
            // file objects.
            request.options().druck = true;
            request.options().pdfDateiname = (pdfVerzeichnis / "erklaerung.pdf").string();
            // Filled only when writeNds returns. If it throws, readNds below gets an empty text
            // and must still answer with a defined code.
            std::string nds;
            rufe("readZws", [&] { code("readZws", dienst->readZws(&request, dienste)); });
            rufe("process", [&] {
                std::string ergebnis;
                std::string freitext;
                code("process", dienst->process(&request, dienste, texte, ergebnis, freitext));
            });
            rufe("writeNds", [&] {
                code("writeNds", dienst->writeNds(&request, dienste, texte));
                nds = request.getNdsText();
            });
            rufe("print", [&] { code("print", dienst->print(&request, dienste, nullptr)); });
            ProcessingRequest zurueck(nds);
            zurueck.options().datenart = "GewSt";
            rufe("readNds", [&] { code("readNds", dienst->readNds(&zurueck, dienste)); });
            // The data held by both requests are released while the service still exists; it is
            // deleted just after.
            request.clearNutzdaten();
            zurueck.clearNutzdaten();
            rufe("delete data-processing service", [&] { dienst.reset(); });
        }
        rufe("select list", [&] {
            std::unique_ptr<iface::ISelectListService> liste(auswahl(host.createContext()));
            std::string ausgabe;
            if (liste) code("getSelectList", liste->getSelectList("", ausgabe));
        });
        rufe("schema resolver", [&] {
            std::unique_ptr<iface::ISchemaResolverService> dienst(schema(host.createContext()));
            if (!dienst) return;
            std::string wurzel;
            // The resolver's answers are not checked as result codes; what counts here is that no
            // exception leaves these calls.
            dienst->getRootSchema(wurzel);
            const unsigned char* daten = nullptr;
            int laenge = 0;
            int komprimiert = 0;
            dienst->resolveSchema("zws_000002_11.xsd", daten, laenge, komprimiert);
            dienst->isSchemaCached("zws_000002_11.xsd");
            dienst->getSchemaVersion();
            dienst->getSchemaBasePath();
        });
    }

    // Declared before the loader, which is constructed with it, and therefore destroyed after it.
    HostEnvironment host;
    PluginLoader loader;
    void* handle = nullptr;
    iface::InitializeFunc initialisiere = nullptr;
    iface::GetTypesFunc typen = nullptr;
    iface::DataProcessingServiceGetter verarbeitung = nullptr;
    iface::ProcessingInfoServiceGetter info = nullptr;
    iface::SchemaResolverServiceGetter schema = nullptr;
    iface::SelectListServiceGetter auswahl = nullptr;
    std::string zws;
    std::filesystem::path pdfVerzeichnis;
    std::vector<std::string> verstoesse;
};

TEST_F(HostStoerungen, JederFehlschlagendeHostaufrufEndetInEinemDefiniertenCode) {
    // The first run only counts the calls into the host. It has to be free of violations, or those
    // found in the sweep could not be blamed on the injected fault.
    host.faults().count();
    lauf();
    const long aufrufe = host.faults().calls();
    ASSERT_TRUE(verstoesse.empty()) << ::testing::PrintToString(verstoesse);
    // The run must reach the host's objects often, or the sweep shows little.
    ASSERT_GT(aufrufe, 20);

    for (FaultKind art : {FaultKind::Throw, FaultKind::Null}) {
        // One full run for each call and each kind of fault: with 25 counted calls that makes 50
        // runs. The numbering starts at 1, and a run may take a shorter path once its fault has
        // struck.
        for (long n = 1; n <= aufrufe; ++n) {
            verstoesse.clear();
            host.faults().arm(n, art);
            lauf();
            host.faults().disarm();
            EXPECT_TRUE(verstoesse.empty()) << (art == FaultKind::Throw ? "throw" : "null") << " at call " << n << ": "
                                            << ::testing::PrintToString(verstoesse);
            // Checked after each run, so a context or object left undeleted is tied to the call
            // that caused it.
            EXPECT_EQ(0, host.liveContexts()) << "call " << n;
            for (int id :
                 {iface::FACTORY_FILE_PATH, iface::FACTORY_FILE_SYSTEM_OBJECT, iface::FACTORY_PROGRESS_REPORTER}) {
                EXPECT_EQ(0, host.liveObjects(id)) << "factory " << id << ", call " << n;
            }
            // Stops at the first failing call, since objects left alive would make the later runs
            // fail as well and hide the cause.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace kavo::gewst::test

// The built plug-in module as the host sees it: loaded with dlopen through
// the stand-in host's loader, initialised with a recording registry, its
// services made by the getter exports it registered.

#include <fstream>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gewst/tests/ElfExporte.h"
#include "gewst/tests/ErwarteteVerarbeitungsinformationen.h"
#include "gewst/tests/SchemaTestHilfen.h"
#include "standin/PluginLoader.h"
#include "standin/ProcessingObjects.h"

namespace kavo::gewst::test {
namespace {

namespace iface = kavo::plugin2::iface;
using plugin2::standin::HostEnvironment;
using plugin2::standin::LogLine;
using plugin2::standin::PluginLoader;
using plugin2::standin::ProcessingRequest;

// Loads the module anew for each test, so no test depends on what another one registered. The
// constructor prepares the host and installs it before SetUp opens the module. Opening and
// initialising sit in SetUp because gtest's fatal assertions cannot be used in a constructor.
class PluginModulTest : public ::testing::Test {
protected:
    PluginModulTest() : loader(host) {
        host.logger().logToNowhere();
        host.logger().setCapture(true);
        host.settings().set("schema.version", "11");
        host.install();
    }
    // A fatal failure here keeps gtest from running the test body, so the tests may rely on a
    // loaded and initialised module. open must come first, as initialize needs the module that it
    // loaded.
    void SetUp() override {
        ASSERT_TRUE(loader.open(KAVO_PLUGIN_MODULE)) << loader.lastError();
        ASSERT_TRUE(loader.initialize()) << loader.lastError();
    }

    // The order of these two members matters: the loader is constructed with the host and is
    // destroyed before it, so the host outlives the module's loader.
    HostEnvironment host;
    PluginLoader loader;
};

// Comparing whole sets makes an additional exported symbol fail as well as a missing one. The
// eight are the two general entry points and six getters.
TEST_F(PluginModulTest, ExportsExactlyTheEightEntryPoints) {
    const std::set<std::string> erwartet = {
        "kavo_plugin2_initialize",
        "kavo_plugin_get_types",
        "kavo_plugin_get_dataprocessing_service_gewst",
        "kavo_plugin_get_dataprocessing_service_gewstdueqpx",
        "kavo_plugin_get_processinginformation_service_gewst",
        "kavo_plugin_get_processinginformation_service_gewstdueqpx",
        "kavo_plugin_get_schema_resolver_service_gewst",
        "kavo_plugin_get_selectlistservice_gewst",
    };
    EXPECT_EQ(erwartet, exportierteSymbole(KAVO_PLUGIN_MODULE));
}

// count on a set gives 0 or 1, so this demands the two libraries and leaves the module free to
// need others.
TEST_F(PluginModulTest, LinksTheHostsLibrariesAndTheirPrintFramework) {
    const std::set<std::string> bibliotheken = benoetigteBibliotheken(KAVO_PLUGIN_MODULE);
    EXPECT_EQ(1u, bibliotheken.count("libkavoapi.so"));
    EXPECT_EQ(1u, bibliotheken.count("libkavoprint2.so"));
}

// Services are compared position by position, so a changed registration order fails too. Eight
// registrations use only six getters: the select list getter and the schema resolver getter each
// appear once per data type.
TEST_F(PluginModulTest, RegistersTheEightServicesInOrderAndAppendsItsType) {
    const iface::PropertyMap gewst = {{"Datenart", "20"},
                                      {"Label-Information", "2.4"},
                                      {"OXA Runtime-Version", "37_0"},
                                      {"Veranlagungszeitraum", "2018"}};
    // Both variants start as copies of the gewst map, so a row differs from it in exactly one
    // entry: dueqpx replaces Datenart, mitDruckvorlage adds the template. Only the GewSt_2018 row
    // of type 2 carries the template entry.
    iface::PropertyMap dueqpx = gewst;
    dueqpx["Datenart"] = "GewStDueQPX";
    iface::PropertyMap mitDruckvorlage = gewst;
    mitDruckvorlage["Druckvorlage-Information"] = "2018_20.xml*2.4";
    struct Erwartet {
        int typ;
        std::string getter;
        std::string datentyp;
        iface::PropertyMap map;
    };
    const std::vector<Erwartet> erwartet = {
        {1, "kavo_plugin_get_selectlistservice_gewst", "GewSt_2018", gewst},
        {4, "kavo_plugin_get_processinginformation_service_gewst", "GewSt_2018", gewst},
        {7, "kavo_plugin_get_schema_resolver_service_gewst", "GewSt_2018", gewst},
        {1, "kavo_plugin_get_selectlistservice_gewst", "GewStDueQPX_2018", dueqpx},
        {4, "kavo_plugin_get_processinginformation_service_gewstdueqpx", "GewStDueQPX_2018", dueqpx},
        {7, "kavo_plugin_get_schema_resolver_service_gewst", "GewStDueQPX_2018", dueqpx},
        {2, "kavo_plugin_get_dataprocessing_service_gewstdueqpx", "GewStDueQPX_2018", dueqpx},
        {2, "kavo_plugin_get_dataprocessing_service_gewst", "GewSt_2018", mitDruckvorlage},
    };
    // Loaded twice: unloading frees everything the first load built.
    for (int runde = 1; runde <= 2; ++runde) {
        SCOPED_TRACE(runde);
        const auto& registrierungen = loader.registry().registrations();
        // Fatal, because the loop below indexes registrierungen up to the size of the expected
        // list.
        ASSERT_EQ(erwartet.size(), registrierungen.size());
        for (std::size_t i = 0; i < erwartet.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(erwartet[i].typ, registrierungen[i].serviceType);
            EXPECT_EQ(erwartet[i].getter, registrierungen[i].getterName);
            EXPECT_EQ(erwartet[i].datentyp, registrierungen[i].dataType);
            EXPECT_EQ(erwartet[i].map, registrierungen[i].properties);
        }
        EXPECT_EQ("32, 1, 6, 0", loader.registry().productVersion());
        EXPECT_EQ("2020, 5, 24, 0", loader.registry().fileVersion());
        EXPECT_EQ("32.0.0.0", loader.registry().hostApiVersion());
        // The list starts with a foreign 5 to show that the module appends and does not replace:
        // {5} must become {5, 2}.
        std::list<int> typen{5};
        ASSERT_TRUE(loader.getTypes(typen));
        EXPECT_EQ((std::list<int>{5, 2}), typen);

        // Round 1 checks the load made by SetUp, round 2 the load made here. The reload after
        // round 2 only has to succeed.
        loader.close();
        ASSERT_TRUE(loader.open(KAVO_PLUGIN_MODULE)) << loader.lastError();
        ASSERT_TRUE(loader.initialize()) << loader.lastError();
    }
}

// Services are created twice over for data processing and once for the other kinds, for both data
// types. The unique_ptrs end with each pass of the loop, so the context count starts from 0 again
// for the second data type.
TEST_F(PluginModulTest, EveryGetterMakesAServiceThatOwnsItsContext) {
    for (const std::string datentyp : {"GewSt_2018", "GewStDueQPX_2018"}) {
        SCOPED_TRACE(datentyp);
        std::unique_ptr<iface::ITamrinDataProcessingService> a(loader.createDataProcessingService(datentyp));
        std::unique_ptr<iface::ITamrinDataProcessingService> b(loader.createDataProcessingService(datentyp));
        std::unique_ptr<iface::IProcessingInfoService> info(loader.createProcessingInfoService(datentyp));
        std::unique_ptr<iface::ISchemaResolverService> schema(loader.createSchemaResolverService(datentyp));
        std::unique_ptr<iface::ISelectListService> auswahl(loader.createSelectListService(datentyp));
        ASSERT_TRUE(a && b && info && schema && auswahl) << loader.lastError();
        EXPECT_NE(a.get(), b.get());
        // Two data processing services, one for processing information, one schema resolver and
        // one select list service: 2 + 1 + 1 + 1 = 5. A context shared between services would give
        // a smaller number.
        EXPECT_EQ(5, host.liveContexts());
        for (const iface::IPluginContext* kontext : {a->getPluginContext(), info->getPluginContext(),
                                                     schema->getPluginContext(), auswahl->getPluginContext()}) {
            EXPECT_EQ(&host, HostEnvironment::fromContext(kontext));
        }
    }
    // Deleting the services has to release their contexts; a context left behind by either data
    // type keeps this above 0.
    EXPECT_EQ(0, host.liveContexts());
}

// Both services must exist before the comparison, since the shared helper takes the pair by
// reference.
TEST_F(PluginModulTest, ProcessingInformationOfBothDataTypes) {
    std::unique_ptr<iface::IProcessingInfoService> gewst(loader.createProcessingInfoService("GewSt_2018"));
    std::unique_ptr<iface::IProcessingInfoService> dueqpx(loader.createProcessingInfoService("GewStDueQPX_2018"));
    ASSERT_TRUE(gewst && dueqpx) << loader.lastError();
    erwarteVerarbeitungsinformationen(*gewst, *dueqpx);
}

TEST_F(PluginModulTest, SchemaResolverHandsOutTheRootSchemaAndItsInclude) {
    std::unique_ptr<iface::ISchemaResolverService> schema(loader.createSchemaResolverService("GewStDueQPX_2018"));
    ASSERT_TRUE(schema) << loader.lastError();
    std::string wurzel;
    ASSERT_TRUE(schema->getRootSchema(wurzel));
    // The root schema is named with a leading "./", while resolveSchema is asked below for the
    // same name without it.
    EXPECT_EQ("./tamrin11_zws_000002_extern.xsd", wurzel);
    EXPECT_EQ("000002", schema->getSchemaVersion());
    for (const std::string name : {"tamrin11_zws_000002_extern.xsd", "zws_000002_11.xsd"}) {
        SCOPED_TRACE(name);
        const unsigned char* daten = nullptr;
        int groesse = 0;
        int laenge = 0;
        // resolveSchema delivers a pointer and two numbers; the test does not free the pointer.
        // Note the order: groesse comes before laenge here, but entpacke takes laenge first.
        ASSERT_TRUE(schema->resolveSchema(name, daten, groesse, laenge));
        long verbraucht = 0;
        EXPECT_EQ(leseResource(name), entpacke(daten, laenge, groesse, verbraucht));
    }
}

// The open enumerations of the rule set are the two country fields; their
// values are those of the rule set's table, in table order.
std::vector<std::string> laenderliste() {
    std::ifstream tabelle(std::string(KAVO_RESOURCES_DIR) + "/../comp/kavo_20_2018/tables/enumeration_werte.tsv");
    std::vector<std::string> werte;
    std::string zeile;
    while (std::getline(tabelle, zeile)) {
        // Takes the second column of the rows whose first is O01. In "O01\tABC\tx" the next tab is
        // at 7, so 7 - 4 = 3 characters from position 4 give "ABC". A row without a second tab
        // yields everything up to its end. A table that cannot be opened gives an empty list.
        if (zeile.compare(0, 4, "O01\t") == 0) werte.push_back(zeile.substr(4, zeile.find('\t', 4) - 4));
    }
    return werte;
}

// Builds the expected text of one list, with the tabs and CRLF line ends that the exact comparison
// needs. The values go in as they are, without XML escaping.
std::string auswahlListe(const std::string& feld, const std::vector<std::string>& werte) {
    std::string text = "\t<AuswahlListe>\r\n\t\t<Feldkennung>" + feld + "</Feldkennung>\r\n";
    for (const auto& wert : werte) text += "\t\t<ListenElement>" + wert + "</ListenElement>\r\n";
    return text + "\t</AuswahlListe>\r\n";
}

// An empty field id asks for all open lists and gets both, 4000406 before 4050503. A field id
// without such a list is answered with 610001008 and no document.
TEST_F(PluginModulTest, SelectListsOfTheRuleSet) {
    const std::vector<std::string> laender = laenderliste();
    // Stops here if the table could not be read; otherwise the cases below would fail with a
    // misleading difference between documents.
    ASSERT_FALSE(laender.empty());
    const std::string kopf =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<KavoGetAuswahlListen xmlns=\"urn:kavoapi:1.0/KavoGetAuswahlListen\">\r\n";
    struct Fall {
        const char* feldId;
        int rc;
        std::string dokument;
    };
    const Fall faelle[] = {
        {"", 0, kopf + auswahlListe("4000406", laender) + auswahlListe("4050503", laender) + "</KavoGetAuswahlListen>"},
        {"4050503", 0, kopf + auswahlListe("4050503", laender) + "</KavoGetAuswahlListen>"},
        {"4000501", 610001008, ""},
        {"0000000", 610001008, ""},
    };
    std::unique_ptr<iface::ISelectListService> auswahl(loader.createSelectListService("GewSt_2018"));
    ASSERT_TRUE(auswahl) << loader.lastError();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feldId);
        std::string ausgabe;
        EXPECT_EQ(fall.rc, auswahl->getSelectList(fall.feldId, ausgabe));
        EXPECT_EQ(fall.dokument, ausgabe);
    }
}

std::string beispiel(const std::string& name) { return leseDatei(std::string(KAVO_EXAMPLES_DIR) + "/" + name); }

// Head and foot are compared byte for byte. The foot has no line break after it, so it must be the
// very end of a document.
const std::string KOPF =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n";
const std::string FUSS = "</KavoBearbeiteVorgang>";
// A finding of an earlier run.
const std::string FRUEHER =
    "\t<FehlerRegelpruefung>\r\n"
    "\t\t<Nutzdatenticket>T0</Nutzdatenticket>\r\n"
    "\t\t<FachlicheFehlerId>10421</FachlicheFehlerId>\r\n"
    "\t\t<Text>Die Versionsnummer des Datensatzes fehlt.</Text>\r\n"
    "\t</FehlerRegelpruefung>\r\n";

// What the rule set finds in the samples is the rule set's affair; here the
// module's road counts: the run goes on, a document comes back, and an
// earlier document's finding stands in front of the same findings again.
TEST_F(PluginModulTest, ReadsProcessesAndWritesTheSampleDeclarations) {
    for (const std::string datentyp : {"GewSt_2018", "GewStDueQPX_2018"}) {
        for (const std::string datei : {"gewst2018_zws.xml", "gewst2018_nds.xml"}) {
            SCOPED_TRACE(datentyp + " " + datei);
            std::unique_ptr<iface::ITamrinDataProcessingService> service(loader.createDataProcessingService(datentyp));
            ASSERT_TRUE(service) << loader.lastError();
            const bool nds = datei.find("nds") != std::string::npos;
            // One complete run with a request of its own: read, process, write back. dokument goes
            // in both directions: what it holds on entry is the earlier document, what it holds
            // afterwards is the result.
            auto lauf = [&](std::string& dokument) {
                ProcessingRequest request(beispiel(datei));
                // Cuts the year off the data type: "GewStDueQPX_2018" has its underscore at 11,
                // which leaves "GewStDueQPX".
                request.options().datenart = datentyp.substr(0, datentyp.find('_'));
                // EXPECT and not ASSERT, because the lambda returns a value and gtest's fatal
                // assertions need a void function.
                EXPECT_EQ(0, nds ? service->readNds(&request, &host.hostServices())
                                 : service->readZws(&request, &host.hostServices()));
                std::string freitext;
                const int rc =
                    service->process(&request, &host.hostServices(), &host.messageTexts(), dokument, freitext);
                EXPECT_EQ(0, service->writeNds(&request, nullptr, nullptr));
                EXPECT_TRUE(request.hasNdsText());
                request.clearNutzdaten();
                return rc;
            };
            std::string leer;
            const int rc = lauf(leer);
            EXPECT_TRUE(rc == 0 || rc == 610001002 || rc == 610001003) << rc;
            ASSERT_EQ(0u, leer.find(KOPF)) << leer;
            // Together with the check of the head, this makes sure that the subtraction of both
            // lengths below cannot wrap around.
            ASSERT_EQ(leer.size() - FUSS.size(), leer.rfind(FUSS)) << leer;
            std::string befunde = leer.substr(KOPF.size(), leer.size() - KOPF.size() - FUSS.size());
            // The success element stands only in a document without findings. In the second run
            // the earlier finding is already there, so nothing may be expected in its place.
            if (befunde == "\t<Erfolg/>\r\n") befunde.clear();

            std::string vorbefuellt = KOPF + FRUEHER + FUSS;
            // The same return code is expected as without the earlier document: a finding brought
            // along must not count as one of this run.
            EXPECT_EQ(rc, lauf(vorbefuellt));
            EXPECT_EQ(KOPF + FRUEHER + befunde + FUSS, vorbefuellt);
        }
    }
}

}  // namespace
}  // namespace kavo::gewst::test

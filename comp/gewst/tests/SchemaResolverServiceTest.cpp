#include "gewst/SchemaResolverService.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gewst/tests/SchemaTestHilfen.h"
#include "kavoapi/HostFactory.h"
#include "standin/HostEnvironment.h"

namespace kavo::gewst::test {
namespace {

namespace iface = kavo::plugin2::iface;

class SchemaResolverServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.logger().logToNowhere();
        host.logger().setCapture(true);
        host.install();
    }
    void TearDown() override {
        // Releases the service and its context while the host is still installed; the reverse
        // order would leave the context outliving the installation.
        service.reset();
        host.uninstall();
    }
    // Replaces the service of an earlier call, so a reference obtained before is dangling
    // afterwards. The new service is built before the old one is deleted, so two contexts exist
    // for a moment.
    SchemaResolverService& neuerService() {
        service.reset(new SchemaResolverService(std::unique_ptr<iface::IPluginContext>(host.createContext())));
        return *service;
    }

    plugin2::standin::HostEnvironment host;
    std::unique_ptr<SchemaResolverService> service;
};

TEST_F(SchemaResolverServiceTest, ResolvesEachFileToAStreamThatInflatesToTheFileInResources) {
    for (const std::string name : {"tamrin11_zws_000002_extern.xsd", "zws_000002_11.xsd"}) {
        SCOPED_TRACE(name);
        const std::string datei = leseResource(name);
        ASSERT_FALSE(datei.empty());
        const unsigned char* daten = nullptr;
        // Both sizes start at -1, which no valid answer can equal, so a value the call failed to
        // write is noticed.
        int groesse = -1;
        int laenge = -1;
        ASSERT_TRUE(neuerService().resolveSchema(name, daten, groesse, laenge));
        ASSERT_NE(nullptr, daten);
        EXPECT_EQ(static_cast<int>(datei.size()), groesse);
        long verbraucht = 0;
        EXPECT_EQ(datei, entpacke(daten, laenge, groesse, verbraucht));
        // The compressed length is that of the whole stream, not more, not less.
        EXPECT_EQ(laenge, verbraucht);
        EXPECT_LT(laenge, groesse);
    }
}

TEST_F(SchemaResolverServiceTest, NamesOutsideTheTableAreRefusedWithInflatedSizeZero) {
    // The table holds bare names compared byte-wise: the root name as
    // getRootSchema hands it out ("./" in front) is not among them.
    const std::vector<std::string> namen = {"ZWS_000002_11.XSD",
                                            "./tamrin11_zws_000002_extern.xsd",
                                            "zws_000002_11.xsd ",
                                            "zws_000002_11.xs",
                                            "",
                                            std::string("zws_000002_11.xsd\0", 18)};
    // The last name carries an explicit length of 18: the 17 characters of a valid name plus a
    // zero byte. A comparison that stops at the zero byte would wrongly accept it.
    for (const auto& name : namen) {
        SCOPED_TRACE(name);
        // Its address serves as a marker. A refusal has to set the inflated size to 0 but leave
        // the pointer and the compressed length as the caller had them.
        const unsigned char kennung = 0;
        const unsigned char* daten = &kennung;
        int groesse = 77;
        int laenge = 55;
        EXPECT_FALSE(neuerService().resolveSchema(name, daten, groesse, laenge));
        EXPECT_EQ(0, groesse);
        EXPECT_EQ(&kennung, daten);
        EXPECT_EQ(55, laenge);
    }
}

TEST_F(SchemaResolverServiceTest, RootSchemaOnlyForSchemaVersion11) {
    struct Fall {
        const char* name;
        const char* version;  // null: setting absent
        bool einstellungenAngeboten;
        bool erwartet;
    };
    const Fall faelle[] = {
        {"version 11", "11", true, true},     {"setting absent", nullptr, true, false},
        {"version 8", "8", true, false},      {"version 12", "12", true, false},
        {"not a number", "elf", true, false}, {"no settings service", "11", false, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The host is shared by all cases, so each one sets or removes the setting explicitly
        // instead of inheriting the value of the case before.
        if (fall.version != nullptr) {
            host.settings().set("schema.version", fall.version);
        } else {
            host.settings().remove("schema.version");
        }
        host.setServiceOffered(iface::FACTORY_SETTINGS, fall.einstellungenAngeboten);
        std::string name = "vorher";
        // A new service per case sees the current settings, whether it reads them on construction
        // or on the call. On refusal the name must keep its earlier value "vorher".
        EXPECT_EQ(fall.erwartet, neuerService().getRootSchema(name));
        EXPECT_EQ(fall.erwartet ? "./tamrin11_zws_000002_extern.xsd" : "vorher", name);
        host.setServiceOffered(iface::FACTORY_SETTINGS, true);
    }
}

TEST_F(SchemaResolverServiceTest, FixedAnswers) {
    SchemaResolverService& resolver = neuerService();
    // This number is the one in the schema file names, not the host's "schema.version" setting,
    // which this test never sets.
    EXPECT_EQ("000002", resolver.getSchemaVersion());
    EXPECT_EQ("", resolver.getSchemaBasePath());
    EXPECT_FALSE(resolver.isSchemaCached("zws_000002_11.xsd"));
    EXPECT_FALSE(resolver.isSchemaCached("tamrin11_zws_000002_extern.xsd"));
}

TEST_F(SchemaResolverServiceTest, OwnsItsHostContext) {
    iface::IPluginContext* context = host.createContext();
    ASSERT_EQ(1, host.liveContexts());
    iface::ISchemaResolverService* resolver =
        new SchemaResolverService(std::unique_ptr<iface::IPluginContext>(context));
    EXPECT_EQ(context, resolver->getPluginContext());
    EXPECT_EQ(context, static_cast<const iface::ISchemaResolverService*>(resolver)->getPluginContext());
    // Deleting through the interface pointer has to reach the service's own destructor, which
    // frees the context; the live count then falls from 1 to 0.
    delete resolver;
    EXPECT_EQ(0, host.liveContexts());
}

}  // namespace
}  // namespace kavo::gewst::test

/*
 * Checks what the plug-in announces to its host: version data, then eight service registrations,
 * each with a type, a getter name, a data type and a property map. registerServices receives the
 * registry that records the calls and a validator whose answers fill the maps by way of
 * buildPropertyMap. The tests can override single answers or make one query throw, to see which
 * entries appear and that an error stops the process before anything is registered.
 */
#include "gewst/ServiceRegistrierung.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gewst/tests/InfoValidator.h"
#include "standin/PluginLoader.h"

namespace kavo::gewst::test {
namespace {

namespace iface = kavo::plugin2::iface;
using plugin2::standin::PluginRegistry;

// The map expected when the validator's answers are left as they are. DUEQPX differs from it in
// the Datenart value alone.
const iface::PropertyMap GEWST = {{"Datenart", "20"},
                                  {"Label-Information", "2.4"},
                                  {"OXA Runtime-Version", "37_0"},
                                  {"Veranlagungszeitraum", "2018"}};
const iface::PropertyMap DUEQPX = {{"Datenart", "GewStDueQPX"},
                                   {"Label-Information", "2.4"},
                                   {"OXA Runtime-Version", "37_0"},
                                   {"Veranlagungszeitraum", "2018"}};

TEST(ServiceRegistrierungTest, VersionsAndTheEightRegistrationsInOrder) {
    // Only the last registration, the data processing of GewSt_2018, carries this extra entry. The
    // other GewSt_2018 registrations must match the plain map.
    iface::PropertyMap mitDruckvorlage = GEWST;
    mitDruckvorlage["Druckvorlage-Information"] = "2018_20.xml*2.4";
    struct Erwartet {
        int typ;
        const char* getter;
        const char* datentyp;
        const iface::PropertyMap& map;
    };
    // The order is part of the expectation. Both data types share the getters for select lists and
    // schema resolution, while processing information and data processing have one getter per data
    // type.
    const Erwartet erwartet[] = {
        {1, "kavo_plugin_get_selectlistservice_gewst", "GewSt_2018", GEWST},
        {4, "kavo_plugin_get_processinginformation_service_gewst", "GewSt_2018", GEWST},
        {7, "kavo_plugin_get_schema_resolver_service_gewst", "GewSt_2018", GEWST},
        {1, "kavo_plugin_get_selectlistservice_gewst", "GewStDueQPX_2018", DUEQPX},
        {4, "kavo_plugin_get_processinginformation_service_gewstdueqpx", "GewStDueQPX_2018", DUEQPX},
        {7, "kavo_plugin_get_schema_resolver_service_gewst", "GewStDueQPX_2018", DUEQPX},
        {2, "kavo_plugin_get_dataprocessing_service_gewstdueqpx", "GewStDueQPX_2018", DUEQPX},
        {2, "kavo_plugin_get_dataprocessing_service_gewst", "GewSt_2018", mitDruckvorlage},
    };
    PluginRegistry registry;
    InfoValidator validator;
    registerServices(registry, validator);

    EXPECT_EQ(1, registry.versionCalls());
    EXPECT_EQ("32, 1, 6, 0", registry.productVersion());
    EXPECT_EQ("2020, 5, 24, 0", registry.fileVersion());
    EXPECT_EQ("32.0.0.0", registry.hostApiVersion());
    const auto& registrierungen = registry.registrations();
    // Has to be an assertion that ends the test: the loop below runs over the recorded
    // registrations and would index past the expected array if there were more than eight.
    ASSERT_EQ(8u, registrierungen.size());
    for (std::size_t i = 0; i < registrierungen.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(erwartet[i].typ, registrierungen[i].serviceType);
        EXPECT_EQ(erwartet[i].getter, registrierungen[i].getterName);
        EXPECT_EQ(erwartet[i].datentyp, registrierungen[i].dataType);
        EXPECT_EQ(erwartet[i].map, registrierungen[i].properties);
    }
}

// Entry names differ from query names: the answer to "Version" becomes Label-Information,
// "AppVersion" becomes Version and "VZ" becomes Veranlagungszeitraum. In the last case an empty
// Version, an int Datenart and a long VZ each drop their entry, so only the runtime version is
// left.
TEST(ServiceRegistrierungTest, PropertyMapTakesOnlyNonEmptyTextAnswers) {
    struct Fall {
        const char* name;
        std::map<std::string, boost::any> antworten;
        iface::PropertyMap erwartet;
    };
    // clang-format off
    const Fall faelle[] = {
        {"the rule set's answers", {}, GEWST},
        {"not assessment-year based: the application version",
         {{"VZbasiert", false}, {"AppVersion", std::string("3.1")}},
         {{"Datenart", "20"}, {"Label-Information", "2.4"}, {"OXA Runtime-Version", "37_0"}, {"Version", "3.1"}}},
        {"not assessment-year based, no application version", {{"VZbasiert", false}},
         {{"Datenart", "20"}, {"Label-Information", "2.4"}, {"OXA Runtime-Version", "37_0"}}},
        {"VZbasiert not a bool: neither entry", {{"VZbasiert", std::string("true")}},
         {{"Datenart", "20"}, {"Label-Information", "2.4"}, {"OXA Runtime-Version", "37_0"}}},
        {"a branch", {{"BranchUrsprung", std::string("Zweig 7")}},
         {{"Branch-Information", "Zweig 7"}, {"Datenart", "20"}, {"Label-Information", "2.4"},
          {"OXA Runtime-Version", "37_0"}, {"Veranlagungszeitraum", "2018"}}},
        {"empty and non-text answers are left out", {{"Version", std::string()}, {"Datenart", 20}, {"VZ", 2018L}},
         {{"OXA Runtime-Version", "37_0"}}},
    };
    // clang-format on
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        InfoValidator validator;
        // Replaces only the answers named in the case; the other queries keep the rule set's
        // answers, as the branch case shows with its four unchanged entries.
        validator.antworten = fall.antworten;
        EXPECT_EQ(fall.erwartet, buildPropertyMap(validator));
    }
}

TEST(ServiceRegistrierungTest, AFailingQueryPassesToTheCallerBeforeAnyRegistration) {
    InfoValidator validator;
    // The exception has to come out of buildPropertyMap unchanged, and registerServices must have
    // its maps ready before the first registration, so that the host is not left with half of the
    // services.
    validator.wirftBei = "VZ";
    EXPECT_THROW(buildPropertyMap(validator), std::runtime_error);
    PluginRegistry registry;
    EXPECT_THROW(registerServices(registry, validator), std::runtime_error);
    EXPECT_TRUE(registry.registrations().empty());
}

}  // namespace
}  // namespace kavo::gewst::test

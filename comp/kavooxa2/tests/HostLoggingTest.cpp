#include "kavooxa2/HostLogging.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "HostUmgebung.h"
#include "kavoapi/HostFactory.h"

namespace kavo::oxa2 {
namespace {

using plugin2::standin::LogLine;

class HostLoggingTest : public test::HostUmgebung {};

TEST_F(HostLoggingTest, RuntimeLevelsMapToHostLevelsWithPrefix) {
    const OxaLoggerAdapter adapter(context.get());
    adapter.debug("d");
    adapter.info("i");
    adapter.trace("t");
    adapter.warn("w");
    adapter.error("e");
    adapter.fatal("f");
    // Six runtime levels fall on four host levels: debug and info share 1, error and fatal share
    // 4, trace is 0 and warn is 3.
    const std::vector<LogLine> erwartet = {{1, "OXA  d"}, {1, "OXA  i"}, {0, "OXA  t"},
                                           {3, "OXA  w"}, {4, "OXA  e"}, {4, "OXA  f"}};
    EXPECT_EQ(erwartet, logZeilen());
}

TEST_F(HostLoggingTest, DebugAndTraceFollowTheHostSetting) {
    struct Fall {
        const char* wert;  // null: no setting
        bool debug;
    };
    const Fall faelle[] = {{nullptr, false}, {"true", true}, {"false", false}, {"kein Wahrheitswert", false}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wert == nullptr ? "none" : fall.wert);
        if (fall.wert == nullptr) {
            // Removing the key tests a missing setting, which is a different case from a text that
            // is no truth value; both leave debug off.
            host.settings().remove("log.debug");
        } else {
            host.settings().set("log.debug", fall.wert);
        }
        // Created after the setting is in place, so the row holds whether the adapter reads it on
        // construction or on each query.
        const OxaLoggerAdapter adapter(context.get());
        EXPECT_EQ(fall.debug, adapter.isDebugEnabled());
        EXPECT_EQ(fall.debug, adapter.isTraceEnabled());
        EXPECT_TRUE(adapter.isInfoEnabled());
        EXPECT_TRUE(adapter.isWarnEnabled());
        EXPECT_TRUE(adapter.isErrorEnabled());
        EXPECT_TRUE(adapter.isFatalEnabled());
    }
}

TEST_F(HostLoggingTest, WithoutSettingsObjectDebugAndTraceAreOff) {
    // Set to true first, so that only the missing settings service can explain why debug and trace
    // are off.
    host.settings().set("log.debug", "true");
    host.setServiceOffered(plugin2::iface::FACTORY_SETTINGS, false);
    const OxaLoggerAdapter adapter(context.get());
    EXPECT_FALSE(adapter.isDebugEnabled());
    EXPECT_FALSE(adapter.isTraceEnabled());
    EXPECT_TRUE(adapter.isInfoEnabled());
    EXPECT_TRUE(adapter.isFatalEnabled());
}

TEST_F(HostLoggingTest, ScopeTracerLogsEntryAndExitAlsoWhileUnwinding) {
    { ScopeTracer tracer(2, "a"); }
    try {
        ScopeTracer tracer(0, "kavo::gewst::GewStVorbereitung::evaluate");
        // The tracer is destroyed during unwinding, before the handler runs, and must still log
        // its exit at level 0.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    const std::vector<LogLine> erwartet = {{2, "{{ Einstieg >>a<<"},
                                           {2, "}} Ausstieg >>a<<"},
                                           {0, "{{ Einstieg >>kavo::gewst::GewStVorbereitung::evaluate<<"},
                                           {0, "}} Ausstieg >>kavo::gewst::GewStVorbereitung::evaluate<<"}};
    EXPECT_EQ(erwartet, logZeilen());
}

TEST_F(HostLoggingTest, WithoutLoggerNothingIsLoggedAndNothingFails) {
    // The logger's factory is looked up once per process, so whether
    // getLogger() is null here depends on the tests that ran before; what
    // must hold either way is that nothing reaches the host and nothing fails.
    host.setServiceOffered(plugin2::iface::FACTORY_LOGGER, false);
    logToHost(4, "verloren");
    { ScopeTracer tracer(2, "b"); }
    OxaLoggerAdapter(context.get()).error("verloren");
    host.setServiceOffered(plugin2::iface::FACTORY_LOGGER, true);
    // The lines are read from the host object itself and not through the service, so an empty list
    // shows that none of the three calls got through.
    EXPECT_TRUE(logZeilen().empty());
}

}  // namespace
}  // namespace kavo::oxa2

#include "gewst/Verarbeitungsinformationen.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gewst/tests/ErwarteteVerarbeitungsinformationen.h"
#include "standin/HostEnvironment.h"

namespace kavo::gewst::test {
namespace {

namespace iface = kavo::plugin2::iface;

TEST(VerarbeitungsinformationenTest, PropertiesOfBothDataTypes) {
    plugin2::standin::HostEnvironment host;
    std::unique_ptr<iface::IProcessingInfoService> gewst(
        createProcessingInfoServiceGewSt(std::unique_ptr<iface::IPluginContext>(host.createContext())));
    std::unique_ptr<iface::IProcessingInfoService> dueqpx(
        createProcessingInfoServiceGewStDueQPX(std::unique_ptr<iface::IPluginContext>(host.createContext())));
    erwarteVerarbeitungsinformationen(*gewst, *dueqpx);
    // The getter's values stay: the host cannot replace them.
    gewst->setProperty("allowPrinting", "false");
    std::string wert;
    EXPECT_TRUE(gewst->getProperty("allowPrinting", wert));
    EXPECT_EQ("true", wert);
    // The trailing blank is deliberate: property names have to match exactly.
    EXPECT_FALSE(gewst->getProperty("verfahren ", wert));
    // Each service owns one host context, so the count reaches 0 only after both are destroyed.
    gewst.reset();
    dueqpx.reset();
    EXPECT_EQ(0, host.liveContexts());
}

}  // namespace
}  // namespace kavo::gewst::test

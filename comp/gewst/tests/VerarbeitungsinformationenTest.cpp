#include "gewst/Verarbeitungsinformationen.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "standin/HostEnvironment.h"

namespace kavo::gewst::test {
namespace {

namespace iface = kavo::plugin2::iface;

TEST(VerarbeitungsinformationenTest, PropertiesOfBothDataTypes) {
    struct Zeile {
        const char* key;
        const char* gewst;
        const char* dueqpx;
    };
    const Zeile tabelle[] = {
        {"verfahren", "TamrinErklaerung", "TamrinDatenuebernahmeQPX"},
        {"datenArt", "GewSt", "GewStDueQPX"},
        {"allowNonAuthenticatedTransmission", "false", "false"},
        {"allowAuthenticatedTransmission", "true", "true"},
        {"allowPrinting", "true", "false"},
        {"allowFirstPagePrinting", "false", "false"},
        {"forcePrintForSendNoSig", "true", "false"},
        {"transformNutzdaten", "true", "true"},
        {"allowTransportSchluessel", "false", "false"},
        {"isBetaVersion", "false", "false"},
    };
    plugin2::standin::HostEnvironment host;
    std::unique_ptr<iface::IProcessingInfoService> gewst(
        createProcessingInfoServiceGewSt(std::unique_ptr<iface::IPluginContext>(host.createContext())));
    std::unique_ptr<iface::IProcessingInfoService> dueqpx(
        createProcessingInfoServiceGewStDueQPX(std::unique_ptr<iface::IPluginContext>(host.createContext())));
    for (const Zeile& zeile : tabelle) {
        SCOPED_TRACE(zeile.key);
        std::string wert;
        EXPECT_TRUE(gewst->getProperty(zeile.key, wert));
        EXPECT_EQ(zeile.gewst, wert);
        EXPECT_TRUE(dueqpx->getProperty(zeile.key, wert));
        EXPECT_EQ(zeile.dueqpx, wert);
    }
    // The getter's values stay: the host cannot replace them.
    gewst->setProperty("allowPrinting", "false");
    std::string wert;
    EXPECT_TRUE(gewst->getProperty("allowPrinting", wert));
    EXPECT_EQ("true", wert);
    EXPECT_FALSE(gewst->getProperty("verfahren ", wert));
    gewst.reset();
    dueqpx.reset();
    EXPECT_EQ(0, host.liveContexts());
}

}  // namespace
}  // namespace kavo::gewst::test

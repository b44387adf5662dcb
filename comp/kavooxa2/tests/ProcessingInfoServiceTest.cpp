/*
 * Exercises a store of named properties in which the first value set for a key stays. The fixture
 * makes a new service for a test and hands it a fresh host context. Lookups answer through a flag
 * and an output string, and the last test checks that the service frees its context.
 */
#include "kavooxa2/ProcessingInfoService.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HostUmgebung.h"

namespace kavo::oxa2 {
namespace {

class ProcessingInfoServiceTest : public test::HostUmgebung {
protected:
    // Replaces the service of an earlier call, so a reference returned before becomes invalid.
    ProcessingInfoService& neu() {
        service.reset(new ProcessingInfoService(std::unique_ptr<plugin2::iface::IPluginContext>(host.createContext())));
        return *service;
    }
    std::unique_ptr<ProcessingInfoService> service;
};

TEST_F(ProcessingInfoServiceTest, StartsWithIsBetaVersionFalseWhichNeverChanges) {
    ProcessingInfoService& info = neu();
    // The key is already there from the start, so this value is ignored without an error.
    info.setProperty("isBetaVersion", "true");
    std::string wert;
    EXPECT_TRUE(info.getProperty("isBetaVersion", wert));
    EXPECT_EQ("false", wert);
}

TEST_F(ProcessingInfoServiceTest, FirstValueSetForAKeyWins) {
    ProcessingInfoService& info = neu();
    info.setProperty("allowPrinting", "true");
    info.setProperty("allowPrinting", "false");
    info.setProperty("", "leer");
    std::string wert;
    EXPECT_TRUE(info.getProperty("allowPrinting", wert));
    EXPECT_EQ("true", wert);
    EXPECT_TRUE(info.getProperty("", wert));
    EXPECT_EQ("leer", wert);
}

TEST_F(ProcessingInfoServiceTest, UnknownKeysAnswerFalseAndLeaveTheValue) {
    ProcessingInfoService& info = neu();
    info.setProperty("verfahren", "TamrinErklaerung");
    // Near misses: a trailing blank, other case and a cut-off name. Keys have to match exactly.
    for (const std::string key : {"verfahren ", "Verfahren", "verfahre", "isbetaversion"}) {
        SCOPED_TRACE(key);
        std::string wert = "unveraendert";
        EXPECT_FALSE(info.getProperty(key, wert));
        EXPECT_EQ("unveraendert", wert);
    }
}

TEST_F(ProcessingInfoServiceTest, OwnsItsHostContext) {
    plugin2::iface::IPluginContext* kontext = host.createContext();
    // Counted after the context was created, so deleting the service has to lower the number by
    // exactly one.
    const int vorher = host.liveContexts();
    plugin2::iface::IProcessingInfoService* info =
        new ProcessingInfoService(std::unique_ptr<plugin2::iface::IPluginContext>(kontext));
    EXPECT_EQ(kontext, info->getPluginContext());
    EXPECT_EQ(kontext, static_cast<const plugin2::iface::IProcessingInfoService*>(info)->getPluginContext());
    delete info;
    EXPECT_EQ(vorher - 1, host.liveContexts());
}

}  // namespace
}  // namespace kavo::oxa2

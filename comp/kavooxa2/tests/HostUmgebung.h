// A stand-in host installed for one test: its logger keeps every line and
// writes nowhere, its progress reports are recorded, and one host context is
// made for the test's service. Uninstalled and torn down after the test.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kavoapi/IPluginContext.h"
#include "standin/HostEnvironment.h"

namespace kavo::plugin2::standin {

inline void PrintTo(const LogLine& zeile, std::ostream* out) {
    *out << "{" << zeile.level << ", \"" << zeile.text << "\"}";
}

}  // namespace kavo::plugin2::standin

namespace kavo::oxa2::test {

class HostUmgebung : public ::testing::Test {
protected:
    void SetUp() override {
        host.logger().logToNowhere();
        host.logger().setCapture(true);
        host.install();
        context.reset(host.createContext());
    }

    void TearDown() override {
        context.reset();
        host.uninstall();
    }

    std::vector<plugin2::standin::LogLine> logZeilen() { return host.logger().captured(); }

    // The texts logged at one level, in order.
    std::vector<std::string> logTexte(int level) {
        std::vector<std::string> texte;
        for (const auto& zeile : host.logger().captured()) {
            if (zeile.level == level) texte.push_back(zeile.text);
        }
        return texte;
    }

    void leereLog() { host.logger().clearCaptured(); }

    plugin2::standin::HostEnvironment host;
    std::unique_ptr<plugin2::iface::IPluginContext> context;
};

}  // namespace kavo::oxa2::test

/*
 * Runs callables through both forms of guardHostCall and checks what comes back and what the
 * host's log received. A table pairs each kind of exception with its expected log lines, and each
 * row goes through the form with a fallback value and then the one without. A last test takes the
 * host away first.
 */
#include "kavooxa2/HostCallGuard.h"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostUmgebung.h"

namespace kavo::oxa2 {
namespace {

using plugin2::standin::LogLine;

class HostCallGuardTest : public test::HostUmgebung {};

// Derives directly from std::exception, so a handler for runtime_error does not catch it.
struct AndereAusnahme : std::exception {
    const char* what() const noexcept override { return "keine runtime_error"; }
};

TEST_F(HostCallGuardTest, WhatEscapesIsLoggedAtLevel4AndAnsweredWithTheFallback) {
    struct Fall {
        const char* name;
        void (*wirft)();
        std::vector<LogLine> erwartet;
    };
    const Fall faelle[] = {
        {"returns normally", [] {}, {}},
        {"runtime_error",
         [] { throw std::runtime_error("Wert kaputt"); },
         {{4, "Unerwarteter Fehler in kavo::Dienst::rufe: Wert kaputt"}}},
        // former fault: the standard library's own text of bad_alloc was
        // compared; an exception of ours that is no runtime_error shows the same
        {"another std::exception",
         [] { throw AndereAusnahme(); },
         {{4, "Unerwarteter Fehler in kavo::Dienst::rufe: keine runtime_error"}}},
        {"not a std::exception", [] { throw 42; }, {{4, "Unbekannte exception in kavo::Dienst::rufe."}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        leereLog();
        // An empty expectation marks the row that throws nothing; it decides the return value and
        // whether the callable reaches its end.
        const bool normal = fall.erwartet.empty();
        const int rc = guardHostCall("kavo::Dienst::rufe", 610001032, [&] {
            fall.wirft();
            return 7;
        });
        // The normal row gives the callable's own 7, a throwing row the fallback 610001032.
        EXPECT_EQ(normal ? 7 : 610001032, rc);
        EXPECT_EQ(fall.erwartet, logZeilen());

        // Cleared again, or the line from the first form would be counted for the second.
        leereLog();
        bool fertig = false;
        guardHostCall("kavo::Dienst::rufe", [&] {
            fall.wirft();
            fertig = true;
        });
        // The flag is set after wirft, so it stays false when wirft threw, although guardHostCall
        // itself returned normally.
        EXPECT_EQ(normal, fertig);
        EXPECT_EQ(fall.erwartet, logZeilen());
    }
}

TEST_F(HostCallGuardTest, WithoutHostLoggerTheFallbackStillComes) {
    host.uninstall();
    // The fallback is cast so that it has the callable's result type. The lambda needs its written
    // return type, because a body that only throws would be deduced as void.
    const void* ergebnis = guardHostCall("kavo::Dienst::rufe", static_cast<const void*>(nullptr),
                                         []() -> const void* { throw std::runtime_error("weg"); });
    EXPECT_EQ(nullptr, ergebnis);
}

}  // namespace
}  // namespace kavo::oxa2

// The processing-information properties both data types must answer, checked
// in-process and through the loaded module alike.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "kavoapi/IProcessingInfoService.h"

namespace kavo::gewst::test {

// Boolean properties are compared as text, so a service has to answer "true" or "false" exactly.
// The two kinds differ only in verfahren, datenArt, allowPrinting and forcePrintForSendNoSig; the
// other rows hold the same value in both columns.
inline void erwarteVerarbeitungsinformationen(const kavo::plugin2::iface::IProcessingInfoService& gewst,
                                              const kavo::plugin2::iface::IProcessingInfoService& dueqpx) {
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
    // EXPECT rather than ASSERT keeps the loop going after a mismatch, so one run reports every
    // wrong key.
    for (const Zeile& zeile : tabelle) {
        SCOPED_TRACE(zeile.key);
        // Both answers land in the same string, so the return value is checked as well: a refused
        // second call could otherwise be judged by the first service's text.
        std::string wert;
        EXPECT_TRUE(gewst.getProperty(zeile.key, wert));
        EXPECT_EQ(zeile.gewst, wert);
        EXPECT_TRUE(dueqpx.getProperty(zeile.key, wert));
        EXPECT_EQ(zeile.dueqpx, wert);
    }
}

}  // namespace kavo::gewst::test

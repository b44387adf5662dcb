/*
 * Checks that the transcoder turns UTF-8 into ISO-8859-15 bytes, throws TranscodierungsException
 * for malformed or unmappable text, and copes with a first use from several threads at once. The
 * two table tests send their cases through one shared transcoder, so a case also shows that the
 * calls before it left nothing behind.
 */
#include "tamrinrules/formats/UniversalStringTranscoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace tamrinrules_37_0;

TEST(UniversalStringTranscoder, WandeltUtf8NachIso885915) {
    const struct {
        const char* name;
        // The texts are std::string because a char pointer would end at the embedded zero.
        // Literals are split where a hex digit follows an escape: \xBC directly followed by f
        // would be read as one longer escape.
        std::string utf8;
        std::string iso;
    } cases[] = {
        {"leer", "", ""},
        {"ascii", "Feld 4001503", "Feld 4001503"},
        {"ue als 0xFC",
         "Pr\xC3\xBC"
         "fziffer",
         "Pr\xFC"
         "fziffer"},
        {"ae als 0xE4", "L\xC3\xA4nderk\xC3\xBCrzel", "L\xE4nderk\xFCrzel"},
        {"Euro als 0xA4", "5 \xE2\x82\xAC", "5 \xA4"},
        {"sz",
         "gr\xC3\xB6\xC3\x9F"
         "er",
         "gr\xF6\xDF"
         "er"},
        // An embedded zero byte does not cut the text short.
        {"eingebettete Null", std::string("a\0\xC3\xA4", 4), std::string("a\0\xE4", 3)},
    };
    UniversalStringTranscoder transcoder(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.iso, transcoder.transcode(c.utf8));
    }
    // The ü shrinks from two bytes to one, so 11 bytes of input give 10 of output.
    EXPECT_EQ(10u, transcoder
                       .transcode("Pr\xC3\xBC"
                                  "fziffer")
                       .size());
}

TEST(UniversalStringTranscoder, UngueltigesOderNichtDarstellbaresWirftRuntimeError) {
    const struct {
        const char* name;
        std::string utf8;
    } cases[] = {
        {"Zeichen ausserhalb ISO-8859-15 (l mit Strich)", "\xC5\x82"},
        {"Waehrungszeichen ausserhalb (Pfund ist drin, Rubel nicht)", "\xE2\x82\xBD"},
        {"ISO-Byte statt UTF-8",
         "Pr\xFC"
         "fziffer"},
        {"abgeschnittene Sequenz am Ende", "ab\xC3"},
    };
    UniversalStringTranscoder transcoder(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(transcoder.transcode(c.utf8), TranscodierungsException);
    }
    // The transcoder stays usable after a failure.
    EXPECT_EQ("\xE4", transcoder.transcode("\xC3\xA4"));
}

TEST(UniversalStringTranscoder, GleichzeitigeErsteBenutzungStartetDenParserEinmal) {
    // Each test runs in a process of its own, so this is the first use.
    const int threads = 8;
    std::atomic<int> bereit{0};
    std::atomic<int> richtig{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&] {
            ++bereit;
            // Holds each thread until all eight have arrived, so that the constructors run as
            // close together as possible.
            while (bereit.load() < threads) {
            }
            UniversalStringTranscoder transcoder(0);
            if (transcoder.transcode("\xC3\xA4\xE2\x82\xAC") == "\xE4\xA4") {
                ++richtig;
            }
        });
    }
    for (auto& t : pool) {
        // The threads use the counters by reference, so they must have ended before richtig is
        // read and the locals go away.
        t.join();
    }
    EXPECT_EQ(threads, richtig.load());
}

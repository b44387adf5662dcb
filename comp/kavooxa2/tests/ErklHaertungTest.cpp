// Hostile declaration texts: nothing in a declaration makes the reader open
// a file, and entity expansion never runs away.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LeseHilfe.h"
#include "util/xml/XmlReader.h"

namespace kavo::oxa2 {
namespace {

using plugin2::standin::LogLine;
using test::dokument;
using test::Gelesen;
using test::lese;

// A local file with a secret and a watch that sees whoever opens it.
class GeheimeDatei {
public:
    // The file is written and closed before the watch exists, so this does not count as a touch.
    // Failures are recorded with EXPECT, as ASSERT cannot be used in a constructor.
    GeheimeDatei() {
        char name[] = "/tmp/kavo_geheimXXXXXX";
        const int fd = mkstemp(name);
        pfad_ = name;
        const std::string inhalt = "GEHEIM";
        if (fd >= 0) {
            EXPECT_EQ(static_cast<ssize_t>(inhalt.size()), write(fd, inhalt.data(), inhalt.size()));
            close(fd);
        }
        // Non-blocking, so that read returns an error instead of waiting when no event is pending;
        // the loop in wurdeBeruehrt ends on this.
        watch_ = inotify_init1(IN_NONBLOCK);
        EXPECT_GE(inotify_add_watch(watch_, pfad_.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~GeheimeDatei() {
        close(watch_);
        std::remove(pfad_.c_str());
    }
    const std::string& pfad() const { return pfad_; }
    // True when anything opened or read the file since the last call.
    bool wurdeBeruehrt() {
        // The loop drains the queue, so the next call reports just what happens after this one.
        // The buffer must have room for at least one whole event, or read fails.
        char puffer[4096];
        bool beruehrt = false;
        while (read(watch_, puffer, sizeof puffer) > 0) beruehrt = true;
        return beruehrt;
    }

private:
    std::string pfad_;
    // The inotify descriptor, not the watch number that inotify_add_watch returns; closing it also
    // drops the watch.
    int watch_ = -1;
};

class HaertungTest : public test::HostUmgebung {};

// Counter-check for the tests that expect silence, which means something only if an open does show
// up. The first check also proves that creating the file leaves no event behind.
TEST_F(HaertungTest, TheWatchSeesAnOpen) {
    GeheimeDatei datei;
    EXPECT_FALSE(datei.wurdeBeruehrt());
    std::ifstream(datei.pfad()).get();
    EXPECT_TRUE(datei.wurdeBeruehrt());
}

TEST_F(HaertungTest, DocumentTypeDeclarationsAreRefusedAndNothingIsOpened) {
    GeheimeDatei datei;
    const std::string url = "file://" + datei.pfad();
    // From l1 on, a level holds the one before it ten times: l1 stands for ten times "ha", l12 for
    // 10^12 times, two terabytes of text. A parser that expanded it in full would run out of time
    // or memory.
    std::string lachen = "<!ENTITY l0 \"ha\">";
    for (int i = 1; i <= 12; ++i) {
        const std::string vorher = "&l" + std::to_string(i - 1) + ";";
        std::string zehn;
        for (int k = 0; k < 10; ++k) zehn += vorher;
        lachen += "<!ENTITY l" + std::to_string(i) + " \"" + zehn + "\">";
    }
    struct Fall {
        const char* beschreibung;
        std::string text;
        // Without subset or external id the parser names it behind the ">".
        bool nackt = false;
    };
    // The texts have no line break before the declaration, which the fixed "Zeile 1" in the
    // expected message relies on. substr(5) cuts "/tmp/" off the path and leaves the bare file
    // name.
    const Fall faelle[] = {
        {"external general entity in a value", "<!DOCTYPE Nutzdatenblock [<!ENTITY geheim SYSTEM \"" + url + "\">]>" +
                                                   dokument("<Vorsatz><StNr>&geheim;</StNr></Vorsatz>")},
        {"external entity by relative name",
         "<!DOCTYPE T [<!ENTITY g SYSTEM \"" + datei.pfad().substr(5) + "\">]><T>&g;</T>"},
        {"external DTD", "<!DOCTYPE Nutzdatenblock SYSTEM \"" + url + "\"><Nutzdatenblock/>"},
        {"external parameter entity", "<!DOCTYPE T [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><T/>"},
        {"nested entity expansion",
         "<!DOCTYPE T [" + lachen + "]>" + dokument("<Vorsatz><StNr>&l12;</StNr></Vorsatz>")},
        // former fault: a declaration without subset or external id passed
        {"bare declaration", "<!DOCTYPE Tamrin>" + dokument(""), true},
        {"bare declaration after the XML declaration", "<?xml version=\"1.0\"?><!DOCTYPE Tamrin >" + dokument(""),
         true},
        {"empty internal subset", "<!DOCTYPE Tamrin []>" + dokument("")},

    };
    // Also with one parser for every case, as a service keeps it.
    ErklParser behalten;
    // The expected column counts from 1. In "<!DOCTYPE Tamrin []>" the bracket has index 17, which
    // gives 18; in "<!DOCTYPE Tamrin>" the ">" has index 16, and the place behind it is again 18.
    // The search starts at "<!DOCTYPE" so that the ">" of an XML declaration before it is not
    // taken.
    for (const Fall& fall : faelle) {
        // The null pointer stands for a read without a kept parser. The cast gives both list
        // entries one type, which the range loop needs.
        for (ErklParser* parser : {static_cast<ErklParser*>(nullptr), &behalten}) {
            SCOPED_TRACE(std::string(fall.beschreibung) + (parser == nullptr ? "" : ", kept parser"));
            // The parser names the declaration once it has read the name and the
            // external id, at the internal subset or the closing ">".
            const std::string spalte =
                std::to_string(fall.text.find_first_of("[>", fall.text.find("<!DOCTYPE")) + (fall.nackt ? 2 : 1));
            for (bool nds : {false, true}) {
                leereLog();
                const Gelesen gelesen =
                    lese(context.get(), fall.text, nds, &test::TestMetadaten::gewSt2018(), nullptr, parser);
                EXPECT_EQ(610301006, gelesen.rc);
                EXPECT_EQ(nullptr, gelesen.request->getNutzdaten());
                // Comparing the whole list also demands that this is the sole error, with the same
                // text for both forms.
                EXPECT_EQ((std::vector<std::string>{"XML Reader: Zeile 1 (Spalte " + spalte +
                                                    "): Dokumenttyp-Deklarationen (DOCTYPE) sind nicht erlaubt"}),
                          logTexte(4));
                EXPECT_FALSE(datei.wurdeBeruehrt());
            }
        }
    }
    // After all those refusals the kept parser reads a declaration as a new one.
    const std::string gut = dokument("<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"x\"/>");
    // Read without the kept parser, as reference; behalten has by now been given eight refused
    // texts in two forms each.
    const Gelesen neu = lese(context.get(), gut, false);
    const Gelesen danach = lese(context.get(), gut, false, &test::TestMetadaten::gewSt2018(), nullptr, &behalten);
    ASSERT_EQ(0, danach.rc);
    EXPECT_EQ(neu.erklaerung()->getWerte(), danach.erklaerung()->getWerte());
    EXPECT_EQ(neu.request->getQuellBereichText(), danach.request->getQuellBereichText());
}

// Former fault: deep nesting made the parser's work grow with the square of
// the depth.
TEST_F(HaertungTest, DeepNestingIsRefused) {
    const auto verschachtelt = [](std::size_t tiefe) {
        std::string innen;
        for (std::size_t i = 0; i < tiefe; ++i) innen += "<x>";
        for (std::size_t i = 0; i < tiefe; ++i) innen += "</x>";
        return dokument(innen);
    };
    // The envelope around the nesting is five levels deep.
    const std::string tiefsterText = verschachtelt(util::xml::MAX_ELEMENT_DEPTH - 5);
    for (bool nds : {false, true}) {
        SCOPED_TRACE(nds ? "NDS" : "ZWS");
        // With the limit at 1000, as the expected message has it, 995 nested elements and the five
        // of the envelope just fit; 996 are refused.
        EXPECT_EQ(0, lese(context.get(), tiefsterText, nds).rc);
        for (std::size_t tiefe : {util::xml::MAX_ELEMENT_DEPTH - 4, std::size_t{100000}}) {
            SCOPED_TRACE(tiefe);
            leereLog();
            const std::string text = verschachtelt(tiefe);
            const Gelesen gelesen = lese(context.get(), text, nds);
            EXPECT_EQ(610301006, gelesen.rc);
            EXPECT_EQ(nullptr, gelesen.request->getNutzdaten());
            const std::vector<std::string> fehler = logTexte(4);
            ASSERT_EQ(1u, fehler.size());
            EXPECT_EQ(0u, fehler[0].find("XML Reader: Zeile 1 (Spalte ")) << fehler[0];
            EXPECT_NE(std::string::npos, fehler[0].find("): Elemente sind tiefer als 1000 Ebenen verschachtelt"))
                << fehler[0];
        }
    }
}

TEST_F(HaertungTest, SchemaLocationsAndIncludesAreNotFollowed) {
    GeheimeDatei datei;
    const std::string url = "file://" + datei.pfad();
    // Three ways to point at the watched file: a schema location on the root, one on the block,
    // and an XInclude.
    const std::string text =
        "<Tamrin xmlns=\"urn:kavo:tamrin:transfer:11\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xi=\"http://www.w3.org/2001/XInclude\" xsi:schemaLocation=\"urn:kavo:tamrin:transfer:11 " +
        url + "\"><DatenTeil><Nutzdatenblock xsi:noNamespaceSchemaLocation=\"" + url + "\"><xi:include href=\"" + url +
        "\"/></Nutzdatenblock></DatenTeil></Tamrin>";
    for (bool nds : {false, true}) {
        SCOPED_TRACE(nds ? "NDS" : "ZWS");
        leereLog();
        const Gelesen gelesen = lese(context.get(), text, nds);
        EXPECT_EQ(0, gelesen.rc);
        // Index just behind the empty include element; the warning gives the column of that place,
        // counted from 1. If "/>" starts at index 400, ende is 402 and the column 403.
        const std::size_t ende = text.find("/>", text.find("<xi:include")) + 2;
        // One warning is expected in all: the schema attributes pass without any, and the message
        // gives the element's name without its prefix.
        EXPECT_EQ((std::vector<LogLine>{{3, "Zeile 1 (Spalte " + std::to_string(ende + 1) +
                                                "): Unbekanntes Element include in Nutzdatenblock wird ignoriert"}}),
                  [&] {
                      std::vector<LogLine> zeilen;
                      for (const LogLine& z : logZeilen()) {
                          if (z.level >= 3) zeilen.push_back(z);
                      }
                      return zeilen;
                  }());
        EXPECT_FALSE(datei.wurdeBeruehrt());
    }
}

}  // namespace
}  // namespace kavo::oxa2

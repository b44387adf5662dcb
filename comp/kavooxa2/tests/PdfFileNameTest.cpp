/*
 * Builds PDF file names from a path, a ticket and the flag for several blocks, and checks what
 * happens when no file path object can be had. The host log and the number of live path objects
 * are compared too, so a forgotten release shows up.
 */
#include "kavooxa2/PdfFileName.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostUmgebung.h"
#include "kavoapi/HostFactory.h"

namespace kavo::oxa2 {
namespace {

using plugin2::standin::LogLine;

class PdfFileNameTest : public test::HostUmgebung {};

TEST_F(PdfFileNameTest, TheBlockSuffixGoesInPlaceOfPercentTOrBeforeTheExtension) {
    struct Fall {
        const char* pfad;
        bool mehrere;
        const char* erwartet;
    };
    // With one block even "%t" is left as it stands. Without "%t" the suffix goes before the last
    // dot of the file name, so erkl.2018.pdf becomes erkl.2018_T-1.pdf, while the dot in the
    // directory a.b is not taken for an extension.
    const Fall faelle[] = {
        {"out/erkl.pdf", false, "out/erkl.pdf"},    {"out/erkl_%t.pdf", false, "out/erkl_%t.pdf"},
        {"out/erkl.pdf", true, "out/erkl_T-1.pdf"}, {"out/erkl_%t.pdf", true, "out/erkl_T-1.pdf"},
        {"%t/%t.pdf", true, "T-1/T-1.pdf"},         {"erkl.pdf", true, "erkl_T-1.pdf"},
        {"out/erkl", true, "out/erkl_T-1"},         {"/a.b/erkl.2018.pdf", true, "/a.b/erkl.2018_T-1.pdf"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.pfad) + (fall.mehrere ? " several" : " one"));
        EXPECT_EQ(fall.erwartet, getPdfFileName(context.get(), fall.pfad, "T-1", fall.mehrere));
    }
    EXPECT_TRUE(logZeilen().empty());
    EXPECT_EQ(0, host.liveObjects(plugin2::iface::FACTORY_FILE_PATH));
}

TEST_F(PdfFileNameTest, WithoutTheHostsFilePathObjectThereIsNoName) {
    // No host behind the context: the factory makes no object.
    EXPECT_EQ("", getPdfFileName(nullptr, "out/erkl.pdf", "T1", true));
    // Now there is a host, but it refuses the service, which gives a log text of its own: the
    // second of the two expected lines.
    host.setServiceOffered(plugin2::iface::FACTORY_FILE_PATH, false);
    EXPECT_EQ("", getPdfFileName(context.get(), "out/erkl.pdf", "T1", true));
    EXPECT_EQ((std::vector<LogLine>{{4, "Kann Dateipfad-Objekt nicht instanziieren"},
                                    {4, "Factory fuer Dateipfad-Klasse konnte nicht instanziiert werden"}}),
              logZeilen());
}

}  // namespace
}  // namespace kavo::oxa2

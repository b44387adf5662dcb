// The scaled declarations of the benchmark are valid: checked through the
// data-processing service as the benchmark checks them, each ends in success
// with no finding. A declaration with findings would make the benchmark
// measure the cost of reporting them instead of that of a clean check.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Erklaerungen.h"
#include "Pruefung.h"
#include "kavoapi/HostErrorCodes.h"

namespace {

using kavo::bench::Skalierung;
namespace iface = kavo::plugin2::iface;

kavo::bench::Plugin& plugin() {
    // Every finding in the result document, not the first twenty.
    static kavo::bench::Plugin p(kavo::bench::Plugin::Einstellungen{
        {"host.log.stufe", "4"}, {"ergebnis.maxFehler", "1000000"}, {"ergebnis.maxHinweise", "1000000"}});
    return p;
}

std::string elementText(const std::string& block, const std::string& name) {
    const std::string::size_type anfang = block.find("<" + name + ">");
    if (anfang == std::string::npos) return std::string();
    const std::string::size_type wert = anfang + name.size() + 2;
    return block.substr(wert, block.find('<', wert) - wert);
}

// The findings of a result document, one line each: kind, id, rule.
std::string befunde(const std::string& dokument) {
    std::string liste;
    for (const char* art : {"FehlerRegelpruefung", "Hinweis"}) {
        const std::string anfang = std::string("<") + art + ">";
        const std::string ende = std::string("</") + art + ">";
        std::string::size_type p = 0;
        while ((p = dokument.find(anfang, p)) != std::string::npos) {
            const std::string block = dokument.substr(p, dokument.find(ende, p) - p);
            liste += std::string(art) + " " + elementText(block, "FachlicheFehlerId") +
                     elementText(block, "FachlicheHinweisId") + " " + elementText(block, "RegelName") + "\n";
            p += anfang.size();
        }
    }
    return liste;
}

struct Fall {
    Skalierung skalierung;
    int variante;
};

TEST(SkalierteErklaerung, EndsInSuccessWithoutFindings) {
    // The fewest participants, OHG forms or none, BEG sums that grow, a
    // variant's ticket, the most participants.
    const Fall faelle[] = {
        {{1, 0, 2}, 0},   {{1, 1, 2}, 0}, {{2, 3, 3}, 0},   {{1, 10, 10}, 0},
        {{3, 25, 12}, 0}, {{4, 0, 5}, 0}, {{1, 10, 10}, 7}, {{2, 2, kavo::bench::MAX_BETEILIGTE}, 0}};
    const auto service = plugin().service();
    for (const Fall& fall : faelle) {
        const Skalierung& s = fall.skalierung;
        SCOPED_TRACE("beg " + std::to_string(s.beg) + ", ohg " + std::to_string(s.ohg) + ", beteiligte " +
                     std::to_string(s.beteiligte) + ", variante " + std::to_string(fall.variante));
        const std::string text = kavo::bench::skalierteErklaerung(s, fall.variante);
        std::string ergebnis;
        const int rc = kavo::bench::pruefen(plugin(), *service, text, ergebnis);
        const std::string liste = befunde(ergebnis);
        EXPECT_EQ("", liste);
        EXPECT_EQ(iface::RC_OK, rc);
        // Without a finding to show, the document itself.
        EXPECT_NE(std::string::npos, ergebnis.find("<Erfolg")) << (liste.empty() ? ergebnis : std::string());
    }
}

// The forms repeat as asked: the benchmark's cost grows with the numbers.
TEST(SkalierteErklaerung, RepeatsTheFormsAsAsked) {
    const std::string text = kavo::bench::skalierteErklaerung({3, 25, 12});
    auto anzahl = [&text](const std::string& muster) {
        std::size_t n = 0;
        for (std::string::size_type p = text.find(muster); p != std::string::npos; p = text.find(muster, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(12u, anzahl("<Usb nr="));
    EXPECT_EQ(1u, anzahl("<Usb nr=\"12\">"));
    EXPECT_EQ(1u, anzahl("nr=\"4040102\" lfdNr=\"25\""));
    EXPECT_EQ(0u, anzahl("lfdNr=\"26\""));
    EXPECT_EQ(1u, anzahl("nr=\"4050101\" lfdNr=\"3\""));
}

TEST(SkalierteErklaerung, RefusesAScalingNoValidDeclarationHas) {
    for (const Skalierung& s :
         {Skalierung{0, 1, 2}, Skalierung{kavo::bench::MAX_BEG + 1, 1, 2}, Skalierung{1, -1, 2},
          Skalierung{1, 1, kavo::bench::MIN_BETEILIGTE - 1}, Skalierung{1, 1, kavo::bench::MAX_BETEILIGTE + 1}}) {
        SCOPED_TRACE(std::to_string(s.beg) + "/" + std::to_string(s.ohg) + "/" + std::to_string(s.beteiligte));
        EXPECT_THROW(kavo::bench::skalierteErklaerung(s), std::invalid_argument);
    }
}

}  // namespace

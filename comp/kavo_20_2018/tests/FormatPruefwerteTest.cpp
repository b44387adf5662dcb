// The values that the rules' edge cases put into fields (tables/pruefwerte.tsv)
// must pass the formal check of their field's real format, built by the format
// factory from the generated field table; otherwise the formal phase would
// drop them and the rule would never see the value its edge case is about.

#include "kavo_20_2018/GenerierteTabellen.h"

#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tamrinrules_37_0;
using kavo_20_2018::datenartEintrag;
using kavo_20_2018::feldTabelle;

struct Pruefwert {
    int zeile;
    std::string name;
    std::string wert;
    std::string regel;
};

std::vector<std::string> zellen(const std::string& zeile) {
    std::vector<std::string> ergebnis;
    std::string zelle;
    std::istringstream in(zeile);
    while (std::getline(in, zelle, '\t')) {
        ergebnis.push_back(zelle);
    }
    if (!zeile.empty() && zeile.back() == '\t') {
        ergebnis.push_back(std::string());
    }
    return ergebnis;
}

// The table file beside the tests' folder; the data folder of the tests need
// not exist, so the path is cut back as text.
std::string tabellenDatei() {
    std::string pfad = KAVO_TEST_DATA_DIR;
    const std::string testDaten = "/tests/data";
    if (pfad.size() >= testDaten.size() &&
        pfad.compare(pfad.size() - testDaten.size(), testDaten.size(), testDaten) == 0) {
        pfad.erase(pfad.size() - testDaten.size());
    }
    return pfad + "/tables/pruefwerte.tsv";
}

// The rows of the file, its columns looked up by their names.
std::vector<Pruefwert> lesePruefwerte() {
    std::ifstream in(tabellenDatei());
    std::vector<Pruefwert> werte;
    std::string zeile;
    if (!std::getline(in, zeile)) {
        return werte;
    }
    const std::vector<std::string> kopf = zellen(zeile);
    std::map<std::string, std::size_t> spalte;
    for (std::size_t i = 0; i < kopf.size(); ++i) {
        spalte[kopf[i]] = i;
    }
    if (spalte.count("name") == 0 || spalte.count("wert") == 0 || spalte.count("regel") == 0) {
        return werte;
    }
    for (int nr = 2; std::getline(in, zeile); ++nr) {
        const std::vector<std::string> z = zellen(zeile);
        if (z.size() != kopf.size()) {
            ADD_FAILURE() << "line " << nr << " has " << z.size() << " cells: " << zeile;
            continue;
        }
        werte.push_back(Pruefwert{nr, z[spalte["name"]], z[spalte["wert"]], z[spalte["regel"]]});
    }
    return werte;
}

const MetaFeldEintrag* feld(const std::string& name) {
    for (const MetaFeldEintrag* f = feldTabelle; f->pfadName != nullptr; ++f) {
        if (name == f->uniqueName) {
            return f;
        }
    }
    return nullptr;
}

TEST(FormatPruefwerte, JederWertBestehtDieFormalePruefungSeinesFeldes) {
    const std::vector<Pruefwert> werte = lesePruefwerte();
    ASSERT_FALSE(werte.empty()) << "no values read from tables/pruefwerte.tsv";

    // The run's settings of this data kind: its decimal separator, no display
    // keys of a supplier, and its assessment year for dates without a year.
    const KonvertierungsInformation info(datenartEintrag.dezimaltrenner, DarstellungsInformation(), datenartEintrag.vz);
    std::map<std::string, std::unique_ptr<IFormatDefinition>> formate;
    for (const Pruefwert& p : werte) {
        SCOPED_TRACE("line " + std::to_string(p.zeile) + ": " + p.name + " = '" + p.wert + "' (" + p.regel + ")");
        const MetaFeldEintrag* f = feld(p.name);
        ASSERT_NE(nullptr, f) << "no field of that name";
        std::unique_ptr<IFormatDefinition>& format = formate[p.name];
        if (!format) {
            format.reset(createFormatDefinition(f->formatTyp, f->formatEintrag));
        }
        ASSERT_NE(nullptr, format) << "no format for type code " << f->formatTyp;

        const testsupport::TestIdentifier identifier(f->pfadName, {1, 1});
        testsupport::MapDaten daten;
        testsupport::RecordingErgebnis ergebnis;
        FormatPruefKontext kontext(p.wert, &identifier, &ergebnis, false, &info, nullptr, nullptr, &daten, false,
                                   datenartEintrag.encodingUtf8);
        EXPECT_EQ(0, format->check(kontext, nullptr));
        for (const testsupport::Befund& befund : ergebnis.getBefunde()) {
            ADD_FAILURE() << befund.id << ": " << befund.text;
        }
    }
}

}  // namespace

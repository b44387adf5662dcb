// What the printed pages say: kavo-host prints the sample declaration and
// variants of it (without Mitwirkung a KE, signed, with a fund form, without
// test marker) as a user would, and pdftotext -layout reads the PDFs back.
// The checks look at texts and lines only, not at positions or fonts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string lies(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
}

// Standard output and standard error of a shell command.
std::string ausgabe(const std::string& befehl) {
    std::string text;
    FILE* rohr = popen((befehl + " 2>&1").c_str(), "r");
    if (rohr == nullptr) return text;
    char puffer[4096];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, rohr)) > 0;) text.append(puffer, n);
    pclose(rohr);
    return text;
}

std::vector<std::string> zeilenVon(const std::string& text) {
    std::vector<std::string> zeilen;
    std::istringstream lesen(text);
    for (std::string zeile; std::getline(lesen, zeile);) zeilen.push_back(zeile);
    return zeilen;
}

std::vector<std::string> woerter(const std::string& zeile) {
    std::vector<std::string> liste;
    std::istringstream lesen(zeile);
    for (std::string wort; lesen >> wort;) liste.push_back(wort);
    return liste;
}

// The sample's lines without those of the fields whose number starts with
// one of the prefixes.
std::string ohneFelder(const std::string& text, const std::vector<std::string>& praefixe) {
    std::string ergebnis;
    for (const std::string& zeile : zeilenVon(text)) {
        bool weg = false;
        for (const std::string& p : praefixe) weg = weg || zeile.find("nr=\"" + p) != std::string::npos;
        if (!weg) ergebnis += zeile + "\n";
    }
    return ergebnis;
}

// Fields of the first form instance, put before the field `vor`.
std::string mitFeldern(std::string text, const std::string& vor,
                       const std::vector<std::pair<std::string, std::string>>& felder) {
    std::string neu;
    for (const auto& feld : felder) {
        neu += "<Feld nr=\"" + feld.first + "\" lfdNr=\"1\" index=\"1\" wert=\"" + feld.second + "\"/>\n";
    }
    const std::string::size_type stelle = text.find("<Feld nr=\"" + vor + "\"");
    EXPECT_NE(std::string::npos, stelle) << vor;
    return stelle == std::string::npos ? text : text.insert(stelle, neu);
}

// The sample's test marker element replaced by `element`.
const std::string TESTMERKER = "<Testmerker>700000004</Testmerker>";
std::string mitTestmerker(std::string text, const std::string& element) {
    const std::string::size_type stelle = text.find(TESTMERKER);
    return stelle == std::string::npos ? text : text.replace(stelle, TESTMERKER.size(), element);
}

const std::vector<std::string> MITWIRKUNG = {"4002002", "40016"};
const std::vector<std::pair<std::string, std::string>> SIGNIERT = {{"4000013", "X"}};
const std::vector<std::pair<std::string, std::string>> FONDS = {
    {"4060101", "9181081508155"}, {"4060201", "Spezialfonds Süd"},
    {"4060301", "1000"},          {"4060401", "400"},
    {"4062301", "400"},           {"4004005", "400"}};

struct Fall {
    std::string name;
    std::string deklaration;  // the file in the test's directory
    std::vector<std::string> optionen;
    // Each entry's pieces, separated by "|", stand on one line in this order.
    std::vector<std::string> enthalten;
    std::vector<std::string> fehlt;
    bool kennzahlen;  // the Kennzahl 10 stands beside the profit of 185.000
};

class DruckbildTest : public ::testing::Test {
protected:
    void SetUp() override {
        verzeichnis = fs::temp_directory_path() / ("kavo_druckbild_" + std::to_string(getpid()));
        fs::remove_all(verzeichnis);
        fs::create_directories(verzeichnis);
        const std::string beispiel = lies(std::string(KAVO_EXAMPLES_DIR) + "/gewst2018_zws.xml");
        ASSERT_NE(std::string::npos, beispiel.find(TESTMERKER));
        const std::string ke = mitTestmerker(ohneFelder(beispiel, MITWIRKUNG), "");
        schreibe("fzd.xml", beispiel);
        schreibe("fzd_praefix.xml",
                 mitTestmerker(beispiel,
                               "<t:Testmerker xmlns:t=\"urn:kavo:tamrin:transfer:11\"> 700000009 </t:Testmerker>"));
        schreibe("fzd_echt.xml", mitTestmerker(beispiel, "<Testmerker>000000000</Testmerker>"));
        schreibe("ke.xml", ke);
        schreibe("ke_mitwirkung.xml", mitTestmerker(ohneFelder(beispiel, {"4002002"}), ""));
        schreibe("fzd_signiert.xml", mitFeldern(beispiel, "4000201", SIGNIERT));
        schreibe("ke_signiert.xml", mitFeldern(ke, "4000201", SIGNIERT));
        schreibe("fonds.xml", mitFeldern(beispiel, "4050101", FONDS));
    }
    void TearDown() override { fs::remove_all(verzeichnis); }

    void schreibe(const std::string& name, const std::string& text) const {
        std::ofstream(pfad(name), std::ios::binary) << text;
    }
    std::string pfad(const std::string& name) const { return (verzeichnis / name).string(); }
    // The declaration printed by kavo-host and read back; `lauf` is what
    // kavo-host said.
    std::string drucke(const std::string& deklaration, const std::vector<std::string>& optionen,
                       std::string& lauf) const {
        const std::string pdf = pfad(deklaration + ".pdf");
        std::string befehl =
            std::string("'") + KAVO_HOST_EXE + "' print --plugin '" + KAVO_GEWST_PLUGIN + "' -o '" + pdf + "'";
        for (const std::string& option : optionen) befehl += " " + option;
        lauf = ausgabe(befehl + " '" + pfad(deklaration) + "'");
        return ausgabe("pdftotext -layout '" + pdf + "' -");
    }

    fs::path verzeichnis;
};

bool aufEinerZeile(const std::vector<std::string>& zeilen, const std::string& erwartet) {
    std::vector<std::string> teile;
    std::string::size_type anfang = 0;
    for (std::string::size_type strich; (strich = erwartet.find('|', anfang)) != std::string::npos;
         anfang = strich + 1) {
        teile.push_back(erwartet.substr(anfang, strich - anfang));
    }
    teile.push_back(erwartet.substr(anfang));
    for (const std::string& zeile : zeilen) {
        std::string::size_type stelle = 0;
        bool alle = true;
        for (const std::string& teil : teile) {
            stelle = zeile.find(teil, stelle);
            if (stelle == std::string::npos) {
                alle = false;
                break;
            }
            stelle += teil.size();
        }
        if (alle) return true;
    }
    return false;
}

TEST_F(DruckbildTest, EachKindOfDocumentSaysWhatItIs) {
    const std::vector<Fall> faelle = {
        {"FZD: the sample, a test case prepared with an advisor",
         "fzd.xml",
         {},
         {"Testfall (Testmerker 700000004)", "Freizeichnungsdokument",
          "Bei der Anfertigung dieser Steuererklärung hat mitgewirkt:", "Thomas Berger", "Marienplatz 8",
          "Ich versichere, die Angaben in dieser Steuererklärung", "Angaben zum Datensatz",
          "(C) 2019 Musterverlag Steuersoftware", "Name des Absenders|Steuerberatung Berger",
          "Straße des Absenders|Marienplatz 8", "Postleitzahl des Absenders|80331", "Ort des Absenders|München",
          "Erstellungsdatum des Datensatzes|20190315", "Erstellungszeit des Datensatzes|103000",
          "Bundesfinanzamtsnummer|9181", "Unterfallart|20"},
         {"Bitte unterschreiben", "nicht an das Finanzamt senden"},
         false},
        {"FZD with a test marker under a prefix",
         "fzd_praefix.xml",
         {},
         {"Testfall (Testmerker 700000009)"},
         {},
         false},
        {"FZD with the marker of a real case", "fzd_echt.xml", {}, {"Freizeichnungsdokument"}, {"Testfall"}, false},
        {"KE: no advisor, no test marker, printed for real",
         "ke.xml",
         {},
         {"Komprimierte Steuererklärung", "Bitte unterschreiben und an das Finanzamt senden.",
          "Die mit der Steuererklärung angeforderten Unterlagen sind beigefügt.", "Datum, Unterschrift"},
         {"Testfall", "nicht an das Finanzamt senden", "mitgewirkt:"},
         true},
        // The advisor's lines of the signature block stand only under their
        // lead-in; the values print in the form's section all the same.
        {"KE with the Mitwirkung values but without the advisor's flag",
         "ke_mitwirkung.xml",
         {},
         {"Komprimierte Steuererklärung", "Mitwirkung: Name|Berger", "Mitwirkung: Vorname|Thomas",
          "Datum, Unterschrift"},
         {"Thomas Berger", "Berger Thomas", "mitgewirkt:"},
         true},
        {"KE draft",
         "ke.xml",
         {"--preview"},
         {"*** Entwurf ***", "Ausdruck für Ihre Unterlagen - nicht an das Finanzamt senden.",
          "Komprimierte Steuererklärung"},
         {"Bitte unterschreiben", "Testfall"},
         true},
        {"KE printed as a test case by the host",
         "ke.xml",
         {"--test-case"},
         {"Testfall (Testmerker 1)", "Komprimierte Steuererklärung"},
         {},
         true},
        {"FZD signed and transmitted",
         "fzd_signiert.xml",
         {"--signed", "--transmitted", "20190305143000"},
         {"Authentifiziert übermittelt am 05.03.2019 um 14:30:00", "Freizeichnungsdokument",
          "Diese Steuererklärung wurde authentifiziert übermittelt. Eine Unterschrift ist nicht erforderlich."},
         {"digital signiert", "Datum, Unterschrift"},
         false},
        {"FZDoMStB: signed without an advisor",
         "ke_signiert.xml",
         {"--signed"},
         {"Freizeichnungsdokument ohne Mitwirkung eines Steuerberaters",
          "Diese Steuererklärung wurde authentifiziert übermittelt. Eine Unterschrift ist nicht erforderlich."},
         {"digital signiert", "Bitte unterschreiben"},
         false},
        {"with a fund form",
         "fonds.xml",
         {},
         {"Anlage Spezial-Investmentfonds", "Anwendung des § 45 Absatz 1 Satz 1 InvStG",
          "Bezeichnung des Spezial-Investmentfonds|Spezialfonds Süd", "Korrekturbetrag nach § 45 Absatz 1 InvStG|400"},
         {"Abs1", "Satz1"},
         false},
    };
    const std::regex nurKommas("^[ \t,]*,[ \t,]*$");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::string lauf;
        const std::string text = drucke(fall.deklaration, fall.optionen, lauf);
        ASSERT_NE(std::string::npos, lauf.find("Result code: 0")) << lauf;
        // Printing with the built-in template is no fault to report.
        EXPECT_EQ(std::string::npos, lauf.find("Druckvorlage")) << lauf;
        const std::vector<std::string> zeilen = zeilenVon(text);
        for (const std::string& erwartet : fall.enthalten) EXPECT_TRUE(aufEinerZeile(zeilen, erwartet)) << erwartet;
        for (const std::string& fremd : fall.fehlt) EXPECT_EQ(std::string::npos, text.find(fremd)) << fremd;
        EXPECT_EQ(std::string::npos, text.find("Feld wird nicht gedruckt"));
        bool gewinn = false;
        for (const std::string& zeile : zeilen) {
            const std::vector<std::string> w = woerter(zeile);
            // Neither what is left of an empty list of values nor a marker
            // that stands for text printed elsewhere.
            EXPECT_FALSE(std::regex_match(zeile, nurKommas)) << "Zeile »" << zeile << "«";
            EXPECT_FALSE(w.size() == 1 && w[0] == "-") << "Zeile »" << zeile << "«";
            if (!w.empty() && w.back() == "185.000") {
                gewinn = true;
                EXPECT_EQ(fall.kennzahlen, w.size() >= 2 && w[w.size() - 2] == "10") << zeile;
            }
        }
        EXPECT_TRUE(gewinn) << text;
    }
}

// A Sachbereich gets its heading at the first field with a Kennzahl that
// follows another Sachbereich, and only where Kennzahlen print; a sub-area
// (a participant) its heading on every kind of document. Each heading
// stands directly above the line of the field it belongs to.
TEST_F(DruckbildTest, SachbereichAndSubAreaHeadingsWhereTheirConditionsHold) {
    struct Kopffall {
        std::string name;
        std::string deklaration;
        std::vector<std::string> optionen;
        // Every heading of either kind in the order printed, each with a
        // piece of the line below it.
        std::vector<std::pair<std::string, std::string>> koepfe;
    };
    const std::vector<Kopffall> faelle = {
        {"KE: Kennzahlen and sub-areas",
         "ke.xml",
         {},
         {{"Sachbereich 21", "185.000"},
          // 23 holds the rows of 4002320/4002322 and fields without
          // Kennzahl between its own: one heading all the same.
          {"Sachbereich 23", "12.500"},
          {"Sachbereich 24", "100"},
          {"Sachbereich 27", "159.500"},
          {"Beteiligte(r) 1", "Sachbereich 17"},
          {"Sachbereich 17", "Anna Kaufmann"},
          // The same Sachbereich goes on in the next sub-area.
          {"Beteiligte(r) 2", "Peter Kaufmann"}}},
        {"FZD: no Kennzahlen",
         "fzd.xml",
         {},
         {{"Beteiligte(r) 1", "Anna Kaufmann"}, {"Beteiligte(r) 2", "Peter Kaufmann"}}},
        {"FZDoMStB: no Kennzahlen",
         "ke_signiert.xml",
         {"--signed"},
         {{"Beteiligte(r) 1", "Anna Kaufmann"}, {"Beteiligte(r) 2", "Peter Kaufmann"}}},
    };
    const std::regex kopf(R"re(^\s*((Sachbereich|Beteiligte\(r\)) \d+)\s*$)re");
    for (const Kopffall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::string lauf;
        const std::string text = drucke(fall.deklaration, fall.optionen, lauf);
        ASSERT_NE(std::string::npos, lauf.find("Result code: 0")) << lauf;
        std::vector<std::string> zeilen;
        for (const std::string& zeile : zeilenVon(text)) {
            if (zeile.find_first_not_of(" \f") != std::string::npos) zeilen.push_back(zeile);
        }
        // The headings with the line below each.
        std::vector<std::pair<std::string, std::string>> gedruckt;
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            std::smatch m;
            if (std::regex_match(zeilen[i], m, kopf)) {
                gedruckt.emplace_back(m[1], i + 1 < zeilen.size() ? zeilen[i + 1] : "");
            }
        }
        ASSERT_EQ(fall.koepfe.size(), gedruckt.size()) << text;
        for (std::size_t i = 0; i < gedruckt.size(); ++i) {
            EXPECT_EQ(fall.koepfe[i].first, gedruckt[i].first) << i;
            EXPECT_NE(std::string::npos, gedruckt[i].second.find(fall.koepfe[i].second))
                << gedruckt[i].first << " above »" << gedruckt[i].second << "«";
        }
        // The fields themselves print on every kind of document.
        for (const char* wert : {"185.000", "Anna Kaufmann", "Peter Kaufmann"}) {
            EXPECT_NE(std::string::npos, text.find(wert)) << wert;
        }
    }
}

// The envelope form and the fund form print under titles that read as such,
// not as the names of the containers they come from.
TEST_F(DruckbildTest, SectionTitlesOfTheTemplateAreWords) {
    const std::string vorlage = lies(KAVO_DRUCKVORLAGE);
    const std::regex titel("titel=\"([^\"]*)\"");
    const std::regex name("_|[A-Za-z][0-9]");
    int gesehen = 0;
    for (auto it = std::sregex_iterator(vorlage.begin(), vorlage.end(), titel); it != std::sregex_iterator(); ++it) {
        ++gesehen;
        EXPECT_FALSE(std::regex_search((*it)[1].str(), name)) << (*it)[1].str();
    }
    EXPECT_GT(gesehen, 0);
}

}  // namespace

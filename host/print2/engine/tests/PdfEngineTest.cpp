// The PDF engine as a user meets it: declarations printed through kavo-host
// and the PDFs read back with the poppler tools (text with its layout, the
// words' boxes, the fonts, the document information).

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Erklaerungen.h"
#include "HostRun.h"

namespace {

// The directory comes from the build as a macro, so the samples are found wherever the tests are
// started.
const std::string EXAMPLES = KAVO_EXAMPLES_DIR;

// What a poppler tool writes about the PDF.
std::string poppler(const std::string& werkzeug, std::vector<std::string> argumente) {
    // Only `out` of the run is kept, not its exit status, so a PDF the tool cannot read shows up
    // as text missing in the caller's checks.
    return runProgram("/usr/bin/" + werkzeug, argumente).out;
}

// `-layout` keeps words side by side as they stand on the page, and `-` sends the text to the
// output instead of a file. Each page ends in a form feed, which letzteZeilen and seitenVon use to
// split the text.
std::string pdfText(const std::string& pdf) { return poppler("pdftotext", {"-layout", pdf, "-"}); }

// Replaces the first occurrence only. A text without `alt` fails the test through EXPECT but comes
// back unchanged, so the caller still has a declaration to go on with.
std::string ersetze(std::string text, const std::string& alt, const std::string& neu) {
    const std::size_t pos = text.find(alt);
    EXPECT_NE(std::string::npos, pos) << alt;
    if (pos != std::string::npos) text.replace(pos, alt.size(), neu);
    return text;
}

// A declaration without its Mitwirkung fields (a KE when printed unsigned).
std::string ohneMitwirkung(const std::string& erklaerung = readWholeFile(EXAMPLES + "/gewst2018_zws.xml")) {
    std::istringstream zeilen(erklaerung);
    std::string text;
    for (std::string zeile; std::getline(zeilen, zeile);) {
        // Works line by line, so it relies on each field standing on a line of its own: whatever
        // shares a line with a matching number goes too. 4002002 goes, and so does each number
        // from 4001600 to 4001699. The lines kept are joined again with their line ends.
        if (!std::regex_search(zeile, std::regex("nr=\"(4002002|40016\\d\\d)\""))) text += zeile + "\n";
    }
    return text;
}

// Marked as digitally signed, as a declaration sent authenticated must be.
std::string signiert(const std::string& text) {
    // The replacement ends with the text searched for, so the new field 4000013 lands directly
    // before the first 4000101 and nothing is lost. It stays on the same line, which
    // ohneMitwirkung does not drop, so the two can be combined.
    return ersetze(text, "<Feld nr=\"4000101\"",
                   "<Feld nr=\"4000013\" lfdNr=\"1\" index=\"1\" wert=\"X\"/><Feld nr=\"4000101\"");
}

// One finished print: `lauf` is the run of the host, `pdf` the path of the output and not its
// content, `text` the PDF as pdfText reads it.
struct Druck {
    HostRun lauf;
    std::string pdf;
    std::string text;
};

// Writes the declaration to a file, prints it and reads the PDF back. `name` gives both the XML
// and the PDF their file names, so it has to differ between prints in one `ort` whose results are
// still needed.
Druck drucke(const ScratchDir& ort, const std::string& name, const std::string& erklaerung,
             const std::vector<std::string>& optionen = {}) {
    Druck d;
    const std::string datei = ort.file(name + ".xml");
    writeWholeFile(datei, erklaerung);
    d.pdf = ort.file(name + ".pdf");
    std::vector<std::string> argumente = {"print", "-o", d.pdf};
    argumente.insert(argumente.end(), optionen.begin(), optionen.end());
    argumente.push_back(datei);
    d.lauf = runProgram(KAVO_HOST_EXE, argumente);
    // Read whatever the exit status was. Tests of a refused print rely on this: with no PDF to
    // read there is no text, and a search in it finds nothing.
    d.text = pdfText(d.pdf);
    return d;
}

// Every word's box lies on the page.
void allesAufDerSeite(const std::string& pdf) {
    // `-bbox` writes one element for each word with its edges in points, measured from the top
    // left corner of the page.
    const std::string boxen = poppler("pdftotext", {"-bbox", pdf, "-"});
    // The four groups are the left, top, right and bottom edge, and the fifth is the word itself,
    // used only to name the culprit in a failure. The minus sign is allowed in the numbers so that
    // a word beyond the left or top edge is matched and fails, instead of being passed over.
    const std::regex wort(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*))re");
    int woerter = 0;
    for (auto it = std::sregex_iterator(boxen.begin(), boxen.end(), wort); it != std::sregex_iterator(); ++it) {
        ++woerter;
        const auto& m = *it;
        EXPECT_GE(std::stod(m[1]), 0) << m[5];
        EXPECT_GE(std::stod(m[2]), 0) << m[5];
        // An A4 page measures about 595 by 842 points.
        EXPECT_LE(std::stod(m[3]), 595) << m[5];
        EXPECT_LE(std::stod(m[4]), 842) << m[5];
    }
    // Without this a PDF with no words at all would pass, as the loop would check nothing.
    EXPECT_GT(woerter, 0);
}

TEST(PdfEngineTest, WhatTheFirstPageSaysAndWhatLeavesNoPage) {
    ScratchDir ort;
    const std::string probe = EXAMPLES + "/gewst2018_zws.xml";
    // Fifteen times ten letters, 150 characters with no place to break at, so the engine has to
    // break inside the word.
    const std::string wort = [] {
        std::string w;
        for (int i = 0; i < 15; ++i) w += "Abcdefghij";
        return w;
    }();
    // `enthaelt` lists what the text must hold and `nicht` what it must not; `optionen` go to the
    // host's print command as they are.
    struct Fall {
        std::string name;
        std::string erklaerung;
        std::vector<std::string> optionen;
        std::vector<std::string> enthaelt;
        std::vector<std::string> nicht;
    };
    // The first two cases differ only in `--transmitted`: without it the signed print must not
    // speak of a transmission. Its value 20190305143000 is read as year, month, day, hour, minute
    // and second, and is expected as 05.03.2019 um 14:30:00.
    const Fall faelle[] = {
        {"signiert_ohne_uebermittlung",
         signiert(readWholeFile(probe)),
         {"--signed"},
         {"Ausgefertigt am", "Eine Unterschrift ist nicht erforderlich."},
         {"übermittelt am"}},
        {"signiert_uebermittelt",
         signiert(readWholeFile(probe)),
         {"--signed", "--transmitted", "20190305143000"},
         {"Authentifiziert übermittelt am 05.03.2019 um 14:30:00"},
         {}},
        {"unsigniert", readWholeFile(probe), {}, {"Kaufmann & Söhne KG"}, {"übermittelt am"}},
        // 150 characters without a blank in a field of the form page.
        {"langes_wort", ersetze(readWholeFile(probe), "Kaufmann &amp; Söhne KG", wort), {}, {wort}, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const Druck d = drucke(ort, fall.name, fall.erklaerung, fall.optionen);
        // Ends the test when a print fails, since the checks of the text would only repeat the
        // same failure.
        ASSERT_EQ(0, d.lauf.exitStatus) << d.lauf.out << d.lauf.err;
        // A word broken over lines is whole once the line ends are gone.
        std::string ohneLeerraum;
        for (const char c : d.text) {
            if (c != ' ' && c != '\n') ohneLeerraum += c;
        }
        for (const std::string& e : fall.enthaelt) {
            // Tells the two ways of searching apart. An expected text without blanks, like the
            // long word, equals its `dicht` and is looked for in the text freed of blanks and line
            // ends. One with blanks, like "Kaufmann & Söhne KG", is looked for in the text as laid
            // out and so has to stand on one line.
            const std::string dicht = std::regex_replace(e, std::regex(" "), "");
            EXPECT_NE(std::string::npos, (dicht == e ? ohneLeerraum : d.text).find(e)) << e;
        }
        for (const std::string& n : fall.nicht) EXPECT_EQ(std::string::npos, d.text.find(n)) << n;
        allesAufDerSeite(d.pdf);
    }
}

TEST(PdfEngineTest, EveryCharacterFromTheEmbeddedFontAndTheDocumentInformation) {
    ScratchDir ort;
    // The check's character table keeps such names out of a declaration's
    // fields, so a template brings them.
    writeWholeFile(ort.file("vorlage.xml"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kavoprint><konfiguration name=\"client\">"
                   "<komponente klasse=\"ErklIteratorAttendant\"/></konfiguration><dokument><seite/>"
                   "<text>Łukasz Żółć</text><text fett=\"ja\">Dvořák</text><text>Çağrı Şahin</text>"
                   "<text>Zeichen 中 und € – „x“</text></dokument></kavoprint>");
    // Points the host at the template just written. The log level is raised to 3 because the
    // message about replaced characters, looked for below, is of level 3.
    writeWholeFile(ort.file("einstellungen"), "druck.vorlage = " + ort.file("vorlage.xml") + "\nhost.log.stufe = 3\n");
    const Druck eigen =
        drucke(ort, "namen", readWholeFile(EXAMPLES + "/gewst2018_zws.xml"), {"--settings", ort.file("einstellungen")});
    ASSERT_EQ(0, eigen.lauf.exitStatus) << eigen.lauf.out << eigen.lauf.err;
    // The line end after each text makes sure that nothing follows it. Only 中 turns into a
    // question mark; the euro sign, the dash and the quotation marks in the same line must
    // survive.
    for (const char* name : {"Łukasz Żółć\n", "Dvořák\n", "Çağrı Şahin\n", "Zeichen ? und € – „x“\n"}) {
        EXPECT_NE(std::string::npos, eigen.text.find(name)) << name;
    }
    // The count is 1 because 中 is the only character replaced, and the message quotes the whole
    // text with the original character so that it can be found in the data.
    EXPECT_NE(std::string::npos,
              eigen.lauf.err.find("[3] kavoprint: 1 Zeichen ausserhalb der Schriftkodierung werden als ? gedruckt: "
                                  "Zeichen 中 und € – „x“"))
        << eigen.lauf.err;

    // A second print with the built-in template, so that the font checks cover both a template of
    // one's own and the usual one.
    const Druck probe = drucke(ort, "probe", readWholeFile(EXAMPLES + "/gewst2018_zws.xml"));
    ASSERT_EQ(0, probe.lauf.exitStatus) << probe.lauf.err;
    for (const Druck* d : {&eigen, &probe}) {
        // Both faces, embedded as subsets; no other font.
        std::istringstream zeilen(poppler("pdffonts", {d->pdf}));
        std::set<std::string> schriften;
        std::string zeile;
        // The first two lines of the table are the column titles and the rule beneath them.
        std::getline(zeilen, zeile);
        std::getline(zeilen, zeile);
        while (std::getline(zeilen, zeile)) {
            // name, type (one or two words), encoding, emb, sub, uni, object ID (two)
            std::istringstream felder(zeile);
            std::vector<std::string> spalten;
            for (std::string s; felder >> s;) spalten.push_back(s);
            // The type may take one word or two, so the columns are counted from the end. With
            // "CID TrueType" there are nine: the last two are the object ID, index 6 is uni, 5 is
            // sub and 4 is emb, that is size - 5 for emb and size - 4 for sub. At least eight are
            // needed for these positions to hold.
            ASSERT_GE(spalten.size(), 8u) << zeile;
            EXPECT_EQ("yes", spalten[spalten.size() - 5]) << zeile;
            EXPECT_EQ("yes", spalten[spalten.size() - 4]) << zeile;
            // A subset's name carries a prefix and a plus sign before the font's own name, and
            // only what follows counts. Without a plus sign npos + 1 wraps to 0 and the whole name
            // is taken.
            schriften.insert(spalten[0].substr(spalten[0].find('+') + 1));
        }
        // Comparing the whole sets fails both when a face is missing and when any other font has
        // slipped in.
        EXPECT_EQ((std::set<std::string>{"LiberationSans", "LiberationSans-Bold"}), schriften);
    }
    const std::string info = poppler("pdfinfo", {probe.pdf});
    // The first three entries end in a line end and so are compared to their last character. The
    // producer's does not, because cairo adds its version.
    for (const char* zeile :
         {"Title:           Gewerbesteuererklärung 2018 – Kaufmann & Söhne KG (Freizeichnungsdokument)\n",
          "Subject:         Steuernummer: 181/815/08155, Finanzamt München\n", "Creator:         KAVO-Print 2.4.0\n",
          "Producer:        cairo"}) {
        EXPECT_NE(std::string::npos, info.find(zeile)) << zeile << info;
    }
    // The sample stays small with its fonts.
    EXPECT_LT(readWholeFile(probe.pdf).size(), 60u * 1024);
}

// The headings the built-in template can print: form and section titles,
// sub-area headings, the headings before a field and the document's bold
// texts.
class Ueberschriften {
public:
    // Reads the template with regular expressions and sorts its headings by how they are compared
    // later: `titel_` as literal text, `unterbereiche_` as text with a number to follow, `koepfe_`
    // as finished patterns.
    Ueberschriften() {
        const std::string vorlage = readWholeFile(KAVO_DRUCKVORLAGE);
        // The blank before `titel` matters: without it the attribute `usbtitel` would match as
        // well and sub-area headings would count as fixed titles.
        const std::regex titel(R"re(<(formular|abschnitt)[^>]* titel="([^"]*)")re");
        for (auto it = std::sregex_iterator(vorlage.begin(), vorlage.end(), titel); it != std::sregex_iterator();
             ++it) {
            titel_.insert(entities((*it)[2]));
        }
        // The class `[^<$]` leaves out bold texts that hold a variable, since their printed form
        // cannot be known from the template.
        const std::regex fett(R"re(<text[^>]*fett="ja"[^>]*>([^<$]*)</text>)re");
        for (auto it = std::sregex_iterator(vorlage.begin(), vorlage.end(), fett); it != std::sregex_iterator(); ++it) {
            titel_.insert(entities((*it)[1]));
        }
        // An instance's heading: its form's instanztext and its number.
        const std::regex instanz(R"re(instanztext="([^"]*)")re");
        for (auto it = std::sregex_iterator(vorlage.begin(), vorlage.end(), instanz); it != std::sregex_iterator();
             ++it) {
            // Dots and parentheses are escaped first, so that they stand for themselves, and then
            // the number is added: "Nr." becomes the pattern `Nr\. \d+`, which matches "Nr. 2".
            koepfe_.insert(std::regex_replace(entities((*it)[1]), std::regex(R"([.()])"), R"(\$&)") + R"( \d+)");
        }
        const std::regex usb(R"re(usbtitel="([^"]*)")re");
        for (auto it = std::sregex_iterator(vorlage.begin(), vorlage.end(), usb); it != std::sregex_iterator(); ++it) {
            unterbereiche_.insert(entities((*it)[1]));
        }
        // A variable in a field's heading stands for a word.
        const std::regex kopf(R"re(<kopf[^>]*>([^<]*)</kopf>)re");
        for (auto it = std::sregex_iterator(vorlage.begin(), vorlage.end(), kopf); it != std::sregex_iterator(); ++it) {
            koepfe_.insert(std::regex_replace(entities((*it)[1]), std::regex(R"re(\$\{[^}]*\})re"), R"(\S+)"));
        }
    }
    // A line that is a heading and nothing else (a heading that goes on
    // "(Fortsetzung)" too).
    bool ist(std::string zeile) const {
        // The blanks have to go before "(Fortsetzung)" does, because that is only recognised at
        // the very end of the line. "  Beteiligte(r) 17 (Fortsetzung)" becomes "Beteiligte(r) 17",
        // which the sub-area patterns then match.
        zeile = std::regex_replace(zeile, std::regex(R"re(^\s+|\s+$)re"), "");
        zeile = std::regex_replace(zeile, std::regex(R"re( \(Fortsetzung\)$)re"), "");
        if (titel_.count(zeile) != 0) return true;
        return unterbereich(zeile) || std::any_of(koepfe_.begin(), koepfe_.end(), [&](const std::string& k) {
                   // The pattern has to match the entire line, so a heading with a value beside it
                   // does not count as a heading.
                   return std::regex_match(zeile, std::regex(k));
               });
    }
    // A line that is a sub-area's heading.
    bool unterbereich(std::string zeile) const {
        // Unlike ist(), this leaves "(Fortsetzung)" in place, so a continued heading does not
        // match. The count of participants depends on that: "Beteiligte(r) 17" counts once,
        // however many pages it runs over.
        zeile = std::regex_replace(zeile, std::regex(R"re(^\s+|\s+$)re"), "");
        return std::any_of(unterbereiche_.begin(), unterbereiche_.end(), [&](const std::string& u) {
            // The parentheses of a title such as "Beteiligte(r)" would otherwise form a group and
            // the printed ones would not match.
            const std::string muster = std::regex_replace(u, std::regex(R"([()])"), R"(\$&)") + R"( \d+)";
            return std::regex_match(zeile, std::regex(muster));
        });
    }
    // Lets a test make sure that the expressions still find headings in the template; with empty
    // sets ist() would answer false for every line and the checks built on it would pass unseen.
    std::size_t anzahl() const { return titel_.size() + unterbereiche_.size() + koepfe_.size(); }

private:
    // The template is read as plain text and not parsed as XML, so the ampersand is turned back
    // here to compare with the printed text.
    static std::string entities(std::string text) { return std::regex_replace(text, std::regex("&amp;"), "&"); }
    std::set<std::string> titel_;
    std::set<std::string> unterbereiche_;
    std::set<std::string> koepfe_;
};

// The last line of each page above its footer, which starts at the line with
// the page number.
std::vector<std::string> letzteZeilen(const std::string& text) {
    // Gives one entry for each page that is not empty, in page order. A page with nothing above
    // its footer gives an empty string, which is no heading.
    std::vector<std::string> letzte;
    std::istringstream seiten(text);
    for (std::string seite; std::getline(seiten, seite, '\f');) {
        std::istringstream zeilen(seite);
        std::string letzteZeile;
        for (std::string zeile; std::getline(zeilen, zeile);) {
            // Stops at the footer, so that neither the page number nor anything after it is taken
            // for the last line of the content.
            if (std::regex_search(zeile, std::regex(R"re(Seite \d+ von \d+)re"))) break;
            if (zeile.find_first_not_of(' ') != std::string::npos) letzteZeile = zeile;
        }
        if (!seite.empty()) letzte.push_back(letzteZeile);
    }
    return letzte;
}

// What the template says of its fields: the labels of the EMU form's
// fields and the paths of the fields of repeated groups.
struct Vorlagenfelder {
    std::vector<std::string> beteiligtenTexte;
    // Holds the numbers at the end of the paths, because vorkommen() compares them with the `nr`
    // of a declaration's fields.
    std::set<std::string> gruppenFelder;

    Vorlagenfelder() {
        const std::string vorlage = readWholeFile(KAVO_DRUCKVORLAGE);
        // The groups are the form at the head of the path, the field number at its end, the label,
        // and the rest of the attributes, where `gruppe` is looked for. The expression depends on
        // `pfad` and `text` being the first two attributes, in this order.
        const std::regex feld(R"re(<feld pfad="/([^/"]+)/[^"]*/(\d+)" text="([^"]*)"([^>]*)/>)re");
        for (auto it = std::sregex_iterator(vorlage.begin(), vorlage.end(), feld); it != std::sregex_iterator(); ++it) {
            const auto& m = *it;
            // As far as the first line of the label goes.
            if (m[1] == "EMU_B") beteiligtenTexte.push_back(m[3].str().substr(0, 20));
            if (m[4].str().find("gruppe=\"ja\"") != std::string::npos) gruppenFelder.insert(m[2]);
        }
    }
};

// The field occurrences of a declaration whose number is one of `nummern`.
std::size_t vorkommen(const std::string& erklaerung, const std::set<std::string>& nummern) {
    std::size_t anzahl = 0;
    const std::regex feld(R"re(<Feld nr="(\d+)")re");
    for (auto it = std::sregex_iterator(erklaerung.begin(), erklaerung.end(), feld); it != std::sregex_iterator();
         ++it) {
        // A set's count is 0 or 1, so each occurrence adds one at most, and a number that occurs
        // in several rows counts once for each row.
        anzahl += nummern.count((*it)[1]);
    }
    return anzahl;
}

std::vector<std::string> seitenVon(const std::string& text) {
    std::vector<std::string> seiten;
    std::istringstream lesen(text);
    for (std::string seite; std::getline(lesen, seite, '\f');) {
        // Empty pieces are dropped, so the size of the result is the number of pages that carry
        // text.
        if (!seite.empty()) seiten.push_back(seite);
    }
    return seiten;
}

// A form line ("16a") as a pair to compare: 16 before 16a before 17.
std::pair<int, std::string> formzeile(const std::string& nummer) {
    // "16a" gives the pair of 16 and "a", "16" the pair of 16 and an empty string, which sorts
    // first. The number must begin with a digit, as std::stoi throws when there is none; the
    // caller's expression sees to that.
    std::size_t ziffern = 0;
    while (ziffern < nummer.size() && std::isdigit(static_cast<unsigned char>(nummer[ziffern])) != 0) ++ziffern;
    return {std::stoi(nummer.substr(0, ziffern)), nummer.substr(ziffern)};
}

// The room above the signature line: from the caption's line (less the
// place-and-date line beneath the signature line) up to the text above.
double platzZumUnterschreiben(const std::string& pdf) {
    // The result is in points, taken from the first page that carries the caption, and -1 when no
    // page does.
    const std::string boxen = poppler("pdftotext", {"-bbox", pdf, "-"});
    const std::regex wort(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*))re");
    for (std::size_t anfang = boxen.find("<page"); anfang != std::string::npos;
         anfang = boxen.find("<page", anfang + 1)) {
        // Each page is looked at by itself, because the heights start again at the top of every
        // page.
        const std::string seite = boxen.substr(anfang, boxen.find("</page>", anfang) - anfang);
        std::vector<std::pair<double, double>> zeilen;  // yMin, yMax of each word
        double caption = -1;
        for (auto it = std::sregex_iterator(seite.begin(), seite.end(), wort); it != std::sregex_iterator(); ++it) {
            const auto& m = *it;
            zeilen.emplace_back(std::stod(m[2]), std::stod(m[4]));
            // The tool splits at blanks, so the caption "Datum, Unterschrift" is recognised by its
            // first word. Only the first one on the page counts.
            if (m[5] == "Datum," && caption < 0) caption = std::stod(m[2]);
        }
        if (caption < 0) continue;
        double darueber = 0;
        for (const auto& [oben, unten] : zeilen) {
            // Words that end less than 14 points above the caption belong to the lines next to it
            // and are passed over. With the caption at 500, a word ending at 490 is ignored and
            // one ending at 440 is the text above, which gives a room of 60.
            if (unten < caption - 14) darueber = std::max(darueber, unten);
        }
        return caption - darueber;
    }
    return -1;
}

TEST(PdfEngineTest, TheFilingCopyReadsLikeTheForm) {
    const Ueberschriften ueberschriften;
    // The helpers are tested before they are used: most of the checks further down say that a line
    // is not a heading, and these would also hold if no heading were recognised.
    ASSERT_GT(ueberschriften.anzahl(), 20u);
    EXPECT_TRUE(ueberschriften.ist("  Beteiligte(r) 17"));
    EXPECT_TRUE(ueberschriften.ist("  Beteiligte(r) 17 (Fortsetzung)"));
    EXPECT_TRUE(ueberschriften.ist("Anlage EMU - Beteiligte (Fortsetzung)"));
    EXPECT_TRUE(ueberschriften.ist("Sparte 12"));
    EXPECT_TRUE(ueberschriften.ist("Nr. 2 (Fortsetzung)"));
    EXPECT_TRUE(ueberschriften.ist("Unterschrift"));
    EXPECT_TRUE(ueberschriften.ist("Sachbereich 17"));
    EXPECT_FALSE(ueberschriften.ist("Mitwirkung: Name      Berger"));
    const Vorlagenfelder vorlage;
    ASSERT_GT(vorlage.beteiligtenTexte.size(), 5u);
    // One number known to lie in a repeated group and one known not to, so that a set that took in
    // every field would fail here.
    ASSERT_TRUE(vorlage.gruppenFelder.count("4002320") == 1 && vorlage.gruppenFelder.count("4002301") == 0);

    ScratchDir ort;
    const std::string probe = readWholeFile(EXAMPLES + "/gewst2018_zws.xml");
    struct Fall {
        std::string name;
        std::string erklaerung;
        std::vector<std::string> optionen;
        std::string dokumenttyp;
        int beteiligte;
        bool unterschrift;  // a line to sign with room above it
    };
    // The last number is the count of participants that the cases expect below, enough to carry
    // the form over many pages.
    const std::string beteiligte500 = kavo::bench::skalierteErklaerung({1, 10, 500});
    // Signing takes away the line to sign, and leaving out the Mitwirkung fields changes the
    // document type. The large declaration repeats this where participants run across page ends.
    const Fall faelle[] = {
        {"probe", probe, {}, "Freizeichnungsdokument", 2, true},
        {"ke", ohneMitwirkung(), {}, "Komprimierte Steuererklärung", 2, true},
        {"ke_signiert", signiert(ohneMitwirkung()), {"--signed"}, "Freizeichnungsdokument ohne Mitwirkung", 2, false},
        {"beteiligte500", beteiligte500, {}, "Freizeichnungsdokument", 500, true},
        {"beteiligte500_signiert", signiert(beteiligte500), {"--signed"}, "Freizeichnungsdokument", 500, false},
        {"beteiligte500_ke", ohneMitwirkung(beteiligte500), {}, "Komprimierte Steuererklärung", 500, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const Druck d = drucke(ort, fall.name, fall.erklaerung, fall.optionen);
        ASSERT_EQ(0, d.lauf.exitStatus) << d.lauf.out << d.lauf.err;
        // The line end in front makes sure that the document type begins its line, with no label
        // before it.
        EXPECT_NE(std::string::npos, d.text.find("\n" + fall.dokumenttyp));
        EXPECT_EQ(std::string::npos, d.text.find("Dokumenttyp"));
        const std::vector<std::string> letzte = letzteZeilen(d.text);
        ASSERT_GT(letzte.size(), 2u);
        for (std::size_t i = 0; i < letzte.size(); ++i) {
            // A heading at the foot of a page would be cut off from what it announces.
            EXPECT_FALSE(ueberschriften.ist(letzte[i])) << "page " << i + 1 << ": " << letzte[i];
        }
        const std::vector<std::string> seiten = seitenVon(d.text);
        int beteiligte = 0;
        for (std::size_t s = 0; s < seiten.size(); ++s) {
            // Every participant has its number, on every kind of document,
            // and no page starts inside one without its heading.
            const bool emu = seiten[s].find("Anlage EMU - Beteiligte") != std::string::npos;
            // Starts again on every page: a participant carried over from the page before needs
            // its heading repeated before any of its labels may appear.
            bool unterKopf = false;
            // Within a section the form's lines do not step back.
            std::pair<int, std::string> vorige{-1, ""};
            std::istringstream zeilen(seiten[s]);
            for (std::string zeile; std::getline(zeilen, zeile);) {
                if (ueberschriften.ist(zeile)) {
                    // Only a participant's first heading counts here, while the line below accepts
                    // a continued one as well.
                    if (ueberschriften.unterbereich(zeile)) ++beteiligte;
                    unterKopf = unterKopf || zeile.find("Beteiligte(r) ") != std::string::npos;
                    // Form lines are numbered afresh under each heading, so the comparison starts
                    // again from a value below every real line.
                    vorige = {-1, ""};
                    continue;
                }
                std::smatch nummer;
                // A form line's number stands at the left edge, indented by three blanks at most,
                // with one to three digits, perhaps a letter, and at least two blanks before the
                // text. Numbers within the text do not fit this.
                if (std::regex_search(zeile, nummer, std::regex(R"re(^ {0,3}(\d{1,3}[a-z]?)  +\S)re"))) {
                    const auto jetzt = formzeile(nummer[1]);
                    // Equal numbers are allowed, as several fields may belong to the same line of
                    // the form.
                    EXPECT_LE(vorige, jetzt) << "page " << s + 1 << ": " << zeile;
                    vorige = jetzt;
                }
                // The labels are looked for only on pages of the participants' form and only above
                // the first participant's heading there.
                if (!emu || unterKopf) continue;
                for (const std::string& text : vorlage.beteiligtenTexte) {
                    EXPECT_EQ(std::string::npos, zeile.find(text)) << "page " << s + 1 << ": " << zeile;
                }
            }
        }
        EXPECT_EQ(fall.beteiligte, beteiligte);
        // A row is named only on the fields of a repeated group.
        std::size_t zeilenAngaben = 0;
        for (std::size_t p = d.text.find("(Zeile "); p != std::string::npos; p = d.text.find("(Zeile ", p + 1))
            ++zeilenAngaben;
        // Each field of a repeated group in the declaration has to show its row exactly once, and
        // no other field may show one.
        EXPECT_EQ(vorkommen(fall.erklaerung, vorlage.gruppenFelder), zeilenAngaben);
        // The signature block, from its title to the document type after
        // the signers' line, on one page.
        int mitBlock = 0;
        for (const std::string& seite : seiten) {
            // The page that holds the document type is the page of the signature block; on all
            // others the caption must not appear.
            const std::size_t ende = seite.find("\n" + fall.dokumenttyp);
            if (ende == std::string::npos) {
                EXPECT_EQ(std::string::npos, seite.find("Datum, Unterschrift"));
                continue;
            }
            ++mitBlock;
            // Searches backwards from the document type, so the title found is the nearest one
            // before it and what lies between the two is the block itself.
            const std::size_t titel = seite.rfind("\nUnterschrift\n", ende);
            EXPECT_NE(std::string::npos, titel);
            if (titel == std::string::npos) continue;
            EXPECT_EQ(std::string::npos, seite.find("Angaben zu den Beteiligten", titel)) << "no form between";
            // The caption has to be there for a print signed by hand and must be missing for one
            // signed digitally.
            EXPECT_EQ(fall.unterschrift, seite.find("Datum, Unterschrift", titel) != std::string::npos);
        }
        EXPECT_EQ(1, mitBlock);
        if (fall.unterschrift) {
            // 40 points are about 14 millimetres. Asked only of prints with a line to sign, since
            // without the caption the measured room is -1.
            EXPECT_GT(platzZumUnterschreiben(d.pdf), 40.0);
        }
        allesAufDerSeite(d.pdf);
    }
}

// The titles of the PDF's outline, each indented by two blanks a level
// (qpdf's JSON indents an entry's members by 6 blanks, its kids' by 4 more).
std::vector<std::string> gliederung(const std::string& pdf) {
    std::istringstream json(poppler("qpdf", {"--json=2", "--json-key=outlines", pdf}));
    std::vector<std::string> titel;
    const std::regex eintrag(R"re(^( *)"title": "(.*)",?$)re");
    std::smatch m;
    for (std::string zeile; std::getline(json, zeile);) {
        if (!std::regex_match(zeile, m, eintrag)) continue;
        // An entry at the top has 6 blanks and gives level 0; one with 10 blanks gives (10 - 6) /
        // 4 = 1 and is indented by two blanks in the result.
        const std::size_t ebene = (m[1].length() - 6) / 4;
        titel.push_back(std::string(ebene * 2, ' ') + m[2].str());
    }
    return titel;
}

TEST(PdfEngineTest, InstancesFollowOnThePageAndTheOutlineNamesThem) {
    ScratchDir ort;
    // The second number is the count of Sparten, which the outline and the headings are checked
    // against below.
    const std::string sparten = kavo::bench::skalierteErklaerung({1, 2000, 2});
    const Druck d = drucke(ort, "sparten", sparten);
    ASSERT_EQ(0, d.lauf.exitStatus) << d.lauf.out << d.lauf.err;
    const std::vector<std::string> seiten = seitenVon(d.text);
    // Today's page count was one per Sparte; they now share pages.
    EXPECT_LT(seiten.size(), 2000u / 3);
    const std::vector<std::string> titel = gliederung(d.pdf);
    std::size_t sparteEintraege = 0;
    std::size_t formEintraege = 0;
    for (const std::string& t : titel) {
        // Exactly two blanks in front means the second level: each Sparte hangs below its form.
        // Entries without blanks are counted as forms.
        if (std::regex_match(t, std::regex(R"re(  Sparte \d+)re"))) ++sparteEintraege;
        if (t.rfind("  ", 0) != 0) ++formEintraege;
    }
    EXPECT_EQ(2000u, sparteEintraege);
    // GewSt1A, EMU_B, OHG, Vorsatzdat at least.
    EXPECT_GE(formEintraege, 4u);
    EXPECT_NE(titel.end(), std::find(titel.begin(), titel.end(),
                                     "Anlage zur Gewerbesteuererklärung für Organgesellschaften und Sparten"));
    // Every instance's heading is printed once, and every page of the form
    // names the form: the first under its title, the others with it
    // "(Fortsetzung)".
    const std::string formular = "Anlage zur Gewerbesteuererklärung für Organgesellschaften und Sparten";
    // The two lines follow each other directly, so the first Sparte starts right under the form's
    // title.
    EXPECT_NE(std::string::npos, d.text.find(formular + "\nSparte 1\n"));
    std::size_t koepfe = 0;
    for (std::size_t s = 0; s < seiten.size(); ++s) {
        std::istringstream zeilen(seiten[s]);
        bool sparte = false;
        for (std::string zeile; std::getline(zeilen, zeile);) {
            // A continued heading does not match here and so does not raise the count, but it
            // still marks the page as one of this form two lines below.
            const bool kopf = std::regex_match(zeile, std::regex(R"re(Sparte \d+)re"));
            koepfe += kopf ? 1 : 0;
            sparte = sparte || kopf || std::regex_match(zeile, std::regex(R"re(Sparte \d+ \(Fortsetzung\))re"));
        }
        if (sparte) {
            EXPECT_NE(std::string::npos, seiten[s].find(formular)) << "page " << s + 1;
        }
    }
    EXPECT_EQ(2000u, koepfe);
}

// The share of a page's pixels in the light grey of the draft mark, from a
// rendering without anti-aliasing: none on a page without it, between 3 and
// 4 per cent on a page with it.
std::vector<double> grauAnteile(const ScratchDir& ort, const std::string& pdf) {
    const std::string praefix = ort.file("grau");
    // At 20 dots per inch an A4 page has only about 165 by 234 pixels, enough to measure a share.
    // Anti-aliasing is off because the soft edges of black letters would otherwise add grey pixels
    // of their own.
    runProgram("/usr/bin/pdftoppm", {"-r", "20", "-gray", "-aa", "no", "-aaVector", "no", pdf, praefix});
    std::vector<double> anteile;
    // Has no end of its own: the first page without a picture ends it. The tool pads page numbers
    // to the width of the highest one, so page 3 is "-3" in a short PDF and "-03" from ten pages
    // on. The two names cover PDFs of up to 99 pages.
    for (int seite = 1;; ++seite) {
        std::string bild;
        for (const std::string& name :
             {praefix + "-" + std::to_string(seite) + ".pgm", praefix + "-0" + std::to_string(seite) + ".pgm"}) {
            if (bild.empty()) bild = readWholeFile(name);
        }
        if (bild.size() < 16) return anteile;
        // P5, width, height, maximum, then the bytes.
        std::istringstream kopf(bild);
        std::string p5;
        int breite = 0;
        int hoehe = 0;
        int hoechst = 0;
        kopf >> p5 >> breite >> hoehe >> hoechst;
        const std::size_t pixel = static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe);
        // The pixels are the last width times height bytes, one for each pixel, so the exact
        // length of the header need not be known.
        const std::string daten = bild.substr(bild.size() - pixel);
        const auto grau = std::count_if(daten.begin(), daten.end(), [](char c) {
            // Without the cast, bytes above 127 could be negative and the light grey would never
            // be found.
            const int v = static_cast<unsigned char>(c);
            // The bounds leave out white at 255 as well as the black of the text.
            return v > 200 && v < 240;
        });
        anteile.push_back(static_cast<double>(grau) / static_cast<double>(pixel));
    }
}

TEST(PdfEngineTest, TestCaseAndDraftAreMarkedOnEveryPage) {
    ScratchDir ort;
    // The sample's marker makes a test case, the marker of nought a real one.
    const std::string testfall = kavo::bench::skalierteErklaerung({1, 10, 60});
    // Only the marker differs between the two declarations, so any difference in the marking comes
    // from it.
    const std::string echt =
        ersetze(testfall, "<Testmerker>700000004</Testmerker>", "<Testmerker>000000000</Testmerker>");
    struct Fall {
        std::string name;
        std::string erklaerung;
        std::vector<std::string> optionen;
        bool testfall;
        bool entwurf;
    };
    // Each mark is tried without the other: a test case must show no grey, and a draft of a real
    // declaration must not be called a test case.
    const Fall faelle[] = {
        {"echt", echt, {}, false, false},
        {"testfall", testfall, {}, true, false},
        {"entwurf", echt, {"--preview"}, false, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const Druck d = drucke(ort, fall.name, fall.erklaerung, fall.optionen);
        ASSERT_EQ(0, d.lauf.exitStatus) << d.lauf.out << d.lauf.err;
        const std::vector<std::string> seiten = seitenVon(d.text);
        ASSERT_GT(seiten.size(), 3u);
        for (std::size_t s = 0; s < seiten.size(); ++s) {
            EXPECT_EQ(fall.testfall, seiten[s].find("Testfall (Testmerker ") != std::string::npos) << s + 1;
            // The mark leaves the page's text as it is.
            EXPECT_EQ(std::string::npos, seiten[s].find("Entwurf\n")) << s + 1;
        }
        const std::vector<double> grau = grauAnteile(ort, d.pdf);
        // The pictures and the pages of text have to agree in number before every page can be
        // judged.
        ASSERT_EQ(seiten.size(), grau.size());
        // The limit of one per cent lies between nothing on an unmarked page and at least three on
        // a marked one.
        for (std::size_t s = 0; s < grau.size(); ++s)
            EXPECT_EQ(fall.entwurf, grau[s] > 0.01) << s + 1 << ": " << grau[s];
    }
}

TEST(PdfEngineTest, APrintWithHintsShowsThem) {
    // An Organgesellschaft with a fund's correction amount: valid, with one
    // hint.
    const std::string probe = readWholeFile(EXAMPLES + "/gewst2018_zws.xml");
    // Cuts out the sample's fields from the first one up to the end of their enclosing element,
    // found by the exact indentation. The frame around them, with the sender's data, is kept.
    const std::size_t anfang = probe.find("          <Feld nr=");
    const std::size_t ende = probe.find("        </Jahressteuererklaerung>");
    ASSERT_TRUE(anfang != std::string::npos && ende != std::string::npos);
    std::string felder;
    // These pairs of number and value take the place of all the fields cut out; each is written as
    // the first and only occurrence of its number.
    for (const auto& [nr, wert] : std::vector<std::pair<std::string, std::string>>{{"4000101", "M"},
                                                                                   {"4000201", "H"},
                                                                                   {"4000401", "80331"},
                                                                                   {"4000402", "M"},
                                                                                   {"4000501", "35"},
                                                                                   {"4001101", "X"},
                                                                                   {"4001501", "X"},
                                                                                   {"4001506", "2"},
                                                                                   {"4001507", "2"},
                                                                                   {"4001703", "0"},
                                                                                   {"4004005", "60"},
                                                                                   {"4060101", "9181081508155"},
                                                                                   {"4060201", "Fonds"},
                                                                                   {"4060701", "100"},
                                                                                   {"4060801", "60"},
                                                                                   {"4062301", "60"}}) {
        felder += "<Feld nr=\"" + nr + "\" lfdNr=\"1\" index=\"1\" wert=\"" + wert + "\"/>\n";
    }
    ScratchDir ort;
    const Druck d = drucke(ort, "hinweis", probe.substr(0, anfang) + felder + probe.substr(ende));
    // A hint is no error: the check's code and the hint appear in the output, yet the print
    // succeeds and the PDF is written.
    EXPECT_EQ(0, d.lauf.exitStatus) << d.lauf.err;
    EXPECT_NE(std::string::npos, d.lauf.out.find("Check: 610001003")) << d.lauf.out;
    EXPECT_NE(std::string::npos, d.lauf.out.find("<FachlicheHinweisId>40359</FachlicheHinweisId>")) << d.lauf.out;
    EXPECT_NE(std::string::npos, d.lauf.out.find("Written: " + d.pdf)) << d.lauf.out;
    EXPECT_NE(std::string::npos, d.text.find("Fonds"));
}

TEST(PdfEngineTest, ATemplateNestedTooDeeplyIsRefused) {
    ScratchDir ort;
    // The root is level 1 and each `<x>` adds one, hence the loops from 1: a depth of 256 takes
    // 255 of them. They stand beside the document, which is itself flat and prints normally if the
    // template is accepted.
    const auto verschachtelt = [](int tiefe) {
        std::string text =
            "<?xml version=\"1.0\"?><kavoprint><konfiguration name=\"client\"/><dokument><seite/>"
            "<text>flach</text></dokument>";
        for (int i = 1; i < tiefe; ++i) text += "<x>";
        for (int i = 1; i < tiefe; ++i) text += "</x>";
        return text + "</kavoprint>";
    };
    struct Fall {
        int tiefe;
        int exitStatus;
        std::string ergebnis;
    };
    // 256 is the last depth accepted and 257 the first refused. A million levels must end in the
    // same orderly refusal and not in a crash.
    const Fall faelle[] = {
        {256, 0, "Result code: 0"}, {257, 3, "Result code: 610501101"}, {1000000, 3, "Result code: 610501101"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.tiefe);
        writeWholeFile(ort.file("vorlage.xml"), verschachtelt(fall.tiefe));
        writeWholeFile(ort.file("einstellungen"), "druck.vorlage = " + ort.file("vorlage.xml") + "\n");
        const Druck d = drucke(ort, "tief" + std::to_string(fall.tiefe), readWholeFile(EXAMPLES + "/gewst2018_zws.xml"),
                               {"--settings", ort.file("einstellungen")});
        EXPECT_EQ(fall.exitStatus, d.lauf.exitStatus) << d.lauf.err;
        EXPECT_NE(std::string::npos, d.lauf.out.find(fall.ergebnis)) << d.lauf.out;
        // A refused template leaves no PDF and so no text, which makes one comparison serve both
        // outcomes.
        EXPECT_EQ(fall.exitStatus == 0, d.text.find("flach") != std::string::npos);
        EXPECT_EQ(
            fall.exitStatus != 0,
            d.lauf.err.find("kavoprint: Die Druckvorlage ist tiefer als 256 Ebenen verschachtelt") != std::string::npos)
            << d.lauf.err;
    }
}

TEST(PdfEngineTest, WithoutItsFontThePrintFailsAndSaysWhy) {
    ScratchDir ort;
    // A fontconfig that knows no font at all.
    writeWholeFile(ort.file("fonts.conf"), "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    // The host inherits the environment of the test, so the variable is set before the print and
    // removed straight after it; otherwise later tests in this process would find no fonts either.
    setenv("FONTCONFIG_FILE", ort.file("fonts.conf").c_str(), 1);
    const Druck d = drucke(ort, "ohne_schrift", readWholeFile(EXAMPLES + "/gewst2018_zws.xml"));
    unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(3, d.lauf.exitStatus);
    // The failure has to reach the user twice: as a result code in the output and as a message
    // that names the missing font and its package.
    EXPECT_NE(std::string::npos, d.lauf.out.find("Result code: 610501103")) << d.lauf.out;
    EXPECT_NE(std::string::npos,
              d.lauf.err.find(
                  "kavoprint: Die Schrift Liberation Sans Regular ist nicht installiert (Paket fonts-liberation2)"))
        << d.lauf.err;
    // No file may be reported as written when the print has failed.
    EXPECT_EQ(std::string::npos, d.lauf.out.find("Written:"));
}

}  // namespace

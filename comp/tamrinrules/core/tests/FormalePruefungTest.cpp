// The formal phase of a run: index and sub-area checks in their order, the
// value checks, what is stored and what is marked faulty, unknown fields,
// the restriction to the occurrences of a partial validation and the
// containers of data kinds whose field names are not unique.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tamrinrules/base/GenerierteEintraege.h"
#include "tamrinrules/core/CheckCommand.h"
#include "tamrinrules/core/tests/LaufTestFakes.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

using namespace tamrinrules_37_0;
using lauftest::LaufMeta;
using lauftest::SkriptFormat;
using testsupport::Befund;
using testsupport::MapDaten;
using testsupport::RecordingErgebnis;
using testsupport::RecordingLogger;
using Level = RecordingLogger::Level;

// A formal finding as the sink records it.
Befund formal(const std::string& key, const std::string& pfad, const std::vector<int>& indizes, int usb,
              const std::string& text) {
    // The finding refers to one field, its own. The text form puts the sub-area in front, as in
    // (3)/F/Abschnitt/feld[1][6], and omits it for -2.
    const std::string form = testsupport::textform(testsupport::TestIdentifier(pfad, indizes, usb));
    return Befund{true, "formalePruefung", key, pfad, indizes, usb, text, 1, {form}, {}, {}};
}

// A test fills daten, calls pruefe and then reads the findings, the log and the command's store.
// The metadata may be changed up to the call of pruefe.
class FormalePruefungTest : public ::testing::Test {
protected:
    FormalePruefungTest() : logger(true) {
        // A field of a single form with rows 1..5 on instances 1..99, one on a
        // form with up to 9 sub-areas, and one in a group (three indices).
        meta.feld("feld", "/F/Abschnitt/feld", {99, 5});
        // The last argument is the highest sub-area. The other two fields get none, so a sub-area
        // given for them is an error.
        meta.feld("usbfeld", "/U/usbfeld", {1, 1}, 9);
        meta.feld("gruppenfeld", "/G/Gruppe/gruppenfeld", {9, 4, 5});
        // One format serves all three fields, so its record shows a value check of any of them.
        for (const char* name : {"feld", "usbfeld", "gruppenfeld"}) meta.formate[name] = &format;
    }

    // Each call makes a new command and thus an empty store. The findings and the log lines pile
    // up, so a test that calls this in a loop has to reset what it compares.
    void pruefe(const std::set<RtInternalIdentifier>* relevant = nullptr) {
        // Ends the life of the previous command; a reference taken from store() before this call
        // is no longer valid.
        kommando.reset(new CheckCommand(nullptr, &meta, &logger, &daten));
        kommando->formalePruefung(relevant, &ergebnis);
    }
    // Valid only after pruefe, since there is no command before it.
    RuntimeDataStore& store() { return kommando->getRuntimeDataStore(); }
    std::vector<std::string> infos() const { return logger.getTexte(Level::Info); }

    LaufMeta meta;
    SkriptFormat format;
    MapDaten daten;
    RecordingErgebnis ergebnis;
    RecordingLogger logger;
    // Declared last and so destroyed first, while the metadata, data and logger it was given by
    // address still exist.
    std::unique_ptr<CheckCommand> kommando;
};

// Several rows break more than one rule and expect only the finding of the rule checked first.
// That fixes the order: the number of indices, the lower bounds of all indices, their upper
// bounds, then the sub-area.
TEST_F(FormalePruefungTest, IndexUndUsbPruefungenInIhrerReihenfolge) {
    struct Fall {
        const char* name;
        const char* pfad;
        std::vector<int> indizes;
        int usb;
        const char* key;
        const char* text;  // with "<fieldName>" filled in
        // Whether the finding also leaves an info line. The findings for numbers below the lower
        // bound, of an index or of the sub-area, are reported without one.
        bool geloggt;
    };
    // Indices {0, 6} break the lower bound of the form and the upper bound of the row, and the
    // lower bound wins. With {1, 5, 9} both the group and the row are too large, and the group,
    // further left, is named.
    const Fall faelle[] = {
        {"Anzahl vor allem anderen",
         "/F/Abschnitt/feld",
         {0},
         3,
         "falscheAnzahlIndices",
         "Für das Feld '/F/Abschnitt/feld' wurden 1 Indices spezifiziert, aber 2 Indices erwartet.",
         true},
        {"Anzahl zu gross",
         "/F/Abschnitt/feld",
         {1, 1, 1},
         -2,
         "falscheAnzahlIndices",
         "Für das Feld '/F/Abschnitt/feld' wurden 3 Indices spezifiziert, aber 2 Indices erwartet.",
         true},
        {"Untergrenzen vor Obergrenzen",
         "/F/Abschnitt/feld",
         {0, 6},
         -2,
         "zuKleineLfdNummer",
         "Das Feld '$/F/Abschnitt/feld[0][6]$' befindet sich auf einem Vordruck mit ungültiger Nummer.",
         false},
        {"Zeile 0",
         "/F/Abschnitt/feld",
         {1, 0},
         -2,
         "zuKleineZeile",
         "Das Feld '$/F/Abschnitt/feld[1][0]$' hat eine ungültige Zeilennummer.",
         false},
        {"Gruppe 0",
         "/G/Gruppe/gruppenfeld",
         {1, 0, 1},
         -2,
         "zuKleineKontextnummer",
         "Die Instanznummer für Kontext '/G/Gruppe' wurde mit 0 spezifiziert, es sind aber nur Zahlen größer 0 "
         "erlaubt.",
         false},
        {"Zeile 0 nach Gruppe",
         "/G/Gruppe/gruppenfeld",
         {1, 1, -3},
         -2,
         "zuKleineZeile",
         "Das Feld '$/G/Gruppe/gruppenfeld[1][1][-3]$' hat eine ungültige Zeilennummer.",
         false},
        {"Vordruck zu gross",
         "/F/Abschnitt/feld",
         {100, 1},
         -2,
         "zuGrosseLfdNummer",
         "Laufende Nummer für das Feld '$/F/Abschnitt/feld[100][1]$' ist größer als die maximal erlaubte laufende "
         "Nummer.",
         true},
        {"Zeile 6 ueber 5",
         "/F/Abschnitt/feld",
         {1, 6},
         -2,
         "zuGrosseZeile",
         "Zeilenangabe für das Feld '$/F/Abschnitt/feld[1][6]$' ist größer als die maximal erlaubte Zeilenangabe.",
         true},
        {"Gruppe zu gross",
         "/G/Gruppe/gruppenfeld",
         {1, 5, 9},
         -2,
         "zuGrosseKontextnummer",
         "Die Instanznummer für Kontext '/G/Gruppe' wurde mit 5 spezifiziert, es sind aber maximal 4 erlaubt.",
         true},
        {"Indizes vor USB",
         "/F/Abschnitt/feld",
         {1, 6},
         3,
         "zuGrosseZeile",
         "Zeilenangabe für das Feld '$(3)/F/Abschnitt/feld[1][6]$' ist größer als die maximal erlaubte "
         "Zeilenangabe.",
         true},
        {"USB ohne USB-Vordruck",
         "/F/Abschnitt/feld",
         {1, 1},
         3,
         "usbAngegebenBeiMaxUsbNull",
         "Für das Feld '$(3)/F/Abschnitt/feld[1][1]$' wurde ein USB angegeben, obwohl es auf einem Vordruck ohne USB "
         "liegt.",
         true},
        {"kein USB",
         "/U/usbfeld",
         {1, 1},
         -2,
         "keinUsbAngegeben",
         "Für das Feld '$/U/usbfeld[1][1]$' wurde kein oder ein ungültiger USB angegeben.",
         true},
        {"USB 0",
         "/U/usbfeld",
         {1, 1},
         0,
         "zuKleinerUsb",
         "Das Feld '$(0)/U/usbfeld[1][1]$' hat einen ungültigen USB.",
         false},
        {"USB 10 ueber 9",
         "/U/usbfeld",
         {1, 1},
         10,
         "zuGrosserUsb",
         "Der angegebene USB für das Feld '$(10)/U/usbfeld[1][1]$' ist größer als der maximal erlaubte USB.",
         true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Values or findings left from the previous row would break the count of exactly one
        // below.
        daten = MapDaten();
        ergebnis = RecordingErgebnis();
        logger.leere();
        daten.setze(fall.pfad, fall.indizes, fall.usb, "1");
        pruefe();

        // Has to stop the test on failure, because the next line reads the first finding.
        ASSERT_EQ(1u, ergebnis.getBefunde().size());
        EXPECT_EQ(formal(fall.key, fall.pfad, fall.indizes, fall.usb, fall.text), ergebnis.getBefunde()[0]);
        // Only the start of the line is compared: the log shows the message before the field is
        // filled in, while the expected text of the row has it filled in.
        const std::string zeile =
            "Feld <" + testsupport::textform(testsupport::TestIdentifier(fall.pfad, fall.indizes, fall.usb)) +
            "> hat formalen Fehler " + fall.key + ": ";
        const std::vector<std::string> geloggt = infos();
        const bool gefunden = geloggt.size() == 1 && geloggt[0].compare(0, zeile.size(), zeile) == 0;
        // The extra output guards against an empty log, where there is no first line to show.
        EXPECT_EQ(fall.geloggt, gefunden) << (geloggt.empty() ? "" : geloggt[0]);
        EXPECT_EQ(fall.geloggt ? 1u : 0u, geloggt.size());
        // Skipped: neither stored nor faulty.
        RtInternalIdentifier intern(meta.getUniqueName(fall.pfad), fall.indizes, fall.usb);
        // The store knows a field by its unique name, so the lookup goes through getUniqueName and
        // not the path.
        EXPECT_FALSE(store().hasValue(intern));
        EXPECT_FALSE(store().isMarked(intern, false));
        // The index checks come before the value checks, so the format is not asked. Its record is
        // not cleared between rows and thus covers all rows so far.
        EXPECT_TRUE(format.geprueft.empty());
    }
}

// The field stands at the front of the log line in its text form, while the message behind it
// keeps the placeholder. The finding for the same occurrence carries the path and indices in that
// place.
TEST_F(FormalePruefungTest, DieLogzeileZeigtDieMeldungVorDemEinsetzenDesFeldes) {
    daten.setze("/F/Abschnitt/feld", {1, 6}, -2, "1");
    pruefe();
    EXPECT_EQ((std::vector<std::string>{
                  "Feld </F/Abschnitt/feld[1][6]> hat formalen Fehler zuGrosseZeile: Zeilenangabe für das Feld "
                  "'$<fieldName>$' ist größer als die maximal erlaubte Zeilenangabe."}),
              infos());
}

// Covers the checks made on the value before and around the format: the empty value, the character
// set, blanks at either end and the length, as well as the conversion of line ends.
TEST_F(FormalePruefungTest, WertpruefungenSpeichernNurGueltigeWerte) {
    const std::string ae = "\xC3\xA4";
    std::string utf8Lang;
    // Yields 99999 characters in 199998 bytes, which tells a limit on characters from one on
    // bytes.
    for (int i = 0; i < 99999; ++i) utf8Lang += ae;
    struct Fall {
        const char* name;
        std::string wert;
        // Decides whether the length is counted in characters or in bytes, and also the encoding
        // of the message.
        bool utf8;
        const char* key;  // null: stored
        const char* text;
        std::string gespeichert;  // the value as given that the store keeps
    };
    // The value " #" breaks two rules and is reported for its character, so the character set is
    // tested before the blanks. A tab counts as a blank at both ends. The longest permitted value
    // has 99999 characters; one more is too long.
    const Fall faelle[] = {
        {"leer", "", true, "feldLeer", "Der Wert des Feldes '$/F/Abschnitt/feld[1][1]$' darf kein Leerstring sein.",
         ""},
        {"Zeichen ausserhalb", "a#b", true, "ZeichenNichtImZeichensatz",
         "Das Feld '$/F/Abschnitt/feld[1][1]$' enthält ein oder mehrere ungültige Zeichen.", ""},
        {"Zeichentest vor Blanks", " #", true, "ZeichenNichtImZeichensatz",
         "Das Feld '$/F/Abschnitt/feld[1][1]$' enthält ein oder mehrere ungültige Zeichen.", ""},
        {"fuehrendes Blank", " a", true, "fuehrendesBlank",
         "Der Wert des Feldes '$/F/Abschnitt/feld[1][1]$' darf nicht mit einem Leerzeichen beginnen.", ""},
        {"fuehrender Tab", "\ta", true, "fuehrendesBlank",
         "Der Wert des Feldes '$/F/Abschnitt/feld[1][1]$' darf nicht mit einem Leerzeichen beginnen.", ""},
        {"nachfolgender Tab", "a\t", true, "nachfolgendesBlank",
         "Der Wert des Feldes '$/F/Abschnitt/feld[1][1]$' darf nicht mit einem Leerzeichen enden.", ""},
        {"99999 Zeichen", std::string(99999, 'a'), true, nullptr, "", std::string(99999, 'a')},
        {"100000 Zeichen", std::string(100000, 'a'), true, "wertZuLang",
         "Der Wert des Feldes '$/F/Abschnitt/feld[1][1]$' überschreitet die maximal erlaubte Anzahl an Zeichen.", ""},
        {"99999 Zwei-Byte-Zeichen in UTF-8", utf8Lang, true, nullptr, "", utf8Lang},
        {"dieselben Bytes ohne UTF-8", utf8Lang, false, "wertZuLang",
         // The messages of a data kind that is not UTF-8 are ISO-8859-15.
         "Der Wert des Feldes '$/F/Abschnitt/feld[1][1]$' \xFC"
         "berschreitet die maximal erlaubte Anzahl an Zeichen.",
         ""},
        {"CR LF wird LF", "A\r\nB", true, nullptr, "", "A\nB"},
        // The table of the fixture permits line feeds only.
        {"einzelnes CR", "A\rB", true, "ZeichenNichtImZeichensatz",
         "Das Feld '$/F/Abschnitt/feld[1][1]$' enthält ein oder mehrere ungültige Zeichen.", ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        daten = MapDaten();
        ergebnis = RecordingErgebnis();
        logger.leere();
        // Set before pruefe, which builds the command on this metadata.
        meta.utf8 = fall.utf8;
        daten.setze("/F/Abschnitt/feld", {1, 1}, -2, fall.wert);
        pruefe();

        const RtInternalIdentifier intern("feld", {1, 1}, -2);
        if (fall.key == nullptr) {
            EXPECT_TRUE(ergebnis.getBefunde().empty());
            // The given value is the one after the conversion of line ends: "A\r\nB" is kept as
            // "A\nB", even though a single CR is refused.
            EXPECT_EQ(fall.gespeichert, store().getGegebenenWert(intern));
            // The scripted format wraps the value as I(...), so a mix-up of the given and the
            // internal text would show.
            EXPECT_EQ("I(" + fall.gespeichert + ")", store().getWert(intern));
            EXPECT_FALSE(store().isMarked(intern, false));
        } else {
            // Stops this test on failure, as the first finding is read next.
            ASSERT_EQ(1u, ergebnis.getBefunde().size());
            EXPECT_EQ(formal(fall.key, "/F/Abschnitt/feld", {1, 1}, -2, fall.text), ergebnis.getBefunde()[0]);
            // Every value finding is also logged.
            ASSERT_EQ(1u, infos().size());
            EXPECT_EQ(0u, infos()[0].find(std::string("Feld </F/Abschnitt/feld[1][1]> hat formalen Fehler ") +
                                          fall.key + ": "));
            EXPECT_FALSE(store().hasValue(intern));
            // Unlike an occurrence with a wrong index, which is merely skipped, one with a faulty
            // value is marked.
            EXPECT_TRUE(store().isMarked(intern, false));
        }
    }
}

// The format answers 0 for a good value, 1 for a refused one and 2 for one that is reported but
// kept.
TEST_F(FormalePruefungTest, ErgebnisDerFormatpruefung) {
    struct Fall {
        int ergebnis;
        bool gespeichert;
        int passedFindings;
    };
    // Result 2 is the case to watch: it yields a finding, yet the value is stored, not marked, and
    // counted among the passed findings.
    for (const Fall& fall : {Fall{0, true, 0}, Fall{1, false, 0}, Fall{2, true, 1}}) {
        SCOPED_TRACE(fall.ergebnis);
        SkriptFormat skript(fall.ergebnis);
        meta.formate["feld"] = &skript;
        ergebnis = RecordingErgebnis();
        daten = MapDaten();
        daten.setze("/F/Abschnitt/feld", {2, 3}, -2, "wert");
        pruefe();

        // The format gets the value exactly once, as it was given.
        EXPECT_EQ(std::vector<std::string>{"wert"}, skript.geprueft);
        // In the default mode the format is told not to suppress its findings.
        EXPECT_EQ(std::vector<bool>{false}, skript.unterdrueckt);
        EXPECT_EQ(fall.ergebnis == 0 ? 0u : 1u, ergebnis.getBefunde().size());
        const RtInternalIdentifier intern("feld", {2, 3}, -2);
        EXPECT_EQ(fall.gespeichert, store().hasValue(intern));
        // After a format check an occurrence is either stored or marked, never both.
        EXPECT_EQ(!fall.gespeichert, store().isMarked(intern, false));
        EXPECT_EQ(fall.passedFindings, kommando->getPassedFindings());
    }
}

// The same faults that are reported in the default mode stay silent here, but their values still
// must not reach the store.
TEST_F(FormalePruefungTest, NurHinweisregelnMeldenNichtsFilternAberWeiter) {
    SkriptFormat ablehnend(1);
    meta.formate["usbfeld"] = &ablehnend;
    // The entries fail at different steps: the row bound, the leading blank, the format and the
    // unknown field. The third one is good and has to be stored despite its neighbours.
    daten.setze("/F/Abschnitt/feld", {1, 6}, -2, "zeile zu gross");
    daten.setze("/F/Abschnitt/feld", {1, 1}, -2, " blank");
    daten.setze("/F/Abschnitt/feld", {1, 2}, -2, "gut");
    daten.setze("/U/usbfeld", {1, 1}, 1, "abgelehnt");
    daten.setze("/unbekannt", {1}, -2, "x");
    ValidierungsModus modus;
    modus.setRegelart(1);
    // The data sorter's command has the default mode; a run's mode comes
    // through the constructor of the run.
    struct HinweisKommando : CheckCommand {
        HinweisKommando(const ValidierungsModus& m, IMetaDataValidierung* v, ILogger* l)
            : CheckCommand(nullptr, m, v, l) {}
    };
    HinweisKommando hinweise(modus, &meta, &logger);
    // This constructor is not given the data, so they are set on the store before the phase
    // starts.
    hinweise.getRuntimeDataStore().setDaten(&daten);
    hinweise.formalePruefung(nullptr, &ergebnis);

    EXPECT_TRUE(ergebnis.getBefunde().empty());
    EXPECT_TRUE(infos().empty());
    // The format was still asked, but with the flag that suppresses its findings.
    EXPECT_EQ(std::vector<bool>{true}, ablehnend.unterdrueckt);
    const RuntimeDataStore& s = hinweise.getRuntimeDataStore();
    EXPECT_FALSE(s.hasValue(RtInternalIdentifier("feld", {1, 1}, -2)));
    EXPECT_TRUE(s.isMarked(RtInternalIdentifier("feld", {1, 1}, -2), false));
    // Dropped by the index check, before any look at the value.
    EXPECT_FALSE(s.hasValue(RtInternalIdentifier("feld", {1, 6}, -2)));
    EXPECT_TRUE(s.hasValue(RtInternalIdentifier("feld", {1, 2}, -2)));
    // A refusal by the format marks the occurrence even though nobody is told of it.
    EXPECT_TRUE(s.isMarked(RtInternalIdentifier("usbfeld", {1, 1}, 1), false));
}

// A finding for an unknown field keeps the number of indices but sets each to 0, so {3, 4} becomes
// {0, 0}. A given sub-area becomes 0 as well, here 5, while -2 stays -2.
TEST_F(FormalePruefungTest, UnbekannteFelderMitNullIndizes) {
    daten.setze("/unbekannt", {3, 4}, -2, "x");
    daten.setze("/anders", {7}, 5, "y");
    pruefe();
    const std::string text =
        "wird im angegebenen Veranlagungszeitraum bzw. bei der angegebenen Veranlagungsart nicht "
        "unterstützt.";
    // The findings follow the walk over the data, in which /anders precedes /unbekannt although it
    // was set later.
    EXPECT_EQ((std::vector<Befund>{
                  formal("feldUnbekannt", "/anders", {0}, 0, "Das Feld '$(0)/anders[0]$' " + text),
                  formal("feldUnbekannt", "/unbekannt", {0, 0}, -2, "Das Feld '$/unbekannt[0][0]$' " + text)}),
              ergebnis.getBefunde());
    EXPECT_EQ(2u, infos().size());
}

TEST_F(FormalePruefungTest, FelderOhneWertpruefungWerdenUngelesenAlsXGespeichert) {
    const MetaFormatStringEintrag eintrag{-1, 3, -1, 3, "", "", false, true};
    // The definition is owned here; the metadata get only its address.
    std::unique_ptr<IFormatDefinition> ungeprueft(createFormatDefinition(1, &eintrag));
    meta.formate["feld"] = ungeprueft.get();
    // The leading blank would be an error for a checked field, so the empty list of findings shows
    // that no value check ran.
    daten.setze("/F/Abschnitt/feld", {1, 1}, -2, " viel zu lang und mit Blank");
    pruefe();
    EXPECT_TRUE(ergebnis.getBefunde().empty());
    // Both texts are the placeholder, so the store tells that a value is present but not which
    // one.
    EXPECT_EQ("X", store().getGegebenenWert(RtInternalIdentifier("feld", {1, 1}, -2)));
    EXPECT_EQ("X", store().getWert(RtInternalIdentifier("feld", {1, 1}, -2)));
}

TEST_F(FormalePruefungTest, AufzaehlungenMitKonvertierungUeberspringenDenZeichentest) {
    SkriptFormat aufzaehlung(0, "Enumeration");
    meta.formate["feld"] = &aufzaehlung;
    // Contains the character that the fixture's table refuses in the other tests.
    daten.setze("/F/Abschnitt/feld", {1, 1}, -2, "Wert #1");
    // Without the conversion the character test refuses the value and the format is never asked;
    // with it the test is left out and the format gets the value once.
    for (const bool konvertiert : {false, true}) {
        SCOPED_TRACE(konvertiert);
        ergebnis = RecordingErgebnis();
        // The format is shared by both passes, so its record has to be emptied for the count
        // below.
        aufzaehlung.geprueft.clear();
        ValidierungsModus modus;
        DarstellungsInformation darstellung;
        if (konvertiert) darstellung.setWert("KonvertiereEnumerationen", "j");
        // Put into the mode before the command is built, because the command takes the mode in its
        // constructor.
        modus.setDarstellungsInformation(darstellung);
        struct Kommando : CheckCommand {
            Kommando(const ValidierungsModus& m, IMetaDataValidierung* v, ILogger* l)
                : CheckCommand(nullptr, m, v, l) {}
        } k(modus, &meta, &logger);
        k.getRuntimeDataStore().setDaten(&daten);
        k.formalePruefung(nullptr, &ergebnis);
        EXPECT_EQ(konvertiert ? 0u : 1u, ergebnis.getBefunde().size());
        EXPECT_EQ(konvertiert ? 1u : 0u, aufzaehlung.geprueft.size());
    }
}

// Each value starts with a blank, so each occurrence that is checked yields one finding, and the
// findings list exactly what was checked.
TEST_F(FormalePruefungTest, RelevanteVorkommenBeschraenkenDiePruefung) {
    daten.setze("/F/Abschnitt/feld", {1, 1}, -2, " a");
    daten.setze("/F/Abschnitt/feld", {1, 2}, -2, " b");
    daten.setze("/F/Abschnitt/feld", {2, 1}, -2, " c");
    daten.setze("/U/usbfeld", {1, 1}, 2, " d");
    struct Fall {
        const char* name;
        // An empty set does not mean that nothing is relevant; it lifts the restriction, as the
        // last row shows.
        std::set<RtInternalIdentifier> relevant;
        std::vector<std::string> gemeldet;  // text forms
    };
    // A 0 in the selection matches any number: {1, 0} covers rows 1 and 2 of instance 1 but not
    // {2, 1}, and sub-area 0 covers the given sub-area 2.
    const Fall faelle[] = {
        {"eine Zeile", {RtInternalIdentifier("feld", {1, 2}, -2)}, {"/F/Abschnitt/feld[1][2]"}},
        {"Zeile 0 steht fuer alle Zeilen",
         {RtInternalIdentifier("feld", {1, 0}, -2)},
         {"/F/Abschnitt/feld[1][1]", "/F/Abschnitt/feld[1][2]"}},
        {"USB 0 steht fuer jeden USB", {RtInternalIdentifier("usbfeld", {1, 1}, 0)}, {"(2)/U/usbfeld[1][1]"}},
        {"leere Auswahl prueft alles",
         {},
         {"/F/Abschnitt/feld[1][1]", "/F/Abschnitt/feld[1][2]", "/F/Abschnitt/feld[2][1]", "(2)/U/usbfeld[1][1]"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ergebnis = RecordingErgebnis();
        pruefe(&fall.relevant);
        std::vector<std::string> gemeldet;
        // The first referenced field is the finding's own; at() would throw if a finding had none.
        for (const Befund& b : ergebnis.getBefunde()) gemeldet.push_back(b.referenzierteFelder.at(0));
        // Compares the order too, which is that of the walk over the data.
        EXPECT_EQ(fall.gemeldet, gemeldet);
    }
}

// The store numbers the sub-areas from 1 as they first appear, so the given 3 becomes 1 and 7
// becomes 2. Lookups have to use these internal numbers.
TEST_F(FormalePruefungTest, UsbNummernWerdenInDerReihenfolgeDesErstenAuftretensIntern) {
    daten.setze("/U/usbfeld", {1, 1}, 7, "sieben");
    daten.setze("/U/usbfeld", {1, 1}, 3, "drei");
    pruefe();
    EXPECT_TRUE(ergebnis.getBefunde().empty());
    // MapDaten walks USB 3 before 7.
    EXPECT_EQ("drei", store().getGegebenenWert(RtInternalIdentifier("usbfeld", {1, 1}, 1)));
    EXPECT_EQ("sieben", store().getGegebenenWert(RtInternalIdentifier("usbfeld", {1, 1}, 2)));
    // Stays at the maximum declared for the field, although only two sub-areas occur.
    EXPECT_EQ(9, kommando->getMaxUsb());
}

// Where field names are not unique, containers can hold values themselves and are stored under
// their path instead of a name.
TEST_F(FormalePruefungTest, NichtEindeutigeFeldnamenGruppenUndContainerwerte) {
    meta.feldnamenEindeutig = false;
    meta.behaelter("/G", {9});
    meta.behaelter("/G/Gruppe", {9, 4});
    daten.setze("/G/Gruppe/gruppenfeld", {1, 2, 3}, -2, "wert");
    daten.setze("/G/Gruppe", {2, 1}, -2, "gruppenwert");
    daten.setze("/G/Gruppe", {2, 5}, -2, "zu gross");
    // The empty value is skipped without a finding, unlike an empty field; the single expected
    // finding belongs to {2, 5}, which exceeds the limit of 4.
    daten.setze("/G/Gruppe", {3, 1}, -2, "");
    pruefe();

    // A container's bounds are checked like a field's: its last index counts as the row.
    const std::string text =
        "Zeilenangabe für das Feld '$/G/Gruppe[2][5]$' ist größer als die maximal erlaubte Zeilenangabe.";
    EXPECT_EQ(std::vector<Befund>{formal("zuGrosseZeile", "/G/Gruppe", {2, 5}, -2, text)}, ergebnis.getBefunde());
    EXPECT_EQ("I(wert)", store().getWert(RtInternalIdentifier("gruppenfeld", {1, 2, 3}, -2)));
    // A container value is stored as it is; an empty one is not.
    EXPECT_EQ("gruppenwert", store().getWert(RtInternalIdentifier("/G/Gruppe", {2, 1}, -2)));
    EXPECT_FALSE(store().hasValue(RtInternalIdentifier("/G/Gruppe", {3, 1}, -2)));
    // The groups above a value get a placeholder.
    EXPECT_EQ("X", store().getWert(RtInternalIdentifier("/G/Gruppe", {1, 2}, -2)));
    EXPECT_EQ("X", store().getWert(RtInternalIdentifier("/G", {1}, -2)));
    // Comes from the group's own value at {2, 1}, since a container value also gives the levels
    // above it a placeholder.
    EXPECT_EQ("X", store().getWert(RtInternalIdentifier("/G", {2}, -2)));
}

TEST_F(FormalePruefungTest, AuswahlNichtEindeutigerFelderSchliesstDieGruppeEin) {
    meta.feldnamenEindeutig = false;
    meta.behaelter("/G", {9});
    meta.behaelter("/G/Gruppe", {9, 4});
    daten.setze("/G/Gruppe", {1, 2}, -2, "gruppenwert");
    daten.setze("/G/Gruppe/gruppenfeld", {1, 2, 3}, -2, "wert");
    daten.setze("/G/Gruppe/gruppenfeld", {1, 3, 1}, -2, "anders");
    // Names the field alone. The other occurrence shares instance 1 of /G but lies in group 3, so
    // it has to stay out.
    const std::set<RtInternalIdentifier> relevant{RtInternalIdentifier("gruppenfeld", {1, 2, 3}, -2)};
    pruefe(&relevant);
    EXPECT_TRUE(store().hasValue(RtInternalIdentifier("gruppenfeld", {1, 2, 3}, -2)));
    EXPECT_FALSE(store().hasValue(RtInternalIdentifier("gruppenfeld", {1, 3, 1}, -2)));
    // The placeholder of the level above is written under a restriction as well, though the
    // selection does not name /G.
    EXPECT_EQ("X", store().getWert(RtInternalIdentifier("/G", {1}, -2)));
}

TEST_F(FormalePruefungTest, LogzeilenDerPhase) {
    daten.setze("/F/Abschnitt/feld", {1, 1}, -2, "a");
    pruefe();
    // Compares the whole list, so a second debug line in this phase would fail the test.
    EXPECT_EQ(std::vector<std::string>{"Starte die formale Pruefung"}, logger.getTexte(Level::Debug));
    const std::vector<std::string> trace = logger.getTexte(Level::Trace);
    // Searched for instead of compared, so other trace lines may stand around it.
    EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), "Field == /F/Abschnitt/feld[1][1]"));
    // Ensures that there is a last line before back() is called.
    ASSERT_FALSE(trace.empty());
    // The time taken varies from run to run, so only the start of the line and its unit are
    // tested. It has to be the last trace line of the phase.
    EXPECT_EQ(0u, trace.back().find("Die formale Pruefung benoetigt : "));
    EXPECT_NE(std::string::npos, trace.back().find(" microsec"));
}

}  // namespace

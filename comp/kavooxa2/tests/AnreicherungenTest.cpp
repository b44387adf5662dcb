/*
 * Runs the enrichment steps one at a time against a test host and compares everything they leave
 * behind. A factory function creates the step. Steps on one declaration get options, the
 * declaration, the host context and a collector, while steps on a whole request get the request
 * instead of the first two. A result of 0 lets processing go on, and 610001032 stops it. Effects
 * are looked for in the stored fields, the attributes of the declaration, the collector, the
 * request options and the host log, so most cases also show what a step must leave alone.
 */
#include "kavooxa2/Anreicherungen.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "StepTestHost.h"
#include "TestMetadaten.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "standin/ProcessingObjects.h"

namespace {

using kavo::oxa2::Finding;
using kavo::oxa2::OXAErklDaten;
using kavo::oxa2::OXAIdentifier;
using kavo::oxa2::ResultCollector;
using kavo::plugin2::standin::LogLine;

const std::string BUFA = "/Vorsatzdat/Vorsatzdaten/Bundesfinanzamtsnummer";
const std::string STNR_ORGANTRAEGER = "/GewSt1A/Allgemeine_Angaben/4001504";
const std::string DRUCKSTNR = "/GewSt1A/Allgemeine_Angaben/4001505";
// Only the front part of the path; the Kennzahl is appended to it, as in
// "/ESt1A/Allgemeine_Angaben/" plus "0100070".
const std::string ESt1A = "/ESt1A/Allgemeine_Angaben/";

// Repeats a whole text, because the fill constructor of std::string takes a single char and "ä"
// has two bytes in UTF-8. 999 times "ä" is therefore 1998 bytes but 999 characters.
std::string wiederholt(const std::string& teil, std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += teil;
    return text;
}

// The stored values as path -> text.
std::map<std::string, std::string> werte(const OXAErklDaten& erklaerung) {
    // The indices are dropped, so two rows of one field would fall together and the one visited
    // last would stay. That is enough here, as these tests store one value per path.
    std::map<std::string, std::string> ergebnis;
    for (const auto& [feld, wert] : erklaerung.getWerte()) ergebnis[feld.getName()] = wert;
    return ergebnis;
}

TEST(AnreichernContent, TheTrimmedHeaderTextIntoTheField) {
    struct Case {
        const char* empfaenger;
        const char* vorher;  // null: no value before
        const char* nachher;
    };
    // Trimming comes before the decision to write. " 9181\r\n" becomes "9181" and replaces "2801",
    // while " \t " becomes empty and leaves "2801" in place. An empty header text without a former
    // value creates no field, not even an empty one.
    const std::vector<Case> cases = {
        {"9181", nullptr, "9181"},
        {" 9181\r\n", "2801", "9181"},
        {" \t ", "2801", "2801"},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.empfaenger);
        kavo::oxa2::testing::StepTestHost host;
        OXAErklDaten erklaerung;
        erklaerung.setEmpfaenger(c.empfaenger);
        if (c.vorher != nullptr) erklaerung.setWert(OXAIdentifier(BUFA, false), c.vorher);
        kavo::plugin2::standin::ProcessingOptions options;
        ResultCollector collector;
        // The getter passed as a member pointer chooses the header text and the identifier chooses
        // the target, so the step itself knows neither of them.
        EXPECT_EQ(0,
                  kavo::oxa2::createAnreichernContent(&kavo::oxa2::OXADaten::getEmpfaenger, OXAIdentifier(BUFA, false))
                      ->process(options, erklaerung, host.context(), collector));
        // Stays empty for a null, which makes the comparison check that no field at all was
        // stored.
        std::map<std::string, std::string> erwartet;
        if (c.nachher != nullptr) erwartet[BUFA] = c.nachher;
        EXPECT_EQ(erwartet, werte(erklaerung));
    }
}

TEST(AnreichernTeleNummer, ThreeCharactersFreeOfTheHostsExclusions) {
    // The digit 0 and the letter O are left out, which leaves 34 characters.
    const std::string alphabet = "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
    const std::vector<std::string> ausschluesse = {"HJ", "KZ", "NS", "SA", "SS"};
    // One host for all runs, so that its log gathers a line from each of them for the check at the
    // end.
    kavo::oxa2::testing::StepTestHost host;
    kavo::plugin2::standin::ProcessingOptions options;
    // One value without an excluded pair proves little, hence the many runs. Even numbers ask for
    // the field as well, odd ones for the attribute alone.
    for (int i = 0; i < 300; ++i) {
        OXAErklDaten erklaerung;
        ResultCollector collector;
        const bool alsFeld = i % 2 == 0;
        ASSERT_EQ(0, kavo::oxa2::createAnreichernTeleNummer(alsFeld)->process(options, erklaerung, host.context(),
                                                                              collector));
        const std::string t = erklaerung.getTeleNummer();
        SCOPED_TRACE(t);
        // Stops here on a wrong length, before the checks of the content.
        ASSERT_EQ(3u, t.size());
        EXPECT_EQ(std::string::npos, t.find_first_not_of(alphabet));
        // A pair can sit at two places in three characters: "HJ" would be found in "HJ1" as well
        // as in "1HJ".
        for (const std::string& a : ausschluesse) EXPECT_EQ(std::string::npos, t.find(a));
        // Declaration and collector must carry the same number, whether or not it is stored as a
        // field too.
        EXPECT_EQ(t, collector.getTelenummer());
        std::map<std::string, std::string> erwartet;
        if (alsFeld) erwartet["/Vorsatz/TeleNummer"] = t;
        EXPECT_EQ(erwartet, werte(erklaerung));
        if (alsFeld) {
            // werte() hides the indices, so this makes sure that the field is found under the
            // indices 1 and 1.
            EXPECT_EQ(t, erklaerung.getWert(OXAIdentifier("/Vorsatz/TeleNummer", std::vector<long>{1, 1})));
        }
    }
    EXPECT_EQ(std::vector<LogLine>(300, LogLine{1, "Telenummer wird generiert"}), host.log());
}

TEST(AnreichernDrucksteuernummer, ThePrintFormFromTheHost) {
    struct Case {
        const char* name;
        // Null and an empty text are different cases: without a value the host is not asked and
        // nothing is logged, while an empty value is passed on and leads to the logged failure.
        const char* quelle;  // null: no value
        std::map<std::string, std::string> nachher;
        std::vector<LogLine> log;
    };
    const LogLine fehlgeschlagen{3, "Erzeugung der landesspezifischen Drucksteuernummer fehlgeschlagen."};
    // Both good numbers end in the same digits but are grouped by Land. 9181081508104 loses its
    // leading 9 and the 0 in fifth place and becomes 181/815/08104. 5133081508104 loses the same
    // two places, but its remaining digits split into 133/8150/8104.
    const std::vector<Case> cases = {
        {"Bayern", "9181081508104", {{STNR_ORGANTRAEGER, "9181081508104"}, {DRUCKSTNR, "181/815/08104"}}, {}},
        {"Nordrhein-Westfalen",
         "5133081508104",
         {{STNR_ORGANTRAEGER, "5133081508104"}, {DRUCKSTNR, "133/8150/8104"}},
         {}},
        {"no source", nullptr, {{DRUCKSTNR, "alt"}}, {}},
        {"a source the host cannot print keeps the target",
         "0000000000000",
         {{STNR_ORGANTRAEGER, "0000000000000"}, {DRUCKSTNR, "alt"}},
         {fehlgeschlagen}},
        {"an empty source is asked for too", "", {{STNR_ORGANTRAEGER, ""}, {DRUCKSTNR, "alt"}}, {fehlgeschlagen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        OXAErklDaten erklaerung;
        if (c.quelle != nullptr) erklaerung.setWert(OXAIdentifier(STNR_ORGANTRAEGER, false), c.quelle);
        // The target is filled beforehand, so that a target left alone can be told from one
        // overwritten with an empty text.
        erklaerung.setWert(OXAIdentifier(DRUCKSTNR, false), "alt");
        kavo::plugin2::standin::ProcessingOptions options;
        ResultCollector collector;
        // The result is 0 in the failing cases too: a missing print form is logged with level 3
        // but does not stop the processing.
        EXPECT_EQ(0, kavo::oxa2::createAnreichernDrucksteuernummer(OXAIdentifier(STNR_ORGANTRAEGER, false),
                                                                   OXAIdentifier(DRUCKSTNR, false))
                         ->process(options, erklaerung, host.context(), collector));
        EXPECT_EQ(c.nachher, werte(erklaerung));
        EXPECT_EQ(c.log, host.log());
    }
}

// Returns the key it was built with, whatever it is asked about, and counts the calls. The count
// shows whether the step asked for a key at all.
class FesterOrdnungsbegriff : public kavo::oxa2::IOrdnungsbegriff {
public:
    explicit FesterOrdnungsbegriff(std::string schluessel) : schluessel_(std::move(schluessel)) {}
    std::string getOrdnungsbegriff(const kavo::plugin2::iface::IProcessingOptions&, const OXAErklDaten&,
                                   const kavo::oxa2::ProcessingContext&) override {
        ++aufrufe;
        return schluessel_;
    }
    int aufrufe = 0;

private:
    std::string schluessel_;
};

TEST(AnreichernOrdnungsbegriff, TheKeyOfANewCaseTakesTheTaxNumbersPlace) {
    const LogLine neuaufnahme{2, "Neuaufnahme einer Erklaerungssteuer"};
    struct Case {
        const char* name;
        const char* ordNrArt;
        const char* schluessel;
        // With true the key goes into its own field and the tax number stays; with false it
        // replaces the tax number.
        bool alsFeld;
        // A key of the wrong length gives 610001032 only while the collector holds no error. After
        // an earlier finding the result is 0, but the key is still neither stored nor passed to
        // the collector.
        int result;
        const char* stNr;
        std::map<std::string, std::string> felder;  // besides the Vorsatz fields
        const char* imErgebnis;
        std::vector<LogLine> log;
        bool fehlerVorher = false;  // the collector holds an error already
    };
    // The good key "9181MLLR33A7Z" has exactly 13 characters. The short one has 9 and the two long
    // ones have 14, so the length is tested on both sides of the bound.
    const std::vector<Case> cases = {
        {"tax number case", "S", "9181MLLR33A7Z", false, 0, "9181081508104", {}, "", {}},
        {"ordNrArt compared exactly", "o", "9181MLLR33A7Z", false, 0, "9181081508104", {}, "", {}},
        {"new case", "O", "9181MLLR33A7Z", false, 0, "9181MLLR33A7Z", {}, "9181MLLR33A7Z", {neuaufnahme}},
        {"new case, key as field",
         "O",
         "9181MLLR33A7Z",
         true,
         0,
         "9181081508104",
         {{"/Vorsatz/Ordnungsbegriff", "9181MLLR33A7Z"}},
         "9181MLLR33A7Z",
         {neuaufnahme}},
        {"key too short",
         "O",
         "MLLR33A7Z",
         false,
         610001032,
         "9181081508104",
         {},
         "",
         {neuaufnahme, {4, "Ordnungsmerkmal ist nicht 13 Zeichen lang"}}},
        {"key too long",
         "O",
         "9181MLLR33A7ZZ",
         false,
         610001032,
         "9181081508104",
         {},
         "",
         {neuaufnahme, {4, "Ordnungsmerkmal ist nicht 13 Zeichen lang"}}},
        // former fault: the key a reported input fault leaves short ended the
        // run as an internal error, so the finding never reached the host
        {"key too short after a finding",
         "O",
         "MLLR33A7Z",
         false,
         0,
         "9181081508104",
         {},
         "",
         {neuaufnahme, {4, "Ordnungsmerkmal ist nicht 13 Zeichen lang"}},
         true},
        {"key too long after a finding",
         "O",
         "09181MLLR33A7Z",
         true,
         0,
         "9181081508104",
         {},
         "",
         {neuaufnahme, {4, "Ordnungsmerkmal ist nicht 13 Zeichen lang"}},
         true},
        {"a good key after a finding",
         "O",
         "9181MLLR33A7Z",
         false,
         0,
         "9181MLLR33A7Z",
         {},
         "9181MLLR33A7Z",
         {neuaufnahme},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        OXAErklDaten erklaerung;
        erklaerung.setOrdNrArt(c.ordNrArt);
        erklaerung.setStNr("9181081508104");
        auto quelle = boost::make_shared<FesterOrdnungsbegriff>(c.schluessel);
        kavo::plugin2::standin::ProcessingOptions options;
        ResultCollector collector;
        // Has to be added before process runs, because the step looks at the collector when it
        // meets a key of the wrong length.
        if (c.fehlerVorher) collector.addFehler(Finding("T1", "", "", "", "", "", "", "10422", "kein Finanzamt"));
        EXPECT_EQ(c.result, kavo::oxa2::createAnreichernOrdnungsbegriff(quelle, c.alsFeld)
                                ->process(options, erklaerung, host.context(), collector));
        EXPECT_EQ(c.stNr, erklaerung.getStNr());
        EXPECT_EQ(c.imErgebnis, collector.getOrdnungsbegriff());
        // The log is empty just in the two cases whose kind is not exactly "O", and there the
        // source must not be called. In the others it is called once, even when the key turns out
        // to be unusable.
        EXPECT_EQ(c.log.empty() ? 0 : 1, quelle->aufrufe);
        std::map<std::string, std::string> felder = werte(erklaerung);
        for (auto it = felder.begin(); it != felder.end();) {
            // Removes the fields below "/Vorsatzdat/", so that the cases need not list them.
            // "/Vorsatz/Ordnungsbegriff" does not start with that text and stays for the
            // comparison. erase returns the next iterator, as the erased one can no longer be
            // advanced.
            it = it->first.rfind("/Vorsatzdat/", 0) == 0 ? felder.erase(it) : std::next(it);
        }
        EXPECT_EQ(c.felder, felder);
        EXPECT_EQ(c.log, host.log());
    }
}

TEST(AnreichernESt1A, TelenummerAndReturnTransmissionFields) {
    const LogLine anreichern{1,
                             "Anreichern der Telenummer und der Rueckuebermittlungsdaten bei einer "
                             "Erklaerungssteuer"};
    const std::string a999 = wiederholt("K", 999);
    const std::string ae999 = wiederholt("ä", 999);
    struct Case {
        const char* name;
        // Prepares the declaration before the step runs. Some of these functions refer to a999 and
        // ae999 by reference, so both have to be declared before the table and outlive it.
        std::function<void(OXAErklDaten&)> setup;
        std::map<std::string, std::string> felder;  // by Kennzahl
    };
    // 0100070 is written in each case, even empty, and the other fields only when there is
    // something for them. A long key is spread over 0100073, 0100074 and 0100075 in pieces of at
    // most 999 characters. Of a key with 3001 characters, three times 999 are kept and the last
    // four, "REST", are dropped without a log line or an error.
    const std::vector<Case> cases = {
        {"nothing but the empty Telenummer", [](OXAErklDaten&) {}, {{"0100070", ""}}},
        {"Telenummer, kind and address untrimmed",
         [](OXAErklDaten& e) {
             // The blanks must survive: this step stores the texts as they are, and an address of
             // two blanks still counts as a value.
             e.setTeleNummer("A7Z");
             e.setArtRueckuebermittlung(" INTERNET ");
             e.setAdresseRueckuebermittlung("  ");
         },
         {{"0100070", "A7Z"}, {"0100071", " INTERNET "}, {"0100072", "  "}}},
        {"a key of 999 characters fills 0100073 only",
         [&](OXAErklDaten& e) { e.setSchluesselRueckuebermittlung(a999); },
         {{"0100070", ""}, {"0100073", a999}}},
        {"a key of 1000 characters",
         [&](OXAErklDaten& e) { e.setSchluesselRueckuebermittlung(a999 + "Z"); },
         {{"0100070", ""}, {"0100073", a999}, {"0100074", "Z"}}},
        {"a key of 2500 characters: 999, 999 and 502",
         [&](OXAErklDaten& e) { e.setSchluesselRueckuebermittlung(a999 + a999 + wiederholt("Q", 502)); },
         {{"0100070", ""}, {"0100073", a999}, {"0100074", a999}, {"0100075", wiederholt("Q", 502)}}},
        {"the third piece keeps the bound of 999 characters",
         [&](OXAErklDaten& e) { e.setSchluesselRueckuebermittlung(a999 + a999 + a999 + "REST"); },
         {{"0100070", ""}, {"0100073", a999}, {"0100074", a999}, {"0100075", a999}}},
        {"two-byte characters are never cut",
         [&](OXAErklDaten& e) { e.setSchluesselRueckuebermittlung(ae999 + "äb"); },
         {{"0100070", ""}, {"0100073", ae999}, {"0100074", "äb"}}},
        {"four-byte characters are never cut",
         [&](OXAErklDaten& e) { e.setSchluesselRueckuebermittlung(wiederholt("x", 998) + "\xF0\x9F\x94\x91" + "y"); },
         {{"0100070", ""}, {"0100073", wiederholt("x", 998) + "\xF0\x9F\x94\x91"}, {"0100074", "y"}}},
        {"bescheid ja with version 2",
         [](OXAErklDaten& e) {
             // Both conditions have to hold for 0100076 to be written; "ja" then becomes "1" and
             // "nein" becomes "2".
             e.setErklVersion("2");
             e.setBescheid("ja");
         },
         {{"0100070", ""}, {"0100076", "1"}}},
        {"bescheid nein with version 2",
         [](OXAErklDaten& e) {
             e.setErklVersion("2");
             e.setBescheid("nein");
         },
         {{"0100070", ""}, {"0100076", "2"}}},
        {"bescheid ja with version 1",
         [](OXAErklDaten& e) {
             e.setErklVersion("1");
             e.setBescheid("ja");
         },
         {{"0100070", ""}}},
        {"another bescheid with version 2",
         [](OXAErklDaten& e) {
             // The capital letter is enough to make it another text, and the field is left out
             // instead of getting a default.
             e.setErklVersion("2");
             e.setBescheid("Ja");
         },
         {{"0100070", ""}}},
        {"version compared exactly",
         [](OXAErklDaten& e) {
             e.setErklVersion(" 2");
             e.setBescheid("ja");
         },
         {{"0100070", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        OXAErklDaten erklaerung;
        c.setup(erklaerung);
        kavo::plugin2::standin::ProcessingOptions options;
        ResultCollector collector;
        EXPECT_EQ(0, kavo::oxa2::createAnreichernESt1A(&kavo::oxa2::test::TestMetadaten::gewSt2018())
                         ->process(options, erklaerung, host.context(), collector));
        std::map<std::string, std::string> erwartet;
        for (const auto& [kz, wert] : c.felder) erwartet[ESt1A + kz] = wert;
        EXPECT_EQ(erwartet, werte(erklaerung));
        // The same single line is expected in each case, also when nothing but the empty
        // Telenummer is written.
        EXPECT_EQ(std::vector<LogLine>{anreichern}, host.log());
    }
}

// The cut counts characters and not bytes, and nothing gets lost: in each case the two parts put
// together give the text again. The distribution of the long key over three fields relies on this
// kind of cut.
TEST(SchneideZeichen, CutsBetweenCharacters) {
    struct Case {
        std::string text;
        std::size_t zeichen;
        std::string erster;
        std::string rest;
    };
    // A count of 0 puts everything into the rest, and a count beyond the end gives the whole text
    // with an empty rest. For "aäb" the count 2 cuts after three bytes, and for "€uro" the count 1
    // also cuts after three.
    const std::vector<Case> cases = {
        {"", 3, "", ""},
        {"abc", 0, "", "abc"},
        {"abc", 5, "abc", ""},
        {"aäb", 2, "aä", "b"},
        {"€uro", 1, "€", "uro"},
        // A malformed byte counts as one character; a lone continuation byte
        // at the start goes with the character before it.
        {"\xC3x", 1, "\xC3", "x"},
        {"\x80\x80x", 1, "\x80\x80", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto teile = kavo::oxa2::schneideZeichen(c.text, c.zeichen);
        EXPECT_EQ(c.erster, teile.first);
        EXPECT_EQ(c.rest, teile.second);
    }
}

TEST(AnreichernControlData, CallsTheOptionsSetterWithItsText) {
    kavo::oxa2::testing::StepTestHost host;
    kavo::plugin2::standin::ProcessingRequest request;
    ResultCollector collector;
    using kavo::plugin2::iface::IProcessingOptions;
    // The member pointer decides which option is set. Both calls work on the same request, so the
    // checks below also show that the second one leaves the first value alone.
    EXPECT_EQ(0, kavo::oxa2::createAnreichernControlData(&IProcessingOptions::setEmpfaengerArt, "L")
                     ->process(request, host.context(), collector));
    EXPECT_EQ(0, kavo::oxa2::createAnreichernControlData(&IProcessingOptions::setEmpfaenger, "OP")
                     ->process(request, host.context(), collector));
    EXPECT_EQ("L", request.options().empfaengerArt);
    EXPECT_EQ("OP", request.options().empfaenger);
    EXPECT_TRUE(host.log().empty());
}

TEST(AnreichernEmpfaenger, TheReceiverOfTheFirstBlockIntoTheOptions) {
    struct Case {
        const char* name;
        const char* art;
        const char* empfaenger;
        const char* optionen;
    };
    // For the kind "F" the first two characters are read as the number of the Land: "2613" gives
    // 26 and so "HE", "9181" gives 91 and so "BY". "X613" gives 0, for which there is no short
    // name, and the receiver becomes empty without an error. For other kinds the trimmed text is
    // taken as it is.
    const std::vector<Case> cases = {
        {"tax office of Hessen (Land 26)", "F", "2613", "HE"},
        {"tax office of Bayern", "F", "9181", "BY"},
        {"first two characters no number: Land 0", "F", "X613", ""},
        {"a Land as receiver", "L", "BY", "BY"},
        // former faults: the receiver check trims text and kind, this step
        // did not, so " 2613" got Land 0 and " F " sent the office number
        {"blank in front: the checked text", "F", " 2613", "HE"},
        {"other kinds get the checked text", "", " NW ", "NW"},
        {"kind trimmed as the check does", " F\t", "2613", "HE"},
        {"kind otherwise compared exactly", "f", "2613", "2613"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        kavo::plugin2::standin::ProcessingRequest request;
        auto* liste = new kavo::oxa2::OXANutzdatenListe();
        auto block = boost::make_shared<OXAErklDaten>();
        block->setEmpfaengerId(c.art);
        block->setEmpfaenger(c.empfaenger);
        liste->add(block);
        // A second block with another receiver: "SN" would show up in the options if the step took
        // the last block or went through all of them.
        auto zweiter = boost::make_shared<OXAErklDaten>();
        zweiter->setEmpfaengerId("L");
        zweiter->setEmpfaenger("SN");
        liste->add(zweiter);
        request.setNutzdaten(liste);
        ResultCollector collector;
        EXPECT_EQ(0, kavo::oxa2::createAnreichernEmpfaenger()->process(request, host.context(), collector));
        EXPECT_EQ(c.optionen, request.options().empfaenger);
        // The kind becomes "L" whatever the block says, because an office number has been turned
        // into its Land by then.
        EXPECT_EQ("L", request.options().empfaengerArt);
        EXPECT_TRUE(host.log().empty());
    }
}

TEST(AnreichernEmpfaenger, WithoutDataBlockItStops) {
    const std::vector<LogLine> log = {{4, "Es liegen keine Nutzdaten vor"}};
    // A request without a list and one with an empty list have to end alike; the step must check
    // for both before it reaches for the first block.
    for (bool leereListe : {false, true}) {
        SCOPED_TRACE(leereListe ? "empty list" : "no list");
        kavo::oxa2::testing::StepTestHost host;
        kavo::plugin2::standin::ProcessingRequest request;
        if (leereListe) request.setNutzdaten(new kavo::oxa2::OXANutzdatenListe());
        ResultCollector collector;
        // The same result code as for a key of the wrong length, so the code alone does not tell
        // the reason; the log line does.
        EXPECT_EQ(610001032, kavo::oxa2::createAnreichernEmpfaenger()->process(request, host.context(), collector));
        // Both options must still be empty, which shows that the step stops before it writes
        // either of them.
        EXPECT_EQ("", request.options().empfaenger);
        EXPECT_EQ("", request.options().empfaengerArt);
        EXPECT_EQ(log, host.log());
    }
}

}  // namespace

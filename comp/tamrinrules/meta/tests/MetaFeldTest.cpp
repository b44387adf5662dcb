/*
 * Tests how a single field answers queries: plain values from its record, values worked out on
 * first use, and queries with parameters such as display lengths, validation, transformation and
 * conversion into internal form. A fixture builds one data kind from shared test tables; a test
 * fetches fields from it by name or constructs a field from a hand-made record against the same
 * data kind. Answers arrive as boost::any, so a cast in a test also pins the exact held type, not
 * just the value. Failures are compared as full message texts, which makes the wording of the
 * exceptions part of what is tested.
 */
#include "tamrinrules/meta/MetaFeld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "TestTabellen.h"
#include "tamrinrules/base/DarstellungsInformation.h"
#include "tamrinrules/formats/FormatDefinitionString.h"
#include "tamrinrules/meta/MetaDatenartVZApp.h"
#include "tamrinrules/meta/MetaSchluessel.h"

using namespace tamrinrules_37_0;
using namespace metatest;

namespace {

// gtest constructs a new fixture object for each TEST_F, so the data kind is rebuilt from the
// tables and holds nothing that an earlier test's queries computed in it.
class MetaFeldTest : public testing::Test {
protected:
    MetaFeldTest() : datenart(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER) {}

    // Returning a reference spares the tests a null check: a null field ends the test with an
    // exception that carries the name. An answer that does not hold exactly a const IMetaFeld*
    // already throws in the cast.
    const IMetaFeld& feld(const std::string& name) const {
        const IMetaFeld* f = boost::any_cast<const IMetaFeld*>(datenart.getWertParams(KEY_MetaFeld, {name}));
        if (f == nullptr) {
            throw std::invalid_argument("no field " + name);
        }
        return *f;
    }

    // Fields built inside a test are given the address of this member, which outlives them because
    // the fixture is destroyed after the test body.
    MetaDatenartVZApp datenart;
};

// A call that does not throw yields the text "no exception", so a missing error shows up as a text
// mismatch instead of passing unnoticed. Only exceptions derived from std::exception are turned
// into text; others leave the helper.
template <typename F>
std::string fehlertext(F aufruf) {
    try {
        aufruf();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

// T must be the held type itself, because boost::any_cast does no numeric conversion: "MaxZeile"
// needs long and "Validierung" needs int, and swapping them throws bad_any_cast.
template <typename T>
T wert(const IMetaFeld& feld, const std::string& key) {
    return boost::any_cast<T>(feld.getWert(key));
}

// An empty argument leaves its key unset instead of storing an empty text, so darstellung("Ja",
// "") describes a supplier that gave only the text for true.
DarstellungsInformation darstellung(const std::string& wahr, const std::string& falsch) {
    DarstellungsInformation info;
    if (!wahr.empty()) {
        info.setWert("WertWahr", wahr);
    }
    if (!falsch.empty()) {
        info.setWert("WertFalsch", falsch);
    }
    return info;
}

}  // namespace

TEST_F(MetaFeldTest, StoresTheRecordsProperties) {
    const IMetaFeld& f = feld("4001503");
    EXPECT_EQ("4001503", f.getName());
    EXPECT_EQ("4001503", wert<std::string>(f, "Name"));
    EXPECT_EQ("4001503", wert<std::string>(f, "UniqueName"));
    EXPECT_EQ("/GewSt1A/Allgemeine_Angaben/4001503", wert<std::string>(f, "PfadName"));
    EXPECT_EQ(1L, wert<long>(f, "MaxZeile"));
    EXPECT_EQ(1, wert<int>(f, "Validierung"));
    EXPECT_EQ("S", wert<std::string>(f, "FormatKennzeichen"));
    EXPECT_EQ("D", wert<std::string>(f, "Sonderdruck"));
    EXPECT_EQ("E", wert<std::string>(f, "EingefuegtKennzeichen"));
    EXPECT_TRUE(wert<bool>(f, "ErsteSeiteFeld"));
    EXPECT_EQ("12", wert<std::string>(f, "VordruckZeilennummer"));
    EXPECT_EQ("Name", wert<std::string>(f, "DruckText"));
    EXPECT_EQ("Name des Unternehmens", wert<std::string>(f, "OberflaechenText"));
    EXPECT_TRUE(wert<bool>(f, "GlobalesFeld"));
    EXPECT_FALSE(wert<bool>(f, "TransientField"));
    EXPECT_TRUE(wert<bool>(f, "ExplicitlyMandatory"));
    EXPECT_TRUE(wert<bool>(f, "EncodingUTF8")) << "copied from the data kind";
    EXPECT_FALSE(wert<bool>(f, "IndexField"));
    EXPECT_EQ(',', wert<char>(f, "DezimalTrenner")) << "the data kind's, though also a format key";
    EXPECT_TRUE(f.getWert("SbKzRepetition1").empty()) << "the record gives no list";
    EXPECT_TRUE(f.getWert("InterneNr").empty());
    // The answer holds a typed null pointer, unlike the two empty answers before it; with an empty
    // boost::any this cast would throw.
    EXPECT_EQ(nullptr, wert<const IMetaFeld*>(f, "IndexFieldRequired4SbKzQuery"));
    EXPECT_EQ((std::vector<long>{0L}), wert<std::vector<long>>(feld("4040103"), "SbKzRepetition1"));

    // Pins the number of keys a field offers, so adding or removing a key changes this figure.
    EXPECT_EQ(48u, f.getSchluessel().size());
    // An unknown key throws, while the format key queried next is let through and read as empty.
    EXPECT_EQ("Unbekannter Schluessel 'Vordruck' beim Zugriff auf die Metadatenschnittstelle.",
              fehlertext([&] { f.getWert("Vordruck"); }));
    EXPECT_TRUE(f.getWert("Zusatzpruefung").empty()) << "a format key outside the table";
}

TEST_F(MetaFeldTest, MandatoryListsAreAnsweredAsFlagsForEveryInstance) {
    struct Fall {
        std::vector<unsigned long> liste;
        bool erwartet;
    };
    // The flag is true exactly when the list contains 0, at whatever position: {2, 0} gives true,
    // {1} and the empty list give false.
    const Fall faelle[] = {{{0}, true}, {{}, false}, {{1}, false}, {{2, 0}, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.liste.size() << " entries");
        MetaFeldEintrag eintrag = feldEintrag("9", "/GewSt1A/Allgemeine_Angaben/9", 1, &FORMAT_TEXT);
        // The record takes a bare pointer and a count, so the list must stay alive while the field
        // is built from it; faelle does. For the empty list data() may be null, and only the count
        // of 0 tells that there is nothing to read.
        eintrag.pflichtfeld = f.liste.data();
        eintrag.anzahlPflichtfeld = static_cast<int>(f.liste.size());
        eintrag.vordruckPflichtfeld = f.liste.data();
        eintrag.anzahlVordruckPflichtfeld = static_cast<int>(f.liste.size());
        const MetaFeld metaFeld(&datenart, eintrag);
        EXPECT_EQ(f.erwartet, wert<bool>(metaFeld, "Pflichtfeld"));
        EXPECT_EQ(f.erwartet, wert<bool>(metaFeld, "VordruckPflichtfeld"));
        // The flags lose the individual numbers, which stay available through these getters. An
        // empty list comes back as a held empty vector, since the cast would throw on an empty
        // boost::any.
        EXPECT_EQ(f.liste, boost::any_cast<std::vector<unsigned long>>(metaFeld.getPflichtfeldListe()));
        EXPECT_EQ(f.liste, boost::any_cast<std::vector<unsigned long>>(metaFeld.getVordruckPflichtfeldListe()));
    }
}

TEST_F(MetaFeldTest, APathWithoutSlashIsItsOwnNameAndNamesNoForm) {
    // The name is taken from the path, not from the first argument: the record starts with "9" but
    // the field is called 4009999.
    MetaFeld ohneSchraegstrich(&datenart, feldEintrag("9", "4009999", 1, &FORMAT_TEXT));
    EXPECT_EQ("4009999", ohneSchraegstrich.getName());
    EXPECT_EQ(nullptr, ohneSchraegstrich.getVordruckContainer());
    MetaFeld ohnePfad(&datenart, feldEintrag("9", "", 1, &FORMAT_TEXT));
    EXPECT_EQ(nullptr, ohnePfad.getVordruckContainer());

    // The static_cast has no runtime check and relies on the data kind handing out MetaFeld
    // objects.
    const auto& f = static_cast<const MetaFeld&>(feld("4002801"));
    ASSERT_NE(nullptr, f.getVordruckContainer());
    // The form is the first part of the path /GewSt1A/Hinzurechnungen/4002801. Testing for an
    // empty answer first turns a missing path into a plain mismatch instead of a bad cast.
    EXPECT_EQ("/GewSt1A", f.getVordruckContainer()->getWert("PfadName").empty()
                              ? std::string()
                              : boost::any_cast<std::string>(f.getVordruckContainer()->getWert("PfadName")));
}

TEST_F(MetaFeldTest, MaxIndicesTakeTheCountsOfTheContainersOnThePathAndTheRows) {
    struct Fall {
        const char* name;
        std::vector<long> erwartet;
    };
    // The container count comes first and the row count last. 4002801 lies in a section of
    // /GewSt1A and still has two entries, 1 for the form and 5 for its rows, because the section
    // adds none.
    const Fall faelle[] = {
        {"4001503", {1, 1}},
        {"4002801", {1, 5}},
        {"4031730", {99, 1}},
        // Sections have no count of their own.
        {"4040102", {99999, 3}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.erwartet, wert<std::vector<long>>(feld(f.name), "MaxIndices"));
    }
}

TEST_F(MetaFeldTest, FormatKeysComeFromTheFormatOrAreComputedForTextsAndEnumerations) {
    const IMetaFeld& text = feld("4001503");
    EXPECT_EQ("String", wert<std::string>(text, "Feldtyp"));
    EXPECT_EQ(-1, wert<int>(text, "MinLaenge")) << "the text format's reported length";
    EXPECT_EQ(25, wert<int>(text, "MaxLaenge"));
    EXPECT_TRUE(wert<FormatDefinitionString::KategorieWerte>(text, "EnumerationCategoryValues").empty());

    const IMetaFeld& enumeration = feld("4001530");
    // The lengths are computed from the allowed texts: "A" is the shortest with 1 character, and
    // the longest has 5 characters in 7 bytes, as two of its letters take two bytes each.
    EXPECT_EQ(1, wert<int>(enumeration, "MinLaenge"));
    EXPECT_EQ(5, wert<int>(enumeration, "MaxLaenge")) << "UTF-8 characters, not bytes";
    EXPECT_EQ("Das Feld '$Feld$' enth\xC3\xA4lt einen ung\xC3\xBCltigen Wert.",
              wert<std::string>(enumeration, "Fehlertext"))
        << "the general text, in UTF-8 as the data kind's texts";
    const auto kategorien = wert<FormatDefinitionString::KategorieWerte>(enumeration, "EnumerationCategoryValues");
    // at() throws when the category or its entry is missing, so a gap fails the test.
    EXPECT_EQ("2", kategorien.at("BB").at("Gruppe"));
    // The values keep an order that is not alphabetical. The second literal is split because a hex
    // escape takes in all following hex digits, and the "e" would otherwise become part of \x9F.
    EXPECT_EQ((std::vector<std::string>{"A",
                                        "Gr\xC3\xBC\xC3\x9F"
                                        "e",
                                        "BB"}),
              wert<std::vector<std::string>>(enumeration, "EnumerationWerte"));

    // This enumeration brings its own error text, which takes the place of the general one seen
    // above.
    const IMetaFeld& sparten = feld("4040100");
    EXPECT_EQ("Sparte unbekannt", wert<std::string>(sparten, "Fehlertext"));
    EXPECT_EQ(2, wert<int>(sparten, "MinLaenge"));

    EXPECT_EQ("X", wert<std::string>(feld("4001510"), "WertWahr"));
    EXPECT_EQ("GeldBetragOhneCent", wert<std::string>(feld("4002801"), "Feldtyp"));
}

TEST_F(MetaFeldTest, ValuesComputedOnFirstUseAreBuiltOnceUnderConcurrentFirstQueries) {
    // A fresh data kind, so that no value has been computed yet.
    for (int runde = 0; runde < 20; ++runde) {
        MetaDatenartVZApp frisch(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER);
        const IMetaFeld* enumeration =
            boost::any_cast<const IMetaFeld*>(frisch.getWertParams(KEY_MetaFeld, {std::string("4001530")}));
        const IMetaFeld* sbkz =
            boost::any_cast<const IMetaFeld*>(frisch.getWertParams(KEY_MetaFeld, {std::string("4040103")}));
        const IMetaFeld* text =
            boost::any_cast<const IMetaFeld*>(frisch.getWertParams(KEY_MetaFeld, {std::string("4001503")}));

        // Holds addresses of the values inside the answers, not copies, so that the threads' views
        // can be compared for identity. This works only while getWert returns a reference to a
        // stored boost::any.
        struct Sicht {
            const void* name;
            const void* pflicht;
            const void* kategorien;
            const void* fehlertext;
            const void* maxLaenge;
            const void* textMaxLaenge;
            const IMetaFeld* indexFeld;
            std::string kz;
        };
        const int anzahl = 8;
        std::vector<Sicht> sichten(anzahl);
        // The two atomics form a starting gate: each thread reports in and then spins, and the
        // main thread opens the gate once all 8 are counted. Without it the first threads could
        // finish their queries before the last ones start, and the first use would hardly be
        // contested.
        std::atomic<int> bereit(0);
        std::atomic<bool> los(false);
        std::vector<std::thread> threads;
        for (int i = 0; i < anzahl; ++i) {
            threads.emplace_back([&, i] {
                ++bereit;
                while (!los.load()) {
                }
                // Each thread writes only its own element, and the vector has its full size before
                // the first thread starts, so no lock is needed. The joins make the results
                // visible to the main thread.
                Sicht& s = sichten[i];
                // Given a pointer, any_cast returns the address of the held value, or null on
                // another type, where the form by value would throw.
                s.name = boost::any_cast<std::string>(&enumeration->getWert("Name"));
                s.pflicht = boost::any_cast<bool>(&text->getWert("VordruckPflichtfeld"));
                s.kategorien = boost::any_cast<FormatDefinitionString::KategorieWerte>(
                    &enumeration->getWert("EnumerationCategoryValues"));
                s.fehlertext = boost::any_cast<std::string>(&enumeration->getWert("Fehlertext"));
                s.maxLaenge = boost::any_cast<int>(&enumeration->getWert("MaxLaenge"));
                s.textMaxLaenge = boost::any_cast<int>(&text->getWert("MaxLaenge"));
                s.indexFeld = boost::any_cast<const IMetaFeld*>(sbkz->getWert("IndexFieldRequired4SbKzQuery"));
                s.kz = sbkz->getKz({4, 1}, "S3");
            });
        }
        while (bereit.load() < anzahl) {
        }
        los = true;
        for (std::thread& t : threads) {
            t.join();
        }
        for (const Sicht& s : sichten) {
            // The same held object everywhere: a value computed twice would
            // have replaced the object an earlier reader saw.
            EXPECT_EQ(sichten[0].name, s.name);
            EXPECT_EQ(sichten[0].pflicht, s.pflicht);
            EXPECT_EQ(sichten[0].kategorien, s.kategorien);
            EXPECT_EQ(sichten[0].fehlertext, s.fehlertext);
            EXPECT_EQ(sichten[0].maxLaenge, s.maxLaenge);
            EXPECT_EQ(sichten[0].textMaxLaenge, s.textMaxLaenge);
            EXPECT_NE(nullptr, s.indexFeld);
            EXPECT_EQ("KzS3", s.kz);
        }
        // A query made after all threads have ended must still find the object they saw.
        EXPECT_EQ(sichten[0].name, boost::any_cast<std::string>(&enumeration->getWert("Name")));
        // The untyped addresses are cast back to the types they were taken as, and may be read
        // because frisch, which owns the fields, lives until the end of the round.
        EXPECT_EQ(5, *static_cast<const int*>(sichten[0].maxLaenge));
        EXPECT_TRUE(*static_cast<const bool*>(sichten[0].pflicht));
    }
}

TEST_F(MetaFeldTest, DisplayLengthsOfYesAndDateFieldsFollowTheDisplayInformation) {
    struct Fall {
        const char* feld;
        const char* key;
        const char* wahr;
        const char* falsch;
        int erwartet;
    };
    // MaxLaenge takes the longer and MinLaenge the shorter of the two texts, each replaced by the
    // field's own text if the supplier gives none. "Ja" alone is thus measured against "2", giving
    // 2 and 1. The text with the umlaut has 3 bytes but counts as 2 characters.
    const Fall faelle[] = {
        {"4001520", "MaxLaenge", "Ja", "Nein", 4},
        {"4001520", "MinLaenge", "Ja", "Nein", 2},
        // Without display texts the field's own "1" and "2".
        {"4001520", "MaxLaenge", "", "", 1},
        {"4001520", "MaxLaenge", "Ja", "", 2},
        {"4001520", "MinLaenge", "Ja", "", 1},
        {"4001520", "MaxLaenge", "J\xC3\xA4", "", 2},
        {"4001510", "MaxLaenge", "Jawohl", "", 6},
        {"4001510", "MinLaenge", "", "", 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.feld << " " << f.key << " " << f.wahr << "/" << f.falsch);
        const boost::any laenge = feld(f.feld).getWertParams(f.key, {darstellung(f.wahr, f.falsch)});
        EXPECT_EQ(f.erwartet, boost::any_cast<int>(laenge));
    }

    const IMetaFeld& jaNein = feld("4001520");
    // Without any parameter the field's own one-character texts decide, as with empty display
    // information.
    EXPECT_EQ(1, boost::any_cast<int>(jaNein.getWertParams("MaxLaenge", {})));
    EXPECT_EQ("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter darf hoechstens 1 sein", fehlertext([&] {
                  jaNein.getWertParams("MaxLaenge", {darstellung("", ""), darstellung("", "")});
              }));
    // A parameter of the wrong type is reported in the field's own words, not as a bare
    // bad_any_cast.
    EXPECT_EQ("Falscher Datentyp fuer Parameter (erwartet: DarstellungsInformation).",
              fehlertext([&] { jaNein.getWertParams("MinLaenge", {std::string("Ja")}); }));
    // Dates take the display pattern of the supplier.
    DarstellungsInformation ohneNullen;
    ohneNullen.setWert("DatumReihenfolge", "TMJ");
    ohneNullen.setWert("DatumTrenner", ".");
    ohneNullen.setWert("DatumBereichTrenner", "-");
    ohneNullen.setWert("DatumNullenOptional", "j");
    struct Datumsfall {
        const char* feld;
        const char* key;
        bool nullenOptional;
        int erwartet;
    };
    // A full date such as 24.12.2018 has 10 characters; with optional zeros 1.1.2018 is enough,
    // which is 8. A range is two dates and a separator, so 21 at most and 8 + 1 + 8 = 17 at least.
    // Optional zeros lower only the minimum.
    const Datumsfall datumsfaelle[] = {
        {"4001540", "MaxLaenge", false, 10}, {"4001540", "MinLaenge", false, 10}, {"4001540", "MinLaenge", true, 8},
        {"4001550", "MaxLaenge", false, 21}, {"4001550", "MinLaenge", true, 17},  {"4001550", "MaxLaenge", true, 21},
    };
    for (const Datumsfall& f : datumsfaelle) {
        SCOPED_TRACE(testing::Message() << f.feld << " " << f.key << " " << f.nullenOptional);
        const DarstellungsInformation info = f.nullenOptional ? ohneNullen : DarstellungsInformation();
        EXPECT_EQ(f.erwartet, boost::any_cast<int>(feld(f.feld).getWertParams(f.key, {info})));
    }

    // A text field has no display length of its own.
    EXPECT_EQ(25, boost::any_cast<int>(feld("4001503").getWertParams("MaxLaenge", {darstellung("Ja", "")})));
}

TEST_F(MetaFeldTest, ValidationChecksOneValueAgainstTheFieldsFormat) {
    const IMetaFeld& nummer = feld("4031730");
    // A valid value answers true, but an invalid one throws instead of answering false.
    EXPECT_TRUE(boost::any_cast<bool>(nummer.getWertParams(MetaFeld::KEY_Validierung, {std::string("1234")})));
    EXPECT_EQ("Der Wert '12a' ist fuer das Feld '/EMU_B/Angaben_zu_den_Beteiligten/4031730' nicht gueltig.",
              fehlertext([&] { nummer.getWertParams(MetaFeld::KEY_Validierung, {std::string("12a")}); }));
    EXPECT_TRUE(boost::any_cast<bool>(feld("4002801").getWertParams("Validierung", {std::string("1200")})));
    EXPECT_EQ("Der Wert '12,5' ist fuer das Feld '/GewSt1A/Hinzurechnungen/4002801' nicht gueltig.",
              fehlertext([&] { feld("4002801").getWertParams("Validierung", {std::string("12,5")}); }));

    // A tax number needs the host's definition data to be checked.
    const IMetaFeld& steuernummer = feld("4001560");
    // The answer here holds a ValidType::Value instead of a bool, so a caller must look at the
    // held type before casting. Even an evidently malformed number is answered this way and does
    // not throw.
    const boost::any ungeprueft = steuernummer.getWertParams("Validierung", {std::string("kaputt")});
    EXPECT_EQ(ValidType::NICHT_GEPRUEFT, boost::any_cast<ValidType::Value>(ungeprueft));
    // The null needs a typed variable: a bare nullptr would be stored as std::nullptr_t and not as
    // a pointer to the definition data.
    const IDefdatenSteuernummer* keineDefdaten = nullptr;
    EXPECT_EQ(ValidType::NICHT_GEPRUEFT, boost::any_cast<ValidType::Value>(steuernummer.getWertParams(
                                             "Validierung", {std::string("kaputt"), keineDefdaten})));
    const boost::any datum = feld("4001540").getWertParams("Validierung", {std::string("24.12.2018")});
    EXPECT_TRUE(boost::any_cast<bool>(datum));
    // The date is well formed and exists in the calendar, yet its year is refused.
    EXPECT_EQ("Der Wert '24.12.1899' ist fuer das Feld '/GewSt1A/Allgemeine_Angaben/4001540' nicht gueltig.",
              fehlertext([&] { feld("4001540").getWertParams("Validierung", {std::string("24.12.1899")}); }));

    EXPECT_EQ("Unerwarteter Fehler beim Aufruf des internen Schluessels MetaFeld::KEY_Validierung.",
              fehlertext([&] { nummer.getWertParams(MetaFeld::KEY_Validierung, {}); }));
    // The second position is where the definition data goes, and an int there fails the cast even
    // though the number itself is valid.
    EXPECT_THROW(nummer.getWertParams(MetaFeld::KEY_Validierung, {std::string("1234"), 5}), boost::bad_any_cast);
}

TEST_F(MetaFeldTest, OtherQueriesWithParameters) {
    const IMetaFeld& enumeration = feld("4001530");
    using Zuordnung = std::map<std::string, std::string>;
    const boost::any zuordnung = enumeration.getWertParams("WertZuordnung", {std::string("4040100")});
    EXPECT_TRUE(boost::any_cast<Zuordnung>(zuordnung).empty()) << "no table fills the value assignments";
    // A key that takes no parameters ignores the ones it is given.
    EXPECT_EQ("4001530", boost::any_cast<std::string>(enumeration.getWertParams("UniqueName", {1, 2})));

    // Declared as const IMetaFeld* so that the boost::any built from it holds exactly that type.
    const IMetaFeld* ziel = &feld("4040102");
    const boost::any ergebnis = feld("4002801").getWertParams(
        "WertTransformation", {std::string("1200"), ziel, std::string("VORZEICHEN_WECHSEL"), std::string(""), false});
    EXPECT_EQ("-1200", boost::any_cast<std::string>(ergebnis));
    // The result is checked against the target field after the transformation, so the message
    // quotes -1200 and the target's path. The opposite direction above succeeds because 4040102
    // accepts negative amounts.
    EXPECT_EQ(
        "Der Wert '-1200' ist fuer das Zielfeld '/GewSt1A/Hinzurechnungen/4002801' nicht gueltig.", fehlertext([&] {
            const IMetaFeld* betrag = &feld("4002801");
            ziel->getWertParams("WertTransformation", {std::string("1200"), betrag, std::string("VORZEICHEN_WECHSEL"),
                                                       std::string(""), false});
        }));
}

TEST_F(MetaFeldTest, SbKzPairsOfOccurrences) {
    struct Fall {
        const char* feld;
        std::vector<long> indizes;
        const char* wert;
        const char* sb;
        const char* kz;
    };
    // The indices are the instance and then the row, both counted from 1. Without an index field
    // the row picks the pair within what the instance offers: {7, 3} finds the third pair, but {2,
    // 1} finds none. An instance of 0, a row beyond the 3 allowed or a missing row gives two empty
    // texts, not an exception. With an index field, "S2" picks its pair although the row given is
    // 1, and a value without a pair gives empty texts.
    const Fall faelle[] = {
        {"4040102", {1, 1}, "", "Sb1", "Kz1"},
        {"4040102", {1, 2}, "", "Sb2neu", "Kz2neu"},
        {"4040102", {7, 3}, "", "Sb3", "Kz3"},
        {"4040102", {2, 1}, "", "", ""},
        {"4040102", {0, 1}, "", "", ""},
        {"4040102", {1, 4}, "", "", ""},
        {"4040102", {1}, "", "", ""},
        // Without index field a value makes the occurrence invalid.
        {"4040102", {1, 1}, "x", "", ""},
        // With index field: its position replaces the row, and the first
        // level counts as 1 whatever the instance.
        {"4040103", {5, 1}, "S2", "SbS2", "KzS2"},
        {"4040103", {99999, 3}, "S3", "SbS3", "KzS3"},
        {"4040103", {5, 1}, "S1", "", ""},
        {"4040103", {5, 1}, "S9", "", ""},
        {"4040103", {5, 1}, "", "", ""},
        {"4001503", {1, 1}, "", "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.feld << " " << f.indizes.size() << " '" << f.wert << "'");
        const IMetaFeld& metaFeld = feld(f.feld);
        EXPECT_EQ(std::make_pair(std::string(f.sb), std::string(f.kz)), metaFeld.getSbKz(f.indizes, f.wert));
        EXPECT_EQ(f.kz, metaFeld.getKz(f.indizes, f.wert));
    }
    // Compares addresses: getSbKz returns a reference, and both misses, one from bad indices and
    // one from a field without pairs, must refer to the same object.
    EXPECT_EQ(&feld("4040102").getSbKz({0, 0}, ""), &feld("4001503").getSbKz({1, 1}, "")) << "one shared empty pair";
}

TEST_F(MetaFeldTest, ConversionIntoInternalFormChecksTheValueFirst) {
    const IMetaFeld& nummer = feld("4031730");
    const DarstellungsInformation leer;
    EXPECT_EQ("1234", nummer.konvertiereInIntern("1234", leer, false, nullptr));
    // The outer message names the value and the display information, and the format's own reason
    // follows after the colon.
    EXPECT_EQ(
        "Der Wert '12a' ist mit der gegebenen Darstellungsinformation formal ungueltig: "
        "Der Wert 12a ist keine Nummer.",
        fehlertext([&] { nummer.konvertiereInIntern("12a", leer, false, nullptr); }));
    // The third argument says that the value is already in internal form; it is checked all the
    // same.
    EXPECT_THROW(nummer.konvertiereInIntern("12a", leer, true, nullptr), FormalUngueltigException);

    // A multi-line text has its line ends reduced to a single \n, whereas the format without
    // checking below returns its input unchanged, \r\n included.
    MetaFeld mehrzeilig(&datenart, feldEintrag("9", "/GewSt1A/Allgemeine_Angaben/9", 1, &FORMAT_TEXT_MEHRZEILIG));
    EXPECT_EQ("A\nB", mehrzeilig.konvertiereInIntern("A\r\nB", leer, false, nullptr));
    MetaFeld ungeprueft(&datenart, feldEintrag("9", "/GewSt1A/Allgemeine_Angaben/9", 1, &FORMAT_TEXT_OHNE_PRUEFUNG));
    EXPECT_EQ("nicht\r\ngeprueft", ungeprueft.konvertiereInIntern("nicht\r\ngeprueft", leer, false, nullptr));

    // The supplier writes the decimal point; internal form has the comma.
    DarstellungsInformation punkt;
    punkt.setWert("DezimalTrenner", ".");
    const IMetaFeld& zahl = feld("4040102");
    EXPECT_EQ("1,5", zahl.konvertiereInIntern("1.5", punkt, false, nullptr));
    EXPECT_EQ("1,5", zahl.konvertiereInIntern("1,5", punkt, true, nullptr)) << "already internal: unchanged";
    // The same "1,5" passes as internal form but fails as a supplier's value, since the display
    // information declares the point as its decimal separator.
    EXPECT_THROW(zahl.konvertiereInIntern("1,5", punkt, false, nullptr), FormalUngueltigException);
}

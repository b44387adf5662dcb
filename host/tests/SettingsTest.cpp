/*
 * Checks the host's settings store: how text and files are parsed into entries, how values are
 * read as text, integer or truth value, and which source line a value came from. Most tests are
 * tables of input and expected result, run against a new Settings object per case. Output
 * variables start with a marker value, so the tests also prove that a refused or unknown value
 * leaves the caller's variable alone. Loading is all or nothing: an error keeps the entries set
 * before and adds none.
 */
#include "standin/Settings.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "kavoapi/SettingKeys.h"

namespace {

using kavo::plugin2::standin::MAX_SETTINGS_FILE_SIZE;
using kavo::plugin2::standin::Settings;
namespace iface = kavo::plugin2::iface;

TEST(Settings, LoadTextTakesEntriesOrRefusesTheWholeText) {
    struct Case {
        const char* text;
        bool ok;
        const char* error;                                        // when !ok
        std::vector<std::pair<const char*, const char*>> values;  // when ok
    };
    const Case cases[] = {
        {"a=1\nb = zwei worte \n# a = 3\n; b = 4\n\n", true, "", {{"a", "1"}, {"b", "zwei worte"}}},
        {"url = x=y", true, "", {{"url", "x=y"}}},
        {"a=1\r\nb=2\r\n", true, "", {{"a", "1"}, {"b", "2"}}},
        {"leer =", true, "", {{"leer", ""}}},
        {"\ta\t=\t1\t", true, "", {{"a", "1"}}},
        {"", true, "", {}},
        {"a=1\nkein gleich\n", false, "t, Zeile 2: kein '=' zwischen Schluessel und Wert", {}},
        {" = wert", false, "t, Zeile 1: leerer Schluessel", {}},
        {"a=1\n\n# x\na=2", false, "t, Zeile 4: Schluessel a ist doppelt angegeben", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings;
        // This entry exists before the load and must survive it, whether the text is taken or
        // refused.
        settings.set("vorher", "bleibt");
        std::string error;
        // The second argument names the source and comes back at the front of the error texts, as
        // in "t, Zeile 2".
        ASSERT_EQ(c.ok, settings.loadText(c.text, "t", error));
        std::string value;
        EXPECT_EQ(iface::SETTING_OK, settings.getString("vorher", value));
        EXPECT_EQ("bleibt", value);
        if (!c.ok) {
            EXPECT_EQ(c.error, error);
            // A refused text leaves nothing behind, not even its good lines.
            EXPECT_FALSE(settings.has("a"));
            continue;
        }
        for (const auto& entry : c.values) {
            SCOPED_TRACE(entry.first);
            ASSERT_EQ(iface::SETTING_OK, settings.getString(entry.first, value));
            EXPECT_EQ(entry.second, value);
        }
    }
}

TEST(Settings, FileEntriesReplaceValuesSetBefore) {
    Settings settings;
    // A key given twice within one text is an error, but a key that was set before the load simply
    // gets the new value.
    settings.set("a", "alt");
    std::string error;
    ASSERT_TRUE(settings.loadText("a = neu", "t", error));
    std::string value;
    settings.getString("a", value);
    EXPECT_EQ("neu", value);
}

TEST(Settings, IntegersAreWholeNumbersInTheThirtyTwoBitRange) {
    struct Case {
        const char* text;
        int rc;
        int value;
    };
    // The rows go up to both ends of the range and one step beyond. The lowest value is written as
    // -2147483647 - 1 because 2147483648 does not fit an int and the minus sign is applied only
    // afterwards. Leading zeros stay decimal: 007 is 7.
    const Case cases[] = {
        {"11", iface::SETTING_OK, 11},
        {"-5", iface::SETTING_OK, -5},
        {"+7", iface::SETTING_OK, 7},
        {" 42 ", iface::SETTING_OK, 42},
        {"007", iface::SETTING_OK, 7},
        {"2147483647", iface::SETTING_OK, 2147483647},
        {"-2147483648", iface::SETTING_OK, -2147483647 - 1},
        {"2147483648", iface::SETTING_INVALID, 99},
        {"-2147483649", iface::SETTING_INVALID, 99},
        {"99999999999999999999999", iface::SETTING_INVALID, 99},
        {"12a", iface::SETTING_INVALID, 99},
        {"1 2", iface::SETTING_INVALID, 99},
        {"0x10", iface::SETTING_INVALID, 99},
        {"1,5", iface::SETTING_INVALID, 99},
        {"+", iface::SETTING_INVALID, 99},
        {"", iface::SETTING_INVALID, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings;
        settings.set("k", c.text);
        // 99 is no valid result in the table, so finding it again shows that a refused text did
        // not touch the output.
        int value = 99;
        EXPECT_EQ(c.rc, settings.getInt("k", value));
        EXPECT_EQ(c.value, value);
    }
}

TEST(Settings, TruthValuesInEitherLanguageAndAnyCase) {
    struct Case {
        const char* text;
        int rc;
        bool value;
    };
    const Case cases[] = {
        {"true", iface::SETTING_OK, true},   {"TRUE", iface::SETTING_OK, true},  {"ja", iface::SETTING_OK, true},
        {"Ja", iface::SETTING_OK, true},     {"1", iface::SETTING_OK, true},     {"false", iface::SETTING_OK, false},
        {"Nein", iface::SETTING_OK, false},  {"0", iface::SETTING_OK, false},    {"yes", iface::SETTING_INVALID, true},
        {"2", iface::SETTING_INVALID, true}, {"", iface::SETTING_INVALID, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings;
        settings.set("k", c.text);
        // Starting at true makes the three false texts prove that they write the output, and the
        // refused ones prove that they do not: yes, 2 and the empty text leave true standing.
        bool value = true;
        EXPECT_EQ(c.rc, settings.getBool("k", value));
        EXPECT_EQ(c.value, value);
    }
}

TEST(Settings, UnknownKeysLeaveTheOutputAlone) {
    Settings settings;
    settings.set("test.datum", "2019");
    // None of these start values is a default such as 0, false or the empty text, so an output
    // reset on an unknown key would be noticed.
    int i = 3;
    bool b = true;
    std::string s = "vorher";
    EXPECT_EQ(iface::SETTING_UNKNOWN, settings.getInt("fehlt", i));
    EXPECT_EQ(iface::SETTING_UNKNOWN, settings.getBool("fehlt", b));
    EXPECT_EQ(iface::SETTING_UNKNOWN, settings.getString("fehlt", s));
    // Keys are plain and exact: no case folding.
    EXPECT_EQ(iface::SETTING_UNKNOWN, settings.getString("Test.Datum", s));
    EXPECT_EQ(3, i);
    EXPECT_TRUE(b);
    EXPECT_EQ("vorher", s);
    // After removal the key is gone altogether, not merely empty; an empty value would still count
    // as present, as with "leer =".
    settings.remove("test.datum");
    EXPECT_FALSE(settings.has("test.datum"));
}

TEST(Settings, AnUnsetPrintTemplateReadsAsTheEmptyText) {
    Settings settings;
    // The text starts filled, so reading back the empty text proves that the call wrote it.
    // SETTING_OK alone would not show that.
    std::string vorlage = "vorher";
    EXPECT_EQ(iface::SETTING_OK, settings.getString(iface::settingkeys::DRUCKVORLAGE, vorlage));
    EXPECT_EQ("", vorlage);
    // Only the text read: the other reads of the key, and other unset text
    // keys, still say there is no value.
    int i = 3;
    EXPECT_EQ(iface::SETTING_UNKNOWN, settings.getInt(iface::settingkeys::DRUCKVORLAGE, i));
    std::string datum = "vorher";
    EXPECT_EQ(iface::SETTING_UNKNOWN, settings.getString(iface::settingkeys::TEST_DATUM, datum));
    EXPECT_EQ("vorher", datum);
    // Once a value is set it takes the place of the empty default.
    settings.set(iface::settingkeys::DRUCKVORLAGE, "/vorlagen/eigen.xml");
    EXPECT_EQ(iface::SETTING_OK, settings.getString(iface::settingkeys::DRUCKVORLAGE, vorlage));
    EXPECT_EQ("/vorlagen/eigen.xml", vorlage);
}

TEST(Settings, LoadsAFileUnderThePlainKeysThePluginReads) {
    Settings settings;
    std::string error;
    // KAVO_TEST_DATA_DIR comes from outside this code and has to name the directory that holds
    // host.settings. The values expected below must be kept in step with that file.
    ASSERT_TRUE(settings.loadFile(std::string(KAVO_TEST_DATA_DIR) + "/host.settings", error)) << error;
    int version = 0;
    bool debug = false;
    int maxFehler = 0;
    std::string datum;
    std::string vorlage;
    EXPECT_EQ(iface::SETTING_OK, settings.getInt(iface::settingkeys::SCHEMA_VERSION, version));
    EXPECT_EQ(iface::SETTING_OK, settings.getBool(iface::settingkeys::LOG_DEBUG, debug));
    EXPECT_EQ(iface::SETTING_OK, settings.getInt(iface::settingkeys::MAX_FEHLER, maxFehler));
    EXPECT_EQ(iface::SETTING_OK, settings.getString(iface::settingkeys::TEST_DATUM, datum));
    EXPECT_EQ(iface::SETTING_OK, settings.getString(iface::settingkeys::DRUCKVORLAGE, vorlage));
    EXPECT_EQ(11, version);
    EXPECT_TRUE(debug);
    EXPECT_EQ(5, maxFehler);
    EXPECT_EQ("20190315120000", datum);
    EXPECT_EQ("/opt/vorlagen/gewst 2018.xml", vorlage);
    // A key the file does not give stays unknown. maxFehler serves only as an output here; its own
    // value was checked before.
    EXPECT_EQ(iface::SETTING_UNKNOWN, settings.getInt(iface::settingkeys::MAX_HINWEISE, maxFehler));
}

TEST(Settings, WhatIsNoRegularFileOfSaneSizeIsRefusedAsAMissingFile) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string gross = dir.file("gross.settings");
    {
        std::ofstream out(gross, std::ios::binary);
        // The first line is a good entry and the rest is one long comment, which makes the file 19
        // bytes larger than the limit. If only its beginning were read, schema.version would
        // change to 7 and the last check would fail.
        out << "schema.version = 7\n" << std::string(MAX_SETTINGS_FILE_SIZE, '#');
    }
    // Each would be read as an empty file, read forever or block for a writer.
    for (const std::string& path :
         {std::string("/nicht/vorhanden.settings"), dir.path(), fifo, std::string("/dev/zero"), gross}) {
        SCOPED_TRACE(path);
        Settings settings;
        settings.set("schema.version", "11");
        std::string error;
        EXPECT_FALSE(settings.loadFile(path, error));
        // All five paths give the same message, with no hint whether the file is missing, too
        // large or of the wrong kind.
        EXPECT_EQ("Einstellungsdatei " + path + " kann nicht gelesen werden", error);
        std::string version;
        settings.getString("schema.version", version);
        EXPECT_EQ("11", version);
    }
}

TEST(Settings, SkipsAByteOrderMarkAndKnowsTheLineOfEachValue) {
    Settings settings;
    std::string error;
    ASSERT_TRUE(settings.loadText("\xEF\xBB\xBFschema.version = 7\n# Kommentar\n\nergebnis.maxFehler = 3 = 2\n",
                                  "a.settings", error))
        << error;
    int number = 0;
    EXPECT_EQ(iface::SETTING_OK, settings.getInt("schema.version", number));
    EXPECT_EQ(7, number);
    EXPECT_EQ(iface::SETTING_INVALID, settings.getInt("ergebnis.maxFehler", number));
    std::string quelle;
    int zeile = 0;
    // The origin is known although the value could not be read as an integer, so a message about a
    // bad value can name its file and line.
    ASSERT_TRUE(settings.origin("ergebnis.maxFehler", quelle, zeile));
    EXPECT_EQ("a.settings", quelle);
    EXPECT_EQ(4, zeile);
    ASSERT_TRUE(settings.origin("schema.version", quelle, zeile));
    EXPECT_EQ(1, zeile);
    // A value set by the program has no line.
    settings.set("schema.version", "8");
    EXPECT_FALSE(settings.origin("schema.version", quelle, zeile));
    EXPECT_FALSE(settings.origin("fehlt", quelle, zeile));
    // Only a mark at the very start is one.
    Settings later;
    // The mark on the second line becomes part of the key, so plain b is unknown although the load
    // succeeds. The literal is split after \xBF because the b that follows is a hex digit and
    // would be read as part of the escape.
    ASSERT_TRUE(
        later.loadText("a = 1\n\xEF\xBB\xBF"
                       "b = 2\n",
                       "b.settings", error))
        << error;
    EXPECT_TRUE(later.has("a"));
    EXPECT_FALSE(later.has("b"));
}

}  // namespace

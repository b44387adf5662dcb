/*
 * Checks a MetaDatenartVZApp built from the shared test tables: properties by key, lookup of
 * fields, rules and containers, the lists made from the tables, and ownership of reader and
 * writer. Keyed values come back in a boost::any, so a test must name the exact stored type to
 * read one. Where another descriptor is needed, a test changes a copy first and then constructs a
 * separate object, because the name and the key set follow from the constructor's input. Refused
 * calls are compared by their message.
 */
#include "tamrinrules/meta/MetaDatenartVZApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "TestTabellen.h"
#include "tamrinrules/meta/MetaFeld.h"
#include "tamrinrules/meta/MetaSchluessel.h"

using namespace tamrinrules_37_0;
using namespace metatest;

namespace {

class MetaDatenartVZAppTest : public testing::Test {
protected:
    MetaDatenartVZAppTest() : datenart(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER) {}

    // Checks the stored type along with the value: if the key holds another type or nothing,
    // boost::any_cast throws boost::bad_any_cast and the test fails. "MaxAnzahlUSB", for example,
    // has to be read as long; int would throw.
    template <typename T>
    T wert(const std::string& key) const {
        return boost::any_cast<T>(datenart.getWert(key));
    }
    // An unknown name yields a null pointer inside a filled any, not an empty any, so the cast
    // works and the caller compares with nullptr. Looking a field up by name or by path gives the
    // same address, which lets the tests compare pointers.
    const IMetaFeld* feld(const std::string& name) const {
        return boost::any_cast<const IMetaFeld*>(datenart.getWertParams(KEY_MetaFeld, {name}));
    }
    const IMetaContainer* container(const std::string& pfad) const {
        return boost::any_cast<const IMetaContainer*>(datenart.getWertParams(KEY_MetaContainer, {pfad}));
    }

    MetaDatenartVZApp datenart;
};

// boost::bad_any_cast is not a std::runtime_error, so a failed cast inside the data kind would
// leave this function and fail the test instead of being taken for a refusal.
std::string fehlertext(const std::function<void()>& aufruf) {
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// Counts its deletions, to see which objects the data kind frees.
class ZaehlenderReader : public IXMLReader {
public:
    // Keeps a reference, so the counter must outlive the object.
    explicit ZaehlenderReader(int& geloescht) : geloescht_(geloescht) {}
    ~ZaehlenderReader() override { ++geloescht_; }

private:
    int& geloescht_;
};

class ZaehlenderWriter : public IXMLWriter {
public:
    explicit ZaehlenderWriter(int& geloescht) : geloescht_(geloescht) {}
    ~ZaehlenderWriter() override { ++geloescht_; }

private:
    int& geloescht_;
};

// Literals instead of the KEY_ constants, so a constant whose text changes no longer matches this
// list. A new key has to be added here and to the set of constants in the key test.
const char* const ALLE_SCHLUESSEL[] = {"Datenart",
                                       "LangName",
                                       "VZ",
                                       "AppVersion",
                                       "VZFuerDatumsErgaenzung",
                                       "Anwendung",
                                       "Version",
                                       "TRVersion",
                                       "BranchUrsprung",
                                       "Dezimaltrenner",
                                       "VZbasiert",
                                       "MetaContainer",
                                       "ContainerListe",
                                       "ApplikationsBedingungen",
                                       "MetaFeld",
                                       "MetaRegel",
                                       "MaxAnzahlUSB",
                                       "TRServletname",
                                       "TRHostname",
                                       "Feldnamen_Eindeutig",
                                       "MitOberflaeche",
                                       "Teilgenerierung",
                                       "AdditivPflichtfeld",
                                       "PflichtFelder",
                                       "Jahressteuer",
                                       "ZuordnungReferenzierteQuellfelder",
                                       "QuellDatenarten",
                                       "ZielDatenart",
                                       "ZuordnungEinfuelldaten",
                                       "ZuordnungBenoetigteZielFelder",
                                       "EinfuelldatenAusVorjahr",
                                       "DatenuebernahmeInnerhalbVonVZ",
                                       "XMLReader",
                                       "XMLWriter",
                                       "SortedData",
                                       "SortInfo",
                                       "IndexFields",
                                       "EncodingUTF8",
                                       "eXMLRootGroupLevelAsRoot",
                                       "eXMLRootElementName",
                                       "eXMLSchemaSpecificationVersion",
                                       "DVLNamespace",
                                       "AnhaengeVersion",
                                       "AnhaengeNamespace"};

// Erasing a key that is not in the set does nothing, so a misspelt exclusion goes unnoticed here;
// the size check in the key test covers that.
std::set<std::string> alleSchluesselOhne(const std::set<std::string>& ohne) {
    std::set<std::string> ergebnis(std::begin(ALLE_SCHLUESSEL), std::end(ALLE_SCHLUESSEL));
    for (const std::string& s : ohne) {
        ergebnis.erase(s);
    }
    return ergebnis;
}

}  // namespace

TEST_F(MetaDatenartVZAppTest, StoresTheDescriptorsProperties) {
    // The name joins the values of "Anwendung", "Datenart", "VZ" and "TRVersion" with underscores.
    EXPECT_EQ("Regelwerk_20_2018_37.0.1", datenart.getName());
    EXPECT_EQ("20", wert<std::string>("Datenart"));
    EXPECT_EQ("20", wert<std::string>("LangName"));
    EXPECT_EQ("2018", wert<std::string>("VZ"));
    // Without a value the key is still known but gives an empty any. Reading it with wert would
    // throw, hence the direct empty() check.
    EXPECT_TRUE(datenart.getWert("AppVersion").empty());
    // A ptime made from a date alone is midnight, so the year 2018 is stored as 1 January 2018,
    // 00:00.
    EXPECT_EQ(boost::posix_time::ptime(boost::gregorian::date(2018, 1, 1)),
              wert<boost::posix_time::ptime>("VZFuerDatumsErgaenzung"));
    EXPECT_EQ("Regelwerk", wert<std::string>("Anwendung"));
    EXPECT_EQ("2.4", wert<std::string>("Version"));
    EXPECT_EQ("", wert<std::string>("BranchUrsprung"));
    EXPECT_EQ("37.0.1", wert<std::string>("TRVersion"));
    EXPECT_EQ(',', wert<char>("Dezimaltrenner"));
    EXPECT_TRUE(wert<bool>("VZbasiert"));
    EXPECT_EQ((std::set<std::string>{"GewSt_SummeEinheitswert"}),
              wert<std::set<std::string>>("ApplikationsBedingungen"));
    EXPECT_TRUE(wert<bool>("IndexFields"));
    EXPECT_EQ(99999L, wert<long>("MaxAnzahlUSB"));
    EXPECT_EQ("Generator 37", wert<std::string>("TRServletname"));
    EXPECT_EQ("build01", wert<std::string>("TRHostname"));
    EXPECT_TRUE(wert<bool>("Feldnamen_Eindeutig"));
    EXPECT_FALSE(wert<bool>("Teilgenerierung"));
    EXPECT_FALSE(wert<bool>("MitOberflaeche"));
    EXPECT_TRUE(wert<bool>("Jahressteuer"));
    EXPECT_TRUE(wert<bool>("EncodingUTF8"));
    EXPECT_FALSE(wert<bool>("eXMLRootGroupLevelAsRoot"));
    EXPECT_EQ("", wert<std::string>("DVLNamespace"));
    EXPECT_EQ("1", wert<std::string>("AnhaengeVersion"));
    EXPECT_EQ("urn:anhaenge:1", wert<std::string>("AnhaengeNamespace"));
    // The key is filled even when no reader is set: the any holds a null pointer of this type, so
    // callers must test the pointer and not empty().
    EXPECT_EQ(nullptr, wert<const IXMLReader*>("XMLReader"));
    EXPECT_EQ(nullptr, wert<const IXMLWriter*>("XMLWriter"));
    EXPECT_EQ(1u, wert<SortInfo>("SortInfo").count("/OHG"));
    for (const char* leer : {"PflichtFelder", "EinfuelldatenAusVorjahr", "DatenuebernahmeInnerhalbVonVZ",
                             "AdditivPflichtfeld", "ZielDatenart"}) {
        SCOPED_TRACE(leer);
        EXPECT_TRUE(datenart.getWert(leer).empty());
    }
    // For a key that needs no parameters, getWertParams with an empty list gives the same value as
    // getWert.
    EXPECT_EQ("20", boost::any_cast<std::string>(datenart.getWertParams("Datenart", {})));
    EXPECT_FALSE(datenart.isErweitert());
}

TEST_F(MetaDatenartVZAppTest, DescriptorValuesThatLeaveAKeyEmpty) {
    struct Fall {
        const char* name;
        std::function<void(MetaDatenartEintrag&)> aendere;
        const char* erwarteterName;
        std::set<std::string> leer;
    };
    // The third part of the name is the year if vzBasiert is set and the application version
    // otherwise. A year of 0 empties "VZ" but still appears in the name as 0. With vzBasiert off
    // and no version, that part stays blank and two underscores meet: Regelwerk_20__37.0.1.
    const Fall faelle[] = {
        {"no year", [](MetaDatenartEintrag& d) { d.vz = 0; }, "Regelwerk_20_0_37.0.1", {"VZ", "AppVersion"}},
        {"no sub-area maximum",
         [](MetaDatenartEintrag& d) { d.maxAnzahlUsb = -1; },
         "Regelwerk_20_2018_37.0.1",
         {"MaxAnzahlUSB", "AppVersion"}},
        {"not year-based: the application version names it",
         [](MetaDatenartEintrag& d) {
             d.vzBasiert = false;
             d.appVersion = "3.1";
         },
         "Regelwerk_20_3.1_37.0.1",
         {}},
        {"not year-based without application version",
         [](MetaDatenartEintrag& d) { d.vzBasiert = false; },
         "Regelwerk_20__37.0.1",
         {"AppVersion"}},
        {"null application version",
         [](MetaDatenartEintrag& d) { d.appVersion = nullptr; },
         "Regelwerk_20_2018_37.0.1",
         {"AppVersion"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        MetaDatenartEintrag deskriptor = TEST_DESKRIPTOR;
        f.aendere(deskriptor);
        const MetaDatenartVZApp d(&deskriptor, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER);
        EXPECT_EQ(f.erwarteterName, d.getName());
        for (const char* key : {"VZ", "MaxAnzahlUSB", "AppVersion"}) {
            // The comparison works both ways: a listed key must be empty and an unlisted one
            // filled. That is why "AppVersion" is listed in each case that gives no version.
            EXPECT_EQ(f.leer.count(key) != 0, d.getWert(key).empty()) << key;
        }
    }
    MetaDatenartEintrag mitVersion = TEST_DESKRIPTOR;
    mitVersion.appVersion = "3.1";
    const MetaDatenartVZApp d(&mitVersion, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER);
    EXPECT_EQ("3.1", boost::any_cast<std::string>(d.getWert("AppVersion")));

    // former fault: a year of 65536 or more wrapped into the date library's
    // range (67418 became 1882) instead of being refused
    for (int jahr : {1300, 10000, 65536, 67418, -1}) {
        SCOPED_TRACE(jahr);
        MetaDatenartEintrag falsch = TEST_DESKRIPTOR;
        // Boost.Date_Time accepts the years 1400 to 9999: 1300 lies below and 10000 just above
        // that range, while 65536 and 67418 do not fit into 16 bits. Its bad_year exception
        // derives from std::out_of_range.
        falsch.vzFuerDatumsErgaenzung = jahr;
        EXPECT_THROW(MetaDatenartVZApp(&falsch, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER),
                     std::out_of_range);
    }
}

TEST_F(MetaDatenartVZAppTest, KeysDependOnWhetherTheDataKindIsSourceOrTarget) {
    EXPECT_EQ(44u, std::size(ALLE_SCHLUESSEL));
    const std::set<std::string> weder =
        alleSchluesselOhne({"ZuordnungReferenzierteQuellfelder", "ZuordnungBenoetigteZielFelder", "QuellDatenarten",
                            "ZielDatenart", "ZuordnungEinfuelldaten"});
    // 44 entries less five removals: a duplicate in the list would give 38, a misspelt removal 40.
    EXPECT_EQ(39u, weder.size());
    EXPECT_EQ(weder, datenart.getSchluessel());
    // The key is reported although getWert answers it with an empty value: being in the set says
    // that a key is known, not that it holds something.
    EXPECT_EQ(1u, datenart.getSchluessel().count("PflichtFelder"));

    // A target gains three keys over a plain data kind: "QuellDatenarten", "ZielDatenart" and
    // "ZuordnungEinfuelldaten". The two still left out are reported for sources.
    MetaDatenartEintrag ziel = TEST_DESKRIPTOR;
    ziel.zielDatenart = true;
    const MetaDatenartVZApp zielDatenart(&ziel, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER);
    EXPECT_EQ(alleSchluesselOhne({"ZuordnungReferenzierteQuellfelder", "ZuordnungBenoetigteZielFelder"}),
              zielDatenart.getSchluessel());

    MetaDatenartEintrag quelle = TEST_DESKRIPTOR;
    quelle.quelldatenart = true;
    const MetaDatenartVZApp quellDatenart(&quelle, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER);
    // The key set follows the flag alone, so it also contains a key that this very object refuses
    // a few lines further down.
    EXPECT_EQ(alleSchluesselOhne({}), quellDatenart.getSchluessel());
    EXPECT_TRUE(quellDatenart.getMetaDataValidierung()->isQuelldatenart());
    // Without the generated source definition even a source refuses the key.
    EXPECT_EQ(
        "Der Schluessel 'ZuordnungReferenzierteQuellfelder' darf nur fuer Quelldatenarten und nur auf den "
        "Quelldatenartmetadaten aufgerufen werden.",
        fehlertext([&] { quellDatenart.getWert("ZuordnungReferenzierteQuellfelder"); }));

    // The data kind's constants are its allowed keys and "MetaFeldEindeutig".
    std::set<std::string> konstanten = {KEY_Datenart,
                                        KEY_LangName,
                                        KEY_VZ,
                                        KEY_AppVersion,
                                        KEY_VZFuerDatumsErgaenzung,
                                        KEY_Anwendung,
                                        KEY_Version,
                                        KEY_BranchUrsprung,
                                        KEY_TRVersion,
                                        KEY_Dezimaltrenner,
                                        KEY_VZbasiert,
                                        KEY_MetaContainer,
                                        KEY_ContainerListe,
                                        KEY_ApplikationsBedingungen,
                                        KEY_IndexFields,
                                        KEY_SortInfo,
                                        KEY_MetaFeld,
                                        KEY_MetaRegel,
                                        KEY_MaxAnzahlUSB,
                                        KEY_TRServletname,
                                        KEY_TRHostname,
                                        KEY_Feldnamen_Eindeutig,
                                        KEY_MitOberflaeche,
                                        KEY_Teilgenerierung,
                                        KEY_PflichtFelder,
                                        KEY_Jahressteuer,
                                        KEY_EncodingUTF8,
                                        KEY_ZielDatenart,
                                        KEY_QuellDatenarten,
                                        KEY_ZuordnungEinfuelldaten,
                                        KEY_ZuordnungBenoetigteZielFelder,
                                        KEY_DatenuebernahmeInnerhalbVonVZ,
                                        KEY_ZuordnungReferenzierteQuellfelder,
                                        KEY_EinfuelldatenAusVorjahr,
                                        KEY_AdditivPflichtfeld,
                                        KEY_XMLReader,
                                        KEY_XMLWriter,
                                        KEY_SortedData,
                                        KEY_eXMLRootGroupLevelAsRoot,
                                        KEY_eXMLRootElementName,
                                        KEY_eXMLSchemaSpecificationVersion,
                                        KEY_DVLNamespace,
                                        KEY_AnhaengeVersion,
                                        KEY_AnhaengeNamespace};
    EXPECT_EQ(alleSchluesselOhne({}), konstanten);
    // getWertParams accepts this key but getSchluessel does not report it, so code that first
    // checks a key against the set would turn it away.
    EXPECT_EQ(0u, konstanten.count(KEY_MetaFeldUnique));
}

TEST_F(MetaDatenartVZAppTest, KeysThatNeedParametersOrASourceAreRefusedByGetWert) {
    struct Fall {
        const char* key;
        const char* erwartet;
    };
    // Where a parameter is needed, the message quotes the constant's name, such as
    // KEY_MetaContainer, and not the text passed in; for "MetaFeldEindeutig" that is
    // KEY_MetaFeldUnique. The last two rows differ: one key is known but reserved for sources, the
    // other is unknown altogether.
    const Fall faelle[] = {
        {"MetaContainer",
         "Fuer den Schluessel 'KEY_MetaContainer' muss ein Parameter angegeben werden. Dies erfolgt "
         "mit getWertParams()."},
        {"MetaRegel",
         "Fuer den Schluessel 'KEY_MetaRegel' muss ein Parameter angegeben werden. Dies erfolgt mit getWertParams()."},
        {"MetaFeld",
         "Fuer den Schluessel 'KEY_MetaFeld' muss ein Parameter angegeben werden. Dies erfolgt mit getWertParams()."},
        {"MetaFeldEindeutig",
         "Fuer den Schluessel 'KEY_MetaFeldUnique' muss ein Parameter angegeben werden. Dies "
         "erfolgt mit getWertParams()."},
        {"SortedData",
         "Fuer den Schluessel 'KEY_SortedData' muss ein Parameter angegeben werden. Dies erfolgt mit "
         "getWertParams()."},
        {"ZuordnungReferenzierteQuellfelder",
         "Der Schluessel 'ZuordnungReferenzierteQuellfelder' darf nur fuer "
         "Quelldatenarten und nur auf den Quelldatenartmetadaten aufgerufen "
         "werden."},
        {"MetaZuordnung", "Unbekannter Schluessel 'MetaZuordnung' beim Zugriff auf die Metadatenschnittstelle."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        EXPECT_EQ(f.erwartet, fehlertext([&] { datenart.getWert(f.key); }));
    }
}

TEST_F(MetaDatenartVZAppTest, FindsFieldsRulesAndContainersByParameter) {
    const IMetaFeld* f = feld("4001503");
    // Stops the test on null; otherwise the equality checks against f would also pass with null on
    // both sides.
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(f, feld("/GewSt1A/Allgemeine_Angaben/4001503"));
    EXPECT_EQ(nullptr, feld("4009999"));
    // Text with a slash is not reduced to its last part: "/4001503" finds nothing although the
    // field 4001503 exists.
    EXPECT_EQ(nullptr, feld("/4001503"));
    EXPECT_EQ(nullptr, feld("Allgemeine_Angaben/4001503")) << "a path must be whole";
    EXPECT_EQ(f,
              boost::any_cast<const IMetaFeld*>(datenart.getWertParams("MetaFeldEindeutig", {std::string("4001503")})));
    // "MetaFeldEindeutig" takes the bare name. The path that "MetaFeld" accepts finds nothing
    // here, and the result is a null pointer, not an exception.
    EXPECT_EQ(nullptr, boost::any_cast<const IMetaFeld*>(datenart.getWertParams(
                           "MetaFeldEindeutig", {std::string("/GewSt1A/Allgemeine_Angaben/4001503")})));

    ASSERT_NE(nullptr, container("/OHG"));
    // The leading slash is required here, while getVordruckName and getFelderNachVordruck name the
    // same form without it.
    EXPECT_EQ(nullptr, container("OHG"));

    const auto regel = [&](const std::string& name) {
        return boost::any_cast<const IMetaRegel*>(datenart.getWertParams("MetaRegel", {name}));
    };
    ASSERT_NE(nullptr, regel("R001"));
    EXPECT_EQ("R001", regel("R001")->getName());
    // Both a path and another rule's name: the path wins.
    EXPECT_EQ("R001", regel("/GewSt1A/R001")->getName());
    // The rule at the path /GewSt1A/R002 is itself named "/GewSt1A/R001". The lookup above
    // therefore had two candidates and returned the one whose path matches, R001.
    EXPECT_EQ("/GewSt1A/R001", regel("/GewSt1A/R002")->getName());
    EXPECT_EQ(nullptr, regel("R003"));

    struct Fall {
        const char* key;
        std::vector<boost::any> params;
        const char* erwartet;
    };
    // Both the number of parameters and the stored type are checked. A string literal is not
    // stored as a std::string and is refused just as the number 5 is, so callers must construct
    // the string themselves.
    const Fall faelle[] = {
        {"MetaFeld", {}, "Anzahl der Parameter muss 1 sein"},
        {"MetaFeld", {std::string("a"), std::string("b")}, "Anzahl der Parameter muss 1 sein"},
        {"MetaFeld", {5}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Feldpfad)."},
        {"MetaFeld", {"4001503"}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Feldpfad)."},
        {"MetaRegel", {5}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Regelpfad)."},
        {"MetaContainer", {5}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Pfadname)."},
        {"MetaContainer", {}, "Anzahl der Parameter muss 1 sein"},
        {"MetaFeldEindeutig", {5}, "Falscher Datentyp fuer Parameter (erwartet: std::string als UniqueName)."},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.key << " " << fall.params.size());
        EXPECT_EQ(fall.erwartet, fehlertext([&] { datenart.getWertParams(fall.key, fall.params); }));
    }
}

TEST_F(MetaDatenartVZAppTest, FormsFieldsAndMandatoryListsInTableOrder) {
    // Comparing vectors also fixes the order, which is not alphabetical: /GewSt1A comes before
    // /EMU_B.
    EXPECT_EQ((std::vector<const IMetaContainer*>{container("/GewSt1A"), container("/EMU_B"), container("/OHG")}),
              wert<std::vector<const IMetaContainer*>>("ContainerListe"));
    EXPECT_EQ(datenart.getVordrucke(), wert<std::vector<const IMetaContainer*>>("ContainerListe"));

    // The map is keyed by form name without a slash. at() throws for a missing key, so a form lost
    // from the map fails the test.
    const auto& nachVordruck = datenart.getFelderNachVordruck();
    EXPECT_EQ((std::vector<const IMetaFeld*>{feld("4040100"), feld("4040102"), feld("4040103")}),
              nachVordruck.at("OHG"));
    EXPECT_EQ(8u, nachVordruck.at("GewSt1A").size());

    // Required by the record's byte, or by a "Pflichtfeld" list.
    EXPECT_EQ((std::vector<const IMetaFeld*>{feld("4001503"), feld("4002801")}), datenart.getPflichtfelder());
    // This list is kept apart from the one above: 4002801 is mandatory for the data kind but not
    // within its form, so it is absent here.
    EXPECT_EQ((std::vector<const IMetaFeld*>{feld("4001503")}), datenart.getVordruckPflichtfelder().at("GewSt1A"));
    // A form without such fields still has an entry, with an empty list, so at() works for it.
    EXPECT_TRUE(datenart.getVordruckPflichtfelder().at("OHG").empty());

    // Accepts a field's name or its path. A form's own path belongs to no field and therefore
    // gives no form name.
    EXPECT_EQ("GewSt1A", datenart.getVordruckName("4002801"));
    EXPECT_EQ("OHG", datenart.getVordruckName("/OHG/Ermittlung_des_Gewerbeertrages/4040100"));
    EXPECT_EQ("", datenart.getVordruckName("/OHG"));
    EXPECT_EQ(feld("4040102"), datenart.getFeldNachNummer(21));
    EXPECT_EQ(nullptr, datenart.getFeldNachNummer(999));
    EXPECT_TRUE(datenart.getEnumerationCategoryValues("/GewSt1A/Allgemeine_Angaben/4001530", "Gruppe").empty());
}

TEST_F(MetaDatenartVZAppTest, AnEmptyRuleTableGivesNoRules) {
    const MetaDatenartVZApp ohneRegeln(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, LEERE_REGELTABELLEN, TEST_CONTAINER);
    EXPECT_EQ(nullptr,
              boost::any_cast<const IMetaRegel*>(ohneRegeln.getWertParams("MetaRegel", {std::string("R001")})));
    for (const char* pfad : {"/GewSt1A", "/GewSt1A/Hinzurechnungen", "/EMU_B", "/OHG"}) {
        SCOPED_TRACE(pfad);
        const auto* c =
            boost::any_cast<const IMetaContainer*>(ohneRegeln.getWertParams("MetaContainer", {std::string(pfad)}));
        // Without rules the containers are still built, and each keeps a "RegelListe" holding an
        // empty vector; an empty any would make the cast throw.
        EXPECT_TRUE(boost::any_cast<std::vector<const IMetaRegel*>>(c->getWert("RegelListe")).empty());
    }
    // A null table pointer is accepted as well and behaves like an empty table in this lookup.
    // findeRegel returns the pointer directly, without an any.
    const MetaDatenartVZApp ohneTabellen(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, nullptr, TEST_CONTAINER);
    EXPECT_EQ(nullptr, ohneTabellen.findeRegel("R001"));
}

TEST_F(MetaDatenartVZAppTest, WithoutIndexFieldTextsTheDataKindHasNoIndexFields) {
    const MetaDatenartVZApp ohne(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, TEST_REGELTABELLEN, CONTAINER_OHNE_INDEXFELDER);
    // The key, the validation object's flag and its list are read separately, so all three have to
    // agree that there are no index fields.
    EXPECT_FALSE(boost::any_cast<bool>(ohne.getWert("IndexFields")));
    EXPECT_FALSE(ohne.getMetaDataValidierung()->hasIndexFields());
    EXPECT_TRUE(ohne.getMetaDataValidierung()->getUsbIndexFelder().empty());
}

TEST_F(MetaDatenartVZAppTest, ReaderAndWriterAreOwnedAndAReplacedOneIsDeleted) {
    // Declared outside the block because the last reader and writer are deleted when d is
    // destroyed at its end and still increment these counters.
    int reader = 0;
    int writer = 0;
    {
        MetaDatenartVZApp d(&TEST_DESKRIPTOR, TEST_FELDTABELLEN, TEST_REGELTABELLEN, TEST_CONTAINER);
        d.setXMLReader(nullptr);
        d.setXMLWriter(nullptr);
        const IXMLReader* erster = new ZaehlenderReader(reader);
        d.setXMLReader(erster);
        // If the setter did not compare the pointers, this call would delete the very object that
        // it is about to store.
        d.setXMLReader(erster);
        EXPECT_EQ(0, reader) << "setting the same object again keeps it";
        d.setXMLReader(new ZaehlenderReader(reader));
        EXPECT_EQ(1, reader);
        d.setXMLWriter(new ZaehlenderWriter(writer));
        // Null removes the writer and deletes the old one at once, which brings the count to 1.
        d.setXMLWriter(nullptr);
        EXPECT_EQ(1, writer);
        d.setXMLWriter(new ZaehlenderWriter(writer));
    }
    // One reader went when it was replaced, the second with d. Likewise, one writer was deleted by
    // setting null and the other by the destructor.
    EXPECT_EQ(2, reader);
    EXPECT_EQ(2, writer);
}

TEST_F(MetaDatenartVZAppTest, LocalMandatoryRecordsAreStoredAsACopy) {
    std::vector<MetaLokalePflichtInfo> liste = {
        MetaLokalePflichtInfo(datenart.getMetaDataValidierung(), {parseRtIdentifierPattern("4002801[-1,-1]")},
                              {parseRtIdentifierPattern("4001503[1,1]")}, "1-1", "1-5")};
    datenart.setAdditivPflichtfeld(liste);
    // Emptying the source after the call shows that the data kind does not refer to the caller's
    // vector.
    liste.clear();
    const auto& gespeichert =
        boost::any_cast<const std::vector<MetaLokalePflichtInfo>&>(datenart.getWert("AdditivPflichtfeld"));
    ASSERT_EQ(1u, gespeichert.size());
    // The last range text given to the record, "1-5", comes back as the pair (1, 5).
    EXPECT_EQ(std::make_pair(1, 5), gespeichert[0].getLetzterBereich());
}

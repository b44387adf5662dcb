/*
 * Tests how SelectListService turns the open enumerations of a data kind into an XML text of
 * selection lists. Small fakes link fields, containers and a data kind by pointer, and a validator
 * hands the data kind to the service. A call of getSelectList with a field id asks for one list,
 * and with an empty id for the lists of all forms. The tests compare the return code, the complete
 * output text and the log lines between entry and exit. The output string belongs to the host, so
 * text already in it has to survive both success and failure.
 */
#include "kavooxa2/SelectListService.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostUmgebung.h"
#include "tamrinrules/base/ITRValidator.h"
#include "testsupport/FakeMetadaten.h"

namespace kavo::oxa2 {
namespace {

using plugin2::standin::LogLine;

// An open enumeration named `name` with the path "/C/" + name.
struct AuswahlFeld : testsupport::FakeMetaFeld {
    // The field type decides whether a list is given: the default marks an open enumeration, and
    // the tests pass "Enumeration" for a closed one, which yields no list.
    AuswahlFeld(const std::string& name, const std::vector<std::string>& werte,
                const std::string& feldtyp = "NichtAbgeschlosseneEnumeration") {
        setze("Name", name);
        setze("PfadName", "/C/" + name);
        setze("Feldtyp", feldtyp);
        setze("EnumerationWerte", werte);
    }
};

struct AuswahlContainer : testsupport::FakeMetaContainer {
    explicit AuswahlContainer(std::vector<const tamrinrules_37_0::IMetaFeld*> felder,
                              std::vector<const tamrinrules_37_0::IMetaContainer*> kinder = {}) {
        // The fake keeps pointers, so fields and sub-containers have to outlive the container.
        setze("FelderListe", felder);
        setze("ContainerListe", kinder);
    }
};

// The data kind: "ContainerListe" and "Feldnamen_Eindeutig" as set, and
// "MetaFeld" by field name among the fields it was given.
struct AuswahlDatenart : testsupport::FakeMetaDatenart {
    AuswahlDatenart(std::vector<const tamrinrules_37_0::IMetaContainer*> container,
                    const std::vector<const AuswahlFeld*>& felder) {
        name.clear();
        setze("ContainerListe", container);
        setze("Feldnamen_Eindeutig", true);
        // Registers the field for the query by name. The cast needs the name to be stored as
        // exactly a std::string, which the AuswahlFeld constructor ensures. Calls for all lists
        // also work with no field registered here, as the tests with an empty second argument
        // show.
        for (const AuswahlFeld* feld : felder) addFeld(boost::any_cast<std::string>(feld->getWert("Name")), feld);
    }
};

// Hands out the data kind; nothing else of a validator is used.
class AuswahlValidator : public tamrinrules_37_0::ITRValidator {
public:
    // Keeps a reference only, so the metadata has to live longer than the validator.
    explicit AuswahlValidator(const tamrinrules_37_0::IMetaDatenartVZApp& metadaten) : metadaten_(metadaten) {}
    void checkAll(tamrinrules_37_0::IDaten*, const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>&,
                  tamrinrules_37_0::IErgebnis*, const tamrinrules_37_0::ValidierungsModus&,
                  tamrinrules_37_0::ILogger*) override {
        // Throws so that a service which began to validate would be noticed instead of passing
        // silently.
        throw std::logic_error("checkAll is not part of these tests");
    }
    void check(tamrinrules_37_0::IDaten*, const std::set<const tamrinrules_37_0::IIdentifier*>&,
               const std::map<std::string, tamrinrules_37_0::IApplikationsBed*>&, tamrinrules_37_0::IErgebnis*,
               const tamrinrules_37_0::ValidierungsModus&, tamrinrules_37_0::ILogger*) override {
        throw std::logic_error("check is not part of these tests");
    }
    const tamrinrules_37_0::IMetaDatenartVZApp* getMetaDatenart() override {
        // Counted so that ReadsTheMetadataOnceAndOwnsTheContext can tell how often the service
        // asks.
        ++metaDatenartAbfragen;
        return &metadaten_;
    }
    boost::any getInfo(const std::string& key) const override {
        throw std::runtime_error("Der Schluessel " + key + " wird nicht unterstuetzt");
    }
    int metaDatenartAbfragen = 0;

private:
    const tamrinrules_37_0::IMetaDatenartVZApp& metadaten_;
};

// The expected text is compared byte for byte, so the CRLF line ends matter. The closing tag in
// FUSS has no line end after it.
const std::string KOPF =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<KavoGetAuswahlListen xmlns=\"urn:kavoapi:1.0/KavoGetAuswahlListen\">\r\n";
const std::string FUSS = "</KavoGetAuswahlListen>";

// Builds the expected text of one list. It escapes nothing: a caller passes values as they appear
// in the XML, such as "a&lt;b &amp; c" for the value "a<b & c".
std::string liste(const std::string& feld, const std::vector<std::string>& werte) {
    std::string text = "\t<AuswahlListe>\r\n\t\t<Feldkennung>" + feld + "</Feldkennung>\r\n";
    for (const auto& wert : werte) {
        // An empty value is still an entry of the list and appears as an empty element; it is not
        // left out.
        text += wert.empty() ? "\t\t<ListenElement/>\r\n" : "\t\t<ListenElement>" + wert + "</ListenElement>\r\n";
    }
    return text + "\t</AuswahlListe>\r\n";
}

// Entry and exit lines are expected on the failing paths as well, so they frame or accompany every
// outcome tested here.
const LogLine EINSTIEG{2, "{{ Einstieg >>kavo::oxa2::SelectListService::getSelectList<<"};
const LogLine AUSSTIEG{2, "}} Ausstieg >>kavo::oxa2::SelectListService::getSelectList<<"};
const LogLine KEINE_DATEN{2, "Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden."};

// Two forms: BEG with an open list whose values need escaping, then GewSt1A
// with an open list, a closed one and a sub-container with one more open
// list. The document orders the lists by name, not by form.
class SelectListServiceTest : public test::HostUmgebung {
protected:
    // BEG comes first in the data kind, but its field 4050701 has the highest number. The expected
    // output has it last, which shows that the lists are ordered by name.
    SelectListServiceTest()
        : rechtsform("4000501", {"22", "11"}),
          geschlossen("4001202", {"1", "2"}, "Enumeration"),
          unter("4001506", {}),
          beg("4050701", {"a<b & c", ""}),
          unterContainer({&unter}),
          gewst1a({&rechtsform, &geschlossen}, {&unterContainer}),
          begContainer({&beg}),
          datenart({&begContainer, &gewst1a}, {&rechtsform, &geschlossen, &unter, &beg}),
          validator(datenart) {}

    // Each call gets a new service with its own context. The log is cleared after construction, so
    // only the lines of getSelectList remain for the comparison.
    int rufe(const std::string& feldId, std::string& ausgabe) {
        SelectListService service(validator, std::unique_ptr<plugin2::iface::IPluginContext>(host.createContext()));
        leereLog();
        return service.getSelectList(feldId, ausgabe);
    }

    // The order of declaration is the order of construction: fields first, then the containers
    // pointing to them, with unterContainer before gewst1a, then the data kind and the validator.
    AuswahlFeld rechtsform, geschlossen, unter, beg;
    AuswahlContainer unterContainer, gewst1a, begContainer;
    AuswahlDatenart datenart;
    AuswahlValidator validator;
};

// The values keep the order of the metadata, "22" before "11"; only the lists are sorted, not
// their entries.
TEST_F(SelectListServiceTest, OneOpenEnumerationField) {
    std::string ausgabe;
    EXPECT_EQ(0, rufe("4000501", ausgabe));
    EXPECT_EQ(KOPF + liste("4000501", {"22", "11"}) + FUSS, ausgabe);
    EXPECT_EQ((std::vector<LogLine>{EINSTIEG, AUSSTIEG}), logZeilen());
}

// An unknown field and a field with a closed enumeration give the same return code and differ in
// the log: the first names the field at level 1, the second reports missing data at level 2.
TEST_F(SelectListServiceTest, OneFieldWithoutListGivesNoDataAndLeavesTheText) {
    struct Fall {
        const char* feldId;
        std::vector<LogLine> log;
    };
    const Fall faelle[] = {
        {"9999999", {EINSTIEG, {1, "Keine Informationen zu Feld 9999999 gefunden."}, AUSSTIEG}},
        {"4001202", {EINSTIEG, KEINE_DATEN, AUSSTIEG}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.feldId);
        // Run with an empty and a filled text, because neither a header nor a footer may be added
        // when there is no list.
        for (const std::string vorher : {"", "<Host/>"}) {
            std::string ausgabe = vorher;
            EXPECT_EQ(610001008, rufe(fall.feldId, ausgabe));
            EXPECT_EQ(vorher, ausgabe);
            EXPECT_EQ(fall.log, logZeilen());
        }
    }
}

// The lists are appended to the host's text. The closed field 4001202 is absent, while 4001506
// appears with its name and no entries, since an open enumeration without values still counts as a
// list.
TEST_F(SelectListServiceTest, AllFieldsInNameOrderWithEscapedAndEmptyValues) {
    std::string ausgabe = "Text des Hosts\n";
    EXPECT_EQ(0, rufe("", ausgabe));
    EXPECT_EQ("Text des Hosts\n" + KOPF + liste("4000501", {"22", "11"}) + liste("4001506", {}) +
                  liste("4050701", {"a&lt;b &amp; c", ""}) + FUSS,
              ausgabe);
}

TEST_F(SelectListServiceTest, FieldNameIsThePathWhenNamesAreNotUnique) {
    struct Fall {
        const char* name;
        boost::any eindeutig;
        std::string erwartet;
    };
    const Fall faelle[] = {
        {"unique", true, liste("4000501", {"22", "11"}) + liste("4001506", {})},
        {"not unique", false, liste("/C/4000501", {"22", "11"}) + liste("/C/4001506", {})},
        {"no answer counts as unique", boost::any(), liste("4000501", {"22", "11"}) + liste("4001506", {})},
    };
    // Only the form with the sub-container is used, so each row expects the lists of 4000501 and
    // 4001506, once by name and once by path.
    AuswahlDatenart nurGewSt1A({&gewst1a}, {});
    AuswahlValidator eigenerValidator(nurGewSt1A);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        nurGewSt1A.setze("Feldnamen_Eindeutig", fall.eindeutig);
        // A new service for each row, so that nothing a service may have taken from the metadata
        // of the previous row plays a part.
        SelectListService service(eigenerValidator,
                                  std::unique_ptr<plugin2::iface::IPluginContext>(host.createContext()));
        std::string ausgabe;
        EXPECT_EQ(0, service.getSelectList("", ausgabe));
        EXPECT_EQ(KOPF + fall.erwartet + FUSS, ausgabe);
    }
}

TEST_F(SelectListServiceTest, FirstListOfANameWinsDepthFirst) {
    // Form A: its own field X, then a sub-container with X and Y; form B
    // with Y. Depth-first the sub-container's Y comes before B's Y, and A's
    // own X before the sub-container's X.
    const AuswahlFeld eigenesX("X", {"eigen"});
    const AuswahlFeld unterX("X", {"unter"});
    const AuswahlFeld unterY("Y", {"unter"});
    const AuswahlFeld anderesY("Y", {"B"});
    const AuswahlContainer sub({&unterX, &unterY});
    const AuswahlContainer a({&eigenesX}, {&sub});
    const AuswahlContainer b({&anderesY});
    // The order of the forms matters: with B first, its Y would be met before the one in A's
    // sub-container, and the expected value "unter" would no longer hold.
    const AuswahlDatenart metadaten({&a, &b}, {});
    AuswahlValidator eigenerValidator(metadaten);
    SelectListService service(eigenerValidator, std::unique_ptr<plugin2::iface::IPluginContext>(host.createContext()));
    std::string ausgabe;
    EXPECT_EQ(0, service.getSelectList("", ausgabe));
    EXPECT_EQ(KOPF + liste("X", {"eigen"}) + liste("Y", {"unter"}) + FUSS, ausgabe);
}

// The all-fields call with nothing but a closed enumeration ends like the call for a single field:
// same code, same log, and no empty document frame in the text.
TEST_F(SelectListServiceTest, AllFieldsWithoutAnyListGivesNoDataAndLeavesTheHostText) {
    const AuswahlContainer nurGeschlossen({&geschlossen});
    const AuswahlDatenart metadaten({&nurGeschlossen}, {});
    AuswahlValidator eigenerValidator(metadaten);
    SelectListService service(eigenerValidator, std::unique_ptr<plugin2::iface::IPluginContext>(host.createContext()));
    std::string ausgabe = "<SchonDa/>";
    leereLog();
    EXPECT_EQ(610001008, service.getSelectList("", ausgabe));
    EXPECT_EQ("<SchonDa/>", ausgabe);
    EXPECT_EQ((std::vector<LogLine>{EINSTIEG, KEINE_DATEN, AUSSTIEG}), logZeilen());
}

TEST_F(SelectListServiceTest, AFieldWithoutNameEndsTheCallAfterWritingTheListsBeforeIt) {
    AuswahlFeld namenlos("", {"x"});
    // The nameless field stands between two good ones. The list before it is written and the
    // document is closed with its footer, but the list of beg behind it is missing, and the return
    // code reports the error.
    const AuswahlContainer c({&rechtsform, &namenlos, &beg});
    const AuswahlDatenart metadaten({&c}, {});
    AuswahlValidator eigenerValidator(metadaten);
    SelectListService service(eigenerValidator, std::unique_ptr<plugin2::iface::IPluginContext>(host.createContext()));
    std::string ausgabe;
    leereLog();
    EXPECT_EQ(610001032, service.getSelectList("", ausgabe));
    EXPECT_EQ(KOPF + liste("4000501", {"22", "11"}) + FUSS, ausgabe);
    EXPECT_EQ((std::vector<LogLine>{EINSTIEG, {4, "Keine Informationen zu Feld Feldkennung gefunden."}, AUSSTIEG}),
              logZeilen());
}

TEST_F(SelectListServiceTest, AnAnswerOfTheWrongTypeIsAnInternalErrorAndWritesNothing) {
    AuswahlFeld kaputt("4009999", {"x"});
    // A number where a text is expected. Unlike a missing name, this leaves the output untouched,
    // even though the good field rechtsform comes first.
    kaputt.setze("Feldtyp", 7);
    const AuswahlContainer c({&rechtsform, &kaputt});
    const AuswahlDatenart metadaten({&c}, {});
    AuswahlValidator eigenerValidator(metadaten);
    SelectListService service(eigenerValidator, std::unique_ptr<plugin2::iface::IPluginContext>(host.createContext()));
    std::string ausgabe = "vorher";
    leereLog();
    EXPECT_EQ(610001032, service.getSelectList("", ausgabe));
    EXPECT_EQ("vorher", ausgabe);
    const std::vector<LogLine> log = logZeilen();
    // Stops the test here if the count is wrong, because the following lines index into the log.
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ(EINSTIEG, log[0]);
    // The exit line comes before the error line, so the error is logged after the traced section
    // has been left.
    EXPECT_EQ(AUSSTIEG, log[1]);
    EXPECT_EQ(4, log[2].level);
    // Position 0 means the line starts with this text; what follows it is left open.
    EXPECT_EQ(0u, log[2].text.find("Unerwarteter Fehler in kavo::oxa2::SelectListService::getSelectList: "))
        << log[2].text;
}

TEST_F(SelectListServiceTest, ReadsTheMetadataOnceAndOwnsTheContext) {
    plugin2::iface::IPluginContext* kontext = host.createContext();
    // Taken while the context is already alive, so destroying the service has to lower the count
    // by exactly one.
    const int lebend = host.liveContexts();
    plugin2::iface::ISelectListService* service =
        new SelectListService(validator, std::unique_ptr<plugin2::iface::IPluginContext>(kontext));
    // The one query happens during construction. Both forms of the call below must leave the
    // counter at 1.
    EXPECT_EQ(1, validator.metaDatenartAbfragen);
    std::string ausgabe;
    service->getSelectList("4000501", ausgabe);
    service->getSelectList("", ausgabe);
    EXPECT_EQ(1, validator.metaDatenartAbfragen);
    EXPECT_EQ(kontext, service->getPluginContext());
    // Deletes through the interface pointer, as a holder of an ISelectListService would, and has
    // to release the context too.
    delete service;
    EXPECT_EQ(lebend - 1, host.liveContexts());
}

}  // namespace
}  // namespace kavo::oxa2

/*
 * Compares the complete XML text from writeResultDocument with expected lines, and checks how
 * ResultCollector stores findings and hands them out by index. Small functions build the findings,
 * and constants hold the XML lines that each should yield, so a finding and its constant have to
 * be changed together. Tests put the expected lines between the root's start and end tag, which
 * makes order, tabs and line ends count as well. The limits for errors and hints travel as
 * settings on a StepTestHost and have to be set before the writer is called, while the list and
 * success switches travel in ProcessingOptions.
 */
#include "kavooxa2/ResultCollector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StepTestHost.h"
#include "kavoapi/HostFactory.h"
#include "kavoapi/SettingKeys.h"
#include "standin/ProcessingObjects.h"

namespace {

using kavo::oxa2::Finding;
using kavo::oxa2::ResultCollector;
using kavo::oxa2::writeResultDocument;
using kavo::plugin2::standin::ProcessingOptions;
namespace keys = kavo::plugin2::iface::settingkeys;

// Puts CR LF between the parts but not behind the last one, so an expected document ends directly
// after the closing root tag.
std::string lines(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += parts[i];
    }
    return text;
}

const std::string KOPF = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Kept apart from ENDE because an empty root has both tags on one line, while a filled one has its
// body lines between them.
const std::string WURZEL = "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">";
const std::string ENDE = "</KavoBearbeiteVorgang>";

// Fills all nine fields, so that the expected lines show every element and their order. The text
// holds the characters that XML reserves and has to appear escaped in the document.
Finding regelFehler() {
    return Finding("T1", "4001502", "2", "1", "3", "PK-7", "/GewSt1A/R_40010", "40010", "Wert <fehlt> & mehr");
}
// Has no ticket, which an error shows as "-". The other empty fields get no element at all.
Finding nummernFehler() { return Finding("", "", "", "", "", "", "", "10421", "Die Versionsnummer fehlt."); }
// The fifth and sixth values are empty, so HINWEIS_XML has no Untersachbereich and no
// PrivateKennnummer.
Finding hinweis() { return Finding("T1", "4000101", "1", "1", "", "", "/GewSt1A/R_H1", "90001", "Bitte pruefen"); }
// Counterpart of nummernFehler for hints: here the empty ticket leaves the element out instead of
// giving "-".
Finding hinweisOhneTicket() { return Finding("", "", "", "", "", "", "", "90002", "Ohne Ticket"); }

// The elements stand in the order of the constructor arguments of Finding.
const std::vector<std::string> REGEL_FEHLER_XML = {"\t<FehlerRegelpruefung>",
                                                   "\t\t<Nutzdatenticket>T1</Nutzdatenticket>",
                                                   "\t\t<Feldidentifikator>4001502</Feldidentifikator>",
                                                   "\t\t<Mehrfachzeilenindex>2</Mehrfachzeilenindex>",
                                                   "\t\t<LfdNrVordruck>1</LfdNrVordruck>",
                                                   "\t\t<Untersachbereich>3</Untersachbereich>",
                                                   "\t\t<PrivateKennnummer>PK-7</PrivateKennnummer>",
                                                   "\t\t<RegelName>/GewSt1A/R_40010</RegelName>",
                                                   "\t\t<FachlicheFehlerId>40010</FachlicheFehlerId>",
                                                   "\t\t<Text>Wert &lt;fehlt&gt; &amp; mehr</Text>",
                                                   "\t</FehlerRegelpruefung>"};
const std::vector<std::string> NUMMERN_FEHLER_XML = {
    "\t<FehlerRegelpruefung>", "\t\t<Nutzdatenticket>-</Nutzdatenticket>",
    "\t\t<FachlicheFehlerId>10421</FachlicheFehlerId>", "\t\t<Text>Die Versionsnummer fehlt.</Text>",
    "\t</FehlerRegelpruefung>"};
// The eighth value of a Finding becomes FachlicheHinweisId in a hint, but FachlicheFehlerId in an
// error.
const std::vector<std::string> HINWEIS_XML = {"\t<Hinweis>",
                                              "\t\t<Nutzdatenticket>T1</Nutzdatenticket>",
                                              "\t\t<Feldidentifikator>4000101</Feldidentifikator>",
                                              "\t\t<Mehrfachzeilenindex>1</Mehrfachzeilenindex>",
                                              "\t\t<LfdNrVordruck>1</LfdNrVordruck>",
                                              "\t\t<RegelName>/GewSt1A/R_H1</RegelName>",
                                              "\t\t<FachlicheHinweisId>90001</FachlicheHinweisId>",
                                              "\t\t<Text>Bitte pruefen</Text>",
                                              "\t</Hinweis>"};
const std::vector<std::string> HINWEIS_OHNE_TICKET_XML = {"\t<Hinweis>",
                                                          "\t\t<FachlicheHinweisId>90002</FachlicheHinweisId>",
                                                          "\t\t<Text>Ohne Ticket</Text>", "\t</Hinweis>"};

// Appends the groups in the order given; the tests rely on this to state that errors come before
// hints. An empty group adds nothing.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> groups) {
    std::vector<std::string> all;
    for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
    return all;
}

struct DocumentCase {
    const char* name;
    // Changes an options object that starts with its defaults, so a case names just the switches
    // it needs.
    std::function<void(ProcessingOptions&)> options;
    std::function<void(ResultCollector&)> fill;
    std::vector<std::pair<const char*, const char*>> settings;
    std::vector<std::string> body;  // the lines between root start and end; empty: an empty root
};

// The cases together give the rule for Erfolg: it is written when no error was collected and no
// hint is written. Errors count even if the list is off or the limit is 0, so such a run gives an
// empty root and not a success. Hints held back by a switch or a limit do not prevent the success.
TEST(ResultDocument, WholeDocumentForEachKindOfRun) {
    const auto keine = [](ProcessingOptions&) {};
    const auto fehlerUndHinweise = [](ResultCollector& c) {
        c.addFehler(regelFehler());
        c.addFehler(nummernFehler());
        c.addHinweis(hinweis());
        c.addHinweis(hinweisOhneTicket());
    };
    // Sets both values without any switch. Which of them appear is decided by the options: with
    // the defaults the element stays empty, with the Telenummer switch both are written.
    const auto mitTelenummer = [](ResultCollector& c) {
        c.setTelenummer("A7Z");
        c.setOrdnungsbegriff("9181BSPL33A7Z");
    };
    // Either success switch is enough to bring out whichever values were set; a value that was not
    // set gets no element. If a switch is on and nothing was set, the element collapses to the
    // same empty form as without the switch.
    const std::vector<DocumentCase> cases = {
        {"clean run, success data not asked for", keine, mitTelenummer, {}, {"\t<Erfolg/>"}},
        {"clean run with Telenummer switch: both values",
         [](ProcessingOptions& o) { o.erfolgMitTelenummer = true; },
         mitTelenummer,
         {},
         {"\t<Erfolg>", "\t\t<Telenummer>A7Z</Telenummer>", "\t\t<Ordnungsbegriff>9181BSPL33A7Z</Ordnungsbegriff>",
          "\t</Erfolg>"}},
        {"clean run with Ordnungsbegriff switch, only a Telenummer set",
         [](ProcessingOptions& o) { o.erfolgMitOrdnungsbegriff = true; },
         [](ResultCollector& c) { c.setTelenummer("A7Z"); },
         {},
         {"\t<Erfolg>", "\t\t<Telenummer>A7Z</Telenummer>", "\t</Erfolg>"}},
        {"clean run with switches on but nothing set",
         [](ProcessingOptions& o) { o.erfolgMitTelenummer = true; },
         [](ResultCollector&) {},
         {},
         {"\t<Erfolg/>"}},
        {"errors only: empty ticket as '-', empty texts left out",
         keine,
         [](ResultCollector& c) {
             c.addFehler(regelFehler());
             c.addFehler(nummernFehler());
         },
         {},
         join({REGEL_FEHLER_XML, NUMMERN_FEHLER_XML})},
        {"hints only: no ticket element for an empty ticket",
         keine,
         [](ResultCollector& c) {
             c.addHinweis(hinweis());
             c.addHinweis(hinweisOhneTicket());
         },
         {},
         join({HINWEIS_XML, HINWEIS_OHNE_TICKET_XML})},
        {"errors and hints: errors first",
         keine,
         fehlerUndHinweise,
         {},
         join({REGEL_FEHLER_XML, NUMMERN_FEHLER_XML, HINWEIS_XML, HINWEIS_OHNE_TICKET_XML})},
        {"error list off: no success although errors were found, hints still written",
         [](ProcessingOptions& o) { o.fehlerListe = false; },
         fehlerUndHinweise,
         {},
         join({HINWEIS_XML, HINWEIS_OHNE_TICKET_XML})},
        {"error list off and no hints: an empty document, no success",
         [](ProcessingOptions& o) { o.fehlerListe = false; },
         [](ResultCollector& c) { c.addFehler(regelFehler()); },
         {},
         {}},
        {"error limit 0 and hints off: no success although errors were found",
         [](ProcessingOptions& o) { o.hinweisListe = false; },
         fehlerUndHinweise,
         {{keys::MAX_FEHLER, "0"}},
         {}},
        {"hint list off, hints but no errors: success",
         [](ProcessingOptions& o) { o.hinweisListe = false; },
         [](ResultCollector& c) { c.addHinweis(hinweis()); },
         {},
         {"\t<Erfolg/>"}},
        {"hint limit 0, hints but no errors: success",
         keine,
         [](ResultCollector& c) { c.addHinweis(hinweis()); },
         {{keys::MAX_HINWEISE, "0"}},
         {"\t<Erfolg/>"}},
        {"limits 1 and 1 from the host",
         keine,
         fehlerUndHinweise,
         {{keys::MAX_FEHLER, "1"}, {keys::MAX_HINWEISE, "1"}},
         join({REGEL_FEHLER_XML, HINWEIS_XML})},
    };
    for (const DocumentCase& c : cases) {
        // All cases share one comparison, so the name is needed to tell which of them failed.
        SCOPED_TRACE(c.name);
        // A fresh host for each case keeps the limits of one case from reaching the next.
        kavo::oxa2::testing::StepTestHost host;
        // Has to happen before the document is written, since the writer learns the limits through
        // the host context.
        for (const auto& [key, value] : c.settings) host.settings().set(key, value);
        ProcessingOptions options;
        c.options(options);
        ResultCollector collector;
        c.fill(collector);
        // An empty body needs its own branch: joining it like the others would put CR LF between
        // the root's start and end tag, but the writer is expected to keep them on one line.
        const std::string expected =
            c.body.empty() ? lines({KOPF, WURZEL + ENDE}) : lines(join({{KOPF, WURZEL}, c.body, {ENDE}}));
        EXPECT_EQ(expected, writeResultDocument(host.hostContext(), options, collector));
    }
}

// 25 errors and 25 hints, told apart by their number.
ResultCollector fuenfundzwanzigJeArt() {
    ResultCollector collector;
    // 25 lies above the default limit of 20, so the default visibly cuts off five findings of each
    // kind.
    for (int i = 1; i <= 25; ++i) {
        // Errors get the numbers 1 to 25 and hints 101 to 125, so a finding in the wrong list
        // shows at once. The empty text means that no Text element is expected.
        collector.addFehler(Finding("T", "", "", "", "", "", "", std::to_string(i), ""));
        collector.addHinweis(Finding("T", "", "", "", "", "", "", std::to_string(100 + i), ""));
    }
    return collector;
}

// Expects the findings added first to be the ones kept: with 3 and 22 these are the errors 1 to 3,
// then the hints 101 to 122. Neither count may exceed 25, and at least one has to be above 0,
// because with 0 and 0 the root tags would stand on separate lines, unlike a real empty root.
std::string erwartetMitGrenzen(int fehler, int hinweise) {
    std::vector<std::string> teile = {KOPF, WURZEL};
    for (int i = 1; i <= fehler; ++i) {
        teile.insert(teile.end(), {"\t<FehlerRegelpruefung>", "\t\t<Nutzdatenticket>T</Nutzdatenticket>",
                                   "\t\t<FachlicheFehlerId>" + std::to_string(i) + "</FachlicheFehlerId>",
                                   "\t</FehlerRegelpruefung>"});
    }
    for (int i = 1; i <= hinweise; ++i) {
        teile.insert(teile.end(),
                     {"\t<Hinweis>", "\t\t<Nutzdatenticket>T</Nutzdatenticket>",
                      "\t\t<FachlicheHinweisId>" + std::to_string(100 + i) + "</FachlicheHinweisId>", "\t</Hinweis>"});
    }
    teile.push_back(ENDE);
    return lines(teile);
}

// A limit that is missing, negative or not a number counts as 20, each kind on its own, whereas 0
// is a real limit that suppresses the list. A limit above the number of findings writes them all.
TEST(ResultDocument, LimitsFromTheHostSettings) {
    struct {
        const char* name;
        const char* maxFehler;  // null: not set
        const char* maxHinweise;
        // False makes the host withhold its settings service although the values are set.
        bool settingsOffered;
        int fehler;
        int hinweise;
    } const cases[] = {
        {"no settings: 20 and 20", nullptr, nullptr, true, 20, 20},
        {"settings service switched off: 20 and 20", "3", "3", false, 20, 20},
        {"3 and 22", "3", "22", true, 3, 22},
        {"larger than the findings: all", "100", "30", true, 25, 25},
        {"negative values behave as 20", "-1", "-5", true, 20, 20},
        {"a value that is no number keeps 20", "viele", "2", true, 20, 2},
        {"0 errors and 4 hints", "0", "4", true, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        // Null leaves the key unset, which is a different case from setting an unusable value.
        if (c.maxFehler != nullptr) host.settings().set(keys::MAX_FEHLER, c.maxFehler);
        if (c.maxHinweise != nullptr) host.settings().set(keys::MAX_HINWEISE, c.maxHinweise);
        // In the switched-off case both limits are set to 3, so 20 findings in the document prove
        // that the values were not used.
        host.environment().setServiceOffered(kavo::plugin2::iface::FACTORY_SETTINGS, c.settingsOffered);
        ProcessingOptions options;
        EXPECT_EQ(erwartetMitGrenzen(c.fehler, c.hinweise),
                  writeResultDocument(host.hostContext(), options, fuenfundzwanzigJeArt()));
    }
}

TEST(ResultDocument, WithoutHostContextTheLimitsAre20) {
    kavo::oxa2::testing::StepTestHost host;
    // Would cut the errors to one if it were used. The writer gets a null context below, so 20
    // errors show that it falls back to the default instead of finding this host another way.
    host.settings().set(keys::MAX_FEHLER, "1");
    ProcessingOptions options;
    EXPECT_EQ(erwartetMitGrenzen(20, 20), writeResultDocument(nullptr, options, fuenfundzwanzigJeArt()));
}

// The number is stored as decimal text and the message comes from the host context. An unknown
// number such as 4711 still gives a finding, with a substitute text that names the number. An
// empty ticket is stored empty; the "-" appears only in the document.
TEST(ResultCollector, FindingByNumberTakesTheHostText) {
    kavo::oxa2::testing::StepTestHost host;
    ResultCollector collector;
    collector.addFehlerNachNummer("T9", 10421, host.context());
    collector.addFehlerNachNummer("", 4711, host.context());
    // Ends the test if the count is wrong, since getFehler throws for an index past the end.
    ASSERT_EQ(2u, collector.getFehlerAnzahl());
    EXPECT_EQ(Finding("T9", "", "", "", "", "", "", "10421", "Die Versionsnummer des Datensatzes fehlt."),
              collector.getFehler(0));
    EXPECT_EQ(Finding("", "", "", "", "", "", "", "4711", "Zu der Fehlernummer 4711 ist kein Text hinterlegt."),
              collector.getFehler(1));
    EXPECT_EQ(0u, collector.getHinweisAnzahl());
}

TEST(ResultCollector, IndexPastTheEndThrows) {
    ResultCollector collector;
    collector.addFehler(regelFehler());
    EXPECT_EQ(regelFehler(), collector.getFehler(0));
    // With one error, index 1 equals the count and is already out of range. For the empty hint
    // list this holds for index 0.
    EXPECT_THROW(collector.getFehler(1), std::out_of_range);
    EXPECT_THROW(collector.getHinweis(0), std::out_of_range);
}

}  // namespace

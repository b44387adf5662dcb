// kavo-host run as a program over the GewSt 2018 plug-in module: the sample
// declarations (clean in both forms and both data types, with one formal
// error, hostile or broken) give their result documents and exit statuses,
// and the other services answer through the host as the plug-in registered
// them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

// The paths come from macros that the build must define, or the file does not compile. These
// namespace-scope strings are initialised from top to bottom, so a constant may use only those
// above it: ERFOLG and fehlerDokument need DOCUMENT_START, FORMFEHLER needs both the function and
// that string.
const std::string HOST = KAVO_HOST_EXE;
const std::string PLUGIN = KAVO_GEWST_PLUGIN;
const std::string EXAMPLES = KAVO_EXAMPLES_DIR;
const std::string DATA = KAVO_TOOLS_TEST_DATA_DIR;
const std::string PDF_ENGINE = KAVO_PDF_ENGINE;

// The plug-in named explicitly: the default path next to the executable is
// covered by the sample run below.
HostRun runHost(std::vector<std::string> arguments) {
    // The option goes behind whatever the test passed, so file names stand before it on the
    // command line and the host has to accept options after them. The vector is taken by value, so
    // a caller's own list is not changed and can still be used for its trace.
    arguments.insert(arguments.end(), {"--plugin", PLUGIN});
    return runProgram(HOST, arguments);
}

// Outputs are compared byte for byte, so the line ends matter: lines inside a document end in CR
// LF, while the line of the closing root tag ends in a bare LF.
const std::string DOCUMENT_START =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<KavoBearbeiteVorgang xmlns=\"urn:kavoapi:KavoBearbeiteVorgang:1.0\">\r\n";
const std::string ERFOLG = DOCUMENT_START + "\t<Erfolg/>\r\n</KavoBearbeiteVorgang>\n";

// Builds the document of a run with findings. Each entry of zeilen becomes one line with two tabs
// in front and CR LF behind, so entries carry neither indentation nor line end. The text is taken
// over as it stands, without XML escaping.
std::string fehlerDokument(const std::vector<std::string>& zeilen) {
    std::string text = DOCUMENT_START + "\t<FehlerRegelpruefung>\r\n";
    for (const std::string& zeile : zeilen) text += "\t\t" + zeile + "\r\n";
    return text + "\t</FehlerRegelpruefung>\r\n</KavoBearbeiteVorgang>\n";
}

// The document keeps the placeholder $4002103/1.1$ in its text. In the list of findings below, the
// same message has the label of the field in that place, so the two texts must not be merged into
// one constant.
const std::string FORMFEHLER = fehlerDokument({
    "<Nutzdatenticket>GEWST2018-000042</Nutzdatenticket>",
    "<Feldidentifikator>4002103</Feldidentifikator>",
    "<Mehrfachzeilenindex>1</Mehrfachzeilenindex>",
    "<LfdNrVordruck>1</LfdNrVordruck>",
    "<RegelName>formalePruefung</RegelName>",
    "<FachlicheFehlerId>datumFormatFalsch</FachlicheFehlerId>",
    "<Text>Das Datum im Feld '$4002103/1.1$' ist nicht gültig. (Erforderliches Format: TT.MM.JJJJ).</Text>",
});

// The same finding as the report lists it after the document.
const std::string FORMFEHLER_LISTE =
    "Findings:\n"
    "  1. error datumFormatFalsch (rule formalePruefung)\n"
    "     GewSt1A #1, line 21: \"Die werbende Tätigkeit wurde begonnen am\" (field 4002103, row 1)\n"
    "     Das Datum im Feld 'Die werbende Tätigkeit wurde begonnen am' ist nicht gültig. (Erforderliches Format: "
    "TT.MM.JJJJ).\n";

// Goes with exit status 1: the data could be read and the check found errors. The refusals in
// XML_ABGELEHNT go with status 3.
const std::string FEHLER_GEFUNDEN = "Result code: 610001002 (Bei der Prüfung der Daten wurden Fehler gefunden.)\n";
// When reading fails, the same code appears twice, first on the read line and then as the result.
// No result document and no receiver line stand between them, because there is no declaration to
// check.
const std::string XML_ABGELEHNT =
    "Read as ZWS: 610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)\n"
    "Result code: 610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)\n";
const std::string DOCTYPE_ABGELEHNT =
    "[4] XML Reader: Zeile 2 (Spalte 18): Dokumenttyp-Deklarationen (DOCTYPE) sind nicht erlaubt\n";

// One run of the check command with everything it must produce. The file is held apart from the
// options because the expected heading is built from it.
struct CheckCase {
    std::string file;
    std::vector<std::string> options;
    std::string report;  // after the "==> FILE <==" line
    int exitStatus;
    // Compared for equality, so an empty string demands that the run writes nothing at all to the
    // error stream.
    std::string err;  // the plug-in's log lines from level 3 on
};

// The table is built on the first call and handed out by reference, so rows can be kept as
// references by a test. The order of the rows is part of the contract: another test picks rows 0,
// 4 and 7 by index, so new rows belong at the end.
const std::vector<CheckCase>& checkCases() {
    // clang-format off
    static const std::vector<CheckCase> cases = {
        {DATA + "/gewst2018_zws_sauber.xml", {}, "Read as ZWS: 0\n" + ERFOLG + "Receiver: L BY\nResult code: 0\n", 0,
         ""},
        {DATA + "/gewst2018_nds_sauber.xml", {}, "Read as NDS: 0\n" + ERFOLG + "Receiver: L BY\nResult code: 0\n", 0,
         ""},
        {DATA + "/gewst2018_zws_sauber.xml", {"--data-type", "GewStDueQPX_2018"},
         "Read as ZWS: 0\n" + ERFOLG + "Receiver: L OP\nResult code: 0\n", 0, ""},
        {DATA + "/gewst2018_nds_sauber.xml", {"--data-type", "GewStDueQPX_2018"},
         "Read as NDS: 0\n" + ERFOLG + "Receiver: L OP\nResult code: 0\n", 0, ""},
        {DATA + "/gewst2018_zws_formfehler.xml", {},
         "Read as ZWS: 0\n" + FORMFEHLER + FORMFEHLER_LISTE + "Receiver: L BY\n" + FEHLER_GEFUNDEN, 1, ""},
        {EXAMPLES + "/gewst2018_zws.xml", {}, "Read as ZWS: 0\n" + ERFOLG + "Receiver: L BY\nResult code: 0\n", 0, ""},
        {EXAMPLES + "/gewst2018_nds.xml", {}, "Read as NDS: 0\n" + ERFOLG + "Receiver: L BY\nResult code: 0\n", 0, ""},
        // An external entity that names a local file, and nested entity
        // expansion: the document type declaration alone refuses both.
        {DATA + "/gewst2018_zws_entity.xml", {}, XML_ABGELEHNT, 3, DOCTYPE_ABGELEHNT},
        {DATA + "/gewst2018_zws_expansion.xml", {}, XML_ABGELEHNT, 3, DOCTYPE_ABGELEHNT},
        {DATA + "/gewst2018_zws_abgebrochen.xml", {}, XML_ABGELEHNT, 3,
         "[4] XML Reader: Zeile 43 (Spalte 7) : input ended before all started tags were ended; last tag started "
         "is 'Jahressteuererklaerung'\n"},
        // An NDS reading of ZWS data fails at the first Feld outside a Vordruck.
        {DATA + "/gewst2018_zws_sauber.xml", {"--format", "nds"},
         "Read as NDS: 610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)\n"
         "Result code: 610301006 (Die Eingabedaten sind kein gültiges XML des Übertragungsformats.)\n",
         3,
         "[3] Zeile 36 (Spalte 82): Unbekanntes Element Feld in Jahressteuer wird ignoriert\n"
         "[4] XML Reader: Zeile 36 (Spalte 82): lfdNr in Feld  nicht numerisch\n"},
    };
    // clang-format on
    return cases;
}

TEST(KavoHostGewStTest, ChecksTheSampleDeclarations) {
    for (const CheckCase& c : checkCases()) {
        // Works on a copy, since the table is shared between tests and constant.
        std::vector<std::string> args = c.options;
        // The command goes to the front and the file to the back. The options {"--format", "nds"}
        // thus become: check --format nds FILE, to which runHost adds --plugin and the module.
        args.insert(args.begin(), "check");
        args.push_back(c.file);
        // All rows fail at the same source lines, so the trace with the arguments is what tells
        // which row it was.
        SCOPED_TRACE(testing::PrintToString(args));
        HostRun run = runHost(args);
        EXPECT_EQ(c.exitStatus, run.exitStatus);
        // The complete output is compared, so an extra line fails as surely as a lost one.
        EXPECT_EQ("==> " + c.file + " <==\n" + c.report, run.out);
        EXPECT_EQ(c.err, run.err);
    }
}

TEST(KavoHostGewStTest, ReportsEachOfSeveralFilesAndEndsWithTheWorstStatus) {
    // Rows 0, 4 and 7 are the clean sample, the one with a formal error and the one with an
    // external entity. All three have no options, which is why their reports also hold for a run
    // that names several files at once.
    const CheckCase& sauber = checkCases()[0];
    const CheckCase& formfehler = checkCases()[4];
    const CheckCase& feindlich = checkCases()[7];
    // Gives the output for one file. It already ends in a newline, so the "\n" added between two
    // blocks below yields one blank line; none follows the last block.
    auto block = [](const CheckCase& c) { return "==> " + c.file + " <==\n" + c.report; };

    // The clean file is named again after the faulty one: statuses 0, 1, 0 must end as 1. This
    // shows that an error does not stop the run and that a later success does not reset the
    // status.
    HostRun errors = runHost({"check", sauber.file, formfehler.file, sauber.file});
    EXPECT_EQ(1, errors.exitStatus) << errors.err;
    EXPECT_EQ(block(sauber) + "\n" + block(formfehler) + "\n" + block(sauber), errors.out);

    // Here the worst file comes first, statuses 3 then 1. A host that returned the status of the
    // last file would give 1 and fail.
    HostRun failure = runHost({"check", feindlich.file, formfehler.file});
    EXPECT_EQ(3, failure.exitStatus);
    EXPECT_EQ(block(feindlich) + "\n" + block(formfehler), failure.out);
}

// A test date is accepted only together with --test-case, and the result is the same whether it
// comes from the option or from a settings file. The last case is marked as a test but has 4
// digits where the accepted value has 10, and gets a different code. In the refused cases the read
// line still shows 0, so the date is judged after the file was read, and no result document is
// printed.
TEST(KavoHostGewStTest, TheTestDateSettingReachesThePlugin) {
    const std::string file = DATA + "/gewst2018_zws_sauber.xml";
    const std::string clean = "Read as ZWS: 0\n" + ERFOLG + "Receiver: L BY\nResult code: 0\n";
    // clang-format off
    struct Case {
        std::vector<std::string> options;
        std::string report;
        int exitStatus;
    } cases[] = {
        {{"--test-case", "--test-date", "2019031512"}, clean, 0},
        {{"--test-case", "--settings", DATA + "/testdatum.settings"}, clean, 0},
        {{"--test-date", "2019031512"},
         "Read as ZWS: 0\nResult code: 610001019 (Ein Test-Datum in den Einstellungen ist nur für Testfälle "
         "zulässig.)\n",
         3},
        {{"--settings", DATA + "/testdatum.settings"},
         "Read as ZWS: 0\nResult code: 610001019 (Ein Test-Datum in den Einstellungen ist nur für Testfälle "
         "zulässig.)\n",
         3},
        {{"--test-case", "--test-date", "2019"},
         "Read as ZWS: 0\nResult code: 610001861 (Das Test-Datum in den Einstellungen ist ungültig.)\n", 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The same order as in the table test: command, options, file.
        std::vector<std::string> args = c.options;
        args.insert(args.begin(), "check");
        args.push_back(file);
        SCOPED_TRACE(testing::PrintToString(args));
        HostRun run = runHost(args);
        EXPECT_EQ(c.exitStatus, run.exitStatus) << run.err;
        EXPECT_EQ("==> " + file + " <==\n" + c.report, run.out);
    }
}

TEST(KavoHostGewStTest, ServicesShowsTheEightRegistrationsAndTheProcessingInformation) {
    // These lines follow registrations 1 to 3. The eighth, also for GewSt_2018, is written out in
    // full below because it has a Druckvorlage-Information line between Datenart and
    // Label-Information.
    const std::string gewst =
        "       Datenart = 20\n"
        "       Label-Information = 2.4\n"
        "       OXA Runtime-Version = 37_0\n"
        "       Veranlagungszeitraum = 2018\n";
    // Used for registrations 4 to 7. Only the Datenart value differs from the block above.
    const std::string qpx =
        "       Datenart = GewStDueQPX\n"
        "       Label-Information = 2.4\n"
        "       OXA Runtime-Version = 37_0\n"
        "       Veranlagungszeitraum = 2018\n";
    HostRun run = runHost({"services"});
    EXPECT_EQ(0, run.exitStatus) << run.err;
    // The whole listing is one comparison, so the numbering pins the order of the registrations:
    // the data processing service of GewStDueQPX_2018 stands before the one of GewSt_2018. The
    // path in the first line is expected exactly as it was passed in. In the processing
    // information, printing is allowed for GewSt_2018 and not for GewStDueQPX_2018.
    EXPECT_EQ(
        "Plug-in module: " + PLUGIN +
            "\n"
            "Versions: product \"32, 1, 6, 0\", file \"2020, 5, 24, 0\", host interface \"32.0.0.0\"\n"
            "Plug-in types: 2\n"
            "Registered services:\n"
            "  1. select list (type 1) for GewSt_2018: kavo_plugin_get_selectlistservice_gewst\n" +
            gewst +
            "  2. processing information (type 4) for GewSt_2018: "
            "kavo_plugin_get_processinginformation_service_gewst\n" +
            gewst + "  3. schema resolver (type 7) for GewSt_2018: kavo_plugin_get_schema_resolver_service_gewst\n" +
            gewst + "  4. select list (type 1) for GewStDueQPX_2018: kavo_plugin_get_selectlistservice_gewst\n" + qpx +
            "  5. processing information (type 4) for GewStDueQPX_2018: "
            "kavo_plugin_get_processinginformation_service_gewstdueqpx\n" +
            qpx +
            "  6. schema resolver (type 7) for GewStDueQPX_2018: kavo_plugin_get_schema_resolver_service_gewst\n" +
            qpx +
            "  7. data processing (type 2) for GewStDueQPX_2018: "
            "kavo_plugin_get_dataprocessing_service_gewstdueqpx\n" +
            qpx +
            "  8. data processing (type 2) for GewSt_2018: kavo_plugin_get_dataprocessing_service_gewst\n"
            "       Datenart = 20\n"
            "       Druckvorlage-Information = 2018_20.xml*2.4\n"
            "       Label-Information = 2.4\n"
            "       OXA Runtime-Version = 37_0\n"
            "       Veranlagungszeitraum = 2018\n"
            "Processing information of GewSt_2018:\n"
            "  verfahren = TamrinErklaerung\n"
            "  datenArt = GewSt\n"
            "  allowNonAuthenticatedTransmission = false\n"
            "  allowAuthenticatedTransmission = true\n"
            "  allowPrinting = true\n"
            "  allowFirstPagePrinting = false\n"
            "  forcePrintForSendNoSig = true\n"
            "  transformNutzdaten = true\n"
            "  allowTransportSchluessel = false\n"
            "  isBetaVersion = false\n"
            "Processing information of GewStDueQPX_2018:\n"
            "  verfahren = TamrinDatenuebernahmeQPX\n"
            "  datenArt = GewStDueQPX\n"
            "  allowNonAuthenticatedTransmission = false\n"
            "  allowAuthenticatedTransmission = true\n"
            "  allowPrinting = false\n"
            "  allowFirstPagePrinting = false\n"
            "  forcePrintForSendNoSig = false\n"
            "  transformNutzdaten = true\n"
            "  allowTransportSchluessel = false\n"
            "  isBetaVersion = false\n",
        run.out);
}

TEST(KavoHostGewStTest, ConvertGivesTheSameNdsForBothForms) {
    ScratchDir scratch;
    // With an output directory each input gets its own file there, named after the input with .xml
    // replaced by .nds.xml.
    HostRun zws = runHost({"convert", "--output-dir", scratch.path(), DATA + "/gewst2018_zws_sauber.xml",
                           DATA + "/gewst2018_nds_sauber.xml"});
    EXPECT_EQ(0, zws.exitStatus) << zws.err;
    const std::string ausZws = readWholeFile(scratch.file("gewst2018_zws_sauber.nds.xml"));
    const std::string ausNds = readWholeFile(scratch.file("gewst2018_nds_sauber.nds.xml"));
    // Two empty texts would be equal too, so the next two checks also require the start of an NDS
    // document and a Vordruck in it.
    EXPECT_EQ(ausZws, ausNds);
    // Comparing the position with 0 means that the text begins with this block, so no XML
    // declaration may stand in front of it.
    EXPECT_EQ(0u, ausZws.find("<Nutzdatenblock>\r\n\t<NutzdatenHeader version=\"11\">\r\n")) << ausZws;
    EXPECT_NE(std::string::npos, ausZws.find("<Vordruck")) << ausZws;

    // Printed, the same text stands between the read line and the result code.
    HostRun printed = runHost({"convert", DATA + "/gewst2018_zws_sauber.xml"});
    EXPECT_EQ(0, printed.exitStatus) << printed.err;
    // The content of the file written above serves as the expected text here. The printed form has
    // one more newline behind it, which puts the result code on its own line.
    EXPECT_EQ("==> " + DATA + "/gewst2018_zws_sauber.xml <==\nRead as ZWS: 0\n" + ausZws + "\nResult code: 0\n",
              printed.out);

    // A refused input gives the two refusal lines and no NDS text, with the same status as in a
    // check.
    HostRun refused = runHost({"convert", DATA + "/gewst2018_zws_entity.xml"});
    EXPECT_EQ(3, refused.exitStatus);
    EXPECT_EQ("==> " + DATA + "/gewst2018_zws_entity.xml <==\n" + XML_ABGELEHNT, refused.out);
}

// The written NDS goes onward to the receiver as version "1": checked again
// as an incoming declaration it gets 10432, and the help says so.
TEST(KavoHostGewStTest, AConvertedFileCheckedAgainGetsTheVersionErrorTheHelpNames) {
    ScratchDir scratch;
    const std::string nds = scratch.file("wieder.xml");
    // Stops the test on failure, since the second run has nothing to read without this file.
    ASSERT_EQ(0, runHost({"convert", "-o", nds, DATA + "/gewst2018_zws_sauber.xml"}).exitStatus);
    HostRun again = runHost({"check", nds});
    EXPECT_EQ(1, again.exitStatus) << again.err;
    const std::size_t fehler = again.out.find("<FehlerRegelpruefung>");
    ASSERT_NE(std::string::npos, fehler) << again.out;
    // The search starts at the opening tag found before, so the id has to come after it and not
    // from some earlier text.
    EXPECT_NE(std::string::npos, again.out.find("<FachlicheFehlerId>10432</FachlicheFehlerId>", fehler)) << again.out;
    // First and last occurrence at the same position means exactly one finding. The closing tag
    // does not count, as its slash keeps it from matching.
    EXPECT_EQ(fehler, again.out.rfind("<FehlerRegelpruefung>")) << again.out;

    HostRun help = runHost({"help", "convert"});
    EXPECT_NE(std::string::npos, help.out.find("version \"1\"")) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("10432")) << help.out;
}

TEST(KavoHostGewStTest, SelectListsOfOneFieldOfAllFieldsAndOfAnUnknownField) {
    // Only the head and the tail of the document are compared, from the first entry to the last;
    // the entries between them are left open.
    const std::string start =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<KavoGetAuswahlListen xmlns=\"urn:kavoapi:1.0/KavoGetAuswahlListen\">\r\n"
        "\t<AuswahlListe>\r\n"
        "\t\t<Feldkennung>4000406</Feldkennung>\r\n"
        "\t\t<ListenElement>Ägypten</ListenElement>\r\n";
    const std::string end =
        "\t\t<ListenElement>Zypern</ListenElement>\r\n"
        "\t</AuswahlListe>\r\n"
        "</KavoGetAuswahlListen>\n"
        "Result code: 0\n";
    HostRun one = runHost({"selectlist", "4000406"});
    EXPECT_EQ(0, one.exitStatus) << one.err;
    const std::string header = "==> field 4000406 <==\n";
    // Has to stop the test: with a shorter output the subtraction below would wrap around to a
    // huge position and substr would throw. The sum also keeps head and tail from overlapping.
    ASSERT_GE(one.out.size(), header.size() + start.size() + end.size());
    EXPECT_EQ(header + start, one.out.substr(0, header.size() + start.size()));
    EXPECT_EQ(end, one.out.substr(one.out.size() - end.size()));

    HostRun all = runHost({"selectlist", "--data-type", "GewStDueQPX_2018"});
    EXPECT_EQ(0, all.exitStatus) << all.err;
    const std::string::size_type first = all.out.find("<Feldkennung>4000406</Feldkennung>");
    const std::string::size_type second = all.out.find("<Feldkennung>4050503</Feldkennung>");
    EXPECT_EQ(0u, all.out.find("==> all fields <==\n<?xml"));
    EXPECT_NE(std::string::npos, first);
    EXPECT_LT(first, second);
    // Needed beside the order check: npos is the largest value of its type, so a field that was
    // not found would still count as coming after the first.
    EXPECT_NE(std::string::npos, second);

    // The first field has a list, the second none, the third is unknown.
    HostRun mixed = runHost({"selectlist", "4000406", "4000101", "9999999"});
    EXPECT_EQ(3, mixed.exitStatus);
    // The first block is the output of the single query, reused. A field without a list and an
    // unknown field get the same code, so the caller cannot tell them apart, and the status is 3
    // although the first query succeeded.
    EXPECT_EQ(one.out +
                  "\n==> field 4000101 <==\nResult code: 610001008 (Zu der Anfrage liegen keine Daten vor.)\n"
                  "\n==> field 9999999 <==\nResult code: 610001008 (Zu der Anfrage liegen keine Daten vor.)\n",
              mixed.out);
}

TEST(KavoHostGewStTest, SchemaWritesTheInflatedFiles) {
    ScratchDir scratch;
    // Calls the program directly because runHost cannot pass the scratch directory. No output
    // option is given, and the files are then looked up in that directory under the relative names
    // the host reports.
    HostRun root = runProgram(HOST, {"schema", "--plugin", PLUGIN}, scratch.path());
    EXPECT_EQ(0, root.exitStatus) << root.err;
    // The root schema with what it includes: the plug-in's content schema
    // beside it and the host's base schemas in ../basis/.
    const std::string rootFile = readWholeFile(scratch.file("GewSt_2018/tamrin11_zws_000002_extern.xsd"));
    // Takes the size from the file on disk, so the reported byte counts are checked against what
    // was written and the test need not change when a schema grows.
    const auto size = [&](const std::string& name) { return std::to_string(readWholeFile(scratch.file(name)).size()); };
    // Schema names are relative to the root schema, which lies in GewSt_2018/. So
    // ../basis/tamrin11_transferheader.xsd is written to basis/tamrin11_transferheader.xsd, and
    // the include in the root file still resolves.
    EXPECT_EQ(
        "Schema version: 000002\n"
        "Root schema: ./tamrin11_zws_000002_extern.xsd\n"
        "Schema file tamrin11_zws_000002_extern.xsd: written to GewSt_2018/tamrin11_zws_000002_extern.xsd (" +
            std::to_string(rootFile.size()) +
            " bytes)\n"
            "Schema file ../basis/tamrin11_transferheader.xsd: written to basis/tamrin11_transferheader.xsd (" +
            size("basis/tamrin11_transferheader.xsd") +
            " bytes)\n"
            "Schema file ../basis/tamrin11_nutzdatenheader.xsd: written to basis/tamrin11_nutzdatenheader.xsd (" +
            size("basis/tamrin11_nutzdatenheader.xsd") +
            " bytes)\n"
            "Schema file zws_000002_11.xsd: written to GewSt_2018/zws_000002_11.xsd (" +
            size("GewSt_2018/zws_000002_11.xsd") + " bytes)\n",
        root.out);
    EXPECT_EQ(0u, rootFile.find("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_NE(std::string::npos, rootFile.find("\"../basis/tamrin11_transferheader.xsd\"")) << rootFile;
    // The set compiles as it was written, and the samples are valid against it.
    for (const char* sample : {"/gewst2018_zws.xml", "/gewst2018_zws_fehlerhaft.xml", "/gewst2018_zws_signiert.xml"}) {
        SCOPED_TRACE(sample);
        // An independent validator loads the set from the scratch directory, so it must find each
        // include through the written layout; it has to be installed at this path. The faulty
        // sample is valid as well: its errors are found by the rules of the check and not by the
        // schema.
        const HostRun lint = runProgram(
            "/usr/bin/xmllint",
            {"--noout", "--schema", scratch.file("GewSt_2018/tamrin11_zws_000002_extern.xsd"), EXAMPLES + sample});
        EXPECT_EQ(0, lint.exitStatus) << lint.err;
    }

    const std::string target = scratch.file("inhalt.xsd");
    // Asking for one file by name writes only that file, to the path given with -o, and the report
    // has no root schema line.
    HostRun named = runHost({"schema", "zws_000002_11.xsd", "-o", target});
    EXPECT_EQ(0, named.exitStatus) << named.err;
    const std::string content = readWholeFile(target);
    EXPECT_EQ("Schema version: 000002\nSchema file zws_000002_11.xsd: written to " + target + " (" +
                  std::to_string(content.size()) + " bytes)\n",
              named.out);
    EXPECT_NE(std::string::npos, content.find("Jahressteuererklaerung")) << content;

    // Names are matched with case, so the upper-case spelling of an existing file is unknown. In
    // both cases the version line is still printed before the reason, and the status is 3.
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } failures[] = {
        {{"schema", "ZWS_000002_11.XSD", "--output-dir", scratch.path()},
         "Schema version: 000002\nNo schema file ZWS_000002_11.XSD\n"},
        {{"schema", "--schema-version", "10"},
         "Schema version: 000002\nNo root schema for the configured schema version\n"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        HostRun run = runHost(c.args);
        EXPECT_EQ(3, run.exitStatus);
        EXPECT_EQ(c.out, run.out);
    }
}

TEST(KavoHostGewStTest, PrintsTheSampleAsPdfAfterItsCheck) {
    ScratchDir scratch;
    const std::string target = scratch.file("erkl.pdf");
    HostRun run = runHost({"print", "-o", target, "--preview", EXAMPLES + "/gewst2018_zws.xml"});
    EXPECT_EQ(0, run.exitStatus) << run.err;
    // A print shows the outcome of its check as a bare code, without the result document and the
    // receiver line of the check command.
    EXPECT_EQ("==> " + EXAMPLES + "/gewst2018_zws.xml <==\nRead as ZWS: 0\nCheck: 0\nWritten: " + target +
                  "\nResult code: 0\n",
              run.out);
    // A PDF file begins with this mark, so position 0 tells that a PDF was written and not some
    // other text.
    EXPECT_EQ(0u, readWholeFile(target).find("%PDF-"));

    // A declaration with errors is not printed.
    const std::string fehlerhaft = scratch.file("fehler.pdf");
    HostRun refused = runHost({"print", "-o", fehlerhaft, DATA + "/gewst2018_zws_formfehler.xml"});
    // The status is the one a check of this file gives, not the 3 of a failed run.
    EXPECT_EQ(1, refused.exitStatus);
    EXPECT_NE(std::string::npos, refused.out.find("Check: 610001002")) << refused.out;
    EXPECT_EQ(std::string::npos, refused.out.find("Written:"));
}

// Only a print opens the PDF engine's module and with it the libraries the
// engine draws with; a check maps none of them.
TEST(KavoHostGewStTest, OnlyAPrintLoadsThePdfEngine) {
    ScratchDir scratch;
    RunOptions traced;
    // Makes the dynamic loader write its library searches to the error stream. That stream is
    // therefore full of trace text here, and the status checks below show the normal output
    // instead.
    traced.environment = {"LD_DEBUG=libs"};
    const std::string sample = EXAMPLES + "/gewst2018_zws.xml";
    const std::string engine = std::filesystem::path(PDF_ENGINE).filename().string();
    // The names end at .so, so a find also matches a versioned name such as libcairo.so.2.
    const std::vector<std::string> printLibraries = {
        engine,           "libcairo.so",   "libpango-1.0.so", "libpangocairo-1.0.so", "libfontconfig.so",
        "libfreetype.so", "libharfbuzz.so"};

    const HostRun checked = runProgram(HOST, {"check", sample}, traced);
    EXPECT_EQ(0, checked.exitStatus) << checked.out;
    // These two libraries must appear in the trace. Without that proof, an empty trace would
    // satisfy the loop below, which only looks for absent names.
    EXPECT_NE(std::string::npos, checked.err.find("libkavoplugin_gewst2018.so")) << checked.err;
    EXPECT_NE(std::string::npos, checked.err.find("libkavoprint2.so")) << checked.err;
    for (const std::string& library : printLibraries)
        EXPECT_EQ(std::string::npos, checked.err.find(library)) << library;

    const HostRun printed = runProgram(HOST, {"print", "-o", scratch.file("erkl.pdf"), sample}, traced);
    EXPECT_EQ(0, printed.exitStatus) << printed.out;
    // Also guards the first half of the test: a misspelt name would be absent from the check as
    // well, but it fails here.
    for (const std::string& library : printLibraries)
        EXPECT_NE(std::string::npos, printed.err.find(library)) << library;
}

// A kavo-host whose PDF engine module is missing, cut short or without its
// entry still checks, but refuses to print before it reads a declaration,
// saying why, with exit status 3.
TEST(KavoHostGewStTest, WithoutAUsablePdfEngineAPrintFailsAndSaysWhy) {
    ScratchDir scratch;
    namespace fs = std::filesystem;
    // The copied host in bin/ is expected to look for its engine in host/print2/ beside that
    // directory; the error texts below name this very path. Copying the program lets the module be
    // broken without touching the built one.
    fs::create_directories(scratch.file("bin"));
    fs::create_directories(scratch.file("host/print2"));
    const std::string host = scratch.file("bin/kavo-host");
    fs::copy_file(HOST, host);
    const std::string module = scratch.file("host/print2/" + fs::path(PDF_ENGINE).filename().string());
    const std::string sample = EXAMPLES + "/gewst2018_zws.xml";
    const std::string target = scratch.file("erkl.pdf");

    // The module directory is still empty here, so this shows that a check works without the
    // engine. The plug-in is named because none was copied next to this host.
    const HostRun checked = runProgram(host, {"check", sample, "--plugin", PLUGIN});
    EXPECT_EQ(0, checked.exitStatus) << checked.err;

    // Read once as the source for the shortened module: its first half is a file that exists but
    // is not a complete library.
    const std::string wholeModule = readWholeFile(PDF_ENGINE);
    const struct {
        const char* what;
        std::string content;  // of the module's file; none when empty
        std::string why;
    } cases[] = {
        {"no module", "", module + ": cannot open shared object file"},
        {"a module cut short", wholeModule.substr(0, wholeModule.size() / 2), module + ": unvollstaendig"},
        {"a module without the entry", readWholeFile(KAVO_PRINT_FRAMEWORK),
         module + ": undefined symbol: kavo_print2_create_pdf_engine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts without the file of the round before. In the first round there is
        // nothing to remove, which remove reports by its return value and not as an error.
        fs::remove(module);
        if (!c.content.empty()) writeWholeFile(module, c.content);
        const HostRun printed = runProgram(host, {"print", "-o", target, sample, "--plugin", PLUGIN});
        EXPECT_EQ(3, printed.exitStatus);
        // Not even the heading line of the file is printed, which shows that the engine is tried
        // before the declaration.
        EXPECT_EQ("", printed.out);
        // Only the beginning of the message is compared, so the loader's or the host's further
        // wording may follow the reason.
        EXPECT_EQ(0u, printed.err.find("kavo-host: the PDF engine cannot be loaded: " + c.why)) << printed.err;
        // The target name is the same in all rounds, so a file left by one of them would show in
        // the following ones too.
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST(KavoHostGewStTest, FindsThePluginNextToItselfByDefault) {
    // Uses runProgram because runHost would add the plug-in option, and the default path would
    // then go untested.
    HostRun run = runProgram(HOST, {"check", EXAMPLES + "/gewst2018_zws.xml"});
    EXPECT_EQ(0, run.exitStatus) << run.err;
    EXPECT_EQ(
        "==> " + EXAMPLES + "/gewst2018_zws.xml <==\nRead as ZWS: 0\n" + ERFOLG + "Receiver: L BY\nResult code: 0\n",
        run.out);
}

}  // namespace

// Stands outside the unnamed namespace but can use HOST and EXAMPLES, as their names stay visible
// in this source file. The plug-in is found by default here too.
TEST(KavoHostGewStTest, TheFaultyExampleShowsItsFindingsAndExitsWithErrors) {
    HostRun run = runProgram(HOST, {"check", EXAMPLES + "/gewst2018_zws_fehlerhaft.xml"});
    EXPECT_EQ(1, run.exitStatus) << run.err;
    // The list has three parts: two findings and the result line. They are searched one by one, so
    // the example may have further findings, but within a finding the lines, their order and their
    // line ends are fixed.
    for (const char* teil :
         {"\t\t<Feldidentifikator>4001501</Feldidentifikator>\r\n\t\t<Mehrfachzeilenindex>1</Mehrfachzeilenindex>\r\n"
          "\t\t<LfdNrVordruck>1</LfdNrVordruck>\r\n"
          "\t\t<RegelName>/GewSt1A/Allgemeine_Angaben/GewSt_2018_40037</RegelName>\r\n"
          "\t\t<FachlicheFehlerId>40037</FachlicheFehlerId>\r\n",
          "\t\t<Feldidentifikator>4003504</Feldidentifikator>\r\n\t\t<Mehrfachzeilenindex>1</Mehrfachzeilenindex>\r\n"
          "\t\t<LfdNrVordruck>1</LfdNrVordruck>\r\n"
          "\t\t<RegelName>/GewSt1A/Gewinn_aus_Gewerbebetrieb/GewSt_2017_40351</RegelName>\r\n"
          "\t\t<FachlicheFehlerId>40351</FachlicheFehlerId>\r\n",
          "Result code: 610001002 (Bei der Prüfung der Daten wurden Fehler gefunden.)\n"}) {
        EXPECT_NE(std::string::npos, run.out.find(teil)) << teil << "\n" << run.out;
    }
    // A document with findings must not carry the success element as well.
    EXPECT_EQ(std::string::npos, run.out.find("<Erfolg/>"));
}

/*
 * Exercises the checks made on a request before processing: number of blocks, repeated tickets,
 * tickets fit for file names, and whether the PDF targets can be written. The first checks run on
 * requests built from a list of tickets, with result code and log compared. The print check works
 * on real files in a temporary directory that is created and removed for each test. There a
 * recording name function shows for which blocks a name was asked, and the directory content shows
 * what the check left behind.
 */
#include "kavooxa2/RequestChecks.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "StepTestHost.h"
#include "kavoapi/HostFactory.h"
#include "kavooxa2/OXANutzdatenListe.h"
#include "standin/ProcessingObjects.h"

namespace {

namespace iface = kavo::plugin2::iface;
using kavo::oxa2::ResultCollector;
using kavo::plugin2::standin::LogLine;
using kavo::plugin2::standin::ProcessingRequest;

// The checks share this text, so a missing list and a foreign one look the same in the log.
const std::string FALSCHES_FORMAT = "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor";

// Stands for a data list of an unexpected class, which the checks have to refuse.
class OtherNutzdaten : public iface::INutzdaten {
public:
    void dump() const override {}
};

// null: no data list; otherwise one block per ticket.
void setTickets(ProcessingRequest& request, const std::vector<std::string>* tickets) {
    // Leaves the request without a list, which is not the same as an empty one: the checks answer
    // 610001017 here and 610001032 for a list without blocks.
    if (tickets == nullptr) return;
    auto* liste = new kavo::oxa2::OXANutzdatenListe();
    for (const std::string& ticket : *tickets) {
        auto block = boost::make_shared<kavo::oxa2::OXADaten>("GewSt");
        block->setNutzdatenTicket(ticket);
        liste->add(block);
    }
    request.setNutzdaten(liste);
}

// tickets is the input, while tickets_ is the code expected from the ticket check.
struct CountCase {
    const char* name;
    bool mitListe;
    std::vector<std::string> tickets;
    int noSammeldaten;
    std::vector<LogLine> noSammeldatenLog;
    int tickets_;
    std::vector<LogLine> ticketsLog;
};

// Both checks run on the same request. Two or more blocks give 610301110 in the first, whatever
// their tickets are. The second compares tickets exactly, so case and blanks matter, and two empty
// tickets count as a repeat. For a, b, b, a it stops at b, the first ticket seen twice, and does
// not mention a.
TEST(RequestChecks, BlockCountAndDuplicateTickets) {
    const LogLine keine = {4, "Interner Fehler: Es liegen keine Nutzdaten vor"};
    const LogLine sammel = {
        4, "Mehr als ein Nutzdatenblock gefunden. Sammeldaten sind bei dieser Datenart nicht erlaubt."};
    const LogLine beginn = {1, "NutzdatenTickets-Checks"};
    // clang-format off
    const std::vector<CountCase> cases = {
        {"no data list", false, {}, 610001017, {{4, FALSCHES_FORMAT}}, 610001017, {{4, FALSCHES_FORMAT}}},
        {"no block", true, {}, 610001032, {keine}, 610001032, {keine}},
        {"one block", true, {"T1"}, 0, {}, 0, {beginn}},
        {"two identical blocks", true, {"T1", "T1"}, 610301110, {sammel}, 610001865,
         {beginn, {4, "Nutzdatenticket T1 kommt mehrfach vor"}}},
        {"tickets differing in case only", true, {"abc", "ABC"}, 610301110, {sammel}, 0, {beginn}},
        {"two empty tickets", true, {"", ""}, 610301110, {sammel}, 610001865,
         {beginn, {4, "Nutzdatenticket  kommt mehrfach vor"}}},
        {"blanks are not trimmed", true, {"T1", " T1"}, 610301110, {sammel}, 0, {beginn}},
        {"stops at the first repeat", true, {"a", "b", "b", "a"}, 610301110, {sammel}, 610001865,
         {beginn, {4, "Nutzdatenticket b kommt mehrfach vor"}}},
    };
    // clang-format on
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        kavo::oxa2::testing::StepTestHost host;
        ProcessingRequest request;
        setTickets(request, c.mitListe ? &c.tickets : nullptr);
        ResultCollector collector;
        EXPECT_EQ(c.noSammeldaten,
                  kavo::oxa2::createNoSammeldatenAllowed()->process(request, host.context(), collector));
        EXPECT_EQ(c.noSammeldatenLog, host.log());
        // Cleared in between, so that the lines of the second check can be compared on their own.
        host.clearLog();
        EXPECT_EQ(c.tickets_, kavo::oxa2::createCheckNutzdatenTickets()->process(request, host.context(), collector));
        EXPECT_EQ(c.ticketsLog, host.log());
        // These failures are told through the code and the log, not as findings in the collector.
        EXPECT_EQ(0u, collector.getFehlerAnzahl());
    }
}

TEST(RequestChecks, AForeignDataListIsAnInconsistentState) {
    kavo::oxa2::testing::StepTestHost host;
    ProcessingRequest request;
    request.setNutzdaten(new OtherNutzdaten());
    // Without this the print check would return 0 before looking at the list.
    request.options().druck = true;
    ResultCollector collector;
    EXPECT_EQ(610001017, kavo::oxa2::createNoSammeldatenAllowed()->process(request, host.context(), collector));
    EXPECT_EQ(610001017, kavo::oxa2::createCheckNutzdatenTickets()->process(request, host.context(), collector));
    // The name function may be null here because the check fails on the list before it needs a
    // name.
    EXPECT_EQ(610001017, kavo::oxa2::createCheckPrintWriteAccess(nullptr)->process(request, host.context(), collector));
    EXPECT_EQ(std::vector<LogLine>(3, LogLine{4, FALSCHES_FORMAT}), host.log());
}

TEST(RequestChecks, TicketsUsableInFileNames) {
    // Letters, digits, dot, hyphen and underscore are accepted, as long as the ticket is not empty
    // and does not begin with a dot; "a..b" is therefore fine. The ticket with the zero byte needs
    // an explicit length of 3, as the string would otherwise end after "a".
    struct {
        std::string ticket;
        bool usable;
    } const cases[] = {
        {"T1", true},    {"abc-DEF_09.x", true}, {"a..b", true},     {"", false},
        {".", false},    {"..", false},          {".hidden", false}, {"../x", false},
        {"a/b", false},  {"a\\b", false},        {"a b", false},     {std::string("a\0b", 3), false},
        {"a\tb", false}, {"a\nb", false},        {"ä", false},       {"%t", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticket);
        EXPECT_EQ(c.usable, kavo::oxa2::isTicketUsableInFileName(c.ticket));
    }
}

// Gives each test a fresh directory and a recording name function, and run() carries out the check
// with them.
class CheckPrintWriteAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this buffer, so it has to be an array that can be
        // changed, not a pointer to a literal.
        char muster[] = "/tmp/kavo_pdfcheck_XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(muster));
        dir = muster;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Stands in for the print support's name building: with several blocks
    // "%t" becomes the ticket.
    kavo::oxa2::PdfFileNameFunction namen() {
        // The function captures the fixture and must not be used after it is gone.
        return
            [this](iface::IPluginContext* context, const std::string& pfad, const std::string& ticket, bool mehrere) {
                // Entries read "T1+" with several blocks and "T1-" with one. A question mark is
                // added if the context passed in is not the host's, which would break the
                // comparisons.
                aufrufe.push_back(ticket + (mehrere ? "+" : "-") + (context == host.hostContext() ? "" : "?"));
                std::string name = pfad;
                if (mehrere) {
                    const std::size_t pos = name.find("%t");
                    // Replaces the first "%t" only, which is enough for the paths used here.
                    if (pos != std::string::npos) name.replace(pos, 2, ticket);
                }
                return name;
            };
    }

    int run(const std::vector<std::string>& tickets, const std::string& pfad, bool druck = true) {
        ProcessingRequest request;
        setTickets(request, &tickets);
        request.options().druck = druck;
        request.options().pdfDateiname = pfad;
        ResultCollector collector;
        const int rc = kavo::oxa2::createCheckPrintWriteAccess(namen())->process(request, host.context(), collector);
        EXPECT_EQ(0u, collector.getFehlerAnzahl());
        // Checked in the helper, so the file system object has to be released in failing runs too.
        EXPECT_EQ(0, host.environment().liveObjects(iface::FACTORY_FILE_SYSTEM_OBJECT));
        return rc;
    }

    // The temporary stream is closed at the end of the statement, so the content is on file before
    // the check runs. An existing file is overwritten.
    static void schreibe(const std::string& pfad, const std::string& inhalt) { std::ofstream(pfad) << inhalt; }
    static std::string lies(const std::string& pfad) {
        std::ifstream in(pfad);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The order of directory entries is not defined, so comparing more than one name would need
    // sorting first.
    std::vector<std::string> dateien() const {
        std::vector<std::string> namen;
        for (const auto& eintrag : std::filesystem::directory_iterator(dir)) {
            namen.push_back(eintrag.path().filename().string());
        }
        return namen;
    }

    kavo::oxa2::testing::StepTestHost host;
    std::string dir;
    std::vector<std::string> aufrufe;
};

// The request has no data list, which would be an error with print switched on. The result 0 shows
// that the switch is looked at first.
TEST_F(CheckPrintWriteAccessTest, WithoutPrintNothingIsLookedAt) {
    ProcessingRequest request;  // no data list at all
    ResultCollector collector;
    EXPECT_EQ(0, kavo::oxa2::createCheckPrintWriteAccess(namen())->process(request, host.context(), collector));
    EXPECT_TRUE(host.log().empty());
    EXPECT_TRUE(aufrufe.empty());
}

// The check tries the target by creating it. Afterwards the directory has to be empty again, or a
// failed print would leave an empty PDF behind.
TEST_F(CheckPrintWriteAccessTest, ANewTargetIsCreatedAndRemovedAgain) {
    EXPECT_EQ(0, run({"T1"}, dir + "/erkl.pdf"));
    EXPECT_EQ(std::vector<std::string>{"T1-"}, aufrufe);
    EXPECT_TRUE(dateien().empty());
    EXPECT_TRUE(host.log().empty());
}

TEST_F(CheckPrintWriteAccessTest, AnExistingWritableTargetIsKeptUnchanged) {
    schreibe(dir + "/erkl.pdf", "alt");
    EXPECT_EQ(0, run({"T1"}, dir + "/erkl.pdf"));
    // The content must survive the check, so opening the file may not truncate it.
    EXPECT_EQ("alt", lies(dir + "/erkl.pdf"));
    EXPECT_TRUE(host.log().empty());
}

TEST_F(CheckPrintWriteAccessTest, ATargetLockedByAnotherHolderCannotBeWritten) {
    const std::string pfad = dir + "/erkl.pdf";
    schreibe(pfad, "alt");
    const int fd = ::open(pfad.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the open file, not to the process. This descriptor therefore blocks
    // the check even though both run in the same process.
    ASSERT_EQ(0, ::flock(fd, LOCK_EX));
    EXPECT_EQ(610501004, run({"T1"}, pfad));
    EXPECT_EQ((std::vector<LogLine>{{4, "PDF-Datei fuer Ausdruck kann nicht beschrieben werden: " + pfad}}),
              host.log());
    ::close(fd);
    host.clearLog();
    // Closing the descriptor has released the lock, so the same target passes now and its content
    // is still the old one.
    EXPECT_EQ(0, run({"T1"}, pfad));
    EXPECT_EQ("alt", lies(pfad));
}

TEST_F(CheckPrintWriteAccessTest, ATargetThatCannotBeCreated) {
    // The parent directory does not exist. The code is the same as for a locked file, but the text
    // speaks of creating instead of writing.
    const std::string pfad = dir + "/fehlt/erkl.pdf";
    EXPECT_EQ(610501004, run({"T1"}, pfad));
    EXPECT_EQ((std::vector<LogLine>{{4, "PDF-Datei fuer Ausdruck kann nicht angelegt werden: " + pfad}}), host.log());
}

TEST_F(CheckPrintWriteAccessTest, NoNameForABlock) {
    // An empty path makes the name function return an empty name, which counts as an internal
    // failure and not as a file that cannot be written.
    EXPECT_EQ(610001032, run({"T1"}, ""));
    EXPECT_EQ((std::vector<LogLine>{{4, "Vollstaendiger PDF-Dateiname kann nicht bestimmt werden"}}), host.log());
}

TEST_F(CheckPrintWriteAccessTest, SeveralBlocksEachGetTheirOwnTarget) {
    // Only the target of the middle block exists beforehand. It has to remain, while those made
    // for T1 and T3 are removed.
    schreibe(dir + "/erkl_T2.pdf", "alt");
    EXPECT_EQ(0, run({"T1", "T2", "T3"}, dir + "/erkl_%t.pdf"));
    EXPECT_EQ((std::vector<std::string>{"T1+", "T2+", "T3+"}), aufrufe);
    EXPECT_EQ(std::vector<std::string>{"erkl_T2.pdf"}, dateien());
}

TEST_F(CheckPrintWriteAccessTest, ATicketThatWouldLeaveTheDirectoryIsRefusedBeforeAnyFileIsMade) {
    const std::vector<std::string> boese = {"../aussen", "a/b", ".versteckt", std::string("a\0b", 3), "a\rb", ""};
    // The target lies one level down so that an escape would be seen: "../aussen" would end up as
    // aussen.pdf next to ziel and appear in dateien().
    std::filesystem::create_directory(dir + "/ziel");
    for (const std::string& ticket : boese) {
        SCOPED_TRACE(ticket);
        aufrufe.clear();
        host.clearLog();
        // A usable ticket comes first, so its name is asked for. The bad one must not reach the
        // name function, and no file may remain for either.
        EXPECT_EQ(610501004, run({"T1", ticket}, dir + "/ziel/%t.pdf"));
        EXPECT_EQ(std::vector<std::string>{"T1+"}, aufrufe);
        EXPECT_EQ(
            (std::vector<LogLine>{
                {4, "Das Nutzdatenticket eines Nutzdatenblocks ist als Teil des PDF-Dateinamens nicht zulaessig"}}),
            host.log());
        EXPECT_EQ(std::vector<std::string>{"ziel"}, dateien());
        EXPECT_TRUE(std::filesystem::is_empty(dir + "/ziel"));
    }
    // With a single block the ticket is no part of the name.
    aufrufe.clear();
    // A ticket refused above passes here, because with one block the path is taken as it is.
    EXPECT_EQ(0, run({"../aussen"}, dir + "/ziel/erkl.pdf"));
    EXPECT_EQ(std::vector<std::string>{"../aussen-"}, aufrufe);
}

TEST_F(CheckPrintWriteAccessTest, WithoutFileSystemObject) {
    host.environment().setServiceOffered(iface::FACTORY_FILE_SYSTEM_OBJECT, false);
    EXPECT_EQ(610001032, run({"T1"}, dir + "/erkl.pdf"));
    EXPECT_EQ((std::vector<LogLine>{{4, "Factory fuer Dateisystemobjekt kann nicht instanziiert werden"}}), host.log());
    // Offered again, so that the second part fails for the missing host alone.
    host.environment().setServiceOffered(iface::FACTORY_FILE_SYSTEM_OBJECT, true);

    host.clearLog();
    ProcessingRequest request;
    const std::vector<std::string> tickets = {"T1"};
    setTickets(request, &tickets);
    request.options().druck = true;
    // A context without a host: the file system object cannot be made, which has a log text of its
    // own but gives the same code.
    const kavo::oxa2::ProcessingContext ohneHost(nullptr, nullptr, nullptr);
    ResultCollector collector;
    EXPECT_EQ(610001032, kavo::oxa2::createCheckPrintWriteAccess(namen())->process(request, ohneHost, collector));
    EXPECT_EQ((std::vector<LogLine>{{4, "Dateisystemobjekt kann nicht instanziiert werden"}}), host.log());
}

TEST_F(CheckPrintWriteAccessTest, AnEmptyListPassesAndReleasesTheFileSystemObject) {
    // With print on but no blocks there is nothing to try, so the check succeeds without asking
    // for a name. The release of the object is compared inside run().
    EXPECT_EQ(0, run({}, dir + "/erkl.pdf"));
    EXPECT_TRUE(aufrufe.empty());
    EXPECT_TRUE(host.log().empty());
}

}  // namespace

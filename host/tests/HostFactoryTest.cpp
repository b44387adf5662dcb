/*
 * Checks how a plug-in gets host services by numeric id, and who owns what it gets. A lookup
 * yields a factory function; most factories take a context, which leads to the host that created
 * it, while the logger factory takes none and uses the installed host. The fixture therefore
 * installs its environment before each test body. Settings and logger belong to the environment,
 * while the other objects are deleted by the caller and counted while they live. The last tests
 * look at single services: the key checker, the manufacturer rights and the log settings.
 */
#include "kavoapi/HostFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kavoapi/HostErrorCodes.h"
#include "standin/HostEnvironment.h"

namespace {

namespace iface = kavo::plugin2::iface;
using kavo::plugin2::standin::HostEnvironment;
using kavo::plugin2::standin::ProgressReport;

// A valid context by type that no HostEnvironment created. The factories must recognise that no
// host stands behind it instead of treating it as one of their own.
class ForeignContext : public iface::IPluginContext {};

class HostFactoryTest : public testing::Test {
protected:
    // The member is already constructed when this body runs, although it is declared below.
    // Without the install the logger factory would have no host to ask.
    HostFactoryTest() { environment.install(); }
    HostEnvironment environment;
};

TEST_F(HostFactoryTest, OffersExactlyTheSevenServiceIds) {
    struct Case {
        int id;
        bool offered;
    };
    // Id 5 is a gap inside the range, so a plain check from 1 to 8 would not do.
    const Case cases[] = {{1, true}, {2, true},  {3, true},  {4, true},  {6, true},   {7, true},
                          {8, true}, {0, false}, {5, false}, {9, false}, {-1, false}, {1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.offered, iface::getFactoryFuncById(c.id) != nullptr);
    }
}

TEST_F(HostFactoryTest, HostOwnedObjectsAreTheEnvironmentsOwn) {
    // The context belongs to the caller too, so it is held in a unique_ptr like the objects made
    // from it.
    std::unique_ptr<iface::IPluginContext> context(environment.createContext());
    EXPECT_EQ(&environment.settings(), iface::getFactoryFunc<iface::FACTORY_SETTINGS>()(context.get()));
    // No context is passed here; the logger is the one of the installed environment.
    EXPECT_EQ(&environment.logger(), iface::getFactoryFunc<iface::FACTORY_LOGGER>()());
    // Asking again gives the same objects, never new ones.
    EXPECT_EQ(&environment.settings(), iface::getFactoryFunc<iface::FACTORY_SETTINGS>()(context.get()));
}

TEST_F(HostFactoryTest, CallerOwnedObjectsAreNewAndCounted) {
    std::unique_ptr<iface::IPluginContext> context(environment.createContext());
    EXPECT_EQ(1, environment.liveContexts());
    {
        // The inner scope deletes the objects at its end, so that the counts can be seen both
        // while they live and after. Two file paths are made to show that the factory does not
        // hand out one shared object.
        std::unique_ptr<iface::IFilePath> a(iface::getFactoryFunc<iface::FACTORY_FILE_PATH>()(context.get()));
        std::unique_ptr<iface::IFilePath> b(iface::getFactoryFunc<iface::FACTORY_FILE_PATH>()(context.get()));
        std::unique_ptr<iface::IFileSystemObject> fs(
            iface::getFactoryFunc<iface::FACTORY_FILE_SYSTEM_OBJECT>()(context.get()));
        std::unique_ptr<iface::IProgressReporter> progress(
            iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>()(context.get()));
        std::unique_ptr<iface::IPublicKeyChecker> checker(
            iface::getFactoryFunc<iface::FACTORY_PUBLIC_KEY_CHECKER>()(context.get()));
        std::unique_ptr<iface::IHersteller> hersteller(
            iface::getFactoryFunc<iface::FACTORY_HERSTELLER>()(context.get()));
        ASSERT_TRUE(a && b && fs && progress && checker && hersteller);
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(2, environment.liveObjects(iface::FACTORY_FILE_PATH));
        EXPECT_EQ(1, environment.liveObjects(iface::FACTORY_FILE_SYSTEM_OBJECT));
        EXPECT_EQ(1, environment.liveObjects(iface::FACTORY_PROGRESS_REPORTER));
        EXPECT_EQ(1, environment.liveObjects(iface::FACTORY_PUBLIC_KEY_CHECKER));
        EXPECT_EQ(1, environment.liveObjects(iface::FACTORY_HERSTELLER));
    }
    for (int id : {2, 3, 4, 6, 7}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(0, environment.liveObjects(id));
    }
    // Dropped by hand, since at the end of the test it would be too late to read the count.
    context.reset();
    EXPECT_EQ(0, environment.liveContexts());
}

TEST_F(HostFactoryTest, WithoutAHostBehindTheContextFactoriesAnswerNull) {
    ForeignContext foreign;
    // The casts give both entries the same pointer type, without which the braced list has no
    // common element type. A null context and a foreign one must lead to the same null answers.
    for (iface::IPluginContext* context :
         {static_cast<iface::IPluginContext*>(nullptr), static_cast<iface::IPluginContext*>(&foreign)}) {
        EXPECT_EQ(nullptr, iface::getFactoryFunc<iface::FACTORY_SETTINGS>()(context));
        EXPECT_EQ(nullptr, iface::getFactoryFunc<iface::FACTORY_FILE_PATH>()(context));
        EXPECT_EQ(nullptr, iface::getFactoryFunc<iface::FACTORY_FILE_SYSTEM_OBJECT>()(context));
        EXPECT_EQ(nullptr, iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>()(context));
        EXPECT_EQ(nullptr, iface::getFactoryFunc<iface::FACTORY_PUBLIC_KEY_CHECKER>()(context));
        EXPECT_EQ(nullptr, iface::getFactoryFunc<iface::FACTORY_HERSTELLER>()(context));
    }
    // The logger comes from the installed host; with none there is none.
    iface::LoggerFactoryFunc logger = iface::getFactoryFunc<iface::FACTORY_LOGGER>();
    environment.uninstall();
    EXPECT_EQ(nullptr, HostEnvironment::current());
    EXPECT_EQ(nullptr, logger());
}

TEST_F(HostFactoryTest, AContextReachesItsOwnHostWhicheverIsInstalled) {
    HostEnvironment other;
    environment.settings().set("k", "erster");
    other.settings().set("k", "zweiter");
    std::unique_ptr<iface::IPluginContext> mine(environment.createContext());
    // From here on the two ways to a host part: the context made earlier still reads "erster" from
    // its creator, while the logger factory follows the newly installed host.
    other.install();
    std::string value;
    iface::getFactoryFunc<iface::FACTORY_SETTINGS>()(mine.get())->getString("k", value);
    EXPECT_EQ("erster", value);
    EXPECT_EQ(&other.logger(), iface::getFactoryFunc<iface::FACTORY_LOGGER>()());
    // Uninstalling a host that is not installed changes nothing.
    environment.uninstall();
    // The fixture's environment was displaced by the second install, so its uninstall must not
    // remove the current one.
    EXPECT_EQ(&other, HostEnvironment::current());
}

TEST_F(HostFactoryTest, AServiceSwitchedOffIsNotOfferedAndKeptFactoriesAnswerNull) {
    std::unique_ptr<iface::IPluginContext> context(environment.createContext());
    // Callers may keep a factory function for the life of the process.
    iface::ProgressReporterFactoryFunc kept = iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>();
    iface::LoggerFactoryFunc keptLogger = iface::getFactoryFunc<iface::FACTORY_LOGGER>();
    environment.setServiceOffered(iface::FACTORY_PROGRESS_REPORTER, false);
    environment.setServiceOffered(iface::FACTORY_LOGGER, false);
    EXPECT_EQ(nullptr, iface::getFactoryFuncById(iface::FACTORY_PROGRESS_REPORTER));
    EXPECT_EQ(nullptr, kept(context.get()));
    EXPECT_EQ(nullptr, keptLogger());
    // Switching off two services leaves the others on offer.
    EXPECT_NE(nullptr, iface::getFactoryFuncById(iface::FACTORY_FILE_PATH));
    // The function kept from before works again without a new lookup.
    environment.setServiceOffered(iface::FACTORY_PROGRESS_REPORTER, true);
    std::unique_ptr<iface::IProgressReporter> progress(kept(context.get()));
    EXPECT_NE(nullptr, progress);
}

TEST_F(HostFactoryTest, ProgressOfEveryReporterReachesTheHostInOrder) {
    std::unique_ptr<iface::IPluginContext> context(environment.createContext());
    iface::ProgressReporterFactoryFunc factory = iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>();
    {
        // This reporter is deleted before the next one is made. Its two reports must survive it,
        // because they are stored with the host and not in the reporter.
        std::unique_ptr<iface::IProgressReporter> lesen(factory(context.get()));
        lesen->reportProgress(iface::PROGRESS_PHASE_READ, 0, 1200);
        lesen->reportProgress(iface::PROGRESS_PHASE_READ, 1200, 1200);
    }
    std::unique_ptr<iface::IProgressReporter> schreiben(factory(context.get()));
    schreiben->reportProgress(iface::PROGRESS_PHASE_WRITE_NDS, 0, 2);
    schreiben->reportProgress(iface::PROGRESS_PHASE_WRITE_NDS, 2, 2);
    // Each entry holds the phase and the two numbers as they were passed. The named read phase
    // compares equal to 10 and the NDS write phase to 20.
    const std::vector<ProgressReport> expected = {{10, 0, 1200}, {10, 1200, 1200}, {20, 0, 2}, {20, 2, 2}};
    EXPECT_EQ(expected, environment.progressReports());
    environment.clearProgressReports();
    EXPECT_TRUE(environment.progressReports().empty());
}

TEST_F(HostFactoryTest, ConcurrentFirstUseOfTheFactoriesIsSafe) {
    // The lines are kept for counting but written nowhere, so 400 of them do not flood the test
    // output.
    environment.logger().logToNowhere();
    environment.logger().setCapture(true);
    std::unique_ptr<iface::IPluginContext> context(environment.createContext());
    const int threads = 8;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The context is shared by reference among the workers, so it must outlive them; the joins
        // below see to that.
        workers.emplace_back([&context] {
            for (int i = 0; i < 50; ++i) {
                iface::getFactoryFunc<iface::FACTORY_LOGGER>()()->log(1, "x");
                // Each round makes and deletes its own reporter, so the live count is changed from
                // several threads at once and must still end at zero.
                std::unique_ptr<iface::IProgressReporter> progress(
                    iface::getFactoryFunc<iface::FACTORY_PROGRESS_REPORTER>()(context.get()));
                progress->reportProgress(30, i, 50);
            }
        });
    }
    for (std::thread& w : workers) w.join();
    // 8 threads with 50 rounds each give 400 lines and 400 reports. A smaller number would mean
    // that concurrent appends were lost.
    EXPECT_EQ(static_cast<std::size_t>(threads * 50), environment.logger().captured().size());
    EXPECT_EQ(static_cast<std::size_t>(threads * 50), environment.progressReports().size());
    EXPECT_EQ(0, environment.liveObjects(iface::FACTORY_PROGRESS_REPORTER));
}

// The checker looks at the outer frame: tag 0x30, a definite length, and then exactly that many
// bytes. What is inside is not examined, as the filler "abc" passes. This test never installs its
// environment; the context is enough to find the host.
TEST(PublicKeyChecker, AcceptsOneCompleteDerSequence) {
    HostEnvironment environment;
    std::unique_ptr<iface::IPluginContext> context(environment.createContext());
    std::unique_ptr<iface::IPublicKeyChecker> checker(
        iface::getFactoryFunc<iface::FACTORY_PUBLIC_KEY_CHECKER>()(context.get()));
    // The strings carry explicit lengths because several contain NUL bytes. Their literals are
    // split before "abc" because a hex escape would otherwise take in a, b and c as further
    // digits. Long length forms pass even for small values: 81 03 and 82 00 03 both announce 3
    // bytes. 82 01 22 announces 0x0122, which is 290, and 290 filler bytes follow.
    struct Case {
        std::string bytes;
        int rc;
    };
    const int bad = iface::RC_SCHLUESSEL_UNGUELTIG;
    // clang-format off
    const Case cases[] = {
        {std::string("\x30\x03" "abc", 5), 0},
        {std::string("\x30\x81\x03" "abc", 6), 0},
        {std::string("\x30\x82\x00\x03" "abc", 7), 0},
        {std::string("\x30\x82\x01\x22", 4) + std::string(290, '\x02'), 0},
        {std::string("\x30\x00", 2), 0},
        {std::string("\x30\x04" "abc", 5), bad},  // shorter than announced
        {std::string("\x30\x02" "abc", 5), bad},  // bytes after the sequence
        {std::string("\x31\x03" "abc", 5), bad},  // not a sequence
        {std::string("\x30\x80" "abc", 5), bad},  // indefinite length
        {std::string("\x30\x85\x00\x00\x00\x00\x03", 7), bad},  // length of five bytes
        {std::string("\x30\x82\x01", 3), bad},  // length cut short
        {std::string("\x30", 1), bad},
        {std::string(), bad},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Printed through gtest since the raw bytes would cut the trace short at a NUL.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(c.rc, checker->checkPublicKey(c.bytes));
    }
}

TEST(Hersteller, GrantsTheRightsListedInTheSettings) {
    HostEnvironment environment;
    // The manufacturer id is the last part of the key, and the value is a comma-separated list in
    // which a blank after the comma is allowed.
    environment.settings().set("hersteller.rechte.1234", "4, 7");
    environment.settings().set("hersteller.rechte.9", "44");
    std::unique_ptr<iface::IPluginContext> context(environment.createContext());
    std::unique_ptr<iface::IHersteller> hersteller(iface::getFactoryFunc<iface::FACTORY_HERSTELLER>()(context.get()));
    EXPECT_FALSE(hersteller->hatBerechtigung(4));  // no manufacturer set yet
    hersteller->setHerstellerId("1234");
    EXPECT_TRUE(hersteller->hatBerechtigung(iface::HERSTELLER_RECHT_RUECKUEBERMITTLUNG));
    EXPECT_TRUE(hersteller->hatBerechtigung(7));
    EXPECT_FALSE(hersteller->hatBerechtigung(5));
    // Setting another id replaces the former rights; nothing of "1234" carries over.
    hersteller->setHerstellerId("9");
    EXPECT_FALSE(hersteller->hatBerechtigung(4));  // 44 is not 4
    EXPECT_TRUE(hersteller->hatBerechtigung(44));
    // An id without an entry in the settings has no rights, and the empty id below is treated the
    // same way.
    hersteller->setHerstellerId("4711");
    EXPECT_FALSE(hersteller->hatBerechtigung(4));
    hersteller->setHerstellerId("");
    EXPECT_FALSE(hersteller->hatBerechtigung(4));
}

TEST(HostEnvironment, LoadsItsOwnLogSettingsFromTheFile) {
    HostEnvironment environment;
    std::string error;
    // Nothing applies the log settings separately before the level is checked, so loading the file
    // has to do that as well.
    ASSERT_TRUE(environment.loadSettings(std::string(KAVO_TEST_DATA_DIR) + "/host.settings", error)) << error;
    EXPECT_EQ(2, environment.logger().getMinLevel());
    // Storing the value does not check it. The error comes when the settings are applied, and it
    // names the key.
    environment.settings().set("host.log.stufe", "hoch");
    EXPECT_FALSE(environment.applyLogSettings(error));
    EXPECT_EQ("Die Einstellung host.log.stufe ist keine ganze Zahl", error);
}

}  // namespace

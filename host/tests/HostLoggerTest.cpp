/*
 * Checks the host's logger: which lines go out, where they go and in what form. A message passes
 * through the minimum level and then goes to standard error, to a file or nowhere; a separate
 * capture keeps messages in memory whatever the target or level. The tests also cover targets that
 * cannot be opened or written, and several threads logging at once.
 */
#include "standin/HostLogger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "TempDir.h"

namespace {

using kavo::plugin2::standin::HostLogger;
using kavo::plugin2::standin::LogLine;

// Reads the raw bytes, so line ends are compared as written. A file that cannot be opened gives an
// empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(HostLogger, WritesLinesFromTheMinimumLevelOnToStandardError) {
    HostLogger logger;
    // The limit itself is included: with 2, a line of level 1 is dropped and one of level 2 is
    // written.
    logger.setMinLevel(2);
    testing::internal::CaptureStderr();
    logger.log(1, "unter der Schwelle");
    logger.log(2, "{{ Einstieg >>a<<");
    logger.log(4, "Fehler mit ümlaut");
    EXPECT_EQ("[2] {{ Einstieg >>a<<\n[4] Fehler mit ümlaut\n", testing::internal::GetCapturedStderr());
}

// Former fault: a name in a line (a path with a newline or a NUL) split the
// log's line or hid in it. Captured lines keep it as it came.
TEST(HostLogger, EveryMessageStaysOneLine) {
    HostLogger logger;
    logger.setCapture(true);
    testing::internal::CaptureStderr();
    // The length of 18 includes the NUL, behind which "c.pdf" still has to appear. Newline, tab
    // and carriage return are written as letter escapes, other control characters and 0x7F as two
    // upper-case hex digits. Bytes of UTF-8 letters stay as they are, as the umlaut in the test
    // above shows.
    logger.log(4, std::string("PDF /a\nb\x01\t\r\x7f\0c.pdf", 18));
    EXPECT_EQ("[4] PDF /a\\nb\\x01\\t\\r\\x7F\\x00c.pdf\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(std::string("PDF /a\nb\x01\t\r\x7f\0c.pdf", 18), logger.captured().at(0).text);
}

TEST(HostLogger, AppendsToAFileAndCapturesEveryLevel) {
    TempDir dir;
    const std::string path = dir.file("host.log");
    {
        // The stream is closed by the end of this block, so the old line is on file before the
        // logger opens it for appending.
        std::ofstream existing(path);
        existing << "[0] alt\n";
    }
    HostLogger logger;
    std::string error;
    ASSERT_TRUE(logger.logToFile(path, error)) << error;
    logger.setMinLevel(1);
    // Capturing ignores the minimum level, so the level 0 line is in the expected list but not in
    // the file.
    logger.setCapture(true);
    logger.log(0, "OXA  trace");
    logger.log(3, "OXA  warnung");
    logger.logToNowhere();
    logger.log(4, "nur erfasst");
    EXPECT_EQ("[0] alt\n[3] OXA  warnung\n", readFile(path));
    const std::vector<LogLine> expected = {{0, "OXA  trace"}, {3, "OXA  warnung"}, {4, "nur erfasst"}};
    EXPECT_EQ(expected, logger.captured());
    logger.clearCaptured();
    EXPECT_TRUE(logger.captured().empty());
}

TEST(HostLogger, AFileThatCannotBeOpenedKeepsTheOldTarget) {
    HostLogger logger;
    std::string error;
    EXPECT_FALSE(logger.logToFile("/nicht/vorhanden/host.log", error));
    // Only the start is compared, because the system's own error text follows.
    EXPECT_EQ(0u, error.find("Protokolldatei /nicht/vorhanden/host.log kann nicht geoeffnet werden: ")) << error;
    testing::internal::CaptureStderr();
    logger.log(3, "weiter auf stderr");
    EXPECT_EQ("[3] weiter auf stderr\n", testing::internal::GetCapturedStderr());
}

TEST(HostLogger, ALineThatDoesNotArriveIsRemembered) {
    HostLogger logger;
    std::string error;
    // On Linux this device opens normally but fails each write for lack of space, so the fault
    // shows up when a line is written and not here.
    ASSERT_TRUE(logger.logToFile("/dev/full", error)) << error;
    logger.setMinLevel(3);
    logger.log(2, "unter der Schwelle");
    // A line below the level is never written and so cannot fail.
    EXPECT_EQ("", logger.writeFailure());
    logger.log(3, "geht verloren");
    logger.log(4, "auch diese");
    EXPECT_EQ("Protokolldatei /dev/full kann nicht geschrieben werden: No space left on device", logger.writeFailure());
}

TEST(HostLogger, LinesOfConcurrentCallersNeverInterleave) {
    TempDir dir;
    const std::string path = dir.file("host.log");
    HostLogger logger;
    std::string error;
    ASSERT_TRUE(logger.logToFile(path, error)) << error;
    const int threads = 4;
    const int perThread = 300;
    const std::string payload(200, 'x');
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&logger, &payload, t] {
            // The thread number serves as the level. With 0 to 3 the prefix "[t] " is always 4
            // characters, so a whole line has 204 and any mixing of lines changes the length or
            // the content.
            for (int i = 0; i < perThread; ++i) logger.log(t, payload);
        });
    }
    for (std::thread& w : workers) w.join();
    logger.logToNowhere();
    std::istringstream lines(readFile(path));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_EQ(4 + payload.size(), line.size()) << line;
        ASSERT_EQ(' ', line[3]);
        ASSERT_EQ(payload, line.substr(4));
    }
    // 4 threads with 300 lines each make 1200; a lost line would pass the checks above but not
    // this one.
    EXPECT_EQ(threads * perThread, count);
}

}  // namespace

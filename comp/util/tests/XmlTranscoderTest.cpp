/*
 * Drives the transcoding functions both ways, from UTF-16 units to bytes and back, through holders
 * made from a kind constant or from a named encoding. Expected bytes are spelled out as hex
 * escapes, so results do not depend on the source file's encoding. The tests also pin what happens
 * without a transcoder, with unmappable characters under each policy, and when a copied holder
 * outlives its source. The last test needs a process in which Xerces-C is still unstarted, so it
 * runs its body in a child process.
 */
#include "util/xml/UnicodeTranscoder.h"
#include "util/xml/XercesInit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace kavo::util::xml;

namespace {

UnicodeTranscoder iso885915() { return UnicodeTranscoder(makeXmlTranscoder("ISO-8859-15", 4096)); }

// Reads up to the first 0 unit, so each comparison through it also relies on the buffer being
// terminated.
std::u16string unitsOf(const std::shared_ptr<XMLCh>& buffer) { return std::u16string(buffer.get()); }

}  // namespace

TEST(XmlTranscoder, Utf8Kind) {
    const UnicodeTranscoder utf8(ENCODING_UTF8);
    ASSERT_FALSE(utf8.isEmpty());
    // The literal is split before "e" because a hex escape takes every hex digit that follows:
    // "\x9Fe" would be read as one escape.
    EXPECT_EQ(
        "Gr\xC3\xBC\xC3\x9F"
        "e",
        transcodeToString(u"Gr\u00fc\u00dfe", -1, utf8, TRANSCODE_THROW));
    EXPECT_EQ(
        "Gr\xC3\xBC\xC3\x9F"
        "e",
        transcodeToString(u"Gr\u00fc\u00dfe", utf8, TRANSCODE_THROW));
    // The euro sign is one unit and gives three bytes; U+1F600 is a surrogate pair of two units
    // and gives a single four-byte sequence.
    EXPECT_EQ("\xE2\x82\xAC\xF0\x9F\x98\x80", transcodeToString(u"\u20ac\U0001F600", utf8, TRANSCODE_THROW));
    // A length cuts the text, the 0 terminator is not needed.
    EXPECT_EQ("Gr", transcodeToString(u"Gr\u00fc\u00dfe", 2, utf8, TRANSCODE_THROW));

    // The old content must be replaced, not appended to.
    std::string target = "alt";
    transcodeToString(target, u"neu", -1, utf8, TRANSCODE_THROW);
    EXPECT_EQ("neu", target);
}

TEST(XmlTranscoder, EmptyInputsNeverReachTheTranscoder) {
    // An empty holder would raise if it were used.
    const UnicodeTranscoder none(7);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ("", transcodeToString(nullptr, -1, none, TRANSCODE_THROW));
    EXPECT_EQ("", transcodeToString(u"", -1, none, TRANSCODE_THROW));
    EXPECT_EQ("", transcodeToString(u"abc", 0, none, TRANSCODE_THROW));
    EXPECT_EQ("", transcodeToString(nullptr, none, TRANSCODE_THROW));
    try {
        // The policy covers only characters that cannot be converted. A missing transcoder raises
        // even under TRANSCODE_REPLACE, because it is checked before the conversion starts.
        transcodeToString(u"abc", -1, none, TRANSCODE_REPLACE);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ("Fehler beim Transkodieren von Unicode: kein Transcoder vorhanden", std::string(e.what()));
    }
    EXPECT_THROW(transcodeFromString("abc", none), std::runtime_error);
    EXPECT_TRUE(UnicodeTranscoder(makeXmlTranscoder("no-such-encoding", 128)).isEmpty());
    EXPECT_TRUE(UnicodeTranscoder(makeXmlTranscoder("", 128)).isEmpty());
}

TEST(XmlTranscoder, Iso885915AndThePolicies) {
    const UnicodeTranscoder iso = iso885915();
    ASSERT_FALSE(iso.isEmpty());
    EXPECT_EQ("A\xE4\xA4", transcodeToString(u"A\u00e4\u20ac", -1, iso, TRANSCODE_THROW));

    // U+0416 (Cyrillic Zhe) has no byte in ISO-8859-15.
    const char16_t* const text = u"A\u00e4\u0416z";
    struct Case {
        int length;
        int policy;
        std::string expected;
    };
    const Case cases[] = {
        {-1, TRANSCODE_REPLACE, "A??z"}, {3, TRANSCODE_REPLACE, "A??"}, {-1, TRANSCODE_EMPTY, ""}, {-1, 5, ""},
        {3, TRANSCODE_EMPTY, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.policy));
        EXPECT_EQ(c.expected, transcodeToString(text, c.length, iso, c.policy));
    }

    try {
        transcodeToString(text, -1, iso, TRANSCODE_THROW);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        const std::string prefix = "Fehler beim Transkodieren von Unicode: \"";
        EXPECT_EQ(prefix, what.substr(0, prefix.size())) << what;
        const std::size_t code = what.find("\" Fehlercode: ");
        ASSERT_NE(std::string::npos, code) << what;
        // A non-empty parser message between the quotes and a decimal code.
        EXPECT_GT(code, prefix.size()) << what;
        // 14 is the length of the marker searched for above, from its quote to the blank after the
        // colon, so only the code remains.
        const std::string digits = what.substr(code + 14);
        EXPECT_FALSE(digits.empty());
        EXPECT_EQ(std::string::npos, digits.find_first_not_of("0123456789")) << what;
    }
}

TEST(XmlTranscoder, FromString) {
    const UnicodeTranscoder utf8(ENCODING_UTF8);
    const std::shared_ptr<XMLCh> name = transcodeFromString("UTF-8", utf8);
    EXPECT_EQ(u"UTF-8", unitsOf(name));
    EXPECT_EQ(0, name.get()[5]);

    EXPECT_EQ(u"Gr\u00fc\u00dfe", unitsOf(transcodeFromString(std::string("Gr\xC3\xBC\xC3\x9F"
                                                                          "e"),
                                                              utf8)));
    EXPECT_EQ(u"ab", unitsOf(transcodeFromString("abc", 2, utf8)));
    // Empty and null input give a buffer holding just the terminator, not a null pointer.
    EXPECT_EQ(u"", unitsOf(transcodeFromString(std::string(), utf8)));
    // The cast selects the const char* overload; a bare nullptr would not say which one is meant.
    EXPECT_EQ(u"", unitsOf(transcodeFromString(static_cast<const char*>(nullptr), utf8)));
    EXPECT_EQ(u"\U0001F600", unitsOf(transcodeFromString("\xF0\x9F\x98\x80", utf8)));

    // The temporary transcoder lives until the end of the full expression, long enough for the
    // conversion and the comparison.
    EXPECT_EQ(u"A\u00e4\u20ac", unitsOf(transcodeFromString("A\xE4\xA4", iso885915())));
}

TEST(XmlTranscoder, CopiesShareTheTranscoder) {
    UnicodeTranscoder copy(7);
    {
        const UnicodeTranscoder original(ENCODING_UTF8);
        // After the inner scope ends only the copy keeps the transcoder alive, so the conversion
        // below fails if ownership is not shared.
        copy = original;
        EXPECT_EQ(original.get(), copy.get());
    }
    EXPECT_EQ("ok", transcodeToString(u"ok", copy, TRANSCODE_THROW));
}

// The first use of Xerces-C in a fresh process, from several threads at once.
// The test runs itself in a child process of its own ("threadsafe" death-test
// style re-executes the binary for this test alone), where no other test has
// started the parser yet.
TEST(XercesInitDeathTest, ConcurrentFirstUseInitialisesOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        // Exit codes tell the outcomes apart: 2 if Xerces-C was already started, 1 for a wrong
        // conversion or count, 0 for success.
        if (xercesInitializationCount() != 0) std::exit(2);
        constexpr int THREADS = 8;
        std::mutex m;
        std::condition_variable go;
        bool started = false;
        std::atomic<int> converted{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < THREADS; ++i) {
            threads.emplace_back([&] {
                {
                    std::unique_lock<std::mutex> lock(m);
                    // All threads wait at this gate so that their first calls overlap. The
                    // predicate covers spurious wake-ups and threads that arrive after the
                    // notification.
                    go.wait(lock, [&] { return started; });
                }
                ensureXercesInitialized();
                const UnicodeTranscoder utf8(ENCODING_UTF8);
                if (transcodeToString(u"\u00e4", utf8, TRANSCODE_THROW) == "\xC3\xA4") ++converted;
            });
        }
        {
            std::lock_guard<std::mutex> lock(m);
            started = true;
        }
        go.notify_all();
        // Joining first makes the counter final before it is compared.
        for (std::thread& t : threads) t.join();
        std::exit(converted == THREADS && xercesInitializationCount() == 1 ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

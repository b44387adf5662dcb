#include "tamrinrules/formats/Regex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace tamrinrules_37_0;

namespace {

const std::string AE_UTF8 = "\xC3\xA4";  // "ä" as UTF-8, two code units

bool wholeMatch(const std::string& pattern, bool utf, const std::string& subject) {
    Regex regex(pattern, utf);
    RegexMatcher matcher(regex, subject);
    return matcher.matches();
}

std::string compileError(const std::string& pattern, bool utf) {
    try {
        Regex regex(pattern, utf);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<no exception>";
}

}  // namespace

TEST(Regex, MatchesOnlyTheWholeSubject) {
    struct Case {
        std::string pattern;
        bool utf;
        std::string subject;
        bool expected;
    };
    const Case cases[] = {
        {"[0-9]+", false, "123", true},
        {"[0-9]+", false, "123a", false},
        {"[0-9]+", false, "a123", false},
        {"[0-9]+", false, "", false},
        // Anchoring covers the whole alternation, not only its ends.
        {"S|O", false, "S", true},
        {"S|O", false, "O", true},
        {"S|O", false, "SO", false},
        {"[0-9]*", false, "", true},
        // A dot is one character: a two-byte letter in UTF mode, one byte otherwise.
        {".", true, AE_UTF8, true},
        {".", false, AE_UTF8, false},
        {"..", false, AE_UTF8, true},
        {"..", true, AE_UTF8, false},
        // A subject that is not valid UTF-8 does not match in UTF mode.
        {".*", true, "\xC3", false},
        {".*", false, "\xC3", true},
        // A subject with an embedded zero byte is matched over all its bytes.
        {"a.b", false, std::string("a\0b", 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pattern '" + c.pattern + "' utf " + std::to_string(c.utf) + " subject '" + c.subject + "'");
        EXPECT_EQ(c.expected, wholeMatch(c.pattern, c.utf, c.subject));
    }
}

TEST(Regex, InvalidPatternNamesThePatternOnly) {
    EXPECT_EQ("Pattern [0-9 nicht valide", compileError("[0-9", false));
    EXPECT_EQ("Pattern (ab nicht valide", compileError("(ab", true));
    // In UTF mode the pattern itself must be valid UTF-8.
    EXPECT_EQ("Pattern \xC3 nicht valide", compileError("\xC3", true));
    EXPECT_EQ("<no exception>", compileError("\xC3", false));
}

TEST(Regex, CopiesAndAssignmentsMatchLikeTheOriginal) {
    Regex original("[A-Z]{2}", false);
    Regex copy(original);
    Regex assigned("x", false);
    assigned = original;
    Regex moved(std::move(copy));
    for (const Regex* regex : {&original, &assigned, &moved}) {
        const std::string yes = "DE";
        const std::string no = "DEU";
        RegexMatcher m1(*regex, yes);
        RegexMatcher m2(*regex, no);
        EXPECT_TRUE(m1.matches());
        EXPECT_FALSE(m2.matches());
    }
    // A moved-from pattern never matches and does not crash.
    const std::string subject = "DE";
    RegexMatcher empty(copy, subject);
    EXPECT_FALSE(empty.matches());
    EXPECT_EQ("", empty.groupText(0));
}

TEST(RegexMatcher, GroupsOfTheLastMatch) {
    Regex regex("([A-Z]+)(-([0-9]+))?", false);
    const std::string withNumber = "AB-12";
    RegexMatcher m(regex, withNumber);
    ASSERT_TRUE(m.matches());
    EXPECT_EQ(std::make_pair(std::size_t{0}, std::size_t{5}), m.group(0));
    EXPECT_EQ("AB", m.groupText(1));
    EXPECT_EQ("-12", m.groupText(2));
    EXPECT_EQ("12", m.groupText(3));
    EXPECT_EQ(std::make_pair(std::size_t{3}, std::size_t{5}), m.group(3));
    // Beyond the pattern's groups.
    EXPECT_EQ(std::make_pair(std::size_t{0}, std::size_t{0}), m.group(4));
    EXPECT_EQ(std::make_pair(std::size_t{0}, std::size_t{0}), m.group(100));
    EXPECT_EQ("", m.groupText(100));

    const std::string withoutNumber = "AB";
    RegexMatcher m2(regex, withoutNumber);
    ASSERT_TRUE(m2.matches());
    EXPECT_EQ("AB", m2.groupText(1));
    // Groups that took no part in the match are empty.
    EXPECT_EQ("", m2.groupText(2));
    EXPECT_EQ("", m2.groupText(3));
}

TEST(RegexMatcher, NoGroupsBeforeAMatchAndAfterAFailedOne) {
    Regex regex("([a-z])([0-9])", false);
    const std::string subject = "x1";
    RegexMatcher m(regex, subject);
    EXPECT_EQ(std::make_pair(std::size_t{0}, std::size_t{0}), m.group(1));
    EXPECT_EQ("", m.groupText(1));
    ASSERT_TRUE(m.matches());
    EXPECT_EQ("1", m.groupText(2));
    // Searching on from the end of the match fails and keeps the last match.
    EXPECT_FALSE(m.find());
    EXPECT_EQ("x", m.groupText(1));
    // matches() starts again from the beginning.
    EXPECT_TRUE(m.matches());
}

TEST(RegexCache, SameKeySameObjectOtherKeyNewEntry) {
    const std::size_t before = getCachedRegexCompileCount();
    const Regex& first = getCachedRegex("cache-[0-9]+", false);
    const Regex& again = getCachedRegex("cache-[0-9]+", false);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(before + 1, getCachedRegexCompileCount());

    const Regex& other = getCachedRegex("cache-[a-z]+", false);
    EXPECT_NE(&first, &other);
    EXPECT_EQ(before + 2, getCachedRegexCompileCount());
}

TEST(RegexCache, UtfModeIsPartOfTheKey) {
    // A caller in one mode never gets the pattern compiled in the other mode.
    const Regex& bytes = getCachedRegex("cache.", false);
    const Regex& utf = getCachedRegex("cache.", true);
    EXPECT_NE(&bytes, &utf);
    const std::string subject = "cache" + AE_UTF8;
    RegexMatcher inBytes(bytes, subject);
    RegexMatcher inUtf(utf, subject);
    EXPECT_FALSE(inBytes.matches());
    EXPECT_TRUE(inUtf.matches());
    // Asking in the first mode again still gives the byte-mode entry.
    RegexMatcher again(getCachedRegex("cache.", false), subject);
    EXPECT_FALSE(again.matches());
}

TEST(RegexCache, InvalidPatternThrowsAndIsNotKept) {
    const std::size_t before = getCachedRegexCompileCount();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            getCachedRegex("cache(", false);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Pattern cache( nicht valide", e.what());
        }
    }
    EXPECT_EQ(before, getCachedRegexCompileCount());
    // The lock was released: the cache still serves other patterns.
    const std::string subject = "ok";
    RegexMatcher m(getCachedRegex("cache-ok|ok", false), subject);
    EXPECT_TRUE(m.matches());
}

TEST(RegexCache, ConcurrentFirstUseCompilesOnce) {
    constexpr int THREADS = 8;
    const std::string pattern = "concurrent-first-use-[0-9]{3}";
    const std::size_t before = getCachedRegexCompileCount();

    std::mutex startMutex;
    std::condition_variable startSignal;
    bool go = false;
    std::atomic<int> waiting{0};
    std::vector<const Regex*> seen(THREADS, nullptr);
    std::vector<int> matched(THREADS, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i) {
        threads.emplace_back([&, i] {
            {
                std::unique_lock<std::mutex> lock(startMutex);
                ++waiting;
                startSignal.wait(lock, [&] { return go; });
            }
            const Regex& regex = getCachedRegex(pattern, false);
            seen[i] = &regex;
            const std::string subject = "concurrent-first-use-" + std::to_string(100 + i);
            RegexMatcher m(regex, subject);
            matched[i] = m.matches() ? 1 : 0;
        });
    }
    while (waiting.load() < THREADS) {
        std::this_thread::yield();
    }
    {
        std::lock_guard<std::mutex> lock(startMutex);
        go = true;
    }
    startSignal.notify_all();
    for (std::thread& t : threads) {
        t.join();
    }

    EXPECT_EQ(before + 1, getCachedRegexCompileCount());
    for (int i = 0; i < THREADS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[0], seen[i]);
        EXPECT_EQ(1, matched[i]);
    }
}

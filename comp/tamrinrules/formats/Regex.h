// Regular expressions of the runtime: a compiled PCRE2 pattern (8-bit code
// units, no JIT) and the state of matching one subject against it.
//
// Every pattern is compiled anchored at both ends, so a match always spans the
// whole subject; callers never write "^" or "$" for that. In UTF mode the
// pattern and the subject are read as UTF-8 (a subject that is not valid UTF-8
// simply does not match); otherwise every byte is one character.
//
// A Regex is immutable once built and may be matched from any number of threads
// at once; each RegexMatcher owns its match data and belongs to one thread.
// getCachedRegex keeps one compiled pattern per (pattern text, UTF mode) for the
// life of the process; the references it returns never dangle.
//
// Throws: the constructor of Regex and getCachedRegex throw std::runtime_error
// "Pattern <pattern> nicht valide" when the pattern does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace tamrinrules_37_0 {

class Regex {
public:
    // extraOptions are further PCRE2 compile option bits (0 everywhere here).
    Regex(const std::string& pattern, bool utf, std::uint32_t extraOptions = 0);
    Regex(const Regex& other);
    Regex(Regex&& other) noexcept;
    // Takes the other's code by exchange; the previous code is freed.
    Regex& operator=(Regex other) noexcept;
    ~Regex();

private:
    friend class RegexMatcher;
    // Null only after a move.
    pcre2_real_code_8* code_ = nullptr;
};

class RegexMatcher {
public:
    // Both the pattern and the subject must outlive the matcher.
    RegexMatcher(const Regex& pattern, std::string_view subject);
    RegexMatcher(const RegexMatcher&) = delete;
    RegexMatcher& operator=(const RegexMatcher&) = delete;
    ~RegexMatcher();

    // Searches from the current position; a match error of the library reads
    // as no match and leaves the matcher unchanged.
    bool find();
    // True when the pattern matches the whole subject.
    bool matches();
    // Byte offsets (start, end) of a capture group of the last match; (0, 0)
    // for an index beyond the pattern's groups or before any match.
    std::pair<std::size_t, std::size_t> group(unsigned index) const;
    // The text of a capture group of the last match; empty when the group did
    // not take part in it.
    std::string groupText(unsigned index) const;

private:
    std::string_view subject_;
    const Regex* pattern_;
    pcre2_real_match_data_8* matchData_;
    std::size_t position_ = 0;
    std::size_t previousPosition_ = 0;
    std::size_t matchStart_ = 0;
    std::size_t matchEnd_ = 0;
    int reserved_ = 0;
    bool hasMatch_ = false;
};

// The compiled pattern for (pattern, utf) from the process-wide cache; compiled
// on first use under the cache's lock, so concurrent first uses compile once.
// A pattern that does not compile throws and leaves the cache unchanged.
const Regex& getCachedRegex(const std::string& pattern, bool utf);

// How many patterns the cache has compiled so far (successful compiles only).
std::size_t getCachedRegexCompileCount();

}  // namespace tamrinrules_37_0

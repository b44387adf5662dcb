#define PCRE2_CODE_UNIT_WIDTH 8
#include "tamrinrules/formats/Regex.h"

#include <pcre2.h>

#include <atomic>
#include <boost/functional/hash.hpp>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace tamrinrules_37_0 {

namespace {

// Machine code for the pattern where the library can make it; matching then
// gives the same answers faster. Without it the interpreter matches.
void compileJit(pcre2_code* code) {
    if (code != nullptr) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
}

}  // namespace

Regex::Regex(const std::string& pattern, bool utf, std::uint32_t extraOptions) {
    std::uint32_t options = extraOptions | PCRE2_ANCHORED | PCRE2_ENDANCHORED;
    if (utf) {
        options |= PCRE2_UTF;
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), PCRE2_ZERO_TERMINATED, options, &errorCode,
                          &errorOffset, nullptr);
    if (code_ == nullptr) {
        throw std::runtime_error("Pattern " + pattern + " nicht valide");
    }
    compileJit(code_);
}

Regex::Regex(const Regex& other) : code_(pcre2_code_copy(other.code_)) { compileJit(code_); }

Regex::Regex(Regex&& other) noexcept : code_(other.code_) { other.code_ = nullptr; }

Regex& Regex::operator=(Regex other) noexcept {
    std::swap(code_, other.code_);
    return *this;
}

Regex::~Regex() { pcre2_code_free(code_); }

RegexMatcher::RegexMatcher(const Regex& pattern, std::string_view subject)
    : subject_(subject),
      pattern_(&pattern),
      // A moved-from pattern has no code; it gets match data of one pair and
      // never matches.
      matchData_(pattern.code_ != nullptr ? pcre2_match_data_create_from_pattern(pattern.code_, nullptr)
                                          : pcre2_match_data_create(1, nullptr)) {}

RegexMatcher::~RegexMatcher() { pcre2_match_data_free(matchData_); }

bool RegexMatcher::find() {
    if (pattern_->code_ == nullptr || matchData_ == nullptr) {
        return false;
    }
    const auto text = reinterpret_cast<PCRE2_SPTR>(subject_.data());
    int rc = pcre2_match(pattern_->code_, text, subject_.size(), position_, 0, matchData_, nullptr);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        // The machine code's stack is smaller than the interpreter's limits:
        // the interpreter answers as it would have without machine code.
        rc = pcre2_match(pattern_->code_, text, subject_.size(), position_, PCRE2_NO_JIT, matchData_, nullptr);
    }
    if (rc <= 0) {
        return false;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_);
    previousPosition_ = position_;
    matchStart_ = ovector[0];
    matchEnd_ = ovector[1];
    reserved_ = 0;
    position_ = matchEnd_;
    hasMatch_ = true;
    return true;
}

bool RegexMatcher::matches() {
    position_ = 0;
    return find() && matchStart_ == 0 && matchEnd_ == subject_.size();
}

std::pair<std::size_t, std::size_t> RegexMatcher::group(unsigned index) const {
    if (!hasMatch_ || matchData_ == nullptr || index >= pcre2_get_ovector_count(matchData_)) {
        return {0, 0};
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_);
    return {ovector[2 * index], ovector[2 * index + 1]};
}

std::string RegexMatcher::groupText(unsigned index) const {
    const auto range = group(index);
    // An unset group carries PCRE2_UNSET in both offsets, which fails the bound.
    if (range.first > range.second || range.second > subject_.size()) {
        return std::string();
    }
    return std::string(subject_.substr(range.first, range.second - range.first));
}

namespace {

using CacheKey = std::pair<std::string, bool>;

struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const {
        std::size_t seed = boost::hash<std::string>()(key.first);
        boost::hash_combine(seed, key.second);
        return seed;
    }
};

struct RegexCache {
    std::mutex mutex;
    // unordered_map keeps element addresses on rehash, so handed-out
    // references stay valid while entries are added.
    std::unordered_map<CacheKey, Regex, CacheKeyHash> entries;
    std::atomic<std::size_t> compiles{0};
};

RegexCache& regexCache() {
    static RegexCache cache;
    return cache;
}

// The cache's pattern under its lock, compiled on the first ask.
const Regex& getCachedRegexGesperrt(CacheKey key) {
    RegexCache& cache = regexCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.entries.find(key);
    if (it == cache.entries.end()) {
        Regex compiled(key.first, key.second, 0);
        ++cache.compiles;
        it = cache.entries.emplace(std::move(key), std::move(compiled)).first;
    }
    return it->second;
}

}  // namespace

const Regex& getCachedRegex(const std::string& pattern, bool utf) {
    // Every thread remembers the patterns it has asked for, so that a pattern
    // once compiled is found without the process-wide lock (entries of the
    // cache are never removed, the remembered addresses stay valid).
    // One table per mode, so that a lookup hashes the text without copying it.
    thread_local std::unordered_map<std::string, const Regex*> gemerkt[2];
    std::unordered_map<std::string, const Regex*>& jeModus = gemerkt[utf ? 1 : 0];
    const auto bekannt = jeModus.find(pattern);
    if (bekannt != jeModus.end()) {
        return *bekannt->second;
    }
    const Regex& regex = getCachedRegexGesperrt(CacheKey(pattern, utf));
    jeModus.emplace(pattern, &regex);
    return regex;
}

std::size_t getCachedRegexCompileCount() { return regexCache().compiles.load(); }

}  // namespace tamrinrules_37_0

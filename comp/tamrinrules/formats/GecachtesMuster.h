// A pattern of a format, compiled on first use in each UTF mode and then kept:
// a format's patterns never change, so no check compiles one again.
//
// The compiled patterns come from the process-wide pattern cache; the first
// use in a mode asks the cache, later uses read a remembered pointer without
// any lock. A pattern that does not compile throws at every use, as a pattern
// compiled per check would, and nothing is remembered.
//
// Thread-safe: any number of threads may call get() at once; racing first
// uses all receive the one compiled pattern of the cache.
//
// Throws: std::runtime_error "Pattern <pattern> nicht valide".
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "tamrinrules/formats/Regex.h"

namespace tamrinrules_37_0 {

class GecachtesMuster {
public:
    GecachtesMuster() : kompiliert_{nullptr, nullptr} {}
    explicit GecachtesMuster(const std::string& muster) : muster_(muster), kompiliert_{nullptr, nullptr} {}
    GecachtesMuster(const GecachtesMuster&) = delete;
    GecachtesMuster& operator=(const GecachtesMuster&) = delete;

    // Replaces the pattern; only while the owner is being built.
    void setMuster(const std::string& muster) { muster_ = muster; }
    const std::string& getMuster() const { return muster_; }
    bool isLeer() const { return muster_.empty(); }

    const Regex& get(bool utf) const {
        std::atomic<const Regex*>& platz = kompiliert_[utf ? 1 : 0];
        const Regex* regex = platz.load(std::memory_order_acquire);
        if (regex == nullptr) {
            regex = &getCachedRegex(muster_, utf);
            platz.store(regex, std::memory_order_release);
        }
        return *regex;
    }

    // Whether the whole text matches the pattern.
    bool passt(std::string_view text, bool utf) const {
        RegexMatcher matcher(get(utf), text);
        return matcher.matches();
    }

private:
    std::string muster_;
    mutable std::atomic<const Regex*> kompiliert_[2];
};

}  // namespace tamrinrules_37_0

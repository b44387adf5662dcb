// Test helpers that set a different global C++ locale for one scope, built
// from the classic locale with a replaced number punctuation, so that tests do
// not depend on the locales installed on the machine.
#pragma once

#include <locale>
#include <string>

namespace kavo::util::test {

// Decimal comma, "." grouping by three.
class GermanNumpunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Decimal point, "," grouping by three.
class EnglishNumpunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return '.'; }
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocaleGuard {
public:
    explicit GlobalLocaleGuard(std::numpunct<char>* punctuation)
        : previous_(std::locale::global(std::locale(std::locale::classic(), punctuation))) {}
    GlobalLocaleGuard(const GlobalLocaleGuard&) = delete;
    GlobalLocaleGuard& operator=(const GlobalLocaleGuard&) = delete;
    ~GlobalLocaleGuard() { std::locale::global(previous_); }

private:
    std::locale previous_;
};

}  // namespace kavo::util::test

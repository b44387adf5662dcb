// A version number of four (or more) 16-bit components, read from the two
// forms the plug-in's version texts use: "32.0.0.0" and "32, 1, 6, 0". Only
// the first four components take part in comparison and text output.
//
//   Version("32.1.6").toString() == "32, 1, 6, 0"   (and parse() returned false)
//   Version("0.0.0.0").toString() == ""
//   Version("1.2.40000.4") has 1, 2, 0, 0: a component above 32767 ends the reading
//
// A value type; copies are independent. Never throws on any text.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kavo::util {

class Version {
public:
    Version();
    Version(std::uint16_t first, std::uint16_t second, std::uint16_t third, std::uint16_t fourth);
    explicit Version(const std::string& text);
    explicit Version(const char* text);
    virtual ~Version() = default;

    // Any run of non-digits separates two components; fewer than four are
    // padded with 0. True when the text held at least four components.
    bool parse(const std::string& text);

    void setFirst(std::uint16_t value);
    void setSecond(std::uint16_t value);
    void setThird(std::uint16_t value);
    void setFourth(std::uint16_t value);

    // True after parse() of a text with at least four components.
    bool isComplete() const { return complete_; }
    const std::vector<std::uint16_t>& components() const { return components_; }

    // -1, 0 or 1 by the first differing leading component, compared as signed
    // 16-bit numbers.
    int compare(const Version& other) const;

    // "" when the four leading components are 0, else them joined by ", ".
    std::string toString() const;

private:
    bool complete_ = false;
    std::vector<std::uint16_t> components_;
};

bool operator==(const Version& a, const Version& b);
bool operator!=(const Version& a, const Version& b);
bool operator<(const Version& a, const Version& b);
bool operator<=(const Version& a, const Version& b);
bool operator>(const Version& a, const Version& b);
bool operator>=(const Version& a, const Version& b);
std::ostream& operator<<(std::ostream& out, const Version& version);

// The host interface version handed to the host registry: "32.0.0.0".
std::string getHostApiVersion();
// The file version "2020, 5, 24, 0" and the product version "32, 1, 6, 0".
std::unique_ptr<Version> createFileVersion();
std::unique_ptr<Version> createProductVersion();

}  // namespace kavo::util

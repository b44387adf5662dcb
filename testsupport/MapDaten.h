#pragma once

// Test doubles for declaration data: TestIdentifier, a plain value
// identifier (path, indices, sub-area number), and MapDaten, an IDaten over
// an ordered map from such identifiers to values, with its iterator.
//
// MapDaten orders its entries by path, then indices, then sub-area number,
// and its iterator walks them in that order. setWert replaces an existing
// value. getXPath gives "<path>[i1][i2]...", preceded by "(<usb>)" when the
// sub-area number is not -2, so tests can tell where a text form was used.
// An iterator must not outlive its data; changing the data invalidates it.

#include <map>
#include <string>
#include <vector>

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace testsupport {

class TestIdentifier : public tamrinrules_37_0::IIdentifier {
public:
    TestIdentifier();
    explicit TestIdentifier(const std::string& pfad, const std::vector<int>& indizes = {}, int usb = -2);
    // A value copy of any identifier.
    explicit TestIdentifier(const tamrinrules_37_0::IIdentifier& other);

    const std::string& getPfad() const override { return pfad_; }
    const std::vector<int>& getIndizes() const override { return indizes_; }
    int getUsb() const override { return usb_; }
    TestIdentifier* clone() const override { return new TestIdentifier(*this); }

    bool operator<(const TestIdentifier& other) const;
    bool operator==(const TestIdentifier& other) const;

private:
    std::string pfad_;
    std::vector<int> indizes_;
    int usb_;
};

// The text form MapDaten::getXPath gives, for expectations in tests.
std::string textform(const tamrinrules_37_0::IIdentifier& identifier);

class MapDaten : public tamrinrules_37_0::IDaten {
public:
    using Werte = std::map<TestIdentifier, std::string>;

    MapDaten() {}
    explicit MapDaten(const Werte& werte) : werte_(werte) {}

    std::string getWert(const tamrinrules_37_0::IIdentifier& feld) const override;
    std::string getXPath(const tamrinrules_37_0::IIdentifier& feld) const override;
    tamrinrules_37_0::IDatenIterator* createIterator() const override;
    void setWert(const tamrinrules_37_0::IIdentifier& feld, const std::string& wert) override;

    // Shorthand for tests that fill the data.
    void setze(const std::string& pfad, const std::vector<int>& indizes, int usb, const std::string& wert);
    const Werte& getWerte() const { return werte_; }

private:
    Werte werte_;
};

class MapDatenIterator : public tamrinrules_37_0::IDatenIterator {
public:
    explicit MapDatenIterator(const MapDaten::Werte& werte) : pos_(werte.begin()), ende_(werte.end()) {}

    bool isValid() const override { return pos_ != ende_; }
    void next() override;
    const tamrinrules_37_0::IIdentifier* getIdentifier() const override;
    std::string getWert() const override;
    std::optional<std::string_view> getWertText() const override {
        if (pos_ == ende_) return std::nullopt;
        return std::string_view(pos_->second);
    }

private:
    MapDaten::Werte::const_iterator pos_;
    MapDaten::Werte::const_iterator ende_;
};

}  // namespace testsupport

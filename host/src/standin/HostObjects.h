#pragma once
// The objects the stand-in host's factories make for a context: progress
// reporter (id 4), public-key checker (id 6) and manufacturer interface
// (id 7). Each belongs to its caller.
//
// The public-key checker is a stand-in: it accepts exactly the byte strings
// that are one complete DER SEQUENCE (tag 0x30, a length in short or long form
// of up to four bytes, then exactly that many bytes) and answers
// RC_SCHLUESSEL_UNGUELTIG for anything else; it verifies no key material.
//
// The manufacturer interface grants a manufacturer id the rights listed under
// the setting "hersteller.rechte.<id>" (numbers separated by ',' or blanks).

#include <string>

#include "kavoapi/IHersteller.h"
#include "kavoapi/IProgressReporter.h"
#include "kavoapi/IPublicKeyChecker.h"

namespace kavo::plugin2::standin {

class HostEnvironment;
class Settings;

// Records every report in its environment (HostEnvironment::progressReports).
class ProgressReporter : public iface::IProgressReporter {
public:
    explicit ProgressReporter(HostEnvironment& environment) : environment_(environment) {}
    void reportProgress(int phase, int current, int total) override;

private:
    HostEnvironment& environment_;
};

class PublicKeyChecker : public iface::IPublicKeyChecker {
public:
    int checkPublicKey(const std::string& keyBytes) const override;
};

class Hersteller : public iface::IHersteller {
public:
    explicit Hersteller(const Settings& settings) : settings_(settings) {}
    void setHerstellerId(const std::string& herstellerId) override;
    bool hatBerechtigung(int recht) const override;

private:
    const Settings& settings_;
    std::string herstellerId_;
    bool gesetzt_ = false;
};

}  // namespace kavo::plugin2::standin

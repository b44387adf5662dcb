// An in-process stand-in for the host's tax-number definition data, filled by
// the test. Like the host it keeps one record per operation and refills it on
// every call, so a caller that reads a record after asking again sees the
// wrong data. Land numbers without an entry give null records.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kavoapi/IDefdatenSteuernummer.h"

namespace tamrinrules_test {

using namespace tamrinrules_37_0;

// The getters return references into this object, so what a caller holds changes when the owner
// assigns another record to it.
struct TestFormatierung : IFormatierung {
    int stellenBezirk = 0;
    int stellenFinanzamt = 0;
    // The tests' land helper sets the other three counts and leaves this one at 0.
    int stellenGesamt = 0;
    int stellenUnterscheidungsnummer = 0;
    std::string praefix, trenner1, trenner2, trenner3;

    int getStellenBezirk() const override { return stellenBezirk; }
    int getStellenFinanzamt() const override { return stellenFinanzamt; }
    int getStellenGesamt() const override { return stellenGesamt; }
    int getStellenUnterscheidungsnummer() const override { return stellenUnterscheidungsnummer; }
    const std::string& getPraefix() const override { return praefix; }
    const std::string& getTrenner1() const override { return trenner1; }
    const std::string& getTrenner2() const override { return trenner2; }
    const std::string& getTrenner3() const override { return trenner3; }
};

struct TestVerfahren : IPruefziffernverfahrenDefinition {
    std::string name;
    // Not checked for length here, so that a test can store a list the verifier has to refuse.
    std::vector<int> faktoren;
    std::vector<int> summanden;

    const std::string& getName() const override { return name; }
    const std::vector<int>& getFaktoren() const override { return faktoren; }
    const std::vector<int>& getSummanden() const override { return summanden; }
};

// Each question gets the same empty text; the address plays no part in the checks tested with this
// data.
struct TestAdresse : IFinanzamtAdresse {
    std::string leer;
    const std::string& getStrasse() const override { return leer; }
    const std::string& getPlz() const override { return leer; }
    const std::string& getOrt() const override { return leer; }
    const std::string& getBezeichnung() const override { return leer; }
};

// What one Land number stands for. The procedure belongs to the whole Land, whatever office or
// district is asked for.
struct TestLand {
    TestFormatierung formatierung;
    TestVerfahren verfahren;
    // The pattern comes first, its description second.
    std::vector<std::pair<std::string, std::string>> negativmuster;
};

class TestDefdatenSteuernummer : public IDefdatenSteuernummer {
public:
    // Filled directly by the tests. An entry says nothing about its offices, which are looked up
    // in finanzaemter alone.
    std::map<int, TestLand> laender;
    std::set<int> finanzaemter;
    // Empty unless a test fills it, so by default no country code is known.
    std::set<std::string> laenderkuerzel;
    // Every question for a procedure: (Land, office, district).
    mutable std::vector<std::tuple<int, int, int>> verfahrensAnfragen;
    // Every country code asked for.
    mutable std::vector<std::string> kuerzelAnfragen;
    // When set, isFinanzamtBekannt raises this text as the host would.
    std::string finanzamtFehler;

    // Copies the entry into the one shared record. The returned address is the same for each Land
    // found; only the contents change, so two results cannot be held side by side.
    const IFormatierung* getFormatierung(int land) const override {
        const auto it = laender.find(land);
        if (it == laender.end()) {
            return nullptr;
        }
        formatierung_ = it->second.formatierung;
        return &formatierung_;
    }
    bool isFinanzamtBekannt(int finanzamt) const override {
        // Checked before the lookup, so the exception comes for known and unknown offices alike.
        if (!finanzamtFehler.empty()) {
            throw std::runtime_error(finanzamtFehler);
        }
        return finanzaemter.count(finanzamt) > 0;
    }
    const IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int land, int finanzamt,
                                                                     int bezirk) const override {
        // Logged before the lookup, so a question about a missing Land appears too. Office and
        // district are only recorded; the answer depends on the Land alone.
        verfahrensAnfragen.emplace_back(land, finanzamt, bezirk);
        const auto it = laender.find(land);
        if (it == laender.end()) {
            return nullptr;
        }
        verfahren_ = it->second.verfahren;
        return &verfahren_;
    }
    const IFinanzamtAdresse* getFinanzamtAdresse(int) const override { return &adresse_; }
    std::string getEmpfaengerFuerLand(int) const override { return std::string(); }
    // Returns a reference and so cannot answer null: a missing Land gives an empty list. The next
    // call replaces the list, which invalidates iterators and references into the earlier one.
    const std::vector<std::pair<std::string, std::string>>& getNegativmuster(int land) const override {
        const auto it = laender.find(land);
        negativmuster_ =
            it == laender.end() ? std::vector<std::pair<std::string, std::string>>() : it->second.negativmuster;
        return negativmuster_;
    }
    bool isLaenderkuerzelBekannt(const std::string& kuerzel) const override {
        kuerzelAnfragen.push_back(kuerzel);
        return laenderkuerzel.count(kuerzel) > 0;
    }

private:
    // Mutable because the interface's getters are const and still refill these records. Nothing
    // locks them, so an object must not be shared between threads.
    mutable TestFormatierung formatierung_;
    mutable TestVerfahren verfahren_;
    mutable TestAdresse adresse_;
    mutable std::vector<std::pair<std::string, std::string>> negativmuster_;
};

}  // namespace tamrinrules_test

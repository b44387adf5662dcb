// The host's tax-number definition data as the rule-engine runtime reads
// them: DefdatenSteuernummerImpl forwards each question to the host's
// services object and copies the host's records into its own record objects
// (FormatierungImpl, FinanzamtAdresseImpl, PruefziffernverfahrenDefinitionImpl),
// deleting the host's record right after copying.
//
// Each operation refills its own record (or list): a returned pointer or
// reference stays valid until the next call of the same operation and the end
// of the object. A record the host does not give (a null record, a failed
// address lookup, no services object) leaves the record empty rather than
// holding the previous answer. The services object is borrowed and must
// outlive this object. One run, one thread. Never throws beyond allocation.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kavoapi/IDefdatenSteuernummer.h"
#include "kavoapi/IHostServices.h"

namespace kavo::oxa2 {

class FormatierungImpl : public tamrinrules_37_0::IFormatierung {
public:
    int getStellenBezirk() const override { return stellenBezirk_; }
    int getStellenFinanzamt() const override { return stellenFinanzamt_; }
    int getStellenGesamt() const override { return stellenGesamt_; }
    int getStellenUnterscheidungsnummer() const override { return stellenUnterscheidungsnummer_; }
    const std::string& getPraefix() const override { return praefix_; }
    const std::string& getTrenner1() const override { return trenner1_; }
    const std::string& getTrenner2() const override { return trenner2_; }
    const std::string& getTrenner3() const override { return trenner3_; }

    // Copies the host's record; null empties the record.
    void assign(const kavo::plugin2::iface::IHostFormatierung* host);

private:
    int stellenBezirk_ = 0;
    int stellenFinanzamt_ = 0;
    int stellenGesamt_ = 0;
    int stellenUnterscheidungsnummer_ = 0;
    std::string praefix_;
    std::string trenner1_;
    std::string trenner2_;
    std::string trenner3_;
};

class FinanzamtAdresseImpl : public tamrinrules_37_0::IFinanzamtAdresse {
public:
    const std::string& getStrasse() const override { return strasse_; }
    const std::string& getPlz() const override { return plz_; }
    const std::string& getOrt() const override { return ort_; }
    const std::string& getBezeichnung() const override { return bezeichnung_; }

    // Empties the record and fills it from the host's address lookup.
    void assign(const kavo::plugin2::iface::IHostServices* host, int finanzamtNummer);

private:
    std::string strasse_;
    std::string plz_;
    std::string ort_;
    std::string bezeichnung_;
};

class PruefziffernverfahrenDefinitionImpl : public tamrinrules_37_0::IPruefziffernverfahrenDefinition {
public:
    const std::string& getName() const override { return name_; }
    const std::vector<int>& getFaktoren() const override { return faktoren_; }
    const std::vector<int>& getSummanden() const override { return summanden_; }

    // Copies the host's record; null empties the record.
    void assign(const kavo::plugin2::iface::IHostPruefziffernverfahren* host);

private:
    std::string name_;
    std::vector<int> faktoren_;
    std::vector<int> summanden_;
};

class DefdatenSteuernummerImpl : public tamrinrules_37_0::IDefdatenSteuernummer {
public:
    explicit DefdatenSteuernummerImpl(kavo::plugin2::iface::IHostServices* hostServices)
        : hostServices_(hostServices) {}
    DefdatenSteuernummerImpl(const DefdatenSteuernummerImpl&) = delete;
    DefdatenSteuernummerImpl& operator=(const DefdatenSteuernummerImpl&) = delete;

    const tamrinrules_37_0::IFormatierung* getFormatierung(int landNummer) const override;
    bool isFinanzamtBekannt(int finanzamtNummer) const override;
    const tamrinrules_37_0::IPruefziffernverfahrenDefinition* getPruefziffernverfahren(int landNummer,
                                                                                       int finanzamtNummer,
                                                                                       int bezirkNummer) const override;
    const tamrinrules_37_0::IFinanzamtAdresse* getFinanzamtAdresse(int finanzamtNummer) const override;
    std::string getEmpfaengerFuerLand(int landNummer) const override;
    const std::vector<std::pair<std::string, std::string>>& getNegativmuster(int landNummer) const override;
    bool isLaenderkuerzelBekannt(const std::string& laenderkuerzel) const override;

private:
    kavo::plugin2::iface::IHostServices* hostServices_;
    // The runtime's interface is const; the records are the answers' storage.
    // Every tax number of a land asks for the same patterns, formatting and
    // check-digit methods: each fetched from the host once for the life of
    // this object (one run).
    mutable std::map<int, std::vector<std::pair<std::string, std::string>>> negativmuster_;
    mutable std::map<int, FormatierungImpl> formatierungen_;
    mutable FinanzamtAdresseImpl finanzamtAdresse_;
    mutable std::map<std::tuple<int, int, int>, PruefziffernverfahrenDefinitionImpl> pruefziffernverfahren_;
};

}  // namespace kavo::oxa2

#pragma once
// The stand-in host's services object (IHostServices) over the definition
// data of DefinitionData.h. Stateless; safe from any thread.
//
// Result codes of its int operations: 0 success, HOST_SERVICE_UNBEKANNT when
// the office, Land or number is not known, HOST_SERVICE_NICHT_ANGEBOTEN for
// an address kind other than 0.

#include "kavoapi/IHostServices.h"

namespace kavo::plugin2::standin {

constexpr int HOST_SERVICE_UNBEKANNT = 1;
constexpr int HOST_SERVICE_NICHT_ANGEBOTEN = 2;

class HostServices : public iface::IHostServices {
public:
    iface::IHostFormatierung* createFormatierung(int landNummer) const override;
    bool isGueltigeFinanzamtsnummer(int finanzamtNummer) const override;
    iface::IHostPruefziffernverfahren* createPruefziffernverfahren(int landNummer, int finanzamtNummer,
                                                                   int bezirkNummer) const override;
    int getFinanzamtAdresse(const std::string& finanzamtNummer, std::string& name1, std::string& name2,
                            std::string& strasse, std::string& plz, std::string& ort, int adressArt) const override;
    std::string getEmpfaengerFuerLand(int landNummer) const override;
    std::vector<std::pair<std::string, std::string>> getNegativmuster(int landNummer) const override;
    bool isLaenderkuerzelBekannt(const std::string& laenderkuerzel) const override;
    int getDrucksteuernummer(const std::string& steuernummer, std::string& druckform) const override;
    std::set<std::string> getTelenummerAusschluesse() const override;
};

}  // namespace kavo::plugin2::standin

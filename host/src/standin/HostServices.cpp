/*
 * Answers the plug-in's questions about Länder, tax offices and number formats from the definition
 * data. Each operation looks its record up anew and keeps nothing between calls. Unknown input
 * leads to a neutral answer: an object with zeros and empty strings, an empty result, false or a
 * result code. The two create operations copy what they need into a new object, which the caller
 * has to delete.
 */
#include "standin/HostServices.h"

#include "standin/DefinitionData.h"

namespace kavo::plugin2::standin {

namespace {

class Formatierung : public iface::IHostFormatierung {
public:
    // A null land is allowed and leaves the defaults below: all digit counts 0, all strings empty.
    explicit Formatierung(const LandDefinition* land) {
        if (land == nullptr) return;
        stellenBezirk_ = land->stellenBezirk;
        stellenFinanzamt_ = land->stellenFinanzamt;
        stellenGesamt_ = land->stellenGesamt;
        stellenUnterscheidungsnummer_ = land->stellenUnterscheidungsnummer;
        praefix_ = land->praefix;
        trenner1_ = land->trenner1;
        trenner2_ = land->trenner2;
        trenner3_ = land->trenner3;
    }
    int getStellenBezirk() const override { return stellenBezirk_; }
    int getStellenFinanzamt() const override { return stellenFinanzamt_; }
    int getStellenGesamt() const override { return stellenGesamt_; }
    int getStellenUnterscheidungsnummer() const override { return stellenUnterscheidungsnummer_; }
    const std::string& getPraefix() const override { return praefix_; }
    const std::string& getTrenner1() const override { return trenner1_; }
    const std::string& getTrenner2() const override { return trenner2_; }
    const std::string& getTrenner3() const override { return trenner3_; }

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

class Pruefziffernverfahren : public iface::IHostPruefziffernverfahren {
public:
    // Null leaves the name and both lists empty, so the getters stay usable.
    explicit Pruefziffernverfahren(const VerfahrenDefinition* verfahren) {
        if (verfahren == nullptr) return;
        name_ = verfahren->name;
        faktoren_ = verfahren->faktoren;
        summanden_ = verfahren->summanden;
    }
    const std::string& getName() const override { return name_; }
    const std::vector<int>& getFaktoren() const override { return faktoren_; }
    const std::vector<int>& getSummanden() const override { return summanden_; }

private:
    std::string name_;
    std::vector<int> faktoren_;
    std::vector<int> summanden_;
};

// Accepts ASCII digits only and refuses an empty string, so std::stoi finds a number in whatever
// passes; the length must be limited by the caller.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

// Never answers null for an unknown Land; the caller gets an empty format instead.
iface::IHostFormatierung* HostServices::createFormatierung(int landNummer) const {
    return new Formatierung(findeLand(landNummer));
}

bool HostServices::isGueltigeFinanzamtsnummer(int finanzamtNummer) const {
    return findeFinanzamt(finanzamtNummer) != nullptr;
}

// Only the Land selects the procedure; office and district numbers are ignored. An unknown Land
// gives an empty procedure.
iface::IHostPruefziffernverfahren* HostServices::createPruefziffernverfahren(int landNummer, int, int) const {
    const LandDefinition* land = findeLand(landNummer);
    return new Pruefziffernverfahren(land == nullptr ? nullptr : findeVerfahren(land->verfahren));
}

int HostServices::getFinanzamtAdresse(const std::string& finanzamtNummer, std::string& name1, std::string& name2,
                                      std::string& strasse, std::string& plz, std::string& ort, int adressArt) const {
    if (adressArt != 0) return HOST_SERVICE_NICHT_ANGEBOTEN;
    // At most four digits keep std::stoi from overflowing. Leading zeros are accepted: "0042"
    // looks up office 42.
    if (!allDigits(finanzamtNummer) || finanzamtNummer.size() > 4) return HOST_SERVICE_UNBEKANNT;
    const FinanzamtDefinition* amt = findeFinanzamt(std::stoi(finanzamtNummer));
    if (amt == nullptr) return HOST_SERVICE_UNBEKANNT;
    // The output strings are written only from here on, so they keep their old contents on
    // failure.
    name1 = amt->name1;
    name2 = amt->name2;
    strasse = amt->strasse;
    plz = amt->plz;
    ort = amt->ort;
    return 0;
}

std::string HostServices::getEmpfaengerFuerLand(int landNummer) const {
    const LandDefinition* land = findeLand(landNummer);
    return land == nullptr ? std::string() : land->kuerzel;
}

std::vector<std::pair<std::string, std::string>> HostServices::getNegativmuster(int landNummer) const {
    const LandDefinition* land = findeLand(landNummer);
    if (land == nullptr) return {};
    return negativmuster(*land);
}

bool HostServices::isLaenderkuerzelBekannt(const std::string& kuerzel) const {
    return laenderkuerzel().count(kuerzel) != 0;
}

int HostServices::getDrucksteuernummer(const std::string& steuernummer, std::string& druckform) const {
    // The length is tested first, so that index 4 exists. That position must hold '0'; it is left
    // out of the printed form.
    if (steuernummer.size() != 13 || !allDigits(steuernummer) || steuernummer[4] != '0') {
        return HOST_SERVICE_UNBEKANNT;
    }
    // The first two digits select the Land.
    const LandDefinition* land = findeLand(std::stoi(steuernummer.substr(0, 2)));
    if (land == nullptr) return HOST_SERVICE_UNBEKANNT;
    const std::string::size_type k = static_cast<std::string::size_type>(land->stellenFinanzamt);
    const std::string::size_type n = static_cast<std::string::size_type>(land->stellenBezirk);
    const std::string::size_type c = static_cast<std::string::size_type>(land->stellenUnterscheidungsnummer);
    // Example with k = 3, n = 3, c = 4: "1234056789012" is cut into 234, 567, 8901 and 2, with the
    // prefix in front and the separators between. The definition data must keep k at most 4 and n
    // + c at most 8, otherwise a start position lies outside the string and substr throws.
    druckform = land->praefix + steuernummer.substr(4 - k, k) + land->trenner1 + steuernummer.substr(5, n) +
                land->trenner2 + steuernummer.substr(5 + n, c) + land->trenner3 + steuernummer.substr(5 + n + c);
    return 0;
}

std::set<std::string> HostServices::getTelenummerAusschluesse() const { return telenummerAusschluesse(); }

}  // namespace kavo::plugin2::standin

#pragma once
// The stand-in host's tax-number definition data: the sixteen Laender with
// the digit layout of their tax numbers, a few tax offices each, the
// check-digit procedures and the known country codes.
//
// The digit layouts are the public ones; the office numbers and addresses,
// the separators of the print form, the choice of check-digit procedure per
// Land, its factors and summands, and the negative patterns are stand-in data
// of this host (see host/README.md). The tables are built once, on first use,
// and never change; reading them is safe from any thread.

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kavo::plugin2::standin {

struct LandDefinition {
    std::string name;     // "Baden-Württemberg"
    std::string kuerzel;  // "BW": also the receiving office of the Land
    // Land numbers (first two digits of the office number) that belong to
    // the Land: one, or a range where office numbers start with one digit.
    int ersteLandNummer;
    int letzteLandNummer;
    int stellenFinanzamt;  // office digits of the regional form
    int stellenBezirk;
    int stellenUnterscheidungsnummer;
    int stellenGesamt;  // digits of the regional form, prefix included
    std::string praefix;
    std::string trenner1;
    std::string trenner2;
    std::string trenner3;
    std::string verfahren;  // name of the check-digit procedure
};

struct FinanzamtDefinition {
    int nummer;  // four-digit federal tax-office number
    std::string name1;
    std::string name2;
    std::string strasse;
    std::string plz;
    std::string ort;
};

struct VerfahrenDefinition {
    std::string name;
    std::vector<int> faktoren;   // one per digit d0 to d11
    std::vector<int> summanden;  // "2er-Verfahren" only, else empty
};

const std::vector<LandDefinition>& laender();
// The Land a Land number belongs to, or null.
const LandDefinition* findeLand(int landNummer);

const std::vector<FinanzamtDefinition>& finanzaemter();
const FinanzamtDefinition* findeFinanzamt(int nummer);

const std::vector<VerfahrenDefinition>& pruefziffernverfahren();
const VerfahrenDefinition* findeVerfahren(const std::string& name);

// The excluded numbers of a Land: every number whose distinguishing number
// is all zeros.
std::vector<std::pair<std::string, std::string>> negativmuster(const LandDefinition& land);

// ISO 3166 two-letter country codes.
const std::set<std::string>& laenderkuerzel();

// Texts never to occur in a generated Telenummer.
const std::set<std::string>& telenummerAusschluesse();

}  // namespace kavo::plugin2::standin

#include "Erklaerungen.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace kavo::bench {

namespace {

std::vector<std::string> zellen(const std::string& zeile) {
    std::vector<std::string> ergebnis;
    std::string::size_type anfang = 0;
    for (;;) {
        const std::string::size_type tab = zeile.find('\t', anfang);
        ergebnis.push_back(zeile.substr(anfang, tab == std::string::npos ? std::string::npos : tab - anfang));
        if (tab == std::string::npos) return ergebnis;
        anfang = tab + 1;
    }
}

// The rows of a table as column name -> cell.
std::vector<std::map<std::string, std::string>> tabelle(const std::string& name) {
    std::istringstream text(leseDatei(std::string(KAVO_BENCH_TABLES_DIR) + "/" + name));
    std::string zeile;
    std::getline(text, zeile);
    const std::vector<std::string> spalten = zellen(zeile);
    std::vector<std::map<std::string, std::string>> zeilen;
    while (std::getline(text, zeile)) {
        if (zeile.empty()) continue;
        const std::vector<std::string> werte = zellen(zeile);
        std::map<std::string, std::string> eintrag;
        for (std::size_t i = 0; i < spalten.size() && i < werte.size(); ++i) eintrag[spalten[i]] = werte[i];
        zeilen.push_back(std::move(eintrag));
    }
    return zeilen;
}

// The form of every field number ("/BEG/Allgemeine_Angaben" -> "BEG").
std::map<std::string, std::string> vordruckJeFeld() {
    std::map<std::string, std::string> ergebnis;
    for (const auto& zeile : tabelle("felder.tsv")) {
        const std::string& container = zeile.at("container");
        const std::string::size_type ende = container.find('/', 1);
        ergebnis[zeile.at("name")] = container.substr(1, ende == std::string::npos ? std::string::npos : ende - 1);
    }
    return ergebnis;
}

std::string attribut(const std::string& zeile, const std::string& name) {
    const std::string muster = " " + name + "=\"";
    const std::string::size_type anfang = zeile.find(muster);
    if (anfang == std::string::npos) return std::string();
    const std::string::size_type wert = anfang + muster.size();
    return zeile.substr(wert, zeile.find('"', wert) - wert);
}

std::string ersetzeAttribut(const std::string& zeile, const std::string& name, const std::string& neu) {
    const std::string muster = " " + name + "=\"";
    const std::string::size_type anfang = zeile.find(muster);
    if (anfang == std::string::npos) return zeile;
    const std::string::size_type wert = anfang + muster.size();
    return zeile.substr(0, wert) + neu + zeile.substr(zeile.find('"', wert));
}

struct Beispiel {
    std::string kopf;                               // up to the main form's first field
    std::vector<std::string> hauptformular;         // Feld lines of the other forms
    std::vector<std::string> beg;                   // Feld lines of the Anlage BEG
    std::vector<std::vector<std::string>> usb;      // Feld lines of each participant
    std::string fuss;                               // from the end of the declaration
    std::string einrueckung;
};

Beispiel zerlegeBeispiel() {
    const std::map<std::string, std::string> vordrucke = vordruckJeFeld();
    std::istringstream text(leseDatei(std::string(KAVO_BENCH_EXAMPLES_DIR) + "/gewst2018_zws.xml"));
    Beispiel beispiel;
    std::string zeile;
    bool imKopf = true;
    bool imFuss = false;
    std::vector<std::string>* usb = nullptr;
    while (std::getline(text, zeile)) {
        const bool feld = zeile.find("<Feld ") != std::string::npos;
        if (imFuss || (!imKopf && zeile.find("</Jahressteuererklaerung>") != std::string::npos)) {
            imFuss = true;
            beispiel.fuss += zeile + "\n";
        } else if (imKopf && !feld) {
            beispiel.kopf += zeile + "\n";
        } else if (zeile.find("<Usb ") != std::string::npos) {
            imKopf = false;
            beispiel.usb.emplace_back();
            usb = &beispiel.usb.back();
        } else if (zeile.find("</Usb>") != std::string::npos) {
            usb = nullptr;
        } else if (feld) {
            if (imKopf) beispiel.einrueckung = zeile.substr(0, zeile.find('<'));
            imKopf = false;
            if (usb != nullptr) {
                usb->push_back(zeile);
            } else {
                const auto vordruck = vordrucke.find(attribut(zeile, "nr"));
                (vordruck != vordrucke.end() && vordruck->second == "BEG" ? beispiel.beg : beispiel.hauptformular)
                    .push_back(zeile);
            }
        }
    }
    if (beispiel.beg.empty() || beispiel.usb.empty() || beispiel.fuss.empty()) {
        throw std::runtime_error("the sample declaration lacks an Anlage BEG, a participant or its end");
    }
    return beispiel;
}

// The first test value of each of the first three OHG fields that have one.
std::vector<std::pair<std::string, std::string>> ohgFelder() {
    const std::map<std::string, std::string> vordrucke = vordruckJeFeld();
    std::vector<std::pair<std::string, std::string>> felder;
    std::set<std::string> gesehen;
    for (const auto& zeile : tabelle("pruefwerte.tsv")) {
        const std::string& name = zeile.at("name");
        const auto vordruck = vordrucke.find(name);
        if (vordruck == vordrucke.end() || vordruck->second != "OHG" || !gesehen.insert(name).second) continue;
        felder.emplace_back(name, zeile.at("wert"));
        if (felder.size() == 3) break;
    }
    if (felder.empty()) throw std::runtime_error("pruefwerte.tsv gives no value for an OHG field");
    return felder;
}

}  // namespace

std::string leseDatei(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) throw std::runtime_error("cannot read " + pfad);
    return std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
}

std::string skalierteErklaerung(const Skalierung& skalierung, int variante) {
    static const Beispiel beispiel = zerlegeBeispiel();
    static const std::vector<std::pair<std::string, std::string>> ohg = ohgFelder();

    std::string text = beispiel.kopf;
    if (variante != 0) {
        const std::string ticket = "GEWST2018-000042";
        const std::string::size_type p = text.find(ticket);
        if (p != std::string::npos) {
            std::string neu = std::to_string(variante);
            text.replace(p + ticket.size() - neu.size(), neu.size(), neu);
        }
    }
    text.reserve(static_cast<std::size_t>(skalierung.beg + skalierung.ohg + skalierung.beteiligte) * 300);
    for (const std::string& zeile : beispiel.hauptformular) text += zeile + "\n";
    for (int lfdNr = 1; lfdNr <= skalierung.beg; ++lfdNr) {
        for (const std::string& zeile : beispiel.beg) {
            text += ersetzeAttribut(zeile, "lfdNr", std::to_string(lfdNr)) + "\n";
        }
    }
    for (int lfdNr = 1; lfdNr <= skalierung.ohg; ++lfdNr) {
        for (const auto& feld : ohg) {
            text += beispiel.einrueckung + "<Feld nr=\"" + feld.first + "\" lfdNr=\"" + std::to_string(lfdNr) +
                    "\" index=\"1\" wert=\"" + feld.second + "\"/>\n";
        }
    }
    const std::string usbEinrueckung = beispiel.einrueckung;
    for (int nr = 1; nr <= skalierung.beteiligte; ++nr) {
        text += usbEinrueckung + "<Usb nr=\"" + std::to_string(nr) + "\">\n";
        for (const std::string& zeile : beispiel.usb[static_cast<std::size_t>(nr - 1) % beispiel.usb.size()]) {
            text += zeile + "\n";
        }
        text += usbEinrueckung + "</Usb>\n";
    }
    return text + beispiel.fuss;
}

std::size_t feldVorkommen(const std::string& text) {
    std::size_t anzahl = 0;
    for (const char* name : {"<Feld ", "<Kz "}) {
        for (std::string::size_type p = text.find(name); p != std::string::npos; p = text.find(name, p + 1)) ++anzahl;
    }
    return anzahl;
}

}  // namespace kavo::bench

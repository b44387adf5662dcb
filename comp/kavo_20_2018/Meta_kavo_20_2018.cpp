#include "kavo_20_2018/Meta_kavo_20_2018.h"

#include <locale>
#include <sstream>
#include <stdexcept>

#include "kavo_20_2018/GenerierteTabellen.h"

namespace kavo_20_2018 {

boost::any Meta_kavo_20_2018::getInfo(const std::string& key) {
    const tamrinrules_37_0::MetaDatenartEintrag& d = datenartEintrag;
    if (key == "Datenart") return std::string(d.datenart);
    if (key == "LangName") return std::string(d.langName);
    if (key == "AppVersion") return *d.appVersion ? boost::any(std::string(d.appVersion)) : boost::any();
    if (key == "Version") return std::string(d.version);
    if (key == "Anwendung") return std::string(d.anwendung);
    if (key == "BranchUrsprung") return std::string(d.branchUrsprung);
    if (key == "TRVersion") return std::string(d.trVersion);
    if (key == "Dezimaltrenner") return d.dezimaltrenner;
    if (key == "VZbasiert") return d.vzBasiert;
    if (key == "MaxAnzahlUSB") return static_cast<long>(d.maxAnzahlUsb);
    if (key == "TRServletname") return std::string(d.trServletname);
    if (key == "TRHostname") return std::string(d.trHostname);
    if (key == "Feldnamen_Eindeutig") return d.feldnamenEindeutig;
    if (key == "MitOberflaeche") return d.mitOberflaeche;
    if (key == "Teilgenerierung") return d.teilgenerierung;
    if (key == "Jahressteuer") return d.jahressteuer;
    if (key == "VZ") {
        std::ostringstream jahr;
        jahr.imbue(std::locale::classic());
        jahr << d.vz;
        return jahr.str();
    }
    throw std::runtime_error("Der Schlüssel wird nicht unterstützt!");
}

} // namespace kavo_20_2018
